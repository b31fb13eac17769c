/*
 * Drives a list box that shows a diagram's elements as text rows, three for an element: its name,
 * its definition and a separator, with clones left out. The fixture builds one project and hands
 * it to the element creator, the controller and the list, so all of them see the same elements.
 * Tests call LlenarLBEcuaciones first, since the rows they read come from it, then look rows up by
 * position or text. A double click leads from a row through the properties dialog to the
 * controller, whose undo list and selection are then examined.
 */
#include "Editor/UListBoxEcuaciones.h"

#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// A diagram of every kind the editor makes, a clone of the parameter among them.
class UListBoxEcuaciones : public testing::Test {
protected:
    // CrearListasDiagrama comes first because the creator adds its elements to the project's
    // lists. The creation order matters to the tests: the parameter and the level come first, so
    // their definitions are expected in rows 1 and 4.
    void SetUp() override
    {
        CrearListasDiagrama(*FProyecto);
        FCreador.SetDatosProyecto(FProyecto.get());
        Parametro = Crear(TTipoElemento::Parametro, 100, 100);
        Parametro->SetDefinicion("5");
        TElemento* nivel = Crear(TTipoElemento::Nivel, 300, 100);
        // The line break inside the definition checks that a definition of several lines still
        // takes a single row.
        nivel->SetDefinicion("Parametro_1\r\n* 2");
        Crear(TTipoElemento::Flujo, 320, 110, nivel);
        // The x position is worked out from the current element count, so with 3 elements present
        // the next goes to 280, and with 4 to 340; the elements don't pile up on one spot.
        for (const TTipoElemento t :
             {TTipoElemento::Retardo, TTipoElemento::Multiplicador, TTipoElemento::Auxiliar,
              TTipoElemento::Exogena, TTipoElemento::Valor_Anterior, TTipoElemento::Submodelo,
              TTipoElemento::FIS, TTipoElemento::RetardoMaterial})
            Crear(t, 100 + 60 * FProyecto->ListaElementos()->Count(), 200);
        Crear(TTipoElemento::Clon, 600, 100, Parametro);
        FManejador.SetDatosProyecto(FProyecto.get());
        Lista.SetDatosProyecto(FProyecto.get());
        Lista.SetManejadorElementos(&FManejador);
        Lista.resize(400, 600);
    }

    // The failure is reported with EXPECT because ASSERT can't be used in a function that returns
    // a value. A null result is therefore still returned to the caller.
    TElemento* Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen = nullptr)
    {
        auto* e = dynamic_cast<TElemento*>(FCreador.Crear(Tipo, X, Y, Origen));
        EXPECT_NE(e, nullptr) << int(Tipo);
        return e;
    }

    /// The row's text and attached number.
    std::pair<QString, int> Fila(int I) const
    {
        // The row must exist, since QListWidget::item gives null outside the range. An item
        // without a number would read as 0, which is also the index of the first element.
        const QListWidgetItem* it = Lista.item(I);
        return {it->text(), it->data(Qt::UserRole).toInt()};
    }

    /// The first row that shows Texto.
    int FilaDe(const QString& Texto) const
    {
        for (int i = 0; i < Lista.count(); ++i)
            if (Lista.item(i)->text() == Texto)
                return i;
        // Callers that add 1 to reach the definition row get row 0 when the name is absent, which
        // holds a name and not a definition, so their comparison still fails.
        return -1;
    }

    // Declared first so that it is destroyed last: the creator, the controller and the list hold
    // plain pointers to the project.
    std::unique_ptr<TDatosProyectoTarvesino> FProyecto = ProyectoVacio();
    TCreadorElementos FCreador;
    TManejadorElementos FManejador;
    TElemento* Parametro = nullptr;
    TListBoxEcuaciones Lista;
};

} // namespace

// Walks the project's elements beside the rows. The counter esperadas holds the row where the next
// block of three should begin, and it moves on just for elements that aren't clones.
TEST_F(UListBoxEcuaciones, TresFilasPorElementoSinClones)
{
    Lista.LlenarLBEcuaciones();
    const TListaElementosDinamico& elementos = *FProyecto->ListaElementos();
    int esperadas = 0;
    for (int i = 0; i < elementos.Count(); ++i) {
        const TElemento* e = elementos.Get(i);
        if (e->Tipo() == TTipoElemento::Clon)
            continue;
        SCOPED_TRACE(e->Identificador());
        // Makes sure that all three rows of the block exist before Fila dereferences their items.
        ASSERT_LT(esperadas + 2, Lista.count());
        // The name row carries the element's index in the project's list, not its position among
        // the rows; this is how a row leads back to its element. The other two rows carry marks
        // instead.
        EXPECT_EQ(Fila(esperadas), std::make_pair(DeWin1252(e->Identificador()), i));
        EXPECT_EQ(Fila(esperadas + 1).second, TListBoxEcuaciones::kMarcaDefinicion);
        EXPECT_TRUE(Fila(esperadas + 1).first.startsWith(QStringLiteral(" = ")));
        EXPECT_EQ(Fila(esperadas + 2),
                  std::make_pair(QStringLiteral(" "), int(TListBoxEcuaciones::kMarcaSeparador)));
        esperadas += 3;
    }
    EXPECT_EQ(Lista.count(), esperadas);
    // For twelve elements, one of them a clone, this gives 33 rows.
    EXPECT_EQ(esperadas, 3 * (elementos.Count() - 1));  // one clone
    EXPECT_EQ(Fila(1).first, QStringLiteral(" = 5"));
    // The carriage return and the line feed each become a blank, hence the two blanks before the
    // asterisk.
    EXPECT_EQ(Fila(4).first, QStringLiteral(" = Parametro_1  * 2"));  // one row per equation
    // An element without a definition keeps its second row, with just the prefix, so the blocks
    // stay three rows long.
    EXPECT_EQ(Fila(FilaDe(QStringLiteral("Auxiliar_1")) + 1).first, QStringLiteral(" = "));

    // Without project data the list is empty.
    Lista.SetDatosProyecto(nullptr);
    // The refill has to remove the rows of the earlier project, not merely add none.
    Lista.LlenarLBEcuaciones();
    EXPECT_EQ(Lista.count(), 0);
}

