#pragma once

// The evaluation elements of a run. Evaluation is textual: before each evaluation an element
// splits its equation into one text per vector component, writes the current value of every
// element it is fed by into that text (in parentheses, 15 significant digits, "." as decimal
// separator) and hands each text to the formula evaluator. The kinds whose equations are not
// plain formulas (levels, tables, delays, parameters, previous values, material delays) derive
// from the element of an ordinary equation.
//
// An element is used by one thread at a time: the engine's run thread during a run, the main
// thread while a model is prepared or its equations are checked.

#include "Motor/UElementosEvaluacionBase.h"
#include "Motor/UElementosEvaluacionValores.h"

#include "Comunes/UIndiceAbierto.h"

#include "Comunes/UElementosDinamicos.h"
#include "Formulas/UProcesos.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class TElemento;
class TEvaluacionCompilada;
class TElementoEvaluacionNivel;
class TElementoEvaluacionRetardo;
class TEvaluador;
class TPlanEvaluacion;

/// A mandatory feeder must appear in the equation; an optional one may.
enum TTipoAlimentador : uint8_t { taObligatorio, taOpcional };

/// An element whose name may appear in another's equation.
class TAlimentador {
public:
    TAlimentador(std::string ANombre, TTipoAlimentador ATipo, const TElemento* AOrigen = nullptr)
        : Nombre(std::move(ANombre)),
          FOrigenYTipo(reinterpret_cast<uintptr_t>(AOrigen) | static_cast<uintptr_t>(ATipo))
    {
    }
    /// APosicion, where not negative, stands for AOrigen: its position in the order of the
    /// preparation that binds the element (TConexionesOrden).
    TAlimentador(std::string ANombre, TTipoAlimentador ATipo, const TElemento* AOrigen,
                 int32_t APosicion)
        : TAlimentador(std::move(ANombre), ATipo, AOrigen)
    {
        if (APosicion >= 0)
            FOrigenYTipo = (static_cast<uintptr_t>(APosicion) << 2) | kEsPosicion |
                           static_cast<uintptr_t>(ATipo);
    }
    std::string Nombre; // in capitals
    TTipoAlimentador Tipo() const { return static_cast<TTipoAlimentador>(FOrigenYTipo & 1); }
    /// The model element the name was taken from, by which a preparation finds the element
    /// built for it (never read through: it may be gone since); nullptr when not known or
    /// known by its Posicion.
    const TElemento* Origen() const
    {
        if ((FOrigenYTipo & kEsPosicion) != 0)
            return nullptr;
        return reinterpret_cast<const TElemento*>(FOrigenYTipo & ~uintptr_t{1});
    }
    /// The position of that model element in the order of the preparation that bound the
    /// element, by which that preparation finds the element built for it; -1 when not known.
    int32_t Posicion() const
    {
        if ((FOrigenYTipo & kEsPosicion) == 0)
            return -1;
        return static_cast<int32_t>(FOrigenYTipo >> 2);
    }

private:
    // The kind rides in the lowest bit of the origin's address (an element is aligned beyond
    // two bytes), the next tells a position from an address, so that a feeder stays a name and
    // one word: a model has a few per element.
    static constexpr uintptr_t kEsPosicion = 2;
    uintptr_t FOrigenYTipo;
};
static_assert(alignof(TElemento) > 2);

/// One vector component: its substituted equation text and its current value.
struct TDefinicion {
    std::string Definicion;
    double Valor = 0.0;
};

class TElementoEvaluacion;
using TErrorMatematico =
    std::function<void(TElementoEvaluacion& Sender, const std::string& Mensaje)>;

/// Elements of more components than this are refused by Asignar: every component keeps its own
/// equation text, and a damaged model may claim two thousand million.
inline constexpr int32_t kDimensionMaximaEvaluacion = 1000000;

/// The element of an ordinary equation (flows, auxiliaries, exogenous variables given by a
/// formula) and the base of every other kind.
class TElementoEvaluacion : public TCustomElementoEvaluacion {
public:
    TElementoEvaluacion();
    ~TElementoEvaluacion() override;
    /// Every kind is placed by the storage of the preparation building it on this thread
    /// (TAlmacenElementos), by the heap otherwise; delete frees it either way.
    static void* operator new(size_t Tamano);
    static void operator delete(void* P, size_t Tamano) noexcept;

