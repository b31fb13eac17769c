/*
 * Exercises the project administration dialog from two sides. Some tests build the form directly,
 * load it with SetDatos, act on its widgets and read Datos back after Aceptar. Others call
 * VerAdministracion on a project, which does not return until the dialog closes, so a TGuion with
 * one step per dialog turn is set up beforehand and Hechos confirms that the steps ran. The
 * fixture puts the dialog function in a global hook and takes it out again. Stored text uses one
 * byte per character and CR LF line ends while the widgets hold Unicode and LF, so many
 * expectations are about that conversion.
 */
#include "Comunes/UFormAdministracion.h"

#include "ApoyoDialogos.h"
#include "Comunes/UArchivoIni.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UFormEstadisticas.h"
#include "Comunes/UFormProteger.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoContrasena.h"
#include "Formulas/UFunciones.h"
#include "Principal/UArranque.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives a new project whose title has an accented letter stored as one byte and whose description
// has a CR LF, so showing and saving it goes through both conversions. The scripted tests compare
// with these values: changing one here changes what they must expect.
std::unique_ptr<TDatosProyectoTarvesino> Proyecto()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    PonerListasVacias(*p);
    TAdministracion a;
    a.Titulo = "Poblaci\xF3n";
    a.Descripcion = "Crece\r\ny decrece";
    a.Autor = "Ana";
    a.Proteccion.PassWord = CodificarContrasena("abc"); // no restriction: nothing is asked
    p->SetAdministracion(a);
    return p;
}

QLineEdit* Edit(const QWidget& W, const char* Nombre)
{
    return Hijo<QLineEdit>(W, Nombre);
}

void Pulsar(const QWidget& W, const char* Boton)
{
    Hijo<QPushButton>(W, Boton)->click();
}

/// Presses Boton once control is back in the event loop (for a button that opens a dialog).
void PulsarDespues(const QWidget& W, const char* Boton)
{
    // click() runs the button's slots before it returns, so pressing at once would open the second
    // dialog inside the script step still running for the first. The button is looked up now, and
    // the dialog that owns it must still exist when the delayed click runs.
    QPushButton* boton = Hijo<QPushButton>(W, Boton);
    TGuion::Despues([boton] { boton->click(); });
}

/// The administration dialog as the program shows it: through the project's command.
class UFormAdministracion : public ::testing::Test {
protected:
    // The hook outlives the test, so TearDown clears it; otherwise the next test would start with
    // this dialog already installed.
    void SetUp() override { InstalarDialogoAdministracion(&MostrarDialogoAdministracion); }
    void TearDown() override { InstalarDialogoAdministracion(nullptr); }
};

} // namespace

TEST_F(UFormAdministracion, LosControles)
{
    TFormAdministracion f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Administración de proyecto"));
    EXPECT_EQ(f.size(), QSize(496, 220));
    const std::pair<const char*, const char*> textos[] = {
        {"BBAceptar", "&Aceptar"},
        {"BBCancelar", "&Cancelar"},
        {"BBEstadisticas", "&Estadísticas"},
        {"BBPassword", "Con&traseña"},
        {"BBAyuda", "Ay&uda"},
    };
    for (const auto& [nombre, texto] : textos)
        EXPECT_EQ(Hijo<QPushButton>(f, nombre)->text(), QString::fromUtf8(texto)) << nombre;
    const std::pair<const char*, const char*> etiquetas[] = {
        {"STTitulo", "Título del pro&yecto"},
        {"STDescripcion", "&Descripción"},
        {"STAutor", "&Autor"},
    };
    for (const auto& [nombre, texto] : etiquetas)
        EXPECT_EQ(Hijo<QLabel>(f, nombre)->text(), QString::fromUtf8(texto)) << nombre;
    // SetDatos has not been called, so this fixes what a newly built dialog returns.
    EXPECT_EQ(f.Datos(), TAdministracion{}) << "all empty and zero";

    TAyudaGrabada ayuda;
    Pulsar(f, "BBAyuda");
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1084});
}

