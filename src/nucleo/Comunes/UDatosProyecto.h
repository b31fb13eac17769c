#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UObjeto.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDatosEnMemoria;
class TDatosProyecto;
class TLista;
class TListaEscenarios;

/// The encoded project password; a zero first byte means that no password is set.
using TPassWord = std::array<uint8_t, 10>;

/// The restrictions of a project and its password, written raw (13 bytes).
struct TProteccion {
    static constexpr int kBytes = 13;

    bool Escritura = false;       // the model may not be changed
    bool Ver = false;             // the model may not be viewed
    bool CrearAnimadores = false; // no new result windows may be created
    TPassWord PassWord{};

    friend bool operator==(const TProteccion&, const TProteccion&) = default;
};

struct TAdministracion {
    std::string Titulo;
    std::string Descripcion;
    std::string Autor;
    TProteccion Proteccion;

    friend bool operator==(const TAdministracion&, const TAdministracion&) = default;
};

/// The program's own scrambling of the stored password: byte 0 is the sum S of the character
/// codes mod 256, byte k (1 to n-1) is code k-1 plus S mod 256, the rest zero. Only the first
/// 10 characters count; an empty text gives no password.
TPassWord CodificarContrasena(const std::string& Texto);
/// The plain text held in a password field: up to its first zero byte.
std::string TextoDeContrasena(const TPassWord& Campo);
/// Whether Texto may be set as the project password: no text (no password), or one whose
/// character codes do not sum to a multiple of 256, which the scrambling would store as no
/// password at all.
bool ContrasenaAdmitida(const std::string& Texto);
/// The extra text of message 1054 when a password is refused (Windows-1252).
std::string TextoContrasenaNoAdmitida();

/// Why a load failed (the stored codes of the project's callers).
enum class TErrorCarga : uint8_t {
    Ninguno = 0,
    NoSeAbre = 1,      // the file cannot be opened
    NoEsModelo = 2,    // the content is not a readable model
    SinContrasena = 3, // the password was not given
};

/// The administration dialog: shows Datos and answers true, with Datos as confirmed (its
/// password field holding the plain text), when the user accepts.
using TDialogoAdministracion =
    std::function<bool(TDatosProyecto& Proyecto, TAdministracion& Datos)>;
/// Installs the dialog (an empty one: without a dialog every request is cancelled).
void InstalarDialogoAdministracion(TDialogoAdministracion Dialogo);

/// One model: its element, connection, scenario and sector lists and its administration
/// record. It is attached to the streams of a model, whose references are positions in its
/// lists.
class TDatosProyecto : public TObjeto, public IListasProyecto {
public:
    using TEventoSolicitarContrasena =
        std::function<void(TDatosProyecto& Sender, std::string& Contrasena, bool& Cancelado)>;
    using TEventoSolicitarAdministracion = std::function<void(
        TDatosProyecto& Sender, TAdministracion& DatosAdministracion, bool& Cancelado)>;

    static constexpr auto kPausaContrasenaIncorrecta = std::chrono::milliseconds(300);

    /// No lists (whoever creates the project data hands it its four lists); title "Sin
    /// Titulo", description "<< Sin Descripción >>", author "Desconocido", no restriction.
    TDatosProyecto();
    ~TDatosProyecto() override;
    TDatosProyecto(const TDatosProyecto&) = delete;
    TDatosProyecto& operator=(const TDatosProyecto&) = delete;

    TListaElementosDinamico* ListaElementos() const override { return FListaElementos.get(); }
    TListaLineaDinamico* ListaLinea() const override { return FListaLinea.get(); }
    TListaEscenarios* ListaEscenarios() const { return FListaEscenarios.get(); }
    TLista* ListaSector() const { return FListaSector.get(); }
    /// The project data takes the list; the one it held is freed.
    void SetListaElementos(std::unique_ptr<TListaElementosDinamico> Lista);
    void SetListaEscenarios(std::unique_ptr<TListaEscenarios> Lista);
    void SetListaLinea(std::unique_ptr<TListaLineaDinamico> Lista);
    void SetListaSector(std::unique_ptr<TLista> Lista);

