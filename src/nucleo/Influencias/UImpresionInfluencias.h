#pragma once
// Printing, reports and picture export of an influence diagram and its relations matrix.

#include "Impresion/UImpresionDiagrama.h"
#include "Impresion/UImpresionProyecto.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class TDatosProyectoInfluencia;
class TDocumentoWord;
struct TMatrizInfluencias;

/// The influence diagram as a drawing to print: its nodes, lines and sectors.
class TDibujoInfluencias : public IDibujoImprimible {
public:
    /// Datos is borrowed and must outlive the drawing.
    explicit TDibujoInfluencias(TDatosProyectoInfluencia* Datos) : FDatos(Datos) {}

    /// The editor's zoom; 1 when unset.
    std::function<float()> ZoomActual;

    float Zoom() const override { return ZoomActual ? ZoomActual() : 1.0f; }
    TRectangulo Extension() const override;
    void Pintar(TPintor& Pintor) override;

private:
    TDatosProyectoInfluencia* FDatos;
};

/// A picture split into tiles of half the printable area each, every tile printed at twice
/// its size on a page of its own.
struct TTeselas {
    int32_t Ancho = 0, Alto = 0;        // of one tile, in picture pixels
    int32_t Columnas = 0, Filas = 0;    // pages across and down
    int32_t AnchoPagina = 0, AltoPagina = 0;  // the printed tile, in device units
};
/// None when the printable area below the header is under 2 x 2 units: there is no tile to
/// print.
std::optional<TTeselas> CalcularTeselas(int32_t AnchoImagen, int32_t AltoImagen,
                                        const TMargenes& Margenes, const TTamanoHoja& Hoja);

/// How the printed matrix is cut: rows per page, value columns per block of pages, blocks.
struct TBloquesMatriz {
    int32_t FilasPorPagina = 0, ColumnasPorBloque = 0, Bloques = 0;
};
/// None when not even one row or one value column fits the page.
std::optional<TBloquesMatriz> CalcularBloquesMatriz(int ValorColumnas, const TMargenes& Margenes,
                                                    const TTamanoHoja& Hoja);
/// Columns of each report table (the name column included): one per 80 points of the
/// writing width, at least 2.
int ColumnasTablaReporte(const TDocumentoWord& Documento);

/// The influence window's printing, reports and exports. Draws on pictures and pages only.
class TImpresionInfluencias : public IImpresionInfluencias {
public:
    /// Datos is borrowed and must outlive this object.
    explicit TImpresionInfluencias(TDatosProyectoInfluencia* Datos);
    ~TImpresionInfluencias() override;

    TDibujoInfluencias& Diagrama() { return FDiagrama; }
    /// Shows the window's view before a section prints it (the matrix is filled anew then).
    std::function<void(int Vista)> AlMostrarVista;
    /// Where diagram pictures are painted (see TImpresionDibujo).
    TFabricaImagen CrearImagen;

    std::string TituloProyecto() const override;
    void SetOnNuevaPagina(TNuevaHojaEvent Evento) override { FOnNuevaPagina = std::move(Evento); }
    void MostrarVista(int Vista) override;

    void ImprimirDiagramaDeInfluenciasEnCanvas(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                               const TTamanoHoja& TamanoHoja,
                                               TModoImpresion ModoImpresion,
                                               const std::string& TituloEspecial,
                                               const TFuente& Fuente, bool IncluirNroPaginas,
                                               int32_t& NumeroPaginaActual) override;
    void ImprimirTabla(TLienzo& Cual_Canvas, const std::string& Titulo, const TMargenes& Margenes,
                       const TTamanoHoja& TamanoHoja, const TFuente& Fuente,
                       bool IncluirNroPaginas, int32_t& NumeroPaginaActual) override;
    /// A header titled "REPORTE DE MODELO", then the project's description and author.
    void ImprimirSoloDescripcionYAutor(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                       const TTamanoHoja& TamanoHoja,
                                       const std::string& TituloEspecial, const TFuente& Fuente,
                                       bool IncluirNroPaginas, int32_t& NumeroPaginaActual,
                                       int32_t ValorRetorno, bool ImprimirDescripcionProyecto,
                                       bool ImprimirAutor);
    /// Always the whole diagram as one picture.
    void HacerReporteDiagramaDeInfluenciasEnCanvas(TDocumentoWord& Documento,
                                                   TModoImpresion ModoImpresion,
                                                   const std::string& TituloEspecial) override;
    void HacerReporteTabla(TDocumentoWord& Documento, const std::string& Titulo) override;

    /// The picture of the whole diagram as a Windows bitmap (24 bits a pixel). Message 1040
    /// when the picture cannot be made or written.
    void ExportarModeloGrafico(const std::filesystem::path& Archivo);

private:
    TImpresionDibujo Dibujos() const;

    TDatosProyectoInfluencia* FDatos;
    TDibujoInfluencias FDiagrama;
    TNuevaHojaEvent FOnNuevaPagina;
};

/// The matrix the influence window shows for Datos.
TMatrizInfluencias MatrizDeDatos(const TDatosProyectoInfluencia* Datos);
