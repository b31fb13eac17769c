/*
 * Lets the user choose between two orientations and two positions of a flow and draws a sample of
 * the result. The radio buttons are themselves the state: SetFlujo checks them from a flow, and
 * Normal() and Horizontal() read them back. Any toggle redraws the sample through
 * ActualizarImagen, which also keeps the matching image name. The flow is read and not changed
 * here.
 */
#include "Editor/UFormFormatoFlujo.h"

#include "Editor/UDialogosEditor.h"
#include "Editor/UPropiedadesGraficas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t kAyudaFormatoFlujo = 1043;
// Side of the square sample. The drawing coordinates below are fixed for 60, so a change here
// needs them adjusted too.
constexpr int kLado = 60;

} // namespace

// Normal and vertical, for instance, gives FLJNV; inverted and horizontal gives FLJIH.
QString NombreImagenFlujo(bool Normal, bool Horizontal)
{
    return QStringLiteral("FLJ") + (Normal ? u'N' : u'I') + (Horizontal ? u'H' : u'V');
}

QPixmap ImagenFormatoFlujo(bool Normal, bool Horizontal)
{
    const QPalette paleta = QApplication::palette();
    QPixmap imagen(kLado, kLado);
    imagen.fill(paleta.color(QPalette::Base));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta = paleta.color(QPalette::Text);
    // Drawn for a horizontal pipe, turned a quarter for a vertical one.
    if (!Horizontal) {
        // Together these send a point (x, y) to (60 - y, x). The arrow tip at (57, 30) lands on
        // (30, 57), so a vertical pipe points down.
        p.translate(kLado, 0);
        p.rotate(90);
    }
    // The pipe: two parallel lines across, an arrow head at its end.
    p.setPen(QPen(tinta, 1.5));
    p.drawLine(QPointF(4, 27), QPointF(50, 27));
    p.drawLine(QPointF(4, 33), QPointF(50, 33));
    p.setBrush(tinta);
    p.drawPolygon(QPolygonF({QPointF(50, 22), QPointF(57, 30), QPointF(50, 38)}));
    // The valve: a bow tie on the pipe with its stem and knob on one side or the other.
    const double lado = Normal ? -1 : 1;
    // Filled with the background colour so that the pipe's lines do not show through the valve.
    p.setBrush(paleta.color(QPalette::Base));
    p.drawPolygon(QPolygonF({QPointF(22, 22), QPointF(38, 38), QPointF(38, 22), QPointF(22, 38)}));
    p.drawLine(QPointF(30, 30), QPointF(30, 30 + lado * 16));
    p.setBrush(tinta);
    p.drawEllipse(QPointF(30, 30 + lado * 19), 4, 4);
    return imagen;
}

TFormFormatoFlujo::TFormFormatoFlujo(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormFormatoFlujo"));
    setWindowTitle(QStringLiteral("Editar Formato de Flujo"));

    auto* gbOrientacion = new QGroupBox(QStringLiteral("Orientación"), this);
    gbOrientacion->setObjectName(QStringLiteral("GBOrientacion"));
    RBOrientNormal = BotonOpcion(gbOrientacion, "RBOrientNormal", QStringLiteral("&Normal"));
    RBOrientInvertida =
        BotonOpcion(gbOrientacion, "RBOrientInvertida", QStringLiteral("&Invertida"));
    auto* lo = new QVBoxLayout(gbOrientacion);
    lo->addWidget(RBOrientNormal);
    lo->addWidget(RBOrientInvertida);
    auto* gbPosicion = new QGroupBox(QStringLiteral("Posición"), this);
    gbPosicion->setObjectName(QStringLiteral("GBPosicion"));
    RBPosHorizontal = BotonOpcion(gbPosicion, "RBPosHorizontal", QStringLiteral("&Horizontal"));
    RBPosVertical = BotonOpcion(gbPosicion, "RBPosVertical", QStringLiteral("&Vertical"));
    auto* lp = new QVBoxLayout(gbPosicion);
    lp->addWidget(RBPosHorizontal);
    lp->addWidget(RBPosVertical);
    auto* gbMuestra = new QGroupBox(QStringLiteral("Muestra"), this);
    gbMuestra->setObjectName(QStringLiteral("GBMuestra"));
    IFormatoFlujo = new QLabel(gbMuestra);
    IFormatoFlujo->setObjectName(QStringLiteral("IFormatoFlujo"));
    IFormatoFlujo->setFixedSize(kLado, kLado);
    auto* lm = new QVBoxLayout(gbMuestra);
    lm->addWidget(IFormatoFlujo, 0, Qt::AlignCenter);

    // Each pair gets its own group, so that choosing a position does not clear the orientation.
    for (auto botones : {std::pair{RBOrientNormal, RBOrientInvertida},
                         std::pair{RBPosHorizontal, RBPosVertical}}) {
        auto* g = new QButtonGroup(this);
        g->addButton(botones.first);
        g->addButton(botones.second);
    }
    // Checked before the signals are connected; the first sample is drawn once, by the explicit
    // call at the end.
    RBOrientNormal->setChecked(true);
    RBPosHorizontal->setChecked(true);
    // A change of choice toggles both buttons of a pair, so the sample is drawn twice, the second
    // time from the final state.
    for (QRadioButton* b : {RBOrientNormal, RBOrientInvertida, RBPosHorizontal, RBPosVertical})
        connect(b, &QRadioButton::toggled, this, [this] { ActualizarImagen(); });

    QHBoxLayout* botones =
        FilaAyudaAceptarCancelar(this, kAyudaFormatoFlujo, FlatButton1, BBAceptar, BBCancelar);

    auto* principal = new QGridLayout(this);
    principal->addWidget(gbOrientacion, 0, 0);
    principal->addWidget(gbPosicion, 1, 0);
    principal->addWidget(gbMuestra, 0, 1, 2, 1);
    principal->addLayout(botones, 2, 0, 1, 2);
    ActualizarImagen();
    adjustSize();
    ActivarGrupos(this);
}

// A null flow keeps the present choice. The desired button is checked rather than the other
// unchecked, since an exclusive group ignores the latter.
void TFormFormatoFlujo::SetFlujo(const IFlujoGrafico* Flujo)
{
    if (Flujo != nullptr) {
        (Flujo->Espejo() ? RBOrientInvertida : RBOrientNormal)->setChecked(true);
        (Flujo->FlujoHor() ? RBPosHorizontal : RBPosVertical)->setChecked(true);
    }
    // Needed because checking a button that is already checked emits no signal.
    ActualizarImagen();
}

bool TFormFormatoFlujo::Normal() const { return !RBOrientInvertida->isChecked(); }

bool TFormFormatoFlujo::Horizontal() const { return RBPosHorizontal->isChecked(); }

// Name and picture are taken from the same two answers, so they stay in step.
void TFormFormatoFlujo::ActualizarImagen()
{
    FImagen = NombreImagenFlujo(Normal(), Horizontal());
    IFormatoFlujo->setPixmap(ImagenFormatoFlujo(Normal(), Horizontal()));
}
