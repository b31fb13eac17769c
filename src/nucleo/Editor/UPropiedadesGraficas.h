#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UUtilidades.h"
#include "Editor/ULienzo.h"
#include "Editor/URegion.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TDatosEnMemoria;
class TObjeto;

// ---------------------------------------------------------------------------------------------
// Sizes and constants

struct TTamanoBase {
    int32_t Ancho;
    int32_t Alto;
};
/// The base icon size of each kind in model pixels at Tamano 100, in kind order. Kinds sized by
/// something else (a clone by what it copies, a sector by its corners) have 0 x 0.
extern const std::array<TTamanoBase, kNumeroTiposElemento> TamanosElementos;

/// Side of a selection mark in model pixels.
inline constexpr int32_t TamanoMarcaSeleccion = 4;
/// What a failing element's body is filled with (red 213, green 43, blue 43).
inline constexpr TColor ColorElementoFallido = 2829269;
/// Stored coordinates and sizes are kept within this distance of 0, so that sums of a position
/// and a size, and their zoomed values, never overflow.
inline constexpr int32_t kLimiteCoordenada = 100000000;
/// The canvas's edge: the smallest coordinate of an element's corner, and of anything drawn.
inline constexpr int32_t kEsquinaMinima = 5;

// ---------------------------------------------------------------------------------------------
// Change stamps

/// Grows at every change of what a diagram's objects are painted from: an element's graphic
/// state handed out for writing, a link's points and ends, a flow's pipe and valve side. Each
/// object keeps the value of its last change (its stamp): a painter that kept its measures asks
/// them again only of what changed since, and of nothing while this stays where it was.
uint64_t VersionDibujo();
/// A new stamp, greater than every earlier one.
uint64_t NuevoSelloDibujo();

// ---------------------------------------------------------------------------------------------
// The graphic state of an element

class TPropiedadesGraficas;

/// The top-left corners of a list's items, counted per corner, for placing an added element
/// off them. Kept across additions: an item's graphic state tells it when it is handed out for
/// writing (Tocado), and AlDia files those again. The list calls Vaciar and files every item
/// again after any other change of its entries. Shared with the items, so that one taken out
/// may outlive the list.
class TEsquinasLista {
public:
    /// Forgets every item: none counts as filed any more.
    void Vaciar();
    /// Files the item's corner; Yo is this record, which the item tells from now on.
    void Archivar(TPropiedadesGraficas& Item, const std::shared_ptr<TEsquinasLista>& Yo);
    /// Whether Item was filed since the last Vaciar.
    bool Archivado(const TPropiedadesGraficas& Item) const;
    /// Files again the corners of the filed items handed out for writing since the last time.
    void AlDia();
    /// How many steps of 5 down and right an element dropped at (Rct.Left, Rct.Top) takes to
    /// leave the filed corners: it steps while its corner is some filed item's and both
    /// coordinates are under kLimiteCoordenada. Remembers, per corner walked over, how far the
    /// walk went from there, while no corner lost an item: copies dropped on one corner cost
    /// the same at the thousandth as at the first.
    int32_t Pasos(const TRectangulo& Rct);
    /// Asks for the memory Pasos(Rct) reads first, so that waiting for it overlaps other work.
    void Anticipar(const TRectangulo& Rct) const;

    /// From a filed item's state: it may have moved.
    void Tocado(TPropiedadesGraficas& Item);
    /// From an item's state that is going away.
    void Olvidar(const TPropiedadesGraficas& Item);

private:
    struct TCasilla {
        uint64_t Esquina = 0;
        int32_t Items = 0; // 0 once all left: the place stays taken until the table grows
        /// The corners from here on, Salto of them, were all taken when FVigencia was Vigencia.
        int32_t Salto = 0;
        uint32_t Vigencia = 0;
        bool Usada = false;
    };
    void Sumar(uint64_t Esquina, int32_t Cuanto);
    size_t Buscar(uint64_t Esquina) const;
    void Crecer();

