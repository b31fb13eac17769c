#pragma once

// The sensitivity windows: an animator window whose panel holds one book of sensitivity views
// filling it, with the book's tool bar above, fed by a pool of engines.

#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/UFormAnimador.h"

class TAnimadorSensibilidad;
class TGraficador;

class TFormGraficadorSensibilidad : public TFormAnimador, public ILibroDeVistas {
    Q_OBJECT

public:
    static constexpr int32_t kContextoAyuda = 1104;
    static constexpr const char* kCadenaSensibilidad = "[An\xE1lisis de Sensibilidad]";

    TAnimadorSensibilidad& AnimadorSensibilidad() const;
    TGraficador& Graficador() const override { return *FGraficador; }
    std::string CadenaTitulo() const override { return kCadenaSensibilidad; }
    /// The whole caption, the book's tool bar, every column of the statistics grid as it first
    /// shows, and a graph that reads, at the font in use.
    QSize TamanoAlAbrir() const;

protected:
    /// Takes the animator, whose book is a TGraficador; with its first view unless a stored
    /// record will bring the views.
    TFormGraficadorSensibilidad(std::unique_ptr<TAnimadorSensibilidad> Animador, int32_t Tipo,
                                QWidget* Padre, bool PrimeraVista);

private:
    TGraficador* FGraficador = nullptr;
};

/// "[Análisis de Sensibilidad]" by scenarios: window kind 2.
class TFormGraficadorEscenarios : public TFormGraficadorSensibilidad {
    Q_OBJECT

public:
    explicit TFormGraficadorEscenarios(QWidget* Padre = nullptr, bool PrimeraVista = true);
};

/// "[Análisis de Sensibilidad]" by parameters: window kind 3.
class TFormGraficadorParametros : public TFormGraficadorSensibilidad {
    Q_OBJECT

public:
    explicit TFormGraficadorParametros(QWidget* Padre = nullptr, bool PrimeraVista = true);
};
