/*
 * Tests the dialog that edits the values of a simulation's levels, using real motors that run a
 * tiny model in which N grows by 1 a step. A test prepares a motor, hands it to the dialog, types
 * into the grid and closes it, then often runs the motor: the final value minus the number of
 * steps tells which value the run started from. The grid commits its text through the event loop,
 * so the typing helpers let events pass before anything is checked. Motors stay owned by the tests
 * and are declared before the dialog that points to them, so that they outlive it.
 */
#include "Motor/UFormModificarVariables.h"

#include "Comunes/UPuertoMensajesQt.h"

#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class UFormModificarVariables : public ::testing::Test {
protected:
    // Runs when the test's own motors are gone but the project and the message recorder still
    // exist, so that no pending call is left for the next test.
    void TearDown() override { InvocadorPrincipal().AtenderPendientes(); }

    /// A level N of dimension Dimension that grows by 1 a step, run from 0 to Fin with DT and
    /// recording step 1, pausing at the recorded point Quiebre when it is not 0.
    std::unique_ptr<TMotorTarvesino> Motor(double Fin, double Quiebre, int32_t Dimension = 1)
    {
        // Adds N and F to the shared project on each call. A test that wants several motors over
        // the same model calls this once and prepares the others itself.
        auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0", Dimension);
        FProyecto.Flujo("F", "1", nullptr, n, Dimension);
        return MotorPreparado(FProyecto, Fin, Quiebre);
    }

    TMensajesGrabados FMensajes;
    TProyectoMotores FProyecto;
};

QTableWidget* Rejilla(const QWidget& W)
{
    return Hijo<QTableWidget>(W, "SGVariables");
}

/// The cell is committed, and the message of a refused text shown, in two turns of the event
/// loop; counting turns rather than time keeps a loaded machine from cutting them short.
void Atender()
{
    // One turn more than the two needed.
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        QCoreApplication::processEvents();
}

/// The editor open on the grid's cell (Fila, 1); reaching a cell opens one.
QLineEdit* Editor(QDialog& D, int Fila)
{
    QTableWidget* rejilla = Rejilla(D);
    rejilla->setCurrentCell(Fila, 1);
    // Setting the cell that is already current opens no editor. If the first search finds none,
    // editItem asks for one and the second pass looks again.
    for (int intento = 0; intento < 2; ++intento) {
        // Editors of cells left before stay hidden until they are deleted.
        for (QLineEdit* editor : rejilla->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor;
        rejilla->editItem(rejilla->item(Fila, 1));
    }
    ADD_FAILURE() << "no editor on row " << Fila;
    return nullptr;
}

/// Types Texto into the value of row Fila and leaves the cell with Enter, as the user does.
void Teclear(QDialog& D, int Fila, const QString& Texto)
{
    // A failed assertion leaves only this helper, not the test. Without the wait after Return, the
    // grid would still hold the old text when the caller reads it.
    QLineEdit* editor = Editor(D, Fila);
    ASSERT_NE(editor, nullptr);
    editor->setText(Texto);
    QTest::keyClick(editor, Qt::Key_Return);
    Atender();
}

/// Column Columna of every row.
QStringList Columna(const QWidget& W, int Columna)
{
    QStringList textos;
    for (int fila = 0; fila < Rejilla(W)->rowCount(); ++fila)
        textos << Rejilla(W)->item(fila, Columna)->text();
    return textos;
}

} // namespace

