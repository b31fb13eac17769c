/*
 * Copies a diagram selection by way of a temporary project, and pastes it by the same way back.
 * Copiar fills the temporary lists with pointers borrowed from the edited project, serializes them
 * into FS, drops them and hands FS to the clipboard. Pegar loads FS into those same lists, which
 * then own new objects, and keeps them only if SeleccionCoherente accepts them. The lists thus
 * borrow during a copy and own after a paste, and each emptying has to say which of the two
 * applies.
 */
#include "Editor/UCopiarPegar.h"

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UPropiedadesGraficas.h"

#include <exception>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

TCopiarPegar::TCopiarPegar(std::unique_ptr<TDatosProyecto> ADatosCargados)
    : FDatosCargados(std::move(ADatosCargados))
{
}

TCopiarPegar::~TCopiarPegar() = default;

namespace {

// Builds the project that serves as both source and target of the stream: its diagram lists and
// scenario list exist from the start, and operations empty them instead of replacing them.
std::unique_ptr<TDatosProyecto> ProyectoTemporal()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    CrearListasDiagrama(*p);
    p->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    return p;
}

/// Empties the temporary lists, even when writing them raised.
class TSoltarAlSalir {
public:
    explicit TSoltarAlSalir(std::function<void()> Accion) : FAccion(std::move(Accion)) {}
    // Runs on normal exit and during unwinding alike, so borrowed pointers do not stay behind in
    // lists that would later free them.
    ~TSoltarAlSalir() { FAccion(); }
    TSoltarAlSalir(const TSoltarAlSalir&) = delete;
    TSoltarAlSalir& operator=(const TSoltarAlSalir&) = delete;

private:
    std::function<void()> FAccion;
};

} // namespace

TCopiarPegarTarvesino::TCopiarPegarTarvesino() : TCopiarPegar(ProyectoTemporal()) {}

TCopiarPegarTarvesino::TCopiarPegarTarvesino(std::unique_ptr<TDatosProyecto> ADatosCargados)
    : TCopiarPegar(std::move(ADatosCargados))
{
}

// A virtual call made from a destructor stops at this class, so a descendant's override of
// VaciarListasTemporales is not reached from here.
TCopiarPegarTarvesino::~TCopiarPegarTarvesino()
{
    // Between operations the lists hold only pasted objects nobody took.
    VaciarListasTemporales(true);
}

void TCopiarPegarTarvesino::VaciarListasTemporales(bool Liberar)
{
    TDatosProyecto* d = FDatosCargados.get();
    if (!d)
        return;
    // Links and scenario items borrow the elements: they go first.
    if (TListaEscenarios* esc = d->ListaEscenarios())
        esc->Clear();
    VaciarListas({d->ListaLinea(), d->ListaSector(), d->ListaElementos()}, Liberar);
}

bool TCopiarPegarTarvesino::Seleccionado(TObjeto* Objeto)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(Objeto);
    return v && v->IsSelected;
}

// Liberar must match what the lists hold: true on borrowed pointers would destroy objects of the
// edited project, and false on pasted ones would leave them without an owner. Null lists are
// skipped.
void TCopiarPegarTarvesino::VaciarListas(std::initializer_list<TColeccion*> Listas, bool Liberar)
{
    for (TColeccion* lista : Listas) {
        if (!lista)
            continue;
        if (Liberar) {
            lista->Clear();
            continue;
        }
        // References to the edited project's objects: taken out without freeing them.
        while (lista->Count() > 0)
            (void)lista->Extraer(lista->Count() - 1).release();
    }
}

