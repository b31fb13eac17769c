// The influence window: its views, its settings block and its entries; and generating
// stock-and-flow elements from it through the real main window.
#include "Influencias/UFormInfluencias.h"
#include "../Principal/ApoyoPrimeraHora.h"
#include "Comunes/UDatosMemoria.h"
#include "Editor/UMapaSectores.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Impresion/UImpresionProyecto.h"
#include "Impresion/UImpresoraVirtual.h"
#include "Impresion/UPaginaBmp.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UEditorInfluencias.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UVistasInfluenciaQt.h"
#include "Principal/UCompresor.h"
#include "Principal/ULecturaProyecto.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

/// A line from O to D of kind Tipo, pressed and released at their centres.
TLineaInfluencia* Unir(TDatosProyectoInfluencia& Datos, TElemento* O, TElemento* D,
                       const std::string& Tipo = "")
{
    const TRectangulo& ro = ObtenerVariablesGraficas(O)->Rct;
    const TRectangulo& rd = ObtenerVariablesGraficas(D)->Rct;
    auto* l = new TLineaInfluencia(O, {ro.Left + ro.Right / 2, ro.Top + ro.Bottom / 2}, Tipo);
    l->SetDestino(D, {rd.Left + rd.Right / 2, rd.Top + rd.Bottom / 2});
    Datos.ListaLineaInfluencia()->Add(l);
    l->CalcDraw();
    return l;
}

/// Elements A, loop marker L, B, clone A' of A, and C: A' -> B positive, B -> A negative,
/// C -> B a material line without sign.
struct TEjemplo {
    std::unique_ptr<TDatosProyectoInfluencia> Datos = CrearDatosProyectoInfluencia();
    TElementoInfluencia* A = new TElementoInfluencia(40, 40, "A");
    TElementoInfluencia* B = new TElementoInfluencia(240, 40, "B");
    TElementoInfluencia* C = new TElementoInfluencia(240, 160, "C");

    TEjemplo()
    {
        TListaElementosInfluencia& l = *Datos->ListaElementosI();
        l.Add(A);
        l.Add(new TCicloInfluencia(140, 40, "Ciclo_1"));
        l.Add(B);
        auto* a2 = new TClonInfluencia(40, 160, A);
        l.Add(a2);
        l.Add(C);
        Unir(*Datos, a2, B)->SetTipoInfluencia(TTipoInfluencia::tiPositiva);
        Unir(*Datos, B, A)->SetTipoInfluencia(TTipoInfluencia::tiNegativa);
        Unir(*Datos, C, B, kLineaMaterial);
        A->SetDescripcion("uno\r\ndos");
    }
};

QWidget* Visible(TFormInfluencias& F)
{
    return F.Ventana()->findChild<QStackedWidget*>()->currentWidget();
}

} // namespace

TEST(UFormInfluencias, CadaVistaSeLlenaDelDiagramaAlMostrarse)
{
    TCajasFalsas cajas;
    TEjemplo e;
    TFormInfluencias f(e.Datos.get());
    EXPECT_EQ(f.TipoVista(), viDiagrama);
    EXPECT_EQ(Visible(f), f.Editor());

    f.SetTipoVista(viMatriz);
    EXPECT_EQ(Visible(f), f.Matriz());
    const TSGInfluencias& m = *f.Matriz();
    ASSERT_EQ(m.columnCount(), 4);
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.Celda(2, 1), "+");         // A (through its clone) -> B
    EXPECT_EQ(m.Celda(1, 2), "-");         // B -> A
    EXPECT_EQ(m.Celda(2, 3), "sin signo"); // C -> B, drawn without a sign
    EXPECT_EQ(m.Celda(0, 3), "C");
    // A second switch shows the same matrix, and a change shows in the next one.
    f.SetTipoVista(viMatriz);
    EXPECT_EQ(m.rowCount(), 4);
    e.Datos->ListaElementosI()->Add(new TElementoInfluencia(400, 400, "D"));
    f.SetTipoVista(viMatriz);
    EXPECT_EQ(m.rowCount(), 5);

    f.SetTipoVista(viDescripciones);
    EXPECT_EQ(Visible(f), f.Descripciones());
    ASSERT_EQ(f.Descripciones()->count(), 15); // five groups with D
    EXPECT_EQ(f.Descripciones()->item(1)->text(), " = uno    dos");
    EXPECT_EQ(f.Descripciones()->item(9)->data(Qt::UserRole).toInt(), 4); // C, after the clone
    EXPECT_EQ(e.A->Descripcion(), "uno\r\ndos");

    f.SetTipoVista(viGenerar);
    TVLEGenerarF& g = *f.ListaGenerar();
    EXPECT_TRUE(g.isVisible() || !f.Ventana()->isVisible());
    ASSERT_EQ(g.rowCount(), 4);
    auto* lista = qobject_cast<QComboBox*>(g.cellWidget(1, 1)); // B touches a material line
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->itemText(0), "=");
    EXPECT_EQ(lista->itemText(1), "Nivel");
    EXPECT_EQ(lista->itemText(2), "Flujo");
    EXPECT_EQ(qobject_cast<QComboBox*>(g.cellWidget(0, 1))->count(), 8);

    f.SetTipoVista(viMapaSectores);
    EXPECT_EQ(Visible(f), f.MapaSectores());
    EXPECT_TRUE(f.MapaSectores()->Activo());
    f.SetTipoVista(viDiagrama);
    EXPECT_FALSE(f.MapaSectores()->Activo());
    // Another code is only stored.
    f.SetTipoVista(77);
    EXPECT_EQ(f.TipoVista(), 77);
    EXPECT_EQ(Visible(f), f.Editor());
    EXPECT_TRUE(cajas.Textos.empty());
}

