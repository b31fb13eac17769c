/*
 * Tests how rule text becomes an evaluable antecedent and a list of consequents, and how the rule
 * base stays consistent with the sets it refers to. A fixture builds one system with names chosen
 * to be easily confused, and its helpers give the output sets and the degrees of fixed inputs.
 * Tests add rules as text, then check the transformed expression, the set each consequent points
 * at and the degree reached. Others remove, edit, rename or refuse rules and check that
 * definitions and negation flags still match. The last test drives the expression transformer
 * alone, without a system.
 */
#include "Fis/UReglas.h"

#include "ApoyoFis.h"
#include "Fis/UFIS.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <gtest/gtest.h>

namespace {

/// Inputs TEMP and PRESION (with a set called NORMAL) and TUBERIA, output VALVULA.
class UReglas : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so rules, renames and language changes made by one
    // test do not reach the next.
    void SetUp() override
    {
        F.AgregarVariableLinguistica("TEMP", 0, 100, true);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-25,0,25,50]", "BAJA",
                                 "TEMP", true);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[25,50,75]", "MEDIA", "TEMP",
                                 true);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[50,75,100,125]", "ALTA",
                                 "TEMP", true);
        // Its name begins with ALTA, but its degree differs: at TEMP 62.5, ALTA gives (62.5 - 50)
        // / 25 = 0.5 and ALTAS gives (62.5 - 60) / 20 = 0.125. A mix-up of the two therefore shows
        // in the result.
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[60,80,100,125]", "ALTAS",
                                 "TEMP", true);
        F.AgregarVariableLinguistica("PRESION", 0, 10, true);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-5,0,2,5]", "BAJA",
                                 "PRESION", true);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[2,5,8]", "NORMAL",
                                 "PRESION", true);
        F.AgregarVariableLinguistica("TUBERIA", 0, 1, true);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,1,2]", "LLENA", "TUBERIA",
                                 true);
        F.AgregarVariableLinguistica("VALVULA", 0, 100, false);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-50,0,0,50]", "CERRADA",
                                 "VALVULA", false);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[25,50,75]", "MEDIA",
                                 "VALVULA", false);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[50,100,100,150]",
                                 "ABIERTA", "VALVULA", false);
    }

    // Looks the set up under VALVULA and dereferences the result unchecked, so the set must exist
    // and the variable must still have that name. The test that renames it stops using this helper
    // from then on.
    TConjunto& Salida(const char* Nombre)
    {
        return *F.VariablesDeSalida().get("VALVULA")->getConjunto(Nombre);
    }
    /// The facts of fixed inputs, for evaluating rules by hand.
    TListaPertenencia Hechos(double Temp, double Presion, double Tuberia = 0.5)
    {
        F.Preparar();
        TListaUnidad u;
        u.Add(TUnidad("TEMP", Temp));
        u.Add(TUnidad("PRESION", Presion));
        u.Add(TUnidad("TUBERIA", Tuberia));
        return F.Borrosificador().calcularPertenencias(u);
    }

    TFIS F;
};

struct CasoRegla {
    const char* Texto;
    const char* Antecedente;  // nullptr: not checked
    // Set name and whether the consequent is negated, in the order written in the rule.
    std::vector<std::pair<const char*, bool>> Consecuentes;
    // These inputs give 0.5 for ALTA, MEDIA, the BAJA of PRESION, (5 - 3.5) / 3, NORMAL, (3.5 - 2)
    // / 3, and LLENA. The BAJA of TEMP is 0 there. A negated 0.5 is 0.5 again, which is why nearly
    // every rule ends at that degree.
    double Grado;  // at TEMP 62.5, PRESION 3.5, TUBERIA 0.5
};

