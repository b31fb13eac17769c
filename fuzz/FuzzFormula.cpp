// Compiles and runs hostile formula text against a library built from the same input.
// Input: one byte of flags, then NUL-separated parts: the formula, then library commands
// "A<name>=<source>" (add alias), "F<name>=<source>" (add function), "a<i>=<source>" and
// "f<i>=<source>" (set a source), "d<i>" and "e<i>" (delete an alias or a function).
#include "Formulas/FC.h"
#include "Formulas/FCLib.h"
#include "Formulas/FCUtils.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> Partes(std::string_view Texto)
{
    std::vector<std::string_view> partes;
    size_t inicio = 0;
    for (size_t i = 0; i <= Texto.size(); ++i)
        if (i == Texto.size() || Texto[i] == '\0') {
            partes.push_back(Texto.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    return partes;
}

int Indice(std::string_view Texto, int Cuenta)
{
    unsigned n = 0;
    for (const char c : Texto)
        n = n * 31 + static_cast<unsigned char>(c);
    return Cuenta > 0 ? static_cast<int>(n % static_cast<unsigned>(Cuenta)) : 0;
}

void Aplicar(TFormulaLib& Lib, std::string_view Orden)
{
    if (Orden.empty())
        return;
    const char clase = Orden[0];
    const std::string_view resto = Orden.substr(1);
    const size_t igual = resto.find('=');
    const std::string nombre(resto.substr(0, igual));
    const std::string fuente(igual == std::string_view::npos ? "" : resto.substr(igual + 1));
    TFunctionList& alias = Lib.Aliases();
    TFunctionList& funciones = Lib.Functions();
    try {
        switch (clase) {
        case 'A':
            (void)alias.Add(nombre, fuente);
            break;
        case 'F':
            (void)funciones.Add(nombre, fuente);
            break;
        case 'a':
            if (alias.GetCount() > 0)
                alias.SetSources(Indice(nombre, alias.GetCount()), fuente);
            break;
        case 'f':
            if (funciones.GetCount() > 0)
                funciones.SetSources(Indice(nombre, funciones.GetCount()), fuente);
            break;
        case 'd':
            if (alias.GetCount() > 0)
                alias.Delete(Indice(nombre, alias.GetCount()));
            break;
        case 'e':
            if (funciones.GetCount() > 0)
                funciones.Delete(Indice(nombre, funciones.GetCount()));
            break;
        default:
            break;
        }
    } catch (const EFCError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    if (Tamano < 1)
        return 0;
    const uint8_t banderas = Datos[0];
    const auto partes =
        Partes(std::string_view(reinterpret_cast<const char*>(Datos) + 1, Tamano - 1));

    TFormulaLib lib;
    if (banderas & 2) {
        const char* const reservadas[][2] = {
            {"T", "%0"}, {"DT", "%1"}, {"VINICIAL", "%2"}, {"VFINAL", "%3"}, {"NITERACION", "%4"}};
        for (const auto& r : reservadas)
            (void)lib.Aliases().Add(r[0], r[1]);
    }
    for (size_t i = 1; i < partes.size() && i < 64; ++i)
        Aplicar(lib, partes[i]);

    TFormulaCompilerE f;
    f.SetLib(&lib);
    f.SetOnVariable([](const std::string& nombre) { return static_cast<double>(nombre.size()); });
    f.SetOnFunction([](const std::string&, std::span<const double> x) {
        double r = 0.5;
        for (const double v : x)
            r += v / 4;
        return r;
    });
    try {
        f.SetUnknownNames(banderas & 1);
    } catch (const EFCError&) {
    }

    const std::string texto(partes[0]);
    const int codigo = f.NewFunction(texto);
    if (codigo != 0 && f.Source() != "1")
        __builtin_trap(); // a failed compilation leaves the previous formula
    const double args[] = {1.5, 0.25, 0, 100, 7, -3, 2, 1e-3};
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        try {
            if (static_cast<size_t>(f.Args()) > std::size(args))
                break;
            const double r = f.F(args);
            if (!std::isfinite(r))
                __builtin_trap(); // a run answers a number or raises
        } catch (const EFCError&) {
        } catch (const EMathError&) {
        }
    }
    try {
        f.Recompile();
    } catch (const EFCError&) {
        if (codigo == 0)
            __builtin_trap(); // what compiled once compiles again
    }
    return 0;
}
