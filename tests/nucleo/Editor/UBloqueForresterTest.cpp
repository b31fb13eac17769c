/*
 * Checks the block that stores a diagram window's state, its bookmarks and its custom colours, and
 * the conversion between a bookmark's list position and its element. Ejemplo and BytesEjemplo
 * describe the same block, once as fields and once as hand-built bytes, and must be changed
 * together. The writer is compared with those bytes and the reader is fed them directly, so a
 * mistake shared by both cannot cancel out. Other tests cut or alter the bytes to fix what the
 * reader still returns.
 */
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementosDinamicos.h"
#include "Editor/UBloqueForrester.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

std::vector<uint8_t> Bytes(const TDatosEnMemoria& S)
{
    return S.Datos();
}

TDatosEnMemoria Espacio(const std::vector<uint8_t>& Bytes)
{
    TDatosEnMemoria s;
    // An empty vector may have a null data pointer, so nothing is written and the stream stays
    // empty.
    if (!Bytes.empty())
        s.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    // Writing leaves the position at the end; without this rewind the reader would find nothing.
    s.SetPosition(0);
    return s;
}

// Appends the value lowest byte first, whatever the machine's byte order. The unsigned cast makes
// negative shifts well defined: -20 becomes EC FF FF FF.
void Entero(std::vector<uint8_t>& B, int32_t V)
{
    const auto u = static_cast<uint32_t>(V);
    for (int i = 0; i < 4; ++i)
        B.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

/// A block a maximized window in the sector map at zoom 1.5 writes, bookmark 2 on the element
/// at position 4, two custom colours.
TBloqueVentanaForrester Ejemplo()
{
    TBloqueVentanaForrester b;
    b.EstadoVentana = 2;
    b.Top = 10;
    b.Left = -20;
    b.Height = 300;
    b.Width = 400;
    b.ScrollVertical = 7;
    b.ScrollHorizontal = 8;
    b.Vista = 2;
    b.Zoom = 1.5f;
    b.Marcadores[2] = 4;
    b.ColoresPersonalizados = {"ColorA=FFFFFF", "ColorB=FF"};
    return b;
}

std::vector<uint8_t> BytesEjemplo()
{
    // The header is a two-byte length, low byte first, and 18 characters of text, so the state
    // byte that follows sits at offset 20.
    std::vector<uint8_t> b = {18, 0};
    for (char c : std::string("Diagrama Forrester"))
        b.push_back(static_cast<uint8_t>(c));
    b.push_back(2);
    // The order is top, left, height, width, then vertical and horizontal scroll. These 24 bytes
    // fill offsets 21 to 44, which puts the view byte at 45 and the zoom at 46.
    for (int32_t v : {10, -20, 300, 400, 7, 8})
        Entero(b, v);
    b.push_back(2);
    for (uint8_t z : {0x00, 0x00, 0xC0, 0x3F})  // 1.5 as a single
        b.push_back(z);
    // Ten bookmarks fill offsets 50 to 89. Ejemplo sets just entry 2, and the others are expected
    // as -1, meaning no element.
    for (int k = 0; k < 10; ++k)
        Entero(b, k == 2 ? 4 : -1);
    Entero(b, 1234);
    for (char c : std::string("ColorA=FFFFFF\r\nColorB=FF\r\n"))
        b.push_back(static_cast<uint8_t>(c));
    // The first of these 65 zeros also ends the colour text.
    b.insert(b.end(), 65, 0);
    return b;
}

}  // namespace

TEST(UBloqueForrester, ElBloqueTieneSusBytesYSeLeeEntero)
{
    TDatosEnMemoria s;
    EscribirBloqueForrester(s, Ejemplo());
    ASSERT_EQ(Bytes(s), BytesEjemplo());

    TDatosEnMemoria t = Espacio(BytesEjemplo());
    const TLecturaBloqueForrester l = LeerBloqueForrester(t);
    EXPECT_TRUE(l.CabeceraValida);
    EXPECT_EQ(l.EstadoVentana, 2);
    EXPECT_EQ(l.Limites, (std::array<int32_t, 4>{10, -20, 300, 400}));
    EXPECT_EQ(l.ScrollVertical, 7);
    EXPECT_EQ(l.ScrollHorizontal, 8);
    EXPECT_EQ(l.Vista, 2);
    EXPECT_EQ(l.Zoom, 1.5f);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(l.Marcadores[size_t(k)], k == 2 ? 4 : -1) << k;
    EXPECT_EQ(l.ColoresPersonalizados, (std::vector<std::string>{"ColorA=FFFFFF", "ColorB=FF"}));

    // No colours: the marker, then the reserved zeros at once.
    TDatosEnMemoria vacio;
    EscribirBloqueForrester(vacio, {});
    EXPECT_EQ(vacio.Size(), 20 + 1 + 24 + 1 + 4 + 40 + 4 + 65);
    vacio.SetPosition(0);
    // The colours are present but empty here, unlike the block with another marker below, where
    // the optional has no value at all.
    EXPECT_EQ(LeerBloqueForrester(vacio).ColoresPersonalizados, std::vector<std::string>{});
}

