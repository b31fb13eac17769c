#include "Animador/Componentes/Dial/UDCDialQt.h"

#include <QApplication>
#include <algorithm>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

/// A dial over a button that fills its parent, as a dial laid over another control.
struct TEscena {
    QWidget Padre;
    QPushButton* Boton;
    TDCDialQt* Dial;
    int Pulsados = 0;
    int Soltados = 0;

    TEscena()
    {
        Padre.resize(200, 200);
        Boton = new QPushButton(QStringLiteral("Debajo"), &Padre);
        Boton->setGeometry(0, 0, 200, 200);
        Dial = new TDCDialQt(&Padre);
        Dial->move(50, 50);
        Padre.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Padre));
    }
};

TEST(UDCDialQt, UnClicFueraDeLaEsferaLlegaAlControlDeAbajo)
{
    TEscena e;
    QSignalSpy clics(e.Boton, &QPushButton::clicked);
    EXPECT_EQ(e.Dial->size(), QSize(100, 100));

    // The corner of the dial's square lies outside its round face.
    QTest::mouseClick(e.Dial, Qt::LeftButton, {}, QPoint(95, 5));
    EXPECT_EQ(clics.count(), 1);
    EXPECT_EQ(e.Dial->TDCDial::Position(), 0);

    // On the face the pointer goes where it was pressed and dragged, the button stays.
    QTest::mousePress(e.Dial, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(e.Dial->TDCDial::Position(), 50);
    QTest::mouseMove(e.Dial, QPoint(60, 50));
    QTest::mouseRelease(e.Dial, Qt::LeftButton, {}, QPoint(60, 50));
    EXPECT_EQ(clics.count(), 1);
}

TEST(UDCDialQt, LasTeclasMuevenElPuntero)
{
    TEscena e;
    e.Dial->setFocus();
    e.Dial->SetPosition(50.0);
    QTest::keyClick(e.Dial, Qt::Key_Up);
    EXPECT_EQ(e.Dial->TDCDial::Position(), 51);
    QTest::keyClick(e.Dial, Qt::Key_PageDown);
    EXPECT_EQ(e.Dial->TDCDial::Position(), 41);
    QTest::keyClick(e.Dial, Qt::Key_Right);
    EXPECT_EQ(e.Dial->TDCDial::Position(), 40);
}

TEST(UDCDialQt, PintaLaEsferaYElPunteroYNoFallaSiEsDiminuto)
{
    TEscena e;
    e.Dial->SetPosition(50.0);
    e.Dial->SetDialColor(clLime);
    const QImage imagen = e.Dial->grab().toImage();
    EXPECT_EQ(imagen.pixelColor(30, 60), QColor(0, 255, 0)); // the face
    EXPECT_EQ(imagen.pixelColor(50, 30), QColor(255, 0, 0)); // the pointer straight up
    EXPECT_NE(imagen.pixelColor(3, 3), QColor(0, 255, 0));   // outside the face

    for (const QSize s : {QSize(10, 10), QSize(11, 11), QSize(3, 300)}) {
        e.Dial->resize(s);
        EXPECT_EQ(e.Dial->Width(), s.width());
        e.Dial->grab();
    }
}

/// A light window and a dark style sheet's.
struct THoja {
    const char* Nombre;
    QString Hoja;
};
const std::vector<THoja>& Hojas()
{
    static const std::vector<THoja> hojas = {
        {"clara", QString()},
        {"oscura", QStringLiteral("QWidget { background-color: #2b2b2b; color: #e0e0e0; }"
                                  "QLineEdit { background-color: #1e1e1e; }")},
    };
    return hojas;
}

} // namespace

TEST(UDCDialQt, ElBiselSeVeEnterOSobreUnaCaraClaraUOscura)
{
    // From the left and the right edges towards the centre, the raised bevel shows a pixel
    // lighter than the face on its lit half and clearly darker on the other (a light face is
    // nearly white already).
    for (const THoja& c : Hojas()) {
        SCOPED_TRACE(c.Nombre);
        TEscena e;
        e.Padre.setStyleSheet(c.Hoja);
        const QImage imagen = e.Dial->grab().toImage();
        const int cara = imagen.pixelColor(30, 60).lightness();
        int masClaro = 0, masOscuro = 255;
        for (int x = 0; x < 45; ++x) {
            masClaro = std::max(masClaro, imagen.pixelColor(x, 50).lightness());
            masOscuro = std::min(masOscuro, imagen.pixelColor(99 - x, 50).lightness());
        }
        EXPECT_GE(masClaro - cara, 10) << "the lit half, face " << cara;
        EXPECT_GE(cara - masOscuro, 25) << "the shadowed half, face " << cara;
    }
}

