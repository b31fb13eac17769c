/*
 * Checks the data behind the influence views without opening a window. The window block is written
 * to a memory stream, rewound and read back, including foreign headers, short data and unusable
 * zooms. The relations matrix and the rows for generating stock-and-flow elements are computed
 * from small diagrams in which clones and loop markers get no row of their own. The last tests
 * turn the same element list into description rows and into exported text, compared byte for byte.
 */
#include "Influencias/UVistasInfluencia.h"

#include "../Comunes/ApoyoProyecto.h"
#include "ApoyoInfluencias.h"
#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace apoyo_influencias;

namespace {

// ---------------------------------------------------------------------------------------------
// The window's block

TEST(BloqueVentanaInfluencias, IdaYVueltaEnCientoCincuentaYSieteBytes)
{
    TBloqueVentanaInfluencias b;
    // Different values in the bounds and scroll fields make a swap of two fields show up when the
    // block is read back.
    b.Top = 11, b.Left = 22, b.Height = 333, b.Width = 444;
    b.ScrollVertical = 55, b.ScrollHorizontal = 66;
    b.Vista = viMatriz;
    b.Zoom = 1.5f;
    b.Marcadores[0] = 3;
    // 0 is a real bookmark and must come back as 0, distinct from the -1 of an empty one.
    b.Marcadores[9] = 0;
    TDatosEnMemoria s;
    EscribirBloqueInfluencias(s, b);
    const std::vector<uint8_t>& bytes = s.Datos();
    ASSERT_EQ(bytes.size(), size_t(kTamanoBloqueInfluencias));
    // The header is the text's length, 20, in the first two bytes, followed by its 20 characters
    // at offsets 2 to 21.
    EXPECT_EQ(bytes[0], 20);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 22), "Diagrama Influencias");
    // The offsets are part of the stored format: the view is the byte at 47, the zoom takes 48 to
    // 51 and the bookmarks start at 52 with 4 bytes each. Offset 56 is therefore the first byte of
    // Marcadores[1], and ten bookmarks end at 92, leaving 65 bytes up to 157.
    EXPECT_EQ(bytes[47], viMatriz);
    // An empty bookmark is -1; the block closes with 65 zeros.
    EXPECT_EQ(bytes[56], 0xFF);
    EXPECT_EQ(std::count(bytes.end() - 65, bytes.end(), 0), 65);

    // Writing leaves the stream at its end, so it has to be rewound before reading.
    s.SetPosition(0);
    const TLecturaBloqueInfluencias l = LeerBloqueInfluencias(s);
    EXPECT_TRUE(l.CabeceraValida);
    EXPECT_EQ(l.EstadoVentana, 0);
    // Limites is optional; the test must stop here if it is empty, because the next line
    // dereferences it. Its order is top, left, height, width.
    ASSERT_TRUE(l.Limites);
    EXPECT_EQ(*l.Limites, (std::array<int32_t, 4>{11, 22, 333, 444}));
    EXPECT_EQ(l.ScrollVertical, 55);
    EXPECT_EQ(l.ScrollHorizontal, 66);
    EXPECT_EQ(l.Vista, viMatriz);
    EXPECT_EQ(l.Zoom, 1.5f);
    EXPECT_EQ(l.Marcadores[0], 3);
    EXPECT_EQ(l.Marcadores[1], -1);
    EXPECT_EQ(l.Marcadores[9], 0);
}

TEST(BloqueVentanaInfluencias, MinimizadaOMaximizadaConservaLosLimitesActuales)
{
    // For these two states the bounds are in the block but are not handed over, so a caller has
    // nothing to apply and can leave its own bounds as they are.
    for (uint8_t estado : {uint8_t(1), uint8_t(2)}) {
        TBloqueVentanaInfluencias b;
        b.EstadoVentana = estado;
        b.Top = 7;
        TDatosEnMemoria s;
        EscribirBloqueInfluencias(s, b);
        s.SetPosition(0);
        const TLecturaBloqueInfluencias l = LeerBloqueInfluencias(s);
        EXPECT_EQ(l.EstadoVentana, estado);
        EXPECT_FALSE(l.Limites) << int(estado);
        // What follows the bounds is still in its place.
        EXPECT_EQ(l.Vista, viDiagrama);
        EXPECT_EQ(l.Zoom, 1.0f);
    }
}

