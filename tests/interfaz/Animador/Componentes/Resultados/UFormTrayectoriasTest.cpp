/*
 * Drives the trajectory dialogs with scripted clicks and checks what they leave in the graph
 * behind them. The first test goes through a viewer whose call opens modal dialogs: a script set
 * up beforehand answers them in the order they open, and the view is read once the call has come
 * back. The second test builds the dialog directly and puts callbacks in place of the series and
 * graph editors. The last one lays out three dialogs at several font sizes and looks for cut text.
 */
#include "Animador/Componentes/Resultados/UFormTrayectorias.h"
#include "nucleo/Animador/Componentes/Resultados/ApoyoTrayectorias.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UGraficador.h"

#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The list is filled with the addresses of the members beside it, so the variables must live as
// long as the list is used. Being declared before it, they are built first and destroyed last.
struct TModelo {
    TModelo()
    {
        for (auto* e : {&N, &V, &FIS})
            Lista.Add(e);
    }
    TVariablePrueba N{"NIVEL", 1, teNivel};
    TVariablePrueba V{"V", 3, teAuxiliar};
    TVariablePrueba FIS{"CONTROL", 1, teFis};
    TListaEvaluacionDe<TVariablePrueba> Lista;
};

void Elegir(QListWidget* Lista, const QString& Texto)
{
    // The match must be exact: a search for "V" by content would also find "NIVEL" and the size
    // check would fail. That check, being an ASSERT inside a helper, leaves the helper but not the
    // test that called it.
    const auto items = Lista->findItems(Texto, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << Texto.toStdString();
    Lista->clearSelection();
    items[0]->setSelected(true);
}

TEST(FormTrayectorias, ElBotonDeLaVentanaDeResultadosEligeVariablesEjesY3D)
{
    TModelo m;
    TGraficador g;
    g.SetListaVariables(&m.Lista);
    g.AlNuevaVista();
    TVistaGraficador& vista = *g.VistaQt(0);
    // Each script in its own scope: a script left alive closes later dialogs after 5 s.
    size_t hechos = 0;
    {
        TGuion guion({
            [](QDialog& D) {
                EXPECT_EQ(D.windowTitle(), QStringLiteral("Definir Trayectorias"));
                auto* modelo = Hijo<QListWidget>(D, "LBVarModelo");
                QStringList textos;
                for (int i = 0; i < modelo->count(); ++i)
                    textos << modelo->item(i)->text();
                // The third variable of the model, "CONTROL" of kind teFis, is not offered for
                // plotting.
                EXPECT_EQ(textos, (QStringList{"NIVEL", "V"}));
                EXPECT_EQ(Hijo<QComboBox>(D, "CBEjeX")->count(), 3);
                EXPECT_FALSE(Hijo<QComboBox>(D, "CBEjeZ")->isEnabled());
                Elegir(modelo, QStringLiteral("NIVEL"));
                Hijo<QPushButton>(D, "BBAgregar")->click();
                Elegir(modelo, QStringLiteral("V"));
                // The vector question opens from the click; it is answered by the next step.
                TGuion::Despues([&D] { Hijo<QPushButton>(D, "BBAgregar")->click(); });
            },
            [](QDialog& D) {
                EXPECT_EQ(D.windowTitle(), QStringLiteral("Vector de Variables"));
                auto* spin = Hijo<QSpinBox>(D, "SEDimension");
                // The limit comes from V, which was built with 3; the box stays disabled until a
                // single position is asked for.
                EXPECT_EQ(spin->maximum(), 3);
                EXPECT_FALSE(spin->isEnabled());
                Hijo<QRadioButton>(D, "RBPosicion")->setChecked(true);
                EXPECT_TRUE(spin->isEnabled());
                spin->setValue(2);
                Hijo<QPushButton>(D, "BBAceptar")->click();
            },
            [](QDialog& D) {
                auto* elegidas = Hijo<QListWidget>(D, "LBVarSeleccionadas");
                // The two additions are now in the list in the order they were made: NIVEL at row
                // 0 and the vector element at row 1.
                ASSERT_EQ(elegidas->count(), 2);
                EXPECT_EQ(elegidas->item(1)->text(), QStringLiteral("V[2]"));
                EXPECT_TRUE(Hijo<QPushButton>(D, "BBVariable")->isEnabled());
                Hijo<QCheckBox>(D, "CB3D")->setChecked(true);
                EXPECT_TRUE(Hijo<QComboBox>(D, "CBEjeZ")->isEnabled());
                Hijo<QComboBox>(D, "CBEjeX")->setCurrentText(QStringLiteral("NIVEL"));
                Hijo<QPushButton>(D, "BBAceptar")->click();
            },
        });
        g.AlTrayectorias();
        // The count has to be copied out here because the script ends with this scope.
        hechos = guion.Hechos();
    }
    // Three dialog steps: choosing the variables, answering the vector question, and setting the
    // axes in the first dialog again.
    EXPECT_EQ(hechos, 3u);
    ASSERT_EQ(vista.PropiedadesSeries().Count(), 2);
    EXPECT_EQ(vista.PropiedadesSeries().Get(1)->Titulo(), "V[2]");
    EXPECT_EQ(vista.Tabla().PropiedadesSeries().Count(), 2);
    EXPECT_EQ(vista.EjeX(), "NIVEL");
    EXPECT_TRUE(vista.Vista3D());
    EXPECT_EQ(vista.Grafica().EjeX(), "NIVEL");

    // Cancel leaves everything as it was; "<<" then OK empties the view and leaves 3-D.
    {
        TGuion cancelar({[](QDialog& D) {
            Hijo<QPushButton>(D, "BBEliminartodo")->click();
            Hijo<QPushButton>(D, "BBCancelar")->click();
        }});
        g.AlTrayectorias();
    }
    // The dialog had already emptied its own list when it was cancelled, so a count of 2 shows
    // that it edits a copy and hands it over on acceptance.
    EXPECT_EQ(vista.PropiedadesSeries().Count(), 2);
    {
        TGuion vaciar({[](QDialog& D) {
            Hijo<QPushButton>(D, "BBEliminartodo")->click();
            Hijo<QPushButton>(D, "BBAceptar")->click();
        }});
        g.AlTrayectorias();
    }
    EXPECT_EQ(vista.PropiedadesSeries().Count(), 0);
    // With no series left, the X axis chosen earlier is dropped too, not kept as a name that
    // points to nothing.
    EXPECT_EQ(vista.EjeX(), "");
    EXPECT_FALSE(vista.Vista3D());
}

TEST(FormTrayectorias, LosBotonesDeSerieYGraficaAbrenSusDialogos)
{
    TModelo m;
    TGrafica g;
    g.SetListaVariables(&m.Lista);
    TFormTrayectoriasGrafica f(nullptr, &g);
    f.Cargar(&g.PropiedadesSeries(), &m.Lista, "T", "T", false);
    Elegir(f.LBVarModelo, QStringLiteral("NIVEL"));
    f.BBAgregar->click();
    int series = 0;
    // Stands in for the series editor: it changes the properties it is given and returns true to
    // have them kept.
    f.SetEditarSerie([&](QWidget*, TPropiedadesSerie& P) {
        ++series;
        P.SetTitulo("OTRO");
        return true;
    });
    f.LBVarSeleccionadas->setCurrentRow(0);
    f.BBVariable->click();
    EXPECT_EQ(series, 1);
    EXPECT_EQ(f.PropiedadesSeries().Get(0)->Titulo(), "OTRO");

    // Every change reaches the graph at once; what the dialog leaves stays.
    std::vector<std::string> vistos;
    // The title is read back from the graph inside the callback, which proves that AlCambiar
    // applies it before the editor closes. "Final" is set after that call and with a false result,
    // yet the graph must end with it.
    f.SetEditarGrafica([&](QWidget*, TPropiedadesGrafica& P,
                           std::function<void(const TPropiedadesGrafica&)> AlCambiar) {
        P.TituloGrafica = "Primero";
        AlCambiar(P);
        vistos.push_back(g.Propiedades().TituloGrafica);
        P.TituloGrafica = "Final";
        return false;
    });
    f.BBGrafica->click();
    EXPECT_EQ(vistos, std::vector<std::string>{"Primero"});
    EXPECT_EQ(g.Propiedades().TituloGrafica, "Final");

    // Without a plain graph the button is inert.
    TFormTrayectoriasGrafica sin(nullptr, nullptr);
    bool abierto = false;
    // The assignment is also the return value; the flag would turn true if the button reached the
    // editor.
    sin.SetEditarGrafica([&](QWidget*, TPropiedadesGrafica&, auto) { return abierto = true; });
    sin.BBGrafica->click();
    EXPECT_FALSE(abierto);
}

/// The dialog laid out as shown, at the default font and at 12 and 16 points, cuts nothing.
template <class T> void NadaCortado()
{
    // 0 stands for the default font: the optional stays empty and no size is imposed. The font
    // object is declared before the dialog, so it is still in force when the dialog is built,
    // shown and destroyed.
    for (const int puntos : {0, 12, 16}) {
        SCOPED_TRACE(puntos);
        std::optional<TLetraDeTamano> letra;
        if (puntos)
            letra.emplace(puntos);
        T dialogo;
        dialogo.show();
        // Lets the pending layout and show events run, so that the texts are measured at their
        // final sizes.
        QCoreApplication::processEvents();
        EXPECT_EQ(TextosCortados(dialogo), QStringList());
    }
}

TEST(FormTrayectorias, NadaCortadoConLetraGrande)
{
    NadaCortado<TFormTrayectoriasGrafica>();
    NadaCortado<TFormTrayectoriasBase>();
    NadaCortado<TFormVectorVariables>();
}

} // namespace
