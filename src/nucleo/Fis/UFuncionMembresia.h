#pragma once

#include "Formulas/UProcesos.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TEvaluador;

using ArrayOfExtended = std::vector<double>;
using ArrayOfInteger = std::vector<int32_t>;
using ArrayOfBoolean = std::vector<bool>;

/// A name and the text of its value.
struct TParametroMembresia {
    std::string Nombre;
    std::string Valor;
};
using TListaParametros = std::vector<TParametroMembresia>;

/// A number as formula text: up to 15 significant digits, "." as decimal point, "E" exponent.
std::string NumeroATexto(double x);
/// texto with each name, in order, replaced by "(" + its value + ")" (ignoring case, also inside
/// longer words); the text unchanged when the lists differ in length.
std::string SustituirValores(const std::string& texto, const Arrayofstring& nombres,
                             const ArrayOfExtended& valores);
std::string SustituirParametros(const std::string& texto, const TListaParametros& lista);
/// Computes each item of the bracketed list expresiones with the bracketed names given the
/// values; empty when names and values differ in number. Raises TErrorFis (text of 1011, a blank
/// and the item) for an item that does not compute.
ArrayOfExtended EvaluarExpresiones(const std::string& nombres, const ArrayOfExtended& valores,
                                   const std::string& expresiones);
/// Reads numbers typed by a user, separated by commas or by blanks, with or without brackets:
/// normalizado becomes the bracketed list and valores the numbers; both empty when a number
/// does not read. Never raises.
void LeerListaDeValores(const std::string& texto, std::string& normalizado,
                        ArrayOfExtended& valores);

/// A real interval; both ends included unless marked open.
class TDominio {
public:
    TDominio() = default;
    TDominio(double limiteInferior, double limiteSuperior);

    /// The smaller value becomes the lower end.
    void setIntervalo(double limiteInferior, double limiteSuperior);
    bool estaEnIntervalo(double valor) const;
    /// The overlap of both intervals, or nullptr when they do not overlap.
    std::unique_ptr<TDominio> Interseccion(const TDominio& Dominio) const;

    double LimiteInferior() const { return FLimiteInferior; }
    double LimiteSuperior() const { return FLimiteSuperior; }
    bool esAbiertoInferior() const { return FesAbiertoInferior; }
    bool esAbiertoSuperior() const { return FesAbiertoSuperior; }
    void SetLimiteInferior(double Valor) { FLimiteInferior = Valor; }
    void SetLimiteSuperior(double Valor) { FLimiteSuperior = Valor; }
    void SetEsAbiertoInferior(bool Valor) { FesAbiertoInferior = Valor; }
    void SetEsAbiertoSuperior(bool Valor) { FesAbiertoSuperior = Valor; }

private:
    double FLimiteInferior = 0.0;
    bool FesAbiertoInferior = false;
    double FLimiteSuperior = 0.0;
    bool FesAbiertoSuperior = false;
};

enum class TTipoFuncion : uint8_t {
    Linea,
    Campana,
    Constante,
    Parabola,
    Izquierda_S,
    Derecha_S,
    Izquierda_S_Inv,
    Derecha_S_Inv
};
inline constexpr int kNumTiposFuncion = 8;

/// The kind's name as text ("Linea" ... "Derecha_S_Inv").
const char* NombreTipoFuncion(TTipoFuncion Tipo);

/// One formula in one free variable over one interval. The formulas of the segment kinds are
/// computed directly when their parameters are numbers or parenthesised expressions, with the
/// values the formula text would give; any other formula goes through its own evaluator.
/// Used by one thread at a time.
class TFuncion {
public:
    TFuncion();
    explicit TFuncion(std::string VariableIndependiente);
    ~TFuncion();
    TFuncion(const TFuncion&) = delete;
    TFuncion& operator=(const TFuncion&) = delete;

