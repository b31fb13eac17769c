/*
 * Checks what the kinds of element add to the common record and how flows and levels are tied
 * together. A flow has a channel, which holds its origin and destination, while a level keeps
 * lists of the flows that enter and leave it. CambiarOrigen and CambiarDestino update both sides,
 * whereas SetDestino and the flow's constructor set the channel alone. Records store these links
 * as positions in the project's element list, which ArreglarPunteros resolves after loading.
 * CasosRegistro supplies the expected bytes for both the round trip and the truncation test.
 */
#include "Comunes/UElementosDinamicos.h"

#include "ApoyoModelo.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CasoRegistro {
    const char* Nombre;
    // Makes a fresh element on each call, because a case needs several: one to write, one to read
    // into, and one for each truncated length.
    std::function<std::unique_ptr<TElemento>()> Crear;
    // Whether the stream carries the project. Some kinds write or read their own part only if it
    // does.
    bool ConProyecto;
    // The exact record expected from Guardar, also used as the input that is cut short.
    std::vector<uint8_t> Bytes;
    int64_t SinLeer = 0; // a level reads its flows only from a model's streams
};

std::vector<CasoRegistro> CasosRegistro()
{
    // The outer lambda takes the mode and returns the factory. The mode is captured by value,
    // since the factory runs after the outer call has returned.
    auto exogena = [](TModoDefinicion m) {
        return [m] {
            auto e = std::make_unique<TExogenaDinamico>("E");
            e->SetModoDefinicion(m);
            return std::unique_ptr<TElemento>(std::move(e));
        };
    };
    // Gives the part common to all kinds; what a row appends to it is the kind's own part.
    const auto comun = [](TTipoElemento t, const char* n) { return TBytes().Comun(t, n); };
    // Without a project the exogenous variable drops its mode byte and the flow writes the common
    // record alone. The level still writes everything, but on reading leaves its two counts and 16
    // zero bytes, 4 + 4 + 16 = 24. A flow's own part is the channel's record, then the positions
    // of origin, destination and the flow itself, all -1 here, and two blocks of 16 zero bytes.
    return {
        {"parametro", [] { return std::make_unique<TParametroDinamico>("P"); }, true,
         comun(TTipoElemento::Parametro, "P")},
        {"auxiliar", [] { return std::make_unique<TAuxiliarDinamico>("A"); }, true,
         comun(TTipoElemento::Auxiliar, "A")},
        {"retardo", [] { return std::make_unique<TRetardoDinamico>("R"); }, true,
         comun(TTipoElemento::Retardo, "R").Ceros(16)},
        {"tabla", [] { return std::make_unique<TMultiplicadorDinamico>("M"); }, true,
         comun(TTipoElemento::Multiplicador, "M").Ceros(16)},
        {"tabla de otro tipo",
         [] { return std::make_unique<TTablaDinamico>(TTipoElemento::Auxiliar, "T"); }, false,
         comun(TTipoElemento::Auxiliar, "T").Ceros(16)},
        {"exogena por tabla", exogena(TModoDefinicion::md_Tabla), true,
         comun(TTipoElemento::Exogena, "E").Ceros(16).B(1)},
        {"exogena por funcion", exogena(TModoDefinicion::md_Funcion), true,
         comun(TTipoElemento::Exogena, "E").Ceros(16).B(0)},
        {"exogena sin proyecto", exogena(TModoDefinicion::md_Funcion), false,
         comun(TTipoElemento::Exogena, "E").Ceros(16)},
        {"valor anterior", [] { return std::make_unique<TValorAnteriorDinamico>("V"); }, true,
         comun(TTipoElemento::Valor_Anterior, "V").Ceros(32)},
        {"nivel", [] { return std::make_unique<TNivelDinamico>("N"); }, true,
         comun(TTipoElemento::Nivel, "N").E(0).E(0).Ceros(16)},
        {"nivel sin proyecto", [] { return std::make_unique<TNivelDinamico>("N"); }, false,
         comun(TTipoElemento::Nivel, "N").E(0).E(0).Ceros(16), 24},
        {"flujo", [] { return std::make_unique<TFlujoDinamico>(nullptr, "F"); }, true,
         comun(TTipoElemento::Flujo, "F")
             .Comun(TTipoElemento::Nube, "Nube")
             .E(-1)
             .E(-1)
             .E(-1) // the flow is in no list here
             .Ceros(16)
             .Ceros(16)},
        {"flujo sin proyecto", [] { return std::make_unique<TFlujoDinamico>(nullptr, "F"); }, false,
         comun(TTipoElemento::Flujo, "F")},
    };
}

