/*
 * Turns editing actions on a project's diagram into commands, keeps the undo and redo lists, and
 * checks the equations and scenarios after changes. An edit typically builds a command, executes
 * it and gives it to AgregarOrden; a drag keeps its command in a member between calls and records
 * it at the last step. Changes that can affect equations are followed by VerificarElementos or
 * CheckEscenarios, which rebuild the evaluation manager's elements, set the ElemOk flags and judge
 * the scenarios. The project is reached through a plain pointer that may be null, whereas commands
 * can own objects taken out of it.
 */
#include "Editor/UManejadorElementos.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicosNombres.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UCopiarPegar.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/ULinea.h"
#include "Editor/USeleccionDiagrama.h"
#include "Motor/UManejadorEvaluacion.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <typeinfo>

namespace {

// Answers nullptr without a project, and also when the project's list is not of the diagram's
// class, because the cast then fails. Callers have to test the result before using it.
TListaElementos* ElementosDe(const TDatosProyecto* Datos)
{
    return Datos ? dynamic_cast<TListaElementos*>(Datos->ListaElementos()) : nullptr;
}

TListaLinea* LineasDe(const TDatosProyecto* Datos)
{
    return Datos ? dynamic_cast<TListaLinea*>(Datos->ListaLinea()) : nullptr;
}

TListaSector* SectoresDe(const TDatosProyecto* Datos)
{
    return Datos ? dynamic_cast<TListaSector*>(Datos->ListaSector()) : nullptr;
}

// Each of the three lists may be null on its own, so the selection and hit-test functions that
// receive this bundle are handed nulls when no project is set.
TListasDiagrama ListasDe(const TDatosProyecto* Datos)
{
    return {ElementosDe(Datos), LineasDe(Datos), SectoresDe(Datos)};
}

/// Commands whose undo or redo changes what equations read or say: a definition, an element
/// or a link taken out or put back.
bool CambiaEcuaciones(const TOrden& Orden)
{
    // A group counts as soon as one of its members does, at whatever depth, because the test calls
    // itself: a group holding a move and a deletion answers true through the deletion.
    if (const auto* grupo = dynamic_cast<const TOrdenGrupo*>(&Orden)) {
        for (int i = 0; i < grupo->Count(); ++i)
            if (CambiaEcuaciones(*grupo->Get(i)))
                return true;
        return false;
    }
    // The casts also accept derived classes, so the properties command for elements with several
    // outputs is covered by the first one. A new command that alters equations and derives from
    // none of these must be added here, or the marks stay stale after its undo or redo.
    return dynamic_cast<const TOrdenCambiarPropiedades*>(&Orden) ||
           dynamic_cast<const TOrdenEliminar*>(&Orden) ||
           dynamic_cast<const TOrdenArrastrarLinea*>(&Orden) ||
           dynamic_cast<const TOrdenArrastrarFlujo*>(&Orden) ||
           dynamic_cast<const TOrdenCreacion*>(&Orden) || dynamic_cast<const TOrdenPegar*>(&Orden);
}

/// The class name of a command, for the messages of a failed undo or redo.
std::string NombreClase(const TOrden& Orden)
{
    // Orden is a reference to a polymorphic class, so typeid gives the class of the actual object
    // and not TOrden.
    const char* crudo = typeid(Orden).name();
    int estado = 0;
    // The demangler allocates its result with malloc and sets estado to 0 on success. On failure
    // the raw name is used instead, so the message still names something.
    char* legible = abi::__cxa_demangle(crudo, nullptr, nullptr, &estado);
    std::string nombre = estado == 0 && legible ? legible : crudo;
    // The text was copied into nombre first, so the buffer can go; free accepts the null pointer
    // left by a failed call.
    std::free(legible);
    return nombre;
}

} // namespace

TManejadorElementos::TManejadorElementos()
    : FCreadorElementos(std::make_unique<TCreadorElementos>()),
      FManejadorEvaluacion(std::make_unique<TManejadorEvaluacion>()),
      FCopiarPegar(std::make_unique<TCopiarPegarTarvesino>())
{
    // The style for new sectors until one of the setters below changes it. It is handed to the
    // factory here, and those setters hand it over again after each change.
    FPropiedadesSector.EstiloSector = TEstiloPluma::psSolid;
    FPropiedadesSector.FormaSector = TDrawingTool::dtRoundRect;
    FPropiedadesSector.ColorSector = 0;
    FPropiedadesSector.AnchoSector = 1;
    FPropiedadesSector.Seleccionado = true;
    FCreadorElementos->SetPropiedadesSector(FPropiedadesSector);
    // VerificarElemento relies on this mode: it evaluates one element by itself, without first
    // computing the elements that feed it.
    FManejadorEvaluacion->SetVerificandoEcuaciones(true);
}

TManejadorElementos::~TManejadorElementos()
{
    // Commands hold objects taken out of the project: they go before the factory and manager.
    FOrdenArrastrarLinea.reset();
    FOrdenArrastrarFlujo.reset();
    FOrdenArrastrarSector.reset();
    FOrdenMoverSector.reset();
    FOrdenMoverNube.reset();
    FListaOrdenesDeshacer.EliminarTodasLasOrdenes();
    FListaOrdenesRehacer.EliminarTodasLasOrdenes();
}

void TManejadorElementos::SetDatosProyecto(TDatosProyecto* Valor)
{
    // The factory and the clipboard helper work on the same project as this object, so the three
    // pointers have to change together.
    FDatosProyecto = Valor;
    FCreadorElementos->SetDatosProyecto(Valor);
    FCopiarPegar->SetDatosProyecto(Valor);
    // Both pointers refer to objects of the project being left, so they must not outlive the
    // switch.
    FEscenarioActual = nullptr;
    FUltimoObjetoArrastrado = nullptr;
    // A gesture begun on the other project ends here.
    FOrdenArrastrarLinea.reset();
    FOrdenArrastrarFlujo.reset();
    FOrdenArrastrarSector.reset();
    FOrdenMoverSector.reset();
    FOrdenMoverNube.reset();
}

