/*
 * Exercises links between elements and the arrows between sectors: how a link is stored in two
 * record layouts, how its border points, tangents and arrow head are computed, how it is painted,
 * clicked and listed. A link keeps its points relative to the corner of the element at that end,
 * so the tests add the corners back to compare on the diagram. CalcDraw computes these points and
 * the small rectangles that answer clicks; it needs both ends attached. Painting goes to a
 * recording canvas, and messages to a port that collects them.
 */
#include "ApoyoGrafico.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/ULinea.h"
#include "Editor/ULineaSect.h"
#include "Editor/UTrazador.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Appends V with its lowest byte first. The cast to unsigned keeps the bit pattern of a negative
// value, so -1 becomes four bytes 0xFF.
void E32(std::vector<uint8_t>& B, int32_t V)
{
    for (int i = 0; i < 4; ++i)
        B.push_back(uint8_t(uint32_t(V) >> (8 * i)));
}

// The same order in two bytes, for the older record.
void E16(std::vector<uint8_t>& B, int16_t V)
{
    B.push_back(uint8_t(uint16_t(V)));
    B.push_back(uint8_t(uint16_t(V) >> 8));
}

/// A connection record without ends and a link block with every field different.
std::vector<uint8_t> RegistroLinea(int32_t NRect = 5)
{
    // Two end indices of -1, meaning no element, and 16 zero bytes make the 24 bytes ahead of the
    // link block. The block adds up to 40 (points) + 8 (flags and NRect) + 32 (points) + 8
    // (distances) + 16 (Rect) + 16 zeros = 120. Since nearly every field has its own value, two
    // fields read in the wrong order would show.
    std::vector<uint8_t> b;
    E32(b, -1);
    E32(b, -1);
    b.resize(b.size() + 16);
    for (int32_t v : {1, 2, -3, 4, 5, 6, 7, 8, 9, 10})  // POrg, PDest, PFlDest
        E32(b, v);
    b.push_back(1);  // visible
    E32(b, NRect);
    b.push_back(1);  // selected
    b.push_back(0);  // TanOrgCalc
    b.push_back(1);  // TanDestCalc
    for (int32_t v : {11, 12, 13, 14, 15, 16, 17, 18})  // BOrg, BDest, TOrg, TDest
        E32(b, v);
    E32(b, 31);  // DOrg
    E32(b, 32);  // DDest
    for (int32_t v : {-40, -50, 60, 70})  // Rect
        E32(b, v);
    b.resize(b.size() + 16);
    return b;
}

// Collects messages instead of showing them, and answers 1 to each so that the caller goes on. It
// registers itself for its own lifetime and leaves no port installed afterwards, so two of them
// must not overlap.
class TMensajesContados : public IPuertoMensajes {
public:
    TMensajesContados() { InstalarPuertoMensajes(this); }
    ~TMensajesContados() override { InstalarPuertoMensajes(nullptr); }
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        Textos.push_back(Texto);
        return 1;
    }
    void PedirTerminar() override {}
    std::vector<std::string> Textos;
};

/// Two icons and a link between them.
struct Diagrama {
    // Rectangles of elements are left, top, width and height, so this one's centre is (100 + 20,
    // 100 + 15) = (120, 115), the point the tests pass for this end.
    TParametroPrueba Origen{TTipoElemento::Parametro, TRectangulo{100, 100, 40, 30}, "A"};
    // At the same place as Destino, so that a test can change the type of the target without
    // changing the geometry.
    TNivelPrueba Nivel{TTipoElemento::Nivel, TRectangulo{300, 250, 40, 30}, "N"};
    TParametroPrueba Destino{TTipoElemento::Parametro, TRectangulo{300, 250, 40, 30}, "B"};
};

}  // namespace

TEST(ULinea, ElBloqueDe120BytesSeLeeYSeEscribeByteAByte)
{
    const std::vector<uint8_t> bytes = RegistroLinea();
    ASSERT_EQ(bytes.size(), 24u + 120u);
    TLinea linea(nullptr, {});
    TDatosEnMemoria s;
    LlenarCon(s, bytes);
    ASSERT_TRUE(linea.Cargar(s));
    EXPECT_EQ(s.Position(), 144);
    EXPECT_EQ(linea.POrg, (TPunto{1, 2}));
    EXPECT_EQ(linea.PDest, (TPunto{-3, 4}));
    EXPECT_EQ(linea.PFlDest, (TTresPnt{TPunto{5, 6}, TPunto{7, 8}, TPunto{9, 10}}));
    EXPECT_TRUE(linea.Visible());
    EXPECT_EQ(linea.NRect(), 5);
    EXPECT_TRUE(linea.Selected());
    EXPECT_FALSE(linea.TanOrgCalc);
    EXPECT_TRUE(linea.TanDestCalc);
    EXPECT_EQ(linea.BOrg, (TPunto{11, 12}));
    EXPECT_EQ(linea.BDest, (TPunto{13, 14}));
    EXPECT_EQ(linea.TOrg, (TPunto{15, 16}));
    EXPECT_EQ(linea.TDest, (TPunto{17, 18}));
    EXPECT_EQ(linea.DOrg, 31);
    EXPECT_EQ(linea.DDest, 32);
    EXPECT_EQ(linea.Rect(), (TRectangulo{-40, -50, 60, 70}));
    // Neither flag is among the stored bytes; the load sets them, which marks the border points
    // just read as known.
    EXPECT_TRUE(linea.YaBOrg);
    EXPECT_TRUE(linea.YaBDest);
    // The small rectangles are not stored either: NRect says 5 but the array is blank until
    // CalcDraw fills it.
    EXPECT_EQ(linea.ArrRect()[0], TRectangulo{});

    TDatosEnMemoria escrito;
    ASSERT_TRUE(linea.Guardar(escrito));
    EXPECT_EQ(BytesDe(escrito), bytes);
}

