/*
 * Exercises the formula library, whose aliases and functions can be used by the formulas compiled
 * with it. The fixture adds five aliases, at indices 0 to 4, and attaches the library to a
 * compiler, so a test's own aliases start at index 5 and its functions at index 0. Aliases are
 * replaced as text, library functions are compiled in line, and the result is evaluated on kArgs.
 * Add and NewFunction report a refusal as a code, while the setters, Delete and ExpandAliases
 * throw EFCError.
 */
#include "Formulas/FCLib.h"

#include "Comunes/UErrorProgramacion.h"
#include "Formulas/FC.h"
#include "Formulas/FCUtils.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The evaluator's library: the five reserved variables as aliases of the arguments.
class BibliotecaFC : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* const alias[][2] = {
            {"T", "%0"}, {"DT", "%1"}, {"VINICIAL", "%2"}, {"VFINAL", "%3"}, {"NITERACION", "%4"}};
        for (const auto& a : alias)
            ASSERT_EQ(Lib.Aliases().Add(a[0], a[1]), 0);
        F.SetLib(&Lib);
    }
    double Calcular(const std::string& Texto)
    {
        F.SetSource(Texto);
        return F.F(kArgs);
    }
    // Compiles Texto and answers its result code.
    int Codigo(const std::string& Texto) { return F.NewFunction(Texto); }

    // Through the aliases these are T = 6, DT = 0.5, VINICIAL = 1, VFINAL = 100 and NITERACION =
    // 12.
    static constexpr double kArgs[] = {6, 0.5, 1, 100, 12};
    // Declared before F so that it is destroyed after the compiler that points to it.
    TFormulaLib Lib;
    TFormulaCompilerE F;
};

} // namespace

TEST_F(BibliotecaFC, LosAliasSeReemplazanComoPalabras)
{
    // Matching ignores case and takes whole words: TT, T_1, x_T and even 2T stay as they are, and
    // just the last T of that case is replaced.
    const std::pair<const char*, const char*> casos[] = {
        {"DT*T", "%1*%0"},
        {"t+dt", "%0+%1"},
        {"TT+T_1+x_T+2T+T", "TT+T_1+x_T+2T+%0"},
        {"NITERACION/VFINAL-vinicial", "%4/%3-%2"},
        {"SIN(T)", "SIN(%0)"},
        {"", ""},
    };
    for (const auto& [texto, expandido] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(Lib.ExpandAliases(texto), expandido);
    }
    // An alias's source is itself expanded.
    ASSERT_EQ(Lib.Aliases().Add("TIEMPO_MEDIO", "(T+DT)/2"), 0);
    // The replacement is plain text with no parentheses added, so an alias that is a sum must
    // bring its own; here 2*(6+0.5)/2 = 6.5.
    EXPECT_EQ(Lib.ExpandAliases("2*tiempo_medio"), "2*(%0+%1)/2");
    EXPECT_EQ(Calcular("2*tiempo_medio"), 6.5);
    EXPECT_EQ(F.Args(), 2);
    EXPECT_EQ(Calcular("T*DT+VFINAL"), 103);
}

TEST_F(BibliotecaFC, AgregarDaSuCodigo)
{
    struct Caso {
        const char* Nombre;
        const char* Fuente;
        int Codigo;
    };
    // The order of the cases matters: "g" is refused because "G" was stored just before it, while
    // the failed attempts at "G" must leave the name free. Parse codes are positions counted from
    // 1: "%0+" fails at 4, just past its end.
    const Caso casos[] = {
        {"SIN", "1", fcIdentificadorReservado},
        {"pi", "1", fcIdentificadorReservado},
        {"dt", "1", fcIdentificadorReservado}, // already an alias
        {"2X", "1", fcIdentificadorInvalido},
        {"", "1", fcIdentificadorInvalido},
        {"A-B", "1", fcIdentificadorInvalido},
        {"G", "%0+", 4}, // the parse code
        {"G", "X+1", 1}, // no unknown names in a library
        {"G", "%0+%1", 0},
        {"g", "1", fcIdentificadorReservado}, // now a function
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(Lib.Functions().Add(c.Nombre, c.Fuente), c.Codigo);
    }
    EXPECT_EQ(Lib.Functions().GetCount(), 1);
    EXPECT_EQ(Lib.ValidFunctionName("G"), 0);
    // These lookups answer the index of an entry in their own list, so an alias name gives -1
    // among the functions.
    EXPECT_EQ(Lib.ValidFunctionName("T"), -1);
    EXPECT_EQ(Lib.ValidAliasName("vFinal"), 3);
}