    /// Stored in capitals (a-z); the element is no longer prepared nor evaluated.
    void SetDefinicion(const std::string& Value) override;
    /// Check mode: a fresh test value at every call. Raises TErrorProgramacion for an index
    /// outside 0..Dimension-1 (as do the other component accessors here).
    double GetValor(int32_t Indice) const override;
    /// Every component at once; the kinds below that read their values elsewhere read them
    /// one by one again, as does a count other than the dimension.
    void CopiarValores(double* Destino, int32_t Cuantos) const override;
    int32_t GetDimension() const final { return FDimension; }
    /// The base's, without the call: what the compiled forms and the plans read of every
    /// feeder.
    int32_t Dimension() const { return FDimension; }
    /// Asks the memory, without waiting, for what an element reads of a feeder (its name, kind
    /// and dimension), ahead of reading it.
    void TraerForma() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&FDimension);
    }
    double GetValorInicial(int32_t Indice) const override;
    void SetValorInicial(int32_t Indice, double Value) override;
    /// New components start with a test value and an initial value of 0; below 1 only the
    /// initial-value flags change. Raises TErrorProgramacion above kDimensionMaximaEvaluacion.
    void SetDimension(int32_t Value) override;
    void SetValor(int32_t Indice, double Value) override;
    void SetNombre(const std::string& Value) override;
    /// Its feeder lists count there too.
    void SetGeneracion(std::atomic<uint64_t>* Generacion) override;

    /// Substitutes the feeders into the definition, one text per component (DefinicionDeIndice).
    /// False when the definition cannot be split into the dimension, an index is wrong, two runs
    /// would merge into one name, or a mandatory feeder appears in no component.
    virtual bool TransformarDefiniciones();
    /// The substitution of Cadena in place of the definition, with no feeder required; the
    /// component texts then hold the substituted Cadena.
    virtual bool Resolver(const std::string& Cadena);
    /// Borrowed; the evaluation manager's.
    virtual void SetEvaluador(TEvaluador* Value);
    /// Computes every component; false (the element then counts as evaluated) when the
    /// substitution or a component fails, false and nothing changed without definition or
    /// evaluator.
    virtual bool Evaluarse();
    /// Finds the feeders in ListaElementos (borrowed until the next preparation).
    virtual bool Preparar(const TListaElementosEvaluacion& ListaElementos);
    /// Binds to a model element: name, definition, dimension, kind and the feeders from its
    /// incoming connections. False for a missing element or one of more components than
    /// kDimensionMaximaEvaluacion (nothing changed then).
    virtual bool Asignar(TElemento* Elemento);
    /// Forgets that it was evaluated: the next evaluation is a run's first.
    virtual void Reiniciar();
    /// What SUMARETARDO of this element gives; raises TErrorProgramacion for a kind that is
    /// not a delay.
    virtual double SumaRetardo(int32_t Posicion) const;

    bool Preparado() const { return FPreparado; }
    TEvaluador* Evaluador() const { return FEvaluador; }
    const TErrorMatematico& OnErrorMatematico() const;
    void SetOnErrorMatematico(TErrorMatematico Value);
    const std::vector<TAlimentador>& ListaAlimentadores() const { return Alimentadores; }
    bool FueEvaluado() const { return YaFueEvaluado; }

    std::string DefinicionDeIndice(int32_t Indice) const;
    void SetDefinicionIndice(int32_t Indice, const std::string& Value);
    /// The first mandatory, then optional, feeder found at preparation named Nombre (a-z in
    /// any case); nullptr when none.
    TElementoEvaluacion* BuscarAlimentador(const std::string& Nombre) const;
    void NotificarErrorMatematico(const std::string& Mensaje);

    /// Where GetValor(Indice) reads when it is a plain read of memory that stays in place until
    /// the element's dimension changes; nullptr when GetValor computes its answer (check mode,
    /// an index outside the components, a kind that does not say).
    virtual const double* DireccionValor(int32_t Indice) const;
    /// How a run plan (UPlanEvaluacion) may stand for this element's evaluations after a run's
    /// first: by its compiled equation, by nothing (a value computed once), by a level's Euler
    /// step, or only by Evaluarse itself. A derived kind answers fpPropia unless it says
    /// otherwise.
    enum TFormaEnPlan : uint8_t { fpPropia, fpFormula, fpFija, fpNivel };
    virtual TFormaEnPlan FormaEnPlan() const;
    /// This element as a level or an information delay (a material delay too), nullptr when
    /// it is not one: what a dynamic_cast answers, at the price of a call, for the checks the
    /// engine makes over every element at every start.
    virtual TElementoEvaluacionNivel* ComoNivel() { return nullptr; }
    virtual const TElementoEvaluacionRetardo* ComoRetardo() const { return nullptr; }

    /// The values a run plan reads in place (what DireccionValor and the plan's results point
    /// to): those its steps read and write, and those only a run's first point uses (a level's
    /// equation values, and the like).
    enum TUsoValores : uint8_t { uvPasos, uvPrimerPunto };
    /// How many doubles AsentarValores takes from a block for Uso.
    virtual size_t ValoresAsentables(TUsoValores Uso) const;
    /// Moves the values of Uso into Bloque, where they fit, so that a manager lays its elements'
    /// values side by side in evaluation order. The values stay what they were; a plan built
    /// before is built again.
    virtual void AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque, TUsoValores Uso);

