/*
 * Drives TTrayectorias, which holds what a dialog knows while the user chooses the series of a
 * chart or table, without opening a window. The fixture loads it with a small model and answers
 * its question about vector positions. The tests then move entries between the model list and the
 * chosen list and compare the records this makes. Accepting comes next: Aceptar fixes the axes and
 * the 3-D choice, and AplicarAGrafica or AplicarATabla hands the result over. Cargar has to come
 * first, since without a model list the object throws.
 */
#include "Animador/Componentes/Resultados/UTrayectorias.h"
#include "nucleo/Animador/Componentes/Resultados/ApoyoTrayectorias.h"

#include "Animador/Componentes/Resultados/UGraficaBase.h"
#include "Animador/Componentes/Resultados/UTablaBase.h"
#include "Comunes/UErrorProgramacion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Two stocks, a vector of 3 and a fuzzy system, listed out of name order.
struct TModelo {
    TModelo()
    {
        // Gives the model order NIVEL_2, V, CONTROL, NIVEL_1, at places 0 to 3. The list receives
        // the addresses of this object's own members, so a TModelo should stay where it was built.
        for (auto* e : {&N2, &V, &FIS, &N1})
            Lista.Add(e);
    }
    TVariablePrueba N2{"NIVEL_2", 1, teNivel};
    TVariablePrueba V{"V", 3, teAuxiliar};
    TVariablePrueba FIS{"CONTROL", 1, teFis};
    TVariablePrueba N1{"NIVEL_1", 1, teNivel};
    TListaEvaluacionDe<TVariablePrueba> Lista;
};

// Keeps the texts alone, in order, so that one comparison checks both what a list holds and how it
// is sorted.
std::vector<std::string> Textos(const std::vector<TItemTrayectoria>& Items)
{
    std::vector<std::string> r;
    for (const auto& i : Items)
        r.push_back(i.Texto);
    return r;
}

// Looks the entry up by its exact text and gives -1 when it is absent. Choosing or removing
// variables shifts the entries, so the tests ask again before each selection instead of keeping an
// index.
int ItemModelo(const TTrayectorias& T, const std::string& Texto)
{
    for (size_t i = 0; i < T.VarModelo().size(); ++i)
        if (T.VarModelo()[i].Texto == Texto)
            return static_cast<int>(i);
    return -1;
}

// The caller owns the record and gives it up with release() when it goes into a list. Casilla is
// the component counted from 1, or -1 for a vector taken whole.
std::unique_ptr<TPropiedadesSerie> Registro(const std::string& Variable, int32_t Casilla)
{
    auto p = std::make_unique<TPropiedadesSerie>();
    p->SetNombreVariable(Variable);
    p->SetTitulo(Variable);
    p->SetCasilla(Casilla);
    return p;
}

class Trayectorias : public ::testing::Test {
protected:
    // The defaults open the dialog with nothing chosen and time on both axes. The question's
    // answer is read from the fixture when the question is asked, so a test may change Respuesta
    // or Acepta after opening.
    void Abrir(const TListaPropiedadesSerie* Registros = nullptr, const std::string& X = "T",
               const std::string& Z = "T", bool V3D = false)
    {
        T.Cargar(Registros, &M.Lista, X, Z, V3D);
        T.SetPreguntarPosicion([this](int32_t Dimension, int32_t& Posicion) {
            // Keeps the dimension asked about, which lets a test prove that a scalar raises no
            // question.
            Preguntas.push_back(Dimension);
            Posicion = Respuesta;
            return Acepta;
        });
    }
    TModelo M;
    TTrayectorias T;
    std::vector<int32_t> Preguntas;
    // -1 answers "all positions"; 1 to 3 picks a single component of V.
    int32_t Respuesta = -1;
    bool Acepta = true;
};

