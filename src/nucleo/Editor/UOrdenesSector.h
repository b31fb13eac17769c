#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UUtilidades.h"
#include "Editor/ULienzo.h"
#include "Editor/UOrden.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCopiarPegar;
class TDatosProyecto;
class TFlujo;
class TListaElementos;
class TNube;
class TSector;

/// The phase of a mouse drag, set by the controller before each run: press, each move, release.
enum class TCuando : uint8_t { tcIniciando, tcMoviendo, tcFinalizando };

/// What a diagram's controller offers its editor about the sectors: the selected sectors' grip
/// and resizing, and their style (the value all selected sectors share, else the stored one;
/// writing stores it and applies it to the selected sectors, not undoable).
class ISectoresDiagrama {
public:
    virtual ~ISectoresDiagrama() = default;
    /// The first selected sector whose grip holds the point.
    virtual bool BordeDeSectorSeleccionado(int32_t X, int32_t Y, TSector*& Sector) const = 0;
    /// Resizes the sector by its grip, one call per phase of the drag.
    virtual void CambiarTamanoSector(TSector* CualSector, int32_t X, int32_t Y,
                                     TCuando Cuando) = 0;
    virtual TEstiloPluma TipoPlumaSector() const = 0;
    virtual void SetTipoPlumaSector(TEstiloPluma Valor) = 0;
    virtual int32_t AnchoPlumaSector() const = 0;
    virtual void SetAnchoPlumaSector(int32_t Valor) = 0;
    /// dtNinguno when the selected sectors differ.
    virtual TDrawingTool FormaSectorSector() const = 0;
    virtual void SetFormaSectorSector(TDrawingTool Valor) = 0;
    virtual TColor ColorSector() const = 0;
    virtual void SetColorSector(TColor Valor) = 0;
};

/// Resizing a sector by its grip (its bottom-right corner), one run per phase of the drag.
class TOrdenMoverSector : public TOrdenGrafica, public IOrdenDeshacer {
public:
    TCuando Cuando() const { return FCuando; }
    void SetCuando(TCuando Valor) { FCuando = Valor; }
    /// The sector; any other object makes every run do nothing.
    TObjeto* Objeto() const { return FObjeto; }
    void SetObjeto(TObjeto* Valor) { FObjeto = Valor; }
    /// The pointer, model pixels.
    TPunto Posicion() const { return FPosicion; }
    void SetPosicion(TPunto Valor) { FPosicion = Valor; }
    TPunto PosicionAnterior() const { return FPosicionAnterior; }

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    TCuando FCuando = TCuando::tcIniciando;
    TObjeto* FObjeto = nullptr;
    TPunto FPosicion;
    TPunto FPosicionAnterior;
};

/// Moving one end of a flow's pipe onto a level (or, for the destination, a material delay) or
/// onto free space, one run per phase of the drag.
class TOrdenMoverNube : public TOrdenGrafica, public IOrdenDeshacer {
public:
    TCuando Cuando() const { return FCuando; }
    void SetCuando(TCuando Valor) { FCuando = Valor; }
    /// The pipe; any other object makes every run do nothing.
    TObjeto* Objeto() const { return FObjeto; }
    void SetObjeto(TObjeto* Valor) { FObjeto = Valor; }
    TPunto Posicion() const { return FPosicion; }
    void SetPosicion(TPunto Valor) { FPosicion = Valor; }
    /// Which end is grabbed.
    TCuadroEnNube Donde() const { return FDonde; }
    void SetDonde(TCuadroEnNube Valor) { FDonde = Valor; }
    /// Where the element under the pointer is looked for.
    TListaElementos* ListaElementos() const { return FListaElementos; }
    void SetListaElementos(TListaElementos* Valor) { FListaElementos = Valor; }
    /// What the grabbed end held when the drag started.
    TElemento* EncimaDeAnterior() const { return FEncimaDeAnterior; }
    TPunto PosicionAnterior() const { return FPosicionAnterior; }

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    TCuando FCuando = TCuando::tcIniciando;
    TObjeto* FObjeto = nullptr;
    TPunto FPosicion;
    TCuadroEnNube FDonde = TCuadroEnNube::cnNinguno;
    TListaElementos* FListaElementos = nullptr;
    TElemento* FEncimaDeAnterior = nullptr;
    TPunto FPosicionAnterior;
    /// The pipe's whole layout and its valve when the drag started, so that undo shows the
    /// flow exactly as it was.
    struct TFormaCanal {
        TRectangulo RSEsquina, FRDest, FROrig, RSOrig, RSDest, RLineOrig, RLineDest, Rct, Valvula;
        bool Horizontal = false, Arriba = false, Derecha = false, FlujoHor = false;
        TPunto POrig, PDest, PosClickOrig, PosClickDest;
    };
    TFormaCanal FFormaAnterior;
};

