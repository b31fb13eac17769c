/*
 * Drives TAnimador through saving, loading, starting, pausing, stepping and stopping, with a
 * control that logs each call as one letter. The run waits on its own thread while the control is
 * called on the main thread, so a test must serve InvocadorPrincipal before it checks what a free
 * run has drawn. The fixture links both sides: Condiciones sets the times, hands the project to
 * the animator and then gives the control the engine's element list. With element A defined as
 * T*2, the last value the control read tells which point was drawn last. The final test checks on
 * its own how times are written as text.
 */
#include "Animador/UAnimador.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "Motor/UHiloEvento.h"
#include "Motor/UMotorTarvesino.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// A control that records what the animator asked of it, in order, and on which thread.
class TControlGrabador : public ICustomAnim {
public:
    TEstadoComponente Estado() const override { return FEstado; }
    void SetEstado(TEstadoComponente Value) override { FEstado = Value; }
    std::string Nombre() const override { return "Grabador"; }
    void SetNombre(const std::string&) override {}
    const TEventoMensaje& OnMensaje() const override { return FOnMensaje; }
    void SetOnMensaje(TEventoMensaje Value) override { FOnMensaje = std::move(Value); }
    // The list is borrowed: the control neither creates nor deletes it, and it stays null until
    // Condiciones sets it.
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FLista; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override { FLista = Value; }
    void MostrarPropiedadesControl() override {}
    void MostrarPropiedadesAnimacion() override {}
    bool Iniciar() override
    {
        Anotar('I');
        return Acepta;
    }
    void Animar() override
    {
        Anotar('A');
        // Reads the run's values while the run waits for it.
        if (FLista && FLista->Count() > 0)
            Ultimo = FLista->Get(0)->GetValor(0);
    }
    void Detener() override { Anotar('D'); }
    void RestaurarEstadoInicial() override { Anotar('R'); }

    int Cuantas(char Llamada) const { return static_cast<int>(std::count(Llamadas.begin(), Llamadas.end(), Llamada)); }

    bool Acepta = true;
    std::string Llamadas;
    bool SoloEnPrincipal = true;
    // Starts at -1, a value T*2 cannot give in runs that begin at time 0, so an Animar that never
    // read the list shows up.
    double Ultimo = -1;

private:
    // Takes no lock: Llamadas may be touched only by the main thread, where the tests also read
    // it. SoloEnPrincipal goes to false on the first call from another thread and stays there, so
    // one stray call in a long run is enough to fail the check.
    void Anotar(char Llamada)
    {
        Llamadas.push_back(Llamada);
        if (std::this_thread::get_id() != HiloPrincipalDelPrograma())
            SoloEnPrincipal = false;
    }

    TEstadoComponente FEstado = ecDiseno;
    TEventoMensaje FOnMensaje;
    TCustomListaElementosEvaluacion* FLista = nullptr;
};

class UAnimador : public ::testing::Test {
protected:
    void SetUp() override
    {
        FProyecto.Elemento("A", "T*2");
        FAnimador = std::make_unique<TAnimador>();
        FAnimador->SetOnMensaje([this](TMensaje& m) { FMensajes.push_back(m); });
        FAnimador->AgregarControl(&FControl);
    }
    void TearDown() override
    {
        // The animator goes first, while the control, the project and FMensajes that it points to
        // are still alive. Calls it left in the queue are then served here, so they do not run
        // inside the next test.
        FAnimador.reset();
        InvocadorPrincipal().AtenderPendientes();
        ReiniciarAnilloErrores();
    }
    // Must be called before a run is started. Recording begins at 0, so a run to Fin gives Fin /
    // PG + 1 points when PG divides Fin: 5 with PG 1 gives six. DT is the calculation step and may
    // be finer than PG.
    void Condiciones(double Fin, double DT, double PG, uint8_t Velocidad = 10)
    {
        TCondiciones& c = FAnimador->Condiciones().CondicionesSimulacion();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(Fin);
        c.SetPaso(DT);
        c.SetPasoGrabacion(PG);
        c.SetTiempoInicialGrabacion(0);
        FAnimador->Condiciones().CondicionesAnimacion().SetVelocidad(Velocidad);
        FAnimador->SetDatos(&FProyecto.Datos);
        // Taken after SetDatos, so the control reads the elements the engine holds for this
        // project.
        FControl.SetListaVariables(FAnimador->Motor()->ListaElementos());
    }
    /// Serves the main-thread queue until the run stops, then what is left.
    void EsperarFin()
    {
        EsperarEstado(*FAnimador->Motor(), esParado);
        InvocadorPrincipal().AtenderPendientes();
    }
    int Cuantos(int Id) const
    {
        return static_cast<int>(std::count_if(FMensajes.begin(), FMensajes.end(),
                                              [Id](const TMensaje& m) { return m.IDMensaje == Id; }));
    }

    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
    TControlGrabador FControl;
    std::vector<TMensaje> FMensajes;
    std::unique_ptr<TAnimador> FAnimador;
};

