/*
 * Keeps linguistic variables, each with a name, a universe, its fuzzy sets and an optional
 * fuzzifier, and turns a crisp value into degrees of membership. The sets point to the variable's
 * own universe, so a change of bounds reaches them without copying, but what they had prepared
 * must then be reset. The list owns its variables and finds them by name, either ignoring case or
 * exactly, depending on the method. Loading and saving walk the same fields in the same order, so
 * a change to one needs the matching change to the other.
 */
#include "Fis/UVariableLinguistica.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UUtilidades.h"
#include "Fis/UTextoFis.h"
#include "Traductor/UError.h"

namespace {

// Name, height, infimum, fuzzifier flag, both bounds and the set count.
constexpr int64_t kMinimoRegistroVariable = 2 + 10 + 10 + 1 + 10 + 10 + 4;

} // namespace

// TVariableLinguistica ---------------------------------------------------------------------------

TVariableLinguistica::TVariableLinguistica() = default;

TVariableLinguistica::~TVariableLinguistica() = default;

// Every item must be a number, but just the first two are used: 0, 10, 20 sets the universe from 0
// to 10, while 0, 10, x raises TErrorFis 1074. An empty name raises 1075.
bool TVariableLinguistica::crear(const std::string& nombre, const std::string& dominio)
{
    if (nombre.empty())
        throw TErrorFis(1075);
    // The name changes only with a sound universe: a rename refused half done would leave the
    // rules naming a variable that is no longer there.
    ArrayOfExtended limites;
    for (const std::string& item : ExpandirVector(dominio)) {
        double v = 0.0;
        if (!EsNumeroReal(item, v))
            throw TErrorFis(1074);
        limites.push_back(v);
    }
    if (limites.size() < 2)
        throw TErrorFis(1074);
    FnombreVariableLinguistica = nombre;
    setDominio(limites[0], limites[1]);
    return true;
}

// Each set is unprepared after the new bounds are in, so that its next preparation works from
// them.
void TVariableLinguistica::setDominio(double limiteInferior, double limiteSuperior)
{
    Fdominio.setIntervalo(limiteInferior, limiteSuperior);
    for (int i = 0; i < FListaConjuntoBorroso.Count(); ++i)
        FListaConjuntoBorroso.Get(i)->Despreparar();
}

// An element outside the universe gives an empty list, not an error. The comparison with FINFIMO
// is strict: with an infimum of 0.1, a set at 0.1 is left out and one at 0.4 is kept.
TListaPertenencia TVariableLinguistica::calcularPertenencia(double elemento) const
{
    TListaPertenencia r;
    if (!Fdominio.estaEnIntervalo(elemento))
        return r;
    for (const TPertenencia& h :
         FListaConjuntoBorroso.calcularPertenencia(elemento, FnombreVariableLinguistica))
        if (h.gradoPertencia() > FINFIMO)
            r.Add(h);
    return r;
}

TConjunto* TVariableLinguistica::getConjunto(const std::string& nombre) const
{
    return FListaConjuntoBorroso.getConjunto(nombre);
}

// Answers -1 for a null pointer or when an exception occurs. A different set whose name is already
// taken is freed, so the caller must not use its pointer after the call.
int TVariableLinguistica::agregarConjunto(TConjunto* conjunto)
{
    if (!conjunto)
        return -1;
    try {
        const bool presente = FListaConjuntoBorroso.IndexOf(conjunto) >= 0;
        if (!presente && FListaConjuntoBorroso.getConjunto(conjunto->nombreConjunto())) {
            const int i = FListaConjuntoBorroso.Add(conjunto);  // frees the newcomer
            return i;
        }
        // The universe is shared first, so that the correction works with this variable's bounds
        // and not with those the set arrived with.
        conjunto->CompartirDominio(&Fdominio);
        conjunto->corregirDominio();
        conjunto->Despreparar();
        return FListaConjuntoBorroso.Add(conjunto);
    } catch (const std::exception&) {
        return -1;
    }
}

void TVariableLinguistica::setDifusor(TTipoFuncionMembresia fm, const std::string& parametros,
                                      int32_t nPuntosEv)
{
    // Built aside and moved in at the end: an exception on the way leaves the previous fuzzifier
    // in place.
    auto difusor = std::make_unique<TDifusor>();
    (void)difusor->crearConjunto(fm, parametros, "difusor");
    difusor->SetNumeroPuntosEvaluacion(nPuntosEv);
    Fdifusor = std::move(difusor);
}

