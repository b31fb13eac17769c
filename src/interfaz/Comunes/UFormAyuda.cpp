/*
 * Opens the manual's help collection and shows its pages in a text browser, with contents, index
 * and search panes beside it and a tool bar above. The constructor picks the collection, sets up
 * the engine and tests for the start page; FDisponible keeps the answer and decides whether the
 * panes are made at all. Contents, index, search and MostrarPagina all end in the browser's
 * setSource, which fetches the bytes through loadResource and then signals that the links can be
 * coloured. Panes and bar are connected before the first page loads, and the pane widths are
 * settled only once the window has been shown.
 */
#include "Comunes/UFormAyuda.h"

#include "Comunes/UDialogosQt.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QHelpContentItem>
#include <QScreen>
#include <QTabBar>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpContentWidget>
#include <QScrollBar>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The manual's namespace and folder, as its project file names them.
const QString kEspacio = QStringLiteral("tarvesino.manual");
const QString kCarpeta = QStringLiteral("manual");

/// The collection the window opens. The search index is written beside it, and the installed
/// one may sit where the user cannot write: so the user gets a collection of their own, in
/// their data folder, listing the installed manual files. Its name follows those files, so a
/// new manual gets a new index. The installed collection when no such folder can be had.
QString ColeccionDeUsuario(const QString& Instalada)
{
    // Any step that fails below falls back to the installed collection, so the worst outcome is a
    // manual without a writable index beside it.
    QStringList archivos;
    {
        // Needed only to list the manual files. The braces close this engine before the user's own
        // collection is opened.
        QHelpEngineCore instalada(Instalada);
        instalada.setReadOnly(true);
        if (!instalada.setupData())
            return Instalada;
        for (const QString& espacio : instalada.registeredDocumentations())
            archivos << QFileInfo(instalada.documentationFileName(espacio)).absoluteFilePath();
    }
    if (archivos.isEmpty())
        return Instalada;
    // The digest below depends on order; sorting makes the same set of files give the same name
    // whatever order the engine lists them in.
    archivos.sort();
    // Path, size and modification time stand for each file, so no manual has to be read in full.
    // Moving, replacing or touching one changes the digest and with it the collection's name.
    QCryptographicHash huella(QCryptographicHash::Sha1);
    for (const QString& a : archivos) {
        const QFileInfo f(a);
        huella.addData(a.toUtf8());
        huella.addData(QByteArray::number(f.size()));
        huella.addData(QByteArray::number(f.lastModified().toMSecsSinceEpoch()));
    }
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QDir carpeta(QDir(base).filePath(QStringLiteral("ayuda")));
    // The empty test comes first: without a base folder the path would be relative, and mkpath
    // would create it in the current directory.
    if (base.isEmpty() || !QDir().mkpath(carpeta.path()))
        return Instalada;
    // Twelve hex digits are the first six bytes of the digest, giving names such as
    // Tarvesino-0123456789ab.
    const QString nombre =
        QStringLiteral("Tarvesino-%1").arg(QString::fromLatin1(huella.result().toHex().left(12)));
    // What earlier manuals left: their collections and their indexes.
    for (const QFileInfo& viejo : carpeta.entryInfoList(
             {QStringLiteral("Tarvesino-*"), QStringLiteral(".Tarvesino-*")},
             QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Two tests because the current pair is named differently. For the collection,
        // completeBaseName drops ".qhc" and leaves the name. For the hidden index folder the
        // leading dot is the last one, so completeBaseName is empty and the whole file name has to
        // be compared.
        if (viejo.completeBaseName() == nombre || viejo.fileName() == QLatin1Char('.') + nombre)
            continue;
        // Results are ignored: an entry that cannot be deleted does not keep the help from
        // opening, and the next opening tries it again.
        if (viejo.isDir())
            QDir(viejo.filePath()).removeRecursively();
        else
            QFile::remove(viejo.filePath());
    }
    const QString propia = carpeta.filePath(nombre + QStringLiteral(".qhc"));
    QHelpEngineCore usuario(propia);
    // Must come before setupData, which creates the file when it does not exist yet and can do so
    // only when writing is allowed.
    usuario.setReadOnly(false);
    if (!usuario.setupData())
        return Instalada;
    // A collection kept from an earlier run already lists its manuals, and registering a namespace
    // twice fails. Without this check the second run would fall back to the installed collection.
    const QStringList registradas = usuario.registeredDocumentations();
    for (const QString& a : archivos)
        if (!registradas.contains(QHelpEngineCore::namespaceName(a)) &&
            !usuario.registerDocumentation(a))
            return Instalada;
    return propia;
}

}  // namespace

