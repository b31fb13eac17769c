/*
 * Builds the whole about box in the constructor, with fixed pixel positions and pictures painted
 * by code. Two timers then take over: Timer2 fires once and starts Timer1, whose ticks move the
 * credits label inside the panel that clips it. Mouse events on Label5 and Image2 come back
 * through eventFilter, which remembers the modifier keys of a press and, on a matching double
 * click, runs MostrarImagenOculta. That method lends Image2 to a nested modal dialog and has to
 * take it back before that dialog is destroyed.
 */
#include "Principal/UAcercade.h"

#include "Comunes/UDialogosQt.h"

#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UVersiones.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kContextoMas = 1103;

// The constructor reads these bytes with fromUtf8, so the accented letters must stay UTF-8. The
// text may grow freely: the label's height is measured from it, and a taller label only takes
// longer to scroll by.
const char* const kCreditos =
    "Tarvesino\n\n"
    "Modelado y simulación con dinámica de sistemas: diagramas de flujos y niveles, "
    "diagramas de influencias, sistemas de inferencia difusa, animadores y análisis de "
    "sensibilidad.\n\n"
    "Diseño, programación y pruebas:\nel equipo de desarrollo de Tarvesino.\n\n"
    "Gracias a quienes lo usan cada día para pensar sus sistemas, y a quienes informan "
    "de sus errores.";

// Padre owns the label, so callers keep a plain pointer and never delete it.
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto, const QRect& Lugar)
{
    auto* etiqueta = new QLabel(Texto, Padre);
    etiqueta->setObjectName(QString::fromLatin1(Nombre));
    etiqueta->setGeometry(Lugar);
    return etiqueta;
}

/// A cloud, a flow's valve and a level: the program in one picture.
void DibujarNivelConFlujo(QPainter& P, const QRectF& R)
{
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    P.translate(R.topLeft());
    // The drawing below uses a 120 by 120 grid whatever the size of R. In the 160-pixel square of
    // DibujarCicloOculto the factor is 160 / 120 = 1.33, and the 2.5 pen thickens with it to about
    // 3.3 pixels.
    P.scale(R.width() / 120.0, R.height() / 120.0);
    const QPen contorno(QColor(0x20, 0x20, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin);
    P.setPen(contorno);
    P.setBrush(QColor(0xE8, 0xEE, 0xF4));  // the cloud
    QPainterPath nube;
    // Winding fill keeps the overlaps of the three ellipses solid, and simplified() joins them
    // into one outline; without it their inner arcs would show inside the cloud.
    nube.setFillRule(Qt::WindingFill);
    nube.addEllipse(QRectF(4, 70, 20, 16));
    nube.addEllipse(QRectF(12, 62, 22, 20));
    nube.addEllipse(QRectF(14, 74, 22, 16));
    P.drawPath(nube.simplified());
    P.drawLine(QPointF(34, 74), QPointF(74, 74));  // the pipe
    P.drawLine(QPointF(34, 82), QPointF(74, 82));
    P.setBrush(QColor(0x5C, 0xB8, 0x5C));  // the valve
    // The corner order makes the outline cross itself at (54, 78), which gives the two facing
    // triangles of a valve. The stem starts at that crossing and ends at y = 56, the lowest point
    // of the handle's circle (centre 50, radius 6).
    P.drawPolygon(QPolygonF{{46, 70}, {62, 86}, {62, 70}, {46, 86}});
    P.drawLine(QPointF(54, 78), QPointF(54, 56));
    P.drawEllipse(QPointF(54, 50), 6, 6);
    P.setBrush(QColor(0x4A, 0x90, 0xD9));  // the level
    P.drawRect(QRectF(74, 56, 40, 44));
    P.setBrush(QColor(0x9B, 0x7F, 0xD4));  // what steers the flow
    P.drawEllipse(QPointF(30, 26), 12, 12);
    // Without this the open curve would be filled with the circle's colour.
    P.setBrush(Qt::NoBrush);
    QPainterPath enlace(QPointF(41, 32));
    enlace.quadTo(QPointF(54, 34), QPointF(54, 42));
    P.drawPath(enlace);
    // Undoes the translation and scale too: DibujarCicloOculto goes on drawing in its own
    // coordinates after this returns.
    P.restore();
}

QPixmap Imagen(const QSize& Tamano, void (*Dibujar)(QPainter&, const QRectF&))
{
    QPixmap imagen(Tamano);
    // A new pixmap's content is undefined until filled; white also matches the window colour the
    // constructor sets.
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    Dibujar(p, QRectF(QPointF(0, 0), QSizeF(Tamano)));
    return imagen;
}

/// The hidden picture: a stock feeding back on its own inflow, with the loop's sign.
void DibujarCicloOculto(QPainter& P, const QRectF& R)
{
    P.save();
    P.setRenderHint(QPainter::Antialiasing);
    DibujarNivelConFlujo(P, QRectF(R.left() + 50, R.top() + 10, 160, 160));
    P.setPen(QPen(QColor(0x20, 0x20, 0x20), 2.5));
    P.setBrush(Qt::NoBrush);
    // Runs from the level back to the valve. With R at the origin, the level's top edge is at y =
    // 10 + 56 * 1.33, about 85, and the handle's centre at about (122, 77), so the curve starts at
    // (190, 84) and ends at (124, 70). Moving or resizing the inner picture means recomputing
    // these points.
    QPainterPath ciclo(QPointF(R.left() + 190, R.top() + 84));
    ciclo.cubicTo(QPointF(R.left() + 230, R.top() + 10), QPointF(R.left() + 140, R.top() + 0),
                  QPointF(R.left() + 124, R.top() + 70));
    P.drawPath(ciclo);
    QFont letra = P.font();
    // Sized in pixels, as the rectangles are, so the text keeps its proportion to the picture at
    // any font resolution.
    letra.setPixelSize(28);
    letra.setBold(true);
    P.setFont(letra);
    P.drawText(QRectF(R.left() + 150, R.top() + 34, 40, 36), Qt::AlignCenter, QStringLiteral("+"));
    letra.setPixelSize(15);
    letra.setBold(false);
    P.setFont(letra);
    P.drawText(QRectF(R.left(), R.bottom() - 34, R.width(), 28), Qt::AlignCenter,
               QStringLiteral("Todo crece con su propio impulso."));
    P.restore();
}

}  // namespace

