/*
 * Holds the running program's version, turns it into display texts and moves it to and from a
 * fixed byte record. The default constructor of TVersion sets the running values, while
 * CargarDatosDeStream replaces them with those of a stream, so a loaded version belongs in an
 * object of its own. The number texts build on one another, from VersionNumeroM up to
 * VersionNumeroMMRB.
 */
#include "Comunes/UVersiones.h"

#include "Comunes/UDatosMemoria.h"

#include <algorithm>
#include <cstring>

// Written byte by byte, so the layout depends on neither the compiler's padding nor the machine's
// byte order. Bytes 13 and 27 stay 0; build 176 is stored as 0xB0, 0x00.
std::array<uint8_t, TTRVVersion::kBytes> TTRVVersion::Bytes() const
{
    std::array<uint8_t, kBytes> b{};
    std::memcpy(b.data(), ID.data(), 10);
    b[10] = MajorV;
    b[11] = MinorV;
    b[12] = RevChar;
    b[14] = static_cast<uint8_t>(Compilacion);
    b[15] = static_cast<uint8_t>(Compilacion >> 8);
    std::memcpy(b.data() + 16, Fecha.data(), 10);
    b[26] = Tipo;
    return b;
}

TTRVVersion TTRVVersion::DeBytes(const std::array<uint8_t, kBytes>& b)
{
    TTRVVersion v;
    std::memcpy(v.ID.data(), b.data(), 10);
    v.MajorV = b[10];
    v.MinorV = b[11];
    v.RevChar = b[12];
    v.Compilacion = static_cast<uint16_t>(b[14] | (b[15] << 8));
    std::memcpy(v.Fecha.data(), b.data() + 16, 10);
    v.Tipo = b[26];
    return v;
}

bool TTRVVersion::operator==(const TTRVVersion& o) const
{
    // The character fields are compared whole, so bytes after a terminating zero count too.
    return ID == o.ID && MajorV == o.MajorV && MinorV == o.MinorV && RevChar == o.RevChar &&
           Compilacion == o.Compilacion && Fecha == o.Fecha && Tipo == o.Tipo;
}

TVersion::TVersion()
{
    std::memcpy(FTRVVersion.ID.data(), "Tarvesino", 9);  // the tenth byte stays 0
    FTRVVersion.MajorV = 4;
    FTRVVersion.MinorV = 7;
    FTRVVersion.RevChar = 2;
    FTRVVersion.Compilacion = 176;
    // Fills all ten places and leaves no terminating zero, which is why Fecha measures the field
    // with strnlen.
    std::memcpy(FTRVVersion.Fecha.data(), "2021/01/15", 10);
    FTRVVersion.Tipo = static_cast<uint8_t>(TTipoVersion::tvBeta);
}

void TVersion::GuardarDatosAStream(TDatosEnMemoria& Cual_Stream) const
{
    const auto b = FTRVVersion.Bytes();
    Cual_Stream.EscribirPuntero(b.data(), b.size());
}

bool TVersion::CargarDatosDeStream(TDatosEnMemoria& Cual_Stream)
{
    std::array<uint8_t, TTRVVersion::kBytes> b{};
    // Clamped to one record, so that later data in the stream is left unread.
    const int64_t leer = std::clamp<int64_t>(Cual_Stream.BytesRestantes(), 0, TTRVVersion::kBytes);
    const bool completo = leer == TTRVVersion::kBytes;
    if (leer > 0 && !Cual_Stream.LeerPuntero(b.data(), leer))
        b.fill(0);
    // A short entry is no version record: zeros, never the running version by chance.
    if (!completo)
        b.fill(0);
    FTRVVersion = TTRVVersion::DeBytes(b);
    return completo;
}

std::string TVersion::Nombre() const
{
    const auto& id = FTRVVersion.ID;
    return std::string(id.data(), strnlen(id.data(), id.size()));
}

std::string TextoTipoVersion(uint8_t Tipo)
{
    // Indexed by the stored ordinal: the order must follow TTipoVersion.
    static const char* const kTextos[] = {"Desarrollo", "Privada", "Alfa", "Prueba",
                                          "PreBeta", "Beta", "Candidata", "Final"};
    return Tipo < std::size(kTextos) ? kTextos[Tipo] : "Desconocido";
}

std::string TVersion::TipoVersion() const
{
    return TextoTipoVersion(FTRVVersion.Tipo);
}

std::string TVersion::VersionNumeroM() const
{
    return std::to_string(FTRVVersion.MajorV);
}

std::string TVersion::VersionNumeroMM() const
{
    return VersionNumeroM() + "." + std::to_string(FTRVVersion.MinorV);
}

std::string TVersion::VersionNumeroMMR() const
{
    return VersionNumeroMM() + "." + std::to_string(FTRVVersion.RevChar);
}

std::string TituloPrograma()
{
    return "Tarvesino " + Version().VersionNumeroMMR();
}

std::string TVersion::VersionNumeroMMRB() const
{
    return VersionNumeroMMR() + " (Build " + std::to_string(FTRVVersion.Compilacion) + ")";
}

std::string TVersion::Fecha() const
{
    const auto& f = FTRVVersion.Fecha;
    return std::string(f.data(), strnlen(f.data(), f.size()));
}

// Picks the parts by position from "yyyy/mm/dd": "2021/01/15" gives "Enero 15 de 2021". Each
// length check guards its substr, so a short date loses parts and an empty one gives an empty
// text.
std::string TVersion::FechaLarga() const
{
    static const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril",
                                         "Mayo", "Junio", "Julio", "Agosto",
                                         "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    const std::string fecha = Fecha();
    std::string r;
    if (fecha.size() > 6) {
        const std::string mes = fecha.substr(5, 2);
        int n = -1;
        if (mes.size() == 2 && mes[0] >= '0' && mes[0] <= '9' && mes[1] >= '0' && mes[1] <= '9')
            n = (mes[0] - '0') * 10 + (mes[1] - '0');
        // A month outside 1 to 12, or one that is not two digits, shows as this filler.
        r += (n >= 1 && n <= 12) ? kMeses[n - 1] : "XXXXXXX";
        r += " ";
    }
    if (fecha.size() > 9)
        r += fecha.substr(8, 2);
    if (fecha.size() > 3)
        r += " de " + fecha.substr(0, 4);
    return r;
}

const TVersion& Version()
{
    // Built at the first call, which C++ makes safe between threads, and constant from then on.
    static const TVersion v;
    return v;
}
