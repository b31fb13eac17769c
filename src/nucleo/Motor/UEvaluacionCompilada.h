#pragma once

// The compiled evaluation path of an evaluation element. The element's equation is substituted
// and rewritten once per preparation, the way the textual path does it at every step, but with
// an argument slot ("%5", "%6", ...) where the textual path writes a feeder's value. What the
// text alone decides (index forms, names that would merge, missing mandatory feeders,
// SUMARETARDO, the calls AND, OR, IF, RETARDO, RETARDOMAT and the user functions, syntax) is
// decided once. What depends on values is kept for run time in the textual path's order: the
// feeders are read in substitution order, a rewritten call's arguments are computed before the
// call, IF computes its condition and then only the branch it chooses, and random draws and
// user functions happen where the text would make them.
//
// Used by one thread at a time, as its element is. A form whose text runs its program alone
// (no rewritten call, no IF, no name left to the evaluator) may be shared with the elements of
// other engines that compile an equal text (TFormasCompiladas): nothing in it is written while
// it runs, as each element runs it over its own slots and value stack.

#include "Formulas/FC.h"
#include "Formulas/FCLib.h"
#include "Formulas/FCUtils.h"
#include "Formulas/UFunciones.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class TElementoEvaluacion;
class TEvaluador;
class TListaElementosEvaluacion;
struct TReferenciaAlimentador;

class TEvaluacionCompilada {
public:
    /// Compiles Definicion for an element of Dimension components fed by Obligatorios and
    /// Opcionales (borrowed until the element's next preparation), with the internal functions
    /// of Evaluador and the user functions installed now. Never fails: a failure the text
    /// decides becomes part of the compiled form, and a text this path does not take leaves it
    /// not Compilable.
    TEvaluacionCompilada(const std::string& Definicion, int32_t Dimension,
                         const TListaAlimentadores& Obligatorios,
                         const TListaAlimentadores& Opcionales, bool ExigirObligatorios,
                         const TEvaluador& Evaluador);
    ~TEvaluacionCompilada();
    TEvaluacionCompilada(const TEvaluacionCompilada&) = delete;
    TEvaluacionCompilada& operator=(const TEvaluacionCompilada&) = delete;

    /// False when some text is one the textual path must evaluate (see the .cpp).
    bool Compilable() const { return FCompilable; }
    /// Still the compiled form of the element: same dimension and rule on mandatory feeders,
    /// every feeder of the same dimension and kind, the same user functions installed. The
    /// feeders are not read again while no element's dimension or kind has changed since they
    /// last were (gCambiosDeForma).
    bool Vigente(int32_t Dimension, bool ExigirObligatorios) const;

    enum TResultadoLectura : uint8_t {
        rlLeidos,             // every slot holds its value
        rlSustitucionFallida, // the substitution fails (the element fails) after its reads
        rlTextual             // a read raised: the textual path must do this evaluation
    };
    /// Reads every feeder value into its slot, in the order the substitution reads them; with
    /// Reproduccion each value is rounded as writing and reading it as text would.
    TResultadoLectura LeerAlimentadores(bool Reproduccion);
    /// Computes component Componente as TEvaluador::ResolverEcuacion computes its substituted
    /// text: false, with Resultado 0, where that fails. Raises what that raises
    /// (TErrorProgramacion).
    bool Calcular(TEvaluador& Evaluador, int32_t Componente, bool Reproduccion,
                  double& Resultado);

    /// The number of programs compiled or taken from another engine's element (components of
    /// equal text share theirs).
    int Programas() const;

    /// What an argument slot of a component's program reads.
    struct TLecturaRanura {
        const TElementoEvaluacion* Alimentador = nullptr;
        int32_t Componente = 0; // the feeder's
        bool Suma = false;      // SUMARETARDO of a delay rather than the value
    };
    /// The program of component Componente when computing the component is running that program
    /// alone over the reserved values and the slots (and the evaluator for the names and
    /// functions left to it): no rewritten call, a substitution that succeeds. Ranuras then
    /// tells what each argument from %5 on reads. nullptr otherwise.
    const TFormulaCompilerE* ProgramaDirecto(int32_t Componente,
                                             std::vector<TLecturaRanura>& Ranuras) const;

private:
    friend class TFormasCompiladas;
    struct TBloque;
    struct TAccion;
    struct TForma;
    struct TComponente {
        TForma* Forma = nullptr;
        double* X = nullptr;           // the arguments (Forma->Ranuras): reserved values, slots
        uint8_t* Valida = nullptr;     // the slot's value can be written into a text
        std::vector<uint8_t> Eleccion; // per IF node: the branch chosen, 1 or 2
        std::vector<size_t> Largo;     // where the form measures: each slot's value as text
        bool HayInvalidas = false;
    };
    struct TLectura {
        const TElementoEvaluacion* Alimentador;
        int32_t Componente;   // the feeder's
        bool Suma;            // SUMARETARDO of a delay rather than the value
        int32_t Destino;      // this element's component
        int32_t Ranura;       // the slot in that component
    };
    struct TAlimentadorVisto {
        const TElementoEvaluacion* Alimentador;
        int32_t Dimension;
        TTipoElementoEvaluador Tipo;
    };

