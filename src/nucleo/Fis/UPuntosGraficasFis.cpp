/*
 * Turns membership functions, sets, diffusers, rule consequents, aggregated outputs and the
 * response of a whole system into lists of points for plotting. Most curves walk a range at a step
 * limited by PasoUtil, whose 0 tells the caller that the range cannot be walked. CurvaConsecuente
 * and CurvaAgregacion read the degree and the modifiers that an evaluation left in the rule and
 * the sets, so they must follow the run they are to show. CurvaCorte instead evaluates the system
 * itself, once per position.
 */
#include "Fis/UPuntosGraficasFis.h"

#include "Fis/UBorrosificacion.h"
#include "Fis/UConjuntoBorroso.h"
#include "Fis/UFIS.h"
#include "Fis/UOperadoresFIS.h"
#include "Fis/UReglas.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cmath>

namespace {

// Sixteen positions make fifteen equal intervals, both ends included.
constexpr int kPuntosCorte = 16;

/// The singleton's line: from 0 up to 1 every tenth.
std::vector<TPuntoFis> LineaVertical(double X)
{
    std::vector<TPuntoFis> p;
    for (int k = 0; k <= 10; ++k)
        p.push_back({X, k / 10.0});
    return p;
}

/// The step, widened so that the range gives at most kMaximoPuntosCurva points; 0 when the
/// range or the step cannot be walked.
double PasoUtil(double Inicio, double Fin, double Paso)
{
    // The negated comparison also catches a step that is not a number, which Paso <= 0 would let
    // through.
    if (!(Paso > 0) || !std::isfinite(Paso) || !std::isfinite(Inicio) || !std::isfinite(Fin))
        return 0;
    return std::max(Paso, (Fin - Inicio) / kMaximoPuntosCurva);
}

double Ancho(const TDominio& D)
{
    return D.LimiteSuperior() - D.LimiteInferior();
}

bool EsSingleton(const TFuncionMembresia& F)
{
    return F.TipoFuncionMembresia() == TTipoFuncionMembresia::Singleton;
}

/// The range of a plot's left axis around values from Menor to Mayor: a little room above and
/// below, and a sliver when a bound is 0 so that the line at 0 shows.
void EjeAlrededor(TCurvaFis& Curva)
{
    if (Curva.Puntos.empty())
        return;
    double menor = Curva.Puntos.front().Y, mayor = menor;
    for (const TPuntoFis& p : Curva.Puntos) {
        menor = std::min(menor, p.Y);
        mayor = std::max(mayor, p.Y);
    }
    // Both margins use the absolute value so that they point outwards for negative bounds too.
    // Values from 2 to 10 give an axis from 1.98 to 10.15, and a lowest value of -10 gives -10.1.
    Curva.EjeMaximo = mayor == 0 ? 0.0001 : mayor + 0.015 * std::fabs(mayor);
    Curva.EjeMinimo = menor == 0 ? -0.0001 : menor - 0.01 * std::fabs(menor);
}

} // namespace

std::vector<TPuntoFis> PuntosFuncion(const TFuncionMembresia& Funcion, double Inicio, double Fin,
                                     double Paso)
{
    // A singleton ignores the range and the step: sampling could pass over its single position,
    // which is taken from the upper limit of its domain.
    if (EsSingleton(Funcion))
        return LineaVertical(Funcion.dominio().LimiteSuperior());
    const double desde = std::min(Inicio, Fin), hasta = std::max(Inicio, Fin);
    const double paso = PasoUtil(desde, hasta, Paso);
    std::vector<TPuntoFis> p;
    if (paso == 0)
        return p;
    // Counted, not summed: a step lost against a large X would never move it.
    for (long k = 0;; ++k) {
        // At k = 0 this is desde itself, which is not beyond hasta, so the list holds at least one
        // point when its last element is read after the loop.
        const double x = desde + static_cast<double>(k) * paso;
        if (x > hasta)
            break;
        p.push_back({x, Funcion.evaluarFuncion(x)});
    }
    // The curve reaches the end of its range even when the step does not divide it.
    if (p.back().X < hasta)
        p.push_back({hasta, Funcion.evaluarFuncion(hasta)});
    return p;
}

TCurvaFis CurvaConjunto(const TConjunto& Conjunto)
{
    TCurvaFis c;
    c.Titulo = Conjunto.nombreConjunto();
    const TFuncionMembresia* f = Conjunto.FuncionMembresia();
    if (!f)
        return c;
    // The step follows the width of the function and not that of the universe, so a narrow set
    // keeps its shape: a function 10 wide asks for a step of 0.1 even in a universe of 100. The
    // universe's width serves only when the function has none; if both are 0, PuntosFuncion gives
    // no points unless the function is a singleton.
    double ancho = Ancho(f->dominio());
    if (ancho == 0)
        ancho = Ancho(Conjunto.dominio());
    c.Puntos = PuntosFuncion(*f, Conjunto.dominio().LimiteInferior(),
                             Conjunto.dominio().LimiteSuperior(), 0.01 * ancho);
    return c;
}