TEST_F(UFormAdministracion, LimitesDeTituloYAutor)
{
    struct Caso {
        const char* Edit;
        int Limite;
    };
    // For the title, 105 keys leave 100 characters; for the author, 85 keys leave 80. The second
    // half then loads texts 20 over the limit, which has to restrict typing without shortening
    // what was already stored.
    for (const Caso c : {Caso{"ETitulo", 100}, Caso{"EAutor", 80}}) {
        SCOPED_TRACE(c.Edit);
        TFormAdministracion f;
        f.SetDatos(TAdministracion{});
        QLineEdit* edit = Edit(f, c.Edit);
        QTest::keyClicks(edit, QString(c.Limite + 5, u'x'));
        EXPECT_EQ(edit->text().size(), c.Limite);

        // A longer one stored by other means is shown whole and handed back whole.
        TAdministracion largo;
        // Both fields get the same length, so in the title round the author has 120 characters, 40
        // over its own limit, and still has to come back whole. A QLineEdit maxLength also
        // truncates text set by the program, so a fixed one of 100 would fail here.
        largo.Titulo = std::string(c.Limite + 20, 't');
        largo.Autor = std::string(c.Limite + 20, 'a');
        f.SetDatos(largo);
        EXPECT_EQ(edit->text().size(), c.Limite + 20);
        QTest::keyClicks(edit, QStringLiteral("zz"));
        EXPECT_EQ(edit->text().size(), c.Limite + 20) << "nothing more can be typed";
        Pulsar(f, "BBAceptar");
        EXPECT_EQ(f.Datos().Titulo, largo.Titulo);
        EXPECT_EQ(f.Datos().Autor, largo.Autor);
    }
}

TEST_F(UFormAdministracion, LaDescripcion)
{
    TFormAdministracion f;
    TAdministracion a;
    // The literal is split after \xA0 because a hex escape takes in as many hex digits as follow:
    // joined, the "f" of "fin" would become part of the escape.
    a.Descripcion = "uno\r\ndos\nmixto\xA0"
                    "fin"; // as stored, a stray LF and a hard space
    f.SetDatos(a);
    auto* memo = Hijo<QPlainTextEdit>(f, "MDescripcion");
    // toPlainText() returns a hard space as an ordinary one, so what is read here cannot tell the
    // two apart. The saved text below still has to contain \xA0.
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("uno\ndos\nmixto fin"));
    Pulsar(f, "BBAceptar");
    EXPECT_EQ(f.Datos().Descripcion, a.Descripcion) << "untouched, its bytes stay";

    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("tres"));
    Pulsar(f, "BBAceptar");
    // Once the text is edited, its line ends are all written as CR LF, so the lone LF after "dos"
    // gains a CR. Before the edit the same LF came back as it was. The hard space survives in both
    // cases.
    EXPECT_EQ(f.Datos().Descripcion, "uno\r\ndos\r\nmixto\xA0"
                                     "fin\r\ntres");
}

