/*
 * These tests pin down the packed stream that TEmpaquetadorDeListas writes and reads:
 * identification strings, a header block preceded by its length, two counts, a directory of offset
 * and size pairs, then the index streams followed by the data streams. Lists of one-integer items
 * enter through AgregarLista and leave through GuardarArchivo, while CargarArchivo and
 * RecuperarLista make the way back. PaqueteDeDosListas builds a 141-byte sample that several tests
 * compare, reload or damage at fixed positions, so changing its contents shifts the numbers used
 * there.
 */
#include "Comunes/UEmpaquetadorDeListas.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Traductor/UError.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A stored item whose record is one integer; it remembers the object attached to the stream
// it was written to or read from.
class TItem : public TElementoAlmacen {
public:
    explicit TItem(int32_t Valor = 0, int32_t Tipo = 7) : FValor(Valor), FTipo(Tipo) {}
    // Returns false when fewer than 4 bytes remain, before LeerEntero runs, so FValor keeps its
    // old value. FVisto is set first and is therefore recorded even when the load fails.
    bool Cargar(TDatosEnMemoria& S) override
    {
        FVisto = S.ObjetoEspecialAdicional();
        if (S.BytesRestantes() < 4)
            return false;
        FValor = S.LeerEntero();
        return true;
    }
    // Offers two ways of failing: Lanzar throws before anything is written, while Rechazar returns
    // false after the integer is already in the stream.
    bool Guardar(TDatosEnMemoria& S) override
    {
        FVisto = S.ObjetoEspecialAdicional();
        if (Lanzar)
            throw TErrorFis(kErrorLeyendoArchivo);
        S.EscribirEntero(FValor);
        return !Rechazar;
    }
    int32_t FValor;
    int32_t FTipo;
    // Borrowed pointer that the tests only compare; the item never frees it.
    TObjeto* FVisto = nullptr;
    bool Rechazar = false;
    bool Lanzar = false;
};

// The type code is stored in the list's index, not in the item's record, so the list supplies it
// through TipoElemento and gets it back as the Tipo argument of CargarElemento.
class TListaItems : public TLista {
public:
    TListaItems() : TLista(true) {}
    explicit TListaItems(std::initializer_list<std::pair<int32_t, int32_t>> Items) : TLista(true)
    {
        for (const auto& [valor, tipo] : Items)
            Add(std::make_unique<TItem>(valor, tipo));
    }
    int32_t TipoElemento(TObjeto* Elemento) override
    {
        // The unchecked cast relies on the list holding nothing but TItem, which is what the
        // constructor and CargarElemento create.
        return static_cast<TItem*>(Elemento)->FTipo;
    }
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override
    {
        auto item = std::make_unique<TItem>(0, Tipo);
        // A short record becomes an exception here, because the return value carries the item and
        // not a success flag.
        if (!item->Cargar(S))
            throw TErrorFis(kErrorLeyendoArchivo);
        return item;
    }
    TItem* Item(int i) const { return static_cast<TItem*>(Get(i)); }
};

// Little-endian bytes as the stream holds them.
struct TBytes {
    std::vector<uint8_t> B;
    TBytes& Texto(const std::string& s)
    {
        // Byte by byte: GCC 12 at -O3 mistakes a range insert followed by push_back for an overflow.
        for (char c : s)
            B.push_back(static_cast<uint8_t>(c));
        return *this;
    }
    TBytes& Byte(uint8_t v)
    {
        B.push_back(v);
        return *this;
    }
    TBytes& Entero(int64_t v, int Bytes = 4)
    {
        // The cast to uint64_t comes before the shift so that negative values give their two's
        // complement bytes: -1 becomes FF FF FF FF, and 300 becomes 2C 01 00 00.
        for (int i = 0; i < Bytes; ++i)
            B.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
        return *this;
    }
};

