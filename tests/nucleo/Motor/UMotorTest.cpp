/*
 * Checks the base engine through a counting subclass, which records each state its notification
 * handler sees and counts the calls to its conditions hook. The tests follow two paths: an
 * operation moves the state and then notifies, and an edit or load of the initial conditions
 * reaches the engine that owns them. The last test compares the bytes the engine stores with those
 * of its conditions.
 */
#include "Motor/UMotor.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

/// The base engine, counting what the contract raises.
class TMotorContado : public TMotor {
public:
    TMotorContado()
    {
        // The handler captures this, so it stays tied to this object's address: a copy would keep
        // recording into the original. Instances are therefore used in place.
        SetOnCambioEstado([this](TMotor& Sender) {
            EXPECT_EQ(&Sender, this);
            Estados.push_back(Sender.EstadoSimulacion());
        });
    }
    void CondicionesCambiaron() override { ++Cambios; }
    // Lets a test start from any state, esNinguno included, without relying on the operations
    // under test.
    void Poner(TEstadoSimulacion Estado) { SetEstadoSimulacion(Estado); }

    std::vector<TEstadoSimulacion> Estados;
    int Cambios = 0;
};

}  // namespace

TEST(UMotor, UnMotorNuevoEstaParadoYVacio)
{
    TMotorContado m;
    EXPECT_EQ(m.EstadoSimulacion(), esParado);
    EXPECT_EQ(m.ContadorIteraciones(), 0);
    EXPECT_EQ(m.ContadorVariables(), 0);
    EXPECT_EQ(m.ListaElementos(), nullptr);
    // With zero variables, index 0 is already out of range; the lookups answer null or 0.0 instead
    // of failing.
    EXPECT_EQ(m.Elementos(0), nullptr);
    EXPECT_EQ(m.ValoresElementos(0, 0), 0.0);
    EXPECT_EQ(m.ValoresElementosCadena("NIVEL", 0), 0.0);
    EXPECT_EQ(m.TiempoSimulacion(), 0.0);
    EXPECT_EQ(m.DatosProyecto(), nullptr);
    EXPECT_FALSE(m.SiemprePrepare());
    EXPECT_FALSE(m.PuedeIniciar());
    EXPECT_FALSE(m.Preparar());
    EXPECT_EQ(m.CondicionesIniciales().TiempoFinal(), 100);
    EXPECT_TRUE(m.Estados.empty());
}

TEST(UMotor, CadaOperacionMueveElEstadoYAvisaSoloSiCambia)
{
    struct Caso {
        TEstadoSimulacion Desde;
        const char* Nombre;
        std::function<void(TMotor&)> Operar;
        TEstadoSimulacion Hasta;
    };
    // Pausa toggles between esReproduccion and esPausa but leaves esParado and esNinguno alone.
    // Paso from esParado ends in esPausa, not running.
    const Caso casos[] = {
        {esParado, "Iniciar", [](TMotor& m) { m.Iniciar(); }, esReproduccion},
        {esReproduccion, "Iniciar", [](TMotor& m) { m.Iniciar(); }, esReproduccion},
        {esReproduccion, "Pausa", [](TMotor& m) { m.Pausa(); }, esPausa},
        {esPausa, "Pausa", [](TMotor& m) { m.Pausa(); }, esReproduccion},
        {esParado, "Pausa", [](TMotor& m) { m.Pausa(); }, esParado},
        {esNinguno, "Pausa", [](TMotor& m) { m.Pausa(); }, esNinguno},
        // Pausar only pauses and Reanudar only resumes: neither toggles a state it did not expect.
        {esReproduccion, "Pausar", [](TMotor& m) { m.Pausar(); }, esPausa},
        {esPausa, "Pausar", [](TMotor& m) { m.Pausar(); }, esPausa},
        {esParado, "Pausar", [](TMotor& m) { m.Pausar(); }, esParado},
        {esPausa, "Reanudar", [](TMotor& m) { m.Reanudar(); }, esReproduccion},
        {esReproduccion, "Reanudar", [](TMotor& m) { m.Reanudar(); }, esReproduccion},
        {esParado, "Reanudar", [](TMotor& m) { m.Reanudar(); }, esParado},
        {esParado, "Paso", [](TMotor& m) { m.Paso(); }, esPausa},
        {esPausa, "Paso", [](TMotor& m) { m.Paso(); }, esPausa},
        {esPausa, "Detener", [](TMotor& m) { m.Detener(); }, esParado},
        {esParado, "Detener", [](TMotor& m) { m.Detener(); }, esParado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.Nombre) + " desde " + std::to_string(caso.Desde));
        TMotorContado m;
        m.Poner(caso.Desde);
        // Poner goes through the same setter and can notify by itself, so its record is dropped to
        // leave only what Operar raises.
        m.Estados.clear();
        caso.Operar(m);
        EXPECT_EQ(m.EstadoSimulacion(), caso.Hasta);
        // Pausa from esPausa must record exactly {esReproduccion}; Paso from esPausa ends where it
        // began and must record nothing.
        const std::vector<TEstadoSimulacion> avisos =
            caso.Desde == caso.Hasta ? std::vector<TEstadoSimulacion>{}
                                     : std::vector<TEstadoSimulacion>{caso.Hasta};
        EXPECT_EQ(m.Estados, avisos);
    }
}

