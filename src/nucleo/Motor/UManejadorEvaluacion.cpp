#include "Motor/UManejadorEvaluacion.h"

#include "Motor/UElementosEvaluacionVariasSalidas.h"
#include "Motor/UEvaluacionCompilada.h"
#include "Motor/UPlanEvaluacion.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UFunciones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <tuple>
#include <unordered_set>

namespace {

const char* const kSinAlternativa = "|";

struct TTablaFabricas {
    std::mutex Cerrojo;
    std::array<TFabricaEvaluacion, kNumeroTiposElemento> Fabricas;
};

TTablaFabricas& Fabricas()
{
    static TTablaFabricas tabla;
    return tabla;
}

TFabricaEvaluacion FabricaDe(TTipoElemento Tipo)
{
    TTablaFabricas& t = Fabricas();
    std::lock_guard<std::mutex> l(t.Cerrojo);
    return t.Fabricas[static_cast<size_t>(Tipo)];
}

// The Runge-Kutta methods: each stage's point in the step and its mix of the earlier stages'
// rates. The weights of the step's result are written out in CombinarEtapas.
struct TEtapasRungeKutta {
    int Etapas;
    std::array<double, 4> C;
    std::array<std::array<double, 3>, 4> A;
};

constexpr TEtapasRungeKutta kRK2{2, {0, 1, 0, 0}, {{{}, {1, 0, 0}, {}, {}}}};
constexpr TEtapasRungeKutta kRK3{3, {0, 0.5, 0.75, 0}, {{{}, {0.5, 0, 0}, {0, 0.75, 0}, {}}}};
constexpr TEtapasRungeKutta kRK4{4, {0, 0.5, 0.5, 1}, {{{}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}}}};

const TEtapasRungeKutta& EtapasDe(TMetodoIntegracion Metodo)
{
    return Metodo == mi_RK2 ? kRK2 : Metodo == mi_RK3 ? kRK3 : kRK4;
}

// y0 + DT x the method's weighted rates, summed as the level of one stage always has.
double CombinarEtapas(TMetodoIntegracion Metodo, double y0, double dt,
                      const std::vector<double> (&k)[4], size_t i)
{
    switch (Metodo) {
    case mi_RK2:
        return y0 + dt * (k[0][i] + k[1][i]) / 2;
    case mi_RK3:
        return y0 + dt * (2 * k[0][i] + 3 * k[1][i] + 4 * k[2][i]) / 9;
    default:
        return y0 + dt * (2 * k[1][i] + k[0][i] + 2 * k[2][i] + k[3][i]) / 6;
    }
}

bool EsValorAnterior(const TElementoEvaluacion* Elemento)
{
    return dynamic_cast<const TElementoEvaluacionInicial*>(Elemento) != nullptr;
}

bool EsClonOSubmodelo(const TElemento& Elemento)
{
    return Elemento.Tipo() == TTipoElemento::Clon || Elemento.Tipo() == TTipoElemento::Submodelo;
}

// The element held under Elemento's name no longer fits it: another kind now has the name, or
// an exogenous element changed mode (a table element in table mode, a formula's otherwise).
bool NoCorresponde(const TElemento& Elemento, const TElementoEvaluacion& Existente)
{
    if (Existente.Tipo() != TipoElementoEvaluador(Elemento.Tipo()))
        return true;
    const auto* exogena = dynamic_cast<const TExogenaDinamico*>(&Elemento);
    if (exogena == nullptr || Elemento.Tipo() != TTipoElemento::Exogena)
        return false;
    const bool esTabla = dynamic_cast<const TElementoEvaluacionTabla*>(&Existente) != nullptr;
    return esTabla != (exogena->ModoDefinicion() == TModoDefinicion::md_Tabla);
}

} // namespace

void InstalarFabricaEvaluacion(TTipoElemento Tipo, TFabricaEvaluacion Fabrica)
{
    TTablaFabricas& t = Fabricas();
    std::lock_guard<std::mutex> l(t.Cerrojo);
    t.Fabricas[static_cast<size_t>(Tipo)] = std::move(Fabrica);
}

TManejadorEvaluacion::TManejadorEvaluacion()
{
    FListaElementos.SetGeneracion(&FGeneracion);
    FListaPrimero.SetGeneracion(&FGeneracion);
}

TManejadorEvaluacion::~TManejadorEvaluacion()
{
    BorrarListaElementos();
}

void TManejadorEvaluacion::SetVInicial(double Value)
{
    FVInicial = Value;
    Evaluador.VINICIAL = Value;
}

void TManejadorEvaluacion::SetMetodo(TMetodoIntegracion Value)
{
    // Given at every start and preparation: while neither the list nor any of its elements
    // changed since the levels were given this method, they hold it still.
    if (FMetodoDado && Value == FMetodo && FMetodoDado->Version == FListaElementos.Version() &&
        FMetodoDado->Generacion == FGeneracion.load(std::memory_order_relaxed))
        return;
    FMetodo = Value;
    for (int i = 0; i < FListaElementos.Count(); ++i)
        if (TElementoEvaluacionNivel* nivel = FListaElementos.Get(i)->ComoNivel())
            nivel->SetMetodo(Value);
    FMetodoDado = {FListaElementos.Version(), FGeneracion.load(std::memory_order_relaxed)};
}

