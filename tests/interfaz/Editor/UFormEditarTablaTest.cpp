/*
 * Exercises the dialog that edits an interpolation table. SetDefinicion splits a text such as
 * INTPASO(2,10,5,1,2,3) into the two combos, the first x, the step and one grid row per value;
 * Definicion gives the text back, and accepting rebuilds it from the widgets. The grid also feeds
 * SerieTabla, the series behind the preview chart, so most tests load a text, change something and
 * compare the rows, the series or the resulting text.
 */
#include "Editor/UFormEditarTabla.h"

#include "Animador/Componentes/Grafica/UChart.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UMensaje.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QStyle>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TFilas = std::vector<std::pair<std::string, std::string>>;

// Cells are compared as text. A cell without an item counts as an empty string, so an untouched
// row and a blank one look the same here.
TFilas Filas(const TFormEditarTabla& F)
{
    TFilas filas;
    for (int r = 0; r < F.SGTabla->rowCount(); ++r) {
        const auto texto = [&](int c) {
            const QTableWidgetItem* i = F.SGTabla->item(r, c);
            return i ? i->text().toStdString() : std::string();
        };
        filas.emplace_back(texto(0), texto(1));
    }
    return filas;
}

// Gives the preview's points in drawing order, where a repeated x marks a vertical jump.
std::vector<std::pair<double, double>> Serie(const TFormEditarTabla& F)
{
    std::vector<std::pair<double, double>> puntos;
    for (size_t i = 0; i < F.SerieTabla->Cuenta(); ++i)
        puntos.emplace_back(F.SerieTabla->Punto(i).X, F.SerieTabla->Punto(i).Y);
    return puntos;
}

}  // namespace

TEST(UFormEditarTabla, AbreUnaTablaYLaDevuelveIgual)
{
    TFormEditarTabla f;
    // The numbers are the extrapolation (2, Extremos), the first x, the step and then the values.
    // The x column is derived: 10, 10 + 5 = 15 and 15 + 5 = 20.
    f.SetDefinicion("INTPASO(2,10,5,1,2,3)");
    EXPECT_EQ(f.CBInterpolacion->currentText(), "Paso");
    EXPECT_EQ(f.CBExtrapolacion->currentText(), "Extremos");
    EXPECT_EQ(f.SEMinX->Value(), 10);
    EXPECT_EQ(f.SEPaso->Value(), 5);
    EXPECT_EQ(Filas(f), (TFilas{{"10", "1"}, {"15", "2"}, {"20", "3"}}));
    EXPECT_EQ(f.Definicion(), "INTPASO(2,10,5,1,2,3)");
    f.BBAceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Definicion(), "INTPASO(2,10,5,1,2,3)");

    TFormEditarTabla s;
    // The function name is read in lower case too, but it is written back in capitals.
    s.SetDefinicion("intspline(0,0,1,4,5)");
    EXPECT_EQ(s.CBInterpolacion->currentText(), "Spline");
    s.BBAceptar->click();
    EXPECT_EQ(s.Definicion(), "INTSPLINE(0,0,1,4,5)");
}

TEST(UFormEditarTabla, UnTextoQueNoEsTablaDejaLosValoresIniciales)
{
    // Both an empty text and a bare number leave one blank row and the starting settings.
    for (const char* texto : {"", "5"}) {
        SCOPED_TRACE(texto);
        TFormEditarTabla f;
        f.SetDefinicion(texto);
        EXPECT_EQ(Filas(f), (TFilas{{"", ""}}));
        EXPECT_EQ(f.CBInterpolacion->currentText(), "Lineal");
        EXPECT_EQ(f.CBExtrapolacion->currentText(), "Cíclica");
        EXPECT_EQ(f.SEMinX->Value(), 0);
        EXPECT_EQ(f.SEPaso->Value(), 0.1);
    }
}

