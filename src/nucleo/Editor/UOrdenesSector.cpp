#include "Editor/UOrdenesSector.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UCopiarPegar.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UPropiedadesGraficas.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Sector grip

void TOrdenMoverSector::EjecutarOrden()
{
    auto* sector = dynamic_cast<TSector*>(FObjeto);
    if (!sector)
        return;
    if (FCuando == TCuando::tcIniciando)
        FPosicionAnterior = sector->MovePtSector();
    sector->SetMovePtSector(FPosicion);
    SetEjecutada(true);
}

void TOrdenMoverSector::DeshacerOrden()
{
    auto* sector = dynamic_cast<TSector*>(FObjeto);
    if (sector && Ejecutada())
        sector->SetMovePtSector(FPosicionAnterior);
}

// ---------------------------------------------------------------------------------------------
// Pipe ends

namespace {

/// The element a grabbed pipe end may rest on: a level, or a material delay for the
/// destination, never the delay that owns this very flow.
bool PuedeRecibirExtremo(const TElemento* E, TCuadroEnNube Donde, const TFlujo& Flujo)
{
    if (!E)
        return false;
    if (E->Tipo() == TTipoElemento::Nivel)
        return true;
    if (E->Tipo() != TTipoElemento::RetardoMaterial || Donde != TCuadroEnNube::cnDestino)
        return false;
    const auto* retardo = dynamic_cast<const TRetardoMaterial*>(E);
    return retardo && retardo->FlujoSalida() != &Flujo;
}

void PonerExtremo(TNube& Nube, TCuadroEnNube Donde, TElemento* Elemento, TPunto Posicion)
{
    TFlujo& flujo = Nube.FlujoPadre();
    if (Donde == TCuadroEnNube::cnOrigen) {
        Nube.ChangePosClickOrig(Posicion);
        Nube.CambiarOrigen(Elemento);
        flujo.SetOrigen(Elemento, Posicion);
    } else if (Donde == TCuadroEnNube::cnDestino) {
        Nube.ChangePosClickDest(Posicion);
        Nube.CambiarDestino(Elemento);
        flujo.SetDestino(Elemento, Posicion);
    }
    Nube.CalcFlagsDir();
    Nube.HacerCalculosInternos(true);
    Nube.MeterNubesEnLienzo();
    flujo.Centrar();
}

} // namespace

void TOrdenMoverNube::EjecutarOrden()
{
    auto* nube = dynamic_cast<TNube*>(FObjeto);
    if (!nube)
        return;
    if (FCuando == TCuando::tcIniciando) {
        TFlujo& flujo = nube->FlujoPadre();
        FFormaAnterior = {nube->RSEsquina,
                          nube->FRDest,
                          nube->FROrig,
                          nube->RSOrig,
                          nube->RSDest,
                          nube->RLineOrig,
                          nube->RLineDest,
                          nube->VariablesGraficas().Rct,
                          flujo.VariablesGraficas().Rct,
                          nube->Horizontal,
                          nube->Arriba,
                          nube->Derecha,
                          flujo.FlujoHor(),
                          nube->POrig,
                          nube->PDest,
                          nube->PosClickOrig,
                          nube->PosClickDest};
        switch (FDonde) {
        case TCuadroEnNube::cnOrigen:
            FEncimaDeAnterior = nube->Origen();
            FPosicionAnterior = nube->POrig;
            break;
        case TCuadroEnNube::cnDestino:
            FEncimaDeAnterior = nube->Destino();
            FPosicionAnterior = nube->PDest;
            break;
        case TCuadroEnNube::cnNinguno:
            FEncimaDeAnterior = nullptr;
            FPosicionAnterior = {0, 0};
            break;
        }
    }
    // The other end, when free, starts each step where it was: it moves only as far as its
    // cloud needs to stay on the canvas for this step's pipe, and a redo gives the same.
    if (FDonde == TCuadroEnNube::cnDestino && !nube->Origen())
        nube->MoverOrigen(FFormaAnterior.POrig.X - nube->POrig.X,
                          FFormaAnterior.POrig.Y - nube->POrig.Y);
    else if (FDonde == TCuadroEnNube::cnOrigen && !nube->Destino())
        nube->MoverDestino(FFormaAnterior.PDest.X - nube->PDest.X,
                           FFormaAnterior.PDest.Y - nube->PDest.Y);
    TElemento* encima =
        FListaElementos ? FListaElementos->ElementoClic(FPosicion.X, FPosicion.Y) : nullptr;
    if (!PuedeRecibirExtremo(encima, FDonde, nube->FlujoPadre()))
        encima = nullptr;
    PonerExtremo(*nube, FDonde, encima, FPosicion);
    SetEjecutada(true);
}

