#include "Motor/UPlanEvaluacion.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/FCAritmetica.h"
#include "Formulas/UEvaluador.h"
#include "Formulas/UFunciones.h"
#include "Motor/UElementosEvaluacion.h"
#include "Motor/UEvaluacionCompilada.h"
#include "Motor/UManejadorEvaluacion.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

using namespace FCAritmetica;

namespace {

// The plan's own instructions, beside the formula instructions it keeps as they are (copies,
// reductions, arithmetic, comparisons): numbered right after the formula operators, so that one
// jump table dispatches them all.
enum TOperacionPlan : uint8_t {
    plPropio = opDistinto + 1, // the manager evaluates element A
    plCargar,                  // pushes *P, a feeder's value, which must be finite
    plCargarReservado,         // pushes *P, a reserved value as it stands
    plCargarIteracion,         // pushes *N, the step number
    plCargarVirtual,           // pushes the value of read A, which must be finite
    plConstante,               // pushes K
    plGuardar,                 // pops the component's value, which must be finite, into *D
    plNivel,                   // the Euler step of level A
    plNivelInicio,             // a scalar level's stock: r := *P
    plNivelSumar,              // r += *P * DT
    plNivelRestar,             // r -= *P * DT
    plNivelFin,                // r, which must be finite, into *D
    plNivelSumarFin,           // plNivelSumar, then plNivelFin into the D of the next instruction
    plNivelRestarFin,          // plNivelRestar, then plNivelFin into the D of the next instruction
    plCopiar,                  // plCargar, then plGuardar into the D of the next instruction
    // The arithmetic operator on the top of the stack and *P (a feeder's value, which must be
    // finite) or K: plCargar or plConstante followed by the operator.
    plSumarCargado,
    plRestarCargado,
    plMultiplicarCargado,
    plDividirCargado,
    plSumarConstante,
    plRestarConstante,
    plMultiplicarConstante,
    plDividirConstante,
    plInterna, // the built-in function whose formula instruction is B
    plFuncion, // the evaluator's function A (FFunciones) replaces the values it takes
    plPrimera, // an element's first evaluation: the manager's when *E says it is past
    plMarcar,  // *E := true: the element's first evaluation is done
    plFin,
};

constexpr int32_t kReservados = 5; // %0 to %4: T, DT, VINICIAL, VFINAL, NITERACION

// A := A op B for op 0 to 3 (+, -, *, /) as the formula interpreter computes it; false where
// that raises.
inline bool Operar(int Op, double& A, double B)
{
    double r = 0;
    switch (Op) {
    case 0:
        r = A + B;
        break;
    case 1:
        r = A - B;
        break;
    case 2:
        r = A * B;
        break;
    default:
        if (B == 0)
            return false;
        r = A / B;
        break;
    }
    if (!std::isfinite(r))
        return false;
    A = r;
    return true;
}

} // namespace

struct TPlanEvaluacion::TInstruccion {
    uint8_t Op;
    uint8_t B = 0;
    int32_t A = 0;
    union {
        const double* P;
        double* D;
        const int32_t* N;
        bool* E;
        double K;
    };
    TInstruccion(uint8_t O, int32_t Arg = 0) : Op(O), A(Arg), K(0) {}
};

