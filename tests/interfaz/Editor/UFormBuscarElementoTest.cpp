/*
 * Runs the element search dialog through its public widgets: SetListaElementos hands it the list,
 * the type combo and the state buttons narrow the names offered, and Elemento answers with the one
 * picked. The main test works on a single dialog from start to end, so a filter set in one step
 * still holds in the next.
 */
#include "Editor/UFormBuscarElemento.h"

#include "Comunes/UElementosDinamicos.h"
#include "interfaz/Comunes/ApoyoDialogos.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList Nombres(const QComboBox& C)
{
    QStringList r;
    for (int i = 0; i < C.count(); ++i)
        r << C.itemText(i);
    return r;
}

} // namespace

TEST(UFormBuscarElemento, FiltraOrdenaYDescribe)
{
    TListaElementosDinamico lista;
    auto* zeta = new TMultiplicadorDinamico("Zeta");
    // Zeta alone is marked as correct, so the RBMal filter further down drops it and keeps the
    // other two.
    zeta->SetElemOk(true);
    lista.Add(zeta);
    // The byte C1 is Á in Windows-1252, the encoding of element names; the widgets show it as
    // Unicode.
    auto* alfa = new TMultiplicadorDinamico("\xC1rea");
    alfa->SetDefinicion("TIEMPO");
    alfa->SetDescripcion("superficie");
    lista.Add(alfa);
    lista.Add(new TParametroDinamico("Beta"));

    TFormBuscarElemento f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Buscar Elemento"));
    EXPECT_EQ(f.CBTipo->currentText(), QStringLiteral("[Todos]"));
    EXPECT_EQ(f.CBTipo->count(), 10);
    f.SetListaElementos(&lista);
    EXPECT_EQ(Nombres(*f.CBElmBuscado),
              (QStringList{QStringLiteral("Área"), QStringLiteral("Beta"), QStringLiteral("Zeta")}));
    EXPECT_EQ(f.Elemento(), nullptr) << "nothing chosen yet";

    f.CBTipo->setCurrentIndex(f.CBTipo->findText(QStringLiteral("Tablas")));
    // Sorted as a Spanish reader expects, the element still carried by each name.
    QStringList nombres = Nombres(*f.CBElmBuscado);
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Área"), QStringLiteral("Zeta")}));
    f.CBElmBuscado->setCurrentIndex(nombres.indexOf(QStringLiteral("Área")));
    EXPECT_EQ(f.Elemento(), alfa);
    EXPECT_EQ(f.LDescripcion->text(), QStringLiteral("Definicion:TIEMPO\r\nDescripcion:superficie"));

    f.RBMal->setChecked(true);
    EXPECT_EQ(Nombres(*f.CBElmBuscado), QStringList{QStringLiteral("Área")});
    f.CBTipo->setCurrentIndex(0);
    EXPECT_EQ(Nombres(*f.CBElmBuscado).size(), 2) << "Área and Beta failed their check";

    // An element deleted while the dialog is open is no longer answered.
    f.CBElmBuscado->setCurrentIndex(f.CBElmBuscado->findText(QStringLiteral("Beta")));
    ASSERT_NE(f.Elemento(), nullptr);
    // Nothing is called on the dialog between the deletion and the question, so it has to notice
    // by itself that the element has left the list.
    lista.Delete(lista.IndexOf(f.Elemento()));
    EXPECT_EQ(f.Elemento(), nullptr);
}

TEST(UFormBuscarElemento, NadaCortado) { EsperarCortados<TFormBuscarElemento>(); }
