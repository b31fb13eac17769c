/*
 * Runs scenario and parameter sensitivity windows on small models built in memory and compares
 * each run with a plain run of a single engine given the same value. A window is prepared in a
 * fixed order: conditions for its engines, project data, a view, then the curves and the choice of
 * runs; after that it can be started, paused, stepped or stopped. Results are read back from the
 * view's chart, its table and its statistics grid, while messages are collected by the test port.
 * Ends of runs reach the animator through the main thread's queue, so the tests serve that queue
 * before they look at results. Other tests check the byte records, the expansion of vector series
 * and the rules of the trajectories dialogs without starting an animator.
 */
#include "Sensibilidad/UAnimadorSensibilidad.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UReglasSpinEdit.h"
#include "Sensibilidad/Escenarios/UMotorEscenarios.h"
#include "Sensibilidad/Escenarios/UTrayectoriasEscenarios.h"
#include "Comunes/UWin1252.h"
#include "Sensibilidad/Parametros/UTrayectoriasParametros.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// An element with values the test gives.
class TElementoEvaluacionPrueba : public TCustomElementoEvaluacion {
public:
    // FNombre belongs to the base class, so it cannot go in the initializer list and is set in the
    // body.
    TElementoEvaluacionPrueba(const std::string& Nombre, std::vector<double> Valores)
        : FValores(std::move(Valores))
    {
        FNombre = Nombre;
    }
    void SetNombre(const std::string& Value) override { FNombre = Value; }
    void SetDefinicion(const std::string&) override {}
    double GetValor(int32_t I) const override { return FValores.at(I); }
    // The number of values is the vector's dimension: {1, 2, 3} gives 3, which is how many series
    // the expansion test expects from it.
    int32_t GetDimension() const override { return static_cast<int32_t>(FValores.size()); }
    double GetValorInicial(int32_t) const override { return 0; }
    void SetValorInicial(int32_t, double) override {}
    void SetValor(int32_t I, double V) override { FValores.at(I) = V; }
    std::vector<double> FValores;
};

/// Serves the main thread until the animator's runs have stopped and its views know it.
void EsperarFin(TAnimadorSensibilidad& A)
{
    using namespace std::chrono_literals;
    // Waits in slices of 50 ms and repeats until the state is 3. There is no overall limit, so the
    // runs must be ones that end by themselves.
    while (!InvocadorPrincipal().EsperarAtendiendo(
        [&A] { return A.EstadoSimulacion() == 3; }, 50ms)) {
    }
    // The state can reach 3 with calls still queued; serving them here lets the callers read the
    // table, the chart and the statistics right after the wait.
    InvocadorPrincipal().AtenderPendientes();
}

/// One record per scenario, watching Variable.
std::unique_ptr<TListaPropiedadesSerie> Series(const std::vector<TEscenario*>& Escenarios,
                                               const std::string& Variable)
{
    // Record i belongs to scenario i, in the caller's order. The title set here is the heading the
    // tests later read from the table, as in "E3".
    auto l = std::make_unique<TListaPropiedadesSerie>();
    for (size_t i = 0; i < Escenarios.size(); ++i) {
        auto p = std::make_unique<TPropiedadesSerieEscenarios>();
        p->SetNombreVariable(Variable);
        p->SetTitulo(Escenarios[i]->Nombre());
        p->SetColor(TListaPropiedadesSerie::ColorPaleta(static_cast<int>(i)));
        // The record gets the raw pointer, so the scenarios have to outlive the list.
        p->SetEscenario(Escenarios[i]);
        l->Add(std::move(p));
    }
    return l;
}

/// A level N fed by P; scenarios give P the values 1, 2, 3, ...
class UAnimadorSensibilidad : public ::testing::Test {
protected:
    // F multiplies P by N, so the curve of N depends on P and two runs with different values
    // cannot be confused. The model itself says P = 5; each scenario replaces that.
    UAnimadorSensibilidad()
    {
        FP = FProyecto.Elemento<TParametroDinamico>("P", "5");
        auto* n = FProyecto.Elemento<TNivelDinamico>("N", "P");
        auto* f = FProyecto.Flujo("F", "P*N/10", nullptr, n);
        FProyecto.Conectar(FP, n);
        FProyecto.Conectar(FP, f);
        FProyecto.Conectar(n, f);
        // Scenario Ek sits at index k - 1, so FEscenarios[2] is E3 with P = 3. Eleven are made
        // because the limit test needs one more than the ten that the larger windows run.
        for (int k = 1; k <= 11; ++k)
            FEscenarios.push_back(FProyecto.Escenario("E" + std::to_string(k),
                                                      {{FP, std::to_string(k)}}));
    }
    // Runs after the test body, when its local animators are gone but the fixture's project and
    // port still exist, so queued calls are served now and do not reach the next test.
    void TearDown() override { InvocadorPrincipal().AtenderPendientes(); }

    // Gives an animator ready to start with the first Corridas scenarios. With the default end of
    // 10, a step of 0.25 and a recording step of 1, each run records 11 points, at times 0, 1, ...
    // 10.
    std::unique_ptr<TAnimadorEscenarios> Animador(int Corridas, double Fin = 10)
    {
        auto a = std::make_unique<TAnimadorEscenarios>();
        // Works on a copy of engine 0's conditions. The change takes effect once the copy is
        // handed back through CambiarCondicionDeMotores, which passes it to the engines.
        TCondiciones c = a->MotorDeCorrida(0).CondicionesIniciales();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(Fin);
        c.SetPaso(0.25);
        c.SetPasoGrabacion(1);
        c.SetTiempoInicialGrabacion(0);
        a->CambiarCondicionDeMotores(c);
        a->SetDatos(&FProyecto.Datos);
        a->CrearVistaGraficador();
        // The curves and the chosen scenarios are given separately and must name the same
        // scenarios in the same order, since the tests match curve i with scenario i.
        Vista(*a).TomarTrayectorias(Series(Primeros(Corridas), "N"), "T", "T", false);
        Vista(*a).SetEscenariosSeleccionados(Primeros(Corridas));
        return a;
    }
    std::vector<TEscenario*> Primeros(int n) const
    {
        // Requires n to be at most 11, the number of scenarios made by the constructor; nothing
        // here checks it.
        return std::vector<TEscenario*>(FEscenarios.begin(), FEscenarios.begin() + n);
    }
    static TVistaSensibilidadMemoria& Vista(TAnimadorSensibilidad& A)
    {
        // The cast to a reference throws std::bad_cast if the active view is of another class, so
        // a caller never gets a null view.
        return dynamic_cast<TVistaSensibilidadMemoria&>(*A.Graficador().VistaActiva());
    }
    /// N at every recorded point of a plain run of Escenario.
    std::vector<double> CorridaSimple(TEscenario* Escenario, double Fin = 10)
    {
        // The reference result for the comparisons. It uses one engine with the same start, end,
        // step and recording step as Animador; a different step would change the numbers, and they
        // are compared exactly.
        TMotorTarvesino m;
        PonerCondiciones(m, 0, Fin, 0.25, 1);
        m.CondicionesIniciales().SetEscenario(Escenario);
        m.SetDatosProyecto(&FProyecto.Datos);
        TGrabadorCorrida g;
        // The recorder is connected before Iniciar so that it is already listening when the engine
        // gives its first point.
        g.Conectar(m);
        m.Iniciar();
        // The series is read after the engine has stopped, when no more points can be added to it.
        EsperarEstado(m, esParado);
        return g.Serie("N");
    }

    // Declared first and therefore destroyed last, so the port that collects the messages outlives
    // the project.
    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
    TParametroDinamico* FP = nullptr;
    std::vector<TEscenario*> FEscenarios;
};

// Gives the Y values of one curve in drawing order. Serie is zero based, unlike the table, where
// the first run is in column 2.
std::vector<double> YDeSerie(const TGraficaBase& G, int Serie)
{
    std::vector<double> y;
    for (size_t k = 0; k < G.NumPuntosChart(Serie); ++k)
        y.push_back(G.PuntoChart(Serie, k).Y);
    return y;
}

// Skips row 0, which holds the heading, so a table of 12 rows gives 11 texts. A cell that was not
// filled comes out as an empty text, which the tests use to see where a run ended.
std::vector<std::string> Columna(const TCeldasTabla& C, int Columna)
{
    std::vector<std::string> textos;
    for (int f = 1; f < C.Filas(); ++f)
        textos.push_back(C.Texto(Columna, f));
    return textos;
}

