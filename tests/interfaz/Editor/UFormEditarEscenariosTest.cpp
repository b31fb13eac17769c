/*
 * Drives the scenario editor with real clicks and key presses over lists that belong to its
 * opener. SetListas passes the scenarios, the elements and the scenario in use; the dialog then
 * edits the scenario list directly, which is why the checks look at the opener's list as well as
 * at the widgets. The steps of the long test depend on their order, because rows and names shift
 * as scenarios are created, renamed and deleted.
 */
#include "Editor/UFormEditarEscenarios.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// What the opener keeps of a project: its scenarios (Base, then Alto), its elements and the
/// scenario in use.
struct TDuenoPrueba {
    TDuenoPrueba()
    {
        escenarios.Add(std::make_unique<TEscenario>("Base"));
        escenarios.Add(std::make_unique<TEscenario>("Alto"));
        // One constant parameter is enough to see that a new scenario receives an item for it.
        auto* p = new TParametroDinamico("P");
        p->SetDefinicion("3");
        elementos.Add(p);
        enUso = escenarios.Get(0);
    }
    TListaEscenarios escenarios;
    TListaElementosDinamico elementos;
    // Not owned: it points at an entry of escenarios, which holds the object.
    TEscenario* enUso = nullptr;
};

// The click goes to the viewport because visualItemRect gives viewport coordinates. The ASSERT
// leaves this helper alone, so a missing row is reported but the calling test carries on.
void ClicEnFila(QListWidget* Lista, int Fila)
{
    QListWidgetItem* item = Lista->item(Fila);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(Lista->viewport(), Qt::LeftButton, {},
                      Lista->visualItemRect(item).center());
}

} // namespace

TEST(UFormEditarEscenarios, CrearElegirYEliminarConElRatonYElTeclado)
{
    TMensajesGrabados mensajes;
    TDuenoPrueba dueno;
    TFormEditarEscenarios f;
    f.SetListas(dueno.escenarios, &dueno.elementos, dueno.enUso);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificar Escenarios"));
    ASSERT_EQ(f.LEscenarios->count(), 2);
    EXPECT_EQ(f.BnCambiar->text(), QStringLiteral("Crear Nuevo"));
    EXPECT_FALSE(f.BnCambiar->isEnabled());
    EXPECT_FALSE(f.BnEliminar->isEnabled());
    EXPECT_FALSE(f.BBAceptar->isEnabled());

    // A name with an accent and blanks around it.
    QTest::keyClicks(f.EEscenarios, QStringLiteral(" Óptimo "));
    EXPECT_TRUE(f.BnCambiar->isEnabled());
    QTest::mouseClick(f.BnCambiar, Qt::LeftButton);
    ASSERT_EQ(dueno.escenarios.Count(), 3);
    // The blanks are trimmed and the name is stored in Windows-1252, where D3 is Ó; the row on
    // screen shows the Unicode form.
    EXPECT_EQ(dueno.escenarios.Get(2)->Nombre(), "\xD3ptimo");
    EXPECT_EQ(dueno.escenarios.Get(2)->Count(), 1) << "one item for the parameter";
    EXPECT_EQ(f.LEscenarios->item(2)->text(), QStringLiteral("Óptimo"));
    EXPECT_TRUE(f.EEscenarios->text().isEmpty()) << "back to Nuevo";
    EXPECT_TRUE(f.Cambio());

    // A duplicate in other capitals: message, nothing created.
    QTest::keyClicks(f.EEscenarios, QStringLiteral("ALTO"));
    QTest::mouseClick(f.BnCambiar, Qt::LeftButton);
    EXPECT_EQ(dueno.escenarios.Count(), 3);
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_TRUE(mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1034))));

    // A click shows the name and offers renaming, deleting and choosing.
    ClicEnFila(f.LEscenarios, 1);
    EXPECT_EQ(f.EEscenarios->text(), QStringLiteral("Alto"));
    EXPECT_EQ(f.BnCambiar->text(), QStringLiteral("Cambiar Nombre"));
    // The box holds the name the scenario already has, so there is nothing to rename until another
    // text is typed.
    EXPECT_FALSE(f.BnCambiar->isEnabled());
    EXPECT_TRUE(f.BnEliminar->isEnabled());
    EXPECT_TRUE(f.BBAceptar->isEnabled());
    QTest::keyClicks(f.EEscenarios, QStringLiteral("Medio")); // replaces the selected text
    QTest::mouseClick(f.BnCambiar, Qt::LeftButton);
    EXPECT_EQ(dueno.escenarios.Get(1)->Nombre(), "Medio");

    // Deleting the scenario in use makes the first one the chosen.
    ClicEnFila(f.LEscenarios, 0);
    // The list was Base, Medio, Óptimo; without Base, index 0 is Medio, and that is the scenario
    // now chosen.
    QTest::mouseClick(f.BnEliminar, Qt::LeftButton);
    EXPECT_EQ(dueno.escenarios.Count(), 2);
    EXPECT_EQ(f.EscenarioSeleccionado(), dueno.escenarios.Get(0));
    EXPECT_EQ(f.EscenarioSeleccionado()->Nombre(), "Medio");

    // Row 1 is Óptimo by now. Accepting returns the row selected, which differs from the one
    // chosen automatically after the deletion.
    ClicEnFila(f.LEscenarios, 1);
    QTest::mouseClick(f.BBAceptar, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.EscenarioSeleccionado(), dueno.escenarios.Get(1));
}

TEST(UFormEditarEscenarios, NadaCortado) { EsperarCortados<TFormEditarEscenarios>(); }
