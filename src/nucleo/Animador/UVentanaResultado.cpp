#include "Animador/UVentanaResultado.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UErrorProgramacion.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// The animator window

TVentanaAnimador::TVentanaAnimador(std::unique_ptr<TAnimador> Animador, int32_t Tipo)
    : FAnimador(std::move(Animador)), FTipo(Tipo)
{
    Asegurar(FAnimador != nullptr, "Error de programacion: aun no se a creado el animador");
    FAnimador->SetOnMensaje([this](TMensaje& m) { EnviarMensaje(m); });
}

TVentanaAnimador::~TVentanaAnimador() = default;

void TVentanaAnimador::EnviarMensaje(TMensaje& Mensaje)
{
    if (FOnMensaje)
        FOnMensaje(Mensaje);
}

void TVentanaAnimador::ColocarInformacionAnimador(const std::string& Nombre,
                                                  const std::string& Descripcion)
{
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
    const std::string titulo =
        FAnimador->Datos() ? FAnimador->Datos()->DatosAdministracion().Titulo : std::string();
    return titulo + " - " + FAnimador->Nombre() + " " + CadenaTitulo();
}

void TVentanaAnimador::AlActivarse()
{
    if (FAnimador->Datos() && !FDatosRecienDados)
        SetDatos(FAnimador->Datos());
    TMensaje activa = CrearMensaje(2, 1, 0, this);
    EnviarMensaje(activa);
    TMensaje estado = CrearMensaje(8, 0, 2, this);
    estado.Texto = FAnimador->Descripcion();
    EnviarMensaje(estado);
}

bool TVentanaAnimador::Guardar(TDatosEnMemoria& S)
{
    const TLugar l = Lugar();
    S.EscribirEntero(l.Top);
    S.EscribirEntero(l.Left);
    S.EscribirEntero(l.Width);
    S.EscribirEntero(l.Height);
    return FAnimador->Guardar(S);
}

bool TVentanaAnimador::Cargar(TDatosEnMemoria& S)
{
    if (S.BytesRestantes() < 16)
        return false;
    TLugar l;
    l.Top = S.LeerEntero();
    l.Left = S.LeerEntero();
    l.Width = S.LeerEntero();
    l.Height = S.LeerEntero();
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
    LeerInformacion();
}

int64_t TVentanaGuardada::InicioNombre() const
{
    // The plain results window's animator starts with its version byte.
    return FTipo == tvGraficador ? 17 : 16;
}

bool TVentanaGuardada::LeerInformacion()
{
    FFinInformacion = 0;
    if (!Visible())
        return false;
    TDatosEnMemoria s;
    s.EscribirPuntero(FRegistro.data(), static_cast<int64_t>(FRegistro.size()));
    s.SetPosition(InicioNombre());
    std::string nombre;
    std::string descripcion;
    double fecha = 0;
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
    TDatosEnMemoria s;
    s.EscribirPuntero(FRegistro.data(), InicioNombre());
    s.EscribirCadena(Nombre);
    s.EscribirCadena(Descripcion);
    s.EscribirPuntero(&FFecha, sizeof FFecha);
    s.EscribirPuntero(FRegistro.data() + FFinInformacion,
                      static_cast<int64_t>(FRegistro.size()) - FFinInformacion);
    FRegistro = s.Datos();
    LeerInformacion();
}

bool TVentanaGuardada::Guardar(TDatosEnMemoria& S)
{
    S.EscribirPuntero(FRegistro.data(), static_cast<int64_t>(FRegistro.size()));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The designed animator's controls block

namespace {

constexpr int32_t kBytesIndiceVacio = 4; // the index's count

} // namespace

bool TAnimadorDisenable::CargarControles(TDatosEnMemoria& S)
{
    if (S.BytesRestantes() < 8 + kBytesIndiceVacio)
        return false;
    const int64_t inicio = S.Position();
    const int32_t largoIndice = S.LeerEntero();
    const int32_t largoDatos = S.LeerEntero();
    const int32_t cuenta = S.LeerEntero();
    if (largoIndice != kBytesIndiceVacio || largoDatos != 0 || cuenta != 0) {
        S.SetPosition(inicio);
        return false;
    }
    return true;
}

bool TAnimadorDisenable::GuardarControles(TDatosEnMemoria& S)
{
    S.EscribirEntero(kBytesIndiceVacio);
    S.EscribirEntero(0);
    S.EscribirEntero(0);
    return true;
}

bool TAnimadorDisenable::RegistroSinControles(const std::vector<uint8_t>& Registro)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Registro.data(), static_cast<int64_t>(Registro.size()));
    s.SetPosition(16);
    std::string texto;
    double fecha = 0;
    if (!s.LeerCadenaCompleta(texto) || !s.LeerCadenaCompleta(texto) ||
        !s.LeerPuntero(&fecha, sizeof fecha) || s.BytesRestantes() < 12)
        return false;
    const int32_t largoIndice = s.LeerEntero();
    const int32_t largoDatos = s.LeerEntero();
    const int32_t cuenta = s.LeerEntero();
    return largoIndice == kBytesIndiceVacio && largoDatos == 0 && cuenta == 0;
}