// Levels A and B, flow F1 from A to B and flow F2 from a cloud into A.
struct UElementosDinamicosModelo : ::testing::Test {
    TProyectoPrueba proyecto;
    TNivelDinamico* a = nullptr;
    TNivelDinamico* b = nullptr;
    TFlujoDinamico* f1 = nullptr;
    TFlujoDinamico* f2 = nullptr;

    void SetUp() override
    {
        a = new TNivelDinamico("A");
        b = new TNivelDinamico("B");
        f1 = new TFlujoDinamico(nullptr, "F1");
        f2 = new TFlujoDinamico(nullptr, "F2");
        // The order of adding fixes the positions that the byte test expects: A is 0, B is 1, F1
        // is 2 and F2 is 3. The list type is spelled out because the four pointers differ in type
        // and none could be deduced.
        for (TElemento* e : std::initializer_list<TElemento*>{a, b, f1, f2})
            proyecto.FElementos->Add(e);
        // These calls also enter the flows in the levels' own lists, which is where a level's
        // record takes its flow positions from.
        f1->Canal()->CambiarOrigen(a);
        f1->Canal()->CambiarDestino(b);
        f2->Canal()->CambiarDestino(a);
        proyecto.Conectar(a, f1);
    }
};

} // namespace

TEST(UElementosDinamicosTipos, CadaTipoAgregaSuParteAlRegistro)
{
    TProyectoPrueba proyecto;
    for (const CasoRegistro& c : CasosRegistro()) {
        SCOPED_TRACE(c.Nombre);
        std::unique_ptr<TElemento> e = c.Crear();
        TDatosEnMemoria s;
        if (c.ConProyecto)
            s.SetObjetoEspecialAdicional(&proyecto);
        ASSERT_TRUE(e->Guardar(s));
        EXPECT_EQ(BytesDe(s), c.Bytes);

        // The same record read back into a new element of the kind, and written again.
        std::unique_ptr<TElemento> leido = c.Crear();
        // This name is not in the record, so the equality checked below can come only from
        // reading.
        leido->SetIdentificador("Huerfano");
        s.SetPosition(0);
        ASSERT_TRUE(leido->Cargar(s));
        EXPECT_EQ(s.BytesRestantes(), c.SinLeer);
        EXPECT_EQ(leido->Identificador(), e->Identificador());
        TDatosEnMemoria otra;
        // The second stream gets the same project as the first, or none, since what is written
        // depends on it.
        otra.SetObjetoEspecialAdicional(s.ObjetoEspecialAdicional());
        ASSERT_TRUE(leido->Guardar(otra));
        // Comparing the bytes again covers the fields that have no check of their own here.
        EXPECT_EQ(BytesDe(otra), c.Bytes);
    }
}

TEST(UElementosDinamicosTipos, UnRegistroCortadoNoCambiaElElemento)
{
    TProyectoPrueba proyecto;
    for (const CasoRegistro& c : CasosRegistro()) {
        SCOPED_TRACE(c.Nombre);
        // The length stops short of the full size, so each record tried lacks at least its last
        // byte.
        for (size_t largo = 0; largo < c.Bytes.size(); ++largo) {
            TDatosEnMemoria s;
            LlenarCon(s, std::vector<uint8_t>(c.Bytes.begin(), c.Bytes.begin() + largo));
            if (c.ConProyecto)
                s.SetObjetoEspecialAdicional(&proyecto);
            std::unique_ptr<TElemento> e = c.Crear();
            e->SetIdentificador("Intacto");
            const bool leyo = e->Cargar(s);
            // Without project data a level or an exogenous variable reads no own part, so only
            // the common record must be complete.
            if (leyo) {
                // With a project every cut has to fail. Without one, a level's record cut within
                // its last 24 bytes is still read, for example, as that part is not looked at.
                EXPECT_FALSE(c.ConProyecto) << largo;
                continue;
            }
            EXPECT_EQ(e->Identificador(), "Intacto") << largo;
            // The failed read gives back the bytes it had taken, even if the cut lies far into the
            // kind's own part.
            EXPECT_EQ(s.Position(), 0) << largo;
        }
    }
}

