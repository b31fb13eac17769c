#pragma once

#include "Editor/ULienzo.h"
#include "Impresion/UImpresionProyecto.h"
#include "Impresion/UUtilidadesImpresion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TDatosProyecto;
class TDocumentoWord;
class TListaSector;
class TPintor;

/// A picture canvas of Ancho x Alto, white, on which a drawing is painted to be put into a
/// report or exported (pages are painted straight).
using TFabricaImagen = std::function<std::unique_ptr<TLienzoImagen>(int32_t Ancho, int32_t Alto)>;
/// The icon of an element kind (a TTipoElemento ordinal) as a Lado x Lado picture.
using TIconoElemento = std::function<TImagen(int16_t TipoElemento, int32_t Lado)>;

/// A drawing that is printed and reported as a picture: the stock-and-flow diagram or the
/// sector map.
class IDibujoImprimible {
public:
    virtual ~IDibujoImprimible() = default;
    /// The zoom it is shown at on screen.
    virtual float Zoom() const = 0;
    /// Its extent in model pixels (only the right and bottom edges count).
    virtual TRectangulo Extension() const = 0;
    /// Paints it whole with Pintor, whose canvas, zoom and pages are set and whose canvas was
    /// cleared.
    virtual void Pintar(TPintor& Pintor) = 0;
};

/// The diagram of a project: its elements, links and sectors as the editor paints them.
class TDibujoDiagrama : public IDibujoImprimible {
public:
    /// Datos is borrowed and must outlive the drawing.
    explicit TDibujoDiagrama(TDatosProyecto* Datos) : FDatos(Datos) {}

    /// The editor's zoom; 1 when unset.
    std::function<float()> ZoomActual;
    /// The diagram's extent as the editor sizes its canvas; without it, the extent of every
    /// element, sector and link of the project.
    std::function<TRectangulo()> DimensionMaxima;

    float Zoom() const override { return ZoomActual ? ZoomActual() : 1.0f; }
    TRectangulo Extension() const override;
    void Pintar(TPintor& Pintor) override;

private:
    TDatosProyecto* FDatos;
};

/// The sector map: the boxes of the sectors with their descriptions and the arrows between
/// them, as the map view shows them.
class TDibujoMapaSectores : public IDibujoImprimible {
public:
    /// Datos, whose sectors and elements give the extent and the arrows, is borrowed.
    explicit TDibujoMapaSectores(TDatosProyecto* Datos) : FDatos(Datos) {}

    /// The map's zoom; 1 when unset.
    std::function<float()> ZoomActual;
    /// The boxes (the map's copies of the sectors) while the map is active; nothing otherwise.
    std::function<TListaSector*()> Copias;

    float Zoom() const override { return ZoomActual ? ZoomActual() : 1.0f; }
    TRectangulo Extension() const override;
    void Pintar(TPintor& Pintor) override;

private:
    TDatosProyecto* FDatos;
};

/// How a drawing goes onto pages and into reports.
struct TImpresionDibujo {
    /// Where the pictures are painted; without one, pictures of the shared measuring canvas.
    TFabricaImagen CrearImagen;
    /// The page-break handler of the print job.
    TNuevaHojaEvent OnNuevaPagina;

    /// The part of the drawing that was drawn on, at its zoom and its screen size, shrunk to
    /// fit below the page header titled Titulo when it is larger, painted straight on the page.
    void ImprimirAjustado(IDibujoImprimible& Dibujo, TLienzo& Cual_Canvas,
                          const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
                          const std::string& Titulo, const std::string& TituloEspecial,
                          const TFuente& Fuente, bool IncluirNroPaginas,
                          int32_t& NumeroPaginaActual);
    /// The drawing at zoom 1, one page of it on each printed page (row by row), at its screen
    /// size or shrunk to the page, without a header, painted straight on each. Pages after the
    /// first come from OnNuevaPagina.
    void ImprimirEnPaginas(IDibujoImprimible& Dibujo, TLienzo& Cual_Canvas,
                           const TTamanoHoja& TamanoHoja);
    /// The drawing into Documento under a bold centred Titulo and TituloEspecial: fitted, the
    /// part drawn on at its zoom as one picture; tiled, one picture per page of it at zoom 1,
    /// each on a page of its own. Pictures keep their proportions and their screen size,
    /// shrunk to the writing area when larger (then made at no more than a printer's dots an
    /// inch at that size). A picture that cannot be made shows message 1040.
    void Reporte(IDibujoImprimible& Dibujo, TDocumentoWord& Documento, TModoImpresion Modo,
                 const std::string& Titulo, const std::string& TituloEspecial);
    /// The drawing painted for print at its zoom on a picture of the part drawn on, with a thin
    /// blank border. Raises std::bad_alloc when the picture cannot be made.
    TImagen Fotografia(IDibujoImprimible& Dibujo) const;
    /// That part (device pixels at the drawing's zoom), found without a picture.
    TRectangulo ParteDibujada(IDibujoImprimible& Dibujo) const;
    /// The part Parte of the drawing at its zoom painted for print straight on Lienzo through T,
    /// on white and clipped to it; Lienzo is left as it was.
    void PintarParte(IDibujoImprimible& Dibujo, TLienzo& Lienzo, const TRectangulo& Parte,
                     const TTransformacion& T) const;

private:
    std::unique_ptr<TLienzoImagen> Imagen(int32_t Ancho, int32_t Alto) const;
};

