#pragma once

// What a run is made of, seen from outside the engine: the evaluation element's contract, the
// list that holds the elements in evaluation order, and the run variables the list carries.
// Result views, animated controls and the change-variables dialog read values through these
// and nothing else.

#include "Comunes/UIndiceAbierto.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

enum class TTipoElemento : uint8_t;
class TElemento;

/// The kind of an evaluation element: the model element kinds in the same order.
enum TTipoElementoEvaluador : uint8_t {
    teParametro,
    teNivel,
    teFlujo,
    teRetardo,
    teMultiplicador,
    teAuxiliar,
    teExogena,
    teInicial,
    teSubmodelo,
    teClon,
    teSector,
    teInformacion,
    teFlecha,
    teNube,
    teElementoI,
    teClonI,
    teSectorI,
    teCicloI,
    teInformacionI,
    teMaterialI,
    teFis,
    teSalidaFis,
    teRetardoMaterial,
    teFlujoOutRM
};

/// The kind an evaluation element takes from the model element it is built from (same
/// ordinal).
TTipoElementoEvaluador TipoElementoEvaluador(TTipoElemento Tipo);

/// How levels integrate their flows.
enum TMetodoIntegracion : uint8_t { mi_Euler, mi_RK2, mi_RK3, mi_RK4 };

/// Grows at every change to what a run plan is built from (UPlanEvaluacion): an evaluation list's
/// entries, an element's dimension, definition, preparation, evaluator or check mode, a level's
/// method or flow reader. A plan built at one generation holds while the generation stays; when
/// it has moved, the plan holds still if its list's version and each of its elements' versions
/// stayed, so that engines working side by side never make each other's plans be built again.
/// The changes of the elements and lists an evaluation manager owns count in the manager's own
/// generation instead (SetGeneracion), which its lists add to this one (Generacion): engines
/// preparing side by side do not all write one counter. Whatever is not given one counts here,
/// and every list watches it: a change missed would leave a plan reading freed memory. Read at
/// every step of a run, hence inline.
inline std::atomic<uint64_t> gGeneracionEvaluacion{0};
inline uint64_t GeneracionEvaluacion()
{
    return gGeneracionEvaluacion.load(std::memory_order_relaxed);
}

/// Grows at every change of an evaluation element's dimension or kind once it has a dimension
/// (binding gives a new element both without counting): a compiled equation records its
/// feeders' as it is built, and holds them as recorded, without reading the feeders again,
/// while this stays. Preparations bind new elements, so that engines preparing side by side do
/// not write it.
inline std::atomic<uint64_t> gCambiosDeForma{0};
inline uint64_t CambiosDeForma()
{
    return gCambiosDeForma.load(std::memory_order_relaxed);
}

/// One plain value per vector component, held inside its owner as long as they fit in a
/// pointer's room (one double, eight flags: nearly every element has one component) and in one
/// heap block beyond, so that a long model's elements are not each a few tiny blocks more.
/// Neither copied nor moved: it lives in an element.
template <class T> class TPorComponente {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(T*));

public:
    TPorComponente() noexcept : FDentro{} {}
    ~TPorComponente()
    {
        if (!EnLinea())
            delete[] FFuera;
    }
    TPorComponente(const TPorComponente&) = delete;
    TPorComponente& operator=(const TPorComponente&) = delete;

    size_t size() const noexcept { return FCuantos; }
    T* begin() noexcept { return EnLinea() ? FDentro : FFuera; }
    const T* begin() const noexcept { return EnLinea() ? FDentro : FFuera; }
    T* end() noexcept { return begin() + FCuantos; }
    const T* end() const noexcept { return begin() + FCuantos; }
    T& operator[](size_t Indice) noexcept { return begin()[Indice]; }
    const T& operator[](size_t Indice) const noexcept { return begin()[Indice]; }
    /// As std::vector's: the components kept keep their values, new ones take Valor.
    void resize(size_t Cuantos, T Valor)
    {
        if (Cuantos > FCapacidad) {
            T* nuevos = new T[Cuantos];
            std::copy(begin(), end(), nuevos);
            if (!EnLinea())
                delete[] FFuera;
            FFuera = nuevos;
            FCapacidad = Cuantos;
        }
        if (Cuantos > FCuantos)
            std::fill(begin() + FCuantos, begin() + Cuantos, Valor);
        FCuantos = Cuantos;
    }

