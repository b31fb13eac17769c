/*
 * Exercises an animated picture control: which byte blocks it accepts as a bitmap, how its record
 * is stored and read back, and when it shows itself while moving. The tests build on Bmp(), a
 * minimal valid bitmap, and alter single fields of it or of a stored record, where the bitmap
 * forms the last 62 bytes. A refused load must leave the control as it was.
 */
#include "Animador/Componentes/Imagen/UImagenAnimBase.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

/// A 2 x 1 bitmap file of 24 bits.
std::vector<uint8_t> Bmp()
{
    std::vector<uint8_t> b = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                              40,  0,   0,  0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    // A row of two 3-byte pixels takes 6 bytes, padded to 8 because bitmap rows end on a multiple
    // of four; 54 bytes of headers plus 8 make the 62 written in the size field.
    b.resize(62, 0);
    return b;
}

} // namespace

TEST(UImagenAnimBase, SoloUnMapaDeBitsCuyasMedidasCabenEnSusBytesEsValido)
{
    // Field at Desplazamiento of Bmp() set to Valor (Largo bytes), and whether it still holds.
    struct Caso {
        const char* Que;
        size_t Desplazamiento;
        uint32_t Valor;
        size_t Largo;
        bool Valido;
    };
    // The sizes must fit the 8 pixel bytes: three pixels need 9 bytes, padded to 12, and two rows
    // need 16. A negative height means rows stored top to bottom, so its magnitude counts. The
    // huge width times 3 overflows 32 bits, so the row size needs wider arithmetic.
    const Caso casos[] = {
        {"as made", 0, 'B', 1, true},
        {"not BM", 0, 'X', 1, false},
        {"file size too big", 2, 63, 4, false},
        {"file size too small", 2, 61, 4, false},
        {"pixels start past the end", 10, 63, 4, false},
        {"pixels start inside the header", 10, 40, 4, false},
        {"header past the end", 14, 60, 4, false},
        {"two rows where one fits", 22, 2, 4, false},
        {"upside-down rows", 22, static_cast<uint32_t>(-1), 4, true},
        {"zero width", 18, 0, 4, false},
        {"zero height", 22, 0, 4, false},
        {"bits per pixel not a bitmap's", 28, 7, 2, false},
        {"three pixels a row where two fit", 18, 3, 4, false},
        {"run-length coded", 30, 1, 4, true},
        {"embedded JPEG", 30, 4, 4, false},
        {"huge width", 18, 0x7fffffff, 4, false},
    };
    for (const Caso& c : casos) {
        std::vector<uint8_t> b = Bmp();
        // Copies the low Largo bytes of Valor, which relies on a little-endian machine.
        std::memcpy(&b[c.Desplazamiento], &c.Valor, c.Largo);
        EXPECT_EQ(EsArchivoBmp(b), c.Valido) << c.Que;
    }
    std::vector<uint8_t> corto = Bmp();
    // Twenty bytes end inside the second header, so the length has to be checked before the fields
    // are read.
    corto.resize(20);
    EXPECT_FALSE(EsArchivoBmp(corto));
}

TEST(UImagenAnimBase, ElRegistroLlevaLaImagenEnteraOSeRechaza)
{
    TImagenAnimBase i;
    i.SetNombre("Imagen2");
    i.SetLugar({0, 10, 20, 30, 40});
    ASSERT_TRUE(i.PonerBmp(Bmp()));
    i.SetAspecto(true, false, true, false);
    i.Movimiento().SetRectVista({0, 0, 100, 100});
    TDatosEnMemoria s;
    ASSERT_TRUE(i.Guardar(s));
    const std::vector<uint8_t> con = BytesDe(s);
    EXPECT_EQ(std::vector<uint8_t>(con.end() - 62, con.end()), Bmp());

    TImagenAnimBase sin;
    sin.SetNombre("Imagen3");
    TDatosEnMemoria s2;
    ASSERT_TRUE(sin.Guardar(s2));
    const std::vector<uint8_t> vacia = BytesDe(s2);
    // Both names have seven letters, so the picture alone accounts for the difference in size.
    EXPECT_EQ(vacia.size(), con.size() - 62);

    // A picture stored with its flag off still goes back with the record.
    std::vector<uint8_t> sinMarca = con;
    // The flag is the byte just before the picture.
    sinMarca[sinMarca.size() - 62 - 1] = 0;
    for (const std::vector<uint8_t>* bytes :
         std::initializer_list<const std::vector<uint8_t>*>{&con, &vacia, &sinMarca}) {
        TDatosEnMemoria r;
        LlenarCon(r, *bytes);
        TImagenAnimBase leida;
        ASSERT_TRUE(leida.Cargar(r));
        EXPECT_EQ(r.Position(), r.Size());
        TDatosEnMemoria otraVez;
        ASSERT_TRUE(leida.Guardar(otraVez));
        EXPECT_EQ(BytesDe(otraVez), *bytes);
    }

    // A bitmap whose size field disagrees with its bytes is refused; nothing changes.
    std::vector<uint8_t> mala = con;
    // Offset 2 within the bitmap is its own size field, which said 62.
    mala.at(mala.size() - 62 + 2) = 200;
    std::vector<uint8_t> corta = con;
    corta.resize(corta.size() - 1);
    for (const auto* bytes : {&mala, &corta}) {
        TDatosEnMemoria r;
        LlenarCon(r, *bytes);
        TImagenAnimBase intacta;
        EXPECT_FALSE(intacta.Cargar(r));
        EXPECT_FALSE(intacta.ConImagen());
        EXPECT_EQ(intacta.Lugar(), TDimensionesControl{});
    }
}

TEST(UImagenAnimBase, ElBordeDerechoOcultaYElIzquierdoMuestra)
{
    TImagenAnimBase i;
    i.SetLugar({0, 0, 0, 10, 10});
    i.Movimiento().SetRectVista({20, 20, 100, 100});
    struct Caso {
        TPunto Origen;
        bool Visible;
    };
    // The left and top edges belong to the view and the right and bottom ones do not: x = 20
    // shows, while 19 and 100 hide. The control takes the new position even when hidden.
    for (const Caso c : {Caso{{20, 50}, true}, Caso{{100, 50}, false}, Caso{{50, 20}, true},
                         Caso{{50, 100}, false}, Caso{{19, 50}, false}}) {
        i.Dibujar(c.Origen);
        EXPECT_EQ(i.Visible(), c.Visible) << c.Origen.X << "," << c.Origen.Y;
        EXPECT_EQ(i.Lugar().Left, c.Origen.X);
    }
}