// Passes each number through a one-cell table, so the expected texts get the same number format as
// the real cells and the tests need not know that format.
std::vector<std::string> Textos(const std::vector<double>& Valores)
{
    std::vector<std::string> t;
    for (const double v : Valores) {
        TCeldasTabla c;
        c.Redimensionar(1, 1);
        c.PonerNumero(0, 0, v);
        t.push_back(c.Texto(0, 0));
    }
    return t;
}

} // namespace

// Pins the position of the fields in the stored record, so a change in their order, size or
// padding shows up here. Distinct values such as 7, 3 and 2 tell neighbouring integers apart.
TEST(USeriesSensibilidad, ElRegistroDe92BytesTieneCadaCampoEnSuLugar)
{
    TPropiedadesSerieEscenarios p;
    // Longer than the 20 characters the record keeps, so the stored name is "VARIABLE_DE_NOMBRE_L"
    // while memory still has the whole one.
    const std::string largo = "VARIABLE_DE_NOMBRE_LARGO"; // 24 characters
    p.SetNombreVariable(largo);
    p.SetIndice(7);
    p.SetTitulo("Escenario optimista");
    p.SetColor(0x00112233);
    p.SetVerMarcas(true);
    p.SetColorMarcas(0x00445566);
    p.SetMarcaTrasparente(true);
    p.SetVerPuntos(true);
    p.SetPintar3D(false);
    p.SetSombraPuntos(true);
    p.SetEstilo(4);
    p.SetCasilla(3);
    p.SetIteraciones(2);
    TEscenario e("X");
    p.SetEscenario(&e);
    // The whole name stays in memory for finding the variable.
    EXPECT_EQ(p.NombreVariable(), largo);

    TDatosEnMemoria s;
    ASSERT_TRUE(p.Guardar(s));
    const std::vector<uint8_t>& b = s.Datos();
    ASSERT_EQ(b.size(), 92u);
    // Copies four bytes out instead of casting the pointer, which avoids alignment trouble. Pos
    // may be at most 88, where the last integer of the 92 bytes begins.
    auto entero = [&b](size_t Pos) {
        int32_t v;
        std::memcpy(&v, b.data() + Pos, 4);
        return v;
    };
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 20), largo.substr(0, 20));
    // The 20 letters fill their field, so the terminator right after them is what keeps a reader
    // from running on into the next bytes.
    EXPECT_EQ(b[20], 0);
    EXPECT_EQ(entero(24), 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 28)), "Escenario optimista");
    EXPECT_EQ(entero(60), 0x00112233);
    EXPECT_EQ(b[64], 1);
    EXPECT_EQ(entero(68), 0x00445566);
    // Four flags and the style, one byte each. The single 0 is the 3D flag, the one set to false
    // above, and the 4 is the style.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 72, b.begin() + 77)),
              (std::vector<uint8_t>{1, 1, 0, 1, 4}));
    EXPECT_EQ(entero(80), 3);
    EXPECT_EQ(entero(84), 2);
    EXPECT_EQ(entero(88), 0); // a memory reference means nothing stored

    // Back to the beginning, because reading goes on from the current position and Guardar has
    // just written there.
    s.SetPosition(0);
    TPropiedadesSerieEscenarios leido;
    ASSERT_TRUE(leido.Cargar(s));
    // A name read back is cut to 20 letters, so code that looks up a variable from a stored record
    // has to compare by that prefix.
    EXPECT_EQ(leido.NombreVariable(), largo.substr(0, 20));
    EXPECT_EQ(leido.Titulo(), "Escenario optimista");
    EXPECT_TRUE(leido.SombraPuntos());
    EXPECT_EQ(leido.Casilla(), 3);
    EXPECT_EQ(leido.Escenario(), nullptr);
    // Short bytes leave the record as it was.
    TDatosEnMemoria corto;
    // 91 bytes is one less than a record. The load must fail as a whole: position 3, read before,
    // is still there afterwards.
    corto.EscribirPuntero(b.data(), 91);
    corto.SetPosition(0);
    EXPECT_FALSE(leido.Cargar(corto));
    EXPECT_EQ(leido.Casilla(), 3);
}

// Casilla 0 means every position of the vector. ExpandirSeries replaces such a record by one per
// position and keeps the others: 3 from "E1" and 1 from "E2" make 4, in the original order.
TEST(USeriesSensibilidad, UnRegistroDeTodasLasPosicionesSeExpandePorPosicion)
{
    TListaEvaluacionDe<TElementoEvaluacionPrueba> lista;
    TElementoEvaluacionPrueba v("V", {1, 2, 3});
    lista.Add(&v);
    TListaPropiedadesSerie series;
    auto todas = std::make_unique<TPropiedadesSerieEscenarios>();
    // Lower case on purpose: the element is called "V", so the lookup has to ignore case.
    todas->SetNombreVariable("v");
    todas->SetTitulo("E1");
    todas->SetCasilla(0);
    series.Add(std::move(todas));
    auto una = std::make_unique<TPropiedadesSerieEscenarios>();
    una->SetNombreVariable("V");
    una->SetTitulo("E2");
    una->SetCasilla(2);
    series.Add(std::move(una));

    const std::unique_ptr<TListaPropiedadesSerie> e = ExpandirSeries(series, &lista);
    // A null result has its own meaning, that nothing needed expanding, so it is ruled out before
    // the list is used.
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Count(), 4);
    EXPECT_EQ(e->Get(0)->Titulo(), "E1[1]");
    EXPECT_EQ(e->Get(2)->Titulo(), "E1[3]");
    // Positions count from 1 while the list counts from 0, so the record at index 2 watches
    // position 3.
    EXPECT_EQ(e->Get(2)->Casilla(), 3);
    EXPECT_EQ(e->Get(2)->Color(), TListaPropiedadesSerie::ColorPaleta(2));
    EXPECT_EQ(e->Get(3)->Titulo(), "E2");
    // Without the variable, the record of every position gives nothing.
    TListaEvaluacionDe<TElementoEvaluacionPrueba> vacia;
    EXPECT_EQ(ExpandirSeries(series, &vacia)->Count(), 1);
    // Records of one position are drawn themselves.
    series.Delete(0);
    EXPECT_EQ(ExpandirSeries(series, &lista), nullptr);
}