private:
    static constexpr size_t kEnLinea = sizeof(T*) / sizeof(T);
    bool EnLinea() const noexcept { return FCapacidad == kEnLinea; }

    union { // FDentro while EnLinea, FFuera once grown out: it never comes back
        T FDentro[kEnLinea];
        T* FFuera;
    };
    size_t FCuantos = 0;
    size_t FCapacidad = kEnLinea;
};

/// The run-time object of one model element: its name, its equation, one value per vector
/// component. Never created itself.
///
/// Reading (the getters, Valor, ValorInicial) changes nothing in the element, so a view may read
/// from another thread while the engine's run thread waits for it; the engine's hand-over is
/// what orders its writes before those reads.
class TCustomElementoEvaluacion {
public:
    TCustomElementoEvaluacion() = default;
    virtual ~TCustomElementoEvaluacion() = default;
    TCustomElementoEvaluacion(const TCustomElementoEvaluacion&) = delete;
    TCustomElementoEvaluacion& operator=(const TCustomElementoEvaluacion&) = delete;

    /// In capitals.
    const std::string& Nombre() const { return FNombre; }
    TTipoElementoEvaluador Tipo() const { return FTipo; }
    const std::string& Definicion() const { return FDefinicion; }
    bool VerificandoEcuaciones() const { return FVerificandoEcuaciones; }
    /// The number of vector components.
    int32_t Dimension() const { return GetDimension(); }
    /// Component Indice (from 0) as the last evaluation left it; in check mode a test value.
    double Valor(int32_t Indice) const { return GetValor(Indice); }
    double ValorInicial(int32_t Indice) const { return GetValorInicial(Indice); }
    /// Components 0 to Cuantos - 1, as Valor on each in order, into Destino: one call where a
    /// view keeps a whole element at every recorded point.
    virtual void CopiarValores(double* Destino, int32_t Cuantos) const;

    virtual void SetDefinicion(const std::string& Value) = 0;
    /// Each concrete kind says what an index outside 0..Dimension-1 does.
    virtual double GetValor(int32_t Indice) const = 0;
    virtual int32_t GetDimension() const = 0;
    virtual double GetValorInicial(int32_t Indice) const = 0;
    /// Also marks the component as started from outside.
    virtual void SetValorInicial(int32_t Indice, double Value) = 0;
    /// Sizes the initial-value flags (new ones false); below 1 leaves none.
    virtual void SetDimension(int32_t Value);
    virtual void SetValor(int32_t Indice, double Value) = 0;
    virtual void SetNombre(const std::string& Value) = 0;
    virtual void SetVerificandoEcuaciones(bool Value);

    /// Forgets every initial value set from outside.
    void QuitarValorInicial();
    /// Component Indice was given an initial value from outside; false outside the components.
    bool TieneValorInicialFijado(int32_t Indice) const
    {
        return Indice >= 0 && static_cast<size_t>(Indice) < Tiene_valor_inicial.size() &&
               Tiene_valor_inicial[static_cast<size_t>(Indice)];
    }
    /// Grows at every change of the element a run plan depends on (see GeneracionEvaluacion).
    uint64_t Version() const { return FVersion; }
    /// Where the element's changes count from now on, and those of the lists it holds (see
    /// GeneracionEvaluacion; borrowed: it outlives the element): the generation of the manager
    /// that owns it.
    virtual void SetGeneracion(std::atomic<uint64_t>* Generacion) { FGeneracion = Generacion; }

protected:
    /// The element changed in what a run plan is built from: its version and the generation
    /// grow.
    void CambioParaPlanes()
    {
        ++FVersion;
        FGeneracion->fetch_add(1, std::memory_order_relaxed);
    }

    // What every pass over a long model's elements reads lies together at the front (the
    // derived kinds go on in the same way), so that a pass fetches few lines of each element.
    std::string FNombre;
    TTipoElementoEvaluador FTipo = teParametro;
    bool FVerificandoEcuaciones = false;
    /// The number of components where a kind keeps it itself (the engine's elements, which keep
    /// it in step with their values): beside the name and kind, what an element reads of each of
    /// its feeders, so that it takes no call and no line more. 0 where a kind does not.
    int32_t FDimension = 0;
    std::string FDefinicion;

private:
    uint64_t FVersion = 0;
    std::atomic<uint64_t>* FGeneracion = &gGeneracionEvaluacion;

protected:
    /// Per component: an initial value was set from outside.
    TPorComponente<bool> Tiene_valor_inicial;
};

