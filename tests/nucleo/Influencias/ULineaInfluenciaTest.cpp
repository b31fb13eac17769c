#include "ApoyoInfluencias.h"
#include "Editor/ULienzoGrabador.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace apoyo_influencias;

namespace {

std::string Linea(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    char texto[96];
    std::snprintf(texto, sizeof texto, "Line(%d,%d,%d,%d)", X1, Y1, X2, Y2);
    return texto;
}

/// The middle of the arrow head's base on the device: where the sign is drawn from.
TPunto BaseDeLaPunta(const TLineaInfluencia& L, float Zoom)
{
    const TRectangulo& r = ObtenerVariablesGraficas(L.Destino())->Rct;
    return {Escalar(L.PFlDest[1].X + r.Left, Zoom), Escalar(L.PFlDest[1].Y + r.Top, Zoom)};
}

std::vector<std::string> Pintar(TLineaInfluencia& L, float Zoom = 1, TColor Pluma = clBlack)
{
    TLienzoGrabador lienzo;
    lienzo.Pen.Color = Pluma;
    L.Pintar(lienzo, Zoom, false, false);
    return lienzo.Textos();
}

}  // namespace

TEST(ULineaInfluencia, RegistroDeVeintidosCampos)
{
    TDiagrama d;
    TLineaInfluencia& l = *d.Linea;
    l.CambiarTipoLinea(kLineaMaterial);
    l.SetPosicionSigno(TTipoPosicionSigno::tpArriba);
    TBytes b;
    b.I32(0).I32(2).Ceros(16);
    for (TPunto p : {l.POrg, l.PDest, l.PFlDest[0], l.PFlDest[1], l.PFlDest[2]})
        b.I32(p.X).I32(p.Y);
    b.I32(l.NRect()).U8(0).U8(l.TanOrgCalc).U8(l.TanDestCalc);
    for (TPunto p : {l.BOrg, l.BDest, l.TOrg, l.TDest})
        b.I32(p.X).I32(p.Y);
    b.I32(l.DOrg).I32(l.DDest);
    b.I32(l.Rect().Left).I32(l.Rect().Top).I32(l.Rect().Right).I32(l.Rect().Bottom);
    b.U8(1).Cadena("Material").Cadena("Retardo").U8(3).Ceros(16);
    EXPECT_EQ(RegistroEnInfluencias(*d.Datos, l), b.B);

    // Read back, every field in its place.
    TLineaInfluencia leida(nullptr, {}, "");
    TDatosEnMemoria s;
    TListasInfluencia listas(d.Datos->ListaElementosI(), d.Datos->ListaLineaInfluencia(),
                             d.Datos->ListaSectorI());
    s.SetObjetoEspecialAdicional(&listas);
    s.EscribirPuntero(b.B.data(), int64_t(b.B.size()));
    s.SetPosition(0);
    ASSERT_TRUE(leida.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    EXPECT_EQ(leida.IndiceDestino(), 2);
    EXPECT_EQ(leida.Lineatipo(), "Material");
    EXPECT_EQ(leida.LineaRetardo(), "Retardo");
    EXPECT_EQ(leida.TipoInfluencia(), TTipoInfluencia::tiNegativa);
    EXPECT_EQ(leida.PosicionSigno(), TTipoPosicionSigno::tpArriba);
    EXPECT_EQ(leida.BDest, l.BDest);
    EXPECT_EQ(leida.Rect(), l.Rect());
    EXPECT_TRUE(leida.YaBOrg && leida.YaBDest);

    // Every shorter record is refused.
    for (size_t n = 0; n < b.B.size(); n += 7) {
        TDatosEnMemoria c;
        c.SetObjetoEspecialAdicional(&listas);
        c.EscribirPuntero(b.B.data(), int64_t(n));
        c.SetPosition(0);
        TLineaInfluencia corta(nullptr, {}, "");
        EXPECT_FALSE(corta.Cargar(c)) << n;
    }
    // Outside an influence stream nothing is written.
    TDatosEnMemoria fuera;
    EXPECT_TRUE(l.Guardar(fuera));
    EXPECT_EQ(fuera.Size(), 0);
}

TEST(ULineaInfluencia, AgregarAUnClonYDesenlazar)
{
    TDiagrama d;
    // A -> clone of A: outgoing at A, incoming at the clone and at A.
    EXPECT_EQ(d.A->ListaSalen()->Count(), 1);
    EXPECT_EQ(d.C->ListaLlegan()->Count(), 1);
    ASSERT_EQ(d.A->ListaLlegan()->Count(), 1);
    // Adding it again changes nothing.
    EXPECT_EQ(d.Datos->ListaLineaInfluencia()->Add(d.Linea), 0);
    EXPECT_EQ(d.A->ListaLlegan()->Count(), 1);
    // A line without a destination is refused.
    TLineaInfluencia suelta(d.A, {50, 50}, "");
    EXPECT_EQ(d.Datos->ListaLineaInfluencia()->Add(&suelta), -1);
    // Every copy goes.
    d.C->InsDestLine(d.Linea);
    TListaLineaInfluencia::Desenlazar(*d.Linea);
    EXPECT_EQ(d.A->ListaSalen()->Count(), 0);
    EXPECT_EQ(d.A->ListaLlegan()->Count(), 0);
    EXPECT_EQ(d.C->ListaLlegan()->Count(), 0);
}

TEST(ULineaInfluencia, SeleccionYClic)
{
    TDiagrama d;
    TLineaInfluencia* segunda = d.Unir(d.L, d.A);
    TListaLineaInfluencia& lista = *d.Datos->ListaLineaInfluencia();
    EXPECT_LE(d.Linea->NRect(), kRectangulosLinea);
    const TRectangulo r = d.Linea->ArrRect()[3];
    EXPECT_EQ(lista.InLinea((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), d.Linea);
    EXPECT_EQ(lista.InLinea(1000, 1000), nullptr);
    EXPECT_EQ(lista.TheSelected(), nullptr);
    segunda->SetSelected(true);
    EXPECT_EQ(lista.TheSelected(), segunda);
    lista.PonerTodosLosElementosConSeleccion(true);
    EXPECT_EQ(lista.TheSelected(), nullptr);
    EXPECT_EQ(lista.AnSelected(), d.Linea);
    lista.UnSelect();
    EXPECT_EQ(lista.AnSelected(), nullptr);
}

TEST(ULineaInfluencia, ColorSegunElTipo)
{
    struct Caso {
        const char* Tipo;
        TColor Esperado;
    };
    const Caso casos[] = {{"Material", clBlack}, {"Informacion", clBlue}, {"", clRed}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Tipo);
        TDiagrama d;
        d.Linea->CambiarTipoLinea(c.Tipo);
        TLienzoGrabador lienzo;
        lienzo.Pen.Color = clRed;  // what was drawn before left a red pen
        lienzo.Pen.Estilo = TEstiloPluma::psDot;
        d.Linea->Pintar(lienzo, 1, false, false);
        ASSERT_FALSE(lienzo.Primitivas().empty());
        for (const TPrimitiva& p : lienzo.Primitivas()) {
            EXPECT_EQ(p.Pen.Color, c.Esperado) << p.Texto;
            EXPECT_EQ(p.Pen.Estilo, TEstiloPluma::psSolid);
        }
        EXPECT_TRUE(d.Linea->FuePintado());
    }
}

TEST(ULineaInfluencia, ElSignoEnSusOchoPosiciones)
{
    // From the base of the arrow head (x, y), d = 10 at zoom 1: the minus, then the plus's
    // vertical stroke through the minus's middle.
    struct Caso {
        TTipoPosicionSigno Posicion;
        int32_t X1, X2, Y;  // the minus, relative to (x, y)
    };
    const Caso casos[] = {
        {TTipoPosicionSigno::tpAbajo, -5, 5, 10},
        {TTipoPosicionSigno::tpAbajoDerecha, 10, 20, 10},
        {TTipoPosicionSigno::tpAbajoIzquierda, -10, -20, 10},
        {TTipoPosicionSigno::tpArriba, -5, 5, -10},
        {TTipoPosicionSigno::tpArribaDerecha, 10, 20, -10},
        {TTipoPosicionSigno::tpArribaIzquierda, -10, -20, -10},
        {TTipoPosicionSigno::tpDerecha, 10, 20, 0},
        {TTipoPosicionSigno::tpIzquierda, -10, -20, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.Posicion));
        TDiagrama d;
        d.Linea->Cambiarretardo("");
        d.Linea->SetPosicionSigno(c.Posicion);
        d.Linea->SetTipoInfluencia(TTipoInfluencia::tiPositiva);
        const std::vector<std::string> mas = Pintar(*d.Linea);
        const TPunto p = BaseDeLaPunta(*d.Linea, 1);
        const int32_t mx = p.X + (c.X1 + c.X2) / 2, y = p.Y + c.Y;
        ASSERT_GE(mas.size(), 2u);
        EXPECT_EQ(mas[mas.size() - 2], Linea(p.X + c.X1, y, p.X + c.X2, y));
        EXPECT_EQ(mas.back(), Linea(mx, y - 5, mx, y + 5));

        d.Linea->SetTipoInfluencia(TTipoInfluencia::tiNegativa);
        const std::vector<std::string> menos = Pintar(*d.Linea);
        EXPECT_EQ(menos.back(), Linea(p.X + c.X1, y, p.X + c.X2, y));
        EXPECT_EQ(menos.size() + 1, mas.size());

        d.Linea->SetTipoInfluencia(TTipoInfluencia::tiNinguna);
        EXPECT_EQ(Pintar(*d.Linea).size() + 2, mas.size());
    }
}

