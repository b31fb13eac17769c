/*
 * Stacks a graph and a table so that one shows at a time, and gathers such views as the pages of a
 * tab book with a tool bar and a context menu. Buttons, menu entries and tab clicks go to the base
 * logic, which reaches the widgets through the protected overrides that make, title, select and
 * free pages. Those that add, remove or select a page raise FCambiandoPagina meanwhile, so that
 * the tab signal is not taken for a user's click.
 */
#include "Animador/Componentes/Resultados/UGraficador.h"

#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UTabla.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/UTextoQt.h"
#include "Editor/ULienzoQt.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

// ---------------------------------------------------------------------------------------------
// The view

TPartesVista::TPartesVista(QWidget* Vista)
    : PGrafica(new TGrafica(Vista)), PTabla(new TTabla(Vista))
{
}

// The order of the base classes matters: the QWidget comes first so that it can be the parent,
// then TPartesVista makes the graph and the table, and only then can the view's logic take
// references to them.
TVistaGraficador::TVistaGraficador(QWidget* Padre)
    : QWidget(Padre), TPartesVista(this), TVistaGraficadorBase(*PGrafica, *PTabla)
{
    FPila = new QStackedLayout(this);
    FPila->setContentsMargins(0, 0, 0, 0);
    FPila->addWidget(PTabla);
    FPila->addWidget(PGrafica);
    SetEjeX("T");
    SetEjeZ("T");
    // The pile starts on the page added first, the table, so the mode the logic already holds is
    // applied once both pages are in.
    MostrarModo(ModoVista());
}

// A mode other than table or graph leaves the pile on the page it had.
void TVistaGraficador::MostrarModo(TModoVista Modo)
{
    if (Modo == MTabla)
        FPila->setCurrentWidget(PTabla);
    else if (Modo == MGrafica)
        FPila->setCurrentWidget(PGrafica);
}

// ---------------------------------------------------------------------------------------------
// The view book

// Every graph window shows the same toolbar; making its icons anew for each window read from a
// project costs more than the rest of the window. They are made once per style.
static QIcon IconoBarra(QStyle* Estilo, QStyle::StandardPixmap Cual)
{
    // QPointer turns null when the style is destroyed, so a new style that happens to get the same
    // address is not mistaken for the old one and the icons are made again.
    static QPointer<QStyle> estiloDeIconos;
    static auto* iconos = new std::map<int, QIcon>;  // never freed: icons must not outlive the application
    if (estiloDeIconos != Estilo) {
        iconos->clear();
        estiloDeIconos = Estilo;
    }
    // try_emplace leaves an icon already there alone and otherwise inserts an empty one, which is
    // filled just below.
    auto [it, nuevo] = iconos->try_emplace(int(Cual));
    if (nuevo)
        it->second = Estilo->standardIcon(Cual);
    return it->second;
}

TGraficador::TGraficador(QWidget* Padre) : QWidget(Padre), TGraficadorBase(this)
{
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    FBarra = new QToolBar(this);
    FBarra->setObjectName(QStringLiteral("BarraHerramientas"));
    const int lado = style()->pixelMetric(QStyle::PM_SmallIconSize);
    FBarra->setIconSize(QSize(lado, lado));
    auto accion = [this](QStyle::StandardPixmap Icono, const char* Pista,
                         std::function<void()> Orden) {
        QAction* a = FBarra->addAction(IconoBarra(style(), Icono), DeWin1252(Pista));
        a->setToolTip(DeWin1252(Pista));
        connect(a, &QAction::triggered, this, std::move(Orden));
        return a;
    };
    accion(QStyle::SP_FileDialogNewFolder, "Nueva Vista", [this] { AlNuevaVista(); });
    accion(QStyle::SP_DialogDiscardButton, "Eliminar Vista", [this] { AlBorrarVista(); });
    FBarra->addSeparator();
    accion(QStyle::SP_FileDialogDetailedView, "Ver Tabla", [this] { AlVerTabla(); });
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the f
    // of "fica" would become part of the character code.
    accion(QStyle::SP_FileDialogContentsView, "Ver Gr\xE1" "fica", [this] { AlVerGrafica(); });
    FVerDatos = accion(QStyle::SP_FileDialogStart, "Ver Datos Estad\xEDsticos",
                       [this] { AlVerDatos(); });
    // The statistics button stays out of sight until SetFabricaVistasQt says that the views have
    // such data.
    FVerDatos->setVisible(false);
    FBarra->addSeparator();
    accion(QStyle::SP_FileDialogListView, "Trayectorias", [this] { AlTrayectorias(); });
    FBarra->addSeparator();
    FPropGrafica = accion(QStyle::SP_FileDialogInfoView, "Propiedades de la Gr\xE1" "fica",
                          [this] { AlPropGrafica(); });
    capas->addWidget(FBarra);
    FLibro = new QTabWidget(this);
    FLibro->setTabPosition(QTabWidget::South);
    FLibro->setDocumentMode(true);
    capas->addWidget(FLibro, 1);
    // Only a page change that did not come from NuevaVista, LiberarVista or PaginaActivada is
    // passed on to the logic.
    connect(FLibro, &QTabWidget::currentChanged, this, [this](int Indice) {
        if (!FCambiandoPagina)
            ActivarVista(Indice);
    });
    SetVerBarra(false);
    FBarra->hide();
}

