/*
 * Turns crisp inputs into fuzzy facts and modified output sets back into crisp values, with the
 * integration this needs. TBorrosificador combines each input with the sets of its variable and
 * emits degrees; TDeborrosificador weighs the output sets by the modifiers stored in them, through
 * one of three methods, one of which integrates in TGeometria. Both classes keep the pointers
 * given to preparar and preprar without owning them, so lists and operators must outlive their
 * use. The modifiers have to be in the sets before defuzzifying; with none, each method gives the
 * middle of the variable's domain.
 */
#include "Fis/UBorrosificacion.h"

#include "Fis/UOperadoresFIS.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Indexed by the enum value, and a position found here is cast back to the enum, so the order must
// match TTipoDeBorrosificador.
constexpr std::array<const char*, kNumTiposDeBorrosificador> kNombresDeborrosificador{
    "Deborrosificador_Singleton", "Centro_Masa", "Media_D_Centros"};

/// The composite Simpson rule over values already computed at lo + k h, k = 0..n (n even).
double Simpson(const std::vector<double>& f, double h)
{
    const size_t n = f.size() - 1;
    double suma = f[0] + f[n];
    // Odd interior points weigh 4 and even ones 2: for n = 4 the weights are 1, 4, 2, 4, 1. An odd
    // n would break this pattern, which is why callers take n from IntervalosPares.
    for (size_t k = 1; k < n; ++k)
        suma += (k % 2 == 1 ? 4.0 : 2.0) * f[k];
    return h / 3.0 * suma;
}

// Gives Simpson an even count of at least 2, which also keeps the step's divisor from being 0: 0
// becomes 2, 5 becomes 6, 400 stays.
int IntervalosPares(int n)
{
    if (n < 2)
        return 2;
    return n % 2 == 0 ? n : n + 1;
}

// Turns NaN or infinity into an exception, so that a failed quotient is handled as an error and
// not returned as a value.
void ExigirFinito(double v)
{
    if (!std::isfinite(v))
        throw TErrorFis(TextoMensaje(1022));
}

bool NegadoEn(const TConjunto& C, size_t i)
{
    // A set may carry flags without modifiers; the extra flags are ignored.
    return i < C.ListaEsNegado().size() && C.ListaEsNegado()[i];
}

double Medio(const TDominio& U)
{
    return (U.LimiteInferior() + U.LimiteSuperior()) / 2;
}

} // namespace

// TBorrosificador --------------------------------------------------------------------------------

bool TBorrosificador::preparar(TListaVariableLinguistica* listaVariableLinguistica,
                               TOperadorFIS* tnorma, TOperadorFIS* conorma)
{
    FlistaVariablesLinguisticas = listaVariableLinguistica;
    Ftnorma = tnorma;
    Fconorma = conorma;
    // Says only that preparar has run. Null pointers are accepted here and tested in
    // calcularPertenencias.
    FEstaListo = true;
    return true;
}

