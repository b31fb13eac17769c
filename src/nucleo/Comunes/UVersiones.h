#pragma once

#include <array>
#include <cstdint>
#include <string>

class TDatosEnMemoria;

/// Release kinds, stored by ordinal; the running program is tvBeta (5).
enum class TTipoVersion : uint8_t { tvDesarrollo, tvPrivada, tvAlfa, tvPrueba, tvPreBeta, tvBeta,
                                    tvCandidata, tvFinal };

/// The 28-byte version record of project files (little-endian, two zero alignment bytes).
struct TTRVVersion {
    std::array<char, 10> ID{};
    uint8_t MajorV = 0;
    uint8_t MinorV = 0;
    uint8_t RevChar = 0;
    uint16_t Compilacion = 0;
    std::array<char, 10> Fecha{};
    uint8_t Tipo = 0;

    static constexpr int kBytes = 28;
    std::array<uint8_t, kBytes> Bytes() const;
    static TTRVVersion DeBytes(const std::array<uint8_t, kBytes>& Bytes);
    /// Equal in every field but the alignment bytes.
    bool operator==(const TTRVVersion& Otra) const;
};

/// The running program's version record and its texts.
class TVersion {
public:
    TVersion();  // the running values

    const TTRVVersion& TRVVersion() const { return FTRVVersion; }
    void GuardarDatosAStream(TDatosEnMemoria& Cual_Stream) const;
    /// Reads 28 bytes into the record. A shorter stream is read to its end and gives a record
    /// of zeros (an ID no program writes, so that it compares as another version) and false.
    bool CargarDatosDeStream(TDatosEnMemoria& Cual_Stream);

    std::string Nombre() const;
    std::string TipoVersion() const;
    std::string VersionNumeroM() const;
    std::string VersionNumeroMM() const;
    std::string VersionNumeroMMR() const;
    std::string VersionNumeroMMRB() const;
    std::string Fecha() const;
    std::string FechaLarga() const;

private:
    TTRVVersion FTRVVersion;
};

/// The process-wide running version.
const TVersion& Version();

/// The program's name and the version the about box shows ("Tarvesino 4.7.2"): the caption of
/// the message boxes and the title of printed documents.
std::string TituloPrograma();

/// The text of a release kind ("Beta" for tvBeta).
std::string TextoTipoVersion(uint8_t Tipo);
