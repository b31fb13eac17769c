/*
 * Follows a track control through its life in an animated window: saved to and loaded from a
 * record, bound by name to a model variable, moved by the run, moved by the user and edited in a
 * dialog. In a run Iniciar finds the variable and Animar copies its value to the thumb, widening
 * the range when it falls outside. When the user holds the thumb, Tomado pauses the run, and
 * Soltado writes the value and resumes. The list and variable name have to be set before Iniciar,
 * or the control starts unbound. A fake animator logs the requests so that their order can be
 * compared.
 */
#include "Animador/Componentes/track/UTrackAnimBase.h"

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Animador/UAnimador.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "nucleo/Motor/ApoyoElementoValores.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TElementoPrueba = TElementoValores;

/// NIVEL_1 a scalar, VEC a vector of 5, as an engine's list holds them.
struct TModelo {
    TModelo()
    {
        Lista.Add(&Nivel);
        Lista.Add(&Vec);
    }
    // Tests write FValores directly, in the place of an engine working out a new point.
    TElementoPrueba Nivel{"NIVEL_1", {2.5}};
    TElementoPrueba Vec{"VEC", {10, 20, 30, 40, 50}};
    TListaEvaluacionDe<TElementoPrueba> Lista;
};

/// Records what a control asked of its animator; the run state is set by the test.
class TAnimadorFalso : public IAnimador {
public:
    bool PuedeIniciarAnim() override { return true; }
    void IniciarAnimacion() override
    {
        Pedidos.push_back("Iniciar");
        // Resuming a paused run goes through IniciarAnimacion, so it clears the pause as well.
        Pausado = false;
    }
    void PararAnimacion() override { Pedidos.push_back("Parar"); }
    void PasoAnimacion() override { Pedidos.push_back("Paso"); }
    void PausaAnimacion() override
    {
        Pedidos.push_back("Pausa");
        // A toggle: a second request would set the run going again, which is why a repeated Tomado
        // must not send one.
        Pausado = !Pausado;
    }
    void CambiarValorDe(const std::string& Variable, double Valor, int Posicion) override
    {
        // The value is logged without its decimals, so the tests that compare this text use whole
        // numbers.
        Pedidos.push_back(Variable + "[" + std::to_string(Posicion) + "]=" +
                          std::to_string(static_cast<int>(Valor)));
    }
    // The fake is either running or paused, and the stopped state is left out.
    bool EstaCorriendo() const override { return !Pausado; }
    bool EstaParado() const override { return false; }
    bool EstaPausado() const override { return Pausado; }

    bool Pausado = false;
    std::vector<std::string> Pedidos;
};

/// A track on a fake animator.
class TTrackPrueba : public TTrackAnimBase {
public:
    IAnimador* Animador() const override { return FAnimador; }
    // Null means no animator, and then the control writes into the element itself.
    IAnimador* FAnimador = nullptr;
};

// Saves the control and gives the raw bytes, so two controls can be compared by everything a
// record holds.
std::vector<uint8_t> Registro(TTrackAnimBase& T)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(T.Guardar(s));
    return BytesDe(s);
}

} // namespace

