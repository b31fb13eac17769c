#include "Sensibilidad/Escenarios/UMotorEscenarios.h"

#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Motor/UCondiciones.h"
#include "Traductor/UError.h"

#include <exception>
#include <string>

namespace {

/// An initial value set from outside on a stopped engine, kept across the preparation that
/// rebuilds the elements.
struct TValorInicialFijado {
    std::string Nombre;
    int32_t Posicion;
    double Valor;
};

std::vector<TValorInicialFijado> ValoresInicialesFijados(const TManejadorEvaluacion& Manejador)
{
    std::vector<TValorInicialFijado> fijados;
    const TListaElementosEvaluacion& lista = Manejador.ListaElementos();
    for (int i = 0; i < lista.Count(); ++i) {
        const TElementoEvaluacion* e = lista.Get(i);
        for (int32_t k = 0; k < e->Dimension(); ++k)
            if (e->TieneValorInicialFijado(k))
                fijados.push_back({e->Nombre(), k, e->GetValorInicial(k)});
    }
    return fijados;
}

void RestaurarValoresIniciales(TManejadorEvaluacion& Manejador,
                               const std::vector<TValorInicialFijado>& Fijados)
{
    const TListaElementosEvaluacion& lista = Manejador.ListaElementos();
    for (const TValorInicialFijado& f : Fijados) {
        const int indice = lista.IndiceDe(f.Nombre);
        if (indice >= 0 && f.Posicion < lista.Get(indice)->Dimension())
            lista.Get(indice)->SetValorInicial(f.Posicion, f.Valor);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TMotorSensibilidad

TMotorSensibilidad::~TMotorSensibilidad()
{
    // The run thread calls the overrides here: it ends before they go.
    DetenerParaDestruir();
}

bool TMotorSensibilidad::Preparar()
{
    if (DatosProyecto() == nullptr)
        return false;
    if (const int codigo = ErrorEnPasos(CondicionesIniciales())) {
        DetenerConMensaje(codigo, true, "");
        return false;
    }
    TManejadorEvaluacion& manejador = ManejadorEvaluacion();
    const std::vector<TValorInicialFijado> fijados = ValoresInicialesFijados(manejador);
    if (!PrepararModelo())
        return false;
    RestaurarValoresIniciales(manejador, fijados);
    // The delays know their adjustment times once the trial evaluation has worked them out.
    manejador.SetVDT(CondicionesIniciales().Paso());
    if (!manejador.DTAdecuado()) {
        DetenerConMensaje(1017, true, "");
        return false;
    }
    SetContadorIteraciones(0);
    return true;
}

void TMotorSensibilidad::SetPreparado(bool Value)
{
    FPreparado.store(Value, std::memory_order_release);
    const TEstadoSimulacion estado = EstadoSimulacion();
    if (estado == esParado || estado == esNinguno)
        FPreparadoAsignado.store(Value, std::memory_order_release);
}

void TMotorSensibilidad::EmpezarSecuencia()
{
    const TEstadoSimulacion estado = EstadoSimulacion();
    if (estado == esParado || estado == esNinguno)
        FPreparado.store(FPreparadoAsignado.exchange(false, std::memory_order_acq_rel),
                         std::memory_order_release);
}

void TMotorSensibilidad::Iniciar()
{
    EmpezarSecuencia();
    TMotorTarvesino::Iniciar();
}

void TMotorSensibilidad::Paso()
{
    EmpezarSecuencia();
    TMotorTarvesino::Paso();
}

void TMotorSensibilidad::Detener()
{
    FPreparado.store(false, std::memory_order_release);
    FPreparadoAsignado.store(false, std::memory_order_release);
    TMotorTarvesino::Detener();
}

bool TMotorSensibilidad::Vetado()
{
    if (Preparado())
        return false;
    // Set before the run thread exists; a veto stops the engine, which clears it again.
    FPreparado.store(true, std::memory_order_release);
    return TMotorTarvesino::Vetado();
}

bool TMotorSensibilidad::PausarEnQuiebre(double PuntoQuiebra, double VT, double DT,
                                         double /*PG*/) const
{
    return VT <= PuntoQuiebra && PuntoQuiebra < VT + DT;
}

void TMotorSensibilidad::HacerIteracion(THiloEvento& Sender)
{
    // A run resumed after single steps goes on from where they left it.
    if (ContadorIteraciones() == 0 && EstadoSimulacion() != esParado) {
        bool listo = false;
        try {
            listo = Preparar();
        } catch (const std::exception& e) {
            MostrarExcepcion(&e);
        } catch (...) {
            MostrarExcepcion(nullptr);
        }
        if (!listo) {
            Detener(); // on its own thread: no wait
            return;
        }
        ReiniciarSimulacion();
    }
    TMotorTarvesino::HacerIteracion(Sender);
}

// ---------------------------------------------------------------------------------------------
// TMotorEscenarios

TMotorEscenarios::TMotorEscenarios()
    : FEscenariosSeleccionados(std::make_unique<TListaEscenarios>(TListaEscenarios::Prestados))
{
}

TMotorEscenarios::~TMotorEscenarios() = default;

void TMotorEscenarios::SetEscenariosSeleccionados(const TListaEscenarios& Lista)
{
    if (&Lista == FEscenariosSeleccionados.get())
        return;
    FEscenariosSeleccionados->Clear();
    for (int i = 0; i < Lista.Count(); ++i)
        (void)FEscenariosSeleccionados->AgregarPrestado(Lista.Get(i));
}
