#include "Comunes/UReglasSpinEdit.h"

#include "Comunes/UMensaje.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

void TReglasSpinEdit::SetValue(double Valor)
{
    FValue = Acotar(Valor);
}

double TReglasSpinEdit::Acotar(double Valor) const
{
    if (FMaxEnabled && Valor > FMaxValue)
        Valor = FMaxValue;
    if (FMinEnabled && Valor < FMinValue)
        Valor = FMinValue;
    return Valor;
}

void TReglasSpinEdit::SetMaxValue(double Valor)
{
    if (FMaxEnabled && FMinEnabled && Valor < FMinValue) {
        if (FMaxValue < FMinValue)
            FMaxValue = FMinValue;
    } else {
        FMaxValue = Valor;
    }
    FValue = Acotar(FValue);
}

void TReglasSpinEdit::SetMinValue(double Valor)
{
    if (FMaxEnabled && FMinEnabled && Valor > FMaxValue) {
        if (FMaxValue < FMinValue)
            FMinValue = FMaxValue;
    } else {
        FMinValue = Valor;
    }
    FValue = Acotar(FValue);
}

void TReglasSpinEdit::SetMaxEnabled(bool Valor)
{
    FMaxEnabled = Valor;
    SetMaxValue(FMaxValue);
}

void TReglasSpinEdit::SetMinEnabled(bool Valor)
{
    FMinEnabled = Valor;
    SetMinValue(FMinValue);
}

bool TReglasSpinEdit::Validar(const std::string& Texto)
{
    double numero = 0;
    if (!EsNumeroSpinEdit(Texto, numero)) {
        MostrarMensaje(kNumeroInvalido, true);
        return true;
    }
    if (Acotar(numero) != numero) {
        MostrarMensaje(kNumeroFueraDeRango, true);
        return true;
    }
    FValue = numero;
    return false;
}

bool TReglasSpinEdit::Paso(const std::string& Texto, int Pasos)
{
    if (Validar(Texto))
        return false;
    FValue = Acotar(FValue + Pasos * FIncrement);
    return true;
}

std::string TReglasSpinEdit::Texto() const
{
    return NumeroSpinEditATexto(FValue);
}

// Number text ------------------------------------------------------------------------------------

static bool EsCifra(char c)
{
    return c >= '0' && c <= '9';
}

/// Past the run of digits from i.
static size_t Cifras(const std::string& T, size_t i)
{
    while (i < T.size() && EsCifra(T[i]))
        ++i;
    return i;
}

/// The decimal exponent of the first significant digit of a mantissa with the given exponent
/// text; only its sign is needed, so the exponent saturates.
static long OrdenDeMagnitud(const std::string& Entera, const std::string& Fraccion,
                            const std::string& Exponente)
{
    long e = 0;
    for (size_t i = Exponente[0] == '+' || Exponente[0] == '-' ? 1 : 0; i < Exponente.size(); ++i)
        e = std::min(e * 10 + (Exponente[i] - '0'), 1000000L);
    if (Exponente[0] == '-')
        e = -e;
    const size_t primera = Entera.find_first_not_of('0');
    if (primera != std::string::npos)
        return e + static_cast<long>(Entera.size() - primera) - 1;
    return e - static_cast<long>(Fraccion.find_first_not_of('0')) - 1;
}

bool EsNumeroSpinEdit(const std::string& Texto, double& Valor)
{
    Valor = 0;
    size_t i = 0;
    while (i < Texto.size() && Texto[i] == ' ')
        ++i;
    const bool negativo = i < Texto.size() && Texto[i] == '-';
    if (i < Texto.size() && (Texto[i] == '+' || Texto[i] == '-'))
        ++i;
    const size_t inicioEntera = i;
    i = Cifras(Texto, i);
    const std::string entera = Texto.substr(inicioEntera, i - inicioEntera);
    std::string fraccion;
    if (i < Texto.size() && Texto[i] == '.') {
        const size_t inicio = i + 1;
        i = Cifras(Texto, inicio);
        fraccion = Texto.substr(inicio, i - inicio);
    }
    if (entera.empty() && fraccion.empty())
        return false;
    std::string exponente = "0";
    if (i < Texto.size() && (Texto[i] == 'e' || Texto[i] == 'E')) {
        const size_t inicio = i + 1;
        size_t j = inicio;
        if (j < Texto.size() && (Texto[j] == '+' || Texto[j] == '-'))
            ++j;
        i = Cifras(Texto, j);
        if (i == j)
            return false;  // an exponent without digits
        exponente = Texto.substr(inicio, i - inicio);
    }
    while (i < Texto.size() && Texto[i] == ' ')
        ++i;
    if (i != Texto.size())
        return false;

    const std::string limpio = (negativo ? "-" : "") + (entera.empty() ? "0" : entera) + "." +
                               fraccion + "e" + exponente;
    double v = 0;
    const auto [fin, error] = std::from_chars(limpio.data(), limpio.data() + limpio.size(), v);
    if (error == std::errc::result_out_of_range) {
        if (OrdenDeMagnitud(entera, fraccion, exponente) >= 0)
            return false;  // beyond the largest double
        v = negativo ? -0.0 : 0.0;
    } else if (error != std::errc() || fin != limpio.data() + limpio.size()) {
        return false;
    }
    Valor = v;
    return true;
}

std::string NumeroSpinEditATexto(double Valor)
{
    if (std::isnan(Valor))
        return "NAN";
    if (std::isinf(Valor))
        return Valor < 0 ? "-INF" : "INF";
    if (Valor == 0)
        return "0";
    // d.dddddddddddddde[+-]x: the 15 significant digits and the exponent after rounding.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, Valor, std::chars_format::scientific, 14);
    const std::string cientifico(buf, r.ptr);
    const size_t e = cientifico.find('e');
    const bool negativo = cientifico[0] == '-';
    std::string cifras;
    for (size_t i = negativo ? 1 : 0; i < e; ++i)
        if (cientifico[i] != '.')
            cifras += cientifico[i];
    while (cifras.size() > 1 && cifras.back() == '0')
        cifras.pop_back();
    int exponente = 0;
    const char* inicioExp = cientifico.data() + e + 1;
    if (*inicioExp == '+')
        ++inicioExp;
    std::from_chars(inicioExp, cientifico.data() + cientifico.size(), exponente);

    std::string t = negativo ? "-" : "";
    const int n = static_cast<int>(cifras.size());
    if (exponente < -5 || exponente > 14) {
        t += cifras.substr(0, 1);
        if (n > 1)
            t += "." + cifras.substr(1);
        return t + "E" + std::to_string(exponente);
    }
    if (exponente < 0)
        return t + "0." + std::string(-exponente - 1, '0') + cifras;
    if (n <= exponente + 1)
        return t + cifras + std::string(exponente + 1 - n, '0');
    return t + cifras.substr(0, exponente + 1) + "." + cifras.substr(exponente + 1);
}
