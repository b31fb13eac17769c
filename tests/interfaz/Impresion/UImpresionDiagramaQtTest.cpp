/*
 * Prints a small flow diagram to PDF, to numbered bitmaps, to canvases in memory and to a Word
 * report, and checks page counts, where the ink falls and its size. The fixture builds a project
 * of three elements and a TImpresionDiagrama over it; most tests hand that to TImpresionProyecto,
 * while the comparison with the former way of printing calls it directly. Ink is measured as dots
 * with a grey below a threshold, so the checks tolerate smoothing and font differences. When the
 * environment variable TARVESINO_PDF_PRUEBA is set, several tests also leave copies of their
 * results under that prefix. The last test does without the fixture and prints through a real
 * diagram window.
 */
#include "Impresion/UImpresionDiagramaQt.h"

#include "Editor/UCreadorGrafico.h"
#include "Editor/UFormForrester.h"
#include "Editor/ULienzoQt.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UMapaSectores.h"
#include "Editor/UPintor.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Impresion/UDocumentoWord.h"
#include "Impresion/UImpresionProyecto.h"
#include "Impresion/UImpresoraVirtual.h"
#include "Principal/UProyecto.h"
#include "interfaz/Editor/ApoyoModeloSectores.h"
#include "nucleo/Comunes/ApoyoProyecto.h"
#include "nucleo/Impresion/ApoyoDocx.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh project, diagram printer and folder for each test. The folder name carries the process
// id, so test processes running at the same time do not delete each other's files, and remove_all
// in the constructor clears what an interrupted run left behind.
struct UImpresionDiagramaQt : ::testing::Test {
    UImpresionDiagramaQt()
    {
        carpeta = fs::path(::testing::TempDir()) / ("diagrama" + std::to_string(getpid()));
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
        CrearListasDiagrama(*p);
        TCreadorElementos creador;
        creador.SetDatosProyecto(p.get());
        creador.Crear(TTipoElemento::Parametro, 100, 100, nullptr);
        creador.Crear(TTipoElemento::Nivel, 400, 100, nullptr);
        creador.Crear(TTipoElemento::Auxiliar, 800, 200, nullptr);
        PrepararImpresionDiagrama(impresion);
        // Two pages across at zoom 1.
        impresion.Diagrama().DimensionMaxima = [] { return TRectangulo{0, 0, 900, 300}; };
        // With no margins the printable area is the whole A4 sheet.
        modelo.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }
    ~UImpresionDiagramaQt() override { fs::remove_all(carpeta); }

    fs::path carpeta;
    std::unique_ptr<TDatosProyectoTarvesino> p = ProyectoVacio();
    // Takes the raw pointer of p, so it has to stay declared after it: members are built in this
    // order and destroyed in reverse, and the project outlives its printer.
    TImpresionDiagrama impresion{p.get()};
    QPrinter modelo;
};

/// The elements and the diagram only.
TOpcionesImpresionProyecto Opciones(TModoImpresion Modo)
{
    // Elementos and DescripcionProyecto keep their default values; a test that wants the diagram
    // page alone turns them off itself.
    TOpcionesImpresionProyecto o;
    o.Diagrama = true;
    o.ModoDiagrama = Modo;
    o.MapaSectores = false;
    o.Influencias = o.Matriz = false;
    return o;
}

} // namespace

TEST_F(UImpresionDiagramaQt, UnPdfConElListadoYElDiagramaEnSusPaginas)
{
    struct Caso {
        TModoImpresion Modo;
        const char* Paginas;
    };
    // The listing takes one page. The fitted diagram adds one, making 2; the tiled one adds two,
    // because its extent of 900 spans two pages across, making 3.
    for (const Caso c : {Caso{TModoImpresion::miAjustarPagina, "/Count 2"},
                         Caso{TModoImpresion::miDividirPaginas, "/Count 3"}}) {
        const fs::path archivo = carpeta / "modelo.pdf";
        {
            // The inner block destroys the printer before the file is read back.
            TImpresionProyecto proyecto(&impresion, nullptr, nullptr);
            std::unique_ptr<TImpresoraReal> pdf = CrearImpresoraPdf(archivo, &modelo);
            EXPECT_TRUE(proyecto.Imprimir(*pdf, Opciones(c.Modo)));
        }
        std::ifstream f(archivo, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(f), {}};
        // The page tree of a PDF states its number of pages under /Count, so a text search is
        // enough and no PDF reader is needed.
        EXPECT_NE(bytes.find(c.Paginas), std::string::npos) << c.Paginas;
        if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA")) // to look at it by hand
            fs::copy_file(archivo, std::string(copia) + std::to_string(int(c.Modo)) + ".pdf",
                          fs::copy_options::overwrite_existing);
    }
}

