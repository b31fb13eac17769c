/*
 * Pairs a graph with a table in one view, and keeps a row of such views as numbered pages that
 * run, load and store together. Run calls come in through the animator's control, go through the
 * pages in order, and in each view reach the graph before the table. Messages travel the other
 * way, through handlers installed when the views and the page set are built. The table works on
 * the graph's own list of series records, so the view has to keep the list pointer, the axis
 * variables and the 3-D flag in step between the two. Stored bytes have no field marks here, so
 * each load must read in the order of its save.
 */
#include "Animador/Componentes/Resultados/UGraficadorBase.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UMensaje.h"
#include "Motor/UMotorTarvesino.h"

// ---------------------------------------------------------------------------------------------
// The view

TVistaGraficadorBase::TVistaGraficadorBase(TGraficaBase& Grafica, TTablaBase& Tabla)
    : FGrafica(Grafica), FTabla(Tabla)
{
    // The table holds a pointer to the graph's list, not a list of its own. When the graph is
    // given another list object the pointer must be lent again, as EditarPropiedades does.
    FTabla.PrestarPropiedadesSeries(&FGrafica.PropiedadesSeries());
    FTabla.SetCargarPropiedadesSeries(false);
    FTabla.Redimensionar(100, 5);
    // The handler captures this, so the view has to stay at the same address for as long as its
    // graph or table can send messages.
    auto recibir = [this](TMensaje& M) { RecibirMensaje(M); };
    FGrafica.SetOnMensaje(recibir);
    FTabla.SetOnMensaje(recibir);
    FGrafica.SetEjeX(FEjeX);
    FGrafica.SetEjeZ(FEjeZ);
    FTabla.SetEjeX(FEjeX);
    FTabla.SetEjeZ(FEjeZ);
    // A modeller's first graph is a flat line chart whose titles come from what it shows (the
    // legend names the series); a stored view brings back its own look when it loads.
    FGrafica.ActualizarTitulosEjes();
    // Copied after ActualizarTitulosEjes, so the X and depth titles it has just set survive when
    // the whole record is stored again below.
    TPropiedadesGrafica nueva = FGrafica.Propiedades();
    nueva.TituloGrafica.clear();
    nueva.Vista3D = false;
    nueva.EjeY.Titulo.clear();
    FGrafica.SetPropiedades(nueva);
}

TVistaGraficadorBase::~TVistaGraficadorBase() = default;

void TVistaGraficadorBase::CambiarModo(TModoVista Value)
{
    FModoVista = Value;
    MostrarModo(Value);
    // Sent after the mode is stored and shown, so a handler that asks this view for ModoVista gets
    // the new mode. It is also sent when the mode is set to the value it had, and while loading.
    TMensaje m = CrearMensaje(5, 2, 0, this);
    RecibirMensaje(m);
}

void TVistaGraficadorBase::SetEstado(TEstadoComponente Value)
{
    FEstado = Value;
    FGrafica.SetEstado(Value);
    FTabla.SetEstado(Value);
}

void TVistaGraficadorBase::SetVista3D(bool Value)
{
    FV3D = Value;
    FGrafica.SetVista3D(Value);
    FTabla.SetVista3D(Value);
}

void TVistaGraficadorBase::SetEjeX(const std::string& Value)
{
    FEjeX = Value;
    // The graph goes through CambiarEjeX because its chart must be shown again when X moves to or
    // from time; the table just takes the name.
    FGrafica.CambiarEjeX(Value);
    FTabla.SetEjeX(Value);
}

void TVistaGraficadorBase::SetEjeZ(const std::string& Value)
{
    FEjeZ = Value;
    FGrafica.SetEjeZ(Value);
    FTabla.SetEjeZ(Value);
}

void TVistaGraficadorBase::SetListaElementos(TCustomListaElementosEvaluacion* Value)
{
    FListaElementos = Value;
    FGrafica.SetListaVariables(Value);
    FTabla.SetListaVariables(Value);
}

