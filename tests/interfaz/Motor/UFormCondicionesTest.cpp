/*
 * Drives the simulation conditions dialog the way a user does and checks what it shows, what it
 * refuses and what it stores. Conditions go in through SetCondiciones, the helpers fill boxes and
 * press buttons by object name, and the result is read back from Condiciones() as one array of
 * seven numbers. Tests that need no event loop call show() and click directly; those about focus,
 * keys or modal boxes call exec() and act from the steps of a TGuion, because exec() does not
 * return until the dialog closes. A recorder declared before the dialog collects messages and
 * answers questions, except in the test that installs the real message boxes.
 */
#include "Motor/UFormCondiciones.h"

#include "Motor/UCondicionesAnimador.h"

#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UPuertoMensajesQt.h"
#include "Comunes/UReglasSpinEdit.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

// A recognisable address: the tests only compare it, to see that the scenario pointer survives
// loading and storing.
TEscenario* const kEscenario = reinterpret_cast<TEscenario*>(0x1234); // never dereferenced

TTRVSpinEdit* Spin(const QWidget& W, const char* Nombre)
{
    return Hijo<TTRVSpinEdit>(W, Nombre);
}

// Keyboard focus rests on this inner line edit and not on the spin edit around it, so focus checks
// and key presses must be aimed here.
QLineEdit* Caja(const QWidget& W, const char* Nombre)
{
    return Spin(W, Nombre)->findChild<QLineEdit*>(QStringLiteral("FEdit"));
}

// click() runs the handler before returning, so its effects can be checked on the next line.
// Unlike a mouse click it moves no focus: text still being typed in a box is not committed
// beforehand, and the handler has to deal with it.
void Pulsar(const QWidget& W, const char* Boton)
{
    Hijo<QPushButton>(W, Boton)->click();
}

/// Conditions unlike the defaults in every field.
void Llenar(TCondiciones& C)
{
    // These values also pass the checks made on OK: recording starts at 10, within 2 to 50, and
    // its step 0.5 is not below the step 0.25. The non-zero breakpoint makes the dialog choose
    // ConPQ.
    C.SetTiempoInicial(2);
    C.SetTiempoFinal(50);
    C.SetPaso(0.25);
    C.SetTiempoInicialGrabacion(10);
    C.SetPasoGrabacion(0.5);
    C.SetPuntoQuiebra(20);
    C.SetMetodo(mi_RK3);
    C.SetEscenario(kEscenario);
}

/// The stored values, field by field, for comparing.
using TValores = std::array<double, 7>;

// The method is cast to a number so that a single comparison covers the seven fields. The scenario
// is not among them and has to be compared apart. Exact equality is right here because the values
// are carried over, not computed.
TValores Valores(const TCondiciones& C)
{
    return {C.TiempoInicial(),
            C.TiempoFinal(),
            C.Paso(),
            C.TiempoInicialGrabacion(),
            C.PasoGrabacion(),
            C.PuntoQuiebra(),
            static_cast<double>(C.Metodo())};
}

/// What the six spin edits hold, in the order of TValores (the method aside).
void PonerValores(const QWidget& W, double Inicio, double Fin, double Paso, double InicioGrabacion,
                  double PasoGrabacion)
{
    // The breakpoint box PQen and the method are not touched: a dialog loaded from Llenar keeps 20
    // and mi_RK3 after this call, and tests that want others set them separately.
    Spin(W, "SETiempoInicial")->SetValue(Inicio);
    Spin(W, "SETiempoFinal")->SetValue(Fin);
    Spin(W, "SEPaso")->SetValue(Paso);
    Spin(W, "ESTiempoGrabacion")->SetValue(InicioGrabacion);
    Spin(W, "ESPasoGrabacion")->SetValue(PasoGrabacion);
}

/// Replaces the text of a spin edit's box as the user does, without Enter.
void Teclear(const QWidget& W, const char* Nombre, const QString& Texto)
{
    // Focus comes first so that the box is in the state of one being edited. Selecting everything
    // makes insert() replace the old text instead of adding to it; with an empty Texto it just
    // deletes the selection and leaves the box blank.
    QLineEdit* caja = Caja(W, Nombre);
    caja->setFocus(Qt::OtherFocusReason);
    caja->selectAll();
    caja->insert(Texto);
}

