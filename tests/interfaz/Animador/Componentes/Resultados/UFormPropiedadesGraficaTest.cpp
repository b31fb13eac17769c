/*
 * Works the property dialogs of a graph, an axis and a series through their own controls and
 * checks the record behind them after each step. The graph and axis dialogs hand their record back
 * through a getter, while the series dialog edits the caller's record in place. Pickers and nested
 * editors are replaced by callbacks, and dialogs opened from a live chart are operated by scripts
 * that must be installed before the call or double click that opens them. The last test shows the
 * three dialogs at several font sizes and looks for cut text.
 */
#include "Animador/Componentes/Resultados/UFormPropiedadesGrafica.h"
#include "Animador/Componentes/Resultados/UGrafica.h"

#include "Comunes/TRVSpinEdit.h"
#include "Principal/UCombos.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a picker that opens no window and always answers C, ignoring the parent and the current
// colour. C is captured by value, so the function stays valid after this call returns.
TElegirColor Elige(TColor C)
{
    return [C](QWidget*, TColor) { return std::optional<TColor>(C); };
}

/// The graph's appearance dialog: every control writes its field and tells it at once.
TEST(FormPropiedadesGrafica, CadaControlEscribeSuCampoYAvisa)
{
    TFormPropiedadesGrafica f;
    TPropiedadesGrafica r = TPropiedadesGrafica::Nueva();
    r.TipoFondo = 0;
    r.TipoDegradado = 7; // a stored direction the list has no item for
    r.PermitirRotar = true;
    // The record is loaded before the callback is set, so loading adds nothing to avisos. It
    // starts with a plain background, which leaves the second colour disabled until the gradient
    // is chosen.
    f.SetPropiedades(r);
    EXPECT_EQ(f.CBTipo->currentIndex(), -1);
    EXPECT_FALSE(f.SBSegColor->isEnabled());
    EXPECT_TRUE(f.RadioButton1->isChecked());
    int avisos = 0;
    f.SetOnCambiar([&](TFormPropiedadesGrafica&) { ++avisos; });
    f.SetElegirColor(Elige(0x00123456));

    struct TCaso {
        const char* Que;
        std::function<void()> Hacer;
        std::function<bool(const TPropiedadesGrafica&)> Visto;
    };
    // The order matters, because all cases share one dialog. "degradado" must precede "segundo",
    // since a disabled button ignores click(), and "un color" comes last to check that the second
    // colour is disabled again. r keeps the loaded values, so the 3D case expects their opposite.
    const std::vector<TCaso> casos = {
        {"titulo", [&] { QTest::keyClicks(f.EdTitulo, "X"); },
         [](auto& P) { return P.TituloGrafica.back() == 'X'; }},
        {"degradado", [&] { f.RBDegradado->click(); },
         [&](auto& P) { return P.TipoFondo == 1 && f.SBSegColor->isEnabled(); }},
        {"3D", [&] { f.CBVista->click(); }, [&](auto& P) { return P.Vista3D == !r.Vista3D; }},
        {"porcentaje", [&] { f.SEPorcen->setValue(77); }, [](auto& P) { return P.Porc3D == 77; }},
        {"fondo", [&] { f.SBUnColor->click(); },
         [](auto& P) { return P.FondoColor == 0x00123456u; }},
        {"segundo", [&] { f.SBSegColor->click(); },
         [](auto& P) { return P.FondoDegradado == 0x00123456u; }},
        {"pared", [&] { f.SBIzq->click(); }, [](auto& P) { return P.ParedIzq == 0x00123456u; }},
        {"tipo",
         [&] {
             f.CBTipo->setCurrentIndex(5);
             // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
             // the test emits it itself.
             emit f.CBTipo->activated(5);
         },
         [](auto& P) { return P.TipoDegradado == 5; }},
        {"un color", [&] { f.RBUnColor->click(); },
         [&](auto& P) { return P.TipoFondo == 0 && !f.SBSegColor->isEnabled(); }},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Que);
        const int antes = avisos;
        c.Hacer();
        EXPECT_TRUE(c.Visto(f.Propiedades()));
        // Only a rise is required, so one action may give more than one notice.
        EXPECT_GT(avisos, antes);
    }
    // Zoom or rotate is stored without a notice.
    const int antes = avisos;
    f.RadioButton2->click();
    EXPECT_FALSE(f.Propiedades().PermitirRotar);
    EXPECT_EQ(avisos, antes);
    // The labels name the corner the chart draws each stored direction from.
    EXPECT_EQ(f.CBTipo->itemText(5), QStringLiteral("De Arriba a la izquierda"));
    EXPECT_EQ(f.CBTipo->itemText(6), QStringLiteral("De Abajo a la izquierda"));

    // An axis: replaced whole on OK, untouched on Cancel.
    TEje nuevo;
    nuevo.Titulo = "Y nuevo";
    bool acepta = false;
    // Both variables are captured by reference, so flipping acepta changes the next answer without
    // setting the callback again. An empty optional means Cancel.
    f.SetEditarEje(
        [&](QWidget*, const TEje&) { return acepta ? std::optional<TEje>(nuevo) : std::nullopt; });
    f.FlatButton3->click();
    EXPECT_EQ(f.Propiedades().EjeY.Titulo, TGraficaBase::kTituloEjeY);
    acepta = true;
    f.FlatButton3->click();
    EXPECT_EQ(f.Propiedades().EjeY, nuevo);
}