TGraficador::~TGraficador()
{
    // The views go while this object is still a TGraficador: in the base destructor a virtual call
    // would no longer reach LiberarVista here.
    BorrarTodas();
}

std::string TGraficador::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TGraficador::PonerNombreComponente(const std::string& Nombre)
{
    // On a designed panel the names of all its controls differ, ignoring case.
    if (EsControlDisenado(*this))
        return PonerNombreEnPanel(*this, Nombre);
    // A refused name leaves the old one in place.
    if (!TNombreControl::NombreValido(Nombre))
        return false;
    setObjectName(DeWin1252(Nombre));
    return true;
}

TDimensionesControl TGraficador::Lugar() const
{
    if (EsControlDisenado(*this))
        return LugarEnPanel(*this);
    return TDimensionesControl{5, x(), y(), width(), height()};
}

void TGraficador::SetLugar(const TDimensionesControl& Value)
{
    TGraficadorBase::SetLugar(Value);
    if (EsControlDisenado(*this))
        AplicarLugarEnPanel(*this, Value);
}

TVistaGraficador* TGraficador::VistaQt(int Indice) const
{
    // Null when the page was made by a factory as some other kind of view.
    return dynamic_cast<TVistaGraficador*>(Vista(Indice));
}

void TGraficador::SetFabricaVistasQt(TFabricaVistaQt Value, bool ConDatos)
{
    // The factory serves the views made from now on; pages already in the book stay as they are.
    FFabricaQt = std::move(Value);
    SetConVistaDatos(ConDatos);
    FVerDatos->setVisible(ConDatos);
}

// Makes the page with the factory if one is set, or else a plain view. The factory's object must
// also be a QWidget, since the cast across to that base yields what the book shows. The tab has no
// text until TitularPagina gives it one.
TVistaGraficadorBase* TGraficador::NuevaVista()
{
    TVistaGraficadorBase* vista = nullptr;
    QWidget* v = nullptr;
    if (FFabricaQt) {
        vista = FFabricaQt(FLibro);
        v = dynamic_cast<QWidget*>(vista);
    } else {
        auto* plana = new TVistaGraficador(FLibro);
        vista = plana;
        v = plana;
    }
    // The first page added to an empty book becomes current and emits currentChanged before the
    // caller has received the new view.
    FCambiandoPagina = true;
    FLibro->addTab(v, QString());
    FCambiandoPagina = false;
    return vista;
}

void TGraficador::LiberarVista(TVistaGraficadorBase* Vista)
{
    auto* v = dynamic_cast<QWidget*>(Vista);
    FCambiandoPagina = true;
    // removeTab takes the page out without deleting it, hence the delete below. Removing the
    // current page makes the book select another, which the flag keeps from ActivarVista.
    FLibro->removeTab(FLibro->indexOf(v));
    FCambiandoPagina = false;
    delete v;
}

void TGraficador::TitularPagina(int Indice, const std::string& Titulo)
{
    FLibro->setTabText(Indice, DeWin1252(Titulo));
}

void TGraficador::PaginaActivada(int Indice)
{
    FCambiandoPagina = true;
    FLibro->setCurrentIndex(Indice);
    FCambiandoPagina = false;
}

void TGraficador::MostrarBarra(bool Visible, bool BotonPropGrafica)
{
    FBarra->setVisible(Visible);
    // Greyed rather than hidden: the bar keeps its shape when the view shows its table or grid.
    FPropGrafica->setEnabled(BotonPropGrafica);
}

void TGraficador::contextMenuEvent(QContextMenuEvent* Evento)
{
    QMenu menu(this);
    // A separator uses up an index too: with the entries A, "-" and B, choosing B runs item 2. The
    // index is captured by value because the loop has moved on by the time an entry is chosen.
    for (uint8_t i = 0; i < NumItemMenu(); ++i) {
        const std::string texto = NomItemMenu(i);
        if (texto == "-") {
            menu.addSeparator();
            continue;
        }
        connect(menu.addAction(DeWin1252(texto)), &QAction::triggered, this,
                [this, i] { EjecutarItemMenu(i); });
    }
    menu.exec(Evento->globalPos());
}

std::vector<TVistaImprimible> TGraficador::VistasImprimibles()
{
    const int activa = IndiceVistaActiva();
    // The active index is read before the loop, which changes it, and put back after it.
    for (int i = 0; i < NumVistas(); ++i)
        ActivarVista(i);
    ActivarVista(activa);
    std::vector<TVistaImprimible> vistas;
    for (int i = 0; i < NumVistas(); ++i) {
        auto* v = dynamic_cast<IPartesVistaQt*>(Vista(i));
        if (!v)
            continue;
        // The record points into the live view: the cells are not copied and the picture is taken
        // only when the function is called, so the views and this book must still exist then.
        // Numbers follow the position in the book; if the second of three views lacks these parts,
        // the result holds 1 and 3.
        TGrafica* g = &v->GraficaQt();
        // A chart never shown is drawn at the size of the book's page.
        vistas.push_back(TVistaImprimible{i + 1, &v->TablaQt().Celdas(), [g, this] {
                                              // By now only the active view is on screen, and its
                                              // chart may lie behind its table, so visibility is
                                              // tested when the picture is taken.
                                              if (!g->isVisible() && FLibro->currentWidget())
                                                  g->resize(FLibro->currentWidget()->size());
                                              return ImagenDeQt(g->grab().toImage());
                                          }});
    }
    return vistas;
}
