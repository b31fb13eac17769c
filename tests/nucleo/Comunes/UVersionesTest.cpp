/*
 * Checks the 28-byte version record that Version() writes to a stream, the texts built from it,
 * and how two records compare. The tests share one layout: ID at 0, version numbers at 10 to 12,
 * build at 14, date at 16, type at 26, alignment at 13 and 27. A change to that layout touches the
 * expected bytes and the bare offsets used further down.
 */
#include "Comunes/UVersiones.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>

TEST(UVersiones, ElRegistroEnCurso)
{
    TDatosEnMemoria s;
    Version().GuardarDatosAStream(s);
    const std::vector<uint8_t> esperado = {
        'T', 'a', 'r', 'v', 'e', 's', 'i', 'n', 'o', 0,  // ID
        4, 7, 2, 0,                                      // major, minor, revision, alignment
        176, 0,                                          // build
        '2', '0', '2', '1', '/', '0', '1', '/', '1', '5',  // date, no terminator
        5, 0};                                           // tvBeta, alignment
    EXPECT_EQ(BytesDe(s), esperado);
}

TEST(UVersiones, Textos)
{
    const TVersion& v = Version();
    EXPECT_EQ(v.Nombre(), "Tarvesino");
    EXPECT_EQ(v.TipoVersion(), "Beta");
    EXPECT_EQ(v.VersionNumeroM(), "4");
    EXPECT_EQ(v.VersionNumeroMM(), "4.7");
    EXPECT_EQ(v.VersionNumeroMMR(), "4.7.2");
    EXPECT_EQ(v.VersionNumeroMMRB(), "4.7.2 (Build 176)");
    EXPECT_EQ(v.FechaLarga(), "Enero 15 de 2021");
}

TEST(UVersiones, FechaLargaDeFechasRaras)
{
    struct Caso {
        const char* Fecha;
        const char* Esperado;
    };
    const Caso casos[] = {
        {"2021/13/01", "XXXXXXX 01 de 2021"},
        {"2020/12/31", "Diciembre 31 de 2020"},
        {"2020/07", "Julio  de 2020"},
        {"2020", " de 2020"},
        {"20", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Fecha);
        TDatosEnMemoria s;
        Version().GuardarDatosAStream(s);
        // Offset 16 is where the date starts, so only its ten bytes are replaced and the rest of
        // the record stays loadable.
        s.SetPosition(16);
        // The zero fill pads short dates: "2020/07" leaves three zero bytes. A case may have at
        // most 10 characters, as copy_n does not check the array's size.
        std::array<char, 10> fecha{};
        std::copy_n(c.Fecha, std::char_traits<char>::length(c.Fecha), fecha.begin());
        s.EscribirPuntero(fecha.data(), 10);
        s.SetPosition(0);
        TVersion v;
        ASSERT_TRUE(v.CargarDatosDeStream(s));
        EXPECT_EQ(v.FechaLarga(), c.Esperado);
    }
}

TEST(UVersiones, Comparacion)
{
    const TTRVVersion propia = Version().TRVVersion();
    EXPECT_TRUE(propia == propia);

    TTRVVersion otra = propia;
    otra.Compilacion = 177;
    EXPECT_FALSE(otra == propia);

    // The alignment bytes do not count.
    auto bytes = propia.Bytes();
    bytes[13] = 0xAA;
    bytes[27] = 0xBB;
    EXPECT_TRUE(TTRVVersion::DeBytes(bytes) == propia);

    // Bytes 13 and 27 still differ here, but they were just shown not to count, so byte 9 alone
    // makes the records unequal.
    bytes[9] = 'x';  // the ID is compared whole, past its terminator
    EXPECT_FALSE(TTRVVersion::DeBytes(bytes) == propia);

    // A short entry, even the running record cut short or nothing at all, is another version.
    const auto completa = propia.Bytes();
    // At 27 bytes just the last alignment byte is absent, yet loading must fail, with the stream
    // read to its end.
    for (const size_t largo : {size_t{0}, size_t{4}, size_t{27}}) {
        SCOPED_TRACE(largo);
        TDatosEnMemoria corto;
        corto.EscribirPuntero(completa.data(), static_cast<int64_t>(largo));
        corto.SetPosition(0);
        TVersion v;
        EXPECT_FALSE(v.CargarDatosDeStream(corto));
        EXPECT_FALSE(v.TRVVersion() == propia);
        EXPECT_EQ(corto.BytesRestantes(), 0);
    }
}
