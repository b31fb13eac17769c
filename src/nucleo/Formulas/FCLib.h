#pragma once

// The formula library: aliases, replaced textually before parsing, and functions, compiled
// inline where a formula calls them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Formulas/FCUtils.h"

class TCustomFormula;
class TFormulaLib;

/// Named formula texts of a library, one name and one source per entry.
class TFunctionList {
public:
    explicit TFunctionList(TFormulaLib& Parent);
    TFunctionList(const TFunctionList&) = delete;
    TFunctionList& operator=(const TFunctionList&) = delete;

    /// Appends the entry and answers 0; otherwise nothing changes and the answer is -2 (AName
    /// is not an identifier), -3 (a built-in function, or already a function or alias of the
    /// library, ignoring case) or the parse code of ASource.
    int Add(const std::string& AName, const std::string& ASource);
    /// Raises EFCError -4 when another entry's source uses the name as a word.
    void Delete(int Index);
    /// The entry of that name ignoring case, or -1.
    int IndexOf(std::string_view AName) const;
    int GetCount() const { return static_cast<int>(FList.size()); }
    /// The largest n of "%n" in the source after alias expansion, plus 1. Raises EFCError when
    /// the library's aliases do not expand.
    int GetArgCount(int Index) const;
    const std::string& Names(int Index) const;
    const std::string& Sources(int Index) const;
    /// Raises EFCError -2, -3 or -4 (the old name is used by another entry).
    void SetNames(int Index, const std::string& Value);
    /// Raises EFCError with the parse code when Value does not parse.
    void SetSources(int Index, const std::string& Value);
    void Assign(const TFunctionList& Source);

private:
    struct TEntrada {
        std::string Nombre;
        std::string Fuente;
    };
    const TEntrada& Entrada(int Index) const;

    std::vector<TEntrada> FList;
    TFormulaLib& FParent;
};

/// A library that formulas are bound to (TCustomFormula::SetLib). It does not own them; when
/// it dies, the formulas still bound to it lose it.
class TFormulaLib {
public:
    TFormulaLib();
    ~TFormulaLib();
    TFormulaLib(const TFormulaLib&) = delete;
    TFormulaLib& operator=(const TFormulaLib&) = delete;

    TFunctionList& Aliases() { return FAliases; }
    const TFunctionList& Aliases() const { return FAliases; }
    TFunctionList& Functions() { return FFunctions; }
    const TFunctionList& Functions() const { return FFunctions; }

    /// S with every alias, in list order, replaced as a whole word ignoring case by its own
    /// source, itself expanded. Raises EFCError: an alias that reaches itself (or a chain of
    /// more than 256 aliases) is a syntax error at its occurrence in S, a result longer than
    /// Limite an internal error.
    std::string ExpandAliases(const std::string& S, size_t Limite = kLongitudMaximaExpandida) const;
    int ValidFunctionName(std::string_view S) const { return FFunctions.IndexOf(S); }
    int ValidAliasName(std::string_view S) const { return FAliases.IndexOf(S); }
    /// Copies both lists; the formulas bound to this library stay bound to it.
    void Assign(const TFormulaLib& Source);

private:
    friend class TCustomFormula;
    friend class TFunctionList;
    /// True when Name is built in or names an entry of either list other than (Lista, Index).
    bool Reservado(std::string_view Name, const TFunctionList* Lista = nullptr,
                   int Index = -1) const;
    /// True when Name occurs as a word in the source of an entry other than (Lista, Index).
    bool Referenciado(std::string_view Name, const TFunctionList* Lista, int Index) const;
    void Vincular(TCustomFormula* Formula);
    void Desvincular(TCustomFormula* Formula);

    TFunctionList FAliases;
    TFunctionList FFunctions;
    std::vector<TCustomFormula*> FFormulas;
};
