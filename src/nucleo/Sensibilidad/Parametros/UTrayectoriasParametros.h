#pragma once

// What the trajectories dialog of a parameter view decides, without its widgets: the analysed
// parameter, the step, the number of runs and the criterion that ends them, the watched
// variable and the X axis; on acceptance the settings record and one series per run titled
// with the parameter's value in that run.

#include "Animador/Componentes/Resultados/UTrayectorias.h"
#include "Sensibilidad/Parametros/UDatosDeParametros.h"
#include "Sensibilidad/USeriesSensibilidad.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The criterion radio buttons; none chosen runs every run to the end, as "Iteraciones".
enum class TCriterioParametros : uint8_t { Ninguno, Iteraciones, ValorDeseado };

/// What the dialog's controls hold when "&Aceptar" is pressed.
struct TEntradaParametros {
    int Parametro = 0; // item of Parametros()
    std::string Variacion;
    int Variable = 0; // item of Variables()
    TCriterioParametros Criterio = TCriterioParametros::Ninguno;
    int32_t Iteraciones = 1;
    std::string ValorDeseado;
    int32_t MaximoIteraciones = 1;
    int EjeX = 0;
    int EjeZ = 0;
    bool V3D = false;
};

/// Why the dialog stays open: a message code (0: a plain message) and its text.
struct TRechazoParametros {
    int Codigo = 0;
    std::string Texto;
};

class TTrayectoriasParametros {
public:
    static constexpr int32_t kCorridasMaximas = 20;

    /// The parameters and the watchable variables of the list (neither parameters nor elements
    /// with several outputs), the axis items picked by AEjeX and AEjeZ. What the controls first
    /// hold comes from Actuales, the settings the view runs with; the watched variable, when
    /// they name none (a view read from a file), from the first of Series the list holds.
    void Cargar(const TCustomListaElementosEvaluacion* Lista, const std::string& AEjeX,
                const std::string& AEjeZ, bool AV3D, const TListaPropiedadesSerie* Series = nullptr,
                const TDatosDeParametros& Actuales = {});
    /// The controls as the dialog opens.
    const TEntradaParametros& Inicial() const { return FInicial; }

    const std::vector<TItemTrayectoria>& Parametros() const { return FParametros; }
    const std::vector<TItemTrayectoria>& Variables() const { return FVariables; }
    const std::vector<TItemTrayectoria>& ItemsEjes() const { return FItemsEjes; }
    int IndiceEjeX() const { return FIndiceEjeX; }
    int IndiceEjeZ() const { return FIndiceEjeZ; }
    bool V3DInicial() const { return FV3DInicial; }
    /// The dimension of variable item i (1 when unknown).
    int32_t DimensionVariable(int i) const;

    /// Builds the settings and one series per run, Posicion being the watched position (from
    /// 1). Nothing changes when it refuses: a step or desired value that is not a number (1054),
    /// more runs than 20, a parameter without a numeric value at that position (1054). A model
    /// without parameters accepts with no series and an empty record.
    std::optional<TRechazoParametros> Aceptar(const TEntradaParametros& E, int32_t Posicion);

    std::unique_ptr<TListaPropiedadesSerie> TomarSeries() { return std::move(FSeries); }
    const TListaPropiedadesSerie* Series() const { return FSeries.get(); }
    const TDatosDeParametros& DatosDeParametros() const { return FDatos; }
    const std::string& EjeX() const { return FEjeX; }
    const std::string& EjeZ() const { return FEjeZ; }
    bool V3D() const { return FV3D; }

    /// The value run 0 gives the parameter at Posicion (from 1): its definition's number there
    /// (one number stands for every position), else the value the model evaluates it to.
    std::optional<double> ValorParametro(int Parametro, int32_t Posicion) const;

private:
    TEntradaParametros EntradaDe(const TDatosDeParametros& D,
                                 const TListaPropiedadesSerie* Series) const;

    const TCustomListaElementosEvaluacion* FLista = nullptr;
    std::vector<TItemTrayectoria> FParametros;
    std::vector<TItemTrayectoria> FVariables;
    std::vector<TItemTrayectoria> FItemsEjes;
    int FIndiceEjeX = 0;
    int FIndiceEjeZ = 0;
    bool FV3DInicial = false;
    TEntradaParametros FInicial;
    std::unique_ptr<TListaPropiedadesSerie> FSeries = std::make_unique<TListaPropiedadesSerie>();
    TDatosDeParametros FDatos;
    std::string FEjeX = "T";
    std::string FEjeZ = "T";
    bool FV3D = false;
};

/// "P = 2", "Tasa[2] = 0.5": the title of a run whose parameter has Valor.
std::string TituloCorridaParametro(const std::string& Parametro, int32_t Posicion,
                                   int32_t DimensionVariable, double Valor);
