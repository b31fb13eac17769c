/*
 * Ties an animator's window to its panel: it marks, places and names the controls drawn on the
 * panel, and keeps the place of the frame that hosts the window. Alignment and the designed mark
 * travel as dynamic properties of each control, so the free functions work on a plain QWidget. The
 * same name test serves the dialogs and direct naming. SetLugar moves the frame to a stored place,
 * CaberEn may then fit it into a smaller area and remember where it put it, and Lugar compares
 * against that memory to decide which place to report.
 */
#include "Animador/UFormAnimador.h"

#include "Animador/Componentes/Resultados/UControlResultado.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnimBase.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr uint8_t kAlClient = 5;

} // namespace

bool EsControlDisenado(const QWidget& Control)
{
    // A control that was never marked has no such property; the invalid QVariant then reads as
    // false.
    return Control.property("ControlDisenado").toBool();
}

void MarcarControlDisenado(QWidget& Control)
{
    Control.setProperty("ControlDisenado", true);
}

TDimensionesControl LugarEnPanel(const QWidget& Control)
{
    // Without an "Align" property toInt gives 0, so a control that was never aligned yields 0
    // here.
    return TDimensionesControl{static_cast<uint8_t>(Control.property("Align").toInt()), Control.x(),
                               Control.y(), Control.width(), Control.height()};
}

void AplicarLugarEnPanel(QWidget& Control, const TDimensionesControl& Lugar)
{
    // The alignment is stored before the bounds because TPanelAnimador::resizeEvent reads it later
    // to decide which controls to stretch.
    Control.setProperty("Align", static_cast<int>(Lugar.Align));
    Control.setGeometry(Lugar.Left, Lugar.Top, std::max(0, Lugar.Width), std::max(0, Lugar.Height));
    // The given bounds are overridden for an aligned control; without a parent there is no area to
    // fill and they stand.
    if (Lugar.Align == kAlClient && Control.parentWidget())
        Control.setGeometry(Control.parentWidget()->rect());
}

