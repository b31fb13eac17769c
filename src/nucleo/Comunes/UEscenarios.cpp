/*
 * Keeps scenarios, the named sets of contents that stand in for elements' definitions, and stores
 * them. An element is saved as its position in the project's element list, so loading takes two
 * steps: Cargar reads the records and leaves each item pending with its position, then
 * ArreglarPunteros, passed down from list to scenario to item, turns positions into pointers.
 * Until then Elemento() gives nullptr and a lookup by element misses the item. The readers fill
 * local variables first and change their object only once its record is whole.
 */
#include "Comunes/UEscenarios.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------------------------
// TItemEsc

void TItemEsc::SetElemento(TElemento* Valor)
{
    // An element set directly overrides a position still waiting, so a later ArreglarPunteros
    // leaves it alone.
    FElemento = Valor;
    FPendiente = false;
}

bool TItemEsc::Guardar(TDatosEnMemoria& S)
{
    // The leading :: is needed because the member IndiceElemento() hides the free function of that
    // name.
    S.EscribirEntero(::IndiceElemento(S, FElemento));
    S.EscribirCadena(FContenido);
    return true;
}

bool TItemEsc::Cargar(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    if (S.BytesRestantes() < 4)
        return false;
    const int32_t indice = S.LeerEntero();
    std::string contenido;
    if (!S.LeerCadenaCompleta(contenido)) {
        // The position has already moved past the index, so it is put back for the caller to find
        // the record's start again.
        S.SetPosition(inicio);
        return false;
    }
    PonerIndice(indice);
    FContenido = std::move(contenido);
    return true;
}

void TItemEsc::PonerIndice(int32_t Indice)
{
    // Cleared so that nobody sees the former element while the new position waits to be resolved.
    FElemento = nullptr;
    FIndiceElemento = Indice;
    FPendiente = true;
}