void TManejadorElementos::EnviarMensaje(int32_t ID, int32_t Parametro1, int32_t Parametro2)
{
    // Without a receiver the message is dropped, so callers can send without checking.
    if (!FMensaje)
        return;
    TMensaje m = CrearMensaje(ID, Parametro1, Parametro2, this);
    FMensaje(m);
}

// Lists ---------------------------------------------------------------------------------------

void TManejadorElementos::EnviarMensajeOrdenes()
{
    // Sends the lengths of both lists. After three recorded edits and one undo, the parameters are
    // 2 and 1.
    EnviarMensaje(11, FListaOrdenesDeshacer.Count(), FListaOrdenesRehacer.Count());
}

void TManejadorElementos::VaciarListas()
{
    FListaOrdenesDeshacer.EliminarTodasLasOrdenes();
    FListaOrdenesRehacer.EliminarTodasLasOrdenes();
}

// Takes ownership of a command that has already been executed; it records and never runs it. What
// cannot be undone is released here, which is why DesHacer can use the result of ComoDeshacer
// without a null test.
void TManejadorElementos::AgregarOrden(std::unique_ptr<TOrden> Orden)
{
    // Copy and cut change nothing in the diagram: no undo, and the project stays as saved.
    if (!Orden || !ComoDeshacer(Orden.get()))
        return;
    // While a group is open, commands collect inside it and the two lists stay untouched. They
    // reach the undo list as one entry when TerminarGrupo passes the whole group through this
    // method.
    if (FGrupo) {
        EnviarMensaje(5, 2, 0);
        FGrupo->Agregar(std::move(Orden));
        return;
    }
    EnviarMensaje(5, 2, 0);
    FListaOrdenesDeshacer.Add(std::move(Orden));
    // The commands waiting for redo were undone from a state that the new command has just
    // replaced, so they no longer fit the diagram.
    FListaOrdenesRehacer.EliminarTodasLasOrdenes();
    EnviarMensajeOrdenes();
    // Only one command is added per call, so dropping the single oldest one is enough to return to
    // kMaximoDeshacer.
    if (FListaOrdenesDeshacer.Count() > kMaximoDeshacer)
        (void)FListaOrdenesDeshacer.Extraer(0);
}

void TManejadorElementos::IniciarGrupo()
{
    // A second call while a group is open keeps that group. Calls are not counted, so the first
    // TerminarGrupo closes it, however many times this was called.
    if (!FGrupo)
        FGrupo = std::make_unique<TOrdenGrupo>();
}

void TManejadorElementos::TerminarGrupo()
{
    // FGrupo has to be empty before AgregarOrden is called below; otherwise the group would be
    // added to itself instead of the undo list.
    std::unique_ptr<TOrdenGrupo> grupo = std::move(FGrupo);
    if (!grupo || grupo->Count() == 0)
        return;
    // The members were executed one by one as they were recorded, so the group is marked as
    // executed rather than run again.
    grupo->SetEjecutada(true);
    AgregarOrden(std::move(grupo));
}

void TManejadorElementos::DesHacer()
{
    EnviarMensaje(5, 2, 0);
    if (FListaOrdenesDeshacer.Count() > 0) {
        const int ultima = FListaOrdenesDeshacer.Count() - 1;
        // The pointer stays valid after the command changes lists, because only its ownership
        // moves. That allows CambiaEcuaciones to inspect it afterwards.
        TOrden* orden = FListaOrdenesDeshacer.Get(ultima);
        try {
            // The command is undone before it changes lists, so one that throws here is never
            // offered for redo.
            ComoDeshacer(orden)->DeshacerOrden();
            FListaOrdenesRehacer.Add(FListaOrdenesDeshacer.Extraer(ultima));
            if (CambiaEcuaciones(*orden))
                VerificarElementos(true);
        } catch (...) {
            // The name has to be taken before the lists are emptied, since emptying them destroys
            // the command.
            MostrarError(1048, NombreClase(*orden));
            // After a failure the diagram may be half changed, and the remaining commands each
            // expect an exact state. Both lists are therefore dropped rather than applied to a
            // state they do not match.
            VaciarListas();
        }
    }
    EnviarMensajeOrdenes();
}

void TManejadorElementos::ReHacer()
{
    EnviarMensaje(5, 2, 0);
    if (FListaOrdenesRehacer.Count() > 0) {
        const int ultima = FListaOrdenesRehacer.Count() - 1;
        TOrden* orden = FListaOrdenesRehacer.Get(ultima);
        try {
            // Redo executes the same command object again, so a command's EjecutarOrden has to
            // work after its own undo as well as the first time.
            orden->EjecutarOrden();
            // The command goes straight to the undo list and not through AgregarOrden, which would
            // empty the redo list and lose the commands still waiting there.
            FListaOrdenesDeshacer.Add(FListaOrdenesRehacer.Extraer(ultima));
            if (CambiaEcuaciones(*orden))
                VerificarElementos(true);
        } catch (...) {
            MostrarError(1049, NombreClase(*orden));
            VaciarListas();
        }
    }
    EnviarMensajeOrdenes();
}

// Creating ------------------------------------------------------------------------------------

void TManejadorElementos::Registrar(std::unique_ptr<TOrden> Orden)
{
    // A command that reports it did nothing is destroyed on return, so a cancelled drag or an
    // empty paste leaves no undo step.
    if (Orden && Orden->Ejecutada())
        AgregarOrden(std::move(Orden));
}

TObjeto* TManejadorElementos::CrearElemento(TTipoElemento Tipo, int32_t X, int32_t Y)
{
    DeSeleccionarTodo();
    // The command is executed first and recorded only if it produced an object. On the early
    // return below it is destroyed without having reached the undo list.
    auto orden = std::make_unique<TOrdenCreacion>(FCreadorElementos.get(), Tipo, TPunto{X, Y});
    orden->EjecutarOrden();
    TObjeto* creado = orden->ElementoCreado();
    // A kind the factory refuses, or a clone of nothing, leaves no trace.
    if (!creado)
        return nullptr;
    AgregarOrden(std::move(orden));
    // Only objects that are elements go to the evaluation manager; the cast filters out other
    // kinds of diagram object.
    if (auto* e = dynamic_cast<TElemento*>(creado))
        FManejadorEvaluacion->AgregarElemento(e);
    CheckEscenarios();
    return creado;
}

