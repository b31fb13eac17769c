/*
 * Opens and closes the small "please wait" window and checks its timer and its animated dots. The
 * second test checks that the guard object closes the window when the work throws.
 */
#include "Impresion/UFormEspere.h"

#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QString Puntos(const TFormEspere& F)
{
    return F.findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

}  // namespace

TEST(UFormEspere, PuntosDeNingunoATresYOtraVezUno)
{
    TFormEspere f;
    // No pause on closing, so the test does not have to wait.
    f.EsperaAlCerrar = 0;
    f.Activese_y_Espere();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.size(), QSize(255, 91));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Espere un momento");
    const QTimer* reloj = f.findChild<QTimer*>(QStringLiteral("RelojPuntos"));
    ASSERT_NE(reloj, nullptr);
    EXPECT_TRUE(reloj->isActive());
    EXPECT_EQ(reloj->interval(), 500);

    QStringList vistos{Puntos(f)};
    for (int i = 0; i < 5; ++i) {
        // Each step is called by hand in place of waiting for the 500 ms timer.
        f.AnimarPuntos();
        vistos << Puntos(f);
    }
    // After three dots comes one, not none; the empty text is only seen at the start.
    EXPECT_EQ(vistos, (QStringList{"", ".", "..", "...", ".", ".."}));

    f.Desactivese();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(reloj->isActive());

    f.Activese_y_Espere();  // a second report starts again with no dots
    EXPECT_EQ(Puntos(f), "");
    f.Desactivese();
}

TEST(UFormEspere, LaEsperaActivaCierraLaVentanaAunqueElTrabajoFalle)
{
    TFormEspere f;
    f.EsperaAlCerrar = 0;
    try {
        // Opens the window on construction and closes it on destruction, which stack unwinding
        // runs before the catch is entered.
        TEsperaActiva espera(f);
        EXPECT_TRUE(f.isVisible());
        throw std::runtime_error("falla el informe");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(f.isVisible());
}
