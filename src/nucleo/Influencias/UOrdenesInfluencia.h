#pragma once
// The influence diagram's factory and the commands every change of it goes through: creating a
// node, dragging a line (where the connection rules live), deleting the selection, dragging a
// sector and pasting.

#include "Editor/UCreadorGrafico.h"
#include "Editor/UOrden.h"
#include "Editor/UOrdenesArrastre.h"

#include <cstdint>
#include <memory>

class TCopiarPegarInfluencias;
class TDatosProyectoInfluencia;
class TLineaInfluencia;
class TListaElementosInfluencia;
class TSectorInfluencia;

/// Makes the influence diagram's nodes and sectors, in its three lists, with their default
/// names: "Elemento_n" and "Ciclo_n" the smallest free number, "Sector_" the counter.
class TCreadorElementosI : public TCreadorElementos {
public:
    TDatosProyectoInfluencia* DatosProyectoI() const { return FDatosI; }
    /// Not owned; anything that is no influence data leaves the factory without lists.
    void SetDatosProyecto(TDatosProyecto* Valor) override;

    std::string NuevoNombreElemento(TTipoElemento Tipo) override;
    /// SectorI (or Sector): a sector at (X, Y); ElementoI: an element; CicloI: a loop marker,
    /// only once the diagram holds some node; ClonI: a clone of Origen when Origen is an
    /// element. Added to its list (which renames a taken name and moves a node off a taken
    /// place). nullptr for lines and any other case.
    TObjeto* Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen) override;

private:
    TDatosProyectoInfluencia* FDatosI = nullptr;
};

/// One node created with a click.
class TOrdenCreacionI : public TOrdenGrafica {
public:
    TOrdenCreacionI(TCreadorElementosI* Creador, TTipoElemento Tipo, TPunto Posicion);

    /// nullptr when nothing was created.
    TObjeto* ElementoCreado() const { return FElementoCreado; }
    /// A clone needs an element under the point (a clone there: message 1026).
    void EjecutarOrden() override;

private:
    TCreadorElementosI* FCreadorElementos;
    TTipoElemento FTipo;
    TPunto FPosicion;
    TObjeto* FElementoCreado = nullptr;
};

/// Whether a line from Origen to Destino may join the diagram of Lista: not from or into a loop
/// marker (1051, 1018), not between a clone and its element (1027), not twice between the same
/// two elements whichever copies it joins (1021), not between two clones of one element
/// (1052). EsAutoinfluencia tells whether both ends are the same node.
bool VerificarRequisitosInfluencia(const TListaElementosInfluencia& Lista, TElemento* Origen,
                                   TElemento* Destino, bool& EsAutoinfluencia);

/// Drags a new influence line from the node pressed on to the node released on; at the
/// release, with SiEncimaCree, the line joins the diagram when the connection rules accept it.
class TOrdenArrastrarLineaInfluencia : public TOrdenArrastre {
public:
    TOrdenArrastrarLineaInfluencia();
    ~TOrdenArrastrarLineaInfluencia() override;

    bool SiEncimaCree() const { return FSiEncimaCree; }
    void SetSiEncimaCree(bool Valor) { FSiEncimaCree = Valor; }
    /// The dragged line; after a release that did not add it, nullptr (it is freed then).
    TLineaInfluencia* LineaI() const { return FLinea; }
    /// The line added goes from a node to itself (it is selected then). Released on its
    /// origin without having left it (a click), no line is added.
    bool EsAutoinfluencia() const { return FEsAutoinfluencia; }

protected:
    void Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y) override;
    void Sacar() override;

private:
    TLineaInfluencia* FLinea = nullptr;
    std::unique_ptr<TLineaInfluencia> FLineaPropia;
    bool FSiEncimaCree = false;
    bool FEsAutoinfluencia = false;
    /// The pointer left the origin during the drag: only then may the line come back to it.
    bool FSalioDelOrigen = false;
};

/// Deletes the selected lines, the selected nodes (an element with its clones, every node with
/// its lines) and the selected sectors; everything removed is freed at once.
class TOrdenEliminarInfluencia : public TOrdenGrafica {
public:
    explicit TOrdenEliminarInfluencia(TDatosProyectoInfluencia* Datos) : FDatos(Datos) {}
    void EjecutarOrden() override;

private:
    void EliminarLinea(TLineaDinamico* Linea);
    void EliminarNodo(TElemento* Nodo);

    TDatosProyectoInfluencia* FDatos;
};

/// Drags a new sector; at the release its corners are put in order (at least 50 apart) and it
/// takes the factory's next sector name.
class TOrdenArrastrarSectorI : public TOrdenArrastre {
public:
    TOrdenArrastrarSectorI();
    ~TOrdenArrastrarSectorI() override;

    TCreadorElementosI* CreadorElementosI() const { return FCreadorElementos; }
    void SetCreadorElementos(TCreadorElementosI* Valor) { FCreadorElementos = Valor; }
    const TPropiedadesSector& PropiedadesSector() const { return FPropiedadesSector; }
    void SetPropiedadesSector(const TPropiedadesSector& Valor) { FPropiedadesSector = Valor; }
    TSectorInfluencia* Sector() const { return FSector; }

protected:
    void Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y) override;
    void Sacar() override;

private:
    TSectorInfluencia* FSector = nullptr;
    std::unique_ptr<TSectorInfluencia> FSectorPropio;
    TCreadorElementosI* FCreadorElementos = nullptr;
    TPropiedadesSector FPropiedadesSector;
};

/// Pastes the influence clipboard into the diagram: its nodes (renamed and moved off taken
/// places as any added node), lines and sectors, keeping the selection they were copied with.
class TOrdenPegarI : public TOrdenGrafica {
public:
    TOrdenPegarI(TCopiarPegarInfluencias* CopiarPegar, TDatosProyectoInfluencia* Datos)
        : FCopiarPegar(CopiarPegar), FDatos(Datos)
    {
    }
    /// Nothing changes when the clipboard holds no readable influence diagram.
    void EjecutarOrden() override;
    /// The pasted nodes, lines and sectors, in that order (not owned).
    const std::vector<TObjeto*>& Pegados() const { return FPegados; }

private:
    TCopiarPegarInfluencias* FCopiarPegar;
    TDatosProyectoInfluencia* FDatos;
    std::vector<TObjeto*> FPegados;
};
