/*
 * Keeps the named formula texts of a library and expands alias names inside a text. Adding,
 * renaming, changing or deleting an entry is checked first, through the parent library where both
 * lists matter, so a refused change leaves the list as it was. Those checks call Parse, which
 * comes back to ExpandAliases; there a fresh expander walks the text and uses a state per alias to
 * detect cycles. The library also holds plain pointers to its bound formulas, so that its
 * destructor can clear their link to it.
 */
#include "Formulas/FCLib.h"

#include "Comunes/UErrorProgramacion.h"
#include "Formulas/FC.h"
#include "Formulas/FCUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

// Alias chains deeper than this are refused like an alias that reaches itself.
constexpr int kCadenaMaximaAlias = 256;

// Expands texts with the aliases of one list; each alias's own expansion is made once.
class TExpansor {
public:
    TExpansor(const TFunctionList& Alias, size_t Limite) : FAlias(Alias), FLimite(Limite) {}
    /// False when an alias reaches itself; Ciclo then holds the occurrence in Texto.
    /// Raises EFCError(-1) when the text grows beyond the limit.
    bool Expandir(std::string_view Texto, std::string& Salida, size_t& Ciclo);

private:
    // An alias met again while still in kExpandiendo is part of a cycle.
    enum : uint8_t { kSinExpandir, kExpandiendo, kExpandido };
    bool Fuente(int k);

    const TFunctionList& FAlias;
    const size_t FLimite;
    // Indexed like the alias list; an element holds the finished text once its state is
    // kExpandido.
    std::vector<std::string> FMemo;
    std::vector<uint8_t> FEstado;
    // Nested Fuente calls in progress, which bounds the recursion.
    int FCadena = 0;
};

// A whole-word occurrence is a maximal run of word characters, and an expanded source holds
// no alias, so one pass over the words does what replacing alias after alias in list order
// would.
bool TExpansor::Expandir(std::string_view Texto, std::string& Salida, size_t& Ciclo)
{
    Salida.clear();
    // Everything before copiado is dealt with; other words are copied along with the text around
    // them. With A = "%0+1", "2*A" becomes "2*%0+1": the source goes in bare, without parentheses.
    size_t copiado = 0;
    size_t i = 0;
    while (i < Texto.size()) {
        if (!EsCaracterPalabra(Texto[i])) {
            ++i;
            continue;
        }
        size_t fin = i;
        while (fin < Texto.size() && EsCaracterPalabra(Texto[fin]))
            ++fin;
        const int k = FAlias.IndexOf(Texto.substr(i, fin - i));
        if (k >= 0) {
            if (!Fuente(k)) {
                Ciclo = i;
                return false;
            }
            Salida.append(Texto.substr(copiado, i - copiado));
            Salida += FMemo[static_cast<size_t>(k)];
            copiado = fin;
            // Checked after each insertion, so aliases that multiply one another stop near the
            // limit instead of filling memory first.
            if (Salida.size() > FLimite)
                LanzarEFCError(fcErrorInterno);
        }
        i = fin;
    }
    Salida.append(Texto.substr(copiado));
    if (Salida.size() > FLimite)
        LanzarEFCError(fcErrorInterno);
    return true;
}

// Fills FMemo[k] by running Expandir on the alias's own source, which comes back here for the
// aliases it names. A failure can leave states at kExpandiendo, so the expander must not be used
// again after one.
bool TExpansor::Fuente(int k)
{
    if (FEstado.empty()) {
        FEstado.assign(static_cast<size_t>(FAlias.GetCount()), kSinExpandir);
        FMemo.resize(FEstado.size());
    }
    uint8_t& estado = FEstado[static_cast<size_t>(k)];
    // Answered before the depth test, so reusing a finished alias adds nothing to the chain.
    if (estado == kExpandido)
        return true;
    if (estado == kExpandiendo || FCadena >= kCadenaMaximaAlias)
        return false;
    estado = kExpandiendo;
    ++FCadena;
    std::string expandida;
    // This position lies in an alias's source and is dropped; the outermost Expandir reports the
    // place in its own text.
    size_t ciclo = 0;
    const bool bien = Expandir(FAlias.Sources(k), expandida, ciclo);
    --FCadena;
    if (!bien)
        return false;
    FMemo[static_cast<size_t>(k)] = std::move(expandida);
    FEstado[static_cast<size_t>(k)] = kExpandido;
    return true;
}

} // namespace

// Parent is still under construction when TFormulaLib builds its lists, so it may be stored here
// but not used.
TFunctionList::TFunctionList(TFormulaLib& Parent) : FParent(Parent) {}

const TFunctionList::TEntrada& TFunctionList::Entrada(int Index) const
{
    Asegurar(Index >= 0 && Index < GetCount(),
             "Error Programacion: indice fuera de rango en la biblioteca de formulas");
    return FList[static_cast<size_t>(Index)];
}

