/*
 * Exercises a single fuzzy set, the fuzzifier built on it and the list that holds sets by name.
 * The tests follow a set from its creation out of a type name and a bracketed parameter text,
 * through degrees, dragging and clipping to the universe, to saving and reading back. Many
 * expectations pin what happens to refused input: some calls raise a numbered error, some return
 * false or null, and some leave the set as it was.
 */
#include "Fis/UConjuntoBorroso.h"

#include "ApoyoFis.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Fis/UVariableLinguistica.h"

#include <gtest/gtest.h>

namespace {

TEST(UConjuntoBorroso, CrearPorNombreYPorTexto)
{
    TConjunto z;
    EXPECT_TRUE(z.crearConjunto("Tipo_Z", "[0,100]", "BAJA"));
    // The text name Tipo_Z selects the inverted S function; there is no separate Z kind behind it.
    EXPECT_EQ(z.FuncionMembresia()->TipoFuncionMembresia(), TTipoFuncionMembresia::Tipo_S_Inv);
    EXPECT_TRUE(z.esDefinido());
    EXPECT_EQ(z.puntoReferencia(), 50);

    TConjunto t;
    // Each call spoils one thing: the case of the type name (1077), the brackets (1074), the set
    // name (1076) and the number of parameters (1062).
    EXPECT_EQ(CodigoDe([&] { (void)t.crearConjunto("tipo_z", "[0,100]", "A"); }), 1077);
    EXPECT_EQ(CodigoDe([&] { (void)t.crearConjunto("Triangular", "25,50,75", "A"); }), 1074);
    EXPECT_EQ(CodigoDe([&] { (void)t.crearConjunto("Triangular", "[25,50,75]", ""); }), 1076);
    EXPECT_EQ(CodigoDe([&] { (void)t.crearConjunto("Triangular", "[25,50]", "A"); }), 1062);
    // Failed attempts leave the set undefined but usable, so the same object can be created
    // correctly next.
    EXPECT_FALSE(t.esDefinido());
    EXPECT_TRUE(t.crearConjunto("Triangular", "[25, 50.50,75]", "A"));
    // The text is rebuilt from the numbers, which drops the space and the trailing zero of the
    // input.
    EXPECT_EQ(t.Parametros(), "[25,50.5,75]");
    EXPECT_EQ(t.getParametros(), (ArrayOfExtended{25, 50.5, 75}));
    EXPECT_EQ(CodigoDe([&] { (void)t.crearConjunto(std::make_unique<TFuncionMembresia>(), ""); }),
              1076);
}

TEST(UConjuntoBorroso, GradoComoHecho)
{
    TConjunto t;
    (void)t.crearConjunto(TTipoFuncionMembresia::Triangular, ArrayOfExtended{25, 50, 75}, "MEDIA");
    // 37.5 is halfway up from 25 to 50, hence 0.5. At 80, past the right foot, the result is
    // empty, not a fact with degree 0.
    const auto h = t.CalcularGradoPertenencia(37.5, "TEMP");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->nombreVaribleLinguistica(), "TEMP");
    EXPECT_EQ(h->nombreConjunto(), "MEDIA");
    EXPECT_DOUBLE_EQ(h->gradoPertencia(), 0.5);
    EXPECT_FALSE(t.CalcularGradoPertenencia(80, "TEMP"));
}

