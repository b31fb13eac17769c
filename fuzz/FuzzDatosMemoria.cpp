// Reads hostile bytes as a stored list (first 4 bytes: split point between index and data),
// as a counted collection and through every stream primitive.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Traductor/UError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// After the four split bytes, the input goes through three passes: a list load from index and
// data, a collection load from the data, and a loop in which the data chooses which primitive
// reads next. TItem and TListaFuzz give the list something concrete to load. The last two passes
// rewind datos first, as they share it. Only the list pass checks its result, by saving and
// loading again.
class TItem : public TElementoAlmacen {
public:
    bool Cargar(TDatosEnMemoria& S) override
    {
        FTexto = S.LeerCadena();
        FValor = S.LeerExtended();
        // The stored flag decides the outcome, so an item with false fails to load. Guardar writes
        // true so that its own output loads.
        return S.LeerBoolean();
    }
    bool Guardar(TDatosEnMemoria& S) override
    {
        S.EscribirCadena(FTexto);
        S.EscribirExtended(FValor);
        S.EscribirBoolean(true);
        return true;
    }
    std::string FTexto;
    double FValor = 0;
};

class TListaFuzz : public TLista {
public:
    TListaFuzz() : TLista(true) {}
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override
    {
        if (Tipo != 1)
            return nullptr;
        auto item = std::make_unique<TItem>();
        if (!item->Cargar(S))
            return nullptr;
        return item;
    }
    int32_t TipoElemento(TObjeto*) override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    if (Tamano < 4)
        return 0;
    uint32_t corte;
    std::memcpy(&corte, Datos, 4);
    const size_t resto = Tamano - 4;
    // The split may fall at either end, from 0 to resto. With resto 10 and a raw value of 25, 25 %
    // 11 gives 3 bytes of index and 7 of data.
    corte = resto ? corte % (resto + 1) : 0;

    TDatosEnMemoria indice, datos;
    indice.EscribirPuntero(Datos + 4, corte);
    datos.EscribirPuntero(Datos + 4 + corte, static_cast<int64_t>(resto - corte));
    TListaFuzz lista;
    int32_t n = 0;
    bool cargada = false;
    try {
        cargada = lista.Cargar(datos, indice, n);
    } catch (const TErrorFis&) {
    }
    if (cargada) {
        // What loads survives save, load, save with the same bytes.
        TDatosEnMemoria d2, i2, d3, i3;
        TListaFuzz otra;
        // Index and data are compared separately, because a fault could change offsets in one and
        // leave the other intact.
        if (!lista.Guardar(d2, i2) || !otra.Cargar(d2, i2, n) || !otra.Guardar(d3, i3) ||
            otra.Count() != lista.Count() || d2.Datos() != d3.Datos() || i2.Datos() != i3.Datos())
            __builtin_trap();
    }

    TColeccion coleccion;
    datos.SetPosition(0);
    (void)coleccion.Cargar(datos, n);

    TDatosEnMemoria copia;
    datos.SetPosition(0);
    while (datos.BytesRestantes() > 0) {
        const int64_t antes = datos.Position();
        // The mask gives 0 to 7 even for negative numbers; 6 and 7 fall to the default.
        switch (datos.LeerEntero() & 7) {
        case 0: (void)datos.LeerCadena(); break;
        case 1: (void)datos.LeerExtended(); break;
        case 2: datos.Leer_Blancos(datos.LeerEntero()); break;
        // Lengths and positions in this loop are taken from the stream unchecked, so they may be
        // negative or far too large.
        case 3: datos.SetPosition(datos.LeerEntero()); break;
        case 4: {
            std::string texto;
            (void)datos.LeerCadenaCompleta(texto);
            break;
        }
        case 5:
            (void)copia.CopyFrom(datos, datos.LeerEntero());
            break;
        default: (void)datos.LeerBoolean(); break;
        }
        // A jump back to antes or earlier would let the loop repeat forever. Requiring progress
        // each round guarantees that it ends.
        if (datos.Position() <= antes)
            break;
    }
    return 0;
}