TObjeto* TManejadorElementos::CrearRetardoMaterial(int32_t X, int32_t Y)
{
    // CrearElemento has already recorded the command and run the checks by the time it returns. A
    // refused creation comes back as null, and the cast passes null through.
    auto* retardo = dynamic_cast<TRetardoMaterial*>(CrearElemento(TTipoElemento::RetardoMaterial, X, Y));
    if (!retardo)
        return nullptr;
    if (TFlujo* salida = retardo->FlujoSalida(); salida && FDatosProyecto->ListaElementos())
        FDatosProyecto->ListaElementos()->Add(salida);
    FManejadorEvaluacion->AgregarElemento(retardo);
    return retardo;
}

// One step of a drag, shared by flows, links and sectors: the position, project, state and nearby
// elements are set first, because EjecutarOrden takes no arguments and works from them. Without a
// command the step is ignored, as when a move arrives with no creation before it.
template <class TOrdenDrag>
void TManejadorElementos::PasoArrastre(std::unique_ptr<TOrdenDrag>& Orden, int32_t X, int32_t Y,
                                       TEstadoArrastre Estado, const TCercanos* Cerca)
{
    if (!Orden)
        return;
    Orden->SetX(X);
    Orden->SetY(Y);
    Orden->SetDatosProyecto(FDatosProyecto);
    Orden->SetEstadoArrastre(Estado);
    // The command receives a pointer into the caller's object, so Cerca has to live at least until
    // EjecutarOrden returns. Null means that no list of nearby elements was supplied.
    Orden->SetCerca(Cerca ? &Cerca->Elementos : nullptr);
    Orden->EjecutarOrden();
}

TFlujo* TManejadorElementos::ArrastrarFlujo(int32_t X, int32_t Y, TEstadoArrastre EstadoArrastre,
                                            const TCercanos* Cerca)
{
    // Only the creation state makes a new command. Later steps reuse it, and a creation step
    // replaces whatever an unfinished drag left behind.
    if (EstadoArrastre == TEstadoArrastre::eaCreacion)
        FOrdenArrastrarFlujo = std::make_unique<TOrdenArrastrarFlujo>();
    if (FOrdenArrastrarFlujo)
        FOrdenArrastrarFlujo->SetCreadorElementos(FCreadorElementos.get());
    PasoArrastre(FOrdenArrastrarFlujo, X, Y, EstadoArrastre, Cerca);
    TFlujo* flujo = FOrdenArrastrarFlujo ? FOrdenArrastrarFlujo->Flujo() : nullptr;
    if (EstadoArrastre == TEstadoArrastre::eaDestruccion && FOrdenArrastrarFlujo) {
        // The outcome is read before the command is handed over, because Registrar destroys one
        // that was not executed.
        const bool creado = FOrdenArrastrarFlujo->Ejecutada();
        Registrar(std::move(FOrdenArrastrarFlujo));
        FOrdenArrastrarFlujo.reset();
        if (creado)
            CheckEscenarios();
    }
    FUltimoObjetoArrastrado = flujo;
    return flujo;
}

TLinea* TManejadorElementos::ArrastrarLinea(int32_t X, int32_t Y, TEstadoArrastre EstadoArrastre,
                                            bool SiEncimaCree, const TCercanos* Cerca)
{
    if (EstadoArrastre == TEstadoArrastre::eaCreacion)
        FOrdenArrastrarLinea = std::make_unique<TOrdenArrastrarLinea>();
    if (FOrdenArrastrarLinea)
        FOrdenArrastrarLinea->SetSiEncimaCree(SiEncimaCree);
    PasoArrastre(FOrdenArrastrarLinea, X, Y, EstadoArrastre, Cerca);
    // The pointer is read while the command is still held here; on the last step the command
    // leaves this object further down.
    TLinea* linea = FOrdenArrastrarLinea ? FOrdenArrastrarLinea->Linea() : nullptr;
    if (EstadoArrastre == TEstadoArrastre::eaDestruccion && FOrdenArrastrarLinea) {
        const bool creado = FOrdenArrastrarLinea->Ejecutada();
        if (!creado)
            linea = nullptr; // freed by the command
        // Must come after the outcome has been read, since an unexecuted command is destroyed by
        // this call and an executed one then belongs to the undo list or the open group.
        Registrar(std::move(FOrdenArrastrarLinea));
        FOrdenArrastrarLinea.reset();
        // The destination's equation may read the new link's origin now.
        if (creado)
            VerificarElementos(true);
    }
    FUltimoObjetoArrastrado = linea;
    return linea;
}

TSector* TManejadorElementos::ArrastrarSector(int32_t X, int32_t Y, TEstadoArrastre EstadoArrastre)
{
    if (EstadoArrastre == TEstadoArrastre::eaCreacion)
        FOrdenArrastrarSector = std::make_unique<TOrdenArrastrarSector>();
    if (FOrdenArrastrarSector) {
        // The current style is passed on every step, so a change of sector style in the middle of
        // a drag reaches the command.
        FOrdenArrastrarSector->SetPropiedadesSector(FPropiedadesSector);
        FOrdenArrastrarSector->SetCreadorElementos(FCreadorElementos.get());
    }
    PasoArrastre(FOrdenArrastrarSector, X, Y, EstadoArrastre);
    TSector* sector = FOrdenArrastrarSector ? FOrdenArrastrarSector->Sector() : nullptr;
    if (sector)
        sector->SetSelected(true);
    if (EstadoArrastre == TEstadoArrastre::eaDestruccion && FOrdenArrastrarSector) {
        Registrar(std::move(FOrdenArrastrarSector));
        FOrdenArrastrarSector.reset();
    }
    FUltimoObjetoArrastrado = sector;
    return sector;
}

// Moving and reshaping ------------------------------------------------------------------------

void TManejadorElementos::MoverSeleccion(int32_t CuantoX, int32_t CuantoY)
{
    // Gathers the selected elements and then the selected sectors into one command, so a single
    // undo moves them all back. The list of links is not consulted here.
    TListaElementosOrden seleccion;
    if (TListaElementos* elementos = ElementosDe(FDatosProyecto))
        for (int i = 0; i < elementos->Count(); ++i)
            if (EstaSeleccionadoElemento(elementos->Get(i)))
                seleccion.push_back(elementos->Get(i));
    if (TListaSector* sectores = SectoresDe(FDatosProyecto))
        for (int i = 0; i < sectores->Count(); ++i)
            if (TSector* s = sectores->Sector(i); s && s->Selected())
                seleccion.push_back(s);
    if (seleccion.empty())
        return;
    auto orden = std::make_unique<TOrdenMover>(seleccion, CuantoX, CuantoY);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
}

