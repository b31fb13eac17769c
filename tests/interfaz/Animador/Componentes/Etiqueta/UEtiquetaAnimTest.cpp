/*
 * Checks the label control from its drawing in the designer to its values in a finished run. The
 * fixture tests draw a label on a shown form and answer its aspect and animation dialogs through a
 * TGuion, whose steps must be ready before the menu item is executed. The run test compares a
 * label, a chart and a table, saved and reopened, with a reference run of the same model recorded
 * apart. The final tests need only a bare panel: they change the font with a style sheet and tell
 * the size a label was given from the size it has grown to.
 */
#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"

#include "Animador/Componentes/Etiqueta/UFormPropAnimacionEtiqueta.h"
#include "Animador/Componentes/Etiqueta/UFormPropEtiqueta.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UTabla.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UManejadorResultadosQt.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/Tracker.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMAS.h"
#include "Comunes/UReglasSpinEdit.h"
#include "Comunes/UUtilidades.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

/// A growing stock N, its inflow, and a vector V = [N, 2 N, T].
void Modelo(TProyectoMotores& P)
{
    auto* n = P.Elemento<TNivelDinamico>("N", "1");
    auto* entra = P.Flujo("ENTRA", "N/10", nullptr, n);
    // With N at 1 the vector starts as [1, 2, T]. The tests watch its second element, whose value
    // differs from N, so reading the wrong element shows up.
    auto* v = P.Elemento("V", "[N, 2*N, T]", 3);
    P.Conectar(n, entra);
    P.Conectar(n, v);
}

void Condiciones(TCondiciones& C)
{
    // The reference run and the saved animator both take these values, which is what lets their
    // points be compared one by one. Recording every 0.75 from 0 to 10 gives times 0 to 9.75, 14
    // of them, enough for the check that there are more than 10.
    C.SetTiempoInicial(0);
    C.SetTiempoFinal(10);
    C.SetPaso(0.25);
    C.SetPasoGrabacion(0.75);
    C.SetTiempoInicialGrabacion(0);
}

// Casilla is the position in a vector, counted from 1: Serie("V", 2) is later compared with
// at("V")[1]. It also picks the colour from the palette, so series with different positions do not
// depend on a colour set by hand.
std::unique_ptr<TPropiedadesSerie> Serie(const std::string& Variable, int32_t Casilla = 1)
{
    auto p = std::make_unique<TPropiedadesSerie>();
    p->SetNombreVariable(Variable);
    p->SetTitulo(Variable);
    p->SetCasilla(Casilla);
    p->SetColor(TListaPropiedadesSerie::ColorPaleta(Casilla));
    return p;
}

// Finds a control by its object name among the panel's direct children. A miss is reported with
// the name, but the test goes on and gets a null pointer.
template <class T> T* Control(TFormAnimadorDisenable& F, const char* Nombre)
{
    T* c = F.Panel()->findChild<T*>(QString::fromLatin1(Nombre), Qt::FindDirectChildrenOnly);
    EXPECT_NE(c, nullptr) << Nombre;
    return c;
}

class UEtiquetaAnim : public ::testing::Test {
protected:
    void SetUp() override
    {
        Modelo(FProyecto);
        FForm = std::make_unique<TFormAnimadorDisenable>();
        FForm->resize(500, 400);
        FForm->SetDatos(&FProyecto.Datos);
        FForm->show();
        // If the window is not exposed the test body is skipped, since drawing the label needs a
        // form on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        // Destroys the form before attending to pending calls, and while FProyecto, whose data it
        // uses, is still alive.
        FForm.reset();
        InvocadorPrincipal().AtenderPendientes();
    }
    // Draws from (20, 20) to (100, 40) with the tool bar's label button. Only the corner lasts,
    // because a new label takes its size from its text.
    TEtiquetaAnim* NuevaEtiqueta()
    {
        TMAS& capa = *FForm->Disenador().MAS();
        FForm->Disenador().BarraHerram()->Boton(BtEtiqueta)->trigger();
        QTest::mousePress(&capa, Qt::LeftButton, {}, {20, 20});
        QTest::mouseMove(&capa, {60, 40});
        QTest::mouseRelease(&capa, Qt::LeftButton, {}, {100, 40});
        return Control<TEtiquetaAnim>(*FForm, "Etiqueta2");
    }