TEST(UMotor, UnManejadorQueFallaNoDetieneElCambioDeEstado)
{
    TMotorContado m;
    int llamadas = 0;
    m.SetOnCambioEstado([&](TMotor&) {
        ++llamadas;
        throw std::runtime_error("el animador falla");
    });
    EXPECT_NO_THROW(m.Iniciar());
    EXPECT_EQ(m.EstadoSimulacion(), esReproduccion);
    EXPECT_NO_THROW(m.Detener());
    EXPECT_EQ(m.EstadoSimulacion(), esParado);
    // Two calls, one per transition: the first exception neither escapes Iniciar nor disconnects
    // the handler.
    EXPECT_EQ(llamadas, 2);
}

TEST(UMotor, LosCambiosDeCondicionesLleganAlMotor)
{
    TMotorContado m;
    TCondiciones& c = m.CondicionesIniciales();
    c.SetPaso(0.5);
    EXPECT_EQ(m.Cambios, 1);
    c.SetPuntoQuiebra(4);
    c.SetPasoGrabacion(2);
    // The break point and the recording step do not raise the hook, so the count stays at 1.
    EXPECT_EQ(m.Cambios, 1);
    // Assigning a whole set raises the hook four times, taking the count from 1 to 5, while the
    // load below raises it once.
    c.Asignar(TCondiciones());
    EXPECT_EQ(m.Cambios, 5);

    TDatosEnMemoria s;
    ASSERT_TRUE(TCondiciones().Guardar(s));
    // Writing leaves the position at the end of the data, so it must go back to 0 before reading.
    s.SetPosition(0);
    ASSERT_TRUE(m.Cargar(s));
    EXPECT_EQ(m.Cambios, 6);
}

TEST(UMotor, ElBloqueGuardadoEsElDeSusCondiciones)
{
    TMotorContado origen;
    origen.CondicionesIniciales().SetTiempoFinal(12);
    origen.CondicionesIniciales().SetMetodo(mi_RK4);
    TDatosEnMemoria delMotor, deCondiciones;
    ASSERT_TRUE(origen.Guardar(delMotor));
    ASSERT_TRUE(origen.CondicionesIniciales().Guardar(deCondiciones));
    // Equal bytes and the exact block size show that the engine adds no header or trailer of its
    // own.
    EXPECT_EQ(BytesDe(delMotor), BytesDe(deCondiciones));
    EXPECT_EQ(delMotor.Size(), TCondiciones::kBytesBloque);

    TMotorContado destino;
    delMotor.SetPosition(0);
    ASSERT_TRUE(destino.Cargar(delMotor));
    EXPECT_EQ(destino.CondicionesIniciales().TiempoFinal(), 12);
    EXPECT_EQ(destino.CondicionesIniciales().Metodo(), mi_RK4);

    // A lone integer is shorter than a block: the load returns false and the 12 loaded before
    // survives.
    TDatosEnMemoria corto;
    corto.EscribirEntero(0);
    corto.SetPosition(0);
    EXPECT_FALSE(destino.Cargar(corto));
    EXPECT_EQ(destino.CondicionesIniciales().TiempoFinal(), 12);
}
