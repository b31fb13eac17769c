/*
 * Exercises the rules for password confirmation, protection flags, element counts and line
 * endings, mostly through tables of cases run in a loop. The rules are free functions called
 * directly, so the tests share no state and can run in any order.
 */
#include "Comunes/UReglasAdministracion.h"

#include "Comunes/UElementosDinamicos.h"

#include <gtest/gtest.h>

#include <numeric>

TEST(UReglasAdministracion, LasContrasenasDebenCoincidir)
{
    struct Caso {
        const char* Contrasena;
        const char* Confirmacion;
        int Codigo;
    };
    // "@" is 64, so four of them add up to 256 and leave a zero low byte; two 0x80 do the same,
    // while "@@@A" adds up to 257 and passes. The mismatch is decided first: "@@@@" against "@@@A"
    // gives 1035 and not 1054.
    const Caso casos[] = {
        {"", "", 0}, // no password
        {"abc", "abc", 0},
        {"a\xF1o", "a\xF1o", 0},
        {"abc", "abd", 1035},
        {"abc", "", 1035},
        {"", "abc", 1035},
        {"Abc", "abc", 1035}, // case counts
        {"abc", "abc ", 1035},
        // What the dialog shows until the password is typed: no 8 characters confirm it.
        {kContrasenaMostrada, "********", 1035},
        {"********", "********", 0},
        // Codes summing to a multiple of 256 would be stored as no password.
        {"@@@@", "@@@@", 1054},
        {"\x80\x80", "\x80\x80", 1054},
        {"@@@@", "@@@A", 1035},
        {"@@@A", "@@@A", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Contrasena) + " / " + c.Confirmacion);
        EXPECT_EQ(ErrorEnContrasenas(c.Contrasena, c.Confirmacion), c.Codigo);
    }
}

TEST(UReglasAdministracion, LaProteccionConfirmadaLlevaLaContrasenaEnClaro)
{
    struct Caso {
        const char* Contrasena;
        TPassWord Campo;
    };
    // The field holds ten bytes. Shorter passwords are filled up with zeros and longer ones are
    // cut, so "123456789012" keeps its first ten digits and has no closing zero.
    const Caso casos[] = {
        {"", {}},
        {"abc", {'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0}},
        {"12345678", {'1', '2', '3', '4', '5', '6', '7', '8', 0, 0}},
        {"123456789012", {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Contrasena);
        EXPECT_EQ(ProteccionConfirmada(c.Contrasena, false, false, false).PassWord, c.Campo);
    }
    // The three low bits of the counter run through the eight flag combinations, so two swapped
    // arguments would show.
    for (int bits = 0; bits < 8; ++bits) {
        SCOPED_TRACE(bits);
        const TProteccion p = ProteccionConfirmada("x", bits & 1, bits & 2, bits & 4);
        EXPECT_EQ(p.Ver, (bits & 1) != 0);
        EXPECT_EQ(p.Escritura, (bits & 2) != 0);
        EXPECT_EQ(p.CrearAnimadores, (bits & 4) != 0);
    }
}

TEST(UReglasAdministracion, CuentaLosElementosPorTipo)
{
    EXPECT_EQ(ContarPorTipo(nullptr), TCuentaPorTipo{});

    // Kind k appears k + 1 times, in an order that mixes the kinds.
    TListaElementosDinamico lista;
    // Round 0 adds every kind, round 1 starts at kind 1 and so on, so kind k is added in rounds 0
    // to k.
    for (int vuelta = 0; vuelta < kNumeroTiposElemento; ++vuelta)
        for (int k = vuelta; k < kNumeroTiposElemento; ++k)
            lista.Add(new TElemento(static_cast<TTipoElemento>(k), "E"));
    const TCuentaPorTipo cuenta = ContarPorTipo(&lista);
    for (int k = 0; k < kNumeroTiposElemento; ++k) {
        SCOPED_TRACE(PrefijoNombreElemento(static_cast<TTipoElemento>(k)));
        EXPECT_EQ(cuenta[static_cast<size_t>(k)], k + 1);
    }
    EXPECT_EQ(std::accumulate(cuenta.begin(), cuenta.end(), 0), lista.Count());
}

TEST(UReglasAdministracion, FinesDeLinea)
{
    struct Caso {
        const char* Guardado;
        const char* Mostrado;
        const char* Vuelto;
    };
    // CRLF, a lone CR and a lone LF each count as one line end. In "a\r\r\nb\n" the first CR
    // stands alone and the second pairs with its LF, which makes two line ends before the b.
    const Caso casos[] = {
        {"", "", ""},
        {"uno", "uno", "uno"},
        {"uno\r\ndos", "uno\ndos", "uno\r\ndos"},
        {"uno\ndos", "uno\ndos", "uno\r\ndos"},
        {"uno\rdos", "uno\ndos", "uno\r\ndos"},
        {"\r\n\r\n", "\n\n", "\r\n\r\n"},
        {"a\r\r\nb\n", "a\n\nb\n", "a\r\n\r\nb\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Guardado);
        EXPECT_EQ(FinesDeLineaLF(c.Guardado), c.Mostrado);
        EXPECT_EQ(FinesDeLineaCRLF(c.Mostrado), c.Vuelto);
        // Stored text converted directly must match the round trip, so a CRLF already there is not
        // doubled.
        EXPECT_EQ(FinesDeLineaCRLF(c.Guardado), c.Vuelto);
    }
}
