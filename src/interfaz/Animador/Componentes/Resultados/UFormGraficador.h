#pragma once

// The plain results window: an animator window whose panel holds one view book filling it, with
// the book's tool bar above and direct editing of the graphs on.

#include "Animador/UFormAnimador.h"

class TAnimadorGraficador;
class TGraficador;

/// A window whose panel is one view book: what printing and the report read.
class ILibroDeVistas {
public:
    virtual ~ILibroDeVistas() = default;
    virtual TGraficador& Graficador() const = 0;
};

class TFormGraficador : public TFormAnimador, public ILibroDeVistas {
    Q_OBJECT

public:
    static constexpr int32_t kContextoAyuda = 1059;

    /// With its first view, as a new window shows; without it for a window that a stored
    /// record fills (the record brings its views).
    explicit TFormGraficador(QWidget* Padre = nullptr, bool PrimeraVista = true);
    TAnimadorGraficador& AnimadorGraficador() const;
    TGraficador& Graficador() const override { return *FGraficador; }

private:
    TGraficador* FGraficador = nullptr;
};
