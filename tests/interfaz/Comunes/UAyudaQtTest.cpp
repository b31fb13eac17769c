/*
 * Tests the help window on a built Qt help collection, both directly and through the port that
 * turns a topic number into a page. The port makes its window at the first request and uses it
 * again afterwards, so several tests compare window pointers as well as pages. The helpers read
 * the shown page, its text and the toolbar actions by object name. Contents and search index are
 * filled in the background, so the tests that need them wait for signals or for rows. The others
 * cover a missing collection, link colours, large fonts and use over modal dialogs.
 */
#include "Comunes/UAyudaQt.h"

#include "Comunes/UFormAyuda.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UReporteError.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QMainWindow>
#include <QSignalSpy>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <set>

namespace {

// The path comes from a macro that has to be a string literal, as QStringLiteral takes nothing
// else. The expected page names and headings below depend on the contents of this collection.
const QString kColeccion = QStringLiteral(TARVESINO_COLECCION_AYUDA);

/// The page and anchor the window shows, as "pagina.html#ancla".
std::string Pagina(const TFormAyuda& Ventana)
{
    // The file name and the anchor are joined again without scheme or folder, so the expected
    // values don't depend on where the collection is mounted.
    const QUrl url = Ventana.PaginaActual();
    std::string pagina = url.fileName().toStdString();
    if (url.hasFragment())
        pagina += "#" + url.fragment().toStdString();
    return pagina;
}

QString Texto(const TFormAyuda& Ventana)
{
    return Ventana.findChild<TNavegadorAyuda*>(QStringLiteral("NavegadorAyuda"))->toPlainText();
}

void Pulsar(TFormAyuda& Ventana, const char* Accion)
{
    // A disabled action ignores trigger(), so a later page check would fail without showing why;
    // the enabled check names the action instead. A failed ASSERT leaves this helper and not the
    // test that called it.
    auto* a = Ventana.findChild<QAction*>(QString::fromLatin1(Accion));
    ASSERT_NE(a, nullptr) << Accion;
    ASSERT_TRUE(a->isEnabled()) << Accion;
    a->trigger();
}

}  // namespace

TEST(UAyudaQt, CadaContextoAbreSuPaginaEnUnaSolaVentana)
{
    struct Caso {
        const char* Archivo;
        int32_t Contexto;
        const char* Pagina;
        const char* Titulo;  // a heading of what shows
    };
    // The cases differ in form: a page alone, a page with an anchor, and a full path to another
    // help file name.
    const Caso casos[] = {
        {"AyudaTarvesino.chm", 1000, "ventana-principal.html", "La ventana principal"},
        {"AyudaTarvesino.chm", 1046, "elementos.html#parametro", "Parámetro"},
        {"AyudaTarvesino.chm", 1101, "resultados.html#trayectorias", "Definir Trayectorias"},
        {"/usr/lib/FisTarvesino.hlp", 2016, "fis.html#paso-a-paso", "Ejecución paso a paso"},
    };
    TPuertoAyudaQt puerto(kColeccion);
    // Building the port opens nothing; the window appears with the first topic.
    EXPECT_EQ(puerto.Ventana(), nullptr);
    TFormAyuda* primera = nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Contexto);
        puerto.MostrarAyuda(c.Archivo, c.Contexto);
        ASSERT_NE(puerto.Ventana(), nullptr);
        // The first window is the reference for all later requests, which must reuse it.
        if (!primera)
            primera = puerto.Ventana();
        EXPECT_EQ(puerto.Ventana(), primera);
        EXPECT_TRUE(puerto.Ventana()->isVisible());
        EXPECT_TRUE(puerto.Ventana()->Disponible());
        EXPECT_EQ(Pagina(*puerto.Ventana()), c.Pagina);
        EXPECT_TRUE(Texto(*puerto.Ventana()).contains(QString::fromUtf8(c.Titulo)));
    }
    // A closed window comes back for the next topic.
    primera->close();
    puerto.MostrarAyuda("AyudaTarvesino.chm", 1084);
    EXPECT_EQ(puerto.Ventana(), primera);
    EXPECT_TRUE(primera->isVisible());
    EXPECT_EQ(Pagina(*primera), "administracion.html");
}