void TManejadorElementos::MoverNube(TNube* CualNube, TCuadroEnNube Donde, int32_t X, int32_t Y,
                                    TCuando Cuando)
{
    // Unlike the drags that create objects, this one needs no particular first step: whichever
    // call finds no command makes one. The same command serves every step until tcFinalizando, so
    // the whole movement becomes a single undo entry.
    if (!FOrdenMoverNube)
        FOrdenMoverNube = std::make_unique<TOrdenMoverNube>();
    FOrdenMoverNube->SetPosicion({X, Y});
    FOrdenMoverNube->SetObjeto(CualNube);
    FOrdenMoverNube->SetDonde(Donde);
    FOrdenMoverNube->SetCuando(Cuando);
    FOrdenMoverNube->SetListaElementos(ElementosDe(FDatosProyecto));
    FOrdenMoverNube->EjecutarOrden();
    if (Cuando == TCuando::tcFinalizando) {
        Registrar(std::move(FOrdenMoverNube));
        FOrdenMoverNube.reset();
    }
}

void TManejadorElementos::CambiarTamanoSector(TSector* CualSector, int32_t X, int32_t Y,
                                              TCuando Cuando)
{
    // Works like MoverNube: one command lasts from the first call to tcFinalizando, and it is
    // recorded only if it reports having been executed.
    if (!FOrdenMoverSector)
        FOrdenMoverSector = std::make_unique<TOrdenMoverSector>();
    FOrdenMoverSector->SetObjeto(CualSector);
    FOrdenMoverSector->SetPosicion({X, Y});
    FOrdenMoverSector->SetCuando(Cuando);
    FOrdenMoverSector->EjecutarOrden();
    if (Cuando == TCuando::tcFinalizando) {
        Registrar(std::move(FOrdenMoverSector));
        FOrdenMoverSector.reset();
    }
}

void TManejadorElementos::CambiarFormaLinea(TObjeto* CualLinea, TCuadroLinea Donde, int32_t X,
                                            int32_t Y)
{
    auto* linea = dynamic_cast<TLinea*>(CualLinea);
    if (!linea)
        return;
    // The change is announced only when a handle was actually named. No command is built here, so
    // the undo list does not grow.
    if (Donde != TCuadroLinea::clNinguno)
        EnviarMensaje(5, 2, 0);
    MoverAsaLinea(*linea, Donde, X, Y);
}

void TManejadorElementos::RestablecerFormaLinea(TLinea* Linea)
{
    if (!Linea || !Linea->Origen() || !Linea->Destino())
        return;
    const TVariablesGraficas* vo = LeerVariablesGraficas(Linea->Origen());
    const TVariablesGraficas* vd = LeerVariablesGraficas(Linea->Destino());
    if (!vo || !vd)
        return;
    // Rct holds the width in Right and the height in Bottom, not the far corner, hence the halves
    // added to Left and Top. With Left 100 and Right 32 the centre is at X = 116.
    const TPunto co{vo->Rct.Left + vo->Rct.Right / 2, vo->Rct.Top + vo->Rct.Bottom / 2};
    const TPunto cd{vd->Rct.Left + vd->Rct.Right / 2, vd->Rct.Top + vd->Rct.Bottom / 2};
    // Moving a border point lets that end's tangent be computed again.
    CambiarFormaLinea(Linea, TCuadroLinea::clBordeOrigen, cd.X, cd.Y);
    // Each end is aimed at the centre of the opposite element: the origin's border point was given
    // cd above, and the destination's is given co here.
    CambiarFormaLinea(Linea, TCuadroLinea::clBordeDestino, co.X, co.Y);
    Linea->CalcDraw();
    Linea->CalcDrawSelect();
}

void TManejadorElementos::ArreglarLineaEnEditor(TLinea* Cual_Linea)
{
    if (Cual_Linea)
        AjustarLineaASusElementos(*Cual_Linea);
}

void TManejadorElementos::ArreglarNivelEnEditor(TNivel* Cual_Nivel)
{
    if (!Cual_Nivel)
        return;
    const TRectangulo& r = Cual_Nivel->VariablesGraficas().Rct;
    // Right and Bottom are a width and a height. Dividing by 2.0 keeps a half pixel until Rnd, so
    // the centre is not cut off before the difference is taken.
    const double cx = r.Left + r.Right / 2.0, cy = r.Top + r.Bottom / 2.0;
    for (int i = 0; i < Cual_Nivel->FlujosLlegan().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(Cual_Nivel->FlujosLlegan().Get(i))) {
            const TPunto p = f->Canal().PosClickDest;
            // The arguments are displacements and not positions. With the level's centre at X =
            // 120 and the flow's end at X = 113, the end is asked to move by 7.
            Cual_Nivel->MoverDestinoFlujoEntrada(*f, Rnd(cx - p.X), Rnd(cy - p.Y));
        }
    for (int i = 0; i < Cual_Nivel->FlujosSalen().Count(); ++i)
        if (auto* f = dynamic_cast<TFlujo*>(Cual_Nivel->FlujosSalen().Get(i))) {
            // An outflow's end on the level is its origin: that end follows the centre.
            const TPunto p = f->Canal().PosClickOrig;
            Cual_Nivel->MoverOrigenFlujoSalida(*f, Rnd(cx - p.X), Rnd(cy - p.Y));
        }
    // Runs after the loops, so the flows are centred from end points that have already been moved.
    Cual_Nivel->CentrarFlujos();
}

// Changing ------------------------------------------------------------------------------------

