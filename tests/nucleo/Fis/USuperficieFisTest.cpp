/*
 * Tests the sampling of one output over a 30 by 30 grid of two inputs, both in the calling thread
 * and in a thread of its own. Single evaluations of the same system are the reference: a cell must
 * equal the output evaluated at its coordinates. The tests also cover the height bounds, the
 * values given to the inputs that are not on an axis, the progress reports and stopping halfway.
 * The last one edits and evaluates the system from several threads while a sampling started
 * earlier is still running, so the order set by its mutex and condition variable matters.
 */
#include "Fis/USuperficieFis.h"

#include "ApoyoFis.h"
#include "Fis/UFIS.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Gives the reference value of a cell. A failed evaluation is recorded without stopping the test,
// and -1 stands for no output, a value outside the [0, 10] of the fan system.
double Evaluar(TFIS& F, const Arrayofstring& Nombres, const ArrayOfExtended& Valores)
{
    TListaUnidad salida;
    EXPECT_TRUE(F.Evaluar(Nombres, Valores, salida));
    return salida.Count() > 0 ? salida.Get(0).valor() : -1;
}

TSuperficieFis Muestrear(TFIS& F, const std::string& X, const std::string& Y,
                         const std::string& Quietas = "")
{
    // This flag stays false, so the sampling runs over the whole grid.
    std::atomic<bool> parar{false};
    return MuestrearSuperficie(F, X, Y, "VENTILADOR", Quietas, parar, nullptr);
}

/// One input and one output over [-50, 150] whose mean of centres reaches both ends.
void ConstruirAmplio(TFIS& F)
{
    F.AgregarVariableLinguistica("X", 0, 100, true);
    F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-10,0,20,60]", "BAJO", "X",
                             true);
    F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[40,80,100,110]", "ALTO", "X",
                             true);
    F.AgregarVariableLinguistica("VENTILADOR", -50, 150, false);
    F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[-50,-40,-30]", "MENOS",
                             "VENTILADOR", false);
    F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[130,140,150]", "MAS",
                             "VENTILADOR", false);
    F.AgregarRegla("X ES BAJO ENTONCES VENTILADOR ES MENOS");
    F.AgregarRegla("X ES ALTO ENTONCES VENTILADOR ES MAS");
    // With this method, a lone active rule gives the centre of its set. Up to X 40 only MENOS is
    // active, which gives -40; from 60 on only MAS is, which gives 140.
    F.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
}

TEST(USuperficieFis, LaMallaNoLlegaALosLimitesSuperiores)
{
    TFIS f;
    ConstruirVentilador(f);
    const TSuperficieFis s = Muestrear(f, "TEMP", "HUMEDAD");
    EXPECT_EQ(s.Evaluadas, 900);
    // Cells count from 1. The step is 100 / 30, so cell 30 lies at 290 / 3, about 96.67, one step
    // short of the upper limit.
    EXPECT_EQ(s.X(1), 0);
    EXPECT_NEAR(s.X(2), 10.0 / 3, 1e-12);
    EXPECT_NEAR(s.X(30), 290.0 / 3, 1e-12);
    EXPECT_NEAR(s.Y(30), 290.0 / 3, 1e-12);
    for (const auto& [i, j] : {std::pair{1, 1}, {2, 30}, {17, 4}, {30, 30}})
        EXPECT_EQ(s.Celda(i, j), Evaluar(f, {"TEMP", "HUMEDAD"}, {s.X(i), s.Y(j)}))
            << i << " " << j;
    // The output stays within [0, 10]: the bounds stay where they start.
    EXPECT_EQ(s.ZMin, 0);
    // The bounds start at 0 and 100 and are widened, not narrowed, by the values found.
    EXPECT_EQ(s.ZMax, 100);
    EXPECT_TRUE(s.Error.empty());
}

TEST(USuperficieFis, LosLimitesDeZSeEnsanchan)
{
    TFIS f;
    ConstruirAmplio(f);
    std::atomic<bool> parar{false};
    const TSuperficieFis s = MuestrearSuperficie(f, "X", "X", "VENTILADOR", "", parar, nullptr);
    // Here both starting bounds are passed, so they end exactly on the lowest and highest cell.
    EXPECT_EQ(s.ZMin, -40);
    EXPECT_EQ(s.ZMax, 140);
    EXPECT_EQ(*std::min_element(s.Valores.begin(), s.Valores.end()), s.ZMin);
    EXPECT_EQ(*std::max_element(s.Valores.begin(), s.Valores.end()), s.ZMax);
    // One input and Y that same input: every row is the same curve along Y.
    for (int i = 2; i <= TSuperficieFis::kLado; ++i)
        for (int j = 1; j <= TSuperficieFis::kLado; ++j)
            ASSERT_EQ(s.Celda(i, j), s.Celda(1, j)) << i << " " << j;
    EXPECT_EQ(s.Celda(1, 1), -40);
}

