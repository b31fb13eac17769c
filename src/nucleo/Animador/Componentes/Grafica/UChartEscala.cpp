/*
 * Turns raw limits into an axis that can be drawn, and its numbers into text. RangoUtil settles
 * the limits; MarcasEje takes them, gets a step from PasoAgradable unless the caller asks for one,
 * and lists the multiples that fall inside; TextoMarca then writes a mark with the digits that
 * step calls for. TextoValor needs no step and borrows TextoMarca for non-finite values. The
 * functions share no state.
 */
#include "Animador/Componentes/Grafica/UChartEscala.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

TEscalaChart RangoUtil(double Minimo, double Maximo, TEscalaChart Reserva)
{
    if (!std::isfinite(Minimo) || !std::isfinite(Maximo))
        return Reserva;
    if (Minimo > Maximo)
        std::swap(Minimo, Maximo);
    // Halving both ends keeps the span finite: -1e308 to 1e308 becomes -5e307 to 5e307.
    if (!std::isfinite(Maximo - Minimo))
        return {Minimo / 2, Maximo / 2}; // spans more than a double holds
    if (Maximo > Minimo)
        return {Minimo, Maximo};
    // A tenth of the value on each side, so 50 gives 45 to 55; a tenth of zero would widen
    // nothing, so zero gets -1 to 1.
    const double margen = Minimo == 0 ? 1.0 : std::abs(Minimo) * 0.1;
    if (!std::isfinite(Maximo + margen) || !std::isfinite(Minimo - margen))
        return Minimo > 0 ? TEscalaChart{Minimo * 0.9, Minimo} : TEscalaChart{Minimo, Minimo * 0.9};
    return {Minimo - margen, Maximo + margen};
}

double PasoAgradable(double Rango, int MaxMarcas)
{
    MaxMarcas = std::max(1, MaxMarcas);
    if (!(Rango > 0) || !std::isfinite(Rango))
        return 1;
    const double bruto = Rango / MaxMarcas;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    // The first candidate not below the raw step wins: 100 over 8 marks is 12.5, so 10 fails and
    // 20 is taken.
    for (const double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * potencia >= bruto)
            return f * potencia;
    }
    return 10 * potencia;
}

std::vector<double> MarcasEje(const TEscalaChart& Escala, double Incremento, int MaxMarcas,
                              double* PasoUsado)
{
    MaxMarcas = std::clamp(MaxMarcas, 1, 1000);
    const double rango = Escala.Maximo - Escala.Minimo;
    double paso = PasoAgradable(rango, MaxMarcas);
    if (Incremento > 0 && std::isfinite(Incremento)) {
        paso = Incremento;
        // A range of 100 with step 1 and 10 marks has a quotient of 100, so the step becomes 10.
        if (rango / paso > MaxMarcas) // too dense: every k-th multiple
            paso *= std::ceil(rango / paso / MaxMarcas);
    }
    std::vector<double> marcas;
    if (!(paso > 0) || !std::isfinite(rango / paso)) {
        if (PasoUsado)
            *PasoUsado = 1;
        return marcas;
    }
    // This slack keeps a mark that rounding has pushed just outside either end of the range.
    const double tolerancia = paso * 1e-9;
    const double primero = std::ceil((Escala.Minimo - tolerancia) / paso);
    for (int k = 0; k <= MaxMarcas + 1; ++k) {
        // Multiplied out from the index, so rounding errors do not add up from mark to mark.
        double v = (primero + k) * paso;
        if (v > Escala.Maximo + tolerancia)
            break;
        if (std::abs(v) < tolerancia)
            v = 0;
        marcas.push_back(v);
    }
    if (PasoUsado)
        *PasoUsado = paso;
    return marcas;
}

std::string TextoMarca(double Valor, double Paso)
{
    std::array<char, 64> b{};
    if (!std::isfinite(Valor))
        return Valor != Valor ? "NaN" : (Valor > 0 ? "INF" : "-INF");
    const double magnitud = std::max(std::abs(Valor), std::abs(Paso));
    if (Paso > 0 && std::abs(Valor) < Paso * 1e-9)
        Valor = 0;
    // A zero beside a step of 1e10 would otherwise read 0e+00.
    if (Valor == 0)
        return "0";
    char* fin;
    if (magnitud >= 1e9 || (Paso > 0 && Paso < 1e-6) || (!(Paso > 0) && magnitud < 1e-6)) {
        // Enough digits to tell neighbouring marks apart.
        int digitos = 3;
        // 1.5e10 with a step of 5e9 has a ratio of 3, so two digits follow the point.
        if (Paso > 0)
            digitos =
                std::clamp(static_cast<int>(std::ceil(std::log10(magnitud / Paso))) + 1, 1, 15);
        fin = std::to_chars(b.data(), b.data() + b.size(), Valor, std::chars_format::scientific,
                            digitos)
                  .ptr;
        std::string texto(b.data(), fin);
        // Trim zeros of the mantissa: 1.500e+10 -> 1.5e+10.
        const size_t e = texto.find('e');
        size_t corte = e;
        while (corte > 0 && texto[corte - 1] == '0')
            --corte;
        if (corte > 0 && texto[corte - 1] == '.')
            --corte;
        return texto.substr(0, corte) + texto.substr(e);
    }
    int decimales = 0;
    if (Paso > 0) {
        // As many decimals as the step itself needs (0.025 needs three).
        decimales = std::clamp(static_cast<int>(std::ceil(-std::log10(Paso) - 1e-9)), 0, 15);
        // 0.025 starts at two decimals, where 2.5 is not whole, and ends at three, where 25 is.
        while (decimales < 15) {
            const double escalado = Paso * std::pow(10.0, decimales);
            if (std::abs(escalado - std::nearbyint(escalado)) <= 1e-6 * escalado)
                break;
            ++decimales;
        }
    } else
        decimales = 6;
    fin = std::to_chars(b.data(), b.data() + b.size(), Valor, std::chars_format::fixed, decimales)
              .ptr;
    std::string texto(b.data(), fin);
    // Without a point the zeros belong to the number: 100 must not become 1.
    if (texto.find('.') != std::string::npos) {
        while (texto.back() == '0')
            texto.pop_back();
        if (texto.back() == '.')
            texto.pop_back();
    }
    // -0.2 with a step of 1 is rounded to -0.
    if (texto == "-0")
        texto = "0";
    return texto;
}

std::string TextoValor(double Valor)
{
    if (!std::isfinite(Valor))
        return TextoMarca(Valor, 1);
    std::array<char, 64> b{};
    const auto r =
        std::to_chars(b.data(), b.data() + b.size(), Valor, std::chars_format::general, 6);
    std::string texto(b.data(), r.ptr);
    return texto == "-0" ? "0" : texto;
}
