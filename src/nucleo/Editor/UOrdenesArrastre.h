#pragma once

#include "Editor/UElementosGraficos.h"
#include "Editor/UOrden.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCreadorElementos;
class TDatosProyecto;
class TLinea;

/// The phase of a mouse drag: the button was pressed, the pointer moved, the button was released.
enum class TEstadoArrastre : uint8_t { eaCreacion, eaArrastre, eaDestruccion };

/// A command built while the mouse button is held. For each mouse event the controller sets X,
/// Y, DatosProyecto and EstadoArrastre (and what the subclass asks for) and calls EjecutarOrden:
/// once with eaCreacion at the press, once with eaArrastre per move, once with eaDestruccion at
/// the release. A later EjecutarOrden (a redo) replays press, last move and release.
class TOrdenArrastre : public TOrdenGrafica, public IOrdenDeshacer {
public:
    int32_t X() const { return FX; }
    void SetX(int32_t Valor) { FX = Valor; }
    int32_t Y() const { return FY; }
    void SetY(int32_t Valor) { FY = Valor; }
    TEstadoArrastre EstadoArrastre() const { return FEstadoArrastre; }
    void SetEstadoArrastre(TEstadoArrastre Valor) { FEstadoArrastre = Valor; }
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }
    /// For the next step only: the places, ascending, of the only elements that may be under
    /// its point (nullptr: any). Cleared by that step, so that a redo looks at every element.
    void SetCerca(const std::vector<int32_t>* Valor) { FCerca = Valor; }

    void EjecutarOrden() override;
    /// Takes the object the drag put into the diagram out again, keeping it for a redo. Errors
    /// are swallowed: an undo of a drag never fails.
    void DeshacerOrden() override;

protected:
    /// One step of the drag at (X, Y) model pixels. Sets Ejecutada when the release made the
    /// object part of the diagram.
    virtual void Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y) = 0;
    /// Takes the object out of the project and keeps it.
    virtual void Sacar() = 0;

    /// The element under (X, Y), looked for among those SetCerca gave.
    TElemento* ElementoBajo(int32_t X, int32_t Y) const;

    int32_t XInicial = 0, YInicial = 0, XFinal = 0, YFinal = 0;

private:
    int32_t FX = 0, FY = 0;
    TEstadoArrastre FEstadoArrastre = TEstadoArrastre::eaCreacion;
    TDatosProyecto* FDatosProyecto = nullptr;
    const std::vector<int32_t>* FCerca = nullptr;
};

/// A line being drawn follows the pointer at (X, Y), over Debajo (nullptr: nothing). Over nothing
/// or its own origin its end is loose and its start slides along the origin's outline toward
/// the pointer; over another element it ends on that element's outline.
void SeguirPuntero(TLinea& Linea, TElemento* Debajo, int32_t X, int32_t Y);

/// Draws an information link from the element pressed on to the element released on, which
/// enters the diagram when the connection rules accept it.
class TOrdenArrastrarLinea : public TOrdenArrastre {
public:
    TOrdenArrastrarLinea();
    ~TOrdenArrastrarLinea() override;

    /// A release creates the link only when this is set.
    bool SiEncimaCree() const { return FSiEncimaCree; }
    void SetSiEncimaCree(bool Valor) { FSiEncimaCree = Valor; }
    /// The link being dragged, for drawing; after the release the link when it entered the
    /// diagram, nullptr when it did not (it is freed then).
    TLinea* Linea() const { return FLinea; }

protected:
    void Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y) override;
    void Sacar() override;

private:
    TLinea* FLinea = nullptr;
    bool FSiEncimaCree = false;
    /// The link while it is not in the project's link list.
    std::unique_ptr<TLinea> FLineaPropia;
};

/// Draws a flow from the level pressed on (or a cloud) to the level released on (or a cloud).
class TOrdenArrastrarFlujo : public TOrdenArrastre {
public:
    TOrdenArrastrarFlujo();
    ~TOrdenArrastrarFlujo() override;

    /// Names the flow at the release; required by then.
    TCreadorElementos* CreadorElementos() const { return FCreadorElementos; }
    void SetCreadorElementos(TCreadorElementos* Valor) { FCreadorElementos = Valor; }
    /// The flow being dragged, for drawing; nullptr before the press. Undone, it is out of the
    /// diagram and kept for the redo.
    TFlujo* Flujo() const { return FFlujoArrastre; }
    /// The flow the last step touched, nullptr when the step did nothing.
    TFlujo* FlujoTocado() const { return FFlujo; }

protected:
    void Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y) override;
    void Sacar() override;

private:
    TFlujo* FFlujoArrastre = nullptr;
    TFlujo* FFlujo = nullptr;
    /// The flow while it is not in the project's element list.
    std::unique_ptr<TFlujo> FFlujoPropio;
    TCreadorElementos* FCreadorElementos = nullptr;
};

/// Draws a sector from the press to the release.
class TOrdenArrastrarSector : public TOrdenArrastre {
public:
    TOrdenArrastrarSector();
    ~TOrdenArrastrarSector() override;

    /// Names the sector at the release; required.
    TCreadorElementos* CreadorElementos() const { return FCreadorElementos; }
    void SetCreadorElementos(TCreadorElementos* Valor) { FCreadorElementos = Valor; }
    /// The look of the new sector.
    const TPropiedadesSector& PropiedadesSector() const { return FPropiedadesSector; }
    void SetPropiedadesSector(const TPropiedadesSector& Valor) { FPropiedadesSector = Valor; }
    /// The sector being dragged, for drawing; nullptr before the press. Undone, it is out of the
    /// diagram and kept for the redo.
    TSector* Sector() const { return FSector; }

protected:
    void Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y) override;
    void Sacar() override;

private:
    TSector* FSector = nullptr;
    /// The sector while it is not in the project's sector list.
    std::unique_ptr<TSector> FSectorPropio;
    TCreadorElementos* FCreadorElementos = nullptr;
    TPropiedadesSector FPropiedadesSector;
};