    /// Writes the texts into the kind's formula as they stand; raises TErrorFis 1062 when their
    /// number is not the kind's. Then tries the formula at the interval's lower end.
    void setFuncion(TTipoFuncion funcion, const Arrayofstring& parametros, const TDominio& Dominio);
    /// The same with each value written as "(" + number + ")".
    void setFuncion(TTipoFuncion funcion, const ArrayOfExtended& parametros,
                    const TDominio& Dominio);
    /// Any formula in the free variable, with the pairs' values written in.
    void setFuncion(const std::string& funcion, const TListaParametros& parametros,
                    const TDominio& Dominio);

    /// Outside the interval: 0 and true. A segment whose trial failed: false, Resultado
    /// untouched. Otherwise the formula's value and whether it computed.
    bool evaluarFuncion(double elemento, double& Resultado) const;
    bool EstaEnIntervalo(double elemento) const { return FDominio.estaEnIntervalo(elemento); }

    const std::string& definicion() const { return Fdefinicion; }
    const std::string& VariableIndependiente() const { return FVariableIndependiente; }
    bool HayErrorEnFuncion() const { return FHayErrorEnFuncion; }
    const TDominio& Dominio() const { return FDominio; }

private:
    void PrepararCalculoDirecto(TTipoFuncion funcion, const Arrayofstring& parametros);
    void Probar();
    bool Calcular(double x, double& Resultado) const;
    bool CalcularDirecto(double x, double& Resultado) const;

    TDominio FDominio;
    std::string Fdefinicion;
    std::string FVariableIndependiente = "x";
    bool FHayErrorEnFuncion = false;
    // The direct computation: the kind and its parameter values (or that one did not compute).
    bool FDirecto = false;
    bool FParametrosFallan = false;
    TTipoFuncion FTipo = TTipoFuncion::Constante;
    double FP[3] = {0.0, 0.0, 0.0};
    mutable std::unique_ptr<TEvaluador> FEvaluador;  // created when a text must be computed
};

enum class TTipoFuncionMembresia : uint8_t {
    Triangular,
    Trapezoidal,
    Singleton,
    Tipo_S,
    Tipo_S_Inv,
    Tipo_Pi
};
inline constexpr int kNumTiposFuncionMembresia = 6;

/// "Triangular", "Trapezoidal", "Singleton", "Tipo_S", "Tipo_Z", "Tipo_Pi".
const char* NombreTipoFuncionMembresia(TTipoFuncionMembresia Tipo);
/// The kind of an exact (case-sensitive) name; false when none.
bool TipoFuncionMembresiaDeNombre(const std::string& Nombre, TTipoFuncionMembresia& Tipo);

/// A membership function defined segment by segment, built from the construction table of its
/// kind. Its value is a degree in [0, 1].
class TFuncionMembresia {
public:
    TFuncionMembresia() = default;
    TFuncionMembresia(const TFuncionMembresia&) = delete;
    TFuncionMembresia& operator=(const TFuncionMembresia&) = delete;

    /// Appends the kind's segments for the values. False when a segment failed its trial (it
    /// then yields nothing). Raises TErrorFis 1062 to 1065 or 1011; the segments built so far
    /// stay.
    bool CrearFuncion(TTipoFuncionMembresia funcion, const ArrayOfExtended& parametros);
    /// The degree at Entrada, which is first brought into the overall domain.
    double evaluarFuncion(double Entrada) const;
    std::string getNombre() const { return NombreTipoFuncionMembresia(FTipoFuncionMembresia); }

    TDominio& dominio() { return Fdominio; }
    const TDominio& dominio() const { return Fdominio; }
    TTipoFuncionMembresia TipoFuncionMembresia() const { return FTipoFuncionMembresia; }
    double PuntoDeReferencia() const { return FPuntoDeReferencia; }
    const std::vector<std::unique_ptr<TFuncion>>& Funciones() const { return FFunciones; }

private:
    std::vector<std::unique_ptr<TFuncion>> FFunciones;
    TDominio Fdominio;
    TTipoFuncionMembresia FTipoFuncionMembresia = TTipoFuncionMembresia::Triangular;
    double FPuntoDeReferencia = 0.0;
};
