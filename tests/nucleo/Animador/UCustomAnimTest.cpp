/*
 * Checks the helpers behind a designed control: the properties menu, the stored place block, the
 * search for a variable by name, and the object that sets a control's name and reports its
 * changes. The fakes at the top stand for a variable, a named control and an animated control, so
 * no window has to exist. Stored forms are compared byte by byte, and a stream that was just
 * written is rewound to position 0 before it is read.
 */
#include "Animador/UCustomAnim.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class TElementoNombrado : public TCustomElementoEvaluacion {
public:
    explicit TElementoNombrado(const std::string& Nombre)
    {
        SetNombre(Nombre);
        SetDimension(1);
    }
    void SetNombre(const std::string& Value) override { FNombre = Value; }
    void SetDefinicion(const std::string& Value) override { FDefinicion = Value; }
    double GetValor(int32_t) const override { return 0; }
    int32_t GetDimension() const override { return 1; }
    double GetValorInicial(int32_t) const override { return 0; }
    void SetValorInicial(int32_t, double) override {}
    void SetValor(int32_t, double) override {}
};

/// A control among siblings whose names it may not take; only identifiers are accepted.
class TControlPrueba : public IControlNombrado {
public:
    std::string NombreComponente() const override { return FNombre; }
    bool PonerNombreComponente(const std::string& Nombre) override
    {
        // The empty test has to come first, because Nombre[0] is examined further along the same
        // condition. A refusal leaves FNombre as it was.
        if (Nombre.empty() || Hermanos.count(Nombre) || !(std::isalpha(Nombre[0]) || Nombre[0] == '_'))
            return false;
        FNombre = Nombre;
        return true;
    }
    std::string FNombre = "Provisional1";
    std::set<std::string> Hermanos;
};

/// Counts the dialogs the menu opens.
class TControlDialogos : public ICustomAnim {
public:
    TEstadoComponente Estado() const override { return ecDiseno; }
    void SetEstado(TEstadoComponente) override {}
    std::string Nombre() const override { return {}; }
    void SetNombre(const std::string&) override {}
    const TEventoMensaje& OnMensaje() const override { return FOnMensaje; }
    void SetOnMensaje(TEventoMensaje) override {}
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return nullptr; }
    void SetListaVariables(TCustomListaElementosEvaluacion*) override {}
    void MostrarPropiedadesControl() override { ++Control; }
    void MostrarPropiedadesAnimacion() override { ++Animacion; }
    bool Iniciar() override { return true; }
    void Animar() override {}
    void Detener() override {}
    void RestaurarEstadoInicial() override {}
    int Control = 0;
    int Animacion = 0;

private:
    TEventoMensaje FOnMensaje;
};

} // namespace

TEST(UCustomAnim, ElMenuDePropiedadesNombraYAbreSusDosDialogosYNadaMas)
{
    struct Caso {
        uint8_t Item;
        const char* Texto;
        int Control, Animacion;
    };
    // The accented letter is the single byte F3, so the menu text holds one byte per character.
    // Item 2 is the first past the end and 255 the largest a uint8_t holds; both give an empty
    // text and open no dialog.
    const Caso casos[] = {
        {0, "Prop. Control", 1, 0},
        {1, "Prop. Animaci\xF3n", 0, 1},
        {2, "", 0, 0},
        {255, "", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Item));
        EXPECT_EQ(NomItemMenuPropiedades(c.Item), c.Texto);
        TControlDialogos control;
        EjecutarItemMenuPropiedades(control, c.Item);
        EXPECT_EQ(control.Control, c.Control);
        EXPECT_EQ(control.Animacion, c.Animacion);
    }
    EXPECT_EQ(NomItemMenuPropiedades(0, "Prop. control"), "Prop. control");
}