TEST(BloqueVentanaInfluencias, OtraCabeceraSoloDaLosMarcadores)
{
    // The bookmarks are taken from the bytes right after a foreign header.
    TBytes b;
    // After a header with another text the three integers are read as bookmarks 0, 1 and 2. The
    // stream ends there, so bookmark 3 has no value, which is different from the -1 read for
    // bookmark 1. The 99 comes through as it stands: the reader does not check it against any list
    // of elements.
    b.Cadena("Diagrama Forrester").I32(2).I32(-1).I32(99);
    TDatosEnMemoria s;
    s.EscribirPuntero(b.B.data(), int64_t(b.B.size()));
    s.SetPosition(0);
    TLecturaBloqueInfluencias l = LeerBloqueInfluencias(s);
    EXPECT_FALSE(l.CabeceraValida);
    EXPECT_FALSE(l.EstadoVentana);
    EXPECT_FALSE(l.Zoom);
    EXPECT_EQ(l.Marcadores[0], 2);
    EXPECT_EQ(l.Marcadores[1], -1);
    EXPECT_EQ(l.Marcadores[2], 99);
    EXPECT_FALSE(l.Marcadores[3]);

    // A block that ends right after its header has no bookmarks at all.
    TDatosEnMemoria corto;
    TBytes solo;
    solo.Cadena("otra");
    corto.EscribirPuntero(solo.B.data(), int64_t(solo.B.size()));
    corto.SetPosition(0);
    l = LeerBloqueInfluencias(corto);
    for (const auto& m : l.Marcadores)
        EXPECT_FALSE(m);
}

TEST(BloqueVentanaInfluencias, UnZoomImposibleNoSeAplica)
{
    // The writer stores these values unchanged and the reader refuses them by leaving Zoom empty.
    // NaN needs its own case because comparisons with it are false, so a test of the form "below
    // the minimum or above the maximum" would let it through.
    for (float zoom : {0.0f, -1.0f, 50.0f, std::numeric_limits<float>::quiet_NaN()}) {
        TBloqueVentanaInfluencias b;
        b.Zoom = zoom;
        TDatosEnMemoria s;
        EscribirBloqueInfluencias(s, b);
        s.SetPosition(0);
        EXPECT_FALSE(LeerBloqueInfluencias(s).Zoom) << zoom;
    }
}

// ---------------------------------------------------------------------------------------------
// The relations matrix

/// Elements A, loop marker L, B, clone A' of A and C, with A' -> B positive, B -> A negative,
/// C -> A without sign and B -> L positive.
struct TMatrizEjemplo {
    // The constructor replaces D.Datos, so the nodes to use are this struct's own pointers; D.A
    // does not belong to the new list.
    TDiagrama D;  // only its data object: the fixture builds its own nodes
    TElementoInfluencia* A = new TElementoInfluencia(10, 10, "A");
    TCicloInfluencia* L = new TCicloInfluencia(100, 10, "Ciclo_1");
    TElementoInfluencia* B = new TElementoInfluencia(200, 10, "B");
    TClonInfluencia* A2 = nullptr;
    TElementoInfluencia* C = new TElementoInfluencia(300, 100, "C");

    TMatrizEjemplo()
    {
        D.Datos = CrearDatosProyectoInfluencia();
        TListaElementosInfluencia& l = *D.Datos->ListaElementosI();
        // The list order matters to the tests: the matrix and the generation rows follow it, and C
        // is placed after the loop marker and the clone so that a row number differs from a list
        // index.
        l.Add(A);
        l.Add(L);
        l.Add(B);
        A2 = new TClonInfluencia(10, 200, A);
        l.Add(A2);
        l.Add(C);
        D.Unir(A2, B)->SetTipoInfluencia(TTipoInfluencia::tiPositiva);
        D.Unir(B, A)->SetTipoInfluencia(TTipoInfluencia::tiNegativa);
        // This line keeps its default sign, which the matrix shows as "sin signo". Being a
        // material line, it also decides the choices offered for A and C when generating elements.
        D.Unir(C, A, kLineaMaterial);
        D.Unir(B, L)->SetTipoInfluencia(TTipoInfluencia::tiPositiva);
    }
};

