/*
 * Checks the pen style and pen width combo boxes, first through their selection values and then
 * through the pixels they paint. The drawing test renders single items into an off-screen image
 * and probes chosen pixels, so its coordinates depend on the 120 x 20 item size and on the sample
 * box's margins.
 */
#include "Principal/UCombos.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QStringList Items(const QComboBox& Combo)
{
    QStringList items;
    for (int i = 0; i < Combo.count(); ++i)
        items << Combo.itemText(i);
    return items;
}

/// Item Indice drawn in a 120 x 20 rectangle at the origin.
QImage Item(const TComboPluma& Combo, int Indice)
{
    QImage imagen(120, 20, QImage::Format_RGB32);
    QPainter p(&imagen);
    // Without antialiasing each pixel is either ink or background, which lets the tests count rows
    // and find exact line ends.
    p.setRenderHint(QPainter::Antialiasing, false);
    Combo.DibujarItem(p, imagen.rect(), Indice, false);
    return imagen;
}

// Pixel (118, 1), near the top right corner, serves as the background reference, so an item must
// leave it unpainted by box, line or text.
bool Tinta(const QImage& Imagen, int X, int Y)
{
    return Imagen.pixelColor(X, Y) != Imagen.pixelColor(118, 1);  // the background's colour
}

}  // namespace

TEST(UCombos, EstilosDePluma)
{
    Tpenstylecombo combo;
    EXPECT_EQ(Items(combo),
              (QStringList{"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"}));
    EXPECT_FALSE(combo.isEditable());
    struct Caso {
        int Valor;
        int Seleccion;
    };
    // From item 2: 7 or more, or a negative style, changes nothing; 6 has no item.
    for (const Caso c : {Caso{4, 4}, Caso{0, 0}, Caso{7, 2}, Caso{-1, 2}, Caso{6, -1}}) {
        SCOPED_TRACE(c.Valor);
        // Starting each case from item 2 makes a rejected value show as 2 instead of the previous
        // case's result.
        combo.setCurrentIndex(2);
        combo.SetSelection(c.Valor);
        EXPECT_EQ(combo.Selection(), c.Seleccion);
    }
    combo.SetStyleList();
    EXPECT_EQ(combo.count(), 6) << "filled again, not twice";
}

TEST(UCombos, AnchosDePluma)
{
    Tpenwidthcombo combo;
    EXPECT_EQ(Items(combo), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    combo.setCurrentIndex(-1);
    EXPECT_EQ(combo.Selection(), 0) << "nothing selected";
    combo.SetSelection(10);
    EXPECT_EQ(combo.Selection(), 10);
    EXPECT_EQ(combo.currentIndex(), 9);
    // A width beyond the list drops the selection of 10 and reads as 0, whereas the style list
    // keeps its item for 7.
    combo.SetSelection(12);
    EXPECT_EQ(combo.Selection(), 0);
    combo.SetSelection(1);
    EXPECT_EQ(combo.currentText(), QStringLiteral("1"));
}

TEST(UCombos, DibujoDeLosItems)
{
    // The sample box covers x 3 to 47 and y 3 to 16; its line crosses the middle row (y 10).
    Tpenstylecombo estilos;
    const QImage solido = Item(estilos, 0);
    EXPECT_FALSE(Tinta(solido, 48, 10));
    EXPECT_TRUE(Tinta(solido, 47, 16));
    EXPECT_FALSE(Tinta(solido, 47, 17));
    for (int x = 3; x <= 47; ++x)
        EXPECT_TRUE(Tinta(solido, x, 10)) << x;
    const QImage transparente = Item(estilos, 5);
    // Columns 3 and 47 belong to the frame, so only the 43 between them can show that no line is
    // drawn.
    for (int x = 4; x <= 46; ++x)
        EXPECT_FALSE(Tinta(transparente, x, 10)) << x;
    EXPECT_TRUE(Tinta(transparente, 3, 10)) << "the box is framed";
    int huecos = 0;
    const QImage punteado = Item(estilos, 2);
    for (int x = 4; x <= 46; ++x)
        huecos += Tinta(punteado, x, 10) ? 0 : 1;
    EXPECT_GT(huecos, 10);

    Tpenwidthcombo anchos;
    for (const int indice : {0, 4, 9}) {
        SCOPED_TRACE(indice);
        const QImage imagen = Item(anchos, indice);
        int grosor = 0;
        for (int y = 4; y <= 15; ++y)
            grosor += Tinta(imagen, 25, y) ? 1 : 0;
        // Index 4 is width 5, so column 25 has five inked rows; 12 is the count of rows scanned
        // inside the frame.
        EXPECT_EQ(grosor, std::min(indice + 1, 12));
        EXPECT_FALSE(Tinta(imagen, 7, 10)) << "the line runs 5 pixels inside the box";
        EXPECT_TRUE(Tinta(imagen, 8, 10));
        EXPECT_TRUE(Tinta(imagen, 42, 10));
        EXPECT_FALSE(Tinta(imagen, 43, 10));
        // Glyph shapes vary with the font, so one inked pixel in the area is enough.
        bool texto = false;
        for (int x = 50; x < 70; ++x)
            for (int y = 0; y < 20; ++y)
                texto = texto || Tinta(imagen, x, y);
        EXPECT_TRUE(texto) << "the text 50 pixels right";
    }
}