TEST(UAyudaQt, AtrasAdelanteEInicio)
{
    TFormAyuda ventana(kColeccion);
    ASSERT_TRUE(ventana.Disponible());
    ventana.MostrarPagina(QStringLiteral("diagrama.html"));
    auto* atras = ventana.findChild<QAction*>(QStringLiteral("AccionAtras"));
    ASSERT_NE(atras, nullptr);
    // Whatever the window loaded by itself must not be a step that Back can return to.
    EXPECT_FALSE(atras->isEnabled()) << "the first page asked for starts the history";
    ventana.MostrarPagina(QStringLiteral("elementos.html#tabla"));
    Pulsar(ventana, "AccionAtras");
    EXPECT_EQ(Pagina(ventana), "diagrama.html");
    Pulsar(ventana, "AccionAdelante");
    // Forward restores the anchor as well as the page.
    EXPECT_EQ(Pagina(ventana), "elementos.html#tabla");
    Pulsar(ventana, "AccionInicio");
    EXPECT_EQ(Pagina(ventana), "index.html");
    EXPECT_TRUE(Texto(ventana).contains(QStringLiteral("Primeros pasos")));
    // A link inside a page is followed through the collection.
    auto* navegador = ventana.findChild<TNavegadorAyuda*>(QStringLiteral("NavegadorAyuda"));
    // The address is relative, so it is resolved against the page being shown, as a clicked link
    // is.
    navegador->setSource(QUrl(QStringLiteral("teclado.html")));
    EXPECT_EQ(Pagina(ventana), "teclado.html");
    EXPECT_TRUE(Texto(ventana).contains(QStringLiteral("Atajos de teclado")));
}

TEST(UAyudaQt, UnContextoSinPaginaAbreElInicioYQuedaEnElRegistro)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const std::filesystem::path log = QDir(carpeta.path()).filePath("prueba.log").toStdString();
    // The log path is global to the program; it is kept here and put back before the log is
    // examined.
    const std::filesystem::path antes = RutaLog();
    FijarRutaLog(log);
    {
        TPuertoAyudaQt puerto(kColeccion);
        // A number without a page: the user still gets the start page, and the number goes to the
        // log.
        puerto.MostrarAyuda("AyudaTarvesino.chm", 4321);
        ASSERT_NE(puerto.Ventana(), nullptr);
        EXPECT_EQ(Pagina(*puerto.Ventana()), "index.html");
    }
    FijarRutaLog(antes);
    const std::vector<std::string> lineas = UltimasLineasLog(log);  // newest first
    ASSERT_FALSE(lineas.empty());
    // The log holds Windows-1252 bytes, where \xE1 is the accented a. The escape ends by itself
    // before the g, which is no hexadecimal digit.
    EXPECT_NE(lineas.front().find("Tema de ayuda sin p\xE1gina: 4321"), std::string::npos)
        << lineas.front();
}

TEST(UAyudaQt, SinColeccionDiceQueLaAyudaNoEstaDisponible)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // The path lies in an empty temporary folder, so the file surely doesn't exist.
    const QString falta = QDir(carpeta.path()).filePath(QStringLiteral("Tarvesino.qhc"));
    TPuertoAyudaQt puerto(falta);
    puerto.MostrarAyuda("AyudaTarvesino.chm", 1000);
    ASSERT_NE(puerto.Ventana(), nullptr);
    EXPECT_FALSE(puerto.Ventana()->Disponible());
    EXPECT_TRUE(Texto(*puerto.Ventana()).contains(QStringLiteral("Ayuda no disponible")));
    // The message names the path that was looked for, so a wrong installation can be found from
    // the window.
    EXPECT_TRUE(Texto(*puerto.Ventana()).contains(falta));
    EXPECT_FALSE(puerto.Ventana()->findChild<QAction*>(QStringLiteral("AccionInicio"))->isEnabled());
    // A file that is no collection reads the same.
    QFile basura(falta);
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("no es una coleccion");
    // Closing writes the buffered text to disk before the next window opens the file.
    basura.close();
    // A new window is built because the one above was opened while the file was missing.
    TFormAyuda ventana(falta);
    EXPECT_FALSE(ventana.Disponible());
    EXPECT_TRUE(Texto(ventana).contains(QStringLiteral("Ayuda no disponible")));
}

