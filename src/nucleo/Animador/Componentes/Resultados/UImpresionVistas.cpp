/*
 * Lays out result views, graphs as pictures and tables as boxed cells, on a print canvas or in a
 * report document. The print path first copies the margins, sheet, font and the address of the
 * caller's page counter into members, because Encabezado and NuevaPagina take their layout from
 * there. A book gives each view a page and hands it to the single-view methods, which write their
 * own headings. A page break can move printing to another canvas, so later drawing goes through
 * the canvas the break answers. The report path uses none of those members.
 */
#include "Animador/Componentes/Resultados/UImpresionVistas.h"

#include "Animador/Componentes/Resultados/UCeldasTabla.h"
#include "Impresion/UDocumentoWord.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the heading line under the title, such as "Caldera Tabla Vista(2)" for the name Caldera,
// kTabla and view 2.
std::string Subtitulo(const std::string& Nombre, const char* Que, int Numero)
{
    return Nombre + " " + Que + " Vista(" + std::to_string(Numero) + ")";
}

// The literal is split because a hex escape takes in every hex digit after it: the f of "fica"
// would otherwise join \xE1 into a number too big for a char.
constexpr const char* kGrafica = "Gr\xE1"
                                 "fica";
constexpr const char* kTabla = "Tabla";

} // namespace

void TImpresionVistas::Encabezado(TLienzo& C, const std::string& Subtitulo)
{
    TUtilidadImpresion u;
    u.SetCual_Canvas(&C);
    u.SetTamanoDelRetorno(50);
    u.SetMinValorHorizontalHoja(FMargenes.Izquierdo);
    // The limits are positions on the sheet, not widths: a sheet 2000 wide with a right margin of
    // 100 ends at 1900.
    u.SetMaxValorHorizontalHoja(FHoja.TamanoX - FMargenes.Derecho);
    u.SetMaxValorVerticalHoja(FHoja.TamanoY - FMargenes.Inferior);
    ImprimirEncabezado(nullptr, u, FMargenes, kTitulo, Subtitulo, FFuente, FIncluirNroPaginas,
                       FNumeroPagina, 13);
}

TLienzo& TImpresionVistas::NuevaPagina(TLienzo& C, const std::string& Subtitulo)
{
    // With no handler the heading is not repeated either, and the caller goes on with the canvas
    // it has.
    if (!OnNuevaPagina)
        return C;
    TLienzo* lienzo = &C;
    int32_t y = FMargenes.Superior;
    // The handler may swap the canvas through the pointer; a null answer falls back to the one in
    // use. The y it sets is not read, since positions are worked out from the margins.
    OnNuevaPagina(lienzo, y);
    if (!lienzo)
        lienzo = &C;
    Encabezado(*lienzo, Subtitulo);
    // Set again after each break, as a new canvas need not carry the brush chosen for the old one.
    lienzo->Brush.Estilo = TEstiloPincel::bsClear;
    return *lienzo;
}

TRectangulo TImpresionVistas::AreaGrafica(int32_t Ancho, int32_t Alto, const TMargenes& M,
                                          const TTamanoHoja& H)
{
    const double izquierda = M.Izquierdo;
    const double arriba = M.Superior + 220;
    // Answers an empty rectangle at the corner, which also keeps the divisions below from dividing
    // by zero.
    if (Ancho <= 0 || Alto <= 0)
        return TRectangulo{M.Izquierdo, M.Superior + 220, M.Izquierdo, M.Superior + 220};
    const double a = H.TamanoX - M.Derecho - M.Izquierdo;
    const double b = H.TamanoY - (M.Superior + 220) - M.Inferior;
    // One factor for both sides keeps the proportions. With margins of 100 on a 2000 by 3000 sheet
    // the space is 1800 by 2580, so a 900 by 600 picture gets min(2, 4.3) = 2 and fills (100, 320)
    // to (1900, 1520). Margins wider than the sheet give 0, not a mirrored picture.
    const double s = std::max(0.0, std::min(a / Ancho, b / Alto));
    return TRectangulo{M.Izquierdo, M.Superior + 220, Rnd(Ancho * s + izquierda),
                       Rnd(Alto * s + arriba)};
}

