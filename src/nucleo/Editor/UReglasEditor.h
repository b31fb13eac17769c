#pragma once
// The diagram editor's rules that draw nothing: coordinates, zoom steps, tools and cursors, the
// key table, bookmarks, the help context of a selection and the geometry of its boxes.

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UUtilidades.h"

#include <array>
#include <cstdint>

class TLista;
class TListaElementosDinamico;
class TListaLineaDinamico;

/// What the mouse is doing between a press and its release.
enum class TEstadoRaton : uint8_t {
    erNinguno,
    erCreandoObjetoConArrastre,
    erMoviendoObjeto,
    erCreandoCuadroSeleccion,
    erCambiandoTamanoFlujo,
    erCambiandoTamanoSector,
    erCambiandoFormaFlecha
};

/// A canvas pixel in model units: each coordinate divided by the zoom, to the nearest integer.
TPunto PantallaAModelo(int32_t X, int32_t Y, float Zoom);

/// The zoom one step (Pasos tenths, negative to shrink) from Actual, on the tenths grid and
/// within 0.5 .. 2.0, so that repeated steps land exactly on 0.5 and 2.0.
float PasoZoom(float Actual, int Pasos);

// ---------------------------------------------------------------------------------------------
// Tools

/// The screen cursor number of a tool (0 the default arrow).
int CursorDeHerramienta(TTipoElemento Herramienta);
inline constexpr int kCursorMano = 12;
inline constexpr int kCursorEdicion = 13;
inline constexpr int kNumeroCursores = 17;

/// The flow, sector and connection tools create by dragging; the others by a click.
bool HerramientaDeArrastre(TTipoElemento Herramienta);
/// Whether a press with Herramienta over an object creates: the connection, flow and clone tools
/// start on anything, every tool creates over a sector.
bool CreaSobreObjeto(TTipoElemento Herramienta, bool ObjetoEsSector);

// ---------------------------------------------------------------------------------------------
// Keys

/// Key codes as the key table reads them.
namespace Teclas {
inline constexpr uint16_t Retroceso = 8, Tab = 9, Intro = 13, Escape = 27;
inline constexpr uint16_t Izquierda = 37, Arriba = 38, Derecha = 39, Abajo = 40, Suprimir = 46;
inline constexpr uint16_t Cero = 48, Nueve = 57, E = 69, F = 70, F1 = 112;
}  // namespace Teclas

enum class TAccionTecla : uint8_t {
    Ninguna,
    EliminarSeleccion,
    SeleccionarSiguiente,  // Adelante says which way
    TerminarNombre,
    EditarElemento,
    Escapar,  // arrow tool, nothing selected, a rename cancelled
    MoverSeleccion,  // by (Dx, Dy) model units
    Desplazar,  // the scroll bars one step by the signs of (Dx, Dy)
    ColocarMarca,
    BuscarMarca,
    SeleccionarTodo,
    EditarFormato,
    Ayuda
};

struct TAccionTeclado {
    TAccionTecla Accion = TAccionTecla::Ninguna;
    int32_t Dx = 0, Dy = 0;
    int Marca = 0;
    bool Adelante = true;
    /// E and F close an open rename state before they act.
    bool CancelarNombre = false;
    friend bool operator==(const TAccionTeclado&, const TAccionTeclado&) = default;
};

/// The key table. PermitirTecla is false while a rename box is open.
TAccionTeclado AccionDeTecla(uint16_t Tecla, bool Ctrl, bool Shift, bool PermitirTecla,
                             bool NombreAbierto);

/// The digit 0..9 of a key on the main row whatever the layout says it writes: from the XKB key
/// code (10 for "1" .. 18 for "9", 19 for "0") when there is one, else from the key's symbol,
/// with the symbols of Shift+digit on the common US layout as a last resort. -1 for other keys.
int DigitoDeTecla(uint32_t CodigoXkb, uint32_t Simbolo);

// ---------------------------------------------------------------------------------------------
// Bookmarks

/// Ten bookmarks of elements. They never look at an element that has left the project:
/// Depurar, run after every change of the element list, clears every slot whose element is no
/// longer in it, so a freed element (or a new one at its address) is never taken for it.
class TMarcasEditor {
public:
    static constexpr int kNumero = 10;
    /// Marca outside 0..9 does nothing.
    void Colocar(int Marca, TElemento* Elemento);
    /// nullptr for an empty slot or one outside 0..9.
    TElemento* Elemento(int Marca) const;
    void Depurar(const TListaElementosDinamico* Lista);
    void Limpiar() { FMarcas = {}; }

private:
    std::array<TElemento*, kNumero> FMarcas{};
};

// ---------------------------------------------------------------------------------------------
// Selection

/// The help context of Ctrl+F1 for the selection of these lists (any may be nullptr): the kind
/// with most selected items wins, ties going to the first kind; links count as connections and
/// sectors as sectors; nothing counted gives 1044.
int32_t ContextoAyudaSeleccion(const TListaElementosDinamico* Elementos,
                               const TListaLineaDinamico* Lineas, const TLista* Sectores);

/// The index Tab selects in a list of Cuenta items when PrimeroSeleccionado is the first
/// selected one (-1 for none): the next, or the previous, wrapping round; -1 for an empty list.
int IndiceSiguiente(int Cuenta, int PrimeroSeleccionado, bool Adelante);

/// The scroll position that centres an icon at Rct (X, Y, W, H, model units) in a view of
/// AnchoCliente x AltoCliente at Zoom.
TPunto PosicionCentrada(const TRectangulo& Rct, int32_t AnchoCliente, int32_t AltoCliente,
                        float Zoom);

/// Where the rename box sits over a name label RctName (model units) shown at Zoom with the view
/// scrolled by (ScrollX, ScrollY): left, top, width and height in view pixels.
TRectangulo CajaEdicionNombre(const TRectangulo& RctName, TLocacion Locacion, float Zoom,
                              int32_t ScrollX, int32_t ScrollY);
/// The longest name the rename box takes: 80 for a sector, 16 for an element, 15 in the rename
/// dialog.
int LargoMaximoNombre(bool EsSector);

/// How far a box of canvas pixels may follow the pointer by (Dx, Dy) without leaving a canvas
/// of Ancho x Alto: the offset clamped so that the box stays inside. An empty box cannot move.
TPunto LimitarDesplazamiento(const TRectangulo& Caja, int32_t Dx, int32_t Dy, int32_t Ancho,
                             int32_t Alto);