TEST(UAyudaQt, LaBusquedaSeIndexaAlVisitarlaYEncuentraPaginas)
{
    // The installed collection may sit where the user cannot write: the index goes to the
    // user's data folder, and the collection's own folder is left as it was.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString qhc = QDir(carpeta.path()).filePath(QStringLiteral("Tarvesino.qhc"));
    ASSERT_TRUE(QFile::copy(kColeccion, qhc));
    // The .qch file holds the pages and the .qhc file refers to it, so both are copied side by
    // side.
    ASSERT_TRUE(QFile::copy(QFileInfo(kColeccion).dir().filePath(QStringLiteral("Tarvesino.qch")),
                            QDir(carpeta.path()).filePath(QStringLiteral("Tarvesino.qch"))));
    // Hidden entries are listed as well, since an index folder could be made with a hidden name.
    const auto listado = [&carpeta] {
        return QDir(carpeta.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList antes = listado();
    // The function is called at once, so the file is closed again before the help window opens it.
    const QByteArray bytesAntes = [&qhc] {
        QFile f(qhc);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TFormAyuda ventana(qhc);
    ASSERT_TRUE(ventana.Disponible());
    auto* motor = ventana.findChild<QHelpEngine*>();
    ASSERT_NE(motor, nullptr);
    // The spy is in place before the tab changes; a signal sent earlier than the spy would be
    // lost.
    QSignalSpy indexado(motor->searchEngine(), &QHelpSearchEngine::indexingFinished);
    EXPECT_FALSE(ventana.IndiceBusquedaPedido());
    auto* pestanas = ventana.findChild<QTabWidget*>(QStringLiteral("PestanasAyuda"));
    ASSERT_NE(pestanas, nullptr);
    // Choosing the search tab is what asks for the index; until then IndiceBusquedaPedido is
    // false.
    pestanas->setCurrentIndex(2);
    EXPECT_TRUE(ventana.IndiceBusquedaPedido());
    ASSERT_TRUE(indexado.wait(60000));
    QSignalSpy buscado(motor->searchEngine(), &QHelpSearchEngine::searchingFinished);
    motor->searchEngine()->search(QStringLiteral("Runge"));
    // The search may end before this line. wait() looks just for further signals, so the count
    // already recorded is checked first.
    ASSERT_TRUE(buscado.count() > 0 || buscado.wait(30000));
    EXPECT_GT(buscado.first().first().toInt(), 0);
    bool simulacion = false;
    // Looks through up to 50 hits for one page that must be among them, without relying on the
    // order of the results.
    for (const QHelpSearchResult& r : motor->searchEngine()->searchResults(0, 50))
        simulacion = simulacion || r.url().fileName() == QLatin1String("simulacion.html");
    EXPECT_TRUE(simulacion);
    EXPECT_EQ(listado(), antes);
    QFile f(qhc);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytesAntes);
    // The engine works on a collection file under the user's data folder, which is why the copied
    // one could stay the same byte for byte.
    EXPECT_TRUE(motor->collectionFile().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)))
        << motor->collectionFile().toStdString();
}

