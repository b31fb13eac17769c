/*
 * Tests the animator button through four paths: clicks turned into animator requests, a save and
 * load through memory, the value checks of the dialog data, and the exchange between button and
 * dialog. Small doubles replace the model and the animator, so results are compared as recorded
 * strings, bytes and plain values. The dialog data needs a variable list before it can accept a
 * variable name, and the position limits follow from the chosen variable.
 */
#include "Animador/Componentes/Boton/UButtonAnimBase.h"

#include "Animador/UAnimador.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// A model element reduced to a name and a dimension. Its values read as 0 and its value setters do
// nothing, so a test cannot use it to check that a value was written.
class TElementoPrueba : public TCustomElementoEvaluacion {
public:
    TElementoPrueba(const std::string& Nombre, int32_t Dimension) : FDimension(Dimension)
    {
        // Assigned in the body because the field is inherited, and an initializer list can only
        // name a class's own members and bases.
        FNombre = Nombre;
    }
    void SetNombre(const std::string& Value) override { FNombre = Value; }
    void SetDefinicion(const std::string&) override {}
    double GetValor(int32_t) const override { return 0; }
    int32_t GetDimension() const override { return FDimension; }
    double GetValorInicial(int32_t) const override { return 0; }
    void SetValorInicial(int32_t, double) override {}
    void SetValor(int32_t, double) override {}
    int32_t FDimension;
};

// The list is given the addresses of the two elements. Declared last, it is destroyed first, so
// the elements outlive it; keep that order.
struct TModelo {
    TModelo()
    {
        Lista.Add(&Nivel);
        Lista.Add(&Vec);
    }
    TElementoPrueba Nivel{"NIVEL", 1};
    // Dimension 5 makes 0 to 4 the valid vector positions, the edge the dialog test checks with 4
    // and 5.
    TElementoPrueba Vec{"VEC", 5};
    TListaEvaluacionDe<TElementoPrueba> Lista;
};

/// Records what a button asked of its animator.
class TAnimadorFalso : public IAnimador {
public:
    bool PuedeIniciarAnim() override { return Puede; }
    void IniciarAnimacion() override { Pedidos.push_back("Iniciar"); }
    void PararAnimacion() override { Pedidos.push_back("Parar"); }
    void PasoAnimacion() override { Pedidos.push_back("Paso"); }
    void PausaAnimacion() override { Pedidos.push_back("Pausa"); }
    void CambiarValorDe(const std::string& Variable, double Valor, int Posicion) override
    {
        // std::to_string writes a double with six decimals, so position 3 and value 1500 on VEC
        // are recorded as "VEC[3]=1500.000000", the exact text the table of cases expects.
        Pedidos.push_back(Variable + "[" + std::to_string(Posicion) + "]=" +
                          std::to_string(Valor));
    }
    bool EstaCorriendo() const override { return false; }
    bool EstaParado() const override { return true; }
    bool EstaPausado() const override { return false; }

    bool Puede = true;
    std::vector<std::string> Pedidos;
};

// Lets a test choose the animator. The pointer starts null, which stands for a button not placed
// on one, and the animator is not owned.
class TBotonPrueba : public TButtonAnimBase {
public:
    IAnimador* Animador() const override { return FAnimador; }
    IAnimador* FAnimador = nullptr;
};

} // namespace