void TImpresionVistas::ImprimirGrafica(TLienzo& C, const TImagen& Imagen, int Numero,
                                       const std::string& NombreAnimador, const TMargenes& M,
                                       const TTamanoHoja& H, const TFuente& Fuente,
                                       bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
{
    FMargenes = M;
    FHoja = H;
    FFuente = Fuente;
    FIncluirNroPaginas = IncluirNroPaginas;
    FNumeroPagina = &NumeroPaginaActual;
    Encabezado(C, Subtitulo(NombreAnimador, kGrafica, Numero));
    // An empty picture leaves the page with its heading alone.
    if (!Imagen.Vacia())
        C.StretchDraw(AreaGrafica(Imagen.Ancho, Imagen.Alto, M, H), Imagen);
}

void TImpresionVistas::ImprimirTabla(TLienzo& Cual_Canvas, const TCeldasTabla& Celdas, int Numero,
                                     const std::string& NombreAnimador, const TMargenes& M,
                                     const TTamanoHoja& H, const TFuente& Fuente,
                                     bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
{
    // Widened to 64 bits before subtracting, so extreme margins cannot overflow. With margins of
    // 100, a 2000 by 3000 sheet gives P = 2600 / 48 = 54 rows and Q = 1600 / 300 = 5 data columns.
    const int64_t P = (int64_t(H.TamanoY) - M.Inferior - 200 - M.Superior) / kAltoFila;
    const int64_t Q = (int64_t(H.TamanoX) - M.Derecho - M.Izquierdo - kAnchoPaso) / kAnchoColumna;
    // A page must hold a header and a row under it, and one data column.
    if (P < 2 || Q < 1)
        throw TErrorFis(kHojaPequena);
    FMargenes = M;
    FHoja = H;
    FFuente = Fuente;
    FIncluirNroPaginas = IncluirNroPaginas;
    FNumeroPagina = &NumeroPaginaActual;
    const std::string subtitulo = Subtitulo(NombreAnimador, kTabla, Numero);
    TLienzo* c = &Cual_Canvas;
    Encabezado(*c, subtitulo);
    c->Brush.Estilo = TEstiloPincel::bsClear;

    const int C = Celdas.Columnas();
    const int R = Celdas.Filas();
    // C counts the step column too, which every block repeats. With C = 8 and Q = 3 there are
    // three blocks, holding columns 1 to 3, 4 to 6, and 7.
    const int bloques = static_cast<int>(C / Q + (C % Q ? 1 : 0));
    // Draws one cell. It captures c by reference, so it follows the canvas across page breaks.
    // Column 0 sits at the left margin and the rest by their place in the block: when the block
    // starts at column 4, column 5 begins 200 + 300 = 500 to the right of the margin.
    auto caja = [&](int Columna, int Fila, int64_t Slot, int Primera) {
        const int32_t y = M.Superior + 200 + static_cast<int32_t>(kAltoFila * Slot);
        const int32_t x = Columna == 0
                              ? M.Izquierdo
                              : M.Izquierdo + kAnchoPaso +
                                    kAnchoColumna * static_cast<int32_t>((Columna - Primera) % Q);
        const int32_t ancho = Columna == 0 ? kAnchoPaso : kAnchoColumna;
        c->Rectangle(x, y, x + ancho, y + kAltoFila);
        // A number wider than its box is written smaller: cut, or spilt into the next column,
        // it would read as another number.
        const std::string texto = Celdas.Texto(Columna, Fila);
        const int32_t tamano = c->Font.Tamano;
        // A text 600 wide in a box of 300 at size 10 is written at size 5. The size never goes
        // below 1.
        if (const int32_t mide = c->TextWidth(texto); mide > ancho && tamano > 1)
            c->Font.Tamano = std::max<int32_t>(1, int32_t(int64_t(tamano) * ancho / mide));
        c->EstablecerRecorte(TRectangulo{x, y, x + ancho, y + kAltoFila});
        c->TextOut(x, y, texto);
        c->QuitarRecorte();
        // Restored so that the next cell is measured at full size.
        c->Font.Tamano = tamano;
    };
    for (int b = 1; b <= bloques; ++b) {
        const int primera = static_cast<int>((b - 1) * Q + 1);
        const int ultima = static_cast<int>(std::min<int64_t>(b * Q, C - 1));
        if (primera <= ultima) {
            for (int r = 1; r < R; ++r) {
                // P is at least 2 here, so row 1 never causes a break of its own.
                if (r % P == 0)
                    c = &NuevaPagina(*c, subtitulo);
                if (r == 1 || r % P == 0) {
                    const bool negrita = c->Font.Negrita;
                    c->Font.Negrita = true;
                    // A block's first page has its header in slot 1 and row 1 in slot 2; after a
                    // break the header takes slot 0. With P = 10, row 10 opens a page and lands in
                    // slot 1, and row 11 in slot 2.
                    const int64_t slot = r == 1 ? 1 : 0;
                    caja(0, 0, slot, primera);
                    for (int k = primera; k <= ultima; ++k)
                        caja(k, 0, slot, primera);
                    c->Font.Negrita = negrita;
                }
                const int64_t slot = r % P + 1;
                caja(0, r, slot, primera);
                for (int k = primera; k <= ultima; ++k)
                    caja(k, r, slot, primera);
            }
        }
        // Each block starts on a new page, and the last one is followed by none.
        if (b < bloques)
            c = &NuevaPagina(*c, subtitulo);
    }
}

void TImpresionVistas::HacerReporteGrafica(TDocumentoWord& D, const TImagen& Imagen, int Numero,
                                           const std::string& NombreAnimador)
{
    D.Centrar();
    D.Negrilla();
    D.EscribirTexto(kTitulo);
    D.AgregarSaltoLinea();
    D.EscribirTexto(Subtitulo(NombreAnimador, kGrafica, Numero));
    D.Negrilla();
    for (int i = 0; i < 3; ++i)
        D.AgregarSaltoLinea();
    if (!Imagen.Vacia())
        D.AgregarImagen(Imagen, 0, 0);
    D.AgregarSaltoLinea();
    D.Justificar();
    D.AgregarSaltoPagina();
}

void TImpresionVistas::HacerReporteTabla(TDocumentoWord& D, const TCeldasTabla& Celdas, int Numero,
                                         const std::string& NombreAnimador)
{
    const double ancho = D.AnchoHoja() - (D.MargenDerechoHoja() + D.MargenIzquierdoHoja() + 20);
    // Columns are 80 wide, so 500 of usable width gives 6. A width that is not finite counts as 0
    // and is refused before anything is written.
    const double k = std::isfinite(ancho) ? std::trunc(ancho / 80) : 0;
    // Each table holds the step column and at least one more.
    if (!(k >= 2))
        throw TErrorFis(kHojaPequena);
    // The cap comes before the cast, since a huge double does not fit an int.
    const int K = static_cast<int>(std::min(k, 1000.0));
    D.Centrar();
    D.Negrilla();
    D.EscribirTexto(kTitulo);
    D.AgregarSaltoLinea();
    D.EscribirTexto(Subtitulo(NombreAnimador, kTabla, Numero));
    D.Negrilla();
    D.AgregarSaltoLinea();
    D.AgregarSaltoLinea();
    D.Justificar();
    const int C = Celdas.Columnas();
    const int R = Celdas.Filas();
    // Answers an empty text past the last column, which fills out the last table to K columns.
    auto texto = [&](int Columna, int Fila) {
        return Columna <= C - 1 ? Celdas.Texto(Columna, Fila) : std::string();
    };
    int ultima = 0;
    bool primera = true;
    while (ultima < C - 1) {
        if (!primera) {
            D.SalirDelaTabla();
            D.AgregarSaltoLinea();
        }
        primera = false;
        const int desde = ultima + 1;
        // K includes the repeated step column, so K - 1 data columns fit. With K = 6 and C = 8 the
        // tables take columns 1 to 5 and 6 to 10, of which 8 to 10 are blank.
        ultima = desde + K - 2;
        D.AgregarTabla(1, K);
        // Each row must hand over exactly K texts, the step and K - 1 more, to match the K columns
        // the table was made with.
        for (int r = 0; r < R; ++r) {
            D.AgregarTextoDeTabla(texto(0, r));
            for (int c = desde; c <= ultima; ++c)
                D.AgregarTextoDeTabla(texto(c, r));
        }
    }
    // With no column besides the step no table was opened, so there is none to leave.
    if (!primera) {
        D.SalirDelaTabla();
        D.AgregarSaltoLinea();
    }
    D.AgregarSaltoPagina();
}

void TImpresionVistas::ImprimirLibro(TLienzo& Cual_Canvas,
                                     const std::vector<TVistaImprimible>& Vistas, bool Graficas,
                                     bool Tablas, const std::string& NombreAnimador,
                                     const TMargenes& M, const TTamanoHoja& H,
                                     const TFuente& Fuente, bool IncluirNroPaginas,
                                     int32_t& NumeroPaginaActual, bool& PrimeraPagina)
{
    TLienzo* c = &Cual_Canvas;
    // PrimeraPagina belongs to the caller and stays false afterwards, so a second book in the same
    // job breaks the page before its first view.
    auto pagina = [&] {
        if (PrimeraPagina) {
            PrimeraPagina = false;
            return;
        }
        if (OnNuevaPagina) {
            int32_t y = M.Superior;
            OnNuevaPagina(c, y);
        }
    };
    if (Graficas)
        for (const TVistaImprimible& v : Vistas) {
            pagina();
            // The picture is made only when its turn comes, so a book does not hold all of them at
            // once.
            ImprimirGrafica(*c, v.Imagen ? v.Imagen() : TImagen(), v.Numero, NombreAnimador, M, H,
                            Fuente, IncluirNroPaginas, NumeroPaginaActual);
        }
    if (Tablas)
        for (const TVistaImprimible& v : Vistas) {
            // Skipped before the page is taken, so a view without cells uses no paper.
            if (!v.Celdas)
                continue;
            pagina();
            ImprimirTabla(*c, *v.Celdas, v.Numero, NombreAnimador, M, H, Fuente, IncluirNroPaginas,
                          NumeroPaginaActual);
        }
}

void TImpresionVistas::HacerReporteLibro(TDocumentoWord& D,
                                         const std::vector<TVistaImprimible>& Vistas, bool Graficas,
                                         bool Tablas, const std::string& NombreAnimador)
{
    if (Graficas)
        for (const TVistaImprimible& v : Vistas)
            HacerReporteGrafica(D, v.Imagen ? v.Imagen() : TImagen(), v.Numero, NombreAnimador);
    if (Tablas)
        for (const TVistaImprimible& v : Vistas)
            if (v.Celdas)
                HacerReporteTabla(D, *v.Celdas, v.Numero, NombreAnimador);
}