// The main promise of the window: runs made side by side give exactly what each scenario gives
// alone. The doubles are compared for equality, without tolerance, so state shared between engines
// by mistake would show.
TEST_F(UAnimadorSensibilidad, TresEscenariosJuntosDanLosValoresDeTresCorridasSimples)
{
    auto a = Animador(3);
    a->IniciarAnimacion();
    EsperarFin(*a);
    EXPECT_EQ(a->VistaEnCorrida(), nullptr);
    // With three runs, engines 0 to 2 are used and the rest must stay stopped.
    for (int i = 3; i < TAnimadorEscenarios::kMotores; ++i)
        EXPECT_EQ(a->MotorDeCorrida(i).EstadoSimulacion(), esParado) << i;

    TVistaSensibilidadMemoria& v = Vista(*a);
    const TCeldasTabla& celdas = v.Tabla().Celdas();
    // Two shared columns plus one per run make 5; the heading plus the points at times 0 to 10
    // make 12 rows.
    ASSERT_EQ(celdas.Columnas(), 5);
    ASSERT_EQ(celdas.Filas(), 12);
    EXPECT_EQ(celdas.Texto(1, 0), "X:T");
    EXPECT_EQ(celdas.Texto(4, 0), "E3");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<double> simple = CorridaSimple(FEscenarios[static_cast<size_t>(i)]);
        ASSERT_EQ(simple.size(), 11u);
        EXPECT_EQ(YDeSerie(v.Grafica(), i), simple);
        // Run i is in column i + 2, after the step count in column 0 and the X axis in column 1.
        EXPECT_EQ(Columna(celdas, i + 2), Textos(simple));
    }
    // The shared columns come from the first run: its step counts and times.
    EXPECT_EQ(Columna(celdas, 1), Textos({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Row 11 is the last point, so its step count must equal the total that engine 0 reports.
    EXPECT_EQ(celdas.Texto(0, 11),
              std::to_string(a->MotorDeCorrida(0).ListaElementos()->VariablesSimulacion.Iteraciones));
    // The statistics were made once the last run stopped.
    EXPECT_EQ(v.TablaDatos().Celdas().Columnas(), 4);
    EXPECT_EQ(v.TablaDatos().Celdas().Texto(3, 0), "E3");
    EXPECT_FALSE(v.TablaDatos().Celdas().Vacia(3, 1));
}

// Eleven chosen scenarios are one too many. The check comes before any engine starts, so the
// refusal leaves the engines stopped and no view marked as running.
TEST_F(UAnimadorSensibilidad, OnceEscenariosMuestranElLimiteYNadaArranca)
{
    auto a = Animador(11);
    a->IniciarAnimacion();
    EXPECT_EQ(FPuerto.Textos(), std::vector<std::string>{TAnimadorEscenarios::kTextoMaximo});
    for (int i = 0; i < TAnimadorEscenarios::kMotores; ++i)
        EXPECT_EQ(a->MotorDeCorrida(i).EstadoSimulacion(), esParado) << i;
    EXPECT_EQ(a->VistaEnCorrida(), nullptr);
    // A single step goes through the same check as a start and shows its own message, hence two in
    // total.
    a->PasoAnimacion();
    EXPECT_EQ(FPuerto.Textos().size(), 2u);
    EXPECT_EQ(a->EstadoSimulacion(), 3);
}

// The curves are still in the view; removing the selection alone is enough to prevent the start.
TEST_F(UAnimadorSensibilidad, SinEscenariosElegidosUnMensajeYNadaArranca)
{
    auto a = Animador(2);
    Vista(*a).SetEscenariosSeleccionados({});
    a->IniciarAnimacion();
    ASSERT_EQ(FPuerto.Textos().size(), 1u);
    EXPECT_NE(FPuerto.Textos()[0].find(TAnimador::kTextoNoIniciar), std::string::npos);
    EXPECT_EQ(a->EstadoSimulacion(), 3);
}

// Covers a mixed state: one run has ended while two are paused. Starting again has to continue
// those two from where they are and leave the ended one alone.
TEST_F(UAnimadorSensibilidad, ReanudarSigueSoloLasCorridasPausadasYNoRepiteLasTerminadas)
{
    auto a = Animador(3);
    a->PasoAnimacion(); // each run's first interval, then paused
    ASSERT_EQ(a->EstadoSimulacion(), 2);
    // The second run ends (as a run that met its end) while the others stay paused.
    a->MotorDeCorrida(1).Detener();
    // The animator learns of the stop through the queue. Its state remains 2 because runs 0 and 2
    // are still paused.
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(a->EstadoSimulacion(), 2);
    EXPECT_NE(a->VistaEnCorrida(), nullptr);

    a->IniciarAnimacion();
    EsperarFin(*a);
    EXPECT_EQ(a->MotorDeCorrida(1).EstadoSimulacion(), esParado);
    const TCeldasTabla& celdas = Vista(*a).Tabla().Celdas();
    // Columns 2 and 4 are runs 0 and 2. They must match uninterrupted plain runs, so the pause
    // neither loses nor repeats a point.
    EXPECT_EQ(Columna(celdas, 2), Textos(CorridaSimple(FEscenarios[0])));
    EXPECT_EQ(Columna(celdas, 4), Textos(CorridaSimple(FEscenarios[2])));
    // The run that ended keeps its one point: nothing started it again.
    const std::vector<std::string> segunda = Columna(celdas, 3);
    EXPECT_FALSE(segunda[0].empty());
    EXPECT_TRUE(segunda[1].empty());
    EXPECT_EQ(YDeSerie(Vista(*a).Grafica(), 1).size(), 1u);
}

TEST_F(UAnimadorSensibilidad, PausaYParoDesdeElHiloPrincipal)
{
    // An end of 2000 at 8 ms a point would take about 16 seconds, so the runs cannot finish before
    // the pause and the stop.
    auto a = Animador(3, 2000);
    a->Condiciones().CondicionesAnimacion().SetVelocidad(9); // 8 ms a point
    a->IniciarAnimacion();
    ASSERT_EQ(a->EstadoSimulacion(), 1);
    a->PausaAnimacion();
    // Lets the main thread handle what the pause queued before the states are read.
    InvocadorPrincipal().AtenderPendientes();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a->MotorDeCorrida(i).EstadoSimulacion(), esPausa);
    EXPECT_EQ(a->EstadoSimulacion(), 2);
    // The same call works as a switch: on a paused window it sets the runs going again.
    a->PausaAnimacion();
    EXPECT_EQ(a->EstadoSimulacion(), 1);
    // Stopped once some run has shown a point, on a busy machine too: the rows below the
    // longest run are what the stop takes away.
    const auto contadores = [&a] { return Vista(*a).TablaSensibilidad().ListaContadores(); };
    while (!InvocadorPrincipal().EsperarAtendiendo(
        [&] {
            // Each counter is the number of points one run has put in the table. The largest is
            // used because any run may be the first to show a point.
            const std::vector<int> c = contadores();
            return *std::max_element(c.begin(), c.end()) > 0;
        },
        std::chrono::milliseconds(50))) {
    }
    a->PararAnimacion();
    // Read straight after the stop without serving the queue, so PararAnimacion itself must leave
    // the window stopped and its view released.
    EXPECT_EQ(a->EstadoSimulacion(), 3);
    EXPECT_EQ(a->VistaEnCorrida(), nullptr);
    EXPECT_FALSE(a->Graficador().EnCorrida());
    // The rows the runs did not reach are gone.
    const int mayor = *std::max_element(
        Vista(*a).TablaSensibilidad().ListaContadores().begin(),
        Vista(*a).TablaSensibilidad().ListaContadores().end());
    // One heading row plus the points of the longest run: if that run reached 5 points, 6 rows are
    // left.
    EXPECT_EQ(Vista(*a).Tabla().Celdas().Filas(), mayor + 1);
}

// Writes the window, reads it into a new one, writes that and compares both results, so a field
// that is written but not read, or the reverse, breaks the equality.
TEST_F(UAnimadorSensibilidad, ElRegistroDelAnimadorVuelveByteAByteConSusOnceMotores)
{
    auto a = Animador(3);
    a->IniciarAnimacion();
    EsperarFin(*a);
    a->Condiciones().CondicionesAnimacion().SetVelocidad(7);
    a->SetNombre("Sensibilidad_Escenarios");
    TDatosEnMemoria s;
    ASSERT_TRUE(a->Guardar(s));

    // The engines' blocks follow the book's, then engine 0's scenario, the speed, the flag.
    TDatosEnMemoria motores;
    // Writes the engine blocks on their own, in index order, to get the exact bytes expected
    // inside the window's record.
    for (int i = 0; i < TAnimadorEscenarios::kMotores; ++i)
        ASSERT_TRUE(a->MotorDeCorrida(i).Guardar(motores));
    const std::vector<uint8_t>& b = s.Datos();
    // What follows the engine blocks is 21 bytes of scenario name, 4 of speed and 1 of flag: 26
    // bytes, which is why the name is looked for at end - 26.
    const size_t cola = motores.Datos().size() + 21 + 4 + 1;
    // Stops the test if the record is too short, since end - cola would otherwise point before its
    // beginning.
    ASSERT_GT(b.size(), cola);
    EXPECT_TRUE(std::equal(motores.Datos().begin(), motores.Datos().end(), b.end() - cola));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&*(b.end() - 26))), "E1");

    s.SetPosition(0);
    TAnimadorEscenarios leido;
    ASSERT_TRUE(leido.Cargar(s));
    // Loading has to consume the whole record; a window stored with more data behind it would
    // otherwise leave the next reader at the wrong place.
    EXPECT_EQ(s.Position(), s.Size());
    // The file holds the scenario's name, not a pointer. The project is given here so that
    // Escenario() below can be the project's own E1.
    leido.SetDatos(&FProyecto.Datos);
    EXPECT_EQ(leido.Condiciones().CondicionesAnimacion().Velocidad(), 7);
    EXPECT_EQ(leido.Escenario(), FEscenarios[0]);
    ASSERT_EQ(leido.Graficador().NumVistas(), 1);
    TDatosEnMemoria otra;
    ASSERT_TRUE(leido.Guardar(otra));
    EXPECT_EQ(otra.Datos(), s.Datos());
    // The stored view shows the runs' curves and statistics; a start needs the dialog again.
    auto& v = dynamic_cast<TVistaSensibilidad&>(*leido.Graficador().Vista(0));
    EXPECT_EQ(v.Grafica().NumSeriesChart(), 3);
    EXPECT_FALSE(v.TablaDatos().Celdas().Vacia(1, 1));
    leido.IniciarAnimacion();
    EXPECT_EQ(leido.EstadoSimulacion(), 3);
    EXPECT_EQ(FPuerto.Textos().size(), 1u);
}

