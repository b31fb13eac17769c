#include "Animador/UManejadorResultadosQt.h"

#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/UFormAnimador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UManejadorComponentesQt.h"
#include "Animador/UFormCondicionesAnimador.h"
#include "Animador/UFormNombreAnim.h"
#include "Animador/UFormProyectosAnim.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Motor/UFormCondiciones.h"
#include "Motor/UFormModificarVariables.h"
#include "Motor/UMotorTarvesino.h"
#include "Sensibilidad/Escenarios/UMotorEscenarios.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/UFormGraficadorSensibilidad.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStyle>

namespace {

// A new result window's frame, before the user sizes it.
const QSize kTamanoInicial(420, 320);

/// A new window's frame: a sensitivity window's contents ask for their size, within the area;
/// the others open at the fixed size.
QSize TamanoAlAbrir(const QMdiArea& Area, const QMdiSubWindow& Marco, const QWidget& Ventana,
                    int Paso)
{
    const auto* sensibilidad = dynamic_cast<const TFormGraficadorSensibilidad*>(&Ventana);
    if (!sensibilidad)
        return kTamanoInicial;
    // The frame around the contents: its border and its title bar.
    const QStyle* estilo = Marco.style();
    const int borde = estilo->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &Marco);
    const int titulo = estilo->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Marco);
    return (sensibilidad->TamanoAlAbrir() + QSize(2 * borde, titulo + 2 * borde))
        .expandedTo(kTamanoInicial)
        .boundedTo((Area.viewport()->size() - QSize(Paso, Paso)).expandedTo(kTamanoInicial));
}

/// Shows Marco at its own size in front of the others. Were it to take the maximized state of
/// the window in front, that one would go back to the size it had before it was maximized.
void MostrarSinMaximizar(QMdiArea& Area, QMdiSubWindow& Marco, bool Activar)
{
    const bool sinMaximizar = Area.testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    Area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    Marco.show();
    if (Activar)
        Area.setActiveSubWindow(&Marco);
    Area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation, sinMaximizar);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The host

TAnfitrionMdi::TAnfitrionMdi(QMdiArea& Area) : FArea(Area)
{
    // The area takes its final size once the window manager has placed the main window.
    FArea.viewport()->installEventFilter(this);
    connect(&FArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* Marco) {
        if (Marco)
            if (auto* v = dynamic_cast<TFormAnimador*>(Marco->widget()))
                v->AlActivarse();
    });
}

QMdiSubWindow* TAnfitrionMdi::Marco(const IVentanaResultado& Ventana) const
{
    const auto* w = dynamic_cast<const QWidget*>(&Ventana);
    if (!w)
        return nullptr;
    for (QMdiSubWindow* m : FArea.subWindowList())
        if (m->widget() == w)
            return m;
    return nullptr;
}

void TAnfitrionMdi::Agregar(IVentanaResultado& Ventana)
{
    auto* w = dynamic_cast<QWidget*>(&Ventana);
    if (!w || Marco(Ventana))
        return; // a window kept as bytes has nothing to show
    QMdiSubWindow* marco = FArea.addSubWindow(w);
    marco->setAttribute(Qt::WA_DeleteOnClose, false);
    marco->installEventFilter(this);
    // Cascaded inside the area rather than beside the windows already there.
    const int paso = 24 * static_cast<int>((FArea.subWindowList().size() - 1) % 8);
    marco->resize(TamanoAlAbrir(FArea, *marco, *w, paso));
    marco->move(paso, paso);
    if (auto* v = dynamic_cast<TFormAnimador*>(w))
        v->SetLugar(v->LugarGuardado());
    // Shown at its own size: a window made while another was maximized would otherwise go
    // back to the first size above when restored, and a dashboard designed at the larger size
    // would lose its controls past the frame.
    MostrarSinMaximizar(FArea, *marco, false);
    // A stored window that the area cannot hold where it was (a larger font on the same screen
    // leaves fewer of the window's pixels) comes whole into view where the area allows.
    if (auto* v = dynamic_cast<TFormAnimador*>(w))
        v->CaberEn(FArea.viewport()->rect());
}