void TOrdenMoverNube::DeshacerOrden()
{
    auto* nube = dynamic_cast<TNube*>(FObjeto);
    if (!nube)
        return;
    // The end goes back to exactly what held it, a material delay's own output flow included,
    // and the pipe to the layout it had: its click points are not recomputed from the end.
    PonerExtremo(*nube, FDonde, FEncimaDeAnterior, FPosicionAnterior);
    if (!Ejecutada())
        return;
    const TFormaCanal& f = FFormaAnterior;
    TFlujo& flujo = nube->FlujoPadre();
    TNube::TGeometria& g = nube->EditarGeometria();
    g.RSEsquina = f.RSEsquina;
    g.FRDest = f.FRDest;
    g.FROrig = f.FROrig;
    g.RSOrig = f.RSOrig;
    g.RSDest = f.RSDest;
    g.RLineOrig = f.RLineOrig;
    g.RLineDest = f.RLineDest;
    nube->GetVariablesGraficas().Rct = f.Rct;
    flujo.GetVariablesGraficas().Rct = f.Valvula;
    g.Horizontal = f.Horizontal;
    g.Arriba = f.Arriba;
    g.Derecha = f.Derecha;
    flujo.SetFlujoHor(f.FlujoHor);
    g.POrig = f.POrig;
    g.PDest = f.PDest;
    g.PosClickOrig = f.PosClickOrig;
    g.PosClickDest = f.PosClickDest;
}

// ---------------------------------------------------------------------------------------------
// Flow direction and sector description

TOrdenPropiedadesFlujo::TOrdenPropiedadesFlujo(TFlujo* AFlujo, bool ANormal, bool AHorizontal)
    : FFlujo(AFlujo), FNormal(ANormal), FHorizontal(AHorizontal)
{
    Asegurar(AFlujo != nullptr, "Error programacion: Flujo no puede ser nil");
    FAntNormal = !AFlujo->Espejo();
    FAntHorizontal = AFlujo->FlujoHor();
}

void TOrdenPropiedadesFlujo::EjecutarOrden()
{
    FFlujo->SetFlujoHor(FHorizontal);
    FFlujo->SetEspejo(!FNormal);
    FFlujo->ArregloVisual();
    SetEjecutada(true);
}

void TOrdenPropiedadesFlujo::DeshacerOrden()
{
    FFlujo->SetFlujoHor(FAntHorizontal);
    FFlujo->SetEspejo(!FAntNormal);
    FFlujo->ArregloVisual();
}

TOrdenPropiedadesSector::TOrdenPropiedadesSector(TSector* ASector, const std::string& ADescripcion)
    : FSector(ASector), FDescripcion(ADescripcion)
{
    Asegurar(ASector != nullptr, "Error Programacion: Sector no puede ser nil");
    FAntDescripcion = ASector->Descripcion();
}

void TOrdenPropiedadesSector::EjecutarOrden()
{
    FSector->SetDescripcion(FDescripcion);
    SetEjecutada(true);
}

void TOrdenPropiedadesSector::DeshacerOrden() { FSector->SetDescripcion(FAntDescripcion); }

// ---------------------------------------------------------------------------------------------
// Clipboard

TOrdenCopiadoPegado::TOrdenCopiadoPegado(TCopiarPegar* ACopiarPegar, TDatosProyecto* ADatosProyecto)
    : FDatosProyecto(ADatosProyecto), FCopiarPegar(ACopiarPegar)
{
}

TDatosProyecto* TOrdenCopiadoPegado::DatosProyecto() const
{
    if (FDatosProyecto)
        return FDatosProyecto;
    return FCopiarPegar ? FCopiarPegar->DatosProyecto() : nullptr;
}

namespace {

/// The strategy works on the command's project.
TCopiarPegar* Estrategia(TCopiarPegar* CopiarPegar, TDatosProyecto* Datos)
{
    if (CopiarPegar && Datos && CopiarPegar->DatosProyecto() != Datos)
        CopiarPegar->SetDatosProyecto(Datos);
    return CopiarPegar;
}

} // namespace

