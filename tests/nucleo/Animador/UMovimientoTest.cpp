/*
 * Checks how a control is moved across its panel by a model variable: value to pixels, the point
 * the control is placed by, repeated runs, the binary record, and the limits of the dialog's data.
 * A small model and a fake control stand in for the engine and the designer. In the moving tests,
 * settings come first, Iniciar opens a run, and Moverse turns the variable's current value into a
 * position handed to the drawing callback. The fake control does not move by itself, so a test
 * that needs it to move has that callback rewrite its rectangle.
 */
#include "Animador/UMovimiento.h"

#include "Animador/UDatosUsuarioMovimiento.h"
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

/// X a scalar, V a vector of 3, as an engine's list holds them.
struct TModelo {
    // The list is given the addresses of the members, so a test changes what the movement reads by
    // writing to X or V directly, and the model has to stay in place while the list is used. The
    // order of adding sets the indices: X is 0 and V is 1, which the record test relies on.
    TModelo()
    {
        Lista.Add(&X);
        Lista.Add(&V);
    }
    TElementoPrueba X{"X", {0}};
    TElementoPrueba V{"V", {0, 0, 0}};
    TListaEvaluacionDe<TElementoPrueba> Lista;
};

/// A control at a place of its own, in a 600 x 400 panel.
class TControlPrueba : public IControlMovil {
public:
    // Read from R at the time of the call, so assigning R is enough to move the control.
    TRectangulo LimitesControl() const override { return R; }
    TPunto TamanoPadre() const override { return {600, 400}; }
    TCustomListaElementosEvaluacion* ListaVariablesControl() const override { return Lista; }
    TRectangulo R{100, 50, 120, 60};
    TCustomListaElementosEvaluacion* Lista = nullptr;
};

/// The dialog's copy that sets X to follow Variable from Origen at Escala units per pixel.
TDatosUsuarioMovimiento DatosEjeX(TMovimiento& M, const std::string& Variable, double Escala,
                                  int32_t Origen)
{
    // The copy is filled from M before anything is set, because naming a variable on an axis that
    // has no list throws. M itself changes only when the caller passes the returned copy to
    // DescargarDatosMovimiento.
    TDatosUsuarioMovimiento d;
    M.CargarDatosMovimiento(d);
    d.DatosEjeX.PermitirMoverse = true;
    EXPECT_TRUE(d.DatosEjeX.ColocarNomVariable(Variable));
    EXPECT_TRUE(d.DatosEjeX.ColocarPosicionVector(0));
    EXPECT_TRUE(d.DatosEjeX.ColocarEscala(Escala));
    EXPECT_TRUE(d.DatosEjeX.ColocarPosOrigen(Origen));
    EXPECT_TRUE(d.DatosEjeX.ColocarPosInicial(100));
    return d;
}

} // namespace

TEST(UMovimiento, UnValorMueveElControlDesdeSuOrigenPorLaEscala)
{
    TModelo m;
    TControlPrueba c;
    c.Lista = &m.Lista;
    TMovimiento mov(c);
    std::vector<TPunto> dibujos;
    mov.SetOnDibujar([&dibujos](const TPunto& p) { dibujos.push_back(p); });
    TDatosUsuarioMovimiento d = DatosEjeX(mov, "X", 2, 100);
    mov.DescargarDatosMovimiento(d);
    // Origin and initial position were both given as 100, so the offset between them is 0.
    EXPECT_EQ(mov.DeltaXIni(), 0);
    mov.Iniciar();
    struct Caso {
        double Valor;
        int32_t Left;
    };
    // 25.5 pixels go to the even neighbour 26.
    for (const Caso c : {Caso{50, 125}, Caso{51, 126}, Caso{-10, 95}, Caso{53, 126}}) {
        // The value is divided by the scale of 2 and added to 100: 50 gives 125 and -10 gives 95.
        // 53 makes 26.5 pixels, which also goes to 26, so rounding halves upwards would fail here
        // with 127. Inside the loop c is the case, not the control.
        m.X.FValores[0] = c.Valor;
        mov.Moverse();
        ASSERT_FALSE(dibujos.empty());
        EXPECT_EQ(dibujos.back(), (TPunto{c.Left, 50})) << c.Valor;
    }
    mov.RestaurarPosInicial();
    EXPECT_EQ(dibujos.back(), (TPunto{100, 50}));
}