void TVariableLinguistica::SetDifusor(std::unique_ptr<TDifusor> Difusor)
{
    // A null pointer keeps the current fuzzifier, so this cannot be used to remove it.
    if (Difusor)
        Fdifusor = std::move(Difusor);
}

void TVariableLinguistica::prepar(int numeroPuntosEva, TOperadorFIS& complemento)
{
    try {
        for (int i = 0; i < FListaConjuntoBorroso.Count(); ++i)
            FListaConjuntoBorroso.Get(i)->AsignarCaracteristicaGeoNormales(numeroPuntosEva,
                                                                            complemento);
    } catch (const std::exception&) {
    }
}

bool TVariableLinguistica::esCompleta()
{
    // Worked out anew at each call; adding a set or a fuzzifier does not update FesDefinida by
    // itself.
    FesDefinida =
        !FnombreVariableLinguistica.empty() && Fdifusor && FListaConjuntoBorroso.Count() > 0;
    return FesDefinida;
}

bool TVariableLinguistica::Cargar(TDatosEnMemoria& S)
{
    // The fields go into locals first, so a record cut short before the sets leaves the variable
    // as it was.
    std::string nombre;
    double altura = 0.0, infimo = 0.0;
    uint8_t hayDifusor = 0;
    if (!LeerCadenaCompleta(S, nombre) || !LeerExtendedCompleto(S, altura) ||
        !LeerExtendedCompleto(S, infimo) || !LeerByte(S, hayDifusor))
        return false;
    uint8_t tipoDifusor = 0;
    int32_t puntos = 0;
    std::string parametros;
    if (hayDifusor) {
        // The type, the number of points and the parameters are present in the record only when
        // the flag is not zero.
        if (!LeerByte(S, tipoDifusor) || S.BytesRestantes() < 4)
            return false;
        puntos = S.LeerEntero();
        // The type byte is checked before it is cast to the enumeration below, so a value out of
        // range is refused as a bad record.
        if (!LeerCadenaCompleta(S, parametros) || tipoDifusor >= kNumTiposFuncionMembresia)
            return false;
    }
    double inferior = 0.0, superior = 0.0;
    if (!LeerExtendedCompleto(S, inferior) || !LeerExtendedCompleto(S, superior))
        return false;
    FnombreVariableLinguistica = nombre;
    FALTURA_MAXIMA = altura;
    FINFIMO = infimo;
    if (hayDifusor) {
        auto difusor = std::make_unique<TDifusor>();
        difusor->CargarDifusor(static_cast<TTipoFuncionMembresia>(tipoDifusor), parametros,
                               puntos);
        Fdifusor = std::move(difusor);
    }
    setDominio(inferior, superior);
    // A failure here comes after the name, bounds and fuzzifier have been replaced; the list's
    // Cargar discards such a variable whole.
    if (!FListaConjuntoBorroso.Cargar(S))
        return false;
    // Every set follows the variable's universe, so that a later change reaches them all.
    for (int i = 0; i < FListaConjuntoBorroso.Count(); ++i)
        FListaConjuntoBorroso.Get(i)->CompartirDominio(&Fdominio);
    return true;
}

bool TVariableLinguistica::Guardar(TDatosEnMemoria& S)
{
    try {
        S.EscribirCadena(FnombreVariableLinguistica);
        S.EscribirExtended(FALTURA_MAXIMA);
        S.EscribirExtended(FINFIMO);
        // This flag tells Cargar whether the three fuzzifier fields follow, so it must match the
        // condition below.
        S.EscribirBoolean(Fdifusor != nullptr);
        if (Fdifusor) {
            const auto tipo = static_cast<uint8_t>(Fdifusor->TipoGuardado());
            S.EscribirPuntero(&tipo, 1);
            S.EscribirEntero(Fdifusor->numeroPuntosEvaluacion());
            S.EscribirCadena(Fdifusor->Parametros());
        }
        S.EscribirExtended(Fdominio.LimiteInferior());
        S.EscribirExtended(Fdominio.LimiteSuperior());
        return FListaConjuntoBorroso.Guardar(S);
    } catch (const std::exception&) {
        return false;
    }
}

// TListaVariableLinguistica ----------------------------------------------------------------------

TVariableLinguistica* TListaVariableLinguistica::get(int Indice) const
{
    // The unchecked cast relies on the list holding nothing but linguistic variables, which Add
    // and put ensure by their parameter types.
    return static_cast<TVariableLinguistica*>(TColeccion::Get(Indice));
}