TPlanEvaluacion::TPlanEvaluacion(TManejadorEvaluacion& Manejador,
                                 const TListaElementosEvaluacion& Lista, TEvaluador& Evaluador,
                                 bool EnCorrida, bool Primero)
    : FManejador(Manejador), FEvaluador(Evaluador), FLista(Lista),
      FGeneracion(GeneracionEvaluacion()), FVersionRegistro(VersionRegistroFunciones())
{
    TomarVersiones();
    FPila.resize(1);
    FUnidades.reserve(static_cast<size_t>(Lista.Count()));
    for (int i = 0; i < Lista.Count(); ++i) {
        TElementoEvaluacion* e = Lista.Get(i);
        const size_t inicio = FCodigo.size();
        const size_t virtuales = FVirtuales.size();
        bool planeado = e->Evaluador() == &FEvaluador && e->Preparado() &&
                        !e->VerificandoEcuaciones() && !Manejador.EvaluacionVigilada(*e);
        if (planeado && !Primero && EnCorrida && !e->FueEvaluado()) {
            planeado = false;
            FProvisional = true;
        }
        if (planeado && Primero) {
            planeado = PlanearPrimera(*e);
        } else if (planeado) {
            switch (e->FormaEnPlan()) {
            case TElementoEvaluacion::fpFija:
                break;
            case TElementoEvaluacion::fpFormula:
                planeado = PlanearFormula(*e);
                break;
            case TElementoEvaluacion::fpNivel:
                planeado = PlanearNivel(static_cast<TElementoEvaluacionNivel&>(*e));
                break;
            default:
                planeado = false;
                break;
            }
        }
        if (planeado) {
            ++FPlaneados;
        } else {
            FCodigo.resize(inicio, TInstruccion(plFin));
            FVirtuales.resize(virtuales);
            FCodigo.emplace_back(plPropio, i);
        }
        FUnidades.push_back({e, static_cast<uint32_t>(FCodigo.size())});
    }
    FCodigo.emplace_back(plFin);
}

TPlanEvaluacion::~TPlanEvaluacion() = default;

void TPlanEvaluacion::TomarVersiones()
{
    FVersionLista = FLista.Version();
    FVersiones.resize(static_cast<size_t>(FLista.Count()));
    for (int i = 0; i < FLista.Count(); ++i)
        FVersiones[static_cast<size_t>(i)] = FLista.Get(i)->Version();
}

void TPlanEvaluacion::Revalidar()
{
    FGeneracion = GeneracionEvaluacion();
    TomarVersiones();
}

bool TPlanEvaluacion::SinCambios() const
{
    // Read first: a change made while the versions are compared moves it again.
    const uint64_t generacion = GeneracionEvaluacion();
    if (generacion == FGeneracion)
        return true;
    if (FLista.Version() != FVersionLista ||
        static_cast<size_t>(FLista.Count()) != FVersiones.size())
        return false;
    for (int i = 0; i < FLista.Count(); ++i)
        if (FLista.Get(i)->Version() != FVersiones[static_cast<size_t>(i)])
            return false;
    FGeneracion = generacion;
    return true;
}

bool TPlanEvaluacion::Vigente() const
{
    return !FProvisional && VersionRegistroFunciones() == FVersionRegistro && SinCambios();
}

void TPlanEvaluacion::Lectura(const TElementoEvaluacion& Alimentador, int32_t Componente, bool Suma)
{
    const double* p = Suma ? nullptr : Alimentador.DireccionValor(Componente);
    if (p != nullptr) {
        TInstruccion& i = FCodigo.emplace_back(plCargar);
        i.P = p;
        return;
    }
    FCodigo.emplace_back(plCargarVirtual, static_cast<int32_t>(FVirtuales.size()));
    FVirtuales.push_back({&Alimentador, Componente, Suma});
}

