/*
 * Checks how a sector's rectangle follows its two corners, what it saves and reads back, which
 * sector a list finds at a point, and where name and description are drawn. Saving goes through
 * in-memory streams, and the project attached to a stream decides whether the sector's own 100
 * bytes are written. Painting goes to a recording canvas whose calls are read back as text.
 */
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoGrabador.h"

#include <gtest/gtest.h>

namespace {

const TPropiedadesSector kRectangular = {TEstiloPluma::psDash, TDrawingTool::dtRectangle, clRed, 2,
                                         true};

// Keeps an auxiliary image installed while a painting test runs. The destructor body runs before
// Imagen is destroyed, so the pointer is cleared while its target still exists.
struct Medidas {
    TLienzoGrabador Imagen;
    Medidas() { InstalarImagenAuxiliar(&Imagen); }
    ~Medidas() { InstalarImagenAuxiliar(nullptr); }
};

}  // namespace

TEST(UElementosGraficosSector, EsquinasYMinimo)
{
    TSector s(100, 100, "S", kRectangular);
    EXPECT_EQ(s.GetVariablesGraficas().Rct, (TRectangulo{100, 100, 150, 150}));
    EXPECT_EQ(s.RectDescripcion, (TRectangulo{100, 100, 150, 150}));
    EXPECT_FALSE(s.Selected());  // the record's selection is ignored
    EXPECT_EQ(s.TipoPluma, TEstiloPluma::psDash);
    EXPECT_EQ(s.Descripcion(), "<Sin Descripci\xF3n>");

    // (60, 40) lies above and left of the origin, so the corner stops 50 pixels from it on both
    // axes: 100 + 50 = 150.
    s.SetMovePtSector({60, 40});
    EXPECT_EQ(s.MovePtSector(), (TPunto{150, 150}));
    s.SetMovePtSector({300, 200});
    s.SetOrigenSector({120, 130});  // resizes
    EXPECT_EQ(s.GetVariablesGraficas().Rct, (TRectangulo{120, 130, 300, 200}));
    EXPECT_EQ(s.RectDescripcion, (TRectangulo{120, 130, 300, 200}));
    // With this flag set the description area stops following the rectangle, so the move to (400,
    // 400) leaves it alone.
    s.SeCambioAreaDescripcion = true;
    s.RectDescripcion = {1, 2, 3, 4};
    s.SetMovePtSector({400, 400});
    EXPECT_EQ(s.RectDescripcion, (TRectangulo{1, 2, 3, 4}));

    struct Caso {
        TPunto P;
        bool EnAsa;
    };
    // The handle lies inside the corner (400, 400) and is not a full square: 11 pixels back on one
    // axis hits, 11 back on both misses, and so does one pixel beyond.
    const Caso casos[] = {{{400, 400}, true}, {{389, 400}, true}, {{389, 389}, false},
                          {{400, 389}, true}, {{401, 400}, false}, {{395, 395}, true}};
    for (const Caso& c : casos)
        EXPECT_EQ(s.EnCuadroDeSeleccion(c.P), c.EnAsa) << c.P.X << "," << c.P.Y;
}

TEST(UElementosGraficosSector, LaParteGuardadaDe100Bytes)
{
    TDatosProyectoTarvesino proyecto;
    TSector s(100, 100, "S", kRectangular);
    s.SetMovePtSector({300, 250});
    s.SeCambioAreaDescripcion = true;
    s.RectDescripcion = {110, 120, 200, 210};
    TDatosEnMemoria sinProyecto, conProyecto;
    ASSERT_TRUE(s.Guardar(sinProyecto));
    conProyecto.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(s.Guardar(conProyecto));
    EXPECT_EQ(conProyecto.Size() - sinProyecto.Size(), 100);
    const std::vector<uint8_t> b = BytesDe(conProyecto);
    // Offsets from here: pen style at 0, drawing tool at 5, the description rectangle in 16 bytes
    // from 6, its flag at 22.
    const size_t propio = size_t(sinProyecto.Size()) + 45;
    EXPECT_EQ(b[propio], uint8_t(TEstiloPluma::psDash));
    EXPECT_EQ(b[propio + 1], 2);
    EXPECT_EQ(b[propio + 5], uint8_t(TDrawingTool::dtRectangle));
    EXPECT_EQ(b[propio + 6], 110);
    EXPECT_EQ(b[propio + 22], 1);

    conProyecto.SetPosition(0);
    TListaSector lista;
    std::unique_ptr<TObjeto> o = lista.CargarElemento(0, conProyecto);
    auto* leido = dynamic_cast<TSector*>(o.get());
    ASSERT_NE(leido, nullptr);
    EXPECT_EQ(conProyecto.BytesRestantes(), 0);
    EXPECT_EQ(leido->GetVariablesGraficas().Rct, (TRectangulo{100, 100, 300, 250}));
    EXPECT_EQ(leido->RectDescripcion, (TRectangulo{110, 120, 200, 210}));
    EXPECT_TRUE(leido->SeCambioAreaDescripcion);
    EXPECT_EQ(leido->Identificador(), "S");
    TDatosEnMemoria otra;
    otra.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(leido->Guardar(otra));
    EXPECT_EQ(BytesDe(otra), b);

    // A description area of four zeros was never set: it is the sector's rectangle.
    std::vector<uint8_t> cero = b;
    // Clears just the rectangle's 16 bytes. The flag at offset 22 stays 1, yet loading must give
    // false.
    std::fill(cero.begin() + long(propio) + 6, cero.begin() + long(propio) + 22, 0);
    TDatosEnMemoria z;
    z.SetObjetoEspecialAdicional(&proyecto);
    LlenarCon(z, cero);
    TSector r(0, 0, "", {});
    ASSERT_TRUE(r.Cargar(z));
    EXPECT_FALSE(r.SeCambioAreaDescripcion);
    EXPECT_EQ(r.RectDescripcion, (TRectangulo{100, 100, 300, 250}));
}

