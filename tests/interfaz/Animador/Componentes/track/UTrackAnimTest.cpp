/*
 * Tests a track control bound to a model variable, which it changes while a simulation runs. The
 * fixture builds a small project and an animator form, the track is made on that form by mouse or
 * directly, and a recorder collects the points of the run. Taking the thumb pauses a running
 * animation; letting it go writes the value and resumes. The run hands its points over through an
 * invoker that this thread must keep serving, so the waits are loops that attend to it. Two tests
 * without a project check that label and thumb fit the frame.
 */
#include "Animador/Componentes/track/UTrackAnim.h"

#include "Animador/Componentes/track/UDCTrackBar.h"
#include "Animador/Componentes/track/UFormPropAnimacionTrack.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMAS.h"
#include "Formulas/UProcesos.h"
#include "Motor/UModificadorVariables.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Animador/ApoyoGrabadorControl.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

/// A parameter P feeding the stock N, and A = N * P.
void Modelo(TProyectoMotores& Proyecto)
{
    // P starts at 1 and is the whole of the flow F into N, so N grows by 1 for each unit of time
    // until P is changed. A depends on both, so a change of P shows in the level, the flow and the
    // formula.
    auto* p = Proyecto.Elemento<TParametroDinamico>("P", "1");
    auto* n = Proyecto.Elemento<TNivelDinamico>("N", "0");
    auto* f = Proyecto.Flujo("F", "P", nullptr, n);
    auto* a = Proyecto.Elemento("A", "N*P");
    Proyecto.Conectar(p, f);
    Proyecto.Conectar(n, a);
    Proyecto.Conectar(p, a);
}

// Shared by the form and by the separate engine used for comparison, because their runs must match
// point by point. Recording once per unit from 0 to 30 gives 31 points, and each interval holds
// four steps of 0.25.
void Condiciones(TCondiciones& C)
{
    C.SetTiempoInicial(0);
    C.SetTiempoFinal(30);
    C.SetPaso(0.25);
    C.SetPasoGrabacion(1);
    C.SetTiempoInicialGrabacion(0);
}