/// A scenario read from a record whose name field holds bytes after its terminator.
std::unique_ptr<TEscenario> EscenarioCrudo(const char (&Nombre)[TEscenario::kBytesNombre])
{
    TDatosEnMemoria s;
    s.EscribirEntero(0);
    s.EscribirPuntero(Nombre, TEscenario::kBytesNombre);
    s.SetPosition(0);
    auto e = std::make_unique<TEscenario>();
    // EXPECT rather than ASSERT: a fatal assertion returns with no value, which does not compile
    // in a function that returns a pointer.
    EXPECT_TRUE(e->Cargar(s));
    return e;
}

} // namespace

TEST_F(UAnimador, ElRegistroVuelveIgualConElNombreCrudoDelEscenarioYLaVelocidadAcotada)
{
    const char crudo[TEscenario::kBytesNombre] = "Alto\0basura\x01\x02";
    // Same text, other bytes after the terminator: not the stored scenario.
    FProyecto.Datos.ListaEscenarios()->Add(std::make_unique<TEscenario>("Alto"));
    // Add returns the index that Get takes. The list owns the scenario, and the raw pointer is
    // kept to check identity later, since two entries now share the text Alto.
    TEscenario* guardado = FProyecto.Datos.ListaEscenarios()->Get(
        FProyecto.Datos.ListaEscenarios()->Add(EscenarioCrudo(crudo)));
    Condiciones(10, 0.5, 1, 7);
    FAnimador->SetNombre("Nuevo_1");
    FAnimador->SetDescripcion("una prueba");
    FAnimador->SetEscenario(guardado);
    FAnimador->Condiciones().CondicionesAnimacion().SetVolverEstadoInicial(false);

    TDatosEnMemoria s;
    ASSERT_TRUE(FAnimador->Guardar(s));
    const std::vector<uint8_t> bytes = BytesDe(s);
    TDatosEnMemoria condiciones;
    ASSERT_TRUE(FAnimador->Condiciones().CondicionesSimulacion().Guardar(condiciones));
    // Offset of the scenario name in the record. The 7 and the 10 are the lengths of Nuevo_1 and
    // una prueba, so changing either text here means changing this sum.
    const size_t cola = 2 + 7 + 2 + 10 + 8 + static_cast<size_t>(condiciones.Size());
    ASSERT_EQ(bytes.size(), cola + 21 + 4 + 1);
    // Compares all 21 bytes. A string comparison would stop after Alto and miss lost trailing
    // bytes.
    EXPECT_EQ(0, std::memcmp(bytes.data() + cola, crudo, 21));
    // The tail is a four-byte field with speed 7 in its first byte, then one byte that is 0
    // because the return to the initial state was switched off.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 5, bytes.end()),
              (std::vector<uint8_t>{7, 0, 0, 0, 0}));

    TAnimador leido;
    // The project is set before Cargar, so the name in the record can be matched to a scenario of
    // its list. The check below is on the pointer: the entry with equal raw bytes must win over
    // the earlier one with the same text.
    leido.SetDatos(&FProyecto.Datos);
    s.SetPosition(0);
    ASSERT_TRUE(leido.Cargar(s));
    EXPECT_EQ(leido.Nombre(), "Nuevo_1");
    EXPECT_EQ(leido.Descripcion(), "una prueba");
    EXPECT_EQ(leido.FechaCreacion(), FAnimador->FechaCreacion());
    EXPECT_EQ(leido.Escenario(), guardado);
    EXPECT_EQ(leido.Condiciones().CondicionesAnimacion().Velocidad(), 7);
    EXPECT_FALSE(leido.RestaurarEstadoInicialDespuesDeAnimar());
    TDatosEnMemoria otra;
    ASSERT_TRUE(leido.Guardar(otra));
    EXPECT_EQ(BytesDe(otra), bytes);

    // A speed of 25 reads as 10; a scenario the project lost reads as its first.
    std::vector<uint8_t> alterado = bytes;
    // Size minus 5 is the speed byte, and cola is the first letter of the name, which turns Alto
    // into Xlto and matches no stored scenario.
    alterado[alterado.size() - 5] = 25;
    alterado[cola] = 'X';
    TDatosEnMemoria a;
    LlenarCon(a, alterado);
    TAnimador otro;
    otro.SetDatos(&FProyecto.Datos);
    ASSERT_TRUE(otro.Cargar(a));
    EXPECT_EQ(otro.Condiciones().CondicionesAnimacion().Velocidad(), 10);
    EXPECT_EQ(otro.Escenario(), FProyecto.Datos.ListaEscenarios()->Get(0));

    // Every cut of the record fails.
    for (size_t n = 0; n < bytes.size(); ++n) {
        TDatosEnMemoria c;
        LlenarCon(c, std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
        TAnimador corto;
        EXPECT_FALSE(corto.Cargar(c)) << n;
    }
}

