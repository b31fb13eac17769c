/*
 * Makes new diagram elements at a clicked point, puts them in the project's lists, and takes
 * objects out of those lists again. Crear picks the path by kind: sectors go to the sector list,
 * clones and material delays go through helpers of their own, and the other supported kinds share
 * one tail that builds, names and adds them. Each new object is handed over to a list, so the
 * returned pointer is for use and not for deleting. A null result means that nothing was added.
 */
#include "Editor/UCreadorGrafico.h"

#include "Comunes/UDatosProyecto.h"
#include "Editor/UListasDiagrama.h"

#include <memory>
#include <string>
#include <utility>

// Crear subtracts this offset from the click: an auxiliary clicked at (100, 100) gets its corner
// at (88, 86).
TPunto DesplazamientoCreacion(TTipoElemento Tipo)
{
    // The icon centred under the pointer.
    switch (Tipo) {
    case TTipoElemento::Parametro:
        return {16, 8};
    case TTipoElemento::Multiplicador:
        return {16, 9};
    case TTipoElemento::Nivel:
    case TTipoElemento::FIS:
        return {14, 10};
    case TTipoElemento::Retardo:
    case TTipoElemento::RetardoMaterial:
        return {14, 9};
    case TTipoElemento::Auxiliar:
        return {12, 14};
    case TTipoElemento::Exogena:
    case TTipoElemento::Valor_Anterior:
        return {13, 14};
    case TTipoElemento::Submodelo:
        return {14, 8};
    default:
        return {0, 0};
    }
}

std::string TCreadorElementos::NuevoNombreElemento(TTipoElemento Tipo)
{
    // The sector number comes from the counter alone, not from the names in use, and each call
    // uses one up.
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
        // Checked before the name is made, so that a refused sector does not use up a number.
        if (!sectores)
            return nullptr;
        auto* sector = new TSector(X, Y, NuevoNombreElemento(Tipo), FPropiedadesSector);
        sectores->Add(sector);
        return sector;
    }
    TListaElementosDinamico* lista = DatosProyecto()->ListaElementos();
    if (!lista)
        return nullptr;
    // Kinds that break go on to the common tail; all others return from inside the switch.
    switch (Tipo) {
    case TTipoElemento::Parametro:
    case TTipoElemento::Nivel:
    case TTipoElemento::Flujo:
    case TTipoElemento::Retardo:
    case TTipoElemento::Multiplicador:
    case TTipoElemento::Auxiliar:
    case TTipoElemento::Exogena:
    case TTipoElemento::Valor_Anterior:
    case TTipoElemento::Submodelo:
    case TTipoElemento::FIS:
        break;
    case TTipoElemento::Clon:
        return CrearClon(X, Y, Origen);
    case TTipoElemento::RetardoMaterial: {
        const TPunto d = DesplazamientoCreacion(Tipo);
        return CrearRetardoMaterial(X - d.X, Y - d.Y);
    }
    default:
        // Links are made by their drag; output flows come with their delay.
        return nullptr;
    }
    // A flow leaves this offset aside: its pipe starts exactly at the given point, on Origen.
    const TPunto d = DesplazamientoCreacion(Tipo);
    std::unique_ptr<TElemento> elemento =
        Tipo == TTipoElemento::Flujo
            ? std::make_unique<TFlujo>(X, Y, Origen, NuevoNombreElemento(Tipo))
            : CrearElementoDiagrama(Tipo, X - d.X, Y - d.Y, NuevoNombreElemento(Tipo));
    if (!elemento)
        return nullptr;
    // From Add on the list owns the element; e stays usable for the caller.
    TElemento* e = elemento.release();
    lista->Add(e);
    return e;
}

// Relies on Crear having checked the project and its element list, which are dereferenced here
// without a test. The corner goes at the click itself, with no icon offset.
TObjeto* TCreadorElementos::CrearClon(int32_t X, int32_t Y, TElemento* Origen)
{
    if (!Origen)
        return nullptr;
    // Refusing clones as originals means a clone made here refers straight to a real element,
    // never to a chain of clones.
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
    // Both names are settled before either object is added, because the number must be free for
    // the two together.
    const auto [nombreRetardo, nombreSalida] = NombresRetardoMaterial(*lista);
    auto* retardo = new TRetardoMaterial(X, Y, nombreRetardo);
    lista->Add(retardo);
    auto* flujo = new TFlujoSalidaRM(X, Y, retardo, nombreSalida);
    retardo->SetFlujoSalida(flujo);
    retardo->InsOrigFlow(flujo);
    // Both ends have to be in place before ArregloVisual, which works out the pipe's direction,
    // clouds, hot spots and valve from them. A delay clicked at (100, 60) is asked for at (86,
    // 51), so its flow's free end is set at (211, 66).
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
    // The casts bring three different list types to their common base so that one loop can search
    // them. An object found in no list is left alone without notice.
    for (TColeccion* lista : {static_cast<TColeccion*>(DatosProyecto()->ListaElementos()),
                              static_cast<TColeccion*>(DatosProyecto()->ListaSector()),
                              static_cast<TColeccion*>(DatosProyecto()->ListaLinea())}) {
        if (!lista)
            continue;
        // Extraer hands back an owning pointer; release drops it without freeing, so the object
        // now belongs to the caller.
        if (const int i = lista->IndexOf(Elemento); i >= 0) {
            (void)lista->Extraer(i).release();
            return;
        }
    }
}
