#pragma once
// What a window opened on a diagram asks of every object before its first paint, kept with
// the diagram so that the next window reads it from a compact table.

#include "Comunes/UUtilidades.h"

#include <cstdint>
#include <optional>
#include <vector>

class TLista;

/// The diagram's two lists, their counts and versions, and the change counters (VersionDibujo,
/// VersionNombres): while all stay, nothing gathered from the objects changed.
struct TEstadoListas {
    const TLista* Elementos = nullptr;
    const TLista* Lineas = nullptr;
    int CuentaElementos = 0, CuentaLineas = 0;
    uint64_t VersionElementos = 0, VersionLineas = 0;
    uint64_t Dibujo = 0, Nombres = 0;
    bool operator==(const TEstadoListas&) const = default;
};
/// The state as it stands now.
TEstadoListas EstadoListas(const TLista* Elementos, const TLista* Lineas);

/// Opening a window walks every object of the diagram: its extent for the scroll bars,
/// deselecting everything, and each object's cheap bound to leave out what lies far from the
/// first view. Cold in memory, those walks are most of what opening a large diagram costs. The
/// element list keeps what they found (not each window): a window opened on a diagram that
/// has not changed since reads it here and touches only the objects near its view. Each part
/// holds while the state it was gathered at (TEstadoListas) stands, and is gathered again,
/// whole, by the next walk that needs it.
struct TCotasDiagrama {
    /// The elements' and links' extent (without the sectors, whose boxes carry no stamp).
    struct TExtension {
        TEstadoListas Estado;
        bool Valida = false;
        TRectangulo Objetos;
    } Extension;

    /// An element's bound before its label is placed, model pixels.
    struct TCotaElemento {
        /// What it may paint, its label anywhere (see the painter's CajaModelo with a text
        /// bound), and the box of its pipe's hit segments (empty for any other kind).
        TRectangulo Caja, Clic;
        /// Without graphic state nothing is painted; a centred label is always measured.
        bool Grafica = false, Siempre = false;
    };
    /// What the link list's item is to the painter: nothing painted, a plain link measured from
    /// its bound, or a kind that checks the clip for itself.
    enum class TTipoLinea : uint8_t { Ninguna, Medida, Propia };
    struct TCotaLinea {
        TTipoLinea Tipo = TTipoLinea::Ninguna;
        /// TLinea::CotaModelo.
        std::optional<TRectangulo> Caja;
    };
    struct TCotas {
        TEstadoListas Estado;
        bool Validas = false;
        /// The text bound the labels were bounded with (widest character, text height).
        int32_t AnchoCaracter = 0, AltoTexto = 0;
        /// No element, pipe or link was selected.
        bool NadaSeleccionado = false;
        std::vector<TCotaElemento> Elementos;
        std::vector<TCotaLinea> Lineas;
    } Cotas;

    /// Cotas, when gathered at the state of now with that text bound.
    const TCotas* CotasVigentes(const TLista* Elementos, const TLista* Lineas,
                                int32_t AnchoCaracter, int32_t AltoTexto) const;
};
