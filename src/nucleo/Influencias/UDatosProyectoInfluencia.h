#pragma once
// The project's data object: the model of the stock-and-flow diagram plus the three lists of
// its influence diagram, and the influence stream that holds a whole influence diagram.

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UObjeto.h"

#include <memory>

class TDatosEnMemoria;
class TListaElementosInfluencia;
class TListaLineaInfluencia;
class TListaSectorInfluencia;

/// What the records of an influence stream find attached to it: three influence lists, in
/// which their references are positions. Records test for it to write their graphic blocks.
class TListasInfluencia : public TObjeto, public IListasProyecto {
public:
    TListasInfluencia(TListaElementosInfluencia* Elementos, TListaLineaInfluencia* Lineas,
                      TListaSectorInfluencia* Sectores)
        : FElementos(Elementos), FLineas(Lineas), FSectores(Sectores)
    {
    }

    TListaElementosDinamico* ListaElementos() const override;
    TListaLineaDinamico* ListaLinea() const override;
    TListaElementosInfluencia* ElementosI() const { return FElementos; }
    TListaLineaInfluencia* LineasI() const { return FLineas; }
    TListaSectorInfluencia* SectoresI() const { return FSectores; }

private:
    TListaElementosInfluencia* FElementos;
    TListaLineaInfluencia* FLineas;
    TListaSectorInfluencia* FSectores;
};

/// The influence lists attached to S, or nullptr when S is no influence stream.
TListasInfluencia* ListasInfluencia(const TDatosEnMemoria& S);

/// The data object of every open project: its model and its influence diagram. The influence
/// side reads and writes only its three lists.
class TDatosProyectoInfluencia : public TDatosProyectoTarvesino {
public:
    TDatosProyectoInfluencia();
    ~TDatosProyectoInfluencia() override;

    TListaElementosInfluencia* ListaElementosI() const { return FListaElementosI.get(); }
    TListaLineaInfluencia* ListaLineaInfluencia() const { return FListaLineaInfluencia.get(); }
    TListaSectorInfluencia* ListaSectorI() const { return FListaSectorI.get(); }
    /// The data object takes the list; the one it held is freed.
    void SetListaElementosI(std::unique_ptr<TListaElementosInfluencia> Lista);
    void SetListaLineaInfluencia(std::unique_ptr<TListaLineaInfluencia> Lista);
    void SetListaSectorI(std::unique_ptr<TListaSectorInfluencia> Lista);
    /// Three new empty influence lists.
    void CrearListasInfluencia();

    /// Appends the influence stream of the three lists: the administration header block, then
    /// the node, line and sector lists. False, Cual_Espacio unchanged, when a list cannot be
    /// written (a clone outside the influence data, say).
    [[nodiscard]] bool GuardarAEspacioSoloInfluencias(TDatosEnMemoria& Cual_Espacio);
    /// Replaces the three lists by the influence stream at Cual_Espacio's position: references
    /// become objects, connection entries naming no line or a line that does not end at the
    /// element are dropped, a missing one is added, repeated ones go. False, the three lists as
    /// they were, for anything that is not a whole, sound influence stream (not a packed
    /// stream, fewer than three list pairs, a damaged record, a line end or clone original
    /// that names no node).
    [[nodiscard]] bool CargarDesdeEspacioSoloInfluencias(TDatosEnMemoria& Cual_Espacio);

private:
    // The nodes are freed last: lines and connection lists borrow them.
    std::unique_ptr<TListaElementosInfluencia> FListaElementosI;
    std::unique_ptr<TListaLineaInfluencia> FListaLineaInfluencia;
    std::unique_ptr<TListaSectorInfluencia> FListaSectorI;
};

/// The project's data object as the project builds it: the diagram's lists, the scenario list
/// with the scenario "Por Defecto" (none with SinEscenario) and the three influence lists.
std::unique_ptr<TDatosProyectoInfluencia> CrearDatosProyectoInfluencia(bool SinEscenario = false);
