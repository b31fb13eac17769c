#pragma once

#include "Fis/UFuncionMembresia.h"

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

class TEvaluador;

enum class TipoT_Norma : uint8_t { TN_Minimo, TN_Producto, TN_Max };
enum class TipoT_CoNorma : uint8_t { TCN_Maximo, TCN_Suma, TCN_Min };
enum class TipoImplicacion : uint8_t {
    IMP_MIN,
    IMP_Producto,
    IMP_ReglaAritmetica,
    IMP_ReglaMaxMin,
    IMP_ReglaBooleana,
    IMP_ReglaCoguen
};
enum class TipoComplemento : uint8_t { ComplementoA };
enum class TipoAgregacion : uint8_t { Maximo, Suma, Min, SumaAritmetica };
/// The keyword set of a rule text.
enum class TipoIdioma : uint8_t { Interno, Esp, Ing };

inline constexpr int kNumTNormas = 3;
inline constexpr int kNumTCoNormas = 3;
inline constexpr int kNumImplicaciones = 6;
inline constexpr int kNumComplementos = 1;
inline constexpr int kNumAgregaciones = 4;
inline constexpr int kNumIdiomas = 3;

/// A system's choice of operators, one byte each in this order.
struct TOperadoresElegidos {
    TipoT_Norma TNorma = TipoT_Norma::TN_Minimo;
    TipoT_CoNorma TCoNorma = TipoT_CoNorma::TCN_Maximo;
    TipoImplicacion Implicacion = TipoImplicacion::IMP_MIN;
    TipoComplemento Complemento = TipoComplemento::ComplementoA;
    TipoAgregacion Agregacion = TipoAgregacion::Maximo;
    friend bool operator==(const TOperadoresElegidos&, const TOperadoresElegidos&) = default;
};

/// A formula over named operands, computed by a formula evaluator that its owner lends it.
class TOperador {
public:
    TOperador() = default;
    virtual ~TOperador() = default;

    /// Definicion with each variable replaced by the value text at its position, or, with no
    /// values, by a trial number. Raises TErrorFis 1039 without variables or with a different
    /// number of values.
    static std::string getDefinicionOperador(const std::string& Definicion,
                                             const Arrayofstring& Variables,
                                             const Arrayofstring& Valores);
    /// Sets the formula after a trial; raises TErrorFis 1067 without evaluator and 1039 when the
    /// trial does not compute.
    virtual void setDefinicionOperador(const std::string& Definicion,
                                       const Arrayofstring& Variables);
    /// The formula for the operands A; raises TErrorFis 1066 when not ready and 1062 for a
    /// wrong number of operands. False when it does not compute.
    bool calcular(const ArrayOfExtended& A, double& Resultado);
    /// Always false; nothing changes.
    bool calcular(const ArrayOfBoolean& A, bool& Resultado);

    bool EstaListo() const { return FListo && FEvaluador != nullptr; }
    TEvaluador* Evaluador() const { return FEvaluador; }
    /// Lends the evaluator (not owned).
    void SetEvaluador(TEvaluador* Evaluador) { FEvaluador = Evaluador; }
    const std::string& DefinicionOperador() const { return FDefinicionOperador; }
    const Arrayofstring& Parametros() const { return FParametros; }

private:
    std::string FDefinicionOperador;
    Arrayofstring FParametros;
    TEvaluador* FEvaluador = nullptr;
    bool FListo = false;
};

/// An operator of the fuzzy tables. The table formulas are computed directly, with the values
/// the formula texts give; any other formula through the evaluator.
class TOperadorFIS : public TOperador {
public:
    void setDefinicionOperador(const std::string& Definicion,
                               const Arrayofstring& Variables) override;
    void setOperador(TipoT_Norma Operador);
    void setOperador(TipoT_CoNorma Operador);
    void setOperador(TipoImplicacion Operador);
    void setOperador(TipoComplemento Operador);
    void setOperador(TipoAgregacion Operador);

    /// The table formula with the operand texts a and b written in.
    static std::string getDefinicion(TipoT_Norma t_norma, const std::string& a,
                                     const std::string& b);
    static std::string getDefinicion(TipoT_CoNorma t_conorma, const std::string& a,
                                     const std::string& b);
    static std::string getDefinicion(TipoImplicacion implicacion, const std::string& a,
                                     const std::string& b);
    static std::string getDefinicion(TipoComplemento complemento, const std::string& a);

