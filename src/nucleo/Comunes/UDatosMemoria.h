#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TObjeto;

/// The in-memory binary stream every stored object writes to and reads from: a growable byte
/// buffer with a position and typed little-endian primitives. Reads never pass the end: a
/// refused read reads nothing and leaves the position where it was.
class TDatosEnMemoria {
public:
    static constexpr int32_t kLargoMaximoCadena = 32767;

    int64_t Size() const { return static_cast<int64_t>(FDatos.size()); }
    int64_t Position() const { return FPosicion; }
    /// Any position; a write beyond the end fills the gap with zeros. A negative position is
    /// kept so that a caller who computed it gets refused reads rather than the start's bytes;
    /// writing there raises TErrorProgramacion.
    void SetPosition(int64_t Posicion);
    int64_t BytesRestantes() const
    {
        return FPosicion >= 0 && FPosicion < Size() ? Size() - FPosicion : 0;
    }
    void Clear();
    /// Truncates or extends (with zeros); the position is kept.
    void SetSize(int64_t Tamano);
    const std::vector<uint8_t>& Datos() const { return FDatos; }

    void EscribirEntero(int32_t Valor);
    void EscribirExtended(double Valor);
    void EscribirBoolean(bool Valor);
    /// A 16-bit length and the bytes; a text above 32,767 bytes is cut to that length.
    void EscribirCadena(const std::string& Valor);
    void Escribir_Blancos(int32_t Cuantos_Blancos);
    void EscribirPuntero(const void* Valor, int64_t Bytes);

    /// Reads Bytes bytes only when they are all there (never at a negative position); otherwise
    /// false, nothing changes.
    bool LeerPuntero(void* Valor, int64_t Bytes);
    int32_t LeerEntero();     // 0 when refused
    double LeerExtended();    // 0.0 when refused
    bool LeerBoolean();       // false when refused
    std::string LeerCadena(); // the bytes that are there when the length runs past the end
    /// A text read only when all its bytes are there (a negative length is an empty text);
    /// otherwise false and the position is unchanged. For readers that must refuse a cut record.
    [[nodiscard]] bool LeerCadenaCompleta(std::string& Texto);
    void Leer_Blancos(int32_t Cuantos_Blancos);

    /// Copies Count bytes from Source's position (0 copies nothing); answers the count copied.
    int64_t CopyFrom(TDatosEnMemoria& Source, int64_t Count);

    /// The extra object handed to loaders (the project's data); never owned.
    TObjeto* ObjetoEspecialAdicional() const { return FObjetoEspecialAdicional; }
    void SetObjetoEspecialAdicional(TObjeto* Objeto) { FObjetoEspecialAdicional = Objeto; }

    /// The whole content onto the clipboard under "CF_TRV35" / "CF_TRV35I"; never raises.
    bool EscribirEnPortaPapeles();
    bool EscribirEnPortaPapelesInfluencias();
    /// Replaces the content by the clipboard's data of that format, position 0; false and
    /// unchanged when there is none.
    bool LeerDesdePortaPapeles();
    bool LeerDesdePortaPapelesInfluencias();

private:
    bool EscribirEnPortaPapelesFormato(const char* Formato);
    bool LeerDesdePortaPapelesFormato(const char* Formato);

    std::vector<uint8_t> FDatos;
    int64_t FPosicion = 0;
    TObjeto* FObjetoEspecialAdicional = nullptr;
};

bool HayDatosEnPortaPapeles();
bool HayDatosEnPortaPapelesInfluencias();

/// Called with the original length when EscribirCadena cuts a text; the event log hooks it.
using TAvisoCadenaCortada = void (*)(int64_t Largo);
void InstalarAvisoCadenaCortada(TAvisoCadenaCortada Aviso);