// Two lists and a 3-byte header block, packed.
std::vector<uint8_t> PaqueteDeDosListas(TObjeto* DatosProyecto = nullptr)
{
    // Resulting positions, which the tests below use as plain numbers: type at 0, credits at 6,
    // version at 28, header length at 34, header at 42, counts at 45 and 49, directory from 53 to
    // 84, index streams at 85 and 113, data streams at 129 and 137, end at 141.
    TListaItems a{{100, 7}, {200, 7}};
    TListaItems b{{300, 9}};
    TDatosEnMemoria cabecera, salida;
    LlenarCon(cabecera, {0xAA, 0xBB, 0xCC});
    TEmpaquetadorDeListas p;
    // Has to come before AgregarLista, which saves the items during the call: the object must be
    // attached by then for them to see it.
    p.SetDatosProyecto(DatosProyecto);
    p.SetEspacioCabecera(&cabecera);
    EXPECT_TRUE(p.AgregarLista(a));
    EXPECT_TRUE(p.AgregarLista(b));
    EXPECT_TRUE(p.GuardarArchivo(salida));
    return BytesDe(salida);
}

void Poner(std::vector<uint8_t>& Bytes, size_t En, int64_t Valor, int Largo = 4)
{
    // Overwrites in place and never grows the vector, so En + Largo must not exceed its size. The
    // byte order is that of TBytes::Entero.
    for (int i = 0; i < Largo; ++i)
        Bytes[En + i] = static_cast<uint8_t>(static_cast<uint64_t>(Valor) >> (8 * i));
}

}  // namespace

// Four streams need 4 * 8 = 32 directory bytes, which puts the first index stream at 53 + 32 = 85.
// An index is a count plus 12 bytes per item (offset, type, size): 4 + 2 * 12 = 28 for the first
// list and 4 + 12 = 16 for the second. Both indexes precede both data streams, hence 85, 113, 129
// and 137.
TEST(UEmpaquetadorDeListas, DosListasConSusBytesExactos)
{
    // clang-format off
    const std::vector<uint8_t> esperado =
        TBytes{}
            .Byte(5).Texto("TRV35")
            .Byte(21).Texto("NubesFlujosYNivelesSD")
            .Byte(5).Texto("1.00a")
            .Entero(3, 8).Byte(0xAA).Byte(0xBB).Byte(0xCC)  // header block
            .Entero(2).Entero(2)                           // index and data counts
            .Entero(85).Entero(28)                         // index streams
            .Entero(113).Entero(16)
            .Entero(129).Entero(8)                         // data streams
            .Entero(137).Entero(4)
            .Entero(2).Entero(0).Entero(7).Entero(4).Entero(4).Entero(7).Entero(4)
            .Entero(1).Entero(0).Entero(9).Entero(4)
            .Entero(100).Entero(200)
            .Entero(300)
            .B;
    // clang-format on
    EXPECT_EQ(PaqueteDeDosListas(), esperado);
}

TEST(UEmpaquetadorDeListas, CuatroListasVaciasSinCabecera)
{
    TEmpaquetadorDeListas p;  // no header space at all: H = 0
    for (int i = 0; i < 4; ++i) {
        // The list dies at the end of each turn, before GuardarArchivo runs, so the packer has to
        // hold streams of its own and not refer back to the list.
        TListaItems vacia;
        ASSERT_TRUE(p.AgregarLista(vacia));
    }
    TDatosEnMemoria salida;
    ASSERT_TRUE(p.GuardarArchivo(salida));
    const std::vector<uint8_t> bytes = BytesDe(salida);
    // 34 bytes of identification, 8 of header length, 8 of counts and 8 directory entries of 8
    // bytes make 114. Each empty list then adds a 4-byte index with count 0 and no data, which is
    // why the four data entries share offset 130.
    ASSERT_EQ(bytes.size(), 114u + 16u);
    std::vector<uint8_t> directorio(bytes.begin() + 50, bytes.begin() + 114);
    // clang-format off
    EXPECT_EQ(directorio, TBytes{}
                              .Entero(114).Entero(4).Entero(118).Entero(4)
                              .Entero(122).Entero(4).Entero(126).Entero(4)
                              .Entero(130).Entero(0).Entero(130).Entero(0)
                              .Entero(130).Entero(0).Entero(130).Entero(0)
                              .B);
    // clang-format on

    TEmpaquetadorDeListas q;
    TDatosEnMemoria cabecera;
    q.SetEspacioCabecera(&cabecera);
    // CargarArchivo starts at the current position, so the stream is rewound to where the package
    // begins.
    salida.SetPosition(0);
    ASSERT_TRUE(q.CargarArchivo(salida));
    EXPECT_EQ(q.NumeroFuentes(), 4);
    EXPECT_EQ(cabecera.Size(), 0);
    EXPECT_EQ(BytesDe(q.Indices(3)), TBytes{}.Entero(0).B);
}

