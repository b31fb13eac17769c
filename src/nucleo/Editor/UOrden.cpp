/*
 * Holds the lists and groups of commands, and moves objects out of the model and back again.
 * SacarLinea and SacarElemento detach an object from its neighbours and hand its ownership to the
 * caller or to a TObjetosSacados, which also collects pipe shapes and scenario items. Reponer
 * empties that store into the model: links, then sectors and originals, then clones, then shapes,
 * then scenario items. It relies on the pointers that removal leaves inside the objects, such as
 * the ends of a flow's pipe, so the objects must stay alive and unchanged in between.
 */
#include "Editor/UOrden.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"

#include <algorithm>
#include <cstdlib>

int TListaOrdenes::Add(std::unique_ptr<TOrden> Orden)
{
    FOrdenes.push_back(std::move(Orden));
    return Count() - 1;
}

std::unique_ptr<TOrden> TListaOrdenes::Extraer(int Index)
{
    // at() raises std::out_of_range for a bad index, a negative one included since it becomes huge
    // as size_t, before the list is touched.
    auto orden = std::move(FOrdenes.at(static_cast<size_t>(Index)));
    FOrdenes.erase(FOrdenes.begin() + Index);
    return orden;
}

void TOrdenGrupo::Agregar(std::unique_ptr<TOrden> Orden)
{
    // A command that ComoDeshacer answers with null is not kept and is freed on return.
    // DeshacerOrden depends on this, as it uses the answer without testing it.
    if (Orden && ComoDeshacer(Orden.get()))
        FOrdenes.push_back(std::move(Orden));
}

void TOrdenGrupo::EjecutarOrden()
{
    for (auto& orden : FOrdenes)
        orden->EjecutarOrden();
    // Reached only when all the commands ran; an exception from one of them leaves the flag as it
    // was.
    SetEjecutada(true);
}

void TOrdenGrupo::DeshacerOrden()
{
    // Backwards, because a later command may have worked on what an earlier one left.
    for (auto i = FOrdenes.rbegin(); i != FOrdenes.rend(); ++i)
        ComoDeshacer(i->get())->DeshacerOrden();
}

TObjetosSacados::TObjetosSacados() = default;
TObjetosSacados::~TObjetosSacados() { Clear(); }
TObjetosSacados::TObjetosSacados(TObjetosSacados&&) noexcept = default;
TObjetosSacados& TObjetosSacados::operator=(TObjetosSacados&&) noexcept = default;

void TObjetosSacados::Clear()
{
    ItemsEscenario.clear();
    FormasTuberias.clear();
    // Links before the elements they name, the last taken out first.
    while (!Objetos.empty())
        Objetos.pop_back();
}

