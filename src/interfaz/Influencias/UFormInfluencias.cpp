#include "Influencias/UFormInfluencias.h"

#include "Comunes/UAyudaContextual.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDialogosQt.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UWin1252.h"
#include "Editor/UBloqueForrester.h"
#include "Editor/UMapaSectores.h"
#include "Impresion/UImpresionDiagramaQt.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UEditorInfluencias.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UImpresionInfluencias.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UVistasInfluenciaQt.h"
#include "Principal/ULecturaProyecto.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <exception>
#include <utility>

namespace {

const char* const kTituloVentana = "[Editor Diagramas de Influencias]";

/// The window itself: closing it only minimizes it, as the project keeps it.
class TVentanaInfluencias : public QWidget {
protected:
    void closeEvent(QCloseEvent* Evento) override
    {
        Evento->ignore();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->showMinimized();
        else
            showMinimized();
    }
};

/// The widget whose state the window block stores: the child window when there is one.
QWidget* Marco(QWidget* Ventana)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Ventana->parentWidget()))
        return sub;
    return Ventana;
}

/// A notch of the wheel moves the diagram this far.
constexpr int kPasoRueda = 15;
/// The manual's page on drawing influence diagrams.
constexpr int32_t kContextoInfluencias = 1107;

} // namespace

/// Shows the window every key and wheel turn meant for one of its widgets before that widget
/// sees it: watches the window and each widget put in it, now or later.
class TFormInfluencias::TVistaPrevia : public QObject {
public:
    TVistaPrevia(TFormInfluencias& Form, QWidget* Ventana) : QObject(Ventana), FForm(Form)
    {
        Vigilar(Ventana);
    }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (!Objeto->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(Objeto);
        if (Evento->type() == QEvent::ParentChange && w == FForm.FVentana) {
            FForm.Enganchar();
            return false;
        }
        if (Evento->type() == QEvent::ChildAdded) {
            if (QObject* hijo = static_cast<QChildEvent*>(Evento)->child(); hijo->isWidgetType())
                Vigilar(static_cast<QWidget*>(hijo));
            return false;
        }
        // Menus and dialogs the views open are windows of their own, with their own keys.
        if (!FForm.FVentana || w->window() != FForm.FVentana->window())
            return false;
        switch (Evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // Once per key: where it is delivered, not again as it climbs to the parents.
            const QWidget* foco = QApplication::focusWidget();
            if (foco && foco != w && w->isAncestorOf(foco))
                return false;
            auto& tecla = *static_cast<QKeyEvent*>(Evento);
            return Evento->type() == QEvent::KeyPress ? FForm.TeclaAbajo(tecla)
                                                      : FForm.TeclaArriba(tecla);
        }
        case QEvent::Wheel: {
            // Once per turn: at the widget under the pointer, not again at its parents nor at
            // the scroll bar a scroll area hands the very same turn to.
            auto& rueda = *static_cast<QWheelEvent*>(Evento);
            if (w->childAt(rueda.position().toPoint()) ||
                (&rueda == FUltimaRueda && rueda.timestamp() == FMomentoRueda))
                return false;
            FUltimaRueda = &rueda;
            FMomentoRueda = rueda.timestamp();
            return FForm.Rueda(rueda);
        }
        default:
            return false;
        }
    }

private:
    void Vigilar(QWidget* W)
    {
        W->installEventFilter(this);
        for (QWidget* hijo : W->findChildren<QWidget*>())
            hijo->installEventFilter(this);
    }

    TFormInfluencias& FForm;
    const QWheelEvent* FUltimaRueda = nullptr;
    quint64 FMomentoRueda = 0;
};