TEST_F(UAnimador, UnInicioRechazadoMuestra1015YNoCambiaNada)
{
    // A+ lacks its second operand, which is what makes PuedeIniciarAnim answer false.
    FProyecto.Elemento("B", "A+");
    Condiciones(10, 1, 1);
    ASSERT_FALSE(FAnimador->PuedeIniciarAnim());
    FAnimador->IniciarAnimacion();
    InvocadorPrincipal().AtenderPendientes();
    const std::vector<std::string> textos = FPuerto.Textos();
    ASSERT_EQ(textos.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test: the text must
    // open with message 1015 and hold the reason further on.
    EXPECT_EQ(textos[0].rfind(TextoMensaje(1015), 0), 0u);
    EXPECT_NE(textos[0].find(TAnimador::kTextoNoIniciar), std::string::npos);
    EXPECT_TRUE(FMensajes.empty());
    EXPECT_TRUE(FControl.Llamadas.empty());
    EXPECT_EQ(FAnimador->EstadoSimulacion(), 3);
}

TEST_F(UAnimador, LaVelocidadPausaLaCorridaTrasCadaPuntoGrabado)
{
    const struct {
        uint8_t Velocidad;
        // The three expected pauses fit 80 - 8 * speed: 80 at 0, 40 at 5 and none at 10.
        int Pausa;
    } casos[] = {{0, 80}, {5, 40}, {10, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.Velocidad));
        EXPECT_EQ(TAnimador::PausaPorPunto(c.Velocidad), c.Pausa);
        std::vector<std::chrono::milliseconds> pausas;
        std::mutex cerrojo;
        // The lambda holds pausas and cerrojo by reference, so EsperarFin must come before they
        // leave scope. The lock covers calls made from the run's thread.
        FAnimador->SetDormir([&](std::chrono::milliseconds p) {
            std::lock_guard<std::mutex> l(cerrojo);
            pausas.push_back(p);
        });
        Condiciones(3, 1, 1, c.Velocidad);
        FAnimador->IniciarAnimacion();
        EsperarFin();
        std::lock_guard<std::mutex> l(cerrojo);
        // At full speed the sleep function must not be called at all, not even with zero.
        // Otherwise there is one pause for each recorded point, and times 0, 1, 2 and 3 make four.
        if (c.Pausa == 0)
            EXPECT_TRUE(pausas.empty());
        else
            EXPECT_EQ(pausas, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(c.Pausa)));
    }
}