    void SetOnSolicitarContrasena(TEventoSolicitarContrasena Evento);
    void SetOnSolicitarDatosAdministracion(TEventoSolicitarAdministracion Evento);

    /// The stored record (the password encoded).
    const TAdministracion& Administracion() const { return FAdministracion; }
    void SetAdministracion(const TAdministracion& Valor) { FAdministracion = Valor; }
    /// The restrictions in force while the project is open.
    const TProteccion& InternoProteccion() const { return FInternoProteccion; }
    /// A copy of Administracion whose password field holds "********", a zero byte and a byte
    /// 1: no typed text gives that field, so a password typed as "********" is set like any
    /// other, and only a field handed back as it was shown keeps the stored password.
    TAdministracion DatosAdministracion() const;
    bool SoloLectura() const { return FInternoProteccion.Escritura; }
    bool PermitirCrearAnimadores() const { return !FInternoProteccion.CrearAnimadores; }

    /// The element names without submodels and clones; none without an element list.
    std::vector<std::string> ObtenerTrayectorias() const;

    /// Reads the model file; on failure TipoErrorProducido tells why and the lists are as they
    /// were.
    [[nodiscard]] virtual bool Abrir(const std::filesystem::path& Archivo,
                                     TErrorCarga& TipoErrorProducido, bool LiberandoContrasena) = 0;
    [[nodiscard]] virtual bool CargarDesdeEspacio(TDatosEnMemoria& Cual_Espacio,
                                                  TErrorCarga& TipoErrorProducido,
                                                  bool LiberandoContrasena) = 0;
    [[nodiscard]] virtual bool Guardar(const std::filesystem::path& Archivo) = 0;
    [[nodiscard]] virtual bool GuardarAEspacio(TDatosEnMemoria& Cual_Espacio) = 0;
    /// The administration command; true when the user confirmed new data.
    virtual bool VerAdministracion() = 0;
    virtual void DescargarInformacion() = 0;

    /// Asks for the password when one is set and a restriction calls for it (loading: Ver;
    /// administration: any of the three): at most three attempts, message 1007 after each
    /// wrong one. True when no password is needed or the right one was given.
    bool PedirContrasena(bool AlCargar);
    /// The wait after a wrong password (tests set it to 0).
    void SetPausaContrasena(std::chrono::milliseconds Pausa) { FPausaContrasena = Pausa; }
    /// The wait project data created from now on starts with, submodels' own included (tests
    /// and fuzzing set it to 0); kPausaContrasenaIncorrecta at first.
    static void SetPausaContrasenaInicial(std::chrono::milliseconds Pausa);

protected:
    /// The same against the given protection record.
    bool PedirContrasena(bool AlCargar, const TProteccion& Proteccion);
    /// Stores Datos (its password field holding the plain text) as the administration record,
    /// encoding the password; the field as DatosAdministracion shows it keeps the stored one.
    /// A password ContrasenaAdmitida refuses stores nothing: message 1054, and false.
    bool TomarDatosAdministracion(const TAdministracion& Datos);
    /// The event, else the installed dialog; true when the user confirmed and it was stored.
    bool SolicitarDatosAdministracion();

    TAdministracion FAdministracion;
    TProteccion FInternoProteccion;

private:
    /// One attempt: the event, else the port; nothing when cancelled.
    std::optional<std::string> SolicitarContrasena();

    // The element list is freed last: the other lists' items borrow its elements.
    std::unique_ptr<TListaElementosDinamico> FListaElementos;
    std::unique_ptr<TListaEscenarios> FListaEscenarios;
    std::unique_ptr<TListaLineaDinamico> FListaLinea;
    std::unique_ptr<TLista> FListaSector;
    TEventoSolicitarAdministracion FOnSolicitarDatosAdministracion;
    TEventoSolicitarContrasena FOnSolicitarContrasena;
    std::chrono::milliseconds FPausaContrasena;
};
