#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Editor/ULienzo.h"
#include "Editor/UOrden.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCreadorElementos;
class TDatosEnMemoria;
class TDatosProyecto;
class TEscenario;
class TListaEscenarios;

/// Which of the four format settings a format change applies, and their new values.
struct TFormatoElementos {
    bool CambioTamano = false;
    bool CambioColor = false;
    bool CambioUbicacionNombre = false;
    bool CambioDireccionNombre = false;
    uint8_t Tamano = 100;
    TColor Color = 0;
    TLocacion UbicacionNombre = TLocacion::ln_Abajo;
    TOrientacion DireccionNombre = TOrientacion::on_Horizontal;
};

/// What the element dialog sets on an element.
struct TPropiedadesElementos {
    std::string Descripcion;
    std::string Definicion;
    int32_t Dimension = 1;
    TModoDefinicion Es_Tabla_o_Funcion = TModoDefinicion::md_Funcion;
    std::string Unidades;
};

/// A selection handed to a command (elements and sectors); the elements are borrowed.
using TListaElementosOrden = std::vector<TElemento*>;

/// Places one element with a click through the factory. A redo puts the same object back.
class TOrdenCreacion : public TOrdenGrafica, public IOrdenDeshacer {
public:
    /// Creates Tipo at Posicion (model pixels) through Creador, in Creador's project.
    TOrdenCreacion(TCreadorElementos* Creador, TTipoElemento Tipo, TPunto Posicion);
    ~TOrdenCreacion() override;

    /// What the first run created: nullptr when nothing was (the factory refused the kind, a
    /// clone clicked on empty space). Undone, the object is out of the project but alive.
    TObjeto* ElementoCreado() const { return FElementoCreado; }

    void EjecutarOrden() override;
    /// Errors are swallowed: an undo of a creation never fails.
    void DeshacerOrden() override;

private:
    TCreadorElementos* FCreadorElementos;
    TTipoElemento FTipo;
    TPunto FPosicion;
    TObjeto* FElementoCreado = nullptr;
    /// What the undo took out (the element, a delay's output flow, links made to it since).
    TObjetosSacados FSacados;
};

/// Renames an element, rewriting the definitions, clones and scenario items that name it. The
/// controller checks the name first.
class TOrdenCambiarNombre : public TOrdenGrafica, public IOrdenDeshacer {
public:
    TOrdenCambiarNombre(TElemento* Elemento, const std::string& NuevoNombre);

    void SetListaElementos(TListaElementosDinamico* Valor) { FListaElementos = Valor; }
    void SetListaEscenarios(TListaEscenarios* Valor) { FListaEscenarios = Valor; }

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    void Renombrar(const std::string& Nombre);

    TElemento* FElemento;
    std::string FAnteriorNombre;
    std::string FNuevoNombre;
    TListaElementosDinamico* FListaElementos = nullptr;
    TListaEscenarios* FListaEscenarios = nullptr;
};

/// Applies size, colour, name place and name direction to several elements; the undo restores
/// all four as they were.
class TOrdenCambiarFormato : public TOrdenGrafica, public IOrdenDeshacer {
public:
    /// Saves the format of every element that has a graphic state (the others are skipped).
    TOrdenCambiarFormato(const TListaElementosOrden& Elementos, const TFormatoElementos& Formato);

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    struct TFormatoGuardado {
        TElemento* Elemento;
        uint8_t Tamano;
        TColor Color;
        TLocacion UbicacionNombre;
        TOrientacion DireccionNombre;
    };
    std::vector<TFormatoGuardado> FGuardados;
    TFormatoElementos FNuevasPropiedades;
};

/// Deletes the selected links, elements (with their clones, connections and a delay's output
/// flow) and sectors. What it took out stays alive with the command until it is freed.
class TOrdenEliminar : public TOrdenGrafica, public IOrdenDeshacer {
public:
    TOrdenEliminar();
    ~TOrdenEliminar() override;

    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }

    /// Deletes what is selected now (after an undo, the set it brought back).
    void EjecutarOrden() override;
    /// Puts back what the last run took out, with the elements' scenario items.
    void DeshacerOrden() override;

private:
    TDatosProyecto* FDatosProyecto = nullptr;
    TObjetosSacados FSacados;
};

/// Moves elements and sectors by an offset, never past the top or left edge. Flows are moved
/// by their levels, not by this command.
class TOrdenMover : public TOrdenGrafica, public IOrdenDeshacer {
public:
    TOrdenMover(const TListaElementosOrden& Elementos, int32_t CuantoX, int32_t CuantoY);

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    TListaElementosOrden FElementos;
    int32_t FCuantoX, FCuantoY;
};

/// Sets an element's description, definition, dimension, mode, units and its value in the
/// current scenario, or loads a submodel's model from the project file its definition names.
class TOrdenCambiarPropiedades : public TOrdenGrafica, public IOrdenDeshacer {
public:
    /// Escenarios is the project's scenario list: the command holds EscenarioActual by name and
    /// leaves it alone once it is gone. ListaElementos is the project's, for the name check of
    /// a loaded submodel.
    TOrdenCambiarPropiedades(TElemento* Elemento, const TPropiedadesElementos& Propiedades,
                             TEscenario* EscenarioActual, TListaElementosDinamico* ListaElementos,
                             TListaEscenarios* Escenarios);
    ~TOrdenCambiarPropiedades() override;

    void EjecutarOrden() override;
    void DeshacerOrden() override;

    /// Whether no element of Submodelo's model (and of the models nested in it) is named like
    /// an element of the project's other elements; the first clash shows message 1016 with it.
    bool VerificarNombresSubmodelo(TSubmodeloDinamico& Submodelo) const;

protected:
    TElemento* FElemento;

private:
    void CargarSubmodelo(TSubmodeloDinamico& Submodelo);
    /// The model the last run replaced, or none when there was none.
    void ReponerModeloAnterior(TSubmodeloDinamico& Submodelo);
    void EscribirEnEscenario();

    TListaElementosDinamico* FListaElementos;
    TListaEscenarios* FListaEscenarios;
    /// The current scenario's name; none when there was no current scenario.
    bool FConEscenario;
    std::string FEscenario;
    TPropiedadesElementos FPropiedadesNuevas;
    TPropiedadesElementos FPropiedadesAnteriores;
    /// Whether the last run loaded a submodel's model, and the model it replaced (none when
    /// the submodel had no model), which the undo brings back.
    bool FCargoSubmodelo = false;
    std::unique_ptr<TDatosEnMemoria> FModeloAnterior;
};

/// The same for an element with an inner state and output elements (a fuzzy system): its whole
/// inner state is swapped too.
class TOrdenCambiarPropiedadesElementoConVariasSalidas : public TOrdenCambiarPropiedades {
public:
    TOrdenCambiarPropiedadesElementoConVariasSalidas(TElementoDinamicoConVariasSalidas* Elemento,
                                                     const TPropiedadesElementos& Propiedades,
                                                     TEscenario* EscenarioActual,
                                                     TListaElementosDinamico* ListaElementos,
                                                     TListaEscenarios* Escenarios);

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    TElementoDinamicoConVariasSalidas* FElementoConVariasSalidas;
    std::shared_ptr<TDatosEnMemoria> FEstadoAnterior;
    std::shared_ptr<TDatosEnMemoria> FEstadoNuevo;
};