// The expected antecedents are compared character by character, blanks included, so a change in
// how the transformer spaces its output shows up here.
const CasoRegla kReglas[] = {
    {"TEMP ES ALTA ENTONCES VALVULA ES ABIERTA", "TEMP ES ALTA ", {{"ABIERTA", false}}, 0.5},
    {"TEMP ES ALTA Y PRESION NO ES BAJA ENTONCES VALVULA ES ABIERTA",
     "MIN(TEMP ES ALTA ,(1-( ( PRESION  ES BAJA ) )))", {{"ABIERTA", false}}, 0.5},
    {"TEMP ES ALTA ENTONCES VALVULA ES NO ABIERTA", nullptr, {{"ABIERTA", true}}, 0.5},
    {"TEMP ES ALTA ENTONCES VALVULA NO ES ABIERTA", nullptr, {{"ABIERTA", true}}, 0.5},
    // "Y" binds closer than "O".
    {"TEMP ES BAJA O TEMP ES MEDIA Y PRESION ES BAJA ENTONCES VALVULA ES MEDIA",
     "MAX(TEMP ES BAJA ,MIN( TEMP ES MEDIA , PRESION ES BAJA ))", {{"MEDIA", false}}, 0.5},
    {"TEMP ES MEDIA Y PRESION ES BAJA O TEMP ES ALTA ENTONCES VALVULA ES MEDIA",
     "MAX(MIN(TEMP ES MEDIA , PRESION ES BAJA ), TEMP ES ALTA )", {{"MEDIA", false}}, 0.5},
    {"TEMP ES ALTA ENTONCES VALVULA ES ABIERTA,VALVULA ES NO CERRADA", nullptr,
     {{"ABIERTA", false}, {"CERRADA", true}}, 0.5},
    // A blank after the comma is not part of the next name.
    {"TEMP ES ALTA ENTONCES VALVULA ES ABIERTA, VALVULA ES MEDIA", nullptr,
     {{"ABIERTA", false}, {"MEDIA", false}}, 0.5},
    // Names holding the keyword "NO", or the letters "UB", keep them.
    {"PRESION NO ES NORMAL ENTONCES VALVULA ES CERRADA", nullptr, {{"CERRADA", false}},
     0.5},
    {"TUBERIA ES LLENA O TEMP ES MEDIA ENTONCES VALVULA ES MEDIA",
     "MAX(TUBERIA ES LLENA , TEMP ES MEDIA )", {{"MEDIA", false}}, 0.5},
    // The fact of ALTA does not rewrite the start of ALTAS.
    {"TEMP ES ALTAS ENTONCES VALVULA ES ABIERTA", nullptr, {{"ABIERTA", false}}, 0.125},
    {"temp es media entonces valvula es media", nullptr, {{"MEDIA", false}}, 0.5},
};

TEST_F(UReglas, CadaReglaSeLeeYSeCalcula)
{
    // The facts are computed once, before any rule exists, and serve every rule added in the loop.
    const TListaPertenencia hechos = Hechos(62.5, 3.5);
    for (const CasoRegla& c : kReglas) {
        SCOPED_TRACE(c.Texto);
        F.AgregarRegla(c.Texto);
        // Rules pile up during the loop; the one just added is the last.
        TRegla& r = *F.BaseDeReglas().getElemento(F.BaseDeReglas().Count() - 1);
        // The text is what proves the grouping. BAJA O MEDIA Y BAJA gives MAX(0, MIN(0.5, 0.5)) =
        // 0.5, and the wrong grouping MIN(MAX(0, 0.5), 0.5) gives 0.5 as well.
        if (c.Antecedente) {
            EXPECT_EQ(r.AntecedenteReglaTransformada(), c.Antecedente);
        }
        ASSERT_EQ(r.Consecuentes().size(), c.Consecuentes.size());
        for (size_t i = 0; i < c.Consecuentes.size(); ++i) {
            // Compares addresses: the consequent must point at the very set of the output
            // variable, not at a copy or at a set of the same name elsewhere.
            EXPECT_EQ(r.Consecuentes()[i].Conjunto, &Salida(c.Consecuentes[i].first));
            EXPECT_EQ(r.Consecuentes()[i].Negado, c.Consecuentes[i].second);
        }
        r.EvaluarRegla(hechos);
        EXPECT_NEAR(r.Antecedente(), c.Grado, 1e-12);
    }
}

