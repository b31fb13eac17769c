/*
 * Checks that a list survives a round trip through two streams: one with the item records back to
 * back, and an index with a count followed by the position, type code and length of each stored
 * item. The item and list classes defined here supply the records and codes, so an expected index
 * can be written out as plain integers. An oversized or damaged index must leave the receiving
 * list as it was. The last tests turn to the collection: its searches, its stored count, and the
 * version number that grows with each change of its entries.
 */
#include "Comunes/UElementoAlmacenar.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Traductor/UError.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A storable item: its record is one integer; Rechazar makes Guardar fail.
class TItemPrueba : public TElementoAlmacen {
public:
    explicit TItemPrueba(int32_t Valor = 0, int32_t Tipo = 7) : FValor(Valor), FTipo(Tipo) {}
    bool Cargar(TDatosEnMemoria& S) override
    {
        // A record of fewer than 4 bytes is refused before reading, so FValor keeps its value;
        // CargarElemento turns this false into a TErrorFis.
        if (S.BytesRestantes() < 4)
            return false;
        FValor = S.LeerEntero();
        return true;
    }
    bool Guardar(TDatosEnMemoria& S) override
    {
        // The refusal comes before the write, so a rejected item adds nothing to the data stream.
        if (Rechazar)
            return false;
        S.EscribirEntero(FValor);
        return true;
    }
    int32_t FValor;
    int32_t FTipo;
    bool Rechazar = false;
};

// Not a TElementoAlmacen, so a list that saves itself passes over it and leaves it out of the
// count.
class TNoAlmacenable : public TObjeto {};

// Loads items by type code: 7 is a TItemPrueba, 9 a "double" item of two integers.
class TListaPrueba : public TLista {
public:
    TListaPrueba() : TLista(true) {}
    int32_t TipoElemento(TObjeto* Elemento) override
    {
        // The cast is unchecked: it holds because the list asks for the code of storable items,
        // and those are all TItemPrueba here.
        return static_cast<TItemPrueba*>(Elemento)->FTipo;
    }
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override
    {
        // Null means an unknown kind, which the list skips while the load goes on; the throw below
        // abandons the whole load instead.
        if (Tipo != 7 && Tipo != 9)
            return nullptr;
        // The item keeps the code it was read with, so saving it again would give the same index
        // entry.
        auto item = std::make_unique<TItemPrueba>(0, Tipo);
        if (!item->Cargar(S))
            throw TErrorFis(kErrorLeyendoArchivo);
        return item;
    }
    TItemPrueba* Item(int i) const { return static_cast<TItemPrueba*>(Get(i)); }
};

std::vector<uint8_t> Enteros(std::initializer_list<int32_t> v)
{
    // Writes through the same EscribirEntero as the code under test, so the comparisons do not
    // depend on byte order. Each integer takes 4 bytes.
    TDatosEnMemoria s;
    for (int32_t x : v)
        s.EscribirEntero(x);
    return BytesDe(s);
}

}  // namespace

TEST(UElementoAlmacenar, ListaVaciaEscribeCuatroCerosYSeRelee)
{
    TListaPrueba lista;
    TDatosEnMemoria datos, indice;
    ASSERT_TRUE(lista.Guardar(datos, indice));
    EXPECT_EQ(BytesDe(indice), Enteros({0}));
    EXPECT_EQ(datos.Size(), 0);

    TListaPrueba otra;
    int32_t n = 0;
    EXPECT_FALSE(otra.Cargado());
    // Neither stream is rewound after the writing, so the list has to find the start of both by
    // itself.
    ASSERT_TRUE(otra.Cargar(datos, indice, n));
    EXPECT_EQ(otra.Count(), 0);
    // An empty list that was read counts as loaded; Cargado tells it apart from one that was never
    // read.
    EXPECT_TRUE(otra.Cargado());
}