// The engine may be null; loadResource then leaves every address to the base class.
TNavegadorAyuda::TNavegadorAyuda(QHelpEngine* Motor, QWidget* Padre)
    : QTextBrowser(Padre), FMotor(Motor)
{
    setObjectName(QStringLiteral("NavegadorAyuda"));
    setOpenLinks(true);
    // Qt counts any scheme but file and qrc as external, qthelp included. Turned on, this would
    // hand the manual's own links to the desktop instead of loading them here.
    setOpenExternalLinks(false);
    // A function name wider than its column widens the table (the page scrolls sideways)
    // instead of breaking inside the word.
    setWordWrapMode(QTextOption::WordWrap);
    // The signal comes after the page is loaded, when its link formats exist. setHtml does not
    // send it, so a page given that way is coloured by showEvent.
    connect(this, &QTextBrowser::sourceChanged, this, &TNavegadorAyuda::AjustarEnlaces);
}

// The base class goes first so that the view has taken the new palette or style before the colour
// is worked out from it.
void TNavegadorAyuda::changeEvent(QEvent* Evento)
{
    QTextBrowser::changeEvent(Evento);
    if (Evento->type() == QEvent::PaletteChange || Evento->type() == QEvent::StyleChange)
        AjustarEnlaces();
}

void TNavegadorAyuda::showEvent(QShowEvent* Evento)
{
    QTextBrowser::showEvent(Evento);
    AjustarEnlaces();  // a style sheet gives its colours when the view is first shown
}

QColor TNavegadorAyuda::ColorEnlaces() const
{
    // On a dark page (a light text colour or a dark base) the usual link blue does not read.
    const QPalette& p = palette();
    const bool oscuro = qGray(p.color(QPalette::Text).rgb()) > 128 ||
                        qGray(p.color(QPalette::Base).rgb()) < 128;
    const QColor enlace = p.color(QPalette::Link);
    // Only a dark link on a dark page is replaced. Pure blue (0, 0, 255) has a grey of 5 * 255 /
    // 32 = 39, under 128, and gives way to the light blue, whose grey is 176. A theme with a link
    // colour that is already light keeps it.
    if (oscuro && qGray(enlace.rgb()) < 128)
        return QColor(0x8a, 0xb4, 0xf8);
    return enlace;
}

void TNavegadorAyuda::AjustarEnlaces()
{
    // Links are drawn in the colour their format carries, so each page gets it when it loads
    // and again when the palette changes.
    const QColor color = ColorEnlaces();
    std::vector<std::pair<int, int>> tramos;  // changing a format may merge fragments: gather first
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextFragment trozo = f.fragment();
            const QTextCharFormat formato = trozo.charFormat();
            // Anchors without an address are jump targets, not links, and keep the text colour.
            // Links already in the right colour are skipped, so calling this again on the same
            // page changes nothing.
            if (formato.isAnchor() && !formato.anchorHref().isEmpty() &&
                formato.foreground().color() != color)
                tramos.emplace_back(trozo.position(), trozo.position() + trozo.length());
        }
    QTextCharFormat formato;
    formato.setForeground(color);
    // Changing formats neither adds nor removes characters, so the positions gathered above stay
    // valid through the whole loop. Merging a format that holds only the foreground keeps each
    // link's address, underline and font.
    QTextCursor cursor(document());
    for (const auto& [desde, hasta] : tramos) {
        cursor.setPosition(desde);
        cursor.setPosition(hasta, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(formato);
    }
}