TEST(UCustomAnim, ElBloqueDeLugarSonDiecisieteBytesSinHuecos)
{
    TDatosEnMemoria s;
    GuardarDimensionesControl(s, {5, 10, 20, 300, 200});
    // One byte comes first, then four 32-bit integers with the low byte in front, so 1 + 4 * 4 =
    // 17 bytes. 300 is 0x012C and is stored as 2C 01 00 00.
    EXPECT_EQ(BytesDe(s), (std::vector<uint8_t>{5, 10, 0, 0, 0, 20, 0, 0, 0, 0x2C, 1, 0, 0, 0xC8,
                                                0, 0, 0}));
    s.SetPosition(0);
    TDimensionesControl d;
    ASSERT_TRUE(CargarDimensionesControl(s, d));
    EXPECT_EQ(d, (TDimensionesControl{5, 10, 20, 300, 200}));

    // A block cut short reads nothing.
    TDatosEnMemoria corto;
    // Sixteen bytes are one short of the block. The call must fail without touching the target or
    // moving the stream, so a caller keeps the values it had.
    LlenarCon(corto, std::vector<uint8_t>(16, 1));
    TDimensionesControl intacto{3, 1, 2, 3, 4};
    EXPECT_FALSE(CargarDimensionesControl(corto, intacto));
    EXPECT_EQ(intacto, (TDimensionesControl{3, 1, 2, 3, 4}));
    EXPECT_EQ(corto.Position(), 0);
}

TEST(UCustomAnim, ElNombreSeBuscaEnMayusculasYSeComparaTalComoEstaGuardado)
{
    TListaEvaluacionDe<TElementoNombrado> lista;
    EXPECT_EQ(IndiceElementoPorNombre("nivel_1", lista), -1);
    TElementoNombrado a("FLUJO"), b("NIVEL_1"), c("Tasa"), d("NIVEL_1");
    for (TElementoNombrado* e : {&a, &b, &c, &d})
        lista.Add(e);
    // The name asked for is put in capitals, but the stored one is not. So "nivel_1" finds NIVEL_1
    // at 1, the first of the two equal names, while "Tasa" turns into TASA and misses the element
    // stored as Tasa.
    const struct {
        const char* Buscado;
        int Indice;
    } casos[] = {{"nivel_1", 1}, {"NIVEL_1", 1}, {"Nivel_1", 1}, {"flujo", 0},
                 {"Tasa", -1},   {"TASA", -1},   {"otro", -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Buscado);
        EXPECT_EQ(IndiceElementoPorNombre(c.Buscado, lista), c.Indice);
    }
}

TEST(UCustomAnim, UnNombreRechazadoMuestra1016YConservaElAnterior)
{
    TMensajesPrueba mensajes;
    TControlPrueba control;
    control.Hermanos = {"Boton2"};
    TCustomAnim ayudante;
    // A name can be set only once a control is attached; before that the call throws.
    EXPECT_THROW(ayudante.SetNombre("X"), TErrorProgramacion);
    ayudante.SetControl(&control);
    ayudante.SetNombre("Etiqueta3");
    EXPECT_EQ(ayudante.Nombre(), "Etiqueta3");
    EXPECT_TRUE(mensajes.Textos.empty());

    // Stored under a sibling's name: the provisional one stays, 1016 once.
    TDatosEnMemoria s;
    s.EscribirCadena("Boton2");
    s.SetPosition(0);
    // Loading succeeds although the name is refused, because the stream itself was read well. The
    // refusal shows only as message 1016.
    EXPECT_TRUE(ayudante.Cargar(s));
    EXPECT_EQ(ayudante.Nombre(), "Etiqueta3");
    EXPECT_EQ(mensajes.Cuantos(1016), 1);

    TDatosEnMemoria g;
    ASSERT_TRUE(ayudante.Guardar(g));
    // A string is stored as a two-byte length, low byte first, and then its characters:
    // "Etiqueta3" has 9.
    EXPECT_EQ(BytesDe(g), (std::vector<uint8_t>{9, 0, 'E', 't', 'i', 'q', 'u', 'e', 't', 'a', '3'}));

    TDatosEnMemoria cortado;
    // The length promises 9 characters and one follows, so the load fails.
    LlenarCon(cortado, {9, 0, 'E'});
    EXPECT_FALSE(ayudante.Cargar(cortado));
}

TEST(UCustomAnim, CambiarAvisaQueElProyectoCambioSoloConReceptor)
{
    TCustomAnim ayudante;
    ayudante.Cambiar(); // nobody listens: nothing happens
    std::vector<TMensaje> recibidos;
    // The handler receives a reference, so it copies the message to examine it after the call.
    ayudante.SetOnMensaje([&](TMensaje& m) { recibidos.push_back(m); });
    ayudante.Cambiar();
    ASSERT_EQ(recibidos.size(), 1u);
    EXPECT_EQ(recibidos[0].IDMensaje, 5);
    EXPECT_EQ(recibidos[0].Parametro1, 2);
    EXPECT_EQ(recibidos[0].Parametro2, 0);
    EXPECT_EQ(recibidos[0].ObjetoGenerador, &ayudante);
}
