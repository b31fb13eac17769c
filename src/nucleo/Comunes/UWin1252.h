#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// Model text is Windows-1252 bytes; these convert at the edges of nucleo.

/// The Unicode code point of one Windows-1252 byte (bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D,
/// undefined in the code page, map to the C1 control of the same value).
char32_t Win1252ACodigo(unsigned char Byte);

/// The Windows-1252 byte of a code point, or '?' when the code page has none.
unsigned char CodigoAWin1252(char32_t Codigo);

/// UTF-8 (source literals, paths, Qt text) to Windows-1252; characters outside the code page
/// and malformed sequences become '?'.
std::string Utf8AWin1252(std::string_view Utf8);

/// Windows-1252 to UTF-8.
std::string Win1252AUtf8(std::string_view Texto);

/// A file path (UTF-8) as model text holds it: Windows-1252, each character the code page has
/// not written as the %XX of its UTF-8 bytes, so that the file can be found again.
std::string RutaATexto(std::string_view Utf8);
/// The file a model text names: the text as it reads when such a file exists, otherwise with
/// every %XX taken back as a byte.
std::filesystem::path TextoARuta(std::string_view Texto);