void TAnfitrionMdi::Quitar(IVentanaResultado& Ventana)
{
    QMdiSubWindow* marco = Marco(Ventana);
    if (!marco)
        return;
    marco->removeEventFilter(this);
    // The manager frees the window: the frame lets it go first.
    marco->setWidget(nullptr);
    FArea.removeSubWindow(marco);
    delete marco;
}

void TAnfitrionMdi::Activar(IVentanaResultado& Ventana)
{
    QMdiSubWindow* marco = Marco(Ventana);
    if (!marco)
        return;
    if (marco->isMinimized())
        marco->showNormal();
    marco->show();
    FArea.setActiveSubWindow(marco);
    marco->widget()->setFocus();
}

bool TAnfitrionMdi::EsActiva(const IVentanaResultado& Ventana) const
{
    const QMdiSubWindow* activa = FArea.currentSubWindow();
    return activa && activa == Marco(Ventana);
}

bool TAnfitrionMdi::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Fitting a window shows or hides the area's scroll bars, which resizes the area again.
    if (Evento->type() == QEvent::Resize && Objeto == FArea.viewport() && !FAcomodando) {
        FAcomodando = true;
        for (QMdiSubWindow* m : FArea.subWindowList())
            if (auto* v = dynamic_cast<TFormAnimador*>(m->widget()))
                v->CaberEn(FArea.viewport()->rect());
        FAcomodando = false;
        return false;
    }
    if (Evento->type() == QEvent::Close) {
        // A result window is not closed: it is minimized, stays listed and keeps running.
        if (auto* marco = qobject_cast<QMdiSubWindow*>(Objeto)) {
            Evento->ignore();
            marco->showMinimized();
            return true;
        }
    }
    return QObject::eventFilter(Objeto, Evento);
}

// ---------------------------------------------------------------------------------------------
// The dialogs

TDialogosResultadosQt::TDialogosResultadosQt(TAnfitrionMdi& Anfitrion) : FAnfitrion(Anfitrion) {}

TDialogosResultadosQt::~TDialogosResultadosQt()
{
    CerrarListaAnimadores();
}

bool TDialogosResultadosQt::EditarCondicionesSimulacion(TCondiciones& Condiciones)
{
    TFCondiciones dialogo(FAnfitrion.Area().window());
    dialogo.SetCondiciones(Condiciones);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    Condiciones.Asignar(dialogo.Condiciones());
    return true;
}

bool TDialogosResultadosQt::EditarCondicionesAnimador(TCondicionesAnimador& Condiciones)
{
    TFCondicionesAnimador dialogo(FAnfitrion.Area().window());
    dialogo.SetCondicionesA(Condiciones);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    Condiciones.Asignar(dialogo.CondicionesA());
    return true;
}

bool TDialogosResultadosQt::EditarDatosAnimador(std::string& Nombre, std::string& Descripcion)
{
    TFormNombreAnim dialogo(FAnfitrion.Area().window());
    dialogo.EditNombre->setText(DeWin1252(Nombre));
    dialogo.EditDescripcion->setPlainText(DeWin1252(Descripcion));
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    Nombre = AWin1252(dialogo.EditNombre->text());
    Descripcion = AWin1252(dialogo.EditDescripcion->toPlainText());
    return true;
}

void TDialogosResultadosQt::ModificarVariables(IVentanaResultado& Ventana)
{
    auto* v = dynamic_cast<TVentanaAnimador*>(&Ventana);
    if (!v)
        return;
    TFormModificarVariables dialogo(FAnfitrion.Area().window());
    if (auto* s = dynamic_cast<TAnimadorSensibilidad*>(&v->Animador())) {
        // The runs of the last start or step, each with its own values.
        std::vector<TMotor*> motores;
        for (int i = 0; i < s->NumMotores(); ++i)
            motores.push_back(&s->MotorDeCorrida(i));
        if (!dialogo.SetListaMotores(motores, s->Corridas()))
            return;
    } else if (!v->Animador().Motor() || !dialogo.SetMotor(v->Animador().Motor())) {
        return;
    }
    if (dialogo.NumeroDeVariablesDisponibles() == 0) {
        MostrarError(1047, "");
        return;
    }
    dialogo.exec();
}

