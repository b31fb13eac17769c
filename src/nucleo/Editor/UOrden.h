#pragma once

#include "Comunes/UObjeto.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDatosProyecto;
class TElemento;
class TItemEsc;
class TLineaDinamico;

/// One user action on a diagram. The first run does the work; a later run is a redo.
class TOrden : public TObjeto {
public:
    bool Ejecutada() const { return FEjecutada; }
    void SetEjecutada(bool Valor) { FEjecutada = Valor; }
    virtual void EjecutarOrden() { FEjecutada = true; }

private:
    bool FEjecutada = false;
};

/// What an undoable command offers. Undo and redo alternate strictly: a command is undone only
/// after it ran, and run again (redone) only after it was undone.
class IOrdenDeshacer {
public:
    virtual ~IOrdenDeshacer() = default;
    virtual void DeshacerOrden() = 0;
};

/// The undoable contract of Orden, or nullptr when it has none.
inline IOrdenDeshacer* ComoDeshacer(TOrden* Orden) { return dynamic_cast<IOrdenDeshacer*>(Orden); }

/// The base of every diagram command.
class TOrdenGrafica : public TOrden {};

/// Several commands that ran one after another, filed as one: undone from the last, run again
/// from the first. The group is filed marked as run, so running it is always a redo.
class TOrdenGrupo : public TOrdenGrafica, public IOrdenDeshacer {
public:
    /// Only undoable commands join; the others are freed.
    void Agregar(std::unique_ptr<TOrden> Orden);
    int Count() const { return static_cast<int>(FOrdenes.size()); }
    TOrden* Get(int Index) const { return FOrdenes.at(static_cast<size_t>(Index)).get(); }

    void EjecutarOrden() override;
    void DeshacerOrden() override;

private:
    std::vector<std::unique_ptr<TOrden>> FOrdenes;
};

/// The undo or the redo list; it owns its commands.
class TListaOrdenes {
public:
    int Count() const { return static_cast<int>(FOrdenes.size()); }
    TOrden* Get(int Index) const { return FOrdenes.at(static_cast<size_t>(Index)).get(); }
    /// The command at Index is replaced (and freed).
    void Put(int Index, std::unique_ptr<TOrden> Orden)
    {
        FOrdenes.at(static_cast<size_t>(Index)) = std::move(Orden);
    }
    int Add(std::unique_ptr<TOrden> Orden);
    /// Takes the command at Index out and hands it over.
    [[nodiscard]] std::unique_ptr<TOrden> Extraer(int Index);
    /// Frees every command and empties the list.
    void EliminarTodasLasOrdenes() { FOrdenes.clear(); }

private:
    std::vector<std::unique_ptr<TOrden>> FOrdenes;
};

/// A scenario item taken out with its element: which scenario (by name, so that a scenario
/// deleted meanwhile is skipped) and where in it.
struct TItemEscenarioSacado {
    std::string Escenario;
    int Indice = 0;
    std::unique_ptr<TItemEsc> Item;
};

/// What was taken out of a project, alive and owned here: the objects in the order they left
/// (for each element, first what went with its clones and its output flow, then its
/// connections, then the element), and the scenario items of the elements. Dropping it frees
/// them all.
struct TObjetosSacados {
    TObjetosSacados();
    ~TObjetosSacados();
    TObjetosSacados(TObjetosSacados&&) noexcept;
    TObjetosSacados& operator=(TObjetosSacados&&) noexcept;

    std::vector<std::unique_ptr<TObjeto>> Objetos;
    std::vector<TItemEscenarioSacado> ItemsEscenario;
    /// Put back, last first, the exact shape of the pipes that stayed while their level left.
    std::vector<std::function<void()>> FormasTuberias;
    bool Vacio() const { return Objetos.empty() && ItemsEscenario.empty(); }
    void Clear();
};

/// Takes a link out of the project: unselected, out of both ends' connection lists and out of
/// the link list. nullptr (nothing changed) when the project's link list does not hold it.
std::unique_ptr<TLineaDinamico> SacarLinea(TLineaDinamico* Linea, TDatosProyecto& Datos);

/// Takes an element out of the project with everything attached to it, appending to Sacados:
/// its clones (unless it is a clone or a submodel), a material delay's output flow, its
/// connections (incoming, then outgoing, each from the last) and itself; its scenario items go
/// to Sacados.ItemsEscenario. A level's flows stay in the diagram with free clouds where the
/// level was (a freed cloud that would cover another one freed there is pulled back along its
/// pipe until it does not, when SepararNubes), and in the level's own lists so that Reponer can attach them
/// again, each in exactly the shape it had; a flow leaves its levels. Nothing happens unless the element list holds the element.
void SacarElemento(TElemento* Elemento, TDatosProyecto& Datos, TObjetosSacados& Sacados,
                   bool SepararNubes = false);

/// Puts back what SacarElemento and SacarLinea took out, emptying Sacados: first every link,
/// registered at both ends once, then the other objects in order (sectors to the sector list,
/// elements to the element list; a flow rejoins its levels, a level becomes again the end of
/// the flows it kept), then the scenario items into the scenarios still there.
void Reponer(TObjetosSacados& Sacados, TDatosProyecto& Datos);