void TManejadorEvaluacion::SetUsarPlan(bool Value)
{
    FUsarPlan = Value;
    if (!Value) {
        FPlanVisto = false;
        FPlan.reset();
        FPlanPrimero.reset();
    }
}

void TManejadorEvaluacion::SetCompartidos(
    std::shared_ptr<TProgramasPlan> Programas, std::shared_ptr<TFormasCompiladas> Formas,
    std::shared_ptr<const TListaElementosEvaluacion::TNombresComunes> Nombres)
{
    FNombresCompartidos = std::move(Nombres);
    FProgramasCompartidos = std::move(Programas);
    FFormasCompartidas = std::move(Formas);
    Evaluador.SetFormasCompartidas(FFormasCompartidas ? FFormasCompartidas.get()
                                                      : FFormasPropias.get());
}

TPlanEvaluacion& TManejadorEvaluacion::PlanPrimeroVigente()
{
    if (!FPlanPrimero || !FPlanPrimero->Vigente()) {
        FPlanPrimero.reset();
        ++FPlanesConstruidos;
        FPlanPrimero = std::make_unique<TPlanEvaluacion>(*this, ListaPrimerPunto(), Evaluador,
                                                         false, true, FProgramasCompartidos.get());
    }
    return *FPlanPrimero;
}

TPlanEvaluacion& TManejadorEvaluacion::PlanVigente(bool EnCorrida)
{
    // Read before the plan is asked: a change made meanwhile moves them again.
    const uint64_t generacion = FListaElementos.Generacion();
    const uint64_t registro = VersionRegistroFunciones();
    if (FPlanVisto && generacion == FGeneracionVista && registro == FRegistroVisto)
        return *FPlan;
    if (!FPlan || !FPlan->Vigente()) {
        FPlanVisto = false;
        FPlan.reset();
        ++FPlanesConstruidos;
        FPlan = std::make_unique<TPlanEvaluacion>(*this, FListaElementos, Evaluador, EnCorrida,
                                                  false, FProgramasCompartidos.get());
    }
    // A plan that left an element to its first evaluation is built again at the next step.
    FPlanVisto = FPlan->Vigente();
    FGeneracionVista = generacion;
    FRegistroVisto = registro;
    return *FPlan;
}

void TManejadorEvaluacion::ConstruirPlanes()
{
    FPlanVisto = false;
    FPlan.reset();
    FPlanPrimero.reset();
    if (&ListaPrimerPunto() != &FListaElementos) {
        (void)PlanVigente(false);
        (void)PlanPrimeroVigente();
        return;
    }
    // One list: both plans in one walk over its elements.
    const uint64_t generacion = FListaElementos.Generacion();
    const uint64_t registro = VersionRegistroFunciones();
    FPlanesConstruidos += 2;
    std::tie(FPlan, FPlanPrimero) = TPlanEvaluacion::PasosYPrimerPunto(
        *this, FListaElementos, Evaluador, FProgramasCompartidos.get());
    FPlanVisto = FPlan->Vigente();
    FGeneracionVista = generacion;
    FRegistroVisto = registro;
}

// ---------------------------------------------------------------------------------------------
// Building

std::unique_ptr<TElementoEvaluacion> TManejadorEvaluacion::CrearElementoDeTipo(TElemento& Elemento)
{
    switch (Elemento.Tipo()) {
    case TTipoElemento::Nivel:
        return std::make_unique<TElementoEvaluacionNivel>();
    case TTipoElemento::RetardoMaterial:
        return std::make_unique<TElementoEvaluacionRetardoMaterial>();
    case TTipoElemento::Retardo:
        return std::make_unique<TElementoEvaluacionRetardo>();
    case TTipoElemento::Multiplicador:
        return std::make_unique<TElementoEvaluacionTabla>();
    case TTipoElemento::Exogena: {
        const auto* exogena = dynamic_cast<const TExogenaDinamico*>(&Elemento);
        if (exogena != nullptr && exogena->ModoDefinicion() == TModoDefinicion::md_Tabla)
            return std::make_unique<TElementoEvaluacionTabla>();
        return std::make_unique<TElementoEvaluacion>();
    }
    case TTipoElemento::Parametro:
        return std::make_unique<TElementoEvaluacionParametro>();
    case TTipoElemento::Valor_Anterior:
        return std::make_unique<TElementoEvaluacionInicial>();
    case TTipoElemento::FlujoOutRM: {
        // Its value is the output rate of the material delay at the origin of its pipe.
        const auto* flujo = dynamic_cast<const TFlujoDinamico*>(&Elemento);
        const TElemento* retardo = flujo && flujo->Canal() ? flujo->Canal()->Origen() : nullptr;
        if (retardo == nullptr || retardo->Identificador().empty())
            return nullptr;
        return std::make_unique<TElementoEvaluacionFlujoSalidaRM>(retardo->Identificador());
    }
    case TTipoElemento::FIS:
    case TTipoElemento::SalidaFis:
        if (const TFabricaEvaluacion fabrica = FabricaDe(Elemento.Tipo()))
            return fabrica(Elemento);
        return CrearElementoEvaluacionVariasSalidas(Elemento);
    default:
        if (const TFabricaEvaluacion fabrica = FabricaDe(Elemento.Tipo()))
            return fabrica(Elemento);
        return std::make_unique<TElementoEvaluacion>();
    }
}

