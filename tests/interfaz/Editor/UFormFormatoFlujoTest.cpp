/*
 * Checks two small dialogs that report a choice without applying it. The flow format dialog reads
 * a flow's direction and mirroring into radio buttons and shows a matching sample image; the
 * sector description dialog converts text between the stored Windows-1252 form and the editor's
 * Unicode.
 */
#include "Editor/UFormDescripcionSector.h"
#include "Editor/UFormFormatoFlujo.h"

#include "Comunes/UElementosDinamicos.h"
#include "Editor/UPropiedadesGraficas.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers with two fixed flags, which is what the dialog's opening state is checked against; the
// channel ends are default points.
struct TFlujoPrueba : IFlujoGrafico {
    TFlujoPrueba(bool Hor, bool Esp) : Hor(Hor), Esp(Esp) {}
    bool FlujoHor() const override { return Hor; }
    bool Espejo() const override { return Esp; }
    TPunto ExtremoOrigenCanal() const override { return {}; }
    TPunto ExtremoDestinoCanal() const override { return {}; }
    bool Hor, Esp;
};

} // namespace

TEST(UFormFormatoFlujo, AbreConElFormatoDelFlujoYSuMuestra)
{
    struct Caso {
        bool Hor, Espejo;
        const char* Imagen;
    };
    for (const Caso c : {Caso{true, false, "FLJNH"}, Caso{false, false, "FLJNV"},
                         Caso{true, true, "FLJIH"}, Caso{false, true, "FLJIV"}}) {
        SCOPED_TRACE(c.Imagen);
        TFlujoPrueba flujo(c.Hor, c.Espejo);
        TFormFormatoFlujo f;
        f.SetFlujo(&flujo);
        EXPECT_EQ(f.RBOrientInvertida->isChecked(), c.Espejo);
        EXPECT_EQ(f.RBPosVertical->isChecked(), !c.Hor);
        EXPECT_EQ(f.ImagenMostrada(), QString::fromLatin1(c.Imagen));
        EXPECT_EQ(f.Normal(), !c.Espejo);
        EXPECT_EQ(f.Horizontal(), c.Hor);
    }
    // The four previews differ from one another.
    const QImage nh = ImagenFormatoFlujo(true, true).toImage();
    EXPECT_NE(nh, ImagenFormatoFlujo(false, true).toImage());
    EXPECT_NE(nh, ImagenFormatoFlujo(true, false).toImage());
    EXPECT_NE(ImagenFormatoFlujo(false, false).toImage(), ImagenFormatoFlujo(true, false).toImage());

    TAyudaGrabada ayuda;
    // This dialog gets no flow, so what it shows after the two clicks comes from the buttons
    // alone.
    TFormFormatoFlujo f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::mouseClick(f.RBOrientInvertida, Qt::LeftButton);
    QTest::mouseClick(f.RBPosVertical, Qt::LeftButton);
    EXPECT_EQ(f.ImagenMostrada(), QStringLiteral("FLJIV"));
    EXPECT_FALSE(f.Normal());
    EXPECT_FALSE(f.Horizontal());
    QTest::mouseClick(f.FlatButton1, Qt::LeftButton);
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1043});
}

TEST(UFormDescripcionSector, MuestraYDevuelveLaDescripcionConCrLf)
{
    TParametroDinamico sector("Poblaci\xF3n");
    // The stored text separates lines with CR LF, whereas QPlainTextEdit returns a bare LF.
    // Descripcion has to restore the CR and the encoding, or an unchanged text would come back
    // different.
    sector.SetDescripcion("l\xEDnea 1\r\nl\xEDnea 2");
    TFormDescripcionSector f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Descripción Sector"));
    f.SetSector(&sector);
    EXPECT_EQ(f.lbNombreSector->text(), QStringLiteral("Población"));
    EXPECT_EQ(f.mmDescripcion->toPlainText(), QStringLiteral("línea 1\nlínea 2"));
    EXPECT_EQ(f.Descripcion(), "l\xEDnea 1\r\nl\xEDnea 2");
    // appendPlainText starts a new paragraph, so a line break made inside the editor must also
    // come out as CR LF.
    f.mmDescripcion->appendPlainText(QStringLiteral("tres"));
    EXPECT_EQ(f.Descripcion(), "l\xEDnea 1\r\nl\xEDnea 2\r\ntres");
    EXPECT_EQ(sector.Descripcion(), "l\xEDnea 1\r\nl\xEDnea 2") << "the dialog changes nothing";
}

TEST(UFormFormatoFlujo, NadaCortado)
{
    EsperarCortados<TFormFormatoFlujo>();
    EsperarCortados<TFormDescripcionSector>();
}
