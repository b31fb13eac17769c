/*
 * Checks the making of a stock-and-flow model from a causal diagram. TCausal builds the diagram,
 * takes the generation rows from it and sets the kind chosen for each; GenerarForrester turns the
 * rows into orders, which GenerarEnForrester carries out through the element controller. The tests
 * then read the model back as text or as geometry: which levels each flow joins, where pipes,
 * valves and clouds fall, what undo and redo do, and which names are refused. Choices must be set
 * before Generar, and the rows reflect the model as it was when they were taken.
 */
#include "Influencias/UGenerarForrester.h"

#include "../Comunes/ApoyoProyecto.h"
#include "ApoyoInfluencias.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UPropiedadesGraficas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

using namespace apoyo_influencias;

namespace {

/// A node of a causal diagram: its name, the kind chosen for it in the generation list ("" for
/// none) and, for a clone, the node it clones. Nodes stand 200 pixels apart on a row unless
/// given a place.
struct TNodo {
    TNodo(std::string ANombre, std::string AValor, std::string AClonDe = "")
        : Nombre(std::move(ANombre)), Valor(std::move(AValor)), ClonDe(std::move(AClonDe))
    {
    }
    // A third argument of type TPunto places the node, while a string there names the node it
    // clones; the cases write TPunto out to pick this form.
    TNodo(std::string ANombre, std::string AValor, TPunto ALugar)
        : Nombre(std::move(ANombre)), Valor(std::move(AValor)), Lugar(ALugar)
    {
    }
    std::string Nombre;
    std::string Valor;
    std::string ClonDe;
    std::optional<TPunto> Lugar;
};

/// An influence line between two nodes (by name); material or information.
struct TLinea {
    // A line is material and positive unless a case says otherwise, which is the plain inflow when
    // it runs from a flow to a level.
    TLinea(std::string AOrigen, std::string ADestino, bool AMaterial = true,
           TTipoInfluencia ASigno = TTipoInfluencia::tiPositiva)
        : Origen(std::move(AOrigen)), Destino(std::move(ADestino)), Material(AMaterial),
          Signo(ASigno)
    {
    }
    std::string Origen, Destino;
    bool Material;
    TTipoInfluencia Signo;
};

/// A causal diagram, the levels the stock-and-flow model already has and a controller on the
/// project's stock-and-flow side.
struct TCausal {
    // Declared before M, which keeps a plain pointer to this project and is therefore destroyed
    // first.
    TDiagrama D;
    std::map<std::string, TElemento*> Nodos;
    TManejadorElementos M;

    TCausal(const std::vector<TNodo>& ANodos, const std::vector<TLinea>& Lineas,
            const std::vector<std::string>& NivelesExistentes = {})
    {
        // The sample diagram TDiagrama starts with is replaced by an empty project. Its nodes,
        // line and sector are destroyed with it, so D's pointers to them must not be used
        // afterwards; Unir and Datos still serve.
        D.Datos = CrearDatosProyectoInfluencia();
        M.SetDatosProyecto(D.Datos.get());
        int32_t x = 100;
        for (const TNodo& n : ANodos) {
            // x advances for placed nodes too, so a node without a place stands at 100 + 200 times
            // its position in the list.
            const TPunto p = n.Lugar.value_or(TPunto{x, 300});
            TElemento* e =
                n.ClonDe.empty()
                    ? static_cast<TElemento*>(new TElementoInfluencia(p.X, p.Y, n.Nombre))
                    : new TClonInfluencia(p.X, p.Y, Nodos.at(n.ClonDe));
            D.Datos->ListaElementosI()->Add(e);
            // Filed under the case's own label. For a clone, such as Poblacion', the node itself
            // still answers with its element's name.
            Nodos[n.Nombre] = e;
            x += 200;
        }
        for (const TLinea& l : Lineas)
            D.Unir(Nodos.at(l.Origen), Nodos.at(l.Destino), l.Material ? kLineaMaterial : "")
                ->SetTipoInfluencia(l.Signo);
        // Existing levels go into the stock-and-flow side at y = 600, 750 and so on, well below
        // the default row at 300. They are made through the controller, so they leave steps in the
        // undo history that the tests have to count from.
        int32_t y = 600;
        for (const std::string& n : NivelesExistentes) {
            M.CambiarNombre(dynamic_cast<TElemento*>(M.CrearElemento(TTipoElemento::Nivel, 300, y)),
                            n);
            y += 150;
        }
        // The choices: a row keeps "=" unless the case names a kind.
        Filas = FilasGenerarForrester(*D.Datos);
        for (TFilaGenerar& f : Filas)
            for (const TNodo& n : ANodos)
                if (n.Nombre == f.Nombre && !n.Valor.empty())
                    f.Valor = n.Valor;
    }

