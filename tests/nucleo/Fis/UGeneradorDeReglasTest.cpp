/*
 * Checks the conversion between lists of choices and the text of a fuzzy rule, in both directions.
 * ComponerRegla writes one clause for each enabled list; LeerRegla splits a text back into
 * clauses, and MostrarClausulas puts those onto lists. The main test runs the full circle and
 * expects the same text again, so a change to the written form must be made on both sides. The
 * last test hands a composed rule to a real TFIS, which has to accept the same grammar.
 */
#include "Fis/UGeneradorDeReglas.h"

#include "ApoyoFis.h"
#include "Fis/UFIS.h"

#include <gtest/gtest.h>

namespace {

std::vector<TListaReglaFis> Entradas()
{
    // After the sets come the chosen index, the negation mark and the enabled mark. By default the
    // rule therefore reads FRIA, HUMEDA and CALMA.
    return {{"TEMP", {"FRIA", "CALIENTE"}, 0, false, true},
            {"HUMEDAD", {"SECA", "HUMEDA"}, 1, false, true},
            {"VIENTO", {"CALMA", "BRISA"}, 0, false, true}};
}

std::vector<TListaReglaFis> Salidas()
{
    return {{"VENTILADOR", {"LENTO", "MEDIO", "RAPIDO"}, 2, false, true},
            {"RUIDO", {"BAJO", "ALTO"}, 0, false, true}};
}

TEST(UGeneradorDeReglas, ComponerYLeerDeVuelta)
{
    struct Caso {
        const char* Nombre;
        // Alters the fresh input and output lists before the rule is composed, so each row states
        // only what differs from the defaults.
        std::function<void(std::vector<TListaReglaFis>&, std::vector<TListaReglaFis>&)> Cambiar;
        bool OperadorY;
        const char* Regla;
    } casos[] = {
        {"todas", [](auto&, auto&) {}, true,
         "TEMP ES FRIA Y HUMEDAD ES HUMEDA Y VIENTO ES CALMA ENTONCES VENTILADOR ES RAPIDO,"
         "RUIDO ES BAJO"},
        {"O", [](auto&, auto&) {}, false,
         "TEMP ES FRIA O HUMEDAD ES HUMEDA O VIENTO ES CALMA ENTONCES VENTILADOR ES RAPIDO,"
         "RUIDO ES BAJO"},
        {"negadas",
         [](auto& e, auto& s) {
             e[1].Negado = true;
             s[0].Negado = true;
         },
         true,
         "TEMP ES FRIA Y HUMEDAD NO ES HUMEDA Y VIENTO ES CALMA ENTONCES VENTILADOR NO ES "
         "RAPIDO,RUIDO ES BAJO"},
        {"listas apagadas",
         [](auto& e, auto& s) {
             e[0].Habilitado = false;
             e[2].Habilitado = false;
             s[1].Habilitado = false;
         },
         true, "HUMEDAD ES HUMEDA ENTONCES VENTILADOR ES RAPIDO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        std::vector<TListaReglaFis> e = Entradas(), s = Salidas();
        c.Cambiar(e, s);
        const std::string regla = ComponerRegla(e, s, c.OperadorY);
        EXPECT_EQ(regla, c.Regla);

        // Read back onto fresh lists, the same rule comes out.
        const TReglaLeidaFis leida = LeerRegla(regla);
        // The row with a single input clause has no operator in its text and still expects true:
        // without " O " a rule reads as joined by "Y".
        EXPECT_EQ(leida.OperadorY, c.OperadorY);
        std::vector<TListaReglaFis> e2 = Entradas(), s2 = Salidas();
        // Moves each input choice away from its default (0 becomes 1, 1 becomes 0), so the right
        // sets can only come back from the clauses read. Lists the rule does not name are switched
        // off by MostrarClausulas, which lets the "listas apagadas" row match.
        for (TListaReglaFis& l : e2)
            l.Seleccionado = 1 - (l.Seleccionado > 0);
        MostrarClausulas(e2, leida.Antecedente);
        MostrarClausulas(s2, leida.Consecuente);
        EXPECT_EQ(ComponerRegla(e2, s2, leida.OperadorY), regla);
    }
}

TEST(UGeneradorDeReglas, LeerReglasEscritasAMano)
{
    // Typed by hand: lower case comes back in upper case, "no es" and "es no" both mean negation,
    // and blanks around the comma are dropped.
    const TReglaLeidaFis r =
        LeerRegla("temp es fria y humedad es seca o viento no es brisa entonces ventilador es no "
                  "lento , ruido es alto");
    EXPECT_FALSE(r.OperadorY);  // split at " O " only: "Y" stays inside the first term
    ASSERT_EQ(r.Antecedente.size(), 2u);
    EXPECT_EQ(r.Antecedente[0], (TClausulaReglaFis{"TEMP", "FRIA Y HUMEDAD ES SECA", false}));
    EXPECT_EQ(r.Antecedente[1], (TClausulaReglaFis{"VIENTO", "BRISA", true}));
    ASSERT_EQ(r.Consecuente.size(), 2u);
    EXPECT_EQ(r.Consecuente[0], (TClausulaReglaFis{"VENTILADOR", "LENTO", true}));
    EXPECT_EQ(r.Consecuente[1], (TClausulaReglaFis{"RUIDO", "ALTO", false}));

    // A set the list lacks: the list is enabled and marked, its choice stays.
    std::vector<TListaReglaFis> e = Entradas();
    e[0].Seleccionado = 1;
    MostrarClausulas(e, {{"TEMP", "TIBIA", true}});
    EXPECT_TRUE(e[0].Habilitado);
    EXPECT_TRUE(e[0].Negado);
    EXPECT_EQ(e[0].Seleccionado, 1);
    EXPECT_FALSE(e[1].Habilitado);

    EXPECT_TRUE(LeerRegla("").Antecedente.empty());
    // Without ENTONCES there is no consequent, and the caller gets an empty list instead of an
    // error.
    EXPECT_TRUE(LeerRegla("A ES X").Consecuente.empty());
}

TEST(UGeneradorDeReglas, UnaListaHabilitadaComoMinimo)
{
    std::vector<TListaReglaFis> e = Entradas();
    e[1].Habilitado = e[2].Habilitado = false;
    // Only list 0 is on, so with a minimum of 1 it may not be switched off. List 1 is not held,
    // and a minimum of 0 holds nothing.
    EXPECT_TRUE(DebeSeguirHabilitada(e, 0, 1));
    EXPECT_FALSE(DebeSeguirHabilitada(e, 1, 1));
    EXPECT_FALSE(DebeSeguirHabilitada(e, 0, 0));
}

TEST(UGeneradorDeReglas, LoCompuestoLoAceptaElSistema)
{
    TFIS f;
    ConstruirVentilador(f);
    std::vector<TListaReglaFis> e = {{"TEMP", {"FRIA", "CALIENTE"}, 1, true, true},
                                     {"HUMEDAD", {"SECA", "HUMEDA"}, 0, false, true}};
    std::vector<TListaReglaFis> s = {{"VENTILADOR", {"LENTO", "MEDIO", "RAPIDO"}, 0, true, true}};
    // Gives "TEMP NO ES CALIENTE O HUMEDAD ES SECA ENTONCES VENTILADOR NO ES LENTO", with a
    // negation on each side of the rule.
    const std::string regla = ComponerRegla(e, s, false);
    f.AgregarRegla(regla);
    EXPECT_TRUE(f.BaseDeReglas().existeRegla(regla));
    // A new rule goes to the end of the base, hence Count() - 1; its negated consequent must
    // survive the parsing done by the system.
    EXPECT_TRUE(f.BaseDeReglas().getElemento(f.BaseDeReglas().Count() - 1)->Consecuentes()[0].Negado);
}

} // namespace