TEST(ULineaInfluencia, ElSignoCreceConElZoomRedondeado)
{
    TDiagrama d;
    d.Linea->Cambiarretardo("");
    d.Linea->SetTipoInfluencia(TTipoInfluencia::tiNegativa);
    d.Linea->SetPosicionSigno(TTipoPosicionSigno::tpDerecha);
    for (const auto& [zoom, largo] : {std::pair{0.5f, 0}, {1.5f, 20}, {2.0f, 20}}) {
        SCOPED_TRACE(zoom);
        const std::vector<std::string> t = Pintar(*d.Linea, zoom);
        const TPunto p = BaseDeLaPunta(*d.Linea, zoom);
        EXPECT_EQ(t.back(), Linea(p.X + largo, p.Y, p.X + 2 * largo, p.Y));
    }
}

TEST(ULineaInfluencia, LaMarcaDeRetardoEsUnParDeTrazos)
{
    TDiagrama d;
    d.Linea->SetTipoInfluencia(TTipoInfluencia::tiNinguna);
    const std::vector<std::string> t = Pintar(*d.Linea);
    std::vector<size_t> trazos;
    for (size_t i = 0; i < t.size(); ++i) {
        int x1, y1, x2, y2;
        if (std::sscanf(t[i].c_str(), "Line(%d,%d,%d,%d)", &x1, &y1, &x2, &y2) == 4 && x1 == x2 &&
            y1 - y2 == 15)
            trazos.push_back(i);
    }
    ASSERT_EQ(trazos.size(), 2u);
    ASSERT_EQ(trazos[1], trazos[0] + 1);
    int x, y, xa, ya, xb, yb, x2;
    ASSERT_EQ(std::sscanf(t[trazos[0]].c_str(), "Line(%d,%d,%*d,%*d)", &x, &y), 2);
    ASSERT_EQ(std::sscanf(t[trazos[1]].c_str(), "Line(%d,%*d,%*d,%*d)", &x2), 1);
    EXPECT_EQ(x2, x + 4);
    // Between two pieces of the curve: the one before ends where the marks stand, the one
    // after starts there.
    ASSERT_EQ(std::sscanf(t[trazos[0] - 1].c_str(), "Line(%*d,%*d,%d,%d)", &xa, &ya), 2);
    ASSERT_EQ(std::sscanf(t[trazos[1] + 1].c_str(), "Line(%d,%d,%*d,%*d)", &xb, &yb), 2);
    EXPECT_EQ(TPunto(xa, ya), TPunto(x, y - 5));
    EXPECT_EQ(TPunto(xb, yb), TPunto(x, y - 5));
    // Eleven curve pieces come before: the samples at 0.04 to 0.40.
    EXPECT_LE(trazos[0], 10u);

    d.Linea->Cambiarretardo("");
    const std::vector<std::string> sin = Pintar(*d.Linea);
    EXPECT_EQ(sin.size() + 2, t.size());
}

