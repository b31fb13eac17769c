#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TDatosEnMemoria;

/// The whole content of a stream.
std::vector<uint8_t> BytesDe(const TDatosEnMemoria& S);
/// A stream holding Bytes, position 0.
void LlenarCon(TDatosEnMemoria& S, const std::vector<uint8_t>& Bytes);
/// A file of tests/datos.
std::filesystem::path RutaDatos(const std::string& Nombre);
