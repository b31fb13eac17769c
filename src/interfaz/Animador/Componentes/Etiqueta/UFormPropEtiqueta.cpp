/*
 * Edits a label's name, text, background colour, font and layout flags in a modal form that works
 * apart from the label. The caller fills it, may supply NombreLibre to test names, and reads the
 * values back after accept. Colour and font sit in fields that change only when their selector
 * returns an answer. Accepting goes through Validar, which reports a refusal, moves the focus to
 * the control concerned and keeps the form open.
 */
#include "Animador/Componentes/Etiqueta/UFormPropEtiqueta.h"

#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Editor/ULienzoQt.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

TFormPropEtiqueta::TFormPropEtiqueta(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropEtiqueta"));
    setWindowTitle(QStringLiteral("Propiedades de la Etiqueta"));

    CBAutoAjustar = new QCheckBox(QStringLiteral("Auto Ajustar"), this);
    CBAutoAjustar->setObjectName(QStringLiteral("CBAutoAjustar"));
    CBTransparente = new QCheckBox(QStringLiteral("Transparente"), this);
    CBTransparente->setObjectName(QStringLiteral("CBTransparente"));
    CBMultilinea = new QCheckBox(QStringLiteral("Multilinea"), this);
    CBMultilinea->setObjectName(QStringLiteral("CBMultilinea"));
    PColor = new QFrame(this);
    PColor->setObjectName(QStringLiteral("PColor"));
    PColor->setFrameShape(QFrame::Box);
    // The sample's colour is set as the palette's Window colour, which a plain frame paints only
    // with this on.
    PColor->setAutoFillBackground(true);
    PColor->setMinimumSize(40, 20);
    SBColor = new QToolButton(this);
    SBColor->setObjectName(QStringLiteral("SBColor"));
    SBColor->setText(QStringLiteral("..."));
    EditNombre = new QLineEdit(this);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    EditTexto = new QLineEdit(this);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));
    // A text too long to keep is refused with a word, not cut while it is typed or pasted.
    EditTexto->setMaxLength(std::numeric_limits<int>::max());
    BFuente = new QPushButton(QStringLiteral("&Fuente..."), this);
    BFuente->setObjectName(QStringLiteral("BFuente"));
    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre :"), this), 0, 0);
    rejilla->addWidget(EditNombre, 0, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Texto : "), this), 1, 0);
    rejilla->addWidget(EditTexto, 1, 1, 1, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Color Fondo : "), this), 2, 0);
    rejilla->addWidget(PColor, 2, 1);
    rejilla->addWidget(SBColor, 2, 2);
    rejilla->addWidget(BFuente, 2, 3);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(CBAutoAjustar);
    marcas->addWidget(CBTransparente);
    marcas->addWidget(CBMultilinea);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BAceptar);
    botones->addWidget(BCancelar);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(rejilla);
    capas->addLayout(marcas);
    capas->addStretch(1);
    capas->addLayout(botones);

    // An invalid colour means the dialog was cancelled and gives no answer.
    SelectorColor = [this](TColor Inicial) -> std::optional<TColor> {
        const QColor c = QColorDialog::getColor(ColorQt(Inicial, EsquemaPantalla()), this);
        if (!c.isValid())
            return std::nullopt;
        // Packs red into the low byte, then green, then blue: red 255, green 128, blue 0 gives 255
        // + 128 * 256 = 33023.
        return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
               (static_cast<TColor>(c.blue()) << 16);
    };
    // On cancel getFont still returns a font, the initial one, so only the flag tells whether the
    // user accepted.
    SelectorFuente = [this](const QFont& Inicial) -> std::optional<QFont> {
        bool aceptada = false;
        const QFont f = QFontDialog::getFont(&aceptada, Inicial, this);
        if (!aceptada)
            return std::nullopt;
        return f;
    };
    connect(SBColor, &QToolButton::clicked, this, [this] {
        if (const auto c = SelectorColor ? SelectorColor(FColor) : std::nullopt)
            SetColor(*c);
    });
    // The chosen font is only remembered: nothing in the form is redrawn with it, and it reaches
    // the label after accept. A missing selector counts as no choice.
    connect(BFuente, &QPushButton::clicked, this, [this] {
        if (const auto f = SelectorFuente ? SelectorFuente(FFuente) : std::nullopt)
            FFuente = *f;
    });
    // accept runs only once Validar agrees, so a caller that sees Accepted can rely on name, text
    // and font size having passed its check.
    connect(BAceptar, &QPushButton::clicked, this, [this] {
        if (Validar())
            accept();
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the value as given and resolves it only for the sample, so an untouched system colour is
// returned unchanged.
void TFormPropEtiqueta::SetColor(TColor Value)
{
    FColor = Value;
    QPalette p = PColor->palette();
    p.setColor(QPalette::Window, ColorQt(Value, EsquemaPantalla()));
    PColor->setPalette(p);
}

bool TFormPropEtiqueta::Validar()
{
    const QString nombre = EditNombre->text();
    // Qt reports -1 for whichever of the two sizes was not used to set the font. A font of 16
    // pixels counts as 16 * 72 / 96 = 12 points, and one with neither size as 0.
    const double puntos = FFuente.pointSizeF() > 0 ? FFuente.pointSizeF()
                          : FFuente.pixelSize() > 0 ? FFuente.pixelSize() * 72.0 / 96.0
                                                    : 0;
    // Without a NombreLibre function the name is taken as free; the other checks still run. Name
    // and text are passed in the Windows-1252 form in which the caller will store them.
    const TRechazoEtiqueta r =
        RechazoPropiedadesEtiqueta(AWin1252(nombre), !NombreLibre || NombreLibre(nombre),
                                   AWin1252(EditTexto->text()), puntos);
    if (r.Codigo == 0)
        return true;
    MostrarError(r.Codigo, r.Campo);
    // Picks the control to correct: code 1016 leads to the name, a field beginning with "Texto" to
    // the text, and anything else to the font button. A new kind of refusal needs its own case
    // here, or the focus lands on the font button.
    QWidget* campo = r.Codigo == 1016 ? static_cast<QWidget*>(EditNombre)
                     : r.Campo.starts_with("Texto") ? static_cast<QWidget*>(EditTexto)
                                                     : static_cast<QWidget*>(BFuente);
    campo->setFocus();
    return false;
}
