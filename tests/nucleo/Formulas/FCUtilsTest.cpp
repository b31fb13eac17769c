#include "Formulas/FCUtils.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Items as text: a literal as its value, %n, c<built-in>, f<index>, &<count>, u<name>, v<name>,
// o<comparison>, or the item's own character.
std::string Mostrar(const TInternalExprArray& Items)
{
    std::string s;
    for (const TInternalExprItem& it : Items) {
        if (!s.empty())
            s += ' ';
        switch (it.Elem) {
        case 'c':
            if (it.ID == -1) {
                char buf[32];
                s.append(buf, std::to_chars(buf, buf + sizeof buf, it.Cnst).ptr);
            } else
                s += "c" + std::to_string(it.ID);
            break;
        case 'a':
            s += "%" + std::to_string(it.ID);
            break;
        case 'f':
        case '&':
        case 'u':
        case 'v':
        case 'o':
            s += it.Elem + std::to_string(it.ID);
            break;
        default:
            s += it.Elem;
        }
    }
    return s;
}

struct CasoItems {
    const char* Texto;
    const char* Items;
    std::vector<std::string> Nombres;
};

} // namespace

TEST(FCUtils, ParseDaLosItemsYLaListaDeNombres)
{
    const CasoItems casos[] = {
        {"", "( 0 )", {}},
        {"A+B", "( v0 + v1 )", {"A", "B"}},
        {"A+A", "( v0 + v1 )", {"A", "A"}},
        {"sin(%0)*Pi", "( f7 &1 ( %0 ) * c3 )", {}},
        {"MAX(1,2.5,3)", "( f35 &3 ( 1 , 2.5 , 3 ) )", {}},
        {"IIF(x>=1e3,1,0)", "( f24 &3 ( v0 o2 1000 , 1 , 0 ) )", {"x"}},
        {"Fun(1,b)", "( u0 &2 ( 1 , v1 ) )", {"Fun", "b"}},
        {"a<>b", "( v0 o5 v1 )", {"a", "b"}},
        {" 2.5E-1\r\n", "( 0.25 )", {}},
        {"-(!%1)", "( - ( ! %1 ) )", {}},
    };
    for (const CasoItems& c : casos) {
        SCOPED_TRACE(c.Texto);
        TInternalExprArray items;
        std::vector<std::string> nombres;
        ASSERT_EQ(Parse(c.Texto, items, nullptr, &nombres), 0);
        EXPECT_EQ(Mostrar(items), c.Items);
        EXPECT_EQ(nombres, c.Nombres);
    }
    TInternalExprArray items;
    std::vector<std::string> nombres;
    ASSERT_EQ(Parse("MIN(1,2)", items, nullptr, &nombres), 0);
    EXPECT_EQ(items[2].Cnst, 1); // the count was taken from the call
}

TEST(FCUtils, CadaErrorDeSintaxisDaSuPosicion)
{
    struct Caso {
        const char* Texto;
        bool Nombres;
        int Posicion;
    };
    const Caso casos[] = {
        {"( )", false, 3},         // nothing between parentheses
        {"2+*3", false, 3},        // two operators
        {"a>-1", true, 3},         // a sign after a comparison
        {"2*-3", false, 3},        // a sign after an operator
        {"--1", false, 2},         // two prefix signs
        {"1!", false, 2},          // "!" is only a prefix
        {"PI()", false, 3},        // a constant takes no parentheses
        {"SIN(1,2)", false, 6},    // one argument too many: at the comma
        {"IIF(1,2)", false, 8},    // one too few: at the closing parenthesis
        {"MAX()", false, 5},       // variable arity needs one
        {"SIN", false, 4},         // a function without its list
        {"SIN 1", false, 5},       //
        {"2x", true, 2},           // a number directly followed by a name
        {"2x", false, 2},          // an unknown name
        {"Fun (1)", true, 5},      // a blank makes it a variable
        {".5", false, 1},          // a number starts with a digit
        {"2e", false, 1},          // a number run that does not convert
        {"1.2.3", false, 1},       //
        {"1e+", false, 1},         //
        {"1e999", false, 1},       // beyond double
        {"%", false, 1},           // a lone per cent sign
        {"%x", false, 1},          //
        {"%2147483647", false, 1}, // Args would not be a 32-bit integer
        {"a=>b", true, 2},         // unknown comparisons
        {"a==b", true, 2},         //
        {"a< =b", true, 4},        //
        {"1,2", false, 2},         // a comma outside a call
        {"3*(1,2)", false, 5},     //
        {"(1", false, 3},          // unclosed: just past the end
        {"2+", false, 3},          //
        {"1)+(2", false, 2},       // the outer list closes early
        {"1 2", false, 3},         // two operands
        {"#", false, 1},           // a character of no class
        {"1+\xF1", false, 3},      //
        {"1\t", false, 2},         // a tab is not a blank
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        TInternalExprArray items;
        std::vector<std::string> nombres;
        EXPECT_EQ(Parse(c.Texto, items, nullptr, c.Nombres ? &nombres : nullptr), c.Posicion);
    }
}