// Works in three passes: elements, then the links between elements taken, then sectors. An element
// may be taken because it is selected or because a selected one needs it, so links can be chosen
// only once the element list is complete.
void TCopiarPegarTarvesino::RecogerSeleccion()
{
    VaciarListasTemporales(false);
    TDatosProyecto* origen = FDatosProyecto;
    TDatosProyecto* d = FDatosCargados.get();
    if (!origen || !origen->ListaElementos())
        return;
    TListaElementosDinamico& todos = *origen->ListaElementos();
    std::vector<TElemento*> trabajo;
    // enTrabajo holds the selected elements, and tomados those already placed in the temporary
    // list. A selected clone whose original is not selected is in the first but never reaches the
    // second.
    std::unordered_set<const TObjeto*> enTrabajo, tomados;
    for (int i = 0; i < todos.Count(); ++i)
        if (Seleccionado(todos.Get(i))) {
            trabajo.push_back(todos.Get(i));
            enTrabajo.insert(todos.Get(i));
        }
    // Appended as they are: the temporary list neither renames nor moves the project's elements.
    TListaElementosDinamico& temporal = *d->ListaElementos();
    // Ignores null and repeats, so an unselected flow shared by two selected levels goes in once.
    auto tomar = [&](TElemento* e) {
        if (!e || tomados.count(e))
            return;
        temporal.Insert(temporal.Count(), e);
        tomados.insert(e);
    };
    // Adds an element that the selection needs but does not contain. Selected ones are left for
    // their own turn in the loop.
    auto tomarSiFalta = [&](TElemento* e) {
        if (e && !enTrabajo.count(e))
            tomar(e);
    };
    for (TElemento* e : trabajo) {
        switch (e->Tipo()) {
        case TTipoElemento::Nivel:
        case TTipoElemento::RetardoMaterial:
            // The level's flows go in before the level itself. The loop walks only the selection,
            // so a flow added here does not bring the level at its other end.
            if (auto* nivel = dynamic_cast<TNivelDinamico*>(e)) {
                for (int i = 0; i < nivel->FlujosSalen().Count(); ++i)
                    tomarSiFalta(dynamic_cast<TElemento*>(nivel->FlujosSalen().Get(i)));
                for (int i = 0; i < nivel->FlujosLlegan().Count(); ++i)
                    tomarSiFalta(dynamic_cast<TElemento*>(nivel->FlujosLlegan().Get(i)));
            }
            tomar(e);
            break;
        case TTipoElemento::Parametro:
        case TTipoElemento::Retardo:
        case TTipoElemento::Multiplicador:
        case TTipoElemento::Auxiliar:
        case TTipoElemento::Exogena:
        case TTipoElemento::Valor_Anterior:
        case TTipoElemento::Submodelo:
        case TTipoElemento::FIS:
            tomar(e);
            break;
        case TTipoElemento::Flujo:
        case TTipoElemento::FlujoOutRM:
            // In the other direction, a selected flow brings the levels at both ends of its pipe;
            // an end resting on nothing is null and is ignored.
            if (auto* flujo = dynamic_cast<TFlujoDinamico*>(e); flujo && flujo->Canal()) {
                tomarSiFalta(flujo->Canal()->Origen());
                tomarSiFalta(flujo->Canal()->Destino());
            }
            tomar(e);
            break;
        case TTipoElemento::Clon:
            // A clone goes only when its original is selected too; it does not bring the original
            // along.
            if (enTrabajo.count(e->Original()))
                tomar(e);
            break;
        default:
            break;
        }
    }
    std::unordered_set<const TObjeto*> lineasTomadas;
    TListaLineaDinamico& lineas = *d->ListaLinea();
    // This walks the temporary list, not the selection, so links to elements added as needed are
    // considered as well.
    for (int i = 0; i < temporal.Count(); ++i) {
        TElemento* e = temporal.Get(i);
        for (TListaConecciones* lista : {e->ListaLlegan(), e->ListaSalen()}) {
            if (!lista)
                continue;
            for (int j = 0; j < lista->Count(); ++j) {
                TLineaDinamico* l = lista->Get(j);
                // Both ends must have been taken, or the copy would refer to something outside
                // itself. A link is met once from its origin and again from its destination, and
                // the set's insert lets only the first meeting add it.
                if (l && tomados.count(l->Origen()) && tomados.count(l->Destino()) &&
                    lineasTomadas.insert(l).second)
                    lineas.SoloAgregar(l);
            }
        }
    }
    if (TLista* sectores = origen->ListaSector())
        if (TLista* temporales = d->ListaSector())
            for (int i = 0; i < sectores->Count(); ++i)
                if (dynamic_cast<TSector*>(sectores->Get(i)) && Seleccionado(sectores->Get(i)))
                    temporales->Insert(temporales->Count(), sectores->Get(i));
}

