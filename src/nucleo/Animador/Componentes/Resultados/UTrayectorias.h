#pragma once

// What the trajectories dialog of a result graph or table decides, without its widgets: the
// working copy of the series records, the model variables not yet fully chosen, the series
// chosen, the X and depth axis choices and the 3-D flag. The dialog shows the lists it keeps
// and calls its steps; the caller takes the results back only when the dialog closes with OK.

#include "Animador/Componentes/Resultados/UPropiedadesSerie.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TGraficaBase;
class TTablaBase;

/// An item of the dialog's lists: its text and the element it stands for (-1: time, "T").
struct TItemTrayectoria {
    std::string Texto;
    int Elemento = -1;
    bool operator==(const TItemTrayectoria&) const = default;
};

class TTrayectorias {
public:
    /// Asks which position of a vector of Dimension to add: false when cancelled; Posicion -1
    /// for every position.
    using TPreguntaPosicion = std::function<bool(int32_t Dimension, int32_t& Posicion)>;

    TTrayectorias();

    /// Copies the records (each keeps its link to the chart series), drops those whose
    /// variable is gone, fills the axis items without fuzzy systems and picks AEjeX and AEjeZ
    /// ("T" when they name nothing listed).
    void Cargar(const TListaPropiedadesSerie* PropiedadesVariables,
                TCustomListaElementosEvaluacion* ListaElementos, const std::string& AEjeX,
                const std::string& AEjeZ, bool AV3D);
    /// Removes duplicate records and rebuilds both lists.
    void ActualizarListas();

    /// The series of model item i (every position or one, as Preguntar answers, for a vector);
    /// nothing when i is outside the model list or the question is cancelled.
    void AgregarVariable(int i);
    /// One record of model item i at Posicion, coloured by the palette rule.
    void AgregarSerie(int i, int32_t Posicion);
    /// Removes record i; nothing for an invalid index.
    void EliminarVariable(int i) { QuitarSerie(i); }
    void QuitarSerie(int i);

    /// The list buttons: items taken from the last to the first, then the lists refreshed.
    void AgregarSeleccion(const std::vector<int>& Items);
    void AgregarTodo();
    void EliminarSeleccion(const std::vector<int>& Items);
    void EliminarTodo();

    /// OK: with at least one series chosen, the results take the choices; without, they keep
    /// their initial values (no axis names, 2-D).
    void Aceptar(bool A3D, const std::string& AEjeX, const std::string& AEjeZ);

    /// A graph takes the records, the axis variables (with new axis titles when they changed)
    /// and the 3-D flag; a table the records, axes and flag.
    void AplicarAGrafica(TGraficaBase& Grafica) const;
    void AplicarATabla(TTablaBase& Tabla) const;

    void SetPreguntarPosicion(TPreguntaPosicion F) { FPreguntarPosicion = std::move(F); }

    TListaPropiedadesSerie& PropiedadesSeries() const { return *FPropiedadesSeries; }
    TCustomListaElementosEvaluacion* ListaElementos() const { return FListaElementos; }
    /// The model variables not fully chosen, sorted by name.
    const std::vector<TItemTrayectoria>& VarModelo() const { return FVarModelo; }
    /// One item per record, in record order.
    const std::vector<TItemTrayectoria>& VarSeleccionadas() const { return FVarSeleccionadas; }
    /// "T" first, then every element but fuzzy systems, in list order.
    const std::vector<TItemTrayectoria>& ItemsEjes() const { return FItemsEjes; }
    /// The axis items picked by Cargar.
    int IndiceEjeX() const { return FIndiceEjeX; }
    int IndiceEjeZ() const { return FIndiceEjeZ; }
    bool V3DInicial() const { return FV3DInicial; }

    const std::string& EjeX() const { return FEjeX; }
    const std::string& EjeZ() const { return FEjeZ; }
    bool V3D() const { return FV3D; }

private:
    TCustomElementoEvaluacion* ElementoDe(const TPropiedadesSerie& P) const;

    std::unique_ptr<TListaPropiedadesSerie> FPropiedadesSeries;
    TCustomListaElementosEvaluacion* FListaElementos = nullptr;
    std::vector<TItemTrayectoria> FVarModelo;
    std::vector<TItemTrayectoria> FVarSeleccionadas;
    std::vector<TItemTrayectoria> FItemsEjes;
    int FIndiceEjeX = 0;
    int FIndiceEjeZ = 0;
    bool FV3DInicial = false;
    std::string FEjeX;
    std::string FEjeZ;
    bool FV3D = false;
    TPreguntaPosicion FPreguntarPosicion;
};