TEST(MatrizInfluencias, LosClonesCuentanComoSuElementoYLosCiclosNoTienenFila)
{
    TMatrizEjemplo e;
    const TMatrizInfluencias m = CalcularMatrizInfluencias(e.D.Datos->ListaElementosI());
    ASSERT_EQ(m.Nombres, (std::vector<std::string>{"A", "B", "C"}));
    // Three names plus the column that holds the row names.
    EXPECT_EQ(m.Columnas(), 4);
    // Rows are origins, columns destinations; names along both edges.
    const std::vector<std::vector<std::string>> esperado = {
        {"", "A", "B", "C"},
        {"A", "", "+", ""},
        {"B", "-", "", ""},
        {"C", "sin signo", "", ""},
    };
    for (int fila = 0; fila < 4; ++fila)
        for (int columna = 0; columna < 4; ++columna)
            EXPECT_EQ(m.Celda(columna, fila), esperado[size_t(fila)][size_t(columna)])
                << columna << "," << fila;
    // The valid columns are 0 to 3; a column past the end gives an empty text instead of failing.
    EXPECT_EQ(m.Celda(4, 1), "");
}

TEST(MatrizInfluencias, UnaLineaSinSignoSeMarcaYUnSignoLaTapa)
{
    // Lines from A (or its clone) to B, in the order drawn: a sign stands over "no sign"
    // whichever came first; signs between themselves keep the last one written.
    struct Caso {
        std::vector<std::pair<bool, TTipoInfluencia>> Lineas; // from the clone?, sign
        const char* Celda;
    };
    const auto ninguna = TTipoInfluencia::tiNinguna, mas = TTipoInfluencia::tiPositiva,
               menos = TTipoInfluencia::tiNegativa;
    // In the third case the plus replaces the earlier "sin signo"; in the fourth the unsigned line
    // comes last and must not replace the minus. In the fifth both lines have a sign, so the later
    // minus wins over the plus.
    const Caso casos[] = {
        {{{false, ninguna}}, "sin signo"},      {{{false, ninguna}, {true, ninguna}}, "sin signo"},
        {{{false, ninguna}, {true, mas}}, "+"}, {{{false, menos}, {true, ninguna}}, "-"},
        {{{false, mas}, {true, menos}}, "-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Celda);
        TDiagrama d;
        d.Datos = CrearDatosProyectoInfluencia();
        auto* a = new TElementoInfluencia(10, 10, "A");
        auto* b = new TElementoInfluencia(200, 10, "B");
        auto* clon = new TClonInfluencia(10, 200, a);
        for (TElemento* e : std::initializer_list<TElemento*>{a, b, clon})
            d.Datos->ListaElementosI()->Add(e);
        for (const auto& [desdeClon, signo] : c.Lineas)
            d.Unir(desdeClon ? static_cast<TElemento*>(clon) : a, b)->SetTipoInfluencia(signo);
        const TMatrizInfluencias m = CalcularMatrizInfluencias(d.Datos->ListaElementosI());
        EXPECT_EQ(m.Celda(2, 1), c.Celda);
        // The opposite direction, from B to A, must stay empty: a line fills one cell only.
        EXPECT_EQ(m.Celda(1, 2), "");
    }
}

TEST(MatrizInfluencias, SinElementosConNombreQuedaVacia)
{
    auto datos = CrearDatosProyectoInfluencia();
    datos->ListaElementosI()->Add(new TCicloInfluencia(0, 0, "Ciclo_1"));
    const TMatrizInfluencias m = CalcularMatrizInfluencias(datos->ListaElementosI());
    EXPECT_TRUE(m.Nombres.empty());
    // With no names even the corner cell is outside the matrix, and asking for it is still
    // allowed.
    EXPECT_EQ(m.Celda(0, 0), "");
    EXPECT_EQ(m.Celda(1, 1), "");
    EXPECT_TRUE(CalcularMatrizInfluencias(nullptr).Nombres.empty());
}

// ---------------------------------------------------------------------------------------------
// Generation of stock-and-flow elements

TEST(GenerarForrester, ListasDeEleccionSegunLineaMaterialYNombreExistente)
{
    TMatrizEjemplo e;
    // "B" is already a level of the stock-and-flow model.
    e.D.Datos->ListaElementos()->Add(new TElemento(TTipoElemento::Nivel, "B"));
    const std::vector<TFilaGenerar> filas = FilasGenerarForrester(*e.D.Datos);
    ASSERT_EQ(filas.size(), 3u);
    // A keeps its own position (10,10) and not that of its clone at (10,200). The value "=" stands
    // for a row where no type has been chosen yet.
    EXPECT_EQ(filas[0].Nombre, "A");  // reached by a material line from C
    EXPECT_EQ(filas[0].Valor, "=");
    EXPECT_EQ(filas[0].Opciones, (std::vector<std::string>{"Nivel", "Flujo"}));
    EXPECT_EQ(filas[0].X, 10);
    EXPECT_EQ(filas[0].Y, 10);
    EXPECT_EQ(filas[1].Nombre, "B");
    // A name that already exists shows the prefix of its type and offers no choices, so it cannot
    // be generated a second time from here.
    EXPECT_EQ(filas[1].Valor, "Nivel_");
    EXPECT_TRUE(filas[1].Opciones.empty());
    // Listed after a clone, C keeps its own place.
    EXPECT_EQ(filas[2].Nombre, "C");
    EXPECT_EQ(filas[2].Opciones, (std::vector<std::string>{"Nivel", "Flujo"}));
    EXPECT_EQ(filas[2].X, 300);
    EXPECT_EQ(filas[2].Y, 100);

    // The sample diagram has no material line, so its one row, for A, offers the other seven
    // types, without "Nivel" and "Flujo".
    TDiagrama sinMaterial;
    const auto otras = FilasGenerarForrester(*sinMaterial.Datos);
    ASSERT_EQ(otras.size(), 1u);
    EXPECT_EQ(otras[0].Opciones,
              (std::vector<std::string>{"Parametro", "Retardo", "Multiplicador", "Auxiliar",
                                        "Exogena", "Inicial", "Submodelo"}));
}

TEST(GenerarForrester, SoloLasFilasConTipoElegidoYElMensajeConLaCuenta)
{
    // The text must match exactly, including case. "Nivel_", the value shown for an existing name,
    // is not a type, and this is what keeps such rows out of the generation. "Inicial" is the one
    // accepted text here whose type has a different name, Valor_Anterior.
    const struct {
        const char* Valor;
        std::optional<TTipoElemento> Tipo;
    } casos[] = {{"Parametro", TTipoElemento::Parametro}, {"Nivel", TTipoElemento::Nivel},
                 {"Flujo", TTipoElemento::Flujo},         {"Inicial", TTipoElemento::Valor_Anterior},
                 {"Submodelo", TTipoElemento::Submodelo}, {"=", std::nullopt},
                 {"Nivel_", std::nullopt},                {"nivel", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : casos)
        EXPECT_EQ(TipoDeGeneracion(c.Valor), c.Tipo) << c.Valor;

    // Collects the messages shown while it exists; it is not passed to the call, so it has to be
    // created before it.
    TMensajesPrueba mensajes;
    std::vector<TFilaGenerar> filas(4);
    filas[0] = {"Poblacion", "Nivel", {}, 10, 20};
    filas[1] = {"Tomado", "Auxiliar", {}, 0, 0};
    filas[2] = {"Sin", "=", {}, 0, 0};
    filas[3] = {"Nacimientos", "Flujo", {}, 30, 40};
    std::vector<std::string> pedidos;
    // The row with "=" is dropped before the callback sees the requests, so three of the four rows
    // arrive. The callback returns how many were really created, and that number, 2, is both the
    // result and the count in the message.
    const int n = GenerarForrester(nullptr, filas, [&](const std::vector<TPedidoGenerar>& P) {
        int contador = 0;
        for (const TPedidoGenerar& p : P) {
            // The type prefix ends in an underscore, so the first request reads
            // "Poblacion:Nivel_10,20".
            pedidos.push_back(p.Nombre + ":" + PrefijoNombreElemento(p.Tipo) + std::to_string(p.X) +
                              "," + std::to_string(p.Y));
            if (p.Nombre != "Tomado") // a taken name is not counted
                ++contador;
        }
        return contador;
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(pedidos, (std::vector<std::string>{"Poblacion:Nivel_10,20", "Tomado:Auxiliar_0,0",
                                                 "Nacimientos:Flujo_30,40"}));
    EXPECT_EQ(mensajes.Textos,
              (std::vector<std::string>{"Se han generado 2 Elementos del Diagrama de Forrester"}));

    mensajes.Textos.clear();
    // With no rows a null callback is accepted, and the message is still shown, with a count of 0.
    EXPECT_EQ(GenerarForrester(nullptr, {}, nullptr), 0);
    EXPECT_EQ(mensajes.Textos,
              (std::vector<std::string>{"Se han generado 0 Elementos del Diagrama de Forrester"}));
}

// ---------------------------------------------------------------------------------------------
// Descriptions

TEST(DescripcionesInfluencia, FilasDeTresConSusEtiquetasSinTocarLasDescripciones)
{
    TDiagrama d;  // A, loop marker, clone of A
    d.A->SetDescripcion("linea uno\r\nlinea dos");
    auto* b = new TElementoInfluencia(400, 400, "B");
    d.Datos->ListaElementosI()->Add(b);
    const std::vector<TFilaDescripcion> filas = FilasDescripcion(d.Datos->ListaElementosI());
    // Three rows for each of A, the loop marker and B; the clone has none. The loop below relies
    // on this size to index filas.
    ASSERT_EQ(filas.size(), 9u);
    // The tag of a name row is the element's index in the full list, so skipped clones still
    // count. The other two rows carry fixed tags. A line break in the description becomes four
    // spaces, which keeps it on a single row.
    const std::vector<std::pair<std::string, int32_t>> esperado = {
        {"A", 0},
        {" = linea uno    linea dos", kEtiquetaDescripcion},
        {" ", kEtiquetaSeparador},
        {"Ciclo_1", 1},
        {" = ", kEtiquetaDescripcion},
        {" ", kEtiquetaSeparador},
        {"B", 3},  // after the clone at 2
        {" = ", kEtiquetaDescripcion},
        {" ", kEtiquetaSeparador}};
    for (size_t i = 0; i < esperado.size(); ++i) {
        EXPECT_EQ(filas[i].Texto, esperado[i].first) << i;
        EXPECT_EQ(filas[i].Etiqueta, esperado[i].second) << i;
    }
    // The line breaks are replaced in a copy: the element's own description must keep them.
    EXPECT_EQ(d.A->Descripcion(), "linea uno\r\nlinea dos");
    EXPECT_TRUE(FilasDescripcion(nullptr).empty());
}

TEST(DescripcionesInfluencia, TextoExportadoExacto)
{
    TDiagrama d;
    d.A->SetDescripcion("Crece\r\ncon B");
    // The export keeps line breaks as they are, unlike the rows. The \xF3 is one byte, the
    // accented o in Latin-1, so the text is not UTF-8. An empty description still leaves the space
    // after the equals sign.
    const std::string esperado = "Nombre = A :Elemento_\r\n"
                                 "   Descripci\xF3n = Crece\r\ncon B\r\n\r\n"
                                 "Nombre = Ciclo_1 :Ciclo_\r\n"
                                 "   Descripci\xF3n = \r\n\r\n";
    EXPECT_EQ(CadenaDescripciones(d.Datos->ListaElementosI()), esperado);
    EXPECT_EQ(CadenaDescripciones(nullptr), "");

    const std::filesystem::path archivo =
        std::filesystem::temp_directory_path() / "influencias3-descripciones.txt";
    ExportarDescripciones(d.Datos->ListaElementosI(), archivo);
    const std::vector<uint8_t> leido = LeerArchivoEntero(archivo, 1 << 20);
    // Reading the raw bytes back shows that the file receives the text unchanged; a newline
    // translation while writing would turn "\r\n" into "\r\r\n" on Windows.
    EXPECT_EQ(std::string(leido.begin(), leido.end()), esperado);
    std::filesystem::remove(archivo);
    // The directory does not exist, so the file cannot be created, and the failure must reach the
    // caller as an exception.
    EXPECT_THROW(ExportarDescripciones(d.Datos->ListaElementosI(), "/no/existe/x.txt"), std::exception);
}

} // namespace