TEST(UAyudaQt, UnClicEnElContenidoAbreElTema)
{
    TFormAyuda ventana(kColeccion);
    ASSERT_TRUE(ventana.Disponible());
    auto* motor = ventana.findChild<QHelpEngine*>();
    QHelpContentModel* modelo = motor->contentModel();
    // The spy is made before the window shows, so that a signal sent during show() is recorded.
    QSignalSpy creado(modelo, &QHelpContentModel::contentsCreated);
    ventana.show();
    // The model fills in the background. If it is already full no further signal comes and waiting
    // would run out, so the wait is for an empty or unfinished model.
    if (modelo->rowCount() == 0 || modelo->isCreatingContents()) {
        ASSERT_TRUE(creado.wait(30000));
    }
    auto* arbol = ventana.findChild<QHelpContentWidget*>(QStringLiteral("ContenidoAyuda"));
    ASSERT_NE(arbol, nullptr);
    // A row inside a closed branch has no rectangle to click on; the tree is opened first, then
    // scrolled until the row is in view.
    arbol->expandAll();
    QModelIndex tema;
    // At most one match is asked for, so the loop runs once or not at all, and tema stays invalid
    // when the title isn't found.
    for (const QModelIndex& i : modelo->match(modelo->index(0, 0), Qt::DisplayRole,
                                              QStringLiteral("Métodos de integración"), 1,
                                              Qt::MatchRecursive | Qt::MatchExactly))
        tema = i;
    ASSERT_TRUE(tema.isValid());
    arbol->scrollTo(tema);
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualRect(tema).center());
    EXPECT_EQ(Pagina(ventana), "simulacion.html#metodos");
}

TEST(UAyudaQt, LosEnlacesSeLeenSobreFondoClaroYOscuro)
{
    TFormAyuda ventana(kColeccion);
    ASSERT_TRUE(ventana.Disponible());
    auto* navegador = ventana.findChild<TNavegadorAyuda*>(QStringLiteral("NavegadorAyuda"));
    // The colours every link of the page shown is drawn in.
    auto colores = [navegador] {
        // A set keeps each colour once. Comparing it with a set of one colour therefore proves two
        // things: the page has links, and they all share that colour.
        std::set<QRgb> colores;
        for (QTextBlock b = navegador->document()->begin(); b.isValid(); b = b.next())
            for (auto f = b.begin(); !f.atEnd(); ++f)
                if (!f.fragment().charFormat().anchorHref().isEmpty())
                    colores.insert(f.fragment().charFormat().foreground().color().rgb());
        return colores;
    };
    QPalette claro = navegador->palette();
    claro.setColor(QPalette::Base, Qt::white);
    claro.setColor(QPalette::Text, Qt::black);
    claro.setColor(QPalette::Link, QColor(0, 0, 255));
    // The light palette is set before the page loads, so the first check covers colours chosen at
    // load time.
    navegador->setPalette(claro);
    ventana.MostrarPagina(QStringLiteral("index.html"));
    EXPECT_EQ(colores(), std::set<QRgb>{QColor(0, 0, 255).rgb()});

    // A dark page, as a style sheet gives it (light text on a dark base): light links, also
    // on the page already shown and on the next one.
    QPalette oscuro = claro;
    oscuro.setColor(QPalette::Base, QColor(30, 30, 30));
    oscuro.setColor(QPalette::Text, QColor(232, 232, 232));
    // No page is loaded between this and the next colour check, so the palette change alone has to
    // recolour the page on show.
    navegador->setPalette(oscuro);
    // qGray weighs the channels 11, 16 and 5 out of 32. The pure blue used on white gives 255 * 5
    // / 32 = 39, far below 150, so keeping the old colour fails here.
    EXPECT_GT(qGray(navegador->ColorEnlaces().rgb()), 150);
    EXPECT_EQ(colores(), std::set<QRgb>{navegador->ColorEnlaces().rgb()});
    ventana.MostrarPagina(QStringLiteral("elementos.html"));
    EXPECT_EQ(colores(), std::set<QRgb>{navegador->ColorEnlaces().rgb()});
}