TEST_F(BibliotecaFC, LasFuncionesSeCompilanEnLinea)
{
    ASSERT_EQ(Lib.Functions().Add("F", "%0+%1"), 0);
    ASSERT_EQ(Lib.Functions().Add("K", "PI*2"), 0);
    ASSERT_EQ(Lib.Functions().Add("G", "T*%0"), 0); // T is %0 of the call
    ASSERT_EQ(Lib.Functions().Add("H", "F(%0,%0)*K"), 0);
    ASSERT_EQ(Lib.Functions().Add("FIN", "VFINAL-%0"), 0); // %3 after expansion
    EXPECT_EQ(Lib.Functions().GetArgCount(0), 2);
    EXPECT_EQ(Lib.Functions().GetArgCount(1), 0);
    // The highest argument used sets the count: VFINAL becomes %3, so four arguments are needed
    // although %1 and %2 are unused.
    EXPECT_EQ(Lib.Functions().GetArgCount(4), 4);

    // A function's body acts as one value inside the caller: 2*F(DT,1)^2 is 2*(0.5+1)^2 = 4.5. In
    // G(5) the T of the body is the call's argument, giving 5*5 = 25 and not 6*5.
    const std::pair<const char*, double> casos[] = {
        {"F(1,2)", 3},
        {"f(1+2,3*4)", 15},
        {"F(F(1,2),T)", 9},
        {"K+1", 2 * 3.141592653589793 + 1},
        {"-K", -2 * 3.141592653589793},
        {"G(5)", 25},
        {"H(3)", 12 * 3.141592653589793},
        {"FIN(1,2,3,4)", 3},
        {"2*F(DT,1)^2", 4.5},
    };
    for (const auto& [texto, valor] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_DOUBLE_EQ(Calcular(texto), valor);
    }
    // The codes point at the first character that does not fit: the closing parenthesis at 4, the
    // second comma at 6, the parenthesis after K at 2, and the end of the text for a bare F.
    EXPECT_EQ(Codigo("F(1)"), 4);
    EXPECT_EQ(Codigo("F(1,2,3)"), 6);
    EXPECT_EQ(Codigo("K()"), 2);
    EXPECT_EQ(Codigo("F"), 2);
}

TEST_F(BibliotecaFC, CadaArgumentoSeCalculaUnaVez)
{
    ASSERT_EQ(Lib.Functions().Add("CERO", "%0-%0"), 0);
    F.SetUnknownNames(true);
    int llamadas = 0;
    // The handler answers a new number on each call, so computing the argument once per use would
    // give 1-2 and four calls instead of zero and two.
    F.SetOnFunction([&](const std::string&, std::span<const double>) { return ++llamadas; });
    EXPECT_EQ(Calcular("CERO(AZAR(1))+CERO(AZAR(2))"), 0);
    EXPECT_EQ(llamadas, 2);
}