/// The run variables the engine writes into its evaluation list.
struct TVariablesSimulacion {
    /// Simulated time of the last recorded point.
    double Tiempo = 0.0;
    /// The integration step DT.
    double Paso = 0.0;
    double PasoGrabacion = 0.0;
    double PosicionInicial = 0.0;
    double PosicionFinal = 0.0;
    /// The time from which points are recorded.
    double PosicionInicialGrabacion = 0.0;
    /// Integration steps done since the run started.
    int32_t Iteraciones = 0;
};

class TElementosPorOrigen;

/// The incoming connections of a model's elements as the ordering read them, each element by its
/// position in the order it made (the list a preparation builds from), so that building the
/// elements reads them from here, in order, rather than from the model's connection lists and
/// line objects, scattered over the heap. Each connection's origin (never null) comes with the
/// origin's own position in the order, -1 when it is not one of the elements ordered (a clone, a
/// submodel, an element outside the model); a level's inflows and outflows likewise.
class TConexionesOrden {
public:
    /// Model elements, each with its position in the order (-1: none).
    class TLista {
    public:
        size_t size() const { return FCuantos; }
        const TElemento* Elemento(size_t I) const { return FElementos[I]; }
        int32_t Posicion(size_t I) const { return FPosiciones[I]; }

    private:
        friend class TConexionesOrden;
        const TElemento* const* FElementos = nullptr;
        const int32_t* FPosiciones = nullptr;
        size_t FCuantos = 0;
    };

    /// The elements of the order.
    int32_t Cuenta() const { return static_cast<int32_t>(F.Lugar.size()); }
    /// The lists of the element at Posicion, which must be within 0..Cuenta-1: its incoming
    /// connections' origins (never null), and a level's inflows and outflows (null where the
    /// level lists what is no model element).
    TLista Llegan(int32_t Posicion) const
    {
        const auto l = static_cast<size_t>(F.Lugar[static_cast<size_t>(Posicion)]);
        return Lista(F.Llegan, F.PosicionLlegan, F.InicioLlegan[l], F.InicioLlegan[l + 1]);
    }
    TLista FlujosLlegan(int32_t Posicion) const { return Flujos(Posicion, 0); }
    TLista FlujosSalen(int32_t Posicion) const { return Flujos(Posicion, 1); }
    /// The submodels of the model's own list, in its order: their elements are in the order,
    /// the submodels themselves are not.
    const std::vector<const TElemento*>& Submodelos() const { return F.Submodelos; }

    /// What the ordering read, as its walk of the model laid it out: each element by the place
    /// the walk gave it, each list a run of an array.
    struct TDatos {
        std::vector<int32_t> Lugar;        // by position in the order
        std::vector<int32_t> InicioLlegan; // by place: its run is InicioLlegan[l] to [l + 1]
        std::vector<const TElemento*> Llegan;
        std::vector<int32_t> PosicionLlegan;
        std::vector<int32_t> InicioFlujos; // by place: inflows 2l to 2l + 1, outflows to 2l + 2
        std::vector<const TElemento*> Flujos;
        std::vector<int32_t> PosicionFlujos;
        std::vector<const TElemento*> Submodelos;
    };
    /// Made by the ordering.
    void Poner(TDatos Datos) { F = std::move(Datos); }

    /// While one is in effect on a thread (it nests), the binding of model element Elemento
    /// there reads its connections from Conexiones, at Posicion, and the names of the elements
    /// of the order built so far from Construidos (nullptr: none); nullptr Conexiones: none.
    class TEnUso {
    public:
        TEnUso(const TConexionesOrden* Conexiones, int32_t Posicion, const TElemento* Elemento,
               const TElementosPorOrigen* Construidos);
        ~TEnUso();
        TEnUso(const TEnUso&) = delete;
        TEnUso& operator=(const TEnUso&) = delete;

