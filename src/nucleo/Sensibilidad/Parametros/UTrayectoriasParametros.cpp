/*
 * Turns the contents of a trajectories dialog into run settings and one titled series per run, and
 * the other way round when the dialog opens. Cargar sorts the element list into parameters,
 * variables and axis items and derives the initial controls from the current settings. Aceptar
 * checks the entry against those lists and replaces the stored result only when nothing is
 * refused.
 */
#include "Sensibilidad/Parametros/UTrayectoriasParametros.h"

#include "Comunes/UReglasSpinEdit.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UProcesos.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "Sensibilidad/Escenarios/UTrayectoriasEscenarios.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTextoMaximo =
    "Tarvesino 4.5 acepta un m\xE1ximo de 20 variaciones de par\xE1metros.";

} // namespace

std::string TituloCorridaParametro(const std::string& Parametro, int32_t Posicion,
                                   int32_t DimensionVariable, double Valor)
{
    std::string titulo = Parametro;
    // The dimension is the one Aceptar passes, that of the watched variable and not of the
    // parameter. With dimension 3, position 2 and value 0.5, "Tasa" becomes "Tasa[2] = 0.5"; with
    // dimension 1 the position is left out.
    if (DimensionVariable > 1)
        titulo += "[" + std::to_string(Posicion) + "]";
    return titulo + " = " + NumeroSpinEditATexto(Valor);
}

void TTrayectoriasParametros::Cargar(const TCustomListaElementosEvaluacion* Lista,
                                     const std::string& AEjeX, const std::string& AEjeZ, bool AV3D,
                                     const TListaPropiedadesSerie* Series,
                                     const TDatosDeParametros& Actuales)
{
    // The list is kept by pointer and the items below hold indices into it, so it must outlive the
    // later queries, and a changed list has to be loaded again.
    FLista = Lista;
    FV3DInicial = AV3D;
    FParametros.clear();
    FVariables.clear();
    FItemsEjes.assign(1, TItemTrayectoria{"T", -1});
    if (Lista) {
        for (int i = 0; i < Lista->Count(); ++i) {
            const TCustomElementoEvaluacion* e = Lista->Get(i);
            // Each item keeps its index in the full list, because the split lists are numbered
            // differently: for parameter, variable, parameter, the second parameter is item 1 but
            // element 2.
            if (e->Tipo() == teParametro)
                FParametros.push_back(TItemTrayectoria{e->Nombre(), i});
            else if (e->Tipo() != teFis)
                FVariables.push_back(TItemTrayectoria{e->Nombre(), i});
        }
        FItemsEjes = ItemsEjesSensibilidad(*Lista);
    }
    // Both axis indices must be set before EntradaDe, which copies them into the initial controls.
    FIndiceEjeZ = IndiceItem(FItemsEjes, AEjeZ);
    FIndiceEjeX = IndiceItem(FItemsEjes, AEjeX);
    FInicial = EntradaDe(Actuales, Series);
}

TEntradaParametros TTrayectoriasParametros::EntradaDe(const TDatosDeParametros& D,
                                                      const TListaPropiedadesSerie* Series) const
{
    TEntradaParametros e;
    e.EjeX = FIndiceEjeX;
    e.EjeZ = FIndiceEjeZ;
    e.V3D = FV3DInicial;
    // The first name that matches without regard to case wins; with no match the control stays on
    // item 0.
    for (size_t k = 0; k < FParametros.size(); ++k)
        if (IgualesSinMayusculas(FParametros[k].Texto, D.ParametrosAnalizados)) {
            e.Parametro = static_cast<int>(k);
            break;
        }
    std::vector<std::string> nombres;
    for (const TItemTrayectoria& v : FVariables)
        nombres.push_back(v.Texto);
    int variable =
        D.VariableAnalizada.empty() ? -1 : IndiceVariableDeSerie(nombres, D.VariableAnalizada);
    // The series are consulted only when the settings name no variable or one that is not in the
    // list.
    if (variable < 0)
        variable = IndiceVariableDeSeries(FVariables, Series);
    // Still not found is negative here, and the first variable is shown instead.
    e.Variable = std::max(variable, 0);
    if (D.NumeroIteraciones <= 0)
        return e; // never accepted: the first of each list, no step
    e.Variacion = NumeroSpinEditATexto(D.VariacionPorParametro);
    // NumeroIteraciones includes the unshifted run, while the controls count only the others: 5
    // runs show 4. A single run shows 1, and 30 runs show 19.
    const int32_t otras = std::clamp(D.NumeroIteraciones - 1, 1, kCorridasMaximas - 1);
    if (D.TipoCriterio == kCriterioValorDeseado) {
        e.Criterio = TCriterioParametros::ValorDeseado;
        e.ValorDeseado = NumeroSpinEditATexto(D.ValorDeseado);
        e.MaximoIteraciones = otras;
    } else {
        e.Criterio = TCriterioParametros::Iteraciones;
        e.Iteraciones = otras;
    }
    return e;
}

int32_t TTrayectoriasParametros::DimensionVariable(int i) const
{
    if (!FLista || i < 0 || i >= static_cast<int>(FVariables.size()))
        return 1;
    return FLista->Get(FVariables[static_cast<size_t>(i)].Elemento)->Dimension();
}

