/*
 * Lays out an influence diagram and its relations matrix for three outputs: canvas pages, a
 * word-processor document and a bitmap file. The arithmetic functions first work out how many
 * tiles, rows, columns or blocks fit, and the printing methods then loop over that result. Diagram
 * output goes through TImpresionDibujo, which is handed FDiagrama to measure and paint, while the
 * matrix is computed from the project data and drawn box by box. The page handler and picture
 * factory are shared by the printing paths, so they must be set before an output is started. A
 * page handler may replace the canvas, so the loops take up the new one before drawing on.
 */
#include "Influencias/UImpresionInfluencias.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UMensaje.h"
#include "Editor/UPintor.h"
#include "Impresion/UDocumentoWord.h"
#include "Impresion/UPaginaBmp.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UManejadorInfluencias.h"
#include "Influencias/UPintorInfluencias.h"
#include "Influencias/UVistasInfluencia.h"

#include <algorithm>
#include <exception>

namespace {

const std::string kTituloDiagrama = "DIAGRAMA DE INFLUENCIAS";
const std::string kTituloMatriz = "MATRIZ DE INFLUENCIAS";
const std::string kReduzca = "Intente reduciendo la resolucion de su pantalla!";
// The literal is split because a hex escape takes every hex digit that follows: written together,
// the final "a" would be read as part of \xF1.
const std::string kHojaPequena = "El \xE1rea imprimible de la hoja es demasiado peque\xF1" "a";

// The printed matrix, in device units.
constexpr int32_t kAltoFila = 48;
constexpr int32_t kAnchoNombre = 200;
constexpr int32_t kAnchoCelda = 300;

} // namespace

// ---------------------------------------------------------------------------------------------
// The drawing

TRectangulo TDibujoInfluencias::Extension() const
{
    // A fresh manager is built for each call, so the size follows the data as it stands now and
    // nothing has to be invalidated after an edit.
    TManejadorElementosInfluencias manejador;
    manejador.SetDatosProyecto(FDatos);
    return manejador.CalcularDimesionMaxima();
}

void TDibujoInfluencias::Pintar(TPintor& Pintor)
{
    TPintorInfluencias pintor;
    pintor.SetLienzo(Pintor.Lienzo());
    pintor.SetZoom(Pintor.Zoom());
    pintor.SetParaCliente(false);
    pintor.SetDatosProyecto(FDatos);
    pintor.DibujarDiagramaI();
}

// ---------------------------------------------------------------------------------------------
// Page arithmetic

std::optional<TTeselas> CalcularTeselas(int32_t AnchoImagen, int32_t AltoImagen,
                                        const TMargenes& M, const TTamanoHoja& Hoja)
{
    // The tile is printed below the page header, which takes the first 300 units.
    const int32_t ancho = Hoja.TamanoX - M.Derecho - M.Izquierdo;
    // The 300 reserved here is fixed, whereas the printing places each tile at the height the
    // header answers. A header that grew taller than this would push the tile past the bottom
    // margin.
    const int32_t alto = Hoja.TamanoY - M.Inferior - (M.Superior + 300);
    // Two units are the least that leave a tile of one pixel after halving, which also keeps the
    // divisions below from dividing by zero. A picture without width or height gives none as well.
    if (ancho < 2 || alto < 2 || AnchoImagen < 1 || AltoImagen < 1)
        return std::nullopt;
    TTeselas t;
    t.Ancho = ancho / 2;
    t.Alto = alto / 2;
    // Doubling the halved size drops an odd unit, so the scale is exactly 2. A printable width of
    // 2001 gives tiles of 1000 and a printed width of 2000.
    t.AnchoPagina = 2 * t.Ancho;
    t.AltoPagina = 2 * t.Alto;
    // Rounds up so that a partial tile still gets its page: a picture 2500 wide with tiles of 1000
    // gives (2500 + 999) / 1000 = 3 columns.
    t.Columnas = (AnchoImagen + t.Ancho - 1) / t.Ancho;
    t.Filas = (AltoImagen + t.Alto - 1) / t.Alto;
    return t;
}

// Whatever is left beside the name column is shared out in value columns, and blocks are rounded
// up. On a sheet 2400 wide with side margins of 100, (2400 - 200 - 200) / 300 gives 6 columns, so
// 14 value columns need (14 + 5) / 6 = 3 blocks. With no value columns the answer is zero blocks,
// not none.
std::optional<TBloquesMatriz> CalcularBloquesMatriz(int ValorColumnas, const TMargenes& M,
                                                    const TTamanoHoja& Hoja)
{
    TBloquesMatriz b;
    b.FilasPorPagina = (Hoja.TamanoY - M.Inferior - 200 - M.Superior) / kAltoFila;
    b.ColumnasPorBloque = (Hoja.TamanoX - M.Derecho - M.Izquierdo - kAnchoNombre) / kAnchoCelda;
    if (b.FilasPorPagina < 1 || b.ColumnasPorBloque < 1)
        return std::nullopt;
    b.Bloques = (std::max(ValorColumnas, 0) + b.ColumnasPorBloque - 1) / b.ColumnasPorBloque;
    return b;
}

