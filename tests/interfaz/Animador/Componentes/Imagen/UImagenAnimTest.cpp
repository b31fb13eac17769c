/*
 * Exercises a picture placed on an animator window: loading it from a file, its two property
 * dialogs, and its movement during a simulation. The fixture builds a project and a window, and
 * NuevaImagen() draws the picture with simulated mouse events. Dialogs are driven by scripts
 * handed to TGuion before the menu item is run, and Hechos() tells afterwards that the script was
 * carried out. File names and messages go through test doubles, FDialogos and FMensajes. The last
 * test works without the fixture: it runs a picture, saves it, loads it in a second manager and
 * compares both runs.
 */
#include "Animador/Componentes/Imagen/UImagenAnim.h"

#include "Animador/Componentes/Imagen/UFormPropImagen.h"
#include "Animador/Componentes/Imagen/UFormPropiedades.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UManejadorComponentesQt.h"
#include "Animador/UManejadorResultadosQt.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/Tracker.h"
#include "Comunes/UMAS.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "interfaz/Principal/ApoyoVentanasProyecto.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// X = 10 T and a vector V = [T, 2 T, 3 T].
void Modelo(TProyectoMotores& P)
{
    // Both depend on T alone, so the positions of a run can be worked out by hand: at T = 1, X is
    // 10 and the third position of V is 3.
    P.Elemento("X", "T*10");
    P.Elemento("V", "[T, 2*T, 3*T]", 3);
}

// Time goes from 0 to 10 in steps of 1 and every step is recorded, which gives 11 instants,
// counting both ends.
void Condiciones(TCondiciones& C)
{
    C.SetTiempoInicial(0);
    C.SetTiempoFinal(10);
    C.SetPaso(1);
    C.SetPasoGrabacion(1);
    C.SetTiempoInicialGrabacion(0);
}

/// Picture files of a test: a 3 x 2 picture with a see-through pixel, and bytes no reader takes.
class TArchivos {
public:
    // Writes both files at once, so they exist for as long as the object does; the temporary
    // folder is removed with it.
    TArchivos()
    {
        QImage img(3, 2, QImage::Format_ARGB32);
        img.fill(Qt::red);
        img.setPixel(1, 0, qRgba(0, 0, 255, 0));
        EXPECT_TRUE(img.save(Bueno()));
        // The name ends in .png although the content is plain text, so the refusal has to come
        // from reading the file and not from its extension.
        QFile f(Malo());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una imagen");
    }
    QString Bueno() const { return FCarpeta.filePath("bueno.png"); }
    QString Malo() const { return FCarpeta.filePath("malo.png"); }
    static std::filesystem::path Ruta(const QString& Archivo)
    {
        return std::filesystem::path(Archivo.toStdString());
    }

private:
    QTemporaryDir FCarpeta;
};

// Gives each test its own project and a visible window over it. The window keeps using the project
// data and the dialog service, so both have to outlive it.
class UImagenAnim : public ::testing::Test {
protected:
    void SetUp() override
    {
        Modelo(FProyecto);
        FForm = std::make_unique<TFormAnimadorDisenable>();
        FForm->resize(500, 400);
        // Set before any menu item is run, so that asking for a file is answered by FDialogos and
        // no real dialog stops the test.
        FForm->ManejadorComponentes().SetServicioDialogos(&FDialogos);
        FForm->SetDatos(&FProyecto.Datos);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    }
    void TearDown() override
    {
        // The window goes first, while the project and the doubles still exist. Calls queued for
        // the main thread are then handled, so none is left for the next test.
        FForm.reset();
        InvocadorPrincipal().AtenderPendientes();
    }
    /// A picture drawn with the tool bar's "Imagen" from (20, 30) to (60, 60).
    TImagenAnim* NuevaImagen()
    {
        TMAS& capa = *FForm->Disenador().MAS();
        // Chooses the tool; the mouse events that follow then draw on the layer above the panel
        // and not on the panel itself.
        FForm->Disenador().BarraHerram()->Boton(BtImagen)->trigger();
        QTest::mousePress(&capa, Qt::LeftButton, {}, {20, 30});
        QTest::mouseMove(&capa, {40, 45});
        QTest::mouseRelease(&capa, Qt::LeftButton, {}, {60, 60});
        // The name is fixed, so this helper serves for the first picture of a new window, and each
        // test calls it once. It may return null: the caller has to check, since the expectation
        // below does not stop the test.
        auto* i = FForm->Panel()->findChild<TImagenAnim*>(QStringLiteral("Imagen2"));
        EXPECT_NE(i, nullptr);
        return i;
    }

