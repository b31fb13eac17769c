/*
 * Builds membership functions out of segments and computes their degrees. Each kind of membership
 * function is a row of text formulas; CrearFuncion puts the parameter values into them, evaluates
 * them and makes one TFuncion per segment, calling itself when a segment is another kind of
 * membership function. A TFuncion keeps its formula as text and, where the result is the same,
 * also as numbers that it computes without the evaluator. It must be set before it is evaluated,
 * because setting it also runs the trial that marks it as failing. TFuncionMembresia then limits
 * the input to its domain and asks the segments that contain it.
 */
#include "Fis/UFuncionMembresia.h"

#include "Comunes/UUtilidades.h"
#include "Fis/UExpresionRegular.h"
#include "Formulas/UEvaluador.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

// Formula is written in x and in the names listed in Parametros. The order of that list is both
// the order in which callers pass values and the order of substitution.
struct TDatosTipoFuncion {
    const char* Nombre;
    const char* Formula;
    const char* Parametros;
};

// Indexed by the value of TTipoFuncion, so the rows must keep the order of that enumeration. The S
// halves meet in the middle: with a=0, c=10 and x=5, Izquierda_S gives 2*0.5*0.5 = 0.5 and
// Derecha_S gives 1-2*0.25 = 0.5.
constexpr std::array<TDatosTipoFuncion, kNumTiposFuncion> kTiposFuncion{{
    {"Linea", "m*x+b", "[m,b]"},
    {"Campana", "a*exp((x-centro)/sigma)", "[a,centro,sigma]"},
    {"Constante", "a", "[a]"},
    {"Parabola", "a*x*x+b*x+c", "[a,b,c]"},
    {"Izquierda_S", "2*((x-a)/(c-a))*((x-a)/(c-a))", "[a,c]"},
    {"Derecha_S", "1-(2*((x-c)/(c-a))*((x-c)/(c-a)))", "[a,c]"},
    {"Izquierda_S_Inv", "1-(2*((x-a)/(c-a))*((x-a)/(c-a)))", "[a,c]"},
    {"Derecha_S_Inv", "(2*((x-c)/(c-a))*((x-c)/(c-a)))", "[a,c]"},
}};

// Every expression is written in the names of Parametros. Entry i of Segmentos, of
// ParametrosSegmentos and of DominiosSegmentos describe the same segment, so the three lists must
// have equal length.
struct TConstruccion {
    const char* Nombre;
    const char* Parametros;
    const char* Segmentos;
    const char* ParametrosSegmentos;
    const char* DominiosSegmentos;
    const char* Dominio;
    const char* PuntoReferencia;
};

constexpr std::array<TConstruccion, kNumTiposFuncionMembresia> kConstruccion{{
    {"Triangular", "[a,b,c]", "[Linea,Linea]",
     "[[(1/(b-a)),(-a/(b-a))],[(-1/(c-b)),(-c/(b-c))]]", "[[a,b],[b,c]]", "[a,c]", "[b]"},
    {"Trapezoidal", "[a,b,c,d]", "[Linea,Linea,Linea]",
     "[[(1/(b-a)),(-a/(b-a))],[0,1],[(-1/(d-c)),(-d/(c-d))]]", "[[a,b],[b,c],[c,d]]", "[a,d]",
     "[(b+c)/2]"},
    {"Singleton", "[a]", "[Constante]", "[1]", "[[a,a]]", "[a,a]", "[a]"},
    {"Tipo_S", "[a,c]", "[Izquierda_S,Derecha_S]", "[[a,c],[a,c]]",
     "[[a,((a+c)/2)],[((a+c)/2),c]]", "[a,c]", "[(a+c)/2]"},
    {"Tipo_Z", "[a,c]", "[Izquierda_S_Inv,Derecha_S_Inv]", "[[a,c],[a,c]]",
     "[[a,((a+c)/2)],[((a+c)/2),c]]", "[a,c]", "[(a+c)/2]"},
    {"Tipo_Pi", "[b,c]", "[Tipo_S,Tipo_Z]", "[[c-b,c],[c,c+b]]", "[[c-b,c],[c,c+b]]",
     "[c-b,c+b]", "[c]"},
}};

