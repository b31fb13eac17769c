/*
 * Checks the in-memory stream byte by byte: what each primitive writes, how reals are converted to
 * and from the ten-byte extended format, and what reads do at the end of the data or at a position
 * outside it. Reads and writes share one position, so a test that writes and then reads has to set
 * it back first. Short reads answer with a default or false, while writing at a negative position
 * throws. The last test goes through the clipboard port, with a fake installed in place of the
 * real one.
 */
#include "Comunes/UDatosMemoria.h"

#include "ApoyoPruebas.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UPuertoPortapapeles.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// One row of the table: a write on an empty stream and the exact bytes it must leave.
struct CasoPrimitiva {
    const char* Nombre;
    std::function<void(TDatosEnMemoria&)> Escribir;
    std::vector<uint8_t> Bytes;
};

const double kDenormalMinimo = std::numeric_limits<double>::denorm_min();

// Integers go low byte first. An extended is eight bytes of mantissa with its leading 1 stored,
// then two of sign and exponent biased by 16383: -2.5 is -1.25 * 2^1, so the mantissa ends in 0xA0
// and the exponent 16384 with the sign gives 0xC000. A text is a two-byte length followed by its
// characters. A negative count of blanks writes nothing.
const CasoPrimitiva kCasos[] = {
    {"entero 1", [](auto& s) { s.EscribirEntero(1); }, {1, 0, 0, 0}},
    {"entero -2", [](auto& s) { s.EscribirEntero(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
    {"1.0", [](auto& s) { s.EscribirExtended(1.0); }, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {"-0.0", [](auto& s) { s.EscribirExtended(-0.0); }, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
    {"0.0", [](auto& s) { s.EscribirExtended(0.0); }, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"-2.5", [](auto& s) { s.EscribirExtended(-2.5); }, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
    // 2^-1074: a normal extended with exponent 16383 - 1074 = 15309 = 0x3BCD.
    {"denormal mínimo", [](auto& s) { s.EscribirExtended(kDenormalMinimo); },
     {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
    {"infinito", [](auto& s) { s.EscribirExtended(std::numeric_limits<double>::infinity()); },
     {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    {"true", [](auto& s) { s.EscribirBoolean(true); }, {0x01}},
    {"false", [](auto& s) { s.EscribirBoolean(false); }, {0x00}},
    {"texto vacío", [](auto& s) { s.EscribirCadena(""); }, {0x00, 0x00}},
    {"ñ", [](auto& s) { s.EscribirCadena("\xF1"); }, {0x01, 0x00, 0xF1}},
    {"blancos 3", [](auto& s) { s.Escribir_Blancos(3); }, {0, 0, 0}},
    {"blancos -1", [](auto& s) { s.Escribir_Blancos(-1); }, {}},
    {"puntero", [](auto& s) { s.EscribirPuntero("ab", 2); }, {'a', 'b'}},
};

}  // namespace

TEST(UDatosMemoria, CadaPrimitivaEscribeSusBytes)
{
    for (const CasoPrimitiva& c : kCasos) {
        SCOPED_TRACE(c.Nombre);
        TDatosEnMemoria s;
        c.Escribir(s);
        EXPECT_EQ(BytesDe(s), c.Bytes);
        EXPECT_EQ(s.Position(), s.Size());
    }
}

TEST(UDatosMemoria, LosRealesVuelvenIguales)
{
    const double valores[] = {1.0, -0.0, 0.1, 1e308, -1e-308, kDenormalMinimo,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              -std::numeric_limits<double>::infinity(), 123456.789};
    for (const double v : valores) {
        SCOPED_TRACE(v);
        TDatosEnMemoria s;
        s.EscribirExtended(v);
        s.SetPosition(0);
        const double leido = s.LeerExtended();
        // The sign is compared apart because -0.0 == 0.0 holds, and a lost sign would pass the
        // equality alone.
        EXPECT_EQ(std::signbit(leido), std::signbit(v));
        EXPECT_EQ(leido, v);
    }
    // NaN differs from itself, so it cannot go through the equality in the loop.
    TDatosEnMemoria s;
    s.EscribirExtended(std::nan(""));
    s.SetPosition(0);
    EXPECT_TRUE(std::isnan(s.LeerExtended()));
}

TEST(UDatosMemoria, LosExtendedFueraDelRangoDobleSeRedondean)
{
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
        double Esperado;
    };
    // The last two bytes give the exponent: 0x7E7F is 32383, and 32383 - 16383 = 16000. In the
    // mantissa, 0x04 in the second byte is bit 10, worth 2^-53 next to the leading bit 63, and bit
    // 0 is worth 2^-63.
    const Caso casos[] = {
        {"2^16000 desborda", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x7E},
         std::numeric_limits<double>::infinity()},
        {"-2^-16000 es -0", {0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x81}, -0.0},
        {"denormal extendido es 0", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        // 1 + 2^-53 is a tie between 1 and 1 + 2^-52: even wins.
        {"empate al par", {0, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0},
        // 1 + 2^-53 + 2^-63 lies above the tie.
        {"sobre el empate", {1, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, 1.0 + 0x1p-52},
        // Half the smallest denormal plus a little rounds up to it.
        {"hacia el denormal", {1, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}, kDenormalMinimo},
        {"medio denormal al par", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B}, 0.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDatosEnMemoria s;
        LlenarCon(s, c.Bytes);
        const double v = s.LeerExtended();
        EXPECT_EQ(v, c.Esperado);
        EXPECT_EQ(std::signbit(v), std::signbit(c.Esperado));
    }
}

TEST(UDatosMemoria, LecturasVigiladasEnElFinal)
{
    TDatosEnMemoria s;
    LlenarCon(s, {1, 2, 3, 4, 5, 6, 7});

    s.SetPosition(4);  // 3 bytes before the end
    EXPECT_EQ(s.LeerEntero(), 0);
    EXPECT_EQ(s.Position(), 4);

    s.SetPosition(3);  // exactly 4 bytes before the end
    EXPECT_EQ(s.LeerEntero(), 0x07060504);
    EXPECT_EQ(s.Position(), s.Size());

    uint8_t destino[2] = {9, 9};
    s.SetPosition(6);
    // Two bytes are asked for and one remains: the read is all or nothing, so neither the
    // destination nor the position changes.
    EXPECT_FALSE(s.LeerPuntero(destino, 2));
    EXPECT_EQ(destino[0], 9);
    EXPECT_EQ(s.Position(), 6);

    s.SetPosition(100);  // beyond the end
    EXPECT_FALSE(s.LeerPuntero(destino, 1));
    EXPECT_EQ(s.Position(), 100);

    s.SetPosition(0);
    EXPECT_FALSE(s.LeerPuntero(destino, -1));
    // Negative and huge counts are refused before anything is copied; destino has only two bytes.
    EXPECT_FALSE(s.LeerPuntero(destino, std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(s.Position(), 0);
}

TEST(UDatosMemoria, UnaPosicionNegativaNoLeeNada)
{
    TDatosEnMemoria s;
    LlenarCon(s, {1, 2, 3, 4, 5, 6, 7});
    // From -1 a four-byte read would straddle the start, and from -4 it would end just before it.
    // With the smallest int64, a plain Size - Position would overflow, yet the remaining bytes
    // must still be 0.
    for (const int64_t posicion : {int64_t{-1}, int64_t{-4}, std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(posicion);
        s.SetPosition(posicion);
        EXPECT_EQ(s.Position(), posicion);
        EXPECT_EQ(s.BytesRestantes(), 0);
        uint8_t destino[4] = {9, 9, 9, 9};
        EXPECT_FALSE(s.LeerPuntero(destino, 4));
        EXPECT_FALSE(s.LeerPuntero(destino, 1));
        EXPECT_EQ(destino[0], 9);
        EXPECT_EQ(s.LeerEntero(), 0);
        EXPECT_EQ(s.LeerCadena(), "");
        std::string texto = "igual";
        // Unlike LeerCadena, which answers an empty text, this one reports the failure and leaves
        // the caller's string untouched.
        EXPECT_FALSE(s.LeerCadenaCompleta(texto));
        EXPECT_EQ(texto, "igual");
        s.Leer_Blancos(3);
        TDatosEnMemoria destinoCopia;
        EXPECT_EQ(destinoCopia.CopyFrom(s, 4), 0);
        EXPECT_EQ(s.Position(), posicion);
        // Writing there is our own mistake, and it leaves the content as it was.
        EXPECT_THROW(s.EscribirEntero(0), TErrorProgramacion);
        EXPECT_THROW(s.Escribir_Blancos(2), TErrorProgramacion);
        EXPECT_EQ(BytesDe(s), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(UDatosMemoria, LeerBooleanLeerCadenaYBlancos)
{
    TDatosEnMemoria s;
    LlenarCon(s, {0x02});
    // A byte other than 1 also reads as true, though EscribirBoolean writes 1.
    EXPECT_TRUE(s.LeerBoolean());

    // LlenarCon replaces the content and leaves the position at 0, so the reads here need no
    // SetPosition.
    LlenarCon(s, {0x00, 0x00});
    EXPECT_EQ(s.LeerCadena(), "");
    EXPECT_EQ(s.Position(), 2);

    // The length is a signed 16-bit value, here -1. Only its two bytes are consumed, and 'a' and
    // 'b' stay unread.
    LlenarCon(s, {0xFF, 0xFF, 'a', 'b'});  // negative length
    EXPECT_EQ(s.LeerCadena(), "");
    EXPECT_EQ(s.Position(), 2);

    LlenarCon(s, {0x05, 0x00, 'a', 'b'});  // runs past the end: what is there
    EXPECT_EQ(s.LeerCadena(), "ab");
    EXPECT_EQ(s.Position(), 4);

    LlenarCon(s, std::vector<uint8_t>(10, 0));
    // Skipping 16 of 10 bytes stops at the end, not beyond it.
    s.Leer_Blancos(16);
    EXPECT_EQ(s.Position(), 10);

    TDatosEnMemoria e;
    e.Escribir_Blancos(16);
    EXPECT_EQ(BytesDe(e), std::vector<uint8_t>(16, 0));
}

TEST(UDatosMemoria, UnaCadenaLargaSeCortaA32767)
{
    // Static so that the lambda can write to it without capturing anything.
    static int64_t avisado = 0;
    InstalarAvisoCadenaCortada([](int64_t largo) { avisado = largo; });
    TDatosEnMemoria s;
    s.EscribirCadena(std::string(40000, 'x'));
    // The notice is global, so it is removed before the checks and does not stay installed for
    // other tests.
    InstalarAvisoCadenaCortada(nullptr);
    EXPECT_EQ(avisado, 40000);
    // Two bytes of length plus 32767 characters, the largest length a signed 16-bit value can
    // hold. The notice receives the original length, 40000.
    EXPECT_EQ(s.Size(), 2 + 32767);
    s.SetPosition(0);
    EXPECT_EQ(s.LeerCadena(), std::string(32767, 'x'));

    TDatosEnMemoria t;
    t.EscribirCadena(std::string(32767, 'y'));  // the limit itself is not cut
    EXPECT_EQ(t.Size(), 2 + 32767);
}

TEST(UDatosMemoria, CopyFromConCeroNoCopiaNada)
{
    TDatosEnMemoria origen, destino;
    LlenarCon(origen, {1, 2, 3});
    // Zero means no bytes, not the whole source.
    EXPECT_EQ(destino.CopyFrom(origen, 0), 0);
    EXPECT_EQ(destino.Size(), 0);
    // Copying starts at the source's position and moves it: after two of three bytes, a request
    // for ten obtains one.
    EXPECT_EQ(destino.CopyFrom(origen, 2), 2);
    EXPECT_EQ(BytesDe(destino), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(origen.Position(), 2);
    EXPECT_EQ(destino.CopyFrom(origen, 10), 1);  // only what remains
}

TEST(UDatosMemoria, EscribirSobreElContenidoYTrasElFinal)
{
    TDatosEnMemoria s;
    s.EscribirEntero(-1);
    s.SetPosition(1);
    s.EscribirBoolean(false);
    // Jumping from 2 to 6 leaves bytes 4 and 5 unwritten beyond the old end; the next write fills
    // them with zeros. Byte 1 was overwritten in place without cutting what followed.
    s.SetPosition(6);
    s.EscribirBoolean(true);
    EXPECT_EQ(BytesDe(s), (std::vector<uint8_t>{0xFF, 0, 0xFF, 0xFF, 0, 0, 1}));
}

namespace {

// Clipboard with room for one content: a write replaces the previous format, bytes and text, and a
// read succeeds only for that same format.
class TPortapapelesFalso : public IPuertoPortapapeles {
public:
    bool Escribir(const std::string& Formato, const std::vector<uint8_t>& Datos,
                  const std::string& Texto) override
    {
        Formatos = {Formato};
        Bytes = Datos;
        TextoPlano = Texto;
        return true;
    }
    std::optional<std::vector<uint8_t>> Leer(const std::string& Formato) override
    {
        // Tested before the format, so a failing clipboard throws even when it holds the data
        // asked for.
        if (Falla)
            throw std::runtime_error("portapapeles ocupado");
        if (Formatos.empty() || Formatos[0] != Formato)
            return std::nullopt;
        return Bytes;
    }
    bool HayDatos(const std::string& Formato) override
    {
        return !Formatos.empty() && Formatos[0] == Formato;
    }
    std::vector<std::string> Formatos;
    std::vector<uint8_t> Bytes;
    std::string TextoPlano;
    bool Falla = false;
};

// Uninstalls the port in its destructor, so it is removed even when an assertion leaves the test
// early. Declare it after the port it installs: it is then destroyed first, and the installed
// pointer does not outlive its object.
struct PuertoInstalado {
    explicit PuertoInstalado(IPuertoPortapapeles* p) { InstalarPuertoPortapapeles(p); }
    ~PuertoInstalado() { InstalarPuertoPortapapeles(nullptr); }
};

}  // namespace

TEST(UDatosMemoria, PortapapelesPorElPuerto)
{
    TPortapapelesFalso falso;
    PuertoInstalado instalado(&falso);

    TDatosEnMemoria s;
    s.EscribirEntero(42);
    ASSERT_TRUE(s.EscribirEnPortaPapeles());
    EXPECT_EQ(falso.Formatos, std::vector<std::string>{"CF_TRV35"});
    EXPECT_EQ(falso.TextoPlano, "<< Datos >>");
    EXPECT_TRUE(HayDatosEnPortaPapeles());
    EXPECT_FALSE(HayDatosEnPortaPapelesInfluencias());

    TDatosEnMemoria otro;
    otro.EscribirEntero(7);
    // No data in that format: the stream keeps both its content and its position.
    EXPECT_FALSE(otro.LeerDesdePortaPapelesInfluencias());
    EXPECT_EQ(BytesDe(otro), (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_EQ(otro.Position(), 4);

    ASSERT_TRUE(otro.LeerDesdePortaPapeles());
    // A successful read replaces the previous content and rewinds, so the integer can be read at
    // once.
    EXPECT_EQ(otro.Position(), 0);
    EXPECT_EQ(otro.LeerEntero(), 42);

    falso.Falla = true;  // a failing clipboard answers false and raises nothing
    EXPECT_FALSE(otro.LeerDesdePortaPapeles());
}