// Treats the input as a fuzzy set: the fuzzifier's shape, centred on its reference point r, is
// laid over x. For each offset the t-norm joins the set's degree at x + offset with the shape's
// degree at r + offset, and the t-conorm gathers the results into d. Dereferences both operators,
// so the caller must have checked them.
void TBorrosificador::Borrosificar(const TVariableLinguistica& V, double x,
                                   TListaPertenencia& Hechos) const
{
    const TDifusor* D = V.difusor();
    if (!D)
        throw std::runtime_error("variable sin difusor");
    const double r = D->puntoReferencia();
    const double dx = D->deltaX();
    // Integer division: 5 evaluation points give mitad 2 and the offsets 0, ±dx and ±2dx; 4 points
    // give the same five offsets.
    const int mitad = D->numeroPuntosEvaluacion() / 2;
    TOperadorFIS& T = *Ftnorma;
    TOperadorFIS& S = *Fconorma;
    const TListaConjuntoBorroso& conjuntos = V.ListaConjuntoBorroso();
    for (int c = 0; c < conjuntos.Count(); ++c) {
        const TConjunto& C = *conjuntos.Get(c);
        const TDominio& U = C.dominio();
        double d = 0.0;
        // Points outside the set's universe are left out and d keeps what it had. Starting from
        // 0.0, the neutral element of a t-conorm, lets the first contribution through unchanged.
        if (U.estaEnIntervalo(x))
            d = S.calcular(0.0, T.calcular(C.Grado(x), D->Grado(r)));
        for (int i = 1; i <= mitad; ++i) {
            const double paso = i * dx;
            if (U.estaEnIntervalo(x - paso))
                d = S.calcular(d, T.calcular(C.Grado(x - paso), D->Grado(r - paso)));
            if (U.estaEnIntervalo(x + paso))
                d = S.calcular(d, T.calcular(C.Grado(x + paso), D->Grado(r + paso)));
        }
        // A degree stays in [0, 1] whatever rounding the operators did.
        d = d > 0.0 ? (d < 1.0 ? d : 1.0) : 0.0;
        // A degree equal to INFIMO still makes a fact; below it the set yields none, so facts and
        // sets need not match in number.
        if (d >= V.INFIMO())
            Hechos.Add(TPertenencia(V.nombreVariableLinguistica(), C.nombreConjunto(), d));
    }
}

TListaPertenencia TBorrosificador::calcularPertenencias(const TListaUnidad& listaUnidad) const
{
    TListaPertenencia hechos;
    // The try surrounds the whole loop: if the third input fails, the facts of the first two are
    // discarded as well.
    try {
        if (!FlistaVariablesLinguisticas || !Ftnorma || !Fconorma)
            return {};
        for (int u = 0; u < listaUnidad.Count(); ++u) {
            const TUnidad& unidad = listaUnidad.Get(u);
            // A name that is not in the list is skipped and does not spoil the other inputs.
            if (const TVariableLinguistica* V =
                    FlistaVariablesLinguisticas->get(unidad.nombreVariableLinguistica()))
                Borrosificar(*V, unidad.valor(), hechos);
        }
    } catch (const std::exception&) {
        return {};
    }
    return hechos;
}

// TDeborrosificador ------------------------------------------------------------------------------

const char* NombreTipoDeBorrosificador(TTipoDeBorrosificador Tipo)
{
    // The checked access throws for a value outside the enum instead of reading past the table.
    return kNombresDeborrosificador.at(static_cast<size_t>(Tipo));
}

bool TDeborrosificador::preprar(TListaVariableLinguistica* listaVariableLinguistica,
                                TOperadorFIS* agregacion, TOperadorFIS* implicacion,
                                TOperadorFIS* complemento)
{
    FlistaVariableLinguistica = listaVariableLinguistica;
    Fagregacion = agregacion;
    Fimplicacion = implicacion;
    Fcomplemento = complemento;
    FEstaListo = true;
    return true;
}

void TDeborrosificador::crear(const std::string& nombreBorrosificador)
{
    for (size_t i = 0; i < kNombresDeborrosificador.size(); ++i)
        if (nombreBorrosificador == kNombresDeborrosificador[i]) {
            FnombreBorrosificador = static_cast<TTipoDeBorrosificador>(i);
            return;
        }
    // Reached without touching FnombreBorrosificador, so the method chosen earlier remains in
    // force.
    throw TErrorFis(TextoMensaje(1079));
}

TTipoDeBorrosificador TDeborrosificador::getDefinicion(const std::string& tipoBorrosificador)
{
    // Both sides pass through the same folding, which makes the comparison independent of case;
    // crear compares the names as they stand.
    const std::string buscado = MayusculasFis(tipoBorrosificador);
    for (size_t i = 0; i < kNombresDeborrosificador.size(); ++i)
        if (buscado == MayusculasFis(kNombresDeborrosificador[i]))
            return static_cast<TTipoDeBorrosificador>(i);
    throw TErrorFis(1079);
}

