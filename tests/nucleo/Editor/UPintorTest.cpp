/*
 * Checks the diagram painter by recording its drawing calls as text and comparing them with
 * expected lists or with a second painter. The early tests cover zoom, page counts, printer
 * orientation, erasing and the message sent after a paint. The later ones cover measures kept
 * between paints: they change a diagram, repaint with the painter that keeps them, and require the
 * same texts, counts, label places and link rectangles as a painter that measures everything.
 * Painting writes those places into the shared diagram objects, so results are copied before the
 * reference painter runs.
 */
#include "Editor/UPintor.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UPuertoMensajes.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Comunes/UEscenarios.h"
#include "Editor/USeleccionDiagrama.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Stands in for the message port and keeps what would have been shown. It installs itself for its
// own lifetime, so it has to be created before the painters whose messages are counted.
class TMensajesContados : public IPuertoMensajes {
public:
    TMensajesContados() { InstalarPuertoMensajes(this); }
    ~TMensajesContados() override { InstalarPuertoMensajes(nullptr); }
    // Replies at once with 1, so a test never waits for a user; the flag is ignored.
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        Textos.push_back(Texto);
        return 1;
    }
    void PedirTerminar() override {}
    std::vector<std::string> Textos;
};

/// The question about the printer for one test; the next painter asks it again.
struct Impresora {
    // Installs the query for the enclosing scope. The tests' lambdas capture locals by reference,
    // so the destructor must withdraw the query before those locals go.
    explicit Impresora(TConsultaOrientacionImpresora Consulta)
    {
        InstalarConsultaOrientacionImpresora(std::move(Consulta));
    }
    ~Impresora() { InstalarConsultaOrientacionImpresora(nullptr); }
};

/// Elements A (10, 10), B under A's corner and linked to nothing, C (260, 120), D far right
/// (1200, 400); links A-C (its origin's handle pulled out to (600, 600): its curve stays near
/// the elements), D-A and C-D; a level L (230, 20) fed by a flow F from a cloud across the edge
/// of the first view; a flow G between two clouds far right. In that order in the lists.
void ArmarDiagrama(TDatosProyectoTarvesino& Datos)
{
    CrearListasDiagrama(Datos);
    auto variables = [](TObjeto* O) -> TVariablesGraficas& { return *ObtenerVariablesGraficas(O); };
    // The position in this array becomes the index in the element list: A 0, B 1, C 2, D 3, then L
    // 4, F 5 and G 6 below. The tests fetch objects by these numbers and cast them accordingly, so
    // reordering here breaks them.
    TElemento* e[] = {new TParametro(10, 10, "A"), new TAuxiliar(30, 20, "B"),
                      new TAuxiliar(260, 120, "C"), new TParametro(1200, 400, "D")};
    for (TElemento* x : e)
        Datos.ListaElementos()->Add(x);
    // Pairs of indices into the array above, origin first. They also fix the link indices the
    // tests use: 0 is A-C, 1 is D-A, 2 is C-D.
    const std::pair<int, int> enlaces[] = {{0, 2}, {3, 0}, {2, 3}};
    for (const auto& [o, d] : enlaces) {
        // Both ends are given a point 5 right and 5 down from the element's top-left corner.
        auto* linea =
            new TLinea(e[o], {variables(e[o]).Rct.Left + 5, variables(e[o]).Rct.Top + 5});
        linea->SetDestino(e[d], {variables(e[d]).Rct.Left + 5, variables(e[d]).Rct.Top + 5});
        Datos.ListaLinea()->Add(linea);
    }
    static_cast<TLinea*>(Datos.ListaLinea()->Get(0))->SetTOrg({600, 600});
    auto* nivel = new TNivel(230, 20, "L");
    Datos.ListaElementos()->Add(nivel);
    auto* flujo = new TFlujo(120, 35, nullptr, "F");
    flujo->SetDestino(nivel, {240, 30});
    flujo->ArregloVisual();
    Datos.ListaElementos()->Add(flujo);
    // The flow knows its destination already; the level has to be told separately that the flow
    // arrives.
    nivel->InsDestFlow(flujo);
    // Out of the first two views of the painter tests: painting them places none of its labels.
    auto* lejano = new TFlujo(1300, 200, nullptr, "G");
    // With no element as destination, the pipe ends in a cloud at this point.
    lejano->SetDestino(nullptr, {1450, 210});
    lejano->ArregloVisual();
    Datos.ListaElementos()->Add(lejano);
}

/// A painter set up as a window's: it paints on Lienzo for the screen, only what lies in its
/// clip; with Conservar it keeps its measures between paints.
void ComoVentana(TPintor& Pintor, TLienzo& Lienzo, TDatosProyecto& Datos, bool Conservar)
{
    // The painter gets pointers, so the canvas and the data must live as long as it paints.
    Pintor.SetLienzo(&Lienzo);
    Pintor.SetDatosProyecto(&Datos);
    Pintor.SetParaCliente(true);
    Pintor.SetVerificarEnAreaCliente(true);
    if (Conservar)
        Pintor.SetConservarMedidas(true);
}

/// What a painter that measures everything writes on clip R at Zoom, and the counts its
/// messages carry: what a painter that keeps its measures must match.
struct TMedidoTodo {
    std::vector<std::string> Textos;
    // Parametro1 and Parametro2 of each message, one after the other, so a single paint that sends
    // one message leaves two numbers.
    std::vector<int32_t> Cuentas;
};

// Uses a new painter and a new canvas on each call, so nothing carries over from earlier paints.
// It still writes label places and link rectangles into the diagram's objects: a caller that wants
// to compare what another painter left there must copy it first.
TMedidoTodo MedirTodo(TDatosProyectoTarvesino& Datos, const TRectangulo& R, float Zoom)
{
    TLienzoGrabador lienzo;
    lienzo.EstablecerRecorte(R);
    TPintor medidor;
    ComoVentana(medidor, lienzo, Datos, false);
    medidor.SetZoom(Zoom);
    TMedidoTodo r;
    // Has to be connected before the paint, since the counts arrive during it.
    medidor.OnMensaje = [&](TMensaje& M) {
        r.Cuentas.push_back(M.Parametro1);
        r.Cuentas.push_back(M.Parametro2);
    };
    medidor.DibujarDiagrama();
    r.Textos = lienzo.Textos();
    return r;
}

} // namespace

