#pragma once

// The track bar as drawn: a track, rows of ticks and a thumb (rectangles or pointer pictures
// drawn by this code), painted from the geometry of its logic; the float variant steps over a
// real range. Keys and mouse go to the logic first, then to the events a user of the bar sets.

#include "Animador/Componentes/track/UDCTrackBarBase.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPainter;

struct TEsquemaColores;

class TDCTrackBar : public QWidget {
    Q_OBJECT

public:
    /// 150 x 50, range 0 to 10; takes the focus by tab and click.
    explicit TDCTrackBar(QWidget* Padre = nullptr);
    ~TDCTrackBar() override;

    TDCTrackBarBase& Logica() { return *FLogica; }
    const TDCTrackBarBase& Logica() const { return *FLogica; }

    /// Raised after the bar's own response.
    std::function<void(QMouseEvent&)> OnMouseDown;
    std::function<void(QMouseEvent&)> OnMouseUp;
    std::function<void(QKeyEvent&)> OnKeyDown;
    std::function<void(QKeyEvent&)> OnKeyUp;
    /// The user-drawn styles: the track, the thumb at its top-left corner, a tick at its spot.
    std::function<void(QPainter&)> OnDrawTrack;
    std::function<void(QPainter&, int X, int Y)> OnDrawThumb;
    std::function<void(QPainter&, int X, int Y, int Position)> OnDrawTick;

    /// The key of the bar for a Qt key; false for the keys it does not answer.
    static bool TeclaDe(int Tecla, TTeclaTrack& Resultado);

protected:
    TDCTrackBar(std::unique_ptr<TDCTrackBarBase> Logica, QWidget* Padre);

    void paintEvent(QPaintEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void keyReleaseEvent(QKeyEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;
    void focusInEvent(QFocusEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;

private:
    /// The widget's own palette: a style sheet that darkens the window darkens the bar too.
    TEsquemaColores Esquema() const;
    void PintarTrack(QPainter& P);
    void PintarTicks(QPainter& P);
    void PintarThumb(QPainter& P);

    std::unique_ptr<TDCTrackBarBase> FLogica;
};

class TDCTrackFloat : public TDCTrackBar {
    Q_OBJECT

public:
    /// Range 0 to 100 in 100 steps.
    explicit TDCTrackFloat(QWidget* Padre = nullptr);

    TDCTrackFloatBase& Float() { return static_cast<TDCTrackFloatBase&>(Logica()); }
    const TDCTrackFloatBase& Float() const
    {
        return static_cast<const TDCTrackFloatBase&>(Logica());
    }
};