/// A flow's drawing direction (Normal: not mirrored) and orientation.
class TOrdenPropiedadesFlujo : public TOrdenGrafica, public IOrdenDeshacer {
public:
    /// AFlujo nullptr raises TErrorProgramacion "Error programacion: Flujo no puede ser nil".
    TOrdenPropiedadesFlujo(TFlujo* AFlujo, bool ANormal, bool AHorizontal);

    TFlujo* Flujo() const { return FFlujo; }
    bool Normal() const { return FNormal; }
    bool Horizontal() const { return FHorizontal; }
    bool AntNormal() const { return FAntNormal; }
    bool AntHorizontal() const { return FAntHorizontal; }

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    TFlujo* FFlujo;
    bool FNormal, FHorizontal;
    bool FAntNormal, FAntHorizontal;
};

/// A sector's description.
class TOrdenPropiedadesSector : public TOrdenGrafica, public IOrdenDeshacer {
public:
    /// ASector nullptr raises TErrorProgramacion "Error Programacion: Sector no puede ser nil".
    TOrdenPropiedadesSector(TSector* ASector, const std::string& ADescripcion);

    TSector* Sector() const { return FSector; }
    const std::string& Descripcion() const { return FDescripcion; }
    const std::string& AntDescripcion() const { return FAntDescripcion; }

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    TSector* FSector;
    std::string FDescripcion;
    std::string FAntDescripcion;
};

/// The clipboard commands: they drive a clipboard strategy they do not own.
class TOrdenCopiadoPegado : public TOrdenGrafica {
public:
    /// ADatosProyecto nullptr: the strategy's project.
    explicit TOrdenCopiadoPegado(TCopiarPegar* ACopiarPegar, TDatosProyecto* ADatosProyecto = nullptr);

    TCopiarPegar* CopiarPegar() const { return FCopiarPegar; }
    /// The project the command works on.
    TDatosProyecto* DatosProyecto() const;
    void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }

protected:
    TDatosProyecto* FDatosProyecto;
    TCopiarPegar* FCopiarPegar;
};

/// Puts the selection on the clipboard; removing it is the delete command's work. Not undoable.
class TOrdenCortar : public TOrdenCopiadoPegado {
public:
    using TOrdenCopiadoPegado::TOrdenCopiadoPegado;
    void EjecutarOrden() override;
};

/// Puts the selection on the clipboard. Not undoable.
class TOrdenCopiar : public TOrdenCopiadoPegado {
public:
    using TOrdenCopiadoPegado::TOrdenCopiadoPegado;
    void EjecutarOrden() override;
};

/// Pastes the clipboard's selection into the project. The pasted objects keep their places
/// when nothing is drawn there, and otherwise move down together, a height of the pasted group
/// at a time, until they cover nothing: a copy never overprints its original. Undo takes the
/// very same objects out and keeps them; redo puts them back with their flows, levels and
/// connections attached.
class TOrdenPegar : public TOrdenCopiadoPegado, public IOrdenDeshacer {
public:
    explicit TOrdenPegar(TCopiarPegar* ACopiarPegar, TDatosProyecto* ADatosProyecto = nullptr);
    ~TOrdenPegar() override;

    bool FueEjecutadaAntes() const { return FFueEjecutadaAntes; }
    /// The pasted elements, links and sectors, in that order (not owned).
    const std::vector<TObjeto*>& ListaDestruida() const { return FListaDestruida; }

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    bool FFueEjecutadaAntes = false;
    std::vector<TObjeto*> FListaDestruida;
    /// While undone: the pasted objects, out of the project and owned here.
    TObjetosSacados FSacados;
    /// The selection flags the pasted objects (and flows' pipes) had when undone; taking out
    /// and putting back changes them, the redo gives them back.
    std::vector<std::pair<TObjeto*, bool>> FSeleccion;
};