TEST(UEmpaquetadorDeListas, IdaYVueltaConElObjetoAdjunto)
{
    TObjeto proyecto;
    const std::vector<uint8_t> bytes = PaqueteDeDosListas(&proyecto);

    TDatosEnMemoria entrada, cabecera;
    LlenarCon(entrada, bytes);
    TEmpaquetadorDeListas p;
    p.SetDatosProyecto(&proyecto);
    // The packer keeps this address and CargarArchivo fills the block through it, so cabecera must
    // stay alive until the load is done.
    p.SetEspacioCabecera(&cabecera);
    ASSERT_TRUE(p.CargarArchivo(entrada));
    EXPECT_EQ(entrada.Position(), 85);  // just after the directory
    EXPECT_EQ(BytesDe(cabecera), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
    ASSERT_EQ(p.NumeroFuentes(), 2);
    for (int i = 0; i < 2; ++i) {
        // The object is not part of the file: the loading packer attaches its own pointer to the
        // index and data streams, and the items then find it in Cargar.
        EXPECT_EQ(p.Indices(i).ObjetoEspecialAdicional(), &proyecto);
        EXPECT_EQ(p.Datos(i).ObjetoEspecialAdicional(), &proyecto);
    }

    TListaItems a, b;
    int32_t n = 0;
    ASSERT_TRUE(p.RecuperarLista(a, 0, n));
    ASSERT_TRUE(p.RecuperarLista(b, 1, n));
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Item(1)->FValor, 200);
    EXPECT_EQ(a.Item(1)->FVisto, &proyecto);
    ASSERT_EQ(b.Count(), 1);
    EXPECT_EQ(b.Item(0)->FValor, 300);
    EXPECT_EQ(b.Item(0)->FTipo, 9);
    // Valid positions run from 0 to NumeroFuentes() - 1, so -1 and 2 are the nearest ones outside.
    // The result is false, not an exception, and the list stays unloaded.
    for (const int fuera : {-1, 2}) {
        TListaItems c;
        EXPECT_FALSE(p.RecuperarLista(c, fuera, n));
        EXPECT_FALSE(c.Cargado());
    }

    // What was read is written back byte for byte.
    TEmpaquetadorDeListas r;
    // No project object is set on this packer and the bytes still match: the attachment leaves no
    // trace in the file.
    r.SetEspacioCabecera(&cabecera);
    ASSERT_TRUE(r.AgregarLista(a));
    ASSERT_TRUE(r.AgregarLista(b));
    TDatosEnMemoria otra;
    ASSERT_TRUE(r.GuardarArchivo(otra));
    EXPECT_EQ(BytesDe(otra), bytes);
}

TEST(UEmpaquetadorDeListas, LosDesplazamientosCuentanDesdeElPrincipioDelStream)
{
    TDatosEnMemoria s;
    // Five foreign bytes ahead of the package tell an offset counted from the stream's start apart
    // from one counted from the package's start.
    s.EscribirPuntero("12345", 5);
    TListaItems a{{1, 7}};
    TEmpaquetadorDeListas p;
    ASSERT_TRUE(p.AgregarLista(a));
    ASSERT_TRUE(p.GuardarArchivo(s));
    s.SetPosition(5 + 42);  // after type, credits, version and H = 0
    EXPECT_EQ(s.LeerEntero(), 1);
    EXPECT_EQ(s.LeerEntero(), 1);
    // 50 is the 42 bytes before the counts plus the 8 of the counts, and 16 is the two directory
    // entries of a single list: 71 in all.
    EXPECT_EQ(s.LeerEntero(), 5 + 50 + 16);  // the first index stream, counted from 0

    s.SetPosition(5);
    TEmpaquetadorDeListas q;
    ASSERT_TRUE(q.CargarArchivo(s));
    TListaItems leida;
    int32_t n = 0;
    ASSERT_TRUE(q.RecuperarLista(leida, 0, n));
    ASSERT_EQ(leida.Count(), 1);
    EXPECT_EQ(leida.Item(0)->FValor, 1);
}