protected:
    friend class TPlanEvaluacion;
    /// Where component Indice's value is kept; nullptr in check mode or outside the components.
    const double* DireccionComponente(int32_t Indice) const;
    /// Adds Elemento as a feeder of kind Tipo, once per name; a submodel adds its elements and
    /// a fuzzy system (or its clone) its outputs instead, as optional feeders.
    void AgregarAlimentador(const TElemento& Elemento, TTipoAlimentador Tipo)
    {
        AgregarAlimentador(Elemento, Tipo, nullptr);
    }
    /// The same; Vistos, when given, indexes Alimentadores by name (positions), so that an
    /// element with many connections does not walk them for each one. Posicion: Elemento's in
    /// the order of the preparation binding this element (TConexionesOrden), -1 when not known.
    void AgregarAlimentador(const TElemento& Elemento, TTipoAlimentador Tipo,
                            TIndiceAbierto* Vistos, int32_t Posicion = -1);
    /// Raises TErrorProgramacion for an index outside 0..Dimension-1.
    void ComprobarIndice(int32_t Indice) const;
    /// Definiciones with one text per component, for writing them (new ones empty).
    std::vector<std::string>& DefinicionesPorComponente();
    /// Sets the kind (see gCambiosDeForma).
    void PonerTipo(TTipoElementoEvaluador Tipo);

    // Read by the passes over every element (evaluation, laying out the values, the plans)
    // and at every step: beside the base's, ahead of what only the preparation reads.
    /// Per component: its value (kept apart, where a run plan reads and writes it in place).
    TValoresEvaluacion Valores;
    /// The equation compiled for the evaluator's compiled modes (UEvaluacionCompilada); built
    /// at the first such evaluation after a preparation or a change of definition.
    std::unique_ptr<TEvaluacionCompilada> FCompilada;
    TEvaluador* FEvaluador = nullptr;
    bool FPreparado = false;
    bool YaFueEvaluado = false;
    /// False while Resolver runs, and for good in a previous value.
    bool TenerEnCuentaElementosObligatorios = true;
    TPorComponente<double> FValorInicial;
    std::vector<TAlimentador> Alimentadores;
    TListaAlimentadores ListaAsociados;
    TListaAlimentadores ListaOpcionales;
    /// Per component: its substituted equation text; empty until the first text is written
    /// (the compiled path writes none), then one per component.
    std::vector<std::string> Definiciones;
    /// Apart (null when none): hardly ever given, and a function is four words.
    std::unique_ptr<TErrorMatematico> FOnErrorMatematico;

    /// Writes each feeder's value for component Componente into Tokens wherever it is named
    /// (NAME, NAME(k), NAME[k], SUMARETARDO(NAME) of a delay), feeder after feeder;
    /// Reemplazados[k] is 0 when no occurrence of feeder k was written or one failed (its name
    /// then stays in the text).
    void ReemplazarValores(const std::vector<const TElementoEvaluacion*>& Alimentadores,
                           Arrayofstring& Tokens, int32_t Componente,
                           std::vector<uint8_t>& Reemplazados) const;

    /// Whether the compiled path may stand for TransformarDefiniciones; an element that writes
    /// its component texts its own way answers false and always takes the textual path.
    virtual bool AdmiteRutaCompilada() const { return true; }

    /// Evaluarse on the compiled path. False when the textual path must do this evaluation
    /// (a text the compiled path does not take); otherwise Exito is Evaluarse's answer.
    bool EvaluarseCompilado(bool& Exito);
    /// Component Componente is due its initial value set from outside: the element has not been
    /// evaluated in this run yet and its kind takes one.
    bool UsaValorInicial(size_t Componente) const;
    /// Sets every component from Calcular(i, valor), or from its initial value where
    /// UsaValorInicial; stops at the first failure and marks the element evaluated. Both the
    /// textual and the compiled path end here.
    template <class F> bool CalcularComponentes(F Calcular);
};