bool ContieneSinMayusculas(const std::string& Texto, const std::string& Palabra)
{
    // Uses the same replacement as the substitutions, so this test finds a name exactly where a
    // substitution would change the text.
    return !Palabra.empty() && ReemplazarTexto(Texto, Palabra, "") != Texto;
}

/// The text is a whole parenthesised group: its first "(" closes at its last character.
bool EsGrupo(const std::string& t)
{
    if (t.size() < 2 || t.front() != '(' || t.back() != ')')
        return false;
    // The ends alone do not prove a group: "(a)+(b)" starts and ends with parentheses, but its
    // level returns to 0 at the third character, so the answer is false.
    int nivel = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '(')
            ++nivel;
        else if (t[i] == ')' && --nivel == 0)
            return i + 1 == t.size();
    }
    return false;
}

bool EsNumeroSinSigno(const std::string& t, double& Valor)
{
    // A leading sign is refused because the text goes into a formula as it stands: "-3" after "x-"
    // would not remain a single operand.
    return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.') &&
           t.find(' ') == std::string::npos && EsNumeroReal(t, Valor);
}

} // namespace

// Text utilities ---------------------------------------------------------------------------------

std::string NumeroATexto(double x)
{
    return ExtendedACadena(x);
}

std::string SustituirValores(const std::string& texto, const Arrayofstring& nombres,
                             const ArrayOfExtended& valores)
{
    if (nombres.size() != valores.size())
        return texto;
    std::string r = texto;
    // The parentheses keep a negative value whole: "-a" with a=-3 becomes "-(-3)". Names are
    // replaced one after another, each in the result of the one before.
    for (size_t i = 0; i < nombres.size(); ++i)
        r = ReemplazarTexto(r, nombres[i], EntreParentesis(NumeroATexto(valores[i])));
    return r;
}

std::string SustituirParametros(const std::string& texto, const TListaParametros& lista)
{
    // Here the values are texts and may be expressions. A value that contains the name of a later
    // parameter has that name replaced too, so the order of the list matters.
    std::string r = texto;
    for (const TParametroMembresia& p : lista)
        r = ReemplazarTexto(r, p.Nombre, EntreParentesis(p.Valor));
    return r;
}

ArrayOfExtended EvaluarExpresiones(const std::string& nombres, const ArrayOfExtended& valores,
                                   const std::string& expresiones)
{
    // When names and values differ in number the answer is an empty list, not an error; callers
    // check the size before they read from it.
    const Arrayofstring listaNombres = ExpandirVector(nombres);
    if (listaNombres.size() != valores.size())
        return {};
    TListaParametros pares;
    for (size_t i = 0; i < listaNombres.size(); ++i)
        pares.push_back({listaNombres[i], NumeroATexto(valores[i])});
    TEvaluador evaluador;
    const Arrayofstring items = ExpandirVector(SustituirParametros(expresiones, pares));
    ArrayOfExtended r;
    r.reserve(items.size());
    for (const std::string& item : items) {
        double v = 0.0;
        // One item that does not compute discards the whole list, and the message carries the item
        // with the numbers already in place.
        if (!evaluador.ResolverEcuacion(item, v))
            throw TErrorFis(TextoMensaje(1011) + " " + item);
        r.push_back(v);
    }
    return r;
}

void LeerListaDeValores(const std::string& texto, std::string& normalizado,
                        ArrayOfExtended& valores)
{
    // Cleared before reading, so every early return leaves both results empty, which is how
    // failure shows. For the same reason texto must not be the same string as normalizado.
    normalizado.clear();
    valores.clear();
    std::string t;
    for (const char c : texto)
        if (c != '[' && c != ']')
            t += c;
    static const TExpresionRegular blancos("\\s+");
    // Runs of blanks shrink to one and the ends are trimmed before blanks become commas; otherwise
    // extra commas would make empty items. "[1  2 3]" ends as "[1,2,3]".
    t = blancos.ReemplazarTodo(t, " ");
    const size_t i = t.find_first_not_of(' ');
    t = i == std::string::npos ? std::string() : t.substr(i, t.find_last_not_of(' ') - i + 1);
    if (t.find(',') == std::string::npos)
        std::replace(t.begin(), t.end(), ' ', ',');
    t = "[" + t + "]";
    ArrayOfExtended leidos;
    for (const std::string& item : ExpandirVector(t)) {
        double v = 0.0;
        if (!EsNumeroReal(item, v))
            return;
        leidos.push_back(v);
    }
    if (leidos.empty())
        return;
    normalizado = t;
    valores = std::move(leidos);
}

