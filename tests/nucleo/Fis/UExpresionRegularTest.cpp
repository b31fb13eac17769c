/*
 * Exercises the regular expression class: replacing, searching from an offset with captured
 * groups, and refusing a malformed pattern. EscaparPatron has to turn arbitrary text into a
 * pattern that matches only that text. PatronEntonces has to build a pattern that replaces exactly
 * what the plain nested form replaces, which is checked on random texts from a fixed seed.
 */
#include "Fis/UExpresionRegular.h"

#include "Comunes/UErrorProgramacion.h"
#include "Fis/UReglas.h"

#include <gtest/gtest.h>
#include <random>

namespace {

TEST(UExpresionRegular, BuscarYReemplazar)
{
    const TExpresionRegular blancos("\\s+");
    EXPECT_EQ(blancos.ReemplazarTodo(" a \t b\n", "_"), "_a_b_");
    // "x*" matches the empty text at positions 0, 1 and 2, so each gap gets a "-".
    EXPECT_EQ(TExpresionRegular("x*").ReemplazarTodo("ab", "-"), "-a-b-");
    TCoincidencia c;
    ASSERT_TRUE(TExpresionRegular("(\\w+)\\s+NO\\s+(\\w+)").Buscar("  A NO B", 0, c));
    EXPECT_EQ(c.Inicio, 2u);
    EXPECT_EQ(c.Texto, "A NO B");
    EXPECT_EQ(c.Grupos, (std::vector<std::string>{"A", "B"}));
    // A start past the end of the text is no match, not an error.
    EXPECT_FALSE(TExpresionRegular("B").Buscar("AB", 3, c));
    // ASCII classes: a byte above 127 is neither a word character nor a blank.
    EXPECT_FALSE(TExpresionRegular("^\\w+$").Coincide("A\xD1O"));
    EXPECT_FALSE(TExpresionRegular("es").Coincide("ES"));
    EXPECT_THROW(TExpresionRegular("("), TErrorProgramacion);
}

TEST(UExpresionRegular, TextoEscapadoSeBuscaTalCual)
{
    const std::string raro = "a.b*(c)+[d]?{2}|^$\\ \xF1";
    const TExpresionRegular r(EscaparPatron(raro));
    TCoincidencia c;
    ASSERT_TRUE(r.Buscar("x" + raro + "y", 0, c));
    EXPECT_EQ(c.Texto, raro);
    // Here "b" stands where the star was, which "b*" read as a repetition would accept.
    EXPECT_FALSE(r.Coincide("a.bb(c)+[d]?{2}|^$\\ \xF1"));
    // The explicit length 3 keeps the zero byte and what follows it.
    EXPECT_TRUE(TExpresionRegular(EscaparPatron(std::string("a\0b", 3))).Coincide(std::string("a\0b", 3)));
}

TEST(UExpresionRegular, ElPatronDeEntoncesEsElDeLaRegla)
{
    // The linear pattern replaces what the plain one replaces, on texts short enough for the
    // plain one to finish.
    const TExpresionRegular llano("(\\w*\\s+)*ENTONCES\\s+");
    const TExpresionRegular lineal(PatronEntonces("ENTONCES"));
    const char* piezas[] = {"ENTONCES", "XENTONCES", "A", "BB", " ", "  ", ",", "-", "ENTONCESX"};
    std::mt19937 azar(12345);
    // Both bounds are inclusive: 0 to 8 covers the nine pieces, and a length of 0 tries the empty
    // text.
    std::uniform_int_distribution<int> pieza(0, 8), largo(0, 10);
    for (int vez = 0; vez < 1500; ++vez) {
        std::string t;
        for (int n = largo(azar); n > 0; --n)
            t += piezas[pieza(azar)];
        ASSERT_EQ(lineal.ReemplazarTodo(t, "#"), llano.ReemplazarTodo(t, "#")) << "[" << t << "]";
    }
    const TExpresionRegular llanoInterno("(\\w*\\s+)*\\-\\>\\s+");
    const TExpresionRegular linealInterno(PatronEntonces("->"));
    const char* internas[] = {"->", "A", " ", "  ", ",", "-", ">", "B=C"};
    std::uniform_int_distribution<int> interna(0, 7);
    for (int vez = 0; vez < 1500; ++vez) {
        std::string t;
        for (int n = largo(azar); n > 0; --n)
            t += internas[interna(azar)];
        ASSERT_EQ(linealInterno.ReemplazarTodo(t, "#"), llanoInterno.ReemplazarTodo(t, "#"))
            << "[" << t << "]";
    }
}

} // namespace
