/*
 * Checks the element finder: filtering a list by kind and by failed definition, the description
 * text it shows, and whether a found element is still in the list. TListaBuscar builds a small
 * model with known check results, and the tests compare the names that come back, in list order.
 */
#include "Editor/UReglasBuscar.h"

#include "Comunes/UElementosDinamicos.h"

#include <gtest/gtest.h>

namespace {

/// One element of each kind the finder knows, and a previous value; the level, the table and
/// the previous value failed their last check.
struct TListaBuscar {
    // The order of insertion is the order expected in the results. The level is kept in a variable
    // because the clone added last refers to it.
    TListaBuscar()
    {
        auto poner = [this](TElemento* e, bool Ok) {
            e->SetElemOk(Ok);
            lista.Add(e);
        };
        poner(new TParametroDinamico("P"), true);
        auto* n = new TNivelDinamico("N");
        poner(n, false);
        poner(new TFlujoDinamico(nullptr, "F"), true);
        poner(new TRetardoDinamico("R"), true);
        poner(new TMultiplicadorDinamico("T"), false);
        poner(new TAuxiliarDinamico("A"), true);
        poner(new TExogenaDinamico("E"), true);
        poner(new TValorAnteriorDinamico("V"), false);
        poner(new TClonDinamico(n), false);
    }
    // A clone reports its original's name, so an apostrophe is added to tell "N'" from "N".
    std::vector<std::string> Nombres(int Tipo, bool Mal) const
    {
        std::vector<std::string> r;
        for (TElemento* e : ElementosBuscados(lista, Tipo, Mal))
            r.push_back(e->Identificador() + (e->Tipo() == TTipoElemento::Clon ? "'" : ""));
        return r;
    }
    TListaElementosDinamico lista;
};

} // namespace

TEST(UReglasBuscar, FiltrosDeTipoYDeDefinicion)
{
    TListaBuscar m;
    struct Caso {
        int Tipo;
        bool Mal;
        std::vector<std::string> Nombres;
    };
    // Position 0 applies no kind filter, and neither does -1. With the failed flag set, a kind
    // without failures gives an empty list.
    const Caso casos[] = {
        {0, false, {"P", "N", "F", "R", "T", "A", "E", "V", "N'"}},
        {0, true, {"N", "T", "V", "N'"}}, // the previous value only under [Todos]
        {1, false, {"P"}},
        {2, false, {"N"}},
        {3, false, {"F"}},
        {4, false, {"R"}},
        {5, false, {"T"}}, // "Tablas": table functions, not the exogenous table
        {5, true, {"T"}},
        {6, true, {}},
        {7, false, {"E"}},
        {8, false, {}},
        {9, false, {"N'"}},
        {-1, true, {"N", "T", "V", "N'"}}, // a position outside the filter lets all pass
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.Tipo) + (c.Mal ? " mal" : " todos"));
        EXPECT_EQ(m.Nombres(c.Tipo, c.Mal), c.Nombres);
    }
    EXPECT_STREQ(kTiposBuscables[5], "Tablas");
}

TEST(UReglasBuscar, DescripcionYElementoQueYaNoEsta)
{
    TListaBuscar m;
    TElemento* p = m.lista.Get(0);
    p->SetDefinicion("2 * A");
    p->SetDescripcion("tasa");
    EXPECT_EQ(DescripcionBuscada(*p), "Definicion:2 * A\r\nDescripcion:tasa");

    EXPECT_EQ(ElementoQueSigue(m.lista, p), p);
    EXPECT_EQ(ElementoQueSigue(m.lista, nullptr), nullptr);
    // Lives on the stack and was not added to the list, so the lookup must answer null for it.
    TParametroDinamico fuera("Fuera");
    EXPECT_EQ(ElementoQueSigue(m.lista, &fuera), nullptr);
}