bool TCopiarPegarTarvesino::EscribirPortapapeles(TDatosEnMemoria& Datos)
{
    return Datos.EscribirEnPortaPapeles();
}

bool TCopiarPegarTarvesino::LeerPortapapeles(TDatosEnMemoria& Datos)
{
    return Datos.LeerDesdePortaPapeles();
}

void TCopiarPegarTarvesino::Copiar()
{
    FS.Clear();
    bool escrito = false;
    {
        // The inner block ends before the clipboard is used: FS already holds the bytes by then,
        // and the borrowed pointers are gone. If collecting or writing raises, the lists are still
        // emptied and the exception goes on to the caller.
        TSoltarAlSalir soltar([this] { VaciarListasTemporales(false); });
        RecogerSeleccion();
        escrito = FDatosCargados->GuardarAEspacio(FS);
    }
    // When serializing failed, the short circuit leaves the clipboard untouched, and the same
    // message covers both failures.
    if (!escrito || !EscribirPortapapeles(FS))
        MostrarError(1040, "No se pueden copiar los datos");
}

void TCopiarPegarTarvesino::Cortar() { Copiar(); }

bool TCopiarPegarTarvesino::Pegar()
{
    // Objects of an earlier paste that nobody took are owned here, so they are freed before new
    // ones are read.
    VaciarListasTemporales(true);
    FS.Clear();
    if (!LeerPortapapeles(FS))
        return false;
    FS.SetPosition(0);
    TErrorCarga error = TErrorCarga::Ninguno;
    bool cargado = false;
    try {
        cargado = FDatosCargados->CargarDesdeEspacio(FS, error, false);
    } catch (const std::exception&) {
        // Whatever the bytes made the reader refuse, they are no selection to paste.
        cargado = false;
    }
    // Scenarios are never pasted; their items borrow the elements read.
    if (TListaEscenarios* esc = FDatosCargados->ListaEscenarios())
        esc->Clear();
    // The check runs only on a completed load. On success the objects stay in FDatosCargados for
    // the caller to take; on every other path from here they are freed.
    if (cargado && SeleccionCoherente())
        return true;
    VaciarListasTemporales(true);
    // A refused password has said so already.
    if (error != TErrorCarga::SinContrasena)
        MostrarError(1043, "");
    return false;
}