    int Generar()
    {
        // Returns how many elements were made. The callback joins the two halves under test: the
        // rows become orders on one side, and M executes them on the other.
        return GenerarForrester(D.Datos.get(), Filas, [this](const std::vector<TPedidoGenerar>& P) {
            return GenerarEnForrester(M, P);
        });
    }

    TElemento* Modelo(const std::string& Nombre) const
    {
        const TListaElementosDinamico* l = D.Datos->ListaElementos();
        // Letters have to match exactly; a name that differs in capitals gives nullptr.
        for (int i = 0; i < l->Count(); ++i)
            if (l->Get(i)->Identificador() == Nombre)
                return l->Get(i);
        return nullptr;
    }

    /// The stock-and-flow model in list order: "name:prefix", and for a flow the levels at its
    /// two ends ("nube" for a cloud), each checked from both sides.
    std::vector<std::string> Resumen() const
    {
        std::vector<std::string> r;
        const TListaElementosDinamico* l = D.Datos->ListaElementos();
        for (int i = 0; i < l->Count(); ++i) {
            TElemento* e = l->Get(i);
            std::string t = e->Identificador() + ":" + PrefijoNombreElemento(e->Tipo());
            if (auto* f = dynamic_cast<TFlujo*>(e)) {
                // An end without a level gives null here and is written as "nube".
                auto* o = dynamic_cast<TNivelDinamico*>(f->Canal().Origen());
                auto* d = dynamic_cast<TNivelDinamico*>(f->Canal().Destino());
                t += " " + (o ? o->Identificador() : std::string("nube")) + ">" +
                     (d ? d->Identificador() : std::string("nube"));
                // The pipe may name a level that does not list the flow. The added text then makes
                // the comparison with the expected list fail and says which side is missing.
                if (o && o->FlujosSalen().IndexOf(f) < 0)
                    t += " (no sale de su origen)";
                if (d && d->FlujosLlegan().IndexOf(f) < 0)
                    t += " (no llega a su destino)";
            }
            r.push_back(t);
        }
        return r;
    }

    /// The stock-and-flow element under a point, nullptr when none.
    TElemento* En(TPunto P) const
    {
        // ElementoClic belongs to the base list class, hence the cast from the dynamic list.
        return dynamic_cast<TListaElementos*>(D.Datos->ListaElementos())->ElementoClic(P.X, P.Y);
    }