// Owns the project, the form and the recorder. The form works on the project's data and the
// animator on the recorder, so TearDown takes them apart in order before the members are
// destroyed.
class UTrackAnim : public ::testing::Test {
protected:
    void SetUp() override
    {
        Modelo(FProyecto);
        FForm = std::make_unique<TFormAnimadorDisenable>();
        FForm->resize(600, 400);
        Condiciones(FForm->Condiciones()->CondicionesSimulacion());
        FForm->SetDatos(&FProyecto.Datos);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        // FLista is set once TrackEnCorrida has handed the recorder a list of variables; tests
        // that start no run have nothing to take off.
        if (FGrabador.FLista)
            FForm->Animador().QuitarControl(&FGrabador);
        FForm.reset();
        // Serves what is still queued after the form is gone, so that it does not run in the
        // middle of the next test.
        InvocadorPrincipal().AtenderPendientes();
    }
    // Makes a track as a user does: picks the tool and draws a rectangle on the design layer. From
    // (20, 20) to (320, 80) it gives a control of 300 by 60. The new control is looked up by the
    // name "Track2" and the result is null if it was not made, so callers must check it.
    TTrackAnim* NuevoTrack()
    {
        TMAS& capa = *FForm->Disenador().MAS();
        QAction* herramienta = FForm->Disenador().BarraHerram()->Boton(BtTrack);
        EXPECT_TRUE(herramienta->isEnabled());
        herramienta->trigger();
        QTest::mousePress(&capa, Qt::LeftButton, {}, {20, 20});
        QTest::mouseMove(&capa, {200, 60});
        QTest::mouseRelease(&capa, Qt::LeftButton, {}, {320, 80});
        return FForm->Panel()->findChild<TTrackAnim*>(QStringLiteral("Track2"),
                                                       Qt::FindDirectChildrenOnly);
    }
    /// The track bound to P over [0, 10] in 40 steps, the recorder on the animator, running.
    TTrackAnim* TrackEnCorrida()
    {
        auto* t = dynamic_cast<TTrackAnim*>(FForm->CrearControl(tcTrack, {10, 10, 310, 70}));
        EXPECT_NE(t, nullptr);
        t->SetNomVariable("P");
        // Steps of 10 / 40 = 0.25, so the values the tests use fall exactly on a step: 2.5 is step
        // 10 and 7.25 is step 29.
        t->AplicarRango(0, 10);
        t->Track()->Float().SetPasos(40);
        // 80 ms between points: the run is still going when the test takes the thumb.
        FForm->Animador().Condiciones().CondicionesAnimacion().SetVelocidad(0);
        FForm->Animador().AgregarControl(&FGrabador);
        // The recorder reads the elements of the animator's own engine, so it is given that list
        // before the run starts.
        FGrabador.SetListaVariables(FForm->Animador().Motor()->ListaElementos());
        FForm->Animador().IniciarAnimacion();
        EXPECT_TRUE(FForm->Animador().EstaCorriendo());
        return t;
    }
    void EsperarPuntos(size_t N)
    {
        // The run waits for each point to be drawn: it stands still once N are.
        while (!InvocadorPrincipal().EsperarAtendiendo(
            [this, N] { return FGrabador.Puntos.size() >= N || FForm->Animador().EstaParado(); },
            50ms)) {
        }
    }
    /// Takes the thumb with the mouse, puts it at Valor and lets it go.
    void Arrastrar(TTrackAnim& T, double Valor)
    {
        TDCTrackFloat& barra = *T.Track();
        const TRectangulo r = barra.Logica().ThumbRect();
        const QPoint centro((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QTest::mousePress(&barra, Qt::LeftButton, {}, centro);
        // The value is set directly while the button is down, because a mouse move could land only
        // on whole pixels. The release is sent at the old place with no move before it, and it is
        // the release that makes the track write the value.
        barra.Float().SetPositionReal(Valor);
        QTest::mouseRelease(&barra, Qt::LeftButton, {}, centro);
    }

    // Members are destroyed in reverse order, so the messages are still being collected while the
    // project and the form go away.
    TMensajesGrabados FMensajes;
    TProyectoMotores FProyecto;
    std::unique_ptr<TFormAnimadorDisenable> FForm;
    TGrabadorControl FGrabador;
};

/// The thumb, at the least and at the most, lies whole inside the bar.
void ThumbEnteroEnSusDosExtremos(TDCTrackBar& Barra)
{
    TDCTrackBarBase& t = Barra.Logica();
    for (const int32_t valor : {t.Min(), t.Max()}) {
        SCOPED_TRACE(valor);
        t.SetPosition(valor);
        const TRectangulo& r = t.ThumbRect();
        // A QRect made from two points includes both corners, while Right and Bottom are
        // exclusive; hence the - 1. Without it a thumb that just touches the edge would count as
        // outside.
        EXPECT_TRUE(Barra.rect().contains(QRect(QPoint(r.Left, r.Top),
                                                QPoint(r.Right - 1, r.Bottom - 1))))
            << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

} // namespace

TEST_F(UTrackAnim, UnTrackNuevoDesdeLaBarraConSusDosDialogos)
{
    TTrackAnim* t = NuevoTrack();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->geometry(), QRect(20, 20, 300, 60));
    EXPECT_EQ(t->Track()->Logica().Orientation(), toHorizontal);
    EXPECT_EQ(t->Etiqueta()->text(), "0");
    ASSERT_EQ(t->NumItemMenu(), 2);
    EXPECT_EQ(t->NomItemMenu(0), "Prop. Control");
    // The menu name is compared as single bytes, with \xF3 as the Latin-1 code of the accented o.
    EXPECT_EQ(t->NomItemMenu(1), "Prop. Animaci\xF3n");

    // Each step answers one dialog, in the order the two menu items are run below. The casts throw
    // if a dialog of another type opens.
    TGuion guion({
        [](QDialog& d) {
            auto& f = dynamic_cast<TFormPropTrack&>(d);
            EXPECT_EQ(f.windowTitle(), "Propiedades del Track");
            EXPECT_EQ(f.EditNombre->text(), "Track2");
            f.EditNombre->setText("Deslizador");
            f.BtnAceptar->click();
        },
        [](QDialog& d) {
            auto& f = dynamic_cast<TFormPropAnimacionTrack&>(d);
            EXPECT_EQ(f.CBVariable->currentIndex(), -1);
            EXPECT_EQ(f.EditValorMax->text(), "100");
            f.CBVariable->setCurrentText("P");
            f.EditValorMin->setText("-5");
            f.EditValorMax->setText("5");
            f.EditPasos->setText("0");
            f.BtnAceptar->click(); // 0 steps: stays open
            // The dialog refused and is still open within the same step, so the steps can be
            // corrected and accepted without a second opening.
            EXPECT_TRUE(f.isVisible());
            f.EditPasos->setText("20");
            f.BtnAceptar->click();
        },
    });
    t->EjecutarItemMenu(0);
    t->EjecutarItemMenu(1);
    EXPECT_EQ(guion.Hechos(), 2u);
    EXPECT_EQ(t->objectName(), "Deslizador");
    EXPECT_EQ(t->NomVariable(), "P");
    EXPECT_EQ(t->Track()->Float().MinReal(), -5);
    EXPECT_EQ(t->Track()->Float().MaxReal(), 5);
    EXPECT_EQ(t->Track()->Float().Pasos(), 20);
    // A tall track stands upright.
    t->resize(60, 300);
    // The orientation follows the control's shape: it was 300 by 60 and is now 60 by 300.
    EXPECT_EQ(t->Track()->Logica().Orientation(), toVertical);
}

TEST_F(UTrackAnim, ElDialogoDiceQueCampoRehusaYQueVariableSeRecalcula)
{
    TTrackAnim* t = NuevoTrack();
    ASSERT_NE(t, nullptr);
    // One refused entry: the three texts typed in, and how the message must begin and end.
    struct TRehusado {
        const char *Minimo, *Maximo, *Pasos;
        const char* Mensaje; // the start of the message, then the field it names
        const char* Campo;
    };
    // The maximum must be strictly greater than the minimum: 10 with 10 is refused just as 50 with
    // 10 is. Such a range names both fields, while a bad number names its own. The text "1,5" is
    // refused because a comma is no decimal sign here.
    const TRehusado rehusados[] = {
        {"50", "10", "20", "El valor del l\u00edmite superior",
         "Valor M\u00ednimo, Valor M\u00e1ximo"},
        {"10", "10", "20", "El valor del l\u00edmite superior",
         "Valor M\u00ednimo, Valor M\u00e1ximo"},
        {"x", "10", "20", "N\u00famero inv\u00e1lido", "Valor M\u00ednimo"},
        {"0", "1,5", "20", "N\u00famero inv\u00e1lido", "Valor M\u00e1ximo"},
        {"0", "10", "0", "Valor no v\u00e1lido", "# de pasos"},
    };
    TGuion guion({
        [&](QDialog& d) {
            auto& f = dynamic_cast<TFormPropAnimacionTrack&>(d);
            // A formula and a flow are recomputed at every step: the dialog says so.
            for (const char* v : {"A", "F"}) {
                f.CBVariable->setCurrentText(v);
                EXPECT_FALSE(f.LNota->isHidden()) << v;
                EXPECT_TRUE(f.LNota->text().startsWith(QString::fromLatin1(v) + " se recalcula"))
                    << f.LNota->text().toStdString();
            }
            // A parameter and a level keep a value written to them, so the note must go away again
            // after A and F have shown it.
            for (const char* v : {"P", "N"}) {
                f.CBVariable->setCurrentText(v);
                EXPECT_TRUE(f.LNota->isHidden()) << v;
            }
            for (const TRehusado& r : rehusados) {
                SCOPED_TRACE(std::string(r.Minimo) + " " + r.Maximo + " " + r.Pasos);
                f.EditValorMin->setText(r.Minimo);
                f.EditValorMax->setText(r.Maximo);
                f.EditPasos->setText(r.Pasos);
                // Emptied before each attempt, so that exactly one message belongs to the entry
                // being tried.
                FMensajes.Textos.clear();
                f.BtnAceptar->click();
                EXPECT_TRUE(f.isVisible());
                ASSERT_EQ(FMensajes.Textos.size(), 1);
                const QString texto = FMensajes.Textos[0];
                EXPECT_TRUE(texto.startsWith(QString::fromUtf8(r.Mensaje))) << texto.toStdString();
                EXPECT_TRUE(texto.endsWith(QString::fromUtf8(r.Campo))) << texto.toStdString();
            }
            // Closes without accepting, so the checks after the first run of the menu item see
            // what five refusals left behind.
            f.BtnCancelar->click();
        },
        [](QDialog& d) {
            auto& f = dynamic_cast<TFormPropAnimacionTrack&>(d);
            f.CBVariable->setCurrentText("P");
            f.EditValorMin->setText("0");
            f.EditValorMax->setText("20");
            f.EditPasos->setText("40");
            f.BtnAceptar->click();
        },
    });
    t->EjecutarItemMenu(1);
    // Nothing refused was taken, not even half of a range.
    EXPECT_EQ(t->NomVariable(), "");
    // The range is still the one the track was created with. Had the minimum been stored before
    // the maximum was checked, 50 would be seen here.
    EXPECT_EQ(t->Track()->Float().MinReal(), 0);
    EXPECT_EQ(t->Track()->Float().MaxReal(), 100);
    t->EjecutarItemMenu(1);
    EXPECT_EQ(guion.Hechos(), 2u);
    EXPECT_EQ(t->NomVariable(), "P");
    EXPECT_EQ(t->Track()->Float().MaxReal(), 20);
    // Before any run the track shows what P starts from.
    EXPECT_EQ(t->Track()->Float().PositionReal(), 1);
    EXPECT_EQ(t->Etiqueta()->text(), "1");
}

// Right stands for the keys that move the thumb, A and Home for those the track ignores. The first
// kind must pause the run while held and resume it on release, the second must leave it running.
TEST_F(UTrackAnim, SoloLasSeisTeclasPausanYEscriben)
{
    TTrackAnim* t = TrackEnCorrida();
    // A few points must have come in, so that the keys act on a run already under way.
    EsperarPuntos(3);
    TMotorTarvesino& motor = *FForm->Animador().Motor();
    TDCTrackFloat& barra = *t->Track();
    barra.setFocus();
    QTest::keyClick(&barra, Qt::Key_A);
    QTest::keyClick(&barra, Qt::Key_Home);
    EXPECT_TRUE(FForm->Animador().EstaCorriendo());
    EXPECT_FALSE(t->Enlace().CambiandoValor());
    // Press and release are sent apart in order to look at the state between them: the run paused
    // and the track marked as changing the value.
    QTest::keyPress(&barra, Qt::Key_Right);
    EXPECT_TRUE(FForm->Animador().EstaPausado());
    EXPECT_TRUE(t->Enlace().CambiandoValor());
    // Read while the key is held, because once the run resumes the track could be moved by it.
    const double elegido = barra.Float().PositionReal();
    QTest::keyRelease(&barra, Qt::Key_Right);
    EXPECT_FALSE(t->Enlace().CambiandoValor());
    EXPECT_TRUE(FForm->Animador().EstaCorriendo());
    FForm->Animador().PausaAnimacion();
    // The engine is read only after it has come to rest, since a pause that was just asked for may
    // not have been reached yet.
    ASSERT_TRUE(motor.EsperarEstacionado());
    EXPECT_EQ(motor.ValoresElementosCadena("P", 0), elegido);
    // Paused by the user: taking the thumb neither pauses nor resumes; the value is written.
    Arrastrar(*t, 2.5);
    EXPECT_TRUE(FForm->Animador().EstaPausado());
    // The value reaches the engine although the run does not resume.
    EXPECT_EQ(motor.ValoresElementosCadena("P", 0), 2.5);
    FForm->Animador().PararAnimacion();
}

// Runs the model twice and compares point by point. The first run has P changed with the track
// midway; the second runs on a separate engine, is paused just before the same point and has P
// changed through TModificadorVariables. Equal results show that both ways change the model alike.
TEST_F(UTrackAnim, UnParametroCambiadoAMitadDeCorridaEsLoQueDaModificarVariables)
{
    TTrackAnim* t = TrackEnCorrida();
    // Six points at least are recorded with the old P, which is what the later check that j is
    // greater than 5 relies on.
    EsperarPuntos(6);
    ASSERT_TRUE(FForm->Animador().EstaCorriendo()) << FGrabador.Puntos.size();
    ASSERT_TRUE(t->Enlace().Animando());
    Arrastrar(*t, 7.25);
    // The condition is false on purpose: each pass serves the invoker for 5 ms, and the end of the
    // run is tested outside.
    while (!FForm->Animador().EstaParado())
        InvocadorPrincipal().EsperarAtendiendo([] { return false; }, 5ms);
    InvocadorPrincipal().AtenderPendientes();
    const std::vector<std::map<std::string, double>> conTrack = FGrabador.Puntos;
    ASSERT_EQ(conTrack.size(), 31u);
    // Finds the first point that shows the new P. The exact comparison is sound because 7.25 has
    // an exact binary form. If j reached the end, no point took the change.
    size_t j = 0;
    while (j < conTrack.size() && conTrack[j].at("P") != 7.25)
        ++j;
    ASSERT_GT(j, 5u);
    ASSERT_LT(j, conTrack.size());
    EXPECT_TRUE(FMensajes.Textos.empty()) << FMensajes.Textos.join("|").toStdString();

    // The same run paused at the point before the change, P changed by "Modificar Variables".
    TMotorTarvesino m;
    Condiciones(m.CondicionesIniciales());
    // Points are 1 apart, so half a unit past point j - 1 lies between the last old point and the
    // first new one. If the change first shows at time 7, the run breaks at 6.5, two steps of 0.25
    // after 6.
    m.CondicionesIniciales().SetPuntoQuiebra(conTrack[j - 1].at("T") + 0.5);
    m.SetDatosProyecto(&FProyecto.Datos);
    std::vector<std::map<std::string, double>> conDialogo;
    // Builds the same kind of map as the recorder, with the time under "T" and each element under
    // its name, so that whole points can be compared.
    m.SetOnPasoSimulacion([&conDialogo](TMotor& motor) {
        std::map<std::string, double> punto;
        TCustomListaElementosEvaluacion& l = *motor.ListaElementos();
        punto["T"] = l.VariablesSimulacion.Tiempo;
        for (int i = 0; i < l.Count(); ++i)
            punto[l.Get(i)->Nombre()] = l.Get(i)->Valor(0);
        conDialogo.push_back(punto);
    });
    m.Iniciar();
    EsperarEstado(m, esPausa);
    {
        // The modifier lives in its own scope and is gone before the engine goes on.
        TModificadorVariables mv;
        ASSERT_TRUE(mv.SetMotor(&m));
        int fila = 0;
        // Rows follow the modifier's own list, so the one for P is searched by name. The loop
        // counts on P being there, as it is in this model.
        while (mv.ListaVariables()[static_cast<size_t>(fila)].Nombre != "P")
            ++fila;
        // A result of 0 means the text was accepted for that cell; nothing is applied until
        // Aceptar.
        ASSERT_EQ(mv.ValidarCelda(fila, ExtendedACadena(7.25)), 0);
        ASSERT_TRUE(mv.Aceptar());
    }
    // Called on a paused engine, this carries on from the break and does not begin again, or the
    // number of points would not match.
    m.Iniciar();
    EsperarEstado(m, esParado);
    ASSERT_EQ(conDialogo.size(), conTrack.size());
    for (size_t k = 0; k < conTrack.size(); ++k)
        EXPECT_EQ(conDialogo[k], conTrack[k]) << "punto " << k;
}

TEST(UTrackAnimLetra, ElThumbQuedaEnteroEnSusDosExtremosConLetraGrande)
{
    // A long label at a large font must not widen the bar past the frame.
    QWidget padre;
    padre.setStyleSheet(QStringLiteral("* { font-size: 17pt; }"));
    padre.resize(400, 200);
    auto* control = new TTrackAnim(&padre);
    control->setGeometry(10, 10, 150, 70);
    // The label and the bar are reached by object name, so renaming them inside the control breaks
    // these tests.
    control->findChild<QLabel*>(QStringLiteral("Etiqueta"))
        ->setText(QStringLiteral("Una etiqueta bastante larga para el control"));
    padre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&padre));
    auto* barra = control->findChild<TDCTrackBar*>(QStringLiteral("TrackFloat"));
    ASSERT_NE(barra, nullptr);
    // The bar must stay inside the frame even though the label asks for more than the 150 pixels
    // the control has.
    EXPECT_TRUE(control->contentsRect().contains(barra->geometry()))
        << "bar " << barra->geometry().right() << " frame " << control->contentsRect().right();
    ThumbEnteroEnSusDosExtremos(*barra);
}

