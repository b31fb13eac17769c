/*
 * Owns the open projects and hands the main window's reads and commands to the project whose
 * window is in front, which it works out again at each call. Messages from the projects arrive in
 * RecibirMensaje: message 1, sent when a project is destroyed, is dealt with here, and the others
 * go on to the listener set with SetOnMensaje. A close first asks the project through Cerrar and
 * only then calls Liberar, which takes it out of the list and frees it. When the last project
 * goes, two messages tell the listener to return to its state without a project.
 */
#include "Principal/UManejadorProyectos.h"

#include "Comunes/UElementosDinamicos.h"

#include <algorithm>

TManejadorProyectos::TManejadorProyectos(const TContextoProyecto& Contexto) : FContexto(Contexto)
{
}

TManejadorProyectos::~TManejadorProyectos()
{
    // Whoever listened is going away too.
    FOnMensaje = nullptr;
    // The projects are freed by hand because FOnMensaje is declared after the list and so would be
    // destroyed before it, while each dying project still calls RecibirMensaje. Liberar shortens
    // the list by one each time, which ends the loop.
    while (!ListaProyectos.empty())
        Liberar(ListaProyectos.back().get());
}

// Gives null when there is no area, when no child window is active, or when the active one belongs
// to no project, so each caller tests the result before using it.
TProyecto* TManejadorProyectos::ProyectoActivo() const
{
    QWidget* activa = FContexto.Area ? FContexto.Area->VentanaActiva() : nullptr;
    if (!activa)
        return nullptr;
    for (const auto& p : ListaProyectos)
        if (p->VerificarVentana(activa))
            return p.get();
    return nullptr;
}

TProyecto* TManejadorProyectos::AgregarProyecto()
{
    auto proyecto = std::make_unique<TProyecto>(FContexto);
    TProyecto* p = proyecto.get();
    // Both callbacks capture this, so the manager must outlive its projects; the list's ownership
    // and the destructor's loop see to that.
    p->SetOnMensaje([this](TMensaje& m) { RecibirMensaje(m); });
    p->SetOnCerrarPedido([this, p] { (void)CerrarProyectoDe(p); });
    ListaProyectos.push_back(std::move(proyecto));
    return p;
}

// Matches P by address and does nothing when it is not in the list.
void TManejadorProyectos::Liberar(TProyecto* P)
{
    auto it = std::find_if(ListaProyectos.begin(), ListaProyectos.end(),
                           [P](const auto& x) { return x.get() == P; });
    if (it == ListaProyectos.end())
        return;
    // The project is moved out and its slot erased before it is destroyed. RecibirMensaje then
    // does not find it when message 1 arrives, and an empty list at that moment means that this
    // was the last one: freeing one of two projects sends no further message, freeing the
    // remaining one sends messages 2 and 9.
    std::unique_ptr<TProyecto> proyecto = std::move(*it);
    ListaProyectos.erase(it);
    proyecto.reset();  // sends message 1
}

void TManejadorProyectos::CrearNuevoProyecto()
{
    TProyecto* p = AgregarProyecto();
    p->CrearForrester();
    p->CrearDInfluencias();
    // The stock-and-flow diagram is where a new model starts.
    if (FContexto.Area && p->Forrester())
        FContexto.Area->Activar(p->Forrester()->Ventana());
}

void TManejadorProyectos::AbrirProyecto(const std::filesystem::path& Archivo)
{
    // The project is already in the list while its file is read. If Abrir fails it leaves through
    // Liberar, so with no other project open the listener also gets the messages for an empty
    // list.
    TProyecto* p = AgregarProyecto();
    if (!p->Abrir(Archivo))
        Liberar(p);
}

bool TManejadorProyectos::CerrarProyecto()
{
    TProyecto* p = ProyectoActivo();
    return p ? CerrarProyectoDe(p) : true;
}

// P is only compared by address until it is found, so a pointer to a project that has already left
// the list is not read and counts as closed.
bool TManejadorProyectos::CerrarProyectoDe(TProyecto* P)
{
    if (std::none_of(ListaProyectos.begin(), ListaProyectos.end(),
                     [P](const auto& x) { return x.get() == P; }))
        return true;
    // A refusal leaves the project in the list, and the caller gets false.
    if (!P->Cerrar(true))
        return false;
    Liberar(P);
    return true;
}

