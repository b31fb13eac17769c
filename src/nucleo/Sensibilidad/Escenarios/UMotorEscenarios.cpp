#include "Sensibilidad/Escenarios/UMotorEscenarios.h"

#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UDatosProyecto.h"
#include "Motor/UCondiciones.h"
#include "Motor/UHiloEvento.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <string>
#include <thread>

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

bool TMotorSensibilidad::EnHiloPropio() const
{
    return FHilo() && FHilo()->EsHiloPropio();
}

TMotorSensibilidad::TClavePreparacion TMotorSensibilidad::ClavePreparacion()
{
    TClavePreparacion clave;
    if (const TDatosProyecto* datos = DatosProyecto()) {
        clave.Datos = datos;
        if (const TListaElementosDinamico* elementos = datos->ListaElementos()) {
            clave.Elementos = elementos;
            clave.CuentaElementos = elementos->Count();
        }
        if (const TListaEscenarios* escenarios = datos->ListaEscenarios()) {
            clave.Escenarios = escenarios;
            clave.CuentaEscenarios = escenarios->Count();
        }
    }
    clave.Nombres = VersionNombres();
    const TCondiciones& c = CondicionesIniciales();
    clave.TiempoInicial = c.TiempoInicial();
    clave.Paso = c.Paso();
    clave.TiempoFinal = c.TiempoFinal();
    clave.TiempoInicialGrabacion = c.TiempoInicialGrabacion();
    clave.PasoGrabacion = c.PasoGrabacion();
    clave.Metodo = c.Metodo();
    clave.Escenario = c.Escenario();
    return clave;
}

bool TMotorSensibilidad::PrepararModelo()
{
    const bool enHilo = EnHiloPropio();
    if (enHilo)
        return TMotorTarvesino::PrepararModelo();
    FPreparacionVigente.reset();
    // Only steps run on this thread: a start's run thread prepares again, with its plans.
    TManejadorEvaluacion& manejador = ManejadorEvaluacion();
    manejador.SetPlanesAlPreparar(FDandoPaso);
    bool resultado = false;
    try {
        resultado = TMotorTarvesino::PrepararModelo();
    } catch (...) {
        manejador.SetPlanesAlPreparar(true);
        throw;
    }
    manejador.SetPlanesAlPreparar(true);
    if (resultado) {
        // Taken after: the preparation may have set the conditions' scenario.
        FPreparacionVigente = ClavePreparacion();
        RecordarAjustes();
    }
    return resultado;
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
    // The run thread of a start prepares again: the caller's thread only needs elements made
    // for what the run will be made for, to check DT and to ready the views.
    bool vigente = false;
    if (!EnHiloPropio()) {
        vigente = FArrancando && PuedeIniciar() && FPreparacionVigente &&
                  *FPreparacionVigente == ClavePreparacion() && AjustesRecordados();
        FPreparacionVigente.reset();
    }
    if (!vigente) {
        const std::vector<TValorInicialFijado> fijados = ValoresInicialesFijados(manejador);
        if (!PrepararModelo())
            return false;
        RestaurarValoresIniciales(manejador, fijados);
    }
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
    FArrancando = true;
    try {
        TMotorTarvesino::Iniciar();
    } catch (...) {
        FArrancando = false;
        FPreparacionVigente.reset();
        throw;
    }
    FArrancando = false;
    FPreparacionVigente.reset(); // a run uses the elements
}

void TMotorSensibilidad::Paso()
{
    EmpezarSecuencia();
    FDandoPaso = true;
    try {
        TMotorTarvesino::Paso();
    } catch (...) {
        FDandoPaso = false;
        FPreparacionVigente.reset();
        throw;
    }
    FDandoPaso = false;
    FPreparacionVigente.reset(); // the step used the elements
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
        // An order shared for this start is not trusted by a later one.
        SetOrdenCompartido(nullptr);
        if (!listo) {
            Detener(); // on its own thread: no wait
            return;
        }
        ReiniciarSimulacion();
    }
    TMotorTarvesino::HacerIteracion(Sender);
}

void EntregarDatosJuntos(const std::vector<TMotorSensibilidad*>& Motores, TDatosProyecto* Datos)
{
    const size_t cuantos = Motores.size();
    std::vector<std::exception_ptr> errores(cuantos);
    std::atomic<size_t> siguiente{0};
    std::atomic<size_t> terminados{0};
    const size_t hilos =
        std::min<size_t>(cuantos, std::max(1u, std::thread::hardware_concurrency()));
    const auto orden = std::make_shared<TOrdenCompartido>();
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr)
            m->SetOrdenCompartido(orden);
    std::vector<std::thread> trabajadores;
    trabajadores.reserve(hilos);
    for (size_t h = 0; h < hilos; ++h)
        trabajadores.emplace_back([&] {
            for (size_t i = siguiente++; i < cuantos; i = siguiente++) {
                try {
                    if (Motores[i] != nullptr)
                        Motores[i]->SetDatosProyecto(Datos);
                } catch (...) {
                    errores[i] = std::current_exception();
                }
            }
            ++terminados;
            InvocadorPrincipal().Despertar();
        });
    // A preparation may show a message and wait for the main thread to show it.
    if (InvocadorPrincipal().EsHiloPrincipal())
        while (!InvocadorPrincipal().EsperarAtendiendo([&] { return terminados == hilos; },
                                                       std::chrono::milliseconds(100))) {
        }
    for (std::thread& t : trabajadores)
        t.join();
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr)
            m->SetOrdenCompartido(nullptr);
    for (const std::exception_ptr& e : errores)
        if (e)
            std::rethrow_exception(e);
}

void IniciarJuntos(const std::vector<TMotorSensibilidad*>& Motores)
{
    const auto orden = std::make_shared<TOrdenCompartido>();
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr && m->EstadoSimulacion() == esParado)
            m->SetOrdenCompartido(orden);
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr)
            m->Iniciar();
    // An engine that did not start keeps no order for a later preparation; those that did drop
    // it once their run thread has prepared.
    for (TMotorSensibilidad* m : Motores)
        if (m != nullptr && m->EstadoSimulacion() == esParado && m->FHilo() == nullptr)
            m->SetOrdenCompartido(nullptr);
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
