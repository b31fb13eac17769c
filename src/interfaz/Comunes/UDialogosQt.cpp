/*
 * Builds the button row of a dialog, fits windows onto a screen or into a parent area, and wraps a
 * page in a scroll area. The functions share no state and act at once on the widgets passed in.
 * Placement on a screen works on the available geometry with the window frame counted in, and
 * placement in an area uses the parent's own coordinates.
 */
#include "Comunes/UDialogosQt.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

QHBoxLayout* FilaAceptarCancelar(QDialog& Dialogo, QPushButton*& Aceptar, QPushButton*& Cancelar)
{
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), &Dialogo);
    Aceptar->setObjectName(QStringLiteral("BBAceptar"));
    Aceptar->setDefault(true);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), &Dialogo);
    Cancelar->setObjectName(QStringLiteral("BBCancelar"));
    // A push button in a dialog becomes the default when it gets the focus; turning that off here
    // leaves Enter with Aceptar.
    Cancelar->setAutoDefault(false);
    QObject::connect(Aceptar, &QPushButton::clicked, &Dialogo, &QDialog::accept);
    QObject::connect(Cancelar, &QPushButton::clicked, &Dialogo, &QDialog::reject);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(Aceptar);
    fila->addWidget(Cancelar);
    return fila;
}

void CentrarEnPantalla(QWidget& Ventana)
{
    const QScreen* pantalla = Ventana.screen() ? Ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    QRect marco = Ventana.frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    Ventana.move(marco.topLeft());
}

void AcomodarEnPantalla(QWidget& Ventana)
{
    const QScreen* pantalla = Ventana.screen() ? Ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect disponible = pantalla->availableGeometry();
    // The frame, guessed until the window manager has drawn it.
    const QSize medido = Ventana.frameGeometry().size() - Ventana.size();
    // A window not yet framed measures 0 by 0, so 16 by 40 is assumed. With 800 by 600 free, a 900
    // by 700 window is then cut to 784 by 560, unless its minimum size hint is larger.
    const QSize marco(std::max(medido.width(), 16), std::max(medido.height(), 40));
    const QSize tamano = Ventana.size()
                             .boundedTo(disponible.size() - marco)
                             .expandedTo(Ventana.minimumSizeHint());
    Ventana.resize(tamano);
    const QRect ocupado(Ventana.pos(), tamano + marco);
    if (disponible.contains(ocupado))
        return;
    QRect centrado(QPoint(0, 0), tamano + marco);
    centrado.moveCenter(disponible.center());
    // When the window is still larger than the free area, centring gives a corner outside it: 1000
    // wide on 800 gives left -100, raised to 0, so the title bar stays visible.
    Ventana.move(std::max(centrado.left(), disponible.left()),
                 std::max(centrado.top(), disponible.top()));
}

void AcomodarEnArea(QWidget& Marco, QRect Lugar)
{
    const QWidget* area = Marco.parentWidget();
    if (!area)
        return;
    Lugar.setSize(Lugar.size().boundedTo(area->size()));
    // The size must be cut first, or the upper bound of the clamp could fall below 0. In an area
    // 500 wide, a width of 200 at left 400 moves to 300.
    Lugar.moveLeft(std::clamp(Lugar.left(), 0, area->width() - Lugar.width()));
    Lugar.moveTop(std::clamp(Lugar.top(), 0, area->height() - Lugar.height()));
    if (Lugar != Marco.geometry())
        Marco.setGeometry(Lugar);
}

namespace {

/// Asks for its page's whole size: the window it is in opens as large as the page needs when
/// the screen has room.
class TAreaPagina : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        // The frame takes its width on both sides; the base class would cap the hint by the font
        // size.
        const int f = 2 * frameWidth();
        return widget()->sizeHint() + QSize(f, f);
    }
};

} // namespace

QScrollArea* PaginaDesplazable(QWidget* Pagina)
{
    auto* area = new TAreaPagina;
    area->setObjectName(Pagina->objectName() + QStringLiteral("Desplazable"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(Pagina);
    return area;
}