std::optional<double> TTrayectoriasParametros::ValorParametro(int Parametro, int32_t Posicion) const
{
    if (!FLista || Parametro < 0 || Parametro >= static_cast<int>(FParametros.size()) ||
        Posicion < 1)
        return std::nullopt;
    const TCustomElementoEvaluacion* p =
        FLista->Get(FParametros[static_cast<size_t>(Parametro)].Elemento);
    Arrayofstring valores;
    DividirVector(p->Definicion(), Posicion, valores);
    double v = 0;
    // A literal number in the definition wins over the evaluated value, so it is found even if the
    // model has not been evaluated.
    if (!valores.empty() && EsNumeroReal(valores.back(), v))
        return v;
    // A formula: the value the model gives it (one value stands for every position).
    const int32_t k = p->Dimension() == 1 ? 0 : Posicion - 1;
    // A scalar uses component 0 for every position, but a vector must reach it: position 3 of a
    // parameter with dimension 2 gives k = 2 and no value.
    if (k >= p->Dimension())
        return std::nullopt;
    v = p->Valor(k);
    // Infinity and NaN count as no value, since run values and titles are computed from this
    // number.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<TRechazoParametros> TTrayectoriasParametros::Aceptar(const TEntradaParametros& E,
                                                                   int32_t Posicion)
{
    // An index outside the axis items falls back to "T".
    auto item = [this](int k) {
        return k >= 0 && k < static_cast<int>(FItemsEjes.size()) ? FItemsEjes[k].Texto
                                                                  : std::string("T");
    };
    if (FParametros.empty() || FVariables.empty()) {
        FSeries = std::make_unique<TListaPropiedadesSerie>();
        FDatos = TDatosDeParametros{};
        FEjeX = item(E.EjeX);
        FEjeZ = item(E.EjeZ);
        FV3D = E.V3D;
        return std::nullopt;
    }
    double variacion = 0;
    if (!EsNumeroReal(E.Variacion, variacion))
        return TRechazoParametros{1054, "Variaci\xF3n: " + E.Variacion};
    const bool deseado = E.Criterio == TCriterioParametros::ValorDeseado;
    double valorDeseado = 0;
    if (deseado && !EsNumeroReal(E.ValorDeseado, valorDeseado))
        return TRechazoParametros{1054, "Valor Deseado: " + E.ValorDeseado};
    // The unshifted run is added to the number typed: 19 variations make 20 runs and are accepted,
    // 20 make 21 and are refused.
    const int32_t n = (deseado ? E.MaximoIteraciones : E.Iteraciones) + 1;
    if (n > kCorridasMaximas)
        return TRechazoParametros{0, kTextoMaximo};
    // The early return above guarantees that neither list is empty, so the upper bounds are at
    // least 0, as std::clamp needs.
    const int parametro = std::clamp(E.Parametro, 0, static_cast<int>(FParametros.size()) - 1);
    const int variable = std::clamp(E.Variable, 0, static_cast<int>(FVariables.size()) - 1);
    const std::string& nombre = FParametros[static_cast<size_t>(parametro)].Texto;
    const std::optional<double> x = ValorParametro(parametro, Posicion);
    if (!x)
        return TRechazoParametros{
            1054, nombre + "[" + std::to_string(Posicion) + "]: no tiene un valor num\xE9rico"};

    TDatosDeParametros datos;
    datos.NumeroIteraciones = n;
    datos.PosicionVector = Posicion;
    datos.VariacionPorParametro = variacion;
    datos.ParametrosAnalizados = nombre;
    datos.VariableAnalizada = FVariables[static_cast<size_t>(variable)].Texto;
    // A desired value typed while the other criterion is chosen is dropped, not stored.
    datos.ValorDeseado = deseado ? valorDeseado : 0.0;
    datos.TipoCriterio = deseado ? kCriterioValorDeseado : kCriterioIteraciones;

    auto series = std::make_unique<TListaPropiedadesSerie>();
    const int32_t dimension = DimensionVariable(variable);
    for (int32_t k = 0; k < n; ++k) {
        // The same rule as the engines' ID times the variation, so that curve k is titled with the
        // value engine k uses: from 2 with a step of 0.5, k = 3 gives 3.5.
        const double valor = *x + static_cast<double>(k) * variacion;
        auto p = std::make_unique<TPropiedadesSerieParametros>();
        p->SetNombreVariable(datos.VariableAnalizada);
        p->SetTitulo(TituloCorridaParametro(nombre, Posicion, dimension, valor));
        p->SetColor(TListaPropiedadesSerie::ColorPaleta(k));
        p->SetVerMarcas(false);
        p->SetColorMarcas(TListaPropiedadesSerie::ColorPaleta(k + 2));
        p->SetEstilo(0);
        p->SetCasilla(Posicion);
        p->SetIteraciones(Posicion);
        p->SetIndice(0);
        series->Add(std::move(p));
    }
    // Members change only from here, after the last refusal and with the series complete, so a
    // refused entry leaves the previous result whole.
    FSeries = std::move(series);
    FDatos = datos;
    FEjeX = item(E.EjeX);
    FEjeZ = item(E.EjeZ);
    FV3D = E.V3D;
    return std::nullopt;
}