    TMensajesGrabados FMensajes;
    TProyectoMotores FProyecto;
    // Kept last, so that it is destroyed before the project it points to.
    std::unique_ptr<TFormAnimadorDisenable> FForm;
};

} // namespace

TEST_F(UEtiquetaAnim, UnaEtiquetaNuevaMuestraSuNombreYOfreceSusDosDialogos)
{
    TEtiquetaAnim* e = NuevaEtiqueta();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), "Etiqueta2");
    EXPECT_EQ(e->Texto(), "Etiqueta2");
    EXPECT_TRUE(e->Aspecto().AutoSize);
    // AutoSize is on at birth, so the label has the size its text asks for and not the 80 x 20
    // that was dragged.
    EXPECT_EQ(e->size(), e->sizeHint());
    EXPECT_EQ(e->toolTip(), "Etiqueta2");
    ASSERT_EQ(e->NumItemMenu(), 2);
    EXPECT_EQ(e->NomItemMenu(0), "Prop. control");
    // \xF3 is ó in Latin-1, the single-byte form in which menu names are given.
    EXPECT_EQ(e->NomItemMenu(1), "Prop. Animaci\xF3n");
}

TEST_F(UEtiquetaAnim, ElDialogoDeAspectoAplicaTodoYUnNombreTomadoMuestra1016SinCerrar)
{
    TEtiquetaAnim* e = NuevaEtiqueta();
    FForm->Disenador().BarraHerram()->Boton(BtTabla)->trigger();
    FForm->CrearControl(tcTabla, {200, 200, 260, 260}); // Tabla3
    TGuion guion({[this, e](QDialog& d) {
        auto& f = dynamic_cast<TFormPropEtiqueta&>(d);
        EXPECT_EQ(f.windowTitle(), "Propiedades de la Etiqueta");
        EXPECT_TRUE(f.CBAutoAjustar->isChecked());
        EXPECT_EQ(f.EditNombre->text(), "Etiqueta2");
        f.CBAutoAjustar->setChecked(false);
        f.CBTransparente->setChecked(true);
        f.CBMultilinea->setChecked(true);
        // Both selectors are replaced so that no modal colour or font picker opens in the middle
        // of the step.
        f.SelectorColor = [](TColor) { return std::optional<TColor>(0x0000FF); };
        f.SBColor->click();
        // Starting from the dialog's own font changes nothing but the weight.
        QFont negrita = f.Fuente();
        negrita.setBold(true);
        f.SelectorFuente = [negrita](const QFont&) { return std::optional<QFont>(negrita); };
        f.BFuente->click();
        // Differs from "Tabla3" only in case, which is not enough to make it free.
        f.EditNombre->setText("tabla3"); // another control bears it
        f.EditTexto->setText("Nivel");
        f.BAceptar->click();
        // Refused with its word, the dialog open and the label as it was.
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(FMensajes.Textos.size(), 1);
        EXPECT_TRUE(FMensajes.Textos[0].contains("Nombre inv")) << FMensajes.Textos[0].toStdString();
        EXPECT_TRUE(FMensajes.Textos[0].contains("tabla3")) << FMensajes.Textos[0].toStdString();
        // focusWidget() names the child that holds the focus within the dialog even if the window
        // is not active, so no wait for activation is needed.
        EXPECT_EQ(f.focusWidget(), f.EditNombre);
        // One bad field holds back the good ones too: AutoSize was unticked and the text changed
        // in the dialog, but the label shows neither.
        EXPECT_TRUE(e->Aspecto().AutoSize);
        EXPECT_EQ(e->text(), "Etiqueta2");
        f.EditNombre->setText("Rotulo");
        f.BAceptar->click();
    }});
    e->EjecutarItemMenu(0);
    EXPECT_EQ(guion.Hechos(), 1u);
    EXPECT_EQ(FMensajes.Textos.size(), 1);
    EXPECT_EQ(e->objectName(), "Rotulo");
    EXPECT_EQ(e->text(), "Nivel");
    EXPECT_FALSE(e->Aspecto().AutoSize);
    EXPECT_TRUE(e->Aspecto().Transparent);
    EXPECT_TRUE(e->wordWrap());
    EXPECT_EQ(e->Aspecto().Color, 0x0000FFu);
    // Bit 0 of Style is bold in the stored aspect; the next line checks that the widget's real
    // font got it as well.
    EXPECT_EQ(e->Aspecto().Fuente.Style & 1, 1);
    EXPECT_TRUE(e->font().bold());
}