TEST_F(BibliotecaFC, LaRecursionPorLaBibliotecaTieneLimite)
{
    ASSERT_EQ(Lib.Functions().Add("A", "%0+1"), 0);
    ASSERT_EQ(Lib.Functions().Add("B", "A(%0)*2"), 0);
    // Add refuses unknown names, so the cycle is closed by changing a source once both functions
    // exist.
    Lib.Functions().SetSources(0, "B(%0)"); // A calls B, which calls A
    EXPECT_EQ(Codigo("A(1)"), 1);
    // The position is that of the outer call in the formula, not one inside a library source.
    EXPECT_EQ(Codigo("1+B(2)"), 3);
    ASSERT_EQ(Lib.Functions().Add("R", "%0"), 0);
    Lib.Functions().SetSources(2, "R(%0)+1");
    EXPECT_EQ(Codigo("2*R(1)"), 3);

    // Each level calls the one below twice: 2^40 copies if nothing stopped it.
    ASSERT_EQ(Lib.Functions().Add("N0", "%0+1"), 0);
    for (int i = 1; i <= 40; ++i) {
        const std::string abajo = "N" + std::to_string(i - 1) + "(%0)";
        ASSERT_EQ(Lib.Functions().Add("N" + std::to_string(i), abajo + "*" + abajo), 0);
    }
    // N10 needs 2^10 = 1024 copies of N0 and fits. Add accepted all the levels, so the limit acts
    // when a formula is compiled, and the refused N40 leaves N10(1) as the source.
    EXPECT_EQ(Codigo("N10(1)"), 0);
    EXPECT_EQ(Codigo("N40(1)"), fcErrorInterno);
    EXPECT_EQ(F.Source(), "N10(1)");
}

TEST_F(BibliotecaFC, UnAliasQueSeAlcanzaASiMismoEsUnError)
{
    ASSERT_EQ(Lib.Aliases().Add("B", "1"), 0);
    ASSERT_EQ(Lib.Aliases().Add("A", "B+1"), 0);
    Lib.Aliases().SetSources(5, "A*2"); // B -> A -> B
    try {
        (void)Lib.ExpandAliases("T+A");
        FAIL();
    } catch (const EFCError& e) {
        // Points at A in the text given, although the cycle closes inside the alias sources.
        EXPECT_EQ(e.Posicion(), 3);
    }
    EXPECT_EQ(Codigo("2*B"), 3);
    EXPECT_EQ(Codigo("T"), 0); // the other aliases still work

    ASSERT_EQ(Lib.Aliases().Add("C", "1"), 0);
    Lib.Aliases().SetSources(7, "C+1");
    EXPECT_EQ(Codigo("C"), 1);
    Lib.Aliases().Delete(7); // its own source does not hold it
    EXPECT_EQ(Lib.Aliases().GetCount(), 7);
}

TEST_F(BibliotecaFC, LosAliasQueCrecenTienenLimite)
{
    // Each alias doubles the text of the one before.
    ASSERT_EQ(Lib.Aliases().Add("X0", "T+T"), 0);
    int i = 1;
    for (;; ++i) {
        // Ends the test if no limit ever stops the growth.
        ASSERT_LT(i, 40);
        const std::string abajo = "X" + std::to_string(i - 1);
        const int codigo = Lib.Aliases().Add("X" + std::to_string(i), abajo + "+" + abajo);
        if (codigo != 0) {
            EXPECT_EQ(codigo, fcErrorInterno);
            break;
        }
    }
    // X0 expands to 5 characters and each level doubles that and adds a plus sign: X17 has
    // 6*2^17-1 = 786431 and is accepted, X18 would have 1572863.
    EXPECT_EQ(i, 18); // "%0+%0" doubled 18 times passes 1 MiB
    EXPECT_EQ(Codigo("X10"), 0);
    // X10 holds 2*2^10 = 2048 copies of T, and T is 6.
    EXPECT_EQ(F.F(kArgs), 6 * 2048);
    // The change is accepted because X0 itself stays short; the aliases built on it fail when they
    // are used.
    Lib.Aliases().SetSources(5, "T+T+T"); // X0: now X17 grows too long as well
    EXPECT_EQ(Codigo("X17"), fcErrorInterno);
    EXPECT_THROW((void)Lib.ExpandAliases("X17"), EFCError);
}

TEST_F(BibliotecaFC, BorrarUnaEntradaUsadaSeRehusa)
{
    ASSERT_EQ(Lib.Aliases().Add("MITAD", "DT/2"), 0);
    ASSERT_EQ(Lib.Functions().Add("M", "%0*mitad"), 0);
    try {
        Lib.Aliases().Delete(1); // DT, used by MITAD
        FAIL();
    } catch (const EFCError& e) {
        EXPECT_EQ(e.Codigo(), fcEntradaReferenciada);
        EXPECT_STREQ(e.what(), "This entry is referenced by others");
    }
    // References count across both lists and ignore case, so M has to be deleted before MITAD.
    EXPECT_THROW(Lib.Aliases().Delete(5), EFCError); // MITAD, used by M
    Lib.Functions().Delete(0);
    Lib.Aliases().Delete(5);
    EXPECT_EQ(Lib.Aliases().GetCount(), 5);
    EXPECT_EQ(Lib.Aliases().IndexOf("mitad"), -1);
    // Index 5 is past the end now, which is a programming error and not a refusal.
    EXPECT_THROW(Lib.Aliases().Delete(5), TErrorProgramacion);
}

