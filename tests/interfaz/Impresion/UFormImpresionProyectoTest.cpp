/*
 * Runs the project printing dialog without printers, system dialogs or a real project. TSecciones
 * plays the three sources of printable content, and the fixture supplies canned answers for the
 * font, printer and save dialogs and records the messages. The tests set options on the real
 * controls, press the print or report button and then look at the dialog result, the messages and
 * the files on disk. The expected page counts hold because each fake section is short enough for
 * one page.
 */
#include "Impresion/UFormImpresionProyecto.h"

#include "Impresion/UDocumentoWord.h"
#include "Impresion/UUtilidadesImpresion.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sections that print their name under the common header and a wrapped text; reports write
// their name.
struct TSecciones : IImpresionForrester, IImpresionResultados, IImpresionInfluencias {
    // Notes the title, takes the printable area from the sheet size less the margins, and prints
    // the header, which returns the height where the text can begin. The page handler is passed on
    // so that text reaching the bottom limit can ask for a new sheet.
    void Seccion(const std::string& Titulo, TLienzo& L, const TMargenes& M, const TTamanoHoja& H,
                 const TFuente& F, bool Nro, int32_t& P)
    {
        Impresas.push_back(Titulo);
        TUtilidadImpresion u;
        u.SetCual_Canvas(&L);
        u.SetMinValorHorizontalHoja(M.Izquierdo);
        u.SetMaxValorHorizontalHoja(H.TamanoX - M.Derecho);
        u.SetMaxValorVerticalHoja(H.TamanoY - M.Inferior);
        u.SetOnNuevaPagina(Manejador);
        const int32_t y = ImprimirEncabezado(nullptr, u, M, Titulo, "", F, Nro, &P);
        // Operators and brackets are mixed into the sentence to give the line wrapping more than
        // plain words to deal with. The accented letter is a single Windows-1252 byte.
        u.ImprimirMemo(M.Izquierdo, y, "Una descripci\xF3n larga: a+b*(c-d)/e, " + Titulo);
    }
    // Also in Windows-1252; the dialog has to show it as "Población" in its title field.
    std::string TituloProyecto() const override { return "Poblaci\xF3n"; }
    // The dialog hands over its handler here, and every later section prints with it.
    void SetOnNuevaPagina(TNuevaHojaEvent E) override { Manejador = std::move(E); }
    void MostrarVista(int) override {}
    // The unnamed options are ignored: the tests check which sections are asked for, not how the
    // options shape them.
    void ImprimirDescripcionElementosForrester(TLienzo& L, const TMargenes& M, const TTamanoHoja& H,
                                               const std::string&, const TFuente& F, bool Nro,
                                               int32_t& P, int32_t, bool, bool, bool, bool) override
    {
        Seccion("ELEMENTOS DEL MODELO", L, M, H, F, Nro, P);
    }
    void ImprimirSoloDescripcionYAutor(TLienzo& L, const TMargenes& M, const TTamanoHoja& H,
                                       const std::string&, const TFuente& F, bool Nro, int32_t& P,
                                       int32_t, bool, bool) override
    {
        Seccion("REPORTE DE MODELO", L, M, H, F, Nro, P);
    }
    void ImprimirDiagramaForresterEnCanvas(TLienzo& L, const TMargenes& M, const TTamanoHoja& H,
                                           TModoImpresion, const std::string&, const TFuente& F,
                                           bool Nro, int32_t& P) override
    {
        Seccion("DIAGRAMA DE FLUJO - NIVEL", L, M, H, F, Nro, P);
    }
    void ImprimirMapaSectoresForresterEnCanvas(TLienzo& L, const TMargenes& M, const TTamanoHoja& H,
                                               TModoImpresion, const std::string&, const TFuente& F,
                                               bool Nro, int32_t& P) override
    {
        Seccion("MAPA DE SECTORES", L, M, H, F, Nro, P);
    }
    void ImprimirGraficadores(TLienzo& L, bool, bool, const TMargenes& M, const TTamanoHoja& H,
                              const TFuente& F, bool Nro, int32_t& P) override
    {
        Seccion("GRAFICAS", L, M, H, F, Nro, P);
    }
    void ImprimirDiagramaDeInfluenciasEnCanvas(TLienzo& L, const TMargenes& M, const TTamanoHoja& H,
                                               TModoImpresion, const std::string&, const TFuente& F,
                                               bool Nro, int32_t& P) override
    {
        Seccion("DIAGRAMA DE INFLUENCIAS", L, M, H, F, Nro, P);
    }
    void ImprimirTabla(TLienzo& L, const std::string&, const TMargenes& M, const TTamanoHoja& H,
                       const TFuente& F, bool Nro, int32_t& P) override
    {
        Seccion("MATRIZ", L, M, H, F, Nro, P);
    }
    // The report methods write one word each, enough for the document to have content.
    void HacerReporteDescripcionElementosForrester(TDocumentoWord& D, const std::string&, bool,
                                                   bool, bool, bool) override
    {
        D.EscribirTexto("ELEMENTOS DEL MODELO");
    }
    void HacerReporteSoloDescripcionYAutor(TDocumentoWord& D, const std::string&, bool,
                                           bool) override
    {
        D.EscribirTexto("REPORTE DE MODELO");
    }
    void HacerReporteDiagramaForresterEnCanvas(TDocumentoWord& D, TModoImpresion,
                                               const std::string&) override
    {
        D.EscribirTexto("DIAGRAMA");
    }
    void HacerReporteMapaSectoresForresterEnCanvas(TDocumentoWord& D, TModoImpresion,
                                                   const std::string&) override
    {
        D.EscribirTexto("MAPA");
    }
    void HacerReporteGraficadores(TDocumentoWord& D, bool, bool) override
    {
        D.EscribirTexto("GRAFICAS");
    }
    void HacerReporteDiagramaDeInfluenciasEnCanvas(TDocumentoWord& D, TModoImpresion,
                                                   const std::string&) override
    {
        D.EscribirTexto("INFLUENCIAS");
    }
    void HacerReporteTabla(TDocumentoWord& D, const std::string&) override
    {
        D.EscribirTexto("MATRIZ");
    }