/// The columns from the first to the last one with ink in R of Imagen; 0 when none has.
int AnchoConTinta(const QImage& Imagen, QRect R)
{
    // The limits start crossed, so a region without ink gives a negative width that the last line
    // turns into 0: for columns 0 to 9 they are 10 and -1, and -1 - 10 + 1 = -10. Blank columns
    // between two marks do count: ink at 3 and 7 gives 5.
    int izquierda = R.right() + 1, derecha = R.left() - 1;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            if (qGray(Imagen.pixel(x, y)) < 200) {
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x);
            }
    return std::max(0, derecha - izquierda + 1);
}

TEST_F(UImpresionDiagramaQt, LaPaginaDelDiagramaLlevaElDibujoBajoElEncabezado)
{
    // The diagram as the print pictures show it on screen, at zoom 1.
    const auto enPantalla = [&] {
        TPintor pintor;
        // The extent goes in before AnchoModelo and AltoModelo are read, as those two size the
        // canvas.
        pintor.CalcularHojas(impresion.Diagrama().Extension());
        auto lienzo = FabricaImagenImpresion()(pintor.AnchoModelo(), pintor.AltoModelo());
        pintor.SetLienzo(lienzo.get());
        pintor.SetParaCliente(false);
        pintor.BorrarLienzo({0, 0, pintor.AnchoModelo(), pintor.AltoModelo()});
        impresion.Diagrama().Pintar(pintor);
        const TImagen imagen = lienzo->Imagen();
        // This QImage only wraps the pixels of imagen without copying them. That is enough because
        // the width is worked out before imagen goes out of scope.
        return AnchoConTinta(
            QImage(reinterpret_cast<const uchar*>(imagen.Pixeles.data()), imagen.Ancho,
                   imagen.Alto, QImage::Format_ARGB32),
            QRect(0, 0, imagen.Ancho, imagen.Alto));
    };
    // Wider than the page at 300/96 (it shrinks to the writing area's 2080 dots), and moved
    // in to fit (it prints at its screen size).
    for (const bool cabe : {false, true}) {
        SCOPED_TRACE(cabe ? "cabe" : "ancho");
        // The move stays in the model for the rest of the loop, so the wide case has to run first.
        if (cabe)
            ObtenerVariablesGraficas(p->ListaElementos()->Get(2))->Rct.Left = 500;
        const fs::path prefijo = carpeta / (cabe ? "C_" : "P_");
        TImpresoraVirtual paginas({2480, 3508});
        paginas.SetNombreArchivo(prefijo);
        {
            TImpresionProyecto proyecto(&impresion, nullptr, nullptr);
            TOpcionesImpresionProyecto o = Opciones(TModoImpresion::miAjustarPagina);
            // Without the listing and the description the diagram is the only output, which is why
            // a second page must not exist.
            o.Elementos = o.DescripcionProyecto = false;
            ASSERT_TRUE(proyecto.Imprimir(paginas, o));
        }
        const QString uno = QString::fromStdString(prefijo.string() + "1.bmp");
        ASSERT_TRUE(QFile::exists(uno));
        EXPECT_FALSE(fs::exists(prefijo.string() + "2.bmp"));
        const QImage pagina(uno);
        ASSERT_FALSE(pagina.isNull());
        // Ink in the header band and in the picture below it, none above the header, none
        // left of the margin, none past the writing area.
        const auto tinta = [&](QRect R) { return AnchoConTinta(pagina, R) > 0; };
        EXPECT_TRUE(tinta(QRect(200, 200, 2080, 150)));
        EXPECT_TRUE(tinta(QRect(200, 500, 2080, 1000)));
        EXPECT_FALSE(tinta(QRect(0, 0, 2480, 90)));
        // The writing area runs from dot 200 to 2280 of the 2480. The side bands checked here stop
        // at 194 and start at 2285, leaving about five dots on either side for line thickness and
        // smoothing.
        EXPECT_FALSE(tinta(QRect(0, 500, 195, 3000)));
        EXPECT_FALSE(tinta(QRect(2285, 500, 195, 3000)));
        EXPECT_FALSE(tinta(QRect(0, 1600, 2480, 1900)));
        const int papel = AnchoConTinta(pagina, QRect(0, 500, 2480, 1100));
        // 3.125 is 300 / 96, printer dots per screen pixel. A drawing up to 2080 / 3.125 = 665
        // pixels wide keeps its screen size; a wider one is shrunk to the 2080 dots. The second
        // tolerance is larger because the fitted part may include a blank border around the ink.
        if (cabe)
            EXPECT_NEAR(papel, enPantalla() * 3.125, 8);
        else
            EXPECT_NEAR(papel, 2080, 80);
        if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA"))
            pagina.save(QString::fromStdString(std::string(copia) + (cabe ? "cabe" : "ancha") +
                                               ".png"));
    }
}