    std::vector<TFilaGenerar> Filas;
};

TEST(GenerarEnForrester, LosFlujosQuedanPrendidosALosNivelesQueDiceElDiagrama)
{
    // A positive line from flow to level makes an inflow, a negative one an outflow. A line from
    // level to flow makes an outflow unless a line from the flow says otherwise. Information
    // lines, lines between flows and levels not chosen give clouds. Flows come after the other
    // elements in the expected lists, whatever the order of the nodes, because a flow needs its
    // levels to exist.
    const struct {
        const char* Caso;
        std::vector<TNodo> Nodos;
        std::vector<TLinea> Lineas;
        std::vector<std::string> Existentes;
        std::vector<std::string> Esperado;
    } casos[] = {
        {"an inflow listed before its level",
         {{"Nacimientos", "Flujo"}, {"Poblacion", "Nivel"}},
         {{"Nacimientos", "Poblacion"}},
         {},
         {"Poblacion:Nivel_", "Nacimientos:Flujo_ nube>Poblacion"}},
        {"an outflow: the level into it, the flow back with a minus",
         {{"Poblacion", "Nivel"}, {"Muertes", "Flujo"}},
         {{"Poblacion", "Muertes"}, {"Muertes", "Poblacion", true, TTipoInfluencia::tiNegativa}},
         {},
         {"Poblacion:Nivel_", "Muertes:Flujo_ Poblacion>nube"}},
        {"an outflow drawn only as a negative line",
         {{"Poblacion", "Nivel"}, {"Muertes", "Flujo"}},
         {{"Muertes", "Poblacion", true, TTipoInfluencia::tiNegativa}},
         {},
         {"Poblacion:Nivel_", "Muertes:Flujo_ Poblacion>nube"}},
        {"an inflow whose level also drives it: the line from the flow decides",
         {{"Poblacion", "Nivel"}, {"Nacimientos", "Flujo"}},
         {{"Poblacion", "Nacimientos"}, {"Nacimientos", "Poblacion"}},
         {},
         {"Poblacion:Nivel_", "Nacimientos:Flujo_ nube>Poblacion"}},
        {"a transfer between two levels",
         {{"Inventario", "Nivel"}, {"Envios", "Flujo"}, {"Clientes", "Nivel"}},
         {{"Inventario", "Envios"}, {"Envios", "Clientes"}},
         {},
         {"Inventario:Nivel_", "Clientes:Nivel_", "Envios:Flujo_ Inventario>Clientes"}},
        {"a clone stands for its level",
         {{"Poblacion", "Nivel"}, {"Nacimientos", "Flujo"}, {"Poblacion'", "", "Poblacion"}},
         {{"Nacimientos", "Poblacion'"}},
         {},
         {"Poblacion:Nivel_", "Nacimientos:Flujo_ nube>Poblacion"}},
        {"a level of the model already there",
         {{"Poblacion", ""}, {"Nacimientos", "Flujo"}},
         {{"Nacimientos", "Poblacion"}},
         {"Poblacion"},
         {"Poblacion:Nivel_", "Nacimientos:Flujo_ nube>Poblacion"}},
        {"a level left unchosen, an information line, a flow into a flow: clouds",
         {{"Poblacion", ""}, {"Nacimientos", "Flujo"}, {"Tasa", "Flujo"}, {"Stock", "Nivel"}},
         {{"Nacimientos", "Poblacion"}, {"Tasa", "Nacimientos"}, {"Tasa", "Stock", false}},
         {},
         {"Stock:Nivel_", "Nacimientos:Flujo_ nube>nube", "Tasa:Flujo_ nube>nube"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // New for each case, so that the last message is the tally of this run.
        TMensajesPrueba mensajes;
        TCausal d(c.Nodos, c.Lineas, c.Existentes);
        const int generados = d.Generar();
        EXPECT_EQ(d.Resumen(), c.Esperado);
        // The model also lists the levels that were there before: in the case with an existing
        // Poblacion, two elements are expected and one was made.
        EXPECT_EQ(generados, int(c.Esperado.size() - c.Existentes.size()));
        ASSERT_FALSE(mensajes.Textos.empty());
        EXPECT_EQ(mensajes.Textos.back(), MensajeGenerados(generados));
    }
}

TEST(GenerarEnForrester, ElTuboVaDeNivelANivelYLaValvulaCaeEnElSitioDelFlujo)
{
    TMensajesPrueba mensajes;
    // With no places given, the nodes stand at x = 100, 300, 500, 700 and 900. Migracion has no
    // line at all, so both its ends are clouds.
    TCausal d({{"Poblacion", "Nivel"},
               {"Nacimientos", "Flujo"},
               {"Migracion", "Flujo"},
               {"Muertes", "Flujo"},
               {"Tumbas", "Nivel"}},
              {{"Nacimientos", "Poblacion"}, {"Poblacion", "Muertes"}, {"Muertes", "Tumbas"}});
    ASSERT_EQ(d.Generar(), 5);
    // Right and Bottom hold width and height, so half of each is added to the corner to get the
    // centre.
    const auto centro = [](TElemento* E) {
        const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
        return TPunto{r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    };

    // Between two levels the pipe runs from one to the other.
    auto* muertes = dynamic_cast<TFlujo*>(d.Modelo("Muertes"));
    ASSERT_NE(muertes, nullptr);
    const TPunto poblacion = centro(d.Modelo("Poblacion")), tumbas = centro(d.Modelo("Tumbas"));
    EXPECT_EQ(muertes->Canal().PosClickOrig, poblacion);
    EXPECT_EQ(muertes->Canal().PosClickDest, tumbas);

    // With one level, the pipe runs at the level's height from its side facing the flow's
    // place, long enough for the valve to fall at that place's x.
    auto* nacimientos = dynamic_cast<TFlujo*>(d.Modelo("Nacimientos"));
    ASSERT_NE(nacimientos, nullptr);
    const TFilaGenerar& fila = d.Filas[1];
    // Guards the fixed index: the geometry below means nothing if row 1 is another node.
    ASSERT_EQ(fila.Nombre, "Nacimientos");
    const TPunto nube = nacimientos->Canal().PosClickOrig;
    EXPECT_EQ(nacimientos->Canal().PosClickDest, poblacion);
    EXPECT_EQ(nube.Y, poblacion.Y);
    // The level stands to the left of the flow's place and the valve sits between the two ends, so
    // the cloud has to lie further right than the place itself.
    EXPECT_GT(nube.X, fila.X);
    EXPECT_EQ(d.En(nube), nullptr);
    // One pixel is allowed for halving whole numbers.
    EXPECT_LE(std::abs(centro(nacimientos).X - fila.X), 1);

    // With none, the short pipe a click makes at the flow's place, moved down off the cloud
    // of its neighbour.
    auto* migracion = dynamic_cast<TFlujo*>(d.Modelo("Migracion"));
    ASSERT_NE(migracion, nullptr);
    const TFilaGenerar& otra = d.Filas[2];
    const TPunto clic = migracion->Canal().PosClickOrig;
    EXPECT_EQ(clic.X, otra.X);
    // Nacimientos's long pipe ends in a cloud near Migracion's place, so the short pipe keeps its
    // x and gives way downwards.
    EXPECT_GT(clic.Y, otra.Y);
    EXPECT_EQ(migracion->Canal().PosClickDest, (TPunto{clic.X + 2, clic.Y + 2}));
    // FROrig holds a corner and a size, while the intersection test wants corners, hence Esquinas
    // on both.
    EXPECT_FALSE(IntersectanRectangulos(Esquinas(migracion->Canal().FROrig),
                                        Esquinas(nacimientos->Canal().FROrig)));
}

TEST(GenerarEnForrester, LaNubeNoCaeSobreSuNivelNiSobreOtroElemento)
{
    // The flow's place lies on its level: across it would be the level again.
    TMensajesPrueba mensajes;
    TCausal d({{"Poblacion", "Nivel"}, {"Nacimientos", "Flujo"}}, {{"Nacimientos", "Poblacion"}});
    // Rows carry their own place, and generation goes by it, so the overlap can be set here
    // without moving the causal nodes.
    d.Filas[1].X = d.Filas[0].X;
    d.Filas[1].Y = d.Filas[0].Y;
    ASSERT_EQ(d.Generar(), 2);
    auto* flujo = dynamic_cast<TFlujo*>(d.Modelo("Nacimientos"));
    ASSERT_NE(flujo, nullptr);
    const TPunto nube = flujo->Canal().PosClickOrig;
    EXPECT_EQ(d.En(nube), nullptr);
    const TRectangulo& r = ObtenerVariablesGraficas(d.Modelo("Poblacion"))->Rct;
    // The right edge does not belong to the level, so a cloud at exactly Left + width is already
    // beside it. The next check keeps the pipe level: the cloud may move sideways but not off the
    // level's height.
    EXPECT_TRUE(nube.X < r.Left || nube.X >= r.Left + r.Right) << nube.X;
    EXPECT_EQ(nube.Y, r.Top + r.Bottom / 2);
    EXPECT_EQ(d.Resumen(),
              (std::vector<std::string>{"Poblacion:Nivel_", "Nacimientos:Flujo_ nube>Poblacion"}));

    // Towards the diagram's left edge the pipe is cut short where its cloud stays whole.
    TCausal borde({{"Poblacion", "Nivel"}, {"Nacimientos", "Flujo"}},
                  {{"Nacimientos", "Poblacion"}});
    // The level is at x = 200 and the flow's place at 20, so a cloud far enough out to put the
    // valve at 20 would fall off the left edge. The pipe is shortened instead, and the valve no
    // longer has to stand at its place.
    borde.Filas[0].X = 200;
    borde.Filas[1].X = 20;
    ASSERT_EQ(borde.Generar(), 2);
    auto* cerca = dynamic_cast<TFlujo*>(borde.Modelo("Nacimientos"));
    ASSERT_NE(cerca, nullptr);
    EXPECT_LT(cerca->Canal().PosClickOrig.X, 200);
    EXPECT_GE(cerca->Canal().FROrig.Left, 0);
    // Being cut short must not tilt the pipe or loosen it from its level.
    EXPECT_EQ(cerca->Canal().POrig.Y, cerca->Canal().PDest.Y);
    EXPECT_EQ(cerca->Canal().Destino(), borde.Modelo("Poblacion"));
}

/// What a flow, a cloud or an icon covers on the diagram, corners inclusive-exclusive.
struct TCuerpo {
    std::string Quien;
    // Left, top, right and bottom as Esquinas gives them, not the corner and size that Rct holds.
    TRectangulo R;
    // Null for other icons; equal pointers mark parts of one flow, which may touch each other.
    const TElemento* Flujo = nullptr; // the flow a valve or a free cloud belongs to
};

/// The icons, valves and free clouds of the model, each with its corners.
std::vector<TCuerpo> Cuerpos(const TListaElementosDinamico& Lista)
{
    std::vector<TCuerpo> r;
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        const TElemento* flujo = dynamic_cast<TFlujo*>(e) ? e : nullptr;
        r.push_back({e->Identificador(), Esquinas(ObtenerVariablesGraficas(e)->Rct), flujo});
        if (auto* f = dynamic_cast<TFlujo*>(e)) {
            // An end joined to a level has no cloud of its own, so the clouds collected are those
            // of free ends. A flow gives one body for its valve and up to two for its clouds.
            if (!f->Canal().Origen())
                r.push_back(
                    {e->Identificador() + " (nube origen)", Esquinas(f->Canal().FROrig), e});
            if (!f->Canal().Destino())
                r.push_back(
                    {e->Identificador() + " (nube destino)", Esquinas(f->Canal().FRDest), e});
        }
    }
    return r;
}

TEST(GenerarEnForrester, CadaTuboEsRectoYNadaSaleDelLienzoNiPisaLoQueHabia)
{
    using T = TTipoElemento;
    // Places are chosen to bring pipes and icons into conflict: several flows on one side of a
    // level, levels one above the other, nodes crowded into the corner at (0, 0), and elements
    // already standing where new ones want to go.
    const struct {
        const char* Caso;
        std::vector<TNodo> Nodos;
        std::vector<TLinea> Lineas;
        /// Elements the stock-and-flow diagram held before, by kind and place.
        std::vector<std::pair<T, TPunto>> Antes;
    } casos[] = {
        {"the shipped example: flows beside their level, rates below",
         {{"Nacimientos", "Flujo", TPunto{150, 150}},
          {"Poblacion", "Nivel", TPunto{340, 150}},
          {"Muertes", "Flujo", TPunto{530, 150}},
          {"TasaNatalidad", "Parametro", TPunto{40, 300}},
          {"VidaMedia", "Parametro", TPunto{640, 300}}},
         {{"Nacimientos", "Poblacion"},
          {"Muertes", "Poblacion", true, TTipoInfluencia::tiNegativa},
          {"Poblacion", "Nacimientos", false},
          {"TasaNatalidad", "Nacimientos", false}},
         {}},
        {"an inflow above and left of its level, an outflow below and right",
         {{"Entradas", "Flujo", TPunto{200, 150}},
          {"Stock", "Nivel", TPunto{300, 300}},
          {"Salidas", "Flujo", TPunto{420, 420}}},
         {{"Entradas", "Stock"}, {"Stock", "Salidas"}},
         {}},
        {"two inflows and two outflows on one level",
         {{"A", "Flujo", TPunto{100, 200}},
          {"B", "Flujo", TPunto{120, 260}},
          {"Stock", "Nivel", TPunto{300, 230}},
          {"C", "Flujo", TPunto{480, 200}},
          {"D", "Flujo", TPunto{500, 260}}},
         {{"A", "Stock"}, {"B", "Stock"}, {"Stock", "C"}, {"Stock", "D"}},
         {}},
        {"a chain of levels at different heights",
         {{"A", "Nivel", TPunto{100, 100}},
          {"F1", "Flujo", TPunto{220, 180}},
          {"B", "Nivel", TPunto{340, 260}},
          {"F2", "Flujo", TPunto{460, 120}},
          {"C", "Nivel", TPunto{580, 300}}},
         {{"A", "F1"}, {"F1", "B"}, {"B", "F2"}, {"F2", "C"}},
         {}},
        {"a transfer between two levels one above the other",
         {{"Arriba", "Nivel", TPunto{300, 100}},
          {"Baja", "Flujo", TPunto{300, 200}},
          {"Abajo", "Nivel", TPunto{300, 300}}},
         {{"Arriba", "Baja"}, {"Baja", "Abajo"}},
         {}},
        {"nodes at the diagram's top left corner",
         {{"Entra", "Flujo", TPunto{0, 0}},
          {"Borde", "Nivel", TPunto{30, 0}},
          {"Sale", "Flujo", TPunto{0, 40}},
          {"Suelto", "Flujo", TPunto{5, 5}},
          {"Tasa", "Parametro", TPunto{0, 0}},
          {"Otra", "Auxiliar", TPunto{0, 80}}},
         {{"Entra", "Borde"}, {"Borde", "Sale"}},
         {}},
        {"the example where the diagram already holds elements",
         {{"Nacimientos", "Flujo", TPunto{150, 150}},
          {"Poblacion", "Nivel", TPunto{340, 150}},
          {"Muertes", "Flujo", TPunto{530, 150}},
          {"TasaNatalidad", "Parametro", TPunto{40, 300}}},
         {{"Nacimientos", "Poblacion"}, {"Poblacion", "Muertes"}},
         {{T::Nivel, {340, 150}},
          {T::Parametro, {60, 150}},
          {T::Auxiliar, {600, 160}},
          {T::Parametro, {40, 300}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        TMensajesPrueba mensajes;
        TCausal d(c.Nodos, c.Lineas);
        int k = 0;
        // Made and named through the controller before generating. The Antes_ names keep them
        // apart from the nodes' names, so no order is refused for a taken name.
        for (auto [tipo, p] : c.Antes)
            ASSERT_TRUE(
                d.M.CambiarNombre(dynamic_cast<TElemento*>(d.M.CrearElemento(tipo, p.X, p.Y)),
                                  "Antes_" + std::to_string(++k)));
        // Its size marks where the earlier bodies end in the later list, as new elements are added
        // behind the old ones.
        const std::vector<TCuerpo> antes = Cuerpos(*d.D.Datos->ListaElementos());
        int esperados = 0;
        for (const TNodo& n : c.Nodos)
            esperados += !n.Valor.empty();
        // Nodes with a chosen kind are the ones to be made. This also covers the loop below, which
        // would silently pass over a flow that is missing.
        ASSERT_EQ(d.Generar(), esperados);

        for (const auto& n : c.Nodos) {
            auto* f = dynamic_cast<TFlujo*>(d.Modelo(n.Nombre));
            if (!f)
                continue;
            SCOPED_TRACE(n.Nombre);
            // Straight: one height (or one column) from end to end, the valve hanging on it
            // between the two ends.
            const TNube& canal = f->Canal();
            // The ends of the drawn pipe, not the points clicked: a click at a level's centre
            // still gives a pipe that starts or ends elsewhere on it.
            const TPunto o = canal.POrig, p = canal.PDest;
            EXPECT_TRUE(o.Y == p.Y || o.X == p.X)
                << "(" << o.X << ", " << o.Y << ") -> (" << p.X << ", " << p.Y << ")";
            const TRectangulo& v = ObtenerVariablesGraficas(f)->Rct;
            const TPunto centro{v.Left + v.Right / 2, v.Top + v.Bottom / 2};
            if (o.Y == p.Y) {
                // The valve touches the pipe within half its own height, plus one pixel for
                // rounding, and lies strictly between the ends. The other branch asks the same of
                // an upright pipe with the axes exchanged.
                EXPECT_LE(std::abs(centro.Y - o.Y), v.Bottom / 2 + 1);
                EXPECT_GT(centro.X, std::min(o.X, p.X));
                EXPECT_LT(centro.X, std::max(o.X, p.X));
            } else {
                EXPECT_LE(std::abs(centro.X - o.X), v.Right / 2 + 1);
                EXPECT_GT(centro.Y, std::min(o.Y, p.Y));
                EXPECT_LT(centro.Y, std::max(o.Y, p.Y));
            }
        }
        // Everything on the canvas; nothing made lies on anything else.
        const std::vector<TCuerpo> despues = Cuerpos(*d.D.Datos->ListaElementos());
        for (size_t i = 0; i < despues.size(); ++i) {
            const TCuerpo& a = despues[i];
            EXPECT_GE(a.R.Left, 0) << a.Quien;
            EXPECT_GE(a.R.Top, 0) << a.Quien;
            // Pairs of two earlier bodies are left out, since generation did not place them. With
            // four earlier ones, i = 0 starts at j = 4 and i = 5 at j = 6, so a new body meets
            // each other body once.
            for (size_t j = std::max(i + 1, antes.size()); j < despues.size(); ++j) {
                const TCuerpo& b = despues[j];
                if (a.Flujo && a.Flujo == b.Flujo)
                    continue; // a valve on its own short pipe between its own clouds
                EXPECT_FALSE(IntersectanRectangulos(a.R, b.R)) << a.Quien << " / " << b.Quien;
            }
        }
    }
}

TEST(GenerarEnForrester, UnDeshacerQuitaTodaLaGeneracionYUnRehacerLaDevuelve)
{
    TMensajesPrueba mensajes;
    // A level already there, then a generation of six elements: more than the ten commands the
    // history keeps, had each creation and each name been a step of its own.
    TCausal d({{"Inventario", "Nivel"},
               {"Envios", "Flujo"},
               {"Clientes", ""},
               {"Pedidos", "Flujo"},
               {"Tasa", "Parametro"},
               {"Retraso", "Auxiliar"},
               {"Compras", "Flujo"}},
              {{"Inventario", "Envios"},
               {"Envios", "Clientes"},
               {"Pedidos", "Inventario"},
               {"Compras", "Clientes"}},
              {"Clientes"});
    const std::vector<std::string> antes = d.Resumen();
    // Counted after the existing level was made, so just the generation's own step is measured.
    const int pasos = d.M.ListaOrdenesDeshacer().Count();
    ASSERT_EQ(d.Generar(), 6);
    const std::vector<std::string> generado = d.Resumen();
    // The existing level keeps its place at the front; the elements that are not flows follow in
    // diagram order and the flows close the list.
    EXPECT_EQ(generado, (std::vector<std::string>{
                            "Clientes:Nivel_", "Inventario:Nivel_", "Tasa:Parametro_",
                            "Retraso:Auxiliar_", "Envios:Flujo_ Inventario>Clientes",
                            "Pedidos:Flujo_ nube>Inventario", "Compras:Flujo_ nube>Clientes"}));
    EXPECT_EQ(d.M.ListaOrdenesDeshacer().Count(), pasos + 1);

    d.M.DesHacer();
    EXPECT_EQ(d.Resumen(), antes);
    auto* clientes = dynamic_cast<TNivelDinamico*>(d.Modelo("Clientes"));
    ASSERT_NE(clientes, nullptr);
    // Clientes was not made by the generation and survives the undo, so the two flows that arrived
    // at it, Envios and Compras, have to be taken off its list as well.
    EXPECT_EQ(clientes->FlujosLlegan().Count(), 0);

    d.M.ReHacer();
    // The text includes the order and both ends of each flow, so redo has to restore the links and
    // not just the elements. Undoing once more shows that the redone step can itself be undone.
    EXPECT_EQ(d.Resumen(), generado);
    d.M.DesHacer();
    EXPECT_EQ(d.Resumen(), antes);
    EXPECT_TRUE(mensajes.Cuantos(1048) == 0 && mensajes.Cuantos(1049) == 0);
}

TEST(GenerarEnForrester, UnNombreTomadoSeAvisaYNoSeCuenta)
{
    TMensajesPrueba mensajes;
    TCausal d({{"Poblacion", "Nivel"}, {"Nacimientos", "Flujo"}}, {{"Nacimientos", "Poblacion"}},
              {"Nacimientos"});
    // The taken name shows no pick list; asked anyway, it is refused.
    d.Filas[1].Valor = "Flujo";
    // Nacimientos is already a level, so its flow is refused and Poblacion alone is made. The
    // refusal is reported first and the tally closes the run with the number really made.
    EXPECT_EQ(d.Generar(), 1);
    EXPECT_EQ(mensajes.Textos,
              (std::vector<std::string>{"El Elemento Nacimientos ya existe",
                                        "Se han generado 1 Elementos del Diagrama de Forrester"}));
    EXPECT_EQ(d.Resumen(), (std::vector<std::string>{"Nacimientos:Nivel_", "Poblacion:Nivel_"}));

    // Nothing made files nothing to undo.
    const int pasos = d.M.ListaOrdenesDeshacer().Count();
    TPedidoGenerar otraVez;
    otraVez.Nombre = "Poblacion";
    otraVez.Tipo = TTipoElemento::Nivel;
    // The order goes straight to the controller side, past the rows, which would not have offered
    // the taken name.
    EXPECT_EQ(GenerarEnForrester(d.M, {otraVez}), 0);
    EXPECT_EQ(d.M.ListaOrdenesDeshacer().Count(), pasos);
}

TEST(GenerarEnForrester, UnNombreTomadoEnOtrasLetrasNoSeOfreceNiDejaRastro)
{
    // The model's names in capitals; the causal diagram writes them otherwise.
    TMensajesPrueba mensajes;
    // Two names are taken in other letters, while Nacimientos and Tasa are free.
    TCausal d({{"Poblacion", ""}, {"Nacimientos", "Flujo"}, {"Elemento_2", ""}, {"Tasa", ""}},
              {{"Nacimientos", "Poblacion"}}, {"POBLACION", "ELEMENTO_2"});
    const std::vector<std::string> antes = d.Resumen();
    ASSERT_EQ(d.Filas.size(), 4u);
    // A taken name shows the kind it has there and offers nothing.
    for (size_t i : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(d.Filas[i].Nombre);
        // The constructor sets no kind for these two rows, so the value seen is the one
        // FilasGenerarForrester gave them.
        EXPECT_EQ(d.Filas[i].Valor, "Nivel_");
        EXPECT_TRUE(d.Filas[i].Opciones.empty());
    }

    // Asked anyway, in any letters, or with a name the model cannot take: each is said once,
    // none is made or counted, and no element is left under a default name.
    struct Caso {
        const char* Nombre;
        std::string Mensaje;
    };
    // The refusal repeats the name as it was asked, not as the model writes it: elemento_2 is
    // reported in small letters although the model has ELEMENTO_2. The last two are refused for
    // their form, with the name quoted on a second line.
    const Caso casos[] = {
        {"Elemento_2", "El Elemento Elemento_2 ya existe"},
        {"elemento_2", "El Elemento elemento_2 ya existe"},
        {"2 Elementos", TextoMensaje(1016) + "\r\n\"2 Elementos\""},
        {"", TextoMensaje(1016) + "\r\n\"\""},
    };
    for (const Caso& c : casos)
        for (TTipoElemento tipo : {TTipoElemento::Parametro, TTipoElemento::Flujo}) {
            SCOPED_TRACE(std::string(c.Nombre) + " " + PrefijoNombreElemento(tipo));
            mensajes.Textos.clear();
            const int pasos = d.M.ListaOrdenesDeshacer().Count();
            // Tried as a parameter and as a flow, since a flow also needs a pipe and its ends.
            // Called directly, this step gives no tally, so the refusal is the single message.
            EXPECT_EQ(GenerarEnForrester(d.M, {TPedidoGenerar{c.Nombre, tipo, 700, 300, {}, {}}}),
                      0);
            EXPECT_EQ(mensajes.Textos, std::vector<std::string>{c.Mensaje});
            EXPECT_EQ(d.Resumen(), antes);
            EXPECT_EQ(d.M.ListaOrdenesDeshacer().Count(), pasos);
        }

    // The flow made beside them joins the level whatever its letters; the count is what was
    // made.
    mensajes.Textos.clear();
    // Elemento_2 is forced against an offer that was empty, while Tasa is a normal choice. Row 0
    // keeps "Nivel_", which asks for nothing, so Poblacion brings no message.
    d.Filas[2].Valor = "Parametro";
    d.Filas[3].Valor = "Parametro";
    EXPECT_EQ(d.Generar(), 2);
    EXPECT_EQ(mensajes.Textos,
              (std::vector<std::string>{"El Elemento Elemento_2 ya existe",
                                        "Se han generado 2 Elementos del Diagrama de Forrester"}));
    // Tasa comes before Nacimientos although its row is later, because flows are made last.
    // Nacimientos joins POBLACION even though the causal diagram spells that level otherwise.
    EXPECT_EQ(d.Resumen(),
              (std::vector<std::string>{"POBLACION:Nivel_", "ELEMENTO_2:Nivel_", "Tasa:Parametro_",
                                        "Nacimientos:Flujo_ nube>POBLACION"}));
}

} // namespace
