// Hostile bytes read as the project file entry of the result windows; what loads must save,
// load and save again to the same bytes, and what does not load must be written back as it came.
#include "Animador/UManejadorResultados.h"
#include "ApoyoFuzz.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace apoyo_fuzz;

// A host that ignores every notice and reports no window as active, so the manager can load and
// save with no interface behind it.
class TAnfitrionMudo : public IAnfitrionResultados {
public:
    void Agregar(IVentanaResultado&) override {}
    void Quitar(IVentanaResultado&) override {}
    void Activar(IVentanaResultado&) override {}
    bool EsActiva(const IVentanaResultado&) const override { return false; }
};

// Builds a manager that knows the three window kinds of the sensitivity and scenario animators.
// Anfitrion and Datos are handed on as a reference and a pointer, so both must outlive the
// manager; the entry point declares them before its managers for that reason, since locals are
// destroyed in reverse order.
std::unique_ptr<TManejadorResultados> Manejador(TAnfitrionMudo& Anfitrion,
                                                TDatosProyecto& Datos)
{
    auto m = std::make_unique<TManejadorResultados>(Anfitrion, nullptr);
    m->RegistrarCreador(
        tvAnimadorDisenable,
        [] {
            return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimadorDisenable>(),
                                                      tvAnimadorDisenable);
        },
        &TAnimadorDisenable::RegistroSinControles);
    m->RegistrarCreador(tvGraficadorEscenarios, [] {
        return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimadorEscenarios>(),
                                                  tvGraficadorEscenarios);
    });
    m->RegistrarCreador(tvGraficadorParametros, [] {
        return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimadorParametros>(),
                                                  tvGraficadorParametros);
    });
    // The creators are in place before the project data is set, and both before the caller loads
    // anything, as loading may need either.
    m->SetDatos(&Datos);
    return m;
}

// Gives the bytes of one save as a plain vector, so that two saves can be compared with a single
// !=.
std::vector<uint8_t> Guardar(TManejadorResultados& M)
{
    return BytesGuardados([&](TDatosEnMemoria& S) { return M.GuardarEnEspacio(S); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Bytes, size_t Tamano)
{
    InstalarMensajesMudos();
    TDatosProyectoTarvesino datos;
    PonerListas(datos, std::make_unique<TListaElementosDinamico>());
    datos.ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
    TAnfitrionMudo anfitrion;

    TDatosEnMemoria s = Espacio(Bytes, Tamano);
    auto m = Manejador(anfitrion, datos);
    const bool leido = m->CargarDesdeEspacio(s);
    const std::vector<uint8_t> primera = Guardar(*m);
    if (!leido) {
        // Unreadable: back as it came; a stream without lists: the empty set.
        if (m->NumVentanas() != 0)
            std::abort();
        return 0;
    }
    (void)m->LlenarVecItem();
    // The second round starts from the first save, not from the input: the input may spell the
    // same windows in other bytes, while a save of what was just saved has to be identical.
    TDatosEnMemoria r = Espacio(primera);
    auto otro = Manejador(anfitrion, datos);
    // A new manager over the same project data must accept what the first one wrote and end with
    // as many windows. The first manager is still alive here because its count is the reference.
    if (!otro->CargarDesdeEspacio(r) || otro->NumVentanas() != m->NumVentanas())
        std::abort();
    if (Guardar(*otro) != primera)
        std::abort();
    return 0;
}
