#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct TPatronCompilado;

/// Where a coincidence lies in the subject, and the text of each capturing group.
struct TCoincidencia {
    size_t Inicio = 0;
    size_t Fin = 0;
    std::vector<std::string> Grupos;
    std::string Texto;
};

/// A Perl-style pattern of the rule language: leftmost, greedy, case-sensitive, with ASCII \w
/// and \s. Matching has a step limit: a subject that would make it run away counts as not
/// matching. Usable from several threads at once.
class TExpresionRegular {
public:
    /// Raises TErrorProgramacion when Patron does not compile: patterns are ours, and user
    /// text inside them goes through EscaparPatron.
    explicit TExpresionRegular(const std::string& Patron);
    ~TExpresionRegular();

    /// The leftmost coincidence starting at Desde or later.
    bool Buscar(const std::string& Texto, size_t Desde, TCoincidencia& C) const;
    bool Coincide(const std::string& Texto) const;
    /// Texto with every coincidence, left to right, replaced by Reemplazo as it stands.
    std::string ReemplazarTodo(const std::string& Texto, const std::string& Reemplazo) const;

private:
    std::shared_ptr<const TPatronCompilado> FPatron;
};

/// Texto as a pattern that matches exactly those bytes.
std::string EscaparPatron(const std::string& Texto);