bool TManejadorElementos::CambiarNombre(TElemento* Elemento, const std::string& NuevoNombre)
{
    if (!Elemento)
        return false;
    // Keeping the same name counts as success but records nothing, so the undo list gains no empty
    // step.
    if (Elemento->Identificador() == NuevoNombre)
        return true;
    TListaElementosDinamico* lista = FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
    // A sector skips the test for a free name. Any other element needs a list to test against, so
    // without one the change is refused with the same message as a name already taken.
    if (!dynamic_cast<TSector*>(Elemento) &&
        (!lista || !NombreLibrePara(*Elemento, *lista, NuevoNombre))) {
        MostrarError(1016, "\"" + NuevoNombre + "\"");
        return false;
    }
    auto orden = std::make_unique<TOrdenCambiarNombre>(Elemento, NuevoNombre);
    orden->SetListaElementos(lista);
    orden->SetListaEscenarios(FDatosProyecto ? FDatosProyecto->ListaEscenarios() : nullptr);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
    return true;
}

bool TManejadorElementos::CambiarPropiedadesElemento(
    TElemento* CualElemento, const std::string& CualDescripccion,
    const std::string& CualDefinicion, int32_t Dimension, TModoDefinicion EsTablaoFuncion,
    TEscenario* Escenario, const std::string& CualUnidades)
{
    if (!CualElemento || !FDatosProyecto)
        return false;
    TPropiedadesElementos propiedades;
    propiedades.Descripcion = CualDescripccion;
    propiedades.Definicion = CualDefinicion;
    propiedades.Dimension = Dimension;
    propiedades.Es_Tabla_o_Funcion = EsTablaoFuncion;
    propiedades.Unidades = CualUnidades;
    TListaElementosDinamico* lista = FDatosProyecto->ListaElementos();
    TListaEscenarios* escenarios = FDatosProyecto->ListaEscenarios();
    std::unique_ptr<TOrdenCambiarPropiedades> orden;
    // Elements with several outputs need their own command class; both classes are kept through
    // the base pointer, and the rest of the method treats them alike.
    if (auto* varias = dynamic_cast<TElementoDinamicoConVariasSalidas*>(CualElemento))
        orden = std::make_unique<TOrdenCambiarPropiedadesElementoConVariasSalidas>(
            varias, propiedades, Escenario, lista, escenarios);
    else
        orden = std::make_unique<TOrdenCambiarPropiedades>(CualElemento, propiedades, Escenario,
                                                           lista, escenarios);
    orden->EjecutarOrden();
    // The answer concerns this element alone. The value true makes VerificarElemento hand the
    // element to the manager again before evaluating it, now that its definition has changed.
    const bool resultado = VerificarElemento(CualElemento, true);
    AgregarOrden(std::move(orden));
    // The marks follow at once: the element's own, its clones', and those of the elements
    // whose index forms read its dimension.
    VerificarElementos(true);
    return resultado;
}

void TManejadorElementos::CambiarPropiedadesFujo(TFlujo* Flujo, bool Normal, bool Horizontal)
{
    if (!Flujo)
        return;
    auto orden = std::make_unique<TOrdenPropiedadesFlujo>(Flujo, Normal, Horizontal);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
}

void TManejadorElementos::CambiarDescripcionSector(TSector* Sector, const std::string& Descripcion)
{
    if (!Sector)
        return;
    auto orden = std::make_unique<TOrdenPropiedadesSector>(Sector, Descripcion);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
}

void TManejadorElementos::CambiarFormatoElementos(const std::vector<TElemento*>& ListaElementos,
                                                  const TFormatoElementos& AFormato)
{
    // Null entries are left out here, so the loops and the command below can use each pointer
    // without testing it.
    TListaElementosOrden elementos;
    for (TElemento* e : ListaElementos)
        if (e)
            elementos.push_back(e);
    // A format that changes nothing records nothing and leaves the project saved.
    const auto cambia = [&AFormato](TElemento* E) {
        const TVariablesGraficas* v = LeerVariablesGraficas(E);
        return v && ((AFormato.CambioTamano && v->Tamano() != AFormato.Tamano) ||
                     (AFormato.CambioColor && v->IndexCol != AFormato.Color) ||
                     (AFormato.CambioUbicacionNombre && v->LocatName != AFormato.UbicacionNombre) ||
                     (AFormato.CambioDireccionNombre && v->OrientName != AFormato.DireccionNombre));
    };
    if (std::none_of(elementos.begin(), elementos.end(), cambia))
        return;
    auto orden = std::make_unique<TOrdenCambiarFormato>(elementos, AFormato);
    orden->EjecutarOrden();
    // The links that arrive at or leave the elements are fitted after the command has run, because
    // a new size moves the outline they end on. An element may lack either list, which the loop
    // condition covers.
    for (TElemento* e : elementos)
        for (TListaConecciones* lista : {e->ListaLlegan(), e->ListaSalen()})
            for (int i = 0; lista && i < lista->Count(); ++i)
                if (auto* l = dynamic_cast<TLinea*>(lista->Get(i)))
                    ArreglarLineaEnEditor(l);
    // Levels have the ends of their flows moved to the new centre and are centred again, while a
    // flow is centred by itself.
    for (TElemento* e : elementos) {
        if (auto* nivel = dynamic_cast<TNivel*>(e))
            ArreglarNivelEnEditor(nivel);
        else if (auto* flujo = dynamic_cast<TFlujo*>(e))
            flujo->Centrar();
    }
    AgregarOrden(std::move(orden));
}

void TManejadorElementos::EliminarSeleccion()
{
    if (!FDatosProyecto)
        return;
    // Deleting nothing leaves nothing to undo.
    if (NumeroSeleccionados() < 1)
        return;
    auto orden = std::make_unique<TOrdenEliminar>();
    orden->SetDatosProyecto(FDatosProyecto);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
    // The elements that remain may have lost something their equations used, so all marks are
    // computed again.
    VerificarElementos(true);
}

void TManejadorElementos::Copiar()
{
    auto orden = std::make_unique<TOrdenCopiar>(FCopiarPegar.get(), FDatosProyecto);
    orden->EjecutarOrden();
    // If the command offers no undo it is destroyed inside this call, and both lists stay as they
    // were.
    AgregarOrden(std::move(orden));
    VerificarElementos(true);
}

void TManejadorElementos::Cortar()
{
    auto orden = std::make_unique<TOrdenCortar>(FCopiarPegar.get(), FDatosProyecto);
    orden->EjecutarOrden();
    AgregarOrden(std::move(orden));
    VerificarElementos(true);
}

