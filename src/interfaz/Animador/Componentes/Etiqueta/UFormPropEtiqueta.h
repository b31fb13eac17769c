#pragma once

// "Propiedades de la Etiqueta": the look of a label (auto size, transparency, several lines,
// background colour, font), its name and its text.

#include "Editor/ULienzo.h"
#include "Principal/UFormBaseCerrar.h"

#include <QFont>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormPropEtiqueta : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormPropEtiqueta(QWidget* Padre = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    const QFont& Fuente() const { return FFuente; }
    void SetFuente(const QFont& Value) { FFuente = Value; }

    /// What the colour button and "&Fuente..." ask; the platform's dialogs unless a test sets
    /// its own. No answer: nothing changes.
    std::function<std::optional<TColor>(TColor)> SelectorColor;
    std::function<std::optional<QFont>(const QFont&)> SelectorFuente;
    /// Whether no other control bears the name; any name is free when unset.
    std::function<bool(const QString&)> NombreLibre;

    /// Checks every field: the first refused is named in its message, gets the focus and the
    /// dialog stays open (false); nothing is taken before all pass.
    bool Validar();

    QCheckBox* CBAutoAjustar;
    QCheckBox* CBTransparente;
    QCheckBox* CBMultilinea;
    QFrame* PColor;
    QToolButton* SBColor;
    QLineEdit* EditNombre;
    QLineEdit* EditTexto;
    QPushButton* BFuente;
    QPushButton* BAceptar;
    QPushButton* BCancelar;

private:
    TColor FColor = 0;
    QFont FFuente;
};