TEST_F(BibliotecaFC, CambiarNombresYFuentes)
{
    ASSERT_EQ(Lib.Functions().Add("Doble", "%0*2"), 0);
    ASSERT_EQ(Lib.Functions().Add("Cuad", "Doble(%0)*Doble(%0)/4"), 0);
    TFunctionList& fs = Lib.Functions();

    fs.SetNames(1, "CUAD"); // equal ignoring case: nothing changes
    EXPECT_EQ(fs.Names(1), "Cuad");
    const std::pair<const char*, int> rehusados[] = {
        {"1A", fcIdentificadorInvalido},
        {"COS", fcIdentificadorReservado},
        {"Doble", fcIdentificadorReservado},
        {"vfinal", fcIdentificadorReservado},
    };
    for (const auto& [nombre, codigo] : rehusados) {
        SCOPED_TRACE(nombre);
        try {
            fs.SetNames(1, nombre);
            FAIL();
        } catch (const EFCError& e) {
            EXPECT_EQ(e.Codigo(), codigo);
        }
    }
    // The source of Cuad names Doble by its text, so renaming Doble would break it; nothing uses
    // Cuad, so it can be renamed.
    EXPECT_THROW(fs.SetNames(0, "Twice"), EFCError); // Cuad uses Doble
    fs.SetNames(1, "Cuadrado");
    EXPECT_EQ(Calcular("Cuadrado(3)"), 9);

    try {
        fs.SetSources(0, "%0*");
        FAIL();
    } catch (const EFCError& e) {
        EXPECT_EQ(e.Codigo(), 4);
    }
    fs.SetSources(0, "%0+%0");
    EXPECT_EQ(fs.Sources(0), "%0+%0");
    // The added "+0" makes the text differ from the current source; the same text would not be
    // compiled again and the new Doble would go untested.
    EXPECT_EQ(Calcular("Cuadrado(3)+0"), 9);
}

TEST_F(BibliotecaFC, AsignarCopiaLasListas)
{
    ASSERT_EQ(Lib.Functions().Add("F", "%0+1"), 0);
    TFormulaLib copia;
    copia.Assign(Lib);
    // Changing the original after the copy shows that the two share no entries.
    Lib.Functions().SetSources(0, "%0+2");
    EXPECT_EQ(copia.Aliases().GetCount(), 5);
    EXPECT_EQ(copia.Functions().Sources(0), "%0+1");
    EXPECT_EQ(copia.ExpandAliases("DT"), "%1");
    // Assigning a library to itself must not empty its lists.
    copia.Assign(copia);
    EXPECT_EQ(copia.Functions().GetCount(), 1);
}

TEST(FCLib, LaFormulaPierdeLaBibliotecaQueMuere)
{
    TFormulaCompilerE f;
    {
        TFormulaLib lib;
        ASSERT_EQ(lib.Aliases().Add("T", "%0"), 0);
        f.SetLib(&lib);
        f.SetSource("T*2");
        EXPECT_EQ(f.Lib(), &lib);
    }
    EXPECT_EQ(f.Lib(), nullptr);
    const double x[] = {4};
    // The compiled program needs no library to run, so 4*2 still works; Recompile goes back to the
    // text, fails on T and leaves the formula as "1".
    EXPECT_EQ(f.F(x), 8);
    EXPECT_THROW(f.Recompile(), EFCError); // T is unknown now
    EXPECT_EQ(f.F(x), 1);

    auto otra = std::make_unique<TFormulaCompilerE>();
    TFormulaLib lib;
    otra->SetLib(&lib);
    otra.reset(); // the library forgets it; its end must not touch it
}
