/*
 * Carries out the changes to an influence diagram and makes the objects they add. The factory
 * builds nodes and sectors and puts them in the project's lists; the creation command calls it for
 * a click. The line and sector drags keep their object to themselves until the release, hand it to
 * the project's list if it is accepted, and can take it back out through Sacar. Deletion works
 * through lines, then nodes, then sectors, because nodes take their lines with them. Paste moves
 * objects out of the clipboard's private project, so ownership changes hands without copying.
 */
#include "Influencias/UOrdenesInfluencia.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UPintorInfluencias.h"

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Factory

void TCreadorElementosI::SetDatosProyecto(TDatosProyecto* Valor)
{
    TCreadorElementos::SetDatosProyecto(Valor);
    FDatosI = dynamic_cast<TDatosProyectoInfluencia*>(Valor);
}

std::string TCreadorElementosI::NuevoNombreElemento(TTipoElemento Tipo)
{
    // Asking for a sector name uses up a number even if the name is then dropped, so ask once per
    // sector made. Node names come from the list, which knows the names in use.
    if (Tipo == TTipoElemento::Sector || Tipo == TTipoElemento::SectorI)
        return "Sector_" + std::to_string(ContadorSectores++);
    TListaElementosInfluencia* lista = FDatosI ? FDatosI->ListaElementosI() : nullptr;
    return lista ? lista->NuevoNombre(Tipo) : std::string(PrefijoNombreElemento(Tipo)) + "1";
}

// The list takes ownership of the new object; the pointer returned is borrowed. Add may rename or
// move a node, so read its name and place from the object afterwards and not from the arguments.
TObjeto* TCreadorElementosI::Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen)
{
    if (!FDatosI)
        return nullptr;
    if (Tipo == TTipoElemento::Sector || Tipo == TTipoElemento::SectorI) {
        TListaSectorInfluencia* sectores = FDatosI->ListaSectorI();
        if (!sectores)
            return nullptr;
        auto* sector = new TSectorInfluencia(X, Y, NuevoNombreElemento(Tipo), PropiedadesSector());
        sectores->Add(sector);
        return sector;
    }
    TListaElementosInfluencia* lista = FDatosI->ListaElementosI();
    if (!lista)
        return nullptr;
    TElemento* nuevo = nullptr;
    switch (Tipo) {
    case TTipoElemento::ElementoI:
        nuevo = new TElementoInfluencia(X, Y, NuevoNombreElemento(Tipo));
        break;
    case TTipoElemento::ClonI:
        // Only an influence element is cloned: never a loop marker, a clone or a sector.
        if (Origen && Origen->Tipo() == TTipoElemento::ElementoI)
            nuevo = new TClonInfluencia(X, Y, Origen);
        break;
    case TTipoElemento::CicloI:
        // A loop marker stands beside a loop: with nothing drawn there is none.
        if (lista->Count() > 0)
            nuevo = new TCicloInfluencia(X, Y, NuevoNombreElemento(Tipo));
        break;
    default:
        // Lines are made by their drag.
        break;
    }
    if (nuevo)
        lista->Add(nuevo);
    return nuevo;
}

// ---------------------------------------------------------------------------------------------
// Creation

TOrdenCreacionI::TOrdenCreacionI(TCreadorElementosI* Creador, TTipoElemento Tipo, TPunto Posicion)
    : FCreadorElementos(Creador), FTipo(Tipo), FPosicion(Posicion)
{
}

void TOrdenCreacionI::EjecutarOrden()
{
    // Marked as executed before any check, so Ejecutada does not tell whether a node was made;
    // ElementoCreado does, by being nullptr.
    SetEjecutada(true);
    TDatosProyectoInfluencia* datos =
        FCreadorElementos ? FCreadorElementos->DatosProyectoI() : nullptr;
    if (!datos || !datos->ListaElementosI())
        return;
    TElemento* debajo = datos->ListaElementosI()->ElementoClicI(FPosicion.X, FPosicion.Y);
    // A clone needs something to copy: on empty ground the command ends silently, on another clone
    // it reports 1026. A loop marker under the point passes this test, but Crear refuses it as an
    // origin and answers nullptr.
    if (FTipo == TTipoElemento::ClonI) {
        if (!debajo)
            return;
        if (debajo->Tipo() == TTipoElemento::Clon) {
            MostrarError(1026, "");
            return;
        }
    }
    FElementoCreado = FCreadorElementos->Crear(FTipo, FPosicion.X, FPosicion.Y, debajo);
}