    private:
        const TConexionesOrden* FTabla;
        int32_t FPosicion;
        const TElemento* FElemento;
        const TElementosPorOrigen* FConstruidos;
    };
    /// The connections in effect for Elemento on this thread, their Posicion and Construidos;
    /// nullptr when none are.
    static const TConexionesOrden* EnUso(const TElemento* Elemento, int32_t& Posicion,
                                         const TElementosPorOrigen*& Construidos);

private:
    static TLista Lista(const std::vector<const TElemento*>& Elementos,
                        const std::vector<int32_t>& Posiciones, int32_t Desde, int32_t Hasta)
    {
        TLista r;
        r.FElementos = Elementos.data() + Desde;
        r.FPosiciones = Posiciones.data() + Desde;
        r.FCuantos = static_cast<size_t>(Hasta - Desde);
        return r;
    }
    TLista Flujos(int32_t Posicion, size_t Cual) const
    {
        const size_t i = 2 * static_cast<size_t>(F.Lugar[static_cast<size_t>(Posicion)]) + Cual;
        return Lista(F.Flujos, F.PosicionFlujos, F.InicioFlujos[i], F.InicioFlujos[i + 1]);
    }

    TDatos F;
};

/// The evaluation element a preparation built for each model element, so that a feeder taken from
/// a model element is found without its name: by the model element's position in the order the
/// preparation builds from, where it was built at one (a flat array), else by its address (never
/// read through), in one block (open addressing). An element filed is the first of its list
/// bearing the model element's name (capitals a-z) when filed; nullptr is filed where it is not,
/// and the name is then asked.
///
/// By position it also keeps the names (capitals a-z) of the model elements built so far that
/// feed by their own name (neither a fuzzy system, read through its outputs, nor a submodel or a
/// clone), one after another, so that binding an element reads its feeders' names there rather
/// than in the model elements, scattered over the heap.
class TElementosPorOrigen {
public:
    /// Room for Cuantos model elements by address without growing, and for Posiciones by position.
    explicit TElementosPorOrigen(size_t Cuantos, size_t Posiciones = 0)
        : FPorPosicion(Posiciones, nullptr), FNombreEn(Posiciones, kSinNombre)
    {
        FTabla.Reservar(Cuantos);
        FNombres.reserve(Posiciones * kNombreUsual);
    }
    /// Files the name of the model element at Posicion (below the Posiciones given).
    void PonerNombreEn(int32_t Posicion, std::string_view Nombre);
    /// The name filed for the model element at Posicion into Nombre (valid until the next
    /// filing); false when none was.
    bool NombreEn(int32_t Posicion, std::string_view& Nombre) const
    {
        if (static_cast<size_t>(Posicion) >= FNombreEn.size() ||
            FNombreEn[static_cast<size_t>(Posicion)] == kSinNombre)
            return false;
        const uint64_t n = FNombreEn[static_cast<size_t>(Posicion)];
        Nombre = std::string_view(FNombres).substr(static_cast<size_t>(n >> 32),
                                                   static_cast<size_t>(n & 0xFFFFFFFFu));
        return true;
    }
    /// Files Elemento (or nullptr) for Origen, replacing what was filed for it.
    void Poner(const TElemento* Origen, TCustomElementoEvaluacion* Elemento);
    /// The same for the model element at Posicion (below the Posiciones given).
    void PonerEn(int32_t Posicion, TCustomElementoEvaluacion* Elemento)
    {
        FPorPosicion[static_cast<size_t>(Posicion)] = Elemento;
    }
    /// What was filed for Origen; nullptr when nothing, or nullptr, was.
    TCustomElementoEvaluacion* Buscar(const TElemento* Origen) const;
    /// The same by position; nullptr too for a position outside those given.
    TCustomElementoEvaluacion* BuscarEn(int32_t Posicion) const
    {
        return static_cast<size_t>(Posicion) < FPorPosicion.size()
                   ? FPorPosicion[static_cast<size_t>(Posicion)]
                   : nullptr;
    }
    /// Forgets everything filed, keeping the room.
    void Vaciar()
    {
        FTabla.Vaciar();
        std::fill(FPorPosicion.begin(), FPorPosicion.end(), nullptr);
        std::fill(FNombreEn.begin(), FNombreEn.end(), kSinNombre);
        FNombres.clear();
    }

private:
    struct TRanura {
        const TElemento* Origen = nullptr; // nullptr: a free slot
        TCustomElementoEvaluacion* Elemento = nullptr;
        bool Libre() const { return Origen == nullptr; }
        uint64_t Dispersion() const;
    };
    TTablaAbierta<TRanura> FTabla;
    std::vector<TCustomElementoEvaluacion*> FPorPosicion;
    // By position, where its name starts in FNombres (high half) and its length.
    static constexpr uint64_t kSinNombre = UINT64_MAX;
    static constexpr size_t kNombreUsual = 12; // room foreseen per name
    std::vector<uint64_t> FNombreEn;
    std::string FNombres;
};