// Weighted mean of centroids stored in the sets, with each modifier as a weight; nothing is
// integrated here. A negated modifier uses the centroid of the complement. Modifiers 0.25 at
// centroid 2 and 0.75 at centroid 6 give (0.5 + 4.5) / 1 = 5.
double TDeborrosificador::Singleton(const TVariableLinguistica& V) const
{
    double suma = 0.0, momento = 0.0;
    const TListaConjuntoBorroso& conjuntos = V.ListaConjuntoBorroso();
    for (int c = 0; c < conjuntos.Count(); ++c) {
        const TConjunto& C = *conjuntos.Get(c);
        const FiguraGeometrica& f = C.CaracteristicaGeoNormales();
        for (size_t i = 0; i < C.Modificadores().size(); ++i) {
            const double m = C.Modificadores()[i];
            suma += m;
            momento += m * (NegadoEn(C, i) ? f.FcentroideNegado : f.Fcentroide);
        }
    }
    // Written as a negation so that a NaN sum also takes the middle of the domain, as a zero or
    // negative one does.
    if (!(suma > 0.0))
        return Medio(V.dominio());
    const double r = momento / suma;
    ExigirFinito(r);
    return r;
}

// Weighs like Singleton, but an affirmed set counts at its reference point and not at its
// centroid. A set with several modifiers enters once for each of them.
double TDeborrosificador::MediaDeCentros(const TVariableLinguistica& V) const
{
    double suma = 0.0, momento = 0.0;
    const TListaConjuntoBorroso& conjuntos = V.ListaConjuntoBorroso();
    for (int c = 0; c < conjuntos.Count(); ++c) {
        const TConjunto& C = *conjuntos.Get(c);
        for (size_t i = 0; i < C.Modificadores().size(); ++i) {
            const double m = C.Modificadores()[i];
            double centro = C.puntoReferencia();
            if (NegadoEn(C, i) && C.FuncionMembresia()) {
                const TDominio& U = C.dominio();
                const TDominio& F = C.FuncionMembresia()->dominio();
                centro = std::max(U.LimiteInferior() - F.LimiteInferior(),
                                  U.LimiteSuperior() - F.LimiteSuperior()) /
                         2;
            }
            suma += m;
            momento += m * centro;
        }
    }
    // Only an exact 0 falls back to the middle. A NaN sum goes on to ExigirFinito and raises, and
    // desBorrosificar then leaves the variable out.
    if (suma == 0.0)
        return Medio(V.dominio());
    const double r = momento / suma;
    ExigirFinito(r);
    return r;
}

std::optional<TListaUnidad> TDeborrosificador::desBorrosificar(std::string* Fallo) const
{
    TListaUnidad r;
    // Without a variable list the result is an empty list, which callers can tell from the nullopt
    // of a failure.
    if (!FlistaVariableLinguistica)
        return r;
    for (int v = 0; v < FlistaVariableLinguistica->Count(); ++v) {
        const TVariableLinguistica& V = *FlistaVariableLinguistica->get(v);
        // The try sits inside the loop so that the mean of centres can lose one variable and still
        // go on with the next.
        try {
            double valor = 0.0;
            switch (FnombreBorrosificador) {
            case TTipoDeBorrosificador::Deborrosificador_Singleton:
                valor = Singleton(V);
                break;
            case TTipoDeBorrosificador::Centro_Masa:
                // The one method that dereferences the three operators, so preprar must have
                // received them all before it is chosen. The 400 intervals mean 401 points for
                // each set.
                valor = TGeometria::calcularCentroMasaEnMalla(V, *Fimplicacion, *Fcomplemento,
                                                              *Fagregacion, 400);
                break;
            case TTipoDeBorrosificador::Media_D_Centros:
                valor = MediaDeCentros(V);
                break;
            }
            r.Add(TUnidad(V.nombreVariableLinguistica(), valor));
        } catch (const std::exception& e) {
            // For the other two methods one failing variable discards the whole result, including
            // values already added to r.
            if (FnombreBorrosificador != TTipoDeBorrosificador::Media_D_Centros)
                return std::nullopt;
            const bool fis = dynamic_cast<const TErrorFis*>(&e) != nullptr;
            // Writes only into an empty string, which keeps the first failure; a caller that
            // reuses the string has to clear it between calls.
            if (Fallo && Fallo->empty())
                *Fallo = std::string("Error") + (fis ? "TErrorFis" : "Exception") + "msj: " +
                         e.what();
        }
    }
    return r;
}