void TDialogosResultadosQt::MostrarListaAnimadores(const TVecItem& Filas)
{
    if (!FLista) {
        FLista = new TFormProyectosAnim(nullptr, Filas);
        if (TManejadorResultados* m = FManejador) {
            FLista->OnCrearForm = [m](const std::string& n, const std::string& d) {
                m->CrearFormDesdeLista(n, d);
            };
            FLista->PuedeAnexarItem = [m](const TItem& i, bool& v, std::string& s) {
                m->PuedeAnexarItem(i, v, s);
            };
            FLista->OnAnimarForm = [m](const std::string& n) {
                m->MostrarFormAnimEnEstadoEjecucion(n);
            };
            FLista->OnDisenarForm = [m](const std::string& n) {
                m->MostrarFormAnimEnEstadoDiseno(n);
            };
            FLista->OnCambioDatosForm = [m](const std::string& n, const std::string& nuevo,
                                            const std::string& d) {
                m->CambioDatosForm(n, nuevo, d);
            };
            FLista->OnEliminarForm = [m](const std::string& n) { m->EliminarFormAnimador(n); };
        }
        QMdiSubWindow* marco = FAnfitrion.Area().addSubWindow(FLista);
        // The frame goes with the window when the user closes it.
        QObject::connect(FLista, &QObject::destroyed, marco, &QObject::deleteLater);
        marco->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        const QSize deseado = FLista->size();
        // A small window with a dialog's border: never maximized, centred below.
        MostrarSinMaximizar(FAnfitrion.Area(), *marco, false);
        // The frame around the size the window asked for, within the area.
        marco->resize((marco->size() + deseado - FLista->size())
                          .boundedTo(FAnfitrion.Area().viewport()->size()));
    } else {
        FLista->ActualizarLista(Filas);
    }
    if (auto* marco = qobject_cast<QMdiSubWindow*>(FLista->parentWidget())) {
        const QRect area = FAnfitrion.Area().viewport()->rect();
        marco->move(std::max(0, (area.width() - marco->width()) / 2),
                    std::max(0, (area.height() - marco->height()) / 2));
        MostrarSinMaximizar(FAnfitrion.Area(), *marco, true);
    }
}

TFormProyectosAnim* TDialogosResultadosQt::FormListaAnimadores() const
{
    return FLista.data();
}

void TDialogosResultadosQt::ActualizarListaAnimadores(const TVecItem& Filas)
{
    if (FLista)
        FLista->ActualizarLista(Filas);
}

void TDialogosResultadosQt::CerrarListaAnimadores()
{
    if (FLista) {
        QWidget* marco = FLista->parentWidget();
        delete FLista.data();
        delete marco;
    }
}

// ---------------------------------------------------------------------------------------------
// The manager on the main window

TManejadorResultadosQt::TManejadorResultadosQt(QMdiArea& Area)
    : FAnfitrion(Area), FDialogos(FAnfitrion),
      FManejador(std::make_unique<TManejadorResultados>(FAnfitrion, &FDialogos))
{
    FDialogos.SetManejador(FManejador.get());
    FManejador->RegistrarCreador(
        tvAnimadorDisenable,
        [this]() -> std::unique_ptr<IVentanaResultado> {
            auto f = std::make_unique<TFormAnimadorDisenable>();
            f->ManejadorComponentes().SetServicioDialogos(FServicio);
            return f;
        });
    FManejador->RegistrarCreador(
        tvGraficador,
        []() -> std::unique_ptr<IVentanaResultado> { return std::make_unique<TFormGraficador>(); },
        {},
        // A stored window brings its own views: the first view of a new one would be made
        // only to be thrown away.
        []() -> std::unique_ptr<IVentanaResultado> {
            return std::make_unique<TFormGraficador>(nullptr, false);
        });
    FManejador->RegistrarCreador(
        tvGraficadorEscenarios,
        []() -> std::unique_ptr<IVentanaResultado> {
            return std::make_unique<TFormGraficadorEscenarios>();
        },
        {},
        []() -> std::unique_ptr<IVentanaResultado> {
            return std::make_unique<TFormGraficadorEscenarios>(nullptr, false);
        });
    FManejador->RegistrarCreador(
        tvGraficadorParametros,
        []() -> std::unique_ptr<IVentanaResultado> {
            return std::make_unique<TFormGraficadorParametros>();
        },
        {},
        []() -> std::unique_ptr<IVentanaResultado> {
            return std::make_unique<TFormGraficadorParametros>(nullptr, false);
        });
}
