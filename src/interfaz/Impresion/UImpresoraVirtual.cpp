/*
 * Implements two printers with one common resolution: the first paints through a QPainter on a
 * QPrinter, the second draws each page in memory and writes it to a numbered BMP file. The first
 * has a canvas only from a successful BeginDoc until EndDoc or Abort, and its Canvas checks for
 * that. The second makes its picture in the constructor and uses it again for each page: BeginDoc
 * blanks it, and NewPage saves, blanks and counts, in that order.
 */
#include "Impresion/UImpresoraVirtual.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UTextoQt.h"
#include "Editor/ULienzoQt.h"
#include "Impresion/UPaginaBmp.h"
#include "Traductor/UError.h"

#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <cmath>

TTamanoHoja TamanoHojaDe(const QPrinter& Impresora)
{
    // Millimetres: Qt keeps page sizes in inches only to two decimals.
    const QRectF mm = Impresora.pageLayout().paintRect(QPageLayout::Millimeter);
    // Dots per millimetre: at a resolution of 300, for example, a printable width of 210 mm gives
    // 2480.3, rounded to 2480 dots.
    const double porMm = kPuntosPorPulgadaImpresion / 25.4;
    return {int32_t(std::lrint(mm.width() * porMm)), int32_t(std::lrint(mm.height() * porMm))};
}

// ---------------------------------------------------------------------------------------------
// The system printer or a PDF file

TImpresoraReal::TImpresoraReal(QPrinter& Impresora) : FImpresora(&Impresora)
{
    // The resolution must be set before BeginDoc, because a QPrinter does not accept a new one
    // while it is printing.
    FImpresora->setResolution(kPuntosPorPulgadaImpresion);
}

// FPropia is declared before FImpresora and so is initialised first, which makes its pointer valid
// here.
TImpresoraReal::TImpresoraReal(std::unique_ptr<QPrinter> Impresora)
    : FPropia(std::move(Impresora)), FImpresora(FPropia.get())
{
    FImpresora->setResolution(kPuntosPorPulgadaImpresion);
}

TImpresoraReal::~TImpresoraReal()
{
    // The canvas draws through FPintor and goes first. The painter is then ended if a job was left
    // open, while the printer still exists.
    FLienzo.reset();
    if (FPintor.isActive())
        FPintor.end();
}

TLienzo& TImpresoraReal::Canvas()
{
    Asegurar(FLienzo != nullptr, "Error Impresora");
    return *FLienzo;
}

int32_t TImpresoraReal::PageHeight() const
{
    // Worked out from the current page layout at each call, so a change of paper or orientation on
    // the QPrinter shows at once.
    return TamanoHojaDe(*FImpresora).TamanoY;
}

int32_t TImpresoraReal::PageWidth() const
{
    return TamanoHojaDe(*FImpresora).TamanoX;
}

std::string TImpresoraReal::Title() const
{
    return AWin1252(FImpresora->docName());
}

void TImpresoraReal::SetTitle(const std::string& Titulo)
{
    FImpresora->setDocName(DeWin1252(Titulo));
}

void TImpresoraReal::BeginDoc()
{
    if (!FPintor.begin(FImpresora))
        throw TErrorFis("No se pudo empezar a imprimir en " + AWin1252(FImpresora->printerName()));
    // The layout is in device units at this resolution; a device at another would shrink or
    // grow every page.
    if (FImpresora->logicalDpiX() != kPuntosPorPulgadaImpresion ||
        FImpresora->logicalDpiY() != kPuntosPorPulgadaImpresion) {
        // The job is dropped before the painter ends, and FLienzo is still null, so a refused
        // BeginDoc leaves no canvas behind.
        FImpresora->abort();
        FPintor.end();
        throw TErrorFis("La impresora no imprime a " + std::to_string(kPuntosPorPulgadaImpresion) +
                        " puntos por pulgada");
    }
    FLienzo = std::make_unique<TLienzoQt>(FPintor, EsquemaImpresion());
}

void TImpresoraReal::NewPage()
{
    // Called only for its check that a job is open; the canvas itself is not used. EndDoc does the
    // same.
    Canvas();
    if (!FImpresora->newPage())
        throw TErrorFis("No se pudo empezar una página nueva");
}

