/*
 * Exercises the arithmetic behind a chart axis, with no chart involved: RangoUtil turns two limits
 * into a drawable range, MarcasEje places tick values in a range, and TextoMarca and TextoValor
 * write numbers out. Each test walks a table of named cases, and SCOPED_TRACE puts the case's name
 * in a failure.
 */
#include "Animador/Componentes/Grafica/UChartEscala.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(UChartEscala, UnRangoSiempreSePuedeDibujar)
{
    struct Caso {
        const char* Nombre;
        double Minimo, Maximo;
        TEscalaChart Esperado;
    };
    // Equal limits are opened by a tenth of their size, so 5 gives 4.5 to 5.5, and zero opens by
    // 1. A limit that is not finite gives 0 to 100. The last row's width, 2e308, would overflow a
    // double, so the range comes back narrower.
    const Caso casos[] = {
        {"normal", -2, 8, {-2, 8}},
        {"mínimo sobre el máximo", 10, 5, {5, 10}},
        {"iguales en cero", 0, 0, {-1, 1}},
        {"iguales", 5, 5, {4.5, 5.5}},
        {"iguales negativos", -20, -20, {-22, -18}},
        {"infinito", 0, kInf, {0, 100}},
        {"NaN", kNaN, 3, {0, 100}},
        {"todo el rango de un double", -1e308, 1e308, {-5e307, 5e307}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const TEscalaChart r = RangoUtil(c.Minimo, c.Maximo);
        EXPECT_DOUBLE_EQ(r.Minimo, c.Esperado.Minimo);
        EXPECT_DOUBLE_EQ(r.Maximo, c.Esperado.Maximo);
    }
    const TEscalaChart enorme = RangoUtil(1e308, 1e308);
    EXPECT_LT(enorme.Minimo, enorme.Maximo);
    EXPECT_TRUE(std::isfinite(enorme.Maximo - enorme.Minimo));
}

TEST(UChartEscala, LasMarcasSonMultiplosDelPasoDentroDelRango)
{
    struct Caso {
        const char* Nombre;
        TEscalaChart Escala;
        double Incremento;
        int Maximo;
        std::vector<double> Marcas;
    };
    // Maximo bounds the intervals, not the marks: 0 to 100 with 10 gives eleven marks. With 4, a
    // step of 20 would need five intervals, so 50 is taken.
    const Caso casos[] = {
        {"automático", {0, 100}, 0, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"automático con pocas", {0, 100}, 0, 4, {0, 50, 100}},
        {"rango que no empieza en un múltiplo", {-0.35, 0.62}, 0, 5, {-0.2, 0, 0.2, 0.4, 0.6}},
        {"incremento pedido", {0, 10}, 2.5, 10, {0, 2.5, 5, 7.5, 10}},
        {"incremento demasiado fino se ensancha",
         {0, 1e6},
         0.001,
         4,
         {0, 250000, 500000, 750000, 1e6}},
        {"incremento negativo se ignora", {0, 1}, -1, 2, {0, 0.5, 1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const std::vector<double> marcas = MarcasEje(c.Escala, c.Incremento, c.Maximo);
        // Stops here on a mismatch, since the loop below indexes both vectors.
        ASSERT_EQ(marcas.size(), c.Marcas.size());
        for (size_t i = 0; i < marcas.size(); ++i)
            EXPECT_NEAR(marcas[i], c.Marcas[i], 1e-9 * std::max(1.0, std::abs(c.Marcas[i])));
    }
    // A step of 1e-300 over a range of 1e300 never loops for long.
    EXPECT_LE(MarcasEje({-1e300, 1e300}, 1e-300, 10).size(), 12u);
}

TEST(UChartEscala, ElTextoDeUnaMarcaNoDependeDelIdioma)
{
    struct Caso {
        double Valor, Paso;
        const char* Texto;
    };
    // The step decides what counts as zero: 1e-17 beside a step of 0.1 is rounding residue and
    // reads "0". Negative zero loses its sign.
    const Caso casos[] = {
        {0.30000000000000004, 0.1, "0.3"},
        {-0.0, 1, "0"},
        {1e-17, 0.1, "0"},
        {2.5, 0.5, "2.5"},
        {100, 20, "100"},
        {-1250, 250, "-1250"},
        {1e10, 1e9, "1e+10"},
        {1.5e10, 5e9, "1.5e+10"},
        {3e-7, 1e-7, "3e-07"},
        {0.125, 0.025, "0.125"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(TextoMarca(c.Valor, c.Paso), c.Texto);
    }
    EXPECT_EQ(TextoValor(3.14159265), "3.14159");
    EXPECT_EQ(TextoValor(-0.0), "0");
    EXPECT_EQ(TextoValor(1e20), "1e+20");
}
