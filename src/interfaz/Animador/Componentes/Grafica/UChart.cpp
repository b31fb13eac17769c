/*
 * Keeps a chart's series, look, axes, zoom and rotation, throttles its repaints and turns mouse
 * drags into zoom or rotation. Setters store values, clamping those with limits, and call
 * update(); nothing is laid out until a paint, a range query or a mapping needs it. Changed points
 * go through SolicitarRepintado, which posts ProgramarRepintado to the chart's thread; that calls
 * update() or starts the timer, and paintEvent clears the request flag and sets the next pause. A
 * mouse press starts a drag, moves update it and the release applies a zoom.
 */
#include "Animador/Componentes/Grafica/UChart.h"

#include "Animador/Componentes/Grafica/UChartDisposicion.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

TSerieChart::TSerieChart(TChart* Chart, bool ConZ) : FChart(Chart), FPuntos(ConZ) {}

void TSerieChart::SetAspecto(const TAspectoSerie& Aspecto)
{
    FAspecto = Aspecto;
    FAspecto.Grosor = std::clamp(Aspecto.Grosor, 0, 50);
    FAspecto.TamanoPuntero = std::clamp(Aspecto.TamanoPuntero, 1, 100);
    FChart->update();
}

void TSerieChart::Agregar(double X, double Y, double Z)
{
    FPuntos.Agregar(X, Y, Z);
    FChart->SolicitarRepintado();
}

void TSerieChart::AgregarConColor(double X, double Y, const QColor& Color, double Z)
{
    // An invalid colour is passed as 0, the same value a fully transparent black gives.
    FPuntos.AgregarConColor(X, Y, Z, Color.isValid() ? Color.rgba() : 0);
    FChart->SolicitarRepintado();
}

void TSerieChart::CambiarPunto(size_t Indice, const TPuntoChart& Punto)
{
    FPuntos.CambiarPunto(Indice, Punto);
    FChart->SolicitarRepintado();
}

void TSerieChart::QuitarPunto(size_t Indice)
{
    FPuntos.QuitarPunto(Indice);
    FChart->SolicitarRepintado();
}

void TSerieChart::Vaciar()
{
    FPuntos.Vaciar();
    FChart->SolicitarRepintado();
}

// ---------------------------------------------------------------------------------------------

TChart::TChart(QWidget* Padre) : QWidget(Padre), FTemporizador(new QTimer(this))
{
    // Single shot: ProgramarRepintado starts it again for each wait.
    FTemporizador->setSingleShot(true);
    connect(FTemporizador, &QTimer::timeout, this, [this] {
        // A paint since the request showed its points already.
        if (FRepintadoPedido)
            update();
    });
    FEjes[static_cast<int>(TTipoEje::Profundidad)].Visible = false;
    // Qt no longer erases the background before a paint, so painting must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves also arrive with no button down, so FOnRatonMovido can follow a hovering mouse.
    setMouseTracking(true);
    setMinimumSize(80, 60);
}

TChart::~TChart() = default;

TSerieChart* TChart::AgregarSerie(bool ConZ)
{
    // The constructor is private, so std::make_unique could not call it. Holding pointers keeps a
    // series at its address when the vector grows or is reordered.
    FSeries.push_back(std::unique_ptr<TSerieChart>(new TSerieChart(this, ConZ)));
    update();
    return FSeries.back().get();
}

TSerieChart* TChart::Serie(int Indice) const
{
    if (Indice < 0 || Indice >= NumeroSeries())
        return nullptr;
    return FSeries[Indice].get();
}

int TChart::IndiceDe(const TSerieChart* Serie) const
{
    for (int i = 0; i < NumeroSeries(); ++i) {
        if (FSeries[i].get() == Serie)
            return i;
    }
    return -1;
}

void TChart::QuitarSerie(int Indice)
{
    if (Indice < 0 || Indice >= NumeroSeries())
        return;
    // Later series move down one index, and pointers to the removed one dangle.
    FSeries.erase(FSeries.begin() + Indice);
    update();
}

void TChart::QuitarSeries()
{
    FSeries.clear();
    update();
}