// Compares pictures of the same row taken before and after the element's state changes. The list
// isn't refilled in between, so painting must read the state from the element itself.
TEST_F(UListBoxEcuaciones, ElIconoDiceSiLaEcuacionEsValida)
{
    Lista.LlenarLBEcuaciones();
    Lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Lista));
    const QRect icono = Lista.visualItemRect(Lista.item(0)).adjusted(0, 0, 0, 0);
    // Grabs an 18 pixel wide strip at the left of the first row, where the icon is drawn. Name and
    // position are the same in both pictures, so a difference comes from the state.
    auto captura = [&] {
        Lista.viewport()->repaint();
        return Lista.viewport()->grab(QRect(icono.left(), icono.top(), 18, icono.height())).toImage();
    };
    Parametro->SetElemOk(true);
    const QImage valido = captura();
    Parametro->SetElemOk(false);
    const QImage invalido = captura();
    EXPECT_NE(valido, invalido);
    // The separator row is a line across the list.
    const QRect sep = Lista.visualItemRect(Lista.item(2));
    const QImage linea = Lista.viewport()->grab(sep).toImage();
    // Close to the right edge, the pixel at half height must differ from the one at the top of the
    // row: the line reaches across the list and doesn't fill the row.
    const int x = Lista.viewport()->width() - 2;
    EXPECT_NE(linea.pixel(x, sep.height() / 2), linea.pixel(x, 0));
}

// Follows an edit from the double click to the undo list. The list must show the new definition
// afterwards while its current row and its number of rows stay the same.
TEST_F(UListBoxEcuaciones, DobleClicAbreElDialogoYConservaLaFila)
{
    TMensajesGrabados mensajes;
    Lista.LlenarLBEcuaciones();
    const int nivel = FilaDe(QStringLiteral("Nivel_1"));
    ASSERT_GE(nivel, 0);
    TElemento* visto = nullptr;
    // The script has to exist before the double click, because the dialog is handled while the
    // click is being processed. It notes the edited element so that the checks below can use it.
    TGuion guion({[&](QDialog& D) {
        auto& f = dynamic_cast<TFormPropiedadesElemento&>(D);
        visto = f.ElementoEnEdicion();
        f.MDefinicion->setPlainText(QStringLiteral("7 * 3"));
        // The first button applies the change and the second closes the dialog; closing with
        // Cancel doesn't take back what was already applied.
        f.BBEstablecer->click();
        f.BBCancelar->click();
    }});
    Lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Lista));
    // A double click on the definition row edits the element named in the row above.
    Lista.setCurrentRow(nivel + 1);
    const QPoint centro = Lista.visualItemRect(Lista.item(nivel + 1)).center();
    QTest::mouseClick(Lista.viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(Lista.viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(guion.Hechos(), 1u);
    // The pointer is the project's own element, as the selection check at the end shows, so it can
    // be used after the dialog has gone.
    ASSERT_NE(visto, nullptr);
    EXPECT_EQ(visto->Identificador(), "Nivel_1");
    EXPECT_EQ(Lista.currentRow(), nivel + 1);
    EXPECT_EQ(Lista.count(), 3 * (FProyecto->ListaElementos()->Count() - 1));
    // The change went through the controller as an undoable command, checked.
    EXPECT_EQ(visto->Definicion(), "7 * 3");
    EXPECT_TRUE(mensajes.Textos.isEmpty()) << mensajes.Textos.join(u'|').toStdString();
    // Exactly one command must be there before it is undone; undoing it brings back the original
    // definition with its line break.
    ASSERT_EQ(FManejador.ListaOrdenesDeshacer().Count(), 1);
    EXPECT_EQ(Lista.item(nivel + 1)->text(), QStringLiteral(" = 7 * 3"));
    FManejador.DesHacer();
    EXPECT_EQ(visto->Definicion(), "Parametro_1\r\n* 2");
    // The element was selected alone for the dialog.
    auto* elementos = dynamic_cast<TListaElementos*>(FProyecto->ListaElementos());
    ASSERT_NE(elementos, nullptr);
    EXPECT_EQ(elementos->UnicoElementoSeleccionado(), visto);
}

TEST_F(UListBoxEcuaciones, SeparadoresYFilasSinElementoNoAbrenNada)
{
    Lista.LlenarLBEcuaciones();
    // Should a dialog open against expectation, the script closes it and its count shows it.
    TGuion guion({[](QDialog& D) { D.reject(); }});
    Lista.DobleClicEnFila(2);   // separator
    Lista.DobleClicEnFila(-1);  // nothing selected
    // One past the last row, the upper counterpart of -1.
    Lista.DobleClicEnFila(Lista.count());
    EXPECT_EQ(guion.Hechos(), 0u);
    // Without a controller nothing opens either.
    Lista.SetManejadorElementos(nullptr);
    Lista.DobleClicEnFila(0);
    EXPECT_EQ(guion.Hechos(), 0u);
    Lista.SetManejadorElementos(&FManejador);
    // The same row opens a dialog once the controller is back, which shows that the zero before
    // came from its absence and that the script does count.
    Lista.DobleClicEnFila(0);
    EXPECT_EQ(guion.Hechos(), 1u);
}