// A new painter has a page of 700 by 1000, and its model is a quarter larger each way: 875 by
// 1250.
TEST(UPintor, ZoomYHojas)
{
    TPintor pintor;
    EXPECT_EQ(pintor.AnchoModelo(), 875);
    EXPECT_EQ(pintor.AltoModelo(), 1250);
    struct CasoZoom {
        float Pedido, Dado;
    };
    // Zoom is held between 0.5 and 2. The last case matters because NaN fails every ordered
    // comparison, so a plain range test could let it through; it must end as 0.5.
    for (const CasoZoom c : {CasoZoom{0.3f, 0.5f}, CasoZoom{1.5f, 1.5f}, CasoZoom{2.5f, 2.0f},
                             CasoZoom{std::nanf(""), 0.5f}}) {
        pintor.SetZoom(c.Pedido);
        EXPECT_EQ(pintor.Zoom(), c.Dado);
    }
    struct Caso {
        float Zoom;
        TRectangulo Extension;
        int32_t Hor, Ver;
        float AnchoPagina, AltoPagina;
    };
    // Pages are the whole ones the zoomed extension fills, plus one. At zoom 1, a width of 700
    // fills one page and needs 2, while a height of 999 stays on 1. At zoom 0.5, 1400 becomes 700,
    // which fills two pages of 350 and needs 3.
    const Caso casos[] = {{1, {0, 0, 0, 0}, 1, 1, 700, 1000},
                          {1, {0, 0, 700, 999}, 2, 1, 700, 1000},
                          {1, {0, 0, 1500, 2100}, 3, 3, 700, 1000},
                          {2, {0, 0, 0, 0}, 1, 1, 1400, 2000},
                          {0.5f, {0, 0, 1400, 0}, 3, 1, 350, 500}};
    for (const Caso& c : casos) {
        // A new painter per case, so page counts from the case before cannot leak in.
        TPintor p;
        p.SetZoom(c.Zoom);
        p.CalcularHojas(c.Extension);
        EXPECT_EQ(p.PaginasHorizontales(), c.Hor);
        EXPECT_EQ(p.PaginasVerticales(), c.Ver);
        EXPECT_EQ(p.AnchoPagina(), c.AnchoPagina);
        EXPECT_EQ(p.AltoPagina(), c.AltoPagina);
    }
    TPintor p;
    p.SetZoom(2);
    p.CalcularHojas({0, 0, 0, 0});
    // One page at zoom 2 measures 1400 by 2000, and here the model adds 350 on each axis.
    EXPECT_EQ(p.AnchoModelo(), 1400 + 350);
    EXPECT_EQ(p.AltoModelo(), 2000 + 350);
}

TEST(UPintor, LaImpresoraSePreguntaUnaVez)
{
    // Lives across the three blocks, so the message counts below are running totals.
    TMensajesContados mensajes;
    int preguntas = 0;
    {
        Impresora apaisada([&] {
            ++preguntas;
            return TOrientacionImpresora::Apaisada;
        });
        // Two painters share one answer: the query runs once, and landscape swaps the page to 1000
        // by 700 for both.
        TPintor a, b;
        EXPECT_EQ(a.AnchoPagina(), 1000);
        EXPECT_EQ(b.AltoPagina(), 700);
        EXPECT_EQ(preguntas, 1);
    }
    {
        // A query that throws must not escape the painter. It falls back to portrait, 700 wide,
        // and reports once although there are two painters.
        Impresora rota(
            [&]() -> TOrientacionImpresora { throw std::runtime_error("sin impresora"); });
        TPintor a, b;
        EXPECT_EQ(a.AnchoPagina(), 700);
        EXPECT_EQ(mensajes.Textos.size(), 1u);
    }
    {
        // Having no printer also means portrait, but it is an ordinary answer and not a failure,
        // so the total stays at the one message from the block before.
        Impresora ninguna([] { return TOrientacionImpresora::SinImpresora; });
        TPintor a;
        EXPECT_EQ(a.AltoPagina(), 1000);
        EXPECT_EQ(mensajes.Textos.size(), 1u);
    }
}

TEST(UPintor, BorrarConYSinCuadricula)
{
    TLienzoGrabador lienzo;
    TPintor p;
    p.SetLienzo(&lienzo);
    // Not painting for the screen, erasing is just the fill: no page lines at all.
    p.BorrarLienzo({0, 0, 500, 400});
    EXPECT_EQ(lienzo.Textos(), std::vector<std::string>{"FillRect(0,0,500,400)"});

    p.SetParaCliente(true);
    // The recorder accumulates, so it is emptied before each erase whose calls are compared.
    lienzo.Limpiar();
    p.BorrarLienzo({0, 0, 500, 400});
    // One page: no dotted lines, only the shadow and the border.
    EXPECT_EQ(lienzo.Textos(),
              (std::vector<std::string>{"FillRect(0,0,500,400)", "Line(697,0,697,997)",
                                        "Line(0,997,697,997)", "Line(700,0,700,1000)",
                                        "Line(0,1000,700,1000)"}));
    // A width of 800 needs two pages across, and 100 needs one down. That adds one guide at x =
    // 700, placed right after the fill.
    p.CalcularHojas({0, 0, 800, 100});
    lienzo.Limpiar();
    p.BorrarLienzo({0, 0, 500, 400});
    // One fill, one guide, two shadow lines and two border lines make six. It is an ASSERT because
    // the next lines index into the list.
    ASSERT_EQ(lienzo.Textos().size(), 6u);
    EXPECT_EQ(lienzo.Textos()[1], "Line(700,0,700,1000)");
    // The page edge is a faint dashed guide that follows the theme: never the blue or red of
    // a link, nor the black a sector is drawn with by default.
    const TPluma guia = lienzo.Primitivas()[1].Pen;
    EXPECT_EQ(guia.Estilo, TEstiloPluma::psDash);
    EXPECT_EQ(guia.Color, clGuia);
    EXPECT_TRUE(EsColorSistema(guia.Color));
    EXPECT_EQ(guia.Ancho, 1);
}

