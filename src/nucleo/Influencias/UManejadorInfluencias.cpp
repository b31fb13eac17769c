/*
 * Turns the editor's actions on an influence diagram into orders that are run at once and then
 * kept in a bounded list. Most edits build an order, execute it and hand it to AgregarOrden, which
 * also announces the change; drags keep their order in a member from the first call to the last.
 * Hit tests, selection and sector style work directly on the lists of the current project, fetched
 * through Listas. Orders and drags point into that project, so both are dropped before it is
 * replaced or reloaded.
 */
#include "Influencias/UManejadorInfluencias.h"

#include "Comunes/UElementosDinamicosNombres.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UOrdenesInfluencia.h"
#include "Influencias/UPintorInfluencias.h"

#include <algorithm>

TManejadorElementosInfluencias::TManejadorElementosInfluencias()
    : FCreadorElementos(std::make_unique<TCreadorElementosI>()),
      FCopiarPegar(std::make_unique<TCopiarPegarInfluencias>())
{
    // New sectors are drawn with these values, which ArrastrarSector also passes to its order. The
    // style functions further down work on FPropiedadesSector instead.
    FPropiedadesNuevos.EstiloSector = TEstiloPluma::psSolid;
    FPropiedadesNuevos.FormaSector = TDrawingTool::dtRoundRect;
    FPropiedadesNuevos.ColorSector = 0;
    FPropiedadesNuevos.AnchoSector = 1;
    FPropiedadesNuevos.Seleccionado = true;
    FCreadorElementos->SetPropiedadesSector(FPropiedadesNuevos);
}

TManejadorElementosInfluencias::~TManejadorElementosInfluencias()
{
    // Orders hold raw pointers to the creator and the copy helper, so they are cleared here, while
    // those members still exist.
    TerminarGestos();
    FListaOrdenes.EliminarTodasLasOrdenes();
}

// Abandons the drags in progress without recording them. The last dragged object may belong to one
// of these orders, so its pointer is cleared along with them.
void TManejadorElementosInfluencias::TerminarGestos()
{
    FOrdenArrastrarLinea.reset();
    FOrdenArrastrarSector.reset();
    FOrdenMoverSector.reset();
    FUltimoObjetoArrastrado = nullptr;
}

void TManejadorElementosInfluencias::SetDatosProyecto(TDatosProyectoInfluencia* Valor)
{
    // Drags and recorded orders refer to the elements of the old project, so they must go before
    // the pointer changes. The creator and the copy helper are then moved to the same project, as
    // all three have to agree.
    TerminarGestos();
    FListaOrdenes.EliminarTodasLasOrdenes();
    FDatosProyecto = Valor;
    FCreadorElementos->SetDatosProyecto(Valor);
    FCopiarPegar->SetDatosProyecto(Valor);
}

// Built afresh on each call, so it follows the current project. Without a project the lists are
// empty pointers, which callers that use them directly must test.
TListasDiagrama TManejadorElementosInfluencias::Listas() const
{
    if (!FDatosProyecto)
        return {};
    return {FDatosProyecto->ListaElementosI(), FDatosProyecto->ListaLineaInfluencia(),
            FDatosProyecto->ListaSectorI()};
}

void TManejadorElementosInfluencias::EnviarMensaje(int32_t ID, int32_t Parametro1)
{
    // Without a receiver the message is dropped, so the manager also works unattended.
    if (!FMensaje)
        return;
    TMensaje m = CrearMensaje(ID, Parametro1, 0, this);
    FMensaje(m);
}

// Takes an order that has already been executed; it is stored here, not run. A null order is
// ignored and announces nothing.
void TManejadorElementosInfluencias::AgregarOrden(std::unique_ptr<TOrden> Orden)
{
    if (!Orden)
        return;
    EnviarMensaje(5, 2);
    FListaOrdenes.Add(std::move(Orden));
    // One order is added per call, so removing the oldest, at index 0, is enough to stay within
    // kMaximoOrdenes.
    if (FListaOrdenes.Count() > kMaximoOrdenes)
        (void)FListaOrdenes.Extraer(0);
}

// ---------------------------------------------------------------------------------------------
// Hit tests and selection

TObjeto* TManejadorElementosInfluencias::ClicEncimaDeI(int32_t X, int32_t Y) const
{
    return ObjetoEnPunto(Listas(), X, Y);
}

