/*
 * Checks the password prompt alone, through the port that program start-up installs, and then as
 * part of loading a protected project. PedirContrasena waits until its dialog closes, so the
 * answers have to be ready first: a timer running in the dialog's own event loop finds the visible
 * prompt and applies the next action. The ports are global, so each test puts them back to null
 * before its later checks, whatever their result.
 */
#include "Comunes/UFormContrasena.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Formulas/UFunciones.h"
#include "Principal/UArranque.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

/// Answers the prompts as they come up, one action each, in order: a timer looks for the
/// visible prompt, so that a prompt shown after the one answered is found too.
class TTecleador {
public:
    explicit TTecleador(std::vector<std::function<void(TFormContrasena&)>> Acciones)
        : FAcciones(std::move(Acciones))
    {
        // The connection belongs to FTimer, a member, so the lambda cannot run once this object is
        // gone.
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TFormContrasena*>(w);
                    f && f->isVisible() && !f->property("respondido").toBool() &&
                    FSiguiente < FAcciones.size()) {
                    // Marked before the action runs, because an action may process events and let
                    // the timer fire again while the same prompt is still visible.
                    f->setProperty("respondido", true);
                    FAcciones[FSiguiente++](*f);
                    // Stops after one prompt: the action may have closed it, and the remaining
                    // pointers in the list may no longer be valid.
                    return;
                }
        });
        FTimer.start(5);
    }
    // Counts actions started, since the index advances before the action is called.
    size_t Hechas() const { return FSiguiente; }

private:
    std::vector<std::function<void(TFormContrasena&)>> FAcciones;
    size_t FSiguiente = 0;
    // Declared last and so destroyed first, which stops the ticks before the actions go away.
    QTimer FTimer;
};

void Escribir(TFormContrasena& F, const QString& Texto, const char* Boton)
{
    F.findChild<QLineEdit*>(QStringLiteral("EContrasena"))->insert(Texto); // as if typed
    F.findChild<QPushButton*>(QString::fromLatin1(Boton))->click();
}

// Answers at once, so a message raised during the load cannot leave the test waiting for a user.
class TMensajesMudos : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string&, bool) override { return 1; }
    void PedirTerminar() override {}
};

} // namespace

TEST(UFormContrasena, ElDialogoPideLaContrasena)
{
    PrepararAplicacion();
    // Taken before the port is uninstalled below, because the test goes on using it directly. A
    // port of another type gives null here.
    auto* puerto = dynamic_cast<TPuertoContrasenaQt*>(&PuertoContrasena());
    // As the other tests expect.
    InstalarPuertoMensajes(nullptr);
    InstalarPuertoContrasena(nullptr);
    FijarRutaLog({});
    FijarRutaConfiguracion({});
    InstalarRegistroFunciones(nullptr);
    // Comes after the globals are reset, so a failure here does not leave them set for the
    // following tests.
    ASSERT_NE(puerto, nullptr);

    TTecleador tecleador({
        [](TFormContrasena& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Contraseña de desbloqueo"));
            EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                      QStringLiteral("Entre la contraseña de desbloqueo"));
            auto* edit = f.findChild<QLineEdit*>(QStringLiteral("EContrasena"));
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit->maxLength(), 8);
            EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("BAceptar"))->isDefault());
            EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("BCancelar"))->text(),
                      QStringLiteral("&Cancelar"));
            edit->insert(QStringLiteral("añoañoaño")); // 9 typed, 8 kept
            EXPECT_EQ(edit->displayText(), QStringLiteral("********"));
            f.findChild<QPushButton*>(QStringLiteral("BAceptar"))->click();
        },
        [](TFormContrasena& f) { Escribir(f, QStringLiteral("abc"), "BCancelar"); },
        [](TFormContrasena& f) {
            QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("EContrasena")), "abc");
            QTest::keyClick(&f, Qt::Key_Escape);
        },
    });
    // The nine letters typed are cut to "añoañoañ", returned with one byte per character. Cancelar
    // and Escape both give nullopt even though "abc" had been entered, so a cancelled prompt
    // differs from an empty password.
    EXPECT_EQ(puerto->PedirContrasena(), std::optional<std::string>("a\xF1oa\xF1oa\xF1"));
    EXPECT_EQ(puerto->PedirContrasena(), std::nullopt);
    EXPECT_EQ(puerto->PedirContrasena(), std::nullopt);
    EXPECT_EQ(tecleador.Hechas(), 3u);
}

TEST(UFormContrasena, UnProyectoProtegidoSeAbreConLaContrasenaTecleada)
{
    const auto proyecto = ProyectoVacio;
    auto p = proyecto();
    p->ListaElementos()->Add(new TParametroDinamico("Tasa"));
    TAdministracion a = p->Administracion();
    a.Proteccion.Ver = true;
    a.Proteccion.PassWord = CodificarContrasena("abc");
    p->SetAdministracion(a);
    TDatosEnMemoria s;
    ASSERT_TRUE(p->GuardarAEspacio(s));

    TPuertoContrasenaQt puerto;
    InstalarPuertoContrasena(&puerto);
    TMensajesMudos mensajes;
    InstalarPuertoMensajes(&mensajes);
    // A single load shows both prompts: after the wrong word it asks again instead of giving up.
    TTecleador tecleador({
        [](TFormContrasena& f) { Escribir(f, QStringLiteral("mal"), "BAceptar"); },
        [](TFormContrasena& f) { Escribir(f, QStringLiteral("abc"), "BAceptar"); },
    });
    auto q = proyecto();
    // Starts as a failure so that Ninguno at the end can only come from the load itself.
    TErrorCarga error = TErrorCarga::NoSeAbre;
    s.SetPosition(0);
    const bool cargado = q->CargarDesdeEspacio(s, error, false);
    // Both ports are local objects, so they have to be uninstalled before the scope ends, and
    // before an ASSERT can return early.
    InstalarPuertoContrasena(nullptr);
    InstalarPuertoMensajes(nullptr);
    EXPECT_TRUE(cargado);
    EXPECT_EQ(tecleador.Hechas(), 2u);
    EXPECT_EQ(error, TErrorCarga::Ninguno);
    ASSERT_EQ(q->ListaElementos()->Count(), 1);
    EXPECT_EQ(q->ListaElementos()->Get(0)->Identificador(), "Tasa");
}