TElementoEvaluacion* TManejadorEvaluacion::Agregar(std::unique_ptr<TElementoEvaluacion> Elemento)
{
    TElementoEvaluacion* e = Elemento.get();
    e->SetGeneracion(&FGeneracion);
    // Every stock of the list holds the method of the list (SetMetodo).
    if (TElementoEvaluacionNivel* nivel = e->ComoNivel())
        nivel->SetMetodo(FMetodo);
    FPropios.push_back(std::move(Elemento));
    FListaElementos.Add(e);
    if (FListaPrimero.Count() > 0)
        FListaPrimero.Add(e);
    return e;
}

TElementoEvaluacion*
TManejadorEvaluacion::CrearElementoEvaluarCon(TElemento* Elemento,
                                              const std::string& DefinicionAlterna)
{
    Asegurar(Elemento != nullptr, "Lista Elementos no puede ser nil");
    const std::string nombre = MayusculasAZ(Elemento->Identificador());
    // An element of the order feeds by this name, which the elements bound after it read here;
    // a fuzzy system feeds through its outputs instead.
    if (FPorOrigen != nullptr && FPosicionConstruida >= 0 && Elemento->Tipo() != TTipoElemento::FIS)
        FPorOrigen->PonerNombreEn(FPosicionConstruida, nombre);
    TElementoEvaluacion* e = nullptr;
    if (!FSinBuscarNombres) {
        if (!FListaElementos.Indexada())
            FListaElementos.Indexar(); // every element built looks up its name first
        e = FListaElementos.Buscar(nombre);
        if (e != nullptr && NoCorresponde(*Elemento, *e)) {
            EliminarElemento(e);
            e = nullptr;
        }
    }
    if (e == nullptr) {
        std::unique_ptr<TElementoEvaluacion> nuevo = CrearElementoDeTipo(*Elemento);
        if (!nuevo) {
            if (std::find(FSinConstruir.begin(), FSinConstruir.end(), nombre) ==
                FSinConstruir.end())
                FSinConstruir.push_back(nombre);
            return nullptr;
        }
        e = Agregar(std::move(nuevo));
    }
    {
        const TConexionesOrden::TEnUso conexiones(FConexiones, FPosicionConstruida, Elemento,
                                                  FPorOrigen);
        (void)e->Asignar(Elemento); // a table without input answers false and reads the time
    }
    const bool conSuNombre = e->Nombre() == nombre;
    if (FSinBuscarNombres)
        FNombreCambiado = FNombreCambiado || !conSuNombre;
    else
        FListaElementos.IndexarAgregados(); // with the name just given
    // The element is the first named as Elemento is: new, or found by that name. Unless its
    // binding gave it another name, a feeder taken from Elemento is this one.
    if (FPorOrigen != nullptr) {
        if (FPosicionConstruida >= 0)
            FPorOrigen->PonerEn(FPosicionConstruida, conSuNombre ? e : nullptr);
        else
            FPorOrigen->Poner(Elemento, conSuNombre ? e : nullptr);
    }
    e->SetEvaluador(&Evaluador);
    e->SetVerificandoEcuaciones(FVerificandoEcuaciones);
    if (DefinicionAlterna != kSinAlternativa)
        e->SetDefinicion(DefinicionAlterna);
    return e;
}

void TManejadorEvaluacion::AgregarElemento(TElemento* Elemento)
{
    if (Elemento == nullptr || EsClonOSubmodelo(*Elemento))
        return;
    (void)CrearElementoEvaluarCon(Elemento, kSinAlternativa);
}

bool TManejadorEvaluacion::Construir(const TListaElementosDinamico& Lista, TEscenario* Escenario)
{
    bool sano = true;
    const bool conConexiones = FConexiones != nullptr && &Lista == FListaConexiones;
    const bool unoPorUno = &Lista == FListaUnoPorUno;
    for (int i = 0; i < Lista.Count(); ++i) {
        if (unoPorUno && FListaElementos.Count() != i)
            FUnoPorUno = false;
        TElemento* elemento = Lista.Get(i);
        if (elemento == nullptr || elemento->Tipo() == TTipoElemento::Clon)
            continue;
        if (elemento->Tipo() == TTipoElemento::Submodelo) {
            // A submodel's inner elements take its place, without scenario definitions.
            if (const TListaElementosDinamico* interna = elemento->ListaElementos())
                sano = Construir(*interna, nullptr) && sano;
            sano = sano && elemento->ElemOk();
            continue;
        }
        std::string alterna = kSinAlternativa;
        if (Escenario != nullptr && elemento->EstaEnEscenario())
            if (const TItemEsc* item = Escenario->GetItemEsc(elemento))
                alterna = item->Contenido();
        FPosicionConstruida = conConexiones ? i : -1;
        (void)CrearElementoEvaluarCon(elemento, alterna);
        FPosicionConstruida = -1;
        if (const TListaElementosDinamico* salidas = elemento->ElementosDeSalida())
            for (int s = 0; s < salidas->Count(); ++s)
                if (TElemento* salida = salidas->Get(s))
                    (void)CrearElementoEvaluarCon(salida, kSinAlternativa);
    }
    return sano;
}