void TManejadorElementos::Pegar()
{
    DeSeleccionarTodo();
    VerificarElementos(true);
    auto orden = std::make_unique<TOrdenPegar>(FCopiarPegar.get(), FDatosProyecto);
    orden->EjecutarOrden();
    // An empty or unreadable clipboard pastes nothing and records nothing.
    Registrar(std::move(orden));
    // Repeated because the check made before pasting did not include the pasted elements.
    VerificarElementos(true);
}

// Selection and hit tests ---------------------------------------------------------------------

TObjeto* TManejadorElementos::ClicEncimaDe(int32_t X, int32_t Y, const TCercanos* Cerca) const
{
    return ObjetoEnPunto(ListasDe(FDatosProyecto), X, Y, Cerca);
}

bool TManejadorElementos::SeleccionEnPunto(TElemento*& Elemento, TPunto Punto)
{
    return SeleccionarEnPunto(ListasDe(FDatosProyecto), Elemento, Punto);
}

// Selecting changes nothing the user would save: it leaves the project's saved state alone.
bool TManejadorElementos::EjecuteSeleccion(TObjeto* Elemento, TShiftState TeclasPresionadas)
{
    return SeleccionarConClic(ListasDe(FDatosProyecto), Elemento, TeclasPresionadas);
}

void TManejadorElementos::SeleccioneEnCuadro(TRectangulo Cuadro, TShiftState /*Teclas*/)
{
    SeleccionarEnCuadro(ListasDe(FDatosProyecto), Cuadro);
}

void TManejadorElementos::SeleccionarTodo()
{
    if (TListaElementos* elementos = ElementosDe(FDatosProyecto))
        elementos->SeleccionarTodo();
    if (TListaSector* sectores = SectoresDe(FDatosProyecto))
        for (int i = 0; i < sectores->Count(); ++i)
            if (TSector* s = sectores->Sector(i))
                s->SetSelected(true);
}

void TManejadorElementos::DeSeleccionarTodo()
{
    DeseleccionarDiagrama(ListasDe(FDatosProyecto));
}

bool TManejadorElementos::EstaSeleccionadoElemento(TObjeto* Elemento) const
{
    // An object without graphic data gives null here and counts as not selected.
    const TVariablesGraficas* v = LeerVariablesGraficas(Elemento);
    return v && v->IsSelected;
}

int TManejadorElementos::NumeroSeleccionados() const
{
    // The scope operator is needed: inside the class the plain name finds this member, which takes
    // no argument, and not the free function.
    return ::NumeroSeleccionados(ListasDe(FDatosProyecto));
}

bool TManejadorElementos::BordeDeLineaSeleccionado(int32_t X, int32_t Y, TLinea*& Linea,
                                                   TCuadroLinea& CuadroLinea) const
{
    return BordeDeLineaSeleccionada(ListasDe(FDatosProyecto), X, Y, Linea, CuadroLinea);
}

bool TManejadorElementos::BordeDeSectorSeleccionado(int32_t X, int32_t Y, TSector*& Sector) const
{
    return ::BordeDeSectorSeleccionado(ListasDe(FDatosProyecto), X, Y, Sector);
}

void TManejadorElementos::CalcularDimesionMaxima(TRectangulo& Rectangulo) const
{
    Rectangulo = ExtensionConservada(ListasDe(FDatosProyecto));
}

// Sector style --------------------------------------------------------------------------------

TEstiloPluma TManejadorElementos::TipoPlumaSector() const
{
    // The value shared by the selected sectors is shown if there is one. Otherwise value_or falls
    // back to the style kept for new sectors.
    return ValorComunSectores<TEstiloPluma>(SectoresDe(FDatosProyecto), [](TSector& s) { return s.TipoPluma; })
        .value_or(FPropiedadesSector.EstiloSector);
}

void TManejadorElementos::SetTipoPlumaSector(TEstiloPluma Valor)
{
    // The kept style changes even if nothing is selected, so the next sector drawn uses the new
    // value.
    FPropiedadesSector.EstiloSector = Valor;
    FCreadorElementos->SetPropiedadesSector(FPropiedadesSector);
    // The sectors are written directly and not through a command, so this change adds nothing to
    // the undo list. The other style setters work the same way.
    ParaSectoresSeleccionados(SectoresDe(FDatosProyecto), [&](TSector& s) { s.TipoPluma = Valor; });
}

int32_t TManejadorElementos::AnchoPlumaSector() const
{
    return ValorComunSectores<int32_t>(SectoresDe(FDatosProyecto), [](TSector& s) { return s.AnchoPluma; })
        .value_or(FPropiedadesSector.AnchoSector);
}

void TManejadorElementos::SetAnchoPlumaSector(int32_t Valor)
{
    FPropiedadesSector.AnchoSector = Valor;
    FCreadorElementos->SetPropiedadesSector(FPropiedadesSector);
    ParaSectoresSeleccionados(SectoresDe(FDatosProyecto), [&](TSector& s) { s.AnchoPluma = Valor; });
}

TDrawingTool TManejadorElementos::FormaSectorSector() const
{
    // Shape separates two cases that the other getters treat alike: with no sector selected it
    // answers the kept shape, and with selected sectors that have no common shape it answers
    // dtNinguno.
    bool alguno = false;
    ParaSectoresSeleccionados(SectoresDe(FDatosProyecto), [&](TSector&) { alguno = true; });
    if (!alguno)
        return FPropiedadesSector.FormaSector;
    return ValorComunSectores<TDrawingTool>(SectoresDe(FDatosProyecto), [](TSector& s) { return s.FormaSector; })
        .value_or(TDrawingTool::dtNinguno);
}

void TManejadorElementos::SetFormaSectorSector(TDrawingTool Valor)
{
    FPropiedadesSector.FormaSector = Valor;
    FCreadorElementos->SetPropiedadesSector(FPropiedadesSector);
    ParaSectoresSeleccionados(SectoresDe(FDatosProyecto), [&](TSector& s) { s.FormaSector = Valor; });
}

TColor TManejadorElementos::ColorSector() const
{
    return ValorComunSectores<TColor>(SectoresDe(FDatosProyecto), [](TSector& s) { return s.Color(); })
        .value_or(FPropiedadesSector.ColorSector);
}