    /// Open addressing, a power of two long; at most half of it used.
    std::vector<TCasilla> FCasillas;
    size_t FUsadas = 0;
    /// The used places whose corner has items.
    size_t FVivas = 0;
    uint64_t FGeneracion = 1;
    /// Moves on whenever a corner loses an item: every remembered Salto is void then.
    uint32_t FVigencia = 1;
    /// The last walk's corners: the slot and how many steps from the start each was.
    std::vector<std::pair<size_t, int32_t>> FCamino;
    /// Filed items handed out for writing since AlDia, each once; nullptr for one gone.
    std::vector<TPropiedadesGraficas*> FTocados;
};

/// Where an element keeps its place, size, label and colour. Rct holds X, Y, W, H for an icon
/// (left, top, width and height in model pixels) and the two corners for a sector.
class TVariablesGraficas {
public:
    TColor IndexCol = 0;
    bool IsSelected = false;
    TLocacion LocatName = TLocacion::ln_Arriba;
    bool PorDefecto = false;
    TOrientacion OrientName = TOrientacion::on_Horizontal;
    /// The label's rectangle in model pixels, recomputed at every paint.
    TRectangulo RctName;
    TRectangulo Rct;
    /// Carried through the graphic block only.
    uint32_t Rgn = 0;

    uint8_t Tamano() const { return FTamano; }
    /// A sector is widened to at least 50 x 50 and keeps its percentage; any other kind gets
    /// W, H := Rnd(Valor / 100 x base size) of its row (the copied kind's for a clone).
    void SetTamano(uint8_t Valor);
    TTipoElemento Tipo() const { return FTipo; }
    /// Sets both the kind and the copied kind.
    void SetTipo(TTipoElemento Valor);
    TTipoElemento Tipo_de_Clon() const { return FTipo_de_Clon; }
    /// Only for a clone: it takes the copied kind and, at its own percentage, that kind's size.
    void SetTipo_de_Clon(TTipoElemento Valor);

private:
    uint8_t FTamano = 0;
    TTipoElemento FTipo_de_Clon = TTipoElemento::Parametro;
    TTipoElemento FTipo = TTipoElemento::Parametro;
};

/// The holder of an element's graphic state (FGraficas of every graphic element).
class TPropiedadesGraficas : public TObjeto {
public:
    /// At (X, Y), each raised to 5 when below 5, at Tamano 100, label below and horizontal,
    /// PorDefecto true, colour black, not selected.
    TPropiedadesGraficas(int32_t X, int32_t Y, TTipoElemento ATipo);

    TTipoElemento Tipo;

    /// Handed out for writing, the state takes a new stamp (see VersionDibujo).
    TVariablesGraficas& GetVariablesGraficas()
    {
        Sellar();
        return FVariables;
    }
    const TVariablesGraficas& GetVariablesGraficas() const { return FVariables; }
    /// Copies Valor: the holder keeps owning its own state.
    void SetVariablesGraficas(const TVariablesGraficas& Valor)
    {
        FVariables = Valor;
        Sellar();
    }
    /// The label's rectangle as placing the name computes it from the rest: no change of its own.
    void SetRctNameMedido(const TRectangulo& Valor) { FVariables.RctName = Valor; }
    ~TPropiedadesGraficas() override
    {
        if (FArchivo.Lista)
            FArchivo.Lista->Olvidar(*this);
    }
    TPropiedadesGraficas(const TPropiedadesGraficas&) = default;
    TPropiedadesGraficas& operator=(const TPropiedadesGraficas&) = default;
    /// The stamp of the state's last change; Sellar gives it a new one and tells the list
    /// that filed the element's corner.
    uint64_t Sello() const { return FSello; }
    void Sellar()
    {
        FSello = NuevoSelloDibujo();
        if (FArchivo.Lista)
            FArchivo.Lista->Tocado(*this);
    }
    bool FuePintado() const { return true; }

private:
    friend class TEsquinasLista;
    /// Where a list filed the corner; a copy of the state is filed nowhere.
    struct TArchivo {
        TArchivo() = default;
        TArchivo(const TArchivo&) {}
        TArchivo& operator=(const TArchivo&) { return *this; }
        std::shared_ptr<TEsquinasLista> Lista;
        uint64_t Generacion = 0;
        uint64_t Esquina = 0;
        size_t Tocado = 0; // its place in the list's FTocados while there
    };
    TVariablesGraficas FVariables;
    uint64_t FSello = NuevoSelloDibujo();
    TArchivo FArchivo;
};