template <class F> bool TElementoEvaluacion::CalcularComponentes(F Calcular)
{
    bool exito = true;
    const int32_t dimension = GetDimension();
    for (int32_t i = 0; i < dimension; ++i) {
        double valor = 0.0;
        if (UsaValorInicial(static_cast<size_t>(i))) {
            valor = GetValorInicial(i);
            exito = true;
        } else {
            exito = Calcular(i, valor);
        }
        SetValor(i, valor);
        if (!exito)
            break;
    }
    YaFueEvaluado = true;
    return exito;
}

/// Walks the references to Alimentador in Tokens: its name in any case of a-z, with an index
/// form "(k)" or "[k]", or as the argument of SUMARETARDO when it is a delay. Escribir rewrites
/// the name's token for the component read (Componente, the index given, or a shorter vector's
/// last) and answers false on failure, leaving the token as it was. An index form is taken out
/// and SUMARETARDO(NAME) collapses to the token written. True when a reference was rewritten;
/// false at an index outside 1 to the feeder's dimension or when Escribir fails. The textual
/// and the compiled substitution both go through here, so that both read the same references.
bool ReemplazarReferencias(
    const TElementoEvaluacion& Alimentador, Arrayofstring& Tokens, int32_t Componente,
    const std::function<bool(std::string& Token, int32_t Componente, bool SumaRetardo)>& Escribir);
/// ReemplazarReferencias for every feeder of Alimentadores in one pass over the tokens, which
/// keeps a long equation linear: the same rewriting and the same calls of Escribir, in the same
/// order, as calling it for one feeder after another; Resultados[k] (1 or 0) what the call for
/// feeder k would answer. Escribir is told which feeder the token names.
void ReemplazarReferenciasDe(
    const std::vector<const TElementoEvaluacion*>& Alimentadores, Arrayofstring& Tokens,
    int32_t Componente,
    const std::function<bool(size_t Alimentador, std::string& Token, int32_t Componente,
                             bool SumaRetardo)>& Escribir,
    std::vector<uint8_t>& Resultados);
/// What the substitution reads of a feeder, taken once: a long equation then goes back to no
/// element, wherever its name is (Nombre only has to outlive the call).
struct TReferenciaAlimentador {
    std::string_view Nombre; // the element's, in capitals
    int32_t Dimension = 0;
    bool Retardo = false; // a delay: SUMARETARDO reads it
};
TReferenciaAlimentador ReferenciaDe(const TElementoEvaluacion& Alimentador);
/// ReemplazarReferenciasDe over what was taken of each feeder.
void ReemplazarReferenciasDe(
    std::span<const TReferenciaAlimentador> Alimentadores, Arrayofstring& Tokens,
    int32_t Componente,
    const std::function<bool(size_t Alimentador, std::string& Token, int32_t Componente,
                             bool SumaRetardo)>& Escribir,
    std::vector<uint8_t>& Resultados);