// Stores a view that shows its statistics and checks that mode, the record's first byte, and the
// two curves after reading.
TEST_F(UAnimadorSensibilidad, LaVistaGuardaSuModoDeEstadisticas)
{
    auto a = Animador(2);
    a->IniciarAnimacion();
    EsperarFin(*a);
    Vista(*a).CambiarModo(MDatos);
    TDatosEnMemoria s;
    ASSERT_TRUE(Vista(*a).Guardar(s));
    EXPECT_EQ(s.Datos()[0], MDatos);
    s.SetPosition(0);
    TVistaSensibilidadMemoria leida(TClaseSensibilidad::Escenarios);
    ASSERT_TRUE(leida.Cargar(s));
    EXPECT_EQ(leida.ModoVista(), MDatos);
    EXPECT_EQ(leida.PropiedadesSeries().Count(), 2);
    // A damaged block is refused at its first failure.
    for (const int64_t corte : {int64_t{1}, s.Size() / 2, s.Size() - 1}) {
        SCOPED_TRACE(corte);
        TDatosEnMemoria c;
        c.EscribirPuntero(s.Datos().data(), corte);
        c.SetPosition(0);
        TVistaSensibilidadMemoria otra(TClaseSensibilidad::Escenarios);
        EXPECT_FALSE(otra.Cargar(c));
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters

namespace {

/// A level N fed by P = 2 (and a formula parameter Q = 3 * 2), prepared by a plain engine.
class UTrayectoriasParametros : public ::testing::Test {
protected:
    // The engine gets the project before the dialog logic is loaded, because the logic takes its
    // parameters and variables from the engine's element list. The third argument is the
    // dimension, so R has two positions and V three.
    UTrayectoriasParametros()
    {
        auto* p = FProyecto.Elemento<TParametroDinamico>("P", "2");
        FProyecto.Elemento<TParametroDinamico>("Q", "3*2");
        FProyecto.Elemento<TParametroDinamico>("R", "[1, 2]", 2);
        auto* n = FProyecto.Elemento<TNivelDinamico>("N", "P");
        FProyecto.Elemento("V", "[N, 2*N, 3*N]", 3);
        FProyecto.Conectar(p, n);
        FMotor.SetDatosProyecto(&FProyecto.Datos);
        FLogica.Cargar(FMotor.ListaElementos(), "T", "T", false);
    }
    // Gives the index of an item by its text. A missing item marks the test as failed and gives
    // -1; a fatal assertion cannot be used in a function that returns a value.
    int Item(const std::vector<TItemTrayectoria>& Items, const std::string& Texto) const
    {
        for (size_t k = 0; k < Items.size(); ++k)
            if (Items[k].Texto == Texto)
                return static_cast<int>(k);
        ADD_FAILURE() << Texto;
        return -1;
    }
    // Builds an entry as a user would fill it, under the criterion of a number of iterations. The
    // variation stays a text because the logic is what parses and checks it.
    TEntradaParametros Entrada(const std::string& Parametro, const std::string& Variacion,
                               int32_t Iteraciones, const std::string& Variable = "N")
    {
        TEntradaParametros e;
        e.Parametro = Item(FLogica.Parametros(), Parametro);
        e.Variable = Item(FLogica.Variables(), Variable);
        e.Variacion = Variacion;
        e.Criterio = TCriterioParametros::Iteraciones;
        e.Iteraciones = Iteraciones;
        return e;
    }
    std::vector<std::string> Titulos() const
    {
        std::vector<std::string> t;
        for (int i = 0; i < FLogica.Series()->Count(); ++i)
            t.push_back(FLogica.Series()->Get(i)->Titulo());
        return t;
    }

    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
    TMotorTarvesino FMotor;
    // Declared after the engine and the project and so destroyed before them, as it was loaded
    // from the engine's elements.
    TTrayectoriasParametros FLogica;
};

} // namespace

// Aceptar gives an empty optional on success and a message on refusal, so ASSERT_FALSE here means
// accepted.
TEST_F(UTrayectoriasParametros, CadaCorridaSeTitulaConElValorDelParametro)
{
    EXPECT_EQ(FLogica.Parametros().size(), 3u);
    EXPECT_EQ(FLogica.Variables().size(), 2u); // N and V: no parameter

    ASSERT_FALSE(FLogica.Aceptar(Entrada("P", "0.1", 2), 1));
    EXPECT_EQ(Titulos(), (std::vector<std::string>{"P = 2", "P = 2.1", "P = 2.2"}));
    const TDatosDeParametros& d = FLogica.DatosDeParametros();
    // The entry counts variations while the stored figure counts runs, with the starting value
    // included: 2 variations give 3 runs.
    EXPECT_EQ(d.NumeroIteraciones, 3);
    EXPECT_EQ(d.ParametrosAnalizados, "P");
    EXPECT_EQ(d.VariableAnalizada, "N");
    EXPECT_EQ(d.TipoCriterio, kCriterioIteraciones);
    EXPECT_EQ(d.ValorDeseado, 0);
    EXPECT_EQ(FLogica.Series()->Get(1)->Casilla(), 1);

    // Accepting again replaces the earlier settings, so the figure drops from 3 runs to 2.
    ASSERT_FALSE(FLogica.Aceptar(Entrada("P", "1", 1), 1));
    EXPECT_EQ(FLogica.DatosDeParametros().NumeroIteraciones, 2);

    // A formula is evaluated; a vector watched at position 2 reads the parameter there.
    ASSERT_FALSE(FLogica.Aceptar(Entrada("Q", "0.5", 1), 1));
    EXPECT_EQ(Titulos(), (std::vector<std::string>{"Q = 6", "Q = 6.5"}));
    ASSERT_FALSE(FLogica.Aceptar(Entrada("R", "1", 1, "V"), 2));
    EXPECT_EQ(Titulos(), (std::vector<std::string>{"R[2] = 2", "R[2] = 3"}));
    EXPECT_EQ(FLogica.Series()->Get(0)->Casilla(), 2);

    TEntradaParametros deseado = Entrada("P", "1", 1);
    deseado.Criterio = TCriterioParametros::ValorDeseado;
    deseado.ValorDeseado = "40";
    // The maximum follows the same counting as the iterations: 4 variations after the first run
    // make 5 runs.
    deseado.MaximoIteraciones = 4;
    ASSERT_FALSE(FLogica.Aceptar(deseado, 1));
    EXPECT_EQ(FLogica.DatosDeParametros().NumeroIteraciones, 5);
    EXPECT_EQ(FLogica.DatosDeParametros().TipoCriterio, kCriterioValorDeseado);
    EXPECT_EQ(FLogica.DatosDeParametros().ValorDeseado, 40);
}

// Each refused entry must leave the settings and the series accepted before it untouched, so a
// user who corrects a field has lost nothing.
TEST_F(UTrayectoriasParametros, LoQueNoEsUnNumeroSeRechazaSinCambiarNada)
{
    ASSERT_FALSE(FLogica.Aceptar(Entrada("P", "1", 2), 1));
    const TDatosDeParametros antes = FLogica.DatosDeParametros();
    struct Caso {
        const char* Nombre;
        TEntradaParametros E;
        int32_t Posicion;
        int Codigo;
    };
    TEntradaParametros deseado = Entrada("P", "1", 1);
    deseado.Criterio = TCriterioParametros::ValorDeseado;
    deseado.ValorDeseado = "alto";
    // 20 variations would need 21 runs and are refused with code 0, while the other cases carry
    // code 1054. Position 3 exists in V but not in R, which has two, so the parameter's size
    // decides.
    const Caso casos[] = {
        {"paso vacio", Entrada("P", "", 2), 1, 1054},
        {"paso con coma", Entrada("P", "0,1", 2), 1, 1054},
        {"valor deseado", deseado, 1, 1054},
        {"20 corridas se aceptan, 21 no", Entrada("P", "1", 20), 1, 0},
        {"posicion fuera del parametro", Entrada("R", "1", 1, "V"), 3, 1054},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const auto r = FLogica.Aceptar(c.E, c.Posicion);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->Codigo, c.Codigo);
        EXPECT_EQ(FLogica.DatosDeParametros(), antes);
        EXPECT_EQ(FLogica.Series()->Count(), 3);
    }
    // The other side of the limit: 19 variations give 20 runs and are accepted.
    ASSERT_FALSE(FLogica.Aceptar(Entrada("P", "1", 19), 1));
    EXPECT_EQ(FLogica.DatosDeParametros().NumeroIteraciones, 20);
}

// Goes through the parameter dialog's logic as a user does: load, accept, hand series and settings
// to the view, start. P takes 5, 5.5 and 6, and each run is compared with a scenario that sets
// that value.
TEST_F(UAnimadorSensibilidad, CadaCorridaDeParametrosEsUnaCorridaSimpleConEseValor)
{
    auto a = std::make_unique<TAnimadorParametros>();
    TCondiciones c = a->MotorDeCorrida(0).CondicionesIniciales();
    c.SetTiempoFinal(10);
    c.SetPaso(0.25);
    c.SetPasoGrabacion(1);
    a->CambiarCondicionDeMotores(c);
    a->SetDatos(&FProyecto.Datos);
    a->CrearVistaGraficador();
    auto& vista = dynamic_cast<TVistaSensibilidadMemoria&>(*a->Graficador().VistaActiva());
    TTrayectoriasParametros logica;
    logica.Cargar(a->MotorDeCorrida(0).ListaElementos(), "T", "T", false);
    TEntradaParametros e;
    e.Parametro = 0; // P, the only parameter
    e.Variable = 0;
    // The model also offers the flow F, so N is searched by its text instead of relying on its
    // place in the list.
    for (size_t k = 0; k < logica.Variables().size(); ++k)
        if (logica.Variables()[k].Texto == "N")
            e.Variable = static_cast<int>(k);
    e.Variacion = "0.5";
    e.Iteraciones = 2;
    ASSERT_FALSE(logica.Aceptar(e, 1));
    // TomarSeries hands the list over to the view. The settings are read from the logic afterwards
    // and do not go with it.
    vista.TomarTrayectorias(logica.TomarSeries(), "T", "T", false);
    vista.SetDatosDeParametros(logica.DatosDeParametros());

    a->IniciarAnimacion();
    EsperarFin(*a);
    const TCeldasTabla& celdas = vista.Tabla().Celdas();
    ASSERT_EQ(celdas.Columnas(), 5);
    EXPECT_EQ(celdas.Texto(3, 0), "P = 5.5");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The value goes through the same number-to-text conversion the rest of the tests use, so
        // the scenario holds "5.5" for the second run.
        TEscenario* valor = FProyecto.Escenario("V" + std::to_string(k),
                                                {{FP, NumeroSpinEditATexto(5 + 0.5 * k)}});
        const std::vector<double> simple = CorridaSimple(valor);
        EXPECT_EQ(YDeSerie(vista.Grafica(), k), simple);
        EXPECT_EQ(Columna(celdas, k + 2), Textos(simple));
    }

    // More runs than the pool holds: the limit, and nothing runs.
    TDatosDeParametros muchas = vista.DatosDeParametros();
    // Set directly in the view, past the dialog that would refuse it, to show that the animator
    // checks the limit again at the start.
    muchas.NumeroIteraciones = 21;
    vista.SetDatosDeParametros(muchas);
    a->IniciarAnimacion();
    // Comparing the whole list also shows that the earlier, successful start gave no message.
    EXPECT_EQ(FPuerto.Textos(), std::vector<std::string>{TAnimadorParametros::kTextoMaximo});
    EXPECT_EQ(a->EstadoSimulacion(), 3);
}

