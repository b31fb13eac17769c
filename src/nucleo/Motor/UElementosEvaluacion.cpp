/*
 * Turns a model element into something an evaluator can compute. Asignar takes its name,
 * definition and dimension and collects the names that feed it; Preparar looks those names up
 * among the evaluation elements and fills ListaAsociados and ListaOpcionales; Evaluarse then takes
 * the compiled route or, failing that, writes the feeders' current values into the equation's
 * tokens and has FEvaluador resolve the text of each component. Names and definitions are kept in
 * capitals so that they compare directly. Changes that a plan depends on, such as the evaluator,
 * the definition or the place of the values, are announced through CambioParaPlanes.
 */
#include "Motor/UElementosEvaluacion.h"

#include "Formulas/UReescritura.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UEvaluacionCompilada.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <typeinfo>

namespace {

using namespace Reescritura;

const char* const kIndiceFueraDeRango = "Indice fuera de rango";

bool EsToken(const std::string& Token, const char* Texto)
{
    return Token == Texto;
}

// Whether Nombre is among Alimentadores' names: looked up in Vistos (by Hash) when given.
bool YaAlimenta(const std::vector<TAlimentador>& Alimentadores, std::string_view Nombre,
                uint64_t Hash, const TIndiceAbierto* Vistos)
{
    // The index holds positions in Alimentadores, and two names may share a hash, so the name at a
    // candidate position is compared as well.
    if (Vistos != nullptr)
        return Vistos->Buscar(Hash, [&](int32_t p) {
            return Alimentadores[static_cast<size_t>(p)].Nombre == Nombre;
        }) >= 0;
    return std::any_of(Alimentadores.begin(), Alimentadores.end(),
                       [Nombre](const TAlimentador& a) { return a.Nombre == Nombre; });
}

// Appends a feeder whose name is not among Alimentadores', filing it in Vistos when given.
void PonerAlimentador(std::vector<TAlimentador>& Alimentadores, std::string&& Nombre,
                      TTipoAlimentador Tipo, const TElemento& Origen, int32_t Posicion,
                      uint64_t Hash, TIndiceAbierto* Vistos)
{
    Alimentadores.emplace_back(std::move(Nombre), Tipo, &Origen, Posicion);
    if (Vistos != nullptr) {
        // Nombre has been moved from, so the comparison reads the stored copy. The index is given
        // a position rather than an address, which stays right when the vector grows.
        const std::string& puesto = Alimentadores.back().Nombre;
        (void)Vistos->Insertar(
            Hash, static_cast<int32_t>(Alimentadores.size() - 1),
            [&](int32_t p) { return Alimentadores[static_cast<size_t>(p)].Nombre == puesto; });
    }
}

uint64_t HashAlimentador(std::string_view Nombre, const TIndiceAbierto* Vistos)
{
    // Without an index the search compares names one by one and the hash goes unused, so none is
    // computed.
    return Vistos != nullptr ? std::hash<std::string_view>{}(Nombre) : 0;
}

// Kinds whose initial value, set from outside, replaces the equation at a run's first step.
bool TomaValorInicial(TTipoElementoEvaluador Tipo)
{
    return Tipo == teParametro || Tipo == teNivel || Tipo == teAuxiliar || Tipo == teInicial;
}

} // namespace

TElementoEvaluacion::TElementoEvaluacion() = default;

TElementoEvaluacion::~TElementoEvaluacion() = default;

void TElementoEvaluacion::ComprobarIndice(int32_t Indice) const
{
    Asegurar(Indice >= 0 && Indice < GetDimension(), kIndiceFueraDeRango);
}

void TElementoEvaluacion::SetDefinicion(const std::string& Value)
{
    FDefinicion = MayusculasAZ(Value);
    // The lists of feeders, the first evaluation and the compiled form all belong to the previous
    // text; Preparar has to run again before the new one counts as prepared.
    FPreparado = false;
    YaFueEvaluado = false;
    FCompilada.reset();
    CambioParaPlanes();
}

void TElementoEvaluacion::Reiniciar()
{
    YaFueEvaluado = false;
    CambioParaPlanes(); // a plan takes only elements past their first evaluation
}

void TElementoEvaluacion::SetEvaluador(TEvaluador* Value)
{
    FEvaluador = Value;
    CambioParaPlanes();
}