// Truncates to whole columns: a sheet 612 wide with margins of 72 leaves 448, and 448 / 80 gives
// 5. The lower bound of 2 matters to HacerReporteTabla, whose loop advances by one less than this
// number and would never end with 1.
int ColumnasTablaReporte(const TDocumentoWord& D)
{
    const double ancho = D.AnchoHoja() - (D.MargenIzquierdoHoja() + D.MargenDerechoHoja() + 20);
    const int n = static_cast<int>(ancho / 80);
    return std::clamp(n, 2, TDocumentoWord::kMaximoColumnas);
}

// Computed anew on each call, and used by both the printed table and the report so that the two
// agree. Null Datos is passed on as a null element list.
TMatrizInfluencias MatrizDeDatos(const TDatosProyectoInfluencia* Datos)
{
    return CalcularMatrizInfluencias(Datos ? Datos->ListaElementosI() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// The printing

TImpresionInfluencias::TImpresionInfluencias(TDatosProyectoInfluencia* Datos)
    : FDatos(Datos), FDiagrama(Datos)
{
}

TImpresionInfluencias::~TImpresionInfluencias() = default;

std::string TImpresionInfluencias::TituloProyecto() const
{
    return FDatos ? FDatos->Administracion().Titulo : std::string();
}

void TImpresionInfluencias::MostrarVista(int Vista)
{
    if (AlMostrarVista)
        AlMostrarVista(Vista);
}

// Built for each output from the current callbacks, so a factory or page handler set later takes
// effect from the next output on.
TImpresionDibujo TImpresionInfluencias::Dibujos() const
{
    TImpresionDibujo d;
    d.CrearImagen = CrearImagen;
    d.OnNuevaPagina = FOnNuevaPagina;
    return d;
}

// Only miDividirPaginas is tiled here; any other mode is left to ImprimirAjustado. Tiles go left
// to right, then down, and each page gets its own header.
void TImpresionInfluencias::ImprimirDiagramaDeInfluenciasEnCanvas(
    TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
    TModoImpresion ModoImpresion, const std::string& TituloEspecial, const TFuente& Fuente,
    bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
{
    TImpresionDibujo d = Dibujos();
    if (ModoImpresion != TModoImpresion::miDividirPaginas) {
        d.ImprimirAjustado(FDiagrama, Cual_Canvas, Margenes, TamanoHoja, kTituloDiagrama,
                           TituloEspecial, Fuente, IncluirNroPaginas, NumeroPaginaActual);
        return;
    }
    // The part drawn on, in tiles of half the printable area, each painted straight at twice
    // its size below the header of a page of its own.
    const TRectangulo parte = d.ParteDibujada(FDiagrama);
    const std::optional<TTeselas> t =
        CalcularTeselas(parte.Right - parte.Left, parte.Bottom - parte.Top, Margenes, TamanoHoja);
    if (!t) {
        MostrarError(1045, kHojaPequena);
        return;
    }
    TUtilidadImpresion utilidad;
    utilidad.SetCual_Canvas(&Cual_Canvas);
    utilidad.SetTamanoDelRetorno(50);
    utilidad.SetMaxValorHorizontalHoja(TamanoHoja.TamanoX - Margenes.Derecho);
    utilidad.SetMinValorHorizontalHoja(Margenes.Izquierdo);
    utilidad.SetMaxValorVerticalHoja(TamanoHoja.TamanoY - Margenes.Inferior);
    const double escala = double(t->AnchoPagina) / t->Ancho;
    TLienzo* lienzo = &Cual_Canvas;
    for (int32_t fila = 0; fila < t->Filas; ++fila)
        for (int32_t columna = 0; columna < t->Columnas; ++columna) {
            // The first tile uses the page already open. The handler may point lienzo at another
            // canvas, which the header must receive too; the y it sets is dropped, since the
            // header answers where the tile starts.
            if ((fila > 0 || columna > 0) && FOnNuevaPagina) {
                int32_t y = 0;
                FOnNuevaPagina(lienzo, y);
                utilidad.SetCual_Canvas(lienzo);
            }
            const int32_t y = ImprimirEncabezado(nullptr, utilidad, Margenes, kTituloDiagrama,
                                                 TituloEspecial, Fuente, IncluirNroPaginas,
                                                 &NumeroPaginaActual);
            // The last row and column of tiles are blank beyond the part.
            const int32_t izquierda = parte.Left + columna * t->Ancho;
            const int32_t arriba = parte.Top + fila * t->Alto;
            // Edge tiles are cut to the part but keep the same scale: with a part 2500 wide and
            // tiles of 1000, the third piece is 500 wide and fills half the printed width.
            const TRectangulo pieza{izquierda, arriba, std::min(izquierda + t->Ancho, parte.Right),
                                    std::min(arriba + t->Alto, parte.Bottom)};
            // The offsets bring the piece's corner to the left margin and just below the header.
            // With izquierda 1000, scale 2 and margin 100 the offset is -1900, so x = 1000 lands
            // on 2000 - 1900 = 100.
            d.PintarParte(FDiagrama, *lienzo, pieza,
                          {escala, Margenes.Izquierdo - izquierda * escala, y - arriba * escala});
        }
}

// Prints all rows for one block of value columns, then starts a new page for the next block,
// repeating the name column and the title row. Column 0 and row 0 of the matrix hold the headings,
// so values start at 1. Without value columns only the page header is printed.
void TImpresionInfluencias::ImprimirTabla(TLienzo& Cual_Canvas, const std::string& Titulo,
                                          const TMargenes& Margenes,
                                          const TTamanoHoja& TamanoHoja, const TFuente& Fuente,
                                          bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
{
    const TMatrizInfluencias m = MatrizDeDatos(FDatos);
    const int valores = m.Columnas() - 1;
    const std::optional<TBloquesMatriz> b = CalcularBloquesMatriz(valores, Margenes, TamanoHoja);
    if (!b) {
        MostrarError(1045, kHojaPequena);
        return;
    }
    TUtilidadImpresion utilidad;
    utilidad.SetCual_Canvas(&Cual_Canvas);
    utilidad.SetTamanoDelRetorno(50);
    utilidad.SetMaxValorHorizontalHoja(TamanoHoja.TamanoX - Margenes.Derecho);
    utilidad.SetMinValorHorizontalHoja(Margenes.Izquierdo);
    utilidad.SetMaxValorVerticalHoja(TamanoHoja.TamanoY - Margenes.Inferior);
    TDatosUltimaImpresion ultima;
    const auto encabezado = [&] {
        ImprimirEncabezado(&ultima, utilidad, Margenes, kTituloMatriz, Titulo, Fuente,
                           IncluirNroPaginas, &NumeroPaginaActual, 13);
        // Set after each header, because a new page may bring a different canvas; with a clear
        // brush, Rectangle draws the outline without filling the box.
        utilidad.Cual_Canvas()->Brush.Estilo = TEstiloPincel::bsClear;
    };
    const auto nuevaPagina = [&] {
        TLienzo* lienzo = utilidad.Cual_Canvas();
        int32_t y = Margenes.Superior;
        if (FOnNuevaPagina)
            FOnNuevaPagina(lienzo, y);
        utilidad.SetCual_Canvas(lienzo);
        encabezado();
    };
    // A box: its outline, and its text from its corner, kept inside it.
    const auto caja = [&](int32_t X, int32_t Y, int32_t Ancho, const std::string& Texto) {
        TLienzo& l = *utilidad.Cual_Canvas();
        l.Rectangle(X, Y, X + Ancho, Y + kAltoFila);
        l.EstablecerRecorte({X, Y, X + Ancho, Y + kAltoFila});
        l.TextOut(X + 4, Y + 2, Texto);
        // The clip has to come off here, or the next box, lying outside this one, would be cut
        // away.
        l.QuitarRecorte();
    };
    encabezado();
    const int R = b->FilasPorPagina, C = b->ColumnasPorBloque;
    for (int bloque = 1; bloque <= b->Bloques; ++bloque) {
        const int primera = (bloque - 1) * C + 1, ultimaColumna = std::min(bloque * C, valores);
        // Positions restart in each block: with C = 6, column 7 gives (6 % 6) = 0 and stands right
        // beside the names.
        const auto xDe = [&](int Columna) {
            return Margenes.Izquierdo + kAnchoNombre + ((Columna - 1) % C) * kAnchoCelda;
        };
        for (int k = 1; k < m.Filas(); ++k) {
            if (k % R == 0)
                nuevaPagina();
            if (k == 1 || k % R == 0) {
                // Taken after any page change, so that the bold is set and restored on the canvas
                // in use.
                TFuente& f = utilidad.Cual_Canvas()->Font;
                const bool negrita = f.Negrita;
                f.Negrita = true;
                // A block's first page starts at row 1, whose remainder is 1, so its title row
                // sits at 248 and row 1 at 296. Continuation pages start at remainder 0, with the
                // title row at 200 and the first row at 248.
                const int32_t y = Margenes.Superior + (k == 1 ? 248 : 200);
                caja(Margenes.Izquierdo, y, kAnchoNombre, m.Celda(0, 0));
                for (int c = primera; c <= ultimaColumna; ++c)
                    caja(xDe(c), y, kAnchoCelda, m.Celda(c, 0));
                f.Negrita = negrita;
            }
            const int32_t y = Margenes.Superior + 248 + (k % R) * kAltoFila;
            caja(Margenes.Izquierdo, y, kAnchoNombre, m.Celda(0, k));
            for (int c = primera; c <= ultimaColumna; ++c)
                caja(xDe(c), y, kAnchoCelda, m.Celda(c, k));
        }
        if (bloque < b->Bloques)
            nuevaPagina();
    }
}

void TImpresionInfluencias::ImprimirSoloDescripcionYAutor(
    TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
    const std::string& TituloEspecial, const TFuente& Fuente, bool IncluirNroPaginas,
    int32_t& NumeroPaginaActual, int32_t ValorRetorno, bool ImprimirDescripcionProyecto,
    bool ImprimirAutor)
{
    // The same section the stock-and-flow window prints: one piece of code for both.
    TImpresionDiagrama listado(FDatos);
    // The listing is a separate object with a handler of its own, so ours must be passed on for
    // its page breaks to reach the same printer.
    listado.SetOnNuevaPagina(FOnNuevaPagina);
    listado.ImprimirSoloDescripcionYAutor(Cual_Canvas, Margenes, TamanoHoja, TituloEspecial,
                                          Fuente, IncluirNroPaginas, NumeroPaginaActual,
                                          ValorRetorno, ImprimirDescripcionProyecto, ImprimirAutor);
}

void TImpresionInfluencias::HacerReporteDiagramaDeInfluenciasEnCanvas(
    TDocumentoWord& Documento, TModoImpresion, const std::string& TituloEspecial)
{
    Dibujos().Reporte(FDiagrama, Documento, TModoImpresion::miAjustarPagina, kTituloDiagrama,
                      TituloEspecial);
}

void TImpresionInfluencias::HacerReporteTabla(TDocumentoWord& D, const std::string& Titulo)
{
    const TMatrizInfluencias m = MatrizDeDatos(FDatos);
    D.Centrar();
    D.Negrilla();
    D.EscribirTexto(kTituloMatriz);
    D.AgregarSaltoLinea();
    D.EscribirTexto(Titulo);
    D.Negrilla();
    D.AgregarSaltoLinea();
    D.AgregarSaltoLinea();
    D.Justificar();
    const int n = ColumnasTablaReporte(D);
    const int valores = m.Columnas() - 1;
    // Each table repeats the name column, leaving n - 1 for values: with n = 5 and 6 values, the
    // tables start at columns 1 and 5.
    for (int primera = 1; primera <= valores; primera += n - 1) {
        if (primera > 1) {
            D.SalirDelaTabla();
            D.AgregarSaltoLinea();
        }
        D.AgregarTabla(1, n);
        D.AgregarTextoDeTabla(m.Celda(0, 0));
        // Cells are added in sequence with no position given, so each row must supply exactly n
        // texts or the following ones shift. The last table may therefore ask for columns past the
        // end (7 and 8 in that example), which Celda has to accept.
        for (int c = primera; c < primera + n - 1; ++c)
            D.AgregarTextoDeTabla(m.Celda(c, 0));
        for (int k = 1; k < m.Filas(); ++k) {
            D.AgregarTextoDeTabla(m.Celda(0, k));
            for (int c = primera; c < primera + n - 1; ++c)
                D.AgregarTextoDeTabla(m.Celda(c, k));
        }
    }
    D.SalirDelaTabla();
    D.AgregarSaltoLinea();
    D.AgregarSaltoPagina();
}

void TImpresionInfluencias::ExportarModeloGrafico(const std::filesystem::path& Archivo)
{
    // Making, encoding and writing the picture share one handler. A failure is shown with its
    // cause and goes no further, so the caller gets no sign of it.
    try {
        const TImagen imagen = Dibujos().Fotografia(FDiagrama);
        EscribirArchivoSeguro(Archivo, CodificarBmp16Colores(imagen.Ancho, imagen.Alto,
                                                             imagen.Pixeles.data(),
                                                             size_t(imagen.Ancho), 96));
    } catch (const std::exception& e) {
        MostrarError(1040, kReduzca + " " + e.what());
    }
}
