/*
 * Moves the nodes of an influence diagram between memory and a stream, and builds them again when
 * a list is loaded. A list's CargarElemento picks the class from the type code, makes a
 * placeholder node and lets that node's Cargar fill it; a false answer there becomes a TErrorFis.
 * Each Cargar must take the fields in the exact order its Guardar wrote them, since the records
 * carry no field marks. Whether influence lists are attached to the stream decides if graphic
 * blocks are present, and clones refer to their original by list position until ArreglarPunteros
 * runs.
 */
#include "Influencias/UElementosInfluencia.h"

#include "Comunes/UDatosMemoria.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Traductor/UError.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Construction

TElementoInfluencia::TElementoInfluencia(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::ElementoI, TTipoElemento::ElementoI, Nombre)
{
    SetElemOk(true);
}

TCicloInfluencia::TCicloInfluencia(int32_t X, int32_t Y, const std::string& Nombre)
    : TElementoGrafico(X, Y, TTipoElemento::CicloI, TTipoElemento::CicloI, Nombre)
{
}

TClonInfluencia::TClonInfluencia(int32_t X, int32_t Y, TElemento* Original) : TClon(X, Y, Original)
{
}

// ---------------------------------------------------------------------------------------------
// Records

bool TElementoInfluencia::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    if (ListasInfluencia(S))
        GuardarPropiedadesGraficas(VariablesGraficas(), S);
    return true;
}

bool TElementoInfluencia::Cargar(TDatosEnMemoria& S)
{
    // Kept so that a bad graphic block can send the stream back to before the common record, not
    // just to before the block.
    const int64_t inicio = S.Position();
    if (!TElementoInfluenciaDinamico::Cargar(S))
        return false;
    if (!ListasInfluencia(S))
        return false;
    if (!CargarPropiedadesGraficas(GetVariablesGraficas(), S)) {
        S.SetPosition(inicio);
        return false;
    }
    return true;
}

bool TCicloInfluencia::Guardar(TDatosEnMemoria& S)
{
    // Each count right before its own positions, as every element reader expects; with no
    // incoming line, as a loop marker always is, the two counts stand together.
    EscribirRegistroElemento(S);
    // These two bytes stand between the common record and the graphic block; Cargar reads them at
    // that same place.
    const uint8_t propios[2] = {uint8_t(FTipoCiclo), uint8_t(FSentido)};
    S.EscribirPuntero(propios, 2);
    if (ListasInfluencia(S))
        GuardarPropiedadesGraficas(VariablesGraficas(), S);
    return true;
}

bool TCicloInfluencia::Cargar(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    // Everything is read into locals first and applied only after the last read succeeds, so a
    // damaged record leaves the marker as it was and the stream at inicio.
    TRegistroElemento comun;
    uint8_t propios[2] = {};
    if (!LeerRegistroElemento(S, comun) || !S.LeerPuntero(propios, 2)) {
        S.SetPosition(inicio);
        return false;
    }
    TVariablesGraficas graficas = VariablesGraficas();
    // A stream without influence lists is accepted here, unlike in TElementoInfluencia: the block
    // is then not expected and the marker keeps the graphic values it had.
    if (ListasInfluencia(S) && !CargarPropiedadesGraficas(graficas, S)) {
        S.SetPosition(inicio);
        return false;
    }
    AplicarRegistroElemento(std::move(comun));
    // Bytes 0, 1 and 2 are the three signs; a 7, for instance, becomes tiNinguna instead of an
    // enum value that no branch knows.
    FTipoCiclo = propios[0] <= uint8_t(TTipoInfluencia::tiNinguna) ? TTipoInfluencia(propios[0])
                                                                    : TTipoInfluencia::tiNinguna;
    // Only byte 1 gives the left-hand sense; 0 and anything above 1 give the right-hand one.
    FSentido = propios[1] == uint8_t(TTipoSentido::tsIzquierda) ? TTipoSentido::tsIzquierda
                                                                : TTipoSentido::tsDerecha;
    SetVariablesGraficas(graficas);
    return true;
}

bool TClonInfluencia::Guardar(TDatosEnMemoria& S)
{
    // Lines and the original are written as positions in the lists attached to S, so without them
    // there is nothing to refer to. The test comes before the first byte to avoid half a record.
    if (!ListasInfluencia(S))
        return false;
    const uint8_t cabecera[2] = {uint8_t(TTipoElemento::Clon), 3};
    S.EscribirPuntero(cabecera, 2);
    S.EscribirCadena(Identificador());
    S.EscribirCadena(Definicion());
    S.EscribirCadena(Descripcion());
    // Incoming lines go first, then outgoing ones, each count followed by its positions. A
    // connection list that does not exist is written as a count of 0, so the reader needs no
    // special case.
    for (const TListaConecciones* lista : {ListaLlegan(), ListaSalen()}) {
        const int cuenta = lista ? lista->Count() : 0;
        S.EscribirEntero(cuenta);
        for (int i = 0; i < cuenta; ++i)
            S.EscribirEntero(IndiceLinea(S, lista->Get(i)));
    }
    S.EscribirEntero(Dimension());
    S.Escribir_Blancos(16);
    S.EscribirEntero(IndiceElemento(S, Original()));
    S.Escribir_Blancos(16);
    GuardarPropiedadesGraficas(VariablesGraficas(), S);
    return true;
}