/// The evaluation elements in evaluation order; an element's index is its place in that order
/// and what views keep. The list borrows its elements (the evaluation manager owns them) and
/// holds no null entry. Elements are added through the typed list below.
///
/// No lock: the engine writes on its run thread, and a view reads (Get, the lookups, the
/// elements' values, VariablesSimulacion) only while the engine waits for it. Every read here
/// is const and touches nothing shared, so that is safe from any thread.
class TCustomListaElementosEvaluacion {
public:
    TCustomListaElementosEvaluacion() = default;
    virtual ~TCustomListaElementosEvaluacion() = default;
    TCustomListaElementosEvaluacion(const TCustomListaElementosEvaluacion&) = delete;
    TCustomListaElementosEvaluacion& operator=(const TCustomListaElementosEvaluacion&) = delete;

    int Count() const { return static_cast<int>(FElementos.size()); }
    /// Raises TErrorProgramacion for an index outside 0..Count-1.
    TCustomElementoEvaluacion* Get(int Index) const;

    /// The first element whose name equals Elemento with a-z taken as capitals; -1 for none.
    int IndiceDe(const std::string& Elemento) const;
    /// The first element named exactly Nombre (names are held in capitals); null for none.
    TCustomElementoEvaluacion* Buscar(const std::string& Nombre) const;
    /// The same answer for a name taken from model element Origen (nullptr: not known), read
    /// from the table of SetElementosPorOrigen where it filed Origen.
    TCustomElementoEvaluacion* Buscar(const TElemento* Origen, const std::string& Nombre) const;
    /// The same for a name taken from the model element at Posicion of the order that table's
    /// preparation builds from (-1: not known, Origen then).
    TCustomElementoEvaluacion* Buscar(int32_t Posicion, const TElemento* Origen,
                                      const std::string& Nombre) const;
    /// Where Buscar by model element reads (borrowed; nullptr: nowhere), until any change of the
    /// list other than appending, which drops it. The table's answers must be Buscar's by name
    /// for every name its model elements bear; the list keeps that true only while no entry
    /// but an appended one changes.
    void SetElementosPorOrigen(const TElementosPorOrigen* Tabla);
    /// Hashes the names as they are now, so that the lookups above stop walking the list: the
    /// engine looks up every feeder of every element at each preparation. Appending keeps the
    /// index (lookups walk only the entries appended since, until IndexarAgregados); any other
    /// change of the list drops it (lookups walk again, with the same answers) until the next
    /// call; an element renamed while listed needs a new call.
    void Indexar();
    /// Indexar; false when two entries bear one name (lookups answer the first of them).
    [[nodiscard]] bool IndexarSinRepetidos();
    /// Adds the entries appended since the index was made, with their names as they are now.
    void IndexarAgregados();
    /// Indexar, taking Nombres for the index instead of hashing every name again: the caller
    /// knows that each entry's name is filed there at its position, by ClaveSinMayusculas, and
    /// that no two are one. False, and nothing taken, when the list reads common names or
    /// Nombres does not hold as many names as the list; else Nombres gets the former index.
    [[nodiscard]] bool IndexarCon(TIndiceAbierto& Nombres);

    /// The names of a list as it is going to be built, in order, for the lists of the engines
    /// that build it side by side: read by all of them (never written once made), so that each
    /// looks its names up there instead of hashing them all again into an index of its own.
    class TNombresComunes {
    public:
        explicit TNombresComunes(const std::vector<std::string>& Nombres);
        TNombresComunes(const TNombresComunes&) = delete;
        TNombresComunes& operator=(const TNombresComunes&) = delete;
        int Count() const { return static_cast<int>(FNombres.size()); }
        /// Two of the names are one.
        bool Repetidos() const { return FPosiciones.Count() != FNombres.size(); }