/// Makes the dialog the active window, so that focus changes reach its controls as they do for
/// the user.
bool Activar(QDialog& D)
{
    // Returns false when the window has not become active within QTest's default wait. Callers
    // then leave their step, since focus checks on an inactive window would prove nothing.
    D.activateWindow();
    return QTest::qWaitForWindowActive(&D);
}

} // namespace

// Checks the dialog as built, before any conditions are set.
TEST(UFormCondiciones, LosControles)
{
    TFCondiciones f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Condiciones de Simulación"));
    struct CasoSpin {
        const char* Nombre;
        const char* Grupo;
        QRect Lugar;
        double Incremento;
        bool MinimoCero;
    };
    const CasoSpin spins[] = {
        {"SETiempoInicial", "Tiempo de Simulación", QRect(96, 18, 81, 20), 1, false},
        {"SETiempoFinal", "Tiempo de Simulación", QRect(96, 44, 81, 20), 1, false},
        {"SEPaso", "Integración", QRect(56, 24, 121, 20), 0.1, true},
        {"ESTiempoGrabacion", "Grabacion", QRect(96, 24, 81, 20), 1, false},
        {"ESPasoGrabacion", "Grabacion", QRect(96, 55, 81, 20), 0.1, true},
        // Right of "Punto de parada en:", which Linux fonts draw wider.
        {"PQen", "Puntos de quiebra del simulador", QRect(160, 48, 60, 20), 0.1, false},
    };
    for (const CasoSpin& c : spins) {
        SCOPED_TRACE(c.Nombre);
        TTRVSpinEdit* spin = Spin(f, c.Nombre);
        // The geometry compared below is relative to the parent, so the spin edit must sit
        // directly in its group box for the numbers to mean anything.
        auto* grupo = qobject_cast<QGroupBox*>(spin->parentWidget());
        ASSERT_NE(grupo, nullptr);
        EXPECT_EQ(grupo->title(), QString::fromUtf8(c.Grupo));
        EXPECT_EQ(spin->geometry(), c.Lugar);
        EXPECT_EQ(spin->Increment(), c.Incremento);
        EXPECT_EQ(spin->MinEnabled(), c.MinimoCero);
        // The minimum is 0 in the six boxes, but only the two steps enforce it. The times can go
        // below 0, as the case with a recording start of -1 needs.
        EXPECT_EQ(spin->MinValue(), 0.0);
        EXPECT_FALSE(spin->MaxEnabled());
    }
    auto* metodo = Hijo<QComboBox>(f, "CBMetodo");
    ASSERT_EQ(metodo->count(), 4);
    // The order matters: the combo's index is used as the method's value, so mi_RK3 must be found
    // at index 2 and mi_RK4 at index 3.
    const char* metodos[] = {"Euler", "Runge Kutta 2", "Runge Kutta 3", "Runge Kutta 4"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(metodo->itemText(i), QString::fromLatin1(metodos[i]));
    EXPECT_EQ(metodo->currentIndex(), -1) << "nothing chosen until conditions are set";
    EXPECT_TRUE(Hijo<QRadioButton>(f, "SinPQ")->isChecked());
    EXPECT_EQ(Hijo<QRadioButton>(f, "SinPQ")->text(), QStringLiteral("Sin Punto de parada"));
    EXPECT_EQ(Hijo<QRadioButton>(f, "ConPQ")->text(), QStringLiteral("Punto de parada en:"));
    EXPECT_TRUE(Hijo<QPushButton>(f, "BBAceptar")->isDefault());
    EXPECT_EQ(Hijo<QPushButton>(f, "BBCancelar")->text(), QStringLiteral("&Cancelar"));

    // The recorder has to exist before the button is pressed, or the help request would not reach
    // it.
    TAyudaGrabada ayuda;
    Pulsar(f, "BBAyuda");
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1000});
}