TEST(ULineaInfluencia, SinDestinoEsUnSegmentoRecto)
{
    TDiagrama d;
    TLineaInfluencia l(d.A, {50, 50}, kLineaMaterial);
    l.SetDestino(nullptr, {150, 90});
    l.SetTipoInfluencia(TTipoInfluencia::tiPositiva);
    l.Cambiarretardo(kLineaRetardo);
    const std::vector<std::string> t = Pintar(l);
    // One segment to the head's base, then the open head: back at the free end.
    ASSERT_EQ(t.size(), 4u);
    const TPunto base = {(l.PFlDest[0].X + l.PFlDest[2].X) / 2,
                         (l.PFlDest[0].Y + l.PFlDest[2].Y) / 2};
    const TPunto borde = {l.BOrg.X + 40, l.BOrg.Y + 40};
    EXPECT_EQ(t[0], Linea(borde.X, borde.Y, base.X, base.Y));
    EXPECT_EQ(t[3], Linea(l.PFlDest[2].X, l.PFlDest[2].Y, 150, 90));
    EXPECT_LE(l.NRect(), 2);
}

TEST(ULineaInfluencia, ElSignoPropioNoTapaAlDestinoNiASuNombre)
{
    // A node in the middle reached from eight directions, its name above and below: the
    // sign of a line whose place nobody chose stays clear of the node's body and name.
    struct Caso {
        int32_t Dx, Dy;  // where the origin stands, from the destination
        TLocacion Nombre;
    };
    const Caso casos[] = {
        {150, 0, TLocacion::ln_Arriba},    {150, -150, TLocacion::ln_Arriba},
        {0, -150, TLocacion::ln_Arriba},   {-150, -150, TLocacion::ln_Arriba},
        {-150, 0, TLocacion::ln_Arriba},   {-150, 150, TLocacion::ln_Arriba},
        {0, 150, TLocacion::ln_Arriba},    {150, 150, TLocacion::ln_Arriba},
        {-150, 0, TLocacion::ln_Abajo},    {0, 150, TLocacion::ln_Abajo},
        {-150, 150, TLocacion::ln_Abajo},  {150, 40, TLocacion::ln_Abajo},
        {-150, -40, TLocacion::ln_Centro}, {40, 150, TLocacion::ln_Centro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.Dx) + "," + std::to_string(c.Dy) + " nombre " +
                     std::to_string(int(c.Nombre)));
        TDiagrama d;
        auto* destino = new TElementoInfluencia(400, 400, "Elemento_de_nombre_largo");
        d.Datos->ListaElementosI()->Add(destino);
        auto* origen = new TElementoInfluencia(400 + c.Dx, 400 + c.Dy, "O");
        d.Datos->ListaElementosI()->Add(origen);
        TVariablesGraficas* v = ObtenerVariablesGraficas(destino);
        v->LocatName = c.Nombre;
        TLineaInfluencia* l = d.Unir(origen, destino);
        l->SetTipoInfluencia(TTipoInfluencia::tiPositiva);
        l->Cambiarretardo("");
        ASSERT_TRUE(l->SignoAutomatico());
        TLienzoGrabador lienzo;
        destino->Pintar(lienzo, 1, false, false);  // places the name
        const TRectangulo nombre = v->RctName;
        ASSERT_GT(nombre.Right, nombre.Left);
        const TRectangulo cuerpo = {v->Rct.Left, v->Rct.Top, v->Rct.Left + v->Rct.Right,
                                    v->Rct.Top + v->Rct.Bottom};
        const std::vector<std::string> t = Pintar(*l);
        // The plus: its minus then its upright, the last two strokes.
        ASSERT_GE(t.size(), 2u);
        int32_t a[4], b[4];
        ASSERT_EQ(std::sscanf(t[t.size() - 2].c_str(), "Line(%d,%d,%d,%d)", &a[0], &a[1], &a[2],
                              &a[3]),
                  4);
        ASSERT_EQ(std::sscanf(t.back().c_str(), "Line(%d,%d,%d,%d)", &b[0], &b[1], &b[2], &b[3]),
                  4);
        EXPECT_EQ(a[1], a[3]);  // a level minus
        EXPECT_EQ(b[0], b[2]);  // an upright bar
        const TRectangulo signo = {std::min({a[0], a[2], b[0]}) - 1, std::min({a[1], b[1], b[3]}) - 1,
                                   std::max({a[0], a[2], b[0]}) + 1, std::max({a[1], b[1], b[3]}) + 1};
        EXPECT_FALSE(IntersectanRectangulos(signo, cuerpo))
            << signo.Left << "," << signo.Top << " " << signo.Right << "," << signo.Bottom;
        EXPECT_FALSE(IntersectanRectangulos(signo, nombre))
            << signo.Left << "," << signo.Top << " " << signo.Right << "," << signo.Bottom;
        // Near the arrow head: within three sign widths of the tip, and a gap where a
        // diagonal line meets a corner.
        const TPunto punta = {l->BDest.X + v->Rct.Left, l->BDest.Y + v->Rct.Top};
        const int32_t cx = (signo.Left + signo.Right) / 2, cy = (signo.Top + signo.Bottom) / 2;
        EXPECT_LT(std::hypot(cx - punta.X, cy - punta.Y), 32);
    }
}

