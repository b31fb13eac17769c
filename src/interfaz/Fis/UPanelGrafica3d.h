#pragma once

// The control surface of a fuzzy system on the chart's 3-D surface: sampled on a thread of its
// own (the window stays responsive and shows the progress), drawn when the sampling ends or is
// stopped, turned or moved with the mouse.

#include "Animador/Componentes/Grafica/USuperficie3D.h"
#include "Comunes/UMensaje.h"
#include "Fis/USuperficieFis.h"

#include <functional>
#include <string>

class TFIS;

class TPanelGrafica3d : public TSuperficie3D {
    Q_OBJECT

public:
    explicit TPanelGrafica3d(QWidget* Padre = nullptr);
    /// Stops and waits for a sampling under way.
    ~TPanelGrafica3d() override;

    /// Starts sampling output variableS over inputs variableX and variableY, the other inputs
    /// held at valoresVariablesQuietas (their middles when the list does not reach them); a
    /// sampling under way is stopped first. Raises TErrorFis 1070 for a missing X or S. Progress
    /// and the end reach the handlers on the main thread.
    void dibujar3D(TFIS& Fis, const std::string& variableX, const std::string& variableY,
                   const std::string& variableS, const std::string& valoresVariablesQuietas);
    /// Stops the sampling before its next evaluation; what was sampled is drawn.
    void Parar() { FMuestreo.Parar(); }
    bool Dibujando() const { return FDibujando; }
    /// Waits for the sampling's end and draws it (tests).
    void EsperarDibujo();

    bool SoloRotar() const { return FSoloRotar; }
    /// True: the mouse turns the surface; false: it moves it.
    void SetSoloRotar(bool Valor);

    /// Message 0 with 900 and the cells done, once at the start and after every cell.
    void SetOnCambioGrafica3D(TEventoMensaje F) { FOnCambioGrafica3D = std::move(F); }
    /// The sampling ended (Error holds the evaluation's error text, if any).
    void SetOnTerminado(std::function<void(const TSuperficieFis&)> F)
    {
        FOnTerminado = std::move(F);
    }
    const TSuperficieFis& Ultima() const { return FUltima; }

protected:
    void resizeEvent(QResizeEvent* Evento) override;
    /// The ground follows the palette's base, as the editor's other plots do.
    void changeEvent(QEvent* Evento) override;

private:
    void Dibujar(const TSuperficieFis& S);

    TMuestreoSuperficieFis FMuestreo;
    bool FDibujando = false;
    unsigned FGeneracion = 0;
    bool FSoloRotar = true;
    TSuperficieFis FUltima;
    TEventoMensaje FOnCambioGrafica3D;
    std::function<void(const TSuperficieFis&)> FOnTerminado;
};