TEST(UEmpaquetadorDeListas, UnaListaQueFallaNoAgregaPar)
{
    TObjeto proyecto;
    for (const bool lanzar : {false, true}) {
        SCOPED_TRACE(lanzar ? "lanza" : "rechaza");
        TListaItems lista{{1, 7}};
        // Exactly one of the two failures is active in each turn. Both must end alike, so an
        // exception thrown by the item stays inside AgregarLista and comes out as false.
        lista.Item(0)->Rechazar = !lanzar;
        lista.Item(0)->Lanzar = lanzar;
        TEmpaquetadorDeListas p;
        p.SetDatosProyecto(&proyecto);
        EXPECT_FALSE(p.AgregarLista(lista));
        EXPECT_EQ(p.NumeroFuentes(), 0);
        // Shows that the item's Guardar was reached with the object attached, so the refusal does
        // not come from an earlier step.
        EXPECT_EQ(lista.Item(0)->FVisto, &proyecto);
    }
}

TEST(UEmpaquetadorDeListas, StreamsDanadosSeRechazanSinTocarNada)
{
    const std::vector<uint8_t> bueno = PaqueteDeDosListas();
    struct Caso {
        const char* Nombre;
        std::function<void(std::vector<uint8_t>&)> Danar;
    };
    // Each case changes one rule of the good package and leaves the rest intact. A header length
    // of 4 instead of 3 swallows the first byte of the counts. Counts of 4 and 4 stretch the
    // directory to 53 + 64 = 117, past the stream that starts at 85. Offset 137 with size 5 ends
    // at 142, one byte beyond the end. Counts of 2^31-1 agree with each other, so comparing them
    // is not enough, and multiplying them by the entry size overflows 32 bits.
    const Caso casos[] = {
        {"TRV36", [](auto& b) { b[5] = '6'; }},
        {"largo del tipo", [](auto& b) { b[0] = 4; }},
        {"una letra de los créditos", [](auto& b) { b[10] = 'a'; }},
        {"largo de los créditos", [](auto& b) { b[6] = 20; }},
        {"versión 1.00b", [](auto& b) { b[33] = 'b'; }},
        {"cabecera negativa", [](auto& b) { Poner(b, 34, -1, 8); }},
        {"cabecera mayor que el stream", [](auto& b) { Poner(b, 34, int64_t{1} << 62, 8); }},
        {"cabecera de un byte más", [](auto& b) { Poner(b, 34, 4, 8); }},
        {"2 índices y 3 datos", [](auto& b) { Poner(b, 49, 3); }},
        {"cuentas negativas", [](auto& b) { Poner(b, 45, -1), Poner(b, 49, -1); }},
        {"cuentas 2^31-1", [](auto& b) { Poner(b, 45, 0x7FFFFFFF), Poner(b, 49, 0x7FFFFFFF); }},
        {"cuentas mayores que el directorio", [](auto& b) { Poner(b, 45, 4), Poner(b, 49, 4); }},
        {"tamaño negativo", [](auto& b) { Poner(b, 57, -1); }},
        {"tamaño 2^31-1", [](auto& b) { Poner(b, 57, 0x7FFFFFFF); }},
        {"desplazamiento tras el final", [](auto& b) { Poner(b, 53, 1000); }},
        {"desplazamiento negativo", [](auto& b) { Poner(b, 53, -85); }},
        {"desplazamiento dentro del directorio", [](auto& b) { Poner(b, 53, 53); }},
        {"stream que pasa el final", [](auto& b) { Poner(b, 77, 137), Poner(b, 81, 5); }},
        {"streams que se repiten más allá de lo que hay",
         [](auto& b) {
             // Each entry alone is valid, since 85 + 56 = 141 is exactly the end. Together the
             // four claim 224 bytes where only 56 exist, so the sizes have to be checked as a sum
             // too.
             for (size_t e = 53; e < 85; e += 8)
                 Poner(b, e, 85), Poner(b, e + 4, 56);
         }},
    };
    std::vector<std::pair<std::string, std::vector<uint8_t>>> danados;
    for (const Caso& c : casos) {
        std::vector<uint8_t> b = bueno;
        c.Danar(b);
        danados.emplace_back(c.Nombre, b);
    }
    // The last data stream ends at byte 141, so even the 140-byte cut leaves a directory entry
    // that reaches past the end.
    for (size_t largo = 0; largo < bueno.size(); ++largo)  // cut anywhere, by one byte too
        danados.emplace_back("cortado a " + std::to_string(largo),
                             std::vector<uint8_t>(bueno.begin(), bueno.begin() + largo));

    TObjeto proyecto;
    for (const auto& [nombre, bytes] : danados) {
        SCOPED_TRACE(nombre);
        TDatosEnMemoria entrada, cabecera;
        LlenarCon(entrada, bytes);
        entrada.SetPosition(0);
        // Known content makes a partial load visible: a header block filled before the directory
        // has been checked would no longer read "previa".
        cabecera.EscribirPuntero("previa", 6);
        TEmpaquetadorDeListas p;
        p.SetDatosProyecto(&proyecto);
        p.SetEspacioCabecera(&cabecera);
        EXPECT_FALSE(p.CargarArchivo(entrada));
        EXPECT_EQ(p.NumeroFuentes(), 0);
        EXPECT_EQ(BytesDe(cabecera), (std::vector<uint8_t>{'p', 'r', 'e', 'v', 'i', 'a'}));
        EXPECT_EQ(entrada.Position(), 0);
    }
}