// Loads two sets of conditions into the same dialog, so that the second also has to undo the
// choices the first one made.
TEST(UFormCondiciones, MuestraLoQueRecibe)
{
    TFCondiciones f;
    TCondiciones c;
    Llenar(c);
    f.SetCondiciones(c);
    // The dialog edits conditions of its own, filled from c; later changes to c show only after
    // another SetCondiciones.
    EXPECT_EQ(Valores(f.Condiciones()), Valores(c));
    EXPECT_EQ(f.Condiciones().Escenario(), kEscenario);
    const std::pair<const char*, double> mostrados[] = {
        {"SETiempoInicial", 2},    {"SETiempoFinal", 50},    {"SEPaso", 0.25},
        {"ESTiempoGrabacion", 10}, {"ESPasoGrabacion", 0.5}, {"PQen", 20},
    };
    for (const auto& [nombre, valor] : mostrados) {
        EXPECT_EQ(Spin(f, nombre)->Value(), valor) << nombre;
        // Value and text are checked apart: a box could hold the right number and still display an
        // old or differently formatted one.
        EXPECT_EQ(Spin(f, nombre)->GetText(), QString::fromStdString(NumeroSpinEditATexto(valor)))
            << nombre;
    }
    EXPECT_TRUE(Hijo<QRadioButton>(f, "ConPQ")->isChecked());
    EXPECT_EQ(Hijo<QComboBox>(f, "CBMetodo")->currentIndex(), 2);

    // A breakpoint of 0 stands for none, so the choice must go back from ConPQ to SinPQ.
    c.SetPuntoQuiebra(0);
    c.SetMetodo(mi_RK4);
    f.SetCondiciones(c);
    EXPECT_TRUE(Hijo<QRadioButton>(f, "SinPQ")->isChecked());
    EXPECT_EQ(Hijo<QComboBox>(f, "CBMetodo")->currentIndex(), 3);
}

