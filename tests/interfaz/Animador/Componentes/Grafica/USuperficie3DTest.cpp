#include "Animador/Componentes/Grafica/USuperficie3D.h"

#include "Comunes/UErrorProgramacion.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr QSize kTamano(300, 240);

QImage Imagen(const TSuperficie3D& S)
{
    QImage imagen(kTamano, QImage::Format_ARGB32);
    imagen.fill(Qt::black);
    QPainter p(&imagen);
    S.render(p, QRectF(QPointF(0, 0), QSizeF(kTamano)));
    return imagen;
}

/// Pixels that are neither background nor black: the surface and its labels.
QRectF Extension(const QImage& I, QColor Color)
{
    QRectF r;
    for (int y = 0; y < I.height(); ++y)
        for (int x = 0; x < I.width(); ++x) {
            const QColor c = I.pixelColor(x, y);
            if (std::abs(c.red() - Color.red()) + std::abs(c.green() - Color.green()) +
                    std::abs(c.blue() - Color.blue()) <
                60)
                r = r.united(QRectF(x, y, 1, 1));
        }
    return r;
}

/// A 30 x 30 surface over [0, 100]^2 with z from 0 to 100 and the plain colours.
struct TSuperficiePrueba {
    TSuperficie3D S;
    TSuperficiePrueba(double Valor = 50)
    {
        S.resize(kTamano);
        S.Redimensionar(30, 30);
        S.SetRango(TEjeSuperficie::Z, 0, 100);
        S.SetEscalaColor(0, 100);
        for (int i = 1; i <= 30; ++i)
            for (int j = 1; j <= 30; ++j)
                S.FijarCelda(i, j, Valor);
    }
};

} // namespace

TEST(USuperficie3D, LaMallaSeCuentaDesdeUnoYAvisaCadaCambio)
{
    TSuperficie3D s;
    s.SetRango(TEjeSuperficie::Z, -50, 150);
    s.Redimensionar(30, 30);
    EXPECT_EQ(s.Celda(30, 30), 50); // the middle of the Z range
    std::vector<std::pair<int, int>> avisos;
    s.SetOnCambioCelda([&](TSuperficie3D&, int I, int J) { avisos.emplace_back(I, J); });
    s.FijarCelda(1, 30, 7);
    s.FijarCelda(30, 1, 8);
    EXPECT_EQ(s.Celda(1, 30), 7);
    EXPECT_EQ(s.Celda(30, 1), 8);
    EXPECT_EQ(avisos, (std::vector<std::pair<int, int>>{{1, 30}, {30, 1}}));
    for (const auto& [i, j] : {std::pair{0, 1}, {1, 0}, {31, 1}, {1, 31}}) {
        EXPECT_THROW(s.Celda(i, j), TErrorProgramacion);
        EXPECT_THROW(s.FijarCelda(i, j, 0), TErrorProgramacion);
    }
    s.Vaciar();
    EXPECT_EQ(s.Columnas(), 0);
    EXPECT_THROW(s.Celda(1, 1), TErrorProgramacion);
    EXPECT_FALSE(Imagen(s).isNull()); // background only
}

TEST(USuperficie3D, LaEscalaDeColorVaDeBajoAMedioAAlto)
{
    struct Caso {
        double Valor;
        QColor Esperado;
    };
    const TColoresSuperficie colores;
    const Caso casos[] = {{-20, colores.Bajo}, {0, colores.Bajo},   {50, colores.Medio},
                          {100, colores.Alto}, {300, colores.Alto}, {25, QColor(0, 0x80, 0x80)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Valor);
        TSuperficiePrueba t(c.Valor);
        EXPECT_EQ(t.S.ColorDe(c.Valor), c.Esperado);
        // A flat surface is drawn in its colour: a good part of the window shows it.
        const QRectF zona = Extension(Imagen(t.S), c.Esperado);
        EXPECT_GT(zona.width() * zona.height(), 0.2 * kTamano.width() * kTamano.height());
    }
}

