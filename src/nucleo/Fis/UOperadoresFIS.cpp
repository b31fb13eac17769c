#include "Fis/UOperadoresFIS.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct TFilaOperador {
    const char* Formula;
    const char* Nombre;
};

constexpr std::array<TFilaOperador, kNumTNormas> kTNormas{{
    {"MIN(Ua,Ub)", "Minimo"},
    {"(Ua*Ub)", "Podructo"},
    {"MAX(0,(Ua)+(Ub)-1)", "TN_Maximo"},
}};
constexpr std::array<TFilaOperador, kNumTCoNormas> kTCoNormas{{
    {"MAX(Ua,Ub)", "TCN_Maximo"},
    {"((Ua)+(Ub)-(Ua*Ub))", "TCN_Suma"},
    {"MIN(1,(Ua)+(Ub))", "TCN_Minimo"},
}};
constexpr std::array<TFilaOperador, kNumImplicaciones> kImplicaciones{{
    {"MIN(Ua,Ub)", "Minimo"},
    {"(Ua*Ub)", "Producto Algebraico"},
    {"MIN(1,1-(Ua)+(Ub))", "Regla Ar\xEDtmetica"},
    {"MAX(MIN(Ua,Ub),1-(Ua))", "Regla Max-Min"},
    {"MAX(1-(Ua),Ub)", "Regla Booleana"},
    {"IF(Ua<Ub,1,(Ub)/(Ua))", "Regla conguen"},
}};
constexpr std::array<TFilaOperador, kNumComplementos> kComplementos{{
    {"(1-(Ua))", "Estandar"},
}};
constexpr std::array<TFilaOperador, kNumAgregaciones> kAgregaciones{{
    {"MAX(Ua,Ub)", "TCN_Maximo"},
    {"((Ua)+(Ub)-(Ua*Ub))", "TCN_Suma"},
    {"MIN(1,(Ua)+(Ub))", "TCN_Minimo"},
    {"Ua+Ub", "Suma_Aritmetica"},
}};

const Arrayofstring kDosOperandos{"Ua", "Ub"};
const Arrayofstring kUnOperando{"Ua"};

char Mayuscula(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Mayusculas(std::string t)
{
    std::transform(t.begin(), t.end(), t.begin(), Mayuscula);
    return t;
}

/// The formula with its operands written in at once, so that an operand text holding the
/// letters "Ua" or "Ub" is not itself rewritten.
std::string EscribirOperandos(const std::string& Formula, const std::string& a,
                              const std::string& b)
{
    std::string r;
    for (size_t i = 0; i < Formula.size(); ++i) {
        if (i + 1 < Formula.size() && Mayuscula(Formula[i]) == 'U') {
            const char s = Mayuscula(Formula[i + 1]);
            if (s == 'A' || s == 'B') {
                r += s == 'A' ? a : b;
                ++i;
                continue;
            }
        }
        r += Formula[i];
    }
    return r;
}

template <size_t N>
int BuscarNombre(const std::array<TFilaOperador, N>& Tabla, const std::string& Nombre,
                 const char* Error)
{
    int r = -1;
    const std::string buscado = Mayusculas(Nombre);
    for (size_t i = 0; i < N; ++i)
        if (Mayusculas(Tabla[i].Nombre) == buscado)
            r = static_cast<int>(i);
    if (r < 0)
        throw TErrorFis(std::string("poner error:") + Error);
    return r;
}

template <size_t N>
std::vector<std::string> Nombres(const std::array<TFilaOperador, N>& Tabla)
{
    std::vector<std::string> r;
    for (const TFilaOperador& f : Tabla)
        r.emplace_back(f.Nombre);
    return r;
}

} // namespace

// TOperador --------------------------------------------------------------------------------------

std::string TOperador::getDefinicionOperador(const std::string& Definicion,
                                             const Arrayofstring& Variables,
                                             const Arrayofstring& Valores)
{
    if (Variables.empty() || (!Valores.empty() && Valores.size() != Variables.size()))
        throw TErrorFis(1039);
    std::string r = Definicion;
    for (size_t i = 0; i < Variables.size(); ++i)
        r = ReemplazarTexto(r, Variables[i],
                            Valores.empty() ? NumeroATexto(ValorAleatorioPrueba()) : Valores[i]);
    return r;
}