    TMensajesGrabados FMensajes;
    TDialogosFalsos FDialogos;
    TArchivos FArchivos;
    TProyectoMotores FProyecto;
    // Declared last, so it would also be destroyed first if TearDown() had not already released
    // it.
    std::unique_ptr<TFormAnimadorDisenable> FForm;
};

} // namespace

TEST_F(UImagenAnim, ElMenuCargaLaImagenElegidaYUnArchivoIlegibleMuestra1046SinCambiarNada)
{
    TImagenAnim* i = NuevaImagen();
    ASSERT_NE(i, nullptr);
    // Width and height are the distances dragged: 60 - 20 = 40 and 60 - 30 = 30.
    EXPECT_EQ(i->geometry(), QRect(20, 30, 40, 30));
    QTest::mouseClick(FForm->Disenador().MAS()->Movedor(), Qt::RightButton, {}, QPoint(30, 40));
    ASSERT_NE(FForm->Disenador().Menu(), nullptr);
    QStringList items;
    for (QAction* a : FForm->Disenador().Menu()->actions())
        items << a->text();
    // The order matters, because EjecutarItemMenu() takes the position in this list: 0 loads a
    // picture, 1 opens the properties and 2 the movement dialog.
    EXPECT_EQ(items, (QStringList{"Imagen...", "Propiedades", "Prop. Movimiento"}));
    FForm->Disenador().Menu()->hide();

    // Unreadable first: message 1046, still no picture, so "Auto Ajustar" is not taken.
    FDialogos.NombresImagen = {TArchivos::Ruta(FArchivos.Malo())};
    i->EjecutarItemMenu(0);
    ASSERT_EQ(FMensajes.Textos.size(), 1);
    // Just the beginning is compared, since further text may follow the fixed part of the message.
    EXPECT_TRUE(FMensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1046))));
    EXPECT_FALSE(i->ConImagen());
    // The script has to exist before the item is run, because EjecutarItemMenu() does not return
    // until the dialog closes.
    TGuion ajustar({[](QDialog& D) {
        Hijo<QCheckBox>(D, "CBAutoAjustar")->setChecked(true);
        Hijo<QPushButton>(D, "BtnAceptar")->click();
    }});
    i->EjecutarItemMenu(1);
    ASSERT_EQ(ajustar.Hechos(), 1u);
    EXPECT_FALSE(i->AutoSize());

    FDialogos.NombresImagen = {TArchivos::Ruta(FArchivos.Bueno())};
    i->EjecutarItemMenu(0);
    EXPECT_TRUE(i->ConImagen());
    // The file was a PNG, but the component keeps its bytes as BMP.
    EXPECT_TRUE(EsArchivoBmp(i->Bmp()));
    EXPECT_EQ(i->Imagen().size(), QSize(3, 2));
    EXPECT_EQ(i->Imagen().pixelColor(0, 0), QColor(Qt::red));
    const std::vector<uint8_t> bmp = i->Bmp();
    // A later unreadable file, and a cancelled dialog, leave the picture as it was.
    FDialogos.NombresImagen = {TArchivos::Ruta(FArchivos.Malo())};
    i->EjecutarItemMenu(0);
    EXPECT_EQ(FMensajes.Textos.size(), 2);
    // No new name was given for this second call, so it plays the cancelled dialog: the count of
    // messages stays at 2.
    i->EjecutarItemMenu(0);
    EXPECT_EQ(FMensajes.Textos.size(), 2);
    EXPECT_EQ(i->Bmp(), bmp);

    // The same steps as the first script, now with a picture loaded, so this time "Auto Ajustar"
    // is accepted.
    TGuion otraVez({[](QDialog& D) {
        Hijo<QCheckBox>(D, "CBAutoAjustar")->setChecked(true);
        Hijo<QCheckBox>(D, "CBTransparente")->setChecked(true);
        Hijo<QPushButton>(D, "BtnAceptar")->click();
    }});
    i->EjecutarItemMenu(1);
    ASSERT_EQ(otraVez.Hechos(), 1u);
    EXPECT_TRUE(i->AutoSize());
    // The size drawn with the mouse, 40 x 30, gives way to the size of the picture.
    EXPECT_EQ(i->size(), QSize(3, 2));
    // The bottom-left colour lets the panel through.
    EXPECT_EQ(i->Imagen().pixelColor(0, 0).alpha(), 0);
}