    // The last handler received; Seccion gives a copy of it to each printing helper.
    TNuevaHojaEvent Manejador;
    // Titles in the order in which they were printed, one for each section call.
    std::vector<std::string> Impresas;
};

// Finds a control by class and object name. The failure prints the name, so a control that was
// renamed or changed class is easy to trace.
template <typename T> T* Control(const QWidget& W, const char* Nombre)
{
    T* c = W.findChild<T*>(QLatin1String(Nombre));
    EXPECT_NE(c, nullptr) << Nombre;
    return c;
}

// Gives each test a fresh folder and a set of services that answer at once, so no modal dialog can
// stop the run.
struct UFormImpresionProyecto : ::testing::Test {
    UFormImpresionProyecto()
    {
        carpeta = fs::path(::testing::TempDir()) / ("impresion" + std::to_string(getpid()));
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
        // Size 20 is above what the dialog accepts, on purpose, to see it brought down to 12.
        servicios.ElegirFuente = [](QWidget*, const QFont&) { return QFont("Arial", 20); };
        servicios.OpcionesImpresora = [](QWidget*, QPrinter&) { return true; };
        // Archivo is read when the dialog asks, so a test can change it between clicks; the
        // filters are kept to be checked afterwards.
        servicios.GuardarComo = [this](QWidget*, const QString&, const QStringList& Filtros,
                                       const QString&) {
            FiltrosPedidos = Filtros;
            return Archivo;
        };
        // With no printers the print button has to go through the PDF path.
        servicios.HayImpresoras = [] { return false; };
    }
    ~UFormImpresionProyecto() override { fs::remove_all(carpeta); }

