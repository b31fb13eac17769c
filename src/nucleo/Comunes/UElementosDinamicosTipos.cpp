// The kinds of the model: their own fields, channel operations and record parts.
#include "Comunes/UElementosDinamicos.h"

#include "Comunes/UDatosMemoria.h"

namespace {

/// Returns the stream to where a record began when the record turns out damaged.
class TLecturaRegistro {
public:
    // Notes the position at construction, so it must be created before the first read of the
    // record.
    explicit TLecturaRegistro(TDatosEnMemoria& S) : FS(S), FInicio(S.Position()) {}
    // Yields false in every case, so a loader can rewind and report the failure in one return
    // statement.
    bool Fallar()
    {
        FS.SetPosition(FInicio);
        return false;
    }

private:
    TDatosEnMemoria& FS;
    int64_t FInicio;
};

// Writes the count first and then one position per flow, so that the reader knows how many
// integers to take. An entry that is not a TElemento reaches IndiceElemento as null.
void EscribirFlujos(TDatosEnMemoria& S, const TColeccion& Flujos)
{
    S.EscribirEntero(Flujos.Count());
    for (int i = 0; i < Flujos.Count(); ++i)
        S.EscribirEntero(IndiceElemento(S, dynamic_cast<const TElemento*>(Flujos.Get(i))));
}

} // namespace

TParametroDinamico::TParametroDinamico(const std::string& Nombre)
    : TElemento(TTipoElemento::Parametro, Nombre)
{
}

TAuxiliarDinamico::TAuxiliarDinamico(const std::string& Nombre)
    : TElemento(TTipoElemento::Auxiliar, Nombre)
{
}

// ---------------------------------------------------------------------------------------------
// Level

TNivelDinamico::TNivelDinamico(const std::string& Nombre)
    : TElemento(TTipoElemento::Nivel, Nombre)
{
}

// Adding a flow twice has no effect, so callers may repeat the call without checking the list
// first.
void TNivelDinamico::InsDestFlow(TElemento* Flow)
{
    if (FFlujosLlegan.IndexOf(Flow) < 0)
        FFlujosLlegan.Add(Flow);
}

void TNivelDinamico::InsOrigFlow(TElemento* Flow)
{
    if (FFlujosSalen.IndexOf(Flow) < 0)
        FFlujosSalen.Add(Flow);
}

void TNivelDinamico::DelDestFlow(TElemento* Flow)
{
    FFlujosLlegan.Remove(Flow);
}

void TNivelDinamico::DelOrigFlow(TElemento* Flow)
{
    FFlujosSalen.Remove(Flow);
}

bool TNivelDinamico::Guardar(TDatosEnMemoria& S)
{
    // The order is fixed by Cargar: common record, arriving flows, leaving flows, 16 blanks.
    // Changing it on one side alone makes the files unreadable.
    EscribirRegistroElemento(S);
    EscribirFlujos(S, FFlujosLlegan);
    EscribirFlujos(S, FFlujosSalen);
    S.Escribir_Blancos(16);
    return true;
}

bool TNivelDinamico::Cargar(TDatosEnMemoria& S)
{
    TLecturaRegistro lectura(S);
    TRegistroElemento comun;
    if (!LeerRegistroElemento(S, comun))
        return lectura.Fallar();
    // Level records are only read from a model's streams; elsewhere the flows are not read.
    const bool conProyecto = ListasProyecto(S) != nullptr;
    // Both lists are read into locals first, so a record cut short in the second one leaves the
    // level with the flows it had.
    std::vector<int32_t> llegan, salen;
    if (conProyecto && (!LeerIndices(S, llegan) || !LeerIndices(S, salen) || !SaltarBlancos(S, 16)))
        return lectura.Fallar();
    AplicarRegistroElemento(std::move(comun));
    if (conProyecto) {
        // The flows of the former contents go now, while the new ones exist only as positions. The
        // level has no flows until ArreglarPunteros runs, because the elements they name may not
        // have been read yet.
        FFlujosLlegan.Clear();
        FFlujosSalen.Clear();
        FIndicesLlegan = std::move(llegan);
        FIndicesSalen = std::move(salen);
    }
    return true;
}

/// The flows at the positions, in order; a position that names no flow is dropped, so that
/// one wrong reference does not lose the model.
static void ResolverFlujos(const IListasProyecto& Listas, const std::vector<int32_t>& Indices,
                           std::vector<TElemento*>& Flujos)
{
    // With positions 2, 7 and 4, where 7 is an auxiliary, the result is the flows at 2 and 4 in
    // that order.
    for (const int32_t i : Indices) {
        TElemento* e = ElementoEnIndice(Listas, i);
        if (dynamic_cast<TFlujoDinamico*>(e))
            Flujos.push_back(e);
    }
}