    /// The kind of a name of the editor's lists (ignoring case; the last match wins); raises
    /// TErrorFis "poner error:..." when none matches.
    static TipoT_Norma ValorTipoTNorma(const std::string& Nombre);
    static TipoT_CoNorma ValorTipoTCoNorma(const std::string& Nombre);
    static TipoImplicacion ValorTipoImplicacion(const std::string& Nombre);
    static TipoComplemento ValorTipoComplemento(const std::string& Nombre);
    static TipoAgregacion ValorTipoAgregacion(const std::string& Nombre);

    /// The names of the editor's lists, in the order of the enumerations.
    static const std::vector<std::string>& NombresTNorma();
    static const std::vector<std::string>& NombresTCoNorma();
    static const std::vector<std::string>& NombresImplicacion();
    static const std::vector<std::string>& NombresComplemento();
    static const std::vector<std::string>& NombresAgregacion();

    /// The operator with Ua = A and Ub = B: 0 when it does not compute. Raises TErrorFis 1066
    /// when not ready.
    double calcular(double A, double B);
    double calcular(double A);
    using TOperador::calcular;
    /// R[k] = calcular(A[k], B[k]) for k < n, or calcular(A[k], BFijo) when B is nullptr; R may
    /// be A or B. The checks are made once, before any value; the values are calcular's.
    void CalcularLote(const double* A, const double* B, double BFijo, double* R, size_t n);
    /// R[k] = calcular(A[k]) for k < n; R may be A.
    void CalcularLote(const double* A, double* R, size_t n);

    /// The operator of that kind at finite operands as its formula computes them; false where
    /// the formula does not compute.
    static bool Calcular(TipoT_Norma Operador, double A, double B, double& Resultado);
    static bool Calcular(TipoT_CoNorma Operador, double A, double B, double& Resultado);
    static bool Calcular(TipoImplicacion Operador, double A, double B, double& Resultado);
    static bool Calcular(TipoComplemento Operador, double A, double& Resultado);

private:
    enum class TFormula : uint8_t {
        Otra,
        Minimo,
        Producto,
        DiferenciaAcotada,
        Maximo,
        SumaProbabilistica,
        SumaAcotada,
        ReglaAritmetica,
        ReglaMaxMin,
        ReglaBooleana,
        ReglaCoguen,
        Complemento,
        SumaAritmetica
    };
    static TFormula Directa(TipoT_Norma Operador);
    static TFormula Directa(TipoT_CoNorma Operador);
    static TFormula Directa(TipoImplicacion Operador);
    static TFormula Directa(TipoAgregacion Operador);
    void Fijar(const char* Formula, bool DosOperandos, TFormula Directa);
    static bool CalcularDirecto(TFormula Formula, double a, double b, double& Resultado);
    static void LoteDirecto(TFormula Formula, const double* A, const double* B, double BFijo,
                            double* R, size_t n);

    TFormula FDirecta = TFormula::Otra;
};

/// The five operators of one system.
class TOperadoresFIS {
public:
    /// Lends each operator the evaluator and sets its formula, in the order t-norm, t-conorm,
    /// implication, complement, aggregation. A failure leaves it not ready and passes on.
    void Preparar(TipoT_Norma tnorma, TipoT_CoNorma tconorma, TipoImplicacion implicacion,
                  TipoComplemento complemento, TipoAgregacion agregacion, TEvaluador* Evaluador);
    void setTNorma(TipoT_Norma Operador) { FTNorma.setOperador(Operador); }
    void setTConorma(TipoT_CoNorma Operador) { FTConorma.setOperador(Operador); }
    void setImplicacion(TipoImplicacion Operador) { FImplicacion.setOperador(Operador); }
    void setComplemento(TipoComplemento Operador) { FComplemento.setOperador(Operador); }
    void setAgregacion(TipoAgregacion Operador) { FAgregacion.setOperador(Operador); }

    TOperadorFIS& TNorma() { return FTNorma; }
    TOperadorFIS& TConorma() { return FTConorma; }
    TOperadorFIS& Implicacion() { return FImplicacion; }
    TOperadorFIS& Complemento() { return FComplemento; }
    TOperadorFIS& Agregacion() { return FAgregacion; }
    bool Listo() const { return FListo; }

private:
    TOperadorFIS FTNorma, FTConorma, FImplicacion, FComplemento, FAgregacion;
    bool FListo = false;
};