// ---------------------------------------------------------------------------------------------
// Connection rules

namespace {

// Brings a clone back to its element, so that rules can be checked between elements whichever copy
// was clicked. Any other node, and a clone without an original, stands for itself; nullptr stays
// nullptr.
TElemento* Representado(TElemento* E)
{
    return E && E->Tipo() == TTipoElemento::Clon && E->Original() ? E->Original() : E;
}

bool EsCopiaDe(TElemento* E, TElemento* Elemento)
{
    return E == Elemento || (E->Tipo() == TTipoElemento::Clon && E->Original() == Elemento);
}

/// Whether any copy of Origen already reaches any copy of Destino.
bool YaExisteRelacion(const TListaElementosInfluencia& Lista, TElemento* Origen, TElemento* Destino)
{
    // Example: A has a clone A2, B has a clone B2, and a line A2 -> B exists. For a new A -> B2, o
    // is A and d is B, destinos holds B and B2, and the outgoing lines of A2 reach B, so the
    // relation already exists. Direction counts: a line B -> A would not be found here.
    TElemento* o = Representado(Origen);
    TElemento* d = Representado(Destino);
    std::vector<TElemento*> destinos;
    for (int i = 0; i < Lista.Count(); ++i)
        if (EsCopiaDe(Lista.Get(i), d))
            destinos.push_back(Lista.Get(i));
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* copia = Lista.Get(i);
        const TListaConecciones* salen = EsCopiaDe(copia, o) ? copia->ListaSalen() : nullptr;
        for (int j = 0; salen && j < salen->Count(); ++j)
            if (const TLineaDinamico* l = salen->Get(j);
                l && std::find(destinos.begin(), destinos.end(), l->Destino()) != destinos.end())
                return true;
    }
    return false;
}

} // namespace

