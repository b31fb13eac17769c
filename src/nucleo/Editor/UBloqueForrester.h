#pragma once
// The stock-and-flow window's settings block in a project file: placement, the diagram's scroll
// positions, the view shown, the zoom, the ten bookmarks and the format dialog's custom colours.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TDatosEnMemoria;
class TElemento;
class TListaElementosDinamico;

/// The text the block starts with.
inline constexpr const char* kCabeceraBloqueForrester = "Diagrama Forrester";
/// The value that announces the custom colours.
inline constexpr int32_t kMarcaColoresForrester = 1234;
/// Zero bytes closing the block.
inline constexpr int32_t kReservadoBloqueForrester = 65;
inline constexpr int kNumeroMarcadores = 10;

/// What the window writes: the ordinals and sizes as the block holds them.
struct TBloqueVentanaForrester {
    uint8_t EstadoVentana = 0;  // 0 normal, 1 minimized, 2 maximized
    int32_t Top = 0, Left = 0, Height = 0, Width = 0;
    int32_t ScrollVertical = 0, ScrollHorizontal = 0;
    uint8_t Vista = 1;  // 0 equations, 1 diagram, 2 sector map
    float Zoom = 1;
    /// Positions in the element list; -1 for an empty bookmark.
    std::array<int32_t, kNumeroMarcadores> Marcadores{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::string> ColoresPersonalizados;
};

/// What a block held, field by field: a field cut off by the end of the block is absent, and
/// so are the window's fields when the header is not the expected one (the bookmarks and the
/// colours that follow are still read).
struct TLecturaBloqueForrester {
    bool CabeceraValida = false;
    std::optional<uint8_t> EstadoVentana;  // 0, 1 or 2; any other value reads as 0
    /// Top, left, height and width, present only when all four are.
    std::optional<std::array<int32_t, 4>> Limites;
    std::optional<int32_t> ScrollVertical, ScrollHorizontal;
    std::optional<uint8_t> Vista;  // as stored: 3 and above mean the sector map
    std::optional<float> Zoom;     // as stored: may be NaN or out of range
    std::array<std::optional<int32_t>, kNumeroMarcadores> Marcadores{};
    /// Present when the marker 1234 was there; the text runs to the end of the block and stops
    /// at its first zero byte.
    std::optional<std::vector<std::string>> ColoresPersonalizados;
};

/// Appends the block: header, state, top, left, height, width, vertical then horizontal scroll,
/// view, zoom as a single, ten bookmarks, 1234, the colours one a line with CR LF, 65 zeros.
void EscribirBloqueForrester(TDatosEnMemoria& S, const TBloqueVentanaForrester& Bloque);
/// Reads a block from S's position; never fails and never reads past the end of S.
TLecturaBloqueForrester LeerBloqueForrester(TDatosEnMemoria& S);

/// The lines of a text as a list of strings is loaded: split at CR LF, LF or CR, no empty line
/// for a final line break; the text ends at its first zero byte.
std::vector<std::string> LineasDeTexto(const std::string& Texto);

/// The position of Elemento in Lista, -1 when it is not there (or Elemento is nullptr). Only
/// addresses of live elements are compared: a bookmark's element is found by identity.
int32_t IndiceMarcador(const TListaElementosDinamico* Lista, const TElemento* Elemento);
/// The element at a stored bookmark position; nullptr for a position outside the list.
TElemento* ElementoDeMarcador(const TListaElementosDinamico* Lista, int32_t Indice);