/// The ink of a page: the smallest rectangle of its dots darker than light grey.
QRect Tinta(const QImage& Pagina)
{
    // The limits start outside the page, and derecha stays at -1 when no dot is dark enough, which
    // gives a null QRect. Rows are read directly as QRgb, so Pagina must have a 32-bit format.
    int izquierda = Pagina.width(), derecha = -1, arriba = Pagina.height(), abajo = -1;
    for (int y = 0; y < Pagina.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(Pagina.constScanLine(y));
        for (int x = 0; x < Pagina.width(); ++x)
            if (qGray(fila[x]) < 200) {
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x);
                arriba = std::min(arriba, y);
                // Rows are visited from top to bottom, so the latest one with ink is the lowest
                // and needs no std::max.
                abajo = y;
            }
    }
    return derecha < 0 ? QRect() : QRect(QPoint(izquierda, arriba), QPoint(derecha, abajo));
}

/// The largest difference (0..255) of the mean grey of A and B over blocks of Lado x Lado dots,
/// A from its point DesdeA, B from DesdeB, over Tamano.
int Diferencia(const QImage& A, QPoint DesdeA, const QImage& B, QPoint DesdeB, QSize Tamano,
               int Lado)
{
    // Comparing means of blocks and not single dots lets edges differ by their smoothing while a
    // missing or displaced shape still stands out. Only whole blocks count: with Lado 16 a width
    // of 100 gives six blocks and the last four columns are left out. An area smaller than one
    // block gives 0.
    int mayor = 0;
    for (int y0 = 0; y0 + Lado <= Tamano.height(); y0 += Lado)
        for (int x0 = 0; x0 + Lado <= Tamano.width(); x0 += Lado) {
            int a = 0, b = 0;
            for (int y = y0; y < y0 + Lado; ++y)
                for (int x = x0; x < x0 + Lado; ++x) {
                    a += qGray(A.pixel(DesdeA + QPoint(x, y)));
                    b += qGray(B.pixel(DesdeB + QPoint(x, y)));
                }
            // For blocks of 16 x 16, grey sums that differ by 15360 give 15360 / 256 = 60.
            mayor = std::max(mayor, std::abs(a - b) / (Lado * Lado));
        }
    return mayor;
}