// Each component's program, its reserved values and slots read in place.
bool TPlanEvaluacion::PlanearFormula(TElementoEvaluacion& Elemento)
{
    if (Elemento.FDefinicion.empty() || !Elemento.AdmiteRutaCompilada() || !Elemento.FCompilada ||
        !Elemento.FCompilada->Vigente(Elemento.Dimension(),
                                      Elemento.TenerEnCuentaElementosObligatorios))
        return false;
    std::vector<TEvaluacionCompilada::TLecturaRanura> ranuras;
    for (int32_t k = 0; k < Elemento.Dimension(); ++k) {
        const TFormulaCompilerE* programa = Elemento.FCompilada->ProgramaDirecto(k, ranuras);
        if (programa == nullptr)
            return false;
        for (const auto& r : ranuras)
            if (r.Alimentador == &Elemento) // it would read what it writes
                return false;
        FPila.resize(std::max(FPila.size(), programa->ProfundidadPila()));
        const size_t componente = FCodigo.size(); // the component's first instruction
        const std::vector<double>& constantes = programa->Constantes();
        for (const TInstruccionFC& ins : programa->Codigo()) {
            switch (ins.Op) {
            case opRetorno: {
                double* destino = &Elemento.Valores[static_cast<size_t>(k)].Valor;
                if (FCodigo.size() == componente + 1 && FCodigo.back().Op == plCargar) {
                    FCodigo.back().Op = plCopiar; // the component is one feeder's value
                    FCodigo.emplace_back(plFin).D = destino;
                } else {
                    FCodigo.emplace_back(plGuardar).D = destino;
                }
                break;
            }
            case opSumar:
            case opRestar:
            case opMultiplicar:
            case opDividir:
                if (FCodigo.size() > componente &&
                    (FCodigo.back().Op == plCargar || FCodigo.back().Op == plConstante)) {
                    const bool cargado = FCodigo.back().Op == plCargar;
                    FCodigo.back().Op = static_cast<uint8_t>(
                        (cargado ? plSumarCargado : plSumarConstante) + (ins.Op - opSumar));
                } else {
                    FCodigo.emplace_back(ins.Op, ins.A);
                }
                break;
            case opConstante: {
                TInstruccion& i = FCodigo.emplace_back(plConstante);
                i.K = constantes.at(static_cast<size_t>(ins.A));
                break;
            }
            case opArgumento: {
                const int32_t a = ins.A;
                if (a == 4) {
                    FCodigo.emplace_back(plCargarIteracion).N = &FEvaluador.VNI;
                } else if (a >= 0 && a < 4) {
                    const double* reservados[] = {&FEvaluador.VT, &FEvaluador.VDT,
                                                  &FEvaluador.VINICIAL, &FEvaluador.VFINAL};
                    FCodigo.emplace_back(plCargarReservado).P = reservados[a];
                } else if (a >= kReservados &&
                           static_cast<size_t>(a - kReservados) < ranuras.size()) {
                    const auto& r = ranuras[static_cast<size_t>(a - kReservados)];
                    Lectura(*r.Alimentador, r.Componente, r.Suma);
                } else {
                    return false;
                }
                break;
            }
            case opVariable: {
                // The evaluator knows TRUE and FALSE; any other name makes the equation fail.
                const std::string& nombre = programa->NameList().at(static_cast<size_t>(ins.A));
                if (IgualesSinMayusculas(nombre, "TRUE"))
                    FCodigo.emplace_back(plConstante).K = 1;
                else if (IgualesSinMayusculas(nombre, "FALSE"))
                    FCodigo.emplace_back(plConstante).K = 0;
                else
                    return false;
                break;
            }
            case opFuncion: {
                // A function that draws at random is left out: a failure after it would draw
                // again when the manager evaluates the element.
                const std::string& nombre = programa->NameList().at(static_cast<size_t>(ins.A));
                if (ins.B < 1 || !TEvaluador::FuncionSinAzar(nombre, static_cast<size_t>(ins.B)))
                    return false;
                FCodigo.emplace_back(plFuncion, static_cast<int32_t>(FFunciones.size()));
                FFunciones.push_back({nombre, ins.B});
                break;
            }
            default:
                if (ins.Op >= kOpInterna)
                    FCodigo.emplace_back(plInterna, ins.A).B = ins.Op;
                else
                    FCodigo.emplace_back(ins.Op, ins.A);
                break;
            }
        }
    }
    return true;
}