    fs::path carpeta;
    TServiciosImpresion servicios;
    // The file the save dialog pretends to return; empty means that the user cancelled.
    QString Archivo;
    QStringList FiltrosPedidos;
    TSecciones secciones;
    TMensajesGrabados mensajes;
};

}  // namespace

TEST_F(UFormImpresionProyecto, ValoresInicialesYControlesQueDependenDeOtros)
{
    // The same object serves as all three sources, since it implements the three interfaces.
    TFormImpresionProyecto f(&secciones, &secciones, &secciones, nullptr, servicios);
    // isVisible is false for any control while its window is hidden, so the checks below need the
    // dialog shown.
    f.show();
    EXPECT_EQ(f.windowTitle(), "Impresión del Proyecto Tarvesino");
    EXPECT_EQ(Control<QLineEdit>(f, "ETitulo")->text(), "Población");
    // A copy taken before any click: eight options start on and four off.
    const TOpcionesImpresionProyecto o = f.Opciones();
    EXPECT_TRUE(o.Diagrama && o.MapaSectores && o.Elementos && o.Ecuaciones && o.Paginas &&
                o.DescripcionProyecto && o.Influencias && o.Matriz);
    EXPECT_FALSE(o.Descripcion || o.Graficas || o.Tablas || o.Autor);
    EXPECT_EQ(o.ModoDiagrama, TModoImpresion::miAjustarPagina);
    EXPECT_EQ(o.Fuente.Nombre, "Verdana");
    EXPECT_EQ(o.Fuente.Tamano, 10);
    QLineEdit* prefijo = Control<QLineEdit>(f, "ENombreArchivo");
    EXPECT_TRUE(prefijo->text().endsWith("/Pagina_"));
    EXPECT_FALSE(prefijo->isVisible());

    // The box starts checked, so one click turns the elements off, and the two options that depend
    // on them are disabled.
    Control<QCheckBox>(f, "CBElementos")->click();
    EXPECT_FALSE(Control<QCheckBox>(f, "CBEcuaciones")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(f, "CBDescripcion")->isEnabled());
    Control<QCheckBox>(f, "CBDiagrama")->click();
    EXPECT_FALSE(Control<QGroupBox>(f, "SCaja")->isVisible());
    Control<QCheckBox>(f, "CBInfluencias")->click();
    EXPECT_FALSE(Control<QGroupBox>(f, "SCajaI")->isVisible());
    Control<QCheckBox>(f, "CBImprimirArchivo")->click();
    EXPECT_TRUE(prefijo->isVisible());
    // The second click turns the diagram on again before its page mode is chosen.
    Control<QCheckBox>(f, "CBDiagrama")->click();
    Control<QRadioButton>(f, "RBVarias")->click();
    EXPECT_EQ(f.Opciones().ModoDiagrama, TModoImpresion::miDividirPaginas);

    Control<QPushButton>(f, "Button3")->click();  // the size is kept within 8..12
    EXPECT_EQ(f.Opciones().Fuente.Nombre, "Arial");
    EXPECT_EQ(f.Opciones().Fuente.Tamano, 12);
}

TEST_F(UFormImpresionProyecto, SinImpresorasImprimeEnPdfUnaPaginaPorSeccion)
{
    Archivo = QString::fromStdString((carpeta / "proyecto.pdf").string());
    TFormImpresionProyecto f(&secciones, &secciones, &secciones, nullptr, servicios);
    // Adds two options that are off by default to those already on.
    Control<QCheckBox>(f, "CBGraficas")->setChecked(true);
    Control<QCheckBox>(f, "CBAutor")->setChecked(true);
    Control<QPushButton>(f, "BotonImprimir")->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(mensajes.Textos.isEmpty()) << mensajes.Textos.join("|").toStdString();
    // Of the seven printing methods in TSecciones, six are called with these options.
    EXPECT_EQ(secciones.Impresas.size(), 6u);
    std::ifstream pdf(carpeta / "proyecto.pdf", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(pdf), {}};
    // The page tree of a PDF states its number of pages under /Count, so this confirms one page
    // for each of the six sections.
    EXPECT_NE(bytes.find("/Count 6"), std::string::npos);
    if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA"))  // to look at it by hand
        fs::copy_file(carpeta / "proyecto.pdf", copia, fs::copy_options::overwrite_existing);
}

