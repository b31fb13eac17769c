/*
 * Fuzzy sets, the list that keeps them unique by name, and the fuzzifier built on a set. The
 * creation overloads that take a kind and parameters narrow step by step, name to kind and text to
 * numbers, until one of them builds the function, and stored or dragged sets are rebuilt through
 * it too. Each function given to a set gets a fresh generation number and clears the prepared
 * flag, so the cached grid of degrees and the stored figure are not taken for those of the new
 * function. A set reads its universe through a pointer, either to its own interval or to one it
 * shares, and whoever lends that interval must keep it alive.
 */
#include "Fis/UConjuntoBorroso.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Fis/UBorrosificacion.h"
#include "Fis/UTextoFis.h"
#include "Traductor/UError.h"

#include <atomic>
#include <cmath>

namespace {

// Strict reading: a single item that is not a number raises 1074 and no values come back.
// getParametros reads the same format but stops quietly at the first bad item.
ArrayOfExtended LeerParametros(const std::string& Texto)
{
    ArrayOfExtended r;
    for (const std::string& item : ExpandirVector(Texto)) {
        double v = 0.0;
        if (!EsNumeroReal(item, v))
            throw TErrorFis(1074);
        r.push_back(v);
    }
    return r;
}

std::string TextoParametros(const ArrayOfExtended& Valores)
{
    std::string r = "[";
    for (size_t i = 0; i < Valores.size(); ++i) {
        if (i > 0)
            r += ",";
        r += NumeroATexto(Valores[i]);
    }
    return r + "]";
}

// The stored record of a set: two texts, the kind, four reals and the prepared flag.
constexpr int64_t kMinimoRegistroConjunto = 2 + 2 + 1 + 4 * 10 + 1;

} // namespace

// TConjunto --------------------------------------------------------------------------------------

TConjunto::TConjunto()
    : FdominioPropio(std::make_unique<TDominio>()), Fdominio(FdominioPropio.get())
{
}

TConjunto::~TConjunto() = default;