// The model list is sorted by name, while the axis list puts T first and then follows the model's
// order. Both leave CONTROL out.
TEST_F(Trayectorias, ListasOrdenadasSinSistemaDifusoYEjesEnOrdenDeLista)
{
    Abrir();
    EXPECT_EQ(Textos(T.VarModelo()), (std::vector<std::string>{"NIVEL_1", "NIVEL_2", "V"}));
    EXPECT_TRUE(T.VarSeleccionadas().empty());
    EXPECT_EQ(Textos(T.ItemsEjes()), (std::vector<std::string>{"T", "NIVEL_2", "V", "NIVEL_1"}));
    // Elemento counts places in the model's own list: NIVEL_1 is at 3 there, and would be at 2 if
    // the skipped CONTROL were not counted.
    EXPECT_EQ(T.ItemsEjes()[3].Elemento, 3);
    EXPECT_EQ(T.IndiceEjeX(), 0);
}

TEST_F(Trayectorias, UnEscalarDaSuRegistroConElColorDeLaRegla)
{
    Abrir();
    T.AgregarSeleccion({ItemModelo(T, "NIVEL_1")});
    ASSERT_EQ(T.PropiedadesSeries().Count(), 1);
    const TPropiedadesSerie& p = *T.PropiedadesSeries().Get(0);
    EXPECT_EQ(p.NombreVariable(), "NIVEL_1");
    EXPECT_EQ(p.Titulo(), "NIVEL_1");
    // A scalar is stored as component 1, not 0.
    EXPECT_EQ(p.Casilla(), 1);
    EXPECT_EQ(p.Color(), TListaPropiedadesSerie::ColorPaleta(0));
    EXPECT_EQ(p.ColorMarcas(), TListaPropiedadesSerie::ColorPaleta(2));
    EXPECT_FALSE(p.VerMarcas());
    EXPECT_TRUE(Preguntas.empty());
    EXPECT_EQ(Textos(T.VarModelo()), (std::vector<std::string>{"NIVEL_2", "V"}));
    EXPECT_EQ(Textos(T.VarSeleccionadas()), (std::vector<std::string>{"NIVEL_1"}));
}

TEST_F(Trayectorias, VectorConTodasDaCadaPosicionEnOrdenConColoresSeguidos)
{
    Abrir();
    T.AgregarSeleccion({ItemModelo(T, "V")});
    // One question covers the whole vector, and it carries the dimension, 3.
    EXPECT_EQ(Preguntas, std::vector<int32_t>{3});
    ASSERT_EQ(T.PropiedadesSeries().Count(), 3);
    for (int k = 0; k < 3; ++k) {
        const TPropiedadesSerie& p = *T.PropiedadesSeries().Get(k);
        EXPECT_EQ(p.Titulo(), "V[" + std::to_string(k + 1) + "]");
        EXPECT_EQ(p.NombreVariable(), "V");
        // Components count from 1 and colours from 0: k = 0 gives V[1] with palette colour 0.
        EXPECT_EQ(p.Casilla(), k + 1);
        EXPECT_EQ(p.Color(), TListaPropiedadesSerie::ColorPaleta(k));
    }
    EXPECT_EQ(Textos(T.VarSeleccionadas()), (std::vector<std::string>{"V[1]", "V[2]", "V[3]"}));
    EXPECT_EQ(ItemModelo(T, "V"), -1);
}