/// How pages were printed before they were drawn straight: the whole diagram on a picture
/// at its zoom (the pages' area less 10 pixels when tiled), then, fitted, cut to the pixels
/// drawn on with a border of 10 model pixels and stretched below the header; tiled, each page of it
/// stretched over a printed page.
std::vector<QImage> PaginasComoAntes(TImpresionDiagrama& Impresion, TModoImpresion Modo,
                                     const TMargenes& Margenes, const TTamanoHoja& Hoja)
{
    // Serves as the reference for the comparison test. A fitted diagram is drawn at its current
    // zoom, a tiled one always at 1, so the zoom must not change the tiled pages.
    const bool ajustado = Modo == TModoImpresion::miAjustarPagina;
    TPintor pintor;
    pintor.SetZoom(ajustado ? Impresion.Diagrama().Zoom() : 1);
    pintor.CalcularHojas(Impresion.Diagrama().Extension());
    // The page size is multiplied by the number of pages before rounding, so its fractions do not
    // add up to an error over several pages.
    const int ancho = ajustado
                          ? pintor.AnchoModelo()
                          : Rnd(pintor.PaginasHorizontales() * double(pintor.AnchoPagina())) - 10;
    const int alto = ajustado ? pintor.AltoModelo()
                              : Rnd(pintor.PaginasVerticales() * double(pintor.AltoPagina())) - 10;
    auto lienzo = FabricaImagenImpresion()(ancho, alto);
    pintor.SetParaCliente(false);
    pintor.SetLienzo(lienzo.get());
    pintor.BorrarLienzo({0, 0, ancho, alto});
    Impresion.Diagrama().Pintar(pintor);
    // The painter is declared before the canvas and outlives it, so it lets go of the canvas here.
    pintor.SetLienzo(nullptr);
    const QImage todo = ImagenQt(lienzo->Imagen());
    std::vector<QImage> paginas;
    const double ppp = kPuntosPorPulgadaImpresion / 96.0;
    if (ajustado) {
        // The border grows with the zoom: 10 pixels at zoom 1, 20 at zoom 2. The intersection
        // keeps the cut inside the picture when the ink lies near its edge.
        const int borde = Escalar(10, pintor.Zoom());
        const QRect r = Tinta(todo).adjusted(-borde, -borde, borde, borde).intersected(todo.rect());
        // The smallest factor wins: fit the width between the margins, fit the height from dot 500
        // to the lower margin, and never exceed the screen size. With margins of 200 on a page of
        // 2480 x 3508, a part of 600 x 200 pixels gives 3.47, 14.04 and 3.125, so it prints 1875 x
        // 625 dots.
        const double e =
            std::min({double(Hoja.TamanoX - Margenes.Derecho - Margenes.Izquierdo) / r.width(),
                      double(Hoja.TamanoY - Margenes.Inferior - 500) / r.height(), ppp});
        TLienzoImagenQt p(Hoja.TamanoX, Hoja.TamanoY, EsquemaImpresion(),
                          kPuntosPorPulgadaImpresion);
        p.StretchDraw({Margenes.Izquierdo, 500, Margenes.Izquierdo + Rnd(r.width() * e),
                       500 + Rnd(r.height() * e)},
                      ImagenDeQt(todo.copy(r)));
        paginas.push_back(p.ImagenQt().copy());
        return paginas;
    }
    const int a = Rnd(pintor.AnchoPagina()), b = Rnd(pintor.AltoPagina());
    // Tiled pages use the whole sheet, without margins or room for a header, again capped at the
    // screen size.
    const double e = std::min({double(Hoja.TamanoX) / a, double(Hoja.TamanoY) / b, ppp});
    for (int fila = 0; fila < pintor.PaginasVerticales(); ++fila)
        for (int columna = 0; columna < pintor.PaginasHorizontales(); ++columna) {
            // The picture is 10 pixels short of the pages' area, so the last column and row of
            // pieces reach past it. QImage::copy fills what lies outside with zero pixels,
            // transparent in ARGB; painting the piece over white keeps those strips from printing
            // dark.
            QImage pieza(a, b, QImage::Format_ARGB32);
            pieza.fill(Qt::white);
            // The temporary painter ends with this statement, so the drawing on pieza is finished
            // before it is converted below.
            QPainter(&pieza).drawImage(0, 0, todo.copy(columna * a, fila * b, a, b));
            TLienzoImagenQt p(Hoja.TamanoX, Hoja.TamanoY, EsquemaImpresion(),
                              kPuntosPorPulgadaImpresion);
            p.StretchDraw({0, 0, Rnd(a * e), Rnd(b * e)}, ImagenDeQt(pieza));
            paginas.push_back(p.ImagenQt().copy());
        }
    return paginas;
}