TEST(UFormInfluencias, ElBloqueDeLaVentanaGuardaZoomMarcadoresYVista)
{
    TCajasFalsas cajas;
    TEjemplo e;
    TDatosEnMemoria bloque;
    {
        TFormInfluencias f(e.Datos.get());
        f.SetZoom(1.5f);
        f.Editor()->ColocarMarca(e.C, 3);
        f.SetTipoVista(viMatriz);
        ASSERT_TRUE(f.GuardarPropiedadesInfluencia(bloque));
    }
    ASSERT_EQ(bloque.Size(), kTamanoBloqueInfluencias);
    TFormInfluencias f(e.Datos.get());
    bloque.SetPosition(0);
    ASSERT_TRUE(f.CargarPropiedadesInfluencia(bloque));
    EXPECT_EQ(f.Zoom(), 1.5f);
    EXPECT_EQ(f.Editor()->MarcaDe(3), e.C);
    EXPECT_EQ(f.Editor()->MarcaDe(0), nullptr);
    // The stored view is kept for the next save; the diagram stays in front.
    EXPECT_EQ(f.TipoVista(), viMatriz);
    EXPECT_EQ(Visible(f), f.Editor());
    TDatosEnMemoria otra;
    ASSERT_TRUE(f.GuardarPropiedadesInfluencia(otra));
    EXPECT_EQ(otra.Datos()[47], viMatriz);
}

TEST(UFormInfluencias, ElDiagramaSinCambiosSeGuardaConLosMismosBytes)
{
    TCajasFalsas cajas;
    TEjemplo e;
    TDatosEnMemoria s;
    ASSERT_TRUE(e.Datos->GuardarAEspacioSoloInfluencias(s));
    const std::vector<uint8_t> bytes = s.Datos();
    auto datos = CrearDatosProyectoInfluencia();
    TFormInfluencias f(datos.get());
    s.SetPosition(0);
    ASSERT_TRUE(f.CargarDesdeEspacio(s));
    EXPECT_EQ(datos->ListaElementosI()->Count(), 5);
    // Looking at every view changes nothing.
    for (uint8_t v : {viMatriz, viDescripciones, viMapaSectores, viGenerar, viDiagrama})
        f.SetTipoVista(v);
    TDatosEnMemoria salida;
    ASSERT_TRUE(f.GuardarEnEspacio(salida));
    EXPECT_EQ(salida.Datos(), bytes);
    EXPECT_TRUE(f.Guardado());
}

TEST(UFormInfluencias, UnDiagramaIlegibleSeAvisaSeConservaYNoSeDejaDibujar)
{
    TCajasFalsas cajas;
    TEjemplo e;
    TDatosEnMemoria s;
    ASSERT_TRUE(e.Datos->GuardarAEspacioSoloInfluencias(s));
    std::vector<uint8_t> bytes = s.Datos();
    bytes.resize(bytes.size() - 3);
    auto datos = CrearDatosProyectoInfluencia();
    {
        TFormInfluencias f(datos.get());
        TDatosEnMemoria entrada;
        entrada.EscribirPuntero(bytes.data(), int64_t(bytes.size()));
        entrada.SetPosition(0);
        ASSERT_TRUE(f.CargarDesdeEspacio(entrada));
        // Said as what it is: the causal diagram, not result windows.
        EXPECT_EQ(cajas.Cuantos(1042), 1);
        EXPECT_NE(cajas.Textos[0].find("diagrama causal"), std::string::npos);
        EXPECT_TRUE(f.DiagramaConservado());
        EXPECT_EQ(datos->ListaElementosI()->Count(), 0);
        EXPECT_FALSE(f.Editor()->isEnabled());
        TDatosEnMemoria salida;
        ASSERT_TRUE(f.GuardarEnEspacio(salida));
        EXPECT_EQ(salida.Datos(), bytes);
    }
    // A new project has no entry and writes none.
    TFormInfluencias f(datos.get());
    TDatosEnMemoria vacia;
    ASSERT_TRUE(f.CargarDesdeEspacio(vacia));
    TDatosEnMemoria salida;
    ASSERT_TRUE(f.GuardarEnEspacio(salida));
    EXPECT_TRUE(salida.Datos().empty());
    EXPECT_FALSE(f.DiagramaConservado());
    EXPECT_EQ(cajas.Cuantos(1042), 1);
}

