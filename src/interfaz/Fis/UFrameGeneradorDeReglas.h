#pragma once

// The rule builder: one list per input on the left, one per output on the right; the rule text
// is composed from the choices and a rule text is shown as choices.

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

class TFrameVariasListaVariableConjuntos;

class TGeneradorDeReglas : public QFrame {
    Q_OBJECT

public:
    explicit TGeneradorDeReglas(QWidget* Padre = nullptr);

    /// The rule of the enabled lists' choices, in capitals.
    std::string Regla() const;
    /// Shows a rule text on the lists; raises no change event of its own.
    void SetRegla(const std::string& Regla);
    bool OperadorY() const { return FOperadorY; }
    /// True: " Y " joins the antecedent; false: " O ". Raises OnCambio.
    void SetOperadorY(bool Valor);
    /// Removes every list of both rows.
    void Limpiar();
    /// Raised when a list changes and when OperadorY is written.
    void SetOnCambio(std::function<void()> F) { FOnCambio = std::move(F); }

    TFrameVariasListaVariableConjuntos* Entradas;
    TFrameVariasListaVariableConjuntos* Salidas;

private:
    void Cambio();

    bool FOperadorY = true;
    std::function<void()> FOnCambio;
};

/// The builder on the rule page.
using TGenReglas = TGeneradorDeReglas;