// A vector stays in the model list while some position is still unchosen, so the same position can
// be picked twice; the second pick must not leave a second record.
TEST_F(Trayectorias, UnaPosicionDejaElVectorYSuDuplicadoSeQuita)
{
    Abrir();
    Respuesta = 2;
    T.AgregarSeleccion({ItemModelo(T, "V")});
    EXPECT_NE(ItemModelo(T, "V"), -1);
    T.AgregarSeleccion({ItemModelo(T, "V")});
    ASSERT_EQ(T.PropiedadesSeries().Count(), 1);
    EXPECT_EQ(T.PropiedadesSeries().Get(0)->Titulo(), "V[2]");
    // The other two positions complete the vector, which then leaves the model list.
    for (int32_t k : {1, 3}) {
        Respuesta = k;
        T.AgregarSeleccion({ItemModelo(T, "V")});
    }
    EXPECT_EQ(ItemModelo(T, "V"), -1);
    // A cancelled question adds nothing, and the other chosen variables still go in.
    T.EliminarTodo();
    Acepta = false;
    // Entries are taken from the last back, so V is asked about and cancelled before NIVEL_1 is
    // reached; the cancellation must not end the loop.
    T.AgregarSeleccion({ItemModelo(T, "NIVEL_1"), ItemModelo(T, "V")});
    EXPECT_EQ(Textos(T.VarSeleccionadas()), (std::vector<std::string>{"NIVEL_1"}));
}

// Working from the last entry back keeps the lower indices valid while entries leave the list.
// NIVEL_2 therefore comes first and takes colour 0, and NIVEL_1 takes colour 1.
TEST_F(Trayectorias, VariosElegidosEntranDelUltimoAlPrimero)
{
    Abrir();
    T.AgregarSeleccion({ItemModelo(T, "NIVEL_1"), ItemModelo(T, "NIVEL_2")});
    EXPECT_EQ(Textos(T.VarSeleccionadas()), (std::vector<std::string>{"NIVEL_2", "NIVEL_1"}));
    EXPECT_EQ(T.PropiedadesSeries().Get(1)->Color(), TListaPropiedadesSerie::ColorPaleta(1));
    T.EliminarSeleccion({0});
    EXPECT_EQ(Textos(T.VarSeleccionadas()), (std::vector<std::string>{"NIVEL_1"}));
    T.AgregarTodo();
    EXPECT_TRUE(T.VarModelo().empty());
    // Two scalars and the three components of V make five records.
    EXPECT_EQ(T.PropiedadesSeries().Count(), 5);
    T.EliminarTodo();
    EXPECT_EQ(T.PropiedadesSeries().Count(), 0);
    // V returns as a single entry, so the list counts three again and not five.
    EXPECT_EQ(T.VarModelo().size(), 3u);
}

TEST_F(Trayectorias, CargarCopiaLimpiaYEligeEjes)
{
    TListaPropiedadesSerie guardados;
    guardados.Add(Registro("nivel_1", 1).release());
    guardados.Add(Registro("BORRADA", 1).release());
    guardados.Add(Registro("NIVEL_1", 1).release());
    guardados.Add(Registro("V", -1).release());
    // Counts the changes a record passes on to its chart series, which shows whether the copied
    // record kept its link.
    struct TCuenta : ISerieAsociada {
        void AplicarPropiedades(const TPropiedadesSerie&) override { ++Veces; }
        int Veces = 0;
    } serie;
    // Linked before loading, because the copy made by Cargar is what has to carry the link.
    guardados.Get(0)->SetSerieAsociada(&serie);

    // An X variable the model lacks falls back to time, entry 0, while Z is found by name.
    Abrir(&guardados, "YA_NO_EXISTE", "NIVEL_1", true);
    // The variable gone is dropped, the duplicate (name ignoring case) removed.
    EXPECT_EQ(Textos(T.VarSeleccionadas()), (std::vector<std::string>{"NIVEL_1", "V[-1]"}));
    // V is missing here because a record with component -1 already covers all of it.
    EXPECT_EQ(Textos(T.VarModelo()), (std::vector<std::string>{"NIVEL_2"}));
    EXPECT_EQ(T.IndiceEjeX(), 0);
    EXPECT_EQ(T.ItemsEjes()[T.IndiceEjeZ()].Texto, "NIVEL_1");
    EXPECT_TRUE(T.V3DInicial());
    // The copy is the dialog's own and keeps the link to the chart series.
    EXPECT_EQ(guardados.Count(), 4);
    // The surviving record is the copy of "nivel_1", the one linked, though it is listed with the
    // model's spelling. Changing its colour reaches the series once and leaves the saved record
    // alone.
    T.PropiedadesSeries().Get(0)->SetColor(0x123456);
    EXPECT_NE(guardados.Get(0)->Color(), 0x123456u);
    EXPECT_EQ(serie.Veces, 1);
}