TEST(UDCDialQt, ElBiselDelTacometroSeVeEnteroSobreUnaCaraClaraUOscura)
{
    // A raised gauge: its lit arc (over the top, left) shows a pixel lighter than the face and
    // its shadowed quarter (right, above the base line) one clearly darker.
    for (const THoja& c : Hojas()) {
        SCOPED_TRACE(c.Nombre);
        TEscena e;
        e.Padre.setStyleSheet(c.Hoja);
        e.Dial->SetStyle(TStyle::dsGauge);
        e.Dial->SetBorderStyle(TBorderStyle::bsRaised);
        const QImage imagen = e.Dial->grab().toImage();
        const int cara = imagen.pixelColor(50, 80).lightness();
        const auto extremo = [&imagen](QRect Zona, bool Claro) {
            int r = Claro ? 0 : 255;
            for (int y = Zona.top(); y <= Zona.bottom(); ++y)
                for (int x = Zona.left(); x <= Zona.right(); ++x) {
                    const int l = imagen.pixelColor(x, y).lightness();
                    r = Claro ? std::max(r, l) : std::min(r, l);
                }
            return r;
        };
        EXPECT_GE(extremo(QRect(0, 40, 50, 55), true) - cara, 10) << "face " << cara;
        EXPECT_GE(cara - extremo(QRect(82, 62, 18, 34), false), 25) << "face " << cara;
    }
}

TEST(UDCDialQt, ElBordeIluminadoSeDistingueDelFondoClaroUOscuro)
{
    // On a face of the window's own colour only the rim tells the dial from its surroundings:
    // on the lit half too, some pixel across the rim must stand well apart from the window.
    struct TCaso {
        const char* Nombre;
        TStyle Estilo;
        TBorderStyle Borde;
        QPoint Fuera;  // a pixel of the window just outside the rim on the lit half
        QPoint Paso;   // towards the centre
    };
    // A 100 x 100 dial has radius 36 about (50, 50); a gauge's centre is at (50, 98).
    const TCaso casos[] = {
        {"esfera alzada, arriba", TStyle::dsDial, TBorderStyle::bsRaised, {50, 10}, {0, 1}},
        {"esfera alzada, izquierda", TStyle::dsDial, TBorderStyle::bsRaised, {10, 50}, {1, 0}},
        {"esfera hundida, derecha", TStyle::dsDial, TBorderStyle::bsLowered, {90, 50}, {-1, 0}},
        {"esfera hundida, abajo", TStyle::dsDial, TBorderStyle::bsLowered, {50, 90}, {0, -1}},
        {"tacometro alzado, arriba", TStyle::dsGauge, TBorderStyle::bsRaised, {50, 58}, {0, 1}},
    };
    for (const THoja& h : Hojas())
        for (const TCaso& c : casos) {
            SCOPED_TRACE(std::string(h.Nombre) + ", " + c.Nombre);
            TEscena e;
            e.Padre.setStyleSheet(h.Hoja);
            e.Dial->SetStyle(c.Estilo);
            e.Dial->SetBorderStyle(c.Borde);
            e.Dial->SetPosition(100.0);  // the pointer away from the pixels looked at
            const QImage imagen = e.Dial->grab().toImage();
            const int fondo = imagen.pixelColor(c.Fuera).lightness();
            int mayor = 0;
            for (int i = 1; i <= 8; ++i)
                mayor = std::max(mayor,
                                 std::abs(imagen.pixelColor(c.Fuera + i * c.Paso).lightness() - fondo));
            EXPECT_GE(mayor, 40) << "window " << fondo;
        }
}

TEST(UDCDialQt, LosCuadrosAlzadosDeLasMarcasSeVenEnterosSobreLaCara)
{
    // A raised square tick at the top of the face: its lit top edge stands apart from the face.
    for (const THoja& h : Hojas()) {
        SCOPED_TRACE(h.Nombre);
        TEscena e;
        e.Padre.setStyleSheet(h.Hoja);
        TTickSet marcas;
        marcas.SetStyle(TTickSetStyle::tsRaisedSquares);
        marcas.SetRadius(-60);
        marcas.SetSize(8);
        marcas.SetInterval(50);
        e.Dial->TickSets().Add(marcas);
        e.Dial->SetPosition(0.0);
        const QImage imagen = e.Dial->grab().toImage();
        // Position 50 is straight up, 21 pixels above the centre: the square spans y 25 to 32.
        const int cara = imagen.pixelColor(30, 60).lightness();
        int mayor = 0;
        for (int x = 47; x <= 52; ++x)
            mayor = std::max(mayor, std::abs(imagen.pixelColor(x, 25).lightness() - cara));
        EXPECT_GE(mayor, 40) << "face " << cara;
        EXPECT_GE(cara - imagen.pixelColor(50, 32).lightness(), 25) << "the shadowed edge";
    }
}
