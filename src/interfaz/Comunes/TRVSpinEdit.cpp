/*
 * A framed number field: a line edit and two arrow buttons around a rules object that holds the
 * value, the step and the limits. Arrow clicks, arrow-key releases and loss of focus go through
 * Paso, which hands the typed text to the rules, then shows the result and tells the owner; Enter
 * checks the text without rewriting it. FValidando is set during each check, because an error box
 * runs its own event loop and the keys, clicks and focus changes it causes must not start a second
 * check.
 */
#include "Comunes/TRVSpinEdit.h"

#include "Comunes/UTextoQt.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// Marks an error box as up for as long as the scope lasts.
class TGuardaValidando {
public:
    explicit TGuardaValidando(bool& Indicador) : FIndicador(Indicador) { FIndicador = true; }
    // Writes false rather than the earlier state, so two guards on one flag must not be nested.
    ~TGuardaValidando() { FIndicador = false; }
    TGuardaValidando(const TGuardaValidando&) = delete;
    TGuardaValidando& operator=(const TGuardaValidando&) = delete;

private:
    bool& FIndicador;
};

QToolButton* Flecha(QWidget* Padre, const char* Nombre, Qt::ArrowType Tipo)
{
    auto* boton = new QToolButton(Padre);
    boton->setObjectName(QString::fromLatin1(Nombre));
    boton->setArrowType(Tipo);
    boton->setFocusPolicy(Qt::NoFocus);  // clicking an arrow keeps typing in the box
    boton->setAutoRepeat(true);
    // With their size hints ignored, the two buttons share the narrow column evenly at whatever
    // height the field has.
    boton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return boton;
}

bool EsEnter(int Tecla)
{
    return Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter;
}

}  // namespace

TTRVSpinEdit::TTRVSpinEdit(QWidget* Padre) : QFrame(Padre)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // The field paints the edit's background colour itself, so the frameless edit and the gap
    // around it look like one box.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("FEdit"));
    FEdit->setFrame(false);
    FEdit->move(2, 2);
    FEdit->installEventFilter(this);
    setFocusProxy(FEdit);

    FSpin = new QWidget(this);
    FSpin->setObjectName(QStringLiteral("FSpin"));
    auto* columna = new QVBoxLayout(FSpin);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    FArriba = Flecha(FSpin, "FSpinArriba", Qt::UpArrow);
    FAbajo = Flecha(FSpin, "FSpinAbajo", Qt::DownArrow);
    columna->addWidget(FArriba);
    columna->addWidget(FAbajo);
    // A held button repeats its click. Clicks that arrive while a check is running are dropped.
    connect(FArriba, &QToolButton::clicked, this, [this] {
        if (!FValidando && !Paso(+1))
            FArriba->setDown(false);  // no repeating error boxes while the button is held
    });
    connect(FAbajo, &QToolButton::clicked, this, [this] {
        if (!FValidando && !Paso(-1))
            FAbajo->setDown(false);
    });

    // Needs FEdit, whose own hint gives the height.
    resize(sizeHint());
    Mostrar();
}

TTRVSpinEdit::~TTRVSpinEdit()
{
    // The box is freed after this object; its last focus change must not reach us.
    FEdit->removeEventFilter(this);
}

QSize TTRVSpinEdit::sizeHint() const
{
    // The 4 extra pixels are the 2 above and 2 below the edit that resizeEvent leaves.
    return {121, FEdit->sizeHint().height() + 4};
}

void TTRVSpinEdit::resizeEvent(QResizeEvent* Evento)
{
    QFrame::resizeEvent(Evento);
    // At the default width of 121 the edit takes x 2 to 103 (102 wide) and the arrows x 104 to 118
    // (15 wide), which leaves 2 pixels at the right edge.
    FEdit->setGeometry(2, 2, width() - 19, height() - 4);
    FSpin->setGeometry(width() - 17, 2, 15, height() - 4);
}