TEST(UFormInfluencias, LoDibujadoConLasHerramientasDeLaVentanaSeGuarda)
{
    TCajasFalsas cajas;
    TEjemplo e;
    TDatosEnMemoria s;
    ASSERT_TRUE(e.Datos->GuardarAEspacioSoloInfluencias(s));
    auto datos = CrearDatosProyectoInfluencia();
    TFormInfluencias f(datos.get());
    std::vector<TMensaje> mensajes;
    f.SetOnMensaje([&](TMensaje& M) { mensajes.push_back(M); });
    s.SetPosition(0);
    ASSERT_TRUE(f.CargarDesdeEspacio(s));
    EXPECT_TRUE(f.Guardado());
    // The main window's tool buttons reach the editor through the window.
    f.SetElementoSeleccionado(uint8_t(TTipoElemento::ElementoI));
    EXPECT_EQ(f.Editor()->ElementoSeleccionado(), TTipoElemento::ElementoI);
    f.Ventana()->resize(600, 400);
    f.Ventana()->show();
    QTest::mouseClick(f.Editor()->Lienzo(), Qt::LeftButton, {}, {400, 300});
    ASSERT_EQ(datos->ListaElementosI()->Count(), 6);
    EXPECT_FALSE(f.Guardado());
    EXPECT_TRUE(std::any_of(mensajes.begin(), mensajes.end(), [](const TMensaje& M) {
        return M.IDMensaje == 5 && M.Parametro1 == 2;
    }));
    // What is written now is the diagram as drawn.
    TDatosEnMemoria salida;
    ASSERT_TRUE(f.GuardarEnEspacio(salida));
    auto leidos = CrearDatosProyectoInfluencia();
    salida.SetPosition(0);
    ASSERT_TRUE(leidos->CargarDesdeEspacioSoloInfluencias(salida));
    EXPECT_EQ(leidos->ListaElementosI()->Count(), 6);
    EXPECT_EQ(leidos->ListaLineaInfluencia()->Count(), 3);
    f.MarcarGuardado();
    EXPECT_TRUE(f.Guardado());
    EXPECT_TRUE(cajas.Textos.empty());
}

TEST(UFormInfluencias, ImprimeElDiagramaAjustadoODivididoYLaMatriz)
{
    TCajasFalsas cajas;
    TEjemplo e;
    // Far to the right: the diagram is wider than one tile of a small page.
    e.Datos->ListaElementosI()->Add(new TElementoInfluencia(900, 40, "Lejos"));
    TFormInfluencias f(e.Datos.get());
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const auto imprimir = [&](TModoImpresion Modo, const char* Prefijo) {
        TImpresionProyecto impresion(nullptr, nullptr, &f);
        TOpcionesImpresionProyecto o;
        o.ModoInfluencias = Modo;
        TImpresoraVirtual impresora({1200, 1600});
        impresora.SetNombreArchivo(std::filesystem::path(carpeta.path().toStdString()) / Prefijo);
        EXPECT_TRUE(impresion.Imprimir(impresora, o));
        int paginas = 0;
        while (std::filesystem::exists(ArchivoDePagina(impresora.NombreArchivo(), paginas + 1)))
            ++paginas;
        // To look at the pages: TARVESINO_CAPTURAS=<folder>.
        if (const char* destino = std::getenv("TARVESINO_CAPTURAS"))
            for (int i = 1; i <= paginas; ++i)
                std::filesystem::copy_file(
                    ArchivoDePagina(impresora.NombreArchivo(), i),
                    ArchivoDePagina(std::filesystem::path(destino) / Prefijo, i),
                    std::filesystem::copy_options::overwrite_existing);
        return paginas;
    };
    // Fitted: one page of diagram; the matrix of four names, two value columns a page wide,
    // on two pages.
    EXPECT_EQ(imprimir(TModoImpresion::miAjustarPagina, "ajustado_"), 3);
    // Split: the diagram over several pages, then the same matrix.
    EXPECT_GT(imprimir(TModoImpresion::miDividirPaginas, "dividido_"), 4);
    // The matrix was printed from a view filled anew, and that view stays.
    EXPECT_EQ(f.TipoVista(), viMatriz);
    EXPECT_EQ(f.Matriz()->rowCount(), 5);
    EXPECT_TRUE(cajas.Textos.empty());
}

// ---------------------------------------------------------------------------------------------
// Keys and wheel, with the focus where a click leaves it

class UFormInfluenciasTeclas : public ::testing::Test {
protected:
    void SetUp() override
    {
        F.Ventana()->resize(320, 240);
        F.Ventana()->show();
        F.Ventana()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F.Ventana()));
        F.OnTeclaAbajo = [this](QKeyEvent& K) { Abajo.push_back(K.key()); };
        F.OnTeclaArriba = [this](QKeyEvent& K) { Arriba.push_back(K.key()); };
    }
    /// A click where a user would make it: on empty canvas in the diagram, on a cell of the
    /// matrix.
    void Clic()
    {
        QWidget* w = F.TipoVista() == viMatriz ? F.Matriz()->viewport() : F.Editor()->Lienzo();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    }
    QWidget* Foco() const { return QApplication::focusWidget(); }
    /// One notch of the wheel over the middle of the window, at the widget under the pointer.
    void Rueda(int Giro)
    {
        const QPoint centro = F.Ventana()->rect().center();
        QWidget* bajo = F.Ventana()->childAt(centro);
        ASSERT_NE(bajo, nullptr);
        const QPointF p = bajo->mapFrom(F.Ventana(), centro);
        QWheelEvent w(p, bajo->mapToGlobal(p), {}, {0, Giro}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        w.setTimestamp(++Momento);
        QApplication::sendEvent(bajo, &w);
    }
    int Barra() const { return F.Editor()->verticalScrollBar()->value(); }
    int Seleccionados() const
    {
        int n = 0;
        const TListaElementosInfluencia& l = *E.Datos->ListaElementosI();
        for (int i = 0; i < l.Count(); ++i)
            n += ObtenerVariablesGraficas(l.Get(i))->IsSelected ? 1 : 0;
        return n;
    }

    TCajasFalsas Cajas;
    TEjemplo E;
    TFormInfluencias F{E.Datos.get()};
    std::vector<int> Abajo, Arriba;
    unsigned long Momento = 0;
};

