/*
 * Implements a result window in two forms. The live one wraps an animator: it passes on its
 * messages, refreshes the caption when data or names change, and stores its place followed by the
 * animator's record. The other keeps such a record as raw bytes and picks out only the name,
 * description and date, so it can be listed and renamed without building an animator. Both depend
 * on the same layout, with the place in the first 16 bytes.
 */
#include "Animador/UVentanaResultado.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UErrorProgramacion.h"

#include <cstring>

namespace {

/// What the status bar says of a window: its description, except that a sensitivity window
/// that still bears the classic graph window's (as they were once made) names its kind.
std::string TextoEstadoVentana(int32_t Tipo, const std::string& Descripcion)
{
    // The comparison is exact, byte by byte, with the accented letter as the single byte F3, so
    // the same text in UTF-8 would not match.
    if (Descripcion != "ventana clasica de graficaci\xF3n")
        return Descripcion;
    if (Tipo == tvGraficadorEscenarios)
        return "an\xE1lisis de sensibilidad por escenarios";
    if (Tipo == tvGraficadorParametros)
        return "an\xE1lisis de sensibilidad por par\xE1metros";
    return Descripcion;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The animator window

TVentanaAnimador::TVentanaAnimador(std::unique_ptr<TAnimador> Animador, int32_t Tipo)
    : FAnimador(std::move(Animador)), FTipo(Tipo)
{
    // Tests the member, since the parameter has already been moved from and is null here.
    Asegurar(FAnimador != nullptr, "Error de programacion: aun no se a creado el animador");
    // The callback looks up FOnMensaje when a message arrives, so a handler set or replaced later
    // still gets the animator's messages.
    FAnimador->SetOnMensaje([this](TMensaje& m) { EnviarMensaje(m); });
}

TVentanaAnimador::~TVentanaAnimador() = default;

void TVentanaAnimador::EnviarMensaje(TMensaje& Mensaje)
{
    // Without a handler the message is dropped.
    if (FOnMensaje)
        FOnMensaje(Mensaje);
}

void TVentanaAnimador::ColocarInformacionAnimador(const std::string& Nombre,
                                                  const std::string& Descripcion)
{
    // Checked before anything is assigned, so a failure leaves the old name and description in
    // place.
    Asegurar(FAnimador->Datos() != nullptr,
             "Error de programacion: Primero asigne unos datos del proyecto");
    FAnimador->SetNombre(Nombre);
    FAnimador->SetDescripcion(Descripcion);
    ActualizarTitulo();
}

void TVentanaAnimador::SetDatos(TDatosProyecto* Datos)
{
    FAnimador->SetDatos(Datos);
    ActualizarTitulo();
}

std::string TVentanaAnimador::Titulo() const
{
    // A project "Puente" with an animator "Curva" gives "Puente - Curva [Presentacion de
    // Resultados]"; without data the caption begins with " - ".
    const std::string titulo =
        FAnimador->Datos() ? FAnimador->Datos()->DatosAdministracion().Titulo : std::string();
    return titulo + " - " + FAnimador->Nombre() + " " + CadenaTitulo();
}

void TVentanaAnimador::AlActivarse()
{
    // The flag is only read here; whoever set it must clear it for later activations to refresh
    // the data. This comes before the messages, so their handlers find the refreshed animator.
    if (FAnimador->Datos() && !FDatosRecienDados)
        SetDatos(FAnimador->Datos());
    TMensaje activa = CrearMensaje(2, 1, 0, this);
    EnviarMensaje(activa);
    TMensaje estado = CrearMensaje(8, 0, 2, this);
    estado.Texto = TextoEstadoVentana(TipoVentana(), FAnimador->Descripcion());
    EnviarMensaje(estado);
}

bool TVentanaAnimador::Guardar(TDatosEnMemoria& S)
{
    // Asks the virtual Lugar, so a derived widget can store its real place on the screen instead
    // of the last one set.
    const TLugar l = Lugar();
    S.EscribirEntero(l.Top);
    S.EscribirEntero(l.Left);
    S.EscribirEntero(l.Width);
    S.EscribirEntero(l.Height);
    return FAnimador->Guardar(S);
}

bool TVentanaAnimador::Cargar(TDatosEnMemoria& S)
{
    // The place is four integers of 4 bytes; a shorter record changes nothing.
    if (S.BytesRestantes() < 16)
        return false;
    TLugar l;
    l.Top = S.LeerEntero();
    l.Left = S.LeerEntero();
    l.Width = S.LeerEntero();
    l.Height = S.LeerEntero();
    // The place is applied before the animator is read and stays applied if that reading fails.
    SetLugar(l);
    const bool leido = FAnimador->Cargar(S);
    ActualizarTitulo();
    return leido;
}

// ---------------------------------------------------------------------------------------------
// A window kept as bytes

TVentanaGuardada::TVentanaGuardada(int32_t Tipo, std::vector<uint8_t> Registro)
    : FTipo(Tipo), FRegistro(std::move(Registro))
{
    // The result can be ignored because FFinInformacion stays 0 when the fields could not be read.
    LeerInformacion();
}

int64_t TVentanaGuardada::InicioNombre() const
{
    // The plain results window's animator starts with its version byte.
    return FTipo == tvGraficador ? 17 : 16;
}

bool TVentanaGuardada::LeerInformacion()
{
    // Zero marks the information as unreadable; a real end always lies beyond the 16 bytes of the
    // place.
    FFinInformacion = 0;
    if (!Visible())
        return false;
    TDatosEnMemoria s;
    s.EscribirPuntero(FRegistro.data(), static_cast<int64_t>(FRegistro.size()));
    s.SetPosition(InicioNombre());
    std::string nombre;
    std::string descripcion;
    double fecha = 0;
    // Read into locals, so the members change only when all three fields are there.
    if (!s.LeerCadenaCompleta(nombre) || !s.LeerCadenaCompleta(descripcion) ||
        !s.LeerPuntero(&fecha, sizeof fecha))
        return false;
    FNombre = nombre;
    FDescripcion = descripcion;
    FFecha = fecha;
    FFinInformacion = s.Position();
    return true;
}

void TVentanaGuardada::ColocarInformacionAnimador(const std::string& Nombre,
                                                  const std::string& Descripcion)
{
    if (FFinInformacion == 0)
        return; // nothing readable to rewrite: the record stays as it came
    // The record is rebuilt as the old head, the new texts, the same date and the old tail. If the
    // date ended at byte 60 of 200, the last 140 bytes are carried over unchanged.
    TDatosEnMemoria s;
    s.EscribirPuntero(FRegistro.data(), InicioNombre());
    s.EscribirCadena(Nombre);
    s.EscribirCadena(Descripcion);
    s.EscribirPuntero(&FFecha, sizeof FFecha);
    s.EscribirPuntero(FRegistro.data() + FFinInformacion,
                      static_cast<int64_t>(FRegistro.size()) - FFinInformacion);
    FRegistro = s.Datos();
    // The new texts may differ in length, so the end of the date must be found again; a second
    // rename would otherwise cut the tail at the wrong byte.
    LeerInformacion();
}

bool TVentanaGuardada::Guardar(TDatosEnMemoria& S)
{
    // Only the record's bytes are written, without its kind or length.
    S.EscribirPuntero(FRegistro.data(), static_cast<int64_t>(FRegistro.size()));
    return true;
}
