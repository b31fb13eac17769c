#include "Influencias/UDatosProyectoInfluencia.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UListasDiagrama.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"
#include "Traductor/UError.h"

#include <unordered_set>
#include <utility>
#include <vector>

TListaElementosDinamico* TListasInfluencia::ListaElementos() const
{
    return FElementos;
}

TListaLineaDinamico* TListasInfluencia::ListaLinea() const
{
    return FLineas;
}

TListasInfluencia* ListasInfluencia(const TDatosEnMemoria& S)
{
    return dynamic_cast<TListasInfluencia*>(S.ObjetoEspecialAdicional());
}

// ---------------------------------------------------------------------------------------------

TDatosProyectoInfluencia::TDatosProyectoInfluencia() = default;

TDatosProyectoInfluencia::~TDatosProyectoInfluencia()
{
    // Lines first, then sectors, then the nodes they point at.
    FListaLineaInfluencia.reset();
    FListaSectorI.reset();
    FListaElementosI.reset();
}

void TDatosProyectoInfluencia::SetListaElementosI(std::unique_ptr<TListaElementosInfluencia> Lista)
{
    FListaElementosI = std::move(Lista);
}

void TDatosProyectoInfluencia::SetListaLineaInfluencia(std::unique_ptr<TListaLineaInfluencia> Lista)
{
    FListaLineaInfluencia = std::move(Lista);
}

void TDatosProyectoInfluencia::SetListaSectorI(std::unique_ptr<TListaSectorInfluencia> Lista)
{
    FListaSectorI = std::move(Lista);
}

void TDatosProyectoInfluencia::CrearListasInfluencia()
{
    SetListaLineaInfluencia(std::make_unique<TListaLineaInfluencia>());
    SetListaElementosI(std::make_unique<TListaElementosInfluencia>());
    SetListaSectorI(std::make_unique<TListaSectorInfluencia>());
}

std::unique_ptr<TDatosProyectoInfluencia> CrearDatosProyectoInfluencia(bool SinEscenario)
{
    auto datos = std::make_unique<TDatosProyectoInfluencia>();
    CrearListasDiagrama(*datos);
    datos->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    if (!SinEscenario) {
        auto porDefecto = std::make_unique<TEscenario>();
        porDefecto->SetNombre("Por Defecto");
        datos->ListaEscenarios()->Add(std::move(porDefecto));
    }
    datos->CrearListasInfluencia();
    return datos;
}

// ---------------------------------------------------------------------------------------------
// The influence stream

bool TDatosProyectoInfluencia::GuardarAEspacioSoloInfluencias(TDatosEnMemoria& Cual_Espacio)
{
    if (!FListaElementosI || !FListaLineaInfluencia || !FListaSectorI)
        return false;
    TListasInfluencia listas(FListaElementosI.get(), FListaLineaInfluencia.get(),
                             FListaSectorI.get());
    TEmpaquetadorDeListas empaquetador;
    TDatosEnMemoria cabecera;
    EscribirCabecera(cabecera);
    empaquetador.SetDatosProyecto(&listas);
    empaquetador.SetEspacioCabecera(&cabecera);
    try {
        return empaquetador.AgregarLista(*FListaElementosI) &&
               empaquetador.AgregarLista(*FListaLineaInfluencia) &&
               empaquetador.AgregarLista(*FListaSectorI) &&
               empaquetador.GuardarArchivo(Cual_Espacio);
    } catch (const TErrorFis&) {
        return false;
    }
}