// Runs one dialog for each row of a table of bad input. A refused dialog stays open, so each step
// ends by cancelling it, and at the end the label must equal the copy taken at the start.
TEST_F(UEtiquetaAnim, ElDialogoDeAspectoDiceQueCampoRehusaYNoAplicaNada)
{
    TEtiquetaAnim* e = NuevaEtiqueta();
    const TAspectoEtiqueta antes = e->Aspecto();
    // One row spoils a single field and keeps the other two valid, so the message can only be
    // about that field.
    struct TCaso {
        const char* Nombre;
        // A QString and not a literal, because one row builds a text of 40000 characters.
        QString Texto;
        double Puntos;
        const char* Dice; // words the message holds
    };
    // The names fail for being empty, starting with a digit and holding a space; then come a text
    // that is too long and a font too large and too small.
    const TCaso casos[] = {
        {"", "Nivel", 12, "Nombre inv"},
        {"1Nivel", "Nivel", 12, "Nombre inv"},
        {"Mi Nivel", "Nivel", 12, "Nombre inv"},
        {"Rotulo", QString(40000, 'x'), 12, "Texto"},
        {"Rotulo", "Nivel", 600, "Fuente"},
        {"Rotulo", "Nivel", 0.5, "Fuente"},
    };
    std::vector<TGuion::TPaso> pasos;
    for (const TCaso& c : casos)
        pasos.push_back([this, c](QDialog& d) {
            SCOPED_TRACE(c.Dice);
            auto& f = dynamic_cast<TFormPropEtiqueta&>(d);
            // Cleared for each case, so that the count of 1 below belongs to this refusal alone.
            FMensajes.Textos.clear();
            // A valid change made on purpose: if a refused dialog applied part of its fields, the
            // final comparison of aspects would show it.
            f.CBTransparente->setChecked(true);
            f.EditNombre->setText(QString::fromLatin1(c.Nombre));
            f.EditTexto->setText(c.Texto);
            QFont letra = f.Fuente();
            letra.setPointSizeF(c.Puntos);
            f.SelectorFuente = [letra](const QFont&) { return std::optional<QFont>(letra); };
            f.BFuente->click();
            f.BAceptar->click();
            EXPECT_TRUE(f.isVisible());
            ASSERT_EQ(FMensajes.Textos.size(), 1);
            EXPECT_TRUE(FMensajes.Textos[0].contains(QString::fromLatin1(c.Dice)))
                << FMensajes.Textos[0].left(200).toStdString();
            // EjecutarItemMenu returns only once the dialog is closed, so without this the loop
            // would not reach the next case.
            f.BCancelar->click();
        });
    TGuion guion(pasos);
    for (size_t i = 0; i < std::size(casos); ++i)
        e->EjecutarItemMenu(0);
    EXPECT_EQ(guion.Hechos(), std::size(casos));
    EXPECT_EQ(e->objectName(), "Etiqueta2");
    EXPECT_EQ(e->Texto(), "Etiqueta2");
    EXPECT_TRUE(e->Aspecto() == antes);
}