// The browser calls this for the page itself and for what the page refers to. Text types go back
// as a string decoded from UTF-8, the rest, such as pictures, as raw bytes; a file the collection
// lacks gives empty data.
QVariant TNavegadorAyuda::loadResource(int Tipo, const QUrl& Nombre)
{
    if (FMotor && Nombre.scheme() == QLatin1String("qthelp")) {
        const QByteArray datos = FMotor->fileData(Nombre);
        if (Tipo == QTextDocument::HtmlResource || Tipo == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(datos);
        return datos;
    }
    return QTextBrowser::loadResource(Tipo, Nombre);
}

TFormAyuda::TFormAyuda(const QString& Coleccion, QWidget* Padre) : QMainWindow(Padre)
{
    setObjectName(QStringLiteral("FormAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Tarvesino"));
    // Closing only hides the window, so its owner can show it again with the page and history it
    // had.
    setAttribute(Qt::WA_DeleteOnClose, false);

    if (QFileInfo(Coleccion).isFile()) {
        const QString abierta = ColeccionDeUsuario(Coleccion);
        FMotor = new QHelpEngine(abierta, this);
        // The installed collection may sit where the user cannot write.
        FMotor->setReadOnly(abierta == Coleccion);
        // A collection that opens is not enough: it must also hold the start page under the
        // expected namespace and folder. Both calls need the engine, so a missing file leaves
        // FDisponible false and FMotor null.
        FDisponible = FMotor->setupData() && !FMotor->fileData(UrlDe(QStringLiteral("index.html"))).isEmpty();
    }
    FNavegador = new TNavegadorAyuda(FDisponible ? FMotor : nullptr, this);
    // Here the panes are never made: FPestanas and FFiltroIndice stay null, and whatever uses them
    // must be unreachable or check first.
    if (!FDisponible) {
        setCentralWidget(FNavegador);
        MostrarNoDisponible(Coleccion);
        CrearBarra();
        return;
    }
    CrearPaneles();
    CrearBarra();
    // Last, so that the bar's actions already listen when the history starts.
    FNavegador->setSource(UrlDe(QStringLiteral("index.html")));
}

QUrl TFormAyuda::UrlDe(const QString& Pagina) const
{
    return QUrl(QStringLiteral("qthelp://%1/%2/%3").arg(kEspacio, kCarpeta, Pagina));
}

// Needs FNavegador and an engine already set up. The order of the tabs matters: AlCambiarPestana
// knows the search tab by its position.
void TFormAyuda::CrearPaneles()
{
    auto* division = new QSplitter(Qt::Horizontal, this);
    FPestanas = new QTabWidget(division);
    FPestanas->setObjectName(QStringLiteral("PestanasAyuda"));

    QHelpContentWidget* contenido = FMotor->contentWidget();
    contenido->setObjectName(QStringLiteral("ContenidoAyuda"));
    FPestanas->addTab(contenido, QStringLiteral("Contenido"));
    connect(contenido, &QHelpContentWidget::linkActivated, FNavegador,
            [this](const QUrl& Url) { FNavegador->setSource(Url); });
    // One click on a topic opens it, as a link does.
    connect(contenido, &QTreeView::clicked, this, [this](const QModelIndex& Indice) {
        // The model may have no item for an index; the click is then ignored.
        if (QHelpContentItem* tema = FMotor->contentModel()->contentItemAt(Indice))
            FNavegador->setSource(tema->url());
    });
    // Long titles scroll sideways instead of being cut.
    contenido->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    contenido->header()->setStretchLastSection(false);
    // The tree opens expanded once it is filled in, its pane as wide as its titles.
    connect(FMotor->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contenido] {
        contenido->expandAll();
        AjustarPanel();
    });

    auto* indice = new QWidget;
    auto* capas = new QVBoxLayout(indice);
    capas->setContentsMargins(4, 4, 4, 4);
    FFiltroIndice = new QLineEdit(indice);
    FFiltroIndice->setObjectName(QStringLiteral("FiltroIndice"));
    FFiltroIndice->setPlaceholderText(QStringLiteral("Buscar en el índice"));
    FFiltroIndice->setClearButtonEnabled(true);
    QHelpIndexWidget* lista = FMotor->indexWidget();
    lista->setObjectName(QStringLiteral("IndiceAyuda"));
    capas->addWidget(FFiltroIndice);
    capas->addWidget(lista);
    FPestanas->addTab(indice, QStringLiteral("Índice"));
    connect(FFiltroIndice, &QLineEdit::textChanged, lista,
            [lista](const QString& Texto) { lista->filterIndices(Texto); });
    connect(FFiltroIndice, &QLineEdit::returnPressed, lista,
            &QHelpIndexWidget::activateCurrentItem);
    connect(lista, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& Documento, const QString&) {
                FNavegador->setSource(Documento.url);
            });
    // Sent instead of documentActivated when a keyword leads to several pages; the first one is
    // opened without asking.
    connect(lista, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& Documentos, const QString&) {
                if (!Documentos.isEmpty())
                    FNavegador->setSource(Documentos.first().url);
            });

    auto* busqueda = new QWidget;
    auto* capasBusqueda = new QVBoxLayout(busqueda);
    capasBusqueda->setContentsMargins(4, 4, 4, 4);
    QHelpSearchEngine* buscador = FMotor->searchEngine();
    QHelpSearchQueryWidget* consulta = buscador->queryWidget();
    consulta->setObjectName(QStringLiteral("ConsultaAyuda"));
    QHelpSearchResultWidget* resultados = buscador->resultWidget();
    resultados->setObjectName(QStringLiteral("ResultadosAyuda"));
    capasBusqueda->addWidget(consulta);
    capasBusqueda->addWidget(resultados, 1);
    // Third tab, so index 2, the number AlCambiarPestana tests.
    FPestanas->addTab(busqueda, QStringLiteral("Buscar"));
    connect(consulta, &QHelpSearchQueryWidget::search, buscador,
            [buscador, consulta] { buscador->search(consulta->searchInput()); });
    connect(resultados, &QHelpSearchResultWidget::requestShowLink, FNavegador,
            [this](const QUrl& Url) { FNavegador->setSource(Url); });
    connect(FPestanas, &QTabWidget::currentChanged, this, &TFormAyuda::AlCambiarPestana);

    division->setObjectName(QStringLiteral("DivisionAyuda"));
    // The tabs were created as children of the splitter and are already its pane 0; the page
    // becomes pane 1. With these stretch factors a wider window gives its extra width to the page.
    division->addWidget(FNavegador);
    division->setStretchFactor(0, 0);
    division->setStretchFactor(1, 1);
    setCentralWidget(division);
}