TEST(UElementoAlmacenar, TresItemsUnoNoAlmacenableYElIndiceExacto)
{
    // Declared before the list that borrows them, so they are destroyed after it.
    TItemPrueba a(100, 7), c(300, 9);
    TNoAlmacenable b;
    TLista lista;  // a plain list borrows
    lista.Add(&a);
    lista.Add(&b);
    lista.Add(&c);

    TListaPrueba tipada;  // same items, with type codes, in an owning list built by hand
    tipada.Add(std::make_unique<TItemPrueba>(100, 7));
    tipada.Add(std::make_unique<TNoAlmacenable>());
    tipada.Add(std::make_unique<TItemPrueba>(300, 9));
    // TipoElemento of TListaPrueba casts; the non-storable item is never asked.
    TDatosEnMemoria datos, indice;
    ASSERT_TRUE(tipada.Guardar(datos, indice));
    // Two stored items, then the entries (0, 7, 4) and (4, 9, 4): the second record starts at 4
    // because the first took 4 bytes, and the middle item leaves no gap.
    EXPECT_EQ(BytesDe(indice), Enteros({2, 0, 7, 4, 4, 9, 4}));
    EXPECT_EQ(BytesDe(datos), Enteros({100, 300}));

    TListaPrueba leida;
    int32_t n = 0;
    ASSERT_TRUE(leida.Cargar(datos, indice, n));
    ASSERT_EQ(leida.Count(), 2);
    EXPECT_EQ(leida.Item(0)->FValor, 100);
    EXPECT_EQ(leida.Item(0)->FTipo, 7);
    EXPECT_EQ(leida.Item(1)->FValor, 300);
    EXPECT_EQ(leida.Item(1)->FTipo, 9);

    TDatosEnMemoria d2, i2;  // the plain list stores type code 0
    ASSERT_TRUE(lista.Guardar(d2, i2));
    EXPECT_EQ(BytesDe(i2), Enteros({2, 0, 0, 4, 4, 0, 4}));
}

TEST(UElementoAlmacenar, UnItemQueFallaDetieneLaEscrituraSinLargo)
{
    TListaPrueba lista;
    lista.Add(std::make_unique<TItemPrueba>(1));
    auto malo = std::make_unique<TItemPrueba>(2);
    malo->Rechazar = true;
    lista.Add(std::move(malo));
    lista.Add(std::make_unique<TItemPrueba>(3));
    TDatosEnMemoria datos, indice;
    EXPECT_FALSE(lista.Guardar(datos, indice));
    // The count 3 goes in before the items. The first entry is whole; the second has its position
    // 4 and type 7 but no length, which is known only once the record is written; the third is not
    // reached.
    EXPECT_EQ(BytesDe(indice), Enteros({3, 0, 7, 4, 4, 7}));
}

TEST(UElementoAlmacenar, SePuedeGuardarFiltraItems)
{
    TListaPrueba lista;
    for (int32_t v : {1, 2, 3})
        lista.Add(std::make_unique<TItemPrueba>(v));
    TObjeto* segundo = lista.Get(1);
    TDatosEnMemoria datos, indice;
    ASSERT_TRUE(lista.Guardar(datos, indice, [&](TObjeto* o) { return o != segundo; }));
    // The count covers what the filter lets through, 2 of 3. The third item is stored at 4, right
    // behind the first, as the refused one wrote nothing.
    EXPECT_EQ(BytesDe(indice), Enteros({2, 0, 7, 4, 4, 7, 4}));
    EXPECT_EQ(BytesDe(datos), Enteros({1, 3}));
}

