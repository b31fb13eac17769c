/*
 * Turns the choices held by a set of variable lists into one rule text, and turns such a text back
 * into terms that can be shown on the lists again. Composing keeps the enabled lists and joins
 * their terms in capitals. Reading cuts the text at ENTONCES, then at connectors or commas, then
 * at the ES of each term; MostrarClausulas applies the resulting terms to the lists.
 */
#include "Fis/UGeneradorDeReglas.h"

#include "Fis/UTextoFis.h"

namespace {

/// The pieces of Texto between the occurrences of Separador, found ignoring case.
std::vector<std::string> Separar(const std::string& Texto, const std::string& Separador)
{
    // Positions found in the capitals copy cut the original text, so both must have the same
    // length. Separador must not be empty, or the search would not advance. At least one piece
    // comes back, so callers may read the first without a test.
    const std::string t = MayusculasFis(Texto), s = MayusculasFis(Separador);
    std::vector<std::string> r;
    size_t desde = 0;
    for (size_t i; (i = t.find(s, desde)) != std::string::npos; desde = i + s.size())
        r.push_back(Texto.substr(desde, i - desde));
    r.push_back(Texto.substr(desde));
    return r;
}

bool Contiene(const std::string& Texto, const std::string& Parte)
{
    return MayusculasFis(Texto).find(MayusculasFis(Parte)) != std::string::npos;
}

/// "VAR ES SET", "VAR NO ES SET" or "VAR ES NO SET"; nothing for a blank piece.
bool LeerTermino(const std::string& Texto, TClausulaReglaFis& Clausula)
{
    const std::string t = RecortarFis(Texto);
    if (t.empty())
        return false;
    // The added blanks let ES match at either end. "A NO ES X" gives " A NO" and " X "; any
    // further ES is joined back into the set name.
    const std::vector<std::string> partes = Separar(" " + t + " ", " ES ");
    Clausula = {};
    std::string variable = MayusculasFis(RecortarFis(partes[0]));
    std::string conjunto;
    for (size_t i = 1; i < partes.size(); ++i)
        conjunto += (i > 1 ? " ES " : "") + partes[i];
    conjunto = MayusculasFis(RecortarFis(conjunto));
    if (Contiene(" " + variable + " ", " NO ")) {
        Clausula.Negado = true;
        // " A NO " splits into " A" and an empty piece, which leaves A. A NO on both sides of ES
        // still means one negation; they do not cancel out.
        std::string resto;
        for (const std::string& p : Separar(" " + variable + " ", " NO "))
            resto += p.empty() ? "" : " " + p;
        variable = RecortarFis(resto);
    }
    if (conjunto.rfind("NO ", 0) == 0) {
        Clausula.Negado = true;
        conjunto = RecortarFis(conjunto.substr(3));
    }
    Clausula.Variable = variable;
    Clausula.Conjunto = conjunto;
    return true;
}

void Componer(std::string& Regla, const TListaReglaFis& L, const std::string& Conector)
{
    Regla += L.Variable + (L.Negado ? " NO" : "") + " ES " + L.ConjuntoSeleccionado() + Conector;
}

} // namespace

std::string TListaReglaFis::ConjuntoSeleccionado() const
{
    if (Seleccionado < 0 || Seleccionado >= static_cast<int>(Conjuntos.size()))
        return {};
    return Conjuntos[static_cast<size_t>(Seleccionado)];
}

std::string ComponerRegla(const std::vector<TListaReglaFis>& Entradas,
                          const std::vector<TListaReglaFis>& Salidas, bool OperadorY)
{
    std::vector<const TListaReglaFis*> e, s;
    for (const TListaReglaFis& l : Entradas)
        if (l.Habilitado)
            e.push_back(&l);
    for (const TListaReglaFis& l : Salidas)
        if (l.Habilitado)
            s.push_back(&l);
    std::string r;
    // The last enabled input carries ENTONCES, so the keyword needs at least one enabled input.
    for (size_t i = 0; i < e.size(); ++i)
        Componer(r, *e[i], i + 1 == e.size() ? " ENTONCES " : (OperadorY ? " Y " : " O "));
    for (size_t j = 0; j < s.size(); ++j)
        Componer(r, *s[j], j + 1 == s.size() ? "" : ",");
    return MayusculasFis(r);
}

TReglaLeidaFis LeerRegla(const std::string& Regla)
{
    TReglaLeidaFis r;
    r.OperadorY = !Contiene(Regla, " O ");
    const std::vector<std::string> partes = Separar(Regla, "ENTONCES");
    // Without ENTONCES this stays empty; its single blank piece is dropped by LeerTermino, so
    // Consecuente comes back empty.
    std::string consecuente;
    for (size_t i = 1; i < partes.size(); ++i)
        consecuente += (i > 1 ? "ENTONCES" : "") + partes[i];
    TClausulaReglaFis c;
    for (const std::string& t : Separar(partes[0], r.OperadorY ? " Y " : " O "))
        if (LeerTermino(t, c))
            r.Antecedente.push_back(c);
    for (const std::string& t : Separar(consecuente, ","))
        if (LeerTermino(t, c))
            r.Consecuente.push_back(c);
    return r;
}

void MostrarClausulas(std::vector<TListaReglaFis>& Listas,
                      const std::vector<TClausulaReglaFis>& Clausulas)
{
    for (TListaReglaFis& l : Listas)
        l.Habilitado = false;
    for (const TClausulaReglaFis& c : Clausulas)
        for (TListaReglaFis& l : Listas) {
            if (l.Variable != c.Variable)
                continue;
            // A set the list lacks leaves the earlier selection in place, yet the list is still
            // enabled.
            for (size_t i = 0; i < l.Conjuntos.size(); ++i)
                if (l.Conjuntos[i] == c.Conjunto) {
                    l.Seleccionado = static_cast<int>(i);
                    break;
                }
            l.Negado = c.Negado;
            l.Habilitado = true;
            break;
        }
}

bool DebeSeguirHabilitada(const std::vector<TListaReglaFis>& Listas, size_t Indice, int Minimo)
{
    // Counts the other lists: with Minimo 1 and Indice the sole enabled one, 0 < 1 gives true.
    int habilitadas = 0;
    for (size_t i = 0; i < Listas.size(); ++i)
        habilitadas += i != Indice && Listas[i].Habilitado;
    return habilitadas < Minimo;
}