// Into an empty list, an element's name lookup finds nothing unless two elements share a name
// (case aside; a fuzzy output may bear a model element's), which is rare. So the elements are
// built without it, and the list's names are then hashed all at once, which finds any name met
// twice: a lookup per element would read a slot at random in a table of megabytes, among the
// work of building each element, while the hashing reads the elements in the order they were
// made. Where a name was met twice, or an element did not take its model element's name, or
// one that could not be built bears a name the list holds (a lookup would have found another),
// the list is built again as Construir builds it, looking every name up.
//
// The order's check of names hashed them already, distinct, each at its model element's position
// (NombresOrden): where each model element gave one entry at that position, bearing its name, and
// none was left unbuilt, that is the list's index as hashing would make it.
bool TManejadorEvaluacion::ConstruirNueva(const TListaElementosDinamico& Lista,
                                          TEscenario* Escenario, TIndiceAbierto* NombresOrden)
{
    if (FListaElementos.Count() != 0 || FListaPrimero.Count() != 0 || !FSinConstruir.empty() ||
        (FNombresCompartidos && FNombresCompartidos->Repetidos()))
        return Construir(Lista, Escenario);
    bool sano = false;
    bool distintos = false;
    FSinBuscarNombres = true;
    FNombreCambiado = false;
    FListaUnoPorUno = &Lista;
    FUnoPorUno = true;
    struct TSinUnoPorUno {
        TManejadorEvaluacion& M;
        ~TSinUnoPorUno() { M.FListaUnoPorUno = nullptr; }
    } sinUnoPorUno{*this};
    try {
        sano = Construir(Lista, Escenario);
        FSinBuscarNombres = false;
        FListaUnoPorUno = nullptr;
        const bool porNombresOrden = NombresOrden != nullptr && !FNombreCambiado && FUnoPorUno &&
                                     FListaElementos.Count() == Lista.Count() &&
                                     FSinConstruir.empty() &&
                                     FListaElementos.IndexarCon(*NombresOrden);
        distintos = !FNombreCambiado &&
                    (porNombresOrden || FListaElementos.IndexarSinRepetidos()) &&
                    std::none_of(FSinConstruir.begin(), FSinConstruir.end(),
                                 [this](const std::string& Nombre) {
                                     return FListaElementos.Buscar(Nombre) != nullptr;
                                 });
    } catch (...) {
        FSinBuscarNombres = false; // built again below, where it raises as Construir does
    }
    if (distintos)
        return sano;
    BorrarListaElementos();
    if (FPorOrigen != nullptr) {
        FPorOrigen->Vaciar();
        FListaElementos.SetElementosPorOrigen(FPorOrigen); // the list dropped it
    }
    return Construir(Lista, Escenario);
}

namespace {

// The names Construir gives the list, in its order.
void NombresDeConstruir(const TListaElementosDinamico& Lista, std::vector<std::string>& Nombres)
{
    for (int i = 0; i < Lista.Count(); ++i) {
        const TElemento* elemento = Lista.Get(i);
        if (elemento == nullptr || elemento->Tipo() == TTipoElemento::Clon)
            continue;
        if (elemento->Tipo() == TTipoElemento::Submodelo) {
            if (const TListaElementosDinamico* interna = elemento->ListaElementos())
                NombresDeConstruir(*interna, Nombres);
            continue;
        }
        Nombres.push_back(MayusculasAZ(elemento->Identificador()));
        if (const TListaElementosDinamico* salidas = elemento->ElementosDeSalida())
            for (int s = 0; s < salidas->Count(); ++s)
                if (const TElemento* salida = salidas->Get(s))
                    Nombres.push_back(MayusculasAZ(salida->Identificador()));
    }
}

} // namespace

std::shared_ptr<const TListaElementosEvaluacion::TNombresComunes>
TManejadorEvaluacion::NombresPrevistos(const TListaElementosDinamico& Orden)
{
    std::vector<std::string> nombres;
    nombres.reserve(static_cast<size_t>(Orden.Count()));
    NombresDeConstruir(Orden, nombres);
    return std::make_shared<const TListaElementosEvaluacion::TNombresComunes>(nombres);
}