TEST_F(UFormImpresionProyecto, ArchivosDePaginaYElFalloQueDejaElDialogoAbierto)
{
    // Only the first source is given, so no influence diagram or matrix can be printed.
    TFormImpresionProyecto f(&secciones, nullptr, nullptr, nullptr, servicios);
    Control<QCheckBox>(f, "CBImprimirArchivo")->setChecked(true);
    Control<QCheckBox>(f, "CBMapaSectoresFlujoNivel")->setChecked(false);
    QLineEdit* prefijo = Control<QLineEdit>(f, "ENombreArchivo");

    // The folder in this path does not exist, so writing the first page must fail.
    prefijo->setText(QString::fromStdString((carpeta / "no existe" / "P_").string()));
    Control<QPushButton>(f, "BotonImprimir")->click();
    // After a failure the dialog is not accepted, so the user can correct the path and try again.
    EXPECT_NE(f.result(), QDialog::Accepted);
    // Stops the test if there is no message, because the checks below index the first one.
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_TRUE(mensajes.Textos[0].startsWith("Error al intentar Imprimir"));
    EXPECT_TRUE(mensajes.Textos[0].contains("no existe"));
    EXPECT_TRUE(mensajes.Errores[0]);

    // The same dialog is used again with a valid path, which shows that the failure left it in
    // working order.
    prefijo->setText(QString::fromStdString((carpeta / "P_").string()));
    Control<QPushButton>(f, "BotonImprimir")->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The page number, starting at 1, and the extension are appended to the prefix. With the
    // sector map off there are two pages, so the third file must not exist.
    EXPECT_TRUE(fs::exists(carpeta / "P_1.bmp"));
    EXPECT_TRUE(fs::exists(carpeta / "P_2.bmp"));
    EXPECT_FALSE(fs::exists(carpeta / "P_3.bmp"));
}

TEST_F(UFormImpresionProyecto, ReporteGuardadoAvisaSoloCuandoEstaEnElDisco)
{
    TFormImpresionProyecto f(&secciones, &secciones, nullptr, nullptr, servicios);
    // A folder that does not exist again, this time to make saving the report fail.
    Archivo = QString::fromStdString((carpeta / "no existe" / "informe.docx").string());
    Control<QPushButton>(f, "BotonReporte")->click();
    EXPECT_EQ(FiltrosPedidos, (QStringList{"Documentos Word (*.docx)", "Todos los Archivos (*)"}));
    ASSERT_EQ(mensajes.Textos.size(), 1);
    EXPECT_TRUE(mensajes.Textos[0].startsWith("No fue posible guardar el archivo"));
    EXPECT_TRUE(mensajes.Errores[0]);

    Archivo = QString::fromStdString((carpeta / "informe").string());  // .docx is added
    Control<QPushButton>(f, "BotonReporte")->click();
    // One more message than before: the success notice, which must come only when the file could
    // be written.
    ASSERT_EQ(mensajes.Textos.size(), 2);
    EXPECT_EQ(mensajes.Textos[1], "Reporte en Documento Word Finalizado Satisfactoriamente");
    EXPECT_FALSE(mensajes.Errores[1]);
    EXPECT_GT(fs::file_size(carpeta / "informe.docx"), 0u);
    EXPECT_NE(f.result(), QDialog::Accepted);  // a report leaves the dialog open

    Archivo.clear();  // cancelled: nothing happens
    Control<QPushButton>(f, "BotonReporte")->click();
    // Cancelling adds neither an error nor a success message, so the count stays at two.
    EXPECT_EQ(mensajes.Textos.size(), 2);
}