TEST(UTrackAnimBase, ElRegistroVuelveConSuRangoSusPasosYSuVariable)
{
    TTrackAnimBase t;
    t.SetLugar({0, 5, 6, 150, 50});
    t.SetNombre("Track1");
    // Lies wholly above the default 0 to 100, so the ends cannot simply be set minimum first.
    t.AplicarRango(200, 300);
    t.Track().SetPasos(50);
    t.SetNomVariable("VEC");
    t.SetPosVector(3);
    const std::vector<uint8_t> bytes = Registro(t);
    // Place, name, two reals, steps, variable, position, 64 reserved.
    EXPECT_EQ(bytes.size(), 17u + 2 + 6 + 8 + 8 + 4 + 2 + 3 + 4 + 64);

    TTrackAnimBase r;
    TDatosEnMemoria s;
    s.EscribirPuntero(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so it goes back to the start before loading.
    s.SetPosition(0);
    ASSERT_TRUE(r.Cargar(s));
    EXPECT_EQ(r.Track().MinReal(), 200);
    EXPECT_EQ(r.Track().MaxReal(), 300);
    EXPECT_EQ(r.Track().Pasos(), 50);
    EXPECT_EQ(r.NomVariable(), "VEC");
    EXPECT_EQ(r.PosVector(), 3);
    EXPECT_EQ(r.Nombre(), "Track1");
    EXPECT_EQ(r.Lugar(), (TDimensionesControl{0, 5, 6, 150, 50}));
    EXPECT_EQ(Registro(r), bytes);

    // A record cut short changes nothing.
    for (size_t corte : {size_t{10}, size_t{30}, bytes.size() - 1}) {
        // The cuts fall inside the place (10), inside the first real (30) and one byte before the
        // end of the reserved space. Even the last must fail, so a load has to read everything
        // before it changes the control.
        SCOPED_TRACE(corte);
        TTrackAnimBase c;
        TDatosEnMemoria corto;
        corto.EscribirPuntero(bytes.data(), static_cast<int64_t>(corte));
        corto.SetPosition(0);
        EXPECT_FALSE(c.Cargar(corto));
        EXPECT_EQ(c.Track().MaxReal(), 100);
        EXPECT_EQ(c.NomVariable(), "");
    }
}

TEST(UTrackAnimBase, SigueLaVariableEnsanchandoElRango)
{
    TModelo m;
    TTrackAnimBase t;
    t.SetListaVariables(&m.Lista);
    t.SetNomVariable("nivel_1"); // bound ignoring case
    ASSERT_TRUE(t.Iniciar());
    ASSERT_TRUE(t.Enlace().Animando());
    m.Nivel.FValores[0] = 12.345;
    // With 100 steps over 0 to 100, 12.345 lands on step 12, and the label shows that step and not
    // the variable's exact value.
    t.Animar();
    EXPECT_EQ(t.Track().Position(), 12);
    EXPECT_EQ(t.TextoEtiqueta(), "12"); // the stepped value
    EXPECT_FALSE(t.VerHint());
    m.Nivel.FValores[0] = 150;
    t.Animar();
    // 150 is past the maximum, so that end moves out to meet it and the thumb sits exactly there.
    // -30 later moves the minimum in the same way and leaves the maximum at 150.
    EXPECT_EQ(t.Track().MaxReal(), 150);
    EXPECT_EQ(t.Track().PositionReal(), 150);
    EXPECT_EQ(t.TextoEtiqueta(), "150");
    m.Nivel.FValores[0] = -30;
    t.Animar();
    EXPECT_EQ(t.Track().MinReal(), -30);
    EXPECT_EQ(t.Track().MaxReal(), 150);
    t.Detener();
    // The hint is hidden while the run moves the thumb and comes back once it stops.
    EXPECT_TRUE(t.VerHint());
    m.Nivel.FValores[0] = 0;
    t.Animar(); // stopped: stays
    EXPECT_EQ(t.Track().PositionReal(), -30);

    t.SetNomVariable("OTRA");
    ASSERT_TRUE(t.Iniciar()); // never refuses a run
    // A name not in the list leaves the control unbound but still lets the window run.
    EXPECT_FALSE(t.Enlace().Animando());
}

TEST(UTrackAnimBase, TomarPausaLaCorridaYSoltarEscribeYLaReanuda)
{
    TModelo m;
    TAnimadorFalso a;
    TTrackPrueba t;
    t.FAnimador = &a;
    t.SetListaVariables(&m.Lista);
    t.SetNomVariable("VEC");
    t.SetPosVector(2);
    ASSERT_TRUE(t.Iniciar());

    t.Tomado();
    // Must not ask for a second pause, which would set the run going again.
    t.Tomado(); // a key held down repeats
    t.Track().SetPositionReal(70);
    EXPECT_EQ(t.TextoEtiqueta(), "70"); // follows the hand
    // VEC holds nothing above 50, so a redraw that read it would pull the thumb away from 70.
    t.Animar(); // a point drawn while held does not move it
    EXPECT_EQ(t.Track().PositionReal(), 70);
    t.Soltado();
    // The order matters: the value is written while the run is paused, and the run resumes after
    // it.
    EXPECT_EQ(a.Pedidos, (std::vector<std::string>{"Pausa", "VEC[2]=70", "Iniciar"}));

    // Paused already: neither pauses nor resumes; the value is still written.
    a.Pedidos.clear();
    // A pause the control did not ask for is not its own to end, so releasing leaves the run
    // paused.
    a.Pausado = true;
    t.Tomado();
    t.Track().SetPositionReal(40);
    t.Soltado();
    EXPECT_EQ(a.Pedidos, (std::vector<std::string>{"VEC[2]=40"}));
    t.Soltado(); // not held: nothing
    EXPECT_EQ(a.Pedidos.size(), 1u);

    // Not bound, or the run stopped while held: nothing is written.
    a.Pedidos.clear();
    a.Pausado = false;
    t.Tomado();
    // Stopping drops the binding while the thumb is held, so the release neither writes nor
    // resumes. The next hold finds no binding and does not even pause.
    t.Detener();
    t.Soltado();
    EXPECT_EQ(a.Pedidos, (std::vector<std::string>{"Pausa"}));
    a.Pedidos.clear();
    t.Tomado();
    t.Soltado();
    EXPECT_TRUE(a.Pedidos.empty());

    // Without an animator the value goes straight into the element.
    TTrackPrueba suelto;
    suelto.SetListaVariables(&m.Lista);
    suelto.SetNomVariable("NIVEL_1");
    ASSERT_TRUE(suelto.Iniciar());
    suelto.Tomado();
    suelto.Track().SetPositionReal(9);
    suelto.Soltado();
    // The position was left at its default, and the value lands in the scalar's one component.
    EXPECT_EQ(m.Nivel.FValores[0], 9);
}

TEST(UTrackAnimBase, LosDatosDelDialogoSoloTomanValoresValidos)
{
    TModelo m;
    TDatosInterfazPropAnimacionTrack d;
    // Names are checked against the model's variables, so asking before a list is set is a
    // programming error and not a refused value.
    EXPECT_THROW(d.ColocarNombreVariable("VEC"), TErrorProgramacion);
    d.SetListaVariables(&m.Lista);
    // Stricter than the control, which binds "nivel_1" to NIVEL_1.
    EXPECT_FALSE(d.ColocarNombreVariable("vec")); // letter case counts
    EXPECT_TRUE(d.ColocarNombreVariable("VEC"));
    struct Caso {
        const char* Campo;
        const char* Texto;
        bool Acepta;
    };
    // The cases run in order on one object, so the values checked after the loop are the last
    // accepted ones. VEC has five components and takes position 4 but not 5, so positions run from
    // 0.
    const Caso casos[] = {
        {"pos", "4", true},     {"pos", "5", false},   {"pos", "", true},      {"pos", "x", false},
        {"min", "1.5e3", true}, {"min", "abc", false}, {"min", "", true},      {"max", "-2", true},
        {"max", "1,5", false},  {"pasos", "0", false}, {"pasos", "", false},   {"pasos", "12", true},
        {"pasos", "-3", false}, {"pasos", "2.5", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Campo) + " " + c.Texto);
        const std::string campo = c.Campo;
        // An explicit string picks the overload that reads text, since these setters also take
        // numbers.
        const bool r = campo == "pos"   ? d.ColocarPosicionVector(std::string(c.Texto))
                       : campo == "min" ? d.ColocarMinimo(std::string(c.Texto))
                       : campo == "max" ? d.ColocarMaximo(std::string(c.Texto))
                                        : d.ColocarNumPasos(std::string(c.Texto));
        EXPECT_EQ(r, c.Acepta);
    }
    EXPECT_EQ(d.Minimo(), 0); // "" counts as 0
    // -2 is accepted while the minimum is 0: each field is checked alone and the two ends are not
    // compared here.
    EXPECT_EQ(d.Maximo(), -2);
    EXPECT_EQ(d.NumPasos(), 12);
    EXPECT_EQ(d.PosicionVector(), 0);
    EXPECT_TRUE(d.ColocarMinimo(std::string("1.5e3")));
    EXPECT_EQ(d.Minimo(), 1500);
}