TEST(UButtonAnimBase, CadaAccionLlegaAlAnimador)
{
    struct Caso {
        TAccionBoton Accion;
        const char* Variable;
        bool Puede;
        std::vector<std::string> Pedidos;
    };
    const Caso casos[] = {
        {abIniciar, "", true, {"Iniciar"}},
        {abIniciar, "", false, {}}, // a run that cannot start is not asked to
        {abPausar, "", true, {"Pausa"}},
        {abDetener, "", true, {"Parar"}},
        {abPaso, "", true, {"Paso"}},
        {abCambiarValor, "VEC", true, {"VEC[3]=1500.000000"}},
        {abCambiarValor, "", true, {}}, // no variable: nothing
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Accion));
        TAnimadorFalso a;
        a.Puede = c.Puede;
        TBotonPrueba b;
        b.SetAccion(c.Accion);
        b.SetNomVariable(c.Variable);
        b.SetPosVector(3);
        b.SetNuevoValor(1500);
        // The recorder is not connected yet, so this click only proves that a null animator is
        // tolerated; the requests compared below come from the second click.
        b.Click(); // not on an animator: nothing
        b.FAnimador = &a;
        b.Click();
        EXPECT_EQ(a.Pedidos, c.Pedidos);
    }
    TButtonAnimBase nuevo;
    EXPECT_EQ(nuevo.Accion(), abIniciar);
    EXPECT_EQ(nuevo.NomItemMenu(0), "Prop. Control");
    // The accented letter is the single byte F3, not UTF-8. The escape ends there because the n
    // after it is not a hexadecimal digit.
    EXPECT_EQ(nuevo.NomItemMenu(1), "Prop. Animaci\xF3n");
}

TEST(UButtonAnimBase, ElRegistroGuardaElValorEnDiezBytesYVuelveIgual)
{
    // Covers a fraction with no exact binary form, a negative, both ends of the double range
    // including the smallest subnormal, and zero.
    const double valores[] = {0.1, -3.75, 1e300, 5e-324, std::numeric_limits<double>::max(), 0.0};
    for (const double v : valores) {
        SCOPED_TRACE(v);
        TButtonAnimBase b;
        b.SetLugar({0, 3, 4, 120, 30});
        b.SetNombre("Boton1");
        b.SetAccion(abCambiarValor);
        b.SetCaption("&Subir");
        b.SetNomVariable("VEC");
        b.SetPosVector(2);
        b.SetNuevoValor(v);
        TFuenteEtiqueta f;
        f.Height = -16;
        f.Style = 3;
        f.Name = "Arial";
        b.SetFuente(f);
        TDatosEnMemoria s;
        ASSERT_TRUE(b.Guardar(s));
        const std::vector<uint8_t> bytes = BytesDe(s);
        // Place, name, action, caption, variable, position, value, font, reserved.
        const size_t valorEn = 17 + 8 + 1 + 8 + 5 + 4;
        // Each text takes two bytes more than its characters: Boton1 and &Subir take 8, VEC 5 and
        // Arial 7. The value therefore starts at byte 43 and the whole record is 131 bytes.
        ASSERT_EQ(bytes.size(), valorEn + 10 + 4 + 3 + 7 + 64);
        TDatosEnMemoria diez;
        diez.EscribirExtended(v);
        EXPECT_TRUE(std::equal(diez.Datos().begin(), diez.Datos().end(), bytes.begin() + valorEn));

        TButtonAnimBase r;
        s.SetPosition(0);
        ASSERT_TRUE(r.Cargar(s));
        const double leido = r.NuevoValor();
        // Compares the bits, since == would accept a zero whose sign had changed.
        EXPECT_EQ(std::memcmp(&v, &leido, sizeof v), 0) << leido;
        EXPECT_EQ(r.Accion(), abCambiarValor);
        EXPECT_EQ(r.Caption(), "&Subir");
        EXPECT_EQ(r.NomVariable(), "VEC");
        EXPECT_EQ(r.PosVector(), 2);
        EXPECT_EQ(r.Fuente(), f);
        EXPECT_EQ(r.Nombre(), "Boton1");
        TDatosEnMemoria otra;
        ASSERT_TRUE(r.Guardar(otra));
        EXPECT_EQ(BytesDe(otra), bytes);
    }
    // A record cut short, or an action beyond the five, changes nothing.
    TButtonAnimBase b;
    b.SetAccion(abPaso);
    TDatosEnMemoria s;
    ASSERT_TRUE(b.Guardar(s));
    std::vector<uint8_t> bytes = BytesDe(s);
    // The cut at 20 ends just after the action byte, so a load that assigned fields as it read
    // them would leave abPaso behind instead of the default. The other two cuts fall before and
    // inside the 64 reserved bytes at the end.
    for (size_t corte : {size_t{20}, bytes.size() - 70, bytes.size() - 1}) {
        TButtonAnimBase c;
        TDatosEnMemoria corto;
        corto.EscribirPuntero(bytes.data(), static_cast<int64_t>(corte));
        corto.SetPosition(0);
        EXPECT_FALSE(c.Cargar(corto)) << corte;
        EXPECT_EQ(c.Accion(), abIniciar);
    }
    // The button has no name, so its name field takes two bytes after the 17 of the place, and the
    // action is byte 19.
    bytes[17 + 2] = 5;
    TButtonAnimBase c;
    TDatosEnMemoria malo;
    malo.EscribirPuntero(bytes.data(), static_cast<int64_t>(bytes.size()));
    malo.SetPosition(0);
    EXPECT_FALSE(c.Cargar(malo));
}