// Each rule or weight here must be refused with its own code and leave the rule base empty.
TEST_F(UReglas, ReglasQueNoSeAceptan)
{
    struct Caso {
        const char* Texto;
        const char* Peso;
        int Codigo;
        const char* Sufijo;
    };
    // An unknown output gives 1070, an unknown output set 1069 and an antecedent with an unknown
    // set 1068. A weight of 1.5 is out of range, 1089, while a decimal comma does not read as a
    // number, 1084. Without ENTONCES the rule fails with 1070 too. A null suffix leaves the
    // message unchecked.
    const Caso casos[] = {
        {"TEMP ES ALTA ENTONCES CAUDAL ES ALTO", "1", 1070, "CAUDAL"},
        {"TEMP ES ALTA ENTONCES VALVULA ES RARA", "1", 1069, "RARA, para VALVULA"},
        {"TEMP ES TIBIA ENTONCES VALVULA ES MEDIA", "1", 1068,
         "TEMP ES TIBIA ENTONCES VALVULA ES MEDIA"},
        {"TEMP ES ALTA ENTONCES VALVULA ES MEDIA", "1.5", 1089, nullptr},
        {"TEMP ES ALTA ENTONCES VALVULA ES MEDIA", "0,5", 1084, nullptr},
        {"TEMP ES ALTA VALVULA ES MEDIA", "1", 1070, nullptr},
    };
    F.Preparar();
    const TListaPertenencia hechos = Hechos(50, 5);
    // Rules go straight to the rule base below, so the facts are put in place by hand. The list is
    // given the address of a local, which has to outlive the calls that use it.
    F.Hechos().Clear();
    F.Hechos().Add(&hechos);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        std::string mensaje;
        try {
            F.BaseDeReglas().AgregarRegla(c.Texto, c.Peso);
        } catch (const TErrorFis& e) {
            EXPECT_EQ(e.NumeroError(), c.Codigo);
            mensaje = e.what();
        }
        if (c.Sufijo) {
            // The message is the standard text of the code followed by the part of the rule that
            // caused it.
            EXPECT_EQ(mensaje, TextoMensaje(c.Codigo) + ": " + c.Sufijo);
        }
        EXPECT_EQ(F.BaseDeReglas().Count(), 0);
    }
    // The failed adds left no negation flag behind.
    for (const char* s : {"CERRADA", "MEDIA", "ABIERTA"})
        EXPECT_TRUE(Salida(s).ListaEsNegado().empty()) << s;
    // The same base without facts refuses even a correct rule, with a code of its own.
    F.BaseDeReglas().setHecho(nullptr);
    EXPECT_EQ(CodigoDe([&] { F.BaseDeReglas().AgregarRegla("TEMP ES ALTA ENTONCES VALVULA ES MEDIA"); }),
              1071);
}

TEST_F(UReglas, TextoHostilNoDetieneLaLectura)
{
    // Runs of blanks that a naive pattern would split every way; the rule is simply refused.
    std::string largo;
    // Each pass adds five characters, so the text ends up 15000 long.
    for (int i = 0; i < 3000; ++i)
        largo += "A    ";
    // Which code comes back is left open. The first text has no separate word ENTONCES; the second
    // has it, but names a set made of pattern symbols, which must be taken literally.
    EXPECT_NE(CodigoDe([&] { F.AgregarRegla(largo + "ENTONCESX"); }), 0);
    EXPECT_NE(CodigoDe([&] { F.AgregarRegla(largo + "ENTONCES VALVULA ES (.*)+$"); }), 0);
    EXPECT_EQ(F.BaseDeReglas().Count(), 0);
}