TEST(UTrackAnimBase, ElDialogoSeLlenaDelControlYLeDevuelveLoAceptado)
{
    TModelo m;
    TTrackAnimBase t;
    t.SetListaVariables(&m.Lista);
    // The dialog gets the model's spelling, VEC, which its own check on letter case needs.
    t.SetNomVariable("vec");
    t.SetPosVector(4);
    t.AplicarRango(-10, 10);
    t.Track().SetPasos(20);
    TDatosInterfazPropAnimacionTrack d;
    // Also hands over the variable list; otherwise the later ColocarNombreVariable on this object
    // would throw.
    t.CargarPropiedadesAnimacion(d);
    EXPECT_EQ(d.NombreVariable(), "VEC");
    EXPECT_EQ(d.PosicionVector(), 4);
    EXPECT_EQ(d.Minimo(), -10);
    EXPECT_EQ(d.Maximo(), 10);
    EXPECT_EQ(d.NumPasos(), 20);

    // A variable the model lost opens the dialog unbound; applying an unbound copy changes
    // nothing.
    t.SetNomVariable("BORRADA");
    TDatosInterfazPropAnimacionTrack perdida;
    t.CargarPropiedadesAnimacion(perdida);
    EXPECT_EQ(perdida.NombreVariable(), "");
    ASSERT_TRUE(perdida.ColocarMinimo(5.0));
    // With no variable chosen the whole copy is ignored, so the minimum of 5 is not applied and
    // the lost name BORRADA stays.
    t.DescargarPropiedadesAnimacion(perdida);
    EXPECT_EQ(t.NomVariable(), "BORRADA");
    EXPECT_EQ(t.Track().MinReal(), -10);

    ASSERT_TRUE(d.ColocarNombreVariable("NIVEL_1"));
    ASSERT_TRUE(d.ColocarPosicionVector(0));
    ASSERT_TRUE(d.ColocarMinimo(500.0));
    ASSERT_TRUE(d.ColocarMaximo(600.0));
    ASSERT_TRUE(d.ColocarNumPasos(7));
    // This copy was filled before the variable was lost, and now that it names one it replaces
    // everything, including a range that does not touch the old -10 to 10.
    t.DescargarPropiedadesAnimacion(d);
    EXPECT_EQ(t.NomVariable(), "NIVEL_1");
    EXPECT_EQ(t.PosVector(), 0);
    EXPECT_EQ(t.Track().MinReal(), 500);
    EXPECT_EQ(t.Track().MaxReal(), 600);
    EXPECT_EQ(t.Track().Pasos(), 7);
}