TEST(UBloqueForrester, OtraCabeceraLeeAunMarcadoresYColores)
{
    // A header of another length: the window's fields are not there, the rest follows it.
    std::vector<uint8_t> b = {5, 0, 'O', 't', 'r', 'o', 's'};
    for (int k = 0; k < 10; ++k)
        Entero(b, k == 9 ? 0 : -1);
    Entero(b, 1234);
    // A line feed or a carriage return alone also separates colours, and the last one needs no
    // line break before the zero byte.
    for (char c : std::string("A\nB\rC"))
        b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    b.push_back('Z');  // after the zero byte: not a line
    TDatosEnMemoria s = Espacio(b);
    const TLecturaBloqueForrester l = LeerBloqueForrester(s);
    EXPECT_FALSE(l.CabeceraValida);
    // Each optional is tested for presence, not value, so a field wrongly read as 0 would fail
    // here too.
    EXPECT_FALSE(l.EstadoVentana || l.Limites || l.ScrollVertical || l.ScrollHorizontal ||
                 l.Vista || l.Zoom);
    EXPECT_EQ(l.Marcadores[9], 0);
    EXPECT_EQ(l.Marcadores[0], -1);
    EXPECT_EQ(l.ColoresPersonalizados, (std::vector<std::string>{"A", "B", "C"}));

    // Another marker leaves the colours unread.
    b = {0, 0};
    for (int k = 0; k < 10; ++k)
        Entero(b, 1);
    Entero(b, 1235);
    b.push_back('X');
    TDatosEnMemoria t = Espacio(b);
    EXPECT_FALSE(LeerBloqueForrester(t).ColoresPersonalizados.has_value());
}

TEST(UBloqueForrester, UnBloqueCortadoDaLoQueAlcanzo)
{
    // The lengths below follow the block's offsets: state at 20, bounds from 21 to 36, view at 45,
    // zoom at 46 and bookmarks from 50. A length of 58 leaves 8 bytes for bookmarks, which is two
    // of them.
    const std::vector<uint8_t> entero = BytesEjemplo();
    struct Caso {
        size_t Largo;
        bool Estado, Limites, Vista, Zoom;
        int Marcadores;
    };
    const Caso kCasos[] = {
        {0, false, false, false, false, 0},
        {10, false, false, false, false, 0},   // inside the header
        {21, true, false, false, false, 0},    // the state and no more
        {30, true, false, false, false, 0},    // the bounds cut: nothing after them either
        {46, true, true, true, false, 0},      // up to the view byte
        {58, true, true, true, true, 2},       // two bookmarks and part of the third
        {entero.size() - 65, true, true, true, true, 10},
    };
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.Largo);
        TDatosEnMemoria s = Espacio({entero.begin(), entero.begin() + long(c.Largo)});
        const TLecturaBloqueForrester l = LeerBloqueForrester(s);
        EXPECT_EQ(l.EstadoVentana.has_value(), c.Estado);
        EXPECT_EQ(l.Limites.has_value(), c.Limites);
        EXPECT_EQ(l.Vista.has_value(), c.Vista);
        EXPECT_EQ(l.Zoom.has_value(), c.Zoom);
        int marcadores = 0;
        for (const auto& m : l.Marcadores)
            marcadores += m.has_value();
        EXPECT_EQ(marcadores, c.Marcadores);
        // Even when a field is cut, the reader uses up the remaining bytes and does not stop
        // before the partial field.
        EXPECT_EQ(s.Position(), s.Size());
    }

    // A state byte out of range reads as the normal state.
    std::vector<uint8_t> raro = entero;
    raro[20] = 7;
    TDatosEnMemoria s = Espacio(raro);
    EXPECT_EQ(LeerBloqueForrester(s).EstadoVentana, 0);
}

TEST(UBloqueForrester, MarcadoresPorIdentidad)
{
    TListaElementosDinamico lista;
    auto* a = new TParametroDinamico("A");
    auto* b = new TParametroDinamico("B");
    lista.Add(a);
    lista.Add(b);
    EXPECT_EQ(IndiceMarcador(&lista, b), 1);
    EXPECT_EQ(IndiceMarcador(&lista, nullptr), -1);
    // This element is never added to the list, so the search by pointer has to give -1, the same
    // result as for null.
    TParametroDinamico fuera("C");
    EXPECT_EQ(IndiceMarcador(&lista, &fuera), -1);
    // With two elements the valid positions are 0 and 1, so 2 is the first one past the end. The
    // extreme values check that no stored number can index outside the list.
    for (int32_t i : {-1, 2, INT32_MIN, INT32_MAX})
        EXPECT_EQ(ElementoDeMarcador(&lista, i), nullptr) << i;
    EXPECT_EQ(ElementoDeMarcador(&lista, 0), a);
    EXPECT_EQ(ElementoDeMarcador(nullptr, 0), nullptr);
}