std::vector<TPuntoEspecialFis> PuntosEspeciales(const TConjunto& Conjunto)
{
    std::vector<TPuntoEspecialFis> r;
    if (!Conjunto.FuncionMembresia())
        return r;
    for (const double x : Conjunto.getPuntosEspecialesEnX())
        if (Conjunto.dominio().estaEnIntervalo(x))
            r.push_back({Conjunto.nombreConjunto(), x, Conjunto.Grado(x)});
    return r;
}

std::vector<TCurvaFis> CurvasVariable(const TVariableLinguistica& Variable)
{
    std::vector<TCurvaFis> r;
    const TListaConjuntoBorroso& conjuntos = Variable.ListaConjuntoBorroso();
    for (int i = 0; i < conjuntos.Count(); ++i)
        r.push_back(CurvaConjunto(*conjuntos.Get(i)));
    return r;
}

TCurvaFis CurvaDifusor(const TDifusor& Difusor, double PuntoReferencia)
{
    TCurvaFis c;
    c.Titulo = "Difusor";
    const TFuncionMembresia* f = Difusor.FuncionMembresia();
    if (!f)
        return c;
    const double ancho = Ancho(f->dominio());
    // Without a positive finite width there is no step to walk, so such a function is drawn as a
    // line at the reference point, like a singleton.
    if (EsSingleton(*f) || !(ancho > 0) || !std::isfinite(ancho)) {
        c.Puntos = LineaVertical(PuntoReferencia);
        return c;
    }
    const double paso = 0.01 * ancho;
    // Degrees are read around the diffuser's own reference point but plotted around the requested
    // one. With a width of 10, an own point of 0 and a requested point of 50, the degree at -10 is
    // drawn at 40 and the degree at 10 at 60.
    const double propio = Difusor.puntoReferencia();
    for (int k = 0; k <= 100; ++k) {
        const double d = k * paso;
        c.Puntos.push_back({PuntoReferencia - d, Difusor.Grado(propio - d)});
        // At k = 0 both sides are the same point, which is added once.
        if (k > 0)
            c.Puntos.push_back({PuntoReferencia + d, Difusor.Grado(propio + d)});
    }
    // The points were added alternately to the left and right of the centre, and a line through
    // them needs rising X.
    std::sort(c.Puntos.begin(), c.Puntos.end(),
              [](const TPuntoFis& a, const TPuntoFis& b) { return a.X < b.X; });
    return c;
}

TCurvaFis CurvaConsecuente(const TRegla& Regla)
{
    TCurvaFis c;
    if (Regla.Consecuentes().empty() || !Regla.Consecuentes().front().Conjunto)
        return c;
    // Only the first consequent of the rule is drawn.
    const TRegla::TConsecuente& consecuente = Regla.Consecuentes().front();
    const TConjunto& conjunto = *consecuente.Conjunto;
    c.Titulo = conjunto.nombreConjunto();
    const double d = Regla.Antecedente();
    // Leaves a tenth of room above the degree of the rule: 0.5 gives an axis up to 0.55.
    c.EjeMaximo = 1.1 * d;
    if (!conjunto.FuncionMembresia())
        return c;
    const TipoImplicacion implicacion = Regla.getOperadores().Implicacion;
    const TipoComplemento complemento = Regla.getOperadores().Complemento;
    // The complement reaches over the whole universe; the set itself only over its function.
    const TDominio& dominio =
        consecuente.Negado ? conjunto.dominio() : conjunto.FuncionMembresia()->dominio();
    const double desde = dominio.LimiteInferior(), hasta = dominio.LimiteSuperior();
    const double paso = PasoUtil(desde, hasta, 0.01 * Ancho(dominio));
    const auto valor = [&](double x) {
        double mu = conjunto.Grado(x), y = 0;
        // Calcular takes its operand by value, so mu can be both operand and result. A complement
        // or implication that does not compute is drawn as 0.
        if (consecuente.Negado && !TOperadorFIS::Calcular(complemento, mu, mu))
            return 0.0;
        return TOperadorFIS::Calcular(implicacion, mu, d, y) ? y : 0.0;
    };
    // A domain without width, for example, still shows its one position.
    if (paso == 0) {
        c.Puntos.push_back({desde, valor(desde)});
        return c;
    }
    for (long k = 0;; ++k) {
        const double x = desde + static_cast<double>(k) * paso;
        if (x > hasta)
            break;
        c.Puntos.push_back({x, valor(x)});
    }
    return c;
}

