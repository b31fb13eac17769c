// Levels and the input stock of a material delay.

#include "Motor/UElementosEvaluacion.h"

#include "Comunes/UConversionRapida.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <typeinfo>

namespace {

// Adds the flow under Nombre (in capitals) unless that name is there already.
void AgregarFlujo(std::vector<TAlimentador>& Flujos, std::string Nombre, const TElemento& Flujo,
                  int32_t Posicion)
{
    // The first flow under a name wins and later ones are dropped, so a flow listed twice is added
    // to the stock only once. The comparison is exact, which is why callers that take the name
    // from the identifier pass it in capitals.
    if (std::none_of(Flujos.begin(), Flujos.end(),
                     [&Nombre](const TAlimentador& f) { return f.Nombre == Nombre; }))
        Flujos.emplace_back(std::move(Nombre), taObligatorio, &Flujo, Posicion);
}

// The flows of a level's list, by their names in capitals, each name once.
std::vector<TAlimentador> FlujosDe(const TColeccion& Flujos)
{
    std::vector<TAlimentador> flujos;
    flujos.reserve(static_cast<size_t>(Flujos.Count()));
    // Entries that do not convert to TElemento are skipped. No ordering is at hand here, so each
    // flow gets position -1.
    for (int i = 0; i < Flujos.Count(); ++i)
        if (const TElemento* flujo = ConvertirRapido<TElemento>(Flujos.Get(i)))
            AgregarFlujo(flujos, MayusculasAZ(flujo->Identificador()), *flujo, -1);
    return flujos;
}

// The same from the flows as the ordering read them, with the names of the elements built so
// far (Construidos, when given) where it has them.
std::vector<TAlimentador> FlujosDe(const TConexionesOrden::TLista& Flujos,
                                   const TElementosPorOrigen* Construidos)
{
    std::vector<TAlimentador> flujos;
    flujos.reserve(Flujos.size());
    // This is only a view of a name held elsewhere. It is copied into a std::string before it goes
    // into the list, so the stored names do not depend on that storage.
    std::string_view visto;
    for (size_t i = 0; i < Flujos.size(); ++i) {
        const TElemento* flujo = Flujos.Elemento(i);
        if (flujo == nullptr)
            continue;
        const int32_t posicion = Flujos.Posicion(i);
        // visto is read only when this is true. Without Construidos, or without a name at that
        // position, the flow's own identifier in capitals is used.
        const bool conocido = Construidos != nullptr && Construidos->NombreEn(posicion, visto);
        AgregarFlujo(flujos,
                     conocido ? std::string(visto) : MayusculasAZ(flujo->Identificador()),
                     *flujo, posicion);
    }
    return flujos;
}

std::vector<std::string> NombresDe(const std::vector<TAlimentador>& Flujos)
{
    std::vector<std::string> nombres;
    nombres.reserve(Flujos.size());
    for (const TAlimentador& f : Flujos)
        nombres.push_back(f.Nombre);
    return nombres;
}

// Rebuilds Lista from nothing, so it can run again after the elements change. A flow that Buscar
// does not find is left out without an error and then adds nothing to the stock.
void PrepararLista(const std::vector<TAlimentador>& Flujos,
                   const TListaElementosEvaluacion& ListaElementos, TListaAlimentadores& Lista)
{
    Lista.Clear();
    Lista.ReservarEntradas(Flujos.size());
    for (const TAlimentador& f : Flujos)
        if (TElementoEvaluacion* flujo = ListaElementos.Buscar(f.Posicion(), f.Origen(), f.Nombre))
            Lista.Add(flujo);
}

} // namespace

TElementoEvaluacionNivel::TElementoEvaluacionNivel() = default;

// Reads the stock in Resultado, not the equation's values that the base keeps. An index that
// passes the check but lies beyond Resultado gives 0.
double TElementoEvaluacionNivel::GetValor(int32_t Indice) const
{
    ComprobarIndice(Indice);
    if (FVerificandoEcuaciones)
        return ValorAleatorioPrueba();
    if (static_cast<size_t>(Indice) >= Resultado.size())
        return 0.0;
    return Resultado[static_cast<size_t>(Indice)];
}

