/*
 * Carries out and undoes the edits made to existing diagrams: creating by click, renaming,
 * formatting, deleting, moving and changing properties. Creation and deletion move the objects
 * themselves between the project and FSacados, through SacarElemento, SacarLinea and Reponer,
 * while the other commands write new or saved values into elements in place. An object that was
 * taken out stays alive at the same address, so the raw pointers held by other commands in the
 * undo history still fit when it returns. This relies on commands being undone and redone in
 * strict order.
 */
#include "Editor/UOrdenesEdicion.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UWin1252.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"

#include <algorithm>
#include <filesystem>

// ---------------------------------------------------------------------------------------------
// Creation by click

TOrdenCreacion::TOrdenCreacion(TCreadorElementos* Creador, TTipoElemento Tipo, TPunto Posicion)
    : FCreadorElementos(Creador), FTipo(Tipo), FPosicion(Posicion)
{
}

TOrdenCreacion::~TOrdenCreacion() = default;

void TOrdenCreacion::EjecutarOrden()
{
    TDatosProyecto* datos = FCreadorElementos ? FCreadorElementos->DatosProyecto() : nullptr;
    if (!datos)
        return;
    if (Ejecutada()) {
        // A redo: the very objects the undo took out, with whatever went with them.
        Reponer(FSacados, *datos);
        return;
    }
    auto* lista = dynamic_cast<TListaElementos*>(datos->ListaElementos());
    // The element under the click is handed to the creator. A clone needs one to be made from, so
    // a click on empty space creates nothing and leaves the command not run.
    TElemento* e = lista ? lista->ElementoClic(FPosicion.X, FPosicion.Y) : nullptr;
    if (FTipo == TTipoElemento::Clon && !e)
        return;
    FElementoCreado = FCreadorElementos->Crear(FTipo, FPosicion.X, FPosicion.Y, e);
    // The command counts as run whatever Crear returned; the undo tests FElementoCreado for the
    // case of nothing created.
    SetEjecutada(true);
}

void TOrdenCreacion::DeshacerOrden()
{
    TDatosProyecto* datos = FCreadorElementos ? FCreadorElementos->DatosProyecto() : nullptr;
    if (!Ejecutada() || !FElementoCreado || !datos)
        return;
    try {
        // Sectors are kept in their own list, while SacarElemento acts only on what the element
        // list holds, so they are extracted here directly.
        if (auto* sector = dynamic_cast<TSector*>(FElementoCreado)) {
            TLista* sectores = datos->ListaSector();
            if (const int i = sectores ? sectores->IndexOf(sector) : -1; i >= 0)
                FSacados.Objetos.push_back(sectores->Extraer(i));
        } else if (auto* elemento = dynamic_cast<TElemento*>(FElementoCreado)) {
            // A material delay's output flow goes into FSacados too, so the redo keeps it.
            SacarElemento(elemento, *datos, FSacados);
        }
    } catch (...) {
        // The undo of a creation never fails: what could not be taken out stays.
    }
}

// ---------------------------------------------------------------------------------------------
// Rename

TOrdenCambiarNombre::TOrdenCambiarNombre(TElemento* Elemento, const std::string& NuevoNombre)
    : FElemento(Elemento), FAnteriorNombre(Elemento ? Elemento->Identificador() : std::string()),
      FNuevoNombre(NuevoNombre)
{
}

// With an element list the rename goes through RenombrarElemento, which also receives the
// scenarios; without one only the element's own identifier changes. Run and undo share this
// method, so both take the same path.
void TOrdenCambiarNombre::Renombrar(const std::string& Nombre)
{
    if (!FElemento)
        return;
    if (FListaElementos)
        RenombrarElemento(*FListaElementos, FListaEscenarios, *FElemento, Nombre);
    else
        FElemento->SetIdentificador(Nombre);
}

void TOrdenCambiarNombre::EjecutarOrden()
{
    SetEjecutada(true);
    Renombrar(FNuevoNombre);
}

void TOrdenCambiarNombre::DeshacerOrden()
{
    // This name was read in the constructor, so the command has to be built before the element is
    // renamed.
    Renombrar(FAnteriorNombre);
}

// ---------------------------------------------------------------------------------------------
// Format