/// A stock whose numbers the evaluation manager moves through the stages of a Runge-Kutta step:
/// a level's components, a delay's stages. The manager reads them at the step's start, puts each
/// stage's numbers in, has the other elements evaluated and reads the rates; the step's result
/// goes in at the stock's own place in the evaluation order, in place of its evaluation.
class IEstadoIntegrable {
public:
    virtual ~IEstadoIntegrable() = default;
    /// The numbers integrated, always in the same order.
    virtual void LeerEstado(std::vector<double>& Estado) const = 0;
    /// Numbers as LeerEstado gives them; what the stock shows others follows them.
    virtual void PonerEstado(const std::vector<double>& Estado) = 0;
    /// The rate of change of each number at the current values of what the stock reads; false
    /// when one is not a finite number.
    virtual bool LeerTasas(std::vector<double>& Tasas) = 0;
    /// The step's result in place of the stock's evaluation: the numbers, then what it loads
    /// from others at its evaluation. False when a number is not finite.
    virtual bool CerrarPaso(const std::vector<double>& Estado) = 0;
};

/// Where a level reads a flow's value at one stage of its method (0 for Euler; 0 to 3 for the
/// Runge-Kutta stages).
using TLectorFlujo =
    std::function<double(const TElementoEvaluacion& Flujo, int32_t Componente, int32_t Etapa)>;

/// A level: its equation gives the initial value at a run's first evaluation; every later
/// evaluation integrates its inflows (added) and outflows (subtracted) over one step.
class TElementoEvaluacionNivel : public TElementoEvaluacion, public IEstadoIntegrable {
public:
    TElementoEvaluacionNivel();

    /// Check mode: a test value; otherwise the stock, 0 outside its components.
    double GetValor(int32_t Indice) const override;
    void CopiarValores(double* Destino, int32_t Cuantos) const override;
    /// Every component of the stock starts again at ValorDeArranque.
    void SetDimension(int32_t Value) override;
    /// Moves the stock itself: integration goes on from Value.
    void SetValor(int32_t Indice, double Value) override;
    bool Evaluarse() override;
    bool Preparar(const TListaElementosEvaluacion& ListaElementos) override;
    /// Elemento must be a level (TErrorProgramacion otherwise); the inflows and outflows are
    /// taken from it.
    bool Asignar(TElemento* Elemento) override;

    TMetodoIntegracion Metodo() const { return FMetodo; }
    void SetMetodo(TMetodoIntegracion Value);
    /// Its flow lists count there too.
    void SetGeneracion(std::atomic<uint64_t>* Generacion) override;
    /// One step of the method; false when a stock would not be a finite number (the stock is
    /// then left as it was).
    bool Integrar();
    /// Replaces the flows' current values as the source of the stage values; an empty reader
    /// goes back to them.
    void SetLectorFlujo(TLectorFlujo Lector);
    const double* DireccionValor(int32_t Indice) const override;
    size_t ValoresAsentables(TUsoValores Uso) const override;
    void AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque, TUsoValores Uso) override;
    TFormaEnPlan FormaEnPlan() const override;
    TElementoEvaluacionNivel* ComoNivel() override { return this; }

    /// The names of the inflows and outflows, each once, as Asignar took them.
    std::vector<std::string> FlujosEntrada() const;
    std::vector<std::string> FlujosSalida() const;

    /// The stock's components.
    void LeerEstado(std::vector<double>& Estado) const override
    {
        Estado.assign(Resultado.begin(), Resultado.end());
    }
    void PonerEstado(const std::vector<double>& Estado) override;
    /// Per component, the inflows less the outflows (stage 0 of the flow reader).
    bool LeerTasas(std::vector<double>& Tasas) override;
    bool CerrarPaso(const std::vector<double>& Estado) override;