TEST(UFormEditarTabla, UnTextoIncompletoDejaLoLeidoYNoCambiaLaDefinicion)
{
    TFormEditarTabla f;
    // The blank after the parenthesis is enough to make the text count as incomplete. The values 2
    // and 3 reach the grid without their x and with a spare row below, while Definicion stays
    // empty until accepting rebuilds it without that row.
    f.SetDefinicion("INTLINEAL(0,0,1,2,3) ");
    EXPECT_EQ(f.Definicion(), "");
    EXPECT_EQ(Filas(f), (TFilas{{"", "2"}, {"", "3"}, {"", ""}}));
    f.BBAceptar->click();
    EXPECT_EQ(f.Definicion(), "INTLINEAL(0,0,1,2,3)");
}

TEST(UFormEditarTabla, UnaCeldaQueNoEsNumeroDa1024YNoCierra)
{
    TMensajesGrabados mensajes;
    TFormEditarTabla f;
    // The dialog has to be shown first, otherwise isVisible could not tell whether accepting had
    // closed it.
    f.show();
    f.SetDefinicion("INTLINEAL(0,0,1,2,3)");
    // A decimal comma does not make a number here. The offending row becomes the current one and
    // the definition loaded before is kept.
    f.SGTabla->item(1, 1)->setText("1,5");
    f.BBAceptar->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_TRUE(mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1024))));
    EXPECT_EQ(f.SGTabla->currentRow(), 1);
    EXPECT_EQ(f.Definicion(), "INTLINEAL(0,0,1,2,3)");
}

TEST(UFormEditarTabla, LaVistaPreviaSigueLaInterpolacion)
{
    TFormEditarTabla f;
    f.SetDefinicion("INTPASO(1,0,1,1,3,2)");
    // In step mode a value is held up to the next x: 1 runs from x = 0 to 1, jumps to 3 and runs
    // to 2. The last value, 2, adds no point of its own.
    EXPECT_EQ(Serie(f), (std::vector<std::pair<double, double>>{{0, 1}, {1, 1}, {1, 3}, {2, 3}}));
    f.CBInterpolacion->setCurrentIndex(0);
    EXPECT_EQ(Serie(f), (std::vector<std::pair<double, double>>{{0, 1}, {1, 3}, {2, 2}}));
    f.CBInterpolacion->setCurrentIndex(2);
    // The curve is sampled more finely than the three rows, yet it must end exactly on the last
    // row, (2, 2).
    const auto spline = Serie(f);
    ASSERT_EQ(spline.size(), 21u);
    EXPECT_EQ(spline.back(), (std::pair<double, double>{2, 2}));
}

// The step preview hides its risers: drawn in the window colour they showed as lines across
// the chart, whose plot area takes the base colour.
TEST(UFormEditarTabla, LosEscalonesOcultosNoSeVenEnLaVistaPrevia)
{
    TFormEditarTabla f;
    QPalette paleta = f.palette();
    // An unusual window colour, different from the white base, so that a pixel of it in the chart
    // can be counted as a riser showing through.
    paleta.setColor(QPalette::Window, QColor(0x12, 0x9a, 0x56));
    paleta.setColor(QPalette::Base, Qt::white);
    f.setPalette(paleta);
    // The values swing between 0 and 10 to make the risers as tall as the plot allows.
    f.SetDefinicion("INTPASO(1,0,1,0,10,0,10)");
    const QImage imagen = f.CGrafica->grab().toImage();
    int ventana = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            ventana += imagen.pixelColor(x, y) == paleta.color(QPalette::Window);
    EXPECT_EQ(ventana, 0);
}

TEST(UFormEditarTabla, InsertarYEliminarFilas)
{
    TFormEditarTabla f;
    f.SetDefinicion("INTLINEAL(0,0,0.5,2,3)");
    // The new row takes the value 0, and x is counted again from the first x and the step, so the
    // old 3 moves from x = 0.5 to x = 1.
    f.InsertarFila(1);
    EXPECT_EQ(Filas(f), (TFilas{{"0", "2"}, {"0.5", "0"}, {"1", "3"}}));
    // Deleting the first row keeps the first x at 0; the remaining values move up to 0 and 0.5.
    f.EliminarFila(0);
    EXPECT_EQ(Filas(f), (TFilas{{"0", "0"}, {"0.5", "3"}}));
    f.BBAceptar->click();
    EXPECT_EQ(f.Definicion(), "INTLINEAL(0,0,0.5,0,3)");
}

