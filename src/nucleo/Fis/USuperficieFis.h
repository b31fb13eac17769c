#pragma once

// The control surface of a fuzzy system without its drawing: the crisp value of one output over
// a 30 by 30 grid of two inputs, every other input held still, sampled with a stop flag and
// progress reports; and the worker that samples a private copy of the system on its own thread
// so that the window stays responsive and the system can be edited meanwhile.
//
//     TMuestreoSuperficieFis m;
//     m.Iniciar(fis, "TEMP", "HUMEDAD", "VENTILADOR", "",
//               [](TMensaje& M) { ... },                       // worker thread
//               [](TSuperficieFis S) { ... });                 // worker thread, at the end
//     m.Parar();                                               // any time; the grid stays partial

#include "Comunes/UMensaje.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TFIS;

/// The sampled surface. Cells count from 1; cell (i, j) is at X = XMin + (i - 1) dX and
/// Y = YMin + (j - 1) dY with dX, dY a thirtieth of the universes: the upper bounds are never
/// sampled.
struct TSuperficieFis {
    static constexpr int kLado = 30;
    static constexpr int kCeldas = kLado * kLado;

    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    /// The output's universe, whose middle every cell holds until it is evaluated.
    double SMin = 0, SMax = 0;
    /// The values' range, starting at [0, 100] and widened to every value found.
    double ZMin = 0, ZMax = 100;
    std::vector<double> Valores = std::vector<double>(kCeldas, 0.0);
    int Evaluadas = 0;
    /// Set when the sampling stopped on an error: its text.
    std::string Error;

    double Celda(int I, int J) const { return Valores[Indice(I, J)]; }
    double X(int I) const { return XMin + (I - 1) * ((XMax - XMin) / kLado); }
    double Y(int J) const { return YMin + (J - 1) * ((YMax - YMin) / kLado); }
    static size_t Indice(int I, int J) { return static_cast<size_t>((I - 1) * kLado + (J - 1)); }
};

/// The values the inputs other than X and Y take, as "[v1,v2,...]" ("[]" when there is none):
/// the numbers of Quietas in input order, the middle of the universe for those the list does not
/// reach (or when it holds anything but numbers). Names are compared ignoring case.
std::string getValoresQuietas(TFIS& Fis, const std::string& VariableX,
                              const std::string& VariableY, const std::string& Quietas);

/// Samples output S over inputs X and Y row by row (30 X positions, 30 Y positions each),
/// reading Parar before every evaluation and leaving off when it is set. Progreso gets message 0
/// with Parametro1 900 and Parametro2 the cells done, once before the first evaluation and after
/// each. A Y that names no input, or names X, or a system of one input, gives rows that are each
/// the curve of X along Y. Raises TErrorFis 1070 for a missing X or S before anything is
/// evaluated; an evaluation's error ends the sampling and is kept in Error.
TSuperficieFis MuestrearSuperficie(TFIS& Fis, const std::string& VariableX,
                                   const std::string& VariableY, const std::string& VariableS,
                                   const std::string& Quietas, const std::atomic<bool>& Parar,
                                   const TEventoMensaje& Progreso);

/// One sampling at a time on a thread of its own, on a copy of the system taken when it starts.
class TMuestreoSuperficieFis {
public:
    TMuestreoSuperficieFis() = default;
    /// Stops and waits for the sampling under way.
    ~TMuestreoSuperficieFis();
    TMuestreoSuperficieFis(const TMuestreoSuperficieFis&) = delete;
    TMuestreoSuperficieFis& operator=(const TMuestreoSuperficieFis&) = delete;

    /// Stops and waits for a sampling under way, copies the system and starts. Raises TErrorFis
    /// 1070 for a missing X or S, from the caller's thread. Progreso and AlTerminar run on the
    /// sampling thread; AlTerminar once, with whatever was sampled, also after Parar.
    void Iniciar(TFIS& Fis, const std::string& VariableX, const std::string& VariableY,
                 const std::string& VariableS, const std::string& Quietas,
                 TEventoMensaje Progreso, std::function<void(TSuperficieFis)> AlTerminar);
    /// Asks the sampling to stop before its next evaluation; does not wait.
    void Parar() { FParar = true; }
    /// Waits until the sampling has ended.
    void Esperar();
    bool EnCurso() const { return FEnCurso; }

private:
    std::unique_ptr<TFIS> FCopia;
    std::atomic<bool> FParar{false};
    std::atomic<bool> FEnCurso{false};
    std::thread FHilo;
};