    private:
        friend class TCustomListaElementosEvaluacion;
        std::vector<std::string> FNombres; // by position
        TIndiceAbierto FPosiciones;        // each name's first position in FNombres
    };
    /// From the next Indexar on, lookups read Comunes (nullptr: an index of the list's own)
    /// while the entries are those it names, in its order, and nothing else; an entry that is
    /// not makes the list index its own names from then on. The answers are the same either way.
    void SetNombresComunes(std::shared_ptr<const TNombresComunes> Comunes);
    /// The index read is Comunes as given, still followed by the entries; for tests.
    bool LeeNombresComunes() const { return FIndexada && FIndice->Comunes != nullptr; }
    bool Indexada() const { return FIndexada; }
    /// Room for Cuantos entries in all, in the list and in its name index, so that building a
    /// long list does not move or hash its entries again as it grows.
    void Reservar(size_t Cuantos);
    /// Room for Cuantos entries in the list alone: for a list never looked up by name (an
    /// element's feeders), which then takes one block instead of one per doubling.
    void ReservarEntradas(size_t Cuantos) { FElementos.reserve(Cuantos); }
    /// The dimension of the first element whose name equals Elemento byte for byte (callers pass
    /// names as the list holds them, in capitals); 0 for none.
    int32_t DimensionDe(const std::string& Elemento) const;
    /// Trayectorias := every element's name, in evaluation order.
    void GenerarTStringsConNombres(std::vector<std::string>& Trayectorias) const;

    int IndexOf(const TCustomElementoEvaluacion* Elemento) const;
    /// Takes the entry out of the list; the element is not freed. Raises TErrorProgramacion for
    /// an index outside 0..Count-1.
    void Delete(int Index);
    /// Takes Elemento's first entry out; its former index, or -1.
    int Remove(const TCustomElementoEvaluacion* Elemento);
    /// Empties the list; the elements are not freed.
    void Clear()
    {
        FElementos.clear();
        Cambiada();
    }

    /// Written by the engine; zero when the list is created.
    TVariablesSimulacion VariablesSimulacion;

    /// Grows at every change of the entries, and at AvisarCambio.
    uint64_t Version() const { return FVersion; }
    /// Something the run plans of this list depend on, outside its elements, changed.
    void AvisarCambio()
    {
        ++FVersion;
        FGeneracion->fetch_add(1, std::memory_order_relaxed);
    }
    /// Where the list's changes count from now on (borrowed: it outlives the list).
    void SetGeneracion(std::atomic<uint64_t>* Generacion) { FGeneracion = Generacion; }
    /// The generation the run plans of this list watch: the common one, plus the list's own
    /// when it was given one. Both only grow, so a change of either after it is read makes it
    /// grow.
    uint64_t Generacion() const
    {
        const uint64_t comun = GeneracionEvaluacion();
        return FGeneracion == &gGeneracionEvaluacion
                   ? comun
                   : comun + FGeneracion->load(std::memory_order_relaxed);
    }

protected:
    /// Each raises TErrorProgramacion for a null element or an index out of range.
    void PonerElemento(int Index, TCustomElementoEvaluacion* Elemento);
    int AgregarElemento(TCustomElementoEvaluacion* Elemento);
    void InsertarElemento(int Index, TCustomElementoEvaluacion* Elemento);

private:
    /// The position of the first element named Nombre, by the index or by walking the list.
    int Posicion(const std::string& Nombre) const;
    /// Drops the name index and the table by model element, and tells every run plan that the
    /// lists changed.
    void Cambiada()
    {
        FIndexada = false;
        if (FIndice)
            FIndice->PorOrigen = nullptr;
        AvisarCambio();
    }

    /// Each name's first position among the first Indexados entries: in Posiciones, or in
    /// Comunes when the first Indexados entries are its first names.
    struct TIndiceNombres {
        TIndiceAbierto Posiciones; // positions in FElementos, whose names are the keys
        size_t Indexados = 0;
        std::shared_ptr<const TNombresComunes> Comunes;
        const TElementosPorOrigen* PorOrigen = nullptr;
    };

