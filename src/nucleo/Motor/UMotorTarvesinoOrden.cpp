// The evaluation orders of a model.
//
// Hard needs are the incoming connections: an element is evaluated after the elements its
// equation reads. Levels never wait for their flows: a level integrates the flow values of the
// previous step, so every level is evaluated before the flows attached to it (and a material
// delay after the levels its output flows fill, which read its output rate of the previous step).
// Those are soft needs.
//
// A stock (level or material delay) reads what its connections name only for its initial value,
// at the run's first point. So the steps' order may give up a stock's hard needs, never its soft
// ones, where the two cannot both be met (a level initialised from one of its own flows); the
// first point then has an order of its own, where every hard need holds and soft needs give way.

#include "Motor/UMotorTarvesino.h"

#include "Comunes/UElementosDinamicos.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Deeper nests of submodels or chains of clones are damaged models.
constexpr int kProfundidadMaxima = 100;

bool EsStock(const TElemento& E)
{
    return E.Tipo() == TTipoElemento::Nivel || E.Tipo() == TTipoElemento::RetardoMaterial;
}

bool EsFlujo(const TElemento& E)
{
    return E.Tipo() == TTipoElemento::Flujo || E.Tipo() == TTipoElemento::FlujoOutRM;
}

// The element a connection's origin stands for: a clone stands for what it clones.
const TElemento* Resuelto(const TElemento* Origen)
{
    for (int i = 0; i < kProfundidadMaxima && Origen && Origen->Tipo() == TTipoElemento::Clon; ++i)
        Origen = Origen->Original();
    return Origen;
}

void Recorrer(const TListaElementosDinamico& Lista, std::vector<TElemento*>& Pendientes,
              int Profundidad)
{
    if (Profundidad > kProfundidadMaxima)
        return;
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        if (e == nullptr || e->Tipo() == TTipoElemento::Clon)
            continue;
        if (e->Tipo() == TTipoElemento::Submodelo) {
            if (const TListaElementosDinamico* interna = e->ListaElementos())
                Recorrer(*interna, Pendientes, Profundidad + 1);
            continue;
        }
        Pendientes.push_back(e);
    }
}

std::vector<const TElemento*> ElementosDe(const TColeccion& Flujos)
{
    std::vector<const TElemento*> r;
    for (int i = 0; i < Flujos.Count(); ++i)
        if (const auto* f = dynamic_cast<const TElemento*>(Flujos.Get(i)))
            r.push_back(f);
    return r;
}

class TOrdenador {
public:
    /// The needs of Elementos, worked out once for both orders.
    explicit TOrdenador(const TListaElementosDinamico& Elementos)
    {
        Recorrer(Elementos, FElementos, 0);
        FPendientes = FElementos;
        // Room for every element at once: a long model would hash them all again as they grow.
        FEnRecorrido.reserve(FPendientes.size());
        FOrdenados.reserve(FPendientes.size());
        FBlandas.reserve(FPendientes.size());
        FEnRecorrido.insert(FPendientes.begin(), FPendientes.end());
        CalcularNecesidadesBlandas();
    }

    /// Pasos: the order of the steps of a run; otherwise the order of its first point.
    bool Ordenar(bool Pasos, std::vector<TElemento*>& Orden)
    {
        FPasos = Pasos;
        FPendientes = FElementos;
        FOrdenados.clear();
        FOrden.clear();
        FOrden.reserve(FElementos.size());
        bool exito = ValoresAnteriores();
        if (exito) {
            Fuentes();
            exito = Pasadas();
        }
        Orden = std::move(FOrden);
        return exito;
    }

private:
    void Agregar(TElemento* E)
    {
        FOrden.push_back(E);
        FOrdenados.insert(E);
    }
    void QuitarOrdenados()
    {
        std::erase_if(FPendientes, [this](TElemento* e) { return FOrdenados.count(e) > 0; });
    }

    // Every level before its flows; a material delay after the levels its output flows fill.
    void CalcularNecesidadesBlandas()
    {
        std::unordered_map<const TElemento*, std::vector<const TElemento*>> destinos;
        std::vector<const TNivelDinamico*> niveles;
        for (const TElemento* e : FPendientes)
            if (const auto* nivel = dynamic_cast<const TNivelDinamico*>(e)) {
                niveles.push_back(nivel);
                for (const TElemento* f : ElementosDe(nivel->FlujosLlegan())) {
                    FBlandas[f].push_back(nivel);
                    destinos[f].push_back(nivel);
                }
                for (const TElemento* f : ElementosDe(nivel->FlujosSalen()))
                    FBlandas[f].push_back(nivel);
            }
        for (const TNivelDinamico* nivel : niveles) {
            if (nivel->Tipo() != TTipoElemento::RetardoMaterial)
                continue;
            for (const TElemento* f : ElementosDe(nivel->FlujosSalen()))
                if (f->Tipo() == TTipoElemento::FlujoOutRM) {
                    // Its output flow's value is the delay's rate, computed when the delay is.
                    FDurasPrimerPunto[f].push_back(nivel);
                    for (const TElemento* destino : destinos[f])
                        if (destino != nivel)
                            FBlandas[nivel].push_back(destino);
                }
        }
    }

    bool TieneEntradas(const TElemento& E) const
    {
        if (const TListaConecciones* llegan = E.ListaLlegan())
            for (int i = 0; i < llegan->Count(); ++i)
                if (const TLineaDinamico* l = llegan->Get(i); l && l->Origen())
                    return true;
        return false;
    }