TEST(USuperficieFis, LasOtrasEntradasSeQuedanEnSuMedio)
{
    TFIS f;
    ConstruirVentilador(f);
    f.AgregarVariableLinguistica("VIENTO", 0, 40, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,10,40]", "BRISA", "VIENTO",
                             true);
    f.AgregarRegla("VIENTO ES BRISA ENTONCES VENTILADOR ES LENTO");
    // The middle of the universe [0, 40], not the peak of BRISA at 10.
    EXPECT_EQ(getValoresQuietas(f, "temp", "HUMEDAD", ""), "[20]");
    EXPECT_EQ(getValoresQuietas(f, "TEMP", "HUMEDAD", "[7.5]"), "[7.5]");
    // A list that cannot be read falls back to the middle values, unlike a usable one, which is
    // kept as given.
    EXPECT_EQ(getValoresQuietas(f, "TEMP", "HUMEDAD", "siete"), "[20]");
    EXPECT_EQ(getValoresQuietas(f, "TEMP", "VIENTO", ""), "[50]");

    const TSuperficieFis s = Muestrear(f, "TEMP", "HUMEDAD");
    EXPECT_EQ(s.Celda(12, 7), Evaluar(f, {"TEMP", "HUMEDAD", "VIENTO"}, {s.X(12), s.Y(7), 20}));
    const TSuperficieFis dado = Muestrear(f, "TEMP", "HUMEDAD", "[7.5]");
    EXPECT_EQ(dado.Celda(12, 7),
              Evaluar(f, {"TEMP", "HUMEDAD", "VIENTO"}, {s.X(12), s.Y(7), 7.5}));

    TFIS dos;
    ConstruirVentilador(dos);
    // With both inputs on the axes there is nothing to hold still, so the surplus values are
    // dropped.
    EXPECT_EQ(getValoresQuietas(dos, "TEMP", "HUMEDAD", "[1,2]"), "[]");
}

TEST(USuperficieFis, ProgresoYParada)
{
    TFIS f;
    ConstruirVentilador(f);
    std::atomic<bool> parar{false};
    std::vector<int> hechas;
    const TSuperficieFis s =
        MuestrearSuperficie(f, "TEMP", "HUMEDAD", "VENTILADOR", "", parar, [&](TMensaje& m) {
            EXPECT_EQ(m.IDMensaje, 0);
            EXPECT_EQ(m.Parametro1, 900);
            hechas.push_back(m.Parametro2);
        });
    // One report before the first cell and one after each of the 900, counting up without gaps.
    ASSERT_EQ(hechas.size(), 901u);
    for (size_t k = 0; k < hechas.size(); ++k)
        ASSERT_EQ(hechas[k], static_cast<int>(k));

    hechas.clear();
    const TSuperficieFis parcial =
        MuestrearSuperficie(f, "TEMP", "HUMEDAD", "VENTILADOR", "", parar, [&](TMensaje& m) {
            hechas.push_back(m.Parametro2);
            // The stop is asked for from inside the report and takes effect before another cell is
            // evaluated, so exactly 100 are done.
            if (m.Parametro2 == 100)
                parar = true;
        });
    EXPECT_EQ(parcial.Evaluadas, 100);
    EXPECT_EQ(hechas.back(), 100);
    // The second index runs fastest: (4 - 1) * 30 + 10 = 100. Cells not reached hold the middle of
    // the output's universe.
    EXPECT_EQ(parcial.Celda(4, 10), s.Celda(4, 10));  // the hundredth cell
    EXPECT_EQ(parcial.Celda(4, 11), 5);               // the middle of [0, 10]
    EXPECT_EQ(parcial.Celda(30, 30), 5);

    EXPECT_EQ(CodigoDe([&] { (void)Muestrear(f, "PRESION", "TEMP"); }), 1070);
    // The stop flag is still set from the run above, yet the unknown output is reported: the names
    // are checked first.
    EXPECT_EQ(CodigoDe([&] {
                  (void)MuestrearSuperficie(f, "TEMP", "HUMEDAD", "RUIDO", "", parar, nullptr);
              }),
              1070);
}