bool TNivelDinamico::ArreglarPunteros(const IListasProyecto& Listas)
{
    if (!TElemento::ArreglarPunteros(Listas))
        return false;
    std::vector<TElemento*> llegan, salen;
    ResolverFlujos(Listas, FIndicesLlegan, llegan);
    ResolverFlujos(Listas, FIndicesSalen, salen);
    // Going through the insert methods keeps the lists free of duplicates: positions 3, 3 give a
    // single entry.
    for (TElemento* f : llegan)
        InsDestFlow(f);
    for (TElemento* f : salen)
        InsOrigFlow(f);
    // The positions are used up here, so a second call finds nothing to resolve and leaves the
    // lists alone.
    FIndicesLlegan.clear();
    FIndicesSalen.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Cloud (a flow's channel)

TNubeDinamico::TNubeDinamico(TElemento* AParent, TElemento* AOrigen)
    : TElemento(TTipoElemento::Nube, "Nube"), FOrigen(AOrigen), FParent(AParent)
{
}

// Moves the flow from the list of the old level to that of the new one. A destination that is not
// a level is stored all the same, but no list is touched for it.
void TNubeDinamico::CambiarDestino(TElemento* Des)
{
    // The old level must be told before FDestino is overwritten; afterwards it could not be
    // reached from here and would go on listing the flow.
    if (auto* nivel = dynamic_cast<TNivelDinamico*>(FDestino))
        nivel->DelDestFlow(FParent);
    FDestino = Des;
    if (auto* nivel = dynamic_cast<TNivelDinamico*>(FDestino); nivel && FParent)
        nivel->InsDestFlow(FParent);
}

void TNubeDinamico::CambiarOrigen(TElemento* Org)
{
    if (auto* nivel = dynamic_cast<TNivelDinamico*>(FOrigen))
        nivel->DelOrigFlow(FParent);
    FOrigen = Org;
    // Without a parent there is no flow to register, and the check keeps a null out of the level's
    // list.
    if (auto* nivel = dynamic_cast<TNivelDinamico*>(FOrigen); nivel && FParent)
        nivel->InsOrigFlow(FParent);
}

// Keeps the three ends as positions until the whole model is read. FPendiente tells the flow's
// ArreglarPunteros that they still have to be turned into pointers.
void TNubeDinamico::PonerIndices(int32_t Origen, int32_t Destino, int32_t Padre)
{
    FIndiceOrigen = Origen;
    FIndiceDestino = Destino;
    FIndicePadre = Padre;
    FPendiente = true;
}

bool TNubeDinamico::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    if (ListasProyecto(S)) {
        S.EscribirEntero(IndiceElemento(S, FOrigen));
        S.EscribirEntero(IndiceElemento(S, FDestino));
        S.EscribirEntero(IndiceElemento(S, FParent));
        S.Escribir_Blancos(16);
    }
    return true;
}

bool TNubeDinamico::Cargar(TDatosEnMemoria& S)
{
    TLecturaRegistro lectura(S);
    TRegistroElemento comun;
    // Three integers of 4 bytes and 16 blanks make 28 bytes. Checking them together means that
    // none of the reads below can run short.
    if (!LeerRegistroElemento(S, comun) || S.BytesRestantes() < 3 * 4 + 16)
        return lectura.Fallar();
    const int32_t origen = S.LeerEntero();
    const int32_t destino = S.LeerEntero();
    const int32_t padre = S.LeerEntero();
    S.Leer_Blancos(16);
    AplicarRegistroElemento(std::move(comun));
    PonerIndices(origen, destino, padre);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Flow

TFlujoDinamico::TFlujoDinamico(TElemento* Origen, const std::string& Nombre)
    : TElemento(TTipoElemento::Flujo, Nombre), FCanal(std::make_unique<TNubeDinamico>(this, Origen))
{
    // The channel was built with Origen as given; this call replaces it with null when it is not a
    // level.
    TFlujoDinamico::SetOrigen(Origen); // the model's rule, also under a derived flow
}

// Takes ownership of the channel and makes this flow its parent. A null leaves the flow without a
// channel, a state the other methods check for.
void TFlujoDinamico::SetCanal(std::unique_ptr<TNubeDinamico> Valor)
{
    if (Valor)
        Valor->FParent = this;
    FCanal = std::move(Valor);
}

void TFlujoDinamico::SetOrigen(TElemento* Elemento)
{
    if (!FCanal)
        return;
    FCanal->FOrigen = dynamic_cast<TNivelDinamico*>(Elemento) ? Elemento : nullptr;
    FCanal->ExtremoCambiado();
}

void TFlujoDinamico::SetDestino(TElemento* Elemento)
{
    if (!FCanal)
        return;
    FCanal->FDestino = dynamic_cast<TNivelDinamico*>(Elemento) ? Elemento : nullptr;
    FCanal->ExtremoCambiado();
}

// Takes the flow out of the lists of both levels, while the channel keeps its two ends as they
// were.
void TFlujoDinamico::FreeNiveles()
{
    if (!FCanal)
        return;
    if (auto* origen = dynamic_cast<TNivelDinamico*>(FCanal->Origen()))
        origen->DelOrigFlow(this);
    if (auto* destino = dynamic_cast<TNivelDinamico*>(FCanal->Destino()))
        destino->DelDestFlow(this);
}

bool TFlujoDinamico::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    if (ListasProyecto(S) && FCanal) {
        // The channel's record is nested whole inside the flow's, with its own 16 blanks; the 16
        // written next belong to the flow.
        if (!FCanal->Guardar(S))
            return false;
        S.Escribir_Blancos(16);
    }
    return true;
}

bool TFlujoDinamico::Cargar(TDatosEnMemoria& S)
{
    TLecturaRegistro lectura(S);
    TRegistroElemento comun;
    if (!LeerRegistroElemento(S, comun))
        return lectura.Fallar();
    // The channel reads its record in place: on a later failure it keeps what it read, while
    // the flow's own fields stay as they were.
    if (ListasProyecto(S) && FCanal && (!FCanal->Cargar(S) || !SaltarBlancos(S, 16)))
        return lectura.Fallar();
    AplicarRegistroElemento(std::move(comun));
    return true;
}

bool TFlujoDinamico::ArreglarPunteros(const IListasProyecto& Listas)
{
    if (!TElemento::ArreglarPunteros(Listas))
        return false;
    if (!FCanal)
        return true;
    if (FCanal->FPendiente) {
        const int32_t io = FCanal->FIndiceOrigen, id = FCanal->FIndiceDestino;
        TElemento* origen = ElementoEnIndice(Listas, io);
        TElemento* destino = ElementoEnIndice(Listas, id);
        // Position -1 means an end with no element and is accepted. With origin -1 and destination
        // 5, the call fails only if nothing is found at 5. It returns before either end changes,
        // so the positions stay pending.
        if ((io != -1 && !origen) || (id != -1 && !destino))
            return false;
        SetOrigen(origen);
        FCanal->FDestino = destino;
        FCanal->FPendiente = false;
        FCanal->ExtremoCambiado();
    }
    // Runs even when nothing was pending, so the direction flags are recomputed on each successful
    // pass over a flow with a channel.
    FCanal->CalcFlagsDir();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Delay, tables, previous value

TRetardoDinamico::TRetardoDinamico(const std::string& Nombre)
    : TElemento(TTipoElemento::Retardo, Nombre)
{
}

bool TRetardoDinamico::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    S.Escribir_Blancos(16);
    return true;
}

bool TRetardoDinamico::Cargar(TDatosEnMemoria& S)
{
    // The number of blanks must equal the one Guardar writes, or the next record would be read
    // from the wrong place.
    return CargarRegistroYBlancos(S, 16);
}

TTablaDinamico::TTablaDinamico(TTipoElemento Tipo, const std::string& Nombre)
    : TElemento(Tipo, Nombre)
{
}

bool TTablaDinamico::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    S.Escribir_Blancos(16);
    return true;
}