TEST_F(UAnimador, UnaCorridaQueTerminaSolaDetieneLosControlesUnaVez)
{
    for (const bool volver : {true, false}) {
        SCOPED_TRACE(volver);
        FControl.Llamadas.clear();
        FMensajes.clear();
        Condiciones(5, 0.5, 1);
        FAnimador->Condiciones().CondicionesAnimacion().SetVolverEstadoInicial(volver);
        FAnimador->IniciarAnimacion();
        EsperarFin();
        // Steps of 0.5 up to 5 are recorded once per unit, at 0, 1, 2, 3, 4 and 5, hence six A and
        // not eleven. R follows D only when the return to the initial state is on.
        EXPECT_EQ(FControl.Llamadas, std::string("I") + std::string(6, 'A') + (volver ? "DR" : "D"));
        EXPECT_TRUE(FControl.SoloEnPrincipal);
        EXPECT_EQ(FControl.Ultimo, 10.0);
        // Running, then stopped: the run buttons are refreshed on the main thread each time.
        EXPECT_EQ(Cuantos(4), 2);
        // The status bar shows the time of the last recorded point, not the engine's next step.
        const auto ultimo8 = std::find_if(FMensajes.rbegin(), FMensajes.rend(),
                                          [](const TMensaje& m) { return m.IDMensaje == 8; });
        ASSERT_NE(ultimo8, FMensajes.rend());
        EXPECT_EQ(ultimo8->Texto, "T = 5");
        EXPECT_EQ(ultimo8->Parametro2, 1);
        // A user's stop of a stopped run stops nothing twice.
        FAnimador->PararAnimacion();
        EXPECT_EQ(FControl.Cuantas('D'), 1);
    }
}

TEST_F(UAnimador, UnPasoDesdeParadoIniciaLosControlesYAnimaUnaVez)
{
    Condiciones(5, 1, 1);
    FAnimador->PasoAnimacion();
    EXPECT_EQ(FAnimador->EstadoSimulacion(), 2);
    // The queue is not served between the step and this check: both calls must be done by the time
    // PasoAnimacion returns.
    EXPECT_EQ(FControl.Llamadas, "IA");
    EXPECT_EQ(Cuantos(5), 1);
    FAnimador->PararAnimacion();
    EXPECT_EQ(FControl.Llamadas, "IADR");
    // A control that refuses keeps the run from starting; none is stopped then.
    FControl.Llamadas.clear();
    FControl.Acepta = false;
    FAnimador->IniciarAnimacion();
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_NE(FAnimador->EstadoSimulacion(), 1);
    EXPECT_EQ(FControl.Llamadas, "I");
}

TEST_F(UAnimador, DetenerMientrasLaCorridaEsperaAlHiloPrincipalNoSeTraba)
{
    Condiciones(1000, 1, 1);
    FAnimador->IniciarAnimacion();
    // The main thread serves nothing: the run waits at its first point for the controls.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(FControl.Llamadas == "I");
    // The main thread now waits for a run that is itself waiting for the main thread. The stop has
    // to release that wait, or neither side would move again.
    FAnimador->PararAnimacion();
    EXPECT_EQ(FAnimador->EstadoSimulacion(), 3);
    EXPECT_EQ(FAnimador->Motor()->FHilo(), nullptr);
    InvocadorPrincipal().AtenderPendientes();
    // Nothing is drawn after the stop.
    ASSERT_FALSE(FControl.Llamadas.empty());
    // The queue was served after the stop, so a drawing call left over in it would have put an A
    // behind the R.
    EXPECT_EQ(FControl.Llamadas.back(), 'R');
    EXPECT_EQ(FControl.Cuantas('D'), 1);
}