TEST(USuperficieFis, UnHiloPropioSobreUnaCopiaMientrasOchoHilosEvaluan)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    const TSuperficieFis esperada = Muestrear(f, "TEMP", "HUMEDAD");

    // The sampling waits at its first report until the system has been edited.
    std::mutex m;
    std::condition_variable cv;
    bool editado = false, terminada = false;
    TSuperficieFis obtenida;
    // Declared after the mutex, the condition variable and the results its callbacks refer to, so
    // it is destroyed before them.
    TMuestreoSuperficieFis muestreo;
    muestreo.Iniciar(
        f, "TEMP", "HUMEDAD", "VENTILADOR", "",
        [&](TMensaje& Mensaje) {
            // Only the first report blocks; the later ones return at once.
            if (Mensaje.Parametro2 != 0)
                return;
            std::unique_lock<std::mutex> l(m);
            // The condition is checked under the lock, so the wait ends even if the edit was
            // announced before it began.
            cv.wait(l, [&] { return editado; });
        },
        [&](TSuperficieFis s) {
            std::lock_guard<std::mutex> l(m);
            obtenida = std::move(s);
            terminada = true;
            cv.notify_all();
        });
    // Cannot fail by timing: the sampling is held at its first report until the flag is set
    // further down.
    EXPECT_TRUE(muestreo.EnCurso());
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
    {
        std::lock_guard<std::mutex> l(m);
        editado = true;
        cv.notify_all();
    }

    std::vector<std::pair<double, double>> entradas;
    for (int i = 0; i < 12; ++i)
        entradas.push_back({5.0 + 7.5 * i, 95.0 - 6.5 * i});
    // Worked out after the edit, so the threads are compared with the mean of centres, while the
    // sampling still uses the centre of mass.
    std::vector<double> secuencial;
    for (const auto& [t, h] : entradas)
        secuencial.push_back(Evaluar(f, {"TEMP", "HUMEDAD"}, {t, h}));
    constexpr int kHilos = 8;
    // Each thread writes to its own row, so no lock is needed; the rows are read after the threads
    // are joined.
    std::vector<std::vector<double>> resultados(kHilos, std::vector<double>(entradas.size()));
    std::vector<std::thread> hilos;
    for (int k = 0; k < kHilos; ++k)
        hilos.emplace_back([&, k] {
            for (int vuelta = 0; vuelta < 3; ++vuelta)
                for (size_t j = 0; j < entradas.size(); ++j) {
                    // Shifts the starting point by 5 for each thread: 0, 5, 10, 3, 8, 1, 6 and 11
                    // out of 12. The threads thus evaluate different inputs at the same moment.
                    const size_t i = (j + static_cast<size_t>(k) * 5) % entradas.size();
                    TListaUnidad salida;
                    if (f.Evaluar({"TEMP", "HUMEDAD"}, {entradas[i].first, entradas[i].second},
                                  salida) &&
                        salida.Count() == 1)
                        resultados[static_cast<size_t>(k)][i] = salida.Get(0).valor();
                }
        });
    for (std::thread& h : hilos)
        h.join();
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return terminada; });
    }
    // The flag is set inside the final callback, before the sampling has fully ended, so it has to
    // be waited for before asking whether it is still running.
    muestreo.Esperar();
    EXPECT_FALSE(muestreo.EnCurso());
    // The copy kept the centre of mass the system had when the sampling started.
    EXPECT_EQ(obtenida.Valores, esperada.Valores);
    for (int k = 0; k < kHilos; ++k)
        EXPECT_EQ(resultados[static_cast<size_t>(k)], secuencial) << "hilo " << k;

    // Stopped at once, it still reports what it had; a new start waits for the old one.
    bool otra = false;
    muestreo.Iniciar(f, "TEMP", "HUMEDAD", "VENTILADOR", "", nullptr,
                     [&](TSuperficieFis s) { otra = s.Evaluadas <= 900; });
    // The stop may arrive at any cell, so any count up to 900 is right. The result is read after
    // Esperar, when the callback has finished.
    muestreo.Parar();
    muestreo.Esperar();
    EXPECT_TRUE(otra);
    // An unknown output is refused by Iniciar itself, in the calling thread, where it can be
    // caught.
    EXPECT_EQ(CodigoDe([&] {
                  muestreo.Iniciar(f, "TEMP", "HUMEDAD", "RUIDO", "", nullptr, nullptr);
              }),
              1070);
}

} // namespace