// Generations start at 1, so 0 marks a set that was never given a function. The counter is shared
// by the whole process, and relaxed order is enough because only the uniqueness of the number
// matters, not its order relative to other memory.
static uint64_t NuevaGeneracion()
{
    static std::atomic<uint64_t> generacion{0};
    return generacion.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A null function is accepted: the set then has a name but is not defined, and its reference point
// is 0.
bool TConjunto::crearConjunto(std::unique_ptr<TFuncionMembresia> funcion,
                              const std::string& nombre)
{
    if (nombre.empty())
        throw TErrorFis(1076);
    FnombreConjunto = nombre;
    FFuncionMembresia = std::move(funcion);
    FGeneracion = NuevaGeneracion();
    Fpreparado = false;
    FesDefinido = FFuncionMembresia != nullptr;
    FpuntoReferencia = FFuncionMembresia ? FFuncionMembresia->PuntoDeReferencia() : 0.0;
    return true;
}

bool TConjunto::crearConjunto(TTipoFuncionMembresia funcion, const ArrayOfExtended& parametros,
                              const std::string& nombre)
{
    // Checked before the try block, so an empty name leaves the set exactly as it was, including
    // esDefinido.
    if (nombre.empty())
        throw TErrorFis(1076);
    try {
        // The text kept is written again from the numbers, so sets created from text also end up
        // with this spelling and not the caller's. Text and name are stored before the function is
        // built, and therefore remain when CrearFuncion raises; esDefinido tells that case apart.
        FParametros = TextoParametros(parametros);
        FnombreConjunto = nombre;
        FFuncionMembresia = std::make_unique<TFuncionMembresia>();
        FGeneracion = NuevaGeneracion();
        Fpreparado = false;
        (void)FFuncionMembresia->CrearFuncion(funcion, parametros);
        FesDefinido = true;
    } catch (const TErrorFis&) {
        FesDefinido = false;
        throw;
    }
    FpuntoReferencia = FFuncionMembresia->PuntoDeReferencia();
    return true;
}

bool TConjunto::crearConjunto(TTipoFuncionMembresia funcion, const std::string& parametros,
                              const std::string& nombre)
{
    return crearConjunto(funcion, LeerParametros(parametros), nombre);
}

// The kind is resolved before any member is touched, so an unknown name raises 1077 with the set
// unchanged.
bool TConjunto::crearConjunto(const std::string& funcion, const std::string& parametros,
                              const std::string& nombre)
{
    TTipoFuncionMembresia tipo{};
    if (!TipoFuncionMembresiaDeNombre(funcion, tipo))
        throw TErrorFis(1077);
    return crearConjunto(tipo, parametros, nombre);
}

double TConjunto::Grado(double valor) const
{
    return FFuncionMembresia ? FFuncionMembresia->evaluarFuncion(valor) : 0.0;
}

// The reference points at a member that the next call with other points overwrites, so a caller
// that needs two grids of one set must copy the first. Although const, the method writes the
// mutable cache.
const std::vector<double>& TConjunto::GradosEnMalla(double lo, double hi, int n) const
{
    // The key holds the function's limits because corregirDominio changes them in place without a
    // new generation. The generation is needed beside the pointer because a later function may be
    // allocated at the address of a freed one.
    const TMalla malla{lo,
                       hi,
                       FFuncionMembresia ? FFuncionMembresia->dominio().LimiteInferior() : 0.0,
                       FFuncionMembresia ? FFuncionMembresia->dominio().LimiteSuperior() : 0.0,
                       n,
                       FFuncionMembresia.get(),
                       FGeneracion};
    if (FMalla && *FMalla == malla)
        return FGradosMalla;
    // The key is dropped before the degrees are overwritten: if resizing or evaluating raises, the
    // next call recomputes instead of matching an old key against half-written values.
    FMalla.reset();
    const double h = (hi - lo) / n;
    // n counts intervals, so there is one point more: lo 0, hi 10 and n 4 give a step of 2.5 and
    // the five points 0, 2.5, 5, 7.5 and 10. A negative n gives an empty vector.
    FGradosMalla.resize(n < 0 ? 0 : static_cast<size_t>(n) + 1);
    for (size_t k = 0; k < FGradosMalla.size(); ++k)
        FGradosMalla[k] = Grado(lo + static_cast<double>(k) * h);
    FMalla = malla;
    return FGradosMalla;
}

std::optional<TPertenencia> TConjunto::CalcularGradoPertenencia(
    double valor, const std::string& NombreVariableLinguistica) const
{
    const double grado = Grado(valor);
    if (grado > 0.0)
        return TPertenencia(NombreVariableLinguistica, FnombreConjunto, grado);
    return std::nullopt;
}

// Both lists grow together, so index i of one belongs to index i of the other. The weight is
// already folded in: a modifier of 0.8 with weight 0.5 is stored as 0.4.
void TConjunto::agregarModificador(double modificador, double peso, int idRegla)
{
    FModificadores.push_back(peso * modificador);
    FlistaIdReglas.push_back(idRegla);
}

void TConjunto::ReiniciarModificadores()
{
    FModificadores.clear();
    FlistaIdReglas.clear();
}

// Flags after the erased one move down a place, so positions held elsewhere must shift too. An
// index out of range is ignored.
void TConjunto::eliminarEsNegado(int indice)
{
    if (indice >= 0 && indice < static_cast<int>(FListaEsNegado.size()))
        FListaEsNegado.erase(FListaEsNegado.begin() + indice);
}

// Intersects the two intervals and writes the result into the function: -25..50 in a universe of
// 0..100 becomes 0..50. It only ever narrows, so widening the universe later does not bring back
// what was cut until the function is built again.
void TConjunto::corregirDominio()
{
    if (!FFuncionMembresia)
        return;
    TDominio& f = FFuncionMembresia->dominio();
    const double inferior = std::max(f.LimiteInferior(), Fdominio->LimiteInferior());
    double superior = std::min(f.LimiteSuperior(), Fdominio->LimiteSuperior());
    // Intervals that do not meet collapse to zero width instead of being inverted: -30..-10
    // against 0..100 gives 0 and -10, which becomes 0..0.
    if (superior < inferior)
        superior = inferior;
    f.SetLimiteInferior(inferior);
    f.SetLimiteSuperior(superior);
}

// The domain is clipped on every call, but the figure is computed only while the set is
// unprepared. The flag goes up after the figure is stored, so it never vouches for a failed
// computation.
void TConjunto::AsignarCaracteristicaGeoNormales(int numeroPuntos, TOperadorFIS& complemento)
{
    try {
        corregirDominio();
        if (!Fpreparado) {
            FCaracteristicaGeoNormales =
                TGeometria::getCaracteristicasGeo(*this, complemento, numeroPuntos);
            Fpreparado = true;
        }
    } catch (...) {
        Fpreparado = false;
        throw;
    }
}

// Lenient because FParametros may hold raw stored text that CrearGuardado could not build from;
// the values before the first unreadable item are returned.
ArrayOfExtended TConjunto::getParametros() const
{
    ArrayOfExtended r;
    for (const std::string& item : ExpandirVector(FParametros)) {
        double v = 0.0;
        if (!EsNumeroReal(item, v))
            break;
        r.push_back(v);
    }
    return r;
}

// A Pi curve stores its width first and its centre second, so [20,50] gives the points 40, 50 and
// 60. Reconstruir undoes this conversion, and the two must change together.
ArrayOfExtended TConjunto::getPuntosEspecialesEnX() const
{
    ArrayOfExtended p = getParametros();
    if (FFuncionMembresia &&
        FFuncionMembresia->TipoFuncionMembresia() == TTipoFuncionMembresia::Tipo_Pi &&
        p.size() >= 2)
        return {p[1] - p[0] / 2, p[1], p[1] + p[0] / 2};
    return p;
}

// X must be near the point in both directions: within 2.5% of the universe's width (2.5 for
// 0..100) and with a degree at most 0.03 away. The first match wins, and Indice is left untouched
// when there is none.
bool TConjunto::esPuntoEspecial(double X, int& Indice) const
{
    const double tolerancia = 0.025 * (Fdominio->LimiteSuperior() - Fdominio->LimiteInferior());
    const double y = Grado(X);
    const ArrayOfExtended puntos = getPuntosEspecialesEnX();
    for (size_t i = 0; i < puntos.size(); ++i)
        if (std::fabs(X - puntos[i]) <= tolerancia && std::fabs(y - Grado(puntos[i])) <= 0.03) {
            Indice = static_cast<int>(i);
            return true;
        }
    return false;
}

void TConjunto::Reconstruir(const ArrayOfExtended& Puntos)
{
    if (!FFuncionMembresia)
        return;
    const TTipoFuncionMembresia tipo = FFuncionMembresia->TipoFuncionMembresia();
    ArrayOfExtended valores = Puntos;
    // Back from three points to width and centre: 40, 50, 60 gives [20,50]. The centre is taken
    // from the middle point alone, so the outer two only set the width.
    if (tipo == TTipoFuncionMembresia::Tipo_Pi && Puntos.size() >= 3)
        valores = {Puntos[2] - Puntos[0], Puntos[1]};
    (void)crearConjunto(tipo, valores, FnombreConjunto);
    // The new function comes with its own domain, which has to be clipped to the universe again.
    corregirDominio();
}

// Only the difference between the two arguments counts. Every point shifts alike, so a Pi curve at
// 40, 50, 60 moved by 5 keeps its width of 20 and gets centre 55.
void TConjunto::trasladarConjunto(double PuntoAnterior, double nuevoPunto)
{
    ArrayOfExtended puntos = getPuntosEspecialesEnX();
    for (double& p : puntos)
        p += nuevoPunto - PuntoAnterior;
    Reconstruir(puntos);
}

// Comparisons with the neighbours are strict, so a point cannot be dropped onto another. In a Pi
// curve, dragging one end moves both: 40, 50, 60 with the first point at 30 becomes width 30
// around 50, that is 35, 50, 65.
void TConjunto::trasladarConjunto(int indiceParametro, double nuevoValor)
{
    ArrayOfExtended puntos = getPuntosEspecialesEnX();
    const int n = static_cast<int>(puntos.size());
    const int i = indiceParametro;
    if (i < 0 || i >= n)
        return;
    const auto p = [&](int k) { return puntos[static_cast<size_t>(k)]; };
    bool aceptado = false;
    if (n == 1)
        aceptado = true;  // a lone point has no neighbour to keep in order
    else if (i == 0)
        aceptado = nuevoValor < p(1);
    else if (i < n - 1)
        aceptado = p(i - 1) < nuevoValor && nuevoValor < p(i + 1);
    else
        aceptado = nuevoValor > p(i - 1);
    if (!aceptado)
        return;
    puntos[static_cast<size_t>(i)] = nuevoValor;
    // The caller gets no signal of a failure here; after a TErrorFis, esDefinido is false.
    try {
        Reconstruir(puntos);
    } catch (...) {
    }
}

// The whole record is read into locals first, so a truncated one returns false before the set
// changes. The read order must match Guardar.
bool TConjunto::Cargar(TDatosEnMemoria& S)
{
    std::string nombre, parametros;
    uint8_t tipo = 0;
    FiguraGeometrica figura;
    uint8_t preparado = 0;
    if (!LeerCadenaCompleta(S, nombre) || !LeerCadenaCompleta(S, parametros) ||
        !LeerByte(S, tipo) || !LeerExtendedCompleto(S, figura.Farea) ||
        !LeerExtendedCompleto(S, figura.Fcentroide) ||
        !LeerExtendedCompleto(S, figura.FareaNegada) ||
        !LeerExtendedCompleto(S, figura.FcentroideNegado) || !LeerByte(S, preparado))
        return false;
    if (tipo >= kNumTiposFuncionMembresia)
        return false;
    // Must come before the figure and the flag are assigned, because building the set clears
    // Fpreparado and would discard the stored preparation.
    CrearGuardado(static_cast<TTipoFuncionMembresia>(tipo), parametros, nombre);
    FCaracteristicaGeoNormales = figura;
    Fpreparado = preparado != 0;
    return true;
}

// The catch overwrites every field that a failed creation may have half written, and keeps the
// parameter text as it was read, not respelled. The kind is remembered in both cases, so
// TipoGuardado can answer without a function.
void TConjunto::CrearGuardado(TTipoFuncionMembresia Tipo, const std::string& Parametros,
                              const std::string& Nombre)
{
    try {
        (void)crearConjunto(Tipo, Parametros, Nombre);
    } catch (const std::exception&) {
        // A model written by the program always opens again: the set waits, as stored.
        FnombreConjunto = Nombre;
        FParametros = Parametros;
        FFuncionMembresia.reset();
        FGeneracion = NuevaGeneracion();
        FesDefinido = false;
        Fpreparado = false;
        FpuntoReferencia = 0.0;
    }
    FTipoGuardado = Tipo;
}

bool TConjunto::Guardar(TDatosEnMemoria& S)
{
    S.EscribirCadena(FnombreConjunto);
    S.EscribirCadena(FParametros);
    const auto tipo = static_cast<uint8_t>(TipoGuardado());
    S.EscribirPuntero(&tipo, 1);
    S.EscribirExtended(FCaracteristicaGeoNormales.Farea);
    S.EscribirExtended(FCaracteristicaGeoNormales.Fcentroide);
    S.EscribirExtended(FCaracteristicaGeoNormales.FareaNegada);
    S.EscribirExtended(FCaracteristicaGeoNormales.FcentroideNegado);
    S.EscribirBoolean(Fpreparado);
    return true;
}

TTipoFuncionMembresia TConjunto::TipoGuardado() const
{
    return FFuncionMembresia ? FFuncionMembresia->TipoFuncionMembresia() : FTipoGuardado;
}

void TConjunto::CompartirDominio(TDominio* Dominio)
{
    Fdominio = Dominio ? Dominio : FdominioPropio.get();
}

// The limits are copied while Fdominio still points at the shared interval; repointing first would
// lose them.
void TConjunto::DesligarDominio()
{
    if (Fdominio != FdominioPropio.get())
        *FdominioPropio = *Fdominio;
    Fdominio = FdominioPropio.get();
}

// TListaConjuntoBorroso --------------------------------------------------------------------------

TListaConjuntoBorroso::TListaConjuntoBorroso(bool PoseeElementos) : TColeccion(PoseeElementos) {}

// The cast relies on Add rejecting other types and on Put taking only TConjunto pointers.
TConjunto* TListaConjuntoBorroso::Get(int Indice) const
{
    return static_cast<TConjunto*>(TColeccion::Get(Indice));
}

// After the call use Get with the returned position, not the pointer passed in: when the name is
// already present an owning list has deleted the newcomer. A list that does not own its elements
// leaves the duplicate to the caller.
int TListaConjuntoBorroso::Add(TObjeto* Item)
{
    auto* conjunto = dynamic_cast<TConjunto*>(Item);
    Asegurar(conjunto != nullptr, "TListaConjuntoBorroso: sólo conjuntos");
    // A set already held is never taken for a newcomer of its name, and so never freed.
    if (const int i = IndexOf(conjunto); i >= 0)
        return i;
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->nombreConjunto() == conjunto->nombreConjunto()) {
            if (PoseeElementos())
                delete conjunto;
            return i;
        }
    return TColeccion::Add(conjunto);
}