protected:
    friend class TPlanEvaluacion;
    virtual bool EulerCalcularFlujos();
    virtual bool RungeKuttaCalcularFlujos();
    virtual double ValorDeArranque() const;
    virtual void PrepararListaMas(const TListaElementosEvaluacion& ListaElementos);
    virtual void PrepararListaMenos(const TListaElementosEvaluacion& ListaElementos);

    /// Component Componente of Flujo at stage Etapa.
    double LeerFlujo(const TElementoEvaluacion& Flujo, int32_t Componente, int32_t Etapa) const;
    /// Calls Sumar(value) for every flow component that feeds level component i at Etapa: a
    /// scalar level takes every component of the flow, a vector level the same component or
    /// the flow's last.
    void RecorrerFlujo(const TElementoEvaluacion& Flujo, int32_t i, int32_t Etapa,
                       const std::function<void(double)>& Sumar) const;

    // What a pass over the elements reads first, as in the base.
    TMetodoIntegracion FMetodo = mi_Euler;
    TValoresEvaluacion Resultado;
    /// Apart (null when none): only a material delay's input stock has one.
    std::unique_ptr<TLectorFlujo> FLectorFlujo;
    TListaAlimentadores ListaMas;
    TListaAlimentadores ListaMenos;
    std::vector<TAlimentador> AlimentadoresMas;
    std::vector<TAlimentador> AlimentadoresMenos;
    /// The stock being integrated, kept between steps so that a step does not allocate.
    std::vector<double> FNuevo;
};

/// A table function (INTLINEAL, INTSPLINE, INTPASO) of its input, or of the time without one.
class TElementoEvaluacionTabla : public TElementoEvaluacion {
public:
    TElementoEvaluacionTabla();
    ~TElementoEvaluacionTabla() override;

    /// Check mode: a test value; otherwise the table's value, 0 outside the components.
    double GetValor(int32_t Indice) const override;
    void CopiarValores(double* Destino, int32_t Cuantos) const override
    {
        TCustomElementoEvaluacion::CopiarValores(Destino, Cuantos);
    }
    void SetDimension(int32_t Value) override;
    bool Evaluarse() override;
    /// Reads the table from the definition; false when it is not one.
    bool Preparar(const TListaElementosEvaluacion& ListaElementos) override;
    /// Elemento must be a multiplier or an exogenous element in table mode
    /// (TErrorProgramacion otherwise). False without an incoming connection (the input is
    /// then the time).
    bool Asignar(TElemento* Elemento) override;

    const TDataTabla& Tabla() const { return *FTabla; }
    const double* DireccionValor(int32_t Indice) const override;
    size_t ValoresAsentables(TUsoValores Uso) const override;
    void AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque, TUsoValores Uso) override;

protected:
    virtual bool EvaluarTabla();

    std::string CadenaFuente;
    bool EstaPreparado = false;
    TElementoEvaluacion* Fuente = nullptr;
    TValoresEvaluacion Resultado;
    std::unique_ptr<TDataTabla> FTabla;
};

/// An information delay RETARDO(input, adjustment time, order, initial value): an n-th order
/// exponential smoothing of its input. The adjustment time and the order are whole numbers,
/// worked out once per run per component.
class TElementoEvaluacionRetardo : public TElementoEvaluacion, public IEstadoIntegrable {
public:
    /// Check mode: a test value; otherwise the output stage, 1 before the stages exist.
    double GetValor(int32_t Indice) const override;
    void CopiarValores(double* Destino, int32_t Cuantos) const override
    {
        TCustomElementoEvaluacion::CopiarValores(Destino, Cuantos);
    }
    /// Every stage of the component (not the input slot) takes Value: the delay goes on as if
    /// it had held Value all along. Nothing for a component without stages.
    void SetValor(int32_t Indice, double Value) override;
    bool Evaluarse() override;
    double SumaRetardo(int32_t Posicion) const override { return SumaNiveles(Posicion); }
    const TElementoEvaluacionRetardo* ComoRetardo() const override { return this; }

    /// The stages of component Posicion added up, the input slot left out; 0 without stages.
    double SumaNiveles(int32_t Posicion) const;
    /// The component's adjustment time and order; 0 for a component not worked out by a
    /// successful preparation of this run.
    int32_t GetTiempoDeAjuste(int32_t Indice) const;
    int32_t GetOrden(int32_t Indice) const;
    /// The number of components whose time and order were worked out.
    int32_t ComponentesCalculados() const;
    /// Stage Etapa (0 the output, the order the input slot) of a component; 0 when absent.
    double Nivel(int32_t Indice, int32_t Etapa) const;