TEST_F(UEtiquetaAnim, ElDialogoDeAnimacionConVariableSinElegirDiceCual)
{
    TEtiquetaAnim* e = NuevaEtiqueta();
    TGuion guion({[this](QDialog& d) {
        auto& f = dynamic_cast<TFormPropAnimacionEtiqueta&>(d);
        // click() emits clicked as a user's press does; setChecked would only emit toggled.
        f.CBVariable->click();
        // Index -1 leaves the combo box with no choice, the state in which a variable is wanted
        // but none is named.
        f.CBVariables->setCurrentIndex(-1);
        f.BAceptar->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(FMensajes.Textos.size(), 1);
        EXPECT_TRUE(FMensajes.Textos[0].contains("Variable")) << FMensajes.Textos[0].toStdString();
        f.BCancelar->click();
    }});
    e->EjecutarItemMenu(1);
    EXPECT_EQ(guion.Hechos(), 1u);
    EXPECT_EQ(e->NomVariable(), "");
}

// Accepts the dialog twice on the same label: first untouched, which must leave it unbound, then
// with the second element of V chosen.
TEST_F(UEtiquetaAnim, ElDialogoDeAnimacionSinVariableDejaLaEtiquetaSinEnlazar)
{
    TEtiquetaAnim* e = NuevaEtiqueta();
    TGuion guion({
        [](QDialog& d) {
            auto& f = dynamic_cast<TFormPropAnimacionEtiqueta&>(d);
            EXPECT_FALSE(f.CBVariable->isChecked());
            EXPECT_FALSE(f.CBVariables->isEnabled());
            EXPECT_FALSE(f.CBVerNombre->isEnabled());
            EXPECT_FALSE(f.CBVerValor->isEnabled());
            f.BAceptar->click();
        },
        [](QDialog& d) {
            auto& f = dynamic_cast<TFormPropAnimacionEtiqueta&>(d);
            f.CBVariable->click();
            EXPECT_TRUE(f.CBVariables->isEnabled());
            f.CBVariables->setCurrentText("V");
            EXPECT_TRUE(f.SEPosVector->isEnabled());
            // The limit follows the chosen variable: V has three elements.
            EXPECT_EQ(f.SEPosVector->MaxValue(), 3);
            // The dialog counts elements from 1 and the label from 0, so 2 here is read back as
            // PosVector() 1.
            f.SEPosVector->SetValue(2);
            f.CBVerValor->setChecked(true);
            f.BAceptar->click();
        },
    });
    e->EjecutarItemMenu(1);
    EXPECT_EQ(e->NomVariable(), "");
    e->EjecutarItemMenu(1);
    EXPECT_EQ(guion.Hechos(), 2u);
    EXPECT_EQ(e->NomVariable(), "V");
    EXPECT_EQ(e->PosVector(), 1);
    EXPECT_TRUE(e->VerValor());
    EXPECT_FALSE(e->VerNombre());
}