bool TClonInfluencia::Cargar(TDatosEnMemoria& S)
{
    constexpr int kLargoNombreAntiguo = 16;
    const int64_t inicio = S.Position();
    // Shared exit for a failed read: back to the first byte of the record. Nothing is applied to
    // the clone before the last read, so it needs no undoing.
    auto fallar = [&] {
        S.SetPosition(inicio);
        return false;
    };
    uint8_t cabecera[2];  // kind and record version
    if (!S.LeerPuntero(cabecera, 2))
        return fallar();
    TRegistroElemento r;
    if (cabecera[1] == 2 || cabecera[1] == 3) {
        if (!LeerTexto(S, r.Identificador))
            return fallar();
    } else {
        // A fixed 16-byte name that begins at the version byte.
        char nombre[kLargoNombreAntiguo];
        // In this form there is no version: the byte already read is the first letter of the name,
        // so 1 + 15 bytes make up the 16. A name starting with 'N' arrives here with cabecera[1]
        // equal to 78.
        nombre[0] = char(cabecera[1]);
        if (!S.LeerPuntero(nombre + 1, kLargoNombreAntiguo - 1))
            return fallar();
        // Stops at the first zero byte, or takes all 16 characters when the name fills the field
        // and has no terminator.
        r.Identificador.assign(nombre, std::find(nombre, nombre + kLargoNombreAntiguo, '\0'));
    }
    // The fixed part that follows is 4 + 16 + 4 + 16 = 40 bytes. Its size is checked here because
    // the integer and blank reads below are not tested one by one.
    if (!LeerTexto(S, r.Definicion) || !LeerTexto(S, r.Descripcion) ||
        !LeerIndices(S, r.Llegan) || !LeerIndices(S, r.Salen) || S.BytesRestantes() < 4 + 16 + 4 + 16)
        return fallar();
    r.Dimension = S.LeerEntero();
    S.Leer_Blancos(16);
    const int32_t original = S.LeerEntero();
    S.Leer_Blancos(16);
    TVariablesGraficas graficas = VariablesGraficas();
    if (!CargarPropiedadesGraficas(graficas, S))
        return fallar();
    AplicarRegistroElemento(std::move(r));
    // Only the position is kept for now: the original may stand later in the list than its clone.
    // ArreglarPunteros turns it into an element.
    PonerIndiceOriginal(original);
    SetVariablesGraficas(graficas);
    return true;
}

bool TClonInfluencia::ArreglarPunteros(const IListasProyecto& Listas)
{
    // A clone always stands for a node; -1 would leave one that paints nothing and follows no
    // name.
    if (OriginalPendiente() && IndiceOriginal() < 0)
        return false;
    return TClon::ArreglarPunteros(Listas);
}

// ---------------------------------------------------------------------------------------------
// Lists

std::unique_ptr<TObjeto> TListaElementosInfluencia::CargarElemento(int32_t Tipo,
                                                                   TDatosEnMemoria& S)
{
    static const std::string kHuerfano = "Huerfano";
    // Checked before the cast, so that the switch sees only codes inside the range of element
    // types.
    if (Tipo < 0 || Tipo >= kNumeroTiposElemento)
        return nullptr;
    std::unique_ptr<TElemento> elemento;
    switch (TTipoElemento(Tipo)) {
    case TTipoElemento::Clon:
        elemento = std::make_unique<TClonInfluencia>(0, 0, nullptr);
        break;
    case TTipoElemento::ElementoI:
        elemento = std::make_unique<TElementoInfluencia>(0, 0, kHuerfano);
        break;
    case TTipoElemento::CicloI:
        elemento = std::make_unique<TCicloInfluencia>(0, 0, kHuerfano);
        break;
    default:
        return nullptr;
    }
    // An unknown code gives nullptr, but a known code with a bad record throws; the unique_ptr
    // frees the unfinished node on the way out.
    if (!elemento->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return elemento;
}

void TListaElementosInfluencia::RenombrarSiRepetido(TElemento* Elemento)
{
    // A clone carries its element's name, also when that element was renamed on its way in
    // (a paste) before the clone came.
    if (!Cargando() && Elemento->Tipo() == TTipoElemento::Clon && Elemento->Original() &&
        Elemento->Identificador() != Elemento->Original()->Identificador())
        Elemento->SetIdentificador(Elemento->Original()->Identificador());
    TListaElementos::RenombrarSiRepetido(Elemento);
}

TCicloInfluencia* TListaElementosInfluencia::GetC(int Index) const
{
    return dynamic_cast<TCicloInfluencia*>(Get(Index));
}

TCicloInfluencia* TListaElementosInfluencia::UnicoCicloSeleccionadoI() const
{
    // The cast passes nullptr through, so no selection, several selected nodes and a single node
    // of another kind all give the same answer.
    return dynamic_cast<TCicloInfluencia*>(UnicoElementoSeleccionadoI());
}

std::unique_ptr<TObjeto> TListaSectorInfluencia::CargarElemento(int32_t, TDatosEnMemoria& S)
{
    // Position, name and properties are placeholders until Cargar reads the record.
    auto sector = std::make_unique<TSectorInfluencia>(0, 0, "", TPropiedadesSector{});
    if (!sector->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return sector;
}
