/*
 * Builds the main window with its actions, menus, bars and child area, and keeps them in step with
 * the project in front. A command runs from an action to FTarvesino, which passes it to the active
 * project; what changes there comes back as numbered messages to RecibirMensaje, which updates
 * buttons, combos and status texts. FTipoVentana holds the kind of the active child and decides
 * which commands are enabled. Actions are found by name, so they must be created before menus and
 * bars use them. The start-up picture, the handling of uncaught exceptions and the Qt dialogs are
 * here too.
 */
#include "Principal/UPrincipal.h"

#include "Animador/Componentes/Imagen/UImagenAnim.h"
#include "Animador/UFormProyectosAnim.h"
#include "Animador/UVentanaResultado.h"
#include "Comunes/UArchivoIni.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UFormReporteError.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UVersiones.h"
#include "Comunes/UWin1252.h"
#include "Formulas/UFormFunciones.h"
#include "Principal/UAcercade.h"
#include "Principal/UCombos.h"
#include "Principal/UFrameUtilidades.h"
#include "Principal/UIniRegMenu.h"
#include "Principal/ULecturaProyecto.h"
#include "Principal/UManejadorProyectos.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string_view>

// Gives a reference to one value shared by the whole program, so a caller can also set it.
// SeleccionElementoInf writes "Informacion" or "Material" when one of the two relation tools is
// chosen; the other tools leave the last choice standing.
std::string& RelacionInfluencia()
{
    static std::string relacion = "Informacion";
    return relacion;
}

// The application and its start ------------------------------------------------------------------

TAplicacion::TAplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

// Every event of the program is delivered through here, so an exception that leaves an event
// handler becomes an error message instead of unwinding through Qt's event loop, which does not
// support that. The event then counts as not handled.
bool TAplicacion::notify(QObject* Receptor, QEvent* Evento)
{
    try {
        return QApplication::notify(Receptor, Evento);
    } catch (const std::exception& e) {
        ManejarExcepcion(e.what());
    } catch (...) {
        ManejarExcepcion({});
    }
    return false;
}

// An exception that does not derive from std::exception arrives with an empty text, and the
// message then shows empty quotes.
void ManejarExcepcion(const std::string& Mensaje)
{
    MostrarError(1055, "Error Interno de tarvesino con mensaje \"" + Mensaje + "\"");
}

namespace {

/// The start-up picture: the program's name and version on the palette's colours.
class TFormSplash : public QWidget {
public:
    TFormSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("FormSplash"));
        // Fixed before the window is shown, because MostrarPresentacion centres it by this size.
        setFixedSize(481, 387);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Window));
        p.setPen(QPen(pal.color(QPalette::Highlight), 3));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
        QFont grande = font();
        grande.setPointSizeF(grande.pointSizeF() * 3);
        grande.setBold(true);
        p.setFont(grande);
        p.setPen(pal.color(QPalette::WindowText));
        // Cutting 60 from the bottom lifts the centre of the name by 30 pixels, and the 80 taken
        // from the top below lowers the centre of the version text by 40, so the two centred texts
        // stand apart.
        p.drawText(rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("Tarvesino"));
        p.setFont(font());
        p.drawText(rect().adjusted(0, 80, 0, 0), Qt::AlignCenter,
                   QStringLiteral("Dinámica de sistemas\nVersión ") +
                       DeWin1252(Version().VersionNumeroMMRB()));
    }
};

}  // namespace

// Holds the caller for the given time, but in a local event loop, so that the picture is painted
// and other events are still handled meanwhile. Zero or less shows nothing.
void MostrarPresentacion(int Milisegundos)
{
    if (Milisegundos <= 0)
        return;
    TFormSplash splash;
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        splash.move(pantalla->geometry().center() - splash.rect().center());
    splash.show();
    QEventLoop espera;
    // The timer call is tied to espera, so it cannot fire once the loop is gone.
    QTimer::singleShot(Milisegundos, &espera, &QEventLoop::quit);
    espera.exec();
}

// The word is accepted both in Windows-1252, the form in which this window stores it, and in
// UTF-8. The comparison is exact, letter case included, and the callers take any other text as
// English.
bool IdiomaEsEspanol(const std::string& Valor)
{
    return Valor == Utf8AWin1252("Español") || Valor == "Español";
}

// Dialogs ----------------------------------------------------------------------------------------

TRespuesta TServicioDialogosQt::Preguntar(const std::string& Texto, bool ConCancelar)
{
    QString texto = DeWin1252(Texto);
    // The pairs go first: if lone carriage returns were replaced before them, each pair would
    // become two line breaks.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    QMessageBox caja(QMessageBox::Question, DeWin1252(TituloPrograma()), texto,
                     QMessageBox::Yes | QMessageBox::No |
                         (ConCancelar ? QMessageBox::Cancel : QMessageBox::NoButton),
                     FPadre);
    // The button texts follow the program's own language setting and not the translation Qt would
    // choose.
    const bool espanol = ControlIdiomas().idiomaActual() == TIdiomas::IEspanol;
    caja.button(QMessageBox::Yes)->setText(espanol ? QStringLiteral("&Sí") : QStringLiteral("&Yes"));
    caja.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    if (ConCancelar)
        caja.button(QMessageBox::Cancel)
            ->setText(espanol ? QStringLiteral("&Cancelar") : QStringLiteral("&Cancel"));
    caja.setDefaultButton(QMessageBox::Yes);
    switch (caja.exec()) {
    case QMessageBox::Yes:
        return TRespuesta::Si;
    case QMessageBox::No:
        return TRespuesta::No;
    // Whatever is neither Yes nor No, such as the box being dismissed, counts as Cancel where that
    // is offered and as No otherwise, so a caller that offered no Cancel never receives one.
    default:
        return ConCancelar ? TRespuesta::Cancelar : TRespuesta::No;
    }
}

// An empty path tells the caller that no name was chosen.
std::filesystem::path TServicioDialogosQt::GuardarProyectoComo(const QString& Sugerido)
{
    const QString archivo = FrameUtilidades().GuardarProyectoComo(FPadre, Sugerido);
    return archivo.isEmpty() ? std::filesystem::path() : std::filesystem::path(archivo.toStdString());
}

std::filesystem::path TServicioDialogosQt::AbrirProyecto()
{
    const QString archivo = FrameUtilidades().AbrirProyecto(FPadre);
    return archivo.isEmpty() ? std::filesystem::path() : std::filesystem::path(archivo.toStdString());
}

std::filesystem::path TServicioDialogosQt::AbrirImagen()
{
    return DialogoAbrirImagen(FPadre);
}

// A colour is packed with red in the lowest byte, then green, then blue: 0xFF8040 means red 0x40,
// green 0x80 and blue 0xFF. A cancelled dialog gives an invalid QColor and so an empty result,
// which leaves the caller's colour as it was.
std::optional<uint32_t> TServicioDialogosQt::ElegirColor(uint32_t Inicial)
{
    const QColor inicial(Inicial & 0xFF, (Inicial >> 8) & 0xFF, (Inicial >> 16) & 0xFF);
    const QColor color = QColorDialog::getColor(inicial, FPadre);
    if (!color.isValid())
        return std::nullopt;
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

std::filesystem::path TServicioDialogosQt::ArchivoExportar(const QString& Titulo,
                                                           const QStringList& Filtros,
                                                           int& IndiceFiltro)
{
    QFileDialog dialogo(FPadre, Titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(Filtros);
    // On a cancel IndiceFiltro keeps the value the caller gave it.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    // Filters are counted from 1. A filter that is not found gives -1 + 1 = 0, which
    // ArchivoConSufijo brings back into range.
    IndiceFiltro = static_cast<int>(Filtros.indexOf(dialogo.selectedNameFilter())) + 1;
    return std::filesystem::path(dialogo.selectedFiles().first().toStdString());
}

std::optional<int> TServicioDialogosQt::PedirZoom(int Porcentaje)
{
    // The dialog lives on the stack and owns its controls, so they go with it on either return.
    QDialog dialogo(FPadre);
    dialogo.setObjectName(QStringLiteral("FormZoom"));
    dialogo.setWindowTitle(QStringLiteral("Cambiar Zoom"));
    auto* caja = new QVBoxLayout(&dialogo);
    auto* fila = new QHBoxLayout;
    auto* valor = new QSpinBox(&dialogo);
    valor->setObjectName(QStringLiteral("ValorZoom"));
    // The range must be set before the value: a new spin box stops at 99 and would cut 100 down. A
    // Porcentaje outside 25 to 400 is moved to the nearer end, so 10 is shown, and returned if
    // accepted, as 25.
    valor->setRange(25, 400);
    valor->setValue(Porcentaje);
    fila->addWidget(valor);
    fila->addWidget(new QLabel(QStringLiteral("%"), &dialogo));
    caja->addLayout(fila);
    auto* botones = new QDialogButtonBox(&dialogo);
    botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    caja->addWidget(botones);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return valor->value();
}

// The tables of commands -------------------------------------------------------------------------

namespace {

/// The main window's caption, before the name of a window in front.
constexpr const char* kTituloAplicacion = "Tarvesino";

/// The help context of the manual's contents (its page of the main window).
constexpr int32_t kContextoContenido = 1000;

// One tool button of a diagram. Boton is both the object name and the key for Accion, Texto is
// UTF-8, Tipo is the number given to the project when the tool is chosen, and Icono is the
// position in the image list of that diagram.
struct THerramienta {
    const char* Boton;
    const char* Texto;
    // Also used the other way round, to find the button for a tool the project reports. The cursor
    // is 12 in both tables, so reporting 12 checks it in both groups.
    int Tipo;
    int Icono;
};

// The stock-and-flow tools in tool-bar order; the icons are ILModelo's.
const THerramienta kHerramientasModelo[] = {
    {"TBnFlecha", "Cursor", 12, 3},
    {"TBnParametro", "Parámetro", 0, 4},
    {"TBnNivel", "Nivel", 1, 5},
    {"TBnFlujo", "Flujo", 2, 6},
    {"TBnFis", "Fis", 20, 31},
    {"TBnRetardo", "Retardo", 3, 7},
    {"TBnRetardoMaterial", "Retardo de Material", 22, 32},
    {"TBnMultiplicador", "Tabla", 4, 8},
    {"TBnAuxiliar", "Variable Auxiliar", 5, 9},
    {"TBnExogena", "Variable Exógena", 6, 10},
    {"TBnInicial", "Valor Anterior", 7, 11},
    {"TBnSubmodelo", "Submodelo", 8, 12},
    {"TBnClon", "Clon", 9, 13},
    {"TBnSector", "Sector", 10, 14},
    {"TBnRelacion", "Relación", 11, 15},
};

// The influence tools; the icons are ILInfluencias'.
const THerramienta kHerramientasInfluencia[] = {
    {"TBnFlechaI", "Cursor", 12, 5},
    {"TBnElementoI", "Elemento", 14, 9},
    {"TBnClonI", "Clon", 15, 10},
    {"TBnSectorI", "Sector", 16, 11},
    {"TBnCicloI", "Ciclo", 17, 12},
    {"TBnInformacionI", "Relación de Información", 18, 13},
    {"TBnMaterialI", "Relación de Material", 19, 14},
};

// What only one window kind may use: the rest stays disabled, so that no two enabled actions
// share a shortcut.
const char* const kSoloForrester[] = {
    "Ecuaciones1", "DiagramadeForrester2", "MapadeSectores1", "Zoom1",
    "TBnZoomIn", "TBnZoomOut", "TBnOne", "Escenario1", "Exportar1", "Exportar2"};
// Several of these share their keys with an action of the list above: DiagramadeInfluencias1 and
// Ecuaciones1 both have Ctrl+Alt+E, Exportarcomoimgen1 and Exportar1 both Ctrl+Alt+I. A new action
// with such a shared key belongs in the list of its kind.
const char* const kSoloInfluencias[] = {
    "DiagramadeInfluencias1", "MatrizdeRelaciones1", "Descripcion2", "MapadeSectores2",
    "GenerarForrester2", "TBnZooMasI", "TBnZooMenosI", "TBnZoomUnoI", "TBNPropiedadesEI",
    "TBnFormatoElementoI", "Exportarcomoimgen1", "Exportarcomotexto1"};
// Switched by ActualizarBotonesSimulacion from the state of the run while a result window is in
// front. CambiarTipoVentana disables them elsewhere and then enables Ejecutar1 again for the
// stock-and-flow diagram.
const char* const kSimulacion[] = {"Ejecutar1", "Pausar1", "Parar1", "Paso1",
                                   "CondicionesdeSimulacin1", "ModificarVariables1"};
// What the run's scenario list says: what it is for, or why it cannot be used now.
const char* const kAyudaEscenarioCorrida =
    "Escenario de la corrida: el que usa la simulación de esta ventana de resultados, "
    "sea cual sea el escenario mostrado en el diagrama.";
const char* const kAyudaEscenariosPropios =
    "No se aplica a esta ventana de análisis por escenarios: cada corrida usa el escenario "
    "elegido en \"Definir Trayectorias\" (botón Trayectorias de su barra).";
// What needs an open project, whatever its window kind: without one these are disabled, so that
// no command accepts a name or a choice and then does nothing.
const char* const kConProyecto[] = {
    "Guardarcomo1", "NuevaVentana1", "NuevoAnimador1", "VariaciondeParmetros1",
    "VariaciondeEscenarios1"};
// What acts on the diagram in front, of either kind: with a result window in front the
// diagram is hidden, and a command must not change what the user cannot see.
const char* const kConDiagrama[] = {"mnuBuscarElemento", "SeleccionarTodo1", "TBnCirculo",
                                    "TBnRectBorde", "TBnCuadrado", "TBnColor", "ToolButton1"};
// What acts on the result window in front.
const char* const kConResultados[] = {"Propiedadesdelapresentacin1", "EliminarVentana1"};
// Why those, the run's commands and the run's scenario stop while the list is in front.
const char* const kAyudaListaAlFrente =
    "no actúa sobre la lista de animadores; traiga al frente una ventana de resultados.";
// Where an action keeps its own tip while another one explains why it is disabled.
const char* const kPropiedadAyudaPropia = "AyudaPropia";

QIcon IconoEstandar(QStyle::StandardPixmap Cual)
{
    return QApplication::style()->standardIcon(Cual);
}

/// A picture drawn on a 16 x 16 grid in the palette's text colour, at the sizes tool bars use.
QIcon IconoDibujado(void (*Dibujo)(QPainter&, const QColor&))
{
    QIcon icono;
    // Read when the icon is made, so the pictures keep the ink of the palette in force while the
    // window was being built.
    const QColor tinta = QApplication::palette().color(QPalette::WindowText);
    for (int lado : {16, 24, 32, 48}) {
        QPixmap imagen(lado, lado);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        // Each size is drawn afresh on the same grid instead of being stretched from one picture:
        // at 32 pixels the factor is 2, and the pen of 1.2 becomes 2.4 pixels wide.
        p.scale(lado / 16.0, lado / 16.0);
        p.setPen(QPen(tinta, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Dibujo(p, tinta);
        icono.addPixmap(imagen);
    }
    return icono;
}

// The run controls in the palette's ink: the style's own pictures are black, and vanish on a
// dark palette.
void DibujoEjecutar(QPainter& P, const QColor& Tinta)
{
    P.setBrush(Tinta);
    P.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13, 8), QPointF(4, 13.5)}));
}

void DibujoPausar(QPainter& P, const QColor& Tinta)
{
    P.setBrush(Tinta);
    P.drawRect(QRectF(3.5, 2.5, 3, 11));
    P.drawRect(QRectF(9.5, 2.5, 3, 11));
}

void DibujoParar(QPainter& P, const QColor& Tinta)
{
    P.setBrush(Tinta);
    P.drawRect(QRectF(3, 3, 10, 10));
}

void DibujoPaso(QPainter& P, const QColor& Tinta)
{
    P.setBrush(Tinta);
    P.drawPolygon(QPolygonF({QPointF(2.5, 3), QPointF(9, 8), QPointF(2.5, 13)}));
    P.drawRect(QRectF(10.5, 3, 2.5, 10));
}

void DibujoCortar(QPainter& P, const QColor&)
{
    P.drawLine(QPointF(4, 1.5), QPointF(10.5, 10));
    P.drawLine(QPointF(12, 1.5), QPointF(5.5, 10));
    P.setBrush(QColor(0xD9, 0x53, 0x4F));
    P.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
    P.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
}

void DibujoCopiar(QPainter& P, const QColor&)
{
    P.setBrush(QColor(0xF4, 0xF4, 0xF4));
    P.drawRect(QRectF(1.5, 1.5, 8, 10));
    P.setBrush(QColor(0xDC, 0xEB, 0xFA));
    P.drawRect(QRectF(6.5, 4.5, 8, 10));
}

void DibujoPegar(QPainter& P, const QColor&)
{
    P.setBrush(QColor(0xC8, 0x9A, 0x5B));
    P.drawRoundedRect(QRectF(2, 2.5, 10, 12), 1.2, 1.2);
    P.setBrush(QColor(0xA0, 0xA0, 0xA0));
    P.drawRect(QRectF(4.5, 1, 5, 3));
    P.setBrush(QColor(0xF4, 0xF4, 0xF4));
    P.drawRect(QRectF(7, 7, 7.5, 8));
}

// Draws with the pen it finds, so the pictures that use it call it first, before they change from
// the ink to a colour.
void Ejes(QPainter& P)
{
    P.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 14.5));
    P.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
}