void TManejadorEvaluacion::FijarOrdenInicial(const std::vector<TElemento*>& OrdenInicial)
{
    FListaPrimero.Clear();
    if (OrdenInicial.empty())
        return;
    std::vector<TElementoEvaluacion*> orden;
    orden.reserve(static_cast<size_t>(FListaElementos.Count()));
    std::unordered_set<const TElementoEvaluacion*> puestos;
    puestos.reserve(static_cast<size_t>(FListaElementos.Count()));
    auto agregar = [&orden, &puestos](TElementoEvaluacion* e) {
        if (e != nullptr && puestos.insert(e).second)
            orden.push_back(e);
    };
    for (TElemento* elemento : OrdenInicial) {
        if (elemento == nullptr || EsClonOSubmodelo(*elemento))
            continue;
        agregar(FListaElementos.Buscar(elemento, MayusculasAZ(elemento->Identificador())));
        // A fuzzy system's outputs follow it, as they do in the list.
        if (const TListaElementosDinamico* salidas = elemento->ElementosDeSalida())
            for (int s = 0; s < salidas->Count(); ++s)
                if (const TElemento* salida = salidas->Get(s))
                    agregar(FListaElementos.Buscar(salida, MayusculasAZ(salida->Identificador())));
    }
    // Whatever the order did not name keeps its place in the list's order, at the end.
    for (int i = 0; i < FListaElementos.Count(); ++i)
        agregar(FListaElementos.Get(i));
    for (TElementoEvaluacion* e : orden)
        FListaPrimero.Add(e);
}

bool TManejadorEvaluacion::AgregarElementos(const TListaElementosDinamico* AListaElementos,
                                            TEscenario* Escenario,
                                            const std::vector<TElemento*>& OrdenInicial,
                                            const TConexionesOrden* Conexiones,
                                            TIndiceAbierto* NombresOrden)
{
    Asegurar(AListaElementos != nullptr, "Lista Elementos no puede ser nil");
    // The equations checked one by one gain nothing from forms of their own; the forms given
    // are read through them, so that the lock of those is taken once per text.
    FFormasPropias =
        FVerificandoEcuaciones ? nullptr : std::make_shared<TFormasCompiladas>(FFormasCompartidas);
    Evaluador.SetFormasCompartidas(FFormasPropias ? FFormasPropias.get()
                                                  : FFormasCompartidas.get());
    // A submodel's elements are more, which the list then makes room for as it goes.
    const size_t previstos =
        static_cast<size_t>(FListaElementos.Count()) + static_cast<size_t>(AListaElementos->Count());
    // Every element of a list built from empty is new or given its definition again, so none
    // is prepared: a first-point plan of them would leave each to its own evaluation.
    const bool sinPreparados = FListaElementos.Count() == 0;
    FListaElementos.SetNombresComunes(FNombresCompartidos);
    // An index handed over needs no room of the list's own.
    if (sinPreparados && NombresOrden != nullptr && !FNombresCompartidos &&
        NombresOrden->Count() == static_cast<size_t>(AListaElementos->Count()))
        FListaElementos.ReservarEntradas(previstos);
    else
        FListaElementos.Reservar(previstos);
    FPropios.reserve(previstos);
    // Levels and tables are larger: the blocks after the foreseen ones grow as they go.
    if (sinPreparados)
        FAlmacen.Prever(previstos * (sizeof(TElementoEvaluacion) + alignof(std::max_align_t)));
    // Every element of a list built from empty takes its feeders in this preparation, from the
    // model elements as they are now: found by them while the trial prepares the elements.
    // Built from the connections as the ordering read them, the elements of the order are
    // filed by their positions there; the others by address (a fuzzy system's outputs).
    std::optional<TElementosPorOrigen> porOrigen;
    struct TSinPorOrigen {
        TManejadorEvaluacion& M;
        ~TSinPorOrigen()
        {
            M.FPorOrigen = nullptr;
            M.FListaElementos.SetElementosPorOrigen(nullptr);
            M.FConexiones = nullptr;
            M.FListaConexiones = nullptr;
            M.FPosicionConstruida = -1;
        }
    } sinPorOrigen{*this};
    if (sinPreparados) {
        if (Conexiones != nullptr && Conexiones->Cuenta() == AListaElementos->Count()) {
            FConexiones = Conexiones;
            FListaConexiones = AListaElementos;
            porOrigen.emplace(0, static_cast<size_t>(Conexiones->Cuenta()));
        } else {
            porOrigen.emplace(previstos);
        }
        FPorOrigen = &*porOrigen;
        FListaElementos.SetElementosPorOrigen(FPorOrigen);
    }
    bool resultado = false;
    {
        // A preparation's elements in its own blocks; those built one by one elsewhere (the
        // editor's checks) come from the heap, so that none keeps a block for a single element.
        const TAlmacenElementos::TEnUso almacen(&FAlmacen);
        resultado = sinPreparados ? ConstruirNueva(*AListaElementos, Escenario, NombresOrden)
                                  : Construir(*AListaElementos, Escenario);
    }
    FConexiones = nullptr; // what the model holds may change from here on
    FListaConexiones = nullptr;
    FijarOrdenInicial(OrdenInicial);
    std::string fallido;
    if (FVerificandoEcuaciones) {
        Reiniciar(); // test values for the time and the step number
    } else {
        // The trial is the run's own first point: a model valid over its run is never refused
        // for a time it will not reach.
        Reiniciar();
        Avanzar();
    }
    // The trial then runs without that plan, which the one built after it would replace.
    FEnsayoSinPlan = sinPreparados;
    bool ensayo = false;
    try {
        ensayo = EvaluarTodosElementos(fallido);
    } catch (...) {
        FEnsayoSinPlan = false;
        throw;
    }
    FEnsayoSinPlan = false;
    FPorOrigen = nullptr;
    FListaElementos.SetElementosPorOrigen(nullptr);
    porOrigen.reset();
    FElementoFallido = ensayo ? std::string() : fallido;
    resultado = ensayo && resultado;
    // The plans are built anew below, with the equations just compiled, rather than within the
    // run: none is kept through the reset.
    FPlanVisto = false;
    FPlan.reset();
    FPlanPrimero.reset();
    if (FVerificandoEcuaciones) {
        Reiniciar();
    } else {
        // Each element is reset where its values are laid out, rather than in a walk over the
        // elements of its own.
        ReiniciarEvaluacion();
        AsentarValores(true);
        // The delays are found now, on the thread that prepares, rather than by the first DT
        // check, on the thread that starts the run: an analysis starts its engines one after
        // another.
        (void)DTAdecuado();
    }
    if (FUsarPlan && FPlanesAlPreparar && !FVerificandoEcuaciones &&
        Evaluador.ModoEvaluacion() == meCompilado) {
        ConstruirPlanes();
    }
    // Its stocks hold the method already (Agregar): the conditions given again after a
    // preparation need not walk the list for them.
    FMetodoDado = {FListaElementos.Version(), FGeneracion.load(std::memory_order_relaxed)};
    return resultado;
}