// The set stays in a unique_ptr until its creation succeeds, so a failure frees it and leaves the
// list unchanged.
int TListaConjuntoBorroso::Add(const std::string& nombre, const std::string& Parametros,
                               TTipoFuncionMembresia funcion, TDominio* dominio)
{
    auto conjunto = std::make_unique<TConjunto>();
    conjunto->CompartirDominio(dominio);
    (void)conjunto->crearConjunto(funcion, Parametros, nombre);
    return Add(std::move(conjunto));
}

TConjunto* TListaConjuntoBorroso::getConjunto(const std::string& nombreConjunto) const
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->nombreConjunto() == nombreConjunto)
            return Get(i);
    return nullptr;
}

std::unique_ptr<TConjunto> TListaConjuntoBorroso::eliminarConjunto(const std::string& nombre)
{
    Asegurar(PoseeElementos(), "TListaConjuntoBorroso: la lista no posee sus conjuntos");
    for (int i = 0; i < Count(); ++i)
        if (Get(i)->nombreConjunto() == nombre) {
            std::unique_ptr<TConjunto> r(static_cast<TConjunto*>(Extraer(i).release()));
            // The universe followed may belong to a variable that dies before the extracted set,
            // so the set leaves with its own copy.
            r->DesligarDominio();
            return r;
        }
    return nullptr;
}

