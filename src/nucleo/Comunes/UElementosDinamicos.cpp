/*
 * Writes model elements and their connections to a memory stream and rebuilds them in two phases.
 * When written, every reference to another object becomes its position in the lists of the project
 * data attached to the stream, with -1 for none. When read, those positions are only stored, in
 * each connection and in each element's incoming and outgoing lists. Once the lists are filled,
 * the ArreglarPunteros methods turn the positions into pointers. An element's record is first read
 * into a separate structure and applied only when complete, so a failed read leaves the element as
 * it was.
 */
#include "Comunes/UElementosDinamicos.h"

#include "Comunes/UConversionRapida.h"
#include "Comunes/UDatosMemoria.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

// Indexed by the ordinal of TTipoElemento, so the order must follow the enumeration: Retardo is
// ordinal 3 and gets "RetardoInf_". Sector and SectorI share one prefix.
const std::array<const char*, kNumeroTiposElemento> PrefijosNombreElemento = {
    "Parametro_",   "Nivel_",    "Flujo_",     "RetardoInf_", "Tabla_",      "Auxiliar_",
    "Exogena_",     "Anterior_", "Submodelo_", "Clon",        "Sector_",     "Informacion",
    "Flecha",       "Nube",      "Elemento_",  "Clon_",       "Sector_",     "Ciclo_",
    "InformacionI", "MaterialI", "FIS_",       "SalidaFis_",  "RetardoMat_", "SalidaRM_"};

const char* PrefijoNombreElemento(TTipoElemento Tipo)
{
    return PrefijosNombreElemento[static_cast<size_t>(Tipo)];
}

