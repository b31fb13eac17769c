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

#include "Comunes/UAnticiparMemoria.h"
#include "Comunes/UConversionRapida.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UIndiceAbierto.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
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

std::vector<const TElemento*> ElementosDe(const TColeccion& Flujos)
{
    std::vector<const TElemento*> r;
    for (int i = 0; i < Flujos.Count(); ++i)
        if (const auto* f = ConvertirRapido<TElemento>(Flujos.Get(i)))
            r.push_back(f);
    return r;
}

// An element's address as the lists that borrow it hold it.
const void* Direccion(const TElemento* E)
{
    return static_cast<const TObjeto*>(E);
}

/// Each element's place among those to order, by its address; the first place where an element
/// is there twice. The model's elements mostly lie in the heap in the order they were made, and
/// the needs are asked for neighbour after neighbour: where they span a range of addresses up to
/// kRanurasPorElemento times their count, one slot per 256 bytes of it (no two elements start
/// within one) answers with one read near the one before. Elsewhere an open-addressing table.
class TLugares {
public:
    void Llenar(const std::vector<TElemento*>& Elementos)
    {
        FElementos = &Elementos;
        const size_t n = Elementos.size();
        if (n == 0)
            return;
        uintptr_t menor = UINTPTR_MAX, mayor = 0;
        for (const TElemento* e : Elementos) {
            const auto a = reinterpret_cast<uintptr_t>(Direccion(e));
            menor = std::min(menor, a);
            mayor = std::max(mayor, a);
        }
        const uintptr_t ranuras = ((mayor - menor) >> kDesplazamiento) + 1;
        if (ranuras <= kRanurasPorElemento * n + 64 && LlenarDirecta(menor, mayor, ranuras))
            return;
        FDirecta.clear();
        FIndice.Reservar(n);
        for (size_t i = 0; i < n; ++i)
            (void)FIndice.Insertar(
                Hash(Direccion(Elementos[i])), static_cast<int32_t>(i),
                [&](int32_t p) { return EnLugar(p) == Direccion(Elementos[i]); });
    }

    /// The place of the element whose address is P; -1 when it is not one of them.
    int32_t Buscar(const void* P) const
    {
        if (!FDirecta.empty()) {
            const auto a = reinterpret_cast<uintptr_t>(P);
            if (a < FMenor || a > FMayor)
                return -1;
            const int32_t p = FDirecta[(a - FMenor) >> kDesplazamiento];
            return p >= 0 && EnLugar(p) == P ? p : -1;
        }
        return FIndice.Buscar(Hash(P), [&](int32_t p) { return EnLugar(p) == P; });
    }

private:
    // Every element is a TElemento at least: two of them start that far apart.
    static constexpr unsigned kDesplazamiento =
        static_cast<unsigned>(std::countr_zero(std::bit_floor(sizeof(TElemento))));
    // A model built again after a preparation lies among the blocks that preparation freed:
    // about ten slots per element. At most 64 bytes per element, for the ordering's while.
    static constexpr size_t kRanurasPorElemento = 16;

    static uint64_t Hash(const void* P) { return reinterpret_cast<uintptr_t>(P); }
    const void* EnLugar(int32_t P) const
    {
        return Direccion((*FElementos)[static_cast<size_t>(P)]);
    }

    // False when two elements share a slot after all (one held inside another): the table then.
    bool LlenarDirecta(uintptr_t Menor, uintptr_t Mayor, uintptr_t Ranuras)
    {
        FMenor = Menor;
        FMayor = Mayor;
        FDirecta.assign(static_cast<size_t>(Ranuras), -1);
        const std::vector<TElemento*>& elementos = *FElementos;
        for (size_t i = 0; i < elementos.size(); ++i) {
            const void* d = Direccion(elementos[i]);
            int32_t& r = FDirecta[(reinterpret_cast<uintptr_t>(d) - Menor) >> kDesplazamiento];
            if (r < 0)
                r = static_cast<int32_t>(i);
            else if (EnLugar(r) != d)
                return false;
        }
        return true;
    }