void TImpresoraReal::EndDoc()
{
    Canvas();
    // The canvas must go before the painter it draws through is ended.
    FLienzo.reset();
    if (!FPintor.end() || FImpresora->printerState() == QPrinter::Error)
        throw TErrorFis("No se pudo terminar la impresión");
}

void TImpresoraReal::Abort()
{
    // Can be called without an open job: resetting a null canvas does nothing and the painter is
    // ended only when active.
    FLienzo.reset();
    FImpresora->abort();
    if (FPintor.isActive())
        FPintor.end();
}

std::unique_ptr<TImpresoraReal> CrearImpresoraPdf(const std::filesystem::path& Archivo,
                                                  const QPrinter* Modelo)
{
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(QString::fromStdString(Archivo.string()));
    if (Modelo) {
        pdf->setPageLayout(Modelo->pageLayout());
    } else {
        // Only the US system gives Letter; any other, the UK imperial one included, gives A4.
        const bool carta = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        pdf->setPageSize(QPageSize(carta ? QPageSize::Letter : QPageSize::A4));
    }
    // The constructor replaces the HighResolution setting with kPuntosPorPulgadaImpresion.
    return std::make_unique<TImpresoraReal>(std::move(pdf));
}

// ---------------------------------------------------------------------------------------------
// Numbered page files

TImpresoraVirtual::TImpresoraVirtual(TTamanoHoja Tamano)
    : FTamano(Tamano), FNombreArchivo(PrefijoPaginasPorOmision())
{
    Asegurar(Tamano.TamanoX > 0 && Tamano.TamanoY > 0,
             "Error Programacion: página sin tamaño para imprimir a archivos");
    FImagen = std::make_unique<TLienzoImagenQt>(Tamano.TamanoX, Tamano.TamanoY, EsquemaImpresion(),
                                                kPuntosPorPulgadaImpresion);
}

TImpresoraVirtual::~TImpresoraVirtual() = default;

TLienzo& TImpresoraVirtual::Canvas()
{
    Asegurar(FImagen != nullptr, "Error Impresora");
    return *FImagen;
}

void TImpresoraVirtual::LimpiarPagina()
{
    TLienzo& lienzo = Canvas();
    // The style is forced to solid for the fill and then put back, so the one set by the drawing
    // code carries over to the next page.
    const TEstiloPincel estilo = lienzo.Brush.Estilo;
    lienzo.Brush.Estilo = TEstiloPincel::bsSolid;
    lienzo.FillRect({0, 0, FTamano.TamanoX, FTamano.TamanoY});
    lienzo.Brush.Estilo = estilo;
}

void TImpresoraVirtual::GuardarPagina()
{
    const QImage& imagen = FImagen->ImagenQt();
    // The pixels are read below as 32-bit words, so a format of another depth would be misread.
    Asegurar(imagen.format() == QImage::Format_ARGB32 || imagen.format() == QImage::Format_RGB32 ||
                 imagen.format() == QImage::Format_ARGB32_Premultiplied,
             "Error Programacion: página de formato inesperado");
    // The row step is passed in pixels, not bytes: a line of 400 bytes is 100 pixels.
    const std::vector<uint8_t> bmp = CodificarBmp16Colores(
        imagen.width(), imagen.height(), reinterpret_cast<const uint32_t*>(imagen.constBits()),
        size_t(imagen.bytesPerLine()) / 4, kPuntosPorPulgadaImpresion);
    EscribirArchivoSeguro(ArchivoDePagina(FNombreArchivo, FNumeroDePagina), bmp);
}

void TImpresoraVirtual::BeginDoc()
{
    LimpiarPagina();
    FNumeroDePagina = 1;
}

void TImpresoraVirtual::NewPage()
{
    // The page is saved before the number grows, so the first page gets number 1.
    GuardarPagina();
    LimpiarPagina();
    ++FNumeroDePagina;
}

void TImpresoraVirtual::EndDoc()
{
    // Ending through NewPage leaves the count one past the last file: after three pages
    // NumeroDePagina is 4.
    NewPage();
}

void TImpresoraVirtual::Abort()
{
    EndDoc();
}

std::filesystem::path PrefijoPaginasPorOmision()
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    return std::filesystem::path(carpeta.toStdString()) / "Pagina_";
}