TEST(UElementosDinamicosTipos, ExogenaNuevaPorTablaYModoDanado)
{
    TExogenaDinamico e("E");
    EXPECT_EQ(e.ModoDefinicion(), TModoDefinicion::md_Tabla);

    // A mode byte is read as the mode: 0 the function, any other the table.
    for (const auto& [byte, modo] : {std::pair{uint8_t{0}, TModoDefinicion::md_Funcion},
                                     {uint8_t{1}, TModoDefinicion::md_Tabla},
                                     {uint8_t{2}, TModoDefinicion::md_Tabla},
                                     {uint8_t{255}, TModoDefinicion::md_Tabla}}) {
        // Converted to int, since a uint8_t would be printed as a character.
        SCOPED_TRACE(int(byte));
        TProyectoPrueba proyecto;
        TDatosEnMemoria s;
        LlenarCon(s, TBytes().Comun(TTipoElemento::Exogena, "X").Ceros(16).B(byte));
        s.SetObjetoEspecialAdicional(&proyecto);
        TExogenaDinamico x("E");
        EXPECT_TRUE(x.Cargar(s));
        EXPECT_EQ(x.Identificador(), "X");
        EXPECT_EQ(x.ModoDefinicion(), modo);
        EXPECT_EQ(s.BytesRestantes(), 0);
    }

    // A record without its mode byte is damaged.
    TProyectoPrueba proyecto;
    TDatosEnMemoria s;
    // The same bytes are a complete record when the stream has no project. With one set the mode
    // byte is due, and its absence must also undo the part already read, so the name stays E.
    LlenarCon(s, TBytes().Comun(TTipoElemento::Exogena, "X").Ceros(16));
    s.SetObjetoEspecialAdicional(&proyecto);
    EXPECT_FALSE(e.Cargar(s));
    EXPECT_EQ(e.Identificador(), "E");
    EXPECT_EQ(s.Position(), 0);
}

TEST(UElementosDinamicosTipos, FlujoNuevoSoloTomaUnNivelComoOrigen)
{
    TParametroDinamico p("P");
    TNivelDinamico n("N");
    // The constructor takes any element but keeps it as origin only if it is a level. Given a
    // parameter, the flow starts from a cloud, which is a channel whose origin is null.
    TFlujoDinamico deParametro(&p, "F");
    EXPECT_EQ(deParametro.Canal()->Origen(), nullptr);
    EXPECT_EQ(deParametro.Canal()->Parent(), &deParametro);
    EXPECT_EQ(deParametro.Canal()->Identificador(), "Nube");
    EXPECT_EQ(deParametro.Canal()->Tipo(), TTipoElemento::Nube);

    // The constructor and SetDestino change only the channel's ends. CambiarOrigen and
    // CambiarDestino are the calls that also enter the flow in the level's lists.
    TFlujoDinamico deNivel(&n, "G");
    EXPECT_EQ(deNivel.Canal()->Origen(), &n);
    EXPECT_EQ(n.FlujosSalen().Count(), 0); // the level's lists are not touched
    // A parameter is refused as destination, and the end stays null.
    deNivel.SetDestino(&p);
    EXPECT_EQ(deNivel.Canal()->Destino(), nullptr);
    deNivel.SetDestino(&n);
    EXPECT_EQ(deNivel.Canal()->Destino(), &n);
    EXPECT_EQ(n.FlujosLlegan().Count(), 0);

    // A new channel belongs to the flow; the old one is freed.
    deNivel.SetCanal(std::make_unique<TNubeDinamico>(nullptr, nullptr));
    EXPECT_EQ(deNivel.Canal()->Parent(), &deNivel);
    // The ends are held by the channel, so the former origin n goes away with the channel that was
    // replaced.
    EXPECT_EQ(deNivel.Canal()->Origen(), nullptr);
}