TEST(UFormEditarTabla, ArrastrarUnPuntoCambiaSuFila)
{
    TFormEditarTabla f;
    f.SetDefinicion("INTLINEAL(0,0,1,1,5,3)");
    // Among x = 0, 1 and 2 the nearest to 1.2 is 1, so row 1 takes the new y. The drag does not
    // alter x.
    f.ArrastrarA(1.2, 7.25);
    EXPECT_EQ(Filas(f)[1].second, "7.25");
    // With a step of 0 every point shares its x: the one nearest in y moves.
    TFormEditarTabla g;
    g.SetDefinicion("INTLINEAL(0,4,0,1,5,3)");
    // The values 1, 5 and 3 lie 1.9, 2.1 and 0.1 away from 2.9, so the third row moves and the
    // first keeps its value.
    g.ArrastrarA(4, 2.9);
    EXPECT_EQ(Filas(g)[2].second, "2.9");
    EXPECT_EQ(Filas(g)[0].second, "1");
}

TEST(UFormEditarTabla, AyudaConSuContexto)
{
    TAyudaGrabada ayuda;
    TFormEditarTabla f;
    f.BBAyuda->click();
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1048});
}

TEST(UFormEditarTabla, LosNombresDeLosEjesSeLeenEnterosConCualquierLetra)
{
    // The font belongs to the whole application. It is saved here and put back at the end so that
    // later tests measure with the same letters.
    const QFont original = QApplication::font();
    const QString largo = QStringLiteral("Efecto_De_La_Densidad_Sobre_Los_Nacimientos");
    // A size of 0 means the font already in use; it goes first, before the larger one is set.
    for (int puntos : {0, 16}) {
        if (puntos > 0) {
            QFont grande = original;
            grande.setPointSize(puntos);
            QApplication::setFont(grande);
        }
        for (const QString& nombre : {QStringLiteral("EfectoAlimento"), largo}) {
            TFormEditarTabla f;
            f.SetTextoEjeX("Depredadores");
            f.SetTextoEjeY(nombre.toStdString());
            f.show();
            // Lets the pending layout and resize events run, since the widths compared below are
            // settled by them.
            QApplication::processEvents();
            const QHeaderView& h = *f.SGTabla->horizontalHeader();
            const QFontMetrics fm(h.font());
            const int margen = 2 * h.style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int c : {0, 1}) {
                const QTableWidgetItem& item = *f.SGTabla->horizontalHeaderItem(c);
                EXPECT_LE(fm.horizontalAdvance(item.text()) + margen, h.sectionSize(c))
                    << puntos << " pt, column " << c << ": " << item.text().toStdString();
            }
            // A name that fits reads whole; a longer one ends in an ellipsis and shows whole
            // as the header's tip.
            const QTableWidgetItem& y = *f.SGTabla->horizontalHeaderItem(1);
            // The two sides are both conditions: the header must equal the name when the name is
            // the short one, and must differ from it when it is the long one.
            EXPECT_EQ(y.text() == nombre, nombre != largo) << y.text().toStdString();
            EXPECT_EQ(y.toolTip(), nombre);
            EXPECT_EQ(f.SGTabla->horizontalHeaderItem(0)->text(), "Depredadores");
            // Both columns inside the grid, and the grid and the buttons inside the dialog.
            EXPECT_LE(h.length(), f.SGTabla->viewport()->width()) << puntos << " pt";
            EXPECT_LE(f.SGTabla->geometry().right(), f.rect().right());
            EXPECT_LE(f.BBAyuda->geometry().right(), f.rect().right());
            EXPECT_LE(f.BBAyuda->geometry().bottom(), f.rect().bottom());
        }
    }
    QApplication::setFont(original);
}