// TDominio ---------------------------------------------------------------------------------------

TDominio::TDominio(double limiteInferior, double limiteSuperior)
{
    setIntervalo(limiteInferior, limiteSuperior);
}

void TDominio::setIntervalo(double limiteInferior, double limiteSuperior)
{
    // The limits may come in either order; the lower one is stored first, as estaEnIntervalo
    // expects.
    FLimiteInferior = std::min(limiteInferior, limiteSuperior);
    FLimiteSuperior = std::max(limiteInferior, limiteSuperior);
}

bool TDominio::estaEnIntervalo(double valor) const
{
    // An open end leaves out its own limit. With both ends closed, an interval such as [4,4] still
    // contains 4, which the one-point domain of a Singleton relies on.
    if (valor < FLimiteInferior || (valor == FLimiteInferior && FesAbiertoInferior))
        return false;
    if (valor > FLimiteSuperior || (valor == FLimiteSuperior && FesAbiertoSuperior))
        return false;
    return valor >= FLimiteInferior && valor <= FLimiteSuperior;  // false for NaN
}

std::unique_ptr<TDominio> TDominio::Interseccion(const TDominio& Dominio) const
{
    // Intervals that share a single point intersect only if both include it: [0,5] and [5,8] give
    // [5,5], while an open end at 5 on either side gives nullptr.
    const bool tocaInferior = FLimiteInferior == Dominio.FLimiteSuperior;
    const bool tocaSuperior = Dominio.FLimiteInferior == FLimiteSuperior;
    if (FLimiteInferior > Dominio.FLimiteSuperior || Dominio.FLimiteInferior > FLimiteSuperior)
        return nullptr;
    if (tocaInferior && (FesAbiertoInferior || Dominio.FesAbiertoSuperior))
        return nullptr;
    if (tocaSuperior && (Dominio.FesAbiertoInferior || FesAbiertoSuperior))
        return nullptr;
    auto r = std::make_unique<TDominio>();
    if (FLimiteInferior >= Dominio.FLimiteInferior) {
        r->FLimiteInferior = FLimiteInferior;
        r->FesAbiertoInferior = FesAbiertoInferior;
    } else {
        r->FLimiteInferior = Dominio.FLimiteInferior;
        r->FesAbiertoInferior = Dominio.FesAbiertoInferior;
    }
    if (Dominio.FLimiteSuperior <= FLimiteSuperior) {
        r->FLimiteSuperior = Dominio.FLimiteSuperior;
        r->FesAbiertoSuperior = Dominio.FesAbiertoSuperior;
    } else {
        r->FLimiteSuperior = FLimiteSuperior;
        r->FesAbiertoSuperior = FesAbiertoSuperior;
    }
    return r;
}

// TFuncion ---------------------------------------------------------------------------------------

const char* NombreTipoFuncion(TTipoFuncion Tipo)
{
    // A value outside the table raises std::out_of_range through at().
    return kTiposFuncion.at(static_cast<size_t>(Tipo)).Nombre;
}

TFuncion::TFuncion() = default;

TFuncion::TFuncion(std::string VariableIndependiente)
    : FVariableIndependiente(std::move(VariableIndependiente))
{
}

TFuncion::~TFuncion() = default;

void TFuncion::setFuncion(TTipoFuncion funcion, const Arrayofstring& parametros,
                          const TDominio& Dominio)
{
    const TDatosTipoFuncion& datos = kTiposFuncion.at(static_cast<size_t>(funcion));
    Fdefinicion = datos.Formula;
    FDominio = Dominio;
    FDirecto = false;
    const Arrayofstring nombres = ExpandirVector(datos.Parametros);
    if (nombres.size() != parametros.size())
        throw TErrorFis(1062);
    for (size_t i = 0; i < nombres.size(); ++i)
        Fdefinicion = ReemplazarTexto(Fdefinicion, nombres[i], parametros[i]);
    // Must come before Probar, whose trial goes through Calcular and so depends on the direct data
    // prepared here.
    PrepararCalculoDirecto(funcion, parametros);
    Probar();
}