TEST(USuperficie3D, GirarMoverYAumentarCambianLaVista)
{
    TSuperficiePrueba t(100); // yellow, to find it
    const QColor amarillo = t.S.Colores().Alto;
    const QRectF antes = Extension(Imagen(t.S), amarillo);
    ASSERT_FALSE(antes.isEmpty());

    t.S.SetCentro(t.S.Centro() + QPointF(30, 20));
    const QRectF movida = Extension(Imagen(t.S), amarillo);
    EXPECT_NEAR(movida.center().x() - antes.center().x(), 30, 2);
    EXPECT_NEAR(movida.center().y() - antes.center().y(), 20, 2);

    t.S.SetCentro(QRectF(t.S.rect()).center());
    t.S.SetAumento(1.5);
    EXPECT_GT(Extension(Imagen(t.S), amarillo).width(), antes.width() * 1.3);
    t.S.SetAumento(1);

    // Turning by the mouse in the rotation mode, moving in the other one.
    const double rotacion = t.S.Rotacion();
    QTest::mousePress(&t.S, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&t.S, QPoint(140, 110));
    QTest::mouseRelease(&t.S, Qt::LeftButton, {}, QPoint(140, 110));
    EXPECT_NE(t.S.Rotacion(), rotacion);
    const QPointF centro = t.S.Centro();
    t.S.SetModoRaton(TModoRatonSuperficie::Mover);
    QTest::mousePress(&t.S, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&t.S, QPoint(110, 95));
    QTest::mouseRelease(&t.S, Qt::LeftButton, {}, QPoint(110, 95));
    EXPECT_EQ(t.S.Centro(), centro + QPointF(10, -5));
}

TEST(USuperficie3D, LosRotulosDeLosEjesNoSeTapanEnNingunaVista)
{
    TSuperficiePrueba t;
    t.S.SetRango(TEjeSuperficie::X, 0, 100);
    t.S.SetRango(TEjeSuperficie::Y, 0, 100);
    struct TVista {
        double Rotacion, Elevacion;
    };
    // The first as a surface opens; then round the box, from low and from high.
    const TVista vistas[] = {{t.S.Rotacion(), t.S.Elevacion()}, {0, 10}, {60, 20},
                             {120, 45}, {200, 30}, {300, 70}};
    for (const TVista& v : vistas) {
        SCOPED_TRACE(std::to_string(v.Rotacion) + " " + std::to_string(v.Elevacion));
        t.S.SetVista(v.Rotacion, v.Elevacion);
        Imagen(t.S);
        const std::vector<QRectF>& r = t.S.Rotulos();
        // Most of the three axes' six marks keep their label.
        EXPECT_GE(r.size(), 12u);
        for (size_t i = 0; i < r.size(); ++i)
            for (size_t j = i + 1; j < r.size(); ++j)
                EXPECT_FALSE(r[i].intersects(r[j])) << i << " " << j;
    }
}

TEST(USuperficie3D, LoCercanoTapaLoLejano)
{
    // A wall along the front edge, the rest low. Seen from just above, the wall hides the low
    // floor behind it: drawn far to near, no low cell shows.
    TSuperficiePrueba t(0);
    for (int i = 1; i <= 30; ++i)
        t.S.FijarCelda(i, 1, 100);
    t.S.SetVista(0, 10);
    const QImage imagen = Imagen(t.S);
    auto cuenta = [&](QColor Color) {
        int n = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                n += std::abs(c.red() - Color.red()) + std::abs(c.green() - Color.green()) +
                         std::abs(c.blue() - Color.blue()) <
                     60;
            }
        return n;
    };
    EXPECT_LT(cuenta(t.S.Colores().Bajo), 50);
    // The wall reaches the floor's front edge: just under it there is no surface left, where
    // cells drawn over the wall would show as a dark band of floor and mesh.
    const QRectF muro = Extension(imagen, t.S.Colores().Medio);
    ASSERT_GT(muro.height(), 40);
    for (int dy = 3; dy <= 20; ++dy) {
        const QColor c = imagen.pixelColor(static_cast<int>(muro.center().x()),
                                           static_cast<int>(muro.bottom()) + dy);
        EXPECT_GT(c.red() + c.green() + c.blue(), 300) << dy << " " << c.name().toStdString();
    }
    // Seen from above, the floor shows.
    t.S.SetVista(0, 60);
    const QImage desdeArriba = Imagen(t.S);
    EXPECT_GT(Extension(desdeArriba, t.S.Colores().Bajo).height(), 20);
    // NaN cells leave holes without breaking the drawing.
    t.S.FijarCelda(2, 2, std::nan(""));
    EXPECT_FALSE(Imagen(t.S).isNull());
}