TEST(UPintor, ElDiagramaEnOrdenYSuCuenta)
{
    TDatosProyectoTarvesino datos;
    CrearListasDiagrama(datos);
    auto* dentro = new TParametro(10, 10, "A");
    auto* fuera = new TParametro(900, 900, "B");
    datos.ListaElementos()->Add(dentro);
    datos.ListaElementos()->Add(fuera);
    // The link starts at the visible element and ends at the hidden one, so it crosses the edge of
    // the clip.
    auto* linea = new TLinea(dentro, {29, 17});
    linea->SetDestino(fuera, {919, 907});
    datos.ListaLinea()->Add(linea);
    auto* sector =
        new TSector(800, 800, "S", {TEstiloPluma::psSolid, TDrawingTool::dtRectangle, 0, 1});
    datos.ListaSector()->Add(sector);

    TLienzoGrabador lienzo;
    lienzo.EstablecerRecorte({0, 0, 200, 200});
    TPintor p;
    p.SetLienzo(&lienzo);
    p.SetDatosProyecto(&datos);
    std::vector<TMensaje> recibidos;
    // Stores a copy, since the handler receives the message by reference.
    p.OnMensaje = [&](TMensaje& M) { recibidos.push_back(M); };
    p.SetVerificarEnAreaCliente(true);
    p.DibujarDiagrama();
    ASSERT_EQ(recibidos.size(), 1u);
    EXPECT_EQ(recibidos[0].IDMensaje, 7);
    EXPECT_EQ(recibidos[0].Parametro1, 1); // the element outside the clip is left out
    EXPECT_EQ(recibidos[0].Parametro2, 1); // the link is partly visible
    EXPECT_EQ(recibidos[0].ObjetoGenerador, &p);
    // The sector is painted anyway, last: its label, outline, label again.
    const std::vector<std::string> t = lienzo.Textos();
    // Guards the subtraction below: with the label drawn last, the outline is the entry before it.
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[t.size() - 2], "Rectangle(800,800,850,850)");

    // Without the clip check both elements count. The vector still holds the first paint's
    // message, so this one is at index 1.
    p.SetVerificarEnAreaCliente(false);
    p.DibujarDiagrama();
    EXPECT_EQ(recibidos[1].Parametro1, 2);
}

TEST(UPintor, LoMedidoFueraDeLaVistaSigueCadaCambio)
{
    // A painter keeps what it measured of labels and links out of view; after any change, the
    // label's place and the link's hit rectangles must be those a full paint measures anew.
    using TCambio = std::function<void(TElemento & B, TElemento & C, TLinea & L)>;
    // Returns a reference into the element, so the cases below write its rectangle directly, as
    // code that bypasses the orders would.
    auto rct = [](TElemento& E) -> TRectangulo& {
        return dynamic_cast<IPropiedadesGraficas&>(E).GetVariablesGraficas().Rct;
    };
    auto variables = [](TElemento& E) -> TVariablesGraficas& {
        return dynamic_cast<IPropiedadesGraficas&>(E).GetVariablesGraficas();
    };
    const std::pair<const char*, TCambio> casos[] = {
        {"nothing", [](TElemento&, TElemento&, TLinea&) {}},
        {"renamed", [](TElemento& B, TElemento&, TLinea&) { B.SetIdentificador("Bastante"); }},
        {"label to the left", [&](TElemento& B, TElemento&,
                                  TLinea&) { variables(B).LocatName = TLocacion::ln_Izquierda; }},
        {"label turned",
         [&](TElemento& B, TElemento&, TLinea&) {
             variables(B).LocatName = TLocacion::ln_Derecha;
             variables(B).OrientName = TOrientacion::on_Vertical;
         }},
        {"origin moved", [&](TElemento& B, TElemento&, TLinea&) { rct(B).Left += 37; }},
        {"end moved", [&](TElemento&, TElemento& C, TLinea&) { rct(C).Top -= 23; }},
        {"tangent moved",
         [](TElemento&, TElemento&, TLinea& L) {
             L.SetTOrg({1000, 850});
         }},
        {"link selected", [](TElemento&, TElemento&, TLinea& L) { L.SetSelected(true); }},
        {"hit rectangles cleared",
         [](TElemento&, TElemento&, TLinea& L) {
             // Emptying the rectangle and dropping the border mark makes the painter work both out
             // again, although neither end has moved.
             L.SetRect({});
             L.SetYaBOrg(false);
         }},
    };
    // Gathers all that a paint works out for the label of B and for the link. The defaulted
    // comparison covers all members, including the whole array of hit rectangles.
    struct TEstado {
        TRectangulo Nombre, Rect;
        int32_t NRect;
        std::array<TRectangulo, kRectangulosLinea> Rectangulos;
        TPunto BOrg, BDest, TOrg, TDest;
        bool operator==(const TEstado&) const = default;
    };
    for (const auto& [nombre, cambio] : casos) {
        SCOPED_TRACE(nombre);
        TDatosProyectoTarvesino datos;
        CrearListasDiagrama(datos);
        auto* a = new TParametro(10, 10, "A");
        auto* b = new TParametro(900, 900, "B");
        auto* c = new TAuxiliar(1300, 1100, "C");
        for (TElemento* e :
             {static_cast<TElemento*>(a), static_cast<TElemento*>(b), static_cast<TElemento*>(c)})
            datos.ListaElementos()->Add(e);
        // Both ends lie beyond the clip of 200 by 200 set below, so this is the case where a
        // painter may rely on earlier measures.
        auto* linea = new TLinea(b, {919, 907});
        linea->SetDestino(c, {1312, 1114});
        datos.ListaLinea()->Add(linea);
        auto estado = [&] {
            return TEstado{variables(*b).RctName, linea->Rect(), linea->NRect(), linea->ArrRect(),
                           linea->BOrg,           linea->BDest,  linea->TOrg,    linea->TDest};
        };
        TLienzoGrabador lienzo;
        lienzo.EstablecerRecorte({0, 0, 200, 200});
        TPintor p;
        ComoVentana(p, lienzo, datos, false);
        // The first paint fills the painter's memory and the second must notice the change.
        // Without the first there would be nothing outdated to detect.
        p.DibujarDiagrama();
        cambio(*b, *c, *linea);
        p.DibujarDiagrama();
        // Taken before the full paint below, which overwrites the same fields.
        const TEstado recordado = estado();

        TLienzoGrabador todo;
        // This painter does not check the clip, so it works out everything, in view or not.
        TPintor q;
        q.SetLienzo(&todo);
        q.SetDatosProyecto(&datos);
        q.SetParaCliente(true);
        q.DibujarDiagrama();
        EXPECT_EQ(recordado, estado());
        // Rules out an empty agreement, where neither paint found any hit rectangle.
        EXPECT_GT(linea->NRect(), 0);
    }
}