void TElementoEvaluacionNivel::CopiarValores(double* Destino, int32_t Cuantos) const
{
    // Valores sizes the stock (its dimension).
    const size_t n = Valores.size();
    // The direct copy is valid only for the whole stock outside verification. Any other count, and
    // the random values of verification, go through the base.
    if (FVerificandoEcuaciones || static_cast<size_t>(Cuantos) != n) {
        TCustomElementoEvaluacion::CopiarValores(Destino, Cuantos);
        return;
    }
    if (n == 1 && !Resultado.empty()) {
        Destino[0] = Resultado[0];
        return;
    }
    // Components missing from Resultado become 0, as in GetValor: with a dimension of 3 and two
    // stored values, the third is written as 0.0.
    const size_t hechos = std::min(n, Resultado.size());
    std::copy_n(Resultado.begin(), hechos, Destino);
    std::fill(Destino + hechos, Destino + n, 0.0);
}

void TElementoEvaluacionNivel::SetDimension(int32_t Value)
{
    TElementoEvaluacion::SetDimension(Value);
    if (Value <= 0)
        return;
    // Resizing can move the storage, so an address obtained earlier from DireccionValor must not
    // be used after this. A dimension of zero or less leaves the stock as it was.
    Resultado.resize(static_cast<size_t>(Value));
    for (double& r : Resultado)
        r = ValorDeArranque();
}

void TElementoEvaluacionNivel::SetValor(int32_t Indice, double Value)
{
    TElementoEvaluacion::SetValor(Indice, Value);
    // The stock is kept in step with the base because GetValor reads it from here. A negative
    // index turns into a huge size_t and fails the comparison, so nothing is written.
    if (static_cast<size_t>(Indice) < Resultado.size())
        Resultado[static_cast<size_t>(Indice)] = Value;
}

void TElementoEvaluacionNivel::SetMetodo(TMetodoIntegracion Value)
{
    if (Value == FMetodo)
        return;
    FMetodo = Value;
    CambioParaPlanes();
}

void TElementoEvaluacionNivel::SetGeneracion(std::atomic<uint64_t>* Generacion)
{
    TElementoEvaluacion::SetGeneracion(Generacion);
    // Both flow lists share the element's own counter.
    ListaMas.SetGeneracion(Generacion);
    ListaMenos.SetGeneracion(Generacion);
}

void TElementoEvaluacionNivel::SetLectorFlujo(TLectorFlujo Lector)
{
    // An empty reader removes the current one, and LeerFlujo goes back to asking the flow for its
    // value.
    if (Lector)
        FLectorFlujo = std::make_unique<TLectorFlujo>(std::move(Lector));
    else
        FLectorFlujo.reset();
    CambioParaPlanes();
}

const double* TElementoEvaluacionNivel::DireccionValor(int32_t Indice) const
{
    // The exact type is compared, so a derived class gets nullptr and has to be read through its
    // methods. The address stays good only while Resultado keeps its storage, which is why the
    // steps copy their results into it instead of swapping vectors.
    if (typeid(*this) != typeid(TElementoEvaluacionNivel) || FVerificandoEcuaciones ||
        Indice < 0 || static_cast<size_t>(Indice) >= Resultado.size())
        return nullptr;
    return &Resultado[static_cast<size_t>(Indice)];
}

size_t TElementoEvaluacionNivel::ValoresAsentables(TUsoValores Uso) const
{
    // The vector measured here must be the one that AsentarValores places for the same Uso.
    return Uso == uvPasos ? Resultado.size() : Valores.size();
}

// The steps read the stock; the equation's values give only its first.
void TElementoEvaluacionNivel::AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque,
                                              TUsoValores Uso)
{
    AsentarEn(Uso == uvPasos ? Resultado : Valores, Bloque);
    CambioParaPlanes();
}