TEST_F(UImagenAnim, ElDialogoDeMovimientoDejaCadaValorEnSusLimites)
{
    TImagenAnim* i = NuevaImagen();
    ASSERT_NE(i, nullptr);
    const QSize panel = FForm->Panel()->size();
    // The checks run inside the script, while the dialog is open. If it did not open they would be
    // skipped in silence, which is why Hechos() is checked afterwards.
    TGuion guion({[&](QDialog& D) {
        // A cast to a reference throws if another dialog opened, so the wrong one cannot be tested
        // by mistake.
        auto& f = dynamic_cast<TFormPropiedades&>(D);
        EXPECT_EQ(f.windowTitle(), "Propiedades Imagen2");
        f.EjeX.CBActivar->setChecked(true);
        EXPECT_TRUE(f.EjeX.EditEscala->isEnabled());
        EXPECT_FALSE(f.EjeY.EditEscala->isEnabled());
        // A vector offers its positions, counted from 1; a scalar has none to choose.
        f.EjeX.CBTrayectoria->setCurrentText("V");
        EXPECT_TRUE(f.EjeX.SEPosicionVec->isVisibleTo(&f));
        EXPECT_EQ(f.EjeX.SEPosicionVec->MaxValue(), 3);
        f.EjeX.CBTrayectoria->setCurrentText("X");
        EXPECT_FALSE(f.EjeX.SEPosicionVec->isVisibleTo(&f));
        EXPECT_FALSE(f.EjeX.LPosicion->isVisibleTo(&f));

        struct Caso {
            QLineEdit* Edit;
            QString Texto;
            QString Queda;
        };
        // The rows run in order and lean on earlier ones: "0" goes back to 2.5 because the first
        // row set it, and a maximum of 5 becomes 10 because the row before set the minimum to 10.
        // Moving a row may change what others expect.
        const Caso casos[] = {
            {f.EjeX.EditEscala, "2.5", "2.5"},
            {f.EjeX.EditEscala, "0", "2.5"}, // refused: the scale taken before comes back
            {f.EjeX.EditEscala, "", "2.5"},
            {f.EjeX.EditOrigen, "abc", "20"}, // the picture's own left, offered at first
            {f.EjeX.EditOrigen, "-15", "-15"},
            {f.EditXIni, "999", "20"}, // not past the picture's left
            {f.EditXIni, "-3", "0"},
            {f.EditXIni, "10", "10"},
            {f.EditXFin, "5", "10"}, // not below the minimum
            {f.EditXFin, "99999", QString::number(panel.width())},
            {f.EditYIni, "", "0"},
            {f.EditYFin, "50", "50"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE((c.Edit->objectName() + " " + c.Texto).toStdString());
            c.Edit->setText(c.Texto);
            // setText() does not emit this signal, and the field is checked when editing ends, so
            // it is sent by hand.
            emit c.Edit->editingFinished();
            EXPECT_EQ(c.Edit->text(), c.Queda);
        }
        EXPECT_EQ(f.Vista->LugarBarra(TVistaMarco::bIzquierda), f.Vista->AVistaX(10));
        // Dragging the right bar sets "Maximo X" to the panel's pixel under the mouse.
        const QPoint desde(f.Vista->LugarBarra(TVistaMarco::bDerecha),
                           f.Vista->LugarBarra(TVistaMarco::bAbajo) / 2);
        // The bar is taken at half the height of the frame. The move stops at 30 pixels and the
        // release is at 40, so the value must come from where the button was let go.
        QTest::mousePress(f.Vista, Qt::LeftButton, {}, desde);
        QTest::mouseMove(f.Vista, desde - QPoint(30, 0));
        QTest::mouseRelease(f.Vista, Qt::LeftButton, {}, desde - QPoint(40, 0));
        EXPECT_EQ(f.EditXFin->text(), QString::number(f.Vista->APanelX(desde.x() - 40)));
        // One pixel of difference is allowed, because the place goes from the small view to panel
        // units and back, rounding on the way.
        EXPECT_NEAR(f.Vista->LugarBarra(TVistaMarco::bDerecha), desde.x() - 40, 1);

        // With no variable the axis cannot move: 1054, and the dialog stays.
        f.EjeY.CBActivar->setChecked(true);
        // Index -1 leaves the list without a choice while the axis is active, the combination that
        // must be refused.
        f.EjeY.CBTrayectoria->setCurrentIndex(-1);
        f.BAceptar->click();
        EXPECT_TRUE(f.isVisible());
        // With the axis off its missing variable no longer matters, so the second click on accept
        // closes the dialog.
        f.EjeY.CBActivar->setChecked(false);
        f.RBOrigen[uoCentro]->click();
        f.BAceptar->click();
    }});
    i->EjecutarItemMenu(2);
    ASSERT_EQ(guion.Hechos(), 1u);
    ASSERT_EQ(FMensajes.Textos.size(), 1);
    EXPECT_TRUE(FMensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1054))));
    const TMovimiento& m = i->Movimiento();
    EXPECT_TRUE(m.PermitirMoverseX());
    EXPECT_FALSE(m.PermitirMoverseY());
    EXPECT_EQ(m.NomVariableX(), "X");
    EXPECT_EQ(m.EscalaX(), 2.5);
    // The offset is the picture's left minus the origin typed in the table: 20 + 15 = 35.
    EXPECT_EQ(m.DeltaXIni(), 20 - -15);
    EXPECT_EQ(m.Origen(), uoCentro);
    // Left and bottom are the last values accepted in the table, 10 for "XIni" and 50 for "YFin".
    EXPECT_EQ(m.RectVista().Left, 10);
    EXPECT_EQ(m.RectVista().Bottom, 50);
}