void TOrdenCortar::EjecutarOrden()
{
    SetEjecutada(true);
    if (TCopiarPegar* cp = Estrategia(FCopiarPegar, DatosProyecto()))
        cp->Cortar();
}

void TOrdenCopiar::EjecutarOrden()
{
    SetEjecutada(true);
    if (TCopiarPegar* cp = Estrategia(FCopiarPegar, DatosProyecto()))
        cp->Copiar();
}

TOrdenPegar::TOrdenPegar(TCopiarPegar* ACopiarPegar, TDatosProyecto* ADatosProyecto)
    : TOrdenCopiadoPegado(ACopiarPegar, ADatosProyecto)
{
}

TOrdenPegar::~TOrdenPegar() = default;

namespace {

bool Seleccion(TObjeto* O)
{
    if (auto* l = dynamic_cast<TLinea*>(O))
        return l->Selected();
    const TVariablesGraficas* v = LeerVariablesGraficas(O);
    return v && v->IsSelected;
}

void PonerSeleccion(TObjeto* O, bool Valor)
{
    if (auto* l = dynamic_cast<TLinea*>(O))
        l->SetSelected(Valor);
    else if (TVariablesGraficas* v = ObtenerVariablesGraficas(O))
        v->IsSelected = Valor;
}

/// Takes every item out of a list without freeing it.
template <class TLst>
std::vector<std::unique_ptr<TObjeto>> Vaciar(TLst& Lista)
{
    std::vector<std::unique_ptr<TObjeto>> items;
    items.reserve(static_cast<size_t>(Lista.Count()));
    while (Lista.Count() > 0)
        items.push_back(Lista.Extraer(0));
    return items;
}

/// Rectangles as corners (left, top, right, bottom).
using TRectangulos = std::vector<TRectangulo>;

/// Where an object shows: a sector's frame goes in Sectores; an element's icon, name label
/// and, for a flow, its pipe and free clouds go in Elementos.
void Huella(TObjeto* O, TRectangulos& Elementos, TRectangulos& Sectores)
{
    auto* e = dynamic_cast<TElemento*>(O);
    const TVariablesGraficas* v = LeerVariablesGraficas(O);
    if (!e || !v)
        return;
    if (auto* sector = dynamic_cast<TSector*>(O)) {
        const TPunto a = sector->OrigenSector(), b = sector->MovePtSector();
        Sectores.push_back({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                            std::max(a.Y, b.Y)});
        return;
    }
    Elementos.push_back(Esquinas(v->Rct));
    if (v->LocatName != TLocacion::ln_Ninguna) {
        int32_t tw = 0, th = 0;
        MedirTexto(e->Identificador(), tw, th, 1);
        if (v->OrientName == TOrientacion::on_Vertical &&
            (v->LocatName == TLocacion::ln_Izquierda || v->LocatName == TLocacion::ln_Derecha))
            std::swap(tw, th);
        Elementos.push_back(RectanguloNombre(v->Rct, v->LocatName, tw, th, HuecosNombre(*e), tw));
    }
    if (auto* f = dynamic_cast<TFlujo*>(O)) {
        const TNube& c = f->Canal();
        for (const TRectangulo& r : {c.RLineOrig, c.RLineDest})
            Elementos.push_back(Esquinas(r));
        if (!c.Origen())
            Elementos.push_back(Esquinas(c.FROrig));
        if (!c.Destino())
            Elementos.push_back(Esquinas(c.FRDest));
    }
}

/// What is drawn already, by top edge, so that each test looks only at what lies near.
struct TOcupado {
    TRectangulos Rects;
    int64_t AltoMaximo = 0;