TEST(UElementoAlmacenar, LimiteDeCienMilItems)
{
    for (const int32_t cuenta : {100000, 100001}) {
        SCOPED_TRACE(cuenta);
        TDatosEnMemoria datos, indice;
        indice.EscribirEntero(cuenta);
        for (int32_t i = 0; i < cuenta; ++i) {
            // The size before the record is written is the position where it will start: 0, 4, 8
            // and so on.
            indice.EscribirEntero(static_cast<int32_t>(datos.Size()));
            indice.EscribirEntero(7);
            indice.EscribirEntero(4);
            datos.EscribirEntero(i);
        }
        TListaPrueba lista;
        // An item already in the list shows that loading appends: record i lands at place i + 1,
        // so place 100000 holds 99999.
        lista.Add(std::make_unique<TItemPrueba>(-1));
        int32_t n = 0;
        if (cuenta <= TLista::kMaximoElementos) {
            ASSERT_TRUE(lista.Cargar(datos, indice, n));
            EXPECT_EQ(lista.Count(), cuenta + 1);
            EXPECT_EQ(lista.Item(cuenta)->FValor, cuenta - 1);
        } else {
            EXPECT_THROW((void)lista.Cargar(datos, indice, n), TErrorFis);
            // The item put in beforehand is still alone: an excessive count is refused before
            // anything joins the list.
            EXPECT_EQ(lista.Count(), 1);
            EXPECT_FALSE(lista.Cargado());
        }
    }
}

TEST(UElementoAlmacenar, NoSeGuardaLoQueNoSePodriaLeer)
{
    TItemPrueba item(5);
    TNoAlmacenable otro;
    for (const int32_t cuenta : {100000, 100001}) {
        SCOPED_TRACE(cuenta);
        TLista lista; // borrows: the same item many times
        for (int32_t i = 0; i < cuenta; ++i)
            lista.Add(&item);
        lista.Add(&otro); // not stored, not counted
        TDatosEnMemoria datos, indice;
        // With the extra non-storable item the list holds 100001 entries in the first round and
        // still saves, so the limit applies to what is stored and not to Count().
        const bool guardada = lista.Guardar(datos, indice);
        EXPECT_EQ(guardada, cuenta <= TLista::kMaximoElementos);
        if (!guardada) {
            // The count is checked before the first write, so both streams stay empty, unlike a
            // failing item, which leaves a partial index behind.
            EXPECT_EQ(indice.Size(), 0);
            EXPECT_EQ(datos.Size(), 0);
            continue;
        }
        // 4 bytes for the count and 12 for each entry: 100000 items give 1200004.
        EXPECT_EQ(indice.Size(), 4 + 12 * int64_t{cuenta});
        TLista leida; // the reader takes what was written
        int32_t n = 0;
        EXPECT_TRUE(leida.Cargar(datos, indice, n));
        EXPECT_TRUE(leida.Cargado());
    }
    TItemPrueba a(1), b(2); // the filter counts too: what it refuses is not stored
    TLista lista;
    // The <= adds one item more than the limit. a goes in just once, so refusing it brings the
    // stored count down to exactly the limit.
    for (int32_t i = 0; i <= TLista::kMaximoElementos; ++i)
        lista.Add(i == 0 ? &a : &b);
    TDatosEnMemoria datos, indice;
    EXPECT_TRUE(lista.Guardar(datos, indice, [&](TObjeto* o) { return o != &a; }));
}

TEST(UElementoAlmacenar, IndicesDanadosFallanSinTocarLaLista)
{
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Indice;
    };
    // Each index is read against a data stream of 4 bytes. In the last case the first entry is
    // good, but the second starts at 2 and would end at 6; the list must still stay empty, so
    // items join it only after all have been read.
    const Caso casos[] = {
        {"vacío", {}},
        {"cuenta mayor que las entradas", Enteros({3, 0, 7, 4})},
        {"cuenta negativa", Enteros({-1})},
        {"cuenta enorme", Enteros({0x7FFFFFFF})},
        {"desplazamiento negativo", Enteros({1, -4, 7, 4})},
        {"desplazamiento tras el final", Enteros({1, 1000, 7, 4})},
        {"registro cortado", Enteros({2, 0, 7, 4, 2, 7, 4})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDatosEnMemoria datos, indice;
        datos.EscribirEntero(5);
        LlenarCon(indice, c.Indice);
        TListaPrueba lista;
        int32_t n = 0;
        EXPECT_THROW((void)lista.Cargar(datos, indice, n), TErrorFis);
        EXPECT_EQ(lista.Count(), 0);
        EXPECT_FALSE(lista.Cargado());
    }
}

