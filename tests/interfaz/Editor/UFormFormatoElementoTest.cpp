/*
 * Covers the dialog that picks size, name placement, name direction and colour for several
 * selected icons at once. It starts from the values the icons share, follows the clicks, and
 * returns a TFormatoElegido whose flags tell which properties were changed; the icons themselves
 * stay as they were. Name direction and placement depend on each other, so the order of the clicks
 * matters.
 */
#include "Editor/UFormFormatoElemento.h"

#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Editor/ApoyoGrafico.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TIcono = TGraficoPrueba<TParametroDinamico>;

// Sets just the three properties the test varies. The caller owns the icon, and the dialog is
// given plain pointers, so the icons are declared before the dialog and outlive it.
std::unique_ptr<TIcono> Icono(const char* Nombre, uint8_t Tamano, TLocacion L, TOrientacion O)
{
    auto e = std::make_unique<TIcono>(TTipoElemento::Parametro, TRectangulo{0, 0, 20, 20}, Nombre);
    e->GetVariablesGraficas().SetTamano(Tamano);
    e->GetVariablesGraficas().LocatName = L;
    e->GetVariablesGraficas().OrientName = O;
    return e;
}

} // namespace

TEST(UFormFormatoElemento, SeleccionMixtaYClics)
{
    // The sizes differ, 150 and 100, so no size button may be checked; placement and direction
    // agree and are shown.
    auto a = Icono("A", 150, TLocacion::ln_Abajo, TOrientacion::on_Vertical);
    auto b = Icono("B", 100, TLocacion::ln_Abajo, TOrientacion::on_Vertical);
    TAyudaGrabada ayuda;
    TFormFormatoElemento f;
    f.SetElementosSeleccionados({a.get(), b.get()});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    for (QRadioButton* r : {f.RB75, f.RB100, f.RB150, f.RB200})
        EXPECT_FALSE(r->isChecked()) << r->objectName().toStdString();
    // Vertical names: above, below and centre disabled, below become left.
    EXPECT_TRUE(f.RBVertical->isChecked());
    EXPECT_FALSE(f.RBArriba->isEnabled());
    EXPECT_FALSE(f.RBAbajo->isEnabled());
    EXPECT_FALSE(f.RBCentro->isEnabled());
    EXPECT_TRUE(f.RBIzquierda->isChecked());
    EXPECT_FALSE(f.Formato().CambioTamano);

    QTest::mouseClick(f.RBHorizontal, Qt::LeftButton);
    EXPECT_TRUE(f.RBCentro->isEnabled());
    // The restriction works both ways: vertical names rule out the centre, and choosing the centre
    // now disables vertical.
    QTest::mouseClick(f.RBCentro, Qt::LeftButton);
    EXPECT_TRUE(f.RBCentro->isChecked());
    EXPECT_FALSE(f.RBVertical->isEnabled());
    QTest::mouseClick(f.RB200, Qt::LeftButton);

    // The colour dialog answers once with a colour and once cancelled.
    std::vector<std::optional<TColor>> respuestas = {0x0000FF, std::nullopt};
    // Takes the next answer from the queue. There are two answers for two clicks on the colour
    // button; a further call would find the vector empty.
    f.SetSelectorColor([&](TColor) {
        auto r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    });
    QTest::mouseClick(f.SBUnColor, Qt::LeftButton);
    QTest::mouseClick(f.SBUnColor, Qt::LeftButton);
    QTest::mouseClick(f.FlatButton1, Qt::LeftButton);
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1042});

    const TFormatoElegido e = f.Formato();
    EXPECT_TRUE(e.CambioTamano && e.CambioUbicacionNombre && e.CambioDireccionNombre &&
                e.CambioColor);
    EXPECT_EQ(e.Tamano, 200);
    // The placement has gone from below, through the left imposed by vertical names, to the centre
    // that was clicked.
    EXPECT_EQ(e.UbicacionNombre, TLocacion::ln_Centro);
    EXPECT_EQ(e.DireccionNombre, TOrientacion::on_Horizontal);
    EXPECT_EQ(e.Color, 0x0000FFu) << "a cancelled colour dialog keeps the colour chosen";
    EXPECT_EQ(f.Elementos().size(), 2u);
    // Nothing was applied: the dialog only hands its choice over.
    EXPECT_EQ(a->GetVariablesGraficas().Tamano(), 150);
    EXPECT_EQ(a->GetVariablesGraficas().LocatName, TLocacion::ln_Abajo);
}

TEST(UFormFormatoElemento, NadaCortado) { EsperarCortados<TFormFormatoElemento>(); }