TEST_F(UAnimador, DiezMilPuntosConPausaPasoYParadaDesdeElHiloPrincipal)
{
    Condiciones(9999, 1, 1);
    FAnimador->IniciarAnimacion();
    TMotorTarvesino& motor = *FAnimador->Motor();
    while (!InvocadorPrincipal().EsperarAtendiendo([&] { return FControl.Cuantas('A') >= 2000; }, 20ms)) {
    }
    FAnimador->PausaAnimacion();
    EXPECT_EQ(FAnimador->EstadoSimulacion(), 2);
    // After the pause the run may still be finishing a point. Only once it is parked and the queue
    // is empty does antes stop changing.
    ASSERT_TRUE(motor.EsperarEstacionado());
    InvocadorPrincipal().AtenderPendientes();
    const int antes = FControl.Cuantas('A');
    for (int i = 0; i < 3; ++i)
        FAnimador->PasoAnimacion();
    EXPECT_EQ(FControl.Cuantas('A'), antes + 3);
    // The first A is drawn at time 0, so call number k shows time k - 1. With antes at 2000, the
    // third step is call 2003 at time 2002, and the value is 4004.
    EXPECT_EQ(FControl.Ultimo, 2.0 * (antes + 2));
    FAnimador->PausaAnimacion();
    while (!InvocadorPrincipal().EsperarAtendiendo([&] { return FControl.Cuantas('A') >= 6000; }, 20ms)) {
    }
    FAnimador->PararAnimacion();
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(FAnimador->EstadoSimulacion(), 3);
    EXPECT_EQ(FControl.Cuantas('I'), 1);
    EXPECT_EQ(FControl.Cuantas('D'), 1);
    EXPECT_EQ(FControl.Llamadas.back(), 'R');
    // Times 0 to 9999 make 10000 points, so a smaller count proves that the stop cut the run
    // short.
    EXPECT_LT(FControl.Cuantas('A'), 10000);
    EXPECT_TRUE(FControl.SoloEnPrincipal);
}

TEST(TextoTiempoSimulacion, MuestraElTiempoConLosDecimalesDelPasoYDelInicio)
{
    struct TCaso {
        double Tiempo, Paso, Inicio;
        const char* Texto;
    };
    // Times summed step by step in binary, as the run makes them.
    double sumado = 0;
    for (int i = 0; i < 24; ++i)
        sumado += 0.1;
    // Gives 0.05 + 7 * 0.25 = 1.8, a case where the start time, and not only the step, has
    // decimals of its own.
    double cuartos = 0.05;
    for (int i = 0; i < 7; ++i)
        cuartos += 0.25;
    // The expected texts drop rounding noise and trailing zeros, so 3.0000000000000004 gives 3,
    // and a tiny negative time gives 0 without a minus sign. In the last case the ten digits
    // include the 2 before the point.
    const TCaso casos[] = {
        {sumado, 0.1, 0, "T = 2.4"},
        {2.4000000000000004, 0.1, 0, "T = 2.4"},
        {3.0000000000000004, 0.1, 0, "T = 3"},
        {cuartos, 0.25, 0.05, "T = 1.8"},
        {1.8000000000000003, 0.25, 0.05, "T = 1.8"},
        {12, 1, 0, "T = 12"},
        {-0.0000000000000001, 0.5, -2, "T = 0"},
        {0.125, 0.125, 0, "T = 0.125"},
        // A step with no end of decimals (a third) keeps ten digits.
        {1.0 / 3.0 * 7, 1.0 / 3.0, 0, "T = 2.333333333"},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(TextoTiempoSimulacion(c.Tiempo, c.Paso, c.Inicio), c.Texto)
            << c.Tiempo << " paso " << c.Paso << " inicio " << c.Inicio;
}
