#include "Animador/UAnimador.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UUtilidades.h"
#include "Comunes/UWin1252.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "Motor/UMotorTarvesino.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

// Points the run keeps at most before it waits for the main thread to take them.
constexpr size_t kMaximoPuntosPorEntregar = size_t(1) << 16;
// How often the run asks the main thread to take its points: about a chart's repaint pace, so
// that a fast run does not wake the main thread at every point.
constexpr std::chrono::milliseconds kPeriodoEntrega{20};
// After a batch is shown, the main thread has this long for its own events (paints, input)
// before the run asks for the next one.
constexpr std::chrono::milliseconds kRespiroEntrega{5};
// A fast run reads the clock for its next hand-over about this often, not at every point. The
// count between reads stays small: a model whose steps turn slow mid-run (a heavy function past
// some time) shows its points late by at most that many steps.
constexpr std::chrono::microseconds kLecturaReloj{250};
constexpr size_t kMaximoPuntosPorReloj = 16;

// Days from 30 December 1899 (the stored date's origin) to 1 January 1970.
constexpr double kDiasHasta1970 = 25569.0;
constexpr double kSegundosDia = 86400.0;

} // namespace

double FechaHoraActual()
{
    const std::time_t ahora = std::time(nullptr);
    std::tm local{};
    localtime_r(&ahora, &local);
    // The stored date counts local time.
    const double segundos = static_cast<double>(ahora) + static_cast<double>(local.tm_gmtoff);
    return kDiasHasta1970 + segundos / kSegundosDia;
}