TFormInfluencias::TFormInfluencias(TDatosProyectoInfluencia* Datos)
    : FDatos(Datos), FImpresion(std::make_unique<TImpresionInfluencias>(Datos))
{
    auto* ventana = new TVentanaInfluencias;
    ventana->setObjectName(QStringLiteral("Influencias"));
    ventana->setWindowTitle(QStringLiteral("Diagrama de Influencias"));
    FijarContextoAyuda(ventana, kContextoInfluencias);
    auto* caja = new QVBoxLayout(ventana);
    caja->setContentsMargins(0, 0, 0, 0);
    FVistas = new QStackedWidget(ventana);
    caja->addWidget(FVistas);

    FEditor = new TEditorInfluencias(FVistas);
    FEditor->OnMensaje = [this](TMensaje& M) {
        if (M.IDMensaje == 5 && M.Parametro1 == 2)
            FCambiado = true;
        if (FOnMensaje) {
            TMensaje copia = M;
            FOnMensaje(copia);
        }
    };
    FEditor->SetDatosProyecto(FDatos);
    FVistas->addWidget(FEditor);

    FMatriz = new TSGInfluencias(FVistas);
    FVistas->addWidget(FMatriz);

    FDescripciones = new TLbDescripcion(FVistas);
    FDescripciones->SetDatosProyecto(FDatos);
    FVistas->addWidget(FDescripciones);

    FMapa = new TMapaSectores(FVistas);
    FMapa->setObjectName(QStringLiteral("MapaSectoresI"));
    if (FDatos) {
        FMapa->SetListaSector(FDatos->ListaSectorI());
        FMapa->SetListaLinea(FDatos->ListaLineaInfluencia());
        FMapa->SetListaElementos(FDatos->ListaElementosI());
        FMapa->SetSoloLectura(FDatos->SoloLectura());
    }
    FMapa->OnMensaje = [this](TMensaje& M) {
        if (FOnMensaje)
            FOnMensaje(M);
    };
    FVistas->addWidget(FMapa);

    // The generation list on the left, its button below it.
    FPaginaGenerar = new QWidget(FVistas);
    auto* columna = new QVBoxLayout(FPaginaGenerar);
    FListaGenerar = new TVLEGenerarF(FPaginaGenerar);
    FListaGenerar->SetDatosProyecto(FDatos);
    FListaGenerar->setMinimumWidth(300);
    columna->addWidget(FListaGenerar, 1);
    FBotonAceptar = new QPushButton(QStringLiteral("Aceptar"), FPaginaGenerar);
    FBotonAceptar->setObjectName(QStringLiteral("botonAceptar"));
    FBotonAceptar->setMinimumSize(80, 30);
    QObject::connect(FBotonAceptar, &QPushButton::clicked, FBotonAceptar,
                     [this] { GenerarForresterClick(); });
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(FBotonAceptar);
    columna->addLayout(fila);
    auto* lado = new QHBoxLayout;
    auto* contenedor = new QWidget(FVistas);
    lado->setContentsMargins(0, 0, 0, 0);
    contenedor->setLayout(lado);
    lado->addWidget(FPaginaGenerar, 0);
    lado->addStretch(1);
    FVistas->addWidget(contenedor);

    FImpresion->CrearImagen = FabricaImagenImpresion();
    FImpresion->Diagrama().ZoomActual = [this] { return FEditor->ZoomValor(); };
    FImpresion->AlMostrarVista = [this](int Vista) { SetTipoVista(static_cast<uint8_t>(Vista)); };
    FVentana = ventana;
    new TVistaPrevia(*this, ventana);
    SetTipoVista(viDiagrama);
    ColocarPropiedades();
}

TFormInfluencias::~TFormInfluencias()
{
    if (FEditor)
        FEditor->OnMensaje = nullptr;
    if (FMapa)
        FMapa->OnMensaje = nullptr;
    LiberarVentana(FVentana.data());
}

void TFormInfluencias::MarcarGuardado()
{
    FEditor->SetGuardado(true);
    FMapa->SetGuardado(true);
}

// ---------------------------------------------------------------------------------------------
// The entries

bool TFormInfluencias::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    FDiagrama = BytesRestantes(Espacio);
    FCambiado = false;
    bool legible = true;
    if (FDatos && !FDiagrama.empty()) {
        TDatosEnMemoria copia;
        EscribirBytes(copia, FDiagrama);
        copia.SetPosition(0);
        legible = FEditor->CargarDesdeEspacio(copia);
    }
    PonerConservado(!legible);
    if (FConservado)
        MostrarError(1042, std::string(kEntradaInfluencias) + ": " + TextoDiagramaConservado());
    return true;
}

