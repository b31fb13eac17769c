/*
 * Drives a TDialAnimBase without a window against a small model of two variables held in memory.
 * The dial gets the model's list and a variable name, Iniciar binds them, and each Animar then
 * moves the pointer and the label to the variable's present value. While the dial is held that
 * flow stops, and Soltado writes the dial's value back into the variable. Two more tests take the
 * dial's settings through its binary record and through the data of the animation dialog, and back
 * again.
 */
#include "Animador/Componentes/Dial/UDialAnimBase.h"

#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A variable whose values sit in a public vector, so a test plays the part of the run by writing
// FValores and then calling Animar. Reads and writes go through at(), so a wrong vector position
// throws std::out_of_range instead of touching other memory.
class TElementoPrueba : public TCustomElementoEvaluacion {
public:
    TElementoPrueba(const std::string& Nombre, std::vector<double> Valores)
        : FValores(std::move(Valores))
    {
        // FNombre is inherited, so it can only be assigned in the body, not set in the initialiser
        // list.
        FNombre = Nombre;
    }
    void SetNombre(const std::string& Value) override { FNombre = Value; }
    void SetDefinicion(const std::string&) override {}
    double GetValor(int32_t I) const override { return FValores.at(I); }
    int32_t GetDimension() const override { return static_cast<int32_t>(FValores.size()); }
    double GetValorInicial(int32_t) const override { return 0; }
    void SetValorInicial(int32_t, double) override {}
    void SetValor(int32_t I, double V) override { FValores.at(I) = V; }
    std::vector<double> FValores;
};

/// NIVEL a scalar, VEC a vector of 3, as an engine's list holds them.
struct TModelo {
    TModelo()
    {
        Lista.Add(&Nivel);
        Lista.Add(&Vec);
    }
    // Both elements are declared before Lista, which is given their addresses: they are built
    // before it and destroyed after it.
    TElementoPrueba Nivel{"NIVEL", {12.345}};
    TElementoPrueba Vec{"VEC", {10, 20, 30}};
    TListaEvaluacionDe<TElementoPrueba> Lista;
};

} // namespace

TEST(UDialAnimBase, AlEmpezarElTacometroAbreMedioCirculoYLaEsferaSetenta)
{
    // Declared before the dial, so the model outlives the dial that is handed the address of its
    // list.
    TModelo m;
    TDialAnimBase d;
    d.SetListaVariables(&m.Lista);
    d.SetNomVariable("nivel"); // binds ignoring case
    EXPECT_TRUE(d.Iniciar());
    EXPECT_TRUE(d.Enlace().Animando());
    EXPECT_EQ(d.DialSpread(), 70);
    // The opening belongs to the style and is read after a new Iniciar: 70 degrees for the default
    // style, 180 for the gauge.
    d.SetStyle(TStyle::dsGauge);
    EXPECT_TRUE(d.Iniciar());
    EXPECT_EQ(d.DialSpread(), 180);

    // A name that is not in the list is no failure: Iniciar still returns true, but the link does
    // not animate and Animar leaves the label at "0".
    TDialAnimBase suelto;
    suelto.SetListaVariables(&m.Lista);
    suelto.SetNomVariable("OTRA");
    EXPECT_TRUE(suelto.Iniciar());
    suelto.Animar();
    EXPECT_FALSE(suelto.Enlace().Animando());
    EXPECT_EQ(suelto.TextoEtiqueta(), "0");
}

TEST(UDialAnimBase, SigueLaVariableYMuestraSuValorNoElPaso)
{
    TModelo m;
    TDialAnimBase d;
    d.SetListaVariables(&m.Lista);
    d.SetNomVariable("NIVEL");
    ASSERT_TRUE(d.Iniciar());
    d.Animar();
    EXPECT_EQ(d.TextoEtiqueta(), "12.345");
    // The qualified call reads the base dial's position, which is a whole step. With the starting
    // range 0..100 and 100 steps, 12.345 falls on step 12, while the label keeps the decimals.
    EXPECT_EQ(d.TDCDial::Position(), 12);
    // A value beyond the range widens it.
    m.Nivel.FValores[0] = 150;
    d.Animar();
    EXPECT_DOUBLE_EQ(d.MaxValue(), 150);
    // The range is now 0..150 and the value is its maximum, so the pointer stands on the last
    // step, 100, and not on 150.
    EXPECT_EQ(d.TDCDial::Position(), 100);
    m.Nivel.FValores[0] = -30;
    d.Animar();
    EXPECT_DOUBLE_EQ(d.MinValue(), -30);
    EXPECT_EQ(d.TextoEtiqueta(), "-30");
    // After Detener the link is cut: Animar no longer reads the variable, so the 5 written next
    // never reaches the label.
    d.Detener();
    m.Nivel.FValores[0] = 5;
    d.Animar();
    EXPECT_EQ(d.TextoEtiqueta(), "-30");
}