bool VerificarRequisitosInfluencia(const TListaElementosInfluencia& Lista, TElemento* Origen,
                                   TElemento* Destino, bool& EsAutoinfluencia)
{
    // Written before the checks, so it also changes when the line is refused; it means something
    // only together with a true answer. The checks stop at the first failure, so at most one
    // message is shown.
    EsAutoinfluencia = Origen == Destino;
    if (!Origen || !Destino)
        return false;
    if (Origen->Tipo() == TTipoElemento::CicloI) {
        MostrarError(1051, "");
        return false;
    }
    if (Destino->Tipo() == TTipoElemento::CicloI) {
        MostrarError(1018, "");
        return false;
    }
    if ((Origen->Tipo() == TTipoElemento::Clon && Origen->Original() == Destino) ||
        (Destino->Tipo() == TTipoElemento::Clon && Destino->Original() == Origen)) {
        MostrarError(1027, "");
        return false;
    }
    const std::string entre =
        "Entre " + Origen->Identificador() + " -> " + Destino->Identificador();
    // Tested before the rule on two clones of one element: if the element already influences
    // itself, a line between two of its clones gets 1021 and not 1052.
    if (YaExisteRelacion(Lista, Origen, Destino)) {
        MostrarError(1021, entre);
        return false;
    }
    // Compares names and not nodes, so it also refuses a line from a clone to itself.
    // Self-influence has to be drawn on the element.
    if (Origen->Tipo() == TTipoElemento::Clon && Destino->Tipo() == TTipoElemento::Clon &&
        Origen->Identificador() == Destino->Identificador()) {
        MostrarError(1052, entre);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Line drag

TOrdenArrastrarLineaInfluencia::TOrdenArrastrarLineaInfluencia() = default;
TOrdenArrastrarLineaInfluencia::~TOrdenArrastrarLineaInfluencia() = default;

// The press creates the line, each move makes it follow the pointer, and the release checks the
// rules and hands it over. FLinea points at the line throughout, while FLineaPropia owns it just
// as long as it is outside the diagram.
void TOrdenArrastrarLineaInfluencia::Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y)
{
    if (!DatosProyecto())
        throw TErrorProgramacion("Error Programacion: Datos Proyecto debe ser <> nil");
    auto* datos = dynamic_cast<TDatosProyectoInfluencia*>(DatosProyecto());
    if (!datos || !datos->ListaElementosI() || !datos->ListaLineaInfluencia())
        return;
    TElemento* e = datos->ListaElementosI()->ElementoClicI(X, Y);
    switch (Estado) {
    case TEstadoArrastre::eaCreacion:
        if (e && !FLinea) {
            FLineaPropia = std::make_unique<TLineaInfluencia>(e, TPunto{X, Y}, "");
            FLinea = FLineaPropia.get();
        }
        break;
    case TEstadoArrastre::eaArrastre:
        if (!FLinea)
            break;
        // Empty ground counts as leaving too, since e is nullptr there. A loop drawn out from a
        // node and back to it is therefore told apart from a plain click.
        if (e != FLinea->Origen())
            FSalioDelOrigen = true;
        SeguirPuntero(*FLinea, e, X, Y);
        break;
    case TEstadoArrastre::eaDestruccion:
        if (!FLinea)
            break;
        // A click on a node would make a line of no length into itself.
        if (FSiEncimaCree && e && FLinea->Origen() && (e != FLinea->Origen() || FSalioDelOrigen)) {
            if (!VerificarRequisitosInfluencia(*datos->ListaElementosI(), FLinea->Origen(), e,
                                               FEsAutoinfluencia))
                break; // refused: the line stays with the command, out of the diagram
            if (FEsAutoinfluencia)
                FLinea->SetSelected(true);
            FLinea->SetDestino(e, {X, Y});
            // Ownership is given up only after the list has accepted the line. A negative index
            // means it was not added, and control falls through to the code that frees it.
            if (datos->ListaLineaInfluencia()->Add(FLinea) >= 0) {
                (void)FLineaPropia.release();
                SetEjecutada(true);
                break;
            }
        }
        // Not part of the diagram: freed here, so nobody reads it afterwards.
        FLinea = nullptr;
        FLineaPropia.reset();
        break;
    }
}

// Takes the line back out of the diagram and returns ownership to the command. It is unlinked from
// its two nodes first, so they keep no pointer to a line the diagram no longer has. A line that is
// not in the list is left alone.
void TOrdenArrastrarLineaInfluencia::Sacar()
{
    auto* datos = dynamic_cast<TDatosProyectoInfluencia*>(DatosProyecto());
    TListaLineaInfluencia* lineas = datos ? datos->ListaLineaInfluencia() : nullptr;
    const int i = lineas && FLinea ? lineas->IndexOf(FLinea) : -1;
    if (i < 0)
        return;
    TListaLineaInfluencia::Desenlazar(*FLinea);
    FLineaPropia.reset(static_cast<TLineaInfluencia*>(lineas->Extraer(i).release()));
}

// ---------------------------------------------------------------------------------------------
// Deletion

void TOrdenEliminarInfluencia::EliminarLinea(TLineaDinamico* Linea)
{
    TListaLineaInfluencia* lineas = FDatos->ListaLineaInfluencia();
    const int i = lineas ? lineas->IndexOf(Linea) : -1;
    if (i < 0)
        return;
    if (auto* l = dynamic_cast<TLinea*>(Linea))
        l->SetSelected(false);
    // Unlinking reads the line, so it must come before Delete; the other way round the nodes would
    // be left pointing at freed memory.
    TListaLineaInfluencia::Desenlazar(*Linea);
    lineas->Delete(i);
}

void TOrdenEliminarInfluencia::EliminarNodo(TElemento* Nodo)
{
    TListaElementosInfluencia* nodos = FDatos->ListaElementosI();
    if (nodos->IndexOf(Nodo) < 0)
        return; // already gone as the clone of another
    // The clones go first, while the element they point to still exists. The recursion is one
    // level deep, because a clone skips this block. Walking backwards keeps i valid: removing a
    // clone shifts only the nodes after it.
    if (Nodo->Tipo() != TTipoElemento::Clon && Nodo->Tipo() != TTipoElemento::Submodelo)
        for (int i = nodos->Count() - 1; i >= 0; --i)
            if (i < nodos->Count() && nodos->Get(i)->Tipo() == TTipoElemento::Clon &&
                nodos->Get(i)->Original() == Nodo)
                EliminarNodo(nodos->Get(i));
    for (TListaConecciones* lista : {Nodo->ListaLlegan(), Nodo->ListaSalen()})
        while (lista && lista->Count() > 0) {
            TLineaDinamico* l = lista->Get(lista->Count() - 1);
            if (!l) {
                lista->Delete(lista->Count() - 1);
                continue;
            }
            // Guarantees that every pass shortens the list. With 3 entries, if EliminarLinea does
            // not find the line in the diagram and leaves 3, entry 2 is dropped here; otherwise
            // the loop would never end.
            const int antes = lista->Count();
            EliminarLinea(l);
            if (lista->Count() == antes)
                lista->Delete(antes - 1); // a line the list no longer holds
        }
    // The index is looked up again because deleting clones may have moved the node: at 2 with a
    // clone at 0, it is now at 1.
    nodos->Delete(nodos->IndexOf(Nodo));
}

void TOrdenEliminarInfluencia::EjecutarOrden()
{
    SetEjecutada(true);
    if (!FDatos || !FDatos->ListaElementosI() || !FDatos->ListaLineaInfluencia())
        return;
    // Collected before deleting, since deletion shifts the indices. These pointers must be used up
    // before the nodes go: EliminarNodo frees lines as well, and could leave stale addresses here.
    std::vector<TLineaDinamico*> lineas;
    TListaLineaInfluencia& todas = *FDatos->ListaLineaInfluencia();
    for (int i = 0; i < todas.Count(); ++i)
        if (TLineaInfluencia* l = todas.Linea(i); l && l->Selected())
            lineas.push_back(l);
    for (TLineaDinamico* l : lineas)
        EliminarLinea(l);

    std::vector<TElemento*> nodos;
    TListaElementosInfluencia& lista = *FDatos->ListaElementosI();
    for (int i = 0; i < lista.Count(); ++i)
        if (const TVariablesGraficas* v = LeerVariablesGraficas(lista.Get(i));
            v && v->IsSelected)
            nodos.push_back(lista.Get(i));
    // A node freed as the clone of another is looked up by address before it is touched.
    for (TElemento* n : nodos)
        if (lista.IndexOf(n) >= 0)
            EliminarNodo(n);

    // Backwards, so that deleting sector i does not make the loop skip the one after it.
    if (TListaSectorInfluencia* sectores = FDatos->ListaSectorI())
        for (int i = sectores->Count() - 1; i >= 0; --i)
            if (TSector* s = sectores->Sector(i); s && s->Selected())
                sectores->Delete(i);
}

// ---------------------------------------------------------------------------------------------
// Sector drag

TOrdenArrastrarSectorI::TOrdenArrastrarSectorI() = default;
TOrdenArrastrarSectorI::~TOrdenArrastrarSectorI() = default;

void TOrdenArrastrarSectorI::Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y)
{
    auto* datos = dynamic_cast<TDatosProyectoInfluencia*>(DatosProyecto());
    // Missing project data or factory is a programming error and throws; project data of another
    // kind just ends the step.
    if (!DatosProyecto() || !FCreadorElementos)
        throw TErrorProgramacion(
            "Error Programacion: Debe establecer Datos Proyecto y CreadorElementos");
    if (!datos || !datos->ListaSectorI())
        return;
    switch (Estado) {
    case TEstadoArrastre::eaCreacion:
        if (!FSector) {
            FSectorPropio =
                std::make_unique<TSectorInfluencia>(X, Y, "Creando...", FPropiedadesSector);
            FSector = FSectorPropio.get();
        }
        break;
    case TEstadoArrastre::eaArrastre:
        if (FSector)
            FSector->SetMovePtSector({X, Y});
        break;
    case TEstadoArrastre::eaDestruccion:
        // FSectorPropio is empty once the list owns the sector, so a second release cannot add it
        // again.
        if (!FSector || !FSectorPropio)
            break;
        // From the press to the release, whichever way the pointer went.
        FSector->SetOrigenSector({std::min(XInicial, X), std::min(YInicial, Y)});
        // Example: pressed at (300, 200) and released at (100, 260), the origin becomes (100, 200)
        // and the moved corner (300, 260).
        FSector->SetMovePtSector({std::max(XInicial, X), std::max(YInicial, Y)});
        // The name is taken only now, so a drag that never reaches its release uses up no sector
        // number.
        FSector->SetIdentificador(FCreadorElementos->NuevoNombreElemento(TTipoElemento::Sector));
        datos->ListaSectorI()->Add(FSectorPropio.release());
        SetEjecutada(true);
        break;
    }
}