    const std::vector<TElemento*>* FElementos = nullptr;
    uintptr_t FMenor = 0;
    uintptr_t FMayor = 0;
    std::vector<int32_t> FDirecta; // by address: the place, or -1
    TIndiceAbierto FIndice;        // when the addresses are too far apart for FDirecta
};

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
    /// The needs of Elementos, worked out once for both orders, in one walk of the model that
    /// reads each element and its connection lists once: what they name is looked up by address
    /// afterwards, all together. The passes then walk arrays of places rather than the model's
    /// elements, scattered over the heap.
    /// ConConexiones: what the walk read is kept for Conexiones.
    TOrdenador(const TListaElementosDinamico& Elementos, bool ConConexiones)
        : FConConexiones(ConConexiones)
    {
        // Room for a model without submodels; one with them grows.
        const auto cuenta = static_cast<size_t>(Elementos.Count());
        FElementos.reserve(cuenta);
        FClase.reserve(cuenta);
        FDuras.Inicio.reserve(cuenta + 1);
        FLeidos.reserve(2 * cuenta);
        FDuras.Inicio.push_back(0);
        if (FConConexiones) {
            FLeido.InicioFlujos.reserve(2 * cuenta + 1);
            FLeido.InicioFlujos.push_back(0);
        }
        Recorrer(Elementos, 0);
        const size_t n = FElementos.size();
        FLugares.Llenar(FElementos);
        FOrdenado.assign(n, 0);
        ResolverLeidos();
        CalcularNecesidadesBlandas();
    }

    /// Pasos: the order of the steps of a run; otherwise the order of its first point.
    bool Ordenar(bool Pasos, std::vector<TElemento*>& Orden)
    {
        FPasos = Pasos;
        FOrdenLugares.reserve(FElementos.size());
        FPendientes.resize(FElementos.size());
        FOrdenLugares.clear();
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

    /// Hands over what the walk read, by the positions of the last order made, which must hold
    /// every element: each element's connections and a level's flows, where each names an
    /// element to order, its position.
    void Conexiones(TConexionesOrden& Conexiones)
    {
        std::vector<int32_t> posicion(FElementos.size(), -1);
        for (size_t k = 0; k < FOrdenLugares.size(); ++k)
            posicion[static_cast<size_t>(FOrdenLugares[k])] = static_cast<int32_t>(k);
        for (auto* lugares : {&FLeido.PosicionLlegan, &FLeido.PosicionFlujos})
            for (int32_t& l : *lugares)
                if (l >= 0)
                    l = posicion[static_cast<size_t>(l)];
        FLeido.Llegan = std::move(FLeidos);
        FLeido.Lugar = FOrdenLugares;
        Conexiones.Poner(std::move(FLeido));
    }

private:
    static constexpr uint8_t kFlujo = 1;
    static constexpr uint8_t kStock = 2;
    static constexpr uint8_t kConEntradas = 4;
    static constexpr uint8_t kValorAnterior = 8;
    // FPrevio: a previous value that waits for no other, or for one that is never ordered.
    static constexpr int32_t kSinPrevio = -1;
    static constexpr int32_t kNunca = -2;

    void Recorrer(const TListaElementosDinamico& Lista, int Profundidad)
    {
        if (Profundidad > kProfundidadMaxima)
            return;
        // The elements as the list holds them, converted kAdelantoListas ahead (nullptr: not
        // an element, which Get reports).
        const std::span<TObjeto* const> items = Lista.Items();
        const size_t cuenta = items.size();
        TElemento* adelante[kAnillo] = {};
        for (size_t i = 0; i < cuenta; ++i) {
            Anticipar(items, adelante, i);
            TElemento* e = adelante[i % kAnillo];
            if (e == nullptr)
                e = Lista.Get(static_cast<int>(i));
            if (e == nullptr || e->Tipo() == TTipoElemento::Clon)
                continue;
            if (e->Tipo() == TTipoElemento::Submodelo) {
                if (FConConexiones && Profundidad == 0)
                    FLeido.Submodelos.push_back(e);
                if (const TListaElementosDinamico* interna = e->ListaElementos())
                    Recorrer(*interna, Profundidad + 1);
                continue;
            }
            Tomar(*e);
        }
    }

    // A large model's elements, their connection lists' items and the connections lie
    // scattered over the heap, each read waiting for the one before: the walk asks for them
    // ahead, each step where the one before has arrived (the element kAdelantoElemento ahead,
    // the blocks its lists point to kAdelantoListas ahead, the connections those hold
    // kAdelantoLineas ahead), so that the waits of several elements overlap.
    static constexpr size_t kAdelantoElemento = 12;
    static constexpr size_t kAdelantoListas = 6;
    static constexpr size_t kAdelantoLineas = 3;
    static constexpr size_t kAnillo = 8; // elements converted ahead, kept until their turn
    static_assert(kAnillo > kAdelantoListas);
    // An element's first connections asked for with it; a longer list's, this far ahead.
    static constexpr size_t kLineasAnticipadas = 8;

    static void PedirItems(const TColeccion& Lista)
    {
        if (Lista.Count() > 0)
            AnticiparMemoria(Lista.Items().data(), 0, 1);
    }
    // The connection's own line: its class (the cast) and its origin.
    static void PedirLinea(const TObjeto* Linea)
    {
        AnticiparMemoria(Linea, 0, 1);
        constexpr auto kBytes = static_cast<std::ptrdiff_t>(sizeof(TLineaDinamico));
        AnticiparMemoria(Linea, kBytes - 1, kBytes);
    }

    static void Anticipar(std::span<TObjeto* const> Items, TElemento* (&Adelante)[kAnillo],
                          size_t I)
    {
        const size_t cuenta = Items.size();
        if (I == 0) // the first ones, not asked for ahead
            for (size_t j = 0; j < kAdelantoListas && j < cuenta; ++j)
                Adelante[j % kAnillo] = ConvertirRapido<TElemento>(Items[j]);
        // As far as a level's flow lists: its own and its neighbour's lines, if it is less.
        if (I + kAdelantoElemento < cuenta)
            if (const TObjeto* e = Items[I + kAdelantoElemento])
                AnticiparMemoria(e, 0, static_cast<std::ptrdiff_t>(sizeof(TNivelDinamico)));
        if (I + kAdelantoListas < cuenta) {
            TElemento* e = ConvertirRapido<TElemento>(Items[I + kAdelantoListas]);
            Adelante[(I + kAdelantoListas) % kAnillo] = e;
            if (e != nullptr) {
                if (const TListaConecciones* llegan = e->ListaLlegan())
                    PedirItems(*llegan);
                if (EsStock(*e))
                    if (const auto* nivel = ConvertirRapido<TNivelDinamico>(e)) {
                        PedirItems(nivel->FlujosLlegan());
                        PedirItems(nivel->FlujosSalen());
                    }
            }
        }
        if (I + kAdelantoLineas < cuenta)
            if (const TElemento* e = Adelante[(I + kAdelantoLineas) % kAnillo])
                if (const TListaConecciones* llegan = e->ListaLlegan()) {
                    const std::span<TObjeto* const> lineas = llegan->Items();
                    for (size_t k = 0; k < lineas.size() && k < kLineasAnticipadas; ++k)
                        if (lineas[k] != nullptr)
                            PedirLinea(lineas[k]);
                }
    }

    // E's kind and what it reads, as the model names them: its incoming connections' origins
    // run by run in FLeidos (FDuras.Inicio), a level's flows in FFlujosNivel.
    void Tomar(TElemento& E)
    {
        const auto lugar = static_cast<int32_t>(FElementos.size());
        FElementos.push_back(&E);
        uint8_t clase = EsFlujo(E) ? kFlujo : 0;
        if (EsStock(E))
            clase |= kStock;
        if (E.Tipo() == TTipoElemento::Valor_Anterior)
            clase |= kValorAnterior;
        if (const TListaConecciones* llegan = E.ListaLlegan()) {
            // What TListaConecciones::Get answers, item by item.
            const std::span<TObjeto* const> lineas = llegan->Items();
            for (size_t k = 0; k < lineas.size(); ++k) {
                if (k + kLineasAnticipadas < lineas.size() && lineas[k + kLineasAnticipadas])
                    PedirLinea(lineas[k + kLineasAnticipadas]);
                if (const auto* l = ConvertirRapido<TLineaDinamico>(lineas[k]); l && l->Origen()) {
                    clase |= kConEntradas;
                    FLeidos.push_back(l->Origen());
                }
            }
        }
        FDuras.Inicio.push_back(static_cast<int32_t>(FLeidos.size()));
        if (const auto* nivel = ConvertirRapido<TNivelDinamico>(&E)) {
            if (nivel->Tipo() == TTipoElemento::RetardoMaterial)
                FRetardos.emplace_back(lugar, nivel);
            for (const TColeccion* flujos : {&nivel->FlujosLlegan(), &nivel->FlujosSalen()}) {
                for (const TObjeto* f : flujos->Items())
                    FFlujosNivel.emplace_back(lugar, f);
                if (FConConexiones)
                    FLeido.InicioFlujos.push_back(static_cast<int32_t>(FFlujosNivel.size()));
            }
        } else if (FConConexiones) {
            FLeido.InicioFlujos.push_back(static_cast<int32_t>(FFlujosNivel.size()));
            FLeido.InicioFlujos.push_back(static_cast<int32_t>(FFlujosNivel.size()));
        }
        FClase.push_back(clase);
    }

    /// E's place among the elements to order; -1 when it is not one of them.
    int32_t Lugar(const TElemento* E) const { return FLugares.Buscar(Direccion(E)); }

    /// The place of what a connection's origin stands for; -1 when that is not to be ordered
    /// (outside the model, or a submodel, read through its elements). Only an origin that is
    /// not an element to order itself is read: it may be a clone.
    int32_t LugarLeido(const TElemento* Origen) const
    {
        if (const int32_t p = Lugar(Origen); p >= 0)
            return p;
        return LugarTrasClon(Origen);
    }
    /// The same for an origin that is not an element to order itself.
    int32_t LugarTrasClon(const TElemento* Origen) const
    {
        if (Origen->Tipo() != TTipoElemento::Clon)
            return -1;
        const TElemento* r = Resuelto(Origen);
        return r != nullptr && r->Tipo() != TTipoElemento::Submodelo ? Lugar(r) : -1;
    }

    /// The element a level lists as a flow (nullptr when none) and its place (-1 when it is no
    /// element to order).
    std::pair<const TElemento*, int32_t> LugarFlujo(const TObjeto* Flujo) const
    {
        if (const int32_t p = FLugares.Buscar(Flujo); p >= 0)
            return {FElementos[static_cast<size_t>(p)], p};
        const TElemento* f = ConvertirRapido<TElemento>(const_cast<TObjeto*>(Flujo));
        return {f, f != nullptr && Direccion(f) != Flujo ? Lugar(f) : -1};
    }

    // The previous value E waits for: the first element its connections name, when that is a
    // previous value too.
    int32_t PrevioDe(size_t E) const
    {
        for (int32_t k = FDuras.Inicio[E]; k < FDuras.Inicio[E + 1]; ++k) {
            const TElemento* origen = FLeidos[static_cast<size_t>(k)];
            if (const int32_t p = Lugar(origen); p >= 0)
                return (FClase[static_cast<size_t>(p)] & kValorAnterior) != 0 ? p : kSinPrevio;
            const TElemento* r = Resuelto(origen);
            if (r == nullptr)
                continue;
            if (r->Tipo() != TTipoElemento::Valor_Anterior)
                return kSinPrevio;
            const int32_t p = Lugar(r);
            return p >= 0 ? p : kNunca;
        }
        return kSinPrevio;
    }

    // The origins read become places, in the same array, leaving out what is not ordered.
    void ResolverLeidos()
    {
        const size_t n = FElementos.size();
        FPrevio.assign(n, kSinPrevio);
        for (size_t i = 0; i < n; ++i)
            if ((FClase[i] & kValorAnterior) != 0)
                FPrevio[i] = PrevioDe(i);
        FDuras.Cuales.resize(FLeidos.size());
        if (FConConexiones) {
            FLeido.InicioLlegan = FDuras.Inicio;
            FLeido.PosicionLlegan.resize(FLeidos.size());
        }
        int32_t escrito = 0;
        for (size_t i = 0; i < n; ++i) {
            const int32_t desde = FDuras.Inicio[i];
            FDuras.Inicio[i] = escrito;
            for (int32_t k = desde; k < FDuras.Inicio[i + 1]; ++k) {
                const TElemento* origen = FLeidos[static_cast<size_t>(k)];
                int32_t p = Lugar(origen);
                if (FConConexiones) // the origin itself, not what a clone stands for
                    FLeido.PosicionLlegan[static_cast<size_t>(k)] = p;
                if (p < 0)
                    p = LugarTrasClon(origen);
                if (p >= 0)
                    FDuras.Cuales[static_cast<size_t>(escrito++)] = p;
            }
        }
        FDuras.Inicio[n] = escrito;
        FDuras.Cuales.resize(static_cast<size_t>(escrito));
        if (!FConConexiones)
            FLeidos = {};
    }

    void Agregar(int32_t E)
    {
        FOrden.push_back(FElementos[static_cast<size_t>(E)]);
        FOrdenLugares.push_back(E);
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
        blandas.reserve(FFlujosNivel.size());
        // Flows not among the elements to order are never asked for their needs.
        if (FConConexiones) {
            FLeido.Flujos.reserve(FFlujosNivel.size());
            FLeido.PosicionFlujos.reserve(FFlujosNivel.size());
        }
        for (const auto& [nivel, objeto] : FFlujosNivel) {
            const auto [elemento, flujo] = LugarFlujo(objeto);
            if (flujo >= 0)
                blandas.emplace_back(flujo, nivel);
            if (FConConexiones) {
                FLeido.Flujos.push_back(elemento);
                FLeido.PosicionFlujos.push_back(flujo);
            }
        }
        FFlujosNivel = {};
        if (!FRetardos.empty()) {
            // The levels each flow fills.
            std::unordered_map<const TElemento*, std::vector<int32_t>> destinos;
            for (size_t i = 0; i < FElementos.size(); ++i)
                if (const auto* nivel = ConvertirRapido<TNivelDinamico>(FElementos[i]))
                    for (const TElemento* f : ElementosDe(nivel->FlujosLlegan()))
                        destinos[f].push_back(static_cast<int32_t>(i));
            for (const auto& [lugar, retardo] : FRetardos)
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
            if ((FClase[static_cast<size_t>(e)] & kValorAnterior) != 0)
                previos.push_back(e);
        while (!previos.empty()) {
            bool alguno = false;
            for (const int32_t e : previos) {
                const int32_t previo = FPrevio[static_cast<size_t>(e)];
                if (previo == kSinPrevio || (previo >= 0 && Ordenado(previo))) {
                    Agregar(e);
                    alguno = true;
                }
            }
            if (!alguno)
                return false;
            std::erase_if(previos, [this](int32_t e) { return Ordenado(e); });
        }
        std::reverse(FOrden.begin(), FOrden.end());
        std::reverse(FOrdenLugares.begin(), FOrdenLugares.end());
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
    TLugares FLugares;                  // each element's place in FElementos
    std::vector<uint8_t> FClase;        // kFlujo, kStock, kConEntradas, kValorAnterior by place
    std::vector<int32_t> FPrevio;       // by place: see kSinPrevio
    TNecesidades FDuras;                // the elements its connections read
    TNecesidades FBlandas;
    TNecesidades FDurasPrimerPunto;
    // What the walk found, until it is turned into places.
    std::vector<const TElemento*> FLeidos;
    std::vector<std::pair<int32_t, const TObjeto*>> FFlujosNivel;
    std::vector<std::pair<int32_t, const TNivelDinamico*>> FRetardos;
    // Kept for Conexiones (FLeidos too): each origin's and flow's own place, -1 where it is no
    // element to order, until they become positions.
    const bool FConConexiones;
    TConexionesOrden::TDatos FLeido;
    std::vector<int32_t> FPendientes;
    std::vector<uint8_t> FOrdenado;
    std::vector<TElemento*> FOrden;
    std::vector<int32_t> FOrdenLugares; // FOrden's places
    bool FPasos = true;
};

} // namespace

bool CalcularOrdenEvaluacion(const TListaElementosDinamico& Elementos,
                             std::vector<TElemento*>& Orden, std::vector<TElemento*>* OrdenInicial,
                             TConexionesOrden* Conexiones)
{
    TOrdenador ordenador(Elementos, Conexiones != nullptr);
    const bool exito = ordenador.Ordenar(true, Orden);
    if (Conexiones != nullptr) {
        *Conexiones = {};
        if (exito) // every element has its position
            ordenador.Conexiones(*Conexiones);
    }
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
