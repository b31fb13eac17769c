#pragma once

#include <QComboBox>
#include <cstdint>

/// A drop-down list whose items show a line sample beside their text; the base of the pen-style
/// and pen-width lists.
class TComboPluma : public QComboBox {
    Q_OBJECT

public:
    explicit TComboPluma(QWidget* Padre = nullptr);

    /// Fills the fixed list again.
    virtual void SetStyleList() = 0;
    /// The pen of item Indice (the colour is set by the caller).
    virtual QPen PlumaDeItem(int Indice) const = 0;
    /// Where in the sample box the line runs: the whole box, or 5 pixels inside each end.
    virtual int MargenLinea() const = 0;

    /// Draws item Indice in R: background, sample box with its line, text 50 pixels right.
    void DibujarItem(QPainter& P, const QRect& R, int Indice, bool Seleccionado) const;

protected:
    void paintEvent(QPaintEvent* Evento) override;
};

/// The pen styles "Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear"; item index = the
/// stored pen style (0 solid ... 5 clear, 6 inside frame).
class Tpenstylecombo : public TComboPluma {
    Q_OBJECT

public:
    explicit Tpenstylecombo(QWidget* Padre = nullptr);

    /// The selected item's index, -1 with none.
    int Selection() const { return currentIndex(); }
    /// Selects the item of that index for a style from 0 to 6 (6 has no item: none is selected);
    /// other values change nothing.
    void SetSelection(int Estilo);

    void SetStyleList() override;
    QPen PlumaDeItem(int Indice) const override;
    int MargenLinea() const override { return 0; }
};

/// The pen widths "1" to "10"; item index = width - 1.
class Tpenwidthcombo : public TComboPluma {
    Q_OBJECT

public:
    explicit Tpenwidthcombo(QWidget* Padre = nullptr);

    /// The selected width, 0 with no item selected.
    int8_t Selection() const { return static_cast<int8_t>(currentIndex() + 1); }
    /// Selects the item of that width; a width without an item selects none.
    void SetSelection(int8_t Ancho);

    void SetStyleList() override;
    QPen PlumaDeItem(int Indice) const override;
    int MargenLinea() const override { return 5; }
};