TElementoEvaluacion::TFormaEnPlan TElementoEvaluacionNivel::FormaEnPlan() const
{
    // A derived class may replace the step, so only this exact class is offered to plans as a
    // plain level.
    return typeid(*this) == typeid(TElementoEvaluacionNivel) ? fpNivel : fpPropia;
}

double TElementoEvaluacionNivel::ValorDeArranque() const
{
    // SetDimension fills the stock with this; the first Evaluarse then overwrites it with the
    // equation's result.
    return ValorAleatorioPrueba();
}

bool TElementoEvaluacionNivel::Asignar(TElemento* Elemento)
{
    if (Elemento == nullptr)
        return false;
    const auto* nivel = dynamic_cast<const TNivelDinamico*>(Elemento);
    // Checked before the base takes the element, since the flows may be read through nivel further
    // down.
    Asegurar(nivel != nullptr, "Este elemento de evaluacion no permite este elemento");
    if (!TElementoEvaluacion::Asignar(Elemento))
        return false;
    // A preparation hands over the flows as its ordering read them (see the base's Asignar).
    int32_t posicion = -1;
    const TElementosPorOrigen* construidos = nullptr;
    // When an ordering is in use, posicion and construidos are filled in and the flows carry their
    // positions, which PrepararLista later passes to Buscar. Otherwise the flows come from the
    // level itself.
    if (const TConexionesOrden* leidas = TConexionesOrden::EnUso(Elemento, posicion, construidos)) {
        AlimentadoresMas = FlujosDe(leidas->FlujosLlegan(posicion), construidos);
        AlimentadoresMenos = FlujosDe(leidas->FlujosSalen(posicion), construidos);
        return true;
    }
    AlimentadoresMas = FlujosDe(nivel->FlujosLlegan());
    AlimentadoresMenos = FlujosDe(nivel->FlujosSalen());
    return true;
}

std::vector<std::string> TElementoEvaluacionNivel::FlujosEntrada() const
{
    return NombresDe(AlimentadoresMas);
}

std::vector<std::string> TElementoEvaluacionNivel::FlujosSalida() const
{
    return NombresDe(AlimentadoresMenos);
}

bool TElementoEvaluacionNivel::Preparar(const TListaElementosEvaluacion& ListaElementos)
{
    // Asignar must have filled the feeder lists before this. If the base fails, the resolved lists
    // stay as they were.
    if (!TElementoEvaluacion::Preparar(ListaElementos))
        return false;
    PrepararListaMas(ListaElementos);
    PrepararListaMenos(ListaElementos);
    return true;
}

void TElementoEvaluacionNivel::PrepararListaMas(const TListaElementosEvaluacion& ListaElementos)
{
    PrepararLista(AlimentadoresMas, ListaElementos, ListaMas);
    CambioParaPlanes();
}

void TElementoEvaluacionNivel::PrepararListaMenos(const TListaElementosEvaluacion& ListaElementos)
{
    PrepararLista(AlimentadoresMenos, ListaElementos, ListaMenos);
    CambioParaPlanes();
}

bool TElementoEvaluacionNivel::Evaluarse()
{
    bool exito = false;
    if (!YaFueEvaluado) {
        // The equation gives the stock it starts from.
        exito = TElementoEvaluacion::Evaluarse();
        // The base's GetValor is named explicitly because this class's own would return Resultado,
        // the very vector being filled.
        const size_t n = std::min(Resultado.size(), Valores.size());
        for (size_t i = 0; i < n; ++i)
            Resultado[i] = TElementoEvaluacion::GetValor(static_cast<int32_t>(i));
    } else {
        exito = Integrar();
    }
    // Set even when the evaluation failed, so the next call integrates instead of starting again
    // from the equation.
    YaFueEvaluado = true;
    return exito;
}