// TGeometria -------------------------------------------------------------------------------------

FiguraGeometrica TGeometria::getCaracteristicasGeo(const TConjunto& conjunto,
                                                   TOperadorFIS& complemento,
                                                   int numeroPuntosEva)
{
    FiguraGeometrica g;
    if (!conjunto.FuncionMembresia())
        return g;
    // A failure inside ends in the empty catch below, and g is returned with what had been stored
    // by then.
    try {
        const TDominio& F = conjunto.FuncionMembresia()->dominio();
        const TDominio& U = conjunto.dominio();
        const double lo = F.LimiteInferior(), hi = F.LimiteSuperior();
        const int n = IntervalosPares(numeroPuntosEva);
        const double h = (hi - lo) / n;
        // The degrees are kept in mu so that the area and both centroids share one evaluation of
        // the set at each point.
        std::vector<double> mu(static_cast<size_t>(n) + 1), xmu(mu.size()), xneg(mu.size());
        for (int k = 0; k <= n; ++k) {
            const double x = lo + k * h;
            mu[static_cast<size_t>(k)] = conjunto.Grado(x);
        }
        g.Farea = Simpson(mu, h);
        ExigirFinito(g.Farea);
        // Takes the complement as 1 - mu over the whole universe: a universe [0, 10] and a set of
        // area 2 leave 8.
        g.FareaNegada = std::fabs(U.LimiteSuperior() - U.LimiteInferior()) - g.Farea;
        ExigirFinito(g.FareaNegada);
        // Without area the centroid would be a division by 0, so both centroids keep their initial
        // value.
        if (!(g.Farea > 0.0))
            return g;
        for (int k = 0; k <= n; ++k) {
            const double x = lo + k * h;
            const auto i = static_cast<size_t>(k);
            xmu[i] = x * mu[i];
            xneg[i] = x * complemento.calcular(mu[i]);
        }
        const double centroide = Simpson(xmu, h) / g.Farea;
        ExigirFinito(centroide);
        // Stored only after the check, so a non-finite quotient does not reach the figure.
        g.Fcentroide = centroide;
        // Moment of the complement where the function's domain does not reach and the complement
        // is 1: the integral of x from a to b is (b² - a²) / 2. With universe [0, 10] and function
        // [4, 6] the left part adds 8 and the right part 32, so resto is 40.
        double resto = 0.0;
        if (lo != U.LimiteInferior())
            resto += 0.5 * (lo * lo - U.LimiteInferior() * U.LimiteInferior());
        if (U.LimiteSuperior() != hi)
            resto += 0.5 * (U.LimiteSuperior() * U.LimiteSuperior() - hi * hi);
        if (g.FareaNegada == 0.0)
            return g;  // the complement has no area: its centroid stays 0
        const double negado = (Simpson(xneg, h) + resto) / g.FareaNegada;
        ExigirFinito(negado);
        g.FcentroideNegado = negado;
    } catch (const std::exception&) {
    }
    return g;
}