// A run's first evaluation of a plain equation, a parameter or a level with no initial value set
// from outside: the equation's program, then a level's stock from it.
bool TPlanEvaluacion::PlanearPrimera(TElementoEvaluacion& Elemento)
{
    const bool nivel = typeid(Elemento) == typeid(TElementoEvaluacionNivel);
    if (!nivel && typeid(Elemento) != typeid(TElementoEvaluacion) &&
        typeid(Elemento) != typeid(TElementoEvaluacionParametro))
        return false;
    for (int32_t k = 0; k < Elemento.Dimension(); ++k)
        if (Elemento.TieneValorInicialFijado(k))
            return false;
    if (!Elemento.FCompilada) { // compiled at its first evaluation: planned at the next build
        FProvisional = true;
        return false;
    }
    FCodigo.emplace_back(plPrimera).E = &Elemento.YaFueEvaluado;
    if (!PlanearFormula(Elemento))
        return false;
    if (nivel) {
        auto& n = static_cast<TElementoEvaluacionNivel&>(Elemento);
        const size_t componentes = std::min(n.Resultado.size(), n.Valores.size());
        for (size_t i = 0; i < componentes; ++i) {
            FCodigo.emplace_back(plCopiar).P = &n.Valores[i].Valor;
            FCodigo.emplace_back(plFin).D = &n.Resultado[i];
        }
    }
    FCodigo.emplace_back(plMarcar).E = &Elemento.YaFueEvaluado;
    return true;
}

// The terms of EulerCalcularFlujos in its order: per component, the inflows added, then the
// outflows subtracted, each flow's components as RecorrerFlujo takes them.
bool TPlanEvaluacion::PlanearNivel(TElementoEvaluacionNivel& Nivel)
{
    if (Nivel.FMetodo != mi_Euler || Nivel.FLectorFlujo || Nivel.Resultado.empty())
        return false;
    if (PlanearNivelEscalar(Nivel))
        return true;
    TNivel n{Nivel.Resultado.data(), static_cast<uint32_t>(Nivel.Resultado.size()),
             static_cast<uint32_t>(FRangos.size())};
    FRangos.push_back(static_cast<uint32_t>(FTerminos.size()));
    for (uint32_t k = 0; k < n.Componentes; ++k) {
        const auto i = static_cast<int32_t>(k);
        for (const bool resta : {false, true}) {
            const TListaElementosEvaluacion& flujos = resta ? Nivel.ListaMenos : Nivel.ListaMas;
            for (int f = 0; f < flujos.Count(); ++f) {
                const TElementoEvaluacion* flujo = flujos.Get(f);
                const int32_t dimension = flujo->Dimension();
                if (dimension < 1)
                    continue;
                const int32_t desde = n.Componentes == 1 ? 0 : std::min(i, dimension - 1);
                const int32_t hasta = n.Componentes == 1 ? dimension : desde + 1;
                for (int32_t c = desde; c < hasta; ++c)
                    FTerminos.push_back({flujo->DireccionValor(c), flujo, c, resta});
            }
        }
        FRangos.push_back(static_cast<uint32_t>(FTerminos.size()));
    }
    FCodigo.emplace_back(plNivel, static_cast<int32_t>(FNiveles.size()));
    FNiveles.push_back(n);
    if (n.Componentes > 1)
        FNuevo.resize(std::max<size_t>(FNuevo.size(), n.Componentes));
    return true;
}