bool TElementoEvaluacionNivel::Integrar()
{
    try {
        // Each method other than mi_Euler goes to the Runge-Kutta step. Both write Resultado only
        // at the end, so an exception while reading a flow leaves the stock unchanged.
        return FMetodo == mi_Euler ? EulerCalcularFlujos() : RungeKuttaCalcularFlujos();
    } catch (const std::exception&) {
        return false;
    }
}

double TElementoEvaluacionNivel::LeerFlujo(const TElementoEvaluacion& Flujo, int32_t Componente,
                                           int32_t Etapa) const
{
    // Without a reader the stage is ignored. If the flow then gives the same value at each stage,
    // the Runge-Kutta formulas reduce to Euler, because their weights add up to 1.
    return FLectorFlujo ? (*FLectorFlujo)(Flujo, Componente, Etapa) : Flujo.GetValor(Componente);
}

void TElementoEvaluacionNivel::RecorrerFlujo(const TElementoEvaluacion& Flujo, int32_t i,
                                             int32_t Etapa,
                                             const std::function<void(double)>& Sumar) const
{
    const int32_t dimensionFlujo = Flujo.Dimension();
    if (dimensionFlujo < 1)
        return;
    // A stock with one component takes in the whole flow: a flow of 2, 3 and 5 adds 10 per unit of
    // time.
    if (Resultado.size() == 1) {
        for (int32_t c = 0; c < dimensionFlujo; ++c)
            Sumar(LeerFlujo(Flujo, c, Etapa));
        return;
    }
    // With several components, each takes its own from the flow, and the flow's last one is
    // repeated when it runs out. A flow of two feeding a stock of four is read at 0, 1, 1, 1.
    Sumar(LeerFlujo(Flujo, std::min(i, dimensionFlujo - 1), Etapa));
}

bool TElementoEvaluacionNivel::EulerCalcularFlujos()
{
    if (FEvaluador == nullptr)
        return false;
    const double dt = FEvaluador->VDT;
    std::vector<double>& nuevo = FNuevo;
    // The step works on a copy, so flows that look at this level still see the old stock, and a
    // non-finite component leaves all of it untouched. With a stock of 100, an inflow of 8, an
    // outflow of 3 and dt 0.5, the result is 100 + 4 - 1.5 = 102.5.
    nuevo.assign(Resultado.begin(), Resultado.end());
    for (size_t k = 0; k < nuevo.size(); ++k) {
        const auto i = static_cast<int32_t>(k);
        double r = nuevo[k];
        for (int f = 0; f < ListaMas.Count(); ++f)
            RecorrerFlujo(*ListaMas.Get(f), i, 0, [&](double v) { r += v * dt; });
        for (int f = 0; f < ListaMenos.Count(); ++f)
            RecorrerFlujo(*ListaMenos.Get(f), i, 0, [&](double v) { r -= v * dt; });
        if (!std::isfinite(r))
            return false;
        nuevo[k] = r;
    }
    std::copy(nuevo.begin(), nuevo.end(), Resultado.begin()); // in place: plans read it there
    return true;
}