TEST(UPintor, LoConservadoPintaComoMedirCadaVez)
{
    // A painter that keeps its measures between paints (finding each change by the stamps the
    // objects and lists take, told nothing) must record, for every clip, what a painter
    // measuring the whole diagram at every paint records: the same objects, in the same order,
    // and the same labels and links left for the clicks; and the objects it finds near each
    // point must answer every click as the whole lists do.
    using TCambio = std::function<void(TDatosProyectoTarvesino & D, float& Zoom)>;
    auto variables = [](TObjeto* O) -> TVariablesGraficas& { return *ObtenerVariablesGraficas(O); };
    // The cast holds only while the flow stays at index 5, as built; each case changes a diagram
    // of its own.
    auto flujo = [](TDatosProyectoTarvesino& D) {
        return static_cast<TFlujo*>(D.ListaElementos()->Get(5));
    };
    auto enlace = [](TDatosProyectoTarvesino& D, int I) {
        return static_cast<TLinea*>(D.ListaLinea()->Get(I));
    };
    const std::pair<const char*, TCambio> casos[] = {
        {"nothing", [](TDatosProyectoTarvesino&, float&) {}},
        {"moved into the clip",
         [&](TDatosProyectoTarvesino& D, float&) {
             // D goes from (1200, 400) to (40, 30): it must vanish from the third clip and appear
             // in the first.
             variables(D.ListaElementos()->Get(3)).Rct.Left = 40;
             variables(D.ListaElementos()->Get(3)).Rct.Top = 30;
         }},
        {"moved out of the clip",
         [&](TDatosProyectoTarvesino& D, float&) {
             // A leaves the first two clips, but at x = 1500 it enters the third, so both its
             // absence and its arrival are checked.
             variables(D.ListaElementos()->Get(0)).Rct.Left = 1500;
         }},
        {"renamed out of the clip, label reaching in",
         [&](TDatosProyectoTarvesino& D, float&) {
             // C stands at x = 260, right of the first clip. Only a long label on its left side
             // can reach in, so leaving it out by its own rectangle would be wrong.
             auto* e = static_cast<TElemento*>(D.ListaElementos()->Get(2));
             e->SetIdentificador("UnNombreLargoo");
             variables(e).LocatName = TLocacion::ln_Izquierda;
         }},
        {"removed", [](TDatosProyectoTarvesino& D, float&) { D.ListaElementos()->Delete(1); }},
        {"added at the end, over the others",
         [](TDatosProyectoTarvesino& D, float&) {
             D.ListaElementos()->Add(new TAuxiliar(45, 35, "N"));
         }},
        {"link removed", [](TDatosProyectoTarvesino& D, float&) { D.ListaLinea()->Delete(0); }},
        {"zoomed in", [](TDatosProyectoTarvesino&, float& Zoom) { Zoom = 2; }},
        {"zoomed out", [](TDatosProyectoTarvesino&, float& Zoom) { Zoom = 0.5f; }},
        {"link bent",
         [](TDatosProyectoTarvesino& D, float&) {
             static_cast<TLinea*>(D.ListaLinea()->Get(1))->SetTOrg({150, 150});
         }},
        {"resized", [&](TDatosProyectoTarvesino& D,
                        float&) { variables(D.ListaElementos()->Get(2)).SetTamano(200); }},
        {"label turned on its side",
         [&](TDatosProyectoTarvesino& D, float&) {
             variables(D.ListaElementos()->Get(2)).LocatName = TLocacion::ln_Derecha;
             variables(D.ListaElementos()->Get(2)).OrientName = TOrientacion::on_Vertical;
         }},
        {"renamed where it stands",
         [](TDatosProyectoTarvesino& D, float&) {
             static_cast<TElemento*>(D.ListaElementos()->Get(0))->SetIdentificador("OtroMasLargo");
         }},
        {"valve mirrored out of the first clips: its label moves",
         [&](TDatosProyectoTarvesino& D, float&) {
             auto* g = static_cast<TFlujo*>(D.ListaElementos()->Get(6));
             g->SetEspejo(!g->Espejo());
         }},
        {"valve moved",
         [&](TDatosProyectoTarvesino& D, float&) { variables(flujo(D)).Rct.Top += 40; }},
        {"pipe's cloud moved",
         [&](TDatosProyectoTarvesino& D, float&) { flujo(D)->Canal().MoverOrigen(-90, 0); }},
        {"pipe reshaped far away, taken back whole as by an undo",
         [&](TDatosProyectoTarvesino& D, float&) {
             // A temporary flow in no list serves to produce a complete geometry elsewhere, and it
             // is gone when the case returns.
             TFlujo lejano(1000, 300, nullptr, "G");
             lejano.SetDestino(nullptr, {1250, 330});
             lejano.ArregloVisual();
             const TNube& c = lejano.Canal();
             // The whole geometry is assigned at once, with no call to the methods that normally
             // move an end. The values are positional, so they must follow the order the receiving
             // type declares.
             flujo(D)->Canal().EditarGeometria() = {
                 c.RSEsquina, c.FRDest, c.FROrig,    c.Horizontal,   c.Arriba,
                 c.Derecha,   c.POrig,  c.PDest,     c.PosClickOrig, c.PosClickDest,
                 c.RSOrig,    c.RSDest, c.RLineOrig, c.RLineDest};
         }},
        {"pipe's end let go",
         [&](TDatosProyectoTarvesino& D, float&) { flujo(D)->SetDestino(nullptr); }},
        {"link selected: its origin's handle, far from its curve, in a clip of its own",
         [&](TDatosProyectoTarvesino& D, float&) { enlace(D, 0)->SetSelected(true); }},
        {"link's end let go",
         [&](TDatosProyectoTarvesino& D, float&) {
             enlace(D, 2)->SetDestino(nullptr, {700, 500});
         }},
        {"link's border found again",
         [&](TDatosProyectoTarvesino& D, float&) {
             enlace(D, 1)->SetYaBOrg(false);
             enlace(D, 1)->SetBOrg({1150, 380});
         }},
        {"link hidden",
         [&](TDatosProyectoTarvesino& D, float&) { enlace(D, 0)->SetVisible(false); }},
        {"elements reordered",
         [](TDatosProyectoTarvesino& D, float&) {
             // Extraer hands over ownership and Insert takes a raw pointer, hence the release. A B
             // C D L F G becomes B C D A L F G, so A is now painted after B, which it overlaps.
             std::unique_ptr<TObjeto> a = D.ListaElementos()->Extraer(0);
             D.ListaElementos()->Insert(3, a.release());
         }},
    };
    // The first two overlap, the third covers the far right, and the last is a 30 by 30 square
    // centred on (600, 600), where the handle of link A-C was pulled.
    const TRectangulo recortes[] = {
        {0, 0, 200, 200}, {100, 60, 420, 300}, {900, 0, 1700, 600}, {585, 585, 615, 615}};
    for (const auto& [nombre, cambio] : casos) {
        SCOPED_TRACE(nombre);
        TDatosProyectoTarvesino datos;
        ArmarDiagrama(datos);
        TManejadorElementos manejador;
        manejador.SetDatosProyecto(&datos);
        TLienzoGrabador lienzo;
        TPintor conservador;
        ComoVentana(conservador, lienzo, datos, true);
        std::vector<int32_t> cuentas;
        conservador.OnMensaje = [&](TMensaje& M) {
            cuentas.push_back(M.Parametro1);
            cuentas.push_back(M.Parametro2);
        };
        // These paints give the painter measures to keep for all the clips, so the change that
        // follows can make some of them outdated.
        for (const TRectangulo& r : recortes) { // measured once, then kept
            lienzo.EstablecerRecorte(r);
            conservador.DibujarDiagrama();
        }
        float zoom = 1;
        cambio(datos, zoom);
        // Set for all cases, though it differs from 1 only in the two zoom cases.
        conservador.SetZoom(zoom);
        for (const TRectangulo& r : recortes) {
            SCOPED_TRACE(r.Left);
            lienzo.Limpiar();
            cuentas.clear();
            lienzo.EstablecerRecorte(r);
            conservador.DibujarDiagrama();
            // Label places of all elements, then the rectangles of all links, in list order.
            // Clicks depend on these, and they do not appear in the recorded texts.
            auto estado = [&] {
                std::vector<TRectangulo> r;
                for (int i = 0; i < datos.ListaElementos()->Count(); ++i)
                    r.push_back(LeerVariablesGraficas(datos.ListaElementos()->Get(i))->RctName);
                for (int i = 0; i < datos.ListaLinea()->Count(); ++i)
                    r.push_back(static_cast<TLinea*>(datos.ListaLinea()->Get(i))->Rect());
                return r;
            };
            // Must come before MedirTodo, which paints the same objects and rewrites these
            // rectangles.
            const std::vector<TRectangulo> conservado = estado();

            const TMedidoTodo todo = MedirTodo(datos, r, zoom);
            EXPECT_EQ(lienzo.Textos(), todo.Textos);
            EXPECT_EQ(cuentas, todo.Cuentas);
            EXPECT_EQ(conservado, estado());
        }
        // Differences are summed and checked once, so a broken case gives one failure and not
        // thousands. The sweep asks 342 by 142 points, which is 48564 clicks.
        int diferentes = 0, encontrados = 0;
        for (int32_t y = -10; y < 700; y += 5)
            for (int32_t x = -10; x < 1700; x += 5) {
                TCercanos cerca;
                // The last paint left nothing pending, so the painter must be able to answer here;
                // a false would leave the comparison without its short list.
                ASSERT_TRUE(conservador.Cercanos(x, y, cerca));
                // Without the second argument the search covers the whole lists, which makes it
                // the reference for the search limited to nearby objects.
                TObjeto* todos = manejador.ClicEncimaDe(x, y);
                diferentes += manejador.ClicEncimaDe(x, y, &cerca) != todos;
                encontrados += todos != nullptr;
            }
        EXPECT_EQ(diferentes, 0);
        // Both searches would also agree if they found nothing, so a fair number of real hits is
        // required.
        EXPECT_GT(encontrados, 200);
    }
}