void TOperador::setDefinicionOperador(const std::string& Definicion,
                                      const Arrayofstring& Variables)
{
    FListo = false;
    if (!FEvaluador)
        throw TErrorFis(1067);
    double r = 0.0;
    if (!FEvaluador->ResolverEcuacion(getDefinicionOperador(Definicion, Variables, {}), r))
        throw TErrorFis(1039);
    FListo = true;
    FDefinicionOperador = Definicion;
    FParametros = Variables;
}

bool TOperador::calcular(const ArrayOfExtended& A, double& Resultado)
{
    if (!EstaListo())
        throw TErrorFis(1066);
    if (A.size() != FParametros.size())
        throw TErrorFis(1062);
    return FEvaluador->ResolverEcuacion(SustituirValores(FDefinicionOperador, FParametros, A),
                                        Resultado);
}

bool TOperador::calcular(const ArrayOfBoolean&, bool&)
{
    return false;
}

// TOperadorFIS -----------------------------------------------------------------------------------

void TOperadorFIS::setDefinicionOperador(const std::string& Definicion,
                                         const Arrayofstring& Variables)
{
    FDirecta = TFormula::Otra;
    TOperador::setDefinicionOperador(Definicion, Variables);
}

void TOperadorFIS::Fijar(const char* Formula, bool DosOperandos, TFormula Directa)
{
    setDefinicionOperador(Formula, DosOperandos ? kDosOperandos : kUnOperando);
    FDirecta = Directa;
}

void TOperadorFIS::setOperador(TipoT_Norma Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Minimo, TFormula::Producto,
                                             TFormula::DiferenciaAcotada};
    const auto i = static_cast<size_t>(Operador);
    Fijar(kTNormas.at(i).Formula, true, kDirectas[i]);
}

void TOperadorFIS::setOperador(TipoT_CoNorma Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Maximo, TFormula::SumaProbabilistica,
                                             TFormula::SumaAcotada};
    const auto i = static_cast<size_t>(Operador);
    Fijar(kTCoNormas.at(i).Formula, true, kDirectas[i]);
}

void TOperadorFIS::setOperador(TipoImplicacion Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Minimo,          TFormula::Producto,
                                             TFormula::ReglaAritmetica, TFormula::ReglaMaxMin,
                                             TFormula::ReglaBooleana,   TFormula::ReglaCoguen};
    const auto i = static_cast<size_t>(Operador);
    Fijar(kImplicaciones.at(i).Formula, true, kDirectas[i]);
}

void TOperadorFIS::setOperador(TipoComplemento Operador)
{
    Fijar(kComplementos.at(static_cast<size_t>(Operador)).Formula, false, TFormula::Complemento);
}

void TOperadorFIS::setOperador(TipoAgregacion Operador)
{
    static constexpr TFormula kDirectas[] = {TFormula::Maximo, TFormula::SumaProbabilistica,
                                             TFormula::SumaAcotada, TFormula::SumaAritmetica};
    const auto i = static_cast<size_t>(Operador);
    Fijar(kAgregaciones.at(i).Formula, true, kDirectas[i]);
}

std::string TOperadorFIS::getDefinicion(TipoT_Norma t_norma, const std::string& a,
                                        const std::string& b)
{
    return EscribirOperandos(kTNormas.at(static_cast<size_t>(t_norma)).Formula, a, b);
}

std::string TOperadorFIS::getDefinicion(TipoT_CoNorma t_conorma, const std::string& a,
                                        const std::string& b)
{
    return EscribirOperandos(kTCoNormas.at(static_cast<size_t>(t_conorma)).Formula, a, b);
}

std::string TOperadorFIS::getDefinicion(TipoImplicacion implicacion, const std::string& a,
                                        const std::string& b)
{
    return EscribirOperandos(kImplicaciones.at(static_cast<size_t>(implicacion)).Formula, a, b);
}

std::string TOperadorFIS::getDefinicion(TipoComplemento complemento, const std::string& a)
{
    return EscribirOperandos(kComplementos.at(static_cast<size_t>(complemento)).Formula, a, "");
}

TipoT_Norma TOperadorFIS::ValorTipoTNorma(const std::string& Nombre)
{
    return static_cast<TipoT_Norma>(BuscarNombre(kTNormas, Nombre, "tnorma"));
}

TipoT_CoNorma TOperadorFIS::ValorTipoTCoNorma(const std::string& Nombre)
{
    return static_cast<TipoT_CoNorma>(BuscarNombre(kTCoNormas, Nombre, "tconorma"));
}