TEST(ULinea, UnBloqueDanadoNoLeeFueraDeSusRectangulos)
{
    struct Caso {
        int32_t Guardado, Leido;
    };
    // NRect later bounds a walk over a fixed array, so a stored value is brought into 0 to 27:
    // 1000 gives 27 and -5 gives 0. The point test then finds nothing, as the rectangles are still
    // blank.
    for (const Caso c : {Caso{1000, 27}, Caso{-5, 0}, Caso{27, 27}}) {
        TLinea linea(nullptr, {});
        TDatosEnMemoria s;
        LlenarCon(s, RegistroLinea(c.Guardado));
        ASSERT_TRUE(linea.Cargar(s));
        EXPECT_EQ(linea.NRect(), c.Leido);
        EXPECT_FALSE(linea.PtInLine(1, 1));
    }
    std::vector<uint8_t> corto = RegistroLinea();
    // One byte short: Cargar returns false, puts the stream back where it was and leaves the link
    // unmarked. The list reports the same record by throwing TErrorFis.
    corto.pop_back();
    TLinea linea(nullptr, {});
    TDatosEnMemoria s;
    LlenarCon(s, corto);
    EXPECT_FALSE(linea.Cargar(s));
    EXPECT_EQ(s.Position(), 0);
    EXPECT_FALSE(linea.YaBOrg);

    TListaLinea lista;
    LlenarCon(s, corto);
    EXPECT_THROW((void)lista.CargarElemento(0, s), TErrorFis);
}

TEST(ULinea, ElRegistroAntiguoConCoordenadasNegativas)
{
    std::vector<uint8_t> b = {0xAB, 0xCD};  // unused
    E16(b, 3);
    E16(b, -1);
    // Each coordinate is a signed 16-bit half, X first. The cases mix signs because a half widened
    // without its sign would turn -5 into 65531; the last point of PFlDest takes both extremes of
    // the range.
    auto empacado = [&](int16_t X, int16_t Y) {
        E16(b, X);
        E16(b, Y);
    };
    empacado(-5, 7);     // POrg
    empacado(20, -30);   // PDest
    empacado(-1, -2);    // PFlDest
    empacado(3, -4);
    empacado(-32768, 32767);
    b.push_back(1);      // visible
    // More than the array holds; it is limited to 27 as in the newer record.
    E16(b, 300);         // NRect
    b.push_back(0);      // selected
    b.push_back(1);      // TanOrgCalc
    b.push_back(0);      // TanDestCalc
    empacado(-8, 9);     // BOrg
    empacado(10, -11);   // BDest
    empacado(-12, -13);  // TOrg
    empacado(14, 15);    // TDest
    E16(b, -30);         // DOrg
    E16(b, 40);          // DDest
    // 2 unused + 4 for the ends + 20 for five points + 6 for flags and NRect + 16 for four points
    // + 4 for the distances = 52.
    ASSERT_EQ(b.size(), 52u);

    TListaLinea lista;
    TDatosEnMemoria s;
    LlenarCon(s, b);
    std::unique_ptr<TLineaDinamico> leida = lista.CargarElementoTrv20(s);
    auto* linea = dynamic_cast<TLinea*>(leida.get());
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(s.Position(), 52);
    // The ends are still list positions at this stage, 3 and none; no element has been attached
    // yet.
    EXPECT_EQ(linea->IndiceOrigen(), 3);
    EXPECT_EQ(linea->IndiceDestino(), -1);
    EXPECT_EQ(linea->POrg, (TPunto{-5, 7}));
    EXPECT_EQ(linea->PDest, (TPunto{20, -30}));
    EXPECT_EQ(linea->PFlDest,
              (TTresPnt{TPunto{-1, -2}, TPunto{3, -4}, TPunto{-32768, 32767}}));
    EXPECT_TRUE(linea->Visible());
    EXPECT_EQ(linea->NRect(), 27);
    EXPECT_FALSE(linea->Selected());
    EXPECT_TRUE(linea->TanOrgCalc);
    EXPECT_FALSE(linea->TanDestCalc);
    EXPECT_EQ(linea->BOrg, (TPunto{-8, 9}));
    EXPECT_EQ(linea->BDest, (TPunto{10, -11}));
    EXPECT_EQ(linea->TOrg, (TPunto{-12, -13}));
    EXPECT_EQ(linea->TDest, (TPunto{14, 15}));
    EXPECT_EQ(linea->DOrg, -30);
    EXPECT_EQ(linea->DDest, 40);

    // A record one byte short must throw and not return a half-read link.
    b.resize(51);
    LlenarCon(s, b);
    EXPECT_THROW((void)lista.CargarElementoTrv20(s), TErrorFis);
}