TEST(UElementosDinamicosTipos, CambiarExtremosMueveElFlujoEntreNiveles)
{
    TNivelDinamico a("A"), b("B");
    TParametroDinamico p("P");
    TFlujoDinamico f(nullptr, "F");
    // The reference holds only while the flow keeps this channel; a call to SetCanal would end it.
    TNubeDinamico& canal = *f.Canal();

    canal.CambiarDestino(&a);
    ASSERT_EQ(a.FlujosLlegan().Count(), 1);
    // Leaving the old level and joining the new one happen in one call, so a does not keep a flow
    // that now ends in b.
    canal.CambiarDestino(&b);
    EXPECT_EQ(a.FlujosLlegan().Count(), 0);
    ASSERT_EQ(b.FlujosLlegan().Count(), 1);
    EXPECT_EQ(b.FlujosLlegan().Get(0), &f);
    canal.CambiarDestino(nullptr);
    EXPECT_EQ(b.FlujosLlegan().Count(), 0);
    EXPECT_EQ(canal.Destino(), nullptr);

    canal.CambiarOrigen(&a);
    canal.CambiarOrigen(&b);
    EXPECT_EQ(a.FlujosSalen().Count(), 0);
    EXPECT_EQ(b.FlujosSalen().Count(), 1);
    // Unlike the constructor, CambiarOrigen stores an element that is not a level, and the flow
    // still leaves the list of b.
    canal.CambiarOrigen(&p); // not a level: no list to join
    EXPECT_EQ(b.FlujosSalen().Count(), 0);
    EXPECT_EQ(canal.Origen(), &p);
    // Both ends are set to levels again, so that FreeNiveles has an entry to remove from a list on
    // either side.
    canal.CambiarOrigen(&b);
    canal.CambiarDestino(&a);

    // Takes the flow out of the levels' lists only. From here the channel names levels that no
    // longer list the flow, and the steps below start from that state.
    f.FreeNiveles();
    EXPECT_EQ(b.FlujosSalen().Count(), 0);
    EXPECT_EQ(a.FlujosLlegan().Count(), 0);
    EXPECT_EQ(canal.Origen(), &b); // the channel keeps its ends
    EXPECT_EQ(canal.Destino(), &a);

    // A flow joins a list once, however often it is inserted or moved there.
    a.InsDestFlow(&f);
    // A flow list accepts an element of another kind; p serves as a neighbour that must keep its
    // place while f is inserted again and later removed.
    a.InsDestFlow(&p);
    a.InsDestFlow(&f);
    ASSERT_EQ(a.FlujosLlegan().Count(), 2);
    EXPECT_EQ(a.FlujosLlegan().Get(0), &f);
    EXPECT_EQ(a.FlujosLlegan().Get(1), &p);
    // The flow is put into b's list directly while the channel already names b as its origin.
    // Moving it there twice more must neither add a second entry nor lose the first.
    b.InsOrigFlow(&f);
    canal.CambiarOrigen(&b);
    canal.CambiarOrigen(&b);
    EXPECT_EQ(b.FlujosSalen().Count(), 1);
    canal.CambiarDestino(&a);
    EXPECT_EQ(a.FlujosLlegan().Count(), 2);
    a.DelDestFlow(&f);
    ASSERT_EQ(a.FlujosLlegan().Count(), 1);
    EXPECT_EQ(a.FlujosLlegan().Get(0), &p);
}

TEST_F(UElementosDinamicosModelo, NivelYFlujoConPosicionesByteAByte)
{
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(a->Guardar(s));
    // Two kinds of position share this record: those of connections count in the project's
    // connection list, those of flows in its element list. Dimension 1 and empty units follow the
    // connections. The flows come after the first 16 zero bytes, those entering before those
    // leaving, each group led by its count.
    const std::vector<uint8_t> nivel = TBytes()
                                           .B(1)
                                           .B(3)
                                           .Texto("A")
                                           .Texto("")
                                           .Texto("")
                                           .E(0)
                                           .E(1)
                                           .E(0) // line 0 leaves A
                                           .E(1)
                                           .Texto("")
                                           .Ceros(16)
                                           .E(1)
                                           .E(3) // F2 enters
                                           .E(1)
                                           .E(2) // F1 leaves
                                           .Ceros(16);
    EXPECT_EQ(BytesDe(s), nivel);

    // Clear empties the stream but leaves the project set on it, as the positions written next
    // show.
    s.Clear();
    ASSERT_TRUE(f1->Guardar(s));
    // The channel is saved inside the flow's record: its own common part, then origin 0 for A,
    // destination 1 for B, and 2, the position of F1 itself.
    const std::vector<uint8_t> flujo = TBytes()
                                           .B(2)
                                           .B(3)
                                           .Texto("F1")
                                           .Texto("")
                                           .Texto("")
                                           .E(1)
                                           .E(0) // line 0 arrives
                                           .E(0)
                                           .E(1)
                                           .Texto("")
                                           .Ceros(16)
                                           .Comun(TTipoElemento::Nube, "Nube")
                                           .E(0)
                                           .E(1)
                                           .E(2)
                                           .Ceros(16)
                                           .Ceros(16);
    EXPECT_EQ(BytesDe(s), flujo);

    s.Clear();
    ASSERT_TRUE(f2->Guardar(s));
    EXPECT_EQ(BytesDe(s), TBytes()
                              .Comun(TTipoElemento::Flujo, "F2")
                              .Comun(TTipoElemento::Nube, "Nube")
                              .E(-1) // from a cloud
                              .E(0)
                              .E(3)
                              .Ceros(32)
                              .Bytes());
}