bool NombreTomadoEnPanel(const QWidget& Panel, const QString& Nombre, const QObject* Salvo)
{
    // Looks at direct children only, and at every QObject among them, not just designed controls.
    // Salvo lets a control keep its own name, or change only its case.
    for (const QObject* o : Panel.children())
        if (o != Salvo && o->objectName().compare(Nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void AceptarConNombreValido(QDialog& Dialogo, QPushButton& Aceptar, QLineEdit& Nombre,
                            const QWidget& Control)
{
    // The button's direct connection to accept has to go first; left in place, the dialog would
    // close even when the name is refused.
    QObject::disconnect(&Aceptar, &QPushButton::clicked, &Dialogo, &QDialog::accept);
    // The lambda holds references, so Nombre and Control must live as long as the button can be
    // clicked. With Dialogo as context, the connection ends when the dialog is destroyed.
    QObject::connect(&Aceptar, &QPushButton::clicked, &Dialogo, [&Dialogo, &Nombre, &Control] {
        const QWidget* panel = Control.parentWidget();
        const bool libre = !panel || !NombreTomadoEnPanel(*panel, Nombre.text(), &Control);
        const TRechazoEtiqueta r = RechazoNombreControl(AWin1252(Nombre.text()), libre);
        if (r.Codigo == 0) {
            Dialogo.accept();
            return;
        }
        MostrarError(r.Codigo, r.Campo);
        Nombre.setFocus();
    });
}

bool PonerNombreEnPanel(QWidget& Control, const std::string& Nombre)
{
    // Emptiness is tested apart from validity, so an empty name is refused whatever NombreValido
    // answers for it.
    if (!TNombreControl::NombreValido(Nombre) || Nombre.empty())
        return false;
    const QString nombre = DeWin1252(Nombre);
    if (const QWidget* padre = Control.parentWidget();
        padre && NombreTomadoEnPanel(*padre, nombre, &Control))
        return false;
    Control.setObjectName(nombre);
    Control.setToolTip(nombre);
    return true;
}

void TPanelAnimador::resizeEvent(QResizeEvent* Evento)
{
    QWidget::resizeEvent(Evento);
    // Only direct children with the client alignment are stretched; the others keep their geometry
    // when the panel grows or shrinks.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property("Align").toInt() == kAlClient)
            w->setGeometry(rect());
}

TPanelAnimador::TPanelAnimador(TAnimador& Animador, QWidget* Padre)
    : QWidget(Padre), FAnimador(Animador)
{
    setObjectName(QStringLiteral("Animador"));
    setAutoFillBackground(true);
    // The animator asks for repaints through this callback, which captures the panel; it must not
    // be called once the panel is gone.
    FAnimador.SetOnRepintar([this] { update(); });
}

TFormAnimador::TFormAnimador(std::unique_ptr<TAnimador> Animador, int32_t Tipo, QWidget* Padre)
    : QWidget(Padre), TVentanaAnimador(std::move(Animador), Tipo)
{
    setObjectName(QStringLiteral("FormAnimador"));
    FPanel = new TPanelAnimador(TVentanaAnimador::Animador(), this);
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addWidget(FPanel);
    resize(400, 300);
    ActualizarTitulo();
}

TFormAnimador::~TFormAnimador()
{
    // The run stops before the panel's controls go.
    TVentanaAnimador::Animador().PararAnimacion();
}

void TFormAnimador::ActualizarTitulo()
{
    setWindowTitle(DeWin1252(Titulo()));
}

TVentanaAnimador::TLugar TFormAnimador::Lugar() const
{
    const QWidget* marco = parentWidget() ? parentWidget() : this;
    // A minimized frame reports its shrunken bounds, so its normal geometry is taken instead.
    const QRect r = marco->isMinimized() ? marco->normalGeometry() : marco->geometry();
    // Fitted into a smaller area (a larger font on the same screen) and left there: a file
    // saved now keeps the place it was designed at.
    if (FLugarAjustado && r == *FLugarAjustado)
        return LugarGuardado();
    return TLugar{r.top(), r.left(), r.width(), r.height()};
}

void TFormAnimador::CaberEn(const QRect& Area)
{
    QWidget* marco = parentWidget();
    const TLugar l = LugarGuardado();
    if (!marco || Area.isEmpty() || marco->isMaximized() || marco->isMinimized() ||
        l.Width <= 0 || l.Height <= 0)
        return;
    // A frame the user has moved or sized stays where the user put it.
    const QRect guardado(l.Left, l.Top, l.Width, l.Height);
    // An empty FLugarAjustado compares unequal to every rectangle, so before any adjustment only a
    // frame exactly at its stored place goes on.
    if (marco->geometry() != guardado && marco->geometry() != FLugarAjustado)
        return;
    // Pending layouts are applied now; otherwise the sizes subtracted below could be stale and the
    // border measure wrong.
    for (QWidget* w : {marco, static_cast<QWidget*>(this)})
        if (w->layout())
            w->layout()->activate();
    // Controls that fill the panel follow its size; the others stay where they were put.
    QRect controles(0, 0, 1, 1);
    for (QObject* o : FPanel->children())
        if (auto* w = qobject_cast<QWidget*>(o);
            w && EsControlDisenado(*w) && w->property("Align").toInt() != kAlClient)
            controles |= w->geometry();
    // The frame's title bar and borders around the panel.
    const QSize marcos = marco->size() - FPanel->size();
    // QRect::right() is left + width - 1, hence the + 1: a control at x 10 and 50 wide has right
    // 59 and needs 60 pixels.
    const QSize necesario = (QSize(controles.right() + 1, controles.bottom() + 1) + marcos)
                                .expandedTo(marco->minimumSizeHint());
    QRect g = guardado;
    // The area limits the size first and the needed size has the last word. Stored width 1000,
    // area 800, needed 850: bounded to 800, then expanded to 850.
    g.setSize(g.size().boundedTo(Area.size()).expandedTo(necesario));
    if (g.right() > Area.right())
        g.moveRight(Area.right());
    if (g.bottom() > Area.bottom())
        g.moveBottom(Area.bottom());
    // Left and top win over right and bottom. With an area from 0 to 799 and a width of 850,
    // moveRight gives left -50, and this brings it back to 0, so the excess lies on the right.
    g.moveTo(std::max(g.left(), Area.left()), std::max(g.top(), Area.top()));
    // Back at the stored place there is no adjustment to remember, and Lugar reads the live
    // geometry again.
    if (g == guardado)
        FLugarAjustado.reset();
    else
        FLugarAjustado = g;
    if (g != marco->geometry())
        marco->setGeometry(g);
}

void TFormAnimador::SetLugar(const TLugar& Value)
{
    // A new stored place makes the old adjustment meaningless; kept, it could make Lugar answer
    // with the stored place for a frame that merely happens to sit there.
    FLugarAjustado.reset();
    TVentanaAnimador::SetLugar(Value);
    if (Value.Width <= 0 || Value.Height <= 0)
        return;
    QWidget* marco = parentWidget() ? parentWidget() : this;
    marco->setGeometry(Value.Left, Value.Top, Value.Width, Value.Height);
}