TEST(ULinea, DistanciaDeLasTangentes)
{
    struct Caso {
        TRectangulo Destino;
        int32_t Distancia;
    };
    // Corners 10 apart; 199 and 99 apart: Rnd(sqrt(200^2 + 100^2) x 0.4) = Rnd(89.44).
    const Caso casos[] = {{{10, 0, 40, 30}, 30}, {{199, 99, 40, 30}, 89}, {{-201, -101, 40, 30}, 89}};
    for (const Caso& c : casos) {
        TParametroPrueba origen(TTipoElemento::Parametro, {0, 0, 40, 30}, "A");
        TParametroPrueba destino(TTipoElemento::Parametro, c.Destino, "B");
        TLinea linea(&origen, {20, 15});
        linea.SetDestino(&destino, {c.Destino.Left + 20, c.Destino.Top + 15});
        // Argument 1 computes the origin's distance and 2 the destination's; each returns the
        // value and also stores it in DOrg or DDest.
        EXPECT_EQ(linea.CalcDist(1), c.Distancia);
        EXPECT_EQ(linea.DOrg, c.Distancia);
        EXPECT_EQ(linea.CalcDist(2), c.Distancia);
        EXPECT_EQ(linea.DDest, c.Distancia);
    }
}

TEST(ULinea, PuntosDelBorde)
{
    TParametroPrueba caja(TTipoElemento::Nivel, {100, 100, 40, 30}, "N");  // centre (120, 115)
    struct Caso {
        const char* Nombre;
        TPunto Objetivo, Borde, Base;
    };
    // Objetivo is where the line heads, Borde where it leaves the box and Base the middle of the
    // arrow head's back. A target on the centre itself gives no direction, and is answered like
    // one straight above.
    const Caso casos[] = {
        {"arriba", {120, 50}, {120, 101}, {120, 93}},
        {"a la altura del centro", {120, 115}, {120, 101}, {120, 93}},
        {"abajo", {120, 200}, {120, 130}, {120, 137}},
        {"izquierda", {10, 115}, {101, 115}, {93, 115}},
        {"derecha", {300, 115}, {140, 115}, {147, 115}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TTresPnt punta{};
        EXPECT_EQ(TLinea::CalcPtInBorde(caja, c.Objetivo.X, c.Objetivo.Y, &punta), c.Borde);
        // Relative to the element.
        EXPECT_EQ(punta[1], (TPunto{c.Base.X - 100, c.Base.Y - 100}));
        // The two back corners are 8 apart. In these cases the head is parallel to an axis, so one
        // of the two terms is 0 and the sum serves both orientations.
        EXPECT_EQ(std::abs(punta[0].X - punta[2].X) + std::abs(punta[0].Y - punta[2].Y), 8);
    }

    // On an ellipse the walk stops at the first pixel outside it, on the ray.
    TParametroPrueba auxiliar(TTipoElemento::Auxiliar, {100, 100, 31, 31}, "X");
    auxiliar.Region = RegionElipse;
    // Copied so that the checks below use the same outline the walk was given.
    const TRegion elipse = *auxiliar.ObtenerRegion();
    const TPunto c = {115, 115};
    for (const TPunto objetivo : {TPunto{200, 150}, TPunto{30, 140}, TPunto{130, 0}, TPunto{90, 300}}) {
        SCOPED_TRACE(std::to_string(objetivo.X) + "," + std::to_string(objetivo.Y));
        TTresPnt punta{};
        const TPunto b = TLinea::CalcPtInBorde(auxiliar, objetivo.X, objetivo.Y, &punta);
        EXPECT_FALSE(elipse.contains(b.X, b.Y));
        // This rectangle has right and bottom edges, 100 + 31 = 131, unlike the element's, which
        // has width and height.
        EXPECT_TRUE(PuntoEnRectangulo({100, 100, 131, 131}, b.X, b.Y));
        // Same direction as the target, and one step back is inside.
        const double ox = objetivo.X - c.X, oy = objetivo.Y - c.Y;
        const double bx = b.X - c.X, by = b.Y - c.Y;
        // A positive dot product rules out the opposite side of the ellipse; the angle test then
        // checks the direction. The tolerance allows for whole pixels: at a radius of about 15,
        // one pixel is already some 0.07 radians.
        EXPECT_GT(ox * bx + oy * by, 0);
        EXPECT_NEAR(std::atan2(by, bx), std::atan2(oy, ox), 0.15);
        // The arrow's base lies 8 pixels further out, on the ray.
        const TPunto base = {punta[1].X + 100, punta[1].Y + 100};
        EXPECT_NEAR(std::hypot(base.X - b.X, base.Y - b.Y), 8, 1);
    }

    // A border point on the element's top-left corner moves one pixel right.
    TParametroPrueba punto(TTipoElemento::Parametro, {100, 100, 1, 1}, "P");
    EXPECT_EQ(TLinea::CalcPtInBorde(punto, 50, 50), (TPunto{101, 100}));
    // An element of size 0 gives a point and no division by zero.
    TParametroPrueba nada(TTipoElemento::Parametro, {100, 100, 0, 0}, "Q");
    TTresPnt punta{};
    (void)TLinea::CalcPtInBorde(nada, 50, 70, &punta);
    EXPECT_EQ(TLinea::CalcularPuntoTangente(nada, 30, {100, 100}), TPunto{});
}

TEST(ULinea, PuntaDeFlechaDeUnExtremoSuelto)
{
    // Tip at (100, 100), pointing left: the base 8 to the right.
    EXPECT_EQ(CalcularPuntaFlecha({100, 100}, {200, 100}),
              (TTresPnt{TPunto{108, 104}, TPunto{108, 100}, TPunto{108, 96}}));
    // The head opens towards the second point: the back is 8 pixels up at y = 92 and its corners
    // are 4 to each side, 96 and 104.
    EXPECT_EQ(CalcularPuntaFlecha({100, 100}, {100, 0}),
              (TTresPnt{TPunto{104, 92}, TPunto{100, 92}, TPunto{96, 92}}));
    // The same point: a tiny length instead of a division by zero.
    const TTresPnt p = CalcularPuntaFlecha({5, 5}, {5, 5});
    EXPECT_EQ(p[1], (TPunto{5, 5}));
}

TEST(ULinea, SobreGeometriaAlAzarLaCurvaCabeEnSusRectangulos)
{
    // The fixed seed repeats the same 300 layouts. Sizes start at 0, so degenerate boxes take
    // part, and boxes may overlap.
    std::mt19937 azar(20261212);
    std::uniform_int_distribution<int32_t> posicion(0, 900), tamano(0, 80), paso(-200, 200);
    int trazadas = 0;
    for (int vuelta = 0; vuelta < 300; ++vuelta) {
        SCOPED_TRACE(vuelta);
        TParametroPrueba origen(TTipoElemento::Parametro,
                                {posicion(azar), posicion(azar), tamano(azar), tamano(azar)}, "A");
        TParametroPrueba destino(TTipoElemento::Parametro,
                                 {posicion(azar), posicion(azar), tamano(azar), tamano(azar)}, "B");
        if (vuelta % 3 == 0)
            origen.Region = RegionElipse;
        const TRectangulo& o = origen.GetVariablesGraficas().Rct;
        const TRectangulo& d = destino.GetVariablesGraficas().Rct;
        TLinea linea(&origen, {o.Left + o.Right / 2, o.Top + o.Bottom / 2});
        linea.SetDestino(&destino, {d.Left + d.Right / 2, d.Top + d.Bottom / 2});
        // Every second round places the tangents by hand and the others leave them to CalcDraw.
        // Together with the ellipse on every third round, six consecutive rounds cover all the
        // combinations.
        if (vuelta % 2 == 0) {
            linea.SetTOrg({o.Left + paso(azar), o.Top + paso(azar)});
            linea.SetTDest({d.Left + paso(azar), d.Top + paso(azar)});
        }
        TMensajesContados mensajes;
        linea.CalcDraw();
        // A message here would mean that CalcDraw found no border point and gave up, and the rest
        // of the round would test nothing.
        ASSERT_TRUE(mensajes.Textos.empty());
        ++trazadas;
        ASSERT_GE(linea.NRect(), 1);
        ASSERT_LE(linea.NRect(), kRectangulosLinea);

        // Rebuilds the curve from the link's points, the first two relative to the origin's corner
        // and the others to the destination's. It ends at PFlDest[1], the back of the arrow head,
        // not at the tip.
        TTrazador curva;
        const TPunto eo = {o.Left, o.Top}, ed = {d.Left, d.Top};
        curva.CoeficientesBezier(linea.BOrg.X + eo.X, linea.BOrg.Y + eo.Y, linea.TOrg.X + eo.X,
                                 linea.TOrg.Y + eo.Y, linea.TDest.X + ed.X, linea.TDest.Y + ed.Y,
                                 linea.PFlDest[1].X + ed.X, linea.PFlDest[1].Y + ed.Y);
        // Walks 25 points, from 0 to 0.96. Each must fall in some small rectangle, or there would
        // be gaps along the link where a click is missed.
        for (int i = 0; i * 0.04 < 1; ++i) {
            const int32_t x = int32_t(std::trunc(curva.BezierX(i * 0.04)));
            const int32_t y = int32_t(std::trunc(curva.BezierY(i * 0.04)));
            EXPECT_TRUE(linea.PtInLine(x, y)) << i;
        }
        // The tip lies beyond the end of the curve, so it is checked separately.
        EXPECT_TRUE(linea.PtInLine(linea.BDest.X + ed.X, linea.BDest.Y + ed.Y));
    }
    EXPECT_EQ(trazadas, 300);
}

TEST(ULinea, UnaLineaCargadaRehaceLosMismosRectangulos)
{
    Diagrama dg;
    TLinea linea(&dg.Origen, {120, 115});
    linea.SetDestino(&dg.Destino, {320, 265});
    linea.SetTOrg({200, 90});
    linea.CalcDraw();
    // Enough rectangles for the comparison below to mean something.
    ASSERT_GT(linea.NRect(), 3);
    TDatosEnMemoria s;
    ASSERT_TRUE(linea.Guardar(s));

    s.SetPosition(0);
    TLinea cargada(nullptr, {});
    ASSERT_TRUE(cargada.Cargar(s));
    // Both ends have to be attached before CalcDraw: the link was loaded without elements, and
    // with no origin nothing is computed.
    cargada.SetOrigen(&dg.Origen);
    // Qualified to call the base class's version, which takes the element alone; the one in TLinea
    // also takes a point, and the loaded points are to be kept.
    cargada.TLineaDinamico::SetDestino(&dg.Destino);
    cargada.CalcDraw();
    EXPECT_EQ(cargada.NRect(), linea.NRect());
    EXPECT_EQ(cargada.ArrRect(), linea.ArrRect());
    EXPECT_EQ(cargada.BOrg, linea.BOrg);
    // The tangent was set at (200, 90) on the diagram; relative to the origin's corner (100, 100)
    // that is (100, -10).
    EXPECT_EQ(cargada.TOrg, (TPunto{100, -10}));

    // Painting a loaded link uses its stored points: the curve does not move.
    TLienzoGrabador lienzo;
    cargada.Pintar(lienzo, 1, false, false);
    EXPECT_EQ(cargada.ArrRect(), linea.ArrRect());
}

TEST(ULinea, CalcDrawSinPuntoDeBordeAvisa)
{
    TMensajesContados mensajes;
    TLinea suelta(nullptr, {});
    suelta.CalcDraw();  // no origin: nothing to compute, nothing to say
    EXPECT_TRUE(mensajes.Textos.empty());

    // An end without graphic state has no border point.
    TParametroDinamico sinGraficos("A");
    TParametroPrueba destino(TTipoElemento::Parametro, {300, 250, 40, 30}, "B");
    TLinea linea(&sinGraficos, {0, 0});
    linea.SetDestino(&destino, {320, 265});
    linea.CalcDraw();
    ASSERT_EQ(mensajes.Textos.size(), 1u);
    // Compared as a prefix, because more text may follow the message. The origin's failure gives
    // message 1009 and the destination's, further down, 1010.
    EXPECT_EQ(mensajes.Textos[0].rfind(TextoMensaje(1009), 0), 0u);
    // A link that could not be computed has no small rectangles, so no click finds it.
    EXPECT_EQ(linea.NRect(), 0);

    TParametroPrueba origen(TTipoElemento::Parametro, {100, 100, 40, 30}, "C");
    TLinea otra(&origen, {120, 115});
    otra.SetDestino(&sinGraficos, {0, 0});
    otra.CalcDraw();
    ASSERT_EQ(mensajes.Textos.size(), 2u);
    EXPECT_EQ(mensajes.Textos[1].rfind(TextoMensaje(1010), 0), 0u);
    EXPECT_EQ(otra.NRect(), 0);
}

TEST(ULinea, ColorYTrazoSegunElDestino)
{
    Diagrama dg;
    struct Caso {
        TElemento* Destino;
        TColor Color;
        TEstiloPluma Estilo;
    };
    // The target's type decides: a link that ends in a level is red and dotted, one that ends in a
    // parameter blue and solid.
    const Caso casos[] = {{&dg.Destino, clBlue, TEstiloPluma::psSolid},
                          {&dg.Nivel, clRed, TEstiloPluma::psDot}};
    for (const Caso& c : casos) {
        TLinea linea(&dg.Origen, {120, 115});
        linea.SetDestino(c.Destino, {320, 265});
        TLienzoGrabador lienzo;
        linea.Pintar(lienzo, 1, false, false);
        EXPECT_TRUE(linea.FuePintado());
        ASSERT_FALSE(lienzo.Primitivas().empty());
        EXPECT_EQ(lienzo.Primitivas()[0].Pen.Color, c.Color);
        EXPECT_EQ(lienzo.Primitivas()[0].Pen.Estilo, c.Estilo);
        // The arrow head: four strokes with a solid pen, ending at the tip's base.
        const std::vector<TPrimitiva>& p = lienzo.Primitivas();
        // The head stays solid even when the curve is dotted.
        EXPECT_EQ(p.back().Pen.Estilo, TEstiloPluma::psSolid);

        TLienzoGrabador borrado;
        // With the last argument true the link is erased by drawing it again in the window's
        // colour. The primitives must be the same ones, or parts of the link would stay on the
        // screen.
        linea.Pintar(borrado, 1, false, true);
        EXPECT_EQ(borrado.Textos(), lienzo.Textos());
        EXPECT_EQ(borrado.Primitivas()[0].Pen.Color, clWindow);
    }

    TLinea invisible(&dg.Origen, {120, 115});
    invisible.SetDestino(&dg.Destino, {320, 265});
    invisible.SetVisible(false);
    TLienzoGrabador lienzo;
    invisible.Pintar(lienzo, 1, false, false);
    // FuePintado tells whether the last Pintar drew the link, so it must be false here and not
    // just leave the canvas empty.
    EXPECT_FALSE(invisible.FuePintado());
    EXPECT_TRUE(lienzo.Primitivas().empty());
}

TEST(ULinea, UnaLineaEnParteVisibleSePinta)
{
    Diagrama dg;
    TLinea linea(&dg.Origen, {120, 115});
    linea.SetDestino(&dg.Destino, {320, 265});
    // Never computed: it counts as visible.
    EXPECT_TRUE(linea.SeIntersectaCon({0, 0, 10, 10}, 1));
    EXPECT_TRUE(linea.EstaDentroDe({0, 0, 10, 10}));
    linea.CalcDraw();
    const TRectangulo r = linea.Rect();
    const TRectangulo a = linea.ArrRect()[0];
    // A clip rectangle of 2 x 2 inside one hit rectangle: no hit rectangle lies wholly in it.
    const TRectangulo esquina = {a.Left + 1, a.Top + 1, a.Left + 3, a.Top + 3};
    EXPECT_TRUE(linea.SeIntersectaCon(esquina, 1));
    EXPECT_FALSE(linea.SeIntersectaCon({0, 0, 50, 50}, 1));
    // The rectangle is in zoomed pixels. At zoom 2 the small rectangle's corner is at twice its
    // coordinates, so the clip is placed from there.
    EXPECT_TRUE(linea.SeIntersectaCon({2 * a.Left + 1, 2 * a.Top + 1, 2 * a.Left + 3, 2 * a.Top + 3}, 2));
    // SeIntersectaCon is satisfied by any overlap, while EstaDentroDe wants the whole link inside:
    // its own bounding rectangle passes and the 2 x 2 corner does not.
    EXPECT_TRUE(linea.EstaDentroDe(r));
    EXPECT_FALSE(linea.EstaDentroDe(esquina));

    TLienzoGrabador lienzo;
    lienzo.EstablecerRecorte(esquina);
    // With the third argument true, a link that does not touch the canvas's clip rectangle is
    // skipped. The second call, with the clip far away, must also reset FuePintado.
    linea.Pintar(lienzo, 1, true, false);
    EXPECT_TRUE(linea.FuePintado());
    lienzo.EstablecerRecorte({0, 0, 50, 50});
    lienzo.Limpiar();
    linea.Pintar(lienzo, 1, true, false);
    EXPECT_FALSE(linea.FuePintado());
    EXPECT_TRUE(lienzo.Primitivas().empty());
}

TEST(ULinea, AsasDeSeleccion)
{
    Diagrama dg;
    TLinea linea(&dg.Origen, {120, 115});
    linea.SetDestino(&dg.Destino, {320, 265});
    linea.CalcDraw();
    // Corners of the two elements. Border and tangent points are stored relative to them, the
    // origin's two to eo and the destination's two to ed.
    const TPunto eo = {100, 100}, ed = {300, 250};
    const TPunto bo = {linea.BOrg.X + eo.X, linea.BOrg.Y + eo.Y};
    const TPunto bd = {linea.BDest.X + ed.X, linea.BDest.Y + ed.Y};
    const TPunto to = {linea.TOrg.X + eo.X, linea.TOrg.Y + eo.Y};
    const TPunto td = {linea.TDest.X + ed.X, linea.TDest.Y + ed.Y};
    struct Caso {
        TPunto P;
        TTipoPunto Tipo;
        TCuadroLinea Cuadro;
    };
    const Caso casos[] = {
        {bo, TTipoPunto::BordeOrg, TCuadroLinea::clBordeOrigen},
        {{bo.X - 4, bo.Y + 3}, TTipoPunto::BordeOrg, TCuadroLinea::clBordeOrigen},
        {bd, TTipoPunto::BordeDest, TCuadroLinea::clBordeDestino},
        {to, TTipoPunto::TangOrg, TCuadroLinea::clTangOrigen},
        {td, TTipoPunto::TangDest, TCuadroLinea::clTangDestino},
        {{0, 0}, TTipoPunto::Ninguno, TCuadroLinea::clNinguno},
    };
    for (const Caso& c : casos) {
        // Two functions answer the same question with different enumerations, so they are checked
        // side by side. A handle reaches 4 pixels from its point, which is why (-4, +3) still
        // counts.
        EXPECT_EQ(linea.InRctSelect(c.P), c.Tipo);
        EXPECT_EQ(linea.EnCuadroDeSeleccion(c.P), c.Cuadro);
    }
    const TRectangulo antes = linea.Rect();
    // Widens Rect to take in the handles and their 4 pixels, as the tangent points can lie well
    // away from the curve.
    linea.CalcDrawSelect();
    const TRectangulo despues = linea.Rect();
    EXPECT_LE(despues.Left, std::min({bo.X, to.X, td.X, bd.X}) - 4);
    EXPECT_GE(despues.Bottom, std::max({bo.Y, to.Y, td.Y, bd.Y}) + 4);
    EXPECT_LE(despues.Left, antes.Left);

    // Selected, the link draws its handles: dotted arms and four filled squares.
    linea.SetSelected(true);
    TLienzoGrabador lienzo;
    linea.Pintar(lienzo, 1, false, false);
    const std::vector<TPrimitiva>& p = lienzo.Primitivas();
    // Guards the index p.size() - 5 below, which would wrap round on a shorter list.
    ASSERT_GE(p.size(), 6u);
    EXPECT_EQ(p.back().Texto, "Rectangle(" + std::to_string(bd.X - 4) + "," +
                                  std::to_string(bd.Y - 4) + "," + std::to_string(bd.X + 4) +
                                  "," + std::to_string(bd.Y + 4) + ")");
    // The last four primitives are the squares, the destination's border being the final one; the
    // one before them is a dotted arm.
    EXPECT_EQ(p[p.size() - 5].Pen.Estilo, TEstiloPluma::psDot);
}

TEST(ULinea, UnEnlaceSinDestinoSigueAlRaton)
{
    TParametroPrueba origen(TTipoElemento::Parametro, {100, 100, 40, 30}, "A");
    TLinea linea(&origen, {120, 115});
    EXPECT_EQ(linea.POrg, (TPunto{20, 15}));
    linea.SetDestino(nullptr, {400, 115});
    // Without an element there is no corner to subtract, so the point stays in diagram
    // coordinates, while POrg above is relative: 120 - 100 = 20 and 115 - 100 = 15.
    EXPECT_EQ(linea.PDest, (TPunto{400, 115}));
    TLienzoGrabador lienzo;
    linea.Pintar(lienzo, 1, false, false);
    EXPECT_TRUE(linea.FuePintado());
    // The head's tip is the mouse; its base 8 pixels back towards the curve.
    EXPECT_EQ(linea.PFlDest[1], (TPunto{392, 115}));
    const std::vector<std::string> t = lienzo.Textos();
    ASSERT_GE(t.size(), 3u);
    // The head's last stroke goes from a back corner, 4 pixels below the axis at 115 + 4 = 119, to
    // the tip.
    EXPECT_EQ(t.back(), "Line(392,119,400,115)");
}

TEST(ULinea, LaListaDeEnlaces)
{
    Diagrama dg;
    // Declared after the diagram and therefore destroyed before it, while the elements its links
    // point to still exist.
    TListaLinea lista;
    auto* a = new TLinea(&dg.Origen, {120, 115});
    a->SetDestino(&dg.Destino, {320, 265});
    auto* b = new TLinea(&dg.Destino, {320, 265});
    b->SetDestino(&dg.Origen, {120, 115});
    ASSERT_EQ(lista.Add(a), 0);
    ASSERT_EQ(lista.Add(b), 1);
    EXPECT_EQ(lista.TheSelected(), nullptr);
    EXPECT_EQ(lista.AnSelected(), nullptr);
    b->SetSelected(true);
    EXPECT_EQ(lista.TheSelected(), b);
    EXPECT_EQ(lista.NumeroElementosSeleccionados(), 1);
    lista.SeleccionarTodo();
    EXPECT_EQ(lista.NumeroElementosSeleccionados(), 2);
    EXPECT_EQ(lista.AnSelected(), a);
    // TheSelected answers for a single selection, so it is null with two links selected as it was
    // with none; AnSelected gives the first one selected.
    EXPECT_EQ(lista.TheSelected(), nullptr);
    lista.DeSeleccionarTodo();
    EXPECT_EQ(lista.NumeroElementosSeleccionados(), 0);
    // Nothing selected, nothing stamped: a painter keeping its measures keeps them.
    const uint64_t sello = a->Sello();
    lista.DeSeleccionarTodo();
    EXPECT_EQ(a->Sello(), sello);

    // Clicks are resolved with the small rectangles, which do not exist until CalcDraw has run.
    a->CalcDraw();
    b->CalcDraw();
    const TRectangulo r = a->ArrRect()[0];
    EXPECT_EQ(lista.InLinea(r.Left + 3, r.Top + 3), a);
    EXPECT_EQ(lista.InLinea(-100, -100), nullptr);
}

TEST(ULineaSect, DosSectoresLadoALado)
{
    // Sectors use right and bottom edges in their rectangle, not width and height: the gap between
    // these two runs from x = 100 to 200.
    TParametroPrueba izquierdo(TTipoElemento::Sector, {0, 0, 100, 100}, "S1");
    TParametroPrueba derecho(TTipoElemento::Sector, {200, 0, 300, 100}, "S2");
    TLineaSect flecha(&izquierdo, &derecho);
    // The middle of the gap, used as the target from both sides so that the two border points end
    // up at the same height.
    const TPunto objetivo = {150, 50};
    flecha.SetPtOrigen(TLineaSect::CalcPtInBorde(izquierdo, objetivo.X, objetivo.Y));
    flecha.SetPtDestino(TLineaSect::CalcPtInBorde(derecho, objetivo.X, objetivo.Y, &flecha.PFlDest));
    // Horizontal between the facing edges; the tip touches the right sector's edge.
    EXPECT_EQ(flecha.PtOrigen().Y, flecha.PtDestino().Y);
    // Both points are the first pixel outside their sector: 100 is past the left one's last
    // column, 99, and 199 is just before the right one's first.
    EXPECT_EQ(flecha.PtOrigen().X, 100);
    EXPECT_EQ(flecha.PtDestino().X, 199);
    EXPECT_FALSE(PuntoEnRectangulo({200, 0, 300, 100}, flecha.PtDestino().X, flecha.PtDestino().Y));
    // The base lies outside, 8 pixels back towards the origin.
    EXPECT_EQ(flecha.PFlDest[1], (TPunto{191, flecha.PtDestino().Y}));

    TLienzoGrabador lienzo;
    // Even with the last argument true the arrow is black, whereas a link would be drawn in the
    // window's colour.
    flecha.Pintar(lienzo, 3, true, true);
    EXPECT_EQ(lienzo.Textos().size(), 5u);
    EXPECT_EQ(lienzo.Primitivas()[0].Pen.Color, clBlack);
    // With the tip outside the visible part only the strokes ending inside are drawn.
    lienzo.Limpiar();
    // The visible part ends at 195, short of the tip at 199 but beyond the back at 191.
    lienzo.EstablecerRecorte({0, 0, 195, 200});
    flecha.Pintar(lienzo, 1, false, false);
    EXPECT_EQ(lienzo.Textos().size(), 4u);

    // Never stored.
    TDatosEnMemoria s;
    EXPECT_FALSE(flecha.Guardar(s));
    EXPECT_EQ(s.Size(), 0);
}

TEST(ULineaSect, ElBordeDeUnSectorRedondo)
{
    TParametroPrueba sector(TTipoElemento::Sector, {0, 0, 101, 101}, "S");
    sector.Region = [](const TRectangulo& R) { return TRegion::Elipse(R); };
    // Towards the upper right: the point leaves the circle well inside its box's corner.
    const TPunto b = TLineaSect::CalcPtInBorde(sector, 200, -100);
    EXPECT_FALSE(sector.ObtenerRegion()->contains(b.X, b.Y));
    // The circle's centre and radius are both 50.5. The box's corner is about 71 from the centre,
    // so a point found on the box and not on the circle would fail; 2 pixels allow for rounding
    // and for the step outside.
    EXPECT_NEAR(std::hypot(b.X - 50.5, b.Y - 50.5), 50.5, 2);
    // Its origin corner is moved a pixel right.
    TParametroPrueba diminuto(TTipoElemento::Sector, {10, 10, 10, 10}, "T");
    EXPECT_EQ(TLineaSect::CalcPtInBorde(diminuto, 0, 0), (TPunto{11, 10}));
}