TOrdenCambiarFormato::TOrdenCambiarFormato(const TListaElementosOrden& Elementos,
                                           const TFormatoElementos& Formato)
    : FNuevasPropiedades(Formato)
{
    // Null entries and elements without graphic properties are dropped here. That is what lets
    // EjecutarOrden and DeshacerOrden cast by reference, a cast that would throw std::bad_cast on
    // such an element.
    for (TElemento* e : Elementos)
        if (auto* g = dynamic_cast<IPropiedadesGraficas*>(e)) {
            const TVariablesGraficas& v = g->VariablesGraficas();
            FGuardados.push_back({e, v.Tamano(), v.IndexCol, v.LocatName, v.OrientName});
        }
}

void TOrdenCambiarFormato::EjecutarOrden()
{
    SetEjecutada(true);
    const TFormatoElementos& f = FNuevasPropiedades;
    for (const TFormatoGuardado& g : FGuardados) {
        TVariablesGraficas& v =
            dynamic_cast<IPropiedadesGraficas&>(*g.Elemento).GetVariablesGraficas();
        // Only the attributes flagged as changed are written. If just the size changes in a
        // selection of several colours, each element keeps its colour.
        if (f.CambioTamano)
            v.SetTamano(f.Tamano);
        if (f.CambioColor)
            v.IndexCol = f.Color;
        if (f.CambioUbicacionNombre)
            v.LocatName = f.UbicacionNombre;
        if (f.CambioDireccionNombre)
            v.OrientName = f.DireccionNombre;
    }
}

void TOrdenCambiarFormato::DeshacerOrden()
{
    for (const TFormatoGuardado& g : FGuardados) {
        TVariablesGraficas& v =
            dynamic_cast<IPropiedadesGraficas&>(*g.Elemento).GetVariablesGraficas();
        // All four values go back without looking at the flags; an attribute the command did not
        // change simply receives the value it already had.
        v.SetTamano(g.Tamano);
        v.IndexCol = g.Color;
        v.LocatName = g.UbicacionNombre;
        v.OrientName = g.DireccionNombre;
    }
}

// ---------------------------------------------------------------------------------------------
// Delete

TOrdenEliminar::TOrdenEliminar() = default;
TOrdenEliminar::~TOrdenEliminar() = default;

// A null object, or one without graphic properties, counts as not selected.
static bool Seleccionado(TObjeto* Objeto)
{
    auto* g = dynamic_cast<IPropiedadesGraficas*>(Objeto);
    return g && g->VariablesGraficas().IsSelected;
}

// Takes out the selected links first, then the elements with whatever is attached to them, then
// the sectors. Each group is gathered before any of it is removed, because removal changes the
// list being walked.
void TOrdenEliminar::EjecutarOrden()
{
    // After an undo this is already empty, since Reponer empties it; anything still held from an
    // earlier run is freed.
    FSacados.Clear();
    if (!FDatosProyecto)
        return;
    TDatosProyecto& datos = *FDatosProyecto;
    std::vector<TLineaDinamico*> lineas;
    if (TListaLineaDinamico* l = datos.ListaLinea())
        for (int i = 0; i < l->Count(); ++i)
            if (auto* linea = dynamic_cast<TLinea*>(l->Get(i)); linea && linea->Selected())
                lineas.push_back(linea);
    // A link the project's list does not hold gives nullptr and is not filed, so FSacados receives
    // no null entries from here.
    for (TLineaDinamico* linea : lineas)
        if (auto sacada = SacarLinea(linea, datos))
            FSacados.Objetos.push_back(std::move(sacada));

    std::vector<TElemento*> elementos;
    if (TListaElementosDinamico* l = datos.ListaElementos())
        for (int i = 0; i < l->Count(); ++i)
            // A delay's output flow goes with its delay, never on its own.
            if (TElemento* e = l->Get(i); Seleccionado(e) && e->Tipo() != TTipoElemento::FlujoOutRM)
                elementos.push_back(e);
    // Taking one element out can take others of this vector with it, such as a selected clone of a
    // selected element. Their pointers stay valid because FSacados owns them, and SacarElemento
    // does nothing for an element that already left the list.
    for (TElemento* e : elementos)
        SacarElemento(e, datos, FSacados, true);

    if (TLista* sectores = datos.ListaSector()) {
        std::vector<TObjeto*> elegidos;
        for (int i = 0; i < sectores->Count(); ++i)
            if (auto* s = dynamic_cast<TSector*>(sectores->Get(i)); s && s->Selected())
                elegidos.push_back(s);
        // The index is looked up afresh for each sector, since every extraction shifts the ones
        // behind it.
        for (TObjeto* s : elegidos)
            FSacados.Objetos.push_back(sectores->Extraer(sectores->IndexOf(s)));
    }
    SetEjecutada(true);
}

