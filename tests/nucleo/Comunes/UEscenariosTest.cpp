/*
 * These tests fix the stored form of a scenario and the behaviour of the lists that hold
 * scenarios. A record is an item count, a 21-byte name field and, per item, the element's position
 * in the project's list followed by a text. Loading takes two steps: Cargar reads positions only,
 * and ArreglarPunteros then turns them into element pointers with the project at hand. The
 * remaining tests cover damaged records, renaming an element across scenarios, and the difference
 * between lists that own their scenarios and lists that borrow them.
 */
#include "Comunes/UEscenarios.h"

#include "ApoyoModelo.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Traductor/UError.h"

#include <gtest/gtest.h>

namespace {

/// The 21 bytes of a name field holding Nombre.
std::vector<uint8_t> Campo(const std::string& Nombre)
{
    std::vector<uint8_t> r(Nombre.begin(), Nombre.end());
    // Zero padding supplies the terminator as well: "Por Defecto" has 11 characters and gets 10
    // zeros. Names given here must stay within 20 characters, or the field would have no
    // terminator.
    r.resize(TEscenario::kBytesNombre, 0);
    return r;
}

/// A project with the parameter A and the level N.
struct TModeloEscenarios {
    TModeloEscenarios()
    {
        // The order of these calls fixes the stored positions: a is 0 and n is 1, the numbers
        // found in the expected bytes below.
        p.FElementos->Add(a);
        p.FElementos->Add(n);
    }
    TProyectoPrueba p;
    TElemento* a = new TParametroDinamico("A");
    TElemento* n = new TNivelDinamico("N");
};

} // namespace

