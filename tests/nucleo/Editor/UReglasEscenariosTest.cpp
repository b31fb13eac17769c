/*
 * Plays the steps a user takes on a list of scenarios (create, rename, delete, choose) against
 * TReglasEscenarios, with no window involved. The rules object works directly on the fixture's
 * list, so results are read both from the rules and from TEscenariosPrueba. A step first picks
 * what it acts on with Nuevo or ElegirEnLista, then sets the text if it needs one, and ends with
 * CrearOCambiar, Eliminar or Aceptar. Where a message may be shown, a TMensajesPrueba declared
 * beforehand collects it for counting by code.
 */
#include "Editor/UReglasEscenarios.h"

#include "nucleo/Comunes/ApoyoProyecto.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

/// The scenarios Base and ALTO, Base in use, over a parameter, a level, an auxiliary (none of
/// which need be in scenarios) and a table.
struct TEscenariosPrueba {
    TEscenariosPrueba()
    {
        // The raw pointer is kept before the unique_ptr passes to the list, which owns the
        // scenario from then on; base is valid only while that scenario stays listed.
        base = new TEscenario("Base");
        escenarios.Add(std::unique_ptr<TEscenario>(base));
        escenarios.Add(std::make_unique<TEscenario>("ALTO"));
        // The casts give the braced list one element type; four different pointer types would not
        // deduce. The order fixes the indexes used by the tests: 0 is P, 1 the level N, 2 the
        // auxiliary X, 3 the table T.
        for (TElemento* e : {static_cast<TElemento*>(new TParametroDinamico("P")),
                             static_cast<TElemento*>(new TNivelDinamico("N")),
                             static_cast<TElemento*>(new TAuxiliarDinamico("X")),
                             static_cast<TElemento*>(new TMultiplicadorDinamico("T"))})
            elementos.Add(e);
        elementos.Get(0)->SetDefinicion("5");
        elementos.Get(1)->SetDefinicion("100");
        elementos.Get(2)->SetDefinicion("P * 2");
        elementos.Get(3)->SetDefinicion("P");
    }
    TListaEscenarios escenarios;
    TListaElementosDinamico elementos;
    TEscenario* base;
};

} // namespace

TEST(UReglasEscenarios, CrearCambiarYEliminar)
{
    using TPaso = std::function<bool(TReglasEscenarios&)>;
    // Hecho is checked twice: as what the step returns and as what Cambio() says afterwards, since
    // a refused action must not mark the list as changed.
    struct Caso {
        const char* Nombre;
        TPaso Paso;
        bool Hecho;
        std::vector<std::string> Nombres;
        int Mensaje; // the code shown, 0 for none
    };
    // The text is captured by value because the returned step runs long after crear has ended.
    // Nuevo leaves nothing selected, which makes CrearOCambiar create instead of rename.
    auto crear = [](std::string t) {
        return [t](TReglasEscenarios& r) {
            r.Nuevo();
            r.SetTexto(t);
            return r.CrearOCambiar();
        };
    };
    // With an entry selected, the same CrearOCambiar renames it. SetTexto has to follow
    // ElegirEnLista, which loads the entry's current name into the text.
    auto renombrar = [](int i, std::string t) {
        return [i, t](TReglasEscenarios& r) {
            r.ElegirEnLista(i);
            r.SetTexto(t);
            return r.CrearOCambiar();
        };
    };
    auto eliminar = [](int i) {
        return [i](TReglasEscenarios& r) {
            r.ElegirEnLista(i);
            return r.Eliminar();
        };
    };
    // Names are compared without regard to case, and an entry's own name counts as taken too, so
    // renaming Base to "BASE" is refused with 1034. Blank text is refused silently. Of the 24
    // characters typed in the long case, the first 20 remain.
    const Caso casos[] = {
        {"crear un nombre nuevo, recortado", crear("  Bajo "), true, {"Base", "ALTO", "Bajo"}, 0},
        {"crear un nombre tomado en otras mayúsculas", crear("Alto"), false, {"Base", "ALTO"},
         1034},
        {"crear un nombre en blanco", crear("   "), false, {"Base", "ALTO"}, 0},
        {"crear un nombre largo lo corta a 20", crear("123456789012345678901234"), true,
         {"Base", "ALTO", "12345678901234567890"}, 0},
        {"renombrar Base como Medio", renombrar(0, "Medio"), true, {"Medio", "ALTO"}, 0},
        {"renombrar a su propio nombre", renombrar(0, "Base"), false, {"Base", "ALTO"}, 1034},
        {"renombrar a su nombre en otras mayúsculas", renombrar(0, "BASE"), false,
         {"Base", "ALTO"}, 1034},
        {"renombrar al nombre de otro", renombrar(1, "base"), false, {"Base", "ALTO"}, 1034},
        {"eliminar el segundo", eliminar(1), true, {"Base"}, 0},
        {"eliminar sin elegir", eliminar(-1), false, {"Base", "ALTO"}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // A new fixture for each case, since a step alters the list. It is declared before the
        // rules, which refer to its lists, and so is destroyed after them.
        TEscenariosPrueba m;
        TMensajesPrueba mensajes;
        TReglasEscenarios r(m.escenarios, &m.elementos, m.base);
        EXPECT_EQ(c.Paso(r), c.Hecho);
        EXPECT_EQ(r.Nombres(), c.Nombres);
        EXPECT_EQ(r.Cambio(), c.Hecho);
        EXPECT_EQ(mensajes.Textos.size(), c.Mensaje == 0 ? 0u : 1u);
        if (c.Mensaje != 0) {
            EXPECT_EQ(mensajes.Cuantos(c.Mensaje), 1);
        }
        // every action ends as "Nuevo"
        EXPECT_EQ(r.Seleccion(), -1);
        EXPECT_EQ(r.Texto(), "");
        // Seleccionado is the scenario in use, not the highlighted entry. Even the case that turns
        // Base into "Medio" gives the same pointer, so a rename keeps the object.
        EXPECT_EQ(r.Seleccionado(), m.base);
    }
}

TEST(UReglasEscenarios, ElNuevoEscenarioTomaLasDefinicionesActuales)
{
    TEscenariosPrueba m;
    TReglasEscenarios r(m.escenarios, &m.elementos, m.base);
    // Changed after the rules object exists, so "250" can reach the scenario only if definitions
    // are read at creation.
    m.elementos.Get(1)->SetDefinicion("250"); // the level's definition as it is now
    r.SetTexto("Bajo");
    ASSERT_TRUE(r.CrearOCambiar());
    ASSERT_EQ(m.escenarios.Count(), 3);
    const TEscenario* nuevo = m.escenarios.Get(2);
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < nuevo->Count(); ++i)
        items.emplace_back(nuevo->Get(i)->Elemento()->Identificador(),
                           nuevo->Get(i)->Contenido());
    // Built in element order from EstaEnEscenario, so the comparison covers the order of the items
    // as well as their content.
    std::vector<std::pair<std::string, std::string>> esperados;
    for (int i = 0; i < m.elementos.Count(); ++i)
        if (TElemento* e = m.elementos.Get(i); e->EstaEnEscenario())
            esperados.emplace_back(e->Identificador(), e->Definicion());
    EXPECT_EQ(items, esperados);
    // Two empty lists would also compare equal; this keeps the check above from passing on
    // nothing.
    EXPECT_FALSE(esperados.empty());
    EXPECT_LT(esperados.size(), 4u) << "the auxiliary takes no scenario";
    // the items are copies: a later change of the element leaves the scenario alone
    m.elementos.Get(1)->SetDefinicion("1");
    EXPECT_EQ(nuevo->GetItemEsc(m.elementos.Get(1))->Contenido(), "250");
}