std::string FechaCortaTexto(double Fecha)
{
    if (!std::isfinite(Fecha) || Fecha < -693593.0 || Fecha > 2958465.0)
        return std::string();
    const std::time_t t =
        static_cast<std::time_t>(std::floor(Fecha - kDiasHasta1970)) * static_cast<std::time_t>(86400);
    std::tm fecha{};
    gmtime_r(&t, &fecha);
    std::array<char, 32> texto{};
    const int n = std::snprintf(texto.data(), texto.size(), "%02d/%02d/%04d", fecha.tm_mday,
                                fecha.tm_mon + 1, fecha.tm_year + 1900);
    return std::string(texto.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

// The decimals of Valor as the user typed it (0.1 has 1, 0.25 has 2); -1 when it has none
// up to the ninth (a third).
static int DecimalesDe(double Valor)
{
    double escalado = std::fabs(Valor);
    for (int d = 0; d <= 9; ++d, escalado *= 10)
        if (std::fabs(escalado - std::nearbyint(escalado)) <= 1e-9 * std::max(1.0, escalado))
            return d;
    return -1;
}

std::string TextoTiempoSimulacion(double Tiempo, double Paso, double Inicio)
{
    const int dPaso = std::isfinite(Paso) && Paso > 0 ? DecimalesDe(Paso) : -1;
    const int dInicio = std::isfinite(Inicio) ? DecimalesDe(Inicio) : -1;
    if (dPaso < 0 || dInicio < 0 || !std::isfinite(Tiempo))
        return "T = " + FormatoGeneral(Tiempo, 10, -5, 14);
    std::array<char, 512> texto{};
    // Adding 0.0 turns a negative zero into a zero.
    const int n =
        std::snprintf(texto.data(), texto.size(), "%.*f", std::max(dPaso, dInicio), Tiempo + 0.0);
    std::string t(texto.data(), n > 0 ? static_cast<size_t>(n) : 0);
    if (t.find('.') != std::string::npos) {
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.')
            t.pop_back();
    }
    if (t == "-0")
        t = "0";
    return "T = " + t;
}

TAnimador::TAnimador() : TAnimador(SinMotor{})
{
    FMotor = std::make_unique<TMotorTarvesino>();
    FCondiciones.SetCondicionesSimulacion(&FMotor->CondicionesIniciales());
    Conectar();
}

TAnimador::TAnimador(SinMotor)
    : FFechaCreacion(FechaHoraActual()), FVivo(std::make_shared<TAnimador*>(this))
{
}

TAnimador::~TAnimador()
{
    // Work queued for the main thread finds the animator gone; the run's pending drawing does
    // nothing; then the engine joins its thread while every control still lives.
    FVivo.reset();
    FControlesEnCorrida = false;
    FMotor.reset();
    FCondiciones.SetCondicionesSimulacion(nullptr);
}

void TAnimador::Conectar()
{
    FMotor->SetOnCambioEstado([this](TMotor& m) { CambioEstadoMotor(m); });
    FMotor->SetOnPasoSimulacion([this](TMotor& m) { PasoMotor(m); });
    FMotor->SetOnPreparar([this](TMotor& m, bool& error) { PrepararMotor(m, error); });
    FMotor->SetOnCambioCondiciones([this](TMotor&) { AvisarSpanTiempo(); });
}

void TAnimador::SetDatos(TDatosProyecto* Value)
{
    if (Value == nullptr)
        return;
    FDatos = Value;
    ElegirEscenarioGuardado();
    if (FMotor)
        FMotor->SetDatosProyecto(Value);
}

void TAnimador::ElegirEscenarioGuardado()
{
    if (!FEscenarioGuardado || !FMotor || !FDatos || !FDatos->ListaEscenarios() ||
        FDatos->ListaEscenarios()->Count() == 0)
        return;
    const TListaEscenarios& lista = *FDatos->ListaEscenarios();
    TEscenario* elegido = lista.Get(0);
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Get(i)->NombreEsc() == *FEscenarioGuardado) {
            elegido = lista.Get(i);
            break;
        }
    FMotor->CondicionesIniciales().SetEscenario(elegido);
    FEscenarioGuardado.reset();
}

uint8_t TAnimador::EstadoSimulacion() const
{
    if (!FMotor)
        return 0;
    switch (FMotor->EstadoSimulacion()) {
    case esReproduccion:
        return 1;
    case esPausa:
        return 2;
    case esParado:
        return 3;
    default:
        return 0;
    }
}

TEscenario* TAnimador::Escenario() const
{
    return FMotor ? FMotor->CondicionesIniciales().Escenario() : nullptr;
}

void TAnimador::SetEscenario(TEscenario* Value)
{
    if (Value == nullptr || !FMotor)
        return;
    FMotor->CondicionesIniciales().SetEscenario(Value);
    if (FDatos)
        SetDatos(FDatos);
}

void TAnimador::EnviarMensaje(TMensaje& Mensaje)
{
    if (FOnMensaje)
        FOnMensaje(Mensaje);
}

// ---------------------------------------------------------------------------------------------
// Controls

void TAnimador::AgregarControl(ICustomAnim* Control)
{
    Asegurar(Control != nullptr, "El control debe ser diferente de nil");
    if (std::find(FControles.begin(), FControles.end(), Control) == FControles.end())
        FControles.push_back(Control);
    AvisarSpanTiempo(Control);
}

void TAnimador::AvisarSpanTiempo(ICustomAnim* Control)
{
    const TCondiciones& c = FCondiciones.CondicionesSimulacion();
    auto avisar = [&c](ICustomAnim* Cual) {
        if (auto* t = dynamic_cast<IControlConTiempo*>(Cual))
            t->SetSpanTiempo(c.TiempoInicial(), c.TiempoFinal());
    };
    if (Control) {
        avisar(Control);
        return;
    }
    for (ICustomAnim* control : FControles)
        avisar(control);
}

void TAnimador::QuitarControl(ICustomAnim* Control)
{
    std::erase(FControles, Control);
}

void TAnimador::ParaCadaControl(const std::function<void(ICustomAnim&)>& Procedimiento)
{
    // A control may remove itself meanwhile.
    const std::vector<ICustomAnim*> controles = FControles;
    for (ICustomAnim* c : controles)
        Procedimiento(*c);
}

bool TAnimador::IniciarControles()
{
    bool todos = true;
    ParaCadaControl([&todos](ICustomAnim& c) { todos = c.Iniciar() && todos; });
    return todos;
}

void TAnimador::DetenerControles()
{
    ParaCadaControl([](ICustomAnim& c) { c.Detener(); });
}

void TAnimador::AnimarControles()
{
    ParaCadaControl([](ICustomAnim& c) { c.Animar(); });
}

void TAnimador::RestaurarControles()
{
    ParaCadaControl([](ICustomAnim& c) { c.RestaurarEstadoInicial(); });
    if (FOnRepintar)
        FOnRepintar();
}

// ---------------------------------------------------------------------------------------------
// The engine's handlers

void TAnimador::PrepararMotor(TMotor&, bool& HuboError)
{
    HuboError = !ArrancarControles();
}

std::string TAnimador::TextoTiempo(double Tiempo) const
{
    const TCondiciones& c = FCondiciones.CondicionesSimulacion();
    return TextoTiempoSimulacion(Tiempo, c.Paso(), c.TiempoInicial());
}

bool TAnimador::ArrancarControles()
{
    FinDeCorrida();
    FArranques.fetch_add(1, std::memory_order_acq_rel);
    FControlesEnCorrida = IniciarControles();
    PrepararLotes();
    return FControlesEnCorrida;
}

void TAnimador::PrepararLotes()
{
    FPorLotes = false;
    {
        const std::lock_guard<std::mutex> cerrojo(FCerrojoLote);
        FLote = {};
        FLoteLibre = {};
        FEntregaPedida = false;
        FEntregarCadaPunto = false;
        FUltimaPeticion = {};
        FFinEntrega = {};
        FUltimaLectura = {};
        FPuntosSinReloj = 0;
        FPuntosPorReloj = 1;
    }
    const TCustomListaElementosEvaluacion* lista = FMotor ? FMotor->ListaElementos() : nullptr;
    if (!FEntregaPorLotes || !FControlesEnCorrida || lista == nullptr || FControles.empty())
        return;
    std::vector<int> leidas;
    for (ICustomAnim* c : FControles) {
        const auto* porLotes = dynamic_cast<const IAnimPorLotes*>(c);
        if (porLotes == nullptr)
            return;
        porLotes->VariablesLeidas(leidas);
    }
    const int cuenta = lista->Count();
    FInicioLote.assign(static_cast<size_t>(cuenta), -1);
    FDimensionLote.assign(static_cast<size_t>(cuenta), 0);
    FIndicesLote.clear();
    FElementosLote.clear();
    FListaLote = lista;
    FValoresPorPunto = 0;
    for (const int i : leidas) {
        if (i < 0 || i >= cuenta || FInicioLote[static_cast<size_t>(i)] >= 0)
            continue;
        FInicioLote[static_cast<size_t>(i)] = static_cast<int32_t>(FValoresPorPunto);
        FDimensionLote[static_cast<size_t>(i)] = std::max(lista->Get(i)->Dimension(), 0);
        FValoresPorPunto += static_cast<size_t>(FDimensionLote[static_cast<size_t>(i)]);
        FIndicesLote.push_back(i);
        FElementosLote.push_back(lista->Get(i));
    }
    FPorLotes = true;
}

void TAnimador::PasoMotor(TMotor& Sender)
{
    // Raised on the run thread while the engine waits: the values read now are the point's.
    const TCustomListaElementosEvaluacion* lista = Sender.ListaElementos();
    const bool principal = InvocadorPrincipal().EsHiloPrincipal();
    const bool porLotes = !principal && FPorLotes && lista &&
                          PausaPorPunto(FCondiciones.CondicionesAnimacion().Velocidad()) <= 0;
    // Kept points tell the time as they are shown.
    if (lista && !porLotes)
        PublicarTiempo(lista->VariablesSimulacion.Tiempo);
    if (principal) {
        // A single step: no pacing on the main thread.
        Entregar();
        if (FControlesEnCorrida)
            AnimarControles();
        return;
    }
    if (porLotes) {
        GuardarPunto(*lista);
        // A run that pauses by itself (a breakpoint) parks once its controls show every
        // point it kept: whoever sees it paused sees them.
        if (FMotor && FMotor->PausaTrasPunto())
            InvocadorPrincipal().InvocarYEsperar([this] { Entregar(); });
        return;
    }
    // Controls draw on the main thread while the run waits for them; a stop that waits for
    // the run serves this call, so neither waits on the other.
    InvocadorPrincipal().InvocarYEsperar([this] {
        Entregar();
        if (FControlesEnCorrida)
            AnimarControles();
    });
    PausaTrasPunto();
}

void TAnimador::GuardarPunto(const TCustomListaElementosEvaluacion& Lista)
{
    bool pedir = false;
    size_t puntos = 0;
    {
        const std::lock_guard<std::mutex> cerrojo(FCerrojoLote);
        FLote.Tiempos.push_back(Lista.VariablesSimulacion.Tiempo);
        const size_t desde = FLote.Valores.size();
        FLote.Valores.resize(desde + FValoresPorPunto);
        double* v = FLote.Valores.data() + desde;
        // The elements found when the run started, unless the engine reads another list.
        const bool propios = &Lista == FListaLote;
        for (size_t k = 0; k < FIndicesLote.size(); ++k) {
            const int i = FIndicesLote[k];
            const TCustomElementoEvaluacion* e = propios ? FElementosLote[k] : Lista.Get(i);
            const int32_t dimension = FDimensionLote[static_cast<size_t>(i)];
            e->CopiarValores(v, dimension);
            v += dimension;
        }
        // Decided under the lock that a pause sets its flag under: the point a paused run
        // parks on is always asked for. The clock is read only while no hand-over is pending,
        // and on a fast run only every few points (a clock read costs as much as keeping a
        // point): about every kLecturaReloj.
        if (!FEntregaPedida && (FEntregarCadaPunto || ++FPuntosSinReloj >= FPuntosPorReloj)) {
            const std::chrono::steady_clock::time_point ahora = std::chrono::steady_clock::now();
            if (FPuntosSinReloj >= FPuntosPorReloj) {
                const auto desdeLectura = ahora - FUltimaLectura;
                if (desdeLectura < kLecturaReloj / 2)
                    FPuntosPorReloj = std::min(FPuntosPorReloj * 2, kMaximoPuntosPorReloj);
                else if (desdeLectura > kLecturaReloj * 2)
                    FPuntosPorReloj = 1; // slow now: every point again, at once
                FUltimaLectura = ahora;
                FPuntosSinReloj = 0;
            }
            pedir = FEntregarCadaPunto || (ahora - FUltimaPeticion >= kPeriodoEntrega &&
                                           ahora - FFinEntrega >= kRespiroEntrega);
            if (pedir) {
                FEntregaPedida = true;
                FUltimaPeticion = ahora;
            }
        }
        puntos = FLote.Tiempos.size();
    }
    if (pedir)
        PedirEntrega();
    // A main thread that falls behind holds the run back instead of the memory growing.
    if (puntos >= kMaximoPuntosPorEntregar)
        InvocadorPrincipal().InvocarYEsperar([this] { Entregar(); });
}

void TAnimador::Entregar()
{
    TLote lote;
    {
        const std::lock_guard<std::mutex> cerrojo(FCerrojoLote);
        if (FLote.Tiempos.empty()) {
            FEntregaPedida = false;
            return;
        }
        std::swap(lote, FLote);
        // The run goes on in the room an earlier batch left, not in new memory it must grow.
        std::swap(FLote, FLoteLibre);
    }
    TLoteGuardado guardado;
    guardado.Tiempos = lote.Tiempos.data();
    guardado.Puntos = lote.Tiempos.size();
    guardado.Valores = lote.Valores.data();
    guardado.ValoresPorPunto = FValoresPorPunto;
    guardado.Elementos = static_cast<int>(FInicioLote.size());
    guardado.Inicio = &FInicioLote;
    guardado.Dimension = &FDimensionLote;
    // A control may remove itself or stop the run meanwhile.
    const std::vector<ICustomAnim*> controles = FControles;
    for (ICustomAnim* c : controles) {
        if (!FControlesEnCorrida)
            break;
        if (auto* porLotes = dynamic_cast<IAnimPorLotes*>(c))
            porLotes->AnimarLote(guardado);
    }
    if (FControlesEnCorrida) {
        TMensaje m = CrearMensaje(8, 0, 1, this);
        m.Texto = TextoTiempo(lote.Tiempos.back());
        EnviarMensaje(m);
    }
    // The room is kept for the next points when none came meanwhile.
    lote.Tiempos.clear();
    lote.Valores.clear();
    bool otra = false;
    {
        const std::lock_guard<std::mutex> cerrojo(FCerrojoLote);
        if (FLote.Tiempos.empty())
            std::swap(lote, FLote);
        FLoteLibre = std::move(lote);
        // Asked for again only from here: whoever serves the queue gets back to its events
        // between two batches. Points that came meanwhile go with the run's next request; a run
        // about to park makes none, so they are taken now.
        FEntregaPedida = FEntregarCadaPunto && !FLote.Tiempos.empty();
        otra = FEntregaPedida;
        FFinEntrega = std::chrono::steady_clock::now();
    }
    if (otra)
        PedirEntrega();
}

void TAnimador::PedirEntrega()
{
    std::weak_ptr<TAnimador*> vivo = FVivo;
    InvocadorPrincipal().Invocar([vivo] {
        if (const std::shared_ptr<TAnimador*> a = vivo.lock())
            (*a)->Entregar();
    });
}

size_t TAnimador::PuntosPorEntregar()
{
    const std::lock_guard<std::mutex> cerrojo(FCerrojoLote);
    return FLote.Tiempos.size();
}

void TAnimador::PausaTrasPunto()
{
    const int pausa = PausaPorPunto(FCondiciones.CondicionesAnimacion().Velocidad());
    if (pausa > 0) {
        if (FDormir)
            FDormir(std::chrono::milliseconds(pausa));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(pausa));
    }
}