// A set holds one negation flag for each consequent that uses it, in rule order. Adding, removing
// and editing rules must keep that list in step with the rules, or a degree would be paired with
// the flag of another rule.
TEST_F(UReglas, LasNegacionesSiguenALosModificadores)
{
    F.AgregarRegla("TEMP ES BAJA ENTONCES VALVULA ES NO MEDIA");
    F.AgregarRegla("TEMP ES MEDIA ENTONCES VALVULA ES MEDIA");
    F.AgregarRegla("TEMP ES ALTA ENTONCES VALVULA NO ES MEDIA,VALVULA ES ABIERTA");
    // Both ways of negating count: ES NO in the first rule and NO ES in the third.
    EXPECT_EQ(Salida("MEDIA").ListaEsNegado(), (ArrayOfBoolean{true, false, true}));
    // This antecedent fails on an unknown set although its consequent is valid, so a flag added
    // for MEDIA too early would remain as a fourth entry.
    EXPECT_THROW(F.AgregarRegla("TEMP ES TIBIA ENTONCES VALVULA ES MEDIA"), TErrorFis);
    EXPECT_EQ(Salida("MEDIA").ListaEsNegado(), (ArrayOfBoolean{true, false, true}));

    (void)F.BaseDeReglas().QuitarRegla(0);
    // Removing rule 0 drops the first flag, not the last: {true, false, true} becomes {false,
    // true}.
    EXPECT_EQ(Salida("MEDIA").ListaEsNegado(), (ArrayOfBoolean{false, true}));
    F.BaseDeReglas().evaluarReglas(Hechos(62.5, 5));
    // Two rules still use MEDIA, so evaluation leaves two degrees to go with its two flags.
    EXPECT_EQ(Salida("MEDIA").Modificadores().size(), 2u);
    EXPECT_EQ(Salida("ABIERTA").ListaEsNegado(), (ArrayOfBoolean{false}));

    // A rule parsed again in place keeps the order of the flags.
    F.BaseDeReglas().ModificarDefinicionRegla("TEMP ES MEDIA ENTONCES VALVULA ES MEDIA",
                                              "TEMP ES MEDIA ENTONCES VALVULA ES NO MEDIA");
    // The edited rule is now the first one, so the first flag turns from false to true and the
    // second stays.
    EXPECT_EQ(Salida("MEDIA").ListaEsNegado(), (ArrayOfBoolean{true, true}));
    EXPECT_EQ(F.BaseDeReglas().getElemento(0)->Consecuentes().size(), 1u);
    // The refused text has no negation. Had the edit been half applied, the first flag would be
    // false again.
    EXPECT_THROW(F.BaseDeReglas().ModificarDefinicionRegla(
                     "TEMP ES MEDIA ENTONCES VALVULA ES NO MEDIA", "TEMP ES X ENTONCES VALVULA ES MEDIA"),
                 TErrorFis);
    EXPECT_EQ(F.BaseDeReglas().getElemento(0)->DefinicionRegla(),
              "TEMP ES MEDIA ENTONCES VALVULA ES NO MEDIA");
    EXPECT_EQ(Salida("MEDIA").ListaEsNegado(), (ArrayOfBoolean{true, true}));
}

TEST_F(UReglas, PesoEIndiceDeReglas)
{
    F.AgregarRegla("TEMP ES ALTA ENTONCES VALVULA ES ABIERTA");
    TBaseDeReglas& b = F.BaseDeReglas();
    // Rules are found by their text whatever its case.
    EXPECT_EQ(b.getIndice("temp es alta entonces valvula es abierta"), 0);
    EXPECT_FALSE(b.existeRegla("TEMP ES BAJA ENTONCES VALVULA ES ABIERTA"));
    b.cambiarPesoRegla("TEMP ES ALTA ENTONCES VALVULA ES ABIERTA", "0.25");
    EXPECT_EQ(b.getElemento(0)->peso(), 0.25);
    EXPECT_EQ(CodigoDe([&] { b.cambiarPesoRegla("TEMP ES ALTA ENTONCES VALVULA ES ABIERTA", "2"); }),
              1089);
    b.evaluarReglas(Hechos(100, 5));
    // ALTA is 1 at TEMP 100, so the degree passed on is 1 * 0.25. It also shows that the refused
    // weight of 2 left the earlier one in place.
    EXPECT_EQ(Salida("ABIERTA").Modificadores(), (ArrayOfExtended{0.25}));
}