// ---------------------------------------------------------------------------------------------
// What the windows keep between uses

namespace {

/// A parameter window over the fixture's model: P from its own value up by Variacion, for
/// Iteraciones + 1 runs watching N, accepted as its dialog accepts.
std::unique_ptr<TAnimadorParametros>
AnimadorParametros(TDatosProyecto& Datos, const std::string& Variacion, int32_t Iteraciones)
{
    // Follows the same steps as the scenario helper of the fixture, but the series and the
    // settings come from the dialog logic. Parametro keeps its default, which has to select P.
    auto a = std::make_unique<TAnimadorParametros>();
    TCondiciones c = a->MotorDeCorrida(0).CondicionesIniciales();
    c.SetTiempoFinal(10);
    c.SetPaso(0.25);
    c.SetPasoGrabacion(1);
    a->CambiarCondicionDeMotores(c);
    a->SetDatos(&Datos);
    a->CrearVistaGraficador();
    auto& vista = dynamic_cast<TVistaSensibilidad&>(*a->Graficador().VistaActiva());
    TTrayectoriasParametros logica;
    logica.Cargar(a->MotorDeCorrida(0).ListaElementos(), "T", "T", false);
    TEntradaParametros e;
    for (size_t k = 0; k < logica.Variables().size(); ++k)
        if (logica.Variables()[k].Texto == "N")
            e.Variable = static_cast<int>(k);
    e.Variacion = Variacion;
    e.Iteraciones = Iteraciones;
    // An expectation rather than an assertion, because the function returns a value and fatal
    // assertions need a void one.
    EXPECT_FALSE(logica.Aceptar(e, 1));
    vista.TomarTrayectorias(logica.TomarSeries(), "T", "T", false);
    vista.SetDatosDeParametros(logica.DatosDeParametros());
    return a;
}

} // namespace

// The scenario of the window and the varied parameter are combined: P starts from the scenario's
// 3, not from the model's 5, so the runs use 3, 3.5 and 4.
TEST_F(UAnimadorSensibilidad, LasCorridasDeParametrosUsanElEscenarioElegidoParaLaVentana)
{
    auto a = AnimadorParametros(FProyecto.Datos, "0.5", 2);
    TEscenario* elegido = FEscenarios[2]; // P = 3 where the model says 5
    a->SetEscenario(elegido);
    EXPECT_EQ(a->Escenario(), elegido);
    // The scenario has to reach the conditions of each engine, as each run reads its own.
    for (int i = 0; i < a->NumMotores(); ++i)
        EXPECT_EQ(a->MotorDeCorrida(i).CondicionesIniciales().Escenario(), elegido) << i;
    // A null scenario is ignored, and the one chosen before stays.
    a->SetEscenario(nullptr);
    EXPECT_EQ(a->Escenario(), elegido);

    a->IniciarAnimacion();
    EsperarFin(*a);
    EXPECT_TRUE(FPuerto.Textos().empty());
    TVistaSensibilidadMemoria& v = Vista(*a);
    const TCeldasTabla& celdas = v.Tabla().Celdas();
    ASSERT_EQ(celdas.Columnas(), 5);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The plain run of the chosen scenario with the run's value of P.
        TEscenario* valor =
            FProyecto.Escenario("V" + std::to_string(k), {{FP, NumeroSpinEditATexto(3 + 0.5 * k)}});
        const std::vector<double> simple = CorridaSimple(valor);
        EXPECT_EQ(YDeSerie(v.Grafica(), k), simple);
        EXPECT_EQ(Columna(celdas, k + 2), Textos(simple));
    }
}

// A view added later must know the project as the first one does. This is checked for both kinds
// of window and for one read from a stream, where the project arrives after loading.
TEST_F(UAnimadorSensibilidad, CadaVistaNuevaRecibeLosDatosDelProyecto)
{
    auto escenarios = Animador(2);
    auto parametros = AnimadorParametros(FProyecto.Datos, "1", 1);
    TDatosEnMemoria s;
    ASSERT_TRUE(escenarios->Guardar(s));
    s.SetPosition(0);
    TAnimadorEscenarios leido;
    ASSERT_TRUE(leido.Cargar(s));
    leido.SetDatos(&FProyecto.Datos);
    struct Caso {
        const char* Nombre;
        TAnimadorSensibilidad& A;
    };
    // Each case holds a reference to its animator, so the loop acts on the three windows above and
    // not on copies.
    for (const Caso& c : {Caso{"escenarios", *escenarios}, Caso{"parametros", *parametros},
                          Caso{"escenarios leidos", leido}}) {
        SCOPED_TRACE(c.Nombre);
        // The book's own command, as its tool bar's "Nueva Vista".
        c.A.Graficador().AlNuevaVista();
        // One view existed before the command. The new one becomes the active view, which is the
        // one examined below.
        ASSERT_EQ(c.A.Graficador().NumVistas(), 2);
        const auto& nueva = dynamic_cast<TVistaSensibilidad&>(*c.A.Graficador().VistaActiva());
        EXPECT_EQ(nueva.Datos(), &FProyecto.Datos);
    }
}