void DibujoGraficador(QPainter& P, const QColor&)
{
    Ejes(P);
    P.setPen(QPen(QColor(0x4A, 0x90, 0xD9), 1.6));
    QPainterPath curva(QPointF(2.5, 12));
    curva.cubicTo(QPointF(7, 12), QPointF(8, 3), QPointF(14, 3));
    P.drawPath(curva);
}

void DibujoAnimador(QPainter& P, const QColor& Tinta)
{
    P.setBrush(QColor(0xFF, 0xE0, 0x8A));
    // Angles count in sixteenths of a degree, so this is the upper half of the circle. The box of
    // 13 units starting at 1.5 and 3.5 has its centre at (8, 10), where the needle starts and
    // through which the base line runs.
    P.drawPie(QRectF(1.5, 3.5, 13, 13), 0, 180 * 16);
    P.setPen(QPen(QColor(0xD9, 0x53, 0x4F), 1.6));
    P.drawLine(QPointF(8, 10), QPointF(11.5, 5.5));
    P.setPen(QPen(Tinta, 1));
    P.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
}

void DibujoParametros(QPainter& P, const QColor&)
{
    Ejes(P);
    const QColor colores[3] = {QColor(0x5C, 0xB8, 0x5C), QColor(0x4A, 0x90, 0xD9),
                               QColor(0x9B, 0x7F, 0xD4)};
    for (int i = 0; i < 3; ++i) {
        P.setPen(QPen(colores[i], 1.3));
        // The three lines leave one point and end at heights 3.5, 7 and 10.5.
        P.drawLine(QPointF(2.5, 12.5), QPointF(14, 3.5 + 3.5 * i));
    }
}

void DibujoEscenarios(QPainter& P, const QColor&)
{
    Ejes(P);
    P.setPen(QPen(QColor(0xD9, 0x53, 0x4F), 1.3));
    P.drawPolyline(QPolygonF{{2.5, 11}, {6, 6}, {10, 8}, {14, 3}});
    P.setPen(QPen(QColor(0x4A, 0x90, 0xD9), 1.3));
    P.drawPolyline(QPolygonF{{2.5, 13}, {6, 10}, {10, 12}, {14, 8}});
}

void DibujoListaAnimadores(QPainter& P, const QColor&)
{
    for (qreal y : {3.0, 8.0, 13.0}) {
        P.setBrush(QColor(0xFF, 0xE0, 0x8A));
        P.drawRect(QRectF(1.5, y - 1.5, 3, 3));
        P.drawLine(QPointF(6.5, y), QPointF(14.5, y));
    }
}

}  // namespace

// Creation ---------------------------------------------------------------------------------------

TFormPrincipal::TFormPrincipal(TFabricaVentanasProyecto& Fabrica,
                               IServicioDialogosPrincipal* Dialogos, const QString& ArchivoMenus)
{
    setObjectName(QStringLiteral("FormPrincipal"));
    // Dialogs given by the caller stay the caller's and must live as long as this window; without
    // them the window makes and owns the Qt ones.
    if (!Dialogos) {
        FDialogosPropios = std::make_unique<TServicioDialogosQt>(this);
        Dialogos = FDialogosPropios.get();
    }
    FDialogos = Dialogos;
    setWindowTitle(QString::fromLatin1(kTituloAplicacion));
    FArea = new QMdiArea(this);
    FArea->setObjectName(QStringLiteral("AreaHijas"));
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area's own grey reads badly on a dark palette: a shade of the window colour.
    const QColor fondo = palette().color(QPalette::Window);
    // A factor above 100 darkens: 150 divides the brightness by 1.5. A window colour with
    // lightness below 128 counts as a dark palette.
    FArea->setBackground(fondo.lightness() < 128 ? fondo.darker(150) : fondo.darker(135));
    setCentralWidget(FArea);
    // Connected before FTarvesino exists, which is why SubVentanaActivada tests that pointer.
    connect(FArea, &QMdiArea::subWindowActivated, this, &TFormPrincipal::SubVentanaActivada);

    // The actions come first because menus and bars fetch them by name. All four steps must be
    // done before the first message below, which touches menus, bars, combos and status panels.
    CrearAcciones();
    CrearMenus();
    CrearBarras();
    CrearBarraEstado();
    // The manual's contents, for F1 with no window open; the windows inside name their own.
    FijarContextoAyuda(this, kContextoContenido);

    // The order of these items must agree with the numbers used in CrearAcciones: the action F1
    // opens entry 0 of the recent files and F5 entry 4.
    TListaMenus menus;
    for (int i = 1; i <= 5; ++i)
        menus.Add(Accion(QStringLiteral("F%1").arg(i)));
    // An empty name is not passed on, since it would replace the constructor's default settings
    // file instead of selecting it.
    MMenus = ArchivoMenus.isEmpty() ? std::make_unique<TManejadorMenu>(std::move(menus))
                                    : std::make_unique<TManejadorMenu>(std::move(menus), ArchivoMenus);

    FTarvesino = std::make_unique<TManejadorProyectos>(TContextoProyecto{&Fabrica, this, FDialogos});
    FTarvesino->SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
    PuedeActualizarEscenario = true;
    // Before the first project the window looks as it does after the last one closed.
    TMensaje inicial = CrearMensaje(2, 4, 0, nullptr);
    // The 4 is none of the kinds 0, 1 and 3 that stand for a project's window, so
    // CambiarTipoVentana disables whatever needs one. FTarvesino must already exist, because the
    // handling reads its fallback values.
    RecibirMensaje(inicial);
    // Installed on the whole application, so that the Control key is noticed wherever the focus is
    // and the child windows' events are seen as well. The destructor takes it off again.
    qApp->installEventFilter(this);

    TArchivoIni ini;
    // Spanish is used when there is no settings path, when the file cannot be loaded and when the
    // value is missing.
    if (!RutaConfiguracion().empty() && ini.Cargar(RutaConfiguracion()))
        FIdioma = ini.LeerCadena("Configuracion", "Idioma", Utf8AWin1252("Español"));
    else
        FIdioma = Utf8AWin1252("Español");
    const bool espanol = IdiomaEsEspanol(FIdioma);
    ControlIdiomas().SetIdiomaActual(espanol ? TIdiomas::IEspanol : TIdiomas::IIngles);
    // setChecked does not emit triggered, the signal the actions are connected to, so this does
    // not run ElegirIdioma and nothing is stored. The same holds for the other places that check a
    // button to show a state.
    Accion(espanol ? QStringLiteral("mnuEspanol") : QStringLiteral("mnuIngles"))->setChecked(true);
    resize(1024, 700);
}

TFormPrincipal::~TFormPrincipal()
{
    qApp->removeEventFilter(this);
    // The children die after this part of the window: their signals must not reach it.
    for (QObject* hijo : findChildren<QObject*>())
        QObject::disconnect(hijo, nullptr, this, nullptr);
    // Freed here while the area and its child windows still exist, as the base class deletes those
    // after this body. The manager drops its listener first, so the projects' last messages do not
    // reach RecibirMensaje.
    FTarvesino.reset();
}

// Registers the new action under Nombre, the key by which the rest of the window finds it. Names
// must be unique: a second action with the same name would take over the entry, and the first
// could no longer be reached through Accion.
QAction* TFormPrincipal::NuevaAccion(const QString& Nombre, const QString& Texto,
                                     const QKeySequence& Atajo)
{
    auto* accion = new QAction(Texto, this);
    accion->setObjectName(Nombre);
    if (!Atajo.isEmpty())
        accion->setShortcut(Atajo);
    addAction(accion);  // its shortcut works wherever the focus is in this window
    FAcciones[Nombre] = accion;
    return accion;
}

