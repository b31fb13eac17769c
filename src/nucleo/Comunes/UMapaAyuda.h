#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

/// Where each help context number opens in the manual: a page of the manual, with an anchor
/// after "#" when the topic is a section of it.
using TEntradaAyuda = std::pair<int32_t, const char*>;

/// The manual's start page, where an unmapped context opens.
inline constexpr const char* kPaginaInicioAyuda = "index.html";

/// The program's own topics.
const std::vector<TEntradaAyuda>& MapaAyuda();
/// The fuzzy-system editor's topics: it switches the help file to one named "FisTarvesino...".
const std::vector<TEntradaAyuda>& MapaAyudaFis();

/// The page ("pagina.html" or "pagina.html#ancla") of the topic Contexto in the help file
/// Archivo, or "" when the manual has no page for it. The fuzzy editor's file also finds the
/// program's topics, so that a dialog it opens still has its help.
std::string PaginaAyuda(const std::filesystem::path& Archivo, int32_t Contexto);