TipoImplicacion TOperadorFIS::ValorTipoImplicacion(const std::string& Nombre)
{
    return static_cast<TipoImplicacion>(BuscarNombre(kImplicaciones, Nombre, "implicacion"));
}

TipoComplemento TOperadorFIS::ValorTipoComplemento(const std::string& Nombre)
{
    return static_cast<TipoComplemento>(BuscarNombre(kComplementos, Nombre, "complemento"));
}

TipoAgregacion TOperadorFIS::ValorTipoAgregacion(const std::string& Nombre)
{
    return static_cast<TipoAgregacion>(BuscarNombre(kAgregaciones, Nombre, "Agregacion"));
}

const std::vector<std::string>& TOperadorFIS::NombresTNorma()
{
    static const std::vector<std::string> r = Nombres(kTNormas);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresTCoNorma()
{
    static const std::vector<std::string> r = Nombres(kTCoNormas);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresImplicacion()
{
    static const std::vector<std::string> r = Nombres(kImplicaciones);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresComplemento()
{
    static const std::vector<std::string> r = Nombres(kComplementos);
    return r;
}

const std::vector<std::string>& TOperadorFIS::NombresAgregacion()
{
    static const std::vector<std::string> r = Nombres(kAgregaciones);
    return r;
}

bool TOperadorFIS::CalcularDirecto(TFormula Formula, double a, double b, double& Resultado)
{
    // The table formulas as the formula language computes them: MIN, MAX and IF of the
    // language, and a division by zero that does not compute.
    double r = 0.0;
    switch (Formula) {
    case TFormula::Minimo:
        r = std::min(a, b);
        break;
    case TFormula::Producto:
        r = a * b;
        break;
    case TFormula::DiferenciaAcotada:
        r = std::max(0.0, a + b - 1);
        break;
    case TFormula::Maximo:
        r = std::max(a, b);
        break;
    case TFormula::SumaProbabilistica:
        r = a + b - a * b;
        break;
    case TFormula::SumaAcotada:
        r = std::min(1.0, a + b);
        break;
    case TFormula::ReglaAritmetica:
        r = std::min(1.0, 1 - a + b);
        break;
    case TFormula::ReglaMaxMin:
        r = std::max(std::min(a, b), 1 - a);
        break;
    case TFormula::ReglaBooleana:
        r = std::max(1 - a, b);
        break;
    case TFormula::ReglaCoguen:
        if (a < b)
            r = 1.0;
        else if (a == 0.0)
            return false;
        else
            r = b / a;
        break;
    case TFormula::Complemento:
        r = 1 - a;
        break;
    case TFormula::SumaAritmetica:
        r = a + b;
        break;
    case TFormula::Otra:
        return false;
    }
    if (!std::isfinite(r))
        return false;
    Resultado = r;
    return true;
}

double TOperadorFIS::calcular(double A, double B)
{
    if (!EstaListo())
        throw TErrorFis(1066);
    if (Parametros().size() != 2)
        throw TErrorFis(1062);
    double r = 0.0;
    if (FDirecta == TFormula::Otra)
        (void)TOperador::calcular(ArrayOfExtended{A, B}, r);
    else if (std::isfinite(A) && std::isfinite(B))
        (void)CalcularDirecto(FDirecta, A, B, r);
    return r;
}

double TOperadorFIS::calcular(double A)
{
    if (!EstaListo())
        throw TErrorFis(1066);
    if (Parametros().size() != 1)
        throw TErrorFis(1062);
    double r = 0.0;
    if (FDirecta == TFormula::Otra)
        (void)TOperador::calcular(ArrayOfExtended{A}, r);
    else if (std::isfinite(A))
        (void)CalcularDirecto(FDirecta, A, 0.0, r);
    return r;
}

// TOperadoresFIS ---------------------------------------------------------------------------------

void TOperadoresFIS::Preparar(TipoT_Norma tnorma, TipoT_CoNorma tconorma,
                              TipoImplicacion implicacion, TipoComplemento complemento,
                              TipoAgregacion agregacion, TEvaluador* Evaluador)
{
    FListo = false;
    for (TOperadorFIS* o : {&FTNorma, &FTConorma, &FImplicacion, &FComplemento, &FAgregacion})
        o->SetEvaluador(Evaluador);
    FTNorma.setOperador(tnorma);
    FTConorma.setOperador(tconorma);
    FImplicacion.setOperador(implicacion);
    FComplemento.setOperador(complemento);
    FAgregacion.setOperador(agregacion);
    FListo = true;
}