namespace {

/// The connections of the nodes read must agree with the lines read: an outgoing entry is a
/// line leaving the node, an incoming one a line reaching it or one of its clones. Entries
/// that disagree go (a later deletion of the line would leave them pointing at nothing); a
/// line missing at one of its ends is added there.
void ConciliarConecciones(TListaElementosInfluencia& Elementos, TListaLineaInfluencia& Lineas)
{
    for (int i = 0; i < Elementos.Count(); ++i) {
        TElemento* e = Elementos.Get(i);
        if (TListaConecciones* salen = e->ListaSalen())
            for (int j = salen->Count() - 1; j >= 0; --j)
                if (TLineaDinamico* l = salen->Get(j); !l || l->Origen() != e)
                    salen->Delete(j);
        if (TListaConecciones* llegan = e->ListaLlegan())
            for (int j = llegan->Count() - 1; j >= 0; --j) {
                TLineaDinamico* l = llegan->Get(j);
                const TElemento* destino = l ? l->Destino() : nullptr;
                if (!destino || (destino != e && destino->Original() != e))
                    llegan->Delete(j);
            }
        e->CompactarPunteros();
    }
    for (int i = 0; i < Lineas.Count(); ++i) {
        TLineaDinamico* l = Lineas.Get(i);
        if (!l->Origen()->ListaSalen()->Contiene(l))
            l->Origen()->InsOrigLine(l);
        if (!l->Destino()->ListaLlegan()->Contiene(l))
            l->Destino()->InsDestLine(l);
        if (TElemento* original = l->Destino()->Original())
            if (!original->ListaLlegan()->Contiene(l))
                original->InsDestLine(l);
    }
}

/// Positions become objects; false at the first line end or clone original that names no
/// fitting node.
bool ArreglarReferencias(TListasInfluencia& Listas)
{
    TListaElementosInfluencia& elementos = *Listas.ElementosI();
    TListaLineaInfluencia& lineas = *Listas.LineasI();
    if (!elementos.Cargado() || !lineas.Cargado())
        return false;
    for (int i = 0; i < elementos.Count(); ++i) {
        TElemento* e = elementos.Get(i);
        // Lists replaced by a record always exist; a node made here without them gets them.
        if (!e->ListaSalen())
            e->SetListaSalen(std::make_unique<TListaConecciones>());
        if (!e->ListaLlegan())
            e->SetListaLlegan(std::make_unique<TListaConecciones>());
        if (!e->ArreglarPunteros(Listas))
            return false;
    }
    elementos.SetCargado(false);
    for (int i = 0; i < lineas.Count(); ++i) {
        TLineaDinamico* l = lineas.Get(i);
        if (!l->ArreglarPunteros(Listas) || !l->Origen() || !l->Destino())
            return false;
    }
    ConciliarConecciones(elementos, lineas);
    for (int i = 0; i < lineas.Count(); ++i) {
        TLineaDinamico* l = lineas.Get(i);
        l->CalcDraw();
        l->CalcDrawSelect();
    }
    lineas.SetCargado(false);
    return true;
}

/// Moves every item of Desde to the end of Hasta.
void Trasladar(TLista& Desde, TLista& Hasta)
{
    std::vector<TObjeto*> items;
    items.reserve(size_t(Desde.Count()));
    while (Desde.Count() > 0)
        items.push_back(Desde.Extraer(Desde.Count() - 1).release());
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        Hasta.Insert(Hasta.Count(), *it);
}

}  // namespace

bool TDatosProyectoInfluencia::CargarDesdeEspacioSoloInfluencias(TDatosEnMemoria& Cual_Espacio)
{
    if (!FListaElementosI || !FListaLineaInfluencia || !FListaSectorI)
        return false;
    // Read into lists of its own: the diagram changes only once the whole stream was read and
    // fixed up. Declared in this order, the lines go before the nodes they borrow.
    auto elementos = std::make_unique<TListaElementosInfluencia>();
    auto sectores = std::make_unique<TListaSectorInfluencia>();
    auto lineas = std::make_unique<TListaLineaInfluencia>();
    TListasInfluencia listas(elementos.get(), lineas.get(), sectores.get());
    TEmpaquetadorDeListas empaquetador;
    TDatosEnMemoria cabecera;
    empaquetador.SetDatosProyecto(&listas);
    empaquetador.SetEspacioCabecera(&cabecera);
    try {
        if (!empaquetador.CargarArchivo(Cual_Espacio) || empaquetador.NumeroFuentes() < 3)
            return false;
        int32_t cargados = 0;
        if (!empaquetador.RecuperarLista(*elementos, 0, cargados) ||
            !empaquetador.RecuperarLista(*lineas, 1, cargados) ||
            !empaquetador.RecuperarLista(*sectores, 2, cargados))
            return false;
        if (!ArreglarReferencias(listas))
            return false;
    } catch (const TErrorFis&) {
        return false;
    }
    FListaLineaInfluencia->Clear();
    FListaSectorI->Clear();
    FListaElementosI->Clear();
    Trasladar(*elementos, *FListaElementosI);
    Trasladar(*lineas, *FListaLineaInfluencia);
    Trasladar(*sectores, *FListaSectorI);
    return true;
}