// Each modifier shapes its set's degree through the implication, and the aggregation gathers the
// results starting from 0. The modifiers are read from the sets, so the value changes with each
// inference.
double TGeometria::ValorAgregado(const TVariableLinguistica& V, TOperadorFIS& implicacion,
                                 TOperadorFIS& complemento, TOperadorFIS& agregacion, double x)
{
    double valor = 0.0;
    const TListaConjuntoBorroso& conjuntos = V.ListaConjuntoBorroso();
    for (int c = 0; c < conjuntos.Count(); ++c) {
        const TConjunto& C = *conjuntos.Get(c);
        if (C.Modificadores().empty())
            continue;
        // One evaluation serves all modifiers of the set.
        const double mu = C.Grado(x);
        for (size_t i = 0; i < C.Modificadores().size(); ++i) {
            const double m = C.Modificadores()[i];
            // A modifier of 0 is skipped only for an affirmed set; a negated one still goes
            // through the operators. calcularCentroMasaEnMalla makes the same choice, and the two
            // must change together.
            if (NegadoEn(C, i))
                valor =
                    agregacion.calcular(valor, implicacion.calcular(complemento.calcular(mu), m));
            else if (m != 0.0)
                valor = agregacion.calcular(valor, implicacion.calcular(mu, m));
        }
    }
    return valor;
}

// Moment divided by area, with the aggregated output computed point by point through
// ValorAgregado.
double TGeometria::calcularCentroMasa(const TVariableLinguistica& VariableLinguistica,
                                      TOperadorFIS& implicacion, TOperadorFIS& complemento,
                                      TOperadorFIS& agregacion, int numeroPuntos)
{
    const TDominio& U = VariableLinguistica.dominio();
    const double lo = U.LimiteInferior(), hi = U.LimiteSuperior();
    const int n = IntervalosPares(numeroPuntos);
    const double h = (hi - lo) / n;
    std::vector<double> g(static_cast<size_t>(n) + 1), xg(g.size());
    for (int k = 0; k <= n; ++k) {
        const double x = lo + k * h;
        const double valor =
            ValorAgregado(VariableLinguistica, implicacion, complemento, agregacion, x);
        g[static_cast<size_t>(k)] = valor;
        xg[static_cast<size_t>(k)] = x * valor;
    }
    const double area = Simpson(g, h);
    ExigirFinito(area);
    // An output that is 0 at every point sums to exactly 0, so the exact comparison catches it
    // before the division.
    if (area == 0.0)
        return (lo + hi) / 2;
    const double r = Simpson(xg, h) / area;
    ExigirFinito(r);
    return r;
}

// Swaps the loops of calcularCentroMasa: sets outside, points inside, so the operators run over
// whole vectors. Each point still sees the same operations in the same order; regrouping sets or
// modifiers would change the rounding and break the equality with the other method.
double TGeometria::calcularCentroMasaEnMalla(const TVariableLinguistica& VariableLinguistica,
                                             TOperadorFIS& implicacion,
                                             TOperadorFIS& complemento, TOperadorFIS& agregacion,
                                             int numeroPuntos)
{
    const TDominio& U = VariableLinguistica.dominio();
    const double lo = U.LimiteInferior(), hi = U.LimiteSuperior();
    const int n = IntervalosPares(numeroPuntos);
    const double h = (hi - lo) / n;
    const size_t puntos = static_cast<size_t>(n) + 1;
    // Every point takes the sets and their modifiers in the same order as point by point.
    thread_local std::vector<double> g, xg, t;
    // The buffers survive from one call to the next on the same thread. g accumulates and must
    // restart at 0, while xg and t are written in full before being read, so a resize is enough
    // for them.
    g.assign(puntos, 0.0);
    xg.resize(puntos);
    t.resize(puntos);
    const TListaConjuntoBorroso& conjuntos = VariableLinguistica.ListaConjuntoBorroso();
    for (int c = 0; c < conjuntos.Count(); ++c) {
        const TConjunto& C = *conjuntos.Get(c);
        if (C.Modificadores().empty())
            continue;
        // The grid must be the one defined by lo, hi and n here, because the batches read puntos
        // degrees from it and xg pairs each with its x.
        const std::vector<double>& mu = C.GradosEnMalla(lo, hi, n);
        for (size_t i = 0; i < C.Modificadores().size(); ++i) {
            const double m = C.Modificadores()[i];
            if (NegadoEn(C, i)) {
                // Written to t and not over mu, since later modifiers of the same set need the
                // original degrees.
                complemento.CalcularLote(mu.data(), t.data(), puntos);
                // With no second array, m is the second operand at every point, as in
                // ValorAgregado. Input and output are both t, so CalcularLote has to work in
                // place.
                implicacion.CalcularLote(t.data(), nullptr, m, t.data(), puntos);
            } else if (m != 0.0) {
                implicacion.CalcularLote(mu.data(), nullptr, m, t.data(), puntos);
            } else {
                // Must skip the aggregation too: t may still hold the result of an earlier
                // modifier, which would then be counted again.
                continue;
            }
            agregacion.CalcularLote(g.data(), t.data(), 0.0, g.data(), puntos);
        }
    }
    for (size_t k = 0; k < puntos; ++k)
        xg[k] = (lo + static_cast<double>(k) * h) * g[k];
    const double area = Simpson(g, h);
    ExigirFinito(area);
    if (area == 0.0)
        return (lo + hi) / 2;
    const double r = Simpson(xg, h) / area;
    ExigirFinito(r);
    return r;
}