// Covers the way back from the dial to the variable. The mouse sets the pointer, Tomado marks the
// value as being changed, and Soltado writes it once into the bound component of the vector.
TEST(UDialAnimBase, TomarYSoltarEscribeElValorDelDial)
{
    TModelo m;
    TDialAnimBase d;
    d.SetListaVariables(&m.Lista);
    d.SetNomVariable("VEC");
    d.SetPosVector(2);
    ASSERT_TRUE(d.Iniciar());
    d.Animar();
    d.RatonIzquierdo(50, 40); // straight up: the middle of 0..100
    d.Tomado();
    EXPECT_TRUE(d.Enlace().CambiandoValor());
    EXPECT_EQ(d.TextoEtiqueta(), "50");
    // One key press is one step, and one step of 100 over 0..100 is worth 1, so 50 becomes 51.
    d.TeclaPulsada(TTeclaDial::tdUp);
    EXPECT_EQ(d.TextoEtiqueta(), "51");
    // Held, the run's points leave the pointer alone.
    d.Animar();
    // Without the hold, this Animar would have brought the pointer back to 30, the value the
    // vector still has at position 2.
    EXPECT_EQ(d.TDCDial::Position(), 51);
    d.Soltado();
    EXPECT_FALSE(d.Enlace().CambiandoValor());
    // Only the component chosen by SetPosVector(2) changes; its neighbour keeps its 20.
    EXPECT_DOUBLE_EQ(m.Vec.FValores[2], 51);
    EXPECT_DOUBLE_EQ(m.Vec.FValores[1], 20);

    // Not bound: taking and letting go write nothing.
    TDialAnimBase suelto;
    suelto.Tomado();
    suelto.Soltado();
    EXPECT_FALSE(suelto.Enlace().CambiandoValor());
}