TListaPertenencia TListaConjuntoBorroso::calcularPertenencia(
    double elemento, const std::string& nombreVariableLinguistica) const
{
    TListaPertenencia r;
    for (int i = 0; i < Count(); ++i)
        if (auto hecho = Get(i)->CalcularGradoPertenencia(elemento, nombreVariableLinguistica))
            r.Add(std::move(*hecho));
    return r;
}

bool TListaConjuntoBorroso::Cargar(TDatosEnMemoria& S)
{
    int32_t cuenta = 0;
    // A record takes at least 46 bytes, so 460 remaining bytes allow a count of 10 at most. A
    // damaged count is refused here before anything is built.
    if (!TColeccion::Cargar(S, cuenta) || cuenta > S.BytesRestantes() / kMinimoRegistroConjunto)
        return false;
    for (int32_t i = 0; i < cuenta; ++i) {
        auto conjunto = std::make_unique<TConjunto>();
        // Sets added before a bad record stay in the list. Repeated names are merged by Add, so
        // the list may grow by fewer than cuenta.
        if (!conjunto->Cargar(S))
            return false;
        (void)Add(std::move(conjunto));
    }
    return true;
}

bool TListaConjuntoBorroso::Guardar(TDatosEnMemoria& S)
{
    (void)TColeccion::Guardar(S);
    for (int i = 0; i < Count(); ++i)
        (void)Get(i)->Guardar(S);
    return true;
}