void TFormInfluencias::ConservarIlegible()
{
    FDiagrama.clear();
    FCambiado = false;
    PonerConservado(true);
}

// A diagram that cannot be read is refused but kept: nothing can be drawn over it, and the
// entry is written back as it came.
void TFormInfluencias::PonerConservado(bool Conservado)
{
    FConservado = Conservado;
    FEditor->SetBloqueado(FConservado);
    FEditor->setEnabled(!FConservado);
    FMapa->SetSoloLectura(FConservado || (FDatos && FDatos->SoloLectura()));
    FBotonAceptar->setEnabled(!FConservado);
}

bool TFormInfluencias::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    // Boxes moved in the map shown now belong to the diagram being saved.
    if (FMapa->Activo() && !FMapa->Guardado()) {
        FMapa->Desactivarse();
        FMapa->Activarse();
        FCambiado = true;
    }
    if (FCambiado && FDatos && !FConservado)
        return FDatos->GuardarAEspacioSoloInfluencias(Espacio);
    EscribirBytes(Espacio, FDiagrama);
    return true;
}

bool TFormInfluencias::GuardarPropiedadesInfluencia(TDatosEnMemoria& Espacio)
{
    TBloqueVentanaInfluencias b;
    QWidget* marco = Marco(FVentana);
    b.EstadoVentana = marco->isMinimized() ? 1 : marco->isMaximized() ? 2 : 0;
    const QRect g = marco->geometry();
    b.Top = g.top();
    b.Left = g.left();
    b.Height = g.height();
    b.Width = g.width();
    b.ScrollVertical = FEditor->verticalScrollBar()->value();
    b.ScrollHorizontal = FEditor->horizontalScrollBar()->value();
    b.Vista = FTipoVista;
    b.Zoom = FEditor->ZoomValor();
    const TListaElementosInfluencia* lista = FDatos ? FDatos->ListaElementosI() : nullptr;
    for (int i = 0; i < kMarcadoresInfluencias; ++i)
        b.Marcadores[size_t(i)] = IndiceMarcador(lista, FEditor->MarcaDe(i));
    EscribirBloqueInfluencias(Espacio, b);
    return true;
}

bool TFormInfluencias::CargarPropiedadesInfluencia(TDatosEnMemoria& Espacio)
{
    const TLecturaBloqueInfluencias l = LeerBloqueInfluencias(Espacio);
    QWidget* marco = Marco(FVentana);
    if (l.EstadoVentana == 1)
        marco->showMinimized();
    else if (l.EstadoVentana == 2)
        marco->showMaximized();
    if (l.Limites) {
        const auto& v = *l.Limites;  // top, left, height, width
        if (v[2] > 0 && v[3] > 0)
            marco->setGeometry(v[1], v[0], v[3], v[2]);
    }
    // Within the main window's area once that has its size (stored bounds from a larger screen,
    // or a larger font on this one): the diagram scrolls inside.
    QTimer::singleShot(0, marco, [marco] {
        if (!marco->isMaximized() && !marco->isMinimized())
            AcomodarEnArea(*marco, marco->geometry());
    });
    if (l.ScrollVertical)
        FEditor->verticalScrollBar()->setValue(*l.ScrollVertical);
    if (l.ScrollHorizontal)
        FEditor->horizontalScrollBar()->setValue(*l.ScrollHorizontal);
    // The view byte is what the next save stores, unless the user switches meanwhile.
    if (l.Vista)
        FTipoVista = *l.Vista;
    if (l.Zoom)
        SetZoom(*l.Zoom);
    ColocarPropiedades();
    TListaElementosInfluencia* lista = FDatos ? FDatos->ListaElementosI() : nullptr;
    for (int i = 0; i < kMarcadoresInfluencias; ++i)
        if (const auto& m = l.Marcadores[size_t(i)])
            if (TElemento* e = ElementoDeMarcador(lista, *m))
                FEditor->ColocarMarca(e, i);
    return true;
}

