#pragma once

#include "Comunes/UDatosProyecto.h"

#include <cstdint>
#include <filesystem>
#include <string>

class TDatosEnMemoria;
class TEmpaquetadorDeListas;

/// The cause shown for bytes that are no model this system reads.
inline constexpr const char* kTextoFormatoNoValido = "Formato de archivo no valido";

/// The project data that reads and writes the model stream: the administration header block
/// and the element, connection, scenario and sector lists in that order.
class TDatosProyectoTarvesino : public TDatosProyecto {
public:
    /// The header block: three texts, the 13-byte protection record, 100 zero bytes.
    static constexpr int kBytesReservadosCabecera = 100;

    /// Reads the file's model stream (or the older 2.0 file). One message naming the file:
    /// 1006 with the system's text when the file cannot be read; 1042 with "Formato de archivo
    /// no valido" when it is no model (and 1037's text when it is a 2.0 file of another
    /// version); none when the password was not given; the notice 1058 when a 2.0 file was
    /// read.
    [[nodiscard]] bool Abrir(const std::filesystem::path& Archivo, TErrorCarga& TipoErrorProducido,
                             bool LiberandoContrasena) override;
    /// Abrir without its messages, for a caller that shows one of its own: Causa gets the
    /// text Abrir would show (the system's text, or "Formato de archivo no valido").
    [[nodiscard]] bool AbrirSinMensajes(const std::filesystem::path& Archivo,
                                        TErrorCarga& TipoErrorProducido, bool LiberandoContrasena,
                                        std::string& Causa);
    /// Reads a model stream at Cual_Espacio's position. The lists, the administration record
    /// and the restrictions change only when the whole model was read and fixed up, and only
    /// then; no message is shown but the password request's. With LiberandoContrasena the
    /// project loaded keeps neither its restrictions nor its password.
    [[nodiscard]] bool CargarDesdeEspacio(TDatosEnMemoria& Cual_Espacio,
                                          TErrorCarga& TipoErrorProducido,
                                          bool LiberandoContrasena) override;
    /// Why the last CargarDesdeEspacio failed when the stream was a model holding something
    /// this system cannot read (a kind of element it has no class for), naming it; empty
    /// after a success or any other failure.
    const std::string& CausaCarga() const { return FCausaCarga; }
    /// Replaces the file by the model stream, never leaving it half written. False, with
    /// message 1041, when the model cannot be written; raises TErrorFis with the system's text
    /// when the file cannot.
    [[nodiscard]] bool Guardar(const std::filesystem::path& Archivo) override;
    /// Appends the model stream at Cual_Espacio's position; all four lists must be present.
    [[nodiscard]] bool GuardarAEspacio(TDatosEnMemoria& Cual_Espacio) override;
    /// Asks the password when a restriction is stored, lifts the restrictions of the open
    /// project, then has the administration data edited (the event, else the installed
    /// dialog); true when they were confirmed.
    bool VerAdministracion() override;
    /// Empties the four lists, the texts of the administration record and its protection.
    void DescargarInformacion() override;

    /// What became of reading a 2.0 file.
    enum class TLecturaTrv20 : uint8_t {
        NoIntentada,
        VersionIncorrecta,  // the header is not version 2.0's
        Danada,             // a 2.0 file that cannot be read whole
        Leida,
    };

    /// Reads a 2.0 file in place of the model: message 1006 with the system's text when the
    /// file cannot be read, 1037 when it is no 2.0 file, the notice 1058 when it was read.
    /// False, the model as it was, for any file that was not read whole.
    [[nodiscard]] virtual bool AbrirTrv20(const std::filesystem::path& Archivo);
    /// Reads the 2.0 file at S's position into the lists (sectors emptied, as the format has
    /// none), fixes its references up and rewrites its table and delay calls; title,
    /// description and author become the project's. No message; unless the answer is Leida
    /// the lists and the administration record are as they were.
    [[nodiscard]] TLecturaTrv20 CargarTrv20(TDatosEnMemoria& S);
    virtual bool OperacionVacia() { return false; }
    /// Reads the header block into the administration record, asks the password in loading
    /// mode and sets the restrictions in force; answers whether the password was given.
    /// Raises TErrorFis for a damaged block.
    [[nodiscard]] virtual bool LeerCabecera(TDatosEnMemoria& S, bool LiberandoContrasena);
    virtual void EscribirCabecera(TDatosEnMemoria& S) const;
    /// Loads the element, connection and scenario lists from pairs Indice to Indice+2 and the
    /// sector list, when present, from Indice+3. False when a pair is missing; Indice then
    /// moves on by 4 unless one of the first three was missing.
    [[nodiscard]] virtual bool RecuperarListas(TEmpaquetadorDeListas& Empaquetador, int& Indice);

    /// The fix-up pass after a stream was read, when the element, connection and scenario
    /// lists all were: positions become objects, connections are told to recompute their
    /// drawing, repeated incoming connections go. False at the first reference that names no
    /// fitting object (the lists are then half fixed and must be thrown away).
    [[nodiscard]] bool ArreglarPunteros();

private:
    std::string FCausaCarga;

    bool AbrirArchivo(const std::filesystem::path& Archivo, TErrorCarga& TipoErrorProducido,
                      bool LiberandoContrasena, std::string& Causa, TLecturaTrv20& Trv20);
};