TEST(UConjuntoBorroso, PuntosEspecialesYSusMovimientos)
{
    TConjunto pi;
    (void)pi.crearConjunto("Tipo_Pi", "[20,50]", "P");
    // The parameters are a width and a centre: 50 - 20 / 2 = 40 and 50 + 20 / 2 = 60. Dragging the
    // middle point therefore moves the centre to 55 and keeps the width.
    EXPECT_EQ(pi.getPuntosEspecialesEnX(), (ArrayOfExtended{40, 50, 60}));
    pi.trasladarConjunto(1, 55.0);
    EXPECT_EQ(pi.Parametros(), "[20,55]");

    struct Caso {
        int Indice;
        double Valor;
        const char* Parametros;
    };
    // A point moves only while it stays strictly between its neighbours: point 1 may go to 60, but
    // not to 80 or onto 25. An end point has one neighbour to respect, and index 3 does not exist;
    // refused moves change nothing.
    const Caso casos[] = {
        {1, 80, "[25,50,75]"}, {1, 25, "[25,50,75]"}, {1, 60, "[25,60,75]"},
        {0, 50, "[25,50,75]"}, {0, 10, "[10,50,75]"}, {2, 50, "[25,50,75]"},
        {2, 90, "[25,50,90]"}, {3, 1, "[25,50,75]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.Indice) + " a " + std::to_string(c.Valor));
        TConjunto t;
        (void)t.crearConjunto("Triangular", "[25,50,75]", "T");
        t.trasladarConjunto(c.Indice, c.Valor);
        EXPECT_EQ(t.Parametros(), c.Parametros);
    }

    TConjunto t;
    (void)t.crearConjunto("Triangular", "[25,50,75]", "T");
    // With a double as first argument the call means "from x to x" and shifts the whole set by 60
    // - 50 = 10. With an int it means a point index, so the literal's type matters.
    t.trasladarConjunto(50.0, 60.0);
    EXPECT_EQ(t.Parametros(), "[35,60,85]");
    TConjunto s;
    (void)s.crearConjunto("Singleton", "[5]", "S");
    s.trasladarConjunto(0, 7.0);
    EXPECT_EQ(s.Parametros(), "[7]");
}

TEST(UConjuntoBorroso, PuntoEspecialBajoElRaton)
{
    // In [0, 100] a click counts within 2.5 of a point whose degree is within 0.03.
    TConjunto t;
    t.dominio().setIntervalo(0, 100);
    (void)t.crearConjunto("Trapezoidal", "[0,20,80,100]", "T");
    int i = -1;
    EXPECT_TRUE(t.esPuntoEspecial(22, i));  // on the top, 2 away
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(t.esPuntoEspecial(23, i));  // 3 away
    EXPECT_TRUE(t.esPuntoEspecial(79.5, i));
    EXPECT_EQ(i, 2);
    EXPECT_FALSE(t.esPuntoEspecial(18, i));  // 2 away, but the degree is 0.1 lower
    EXPECT_FALSE(t.esPuntoEspecial(50, i));
}

TEST(UConjuntoBorroso, DominioAjustadoAlUniverso)
{
    TConjunto t;
    t.dominio().setIntervalo(0, 100);
    (void)t.crearConjunto("Trapezoidal", "[-25,0,25,50]", "BAJA");
    EXPECT_EQ(t.Grado(-30), 0);
    // On the slope from -25 to 0: (-10 + 25) / 25 = 0.6.
    EXPECT_DOUBLE_EQ(t.Grado(-10), 0.6);
    t.corregirDominio();
    EXPECT_EQ(t.FuncionMembresia()->dominio().LimiteInferior(), 0);
    // After clipping, an input below the universe reads the degree at the edge 0, which is 1 for
    // this set.
    EXPECT_EQ(t.Grado(-10), 1);

    TConjunto fuera;
    fuera.dominio().setIntervalo(0, 10);
    (void)fuera.crearConjunto("Triangular", "[20,30,40]", "F");
    fuera.corregirDominio();
    // With no overlap, the domain collapses to one point at the set's own lower end, 20, not at an
    // edge of the universe.
    EXPECT_EQ(fuera.FuncionMembresia()->dominio().LimiteInferior(), 20);
    EXPECT_EQ(fuera.FuncionMembresia()->dominio().LimiteSuperior(), 20);
}

TEST(UConjuntoBorroso, ModificadoresYNegaciones)
{
    TConjunto t;
    t.agregarModificador(0.5, 0.8, 7);
    // The two factors are stored as their product, 0.5 * 0.8, and the rule's id goes to a separate
    // list.
    EXPECT_EQ(t.Modificadores(), (ArrayOfExtended{0.4}));
    EXPECT_EQ(t.listaIdReglas(), (ArrayOfInteger{7}));
    t.agregarEsNegado(true);
    t.agregarEsNegado(false);
    // Index 5 does not exist and is ignored; removing index 0 then drops the true and leaves the
    // false.
    t.eliminarEsNegado(5);
    t.eliminarEsNegado(0);
    EXPECT_EQ(t.ListaEsNegado(), (ArrayOfBoolean{false}));
    t.ReiniciarModificadores();
    EXPECT_TRUE(t.Modificadores().empty());
}

TEST(UConjuntoBorroso, Difusor)
{
    struct Caso {
        const char* Parametros;
        int32_t Puntos;
        int32_t Resultado;
        double Paso;
    };
    // An even count is raised by one, so 10 becomes 11 and the step is 20 / 11. A singleton keeps
    // one point and step 0 whatever count is asked for.
    const Caso casos[] = {
        {"[0,10,20]", 10, 11, 20.0 / 11}, // the step follows the odd count kept
        {"[0,10,20]", 9, 9, 20.0 / 9},
        {"[0,10,20]", 1, 1, 20.0},
        {"[5]", 10, 1, 0.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Parametros + std::string(" ") + std::to_string(c.Puntos));
        TDifusor d;
        const char* tipo = std::string(c.Parametros) == "[5]" ? "Singleton" : "Triangular";
        EXPECT_TRUE(d.crearDifusor(tipo, c.Parametros, "difusor", std::to_string(c.Puntos)));
        EXPECT_EQ(d.numeroPuntosEvaluacion(), c.Resultado);
        EXPECT_DOUBLE_EQ(d.deltaX(), c.Paso);
    }
    TDifusor d;
    // Given as text, a count that is zero, not a number or too large raises 1078; given as an
    // integer, a bad count returns false instead.
    EXPECT_EQ(CodigoDe([&] { (void)d.crearDifusor("Singleton", "[0]", "d", "0"); }), 1078);
    EXPECT_EQ(CodigoDe([&] { (void)d.crearDifusor("Singleton", "[0]", "d", "tres"); }), 1078);
    EXPECT_EQ(CodigoDe([&] { (void)d.crearDifusor("Singleton", "[0]", "d", "99999999"); }), 1078);
    EXPECT_FALSE(d.crearDifusor(TTipoFuncionMembresia::Singleton, "[0]", "d", -1));
    TConjunto base;
    (void)base.crearConjunto("Triangular", "[0,1,2]", "B");
    EXPECT_TRUE(d.crearDifusor(base, "4"));
    EXPECT_EQ(d.numeroPuntosEvaluacion(), 5);
}

TEST(UConjuntoBorroso, ListaPorNombre)
{
    TListaConjuntoBorroso lista(true);
    TDominio universo(0, 100);
    EXPECT_EQ(lista.Add("A", "[0,10,20]", TTipoFuncionMembresia::Triangular, &universo), 0);
    EXPECT_EQ(lista.Add("B", "[10,20,30]", TTipoFuncionMembresia::Triangular, &universo), 1);
    // A name already present returns the index of the old set and keeps its parameters, as the
    // next checks show.
    EXPECT_EQ(lista.Add("A", "[50,60,70]", TTipoFuncionMembresia::Triangular, &universo), 0);
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.getConjunto("A")->Parametros(), "[0,10,20]");
    EXPECT_EQ(lista.getConjunto("a"), nullptr);
    // Sets in the list refer to the caller's universe, not to copies of it.
    EXPECT_EQ(&lista.getConjunto("B")->dominio(), &universo);
    // A set already held, renamed like another, is found as itself and stays alive.
    TConjunto* b = lista.getConjunto("B");
    b->SetNombreConjunto("A");
    EXPECT_EQ(lista.Add(b), 1);
    EXPECT_EQ(lista.Count(), 2);
    // Restores the name, because the removal below looks the set up by it.
    b->SetNombreConjunto("B");

    // 15 lies on both slopes: (20 - 15) / 10 for A and (15 - 10) / 10 for B. At 90 both degrees
    // are 0, and this list then omits the facts.
    const TListaPertenencia hechos = lista.calcularPertenencia(15, "V");
    ASSERT_EQ(hechos.Count(), 2);
    EXPECT_DOUBLE_EQ(hechos.getElemento(0).gradoPertencia(), 0.5);
    EXPECT_EQ(lista.calcularPertenencia(90, "V").Count(), 0);

    // Removal hands ownership to the caller; a second removal finds nothing and returns null.
    std::unique_ptr<TConjunto> quitado = lista.eliminarConjunto("B");
    ASSERT_TRUE(quitado);
    EXPECT_NE(&quitado->dominio(), &universo);  // it keeps a copy of the universe
    EXPECT_EQ(quitado->dominio().LimiteSuperior(), 100);
    EXPECT_FALSE(lista.eliminarConjunto("B"));
}

