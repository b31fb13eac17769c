#include "Impresion/UImpresionDiagramaQt.h"

#include "Editor/UCreadorGrafico.h"
#include "Editor/UFormForrester.h"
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
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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
        modelo.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }
    ~UImpresionDiagramaQt() override { fs::remove_all(carpeta); }

    fs::path carpeta;
    std::unique_ptr<TDatosProyectoTarvesino> p = ProyectoVacio();
    TImpresionDiagrama impresion{p.get()};
    QPrinter modelo;
};

/// The elements and the diagram only.
TOpcionesImpresionProyecto Opciones(TModoImpresion Modo)
{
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
    for (const Caso c : {Caso{TModoImpresion::miAjustarPagina, "/Count 2"},
                         Caso{TModoImpresion::miDividirPaginas, "/Count 3"}}) {
        const fs::path archivo = carpeta / "modelo.pdf";
        {
            TImpresionProyecto proyecto(&impresion, nullptr, nullptr);
            std::unique_ptr<TImpresoraReal> pdf = CrearImpresoraPdf(archivo, &modelo);
            EXPECT_TRUE(proyecto.Imprimir(*pdf, Opciones(c.Modo)));
        }
        std::ifstream f(archivo, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(f), {}};
        EXPECT_NE(bytes.find(c.Paginas), std::string::npos) << c.Paginas;
        if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA")) // to look at it by hand
            fs::copy_file(archivo, std::string(copia) + std::to_string(int(c.Modo)) + ".pdf",
                          fs::copy_options::overwrite_existing);
    }
}

/// The columns from the first to the last one with ink in R of Imagen; 0 when none has.
int AnchoConTinta(const QImage& Imagen, QRect R)
{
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
        pintor.CalcularHojas(impresion.Diagrama().Extension());
        auto lienzo = FabricaImagenImpresion()(pintor.AnchoModelo(), pintor.AltoModelo());
        pintor.SetLienzo(lienzo.get());
        pintor.SetParaCliente(false);
        pintor.BorrarLienzo({0, 0, pintor.AnchoModelo(), pintor.AltoModelo()});
        impresion.Diagrama().Pintar(pintor);
        const TImagen imagen = lienzo->Imagen();
        return AnchoConTinta(
            QImage(reinterpret_cast<const uchar*>(imagen.Pixeles.data()), imagen.Ancho,
                   imagen.Alto, QImage::Format_ARGB32),
            QRect(0, 0, imagen.Ancho, imagen.Alto));
    };
    // Wider than the page at 300/96 (it shrinks to the writing area's 2080 dots), and moved
    // in to fit (it prints at its screen size).
    for (const bool cabe : {false, true}) {
        SCOPED_TRACE(cabe ? "cabe" : "ancho");
        if (cabe)
            ObtenerVariablesGraficas(p->ListaElementos()->Get(2))->Rct.Left = 500;
        const fs::path prefijo = carpeta / (cabe ? "C_" : "P_");
        TImpresoraVirtual paginas({2480, 3508});
        paginas.SetNombreArchivo(prefijo);
        {
            TImpresionProyecto proyecto(&impresion, nullptr, nullptr);
            TOpcionesImpresionProyecto o = Opciones(TModoImpresion::miAjustarPagina);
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
        EXPECT_FALSE(tinta(QRect(0, 500, 195, 3000)));
        EXPECT_FALSE(tinta(QRect(2285, 500, 195, 3000)));
        EXPECT_FALSE(tinta(QRect(0, 1600, 2480, 1900)));
        const int papel = AnchoConTinta(pagina, QRect(0, 500, 2480, 1100));
        if (cabe)
            EXPECT_NEAR(papel, enPantalla() * 3.125, 8);
        else
            EXPECT_NEAR(papel, 2080, 80);
        if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA"))
            pagina.save(QString::fromStdString(std::string(copia) + (cabe ? "cabe" : "ancha") +
                                               ".png"));
    }
}

TEST_F(UImpresionDiagramaQt, IconosDeLosTiposSobreBlanco)
{
    const TIconoElemento icono = IconoElementoImpresion();
    const TImagen nivel = icono(int16_t(TTipoElemento::Nivel), 48);
    ASSERT_EQ(nivel.Ancho, 48);
    ASSERT_EQ(nivel.Alto, 48);
    EXPECT_EQ(nivel.Pixel(0, 0), 0xFFFFFFFFu);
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
    for (const auto& [nombre, bytes] : partes)
        if (nombre.rfind("word/media/", 0) == 0) {
            QImage imagen;
            ASSERT_TRUE(imagen.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                            int(bytes.size()), "PNG"))
                << nombre;
            tamanos.push_back({imagen.width(), imagen.height()});
        }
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
    EXPECT_EQ(ventana.Impresion(), impresion);

    const QString carpeta = QDir::temp().filePath(QString("ventana%1").arg(getpid()));
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
    TImpresoraVirtual paginas({2480, 3508});
    paginas.SetNombreArchivo(fs::path(carpeta.toStdString()) / "P_");
    {
        TImpresionProyecto proyecto(impresion, nullptr, nullptr);
        TOpcionesImpresionProyecto o = Opciones(TModoImpresion::miAjustarPagina);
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
    int tinta = 0;
    for (int y = 500; y < 1500; ++y)
        for (int x = 200; x < 1500; ++x)
            tinta += qGray(mapa.pixel(x, y)) < 128;
    EXPECT_GT(tinta, 1000);
    if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA"))
        mapa.save(QString::fromStdString(std::string(copia) + "mapa.png"));
    QDir(carpeta).removeRecursively();
}