int TFunctionList::Add(const std::string& AName, const std::string& ASource)
{
    if (!EsIdentificadorValido(AName))
        return fcIdentificadorInvalido;
    if (FParent.Reservado(AName))
        return fcIdentificadorReservado;
    // Without a name list an unknown name is an error, so a source can use just what the library
    // already holds. The new entry is not in the list yet, so its source cannot name it.
    TInternalExprArray items;
    if (const int codigo = Parse(ASource, items, &FParent, nullptr))
        return codigo;
    FList.push_back({AName, ASource});
    return 0;
}

void TFunctionList::Delete(int Index)
{
    if (FParent.Referenciado(Entrada(Index).Nombre, this, Index))
        LanzarEFCError(fcEntradaReferenciada);
    // Later entries move down one index, so an index taken before may now mean another entry.
    FList.erase(FList.begin() + Index);
}

int TFunctionList::IndexOf(std::string_view AName) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (IgualesSinMayusculas(FList[i].Nombre, AName))
            return static_cast<int>(i);
    return -1;
}

int TFunctionList::GetArgCount(int Index) const
{
    const std::string& fuente = Entrada(Index).Fuente;
    if (FParent.Aliases().GetCount() == 0)
        return NumeroArgumentos(fuente);
    // An alias can bring in arguments: with A = "%2", the source "%0+A" needs 3.
    return NumeroArgumentos(FParent.ExpandAliases(fuente));
}

const std::string& TFunctionList::Names(int Index) const
{
    return Entrada(Index).Nombre;
}

const std::string& TFunctionList::Sources(int Index) const
{
    return Entrada(Index).Fuente;
}

void TFunctionList::SetNames(int Index, const std::string& Value)
{
    const TEntrada& entrada = Entrada(Index);
    // A change of letter case alone counts as no change and keeps the old spelling.
    if (IgualesSinMayusculas(entrada.Nombre, Value))
        return;
    if (!EsIdentificadorValido(Value))
        LanzarEFCError(fcIdentificadorInvalido);
    if (FParent.Reservado(Value, this, Index))
        LanzarEFCError(fcIdentificadorReservado);
    if (FParent.Referenciado(entrada.Nombre, this, Index))
        LanzarEFCError(fcEntradaReferenciada);
    FList[static_cast<size_t>(Index)].Nombre = Value;
}

void TFunctionList::SetSources(int Index, const std::string& Value)
{
    if (IgualesSinMayusculas(Entrada(Index).Fuente, Value))
        return;
    TInternalExprArray items;
    if (const int codigo = Parse(Value, items, &FParent, nullptr))
        LanzarEFCError(codigo);
    FList[static_cast<size_t>(Index)].Fuente = Value;
}

void TFunctionList::Assign(const TFunctionList& Source)
{
    // Entries are copied without new checks, and FParent still refers to this list's own library.
    if (&Source != this)
        FList = Source.FList;
}

TFormulaLib::TFormulaLib() : FAliases(*this), FFunctions(*this) {}

TFormulaLib::~TFormulaLib()
{
    // A bound formula may outlive the library and would otherwise keep a dangling pointer.
    for (TCustomFormula* formula : FFormulas)
        formula->FLib = nullptr;
}

std::string TFormulaLib::ExpandAliases(const std::string& S, size_t Limite) const
{
    if (FAliases.GetCount() == 0)
        return S;
    TExpansor expansor(FAliases, Limite);
    std::string salida;
    size_t ciclo = 0;
    // The offset becomes a position counted from 1, because 0 means success: an alias at the very
    // start of S gives 1.
    if (!expansor.Expandir(S, salida, ciclo))
        LanzarEFCError(static_cast<int>(std::min<size_t>(ciclo + 1, kLongitudMaximaExpandida)));
    return salida;
}

void TFormulaLib::Assign(const TFormulaLib& Source)
{
    FAliases.Assign(Source.FAliases);
    FFunctions.Assign(Source.FFunctions);
}

bool TFormulaLib::Reservado(std::string_view Name, const TFunctionList* Lista, int Index) const
{
    if (BuscarFuncionInterna(Name) >= 0)
        return true;
    // Both lists share one name space. The exception needs list and index together, since the same
    // index may exist in either list.
    for (const TFunctionList* l : {&FAliases, &FFunctions})
        for (int i = 0; i < l->GetCount(); ++i)
            if (!(l == Lista && i == Index) && IgualesSinMayusculas(l->Names(i), Name))
                return true;
    return false;
}

bool TFormulaLib::Referenciado(std::string_view Name, const TFunctionList* Lista, int Index) const
{
    // An entry's own source does not count: it goes with the entry.
    for (const TFunctionList* l : {&FAliases, &FFunctions})
        for (int i = 0; i < l->GetCount(); ++i)
            if (!(l == Lista && i == Index) &&
                BuscarPalabra(l->Sources(i), Name) != std::string::npos)
                return true;
    return false;
}

void TFormulaLib::Vincular(TCustomFormula* Formula)
{
    // Binding a formula twice keeps a single pointer.
    if (std::find(FFormulas.begin(), FFormulas.end(), Formula) == FFormulas.end())
        FFormulas.push_back(Formula);
}

void TFormulaLib::Desvincular(TCustomFormula* Formula)
{
    FFormulas.erase(std::remove(FFormulas.begin(), FFormulas.end(), Formula), FFormulas.end());
}