void TVistaGraficadorBase::RecibirMensaje(TMensaje& Mensaje)
{
    if (FOnMensaje)
        FOnMensaje(Mensaje);
}

bool TVistaGraficadorBase::Iniciar()
{
    // The graph goes first because its start drops the records whose variable is gone, and the
    // table shares that list. When the graph refuses, the table is not started.
    return FGrafica.Iniciar() && FTabla.Iniciar();
}

void TVistaGraficadorBase::Animar()
{
    FGrafica.Animar();
    FTabla.Animar();
}

void TVistaGraficadorBase::VariablesLeidas(std::vector<int>& Indices) const
{
    FGrafica.VariablesLeidas(Indices);
    FTabla.VariablesLeidas(Indices);
}

void TVistaGraficadorBase::AnimarPunto(const TPuntoGuardado& Punto)
{
    FGrafica.AnimarPunto(Punto);
    FTabla.AnimarPunto(Punto);
}

void TVistaGraficadorBase::AnimarLote(const TLoteGuardado& Lote)
{
    FGrafica.AnimarLote(Lote);
    FTabla.AnimarLote(Lote);
}

void TVistaGraficadorBase::Detener()
{
    FGrafica.Detener();
    FTabla.Detener();
}

// The dialog edits the graph alone. Afterwards the list is lent to the table again, in case the
// dialog replaced the object, and the axes and the 3-D flag are read back from the graph and set
// on both parts.
void TVistaGraficadorBase::EditarPropiedades()
{
    FGrafica.MostrarPropiedadesControl();
    FTabla.PrestarPropiedadesSeries(&FGrafica.PropiedadesSeries());
    SetEjeX(FGrafica.EjeX());
    SetEjeZ(FGrafica.EjeZ());
    SetVista3D(FGrafica.Vista3D());
}

void TVistaGraficadorBase::EditarPropGrafica()
{
    FGrafica.MostrarPropiedadesAnimacion();
}

bool TVistaGraficadorBase::Guardar(TDatosEnMemoria& S)
{
    const uint8_t modo = FModoVista;
    S.EscribirPuntero(&modo, 1);
    // Both results are taken before they are combined, so the table is written even when the graph
    // reports a failure.
    const bool grafica = FGrafica.Guardar(S);
    const bool tabla = FTabla.Guardar(S);
    return grafica && tabla;
}

bool TVistaGraficadorBase::Cargar(TDatosEnMemoria& S)
{
    uint8_t modo = 0;
    if (!S.LeerPuntero(&modo, 1))
        return false;
    // A stored mode above MDatos falls back to the graph instead of being cast to a value outside
    // the enumeration.
    CambiarModo(modo <= MDatos ? static_cast<TModoVista>(modo) : MGrafica);
    bool resultado = FGrafica.Cargar(S);
    if (resultado)
        resultado = FTabla.Cargar(S);
    // The graph's axes and 3-D flag win over what the table loaded, and the view's own copies
    // follow them. This runs after a failed read too.
    SetEjeX(FGrafica.EjeX());
    SetEjeZ(FGrafica.EjeZ());
    SetVista3D(FGrafica.Vista3D());
    return resultado;
}

TVistaGraficadorMemoria::TVistaGraficadorMemoria()
    : TVistaGraficadorMemoria(std::make_unique<TPartes>())
{
}

// The base is built before the member FPartes, so it takes its references while the parameter
// still owns the parts. Moving the pointer afterwards leaves the parts at the same address, and
// the references stay valid.
TVistaGraficadorMemoria::TVistaGraficadorMemoria(std::unique_ptr<TPartes> Partes)
    : TVistaGraficadorBase(Partes->Grafica, Partes->Tabla), FPartes(std::move(Partes))
{
}

TVistaGraficadorMemoria::~TVistaGraficadorMemoria() = default;