void TAnimador::PublicarTiempo(double Tiempo)
{
    FTiempoPunto.store(Tiempo, std::memory_order_relaxed);
    if (FTiempoPendiente.exchange(true, std::memory_order_acq_rel))
        return; // the queued update will show the latest point
    std::weak_ptr<TAnimador*> vivo = FVivo;
    InvocadorPrincipal().Invocar([vivo] {
        const std::shared_ptr<TAnimador*> a = vivo.lock();
        if (!a)
            return;
        TAnimador& animador = **a;
        animador.FTiempoPendiente.store(false, std::memory_order_release);
        TMensaje m = CrearMensaje(8, 0, 1, &animador);
        m.Texto = animador.TextoTiempo(animador.FTiempoPunto.load(std::memory_order_relaxed));
        animador.EnviarMensaje(m);
    });
}

void TAnimador::CambioEstadoMotor(TMotor&)
{
    if (InvocadorPrincipal().EsHiloPrincipal()) {
        {
            // Paused from here, the run parks at the end of its interval: that last point is
            // asked for at once, so that whoever sees the run parked sees it shown.
            const std::lock_guard<std::mutex> cerrojo(FCerrojoLote);
            FEntregarCadaPunto = EstadoSimulacion() == 2;
        }
        AtenderCambioEstado();
        return;
    }
    // Never waits for the main thread here: a main-thread reader of the engine's state waits
    // for this handler. A breakpoint's points were shown before the pause (PasoMotor).
    // A run that ends by itself: its thread tells the main thread and goes on ending. The
    // notice may be served after another start began (a start waits for old threads serving
    // the queue): the state it would read then is that start's, which this notice must not end.
    std::weak_ptr<TAnimador*> vivo = FVivo;
    const uint64_t arranque = FArranques.load(std::memory_order_acquire);
    InvocadorPrincipal().Invocar([vivo, arranque] {
        const std::shared_ptr<TAnimador*> a = vivo.lock();
        if (!a)
            return;
        TAnimador& animador = **a;
        if (animador.FArranques.load(std::memory_order_acquire) == arranque)
            animador.AtenderCambioEstado();
    });
}