    explicit TOcupado(TRectangulos R) : Rects(std::move(R))
    {
        std::erase_if(Rects, RectanguloVacio);
        std::sort(Rects.begin(), Rects.end(),
                  [](const TRectangulo& A, const TRectangulo& B) { return A.Top < B.Top; });
        for (const TRectangulo& r : Rects)
            AltoMaximo = std::max<int64_t>(AltoMaximo, int64_t(r.Bottom) - r.Top);
    }
    /// Some pasted rectangle, moved down by Dy, overlaps one of these.
    bool Tapa(const TRectangulos& Pegados, int64_t Dy) const
    {
        for (const TRectangulo& p : Pegados) {
            if (RectanguloVacio(p))
                continue;
            const int64_t arriba = p.Top + Dy, abajo = p.Bottom + Dy;
            auto i = std::lower_bound(Rects.begin(), Rects.end(), arriba - AltoMaximo,
                                      [](const TRectangulo& R, int64_t Y) { return R.Top < Y; });
            for (; i != Rects.end() && i->Top < abajo; ++i)
                if (p.Left < i->Right && i->Left < p.Right && arriba < i->Bottom)
                    return true;
        }
        return false;
    }
};

/// How far down the pasted objects must go so that none covers what the diagram already
/// shows: 0 when their own place is free (a cut, another diagram), otherwise one height of
/// the pasted group (and a gap) at a time, so a copy lands below its original and a second
/// copy below the first.
int32_t DesplazamientoPegado(const std::vector<TObjeto*>& Pegados, TDatosProyecto& Datos)
{
    constexpr int32_t kSeparacion = 20;
    TRectangulos pegados, pegadosSectores, existentes, existentesSectores;
    for (TObjeto* o : Pegados)
        Huella(o, pegados, pegadosSectores);
    for (TColeccion* lista : {static_cast<TColeccion*>(Datos.ListaElementos()),
                              static_cast<TColeccion*>(Datos.ListaSector())})
        if (lista)
            for (int i = 0; i < lista->Count(); ++i)
                Huella(lista->Get(i), existentes, existentesSectores);
    int64_t arriba = INT64_MAX, abajo = INT64_MIN, fondo = INT64_MIN;
    for (const TRectangulos* r : {&pegados, &pegadosSectores})
        for (const TRectangulo& p : *r)
            if (!RectanguloVacio(p)) {
                arriba = std::min<int64_t>(arriba, p.Top);
                abajo = std::max<int64_t>(abajo, p.Bottom);
            }
    for (const TRectangulos* r : {&existentes, &existentesSectores})
        for (const TRectangulo& e : *r)
            if (!RectanguloVacio(e))
                fondo = std::max<int64_t>(fondo, e.Bottom);
    if (arriba > abajo)
        return 0;
    const TOcupado ocupado(std::move(existentes)), ocupadoSectores(std::move(existentesSectores));
    const int64_t paso = abajo - arriba + kSeparacion;
    for (int64_t dy = 0; abajo + dy <= kLimiteCoordenada; dy += paso) {
        // Past the lowest thing drawn nothing can be covered.
        if (arriba + dy >= fondo ||
            (!ocupado.Tapa(pegados, dy) && !ocupadoSectores.Tapa(pegadosSectores, dy)))
            return int32_t(dy);
    }
    return 0;
}

/// Moves a pasted object down by Dy, the whole of it: a flow with its pipe, a sector with both
/// corners. Links hold their points relative to their elements and follow them.
void TrasladarPegado(TObjeto* O, int32_t Dy)
{
    TVariablesGraficas* v = ObtenerVariablesGraficas(O);
    if (!v || Dy == 0)
        return;
    v->Rct.Top += Dy;
    if (auto* sector = dynamic_cast<TSector*>(O)) {
        v->Rct.Bottom += Dy;
        if (sector->SeCambioAreaDescripcion) {
            sector->RectDescripcion.Top += Dy;
            sector->RectDescripcion.Bottom += Dy;
        } else {
            sector->RestablecerAreaDescripcion();
        }
        return;
    }
    if (auto* f = dynamic_cast<TFlujo*>(O)) {
        TNube& c = f->Canal();
        TNube::TGeometria& g = c.EditarGeometria();
        for (TRectangulo* r : {&g.RSEsquina, &g.FRDest, &g.FROrig, &g.RSOrig, &g.RSDest,
                               &g.RLineOrig, &g.RLineDest, &c.GetVariablesGraficas().Rct})
            r->Top += Dy;
        for (TPunto* p : {&g.POrig, &g.PDest, &g.PosClickOrig, &g.PosClickDest})
            p->Y += Dy;
    }
}

} // namespace

