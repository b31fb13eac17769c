#pragma once

// The movement dialog: for each axis whether it moves, its variable, vector position, origin
// and scale; the visible frame, also set by dragging its four bars over a small picture of the
// animator panel; and which point of the control follows the variables. It edits a copy.

#include "Principal/UFormBaseCerrar.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDatosEje;
class TDatosUsuarioMovimiento;
class TTRVSpinEdit;

/// The small picture of the panel: the control and the visible frame, whose four edges (the
/// bars) are dragged with the mouse.
class TVistaMarco : public QWidget {
    Q_OBJECT

public:
    enum TBarra : int { bIzquierda, bArriba, bDerecha, bAbajo, bNinguna };

    explicit TVistaMarco(QWidget* Padre = nullptr);
    /// The panel's size the picture stands for.
    void SetTamanoPanel(QSize Tamano);
    void SetControl(QRect Control);
    /// The frame in panel pixels: left, top, right and bottom edges.
    void SetMarco(int Izquierda, int Arriba, int Derecha, int Abajo);
    /// A bar dragged to a new place (panel pixels).
    std::function<void(TBarra, int)> OnBarraMovida;
    /// Panel pixels of a picture point and back, to the nearest (an exact half to the even).
    int APanelX(int X) const;
    int APanelY(int Y) const;
    int AVistaX(int X) const;
    int AVistaY(int Y) const;
    /// Where a bar's line is drawn, in picture pixels.
    int LugarBarra(TBarra Barra) const;

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;

private:
    TBarra BarraEn(QPoint P) const;
    void Arrastrar(QPoint P);

    QSize FPanel{1, 1};
    QRect FControl;
    std::array<int, 4> FMarco{}; // left, top, right, bottom
    TBarra FArrastrando = bNinguna;
};

class TFormPropiedades : public TFormBaseCerrar {
    Q_OBJECT

public:
    static constexpr int kContextoAyuda = 1081;

    explicit TFormPropiedades(QWidget* Padre = nullptr);
    /// Borrowed; its list must be set (TErrorProgramacion otherwise). Fills the controls.
    void SetDatos(TDatosUsuarioMovimiento* Datos);
    /// Puts the choices into the copy; false at the first refusal.
    bool TomarDatos();

    struct TEjeControles {
        QCheckBox* CBActivar;
        QComboBox* CBTrayectoria;
        QLabel* LPosicion;
        TTRVSpinEdit* SEPosicionVec;
        QLineEdit* EditOrigen;
        QLineEdit* EditEscala;
    };
    TEjeControles EjeX{};
    TEjeControles EjeY{};
    QLineEdit* EditXIni;
    QLineEdit* EditYIni;
    QLineEdit* EditXFin;
    QLineEdit* EditYFin;
    TVistaMarco* Vista;
    /// RBSupIzq, RBSupDer, RBInfIzq, RBInfDer, RBCentro: in the order of the origin kinds.
    std::array<QRadioButton*, 5> RBOrigen{};
    QPushButton* BAceptar;
    QPushButton* BCancelar;
    QPushButton* BAyuda;

    /// The exit checks of the frame's edits: the text made valid and the picture updated;
    /// false (the edit keeps the focus) when the text had to change.
    bool SalirMarco(QLineEdit* Edit);

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    QWidget* CrearEje(const QString& Titulo, const char* Sufijo, TEjeControles& Eje);
    TDatosEje& DatosDe(const TEjeControles& Eje) const;
    void LlenarEje(TEjeControles& Eje);
    void ActivarEje(TEjeControles& Eje);
    void TrayectoriaCambiada(TEjeControles& Eje);
    void SalirOrigen(TEjeControles& Eje);
    void SalirEscala(TEjeControles& Eje);
    void ActualizarVista();

    TDatosUsuarioMovimiento* FDatos = nullptr;
};