void TFormAyuda::showEvent(QShowEvent* Evento)
{
    QMainWindow::showEvent(Evento);
    if (FMedido)
        return;
    // Set before AjustarPanel, which does nothing while it is false. Later showings return above
    // and keep the size the user chose.
    FMedido = true;
    // Sized by the font in use, so that a large font keeps every tab and a line of text in
    // view.
    const int letra = fontMetrics().averageCharWidth();
    // With letters 8 wide the width stays at 900, since 100 * 8 is less; at 12 it grows to 1200.
    // The screen then limits both sides to nine tenths of its free area.
    QSize tamano(std::max(900, 100 * letra), std::max(640, 45 * fontMetrics().height()));
    if (const QScreen* pantalla = screen())
        tamano = tamano.boundedTo(pantalla->availableGeometry().size() * 9 / 10);
    resize(tamano);
    // Never at the screen's corner, where a window manager puts the title bar out of reach.
    CentrarEnPantalla(*this);
    AjustarPanel();
}

// Called when the contents arrive and when the window is first shown, in either order. A call
// before the showing is dropped, as the sizes are not settled yet.
void TFormAyuda::AjustarPanel()
{
    auto* division = findChild<QSplitter*>(QStringLiteral("DivisionAyuda"));
    // Without a manual there is no splitter, and leaving here also keeps the null FPestanas from
    // being used.
    if (!division || !FMedido)
        return;
    const int letra = fontMetrics().averageCharWidth();
    int panel = std::max(FPestanas->tabBar()->sizeHint().width() + 12, 36 * letra);
    if (auto* contenido = findChild<QHelpContentWidget*>(QStringLiteral("ContenidoAyuda"))) {
        // The widest title at its depth.
        int ancho = 0;
        // Walks the whole tree with a stack of its own, each entry a parent and the depth of its
        // children; the invalid index stands for the root.
        std::vector<std::pair<QModelIndex, int>> pendientes{{QModelIndex(), 0}};
        while (!pendientes.empty()) {
            // A copy, not a reference: the pop on the next line destroys the entry.
            const auto [padre, nivel] = pendientes.back();
            pendientes.pop_back();
            for (int r = 0; r < contenido->model()->rowCount(padre); ++r) {
                const QModelIndex i = contenido->model()->index(r, 0, padre);
                // With an indentation of 20, a title 150 wide at depth 2 under a decorated root
                // needs 20 * 3 + 150 = 210.
                ancho = std::max(ancho, contenido->indentation() *
                                                (nivel + (contenido->rootIsDecorated() ? 1 : 0)) +
                                            contenido->fontMetrics().horizontalAdvance(
                                                i.data().toString()));
                pendientes.push_back({i, nivel + 1});
            }
        }
        panel = std::max(panel, ancho + 2 * contenido->frameWidth() +
                                    contenido->verticalScrollBar()->sizeHint().width() + 16);
    }
    // A splitter not yet laid out may have no width; the window's own is used instead. Of a total
    // of 900, a pane wanting 600 gets 450 and the page the other 450.
    const int total = division->width() > 0 ? division->width() : width();
    panel = std::min(panel, total / 2);
    division->setSizes({panel, total - panel});
}