    // Compilation
    void Sustituir(std::span<const TReferenciaAlimentador> Alimentadores,
                   std::vector<std::string>& Tokens, int32_t Componente, int32_t Destino,
                   int32_t& Siguiente, std::vector<uint8_t>& Reemplazados);
    TForma* FormaDe(const std::string& Texto, int32_t Ranuras);
    /// The value stack deep enough for Programa.
    void Apilar(const TFormulaCompilerE& Programa);
    /// The components' arguments and validity and the value stack, in one block.
    void Reservar();
    bool Expandir(std::string& Texto, TBloque& Bloque, int Nivel, TForma& Forma);
    bool ExpandirLlamadas(std::string& Texto, const TEFuncion& Funcion, uint8_t Clase,
                          int32_t Usuario, TBloque& Bloque, int Nivel, TForma& Forma);
    bool Reemplazo(uint8_t Clase, int32_t Usuario, std::vector<std::string>& Argumentos,
                   std::string& Texto, TBloque& Bloque, int Nivel, TForma& Forma);
    void CompilarBloque(TBloque& Bloque, TForma& Forma);
    void EnlazarSi(TBloque& Bloque, TForma& Forma);
    void AcotarBloque(TBloque& Bloque, TForma& Forma);
    size_t Cota(const TBloque& Bloque, const TForma& Forma) const;

    // Run time
    void Escribir(TComponente& C, int32_t Ranura, double Valor, bool Redondear);
    bool ComoTexto(double Valor, double& Leido);
    bool Acciones(TBloque& Bloque);
    bool CalcularBloque(TBloque& Bloque, double& Resultado);
    bool Evaluar(const TBloque& Bloque, double& Resultado);
    bool Valido(const TBloque& Bloque) const;
    double Correr(const TBloque& Bloque);
    size_t Longitud(const TBloque& Bloque) const;
    std::span<const double> Argumentos() const;
    double Variable(const std::string& Nombre);
    double Funcion(const std::string& Nombre, std::span<const double> X);

    // The evaluator's library, bound to each program while it is compiled.
    TFormulaLib& FLibreria;
    bool FCompilable = true;
    bool FSustitucionFallida = false;
    int32_t FDimension;
    bool FExigirObligatorios;
    // Every feeder had a dimension when read: a change of any of them counts in
    // gCambiosDeForma, which stood at FCambiosVistos when they were last read.
    bool FFormasContadas = true;
    mutable uint64_t FCambiosVistos = 0;
    const TEvaluador& FEvaluadorCompilacion;
    uint64_t FVersionRegistro;
    TRegistroFunciones FRegistro; // keeps the user functions called loaded
    std::vector<TAlimentadorVisto> FAlimentadores;
    std::vector<TLectura> FLecturas;
    // Compiled here, or taken from another engine's element (Compartida: nothing in it is
    // written).
    std::vector<std::shared_ptr<TForma>> FFormas;
    // A scalar, the most of a model, keeps its one component here; any other dimension in
    // FVarios.
    TComponente FEscalar;
    std::unique_ptr<TComponente[]> FVarios;
    std::span<TComponente> FComponentes;
    // What an evaluation writes, sized once: every component's arguments, then the value stack
    // of the shared forms' programs, then every component's slot validity.
    std::unique_ptr<double[]> FMemoria;
    double* FPila = nullptr;
    size_t FProfundidadPila = 0;

    // The evaluation under way.
    TEvaluador* FEvaluador = nullptr;
    TComponente* FActual = nullptr;
    bool FReproduccion = false;
    TInternalExprArray FItems; // reading a value back from its text
};

/// The compiled forms that the engines of one analysis share as they prepare side by side: an
/// equation text whose form may be shared (see above) is compiled once for all of them. Safe
/// from any thread. It holds no form: each lives as long as a compiled equation holds it.
class TFormasCompiladas {
public:
    TFormasCompiladas() = default;
    /// In front of Comunes, the forms of all the engines of an analysis: a form is looked for
    /// here first and then there, and one found there is kept here too, so that an engine's
    /// equal texts ask the common forms, whose lock all the engines take, once. A form compiled
    /// here is offered to both.
    explicit TFormasCompiladas(std::shared_ptr<TFormasCompiladas> Comunes)
        : FComunes(std::move(Comunes))
    {
    }
    TFormasCompiladas(const TFormasCompiladas&) = delete;
    TFormasCompiladas& operator=(const TFormasCompiladas&) = delete;

    /// How many compilations took a form compiled by another.
    int Compartidas() const;

private:
    friend class TEvaluacionCompilada;
    using TForma = TEvaluacionCompilada::TForma;
    std::shared_ptr<const TForma> Tomar(const std::string& Clave);
    void Ofrecer(const std::string& Clave, const std::shared_ptr<const TForma>& Forma);

    const std::shared_ptr<TFormasCompiladas> FComunes;
    mutable std::mutex FCerrojo;
    std::unordered_map<std::string, std::weak_ptr<const TForma>> FFormas;
    int FCompartidas = 0;
};