// A scalar level whose flows are all read in place: its sum written out in the code.
bool TPlanEvaluacion::PlanearNivelEscalar(TElementoEvaluacionNivel& Nivel)
{
    if (Nivel.Resultado.size() != 1)
        return false;
    const size_t inicio = FCodigo.size();
    FCodigo.emplace_back(plNivelInicio).P = Nivel.Resultado.data();
    for (const bool resta : {false, true}) {
        const TListaElementosEvaluacion& flujos = resta ? Nivel.ListaMenos : Nivel.ListaMas;
        for (int f = 0; f < flujos.Count(); ++f) {
            const TElementoEvaluacion* flujo = flujos.Get(f);
            for (int32_t c = 0; c < flujo->Dimension(); ++c) {
                const double* p = flujo->DireccionValor(c);
                if (p == nullptr) {
                    FCodigo.resize(inicio, TInstruccion(plFin));
                    return false;
                }
                FCodigo.emplace_back(resta ? plNivelRestar : plNivelSumar).P = p;
            }
        }
    }
    if (FCodigo.back().Op == plNivelSumar || FCodigo.back().Op == plNivelRestar) {
        FCodigo.back().Op = FCodigo.back().Op == plNivelSumar ? plNivelSumarFin : plNivelRestarFin;
        FCodigo.emplace_back(plFin).D = Nivel.Resultado.data();
    } else {
        FCodigo.emplace_back(plNivelFin).D = Nivel.Resultado.data();
    }
    return true;
}

bool TPlanEvaluacion::PasoNivel(const TNivel& Nivel)
{
    const double dt = FEvaluador.VDT;
    const uint32_t* rangos = FRangos.data() + Nivel.Rangos;
    for (uint32_t k = 0; k < Nivel.Componentes; ++k) {
        double r = Nivel.Stock[k];
        for (uint32_t t = rangos[k]; t < rangos[k + 1]; ++t) {
            const TTerminoNivel& termino = FTerminos[t];
            const double v = termino.Direccion ? *termino.Direccion
                                               : termino.Flujo->GetValor(termino.Componente);
            if (termino.Resta)
                r -= v * dt;
            else
                r += v * dt;
        }
        if (!std::isfinite(r))
            return false;
        if (Nivel.Componentes == 1) {
            Nivel.Stock[0] = r;
            return true;
        }
        FNuevo[k] = r;
    }
    std::copy_n(FNuevo.begin(), Nivel.Componentes, Nivel.Stock);
    return true;
}