bool TManejadorProyectos::CerrarTodo()
{
    while (!ListaProyectos.empty()) {
        // The front element is taken anew each time because Liberar removes it. With three
        // projects and a refusal by the second, the first is already gone, the second and third
        // stay open, and the answer is false.
        TProyecto* p = ListaProyectos.front().get();
        if (!p->Cerrar(true))
            return false;
        Liberar(p);
    }
    return true;
}

// Mensaje is passed by value, so what the listener changes through its reference does not come
// back to the sender. Without a listener the message is dropped.
void TManejadorProyectos::EnviarMensaje(TMensaje Mensaje)
{
    if (FOnMensaje)
        FOnMensaje(Mensaje);
}

void TManejadorProyectos::RecibirMensaje(TMensaje& Mensaje)
{
    if (Mensaje.IDMensaje != 1) {
        EnviarMensaje(Mensaje);
        return;
    }
    // Liberar has erased its entry before this runs, so a match is found only when a project was
    // destroyed by some other route.
    auto it = std::find_if(ListaProyectos.begin(), ListaProyectos.end(), [&](const auto& x) {
        return x.get() == Mensaje.ObjetoGenerador;
    });
    if (it != ListaProyectos.end()) {
        // A project that destroyed itself: its owner is this list, which must let it go
        // without freeing it a second time.
        (void)it->release();
        ListaProyectos.erase(it);
    }
    // Reached on both routes of destruction. In the main window message 2 with 4 selects the state
    // without a project, and message 9 with 0 hides the sector bar.
    if (ListaProyectos.empty()) {
        EnviarMensaje(CrearMensaje(2, 4, 0, this));
        EnviarMensaje(CrearMensaje(9, 0, 0, this));
    }
}

// Properties -------------------------------------------------------------------------------------

uint8_t TManejadorProyectos::ElementoSeleccionado() const
{
    TProyecto* p = ProyectoActivo();
    // The arrow is the fallback because the main window passes this value to MostrarHerramienta at
    // each change of window kind, also without a project.
    return p ? p->ElementoSeleccionado() : static_cast<uint8_t>(TTipoElemento::Flecha);
}

void TManejadorProyectos::SetElementoSeleccionado(uint8_t Tipo)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetElementoSeleccionado(Tipo);
}

bool TManejadorProyectos::MantenerTipoElemento() const
{
    TProyecto* p = ProyectoActivo();
    return p && p->MantenerTipoElemento();
}

void TManejadorProyectos::SetMantenerTipoElemento(bool Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetMantenerTipoElemento(Valor);
}

std::string TManejadorProyectos::EscenarioActualForrester() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->EscenarioActual() : std::string();
}

void TManejadorProyectos::SetEscenarioActualForrester(const std::string& Nombre)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetEscenarioActual(Nombre);
}

// The main window takes an empty name as a scenario not chosen yet and may then set one from the
// diagram's scenario.
std::string TManejadorProyectos::EscenarioActualAnimador() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->EscenarioActualAnimador() : std::string();
}

void TManejadorProyectos::SetEscenarioActualAnimador(const std::string& Nombre)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetEscenarioActualAnimador(Nombre);
}

uint8_t TManejadorProyectos::EstadoSimulacion() const
{
    TProyecto* p = ProyectoActivo();
    // The 0 given without a project is none of the states 1 to 3 for which the main window enables
    // its run buttons.
    return p ? p->EstadoSimulacion() : 0;
}

bool TManejadorProyectos::Guardado() const
{
    TProyecto* p = ProyectoActivo();
    // True without a project, since the main window enables its save command with the negation of
    // this.
    return p ? p->Guardado() : true;
}

TListaEscenarios* TManejadorProyectos::ListaEscenarios() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->ListaEscenarios() : nullptr;
}

std::filesystem::path TManejadorProyectos::NombreArchivoActual() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->NombreArchivo() : std::filesystem::path();
}

std::filesystem::path TManejadorProyectos::NombreArchivoUsuarioActual() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->NombreArchivoUsuario() : std::filesystem::path();
}