TEST(ULineaInfluencia, ElLugarElegidoDelSignoSeGuardaYElPropioTambien)
{
    // A chosen place, even the one a new line starts with, stays chosen through the file; a
    // self-placed sign stays self-placed; a record without the mark keeps its stored place.
    for (const int eleccion : {-1, int(TTipoPosicionSigno::tpAbajoIzquierda),
                               int(TTipoPosicionSigno::tpDerecha)}) {
        SCOPED_TRACE(eleccion);
        TDiagrama d;
        if (eleccion >= 0)
            d.Linea->SetPosicionSigno(TTipoPosicionSigno(eleccion));
        std::vector<uint8_t> b = RegistroEnInfluencias(*d.Datos, *d.Linea);
        TListasInfluencia listas(d.Datos->ListaElementosI(), d.Datos->ListaLineaInfluencia(),
                                 d.Datos->ListaSectorI());
        const auto leer = [&](const std::vector<uint8_t>& Bytes) {
            auto leida = std::make_unique<TLineaInfluencia>(nullptr, TPunto{}, "");
            TDatosEnMemoria s;
            s.SetObjetoEspecialAdicional(&listas);
            s.EscribirPuntero(Bytes.data(), int64_t(Bytes.size()));
            s.SetPosition(0);
            EXPECT_TRUE(leida->Cargar(s));
            EXPECT_EQ(s.BytesRestantes(), 0);
            return leida;
        };
        const auto leida = leer(b);
        EXPECT_EQ(leida->SignoAutomatico(), eleccion < 0);
        EXPECT_EQ(leida->PosicionSigno(), eleccion < 0 ? TTipoPosicionSigno::tpAbajoIzquierda
                                                       : TTipoPosicionSigno(eleccion));
        // Spare bytes all blank, as older files have them: the stored place holds.
        std::fill(b.end() - 16, b.end(), 0);
        EXPECT_FALSE(leer(b)->SignoAutomatico());
    }
}
