/*
 * Turns a fuzzy system into a grid of output values by evaluating it once per cell, with two
 * inputs moving and the others fixed. The fixed values come from one helper, which also serves the
 * function that shows them as text, so both agree. The sampling runs in the caller's thread, while
 * the class below runs it on a private copy in a worker thread. Caller and worker share two atomic
 * flags: one asks the loop to stop, the other tells whether a run is still going. Each new run
 * must first stop and join the previous one, because both use the same copy and the same thread
 * member.
 */
#include "Fis/USuperficieFis.h"

#include "Fis/UFIS.h"
#include "Fis/UFuncionMembresia.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UError.h"

#include <algorithm>

namespace {

double Medio(const TDominio& D)
{
    return (D.LimiteInferior() + D.LimiteSuperior()) / 2;
}

/// The values of the inputs other than X and Y, in input order.
ArrayOfExtended ValoresQuietos(TFIS& Fis, const TVariableLinguistica* X,
                               const TVariableLinguistica* Y, const std::string& Quietas)
{
    std::string normalizado;
    ArrayOfExtended numeros;
    LeerListaDeValores(Quietas, normalizado, numeros);
    ArrayOfExtended r;
    TListaVariableLinguistica& entradas = Fis.VariablesDeEntrada();
    for (int i = 0; i < entradas.Count(); ++i) {
        const TVariableLinguistica* v = entradas.get(i);
        if (v == X || v == Y)
            continue;
        // The size of r doubles as the index of the next number, so skipped inputs use none up.
        // With inputs A, B, C, D, X = A, Y = C and the single number 5, B gets 5 and D the middle
        // of its universe.
        r.push_back(r.size() < numeros.size() ? numeros[r.size()] : Medio(v->dominio()));
    }
    return r;
}

} // namespace

std::string getValoresQuietas(TFIS& Fis, const std::string& VariableX,
                              const std::string& VariableY, const std::string& Quietas)
{
    TListaVariableLinguistica& entradas = Fis.VariablesDeEntrada();
    // A name that matches no input gives a null pointer, which equals no variable, so nothing is
    // skipped for it.
    const ArrayOfExtended v =
        ValoresQuietos(Fis, entradas.get(VariableX), entradas.get(VariableY), Quietas);
    std::string r = "[";
    for (size_t i = 0; i < v.size(); ++i)
        r += (i > 0 ? "," : "") + NumeroATexto(v[i]);
    return r + "]";
}