TEST(UElementosGraficosSector, RegionesYElPrimeroDeLaLista)
{
    TListaSector lista;
    auto* a = new TSector(100, 100, "A", {TEstiloPluma::psSolid, TDrawingTool::dtEllipse, 0, 1});
    a->SetMovePtSector({200, 200});
    auto* b = new TSector(150, 150, "B", kRectangular);
    b->SetMovePtSector({250, 250});
    auto* c = new TSector(0, 0, "C", {});  // no shape: never found
    lista.Add(a);
    lista.Add(b);
    lista.Add(c);
    // (170, 170) is about 28 from the ellipse's centre (150, 150), within its radius of 50; (101,
    // 101) is about 69 away.
    EXPECT_EQ(lista.EnSector(170, 170), a);  // both: the earlier
    EXPECT_EQ(lista.EnSector(101, 101), nullptr);  // the ellipse's corner
    EXPECT_EQ(lista.EnSector(240, 240), b);
    EXPECT_EQ(lista.EnSector(10, 10), nullptr);

    // Dropped on a taken corner, a sector moves whole.
    auto* d = new TSector(150, 150, "D", kRectangular);
    // D starts on B's origin, and adding it shifts both corners by 5, which keeps the 50 by 50
    // size.
    lista.Add(d);
    EXPECT_EQ(d->GetVariablesGraficas().Rct, (TRectangulo{155, 155, 205, 205}));
}

TEST(UElementosGraficosSector, LaDescripcionFluyeDentroDeLaRegion)
{
    Medidas medidas;
    TSector s(0, 0, "S", kRectangular);
    s.SetMovePtSector({100, 80});
    s.MostrarDescripcion = true;
    s.SetDescripcion("ab\r\ncd");
    TLienzoGrabador lienzo;
    lienzo.AnchoCaracter = 6;
    lienzo.AltoTexto = 10;
    s.Pintar(lienzo, 1, false, false);
    std::vector<std::string> letras;
    for (const std::string& t : lienzo.Textos())
        if (t.rfind("StretchDraw", 0) == 0)
            letras.push_back(t);
    // Name, a, b, c, d, name again; the pair CR LF breaks the line once (10 + 3 lower).
    ASSERT_EQ(letras.size(), 6u);
    // Cells are 6 wide and 13 high: b starts where a ends, at 21, and c returns to 15 one line
    // lower, 25 + 13 = 38.
    EXPECT_EQ(letras[1], "StretchDraw(15,25,21,38,6,13)");
    EXPECT_EQ(letras[2], "StretchDraw(21,25,27,38,6,13)");
    EXPECT_EQ(letras[3], "StretchDraw(15,38,21,51,6,13)");

    // A text longer than the sector holds stops at the last line that fits.
    s.SetDescripcion(std::string(200, 'x'));
    lienzo.Limpiar();
    s.Pintar(lienzo, 1, false, false);
    size_t cuenta = 0;
    for (const std::string& t : lienzo.Textos())
        cuenta += t.rfind("StretchDraw", 0) == 0;
    // The name alone accounts for two draws, so a third proves that some of the text appeared.
    EXPECT_GT(cuenta, 2u);
    EXPECT_LT(cuenta, 200u);

    // The label's rectangle is in model pixels at every zoom.
    lienzo.Limpiar();
    s.MostrarDescripcion = false;
    s.SetIdentificador("Sect");  // 24 wide on the canvas
    s.Pintar(lienzo, 2, false, false);
    // At zoom 2 the 24 by 10 text takes 12 by 5 model pixels, centred in a width of 100: (100 -
    // 12) / 2 = 44.
    EXPECT_EQ(s.GetVariablesGraficas().RctName, (TRectangulo{44, 10, 56, 15}));
}
