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

#include "Comunes/UConversionRapida.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UIndiceAbierto.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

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
        if (const auto* f = ConvertirRapido<TElemento>(Flujos.Get(i)))
            r.push_back(f);
    return r;
}

// Needs by element, each element by its place among those to order: one run of a list of
// places per element, all the runs in one array (Inicio[i] to Inicio[i + 1]).
struct TNecesidades {
    std::vector<int32_t> Inicio;
    std::vector<int32_t> Cuales;

    // From (element, need) pairs in any order.
    void Desde(std::vector<std::pair<int32_t, int32_t>>& Pares, size_t Elementos)
    {
        Inicio.assign(Elementos + 1, 0);
        for (const auto& p : Pares)
            ++Inicio[static_cast<size_t>(p.first) + 1];
        for (size_t i = 0; i < Elementos; ++i)
            Inicio[i + 1] += Inicio[i];
        Cuales.resize(Pares.size());
        std::vector<int32_t> lleno(Inicio.begin(), Inicio.end() - 1);
        for (const auto& p : Pares)
            Cuales[static_cast<size_t>(lleno[static_cast<size_t>(p.first)]++)] = p.second;
    }
    template <class TListo> bool Todas(int32_t Elemento, TListo&& Listo) const
    {
        const auto i = static_cast<size_t>(Elemento);
        for (int32_t k = Inicio[i]; k < Inicio[i + 1]; ++k)
            if (!Listo(Cuales[static_cast<size_t>(k)]))
                return false;
        return true;
    }
};

class TOrdenador {
public:
    /// The needs of Elementos, worked out once for both orders. The passes then walk arrays
    /// of places rather than the model's elements and their connections, scattered over the
    /// heap, again at each pass.
    explicit TOrdenador(const TListaElementosDinamico& Elementos)
    {
        Recorrer(Elementos, FElementos, 0);
        const size_t n = FElementos.size();
        FLugares.Reservar(n);
        for (size_t i = 0; i < n; ++i)
            (void)FLugares.Insertar(Hash(FElementos[i]), static_cast<int32_t>(i), [&](int32_t p) {
                return FElementos[static_cast<size_t>(p)] == FElementos[i];
            });
        FOrdenado.assign(n, 0);
        FClase.assign(n, 0);
        std::vector<std::pair<int32_t, int32_t>> duras;
        duras.reserve(2 * n);
        for (size_t i = 0; i < n; ++i) {
            const TElemento& e = *FElementos[i];
            uint8_t clase = EsFlujo(e) ? kFlujo : 0;
            if (EsStock(e))
                clase |= kStock;
            if (const TListaConecciones* llegan = e.ListaLlegan())
                for (int k = 0; k < llegan->Count(); ++k)
                    if (const TLineaDinamico* l = llegan->Get(k); l && l->Origen()) {
                        clase |= kConEntradas;
                        // A submodel is read through its elements, and what lies outside the
                        // model cannot be waited for.
                        const TElemento* r = Resuelto(l->Origen());
                        if (r != nullptr && r->Tipo() != TTipoElemento::Submodelo)
                            if (const int32_t lugar = Lugar(r); lugar >= 0)
                                duras.emplace_back(static_cast<int32_t>(i), lugar);
                    }
            FClase[i] = clase;
        }
        FDuras.Desde(duras, n);
        CalcularNecesidadesBlandas();
    }