TEST(UEscenarios, RegistroDelEscenario)
{
    TModeloEscenarios m;
    TParametroDinamico fuera("Fuera"); // not in the project's list: written as -1

    struct Caso {
        const char* Nombre;
        std::function<void(TEscenario&)> Llenar;
        std::vector<uint8_t> Bytes;
    };
    // The lambdas capture by reference, so m and fuera have to outlive the table. In the second
    // case the item of n is written with position 1, and the item without a place in the list
    // keeps its own record with an empty text.
    const Caso casos[] = {
        {"sin items: 4 + 21 bytes", [](TEscenario&) {}, TBytes().E(0).Mas(Campo("Por Defecto"))},
        {"dos items",
         [&](TEscenario& e) {
             auto i1 = std::make_unique<TItemEsc>(m.n);
             i1->SetContenido("100");
             e.Add(std::move(i1));
             e.Add(std::make_unique<TItemEsc>(&fuera));
         },
         TBytes().E(2).Mas(Campo("Por Defecto")).E(1).Texto("100").E(-1).Texto("")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TEscenario e(kNombreEscenarioPorDefecto);
        c.Llenar(e);
        TDatosEnMemoria s;
        // The project is attached before saving because an element is stored as its position in
        // that project's list.
        s.SetObjetoEspecialAdicional(&m.p);
        ASSERT_TRUE(e.Guardar(s));
        EXPECT_EQ(BytesDe(s), c.Bytes);
    }

    // A name of more than 20 characters keeps its first 20 and the terminator.
    TEscenario largo("123456789012345678901234");
    EXPECT_EQ(largo.Nombre(), "12345678901234567890");
    EXPECT_EQ(largo.NombreEsc()[20], '\0');
}

TEST(UEscenarios, CargarYArreglarLosElementos)
{
    TModeloEscenarios m;
    // The bytes after the terminator are kept as they were stored.
    std::vector<uint8_t> campo = Campo("Alto");
    // Index 10 lies beyond the terminator of "Alto" at index 4, so Nombre() does not show it, but
    // the comparison of the saved bytes below does.
    campo[10] = 'x';
    const std::vector<uint8_t> registro =
        TBytes().E(3).Mas(campo).E(1).Texto("N0 * 2").E(0).Texto("7").E(-1).Texto("viejo");

    TDatosEnMemoria s;
    LlenarCon(s, registro);
    TEscenario e;
    ASSERT_TRUE(e.Cargar(s));
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(e.Nombre(), "Alto");
    ASSERT_EQ(e.Count(), 3);
    // After Cargar the item knows only its position; Elemento() is meaningful once
    // ArreglarPunteros has run.
    EXPECT_TRUE(e.Get(0)->PunterosPendientes());
    EXPECT_EQ(e.Get(0)->IndiceElemento(), 1);
    ASSERT_TRUE(e.ArreglarPunteros(m.p));
    EXPECT_EQ(e.Get(0)->Elemento(), m.n);
    EXPECT_EQ(e.Get(0)->Contenido(), "N0 * 2");
    EXPECT_EQ(e.Get(1)->Elemento(), m.a);
    EXPECT_EQ(e.Get(2)->Elemento(), nullptr); // -1: no element, the item kept
    EXPECT_EQ(e.GetItemEsc(m.a), e.Get(1));
    // The lookup compares element pointers, so a null argument finds the item whose stored
    // position was -1.
    EXPECT_EQ(e.GetItemEsc(nullptr), e.Get(2));

    TDatosEnMemoria otra;
    otra.SetObjetoEspecialAdicional(&m.p);
    ASSERT_TRUE(e.Guardar(otra));
    EXPECT_EQ(BytesDe(otra), registro);

    // A position past the element list fails the fix-up.
    TDatosEnMemoria s2;
    LlenarCon(s2, TBytes().E(1).Mas(Campo("B")).E(2).Texto(""));
    // The project holds two elements, at 0 and 1, so 2 is the first position outside. Cargar still
    // succeeds, as it has no project to check against.
    TEscenario e2;
    ASSERT_TRUE(e2.Cargar(s2));
    EXPECT_FALSE(e2.ArreglarPunteros(m.p));
}

TEST(UEscenarios, UnRegistroDanadoNoCambiaNada)
{
    const std::vector<uint8_t> sano = TBytes().E(1).Mas(Campo("S")).E(0).Texto("12");
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
    };
    // The name case has 20 bytes where the field needs 21. The huge count is followed by a single
    // item. The last case ends right after the element position, which differs from an empty text:
    // Texto("") still writes bytes.
    const Caso casos[] = {
        {"vacío", {}},
        {"sin nombre entero", TBytes().E(0).Mas(std::vector<uint8_t>(20, 'a'))},
        {"cuenta negativa", TBytes().E(-1).Mas(Campo("S"))},
        {"cuenta enorme", TBytes().E(0x7FFFFFFF).Mas(Campo("S")).E(0).Texto("")},
        {"texto cortado", std::vector<uint8_t>(sano.begin(), sano.end() - 1)},
        {"item sin texto", TBytes().E(1).Mas(Campo("S")).E(0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TEscenario e("Previo");
        // The scenario starts with a name and one item so that a load that stops halfway would
        // show up as a changed name or count.
        e.Add(std::make_unique<TItemEsc>(nullptr));
        TDatosEnMemoria s;
        LlenarCon(s, c.Bytes);
        EXPECT_FALSE(e.Cargar(s));
        EXPECT_EQ(s.Position(), 0);
        EXPECT_EQ(e.Nombre(), "Previo");
        EXPECT_EQ(e.Count(), 1);

        TListaEscenarios lista;
        // Rewound again so that this check does not depend on the one above. The list reports the
        // same damage by throwing, where the scenario returns false.
        s.SetPosition(0);
        EXPECT_THROW(lista.CargarElemento(0, s), TErrorFis);
    }
    TDatosEnMemoria s;
    LlenarCon(s, sano);
    TListaEscenarios lista;
    EXPECT_NE(lista.CargarElemento(5, s), nullptr); // any type code reads a scenario
}

TEST(UEscenarios, ListaDeEscenarios)
{
    TListaEscenarios lista;
    lista.Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
    lista.Add(std::make_unique<TEscenario>("Optimista"));
    EXPECT_EQ(lista.IsIn("Por Defecto"), lista.Get(0));
    // Names are compared with case, unlike the element names in formulas in the renaming test
    // below.
    EXPECT_EQ(lista.IsIn("por defecto"), nullptr);
    EXPECT_EQ(lista.IsIn("Optimista"), lista.Get(1));

    // An index out of range gives null and removes nothing.
    EXPECT_EQ(lista.Delete(-1), nullptr);
    EXPECT_EQ(lista.Count(), 2);
    TEscenario* optimista = lista.Get(1);
    // Delete hands ownership to the caller, so the scenario outlives its place in the list and can
    // be added again further down.
    std::unique_ptr<TEscenario> fuera = lista.Delete(1);
    EXPECT_EQ(fuera.get(), optimista); // alive for its holder
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.IsIn("Optimista"), nullptr);

    // The stored list: what loads saves to the same bytes.
    TModeloEscenarios m;
    auto* e = lista.Get(0);
    auto item = std::make_unique<TItemEsc>(m.a);
    item->SetContenido("3");
    e->Add(std::move(item));
    lista.Add(std::move(fuera));
    TDatosEnMemoria datos, indice;
    datos.SetObjetoEspecialAdicional(&m.p);
    ASSERT_TRUE(lista.Guardar(datos, indice));
    TListaEscenarios leida;
    int32_t n = 0;
    // Both streams are passed on just as Guardar left them, with no repositioning in between.
    ASSERT_TRUE(leida.Cargar(datos, indice, n));
    EXPECT_TRUE(leida.Cargado());
    ASSERT_TRUE(leida.ArreglarPunteros(m.p));
    ASSERT_EQ(leida.Count(), 2);
    EXPECT_EQ(leida.Get(0)->GetItemEsc(m.a)->Contenido(), "3");
    EXPECT_EQ(leida.Get(1)->Nombre(), "Optimista");
    TDatosEnMemoria datos2, indice2;
    datos2.SetObjetoEspecialAdicional(&m.p);
    ASSERT_TRUE(leida.Guardar(datos2, indice2));
    EXPECT_EQ(BytesDe(datos2), BytesDe(datos));
    EXPECT_EQ(BytesDe(indice2), BytesDe(indice));
}

TEST(UEscenarios, RenombrarReescribeLosContenidosDeLoQueElElementoAlimenta)
{
    TProyectoPrueba p;
    auto* a = new TParametroDinamico("A");
    auto* b = new TNivelDinamico("B");
    auto* c = new TParametroDinamico("C");
    p.FElementos->Add(a);
    p.FElementos->Add(b);
    p.FElementos->Add(c);
    b->SetDefinicion("A * 2");
    // Only this connection makes a feed b; c stays unconnected, which is what the last expectation
    // relies on.
    p.Conectar(a, b);

    TListaEscenarios escenarios;
    for (const char* nombre : {"Uno", "Dos"}) {
        auto e = std::make_unique<TEscenario>(nombre);
        auto ib = std::make_unique<TItemEsc>(b);
        // The lowercase "a" checks that the element is recognised whatever its case.
        ib->SetContenido(std::string(nombre) + " + a");
        e->Add(std::move(ib));
        auto ia = std::make_unique<TItemEsc>(a);
        ia->SetContenido("5");
        e->Add(std::move(ia));
        auto ic = std::make_unique<TItemEsc>(c); // names A, but A does not feed it
        ic->SetContenido("A");
        e->Add(std::move(ic));
        escenarios.Add(std::move(e));
    }

    // Contents are rewritten only for elements that a feeds, in all the scenarios of the list. The
    // rewritten text also loses its spaces: "Uno + a" becomes "Uno+Total".
    RenombrarElemento(*p.FElementos, &escenarios, *a, "Total");
    EXPECT_EQ(b->Definicion(), "Total*2");
    EXPECT_EQ(escenarios.Get(0)->GetItemEsc(b)->Contenido(), "Uno+Total");
    EXPECT_EQ(escenarios.Get(1)->GetItemEsc(b)->Contenido(), "Dos+Total");
    EXPECT_EQ(escenarios.Get(0)->GetItemEsc(a)->Contenido(), "5");
    EXPECT_EQ(escenarios.Get(1)->GetItemEsc(c)->Contenido(), "A");
}

TEST(UEscenarios, UnaListaPrestadaNoLiberaSusEscenarios)
{
    TListaEscenarios propia;
    (void)propia.Add(std::make_unique<TEscenario>("Bajo"));
    (void)propia.Add(std::make_unique<TEscenario>("Alto"));
    {
        // The inner block destroys the borrowing list while propia is still alive, so the checks
        // after it would touch freed scenarios if the borrower had deleted them.
        TListaEscenarios elegidos(TListaEscenarios::Prestados);
        (void)elegidos.AgregarPrestado(propia.Get(1));
        (void)elegidos.AgregarPrestado(propia.Get(0));
        // The scenarios were borrowed in reverse, so position 0 here is position 1 in propia: a
        // borrowing list keeps its own order.
        EXPECT_EQ(elegidos.Get(0), propia.Get(1));
        EXPECT_EQ(elegidos.IsIn("Bajo"), propia.Get(0));
        // Taken out, nothing is handed over: the project still owns it.
        EXPECT_EQ(elegidos.Delete(0), nullptr);
        // Null from Delete also means a bad index, as seen in the owning list; here it is the
        // count that proves the removal.
        EXPECT_EQ(elegidos.Count(), 1);
        // The two ways of adding do not mix: a borrowing list refuses a scenario handed over to
        // it, and AgregarPrestado refuses null.
        EXPECT_THROW((void)elegidos.Add(std::make_unique<TEscenario>("X")), TErrorProgramacion);
        EXPECT_THROW((void)elegidos.AgregarPrestado(nullptr), TErrorProgramacion);
    } // freeing the borrowing list frees no scenario
    ASSERT_EQ(propia.Count(), 2);
    EXPECT_EQ(propia.Get(1)->Nombre(), "Alto");
    EXPECT_EQ(propia.Get(0)->Nombre(), "Bajo");
    // An owning list borrows nothing.
    TEscenario ajeno("Ajeno");
    // ajeno lives on the stack, so a list that deletes its scenarios must not accept it.
    EXPECT_THROW((void)propia.AgregarPrestado(&ajeno), TErrorProgramacion);
}
