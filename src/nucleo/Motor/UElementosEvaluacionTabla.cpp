// Table functions, parameters and previous values.

#include "Motor/UElementosEvaluacion.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UOperacionTablas.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <algorithm>
#include <typeinfo>
#include <cstdint>
#include <exception>
#include <limits>

namespace {

using TInterpolacion = double (*)(const TDataTabla&, double);

// The lookup a definition names: the first of the three that occurs in it.
TInterpolacion InterpolacionDe(const std::string& Definicion)
{
    // The names are looked for anywhere in the text and in this order, so a definition containing
    // two of them uses the one tested first, not the one written first.
    if (Definicion.find("INTLINEAL") != std::string::npos)
        return InterpolarLineal;
    if (Definicion.find("INTSPLINE") != std::string::npos)
        return InterpolarSpline;
    if (Definicion.find("INTPASO") != std::string::npos)
        return InterpolarPaso;
    return nullptr;
}

// The message of a table that fails while equations are checked. Shown and logged with the
// texts of the unexpected-error message, but it is an expected fault of the model: it must not
// count towards the burst of unexpected errors that ends the program.
void AvisarErrorTabla(const std::string& Texto)
{
    const std::string titulo = TextoMensaje(1055);
    const std::string extra = "Error de tabla desconocido: " + Texto;
    RegistrarEvento("{[1055]" + titulo + "}" + extra);
    MostrarMensaje(titulo + "\r\n" + extra, true);
}

// Fills Tabla from the literal arguments of INTLINEAL, INTSPLINE or INTPASO: method, x of the
// first point, x step, y values. False for a definition of another shape.
bool LeerTabla(const std::string& Definicion, TDataTabla& Tabla)
{
    const Arrayofstring tokens = SepararTokens(Definicion);
    if (tokens.empty())
        return false;
    const std::string primero = MayusculasAZ(tokens.front());
    if ((primero != "INTLINEAL" && primero != "INTSPLINE" && primero != "INTPASO") ||
        tokens.back() != ")")
        return false;
    const Arrayofstring argumentos =
        SepararArgumentos(tokens, 2, static_cast<int32_t>(tokens.size()) - 2);
    // The same table object is filled again at every preparation, so old points and spline data
    // must go before new ones are added.
    Tabla.ResetValues();
    Tabla.FreeDataSpline();
    if (argumentos.size() < 3)
        return false;
    int32_t metodo = 0;
    // The method is stored in an int8_t. Without the range test 200 would be cut down to another
    // number instead of being refused.
    if (!EsNumeroEntero(argumentos[0], metodo) || metodo < std::numeric_limits<int8_t>::min() ||
        metodo > std::numeric_limits<int8_t>::max())
        return false;
    Tabla.MetExtrapol = static_cast<int8_t>(metodo);
    if (!EsNumeroReal(argumentos[1], Tabla.ValIni) || !EsNumeroReal(argumentos[2], Tabla.DeltaData))
        return false;
    // From the fourth argument on come the y values, spaced by the step: INTLINEAL(0, 10, 5, 1, 3,
    // 7) puts 1, 3 and 7 at x = 10, 15 and 20. A single one that is not a number rejects the whole
    // table.
    for (size_t i = 3; i < argumentos.size(); ++i) {
        double y = 0.0;
        if (!EsNumeroReal(argumentos[i], y))
            return false;
        Tabla.Add(y);
    }
    // The coefficients depend on all the points, so they are computed only after the last one is
    // added.
    if (Definicion.find("INTSPLINE") != std::string::npos)
        Tabla.SetCoefSpline();
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionTabla

TElementoEvaluacionTabla::TElementoEvaluacionTabla() : FTabla(std::make_unique<TDataTabla>()) {}

TElementoEvaluacionTabla::~TElementoEvaluacionTabla() = default;

double TElementoEvaluacionTabla::GetValor(int32_t Indice) const
{
    ComprobarIndice(Indice);
    if (FVerificandoEcuaciones)
        return ValorAleatorioPrueba();
    // A component that has no result yet reads 0.
    if (static_cast<size_t>(Indice) >= Resultado.size())
        return 0.0;
    return Resultado[static_cast<size_t>(Indice)];
}

void TElementoEvaluacionTabla::SetDimension(int32_t Value)
{
    TElementoEvaluacion::SetDimension(Value);
    if (Value <= 0)
        return;
    Resultado.resize(static_cast<size_t>(Value));
    // Trial values fill the results until EvaluarTabla writes the real ones.
    for (double& r : Resultado)
        r = ValorAleatorioPrueba();
}

bool TElementoEvaluacionTabla::Asignar(TElemento* Elemento)
{
    if (Elemento == nullptr)
        return false;
    const auto* exogena = dynamic_cast<const TExogenaDinamico*>(Elemento);
    // Two kinds of element can carry a table: a multiplier, and an exogenous one whose definition
    // mode is a table.
    const bool esTabla =
        Elemento->Tipo() == TTipoElemento::Multiplicador ||
        (exogena != nullptr && exogena->ModoDefinicion() == TModoDefinicion::md_Tabla);
    Asegurar(esTabla, "Este Elemento de evaluación no admite este tipo Elemento");
    if (!TElementoEvaluacion::Asignar(Elemento))
        return false;
    // Cleared before the returns below, so that an element without an incoming line ends with no
    // source name, and Preparar then leaves Fuente null.
    CadenaFuente.clear();
    const TListaConecciones* llegan = Elemento->ListaLlegan();
    if (llegan == nullptr || llegan->Count() == 0)
        return false;
    const TLineaDinamico* linea = llegan->Get(0);
    if (linea == nullptr || linea->Origen() == nullptr)
        return false;
    // Only the first incoming line counts as the input of the table.
    CadenaFuente = linea->Origen()->Identificador();
    return true;
}

bool TElementoEvaluacionTabla::Preparar(const TListaElementosEvaluacion& ListaElementos)
{
    (void)TElementoEvaluacion::Preparar(ListaElementos);
    // A null Fuente is not a failure here; EvaluarTabla then uses the time as x. The result of the
    // method depends only on whether the table could be read.
    Fuente = CadenaFuente.empty() ? nullptr : BuscarAlimentador(CadenaFuente);
    try {
        EstaPreparado = LeerTabla(FDefinicion, *FTabla);
    } catch (const std::exception&) {
        EstaPreparado = false;
    }
    return EstaPreparado;
}

// Once an evaluation has sized the values to the components, later ones keep them in place.
const double* TElementoEvaluacionTabla::DireccionValor(int32_t Indice) const
{
    // A derived class may compute its value in another way, and during checking GetValor gives
    // trial values; in both cases reading memory directly would bypass GetValor. While the two
    // sizes differ, the next evaluation will still resize Resultado and could move it.
    if (typeid(*this) != typeid(TElementoEvaluacionTabla) || FVerificandoEcuaciones ||
        Indice < 0 || Resultado.size() != Valores.size() ||
        static_cast<size_t>(Indice) >= Resultado.size())
        return nullptr;
    return &Resultado[static_cast<size_t>(Indice)];
}

size_t TElementoEvaluacionTabla::ValoresAsentables(TUsoValores Uso) const
{
    // The larger size is reported because the evaluation brings Resultado to the size of Valores:
    // with 1 result and 4 values, room for 4 is needed.
    return Uso == uvPasos ? std::max(Resultado.size(), Valores.size()) : Valores.size();
}

// With room for every component, so that the evaluation that sizes the table's values keeps
// them there.
void TElementoEvaluacionTabla::AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque,
                                              TUsoValores Uso)
{
    if (Uso == uvPasos)
        AsentarEn(Resultado, Bloque, Valores.size());
    else
        AsentarEn(Valores, Bloque);
    // Called once the values have been placed, since addresses given out earlier by DireccionValor
    // may no longer hold.
    CambioParaPlanes();
}

bool TElementoEvaluacionTabla::Evaluarse()
{
    // A table that could not be read is never evaluated, yet the element still counts as evaluated
    // afterwards.
    const bool exito = EstaPreparado && EvaluarTabla();
    YaFueEvaluado = true;
    return exito;
}

bool TElementoEvaluacionTabla::EvaluarTabla()
{
    try {
        // With neither a source nor an evaluator there is no x to look up.
        if (Fuente == nullptr && FEvaluador == nullptr)
            return false;
        const int32_t dimensionFuente = Fuente ? Fuente->Dimension() : 1;
        // Guards the clamp below, where a dimension of 0 would give the index -1.
        if (dimensionFuente < 1)
            return false;
        Resultado.resize(Valores.size());
        const TInterpolacion interpolar = InterpolacionDe(FDefinicion);
        if (interpolar == nullptr)
            return true;
        for (size_t i = 0; i < Resultado.size(); ++i) {
            // Without an input the table is a function of time.
            const double x =
                Fuente ? Fuente->GetValor(std::min(static_cast<int32_t>(i), dimensionFuente - 1))
                       : FEvaluador->VT;
            Resultado[i] = interpolar(*FTabla, x);
        }
        return true;
    } catch (const std::exception& e) {
        // Outside checking the failure is only returned, without a message. Components computed
        // before the exception keep their new values.
        if (FVerificandoEcuaciones)
            AvisarErrorTabla(e.what());
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionParametro

TElementoEvaluacion::TFormaEnPlan TElementoEvaluacionParametro::FormaEnPlan() const
{
    // The fixed form holds for this exact class only; a derived one may change its value and so
    // reports its own form.
    return typeid(*this) == typeid(TElementoEvaluacionParametro) ? fpFija : fpPropia;
}

bool TElementoEvaluacionParametro::Evaluarse()
{
    // Once evaluated, a parameter keeps its value through later steps: its equation is not
    // computed again while the flag stays set.
    if (YaFueEvaluado)
        return true;
    return TElementoEvaluacion::Evaluarse();
}

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionInicial

double TElementoEvaluacionInicial::GetValor(int32_t Indice) const
{
    Asegurar(Indice >= 0 && static_cast<size_t>(Indice) < ValorAnterior.size(),
             "Indice fuera de rango");
    if (FVerificandoEcuaciones)
        return ValorAleatorioPrueba();
    // This is the stored earlier value, not the result of the element's own equation, which lives
    // in Valores.
    return ValorAnterior[static_cast<size_t>(Indice)];
}

const double* TElementoEvaluacionInicial::DireccionValor(int32_t Indice) const
{
    // The same conditions under which GetValor would simply return the stored value; otherwise the
    // caller gets null and has to go through GetValor.
    if (typeid(*this) != typeid(TElementoEvaluacionInicial) || FVerificandoEcuaciones ||
        Indice < 0 || static_cast<size_t>(Indice) >= ValorAnterior.size())
        return nullptr;
    return &ValorAnterior[static_cast<size_t>(Indice)];
}

size_t TElementoEvaluacionInicial::ValoresAsentables(TUsoValores Uso) const
{
    return Uso == uvPasos ? ValorAnterior.size() : Valores.size();
}

void TElementoEvaluacionInicial::AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque,
                                                TUsoValores Uso)
{
    // What the steps use is ValorAnterior; for the other uses it is Valores that is placed.
    AsentarEn(Uso == uvPasos ? ValorAnterior : Valores, Bloque);
    CambioParaPlanes();
}

void TElementoEvaluacionInicial::SetValor(int32_t Indice, double Value)
{
    TElementoEvaluacion::SetValor(Indice, Value);
    // Both copies are set, because GetValor reads ValorAnterior and would otherwise still give the
    // old value.
    if (static_cast<size_t>(Indice) < ValorAnterior.size())
        ValorAnterior[static_cast<size_t>(Indice)] = Value;
}

void TElementoEvaluacionInicial::SetDimension(int32_t Value)
{
    TElementoEvaluacion::SetDimension(Value);
    if (Value <= 0)
        return;
    ValorAnterior.resize(static_cast<size_t>(Value));
    for (double& v : ValorAnterior)
        v = ValorAleatorioPrueba();
}

bool TElementoEvaluacionInicial::Preparar(const TListaElementosEvaluacion& ListaElementos)
{
    const bool exito = TElementoEvaluacion::Preparar(ListaElementos);
    if (exito)
        ElementoRetardado = ListaAsociados.Count() > 0 ? ListaAsociados.Get(0) : nullptr;
    // Its own equation is only the first value: nothing is substituted into it.
    ListaAsociados.Clear();
    ListaOpcionales.Clear();
    return exito;
}

bool TElementoEvaluacionInicial::Evaluarse()
{
    TenerEnCuentaElementosObligatorios = false;
    bool exito = true;
    // The first call gives the result of the element's own equation. Each later one stores the
    // value the delayed element has at that moment, which readers then get until the next call.
    if (!YaFueEvaluado) {
        exito = TElementoEvaluacion::Evaluarse();
        if (exito)
            for (size_t i = 0; i < ValorAnterior.size() && i < Valores.size(); ++i)
                ValorAnterior[i] = TElementoEvaluacion::GetValor(static_cast<int32_t>(i));
    } else if (ElementoRetardado != nullptr) {
        const auto dimensionEntrada = static_cast<size_t>(ElementoRetardado->Dimension());
        // Components beyond the dimension of the delayed element keep what they had, as does the
        // whole vector when there is no delayed element.
        for (size_t i = 0; i < ValorAnterior.size() && i < dimensionEntrada; ++i)
            ValorAnterior[i] = ElementoRetardado->GetValor(static_cast<int32_t>(i));
    }
    YaFueEvaluado = true;
    return exito;
}