TEST_F(UElementosDinamicosModelo, GuardarCargarYGuardarDaLosMismosBytes)
{
    TModeloGuardado m;
    ASSERT_TRUE(GuardarModelo(proyecto, m));

    TProyectoPrueba copia;
    ASSERT_TRUE(CargarModelo(copia, m));
    TListaElementosDinamico& l = *copia.FElementos;
    ASSERT_EQ(l.Count(), 4);
    auto* ca = dynamic_cast<TNivelDinamico*>(l.Get(0));
    auto* cb = dynamic_cast<TNivelDinamico*>(l.Get(1));
    auto* cf1 = dynamic_cast<TFlujoDinamico*>(l.Get(2));
    auto* cf2 = dynamic_cast<TFlujoDinamico*>(l.Get(3));
    // A wrong kind would leave a null pointer for the lines below, so the test stops here. The
    // order of the elements has to survive the copy, since the saved positions count in it.
    ASSERT_TRUE(ca && cb && cf1 && cf2);
    // The links are compared with objects of the copy, so a pointer to an element of the first
    // model would fail.
    EXPECT_EQ(cf1->Canal()->Origen(), ca);
    EXPECT_EQ(cf1->Canal()->Destino(), cb);
    EXPECT_EQ(cf1->Canal()->Parent(), cf1);
    EXPECT_EQ(cf2->Canal()->Origen(), nullptr);
    EXPECT_EQ(cf2->Canal()->Destino(), ca);
    ASSERT_EQ(ca->FlujosSalen().Count(), 1);
    EXPECT_EQ(ca->FlujosSalen().Get(0), cf1);
    ASSERT_EQ(ca->FlujosLlegan().Count(), 1);
    EXPECT_EQ(ca->FlujosLlegan().Get(0), cf2);
    EXPECT_EQ(cb->FlujosLlegan().Get(0), cf1);
    ASSERT_EQ(copia.FLineas->Count(), 1);
    EXPECT_EQ(copia.FLineas->Get(0)->Origen(), ca);
    EXPECT_EQ(copia.FLineas->Get(0)->Destino(), cf1);
    EXPECT_EQ(ca->ListaSalen()->Get(0), copia.FLineas->Get(0));
    EXPECT_EQ(cf1->ListaLlegan()->Get(0), copia.FLineas->Get(0));

    TModeloGuardado otra;
    ASSERT_TRUE(GuardarModelo(copia, otra));
    // Equal bytes also cover what is not compared above, such as the names, texts and dimensions.
    EXPECT_EQ(otra.Todo(), m.Todo());
}

