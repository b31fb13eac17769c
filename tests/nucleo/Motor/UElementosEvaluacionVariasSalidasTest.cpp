#include "Motor/UElementosEvaluacionVariasSalidas.h"

#include "Comunes/UErrorProgramacion.h"
#include "Fis/UFIS.h"
#include "Motor/UManejadorEvaluacion.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

enum TSistema { sisCompleto, sisSinSalidas };

/// Inputs A and B, outputs RIESGO and COSTE (none in sisSinSalidas), every set a triangle.
void ConstruirSistema(TFIS& F, TSistema Sistema = sisCompleto)
{
    const auto conjunto = [&](const char* Variable, const char* Nombre, const char* Parametros,
                              bool Entrada) {
        F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, Parametros, Nombre, Variable,
                                 Entrada);
    };
    for (const char* entrada : {"A", "B"}) {
        F.AgregarVariableLinguistica(entrada, 0, 10, true);
        conjunto(entrada, "BAJO", "[0,2,6]", true);
        conjunto(entrada, "ALTO", "[4,8,10]", true);
    }
    if (Sistema != sisCompleto)
        return;
    F.AgregarVariableLinguistica("RIESGO", 0, 10, false);
    conjunto("RIESGO", "BAJO", "[0,2,5]", false);
    conjunto("RIESGO", "ALTO", "[5,8,10]", false);
    F.AgregarVariableLinguistica("COSTE", 0, 100, false);
    conjunto("COSTE", "POCO", "[0,20,50]", false);
    conjunto("COSTE", "MUCHO", "[50,80,100]", false);
    F.AgregarRegla("A ES BAJO Y B ES BAJO ENTONCES RIESGO ES BAJO");
    F.AgregarRegla("A ES ALTO O B ES ALTO ENTONCES RIESGO ES ALTO");
    F.AgregarRegla("A ES BAJO ENTONCES COSTE ES POCO");
    F.AgregarRegla("B ES ALTO ENTONCES COSTE ES MUCHO");
    F.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
}

/// What the fuzzy engine itself gives for A and B: RIESGO, COSTE.
std::vector<double> DelMotorBorroso(TFIS& F, double A, double B)
{
    TListaUnidad salida;
    EXPECT_TRUE(F.Evaluar({"A", "B"}, {A, B}, salida));
    std::vector<double> v;
    for (int k = 0; k < salida.Count(); ++k)
        v.push_back(salida.Get(k).valor());
    return v;
}

// Values go through equation texts with 15 significant digits.
void ExpectCasiIgual(double Esperado, double Obtenido)
{
    EXPECT_NEAR(Obtenido, Esperado, std::fabs(Esperado) * 1e-14) << Esperado;
}

/// A and B (auxiliaries) feed FIS_1; X := FIS_1_RIESGO * 2 reads its first output.
struct TModeloFis {
    /// Intruso: C is connected to the system as well, though it is none of its inputs.
    explicit TModeloFis(const std::string& DefinicionA = "1", int32_t Dimension = 1,
                        TSistema Sistema = sisCompleto, bool Intruso = false)
    {
        TElemento* a = m.Elemento("A", DefinicionA, Dimension);
        TElemento* b = m.Elemento("B", "2.5");
        fis = m.Nuevo<TFisDinamico>("FIS_1");
        if (Intruso) {
            TElemento* c = m.Elemento("C", "3");
            m.Conectar(c, fis);
            m.Evaluacion(c);
        }
        fis->SetDimension(Dimension);
        ConstruirSistema(*fis->ComponenteFIS(), Sistema);
        fis->actualizar();
        m.Conectar(a, fis);
        m.Conectar(b, fis);
        ea = m.Evaluacion(a);
        m.Evaluacion(b);
        ef = m.Evaluacion<TElementoEvaluacionFis>(fis);
        for (int i = 0; i < fis->ElementosDeSalida()->Count(); ++i)
            salidas.push_back(
                m.Evaluacion<TElementoEvaluacionSalidaFis>(fis->ElementosDeSalida()->Get(i)));
        if (!salidas.empty()) {
            TElemento* x = m.Elemento("X", "fis_1_riesgo * 2", Dimension);
            m.Conectar(fis->ElementosDeSalida()->Get(0), x);
            ex = m.Evaluacion(x);
        }
    }

    TModeloEvaluacion m;
    TFisDinamico* fis = nullptr;
    TElementoEvaluacion* ea = nullptr;
    TElementoEvaluacionFis* ef = nullptr;
    std::vector<TElementoEvaluacionSalidaFis*> salidas;
    TElementoEvaluacion* ex = nullptr;
};

