/*
 * Fills a rule builder with input and output variables, works its lists by mouse and by call, and
 * compares the rule text it composes with the expected sentence. A rule text is then fed back in
 * to see the lists follow it. A second test takes the frame of lists by itself and goes through
 * repeated names, enabling and removal.
 */
#include "Fis/UFrameGeneradorDeReglas.h"

#include "Fis/UListaVariableConjuntos.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

/// Two inputs and two outputs, as the editor fills the builder.
void Llenar(TGeneradorDeReglas& G)
{
    G.Entradas->AgregarElemento("TEMP", {"FRIA", "CALIENTE"});
    G.Entradas->AgregarElemento("HUMEDAD", {"SECA", "HUMEDA"});
    G.Salidas->AgregarElemento("VENTILADOR", {"LENTO", "RAPIDO"});
    G.Salidas->AgregarElemento("RUIDO", {"BAJO", "ALTO"});
}

TEST(UFrameGeneradorDeReglas, ComponerConLasListasYMostrarUnaRegla)
{
    TGeneradorDeReglas g;
    g.resize(650, 170);
    Llenar(g);
    int cambios = 0;
    // The handler goes in after Llenar, so filling the lists adds nothing to the count.
    g.SetOnCambio([&] { ++cambios; });
    EXPECT_EQ(g.Regla(), "TEMP ES FRIA Y HUMEDAD ES SECA ENTONCES VENTILADOR ES LENTO,RUIDO ES BAJO");

    // Clicks on a list, its "Negado" and its switch.
    TListaVariableConjuntos& humedad = *g.Entradas->Lista(1);
    QListWidget* lista = humedad.FLista;
    // visualItemRect answers in viewport coordinates, so the click is sent to the viewport and not
    // to the list itself.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualItemRect(lista->item(1)).center());
    humedad.CheckNegado->click();
    g.Salidas->Lista(1)->Habilitar->click();
    g.SetOperadorY(false);
    EXPECT_EQ(g.Regla(), "TEMP ES FRIA O HUMEDAD NO ES HUMEDA ENTONCES VENTILADOR ES LENTO");
    // One change each for the list click, Negado, the switch of RUIDO and SetOperadorY.
    EXPECT_EQ(cambios, 4);

    // The last enabled list cannot be switched out.
    g.Salidas->Lista(0)->Habilitar->click();
    EXPECT_TRUE(g.Salidas->Lista(0)->EsHabilitado());

    // A rule shown on the lists: a trailing NO negates, an unknown set leaves the choice.
    g.SetRegla("TEMP ES CALIENTE ENTONCES RUIDO NO ES ALTO");
    // The operator was left at O above; a rule with a single condition puts it back to Y.
    EXPECT_TRUE(g.OperadorY());
    EXPECT_FALSE(g.Entradas->Lista(1)->EsHabilitado());
    EXPECT_FALSE(g.Salidas->Lista(0)->EsHabilitado());
    EXPECT_EQ(g.Regla(), "TEMP ES CALIENTE ENTONCES RUIDO NO ES ALTO");
    // NUBLADA is not in the list, so HUMEDA stays chosen from the earlier click, while the list is
    // still enabled and negated.
    g.Entradas->Seleccionar("HUMEDAD NO", "NUBLADA");
    EXPECT_TRUE(g.Entradas->Lista(1)->EsHabilitado());
    EXPECT_TRUE(g.Entradas->Lista(1)->EsNegado());
    EXPECT_EQ(g.Entradas->Lista(1)->Seleccionado(), "HUMEDA");
}

TEST(UFrameGeneradorDeReglas, ListasDeConjuntos)
{
    TFrameVariasListaVariableConjuntos f;
    f.AgregarElemento("temp", {"FRIA", "fria", "CALIENTE"});
    ASSERT_EQ(f.Cuenta(), 1);
    EXPECT_EQ(f.Lista(0)->Titulo(), "TEMP");
    // "fria" replaced the "FRIA" already listed.
    EXPECT_EQ(f.Lista(0)->Items(), (std::vector<std::string>{"fria", "CALIENTE"}));
    f.AgregarElemento("TEMP", {"A"});
    EXPECT_EQ(f.Cuenta(), 1);
    f.AgregarElemento("B", {"X"});
    f.AgregarElemento("C", {"Y"});
    f.Lista(1)->SetEsHabilitado(false);
    // A disabled list is still reported: three entries, of which two count as enabled.
    EXPECT_EQ(f.Listas().size(), 3u);
    int habilitadas = 0;
    for (const TListaReglaFis& l : f.Listas())
        habilitadas += l.Habilitado;
    EXPECT_EQ(habilitadas, 2);
    f.InhabilitarTodos();
    EXPECT_EQ(f.MinimoElementosActivos(), 1);
    f.EliminarElemento("B");
    EXPECT_EQ(f.Cuenta(), 2);
    f.limpiar();
    EXPECT_EQ(f.Cuenta(), 0);
}

} // namespace