// Takes the sector back from the list into the command's ownership. Unlike a line it has no
// connections to undo.
void TOrdenArrastrarSectorI::Sacar()
{
    auto* datos = dynamic_cast<TDatosProyectoInfluencia*>(DatosProyecto());
    TListaSectorInfluencia* sectores = datos ? datos->ListaSectorI() : nullptr;
    const int i = sectores && FSector ? sectores->IndexOf(FSector) : -1;
    if (i < 0)
        return;
    FSectorPropio.reset(static_cast<TSectorInfluencia*>(sectores->Extraer(i).release()));
}

// ---------------------------------------------------------------------------------------------
// Paste

void TOrdenPegarI::EjecutarOrden()
{
    // Running the command again after a successful paste does nothing, so the diagram does not
    // receive a second set.
    if (Ejecutada() || !FCopiarPegar || !FDatos || !FDatos->ListaElementosI() ||
        !FDatos->ListaLineaInfluencia() || !FDatos->ListaSectorI())
        return;
    // On failure the command stays unexecuted and Pegados stays empty; Pegar has already shown any
    // message.
    if (!FCopiarPegar->Pegar())
        return;
    TDatosProyectoInfluencia& privado = FCopiarPegar->MdatosInfluencia();
    // Nodes first: lines and clones borrow them, and each add renames the clones' originals.
    std::vector<TObjeto*> nodos, lineas, sectores;
    // Taking index 0 until the list is empty keeps the copied order and leaves nothing behind for
    // the clipboard to free later.
    while (privado.ListaElementosI()->Count() > 0) {
        auto* e = static_cast<TElemento*>(privado.ListaElementosI()->Extraer(0).release());
        FDatos->ListaElementosI()->Add(e);
        nodos.push_back(e);
    }
    while (privado.ListaLineaInfluencia()->Count() > 0) {
        auto* l =
            static_cast<TLineaDinamico*>(privado.ListaLineaInfluencia()->Extraer(0).release());
        // After release() no list owns a refused line, so it is freed here and left out of
        // Pegados.
        if (FDatos->ListaLineaInfluencia()->Add(l) < 0) {
            delete l;
            continue;
        }
        lineas.push_back(l);
    }
    while (privado.ListaSectorI()->Count() > 0) {
        TObjeto* s = privado.ListaSectorI()->Extraer(0).release();
        FDatos->ListaSectorI()->Add(s);
        sectores.push_back(s);
    }
    FPegados = nodos;
    FPegados.insert(FPegados.end(), lineas.begin(), lineas.end());
    FPegados.insert(FPegados.end(), sectores.begin(), sectores.end());
    SetEjecutada(true);
}