// Gives null for an unknown name. The callers in this file use the result without a test, so names
// in tables, menus and bars must match those in CrearAcciones exactly, letter case included.
QAction* TFormPrincipal::Accion(const QString& Nombre) const
{
    auto it = FAcciones.find(Nombre);
    return it == FAcciones.end() ? nullptr : it->second;
}

QMenu* TFormPrincipal::Menu(const QString& Nombre) const
{
    auto it = FMenus.find(Nombre);
    return it == FMenus.end() ? nullptr : it->second;
}

QToolBar* TFormPrincipal::BarraHerramientas(const QString& Nombre) const
{
    auto it = FBarras.find(Nombre);
    return it == FBarras.end() ? nullptr : it->second;
}

QLabel* TFormPrincipal::PanelEstado(int Indice) const
{
    // Panels run from 0 to 3; any other number gives null.
    return Indice >= 0 && Indice < 4 ? FPaneles[Indice] : nullptr;
}

// Creates the actions and ties each to its command. They are left enabled here apart from a few,
// and the first CambiarTipoVentana sets their real state.
void TFormPrincipal::CrearAcciones()
{
    // Listens to triggered and not to toggled, so that only a user's choice runs a command and the
    // window can check buttons to show a state. With the window as context, the connection ends
    // with it.
    auto al = [this](QAction* A, auto Funcion) { connect(A, &QAction::triggered, this, Funcion); };
    const TListaImagenes& modelo = FrameUtilidades().ILModelo();
    const TListaImagenes& influencias = FrameUtilidades().ILInfluencias();

    // File
    QAction* a = NuevaAccion("Nuevoproyecto1", "&Nuevo Proyecto Tarvesino", QKeySequence("Ctrl+N"));
    a->setIcon(IconoEstandar(QStyle::SP_FileIcon));
    al(a, [this] { FTarvesino->CrearNuevoProyecto(); });
    a = NuevaAccion("Abrirproyecto1", "&Abrir Proyecto ...", QKeySequence("Ctrl+A"));
    a->setIcon(IconoEstandar(QStyle::SP_DialogOpenButton));
    al(a, [this] {
        // An empty path means that the dialog was cancelled.
        const std::filesystem::path archivo = FDialogos->AbrirProyecto();
        if (!archivo.empty())
            AbrirArchivo(archivo);
    });
    a = NuevaAccion("Guardarproyecto1", "&Guardar Proyecto", QKeySequence("Ctrl+G"));
    a->setIcon(IconoEstandar(QStyle::SP_DialogSaveButton));
    al(a, [this] { GuardarProyecto(); });
    al(NuevaAccion("Guardarcomo1", "G&uardar Como ..."), [this] { GuardarComo(); });
    // The answer only tells whether the user cancelled, and there is nothing more to do here in
    // either case.
    al(NuevaAccion("Cerrar1", "Cerrar Proyecto"), [this] { (void)FTarvesino->CerrarProyecto(); });
    al(NuevaAccion("Administracin1", "A&dministración ...", QKeySequence("Ctrl+D")),
       [this] { FTarvesino->VerAdministracion(); });
    al(NuevaAccion("AgregarFuncin1", "Agregar Funciones...", QKeySequence("Ctrl+S")), [this] {
        TFormFunciones dialogo(this);
        dialogo.exec();
    });
    a = NuevaAccion("Imprimir1", "&Imprimir Reporte...", QKeySequence("Ctrl+I"));
    a->setIcon(IconoEstandar(QStyle::SP_FileDialogDetailedView));
    a->setEnabled(false);
    al(a, [this] { FTarvesino->ImprimirProyecto(this); });
    al(NuevaAccion("Salir1", "&Salir", QKeySequence("Ctrl+Alt+Q")), [this] { close(); });
    // F1 to F5 are object names here and not keys; no shortcut is set. The items start hidden and
    // without text, and the recent-file list fills in and shows the ones it needs.
    for (int i = 0; i < 5; ++i) {
        a = NuevaAccion(QStringLiteral("F%1").arg(i + 1), QString());
        a->setVisible(false);
        al(a, [this, i] { EjecutarUltimoArchivo(i); });
    }

    // Edit
    a = NuevaAccion("Deshacer1", "Deshacer", QKeySequence("Ctrl+Z"));
    a->setIcon(IconoEstandar(QStyle::SP_ArrowBack));
    al(a, [this] { FTarvesino->DesHacer(); });
    a = NuevaAccion("Rehacer1", "Rehacer", QKeySequence("Shift+Ctrl+Z"));
    a->setIcon(IconoEstandar(QStyle::SP_ArrowForward));
    al(a, [this] { FTarvesino->ReHacer(); });
    a = NuevaAccion("mnuCortar", "Cortar", QKeySequence("Ctrl+X"));
    a->setIcon(IconoDibujado(DibujoCortar));
    // Cut and Copy depend on the selection and Paste on the clipboard, both of which these
    // commands may change, so the edit actions are brought up to date straight after each.
    al(a, [this] { FTarvesino->Cortar(); RefrescarEdicionActiva(); });
    a = NuevaAccion("mnuCopiar", "Copiar", QKeySequence("Ctrl+C"));
    a->setIcon(IconoDibujado(DibujoCopiar));
    al(a, [this] { FTarvesino->Copiar(); RefrescarEdicionActiva(); });
    a = NuevaAccion("mnuPegar", "Pegar", QKeySequence("Ctrl+V"));
    a->setIcon(IconoDibujado(DibujoPegar));
    al(a, [this] { FTarvesino->Pegar(); RefrescarEdicionActiva(); });
    al(NuevaAccion("Eliminar1", "Eliminar"), [this] {
        FTarvesino->EliminarSeleccion();
        RefrescarEdicionActiva();
    });
    al(NuevaAccion("SeleccionarTodo1", "Seleccionar Todo", QKeySequence("Ctrl+E")), [this] {
        FTarvesino->SeleccionarTodo();
        RefrescarEdicionActiva();
    });
    al(NuevaAccion("mnuBuscarElemento", "Buscar ...", QKeySequence("Ctrl+B")),
       [this] { FTarvesino->BuscarElemento(); });
    a = NuevaAccion("Editarelemento1", "Editar Elemento", QKeySequence("Ctrl+R"));
    a->setIcon(modelo.Icono(19));
    al(a, [this] { FTarvesino->EditarSeleccion(); });
    a = NuevaAccion("EditarFormato1", "Editar Formato", QKeySequence("Ctrl+O"));
    a->setIcon(modelo.Icono(20));
    al(a, [this] { FTarvesino->EditarFormatoSeleccion(); });

    // Stock-and-flow views, zoom, scenarios and export
    FGrupoVistas = new QActionGroup(this);
    // The row number serves three ends: the icon, the data compared in ActualizarBotonesVista and
    // the view number passed to the project. Rows can therefore not be reordered freely: the
    // second, number 1, is the flow diagram.
    const struct { const char* Nombre; const char* Texto; const char* Atajo; } vistas[] = {
        {"Ecuaciones1", "Ecuaciones", "Ctrl+Alt+E"},
        {"DiagramadeForrester2", "Diagrama Flujo-Nivel", "Ctrl+Alt+D"},
        {"MapadeSectores1", "Mapa de Sectores", "Ctrl+Alt+M"}};
    for (int i = 0; i < 3; ++i) {
        a = NuevaAccion(vistas[i].Nombre, QString::fromUtf8(vistas[i].Texto),
                        QKeySequence(vistas[i].Atajo));
        a->setCheckable(true);
        a->setIcon(modelo.Icono(i));
        a->setData(i);
        FGrupoVistas->addAction(a);
        al(a, [this, i] { FTarvesino->SetTipoVistaForrester(static_cast<uint8_t>(i)); });
    }
    Accion("DiagramadeForrester2")->setChecked(true);
    a = NuevaAccion("Animadores1", "Animadores");
    a->setIcon(IconoDibujado(DibujoListaAnimadores));
    al(a, [this] { FTarvesino->VerListaAnimadores(); });
    al(NuevaAccion("Zoom1", "Zoom ... "), [this] { CambiarZoom(); });
    // Each zoom command exists twice, once for the bar of each diagram kind, so that each copy is
    // enabled with its own kind and has the icon of its own image list.
    for (const char* nombre : {"TBnZoomIn", "TBnZooMasI"}) {
        a = NuevaAccion(nombre, "Zoom In");
        al(a, [this] { FTarvesino->ZoomMas(); });
    }
    for (const char* nombre : {"TBnZoomOut", "TBnZooMenosI"}) {
        a = NuevaAccion(nombre, "Zoom Out");
        al(a, [this] { FTarvesino->ZoomMenos(); });
    }
    for (const char* nombre : {"TBnOne", "TBnZoomUnoI"}) {
        a = NuevaAccion(nombre, "Zoom 1:1");
        al(a, [this] { FTarvesino->SetZoomValor(1.0f); });
    }
    Accion("TBnZoomIn")->setIcon(modelo.Icono(16));
    Accion("TBnZoomOut")->setIcon(modelo.Icono(17));
    Accion("TBnOne")->setIcon(modelo.Icono(18));
    Accion("TBnZooMasI")->setIcon(influencias.Icono(6));
    Accion("TBnZooMenosI")->setIcon(influencias.Icono(7));
    Accion("TBnZoomUnoI")->setIcon(influencias.Icono(8));
    al(NuevaAccion("Escenario1", "Escenarios ...", QKeySequence("Ctrl+Alt+S")),
       [this] { FTarvesino->EditarEscenarios(); });
    al(NuevaAccion("Exportar1", "Exportar como imágen...", QKeySequence("Ctrl+Alt+I")),
       [this] { Exportar(false, false); });
    al(NuevaAccion("Exportar2", "Exportar como texto", QKeySequence("Ctrl+Alt+T")),
       [this] { Exportar(false, true); });

    // Stock-and-flow tools
    FGrupoModelo = new QActionGroup(this);
    for (const THerramienta& h : kHerramientasModelo) {
        a = NuevaAccion(h.Boton, QString::fromUtf8(h.Texto));
        a->setCheckable(true);
        a->setIcon(modelo.Icono(h.Icono));
        // Only these tools carry their type as data; the influence tools below give theirs to the
        // handler alone.
        a->setData(h.Tipo);
        FGrupoModelo->addAction(a);
        al(a, [this, t = h.Tipo] { SeleccionElemento(t); });
    }
    Accion("TBnFlecha")->setChecked(true);

    // Influence views, tools and commands
    FGrupoVistasI = new QActionGroup(this);
    // Here the row number only selects the icon; the view number passed to the project is Tag. The
    // matrix in row 1 has icon 1 but sends 30.
    const struct { const char* Nombre; const char* Texto; const char* Atajo; int Tag; } vistasI[] = {
        {"DiagramadeInfluencias1", "Diagrama de Influencias", "Ctrl+Alt+E", 20},
        {"MatrizdeRelaciones1", "Matriz de Relaciones", "Ctrl+Alt+D", 30},
        {"Descripcion2", "Descripcion", "", 40},
        {"MapadeSectores2", "Mapa de Sectores", "Ctrl+Alt+M", 50},
        {"GenerarForrester2", "Generar Forrester", "", 60}};
    for (int i = 0; i < 5; ++i) {
        a = NuevaAccion(vistasI[i].Nombre, QString::fromUtf8(vistasI[i].Texto),
                        QKeySequence(vistasI[i].Atajo));
        a->setCheckable(true);
        a->setIcon(influencias.Icono(i));
        a->setData(vistasI[i].Tag);
        FGrupoVistasI->addAction(a);
        al(a, [this, t = vistasI[i].Tag] { FTarvesino->SetTipoVistaInfluencia(static_cast<uint8_t>(t)); });
    }
    Accion("DiagramadeInfluencias1")->setChecked(true);
    FGrupoInfluencias = new QActionGroup(this);
    for (const THerramienta& h : kHerramientasInfluencia) {
        a = NuevaAccion(h.Boton, QString::fromUtf8(h.Texto));
        a->setCheckable(true);
        a->setIcon(influencias.Icono(h.Icono));
        FGrupoInfluencias->addAction(a);
        // Goes through SeleccionElementoInf and not straight to SeleccionElemento, because the two
        // relation tools must also record which relation they draw.
        al(a, [this, t = h.Tipo] { SeleccionElementoInf(t); });
    }
    Accion("TBnFlechaI")->setChecked(true);
    a = NuevaAccion("TBNPropiedadesEI", "Propiedades del Elemento");
    a->setIcon(influencias.Icono(15));
    al(a, [this] { FTarvesino->EditarElemento(); });
    a = NuevaAccion("TBnFormatoElementoI", "Formato del Elemento");
    a->setIcon(influencias.Icono(16));
    al(a, [this] { FTarvesino->EditarFormatoElemento(); });
    al(NuevaAccion("Exportarcomoimgen1", "Exportar como imágen...", QKeySequence("Ctrl+Alt+I")),
       [this] { Exportar(true, false); });
    al(NuevaAccion("Exportarcomotexto1", "Exportar como texto", QKeySequence("Ctrl+Alt+T")),
       [this] { Exportar(true, true); });

    // Results and simulation
    a = NuevaAccion("NuevaVentana1", "Nuevo Graficador");
    a->setIcon(IconoDibujado(DibujoGraficador));
    al(a, [this] { FTarvesino->CrearNuevaVentanaGraficador(); });
    a = NuevaAccion("NuevoAnimador1", "Nuevo Animador");
    a->setIcon(IconoDibujado(DibujoAnimador));
    al(a, [this] { FTarvesino->CrearNuevaVentanaAnimador(); });
    a = NuevaAccion("VariaciondeParmetros1", "Variacion de Parámetros");
    a->setIcon(IconoDibujado(DibujoParametros));
    al(a, [this] { FTarvesino->CrearNuevaVentanaGraficadorParametros(); });
    a = NuevaAccion("VariaciondeEscenarios1", "Variacion de Escenarios");
    a->setIcon(IconoDibujado(DibujoEscenarios));
    al(a, [this] { FTarvesino->CrearNuevaVentanaGraficadorEscenarios(); });
    al(NuevaAccion("Propiedadesdelapresentacin1", "Propiedades de la presentación"),
       [this] { FTarvesino->PropiedadesFormPresentacionResultados(); });
    al(NuevaAccion("EliminarVentana1", "Eliminar Ventana"),
       [this] { FTarvesino->EliminarFormPresentacionResultados(); });
    a = NuevaAccion("Ejecutar1", "Ejecutar", QKeySequence("F9"));
    a->setIcon(IconoDibujado(DibujoEjecutar));
    a->setToolTip(QStringLiteral("Iniciar/Reanudar"));
    al(a, [this] { Ejecutar(); });
    a = NuevaAccion("Pausar1", "Pausar", QKeySequence("F10"));
    a->setIcon(IconoDibujado(DibujoPausar));
    al(a, [this] { FTarvesino->Pausa(); });
    a = NuevaAccion("Parar1", "Parar", QKeySequence("F11"));
    a->setIcon(IconoDibujado(DibujoParar));
    al(a, [this] { FTarvesino->Detener(); });
    a = NuevaAccion("Paso1", "Paso", QKeySequence("F12"));
    a->setIcon(IconoDibujado(DibujoPaso));
    a->setToolTip(QStringLiteral("Paso de simulación"));
    al(a, [this] { FTarvesino->Paso(); });
    al(NuevaAccion("CondicionesdeSimulacin1", "Condiciones de Simulación"),
       [this] { FTarvesino->CondicionesSimulacion(); });
    al(NuevaAccion("ModificarVariables1", "Modificar Variables"),
       [this] { FTarvesino->ModificarVariables(); });

    // Windows
    al(NuevaAccion("Horizontal1", "&Horizontal", QKeySequence("Shift+F4")),
       [this] { MosaicoHorizontal(); });
    al(NuevaAccion("Vertical1", "&Vertical", QKeySequence("Shift+F3")),
       [this] { MosaicoVertical(); });
    al(NuevaAccion("Cascada1", "&Cascada", QKeySequence("Shift+F5")),
       [this] { FArea->cascadeSubWindows(); });
    al(NuevaAccion("mnuCerrarVentana", "Ce&rrar Ventana", QKeySequence("Ctrl+F4")),
       [this] { FArea->closeActiveSubWindow(); });
    al(NuevaAccion("Siguiente1", "&Siguiente Ventana", QKeySequence("F6")),
       [this] { FArea->activateNextSubWindow(); });
    al(NuevaAccion("Anterior1", "&Anterior Ventana", QKeySequence("Shift+F6")),
       [this] { FArea->activatePreviousSubWindow(); });

    // Help and language
    // F1 opens the page of the window in front (the contents only when none is open), so the
    // item that always opens the contents shows no key.
    a = NuevaAccion("Contenido1", "Contenido ...");
    a->setIcon(IconoEstandar(QStyle::SP_DialogHelpButton));
    al(a, [] { MostrarAyuda(kContextoContenido); });
    al(NuevaAccion("mnuReporteErrores", "Reporte de errores ..."), [this] {
        TArchivoIni ini;
        if (!RutaConfiguracion().empty())
            (void)ini.Cargar(RutaConfiguracion());
        // The settings are read anew at each opening, and the result of loading is ignored, so the
        // dialog opens without a readable file too.
        TReporte reporte(CarpetaReportes(), LeerConfiguracionCorreo(ini), this);
        reporte.exec();
    });
    al(NuevaAccion("Acercade1", "Acerca de ...", QKeySequence("Shift+Ctrl+F1")), [this] {
        TFAcercade acerca(this);
        acerca.exec();
    });
    auto* idiomas = new QActionGroup(this);
    a = NuevaAccion("mnuEspanol", "Español");
    a->setCheckable(true);
    idiomas->addAction(a);
    // The language choice only stores the setting and leaves the running program as it is; see
    // ElegirIdioma.
    al(a, [this] { ElegirIdioma(true); });
    a = NuevaAccion("mnuIngles", "Inglés");
    a->setCheckable(true);
    idiomas->addAction(a);
    al(a, [this] { ElegirIdioma(false); });
    a = NuevaAccion("ToolButton2", "Depurador");
    a->setIcon(IconoEstandar(QStyle::SP_MessageBoxInformation));
    al(a, [] { MostrarMensaje("Depurador deshabilitado", false); });

    // Sector tool bar
    FGrupoFormas = new QActionGroup(this);
    const struct { const char* Nombre; const char* Texto; TDrawingTool Forma; } formas[] = {
        {"TBnCirculo", "Elipse", TDrawingTool::dtEllipse},
        {"TBnRectBorde", "Rectángulo con bordes curvos", TDrawingTool::dtRoundRect},
        {"TBnCuadrado", "Rectángulo", TDrawingTool::dtRectangle}};
    for (const auto& f : formas) {
        a = NuevaAccion(f.Nombre, QString::fromUtf8(f.Texto));
        a->setCheckable(true);
        // An action group is exclusive by default, so checking one shape unchecks the others.
        FGrupoFormas->addAction(a);
        al(a, [this, forma = f.Forma] { FTarvesino->SetFormaSectorSector(forma); });
    }
    Accion("TBnRectBorde")->setChecked(true);
    al(NuevaAccion("TBnColor", "Color Sector"), [this] {
        // Starts from the present colour of the sector, and a cancelled choice leaves that colour
        // alone.
        if (std::optional<uint32_t> color = FDialogos->ElegirColor(FTarvesino->ColorSector()))
            FTarvesino->SetColorSector(*color);
    });
    al(NuevaAccion("ToolButton1", "Descripccion del sector"),
       [this] { FTarvesino->DescripcionSector(); });
}

