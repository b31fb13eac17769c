/*
 * Puts a project's flow diagram, its sector map and the listing of its elements on a page's canvas
 * or into a Word report. TImpresionDiagrama chooses titles and content; TImpresionDibujo handles
 * the drawings, which it knows only as an IDibujoImprimible that gives its extent and paints
 * itself through a TPintor. Preparar sets up that painter, Encuadre or AreaDelDibujo gives the
 * area to show, and PintarCon paints it through a scale and an offset. Listings run on a TListado,
 * which keeps the position and breaks the pages.
 */
#include "Impresion/UImpresionDiagrama.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UMensaje.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFlechasMapaSectores.h"
#include "Editor/ULienzoCotas.h"
#include "Editor/ULineaSect.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UPintor.h"
#include "Impresion/UDocumentoWord.h"

#include <algorithm>
#include <exception>
#include <new>

namespace {

// A picture larger than this (about 1 GB in memory) is refused as memory exhausted.
constexpr int64_t kMaximoPixeles = int64_t(1) << 28;
// The blank left around a fitted drawing, in model pixels.
constexpr int32_t kBordeRecorte = 10;

const std::string kTituloDiagrama = "DIAGRAMA DE FLUJO - NIVEL";
const std::string kTituloElementos = "ELEMENTOS DEL MODELO";
const std::string kTituloReporte = "REPORTE DE MODELO";
const std::string kTituloMapa = "MAPA SECTORES DE FLUJO - NIVEL";
const std::string kTituloMapaReporte = "MAPA DE SECTORES DE FLUJO - NIVEL";
const std::string kReduzca = "Intente reduciendo la resolucion de su pantalla!";
// Windows-1252 texts.
const std::string kNombre = "Nombre: ";
// \xF3 is the Windows-1252 byte of the accented o. A hex escape swallows every hex digit after it:
// the n ends it here, but a following letter from a to f would need the literal split in two.
const std::string kDefinicion = "Definici\xF3n: ";
const std::string kDescripcion = "Descripci\xF3n: ";
const std::string kDescripcionModelo = "Descripci\xF3n del Modelo:";
const std::string kAutor = "Autor:";

void FalloImagen(const std::string& Extra)
{
    MostrarError(1040, Extra);
}

/// The writing area of a report page, in points, as a diagram picture may fill it.
void AreaImagen(const TDocumentoWord& D, double& Ancho, double& Alto)
{
    // On the default Letter page this gives 612 - (90 + 90 + 10) = 422 points by 792 - (2 * 72 +
    // 72 + 10) = 566. The top margin counts twice, so a picture leaves some height for the title
    // lines above it.
    Ancho = D.AnchoHoja() - (D.MargenIzquierdoHoja() + D.MargenDerechoHoja() + 10);
    Alto = D.AltoHoja() - (2 * D.MargenSuperiorHoja() + D.MargenInferiorHoja() + 10);
}

/// The largest size of a picture's proportions (Pixeles x PixelesAlto) within Ancho x Alto,
/// and never beyond its screen size: a screen pixel is 0.75 points.
void Proporcionar(int32_t Pixeles, int32_t PixelesAlto, double& Ancho, double& Alto)
{
    // With nothing to scale, Ancho and Alto keep the values they came with.
    if (Pixeles <= 0 || PixelesAlto <= 0 || Ancho <= 0 || Alto <= 0)
        return;
    // In an area of 422 x 566, a picture of 800 x 400 pixels gets min(0.5275, 1.415, 0.75) =
    // 0.5275 and becomes 422 x 211 points. One of 200 x 100 is held at 0.75 and becomes 150 x 75.
    const double r =
        std::min({Ancho / Pixeles, Alto / PixelesAlto, 72.0 / kPixelesPorPulgadaPantalla});
    Ancho = Pixeles * r;
    Alto = PixelesAlto * r;
}

/// Device units per screen pixel on Lienzo, so that a drawing keeps its screen size on paper.
double PuntosPorPixel(const TLienzo& Lienzo)
{
    // The lower of the two resolutions serves both directions, which keeps the proportions. A
    // canvas of 600 units per inch gives 600 / 96 = 6.25; one that reports no resolution is drawn
    // unit for pixel.
    const int32_t ppp = std::min(Lienzo.PixelesPorPulgadaX(), Lienzo.PixelesPorPulgadaY());
    return ppp > 0 ? double(ppp) / kPixelesPorPulgadaPantalla : 1.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Drawings as pictures

TRectangulo TDibujoDiagrama::Extension() const
{
    // A DimensionMaxima handler, when set, decides the extent; otherwise a temporary
    // TManejadorElementos measures the project's elements.
    if (DimensionMaxima)
        return DimensionMaxima();
    TManejadorElementos manejador;
    manejador.SetDatosProyecto(FDatos);
    TRectangulo r;
    manejador.CalcularDimesionMaxima(r);
    return r;
}

void TDibujoDiagrama::Pintar(TPintor& Pintor)
{
    // The project is handed over on each paint because the printing methods make a new TPintor for
    // every job.
    Pintor.SetDatosProyecto(FDatos);
    Pintor.DibujarDiagrama();
}

static TListaSector* SectoresDe(const TDatosProyecto* Datos)
{
    // Null both without a project and when its sector list is of another type; the callers take
    // either as nothing to draw.
    return Datos ? dynamic_cast<TListaSector*>(Datos->ListaSector()) : nullptr;
}

TRectangulo TDibujoMapaSectores::Extension() const
{
    const TListaSector* sectores = SectoresDe(FDatos);
    return sectores ? ExtensionMapa(*sectores) : TRectangulo{};
}

void TDibujoMapaSectores::Pintar(TPintor& Pintor)
{
    // Two lists are at work: the boxes painted are those Copias returns, while the project's own
    // sectors and elements also go into the arrows. Without either list, or without a canvas on
    // the painter, nothing is drawn.
    TListaSector* copias = Copias ? Copias() : nullptr;
    const TListaSector* sectores = SectoresDe(FDatos);
    if (!copias || !sectores || !Pintor.Lienzo())
        return;
    TLienzo& lienzo = *Pintor.Lienzo();
    const float zoom = Pintor.Zoom();
    // The arrows' points are made at the zoom they are drawn at.
    std::vector<std::unique_ptr<TLineaSect>> flechas;
    if (const TListaElementosDinamico* elementos = FDatos->ListaElementos())
        flechas = CalcularLineasSectores(*sectores, *elementos, *copias, zoom);
    for (int i = 0; i < copias->Count(); ++i)
        if (TSector* s = copias->Sector(i)) {
            // The description is switched on for this paint alone and the flag cleared right after
            // it.
            s->MostrarDescripcion = true;
            s->Pintar(lienzo, zoom, false, false);
            s->MostrarDescripcion = false;
        }
    // The arrows come after the boxes, so they lie on top of them. They belong to flechas and go
    // away with it when the paint ends.
    for (const auto& f : flechas)
        f->Pintar(lienzo, zoom, false, false);
}

std::unique_ptr<TLienzoImagen> TImpresionDibujo::Imagen(int32_t Ancho, int32_t Alto) const
{
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the test.
    // The limit itself is allowed, so 16384 x 16384 still gets its picture.
    if (Ancho <= 0 || Alto <= 0 || int64_t(Ancho) * Alto > kMaximoPixeles)
        throw std::bad_alloc();
    auto imagen =
        CrearImagen ? CrearImagen(Ancho, Alto) : ImagenAuxiliar().CrearLienzoImagen(Ancho, Alto);
    // A missing canvas or one of another size counts as memory exhausted too, so callers have a
    // single failure to handle. Reporte turns it into a message; Fotografia lets it through.
    if (!imagen || imagen->Ancho() != Ancho || imagen->Alto() != Alto)
        throw std::bad_alloc();
    return imagen;
}

static TRectangulo Interseccion(const TRectangulo& A, const TRectangulo& B)
{
    const TRectangulo r{std::max(A.Left, B.Left), std::max(A.Top, B.Top),
                        std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
    // Areas that only touch do not meet: 0..10 and 10..20 give Left = Right = 10, hence the
    // all-zero rectangle. Callers rely on that single form of empty.
    return r.Left < r.Right && r.Top < r.Bottom ? r : TRectangulo{};
}

/// Pintor set to paint Dibujo for print at Zoom, its pages counted for the drawing's extent.
static void Preparar(TPintor& Pintor, IDibujoImprimible& Dibujo, float Zoom)
{
    // The zoom goes in before the pages are counted, so that the count and the measures read
    // afterwards belong to the zoom the drawing is painted at.
    Pintor.SetZoom(Zoom);
    Pintor.CalcularHojas(Dibujo.Extension());
    Pintor.SetParaCliente(false);
}

/// What a picture of the whole drawing would hold at Pintor's zoom: its area on screen, or the
/// area of its pages less 10 pixels (what is drawn beyond is cut).
static TRectangulo AreaDelDibujo(const TPintor& Pintor, bool AreaDePaginas)
{
    if (!AreaDePaginas)
        return {0, 0, Pintor.AnchoModelo(), Pintor.AltoModelo()};
    // For 2 pages across of 800 pixels each, the right edge is 2 * 800 - 10 = 1590. Cutting the
    // page tiles with this area trims only those that reach the last column or row.
    return {0, 0, Rnd(Pintor.PaginasHorizontales() * double(Pintor.AnchoPagina())) - 10,
            Rnd(Pintor.PaginasVerticales() * double(Pintor.AltoPagina())) - 10};
}

/// The part of the drawing that prints when fitted: what has ink, with a thin blank border, so
/// that the empty canvas around a drawing does not make it print smaller; the whole area when
/// nothing has. Found by painting it once on a canvas that only keeps boxes: no picture of it
/// is made.
static TRectangulo Encuadre(IDibujoImprimible& Dibujo, TPintor& Pintor)
{
    const TRectangulo area = AreaDelDibujo(Pintor, false);
    TLienzoCotas cotas;
    // The drawing is painted exactly as it would be for print, so what it measures is what will
    // appear. The painter must let go of cotas afterwards, since that canvas ends with this
    // function while the painter is used again by the caller.
    Pintor.SetLienzo(&cotas);
    Dibujo.Pintar(Pintor);
    Pintor.SetLienzo(nullptr);
    if (cotas.Vacia())
        return area;
    const TRectangulo tinta = Interseccion(cotas.Caja(), area);
    // Testing one direction is enough, because Interseccion returns all zeros when the two do not
    // meet. Ink lying wholly outside the area is treated like no ink.
    if (tinta.Right <= tinta.Left)
        return area;
    // The border follows the zoom and is then cut to the area. At zoom 1, ink from 5 to 100 in an
    // area from 0 to 500 becomes 0 to 110: the left side finds only 5 pixels to take.
    const int32_t borde = Escalar(kBordeRecorte, Pintor.Zoom());
    return Interseccion(
        {tinta.Left - borde, tinta.Top - borde, tinta.Right + borde, tinta.Bottom + borde}, area);
}

/// Paints the part Parte of the drawing (device pixels at Pintor's zoom) straight on Lienzo
/// through T, on white and clipped to it. Lienzo is left with its pen, brush, font and
/// transformation as they were, and without a clip.
static void PintarCon(TPintor& Pintor, IDibujoImprimible& Dibujo, TLienzo& Lienzo,
                      const TRectangulo& Parte, const TTransformacion& T)
{
    // Saves the canvas state and puts it back in its destructor, so the early return below and an
    // exception from Dibujo.Pintar restore it as well. It is filled by position: the initializers
    // must follow the order of the members.
    struct TEstado {
        TLienzo& L;
        TPluma Pen;
        TPincel Brush;
        TFuente Font;
        TModoCopia CopyMode;
        TTransformacion Transformacion;
        ~TEstado()
        {
            L.QuitarRecorte();
            L.EstablecerTransformacion(Transformacion);
            L.Pen = Pen;
            L.Brush = Brush;
            L.Font = Font;
            L.CopyMode = CopyMode;
        }
    } estado{Lienzo,      Lienzo.Pen,      Lienzo.Brush,
             Lienzo.Font, Lienzo.CopyMode, Lienzo.Transformacion()};
    // A page tile can fall outside the drawing's area and arrive here empty; it paints nothing and
    // erases nothing.
    if (Parte.Right <= Parte.Left || Parte.Bottom <= Parte.Top)
        return;
    // As on a new picture: the page's header font must not reach the labels.
    Lienzo.Pen = {};
    Lienzo.Brush = {};
    Lienzo.Font = {};
    Lienzo.CopyMode = TModoCopia::cmSrcCopy;
    // Parte is in the drawing's own coordinates, and both the clip and the erasing take it as
    // such, so the transformation has to be in place before them.
    Lienzo.EstablecerTransformacion(T);
    Lienzo.EstablecerRecorte(Parte);
    Pintor.SetLienzo(&Lienzo);
    Pintor.BorrarLienzo(Parte);
    Dibujo.Pintar(Pintor);
    // The painter outlives this call and may next be given another canvas, so it keeps no pointer
    // to this one.
    Pintor.SetLienzo(nullptr);
}

// Answers the same rectangle that Fotografia and ImprimirAjustado frame the drawing with. It is in
// pixels at Dibujo.Zoom(), the zoom PintarParte also prepares its painter with, so it can be
// passed there as Parte; if the drawing's zoom changes in between, the two no longer agree.
TRectangulo TImpresionDibujo::ParteDibujada(IDibujoImprimible& Dibujo) const
{
    TPintor pintor;
    Preparar(pintor, Dibujo, Dibujo.Zoom());
    return Encuadre(Dibujo, pintor);
}

void TImpresionDibujo::PintarParte(IDibujoImprimible& Dibujo, TLienzo& Lienzo,
                                   const TRectangulo& Parte, const TTransformacion& T) const
{
    TPintor pintor;
    Preparar(pintor, Dibujo, Dibujo.Zoom());
    PintarCon(pintor, Dibujo, Lienzo, Parte, T);
}

TImagen TImpresionDibujo::Fotografia(IDibujoImprimible& Dibujo) const
{
    TPintor pintor;
    Preparar(pintor, Dibujo, Dibujo.Zoom());
    const TRectangulo parte = Encuadre(Dibujo, pintor);
    std::unique_ptr<TLienzoImagen> lienzo =
        Imagen(parte.Right - parte.Left, parte.Bottom - parte.Top);
    // Scale 1 with the corner moved to the origin: if parte.Left is 40, the drawing's pixel 40
    // lands on column 0 of the picture.
    PintarCon(pintor, Dibujo, *lienzo, parte, {1, -double(parte.Left), -double(parte.Top)});
    return lienzo->Imagen();
}

void TImpresionDibujo::ImprimirAjustado(IDibujoImprimible& Dibujo, TLienzo& Cual_Canvas,
                                        const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
                                        const std::string& Titulo,
                                        const std::string& TituloEspecial, const TFuente& Fuente,
                                        bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
{
    TPintor pintor;
    Preparar(pintor, Dibujo, Dibujo.Zoom());
    // The framing is found before the header is printed: it paints on a canvas of its own and
    // leaves the page untouched.
    const TRectangulo parte = Encuadre(Dibujo, pintor);
    TUtilidadImpresion utilidad;
    utilidad.SetCual_Canvas(&Cual_Canvas);
    utilidad.SetTamanoDelRetorno(50);
    utilidad.SetMaxValorHorizontalHoja(TamanoHoja.TamanoX - Margenes.Derecho);
    utilidad.SetMinValorHorizontalHoja(Margenes.Izquierdo);
    utilidad.SetMaxValorVerticalHoja(TamanoHoja.TamanoY - Margenes.Inferior);
    // The header answers the height at which the drawing may start. It gets no
    // TDatosUltimaImpresion to fill, because the fitted drawing takes one page and the header is
    // not repeated.
    const int32_t y = ImprimirEncabezado(nullptr, utilidad, Margenes, Titulo, TituloEspecial,
                                         Fuente, IncluirNroPaginas, &NumeroPaginaActual);
    // The drawing goes below the header and stays above the bottom margin, at most at its
    // screen size.
    const double ancho = TamanoHoja.TamanoX - Margenes.Derecho - Margenes.Izquierdo;
    const double alto = TamanoHoja.TamanoY - Margenes.Inferior - y;
    // With 2000 x 600 units free, a part of 400 x 300 pixels and a canvas of 300 units per inch, r
    // is min(5, 2, 3.125) = 2 and the drawing takes 800 x 600 units.
    const double r = std::min({ancho / (parte.Right - parte.Left),
                               alto / (parte.Bottom - parte.Top), PuntosPorPixel(Cual_Canvas)});
    // A header that uses up the height leaves alto at zero or below; the page then keeps its
    // header alone. Written as a negation, the test also stops a value that is not a number.
    if (!(r > 0))
        return;
    // The offset takes the scaled corner away from the margin. With a left margin of 100,
    // parte.Left 40 and r 2 it is 100 - 80 = 20, so pixel 40 lands on 20 + 40 * 2 = 100.
    PintarCon(pintor, Dibujo, Cual_Canvas, parte,
              {r, Margenes.Izquierdo - parte.Left * r, y - parte.Top * r});
}

// Unlike the fitted print, this one works at zoom 1 whatever the drawing's zoom, prints no header
// and places each tile from the canvas origin, without margins.
void TImpresionDibujo::ImprimirEnPaginas(IDibujoImprimible& Dibujo, TLienzo& Cual_Canvas,
                                         const TTamanoHoja& TamanoHoja)
{
    TPintor pintor;
    Preparar(pintor, Dibujo, 1);
    // Each page paints only what meets it, measured once for all of them.
    pintor.SetVerificarEnAreaCliente(true);
    pintor.SetConservarMedidas(true);
    const TRectangulo area = AreaDelDibujo(pintor, true);
    // The page size is rounded once and the tiles are multiples of the rounded value, so
    // neighbouring tiles share their edge exactly, with no gap or overlap between them.
    const int32_t anchoPagina = Rnd(pintor.AnchoPagina()), altoPagina = Rnd(pintor.AltoPagina());
    // A tile keeps its proportions on the page, at most at its screen size.
    const double r =
        std::min({double(TamanoHoja.TamanoX) / anchoPagina,
                  double(TamanoHoja.TamanoY) / altoPagina, PuntosPorPixel(Cual_Canvas)});
    TLienzo* lienzo = &Cual_Canvas;
    for (int32_t fila = 0; fila < pintor.PaginasVerticales(); ++fila)
        for (int32_t columna = 0; columna < pintor.PaginasHorizontales(); ++columna) {
            // The first tile uses the page already open. The handler takes lienzo by reference and
            // may put another canvas in it, so the tiles after it must go through the pointer and
            // not through Cual_Canvas. The height it answers is not used.
            if ((fila > 0 || columna > 0) && OnNuevaPagina) {
                int32_t y = 0;
                OnNuevaPagina(lienzo, y);
            }
            // With pages of 800 x 1000, row 1 and column 2 give the tile {1600, 1000, 2400, 2000}.
            // The offset -1600 * r then brings its left edge to 0 on the paper.
            const TRectangulo pieza{columna * anchoPagina, fila * altoPagina,
                                    (columna + 1) * anchoPagina, (fila + 1) * altoPagina};
            PintarCon(pintor, Dibujo, *lienzo, Interseccion(pieza, area),
                      {r, -pieza.Left * r, -pieza.Top * r});
        }
}

void TImpresionDibujo::Reporte(IDibujoImprimible& Dibujo, TDocumentoWord& D, TModoImpresion Modo,
                               const std::string& Titulo, const std::string& TituloEspecial)
{
    const auto seccion = [&](const TImagen& Imagen, double Ancho, double Alto) {
        D.Centrar();
        // Negrilla is a toggle: this call turns bold on for both title lines and the second one
        // turns it off. It relies on bold being off on entry, and the two calls must stay paired.
        D.Negrilla();
        D.EscribirTexto(Titulo);
        D.AgregarSaltoLinea();
        D.EscribirTexto(TituloEspecial);
        D.Negrilla();
        D.AgregarSaltoLinea();
        D.AgregarSaltoLinea();
        D.AgregarImagen(Imagen, Ancho, Alto);
        D.AgregarSaltoLinea();
        D.AgregarSaltoLinea();
        D.Justificar();
    };
    // The size in the document of a picture of Pixeles x PixelesAlto.
    const auto tamano = [&](int32_t Pixeles, int32_t PixelesAlto, double& Ancho, double& Alto) {
        AreaImagen(D, Ancho, Alto);
        Proporcionar(Pixeles, PixelesAlto, Ancho, Alto);
    };
    try {
        if (Modo != TModoImpresion::miDividirPaginas) {
            TPintor pintor;
            Preparar(pintor, Dibujo, Dibujo.Zoom());
            const TRectangulo parte = Encuadre(Dibujo, pintor);
            const int32_t pixeles = parte.Right - parte.Left,
                          pixelesAlto = parte.Bottom - parte.Top;
            double ancho = 0, alto = 0;
            // The size in points comes from the full pixel size of the part, before any reduction.
            // Lowering the number of dots below therefore changes the sharpness, not the space
            // taken in the document.
            tamano(pixeles, pixelesAlto, ancho, alto);
            // Shrunk to the page, a large drawing needs no more dots than a printer would put
            // there: the picture does not grow with the diagram.
            const double e =
                pixeles > 0 ? std::min(1.0, ancho / 72 * kPuntosPorPulgadaImpresion / pixeles) : 1;
            // ancho / 72 is the printed width in inches, so e is the dots needed over the dots
            // available, and at most 1. A side that rounds to 0, such as 1 pixel at e = 0.4, is
            // raised to 1, because Imagen refuses empty pictures.
            std::unique_ptr<TLienzoImagen> lienzo =
                Imagen(std::max(Rnd(pixeles * e), 1), std::max(Rnd(pixelesAlto * e), 1));
            PintarCon(pintor, Dibujo, *lienzo, parte, {e, -parte.Left * e, -parte.Top * e});
            seccion(lienzo->Imagen(), ancho, alto);
            return;
        }
        // One picture of each page of the drawing at zoom 1, painted straight on it.
        TPintor pintor;
        Preparar(pintor, Dibujo, 1);
        pintor.SetVerificarEnAreaCliente(true);
        pintor.SetConservarMedidas(true);
        const TRectangulo area = AreaDelDibujo(pintor, true);
        const int32_t anchoPagina = Rnd(pintor.AnchoPagina());
        const int32_t altoPagina = Rnd(pintor.AltoPagina());
        for (int32_t fila = 0; fila < pintor.PaginasVerticales(); ++fila)
            for (int32_t columna = 0; columna < pintor.PaginasHorizontales(); ++columna) {
                const TRectangulo pieza{columna * anchoPagina, fila * altoPagina,
                                        (columna + 1) * anchoPagina, (fila + 1) * altoPagina};
                // Each picture has the size of a full page even where the area cuts the tile, so
                // all of them get the same size in the document.
                std::unique_ptr<TLienzoImagen> lienzo = Imagen(anchoPagina, altoPagina);
                PintarCon(pintor, Dibujo, *lienzo, Interseccion(pieza, area),
                          {1, -double(pieza.Left), -double(pieza.Top)});
                // The section's caller breaks the page after the last picture.
                if (fila > 0 || columna > 0)
                    D.AgregarSaltoPagina();
                double ancho = 0, alto = 0;
                tamano(anchoPagina, altoPagina, ancho, alto);
                seccion(lienzo->Imagen(), ancho, alto);
            }
    } catch (const std::exception&) {
        // Any standard exception from painting or from the document ends here as a message, a
        // refused picture included. Sections typed before the failure stay in the document.
        FalloImagen(kReduzca + " ");
    }
}

// ---------------------------------------------------------------------------------------------
// The element listing on pages

/// One listing on pages: the utility, the position and the page breaks. Every page of it
/// starts with its header, so that page numbers run on.
class TImpresionDiagrama::TListado {
public:
    // The page-break handler keeps a pointer to this object, so a listing must stay where it was
    // built. FExterior is a reference: the event passed in has to outlive the listing.
    TListado(TLienzo& Lienzo, const TMargenes& M, const TTamanoHoja& Hoja, int32_t Retorno,
             const TNuevaHojaEvent& Exterior)
        : FMargenes(M), FExterior(Exterior)
    {
        Utilidad.SetCual_Canvas(&Lienzo);
        Utilidad.SetTamanoDelRetorno(Retorno > 0 ? Retorno : 50);
        Utilidad.SetMaxValorHorizontalHoja(Hoja.TamanoX - M.Derecho);
        Utilidad.SetMinValorHorizontalHoja(M.Izquierdo);
        Utilidad.SetMaxValorVerticalHoja(Hoja.TamanoY - M.Inferior);
        Utilidad.SetOnNuevaPagina([this](TLienzo*& Canvas, int32_t& Y) { NuevaPagina(Canvas, Y); });
    }

    void Encabezado(const std::string& Titulo, const std::string& TituloEspecial,
                    const TFuente& Fuente, bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
    {
        // Has to run before anything is written: it sets X and Y and fills FDatos, which
        // NuevaPagina passes on for the header of later pages.
        Y = ImprimirEncabezado(&FDatos, Utilidad, FMargenes, Titulo, TituloEspecial, Fuente,
                               IncluirNroPaginas, &NumeroPaginaActual);
        X = FMargenes.Izquierdo;
    }
    TLienzo& Lienzo() const { return *Utilidad.Cual_Canvas(); }
    int32_t Paso() const { return Utilidad.TamanoDelRetorno(); }

    // Writes at the current line without moving Y or looking for the bottom; callers use Lugar
    // before it and Bajar after it.
    void Texto(int32_t AX, const std::string& Cadena)
    {
        Utilidad.ImprimirTextoNormal(AX, Y, Cadena);
    }
    /// Y one line down. The page breaks only when something is written below the bottom, so
    /// that a listing ending at the bottom leaves no empty page.
    void Bajar() { Y += Paso(); }
    /// On the next page when Y passed the bottom.
    void Lugar()
    {
        // The bottom line itself is still used: with the bottom at 1000 and a step of 50, Y = 1000
        // prints there and Y = 1050 opens a page.
        if (Y <= Utilidad.MaxValorVerticalHoja())
            return;
        TLienzo* lienzo = Utilidad.Cual_Canvas();
        // The new page starts from the top margin, and NuevaPagina may move y further down through
        // the reference; writing goes on from what it leaves.
        int32_t y = FMargenes.Superior;
        NuevaPagina(lienzo, y);
        Y = y;
    }
    /// Label at X, then Texto wrapped from X + the label's width; Y below both.
    void Rotulado(const std::string& Rotulo, const std::string& Texto)
    {
        Lugar();
        Utilidad.ImprimirTextoNormal(X, Y, Rotulo);
        const int32_t antes = Y;
        // The label's width is measured with the font the canvas has now, the one it was just
        // printed with, so the wrapped text begins where the label ends.
        Y = Utilidad.ImprimirMemo(X + Lienzo().TextWidth(Rotulo), Y, Texto);
        if (Y == antes) // nothing to wrap: the label still takes its line
            Bajar();
    }

    TUtilidadImpresion Utilidad;
    int32_t X = 0;
    int32_t Y = 0;

private:
    void NuevaPagina(TLienzo*& Canvas, int32_t& Posicion)
    {
        NuevaPaginaConEncabezado(FDatos, FExterior, Canvas, Posicion);
    }

    TMargenes FMargenes;
    const TNuevaHojaEvent& FExterior;
    TDatosUltimaImpresion FDatos;
};

// Datos is kept as a plain pointer here and in FDiagrama; it is not owned and has to outlive this
// object. It may be null: the methods then leave out what they would read from it.
TImpresionDiagrama::TImpresionDiagrama(TDatosProyecto* Datos) : FDatos(Datos), FDiagrama(Datos) {}

TImpresionDiagrama::~TImpresionDiagrama() = default;

std::string TImpresionDiagrama::TituloProyecto() const
{
    return FDatos ? FDatos->Administracion().Titulo : std::string();
}

TImpresionDibujo TImpresionDiagrama::Dibujos() const
{
    // Made anew for each print, so it carries the CrearImagen and page handlers in force at that
    // moment.
    TImpresionDibujo d;
    d.CrearImagen = CrearImagen;
    d.OnNuevaPagina = FOnNuevaPagina;
    return d;
}

/// The project's description and author, each under its label, from the listing's position.
static void DescripcionYAutor(TDatosProyecto* Datos, TImpresionDiagrama::TListado& L,
                              bool ImprimirDescripcionProyecto, bool ImprimirAutor)
{
    if (!Datos)
        return;
    // The place is checked twice because the label may take the last line of a page; its text then
    // starts on the next one. The last Bajar sets the part off from what follows.
    const auto parte = [&](const std::string& Rotulo, const std::string& Texto) {
        L.Lugar();
        L.Texto(L.X, Rotulo);
        L.Bajar();
        L.Lugar();
        L.Y = L.Utilidad.ImprimirMemo(L.X, L.Y, Texto);
        L.Bajar();
    };
    if (ImprimirDescripcionProyecto)
        parte(kDescripcionModelo, Datos->Administracion().Descripcion);
    if (ImprimirAutor)
        parte(kAutor, Datos->Administracion().Autor);
}

void TImpresionDiagrama::ImprimirDescripcionElementosForrester(
    TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
    const std::string& TituloEspecial, const TFuente& Fuente, bool IncluirNroPaginas,
    int32_t& NumeroPaginaActual, int32_t ValorRetorno, bool ImprimirDefinicionElementos,
    bool ImprimirDescripcionElementos, bool ImprimirDescripcionProyecto, bool ImprimirAutor)
{
    TListado l(Cual_Canvas, Margenes, TamanoHoja, ValorRetorno, FOnNuevaPagina);
    l.Encabezado(kTituloElementos, TituloEspecial, Fuente, IncluirNroPaginas, NumeroPaginaActual);
    DescripcionYAutor(FDatos, l, ImprimirDescripcionProyecto, ImprimirAutor);
    // Without a project the header is still printed and the loop does not run.
    const TListaElementosDinamico* lista = FDatos ? FDatos->ListaElementos() : nullptr;
    for (int i = 0; lista && i < lista->Count(); ++i) {
        const TElemento* e = lista->Get(i);
        if (!e || e->Tipo() == TTipoElemento::Clon)
            continue;
        // The break is decided before the icon, since icon and name share this Y and must land on
        // the same page.
        l.Lugar();
        if (IconoElemento) {
            // Drawn at its printed size: sharper than the screen's icon stretched.
            const int32_t lado = 3 * LadoIcono;
            const TImagen icono = IconoElemento(int16_t(e->Tipo()), lado);
            l.Lienzo().StretchDraw({l.X + 5, l.Y + 5, l.X + 5 + lado, l.Y + 5 + lado}, icono);
        }
        // Moves the name and the labelled texts to the right of the icon. Rotulado starts from X,
        // so the shift has to last until both texts are out and then be undone, or each element
        // would begin 60 units further right.
        l.X += 60;
        l.Texto(l.X, kNombre + e->Identificador());
        l.Bajar();
        // Rotulado looks for the bottom itself, so a long entry can run on over several pages.
        if (ImprimirDefinicionElementos)
            l.Rotulado(kDefinicion, e->Definicion());
        if (ImprimirDescripcionElementos)
            l.Rotulado(kDescripcion, e->Descripcion());
        l.X -= 60;
        l.Bajar();
    }
}

void TImpresionDiagrama::ImprimirSoloDescripcionYAutor(
    TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
    const std::string& TituloEspecial, const TFuente& Fuente, bool IncluirNroPaginas,
    int32_t& NumeroPaginaActual, int32_t ValorRetorno, bool ImprimirDescripcionProyecto,
    bool ImprimirAutor)
{
    TListado l(Cual_Canvas, Margenes, TamanoHoja, ValorRetorno, FOnNuevaPagina);
    l.Encabezado(kTituloReporte, TituloEspecial, Fuente, IncluirNroPaginas, NumeroPaginaActual);
    DescripcionYAutor(FDatos, l, ImprimirDescripcionProyecto, ImprimirAutor);
}

void TImpresionDiagrama::ImprimirDiagramaForresterEnCanvas(
    TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
    TModoImpresion ModoImpresion, const std::string& TituloEspecial, const TFuente& Fuente,
    bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
{
    TImpresionDibujo d = Dibujos();
    // Divided pages take no margins, titles or font, and NumeroPaginaActual stays as it was; only
    // the fitted print uses them.
    if (ModoImpresion == TModoImpresion::miDividirPaginas)
        d.ImprimirEnPaginas(FDiagrama, Cual_Canvas, TamanoHoja);
    else
        d.ImprimirAjustado(FDiagrama, Cual_Canvas, Margenes, TamanoHoja, kTituloDiagrama,
                           TituloEspecial, Fuente, IncluirNroPaginas, NumeroPaginaActual);
}

/// Action run with the map's boxes in place.
static void ConMapa(const std::function<void(const std::function<void()>&)>& ConMapaActivo,
                    const std::function<void()>& Accion)
{
    // The actions passed in capture their caller's variables by reference, so the handler must run
    // Accion before it returns and must not keep it for later.
    if (ConMapaActivo)
        ConMapaActivo(Accion);
    else
        Accion();
}

void TImpresionDiagrama::ImprimirMapaSectoresForresterEnCanvas(
    TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja, TModoImpresion,
    const std::string& TituloEspecial, const TFuente& Fuente, bool IncluirNroPaginas,
    int32_t& NumeroPaginaActual)
{
    if (!FMapa)
        return;
    // The print mode is not used: on paper the map is fitted to one page whichever mode is asked
    // for. The report version does follow it.
    ConMapa(ConMapaActivo, [&] {
        Dibujos().ImprimirAjustado(*FMapa, Cual_Canvas, Margenes, TamanoHoja, kTituloMapa,
                                   TituloEspecial, Fuente, IncluirNroPaginas, NumeroPaginaActual);
    });
}

// ---------------------------------------------------------------------------------------------
// Reports

void TImpresionDiagrama::ReporteTitulo(TDocumentoWord& D, const std::string& Titulo,
                                       const std::string& TituloEspecial) const
{
    // The caller's letter size is kept and put back at the end, so that the 14 points apply to the
    // title block only.
    const int tamano = D.TamanoLetra();
    D.SetTamanoLetra(14);
    D.Centrar();
    D.Negrilla();
    D.EscribirTexto(Titulo);
    D.AgregarSaltoLinea();
    D.EscribirTexto(TituloEspecial);
    D.Negrilla();
    D.AgregarSaltoLinea();
    D.AgregarSaltoLinea();
    D.Justificar();
    D.SetTamanoLetra(tamano);
}

void TImpresionDiagrama::ReporteDescripcionYAutor(TDocumentoWord& D,
                                                  bool ImprimirDescripcionProyecto,
                                                  bool ImprimirAutor, int SaltosTrasAutor) const
{
    if (!FDatos)
        return;
    const auto parte = [&](const std::string& Rotulo, const std::string& Texto, int Saltos) {
        // Bold and italic are toggles, so each is called once before the label and once after it.
        // Entered with bold already on, the label would come out without bold and the text with
        // it.
        D.Negrilla();
        D.Cursiva();
        D.EscribirTexto(Rotulo);
        D.Negrilla();
        D.Cursiva();
        D.AgregarSaltoLinea();
        D.EscribirTexto(Texto);
        // The first break ends the text's paragraph and the others leave blank ones: 2 gives one
        // empty line, 1 gives none.
        for (int i = 0; i < Saltos; ++i)
            D.AgregarSaltoLinea();
    };
    if (ImprimirDescripcionProyecto)
        parte(kDescripcionModelo, FDatos->Administracion().Descripcion, 2);
    if (ImprimirAutor)
        parte(kAutor, FDatos->Administracion().Autor, SaltosTrasAutor);
}

void TImpresionDiagrama::HacerReporteDescripcionElementosForrester(
    TDocumentoWord& D, const std::string& TituloEspecial, bool ImprimirDefinicionElementos,
    bool ImprimirDescripcionElementos, bool ImprimirDescripcionProyecto, bool ImprimirAutor)
{
    ReporteTitulo(D, kTituloElementos, TituloEspecial);
    ReporteDescripcionYAutor(D, ImprimirDescripcionProyecto, ImprimirAutor, 2);
    const TListaElementosDinamico* lista = FDatos ? FDatos->ListaElementos() : nullptr;
    if (lista && lista->Count() > 0) {
        // The row count is only a start. An element takes one row, or up to three with definition
        // and description, and AgregarTextoDeTabla adds rows as it passes the end: 10 elements ask
        // for 10 rows and may fill 30. The cap is needed because AgregarTabla raises an error
        // above it.
        const int tabla = D.AgregarTabla(std::min(lista->Count(), TDocumentoWord::kMaximoFilas), 3);
        D.TamanoDeLaFilaDeTabla(tabla, 1, 50);
        D.TamanoDeLaFilaDeTabla(tabla, 2, 150);
        D.TamanoDeLaFilaDeTabla(tabla, 3, 250);
        D.QuitarLineasEnTabla(tabla);
        for (int i = 0; i < lista->Count(); ++i) {
            const TElemento* e = lista->Get(i);
            if (!e || e->Tipo() == TTipoElemento::Clon)
                continue;
            // The picture goes into the current cell, the first of the row, and does not leave it;
            // the zeros keep its own size.
            if (IconoElemento)
                D.AgregarImagen(IconoElemento(int16_t(e->Tipo()), LadoIcono), 0, 0);
            // The empty text only moves on from the icon's cell. Every row must use exactly three
            // cells, or all the texts after it would slip into the wrong columns.
            D.AgregarTextoDeTabla("");
            D.AgregarTextoDeTabla(kNombre);
            D.AgregarTextoDeTabla(e->Identificador());
            if (ImprimirDefinicionElementos) {
                D.AgregarTextoDeTabla("");
                D.AgregarTextoDeTabla(kDefinicion);
                D.AgregarTextoDeTabla(e->Definicion());
            }
            if (ImprimirDescripcionElementos) {
                D.AgregarTextoDeTabla("");
                D.AgregarTextoDeTabla(kDescripcion);
                D.AgregarTextoDeTabla(e->Descripcion());
            }
        }
        // Needed before typing anything else: the insertion point is still in the table, and the
        // line break below would go into a cell.
        D.SalirDelaTabla();
    }
    D.AgregarSaltoLinea();
}

void TImpresionDiagrama::HacerReporteSoloDescripcionYAutor(TDocumentoWord& D,
                                                           const std::string& TituloEspecial,
                                                           bool ImprimirDescripcionProyecto,
                                                           bool ImprimirAutor)
{
    ReporteTitulo(D, kTituloReporte, TituloEspecial);
    // One break after the author instead of the two used before the element table, since nothing
    // follows here.
    ReporteDescripcionYAutor(D, ImprimirDescripcionProyecto, ImprimirAutor, 1);
}

void TImpresionDiagrama::HacerReporteDiagramaForresterEnCanvas(TDocumentoWord& D,
                                                               TModoImpresion ModoImpresion,
                                                               const std::string& TituloEspecial)
{
    Dibujos().Reporte(FDiagrama, D, ModoImpresion, kTituloDiagrama, TituloEspecial);
}

void TImpresionDiagrama::HacerReporteMapaSectoresForresterEnCanvas(
    TDocumentoWord& D, TModoImpresion ModoImpresion, const std::string& TituloEspecial)
{
    if (!FMapa)
        return;
    ConMapa(ConMapaActivo, [&] {
        // The map is painted while its boxes are in place, so the whole report section is made
        // inside the action. Here the mode counts: a divided map gives one picture for each page.
        Dibujos().Reporte(*FMapa, D, ModoImpresion, kTituloMapaReporte, TituloEspecial);
    });
}
