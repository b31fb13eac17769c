#include "Animador/Componentes/Imagen/UImagenAnim.h"

#include "Animador/Componentes/Imagen/UFormPropiedades.h"
#include "Animador/UDatosUsuarioMovimiento.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UManejadorResultadosQt.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

/// T itself moves the picture: X = T.
void Modelo(TProyectoMotores& P)
{
    P.Elemento("X", "T*10");
}

void Condiciones(TCondiciones& C)
{
    C.SetTiempoInicial(0);
    C.SetTiempoFinal(10);
    C.SetPaso(1);
    C.SetPasoGrabacion(1);
    C.SetTiempoInicialGrabacion(0);
}

/// The dialog's steps that bind the X axis to X at scale 2 from the origin 50.
void EnlazarX(QDialog& D)
{
    auto& f = dynamic_cast<TFormPropiedades&>(D);
    f.EjeX.CBActivar->setChecked(true);
    f.EjeX.CBTrayectoria->setCurrentText("X");
    f.EjeX.EditEscala->setText("2");
    f.EjeX.EditOrigen->setText("50");
    f.EditXIni->setText("0");
    f.EditYIni->setText("0");
    f.EditXFin->setText("120");
    f.EditYFin->setText("300");
    f.BAceptar->click();
}

/// Every place a widget is moved to.
class TGrabaLugares : public QObject {
public:
    bool eventFilter(QObject* O, QEvent* E) override
    {
        if (E->type() == QEvent::Move)
            Lugares.push_back(static_cast<QWidget*>(O)->pos());
        return QObject::eventFilter(O, E);
    }
    std::vector<QPoint> Lugares;
};

} // namespace

TEST(UImagenAnim, UnArchivoIlegibleMuestra1046YUnoValidoQuedaComoMapaDeBits)
{
    TMensajesGrabados mensajes;
    QTemporaryDir carpeta;
    const QString malo = carpeta.filePath("malo.png");
    {
        QFile f(malo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una imagen");
    }
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString bueno = carpeta.filePath("bueno.png");
    ASSERT_TRUE(img.save(bueno));

    TImagenAnim i;
    i.SelectorArchivo = [&malo](QWidget*) { return malo; };
    i.EjecutarItemMenu(0);
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_FALSE(i.ConImagen());
    i.SelectorArchivo = [&bueno](QWidget*) { return bueno; };
    i.EjecutarItemMenu(0);
    EXPECT_TRUE(i.ConImagen());
    ASSERT_GE(i.Bmp().size(), 2u);
    EXPECT_EQ(i.Bmp()[0], 'B');
    EXPECT_TRUE(EsArchivoBmp(i.Bmp()));
    EXPECT_EQ(i.Imagen().size(), QSize(3, 2));
    // A later unreadable file leaves the picture as it was.
    i.SelectorArchivo = [&malo](QWidget*) { return malo; };
    i.EjecutarItemMenu(0);
    EXPECT_TRUE(i.ConImagen());
    EXPECT_EQ(mensajes.Textos.size(), 2);
}

TEST(UImagenAnim, UnaImagenMovilGuardadaYReabiertaPasaPorLosMismosLugares)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    std::vector<uint8_t> archivo;
    std::vector<QPoint> lugares;
    // Runs the window and answers the places the picture took, one per recorded point.
    auto correr = [](TManejadorResultados& m, TFormAnimadorDisenable& f, TImagenAnim& i) {
        TGrabaLugares grabador;
        i.installEventFilter(&grabador);
        m.ActivarFormAnimador(&f);
        f.AnimadorDisenable().Condiciones().CondicionesAnimacion().SetVolverEstadoInicial(false);
        m.Iniciar();
        EsperarEstado(*f.Animador().Motor(), esParado);
        InvocadorPrincipal().AtenderPendientes();
        i.removeEventFilter(&grabador);
        return grabador.Lugares;
    };
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* f = dynamic_cast<TFormAnimadorDisenable*>(m.CrearFormAnimadorParaDisenar("", ""));
        ASSERT_NE(f, nullptr);
        Condiciones(f->Condiciones()->CondicionesSimulacion());
        auto* i = dynamic_cast<TImagenAnim*>(f->CrearControl(tcImagen, {30, 40, 50, 60}));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->objectName(), "Imagen2");
        TGuion guion({EnlazarX});
        i->EjecutarItemMenu(2);
        ASSERT_EQ(guion.Hechos(), 1u);
        EXPECT_TRUE(mensajes.Textos.empty()) << mensajes.Textos.join("|").toStdString();
        EXPECT_TRUE(i->Movimiento().PermitirMoverseX());
        EXPECT_EQ(i->Movimiento().DeltaXIni(), 30 - 50);
        lugares = correr(m, *f, *i);
        // X = 10 T at 2 units a pixel from the origin 50, the left edge 20 pixels before it.
        ASSERT_FALSE(lugares.empty());
        EXPECT_EQ(lugares.back(), QPoint(100, 40));
        EXPECT_TRUE(i->isVisibleTo(f->Panel()));
        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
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
    auto* i = f->Panel()->findChild<TImagenAnim*>("Imagen2");
    ASSERT_NE(i, nullptr);
    // Stored where the run left it; put back where the first run started.
    i->move(30, 40);
    EXPECT_EQ(correr(m, *f, *i), lugares);
}