bool TElementoEvaluacionNivel::RungeKuttaCalcularFlujos()
{
    if (FEvaluador == nullptr)
        return false;
    const double dt = FEvaluador->VDT;
    // Any method other than mi_RK2 and mi_RK3 takes four stages, matching the default case of the
    // switch below.
    const int32_t etapas = FMetodo == mi_RK2 ? 2 : FMetodo == mi_RK3 ? 3 : 4;
    std::vector<double>& nuevo = FNuevo;
    nuevo.assign(Resultado.begin(), Resultado.end());
    for (size_t c = 0; c < nuevo.size(); ++c) {
        const auto i = static_cast<int32_t>(c);
        // Each flow is read once per stage, the j-th read going into k[j].
        std::array<double, 4> k{};
        // After both loops k[j] holds the net rate of stage j, inflows minus outflows, for this
        // component alone.
        for (int f = 0; f < ListaMas.Count(); ++f)
            for (int32_t j = 0; j < etapas; ++j)
                RecorrerFlujo(*ListaMas.Get(f), i, j,
                              [&](double v) { k[static_cast<size_t>(j)] += v; });
        for (int f = 0; f < ListaMenos.Count(); ++f)
            for (int32_t j = 0; j < etapas; ++j)
                RecorrerFlujo(*ListaMenos.Get(f), i, j,
                              [&](double v) { k[static_cast<size_t>(j)] -= v; });
        const double y0 = nuevo[c];
        double r = y0;
        switch (FMetodo) {
        case mi_RK2:
            // The plain average of the two rates: from 10, with dt 1 and rates 2 and 4, the stock
            // becomes 13.
            r = y0 + dt * (k[0] + k[1]) / 2;
            break;
        case mi_RK3:
            r = y0 + dt * (2 * k[0] + 3 * k[1] + 4 * k[2]) / 9;
            break;
        default:
            // The middle stages count double. From 5, with dt 0.6 and rates 1, 2, 3 and 4, the
            // weighted sum is 15 and the stock becomes 5 + 0.6 * 15 / 6 = 6.5.
            r = y0 + dt * (2 * k[1] + k[0] + 2 * k[2] + k[3]) / 6;
            break;
        }
        if (!std::isfinite(r))
            return false;
        nuevo[c] = r;
    }
    std::copy(nuevo.begin(), nuevo.end(), Resultado.begin()); // in place: plans read it there
    return true;
}

void TElementoEvaluacionNivel::PonerEstado(const std::vector<double>& Estado)
{
    // Resultado keeps its size and storage; extra values in Estado are ignored, and components
    // that Estado lacks keep their value.
    const size_t n = std::min(Estado.size(), Resultado.size());
    std::copy_n(Estado.begin(), n, Resultado.begin());
}

bool TElementoEvaluacionNivel::LeerTasas(std::vector<double>& Tasas)
{
    // Gives the net rate of each component, not multiplied by dt, and leaves the stock alone. On
    // false, Tasas may be only partly filled, with zeros from the failing component on.
    Tasas.assign(Resultado.size(), 0.0);
    try {
        for (size_t k = 0; k < Tasas.size(); ++k) {
            const auto i = static_cast<int32_t>(k);
            double tasa = 0.0;
            for (int f = 0; f < ListaMas.Count(); ++f)
                RecorrerFlujo(*ListaMas.Get(f), i, 0, [&](double v) { tasa += v; });
            for (int f = 0; f < ListaMenos.Count(); ++f)
                RecorrerFlujo(*ListaMenos.Get(f), i, 0, [&](double v) { tasa -= v; });
            if (!std::isfinite(tasa))
                return false;
            Tasas[k] = tasa;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TElementoEvaluacionNivel::CerrarPaso(const std::vector<double>& Estado)
{
    // Marks the level as started even if the state is then refused, so a later Evaluarse
    // integrates. The whole state is checked before any of it is stored, so a refused one changes
    // nothing in the stock.
    YaFueEvaluado = true;
    for (const double v : Estado)
        if (!std::isfinite(v))
            return false;
    PonerEstado(Estado);
    return true;
}

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionEntradaRM

bool TElementoEvaluacionEntradaRM::EulerCalcularFlujos()
{
    std::vector<double>& nuevo = FNuevo;
    // Starts from zero, not from the current stock, and neither dt nor the outflows take part: the
    // result is just the sum of the inflows. Inflows of 4 and 6 leave 10, whatever was there
    // before.
    nuevo.assign(Resultado.size(), 0.0);
    for (size_t k = 0; k < nuevo.size(); ++k) {
        double r = 0.0;
        for (int f = 0; f < ListaMas.Count(); ++f)
            RecorrerFlujo(*ListaMas.Get(f), static_cast<int32_t>(k), 0, [&](double v) { r += v; });
        if (!std::isfinite(r))
            return false;
        nuevo[k] = r;
    }
    std::copy(nuevo.begin(), nuevo.end(), Resultado.begin()); // in place: plans read it there
    return true;
}