TSuperficieFis MuestrearSuperficie(TFIS& Fis, const std::string& VariableX,
                                   const std::string& VariableY, const std::string& VariableS,
                                   const std::string& Quietas, const std::atomic<bool>& Parar,
                                   const TEventoMensaje& Progreso)
{
    TListaVariableLinguistica& entradas = Fis.VariablesDeEntrada();
    const TVariableLinguistica* x = entradas.get(VariableX);
    const TVariableLinguistica* s = Fis.VariablesDeSalida().get(VariableS);
    if (!x)
        throw TErrorFis(1070, VariableX);
    if (!s)
        throw TErrorFis(1070, VariableS);
    const TVariableLinguistica* y = entradas.get(VariableY);
    // A Y that is X, or none, walks X itself along the rows' direction.
    if (!y || entradas.Count() < 2)
        y = x;

    TSuperficieFis r;
    r.XMin = x->dominio().LimiteInferior();
    r.XMax = x->dominio().LimiteSuperior();
    r.YMin = y->dominio().LimiteInferior();
    r.YMax = y->dominio().LimiteSuperior();
    r.SMin = s->dominio().LimiteInferior();
    r.SMax = s->dominio().LimiteSuperior();
    r.Valores.assign(TSuperficieFis::kCeldas, Medio(s->dominio()));

    // X first and Y second, the others after them in input order; a Y that is X keeps its place.
    Arrayofstring nombres;
    ArrayOfExtended datos;
    size_t posicionX = 0, posicionY = 0;
    if (y != x) {
        nombres = {x->nombreVariableLinguistica(), y->nombreVariableLinguistica()};
        datos = {r.XMin, r.YMin};
        posicionY = 1;
    }
    // Must come after Y has been settled: the loop below skips the same inputs in the same order,
    // which keeps k within this list.
    const ArrayOfExtended quietos = ValoresQuietos(Fis, x, y, Quietas);
    size_t k = 0;
    for (int i = 0; i < entradas.Count(); ++i) {
        const TVariableLinguistica* v = entradas.get(i);
        if (v == x && y == x) {
            posicionX = posicionY = nombres.size();
            nombres.push_back(v->nombreVariableLinguistica());
            datos.push_back(r.XMin);
        } else if (v != x && v != y) {
            nombres.push_back(v->nombreVariableLinguistica());
            datos.push_back(quietos[k++]);
        }
    }

    const auto avisar = [&] {
        if (!Progreso)
            return;
        // The count is read from r at each call, so the same lambda serves the opening report and
        // the one after each cell.
        TMensaje m = CrearMensaje(0, TSuperficieFis::kCeldas, r.Evaluadas, nullptr);
        Progreso(m);
    };
    avisar();
    // The stored spelling is used for looking up results, since VariableS may differ from it in
    // case.
    const std::string salida = s->nombreVariableLinguistica();
    // An error keeps the cells done so far. The try also covers an exception from Progreso inside
    // the loop, but not one from the opening report, which passes to the caller.
    try {
        for (int i = 1; i <= TSuperficieFis::kLado; ++i)
            for (int j = 1; j <= TSuperficieFis::kLado; ++j) {
                if (Parar)
                    return r;
                datos[posicionX] = r.X(i);
                datos[posicionY] = r.Y(j);  // after X: a Y that is X walks along the row
                TListaUnidad valores;
                // When the evaluation answers false or gives no value for the output, the cell
                // keeps the middle of the output's universe and the range stays as it was, yet the
                // cell still counts as done.
                if (Fis.Evaluar(nombres, datos, valores))
                    if (const int n = valores.getIndice(salida); n >= 0) {
                        const double v = valores.Get(n).valor();
                        r.Valores[TSuperficieFis::Indice(i, j)] = v;
                        // The range only widens from 0 to 100: a value of 40 changes nothing,
                        // while -5 moves ZMin to -5.
                        r.ZMin = std::min(r.ZMin, v);
                        r.ZMax = std::max(r.ZMax, v);
                    }
                ++r.Evaluadas;
                avisar();
            }
    } catch (const std::exception& e) {
        r.Error = e.what();
    }
    return r;
}

// TMuestreoSuperficieFis -------------------------------------------------------------------------

TMuestreoSuperficieFis::~TMuestreoSuperficieFis()
{
    // The worker uses members through this, so it must have ended before they are destroyed.
    Parar();
    Esperar();
}

// Does nothing when no thread was started or it was already joined. It must not be called from
// Progreso or AlTerminar: they run on FHilo, and a thread cannot join itself.
void TMuestreoSuperficieFis::Esperar()
{
    if (FHilo.joinable())
        FHilo.join();
}

void TMuestreoSuperficieFis::Iniciar(TFIS& Fis, const std::string& VariableX,
                                     const std::string& VariableY, const std::string& VariableS,
                                     const std::string& Quietas, TEventoMensaje Progreso,
                                     std::function<void(TSuperficieFis)> AlTerminar)
{
    // Assigning to FHilo while it is still joinable would end the program, and replacing FCopia
    // would pull the system from under a running worker.
    Parar();
    Esperar();
    // Checked here as well as in MuestrearSuperficie, because an exception raised in the worker
    // would reach the caller only as text in Error.
    if (!Fis.VariablesDeEntrada().get(VariableX))
        throw TErrorFis(1070, VariableX);
    if (!Fis.VariablesDeSalida().get(VariableS))
        throw TErrorFis(1070, VariableS);
    FCopia = Fis.Copia();
    // Cleared only after the join; left set, it would end the new run before its first cell.
    FParar = false;
    // Set before the thread exists, so that a worker that finishes at once cannot have its false
    // overwritten.
    FEnCurso = true;
    FHilo = std::thread([this, VariableX, VariableY, VariableS, Quietas,
                         Progreso = std::move(Progreso), AlTerminar = std::move(AlTerminar)] {
        TSuperficieFis r;
        try {
            r = MuestrearSuperficie(*FCopia, VariableX, VariableY, VariableS, Quietas, FParar,
                                    Progreso);
        } catch (const std::exception& e) {
            r.Error = e.what();
        }
        try {
            if (AlTerminar)
                AlTerminar(std::move(r));
        } catch (...) {
            // Nothing leaves a thread body; the receiver reports its own failures.
        }
        // Comes last, so EnCurso still answers true while AlTerminar runs.
        FEnCurso = false;
    });
}
