#pragma once

#include "Comunes/UDatosProyecto.h"

#include <cstdint>
#include <filesystem>
#include <string>

class TDatosEnMemoria;
class TEmpaquetadorDeListas;

/// The project data that reads and writes the model stream: the administration header block
/// and the element, connection, scenario and sector lists in that order.
class TDatosProyectoTarvesino : public TDatosProyecto {
public:
    /// The header block: three texts, the 13-byte protection record, 100 zero bytes.
    static constexpr int kBytesReservadosCabecera = 100;

    /// Reads the file's model stream (or the older 2.0 file). Messages: 1006 with the system's
    /// text when the file cannot be read; 1042 with "Formato de archivo no valido" when it is
    /// no model; none when the password was not given.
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

    /// The older 2.0 file; here nothing reads it and the answer is false.
    [[nodiscard]] virtual bool AbrirTrv20(const std::filesystem::path& Archivo);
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
};