void TChart::MoverSerie(int Desde, int Hasta)
{
    if (Desde < 0 || Desde >= NumeroSeries() || Hasta < 0 || Hasta >= NumeroSeries())
        return;
    auto serie = std::move(FSeries[Desde]);
    FSeries.erase(FSeries.begin() + Desde);
    // Hasta is the place in the final order: moving 0 to 2 in A B C leaves B C after the erase,
    // then gives B C A.
    FSeries.insert(FSeries.begin() + Hasta, std::move(serie));
    update();
}

void TChart::SetAspecto(const TAspectoChart& Aspecto)
{
    FAspecto = Aspecto;
    FAspecto.Porcentaje3D = std::clamp(FAspecto.Porcentaje3D, 0, 100);
    update();
}

void TChart::SetEje(TTipoEje Eje, const TEjeChart& Valor)
{
    FEjes[static_cast<int>(Eje)] = Valor;
    FEjes[static_cast<int>(Eje)].Grosor = std::clamp(Valor.Grosor, 0, 50);
    update();
}

TEscalaChart TChart::EscalaActual(TTipoEje Eje) const
{
    // Computes a whole layout on each call, so keep the result rather than ask in a loop.
    return DisposicionPropia().Ejes[static_cast<int>(Eje)].Escala;
}

void TChart::Ampliar(TEscalaChart X, TEscalaChart Y)
{
    // Both current ranges are read before FAmpliada is set; otherwise a first zoom would get the
    // stale FZoomX and FZoomY back from the layout.
    FZoomX = RangoUtil(X.Minimo, X.Maximo, EscalaActual(TTipoEje::Inferior));
    FZoomY = RangoUtil(Y.Minimo, Y.Maximo, EscalaActual(TTipoEje::Izquierdo));
    FAmpliada = true;
    update();
}

void TChart::DeshacerZoom()
{
    FAmpliada = false;
    update();
}

void TChart::SetRotacion(double Rotacion, double Elevacion)
{
    // std::clamp lets NaN through, so it has to be stopped here.
    if (!std::isfinite(Rotacion) || !std::isfinite(Elevacion))
        return;
    FRotacion = std::clamp(Rotacion, kRotacionMinima, kRotacionMaxima);
    FElevacion = std::clamp(Elevacion, kElevacionMinima, kElevacionMaxima);
    FRotada = true;
    update();
}

void TChart::QuitarRotacion()
{
    FRotada = false;
    update();
}

TDisposicionChart TChart::DisposicionPropia() const
{
    // The widget is its own paint device here, so sizes match what the screen shows.
    return Disponer(QRectF(rect()), this);
}

void TChart::render(QPainter& Pintor, const QRectF& Destino) const
{
    Pintor.save();
    Pintar(Pintor, Disponer(Destino, Pintor.device()));
    Pintor.restore();
}

QImage TChart::Imagen(QSize Tamano) const
{
    // A new QImage holds uninitialised pixels, hence the fill before drawing.
    QImage imagen(Tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    render(p, QRectF(QPointF(0, 0), QSizeF(Tamano)));
    return imagen;
}

// --- throttled repaint ---

void TChart::SolicitarRepintado()
{
    // Only the call that turns the flag on posts an event, so a thousand appends between two
    // paints queue one.
    if (FRepintadoPedido.exchange(true))
        return; // one is on its way
    // Queued because update() and the timer belong to the widget's thread, while the caller may be
    // a run thread.
    QMetaObject::invokeMethod(
        this, [this] { ProgramarRepintado(); }, Qt::QueuedConnection);
}

void TChart::ProgramarRepintado()
{
    if (!FRepintadoPedido)
        return; // painted since it was asked
    // Before the first paint the pause counts as over. With a pause of 60 ms and 25 ms gone, the
    // timer waits the other 35.
    const qint64 pasado = FFinPintado.isValid() ? FFinPintado.elapsed() : FPausaRepintado;
    if (pasado >= FPausaRepintado)
        update();
    else if (!FTemporizador->isActive())
        FTemporizador->start(static_cast<int>(FPausaRepintado - pasado));
}

void TChart::RepintarPendiente()
{
    if (!FRepintadoPedido && !FTemporizador->isActive())
        return;
    FTemporizador->stop();
    update();
}

void TChart::paintEvent(QPaintEvent*)
{
    // Points appended from here on ask for the next paint.
    FRepintadoPedido = false;
    QElapsedTimer duracion;
    duracion.start();
    QPainter p(this);
    render(p, QRectF(rect()));
    if (FOnPintarEncima) {
        p.save();
        FOnPintarEncima(*this, p);
        p.restore();
    }
    if (FArrastre == TArrastre::Zoom) {
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(FInicioArrastre, FPuntoArrastre).normalized());
    }
    ++FRepintados;
    // A 4 ms paint gives 12, raised to 20; 30 ms gives 90; 400 ms gives 1200, cut to 1000. The
    // cost of FOnPintarEncima is included.
    FPausaRepintado = std::clamp<qint64>(kPausaPorCostoPintado * duracion.elapsed(),
                                         kPausaRepintadoMs, kPausaRepintadoMaximaMs);
    FFinPintado.start();
}