void TOrdenPegar::EjecutarOrden()
{
    TDatosProyecto* datos = DatosProyecto();
    if (!datos)
        return;
    if (FFueEjecutadaAntes) {
        // A redo: the very objects come back, flows and levels attached again.
        Reponer(FSacados, *datos);
        for (const auto& [objeto, seleccionado] : FSeleccion)
            PonerSeleccion(objeto, seleccionado);
        FSeleccion.clear();
        SetEjecutada(true);
        return;
    }
    // A redo repeats this run; it never pastes what the clipboard holds by then.
    FFueEjecutadaAntes = true;
    TCopiarPegar* cp = Estrategia(FCopiarPegar, datos);
    if (!cp || !cp->Pegar())
        return;
    TDatosProyecto* cargados = cp->DatosCargados();
    for (int i = 0; i < cargados->ListaElementos()->Count(); ++i) {
        TElemento* e = cargados->ListaElementos()->Get(i);
        if (e->Tipo() == TTipoElemento::Clon)
            Asegurar(e->Original() != nullptr,
                     "Clon no esta ligado a un elemento [" + e->Identificador() + "]");
    }
    auto elementos = Vaciar(*cargados->ListaElementos());
    auto lineas = Vaciar(*cargados->ListaLinea());
    std::vector<std::unique_ptr<TObjeto>> sectores;
    if (cargados->ListaSector())
        sectores = Vaciar(*cargados->ListaSector());
    // Clear of what is drawn already, so that a copy never overprints its original.
    std::vector<TObjeto*> pegados;
    for (const auto* lista : {&elementos, &sectores})
        for (const auto& o : *lista)
            pegados.push_back(o.get());
    const int32_t dy = DesplazamientoPegado(pegados, *datos);
    for (TObjeto* o : pegados)
        TrasladarPegado(o, dy);

    FListaDestruida.clear();
    for (auto& e : elementos) {
        FListaDestruida.push_back(e.get());
        datos->ListaElementos()->Add(e.release());
    }
    for (auto& l : lineas) {
        auto* linea = static_cast<TLineaDinamico*>(l.get());
        if (datos->ListaLinea()->Add(linea) >= 0) {
            FListaDestruida.push_back(l.release());
        }
    }
    for (auto& s : sectores) {
        FListaDestruida.push_back(s.get());
        datos->ListaSector()->Add(s.release());
    }
    // A clone shows the name its element has after the paste.
    for (TObjeto* o : FListaDestruida)
        if (auto* e = dynamic_cast<TElemento*>(o); e && e->Tipo() == TTipoElemento::Clon)
            if (TElemento* original = e->Original())
                e->SetIdentificador(original->Identificador());
    SetEjecutada(true);
}

void TOrdenPegar::DeshacerOrden()
{
    TDatosProyecto* datos = DatosProyecto();
    if (!Ejecutada() || !datos)
        return;
    SetEjecutada(false);
    FSeleccion.clear();
    for (TObjeto* o : FListaDestruida) {
        FSeleccion.emplace_back(o, Seleccion(o));
        if (auto* f = dynamic_cast<TFlujo*>(o))
            FSeleccion.emplace_back(&f->Canal(), Seleccion(&f->Canal()));
    }
    for (TObjeto* o : FListaDestruida)
        if (auto* linea = dynamic_cast<TLineaDinamico*>(o))
            if (auto sacada = SacarLinea(linea, *datos))
                FSacados.Objetos.push_back(std::move(sacada));
    for (TObjeto* o : FListaDestruida)
        if (auto* e = dynamic_cast<TElemento*>(o); e && !dynamic_cast<TSector*>(o))
            SacarElemento(e, *datos, FSacados);
    for (TObjeto* o : FListaDestruida)
        if (dynamic_cast<TSector*>(o) && datos->ListaSector()) {
            const int i = datos->ListaSector()->IndexOf(o);
            if (i >= 0)
                FSacados.Objetos.push_back(datos->ListaSector()->Extraer(i));
        }
    // A clone leaves before its element; the redo puts every object back in pasted order.
    std::unordered_map<const TObjeto*, size_t> orden;
    for (size_t i = 0; i < FListaDestruida.size(); ++i)
        orden.emplace(FListaDestruida[i], i);
    std::stable_sort(FSacados.Objetos.begin(), FSacados.Objetos.end(),
                     [&](const std::unique_ptr<TObjeto>& a, const std::unique_ptr<TObjeto>& b) {
                         const auto ia = orden.find(a.get()), ib = orden.find(b.get());
                         const size_t na = ia == orden.end() ? orden.size() : ia->second;
                         const size_t nb = ib == orden.end() ? orden.size() : ib->second;
                         return na < nb;
                     });
}