bool TManejadorElementosInfluencias::SeleccionEnPuntoI(TElemento*& Elemento, TPunto Punto)
{
    return SeleccionarEnPunto(Listas(), Elemento, Punto);
}

bool TManejadorElementosInfluencias::EjecuteSeleccion(TObjeto* Elemento,
                                                      TShiftState TeclasPresionadas)
{
    return SeleccionarConClic(Listas(), Elemento, TeclasPresionadas);
}

void TManejadorElementosInfluencias::SeleccioneEnCuadro(const TRectangulo& Cuadro)
{
    SeleccionarEnCuadro(Listas(), Cuadro);
}

// Selects the nodes and leaves lines and sectors as they are, whereas DeSeleccionarTodoI hands
// over all three lists.
void TManejadorElementosInfluencias::SeleccionarTodoI()
{
    if (TListaElementos* nodos = Listas().Elementos)
        nodos->SeleccionarTodo();
}

void TManejadorElementosInfluencias::DeSeleccionarTodoI()
{
    DeseleccionarDiagrama(Listas());
}

int TManejadorElementosInfluencias::NumeroSeleccionados() const
{
    return ::NumeroSeleccionados(Listas());
}

bool TManejadorElementosInfluencias::BordeDeSectorSeleccionado(int32_t X, int32_t Y,
                                                               TSector*& Sector) const
{
    return ::BordeDeSectorSeleccionado(Listas(), X, Y, Sector);
}

bool TManejadorElementosInfluencias::BordeDeLineaSeleccionadoInfluencia(int32_t X, int32_t Y,
                                                                        TLinea*& Linea,
                                                                        TCuadroLinea& Cuadro) const
{
    return BordeDeLineaSeleccionada(Listas(), X, Y, Linea, Cuadro);
}

// Gives the first selected line, even when several are selected, and nullptr without a project or
// a line list.
TLineaInfluencia* TManejadorElementosInfluencias::LineaSeleccionada() const
{
    return FDatosProyecto && FDatosProyecto->ListaLineaInfluencia()
               ? FDatosProyecto->ListaLineaInfluencia()->AnSelected()
               : nullptr;
}

TRectangulo TManejadorElementosInfluencias::CalcularDimesionMaxima() const
{
    return ExtensionDiagrama(Listas());
}

// ---------------------------------------------------------------------------------------------
// Editing

TObjeto* TManejadorElementosInfluencias::CrearElementoI(TTipoElemento Tipo, int32_t X, int32_t Y)
{
    // The old selection is lost even when the click creates nothing.
    DeSeleccionarTodoI();
    auto orden = std::make_unique<TOrdenCreacionI>(FCreadorElementos.get(), Tipo, TPunto{X, Y});
    orden->EjecutarOrden();
    // Fetched before the order is moved into the list, since the local pointer is empty
    // afterwards.
    TObjeto* creado = orden->ElementoCreado();
    // A click that made nothing leaves the diagram as it was, saved or not.
    if (creado)
        AgregarOrden(std::move(orden));
    return creado;
}

// One call per step of the drag: eaCreacion starts a new order, later states feed the same one,
// and eaDestruccion ends it. Returns the line to paint, or nullptr when no drag is in progress or
// the line was refused.
TLineaInfluencia* TManejadorElementosInfluencias::ArrastrarLineaInfluencia(int32_t X, int32_t Y,
                                                                           TEstadoArrastre Estado,
                                                                           bool SiEncimaCree)
{
    if (Estado == TEstadoArrastre::eaCreacion)
        FOrdenArrastrarLinea = std::make_unique<TOrdenArrastrarLineaInfluencia>();
    // Cleared before any return, so a refused or missing drag leaves no pointer to an earlier
    // object.
    FUltimoObjetoArrastrado = nullptr;
    if (!FOrdenArrastrarLinea)
        return nullptr;
    TOrdenArrastrarLineaInfluencia& orden = *FOrdenArrastrarLinea;
    // The order reads its inputs when it runs, so position, project and state are all set before
    // EjecutarOrden.
    orden.SetX(X);
    orden.SetY(Y);
    orden.SetDatosProyecto(FDatosProyecto);
    orden.SetEstadoArrastre(Estado);
    orden.SetSiEncimaCree(SiEncimaCree);
    orden.EjecutarOrden();
    TLineaInfluencia* linea = orden.LineaI();
    if (Estado == TEstadoArrastre::eaDestruccion) {
        // Set when the drag ends and kept until the next one does; a refused line counts as no
        // self-influence.
        FEsAutoinfluencia = orden.Ejecutada() && orden.EsAutoinfluencia();
        // The order leaves the member first, so the drag is over whether the line is accepted or
        // refused.
        std::unique_ptr<TOrdenArrastrarLineaInfluencia> terminada = std::move(FOrdenArrastrarLinea);
        // A refused line leaves with its command: the editor must not paint it.
        if (!terminada->Ejecutada())
            return nullptr;
        AgregarOrden(std::move(terminada));
    }
    FUltimoObjetoArrastrado = linea;
    return linea;
}

