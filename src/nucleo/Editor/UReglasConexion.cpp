/*
 * Decides whether a link may join two elements by running a chain of tests that stops at the first
 * refusal, which shows at most one message. The tests look at the destination's kind and inputs,
 * at links already stored and at the loops the new link would close. Loops are found by two
 * recursive searches over the stored links, each with its own set of visited elements. Nothing
 * here changes the diagram.
 */
#include "Editor/UReglasConexion.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"

#include <unordered_set>

namespace {

using TVisitados = std::unordered_set<const TElemento*>;

bool EsDeTipo(const TElemento* E, TTipoElemento Tipo) { return E && E->Tipo() == Tipo; }

// Null entries in the incoming list are skipped, so Count() alone could report more inputs than
// there are.
int EntradasPresentes(const TElemento& E)
{
    int n = 0;
    if (const TListaConecciones* l = E.ListaLlegan())
        for (int i = 0; i < l->Count(); ++i)
            if (l->Get(i))
                ++n;
    return n;
}

bool SaleHacia(const TElemento& E, const TElemento* Destino)
{
    if (const TListaConecciones* l = E.ListaSalen())
        for (int i = 0; i < l->Count(); ++i)
            if (const TLineaDinamico* c = l->Get(i); c && c->Destino() == Destino)
                return true;
    return false;
}

// A relation counts as present if it leaves the original or one of its clones. With X -> D stored,
// a new link to D from a clone of X is refused too, because the clone is first resolved to X.
bool RelacionExistente(const TListaElementosDinamico& Elementos, TElemento* Origen,
                       const TElemento* Destino)
{
    TElemento* o = Origen->Original() ? Origen->Original() : Origen;
    if (SaleHacia(*o, Destino))
        return true;
    for (int i = 0; i < Elementos.Count(); ++i) {
        const TElemento* e = Elementos.Get(i);
        if (e && e->Original() == o && SaleHacia(*e, Destino))
            return true;
    }
    return false;
}

/// Backwards from E through previous values only: whether Destino is reached.
bool CircularEntreAnteriores(const TElemento* E, const TElemento* Destino, TVisitados& Visitados)
{
    if (E == Destino)
        return true;
    // The target was tested before this, so Destino is recognised whatever its kind. Any other
    // element that is not a previous value ends the branch, and a failed insert means it was
    // already explored.
    if (!EsDeTipo(E, TTipoElemento::Valor_Anterior) || !Visitados.insert(E).second)
        return false;
    if (const TListaConecciones* l = E->ListaLlegan())
        for (int i = 0; i < l->Count(); ++i)
            if (const TLineaDinamico* c = l->Get(i);
                c && CircularEntreAnteriores(c->Origen(), Destino, Visitados))
                return true;
    return false;
}

bool Examinar(const TListaElementosDinamico& Elementos, const TElemento* A, const TElemento* B,
              TVisitados& Visitados)
{
    // The set is shared by the whole search and not undone on return: an element already in it has
    // been explored or is being explored higher up the recursion. The null test also covers a
    // material delay with no output flow.
    if (!B || !Visitados.insert(B).second)
        return false;
    // This must come before the B == A test, so that a previous value ends the path even when it
    // is A itself.
    if (EsDeTipo(A, TTipoElemento::Valor_Anterior) || EsDeTipo(B, TTipoElemento::Valor_Anterior))
        return false;
    if (EsDeTipo(A, TTipoElemento::FlujoOutRM) && EsDeTipo(B, TTipoElemento::RetardoMaterial))
        return true;
    if (B == A)
        return true;
    if (EsDeTipo(B, TTipoElemento::RetardoMaterial) &&
        Examinar(Elementos, A, B->FlujoSalidaRetardo(), Visitados))
        return true;
    if (const TListaConecciones* l = B->ListaSalen())
        for (int i = 0; i < l->Count(); ++i)
            if (const TLineaDinamico* c = l->Get(i);
                c && Examinar(Elementos, A, c->Destino(), Visitados))
                return true;
    // Going from an original to its clones follows the links drawn from those clones, and also
    // finds A when A is a clone: if B leads to X and A pictures X, the loop is found here.
    if (!B->Original())
        for (int i = 0; i < Elementos.Count(); ++i)
            if (const TElemento* e = Elementos.Get(i);
                e && e->Original() == B && Examinar(Elementos, A, e, Visitados))
                return true;
    return false;
}

std::string Entre(const TElemento& Origen, const TElemento& Destino)
{
    return Origen.Identificador() + " -> " + Destino.Identificador();
}

} // namespace

bool BuscarCiclo(const TListaElementosDinamico& Elementos, TElemento* A, TElemento* B)
{
    if (!A || !B)
        throw TErrorProgramacion("Error Programacion: Buscando Conexion Circular");
    TVisitados visitados;
    return Examinar(Elementos, A, B, visitados);
}

bool ValidarConexion(const TListaElementosDinamico& Elementos, TElemento* Origen,
                     TElemento* Destino)
{
    if (!Origen || !Destino || Origen == Destino)
        return false;
    if (Destino->Original() == Origen || Origen->Original() == Destino) {
        MostrarError(1027, "");
        return false;
    }
    const TTipoElemento t = Destino->Tipo();
    // Links already stored are counted without the new one, so a single existing input is enough
    // to refuse.
    if ((t == TTipoElemento::Multiplicador || t == TTipoElemento::Valor_Anterior) &&
        EntradasPresentes(*Destino) > 0) {
        MostrarError(1019, "");
        return false;
    }
    if (t == TTipoElemento::Parametro || t == TTipoElemento::Exogena ||
        t == TTipoElemento::Submodelo || t == TTipoElemento::Clon ||
        t == TTipoElemento::FlujoOutRM) {
        MostrarError(1018, "");
        return false;
    }
    if (RelacionExistente(Elementos, Origen, Destino)) {
        MostrarError(1021, "Entre " + Entre(*Origen, *Destino));
        return false;
    }
    // BuscarCiclo gives false as soon as either end is a previous value, so chains of them need
    // this separate search. With V1 -> V2 stored, a new V2 -> V1 starts at V2, steps back to V1,
    // which is Destino, and is refused with 1033.
    if (EsDeTipo(Origen, TTipoElemento::Valor_Anterior) && t == TTipoElemento::Valor_Anterior) {
        TVisitados visitados;
        if (CircularEntreAnteriores(Origen, Destino, visitados)) {
            MostrarError(1033, Entre(*Origen, *Destino));
            return false;
        }
    }
    if (BuscarCiclo(Elementos, Origen, Destino)) {
        MostrarError(1014, "Entre " + Entre(*Origen, *Destino));
        return false;
    }
    return true;
}