// Runs the model twice, once on a bare motor with a recorder and once in an animator that was
// saved and loaded, and requires the same numbers from both.
TEST(UEtiquetaAnimCorrida, UnAnimadorGuardadoYReabiertoMuestraLosValoresDeLaCorrida)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    TMotorTarvesino referencia;
    Condiciones(referencia.CondicionesIniciales());
    referencia.SetDatosProyecto(&proyecto.Datos);
    TGrabadorCorrida grabador;
    // Connected before the start, or the first points would be missing from the reference.
    grabador.Conectar(referencia);
    referencia.Iniciar();
    EsperarEstado(referencia, esParado);
    const std::vector<TGrabadorCorrida::TPunto> puntos = grabador.Puntos();
    // Guards the loop below, which would pass without checking anything if there were no points.
    ASSERT_GT(puntos.size(), 10u);

    QMdiArea area;
    area.resize(900, 700);
    area.show();
    std::vector<uint8_t> archivo;
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* f = dynamic_cast<TFormAnimadorDisenable*>(m.CrearFormAnimadorParaDisenar("", ""));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Estado(), ecDiseno);
        Condiciones(f->Condiciones()->CondicionesSimulacion());
        // Creation order gives the names looked up after loading: Etiqueta2, Grafica3, Tabla4.
        auto* e = dynamic_cast<TEtiquetaAnim*>(f->CrearControl(tcEtiqueta, {10, 10, 80, 30}));
        auto* g = dynamic_cast<TGrafica*>(f->CrearControl(tcGrafica, {10, 40, 300, 240}));
        auto* t = dynamic_cast<TTabla*>(f->CrearControl(tcTabla, {310, 40, 500, 240}));
        ASSERT_TRUE(e && g && t);
        e->SetNomVariable("V");
        e->SetPosVector(1);
        e->SetVerValor(true);
        g->PropiedadesSeries().Add(Serie("N"));
        t->PropiedadesSeries().Add(Serie("N"));
        t->PropiedadesSeries().Add(Serie("V", 2));
        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        // The bytes are copied out because the stream and the first manager end with this block.
        archivo = s.Datos();
    }
    TManejadorResultadosQt qt(area);
    TManejadorResultados& m = qt.Manejador();
    m.SetDatos(&proyecto.Datos);
    TDatosEnMemoria s;
    LlenarCon(s, archivo);
    ASSERT_TRUE(m.CargarDesdeEspacio(s));
    auto* f = dynamic_cast<TFormAnimadorDisenable*>(m.Ventana(0));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Estado(), ecEjecucion); // a loaded animator opens in run state
    auto* e = Control<TEtiquetaAnim>(*f, "Etiqueta2");
    auto* g = Control<TGrafica>(*f, "Grafica3");
    auto* t = Control<TTabla>(*f, "Tabla4");
    ASSERT_TRUE(e && g && t);
    // The rectangle was given as edges 10, 40, 300, 240, hence 290 x 200.
    EXPECT_EQ(g->geometry(), QRect(10, 40, 290, 200));
    m.ActivarFormAnimador(f);
    m.Iniciar();
    EsperarEstado(*f->Animador().Motor(), esParado);
    // Whatever the run left pending for the main thread is done here, before the controls are
    // read.
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_TRUE(mensajes.Textos.empty()) << mensajes.Textos.join("|").toStdString();

    const TCeldasTabla& celdas = t->Celdas();
    // One row more than the points, because row 0 holds no point: point k is in row k + 1.
    ASSERT_EQ(celdas.Filas(), static_cast<int>(puntos.size()) + 1);
    ASSERT_EQ(g->NumPuntosChart(0), puntos.size());
    for (size_t k = 0; k < puntos.size(); ++k) {
        const int fila = static_cast<int>(k) + 1;
        double n = 0, v2 = 0;
        ASSERT_TRUE(celdas.Numero(2, fila, n) && celdas.Numero(3, fila, v2)) << fila;
        // Exact equality is meant: the same model under the same conditions must give identical
        // doubles, with no tolerance.
        EXPECT_EQ(n, puntos[k].at("N")[0]) << fila;
        EXPECT_EQ(v2, puntos[k].at("V")[1]) << fila;
        EXPECT_EQ(g->PuntoChart(0, k).Y, puntos[k].at("N")[0]) << fila;
    }
    // The label kept the last recorded value of V[2].
    EXPECT_EQ(e->text().toStdString(), FormatoGeneral7(puntos.back().at("V")[1]));
}