const double* TElementoEvaluacion::DireccionComponente(int32_t Indice) const
{
    // While equations are being verified GetValor answers with test values instead of the stored
    // ones, so no address could stand for it. An address given out here holds until Valores is
    // resized or moved by AsentarValores.
    if (FVerificandoEcuaciones || Indice < 0 || static_cast<size_t>(Indice) >= Valores.size())
        return nullptr;
    return &Valores[static_cast<size_t>(Indice)];
}

// Only the kinds whose GetValor is this one's: a derived kind that reads elsewhere says so.
const double* TElementoEvaluacion::DireccionValor(int32_t Indice) const
{
    if (typeid(*this) != typeid(TElementoEvaluacion) &&
        typeid(*this) != typeid(TElementoEvaluacionParametro))
        return nullptr;
    return DireccionComponente(Indice);
}

size_t TElementoEvaluacion::ValoresAsentables(TUsoValores Uso) const
{
    return Uso == uvPasos ? Valores.size() : 0;
}

void TElementoEvaluacion::AsentarValores(const std::shared_ptr<TBloqueValores>& Bloque,
                                         TUsoValores Uso)
{
    if (Uso == uvPasos)
        AsentarEn(Valores, Bloque);
    CambioParaPlanes(); // plans point to where the values were
}

TElementoEvaluacion::TFormaEnPlan TElementoEvaluacion::FormaEnPlan() const
{
    // The exact class is compared, so a derived kind is fpPropia even when it changes nothing in
    // the calculation; the parameter kind, which DireccionValor accepts, is fpPropia here too.
    return typeid(*this) == typeid(TElementoEvaluacion) ? fpFormula : fpPropia;
}

double TElementoEvaluacion::GetValor(int32_t Indice) const
{
    ComprobarIndice(Indice);
    if (FVerificandoEcuaciones)
        return ValorAleatorioPrueba();
    return Valores[static_cast<size_t>(Indice)];
}

void TElementoEvaluacion::CopiarValores(double* Destino, int32_t Cuantos) const
{
    // The direct copy below needs the stored values to be the ones wanted, and exactly as many as
    // asked for; otherwise the base class does the work.
    if (FVerificandoEcuaciones || static_cast<size_t>(Cuantos) != Valores.size()) {
        TCustomElementoEvaluacion::CopiarValores(Destino, Cuantos);
        return;
    }
    // One component, the usual case, without a call to copy memory.
    if (Cuantos == 1) {
        Destino[0] = Valores[0];
        return;
    }
    std::copy(Valores.begin(), Valores.end(), Destino);
}

double TElementoEvaluacion::GetValorInicial(int32_t Indice) const
{
    ComprobarIndice(Indice);
    return FValorInicial[static_cast<size_t>(Indice)];
}

void TElementoEvaluacion::SetValorInicial(int32_t Indice, double Value)
{
    ComprobarIndice(Indice);
    FValorInicial[static_cast<size_t>(Indice)] = Value;
    // The mark, not the value, is what UsaValorInicial consults. Tiene_valor_inicial is sized
    // apart from FValorInicial and may be shorter, hence the check.
    if (static_cast<size_t>(Indice) < Tiene_valor_inicial.size())
        Tiene_valor_inicial[static_cast<size_t>(Indice)] = true;
    CambioParaPlanes(); // the first evaluation takes it
}

void TElementoEvaluacion::SetDimension(int32_t Value)
{
    // Refused before anything is resized, so an excessive dimension leaves the element as it was.
    Asegurar(Value <= kDimensionMaximaEvaluacion,
             "Error Programacion: dimension de elemento de evaluacion excesiva");
    TCustomElementoEvaluacion::SetDimension(Value);
    if (Value <= 0)
        return;
    const size_t antes = Valores.size();
    Valores.resize(static_cast<size_t>(Value));
    // Only a change from one positive dimension to another counts as a change of shape; giving a
    // new element its first dimension does not.
    if (FDimension != Value && FDimension > 0)
        gCambiosDeForma.fetch_add(1, std::memory_order_relaxed);
    FDimension = Value; // the size of Valores, which nothing else resizes
    // The texts per component are kept in step only once they exist; until then
    // DefinicionesPorComponente makes them on demand.
    if (!Definiciones.empty())
        Definiciones.resize(static_cast<size_t>(Value));
    // Growing from 2 to 5 gives test values to components 2, 3 and 4 and leaves 0 and 1 as they
    // were; shrinking runs no turn of this loop.
    for (size_t i = antes; i < Valores.size(); ++i)
        Valores[i] = ValorAleatorioPrueba();
    FValorInicial.resize(static_cast<size_t>(Value), 0.0);
}