TEST(UButtonAnimBase, LosDatosDelDialogoSoloTomanValoresValidos)
{
    TModelo m;
    TDatosInterfazPropAnimacionBoton d;
    EXPECT_THROW(d.ColocarNombreVariable("VEC"), TErrorProgramacion);
    d.SetListaVariables(&m.Lista);
    EXPECT_FALSE(d.ColocarNombreVariable("OTRA"));
    ASSERT_TRUE(d.ColocarNombreVariable("VEC"));
    EXPECT_TRUE(d.ColocarPosicionVector(4));
    EXPECT_FALSE(d.ColocarPosicionVector(5));
    EXPECT_FALSE(d.ColocarPosicionVector(std::string("dos")));
    EXPECT_TRUE(d.ColocarValor(std::string("1.5e3")));
    EXPECT_EQ(d.Valor(), 1500);
    EXPECT_FALSE(d.ColocarValor(std::string("letras")));
    EXPECT_FALSE(d.ColocarValor(std::string("1,5")));
    // Refused text leaves the last accepted value in place.
    EXPECT_EQ(d.Valor(), 1500);
    EXPECT_TRUE(d.ColocarValor(std::string("")));
    EXPECT_EQ(d.Valor(), 0);
}

TEST(UButtonAnimBase, ElDialogoSeLlenaDelBotonYLeDevuelveLoAceptado)
{
    TModelo m;
    TButtonAnimBase b;
    b.SetListaVariables(&m.Lista);
    b.SetAccion(abCambiarValor);
    b.SetNomVariable("vec");
    b.SetPosVector(1);
    b.SetNuevoValor(2.5);
    TDatosInterfazPropAnimacionBoton d;
    b.CargarPropiedadesAnimacion(d);
    EXPECT_EQ(d.Accion(), abCambiarValor);
    // The button held "vec"; the lookup ignores case and the dialog takes the spelling of the
    // list.
    EXPECT_EQ(d.NombreVariable(), "VEC");
    EXPECT_EQ(d.PosicionVector(), 1);
    EXPECT_EQ(d.Valor(), 2.5);

    b.SetNomVariable("BORRADA"); // lost by the model: opens unbound
    TDatosInterfazPropAnimacionBoton perdida;
    b.CargarPropiedadesAnimacion(perdida);
    EXPECT_EQ(perdida.NombreVariable(), "");

    // Another action keeps the variable the button had.
    d.SetAccion(abPaso);
    // The dialog still holds VEC here, but its variable is copied back only when the action is
    // abCambiarValor, as the second transfer shows.
    b.DescargarPropiedadesAnimacion(d);
    EXPECT_EQ(b.Accion(), abPaso);
    EXPECT_EQ(b.NomVariable(), "BORRADA");
    d.SetAccion(abCambiarValor);
    b.DescargarPropiedadesAnimacion(d);
    EXPECT_EQ(b.NomVariable(), "VEC");
    EXPECT_EQ(b.NuevoValor(), 2.5);
}