TEST(FormPropiedadesGrafica, ElDialogoDelEjeCargaRecogeYRechazaEscalasAlReves)
{
    TMensajesGrabados mensajes;
    TFormPropiedadesEjes f;
    TEje e;
    // \xF3 is a single byte, the accented o of Latin-1, so comparing Eje() with e also checks that
    // such text survives the trip through the edit box.
    e.Titulo = "Poblaci\xF3n";
    e.Grosor = 1;
    e.AutoEscala = true;
    e.Minimo = 0;
    e.Maximo = 50;
    f.SetEje(e);
    EXPECT_EQ(f.PWcSector->currentIndex(), 0);
    EXPECT_FALSE(f.SEMinimo->isEnabled());
    EXPECT_EQ(f.Eje(), e);
    int avisos = 0;
    f.SetOnCambiar([&](TFormPropiedadesEjes&) { ++avisos; });
    f.PWcSector->setCurrentIndex(2);
    // Thickness is the list index plus one: thickness 1 selected index 0 above, and index 2 gives
    // 3.
    EXPECT_EQ(f.Eje().Grosor, 3);
    f.chAutoEscala->click();
    EXPECT_TRUE(f.SEMinimo->isEnabled());
    // One notice for the thickness and one for the automatic scale.
    EXPECT_EQ(avisos, 2);

    // Maximum below minimum is refused, also with the automatic scale on.
    for (const bool automatica : {false, true}) {
        SCOPED_TRACE(automatica);
        e.AutoEscala = automatica;
        e.Minimo = 10;
        e.Maximo = 5;
        f.SetEje(e);
        f.show();
        f.FlatButton2->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_FALSE(mensajes.Textos.isEmpty());
        EXPECT_EQ(mensajes.Textos.back(), QStringLiteral("Error en Valor de las escalas"));
        EXPECT_TRUE(mensajes.Errores.back());
    }
    // With the minimum still at 10, a maximum of 20 puts the scale in order, and the same button
    // now closes the dialog.
    f.SEMaximo->SetValue(20);
    f.FlatButton2->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST(FormPropiedadesSerie, EditaElRegistroEnSitioYLaSerieLoMuestra)
{
    // A minimal series that copies the title whenever properties are applied to it, which shows
    // whether an edit in the dialog reaches the series.
    struct TSerie : ISerieAsociada {
        void AplicarPropiedades(const TPropiedadesSerie& P) override { Titulo = P.Titulo(); }
        std::string Titulo;
    } serie;
    // Style 4 selects item 4, while 12 falls back to item 0, unlike the gradient list above, which
    // selects nothing for a value it has no item for.
    for (const uint8_t estilo : {uint8_t(0), uint8_t(12), uint8_t(4)}) {
        TPropiedadesSerie p;
        p.SetEstilo(estilo);
        TFormPropiedadesSerie f;
        f.SetPropiedades(&p);
        EXPECT_EQ(f.CBEstilo->currentIndex(), estilo == 4 ? 4 : 0);
    }
    TPropiedadesSerie p;
    p.SetTitulo("NIVEL");
    p.SetSerieAsociada(&serie);
    TFormPropiedadesSerie f;
    f.SetElegirColor(Elige(0x0000FF00));
    // isVisibleTo asks whether the group would show if the dialog were open, which it is not yet.
    // The group stays hidden until a record is set.
    EXPECT_FALSE(f.GBPuntos->isVisibleTo(&f));
    f.SetPropiedades(&p);
    EXPECT_TRUE(f.GBPuntos->isVisibleTo(&f));
    f.show();
    EXPECT_FALSE(f.Cambio());
    QTest::keyClick(f.EdTitulo, Qt::Key_Backspace);
    EXPECT_EQ(serie.Titulo, "NIVE");
    QTest::keyClicks(f.EdTitulo, "L");
    EXPECT_EQ(p.Titulo(), "NIVEL");
    EXPECT_TRUE(f.Cambio()); // the old title typed back is still a change
    f.SBColor->click();
    EXPECT_EQ(p.Color(), 0x0000FF00u);
    f.CBMarcas->click();
    EXPECT_TRUE(p.VerMarcas());
    f.CBBordeSerie->click();
    EXPECT_TRUE(p.OcultarBordeSerie());
    f.CBEstilo->setCurrentIndex(7);
    emit f.CBEstilo->activated(7);
    EXPECT_EQ(p.Estilo(), 7);
}

TEST(FormPropiedadesGrafica, LaGraficaMuestraCadaCambioYElEjeVuelveAlCancelar)
{
    TGrafica g;
    // Appearance: each change reaches the chart while the dialog is open.
    QStringList titulos;
    {
        // Each script in its own scope: a script left alive closes later dialogs after 5 s.
        TGuion guion({[&](QDialog& D) {
            auto& f = static_cast<TFormPropiedadesGrafica&>(D);
            f.EdTitulo->setText(QStringLiteral("Vivo"));
            titulos << g.Aspecto().Titulo;
            f.BBCerrar->click();
        }});
        g.MostrarPropiedadesAnimacion();
    }
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Vivo")});
    EXPECT_EQ(g.Propiedades().TituloGrafica, "Vivo");

    // The axis dialog (a double click on the axis): shown live, put back on Cancel, kept on OK.
    g.resize(600, 400);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // Without direct editing the double click on the axis would open nothing.
    g.SetPermitirEdicionDirecta(true);
    QPoint eje(-1, -1);
    for (int y = 0; y < g.height() && eje.x() < 0; y += 2)
        for (int x = 0; x < g.width() / 3; x += 2) {
            TTipoEje cual;
            if (g.EjeEn(QPointF(x, y), cual) && cual == TTipoEje::Izquierdo) {
                eje = QPoint(x, y);
                break;
            }
        }
    ASSERT_GE(eje.x(), 0);
    const QString antes = g.Eje(TTipoEje::Izquierdo).Titulo;
    // Cancel goes first because it must leave the title as it was. After the OK pass the title is
    // "Otro", and a later Cancel would no longer return to antes.
    for (const bool acepta : {false, true}) {
        SCOPED_TRACE(acepta);
        QStringList vistos;
        TGuion paso({[&](QDialog& D) {
            auto& f = static_cast<TFormPropiedadesEjes&>(D);
            f.edTitulo->setText(QStringLiteral("Otro"));
            // Read with the dialog still open: the chart shows "Otro" in both passes, and only the
            // button pressed next decides whether it stays.
            vistos << g.Eje(TTipoEje::Izquierdo).Titulo;
            (acepta ? f.FlatButton2 : f.BBCerrar)->click();
        }});
        QTest::mouseMove(&g, eje);
        QTest::mouseDClick(&g, Qt::LeftButton, {}, eje);
        EXPECT_EQ(vistos, QStringList{QStringLiteral("Otro")});
        EXPECT_EQ(g.Eje(TTipoEje::Izquierdo).Titulo, acepta ? QStringLiteral("Otro") : antes);
    }
}

TEST(FormPropiedadesGrafica, NadaCortadoConLetraGrande)
{
    for (const int puntos : {0, 12, 16}) {
        SCOPED_TRACE(puntos);
        // Declared before the dialogs, so it is in place when they are built and destroyed after
        // them at the end of each pass. With 0 it stays empty and the default font is used.
        std::optional<TLetraDeTamano> letra;
        if (puntos)
            letra.emplace(puntos);
        TPropiedadesSerie p;
        TFormPropiedadesSerie s;
        // A record is set so that the points group, hidden without one, is among the texts
        // examined.
        s.SetPropiedades(&p);
        TFormPropiedadesGrafica g;
        TFormPropiedadesEjes e;
        for (QDialog* d : std::initializer_list<QDialog*>{&s, &g, &e}) {
            d->show();
            // Pending events are processed first, so that the texts are measured after the layout
            // has been applied.
            QCoreApplication::processEvents();
            EXPECT_EQ(TextosCortados(*d), QStringList()) << d->objectName().toStdString();
        }
    }
}

} // namespace