void TElementoEvaluacion::PonerTipo(TTipoElementoEvaluador Tipo)
{
    // An element without a dimension is still being set up, so its type may change without
    // counting. Asignar relies on this by setting the type before the dimension.
    if (Tipo != FTipo && FDimension > 0)
        gCambiosDeForma.fetch_add(1, std::memory_order_relaxed);
    FTipo = Tipo;
}

void TElementoEvaluacion::SetValor(int32_t Indice, double Value)
{
    ComprobarIndice(Indice);
    Valores[static_cast<size_t>(Indice)] = Value;
}

void TElementoEvaluacion::SetNombre(const std::string& Value)
{
    FNombre = MayusculasAZ(Value);
}

void TElementoEvaluacion::SetGeneracion(std::atomic<uint64_t>* Generacion)
{
    // The feeder lists take the same counter as the element, so all three must be set together.
    TCustomElementoEvaluacion::SetGeneracion(Generacion);
    ListaAsociados.SetGeneracion(Generacion);
    ListaOpcionales.SetGeneracion(Generacion);
}

std::string TElementoEvaluacion::DefinicionDeIndice(int32_t Indice) const
{
    ComprobarIndice(Indice);
    const auto i = static_cast<size_t>(Indice);
    // Definiciones may be empty while the dimension is not; a valid component without a text of
    // its own reads as an empty string.
    return i < Definiciones.size() ? Definiciones[i] : std::string();
}

void TElementoEvaluacion::SetDefinicionIndice(int32_t Indice, const std::string& Value)
{
    ComprobarIndice(Indice);
    DefinicionesPorComponente()[static_cast<size_t>(Indice)] = Value;
}

std::vector<std::string>& TElementoEvaluacion::DefinicionesPorComponente()
{
    if (Definiciones.size() != Valores.size())
        Definiciones.resize(Valores.size());
    return Definiciones;
}

const TErrorMatematico& TElementoEvaluacion::OnErrorMatematico() const
{
    // The result is a reference, so with no handler set it needs an empty one that outlives the
    // call.
    static const TErrorMatematico ninguno;
    return FOnErrorMatematico ? *FOnErrorMatematico : ninguno;
}

void TElementoEvaluacion::SetOnErrorMatematico(TErrorMatematico Value)
{
    // An empty handler clears the pointer instead of being stored, so a non-null
    // FOnErrorMatematico can be called without a further check.
    if (Value)
        FOnErrorMatematico = std::make_unique<TErrorMatematico>(std::move(Value));
    else
        FOnErrorMatematico.reset();
}

void TElementoEvaluacion::NotificarErrorMatematico(const std::string& Mensaje)
{
    if (FOnErrorMatematico)
        (*FOnErrorMatematico)(*this, Mensaje);
}

double TElementoEvaluacion::SumaRetardo(int32_t /*Posicion*/) const
{
    throw TErrorProgramacion("Parametro de 'SUMARETARDO' no es valido");
}

// ---------------------------------------------------------------------------------------------
// Binding and preparation