    std::vector<TCustomElementoEvaluacion*> FElementos;
    /// Made at the first Indexar (every element holds lists of its feeders that are never
    /// indexed); valid while FIndexada.
    std::unique_ptr<TIndiceNombres> FIndice;
    bool FIndexada = false;
    std::shared_ptr<const TNombresComunes> FNombresComunes;
    uint64_t FVersion = 0;
    std::atomic<uint64_t>* FGeneracion = &gGeneracionEvaluacion;
};

/// The list typed for one class of element: everything put in is a T, so Get hands T back.
/// T needs to be complete only where these members are used.
template <class T> class TListaEvaluacionDe : public TCustomListaElementosEvaluacion {
public:
    T* Get(int Index) const
    {
        static_assert(std::is_base_of_v<TCustomElementoEvaluacion, T>);
        return static_cast<T*>(TCustomListaElementosEvaluacion::Get(Index));
    }
    T* Buscar(const std::string& Nombre) const
    {
        return static_cast<T*>(TCustomListaElementosEvaluacion::Buscar(Nombre));
    }
    T* Buscar(const TElemento* Origen, const std::string& Nombre) const
    {
        return static_cast<T*>(TCustomListaElementosEvaluacion::Buscar(Origen, Nombre));
    }
    T* Buscar(int32_t Posicion, const TElemento* Origen, const std::string& Nombre) const
    {
        return static_cast<T*>(TCustomListaElementosEvaluacion::Buscar(Posicion, Origen, Nombre));
    }
    void Put(int Index, T* Elemento) { PonerElemento(Index, Elemento); }
    int Add(T* Elemento) { return AgregarElemento(Elemento); }
    void Insert(int Index, T* Elemento) { InsertarElemento(Index, Elemento); }
};

class TElementoEvaluacion;

/// The engine's list, typed for the evaluation element of an ordinary equation and its kinds.
class TListaElementosEvaluacion : public TListaEvaluacionDe<TElementoEvaluacion> {};

/// The few elements one element reads (its feeders, a level's flows), borrowed, in the order
/// they were found. Every element holds such lists and none is looked up by name, so they keep
/// their entries and what tells the run plans of a change, nothing else: a long model's
/// elements stay small. One entry lives inside the list. A change of the entries moves Version
/// and the generation as the engine's list does.
class TListaAlimentadores {
public:
    TListaAlimentadores() noexcept : FUno(nullptr) {}
    ~TListaAlimentadores()
    {
        if (!EnLinea())
            delete[] FBloque;
    }
    TListaAlimentadores(const TListaAlimentadores&) = delete;
    TListaAlimentadores& operator=(const TListaAlimentadores&) = delete;

    int Count() const { return static_cast<int>(FCuantos); }
    /// Raises TErrorProgramacion for an index outside 0..Count-1.
    TElementoEvaluacion* Get(int Index) const
    {
        if (Index < 0 || static_cast<uint32_t>(Index) >= FCuantos)
            FueraDeLimites();
        return begin()[Index];
    }
    TElementoEvaluacion* const* begin() const noexcept { return EnLinea() ? &FUno : FBloque; }
    TElementoEvaluacion* const* end() const noexcept { return begin() + FCuantos; }
    /// Appends Elemento (TErrorProgramacion for null); its index.
    int Add(TElementoEvaluacion* Elemento);
    /// Empties the list (the elements are not freed), keeping its room.
    void Clear()
    {
        FCuantos = 0;
        AvisarCambio();
    }
    /// Room for Cuantos entries in all, so that filling the list takes one block at most.
    void ReservarEntradas(size_t Cuantos);

    /// Grows at every change of the entries.
    uint64_t Version() const { return FVersion; }
    /// Where the list's changes count from now on (borrowed: it outlives the list).
    void SetGeneracion(std::atomic<uint64_t>* Generacion) { FGeneracion = Generacion; }

private:
    bool EnLinea() const noexcept { return FCapacidad == 1; }
    void AvisarCambio()
    {
        ++FVersion;
        FGeneracion->fetch_add(1, std::memory_order_relaxed);
    }
    [[noreturn]] static void FueraDeLimites();

    union { // FUno while EnLinea, FBloque once grown out: it never comes back
        TElementoEvaluacion* FUno;
        TElementoEvaluacion** FBloque;
    };
    uint32_t FCuantos = 0;
    uint32_t FCapacidad = 1;
    uint64_t FVersion = 0;
    std::atomic<uint64_t>* FGeneracion = &gGeneracionEvaluacion;
};
