/*
 * Checks the operators of fuzzy inference, which exist twice: as a direct calculation in
 * TOperadorFIS and as a formula text run by TEvaluador. The table drives both ways with the same
 * operands and expects the same value, so the two must be changed together. An operator needs its
 * evaluator before it can be set, and the tests pin the error number for each step left out. The
 * remaining tests cover writing operands into a formula, finding an operator by its listed name,
 * and preparing the five operators of a system at once.
 */
#include "Fis/UOperadoresFIS.h"

#include "ApoyoFis.h"
#include "Formulas/UEvaluador.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

/// Each row: the operator, its formula written out, and its value for some operands.
struct CasoOperador {
    const char* Nombre;
    // Holds the call instead of a value because each family has its own enum type, and the type of
    // the argument selects the setOperador overload.
    std::function<void(TOperadorFIS&)> Fijar;
    double A, B, Valor;
};

const CasoOperador kOperadores[] = {
    {"TN_Minimo", [](auto& o) { o.setOperador(TipoT_Norma::TN_Minimo); }, 0.3, 0.7, 0.3},
    {"TN_Producto", [](auto& o) { o.setOperador(TipoT_Norma::TN_Producto); }, 0.5, 0.4, 0.2},
    {"TN_Max 0.3 0.7", [](auto& o) { o.setOperador(TipoT_Norma::TN_Max); }, 0.3, 0.7, 0.0},
    {"TN_Max 0.8 0.7", [](auto& o) { o.setOperador(TipoT_Norma::TN_Max); }, 0.8, 0.7, 0.5},
    {"TCN_Maximo", [](auto& o) { o.setOperador(TipoT_CoNorma::TCN_Maximo); }, 0.3, 0.7, 0.7},
    {"TCN_Suma", [](auto& o) { o.setOperador(TipoT_CoNorma::TCN_Suma); }, 0.5, 0.5, 0.75},
    {"TCN_Min", [](auto& o) { o.setOperador(TipoT_CoNorma::TCN_Min); }, 0.7, 0.6, 1.0},
    {"IMP_MIN", [](auto& o) { o.setOperador(TipoImplicacion::IMP_MIN); }, 0.4, 0.2, 0.2},
    {"IMP_Producto", [](auto& o) { o.setOperador(TipoImplicacion::IMP_Producto); }, 0.5, 0.5,
     0.25},
    {"IMP_ReglaAritmetica", [](auto& o) { o.setOperador(TipoImplicacion::IMP_ReglaAritmetica); },
     0.75, 0.5, 0.75},
    {"IMP_ReglaMaxMin", [](auto& o) { o.setOperador(TipoImplicacion::IMP_ReglaMaxMin); }, 0.75,
     0.5, 0.5},
    {"IMP_ReglaBooleana", [](auto& o) { o.setOperador(TipoImplicacion::IMP_ReglaBooleana); },
     0.75, 0.5, 0.5},
    {"Coguen 0.4 0.2", [](auto& o) { o.setOperador(TipoImplicacion::IMP_ReglaCoguen); }, 0.4,
     0.2, 0.5},
    {"Coguen 0.2 0.4", [](auto& o) { o.setOperador(TipoImplicacion::IMP_ReglaCoguen); }, 0.2,
     0.4, 1.0},
    {"Coguen 0 0", [](auto& o) { o.setOperador(TipoImplicacion::IMP_ReglaCoguen); }, 0, 0, 0},
    {"Maximo", [](auto& o) { o.setOperador(TipoAgregacion::Maximo); }, 0.3, 0.6, 0.6},
    {"Suma", [](auto& o) { o.setOperador(TipoAgregacion::Suma); }, 0.5, 0.5, 0.75},
    {"Min", [](auto& o) { o.setOperador(TipoAgregacion::Min); }, 0.5, 0.25, 0.75},
    {"SumaAritmetica", [](auto& o) { o.setOperador(TipoAgregacion::SumaAritmetica); }, 0.7, 0.6,
     1.3},
};

TEST(UOperadoresFIS, CadaFormulaDaSuValor)
{
    TEvaluador e;
    for (const CasoOperador& c : kOperadores) {
        SCOPED_TRACE(c.Nombre);
        TOperadorFIS o;
        // Must come before the operator is fixed, since setOperador without an evaluator raises
        // 1067.
        o.SetEvaluador(&e);
        c.Fijar(o);
        EXPECT_NEAR(o.calcular(c.A, c.B), c.Valor, 1e-15);
        // The formula text computed by the evaluator gives the same value.
        TOperador texto;
        texto.SetEvaluador(&e);
        // Copies formula and operand names into a plain TOperador, which has no knowledge of the
        // operator type and can only work from the text.
        texto.setDefinicionOperador(o.DefinicionOperador(), o.Parametros());
        // No row expects -1, so a calculation that fails without writing r shows up in the
        // comparison although its result is discarded.
        double r = -1;
        (void)texto.calcular(ArrayOfExtended{c.A, c.B}, r);
        EXPECT_NEAR(r, c.Valor, 1e-15);
    }
    TOperadorFIS complemento;
    complemento.SetEvaluador(&e);
    complemento.setOperador(TipoComplemento::ComplementoA);
    EXPECT_DOUBLE_EQ(complemento.calcular(0.25), 0.75);
    // The complement takes one operand, 1-0.25 = 0.75 above; passing two is a parameter count
    // error.
    EXPECT_EQ(CodigoDe([&] { (void)complemento.calcular(0.25, 0.5); }), 1062);
}