bool TTablaDinamico::Cargar(TDatosEnMemoria& S)
{
    return CargarRegistroYBlancos(S, 16);
}

TMultiplicadorDinamico::TMultiplicadorDinamico(const std::string& Nombre)
    : TTablaDinamico(TTipoElemento::Multiplicador, Nombre)
{
}

TExogenaDinamico::TExogenaDinamico(const std::string& Nombre)
    : TTablaDinamico(TTipoElemento::Exogena, Nombre)
{
}

bool TExogenaDinamico::Guardar(TDatosEnMemoria& S)
{
    if (!TTablaDinamico::Guardar(S))
        return false;
    if (ListasProyecto(S)) {
        // Narrowed to a single byte so that the size in the file does not depend on that of the
        // enumeration.
        const auto modo = static_cast<uint8_t>(FModoDefinicion);
        S.EscribirPuntero(&modo, 1);
    }
    return true;
}

// Reads the table part itself instead of calling the base method, which would apply the common
// record before the mode byte is known to be there.
bool TExogenaDinamico::Cargar(TDatosEnMemoria& S)
{
    TLecturaRegistro lectura(S);
    TRegistroElemento comun;
    if (!LeerRegistroElemento(S, comun) || !SaltarBlancos(S, 16))
        return lectura.Fallar();
    // Outside a project stream no mode byte is read, and the element keeps its current mode.
    TModoDefinicion modo = FModoDefinicion;
    if (ListasProyecto(S)) {
        uint8_t b = 0;
        if (!S.LeerPuntero(&b, 1))
            return lectura.Fallar();
        // Any other byte reads as the table, the mode of a new exogenous element.
        modo = b == 0 ? TModoDefinicion::md_Funcion : TModoDefinicion::md_Tabla;
    }
    AplicarRegistroElemento(std::move(comun));
    FModoDefinicion = modo;
    return true;
}

TValorAnteriorDinamico::TValorAnteriorDinamico(const std::string& Nombre)
    : TElemento(TTipoElemento::Valor_Anterior, Nombre)
{
}

bool TValorAnteriorDinamico::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    // This kind has 32 blanks where the delay and the tables have 16; Cargar skips the same 32.
    S.Escribir_Blancos(32);
    return true;
}

bool TValorAnteriorDinamico::Cargar(TDatosEnMemoria& S)
{
    return CargarRegistroYBlancos(S, 32);
}