int32_t TPlanEvaluacion::Correr(uint32_t& Pc)
{
    const TInstruccion* ip = FCodigo.data() + Pc;
    double* const pila = FPila.data();
    double* s = pila; // the next free slot; the top is s[-1]
    const double dt = FEvaluador.VDT;
    double r = 0; // a scalar level's sum
    try {
        for (;; ++ip) {
            switch (ip->Op) {
            case plPropio:
                goto Propio;
            case plCargar: {
                const double v = *ip->P;
                if (!std::isfinite(v))
                    goto Propio;
                *s++ = v;
                break;
            }
            case plCargarReservado:
                *s++ = *ip->P;
                break;
            case plCargarIteracion:
                *s++ = static_cast<double>(*ip->N);
                break;
            case plCargarVirtual: {
                const TLecturaVirtual& l = FVirtuales[static_cast<size_t>(ip->A)];
                const double v = l.Suma ? l.Elemento->SumaRetardo(l.Componente)
                                        : l.Elemento->GetValor(l.Componente);
                if (!std::isfinite(v))
                    goto Propio;
                *s++ = v;
                break;
            }
            case plConstante:
                *s++ = ip->K;
                break;
            case plGuardar: {
                const double v = *--s;
                if (!std::isfinite(v))
                    goto Propio;
                *ip->D = v;
                break;
            }
            case plNivel:
                if (!PasoNivel(FNiveles[static_cast<size_t>(ip->A)]))
                    goto Propio;
                break;
            case plNivelInicio:
                r = *ip->P;
                break;
            case plNivelSumar:
                r += *ip->P * dt;
                break;
            case plNivelRestar:
                r -= *ip->P * dt;
                break;
            case plNivelFin:
                if (!std::isfinite(r))
                    goto Propio;
                *ip->D = r;
                break;
            case plNivelSumarFin:
                r += *ip->P * dt;
                if (!std::isfinite(r))
                    goto Propio;
                ++ip;
                *ip->D = r;
                break;
            case plNivelRestarFin:
                r -= *ip->P * dt;
                if (!std::isfinite(r))
                    goto Propio;
                ++ip;
                *ip->D = r;
                break;
            case plCopiar: {
                const double v = *ip->P;
                if (!std::isfinite(v))
                    goto Propio;
                ++ip;
                *ip->D = v;
                break;
            }
            case plSumarCargado:
            case plRestarCargado:
            case plMultiplicarCargado:
            case plDividirCargado: {
                const double v = *ip->P;
                if (!std::isfinite(v) || !Operar(ip->Op - plSumarCargado, s[-1], v))
                    goto Propio;
                break;
            }
            case plSumarConstante:
            case plRestarConstante:
            case plMultiplicarConstante:
            case plDividirConstante:
                if (!Operar(ip->Op - plSumarConstante, s[-1], ip->K))
                    goto Propio;
                break;
            case plFin:
                return -1;
            case opCopia:
                *s = pila[ip->A];
                ++s;
                break;
            case opReducir:
                s[-1 - ip->A] = s[-1];
                s -= ip->A;
                break;
            case opSumar: {
                --s;
                const double r = s[-1] + s[0];
                if (!std::isfinite(r))
                    goto Propio;
                s[-1] = r;
                break;
            }
            case opRestar: {
                --s;
                const double r = s[-1] - s[0];
                if (!std::isfinite(r))
                    goto Propio;
                s[-1] = r;
                break;
            }
            case opMultiplicar: {
                --s;
                const double r = s[-1] * s[0];
                if (!std::isfinite(r))
                    goto Propio;
                s[-1] = r;
                break;
            }
            case opDividir:
                --s;
                if (s[0] == 0)
                    goto Propio;
                s[-1] = Dividir(s[-1], s[0]);
                break;
            case opPotencia:
                --s;
                s[-1] = Potencia(s[-1], s[0]);
                break;
            case opMayor:
            case opMenor:
            case opMayorIgual:
            case opMenorIgual:
            case opIgual:
            case opDistinto:
                --s;
                s[-1] = Comparar(ip->Op, s[-1], s[0]);
                break;
            case plFuncion: {
                const TFuncion& f = FFunciones[static_cast<size_t>(ip->A)];
                double* argumentos = s - f.Aridad;
                FEvaluador.ErrorEvaluacion = false;
                const double v = FEvaluador.ValorDeFuncion(
                    f.Nombre, std::span<const double>(argumentos, static_cast<size_t>(f.Aridad)));
                if (FEvaluador.ErrorEvaluacion || !std::isfinite(v))
                    goto Propio;
                *argumentos = v;
                s = argumentos + 1;
                break;
            }
            case plPrimera:
                if (*ip->E)
                    goto Propio;
                break;
            case plMarcar:
                *ip->E = true;
                break;
            case plInterna:
                OperacionInterna(ip->B, ip->A, s);
                break;
            default:
                throw TErrorProgramacion("Error Programacion: instruccion de plan invalida");
            }
        }
    } catch (const std::exception&) {
        // the manager's evaluation meets the same failure and reports it
    }
Propio:
    // The element whose instructions hold ip: the first to end after it.
    const auto posicion = static_cast<uint32_t>(ip - FCodigo.data());
    const auto u = std::upper_bound(
        FUnidades.begin(), FUnidades.end(), posicion,
        [](uint32_t Posicion, const TUnidad& Unidad) { return Posicion < Unidad.Siguiente; });
    Pc = u->Siguiente;
    return static_cast<int32_t>(u - FUnidades.begin());
}

bool TPlanEvaluacion::Ejecutar(std::string& Elemento_ERROR)
{
    uint32_t pc = 0;
    for (;;) {
        const int32_t unidad = Correr(pc);
        if (unidad < 0)
            return true;
        TElementoEvaluacion* e = FUnidades[static_cast<size_t>(unidad)].Elemento;
        if (!FManejador.Evaluar(e)) {
            Elemento_ERROR = e->Nombre();
            return false;
        }
    }
}