namespace {

void QuitarDeLista(TListaConecciones* Lista, TLineaDinamico* Linea)
{
    // Repeats until Remove answers a negative index, so a link listed twice leaves no entry
    // behind. A null list is accepted.
    if (Lista)
        while (Lista->Remove(Linea) >= 0) {
        }
}

void Deseleccionar(TObjeto* Objeto)
{
    if (auto* g = dynamic_cast<IPropiedadesGraficas*>(Objeto))
        g->GetVariablesGraficas().IsSelected = false;
}

void SoltarOrigen(TFlujoDinamico& Flujo)
{
    // A drawn flow is given its pipe's present end point along with the null level; a flow without
    // graphics has no point to pass. The three functions below follow the same pattern.
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetOrigen(nullptr, f->Canal().POrig);
    else
        Flujo.SetOrigen(nullptr);
}

void SoltarDestino(TFlujoDinamico& Flujo)
{
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetDestino(nullptr, f->Canal().PDest);
    else
        Flujo.SetDestino(nullptr);
}

void UnirOrigen(TFlujoDinamico& Flujo, TElemento* Nivel)
{
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetOrigen(Nivel, f->Canal().POrig);
    else
        Flujo.SetOrigen(Nivel);
}

void UnirDestino(TFlujoDinamico& Flujo, TElemento* Nivel)
{
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetDestino(Nivel, f->Canal().PDest);
    else
        Flujo.SetDestino(Nivel);
}

void SacarItemsEscenario(TElemento* Elemento, TDatosProyecto& Datos, TObjetosSacados& Sacados)
{
    TListaEscenarios* escenarios = Datos.ListaEscenarios();
    if (!escenarios || !Elemento->EstaEnEscenario())
        return;
    for (int i = 0; i < escenarios->Count(); ++i) {
        TEscenario* esc = escenarios->Get(i);
        // Goes down so that an extraction does not shift the items still to be visited. Items at 1
        // and 3 are stored as 3, then 1; Reponer walks the store backwards, inserting at 1 and
        // then at 3, which gives both their old places.
        for (int j = esc->Count() - 1; j >= 0; --j) {
            if (esc->Get(j) && esc->Get(j)->Elemento() == Elemento) {
                auto objeto = esc->Extraer(j);
                std::unique_ptr<TItemEsc> item(static_cast<TItemEsc*>(objeto.release()));
                // The scenario is remembered by name, not by pointer, and Reponer looks it up
                // again.
                Sacados.ItemsEscenario.push_back({esc->Nombre(), j, std::move(item)});
            }
        }
    }
}

/// Remembers the whole shape of a pipe, to give it back exactly.
std::function<void()> RecordarForma(TFlujo& Flujo)
{
    TNube& canal = Flujo.Canal();
    const TNube::TGeometria geometria{canal.RSEsquina, canal.FRDest, canal.FROrig, canal.Horizontal,
                                      canal.Arriba, canal.Derecha, canal.POrig, canal.PDest,
                                      canal.PosClickOrig, canal.PosClickDest, canal.RSOrig,
                                      canal.RSDest, canal.RLineOrig, canal.RLineDest};
    const TRectangulo valvula = Flujo.VariablesGraficas().Rct;
    // The shape is copied but the flow is held by reference, so the function may only be called
    // while that flow exists.
    return [&Flujo, geometria, valvula] {
        Flujo.Canal().EditarGeometria() = geometria;
        Flujo.GetVariablesGraficas().Rct = valvula;
    };
}

bool SeCruzan(const TRectangulo& A, const TRectangulo& B)
{
    // Right and Bottom are used as width and height. The comparisons are strict, so rectangles
    // that only touch do not cross: one from 0 with width 10 and one from 10 give 10 < 10, false.
    return A.Left < B.Left + B.Right && B.Left < A.Left + A.Right && A.Top < B.Top + B.Bottom &&
           B.Top < A.Top + A.Bottom;
}

/// Pulls a freed end back along the pipe's segment at that end, just far enough that its cloud
/// no longer covers Otra; a segment too short to give that length stays as it is.
void RetirarExtremo(TNube& Canal, bool EsDestino, const TRectangulo& Otra)
{
    const TNube::TGeometria& g = Canal.EditarGeometria();
    const bool recto = Canal.Recto();
    // The segment at the origin runs the pipe's main way; at the destination, a bent pipe turns.
    const bool enX = EsDestino && !recto ? !g.Horizontal : g.Horizontal;
    const TRectangulo& nube = EsDestino ? g.FRDest : g.FROrig;
    const bool avanza = enX ? g.Derecha : !g.Arriba;
    // Which way is back along the segment: towards the other end at the destination, onwards
    // at the origin.
    const int32_t sentido = (EsDestino ? -1 : 1) * (avanza ? 1 : -1);
    // The spans of both clouds along the segment's axis, in 64 bits so that adding a size to a
    // large coordinate cannot overflow.
    const int64_t a0 = enX ? nube.Left : nube.Top, a1 = a0 + (enX ? nube.Right : nube.Bottom);
    const int64_t b0 = enX ? Otra.Left : Otra.Top, b1 = b0 + (enX ? Otra.Right : Otra.Bottom);
    // The shift that makes the clouds just touch. For a destination reached rightwards, with this
    // cloud at 100 to 120 and the other at 90 to 110, it is 120 - 90 = 30, and the cloud ends at
    // 70 to 90.
    const int64_t cuanto = sentido > 0 ? b1 - a0 : a1 - b0;
    // Where the segment starts: the other end of a straight pipe, or the corner of a bent one.
    // From (10, 10), leaving horizontally for (50, 80), the corner is (50, 10) and the last
    // segment is 70 long.
    const TPunto desde = EsDestino ? (recto ? g.POrig : TPunto{enX ? g.POrig.X : g.PDest.X, enX ? g.PDest.Y : g.POrig.Y})
                                   : (recto ? g.PDest : TPunto{enX ? g.PDest.X : g.POrig.X, enX ? g.POrig.Y : g.PDest.Y});
    const TPunto punto = EsDestino ? g.PDest : g.POrig;
    const int64_t tramo = enX ? std::abs(int64_t(punto.X) - desde.X) : std::abs(int64_t(punto.Y) - desde.Y);
    // Nothing to do when the clouds are already apart. Otherwise the segment must be longer than
    // the shift plus the cloud itself: with a shift of 30 and a cloud of 20, a segment of 50 stays
    // as it is and one of 51 is shortened.
    if (cuanto <= 0 || tramo <= cuanto + (enX ? nube.Right : nube.Bottom))
        return;
    const int32_t paso = sentido * int32_t(cuanto);
    const int32_t dx = enX ? paso : 0, dy = enX ? 0 : paso;
    if (EsDestino) {
        Canal.MoverDestino(dx, dy);
        Canal.MoverClickDestino(dx, dy);
    } else {
        Canal.MoverOrigen(dx, dy);
        Canal.MoverClickOrigen(dx, dy);
    }
}

/// Frees the ends a level held: each flow's cloud lies where the level's edge was; a cloud
/// that would cover one freed before it is pulled back along its pipe until it does not.
void SoltarFlujosDeNivel(TNivelDinamico& Nivel, TObjetosSacados& Sacados, bool SepararNubes)
{
    struct TSuelto {
        TFlujoDinamico* Flujo;
        bool EsDestino;
    };
    // The ends are collected before any is freed, so the later loops do not read the level's lists
    // while the flows change. A flow listed both as arriving and as leaving gets two entries.
    std::vector<TSuelto> sueltos;
    for (int i = Nivel.FlujosLlegan().Count() - 1; i >= 0; --i)
        if (auto* f = dynamic_cast<TFlujoDinamico*>(Nivel.FlujosLlegan().Get(i)))
            sueltos.push_back({f, true});
    for (int i = Nivel.FlujosSalen().Count() - 1; i >= 0; --i)
        if (auto* f = dynamic_cast<TFlujoDinamico*>(Nivel.FlujosSalen().Get(i)))
            sueltos.push_back({f, false});
    // A separate pass, so each shape is taken before any end is freed. A flow with two entries
    // would otherwise have its second copy taken after its first end had changed.
    for (const TSuelto& s : sueltos)
        if (auto* f = dynamic_cast<TFlujo*>(s.Flujo))
            Sacados.FormasTuberias.push_back(RecordarForma(*f));
    std::vector<TRectangulo> nubes;
    for (const TSuelto& s : sueltos) {
        if (s.EsDestino)
            SoltarDestino(*s.Flujo);
        else
            SoltarOrigen(*s.Flujo);
        auto* f = dynamic_cast<TFlujo*>(s.Flujo);
        // Flows without graphics, and all flows when the clouds need not be separated, are only
        // detached; their geometry is not recomputed here.
        if (!f || !SepararNubes)
            continue;
        TNube& c = f->Canal();
        // The cloud's rectangle must match the freed end before it is compared with the earlier
        // ones, and again after the end is pulled back.
        c.HacerCalculosInternos(true);
        c.MeterNubesEnLienzo();
        const TRectangulo& nube = s.EsDestino ? c.FRDest : c.FROrig;
        const auto tapada = std::find_if(nubes.begin(), nubes.end(),
                                         [&](const TRectangulo& r) { return SeCruzan(r, nube); });
        if (tapada != nubes.end()) {
            RetirarExtremo(c, s.EsDestino, *tapada);
            c.HacerCalculosInternos(true);
            c.MeterNubesEnLienzo();
        }
        f->Centrar();
        // Stored in its final position, since the clouds of the flows that follow are compared
        // with it.
        nubes.push_back(s.EsDestino ? c.FRDest : c.FROrig);
    }
}

} // namespace

