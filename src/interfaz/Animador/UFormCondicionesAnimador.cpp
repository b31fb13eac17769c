/*
 * Extends the simulation conditions dialog with a speed slider and a check box for returning to
 * the initial state. One TCondicionesAnimador holds both parts: the inherited dialog edits its
 * simulation part through the pointer CrearCondiciones hands out, while this class reads and
 * writes the animation part. Values go from the pair to the controls in MostrarCondiciones and
 * come back in BBAceptarClick.
 */
#include "Animador/UFormCondicionesAnimador.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace {

/// R in the dialog's first layout, scaled as the inherited dialog was to fit its captions.
QRect Escalado(const QRect& R, double Ancho, double Alto)
{
    // Each value is rounded by itself to the nearest pixel: at a factor of 1.25, a left of 8
    // becomes 10 and a width of 432 becomes 540.
    const auto e = [](int v, double f) { return static_cast<int>(std::lrint(v * f)); };
    return QRect(e(R.left(), Ancho), e(R.top(), Alto), e(R.width(), Ancho), e(R.height(), Alto));
}

} // namespace

TFCondicionesAnimador::TFCondicionesAnimador(QWidget* Padre) : TFCondiciones(Padre)
{
    setObjectName(QStringLiteral("FCondicionesAnimador"));

    // Both factors must be taken before setFixedSize, which changes the height they derive from. A
    // height of 275 gives fy = 1.25, so the dialog grows to 365.
    const double fx = width() / 448.0;
    const double fy = height() / 220.0;
    setFixedSize(width(), static_cast<int>(std::lrint(292 * fy)));
    for (QPushButton* b : {BBAceptar, BBCancelar, BBAyuda})
        b->move(b->x(), static_cast<int>(std::lrint(258 * fy)));

    GBAnimacion = new QGroupBox(QStringLiteral("Animación"), this);
    GBAnimacion->setObjectName(QStringLiteral("GBAnimacion"));
    GBAnimacion->setGeometry(Escalado(QRect(8, 182, 432, 68), fx, fy));
    auto* etiqueta = new QLabel(QStringLiteral("Velocidad : "), GBAnimacion);
    etiqueta->setObjectName(QStringLiteral("LVelocidad"));
    etiqueta->setGeometry(Escalado(QRect(8, 22, 72, 16), fx, fy));
    auto* lento = new QLabel(QStringLiteral("_"), GBAnimacion);
    lento->setObjectName(QStringLiteral("LLento"));
    lento->setGeometry(Escalado(QRect(84, 20, 12, 16), fx, fy));
    TBVelocidad = new QSlider(Qt::Horizontal, GBAnimacion);
    TBVelocidad->setObjectName(QStringLiteral("TBVelocidad"));
    TBVelocidad->setRange(0, 10);
    TBVelocidad->setSingleStep(1);
    TBVelocidad->setPageStep(1);
    TBVelocidad->setTickInterval(1);
    TBVelocidad->setTickPosition(QSlider::TicksBelow);
    TBVelocidad->setGeometry(Escalado(QRect(98, 16, 170, 26), fx, fy));
    auto* rapido = new QLabel(QStringLiteral("+"), GBAnimacion);
    rapido->setObjectName(QStringLiteral("LRapido"));
    rapido->setGeometry(Escalado(QRect(272, 20, 12, 16), fx, fy));
    CBRegresarEstadoInicial = new QCheckBox(
        QStringLiteral("Regresar al estado inicial al terminar la simulación"), GBAnimacion);
    CBRegresarEstadoInicial->setObjectName(QStringLiteral("CBRegresarEstadoInicial"));
    CBRegresarEstadoInicial->setGeometry(Escalado(QRect(8, 44, 416, 20), fx, fy));

    setTabOrder(BBAyuda, TBVelocidad);
    setTabOrder(TBVelocidad, CBRegresarEstadoInicial);
    AjustarAlTexto();
    // The slider and the check box exist only from here on, so their values are first shown by
    // this call.
    MostrarCondiciones();
}

TFCondicionesAnimador::~TFCondicionesAnimador()
{
    // Runs while FCondicionesA and this class's overrides still exist; from the inherited
    // destructor a virtual call would no longer reach LiberarCondiciones.
    Liberar();
}

TCondiciones* TFCondicionesAnimador::CrearCondiciones()
{
    FCondicionesA = std::make_unique<TCondicionesAnimador>();
    // The pointer leads inside the pair, which keeps ownership: the simulation part must not be
    // deleted on its own and dies with FCondicionesA.
    return &FCondicionesA->CondicionesSimulacion();
}

void TFCondicionesAnimador::LiberarCondiciones()
{
    FCondicionesA.reset();
}

TCondicionesAnimador& TFCondicionesAnimador::CondicionesA()
{
    (void)Condiciones(); // made at the first use
    // Dereferencing relies on the call above having gone through CrearCondiciones, which fills
    // FCondicionesA.
    return *FCondicionesA;
}

void TFCondicionesAnimador::SetCondicionesA(const TCondicionesAnimador& Valor)
{
    CondicionesA().Asignar(Valor);
    MostrarCondiciones();
}

void TFCondicionesAnimador::MostrarCondiciones()
{
    TFCondiciones::MostrarCondiciones();
    // Called by the inherited constructor before the group exists.
    if (!TBVelocidad)
        return;
    // QSlider clamps to its range, so a speed outside 0 to 10 would show as the nearest end.
    TBVelocidad->setValue(CondicionesA().CondicionesAnimacion().Velocidad());
    CBRegresarEstadoInicial->setChecked(CondicionesA().CondicionesAnimacion().VolverEstadoInicial());
}

void TFCondicionesAnimador::BBAceptarClick()
{
    // When the inherited part is not taken, the dialog stays open and the animation part keeps its
    // former values.
    if (!TomarCondiciones())
        return;
    CondicionesA().CondicionesAnimacion().SetVelocidad(TBVelocidad->value());
    CondicionesA().CondicionesAnimacion().SetVolverEstadoInicial(
        CBRegresarEstadoInicial->isChecked());
    accept();
}