    /// Pasos: the order of the steps of a run; otherwise the order of its first point.
    bool Ordenar(bool Pasos, std::vector<TElemento*>& Orden)
    {
        FPasos = Pasos;
        FPendientes.resize(FElementos.size());
        for (size_t i = 0; i < FPendientes.size(); ++i)
            FPendientes[i] = static_cast<int32_t>(i);
        std::fill(FOrdenado.begin(), FOrdenado.end(), 0);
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
    static constexpr uint8_t kFlujo = 1;
    static constexpr uint8_t kStock = 2;
    static constexpr uint8_t kConEntradas = 4;

    static uint64_t Hash(const TElemento* E) { return reinterpret_cast<uintptr_t>(E); }
    /// E's place among the elements to order; -1 when it is not one of them.
    int32_t Lugar(const TElemento* E) const
    {
        return FLugares.Buscar(Hash(E),
                               [&](int32_t p) { return FElementos[static_cast<size_t>(p)] == E; });
    }

    void Agregar(int32_t E)
    {
        FOrden.push_back(FElementos[static_cast<size_t>(E)]);
        FOrdenado[static_cast<size_t>(E)] = 1;
    }
    bool Ordenado(int32_t E) const { return FOrdenado[static_cast<size_t>(E)] != 0; }
    void QuitarOrdenados()
    {
        std::erase_if(FPendientes, [this](int32_t e) { return Ordenado(e); });
    }

    // Every level before its flows; a material delay after the levels its output flows fill.
    void CalcularNecesidadesBlandas()
    {
        std::vector<std::pair<int32_t, int32_t>> blandas, primerPunto;
        std::vector<std::pair<int32_t, const TNivelDinamico*>> retardos;
        for (size_t i = 0; i < FElementos.size(); ++i)
            if (const auto* nivel = ConvertirRapido<TNivelDinamico>(FElementos[i])) {
                const auto lugar = static_cast<int32_t>(i);
                if (nivel->Tipo() == TTipoElemento::RetardoMaterial)
                    retardos.emplace_back(lugar, nivel);
                // Flows not among the elements to order are never asked for their needs.
                for (const TElemento* f : ElementosDe(nivel->FlujosLlegan()))
                    if (const int32_t flujo = Lugar(f); flujo >= 0)
                        blandas.emplace_back(flujo, lugar);
                for (const TElemento* f : ElementosDe(nivel->FlujosSalen()))
                    if (const int32_t flujo = Lugar(f); flujo >= 0)
                        blandas.emplace_back(flujo, lugar);
            }
        if (!retardos.empty()) {
            // The levels each flow fills.
            std::unordered_map<const TElemento*, std::vector<int32_t>> destinos;
            for (size_t i = 0; i < FElementos.size(); ++i)
                if (const auto* nivel = ConvertirRapido<TNivelDinamico>(FElementos[i]))
                    for (const TElemento* f : ElementosDe(nivel->FlujosLlegan()))
                        destinos[f].push_back(static_cast<int32_t>(i));
            for (const auto& [lugar, retardo] : retardos)
                for (const TElemento* f : ElementosDe(retardo->FlujosSalen()))
                    if (f->Tipo() == TTipoElemento::FlujoOutRM) {
                        // Its output flow's value is the delay's rate, computed when the delay
                        // is.
                        if (const int32_t flujo = Lugar(f); flujo >= 0)
                            primerPunto.emplace_back(flujo, lugar);
                        for (const int32_t destino : destinos[f])
                            if (destino != lugar)
                                blandas.emplace_back(lugar, destino);
                    }
        }
        FBlandas.Desde(blandas, FElementos.size());
        FDurasPrimerPunto.Desde(primerPunto, FElementos.size());
    }

    bool NecesidadesDuras(int32_t E) const
    {
        const auto listo = [this](int32_t n) { return Ordenado(n); };
        return FDuras.Todas(E, listo) && (FPasos || FDurasPrimerPunto.Todas(E, listo));
    }

    bool NecesidadesBlandas(int32_t E) const
    {
        return FBlandas.Todas(E, [this](int32_t n) { return Ordenado(n); });
    }

    // A previous value comes before the previous value it reads, so that it reads the value
    // of the step before. A ring of them, or one that reads itself, cannot be ordered.
    bool ValoresAnteriores()
    {
        std::vector<int32_t> previos;
        for (const int32_t e : FPendientes)
            if (FElementos[static_cast<size_t>(e)]->Tipo() == TTipoElemento::Valor_Anterior)
                previos.push_back(e);
        while (!previos.empty()) {
            bool alguno = false;
            for (const int32_t e : previos) {
                const TElemento* primero = nullptr;
                if (const TListaConecciones* llegan =
                        FElementos[static_cast<size_t>(e)]->ListaLlegan())
                    for (int i = 0; i < llegan->Count() && primero == nullptr; ++i)
                        if (const TLineaDinamico* l = llegan->Get(i); l && l->Origen())
                            primero = Resuelto(l->Origen());
                if (primero == nullptr || primero->Tipo() != TTipoElemento::Valor_Anterior) {
                    Agregar(e);
                    alguno = true;
                } else if (const int32_t lugar = Lugar(primero); lugar >= 0 && Ordenado(lugar)) {
                    Agregar(e);
                    alguno = true;
                }
            }
            if (!alguno)
                return false;
            std::erase_if(previos, [this](int32_t e) { return Ordenado(e); });
        }
        std::reverse(FOrden.begin(), FOrden.end());
        QuitarOrdenados();
        return true;
    }

    void Fuentes()
    {
        for (const int32_t e : FPendientes)
            if ((FClase[static_cast<size_t>(e)] & (kFlujo | kConEntradas)) == 0 &&
                NecesidadesBlandas(e))
                Agregar(e);
        QuitarOrdenados();
    }

    bool Pasadas()
    {
        while (!FPendientes.empty()) {
            bool alguno = false;
            for (const int32_t e : FPendientes)
                if (NecesidadesDuras(e) && NecesidadesBlandas(e)) {
                    Agregar(e);
                    alguno = true;
                }
            if (!alguno) {
                const int32_t e = FPasos ? StockQueCede() : PrimeroSinNecesidadesDuras();
                if (e < 0)
                    return false;
                Agregar(e);
            }
            QuitarOrdenados();
        }
        return true;
    }

    // At the first point soft needs give way: the first that its connections allow goes.
    int32_t PrimeroSinNecesidadesDuras() const
    {
        const auto e = std::find_if(FPendientes.begin(), FPendientes.end(),
                                    [this](int32_t p) { return NecesidadesDuras(p); });
        return e == FPendientes.end() ? -1 : *e;
    }

    // In the steps a stock gives up the connections of its initial value: one whose soft needs
    // hold goes first; failing that (a ring of material delays filling each other) the stock of
    // least name, so that the order never depends on where the model lists its elements.
    int32_t StockQueCede() const
    {
        int32_t anillo = -1;
        for (const int32_t e : FPendientes) {
            if ((FClase[static_cast<size_t>(e)] & kStock) == 0)
                continue;
            if (NecesidadesBlandas(e))
                return e;
            if (anillo < 0 || FElementos[static_cast<size_t>(e)]->Identificador() <
                                  FElementos[static_cast<size_t>(anillo)]->Identificador())
                anillo = e;
        }
        return anillo;
    }

    std::vector<TElemento*> FElementos; // every element to order, submodels' in their place
    TIndiceAbierto FLugares;            // each element's place in FElementos
    std::vector<uint8_t> FClase;        // kFlujo, kStock, kConEntradas by place
    TNecesidades FDuras;                // the elements its connections read
    TNecesidades FBlandas;
    TNecesidades FDurasPrimerPunto;
    std::vector<int32_t> FPendientes;
    std::vector<uint8_t> FOrdenado;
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