bool TElementoEvaluacion::Asignar(TElemento* Elemento)
{
    // Checked before the first setter: on false the element keeps its earlier name, definition and
    // feeders.
    if (Elemento == nullptr || Elemento->Dimension() > kDimensionMaximaEvaluacion)
        return false;
    SetNombre(Elemento->Identificador());
    SetDefinicion(Elemento->Definicion());
    PonerTipo(TipoElementoEvaluador(Elemento->Tipo())); // a new element has no dimension yet
    SetDimension(Elemento->Dimension());
    Alimentadores.clear();
    // A preparation hands over the connections as its ordering read them, in order, each origin
    // with its position there, and the names of the elements it built so far: the model's
    // connection lists, line objects and elements lie scattered.
    int32_t posicion = -1;
    const TElementosPorOrigen* construidos = nullptr;
    const TConexionesOrden* leidas = TConexionesOrden::EnUso(Elemento, posicion, construidos);
    // The element's own list is read only when no ordering is in effect for it; if neither list
    // exists the element simply has no feeders and the result is still true.
    const TListaConecciones* llegan = leidas == nullptr ? Elemento->ListaLlegan() : nullptr;
    if (leidas != nullptr || llegan != nullptr) {
        const size_t cuantas = leidas != nullptr ? leidas->Llegan(posicion).size()
                                                 : static_cast<size_t>(llegan->Count());
        constexpr size_t kPocasConexiones = 16;
        TIndiceAbierto vistos;
        TIndiceAbierto* conjunto = nullptr;
        // Up to 16 connections are searched one by one, with conjunto left null; from 17 on the
        // index avoids comparing each new name with all the earlier ones.
        if (cuantas > kPocasConexiones) {
            vistos.Reservar(cuantas);
            conjunto = &vistos;
        }
        // One block for the usual feeders, one per connection, rather than one per doubling.
        Alimentadores.reserve(cuantas);
        if (leidas != nullptr) {
            const TConexionesOrden::TLista origenes = leidas->Llegan(posicion);
            std::string_view visto;
            for (size_t i = 0; i < origenes.size(); ++i) {
                const TElemento& origen = *origenes.Elemento(i);
                const int32_t lugar = origenes.Posicion(i);
                // A name filed there is an element's that feeds by its own name.
                if (construidos == nullptr || !construidos->NombreEn(lugar, visto)) {
                    AgregarAlimentador(origen, taObligatorio, conjunto, lugar);
                    continue;
                }
                // The filed name is used as it stands, and a string is built from it only when it
                // is new to the list. The position goes along so that Preparar can pass it to its
                // search.
                const uint64_t hash = HashAlimentador(visto, conjunto);
                if (!YaAlimenta(Alimentadores, visto, hash, conjunto))
                    PonerAlimentador(Alimentadores, std::string(visto), taObligatorio, origen,
                                     lugar, hash, conjunto);
            }
        } else {
            for (int i = 0; i < llegan->Count(); ++i)
                if (const TLineaDinamico* linea = llegan->Get(i); linea && linea->Origen())
                    AgregarAlimentador(*linea->Origen(), taObligatorio, conjunto);
        }
    }
    return true;
}

void TElementoEvaluacion::AgregarAlimentador(const TElemento& Elemento, TTipoAlimentador Tipo,
                                             TIndiceAbierto* Vistos, int32_t Posicion)
{
    // Goes through the name check first, then through the kinds that stand for other elements, and
    // files the element itself only when it is neither a submodel nor a fuzzy system.
    std::string nombre = MayusculasAZ(Elemento.Identificador());
    const uint64_t hash = HashAlimentador(nombre, Vistos);
    if (YaAlimenta(Alimentadores, nombre, hash, Vistos))
        return;
    // An equation names what is inside a submodel, and the outputs of a fuzzy system, rather
    // than the element itself.
    if (Elemento.Tipo() == TTipoElemento::Submodelo) {
        // Nested submodels are opened by the recursion, and what is found inside goes in as
        // optional whatever Tipo was: an equation fed by a submodel holding A and B may name just
        // A, and TransformarDefiniciones demands only the obligatory feeders. No position is
        // passed, since the one received belongs to the submodel.
        if (const TListaElementosDinamico* interna = Elemento.ListaElementos())
            for (int i = 0; i < interna->Count(); ++i)
                AgregarAlimentador(*interna->Get(i), taOpcional, Vistos);
        return;
    }
    // A clone of a fuzzy system is fed through the outputs of its original, so both cases end with
    // fis on the element that has them.
    const TElemento* fis = nullptr;
    if (Elemento.Tipo() == TTipoElemento::FIS)
        fis = &Elemento;
    else if (Elemento.Tipo() == TTipoElemento::Clon && Elemento.Original() &&
             Elemento.Original()->Tipo() == TTipoElemento::FIS)
        fis = Elemento.Original();
    if (fis != nullptr) {
        if (const TListaElementosDinamico* salidas = fis->ElementosDeSalida())
            for (int i = 0; i < salidas->Count(); ++i)
                AgregarAlimentador(*salidas->Get(i), taOpcional, Vistos);
        return;
    }
    PonerAlimentador(Alimentadores, std::move(nombre), Tipo, Elemento, Posicion, hash, Vistos);
}

