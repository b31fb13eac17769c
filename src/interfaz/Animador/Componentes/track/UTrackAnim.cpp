/*
 * Joins a caption and a float track bar in one frame and ties them to the animator's run through
 * TTrackAnimBase. The bar answers a key or a mouse press first; its handlers then call Tomado when
 * the thumb is taken and Soltado when it is let go. The base works on the bar's logic, given to it
 * by UsarTrack, and calls back here for what needs a widget: caption, hint, place and animator.
 * Two dialogs edit the name and the animation settings, and nothing is applied unless they are
 * accepted.
 */
#include "Animador/Componentes/track/UTrackAnim.h"

#include "Animador/Componentes/track/UDCTrackBar.h"
#include "Animador/Componentes/track/UFormPropAnimacionTrack.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/UTextoQt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog only gathers the name: TTrackAnim fills EditNombre, attaches the name check to the
// accept button and reads the text afterwards.
TFormPropTrack::TFormPropTrack(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropTrack"));
    setWindowTitle(QStringLiteral("Propiedades del Track"));
    EditNombre = new QLineEdit(this);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Nombre : "), this));
    fila->addWidget(EditNombre, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(fila);
    capas->addStretch(1);
    capas->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TTrackAnim::TTrackAnim(QWidget* Padre) : QFrame(Padre), TTrackAnimBase(this)
{
    setObjectName(QStringLiteral("Track"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setGeometry(1, 1, 600, 400);
    FEtiqueta = new QLabel(this);
    FEtiqueta->setObjectName(QStringLiteral("Etiqueta"));
    FEtiqueta->setAlignment(Qt::AlignCenter);
    FTrack = new TDCTrackFloat(this);
    FTrack->setObjectName(QStringLiteral("TrackFloat"));
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(1, 1, 1, 1);
    capas->setSpacing(0);
    capas->addWidget(FEtiqueta);
    // The stretch gives the bar all the height that the caption leaves.
    capas->addWidget(FTrack, 1);
    // The base gets the logic that FTrack owns, so the bar must exist by now and must not be
    // replaced later.
    UsarTrack(FTrack->Float());

    // The bar's own response comes first; then the run is paused or written.
    FTrack->OnMouseDown = [this](QMouseEvent&) { Tomado(); };
    FTrack->OnMouseUp = [this](QMouseEvent&) { Soltado(); };
    // A key held down repeats its press, so Tomado can run several times before one Soltado. Keys
    // the bar does not answer leave the run alone.
    FTrack->OnKeyDown = [this](QKeyEvent& e) {
        TTeclaTrack t{};
        if (TDCTrackBar::TeclaDe(e.key(), t))
            Tomado();
    };
    FTrack->OnKeyUp = [this](QKeyEvent& e) {
        TTeclaTrack t{};
        // Auto-repeat can also send releases while the key is still down. Only the real one
        // counts, or the run would go on in the middle of a hold.
        if (!e.isAutoRepeat() && TDCTrackBar::TeclaDe(e.key(), t))
            Soltado();
    };
}

std::string TTrackAnim::NombreComponente() const
{
    return AWin1252(objectName());
}

// A refused name changes nothing and leaves the hint as it was. An accepted one needs the hint
// rebuilt, because its text is the object name.
bool TTrackAnim::PonerNombreComponente(const std::string& Nombre)
{
    if (!PonerNombreEnPanel(*this, Nombre))
        return false;
    MostrarHint(); // no hint while the run follows the variable
    return true;
}

TDimensionesControl TTrackAnim::Lugar() const
{
    return LugarEnPanel(*this);
}

void TTrackAnim::SetLugar(const TDimensionesControl& Value)
{
    TTrackAnimBase::SetLugar(Value);
    AplicarLugarEnPanel(*this, Value);
}

// The animator is looked up through the parent at each call, so it follows a change of parent. It
// is null without a parent or when the parent is not a TPanelAnimador, and callers must allow for
// that.
IAnimador* TTrackAnim::Animador() const
{
    auto* panel = qobject_cast<TPanelAnimador*>(parentWidget());
    return panel ? &panel->Animador() : nullptr;
}

void TTrackAnim::MostrarEtiqueta()
{
    FEtiqueta->setText(DeWin1252(TextoEtiqueta()));
}

void TTrackAnim::resizeEvent(QResizeEvent* Evento)
{
    QFrame::resizeEvent(Evento);
    RepartirAlto();
}

void TTrackAnim::showEvent(QShowEvent* Evento)
{
    QFrame::showEvent(Evento);
    RepartirAlto();
}

// Font and style decide the caption's height, so the room left for the thumb can change while the
// frame keeps its size.
void TTrackAnim::changeEvent(QEvent* Evento)
{
    QFrame::changeEvent(Evento);
    if (Evento->type() == QEvent::FontChange || Evento->type() == QEvent::StyleChange)
        RepartirAlto();
}

void TTrackAnim::RepartirAlto()
{
    const QMargins m = layout()->contentsMargins();
    const QRect zona = contentsRect().marginsRemoved(m);
    // The height left for the bar if the caption is shown; it needs no term for spacing because
    // the layout has none. The size hint does not depend on the label being visible, so hiding the
    // caption does not alter the next decision. With a caption of 16 and a thumb of 20, a zone 200
    // wide and 40 high leaves 24 and shows it; at 30 high only 14 are left and it hides.
    const int alto = zona.height() - FEtiqueta->sizeHint().height();
    // Across the bar the thumb takes the same room lying or standing.
    const TDCTrackBarBase& t = FTrack->Logica();
    const int grueso = t.Orientation() == toHorizontal ? t.AltoThumb() : t.AnchoThumb();
    // A bar that stands upright has its thumb across its width: the caption takes nothing from it.
    const bool cabe = alto > zona.width() || alto >= grueso;
    FEtiqueta->setVisible(cabe);
}

// An empty text removes the tool tip.
void TTrackAnim::MostrarHint()
{
    setToolTip(VerHint() ? objectName() : QString());
}

void TTrackAnim::MostrarPropiedadesControl()
{
    TFormPropTrack dialogo(FTrack);
    dialogo.EditNombre->setText(DeWin1252(Nombre()));
    AceptarConNombreValido(dialogo, *dialogo.BtnAceptar, *dialogo.EditNombre, *this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    SetNombre(AWin1252(dialogo.EditNombre->text()));
    // The change is reported only after an accepted dialog and once the name is set; cancelling
    // returns before both.
    ImplICustomAnim().Cambiar();
}

void TTrackAnim::MostrarPropiedadesAnimacion()
{
    // The dialog borrows this copy, so the copy is declared first and outlives it. Values taken
    // before a refusal stay in the copy alone, and the control receives them only through
    // DescargarPropiedadesAnimacion after an accept.
    TDatosInterfazPropAnimacionTrack datos;
    CargarPropiedadesAnimacion(datos);
    TFormPropAnimacionTrack dialogo(window());
    dialogo.SetDatos(&datos);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    DescargarPropiedadesAnimacion(datos);
    ImplICustomAnim().Cambiar();
}