TEST_F(UFormAdministracion, LaDescripcionNoPasaDeLoQueElArchivoGuarda)
{
    // The limit applies to the text as stored, not as shown: a line end takes two bytes, and an
    // emoji, two UTF-16 units in the widget, takes one.
    constexpr int kLimite = TDatosEnMemoria::kLargoMaximoCadena;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one "?" once stored
    struct Caso {
        const char* Nombre;
        std::string Antes;
        QString Pegado;
        std::string Guardado;
    };
    const Caso casos[] = {
        {"cabe justo", "", QString(kLimite, u'a'), std::string(kLimite, 'a')},
        {"se corta lo pegado", "ab\r\ncd", QString(40000, u'x'),
         "ab\r\ncd" + std::string(kLimite - 6, 'x')},
        {"un fin de línea es CR LF", "", QString(kLimite - 1, u'a') + QStringLiteral("\nb"),
         std::string(kLimite - 1, 'a')},
        {"lo guardado que crece con sus fines de línea", std::string(kLimite - 1, 'a') + "\n",
         QStringLiteral("b"), std::string(kLimite - 1, 'a')},
        {"un par suplente no se parte", "", QString(kLimite - 2, u'a') + emoji + emoji + emoji,
         std::string(kLimite - 2, 'a') + "??"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TFormAdministracion f;
        TAdministracion a;
        a.Descripcion = c.Antes;
        f.SetDatos(a);
        auto* memo = Hijo<QPlainTextEdit>(f, "MDescripcion");
        memo->moveCursor(QTextCursor::End);
        memo->insertPlainText(c.Pegado); // as a paste
        Pulsar(f, "BBAceptar");
        // The sizes are compared first so that a wrong cut shows up as two numbers, not just as
        // two very long strings.
        EXPECT_EQ(f.Datos().Descripcion.size(), c.Guardado.size());
        EXPECT_EQ(f.Datos().Descripcion, c.Guardado);
    }
}

TEST_F(UFormAdministracion, AceptarGuardaLosDatosYLaContrasenaCodificada)
{
    auto p = Proyecto();
    // The administration dialog takes two turns: the first step only schedules the press of
    // BBPassword, the second answers the protection dialog opened by it, and the third accepts the
    // administration dialog once it is in front again.
    TGuion guion({
        [](QDialog& d) {
            ASSERT_NE(qobject_cast<TFormAdministracion*>(&d), nullptr);
            EXPECT_EQ(Edit(d, "ETitulo")->text(), QString::fromUtf8("Población"));
            EXPECT_EQ(Hijo<QPlainTextEdit>(d, "MDescripcion")->toPlainText(),
                      QStringLiteral("Crece\ny decrece"));
            EXPECT_EQ(Edit(d, "EAutor")->text(), QStringLiteral("Ana"));
            Edit(d, "ETitulo")->selectAll();
            Edit(d, "ETitulo")->insert(QString::fromUtf8("Epidemia ñ")); // as if typed
            PulsarDespues(d, "BBPassword");
        },
        [](QDialog& d) {
            ASSERT_NE(qobject_cast<TFormProteger*>(&d), nullptr);
            QTest::keyClicks(Edit(d, "Edit2"), QStringLiteral("clave"));
            // Edit1 already has content when the dialog opens, so it is selected for the typing to
            // replace it; Edit2 is typed into directly.
            Edit(d, "Edit1")->selectAll();
            QTest::keyClicks(Edit(d, "Edit1"), QStringLiteral("clave"));
            Hijo<QCheckBox>(d, "CB2")->click();
            Pulsar(d, "BitBtn1");
        },
        [](QDialog& d) { Pulsar(d, "BBAceptar"); },
    });
    EXPECT_TRUE(p->VerAdministracion());
    EXPECT_EQ(guion.Hechos(), 3u);
    const TAdministracion& a = p->Administracion();
    EXPECT_EQ(a.Titulo, "Epidemia \xF1");
    EXPECT_EQ(a.Descripcion, "Crece\r\ny decrece");
    EXPECT_EQ(a.Autor, "Ana");
    // The new password reaches the project only in its coded form, and only after both dialogs are
    // accepted. Of the three restrictions, the one tied to CB2 is the only one set.
    EXPECT_EQ(a.Proteccion.PassWord, CodificarContrasena("clave"));
    EXPECT_TRUE(a.Proteccion.Escritura);
    EXPECT_FALSE(a.Proteccion.Ver || a.Proteccion.CrearAnimadores);
}

TEST_F(UFormAdministracion, UnaContrasenaDeOchoEstrellasProtegeElProyecto)
{
    // A password made of stars looks just like a masked one, yet it has to be coded and saved as
    // real text.
    auto p = Proyecto();
    TGuion guion({
        [](QDialog& d) { PulsarDespues(d, "BBPassword"); },
        [](QDialog& d) {
            Edit(d, "Edit1")->selectAll();
            QTest::keyClicks(Edit(d, "Edit1"), QStringLiteral("********"));
            QTest::keyClicks(Edit(d, "Edit2"), QStringLiteral("********"));
            Hijo<QCheckBox>(d, "CB1")->click();  // the model may not be viewed
            Pulsar(d, "BitBtn1");
        },
        [](QDialog& d) { Pulsar(d, "BBAceptar"); },
    });
    EXPECT_TRUE(p->VerAdministracion());
    EXPECT_EQ(guion.Hechos(), 3u);
    EXPECT_EQ(p->Administracion().Proteccion.PassWord, CodificarContrasena("********"));

    // Loading it asks for the stars and nothing else opens it.
    TDatosEnMemoria s;
    ASSERT_TRUE(p->GuardarAEspacio(s));
    TContrasenasPrueba contrasenas;
    TMensajesPrueba mensajes;
    using TRespuestas = std::vector<std::optional<std::string>>;
    // The first round gives three wrong answers: the project's former password, an empty one and
    // seven stars, one short. The second gives the exact eight.
    for (const auto& [respuestas, abre] :
         {std::pair{TRespuestas{"abc", "", "*******"}, false},
          std::pair{TRespuestas{"********"}, true}}) {
        auto q = std::make_unique<TDatosProyectoTarvesino>();
        PonerListasVacias(*q);
        q->SetPausaContrasena(std::chrono::milliseconds(0));
        contrasenas.Respuestas = respuestas;
        // The project is saved once and loaded twice from the same memory, so reading has to go
        // back to the start before each load. The receiving project is new each time, so nothing
        // carries over from the refused load.
        s.SetPosition(0);
        TErrorCarga error = TErrorCarga::Ninguno;
        EXPECT_EQ(q->CargarDesdeEspacio(s, error, false), abre);
    }
}

TEST_F(UFormAdministracion, SinAbrirLaProteccionLaContrasenaSeQueda)
{
    auto p = Proyecto();
    TGuion guion({[](QDialog& d) {
        // The typed text is added after the loaded "Ana", which gives "Ana Ruiz". The protection
        // dialog is never opened, so the coded password has to pass through the form unchanged.
        QTest::keyClicks(Edit(d, "EAutor"), QStringLiteral(" Ruiz"));
        Pulsar(d, "BBAceptar");
    }});
    EXPECT_TRUE(p->VerAdministracion());
    EXPECT_EQ(p->Administracion().Autor, "Ana Ruiz");
    EXPECT_EQ(p->Administracion().Proteccion.PassWord, CodificarContrasena("abc"));
}

TEST_F(UFormAdministracion, CancelarNoCambiaNada)
{
    struct Caso {
        const char* Nombre;
        const char* Boton; // in the protection dialog
    };
    // Accepting the protection dialog changes only what the administration dialog holds;
    // cancelling the latter has to discard that along with the typed text. Both ways of closing
    // the inner dialog must therefore end in the same untouched project.
    for (const Caso c :
         {Caso{"proteccion aceptada", "BitBtn1"}, Caso{"proteccion cancelada", "BitBtn2"}}) {
        SCOPED_TRACE(c.Nombre);
        auto p = Proyecto();
        // This is a copy, not a reference, so it keeps the earlier state even if the project's own
        // data were changed.
        const TAdministracion antes = p->Administracion();
        TGuion guion({
            [](QDialog& d) {
                QTest::keyClicks(Edit(d, "ETitulo"), QStringLiteral(" 2"));
                QTest::keyClicks(Hijo<QPlainTextEdit>(d, "MDescripcion"), QStringLiteral("!"));
                PulsarDespues(d, "BBPassword");
            },
            [&c](QDialog& d) {
                Hijo<QCheckBox>(d, "CB1")->click();
                Edit(d, "Edit1")->selectAll();
                QTest::keyClick(Edit(d, "Edit1"), Qt::Key_Backspace); // no password
                Pulsar(d, c.Boton);
            },
            [](QDialog& d) { Pulsar(d, "BBCancelar"); },
        });
        EXPECT_FALSE(p->VerAdministracion());
        EXPECT_EQ(guion.Hechos(), 3u);
        EXPECT_EQ(p->Administracion(), antes);
    }
}

TEST_F(UFormAdministracion, LasEstadisticasCuentanElProyecto)
{
    auto p = Proyecto();
    p->ListaElementos()->Add(new TParametroDinamico("Tasa"));
    p->ListaElementos()->Add(new TNivelDinamico("Stock"));
    p->ListaElementos()->Add(new TNivelDinamico("Otro"));
    p->ListaSector()->Add(new TObjeto);
    // The connection joins "Tasa" and "Stock" by position, so both must already be in the list.
    p->ListaLinea()->Add(
        new TLineaDinamico(p->ListaElementos()->Get(0), p->ListaElementos()->Get(1)));
    QStringList vistos;
    TGuion guion({
        [](QDialog& d) { PulsarDespues(d, "BBEstadisticas"); },
        [&vistos](QDialog& d) {
            EXPECT_NE(qobject_cast<TFormEstadisticas*>(&d), nullptr);
            for (const char* v : {"V1", "V2", "V12", "V10", "V11"})
                vistos << Hijo<QLabel>(d, v)->text();
            Pulsar(d, "BitBtn1");
        },
        [](QDialog& d) { Pulsar(d, "BBCancelar"); },
    });
    EXPECT_FALSE(p->VerAdministracion());
    // One parameter, two levels, three elements in total, one sector and one connection, in the
    // order the labels are read above.
    EXPECT_EQ(vistos, (QStringList{"1", "2", "3", "1", "1"}));
}

TEST_F(UFormAdministracion, ElArranqueLoInstala)
{
    // Removes what SetUp installed, so the dialog can only appear below if PrepararAplicacion
    // installs it.
    InstalarDialogoAdministracion(nullptr);
    PrepararAplicacion();
    // As the other tests expect.
    InstalarPuertoMensajes(nullptr);
    InstalarPuertoContrasena(nullptr);
    FijarRutaLog({});
    FijarRutaConfiguracion({});
    InstalarRegistroFunciones(nullptr);
    auto p = Proyecto();
    // Stays false if no dialog comes up or if it is of another type, so the check after the call
    // covers both.
    bool visto = false;
    TGuion guion({[&visto](QDialog& d) {
        visto = qobject_cast<TFormAdministracion*>(&d) != nullptr;
        Pulsar(d, "BBCancelar");
    }});
    EXPECT_FALSE(p->VerAdministracion());
    EXPECT_TRUE(visto);
}

TEST_F(UFormAdministracion, NadaSeCortaConLetraMayor)
{
    EsperarCortados<TFormAdministracion>();
}