// ---------------------------------------------------------------------------------------------
// The painting contracts

/// Anything the diagram paints: elements, links, sector arrows.
class IObjetoPintable {
public:
    virtual ~IObjetoPintable() = default;
    /// The colour erasing paints with.
    virtual void EstablecerColorFondo(TColor Color) = 0;
    /// Paints at Zoom (model pixels x Zoom, Rnd); Borrando paints the same figure in the
    /// background colour. VerificarAreaCliente asks a link to skip itself when it lies outside
    /// the canvas's clip rectangle; icons ignore it.
    virtual void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) = 0;
    /// Whether the last Pintar really drew.
    virtual bool FuePintado() const = 0;
};

/// A diagram element with graphic state.
class IPropiedadesGraficas : public IObjetoPintable {
public:
    /// For writing: the state takes a new stamp (see VersionDibujo). Readers use the const one.
    virtual TVariablesGraficas& GetVariablesGraficas() = 0;
    virtual const TVariablesGraficas& VariablesGraficas() const = 0;
    virtual void SetVariablesGraficas(const TVariablesGraficas& Valor) = 0;
    /// The stamp of the graphic state's last change.
    virtual uint64_t SelloGrafico() const = 0;
    /// The holder of the state (where a list files the element's corner).
    virtual TPropiedadesGraficas& Graficas() = 0;
    virtual const TPropiedadesGraficas& Graficas() const = 0;
    /// Stores the label rectangle placing the name computed, which changes nothing else.
    virtual void SetRctNameMedido(const TRectangulo& Valor) = 0;
    /// The icon's outline in model pixels; nothing when the rectangle is the outline.
    virtual std::optional<TRegion> ObtenerRegion() const = 0;
};

/// What the label, selection and visibility routines need of a flow's valve.
class IFlujoGrafico {
public:
    virtual ~IFlujoGrafico() = default;
    /// The valve sits beside a horizontal segment of the pipe.
    virtual bool FlujoHor() const = 0;
    /// The valve sits on the other side of the pipe.
    virtual bool Espejo() const = 0;
    /// The pipe's two ends, absolute model pixels.
    virtual TPunto ExtremoOrigenCanal() const = 0;
    virtual TPunto ExtremoDestinoCanal() const = 0;
};

/// What the selection marks need of a flow's pipe: its two hot spots (X, Y, W, H).
class ICanalGrafico {
public:
    virtual ~ICanalGrafico() = default;
    virtual TRectangulo PuntoCalienteOrigen() const = 0;
    virtual TRectangulo PuntoCalienteDestino() const = 0;
    /// False when the origin hot spot is not offered (the pipe of a material delay's outflow).
    virtual bool MarcaOrigen() const = 0;
};

// ---------------------------------------------------------------------------------------------
// Shared routines

/// The graphic state of Obj when it has one, for writing (it takes a new stamp); nullptr
/// otherwise.
TVariablesGraficas* ObtenerVariablesGraficas(TObjeto* Obj);
/// The same for reading only: nothing is stamped.
const TVariablesGraficas* LeerVariablesGraficas(const TObjeto* Obj);

/// The 45-byte element graphic block: Rct (16), Rgn (4), IsSelected, LocatName, OrientName,
/// PorDefecto, Tamano (a byte each), IndexCol (4), 16 zero bytes.
void GuardarPropiedadesGraficas(const TVariablesGraficas& V, TDatosEnMemoria& S);
/// Reads the block into V; Tamano goes through SetTamano, which recomputes an icon's W and H
/// from its kind. Coordinates are kept within kLimiteCoordenada, an unknown label place or
/// direction reads as ln_Ninguna / on_Ninguna. False, V and S unchanged, when the 45 bytes are
/// not all there.
[[nodiscard]] bool CargarPropiedadesGraficas(TVariablesGraficas& V, TDatosEnMemoria& S);
/// The block of Elemento when it has graphic state; false otherwise.
bool GuardarPropiedadesGraficas(TObjeto* Elemento, TDatosEnMemoria& S);
[[nodiscard]] bool CargarPropiedadesGraficas(TObjeto* Elemento, TDatosEnMemoria& S);
/// Whether the stream carries project data (its graphic blocks follow the model records).
bool LlevaDatosProyecto(const TDatosEnMemoria& S);

