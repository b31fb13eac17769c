#pragma once
// What the influence window shows besides the diagram, worked out from the lists alone: its
// settings block, the relations matrix, the generation list, the descriptions list and the
// descriptions text.

#include "Comunes/UElementosDinamicos.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TDatosEnMemoria;
class TDatosProyectoInfluencia;
class TListaElementosInfluencia;
enum class TTipoInfluencia : uint8_t;

// ---------------------------------------------------------------------------------------------
// The window's settings block

inline constexpr const char* kCabeceraBloqueInfluencias = "Diagrama Influencias";
inline constexpr int32_t kTamanoBloqueInfluencias = 157;
inline constexpr int kMarcadoresInfluencias = 10;

/// The views of the influence window (the block stores the code).
enum TVistaInfluencias : uint8_t {
    viDiagrama = 20,
    viMatriz = 30,
    viDescripciones = 40,
    viMapaSectores = 50,
    viGenerar = 60
};

struct TBloqueVentanaInfluencias {
    uint8_t EstadoVentana = 0;  // 0 normal, 1 minimized, 2 maximized
    int32_t Top = 0, Left = 0, Height = 0, Width = 0;
    int32_t ScrollVertical = 0, ScrollHorizontal = 0;
    uint8_t Vista = viDiagrama;
    float Zoom = 1;
    /// Positions in the influence element list; -1 for an empty bookmark.
    std::array<int32_t, kMarcadoresInfluencias> Marcadores{-1, -1, -1, -1, -1,
                                                           -1, -1, -1, -1, -1};
};

/// What a block held. With another header only the bookmarks are read, from the bytes after
/// it. The bounds are there only for a window stored in its normal state: a minimized or
/// maximized window keeps the bounds it has. A field cut off by the end is absent.
struct TLecturaBloqueInfluencias {
    bool CabeceraValida = false;
    std::optional<uint8_t> EstadoVentana;  // a byte above 2 reads as 0
    std::optional<std::array<int32_t, 4>> Limites;  // top, left, height, width
    std::optional<int32_t> ScrollVertical, ScrollHorizontal;
    std::optional<uint8_t> Vista;
    std::optional<float> Zoom;  // only a finite zoom from 0.1 to 10
    std::array<std::optional<int32_t>, kMarcadoresInfluencias> Marcadores{};
};

/// Appends the 157 bytes: header, state, top, left, height, width, vertical then horizontal
/// scroll, view, zoom as a single, ten bookmarks, 65 zeros.
void EscribirBloqueInfluencias(TDatosEnMemoria& S, const TBloqueVentanaInfluencias& Bloque);
/// Reads a block at S's position; never fails and never reads past the end of S.
TLecturaBloqueInfluencias LeerBloqueInfluencias(TDatosEnMemoria& S);

// ---------------------------------------------------------------------------------------------
// The relations matrix

/// The element a row or column stands for: loop markers and clones have none of their own (a
/// clone counts as the element it clones).
bool TieneFilaEnMatriz(const TElemento& Elemento);

/// Rows are origins, columns destinations, both the named elements in list order.
struct TMatrizInfluencias {
    std::vector<std::string> Nombres;
    /// Signos[origen][destino]: "+", "-" or empty.
    std::vector<std::vector<std::string>> Signos;

    int Filas() const { return static_cast<int>(Nombres.size()) + 1; }
    int Columnas() const { return Filas(); }
    /// The grid's cell: (0, 0) empty, names along row 0 and column 0, the signs inside;
    /// empty outside the grid.
    std::string Celda(int Columna, int Fila) const;
};

/// When an element (or a clone of it) reaches another through several signed lines, the last
/// line of the origin's outgoing list stands.
TMatrizInfluencias CalcularMatrizInfluencias(const TListaElementosInfluencia* Lista);

/// The sign a matrix cell shows.
const char* TextoSigno(TTipoInfluencia Signo);

// ---------------------------------------------------------------------------------------------
// Generating stock-and-flow elements

inline constexpr const char* kValorSinEleccion = "=";

/// One row of the generation list.
struct TFilaGenerar {
    std::string Nombre;
    /// What the row shows: "=" until a kind is chosen, a kind's name once chosen, or the
    /// default-name prefix of the stock-and-flow element that already has this name.
    std::string Valor = kValorSinEleccion;
    /// The kinds offered; none for a name already in the stock-and-flow model.
    std::vector<std::string> Opciones;
    /// The element's place in the influence diagram (its rectangle's corner).
    int32_t X = 0, Y = 0;
};

/// Whether one of the element's lines, in or out, carries material.
bool TocaLineaMaterial(const TElemento& Elemento);
/// The rows of the named elements in list order.
std::vector<TFilaGenerar> FilasGenerarForrester(const TDatosProyectoInfluencia& Datos);
/// The kind a chosen value makes; none for anything that is no kind's name.
std::optional<TTipoElemento> TipoDeGeneracion(const std::string& Valor);

/// One element the stock-and-flow side is asked to make, at (X, Y). A flow also names the
/// level it drains (Origen) and the one it fills (Destino); empty where a cloud stands.
struct TPedidoGenerar {
    std::string Nombre;
    TTipoElemento Tipo = TTipoElemento::Auxiliar;
    int32_t X = 0, Y = 0;
    std::string Origen, Destino;

    bool operator==(const TPedidoGenerar&) const = default;
};

/// What the rows with a kind chosen ask for: the other kinds in row order, then the flows, so
/// that the levels they join exist when they are drawn. A flow's material lines name its
/// levels, among the rows chosen as "Nivel" and the levels already in the stock-and-flow
/// model: a line from the flow fills the level at its end (drains it when negative), a line
/// into the flow drains the level it comes from. Clones count as their elements.
std::vector<TPedidoGenerar> PedidosGenerar(const TDatosProyectoInfluencia* Datos,
                                           const std::vector<TFilaGenerar>& Filas);

/// Makes the asked elements in the stock-and-flow model and answers how many were made (a
/// taken name is reported there and not counted).
using TGenerarElementos = std::function<int(const std::vector<TPedidoGenerar>& Pedidos)>;
/// Asks Generar for every row with a kind chosen, then shows how many were made. Answers the
/// count.
int GenerarForrester(const TDatosProyectoInfluencia* Datos, const std::vector<TFilaGenerar>& Filas,
                     const TGenerarElementos& Generar);
std::string MensajeGenerados(int Cuantos);

// ---------------------------------------------------------------------------------------------
// Descriptions

inline constexpr int32_t kEtiquetaDescripcion = 32658891;
inline constexpr int32_t kEtiquetaSeparador = 69856247;

/// A row of the descriptions list: a name row carries the element's position in the list.
struct TFilaDescripcion {
    std::string Texto;
    int32_t Etiqueta = 0;
};

/// A description on one row: every line break becomes four blanks.
std::string DescripcionEnUnaLinea(const std::string& Descripcion);
/// Name, " = " and description, and a blank separator, for every node but clones. The
/// elements are not touched.
std::vector<TFilaDescripcion> FilasDescripcion(const TListaElementosInfluencia* Lista);

/// Every node but clones: "Nombre = <name> :<prefix of its kind>", then its description,
/// in Windows-1252 with CR LF.
std::string CadenaDescripciones(const TListaElementosInfluencia* Lista);
/// Writes CadenaDescripciones to Archivo, replacing it. Raises TErrorFis when it cannot.
void ExportarDescripciones(const TListaElementosInfluencia* Lista,
                           const std::filesystem::path& Archivo);