    /// The stages of every worked-out component, input slots left out.
    void LeerEstado(std::vector<double>& Estado) const override;
    void PonerEstado(const std::vector<double>& Estado) override;
    /// Loads the input, then each stage's rate towards the one above it.
    bool LeerTasas(std::vector<double>& Tasas) override;
    bool CerrarPaso(const std::vector<double>& Estado) override;

protected:
    virtual bool PrepararRetardo();
    /// One step of the cascade.
    virtual void calcularNiveles();
    virtual bool sacarTokensYParametros();
    virtual bool BuscarValorARetardar();
    virtual bool CalcularTiempoDeAjuste();
    virtual bool TieneOrden() const { return numParametros > 2; }
    virtual bool CalcularOrden();
    virtual bool TieneValorInicial() const { return numParametros > 3; }
    virtual bool CalcularValorInicial();
    /// The stages, from the initial value of the equation or, where one was set from outside,
    /// from that one (through FijarEtapas).
    virtual void CrearNiveles();
    /// Every stage of component i (not the input slot) holds Valor.
    virtual void FijarEtapas(size_t i, double Valor);
    /// Loads the input into each component's input slot; false when the input cannot be had.
    virtual bool CargarEntrada();

    /// Tokens and Parametros of a call of Funcion; the adjustment time, order and initial value
    /// are the parameters from PrimerParametro on. False, notified, for a text of another shape;
    /// true with no parameter for an empty one.
    bool SepararParametros(const char* Funcion, size_t PrimerParametro);
    /// Resolver of Texto, then each component's text computed and taken to a whole number
    /// (halves to even, 0 or less gives 1) into Enteros; with Seguir the failed components are
    /// notified and skipped, otherwise the first failure ends it.
    bool CalcularEnteros(const std::string& Texto, std::vector<int32_t>& Enteros, bool Seguir);
    bool NivelesFinitos() const;
    /// The components whose stages one step moves (order and time worked out, stages built).
    size_t ComponentesConEtapas() const;
    /// The time one stage of component i holds material for: the adjustment time over the
    /// order.
    double TiempoDeEtapa(size_t i) const;

    std::vector<int32_t> FTiempoDeAjuste;
    std::vector<int32_t> FOrden;
    std::string txtParametroTA;
    std::string txtParametroOrden;
    std::string txtParametroValorInicial;
    std::vector<double> ValInicial;
    Arrayofstring Parametros;
    Arrayofstring Tokens;
    std::vector<std::vector<double>> Niveles;
    TElementoEvaluacion* ValorARetardar = nullptr;
    int32_t numParametros = 0;
};

/// A parameter: computed at a run's first evaluation only.
class TElementoEvaluacionParametro : public TElementoEvaluacion {
public:
    bool Evaluarse() override;
    TFormaEnPlan FormaEnPlan() const override;
};

/// A previous value: what its input had at the previous step; its equation gives the value of
/// the run's first step.
class TElementoEvaluacionInicial : public TElementoEvaluacion {
public:
    /// Check mode: a test value. Raises TErrorProgramacion outside 0..Dimension-1.
    double GetValor(int32_t Indice) const override;
    void CopiarValores(double* Destino, int32_t Cuantos) const override
    {
        TCustomElementoEvaluacion::CopiarValores(Destino, Cuantos);
    }
    /// The value held until the next copy of the input.
    void SetValor(int32_t Indice, double Value) override;
    void SetDimension(int32_t Value) override;
    bool Evaluarse() override;
    /// The first mandatory feeder becomes the input; no feeder is then substituted.
    bool Preparar(const TListaElementosEvaluacion& ListaElementos) override;

    const TElementoEvaluacion* Entrada() const { return ElementoRetardado; }
    const double* DireccionValor(int32_t Indice) const override;
    size_t ValoresAsentables(TUsoValores Uso) const override;
    void AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque, TUsoValores Uso) override;