// Answers nullptr, changing nothing, for a link that is not in the model's list. The link is
// removed from the lists of both its elements, but its own Origen and Destino are not reset here.
std::unique_ptr<TLineaDinamico> SacarLinea(TLineaDinamico* Linea, TDatosProyecto& Datos)
{
    TListaLineaDinamico* lineas = Datos.ListaLinea();
    const int indice = lineas && Linea ? lineas->IndexOf(Linea) : -1;
    if (indice < 0)
        return nullptr;
    if (auto* l = dynamic_cast<TLinea*>(Linea))
        l->SetSelected(false);
    if (Linea->Origen())
        QuitarDeLista(Linea->Origen()->ListaSalen(), Linea);
    if (Linea->Destino())
        QuitarDeLista(Linea->Destino()->ListaLlegan(), Linea);
    auto objeto = lineas->Extraer(indice);
    return std::unique_ptr<TLineaDinamico>(static_cast<TLineaDinamico*>(objeto.release()));
}

void SacarElemento(TElemento* Elemento, TDatosProyecto& Datos, TObjetosSacados& Sacados,
                   bool SepararNubes)
{
    TListaElementosDinamico* elementos = Datos.ListaElementos();
    // An element already out is ignored, so the recursive calls below may reach the same one
    // twice.
    if (!elementos || !Elemento || elementos->IndexOf(Elemento) < 0)
        return;
    if (!Elemento->Original() && Elemento->Tipo() != TTipoElemento::Clon &&
        Elemento->Tipo() != TTipoElemento::Submodelo)
        for (int i = elementos->Count() - 1; i >= 0; --i)
            if (i < elementos->Count() && elementos->Get(i)->Original() == Elemento)
                SacarElemento(elementos->Get(i), Datos, Sacados, SepararNubes);
    if (TElemento* salida = Elemento->FlujoSalidaRetardo())
        SacarElemento(salida, Datos, Sacados, SepararNubes);
    if (auto* nivel = dynamic_cast<TNivelDinamico*>(Elemento))
        SoltarFlujosDeNivel(*nivel, Sacados, SepararNubes);
    if (auto* flujo = dynamic_cast<TFlujoDinamico*>(Elemento)) {
        if (TNubeDinamico* canal = flujo->Canal()) {
            // Only the levels forget the flow. The pipe's own Origen and Destino are not reset
            // here, and Reponer reads them to enter the flow in those levels again.
            if (auto* o = dynamic_cast<TNivelDinamico*>(canal->Origen()))
                o->DelOrigFlow(flujo);
            if (auto* d = dynamic_cast<TNivelDinamico*>(canal->Destino()))
                d->DelDestFlow(flujo);
            Deseleccionar(canal);
        }
    }
    for (TListaConecciones* lista : {Elemento->ListaLlegan(), Elemento->ListaSalen()}) {
        if (!lista)
            continue;
        for (int i = lista->Count() - 1; i >= 0; --i) {
            // SacarLinea removes every entry of the link from its elements' lists, so a list can
            // shrink by more than one in a round.
            if (i >= lista->Count())
                continue;
            if (auto linea = SacarLinea(lista->Get(i), Datos))
                Sacados.Objetos.push_back(std::move(linea));
        }
    }
    // From here objeto owns the element, which keeps the raw pointer valid for the search through
    // the scenarios.
    auto objeto = elementos->Extraer(elementos->IndexOf(Elemento));
    SacarItemsEscenario(Elemento, Datos, Sacados);
    // Stored after its clones, its output flow and its links, which have all been added by now.
    Sacados.Objetos.push_back(std::move(objeto));
}

