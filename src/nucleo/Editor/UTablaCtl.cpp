/*
 * Converts a table function between its text and its parts, and computes the preview line and the
 * row a drag edits. Reading peels fields off the front of one working copy, so each cut starts
 * where the last one ended and a failure keeps the fields already stored. The y values stay text
 * while read and written; ValoresCeldasY gives the numeric form that the preview and drag routines
 * work on. Those routines place point i at XMin + i * Paso, and nothing is kept between calls.
 */
#include "Editor/UTablaCtl.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/UProcesos.h"

#include <cmath>
#include <limits>

namespace {

// An empty string counts as blank too; a tab does not.
bool EnBlanco(const std::string& Texto)
{
    return Texto.find_first_not_of(' ') == std::string::npos;
}

// Cuts Resto at the first Separador: the part before it, Resto after it.
std::optional<std::string> Cortar(std::string& Resto, char Separador)
{
    const size_t p = Resto.find(Separador);
    if (p == std::string::npos)
        return std::nullopt;
    std::string parte = Resto.substr(0, p);
    // Erases the separator as well, so the next cut starts on the following field. When no
    // separator is found Resto stays untouched.
    Resto.erase(0, p + 1);
    return parte;
}

}  // namespace

TTextoTabla LeerTextoTabla(const std::string& Texto)
{
    TTextoTabla t;
    std::string resto = Texto;
    const auto nombre = Cortar(resto, '(');
    if (!nombre)
        return t;
    // An unknown name does not stop the reading: Interpolacion stays empty while the other fields
    // are still filled, so Completo alone does not prove that a method was recognised.
    const std::string mayusculas = MayusculasAZ(*nombre);
    if (mayusculas == "INTLINEAL")
        t.Interpolacion = mi_Lineal;
    else if (mayusculas == "INTPASO")
        t.Interpolacion = mi_Step;
    else if (mayusculas == "INTSPLINE")
        t.Interpolacion = mi_Spline;

    const auto extrapolacion = Cortar(resto, ',');
    int32_t metodo = 0;
    if (!extrapolacion || !EsNumeroEntero(*extrapolacion, metodo) || metodo < 0 || metodo > 2)
        return t;
    t.Extrapolacion = metodo;

    double valor = 0;
    const auto xmin = Cortar(resto, ',');
    if (!xmin || !EsNumeroReal(*xmin, valor))
        return t;
    t.XMin = valor;
    const auto paso = Cortar(resto, ',');
    if (!paso || !EsNumeroReal(*paso, valor))
        return t;
    t.Paso = valor;

    while (!resto.empty()) {
        // With no comma left, the field has to end at the parenthesis. For "1,2)" the first pass
        // cuts "1" at the comma and the second cuts "2" at ")", which empties resto and ends the
        // loop.
        const bool ultimo = resto.find(',') == std::string::npos;
        const auto y = Cortar(resto, ultimo ? ')' : ',');
        if (!y || !EsNumeroReal(*y, valor))
            return t;
        t.Y.push_back(*y);
        // Nothing may follow the closing parenthesis.
        if (ultimo && !resto.empty())
            return t;
    }
    t.Completo = true;
    return t;
}

std::string EscribirTextoTabla(TMetodoInterpolacion Interpolacion, int32_t Extrapolacion,
                               double XMin, double Paso, const std::vector<std::string>& CeldasY)
{
    std::string r;
    switch (Interpolacion) {
    case mi_Lineal: r = "INTLINEAL("; break;
    case mi_Step: r = "INTPASO("; break;
    case mi_Spline: r = "INTSPLINE("; break;
    }
    r += std::to_string(Extrapolacion);
    r += ',';
    r += ExtendedACadena(XMin);
    r += ',';
    r += ExtendedACadena(Paso);
    r += ',';
    for (size_t i = 0; i < CeldasY.size(); ++i) {
        if (i > 0) {
            // Cells after a blank one are dropped even when filled: "1", "2", "", "4" writes 1,2.
            if (EnBlanco(CeldasY[i]))
                break;
            r += ',';
        }
        r += CeldasY[i];
    }
    r += ')';
    return r;
}