TEST(UMovimiento, ElOrigenDelControlYSuInversa)
{
    TControlPrueba c;
    // The odd width puts the centre at 10 + 15.5 = 25.5, expected as 26. The inverse has to undo
    // that same rounding and return exactly 10.
    c.R = {10, 10, 41, 30}; // 31 x 20
    TMovimiento mov(c);
    struct Caso {
        TUbicacionOrigen Origen;
        TPunto Punto;
    };
    const Caso casos[] = {{uoSupIzq, {10, 10}}, {uoSupDer, {41, 10}}, {uoInfIzq, {10, 30}},
                          {uoInfDer, {41, 30}}, {uoCentro, {26, 20}}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(static_cast<int>(k.Origen));
        mov.SetOrigen(k.Origen);
        // The arguments go top, left, height, width, so the height of 20 comes before the width of
        // 31.
        EXPECT_EQ(mov.PosOrigenControlDeTopLeftHeightWidth(10, 10, 20, 31), k.Punto);
        EXPECT_EQ(mov.TopLeftControlDePosicionOrigen(k.Punto), (TPunto{10, 10}));
    }
    // A scale of zero could not divide a value, so it reads back as 1; a negative vector position
    // reads back as 0.
    mov.SetEscalaX(0);
    EXPECT_EQ(mov.EscalaX(), 1.0);
    mov.SetPosicionVectorY(-3);
    EXPECT_EQ(mov.PosicionVectorY(), 0);
}

TEST(UMovimiento, SinEjesOConLaVariablePerdidaNoSeMueve)
{
    TModelo m;
    TControlPrueba c;
    c.Lista = &m.Lista;
    TMovimiento mov(c);
    int dibujos = 0;
    mov.SetOnDibujar([&dibujos](const TPunto&) { ++dibujos; });
    mov.Iniciar();
    m.X.FValores[0] = 40;
    mov.Moverse();
    EXPECT_EQ(dibujos, 0);
    // An axis whose variable the model lost stays where it is.
    mov.SetPermitirMoverseX(true);
    mov.SetNomVariableX("BORRADA");
    // After Iniciar, a name that the list does not hold leaves the index at -1, and Moverse then
    // neither draws nor changes the position.
    mov.Iniciar();
    EXPECT_EQ(mov.IndiceVariableX(), -1);
    mov.Moverse();
    EXPECT_EQ(dibujos, 0);
    EXPECT_EQ(mov.PosActual(), (TPunto{100, 50}));
}

