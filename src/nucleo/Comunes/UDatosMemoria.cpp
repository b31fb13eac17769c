/*
 * Keeps a byte vector and one position that reads and writes share, so a caller must move the
 * position back before reading what it wrote. The typed writes go through EscribirPuntero, which
 * grows the buffer, and the typed reads through LeerPuntero, which checks the bounds. The values
 * carry no type marks: a reader must ask for them in the order and with the types they were
 * written in. The clipboard functions hand over or replace the whole buffer and turn exceptions
 * into false.
 */
#include "Comunes/UDatosMemoria.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UExtended.h"
#include "Comunes/UPuertoPortapapeles.h"

#include <algorithm>
#include <cstring>
#include <new>

// One hook for the whole process, shared by the streams; while it is null a text is cut without
// notice.
static TAvisoCadenaCortada gAvisoCadenaCortada = nullptr;

void InstalarAvisoCadenaCortada(TAvisoCadenaCortada Aviso)
{
    gAvisoCadenaCortada = Aviso;
}

void TDatosEnMemoria::SetPosition(int64_t Posicion)
{
    FPosicion = Posicion;
}

// Called before the buffer is resized, so a refused write leaves the content unchanged.
static void AsegurarPosicionEscritura(int64_t Posicion)
{
    Asegurar(Posicion >= 0, "Error Programacion: escritura en una posición negativa del flujo");
}

void TDatosEnMemoria::Clear()
{
    // The extra object set for loaders survives a Clear.
    FDatos.clear();
    FPosicion = 0;
}

void TDatosEnMemoria::SetSize(int64_t Tamano)
{
    // A negative size counts as 0. The position may now lie past the end, where reads are refused
    // and the next write fills the gap.
    FDatos.resize(static_cast<size_t>(std::max<int64_t>(Tamano, 0)), 0);
}

void TDatosEnMemoria::EscribirPuntero(const void* Valor, int64_t Bytes)
{
    // An empty write returns before the position check: it does not raise, grow the buffer or
    // touch Valor.
    if (Bytes <= 0)
        return;
    AsegurarPosicionEscritura(FPosicion);
    // With 4 bytes stored and the position at 10, writing 2 bytes gives fin 12: bytes 4 to 9
    // become zeros and the data goes to 10 and 11. Valor must not point into FDatos, because the
    // resize may move it.
    const int64_t fin = FPosicion + Bytes;
    if (fin > Size())
        FDatos.resize(static_cast<size_t>(fin), 0);
    std::memcpy(FDatos.data() + FPosicion, Valor, static_cast<size_t>(Bytes));
    FPosicion = fin;
}

void TDatosEnMemoria::EscribirEntero(int32_t Valor)
{
    // Unsigned, so that the shifts are the same for negative values: 258 is stored as 02 01 00 00
    // and -2 as FE FF FF FF.
    const auto u = static_cast<uint32_t>(Valor);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    EscribirPuntero(b, 4);
}

void TDatosEnMemoria::EscribirExtended(double Valor)
{
    const TBytesExtended b = CodificarExtended(Valor);
    EscribirPuntero(b.data(), b.size());
}

void TDatosEnMemoria::EscribirBoolean(bool Valor)
{
    const uint8_t b = Valor ? 1 : 0;
    EscribirPuntero(&b, 1);
}

void TDatosEnMemoria::EscribirCadena(const std::string& Valor)
{
    int64_t largo = static_cast<int64_t>(Valor.size());
    // The readers take the length as a signed 16-bit number, hence the limit. A text of 40000
    // bytes is announced with 40000, then stored as length 32767 (FF 7F) and its first 32767
    // bytes.
    if (largo > kLargoMaximoCadena) {
        if (gAvisoCadenaCortada)
            gAvisoCadenaCortada(largo);
        largo = kLargoMaximoCadena;
    }
    const auto u = static_cast<uint16_t>(largo);
    const uint8_t b[2] = {uint8_t(u), uint8_t(u >> 8)};
    EscribirPuntero(b, 2);
    EscribirPuntero(Valor.data(), largo);
}

void TDatosEnMemoria::Escribir_Blancos(int32_t Cuantos_Blancos)
{
    if (Cuantos_Blancos <= 0)
        return;
    AsegurarPosicionEscritura(FPosicion);
    const int64_t fin = FPosicion + Cuantos_Blancos;
    if (fin > Size())
        FDatos.resize(static_cast<size_t>(fin), 0);
    // Bytes already stored in the range are overwritten with zeros, not skipped.
    std::fill(FDatos.begin() + FPosicion, FDatos.begin() + fin, uint8_t{0});
    FPosicion = fin;
}

bool TDatosEnMemoria::LeerPuntero(void* Valor, int64_t Bytes)
{
    // Written as a subtraction so that no position + size can overflow.
    if (Bytes < 0 || FPosicion < 0 || FPosicion > Size() || Bytes > Size() - FPosicion)
        return false;
    // A read of 0 bytes succeeds at a position from 0 to Size and leaves Valor alone.
    if (Bytes > 0)
        std::memcpy(Valor, FDatos.data() + FPosicion, static_cast<size_t>(Bytes));
    FPosicion += Bytes;
    return true;
}