TEST_F(UImagenAnim, AceptarSinEjesTomaSoloElOrigenYElMarco)
{
    TImagenAnim* i = NuevaImagen();
    ASSERT_NE(i, nullptr);
    // A value different from the one typed in the dialog, so that keeping it can be told apart
    // from taking it.
    i->Movimiento().SetEscalaX(3);
    TGuion guion({[](QDialog& D) {
        auto& f = dynamic_cast<TFormPropiedades&>(D);
        // The axis's fields are taken only while it moves.
        f.EjeX.EditEscala->setText("7");
        // Set without ending the edit, so accepting has to read the fields itself.
        f.EditXFin->setText("200");
        f.EditYFin->setText("100");
        f.RBOrigen[uoInfDer]->click();
        f.BAceptar->click();
    }});
    i->EjecutarItemMenu(2);
    ASSERT_EQ(guion.Hechos(), 1u);
    EXPECT_TRUE(FMensajes.Textos.empty());
    const TMovimiento& m = i->Movimiento();
    EXPECT_FALSE(m.PermitirMoverseX());
    EXPECT_EQ(m.EscalaX(), 3);
    EXPECT_EQ(m.Origen(), uoInfDer);
    // Left and top were not touched and stay at 0.
    EXPECT_EQ(m.RectVista(), (TRectangulo{0, 0, 200, 100}));
}