TEST(UAyudaQt, ConLetraGrandeLasPestanasCabenEnSuPanel)
{
    TFormAyuda ventana(kColeccion);
    QFont grande = ventana.font();
    grande.setPointSize(18);
    // Set before the window shows, so its opening size and its splitter have to follow the large
    // font.
    ventana.setFont(grande);
    ventana.show();
    auto* pestanas = ventana.findChild<QTabWidget*>(QStringLiteral("PestanasAyuda"));
    auto* division = ventana.findChild<QSplitter*>(QStringLiteral("DivisionAyuda"));
    ASSERT_NE(pestanas, nullptr);
    ASSERT_NE(division, nullptr);
    // The first pane holds the tabs; were it narrower than the bar's size hint, the bar would have
    // to cut or scroll them.
    EXPECT_GE(division->sizes().first(), pestanas->tabBar()->sizeHint().width());
    // As large as the font asks, within the screen.
    EXPECT_GE(ventana.width(),
              std::min(100 * ventana.fontMetrics().averageCharWidth(),
                       ventana.screen()->availableGeometry().width() * 9 / 10));
}

TEST(UAyudaQt, LosTitulosDelContenidoSeLeenEnteros)
{
    TFormAyuda ventana(kColeccion);
    ventana.show();
    auto* contenido = ventana.findChild<QHelpContentWidget*>(QStringLiteral("ContenidoAyuda"));
    ASSERT_NE(contenido, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(contenido->model()->rowCount() > 0, 10000);
    // Lets work already queued, such as opening branches after the model has filled, finish before
    // the rectangles are read.
    QCoreApplication::processEvents();
    // Every title, at its depth, fits the pane as the window opens: nothing cut, no scrolling.
    int titulos = 0;
    // The titles still to visit are kept in a stack that starts at the first top-level entry;
    // taking one adds its children.
    std::vector<QModelIndex> pendientes{contenido->model()->index(0, 0)};
    while (!pendientes.empty()) {
        const QModelIndex i = pendientes.back();
        pendientes.pop_back();
        for (int r = 0; r < contenido->model()->rowCount(i); ++r)
            pendientes.push_back(contenido->model()->index(r, 0, i));
        const QRect lugar = contenido->visualRect(i);
        // Rows in closed branches have no rectangle and aren't counted, though their children are
        // still visited.
        if (!lugar.isValid())
            continue;
        ++titulos;
        const QString titulo = i.data().toString();
        // The left edge includes the indentation, so a deep title has less room. At a left edge of
        // 60, a title 150 wide needs a viewport of at least 210.
        const int necesario = lugar.left() + contenido->fontMetrics().horizontalAdvance(titulo);
        EXPECT_LE(necesario, contenido->viewport()->width()) << titulo.toStdString();
    }
    // Without this, a tree with hardly any visible rows would pass without testing much.
    EXPECT_GT(titulos, 10);
}

TEST(UAyudaQt, ConLetraGrandeNingunaPalabraSeParteAlFinDeLinea)
{
    TFormAyuda ventana(kColeccion);
    QFont grande = ventana.font();
    grande.setPointSize(18);
    ventana.setFont(grande);
    ventana.resize(700, 500);
    ventana.show();
    ventana.MostrarPagina(QStringLiteral("formulas.html"));
    auto* navegador = ventana.findChild<QTextBrowser*>(QStringLiteral("NavegadorAyuda"));
    ASSERT_NE(navegador, nullptr);
    // The page must be the one on show before its document is measured.
    QTRY_VERIFY_WITH_TIMEOUT(navegador->source().fileName() == QLatin1String("formulas.html"),
                             5000);
    QTextDocument* d = navegador->document();
    // Wraps the text at the width the reader sees, so the line ends below are those of the window.
    d->setTextWidth(navegador->viewport()->width());
    (void)d->documentLayout()->documentSize(); // lays the whole page out
    int lineas = 0;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        QTextLayout* l = b.layout();
        // The last line of a block is left out because it ends with the text and not at a wrap. A
        // block without a layout is skipped.
        for (int i = 0; l && i + 1 < l->lineCount(); ++i) {
            // This is the index of the first character of the next line. In "paso uno" wrapped
            // after the space, fin is 5: t[4] is the space and t[5] the u, so the check passes. A
            // wrap at 2 would have the letters a and s on its two sides and fail.
            const int fin = l->lineAt(i).textStart() + l->lineAt(i).textLength();
            if (fin <= 0 || fin >= t.size())
                continue;
            ++lineas;
            EXPECT_FALSE(t[fin - 1].isLetterOrNumber() && t[fin].isLetterOrNumber())
                << t.toStdString() << " @" << fin;
        }
    }
    EXPECT_GT(lineas, 10); // the page does wrap
}