// Without a motor the grid has 30 rows; with one it has a row for each component of the level, so
// dimension 3 gives N[1] to N[3]. The flow F gets no row, and only the value column can be edited.
TEST_F(UFormModificarVariables, LosControlesYUnaFilaPorComponente)
{
    TFormModificarVariables f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificar Variables"));
    EXPECT_EQ(f.size(), QSize(358, 353));
    EXPECT_EQ(Hijo<QLabel>(f, "LVariables")->text(),
              QString::fromUtf8("Variables de Simulación editables"));
    QTableWidget* rejilla = Rejilla(f);
    EXPECT_EQ(rejilla->rowCount(), 30);
    ASSERT_EQ(rejilla->columnCount(), 2);
    EXPECT_EQ(rejilla->horizontalHeaderItem(0)->text(), QStringLiteral("Nombre Variable"));
    EXPECT_EQ(rejilla->horizontalHeaderItem(1)->text(), QStringLiteral("Valor Actual"));
    EXPECT_EQ(Hijo<QPushButton>(f, "BBAceptar")->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(Hijo<QPushButton>(f, "BBCancelar")->text(), QStringLiteral("&Cancelar"));

    auto m = Motor(10, 0, 3);
    ASSERT_TRUE(f.SetMotor(m.get()));
    EXPECT_EQ(f.NumeroDeVariablesDisponibles(), 3);
    EXPECT_EQ(Columna(f, 0), (QStringList{"N[1]", "N[2]", "N[3]"}));
    EXPECT_EQ(Columna(f, 1), (QStringList{"0", "0", "0"}));
    EXPECT_FALSE(rejilla->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(rejilla->item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(UFormModificarVariables, NadaSeCortaConLetraMayor)
{
    EsperarCortados<TFormModificarVariables>();
}

// The decimal sign is the point, so "1,5" is refused, with the variable's name on a second line of
// the message, and the cell goes back to 0.
TEST_F(UFormModificarVariables, UnTextoQueNoEsNumeroMuestra1024YDevuelveElValor)
{
    auto m = Motor(10, 0);
    TFormModificarVariables f;
    ASSERT_TRUE(f.SetMotor(m.get()));
    f.show();
    Teclear(f, 0, QStringLiteral("1,5"));
    ASSERT_EQ(FMensajes.Textos.size(), 1);
    EXPECT_EQ(FMensajes.Textos[0], DeWin1252(TextoMensaje(1024)) + "\r\nN");
    EXPECT_EQ(Rejilla(f)->item(0, 1)->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.ListaVariables()[0].Modificado);

    // The value as shown, retyped, is no change; a number is shown as the model writes it.
    Teclear(f, 0, QStringLiteral("0"));
    EXPECT_FALSE(f.ListaVariables()[0].Modificado);
    // Blanks around the number are accepted and the text is rewritten: " 2.50 " is stored as 2.5
    // and shown as "2.5".
    Teclear(f, 0, QStringLiteral(" 2.50 "));
    EXPECT_TRUE(f.ListaVariables()[0].Modificado);
    EXPECT_EQ(f.ListaVariables()[0].Valor, 2.5);
    EXPECT_EQ(Rejilla(f)->item(0, 1)->text(), QStringLiteral("2.5"));
    EXPECT_EQ(FMensajes.Textos.size(), 1);
}

TEST_F(UFormModificarVariables, ElCuadroDelError1024SaleUnaSolaVezSobreElDialogo)
{
    auto m = Motor(10, 0);
    TPuertoMensajesQt puerto;
    // Real boxes are needed here, because the point is what happens when one takes the focus from
    // the open editor. The port is local and is taken out again after exec().
    InstalarPuertoMensajes(&puerto);
    TFormModificarVariables f;
    ASSERT_TRUE(f.SetMotor(m.get()));
    QStringList dialogos;
    TGuion guion({
        [&](QDialog& d) {
            dialogos << d.objectName();
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d))
                return;
            QLineEdit* editor = Editor(d, 0);
            editor->setText(QStringLiteral("abc"));
            // Return opens the modal error box, so the key press is put off until this step has
            // ended and the next one can attend to the box.
            TGuion::Despues([editor] { QTest::keyClick(editor, Qt::Key_Return); });
        },
        [&](QDialog& d) {
            dialogos << d.objectName();
            d.accept();
        },
        [&](QDialog& d) {
            dialogos << d.objectName();
            // Back on the grid: the box took the editor's focus without a second check.
            TGuion::Despues([&d] { Hijo<QPushButton>(d, "BBCancelar")->click(); });
        },
    });
    f.exec();
    InstalarPuertoMensajes(nullptr);
    // A second check of the same text would put another FormMensaje in third place.
    EXPECT_EQ(dialogos,
              (QStringList{"FormModificarVariables", "FormMensaje", "FormModificarVariables"}));
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(Rejilla(f)->item(0, 1)->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.ListaVariables()[0].Modificado);
}

TEST_F(UFormModificarVariables, AceptarConUnTextoSinTerminarNoCierraSiNoEsNumero)
{
    // A click by program leaves the editor open; a mouse click takes its focus first, which
    // ends the editing before OK is handled.
    struct Caso {
        const char* Nombre;
        std::function<void(QPushButton*)> Pulsar;
    };
    const Caso casos[] = {
        {"click", [](QPushButton* b) { b->click(); }},
        {"raton", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
    };
    (void)Motor(10, 0); // the model
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // The recorder is shared by both cases, so the counts below start from zero in each.
        FMensajes.Textos.clear();
        auto m = MotorPreparado(FProyecto, 10, 0);
        TFormModificarVariables f;
        ASSERT_TRUE(f.SetMotor(m.get()));
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        auto* aceptar = Hijo<QPushButton>(f, "BBAceptar");
        QLineEdit* editor = Editor(f, 0);
        // The editor must really hold the focus, or the mouse click would have none to take away.
        editor->setFocus();
        editor->setText(QStringLiteral("x"));
        c.Pulsar(aceptar);
        Atender();
        EXPECT_TRUE(f.isVisible());
        EXPECT_NE(f.result(), QDialog::Accepted);
        // One message whichever way the editing ended: the text must not be reported both on
        // losing the focus and by OK.
        EXPECT_EQ(FMensajes.Textos.size(), 1);

        // The first editor may be closed by now, so it is looked up again.
        editor = Editor(f, 0);
        editor->setFocus();
        editor->setText(QStringLiteral("7"));
        c.Pulsar(aceptar);
        Atender();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(FMensajes.Textos.size(), 1);
        m->Iniciar();
        EsperarEstado(*m, esParado);
        // 7 plus the 10 steps of the run.
        EXPECT_EQ(m->ValoresElementosCadena("N", 0), 17) << "the run started from 7";
    }
}

// On a stopped motor OK changes where the next run starts: 50 is typed and points 0 to 3 record 50
// to 53. On a paused one it changes the current value: 100 replaces 53 and points 4 to 6 record
// 101 to 103. The 100 itself is not in the series, because point 3 had been recorded before the
// pause.
TEST_F(UFormModificarVariables, ParadoEscribeValoresInicialesYEnPausaValoresActuales)
{
    auto m = Motor(6, 3);
    {
        TFormModificarVariables f;
        ASSERT_TRUE(f.SetMotor(m.get()));
        f.show();
        Teclear(f, 0, QStringLiteral("50"));
        Hijo<QPushButton>(f, "BBAceptar")->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(m->EstadoSimulacion(), esParado);
    // Connected before the start, so that the first point is recorded too.
    TGrabadorCorrida g;
    g.Conectar(*m);
    m->Iniciar();
    EsperarEstado(*m, esPausa);
    EXPECT_EQ(g.Serie("N"), (std::vector<double>{50, 51, 52, 53}));
    {
        TFormModificarVariables f;
        ASSERT_TRUE(f.SetMotor(m.get()));
        EXPECT_EQ(Rejilla(f)->item(0, 1)->text(), QStringLiteral("53"));
        f.show();
        Teclear(f, 0, QStringLiteral("100"));
        Hijo<QPushButton>(f, "BBAceptar")->click();
    }
    EXPECT_EQ(m->EstadoSimulacion(), esPausa) << "OK leaves the run paused";
    m->Iniciar();
    EsperarEstado(*m, esParado);
    EXPECT_EQ(g.Serie("N"), (std::vector<double>{50, 51, 52, 53, 101, 102, 103}));
}

TEST_F(UFormModificarVariables, CancelarReanudaElMotorQueCorriaSinEscribir)
{
    // An end this far away keeps the motor running through the three cases.
    auto m = Motor(100000000, 0);
    m->Iniciar();
    struct Caso {
        const char* Nombre;
        std::function<void(TFormModificarVariables&)> Cerrar;
    };
    const Caso casos[] = {
        {"Cancelar", [](auto& f) { Hijo<QPushButton>(f, "BBCancelar")->click(); }},
        {"Esc", [](auto& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"cerrar la ventana", [](auto& f) { f.close(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TFormModificarVariables f;
        ASSERT_TRUE(f.SetMotor(m.get()));
        // Taking the motor pauses it, which gives the dialog steady values to show.
        EXPECT_EQ(m->EstadoSimulacion(), esPausa);
        const double antes = m->ValoresElementosCadena("N", 0);
        f.show();
        // So low that it could not go unnoticed: even after the whole run of 100,000,000 steps the
        // level would still be negative, and so below the value read before.
        Teclear(f, 0, QStringLiteral("-1E9"));
        c.Cerrar(f);
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(m->EstadoSimulacion(), esReproduccion);
        m->Pausa();
        // The value is read only once the motor has come to rest.
        ASSERT_TRUE(m->EsperarEstacionado());
        EXPECT_GE(m->ValoresElementosCadena("N", 0), antes) << "nothing was written";
        // Running again, as the next case expects to find it.
        m->Iniciar();
    }
    m->Detener();
}

// Two motors share one model, so their rows carry the same name and only the row's position tells
// them apart.
TEST_F(UFormModificarVariables, ConVariosMotoresCadaFilaVaASuMotor)
{
    auto* n = FProyecto.Elemento<TNivelDinamico>("N", "0");
    FProyecto.Flujo("F", "1", nullptr, n);
    std::vector<std::unique_ptr<TMotorTarvesino>> motores;
    for (int i = 0; i < 2; ++i) {
        motores.push_back(std::make_unique<TMotorTarvesino>());
        PonerCondiciones(*motores.back(), 0, 4, 1, 1);
        motores.back()->SetDatosProyecto(&FProyecto.Datos);
        ASSERT_TRUE(motores.back()->PuedeIniciar());
    }
    TFormModificarVariables f;
    ASSERT_TRUE(f.SetListaMotores({motores[0].get(), motores[1].get()}, 2));
    EXPECT_EQ(Columna(f, 0), (QStringList{"N", "N"}));
    f.show();
    // Row 1 belongs to the second motor. Over 4 steps it goes from 10 to 14, while the first goes
    // from its own 0 to 4; a value written to the wrong motor would swap the results.
    Teclear(f, 1, QStringLiteral("10"));
    Hijo<QPushButton>(f, "BBAceptar")->click();
    for (auto& m : motores) {
        m->Iniciar();
        EsperarEstado(*m, esParado);
    }
    EXPECT_EQ(motores[0]->ValoresElementosCadena("N", 0), 4);
    EXPECT_EQ(motores[1]->ValoresElementosCadena("N", 0), 14);
}