// A menu or a tool bar gets the named actions in order; "-" is a separator.
template <class TDestino>
static void PonerAcciones(const TFormPrincipal& Principal, TDestino* Destino,
                          std::initializer_list<const char*> Nombres)
{
    for (const char* n : Nombres) {
        // Only the first character is looked at, so the name of an action must not begin with a
        // hyphen.
        if (*n == '-')
            Destino->addSeparator();
        else
            Destino->addAction(Principal.Accion(QString::fromLatin1(n)));
    }
}

void TFormPrincipal::CrearMenus()
{
    // Ver1 and Ver2, and likewise Modelo1 and Modelo2, carry the same caption. CambiarTipoVentana
    // shows at most one of each pair, so the user sees a single menu that changes with the window
    // in front.
    QMenuBar* barra = menuBar();
    auto menu = [&](const char* Nombre, const char* Texto) {
        QMenu* m = barra->addMenu(QString::fromUtf8(Texto));
        m->setObjectName(QString::fromLatin1(Nombre));
        FMenus[QString::fromLatin1(Nombre)] = m;
        return m;
    };
    auto poner = [this](auto* Destino, std::initializer_list<const char*> Nombres) {
        PonerAcciones(*this, Destino, Nombres);
    };
    QMenu* archivo = menu("Archivo1", "&Archivo");
    poner(archivo, {"Nuevoproyecto1", "Abrirproyecto1", "Guardarproyecto1", "Guardarcomo1",
                    "Cerrar1", "-", "Administracin1", "AgregarFuncin1", "-", "Imprimir1", "-",
                    "Salir1", "-", "F1", "F2", "F3", "F4", "F5"});
    QMenu* edicion = menu("Edicion1", "&Edición");
    poner(edicion, {"Deshacer1", "Rehacer1", "-", "mnuCortar", "mnuCopiar", "mnuPegar",
                    "Eliminar1", "SeleccionarTodo1", "-", "mnuBuscarElemento", "Editarelemento1",
                    "EditarFormato1"});
    // Brought up to date as the menu opens, because the clipboard can change in another program
    // without any message arriving here.
    connect(edicion, &QMenu::aboutToShow, this, [this] {
        QWidget* activa = VentanaActiva();
        if (!activa)
            return;
        // This tag has its own numbering: 1 marks the influence window here, while FTipoVentana
        // uses 3 for it and 1 for a result window.
        if (TagDeVentana(activa) == 1)
            ActualizarMenuEdicionInfluencias();
        else
            ActualizarMenuEdicion();
    });
    QMenu* ver = menu("Ver1", "&Ver");
    poner(ver, {"Ecuaciones1", "DiagramadeForrester2", "MapadeSectores1", "-", "Animadores1",
                "Zoom1"});
    QMenu* ver2 = menu("Ver2", "&Ver");
    poner(ver2, {"DiagramadeInfluencias1", "MatrizdeRelaciones1", "Descripcion2",
                 "MapadeSectores2", "GenerarForrester2"});
    QMenu* modelo = menu("Modelo1", "&Modelo");
    for (const THerramienta& h : kHerramientasModelo)
        modelo->addAction(Accion(QString::fromLatin1(h.Boton)));
    poner(modelo, {"-", "Escenario1", "Exportar1", "Exportar2"});
    QMenu* modelo2 = menu("Modelo2", "&Modelo");
    for (const THerramienta& h : kHerramientasInfluencia)
        modelo2->addAction(Accion(QString::fromLatin1(h.Boton)));
    poner(modelo2, {"-", "TBNPropiedadesEI", "TBnFormatoElementoI", "-", "Exportarcomoimgen1",
                    "Exportarcomotexto1"});
    QMenu* presentacion = menu("Presentacion1", "&Presentación");
    poner(presentacion, {"NuevaVentana1", "NuevoAnimador1", "VariaciondeParmetros1",
                         "VariaciondeEscenarios1", "-", "Propiedadesdelapresentacin1",
                         "EliminarVentana1"});
    QMenu* simulacion = menu("Simulacion1", "&Simulación");
    poner(simulacion, {"Ejecutar1", "Pausar1", "Parar1", "Paso1", "-", "CondicionesdeSimulacin1",
                       "ModificarVariables1"});
    // Their items say why they are disabled when the window in front cannot take them.
    presentacion->setToolTipsVisible(true);
    simulacion->setToolTipsVisible(true);
    QMenu* ventana = menu("Ventana1", "Ve&ntana");
    connect(ventana, &QMenu::aboutToShow, this, &TFormPrincipal::ActualizarMenuVentana);
    // Filled once now, so that the menu has its entries before it is first opened.
    ActualizarMenuVentana();
    QMenu* idioma = menu("Idioma1", "&Idioma");
    poner(idioma, {"mnuEspanol", "mnuIngles"});
    QMenu* ayuda = menu("Ayuda1", "A&yuda");
    poner(ayuda, {"Contenido1", "-", "mnuReporteErrores", "-", "Acercade1"});
}