TEST(UOperadoresFIS, SinEvaluadorNoHayOperador)
{
    TOperadorFIS o;
    EXPECT_EQ(CodigoDe([&] { (void)o.calcular(0.1, 0.2); }), 1066);
    EXPECT_EQ(CodigoDe([&] { o.setOperador(TipoT_Norma::TN_Minimo); }), 1067);
    TEvaluador e;
    o.SetEvaluador(&e);
    // The formula is cut off after the comma. Besides raising 1039 it leaves the operator not
    // ready, although the evaluator is in place.
    EXPECT_EQ(CodigoDe([&] { o.setDefinicionOperador("MIN(Ua,", {"Ua"}); }), 1039);
    EXPECT_FALSE(o.EstaListo());
    // Operand names and values must be present and equal in number: none at all, or one name for
    // two values, are refused alike.
    EXPECT_EQ(CodigoDe([] { (void)TOperador::getDefinicionOperador("Ua", {}, {}); }), 1039);
    EXPECT_EQ(CodigoDe([] { (void)TOperador::getDefinicionOperador("Ua", {"Ua"}, {"1", "2"}); }),
              1039);
    bool b = true;
    // With no usable operator the boolean overload reports false through its result, where the
    // numeric call at the top of the test raises an error.
    EXPECT_FALSE(o.calcular(ArrayOfBoolean{true}, b));
}

TEST(UOperadoresFIS, DefinicionConOperandosEscritos)
{
    // The brackets round each number come from the operands, as MIN adds none. The complement
    // below does bracket its operand, because it subtracts it.
    EXPECT_EQ(TOperadorFIS::getDefinicion(TipoT_Norma::TN_Minimo, "(0.3)", "(0.7)"),
              "MIN((0.3),(0.7))");
    EXPECT_EQ(TOperadorFIS::getDefinicion(TipoComplemento::ComplementoA, "A"), "(1-(A))");
    // An operand holding the letters "ub" is written as it stands.
    EXPECT_EQ(TOperadorFIS::getDefinicion(TipoT_CoNorma::TCN_Maximo, "CUBO ES A", "X ES B"),
              "MAX(CUBO ES A,X ES B)");
    EXPECT_EQ(TOperador::getDefinicionOperador("Ua+Ub", {"Ua", "Ub"}, {"1", "2"}), "1+2");
}

TEST(UOperadoresFIS, NombresDeLasListas)
{
    // Names are compared without regard to letter case but otherwise exactly as listed, so
    // "Podructo" is found and "Producto" is refused further down. Changing a listed spelling
    // changes which texts can be read.
    EXPECT_EQ(TOperadorFIS::ValorTipoTNorma("minimo"), TipoT_Norma::TN_Minimo);
    EXPECT_EQ(TOperadorFIS::ValorTipoTNorma("Podructo"), TipoT_Norma::TN_Producto);
    EXPECT_EQ(TOperadorFIS::ValorTipoImplicacion("Minimo"), TipoImplicacion::IMP_MIN);
    EXPECT_EQ(TOperadorFIS::ValorTipoImplicacion("regla CONGUEN"),
              TipoImplicacion::IMP_ReglaCoguen);
    // The byte ED is the accented i in Windows-1252. The escape ends there because the next
    // letter, t, is not a hexadecimal digit.
    EXPECT_EQ(TOperadorFIS::ValorTipoImplicacion("Regla Ar\xEDtmetica"),
              TipoImplicacion::IMP_ReglaAritmetica);
    EXPECT_EQ(TOperadorFIS::ValorTipoTCoNorma("TCN_Minimo"), TipoT_CoNorma::TCN_Min);
    EXPECT_EQ(TOperadorFIS::ValorTipoComplemento("Estandar"), TipoComplemento::ComplementoA);
    EXPECT_EQ(TOperadorFIS::ValorTipoAgregacion("Suma_Aritmetica"),
              TipoAgregacion::SumaAritmetica);
    EXPECT_EQ(MensajeDe([] { (void)TOperadorFIS::ValorTipoTNorma("Producto"); }),
              "poner error:tnorma");
    EXPECT_EQ(MensajeDe([] { (void)TOperadorFIS::ValorTipoAgregacion("x"); }),
              "poner error:Agregacion");
    EXPECT_EQ(TOperadorFIS::NombresImplicacion().size(), 6u);
}

TEST(UOperadoresFIS, PrepararLosCinco)
{
    TEvaluador e;
    TOperadoresFIS o;
    o.Preparar(TipoT_Norma::TN_Producto, TipoT_CoNorma::TCN_Suma, TipoImplicacion::IMP_MIN,
               TipoComplemento::ComplementoA, TipoAgregacion::Maximo, &e);
    EXPECT_TRUE(o.Listo());
    EXPECT_DOUBLE_EQ(o.TNorma().calcular(0.5, 0.5), 0.25);
    // No evaluator is passed this time: the one given to Preparar is still in use. The operands
    // tell the operators apart, as the product would give 0.125 and the minimum gives 0.25.
    o.setTNorma(TipoT_Norma::TN_Minimo);
    EXPECT_DOUBLE_EQ(o.TNorma().calcular(0.5, 0.25), 0.25);
}

} // namespace