void TOrdenEliminar::DeshacerOrden()
{
    if (FDatosProyecto)
        Reponer(FSacados, *FDatosProyecto);
}

// ---------------------------------------------------------------------------------------------
// Move

static void DesplazarElemento(TElemento& Elemento, int32_t CuantoX, int32_t CuantoY)
{
    auto* g = dynamic_cast<IPropiedadesGraficas*>(&Elemento);
    // Flows are not shifted on their own: they follow the levels they join, which update them at
    // the end of this function.
    if (!g || dynamic_cast<TFlujoDinamico*>(&Elemento))
        return;
    TVariablesGraficas& v = g->GetVariablesGraficas();
    TRectangulo& r = v.Rct;
    // Kept to measure the real shift. An element at Left 10 moved by -30 stops at 0, so its flows
    // must follow by -10 and not by -30.
    const TRectangulo antes = r;
    r.Left = std::max(0, r.Left + CuantoX);
    r.Top = std::max(0, r.Top + CuantoY);
    // A sector from Left 10 to Right 110 moved by -30 gets Left 0; its Right would become 80 and
    // is raised to 0 + 100 = 100, which keeps the width.
    if (v.Tipo() == TTipoElemento::Sector) {
        // Corners: the edge may have pushed the left one; the sector keeps its size.
        r.Right = std::max(std::max(0, r.Right + CuantoX), r.Left + (antes.Right - antes.Left));
        r.Bottom = std::max(std::max(0, r.Bottom + CuantoY), r.Top + (antes.Bottom - antes.Top));
        if (auto* sector = dynamic_cast<TSector*>(&Elemento))
            sector->RestablecerAreaDescripcion();
    }
    // For elements other than sectors only Left and Top were changed above, so the size is set
    // again, to its own value, once the corner is in place.
    v.SetTamano(v.Tamano());
    if (auto* nivel = dynamic_cast<TNivel*>(&Elemento)) {
        // The flows follow where the level went, which the edge may have cut short.
        nivel->CalcularRectEnFlujos(r.Left - antes.Left, r.Top - antes.Top);
        nivel->CentrarFlujos();
    }
}

TOrdenMover::TOrdenMover(const TListaElementosOrden& Elementos, int32_t CuantoX, int32_t CuantoY)
    : FElementos(Elementos), FCuantoX(CuantoX), FCuantoY(CuantoY)
{
}

void TOrdenMover::EjecutarOrden()
{
    SetEjecutada(true);
    for (TElemento* e : FElementos)
        if (e)
            DesplazarElemento(*e, FCuantoX, FCuantoY);
}

void TOrdenMover::DeshacerOrden()
{
    // The opposite shift goes through the same function, so levels bring their flows back with
    // them.
    for (TElemento* e : FElementos)
        if (e)
            DesplazarElemento(*e, -FCuantoX, -FCuantoY);
}

// ---------------------------------------------------------------------------------------------
// Properties

static TModoDefinicion ModoDe(const TElemento& Elemento)
{
    // Only a TExogenaDinamico carries a definition mode. For any other element this default is
    // saved, and Aplicar does not write it back.
    auto* exogena = dynamic_cast<const TExogenaDinamico*>(&Elemento);
    return exogena ? exogena->ModoDefinicion() : TModoDefinicion::md_Funcion;
}

// Saves the element's present values for the undo, so it must be built before they are changed. A
// null EscenarioActual means that no scenario is written in either direction.
TOrdenCambiarPropiedades::TOrdenCambiarPropiedades(TElemento* Elemento,
                                                   const TPropiedadesElementos& Propiedades,
                                                   TEscenario* EscenarioActual,
                                                   TListaElementosDinamico* ListaElementos,
                                                   TListaEscenarios* Escenarios)
    : FElemento(Elemento), FListaElementos(ListaElementos), FListaEscenarios(Escenarios),
      FConEscenario(EscenarioActual != nullptr),
      FEscenario(EscenarioActual ? EscenarioActual->Nombre() : std::string()),
      FPropiedadesNuevas(Propiedades)
{
    if (!FElemento)
        return;
    FPropiedadesAnteriores.Descripcion = FElemento->Descripcion();
    FPropiedadesAnteriores.Definicion = FElemento->Definicion();
    FPropiedadesAnteriores.Dimension = FElemento->Dimension();
    FPropiedadesAnteriores.Unidades = FElemento->Unidades();
    FPropiedadesAnteriores.Es_Tabla_o_Funcion = ModoDe(*FElemento);
}