// Rebuilds the whole menu each time it opens, so that it lists the child windows and their titles
// as they are at that moment.
void TFormPrincipal::ActualizarMenuVentana()
{
    QMenu* ventana = Menu(QStringLiteral("Ventana1"));
    // Clearing deletes the window entries, which belong to the menu, but only detaches the fixed
    // actions, which belong to the main window and are added again below.
    ventana->clear();
    for (const char* n : {"Horizontal1", "Vertical1", "Cascada1", "-", "mnuCerrarVentana",
                          "Siguiente1", "Anterior1"}) {
        if (*n == '-')
            ventana->addSeparator();
        else
            ventana->addAction(Accion(QString::fromLatin1(n)));
    }
    const QList<QMdiSubWindow*> hijas = FArea->subWindowList();
    if (!hijas.isEmpty())
        ventana->addSeparator();
    int i = 0;
    for (QMdiSubWindow* sub : hijas) {
        // The entries are numbered from 1, and the digit after the ampersand becomes the key that
        // picks the entry.
        QAction* a = ventana->addAction(QStringLiteral("&%1 %2").arg(++i).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == FArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { FArea->setActiveSubWindow(sub); });
    }
}

void TFormPrincipal::CrearBarras()
{
    auto barra = [this](const char* Nombre, const char* Titulo) {
        QToolBar* b = addToolBar(QString::fromUtf8(Titulo));
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setMovable(false);
        // Icons grow with a large font, in steps the pictures are drawn for.
        const int alto = fontMetrics().height();
        // A text height of 30 or more gives 32-pixel icons, 22 to 29 gives 24, and less gives 16.
        // These are sizes IconoDibujado paints, so no picture has to be stretched.
        const int lado = alto >= 30 ? 32 : alto >= 22 ? 24 : 16;
        b->setIconSize(QSize(lado, lado));
        FBarras[QString::fromLatin1(Nombre)] = b;
        return b;
    };
    auto poner = [this](auto* Destino, std::initializer_list<const char*> Nombres) {
        PonerAcciones(*this, Destino, Nombres);
    };
    QToolBar* estandar = barra("TBrEstandar", "Estándar");
    poner(estandar, {"Nuevoproyecto1", "Abrirproyecto1", "Guardarproyecto1", "Imprimir1", "-",
                     "mnuCortar", "mnuCopiar", "mnuPegar", "-", "Deshacer1", "Rehacer1", "-",
                     "NuevaVentana1", "NuevoAnimador1", "VariaciondeParmetros1",
                     "VariaciondeEscenarios1", "Animadores1", "-", "Contenido1", "ToolButton2"});
    // Starts a new row, so the bars created after this one stand below the standard bar.
    addToolBarBreak();
    // The two scenario combos differ only in what their scenario is for; each says so beside
    // it, since a run never takes the scenario the diagram shows.
    auto comboEscenario = [this](QToolBar* Barra, const char* Nombre, const char* Rotulo,
                                 const char* Ayuda,
                                 std::function<void(const std::string&)> Elegir) {
        auto* rotulo = new QLabel(QString::fromUtf8(Rotulo), Barra);
        // ActualizarEscenarios finds the label by this name, the combo's own name followed by
        // "Rotulo", in order to grey it together with the combo.
        rotulo->setObjectName(QString::fromLatin1(Nombre) + QStringLiteral("Rotulo"));
        rotulo->setContentsMargins(4, 0, 4, 0);
        Barra->addWidget(rotulo);
        auto* combo = new QComboBox(Barra);
        combo->setObjectName(QString::fromLatin1(Nombre));
        rotulo->setBuddy(combo);
        combo->setToolTip(QString::fromUtf8(Ayuda));
        combo->setStatusTip(QString::fromUtf8(Ayuda));
        combo->setAccessibleName(QString::fromUtf8(Rotulo).remove(QLatin1Char(':')));
        combo->setAccessibleDescription(QString::fromUtf8(Ayuda));
        combo->setMinimumContentsLength(16);
        // With this policy the width follows the minimum length of 16 characters and not the
        // longest name, so a long scenario name does not widen the bar.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Barra->addWidget(combo);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, Elegir] {
            // The signal also comes when code clears or fills the list. PuedeActualizarEscenario
            // is false during that, and a negative index means that nothing is selected; neither
            // may reach the project as a choice.
            if (!PuedeActualizarEscenario || combo->currentIndex() < 0)
                return;
            Elegir(AWin1252(combo->currentText()));
            // The focus leaves the combo, so that the next keys go to the child window and do not
            // change the scenario again.
            FArea->setFocus();
        });
        return combo;
    };
    QToolBar* modelo = barra("TBrModelo", "Modelo");
    poner(modelo, {"Ecuaciones1", "DiagramadeForrester2", "MapadeSectores1", "-"});
    for (const THerramienta& h : kHerramientasModelo)
        modelo->addAction(Accion(QString::fromLatin1(h.Boton)));
    poner(modelo, {"-", "TBnZoomIn", "TBnZoomOut", "TBnOne", "-", "Editarelemento1",
                   "EditarFormato1", "-"});
    FCBEscenarioBM = comboEscenario(
        modelo, "CBEscenarioBM", "Escenario mostrado:",
        "Escenario mostrado en el diagrama: sus ecuaciones son las que se ven y se editan. "
        "La corrida usa el escenario de la barra de simulación.",
        [this](const std::string& Nombre) { FTarvesino->SetEscenarioActualForrester(Nombre); });

    QToolBar* simulacion = barra("TBrSimulacion", "Simulación");
    poner(simulacion, {"Ejecutar1", "Pausar1", "Parar1", "Paso1", "-", "CondicionesdeSimulacin1",
                       "ModificarVariables1", "-"});
    FCBEscenario = comboEscenario(
        simulacion, "CBEscenario", "Escenario de la corrida:", kAyudaEscenarioCorrida,
        [this](const std::string& Nombre) { FTarvesino->SetEscenarioActualAnimador(Nombre); });

    QToolBar* influencias = barra("TBrInfluencias", "Influencias");
    poner(influencias, {"DiagramadeInfluencias1", "MatrizdeRelaciones1", "Descripcion2",
                        "MapadeSectores2", "GenerarForrester2", "-"});
    for (const THerramienta& h : kHerramientasInfluencia)
        influencias->addAction(Accion(QString::fromLatin1(h.Boton)));
    poner(influencias, {"-", "TBnZooMasI", "TBnZooMenosI", "TBnZoomUnoI", "-", "TBNPropiedadesEI",
                        "TBnFormatoElementoI"});

    QToolBar* sector = barra("TBSector", "Sector");
    poner(sector, {"TBnCirculo", "TBnRectBorde", "TBnCuadrado", "-", "TBnColor", "ToolButton1",
                   "-"});
    PCsSector = new Tpenstylecombo(sector);
    PCsSector->setObjectName(QStringLiteral("PCsSector"));
    PCsSector->setFixedWidth(109);
    sector->addWidget(PCsSector);
    PWcSector = new Tpenwidthcombo(sector);
    PWcSector->setObjectName(QStringLiteral("PWcSector"));
    PWcSector->setFixedWidth(109);
    sector->addWidget(PWcSector);
    // activated comes only from a user's choice, unlike currentIndexChanged, so the selections
    // that ActualizarBarraSector sets are not written back to the project.
    connect(PCsSector, &QComboBox::activated, this, &TFormPrincipal::CambioEstiloPluma);
    connect(PWcSector, &QComboBox::activated, this, &TFormPrincipal::CambioAnchoPluma);
    // Hidden until message 9 with a value other than 0 shows it.
    sector->hide();
}