// Sets the height of the control against the size of the font. At 40 the caption fits with the
// normal font but not with the large one; at 30 it fits with neither, and at 70 with both.
TEST(UTrackAnimLetra, UnControlBajoMuestraElThumbEnteroYSuEtiquetaSoloSiCabeEntera)
{
    // A frame too short for the caption and a whole thumb shows the thumb; the caption comes
    // back when the frame has room for both.
    struct Caso {
        int Alto;
        bool Grande;
        bool Etiqueta;
    };
    const Caso kCasos[] = {
        {70, true, true}, {40, true, false}, {30, true, false},
        {40, false, true}, {30, false, false}, {70, false, true},
    };
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(testing::Message() << c.Alto << (c.Grande ? " grande" : " normal"));
        QWidget padre;
        // Set on the parent before the control is made, so that the control is laid out with the
        // large font from the start.
        if (c.Grande)
            padre.setStyleSheet(QStringLiteral("* { font-size: 17pt; }"));
        padre.resize(400, 200);
        auto* control = new TTrackAnim(&padre);
        control->setGeometry(10, 10, 290, c.Alto);
        padre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&padre));
        auto* etiqueta = control->findChild<QLabel*>(QStringLiteral("Etiqueta"));
        auto* barra = control->findChild<TDCTrackBar*>(QStringLiteral("TrackFloat"));
        ASSERT_TRUE(etiqueta && barra);
        EXPECT_EQ(etiqueta->isVisible(), c.Etiqueta);
        if (etiqueta->isVisible()) {
            // A caption that is shown must have its full height; one squeezed into what is left
            // does not count as shown.
            EXPECT_GE(etiqueta->height(), etiqueta->sizeHint().height());
        }
        EXPECT_TRUE(control->contentsRect().contains(barra->geometry()));
        // Holds whether or not the caption is shown: the thumb is never what gives way.
        ThumbEnteroEnSusDosExtremos(*barra);
        // Made taller, the caption comes back.
        control->resize(290, 90);
        EXPECT_TRUE(etiqueta->isVisible());
    }
}