// Covers the loss of letters in stored names: both dialogs and the expansion must still find the
// variable. "INVENTARIO_REGIONAL_" is exactly 20 letters, so the two inventories cannot be told
// apart once cut.
TEST(UTrayectoriasSensibilidad, UnNombreGuardadoDeVeinteLetrasEligeSuVariable)
{
    TProyectoMotores proyecto;
    auto* p = proyecto.Elemento<TParametroDinamico>("P", "1");
    // Two names alike in their first 20 letters, and a vector one.
    const std::string primera = "INVENTARIO_REGIONAL_NORTE";
    const std::string segunda = "INVENTARIO_REGIONAL_SUR";
    const std::string vector = "DEMANDA_POR_REGION_ANUAL";
    auto* n = proyecto.Elemento<TNivelDinamico>("N", "P");
    proyecto.Conectar(p, n);
    // The braces are evaluated from left to right, so the northern inventory is created before the
    // southern one. That order makes it the first match for the cut name.
    for (TElemento* e : {proyecto.Elemento("A", "N"), proyecto.Elemento(primera, "N"),
                         proyecto.Elemento(segunda, "2*N"),
                         proyecto.Elemento(vector, "[N, 2*N, 3*N]", 3)})
        proyecto.Conectar(n, e);
    TMotorTarvesino motor;
    motor.SetDatosProyecto(&proyecto.Datos);
    // The cases look variables up in this engine's list, so a model that could not start stops the
    // test before the list is used.
    ASSERT_TRUE(motor.PuedeIniciar());
    const TCustomListaElementosEvaluacion* lista = motor.ListaElementos();

    // A record watching Variable, as a file gives it back (the name cut to 20 letters).
    auto leido = [](const std::string& Variable, int32_t Casilla) {
        TPropiedadesSerieEscenarios p;
        p.SetNombreVariable(Variable);
        p.SetCasilla(Casilla);
        auto l = std::make_unique<TPropiedadesSerieEscenarios>();
        // Passing through the record's bytes cuts the name exactly as saving and loading would,
        // without a stream.
        l->TomarBytes(p.Bytes());
        return l;
    };
    struct Caso {
        std::string Variable;
        bool Guardado;
        std::string Elegida;
    };
    // Each case gives the watched name, whether it went through the record, and the variable both
    // dialogs should select. Lower case "a" must find "A".
    const Caso casos[] = {
        {"a", true, "A"},
        {segunda, false, segunda}, // whole in memory: the exact name, not the first alike
        {segunda, true, primera},  // cut: both are alike, the first is taken
        {vector, true, vector},
        {"OTRA_VARIABLE_QUE_NO_ESTA", true, ""}, // none: each list's first item
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Variable + (c.Guardado ? " leida" : ""));
        TListaPropiedadesSerie series;
        if (c.Guardado) {
            series.Add(leido(c.Variable, 1));
        } else {
            auto r = std::make_unique<TPropiedadesSerieEscenarios>();
            r->SetNombreVariable(c.Variable);
            series.Add(std::move(r));
        }
        TTrayectoriasEscenarios escenarios;
        // The same series goes to both dialogs, since a stored record may be opened by either and
        // the two must agree on the variable.
        escenarios.Cargar(&series, lista, "T", "T", false, nullptr, {});
        TTrayectoriasParametros parametros;
        parametros.Cargar(lista, "T", "T", false, &series);
        // A failed assertion leaves just this lambda, which returns void as the assertion
        // requires; the case then goes on.
        const auto elegida = [&c](const std::vector<TItemTrayectoria>& Items, int i) {
            ASSERT_GE(i, 0);
            EXPECT_EQ(Items[static_cast<size_t>(i)].Texto,
                      c.Elegida.empty() ? Items.front().Texto : c.Elegida);
        };
        elegida(escenarios.Variables(), escenarios.IndiceVariable());
        elegida(parametros.Variables(), parametros.Inicial().Variable);
    }
    // A stored record of every position finds its vector by the cut name too.
    TListaPropiedadesSerie todas;
    // Position 0 asks for the whole vector, so the cut name "DEMANDA_POR_REGION_A" has to lead to
    // the element with 3 positions.
    todas.Add(leido(vector, 0));
    const auto expandidas = ExpandirSeries(todas, lista);
    ASSERT_NE(expandidas, nullptr);
    EXPECT_EQ(expandidas->Count(), 3);
}

// Accepts an entry, opens a second dialog from the resulting series and settings, and expects each
// field as typed. This covers the conversion from runs back to variations: 19 becomes 20 runs and
// must return as 19.
TEST_F(UTrayectoriasParametros, ElDialogoVuelveAAbrirConLoQueSeAcepto)
{
    TEntradaParametros deseado = Entrada("Q", "0.25", 1, "V");
    deseado.Criterio = TCriterioParametros::ValorDeseado;
    deseado.ValorDeseado = "40.5";
    deseado.MaximoIteraciones = 6;
    deseado.Iteraciones = 1; // the untouched spin edit
    TEntradaParametros iteraciones = Entrada("R", "-2", 7);
    iteraciones.EjeX = Item(FLogica.ItemsEjes(), "N");
    // The three entries cover the desired value, a negative step with another X axis, and the
    // largest number of variations. FLogica is reused, so each entry also replaces the one before.
    for (const TEntradaParametros& e : {deseado, iteraciones, Entrada("P", "1", 19)}) {
        SCOPED_TRACE(FLogica.Parametros()[e.Parametro].Texto);
        ASSERT_FALSE(FLogica.Aceptar(e, 1));
        TTrayectoriasParametros otra;
        otra.Cargar(FMotor.ListaElementos(), FLogica.EjeX(), FLogica.EjeZ(), FLogica.V3D(),
                    FLogica.Series(), FLogica.DatosDeParametros());
        const TEntradaParametros& i = otra.Inicial();
        EXPECT_EQ(i.Parametro, e.Parametro);
        EXPECT_EQ(i.Variacion, e.Variacion);
        EXPECT_EQ(i.Variable, e.Variable);
        EXPECT_EQ(i.Criterio, e.Criterio);
        EXPECT_EQ(i.Iteraciones, e.Iteraciones);
        EXPECT_EQ(i.ValorDeseado, e.ValorDeseado);
        EXPECT_EQ(i.MaximoIteraciones, e.MaximoIteraciones);
        EXPECT_EQ(i.EjeX, e.EjeX);
        // Accepted as it opens, it gives the same settings.
        TTrayectoriasParametros igual;
        igual.Cargar(FMotor.ListaElementos(), "T", "T", false);
        // The entry just recovered is accepted by a fresh dialog, so small losses when reopening
        // would show as different settings.
        ASSERT_FALSE(igual.Aceptar(i, 1));
        EXPECT_EQ(igual.DatosDeParametros(), FLogica.DatosDeParametros());
    }
    // Never accepted (or read from a file): the first of each list, no step, no criterion.
    TTrayectoriasParametros nueva;
    nueva.Cargar(FMotor.ListaElementos(), "T", "T", false, nullptr, {});
    EXPECT_EQ(nueva.Inicial().Parametro, 0);
    EXPECT_EQ(nueva.Inicial().Variacion, "");
    EXPECT_EQ(nueva.Inicial().Criterio, TCriterioParametros::Ninguno);
}

// ---------------------------------------------------------------------------------------------
// Starting a window again