void TFormPrincipal::CrearBarraEstado()
{
    const int anchos[4] = {380, 100, 300, 50};
    for (int i = 0; i < 4; ++i) {
        FPaneles[i] = new QLabel(this);
        FPaneles[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        FPaneles[i]->setMinimumWidth(anchos[i]);
        // Plain text, so that anything resembling markup in a message is shown as it stands.
        FPaneles[i]->setTextFormat(Qt::PlainText);
        // Panel 2 alone has a stretch factor and takes the spare width; the others keep to what
        // they need.
        statusBar()->addWidget(FPaneles[i], i == 2 ? 1 : 0);
    }
    FPaneles[0]->setText(QStringLiteral("Tarvesino %1 - dinámica de sistemas")
                             .arg(DeWin1252(Version().VersionNumeroMMR())));
}

// Child windows ----------------------------------------------------------------------------------

QWidget* TFormPrincipal::VentanaActiva() const
{
    // currentSubWindow still names the child in front while another program has the focus, when
    // activeSubWindow gives null.
    QMdiSubWindow* sub = FArea->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

// Puts Ventana in a new child window, places it, and makes it the active one, which runs
// SubVentanaActivada and so switches menus and bars to its kind.
void TFormPrincipal::Mostrar(QWidget* Ventana)
{
    QMdiSubWindow* sub = FArea->addSubWindow(Ventana);
    // Closing the child window does not delete it or the widget inside, so pointers to Ventana
    // held elsewhere do not dangle after a close.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // Each new window a step below and right of the last, two thirds of the area in size.
    const QSize area = FArea->viewport()->size();
    const int paso = fontMetrics().height() + 8;
    const int n = static_cast<int>(FArea->subWindowList().size()) - 1;
    // n leaves out the window just added. With steps of 24 pixels the third window (n = 2) starts
    // at 48, and the seventh (n = 6) is back at 0.
    const int desplazamiento = (n % 6) * paso;
    // A window that asks for more (a diagram its page) gets it, as far as the area allows.
    const QSize pedido = sub->sizeHint();
    // Takes the largest of 480, two thirds of the area and the window's own wish, but no more than
    // is left beside the offset unless that is under 480. With an area of 1200, an offset of 48
    // and a wish of 1000 the width is 1000; with an area of 600, no offset and a wish of 900 it is
    // 600.
    const int ancho = std::min(std::max({480, area.width() * 2 / 3, pedido.width()}),
                               std::max(480, area.width() - desplazamiento));
    const int alto = std::min(std::max({320, area.height() * 2 / 3, pedido.height()}),
                              std::max(320, area.height() - desplazamiento));
    sub->setGeometry(desplazamiento, desplazamiento, ancho, alto);
    Ventana->show();
    sub->show();
    FArea->setActiveSubWindow(sub);
    // Becoming active may have shown the tool bars of its kind: the area is then lower, and the
    // window must still end inside it.
    if (QLayout* disposicion = layout())
        disposicion->activate();
    // Read again, because the size taken above is out of date once the bars have changed and the
    // layout has been applied.
    const QSize visible = FArea->viewport()->size();
    const QRect g = sub->geometry();
    // This can only shrink the window. The floors of 160 and 120 keep a usable piece of it when
    // the offset leaves little room.
    sub->resize(std::min(g.width(), std::max(160, visible.width() - g.x())),
                std::min(g.height(), std::max(120, visible.height() - g.y())));
}

// A widget that is in none of the child windows is ignored.
void TFormPrincipal::Activar(QWidget* Ventana)
{
    for (QMdiSubWindow* sub : FArea->subWindowList())
        if (sub->widget() == Ventana)
            FArea->setActiveSubWindow(sub);
}

// Runs whenever the active child changes. The title is followed first, then the result managers
// are told, and last the window kind is set. With null, when no child is active, it stops after
// telling the managers, and the menus and bars keep their state until a message changes it.
void TFormPrincipal::SubVentanaActivada(QMdiSubWindow* Ventana)
{
    SeguirVentanaDelFrente();
    if (!FTarvesino)
        return;
    QWidget* w = Ventana ? Ventana->widget() : nullptr;
    FTarvesino->VentanaActivada(w);
    if (!w)
        return;
    // The window kind follows the active child: its tag, or a result window of a project.
    TProyecto* p = FTarvesino->ProyectoActivo();
    // The kinds are 0 for the stock-and-flow window, 3 for the influence window, 1 for any other
    // window of a project, which includes the list of animators, and 4 when the child belongs to
    // no project.
    int tipo = 4;
    if (p) {
        if (p->Influencias() && p->Influencias()->Ventana() == w)
            tipo = 3;
        else if (p->Forrester() && p->Forrester()->Ventana() == w)
            tipo = 0;
        else
            tipo = 1;
    }
    // The list of animators describes no window: what the status bar said of the window that
    // was in front goes, as it goes for a diagram.
    if (qobject_cast<const TFormProyectosAnim*>(w))
        MostrarTextoEstado({}, 0);
    TMensaje m = CrearMensaje(2, tipo, 0, nullptr);
    // Handled like a message from a project and not by calling CambiarTipoVentana directly, so
    // that the view buttons and the edit actions are refreshed after it too.
    RecibirMensaje(m);
}

// Gives the main window its title and decides whether the menu bar shows a maximized child's
// controls. The name of the window in front is added only while some visible child is maximized,
// as in "Tarvesino - [name]".
void TFormPrincipal::SeguirVentanaDelFrente()
{
    QString titulo = QString::fromLatin1(kTituloAplicacion);
    const QList<QMdiSubWindow*> hijas = FArea->subWindowList();
    const bool maximizada = std::any_of(hijas.begin(), hijas.end(), [](QMdiSubWindow* Sub) {
        return Sub->isVisible() && Sub->isMaximized() && !Sub->isMinimized();
    });
    const QMdiSubWindow* frente = FArea->currentSubWindow();
    // The maximized child puts its system menu and its buttons on the menu bar: with another
    // window in front they would minimize or close the one behind.
    const bool frenteMaximizada = frente && frente->isMaximized() && !frente->isMinimized();
    for (Qt::Corner esquina : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (QWidget* controles = menuBar()->cornerWidget(esquina))
            controles->setVisible(frenteMaximizada);
    if (maximizada && frente && !frente->windowTitle().isEmpty())
        titulo = QStringLiteral("%1 - [%2]").arg(titulo, frente->windowTitle());
    // This test also ends a recursion: setting the title below raises a title change, changeEvent
    // calls this method again, and the titles are then equal.
    if (windowTitle() == titulo)
        return;
    // A maximized child writes its own name into this title whenever it changes, even with
    // another window in front of it; the title here names the window in front instead.
    for (QMdiSubWindow* sub : hijas)
        removeEventFilter(sub);
    setWindowTitle(titulo);
}

/// The child windows that are shown and not minimized, in the area's order.
static QList<QMdiSubWindow*> HijasVisibles(QMdiArea* Area)
{
    QList<QMdiSubWindow*> hijas;
    for (QMdiSubWindow* sub : Area->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            hijas.append(sub);
    return hijas;
}

// Stacks the visible children as rows over the full width of the area. Minimized and hidden ones
// are left out.
void TFormPrincipal::MosaicoHorizontal()
{
    const QList<QMdiSubWindow*> hijas = HijasVisibles(FArea);
    if (hijas.isEmpty())
        return;
    const QRect r = FArea->viewport()->rect();
    const int n = static_cast<int>(hijas.size());
    for (int i = 0; i < n; ++i) {
        // Restored first, so that the geometry set next is that of a normal window and not of a
        // maximized one.
        hijas[i]->showNormal();
        // Both edges are computed from the full height, so rounding leaves neither gap nor
        // overlap: 500 pixels for three windows give the edges 0, 166, 333 and 500, that is rows
        // of 166, 167 and 167.
        const int y0 = r.height() * i / n, y1 = r.height() * (i + 1) / n;
        hijas[i]->setGeometry(0, y0, r.width(), y1 - y0);
    }
}

// The same division in columns: a width of 1000 for three windows gives the edges 0, 333, 666 and
// 1000.
void TFormPrincipal::MosaicoVertical()
{
    const QList<QMdiSubWindow*> hijas = HijasVisibles(FArea);
    if (hijas.isEmpty())
        return;
    const QRect r = FArea->viewport()->rect();
    const int n = static_cast<int>(hijas.size());
    for (int i = 0; i < n; ++i) {
        hijas[i]->showNormal();
        const int x0 = r.width() * i / n, x1 = r.width() * (i + 1) / n;
        hijas[i]->setGeometry(x0, 0, x1 - x0, r.height());
    }
}

// Commands ---------------------------------------------------------------------------------------

void TFormPrincipal::AbrirParametros(const QStringList& Archivos)
{
    // Later calls do nothing, once a first call has gone through its list, even an empty one.
    if (AbrioParametros)
        return;
    for (const QString& a : Archivos)
        AbrirArchivo(std::filesystem::path(a.toStdString()));
    AbrioParametros = true;
}

void TFormPrincipal::AbrirArchivo(const std::filesystem::path& Archivo)
{
    std::error_code error;
    // The form with an error code does not throw, so a folder, a missing name and a place that
    // cannot be reached all end in the same message.
    if (!std::filesystem::is_regular_file(Archivo, error)) {
        MostrarError(1042, Utf8AWin1252("No existe el archivo ") +
                               AWin1252(QString::fromStdString(Archivo.string())));
        return;
    }
    // AbrirProyecto returns nothing, so success is read from the count: a project whose file could
    // not be opened has left the list again, and the count is back at this value.
    const int antes = FTarvesino->CuantosProyectos();
    FTarvesino->AbrirProyecto(Archivo);
    // The new project's window is the active child when the file gave a project.
    if (FTarvesino->CuantosProyectos() > antes)
        RegistrarReciente();
}

// Records the file of the active project, so it must run while the project just opened or saved is
// still in front. A project without a file name is not recorded.
void TFormPrincipal::RegistrarReciente()
{
    const std::filesystem::path nombre = FTarvesino->NombreArchivoUsuarioActual();
    // Made absolute, so that the entry still leads to the file when the program is started from
    // another folder.
    if (!nombre.empty())
        MMenus->Nuevo(QString::fromStdString(std::filesystem::absolute(nombre).string()));
}

void TFormPrincipal::GuardarProyecto()
{
    if (FTarvesino->GuardarProyecto())
        RegistrarReciente();
}

void TFormPrincipal::GuardarComo()
{
    const std::filesystem::path anterior = FTarvesino->NombreArchivoUsuarioActual();
    // Only the name is suggested, without folder or extension; for a project without a file the
    // suggestion is empty.
    const std::filesystem::path archivo =
        FDialogos->GuardarProyectoComo(QString::fromStdString(anterior.stem().string()));
    if (archivo.empty())
        return;
    if (FTarvesino->GuardarProyectoComo(archivo))
        RegistrarReciente();
}

// The entry is fetched when it is chosen and not when the menu was filled, so if another running
// copy has changed the list, the path used may differ from the caption shown.
void TFormPrincipal::EjecutarUltimoArchivo(int Indice)
{
    const QString archivo = MMenus->GetValor(Indice).trimmed();
    if (archivo.isEmpty())
        return;
    const std::filesystem::path ruta(archivo.toStdString());
    std::error_code error;
    if (std::filesystem::is_regular_file(ruta, error)) {
        // When this opens the project, RegistrarReciente also moves the entry to the newest place.
        AbrirArchivo(ruta);
        return;
    }
    // A file moved or deleted since: the list offers to forget it.
    const std::string pregunta = Utf8AWin1252("El archivo ") + AWin1252(archivo) +
                                 Utf8AWin1252(" ya no existe. ¿Quitarlo de la lista de archivos "
                                              "recientes?");
    // The stored entry is fetched again, because archivo was trimmed and may differ from the text
    // in the list.
    if (FDialogos->Preguntar(pregunta, false) == TRespuesta::Si)
        MMenus->Quitar(MMenus->GetValor(Indice));
}

// Makes the file name and the filter number agree before an export. Archivo is a copy that may
// gain a suffix, and IndiceFiltro may be changed for the caller.
std::filesystem::path ArchivoConSufijo(std::filesystem::path Archivo, bool ComoTexto,
                                       int& IndiceFiltro)
{
    // Only what is really written is offered: PNG and BMP pictures, plain text.
    static const char* const kImagenes[] = {".png", ".bmp"};
    std::string extension = Archivo.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ComoTexto) {
        // Text has a single filter. "modelo" becomes "modelo.txt", while "modelo.TXT" stays as
        // typed, since only the lower-case copy of the extension is compared.
        IndiceFiltro = 1;
        if (extension != ".txt")
            Archivo += ".txt";
        return Archivo;
    }
    // A picture extension typed by the user wins over the chosen filter: "a.BMP" with filter 1
    // keeps its name and changes the filter to 2.
    for (int i = 0; i < 2; ++i)
        if (extension == kImagenes[i]) {
            IndiceFiltro = i + 1;
            return Archivo;
        }
    // Otherwise the filter decides, with anything outside 1 and 2 moved to the nearer one. The
    // suffix is added and does not replace what is there, so "v1.2" with filter 2 becomes
    // "v1.2.bmp" and keeps its whole name.
    IndiceFiltro = std::clamp(IndiceFiltro, 1, 2);
    Archivo += kImagenes[IndiceFiltro - 1];
    return Archivo;
}

void TFormPrincipal::Exportar(bool Influencias, bool ComoTexto)
{
    // The order must match that of the suffixes in ArchivoConSufijo: filter 1 is PNG and filter 2
    // is BMP.
    const QStringList filtros =
        ComoTexto ? QStringList{QStringLiteral("Texto (*.txt)")}
                  : QStringList{QStringLiteral("Imagen PNG (*.png)"),
                                QStringLiteral("Mapa de bits (*.bmp)")};
    int indice = 1;
    const std::filesystem::path elegido =
        FDialogos->ArchivoExportar(QStringLiteral("Exportar Proyecto Como"), filtros, indice);
    if (elegido.empty())
        return;
    const std::filesystem::path archivo = ArchivoConSufijo(elegido, ComoTexto, indice);
    if (Influencias && ComoTexto)
        FTarvesino->ExportarModeloTextoInfluencias(archivo, indice);
    else if (Influencias)
        FTarvesino->ExportarModeloGraficoInfluencias(archivo, indice);
    else if (ComoTexto)
        FTarvesino->ExportarModeloTexto(archivo, indice);
    else
        FTarvesino->ExportarModeloGrafico(archivo, indice);
}

// Started from a result window, it runs that window. The action is also enabled over the
// stock-and-flow diagram, where a result window has to be found first.
void TFormPrincipal::Ejecutar()
{
    if (FTipoVentana == 1) {
        FTarvesino->Iniciar();
        return;
    }
    // From the diagram: the project's last result window comes to the front and runs.
    TProyecto* p = FTarvesino->ProyectoActivo();
    QWidget* resultados =
        p && p->ManejadorResultados() ? p->ManejadorResultados()->UltimaVentanaActiva() : nullptr;
    if (!resultados) {
        MostrarMensaje(Utf8AWin1252("Este proyecto aún no tiene una ventana de resultados. Cree "
                                    "una con Presentación > Nuevo Graficador (o Nuevo Animador) "
                                    "y ejecútela con F9."),
                       false);
        return;
    }
    Activar(resultados);
    // Activar has already run SubVentanaActivada, so the window kind and the button now describe
    // the window just brought forward. Nothing is started if the list of animators came up or if
    // that run is already playing, since the button is then disabled.
    if (FTipoVentana == 1 && Accion(QStringLiteral("Ejecutar1"))->isEnabled())
        FTarvesino->Iniciar();
}

void TFormPrincipal::CambiarZoom()
{
    // The project keeps a factor and the dialog a percentage: 1.5 is 150. Rounding to the nearest
    // keeps a factor stored slightly below 1.1 from showing as 109.
    const int actual = static_cast<int>(std::nearbyint(FTarvesino->ZoomValor() * 100.0f));
    if (std::optional<int> valor = FDialogos->PedirZoom(actual))
        FTarvesino->SetZoomValor(static_cast<float>(*valor) / 100.0f);
}

/// Stores the language in the settings file when it changes what the file says (an absent key
/// reads as Spanish, as at start-up); a file that cannot be read or written is told.
static void GuardarIdioma(const std::string& Idioma)
{
    const std::filesystem::path ruta = RutaConfiguracion();
    // Without a settings path nothing is stored, and no error is shown.
    if (ruta.empty())
        return;
    TArchivoIni ini;
    if (ini.Cargar(ruta)) {
        const std::string guardado =
            ini.LeerCadena("Configuracion", "Idioma", Utf8AWin1252("Español"));
        // The languages are compared and not the texts, so a file that holds the other spelling of
        // the Spanish name is not rewritten.
        if (IdiomaEsEspanol(guardado) == IdiomaEsEspanol(Idioma))
            return;
        ini.EscribirCadena("Configuracion", "Idioma", Idioma);
        if (ini.Guardar(ruta))
            return;
    }
    // Reached when the file could not be loaded and when it could not be saved, since the
    // successful ways out have already returned.
    MostrarError(1038, Utf8AWin1252(ruta.string()));
}

// Tells the user that a restart is needed, then stores the choice. ControlIdiomas is left alone,
// so the texts it governs stay in the present language until the next start.
void TFormPrincipal::ElegirIdioma(bool Espanol)
{
    MostrarMensaje(Espanol ? Utf8AWin1252("Los cambios se aplicaran al reiniciar Tarvesino")
                           : "The changes will apply to restart Tarvesino",
                   false);
    // At the next start anything that is not one of the Spanish spellings is read as English, so
    // this word only has to differ from them.
    FIdioma = Espanol ? Utf8AWin1252("Español") : "Ingles";
    GuardarIdioma(FIdioma);
    Accion(Espanol ? QStringLiteral("mnuEspanol") : QStringLiteral("mnuIngles"))->setChecked(true);
}

// Passes the tool to the active project, together with whether it stays selected after use, which
// is the case when Control was held as it was chosen. The cursor is excluded and clears the mark.
void TFormPrincipal::SeleccionElemento(int Tipo)
{
    if (Tipo == static_cast<int>(TTipoElemento::Flecha))
        FControlActivado = false;
    FTarvesino->SetElementoSeleccionado(static_cast<uint8_t>(Tipo));
    FTarvesino->SetMantenerTipoElemento(FControlActivado);
}

// Records the relation before the tool is selected; with any tool other than the two relations the
// last relation stays.
void TFormPrincipal::SeleccionElementoInf(int Tipo)
{
    if (Tipo == static_cast<int>(TTipoElemento::InformacionI))
        RelacionInfluencia() = "Informacion";
    else if (Tipo == static_cast<int>(TTipoElemento::MaterialI))
        RelacionInfluencia() = "Material";
    SeleccionElemento(Tipo);
}

// Receives the events of every object in the program, because it is installed on the application.
// It only takes note of them and consumes none itself; the answer is left to the base class.
bool TFormPrincipal::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // A child maximized, restored, shown, hidden or renamed changes what the title names.
    switch (Evento->type()) {
    case QEvent::WindowStateChange:
    case QEvent::WindowTitleChange:
    case QEvent::Show:
    case QEvent::Hide:
        // Only child windows of this area matter; the same events of other widgets pass by.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(Objeto); sub && sub->mdiArea() == FArea)
            SeguirVentanaDelFrente();
        break;
    default:
        break;
    }
    // Ctrl held while a tool is chosen keeps the tool; any key released forgets it.
    if (Evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Control)
        FControlActivado = true;
    else if (Evento->type() == QEvent::KeyRelease &&
             !static_cast<QKeyEvent*>(Evento)->isAutoRepeat())
        FControlActivado = false;
    return QMainWindow::eventFilter(Objeto, Evento);
}

// FArea is tested because the constructor sets the title before it has created the area.
void TFormPrincipal::changeEvent(QEvent* Evento)
{
    QMainWindow::changeEvent(Evento);
    // After a maximized child wrote its name here: the window in front is named instead.
    if (Evento->type() == QEvent::WindowTitleChange && FArea)
        SeguirVentanaDelFrente();
}

// Projects closed before the user cancels stay closed, although the window remains open with the
// others.
void TFormPrincipal::closeEvent(QCloseEvent* Evento)
{
    if (FTarvesino->CerrarTodo())
        Evento->accept();
    else
        Evento->ignore();
}

// Dispatch ---------------------------------------------------------------------------------------

void TFormPrincipal::RecibirMensaje(TMensaje& Mensaje)
{
    // Widgets may only be touched on their own thread. The sender goes on at once and does not see
    // anything the handling does to the message; the queued call enters here again and then passes
    // this test.
    if (QThread::currentThread() != thread()) {
        // From a run thread: a copy, text and all, is handled on the window's own thread.
        QMetaObject::invokeMethod(
            this, [this, copia = Mensaje]() mutable { RecibirMensaje(copia); },
            Qt::QueuedConnection);
        return;
    }
    switch (Mensaje.IDMensaje) {
    case 2:
        // Only the low byte carries the window kind.
        CambiarTipoVentana(Mensaje.Parametro1 & 0xFF);
        break;
    case 3:
        MostrarHerramienta(Mensaje.Parametro1);
        break;
    case 4:
        ActualizarBotonesSimulacion();
        break;
    case 5:
        // Saving is offered exactly while the active project has unsaved changes; without a
        // project Guardado gives true and the command is disabled.
        Accion(QStringLiteral("Guardarproyecto1"))->setEnabled(!FTarvesino->Guardado());
        break;
    case 6:
        ActualizarEscenarios();
        break;
    case 8:
        // The text arrives in Windows-1252, and Parametro2 names the status panel; a panel of 0 or
        // less clears them.
        MostrarTextoEstado(DeWin1252(Mensaje.Texto), Mensaje.Parametro2);
        break;
    case 9:
        ActualizarBarraSector(Mensaje.Parametro1);
        break;
    case 10:
        MostrarError(static_cast<uint16_t>(Mensaje.Parametro1 & 0xFFFF), Mensaje.Texto);
        break;
    case 11: {
        // The counts are the stock-and-flow diagram's: they say nothing about another window
        // in front (a generation from the influence window sends them too).
        const bool diagrama = FTipoVentana == 0;
        const bool deshacer = Mensaje.Parametro1 > 0 && diagrama;
        const bool rehacer = Mensaje.Parametro2 > 0 && diagrama;
        Accion(QStringLiteral("Deshacer1"))->setEnabled(deshacer);
        Accion(QStringLiteral("Rehacer1"))->setEnabled(rehacer);
        break;
    }
    default:
        break;
    }
    // Done after every message, including numbers not handled above, because what the views and
    // edit actions show is read afresh from the project and the clipboard.
    ActualizarBotonesVista();
    RefrescarEdicionActiva();
}

// Checks the button whose data equals the view the project reports. This does not run the button's
// command, so the view is not set a second time. A value that matches no button leaves the group
// as it was.
void TFormPrincipal::ActualizarBotonesVista()
{
    // The active window's view, whoever changed it: a file read, another window activated, or
    // the window itself. Without a project the buttons stay as they are.
    if (!FTarvesino->ProyectoActivo())
        return;
    if (FTipoVentana == 0) {
        const int vista = FTarvesino->TipoVistaForrester();
        for (QAction* a : FGrupoVistas->actions())
            if (a->data().toInt() == vista)
                a->setChecked(true);
    } else if (FTipoVentana == 3) {
        const int vista = FTarvesino->TipoVistaInfluencia();
        for (QAction* a : FGrupoVistasI->actions())
            if (a->data().toInt() == vista)
                a->setChecked(true);
    }
}

// Without a child window in front the actions stay as CambiarTipoVentana left them.
void TFormPrincipal::RefrescarEdicionActiva()
{
    QWidget* activa = VentanaActiva();
    if (!activa)
        return;
    if (TagDeVentana(activa) == 1)
        ActualizarMenuEdicionInfluencias();
    else
        ActualizarMenuEdicion();
}

void TFormPrincipal::ActualizarMenuEdicion()
{
    // A result window keeps the edit commands of the window-kind table: they act on no diagram
    // there.
    const bool diagrama = FTipoVentana == 0;
    // With another window in front the project is not asked at all, and the actions below are
    // disabled.
    const bool seleccion = diagrama && FTarvesino->ExisteAlgunElementoSeleccionado();
    for (const char* n : {"mnuCortar", "mnuCopiar", "Eliminar1"})
        Accion(QString::fromLatin1(n))->setEnabled(seleccion);
    // A link alone has no element dialog and no format of its own.
    const bool elemento = seleccion && FTarvesino->ExisteElementoSeleccionado();
    for (const char* n : {"Editarelemento1", "EditarFormato1"})
        Accion(QString::fromLatin1(n))->setEnabled(elemento);
    // Needs the stock-and-flow clipboard format, while the influence version asks for its own, so
    // what was copied from one kind of diagram is not offered for pasting into the other.
    Accion(QStringLiteral("mnuPegar"))
        ->setEnabled(diagrama && PuertoPortapapeles().HayDatos(kFormatoTRV35));
}

// Leaves Editarelemento1 and EditarFormato1 alone: they are disabled for this kind, whose own
// actions are TBNPropiedadesEI and TBnFormatoElementoI.
void TFormPrincipal::ActualizarMenuEdicionInfluencias()
{
    const bool seleccion = FTarvesino->ExisteAlgunElementoSeleccionadoInfluencias();
    for (const char* n : {"mnuCortar", "mnuCopiar", "Eliminar1"})
        Accion(QString::fromLatin1(n))->setEnabled(seleccion);
    // A causal diagram that could not be read takes nothing.
    Accion(QStringLiteral("mnuPegar"))
        ->setEnabled(FTarvesino->InfluenciasModificables() &&
                     PuertoPortapapeles().HayDatos(kFormatoTRV35I));
}

// Sets menus, bars and actions for the kind of the window in front. Later steps override earlier
// ones, so their order matters. FTipoVentana is stored first because the methods called further
// down read it.
void TFormPrincipal::CambiarTipoVentana(int Tipo)
{
    FTipoVentana = Tipo;
    const bool forrester = Tipo == 0, resultados = Tipo == 1, influencias = Tipo == 3;
    const bool proyecto = forrester || resultados || influencias;
    // The action of the menu is hidden, since that is what puts the title on the menu bar; hiding
    // the QMenu itself would only close its popup.
    Menu(QStringLiteral("Ver2"))->menuAction()->setVisible(influencias);
    Menu(QStringLiteral("Modelo2"))->menuAction()->setVisible(influencias);
    BarraHerramientas(QStringLiteral("TBrInfluencias"))->setVisible(influencias);
    BarraHerramientas(QStringLiteral("TBrModelo"))->setVisible(forrester);
    Menu(QStringLiteral("Ver1"))->menuAction()->setVisible(forrester);
    Menu(QStringLiteral("Modelo1"))->menuAction()->setVisible(forrester);
    BarraHerramientas(QStringLiteral("TBrSimulacion"))->setVisible(resultados);
    // The diagram offers "Ejecutar" too: it runs the project's last result window.
    Menu(QStringLiteral("Simulacion1"))->menuAction()->setVisible(resultados || forrester);
    Menu(QStringLiteral("Edicion1"))->menuAction()->setVisible(proyecto);

    // Only the commands of the visible kind are enabled, so that each shortcut has one owner.
    for (const char* n : kSoloForrester)
        Accion(QString::fromLatin1(n))->setEnabled(forrester);
    for (const THerramienta& h : kHerramientasModelo)
        Accion(QString::fromLatin1(h.Boton))->setEnabled(forrester);
    for (const char* n : kSoloInfluencias)
        Accion(QString::fromLatin1(n))->setEnabled(influencias);
    // A causal diagram that could not be read is kept as it came: its drawing tools would make
    // nothing, so they say why instead. The cursor still selects.
    const bool dibujable = influencias && FTarvesino->InfluenciasModificables();
    for (const THerramienta& h : kHerramientasInfluencia) {
        QAction* a = Accion(QString::fromLatin1(h.Boton));
        const bool cursor = std::string_view(h.Boton) == "TBnFlechaI";
        a->setEnabled(cursor ? influencias : dibujable);
        // Three cases keep the plain tip: the cursor, a diagram that can be drawn on, and any
        // other window in front. Only a drawing tool over an influence diagram that cannot be
        // changed gets the reason added.
        a->setToolTip(cursor || dibujable || !influencias
                          ? QString::fromUtf8(h.Texto)
                          : QString::fromUtf8(h.Texto) + QStringLiteral(": ") +
                                DeWin1252(TextoDiagramaConservado()));
    }
    // The list of animators has the kind of a result window but nothing to run, so it must be told
    // apart before the run commands are set.
    const bool lista = resultados && ListaAlFrente();
    if (!resultados || lista)
        for (const char* n : kSimulacion)
            Accion(QString::fromLatin1(n))->setEnabled(false);
    // Has to follow the loop above, which has just disabled this action together with the other
    // run commands.
    if (forrester)
        Accion(QStringLiteral("Ejecutar1"))->setEnabled(true);
    for (const char* n : {"Administracin1", "Cerrar1"})
        Accion(QString::fromLatin1(n))->setEnabled(proyecto);
    for (const char* n : kConProyecto)
        Accion(QString::fromLatin1(n))->setEnabled(proyecto);
    // Only a stock-and-flow window that can print itself makes the project printable.
    Accion(QStringLiteral("Imprimir1"))->setEnabled(proyecto && FTarvesino->PuedeImprimir());
    Accion(QStringLiteral("AgregarFuncin1"))->setEnabled(forrester || resultados);
    // The list of animators is reached from the model and from any result window.
    Accion(QStringLiteral("Animadores1"))->setEnabled(forrester || resultados);
    Accion(QStringLiteral("Editarelemento1"))->setEnabled(forrester);
    Accion(QStringLiteral("EditarFormato1"))->setEnabled(forrester);
    for (const char* n : kConDiagrama)
        Accion(QString::fromLatin1(n))->setEnabled(forrester || influencias);
    // The pen combos of the sector bar, too.
    BarraHerramientas(QStringLiteral("TBSector"))->setEnabled(forrester || influencias);
    for (const char* n : kConResultados)
        Accion(QString::fromLatin1(n))->setEnabled(resultados && !lista);
    ExplicarOrdenesDeResultados(lista);
    // A first setting only: with a diagram in front, RecibirMensaje ends with
    // RefrescarEdicionActiva, which narrows it to whether something is selected.
    Accion(QStringLiteral("Eliminar1"))->setEnabled(forrester || influencias);
    // The influence diagram keeps no undo history.
    if (!forrester)
        for (const char* n : {"Deshacer1", "Rehacer1"})
            Accion(QString::fromLatin1(n))->setEnabled(false);
    // For the two diagram kinds these are left alone here, as RefrescarEdicionActiva sets them
    // from the selection and the clipboard once this message has been handled.
    if (!forrester && !influencias)
        for (const char* n : {"mnuCortar", "mnuCopiar", "mnuPegar"})
            Accion(QString::fromLatin1(n))->setEnabled(false);
    // Panel 0 is left out because it holds the program's version.
    if (!proyecto)
        for (int i = 1; i <= 3; ++i)
            FPaneles[i]->clear();
    // Each project has its own chosen tool, so the checked button has to follow the project now in
    // front.
    MostrarHerramienta(FTarvesino->ElementoSeleccionado());
    Accion(QStringLiteral("Guardarproyecto1"))->setEnabled(!FTarvesino->Guardado());
    ActualizarEscenarios();
    // Comes last, since for a result window the state of the run decides on the commands that were
    // left untouched above.
    if (resultados)
        ActualizarBotonesSimulacion();
}

// Checks the button of the given type in both tables, as the cursor is in each. Types 16, 18 and
// 19 do not move the check mark in the influence group. Nothing is sent back to the project.
void TFormPrincipal::MostrarHerramienta(int Tipo)
{
    for (const THerramienta& h : kHerramientasModelo)
        if (h.Tipo == Tipo)
            Accion(QString::fromLatin1(h.Boton))->setChecked(true);
    for (const THerramienta& h : kHerramientasInfluencia)
        if (h.Tipo == Tipo && Tipo != 16 && Tipo != 18 && Tipo != 19)
            Accion(QString::fromLatin1(h.Boton))->setChecked(true);
}

// State 1 allows pausing and stopping; state 2 running, stopping and stepping; state 3 running and
// stepping; any other state none of these. They apply only with a result window in front: after a
// pause, for instance, Ejecutar1, Parar1 and Paso1 are enabled and Pausar1 is not.
void TFormPrincipal::ActualizarBotonesSimulacion()
{
    const uint8_t estado = FTarvesino->EstadoSimulacion();
    // esNinguno, esReproduccion, esPausa, esParado
    const bool iniciar = estado == 2 || estado == 3;
    const bool pausar = estado == 1;
    const bool parar = estado == 1 || estado == 2;
    const bool paso = estado == 2 || estado == 3;
    const bool lista = FTipoVentana == 1 && ListaAlFrente();
    const bool resultados = FTipoVentana == 1 && !lista;
    // Over the stock-and-flow diagram this is enabled whatever the state, because Ejecutar first
    // looks for the result window to run.
    Accion(QStringLiteral("Ejecutar1"))->setEnabled((resultados && iniciar) || FTipoVentana == 0);
    Accion(QStringLiteral("Pausar1"))->setEnabled(resultados && pausar);
    Accion(QStringLiteral("Parar1"))->setEnabled(resultados && parar);
    Accion(QStringLiteral("Paso1"))->setEnabled(resultados && paso);
    Accion(QStringLiteral("CondicionesdeSimulacin1"))->setEnabled(resultados);
    Accion(QStringLiteral("ModificarVariables1"))->setEnabled(resultados);
    ExplicarOrdenesDeResultados(lista);
}

// FTipoVentana cannot tell the list from a result window, as both are kind 1, so it is recognised
// by its class. Without an active window the cast of null gives null and the answer is false.
bool TFormPrincipal::ListaAlFrente() const
{
    return qobject_cast<const TFormProyectosAnim*>(VentanaActiva()) != nullptr;
}

// Adds the reason to the tips of the run and result commands while the list is in front, and
// restores the plain tips otherwise.
void TFormPrincipal::ExplicarOrdenesDeResultados(bool Lista)
{
    auto explicar = [Lista](QAction* A) {
        QVariant propia = A->property(kPropiedadAyudaPropia);
        // The action's own tip is saved at the first call and each later tip is built from that
        // copy; built from the present tip, the reason would be added again at every call. A tip
        // set on these actions after the first call would be overwritten by the saved one.
        if (!propia.isValid()) {
            propia = A->toolTip();
            A->setProperty(kPropiedadAyudaPropia, propia);
        }
        A->setToolTip(Lista ? propia.toString() + QStringLiteral(": ") +
                                  QString::fromUtf8(kAyudaListaAlFrente)
                            : propia.toString());
    };
    for (const char* n : kSimulacion)
        explicar(Accion(QString::fromLatin1(n)));
    for (const char* n : kConResultados)
        explicar(Accion(QString::fromLatin1(n)));
}

void TFormPrincipal::LlenarComboEscenarios(QComboBox* Combo)
{
    // Clearing and filling change the current index and so raise the combo's signal. The caller
    // must hold PuedeActualizarEscenario at false meanwhile.
    Combo->clear();
    TListaEscenarios* lista = FTarvesino->ListaEscenarios();
    if (!lista)
        return;
    const TListaImagenes& modelo = FrameUtilidades().ILModelo();
    // Null entries are skipped, so a position in the combo need not be the position in the
    // project's list; scenarios are therefore looked up by name.
    for (int i = 0; i < lista->Count(); ++i)
        if (const TEscenario* e = lista->Get(i))
            Combo->addItem(modelo.Icono(e->EsValido() ? 21 : 22), DeWin1252(e->Nombre()),
                           e->EsValido());
}

// Gives the first match, or -1, which setCurrentIndex takes as no selection. Letter case must not
// count, because ActualizarEscenarios stores a name in upper case.
static int BuscarSinMayusculas(QComboBox* Combo, const QString& Texto)
{
    for (int i = 0; i < Combo->count(); ++i)
        if (Combo->itemText(i).compare(Texto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

/// A scenario-sensitivity window runs each scenario chosen in its own trajectories dialog:
/// the run's scenario of the bar has nothing to act on there.
static bool CorreSusPropiosEscenarios(const QWidget* Ventana)
{
    // A dynamic_cast reaches the result-window interface from the widget, and gives null both for
    // a null window and for one that does not implement it.
    const auto* v = dynamic_cast<const IVentanaResultado*>(Ventana);
    return v && v->TipoVentana() == tvGraficadorEscenarios;
}

// Fills both scenario combos from the active project and selects the names it reports. It runs at
// message 6 and at each change of window kind, and also decides whether the run's combo can be
// used with the window in front.
void TFormPrincipal::ActualizarEscenarios()
{
    // Refused openly rather than taken and ignored.
    const bool propios = CorreSusPropiosEscenarios(VentanaActiva());
    const bool lista = FTipoVentana == 1 && ListaAlFrente();
    const QString ayuda =
        lista ? QStringLiteral("Escenario de la corrida: ") + QString::fromUtf8(kAyudaListaAlFrente)
              : QString::fromUtf8(propios ? kAyudaEscenariosPropios : kAyudaEscenarioCorrida);
    FCBEscenario->setEnabled(!propios && !lista);
    // Its label greys with it, so that a refused list does not read as one on offer.
    if (auto* rotulo = FCBEscenario->parentWidget()->findChild<QLabel*>(
            QStringLiteral("CBEscenarioRotulo")))
        rotulo->setEnabled(FCBEscenario->isEnabled());
    FCBEscenario->setToolTip(ayuda);
    FCBEscenario->setStatusTip(ayuda);
    FCBEscenario->setAccessibleDescription(ayuda);
    // From here to the end the index changes come from this code. Without the flag they would be
    // sent to the project as choices of the user.
    PuedeActualizarEscenario = false;
    LlenarComboEscenarios(FCBEscenario);
    LlenarComboEscenarios(FCBEscenarioBM);
    // Both combos have just been filled from the same list, so a position found in one is good for
    // the other.
    const int posicion =
        BuscarSinMayusculas(FCBEscenarioBM, DeWin1252(FTarvesino->EscenarioActualForrester()));
    FCBEscenarioBM->setCurrentIndex(posicion);
    // A diagram scenario that is not among the items leaves the result windows' one unset.
    if (FTarvesino->EscenarioActualAnimador().empty() && posicion >= 0 &&
        posicion < FCBEscenario->count())
        FTarvesino->SetEscenarioActualAnimador(
            AWin1252(FCBEscenario->itemText(posicion).toUpper()));
    // The name is asked for again and posicion is not reused, since the scenario of the run may
    // differ from that of the diagram, or may have been set only a moment ago.
    FCBEscenario->setCurrentIndex(
        BuscarSinMayusculas(FCBEscenario, DeWin1252(FTarvesino->EscenarioActualAnimador())));
    PuedeActualizarEscenario = true;
}

void TFormPrincipal::ActualizarBarraSector(int Mostrar)
{
    // Shows the shape, pen style and pen width of the sector, as the active project gives them, or
    // hides the bar when Mostrar is 0.
    QToolBar* sector = BarraHerramientas(QStringLiteral("TBSector"));
    // A combo of the bars gives the keys back; the diagram that sent this keeps its focus, or
    // every click in it would leave the keyboard dead.
    if (QWidget* foco = QApplication::focusWidget();
        foco && isAncestorOf(foco) && !FArea->isAncestorOf(foco))
        foco->clearFocus();
    if (Mostrar == 0) {
        sector->hide();
        return;
    }
    switch (FTarvesino->FormaSectorSector()) {
    case TDrawingTool::dtEllipse:
        Accion(QStringLiteral("TBnCirculo"))->setChecked(true);
        break;
    case TDrawingTool::dtRoundRect:
        Accion(QStringLiteral("TBnRectBorde"))->setChecked(true);
        break;
    case TDrawingTool::dtRectangle:
        Accion(QStringLiteral("TBnCuadrado"))->setChecked(true);
        break;
    // No shape: the button that was checked stays checked.
    case TDrawingTool::dtNinguno:
        break;
    }
    PCsSector->SetSelection(static_cast<int>(FTarvesino->TipoPlumaSector()));
    const int ancho = FTarvesino->AnchoPlumaSector();
    // A width outside 1 to 10, such as the 0 given without a project, is shown as 1; the project's
    // own value is not changed.
    PWcSector->SetSelection(static_cast<int8_t>(ancho >= 1 && ancho <= 10 ? ancho : 1));
    // A pen style can be chosen only at width 1, the same rule that CambioAnchoPluma applies.
    PCsSector->setEnabled(PWcSector->Selection() == 1);
    sector->show();
}

void TFormPrincipal::CambioEstiloPluma()
{
    // The combo's position is used directly as the pen style, so its items must follow the order
    // of TEstiloPluma. A negative position means that nothing is selected.
    if (PCsSector->Selection() >= 0)
        FTarvesino->SetTipoPlumaSector(static_cast<TEstiloPluma>(PCsSector->Selection()));
}

// A width other than 1 goes with style 0 only. Choosing 3 stores the width, disables the style
// combo, moves it to 0 and stores that style too.
void TFormPrincipal::CambioAnchoPluma()
{
    const int ancho = PWcSector->Selection();
    FTarvesino->SetAnchoPlumaSector(ancho);
    PCsSector->setEnabled(ancho == 1);
    if (ancho != 1) {
        PCsSector->SetSelection(0);
        // Called by hand, because a selection set by code does not raise the activated signal that
        // would otherwise store the style.
        CambioEstiloPluma();
    }
}

// Panels 1 to 3 take the text. A panel of 0 or less clears all three and ignores Texto, and one
// above 3 does nothing, so the version in panel 0 is not overwritten from here.
void TFormPrincipal::MostrarTextoEstado(const QString& Texto, int Panel)
{
    if (Panel <= 0) {
        for (int i = 1; i <= 3; ++i)
            FPaneles[i]->clear();
    } else if (Panel <= 3) {
        FPaneles[Panel]->setText(Texto);
    }
}