void TAnimador::AtenderCambioEstado()
{
    Entregar();
    TMensaje m = CrearMensaje(4, 0, 0, this);
    EnviarMensaje(m);
    if (EstadoSimulacion() == 3)
        FinDeCorrida();
}

void TAnimador::FinDeCorrida()
{
    if (!FControlesEnCorrida)
        return;
    // The points the run kept come before the stop.
    Entregar();
    FControlesEnCorrida = false;
    DetenerControles();
    if (RestaurarEstadoInicialDespuesDeAnimar())
        RestaurarControles();
}

// ---------------------------------------------------------------------------------------------
// Run control

bool TAnimador::PuedeIniciarAnim()
{
    return FMotor && FMotor->PuedeIniciar();
}

std::string TextoElementoFallido(TMotorTarvesino& Motor, TDatosProyecto* Datos)
{
    const std::string& nombre = Motor.ManejadorEvaluacion().ElementoFallido();
    TElemento* e = nombre.empty() || !Datos || !Datos->ListaElementos()
                       ? nullptr
                       : Datos->ListaElementos()->ElementoConNombre(nombre);
    if (!e)
        return std::string();
    // The diagram shows it as badly defined, as the user is told.
    e->SetElemOk(false);
    return Utf8AWin1252("La ecuación de ") + e->Identificador() + " = " + e->Definicion() +
           Utf8AWin1252(" no da un valor numérico al comenzar (una división entre cero, la raíz o "
                        "el logaritmo de un negativo...)");
}

