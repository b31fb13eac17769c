// Reads hostile bytes as a packed-lists stream, loads every pair as a stored list, and checks
// that what loads is written back, read again and written once more with the same bytes.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Traductor/UError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class TItem : public TElementoAlmacen {
public:
    bool Cargar(TDatosEnMemoria& S) override
    {
        FTexto = S.LeerCadena();
        return S.BytesRestantes() >= 0;
    }
    bool Guardar(TDatosEnMemoria& S) override
    {
        S.EscribirCadena(FTexto);
        return true;
    }
    std::string FTexto;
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
    TDatosEnMemoria entrada, cabecera;
    entrada.EscribirPuntero(Datos, static_cast<int64_t>(Tamano));
    entrada.SetPosition(0);
    TEmpaquetadorDeListas p;
    p.SetEspacioCabecera(&cabecera);
    if (!p.CargarArchivo(entrada))
        return 0;
    for (int i = 0; i < p.NumeroFuentes(); ++i) {
        TListaFuzz lista;
        int32_t n = 0;
        try {
            (void)p.RecuperarLista(lista, i, n);
        } catch (const TErrorFis&) {
        }
    }

    TDatosEnMemoria una, otra, cabecera2;
    if (!p.GuardarArchivo(una))
        return 0;
    TEmpaquetadorDeListas q;
    q.SetEspacioCabecera(&cabecera2);
    una.SetPosition(0);
    if (!q.CargarArchivo(una) || !q.GuardarArchivo(otra) || otra.Datos() != una.Datos())
        std::abort();
    return 0;
}
