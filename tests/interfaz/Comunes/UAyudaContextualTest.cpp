// Context help as a user reaches it: F1 and Ctrl+F1 in a dialog, its help button, and the help
// button of a message raised over it all open the same topic.
#include "Comunes/UAyudaContextual.h"

#include "Animador/Componentes/Imagen/UFormPropiedades.h"
#include "Animador/Componentes/Resultados/UFormPropiedadesGrafica.h"
#include "ApoyoDialogos.h"
#include "Comunes/UFormAdministracion.h"
#include "Comunes/UFormEstadisticas.h"
#include "Comunes/UFormMensaje.h"
#include "Editor/UFormEditarTabla.h"
#include "Editor/UFormFormatoFlujo.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Influencias/UFormPropiedadesElementoInfluencias.h"
#include "Motor/UFormCondiciones.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

/// Shows W as the active window and answers where the keyboard focus is in it.
QWidget* Activar(QWidget& W)
{
    // Keys go to the focused widget of the active window, so the call waits until W is active
    // before it looks for the focus.
    W.show();
    W.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&W));
    QWidget* foco = QApplication::focusWidget();
    // With no focus at all, or with the focus in another window, W itself is the target, so that a
    // key press still reaches the window under test.
    return foco && W.isAncestorOf(foco) ? foco : &W;
}

}  // namespace

