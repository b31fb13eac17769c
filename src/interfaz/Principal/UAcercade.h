#pragma once

#include "Principal/UFormBaseCerrar.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

/// The about box: the program's name, release kind, version and build date, the maker's
/// details and the scrolling credits. "&Cerrar" and Enter close it; "&Más" closes it and opens
/// the help. A double click on the left picture with Shift and Ctrl held shows a hidden picture.
class TFAcercade : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFAcercade(QWidget* Padre = nullptr);

    /// Moves the credits up one pixel; once they have left the panel at the top they come in
    /// again from its bottom. Timer1 calls it every 100 ms.
    void Timer1Timer();
    /// Starts the scrolling; Timer2 calls it once, 1,500 ms after the box is made.
    void Timer2Timer();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;

private:
    void MostrarImagenOculta();

    QLabel* LabelNombre;
    QLabel* LabelTipoVersion;
    QLabel* LabelVersionNum;
    QLabel* LabelFecha;
    QLabel* Image1;
    QLabel* Image2;
    QWidget* Label5;
    QFrame* PanelCreditos;
    QLabel* lblCreditos;
    QPushButton* BCerrar;
    QPushButton* BMas;
    QTimer* Timer1;
    QTimer* Timer2;
    Qt::KeyboardModifiers ShiftAnterior;
};