TFAcercade::TFAcercade(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FAcercade"));
    setWindowTitle(QStringLiteral("Acerca de..."));
    setFixedSize(520, 372);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    blanco.setColor(QPalette::WindowText, Qt::black);
    setPalette(blanco);
    setAutoFillBackground(true);

    Image1 = Etiqueta(this, "Image1", QString(), QRect(16, 16, 120, 120));
    Image1->setPixmap(Imagen(QSize(120, 120), DibujarNivelConFlujo));
    // Created after Image1 with the same parent, so it is stacked above it and receives the
    // clicks.
    Label5 = new QWidget(this);  // the invisible click area over the picture
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(Image1->geometry());
    Label5->installEventFilter(this);

    const TVersion& v = Version();
    LabelNombre = Etiqueta(this, "LabelNombre", DeWin1252(v.Nombre()), QRect(156, 16, 348, 34));
    QFont grande = LabelNombre->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    LabelNombre->setFont(grande);
    LabelTipoVersion =
        Etiqueta(this, "LabelTipoVersion", DeWin1252(v.TipoVersion()), QRect(156, 52, 348, 18));
    LabelVersionNum = Etiqueta(this, "LabelVersionNum",
                               QStringLiteral("Versión ") + DeWin1252(v.VersionNumeroMMRB()),
                               QRect(156, 72, 348, 18));
    LabelFecha = Etiqueta(this, "LabelFecha", DeWin1252(v.FechaLarga()), QRect(156, 92, 348, 18));
    auto* datos = Etiqueta(this, "LabelDatos",
                           QStringLiteral("Dinámica de sistemas para el trabajo de cada día.\n"
                                          "Si algo falla, envíe el registro de eventos (el "
                                          "archivo .log junto al programa) a quien le entregó "
                                          "Tarvesino."),
                           QRect(16, 144, 488, 48));
    datos->setWordWrap(true);

    auto* grupo = new QGroupBox(QStringLiteral("Desarrolladores"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    grupo->setGeometry(16, 196, 488, 124);
    PanelCreditos = new QFrame(grupo);
    PanelCreditos->setObjectName(QStringLiteral("PanelCreditos"));
    PanelCreditos->setGeometry(8, 20, 472, 96);
    lblCreditos = Etiqueta(PanelCreditos, "lblCreditos", QString::fromUtf8(kCreditos),
                           QRect(4, 0, 464, 0));
    lblCreditos->setWordWrap(true);
    lblCreditos->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The height can be measured only now that the text wraps: it is what 464 pixels of width
    // need. Timer1Timer relies on it to know when the last line has left the panel.
    lblCreditos->resize(464, lblCreditos->heightForWidth(464));

    // Belongs to this box but stays hidden in it; it is only shown inside the dialog of
    // MostrarImagenOculta.
    Image2 = Etiqueta(this, "Image2", QString(), QRect(0, 0, 300, 200));
    Image2->setPixmap(Imagen(QSize(300, 200), DibujarCicloOculto));
    Image2->hide();

    BMas = new QPushButton(QStringLiteral("&Más"), this);
    BMas->setObjectName(QStringLiteral("BMas"));
    BMas->setGeometry(336, 332, 80, 28);
    BMas->setAutoDefault(false);  // Enter closes the box wherever the focus is
    // accept() hides the modal box before the help is asked for; exec() returns to its caller only
    // after this handler ends.
    connect(BMas, &QPushButton::clicked, this, [this] {
        accept();
        MostrarAyuda(kContextoMas);
    });
    BCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BCerrar->setObjectName(QStringLiteral("BCerrar"));
    BCerrar->setGeometry(424, 332, 80, 28);
    BCerrar->setDefault(true);
    connect(BCerrar, &QPushButton::clicked, this, &QDialog::accept);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TFAcercade::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1500);
    connect(Timer2, &QTimer::timeout, this, &TFAcercade::Timer2Timer);
    Timer2->start();
    AjustarAlTexto();
}

void TFAcercade::showEvent(QShowEvent* Evento)
{
    TFormBaseCerrar::showEvent(Evento);
    CentrarEnPantalla(*this);
}

void TFAcercade::Timer1Timer()
{
    lblCreditos->move(lblCreditos->x(), lblCreditos->y() - 1);
    // The label's position is relative to the panel. At y = -height its last row has just gone,
    // and one tick later it jumps to y = 95 in the 96-pixel panel, with a single row showing at
    // the bottom.
    if (lblCreditos->y() + lblCreditos->height() < 0)
        lblCreditos->move(lblCreditos->x(), PanelCreditos->height() - 1);
}

void TFAcercade::Timer2Timer()
{
    // Timer2 repeats by default; stopping it here is what makes it fire once.
    Timer1->start();
    Timer2->stop();
}

void TFAcercade::keyPressEvent(QKeyEvent* Evento)
{
    // Enter gets here from "&Más" because that button is not an auto-default one. Other keys, Esc
    // included, go to the base class.
    if (Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    TFormBaseCerrar::keyPressEvent(Evento);
}

bool TFAcercade::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == Label5) {
        // The keys are taken from the press that precedes the double click, not from the double
        // click itself, so Shift and Ctrl must already be down at the first click.
        if (Evento->type() == QEvent::MouseButtonPress)
            ShiftAnterior = static_cast<QMouseEvent*>(Evento)->modifiers();
        else if (Evento->type() == QEvent::MouseButtonDblClick &&
                 ShiftAnterior.testFlags(Qt::ShiftModifier | Qt::ControlModifier))
            MostrarImagenOculta();
    } else if (Objeto == Image2 && Evento->type() == QEvent::MouseButtonPress) {
        // Closes the dialog Image2 is lent to; the comparison keeps a click from ever closing the
        // about box itself.
        if (auto* dialogo = qobject_cast<QDialog*>(Image2->parentWidget()); dialogo != this)
            dialogo->accept();
    }
    // The filter only watches: events still go to the base class and are not swallowed here.
    return TFormBaseCerrar::eventFilter(Objeto, Evento);
}

void TFAcercade::MostrarImagenOculta()
{
    QDialog dialogo(this, Qt::Dialog | Qt::FramelessWindowHint);
    dialogo.setObjectName(QStringLiteral("FImagenOculta"));
    const QSize natural = Image2->pixmap().size();
    dialogo.setFixedSize(natural);
    // Reparenting hides a widget, hence the show() below. From here until it is given back, the
    // local dialog owns Image2.
    Image2->setParent(&dialogo);
    Image2->setGeometry(QRect(QPoint(0, 0), natural));
    Image2->installEventFilter(this);
    Image2->show();
    CentrarEnPantalla(dialogo);
    // Blocks until a click on the picture, or Esc, closes the dialog; the frameless window has no
    // close button.
    dialogo.exec();
    Image2->removeEventFilter(this);
    Image2->hide();
    // Must happen before dialogo goes out of scope: its destructor deletes its children, which
    // would leave Image2 dangling for the next double click.
    Image2->setParent(this);
}