TEST_F(UFormInfluenciasTeclas, TabSeleccionaElSiguienteUnaVezAlSoltarla)
{
    Clic();
    ASSERT_NE(Foco(), nullptr);
    EXPECT_TRUE(Foco() == F.Editor() || F.Editor()->isAncestorOf(Foco()));
    QWidget* foco = Foco();
    EXPECT_EQ(Seleccionados(), 0);
    QTest::keyPress(foco, Qt::Key_Tab);
    EXPECT_EQ(Seleccionados(), 0); // not on the press
    EXPECT_EQ(Foco(), foco);       // nor does the focus leave the diagram
    QTest::keyRelease(foco, Qt::Key_Tab);
    EXPECT_EQ(Seleccionados(), 1);
    TElemento* primero = E.Datos->ListaElementosI()->PrimerElementoSeleccionado();
    QTest::keyClick(foco, Qt::Key_Tab);
    EXPECT_EQ(Seleccionados(), 1);
    EXPECT_NE(E.Datos->ListaElementosI()->PrimerElementoSeleccionado(), primero);
    // A held Tab repeats its press and release; it moves once, when let go.
    TElemento* segundo = E.Datos->ListaElementosI()->PrimerElementoSeleccionado();
    QTest::keyPress(foco, Qt::Key_Tab);
    for (QEvent::Type t : {QEvent::KeyRelease, QEvent::KeyPress}) {
        QKeyEvent repetida(t, Qt::Key_Tab, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(foco, &repetida);
    }
    EXPECT_EQ(E.Datos->ListaElementosI()->PrimerElementoSeleccionado(), segundo);
    QTest::keyRelease(foco, Qt::Key_Tab);
    EXPECT_NE(E.Datos->ListaElementosI()->PrimerElementoSeleccionado(), segundo);
    EXPECT_EQ(Foco(), foco);
    // Ctrl+Tab changes windows; the release of a Tab pressed elsewhere (that brought this
    // window forward) is not a Tab of the diagram.
    TElemento* tercero = E.Datos->ListaElementosI()->PrimerElementoSeleccionado();
    QTest::keyClick(foco, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(foco, Qt::Key_Tab);
    EXPECT_EQ(E.Datos->ListaElementosI()->PrimerElementoSeleccionado(), tercero);

    // The owner hears every press once and every release but Tab's.
    Abajo.clear();
    Arriba.clear();
    QTest::keyClick(foco, Qt::Key_Right);
    QTest::keyClick(foco, Qt::Key_Tab);
    EXPECT_EQ(Abajo, (std::vector<int>{Qt::Key_Right, Qt::Key_Tab}));
    EXPECT_EQ(Arriba, (std::vector<int>{Qt::Key_Right}));
    EXPECT_TRUE(Cajas.Textos.empty());
}

TEST_F(UFormInfluenciasTeclas, LasTeclasDeOtraVistaNoTocanElDiagrama)
{
    Clic();
    QTest::keyClick(Foco(), Qt::Key_Tab);
    ASSERT_EQ(Seleccionados(), 1);
    const int antes = E.Datos->ListaElementosI()->Count();
    TElemento* elegido = E.Datos->ListaElementosI()->PrimerElementoSeleccionado();

    Abajo.clear();
    F.SetTipoVista(viMatriz);
    Clic();
    QWidget* foco = Foco();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(foco == F.Matriz() || F.Matriz()->isAncestorOf(foco));
    QTest::keyClick(foco, Qt::Key_Delete);
    QTest::keyClick(foco, Qt::Key_Tab);
    EXPECT_EQ(E.Datos->ListaElementosI()->Count(), antes);
    EXPECT_EQ(Seleccionados(), 1);
    EXPECT_EQ(Abajo, (std::vector<int>{Qt::Key_Delete, Qt::Key_Tab}));

    // Back in the diagram with the focus left on the window's frame, the window hands the
    // key to the diagram.
    F.SetTipoVista(viDiagrama);
    F.Ventana()->setFocusPolicy(Qt::StrongFocus);
    F.Ventana()->setFocus();
    ASSERT_EQ(Foco(), F.Ventana());
    QTest::keyClick(Foco(), Qt::Key_Delete);
    EXPECT_LT(E.Datos->ListaElementosI()->Count(), antes);
    EXPECT_EQ(E.Datos->ListaElementosI()->IndexOf(elegido), -1);
}

TEST_F(UFormInfluenciasTeclas, LaRuedaMueveElDiagramaDesdeCualquierVista)
{
    F.SetZoom(2.0f);
    ASSERT_GT(F.Editor()->verticalScrollBar()->maximum(), 100);
    Clic();
    const struct {
        uint8_t Vista;
        int Giro, Cambio;
    } casos[] = {{viDiagrama, -120, 15},     {viDiagrama, -120, 15},      {viDiagrama, 120, -15},
                 {viMatriz, -120, 15},       {viDescripciones, -240, 30}, {viGenerar, 120, -15},
                 {viMapaSectores, -120, 15}, {viDiagrama, -60, 0},        {viDiagrama, -60, 15}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.Vista) << " " << c.Giro);
        F.SetTipoVista(c.Vista);
        const int antes = Barra();
        Rueda(c.Giro);
        EXPECT_EQ(Barra() - antes, c.Cambio);
    }
}

// ---------------------------------------------------------------------------------------------
// Through the main window

class UGenerarForrester : public TPrimeraHoraBase {
protected:
    TFormInfluencias& Influencias()
    {
        auto* f = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
        EXPECT_NE(f, nullptr);
        return *f;
    }
};