void TFormInfluencias::ColocarPropiedades()
{
    if (FVentana && FDatos)
        FVentana->setWindowTitle(DeWin1252(FDatos->Administracion().Titulo) + QLatin1Char(' ') +
                                 QString::fromUtf8(kTituloVentana));
}

// ---------------------------------------------------------------------------------------------
// Views

void TFormInfluencias::SetTipoVista(uint8_t Valor)
{
    FTipoVista = Valor;
    QWidget* mostrar = nullptr;
    switch (Valor) {
    case viDiagrama:
        mostrar = FEditor;
        break;
    case viMatriz:
        FMatriz->Llenar(CalcularMatrizInfluencias(FDatos ? FDatos->ListaElementosI() : nullptr));
        mostrar = FMatriz;
        break;
    case viDescripciones:
        FDescripciones->LlenarLBDescripcion();
        mostrar = FDescripciones;
        break;
    case viMapaSectores:
        mostrar = FMapa;
        break;
    case viGenerar:
        FListaGenerar->LlenarCLBGenerarF();
        mostrar = FPaginaGenerar->parentWidget();
        break;
    default:
        break;
    }
    if (FMapa->Activo() && mostrar != FMapa) {
        // The moved boxes become the sectors' places.
        if (!FMapa->Guardado())
            FCambiado = true;
        FMapa->Desactivarse();
    }
    if (!mostrar)
        return;
    if (mostrar == FMapa && !FMapa->Activo()) {
        FMapa->Activarse();
        FMapa->SetZoomValor(FEditor->ZoomValor());
    }
    FVistas->setCurrentWidget(mostrar);
}

void TFormInfluencias::GenerarForresterClick()
{
    if (FConservado)
        return;
    const bool hayElementos = FDatos && FDatos->ListaElementosI() &&
                              FDatos->ListaElementosI()->Count() > 0;
    GenerarForrester(FDatos, hayElementos ? FListaGenerar->Filas() : std::vector<TFilaGenerar>{},
                     FGenerar);
    // The names now in the stock-and-flow model show their kinds.
    FListaGenerar->LlenarCLBGenerarF();
}

// ---------------------------------------------------------------------------------------------
// Activation

void TFormInfluencias::Activar()
{
    FEditor->SetElementoSeleccionado(TTipoElemento::Flecha);
    if (FOnMensaje) {
        TMensaje m = CrearMensaje(2, 3, 0, nullptr);
        FOnMensaje(m);
    }
    FEditor->EnviarMensajeSector(false);
}

// ---------------------------------------------------------------------------------------------
// Keys and wheel

static bool EsTab(const QKeyEvent& Evento)
{
    return Evento.key() == Qt::Key_Tab || Evento.key() == Qt::Key_Backtab;
}

/// With Ctrl or Alt a Tab changes windows: the diagram never walks on it.
static bool ConVentanas(const QKeyEvent& Evento)
{
    return Evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
}

bool TFormInfluencias::TeclaAbajo(QKeyEvent& Evento)
{
    // Only the diagram view acts on keys: in the others they would change a diagram not
    // shown. Elsewhere Tab walks the focus through the view as usual.
    const bool diagrama = FTipoVista == viDiagrama;
    if (diagrama && !EsTab(Evento) && !FocoEnDiagrama() && FEditor->isEnabled())
        FEditor->TeclaAbajo(Evento);
    if (OnTeclaAbajo)
        OnTeclaAbajo(Evento);
    if (!diagrama || !EsTab(Evento))
        return false;
    FTabPulsada = !ConVentanas(Evento);
    return true;
}

bool TFormInfluencias::TeclaArriba(QKeyEvent& Evento)
{
    if (!EsTab(Evento)) {
        if (OnTeclaArriba)
            OnTeclaArriba(Evento);
        return false;
    }
    // Only a Tab pressed here: the release of one that brought this window forward from
    // another does nothing.
    if (Evento.isAutoRepeat() || !std::exchange(FTabPulsada, false))
        return true;
    if (FTipoVista == viDiagrama && FEditor->isEnabled()) {
        QKeyEvent tab(QEvent::KeyPress, Evento.key(), Evento.modifiers());
        FEditor->TeclaAbajo(tab);
    }
    return true;
}