// Rules are stored as text, so renaming a set or a variable must rewrite every rule that names it,
// in plain and negated form, and the rules must still be valid afterwards.
TEST_F(UReglas, RenombresEnLasFormasLlanaYNegada)
{
    F.AgregarRegla("TEMP ES ALTA ENTONCES VALVULA ES ABIERTA");
    F.AgregarRegla("TEMP NO ES ALTA ENTONCES VALVULA ES NO ABIERTA");
    F.AgregarRegla("TEMP ES MEDIA ENTONCES VALVULA ES MEDIA,VALVULA ES ABIERTA");
    ASSERT_TRUE(F.ModificarConjunto("VALVULA", false, "ABIERTA", "Trapezoidal", "[50,100,100,150]",
                                    "PLENA"));
    ASSERT_TRUE(F.ModificarConjunto("TEMP", true, "ALTA", "Trapezoidal", "[50,75,100,125]",
                                    "CALIENTE"));
    TBaseDeReglas& b = F.BaseDeReglas();
    EXPECT_EQ(b.getElemento(0)->DefinicionRegla(), "TEMP ES CALIENTE ENTONCES VALVULA ES PLENA");
    EXPECT_EQ(b.getElemento(1)->DefinicionRegla(),
              "TEMP NO ES CALIENTE ENTONCES VALVULA ES NO PLENA");
    EXPECT_EQ(b.getElemento(2)->DefinicionRegla(),
              "TEMP ES MEDIA ENTONCES VALVULA ES MEDIA,VALVULA ES PLENA");
    for (int i = 0; i < b.Count(); ++i)
        EXPECT_TRUE(b.getElemento(i)->EsValida()) << i;
    // The rename keeps the flags in rule order: only the second rule negates the set.
    EXPECT_EQ(Salida("PLENA").ListaEsNegado(), (ArrayOfBoolean{false, true, false}));

    // The variable is found whatever the case, and the new name is trimmed and put in capitals.
    // The third rule names it twice, and both places have to change.
    ASSERT_TRUE(F.ModificarVariableLinguistica("valvula", false, " salida ", "[0,100]"));
    EXPECT_EQ(b.getElemento(2)->DefinicionRegla(),
              "TEMP ES MEDIA ENTONCES SALIDA ES MEDIA,SALIDA ES PLENA");
    ASSERT_TRUE(F.ModificarVariableLinguistica("TEMP", true, "T", "[0,100]"));
    EXPECT_EQ(b.getElemento(1)->DefinicionRegla(), "T NO ES CALIENTE ENTONCES SALIDA ES NO PLENA");
    for (int i = 0; i < b.Count(); ++i)
        EXPECT_TRUE(b.getElemento(i)->EsValida()) << i;
    // An unknown variable is answered with false, not with an exception.
    EXPECT_FALSE(F.ModificarVariableLinguistica("NADA", true, "X", "[0,1]"));

    // A universe that is no pair of numbers leaves the variable, its name and its rules alone.
    EXPECT_EQ(CodigoDe([&] { (void)F.ModificarVariableLinguistica("T", true, "CALOR", "[0,x]"); }),
              1074);
    EXPECT_NE(F.VariablesDeEntrada().get("T"), nullptr);
    // Nor does the name of another input.
    EXPECT_EQ(
        CodigoDe([&] { (void)F.ModificarVariableLinguistica("T", true, "presion", "[0,1]"); }),
        1075);
    // The refused edit asked for [0,1], so a limit still at 100 shows that the universe was not
    // changed before the name was checked.
    EXPECT_EQ(F.VariablesDeEntrada().get("T")->dominio().LimiteSuperior(), 100);
    EXPECT_EQ(b.getElemento(1)->DefinicionRegla(), "T NO ES CALIENTE ENTONCES SALIDA ES NO PLENA");
    TListaUnidad salida;
    // The renamed input is evaluated under its new name, which shows that the rules, the variable
    // and the fuzzifier agree on it.
    EXPECT_TRUE(F.Evaluar({"T", "PRESION", "TUBERIA"}, {62.5, 3.5, 0.5}, salida));
}