void TFormAyuda::AlCambiarPestana(int Indice)
{
    // Indexing reads every page: done only when somebody wants to search.
    if (Indice != 2 || FIndiceBusquedaPedido)
        return;
    // Never reset, so the index is asked for at most once in the window's life, however often the
    // tab is visited.
    FIndiceBusquedaPedido = true;
    FMotor->searchEngine()->scheduleIndexDocumentation();
}

// Also runs when there is no manual, so it relies only on FNavegador and on FDisponible being
// decided.
void TFormAyuda::CrearBarra()
{
    QToolBar* barra = addToolBar(QStringLiteral("Navegación"));
    barra->setObjectName(QStringLiteral("BarraAyuda"));
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* atras = barra->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                      QStringLiteral("Atrás"), FNavegador, &QTextBrowser::backward);
    atras->setObjectName(QStringLiteral("AccionAtras"));
    atras->setShortcut(QKeySequence::Back);
    // The browser signals only changes in its history, so the action has to start in the state of
    // an empty one; the same goes for forward.
    atras->setEnabled(false);
    connect(FNavegador, &QTextBrowser::backwardAvailable, atras, &QAction::setEnabled);
    QAction* adelante =
        barra->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Adelante"),
                         FNavegador, &QTextBrowser::forward);
    adelante->setObjectName(QStringLiteral("AccionAdelante"));
    adelante->setShortcut(QKeySequence::Forward);
    adelante->setEnabled(false);
    connect(FNavegador, &QTextBrowser::forwardAvailable, adelante, &QAction::setEnabled);
    QAction* inicio = barra->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                       QStringLiteral("Inicio"), this,
                                       [this] { MostrarPagina(QStringLiteral("index.html")); });
    inicio->setObjectName(QStringLiteral("AccionInicio"));
    inicio->setEnabled(FDisponible);
}

void TFormAyuda::MostrarNoDisponible(const QString& Coleccion)
{
    // The path is escaped because it is placed inside HTML, where a "&" or "<" in a folder name
    // would be read as markup. No source is set, so PaginaActual stays empty.
    FNavegador->setHtml(
        QStringLiteral("<h1>Ayuda no disponible</h1>"
                       "<p>No se encontró el manual del programa en <code>%1</code>.</p>"
                       "<p>El manual se construye junto con el programa (objetivo "
                       "<code>manual</code>). Sus páginas también pueden leerse con un "
                       "navegador en la carpeta <code>doc/manual</code> de las fuentes.</p>")
            .arg(Coleccion.toHtmlEscaped()));
}

void TFormAyuda::MostrarPagina(const QString& Pagina)
{
    if (!FDisponible)
        return;
    // The page is loaded before the history is cleared, which keeps the page shown and forgets the
    // earlier ones. After a first request for a.html and a second for b.html, back leads to a.html
    // and no further.
    FNavegador->setSource(UrlDe(Pagina));
    // The start page shown while the window was made is not where the reader came from.
    if (!FPaginaPedida)
        FNavegador->clearHistory();
    FPaginaPedida = true;
}

QUrl TFormAyuda::PaginaActual() const
{
    return FNavegador->source();
}
