// Writing and reading a stored list of many small records, the shape of a large model.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementoAlmacenar.h"

#include <benchmark/benchmark.h>

namespace {

// Each timed pass saves one prebuilt list into two new in-memory buffers and loads it back into a
// second list, whose CargarElemento override makes the records. Cargar has to read the name, the
// number and the 16 blanks in the order Guardar writes them.
class TRegistro : public TElementoAlmacen {
public:
    bool Cargar(TDatosEnMemoria& S) override
    {
        FNombre = S.LeerCadena();
        FValor = S.LeerExtended();
        S.Leer_Blancos(16);
        return true;
    }
    bool Guardar(TDatosEnMemoria& S) override
    {
        S.EscribirCadena(FNombre);
        S.EscribirExtended(FValor);
        S.Escribir_Blancos(16);
        return true;
    }
    std::string FNombre = "Poblacion";
    double FValor = 1234.5;
};

class TListaRegistros : public TLista {
public:
    TListaRegistros() : TLista(true) {}
    // The unnamed int32_t is ignored: whatever it holds, the entry is read as a TRegistro.
    std::unique_ptr<TObjeto> CargarElemento(int32_t, TDatosEnMemoria& S) override
    {
        auto r = std::make_unique<TRegistro>();
        (void)r->Cargar(S);
        return r;
    }
};

void GuardarYCargarLista(benchmark::State& estado)
{
    const int n = static_cast<int>(estado.range(0));
    TListaRegistros lista;
    for (int i = 0; i < n; ++i)
        lista.Add(std::make_unique<TRegistro>());
    int64_t bytes = 0;
    for (auto _ : estado) {
        // New buffers each pass keep one pass's data out of the next; making and freeing them is
        // timed too.
        TDatosEnMemoria datos, indice;
        (void)lista.Guardar(datos, indice);
        TListaRegistros leida;
        int32_t cuenta = 0;
        (void)leida.Cargar(datos, indice, cuenta);
        // Added once a pass, so the reported rate is for a whole save and load.
        bytes += datos.Size() + indice.Size();
        benchmark::DoNotOptimize(leida.Count());
    }
    estado.SetBytesProcessed(bytes);
    estado.counters["elementos"] = n;
}

}  // namespace

BENCHMARK(GuardarYCargarLista)->Arg(1000)->Arg(100000);
