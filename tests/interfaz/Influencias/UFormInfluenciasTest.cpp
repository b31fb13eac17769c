// The influence window: its views, its settings block and its entries; and generating
// stock-and-flow elements from it through the real main window.
#include "../Principal/ApoyoPrimeraHora.h"
#include "Comunes/UDatosMemoria.h"
#include "Editor/UMapaSectores.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UEditorInfluencias.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormInfluencias.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UVistasInfluenciaQt.h"
#include "Impresion/UImpresionProyecto.h"
#include "Impresion/UImpresoraVirtual.h"
#include "Impresion/UPaginaBmp.h"
#include "Editor/UPropiedadesGraficas.h"

#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_EQ(m.Celda(2, 1), "+");  // A (through its clone) -> B
    EXPECT_EQ(m.Celda(1, 2), "-");  // B -> A
    EXPECT_EQ(m.Celda(2, 3), "");   // C -> B, no sign
    EXPECT_EQ(m.Celda(0, 3), "C");
    // A second switch shows the same matrix, and a change shows in the next one.
    f.SetTipoVista(viMatriz);
    EXPECT_EQ(m.rowCount(), 4);
    e.Datos->ListaElementosI()->Add(new TElementoInfluencia(400, 400, "D"));
    f.SetTipoVista(viMatriz);
    EXPECT_EQ(m.rowCount(), 5);

    f.SetTipoVista(viDescripciones);
    EXPECT_EQ(Visible(f), f.Descripciones());
    ASSERT_EQ(f.Descripciones()->count(), 15);  // five groups with D
    EXPECT_EQ(f.Descripciones()->item(1)->text(), " = uno    dos");
    EXPECT_EQ(f.Descripciones()->item(9)->data(Qt::UserRole).toInt(), 4);  // C, after the clone
    EXPECT_EQ(e.A->Descripcion(), "uno\r\ndos");

    f.SetTipoVista(viGenerar);
    TVLEGenerarF& g = *f.ListaGenerar();
    EXPECT_TRUE(g.isVisible() || !f.Ventana()->isVisible());
    ASSERT_EQ(g.rowCount(), 4);
    auto* lista = qobject_cast<QComboBox*>(g.cellWidget(1, 1));  // B touches a material line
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
}