void TManejadorElementos::SetColorSector(TColor Valor)
{
    FPropiedadesSector.ColorSector = Valor;
    FCreadorElementos->SetPropiedadesSector(FPropiedadesSector);
    ParaSectoresSeleccionados(SectoresDe(FDatosProyecto), [&](TSector& s) { s.SetColor(Valor); });
}

// Verification and scenarios ------------------------------------------------------------------

bool TManejadorElementos::VerificarElemento(TElemento* Elemento, bool AsignarValores)
{
    if (!Elemento)
        return false;
    try {
        TManejadorEvaluacion& m = *FManejadorEvaluacion;
        switch (Elemento->Tipo()) {
        case TTipoElemento::Submodelo: {
            auto* sub = dynamic_cast<TSubmodeloDinamico*>(Elemento);
            if (!sub || !sub->Cargado())
                return false;
            // The answer starts as true and the loop stops at the first element that fails, so a
            // loaded submodel with no inner elements passes.
            bool resultado = true;
            if (TListaElementosDinamico* internos = sub->ListaElementos())
                for (int i = 0; i < internos->Count() && resultado; ++i)
                    resultado = VerificarElemento(internos->Get(i), AsignarValores);
            return resultado;
        }
        case TTipoElemento::FIS: {
            if (AsignarValores)
                m.AgregarElemento(Elemento);
            const bool resultado = m.Evaluar(Elemento);
            // The outputs are checked for their effect on the manager only. Their results are
            // discarded, and the element's own evaluation decides the answer.
            if (AsignarValores)
                if (TListaElementosDinamico* salidas = Elemento->ElementosDeSalida())
                    for (int i = 0; i < salidas->Count(); ++i)
                        (void)VerificarElemento(salidas->Get(i), true);
            return resultado;
        }
        case TTipoElemento::FlujoOutRM: {
            auto* flujo = dynamic_cast<TFlujoDinamico*>(Elemento);
            TElemento* retardo = flujo && flujo->Canal() ? flujo->Canal()->Origen() : nullptr;
            // An output flow is not evaluated: it repeats the flag its delay holds at this moment.
            // The delay's flag therefore has to be set before the flow is checked.
            return retardo && retardo->ElemOk();
        }
        default:
            break;
        }
        // A multiplier needs exactly one incoming connection. With none or two it fails here,
        // whatever its equation says.
        if (dynamic_cast<TMultiplicadorDinamico*>(Elemento) &&
            (!Elemento->ListaLlegan() || Elemento->ListaLlegan()->Count() != 1))
            return false;
        // Comprobar passes false, because Construir has already built the elements and they need
        // not be handed over again.
        if (AsignarValores)
            m.AgregarElemento(Elemento);
        return m.Evaluar(Elemento);
    } catch (...) {
        // An exception during evaluation means that the element does not pass; it never reaches
        // the caller, so one bad equation cannot stop the check of the others.
        return false;
    }
}

// A check rebuilds the manager's elements once and then evaluates each element once for each
// definition it takes: a scenario changes definitions only, and in check mode an equation reads
// test values in place of its feeders, so its outcome depends on its own text alone.

void TManejadorElementos::VerificarElementos(bool CheckearEscenarios)
{
    if (!Reconstruir())
        return;
    // Comes before the scenarios, so the marks also reflect the definitions in force when
    // scenarios are skipped or the project has none.
    ComprobarElementos();
    if (CheckearEscenarios)
        ComprobarEscenarios();
    // The stored results are indexed by element pointer, and an element may be deleted or edited
    // before the next check, so they last for one check only.
    OlvidarResultados();
}

void TManejadorElementos::SeleccionarEscenario(TEscenario* Escenario)
{
    // A null scenario applies nothing and leaves the current one in place; the check that follows
    // still runs.
    AplicarEscenario(Escenario);
    VerificarElementos(false);
}

void TManejadorElementos::CheckEscenarios()
{
    // ComprobarEscenarios sends this same message itself, so the other branch keeps listeners
    // informed when there is no element list to check.
    if (Reconstruir())
        ComprobarEscenarios();
    else
        EnviarMensaje(6, 0, 0);
    OlvidarResultados();
}

// Writes the scenario's definitions into the project's real elements, not into copies. Elements
// the scenario does not mention keep the definition they had.
void TManejadorElementos::AplicarEscenario(TEscenario* Escenario)
{
    if (!Escenario)
        return;
    for (int i = 0; i < Escenario->Count(); ++i)
        if (TItemEsc* item = Escenario->Get(i); item && item->Elemento())
            item->Elemento()->SetDefinicion(item->Contenido());
    FEscenarioActual = Escenario;
}

// Gives the manager its elements for a whole list and calls itself for the contents of submodels.
// The manager's old list must have been cleared first, as Reconstruir does.
void TManejadorElementos::Construir(const TListaElementosDinamico& Lista)
{
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        // Clones are not built: ComprobarElementos gives them the flag of their original.
        if (!e || e->Tipo() == TTipoElemento::Clon)
            continue;
        // A submodel contributes its inner elements and is not built as an element of its own.
        if (e->Tipo() == TTipoElemento::Submodelo) {
            if (const TListaElementosDinamico* internos = e->ListaElementos())
                Construir(*internos);
            continue;
        }
        (void)FManejadorEvaluacion->CrearElementoEvaluarCon(e, "|");
        // Remembers which definition the manager's element was built from, so Comprobar can tell
        // when a scenario has changed it.
        FDefinicionEvaluada[e] = e->Definicion();
        if (const TListaElementosDinamico* salidas = e->ElementosDeSalida())
            for (int k = 0; k < salidas->Count(); ++k)
                if (TElemento* salida = salidas->Get(k))
                    (void)FManejadorEvaluacion->CrearElementoEvaluarCon(salida, "|");
    }
}