TEST_F(UImpresionDiagramaQt, SeImprimeComoAntesSinImagenDelDiagrama)
{
    // The small diagram at zoom 1 and 2, on pages of a 300-dpi printer drawn on pictures: fitted
    // and tiled it looks as when it was stretched from a picture of the whole diagram, within
    // smoothing (text is now drawn at the page's resolution), and no picture is made.
    ObtenerVariablesGraficas(p->ListaElementos()->Get(2))->Rct.Left = 500;
    int imagenes = 0;
    // Counts the pictures the printing asks for. PaginasComoAntes calls the factory itself, so its
    // own pictures do not reach this counter.
    impresion.CrearImagen = [&](int32_t A, int32_t B) {
        ++imagenes;
        return FabricaImagenImpresion()(A, B);
    };
    const TMargenes margenes{200, 200, 200, 200};
    const TTamanoHoja hoja{2480, 3508};
    const TFuente fuente{"Verdana", 10, false, false, false, clBlack};
    for (const float zoom : {1.0f, 2.0f})
        for (const TModoImpresion modo :
             {TModoImpresion::miAjustarPagina, TModoImpresion::miDividirPaginas}) {
            const bool ajustado = modo == TModoImpresion::miAjustarPagina;
            SCOPED_TRACE(std::to_string(zoom) + (ajustado ? " ajustado" : " en paginas"));
            impresion.Diagrama().ZoomActual = [zoom] { return zoom; };
            // The printing keeps drawing on a canvas by address while this vector grows. Holding
            // the canvases through unique_ptr keeps those addresses valid when the vector
            // reallocates.
            std::vector<std::unique_ptr<TLienzoImagenQt>> paginas;
            paginas.push_back(std::make_unique<TLienzoImagenQt>(
                hoja.TamanoX, hoja.TamanoY, EsquemaImpresion(), kPuntosPorPulgadaImpresion));
            // The first page is made above and passed by reference; this callback supplies the
            // following ones. L only borrows the canvas, which the vector owns. The lambda refers
            // to the vector of this round, so it has to be set again in each round before
            // printing.
            impresion.SetOnNuevaPagina([&](TLienzo*& L, int32_t&) {
                paginas.push_back(std::make_unique<TLienzoImagenQt>(
                    hoja.TamanoX, hoja.TamanoY, EsquemaImpresion(), kPuntosPorPulgadaImpresion));
                L = paginas.back().get();
            });
            int32_t numero = 1;
            impresion.ImprimirDiagramaForresterEnCanvas(*paginas[0], margenes, hoja, modo, "",
                                                        fuente, false, numero);
            // Drawn from the same diagram and zoom as the pages just printed, so the way of
            // printing is what differs.
            const std::vector<QImage> antes = PaginasComoAntes(impresion, modo, margenes, hoja);
            ASSERT_EQ(paginas.size(), antes.size());
            for (size_t i = 0; i < antes.size(); ++i) {
                SCOPED_TRACE(i);
                QImage ahora = paginas[i]->ImagenQt();
                // The old pages carry no header, so the top 450 dots are cut from both. The
                // drawing starts at 500, which leaves 50 dots for a small shift upwards.
                if (ajustado) // below the header
                    ahora = ahora.copy(0, 450, ahora.width(), ahora.height() - 450);
                const QImage viejo =
                    ajustado ? antes[i].copy(0, 450, antes[i].width(), antes[i].height() - 450)
                             : antes[i];
                const QRect a = Tinta(ahora), v = Tinta(viejo);
                // The part drawn on is found from the objects' boxes, no longer from the
                // pixels: it may start a pixel or two (three dots each) apart.
                EXPECT_NEAR(a.left(), v.left(), ajustado ? 10 : 4);
                EXPECT_NEAR(a.top(), v.top(), ajustado ? 10 : 4);
                EXPECT_NEAR(a.width(), v.width(), 8);
                EXPECT_NEAR(a.height(), v.height(), 8);
                // Both pages are compared from the corner of their own ink, so the small shift
                // allowed above is not counted again as a difference, and only over the size they
                // share, so no pixel is read outside either ink rectangle.
                const int diferencia = Diferencia(ahora, a.topLeft(), viejo, v.topLeft(),
                                                  a.size().boundedTo(v.size()), 16);
                EXPECT_LT(diferencia, 60);
                if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA")) {
                    const std::string n = std::string(copia) + std::to_string(int(zoom)) +
                                          (ajustado ? "a" : "p") + std::to_string(i);
                    ahora.save(QString::fromStdString(n + "-ahora.png"));
                    viejo.save(QString::fromStdString(n + "-antes.png"));
                    std::printf("%s: diferencia %d\n", n.c_str(), diferencia);
                }
            }
        }
    // Checked once, after both zooms and both modes.
    EXPECT_EQ(imagenes, 0);
}

TEST_F(UImpresionDiagramaQt, IconosDeLosTiposSobreBlanco)
{
    const TIconoElemento icono = IconoElementoImpresion();
    const TImagen nivel = icono(int16_t(TTipoElemento::Nivel), 48);
    ASSERT_EQ(nivel.Ancho, 48);
    ASSERT_EQ(nivel.Alto, 48);
    // The corner lies outside the symbol and must be opaque white, not transparent.
    EXPECT_EQ(nivel.Pixel(0, 0), 0xFFFFFFFFu);
    // Each comparison adds 0 or 1. The test asks only that something dark was drawn, not for a
    // particular shape.
    int oscuros = 0;
    for (const uint32_t px : nivel.Pixeles)
        oscuros += qGray(QRgb(px)) < 128;
    EXPECT_GT(oscuros, 0);
}