// ---------------------------------------------------------------------------------------------
// The view book

TGraficadorBase::TGraficadorBase(IControlNombrado* Nombrador) : TControlAnimBase(Nombrador, {})
{
}

TGraficadorBase::~TGraficadorBase()
{
    BorrarTodas();
}

// Each pointer leaves FVistas before its view is freed, so the page list does not hold a dead view
// while LiberarVista runs. The active index ends at -1, the value for no page.
void TGraficadorBase::BorrarTodas()
{
    while (!FVistas.empty()) {
        TVistaGraficadorBase* v = FVistas.back();
        FVistas.pop_back();
        LiberarVista(v);
    }
    FActiva = -1;
}

TVistaGraficadorBase* TGraficadorBase::NuevaVista()
{
    // FVistasMemoria owns the view, while FVistas holds plain pointers in page order; a view has
    // to leave both when it is removed.
    FVistasMemoria.push_back(VistaSobrante());
    return FVistasMemoria.back().get();
}

// The caller owns the result, which is not a page yet: NuevaVista keeps it, and Cargar uses one
// just to read past surplus stored views.
std::unique_ptr<TVistaGraficadorBase> TGraficadorBase::VistaSobrante() const
{
    if (FFabrica)
        return FFabrica();
    return std::make_unique<TVistaGraficadorMemoria>();
}

void TGraficadorBase::LiberarVista(TVistaGraficadorBase* Vista)
{
    std::erase_if(FVistasMemoria, [Vista](const auto& v) { return v.get() == Vista; });
}

// Titles follow the position, not the view: with three pages, removing the second turns "Vista 3"
// into "Vista 2".
void TGraficadorBase::Renumerar()
{
    for (int i = 0; i < NumVistas(); ++i) {
        std::string titulo = "Vista ";
        titulo.append(std::to_string(i + 1));
        TitularPagina(i, titulo);
    }
}

// Answers nullptr once kMaximoVistas pages exist, so callers that use the result must check it.
// The pointer is not the caller's to free.
TVistaGraficadorBase* TGraficadorBase::CrearVista()
{
    if (NumVistas() >= kMaximoVistas)
        return nullptr;
    TVistaGraficadorBase* v = NuevaVista();
    FVistas.push_back(v);
    Renumerar();
    v->SetOnMensaje([this](TMensaje& M) { RecibirMensaje(M); });
    v->SetListaElementos(FListaVariables);
    v->SetPermitirEdicionDirecta(FPermitirEdicionDirecta);
    // A span given before this page existed was kept by SetSpanTiempo and is handed on here. The
    // hook below therefore gets a view with its list, its handler and any known span, though not
    // yet the active page.
    if (FSpanTiempo)
        v->Grafica().SetSpanTiempo(FSpanTiempo->first, FSpanTiempo->second);
    if (FAlCrearVista)
        FAlCrearVista(*v);
    ActivarVista(NumVistas() - 1);
    return v;
}

// With three pages and index 2 active, the index becomes min(2, 1) = 1; with index 0 active it
// stays 0 and now means the page that moved up. Removing the last remaining page gives -1, and
// PaginaActivada receives that value too.
void TGraficadorBase::BorrarVista()
{
    if (FActiva < 0)
        return;
    TVistaGraficadorBase* v = FVistas[FActiva];
    FVistas.erase(FVistas.begin() + FActiva);
    LiberarVista(v);
    // The page after the one removed takes its place, as a tab bar does.
    FActiva = FVistas.empty() ? -1 : std::min(FActiva, NumVistas() - 1);
    Renumerar();
    PaginaActivada(FActiva);
}

// The upper bound is not checked here, so code that shortens FVistas must correct FActiva before
// this is called.
TVistaGraficadorBase* TGraficadorBase::VistaActiva() const
{
    return FActiva >= 0 ? FVistas[FActiva] : nullptr;
}