float TManejadorProyectos::ZoomValor() const
{
    TProyecto* p = ProyectoActivo();
    // Without a project the main window turns this 0.0 into 0 percent, which its zoom dialog
    // raises to its minimum of 25.
    return p ? p->ZoomValor() : 0.0f;
}

void TManejadorProyectos::SetZoomValor(float Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetZoomValor(Valor);
}

TEstiloPluma TManejadorProyectos::TipoPlumaSector() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->TipoPlumaSector() : TEstiloPluma::psSolid;
}

void TManejadorProyectos::SetTipoPlumaSector(TEstiloPluma Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetTipoPlumaSector(Valor);
}

int TManejadorProyectos::AnchoPlumaSector() const
{
    TProyecto* p = ProyectoActivo();
    // The 0 given without a project lies outside the pen widths 1 to 10, and the sector bar then
    // shows 1.
    return p ? p->AnchoPlumaSector() : 0;
}

void TManejadorProyectos::SetAnchoPlumaSector(int Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetAnchoPlumaSector(Valor);
}

TDrawingTool TManejadorProyectos::FormaSectorSector() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->FormaSectorSector() : TDrawingTool::dtRoundRect;
}

void TManejadorProyectos::SetFormaSectorSector(TDrawingTool Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetFormaSectorSector(Valor);
}

uint32_t TManejadorProyectos::ColorSector() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->ColorSector() : 0;
}

void TManejadorProyectos::SetColorSector(uint32_t Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetColorSector(Valor);
}

uint8_t TManejadorProyectos::TipoVistaForrester() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->TipoVistaForrester() : 0;
}

void TManejadorProyectos::SetTipoVistaForrester(uint8_t Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetTipoVistaForrester(Valor);
}

// The main window compares this with the tags 20 to 60 of its influence view buttons, so the 0
// given without a project matches none.
uint8_t TManejadorProyectos::TipoVistaInfluencia() const
{
    TProyecto* p = ProyectoActivo();
    return p ? p->TipoVistaInfluencia() : 0;
}

void TManejadorProyectos::SetTipoVistaInfluencia(uint8_t Valor)
{
    if (TProyecto* p = ProyectoActivo())
        p->SetTipoVistaInfluencia(Valor);
}

// Commands ---------------------------------------------------------------------------------------

#define TARVESINO_PASAR(Nombre, Operacion)         \
    void TManejadorProyectos::Nombre()              \
    {                                               \
        if (TProyecto* p = ProyectoActivo())        \
            p->Operacion();                         \
    }

// In each line the first name is the method defined here and the second the project's operation.
// They differ in places: CrearNuevaVentanaGraficador calls CrearGraficador, and VerListaAnimadores
// calls VerListaDeAnimadores.
TARVESINO_PASAR(BuscarElemento, BuscarElemento)
TARVESINO_PASAR(CondicionesSimulacion, CondicionesSimulacion)
TARVESINO_PASAR(Copiar, Copiar)
TARVESINO_PASAR(Cortar, Cortar)
TARVESINO_PASAR(Pegar, Pegar)
TARVESINO_PASAR(CrearNuevaVentanaAnimador, CrearVentanaAnimador)
TARVESINO_PASAR(CrearNuevaVentanaGraficador, CrearGraficador)
TARVESINO_PASAR(CrearNuevaVentanaGraficadorEscenarios, CrearGraficadorEscenarios)
TARVESINO_PASAR(CrearNuevaVentanaGraficadorParametros, CrearGraficadorParametros)
TARVESINO_PASAR(DescripcionSector, DescripcionSector)
TARVESINO_PASAR(DesHacer, DesHacer)
TARVESINO_PASAR(ReHacer, ReHacer)
TARVESINO_PASAR(Iniciar, Iniciar)
TARVESINO_PASAR(Pausa, Pausa)
TARVESINO_PASAR(Paso, Paso)
TARVESINO_PASAR(Detener, Detener)
TARVESINO_PASAR(EditarEscenarios, EditarEscenarios)
TARVESINO_PASAR(EditarElemento, EditarElemento)
TARVESINO_PASAR(EditarFormatoElemento, EditarFormatoElemento)
TARVESINO_PASAR(EliminarFormPresentacionResultados, EliminarFormPresentacionResultados)
TARVESINO_PASAR(PropiedadesFormPresentacionResultados, PropiedadesFormPresentacionResultados)
TARVESINO_PASAR(ModificarVariables, ModificarVariables)
TARVESINO_PASAR(VerAdministracion, VerAdministracion)
TARVESINO_PASAR(VerListaAnimadores, VerListaDeAnimadores)
TARVESINO_PASAR(ZoomMas, ZoomMas)
TARVESINO_PASAR(ZoomMenos, ZoomMenos)
TARVESINO_PASAR(SeleccionarTodo, SeleccionarTodo)
TARVESINO_PASAR(EliminarSeleccion, EliminarSeleccion)
TARVESINO_PASAR(EditarSeleccion, EditarSeleccion)
TARVESINO_PASAR(EditarFormatoSeleccion, EditarFormatoSeleccion)

