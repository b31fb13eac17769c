#pragma once
// Project files damaged as a disk or a copy damages them: a byte flipped in an entry's stored
// bytes or in its encryption header, a byte of its name changed in the archive's directory.

#include "Comunes/UDatosMemoria.h"
#include "Principal/UCompresor.h"
#include "ApoyoVentanasProyecto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

inline std::string LeerArchivo(const std::filesystem::path& Ruta)
{
    std::ifstream f(Ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void EscribirArchivo(const std::filesystem::path& Ruta, const std::string& Bytes)
{
    std::ofstream(Ruta, std::ios::binary) << Bytes;
}

/// The content of one entry of a project file ("" when missing).
inline std::string Entrada(const std::filesystem::path& Archivo, const char* Nombre)
{
    TCompresor c(Archivo);
    TDatosEnMemoria s;
    c.SacarEspacio(s, Nombre);
    s.SetPosition(0);
    return Resto(s);
}

/// Flips a byte of the stored bytes of the entry Nombre, by default in the middle of what
/// follows its 12-byte encryption header: the entry no longer inflates or fails its checksum,
/// while the archive still lists it. Byte 11 is the header's check byte: the entry then no
/// longer opens with the archive password.
inline void DanarEntrada(const std::filesystem::path& Archivo, const std::string& Nombre,
                         std::optional<size_t> Byte = std::nullopt)
{
    std::string bytes = LeerArchivo(Archivo);
    const auto u16 = [&](size_t i) {
        return size_t(uint8_t(bytes[i])) | size_t(uint8_t(bytes[i + 1])) << 8;
    };
    for (size_t i = bytes.find("PK\x03\x04"); i != std::string::npos;
         i = bytes.find("PK\x03\x04", i + 4)) {
        if (i + 30 > bytes.size() || bytes.compare(i + 30, u16(i + 26), Nombre) != 0 ||
            u16(i + 26) != Nombre.size())
            continue;
        const size_t datos = i + 30 + u16(i + 26) + u16(i + 28);
        const size_t tamano = u16(i + 18) | u16(i + 20) << 16;
        ASSERT_GT(tamano, 12u + 2u) << Nombre;
        bytes[datos + Byte.value_or(12 + (tamano - 12) / 2)] ^= 0x55;
        EscribirArchivo(Archivo, bytes);
        return;
    }
    FAIL() << "sin entrada " << Nombre;
}

/// Gives the entry Nombre the name Nuevo (as long) in its own header and in the archive's
/// directory: the archive still reads, the entry under a name nobody asks for.
inline void RenombrarEntrada(const std::filesystem::path& Archivo, const std::string& Nombre,
                             const std::string& Nuevo)
{
    ASSERT_EQ(Nombre.size(), Nuevo.size());
    std::string bytes = LeerArchivo(Archivo);
    int cambios = 0;
    for (size_t i = bytes.find(Nombre); i != std::string::npos; i = bytes.find(Nombre, i + 1)) {
        bytes.replace(i, Nombre.size(), Nuevo);
        ++cambios;
    }
    ASSERT_EQ(cambios, 2) << Nombre;  // the local header and the directory
    EscribirArchivo(Archivo, bytes);
}

/// An entry as the file stores it: the header fields of the archive's directory that read it and
/// its stored bytes (compressed and encrypted).
struct TAlmacenada {
    uint16_t Metodo = 0;
    uint32_t Crc = 0;
    uint32_t Tamano = 0; // uncompressed
    std::string Datos;
    bool operator==(const TAlmacenada&) const = default;
};

/// The entry Nombre of Archivo as stored, read from the archive's directory; nothing when no
/// entry has that name.
inline std::optional<TAlmacenada> Almacenada(const std::filesystem::path& Archivo,
                                             const std::string& Nombre)
{
    const std::string b = LeerArchivo(Archivo);
    const auto u16 = [&](size_t i) {
        return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8;
    };
    const auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
    const size_t fin = b.rfind("PK\x05\x06");
    if (fin == std::string::npos || fin + 22 > b.size())
        return std::nullopt;
    size_t i = u32(fin + 16);
    for (uint32_t n = 0; n < u16(fin + 10) && i + 46 <= fin; ++n) {
        const size_t largo = u16(i + 28);
        if (b.compare(i + 46, largo, Nombre) == 0 && largo == Nombre.size()) {
            const size_t local = u32(i + 42);
            const size_t datos = local + 30 + u16(local + 26) + u16(local + 28);
            return TAlmacenada{uint16_t(u16(i + 10)), u32(i + 16), u32(i + 24),
                               b.substr(datos, u32(i + 20))};
        }
        i += 46 + largo + u16(i + 30) + u16(i + 32);
    }
    return std::nullopt;
}

/// The names of Archivo's entries, in the archive's order.
inline std::vector<std::string> NombresDeEntradas(const std::filesystem::path& Archivo)
{
    TCompresor c(Archivo);
    std::vector<std::string> nombres;
    for (int i = 0; i < c.CuantosArchivosCompresos(); ++i)
        nombres.push_back(c.GetListaArchivos(i).Nombre);
    return nombres;
}
