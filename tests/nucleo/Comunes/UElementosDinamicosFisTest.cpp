#include "Comunes/UElementosDinamicos.h"

#include "ApoyoModelo.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>

namespace {

/// The base alone, with a state of nothing.
class TVariasSalidasPrueba : public TElementoDinamicoConVariasSalidas {
public:
    explicit TVariasSalidasPrueba(const std::string& Nombre)
        : TElementoDinamicoConVariasSalidas(TTipoElemento::FIS, Nombre)
    {
    }
    bool CargarPropiedadesAnteriores() override { return false; }
    bool CrearPropiedadesAnteriores() override { return false; }
    std::unique_ptr<TDatosEnMemoria> ObtenerPropiedadesActuales() override { return nullptr; }
    using TElementoDinamicoConVariasSalidas::RetirarSalidas;
};

} // namespace

TEST(UElementosDinamicosVariasSalidas, CadaSalidaConSuConexionYSinNombresRepetidos)
{
    TVariasSalidasPrueba riesgo("Riesgo");
    auto alto = std::make_unique<TSalidaFisDinamico>("Riesgo_Alto", "Riesgo");
    TSalidaFisDinamico* a = alto.get();
    ASSERT_TRUE(riesgo.AgregarSalida(std::move(alto)));
    EXPECT_FALSE(riesgo.AgregarSalida(std::make_unique<TSalidaFisDinamico>("Riesgo_Alto", "R")));
    // Letter case counts here, and the list does not rename what it is given.
    ASSERT_TRUE(riesgo.AgregarSalida(std::make_unique<TSalidaFisDinamico>("RIESGO_ALTO", "R")));

    const TListaElementosDinamico& salidas = riesgo.ElementosDeSalida();
    ASSERT_EQ(salidas.ObtenerListaElementos(false),
              (std::vector<std::string>{"Riesgo_Alto", "RIESGO_ALTO"}));
    EXPECT_EQ(salidas.Get(0), a);
    for (int i = 0; i < salidas.Count(); ++i) {
        const TListaConecciones& llegan = *salidas.Get(i)->ListaLlegan();
        ASSERT_EQ(llegan.Count(), 1);
        EXPECT_EQ(llegan.Get(0)->Origen(), &riesgo);
        EXPECT_EQ(llegan.Get(0)->Destino(), salidas.Get(i));
    }
    EXPECT_EQ(riesgo.ListaSalen()->Count(), 0);
    EXPECT_EQ(a->Tipo(), TTipoElemento::SalidaFis);
    EXPECT_EQ(a->FisDinamico(), "Riesgo");

    // Retired outputs leave the list but stay alive with the element.
    riesgo.RetirarSalidas();
    EXPECT_EQ(salidas.Count(), 0);
    EXPECT_EQ(a->Identificador(), "Riesgo_Alto");
    EXPECT_TRUE(riesgo.AgregarSalida(std::make_unique<TSalidaFisDinamico>("Riesgo_Alto", "R")));

    // An output's record is the common part alone; its connection is in no project list.
    TDatosEnMemoria s;
    ASSERT_TRUE(a->Guardar(s));
    EXPECT_EQ(BytesDe(s), TBytes()
                              .B(21)
                              .B(3)
                              .Texto("Riesgo_Alto")
                              .Texto("")
                              .Texto("")
                              .E(1)
                              .E(-1)
                              .E(0)
                              .E(1)
                              .Texto("")
                              .Ceros(16)
                              .Bytes());
}
