/*
 * Prints to numbered BMP files through TImpresoraVirtual and to a PDF through CrearImpresoraPdf,
 * then reads the files back byte by byte. Drawing goes to Canvas between BeginDoc and EndDoc, and
 * NewPage closes one page and opens the next. The BMP helpers decode headers and 4-bit pixels by
 * hand, so the checks do not depend on a picture library.
 */
#include "Impresion/UImpresoraVirtual.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/ULienzo.h"
#include "Traductor/UError.h"

#include <QPageLayout>
#include <QPrinter>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> Leer(const fs::path& Archivo)
{
    std::ifstream f(Archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Reads a little-endian number, the byte order of BMP: 3D 00 00 00 is 61. The caller must make
// sure that Pos + 3 lies inside B.
uint32_t Leer32(const std::vector<uint8_t>& B, size_t Pos)
{
    return uint32_t{B[Pos]} | uint32_t{B[Pos + 1]} << 8 | uint32_t{B[Pos + 2]} << 16 |
           uint32_t{B[Pos + 3]} << 24;
}

// The palette index of pixel (X, Y) counted from the top of a 4-bit BMP.
int Indice(const std::vector<uint8_t>& Bmp, int X, int Y)
{
    const int ancho = int(Leer32(Bmp, 18)), alto = int(Leer32(Bmp, 22));
    // Rows are padded to four bytes: 61 pixels give (61 + 7) / 8 * 4 = 32 bytes.
    const size_t fila = (size_t(ancho) + 7) / 8 * 4;
    // The header holds the start of the pixels at offset 10. Rows are stored from the bottom up,
    // so the top row is the last one.
    const uint8_t b = Bmp[Leer32(Bmp, 10) + size_t(alto - 1 - Y) * fila + size_t(X) / 2];
    // Two pixels share a byte, the left one in the high half.
    return X % 2 == 0 ? b >> 4 : b & 0xF;
}

struct UImpresoraVirtual : ::testing::Test {
    UImpresoraVirtual()
    {
        carpeta = fs::path(::testing::TempDir()) / ("paginas" + std::to_string(getpid()));
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
    }
    ~UImpresoraVirtual() override { fs::remove_all(carpeta); }

    // A red square at the top-left of the page.
    static void Marcar(TImpresora& I)
    {
        TLienzo& l = I.Canvas();
        l.Brush.Color = clRed;
        l.FillRect({0, 0, 10, 10});
        // Back to white, so that the red does not carry over to later fills on this canvas.
        l.Brush.Color = clWhite;
    }

    fs::path carpeta;
};

}  // namespace

TEST_F(UImpresoraVirtual, UnArchivoBmpNumeradoPorPagina)
{
    // A width that is odd and no multiple of 8 exercises the padding of the rows.
    TImpresoraVirtual impresora({61, 40});
    impresora.SetNombreArchivo(carpeta / "Informe_");
    EXPECT_EQ(impresora.PageWidth(), 61);
    EXPECT_EQ(impresora.PageHeight(), 40);
    impresora.BeginDoc();
    EXPECT_EQ(impresora.Canvas().PixelesPorPulgadaX(), 300);
    Marcar(impresora);
    impresora.NewPage();
    impresora.NewPage();
    Marcar(impresora);
    impresora.EndDoc();

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> bmp = Leer(carpeta / ("Informe_" + std::to_string(n) + ".bmp"));
        // 14 + 40 bytes of headers and 16 palette entries of 4 make 118, followed by 40 rows of 32
        // bytes.
        ASSERT_EQ(bmp.size(), 118u + 32 * 40);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(Leer32(bmp, 2), bmp.size());
        EXPECT_EQ(Leer32(bmp, 18), 61u);
        EXPECT_EQ(Leer32(bmp, 22), 40u);
        EXPECT_EQ(bmp[28], 4);                            // bits per pixel
        // 300 / 0.0254 = 11811 dots per metre.
        EXPECT_EQ(Leer32(bmp, 38), 11811u);               // 300 per inch
        EXPECT_EQ(Leer32(bmp, 54 + 9 * 4), 0x00FF0000u);  // palette entry 9: red
        const int esperado = n == 2 ? 15 : 9;             // the blank page between two marked ones
        EXPECT_EQ(Indice(bmp, 0, 0), esperado);
        EXPECT_EQ(Indice(bmp, 9, 9), esperado);
        // The square covers dots 0 to 9, as its right and lower edges are excluded.
        EXPECT_EQ(Indice(bmp, 10, 10), 15);
        EXPECT_EQ(Indice(bmp, 60, 39), 15);
    }
    EXPECT_FALSE(fs::exists(carpeta / "Informe_4.bmp"));
}

