#pragma once

// The dial as a widget: it sizes its dial logic, paints it on the screen's palette, hands it the
// arrow and page keys and the left button, and lets clicks beside the round face through to
// whatever lies under it.

#include "Animador/Componentes/Dial/UDCDial.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

/// The parts that do not depend on the dial's logic class.
class TWidgetDialBase : public QWidget {
public:
    explicit TWidgetDialBase(QWidget* Padre);

protected:
    /// The key the dial steps with, if it is one.
    static bool TeclaDe(const QKeyEvent* Evento, TTeclaDial& Tecla);
    /// The widget under this one at the event's point (the parent when none) receives the event;
    /// it keeps receiving the moves and the release of that press.
    void PasarAlDeAbajo(QMouseEvent* Evento);
    /// Forwards Evento when a press went through; then true.
    bool ReenviarAlDeAbajo(QMouseEvent* Evento);
    void Pintar(TDCDial& Dial);

private:
    QPointer<QWidget> FDebajo;
};

/// A widget over any dial logic (TDCDial or a class derived from it).
template <class TLogica> class TWidgetDial : public TWidgetDialBase, public TLogica {
public:
    explicit TWidgetDial(QWidget* Padre = nullptr) : TWidgetDialBase(Padre)
    {
        resize(this->TLogica::Width(), this->TLogica::Height());
    }

protected:
    /// After the dial's own answer to a left press on its face or a key that steps it.
    virtual void AlTomar() {}
    /// When that button or key is released.
    virtual void AlSoltar() {}

    void Repintar() override { update(); }

    void paintEvent(QPaintEvent*) override { Pintar(*this); }
    void resizeEvent(QResizeEvent* Evento) override
    {
        QWidget::resizeEvent(Evento);
        this->SetSize(width(), height());
    }
    void changeEvent(QEvent* Evento) override
    {
        if (Evento->type() == QEvent::EnabledChange)
            this->SetEnabled(isEnabled());
        QWidget::changeEvent(Evento);
    }
    void keyPressEvent(QKeyEvent* Evento) override
    {
        TTeclaDial tecla;
        if (!TeclaDe(Evento, tecla)) {
            QWidget::keyPressEvent(Evento);
            return;
        }
        this->TeclaPulsada(tecla);
        AlTomar();
    }
    void keyReleaseEvent(QKeyEvent* Evento) override
    {
        TTeclaDial tecla;
        // A held key repeats its press; only the last release counts.
        if (!TeclaDe(Evento, tecla) || Evento->isAutoRepeat()) {
            QWidget::keyReleaseEvent(Evento);
            return;
        }
        AlSoltar();
    }
    void mousePressEvent(QMouseEvent* Evento) override
    {
        const QPoint p = Evento->position().toPoint();
        if (!this->ContienePunto(p.x(), p.y())) {
            PasarAlDeAbajo(Evento);
            return;
        }
        if (Evento->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(Evento);
            return;
        }
        this->RatonIzquierdo(p.x(), p.y());
        AlTomar();
    }
    void mouseMoveEvent(QMouseEvent* Evento) override
    {
        if (ReenviarAlDeAbajo(Evento))
            return;
        if (Evento->buttons() & Qt::LeftButton) {
            const QPoint p = Evento->position().toPoint();
            this->RatonIzquierdo(p.x(), p.y());
        }
    }
    void mouseReleaseEvent(QMouseEvent* Evento) override
    {
        if (ReenviarAlDeAbajo(Evento))
            return;
        if (Evento->button() == Qt::LeftButton)
            AlSoltar();
    }
    void mouseDoubleClickEvent(QMouseEvent* Evento) override
    {
        const QPoint p = Evento->position().toPoint();
        if (!this->ContienePunto(p.x(), p.y()))
            PasarAlDeAbajo(Evento);
        else
            mousePressEvent(Evento);
    }
};

/// The dial over a real range, as a plain widget.
using TDCDialQt = TWidgetDial<TDCDialFloat>;