// Separates the given size, which Lugar() returns and a file would store, from the size on screen,
// which may be larger when the font needs it. Were the grown size stored, a label would keep the
// effect of one style sheet for good.
TEST(UEtiquetaAnimLetra, UnaEtiquetaCreceHastaSuTextoYGuardaElTamanoQueSeLeDio)
{
    struct Caso {
        const char* Nombre;
        bool Multilinea;
        const char* Texto;
        // The last four values are left, top, width and height, unlike the edges that CrearControl
        // takes.
        TDimensionesControl Lugar;
        bool Crece;
    };
    const Caso kCasos[] = {
        // Room for the text at the plain font only.
        {"corta para su texto", false, "Temperatura", {0, 10, 10, 100, 20}, true},
        {"multilinea: crece hacia abajo", true, "Temperatura del tanque", {0, 10, 10, 160, 40},
         true},
        {"de sobra", false, "T", {0, 10, 10, 300, 120}, false},
    };
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.Nombre);
        QWidget panel;
        panel.resize(600, 400);
        // The panel is the parent and deletes the label, so every case starts with a new pair.
        auto* e = new TEtiquetaAnim(&panel);
        TAspectoEtiqueta a = e->Aspecto();
        // With AutoSize on the size would follow the text, and there would be no given size to
        // keep.
        a.AutoSize = false;
        a.WordWrap = c.Multilinea;
        e->SetAspecto(a);
        e->SetTexto(c.Texto);
        e->SetLugar(c.Lugar);
        const QSize dado(c.Lugar.Width, c.Lugar.Height);
        panel.show();
        ASSERT_EQ(e->size(), dado);
        // A style sheet's large font reaches the label after its record set its size.
        panel.setStyleSheet(QStringLiteral("* { font-size: 17pt; }"));
        // A wrapped label keeps its width and asks for height, so its need is measured at the
        // given 160; a single line is measured by its hint, both ways.
        const QSize necesario =
            c.Multilinea ? QSize(dado.width(), e->heightForWidth(dado.width())) : e->sizeHint();
        if (c.Crece) {
            EXPECT_GE(e->width(), necesario.width());
            EXPECT_GE(e->height(), necesario.height());
            if (c.Multilinea) {
                EXPECT_EQ(e->width(), dado.width());
            }
        } else {
            // "T" in 300 x 120 has room even at 17pt, so the larger font must not resize it.
            EXPECT_EQ(e->size(), dado);
        }
        // What is stored is what the label was given, not what the font made of it.
        EXPECT_EQ(e->Lugar(), c.Lugar);
        // Taking the large font away must bring back the given size, which shows that growth is
        // worked out from that size each time.
        panel.setStyleSheet({});
        EXPECT_EQ(e->size(), dado);
        EXPECT_EQ(e->Lugar(), c.Lugar);
    }
}

// A resize from outside replaces the given size even while the label is grown, whereas growth
// caused by text or font does not.
TEST(UEtiquetaAnimLetra, UnaEtiquetaCrecidaYRedimensionadaAManoGuardaSuNuevoTamano)
{
    QWidget panel;
    panel.resize(600, 400);
    auto* e = new TEtiquetaAnim(&panel);
    TAspectoEtiqueta a = e->Aspecto();
    a.AutoSize = false;
    e->SetAspecto(a);
    e->SetTexto("Temperatura");
    e->SetLugar({0, 10, 10, 40, 15});
    panel.setStyleSheet(QStringLiteral("* { font-size: 17pt; }"));
    panel.show();
    // Makes sure the label really has outgrown its 40 pixels; otherwise the resize below would not
    // test a grown one.
    ASSERT_GT(e->width(), 40);
    e->setGeometry(20, 30, 250, 60);
    EXPECT_EQ(e->Lugar(), (TDimensionesControl{0, 20, 30, 250, 60}));
    // A longer value during a run grows it again from there, and goes back when it is shorter.
    e->SetTexto("Temperatura del tanque principal en grados");
    EXPECT_GT(e->width(), 250);
    // The text made the label wider than 250, but the stored place is still the one set by hand,
    // and the short text returns to it.
    EXPECT_EQ(e->Lugar(), (TDimensionesControl{0, 20, 30, 250, 60}));
    e->SetTexto("T");
    EXPECT_EQ(e->size(), QSize(250, 60));
}