std::string TextoXTabla(double XMin, double Paso, int32_t Indice)
{
    return FormatoGeneral7(Indice * Paso + XMin);
}

std::optional<std::vector<double>> ValoresCeldasY(const std::vector<std::string>& CeldasY)
{
    std::vector<double> valores;
    valores.reserve(CeldasY.size());
    for (size_t i = 0; i < CeldasY.size(); ++i) {
        // A lone blank cell therefore gives an empty vector, not nullopt.
        if (i + 1 == CeldasY.size() && EnBlanco(CeldasY[i]))
            break;
        double v = 0;
        if (!EsNumeroReal(CeldasY[i], v))
            return std::nullopt;
        valores.push_back(v);
    }
    return valores;
}

std::vector<TPuntoVistaTabla> PuntosVistaTabla(TMetodoInterpolacion Interpolacion, double XMin,
                                               double Paso, const std::vector<double>& Y)
{
    std::vector<TPuntoVistaTabla> puntos;
    const size_t n = Y.size();
    if (n == 0)
        return puntos;
    const auto x = [&](size_t i) { return static_cast<double>(i) * Paso + XMin; };

    if (Interpolacion == mi_Step) {
        if (n == 1)
            return puntos;
        puntos.reserve(2 * (n - 1));
        // Each row gives a flat segment at its own y. With XMin 0, Paso 1 and Y = 1, 3, 2 the
        // points are (0,1) hidden, (1,1), (1,3) hidden, (2,3).
        for (size_t r = 0; r + 1 < n; ++r) {
            puntos.push_back({x(r), Y[r], true});
            puntos.push_back({x(r + 1), Y[r], false});
        }
        return puntos;
    }

    if (Interpolacion == mi_Spline && n > 1) {
        TListaExtended xs(n);
        for (size_t i = 0; i < n; ++i)
            xs[i] = x(i);
        TCoefSpline coef;
        // If the coefficients cannot be computed, control falls through to the plain points at the
        // end.
        if (CalcularCoeficientesSpline(xs, Y, static_cast<int32_t>(n), coef)) {
            // Each sample's x from its index, so that no rounding drifts past the last point.
            const size_t muestras = 10 * (n - 1) + 1;
            puntos.reserve(muestras);
            for (size_t k = 0; k < muestras; ++k) {
                const double xk = XMin + static_cast<double>(k) * (Paso / 10);
                puntos.push_back(
                    {xk, EvaluarSpline(xs, coef, static_cast<int32_t>(n), xk, 2), false});
            }
            // Overwrites the last sample with the given point, so rounding in the evaluation
            // cannot move the end of the line.
            puntos.back() = {xs[n - 1], Y[n - 1], false};
            return puntos;
        }
    }

    puntos.reserve(n);
    for (size_t i = 0; i < n; ++i)
        puntos.push_back({x(i), Y[i], false});
    return puntos;
}

int32_t FilaArrastreTabla(double X, double Y, double XMin, double Paso,
                          const std::vector<double>& ValoresY)
{
    if (ValoresY.empty())
        return -1;
    const double ultima = static_cast<double>(ValoresY.size() - 1);
    // Y plays no part here. With XMin 0 and Paso 0.5, X = 1.3 gives 2.6 and so row 3. An infinite
    // or NaN step goes to the search by y below.
    if (Paso != 0 && std::isfinite(Paso)) {
        const double i = std::round((X - XMin) / Paso);
        if (!(i > 0))  // also NaN
            return 0;
        // Limited while still a double, because converting a huge or infinite quotient to int32_t
        // would be undefined.
        return static_cast<int32_t>(std::min(i, ultima));
    }
    int32_t mejor = 0;
    double distancia = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < ValoresY.size(); ++i) {
        const double d = std::fabs(ValoresY[i] - Y);
        // The strict comparison gives a tie to the lowest row.
        if (d < distancia) {
            distancia = d;
            mejor = static_cast<int32_t>(i);
        }
    }
    return mejor;
}