void TGraficadorBase::ActivarVista(int Indice)
{
    if (Indice < 0 || Indice >= NumVistas())
        return;
    FActiva = Indice;
    PaginaActivada(Indice);
    // Showing the bar again recomputes its button state from the mode of the page now active.
    if (FBarraVisible)
        SetVerBarra(true);
}

// The bar shows only when FUtilizarBarra allows it, whatever is asked. The button state is
// refreshed just for a visible bar with an active page; otherwise the last one is passed on.
void TGraficadorBase::SetVerBarra(bool Value)
{
    FBarraVisible = FUtilizarBarra && Value;
    if (FBarraVisible && VistaActiva())
        FBotonPropGrafica = VistaActiva()->ModoVista() == MGrafica;
    MostrarBarra(FBarraVisible, FBotonPropGrafica);
}

// Allowing the bar does not show it: SetVerBarra(true) has to follow. Forbidding it hides it at
// once.
void TGraficadorBase::SetUtilizarBarra(bool Value)
{
    FUtilizarBarra = Value;
    if (!Value)
        SetVerBarra(false);
}

void TGraficadorBase::SetPermitirEdicionDirecta(bool Value)
{
    FPermitirEdicionDirecta = Value;
    for (TVistaGraficadorBase* v : FVistas)
        v->SetPermitirEdicionDirecta(Value);
}

void TGraficadorBase::SetSpanTiempo(double Inicio, double Fin)
{
    FSpanTiempo.emplace(Inicio, Fin);
    for (TVistaGraficadorBase* v : FVistas)
        v->Grafica().SetSpanTiempo(Inicio, Fin);
}

void TGraficadorBase::SetListaVariables(TCustomListaElementosEvaluacion* Value)
{
    FListaVariables = Value;
    for (TVistaGraficadorBase* v : FVistas)
        v->SetListaElementos(Value);
}

void TGraficadorBase::RecibirMensaje(TMensaje& Mensaje)
{
    if (OnMensaje())
        OnMensaje()(Mensaje);
}

void TGraficadorBase::Cambio()
{
    ImplICustomAnim().Cambiar();
}

void TGraficadorBase::AlNuevaVista()
{
    if (FEnCorrida)
        return;
    CrearVista();
    Cambio();
}

void TGraficadorBase::AlBorrarVista()
{
    // One page must remain, so this route refuses to remove the last one; BorrarVista itself has
    // no such limit.
    if (NumVistas() < 2 || FEnCorrida)
        return;
    BorrarVista();
    Cambio();
}

void TGraficadorBase::AlVerTabla()
{
    if (!VistaActiva())
        return;
    VistaActiva()->CambiarModo(MTabla);
    if (FBarraVisible)
        SetVerBarra(true);
}

void TGraficadorBase::AlVerGrafica()
{
    if (!VistaActiva())
        return;
    VistaActiva()->CambiarModo(MGrafica);
    if (FBarraVisible)
        SetVerBarra(true);
}

void TGraficadorBase::AlVerDatos()
{
    if (!VistaActiva() || !FConVistaDatos)
        return;
    VistaActiva()->CambiarModo(MDatos);
    if (FBarraVisible)
        SetVerBarra(true);
}

void TGraficadorBase::AlTrayectorias()
{
    if (FEnCorrida)
        return;
    EditarPropiedades();
    Cambio();
}

void TGraficadorBase::AlPropGrafica()
{
    if (VistaActiva())
        VistaActiva()->EditarPropGrafica();
}

void TGraficadorBase::EditarPropiedades()
{
    if (VistaActiva() && !FEnCorrida)
        VistaActiva()->EditarPropiedades();
}

bool TGraficadorBase::Iniciar()
{
    // A view without trajectories refuses the run before anything is touched: the window
    // stays as it was, its points and its tool bar with "Trayectorias" included.
    for (const TVistaGraficadorBase* v : FVistas)
        if (!v->PuedeIniciar())
            return false;
    // The bar stays hidden during the run and comes back in Detener, or just below when a view
    // fails to start.
    SetVerBarra(false);
    for (TVistaGraficadorBase* v : FVistas)
        if (!v->Iniciar()) {
            SetVerBarra(true);
            return false;
        }
    return true;
}