TEST(UElementoAlmacenar, UnTipoDesconocidoSeSaltaEnSilencio)
{
    TDatosEnMemoria datos, indice;
    datos.EscribirEntero(11);
    datos.EscribirEntero(22);
    // The entry of type 5 is unknown. The next one is found by its own position, 4, so skipping a
    // record does not disturb those after it.
    LlenarCon(indice, Enteros({2, 0, 5, 4, 4, 7, 4}));
    TListaPrueba lista;
    int32_t n = 0;
    ASSERT_TRUE(lista.Cargar(datos, indice, n));
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Item(0)->FValor, 22);
}

TEST(UColeccion, RecorridosYCuentaGuardada)
{
    TColeccion vacia;
    int llamadas = 0;
    // The condition would accept anything, so a null result with no calls shows that an empty
    // collection is not asked at all.
    EXPECT_EQ(vacia.FirstThat([&](TObjeto*) { ++llamadas; return true; }), nullptr);
    EXPECT_EQ(vacia.LastThat([&](TObjeto*) { ++llamadas; return true; }), nullptr);
    EXPECT_EQ(llamadas, 0);

    // a and c hold the same value, so the two searches must return different items: the first from
    // the front, the last from the back.
    TItemPrueba a(1), b(2), c(1);
    TColeccion col;
    col.Add(&a);
    col.Add(&b);
    col.Add(&c);
    const auto esUno = [](TObjeto* o) { return static_cast<TItemPrueba*>(o)->FValor == 1; };
    EXPECT_EQ(col.FirstThat(esUno), &a);
    EXPECT_EQ(col.LastThat(esUno), &c);

    std::vector<TObjeto*> vistos;
    col.ForEach([&](TObjeto* o) { vistos.push_back(o); });
    EXPECT_EQ(vistos, (std::vector<TObjeto*>{&a, &b, &c}));

    TDatosEnMemoria s;
    ASSERT_TRUE(col.Guardar(s));
    // The collection's own record is its count and nothing of its items.
    EXPECT_EQ(BytesDe(s), Enteros({3}));
    // This load takes one stream and reads from where it stands, so it must be rewound first.
    s.SetPosition(0);
    int32_t n = 0;
    TColeccion leida;
    ASSERT_TRUE(leida.Cargar(s, n));
    EXPECT_EQ(n, 3);
    EXPECT_THROW(col.Get(3), std::logic_error);
}

TEST(UColeccion, CadaCambioDeLasEntradasCreceLaVersion)
{
    // Whoever keeps something made from a list's entries (painters, the evaluation plan)
    // compares its version: every change must grow it, reading never.
    TItemPrueba a(1), b(2), c(3), d(4);
    // Each change runs on a new list of a, b and c, so places 0 to 2 exist and d is absent. The
    // items are locals, hence the release() of the pointer that Extraer hands over.
    const std::pair<const char*, std::function<void(TColeccion&)>> cambios[] = {
        {"put", [&](TColeccion& L) { L.Put(1, &d); }},
        {"add", [&](TColeccion& L) { L.Add(&d); }},
        {"insert", [&](TColeccion& L) { L.Insert(1, &d); }},
        {"delete", [](TColeccion& L) { L.Delete(0); }},
        {"taken out", [](TColeccion& L) { (void)L.Extraer(2).release(); }},
        {"removed", [&](TColeccion& L) { L.Remove(&b); }},
        {"cleared", [](TColeccion& L) { L.Clear(); }},
    };
    for (const auto& [nombre, cambio] : cambios) {
        SCOPED_TRACE(nombre);
        TColeccion lista;
        for (TItemPrueba* x : {&a, &b, &c})
            lista.Add(x);
        const uint64_t antes = lista.Version();
        // Removing what the list lacks answers -1 and is no change.
        EXPECT_EQ(lista.Remove(&d), -1);
        (void)lista.Get(0);
        (void)lista.IndexOf(&c);
        lista.ForEach([](TObjeto*) {});
        EXPECT_EQ(lista.Version(), antes) << "read, or asked to remove what it lacks";
        cambio(lista);
        EXPECT_GT(lista.Version(), antes);
    }
}