TEST(UMovimiento, UnaCorridaEmpiezaDondeEmpezoLaAnteriorMientrasElControlSigaDondeQuedo)
{
    // What happened to the control after a run that moved it from 100 to 126.
    enum TDespues { dSeQuedo, dMovidoAMano, dDevuelto, dGuardadoYLeido };
    for (TUbicacionOrigen origen : {uoSupIzq, uoCentro})
        for (TDespues despues : {dSeQuedo, dMovidoAMano, dDevuelto, dGuardadoYLeido}) {
            SCOPED_TRACE(std::to_string(origen) + " " + std::to_string(despues));
            TModelo m;
            TControlPrueba c;
            c.R = {100, 50, 121, 61}; // 21 x 11: the centre falls between pixels
            c.Lista = &m.Lista;
            // The control goes where the movement draws it.
            const auto seguir = [&c](TMovimiento& M) {
                // The callback receives the point chosen as origin, which is the centre in half of
                // the cases, so it is converted to the top left corner before the rectangle is
                // rebuilt. It holds references to the control and to M, and both must outlive it.
                M.SetOnDibujar([&c, &M](const TPunto& p) {
                    const TPunto e = M.TopLeftControlDePosicionOrigen(p);
                    c.R = {e.X, e.Y, e.X + 21, e.Y + 11};
                });
            };
            TMovimiento mov(c);
            mov.SetOrigen(origen);
            seguir(mov);
            mov.DescargarDatosMovimiento(DatosEjeX(mov, "X", 2, 100));
            mov.Iniciar();
            m.X.FValores[0] = 51;
            mov.Moverse();
            ASSERT_EQ(c.R.Left, 126);

            // Built while the control already stands at 126, so the start at 100 can reach it only
            // through the record.
            TMovimiento leido(c);
            TMovimiento* siguiente = &mov;
            switch (despues) {
            case dSeQuedo:
                break;
            case dMovidoAMano: {
                // As the designer's trackers leave a moved control.
                c.R = {300, 50, 321, 61};
                const TPunto actual = mov.PosActual();
                // Taking the offset from the current position makes 300 the new start, so the next
                // run expects 300 and then 326.
                mov.SetPosInicial({actual.X - mov.DeltaXIni(), actual.Y - mov.DeltaYIni()});
                break;
            }
            case dDevuelto:
                // Restoring draws through the callback, which puts the rectangle back at 100
                // before the next run.
                mov.RestaurarPosInicial();
                break;
            case dGuardadoYLeido: {
                TDatosEnMemoria s;
                ASSERT_TRUE(mov.Guardar(s));
                s.SetPosition(0);
                ASSERT_TRUE(leido.Cargar(s));
                // The new movement needs its own callback, or the control would stay at 126.
                seguir(leido);
                siguiente = &leido;
                break;
            }
            }
            // The next run at 0 puts it at the start of its path.
            m.X.FValores[0] = 0;
            siguiente->Iniciar();
            siguiente->Moverse();
            EXPECT_EQ(c.R.Left, despues == dMovidoAMano ? 300 : 100);
            m.X.FValores[0] = 51;
            siguiente->Moverse();
            EXPECT_EQ(c.R.Left, despues == dMovidoAMano ? 326 : 126);
        }
}

TEST(UMovimiento, ElRegistroVuelveIgualYUnoCortoNoCambiaNada)
{
    TModelo m;
    TControlPrueba c;
    c.Lista = &m.Lista;
    TMovimiento mov(c);
    mov.SetPermitirMoverseY(true);
    mov.SetNomVariableY("V");
    mov.SetPosicionVectorY(2);
    mov.SetEscalaY(-0.5);
    mov.SetDeltaYIni(7);
    mov.SetRectVista({1, 2, 300, 400});
    mov.SetOrigen(uoCentro);
    mov.Iniciar();
    TDatosEnMemoria s;
    ASSERT_TRUE(mov.Guardar(s));
    // The size comes to 2 x 25 + 1 + 16 + 16 + 1 = 84 bytes. An empty name takes two bytes, and
    // the lone 1 after the axes is the letter of "V".
    const std::vector<uint8_t> bytes = BytesDe(s);
    // Two axes of flag, name, position, index, 10-byte scale, offset; frame, points, origin.
    EXPECT_EQ(bytes.size(), 2u * (1 + 2 + 4 + 4 + 10 + 4) + 1 + 16 + 16 + 1);
    TControlPrueba otro;
    TMovimiento leido(otro);
    s.SetPosition(0);
    ASSERT_TRUE(leido.Cargar(s));
    // Loading must use up the record exactly, so that data stored after it would be read from the
    // right place.
    EXPECT_EQ(s.Position(), s.Size());
    TDatosEnMemoria otraVez;
    ASSERT_TRUE(leido.Guardar(otraVez));
    EXPECT_EQ(BytesDe(otraVez), bytes);
    // This control has no variable list and Iniciar was not called, so the index 1 comes from the
    // record.
    EXPECT_EQ(leido.IndiceVariableY(), 1);
    EXPECT_EQ(leido.EscalaY(), -0.5);

    // The cuts leave nothing, part of the first axis, and all but the final origin byte. In the
    // last case the name has been read by the time loading fails, yet it must not show in the
    // object.
    for (size_t largo : {size_t{0}, size_t{5}, bytes.size() - 1}) {
        TDatosEnMemoria corto;
        LlenarCon(corto, std::vector<uint8_t>(bytes.begin(), bytes.begin() + largo));
        TMovimiento intacto(otro);
        EXPECT_FALSE(intacto.Cargar(corto)) << largo;
        EXPECT_EQ(intacto.NomVariableY(), "");
    }
    std::vector<uint8_t> origenMalo = bytes;
    // The origin is the last byte, so this record has the full length and is refused for its value
    // alone.
    origenMalo.back() = 5;
    TDatosEnMemoria malo;
    LlenarCon(malo, origenMalo);
    TMovimiento intacto(otro);
    EXPECT_FALSE(intacto.Cargar(malo));
}

