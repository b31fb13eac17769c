/*
 * Checks the factory that turns a click on the diagram into an element: where the icon lands,
 * which name it gets and which list receives it. TCreadorElementos needs a project with its
 * diagram lists made before the first Crear. The tests read the results back from the element and
 * the project, and cover kinds that cannot be created, sector numbering across several factories,
 * and the number shared by a material delay and its output flow.
 */
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UListasDiagrama.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

TEST(UCreadorGrafico, ElIconoQuedaBajoElPuntero)
{
    TDatosProyectoTarvesino datos;
    CrearListasDiagrama(datos);
    TCreadorElementos creador;
    creador.SetDatosProyecto(&datos);
    struct Caso {
        TTipoElemento Tipo;
        TPunto Esquina;
        const char* Nombre;
    };
    // Each clicked at (100, 100), at a different height so that none moves off another.
    const Caso casos[] = {{TTipoElemento::Parametro, {84, 92}, "Parametro_1"},
                          {TTipoElemento::Nivel, {86, 90}, "Nivel_1"},
                          {TTipoElemento::Retardo, {86, 91}, "RetardoInf_1"},
                          {TTipoElemento::Multiplicador, {84, 91}, "Tabla_1"},
                          {TTipoElemento::Auxiliar, {88, 86}, "Auxiliar_1"},
                          {TTipoElemento::Exogena, {87, 86}, "Exogena_1"},
                          {TTipoElemento::Valor_Anterior, {87, 86}, "Anterior_1"},
                          {TTipoElemento::Flujo, {100, 100}, "Flujo_1"}};
    // Each click falls 100 further right than the last, and the shift is subtracted before
    // comparing. The third one is clicked at 300, its icon starts at 286, and 286 - 200 gives the
    // 86 in the table.
    int32_t desplazamiento = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TObjeto* o = creador.Crear(c.Tipo, 100 + desplazamiento, 100, nullptr);
        auto* e = dynamic_cast<TElemento*>(o);
        ASSERT_NE(e, nullptr);
        const TRectangulo& r = ObtenerVariablesGraficas(e)->Rct;
        EXPECT_EQ((TPunto{r.Left - desplazamiento, r.Top}), c.Esquina);
        EXPECT_EQ(e->Identificador(), c.Nombre);
        EXPECT_GE(datos.ListaElementos()->IndexOf(e), 0);
        desplazamiento += 100;
    }
    // These kinds yield null when asked for on their own with no origin element, so callers have
    // to check the result.
    EXPECT_EQ(creador.Crear(TTipoElemento::Informacion, 10, 10, nullptr), nullptr);
    EXPECT_EQ(creador.Crear(TTipoElemento::FlujoOutRM, 10, 10, nullptr), nullptr);
    EXPECT_EQ(creador.Crear(TTipoElemento::Clon, 10, 10, nullptr), nullptr);

    TObjeto* p = datos.ListaElementos()->Get(0);
    // Taking the element out of the list does not destroy it: from here on the caller owns it,
    // hence the delete below.
    creador.SacarDeLista(p);
    EXPECT_LT(datos.ListaElementos()->IndexOf(p), 0);
    delete p;
}

TEST(UCreadorGrafico, SectoresNumeradosPorSuCreador)
{
    TDatosProyectoTarvesino datos;
    CrearListasDiagrama(datos);
    auto creador = std::make_unique<TCreadorElementos>();
    creador->SetDatosProyecto(&datos);
    for (const char* nombre : {"Sector_1", "Sector_2", "Sector_3"}) {
        auto* s = dynamic_cast<TSector*>(creador->Crear(TTipoElemento::Sector, 10, 10, nullptr));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Identificador(), nombre);
        // A sector's Rct holds corners, so its width is Right minus Left.
        EXPECT_EQ(s->GetVariablesGraficas().Rct.Right - s->GetVariablesGraficas().Rct.Left, 50);
    }
    // A new editor's factory starts again; the list renames the clash.
    TCreadorElementos otro;
    otro.SetDatosProyecto(&datos);
    auto* s = dynamic_cast<TElemento*>(otro.Crear(TTipoElemento::Sector, 400, 400, nullptr));
    ASSERT_NE(s, nullptr);
    // The new factory counts from 1 again, and with Sector_1 to Sector_3 taken the sector ends up
    // as Sector_4.
    EXPECT_EQ(s->Identificador(), "Sector_4");
    EXPECT_EQ(datos.ListaSector()->Count(), 4);

    // This project never gets its diagram lists, so there is nowhere to put a sector. The call
    // returns null and must not use up a number, so the counter stays at 1.
    TDatosProyectoTarvesino sinSectores;
    TCreadorElementos tercero;
    tercero.SetDatosProyecto(&sinSectores);
    EXPECT_EQ(tercero.Crear(TTipoElemento::Sector, 1, 1, nullptr), nullptr);
    EXPECT_EQ(tercero.ContadorSectores, 1);
}

TEST(UCreadorGrafico, UnRetardoMaterialYSuSalidaLlevanElMismoNumero)
{
    struct Caso {
        std::vector<std::string> Tomados;
        const char* Retardo;
        const char* Salida;
    };
    // The smallest number free for both names, whatever the other one's kind would take alone.
    const Caso casos[] = {
        {{}, "RetardoMat_1", "SalidaRM_1"},
        {{"SalidaRM_1"}, "RetardoMat_2", "SalidaRM_2"},
        {{"RetardoMat_1", "SalidaRM_2"}, "RetardoMat_3", "SalidaRM_3"},
        {{"retardomat_1"}, "RetardoMat_2", "SalidaRM_2"},
        {{"RetardoMat_2"}, "RetardoMat_1", "SalidaRM_1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Retardo);
        TDatosProyectoTarvesino datos;
        CrearListasDiagrama(datos);
        TCreadorElementos creador;
        creador.SetDatosProyecto(&datos);
        // Spaces the parameters that occupy the names 40 apart, at 40, 80 and so on, away from the
        // delay created at 300.
        int32_t y = 0;
        for (const std::string& nombre : c.Tomados)
            datos.ListaElementos()->Add(new TParametro(10, y += 40, nombre));
        auto* r = dynamic_cast<TRetardoMaterial*>(
            creador.Crear(TTipoElemento::RetardoMaterial, 300, 300, nullptr));
        ASSERT_NE(r, nullptr);
        // The output flow is created together with the delay, with no second call to the factory.
        ASSERT_NE(r->FlujoSalida(), nullptr);
        EXPECT_EQ(r->Identificador(), c.Retardo);
        EXPECT_EQ(r->FlujoSalida()->Identificador(), c.Salida);
    }
}