TEST(FCUtils, CadaParDeItemsPermitidoORehusado)
{
    // Each previous kind: a text that ends with it inside a call of variable arity, and what
    // closes that text once an operand follows. "f" and "u" are always followed by their "&",
    // which the scanner writes together with the name; "&" stands here for a built-in call.
    struct Previo {
        const char* Kind;
        const char* Texto;
        const char* Cierre;
        const char* Siguen; // the kinds allowed after it
    };
    const Previo previos[] = {
        {"(", "SUM(0,(", "))", "!(+-acfuv"}, {",", "SUM(0,", ")", "!(+-acfuv"},
        {"!", "SUM(0,!", ")", "(acfuv"},     {"*", "SUM(0,1*", ")", "(acfuv"},
        {"+", "SUM(0,1+", ")", "(acfuv"},    {"-", "SUM(0,1-", ")", "(acfuv"},
        {"/", "SUM(0,1/", ")", "(acfuv"},    {"^", "SUM(0,1^", ")", "(acfuv"},
        {"o", "SUM(0,1>", ")", "(acfuv"},    {")", "SUM(0,(1)", ")", ")o,*+-/^"},
        {"a", "SUM(0,%0", ")", ")o,*+-/^"},  {"c", "SUM(0,2", ")", ")o,*+-/^"},
        {"v", "SUM(0,x", ")", ")o,*+-/^"},   {"&", "SUM(0,SIN", ")", "("},
    };
    // Each next kind: its text after a blank (so that it never joins the previous item) and
    // what completes it into an operand. ")" closes the text itself.
    struct Siguiente {
        char Kind;
        const char* Texto;
        const char* Resto;
    };
    const Siguiente siguientes[] = {
        {'(', "(", "1)"}, {',', ",", "1"}, {'!', "!", "1"}, {'*', "*", "1"},     {'+', "+", "1"},
        {'-', "-", "1"},  {'/', "/", "1"}, {'^', "^", "1"}, {'o', ">", "1"},     {')', ")", ""},
        {'a', "%0", ""},  {'c', "2", ""},  {'v', "x", ""},  {'f', "SIN", "(1)"}, {'u', "G", "(1)"},
    };
    for (const Previo& p : previos)
        for (const Siguiente& s : siguientes) {
            const std::string inicio = std::string(p.Texto) + " ";
            const std::string texto =
                s.Kind == ')' ? inicio + p.Cierre : inicio + s.Texto + s.Resto + p.Cierre;
            SCOPED_TRACE(std::string(p.Kind) + " " + s.Kind + ": " + texto);
            const bool permitido = std::string_view(p.Siguen).find(s.Kind) != std::string::npos;
            TInternalExprArray items;
            std::vector<std::string> nombres;
            EXPECT_EQ(Parse(texto, items, nullptr, &nombres),
                      permitido ? 0 : static_cast<int>(inicio.size()) + 1);
        }
}

TEST(FCUtils, ElAnidamientoTieneLimite)
{
    const auto anidado = [](int n) {
        return std::string(static_cast<size_t>(n), '(') + "1" +
               std::string(static_cast<size_t>(n), ')');
    };
    TInternalExprArray items;
    EXPECT_EQ(Parse(anidado(kAnidamientoMaximo), items, nullptr, nullptr), 0);
    EXPECT_EQ(Parse(anidado(kAnidamientoMaximo + 1), items, nullptr, nullptr),
              kAnidamientoMaximo + 1);
    EXPECT_EQ(Parse(anidado(10000), items, nullptr, nullptr), kAnidamientoMaximo + 1);
    EXPECT_EQ(Parse(std::string(100000, '('), items, nullptr, nullptr), kAnidamientoMaximo + 1);
    EXPECT_EQ(Parse("SIN(" + anidado(kAnidamientoMaximo) + ")", items, nullptr, nullptr),
              5 + kAnidamientoMaximo - 1);
}