void TFuncion::setFuncion(TTipoFuncion funcion, const ArrayOfExtended& parametros,
                          const TDominio& Dominio)
{
    Arrayofstring textos;
    // Parentheses make each value one operand, which also lets a negative parameter such as "(-2)"
    // qualify for direct calculation.
    for (const double v : parametros)
        textos.push_back(EntreParentesis(NumeroATexto(v)));
    setFuncion(funcion, textos, Dominio);
}

void TFuncion::setFuncion(const std::string& funcion, const TListaParametros& parametros,
                          const TDominio& Dominio)
{
    Fdefinicion = SustituirParametros(funcion, parametros);
    FDominio = Dominio;
    // A free formula has no direct form; leaving the flag set would make Calcular use the kind and
    // parameters of an earlier call.
    FDirecto = false;
    Probar();
}

void TFuncion::PrepararCalculoDirecto(TTipoFuncion funcion, const Arrayofstring& parametros)
{
    // Computing directly gives what the text gives only when each parameter text stands as one
    // operand and no later substitution (of a parameter name or of x) reaches inside it.
    FDirecto = false;
    FParametrosFallan = false;
    if (funcion == TTipoFuncion::Campana || parametros.size() > 3)
        return;
    // The formulas in the table are written in x. With another variable name the x in them is
    // never replaced, so only the text path gives the matching answer.
    if (FVariableIndependiente != "x" && FVariableIndependiente != "X")
        return;
    const Arrayofstring nombres =
        ExpandirVector(kTiposFuncion.at(static_cast<size_t>(funcion)).Parametros);
    for (size_t i = 0; i < parametros.size(); ++i) {
        const std::string& p = parametros[i];
        double v = 0.0;
        if (!EsNumeroSinSigno(p, v) && !EsGrupo(p))
            return;
        if (ContieneSinMayusculas(p, "x"))
            return;
        // Only later names matter, since the earlier ones were replaced before this text entered
        // the formula. In Linea, m="(b+1)" would have its b replaced by the second parameter, so
        // it is left to the text path.
        for (size_t j = i + 1; j < nombres.size(); ++j)
            if (ContieneSinMayusculas(p, nombres[j]))
                return;
    }
    for (size_t i = 0; i < parametros.size(); ++i) {
        std::string p = parametros[i];
        // Strips nested parentheses so that a plain number such as "((3))" is read without
        // creating an evaluator.
        while (EsGrupo(p))
            p = p.substr(1, p.size() - 2);
        double v = 0.0;
        if (!EsNumeroReal(p, v)) {
            if (!FEvaluador)
                FEvaluador = std::make_unique<TEvaluador>();
            // A parameter that does not compute does not turn direct calculation off; it makes
            // CalcularDirecto fail at every point.
            if (!FEvaluador->ResolverEcuacion(parametros[i], v))
                FParametrosFallan = true;
        }
        FP[i] = v;
    }
    FTipo = funcion;
    // Set last, so that each early return above leaves the function on the text path.
    FDirecto = true;
}

void TFuncion::Probar()
{
    // The trial point is fixed, so that a system always gives the same values.
    FHayErrorEnFuncion = false;
    double r = 0.0;
    // The flag has to be lowered first, or evaluarFuncion would return the earlier failure without
    // computing anything.
    FHayErrorEnFuncion = !evaluarFuncion(FDominio.LimiteInferior(), r);
}

bool TFuncion::evaluarFuncion(double elemento, double& Resultado) const
{
    // Outside the domain the answer is 0 and counts as success, even for a function marked as
    // failing.
    if (!FDominio.estaEnIntervalo(elemento)) {
        Resultado = 0.0;
        return true;
    }
    if (FHayErrorEnFuncion)
        return false;
    return Calcular(elemento, Resultado);
}

