/*
 * Stores a list as two streams: an index with a count and 12 bytes per item, and a data stream
 * holding the records. Guardar writes both, and Cargar follows the index, asking CargarElemento to
 * build each item. The base TipoElemento and CargarElemento give 0 and nothing, so a list that is
 * to load items must override them.
 */
#include "Comunes/UElementoAlmacenar.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Traductor/UError.h"

#include <vector>

TLista::TLista(bool PoseeElementos) : TColeccion(PoseeElementos) {}

int32_t TLista::TipoElemento(TObjeto*)
{
    return 0;
}

std::unique_ptr<TObjeto> TLista::CargarElemento(int32_t, TDatosEnMemoria&)
{
    return nullptr;
}

bool TLista::Guardar(TDatosEnMemoria& S, TDatosEnMemoria& Indice,
                     const TFuncionValidacion& SePuedeGuardar)
{
    Indice.SetPosition(0);
    // Collected first because the count precedes the entries.
    std::vector<TObjeto*> guardables;
    for (int i = 0; i < Count(); ++i) {
        TObjeto* item = Get(i);
        if (dynamic_cast<IElementoAlmacenable*>(item) && (!SePuedeGuardar || SePuedeGuardar(item)))
            guardables.push_back(item);
    }
    if (guardables.size() > static_cast<size_t>(kMaximoElementos))
        return false; // the reader refuses such a list: saving it would lose the whole file
    Indice.EscribirEntero(static_cast<int32_t>(guardables.size()));
    for (TObjeto* item : guardables) {
        // Offsets are absolute positions in S: records of 40 and 25 bytes starting at 0 give
        // entries (0, type, 40) and (40, type, 25).
        const int64_t inicio = S.Position();
        Indice.EscribirEntero(static_cast<int32_t>(inicio));
        Indice.EscribirEntero(TipoElemento(item));
        if (!dynamic_cast<IElementoAlmacenable*>(item)->Guardar(S))
            return false;
        Indice.EscribirEntero(static_cast<int32_t>(S.Position() - inicio));
    }
    return true;
}

bool TLista::Cargar(TDatosEnMemoria& S, TDatosEnMemoria& Indice, int32_t&)
{
    constexpr int64_t kBytesEntrada = 12;  // offset, type code and length
    Indice.SetPosition(0);
    if (Indice.BytesRestantes() < 4)
        throw TErrorFis(kErrorLeyendoArchivo);
    const int32_t cuenta = Indice.LeerEntero();
    // Ensures the loop cannot run past the index: 28 bytes left allow 28 / 12 = 2 entries, so a
    // count of 3 is refused.
    if (cuenta < 0 || cuenta > kMaximoElementos || cuenta > Indice.BytesRestantes() / kBytesEntrada)
        throw TErrorFis(kErrorLeyendoArchivo);

    // Nothing joins the list unless every entry loads.
    std::vector<std::unique_ptr<TObjeto>> cargados;
    for (int32_t i = 0; i < cuenta; ++i) {
        const int32_t desplazamiento = Indice.LeerEntero();
        const int32_t tipo = Indice.LeerEntero();
        Indice.LeerEntero();  // the length is not needed to read the record
        if (desplazamiento < 0 || desplazamiento > S.Size())
            throw TErrorFis(kErrorLeyendoArchivo);
        S.SetPosition(desplazamiento);
        // An entry that yields no item is skipped, so the list may receive fewer than cuenta.
        if (auto item = CargarElemento(tipo, S))
            cargados.push_back(std::move(item));
    }
    Asegurar(cargados.empty() || PoseeElementos(),
             "Error Programacion: una lista que carga elementos debe poseerlos");
    for (auto& item : cargados)
        Add(item.release());
    // Set for an empty list too, since ArreglarPunteros needs the flag on all three lists.
    FCargado = true;
    return true;
}
