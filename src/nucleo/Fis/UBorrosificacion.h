#pragma once

#include "Fis/UConjuntoBorroso.h"
#include "Fis/UPertenencia.h"

#include <cstdint>
#include <optional>
#include <string>

class TListaVariableLinguistica;
class TOperadorFIS;
class TVariableLinguistica;

/// Base of the fuzzifier and the defuzzifier.
class TEntidad {
public:
    virtual ~TEntidad() = default;
    bool EstaListo() const { return FEstaListo; }

protected:
    bool FEstaListo = false;
    int NumeroReferencias = 0;
};

/// Turns named crisp inputs into facts by composing each input's fuzzifier with its sets.
class TBorrosificador : public TEntidad {
public:
    /// Keeps the input variables and the t-norm and t-conorm (none owned).
    bool preparar(TListaVariableLinguistica* listaVariableLinguistica, TOperadorFIS* tnorma,
                  TOperadorFIS* conorma);
    /// The facts of every input named in listaUnidad, in order; empty when there are none or
    /// anything fails. Never raises.
    TListaPertenencia calcularPertenencias(const TListaUnidad& listaUnidad) const;

private:
    void Borrosificar(const TVariableLinguistica& V, double x, TListaPertenencia& Hechos) const;

    TOperadorFIS* Ftnorma = nullptr;
    TOperadorFIS* Fconorma = nullptr;
    TListaVariableLinguistica* FlistaVariablesLinguisticas = nullptr;
};

enum class TTipoDeBorrosificador : uint8_t {
    Deborrosificador_Singleton,
    Centro_Masa,
    Media_D_Centros
};
inline constexpr int kNumTiposDeBorrosificador = 3;

/// "Deborrosificador_Singleton", "Centro_Masa", "Media_D_Centros".
const char* NombreTipoDeBorrosificador(TTipoDeBorrosificador Tipo);

/// Turns the modified output sets back into one crisp value per output variable.
class TDeborrosificador : public TEntidad {
public:
    /// Keeps the output variables and the aggregation, implication and complement (none owned).
    bool preprar(TListaVariableLinguistica* listaVariableLinguistica, TOperadorFIS* agregacion,
                 TOperadorFIS* implicacion, TOperadorFIS* complemento);
    void crear(TTipoDeBorrosificador tipoDeBorrosificador) { FnombreBorrosificador = tipoDeBorrosificador; }
    /// By exact name; raises TErrorFis (text of 1079) when there is none.
    void crear(const std::string& nombreBorrosificador);
    /// By name ignoring case; raises TErrorFis 1079 when there is none.
    static TTipoDeBorrosificador getDefinicion(const std::string& tipoBorrosificador);
    TTipoDeBorrosificador nombreBorrosificador() const { return FnombreBorrosificador; }
    int numeroPuntosEvaluacion() const { return FnumeroPuntosEvaluacion; }

    /// One value per output variable in order, named after it; nullopt when the singleton or
    /// the centre-of-mass method fails. The mean of centres leaves out a variable whose value
    /// fails and writes what failed into Fallo (the first failure; "Error", the kind of error,
    /// "msj: " and its text). Nothing is shown: this may run on a run thread.
    std::optional<TListaUnidad> desBorrosificar(std::string* Fallo = nullptr) const;

private:
    double Singleton(const TVariableLinguistica& V) const;
    double MediaDeCentros(const TVariableLinguistica& V) const;

    TTipoDeBorrosificador FnombreBorrosificador = TTipoDeBorrosificador::Deborrosificador_Singleton;
    TOperadorFIS* Fagregacion = nullptr;
    TOperadorFIS* Fimplicacion = nullptr;
    TOperadorFIS* Fcomplemento = nullptr;
    TListaVariableLinguistica* FlistaVariableLinguistica = nullptr;
    int FnumeroPuntosEvaluacion = 5000;
};

/// Areas and centroids by the composite Simpson rule.
class TGeometria {
public:
    /// Area and centroid of the set over its function's domain, and of its complement over the
    /// universe. A failure ends the computation silently, leaving 0 in what was not reached.
    static FiguraGeometrica getCaracteristicasGeo(const TConjunto& conjunto,
                                                  TOperadorFIS& complemento, int numeroPuntosEva);
    /// The centroid of the aggregated output of V over its universe (its middle when the output
    /// is 0 everywhere).
    /// The aggregated output of V at x as its last inference left it: what the centre of mass
    /// integrates there.
    static double ValorAgregado(const TVariableLinguistica& V, TOperadorFIS& implicacion,
                                TOperadorFIS& complemento, TOperadorFIS& agregacion, double x);
    static double calcularCentroMasa(const TVariableLinguistica& VariableLinguistica,
                                     TOperadorFIS& implicacion, TOperadorFIS& complemento,
                                     TOperadorFIS& agregacion, int numeroPuntos);
    /// The same value, bit for bit, from each set's degrees kept at the points
    /// (TConjunto::GradosEnMalla) and the operators applied a set at a time; as fast as an
    /// inference at every step of a run needs.
    static double calcularCentroMasaEnMalla(const TVariableLinguistica& VariableLinguistica,
                                           TOperadorFIS& implicacion, TOperadorFIS& complemento,
                                           TOperadorFIS& agregacion, int numeroPuntos);
    /// The area of the set after implication with its modifier at indice, the complement
    /// taken when that modifier's rule negated the set. Raises TErrorFis (text of 1022) for a
    /// position that is not there.
    static double calcularArea(const TConjunto& conjunto, TOperadorFIS& implicacion,
                               TOperadorFIS& complemento, int indice, int numeroPuntos);
    static double calcularArea(const TConjunto& conjunto, TOperadorFIS& implicacion, int indice,
                               int numeroPuntos);
};
