/*
 * Checks a track bar by sending it keys and mouse events and by looking at the pixels it paints,
 * then the dialog that sets its animation properties. The painting tests ask the bar's logic
 * object where the thumb, track and ticks are, and look at those places in an image of the widget.
 * This ties the geometry to the drawing without stored pictures. The dialog test fills in the
 * fields, presses accept and compares the data object with what was typed, both after a refusal
 * and after success.
 */
#include "Animador/Componentes/track/UDCTrackBar.h"

#include "Animador/Componentes/track/UFormPropAnimacionTrack.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// The bar painted on an image of its size.
QImage Pintado(TDCTrackBar& T)
{
    QImage imagen(T.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. It is cleared to transparent because the count below
    // takes a pixel with non-zero alpha as painted.
    imagen.fill(Qt::transparent);
    T.render(&imagen);
    return imagen;
}

// Counts the pixels in R that are not fully transparent. R is clipped to the image, so a rectangle
// that sticks out is counted for its inner part and one wholly outside gives 0. Right and Bottom
// are excluded: a rectangle from 5 to 12 covers 7 columns.
int PixelesPintados(const QImage& I, const TRectangulo& R)
{
    int n = 0;
    for (int y = std::max(0, R.Top); y < std::min(I.height(), R.Bottom); ++y)
        for (int x = std::max(0, R.Left); x < std::min(I.width(), R.Right); ++x)
            if (qAlpha(I.pixel(x, y)) != 0)
                ++n;
    return n;
}

// The least an element needs to appear in the dialog's list: a name and a dimension. The values
// are fixed at 0 and the setters for them do nothing, since the dialog test reads neither.
class TElementoPrueba : public TCustomElementoEvaluacion {
public:
    TElementoPrueba(const std::string& Nombre, int32_t Dimension) : FDimension(Dimension)
    {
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

} // namespace

TEST(UDCTrackBar, LasTeclasYElRatonMuevenElPulgar)
{
    TDCTrackBar t;
    t.show();
    // The widget must be on screen before keys and mouse events are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    int cambios = 0;
    // Counts changes of position, while the next handler counts key presses; the letter key below
    // must raise the second count and leave the first alone.
    t.Logica().OnChange = [&cambios] { ++cambios; };
    int teclas = 0;
    t.OnKeyDown = [&teclas](QKeyEvent&) { ++teclas; };
    QTest::keyClick(&t, Qt::Key_Right);
    QTest::keyClick(&t, Qt::Key_PageDown);
    EXPECT_EQ(t.Logica().Position(), 3);
    QTest::keyClick(&t, Qt::Key_A); // not the bar's: reaches the event all the same
    EXPECT_EQ(t.Logica().Position(), 3);
    EXPECT_EQ(teclas, 3);
    EXPECT_EQ(cambios, 2);
    // A drag of the thumb to the right end.
    const TRectangulo r = t.Logica().ThumbRect();
    // The press has to land on the thumb itself for a drag to begin, hence the middle of its
    // rectangle.
    const QPoint centro((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mousePress(&t, Qt::LeftButton, {}, centro);
    EXPECT_TRUE(t.Logica().Tracking());
    // A move event has no button of its own, so it carries NoButton and tells of the held left
    // button in the next argument. The bar is sent the event directly, with the last pixel inside
    // its width as the target.
    QMouseEvent mover(QEvent::MouseMove, QPointF(t.width() - 1, centro.y()),
                      t.mapToGlobal(QPointF(t.width() - 1, centro.y())), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&t, &mover);
    QTest::mouseRelease(&t, Qt::LeftButton, {}, QPoint(t.width() - 1, centro.y()));
    // Dragged to the far right, the thumb stops at 10, the top of the range this bar starts with.
    EXPECT_EQ(t.Logica().Position(), 10);
    EXPECT_FALSE(t.Logica().Tracking());
    t.resize(50, 150);
    // Taller than wide, the bar turns upright by itself.
    EXPECT_EQ(t.Logica().Orientation(), toVertical);
}

TEST(UDCTrackBar, CadaEstiloPintaSuPulgarYElDeshabilitadoSeVeDistinto)
{
    // Walks through both orientations with each thumb and tick style between the named ends. The
    // casts below rely on the enumerators being consecutive.
    for (const QSize tamano : {QSize(150, 50), QSize(50, 150)})
        for (int estilo = tsRectangle; estilo <= tsLargePointer; ++estilo)
            for (int marcas = tiLine; marcas <= tiLoweredSquare; ++marcas) {
                SCOPED_TRACE(testing::Message() << tamano.width() << " " << estilo << " " << marcas);
                TDCTrackFloat t;
                t.resize(tamano);
                t.Logica().SetThumbStyle(static_cast<TThumbStyle>(estilo));
                t.Logica().SetTickStyle(static_cast<TTickStyle>(marcas));
                t.Float().SetPasos(10);
                t.Float().SetPositionReal(30);
                const QImage activo = Pintado(t);
                const TRectangulo pulgar = t.Logica().ThumbRect();
                // The thumb covers most of its box (a pointer's corners stay empty).
                const int area = (pulgar.Right - pulgar.Left) * (pulgar.Bottom - pulgar.Top);
                EXPECT_GT(PixelesPintados(activo, pulgar), area / 2);
                // Ticks beside the track.
                int32_t fila = 0, otra = 0;
                // FilasTicks gives the places across the track where the ticks lie, LugarTick the
                // place of one tick along it. The box checked is 7 pixels along by 6 across, from
                // a - 3 up to but not including a + 4, and its axes are swapped when the bar is
                // upright.
                t.Logica().FilasTicks(fila, otra);
                const int32_t a = t.Logica().LugarTick(0);
                const TRectangulo tick = tamano.width() > tamano.height()
                                             ? TRectangulo{a - 3, fila, a + 4, fila + 6}
                                             : TRectangulo{fila, a - 3, fila + 6, a + 4};
                EXPECT_GT(PixelesPintados(activo, tick), 0);
                t.setEnabled(false);
                // Compares the whole images. The size, styles and position are unchanged, so a
                // difference can only come from the disabled state.
                EXPECT_NE(Pintado(t), activo);
            }
}

TEST(UDCTrackBar, ColoresYBiselesVienenDeLaPaletaDelControl)
{
    // The bar is painted with its own palette: under a dark style sheet its body is dark, and
    // its bevels keep their sense (the lowered track shadowed above, the raised thumb lit on
    // its left), which plain white and black lose when a dark palette swaps them.
    struct Caso {
        const char* Nombre;
        QString Hoja;
        bool Oscura;
    };
    const Caso casos[] = {
        {"clara", QString(), false},
        {"oscura",
         QStringLiteral("QWidget { background-color: #2b2b2b; color: #e0e0e0; }"
                        "QLineEdit { background-color: #1e1e1e; }"),
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        QWidget padre;
        padre.setStyleSheet(c.Hoja);
        // The parent owns the bar and deletes it when it goes out of scope at the end of each
        // pass.
        auto* t = new TDCTrackFloat(&padre);
        t->setGeometry(0, 0, 150, 50);
        t->Logica().SetTickStyle(tiLine);
        t->Float().SetPasos(10);
        t->Float().SetPositionReal(50);
        padre.show();
        const QImage imagen = t->grab().toImage();
        const TRectangulo& pista = t->Logica().TrackRect();
        const int x = pista.Left + (pista.Right - pista.Left) / 4; // clear of the thumb
        // Sampled halfway down the track, away from the bevels on its edges. The limits leave a
        // wide gap: the dark sheet's background #2b2b2b has a lightness of 43, well below 110, and
        // a light body must lie above 200.
        const int cuerpo = imagen.pixelColor(x, (pista.Top + pista.Bottom) / 2).lightness();
        if (c.Oscura) {
            EXPECT_LT(cuerpo, 110);
        } else {
            EXPECT_GT(cuerpo, 200);
        }
        // Bottom is exclusive, so the last painted row is Bottom - 1; the same holds for Right in
        // the thumb check.
        EXPECT_LT(imagen.pixelColor(x, pista.Top).lightness(),
                  imagen.pixelColor(x, pista.Bottom - 1).lightness());
        const TRectangulo& pulgar = t->Logica().ThumbRect();
        const int y = (pulgar.Top + pulgar.Bottom) / 2;
        EXPECT_GT(imagen.pixelColor(pulgar.Left, y).lightness(),
                  imagen.pixelColor(pulgar.Right - 1, y).lightness());
    }
}

TEST(UFormPropAnimacionTrack, AceptarSoloCierraConValoresValidos)
{
    // Collects the messages the dialog would show, so that a refusal can be read here.
    TMensajesGrabados mensajes;
    TElementoPrueba nivel("NIVEL", 1);
    TElementoPrueba vec("VEC", 5);
    TListaEvaluacionDe<TElementoPrueba> lista;
    lista.Add(&nivel);
    lista.Add(&vec);

    TFormPropAnimacionTrack f;
    EXPECT_EQ(f.windowTitle(), "Propiedades (Animación) del Track");
    // Showing needs both a data object and a list of variables in it. Each is missing in turn, and
    // either gap is an error of the calling code and not a message for the user.
    EXPECT_THROW(f.MostrarDatos(), TErrorProgramacion);
    TDatosInterfazPropAnimacionTrack d;
    ASSERT_TRUE(d.ColocarMinimo(0.0) && d.ColocarMaximo(100.0) && d.ColocarNumPasos(100));
    f.SetDatos(&d);
    EXPECT_THROW(f.MostrarDatos(), TErrorProgramacion);
    d.SetListaVariables(&lista);
    f.MostrarDatos();
    f.show();
    EXPECT_EQ(f.CBVariable->count(), 2);
    // Nothing is preselected while the data names no variable, and without one there is no vector
    // position to choose.
    EXPECT_EQ(f.CBVariable->currentIndex(), -1);
    EXPECT_FALSE(f.SEPosicionVec->isEnabled());
    EXPECT_EQ(f.EditValorMax->text(), "100");
    EXPECT_EQ(f.EditPasos->text(), "100");

    f.CBVariable->setCurrentText("VEC");
    EXPECT_TRUE(f.SEPosicionVec->isEnabled());
    // The limit follows the dimension of the chosen variable, 5 for VEC.
    EXPECT_EQ(f.SEPosicionVec->MaxValue(), 5);
    f.SEPosicionVec->SetValue(4);
    f.EditPasos->setText("0");
    // Exponents are accepted, so this reads as 1500. The range is valid and the steps are not,
    // which shows how far a refused acceptance gets: the minimum is already stored while the
    // variable's name is not.
    f.EditValorMin->setText("1.5e3");
    f.EditValorMax->setText("2000");
    f.BtnAceptar->click();
    EXPECT_TRUE(f.isVisible()); // 0 steps: stays open, saying which field
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_TRUE(mensajes.Textos[0].endsWith("# de pasos")) << mensajes.Textos[0].toStdString();
    EXPECT_EQ(d.Minimo(), 1500); // what came before the refusal stays taken
    EXPECT_EQ(d.NombreVariable(), "");
    f.EditPasos->setText("8");
    // The steps are now right and the minimum is not a number, so the dialog must refuse for
    // another field.
    f.EditValorMin->setText("letras");
    f.BtnAceptar->click();
    EXPECT_TRUE(f.isVisible());
    f.EditValorMin->setText("1.5e3");
    f.BtnAceptar->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(d.NombreVariable(), "VEC");
    // The box counts from 1 and the data from 0: position 4 is stored as 3.
    EXPECT_EQ(d.PosicionVector(), 3);
    EXPECT_EQ(d.NumPasos(), 8);
    EXPECT_EQ(d.Maximo(), 2000);

    // No variable chosen: closes and takes nothing.
    TDatosInterfazPropAnimacionTrack vacio;
    vacio.SetListaVariables(&lista);
    TFormPropAnimacionTrack g;
    g.SetDatos(&vacio);
    g.MostrarDatos();
    g.show();
    // The same 0 that was refused above does not hold the dialog open here, because no variable is
    // chosen and the fields are not taken.
    g.EditPasos->setText("0");
    g.BtnAceptar->click();
    EXPECT_EQ(g.result(), QDialog::Accepted);
    EXPECT_EQ(vacio.NumPasos(), 0);
}
