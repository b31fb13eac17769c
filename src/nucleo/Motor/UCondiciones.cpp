/*
 * Keeps the settings of a run as separate relaxed atomics and moves them as a group: between
 * objects (Asignar), to and from a stored block (Guardar, Cargar) and into the checks made before
 * a run. A change of start, step or end, a copy or a successful load ends in NotificarCambio,
 * which calls the listener on the calling thread before it returns. The values are stored one
 * after another, so a reader on another thread can meet some new and some old.
 */
#include "Motor/UCondiciones.h"

#include "Comunes/UDatosMemoria.h"

TCondiciones::TCondiciones(const TCondiciones& Otra)
    : FTiempoInicial(Otra.TiempoInicial()), FPaso(Otra.Paso()), FTiempoFinal(Otra.TiempoFinal()),
      FPuntoQuiebra(Otra.PuntoQuiebra()), FTiempoInicialGrabacion(Otra.TiempoInicialGrabacion()),
      FPasoGrabacion(Otra.PasoGrabacion()), FMetodo(Otra.Metodo()), FEscenario(Otra.Escenario())
{
}

void TCondiciones::NotificarCambio()
{
    if (FOnCambiar)
        FOnCambiar(*this);
}

void TCondiciones::SetTiempoInicial(double Value)
{
    FTiempoInicial.store(Value, std::memory_order_relaxed);
    NotificarCambio();
}

void TCondiciones::SetPaso(double Value)
{
    FPaso.store(Value, std::memory_order_relaxed);
    NotificarCambio();
}

void TCondiciones::SetTiempoFinal(double Value)
{
    FTiempoFinal.store(Value, std::memory_order_relaxed);
    NotificarCambio();
}

void TCondiciones::Asignar(const TCondiciones& Fuente)
{
    // Read first: Fuente may be these very conditions, or be changed by a listener.
    const TCondiciones copia(Fuente);
    SetTiempoInicial(copia.TiempoInicial());
    SetTiempoInicialGrabacion(copia.TiempoInicialGrabacion());
    SetTiempoFinal(copia.TiempoFinal());
    SetPasoGrabacion(copia.PasoGrabacion());
    SetPaso(copia.Paso());
    SetPuntoQuiebra(copia.PuntoQuiebra());
    SetMetodo(copia.Metodo());
    SetEscenario(copia.Escenario());
    // Breakpoint, method and scenario were stored after the last writer that notifies, so this is
    // the first call at which a listener finds all eight values in place.
    NotificarCambio();
}

bool TCondiciones::Guardar(TDatosEnMemoria& S) const
{
    S.EscribirExtended(TiempoInicial());
    S.EscribirExtended(Paso());
    S.EscribirExtended(TiempoFinal());
    S.EscribirExtended(PuntoQuiebra());
    S.EscribirExtended(TiempoInicialGrabacion());
    S.EscribirExtended(PasoGrabacion());
    S.EscribirEntero(static_cast<int32_t>(Metodo()));
    return true;
}

bool TCondiciones::Cargar(TDatosEnMemoria& S)
{
    if (S.BytesRestantes() < kBytesBloque)
        return false;
    const int64_t inicio = S.Position();
    double valores[6];
    for (double& v : valores)
        v = S.LeerExtended();
    const int32_t metodo = S.LeerEntero();
    // Checked before the first store: on a bad ordinal the stream goes back to the start of the
    // block, so the caller can read it another way.
    if (metodo < mi_Euler || metodo > mi_RK4) {
        S.SetPosition(inicio);
        return false;
    }
    FTiempoInicial.store(valores[0], std::memory_order_relaxed);
    FPaso.store(valores[1], std::memory_order_relaxed);
    FTiempoFinal.store(valores[2], std::memory_order_relaxed);
    FPuntoQuiebra.store(valores[3], std::memory_order_relaxed);
    FTiempoInicialGrabacion.store(valores[4], std::memory_order_relaxed);
    FPasoGrabacion.store(valores[5], std::memory_order_relaxed);
    FMetodo.store(static_cast<TMetodoIntegracion>(metodo), std::memory_order_relaxed);
    NotificarCambio();
    return true;
}

int ErrorEnPasos(const TCondiciones& C)
{
    // Written so that a NaN step is refused as well.
    if (!(C.Paso() > 0.0) || !(C.PasoGrabacion() > 0.0))
        return 1030;
    return 0;
}

int ErrorEnCondiciones(const TCondiciones& C)
{
    if (C.TiempoInicialGrabacion() < C.TiempoInicial() ||
        C.TiempoInicialGrabacion() > C.TiempoFinal())
        return 1031;
    // A NaN recording step passes this comparison and is caught by ErrorEnPasos.
    if (C.PasoGrabacion() < C.Paso())
        return 1030;
    return ErrorEnPasos(C);
}

bool RequiereConfirmacion(const TCondiciones& C)
{
    // 0 to 100 recorded every 0.0005 gives 200000 and asks; the default step of 1 gives 100 and
    // does not.
    return (C.TiempoFinal() - C.TiempoInicial()) / C.PasoGrabacion() >= kPuntosSinConfirmar;
}
