#include "Comunes/UElementosDinamicos.h"

#include "ApoyoModelo.h"
#include "ApoyoProyecto.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Fis/UFIS.h"

#include <gtest/gtest.h>

#include <algorithm>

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

    const TListaElementosDinamico& salidas = *riesgo.ElementosDeSalida();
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

namespace {

/// A system with the input X and the outputs ALTO and Bajo, one rule (rules name variables in
/// capitals).
void ConstruirRiesgo(TFIS& F)
{
    F.AgregarVariableLinguistica("X", 0, 1, true);
    F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,0.5,1]", "A", "X", true);
    for (const char* salida : {"ALTO", "Bajo"}) {
        F.AgregarVariableLinguistica(salida, 0, 10, false);
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,5,10]", "S", salida, false);
    }
    F.AgregarRegla("X ES A ENTONCES ALTO ES S");
}

std::vector<std::string> NombresSalidas(const TFisDinamico& E)
{
    return E.ElementosDeSalida()->ObtenerListaElementos(false);
}

std::vector<uint8_t> RegistroSistema(TFIS& F)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(F.Guardar(s));
    return BytesDe(s);
}

} // namespace

TEST(UElementosDinamicosFis, NombraSusSalidasYViajaEnElRegistro)
{
    TMensajesPrueba mensajes;
    TFisDinamico riesgo("Riesgo");
    EXPECT_EQ(riesgo.Tipo(), TTipoElemento::FIS);
    ASSERT_NE(riesgo.ComponenteFIS(), nullptr);
    EXPECT_EQ(riesgo.ElementosDeSalida()->Count(), 0);
    ConstruirRiesgo(*riesgo.ComponenteFIS());
    riesgo.SetDimension(3);
    riesgo.actualizar();
    ASSERT_EQ(NombresSalidas(riesgo), (std::vector<std::string>{"Riesgo_ALTO", "Riesgo_Bajo"}));
    for (int i = 0; i < 2; ++i) {
        auto* salida = dynamic_cast<TSalidaFisDinamico*>(riesgo.ElementosDeSalida()->Get(i));
        ASSERT_NE(salida, nullptr);
        EXPECT_EQ(salida->Dimension(), 3);
        EXPECT_EQ(salida->Definicion(), "Riesgo");
        EXPECT_EQ(salida->FisDinamico(), "Riesgo");
        ASSERT_EQ(salida->ListaLlegan()->Count(), 1);
        EXPECT_EQ(salida->ListaLlegan()->Get(0)->Origen(), &riesgo);
    }
    // The outputs keep the element's dimension when it changes.
    riesgo.SetDimension(5);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(riesgo.ElementosDeSalida()->Get(i)->Dimension(), 5);
    riesgo.SetDimension(0); // below 1 is 1, for the element and its outputs
    EXPECT_EQ(riesgo.ElementosDeSalida()->Get(0)->Dimension(), riesgo.Dimension());
    riesgo.SetDimension(3);

    // The system's record right after the common one.
    const std::vector<uint8_t> sistema = RegistroSistema(*riesgo.ComponenteFIS());
    TDatosEnMemoria s;
    ASSERT_TRUE(riesgo.Guardar(s));
    const std::vector<uint8_t> registro = BytesDe(s);
    EXPECT_EQ(registro, TBytes().Comun(TTipoElemento::FIS, "Riesgo", "", 3).Mas(sistema).Bytes());

    TFisDinamico leido("Huerfano");
    LlenarCon(s, registro);
    ASSERT_TRUE(leido.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    EXPECT_EQ(leido.Identificador(), "Riesgo");
    EXPECT_EQ(NombresSalidas(leido), NombresSalidas(riesgo));
    EXPECT_EQ(leido.ElementosDeSalida()->Get(1)->Dimension(), 3);
    EXPECT_EQ(RegistroSistema(*leido.ComponenteFIS()), sistema);
    ASSERT_TRUE(leido.Guardar(s));
    EXPECT_EQ(BytesDe(s), TBytes().Mas(registro).Mas(registro).Bytes());

    // A damaged system record fails the element, which is left as it was.
    for (size_t corte : {size_t{1}, size_t{17}, sistema.size() - 8}) {
        SCOPED_TRACE(corte);
        TFisDinamico danado("Huerfano");
        LlenarCon(s, std::vector<uint8_t>(registro.begin(), registro.end() - corte));
        EXPECT_FALSE(danado.Cargar(s));
        EXPECT_EQ(s.Position(), 0);
        EXPECT_EQ(danado.Identificador(), "Huerfano");
        EXPECT_EQ(danado.ElementosDeSalida()->Count(), 0);
        EXPECT_EQ(RegistroSistema(*danado.ComponenteFIS()),
                  RegistroSistema(*TFisDinamico("V").ComponenteFIS()));
    }
    EXPECT_TRUE(mensajes.Textos.empty());

    // A rule that no longer parses is reported and kept: the record loads and is written back.
    const std::string regla = "X ES A ENTONCES ALTO ES S";
    std::vector<uint8_t> otra = registro;
    const auto donde = std::search(otra.begin(), otra.end(), regla.begin(), regla.end());
    ASSERT_NE(donde, otra.end());
    *(donde + static_cast<std::ptrdiff_t>(regla.size()) - 1) = 'Z'; // no such set
    TFisDinamico conReglaMala("Huerfano");
    LlenarCon(s, otra);
    ASSERT_TRUE(conReglaMala.Cargar(s));
    EXPECT_EQ(mensajes.Textos.size(), 1u);
    EXPECT_EQ(NombresSalidas(conReglaMala), NombresSalidas(riesgo));
    s.Clear();
    ASSERT_TRUE(conReglaMala.Guardar(s));
    EXPECT_EQ(BytesDe(s), otra);
}

TEST(UElementosDinamicosFis, LaInstantaneaDevuelveElSistemaYSusSalidas)
{
    TFisDinamico riesgo("Riesgo");
    EXPECT_FALSE(riesgo.CargarPropiedadesAnteriores()); // none taken yet
    ConstruirRiesgo(*riesgo.ComponenteFIS());
    riesgo.actualizar();
    const std::vector<uint8_t> antes = RegistroSistema(*riesgo.ComponenteFIS());
    ASSERT_TRUE(riesgo.CrearPropiedadesAnteriores());
    ASSERT_NE(riesgo.PropiedadesAnteriores(), nullptr);
    EXPECT_EQ(BytesDe(*riesgo.PropiedadesAnteriores()), antes);

    // An edit that adds an output, then taken back.
    riesgo.ComponenteFIS()->AgregarVariableLinguistica("Medio", 0, 10, false);
    riesgo.actualizar();
    EXPECT_EQ(riesgo.ElementosDeSalida()->Count(), 3);
    const std::unique_ptr<TDatosEnMemoria> despues = riesgo.ObtenerPropiedadesActuales();
    ASSERT_NE(despues, nullptr);
    EXPECT_EQ(BytesDe(*despues), RegistroSistema(*riesgo.ComponenteFIS()));
    ASSERT_TRUE(riesgo.CargarPropiedadesAnteriores());
    EXPECT_EQ(RegistroSistema(*riesgo.ComponenteFIS()), antes);
    EXPECT_EQ(NombresSalidas(riesgo), (std::vector<std::string>{"Riesgo_ALTO", "Riesgo_Bajo"}));
    // Restoring twice gives the same: the snapshot is read from its start each time.
    ASSERT_TRUE(riesgo.CargarPropiedadesAnteriores());
    EXPECT_EQ(RegistroSistema(*riesgo.ComponenteFIS()), antes);

    // The state an undo command hands over is restored the same way.
    riesgo.SetPropiedadesAnteriores(
        std::shared_ptr<TDatosEnMemoria>(std::make_unique<TDatosEnMemoria>(*despues)));
    ASSERT_TRUE(riesgo.CargarPropiedadesAnteriores());
    EXPECT_EQ(riesgo.ElementosDeSalida()->Count(), 3);
}

TEST(UElementosDinamicosFis, UnaReglaRotaJuntoAUnConjuntoSinFiguraSeLee)
{
    // An output set added after the last preparation is stored without its figure, which the
    // loaded system then computes: the element loads all the same, and writes back its record.
    TMensajesPrueba mensajes;
    TFisDinamico riesgo("Riesgo");
    ConstruirRiesgo(*riesgo.ComponenteFIS());
    riesgo.ComponenteFIS()->AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,2,4]",
                                                   "T", "ALTO", false);
    riesgo.actualizar();
    TDatosEnMemoria s;
    ASSERT_TRUE(riesgo.Guardar(s));
    std::vector<uint8_t> registro = BytesDe(s);
    const std::string regla = "X ES A ENTONCES ALTO ES S";
    const auto donde = std::search(registro.begin(), registro.end(), regla.begin(), regla.end());
    ASSERT_NE(donde, registro.end());
    *(donde + static_cast<std::ptrdiff_t>(regla.size()) - 1) = 'Z'; // no such set
    registro.push_back(0x5A);                                       // what follows the element

    TFisDinamico leido("Huerfano");
    LlenarCon(s, registro);
    ASSERT_TRUE(leido.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 1);
    EXPECT_EQ(mensajes.Textos.size(), 1u);
    EXPECT_EQ(leido.Identificador(), "Riesgo");
    EXPECT_EQ(NombresSalidas(leido), NombresSalidas(riesgo));
    EXPECT_EQ(leido.ComponenteFIS()->BaseDeReglas().Count(), 1);
    EXPECT_FALSE(leido.ComponenteFIS()->BaseDeReglas().getElemento(0)->EsValida());
}