TEST(UEmpaquetadorDeListas, UnIndiceDanadoDentroDeUnParLlegaAlQueCarga)
{
    std::vector<uint8_t> b = PaqueteDeDosListas();
    // CargarArchivo accepts this package because the count sits inside a stream and not in the
    // directory. The 28-byte index has room for 2 items, so the damage shows up in RecuperarLista,
    // which throws and leaves the list empty.
    Poner(b, 85, 100001);  // the first list's item count
    TDatosEnMemoria entrada;
    LlenarCon(entrada, b);
    TEmpaquetadorDeListas p;
    ASSERT_TRUE(p.CargarArchivo(entrada));
    TListaItems a;
    int32_t n = 0;
    EXPECT_THROW((void)p.RecuperarLista(a, 0, n), TErrorFis);
    EXPECT_EQ(a.Count(), 0);
}

// Writes the fuzz seeds with the real writer: run with --gtest_also_run_disabled_tests and
// TARVESINO_SEMILLAS=<fuzz/semillas>.
TEST(UEmpaquetadorDeListas, DISABLED_GenerarSemillas)
{
    const char* raiz = std::getenv("TARVESINO_SEMILLAS");
    // A failed ASSERT_NE leaves the test here, before a path would be built from a null pointer.
    ASSERT_NE(raiz, nullptr);
    const auto carpeta = std::filesystem::path(raiz) / "FuzzEmpaquetador";
    std::filesystem::create_directories(carpeta);
    const auto guardar = [&](const char* Nombre, const std::vector<uint8_t>& Bytes) {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // guardar returns. Binary mode keeps the bytes free of newline translation.
        std::ofstream(carpeta / Nombre, std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    };
    guardar("dos_listas", PaqueteDeDosListas());

    TDatosEnMemoria cabecera, modelo;
    cabecera.EscribirCadena("Sin Titulo");
    cabecera.Escribir_Blancos(113);
    TEmpaquetadorDeListas p;
    p.SetEspacioCabecera(&cabecera);
    for (int i = 0; i < 4; ++i) {
        // Mixes both type codes in one list; the last one holds 3 with type 7 and 30 with type 9.
        TListaItems lista{{i, 7}, {i * 10, 9}};
        ASSERT_TRUE(p.AgregarLista(lista));
    }
    ASSERT_TRUE(p.GuardarArchivo(modelo));
    guardar("cuatro_listas", BytesDe(modelo));

    std::vector<uint8_t> cuentas = PaqueteDeDosListas();
    Poner(cuentas, 45, 0x7FFFFFFF), Poner(cuentas, 49, 0x7FFFFFFF);
    guardar("cuentas_enormes", cuentas);
}