TEST_F(UImagenAnim, ConLetraGrandeLosDialogosNoCortanNada)
{
    TImagenAnim* i = NuevaImagen();
    ASSERT_NE(i, nullptr);
    // Created before the dialogs, so that they are laid out with the large font.
    TLetraDeTamano letra(20);
    // Lists the texts that do not fit and closes the dialog without accepting, so that the menu
    // call can return.
    auto mirar = [](QDialog& D) {
        EXPECT_EQ(TextosCortados(D), QStringList()) << D.objectName().toStdString();
        D.reject();
    };
    // Two entries, one for each dialog opened below, in that order.
    TGuion guion({mirar, mirar});
    i->EjecutarItemMenu(1);
    i->EjecutarItemMenu(2);
    EXPECT_EQ(guion.Hechos(), 2u);
}

TEST(UImagenAnimCorrida, UnaImagenMovilGuardadaYReabiertaPasaPorLosMismosLugares)
{
    TMensajesGrabados mensajes;
    TDialogosFalsos dialogos;
    TArchivos archivos;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    struct TLugar {
        QPoint Lugar;
        bool Visible;
        // Compares place and visibility together, which lets whole runs be compared as vectors.
        bool operator==(const TLugar&) const = default;
    };
    // Runs the window and answers where the picture was drawn and whether it showed, in order.
    auto correr = [](TManejadorResultados& m, TFormAnimadorDisenable& f, TImagenAnim& i) {
        std::vector<TLugar> lugares;
        // This replaces the callback that draws, so it has to call Dibujar() itself. The position
        // is noted afterwards, when the picture has already moved.
        i.Movimiento().SetOnDibujar([&i, &lugares](const TPunto& p) {
            i.Dibujar(p);
            lugares.push_back({i.pos(), i.isVisibleTo(i.parentWidget())});
        });
        m.ActivarFormAnimador(&f);
        m.Iniciar();
        EsperarEstado(*f.Animador().Motor(), esParado);
        // The motor may have stopped with draws still queued for the main thread. They are handled
        // here, while the recorder is in place; otherwise the last positions would be missing.
        InvocadorPrincipal().AtenderPendientes();
        // Puts back a callback that does not refer to lugares, a local variable that is gone once
        // this function returns.
        i.Movimiento().SetOnDibujar([&i](const TPunto& p) { i.Dibujar(p); });
        return lugares;
    };
    // X follows X at 2 units a pixel from 50; Y follows the third of V upwards from 200;
    // the picture shows while its top-left is left of 90.
    auto enlazar = [](QDialog& D) {
        // The variable is chosen before the position, since the choice of V is what makes the
        // positions available. A scale of -1 makes Y go up on the screen as V grows.
        auto& f = dynamic_cast<TFormPropiedades&>(D);
        f.EjeX.CBActivar->setChecked(true);
        f.EjeX.CBTrayectoria->setCurrentText("X");
        f.EjeX.EditEscala->setText("2");
        f.EjeX.EditOrigen->setText("50");
        f.EjeY.CBActivar->setChecked(true);
        f.EjeY.CBTrayectoria->setCurrentText("V");
        f.EjeY.SEPosicionVec->SetValue(3);
        f.EjeY.EditEscala->setText("-1");
        f.EjeY.EditOrigen->setText("200");
        f.EditXIni->setText("0");
        f.EditYIni->setText("0");
        f.EditXFin->setText("90");
        f.EditYFin->setText("600");
        f.BAceptar->click();
    };
    std::vector<uint8_t> archivo;
    std::vector<TLugar> lugares;
    QImage imagen;
    {
        // The first manager lives in this block, so it and its window are gone before the second
        // one loads the saved bytes.
        TManejadorResultadosQt qt(area);
        qt.SetServicioDialogos(&dialogos);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* f = dynamic_cast<TFormAnimadorDisenable*>(m.CrearFormAnimadorParaDisenar("", ""));
        ASSERT_NE(f, nullptr);
        Condiciones(f->Condiciones()->CondicionesSimulacion());
        auto* i = dynamic_cast<TImagenAnim*>(f->CrearControl(tcImagen, {30, 40, 50, 60}));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->objectName(), "Imagen2");
        // The picture is loaded and checked before the movement is linked; its pixels are kept to
        // compare with those read back.
        dialogos.NombresImagen = {TArchivos::Ruta(archivos.Bueno())};
        i->EjecutarItemMenu(0);
        ASSERT_TRUE(i->ConImagen());
        imagen = i->Imagen();
        TGuion guion({enlazar});
        i->EjecutarItemMenu(2);
        ASSERT_EQ(guion.Hechos(), 1u);
        EXPECT_TRUE(mensajes.Textos.empty()) << mensajes.Textos.join("|").toStdString();
        // Start minus origin on each axis, giving -20 and -160. The start is kept apart from the
        // origin, so the picture can return to it when the run ends.
        EXPECT_EQ(i->Movimiento().DeltaXIni(), 30 - 50);
        EXPECT_EQ(i->Movimiento().DeltaYIni(), 40 - 200);
        lugares = correr(m, *f, *i);
        // The 11 recorded instants and the return to the start make 12 draws, which also makes the
        // indices below valid.
        ASSERT_GE(lugares.size(), 12u);
        // At T = 1: x = 10 / 2 + 50, y = 200 - 3; at T = 10 past the frame's right edge.
        EXPECT_EQ(lugares[1], (TLugar{{55, 197}, true}));
        // At T = 10, x = 100 / 2 + 50 = 100, beyond the frame's 90, so the picture is hidden; y =
        // 200 - 30 = 170.
        EXPECT_EQ(lugares[lugares.size() - 2], (TLugar{{100, 170}, false}));
        // Back where it started when the run ends.
        EXPECT_EQ(lugares.back(), (TLugar{{30, 40}, true}));
        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        // A copy of the bytes, needed after this block ends.
        archivo = s.Datos();
    }
    TManejadorResultadosQt qt(area);
    TManejadorResultados& m = qt.Manejador();
    // The movement refers to X and V by name, so the second manager gets the same project data
    // before it loads.
    m.SetDatos(&proyecto.Datos);
    TDatosEnMemoria s;
    LlenarCon(s, archivo);
    ASSERT_TRUE(m.CargarDesdeEspacio(s));
    auto* f = dynamic_cast<TFormAnimadorDisenable*>(m.Ventana(0));
    ASSERT_NE(f, nullptr);
    auto* i = f->Panel()->findChild<TImagenAnim*>("Imagen2");
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->Imagen(), imagen);
    // Repeats the run with the reloaded picture; the link, scales, origins and frame must all have
    // been saved for the places to match.
    EXPECT_EQ(correr(m, *f, *i), lugares);
    TDatosEnMemoria otraVez;
    ASSERT_TRUE(m.GuardarEnEspacio(otraVez));
    // Saving again after the run gives the same bytes, so neither loading nor running leaves a
    // trace in what is stored.
    EXPECT_EQ(otraVez.Datos(), archivo);
    EXPECT_TRUE(mensajes.Textos.empty()) << mensajes.Textos.join("|").toStdString();
}
