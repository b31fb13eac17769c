/*
 * Samples a fuzzy system's surface through FMuestreo and paints the result on the inherited 3-D
 * surface. dibujar3D starts the sampling; its two callbacks post queued calls to this object, so
 * that the handlers and Dibujar run on the object's own thread. Each start takes a new
 * FGeneracion, and a queued call that carries an older number does nothing. FDibujando stays true
 * from the start until Dibujar has filled the cells or the start has failed.
 */
#include "Fis/UPanelGrafica3d.h"

#include "Fis/UFIS.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QResizeEvent>

TPanelGrafica3d::TPanelGrafica3d(QWidget* Padre) : TSuperficie3D(Padre)
{
    TColoresSuperficie c;
    c.Fondo = palette().color(QPalette::Base);
    c.EjeX = QColor(0, 0x80, 0);
    c.EjeY = QColor(0xFF, 0, 0);
    c.Alto = QColor(0xFF, 0xFF, 0);
    c.Medio = QColor(0, 0xFF, 0);
    c.Bajo = QColor(0, 0, 0xFF);
    c.Malla = QColor(0x80, 0, 0);
    SetColores(c);
    SetSoloRotar(true);
}

TPanelGrafica3d::~TPanelGrafica3d()
{
    // The thread posts to this object: it must be over before the object goes.
    FMuestreo.Parar();
    // Parar asks for the end and this waits for it. Calls still queued for this object are dropped
    // by Qt when it is destroyed.
    FMuestreo.Esperar();
}

void TPanelGrafica3d::SetSoloRotar(bool Valor)
{
    FSoloRotar = Valor;
    SetModoRaton(Valor ? TModoRatonSuperficie::Rotar : TModoRatonSuperficie::Mover);
}

void TPanelGrafica3d::resizeEvent(QResizeEvent* Evento)
{
    TSuperficie3D::resizeEvent(Evento);
    // The drawing's centre follows the size: a panel of 300 by 200 puts it at (150, 100).
    SetCentro(QPointF(width() / 2.0, height() / 2.0));
}

void TPanelGrafica3d::changeEvent(QEvent* Evento)
{
    TSuperficie3D::changeEvent(Evento);
    if (Evento->type() != QEvent::PaletteChange && Evento->type() != QEvent::StyleChange)
        return;
    TColoresSuperficie c = Colores();
    // The same ground needs no new colours.
    if (c.Fondo == palette().color(QPalette::Base))
        return;
    c.Fondo = palette().color(QPalette::Base);
    SetColores(c);
}

void TPanelGrafica3d::dibujar3D(TFIS& Fis, const std::string& variableX,
                                const std::string& variableY, const std::string& variableS,
                                const std::string& valoresVariablesQuietas)
{
    FDibujando = true;
    // What an earlier sampling still has queued is not shown.
    const unsigned generacion = ++FGeneracion;
    try {
        FMuestreo.Iniciar(
            Fis, variableX, variableY, variableS, valoresVariablesQuietas,
            [this, generacion](TMensaje& M) {
                QMetaObject::invokeMethod(
                    this,
                    [this, M, generacion] {
                        // The handler takes a reference it may write to, and the captured message
                        // is const here, hence the copy.
                        TMensaje m = M;
                        if (generacion == FGeneracion && FOnCambioGrafica3D)
                            FOnCambioGrafica3D(m);
                    },
                    Qt::QueuedConnection);
            },
            [this, generacion](TSuperficieFis S) {
                QMetaObject::invokeMethod(
                    this,
                    [this, S = std::move(S), generacion] {
                        if (generacion == FGeneracion)
                            Dibujar(S);
                    },
                    Qt::QueuedConnection);
            });
    } catch (...) {
        // No end will be reported for a start that failed, so the flag is cleared here before the
        // caller gets the exception.
        FDibujando = false;
        throw;
    }
}

void TPanelGrafica3d::Dibujar(const TSuperficieFis& S)
{
    FUltima = S;
    SetRango(TEjeSuperficie::X, S.XMin, S.XMax);
    SetRango(TEjeSuperficie::Y, S.YMin, S.YMax);
    SetRango(TEjeSuperficie::Z, S.ZMin, S.ZMax);
    SetEscalaColor(S.ZMin, S.ZMax);
    Redimensionar(TSuperficieFis::kLado, TSuperficieFis::kLado);
    // Cells count from 1 to kLado in both directions, both in the sampled surface and on the
    // chart.
    for (int i = 1; i <= TSuperficieFis::kLado; ++i)
        for (int j = 1; j <= TSuperficieFis::kLado; ++j)
            FijarCelda(i, j, S.Celda(i, j));
    // Cleared before the handler runs, so that it finds Dibujando() false.
    FDibujando = false;
    if (FOnTerminado)
        FOnTerminado(S);
}

void TPanelGrafica3d::EsperarDibujo()
{
    FMuestreo.Esperar();
    // The sampling's end left Dibujar in the event queue; serving the events here runs it before
    // returning.
    QCoreApplication::processEvents();
}
