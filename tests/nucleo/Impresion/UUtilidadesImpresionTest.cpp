/*
 * Checks how text is split into lines, centred, carried over page breaks and headed, by reading
 * back the TextOut calls left on a recording canvas. Characters have a fixed width there, so each
 * expected x can be worked out by hand. The fixture gives the print utility its canvas, limits and
 * line height, and each test then changes the limits it needs. On a page break the handler may
 * replace both the canvas and the y position, and printing goes on from those.
 */
#include "Impresion/UUtilidadesImpresion.h"

#include "Comunes/UErrorProgramacion.h"
#include "Editor/ULienzoGrabador.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 units wide; a line from x 100 to 130 holds three.
struct UUtilidadesImpresion : ::testing::Test {
    UUtilidadesImpresion()
    {
        lienzo.AnchoCaracter = 10;
        u.SetCual_Canvas(&lienzo);
        u.SetMinValorHorizontalHoja(100);
        u.SetMaxValorHorizontalHoja(130);
        // Far enough down that no test breaks a page unless it lowers this limit itself.
        u.SetMaxValorVerticalHoja(10000);
        u.SetTamanoDelRetorno(50);
    }
    // Declared before u, which keeps a pointer to it, so it is destroyed after u.
    TLienzoGrabador lienzo;
    TUtilidadImpresion u;
};

}  // namespace