TEST_F(Trayectorias, SinListaEsUnErrorDeProgramacion)
{
    EXPECT_THROW(T.Cargar(nullptr, nullptr, "T", "T", false), TErrorProgramacion);
    // The refused Cargar leaves no list behind, so rebuilding the lists throws as well.
    EXPECT_THROW(T.ActualizarListas(), TErrorProgramacion);
}

TEST_F(Trayectorias, AceptarSinSeriesDejaEjesVaciosY2D)
{
    TGraficaBase g;
    g.SetEjeX("NIVEL_2");
    g.SetVista3D(true);
    g.PropiedadesSeries().Add(Registro("NIVEL_1", 1).release());
    // The chart's own list is the source here and the target later; that works because the dialog
    // edits a copy.
    Abrir(&g.PropiedadesSeries(), "NIVEL_2", "T", true);
    T.EliminarTodo();
    // Axes and 3-D are requested, but with no series left the request is dropped and the chart
    // gets empty axes in 2-D.
    T.Aceptar(true, "NIVEL_2", "T");
    T.AplicarAGrafica(g);
    EXPECT_EQ(g.PropiedadesSeries().Count(), 0);
    EXPECT_EQ(g.EjeX(), "");
    EXPECT_EQ(g.EjeZ(), "");
    EXPECT_FALSE(g.Vista3D());
}

TEST_F(Trayectorias, AceptarDaRegistrosEjesYTitulosALaGraficaYALaTabla)
{
    TGraficaBase g;
    g.SetEjeX("T");
    g.SetEjeZ("T");
    Abrir(&g.PropiedadesSeries());
    T.AgregarSeleccion({ItemModelo(T, "NIVEL_1")});
    T.Aceptar(true, "NIVEL_2", "T");
    T.AplicarAGrafica(g);
    ASSERT_EQ(g.PropiedadesSeries().Count(), 1);
    EXPECT_EQ(g.PropiedadesSeries().Get(0)->Titulo(), "NIVEL_1");
    EXPECT_EQ(g.EjeX(), "NIVEL_2");
    EXPECT_TRUE(g.Vista3D());
    EXPECT_EQ(g.Propiedades().EjeX.Titulo, "NIVEL_2");
    // A variable's axis is titled with its name, whereas T takes the chart's standard time title.
    EXPECT_EQ(g.Propiedades().EjeZ.Titulo, TGraficaBase::kTituloEjeX);

    TTablaBase t;
    // Applying does not use the accepted records up: the same result goes to a chart, a table and
    // then a second chart.
    T.AplicarATabla(t);
    EXPECT_EQ(t.PropiedadesSeries().Count(), 1);
    EXPECT_EQ(t.EjeX(), "NIVEL_2");
    EXPECT_TRUE(t.Vista3D());

    // The depth needs the chart's 3-D box: a flat chart turns it on; going back to 2-D keeps
    // the look as it is.
    TGraficaBase plana;
    TPropiedadesGrafica p = plana.Propiedades();
    p.Vista3D = false;
    plana.SetPropiedades(p);
    T.AplicarAGrafica(plana);
    EXPECT_TRUE(plana.Propiedades().Vista3D);
    T.Aceptar(false, "NIVEL_2", "T");
    T.AplicarAGrafica(plana);
    // Two separate settings share a name: the chart's Vista3D says whether a Z variable gives
    // depth, and the one in Propiedades is the drawn box.
    EXPECT_FALSE(plana.Vista3D());
    EXPECT_TRUE(plana.Propiedades().Vista3D);
}

} // namespace