bool TFuncion::Calcular(double x, double& Resultado) const
{
    if (FDirecto)
        return CalcularDirecto(x, Resultado);
    const std::string texto =
        ReemplazarTexto(Fdefinicion, FVariableIndependiente, EntreParentesis(NumeroATexto(x)));
    // Created on first use, inside a const method, and kept for later calls. Two threads must
    // therefore not evaluate the same object at once; TFIS makes its evaluations take turns.
    if (!FEvaluador)
        FEvaluador = std::make_unique<TEvaluador>();
    return FEvaluador->ResolverEcuacion(texto, Resultado);
}

bool TFuncion::CalcularDirecto(double x, double& Resultado) const
{
    Resultado = 0.0;  // what the evaluator answers for a formula that does not compute
    if (FParametrosFallan)
        return false;
    // These are positions in the parameter list, not the names in the formula: for Linea, a holds
    // m and b holds b.
    const double a = FP[0], b = FP[1], c = FP[2];
    double r = 0.0;
    switch (FTipo) {
    case TTipoFuncion::Linea:
        r = a * x + b;
        break;
    case TTipoFuncion::Constante:
        r = a;
        break;
    case TTipoFuncion::Parabola:
        r = a * x * x + b * x + c;
        break;
    // PrepararCalculoDirecto turns this kind away; without its own case it would fall into the S
    // formulas under default.
    case TTipoFuncion::Campana:
        return false;
    default: {
        // The S segments take [a, c] as their two parameters.
        const double ancho = b - a;
        // Equal limits would divide by zero.
        if (ancho == 0.0)
            return false;
        const bool izquierda =
            FTipo == TTipoFuncion::Izquierda_S || FTipo == TTipoFuncion::Izquierda_S_Inv;
        // The left half measures from the start and the right half from the end. With limits 0 and
        // 10 and x=7.5, a right half has t=-0.25 and s=0.125, so Derecha_S gives 0.875 and
        // Derecha_S_Inv gives 0.125.
        const double t = (x - (izquierda ? a : b)) / ancho;
        const double s = 2 * t * t;
        const bool unoMenos =
            FTipo == TTipoFuncion::Derecha_S || FTipo == TTipoFuncion::Izquierda_S_Inv;
        r = unoMenos ? 1 - s : s;
    }
    }
    // An overflow or NaN counts as a failure, and Resultado keeps the 0 set at the start.
    if (!std::isfinite(r))
        return false;
    Resultado = r;
    return true;
}

// TFuncionMembresia ------------------------------------------------------------------------------

const char* NombreTipoFuncionMembresia(TTipoFuncionMembresia Tipo)
{
    return kConstruccion.at(static_cast<size_t>(Tipo)).Nombre;
}

bool TipoFuncionMembresiaDeNombre(const std::string& Nombre, TTipoFuncionMembresia& Tipo)
{
    // The name must match exactly, including case; when none does, Tipo keeps its value.
    for (size_t i = 0; i < kConstruccion.size(); ++i)
        if (Nombre == kConstruccion[i].Nombre) {
            Tipo = static_cast<TTipoFuncionMembresia>(i);
            return true;
        }
    return false;
}

