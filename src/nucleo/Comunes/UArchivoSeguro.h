#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

/// Replaces the file Archivo by Bytes without ever leaving it half written: a new file beside
/// it takes the bytes, is flushed to disk and only then renamed over it (over the file a
/// symbolic link points to, keeping the link). On failure Archivo is as it was, the new file
/// is gone, and TErrorFis carries the system's text of the failure.
void EscribirArchivoSeguro(const std::filesystem::path& Archivo, std::string_view Bytes);
void EscribirArchivoSeguro(const std::filesystem::path& Archivo, const std::vector<uint8_t>& Bytes);

/// The whole file. Raises TErrorFis when it cannot be read or holds more than TamanoMaximo
/// bytes; nothing larger is ever allocated.
std::vector<uint8_t> LeerArchivoEntero(const std::filesystem::path& Archivo, int64_t TamanoMaximo);

/// Whether a file of ours can be created, renamed over Archivo and removed in Archivo's
/// folder. Asks the folder with a probe file of its own; Archivo itself is never touched.
bool SePuedeReemplazar(const std::filesystem::path& Archivo);

/// Copies Origen to Destino, which must not exist yet; raises TErrorFis (leaving no Destino)
/// when it cannot.
void CopiarArchivoNuevo(const std::filesystem::path& Origen, const std::filesystem::path& Destino);

/// Test seam for save failures: from this call on, the Paso-th step of writing a file (one
/// write of at most BytesPorEscritura bytes, the flush to disk, the close, the rename) fails
/// as a full or broken disk would. Paso 0 fails nothing and restores the usual write size.
void FallarEscrituraEnPaso(int Paso, int64_t BytesPorEscritura = 0);