void TGraficadorBase::Animar()
{
    for (TVistaGraficadorBase* v : FVistas)
        v->Animar();
}

void TGraficadorBase::VariablesLeidas(std::vector<int>& Indices) const
{
    for (const TVistaGraficadorBase* v : FVistas)
        v->VariablesLeidas(Indices);
}

void TGraficadorBase::AnimarPunto(const TPuntoGuardado& Punto)
{
    for (TVistaGraficadorBase* v : FVistas)
        v->AnimarPunto(Punto);
}

void TGraficadorBase::AnimarLote(const TLoteGuardado& Lote)
{
    for (TVistaGraficadorBase* v : FVistas)
        v->AnimarLote(Lote);
}

void TGraficadorBase::Detener()
{
    for (TVistaGraficadorBase* v : FVistas)
        v->Detener();
    SetVerBarra(true);
}

std::string TGraficadorBase::NomItemMenu(uint8_t Item) const
{
    // The numbers must match the cases of EjecutarItemMenu. Items 4 and 7 are separators and do
    // nothing there.
    switch (Item) {
    case 0:
        return "Agregar Vista";
    case 1:
        return "Eliminar Vista";
    case 2:
        return "Anterior";
    case 3:
        return "Siguiente";
    case 4:
    case 7:
        return "-";
    case 5:
        return "Trayectorias";
    case 6:
        return "Propiedades de la Gr\xE1" "fica";
    case 8:
        if (!VistaActiva())
            return {};
        // The text names the mode the item leads to, so a view showing data offers the table, as
        // the graph does.
        return VistaActiva()->ModoVista() == MTabla ? "Cambiar a modo Gr\xE1" "fica"
                                                    : "Cambiar a modo Tabla";
    default:
        return {};
    }
}

void TGraficadorBase::EjecutarItemMenu(uint8_t Item)
{
    switch (Item) {
    case 0:
        AlNuevaVista();
        break;
    case 1:
        AlBorrarVista();
        break;
    case 2:
        // Going back stops at the first page, while going forward wraps: with three pages, index 0
        // stays at 0 and index 2 goes to 0. With no page, ActivarVista ignores the 0.
        ActivarVista(FActiva - 1 >= 0 ? FActiva - 1 : 0);
        break;
    case 3:
        ActivarVista(FActiva + 1 < NumVistas() ? FActiva + 1 : 0);
        break;
    case 5:
        MostrarPropiedadesControl();
        break;
    case 6:
        AlPropGrafica();
        break;
    case 8:
        if (TVistaGraficadorBase* v = VistaActiva())
            v->CambiarModo(v->ModoVista() == MTabla ? MGrafica : MTabla);
        break;
    default:
        break;
    }
}

// Writes the alignment byte, the active index, the page count, the views, the named-control block,
// the place and 16 blanks. A failing view ends the save at once; a failure in the named-control
// block is answered only after the rest is written.
bool TGraficadorBase::Guardar(TDatosEnMemoria& S)
{
    S.EscribirPuntero(&FAlign, 1);
    S.EscribirEntero(FActiva);
    S.EscribirEntero(NumVistas());
    for (TVistaGraficadorBase* v : FVistas)
        if (!v->Guardar(S))
            return false;
    const bool nombre = ImplICustomAnim().Guardar(S);
    GuardarDimensionesControl(S, Lugar());
    S.Escribir_Blancos(16);
    return nombre;
}