TEST_F(UUtilidadesImpresion, PartePorPalabrasYDelimitadores)
{
    struct Caso {
        const char* Texto;
        int32_t Derecha;
        std::vector<std::string> Lineas;
        // The y just below the last line, where the next text would go; it equals the starting y
        // when nothing was printed.
        int32_t YFinal;
    };
    // With the right edge at 130, "a+b" takes all 30 units and "*c" moves to y 50, which leaves y
    // at 100. "Dos palabras" needs 120 units: it fits in the 200 up to 300, but not in the 90 up
    // to 190. Runs of spaces shrink to one, and the space at a break is dropped.
    const Caso casos[] = {
        {"a+b*c", 130, {"TextOut(100,0,\"a+b\")", "TextOut(100,50,\"*c\")"}, 100},
        {"abc", 130, {"TextOut(100,0,\"abc\")"}, 50},
        {"abcd", 130, {"TextOut(100,0,\"abcd\")"}, 50},  // never broken inside a word
        {"Dos palabras", 300, {"TextOut(100,0,\"Dos palabras\")"}, 50},
        {"Dos palabras", 190, {"TextOut(100,0,\"Dos\")", "TextOut(100,50,\"palabras\")"}, 100},
        {"f (x)  + 1", 300, {"TextOut(100,0,\"f (x) + 1\")"}, 50},
        {"uno\r\ndos", 300, {"TextOut(100,0,\"uno\")", "TextOut(100,50,\"dos\")"}, 100},
        {"uno\r\n\r\ndos", 300, {"TextOut(100,0,\"uno\")", "TextOut(100,100,\"dos\")"}, 150},
        {"\r\ndos", 300, {"TextOut(100,50,\"dos\")"}, 100},
        {"uno\ndos", 300, {"TextOut(100,0,\"unodos\")"}, 50},  // a line feed alone prints nothing
        {"", 300, {}, 0},
        {"   ", 300, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        // All cases share one canvas, so the texts of the previous case have to go first.
        lienzo.Limpiar();
        u.SetMaxValorHorizontalHoja(c.Derecha);
        EXPECT_EQ(u.ImprimirMemo(100, 0, c.Texto), c.YFinal);
        EXPECT_EQ(lienzo.Textos(), c.Lineas);
    }
}

TEST_F(UUtilidadesImpresion, CambiaDePaginaCuandoLaLineaPasaElFondo)
{
    TLienzoGrabador otraHoja;
    int paginas = 0;
    u.SetMaxValorHorizontalHoja(300);
    u.SetMaxValorVerticalHoja(140);
    u.SetOnNuevaPagina([&](TLienzo*& Lienzo, int32_t& Y) {
        ++paginas;
        Lienzo = &otraHoja;
        Y = 20;
    });
    // A carriage return alone ends a line. After the break, "tres" is at 20 and "cuatro" at 70, so
    // the result is 120.
    EXPECT_EQ(u.ImprimirMemo(100, 50, "uno\rdos\rtres\rcuatro"), 120);
    EXPECT_EQ(paginas, 1);
    // The line at 100 takes the next line to 150, below the bottom: the rest goes on the new
    // page, from where its handler says.
    EXPECT_EQ(lienzo.Textos(),
              (std::vector<std::string>{"TextOut(100,50,\"uno\")", "TextOut(100,100,\"dos\")"}));
    EXPECT_EQ(otraHoja.Textos(),
              (std::vector<std::string>{"TextOut(100,20,\"tres\")", "TextOut(100,70,\"cuatro\")"}));
    // The utility stays on the canvas the handler gave it.
    EXPECT_EQ(u.Cual_Canvas(), &otraHoja);

    TUtilidadImpresion sinManejador;
    sinManejador.SetMaxValorVerticalHoja(10);
    // The limit itself still belongs to the page: 10 needs no new page, 11 does. Without a
    // handler, y is set to 1.
    sinManejador.YActual = 10;
    int32_t y = 77;
    EXPECT_FALSE(sinManejador.VerificarNuevaPagina(y));
    sinManejador.YActual = 11;
    EXPECT_TRUE(sinManejador.VerificarNuevaPagina(y));
    EXPECT_EQ(y, 1);
}

TEST_F(UUtilidadesImpresion, TextoCentradoONoMasALaIzquierdaQueElLimite)
{
    u.SetMaxValorHorizontalHoja(205);
    u.ImprimirTextoCentrado(7, "abcd");                // (105 - 40) / 2 = 32
    u.ImprimirTextoCentrado(8, std::string(20, 'x'));  // wider than the space
    // Normal text ignores the limits: x 3 is left of the edge at 100 and is kept.
    u.ImprimirTextoNormal(3, 4, "n");
    EXPECT_EQ(lienzo.Textos(),
              (std::vector<std::string>{"TextOut(132,7,\"abcd\")",
                                        "TextOut(100,8,\"" + std::string(20, 'x') + "\")",
                                        "TextOut(3,4,\"n\")"}));
    TUtilidadImpresion sinLienzo;
    EXPECT_THROW(sinLienzo.ImprimirMemo(0, 0, "a"), TErrorProgramacion);
}

TEST_F(UUtilidadesImpresion, EncabezadoYSuRepeticionTrasElSaltoDePagina)
{
    u.SetMinValorHorizontalHoja(200);
    u.SetMaxValorHorizontalHoja(2350);
    const TMargenes margenes{200, 200, 200, 200};
    TFuente fuente;
    fuente.Nombre = "Verdana";
    fuente.Tamano = 10;
    fuente.Negrita = true;
    int32_t pagina = 1;
    // Filled by the first header so that a later page can repeat it. It also keeps the pointer to
    // the page number, so pagina must outlive it.
    TDatosUltimaImpresion datos;
    EXPECT_EQ(
        ImprimirEncabezado(&datos, u, margenes, "Modelo", "Especial", fuente, true, &pagina, 13),
        500);
    EXPECT_EQ(pagina, 2);
    const std::vector<TPrimitiva>& p = lienzo.Primitivas();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].Texto, "TextOut(200,100,\"1\")");
    EXPECT_EQ(p[0].Font.Tamano, 10);
    EXPECT_EQ(p[1].Texto, "TextOut(1245,200,\"Modelo\")");  // 200 + (2150 - 60) / 2
    EXPECT_EQ(p[1].Font.Tamano, 14);
    EXPECT_EQ(p[2].Texto, "TextOut(1235,300,\"Especial\")");
    EXPECT_EQ(p[2].Font.Tamano, 13);
    // The titles used larger sizes, so the body font has to be back on the canvas before the text
    // below is printed.
    EXPECT_EQ(lienzo.Font.Tamano, 10);
    EXPECT_EQ(lienzo.Font.Nombre, "Verdana");
    EXPECT_TRUE(lienzo.Font.Negrita);

    // A page break: the job's handler starts the page on a new canvas, then the same header
    // with the next number, and the body starts below it.
    TLienzoGrabador nueva;
    nueva.AnchoCaracter = 10;
    int nuevas = 0;
    const TNuevaHojaEvent trabajo = [&](TLienzo*& Lienzo, int32_t& Y) {
        ++nuevas;
        Lienzo = &nueva;
        Y = 200;
    };
    // Runs the job's handler first, because the header must go on the new canvas; Y then comes
    // back as 500, below the header, instead of the 200 set by the job. Both datos and trabajo are
    // captured by reference.
    u.SetOnNuevaPagina(
        [&](TLienzo*& Lienzo, int32_t& Y) { NuevaPaginaConEncabezado(datos, trabajo, Lienzo, Y); });
    u.SetMaxValorVerticalHoja(590);
    // The line at 550 leads to 600, past the bottom at 590, so "dos" goes to 500 on the new page
    // and the result is 550.
    EXPECT_EQ(u.ImprimirMemo(200, 550, "uno\rdos"), 550);
    EXPECT_EQ(lienzo.Textos().back(), "TextOut(200,550,\"uno\")");
    EXPECT_EQ(nuevas, 1);
    EXPECT_EQ(pagina, 3);
    EXPECT_EQ(nueva.Textos(), (std::vector<std::string>{
                                  "TextOut(200,100,\"2\")", "TextOut(1245,200,\"Modelo\")",
                                  "TextOut(1235,300,\"Especial\")", "TextOut(200,500,\"dos\")"}));

    // Without page numbers nothing is counted.
    lienzo.Limpiar();
    // The page break left the utility on the other canvas.
    u.SetCual_Canvas(&lienzo);
    ImprimirEncabezado(nullptr, u, margenes, "", "", fuente, false, &pagina);
    EXPECT_EQ(pagina, 3);
    EXPECT_EQ(lienzo.Textos().size(), 2u);
}