bool TElementoEvaluacion::Preparar(const TListaElementosEvaluacion& ListaElementos)
{
    FCompilada.reset();
    ListaAsociados.Clear();
    ListaOpcionales.Clear();
    size_t opcionales = 0;
    // Counted first so that each list reserves its exact upper bound: 5 feeders of which 2 are
    // optional reserve 3 and 2.
    for (const TAlimentador& a : Alimentadores)
        opcionales += a.Tipo() == taOpcional;
    ListaAsociados.ReservarEntradas(Alimentadores.size() - opcionales);
    ListaOpcionales.ReservarEntradas(opcionales);
    // The order of Alimentadores is kept within each list. A feeder with no evaluation element in
    // ListaElementos is left out and does not make the preparation fail.
    for (const TAlimentador& a : Alimentadores)
        if (TElementoEvaluacion* e = ListaElementos.Buscar(a.Posicion(), a.Origen(), a.Nombre))
            (a.Tipo() == taOpcional ? ListaOpcionales : ListaAsociados).Add(e);
    FPreparado = true;
    CambioParaPlanes();
    return true;
}

TElementoEvaluacion* TElementoEvaluacion::BuscarAlimentador(const std::string& Nombre) const
{
    // Obligatory feeders are searched before optional ones, so they win if a name is in both. The
    // lists are those of the last Preparar; an unknown name gives nullptr.
    const std::string nombre = MayusculasAZ(Nombre);
    for (const TListaAlimentadores* lista : {&ListaAsociados, &ListaOpcionales})
        for (int i = 0; i < lista->Count(); ++i)
            if (lista->Get(i)->Nombre() == nombre)
                return lista->Get(i);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Substitution

bool ReemplazarReferencias(
    const TElementoEvaluacion& Alimentador, Arrayofstring& Tokens, int32_t Componente,
    const std::function<bool(std::string& Token, int32_t Componente, bool SumaRetardo)>& Escribir)
{
    std::vector<uint8_t> resultado;
    // A single feeder goes through the general routine as a span of one, so there is exactly one
    // result to read and the feeder's index is dropped on the way to Escribir.
    const TReferenciaAlimentador referencia = ReferenciaDe(Alimentador);
    ReemplazarReferenciasDe(
        std::span(&referencia, 1), Tokens, Componente,
        [&Escribir](size_t, std::string& Token, int32_t Leido, bool SumaRetardo) {
            return Escribir(Token, Leido, SumaRetardo);
        },
        resultado);
    return resultado[0] != 0;
}

TReferenciaAlimentador ReferenciaDe(const TElementoEvaluacion& Alimentador)
{
    // The last field tells whether SUMARETARDO(NAME) is recognised for this feeder; other kinds
    // have just their name replaced.
    return {Alimentador.Nombre(), Alimentador.Dimension(),
            Alimentador.Tipo() == teRetardo || Alimentador.Tipo() == teRetardoMaterial};
}

void ReemplazarReferenciasDe(
    const std::vector<const TElementoEvaluacion*>& Alimentadores, Arrayofstring& Tokens,
    int32_t Componente,
    const std::function<bool(size_t Alimentador, std::string& Token, int32_t Componente,
                             bool SumaRetardo)>& Escribir,
    std::vector<uint8_t>& Resultados)
{
    std::vector<TReferenciaAlimentador> referencias;
    referencias.reserve(Alimentadores.size());
    // Built in the same order as Alimentadores, so that the index given to Escribir and the places
    // in Resultados refer to the caller's vector.
    for (const TElementoEvaluacion* a : Alimentadores)
        referencias.push_back(ReferenciaDe(*a));
    ReemplazarReferenciasDe(referencias, Tokens, Componente, Escribir, Resultados);
}

void ReemplazarReferenciasDe(
    std::span<const TReferenciaAlimentador> Alimentadores, Arrayofstring& Tokens,
    int32_t Componente,
    const std::function<bool(size_t Alimentador, std::string& Token, int32_t Componente,
                             bool SumaRetardo)>& Escribir,
    std::vector<uint8_t>& Resultados)
{
    const size_t n = Tokens.size();
    const size_t cuantos = Alimentadores.size();
    // Any earlier contents are discarded: one entry per feeder, 0 until a replacement succeeds.
    Resultados.assign(cuantos, 0);
    // One pass finds each feeder's tokens (names are unique among the feeders: the first takes
    // a name), as (feeder, token) pairs, then put feeder after feeder, each feeder's in token
    // order. Tokens taken out are only marked until the end, so that positions hold.
    std::vector<std::pair<size_t, size_t>> apariciones;
    // A token matches at most one feeder, so there can be no more pairs than tokens.
    if (cuantos > 0)
        apariciones.reserve(n);
    // Many feeders are looked up by name in one block: no node per name, and a name's bytes
    // are compared only where the hashes agree.
    constexpr size_t kBusquedaLineal = 8;
    // Eight feeders are still compared one by one; nine or more use the index.
    const bool porHash = cuantos > kBusquedaLineal;
    const auto nombreEn = [&Alimentadores](int32_t P) {
        return Alimentadores[static_cast<size_t>(P)].Nombre;
    };
    TIndiceAbierto porNombre;
    if (porHash) {
        porNombre.Reservar(cuantos);
        for (size_t a = 0; a < cuantos; ++a) {
            const std::string_view nombre = Alimentadores[a].Nombre;
            (void)porNombre.Insertar(std::hash<std::string_view>{}(nombre),
                                     static_cast<int32_t>(a),
                                     [&](int32_t P) { return nombreEn(P) == nombre; });
        }
    }
    // Token, a-z taken as capitals, is Nombre (in capitals).
    const auto nombra = [](std::string_view Nombre, const std::string& Token) {
        if (Nombre.size() != Token.size())
            return false;
        for (size_t i = 0; i < Token.size(); ++i)
            if (Nombre[i] != EnMayusculaAZ(Token[i]))
                return false;
        return true;
    };
    std::string mayusculas;
    for (size_t c = 0; c < n; ++c) {
        if (porHash) {
            // The buffer is shared by all tokens, so its memory is reused from one to the next.
            mayusculas.assign(Tokens[c]);
            for (char& letra : mayusculas)
                letra = EnMayusculaAZ(letra);
            const int32_t a =
                porNombre.Buscar(std::hash<std::string_view>{}(mayusculas),
                                 [&](int32_t P) { return nombreEn(P) == mayusculas; });
            if (a >= 0)
                apariciones.emplace_back(static_cast<size_t>(a), c);
        } else {
            for (size_t a = 0; a < cuantos; ++a)
                if (nombra(Alimentadores[a].Nombre, Tokens[c])) {
                    apariciones.emplace_back(a, c);
                    // Stopping at the first match gives a repeated name to the earlier feeder and
                    // keeps one pair per token.
                    break;
                }
        }
    }
    const auto porAlimentador = [](const std::pair<size_t, size_t>& X,
                                   const std::pair<size_t, size_t>& Y) {
        return X.first < Y.first;
    };
    // Pairs were added by rising token, and a stable sort keeps that order within a feeder: (1,0),
    // (0,2), (1,4) become (0,2), (1,0), (1,4).
    if (!std::is_sorted(apariciones.begin(), apariciones.end(), porAlimentador))
        std::stable_sort(apariciones.begin(), apariciones.end(), porAlimentador);
    std::vector<uint8_t> quitado(n, 0);
    bool hayQuitados = false;
    // Neighbours are looked for past the marked tokens, so an index or bracket already taken out
    // by another replacement does not stand between two tokens that will end up adjacent.
    const auto anterior = [&](size_t c) -> size_t { // n for none
        while (c > 0)
            if (!quitado[--c])
                return c;
        return n;
    };
    const auto siguiente = [&](size_t c) -> size_t {
        while (++c < n)
            if (!quitado[c])
                return c;
        return n;
    };
    const auto es = [&](size_t c, const char* Texto) { return c < n && EsToken(Tokens[c], Texto); };

    auto aparicion = apariciones.begin();
    for (size_t a = 0; a < cuantos; ++a) {
        // The pairs are sorted by feeder, so one iterator walks them in groups. A feeder that no
        // token names has an empty group and its result stays 0.
        const auto desde = aparicion;
        while (aparicion != apariciones.end() && aparicion->first == a)
            ++aparicion;
        const int32_t dimension = Alimentadores[a].Dimension;
        const bool esRetardo = Alimentadores[a].Retardo;
        bool reemplazado = false;
        bool fallo = false;
        for (auto p = desde; p != aparicion; ++p) {
            const size_t c = p->second;
            // Marked since the pairs were gathered, as part of an earlier replacement.
            if (quitado[c])
                continue;
            // In SUMARETARDO ( NAME ), with NAME at c, p1 is the bracket and p2 the function. The
            // value n means no such token and is carried on without being used as a position.
            const size_t p1 = anterior(c);
            const size_t p2 = p1 == n ? n : anterior(p1);
            const bool sumaRetardo = esRetardo && p2 != n &&
                                     MayusculasAZ(Tokens[p2]) == "SUMARETARDO" && es(p1, "(");
            int32_t componente = Componente;
            const size_t s1 = siguiente(c);
            const size_t s2 = s1 == n ? n : siguiente(s1);
            const size_t s3 = s2 == n ? n : siguiente(s2);
            // Opening and closing must be of the same sort, with a single token between them. In X
            // [ 2 ] with X at 0, s1, s2 and s3 are 1, 2 and 3, and component 1 is read.
            const bool conIndice =
                s3 != n && ((es(s1, "(") && es(s3, ")")) || (es(s1, "[") && es(s3, "]")));
            if (conIndice) {
                // Components are counted from 1 in equation texts.
                int32_t k = 0;
                // An index that is not a whole number from 1 to the dimension ends the work on
                // this feeder. Its tokens already written stay written, and the caller learns of
                // it through Resultados.
                if (!EsNumeroEntero(Tokens[s2], k) || k < 1 || k > dimension) {
                    fallo = true;
                    break;
                }
                quitado[s1] = quitado[s2] = quitado[s3] = 1;
                hayQuitados = true;
                componente = k - 1;
            } else if (componente >= dimension) {
                componente = dimension - 1; // a shorter vector lends its last value
            }
            // A feeder of dimension 0 arrives here with component -1 and is refused before
            // Escribir is called.
            if (componente < 0 || !Escribir(a, Tokens[c], componente, sumaRetardo)) {
                fallo = true;
                break;
            }
            if (sumaRetardo) {
                // SUMARETARDO(NAME) becomes the one token written.
                if (const size_t despues = siguiente(c); despues != n)
                    quitado[despues] = 1;
                // The closing bracket was looked up after any index was marked: SUMARETARDO(X[2])
                // first loses [2], and the next token is then the bracket that closes the
                // function.
                quitado[p1] = quitado[p2] = 1;
                hayQuitados = true;
            }
            reemplazado = true;
        }
        // True needs at least one token replaced and none refused; a failure here does not stop
        // the feeders that follow.
        Resultados[a] = reemplazado && !fallo;
    }
    if (!hayQuitados)
        return;
    // Closes the gaps in place, in order. For SUMARETARDO ( X ) + 1, tokens 0, 1 and 3 are marked;
    // 2, 4 and 5 move to 0, 1 and 2, and the size becomes 3. The test on destino avoids moving a
    // string onto itself.
    size_t destino = 0;
    for (size_t c = 0; c < n; ++c)
        if (!quitado[c]) {
            if (destino != c)
                Tokens[destino] = std::move(Tokens[c]);
            ++destino;
        }
    Tokens.resize(destino);
}

void TElementoEvaluacion::ReemplazarValores(
    const std::vector<const TElementoEvaluacion*>& Alimentadores, Arrayofstring& Tokens,
    int32_t Componente, std::vector<uint8_t>& Reemplazados) const
{
    ReemplazarReferenciasDe(
        Alimentadores, Tokens, Componente,
        [&Alimentadores](size_t A, std::string& Token, int32_t Componente, bool SumaRetardo) {
            const TElementoEvaluacion& alimentador = *Alimentadores[A];
            try {
                const double valor = SumaRetardo ? alimentador.SumaRetardo(Componente)
                                                 : alimentador.GetValor(Componente);
                // The whole value takes the place of one token, so the positions held by the
                // replacement routine stay right.
                Token = EntreParentesis(ExtendedACadena(valor));
                return true;
            } catch (const std::exception&) {
                // A feeder that throws while giving its value, as SumaRetardo does in this class,
                // counts as not replaced instead of ending the evaluation.
                return false;
            }
        },
        Reemplazados);
}

bool TElementoEvaluacion::TransformarDefiniciones()
{
    const Arrayofstring textos = ExpandirVectorEntreParentesis(FDefinicion);
    const size_t dimension = Valores.size();
    // Either one text serves all components or there is one for each: with dimension 3, one or
    // three texts are accepted and two are not.
    if (textos.size() != dimension && textos.size() != 1)
        return false;
    // Obligatory feeders go first in the joined vector, so the indices below this count are
    // exactly theirs in reemplazados.
    const auto obligatorios = static_cast<size_t>(ListaAsociados.Count());
    std::vector<const TElementoEvaluacion*> alimentadores;
    alimentadores.reserve(obligatorios + static_cast<size_t>(ListaOpcionales.Count()));
    for (const TListaAlimentadores* lista : {&ListaAsociados, &ListaOpcionales})
        for (int a = 0; a < lista->Count(); ++a)
            alimentadores.push_back(lista->Get(a));
    // Gathered over all components: a feeder named in just one of them counts as found.
    std::vector<bool> encontrado(obligatorios, false);
    std::vector<std::string> componentes(dimension);
    std::vector<uint8_t> reemplazados;
    for (size_t i = 0; i < dimension; ++i) {
        // Split again for each component, because the replacement overwrites the tokens; a shared
        // text thus takes component i of its feeders on turn i.
        Arrayofstring tokens = SepararTokens(textos.size() == 1 ? textos[0] : textos[i]);
        ReemplazarValores(alimentadores, tokens, static_cast<int32_t>(i), reemplazados);
        for (size_t a = 0; a < obligatorios; ++a)
            if (reemplazados[a])
                encontrado[a] = true;
        if (!UnirTokens(tokens, componentes[i]))
            return false;
    }
    if (TenerEnCuentaElementosObligatorios &&
        std::find(encontrado.begin(), encontrado.end(), false) != encontrado.end())
        return false;
    // The stored texts are touched only now, so a failure in a later component leaves the previous
    // ones whole.
    std::vector<std::string>& definiciones = DefinicionesPorComponente();
    for (size_t i = 0; i < dimension; ++i)
        definiciones[i] = std::move(componentes[i]);
    return true;
}

bool TElementoEvaluacion::Resolver(const std::string& Cadena)
{
    // The definition and the rule on feeders come back whatever happens.
    struct TRestaurar {
        TElementoEvaluacion& E;
        std::string Definicion;
        ~TRestaurar()
        {
            E.TenerEnCuentaElementosObligatorios = true;
            E.FDefinicion = std::move(Definicion);
        }
    } restaurar{*this, FDefinicion};
    // Cadena need not name every obligatory feeder. The text is put directly in FDefinicion, since
    // SetDefinicion would drop the compiled form and the prepared state. What remains after the
    // call is the resolved text in Definiciones.
    TenerEnCuentaElementosObligatorios = false;
    FDefinicion = Cadena;
    return TransformarDefiniciones();
}

bool TElementoEvaluacion::Evaluarse()
{
    // Nothing to evaluate, or nothing to do it with: YaFueEvaluado is left alone, so an initial
    // value set from outside still waits.
    if (FDefinicion.empty() || FEvaluador == nullptr)
        return false;
    if (FEvaluador->ModoEvaluacion() != meTextual && AdmiteRutaCompilada()) {
        bool exito = false;
        // Two answers: the returned one says whether the compiled route dealt with the element,
        // exito how it went. Only when it did not deal with it does the textual route below run.
        if (EvaluarseCompilado(exito))
            return exito;
    }
    if (!TransformarDefiniciones()) {
        // A failed substitution still counts as the first evaluation, after which UsaValorInicial
        // no longer offers the initial value.
        YaFueEvaluado = true;
        return false;
    }
    return CalcularComponentes([this](int32_t i, double& Valor) {
        return FEvaluador->ResolverEcuacion(Definiciones[static_cast<size_t>(i)], Valor);
    });
}

bool TElementoEvaluacion::UsaValorInicial(size_t Componente) const
{
    // The initial value applies until the first evaluation, and again after Reiniciar or
    // SetDefinicion clear YaFueEvaluado. A component beyond the marks has none.
    return !YaFueEvaluado && Componente < Tiene_valor_inicial.size() &&
           Tiene_valor_inicial[Componente] && TomaValorInicial(FTipo);
}