TEST(UReglasEscenarios, EliminarElEscenarioEnUsoYElUltimo)
{
    TEscenariosPrueba m;
    TMensajesPrueba mensajes;
    TEscenario* alto = m.escenarios.Get(1);
    // ALTO is the scenario in use here, so the deletion below removes the very object that
    // Seleccionado returned.
    TReglasEscenarios r(m.escenarios, &m.elementos, alto);
    r.ElegirEnLista(1);
    ASSERT_TRUE(r.Eliminar());
    EXPECT_EQ(r.Seleccionado(), m.base) << "the first remaining becomes the chosen one";

    // Picked again because the deletion cleared the selection. Base is now alone, and the last
    // scenario cannot be deleted: message 1032 and the list unchanged.
    r.ElegirEnLista(0);
    EXPECT_FALSE(r.Eliminar());
    EXPECT_EQ(mensajes.Cuantos(1032), 1);
    EXPECT_EQ(r.Nombres(), std::vector<std::string>{"Base"});
    EXPECT_TRUE(r.Cambio()) << "the first deletion still counts";
}

TEST(UReglasEscenarios, BotonesYSeleccion)
{
    TEscenariosPrueba m;
    TReglasEscenarios r(m.escenarios, &m.elementos, m.base);
    r.Nuevo();
    EXPECT_STREQ(r.TituloCambiar(), "Crear Nuevo");
    EXPECT_FALSE(r.CambiarHabilitado());
    EXPECT_FALSE(r.EliminarHabilitado());
    EXPECT_FALSE(r.AceptarHabilitado());
    // Blanks count as no text, so a space and a tab leave the button disabled, while " x" holds
    // one usable character and enables it.
    r.SetTexto(" \t");
    EXPECT_FALSE(r.CambiarHabilitado());
    r.SetTexto(" x");
    EXPECT_TRUE(r.CambiarHabilitado());

    r.ElegirEnLista(1);
    EXPECT_EQ(r.Texto(), "ALTO");
    EXPECT_STREQ(r.TituloCambiar(), "Cambiar Nombre");
    EXPECT_TRUE(r.EliminarHabilitado());
    EXPECT_TRUE(r.AceptarHabilitado());
    r.Aceptar();
    EXPECT_EQ(r.Seleccionado(), m.escenarios.Get(1));
    EXPECT_FALSE(r.Cambio()) << "choosing is no change of the list";
}