// Checks the loaded graph without changing it. It first records which elements and links exist,
// then walks each element's references while counting how often links and flows are held, and last
// compares the counts with what the ends say. One mismatch rejects the whole selection.
bool TCopiarPegarTarvesino::SeleccionCoherente() const
{
    const TDatosProyecto* d = FDatosCargados.get();
    const TListaElementosDinamico* elementos = d->ListaElementos();
    const TListaLineaDinamico* lineas = d->ListaLinea();
    if (!elementos || !lineas)
        return false;
    std::unordered_set<const TObjeto*> enLista;
    for (int i = 0; i < elementos->Count(); ++i) {
        TElemento* e = elementos->Get(i);
        // Only the diagram's icons: no pipe, sector or link stands alone in the element list.
        if (!e || !ObtenerVariablesGraficas(e) || dynamic_cast<TSector*>(e) ||
            dynamic_cast<TNube*>(e) || !enLista.insert(e).second)
            return false;
    }
    auto dentro = [&](const TObjeto* o) { return o && enLista.count(o) != 0; };

    // Every link between two of the elements, held once at each end and nowhere else.
    struct TVeces {
        int Salen = 0, Llegan = 0;
    };
    std::unordered_map<const TObjeto*, TVeces> veces;
    for (int i = 0; i < lineas->Count(); ++i) {
        TLineaDinamico* l = lineas->Get(i);
        // A failed emplace means the same link stands twice in the list.
        if (!l || !dentro(l->Origen()) || !dentro(l->Destino()) || !veces.emplace(l, TVeces{}).second)
            return false;
    }
    // Flow lists of levels against the flows' pipes.
    std::unordered_map<const TObjeto*, TVeces> flujos;
    for (int i = 0; i < elementos->Count(); ++i) {
        TElemento* e = elementos->Get(i);
        for (int lado = 0; lado < 2; ++lado) {
            TListaConecciones* lista = lado == 0 ? e->ListaSalen() : e->ListaLlegan();
            if (!lista)
                continue;
            for (int j = 0; j < lista->Count(); ++j) {
                TLineaDinamico* l = lista->Get(j);
                auto it = l ? veces.find(l) : veces.end();
                // An element may hold only links that are also in the link list; any other pointer
                // rejects the data.
                if (it == veces.end())
                    return false;
                if (lado == 0 ? l->Origen() != e : l->Destino() != e)
                    return false;
                ++(lado == 0 ? it->second.Salen : it->second.Llegan);
            }
        }
        if (auto* clon = dynamic_cast<TClonDinamico*>(e)) {
            // The original must be among the elements and must not be a clone itself, so chains of
            // clones are refused.
            if (!dentro(clon->Original()) || clon->Original()->Tipo() == TTipoElemento::Clon)
                return false;
        }
        if (auto* retardo = dynamic_cast<TRetardoMaterial*>(e)) {
            TFlujo* salida = retardo->FlujoSalida();
            // A delay may have no output flow, but one that it has must be in the selection and
            // start at this very delay.
            if (salida && (!dentro(salida) || salida->Canal().Origen() != retardo))
                return false;
        }
        if (auto* flujo = dynamic_cast<TFlujoDinamico*>(e)) {
            TNubeDinamico* canal = flujo->Canal();
            // Every flow needs a pipe that names it as parent. The later checks rely on this when
            // they use the pipe without testing it for null.
            if (!canal || !dynamic_cast<TNube*>(canal) || canal->Parent() != flujo)
                return false;
            for (TElemento* extremo : {canal->Origen(), canal->Destino()})
                if (extremo && (!dentro(extremo) || !dynamic_cast<TNivelDinamico*>(extremo)))
                    return false;
        }
        if (auto* nivel = dynamic_cast<TNivelDinamico*>(e)) {
            for (int lado = 0; lado < 2; ++lado) {
                TColeccion& lista = lado == 0 ? nivel->FlujosSalen() : nivel->FlujosLlegan();
                for (int j = 0; j < lista.Count(); ++j) {
                    auto* f = dynamic_cast<TFlujoDinamico*>(lista.Get(j));
                    if (!f || !dentro(f) || !f->Canal())
                        return false;
                    if ((lado == 0 ? f->Canal()->Origen() : f->Canal()->Destino()) != nivel)
                        return false;
                    TVeces& v = flujos[f];
                    // A flow's entry starts at zero when first met. A second mention on the same
                    // side fails, whether one level lists the flow twice or two levels claim it.
                    if (++(lado == 0 ? v.Salen : v.Llegan) > 1)
                        return false;
                }
            }
        }
    }
    for (const auto& [linea, v] : veces)
        if (v.Salen != 1 || v.Llegan != 1)
            return false;
    // A flow whose pipe rests on a level is in that level's list.
    for (int i = 0; i < elementos->Count(); ++i)
        if (auto* f = dynamic_cast<TFlujoDinamico*>(elementos->Get(i))) {
            // A flow in no level's list counts as zero on both sides. With a pipe from a level to
            // a free end, Salen must be 1 and Llegan must not be 1.
            const TVeces v = flujos.count(f) ? flujos[f] : TVeces{};
            if ((f->Canal()->Origen() != nullptr) != (v.Salen == 1) ||
                (f->Canal()->Destino() != nullptr) != (v.Llegan == 1))
                return false;
        }
    if (TLista* sectores = d->ListaSector())
        for (int i = 0; i < sectores->Count(); ++i)
            if (!dynamic_cast<TSector*>(sectores->Get(i)))
                return false;
    return true;
}
