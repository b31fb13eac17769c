#pragma once

#include <cstdint>
#include <vector>

struct TImagen;

/// A picture as a PNG file (8-bit RGBA). The image data is stored uncompressed: pictures go
/// into a document's zip, which compresses them. Raises TErrorProgramacion for an empty
/// picture.
std::vector<uint8_t> CodificarPng(const TImagen& Imagen);