TEST(UElementosDinamicosTipos, ArregloDeNivelesYCanalesConPosicionesMalas)
{
    struct Caso {
        const char* Nombre;
        std::function<TBytes()> Registro; // the second element's record; the first is P
        TTipoElemento Tipo;
        bool Arregla;
    };
    // A level's record with one entering flow, at the given position, and none leaving.
    const auto nivel = [](int32_t flujo) {
        return TBytes().Comun(TTipoElemento::Nivel, "N").E(1).E(flujo).E(0).Ceros(16);
    };
    // The 1 is the flow's own position, which is right because P is element 0 and the flow is
    // added second.
    const auto flujo = [](int32_t origen, int32_t destino) {
        return TBytes()
            .Comun(TTipoElemento::Flujo, "F")
            .Comun(TTipoElemento::Nube, "Nube")
            .E(origen)
            .E(destino)
            .E(1)
            .Ceros(32);
    };
    // For a level, 1 is the level itself, 0 is P and 7 lies beyond the two elements; none is a
    // flow, and each is dropped. A channel is stricter. There -1 means a free end, and an element
    // that is not a level also leaves the end empty, but another position outside the list, such
    // as 9 or -2, makes the fix-up fail.
    const Caso casos[] = {
        // A level's wrong reference is dropped, the load going on.
        {"nivel con su propio flujo", [&] { return nivel(1); }, TTipoElemento::Nivel, true},
        {"nivel cuyo flujo es un parametro", [&] { return nivel(0); }, TTipoElemento::Nivel, true},
        {"nivel con flujo fuera de la lista", [&] { return nivel(7); }, TTipoElemento::Nivel,
         true},
        {"canal libre", [&] { return flujo(-1, -1); }, TTipoElemento::Flujo, true},
        {"canal desde un parametro", [&] { return flujo(0, -1); }, TTipoElemento::Flujo, true},
        {"canal con origen fuera", [&] { return flujo(9, -1); }, TTipoElemento::Flujo, false},
        {"canal con destino fuera", [&] { return flujo(-1, -2); }, TTipoElemento::Flujo, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TProyectoPrueba proyecto;
        proyecto.FElementos->Add(std::make_unique<TParametroDinamico>("P"));
        std::unique_ptr<TElemento> e;
        if (c.Tipo == TTipoElemento::Nivel)
            e = std::make_unique<TNivelDinamico>("x");
        else
            e = std::make_unique<TFlujoDinamico>(nullptr, "x");
        TDatosEnMemoria s;
        LlenarCon(s, c.Registro());
        s.SetObjetoEspecialAdicional(&proyecto);
        // Reading succeeds in all these cases, because a position is not looked up until the
        // fix-up.
        ASSERT_TRUE(e->Cargar(s));
        // Taken before the move below, which leaves e empty.
        TElemento* puesto = e.get();
        // The element has to be in the list before the fix-up, since a record may name position 1,
        // its own.
        proyecto.FElementos->Add(std::move(e));
        EXPECT_EQ(puesto->ArreglarPunteros(proyecto), c.Arregla);
        if (auto* n = dynamic_cast<TNivelDinamico*>(puesto)) {
            EXPECT_EQ(n->FlujosLlegan().Count(), 0);
            EXPECT_EQ(n->FlujosSalen().Count(), 0);
        }
        // After a failed fix-up the state of the channel is left unchecked.
        if (auto* f = dynamic_cast<TFlujoDinamico*>(puesto); f && c.Arregla) {
            EXPECT_EQ(f->Canal()->Origen(), nullptr); // a parameter is no origin
            EXPECT_EQ(f->Canal()->Destino(), nullptr);
            // An end left empty counts as resolved, so nothing waits for another fix-up.
            EXPECT_FALSE(f->Canal()->PunterosPendientes());
        }
    }
}

// A damaged record that lists one flow twice still gives the level that flow once.
TEST(UElementosDinamicosTipos, UnFlujoRepetidoEnElRegistroDelNivelEntraUnaVez)
{
    TProyectoPrueba proyecto;
    // F is element 0, the position that the record below repeats.
    auto* f = new TFlujoDinamico(nullptr, "F");
    proyecto.FElementos->Add(f);
    TDatosEnMemoria s;
    LlenarCon(s, TBytes()
                     .Comun(TTipoElemento::Nivel, "N")
                     .E(2)
                     .E(0)
                     .E(0) // F enters twice
                     .E(3)
                     .E(0)
                     .E(0)
                     .E(0) // and leaves three times
                     .Ceros(16));
    s.SetObjetoEspecialAdicional(&proyecto);
    // The level stays outside the project's list, as the fix-up needs only the flow to be found
    // there.
    TNivelDinamico n("x");
    ASSERT_TRUE(n.Cargar(s));
    // Reading takes in all five positions, repeats included; the single entry per list is checked
    // after the fix-up.
    EXPECT_EQ(s.BytesRestantes(), 0);
    ASSERT_TRUE(n.ArreglarPunteros(proyecto));
    ASSERT_EQ(n.FlujosLlegan().Count(), 1);
    EXPECT_EQ(n.FlujosLlegan().Get(0), f);
    ASSERT_EQ(n.FlujosSalen().Count(), 1);
    EXPECT_EQ(n.FlujosSalen().Get(0), f);
}