TEST_F(UGenerarForrester, LaVentanaDeInfluenciasGeneraElementosQueCorren)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    TFormInfluencias& f = Influencias();
    EXPECT_TRUE(f.Ventana()->isVisible());
    EXPECT_TRUE(Forrester().Ventana()->isVisible());

    // Births flow into the population; the rate informs the births.
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    auto* poblacion = new TElementoInfluencia(300, 100, "Poblacion");
    auto* nacimientos = new TElementoInfluencia(100, 100, "Nacimientos");
    auto* tasa = new TElementoInfluencia(100, 250, "Tasa");
    for (auto* e : {poblacion, nacimientos, tasa})
        datos.ListaElementosI()->Add(e);
    Unir(datos, nacimientos, poblacion, kLineaMaterial);
    Unir(datos, tasa, nacimientos, kLineaInformacion);

    Ventana->Activar(f.Ventana());
    Ventana->Accion("GenerarForrester2")->trigger();
    ASSERT_EQ(f.TipoVista(), viGenerar);
    TVLEGenerarF& g = *f.ListaGenerar();
    ASSERT_EQ(g.rowCount(), 3);
    g.Elegir(0, "Nivel");
    g.Elegir(1, "Flujo");
    g.Elegir(2, "Parametro");
    Mensajes.Textos.clear();
    QTest::mouseClick(f.BotonAceptar(), Qt::LeftButton);
    EXPECT_EQ(Mensajes.Textos.join("|"), "Se han generado 3 Elementos del Diagrama de Forrester");
    ASSERT_NE(E("Poblacion"), nullptr);
    EXPECT_EQ(E("Poblacion")->Tipo(), TTipoElemento::Nivel);
    ASSERT_NE(E("Nacimientos"), nullptr);
    EXPECT_EQ(E("Nacimientos")->Tipo(), TTipoElemento::Flujo);
    ASSERT_NE(E("Tasa"), nullptr);
    EXPECT_EQ(E("Tasa")->Tipo(), TTipoElemento::Parametro);
    // The births fill the population, as the material line says.
    auto* flujo = dynamic_cast<TFlujo*>(E("Nacimientos"));
    ASSERT_NE(flujo, nullptr);
    EXPECT_EQ(flujo->Canal().Origen(), nullptr);
    EXPECT_EQ(flujo->Canal().Destino(), E("Poblacion"));
    // Once made, the names show their kinds and are not offered again.
    EXPECT_EQ(g.item(0, 1)->text(), "Nivel_");
    Mensajes.Textos.clear();
    QTest::mouseClick(f.BotonAceptar(), Qt::LeftButton);
    EXPECT_EQ(Mensajes.Textos.join("|"), "Se han generado 0 Elementos del Diagrama de Forrester");
    // The influence diagram is as it was.
    EXPECT_EQ(datos.ListaElementosI()->Count(), 3);

    // The generated model is checked and runs.
    Ventana->Activar(Forrester().Ventana());
    EXPECT_TRUE(Definir(E("Poblacion"), "100"));
    EXPECT_TRUE(Definir(E("Nacimientos"), "2"));
    EXPECT_TRUE(Definir(E("Tasa"), "0.1"));
    const auto series = Correr(Datos(), {"Poblacion", "Nacimientos"}, 5);
    ASSERT_EQ(series.at("Poblacion").size(), 6u);
    EXPECT_EQ(series.at("Poblacion").front(), 100);
    EXPECT_EQ(series.at("Nacimientos").back(), 2);
    EXPECT_NEAR(series.at("Poblacion").back(), 110, 1e-9);
}

TEST_F(UGenerarForrester, DeshacerQuitaLaGeneracionEnteraYRehacerLaDevuelve)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    TFormInfluencias& f = Influencias();
    // A market: orders drain the stock of goods into the customers' hands; more names than
    // the ten steps of undo could take one by one.
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    const char* nombres[] = {"Existencias", "Ventas",  "Clientes", "Produccion",
                             "Precio",      "Demanda", "Costo"};
    std::vector<TElementoInfluencia*> n;
    int32_t x = 60;
    for (const char* nombre : nombres) {
        n.push_back(new TElementoInfluencia(x, 100 + (x % 200), nombre));
        datos.ListaElementosI()->Add(n.back());
        x += 120;
    }
    Unir(datos, n[0], n[1], kLineaMaterial);
    Unir(datos, n[1], n[2], kLineaMaterial);
    Unir(datos, n[3], n[0], kLineaMaterial);
    Unir(datos, n[4], n[5]);

    Ventana->Activar(f.Ventana());
    Ventana->Accion("GenerarForrester2")->trigger();
    TVLEGenerarF& g = *f.ListaGenerar();
    ASSERT_EQ(g.rowCount(), 7);
    const char* tipos[] = {"Nivel",     "Flujo",    "Nivel",    "Flujo",
                           "Parametro", "Auxiliar", "Parametro"};
    for (int i = 0; i < 7; ++i)
        g.Elegir(i, tipos[i]);
    const int antes = Datos().ListaElementos()->Count();
    QTest::mouseClick(f.BotonAceptar(), Qt::LeftButton);
    ASSERT_EQ(Datos().ListaElementos()->Count(), antes + 7);
    auto* ventas = dynamic_cast<TFlujo*>(E("Ventas"));
    ASSERT_NE(ventas, nullptr);
    EXPECT_EQ(ventas->Canal().Origen(), E("Existencias"));
    EXPECT_EQ(ventas->Canal().Destino(), E("Clientes"));

    // From the stock-and-flow window, one undo takes every generated element away.
    Ventana->Activar(Forrester().Ventana());
    ASSERT_TRUE(Ventana->Accion("Deshacer1")->isEnabled());
    Ventana->Accion("Deshacer1")->trigger();
    EXPECT_EQ(Datos().ListaElementos()->Count(), antes);
    for (const char* nombre : nombres)
        EXPECT_EQ(E(nombre), nullptr) << nombre;
    EXPECT_FALSE(Ventana->Accion("Deshacer1")->isEnabled());
    ASSERT_TRUE(Ventana->Accion("Rehacer1")->isEnabled());

    Ventana->Accion("Rehacer1")->trigger();
    EXPECT_EQ(Datos().ListaElementos()->Count(), antes + 7);
    EXPECT_EQ(E("Ventas"), ventas);
    EXPECT_EQ(ventas->Canal().Origen(), E("Existencias"));
    EXPECT_EQ(ventas->Canal().Destino(), E("Clientes"));
    EXPECT_EQ(dynamic_cast<TNivelDinamico*>(E("Clientes"))->FlujosLlegan().IndexOf(ventas), 0);
    // The influence diagram never changed.
    EXPECT_EQ(datos.ListaElementosI()->Count(), 7);
}

