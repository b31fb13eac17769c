/*
 * Feeds the statistics dialog lists of elements, sectors and connections and reads the counts back
 * from its labels. One table of rows drives both the test with a model and the test with null
 * lists, so a new row is covered by both. The buttons are tried on a dialog opened with show(),
 * which returns at once and lets the test click and look at the result itself.
 */
#include "Comunes/UFormEstadisticas.h"

#include "ApoyoDialogos.h"
#include "Comunes/UElementosDinamicos.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The caption's label name is derived from Valor by dropping the "V": "V12" goes with "Label12". A
// new row has to follow that naming.
struct TFilaVista {
    const char* Valor;
    const char* Titulo;
    const char* ConModelo; // with TModeloPrueba
};

// In the order of the value labels.
const TFilaVista kFilas[] = {
    {"V1", "Parámetros", "3"},       {"V2", "Niveles", "2"},    {"V3", "Flujos", "0"},
    {"V4", "Retardos", "0"},         {"V5", "Tablas", "0"},     {"V6", "Auxiliares", "0"},
    {"V7", "Exogenas", "0"},         {"V8", "SubModelos", "0"}, {"V9", "Clones", "0"},
    {"V12", "Total Elementos", "7"}, {"V10", "Sectores", "2"},  {"V11", "Relaciones", "1"},
};

/// 3 parameters, 2 levels, a fuzzy-system element and a material delay (kinds counted only in
/// the total, made as plain elements of their kind); 2 sectors, 1 connection.
struct TModeloPrueba {
    // The total is 3 + 2 + 2 = 7, while rows V1 to V9 add up to 5, so a total made by summing
    // those rows would be caught.
    TModeloPrueba()
    {
        for (const char* nombre : {"Tasa", "Plazo", "Meta"})
            Elementos.Add(new TParametroDinamico(nombre));
        auto* nivel = new TNivelDinamico("Stock");
        Elementos.Add(nivel);
        Elementos.Add(new TNivelDinamico("Otro"));
        Elementos.Add(new TElemento(TTipoElemento::FIS, "Difuso"));
        Elementos.Add(new TElemento(TTipoElemento::RetardoMaterial, "Transito"));
        Sectores.Add(new TObjeto);
        Sectores.Add(new TObjeto);
        // Joins "Tasa", the first element added, with the "Stock" level, whose pointer was kept
        // for this.
        Lineas.Add(new TLineaDinamico(Elementos.Get(0), nivel));
    }
    TListaElementosDinamico Elementos;
    TLista Sectores{true};
    // Holds a connection built from pointers into Elementos; being declared last it is destroyed
    // first, while those elements still exist.
    TListaLineaDinamico Lineas;
};

QString Valor(const TFormEstadisticas& F, const char* Nombre)
{
    return Hijo<QLabel>(F, Nombre)->text();
}

} // namespace

TEST(UFormEstadisticas, CuentaCadaFilaDelModelo)
{
    // The dialog is given pointers to these lists, so the model is declared first and outlives it.
    TModeloPrueba modelo;
    TFormEstadisticas f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Estadísticas del modelo"));
    EXPECT_EQ(f.size(), QSize(517, 198));
    f.SetListaElementos(&modelo.Elementos);
    f.SetListaSectores(&modelo.Sectores);
    f.SetListaLineas(&modelo.Lineas);
    for (const TFilaVista& fila : kFilas) {
        SCOPED_TRACE(fila.Valor);
        EXPECT_EQ(Valor(f, fila.Valor), QString::fromLatin1(fila.ConModelo));
        // The caption sits on the value's line.
        const auto* titulo = Hijo<QLabel>(f, (std::string("Label") + (fila.Valor + 1)).c_str());
        EXPECT_EQ(titulo->text(), QString::fromUtf8(fila.Titulo));
        EXPECT_EQ(titulo->y(), Hijo<QLabel>(f, fila.Valor)->y());
    }
    // Label12 is the caption of the total, which stands out in bold from an ordinary row such as
    // Label1.
    EXPECT_TRUE(Hijo<QLabel>(f, "Label12")->font().bold());
    EXPECT_FALSE(Hijo<QLabel>(f, "Label1")->font().bold());
}

TEST(UFormEstadisticas, SinListasMuestraCeros)
{
    TFormEstadisticas f;
    // A null list has to count as empty, the total included.
    f.SetListaElementos(nullptr);
    f.SetListaSectores(nullptr);
    f.SetListaLineas(nullptr);
    for (const TFilaVista& fila : kFilas)
        EXPECT_EQ(Valor(f, fila.Valor), QStringLiteral("0")) << fila.Valor;
}

TEST(UFormEstadisticas, LosBotones)
{
    TAyudaGrabada ayuda;
    TFormEstadisticas f;
    f.show();
    Hijo<QPushButton>(f, "BitBtn2")->click();
    EXPECT_EQ(ayuda.Contextos, std::vector<int32_t>{1084});
    // Asking for help must leave the dialog open; only BitBtn1 closes it, and it does so as
    // accepted, not rejected.
    EXPECT_TRUE(f.isVisible());
    auto* cerrar = Hijo<QPushButton>(f, "BitBtn1");
    EXPECT_EQ(cerrar->text(), QStringLiteral("&Cerrar"));
    cerrar->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST(UFormEstadisticas, NadaSeCortaConLetraMayor)
{
    EsperarCortados<TFormEstadisticas>();
}