bool EstaEnEscenario(TTipoElemento Tipo)
{
    // A kind not listed answers false, so a new kind that may carry a scenario definition has to
    // be added here.
    switch (Tipo) {
    case TTipoElemento::Parametro:
    case TTipoElemento::Nivel:
    case TTipoElemento::Retardo:
    case TTipoElemento::Multiplicador:
    case TTipoElemento::Exogena:
    case TTipoElemento::Valor_Anterior:
    case TTipoElemento::FIS:
    case TTipoElemento::RetardoMaterial:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The stored form's helpers

bool TElemento::LeerTexto(TDatosEnMemoria& S, std::string& Texto)
{
    return S.LeerCadenaCompleta(Texto);
}

bool TElemento::LeerIndices(TDatosEnMemoria& S, std::vector<int32_t>& Indices)
{
    if (S.BytesRestantes() < 4)
        return false;
    const int32_t cuenta = S.LeerEntero();
    // Bounding the count by the bytes left, before the resize, keeps a damaged count from asking
    // for a huge vector: with 10 bytes left, at most 2 positions are accepted. The count itself is
    // consumed by then; CargarRegistroYBlancos puts the stream back.
    if (cuenta < 0 || cuenta > S.BytesRestantes() / 4)
        return false;
    Indices.resize(static_cast<size_t>(cuenta));
    for (int32_t& i : Indices)
        i = S.LeerEntero();
    return true;
}

bool TElemento::SaltarBlancos(TDatosEnMemoria& S, int32_t Cuantos)
{
    if (S.BytesRestantes() < Cuantos)
        return false;
    S.Leer_Blancos(Cuantos);
    return true;
}

IListasProyecto* ListasProyecto(const TDatosEnMemoria& S)
{
    // The cast gives nullptr both when nothing is attached and when the attached object is not
    // project data; the callers then write -1.
    return dynamic_cast<IListasProyecto*>(S.ObjetoEspecialAdicional());
}

int32_t IListasProyecto::PosicionElemento(const TElemento* Elemento) const
{
    return ListaElementos() ? ListaElementos()->IndexOf(Elemento) : -1;
}

int32_t IListasProyecto::PosicionLinea(const TLineaDinamico* Linea) const
{
    return ListaLinea() ? ListaLinea()->IndexOf(Linea) : -1;
}

int32_t IndiceElemento(const TDatosEnMemoria& S, const TElemento* Elemento)
{
    const IListasProyecto* listas = ListasProyecto(S);
    if (!listas || !Elemento)
        return -1;
    return listas->PosicionElemento(Elemento);
}

int32_t IndiceLinea(const TDatosEnMemoria& S, const TLineaDinamico* Linea)
{
    const IListasProyecto* listas = ListasProyecto(S);
    if (!listas || !Linea)
        return -1;
    return listas->PosicionLinea(Linea);
}

TElemento* ElementoEnIndice(const IListasProyecto& Listas, int32_t Indice)
{
    const TListaElementosDinamico* lista = Listas.ListaElementos();
    // This also catches the -1 written for "none", so callers need no separate test for it.
    if (!lista || Indice < 0 || Indice >= lista->Count())
        return nullptr;
    return lista->Get(Indice);
}

TLineaDinamico* LineaEnIndice(const IListasProyecto& Listas, int32_t Indice)
{
    const TListaLineaDinamico* lista = Listas.ListaLinea();
    if (!lista || Indice < 0 || Indice >= lista->Count())
        return nullptr;
    return lista->Get(Indice);
}

// ---------------------------------------------------------------------------------------------
// TLineaDinamico

TLineaDinamico::TLineaDinamico(TElemento* Origen, TElemento* Destino)
    : FOrigen(Origen), FDestino(Destino)
{
}

/// Where a connection from Origen is written from. An output of a fuzzy element is in no list:
/// its connection is written as its fuzzy element's, which feeds the destination through its
/// outputs (one replaced since is found by the element it names).
static int32_t IndiceOrigenGuardado(const TDatosEnMemoria& S, const TElemento* Origen)
{
    const int32_t indice = IndiceElemento(S, Origen);
    const auto* salida = dynamic_cast<const TSalidaFisDinamico*>(Origen);
    const IListasProyecto* listas = ListasProyecto(S);
    const TListaElementosDinamico* lista = listas ? listas->ListaElementos() : nullptr;
    // The search below runs only for a fuzzy output that has no position of its own; anything else
    // keeps the plain answer, -1 included.
    if (indice >= 0 || !salida || !lista)
        return indice;
    // The element that really holds the output wins over one that merely bears the right name. If
    // position 2 matches by name and position 5 holds the output, the answer is 5; position 2 is
    // used only when no element holds it.
    int32_t porNombre = -1;
    for (int i = 0; i < lista->Count(); ++i) {
        const TElemento* e = lista->Get(i);
        const TListaElementosDinamico* salidas = e->ElementosDeSalida();
        if (!salidas)
            continue;
        if (salidas->IndexOf(salida) >= 0)
            return listas->PosicionElemento(e);
        if (porNombre < 0 && MismoNombre(e->Identificador(), salida->FisDinamico()))
            porNombre = listas->PosicionElemento(e);
    }
    return porNombre;
}

bool TLineaDinamico::Guardar(TDatosEnMemoria& S)
{
    S.EscribirEntero(IndiceOrigenGuardado(S, FOrigen));
    S.EscribirEntero(IndiceElemento(S, FDestino));
    S.Escribir_Blancos(16);
    return true;
}

bool TLineaDinamico::Cargar(TDatosEnMemoria& S)
{
    // Checking the whole 24-byte record first means the reads below cannot stop halfway with only
    // one position replaced.
    if (S.BytesRestantes() < 4 + 4 + 16)
        return false;
    FIndiceOrigen = S.LeerEntero();
    FIndiceDestino = S.LeerEntero();
    S.Leer_Blancos(16);
    // Origen() and Destino() keep their former values until ArreglarPunteros resolves the
    // positions.
    FPendiente = true;
    return true;
}

void TLineaDinamico::PonerIndices(int32_t Origen, int32_t Destino)
{
    FIndiceOrigen = Origen;
    FIndiceDestino = Destino;
    FPendiente = true;
}

bool TLineaDinamico::ArreglarPunteros(const IListasProyecto& Listas)
{
    if (!FPendiente)
        return true;
    // Both ends are looked up before either is set, so a failure changes nothing and the
    // connection stays pending. The virtual setters then let derived connections react to each new
    // end.
    TElemento* origen = ElementoEnIndice(Listas, FIndiceOrigen);
    TElemento* destino = ElementoEnIndice(Listas, FIndiceDestino);
    if (!origen || !destino)
        return false;
    SetOrigen(origen);
    SetDestino(destino);
    FPendiente = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TListaConecciones

bool TListaConecciones::Contiene(const TLineaDinamico* Linea)
{
    return FConjunto.Contiene(*this, Linea);
}

TLineaDinamico* TListaConecciones::Get(int Index) const
{
    // Every element's connections are walked at each preparation.
    return ConvertirRapido<TLineaDinamico>(TColeccion::Get(Index));
}

void TListaConecciones::ArreglarIndices(const IListasProyecto& Listas)
{
    std::vector<int32_t> indices;
    // Taking the positions out first makes a second call add nothing. It also means that a call
    // made before the project's connection list is filled loses them for good.
    indices.swap(FIndices);
    for (const int32_t i : indices)
        if (TLineaDinamico* linea = LineaEnIndice(Listas, i))
            Add(linea);
}

void TListaConecciones::Compactar()
{
    // Walking from the end keeps the last copy of each connection.
    std::unordered_set<const TLineaDinamico*> vistas;
    // Going backwards, a deletion shifts only entries already visited. For A, B, A, empty: the
    // empty entry goes, the second A and B stay, the first A goes, leaving B, A.
    for (int i = Count() - 1; i >= 0; --i) {
        const TLineaDinamico* linea = Get(i);
        if (!linea || !vistas.insert(linea).second)
            Delete(i);
    }
}

// ---------------------------------------------------------------------------------------------
// TElemento

TElemento::TElemento(TTipoElemento ATipo, const std::string& Nombre)
    : FTipo(ATipo), FIdentificador(Nombre)
{
}

TElemento::~TElemento() = default;

void TElemento::SetDimension(int32_t Valor)
{
    // Keeps the dimension between 1 and INT32_MAX - 1, so that adding one to it still fits in an
    // int32_t.
    if (Valor <= 0)
        FDimension = 1;
    else if (Valor == INT32_MAX)
        FDimension = INT32_MAX - 1;
    else
        FDimension = Valor;
}

void TElemento::SetListaLlegan(std::unique_ptr<TListaConecciones> Lista)
{
    // The assignment frees any list given earlier, so the working pointer must be renewed right
    // after it. Giving nullptr leaves that pointer null, which is why its users test it first.
    FLleganDada = std::move(Lista);
    FListaLlegan = FLleganDada.get();
    FLleganPropia.Vaciar();  // left as a list dropped would be: holding nothing
}

void TElemento::SetListaSalen(std::unique_ptr<TListaConecciones> Lista)
{
    FSalenDada = std::move(Lista);
    FListaSalen = FSalenDada.get();
    FSalenPropia.Vaciar();
}

void TElemento::InsOrigLine(TLineaDinamico* Line)
{
    // No check for duplicates is made here; CompactarPunteros removes repeated entries later.
    if (FListaSalen)
        FListaSalen->Add(Line);
}

void TElemento::InsDestLine(TLineaDinamico* Line)
{
    if (FListaLlegan)
        FListaLlegan->Add(Line);
}

void TElemento::CompactarPunteros()
{
    if (FListaSalen)
        FListaSalen->Compactar();
    if (FListaLlegan)
        FListaLlegan->Compactar();
}

static void EscribirConecciones(TDatosEnMemoria& S, const TListaConecciones* Lista)
{
    // An element without a list writes a count of 0. An empty entry is still counted and written
    // as -1, which the fix-up drops after reading.
    const int cuenta = Lista ? Lista->Count() : 0;
    S.EscribirEntero(cuenta);
    for (int i = 0; i < cuenta; ++i)
        S.EscribirEntero(IndiceLinea(S, Lista->Get(i)));
}

void TElemento::EscribirRegistroElemento(TDatosEnMemoria& S) const
{
    // The kind's ordinal, then the record version. The fields that follow must keep the order in
    // which LeerRegistroElemento reads them.
    const uint8_t cabecera[2] = {static_cast<uint8_t>(FTipo), 3};
    S.EscribirPuntero(cabecera, 2);
    S.EscribirCadena(FIdentificador);
    S.EscribirCadena(FDefinicion);
    S.EscribirCadena(FDescripcion);
    EscribirConecciones(S, FListaLlegan);
    EscribirConecciones(S, FListaSalen);
    S.EscribirEntero(FDimension);
    S.EscribirCadena(FUnidades);
    S.Escribir_Blancos(16);
}

bool TElemento::LeerRegistroElemento(TDatosEnMemoria& S, TRegistroElemento& R)
{
    constexpr int kLargoNombreAntiguo = 16;
    uint8_t cabecera[2]; // kind (the element's own is kept) and record version
    if (!S.LeerPuntero(cabecera, 2))
        return false;
    const uint8_t version = cabecera[1];
    // Versions 2 and 3 start with a name of stored length. Any other value is itself the first
    // character of an old name: 84 is the "T" of a name such as "Tasa", and 15 more bytes follow.
    if (version == 3 || version == 2) {
        if (!LeerTexto(S, R.Identificador))
            return false;
    } else {
        // The oldest layout: a fixed 16-byte name that begins at the version byte.
        char nombre[kLargoNombreAntiguo];
        nombre[0] = static_cast<char>(version);
        if (!S.LeerPuntero(nombre + 1, kLargoNombreAntiguo - 1))
            return false;
        // The name ends at its first zero byte, or takes all 16 bytes when there is none, so no
        // terminator is required.
        R.Identificador.assign(nombre, std::find(nombre, nombre + kLargoNombreAntiguo, '\0'));
    }
    if (!LeerTexto(S, R.Definicion) || !LeerTexto(S, R.Descripcion))
        return false;
    if (!LeerIndices(S, R.Llegan) || !LeerIndices(S, R.Salen))
        return false;
    if (S.BytesRestantes() < 4)
        return false;
    R.Dimension = S.LeerEntero();
    // Version 2 has no units; they stay empty in R, and applying the record then clears the
    // element's own.
    if (version == 3 && !LeerTexto(S, R.Unidades))
        return false;
    return SaltarBlancos(S, 16);
}

void TElemento::AplicarRegistroElemento(TRegistroElemento&& R)
{
    FIdentificador = std::move(R.Identificador);
    // The name was assigned without going through SetIdentificador, so the name indexes must be
    // told here that they are out of date.
    NombresCambiados();
    FDefinicion = std::move(R.Definicion);
    FDescripcion = std::move(R.Descripcion);
    FUnidades = std::move(R.Unidades);
    // The connections come back as positions until the fix-up pass, in new (own) lists.
    FLleganDada.reset();
    FSalenDada.reset();
    FLleganPropia.Vaciar();
    FSalenPropia.Vaciar();
    // The pointers may still refer to the lists just freed, or be null after a null list was
    // given; they must be reset before the positions are added below.
    FListaLlegan = &FLleganPropia;
    FListaSalen = &FSalenPropia;
    for (const int32_t i : R.Llegan)
        FListaLlegan->AgregarIndice(i);
    for (const int32_t i : R.Salen)
        FListaSalen->AgregarIndice(i);
    // The dimension was read unchecked and is brought into range here. The call is virtual, so a
    // fuzzy element also passes it on to its outputs.
    SetDimension(R.Dimension);
}

bool TElemento::Guardar(TDatosEnMemoria& S)
{
    EscribirRegistroElemento(S);
    return true;
}

bool TElemento::Cargar(TDatosEnMemoria& S)
{
    // The common record already includes its 16 closing blanks, hence no extra ones here.
    return CargarRegistroYBlancos(S, 0);
}

bool TElemento::CargarRegistroYBlancos(TDatosEnMemoria& S, int32_t Blancos)
{
    const int64_t inicio = S.Position();
    TRegistroElemento r;
    // Nothing is applied until the trailing blanks have been passed too, so a record cut off at
    // its very end also leaves the element untouched.
    if (!LeerRegistroElemento(S, r) || !SaltarBlancos(S, Blancos)) {
        S.SetPosition(inicio);
        return false;
    }
    AplicarRegistroElemento(std::move(r));
    return true;
}

bool TElemento::ArreglarPunteros(const IListasProyecto& Listas)
{
    // The project's connection list must be complete by now. Positions that name no connection are
    // dropped without counting as a failure, so this base version answers true; derived kinds
    // report their own unresolved references.
    if (FListaSalen)
        FListaSalen->ArreglarIndices(Listas);
    if (FListaLlegan)
        FListaLlegan->ArreglarIndices(Listas);
    return true;
}
