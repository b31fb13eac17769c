#pragma once

// What the trajectories dialog of a scenario view decides, without its widgets: the watched
// variable, the scenarios to run (moved between the project's list and the chosen list by
// name), the X axis, and on acceptance one series record per chosen scenario.

#include "Animador/Componentes/Resultados/UTrayectorias.h"
#include "Sensibilidad/USeriesSensibilidad.h"

#include <memory>
#include <string>
#include <vector>

class TEscenario;
class TListaEscenarios;

/// The items of the variable list: every element but those with several outputs.
std::vector<TItemTrayectoria> VariablesObservables(const TCustomListaElementosEvaluacion& Lista);
/// "T" (time, element -1) and every element, for the axis lists.
std::vector<TItemTrayectoria> ItemsEjesSensibilidad(const TCustomListaElementosEvaluacion& Lista);
/// The variable item that the first series naming one of them watches (a stored name is cut to
/// 20 characters); -1 when none does.
int IndiceVariableDeSeries(const std::vector<TItemTrayectoria>& Variables,
                           const TListaPropiedadesSerie* Series);
/// The item whose text is Texto exactly; 0 ("T") when none.
int IndiceItem(const std::vector<TItemTrayectoria>& Items, const std::string& Texto);

class TTrayectoriasEscenarios {
public:
    /// Series whose variable the list lacks are dropped from the working copy; the variable of
    /// the first series left (compared in capitals) is selected, else the first; the project's
    /// scenarios go to the chosen list when Elegidos holds them, to the model list otherwise.
    void Cargar(const TListaPropiedadesSerie* Series, const TCustomListaElementosEvaluacion* Lista,
                const std::string& AEjeX, const std::string& AEjeZ, bool AV3D,
                const TListaEscenarios* Escenarios, const std::vector<TEscenario*>& Elegidos);

    const std::vector<TItemTrayectoria>& Variables() const { return FVariables; }
    int IndiceVariable() const { return FIndiceVariable; }
    const std::vector<TItemTrayectoria>& ItemsEjes() const { return FItemsEjes; }
    int IndiceEjeX() const { return FIndiceEjeX; }
    int IndiceEjeZ() const { return FIndiceEjeZ; }
    bool V3DInicial() const { return FV3DInicial; }
    const std::vector<std::string>& EscModelo() const { return FEscModelo; }
    const std::vector<std::string>& EscSeleccionados() const { return FEscSeleccionados; }

    /// ">": model item i joins the chosen list (once) and leaves the model list; an invalid
    /// index changes nothing. "<" is the mirror image.
    void Agregar(int i);
    void Eliminar(int i);
    /// ">>", "<<": every item, from the last to the first.
    void AgregarTodo();
    void EliminarTodo();

    /// One record per chosen scenario, in the chosen list's order, watching variable item
    /// Variable at Posicion (from 1), coloured by the palette; the scenarios in the same order.
    /// With nothing chosen, no record and no scenario.
    void Aceptar(int Variable, int32_t Posicion, int EjeX, int EjeZ, bool V3D);

    std::unique_ptr<TListaPropiedadesSerie> TomarSeries() { return std::move(FSeries); }
    const TListaPropiedadesSerie* Series() const { return FSeries.get(); }
    const std::vector<TEscenario*>& Escenarios() const { return FEscenarios; }
    const std::string& EjeX() const { return FEjeX; }
    const std::string& EjeZ() const { return FEjeZ; }
    bool V3D() const { return FV3D; }

private:
    const TCustomListaElementosEvaluacion* FLista = nullptr;
    const TListaEscenarios* FProyecto = nullptr;
    std::vector<TItemTrayectoria> FVariables;
    int FIndiceVariable = 0;
    std::vector<TItemTrayectoria> FItemsEjes;
    int FIndiceEjeX = 0;
    int FIndiceEjeZ = 0;
    bool FV3DInicial = false;
    std::vector<std::string> FEscModelo;
    std::vector<std::string> FEscSeleccionados;
    std::unique_ptr<TListaPropiedadesSerie> FSeries;
    std::vector<TEscenario*> FEscenarios;
    std::string FEjeX = "T";
    std::string FEjeZ = "T";
    bool FV3D = false;
};