TEST(FCUtils, LosSignosPrefijoSeVuelvenLlamadas)
{
    struct Caso {
        const char* Texto;
        const char* Preparado;
    };
    const Caso casos[] = {
        {"+%0", "( %0 )"},
        {"-2^2", "( -2 ^ 2 )"}, // folded into the literal
        {"-%0^2", "( f0 &1 ( %0 ) ^ 2 )"},
        {"-PI", "( f0 &1 ( c3 ) )"},
        {"!SIN(-%0)*2", "( f5 &1 ( f7 &1 ( f0 &1 ( %0 ) ) ) * 2 )"},
        {"-(%0+1)", "( f0 &1 ( %0 + c2 ) )"},
        {"MAX(-1,+0,-0)", "( f35 &3 ( -1 , c1 , c1 ) )"},
        {"-MIN(1,-SQR(2))-3", "( f0 &1 ( f34 &2 ( c2 , f0 &1 ( f21 &1 ( 2 ) ) ) ) - 3 )"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        TInternalExprArray items, preparado;
        ASSERT_EQ(Parse(c.Texto, items, nullptr, nullptr), 0);
        PrepararPostfijo(items, preparado);
        EXPECT_EQ(Mostrar(preparado), c.Preparado);
    }
}

TEST(FCUtils, ElOrdenPostfijoSigueLaPrecedencia)
{
    struct Caso {
        const char* Texto;
        const char* Postfijo;
    };
    const Caso casos[] = {
        {"2+3*4", "2 3 4 * +"},           {"2^3^2", "2 3 ^ 2 ^"}, // "^" associates to the left
        {"8/4/2", "8 4 / 2 /"},           {"2*3^2", "2 3 2 ^ *"},
        {"%0+%1>%2", "%0 %1 + %2 o0"},    {"2^SIN(%0)^2", "2 f7 %0 &1 ^ 2 ^"},
        {"-%0^2", "f0 %0 &1 2 ^"}, // the prefix sign binds tightest
        {"MAX(2,3+4)", "f35 2 3 4 + &2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        TInternalExprArray items, preparado, postfijo;
        ASSERT_EQ(Parse(c.Texto, items, nullptr, nullptr), 0);
        PrepararPostfijo(items, preparado);
        ConvertirAPostfijo(preparado, postfijo);
        EXPECT_EQ(Mostrar(postfijo), c.Postfijo);
    }
}

TEST(FCUtils, PalabrasYArgumentos)
{
    EXPECT_EQ(NumeroArgumentos(""), 0);
    EXPECT_EQ(NumeroArgumentos("%0+%12*%3"), 13);
    EXPECT_EQ(NumeroArgumentos("%%3+%"), 4);
    EXPECT_EQ(NumeroArgumentos("%99999999999"), 2147483647);

    struct Caso {
        const char* Texto;
        const char* Palabra;
        size_t Posicion;
    };
    const size_t no = std::string_view::npos;
    const Caso casos[] = {
        {"DT*T", "T", 3}, {"t+dt", "T", 0}, {"ABC", "B", no},  {"x_T+T", "T", 4},
        {"T2", "T", no},  {"2T", "T", no},  {"$T", "T", no},   {"TT T", "TT", 0},
        {"", "T", no},    {"T", "", no},    {"(dT)", "DT", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Texto) + " / " + c.Palabra);
        EXPECT_EQ(BuscarPalabra(c.Texto, c.Palabra), c.Posicion);
    }
    EXPECT_EQ(BuscarPalabra("T+T", "T", 1), 2u);
}

TEST(FCUtils, MensajesDeLosCodigos)
{
    const std::pair<int, const char*> casos[] = {
        {3, "Syntax error at pos 3"},
        {-1, "Internal error"},
        {-2, "Invalid identifier"},
        {-3, "Reserved identifier"},
        {-4, "This entry is referenced by others"},
        {-5, "Unknown variable name"},
        {-6, "Unknown function name"},
        {-7, "Internal error"},
    };
    for (const auto& [codigo, texto] : casos) {
        const EFCError e(codigo);
        EXPECT_STREQ(e.what(), texto);
        EXPECT_EQ(e.Codigo(), codigo);
        EXPECT_EQ(e.Posicion(), codigo > 0 ? codigo : 0);
    }
    EXPECT_THROW(LanzarEFCError(-5), EFCError);
}