// --- mouse ---

void TChart::mousePressEvent(QMouseEvent* Evento)
{
    if (FOnRatonPulsado && FOnRatonPulsado(*this, *Evento))
        return;
    if (Evento->button() != Qt::LeftButton)
        return;
    FInicioArrastre = FPuntoArrastre = Evento->position();
    if (FPermitirRotar && FAspecto.Vista3D) {
        FArrastre = TArrastre::Rotar;
        // A view not yet turned starts from these angles, not from those left by an earlier
        // rotation.
        FRotacionInicial = FRotada ? FRotacion : 30;
        FElevacionInicial = FRotada ? FElevacion : 25;
    } else if (FPermitirZoom) {
        FArrastre = TArrastre::Zoom;
    }
}

void TChart::mouseMoveEvent(QMouseEvent* Evento)
{
    if (FOnRatonMovido && FOnRatonMovido(*this, *Evento))
        return;
    if (FArrastre == TArrastre::Ninguno)
        return;
    FPuntoArrastre = Evento->position();
    if (FArrastre == TArrastre::Rotar) {
        const QPointF d = FPuntoArrastre - FInicioArrastre;
        // Half a degree per pixel, measured from where the drag began: 40 pixels to the right take
        // 20 degrees off the starting rotation.
        SetRotacion(FRotacionInicial - d.x() / 2, FElevacionInicial + d.y() / 2);
    } else {
        update();
    }
}

void TChart::mouseReleaseEvent(QMouseEvent* Evento)
{
    if (FOnRatonSoltado && FOnRatonSoltado(*this, *Evento))
        return;
    // Cleared before the update below, so that the next paint leaves out the rubber band.
    const TArrastre arrastre = FArrastre;
    FArrastre = TArrastre::Ninguno;
    if (arrastre != TArrastre::Zoom)
        return;
    update();
    const QPointF fin = Evento->position();
    const QPointF d = fin - FInicioArrastre;
    if (std::abs(d.x()) < 4 && std::abs(d.y()) < 4)
        return; // a click, not a drag
    // Up and to the left undoes the zoom; the other two mixed directions do nothing.
    if (d.x() < 0 && d.y() < 0) {
        DeshacerZoom();
        return;
    }
    if (d.x() <= 0 || d.y() <= 0)
        return;
    double x0, y0, x1, y1;
    // Pixel y grows downwards, so the start of the drag gives the greatest Y and its end the
    // least.
    if (!PixelADato(FInicioArrastre, x0, y1) || !PixelADato(fin, x1, y0))
        return;
    Ampliar({x0, x1}, {y0, y1});
}

void TChart::mouseDoubleClickEvent(QMouseEvent* Evento)
{
    // Qt sends the second press of a double click here, not to mousePressEvent; with no drag set,
    // the release that follows zooms nothing.
    FArrastre = TArrastre::Ninguno;
    if (FOnDobleClic)
        FOnDobleClic(*this, Evento->position());
}