TEST_F(UReglas, LasPalabrasClaveInglesas)
{
    struct Caso {
        const char* Texto;
        const char* Antecedente;
        bool Negado;
    };
    const Caso casos[] = {
        {"TEMP IS ALTA AND PRESION NOT IS BAJA THEN VALVULA IS NOT ABIERTA",
         "MIN(TEMP IS ALTA ,(1-( ( PRESION  IS BAJA ) )))", true},
        {"TEMP IS BAJA OR TEMP IS MEDIA THEN VALVULA IS ABIERTA",
         "MAX(TEMP IS BAJA , TEMP IS MEDIA )", false},
    };
    const TListaPertenencia hechos = Hechos(62.5, 3.5);
    // The language belongs to the rule base and applies to the rules read from here on, as each
    // rule's own language shows below.
    F.BaseDeReglas().setIdioma(TipoIdioma::Ing);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        F.AgregarRegla(c.Texto);
        TRegla& r = *F.BaseDeReglas().getElemento(F.BaseDeReglas().Count() - 1);
        EXPECT_EQ(r.idioma(), TipoIdioma::Ing);
        // The transformed text keeps IS as it was written; only AND, OR and NOT turn into
        // operators.
        EXPECT_EQ(r.AntecedenteReglaTransformada(), c.Antecedente);
        ASSERT_EQ(r.Consecuentes().size(), 1u);
        EXPECT_EQ(r.Consecuentes()[0].Conjunto, &Salida("ABIERTA"));
        EXPECT_EQ(r.Consecuentes()[0].Negado, c.Negado);
        r.EvaluarRegla(hechos);
        EXPECT_NEAR(r.Antecedente(), 0.5, 1e-12);
    }
    // The Spanish words mean nothing in English.
    EXPECT_EQ(CodigoDe([&] { F.AgregarRegla("TEMP ES ALTA ENTONCES VALVULA ES ABIERTA"); }), 1070);
}

TEST(UTEM, TransformaPorPrecedencia)
{
    TTEM t;
    // These operators decide the expected texts: "*" becomes a product, "+" the sum a + b - a * b,
    // "->" a minimum and "-" the complement 1 - a.
    const TOperadoresElegidos o{TipoT_Norma::TN_Producto, TipoT_CoNorma::TCN_Suma,
                                TipoImplicacion::IMP_MIN, TipoComplemento::ComplementoA,
                                TipoAgregacion::Maximo};
    EXPECT_EQ(t.transformarExpresion("A", o), "A");
    // The product binds first and enters the sum as a whole. With all three at 0.5 it is 0.25, and
    // the result 0.25 + 0.5 - 0.125 = 0.625.
    EXPECT_EQ(t.transformarExpresion("A*B+C", o), "(((A*B))+(C)-((A*B)*C))");
    // Brackets override that order: at 0.5 each, (0.5 + 0.5 - 0.25) * 0.5 = 0.375.
    EXPECT_EQ(t.transformarExpresion("(A+B)*C", o), "(((A)+(B)-(A*B))*C)");
    EXPECT_EQ(t.transformarExpresion("A->B", o), "MIN(A,B)");
    EXPECT_EQ(t.transformarExpresion("-A", o), "(1-(A))");
    // The minus of an exponent is part of the number and must not be read as a complement.
    EXPECT_EQ(t.transformarExpresion("1E-5", o), "1E-5");
    // Nesting beyond any rule a person writes is refused, not followed down the stack.
    std::string hondo = "A";
    for (int i = 0; i < 300; ++i)
        hondo = "A+(" + hondo + ")";
    EXPECT_EQ(CodigoDe([&] { (void)t.transformarExpresion(hondo, o); }), 1068);
}

} // namespace
