#pragma once

// The statistics of a sensitivity view: for every run column of its table the mean, standard
// deviation, variance (divisor n), maximum and minimum, computed from the cells as the table
// shows them, and the grid that shows them with its stored block. Each table keeps its own
// figures, so two windows analysing at once never mix theirs.

#include "Animador/Componentes/Resultados/UCeldasTabla.h"
#include "Animador/UControlAnimBase.h"

#include <string>
#include <vector>

/// One entry per data column of a table (its columns 2 onward), in column order. The figures
/// are extended reals: summed in 64-bit mantissas, a column of one repeated value has mean that
/// value and deviation 0, where doubles would leave a residue such as 7.1E-15.
struct TEstadisticas {
    std::vector<long double> Media, Desviacion, Varianza, Maximo, Minimo;
    int Columnas() const { return static_cast<int>(Media.size()); }
    bool operator==(const TEstadisticas&) const = default;
};

/// Every data row of every data column (rows 1 to the last) read from the cells' texts; false,
/// with Resultado unchanged, when a cell is empty or not a number (a run still behind).
[[nodiscard]] bool AnalizarColumnasCompletas(const TCeldasTabla& Celdas, TEstadisticas& Resultado);
/// Each data column read from row 1 down to its first empty cell (a run that ended early leaves
/// a shorter column); a column without values keeps zeros. False, with Resultado unchanged,
/// when a cell read is not a number.
[[nodiscard]] bool AnalizarColumnasHastaVacia(const TCeldasTabla& Celdas, TEstadisticas& Resultado);

/// The statistics grid: 6 rows (the titles and the five figures), one column per data column
/// of the table after the title column.
class TTablaDatosBase : public TControlAnimBase {
public:
    static constexpr int32_t kMaximoFilas = 500000;
    static constexpr int32_t kMaximoColumnas = 100000;
    static constexpr int kFilas = 6;
    static constexpr const char* kTitulos[kFilas - 1] = {
        "Media Aritm\xE9tica", "Desviaci\xF3n Estandar", "Varianza", "M\xE1ximo", "M\xEDnimo"};

    /// The name is kept by Nombrador (not owned; the grid's own plain one when nullptr).
    explicit TTablaDatosBase(IControlNombrado* Nombrador = nullptr);
    ~TTablaDatosBase() override;
    TTablaDatosBase(const TTablaDatosBase&) = delete;
    TTablaDatosBase& operator=(const TTablaDatosBase&) = delete;

    const TCeldasTabla& Celdas() const { return FCeldas; }
    /// One column per entry after the title column, titled with Titulos (entry j for column
    /// j + 1; missing titles stay empty).
    void Mostrar(const TEstadisticas& Datos, const std::vector<std::string>& Titulos);
    /// Empties the figures and the column titles; the row titles stay, so that the grid still
    /// reads while it waits for a run.
    void Clear();

    // ICustomAnim: a grid the owning view fills; it watches no variables.
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return nullptr; }
    void SetListaVariables(TCustomListaElementosEvaluacion*) override {}
    /// Clears the grid.
    bool Iniciar() override;
    void Animar() override {}
    void Detener() override {}

    // IMenuContextual: none.
    uint8_t NumItemMenu() const override { return 0; }
    std::string NomItemMenu(uint8_t) const override { return {}; }
    void EjecutarItemMenu(uint8_t) override {}

    /// Name, place, row and column counts, every cell column by column, 64 reserved bytes.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The same block. Refuses more than 500,000 rows or 100,000 columns, and cells that the
    /// remaining bytes do not hold, before changing the grid.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

protected:
    /// The grid changed shape or contents: the widget resets.
    virtual void CeldasReorganizadas() {}

private:
    void PonerTitulosFilas();

    TCeldasTabla FCeldas;
};
