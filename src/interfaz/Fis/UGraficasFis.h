#pragma once

// The chart of the fuzzy-system editor: membership functions, sets, variables, fuzzifiers, the
// clipped consequent of a rule, the aggregated output and the cut of an output along one input,
// drawn from the points the engine's plot functions give. The parameter points of the sets are
// recorded so that the windows that own the chart can let the user grab and drag them; marks
// and crisp-value lines are drawn over the chart, never into it.

#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Fis/UPuntosGraficasFis.h"

#include <functional>
#include <string>
#include <vector>

class TConjunto;
class TDifusor;
class TFIS;
class TFuncionMembresia;
class TListaConjuntoBorroso;
class TOperadoresFIS;
class TRegla;
class TVariableLinguistica;

class TGraficasFis : public TGrafica {
    Q_OBJECT

public:
    explicit TGraficasFis(QWidget* Padre = nullptr);

    /// The sampling step of the last drawing.
    double paso() const { return Fpaso; }
    void setPaso(double Valor) { Fpaso = Valor; }

    /// A line series of width 3 with the function sampled every paso().
    void agregarFuncion(const TFuncionMembresia& funcion, double inicio, double fin,
                        const std::string& titulo);
    /// Draws the set in place of the series of its name (ignoring case), or after the others,
    /// and records its parameter points.
    void agregarConjuntoBorro(const TConjunto& conjunto);
    void agregarConjuntoBorro(const TListaConjuntoBorroso& lista);
    /// Clears the chart and its points, titles it with the variable's name and draws its sets.
    void agregarVariableLinguistica(const TVariableLinguistica& variableLinguistica);
    void agregarDifusor(const TDifusor& difusor, double puntoReferencia);
    /// The clipped consequent of the rule's last evaluation.
    void dibujarReglas(const TRegla& regla);
    /// The aggregated output of the variable's last inference. Raises TErrorFis 1070 for a
    /// missing variable.
    void dibujarReglas(const TVariableLinguistica* variableLinguistica, TOperadoresFIS& operadores);
    /// A curve computed beforehand (a step-by-step run keeps its own), with the left axis it
    /// asks for (0 to 1 when it asks for none).
    void dibujarCurva(const TCurvaFis& Curva, int Grosor);
    /// The cut of output variableS along input variableX (16 evaluations). Raises what the
    /// engine raises (CurvaCorte); the chart is then empty.
    void dibujarContorno(TFIS& Fis, const std::string& variableX,
                         const std::string& variableQuieta, const std::string& variableS,
                         const std::string& valoresVariablesQuietas, double valorY);

    /// Marks the parameter points of the set of that exact name, or of all when blank.
    void pintarPuntos(const std::string& nombreSerie);
    /// Marks crisp values: a line from the bottom of the plot up to each (X[i], Y[i]).
    void pintarLinea(const std::vector<double>& X, const std::vector<double>& Y);
    /// Forgets the recorded points and their marks.
    void reiniciarPuntos();
    /// Removes every series, marks and lines.
    void BorrarGrafica();
    /// Shows X from Minimo to Maximo whatever the curves cover (a variable's universe); an
    /// empty range leaves the axis automatic.
    void FijarEjeX(double Minimo, double Maximo);

    const std::vector<TPuntoEspecialFis>& Puntos() const { return FPuntos; }
    /// The recorded points marked now.
    std::vector<TPuntoEspecialFis> PuntosMarcados() const;
    const std::vector<TPuntoFis>& Lineas() const { return FLineas; }
    /// The index of the series titled so (exactly), or -1.
    int SerieDe(const std::string& Titulo) const;
    /// The colour series get in turn.
    static QColor ColorSerie(int Indice);

    /// The owner's handlers of the mouse over the chart (dragging sets): a press gives the
    /// series under the pointer (-1 for none) and the pointer's X in data units.
    void SetOnPulsarSerie(std::function<void(int Serie, double X)> F) { FOnPulsar = std::move(F); }
    void SetOnMoverRaton(std::function<void(double X, Qt::MouseButtons)> F)
    {
        FOnMover = std::move(F);
    }
    void SetOnSoltarRaton(std::function<void()> F) { FOnSoltar = std::move(F); }

private:
    TSerieChart* AgregarCurva(const TCurvaFis& Curva, int Grosor, int Lugar = -1);
    void FijarEjeIzquierdo(double Minimo, double Maximo);
    void PintarEncima(const TChart& Chart, QPainter& P) const;
    void ActualizarCursor(QPointF Pixel);

    double Fpaso = 1;
    std::vector<TPuntoEspecialFis> FPuntos;
    bool FMarcar = false;
    std::string FNombreMarcado;
    std::vector<TPuntoFis> FLineas;
    std::function<void(int, double)> FOnPulsar;
    std::function<void(double, Qt::MouseButtons)> FOnMover;
    std::function<void()> FOnSoltar;
};
