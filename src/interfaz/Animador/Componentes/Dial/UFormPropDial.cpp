/*
 * Lets the user edit a dial's properties in a modal form; the caller fills the controls beforehand
 * and reads them back after accept. The two colours live in fields, with the framed samples only
 * showing them, and a colour button passes the current value through SelectorColor to the matching
 * setter. The radius edit is watched by an event filter that brings the focus back while its text
 * is not a whole number. The form itself never touches the dial.
 */
#include "Animador/Componentes/Dial/UFormPropDial.h"

#include "Comunes/UTextoQt.h"
#include "Comunes/UUtilidades.h"
#include "Editor/ULienzoQt.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The colour is resolved for the current screen scheme before its "#rrggbb" name goes into the
// sheet, so the sample shows what will be seen on screen rather than the raw stored value.
static void PintarMuestra(QFrame* Muestra, TColor Color)
{
    // Its own style sheet: a sheet that paints every window dark would hide the sample.
    const QString color = ColorQt(Color, EsquemaPantalla()).name();
    Muestra->setStyleSheet(
        QStringLiteral("QFrame { background-color: %1; border: 1px solid gray; }").arg(color));
}

TFormPropDial::TFormPropDial(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropDial"));
    setWindowTitle(QStringLiteral("Propiedades del Dial"));

    const auto muestra = [this](const char* Nombre) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(Nombre));
        f->setFrameShape(QFrame::Box);
        f->setAutoFillBackground(true);
        f->setMinimumSize(40, 20);
        return f;
    };
    const auto boton = [this](const char* Nombre) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setText(QStringLiteral("..."));
        return b;
    };
    EditNombre = new QLineEdit(this);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    SColorDial = muestra("SColorDial");
    SBColorDial = boton("SBColorDial");
    SColorPuntero = muestra("SColorPuntero");
    SBColorPuntero = boton("SBColorPuntero");
    CBEstilo = new QComboBox(this);
    CBEstilo->setObjectName(QStringLiteral("CBEstilo"));
    CBEstilo->addItem(QStringLiteral("Tacometro"));
    CBEstiloBorde = new QComboBox(this);
    CBEstiloBorde->setObjectName(QStringLiteral("CBEstiloBorde"));
    // The order of these rows is part of the data: the dial reads row + 1 as its border style, so
    // "Bajo Relieve", row 2, is style 3. Adding or moving rows changes what is stored.
    CBEstiloBorde->addItems(
        {QStringLiteral("Normal"), QStringLiteral("Alto Relieve"), QStringLiteral("Bajo Relieve")});
    EditRadioRelativo = new QLineEdit(this);
    EditRadioRelativo->setObjectName(QStringLiteral("EditRadioRelativo"));
    // Sends the edit's events through eventFilter below, which acts when the edit loses the focus.
    EditRadioRelativo->installEventFilter(this);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre : "), this), 0, 0);
    rejilla->addWidget(EditNombre, 0, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Color :"), this), 1, 0);
    rejilla->addWidget(SColorDial, 1, 1);
    rejilla->addWidget(SBColorDial, 1, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Color Puntero :"), this), 2, 0);
    rejilla->addWidget(SColorPuntero, 2, 1);
    rejilla->addWidget(SBColorPuntero, 2, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Estilo"), this), 3, 0);
    rejilla->addWidget(CBEstilo, 3, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Estilo Borde"), this), 4, 0);
    rejilla->addWidget(CBEstiloBorde, 4, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Radio Relativo :"), this), 5, 0);
    rejilla->addWidget(EditRadioRelativo, 5, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("%"), this), 5, 2);
    // The spare width goes to column 3, so the samples and their buttons stay narrow while the
    // name edit and the combos, which span columns 1 to 3, grow with the form.
    rejilla->setColumnStretch(3, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(rejilla);
    capas->addStretch(1);
    capas->addLayout(botones);

    // A cancelled colour dialog returns an invalid colour, which becomes an empty optional, so
    // that cancelling can be told from choosing black.
    SelectorColor = [this](TColor Inicial) -> std::optional<TColor> {
        const QColor c = QColorDialog::getColor(ColorQt(Inicial, EsquemaPantalla()), this);
        if (!c.isValid())
            return std::nullopt;
        return ColorRGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    };
    // SelectorColor is looked up at each click, so one set after construction is used. An empty
    // function counts as no answer and leaves the colour alone.
    connect(SBColorDial, &QToolButton::clicked, this, [this] {
        if (const auto c = SelectorColor ? SelectorColor(FColorDial) : std::nullopt)
            SetColorDial(*c);
    });
    connect(SBColorPuntero, &QToolButton::clicked, this, [this] {
        if (const auto c = SelectorColor ? SelectorColor(FColorPuntero) : std::nullopt)
            SetColorPuntero(*c);
    });
    // Accepting checks nothing here, which is why the caller parses the radius text again before
    // using it.
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the colour exactly as given and paints only the sample with its resolved form. A system
// colour the user leaves alone therefore goes back to the dial as the same value, not as the fixed
// colour it had on this screen.
void TFormPropDial::SetColorDial(TColor Value)
{
    FColorDial = Value;
    PintarMuestra(SColorDial, Value);
}

void TFormPropDial::SetColorPuntero(TColor Value)
{
    FColorPuntero = Value;
    PintarMuestra(SColorPuntero, Value);
}

// Checks the radius when its edit loses the focus: blank text becomes "0", which then passes,
// while "12a" brings the user back. The event is not consumed, so the edit still finishes its own
// focus handling.
bool TFormPropDial::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditRadioRelativo && Evento->type() == QEvent::FocusOut) {
        if (EditRadioRelativo->text().trimmed().isEmpty())
            EditRadioRelativo->setText(QStringLiteral("0"));
        int32_t v = 0;
        // Back into the edit until it holds a whole number; not while the dialog is closing.
        if (!EsNumeroEntero(AWin1252(EditRadioRelativo->text()), v) && isVisible())
            QTimer::singleShot(0, EditRadioRelativo, [e = EditRadioRelativo] { e->setFocus(); });
    }
    return TFormBaseCerrar::eventFilter(Objeto, Evento);
}