bool TFuncionMembresia::CrearFuncion(TTipoFuncionMembresia funcion,
                                     const ArrayOfExtended& parametros)
{
    // Segments are added to FFunciones and never cleared here, because nested calls add theirs to
    // the same list. The answer is false when a segment fails its trial; a wrong number of
    // parameters or an unusable description raises TErrorFis.
    const TConstruccion& k = kConstruccion.at(static_cast<size_t>(funcion));
    bool resultado = true;
    if (ExpandirVector(k.Parametros).size() != parametros.size())
        throw TErrorFis(1062);
    const Arrayofstring dominios = ExpandirVector(k.DominiosSegmentos);
    const Arrayofstring segmentos = ExpandirVector(k.Segmentos);
    if (dominios.size() != segmentos.size())
        throw TErrorFis(1063);
    const Arrayofstring parametrosSegmentos = ExpandirVector(k.ParametrosSegmentos);
    if (parametrosSegmentos.size() != dominios.size())
        throw TErrorFis(1062);
    double referencia = FPuntoDeReferencia;
    if (const ArrayOfExtended r = EvaluarExpresiones(k.Parametros, parametros, k.PuntoReferencia);
        !r.empty())
        referencia = r[0];

    for (size_t i = 0; i < segmentos.size(); ++i) {
        int tipoSegmento = -1;
        for (int t = 0; t < kNumTiposFuncion; ++t)
            if (segmentos[i] == kTiposFuncion[static_cast<size_t>(t)].Nombre)
                tipoSegmento = t;
        if (tipoSegmento >= 0) {
            try {
                const ArrayOfExtended limites =
                    EvaluarExpresiones(k.Parametros, parametros, dominios[i]);
                if (limites.size() < 2)
                    throw std::out_of_range("dominio del segmento");
                const TDominio dominio(limites[0], limites[1]);
                // Parameters are passed on as text, not as numbers. The table wraps each fraction
                // in its own parentheses, so a slope such as (1/(b-a)) stays one operand once the
                // numbers are in.
                const Arrayofstring textos = ExpandirVector(SustituirValores(
                    parametrosSegmentos[i], ExpandirVector(k.Parametros), parametros));
                auto segmento = std::make_unique<TFuncion>();
                // The reference stays valid after the move, since only the pointer changes owner
                // and the segment itself stays where it is.
                TFuncion& s = *segmento;
                FFunciones.push_back(std::move(segmento));
                s.setFuncion(static_cast<TTipoFuncion>(tipoSegmento), textos, dominio);
                resultado = resultado && !s.HayErrorEnFuncion();
            } catch (const TErrorFis&) {
                // Keeps the number of an error raised on purpose; other exceptions, including the
                // one for a domain with fewer than two limits, become 1064.
                throw;
            } catch (const std::exception&) {
                throw TErrorFis(1064);
            }
            continue;
        }
        int anidado = -1;
        // After a failed segment the search is skipped, so a nested kind then raises 1065, just as
        // an unknown name does.
        if (resultado)
            for (int t = 0; t < kNumTiposFuncionMembresia; ++t)
                if (segmentos[i] == kConstruccion[static_cast<size_t>(t)].Nombre)
                    anidado = t;
        if (anidado < 0)
            throw TErrorFis(1065);
        // A nested kind takes numbers: Tipo_Pi with b=2 and c=5 passes [3,5] to Tipo_S and [5,7]
        // to Tipo_Z.
        const ArrayOfExtended valores =
            EvaluarExpresiones(k.Parametros, parametros, parametrosSegmentos[i]);
        if (resultado)
            resultado = CrearFuncion(static_cast<TTipoFuncionMembresia>(anidado), valores);
    }

    // Written after the loop because nested calls set the same fields. For Tipo_Pi with [2,5], the
    // nested Tipo_Z leaves the domain [5,7] and the reference 6, which become [3,7] and 5 here.
    const ArrayOfExtended limites = EvaluarExpresiones(k.Parametros, parametros, k.Dominio);
    if (limites.size() >= 2)
        Fdominio.setIntervalo(limites[0], limites[1]);
    FTipoFuncionMembresia = funcion;
    FPuntoDeReferencia = referencia;
    return resultado;
}

double TFuncionMembresia::evaluarFuncion(double Entrada) const
{
    // An input beyond the domain takes the degree at the nearest limit: Tipo_S on [0,10] gives 1
    // for 15, and Triangular gives 0 on both sides.
    double x = Entrada;
    if (x > Fdominio.LimiteSuperior())
        x = Fdominio.LimiteSuperior();
    if (x < Fdominio.LimiteInferior())
        x = Fdominio.LimiteInferior();
    double valor = 0.0;
    // At a limit shared by two segments both are evaluated and the later result stays. A segment
    // marked as failing leaves valor as it was.
    for (const auto& s : FFunciones)
        if (s->EstaEnIntervalo(x))
            (void)s->evaluarFuncion(x, valor);
    // Rounding in a segment's slope must not make a degree leave [0, 1].
    if (!(valor > 0.0))
        return 0.0;
    // The test above is written as a negation so that NaN also gives 0; here a degree slightly
    // over 1 is cut to 1.
    return valor < 1.0 ? valor : 1.0;
}