std::string TAnimador::TextoNoIniciar() const
{
    const std::string motivo = TextoElementoFallido(*FMotor, FDatos);
    if (motivo.empty())
        return kTextoNoIniciar;
    return std::string(kTextoNoIniciar) + "\r\n" + motivo;
}

void TAnimador::IniciarAnimacion()
{
    if (!FMotor)
        return;
    if (!FMotor->PuedeIniciar()) {
        MostrarError(1015, TextoNoIniciar());
        return;
    }
    FMotor->Iniciar();
    TMensaje texto = CrearMensaje(8, 0, 1, this);
    EnviarMensaje(texto);
    TMensaje cambio = CrearMensaje(5, 2, 0, this);
    EnviarMensaje(cambio);
}

void TAnimador::PararAnimacion()
{
    if (FMotor)
        FMotor->Detener();
    // Stopping the engine stopped the controls through its state change; a stop of a stopped
    // engine raises none.
    FinDeCorrida();
}

void TAnimador::PasoAnimacion()
{
    if (!FMotor)
        return;
    FMotor->Paso();
    TMensaje cambio = CrearMensaje(5, 2, 0, this);
    EnviarMensaje(cambio);
}

void TAnimador::PausaAnimacion()
{
    if (FMotor)
        FMotor->Pausa();
}