namespace {

/// The five figures of the grid as a modeller would work them out from a plain run's cells.
std::vector<long double> FigurasDe(const std::vector<std::string>& Celdas)
{
    // Needs at least one cell and numeric texts: front() has no meaning on an empty list and stold
    // throws on an empty text.
    std::vector<long double> v;
    for (const std::string& t : Celdas)
        v.push_back(std::stold(t));
    long double suma = 0, maximo = v.front(), minimo = v.front();
    for (const long double x : v) {
        suma += x;
        maximo = std::max(maximo, x);
        minimo = std::min(minimo, x);
    }
    const long double media = suma / static_cast<long double>(v.size());
    long double cuadrados = 0;
    for (const long double x : v)
        cuadrados += (x - media) * (x - media);
    // Divides by the number of points, not by one less. For cells 1, 2, 3 the mean is 2, the
    // squares add up to 2 and the variance is 2/3.
    const long double varianza = cuadrados / static_cast<long double>(v.size());
    // The order is that of the grid's rows 1 to 5, because the comparison matches them by index.
    return {media, std::sqrt(varianza), varianza, maximo, minimo};
}

/// Both kinds of window over the fixture's model: ten runs of P, by scenario (P = 1 ... 10) or
/// by parameter (P = 5, 5.5, ... 9.5), watching a variable.
class TVentanaDeCorridas {
public:
    static constexpr int kCorridas = 10;

    // Prepares the chosen kind of window and, for each run, the scenario that reproduces it alone.
    // Escenarios must hold at least ten, and the project has to outlive the window, which keeps a
    // reference to it.
    TVentanaDeCorridas(bool Parametros, TProyectoMotores& Proyecto, TParametroDinamico* P,
                       const std::vector<TEscenario*>& Escenarios, double Fin)
        : FParametros(Parametros), FProyecto(Proyecto), FFin(Fin)
    {
        if (Parametros)
            FAnimador = std::make_unique<TAnimadorParametros>();
        else
            FAnimador = std::make_unique<TAnimadorEscenarios>();
        TCondiciones c = FAnimador->MotorDeCorrida(0).CondicionesIniciales();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(Fin);
        c.SetPaso(0.25);
        c.SetPasoGrabacion(1);
        c.SetTiempoInicialGrabacion(0);
        FAnimador->CambiarCondicionDeMotores(c);
        FAnimador->SetDatos(&Proyecto.Datos);
        // The view has to exist before Vigilar, which puts the curves in it.
        FAnimador->CrearVistaGraficador();
        // The value each run gives P, as a scenario for its plain run.
        static int ventanas = 0;
        // Several windows may share one project. Counting them keeps the names of the added
        // scenarios apart, such as VALOR1_0 and VALOR2_0.
        ++ventanas;
        // In the scenario kind, a run's reference is the chosen scenario itself; in the parameter
        // kind, a scenario is made with the run's value, for instance P = 6 for run 2.
        for (int k = 0; k < kCorridas; ++k)
            FValores.push_back(
                Parametros ? Proyecto.Escenario("VALOR" + std::to_string(ventanas) + "_" +
                                                    std::to_string(k),
                                                {{P, NumeroSpinEditATexto(5 + 0.5 * k)}})
                           : Escenarios[static_cast<size_t>(k)]);
        FEscenarios.assign(Escenarios.begin(), Escenarios.begin() + kCorridas);
        Vigilar("N");
    }

    TAnimadorSensibilidad& Animador() { return *FAnimador; }
    TVistaSensibilidadMemoria& Vista()
    {
        return dynamic_cast<TVistaSensibilidadMemoria&>(*FAnimador->Graficador().VistaActiva());
    }

    /// What the trajectories dialog hands the view: one curve per run, watching Variable.
    void Vigilar(const std::string& Variable)
    {
        // Remembered because the plain runs are recorded and cached by this name; the window and
        // its references must watch the same variable.
        FVariable = Variable;
        auto series = std::make_unique<TListaPropiedadesSerie>();
        for (int k = 0; k < kCorridas; ++k) {
            auto p = std::make_unique<TPropiedadesSerieEscenarios>();
            p->SetNombreVariable(Variable);
            p->SetTitulo(FParametros ? "P = " + NumeroSpinEditATexto(5 + 0.5 * k)
                                     : FEscenarios[static_cast<size_t>(k)]->Nombre());
            p->SetColor(TListaPropiedadesSerie::ColorPaleta(k));
            p->SetCasilla(1);
            p->SetIndice(0);
            if (!FParametros)
                p->SetEscenario(FEscenarios[static_cast<size_t>(k)]);
            series->Add(std::move(p));
        }
        Vista().TomarTrayectorias(std::move(series), "T", "T", false);
        if (FParametros) {
            // Filled in by hand with what the dialog would give for nine variations of 0.5.
            // NumeroIteraciones counts runs, so it is 10 and matches the number of series.
            TDatosDeParametros d;
            d.NumeroIteraciones = kCorridas;
            d.PosicionVector = 1;
            d.VariacionPorParametro = 0.5;
            d.ParametrosAnalizados = "P";
            d.VariableAnalizada = Variable;
            d.TipoCriterio = kCriterioIteraciones;
            Vista().SetDatosDeParametros(d);
        } else {
            Vista().SetEscenariosSeleccionados(FEscenarios);
        }
    }

    /// Waits for the end, then every run against a plain run of its value: the curve and the
    /// table column point by point, the grid's five figures against the same figures of the
    /// plain run's cells.
    void ComprobarCorridas(const std::string& Paso)
    {
        SCOPED_TRACE(Paso);
        EsperarFin(*FAnimador);
        ASSERT_EQ(FAnimador->VistaEnCorrida(), nullptr);
        TVistaSensibilidadMemoria& v = Vista();
        const TCeldasTabla& celdas = v.Tabla().Celdas();
        const TCeldasTabla& grid = v.TablaDatos().Celdas();
        // Two shared columns in the table and one label column in the grid come before the runs,
        // hence 12 and 11.
        ASSERT_EQ(celdas.Columnas(), kCorridas + 2);
        ASSERT_EQ(grid.Columnas(), kCorridas + 1);
        for (int k = 0; k < kCorridas; ++k) {
            SCOPED_TRACE("corrida " + std::to_string(k));
            const std::vector<double>& simple = Simple(k);
            EXPECT_EQ(YDeSerie(v.Grafica(), k), simple);
            const std::vector<std::string> columna = Columna(celdas, k + 2);
            // Fatal, because the figures below are worked out from these texts and would mean
            // nothing, or throw, if cells were missing.
            ASSERT_EQ(columna, Textos(simple));
            const std::vector<long double> figuras = FigurasDe(columna);
            for (int f = 0; f < 5; ++f) {
                double leida = 0;
                ASSERT_TRUE(grid.Numero(k + 1, f + 1, leida)) << "fila " << f + 1;
                const long double esperada = figuras[static_cast<size_t>(f)];
                // The tolerance is relative above 1 and absolute below: an expected 250 allows
                // 2.5e-7, an expected 0 allows 1e-9. The order of the sums may differ, so equality
                // is not asked for.
                EXPECT_NEAR(leida, static_cast<double>(esperada),
                            1e-9 * std::max<double>(1, std::fabs(static_cast<double>(esperada))))
                    << "fila " << f + 1;
            }
        }
    }

private:
    /// The watched variable at every recorded point of a plain run of run K's value.
    const std::vector<double>& Simple(int K)
    {
        // The same window is checked after many restarts, and its plain runs do not change, so
        // each is made once. The end time and the values are fixed per window and need not be in
        // the key, which looks like "F/3".
        const std::string clave = FVariable + "/" + std::to_string(K);
        auto hecha = FSimples.find(clave);
        if (hecha != FSimples.end())
            return hecha->second;
        TMotorTarvesino m;
        PonerCondiciones(m, 0, FFin, 0.25, 1);
        m.CondicionesIniciales().SetEscenario(FValores[static_cast<size_t>(K)]);
        m.SetDatosProyecto(&FProyecto.Datos);
        TGrabadorCorrida g;
        g.Conectar(m);
        m.Iniciar();
        EsperarEstado(m, esParado);
        // Stores the series and returns the entry itself. References into a std::map stay valid
        // when more runs are added.
        return FSimples[clave] = g.Serie(FVariable);
    }

    bool FParametros;
    TProyectoMotores& FProyecto;
    double FFin;
    std::unique_ptr<TAnimadorSensibilidad> FAnimador;
    std::vector<TEscenario*> FValores;
    std::vector<TEscenario*> FEscenarios;
    std::string FVariable;
    std::map<std::string, std::vector<double>> FSimples;
};

} // namespace

