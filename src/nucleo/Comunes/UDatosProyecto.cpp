/*
 * Holds the lists and administration record of a model and runs the password requests around them.
 * A new password arrives as plain text in the record's password field, from the event or the
 * dialog, and TomarDatosAdministracion encodes it before storing. PedirContrasena encodes each
 * typed text the same way and compares the encoded fields. DatosAdministracion puts a marker in
 * place of the stored field, and TomarDatosAdministracion takes that marker as a request to keep
 * the password.
 */
#include "Comunes/UDatosProyecto.h"

#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UWin1252.h"

#include <algorithm>
#include <atomic>
#include <thread>

static constexpr int kIntentosContrasena = 3;

/// What DatosAdministracion shows in place of the stored password: the byte after the zero
/// keeps any typed text from looking like it.
static const TPassWord kContrasenaOculta = {'*', '*', '*', '*', '*', '*', '*', '*', 0, 1};

TPassWord CodificarContrasena(const std::string& Texto)
{
    const size_t n = std::min(Texto.size(), TPassWord().size());
    unsigned suma = 0;
    for (size_t i = 0; i < n; ++i)
        suma += static_cast<uint8_t>(Texto[i]);
    TPassWord r{};
    if (n == 0)
        return r;
    // For "abc" the codes 97, 98 and 99 sum to 294, so byte 0 is 38; byte 1 is 97 + 294 = 391,
    // kept as 135, and byte 2 is 98 + 294 = 392, kept as 136. The last code has no byte of its own
    // and enters through the sum.
    r[0] = static_cast<uint8_t>(suma);
    for (size_t k = 1; k < n; ++k)
        r[k] = static_cast<uint8_t>(static_cast<uint8_t>(Texto[k - 1]) + suma);
    return r;
}

std::string TextoDeContrasena(const TPassWord& Campo)
{
    // A field with all ten bytes in use has no closing zero; find then answers the end and the
    // whole field is the text.
    return std::string(Campo.begin(), std::find(Campo.begin(), Campo.end(), 0));
}

bool ContrasenaAdmitida(const std::string& Texto)
{
    // Two characters of code 128 sum to 256, which gives a first byte of 0, the mark for no
    // password, so they are refused.
    return Texto.empty() || CodificarContrasena(Texto)[0] != 0;
}

std::string TextoContrasenaNoAdmitida()
{
    return Utf8AWin1252("Esta contraseña no protegería el modelo: elija otra");
}

static TDialogoAdministracion& DialogoAdministracion()
{
    // Built at the first call, so installing a dialog during the start-up of another static object
    // finds it ready.
    static TDialogoAdministracion dialogo;
    return dialogo;
}

void InstalarDialogoAdministracion(TDialogoAdministracion Dialogo)
{
    DialogoAdministracion() = std::move(Dialogo);
}

// ---------------------------------------------------------------------------------------------
// TDatosProyecto

static std::atomic<int64_t> gPausaContrasenaInicial{
    TDatosProyecto::kPausaContrasenaIncorrecta.count()};

void TDatosProyecto::SetPausaContrasenaInicial(std::chrono::milliseconds Pausa)
{
    gPausaContrasenaInicial = Pausa.count();
}

TDatosProyecto::TDatosProyecto()
    : FPausaContrasena(std::chrono::milliseconds(gPausaContrasenaInicial.load()))
{
    FAdministracion.Titulo = "Sin Titulo";
    FAdministracion.Descripcion = Utf8AWin1252("<< Sin Descripción >>");
    FAdministracion.Autor = "Desconocido";
    // A separate copy: TomarDatosAdministracion changes FAdministracion alone, so SoloLectura and
    // PermitirCrearAnimadores do not follow newly confirmed restrictions by themselves.
    FInternoProteccion = FAdministracion.Proteccion;
}

TDatosProyecto::~TDatosProyecto() = default;

void TDatosProyecto::SetListaElementos(std::unique_ptr<TListaElementosDinamico> Lista)
{
    // The old elements are freed here, so items of the other lists that borrow them must not be
    // used afterwards.
    FListaElementos = std::move(Lista);
}

void TDatosProyecto::SetListaEscenarios(std::unique_ptr<TListaEscenarios> Lista)
{
    FListaEscenarios = std::move(Lista);
}

void TDatosProyecto::SetListaLinea(std::unique_ptr<TListaLineaDinamico> Lista)
{
    FListaLinea = std::move(Lista);
}