// Follows the same steps as ArrastrarLineaInfluencia, and also gives the order the style for new
// sectors and the creator.
TSectorInfluencia* TManejadorElementosInfluencias::ArrastrarSector(int32_t X, int32_t Y,
                                                                   TEstadoArrastre Estado)
{
    if (Estado == TEstadoArrastre::eaCreacion)
        FOrdenArrastrarSector = std::make_unique<TOrdenArrastrarSectorI>();
    FUltimoObjetoArrastrado = nullptr;
    if (!FOrdenArrastrarSector)
        return nullptr;
    TOrdenArrastrarSectorI& orden = *FOrdenArrastrarSector;
    orden.SetX(X);
    orden.SetY(Y);
    orden.SetDatosProyecto(FDatosProyecto);
    orden.SetEstadoArrastre(Estado);
    orden.SetPropiedadesSector(FPropiedadesNuevos);
    orden.SetCreadorElementos(FCreadorElementos.get());
    orden.EjecutarOrden();
    TSectorInfluencia* sector = orden.Sector();
    // There may be no sector at this step of the drag; when there is one, it is kept selected
    // throughout.
    if (sector)
        sector->SetSelected(true);
    if (Estado == TEstadoArrastre::eaDestruccion) {
        std::unique_ptr<TOrdenArrastrarSectorI> terminada = std::move(FOrdenArrastrarSector);
        // A refused sector goes away with its order on return, so the pointer fetched above must
        // not be handed out.
        if (!terminada->Ejecutada())
            return nullptr;
        AgregarOrden(std::move(terminada));
    }
    FUltimoObjetoArrastrado = sector;
    return sector;
}

// Resizes a sector over several calls that share one order, from tcIniciando to tcFinalizando. The
// result is recorded once, at the end, and not for each mouse move.
void TManejadorElementosInfluencias::CambiarTamanoSector(TSector* CualSector, int32_t X, int32_t Y,
                                                         TCuando Cuando)
{
    if (!FOrdenMoverSector) {
        // A move or an end with no start in progress has nothing to act on.
        if (Cuando != TCuando::tcIniciando)
            return;
        FOrdenMoverSector = std::make_unique<TOrdenMoverSector>();
    }
    FOrdenMoverSector->SetObjeto(CualSector);
    FOrdenMoverSector->SetPosicion({X, Y});
    FOrdenMoverSector->SetCuando(Cuando);
    FOrdenMoverSector->EjecutarOrden();
    if (Cuando == TCuando::tcFinalizando) {
        std::unique_ptr<TOrdenMoverSector> terminada = std::move(FOrdenMoverSector);
        // An order that did not take effect is destroyed here and leaves no entry in the list.
        if (terminada->Ejecutada())
            AgregarOrden(std::move(terminada));
    }
}

void TManejadorElementosInfluencias::CambiarFormaLinea(TLinea* Linea, TCuadroLinea Donde, int32_t X,
                                                       int32_t Y)
{
    if (!Linea || Donde == TCuadroLinea::clNinguno)
        return;
    // The handle is moved without an order, so the change is announced here instead of by
    // AgregarOrden.
    EnviarMensaje(5, 2);
    MoverAsaLinea(*Linea, Donde, X, Y);
}