/// A drawing's pixel on paper: a diagram that fits a page prints at the size it has on screen,
/// and never larger.
inline constexpr double kPixelesPorPulgadaPantalla = 96;

/// The printing and report of a project's stock-and-flow window: element listing, project
/// description and author, diagram and sector map, on any canvas or into a report document.
/// Draws on pictures and pages only: the window's own canvases are never touched.
class TImpresionDiagrama : public IImpresionForrester {
public:
    /// Datos is borrowed and must outlive this object.
    explicit TImpresionDiagrama(TDatosProyecto* Datos);
    ~TImpresionDiagrama() override;

    TDibujoDiagrama& Diagrama() { return FDiagrama; }
    /// The sector map (borrowed); without one its sections print nothing.
    void SetMapa(IDibujoImprimible* Mapa) { FMapa = Mapa; }
    /// Runs the map's printing or report (its argument) with the map's boxes in place, so that
    /// a hidden map makes them and drops them again; without it the printing just runs.
    std::function<void(const std::function<void()>&)> ConMapaActivo;
    /// Element icons for the listing; without it the listing shows no icons.
    TIconoElemento IconoElemento;
    /// Where diagram pictures are painted (see TImpresionDibujo).
    TFabricaImagen CrearImagen;
    /// The icon's side in the listing of the report; printed pages show it three times larger.
    int32_t LadoIcono = 16;

    std::string TituloProyecto() const override;
    void SetOnNuevaPagina(TNuevaHojaEvent Evento) override { FOnNuevaPagina = std::move(Evento); }

    void ImprimirDescripcionElementosForrester(
        TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
        const std::string& TituloEspecial, const TFuente& Fuente, bool IncluirNroPaginas,
        int32_t& NumeroPaginaActual, int32_t ValorRetorno, bool ImprimirDefinicionElementos,
        bool ImprimirDescripcionElementos, bool ImprimirDescripcionProyecto,
        bool ImprimirAutor) override;
    void ImprimirSoloDescripcionYAutor(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                       const TTamanoHoja& TamanoHoja,
                                       const std::string& TituloEspecial, const TFuente& Fuente,
                                       bool IncluirNroPaginas, int32_t& NumeroPaginaActual,
                                       int32_t ValorRetorno, bool ImprimirDescripcionProyecto,
                                       bool ImprimirAutor) override;
    void ImprimirDiagramaForresterEnCanvas(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                           const TTamanoHoja& TamanoHoja,
                                           TModoImpresion ModoImpresion,
                                           const std::string& TituloEspecial, const TFuente& Fuente,
                                           bool IncluirNroPaginas,
                                           int32_t& NumeroPaginaActual) override;
    /// Always fitted to one page.
    void ImprimirMapaSectoresForresterEnCanvas(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                               const TTamanoHoja& TamanoHoja,
                                               TModoImpresion ModoImpresion,
                                               const std::string& TituloEspecial,
                                               const TFuente& Fuente, bool IncluirNroPaginas,
                                               int32_t& NumeroPaginaActual) override;

    void HacerReporteDescripcionElementosForrester(TDocumentoWord& Documento,
                                                   const std::string& TituloEspecial,
                                                   bool ImprimirDefinicionElementos,
                                                   bool ImprimirDescripcionElementos,
                                                   bool ImprimirDescripcionProyecto,
                                                   bool ImprimirAutor) override;
    void HacerReporteSoloDescripcionYAutor(TDocumentoWord& Documento,
                                           const std::string& TituloEspecial,
                                           bool ImprimirDescripcionProyecto,
                                           bool ImprimirAutor) override;
    void HacerReporteDiagramaForresterEnCanvas(TDocumentoWord& Documento,
                                               TModoImpresion ModoImpresion,
                                               const std::string& TituloEspecial) override;
    void HacerReporteMapaSectoresForresterEnCanvas(TDocumentoWord& Documento,
                                                   TModoImpresion ModoImpresion,
                                                   const std::string& TituloEspecial) override;

    class TListado;

private:
    TImpresionDibujo Dibujos() const;
    void ReporteTitulo(TDocumentoWord& Documento, const std::string& Titulo,
                       const std::string& TituloEspecial) const;
    void ReporteDescripcionYAutor(TDocumentoWord& Documento, bool ImprimirDescripcionProyecto,
                                  bool ImprimirAutor, int SaltosTrasAutor) const;

    TDatosProyecto* FDatos;
    TDibujoDiagrama FDiagrama;
    IDibujoImprimible* FMapa = nullptr;
    TNuevaHojaEvent FOnNuevaPagina;
};