bool TManejadorElementos::Reconstruir()
{
    // Results from an earlier check must go first, or Comprobar could answer from them without
    // evaluating anything.
    OlvidarResultados();
    TListaElementosDinamico* lista = FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
    if (!lista)
        return false;
    try {
        FManejadorEvaluacion->BorrarListaElementos();
        Construir(*lista);
        // Test values for the time and the step number; every element starts afresh.
        FManejadorEvaluacion->Reiniciar();
    } catch (...) {
        // Each element is then checked against what was built and fails where it must.
    }
    // True means that there is a list to check, not that everything in it could be built. The
    // result is false only when no project or list exists.
    return true;
}

void TManejadorElementos::OlvidarResultados()
{
    FResultados.clear();
    FDefinicionEvaluada.clear();
}

// Evaluates an element at most once for each definition during a check. Suppose it holds 5,
// scenario A sets 7 and scenario B sets 5: the first pass evaluates 5, A rebuilds and evaluates 7,
// and B finds 5 among the stored results and evaluates nothing.
bool TManejadorElementos::Comprobar(TElemento* Elemento)
{
    // What an output flow checks is its delay's flag, which may have changed.
    if (Elemento->Tipo() == TTipoElemento::FlujoOutRM)
        return VerificarElemento(Elemento, false);
    std::vector<TResultadoComprobacion>& resultados = FResultados[Elemento];
    for (const TResultadoComprobacion& r : resultados)
        if (r.Definicion == Elemento->Definicion())
            return r.Correcto;
    // Rebuilds only if the definition differs from the one the element was last built with.
    // Elements that Construir did not enter in the map, such as those it reached only as outputs,
    // skip this step.
    if (auto en = FDefinicionEvaluada.find(Elemento);
        en != FDefinicionEvaluada.end() && en->second != Elemento->Definicion()) {
        try {
            (void)FManejadorEvaluacion->CrearElementoEvaluarCon(Elemento, "|");
        } catch (...) {
        }
        // Updated even when the rebuild threw, so the same definition is not built again; the
        // evaluation below then decides the result.
        en->second = Elemento->Definicion();
    }
    const bool correcto = VerificarElemento(Elemento, false);
    // Failures are stored as well as successes, so a broken definition shared by several scenarios
    // is evaluated only once.
    resultados.push_back({Elemento->Definicion(), correcto});
    return correcto;
}

void TManejadorElementos::ComprobarElementos()
{
    // There is no null test here: callers must first have had true from Reconstruir, which
    // guarantees both the project and its list.
    TListaElementosDinamico* lista = FDatosProyecto->ListaElementos();
    for (int i = 0; i < lista->Count(); ++i)
        if (TElemento* e = lista->Get(i); e && e->Tipo() != TTipoElemento::Clon)
            e->SetElemOk(Comprobar(e));
    // Clones need a second pass because an original may stand later in the list than its clone. A
    // clone without an original is marked as failing.
    for (int i = 0; i < lista->Count(); ++i)
        if (TElemento* e = lista->Get(i); e && e->Tipo() == TTipoElemento::Clon)
            e->SetElemOk(e->Original() && e->Original()->ElemOk());
}

void TManejadorElementos::ComprobarEscenarios()
{
    TListaEscenarios* escenarios = FDatosProyecto->ListaEscenarios();
    TListaElementosDinamico* lista = FDatosProyecto->ListaElementos();
    // Saved before the loop, because AplicarEscenario overwrites FEscenarioActual with each
    // scenario it tries.
    TEscenario* anterior = FEscenarioActual;
    if (escenarios)
        for (int i = 0; i < escenarios->Count(); ++i) {
            TEscenario* esc = escenarios->Get(i);
            if (!esc)
                continue;
            AplicarEscenario(esc);
            ComprobarElementos();
            // A scenario is valid when all elements pass with its definitions in place. The loop
            // ends at the first failure, and an empty diagram counts as valid.
            bool valido = true;
            for (int j = 0; j < lista->Count() && valido; ++j)
                valido = lista->Get(j)->ElemOk();
            esc->SetEsValido(valido);
        }
    EnviarMensaje(6, 0, 0);
    // The scenario remembered may have been deleted since.
    if (anterior && escenarios && escenarios->IndexOf(anterior) >= 0) {
        // Puts the former scenario's definitions back and sets the flags again, since both still
        // belong to the last scenario tried. The second pass finds most of its answers among the
        // stored results.
        AplicarEscenario(anterior);
        ComprobarElementos();
    }
}

// Files ---------------------------------------------------------------------------------------

bool TManejadorElementos::Abrir(const std::filesystem::path& Archivo, TErrorCarga* Error)
{
    if (!FDatosProyecto)
        return false;
    // A local value receives the error, so the load always has somewhere to write and the caller
    // may pass null for Error.
    TErrorCarga error{};
    const bool ok = FDatosProyecto->Abrir(Archivo, error, false);
    if (Error)
        *Error = error;
    if (ok) {
        // What was selected when the file was saved is stored with it; an opened diagram
        // starts with nothing selected.
        DeSeleccionarTodo();
        EnviarMensaje(5, 1, 0);
    }
    return ok;
}

bool TManejadorElementos::CargarDesdeEspacio(TDatosEnMemoria& Cual_Espacio, TErrorCarga* Error)
{
    if (!FDatosProyecto)
        return false;
    TErrorCarga error{};
    // Follows the same steps as Abrir, but reads from memory: the selection is cleared and the
    // message sent only after a successful load.
    const bool ok = FDatosProyecto->CargarDesdeEspacio(Cual_Espacio, error, false);
    if (Error)
        *Error = error;
    if (ok) {
        // What was selected when the file was saved is stored with it; an opened diagram
        // starts with nothing selected.
        DeSeleccionarTodo();
        EnviarMensaje(5, 1, 0);
    }
    return ok;
}

bool TManejadorElementos::Guardar(const std::filesystem::path& Archivo)
{
    if (!FDatosProyecto)
        return false;
    const bool ok = FDatosProyecto->Guardar(Archivo);
    if (ok)
        EnviarMensaje(5, 1, 0);
    // The check runs whether or not the file could be written, and the method still returns the
    // outcome of the write.
    VerificarElementos(true);
    return ok;
}

bool TManejadorElementos::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    if (!FDatosProyecto)
        return false;
    const bool ok = FDatosProyecto->GuardarAEspacio(Espacio);
    if (ok)
        EnviarMensaje(5, 1, 0);
    VerificarElementos(true);
    return ok;
}
