#pragma once

#include "Impresion/UImpresora.h"
#include "Impresion/UUtilidadesImpresion.h"

#include <QPainter>
#include <filesystem>
#include <memory>

class QPrinter;
class TLienzoQt;
class TLienzoImagenQt;

/// The page size of Impresora's printable area in device units at kPuntosPorPulgadaImpresion.
TTamanoHoja TamanoHojaDe(const QPrinter& Impresora);

/// The printer of the print dialog (a system printer or a PDF file), set to
/// kPuntosPorPulgadaImpresion; its canvas draws from the printable area's top-left corner.
class TImpresoraReal : public TImpresora {
public:
    /// Impresora is borrowed and must outlive the job.
    explicit TImpresoraReal(QPrinter& Impresora);
    /// A printer that owns its QPrinter.
    explicit TImpresoraReal(std::unique_ptr<QPrinter> Impresora);
    ~TImpresoraReal() override;

    TLienzo& Canvas() override;
    int32_t PageHeight() const override;
    int32_t PageWidth() const override;
    std::string Title() const override;
    void SetTitle(const std::string& Titulo) override;
    void BeginDoc() override;
    void EndDoc() override;
    void NewPage() override;
    void Abort() override;

    QPrinter& Impresora() { return *FImpresora; }

private:
    std::unique_ptr<QPrinter> FPropia;  // declared first: freed after the painter
    QPrinter* FImpresora;
    QPainter FPintor;
    std::unique_ptr<TLienzoQt> FLienzo;
};

/// A printer that writes a PDF file (A4 or Letter as the system's locale prefers, unless a
/// page layout is given by the printer the user chose).
std::unique_ptr<TImpresoraReal> CrearImpresoraPdf(const std::filesystem::path& Archivo,
                                                  const QPrinter* Modelo = nullptr);

/// A printer of numbered page files: each page is drawn on a picture of the page's size and
/// written, when it is finished, as NombreArchivo + its number + ".bmp", a 16-colour BMP at
/// kPuntosPorPulgadaImpresion. Memory holds one page whatever the number of pages.
class TImpresoraVirtual : public TImpresora {
public:
    explicit TImpresoraVirtual(TTamanoHoja Tamano);
    ~TImpresoraVirtual() override;

    const std::filesystem::path& NombreArchivo() const { return FNombreArchivo; }
    void SetNombreArchivo(std::filesystem::path Prefijo) { FNombreArchivo = std::move(Prefijo); }
    int32_t NumeroDePagina() const { return FNumeroDePagina; }

    TLienzo& Canvas() override;
    int32_t PageHeight() const override { return FTamano.TamanoY; }
    int32_t PageWidth() const override { return FTamano.TamanoX; }
    std::string Title() const override { return {}; }
    void SetTitle(const std::string&) override {}
    /// A blank first page.
    void BeginDoc() override;
    /// Writes the page, blanks it and counts the next one.
    void NewPage() override;
    /// The last page written as by NewPage.
    void EndDoc() override;
    /// The pages drawn so far are kept, the unfinished one included.
    void Abort() override;

private:
    void LimpiarPagina();
    void GuardarPagina();

    TTamanoHoja FTamano;
    std::filesystem::path FNombreArchivo;
    std::unique_ptr<TLienzoImagenQt> FImagen;
    int32_t FNumeroDePagina = 0;
};

/// Where page files go unless the user says otherwise: "Pagina_" in the user's documents.
std::filesystem::path PrefijoPaginasPorOmision();