TCurvaFis CurvaAgregacion(const TVariableLinguistica& Variable, TOperadoresFIS& Operadores,
                          int Intervalos)
{
    TCurvaFis c;
    c.Titulo = Variable.nombreVariableLinguistica();
    c.EjeMinimo = -0.0001;
    const TListaConjuntoBorroso& conjuntos = Variable.ListaConjuntoBorroso();
    bool modificado = false;
    for (int i = 0; i < conjuntos.Count(); ++i)
        modificado = modificado || !conjuntos.Get(i)->Modificadores().empty();
    const double lo = Variable.dominio().LimiteInferior(), hi = Variable.dominio().LimiteSuperior();
    // At least one set must carry modifiers. Otherwise the curve keeps its title and lower axis
    // bound but has no points.
    if (!modificado || Intervalos < 1 || !Operadores.Listo())
        return c;
    // Intervalos counts gaps, not points: a universe from 0 to 100 with 50 intervals gives h = 2
    // and 51 points.
    const double h = (hi - lo) / Intervalos;
    double mayor = 0;
    for (int k = 0; k <= Intervalos; ++k) {
        const double x = lo + k * h;
        const double y =
            TGeometria::ValorAgregado(Variable, Operadores.Implicacion(), Operadores.Complemento(),
                                      Operadores.Agregacion(), x);
        c.Puntos.push_back({x, y});
        mayor = std::max(mayor, y);
        if (h == 0)
            break;  // a universe without width has one point
    }
    // A curve that nowhere rises above 0 keeps the default upper bound, as a bound of 0 would
    // leave the axis hardly any height.
    if (mayor > 0)
        c.EjeMaximo = 1.015 * mayor;
    return c;
}

TCurvaFis CurvaCorte(TFIS& Fis, const std::string& VariableX, const std::string& Quieta,
                     const std::string& VariableS, const std::string& Quietas, double ValorY)
{
    TListaVariableLinguistica& entradas = Fis.VariablesDeEntrada();
    const TVariableLinguistica* x = entradas.get(VariableX);
    const TVariableLinguistica* s = Fis.VariablesDeSalida().get(VariableS);
    if (!x)
        throw TErrorFis(1070, VariableX);
    if (!s)
        throw TErrorFis(1070, VariableS);
    const TVariableLinguistica* quieta = entradas.get(Quieta);
    // Falling back to X means that no input receives ValorY, so every input other than X then
    // needs a number from Quietas.
    if (!quieta)
        quieta = x;
    // With one or two inputs, X and Quieta can cover them all, so a blank list is accepted here.
    if (RecortarFis(Quietas).empty() && entradas.Count() > 2)
        throw TErrorFis(1074);
    std::string normalizado;
    ArrayOfExtended valores;
    LeerListaDeValores(Quietas, normalizado, valores);

    Arrayofstring nombres;
    ArrayOfExtended datos;
    size_t siguiente = 0, posicionX = 0;
    for (int i = 0; i < entradas.Count(); ++i) {
        const TVariableLinguistica* v = entradas.get(i);
        nombres.push_back(v->nombreVariableLinguistica());
        // X is tested first, so it is the one varied when Quieta is the same variable. For inputs
        // A, B, C, D with X = B, Quieta = D and Quietas "5 7", A gets 5, C gets 7, D gets ValorY
        // and B is filled in by the loop below. Numbers left over are ignored.
        if (v == x) {
            posicionX = datos.size();
            datos.push_back(x->dominio().LimiteInferior());
        } else if (v == quieta) {
            datos.push_back(ValorY);
        } else {
            if (siguiente >= valores.size())
                throw TErrorFis(1074);
            datos.push_back(valores[siguiente++]);
        }
    }

    TCurvaFis c;
    c.Titulo = s->nombreVariableLinguistica();
    const double lo = x->dominio().LimiteInferior(), hi = x->dominio().LimiteSuperior();
    for (int k = 0; k < kPuntosCorte; ++k) {
        // Only this slot changes between evaluations. For a universe from 0 to 30 it takes 0, 2, 4
        // and so on up to 30.
        datos[posicionX] = lo + k * ((hi - lo) / (kPuntosCorte - 1));
        TListaUnidad salida;
        // A position without a result is left out, so the curve can have fewer than kPuntosCorte
        // points.
        if (!Fis.Evaluar(nombres, datos, salida))
            continue;
        const int i = salida.getIndice(s->nombreVariableLinguistica());
        if (i >= 0)
            c.Puntos.push_back({datos[posicionX], salida.Get(i).valor()});
    }
    // Needs the finished list, because the bounds come from the lowest and highest output; with no
    // points the axis stays at its defaults.
    EjeAlrededor(c);
    return c;
}