void TManejadorEvaluacion::AsentarValores(bool Reiniciando)
{
    using U = TElementoEvaluacion::TUsoValores;
    const int n = FListaElementos.Count();
    size_t pasos = 0;
    size_t primerPunto = 0;
    for (int i = 0; i < n; ++i) {
        const TElementoEvaluacion* e = FListaElementos.Get(i);
        pasos += e->ValoresAsentables(U::uvPasos);
        primerPunto += e->ValoresAsentables(U::uvPrimerPunto);
    }
    // What the steps read densely, apart from what only the first point reads; both in one
    // walk, which at a hundred thousand elements fetches each element from memory. The same
    // walk finds the delays for DTAdecuado.
    const auto bloquePasos = std::make_shared<TBloqueValores>(pasos);
    const auto bloquePrimerPunto = std::make_shared<TBloqueValores>(primerPunto);
    FRetardos.clear();
    for (int i = 0; i < n; ++i) {
        TElementoEvaluacion* e = FListaElementos.Get(i);
        if (Reiniciando)
            e->Reiniciar();
        e->AsentarValores(bloquePasos, U::uvPasos);
        e->AsentarValores(bloquePrimerPunto, U::uvPrimerPunto);
        if (const TElementoEvaluacionRetardo* retardo = e->ComoRetardo())
            FRetardos.push_back(retardo);
    }
    FVersionRetardos = FListaElementos.Version();
}

void TManejadorEvaluacion::BorrarListaElementos()
{
    FListaPrimero.Clear();
    FListaElementos.Clear();
    FPropios.clear();
    FSinConstruir.clear();
}