TOrdenCambiarPropiedades::~TOrdenCambiarPropiedades() = default;

// Copies the element's current definition into its item of the scenario, so it has to run after
// Aplicar, on the run and on the undo alike. Callers have already made sure that FElemento is not
// null.
void TOrdenCambiarPropiedades::EscribirEnEscenario()
{
    // The scenario is looked up by name: one deleted since is left alone.
    if (!FConEscenario || !FListaEscenarios || !FElemento->EstaEnEscenario())
        return;
    TEscenario* escenario = FListaEscenarios->IsIn(FEscenario);
    if (!escenario)
        return;
    TItemEsc* item = escenario->GetItemEsc(FElemento);
    // An element with no item in this scenario gets one. It is looked up again because Add took
    // ownership of the new item.
    if (!item) {
        escenario->Add(std::make_unique<TItemEsc>(FElemento));
        item = escenario->GetItemEsc(FElemento);
    }
    item->SetContenido(FElemento->Definicion());
}

// The description is left out because both callers set it themselves: on a run, a submodel takes
// its description but never gets here.
static void Aplicar(TElemento& Elemento, const TPropiedadesElementos& P)
{
    Elemento.SetDefinicion(P.Definicion);
    Elemento.SetDimension(P.Dimension);
    Elemento.SetUnidades(P.Unidades);
    if (auto* exogena = dynamic_cast<TExogenaDinamico*>(&Elemento))
        exogena->SetModoDefinicion(P.Es_Tabla_o_Funcion);
}

void TOrdenCambiarPropiedades::EjecutarOrden()
{
    SetEjecutada(true);
    if (!FElemento)
        return;
    FElemento->SetDescripcion(FPropiedadesNuevas.Descripcion);
    // For a submodel the new definition is the path of a model file to load, not a value to store,
    // so neither Aplicar nor the scenario takes part.
    if (auto* submodelo = dynamic_cast<TSubmodeloDinamico*>(FElemento)) {
        CargarSubmodelo(*submodelo);
        return;
    }
    Aplicar(*FElemento, FPropiedadesNuevas);
    EscribirEnEscenario();
}

void TOrdenCambiarPropiedades::DeshacerOrden()
{
    if (!FElemento)
        return;
    FElemento->SetDescripcion(FPropiedadesAnteriores.Descripcion);
    Aplicar(*FElemento, FPropiedadesAnteriores);
    if (auto* submodelo = dynamic_cast<TSubmodeloDinamico*>(FElemento)) {
        // Only a model this command loaded goes, and the one it replaced comes back.
        if (FCargoSubmodelo)
            ReponerModeloAnterior(*submodelo);
        return;
    }
    EscribirEnEscenario();
}

// Replaces the submodel's model with the one in the file, after saving the current one to memory
// for the undo. An empty or missing path changes nothing. If the loaded names clash with the
// project's, the earlier model is put back at once and the undo then leaves the submodel's model
// alone.
void TOrdenCambiarPropiedades::CargarSubmodelo(TSubmodeloDinamico& Submodelo)
{
    const std::filesystem::path archivo = TextoARuta(FPropiedadesNuevas.Definicion);
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as not existing and
    // nothing is thrown.
    if (FPropiedadesNuevas.Definicion.empty() || !std::filesystem::exists(archivo, error))
        return;
    FModeloAnterior.reset();
    // Has to come before the load, which replaces the current model. When there is none, or it
    // cannot be saved, FModeloAnterior stays null and going back means unloading the submodel.
    if (Submodelo.Cargado() && Submodelo.DatosProyecto()) {
        auto anterior = std::make_unique<TDatosEnMemoria>();
        if (Submodelo.DatosProyecto()->GuardarAEspacio(*anterior))
            FModeloAnterior = std::move(anterior);
    }
    bool cargado = false;
    try {
        TErrorCarga tipo{};
        cargado = Submodelo.CargarModeloDeProyecto(archivo, tipo);
    } catch (...) {
        cargado = false; // the submodel simply stays without a model
    }
    if (!cargado) {
        FModeloAnterior.reset();
        return;
    }
    // Set before the names are checked, because ReponerModeloAnterior clears it again on a clash.
    // The check itself must wait for the load, which is what brings in the names.
    FCargoSubmodelo = true;
    if (!VerificarNombresSubmodelo(Submodelo))
        ReponerModeloAnterior(Submodelo);
}