// Takes one window through a chain of starts, so anything left over from an earlier run, such as
// points, statistics or engine state, would spoil a later comparison.
TEST_F(UAnimadorSensibilidad, CadaArranqueDeUnaVentanaDaTodasSusCorridasComoCorridasSimples)
{
    struct Caso {
        const char* Nombre;
        bool Parametros;
        double Fin;
    };
    // The end of 240 gives 241 points a run, so a stop or pause is more likely to catch runs under
    // way; with 10 they may already have ended. The results must be the same in both cases.
    const Caso casos[] = {
        {"escenarios, modelo corto", false, 10},
        {"escenarios, modelo largo", false, 240},
        {"parametros, modelo corto", true, 10},
        {"parametros, modelo largo", true, 240},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        TVentanaDeCorridas w(caso.Parametros, FProyecto, FP, FEscenarios, caso.Fin);
        TAnimadorSensibilidad& a = w.Animador();
        for (int i = 1; i <= 3; ++i) {
            a.IniciarAnimacion();
            w.ComprobarCorridas("arranque " + std::to_string(i));
        }
        // Changes the watched variable without building a new window, so the old curves and
        // figures of N must give way to those of F.
        w.Vigilar("F");
        a.IniciarAnimacion();
        w.ComprobarCorridas("otra variable vigilada");

        // Stopped at once, then started again.
        a.IniciarAnimacion();
        a.PararAnimacion();
        ASSERT_EQ(a.EstadoSimulacion(), 3);
        a.IniciarAnimacion();
        w.ComprobarCorridas("tras un paro");

        // Paused (the runs that are still going), then resumed.
        a.IniciarAnimacion();
        a.PausaAnimacion();
        // Serves what the pause queued before the next start, which has to continue paused runs
        // and still end with complete curves.
        InvocadorPrincipal().AtenderPendientes();
        a.IniciarAnimacion();
        w.ComprobarCorridas("tras una pausa");

        // Two single steps, then the runs go on.
        a.PasoAnimacion();
        a.PasoAnimacion();
        a.IniciarAnimacion();
        w.ComprobarCorridas("tras dos pasos");

        // A plain start after the steps, to show that stepping leaves nothing behind.
        a.IniciarAnimacion();
        w.ComprobarCorridas("de nuevo");
    }
}

// Takes away one thing a start needs from a window that is otherwise ready, and expects the
// message to name it.
TEST_F(UAnimadorSensibilidad, LoQueFaltaParaArrancarSeDiceConElCodigo1015)
{
    const std::string modelo = TextoMensaje(1015);
    struct Caso {
        const char* Nombre;
        bool Parametros;
        // Runs once the window is complete, so each case differs from a working window in this one
        // change.
        std::function<void(TVentanaDeCorridas&, TProyectoMotores&)> Quitar;
        std::string Falta;
    };
    const Caso casos[] = {
        {"ningun escenario elegido", false,
         [](TVentanaDeCorridas& W, TProyectoMotores&) {
             W.Vista().SetEscenariosSeleccionados({});
         },
         Utf8AWin1252("No hay escenarios elegidos")},
        {"un escenario elegido se borro", false,
         [](TVentanaDeCorridas&, TProyectoMotores& P) {
             // Deletes the scenario from the project while the view still has it selected. It is
             // the third of the selection, so the message must speak of run 3.
             TListaEscenarios& l = *P.Datos.ListaEscenarios();
             (void)l.Delete(l.IndexOf(l.IsIn("E3")));
         },
         Utf8AWin1252("Corrida 3 (E3): su escenario ya no está en el proyecto")},
        {"ningun parametro definido", true,
         [](TVentanaDeCorridas& W, TProyectoMotores&) {
             // Default settings stand for a dialog that was never accepted.
             W.Vista().SetDatosDeParametros(TDatosDeParametros());
         },
         Utf8AWin1252("No hay un parámetro definido")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        // A project for each case, because one of them deletes a scenario and would affect the
        // next.
        TProyectoMotores proyecto;
        auto* p = proyecto.Elemento<TParametroDinamico>("P", "5");
        auto* n = proyecto.Elemento<TNivelDinamico>("N", "P");
        proyecto.Conectar(p, n);
        std::vector<TEscenario*> escenarios;
        for (int k = 1; k <= TVentanaDeCorridas::kCorridas; ++k)
            escenarios.push_back(proyecto.Escenario("E" + std::to_string(k),
                                                    {{p, std::to_string(k)}}));
        TVentanaDeCorridas w(caso.Parametros, proyecto, p, escenarios, 10);
        caso.Quitar(w, proyecto);
        // The port belongs to the fixture and keeps the messages of earlier cases, so counts are
        // taken from here.
        const size_t antes = FPuerto.Textos().size();
        for (const bool paso : {false, true}) {
            if (paso)
                w.Animador().PasoAnimacion();
            else
                w.Animador().IniciarAnimacion();
            const std::vector<std::string> textos = FPuerto.Textos();
            ASSERT_EQ(textos.size(), antes + (paso ? 2 : 1));
            // rfind with position 0 looks only at the beginning, so 0 means that the text starts
            // with the model message.
            EXPECT_EQ(textos.back().rfind(modelo, 0), 0u) << textos.back();
            EXPECT_NE(textos.back().find(caso.Falta), std::string::npos) << textos.back();
            EXPECT_EQ(w.Animador().EstadoSimulacion(), 3);
            EXPECT_EQ(w.Animador().VistaEnCorrida(), nullptr);
        }
    }
}

// One run that cannot start holds back the whole window: the nine that could run stay stopped, and
// the message gives the run and its equation.
TEST_F(UAnimadorSensibilidad, LasCorridasQueNoPuedenArrancarSeNombranYNadaArranca)
{
    // R divides by P - 6: the run whose P is 6 cannot start, as its plain run cannot.
    struct Caso {
        const char* Nombre;
        bool Parametros;
        std::string Corrida;
    };
    // By scenario, P = 6 belongs to E6, the sixth run. By parameter, the values are 5, 5.5, 6, so
    // it is the third.
    const Caso casos[] = {
        {"escenarios", false, "Corrida 6 (E6)"},
        {"parametros", true, "Corrida 3 (P = 6)"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        TProyectoMotores proyecto;
        auto* p = proyecto.Elemento<TParametroDinamico>("P", "5");
        auto* n = proyecto.Elemento<TNivelDinamico>("N", "P");
        auto* r = proyecto.Elemento("R", "1/(P-6)");
        proyecto.Conectar(p, n);
        proyecto.Conectar(p, r);
        std::vector<TEscenario*> escenarios;
        for (int k = 1; k <= TVentanaDeCorridas::kCorridas; ++k)
            escenarios.push_back(proyecto.Escenario("E" + std::to_string(k),
                                                    {{p, std::to_string(k)}}));
        TVentanaDeCorridas w(caso.Parametros, proyecto, p, escenarios, 10);
        const size_t antes = FPuerto.Textos().size();
        // The first start, a second one and a single step all say the same.
        for (int vez = 0; vez < 3; ++vez) {
            SCOPED_TRACE(vez);
            if (vez == 2)
                w.Animador().PasoAnimacion();
            else
                w.Animador().IniciarAnimacion();
            InvocadorPrincipal().AtenderPendientes();
            const std::vector<std::string> textos = FPuerto.Textos();
            // One message per attempt, however many runs the window has. The repeated attempts
            // also show that a refusal does not change what the next start finds.
            ASSERT_EQ(textos.size(), antes + static_cast<size_t>(vez) + 1);
            const std::string& texto = textos.back();
            EXPECT_NE(texto.find(TAnimador::kTextoNoIniciar), std::string::npos) << texto;
            EXPECT_NE(texto.find(caso.Corrida + ": " + Utf8AWin1252("La ecuación de R = 1/(P-6)")),
                      std::string::npos)
                << texto;
            // Only that run is named.
            EXPECT_EQ(texto.find("Corrida "), texto.rfind("Corrida ")) << texto;
            // Goes through the window's whole pool, so an engine started before the failing run
            // was noticed would be caught.
            for (int i = 0; i < w.Animador().NumMotores(); ++i)
                EXPECT_EQ(w.Animador().MotorDeCorrida(i).EstadoSimulacion(), esParado) << i;
            // No figures for runs that did not run.
            const TCeldasTabla& grid = w.Vista().TablaDatos().Celdas();
            for (int c = 1; c < grid.Columnas(); ++c)
                for (int f = 1; f < grid.Filas(); ++f)
                    EXPECT_TRUE(grid.Vacia(c, f)) << c << "," << f;
            // A refused start leaves no curves in the chart, not even empty ones.
            EXPECT_EQ(w.Vista().Grafica().NumSeriesChart(), 0);
        }
    }
}