// TDifusor ---------------------------------------------------------------------------------------

void TDifusor::SetNumeroPuntosEvaluacion(int32_t N)
{
    // The limit is itself odd, so rounding 10000 up to 10001 stays within it.
    if (N <= 0 || N > kMaximoPuntos)
        throw TErrorFis(1078);
    // The width comes from the function's domain, not from the universe; without a function it is
    // 0, which leads to one point and a step of 0.
    double ancho = 0.0;
    if (FuncionMembresia())
        ancho = std::fabs(FuncionMembresia()->dominio().LimiteSuperior() -
                          FuncionMembresia()->dominio().LimiteInferior());
    if (ancho == 0.0)
        N = 1;
    // An odd count has a middle point. With a width of 22, asking for 10 gives 11 points and a
    // step of 2.
    if (N % 2 == 0)
        ++N;
    // The step follows the count kept (and stored): built, loaded or copied, the same points.
    FdeltaX = ancho / N;
    FnumeroPuntosEvaluacion = N;
    FNumeroValido = true;
}

void TDifusor::CargarDifusor(TTipoFuncionMembresia funcion, const std::string& parametros,
                             int32_t numeroPuntosEvaluacion)
{
    CrearGuardado(funcion, parametros, "difusor");
    try {
        SetNumeroPuntosEvaluacion(numeroPuntosEvaluacion);
    } catch (const std::exception&) {
        // A refused count is kept as read, with a step of 0, and FNumeroValido makes Utilizable
        // false.
        FnumeroPuntosEvaluacion = numeroPuntosEvaluacion;
        FdeltaX = 0.0;
        FNumeroValido = false;
    }
}