// ---------------------------------------------------------------------------------------------
// The shipped causal example

namespace {

/// Births and deaths of a population: the material lines say which flow fills and which
/// drains it; the population drives both, a birth rate and a mean life set them.
struct TNodoCausal {
    const char* Nombre;
    int32_t X, Y;
    const char* Tipo; // what the generation list is set to
};
const TNodoCausal kPoblacion[] = {
    {"Nacimientos", 150, 150, "Flujo"},   {"Poblacion", 340, 150, "Nivel"},
    {"Muertes", 530, 150, "Flujo"},       {"TasaNatalidad", 40, 300, "Parametro"},
    {"VidaMedia", 640, 300, "Parametro"},
};

} // namespace

TEST_F(UGenerarForrester, ElEjemploCausalDaNivelYFlujosQueCorren)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    std::map<std::string, TElemento*> n;
    for (const TNodoCausal& c : kPoblacion) {
        n[c.Nombre] = new TElementoInfluencia(c.X, c.Y, c.Nombre);
        datos.ListaElementosI()->Add(n[c.Nombre]);
    }
    // Each line pressed and released a little off the centres, on the side it leaves and
    // enters by, as a hand draws it: the material lines straight along the row, the
    // population's influences arching below it.
    // The signs are left for the diagram to place, clear of the nodes and their names.
    const auto unir = [&](const char* O, QPoint DesdeO, const char* D, QPoint HastaD,
                          const std::string& Tipo, TTipoInfluencia Signo) {
        const TRectangulo& ro = ObtenerVariablesGraficas(n.at(O))->Rct;
        const TRectangulo& rd = ObtenerVariablesGraficas(n.at(D))->Rct;
        auto* l = new TLineaInfluencia(
            n.at(O), {ro.Left + ro.Right / 2 + DesdeO.x(), ro.Top + ro.Bottom / 2 + DesdeO.y()},
            Tipo);
        l->SetDestino(n.at(D),
                      {rd.Left + rd.Right / 2 + HastaD.x(), rd.Top + rd.Bottom / 2 + HastaD.y()});
        l->SetTipoInfluencia(Signo);
        datos.ListaLineaInfluencia()->Add(l);
        l->CalcDraw();
    };
    const auto mas = TTipoInfluencia::tiPositiva, menos = TTipoInfluencia::tiNegativa;
    const QPoint izquierda(-5, 0), derecha(5, 0), arriba(0, -5), abajo(0, 5);
    unir("Nacimientos", derecha, "Poblacion", izquierda, kLineaMaterial, mas);
    unir("Muertes", izquierda, "Poblacion", derecha, kLineaMaterial, menos);
    unir("Poblacion", abajo, "Nacimientos", abajo, kLineaInformacion, mas);
    unir("Poblacion", abajo, "Muertes", abajo, kLineaInformacion, mas);
    unir("TasaNatalidad", arriba, "Nacimientos", izquierda, kLineaInformacion, mas);
    unir("VidaMedia", arriba, "Muertes", derecha, kLineaInformacion, menos);
    // A reinforcing loop through the births, a balancing one through the deaths.
    for (auto [x, signo] : {std::pair{235, mas}, std::pair{425, menos}}) {
        const std::string nombre = "Ciclo_" + std::to_string(signo == mas ? 1 : 2);
        auto* ciclo = new TCicloInfluencia(x, 175, nombre);
        ciclo->SetTipoCiclo(signo);
        datos.ListaElementosI()->Add(ciclo);
    }
    // The row's names above it: the population's influences arch below, clear of them.
    for (const char* fila : {"Nacimientos", "Poblacion", "Muertes"})
        ObtenerVariablesGraficas(n.at(fila))->LocatName = TLocacion::ln_Arriba;
    n["Poblacion"]->SetDescripcion("Habitantes de la region");
    TFormInfluencias& f = Influencias();
    f.Editor()->Redibujar();
    // Nudged there and back, as a hand would leave it: the diagram is now the project's.
    f.Editor()->SeleccionarTodo();
    f.Editor()->MoverSeleccion(1, 0);
    f.Editor()->MoverSeleccion(-1, 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    f.Editor()->TeclaAbajo(escape);
    EXPECT_FALSE(f.ExisteAlgunElementoSeleccionado());
    EXPECT_FALSE(f.Guardado());
    ResponderModal<TFormAdministracion>([](TFormAdministracion& d) {
        d.findChild<QLineEdit*>(QStringLiteral("ETitulo"))->setText(QStringLiteral("Poblacion"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")), Qt::LeftButton);
    });
    Ventana->Activar(Forrester().Ventana());
    Ventana->Accion("Administracin1")->trigger();
    Dialogos.NombresGuardar = {Ruta("poblacion_causal.trm")};
    Ventana->Accion("Guardarproyecto1")->trigger();
    ASSERT_TRUE(std::filesystem::exists(Ruta("poblacion_causal.trm")));
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    GuardarEjemplo("poblacion_causal.trm");

    // Opened again, it generates a level with its two flows attached, and runs.
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    TFormInfluencias& g = Influencias();
    auto& leidos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    ASSERT_EQ(leidos.ListaElementosI()->Count(), 7);
    EXPECT_EQ(leidos.ListaLineaInfluencia()->Count(), 6);
    EXPECT_EQ(Datos().ListaElementos()->Count(), 0);
    Ventana->Activar(g.Ventana());
    Ventana->Accion("GenerarForrester2")->trigger();
    ASSERT_EQ(g.TipoVista(), viGenerar);
    TVLEGenerarF& lista = *g.ListaGenerar();
    ASSERT_EQ(lista.rowCount(), 5);
    for (int i = 0; i < 5; ++i)
        lista.Elegir(i, QString::fromUtf8(kPoblacion[i].Tipo));
    Mensajes.Textos.clear();
    QTest::mouseClick(g.BotonAceptar(), Qt::LeftButton);
    EXPECT_EQ(Mensajes.Textos.join("|"), "Se han generado 5 Elementos del Diagrama de Forrester");
    auto* nacimientos = dynamic_cast<TFlujo*>(E("Nacimientos"));
    auto* muertes = dynamic_cast<TFlujo*>(E("Muertes"));
    ASSERT_TRUE(nacimientos && muertes);
    EXPECT_EQ(nacimientos->Canal().Origen(), nullptr);
    EXPECT_EQ(nacimientos->Canal().Destino(), E("Poblacion"));
    EXPECT_EQ(muertes->Canal().Origen(), E("Poblacion"));
    EXPECT_EQ(muertes->Canal().Destino(), nullptr);

    Ventana->Activar(Forrester().Ventana());
    const std::pair<const char*, const char*> enlaces[] = {{"Poblacion", "Nacimientos"},
                                                           {"TasaNatalidad", "Nacimientos"},
                                                           {"Poblacion", "Muertes"},
                                                           {"VidaMedia", "Muertes"}};
    for (auto [o, d] : enlaces)
        ASSERT_TRUE(Enlazar(o, d)) << o << " -> " << d;
    const std::pair<const char*, const char*> ecuaciones[] = {
        {"Poblacion", "100"},
        {"Nacimientos", "Poblacion*TasaNatalidad"},
        {"TasaNatalidad", "0.03"},
        {"Muertes", "Poblacion/VidaMedia"},
        {"VidaMedia", "50"}};
    for (auto [nombre, definicion] : ecuaciones)
        EXPECT_TRUE(Definir(E(nombre), definicion)) << nombre;
    const auto series = Correr(Datos(), {"Poblacion"}, 10);
    ASSERT_EQ(series.at("Poblacion").size(), 11u);
    // Grows by the 1% the two rates leave.
    EXPECT_NEAR(series.at("Poblacion").back(), 100 * std::exp(0.1), 1e-6);

    // The influence diagram was read and generated from, never changed: saved again, its
    // entry has the very bytes of the file it came from.
    Dialogos.NombresGuardar = {Ruta("generado.trm")};
    Ventana->Accion("Guardarcomo1")->trigger();
    const auto entrada = [](const std::filesystem::path& Archivo) {
        TCompresor c(Archivo);
        TDatosEnMemoria s;
        c.SacarEspacio(s, kEntradaInfluencias);
        return s.Datos();
    };
    const std::vector<uint8_t> original = entrada(Ruta("poblacion_causal.trm"));
    EXPECT_GT(original.size(), 100u);
    EXPECT_EQ(entrada(Ruta("generado.trm")), original);
}

TEST_F(UGenerarForrester, ElEjemploCausalMuestraSusSignosLejosDeLosNombres)
{
    AbrirEjemplo("poblacion_causal.trm");
    if (HasFatalFailure())
        return;
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    const TListaLineaInfluencia& lineas = *datos.ListaLineaInfluencia();
    const TListaElementosInfluencia& nodos = *datos.ListaElementosI();
    int signos = 0;
    for (int i = 0; i < lineas.Count(); ++i) {
        auto* l = dynamic_cast<TLineaInfluencia*>(lineas.Linea(i));
        ASSERT_NE(l, nullptr);
        if (l->TipoInfluencia() == TTipoInfluencia::tiNinguna)
            continue;
        SCOPED_TRACE(l->Origen()->Identificador() + " -> " + l->Destino()->Identificador());
        ++signos;
        // Placed by the diagram itself, clear of every node's body and name.
        EXPECT_TRUE(l->SignoAutomatico());
        const std::optional<TPunto> c = l->CentroSignoAutomatico();
        ASSERT_TRUE(c.has_value());
        const TRectangulo signo = {c->X - 5, c->Y - 5, c->X + 5, c->Y + 5};
        for (int k = 0; k < nodos.Count(); ++k) {
            const TVariablesGraficas* v = ObtenerVariablesGraficas(nodos.Get(k));
            const TRectangulo cuerpo = {v->Rct.Left, v->Rct.Top, v->Rct.Left + v->Rct.Right,
                                        v->Rct.Top + v->Rct.Bottom};
            EXPECT_FALSE(IntersectanRectangulos(signo, cuerpo)) << nodos.Get(k)->Identificador();
            EXPECT_FALSE(IntersectanRectangulos(signo, v->RctName))
                << nodos.Get(k)->Identificador();
        }
    }
    EXPECT_EQ(signos, 6);
}

TEST_F(UGenerarForrester, ElEjemploCausalNoTrazaLineasSobreLosNombres)
{
    AbrirEjemplo("poblacion_causal.trm");
    if (HasFatalFailure())
        return;
    Influencias().Editor()->Redibujar();
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    const TListaLineaInfluencia& lineas = *datos.ListaLineaInfluencia();
    const TListaElementosInfluencia& nodos = *datos.ListaElementosI();
    // Each name as it was measured; for the nodes a line joins, also as a font half as large
    // again draws it (150 dpi): as wide again about the node's middle, as high again away from
    // the node.
    const auto nombres = [&](const TLineaInfluencia& L) {
        std::vector<std::pair<std::string, TRectangulo>> r;
        for (int k = 0; k < nodos.Count(); ++k) {
            TElemento* e = nodos.Get(k);
            const TVariablesGraficas& v = *ObtenerVariablesGraficas(e);
            const TRectangulo& n = v.RctName;
            r.emplace_back(e->Identificador(), n);
            if (e != L.Origen() && e != L.Destino())
                continue;
            const int32_t medio = (n.Left + n.Right) / 2, ancho = (n.Right - n.Left) * 4 / 5,
                          alto = (n.Bottom - n.Top) * 3 / 2;
            r.emplace_back(
                e->Identificador() + " (150 dpi)",
                v.LocatName == TLocacion::ln_Arriba
                    ? TRectangulo{medio - ancho, n.Bottom - alto, medio + ancho, n.Bottom}
                    : TRectangulo{medio - ancho, n.Top, medio + ancho, n.Top + alto});
        }
        return r;
    };
    for (int k = 0; k < nodos.Count(); ++k)
        ASSERT_FALSE(RectanguloVacio(ObtenerVariablesGraficas(nodos.Get(k))->RctName))
            << nodos.Get(k)->Identificador();
    for (int i = 0; i < lineas.Count(); ++i) {
        auto* l = dynamic_cast<TLineaInfluencia*>(lineas.Linea(i));
        ASSERT_NE(l, nullptr);
        SCOPED_TRACE(l->Origen()->Identificador() + " -> " + l->Destino()->Identificador());
        // The curve's segments (each hit rectangle is one grown by 3), then the arrow head.
        std::vector<TRectangulo> trazos;
        for (int k = 0; k < l->NRect(); ++k) {
            const TRectangulo& r = l->ArrRect()[size_t(k)];
            trazos.push_back({r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
        }
        ASSERT_FALSE(trazos.empty());
        const TTresPnt& punta = l->PFlDest;
        trazos.push_back({std::min({punta[0].X, punta[1].X, punta[2].X}),
                          std::min({punta[0].Y, punta[1].Y, punta[2].Y}),
                          std::max({punta[0].X, punta[1].X, punta[2].X}) + 1,
                          std::max({punta[0].Y, punta[1].Y, punta[2].Y}) + 1});
        for (const auto& [quien, nombre] : nombres(*l))
            for (const TRectangulo& t : trazos)
                EXPECT_FALSE(IntersectanRectangulos(t, nombre))
                    << quien << ": (" << t.Left << ", " << t.Top << ")";
    }
}

TEST_F(UGenerarForrester, UnProyectoNuevoTitulaSuDiagramaCausalComoLosDemas)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    const auto proyecto = [](const QString& Titulo) {
        return Titulo.section(QLatin1Char('['), 0, 0);
    };
    const QString forrester = Forrester().Ventana()->windowTitle();
    const QString causal = Influencias().Ventana()->windowTitle();
    EXPECT_FALSE(proyecto(forrester).trimmed().isEmpty()) << forrester.toStdString();
    EXPECT_EQ(proyecto(causal), proyecto(forrester)) << causal.toStdString();
    EXPECT_TRUE(causal.endsWith(QStringLiteral("[Editor Diagramas de Influencias]")))
        << causal.toStdString();
}

TEST_F(UGenerarForrester, AlActivarseVuelveElCursorYSeMuestranSusSectores)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    TFormInfluencias& f = Influencias();
    auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
    auto* sector = new TSectorInfluencia(40, 40, "Sector_1", TPropiedadesSector{});
    datos.ListaSectorI()->Add(sector);
    ObtenerVariablesGraficas(sector)->IsSelected = true;
    Ventana->Activar(f.Ventana());
    // A tool chosen, then another window in front: the sector bar belongs to that one.
    Ventana->Accion("TBnElementoI")->trigger();
    ASSERT_EQ(f.ElementoSeleccionado(), uint8_t(TTipoElemento::ElementoI));
    Ventana->Activar(Forrester().Ventana());
    EXPECT_FALSE(Ventana->BarraHerramientas("TBSector")->isVisibleTo(Ventana.get()));

    Ventana->Activar(f.Ventana());
    EXPECT_EQ(f.ElementoSeleccionado(), uint8_t(TTipoElemento::Flecha));
    EXPECT_TRUE(Ventana->Accion("TBnFlechaI")->isChecked());
    EXPECT_TRUE(Ventana->BarraHerramientas("TBSector")->isVisibleTo(Ventana.get()));
}