bool TFormInfluencias::Rueda(QWheelEvent& Evento)
{
    const int giro = Evento.angleDelta().y();
    if (giro == 0)
        return false; // sideways: the view's own
    FRuedaPendiente += giro;
    const int muescas = FRuedaPendiente / 120;
    FRuedaPendiente -= muescas * 120;
    QScrollBar* barra = FEditor->verticalScrollBar();
    barra->setValue(barra->value() - muescas * kPasoRueda);
    if (FTipoVista != viDiagrama)
        return false;
    Evento.accept();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Routed commands

void TFormInfluencias::SetZoom(float Valor)
{
    FEditor->SetZoomValor(Valor);
    FMapa->SetZoomValor(FEditor->ZoomValor());
}

void TFormInfluencias::SetElementoSeleccionado(uint8_t Valor)
{
    if (Valor < kNumeroTiposElemento)
        FEditor->SetElementoSeleccionado(TTipoElemento(Valor));
}

void TFormInfluencias::SeleccionarTodo() { FEditor->SeleccionarTodo(); }
void TFormInfluencias::EliminarSeleccion() { FEditor->EliminarSeleccion(); }
void TFormInfluencias::EditarSeleccion() { FEditor->EditarElementoSeleccionado(); }
void TFormInfluencias::EditarFormatoSeleccion() { FEditor->EditarFormatoElemento(); }
void TFormInfluencias::EditarElemento() { FEditor->EditarElementoSeleccionado(); }
void TFormInfluencias::EditarFormatoElemento() { FEditor->EditarFormatoElemento(); }

void TFormInfluencias::ExportarModeloGrafico(const std::filesystem::path& Archivo, int)
{
    FImpresion->ExportarModeloGrafico(Archivo);
}

void TFormInfluencias::ExportarModeloTexto(const std::filesystem::path& Archivo, int)
{
    try {
        ExportarDescripciones(FDatos ? FDatos->ListaElementosI() : nullptr, Archivo);
    } catch (const std::exception& e) {
        MostrarError(1038, e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Printing

std::string TFormInfluencias::TituloProyecto() const
{
    return FImpresion->TituloProyecto();
}

void TFormInfluencias::SetOnNuevaPagina(TNuevaHojaEvent Evento)
{
    FImpresion->SetOnNuevaPagina(std::move(Evento));
}

void TFormInfluencias::ImprimirDiagramaDeInfluenciasEnCanvas(
    TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
    TModoImpresion ModoImpresion, const std::string& TituloEspecial, const TFuente& Fuente,
    bool IncluirNroPaginas, int32_t& NumeroPaginaActual)
{
    FImpresion->ImprimirDiagramaDeInfluenciasEnCanvas(Cual_Canvas, Margenes, TamanoHoja,
                                                      ModoImpresion, TituloEspecial, Fuente,
                                                      IncluirNroPaginas, NumeroPaginaActual);
}

void TFormInfluencias::ImprimirTabla(TLienzo& Cual_Canvas, const std::string& Titulo,
                                     const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
                                     const TFuente& Fuente, bool IncluirNroPaginas,
                                     int32_t& NumeroPaginaActual)
{
    FImpresion->ImprimirTabla(Cual_Canvas, Titulo, Margenes, TamanoHoja, Fuente,
                              IncluirNroPaginas, NumeroPaginaActual);
}

void TFormInfluencias::HacerReporteDiagramaDeInfluenciasEnCanvas(TDocumentoWord& Documento,
                                                                 TModoImpresion ModoImpresion,
                                                                 const std::string& TituloEspecial)
{
    FImpresion->HacerReporteDiagramaDeInfluenciasEnCanvas(Documento, ModoImpresion,
                                                          TituloEspecial);
}

void TFormInfluencias::HacerReporteTabla(TDocumentoWord& Documento, const std::string& Titulo)
{
    FImpresion->HacerReporteTabla(Documento, Titulo);
}