// Gathers the selected nodes and sectors into one order, so they are moved and recorded together:
// two nodes and a sector shifted by (10, -5) make a single entry. Lines are not collected.
void TManejadorElementosInfluencias::MoverSeleccionI(int32_t CuantoX, int32_t CuantoY)
{
    TListaElementosOrden seleccion;
    const TListasDiagrama listas = Listas();
    // An element without graphic variables has no selection mark and is passed over.
    for (int i = 0; listas.Elementos && i < listas.Elementos->Count(); ++i)
        if (const TVariablesGraficas* v = LeerVariablesGraficas(listas.Elementos->Get(i));
            v && v->IsSelected)
            seleccion.push_back(listas.Elementos->Get(i));
    ParaSectoresSeleccionados(listas.Sectores, [&](TSector& s) { seleccion.push_back(&s); });
    // With nothing selected no order is made, so the diagram is not announced as changed.
    if (seleccion.empty())
        return;
    auto orden = std::make_unique<TOrdenMover>(seleccion, CuantoX, CuantoY);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
}

void TManejadorElementosInfluencias::EliminarSeleccionInfluencia()
{
    // The count is checked first because an order for an empty selection would still be recorded
    // and announced.
    if (!FDatosProyecto || NumeroSeleccionados() < 1)
        return;
    auto orden = std::make_unique<TOrdenEliminarInfluencia>(FDatosProyecto);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
}

// Returns true when the element ends up with the name, including when it already had it, and false
// without an element or when the name is refused.
bool TManejadorElementosInfluencias::CambiarNombreI(TElemento* Elemento,
                                                    const std::string& NuevoNombre)
{
    if (!Elemento)
        return false;
    // Tested before the search for a free name, so keeping the present name succeeds and records
    // nothing.
    if (Elemento->Identificador() == NuevoNombre)
        return true;
    TListaElementosInfluencia* lista = FDatosProyecto ? FDatosProyecto->ListaElementosI() : nullptr;
    // Sectors skip the name test. A node needs the project's list for it, so without a project the
    // name is refused.
    if (!dynamic_cast<TSector*>(Elemento) &&
        (!lista || !NombreLibrePara(*Elemento, *lista, NuevoNombre))) {
        MostrarError(1016, "\"" + NuevoNombre + "\"");
        return false;
    }
    auto orden = std::make_unique<TOrdenCambiarNombre>(Elemento, NuevoNombre);
    // A sector's name is read by no definition: only a node rewrites its readers.
    if (!dynamic_cast<TSector*>(Elemento))
        orden->SetListaElementos(lista);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
    return true;
}

// Applies one format to all the given elements as a single order and then refits the lines that
// meet them. Null entries are skipped, and a list left empty records nothing.
void TManejadorElementosInfluencias::CambiarFormatoElementos(
    const std::vector<TElemento*>& Elementos, const TFormatoElementos& Formato)
{
    TListaElementosOrden nodos;
    for (TElemento* e : Elementos)
        if (e)
            nodos.push_back(e);
    if (nodos.empty())
        return;
    auto orden = std::make_unique<TOrdenCambiarFormato>(nodos, Formato);
    orden->EjecutarOrden();
    // Runs after the order, so the lines are fitted to the elements in their new format. A line
    // between two listed elements is met twice, once from each end, and connections that are not a
    // TLinea are skipped.
    for (TElemento* e : nodos)
        for (TListaConecciones* lista : {e->ListaLlegan(), e->ListaSalen()})
            for (int i = 0; lista && i < lista->Count(); ++i)
                if (auto* l = dynamic_cast<TLinea*>(lista->Get(i)))
                    AjustarLineaASusElementos(*l);
    AgregarOrden(std::move(orden));
}

void TManejadorElementosInfluencias::CambiarDescripcionSector(TSector* Sector,
                                                              const std::string& Descripcion)
{
    if (!Sector)
        return;
    auto orden = std::make_unique<TOrdenPropiedadesSector>(Sector, Descripcion);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
}

void TManejadorElementosInfluencias::Copiar()
{
    if (FDatosProyecto)
        FCopiarPegar->Copiar();
}

void TManejadorElementosInfluencias::Cortar()
{
    Copiar();
}

void TManejadorElementosInfluencias::Pegar()
{
    // The selection is cleared before the outcome is known, so a paste that yields nothing still
    // deselects.
    DeSeleccionarTodoI();
    auto orden = std::make_unique<TOrdenPegarI>(FCopiarPegar.get(), FDatosProyecto);
    orden->EjecutarOrden();
    // An empty or unreadable clipboard pastes nothing and records nothing.
    if (orden->Ejecutada())
        AgregarOrden(std::move(orden));
}