void TDatosProyecto::SetListaSector(std::unique_ptr<TLista> Lista)
{
    FListaSector = std::move(Lista);
}

void TDatosProyecto::SetOnSolicitarContrasena(TEventoSolicitarContrasena Evento)
{
    FOnSolicitarContrasena = std::move(Evento);
}

void TDatosProyecto::SetOnSolicitarDatosAdministracion(TEventoSolicitarAdministracion Evento)
{
    FOnSolicitarDatosAdministracion = std::move(Evento);
}

TAdministracion TDatosProyecto::DatosAdministracion() const
{
    TAdministracion r = FAdministracion;
    r.Proteccion.PassWord = kContrasenaOculta;
    return r;
}

std::vector<std::string> TDatosProyecto::ObtenerTrayectorias() const
{
    if (!FListaElementos)
        return {};
    return FListaElementos->ObtenerListaElementos(true);
}

bool TDatosProyecto::PedirContrasena(bool AlCargar)
{
    // The stored record decides, not the restrictions in force.
    return PedirContrasena(AlCargar, FAdministracion.Proteccion);
}

std::optional<std::string> TDatosProyecto::SolicitarContrasena()
{
    if (!FOnSolicitarContrasena)
        return PuertoContrasena().PedirContrasena();
    // A handler that returns without setting cancelado has made an attempt, even when it leaves
    // the text empty.
    std::string texto;
    bool cancelado = false;
    FOnSolicitarContrasena(*this, texto, cancelado);
    if (cancelado)
        return std::nullopt;
    return texto;
}

bool TDatosProyecto::PedirContrasena(bool AlCargar, const TProteccion& Proteccion)
{
    // With only Escritura set, loading asks nothing, while the administration command asks for the
    // password.
    const bool restringido =
        AlCargar ? Proteccion.Ver
                 : Proteccion.Escritura || Proteccion.Ver || Proteccion.CrearAnimadores;
    if (Proteccion.PassWord[0] == 0 || !restringido)
        return true;
    for (int intento = 0; intento < kIntentosContrasena; ++intento) {
        const std::optional<std::string> texto = SolicitarContrasena();
        // Cancelling ends the request at once, without a message or the remaining attempts.
        if (!texto)
            return false;
        if (CodificarContrasena(*texto) == Proteccion.PassWord)
            return true;
        MostrarError(1007, "");
        // Blocks the calling thread, after the third wrong password too.
        if (FPausaContrasena.count() > 0)
            std::this_thread::sleep_for(FPausaContrasena);
    }
    return false;
}

bool TDatosProyecto::TomarDatosAdministracion(const TAdministracion& Datos)
{
    // The marker is tested first because it is not a typed text. The check comes before any
    // assignment, so a refused password leaves the whole record as it was.
    if (Datos.Proteccion.PassWord != kContrasenaOculta &&
        !ContrasenaAdmitida(TextoDeContrasena(Datos.Proteccion.PassWord))) {
        MostrarError(1054, TextoContrasenaNoAdmitida());
        return false;
    }
    // Saved before the record is overwritten, since Datos brings the marker or plain text in this
    // field, never the encoded password.
    const TPassWord anterior = FAdministracion.Proteccion.PassWord;
    FAdministracion = Datos;
    // A dialog confirmed without a new password hands back the field as it was shown.
    FAdministracion.Proteccion.PassWord =
        Datos.Proteccion.PassWord == kContrasenaOculta
            ? anterior
            : CodificarContrasena(TextoDeContrasena(Datos.Proteccion.PassWord));
    return true;
}

bool TDatosProyecto::SolicitarDatosAdministracion()
{
    if (FOnSolicitarDatosAdministracion) {
        // The handler gets an empty record, not the current one: a field it leaves alone is stored
        // empty, and an empty password field removes the password. To keep the present values it
        // can start from DatosAdministracion of its Sender.
        TAdministracion datos;
        bool cancelado = false;
        FOnSolicitarDatosAdministracion(*this, datos, cancelado);
        if (cancelado)
            return false;
        return TomarDatosAdministracion(datos);
    }
    TAdministracion datos = DatosAdministracion();
    const TDialogoAdministracion& dialogo = DialogoAdministracion();
    // The dialog is tested before the call because calling an empty std::function throws. It edits
    // the masked copy, so cancelling leaves the stored record unchanged.
    if (!dialogo || !dialogo(*this, datos))
        return false;
    return TomarDatosAdministracion(datos);
}