// Ignores the case of a to z only; other letters, such as accented ones, must match byte for byte.
// Answers null when no name matches.
TVariableLinguistica* TListaVariableLinguistica::get(const std::string& nombre) const
{
    const std::string buscado = MayusculasFis(nombre);
    for (int i = 0; i < Count(); ++i)
        if (MayusculasFis(get(i)->nombreVariableLinguistica()) == buscado)
            return get(i);
    return nullptr;
}

// Compares exactly, unlike get: "Temp" does not find "TEMP" here.
int TListaVariableLinguistica::getIndice(const std::string& nombre) const
{
    for (int i = 0; i < Count(); ++i)
        if (get(i)->nombreVariableLinguistica() == nombre)
            return i;
    return -1;
}

// Takes ownership in either case: a null pointer or a name already present, ignoring case, answers
// -1, and the refused variable is destroyed on return.
int TListaVariableLinguistica::Add(std::unique_ptr<TVariableLinguistica> variableLinguistica)
{
    if (!variableLinguistica || get(variableLinguistica->nombreVariableLinguistica()))
        return -1;
    return TColeccion::Add(variableLinguistica.release());
}

bool TListaVariableLinguistica::insertarVariable(
    std::unique_ptr<TVariableLinguistica> variableLinguistica)
{
    if (!variableLinguistica)
        return false;
    const int i = getIndice(variableLinguistica->nombreVariableLinguistica());
    // Replacing in place keeps the variable's position, which matters because values such as those
    // held still in a surface are matched to inputs by order.
    if (i >= 0)
        put(i, std::move(variableLinguistica));
    else
        (void)Add(std::move(variableLinguistica));
    return true;
}

// Pointers to the replaced variable or its sets, such as those in a rule's consequents, are no
// longer valid afterwards, so rules naming it must be parsed again.
void TListaVariableLinguistica::put(int Indice,
                                    std::unique_ptr<TVariableLinguistica> VaribleLinguistica)
{
    TColeccion::Put(Indice, VaribleLinguistica.release());  // frees the previous one
}

void TListaVariableLinguistica::AddCunjunto(const std::string& variableLinguistica,
                                            const std::string& NombreConjunto,
                                            const std::string& Parametros,
                                            TTipoFuncionMembresia funcion)
{
    // The new set is given the address of this variable's universe, so later changes of bounds
    // reach it too.
    TVariableLinguistica* v = get(variableLinguistica);
    if (!v)
        throw TErrorFis(1070, variableLinguistica);
    (void)v->ListaConjuntoBorroso().Add(NombreConjunto, Parametros, funcion, &v->dominio());
}

std::unique_ptr<TVariableLinguistica> TListaVariableLinguistica::eliminar(const std::string& nombre)
{
    const int i = getIndice(nombre);
    if (i < 0)
        return nullptr;
    // Ownership passes to the caller: the pointer is released from the base type and wrapped again
    // as a variable, and ignoring the result destroys it.
    return std::unique_ptr<TVariableLinguistica>(static_cast<TVariableLinguistica*>(Extraer(i).release()));
}

// The negation flags follow from the rules in order, so after this reset they have to be rebuilt
// from them.
void TListaVariableLinguistica::reIniciarEsNegado()
{
    for (int i = 0; i < Count(); ++i)
        for (int j = 0; j < get(i)->ListaConjuntoBorroso().Count(); ++j)
            get(i)->ListaConjuntoBorroso().Get(j)->ReIniciarListaEsNegado();
}

bool TListaVariableLinguistica::Cargar(TDatosEnMemoria& S)
{
    int32_t cuenta = 0;
    // The smallest record takes 47 bytes, so with 100 bytes left a count of 3 is refused before
    // anything is created (100 / 47 = 2). Dividing avoids the overflow that multiplying a huge
    // count could cause.
    if (!TColeccion::Cargar(S, cuenta) || cuenta > S.BytesRestantes() / kMinimoRegistroVariable)
        return false;
    for (int32_t i = 0; i < cuenta; ++i) {
        auto variable = std::make_unique<TVariableLinguistica>();
        // Variables read before a failure stay in the list. A repeated name is dropped by Add and
        // loading goes on, so the list can end up shorter than the stored count.
        if (!variable->Cargar(S))
            return false;
        (void)Add(std::move(variable));
    }
    return true;
}

bool TListaVariableLinguistica::Guardar(TDatosEnMemoria& S)
{
    (void)TColeccion::Guardar(S);
    // List order is what gets stored, so inputs keep their positions when loaded again.
    for (int i = 0; i < Count(); ++i)
        if (!get(i)->Guardar(S))
            return false;
    return true;
}