// The function is built anew from the kind's name and the parameter text, so later changes to
// conjunto do not reach the fuzzifier. The count is checked afterwards: a bad one raises when the
// set has already been replaced.
bool TDifusor::crearDifusor(const TConjunto& conjunto, const std::string& numeroPuntosEvaluacion)
{
    const std::string tipo =
        conjunto.FuncionMembresia() ? conjunto.FuncionMembresia()->getNombre() : std::string();
    (void)crearConjunto(tipo, conjunto.Parametros(), conjunto.nombreConjunto());
    int32_t n = 0;
    if (!EsNumeroEntero(numeroPuntosEvaluacion, n))
        throw TErrorFis(1078);
    SetNumeroPuntosEvaluacion(n);
    return true;
}

bool TDifusor::crearDifusor(const std::string& funcion, const std::string& parametros,
                            const std::string& nombre, const std::string& numeroPuntosEvaluacion)
{
    (void)crearConjunto(funcion, parametros, nombre);
    int32_t n = 0;
    if (!EsNumeroEntero(numeroPuntosEvaluacion, n))
        throw TErrorFis(1078);
    SetNumeroPuntosEvaluacion(n);
    return true;
}

bool TDifusor::crearDifusor(TTipoFuncionMembresia funcion, const std::string& parametros,
                            const std::string& nombre, int32_t numeroPuntosEvaluacion)
{
    // False does not mean unchanged: the set may already have been rebuilt when the count is
    // refused.
    try {
        (void)crearConjunto(funcion, parametros, nombre);
        SetNumeroPuntosEvaluacion(numeroPuntosEvaluacion);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