TEST(UConjuntoBorroso, RegistroIdaYVuelta)
{
    TListaConjuntoBorroso lista(true);
    TDominio universo(0, 100);
    (void)lista.Add("A", "[0,10,20]", TTipoFuncionMembresia::Triangular, &universo);
    (void)lista.Add("PI", "[20,50]", TTipoFuncionMembresia::Tipo_Pi, &universo);
    TDatosEnMemoria s;
    ASSERT_TRUE(lista.Guardar(s));
    s.SetPosition(0);
    TListaConjuntoBorroso leida(true);
    ASSERT_TRUE(leida.Cargar(s));
    // Nothing left over means the reader consumed exactly what the writer produced.
    EXPECT_EQ(s.BytesRestantes(), 0);
    ASSERT_EQ(leida.Count(), 2);
    EXPECT_EQ(leida.Get(1)->FuncionMembresia()->TipoFuncionMembresia(),
              TTipoFuncionMembresia::Tipo_Pi);
    TDatosEnMemoria otra;
    ASSERT_TRUE(leida.Guardar(otra));
    EXPECT_EQ(BytesDe(otra), BytesDe(s));

    // A count that the bytes cannot hold, and a kind beyond the six, are refused.
    TDatosEnMemoria mala;
    // Announces 1000 sets with no bytes behind them.
    mala.EscribirEntero(1000);
    mala.SetPosition(0);
    EXPECT_FALSE(TListaConjuntoBorroso(true).Cargar(mala));
    TDatosEnMemoria tipo;
    tipo.EscribirEntero(1);
    tipo.EscribirCadena("A");
    tipo.EscribirCadena("[1]");
    // Kinds count from 0, so 6 is the first value past the last one.
    const uint8_t seis = 6;
    tipo.EscribirPuntero(&seis, 1);
    tipo.Escribir_Blancos(41);
    tipo.SetPosition(0);
    EXPECT_FALSE(TListaConjuntoBorroso(true).Cargar(tipo));
}

} // namespace