TEST(UMovimiento, ElMarcoSeTomaComoUnRectangulo)
{
    struct Caso {
        TRectangulo R;
        bool Tomado;
    };
    // A frame wholly right of and below the one held is taken at once.
    const Caso casos[] = {{{0, 0, 600, 400}, true}, {{20, 30, 25, 35}, true},
                          {{5, 5, 5, 5}, true},     {{10, 0, 9, 5}, false},
                          {{-1, 0, 9, 5}, false},   {{0, 6, 9, 5}, false}};
    // Equal edges are accepted, as in 5, 5, 5, 5. The refused cases have the right edge 9 before
    // the left edge 10, a negative left edge, and the bottom 5 above the top 6.
    for (const Caso& c : casos) {
        TMarco m;
        EXPECT_EQ(m.ColocarRectangulo(c.R.Left, c.R.Top, c.R.Right, c.R.Bottom), c.Tomado);
        if (c.Tomado) {
            EXPECT_EQ((TRectangulo{m.Izquierda(), m.Arriba(), m.Derecha(), m.Abajo()}), c.R);
        }
    }
    // A stored frame whose right edge lies below 10 opens in the dialog as it is.
    TModelo mod;
    TControlPrueba ctl;
    ctl.Lista = &mod.Lista;
    TMovimiento mov(ctl);
    mov.SetRectVista({0, 0, 8, 8});
    TDatosUsuarioMovimiento d;
    mov.CargarDatosMovimiento(d);
    EXPECT_EQ(d.MarcoVisible.Derecha(), 8);
    EXPECT_EQ(d.MarcoVisible.Abajo(), 8);
}

TEST(UMovimiento, LosEjesDelDialogoSoloTomanValoresValidos)
{
    TModelo m;
    TDatosEje e;
    EXPECT_THROW(e.ColocarNomVariable("V"), TErrorProgramacion);
    e.SetListaVariables(&m.Lista);
    EXPECT_TRUE(e.ColocarNomVariable("V"));
    struct Caso {
        // The calls run in the loop below, not when the table is built, and all act on the same
        // axis, so the order of the rows decides the final values.
        std::function<bool()> Colocar;
        bool Tomado;
    };
    // V has three values, so position 2 is the last valid one. Empty text is taken as position 0
    // but refused as a scale.
    const Caso casos[] = {
        {[&] { return e.ColocarPosicionVector(2); }, true},
        {[&] { return e.ColocarPosicionVector(3); }, false},
        {[&] { return e.ColocarPosicionVector(std::string("")); }, true},
        {[&] { return e.ColocarEscala(0); }, false},
        {[&] { return e.ColocarEscala(std::string("")); }, false},
        {[&] { return e.ColocarEscala(std::string("1.5e2")); }, true},
        {[&] { return e.ColocarEscala(std::string("abc")); }, false},
        {[&] { return e.ColocarPosOrigen(std::string("-20")); }, true},
        {[&] { return e.ColocarPosOrigen(std::string("2.5")); }, false},
    };
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(casos[i].Colocar(), casos[i].Tomado) << i;
    // The refused entries leave the earlier values alone: 150 survives "abc", and -20 survives
    // "2.5". The position is 0 because the empty text replaced the 2.
    EXPECT_EQ(e.Escala(), 150.0);
    EXPECT_EQ(e.PosOrigen(), -20);
    EXPECT_EQ(e.PosicionVector(), 0);
}
