#pragma once

// Printing and the report of result views: a graph's picture scaled into the page keeping its
// proportions, a table as boxed cells paged by rows and by blocks of columns with the header
// row on every page, and both written into the report (the picture at its own size, tables
// that grow by rows). The book walks its views through TVistaImprimible.

#include "Impresion/UUtilidadesImpresion.h"

#include <functional>
#include <string>
#include <vector>

class TCeldasTabla;
class TDocumentoWord;

/// What printing needs of a view: its number (its tab from 1), its table's cells and its
/// chart drawn as a picture.
struct TVistaImprimible {
    int Numero = 1;
    const TCeldasTabla* Celdas = nullptr;
    std::function<TImagen()> Imagen;
};

class TImpresionVistas {
public:
    static constexpr const char* kTitulo = "RESULTADOS DE LA SIMULACION";
    static constexpr int32_t kAltoFila = 48;
    static constexpr int32_t kAnchoColumna = 300;
    static constexpr int32_t kAnchoPaso = 200;
    static constexpr const char* kHojaPequena = "La hoja es demasiado peque\xF1"
                                                "a para una fila o una columna de la tabla";

    /// The print job's page break; unset, printing goes on on the same page.
    TNuevaHojaEvent OnNuevaPagina;

    /// One page: the heading and the picture, scaled to the space below it.
    void ImprimirGrafica(TLienzo& Cual_Canvas, const TImagen& Imagen, int Numero,
                         const std::string& NombreAnimador, const TMargenes& Margenes,
                         const TTamanoHoja& TamanoHoja, const TFuente& Fuente,
                         bool IncluirNroPaginas, int32_t& NumeroPaginaActual);
    /// The table over as many pages as it needs. A page that cannot hold one row or one
    /// column raises TErrorFis (kHojaPequena) before anything is drawn.
    void ImprimirTabla(TLienzo& Cual_Canvas, const TCeldasTabla& Celdas, int Numero,
                       const std::string& NombreAnimador, const TMargenes& Margenes,
                       const TTamanoHoja& TamanoHoja, const TFuente& Fuente, bool IncluirNroPaginas,
                       int32_t& NumeroPaginaActual);
    void HacerReporteGrafica(TDocumentoWord& Documento, const TImagen& Imagen, int Numero,
                             const std::string& NombreAnimador);
    void HacerReporteTabla(TDocumentoWord& Documento, const TCeldasTabla& Celdas, int Numero,
                           const std::string& NombreAnimador);

    /// A book's views: every graph, then every table, as asked; each view on a page of its
    /// own. The first page is the one the caller handed in, so a job never starts blank.
    void ImprimirLibro(TLienzo& Cual_Canvas, const std::vector<TVistaImprimible>& Vistas,
                       bool Graficas, bool Tablas, const std::string& NombreAnimador,
                       const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
                       const TFuente& Fuente, bool IncluirNroPaginas, int32_t& NumeroPaginaActual,
                       bool& PrimeraPagina);
    void HacerReporteLibro(TDocumentoWord& Documento, const std::vector<TVistaImprimible>& Vistas,
                           bool Graficas, bool Tablas, const std::string& NombreAnimador);

    /// The rectangle the picture goes into: scaled to the width, or to the height when that
    /// is smaller, from the top-left corner of the space.
    static TRectangulo AreaGrafica(int32_t Ancho, int32_t Alto, const TMargenes& Margenes,
                                   const TTamanoHoja& TamanoHoja);

private:
    void Encabezado(TLienzo& C, const std::string& Subtitulo);
    /// The page break; answers the canvas printing continues on.
    TLienzo& NuevaPagina(TLienzo& C, const std::string& Subtitulo);

    TMargenes FMargenes;
    TTamanoHoja FHoja;
    TFuente FFuente;
    bool FIncluirNroPaginas = false;
    int32_t* FNumeroPagina = nullptr;
};
