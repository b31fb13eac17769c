#pragma once

// What the views of a sensitivity analysis share below their widgets: the 92-byte record of one
// run's curve and the list expanded from those records, how every run of a start reads its
// recorded point on its own thread, and the point as it travels to the main thread.

#include "Animador/Componentes/Resultados/UPropiedadesSerie.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCustomListaElementosEvaluacion;
class TEscenario;

/// What an analysis varies between its runs; it decides the number of runs and how the
/// statistics read a column.
enum class TClaseSensibilidad : uint8_t { Escenarios, Parametros };

/// One run's curve, stored raw as 92 bytes. The variable's name is kept whole in memory and cut
/// to 20 characters only when written; the title is cut to 30.
class TPropiedadesSerieEscenarios : public TPropiedadesSerie {
public:
    static constexpr int kBytes = 92;
    static constexpr int kMaxNombre = 20;
    static constexpr int kMaxTitulo = 30;

    TPropiedadesSerieEscenarios();

    bool SombraPuntos() const { return FSombraPuntos; }
    void SetSombraPuntos(bool Value) { FSombraPuntos = Value; }
    /// The vector position the parameter dialog asked for; 0 from the scenario dialog.
    int32_t Iteraciones() const { return FIteraciones; }
    void SetIteraciones(int32_t Value) { FIteraciones = Value; }
    /// The scenario of the run, borrowed from the project while in memory; never stored.
    TEscenario* Escenario() const { return FEscenario; }
    void SetEscenario(TEscenario* Value) { FEscenario = Value; }

    /// Every field but the chart link.
    std::unique_ptr<TPropiedadesSerieEscenarios> Copia() const;
    std::array<uint8_t, kBytes> Bytes() const;
    /// Reserved bytes and the scenario field are ignored.
    void TomarBytes(const std::array<uint8_t, kBytes>& B);

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// False, with the record unchanged, when the 92 bytes are not all there.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

private:
    bool FSombraPuntos = false;
    int32_t FIteraciones = 0;
    TEscenario* FEscenario = nullptr;
};

/// The parameter views store the same record.
using TPropiedadesSerieParametros = TPropiedadesSerieEscenarios;

/// The first of Nombres that a record watching Variable means: the same name ignoring case,
/// else, as a stored record keeps only 20 characters, the same first 20; -1 when none.
int IndiceVariableDeSerie(const std::vector<std::string>& Nombres, const std::string& Variable);

/// The records as the chart and the table draw them: a record of one position (Casilla 1 or
/// more) as it is; a record of every position once per position of its variable (titled
/// "[c]", coloured by the palette), none when the list lacks the variable. Nullptr when every
/// record is of one position: the records are drawn themselves, so that editing a curve edits
/// its record.
std::unique_ptr<TListaPropiedadesSerie>
ExpandirSeries(const TListaPropiedadesSerie& Series, const TCustomListaElementosEvaluacion* Lista);

/// How the runs of one start read their points: fixed on the main thread when the views start,
/// read by every run's thread. Run i feeds curve and column i.
struct TLecturaCorridas {
    struct TSerie {
        int32_t Indice = -1;  // the variable in the evaluation list; -1 when absent
        int32_t Posicion = 0; // Casilla - 1
    };
    std::vector<TSerie> Series;
    int32_t IndEjeX = -1; // -1: the time
    int32_t IndEjeZ = -1;
    bool V3D = false;
};

/// What run ID recorded at one point, read on its engine's thread while the engine waits.
struct TPuntoCorrida {
    int32_t ID = 0;
    double Tiempo = 0;
    int32_t Iteracion = 0; // integration steps since the run started
    bool ConSerie = false; // the run has a curve whose variable the list holds
    bool HayY = false;     // and the variable's value could be read
    double X = 0, Y = 0, Z = 0;
    /// The table's axis values, read at the first curve's position.
    double XTabla = 0, ZTabla = 0;
};

/// The point of run ID from its own evaluation list. A value that cannot be read is replaced as
/// a result graph replaces it: the time or 0 for an axis, position 0 for the curve.
TPuntoCorrida LeerPuntoCorrida(const TLecturaCorridas& Lectura,
                               const TCustomListaElementosEvaluacion& Lista, int32_t ID);