// Checks three ways to the same topic for a series of dialogs. The dialogs are built by functions,
// so that each one exists just during its own turn.
TEST(UAyudaContextual, F1YCtrlF1EnCadaDialogoAbrenElTemaDeSuBotonAyuda)
{
    struct Caso {
        const char* Nombre;
        std::function<std::unique_ptr<QDialog>()> Crear;
        // The topic number expected from the keys and from the button alike.
        int32_t Contexto;
        const char* Boton;  // the dialog's help button, or null when it also closes the dialog
    };
    const Caso casos[] = {
        {"condiciones", [] { return std::make_unique<TFCondiciones>(); }, 1000, "BBAyuda"},
        {"estadisticas", [] { return std::make_unique<TFormEstadisticas>(); }, 1084, "BitBtn2"},
        {"administracion", [] { return std::make_unique<TFormAdministracion>(); }, 1084,
         "BBAyuda"},
        {"tabla", [] { return std::make_unique<TFormEditarTabla>(); }, 1048, "BBAyuda"},
        {"formato de flujo", [] { return std::make_unique<TFormFormatoFlujo>(); }, 1043,
         "FlatButton1"},
        {"elemento de influencias",
         [] { return std::make_unique<TFormPropiedadesElementoInfluencias>(); }, 1107, "BBAyuda"},
        {"imagen", [] { return std::make_unique<TFormPropiedades>(); }, 1081, "BAyuda"},
        {"sistema difuso", [] { return std::make_unique<TFormContenedorEditorFis>(); }, 2004,
         "BBAyuda"},
        {"grafica", [] { return std::make_unique<TFormPropiedadesGrafica>(); }, 1061, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // A fresh recorder for each case starts empty, and being declared before the dialog it
        // stays installed until the dialog is gone.
        TAyudaGrabada ayuda;
        std::unique_ptr<QDialog> dialogo = c.Crear();
        QWidget* foco = Activar(*dialogo);
        QTest::keyClick(foco, Qt::Key_F1);
        QTest::keyClick(foco, Qt::Key_F1, Qt::ControlModifier);
        // Sent between the real help keys and the button; if it opened help, the list would be one
        // longer than expected.
        QTest::keyClick(foco, Qt::Key_F1, Qt::ShiftModifier);  // not a help key
        if (c.Boton)
            Hijo<QPushButton>(*dialogo, c.Boton)->click();
        // Round brackets make this a count and a value: three copies of the topic, such as 1000,
        // 1000, 1000, or two without a button. Braces would make a list of the two numbers.
        const std::vector<int32_t> esperados(c.Boton ? 3 : 2, c.Contexto);
        EXPECT_EQ(ayuda.Contextos, esperados);
    }
}

TEST(UAyudaContextual, ElTemaSigueLaPaginaDelEditorDifuso)
{
    TAyudaGrabada ayuda;
    TFormContenedorEditorFis dialogo;
    // Indexed by the page number of the editor, so the order must follow that of its pages.
    const int32_t kPaginas[] = {2004, 2008, 2013, 2016, 2019};
    for (int pagina = 0; pagina < 5; ++pagina) {
        dialogo.General->setCurrentIndex(pagina);
        // Activar runs again for each page, because changing the page can move the focus to
        // another widget.
        QTest::keyClick(Activar(dialogo), Qt::Key_F1);
        // Stops the test before back(), which is undefined on an empty vector.
        ASSERT_FALSE(ayuda.Contextos.empty());
        EXPECT_EQ(ayuda.Contextos.back(), kPaginas[pagina]) << pagina;
    }
}

TEST(UAyudaContextual, UnaVentanaSinTemaPropioTomaElDeSuDuenoOElDelPrincipal)
{
    TAyudaGrabada ayuda;
    // Declared before the window whose callback refers to it, so it outlives that callback.
    int32_t seleccion = 1046;

    // A window of the main window's kind: F1 and Ctrl+F1 alike.
    QMainWindow principal;
    auto* zona = new QWidget(&principal);
    principal.setCentralWidget(zona);
    auto* editor = new QLineEdit(zona);
    auto* caja = new QVBoxLayout(zona);
    caja->addWidget(editor);
    // The topic is given as a function and set on zona, not on the main window or the line edit;
    // the windows below have to find it through their parents.
    FijarContextoAyuda(zona, [&] { return seleccion; });

    struct Caso {
        const char* Nombre;
        std::function<std::unique_ptr<QWidget>()> Crear;
        std::vector<int32_t> Esperados;  // after F1 then Ctrl+F1
    };
    const Caso casos[] = {
        {"dialogo de una ventana con tema",
         [&] {
             // The dialog is a window of its own, yet its parent is zona, so the search for a
             // topic can go on from the dialog to its owner. The line edit gives it a place for
             // the focus.
             auto d = std::make_unique<QDialog>(zona);
             new QLineEdit(d.get());
             return d;
         },
         {1046, 1046}},
        {"dialogo sin dueno", [] { return std::make_unique<QDialog>(); }, {1000, 1000}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // The recorder is shared by the cases here, so it is emptied before each.
        ayuda.Contextos.clear();
        std::unique_ptr<QWidget> w = c.Crear();
        QWidget* foco = Activar(*w);
        QTest::keyClick(foco, Qt::Key_F1);
        QTest::keyClick(foco, Qt::Key_F1, Qt::ControlModifier);
        EXPECT_EQ(ayuda.Contextos, c.Esperados);
    }

    ayuda.Contextos.clear();
    Activar(principal);
    // The focus starts in a child of zona, so the key has to climb one level to find the topic.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F1);
    QTest::keyClick(editor, Qt::Key_F1, Qt::ControlModifier);
    // The callback holds a reference, so the next F1 must give 1045; a topic stored when it was
    // set would still give 1046.
    seleccion = 1045;  // the topic is asked for when help is
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(ayuda.Contextos, (std::vector<int32_t>{1046, 1046, 1045}));
}

TEST(UAyudaContextual, LaAyudaDeUnMensajeAbreElTemaDeLaVentanaSobreLaQueSale)
{
    TAyudaGrabada ayuda;
    TFormEstadisticas estadisticas;
    // The statistics window has to be the active one before the message shows, since the message
    // has no parent that could lead to it.
    Activar(estadisticas);
    TFormMensaje mensaje;
    mensaje.Preparar("Un error", true);
    QWidget* foco = Activar(mensaje);
    Hijo<QPushButton>(mensaje, "BAyuda")->click();
    QTest::keyClick(foco, Qt::Key_F1);
    // 1084 is the topic of the statistics dialog; a parentless window without this link would give
    // 1000, as in the test above.
    EXPECT_EQ(ayuda.Contextos, (std::vector<int32_t>{1084, 1084}));
}
