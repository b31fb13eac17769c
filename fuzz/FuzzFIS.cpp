// Loads a fuzzy system's record from hostile bytes, evaluates what loaded, and checks that its
// record survives save, load, save with the same bytes, whether or not all its rules parse.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UPuertoMensajes.h"
#include "Fis/UFIS.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace {

/// Rules that no longer parse are reported on loading; here nobody reads them.
class TPuertoMudo : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string&, bool) override { return 1; }
    void PedirTerminar() override {}
};

std::vector<uint8_t> Registro(TFIS& F)
{
    TDatosEnMemoria s;
    if (!F.Guardar(s))
        __builtin_trap();
    return s.Datos();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    static TPuertoMudo puerto;
    InstalarPuertoMensajes(&puerto);
    TDatosEnMemoria entrada;
    entrada.EscribirPuntero(Datos, static_cast<int64_t>(Tamano));
    entrada.SetPosition(0);
    TFIS primero;
    (void)primero.Cargar(entrada);

    try {
        Arrayofstring nombres;
        ArrayOfExtended valores;
        for (int i = 0; i < primero.VariablesDeEntrada().Count(); ++i) {
            const TVariableLinguistica& v = *primero.VariablesDeEntrada().get(i);
            nombres.push_back(v.nombreVariableLinguistica());
            valores.push_back(v.dominio().LimiteInferior());
        }
        TListaUnidad salida;
        (void)primero.Evaluar(nombres, valores, salida);
    } catch (const std::exception&) {
    }

    const std::vector<uint8_t> guardado = Registro(primero);
    TDatosEnMemoria s;
    s.EscribirPuntero(guardado.data(), static_cast<int64_t>(guardado.size()));
    s.SetPosition(0);
    TFIS segundo;
    (void)segundo.Cargar(s);
    if (s.BytesRestantes() != 0 || Registro(segundo) != guardado)
        __builtin_trap();
    return 0;
}