void TTRVSpinEdit::Mostrar()
{
    // Replaces whatever is in the box, so typed text that has not been checked yet is lost. This
    // holds for the setters below too.
    FEdit->setText(QString::fromLatin1(FReglas.Texto()));
}

void TTRVSpinEdit::SetValue(double Valor)
{
    FReglas.SetValue(Valor);
    Mostrar();
}

void TTRVSpinEdit::SetMaxValue(double Valor)
{
    FReglas.SetMaxValue(Valor);
    Mostrar();
}

void TTRVSpinEdit::SetMinValue(double Valor)
{
    FReglas.SetMinValue(Valor);
    Mostrar();
}

void TTRVSpinEdit::SetMaxEnabled(bool Valor)
{
    FReglas.SetMaxEnabled(Valor);
    Mostrar();
}

void TTRVSpinEdit::SetMinEnabled(bool Valor)
{
    FReglas.SetMinEnabled(Valor);
    Mostrar();
}

QString TTRVSpinEdit::GetText() const
{
    return FEdit->text();
}

std::string TTRVSpinEdit::TextoWin1252() const
{
    return AWin1252(FEdit->text());
}

bool TTRVSpinEdit::ValidateText()
{
    TGuardaValidando guarda(FValidando);
    // The box is not rewritten and no event is raised. The result has the opposite sense to
    // Paso's, where false means rejected.
    return FReglas.Validar(TextoWin1252());
}

bool TTRVSpinEdit::Paso(int Pasos)
{
    {
        // The inner block ends the guard before OnUpdate runs, so a focus change made by the
        // owner's handler still counts as leaving the box.
        TGuardaValidando guarda(FValidando);
        if (!FReglas.Paso(TextoWin1252(), Pasos))
            return false;
    }
    Mostrar();
    if (FOnUpdate)
        FOnUpdate(*this);
    return true;
}

void TTRVSpinEdit::AlSoltarEnter()
{
    {
        TGuardaValidando guarda(FValidando);
        (void)FReglas.Validar(TextoWin1252());
    }
    // Also after a refused text: the owner reads the value, which the refusal kept.
    if (FOnUpdate)
        FOnUpdate(*this);
}

void TTRVSpinEdit::AlSalir()
{
    // Zero steps check the text without moving the value. An accepted text raises OnUpdate before
    // OnExit; a rejected one raises OnExit alone.
    Paso(0);
    if (FOnExit)
        FOnExit(*this);
}

bool TTRVSpinEdit::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto != FEdit)
        return QFrame::eventFilter(Objeto, Evento);
    switch (Evento->type()) {
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<QKeyEvent*>(Evento);
        // Repeats from a key held since before the box had the focus do not count as a press.
        if (EsEnter(tecla->key()) && !tecla->isAutoRepeat())
            FEnterPulsado = true;
        // The arrows step when released; their presses must not move anything else.
        return tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down;
    }
    case QEvent::KeyRelease: {
        const auto* tecla = static_cast<QKeyEvent*>(Evento);
        // A held arrow key sends repeated releases; skipping them makes it step once, when it is
        // really let go.
        if (tecla->isAutoRepeat() || FValidando)
            return false;
        if (EsEnter(tecla->key())) {
            if (FEnterPulsado) {
                // Cleared before the check, so that a later release without its own press finds
                // nothing to do.
                FEnterPulsado = false;
                AlSoltarEnter();
            }
            return true;
        }
        if (tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down) {
            Paso(tecla->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        // The release of a key still held will go to another widget, so the press is forgotten
        // even when the checks below return early.
        FEnterPulsado = false;
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(Evento)->reason();
        // Another window coming to the front (an error box among them) or a pop-up menu is not
        // leaving the box; nor is the box's own window closing.
        if (FValidando || razon == Qt::ActiveWindowFocusReason ||
            razon == Qt::PopupFocusReason || !window()->isVisible())
            return false;
        AlSalir();
        // False lets the edit handle its own loss of focus as well.
        return false;
    }
    default:
        return false;
    }
}