void TAnimador::PausarAnimacion()
{
    if (FMotor)
        FMotor->Pausar();
}

void TAnimador::ReanudarAnimacion()
{
    if (!FMotor)
        return;
    FMotor->Reanudar();
    TMensaje cambio = CrearMensaje(5, 2, 0, this);
    EnviarMensaje(cambio);
}

void TAnimador::CambiarValorDe(const std::string& Variable, double NuevoValor, int Posicion)
{
    if (!FMotor || Posicion < 0)
        return;
    TCustomListaElementosEvaluacion* lista = FMotor->ListaElementos();
    if (lista == nullptr)
        return;
    const int i = lista->IndiceDe(Variable);
    if (i < 0)
        return;
    if (Posicion >= lista->Get(i)->Dimension())
        return;
    // A pause asked for ends the current recorded interval first: the value is written once
    // the run is parked, as "Modificar Variables" writes it. A run that goes on takes it at
    // its next step.
    if (FMotor->EstadoSimulacion() == esPausa)
        (void)FMotor->EsperarEstacionado();
    FMotor->EscribirValor(i, Posicion, NuevoValor);
}

// ---------------------------------------------------------------------------------------------
// The stored record

bool TAnimador::CargarControles(TDatosEnMemoria&)
{
    return true;
}

bool TAnimador::GuardarControles(TDatosEnMemoria&)
{
    return true;
}

bool TAnimador::Guardar(TDatosEnMemoria& S)
{
    try {
        S.EscribirCadena(FNombre);
        S.EscribirCadena(FDescripcion);
        S.EscribirPuntero(&FFechaCreacion, sizeof FFechaCreacion);
        if (!GuardarControles(S))
            return false;
        if (!FMotor)
            return true;
        if (!FMotor->Guardar(S))
            return false;
        TEscenario::TNombreEsc nombre{};
        if (const TEscenario* e = Escenario())
            nombre = e->NombreEsc();
        S.EscribirPuntero(nombre.data(), nombre.size());
        S.EscribirEntero(FCondiciones.CondicionesAnimacion().Velocidad());
        S.EscribirBoolean(FCondiciones.CondicionesAnimacion().VolverEstadoInicial());
        return true;
    } catch (...) {
        return false;
    }
}

bool TAnimador::Cargar(TDatosEnMemoria& S)
{
    try {
        std::string nombre;
        std::string descripcion;
        double fecha = 0;
        if (!S.LeerCadenaCompleta(nombre) || !S.LeerCadenaCompleta(descripcion) ||
            !S.LeerPuntero(&fecha, sizeof fecha))
            return false;
        FNombre = nombre;
        FDescripcion = descripcion;
        FFechaCreacion = fecha;
        if (!CargarControles(S))
            return false;
        if (!FMotor)
            return true;
        if (!FMotor->Cargar(S))
            return false;
        TEscenario::TNombreEsc buscado{};
        if (S.BytesRestantes() < static_cast<int64_t>(buscado.size()) + 4 + 1)
            return false;
        S.LeerPuntero(buscado.data(), buscado.size());
        const int32_t velocidad = S.LeerEntero();
        const bool volver = S.LeerBoolean();
        FEscenarioGuardado = buscado;
        ElegirEscenarioGuardado();
        FCondiciones.CondicionesAnimacion().SetVelocidad(velocidad);
        FCondiciones.CondicionesAnimacion().SetVolverEstadoInicial(volver);
        return true;
    } catch (...) {
        return false;
    }
}
