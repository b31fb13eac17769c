#include "Editor/UCreadorGrafico.h"

#include "Comunes/UDatosProyecto.h"
#include "Editor/UListasDiagrama.h"

#include <memory>

std::string TCreadorElementos::NuevoNombreElemento(TTipoElemento Tipo)
{
    if (Tipo == TTipoElemento::Sector)
        return "Sector_" + std::to_string(ContadorSectores++);
    TListaElementosDinamico* lista = FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
    return lista ? lista->NuevoNombre(Tipo) : std::string(PrefijoNombreElemento(Tipo)) + "1";
}

TObjeto* TCreadorElementos::Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen)
{
    if (!FDatosProyecto)
        return nullptr;
    if (Tipo == TTipoElemento::Sector) {
        TLista* sectores = FDatosProyecto->ListaSector();
        if (!sectores)
            return nullptr;
        auto* sector = new TSector(X, Y, NuevoNombreElemento(Tipo), FPropiedadesSector);
        sectores->Add(sector);
        return sector;
    }
    TListaElementosDinamico* lista = FDatosProyecto->ListaElementos();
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
    default:
        // Clones, fuzzy systems and material delays have no icon yet; links are
        // made by their drag.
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

void TCreadorElementos::SacarDeLista(TObjeto* Elemento)
{
    if (!FDatosProyecto || !Elemento)
        return;
    for (TColeccion* lista : {static_cast<TColeccion*>(FDatosProyecto->ListaElementos()),
                              static_cast<TColeccion*>(FDatosProyecto->ListaSector()),
                              static_cast<TColeccion*>(FDatosProyecto->ListaLinea())}) {
        if (!lista)
            continue;
        if (const int i = lista->IndexOf(Elemento); i >= 0) {
            (void)lista->Extraer(i).release();
            return;
        }
    }
}