/// Width and height of Texto on ImagenAuxiliar in its current font, each x Zoom, Rnd.
void MedirTexto(const std::string& Texto, int32_t& Ancho, int32_t& Alto, float Zoom);

/// A quarter turn of the picture: 270 clockwise (text then reads downwards), 90
/// counter-clockwise (upwards); any other angle leaves it.
void RotarImagen(TImagen& Imagen, int32_t Angulo);

/// Writes Texto with its top-left corner at (X, Y) (device pixels) as a picture measured on
/// ImagenAuxiliar at zoom 1, drawn opaque on the brush colour, turned by Angulo and stretched by
/// Zoom under an AND copy, so a white background leaves the diagram as it was. Borrando fills
/// the rectangle the text would cover with the pen and brush instead.
void DibujarTextoRotado(TLienzo& Canvas, int32_t X, int32_t Y, const std::string& Texto, float Zoom,
                        bool Borrando, int32_t Angulo);

/// The label rectangle in model pixels of an icon at Rct (X, Y, W, H) for a text Ancho x Alto
/// (already swapped for a vertical label at the side), with the gap on each side and, for a
/// centred label, the text's width on the diagram's own canvas. ln_Ninguna gives the empty
/// rectangle at (X, Y).
struct THuecosNombre {
    int32_t Arriba = 2, Abajo = 2, Izquierda = 2, Derecha = 2;
};
TRectangulo RectanguloNombre(const TRectangulo& Rct, TLocacion Locacion, int32_t Ancho,
                             int32_t Alto, const THuecosNombre& Huecos, int32_t AnchoEnLienzo);
/// The gaps of an element: 2 on every side, 10 on the pipe's side of a flow.
THuecosNombre HuecosNombre(const TElemento& Elemento);

/// Computes RctName of Elemento from its name measured on ImagenAuxiliar.
void UbicarNombre(TElemento& Elemento, TLienzo& Canvas, bool Borrando, TColor ColorFondo,
                  float Zoom);
/// Places and draws (or erases) the name label; the canvas's brush comes back as it was.
void DibujarNombre(TElemento& Elemento, TLienzo& Canvas, bool Borrando, TColor ColorFondo,
                   float Zoom);
/// Four filled squares on the icon's corners; a pipe marks its hot spots instead.
void DibujarMarcasSeleccion(TObjeto& Elemento, TLienzo& Canvas, bool Borrando, TColor ColorFondo,
                            float Zoom);
/// Whether the element, scaled by Zoom, shows in R (device pixels): its rectangle meets R or,
/// for a flow, one of its pipe's ends lies in R. False for an object without graphic state.
bool ElementoEnRectangulo(TObjeto* Elemento, const TRectangulo& R, float Zoom);

/// A rectangle held as left, top, width and height (an icon's Rct, a cloud), as corners.
TRectangulo Esquinas(const TRectangulo& R);
/// Left <= Right and Top <= Bottom.
TRectangulo NormalizarRectangulo(const TRectangulo& R);
/// Whether R holds no pixel: Right <= Left or Bottom <= Top.
bool RectanguloVacio(const TRectangulo& R);
/// The smallest rectangle holding both, normalized; an empty one adds nothing.
TRectangulo UnirRectangulos(const TRectangulo& A, const TRectangulo& B);
/// Whether the normalized rectangles share at least one pixel.
bool IntersectanRectangulos(const TRectangulo& A, const TRectangulo& B);
/// Whether the pixel (X, Y) lies in R (L..R-1, T..B-1).
bool PuntoEnRectangulo(const TRectangulo& R, int32_t X, int32_t Y);

/// The fill of an icon's body: the window colour, or ColorElementoFallido when its equation
/// failed the last check.
TColor ColorRelleno(const TElemento& Elemento);