    bool Listo(const TElemento* Origen) const
    {
        const TElemento* r = Resuelto(Origen);
        // A submodel is read through its elements, and what lies outside the model cannot be
        // waited for.
        if (r == nullptr || r->Tipo() == TTipoElemento::Submodelo || !FEnRecorrido.count(r))
            return true;
        return FOrdenados.count(r) > 0;
    }

    bool NecesidadesDuras(const TElemento& E) const
    {
        if (const TListaConecciones* llegan = E.ListaLlegan())
            for (int i = 0; i < llegan->Count(); ++i)
                if (const TLineaDinamico* l = llegan->Get(i);
                    l && l->Origen() && !Listo(l->Origen()))
                    return false;
        if (!FPasos)
            if (const auto d = FDurasPrimerPunto.find(&E); d != FDurasPrimerPunto.end())
                return std::all_of(d->second.begin(), d->second.end(),
                                   [this](const TElemento* n) { return Listo(n); });
        return true;
    }

    bool NecesidadesBlandas(const TElemento& E) const
    {
        const auto b = FBlandas.find(&E);
        if (b == FBlandas.end())
            return true;
        return std::all_of(b->second.begin(), b->second.end(),
                           [this](const TElemento* n) { return Listo(n); });
    }

    // A previous value comes before the previous value it reads, so that it reads the value
    // of the step before. A ring of them, or one that reads itself, cannot be ordered.
    bool ValoresAnteriores()
    {
        std::vector<TElemento*> previos;
        for (TElemento* e : FPendientes)
            if (e->Tipo() == TTipoElemento::Valor_Anterior)
                previos.push_back(e);
        while (!previos.empty()) {
            bool alguno = false;
            for (TElemento* e : previos) {
                const TElemento* primero = nullptr;
                if (const TListaConecciones* llegan = e->ListaLlegan())
                    for (int i = 0; i < llegan->Count() && primero == nullptr; ++i)
                        if (const TLineaDinamico* l = llegan->Get(i); l && l->Origen())
                            primero = Resuelto(l->Origen());
                if (primero == nullptr || primero->Tipo() != TTipoElemento::Valor_Anterior ||
                    FOrdenados.count(primero) > 0) {
                    Agregar(e);
                    alguno = true;
                }
            }
            if (!alguno)
                return false;
            std::erase_if(previos, [this](TElemento* e) { return FOrdenados.count(e) > 0; });
        }
        std::reverse(FOrden.begin(), FOrden.end());
        QuitarOrdenados();
        return true;
    }

    void Fuentes()
    {
        for (TElemento* e : FPendientes)
            if (!EsFlujo(*e) && !TieneEntradas(*e) && NecesidadesBlandas(*e))
                Agregar(e);
        QuitarOrdenados();
    }

    bool Pasadas()
    {
        while (!FPendientes.empty()) {
            bool alguno = false;
            for (TElemento* e : FPendientes)
                if (NecesidadesDuras(*e) && NecesidadesBlandas(*e)) {
                    Agregar(e);
                    alguno = true;
                }
            if (!alguno) {
                TElemento* e = FPasos ? StockQueCede() : PrimeroSinNecesidadesDuras();
                if (e == nullptr)
                    return false;
                Agregar(e);
            }
            QuitarOrdenados();
        }
        return true;
    }

    // At the first point soft needs give way: the first that its connections allow goes.
    TElemento* PrimeroSinNecesidadesDuras() const
    {
        const auto e = std::find_if(FPendientes.begin(), FPendientes.end(),
                                    [this](TElemento* p) { return NecesidadesDuras(*p); });
        return e == FPendientes.end() ? nullptr : *e;
    }

    // In the steps a stock gives up the connections of its initial value: one whose soft needs
    // hold goes first; failing that (a ring of material delays filling each other) the stock of
    // least name, so that the order never depends on where the model lists its elements.
    TElemento* StockQueCede() const
    {
        TElemento* anillo = nullptr;
        for (TElemento* e : FPendientes) {
            if (!EsStock(*e))
                continue;
            if (NecesidadesBlandas(*e))
                return e;
            if (anillo == nullptr || e->Identificador() < anillo->Identificador())
                anillo = e;
        }
        return anillo;
    }

    std::vector<TElemento*> FElementos; // every element to order, submodels' in their place
    std::vector<TElemento*> FPendientes;
    std::unordered_set<const TElemento*> FEnRecorrido;
    std::unordered_set<const TElemento*> FOrdenados;
    std::unordered_map<const TElemento*, std::vector<const TElemento*>> FBlandas;
    std::unordered_map<const TElemento*, std::vector<const TElemento*>> FDurasPrimerPunto;
    std::vector<TElemento*> FOrden;
    bool FPasos = true;
};

} // namespace

bool CalcularOrdenEvaluacion(const TListaElementosDinamico& Elementos,
                             std::vector<TElemento*>& Orden, std::vector<TElemento*>* OrdenInicial)
{
    TOrdenador ordenador(Elementos);
    const bool exito = ordenador.Ordenar(true, Orden);
    if (OrdenInicial == nullptr)
        return exito;
    OrdenInicial->clear();
    std::vector<TElemento*> inicial;
    if (!exito || !ordenador.Ordenar(false, inicial))
        return false;
    if (inicial != Orden)
        *OrdenInicial = std::move(inicial);
    return true;
}