#undef TARVESINO_PASAR

bool TManejadorProyectos::ExisteAlgunElementoSeleccionado() const
{
    TProyecto* p = ProyectoActivo();
    return p && p->ExisteAlgunElementoSeleccionado();
}

bool TManejadorProyectos::ExisteElementoSeleccionado() const
{
    TProyecto* p = ProyectoActivo();
    return p && p->ExisteElementoSeleccionado();
}

bool TManejadorProyectos::ExisteAlgunElementoSeleccionadoInfluencias() const
{
    TProyecto* p = ProyectoActivo();
    return p && p->ExisteAlgunElementoSeleccionadoInfluencias();
}

bool TManejadorProyectos::InfluenciasModificables() const
{
    TProyecto* p = ProyectoActivo();
    // The pointer is tested before DiagramaConservado is called, so a project without an influence
    // diagram answers false. The main window enables its influence drawing tools and Paste with
    // this answer.
    return p && p->Influencias() && !p->Influencias()->DiagramaConservado();
}

void TManejadorProyectos::ExportarModeloGrafico(const std::filesystem::path& En_donde, int Filtro)
{
    if (TProyecto* p = ProyectoActivo())
        p->ExportarModeloGrafico(En_donde, Filtro);
}

void TManejadorProyectos::ExportarModeloTexto(const std::filesystem::path& En_donde, int Filtro)
{
    if (TProyecto* p = ProyectoActivo())
        p->ExportarModeloTexto(En_donde, Filtro);
}

void TManejadorProyectos::ExportarModeloGraficoInfluencias(const std::filesystem::path& En_donde,
                                                           int Filtro)
{
    if (TProyecto* p = ProyectoActivo())
        p->ExportarModeloGraficoInfluencias(En_donde, Filtro);
}

void TManejadorProyectos::ExportarModeloTextoInfluencias(const std::filesystem::path& En_donde,
                                                         int Filtro)
{
    if (TProyecto* p = ProyectoActivo())
        p->ExportarModeloTextoInfluencias(En_donde, Filtro);
}

bool TManejadorProyectos::PuedeImprimir() const
{
    TProyecto* p = ProyectoActivo();
    return p && p->PuedeImprimir();
}

void TManejadorProyectos::ImprimirProyecto(QWidget* Padre)
{
    if (TProyecto* p = ProyectoActivo())
        p->ImprimirProyecto(Padre);
}

bool TManejadorProyectos::GuardarProyecto()
{
    TProyecto* p = ProyectoActivo();
    // False covers both no active project and a Guardar that failed; the main window then records
    // no recent file.
    return p && p->Guardar();
}

bool TManejadorProyectos::GuardarProyectoComo(const std::filesystem::path& Archivo)
{
    TProyecto* p = ProyectoActivo();
    return p && p->GuardarComo(Archivo);
}

int TManejadorProyectos::GenerarForresterDeInfluencias(const std::vector<TPedidoGenerar>& Pedidos)
{
    TProyecto* p = ProyectoActivo();
    return p ? p->GenerarForresterDeInfluencias(Pedidos) : 0;
}

// Goes to each project that has a result manager and not just to the active one, so a manager is
// also called with windows of other projects, and with null when no child window is active.
void TManejadorProyectos::VentanaActivada(QWidget* Ventana)
{
    for (const auto& p : ListaProyectos)
        if (IManejadorResultados* r = p->ManejadorResultados())
            r->VentanaActivada(Ventana);
}