bool TGraficadorBase::Cargar(TDatosEnMemoria& S)
{
    uint8_t align = 0;
    if (!S.LeerPuntero(&align, 1))
        return false;
    FAlign = align;
    BorrarTodas();
    int32_t activa = 0, vistas = 0;
    // A negative or excessive count is refused before any view is created. The old pages are
    // already gone by then.
    if (!S.LeerPuntero(&activa, 4) || !S.LeerPuntero(&vistas, 4) || vistas < 0 ||
        vistas > kMaximoVistasGuardadas)
        return false;
    for (int32_t i = 0; i < vistas; ++i) {
        // CrearVista gives the view its handler, list and span before the stored content is read
        // into it.
        TVistaGraficadorBase* v = CrearVista();
        if (v != nullptr) {
            if (!v->Cargar(S))
                return false;
            continue;
        }
        // Views past the tenth are read into a view nobody sees, to keep the stream aligned.
        if (!VistaSobrante()->Cargar(S))
            return false;
    }
    if (!ImplICustomAnim().Cargar(S))
        return false;
    TDimensionesControl lugar;
    if (!CargarDimensionesControl(S, lugar))
        return false;
    SetLugar(lugar);
    S.Leer_Blancos(16);
    // Loading a view changes its mode without touching the bar, so the button state is worked out
    // again here. MostrarBarra is called directly to leave the bar's visibility as it was.
    if (VistaActiva())
        FBotonPropGrafica = VistaActiva()->ModoVista() == MGrafica;
    MostrarBarra(FBarraVisible, FBotonPropGrafica);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The animator of the plain results window

TAnimadorGraficador::TAnimadorGraficador(std::unique_ptr<TGraficadorBase> Graficador)
    : FGraficador(Graficador ? std::move(Graficador) : std::make_unique<TGraficadorBase>())
{
    FGraficador->SetPermitirEdicionDirecta(true);
    FGraficador->SetOnMensaje([this](TMensaje& M) { EnviarMensaje(M); });
    // This must come before SetVerBarra(true), which would otherwise leave the bar hidden.
    FGraficador->SetUtilizarBarra(true);
    FGraficador->SetVerBarra(true);
    AgregarControl(FGraficador.get());
}

TAnimadorGraficador::~TAnimadorGraficador()
{
    // The run is stopped and the control withdrawn while FGraficador still exists; members are
    // destroyed before the base destructor runs, so the base must not be left holding the pointer.
    PararAnimacion();
    QuitarControl(FGraficador.get());
}

void TAnimadorGraficador::SetDatos(TDatosProyecto* Value)
{
    TAnimador::SetDatos(Value);
    // Without a motor the views keep the list they had.
    if (Motor())
        FGraficador->SetListaVariables(Motor()->ListaElementos());
}

void TAnimadorGraficador::PrepararMotor(TMotor& Sender, bool& HuboError)
{
    // The views get the motor's current list before the base prepares the run, so any check made
    // there works on that list.
    if (Motor())
        FGraficador->SetListaVariables(Motor()->ListaElementos());
    TAnimador::PrepararMotor(Sender, HuboError);
    if (HuboError)
        MostrarError(kErrorSinTrayectorias, "");
}

bool TAnimadorGraficador::CargarControles(TDatosEnMemoria& S)
{
    return FGraficador->Cargar(S);
}

bool TAnimadorGraficador::GuardarControles(TDatosEnMemoria& S)
{
    return FGraficador->Guardar(S);
}

bool TAnimadorGraficador::Guardar(TDatosEnMemoria& S)
{
    const uint8_t tipo = kTipo;
    S.EscribirPuntero(&tipo, 1);
    return TAnimador::Guardar(S);
}

bool TAnimadorGraficador::Cargar(TDatosEnMemoria& S)
{
    uint8_t tipo = 0;
    // Type 2 is accepted besides kTipo, the one Guardar writes, and both are then read the same
    // way. Any other type is refused before the base reads anything.
    if (!S.LeerPuntero(&tipo, 1) || (tipo != 2 && tipo != kTipo))
        return false;
    return TAnimador::Cargar(S);
}