TEST(UPintor, UnaVentanaNuevaLeeDelDiagramaLoQueMidiendoTodoHallaria)
{
    // What a window being opened asks of every object (the diagram's extent, each object's
    // bound for leaving out what is far from its first view, whether anything is selected) is
    // kept with the diagram for the next window. After any change, through commands or not,
    // a window opened next must paint its first view and every later clip as a painter that
    // measures everything, size the diagram as a fresh walk does, and find nothing selected
    // once shown.
    using TCambio = std::function<void(TDatosProyectoTarvesino & D, TManejadorElementos & M,
                                       float& Zoom)>;
    auto elemento = [](TDatosProyectoTarvesino& D, int I) {
        return static_cast<TElemento*>(D.ListaElementos()->Get(I));
    };
    auto enlace = [](TDatosProyectoTarvesino& D, int I) {
        return static_cast<TLinea*>(D.ListaLinea()->Get(I));
    };
    // Leaves exactly one element selected, whatever was selected before, because the commands act
    // on the whole selection.
    auto elegir = [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, int I) {
        M.DeSeleccionarTodo();
        ObtenerVariablesGraficas(elemento(D, I))->IsSelected = true;
    };
    const std::pair<const char*, TCambio> casos[] = {
        {"nothing", [](TDatosProyectoTarvesino&, TManejadorElementos&, float&) {}},
        {"moved by command into the first view",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             elegir(D, M, 3);
             // D moves from (1200, 400) to (50, 30), inside the first view.
             M.MoverSeleccion(-1150, -370);
         }},
        {"moved by command out of it",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             elegir(D, M, 2);
             // C moves from (260, 120) to (1160, 420), out of the first view and into the last
             // clip.
             M.MoverSeleccion(900, 300);
         }},
        {"moved into the first view, undone",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             elegir(D, M, 3);
             M.MoverSeleccion(-1150, -370);
             M.DesHacer();
         }},
        {"moved out of it, undone",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             elegir(D, M, 2);
             M.MoverSeleccion(900, 300);
             M.DesHacer();
         }},
        {"deleted with its links",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             // C is an end of links 0 and 2, so this case and the next involve two links besides
             // the element.
             elegir(D, M, 2);
             M.EliminarSeleccion();
         }},
        {"deleted, undone",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             elegir(D, M, 2);
             M.EliminarSeleccion();
             M.DesHacer();
         }},
        {"a far element copied and pasted",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             elegir(D, M, 3);
             M.Copiar();
             M.Pegar();
         }},
        {"the first view's elements copied and pasted, left selected",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             elegir(D, M, 0);
             // A and C are the two ends of link 0, and both are copied. The case does not deselect
             // afterwards, so opening the next window has to.
             ObtenerVariablesGraficas(elemento(D, 2))->IsSelected = true;
             M.Copiar();
             M.Pegar();
         }},
        {"renamed beyond the first view, its label reaching into it",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             // Index 7 is E, which this test adds after the shared diagram is built. A failed
             // ASSERT only leaves this lambda, and it requires the lambda to return void.
             ASSERT_TRUE(M.CambiarNombre(elemento(D, 7), "UnNombreTanLargoQueSuEtiquetaEntraEnLaVista"));
         }},
        {"zoomed in", [](TDatosProyectoTarvesino&, TManejadorElementos&, float& Zoom) { Zoom = 2; }},
        {"zoomed out",
         [](TDatosProyectoTarvesino&, TManejadorElementos&, float& Zoom) { Zoom = 0.5f; }},
        {"an element left selected far away",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) { elegir(D, M, 3); }},
        {"a pipe left selected far away",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             M.DeSeleccionarTodo();
             // The channel has a selection mark of its own, apart from the flow's, so clearing the
             // flows alone would not be enough.
             static_cast<TFlujo*>(elemento(D, 6))->Canal().GetVariablesGraficas().IsSelected = true;
         }},
        {"a link left selected",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos& M, float&) {
             M.DeSeleccionarTodo();
             enlace(D, 2)->SetSelected(true);
         }},
        {"a far link bent into the first view",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos&, float&) {
             enlace(D, 2)->SetTOrg({-150, -50});
         }},
        {"a far pipe's cloud moved into the first view",
         [&](TDatosProyectoTarvesino& D, TManejadorElementos&, float&) {
             // The shift takes a point at (1300, 200) to (50, 50), inside the first view, while
             // the valve is not told to move.
             static_cast<TFlujo*>(elemento(D, 6))->Canal().MoverOrigen(-1250, -150);
         }},
        {"elements reordered",
         [](TDatosProyectoTarvesino& D, TManejadorElementos&, float&) {
             // A B C D L F G E becomes D A B C L F G E: seven elements have a new index or
             // neighbour although none has changed.
             std::unique_ptr<TObjeto> a = D.ListaElementos()->Extraer(3);
             D.ListaElementos()->Insert(0, a.release());
         }},
    };
    const TRectangulo recortes[] = {{0, 0, 200, 200}, {100, 60, 420, 300}, {900, 0, 1700, 600}};
    for (const auto& [nombre, cambio] : casos) {
        SCOPED_TRACE(nombre);
        TDatosProyectoTarvesino datos;
        ArmarDiagrama(datos);
        // E, right of the first view, its label to the left.
        auto* e = new TAuxiliar(420, 120, "E");
        ObtenerVariablesGraficas(e)->LocatName = TLocacion::ln_Izquierda;
        datos.ListaElementos()->Add(e);
        datos.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        datos.ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
        TManejadorElementos manejador;
        manejador.SetDatosProyecto(&datos);
        // Throws if the list is of another type, so the test stops here and does not go on with a
        // null.
        auto& elementos = dynamic_cast<TListaElementos&>(*datos.ListaElementos());
        const TListasDiagrama listas{&elementos, dynamic_cast<TListaLinea*>(datos.ListaLinea()),
                                     dynamic_cast<TListaSector*>(datos.ListaSector())};
        /// A window opened on the diagram: shown (everything deselected, the extent asked),
        /// then its first view painted.
        struct TVentana {
            // Declared before the painter, so it is destroyed after it: the painter holds a
            // pointer to this canvas.
            TLienzoGrabador Lienzo;
            TPintor Pintor;
            std::vector<int32_t> Cuentas;
            /// The extent asked when shown, and walked afresh then.
            TRectangulo Extension, Recorrida;
        };
        // Takes the window by reference because the painter keeps the canvas's address and the
        // handler keeps the window's. A window must therefore stay in place after opening.
        auto abrir = [&](TVentana& V, float Zoom) {
            ComoVentana(V.Pintor, V.Lienzo, datos, true);
            V.Pintor.SetZoom(Zoom);
            // Lets the first paint leave far objects unmeasured. It has to come before that paint
            // to have an effect.
            V.Pintor.DiferirMedidas();
            V.Pintor.OnMensaje = [&V](TMensaje& M) {
                V.Cuentas.push_back(M.Parametro1);
                V.Cuentas.push_back(M.Parametro2);
            };
            manejador.DeSeleccionarTodo();
            // The extent that may come from kept data and the one walked afresh are taken
            // together, with no paint or change between them, so they must match.
            manejador.CalcularDimesionMaxima(V.Extension);
            V.Recorrida = ExtensionDiagrama(listas);
            V.Lienzo.EstablecerRecorte(recortes[0]);
            V.Pintor.DibujarDiagrama();
        };
        TVentana primera;
        abrir(primera, 1);
        {
            // Another window scrolled far: it places labels there.
            TVentana otra;
            abrir(otra, 1);
            otra.Lienzo.EstablecerRecorte(recortes[2]);
            otra.Pintor.DibujarDiagrama();
        }
        float zoom = 1;
        cambio(datos, manejador, zoom);
        // The window where the change was made paints it, near and far.
        for (const TRectangulo& r : recortes) {
            // This window keeps zoom 1 even in the zoom cases; only the window opened afterwards
            // takes the new zoom.
            primera.Lienzo.EstablecerRecorte(r);
            primera.Pintor.DibujarDiagrama();
        }
        // Unchanged, the next window reads the table the first ones left.
        if (std::string(nombre) == "nothing") {
            // The table's own character measures are passed back, so a difference in text size
            // cannot be what makes it outdated. Null would mean the next window has to work
            // everything out again.
            const TCotasDiagrama& t = elementos.Cotas();
            EXPECT_NE(t.CotasVigentes(&elementos, datos.ListaLinea(), t.Cotas.AnchoCaracter,
                                      t.Cotas.AltoTexto),
                      nullptr);
        }
        TVentana nueva;
        abrir(nueva, zoom);
        EXPECT_EQ(NumeroSeleccionados(listas), 0);
        EXPECT_EQ(nueva.Extension, nueva.Recorrida);
        for (const TRectangulo& r : recortes) {
            SCOPED_TRACE(r.Left);
            // The first clip was already painted on opening, and that very paint is the one to
            // check, so it is neither cleared nor repeated.
            if (r.Left != recortes[0].Left) {
                nueva.Lienzo.Limpiar();
                nueva.Cuentas.clear();
                nueva.Lienzo.EstablecerRecorte(r);
                nueva.Pintor.DibujarDiagrama();
            }
            const TMedidoTodo todo = MedirTodo(datos, r, zoom);
            EXPECT_EQ(nueva.Lienzo.Textos(), todo.Textos);
            EXPECT_EQ(nueva.Cuentas, todo.Cuentas);
            // Asked again after painting (labels placed since), as a window sizes its canvas.
            TRectangulo extension;
            manejador.CalcularDimesionMaxima(extension);
            EXPECT_EQ(extension, ExtensionDiagrama(listas));
        }
    }
}

