/*
 * Picks nodes out of an influence diagram's lists for the dialogs that show them: by type, by
 * having a description to edit, or by a line into a given node. The vectors hold the lists' own
 * pointers, not copies.
 */
#include "Influencias/UReglasInfluencias.h"

#include "Influencias/UElementosInfluencia.h"

std::vector<TElemento*> ElementosInfluenciaBuscados(const TListaElementosInfluencia& Lista,
                                                    int Tipo)
{
    std::vector<TElemento*> r;
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        const TTipoElemento t = e->Tipo();
        // Types 1 to 3 each match one type exactly, so a node of another type comes out only under
        // 0; a Tipo of 4 or -1 gives an empty result.
        const bool pasa = Tipo == 0 || (Tipo == 1 && t == TTipoElemento::ElementoI) ||
                          (Tipo == 2 && t == TTipoElemento::Clon) ||
                          (Tipo == 3 && t == TTipoElemento::CicloI);
        if (pasa)
            r.push_back(e);
    }
    return r;
}

std::vector<TElemento*> ElementosConPropiedades(const TListaElementosInfluencia& Lista)
{
    std::vector<TElemento*> r;
    for (int i = 0; i < Lista.Count(); ++i)
        if (TElemento* e = Lista.Get(i);
            e->Tipo() != TTipoElemento::Clon && e->Tipo() != TTipoElemento::Sector)
            r.push_back(e);
    return r;
}

std::vector<TElemento*> ElementosQueInfluyen(const TElemento& Elemento)
{
    std::vector<TElemento*> r;
    const TListaConecciones* llegan = Elemento.ListaLlegan();
    for (int i = 0; llegan && i < llegan->Count(); ++i) {
        const TLineaDinamico* l = llegan->Get(i);
        TElemento* o = l ? l->Origen() : nullptr;
        if (!o)
            continue;
        // An element and its clone that both lead here give the same pointer twice; a clone
        // without an original stays as itself.
        if (o->Tipo() == TTipoElemento::Clon && o->Original())
            o = o->Original();
        r.push_back(o);
    }
    return r;
}