/// Inputs P and Q, outputs SUMA and RESTA of each component.
class TSumaYRestaPrueba : public TElementoEvaluacionConVariasSalidas {
public:
    bool Asignar(TElemento* Elemento) override
    {
        FNombreEntradas = {"P", "Q"};
        return TElementoEvaluacionConVariasSalidas::Asignar(Elemento);
    }
    bool Evaluarse() override
    {
        if (!TransformarDefiniciones())
            return false;
        FSalidas.clear();
        for (const std::vector<double>& v : FValoresEntradas)
            FSalidas.push_back({{"Suma", v.at(0) + v.at(1)}, {"RESTA", v.at(0) - v.at(1)}});
        return true;
    }
};

} // namespace

TEST(UElementosEvaluacionVariasSalidas, ElFisDaLosValoresDelMotorBorrosoYAlimentaAUnAuxiliar)
{
    TModeloFis mf;
    mf.m.Preparar();
    EXPECT_EQ(mf.ef->Definicion(), "(A,B)");
    EXPECT_EQ(mf.ef->Tipo(), teFis);
    ASSERT_EQ(mf.salidas.size(), 2u);
    EXPECT_EQ(mf.salidas[0]->Nombre(), "FIS_1_RIESGO");
    EXPECT_EQ(mf.salidas[1]->Tipo(), teSalidaFis);

    ASSERT_EQ(mf.m.Paso(), "");
    EXPECT_EQ(mf.ef->ValoresEntradas(0), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(mf.ef->Valor(0), 0);
    const std::vector<double> esperado = DelMotorBorroso(*mf.fis->ComponenteFIS(), 1, 2.5);
    ASSERT_EQ(esperado.size(), 2u);
    ExpectCasiIgual(esperado[0], mf.salidas[0]->Valor(0));
    ExpectCasiIgual(esperado[1], mf.salidas[1]->Valor(0));
    ExpectCasiIgual(esperado[0] * 2, mf.ex->Valor(0));
    EXPECT_EQ(mf.ef->getSalida(" fis_1_coste ", 0), mf.ef->Salidas(0)[1].Valor);

    // The next step follows the inputs.
    mf.ea->SetDefinicion("7");
    ASSERT_EQ(mf.m.Paso(), "");
    const std::vector<double> siguiente = DelMotorBorroso(*mf.fis->ComponenteFIS(), 7, 2.5);
    EXPECT_NE(siguiente[0], esperado[0]);
    ExpectCasiIgual(siguiente[0], mf.salidas[0]->Valor(0));
    ExpectCasiIgual(siguiente[1], mf.salidas[1]->Valor(0));
}

TEST(UElementosEvaluacionVariasSalidas, CadaComponenteDelFisLeeSusEntradas)
{
    // A vector A and a scalar B, which lends its value to both components.
    TModeloFis mf("[1, 7]", 2);
    mf.m.Preparar();
    ASSERT_EQ(mf.m.Paso(), "");
    EXPECT_EQ(mf.ef->ValoresEntradas(1), (std::vector<double>{7, 2.5}));
    for (int32_t i = 0; i < 2; ++i) {
        const std::vector<double> esperado =
            DelMotorBorroso(*mf.fis->ComponenteFIS(), i == 0 ? 1 : 7, 2.5);
        ExpectCasiIgual(esperado[0], mf.salidas[0]->Valor(i));
        ExpectCasiIgual(esperado[1], mf.salidas[1]->Valor(i));
        ExpectCasiIgual(esperado[0] * 2, mf.ex->Valor(i));
    }
    // Beyond the components the last one answers; before the first nothing does.
    EXPECT_EQ(mf.ef->getSalida("FIS_1_RIESGO", 5), mf.ef->getSalida("FIS_1_RIESGO", 1));
    EXPECT_EQ(mf.ef->getSalida("FIS_1_RIESGO", -1), 0);
}

TEST(UElementosEvaluacionVariasSalidas, UnFisQueNoSePuedeEvaluarFalla)
{
    // Inputs without sets give the rules nothing to work on: the system raises an error, in a
    // run and in check mode, and the outputs computed before are dropped.
    {
        TModeloFis mf;
        mf.m.Preparar();
        ASSERT_EQ(mf.m.Paso(), "");
        ASSERT_NE(mf.ef->getSalida("FIS_1_RIESGO", 0), 0);
        for (const char* entrada : {"A", "B"})
            for (const char* conjunto : {"BAJO", "ALTO"})
                (void)mf.fis->ComponenteFIS()->BorrarConjunto(entrada, conjunto);
        EXPECT_EQ(mf.m.Paso(), "FIS_1");
        EXPECT_EQ(mf.ef->getSalida("FIS_1_RIESGO", 0), 0);
        EXPECT_TRUE(mf.ef->Salidas(0).empty());
        ASSERT_TRUE(mf.salidas[0]->Evaluarse()); // were it evaluated anyway
        EXPECT_EQ(mf.salidas[0]->Valor(0), 0);
        mf.m.VerificandoEcuaciones(true);
        EXPECT_EQ(mf.m.Paso(), "FIS_1");
    }
    // An output whose mean of centres overflows: the element fails (the run stops with its
    // message) instead of handing RIESGO as 0 to X.
    {
        TModeloFis mf;
        TFIS& f = *mf.fis->ComponenteFIS();
        f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
        ASSERT_TRUE(f.ModificarVariableLinguistica("RIESGO", false, "RIESGO", "[0,1.7E308]"));
        ASSERT_TRUE(f.ModificarConjunto("RIESGO", false, "BAJO", "Triangular",
                                        "[1E308,1.5E308,1.6E308]", "BAJO"));
        f.AgregarRegla("B ES BAJO ENTONCES RIESGO ES BAJO");  // BAJO: 0.5 + 0.875
        mf.m.Preparar();
        EXPECT_EQ(mf.m.Paso(), "FIS_1");
        EXPECT_TRUE(mf.ef->Salidas(0).empty());
        TListaUnidad salida;
        try {
            (void)f.Evaluar({"A", "B"}, {1, 2.5}, salida);
            ADD_FAILURE() << "the mean of centres did not fail";
        } catch (const TErrorFis& e) {
            EXPECT_EQ(std::string(e.what()).rfind("ErrorTErrorFismsj: ", 0), 0u) << e.what();
        }
    }
    // A system with no output variable yields no outputs.
    {
        TModeloFis mf("1", 1, sisSinSalidas);
        mf.m.Preparar();
        EXPECT_TRUE(mf.salidas.empty());
        EXPECT_EQ(mf.m.Paso(), "FIS_1");
    }
    // An input whose value is not a number.
    {
        TModeloFis mf;
        mf.m.Preparar();
        ASSERT_EQ(mf.m.Paso(), "");
        mf.ea->SetValor(0, std::nan(""));
        EXPECT_FALSE(mf.ef->Evaluarse());
    }
}

TEST(UElementosEvaluacionVariasSalidas, LasEntradasDelFisSonSusConexiones)
{
    // An element connected to the system that is not one of its inputs.
    {
        TModeloFis mf("1", 1, sisCompleto, true);
        mf.m.Preparar();
        EXPECT_EQ(mf.m.Paso(), "FIS_1");
    }
    // An input not connected stays a name, not a number.
    {
        TModeloEvaluacion m;
        TElemento* a = m.Elemento("A", "1");
        auto* fis = m.Nuevo<TFisDinamico>("FIS_1");
        ConstruirSistema(*fis->ComponenteFIS());
        fis->actualizar();
        m.Conectar(a, fis);
        m.Evaluacion(a);
        auto* ef = m.Evaluacion<TElementoEvaluacionFis>(fis);
        m.Preparar();
        EXPECT_EQ(m.Paso(), "FIS_1");
        EXPECT_TRUE(ef->ValoresEntradas(0).empty());
    }
}

TEST(UElementosEvaluacionVariasSalidas, EnVerificacionElFisLeeValoresDePrueba)
{
    // Test values lie far outside the universes; the system still answers.
    TModeloFis mf;
    mf.m.Preparar();
    mf.m.VerificandoEcuaciones(true);
    for (int paso = 0; paso < 20; ++paso)
        ASSERT_EQ(mf.m.Paso(), "");
    for (double v : mf.ef->ValoresEntradas(0)) {
        EXPECT_GE(v, 5);
        EXPECT_LE(v, 1004);
        EXPECT_EQ(v, std::floor(v));
    }

    // What check mode must still find: the equation of an input that is not connected.
    TModeloEvaluacion m;
    auto* fis = m.Nuevo<TFisDinamico>("FIS_1");
    ConstruirSistema(*fis->ComponenteFIS());
    auto* ef = m.Evaluacion<TElementoEvaluacionFis>(fis);
    m.Preparar();
    m.VerificandoEcuaciones(true);
    EXPECT_FALSE(ef->Evaluarse());
}

TEST(UElementosEvaluacionVariasSalidas, UnElementoConVariasSalidasLeeSusEntradasYDaSusSalidas)
{
    TModeloEvaluacion m;
    TElemento* p = m.Elemento("P", "[0.0000001, -2.5]", 2);
    TElemento* q = m.Elemento("Q", "3");
    TElemento* mm = m.Elemento("M", "lo que sea", 2);
    m.Conectar(p, mm);
    m.Conectar(q, mm);
    TElemento* suma = m.Elemento("M_SUMA", "M", 2);
    TElemento* resta = m.Elemento("m_resta", "m", 1); // one component fewer than its source
    TElemento* nada = m.Elemento("M_PRODUCTO", "M");
    m.Conectar(mm, suma);
    m.Conectar(mm, resta);
    m.Conectar(mm, nada);
    m.Evaluacion(p);
    m.Evaluacion(q);
    auto* em = m.Evaluacion<TSumaYRestaPrueba>(mm);
    auto* es = m.Evaluacion<TElementoEvaluacionSalidaParaElementoConVariasSalidas>(suma);
    auto* er = m.Evaluacion<TElementoEvaluacionSalidaParaElementoConVariasSalidas>(resta);
    auto* en = m.Evaluacion<TElementoEvaluacionSalidaParaElementoConVariasSalidas>(nada);
    ASSERT_EQ(es->ListaAlimentadores().size(), 1u);
    EXPECT_EQ(es->ListaAlimentadores()[0].Nombre, "M");

    // A scenario's definition is ignored: the inputs make the definition.
    em->SetDefinicion("X+1");
    EXPECT_EQ(em->Definicion(), "(P,Q)");
    EXPECT_EQ(em->getSalida("M_SUMA", 0), 0); // nothing computed yet

    m.Preparar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(em->ValoresEntradas(0), (std::vector<double>{1e-7, 3}));
    EXPECT_EQ(em->ValoresEntradas(1), (std::vector<double>{-2.5, 3}));
    ExpectCasiIgual(1e-7 + 3, es->Valor(0));
    EXPECT_EQ(es->Valor(1), 0.5);
    ExpectCasiIgual(1e-7 - 3, er->Valor(0));
    EXPECT_EQ(en->Valor(0), 0); // no output of that name
    EXPECT_EQ(em->getSalida("m_suma", 1), 0.5);
}

TEST(UElementosEvaluacionVariasSalidas, UnaSalidaSinFuenteFalla)
{
    TModeloEvaluacion m;
    TElemento* fuente = m.Elemento("M", "1");
    TElemento* salida = m.Elemento("M_SUMA", "M");
    m.Conectar(fuente, salida);
    m.Evaluacion(fuente); // an ordinary element: it has no outputs
    auto* es = m.Evaluacion<TElementoEvaluacionSalidaParaElementoConVariasSalidas>(salida);
    m.Preparar();
    EXPECT_EQ(m.Paso(), "M_SUMA");
    m.FLista.Delete(0); // and no source at all
    (void)es->Preparar(m.FLista);
    EXPECT_FALSE(es->Evaluarse());
}

TEST(UElementosEvaluacionVariasSalidas, LaFabricaCreaElElementoDeCadaClase)
{
    TFisDinamico fis("F");
    ConstruirSistema(*fis.ComponenteFIS());
    fis.actualizar();
    TAuxiliarDinamico aux("X");
    EXPECT_NE(
        dynamic_cast<TElementoEvaluacionFis*>(CrearElementoEvaluacionVariasSalidas(fis).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<TElementoEvaluacionSalidaFis*>(
                  CrearElementoEvaluacionVariasSalidas(*fis.ElementosDeSalida()->Get(0)).get()),
              nullptr);
    EXPECT_EQ(CrearElementoEvaluacionVariasSalidas(aux), nullptr);

    // Each kind refuses the other's model element.
    TElementoEvaluacionFis ef;
    TElementoEvaluacionSalidaFis es;
    EXPECT_THROW((void)ef.Asignar(&aux), TErrorProgramacion);
    EXPECT_THROW((void)es.Asignar(&fis), TErrorProgramacion);
    EXPECT_FALSE(ef.Asignar(nullptr));
    EXPECT_TRUE(es.Asignar(fis.ElementosDeSalida()->Get(1)));
    EXPECT_EQ(es.Nombre(), "F_COSTE");
}

TEST(UElementosEvaluacionVariasSalidas, ElManejadorConstruyeElSistemaYSusSalidas)
{
    TModeloEvaluacion m;
    TElemento* a = m.Elemento("A", "1");
    TElemento* b = m.Elemento("B", "2.5");
    auto* fis = m.Nuevo<TFisDinamico>("FIS_1");
    ConstruirSistema(*fis->ComponenteFIS());
    fis->actualizar();
    m.Conectar(a, fis);
    m.Conectar(b, fis);
    TElemento* x = m.Elemento("X", "fis_1_riesgo * 2");
    m.Conectar(fis->ElementosDeSalida()->Get(0), x);

    TManejadorEvaluacion man;
    man.SetVDT(1);
    man.SetVInicial(0);
    ASSERT_TRUE(man.AgregarElementos(m.FProyecto.FElementos.get(), nullptr));
    EXPECT_TRUE(man.ElementosSinConstruir().empty());
    std::string error;
    ASSERT_TRUE(man.EvaluarTodosElementos(error)) << error;
    const double riesgo = DelMotorBorroso(*fis->ComponenteFIS(), 1, 2.5)[0];
    ExpectCasiIgual(riesgo * 2, man.GetValoresElementosCadena("X", 0));
}
