#include "Editor/UCreadorGrafico.h"

#include "Comunes/UDatosProyecto.h"
#include "Editor/UListasDiagrama.h"

#include <memory>
#include <string>
#include <utility>

std::string TCreadorElementos::NuevoNombreElemento(TTipoElemento Tipo)
{
    if (Tipo == TTipoElemento::Sector)
        return "Sector_" + std::to_string(ContadorSectores++);
    TListaElementosDinamico* lista = DatosProyecto() ? DatosProyecto()->ListaElementos() : nullptr;
    return lista ? lista->NuevoNombre(Tipo) : std::string(PrefijoNombreElemento(Tipo)) + "1";
}

TObjeto* TCreadorElementos::Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen)
{
    if (!DatosProyecto())
        return nullptr;
    if (Tipo == TTipoElemento::Sector) {
        TLista* sectores = DatosProyecto()->ListaSector();
        if (!sectores)
            return nullptr;
        auto* sector = new TSector(X, Y, NuevoNombreElemento(Tipo), FPropiedadesSector);
        sectores->Add(sector);
        return sector;
    }
    TListaElementosDinamico* lista = DatosProyecto()->ListaElementos();
    if (!lista)
        return nullptr;
    // The icon centred under the pointer.
    struct TDesplazamiento {
        int32_t X, Y;
    };
    TDesplazamiento d{0, 0};
    switch (Tipo) {
    case TTipoElemento::Parametro:
        d = {16, 8};
        break;
    case TTipoElemento::Nivel:
        d = {14, 10};
        break;
    case TTipoElemento::Flujo:
        break;
    case TTipoElemento::Retardo:
        d = {14, 9};
        break;
    case TTipoElemento::Multiplicador:
        d = {16, 9};
        break;
    case TTipoElemento::Auxiliar:
        d = {12, 14};
        break;
    case TTipoElemento::Exogena:
    case TTipoElemento::Valor_Anterior:
        d = {13, 14};
        break;
    case TTipoElemento::Submodelo:
        d = {14, 8};
        break;
    case TTipoElemento::FIS:
        d = {14, 10};
        break;
    case TTipoElemento::Clon:
        return CrearClon(X, Y, Origen);
    case TTipoElemento::RetardoMaterial:
        return CrearRetardoMaterial(X - 14, Y - 9);
    default:
        // Links are made by their drag; output flows come with their delay.
        return nullptr;
    }
    std::unique_ptr<TElemento> elemento =
        Tipo == TTipoElemento::Flujo
            ? std::make_unique<TFlujo>(X, Y, Origen, NuevoNombreElemento(Tipo))
            : CrearElementoDiagrama(Tipo, X - d.X, Y - d.Y, NuevoNombreElemento(Tipo));
    if (!elemento)
        return nullptr;
    TElemento* e = elemento.release();
    lista->Add(e);
    return e;
}

TObjeto* TCreadorElementos::CrearClon(int32_t X, int32_t Y, TElemento* Origen)
{
    if (!Origen)
        return nullptr;
    switch (Origen->Tipo()) {
    case TTipoElemento::Submodelo:
    case TTipoElemento::Clon:
    case TTipoElemento::Sector:
    case TTipoElemento::Informacion:
    case TTipoElemento::Flecha:
    case TTipoElemento::Nube:
        return nullptr;
    default:
        break;
    }
    auto* clon = new TClon(X, Y, Origen);
    DatosProyecto()->ListaElementos()->Add(clon);
    return clon;
}

namespace {

/// The delay and its output flow take the same number, the smallest free for both, so that
/// the flow the tool adds on its own is found by its delay's name (RetardoMat_2, SalidaRM_2).
std::pair<std::string, std::string> NombresRetardoMaterial(const TListaElementosDinamico& Lista)
{
    const std::string retardo = PrefijoNombreElemento(TTipoElemento::RetardoMaterial);
    const std::string salida = PrefijoNombreElemento(TTipoElemento::FlujoOutRM);
    for (int64_t n = 1;; ++n) {
        const std::string numero = std::to_string(n);
        if (EsNombreValido(Lista, retardo + numero) && EsNombreValido(Lista, salida + numero))
            return {retardo + numero, salida + numero};
    }
}

} // namespace

TObjeto* TCreadorElementos::CrearRetardoMaterial(int32_t X, int32_t Y)
{
    TListaElementosDinamico* lista = DatosProyecto()->ListaElementos();
    const auto [nombreRetardo, nombreSalida] = NombresRetardoMaterial(*lista);
    auto* retardo = new TRetardoMaterial(X, Y, nombreRetardo);
    lista->Add(retardo);
    auto* flujo = new TFlujoSalidaRM(X, Y, retardo, nombreSalida);
    retardo->SetFlujoSalida(flujo);
    retardo->InsOrigFlow(flujo);
    flujo->SetOrigen(retardo, {X, Y});
    flujo->SetDestino(nullptr, {X + 125, Y + 15});
    flujo->ArregloVisual();
    // The flow is in the list too, so that it is stored, checked and simulated like any flow.
    lista->Add(flujo);
    return retardo;
}

void TCreadorElementos::SacarDeLista(TObjeto* Elemento)
{
    if (!DatosProyecto() || !Elemento)
        return;
    for (TColeccion* lista : {static_cast<TColeccion*>(DatosProyecto()->ListaElementos()),
                              static_cast<TColeccion*>(DatosProyecto()->ListaSector()),
                              static_cast<TColeccion*>(DatosProyecto()->ListaLinea())}) {
        if (!lista)
            continue;
        if (const int i = lista->IndexOf(Elemento); i >= 0) {
            (void)lista->Extraer(i).release();
            return;
        }
    }
}