int32_t TDatosEnMemoria::LeerEntero()
{
    uint8_t b[4];
    if (!LeerPuntero(b, 4))
        return 0;
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 128 or more
    // would not fit after moving 24 bits.
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

double TDatosEnMemoria::LeerExtended()
{
    TBytesExtended b;
    if (!LeerPuntero(b.data(), b.size()))
        return 0.0;
    return DecodificarExtended(b);
}

bool TDatosEnMemoria::LeerBoolean()
{
    // Starts at 0 because the answer of LeerPuntero is ignored: a refused read gives false. A
    // nonzero byte of whatever value reads as true.
    uint8_t b = 0;
    LeerPuntero(&b, 1);
    return b != 0;
}

std::string TDatosEnMemoria::LeerCadena()
{
    uint8_t b[2];
    if (!LeerPuntero(b, 2))
        return {};
    const auto largo = static_cast<int16_t>(uint16_t(b[0]) | uint16_t(b[1]) << 8);
    if (largo <= 0)
        return {};
    // With length 10 and 4 bytes left, the text is those 4 and the position ends at Size.
    const int64_t presentes = std::min<int64_t>(largo, BytesRestantes());
    std::string r(reinterpret_cast<const char*>(FDatos.data() + FPosicion),
                  static_cast<size_t>(presentes));
    FPosicion += presentes;
    return r;
}

bool TDatosEnMemoria::LeerCadenaCompleta(std::string& Texto)
{
    const int64_t inicio = FPosicion;
    uint8_t b[2];
    if (!LeerPuntero(b, 2))
        return false;
    const auto largo = static_cast<int16_t>(uint16_t(b[0]) | uint16_t(b[1]) << 8);
    // A negative length passes this test and LeerCadena then gives an empty text. On refusal the
    // position goes back before the length and Texto is untouched.
    if (largo > BytesRestantes()) {
        FPosicion = inicio;
        return false;
    }
    FPosicion = inicio;
    Texto = LeerCadena();
    return true;
}

void TDatosEnMemoria::Leer_Blancos(int32_t Cuantos_Blancos)
{
    if (Cuantos_Blancos <= 0)
        return;
    // Stops at the end where LeerPuntero would refuse, so a short skip goes unreported.
    FPosicion += std::min<int64_t>(Cuantos_Blancos, BytesRestantes());
}

int64_t TDatosEnMemoria::CopyFrom(TDatosEnMemoria& Source, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const int64_t n = std::min(Count, Source.BytesRestantes());
    if (n == 0)
        return 0;
    // Source and target are the same place here, so the bytes are rewritten onto themselves and
    // the position advances once. The temporary keeps memcpy from getting overlapping ranges.
    if (&Source == this) {
        const std::vector<uint8_t> copia(FDatos.begin() + FPosicion, FDatos.begin() + FPosicion + n);
        EscribirPuntero(copia.data(), n);
        return n;
    }
    EscribirPuntero(Source.FDatos.data() + Source.FPosicion, n);
    // Moved only after the write, so a write that raises leaves Source where it was.
    Source.FPosicion += n;
    return n;
}

bool TDatosEnMemoria::EscribirEnPortaPapelesFormato(const char* Formato)
{
    try {
        return PuertoPortapapeles().Escribir(Formato, FDatos, kTextoPortapapeles);
    } catch (...) {
        return false;
    }
}

bool TDatosEnMemoria::LeerDesdePortaPapelesFormato(const char* Formato)
{
    try {
        auto datos = PuertoPortapapeles().Leer(Formato);
        if (!datos)
            return false;
        // Replaced only once the data has arrived, so a failed read keeps the old content and
        // position.
        FDatos = std::move(*datos);
        FPosicion = 0;
        return true;
    } catch (...) {
        return false;
    }
}

bool TDatosEnMemoria::EscribirEnPortaPapeles()
{
    return EscribirEnPortaPapelesFormato(kFormatoTRV35);
}

bool TDatosEnMemoria::EscribirEnPortaPapelesInfluencias()
{
    return EscribirEnPortaPapelesFormato(kFormatoTRV35I);
}

bool TDatosEnMemoria::LeerDesdePortaPapeles()
{
    return LeerDesdePortaPapelesFormato(kFormatoTRV35);
}

bool TDatosEnMemoria::LeerDesdePortaPapelesInfluencias()
{
    return LeerDesdePortaPapelesFormato(kFormatoTRV35I);
}

static bool HayDatosFormato(const char* Formato)
{
    // Failing to reach the clipboard counts as having no data.
    try {
        return PuertoPortapapeles().HayDatos(Formato);
    } catch (...) {
        return false;
    }
}

bool HayDatosEnPortaPapeles()
{
    return HayDatosFormato(kFormatoTRV35);
}

bool HayDatosEnPortaPapelesInfluencias()
{
    return HayDatosFormato(kFormatoTRV35I);
}