void TManejadorEvaluacion::EliminarElemento(TElementoEvaluacion* Elemento)
{
    const auto propio = std::find_if(
        FPropios.begin(), FPropios.end(),
        [Elemento](const std::unique_ptr<TElementoEvaluacion>& p) { return p.get() == Elemento; });
    if (propio == FPropios.end())
        return;
    FListaElementos.Remove(Elemento);
    FListaPrimero.Remove(Elemento);
    FPropios.erase(propio);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

bool TManejadorEvaluacion::Evaluar(TElemento* Elemento)
{
    if (Elemento == nullptr)
        return false;
    if (EsClonOSubmodelo(*Elemento))
        return true;
    return Evaluar(Elemento->Identificador());
}

bool TManejadorEvaluacion::Evaluar(const std::string& Elemento)
{
    TElementoEvaluacion* e = FListaElementos.Buscar(MayusculasAZ(Elemento));
    return e != nullptr && Evaluar(e);
}

bool TManejadorEvaluacion::Evaluar(TElementoEvaluacion* Elemento)
{
    if (Elemento == nullptr)
        return false;
    if (!Elemento->Preparado())
        (void)Elemento->Preparar(ListaIndexada());
    if (FCerrandoPaso)
        if (TAcumuladoPaso* a = AcumuladoDe(Elemento))
            return a->Estado->CerrarPaso(a->Etapa);
    return Elemento->Evaluarse();
}

bool TManejadorEvaluacion::EvaluarTodosElementos(std::string& Elemento_ERROR)
{
    Elemento_ERROR.clear();
    const bool porEtapas =
        FPasoPendiente && FIniciado && FMetodo != mi_Euler && !FVerificandoEcuaciones;
    FPasoPendiente = false;
    FNumeroAcumulados = 0;
    FCerrandoPaso = false;
    const bool planes = PlanesUsables() && !FEnsayoSinPlan;
    if (planes && !FIniciado) {
        const bool exito = PlanPrimeroVigente().Ejecutar(Elemento_ERROR);
        if (exito)
            FIniciado = true;
        return exito;
    }
    if (planes && !porEtapas)
        return PlanVigente(true).Ejecutar(Elemento_ERROR);
    if (porEtapas) {
        for (int i = 0; i < FListaElementos.Count(); ++i) {
            TElementoEvaluacion* e = FListaElementos.Get(i);
            if (EsValorAnterior(e) && !Evaluar(e)) {
                Elemento_ERROR = e->Nombre();
                return false;
            }
        }
        if (!IntegrarEtapas(Elemento_ERROR))
            return false;
        FCerrandoPaso = true;
        FCursorAcumulados = 0;
    }
    bool exito = true;
    const TListaElementosEvaluacion& lista = FIniciado ? FListaElementos : ListaPrimerPunto();
    try {
        for (int i = 0; i < lista.Count() && exito; ++i) {
            TElementoEvaluacion* e = lista.Get(i);
            if (porEtapas && EsValorAnterior(e))
                continue;
            if (!Evaluar(e)) {
                Elemento_ERROR = e->Nombre();
                exito = false;
            }
        }
    } catch (...) {
        FCerrandoPaso = false;
        throw;
    }
    FCerrandoPaso = false;
    FNumeroAcumulados = 0;
    if (exito)
        FIniciado = true;
    return exito;
}

bool TManejadorEvaluacion::AvanzarYEvaluar(std::string& Elemento_ERROR)
{
    // A plain step through the plan last found valid, while nothing it depends on has moved:
    // what Avanzar and EvaluarTodosElementos do then, without asking again.
    if (FPlanVisto && FIniciado && FMetodo == mi_Euler && PlanesUsables() &&
        FListaElementos.Generacion() == FGeneracionVista &&
        VersionRegistroFunciones() == FRegistroVisto) {
        Avanzar();
        FPasoPendiente = false;
        FNumeroAcumulados = 0;
        FCerrandoPaso = false;
        Elemento_ERROR.clear();
        return FPlan->Ejecutar(Elemento_ERROR);
    }
    Avanzar();
    return EvaluarTodosElementos(Elemento_ERROR);
}

TManejadorEvaluacion::TAcumuladoPaso*
TManejadorEvaluacion::AcumuladoDe(const TElementoEvaluacion* Elemento)
{
    // The last pass meets the stocks in the order they were gathered.
    if (FCursorAcumulados < FNumeroAcumulados &&
        FAcumulados[FCursorAcumulados].Elemento == Elemento)
        return &FAcumulados[FCursorAcumulados++];
    for (size_t i = 0; i < FNumeroAcumulados; ++i)
        if (FAcumulados[i].Elemento == Elemento)
            return &FAcumulados[i];
    return nullptr;
}

bool TManejadorEvaluacion::IntegrarEtapas(std::string& Elemento_ERROR)
{
    // Stocks not yet at their first evaluation start from their equations in the last pass.
    for (int i = 0; i < FListaElementos.Count(); ++i) {
        TElementoEvaluacion* e = FListaElementos.Get(i);
        auto* estado = dynamic_cast<IEstadoIntegrable*>(e);
        if (estado == nullptr || !e->FueEvaluado())
            continue;
        if (FNumeroAcumulados == FAcumulados.size())
            FAcumulados.emplace_back();
        TAcumuladoPaso& a = FAcumulados[FNumeroAcumulados++];
        a.Elemento = e;
        a.Estado = estado;
        estado->LeerEstado(a.Inicio);
    }
    const TEtapasRungeKutta& rk = EtapasDe(FMetodo);
    const double vt = Evaluador.VT;
    const int32_t vni = Evaluador.VNI;
    const double dt = Evaluador.VDT;
    bool exito = true;
    try {
        for (int j = 0; j < rk.Etapas && exito; ++j) {
            const auto uj = static_cast<size_t>(j);
            if (j > 0) {
                for (size_t s = 0; s < FNumeroAcumulados; ++s) {
                    TAcumuladoPaso& a = FAcumulados[s];
                    a.Etapa = a.Inicio;
                    for (size_t x = 0; x < a.Etapa.size(); ++x) {
                        double mezcla = 0.0;
                        for (size_t i = 0; i < uj; ++i)
                            if (rk.A[uj][i] != 0)
                                mezcla += rk.A[uj][i] * a.Tasas[i][x];
                        a.Etapa[x] += dt * mezcla;
                    }
                    a.Estado->PonerEstado(a.Etapa);
                }
                // The stage's point of the step; the step number stays the step's start.
                Evaluador.VT =
                    Evaluador.VINICIAL + (static_cast<double>(FPasoInicio) - 1.0 + rk.C[uj]) * dt;
                Evaluador.VNI = FPasoInicio;
                exito = EvaluarEtapa(Elemento_ERROR);
            }
            for (size_t s = 0; s < FNumeroAcumulados && exito; ++s) {
                TAcumuladoPaso& a = FAcumulados[s];
                if (!a.Estado->LeerTasas(a.Tasas[uj]) || a.Tasas[uj].size() != a.Inicio.size()) {
                    Elemento_ERROR = a.Elemento->Nombre();
                    exito = false;
                }
            }
        }
        for (size_t s = 0; s < FNumeroAcumulados && exito; ++s) {
            TAcumuladoPaso& a = FAcumulados[s];
            a.Etapa.resize(a.Inicio.size());
            for (size_t x = 0; x < a.Inicio.size() && exito; ++x) {
                a.Etapa[x] = CombinarEtapas(FMetodo, a.Inicio[x], dt, a.Tasas, x);
                if (!std::isfinite(a.Etapa[x])) {
                    Elemento_ERROR = a.Elemento->Nombre();
                    exito = false;
                }
            }
        }
    } catch (...) {
        RestaurarInicio();
        Evaluador.VT = vt;
        Evaluador.VNI = vni;
        throw;
    }
    // Until each stock's place in the last pass, others read it as the step found it.
    RestaurarInicio();
    Evaluador.VT = vt;
    Evaluador.VNI = vni;
    if (!exito)
        FNumeroAcumulados = 0;
    return exito;
}

bool TManejadorEvaluacion::EvaluarEtapa(std::string& Elemento_ERROR)
{
    for (int i = 0; i < FListaElementos.Count(); ++i) {
        TElementoEvaluacion* e = FListaElementos.Get(i);
        if (dynamic_cast<IEstadoIntegrable*>(e) != nullptr || EsValorAnterior(e))
            continue;
        if (!e->Preparado())
            (void)e->Preparar(ListaIndexada());
        if (!e->Evaluarse()) {
            Elemento_ERROR = e->Nombre();
            return false;
        }
    }
    return true;
}

void TManejadorEvaluacion::RestaurarInicio()
{
    for (size_t s = 0; s < FNumeroAcumulados; ++s)
        FAcumulados[s].Estado->PonerEstado(FAcumulados[s].Inicio);
}

bool TManejadorEvaluacion::DTAdecuado() const
{
    // An element leaves the list, moving its version, before it is freed.
    if (FVersionRetardos != FListaElementos.Version()) {
        FRetardos.clear();
        for (int i = 0; i < FListaElementos.Count(); ++i)
            if (const TElementoEvaluacionRetardo* retardo = FListaElementos.Get(i)->ComoRetardo())
                FRetardos.push_back(retardo);
        FVersionRetardos = FListaElementos.Version();
    }
    const double dt = Evaluador.VDT;
    for (const TElementoEvaluacionRetardo* retardo : FRetardos) {
        for (int32_t c = 0; c < retardo->ComponentesCalculados(); ++c) {
            const int32_t tiempo = retardo->GetTiempoDeAjuste(c);
            const int32_t orden = retardo->GetOrden(c);
            if (tiempo == 0 || orden == 0)
                continue;
            if (dt > static_cast<double>(tiempo) / static_cast<double>(orden))
                return false;
        }
    }
    return true;
}

const TListaElementosEvaluacion& TManejadorEvaluacion::ListaIndexada()
{
    if (!FListaElementos.Indexada())
        FListaElementos.Indexar();
    return FListaElementos;
}

void TManejadorEvaluacion::Preparar()
{
    const TListaElementosEvaluacion& lista = ListaIndexada();
    for (int i = 0; i < lista.Count(); ++i)
        (void)lista.Get(i)->Preparar(lista);
}

void TManejadorEvaluacion::PrepararElemento(TElemento* Elemento)
{
    if (Elemento != nullptr)
        PrepararElemento(Elemento->Identificador());
}

void TManejadorEvaluacion::PrepararElemento(const std::string& Nombre)
{
    const std::string nombre = MayusculasAZ(Nombre);
    for (int i = 0; i < FListaElementos.Count(); ++i)
        if (FListaElementos.Get(i)->Nombre() == nombre)
            (void)FListaElementos.Get(i)->Preparar(ListaIndexada());
}

void TManejadorEvaluacion::PrepararElemento(TElementoEvaluacion* Elemento)
{
    if (Elemento != nullptr)
        (void)Elemento->Preparar(ListaIndexada());
}

void TManejadorEvaluacion::Reiniciar()
{
    ReiniciarEvaluacion();
    // Until the first point is past, no plan runs: then every element is evaluated again.
    const bool plan = FPlan && FPlan->SinCambios();
    const bool planPrimero = FPlanPrimero && FPlanPrimero->SinCambios();
    for (int i = 0; i < FListaElementos.Count(); ++i)
        FListaElementos.Get(i)->Reiniciar();
    if (plan)
        FPlan->Revalidar();
    if (planPrimero)
        FPlanPrimero->Revalidar();
}

void TManejadorEvaluacion::ReiniciarEvaluacion()
{
    if (FVerificandoEcuaciones) {
        Evaluador.VT = ValorAleatorioPrueba();
        Evaluador.VNI = ValorAleatorioPrueba();
    } else {
        Evaluador.VNI = 0;
        Evaluador.VT = FVInicial - Evaluador.VDT;
    }
    FIniciado = false;
    FPasoPendiente = false;
}

double TManejadorEvaluacion::GetValoresElementos(int Item, int Posicion) const
{
    return FListaElementos.Get(Item)->GetValor(Posicion);
}

double TManejadorEvaluacion::GetValoresElementosCadena(const std::string& Item, int Posicion) const
{
    const std::string nombre = MayusculasAZ(Item);
    for (int i = FListaElementos.Count() - 1; i >= 0; --i)
        if (FListaElementos.Get(i)->Nombre() == nombre)
            return FListaElementos.Get(i)->GetValor(Posicion);
    return 0.0;
}