bool TItemEsc::ArreglarPunteros(const IListasProyecto& Listas)
{
    // Makes a repeated call harmless: items already resolved, or never loaded, keep their element.
    if (!FPendiente)
        return true;
    // -1 is what a save writes for an element that had left the model: such an item can
    // never be used, but refusing it would make the whole project unreadable.
    TElemento* elemento = ::ElementoEnIndice(Listas, FIndiceElemento);
    if (!elemento && FIndiceElemento != -1)
        return false;
    FElemento = elemento;
    FPendiente = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TEscenario

TEscenario::TEscenario(const std::string& AName) : TColeccion(true)
{
    SetNombre(AName);
}

std::string TEscenario::Nombre() const
{
    // A loaded field may have no zero byte; std::find then returns the end and the name is all 21
    // bytes.
    return std::string(FNombreEsc.data(), std::find(FNombreEsc.begin(), FNombreEsc.end(), '\0'));
}

void TEscenario::SetNombre(const std::string& Valor)
{
    // Zeroing the whole field first removes the rest of a longer old name and guarantees the
    // terminator, as at most 20 bytes are copied over it.
    FNombreEsc.fill('\0');
    // Without a zero byte find gives npos, so the limit is 20 and the next line lowers it to the
    // real length: "Por Defecto" copies 11 characters, a name of 25 copies 20.
    const size_t largo = std::min<size_t>(Valor.find('\0'), kBytesNombre - 1);
    std::copy_n(Valor.begin(), std::min(largo, Valor.size()), FNombreEsc.begin());
}

TItemEsc* TEscenario::Get(int Index) const
{
    auto* item = dynamic_cast<TItemEsc*>(TColeccion::Get(Index));
    Asegurar(item != nullptr, "Error Programacion: el escenario guarda otro objeto");
    return item;
}

int TEscenario::Add(std::unique_ptr<TItemEsc> Item)
{
    Asegurar(Item != nullptr, "Error Programacion: item de escenario nulo");
    // release() passes ownership to the collection, which was constructed as owning and frees the
    // item.
    return TColeccion::Add(Item.release());
}

// Passing nullptr finds the first item that has no element, including one still pending.
TItemEsc* TEscenario::GetItemEsc(const TElemento* AElem) const
{
    for (int i = 0; i < Count(); ++i)
        if (TItemEsc* item = Get(i); item->Elemento() == AElem)
            return item;
    return nullptr;
}

bool TEscenario::Guardar(TDatosEnMemoria& S)
{
    S.EscribirEntero(Count());
    S.EscribirPuntero(FNombreEsc.data(), kBytesNombre);
    // A failing item stops the save, and what was written before it stays in S.
    for (int i = 0; i < Count(); ++i)
        if (!Get(i)->Guardar(S))
            return false;
    return true;
}

bool TEscenario::Cargar(TDatosEnMemoria& S)
{
    constexpr int64_t kBytesItemMinimo = 4 + 2; // position and an empty text
    const int64_t inicio = S.Position();
    if (S.BytesRestantes() < 4 + kBytesNombre)
        return false;
    const int32_t cuenta = S.LeerEntero();
    TNombreEsc nombre{};
    S.LeerPuntero(nombre.data(), kBytesNombre);
    // Bounding the count by the bytes left keeps a damaged one from reserving huge memory: 13
    // bytes can hold at most 13 / 6 = 2 items.
    if (cuenta < 0 || cuenta > S.BytesRestantes() / kBytesItemMinimo) {
        S.SetPosition(inicio);
        return false;
    }
    std::vector<std::unique_ptr<TItemEsc>> items;
    items.reserve(static_cast<size_t>(cuenta));
    for (int32_t i = 0; i < cuenta; ++i) {
        auto item = std::make_unique<TItemEsc>(nullptr);
        if (!item->Cargar(S)) {
            S.SetPosition(inicio);
            return false;
        }
        items.push_back(std::move(item));
    }
    FNombreEsc = nombre; // nothing changes unless all was read
    // The items are added to those already held, while the name is replaced.
    for (auto& item : items)
        TColeccion::Add(item.release());
    return true;
}

bool TEscenario::ArreglarPunteros(const IListasProyecto& Listas)
{
    // Items resolved before a failing one stay resolved; another call passes over them.
    for (int i = 0; i < Count(); ++i)
        if (!Get(i)->ArreglarPunteros(Listas))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TListaEscenarios

TListaEscenarios::~TListaEscenarios()
{
    // Going from the last index down keeps i valid while the list shrinks.
    for (int i = Count() - 1; i >= 0; --i)
        TColeccion::Delete(i);
}

TEscenario* TListaEscenarios::Get(int Index) const
{
    auto* escenario = dynamic_cast<TEscenario*>(TColeccion::Get(Index));
    Asegurar(escenario != nullptr, "Error Programacion: la lista de escenarios guarda otro objeto");
    return escenario;
}

int TListaEscenarios::Add(std::unique_ptr<TEscenario> Escenario)
{
    Asegurar(Escenario != nullptr, "Error Programacion: escenario nulo");
    Asegurar(PoseeElementos(), "Error Programacion: la lista no posee sus escenarios");
    return TColeccion::Add(Escenario.release());
}

int TListaEscenarios::AgregarPrestado(TEscenario* Escenario)
{
    Asegurar(Escenario != nullptr, "Error Programacion: escenario nulo");
    Asegurar(!PoseeElementos(), "Error Programacion: la lista posee sus escenarios");
    return TColeccion::Add(Escenario);
}

std::unique_ptr<TEscenario> TListaEscenarios::Delete(int Index)
{
    if (Index == -1)
        return nullptr;
    Get(Index); // the type is checked before the entry leaves the list
    std::unique_ptr<TObjeto> fuera = Extraer(Index);
    // Extraer returns an owning pointer even for a borrowing list, so it must be released here or
    // it would free a scenario that belongs to another list.
    if (!PoseeElementos()) {
        (void)fuera.release(); // its owner keeps it
        return nullptr;
    }
    return std::unique_ptr<TEscenario>(static_cast<TEscenario*>(fuera.release()));
}

TEscenario* TListaEscenarios::IsIn(const std::string& AName) const
{
    const std::string buscado(AName.c_str()); // up to its zero byte, as the field holds it
    for (int i = 0; i < Count(); ++i)
        if (TEscenario* e = Get(i); e->Nombre() == buscado)
            return e;
    return nullptr;
}

std::unique_ptr<TObjeto> TListaEscenarios::CargarElemento(int32_t, TDatosEnMemoria& S)
{
    Asegurar(PoseeElementos(), "Error Programacion: la lista no posee sus escenarios");
    auto escenario = std::make_unique<TEscenario>("");
    // Cargar signals damage with false, but here the result is the object itself, so the failure
    // is raised. S is then back at the start of the record and the half-made scenario is freed.
    if (!escenario->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return escenario;
}

// Items loaded but not yet passed through ArreglarPunteros have no element and are not rewritten,
// so positions must be resolved before an element is renamed.
void TListaEscenarios::ReescribirContenidos(
    const TElemento* Elemento, const std::function<std::string(const std::string&)>& Reescribir)
{
    if (!Elemento)
        return; // items without an element belong to nobody
    for (int i = 0; i < Count(); ++i) {
        const TEscenario* e = Get(i);
        for (int j = 0; j < e->Count(); ++j)
            if (TItemEsc* item = e->Get(j); item->Elemento() == Elemento)
                item->SetContenido(Reescribir(item->Contenido()));
    }
}

bool TListaEscenarios::ArreglarPunteros(const IListasProyecto& Listas)
{
    for (int i = 0; i < Count(); ++i)
        if (!Get(i)->ArreglarPunteros(Listas))
            return false;
    return true;
}