TEST(UAyudaQt, SobreUnDialogoModalLaAyudaSeUsaYQuedaAbiertaAlCerrarlo)
{
    // Declared before the main window, so it is destroyed after it. The help window is by then a
    // child of principal and goes with it first.
    TPuertoAyudaQt puerto(kColeccion);
    QMainWindow principal;
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    TFormAyuda* ventana = nullptr;
    {
        QDialog dialogo(&principal);
        QDialog encima(&dialogo);
        // A failed ASSERT inside a lambda leaves just that lambda, so this flag, set near its end,
        // tells the test that the inner steps ran through.
        bool probado = false;
        // exec() blocks, so the steps are queued beforehand: the outer timer fires in the loop of
        // dialogo and opens encima, whose own loop then runs the inner one.
        QTimer::singleShot(0, &dialogo, [&] {
            QTimer::singleShot(0, &encima, [&] {
                puerto.MostrarAyuda("AyudaTarvesino.chm", 1046);
                ventana = puerto.Ventana();
                ASSERT_NE(ventana, nullptr);
                EXPECT_TRUE(ventana->isVisible());
                // Kept above the dialog on top, and its tabs answer the mouse while it is open.
                ASSERT_NE(ventana->windowHandle(), nullptr);
                EXPECT_EQ(ventana->windowHandle()->transientParent(), encima.windowHandle());
                auto* pestanas = ventana->findChild<QTabWidget*>(QStringLiteral("PestanasAyuda"));
                ASSERT_NE(pestanas, nullptr);
                ASSERT_EQ(pestanas->currentIndex(), 0);
                const QRect indice = pestanas->tabBar()->tabRect(1);
                const QPoint punto =
                    pestanas->tabBar()->mapTo(ventana, indice.center());
                // The click goes to the window and not to the tab bar, so it takes the path on
                // which a modal dialog would block it. The point is therefore mapped to window
                // coordinates.
                QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {}, punto);
                EXPECT_EQ(pestanas->currentIndex(), 1);
                probado = true;
                // Ends the exec() of the upper dialog, and the outer lambda goes on after it.
                encima.done(0);
            });
            encima.exec();
            // The dialog below takes the window once the one above it closed.
            QTest::qWait(20);
            if (ventana) {
                EXPECT_TRUE(ventana->isVisible());
                // The help window now hangs on the lower dialog, as its former transient parent
                // has closed.
                EXPECT_EQ(ventana->windowHandle()->transientParent(), dialogo.windowHandle());
            }
            dialogo.done(0);
        });
        dialogo.exec();
        EXPECT_TRUE(probado);
    }
    // Both dialogs are gone; the window is still there, open, in front of the main window.
    ASSERT_EQ(puerto.Ventana(), ventana);
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    // Had it stayed a child of one of the dialogs, it would have been deleted together with that
    // dialog.
    EXPECT_EQ(ventana->parentWidget(), &principal);
    EXPECT_EQ(Pagina(*ventana), "elementos.html#parametro");
}