void Reponer(TObjetosSacados& Sacados, TDatosProyecto& Datos)
{
    // The objects move to a local vector. Each one released to the model leaves a null entry
    // there, which the later passes skip.
    std::vector<std::unique_ptr<TObjeto>> objetos = std::move(Sacados.Objetos);
    Sacados.Objetos.clear();
    for (auto& objeto : objetos) {
        auto* linea = dynamic_cast<TLineaDinamico*>(objeto.get());
        if (!linea)
            continue;
        if (auto* l = dynamic_cast<TLinea*>(linea))
            l->SetSelected(true);
        // Ownership passes only when the list answers an index; a refused link stays in objetos.
        if (Datos.ListaLinea()->Add(linea) >= 0)
            (void)objeto.release();
    }
    for (auto& objeto : objetos) {
        if (!objeto)
            continue;
        if (dynamic_cast<TSector*>(objeto.get())) {
            Datos.ListaSector()->Add(objeto.release());
            continue;
        }
        auto* elemento = dynamic_cast<TElemento*>(objeto.get());
        // Clones go back last: one back already holds its original's name, which would make
        // the list rename the original.
        if (!elemento || elemento->Original())
            continue;
        Datos.ListaElementos()->Add(objeto.release());
        if (auto* flujo = dynamic_cast<TFlujoDinamico*>(elemento))
            if (TNubeDinamico* canal = flujo->Canal()) {
                if (auto* o = dynamic_cast<TNivelDinamico*>(canal->Origen()))
                    o->InsOrigFlow(flujo);
                if (auto* d = dynamic_cast<TNivelDinamico*>(canal->Destino()))
                    d->InsDestFlow(flujo);
            }
        // Joins the flows named in the level's own lists to it again. Their pipes may get a
        // different shape from this, which the stored shapes correct further down.
        if (auto* nivel = dynamic_cast<TNivelDinamico*>(elemento)) {
            for (int i = 0; i < nivel->FlujosLlegan().Count(); ++i)
                if (auto* f = dynamic_cast<TFlujoDinamico*>(nivel->FlujosLlegan().Get(i)))
                    UnirDestino(*f, nivel);
            for (int i = 0; i < nivel->FlujosSalen().Count(); ++i)
                if (auto* f = dynamic_cast<TFlujoDinamico*>(nivel->FlujosSalen().Get(i)))
                    UnirOrigen(*f, nivel);
        }
    }
    for (auto& objeto : objetos)
        if (auto* clon = dynamic_cast<TElemento*>(objeto.get()); clon && clon->Original())
            Datos.ListaElementos()->Add(objeto.release());
    // Newest first, so that the oldest shape of a flow has the last word. If two levels at its
    // ends were taken out in turn, the second copy already shows one freed end; the first copy,
    // applied after it, shows the pipe as it was before both.
    for (auto it = Sacados.FormasTuberias.rbegin(); it != Sacados.FormasTuberias.rend(); ++it)
        (*it)();
    Sacados.FormasTuberias.clear();
    // A link that could not go back (an end missing) stays with nobody: free it.
    objetos.clear();
    TListaEscenarios* escenarios = Datos.ListaEscenarios();
    for (auto it = Sacados.ItemsEscenario.rbegin(); it != Sacados.ItemsEscenario.rend(); ++it) {
        TEscenario* esc = escenarios ? escenarios->IsIn(it->Escenario) : nullptr;
        // An item whose scenario is no longer found by name stays in the store and is freed by the
        // clear below.
        if (!esc || !it->Item)
            continue;
        // The scenario may have become shorter: an item from place 5 goes to the end, place 2,
        // when only two are left.
        const int donde = std::min(it->Indice, esc->Count());
        esc->Insert(donde, it->Item.release());
    }
    Sacados.ItemsEscenario.clear();
}