// ---------------------------------------------------------------------------------------------
// Sector style

TColor TManejadorElementosInfluencias::ColorSector() const
{
    // Falls back to the last value set here when the sectors give no common one.
    return ValorComunSectores<TColor>(Listas().Sectores, [](TSector& s) { return s.Color(); })
        .value_or(FPropiedadesSector.ColorSector);
}

void TManejadorElementosInfluencias::SetColorSector(TColor Valor)
{
    // Remembered even when no sector is selected, so that ColorSector has a value to return. The
    // sectors are changed directly, without an order.
    FPropiedadesSector.ColorSector = Valor;
    ParaSectoresSeleccionados(Listas().Sectores, [&](TSector& s) { s.SetColor(Valor); });
}

TDrawingTool TManejadorElementosInfluencias::FormaSectorSector() const
{
    // A missing common value could mean no selection or differing shapes, so the selection is
    // tested first. No selection gives the remembered shape, and differing ones give dtNinguno.
    bool alguno = false;
    ParaSectoresSeleccionados(Listas().Sectores, [&](TSector&) { alguno = true; });
    if (!alguno)
        return FPropiedadesSector.FormaSector;
    return ValorComunSectores<TDrawingTool>(Listas().Sectores,
                                            [](TSector& s) { return s.FormaSector; })
        .value_or(TDrawingTool::dtNinguno);
}

void TManejadorElementosInfluencias::SetFormaSectorSector(TDrawingTool Valor)
{
    FPropiedadesSector.FormaSector = Valor;
    ParaSectoresSeleccionados(Listas().Sectores, [&](TSector& s) { s.FormaSector = Valor; });
}

TEstiloPluma TManejadorElementosInfluencias::TipoPlumaSector() const
{
    // Unlike the shape, differing pen styles are not told apart from an empty selection: both give
    // the remembered style.
    return ValorComunSectores<TEstiloPluma>(Listas().Sectores,
                                            [](TSector& s) { return s.TipoPluma; })
        .value_or(FPropiedadesSector.EstiloSector);
}

void TManejadorElementosInfluencias::SetTipoPlumaSector(TEstiloPluma Valor)
{
    FPropiedadesSector.EstiloSector = Valor;
    ParaSectoresSeleccionados(Listas().Sectores, [&](TSector& s) { s.TipoPluma = Valor; });
}

int32_t TManejadorElementosInfluencias::AnchoPlumaSector() const
{
    return ValorComunSectores<int32_t>(Listas().Sectores, [](TSector& s) { return s.AnchoPluma; })
        .value_or(FPropiedadesSector.AnchoSector);
}

void TManejadorElementosInfluencias::SetAnchoPlumaSector(int32_t Valor)
{
    // As with the colour, the width is stored first and then written to each selected sector.
    FPropiedadesSector.AnchoSector = Valor;
    ParaSectoresSeleccionados(Listas().Sectores, [&](TSector& s) { s.AnchoPluma = Valor; });
}

// ---------------------------------------------------------------------------------------------
// Persistence

bool TManejadorElementosInfluencias::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    // The message goes out after a successful write, so a failed save leaves the receiver's state
    // alone. Guardar does the same for a file.
    if (!FDatosProyecto || !FDatosProyecto->GuardarAEspacioSoloInfluencias(Espacio))
        return false;
    EnviarMensaje(5, 1);
    return true;
}

bool TManejadorElementosInfluencias::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    if (!FDatosProyecto)
        return false;
    // The commands and gestures hold the nodes a load frees.
    TerminarGestos();
    // This happens before the load and is not undone, so a load that fails also loses the recorded
    // orders.
    FListaOrdenes.EliminarTodasLasOrdenes();
    if (!FDatosProyecto->CargarDesdeEspacioSoloInfluencias(Espacio))
        return false;
    // Parameter 1 reports a diagram that matches what is stored, while edits send 2.
    EnviarMensaje(5, 1);
    return true;
}

bool TManejadorElementosInfluencias::Guardar(const std::filesystem::path& Archivo)
{
    if (!FDatosProyecto || !FDatosProyecto->Guardar(Archivo))
        return false;
    EnviarMensaje(5, 1);
    return true;
}