void TOrdenCambiarPropiedades::ReponerModeloAnterior(TSubmodeloDinamico& Submodelo)
{
    FCargoSubmodelo = false;
    bool repuesto = false;
    if (FModeloAnterior) {
        // Saving wrote into this same memory stream, so it is rewound for the load to read it from
        // the beginning.
        FModeloAnterior->SetPosition(0);
        TErrorCarga tipo{};
        try {
            repuesto = Submodelo.CargarModeloInternoDeEspacio(*FModeloAnterior, tipo);
        } catch (...) {
            repuesto = false;
        }
    }
    // With no earlier model, or one that could not be read back, the submodel ends up empty
    // instead of keeping the model this command loaded.
    if (!repuesto)
        Submodelo.DescargarSubmodelo();
    FModeloAnterior.reset();
}

// Searches the inner list depth first, entering the list of each nested element, and returns the
// first inner element whose name the project already uses. Excepcion, the submodel being loaded,
// is passed down unchanged so that every lookup in the project leaves it out.
static const TElemento* NombreEnConflicto(const TListaElementosDinamico& Proyecto,
                                          const TListaElementosDinamico& Interno,
                                          const TElemento& Excepcion)
{
    for (int i = 0; i < Interno.Count(); ++i) {
        const TElemento* e = Interno.Get(i);
        if (!e)
            continue;
        if (Proyecto.ElementoConNombre(e->Identificador(), &Excepcion))
            return e;
        if (const TListaElementosDinamico* anidado = e->ListaElementos())
            if (const TElemento* c = NombreEnConflicto(Proyecto, *anidado, Excepcion))
                return c;
    }
    return nullptr;
}

bool TOrdenCambiarPropiedades::VerificarNombresSubmodelo(TSubmodeloDinamico& Submodelo) const
{
    const TListaElementosDinamico* interno = Submodelo.ListaElementos();
    // With no project list or no inner list there is nothing to compare, and the names count as
    // valid.
    if (!FListaElementos || !interno)
        return true;
    const TElemento* conflicto = NombreEnConflicto(*FListaElementos, *interno, Submodelo);
    if (!conflicto)
        return true;
    // The message names the inner element that clashes; the false that follows makes
    // CargarSubmodelo put the earlier model back.
    MostrarError(1016, "El Submodelo contiene nombres de elementos que generan conflicto con el "
                       "Modelo Actual (" +
                           conflicto->Identificador() + ")");
    return false;
}

// ---------------------------------------------------------------------------------------------
// Properties of an element with several outputs

TOrdenCambiarPropiedadesElementoConVariasSalidas::TOrdenCambiarPropiedadesElementoConVariasSalidas(
    TElementoDinamicoConVariasSalidas* Elemento, const TPropiedadesElementos& Propiedades,
    TEscenario* EscenarioActual, TListaElementosDinamico* ListaElementos,
    TListaEscenarios* Escenarios)
    : TOrdenCambiarPropiedades(Elemento, Propiedades, EscenarioActual, ListaElementos, Escenarios),
      FElementoConVariasSalidas(Elemento)
{
    if (!Elemento)
        return;
    // Both states come from the element itself: the old one from what it keeps as its previous
    // properties, the new one from its present outputs. The command must therefore be built after
    // the outputs were edited and while those previous properties still hold the old state.
    FEstadoAnterior = Elemento->PropiedadesAnteriores();
    FEstadoNuevo = Elemento->ObtenerPropiedadesActuales();
}

void TOrdenCambiarPropiedadesElementoConVariasSalidas::EjecutarOrden()
{
    // The element loads its outputs from its previous-properties slot, so even the new state is
    // placed there first. The base class runs afterwards and writes the definition, the other
    // properties and the scenario item.
    if (FElementoConVariasSalidas) {
        FElementoConVariasSalidas->SetPropiedadesAnteriores(FEstadoNuevo);
        (void)FElementoConVariasSalidas->CargarPropiedadesAnteriores();
    }
    TOrdenCambiarPropiedades::EjecutarOrden();
}

void TOrdenCambiarPropiedadesElementoConVariasSalidas::DeshacerOrden()
{
    // The same two steps with the saved old state, again before the base class restores the common
    // properties.
    if (FElementoConVariasSalidas) {
        FElementoConVariasSalidas->SetPropiedadesAnteriores(FEstadoAnterior);
        (void)FElementoConVariasSalidas->CargarPropiedadesAnteriores();
    }
    TOrdenCambiarPropiedades::DeshacerOrden();
}