TEST(UDialAnimBase, ElRegistroVuelveConEstiloBordeYRadio)
{
    TDialAnimBase d;
    d.SetNombre("Dial2");
    d.SetLugar({0, 10, 20, 200, 100});
    d.SetStyle(TStyle::dsGauge);
    d.SetBorderStyle(TBorderStyle::bsLowered);
    d.SetRelativeRadius(-90);
    d.SetDialColor(0x00C0FFEE);
    d.SetMarkerColor(clBlue);
    d.AplicarRango(200, 300);
    d.SetPasos(40);
    d.SetNomVariable("VEC");
    d.SetPosVector(2);
    TDatosEnMemoria s;
    ASSERT_TRUE(d.Guardar(s));
    const std::vector<uint8_t> bytes = BytesDe(s);
    // Place 17, name 7, range 16, steps 4, variable 5, position 4, colours 8, style 1,
    // border 1, radius 2, 64 reserved.
    ASSERT_EQ(bytes.size(), 17u + 7 + 16 + 4 + 5 + 4 + 8 + 1 + 1 + 2 + 64);
    // Offset of the colours, 53: what comes before them is the place, the name, the range, the
    // steps, the variable and the position. Each text takes two bytes more than its characters, so
    // "Dial2" fills 7 and "VEC" 5.
    const size_t cola = 17 + 7 + 16 + 4 + 5 + 4;
    // The marker colour comes before the dial colour, each with its low byte first, so 0x00C0FFEE
    // reads EE FF C0 00. Style 1 and border 3 follow, then the radius as a signed 16-bit number:
    // -90 is 0xFFA6, stored as A6 FF.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + cola, bytes.begin() + cola + 12),
              (std::vector<uint8_t>{0, 0, 0xFF, 0, 0xEE, 0xFF, 0xC0, 0, 1, 3, 0xA6, 0xFF}));

    s.SetPosition(0);
    TDialAnimBase otro;
    ASSERT_TRUE(otro.Cargar(s));
    // Loading must also consume the 64 reserved bytes, or whatever is stored after this record
    // would be read from the wrong place.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(otro.Nombre(), "Dial2");
    EXPECT_EQ(otro.Lugar(), (TDimensionesControl{0, 10, 20, 200, 100}));
    EXPECT_EQ(otro.Style(), TStyle::dsGauge);
    EXPECT_EQ(otro.BorderStyle(), TBorderStyle::bsLowered);
    EXPECT_EQ(otro.RelativeRadius(), -90);
    EXPECT_EQ(otro.DialColor(), 0x00C0FFEEu);
    EXPECT_EQ(otro.MarkerColor(), clBlue);
    EXPECT_DOUBLE_EQ(otro.MinValue(), 200);
    EXPECT_DOUBLE_EQ(otro.MaxValue(), 300);
    EXPECT_EQ(otro.Pasos(), 40);
    EXPECT_EQ(otro.NomVariable(), "VEC");
    EXPECT_EQ(otro.PosVector(), 2);
    // Saving the loaded dial again and comparing all the bytes also catches a field that the
    // getters above do not look at.
    TDatosEnMemoria t;
    ASSERT_TRUE(otro.Guardar(t));
    EXPECT_EQ(BytesDe(t), bytes);

    // Cut anywhere, or with a style or border the dial does not have: refused, nothing taken.
    std::vector<std::vector<uint8_t>> malos;
    for (size_t n = 0; n < bytes.size(); ++n)
        malos.emplace_back(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    malos.push_back(bytes);
    // The style byte lies just after the 8 bytes of colours and the border byte after it. Their
    // values here, 2 and 4, are each one above the value the good record holds.
    malos.back()[cola + 8] = 2;
    malos.push_back(bytes);
    malos.back()[cola + 9] = 4;
    for (const auto& m : malos) {
        SCOPED_TRACE(m.size());
        TDatosEnMemoria r;
        r.EscribirPuntero(m.data(), int64_t(m.size()));
        r.SetPosition(0);
        TDialAnimBase nuevo;
        EXPECT_FALSE(nuevo.Cargar(r));
        // The variable and the range come before the style in the record, so a loader that applied
        // fields as it read them would leave "VEC" and 300 behind in the longer pieces.
        EXPECT_EQ(nuevo.Style(), TStyle::dsDial);
        EXPECT_EQ(nuevo.NomVariable(), "");
        EXPECT_DOUBLE_EQ(nuevo.MaxValue(), 100);
    }
}

TEST(UDialAnimBase, ElDialogoDeAnimacionLlevaYTraeEnlaceRangoYPasos)
{
    TModelo m;
    TDialAnimBase d;
    d.SetListaVariables(&m.Lista);
    d.SetNomVariable("VEC");
    d.SetPosVector(1);
    TDatosInterfazPropAnimacionTrack datos;
    d.CargarPropiedadesAnimacion(datos);
    EXPECT_EQ(datos.NombreVariable(), "VEC");
    EXPECT_EQ(datos.PosicionVector(), 1);
    EXPECT_DOUBLE_EQ(datos.Maximo(), 100);
    EXPECT_EQ(datos.NumPasos(), 100);
    ASSERT_TRUE(datos.ColocarNombreVariable("NIVEL"));
    ASSERT_TRUE(datos.ColocarPosicionVector(0));
    ASSERT_TRUE(datos.ColocarMinimo(-1));
    ASSERT_TRUE(datos.ColocarMaximo(1));
    ASSERT_TRUE(datos.ColocarNumPasos(20));
    // The dialog works on its own copy, and nothing reaches the dial until this call carries
    // binding, range and steps back together.
    d.DescargarPropiedadesAnimacion(datos);
    EXPECT_EQ(d.NomVariable(), "NIVEL");
    EXPECT_EQ(d.PosVector(), 0);
    EXPECT_DOUBLE_EQ(d.MinValue(), -1);
    EXPECT_DOUBLE_EQ(d.MaxValue(), 1);
    EXPECT_EQ(d.Pasos(), 20);

    // A variable the model lost: the copy comes unbound rather than failing.
    d.SetNomVariable("PERDIDA");
    TDatosInterfazPropAnimacionTrack otra;
    d.CargarPropiedadesAnimacion(otra);
    EXPECT_EQ(otra.NombreVariable(), "");
}
