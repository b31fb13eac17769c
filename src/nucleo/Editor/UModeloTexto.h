#pragma once

#include <filesystem>
#include <string>

class TListaElementosDinamico;

/// The model as text (Windows-1252, lines ended by CR LF): for every element but the clones,
/// in list order, its name (with the dimension in brackets above 1), kind, definition and
/// description, then an empty line. An empty model gives an empty text.
std::string ModeloComoTexto(const TListaElementosDinamico& Lista);

/// Writes ModeloComoTexto to Ruta (created or replaced) byte for byte; raises
/// std::filesystem::filesystem_error when the file cannot be written.
void ExportarModeloTexto(const TListaElementosDinamico& Lista, const std::filesystem::path& Ruta);