// OK checks in a fixed order and stops at the first failure: recording start outside the simulated
// time gives 1031, then a zero step or a recording step below it gives 1030, and only then is a
// very long recording put to the user with 1003.
TEST(UFormCondiciones, ComprobacionesAlAceptar)
{
    struct Caso {
        const char* Nombre;
        double Inicio, Fin, Paso, InicioGrabacion, PasoGrabacion;
        int Codigo;     // message shown, 0 for none
        bool Pregunta;  // the confirmation 1003 is asked
        bool Respuesta; // and answered Yes
        bool Cierra;
    };
    // The points are the simulated time over the recording step: 100 / 0.0005 = 200,000 and 100 /
    // 0.001 = 100,000 ask for confirmation, while 100 / 0.002 = 50,000 does not. Both ends are
    // valid recording starts, so 5 and 10 pass where 4.9 and 10.1 fail. With start -1 and
    // recording step 0.5 both checks would fail, and 1031 wins.
    const Caso casos[] = {
        {"grabacion antes del inicio", 5, 10, 1, 4.9, 1, 1031, false, false, false},
        {"grabacion tras el fin", 5, 10, 1, 10.1, 1, 1031, false, false, false},
        {"grabacion desde el inicio", 5, 10, 1, 5, 1, 0, false, false, true},
        {"grabacion desde el fin", 5, 10, 1, 10, 1, 0, false, false, true},
        {"paso de grabacion menor que el paso", 0, 100, 1, 0, 0.5, 1030, false, false, false},
        {"1031 antes que 1030", 0, 100, 1, -1, 0.5, 1031, false, false, false},
        {"paso 0", 0, 100, 0, 0, 1, 1030, false, false, false},
        {"ambos pasos 0", 0, 100, 0, 0, 0, 1030, false, false, false},
        {"200.000 puntos, No", 0, 100, 0.0005, 0, 0.0005, 0, true, false, false},
        {"200.000 puntos, Sí", 0, 100, 0.0005, 0, 0.0005, 0, true, true, true},
        {"100.000 puntos justos", 0, 100, 0.001, 0, 0.001, 0, true, false, false},
        {"50.000 puntos", 0, 100, 0.002, 0, 0.002, 0, false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TMensajesGrabados mensajes;
        mensajes.Respuesta = c.Respuesta;
        TFCondiciones f;
        TCondiciones inicial;
        Llenar(inicial);
        f.SetCondiciones(inicial);
        int avisos = 0;
        // Attached after loading, so that the count covers just what OK stores.
        f.Condiciones().SetOnCambiar([&avisos](TCondiciones&) { ++avisos; });
        // The dialog has to be shown, since isVisible() is what tells a closed dialog from one
        // kept open.
        f.show();
        PonerValores(f, c.Inicio, c.Fin, c.Paso, c.InicioGrabacion, c.PasoGrabacion);
        Pulsar(f, "BBAceptar");

        EXPECT_EQ(f.isVisible(), !c.Cierra);
        if (c.Codigo) {
            ASSERT_EQ(mensajes.Textos.size(), 1);
            // Only the beginning is compared, which leaves room for details after the fixed text.
            EXPECT_TRUE(mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(c.Codigo))))
                << mensajes.Textos[0].toStdString();
            EXPECT_TRUE(mensajes.Errores[0]);
        } else {
            // Questions are recorded apart from messages: answering No keeps the dialog open
            // without any further message.
            EXPECT_TRUE(mensajes.Textos.isEmpty());
        }
        if (c.Pregunta)
            EXPECT_EQ(mensajes.Preguntas, QStringList{DeWin1252(TextoMensaje(1003))});
        else
            EXPECT_TRUE(mensajes.Preguntas.isEmpty());
        if (c.Cierra) {
            EXPECT_EQ(f.result(), QDialog::Accepted);
            // 20 and mi_RK3 come from Llenar, as PonerValores sets neither; storing must leave
            // them as they were.
            const TValores esperados = {c.Inicio,        c.Fin, c.Paso, c.InicioGrabacion,
                                        c.PasoGrabacion, 20,    mi_RK3};
            EXPECT_EQ(Valores(f.Condiciones()), esperados);
            EXPECT_EQ(f.Condiciones().Escenario(), kEscenario);
        } else {
            // A refusal has to come before the first setter, or the conditions would be left half
            // changed.
            EXPECT_EQ(avisos, 0) << "nothing stored";
            EXPECT_EQ(Valores(f.Condiciones()), Valores(inicial));
        }
        f.hide();
    }
}

// The number in PQen counts only with ConPQ chosen: 30 is stored as 30 with it and as 0 with
// SinPQ.
TEST(UFormCondiciones, ElPuntoDeParadaSoloConConPQ)
{
    struct Caso {
        const char* Nombre;
        const char* Eleccion;
        double Guardado;
    };
    const Caso casos[] = {
        {"sin punto de parada", "SinPQ", 0},
        {"con punto de parada", "ConPQ", 30},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TMensajesGrabados mensajes;
        TFCondiciones f;
        f.SetCondiciones(TCondiciones{});
        f.show();
        // The value goes in before the button is chosen, because editing this box can choose ConPQ
        // by itself and the case's choice must have the last word.
        Spin(f, "PQen")->SetValue(30);
        Hijo<QRadioButton>(f, c.Eleccion)->setChecked(true);
        Pulsar(f, "BBAceptar");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.Condiciones().PuntoQuiebra(), c.Guardado);
        EXPECT_EQ(Spin(f, "PQen")->Value(), c.Guardado) << "the stored breakpoint is shown";
    }
}