TEST_F(UImpresionDiagramaQt, ReporteConLosIconosYElDiagrama)
{
    TDocumentoWord documento(carpeta / "modelo.docx");
    TImpresionProyecto proyecto(&impresion, nullptr, nullptr);
    proyecto.HacerReporte(documento, Opciones(TModoImpresion::miAjustarPagina));
    const std::vector<uint8_t> docx = documento.Contenido();
    const std::map<std::string, std::string> partes = Partes(docx);
    // Three icons and the diagram, each a PNG of its own.
    std::vector<std::pair<int, int>> tamanos;
    // The pictures of a docx are the parts under word/media/; rfind from position 0 matches only
    // at the start of the name.
    for (const auto& [nombre, bytes] : partes)
        if (nombre.rfind("word/media/", 0) == 0) {
            QImage imagen;
            ASSERT_TRUE(imagen.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                            int(bytes.size()), "PNG"))
                << nombre;
            tamanos.push_back({imagen.width(), imagen.height()});
        }
    // Pairs sort by width and then height, so the 16 x 16 icons come first and the diagram last.
    // With entries 0 and 2 equal, entry 1 between them must be equal too.
    std::sort(tamanos.begin(), tamanos.end());
    // The diagram's picture is cut to what was drawn: narrower and much lower than its two
    // pages (1390 x 990).
    ASSERT_EQ(tamanos.size(), 4u);
    EXPECT_EQ(tamanos[0], std::make_pair(16, 16));
    EXPECT_EQ(tamanos[2], std::make_pair(16, 16));
    EXPECT_LT(tamanos[3].first, 900);
    EXPECT_LT(tamanos[3].second, 300);
    const std::string& xml = partes.at("word/document.xml");
    for (const char* texto : {"ELEMENTOS DEL MODELO", "Nombre: ", "Parametro_1", "Nivel_1",
                              "Auxiliar_1", "DIAGRAMA DE FLUJO - NIVEL"})
        EXPECT_NE(xml.find(texto), std::string::npos) << texto;
    if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA")) {
        std::ofstream f(std::string(copia) + ".docx", std::ios::binary);
        f.write(reinterpret_cast<const char*>(docx.data()), std::streamsize(docx.size()));
    }
}

TEST(UImpresionDiagramaVentana, LaVentanaImprimeDiagramaYMapaConElMapaOculto)
{
    std::unique_ptr<TDatosProyectoTarvesino> datos = CrearDatosProyecto();
    LlenarModeloSectores(*datos);
    TFormForrester ventana(*datos);
    ventana.Ventana()->resize(700, 500);
    IImpresionForrester* impresion = ventana.Impresion();
    ASSERT_NE(impresion, nullptr);
    // Asking again must return the same object, so a caller may keep the pointer while the window
    // lives.
    EXPECT_EQ(ventana.Impresion(), impresion);

    const QString carpeta = QDir::temp().filePath(QString("ventana%1").arg(getpid()));
    // This test has no fixture to look after its folder: it clears leftovers here and removes the
    // folder itself at the end.
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
    TImpresoraVirtual paginas({2480, 3508});
    paginas.SetNombreArchivo(fs::path(carpeta.toStdString()) / "P_");
    {
        TImpresionProyecto proyecto(impresion, nullptr, nullptr);
        TOpcionesImpresionProyecto o = Opciones(TModoImpresion::miAjustarPagina);
        // Opciones leaves the map out; here it is wanted although the window is not showing it.
        o.MapaSectores = true;
        ASSERT_TRUE(proyecto.Imprimir(paginas, o));
    }
    // The listing, the diagram and the map, each on its page; the hidden map is at rest again.
    EXPECT_FALSE(ventana.MapaSectores()->Activo());
    EXPECT_EQ(ventana.MapaSectores()->Copias().Count(), 0);
    for (const char* archivo : {"P_1.bmp", "P_2.bmp", "P_3.bmp"})
        EXPECT_TRUE(QFile::exists(carpeta + "/" + archivo)) << archivo;
    EXPECT_FALSE(QFile::exists(carpeta + "/P_4.bmp"));
    // The map's three boxes with their descriptions: dark ink below the header.
    const QImage mapa(carpeta + "/P_3.bmp");
    // Counts dots darker than half grey in a region of 1300 x 1000. Asking for more than 1000 of
    // them rules out a page with just a few stray marks.
    int tinta = 0;
    for (int y = 500; y < 1500; ++y)
        for (int x = 200; x < 1500; ++x)
            tinta += qGray(mapa.pixel(x, y)) < 128;
    EXPECT_GT(tinta, 1000);
    if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA"))
        mapa.save(QString::fromStdString(std::string(copia) + "mapa.png"));
    QDir(carpeta).removeRecursively();
}
