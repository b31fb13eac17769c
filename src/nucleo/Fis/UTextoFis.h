#pragma once

#include <cstdint>
#include <string>

class TDatosEnMemoria;

/// The text with the letters a to z in capitals; other bytes as they are.
std::string MayusculasFis(const std::string& Texto);
/// The text without the blanks and control characters at both ends.
std::string RecortarFis(const std::string& Texto);
/// Reads a stored text (a signed 16-bit length and its bytes) only when it is all there; false
/// otherwise, the position then being unspecified.
bool LeerCadenaCompleta(TDatosEnMemoria& S, std::string& Texto);
/// Reads a 10-byte extended real only when it is there.
bool LeerExtendedCompleto(TDatosEnMemoria& S, double& Valor);
/// Reads one byte only when it is there.
bool LeerByte(TDatosEnMemoria& S, uint8_t& Valor);