// Takes a snapshot of the seven fields at each change notice. The first shows step 0.25, recording
// start 10 and recording step 0.5 already stored while breakpoint, method and times still have
// their defaults. The second adds breakpoint 20, mi_RK2 and start 2, the third end 50. Three
// snapshots for seven changed fields also show that four were stored without a notice.
TEST(UFormCondiciones, GuardaEnSuOrden)
{
    TMensajesGrabados mensajes;
    TFCondiciones f;
    f.SetCondiciones(TCondiciones{});
    std::vector<TValores> vistos;
    f.Condiciones().SetOnCambiar([&vistos](TCondiciones& C) { vistos.push_back(Valores(C)); });
    f.show();
    PonerValores(f, 2, 50, 0.25, 10, 0.5);
    Spin(f, "PQen")->SetValue(20);
    Hijo<QRadioButton>(f, "ConPQ")->setChecked(true);
    Hijo<QComboBox>(f, "CBMetodo")->setCurrentIndex(mi_RK2);
    Pulsar(f, "BBAceptar");
    // Recording step, recording start, step (seen), breakpoint, method, start (seen), end (seen).
    const std::vector<TValores> esperados = {
        {0, 100, 0.25, 10, 0.5, 0, mi_Euler},
        {2, 100, 0.25, 10, 0.5, 20, mi_RK2},
        {2, 50, 0.25, 10, 0.5, 20, mi_RK2},
    };
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// Both ways of leaving must return Rejected and keep the loaded conditions, with no notice and no
// message.
TEST(UFormCondiciones, CancelarYEscNoCambianNada)
{
    for (const char* como : {"BBCancelar", "Esc"}) {
        SCOPED_TRACE(como);
        TMensajesGrabados mensajes;
        TFCondiciones f;
        TCondiciones inicial;
        Llenar(inicial);
        f.SetCondiciones(inicial);
        int avisos = 0;
        f.Condiciones().SetOnCambiar([&avisos](TCondiciones&) { ++avisos; });
        TGuion guion({[como](QDialog& d) {
            // Values that OK would accept: recording start 1 lies within 1 to 2 and the two steps
            // are equal. If nothing is stored, it is because of how the dialog was closed.
            PonerValores(d, 1, 2, 0.5, 1, 0.5);
            Hijo<QRadioButton>(d, "SinPQ")->setChecked(true);
            Hijo<QComboBox>(d, "CBMetodo")->setCurrentIndex(mi_Euler);
            // Esc is sent to the line edit inside a spin edit, where the user's focus would be, so
            // the key has to find its way from there to the dialog.
            if (QString::fromLatin1(como) == QStringLiteral("Esc"))
                QTest::keyClick(Caja(d, "SEPaso"), Qt::Key_Escape);
            else
                Pulsar(d, "BBCancelar");
        }});
        EXPECT_EQ(f.exec(), QDialog::Rejected);
        // Proves that the step ran; otherwise unchanged values would mean nothing.
        EXPECT_EQ(guion.Hechos(), 1u);
        EXPECT_EQ(avisos, 0);
        EXPECT_EQ(Valores(f.Condiciones()), Valores(inicial));
        EXPECT_TRUE(mensajes.Textos.isEmpty());
    }
}

TEST(UFormCondiciones, LoTecleadoSinEnterCuenta)
{
    TMensajesGrabados mensajes;
    TFCondiciones f;
    f.SetCondiciones(TCondiciones{});
    bool primeroElPaso = false;
    TGuion guion({[&](QDialog& d) {
        if (!Activar(d))
            return;
        // Read before Teclear, which moves the focus itself.
        primeroElPaso = QApplication::focusWidget() == Caja(d, "SEPaso");
        Teclear(d, "SEPaso", QStringLiteral("0.5"));
        // The box still has the focus and its text is uncommitted, so OK has to take in 0.5 before
        // checking and storing.
        Pulsar(d, "BBAceptar");
    }});
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    EXPECT_TRUE(primeroElPaso) << "the step is first in the tab order";
    EXPECT_EQ(f.Condiciones().Paso(), 0.5);
    EXPECT_TRUE(mensajes.Textos.isEmpty());
}

TEST(UFormCondiciones, UnTextoRechazadoDejaElDialogoAbierto)
{
    // "-1" is a number below the enforced minimum 0 and gets the range message; "1e" and the empty
    // text are not numbers and get the other one.
    for (const char* texto : {"-1", "1e", ""}) {
        SCOPED_TRACE(texto);
        TMensajesGrabados mensajes;
        TFCondiciones f;
        f.SetCondiciones(TCondiciones{});
        bool abierto = false;
        TGuion guion({[&](QDialog& d) {
            if (!Activar(d))
                return;
            Teclear(d, "SEPaso", QString::fromLatin1(texto));
            Pulsar(d, "BBAceptar");
            // Noted before Cancel closes the dialog. Cancel must work with the refused text still
            // in the box and without a second message.
            abierto = d.isVisible();
            EXPECT_EQ(QApplication::focusWidget(), Caja(d, "SEPaso")) << "the user is kept there";
            Pulsar(d, "BBCancelar");
        }});
        EXPECT_EQ(f.exec(), QDialog::Rejected);
        EXPECT_TRUE(abierto);
        ASSERT_EQ(mensajes.Textos.size(), 1) << "one box: the spin edit's own";
        EXPECT_EQ(mensajes.Textos[0],
                  DeWin1252(*texto == '-' ? kNumeroFueraDeRango : kNumeroInvalido));
        EXPECT_EQ(f.Condiciones().Paso(), 1.0);
    }
}

// The refused text is reported twice, once on leaving the box and once on OK, which also brings
// the focus back to it. After 80 is typed the second OK closes with no further message.
TEST(UFormCondiciones, UnaCajaQueQuedoConUnTextoRechazadoNoSeIgnora)
{
    TMensajesGrabados mensajes;
    TFCondiciones f;
    f.SetCondiciones(TCondiciones{});
    bool abierto = false;
    TGuion guion({[&](QDialog& d) {
        if (!Activar(d))
            return;
        Teclear(d, "SETiempoFinal", QStringLiteral("abc"));
        Caja(d, "ESTiempoGrabacion")->setFocus(Qt::TabFocusReason); // left with its error
        ASSERT_EQ(mensajes.Textos.size(), 1);
        Pulsar(d, "BBAceptar");
        abierto = d.isVisible();
        EXPECT_EQ(QApplication::focusWidget(), Caja(d, "SETiempoFinal")) << "back in that box";
        Teclear(d, "SETiempoFinal", QStringLiteral("80"));
        Pulsar(d, "BBAceptar");
    }});
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    EXPECT_TRUE(abierto) << "not closed with a value the box did not show";
    EXPECT_EQ(mensajes.Textos,
              (QStringList{DeWin1252(kNumeroInvalido), DeWin1252(kNumeroInvalido)}));
    EXPECT_EQ(f.Condiciones().TiempoFinal(), 80.0);
}

// The default breakpoint is 0, so the dialog starts on SinPQ. Leaving the box with a new value
// switches to ConPQ, without which OK would store 0 instead of 30.
TEST(UFormCondiciones, CambiarElPuntoDeParadaLoElige)
{
    TMensajesGrabados mensajes;
    TFCondiciones f;
    f.SetCondiciones(TCondiciones{});
    TGuion guion({[&](QDialog& d) {
        if (!Activar(d))
            return;
        Teclear(d, "PQen", QStringLiteral("30"));
        Caja(d, "ESTiempoGrabacion")->setFocus(Qt::TabFocusReason); // leaving the box
        EXPECT_TRUE(Hijo<QRadioButton>(d, "ConPQ")->isChecked());
        Pulsar(d, "BBAceptar");
    }});
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    EXPECT_EQ(f.Condiciones().PuntoQuiebra(), 30.0);
}

TEST(UFormCondiciones, LaConfirmacionEnSuCaja)
{
    // The program's own question box: "&Sí" stores, "&No" and Cancel keep the dialog open.
    TPuertoMensajesQt puerto;
    // The installed port is a local object, so it has to be taken out again at the end of the
    // test, before it is destroyed.
    InstalarPuertoMensajes(&puerto);
    for (const QMessageBox::StandardButton boton :
         {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Yes}) {
        SCOPED_TRACE(boton);
        TFCondiciones f;
        f.SetCondiciones(TCondiciones{});
        QString pregunta;
        TGuion guion({
            [](QDialog& d) {
                PonerValores(d, 0, 100, 0.0005, 0, 0.0005);
                QPushButton* aceptar = Hijo<QPushButton>(d, "BBAceptar");
                // The click is handed to Despues because it opens the modal question, and would
                // not return to this step until that box was answered.
                TGuion::Despues([aceptar] { aceptar->click(); });
            },
            [&](QDialog& d) {
                auto* caja = qobject_cast<QMessageBox*>(&d);
                ASSERT_NE(caja, nullptr);
                pregunta = caja->text();
                EXPECT_EQ(caja->button(QMessageBox::Yes)->text(), QString::fromUtf8("&Sí"));
                caja->button(boton)->click();
            },
            [](QDialog& d) { Pulsar(d, "BBCancelar"); }, // when it stayed open
        });
        const int resultado = f.exec();
        EXPECT_EQ(pregunta, DeWin1252(TextoMensaje(1003)));
        if (boton == QMessageBox::Yes) {
            EXPECT_EQ(resultado, QDialog::Accepted);
            // Two steps, the dialog and the question, when Yes closes it; after No or Cancel the
            // dialog is still there and a third step has to cancel it.
            EXPECT_EQ(guion.Hechos(), 2u);
            EXPECT_EQ(f.Condiciones().PasoGrabacion(), 0.0005);
        } else {
            EXPECT_EQ(resultado, QDialog::Rejected);
            EXPECT_EQ(guion.Hechos(), 3u);
            EXPECT_EQ(f.Condiciones().PasoGrabacion(), 1.0);
        }
    }
    InstalarPuertoMensajes(nullptr);
}

TEST(UFormCondiciones, NadaSeCortaConLetraMayor)
{
    EsperarCortados<TFCondiciones>();
}

namespace {

/// Edits the simulation part of a pair of its own, as the animation conditions dialog does.
class TDialogoConPar : public TFCondiciones {
public:
    // The counters belong to the test, so the last release can still be read after the dialog is
    // gone.
    explicit TDialogoConPar(int& Creados, int& Liberados) : FCreados(Creados), FLiberados(Liberados)
    {
    }
    // Releasing has to start here: once the base destructor runs, FPar is gone and a virtual call
    // no longer reaches this class's LiberarCondiciones.
    ~TDialogoConPar() override { Liberar(); }
    // Null until CrearCondiciones has run.
    TCondicionesAnimador* Par() const { return FPar.get(); }

protected:
    // The pointer returned leads inside the pair, which FPar owns. It must never be deleted on its
    // own, only let go through LiberarCondiciones.
    TCondiciones* CrearCondiciones() override
    {
        ++FCreados;
        FPar = std::make_unique<TCondicionesAnimador>();
        return &FPar->CondicionesSimulacion();
    }
    void LiberarCondiciones() override
    {
        ++FLiberados;
        FPar.reset();
    }

private:
    int& FCreados;
    int& FLiberados;
    std::unique_ptr<TCondicionesAnimador> FPar;
};

} // namespace

// Creation cannot happen in the base constructor, where the override is not yet reachable, so the
// pair is expected once SetCondiciones has been called. From then on the same pair must serve
// loading and storing, and be released exactly once, on destruction.
TEST(UFormCondiciones, UnDialogoDerivadoCreaYLiberaLasCondicionesQueEdita)
{
    TMensajesGrabados mensajes;
    int creados = 0, liberados = 0;
    {
        TDialogoConPar f(creados, liberados);
        TCondiciones c;
        Llenar(c);
        f.SetCondiciones(c);
        ASSERT_NE(f.Par(), nullptr);
        // The same object, not a copy: what OK stores lands directly in the pair.
        EXPECT_EQ(&f.Condiciones(), &f.Par()->CondicionesSimulacion());
        f.show();
        Spin(f, "SETiempoFinal")->SetValue(60);
        Pulsar(f, "BBAceptar");
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.Par()->CondicionesSimulacion().TiempoFinal(), 60);
        EXPECT_EQ(f.Par()->CondicionesSimulacion().Escenario(), kEscenario);
        EXPECT_EQ(creados, 1);
        EXPECT_EQ(liberados, 0);
    }
    EXPECT_EQ(liberados, 1);
}