double TGeometria::calcularArea(const TConjunto& conjunto, TOperadorFIS& implicacion,
                                TOperadorFIS& complemento, int indice, int numeroPuntos)
{
    // Checked before anything else because the code below indexes Modificadores and dereferences
    // the membership function.
    if (indice < 0 || static_cast<size_t>(indice) >= conjunto.Modificadores().size() ||
        !conjunto.FuncionMembresia())
        throw TErrorFis(TextoMensaje(1022));
    const auto i = static_cast<size_t>(indice);
    const double m = conjunto.Modificadores()[i];
    const bool negado = NegadoEn(conjunto, i);
    // Integrates over the function's domain only; the rest of the universe matters just for a
    // negated set and is added afterwards.
    const TDominio& F = conjunto.FuncionMembresia()->dominio();
    const double lo = F.LimiteInferior(), hi = F.LimiteSuperior();
    const int n = IntervalosPares(numeroPuntos);
    const double h = (hi - lo) / n;
    std::vector<double> f(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const double mu = conjunto.Grado(lo + k * h);
        f[static_cast<size_t>(k)] =
            implicacion.calcular(negado ? complemento.calcular(mu) : mu, m);
    }
    double area = Simpson(f, h);
    if (negado) {
        // Outside the function's domain the complement is 1.
        const TDominio& U = conjunto.dominio();
        // Each side is held at 0 or more, so a function that reaches past the universe takes
        // nothing away: universe [0, 10] and function [8, 12] give 8 + 0 = 8.
        const double fuera = std::max(0.0, lo - U.LimiteInferior()) +
                             std::max(0.0, U.LimiteSuperior() - hi);
        // The height out there is constant, so width times height is enough. With the minimum as
        // implication, m = 0.3 and a width of 8 add 2.4.
        area += fuera * implicacion.calcular(1.0, m);
    }
    ExigirFinito(area);
    return area;
}

// Takes no complement and does not look at the negation flag: a negated modifier gets the area of
// the affirmed set. For an affirmed modifier it computes the same as the overload above.
double TGeometria::calcularArea(const TConjunto& conjunto, TOperadorFIS& implicacion, int indice,
                                int numeroPuntos)
{
    if (indice < 0 || static_cast<size_t>(indice) >= conjunto.Modificadores().size() ||
        !conjunto.FuncionMembresia())
        throw TErrorFis(TextoMensaje(1022));
    const double m = conjunto.Modificadores()[static_cast<size_t>(indice)];
    const TDominio& F = conjunto.FuncionMembresia()->dominio();
    const double lo = F.LimiteInferior(), hi = F.LimiteSuperior();
    const int n = IntervalosPares(numeroPuntos);
    const double h = (hi - lo) / n;
    std::vector<double> f(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k)
        f[static_cast<size_t>(k)] = implicacion.calcular(conjunto.Grado(lo + k * h), m);
    const double area = Simpson(f, h);
    ExigirFinito(area);
    return area;
}