TEST(UPintor, SoloUnCambioDeSuDiagramaDejaMedidasPendientes)
{
    // Every diagram takes its stamps from one counter. A painter that measured its whole
    // diagram has nothing pending (and answers Cercanos from what it keeps) when another
    // diagram or an object in no list changes; it has as soon as one of its own objects
    // changes, before or after a change elsewhere, until it measures again.
    struct TDiagrama {
        // Runs after the member initialisers below, so the elements already exist. The link is
        // made here because it needs A, and it is null until then.
        TDiagrama()
        {
            CrearListasDiagrama(Datos);
            for (TElemento* e :
                 {A, B, static_cast<TElemento*>(Nivel), static_cast<TElemento*>(Flujo)})
                Datos.ListaElementos()->Add(e);
            Flujo->SetDestino(Nivel, {240, 30});
            Flujo->ArregloVisual();
            Nivel->InsDestFlow(Flujo);
            Linea = new TLinea(A, {15, 15});
            Linea->SetDestino(Nivel, {235, 25});
            Datos.ListaLinea()->Add(Linea);
        }
        TDatosProyectoTarvesino Datos;
        TElemento* A = new TParametro(10, 10, "A");
        TElemento* B = new TAuxiliar(300, 150, "B"); // linked to nothing
        TNivel* Nivel = new TNivel(230, 20, "L");
        TFlujo* Flujo = new TFlujo(120, 35, nullptr, "F");
        TLinea* Linea = nullptr;
    };
    // Writes the rectangle directly, without any order or notice to a painter.
    auto mover = [](TElemento* E) { ObtenerVariablesGraficas(E)->Rct.Top += 30; };
    auto seleccionar = [](TDiagrama& D) { D.Linea->SetSelected(true); };
    auto reformar = [](TDiagrama& D) { D.Flujo->Canal().EditarGeometria().POrig.Y += 5; };
    using TCambio = std::function<void(TDiagrama & Propio, TDiagrama & Otro)>;
    const struct {
        // Pendiente is the answer expected right after the change, with no paint in between.
        const char* Nombre;
        TCambio Cambio;
        bool Pendiente;
    } casos[] = {
        {"nothing", [](TDiagrama&, TDiagrama&) {}, false},
        {"another's element moved", [&](TDiagrama&, TDiagrama& O) { mover(O.A); }, false},
        {"another's link selected", [&](TDiagrama&, TDiagrama& O) { seleccionar(O); }, false},
        {"another's pipe reshaped", [&](TDiagrama&, TDiagrama& O) { reformar(O); }, false},
        {"a link in no list drawn",
         [](TDiagrama& P, TDiagrama&) {
             // Starts at this diagram's own A, which makes it a near miss: the link uses a listed
             // element but is in no list, and it is destroyed when the case returns.
             TLinea trazada(P.A, {15, 15});
             trazada.SetTOrg({90, 90});
         },
         false},
        {"its element moved", [&](TDiagrama& P, TDiagrama&) { mover(P.B); }, true},
        {"its link selected", [&](TDiagrama& P, TDiagrama&) { seleccionar(P); }, true},
        {"its pipe reshaped", [&](TDiagrama& P, TDiagrama&) { reformar(P); }, true},
        {"elsewhere, then its own",
         [&](TDiagrama& P, TDiagrama& O) {
             mover(O.A);
             mover(P.B);
         },
         true},
        {"its own, then elsewhere",
         [&](TDiagrama& P, TDiagrama& O) {
             // The later change elsewhere must not hide the earlier one, as could happen if only
             // the latest stamp were looked at.
             mover(P.B);
             mover(O.A);
         },
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        TDiagrama propio, otro;
        TLienzoGrabador lienzo;
        lienzo.EstablecerRecorte({0, 0, 400, 300});
        TPintor p;
        ComoVentana(p, lienzo, propio.Datos, true);
        p.DibujarDiagrama();
        // Sets the starting point: without it, a pending answer below could not be put down to the
        // change.
        ASSERT_FALSE(p.MedidasPendientes());
        caso.Cambio(propio, otro);
        TCercanos cerca;
        // Asking must not mark the change as seen; if it did, the second round would wrongly say
        // nothing is pending.
        for (int vez = 0; vez < 2; ++vez) { // asked again, the same answer
            EXPECT_EQ(p.MedidasPendientes(), caso.Pendiente);
            // With measures pending Cercanos must refuse, because a list of nearby objects built
            // on old places could miss the one clicked.
            EXPECT_EQ(p.Cercanos(15, 15, cerca), !caso.Pendiente);
        }
        p.DibujarDiagrama();
        EXPECT_FALSE(p.MedidasPendientes());
        // After measuring again the painter must still tell the two diagrams apart, first with a
        // change elsewhere and then with one of its own.
        mover(otro.Nivel);
        EXPECT_FALSE(p.MedidasPendientes());
        reformar(propio);
        EXPECT_TRUE(p.MedidasPendientes());
    }

    // Opened far away: what the first paint left out stays pending through stamps elsewhere,
    // and measuring it all leaves nothing pending though stamps moved since the first paint.
    TDiagrama propio, otro;
    // Puts A well beyond the clip, which ends at x = 400, so a deferring painter has something to
    // leave out.
    ObtenerVariablesGraficas(propio.A)->Rct.Left = 2000;
    TLienzoGrabador lienzo;
    lienzo.EstablecerRecorte({0, 0, 400, 300});
    TPintor p;
    ComoVentana(p, lienzo, propio.Datos, true);
    p.DiferirMedidas();
    p.DibujarDiagrama();
    EXPECT_TRUE(p.MedidasPendientes());
    mover(otro.A);
    EXPECT_TRUE(p.MedidasPendientes());
    // Measures the rest without painting. The stamp taken by the other diagram since the first
    // paint must not keep the painter pending.
    p.CompletarMedidas();
    EXPECT_FALSE(p.MedidasPendientes());
    mover(otro.A);
    EXPECT_FALSE(p.MedidasPendientes());
}

TEST(UPintor, LoConservadoSigueAUnDiagramaQueMenguaYCrece)
{
    // A painter keeps what it measured by list place, made only for the places it measured.
    // A large diagram mostly deleted, then grown again, the kept measures moved along (and
    // the ones for places gone let go) must still paint what a painter measuring everything
    // paints.
    TDatosProyectoTarvesino datos;
    CrearListasDiagrama(datos);
    // Twenty per row in twelve rows, 70 apart across and 60 down: E0 is at (20, 20), E20 at (20,
    // 80) and E239 at (1350, 680). All of them start inside the clip.
    for (int i = 0; i < 240; ++i)
        datos.ListaElementos()->Add(
            new TAuxiliar(20 + 70 * (i % 20), 20 + 60 * (i / 20), "E" + std::to_string(i)));
    TLienzoGrabador lienzo;
    lienzo.EstablecerRecorte({0, 0, 1500, 800});
    TPintor conservador;
    ComoVentana(conservador, lienzo, datos, true);
    conservador.DibujarDiagrama();
    // The steps build on one another and must run in this order: the list goes from 240 to 40
    // elements, stays at 40, grows to 190 and ends at 5.
    const std::pair<const char*, std::function<void()>> pasos[] = {
        {"most deleted", [&] { for (int i = 0; i < 200; ++i) datos.ListaElementos()->Delete(0); }},
        {"a survivor renamed",
         [&] { static_cast<TElemento*>(datos.ListaElementos()->Get(3))->SetIdentificador("Otro"); }},
        {"grown again",
         [&] {
             // The new elements take list places that deleted ones had held, so a measure left
             // behind for a place would show up as a wrong paint.
             for (int i = 0; i < 150; ++i)
                 datos.ListaElementos()->Add(
                     new TParametro(40 + 70 * (i % 20), 50 + 60 * (i / 20), "N" + std::to_string(i)));
         }},
        {"deleted down to a few again",
         [&] { while (datos.ListaElementos()->Count() > 5) datos.ListaElementos()->Delete(1); }},
    };
    for (const auto& [nombre, paso] : pasos) {
        SCOPED_TRACE(nombre);
        paso();
        lienzo.Limpiar();
        conservador.DibujarDiagrama();
        const TMedidoTodo todo = MedirTodo(datos, {0, 0, 1500, 800}, 1);
        EXPECT_EQ(lienzo.Textos(), todo.Textos);
        // Two blank paints would be equal too, so something must have been drawn.
        EXPECT_FALSE(todo.Textos.empty());
    }
}

TEST(UPintor, LaHojaYLaImagenNoMuestranLaSeleccion)
{
    TDatosProyectoTarvesino datos;
    CrearListasDiagrama(datos);
    auto* a = new TParametro(10, 10, "A");
    auto* b = new TAuxiliar(300, 200, "B");
    datos.ListaElementos()->Add(a);
    datos.ListaElementos()->Add(b);
    auto* linea = new TLinea(a, {29, 17});
    linea->SetDestino(b, {312, 214});
    datos.ListaLinea()->Add(linea);
    auto* sector = new TSector(5, 5, "S", {TEstiloPluma::psSolid, TDrawingTool::dtRectangle, 0, 1});
    sector->SetMovePtSector({500, 400});
    datos.ListaSector()->Add(sector);
    // Sets the selection of all four objects on each call, so the result does not depend on
    // earlier calls or on the order in which the arguments below are evaluated.
    auto pintar = [&](bool Pantalla, bool Seleccion) {
        a->GetVariablesGraficas().IsSelected = Seleccion;
        b->GetVariablesGraficas().IsSelected = Seleccion;
        linea->SetSelected(Seleccion);
        sector->GetVariablesGraficas().IsSelected = Seleccion;
        TLienzoGrabador lienzo;
        TPintor p;
        p.SetLienzo(&lienzo);
        p.SetDatosProyecto(&datos);
        p.SetParaCliente(Pantalla);
        p.DibujarDiagrama();
        // The painter may switch this mark on while it paints off screen, but it has to be back to
        // false when the paint ends.
        EXPECT_FALSE(lienzo.SinSeleccion) << "the canvas is left as it was";
        return lienzo.Textos();
    };
    EXPECT_NE(pintar(true, true), pintar(true, false)) << "the screen shows the handles";
    // Off screen the selection must leave no trace, so the two recordings have to be identical.
    EXPECT_EQ(pintar(false, true), pintar(false, false));
}

TEST(UPintor, ElRecuadroQuitaElAnterior)
{
    TLienzoGrabador lienzo;
    TPintor p;
    p.SetLienzo(&lienzo);
    // The corners come reversed, as when dragging up and to the left; the recorded rectangle is
    // put in order as (10, 20, 50, 40).
    p.CrearRecuadro({50, 40, 10, 20});
    // Draws the old frame again to remove it, then the new one.
    p.CrearRecuadro({10, 20, 60, 70});
    // An empty rectangle removes the last frame and draws none, which brings the total to four
    // calls.
    p.CrearRecuadro({});
    EXPECT_EQ(lienzo.Textos(),
              (std::vector<std::string>{"Rectangle(10,20,50,40)", "Rectangle(10,20,50,40)",
                                        "Rectangle(10,20,60,70)", "Rectangle(10,20,60,70)"}));
    // This pen mode inverts what is on the canvas, so drawing the same frame twice restores it.
    // That is why the removal must repeat the exact coordinates.
    EXPECT_EQ(lienzo.Primitivas()[0].Pen.Modo, TModoPluma::pmNot);
    // With nothing remembered, the next frame will not try to remove one that is already gone.
    EXPECT_EQ(p.RecuadroAnterior(), TRectangulo{});
}
