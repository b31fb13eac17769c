#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"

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
    TElementoPrueba Nivel{"NIVEL_1", {2.5}};
    TElementoPrueba Vec{"VEC", {10, 20, 30, 40.125, 50}};
    TListaEvaluacionDe<TElementoPrueba> Lista;
};

} // namespace

TEST(UEtiquetaAnimBase, LaEtiquetaMuestraElValorOElNombreEnCadaPunto)
{
    struct Caso {
        const char* Variable;
        int32_t Posicion;
        bool VerNombre, VerValor;
        std::string Antes, Despues; // the caption at the first and at the second point
        std::string Texto = "texto";
    };
    const Caso casos[] = {
        {"Nivel_1", 0, true, false, "NIVEL_1", "NIVEL_1"},
        {"vec", 3, false, true, "40.125", "-7"},
        // Name and value: the label's own text names the value, "^n" the variable.
        {"NIVEL_1", 0, true, true, "texto = 2.5", "texto = 1E20"},
        {"NIVEL_1", 0, true, true, "Nivel NIVEL_1 = 2.5", "Nivel NIVEL_1 = 1E20", "Nivel ^N"},
        {"NIVEL_1", 0, true, true, "NIVEL_1 = 2.5", "NIVEL_1 = 1E20", ""},
        // A value with many digits reads as the result table shows it.
        {"vec", 1, false, true, "35.03869", "35.03869"},
        {"NIVEL_1", 0, false, false, "texto", "texto"},
        {"Otra", 0, false, true, "texto", "texto"}, // not in the list: the label stays still
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Variable + (" " + c.Texto));
        TModelo m;
        m.Vec.FValores[1] = 35.0386869871043;
        TEtiquetaAnimBase e;
        e.SetTexto(c.Texto);
        e.SetListaVariables(&m.Lista);
        e.SetNomVariable(c.Variable);
        e.SetPosVector(c.Posicion);
        e.SetVerNombre(c.VerNombre);
        e.SetVerValor(c.VerValor);
        EXPECT_TRUE(e.Iniciar());
        e.Animar();
        EXPECT_EQ(e.Caption(), c.Antes);
        m.Vec.FValores[3] = -7;
        m.Nivel.FValores[0] = 1e20;
        e.Animar();
        EXPECT_EQ(e.Caption(), c.Despues);
        // Stopped, it keeps what it showed last.
        e.Detener();
        m.Vec.FValores[3] = 99;
        e.Animar();
        EXPECT_EQ(e.Caption(), c.Despues);
        EXPECT_EQ(e.Texto(), c.Texto);
    }
}

TEST(UEtiquetaAnimBase, ElRegistroVuelveConSuAspectoYSusBytes)
{
    TEtiquetaAnimBase e;
    e.SetNombre("Etiqueta2");
    e.SetLugar({0, 10, 20, 80, 16});
    TAspectoEtiqueta a;
    a.AutoSize = false;
    a.Transparent = true;
    a.WordWrap = true;
    a.Color = 0xFF00000F; // a system colour, kept as its raw value
    a.Fuente = {-13, 1, 1 | 4, 0, "Arial"};
    e.SetAspecto(a);
    e.SetTexto("Nivel: ^n");
    e.SetNomVariable("VEC");
    e.SetPosVector(3);
    e.SetVerValor(true);
    TDatosEnMemoria s;
    ASSERT_TRUE(e.Guardar(s));
    const std::vector<uint8_t> bytes = BytesDe(s);
    // Place 17, name 11, 2 flags, colour 4, text 11, height 4, 3 bytes, font 7, variable 5,
    // position 4, 3 flags, 64 reserved.
    EXPECT_EQ(bytes.size(), 17u + 11 + 2 + 4 + 11 + 4 + 3 + 7 + 5 + 4 + 3 + 64);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 36),
              (std::vector<uint8_t>{0, 1, 0x0F, 0, 0, 0xFF, 9, 0}));

    s.SetPosition(0);
    TEtiquetaAnimBase otra;
    ASSERT_TRUE(otra.Cargar(s));
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(otra.Nombre(), "Etiqueta2");
    EXPECT_EQ(otra.Aspecto(), a);
    EXPECT_EQ(otra.Texto(), "Nivel: ^n");
    EXPECT_EQ(otra.Caption(), "Nivel: ^n");
    EXPECT_EQ(otra.Lugar(), (TDimensionesControl{0, 10, 20, 80, 16}));
    EXPECT_EQ(otra.NomVariable(), "VEC");
    EXPECT_EQ(otra.PosVector(), 3);
    EXPECT_TRUE(otra.VerValor());
    EXPECT_FALSE(otra.VerNombre());
    TDatosEnMemoria otraVez;
    ASSERT_TRUE(otra.Guardar(otraVez));
    EXPECT_EQ(BytesDe(otraVez), bytes);

    // Cut anywhere, the record is refused and the label keeps what it had.
    for (size_t largo : {size_t{10}, size_t{30}, bytes.size() - 1}) {
        SCOPED_TRACE(largo);
        TDatosEnMemoria corto;
        LlenarCon(corto, std::vector<uint8_t>(bytes.begin(), bytes.begin() + largo));
        TEtiquetaAnimBase intacta;
        intacta.SetTexto("antes");
        EXPECT_FALSE(intacta.Cargar(corto));
        EXPECT_EQ(intacta.Texto(), "antes");
        EXPECT_EQ(intacta.Aspecto(), TAspectoEtiqueta{});
    }
}

TEST(UEtiquetaAnimBase, LosDatosDeAnimacionSoloTomanValoresValidos)
{
    TModelo m;
    TDatosInterfazPropAnimacionEtiqueta d;
    EXPECT_THROW(d.ColocarNombreVariable("VEC"), TErrorProgramacion);
    d.SetListaVariables(&m.Lista);
    EXPECT_FALSE(d.ColocarNombreVariable("vec")); // names as the list holds them
    EXPECT_TRUE(d.ColocarNombreVariable("VEC"));
    struct Caso {
        const char* Texto;
        bool Tomado;
        int32_t Posicion;
    };
    const Caso casos[] = {{"4", true, 4}, {"5", false, 4}, {"-1", false, 4},
                          {"", true, 0},  {"2.5", false, 0}, {"x", false, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(d.ColocarPosicionVector(std::string(c.Texto)), c.Tomado);
        EXPECT_EQ(d.PosicionVector(), c.Posicion);
    }

    // A label bound to a variable the model lost fills the copy unbound.
    TEtiquetaAnimBase e;
    e.SetListaVariables(&m.Lista);
    e.SetNomVariable("BORRADA");
    TDatosInterfazPropAnimacionEtiqueta copia;
    e.CargarPropiedadesAnimacion(copia);
    EXPECT_EQ(copia.NombreVariable(), "");
    // An unbound copy leaves the label's binding as it was.
    e.DescargarPropiedadesAnimacion(copia);
    EXPECT_EQ(e.NomVariable(), "BORRADA");
    e.SetNomVariable("VEC");
    e.SetPosVector(2);
    e.SetVerNombre(true);
    e.CargarPropiedadesAnimacion(copia);
    EXPECT_EQ(copia.NombreVariable(), "VEC");
    EXPECT_EQ(copia.PosicionVector(), 2);
    EXPECT_TRUE(copia.VerNombre());
}