TEST_F(UImpresoraVirtual, AbortarGuardaLasPaginasDibujadasConLaInacabada)
{
    TImpresoraVirtual impresora({8, 8});
    impresora.SetNombreArchivo(carpeta / "P_");
    impresora.BeginDoc();
    impresora.NewPage();
    Marcar(impresora);
    impresora.Abort();
    EXPECT_TRUE(fs::exists(carpeta / "P_1.bmp"));
    // The page left open by Abort must be on disk with its mark, not just as an empty file.
    EXPECT_EQ(Indice(Leer(carpeta / "P_2.bmp"), 0, 0), 9);
    EXPECT_FALSE(fs::exists(carpeta / "P_3.bmp"));
}

TEST_F(UImpresoraVirtual, UnaPaginaQueNoSePuedeEscribirEsUnError)
{
    TImpresoraVirtual impresora({8, 8});
    impresora.SetNombreArchivo(carpeta / "no existe" / "P_");
    impresora.BeginDoc();
    // The folder does not exist. BeginDoc passes, and the failure appears when NewPage writes the
    // finished page.
    EXPECT_THROW(impresora.NewPage(), TErrorFis);
    EXPECT_EQ(PrefijoPaginasPorOmision().filename(), "Pagina_");
    EXPECT_NE(PrefijoPaginasPorOmision().parent_path(), fs::current_path());
}

TEST_F(UImpresoraVirtual, PdfATrescientosPuntosPorPulgada)
{
    QPrinter modelo;
    modelo.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    const fs::path archivo = carpeta / "informe.pdf";
    std::unique_ptr<TImpresoraReal> pdf = CrearImpresoraPdf(archivo, &modelo);
    // There is no canvas before BeginDoc, but the page size is already known.
    EXPECT_THROW(pdf->Canvas(), TErrorProgramacion);
    // A4 is 210 x 297 mm: 210 / 25.4 * 300 = 2480 and 297 / 25.4 * 300 = 3508.
    EXPECT_EQ(pdf->PageWidth(), 2480);
    EXPECT_EQ(pdf->PageHeight(), 3508);
    pdf->SetTitle("Tarvesino 4.0 Modelo");
    EXPECT_EQ(pdf->Title(), "Tarvesino 4.0 Modelo");
    pdf->BeginDoc();
    EXPECT_EQ(pdf->Canvas().PixelesPorPulgadaX(), 300);
    pdf->Canvas().Font.Tamano = 12;
    // 12 points are 50 device units at 300 per inch.
    EXPECT_NEAR(pdf->Canvas().TextHeight("X"), 50 * 1.2, 15);
    pdf->Canvas().TextOut(200, 200, "Primera");
    pdf->NewPage();
    pdf->Canvas().TextOut(200, 200, "Segunda");
    pdf->EndDoc();
    // pdf is still alive here, so EndDoc alone must have completed the file.
    const std::vector<uint8_t> bytes = Leer(archivo);
    const std::string texto(bytes.begin(), bytes.end());
    EXPECT_EQ(texto.rfind("%PDF", 0), 0u);
    EXPECT_NE(texto.find("/Count 2"), std::string::npos);
}