protected:
    TElementoEvaluacion* ElementoRetardado = nullptr;
    TValoresEvaluacion ValorAnterior;
};

/// The hidden input stock of a material delay: at every integration its value becomes the sum
/// of the inflows' current values (a rate: no DT, outflows ignored).
class TElementoEvaluacionEntradaRM : public TElementoEvaluacionNivel {
protected:
    bool EulerCalcularFlujos() override;
    double ValorDeArranque() const override { return 0.0; }
};

/// A material delay RETARDOMAT(adjustment time, order, initial content per stage): material
/// from its inflows moves through a cascade of stocks and leaves at the rate its output flow
/// reads. Material is conserved: the stages' content changes by exactly what came in minus
/// what went out.
class TElementoEvaluacionRetardoMaterial : public TElementoEvaluacionRetardo {
public:
    TElementoEvaluacionRetardoMaterial();
    ~TElementoEvaluacionRetardoMaterial() override;

    /// The output rate, also in check mode. Raises TErrorProgramacion outside the components.
    /// A value set (SetValor, SetValorInicial) is an output rate too: every stage takes the
    /// content that flows out at that rate.
    double GetValor(int32_t Indice) const override;
    void CopiarValores(double* Destino, int32_t Cuantos) const override
    {
        TCustomElementoEvaluacion::CopiarValores(Destino, Cuantos);
    }
    void SetDimension(int32_t Value) override;
    void SetEvaluador(TEvaluador* Value) override;
    bool Evaluarse() override;
    bool Preparar(const TListaElementosEvaluacion& ListaElementos) override;
    /// Elemento must be a level (the material delay): its inflows feed the input stock.
    bool Asignar(TElemento* Elemento) override;
    void Reiniciar() override;

    const TElementoEvaluacionNivel& Entrada() const { return *FEntrada; }
    /// The output rate as it was when the current step began: what another delay fed by this
    /// one takes in, whichever of the two moves first in the step.
    double SalidaAlEmpezarPaso(int32_t Indice) const;

    /// The output rate follows the first stage.
    void PonerEstado(const std::vector<double>& Estado) override;
    /// Loads the inflows; the last stage gains them and loses its content over its time.
    bool LeerTasas(std::vector<double>& Tasas) override;
    bool CerrarPaso(const std::vector<double>& Estado) override;

protected:
    bool PrepararRetardo() override;
    void calcularNiveles() override;
    bool sacarTokensYParametros() override;
    bool BuscarValorARetardar() override;
    bool TieneOrden() const override { return numParametros > 1; }
    bool TieneValorInicial() const override { return numParametros > 2; }
    bool CargarEntrada() override;
    void FijarEtapas(size_t i, double Valor) override;

    bool SalidaFinita() const;

    std::vector<double> Salida;
    /// Salida before the step numbered FPasoMovido moved the stages; -1 when none has.
    std::vector<double> FSalidaAnterior;
    int32_t FPasoMovido = -1;
    std::unique_ptr<TElementoEvaluacionEntradaRM> FEntrada;
};

/// The output flow of a material delay: the delay's output rate.
class TElementoEvaluacionFlujoSalidaRM : public TElementoEvaluacion {
public:
    /// unRetardo: the material delay's name; empty raises TErrorProgramacion.
    explicit TElementoEvaluacionFlujoSalidaRM(const std::string& unRetardo);

    /// The delay's output rate of the component, 0 when the delay was not found. Raises
    /// TErrorProgramacion for a negative index.
    double GetValor(int32_t Indice) const override;
    void CopiarValores(double* Destino, int32_t Cuantos) const override
    {
        TCustomElementoEvaluacion::CopiarValores(Destino, Cuantos);
    }
    bool Evaluarse() override;
    bool Preparar(const TListaElementosEvaluacion& ListaElementos) override;

    const std::string& NombreRetardo() const { return retardoStr; }
    /// The delay's output rate as the current step began; 0 when the delay was not found.
    double ValorAlEmpezarPaso(int32_t Indice) const;

protected:
    std::string retardoStr;
    TElementoEvaluacionRetardoMaterial* retardo = nullptr;
};