// Each end is refused if it would meet or cross the other, so the order of setting them matters.
// From 0 to 100 a minimum of 200 fits once the maximum is 300, while a maximum of -10 fits once
// the minimum is -50. AplicarRango has to manage both.
TEST(UTrackAnimBase, UnRangoNuevoSeAplicaEnteroSiEsValido)
{
    struct Caso {
        double MinAntes, MaxAntes, Min, Max, MinDespues, MaxDespues;
    };
    // For 80 and 10, the minimum 80 fits below 100 and then 10 is refused, leaving 80 to 100. For
    // 150 and 120, the minimum is refused against both 100 and 120, leaving 0 to 120.
    const Caso casos[] = {
        {0, 100, 200, 300, 200, 300},   // above the old range
        {0, 100, -50, -10, -50, -10},   // below it
        {0, 100, 20, 30, 20, 30},       // inside
        {0, 100, 50, 50, 50, 100},      // equal ends: the minimum alone is taken
        {0, 100, 80, 10, 80, 100},      // reversed: the minimum taken, the maximum not
        {0, 100, 150, 120, 0, 120},     // reversed above: only the maximum fits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Min << " " << c.Max);
        TTrackAnimBase t;
        t.AplicarRango(c.MinAntes, c.MaxAntes);
        t.AplicarRango(c.Min, c.Max);
        EXPECT_EQ(t.Track().MinReal(), c.MinDespues);
        EXPECT_EQ(t.Track().MaxReal(), c.MaxDespues);
    }
}
