/*
 * Builds a link, a flow or a sector while the mouse button is held, and takes it out of the
 * diagram again on undo. EjecutarOrden hands each phase to the subclass's Arrastrar and records
 * the press and release points, so that a redo can replay the gesture without a mouse. The object
 * being drawn belongs to a unique_ptr in the command while a raw pointer keeps track of it. A
 * successful release passes ownership to a project list and marks the command as run; Sacar brings
 * ownership back, so the replay works on the same object.
 */
#include "Editor/UOrdenesArrastre.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UErrorProgramacion.h"
#include "Editor/UBordesLinea.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/ULinea.h"
#include "Editor/UReglasConexion.h"

#include <algorithm>
#include <utility>

TElemento* TOrdenArrastre::ElementoBajo(int32_t X, int32_t Y) const
{
    // A missing project, or a list that is not a TListaElementos, reads as empty space, so the
    // drags need no separate case for it.
    auto* lista =
        FDatosProyecto ? dynamic_cast<TListaElementos*>(FDatosProyecto->ListaElementos()) : nullptr;
    return lista ? lista->ElementoClic(X, Y, FCerca) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The three phases

void TOrdenArrastre::EjecutarOrden()
{
    if (Ejecutada()) {
        // A redo replays the gesture as it ended, looking at every element.
        FCerca = nullptr;
        // Only the press and release points were kept, so all the moves of the gesture become a
        // single one, straight to the end point.
        Arrastrar(TEstadoArrastre::eaCreacion, XInicial, YInicial);
        Arrastrar(TEstadoArrastre::eaArrastre, XFinal, YFinal);
        Arrastrar(TEstadoArrastre::eaDestruccion, XFinal, YFinal);
        return;
    }
    // Stored before the step runs, because later steps read it: a flow with a free origin restarts
    // from this point and a sector takes one of its corners from it.
    if (FEstadoArrastre == TEstadoArrastre::eaCreacion) {
        XInicial = FX;
        YInicial = FY;
    }
    Arrastrar(FEstadoArrastre, FX, FY);
    FCerca = nullptr;
    if (FEstadoArrastre == TEstadoArrastre::eaDestruccion) {
        XFinal = FX;
        YFinal = FY;
    }
}

void TOrdenArrastre::DeshacerOrden()
{
    // A drag that never joined the diagram has nothing to take out, and the Sacar methods use the
    // project without testing it. Ejecutada stays true after the undo, which sends the next
    // EjecutarOrden to the replay.
    if (!Ejecutada() || !FDatosProyecto)
        return;
    try {
        Sacar();
    } catch (...) {
        // The undo of a drag never fails: what could not be taken out stays.
    }
}

// ---------------------------------------------------------------------------------------------
// Link

void SeguirPuntero(TLinea& Linea, TElemento* Debajo, int32_t X, int32_t Y)
{
    if (!Debajo || Debajo == Linea.Origen()) {
        Linea.SetDestino(nullptr, {X, Y});
        if (Debajo) {
            // A default TPunto from CalcPtInBorde is taken as no point found; the border point the
            // line already had then stays.
            const TPunto b = TLinea::CalcPtInBorde(*Debajo, X, Y);
            if (b != TPunto{}) {
                Linea.SetBOrg(b);
                Linea.SetYaBOrg(true);
            }
        }
    } else {
        Linea.SetDestino(Debajo, {X, Y});
        // CalcPtInBorde gets a copy of the arrowhead points, and the copy is stored back whether
        // or not a border point was found.
        TTresPnt punta = Linea.PFlDest;
        // Asked after SetDestino, so that the aim is worked out for the line as it now ends.
        const TPunto m = MiraDestino(Linea);
        const TPunto b = TLinea::CalcPtInBorde(*Debajo, m.X, m.Y, &punta);
        Linea.SetPFlDest(punta);
        if (b != TPunto{}) {
            Linea.SetBDest(b);
            Linea.SetYaBDest(true);
        }
    }
    // Pressed on its origin's centre, the line leaves the origin towards the pointer.
    if (TElemento* origen = Linea.Origen(); origen && Debajo != origen) {
        const TPunto m = MiraOrigen(Linea);
        // With the aim on the origin point itself there is no direction to leave in, so the start
        // is not touched.
        if (m != PuntoOrigen(Linea)) {
            const TPunto b = TLinea::CalcPtInBorde(*origen, m.X, m.Y);
            if (b != TPunto{}) {
                Linea.SetBOrg(b);
                Linea.SetYaBOrg(true);
            }
        }
    }
    // Either end may have moved, so tangents worked out before no longer hold and are marked as
    // not calculated.
    Linea.SetTanOrgCalc(false);
    Linea.SetTanDestCalc(false);
}

TOrdenArrastrarLinea::TOrdenArrastrarLinea() = default;
TOrdenArrastrarLinea::~TOrdenArrastrarLinea() = default;

void TOrdenArrastrarLinea::Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y)
{
    if (!DatosProyecto())
        throw TErrorProgramacion("Error Programacion: Datos Proyecto debe ser <> nil");
    TDatosProyecto& datos = *DatosProyecto();
    TElemento* e = ElementoBajo(X, Y);
    switch (Estado) {
    case TEstadoArrastre::eaCreacion:
        // A press on empty space makes no link, and the later phases then do nothing. On a redo
        // FLinea still points to the link Sacar kept, so no second one is made.
        if (e && !FLinea) {
            FLineaPropia = std::make_unique<TLinea>(e, TPunto{X, Y});
            FLinea = FLineaPropia.get();
        }
        break;
    case TEstadoArrastre::eaArrastre:
        if (!FLinea)
            break;
        SeguirPuntero(*FLinea, e, X, Y);
        break;
    case TEstadoArrastre::eaDestruccion:
        if (!FLinea)
            break;
        // Every condition must hold for the link to enter the diagram; otherwise control falls
        // through to the code below that frees it.
        if (FSiEncimaCree && e && FLinea->Origen() && datos.ListaElementos() &&
            ValidarConexion(*datos.ListaElementos(), FLinea->Origen(), e)) {
            FLinea->SetDestino(e, {X, Y});
            // The list can refuse the link with a negative result. Ownership is given up only once
            // it has accepted, so a refused link still belongs to FLineaPropia and is freed below.
            if (datos.ListaLinea()->Add(FLinea) >= 0) {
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

void TOrdenArrastrarLinea::Sacar()
{
    // When the link list no longer holds the link this is nullptr, and FLineaPropia is left as it
    // was.
    std::unique_ptr<TLineaDinamico> linea = SacarLinea(FLinea, *DatosProyecto());
    if (linea)
        FLineaPropia.reset(static_cast<TLinea*>(linea.release()));
}

// ---------------------------------------------------------------------------------------------
// Flow

TOrdenArrastrarFlujo::TOrdenArrastrarFlujo() = default;
TOrdenArrastrarFlujo::~TOrdenArrastrarFlujo() = default;

void TOrdenArrastrarFlujo::Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y)
{
    FFlujo = nullptr;
    if (!DatosProyecto())
        throw TErrorProgramacion("Error Programacion: Debe establecer la propiedad Datos Proyecto");
    TDatosProyecto& datos = *DatosProyecto();
    // A flow joins levels only; it may end in a material delay but never start from one.
    TElemento* e = ElementoBajo(X, Y);
    // Anything but a level counts as empty space, so the flow gets a free end there. The cast is
    // tested first, so a null e never reaches Tipo(); a material delay passes the cast and has to
    // be excluded by its type.
    if (!dynamic_cast<TNivelDinamico*>(e) ||
        (Estado == TEstadoArrastre::eaCreacion && e->Tipo() == TTipoElemento::RetardoMaterial))
        e = nullptr;
    switch (Estado) {
    case TEstadoArrastre::eaCreacion:
        if (!FFlujoArrastre) {
            FFlujoPropio = std::make_unique<TFlujo>(X, Y, e, "Creando...");
            FFlujoArrastre = FFlujoPropio.get();
        }
        // Repeated even for a flow just built, because on a redo the kept flow still has the ends
        // of the earlier run and must start again from the press.
        FFlujoArrastre->Canal().ChangePosClickOrig({X, Y});
        FFlujoArrastre->SetOrigen(e, {X, Y});
        FFlujoArrastre->SetDestino(nullptr, {X, Y});
        FFlujoArrastre->Canal().HacerCalculosInternos(false);
        FFlujoArrastre->Canal().MeterNubesEnLienzo();
        FFlujoArrastre->Centrar();
        FFlujo = FFlujoArrastre;
        break;
    case TEstadoArrastre::eaArrastre:
        if (!FFlujoArrastre)
            break;
        FFlujoArrastre->Canal().ChangePosClickDest({X, Y});
        // A free origin starts again from the press: its cloud's room depends on the way
        // the pipe now runs.
        if (!FFlujoArrastre->Canal().Origen())
            FFlujoArrastre->SetOrigen(nullptr, {XInicial, YInicial});
        FFlujoArrastre->SetDestino(e, {X, Y});
        FFlujoArrastre->Canal().HacerCalculosInternos(true);
        FFlujoArrastre->Canal().MeterNubesEnLienzo();
        FFlujoArrastre->Centrar();
        FFlujo = FFlujoArrastre;
        break;
    case TEstadoArrastre::eaDestruccion: {
        // The release moves no end: the flow enters the diagram with the ends the last step gave
        // it.
        if (!FFlujoArrastre)
            break;
        if (!FCreadorElementos)
            throw TErrorProgramacion(
                "Error Programacion: Debe Definir la propiedad CreadorElementos");
        // Until now the flow was called "Creando...". A redo passes here too, so the name is asked
        // for again on each replay.
        FFlujoArrastre->SetIdentificador(
            FCreadorElementos->NuevoNombreElemento(TTipoElemento::Flujo));
        // The element list owns the flow from here on; FFlujoArrastre remains as the pointer by
        // which Sacar finds it.
        datos.ListaElementos()->Add(FFlujoPropio.release());
        const TNube& canal = FFlujoArrastre->Canal();
        // The levels are told of the flow only once it is in the element list. An end without a
        // level fails the cast and is skipped.
        if (auto* o = dynamic_cast<TNivelDinamico*>(canal.Origen()))
            o->InsOrigFlow(FFlujoArrastre);
        if (auto* d = dynamic_cast<TNivelDinamico*>(canal.Destino()))
            d->InsDestFlow(FFlujoArrastre);
        SetEjecutada(true);
        break;
    }
    }
}

void TOrdenArrastrarFlujo::Sacar()
{
    // Whatever is not moved to FFlujoPropio is freed with this local when the method returns.
    TObjetosSacados sacados;
    SacarElemento(FFlujoArrastre, *DatosProyecto(), sacados);
    // The flow stays for the redo; anything taken out with it was already undone.
    for (auto& objeto : sacados.Objetos)
        if (objeto.get() == FFlujoArrastre)
            FFlujoPropio.reset(static_cast<TFlujo*>(objeto.release()));
}

// ---------------------------------------------------------------------------------------------
// Sector

TOrdenArrastrarSector::TOrdenArrastrarSector() = default;
TOrdenArrastrarSector::~TOrdenArrastrarSector() = default;

void TOrdenArrastrarSector::Arrastrar(TEstadoArrastre Estado, int32_t X, int32_t Y)
{
    if (!DatosProyecto())
        throw TErrorProgramacion("Error Programacion: Debe establecer la propiedad Datos Proyecto");
    // Demanded in every phase, so a missing creator shows at the press, whereas the flow drag asks
    // for it only at the release.
    if (!FCreadorElementos)
        throw TErrorProgramacion(
            "Error Programacion: Debe establecer la propiedad CreadorElementos");
    switch (Estado) {
    case TEstadoArrastre::eaCreacion:
        if (!FSector) {
            FSectorPropio = std::make_unique<TSector>(X, Y, "Creando...", FPropiedadesSector);
            FSector = FSectorPropio.get();
        }
        break;
    case TEstadoArrastre::eaArrastre:
        if (FSector)
            FSector->SetMovePtSector({X, Y});
        break;
    case TEstadoArrastre::eaDestruccion:
        if (!FSector)
            break;
        // From the press to the release, whichever way the pointer went.
        FSector->SetOrigenSector({std::min(XInicial, X), std::min(YInicial, Y)});
        // Pressed at (200, 50) and released at (120, 90), the sector gets the corners (120, 50)
        // and (200, 90).
        FSector->SetMovePtSector({std::max(XInicial, X), std::max(YInicial, Y)});
        FSector->SetIdentificador(FCreadorElementos->NuevoNombreElemento(TTipoElemento::Sector));
        DatosProyecto()->ListaSector()->Add(FSectorPropio.release());
        SetEjecutada(true);
        break;
    }
}

void TOrdenArrastrarSector::Sacar()
{
    TLista* sectores = DatosProyecto()->ListaSector();
    const int i = sectores ? sectores->IndexOf(FSector) : -1;
    // A sector that is no longer in the list cannot be taken back, and FSectorPropio stays as it
    // was.
    if (i < 0)
        return;
    FSectorPropio.reset(static_cast<TSector*>(sectores->Extraer(i).release()));
}
