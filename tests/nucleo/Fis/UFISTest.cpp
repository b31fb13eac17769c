/*
 * Builds small fuzzy systems, mostly the fan with inputs TEMP and HUMEDAD and output VENTILADOR,
 * and compares their results with values worked out by hand or by a second route. Evaluar takes
 * two input values to the single output, while Registro takes the whole system to bytes, so that
 * equal bytes show that a refused edit, a failed load or a rename undone left the system as it
 * was. A structural edit such as a new variable leaves the system unprepared until the next
 * evaluation. A TPuertoFis collects the messages raised while it exists, so it is declared before
 * the calls under test.
 */
#include "Fis/UFIS.h"

#include "ApoyoFis.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Fis/UBorrosificacion.h"
#include "Fis/UEditorFis.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// Degree of x in the triangle with feet a and c and peak b. The feet themselves give 0, and x = b
// takes the falling branch, which gives exactly 1. For example, (0, 20, 60) at 45 gives 15 / 40 =
// 0.375.
double Triangulo(double a, double b, double c, double x)
{
    if (x <= a || x >= c)
        return 0;
    return x < b ? (x - a) / (b - a) : (c - x) / (c - b);
}

/// The centre of mass worked out without the system: minimum implication, maximum
/// aggregation, Simpson's rule with 400 intervals.
double CentroDeMasaDirecto(double Temp, double Humedad)
{
    const double fria = Triangulo(0, 20, 60, Temp), caliente = Triangulo(30, 70, 100, Temp);
    const double seca = Triangulo(0, 30, 70, Humedad), humeda = Triangulo(30, 70, 100, Humedad);
    // Firing degrees of the four rules in their order: an AND, another AND, an OR and a negation.
    // At TEMP 45 and HUMEDAD 60 they are 0.25, 0.375, 0.75 and 0.625. The sets in g must follow
    // this same order: LENTO, MEDIO, RAPIDO, MEDIO.
    const double r[] = {std::min(fria, seca), std::min(fria, humeda), std::max(caliente, humeda),
                        1 - caliente};
    const auto g = [&](double x) {
        return std::max({std::min(Triangulo(0, 2, 5, x), r[0]),
                         std::min(Triangulo(2, 5, 8, x), r[1]),
                         std::min(Triangulo(5, 8, 10, x), r[2]),
                         std::min(Triangulo(2, 5, 8, x), r[3])});
    };
    // Simpson's rule needs an even number of intervals. The step is 10 / 400 = 0.025 over the
    // output's range of 0 to 10.
    const int n = 400;
    const double h = 10.0 / n;
    double area = 0, momento = 0;
    for (int k = 0; k <= n; ++k) {
        // Simpson weights run 1, 4, 2, 4, ..., 2, 4, 1. The common factor h / 3 is left out
        // because it cancels in the quotient of moment and area.
        const double peso = (k == 0 || k == n) ? 1 : (k % 2 == 1 ? 4 : 2);
        area += peso * g(k * h);
        momento += peso * k * h * g(k * h);
    }
    // The area cannot be zero: r[2] is at least caliente and r[3] is 1 - caliente, so one of the
    // two is 0.5 or more.
    return momento / area;
}

// Evaluates a system with exactly one output. The EXPECT checks record a failure without stopping
// the test, so the count is looked at again before Get(0), and -1 comes back when there is not
// just one result.
double Evaluar(TFIS& F, double Temp, double Humedad)
{
    TListaUnidad salida;
    EXPECT_TRUE(F.Evaluar({"TEMP", "HUMEDAD"}, {Temp, Humedad}, salida));
    EXPECT_EQ(salida.Count(), 1);
    return salida.Count() == 1 ? salida.Get(0).valor() : -1;
}

// The saved form of the system as bytes. Tests take it before and after an operation and compare
// the two, which covers variables, sets, rules, weights and operators in one check.
std::vector<uint8_t> Registro(TFIS& F)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(F.Guardar(s));
    return BytesDe(s);
}

TEST(UFIS, VentiladorConLosTresMetodos)
{
    TFIS f;
    ConstruirVentilador(f);
    // TEMP 45: FRIA 0.375, CALIENTE 0.375; HUMEDAD 60: SECA 0.25, HUMEDA 0.75. The rules fire
    // with 0.25 (LENTO), 0.375 and 0.625 (MEDIO) and 0.75 (RAPIDO).
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Deborrosificador_Singleton);
    // Weighted mean of the centroids: (0.25 * 7/3 + 0.375 * 5 + 0.625 * 5 + 0.75 * 23/3) / 2 =
    // (34/3) / 2. A triangle's centroid is the mean of its three corners, so LENTO has (0 + 2 + 5)
    // / 3.
    EXPECT_NEAR(Evaluar(f, 45, 60), 17.0 / 3, 1e-9);  // centroids 7/3, 5, 5, 23/3
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
    // The same degrees on the peaks: (0.5 + 1.875 + 3.125 + 6) / 2 = 11.5 / 2.
    EXPECT_NEAR(Evaluar(f, 45, 60), 5.75, 1e-12);  // peaks 2, 5, 5, 8
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    // LENTO cut at 0.25, MEDIO at 0.625, RAPIDO at 0.75: the exact centroid of that outline is
    // 5116/903; Simpson's rule with 400 intervals comes within 1e-5 of it.
    EXPECT_NEAR(Evaluar(f, 45, 60), 5116.0 / 903, 2e-5);
    // The other points reach cases that 45, 60 does not: at 10, 90 both SECA and CALIENTE are 0,
    // and at 80, 20 both FRIA and HUMEDA are 0. The tolerance is tight because both sides use the
    // same 400 intervals.
    for (const auto& [t, h] : {std::pair{45.0, 60.0}, {10.0, 90.0}, {80.0, 20.0}, {33.3, 51.7}})
        EXPECT_NEAR(Evaluar(f, t, h), CentroDeMasaDirecto(t, h), 1e-9) << t << " " << h;

    // Two terms for each of the two inputs, and only those of the last evaluation: facts do not
    // pile up from one call to the next.
    ASSERT_EQ(f.Hechos().Count(), 4);
    EXPECT_EQ(f.Hechos().getElemento(0).nombreConjunto(), "FRIA");
}

TEST(UFIS, EvaluarSinDatos)
{
    TFIS f;
    TListaUnidad salida;
    // A system with nothing in it answers false instead of throwing.
    EXPECT_FALSE(f.Evaluar({}, {}, salida));
    // Facts but no output variable: no result, not an empty success.
    f.AgregarVariableLinguistica("TEMP", 0, 100, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,20,60]", "FRIA", "TEMP", true);
    EXPECT_FALSE(f.Evaluar({"TEMP"}, {10}, salida));
    EXPECT_EQ(salida.Count(), 0);
    // TEMP has to go first, because ConstruirVentilador brings its own variable of that name.
    f.BorrarVariableLinguistica("TEMP");
    ConstruirVentilador(f);
    // Each wrong input list has its own code: 1072 when names and values differ in number, 1087
    // for a name that is no input variable, 1085 for an empty name.
    EXPECT_EQ(CodigoDe([&] { (void)f.Evaluar({"TEMP", "HUMEDAD"}, {1}, salida); }), 1072);
    EXPECT_EQ(CodigoDe([&] { (void)f.Evaluar({"PRESION"}, {1}, salida); }), 1087);
    EXPECT_EQ(CodigoDe([&] { (void)f.Evaluar({""}, {1}, salida); }), 1085);
    // An input left out gives no facts for its terms: the rules naming it do not compute.
    EXPECT_EQ(CodigoDe([&] { (void)f.Evaluar({"TEMP"}, {1}, salida); }), 1068);
}

TEST(UFIS, PrepararSoloCuandoHaceFalta)
{
    TFIS f;
    EXPECT_FALSE(f.EsFisPreparado());
    ConstruirVentilador(f);
    (void)Evaluar(f, 45, 60);
    EXPECT_TRUE(f.EsFisPreparado());
    // Changing the T-norm leaves the system prepared, whereas a new variable does not. The next
    // Evaluar then prepares it by itself, so callers need no separate step.
    f.SetTNorma(TipoT_Norma::TN_Producto);
    EXPECT_TRUE(f.EsFisPreparado());
    f.AgregarVariableLinguistica("RUIDO", 0, 1, false);
    EXPECT_FALSE(f.EsFisPreparado());
    TListaUnidad salida;
    EXPECT_TRUE(f.Evaluar({"TEMP", "HUMEDAD"}, {45, 60}, salida));
    EXPECT_TRUE(f.EsFisPreparado());
    EXPECT_EQ(salida.Count(), 2);
    // RUIDO has neither sets nor rules and still yields a result: 0.5, the middle of its range [0,
    // 1].
    EXPECT_EQ(salida.Get(1).valor(), 0.5);
}

TEST(UFIS, CambiarLaTNormaCambiaLasReglas)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
    f.SetTNorma(TipoT_Norma::TN_Producto);
    // The transformed antecedent carries the operator as text, so rules already in the base must
    // be rewritten when the T-norm changes; otherwise they would go on computing the minimum.
    EXPECT_EQ(f.BaseDeReglas().getElemento(0)->AntecedenteReglaTransformada(),
              "(TEMP ES FRIA * HUMEDAD ES SECA )");
    EXPECT_EQ(f.PropiedadesFis().Operadores.TNorma, TipoT_Norma::TN_Producto);
    // Products: 0.09375 (LENTO), 0.28125 and 0.625 (MEDIO), 0.75 (RAPIDO).
    const double esperado = (0.09375 * 2 + 0.28125 * 5 + 0.625 * 5 + 0.75 * 8) / 1.75;
    EXPECT_NEAR(Evaluar(f, 45, 60), esperado, 1e-12);
}

TEST(UFIS, UnConjuntoDeSalidaCambiadoSeVuelveAPreparar)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Deborrosificador_Singleton);
    EXPECT_NEAR(Evaluar(f, 45, 60), 17.0 / 3, 1e-9);
    // At 45, 60 the firing degrees add up to 2 and the weighted centroids to 34/3. The new
    // centroid is (6 + 8 + 10) / 3 = 8, which adds 0.75 * 1/3 = 0.25 to that sum and gives about
    // 5.7917.
    ASSERT_TRUE(f.ModificarConjunto("VENTILADOR", false, "RAPIDO", "Triangular", "[6,8,10]",
                                    "RAPIDO"));
    // RAPIDO's centroid moves from 23/3 to 8.
    EXPECT_NEAR(Evaluar(f, 45, 60), (34.0 / 3 + 0.75 * (8 - 23.0 / 3)) / 2, 1e-9);
    // A triangle needs three parameters. The call throws before touching the set, so neither the
    // new name nor the new parameters remain, as the next check shows.
    EXPECT_THROW((void)f.ModificarConjunto("VENTILADOR", false, "RAPIDO", "Triangular", "[6,9]",
                                           "NUEVO"),
                 TErrorFis);
    EXPECT_EQ(f.VariablesDeSalida().get(0)->getConjunto("RAPIDO")->Parametros(), "[6,8,10]");
    // A set that does not exist gives false, while bad parameters or a name already taken throw.
    EXPECT_FALSE(f.ModificarConjunto("VENTILADOR", false, "NADA", "Triangular", "[1,2,3]", "X"));

    // The name of another set of the variable is refused; the set and the rules stay.
    const std::vector<uint8_t> antes = Registro(f);
    EXPECT_EQ(CodigoDe([&] {
                  (void)f.ModificarConjunto("VENTILADOR", false, "RAPIDO", "Triangular", "[5,8,10]",
                                            "LENTO");
              }),
              1076);
    // Comparing the whole record also shows that no rule was rewritten to the refused name.
    EXPECT_EQ(Registro(f), antes);
    EXPECT_EQ(f.VariablesDeSalida().get(0)->ListaConjuntoBorroso().Count(), 3);
    EXPECT_NEAR(Evaluar(f, 45, 60), (34.0 / 3 + 0.75 * (8 - 23.0 / 3)) / 2, 1e-9);
    // Its own name, with other parameters, is no clash.
    EXPECT_TRUE(
        f.ModificarConjunto("VENTILADOR", false, "RAPIDO", "Triangular", "[5,8,10]", "RAPIDO"));
}

TEST(UFIS, ModificarReglaSoloSiLaNuevaSirve)
{
    TFIS f;
    ConstruirVentilador(f);
    const std::vector<uint8_t> antes = Registro(f);
    const std::string vieja = kReglasVentilador[1];
    // Three refusals, each returning false: a set the output does not have, a weight of 1.5, and
    // an old rule that is not in the base. The old rule must still be there after each of them.
    EXPECT_FALSE(f.ModificarRegla(vieja, "TEMP ES FRIA ENTONCES VENTILADOR ES TURBO", 1));
    EXPECT_FALSE(f.ModificarRegla(vieja, "TEMP ES FRIA ENTONCES VENTILADOR ES LENTO", 1.5));
    EXPECT_FALSE(f.ModificarRegla("TEMP ES X ENTONCES VENTILADOR ES LENTO",
                                  "TEMP ES FRIA ENTONCES VENTILADOR ES LENTO", 1));
    EXPECT_EQ(Registro(f), antes);
    // The reference is used again after the rule changes below, so ModificarRegla has to keep this
    // same set object in place.
    TConjunto& medio = *f.VariablesDeSalida().get(0)->getConjunto("MEDIO");
    // One entry for each rule that concludes MEDIO, in rule order: here the rules at positions 1
    // and 3. A refused rule must leave no entry behind.
    EXPECT_EQ(medio.ListaEsNegado(), (ArrayOfBoolean{false, false}));

    // Rules may be written in lower case and are stored in capitals. The new rule takes the place
    // of the old one at position 1, so the order and the count stay the same.
    EXPECT_TRUE(f.ModificarRegla(vieja, "temp es fria entonces ventilador es no medio", 0.5));
    EXPECT_EQ(f.BaseDeReglas().getElemento(1)->DefinicionRegla(),
              "TEMP ES FRIA ENTONCES VENTILADOR ES NO MEDIO");
    EXPECT_EQ(f.BaseDeReglas().getElemento(1)->peso(), 0.5);
    EXPECT_EQ(f.BaseDeReglas().Count(), 4);
    // Only the entry of the replaced rule turns negated; that of the rule at position 3 keeps its
    // place.
    EXPECT_EQ(medio.ListaEsNegado(), (ArrayOfBoolean{true, false}));
}

TEST(UFIS, BorrarQuitaLasReglasQueNombran)
{
    TFIS f;
    ConstruirVentilador(f);
    f.AgregarRegla("HUMEDAD ES SECA ENTONCES VENTILADOR ES NO MEDIO");
    f.AgregarRegla("HUMEDAD NO ES HUMEDA ENTONCES VENTILADOR ES LENTO");
    // Six rules stand here. MEDIO is concluded by those at positions 1, 3 and 4, the last one
    // negated, so three remain. The variable's name is matched whatever its case.
    EXPECT_TRUE(f.BorrarConjunto("ventilador", "MEDIO"));
    EXPECT_EQ(f.BaseDeReglas().Count(), 3);
    // HUMEDA is named by the OR rule and by the one with "NO ES", so both go and only the first
    // rule is left. A negated mention counts as a mention.
    EXPECT_TRUE(f.BorrarConjunto("HUMEDAD", "HUMEDA"));
    ASSERT_EQ(f.BaseDeReglas().Count(), 1);
    EXPECT_EQ(f.BaseDeReglas().getElemento(0)->DefinicionRegla(), kReglasVentilador[0]);
    EXPECT_FALSE(f.BorrarConjunto("NADA", "MEDIO"));

    // Deleting a variable called T removes the rules naming T, not those holding the letter.
    TFIS g;
    ConstruirVentilador(g);
    g.AgregarVariableLinguistica("T", 0, 1, true);
    g.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,1,2]", "A", "T", true);
    g.AgregarRegla("T ES A ENTONCES VENTILADOR ES LENTO");
    g.BorrarVariableLinguistica("T");
    // The four rules of the fan remain although words such as TEMP contain a T; only the rule
    // added above has gone.
    EXPECT_EQ(g.BaseDeReglas().Count(), 4);
    EXPECT_EQ(g.VariablesDeEntrada().Count(), 2);
    // Nor those where the name stands as a set of another variable.
    g.AgregarVariableLinguistica("LENTO", 0, 1, true);
    g.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,1,2]", "A", "LENTO", true);
    g.AgregarRegla("LENTO ES A ENTONCES VENTILADOR ES MEDIO");
    g.BorrarVariableLinguistica("LENTO");
    EXPECT_EQ(g.BaseDeReglas().Count(), 4);
    // This rule concludes VENTILADOR ES LENTO, so it would have gone if the name had been looked
    // for at any place in the rule.
    EXPECT_EQ(g.BaseDeReglas().getElemento(0)->DefinicionRegla(), kReglasVentilador[0]);
    // Every rule concludes the only output, so deleting that output empties the base.
    g.BorrarVariableLinguistica("VENTILADOR");
    EXPECT_EQ(g.BaseDeReglas().Count(), 0);
    EXPECT_EQ(g.VariablesDeSalida().Count(), 0);
}

namespace {

/// A system for the rename cases: variables with triangle sets over [0, 10], then rules.
struct TVariableCaso {
    const char* Nombre;
    // True for an input variable, false for an output. The same name may appear once as each.
    bool Entrada;
    std::vector<std::pair<const char*, const char*>> Conjuntos;  // name, parameters
};

void ConstruirCaso(TFIS& F, const std::vector<TVariableCaso>& Variables,
                   const std::vector<const char*>& Reglas)
{
    for (const TVariableCaso& v : Variables) {
        F.AgregarVariableLinguistica(v.Nombre, 0, 10, v.Entrada);
        for (const auto& [nombre, parametros] : v.Conjuntos)
            F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, parametros, nombre,
                                     v.Nombre, v.Entrada);
    }
    // Rules come after all the variables, as they name both inputs and outputs together with their
    // sets.
    for (const char* r : Reglas)
        F.AgregarRegla(r);
    F.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
}

/// Every output at each input point; the inputs are named in Entradas.
std::vector<double> Salidas(TFIS& F, const Arrayofstring& Entradas,
                            const std::vector<ArrayOfExtended>& Puntos)
{
    // Values go in point by point and, within a point, in the order of the outputs. Two runs can
    // then be compared as whole vectors, and a failed evaluation also shows as a shorter one.
    std::vector<double> r;
    for (const ArrayOfExtended& p : Puntos) {
        TListaUnidad salida;
        EXPECT_TRUE(F.Evaluar(Entradas, p, salida));
        for (int k = 0; k < salida.Count(); ++k)
            r.push_back(salida.Get(k).valor());
    }
    return r;
}

// The rules' texts in base order, so that a comparison also catches a rule that moved, vanished or
// appeared twice.
std::vector<std::string> TextosReglas(TFIS& F)
{
    std::vector<std::string> r;
    for (int i = 0; i < F.BaseDeReglas().Count(); ++i)
        r.push_back(F.BaseDeReglas().getElemento(i)->DefinicionRegla());
    return r;
}

// The two sets overlap between 4 and 6; at 5 both have degree 0.25, so a rule whose sets were
// swapped would still show at the other points.
const std::vector<std::pair<const char*, const char*>> kBajoAlto = {{"BAJO", "[0,2,6]"},
                                                                    {"ALTO", "[4,8,10]"}};

} // namespace

// A rename changes the variable's name only where the rule grammar puts that variable: every
// rule keeps its meaning (the same outputs), and renaming back restores the record exactly.
TEST(UFIS, RenombrarUnaVariableSoloCambiaSusPosicionesEnLasReglas)
{
    struct Caso {
        const char* Nombre;
        std::vector<TVariableCaso> Variables;
        std::vector<const char*> Reglas;
        const char* Viejo;
        bool Entrada;
        const char* Nuevo;
        std::vector<std::string> Esperadas;
        bool Volver;  // the old name can be given again
    };
    // Names are chosen so that a plain text replacement would go wrong. In the first case "ALTO ES
    // ALTO" must become "BAJO ES ALTO": the left word is the variable, the right one its set, and
    // the new name is itself the name of a set. In the last one an input and an output share the
    // name X and only the output changes.
    const Caso casos[] = {
        {"una salida llamada como sus conjuntos, renombrada como otro",
         {{"PRESION", true, kBajoAlto}, {"ALTO", false, kBajoAlto}},
         {"PRESION ES ALTO ENTONCES ALTO ES ALTO", "PRESION ES BAJO ENTONCES ALTO ES BAJO"},
         "ALTO", false, "BAJO",
         {"PRESION ES ALTO ENTONCES BAJO ES ALTO", "PRESION ES BAJO ENTONCES BAJO ES BAJO"},
         true},
        {"una entrada llamada como la palabra clave que une",
         {{"X", true, kBajoAlto}, {"Y", true, kBajoAlto}, {"S", false, kBajoAlto}},
         {"X ES BAJO Y Y ES ALTO ENTONCES S ES ALTO", "Y ES BAJO ENTONCES S ES BAJO"},
         "Y", true, "V",
         {"X ES BAJO Y V ES ALTO ENTONCES S ES ALTO", "V ES BAJO ENTONCES S ES BAJO"}, false},
        {"un nombre que es parte del otro",
         {{"A", true, kBajoAlto}, {"AA", true, kBajoAlto}, {"S", false, kBajoAlto}},
         {"A ES BAJO Y AA ES ALTO ENTONCES S ES ALTO", "AA NO ES BAJO ENTONCES S ES NO BAJO"},
         "A", true, "B",
         {"B ES BAJO Y AA ES ALTO ENTONCES S ES ALTO", "AA NO ES BAJO ENTONCES S ES NO BAJO"},
         true},
        {"un conjunto llamado como su variable",
         {{"NIVEL", true, {{"NIVEL", "[0,2,6]"}, {"ALTO", "[4,8,10]"}}},
          {"S", false, kBajoAlto}},
         {"NIVEL ES NIVEL ENTONCES S ES BAJO", "NIVEL NO ES NIVEL O NIVEL ES ALTO ENTONCES S ES ALTO"},
         "NIVEL", true, "ALTURA",
         {"ALTURA ES NIVEL ENTONCES S ES BAJO",
          "ALTURA NO ES NIVEL O ALTURA ES ALTO ENTONCES S ES ALTO"},
         true},
        {"una entrada y una salida del mismo nombre",
         {{"X", true, kBajoAlto}, {"X", false, kBajoAlto}},
         {"X ES ALTO ENTONCES X ES BAJO", "X ES BAJO ENTONCES X ES ALTO,X ES NO BAJO"},
         "X", false, "SAL",
         {"X ES ALTO ENTONCES SAL ES BAJO", "X ES BAJO ENTONCES SAL ES ALTO,SAL ES NO BAJO"},
         true},
    };
    // Each point has three values, more than any case has inputs; puntosDe cuts it down to the
    // number needed.
    const std::vector<ArrayOfExtended> puntos = {{1, 9, 5}, {5, 5, 5}, {8.5, 3, 5}, {3, 7, 5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TFIS f;
        ConstruirCaso(f, c.Variables, c.Reglas);
        Arrayofstring entradas;
        for (int i = 0; i < f.VariablesDeEntrada().Count(); ++i)
            entradas.push_back(f.VariablesDeEntrada().get(i)->nombreVariableLinguistica());
        // Evaluar refuses a list of values whose length differs from that of the names, hence the
        // cut. With two inputs, {1, 9, 5} becomes {1, 9}.
        const auto puntosDe = [&] {
            std::vector<ArrayOfExtended> r;
            for (const ArrayOfExtended& p : puntos)
                r.emplace_back(p.begin(), p.begin() + long(entradas.size()));
            return r;
        };
        const std::vector<double> antes = Salidas(f, entradas, puntosDe());
        const std::vector<uint8_t> registro = Registro(f);

        ASSERT_TRUE(f.ModificarVariableLinguistica(c.Viejo, c.Entrada, c.Nuevo, "[0,10]"));
        EXPECT_EQ(TextosReglas(f), c.Esperadas);
        // The names passed to Evaluar must follow the rename, but only if an input was renamed.
        // When the output X becomes SAL, the input X keeps its name.
        for (std::string& e : entradas)
            if (c.Entrada && e == c.Viejo)
                e = c.Nuevo;
        // Compared exactly, without tolerance: a rename must not alter the computation in any way.
        EXPECT_EQ(Salidas(f, entradas, puntosDe()), antes);
        // The variable Y cannot get its name back, since ModificarVariableLinguistica refuses
        // keywords, although AgregarVariableLinguistica took it when the case was built.
        if (!c.Volver)
            continue;
        ASSERT_TRUE(f.ModificarVariableLinguistica(c.Nuevo, c.Entrada, c.Viejo, "[0,10]"));
        EXPECT_EQ(Registro(f), registro);
    }
}

// A name the rule language cannot read is refused, saying why, and nothing changes.
TEST(UFIS, UnNombreQueLasReglasNoLeenSeRechaza)
{
    TFIS f;
    ConstruirVentilador(f);
    const std::vector<uint8_t> registro = Registro(f);
    const double valor = Evaluar(f, 45, 60);
    // Porque is a piece of the message that tells the reasons apart: characters not allowed, a
    // blank name, or a keyword.
    struct Caso {
        const char* Nombre;
        const char* Porque;
    };
    // Keywords are refused in any case, as "y" and "No" show, and in Spanish as well as English
    // (ES and IS, ENTONCES and THEN). A byte above 127 does not count as a letter.
    const Caso casos[] = {
        {"A ES B", "letras"}, {"X NO", "letras"}, {"T(1)", "letras"}, {"A-B", "letras"},
        {"TEMP,2", "letras"}, {"\xD1U", "letras"}, {"  ", "vac"},
        {"y", "palabra clave"}, {"ENTONCES", "palabra clave"}, {"No", "palabra clave"},
        {"ES", "palabra clave"}, {"IS", "palabra clave"}, {"THEN", "palabra clave"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // The same name is tried on an input and on an output, each with a range that fits it, so
        // that the name is the only reason for the refusal.
        for (const bool entrada : {true, false}) {
            const std::string mensaje = MensajeDe([&] {
                (void)f.ModificarVariableLinguistica(entrada ? "TEMP" : "VENTILADOR", entrada,
                                                     c.Nombre, entrada ? "[0,100]" : "[0,10]");
            });
            EXPECT_NE(mensaje.find("Este nombre no es permitido"), std::string::npos) << mensaje;
            EXPECT_NE(mensaje.find(c.Porque), std::string::npos) << mensaje;
            EXPECT_EQ(Registro(f), registro);
        }
        // A set's name stands in the rules as a variable's does.
        if (std::string(c.Porque) == "vac")
            continue;
        // A set can get its name by being modified or by being added, and both ways must apply the
        // same check. The blank name has been skipped above and is tried on variables only.
        for (const std::function<void()>& hacer : std::vector<std::function<void()>>{
                 [&] { (void)f.ModificarConjunto("TEMP", true, "FRIA", "Triangular", "[0,20,60]",
                                                 c.Nombre); },
                 [&] { (void)AgregarConjunto(f, "TEMP", true, "Triangular", "[0,20,60]",
                                             c.Nombre); }}) {
            const std::string mensaje = MensajeDe(hacer);
            EXPECT_NE(mensaje.find(c.Porque), std::string::npos) << mensaje;
            EXPECT_EQ(Registro(f), registro);
        }
    }
    // Exact equality after all the refusals: none of them left a trace in the computation either.
    EXPECT_EQ(Evaluar(f, 45, 60), valor);
    // A name of letters, digits and "_" is taken, in capitals.
    ASSERT_TRUE(f.ModificarVariableLinguistica("TEMP", true, "temp_2", "[0,100]"));
    EXPECT_NE(f.VariablesDeEntrada().get("TEMP_2"), nullptr);
}

TEST(UFIS, RegistroIdaYVueltaIgual)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTNorma(TipoT_Norma::TN_Producto);
    f.SetAgregacion(TipoAgregacion::Suma);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    // 0.3 has no exact binary form, so the exact comparison of results further down also shows
    // that the weight goes through the record without further rounding.
    f.BaseDeReglas().cambiarPesoRegla(kReglasVentilador[2], "0.3");
    const double valor = Evaluar(f, 45, 60);
    const std::vector<uint8_t> bytes = Registro(f);
    // 23 is the 7 bytes compared at the start plus the 16 at the end; with fewer, the iterators
    // below could leave the vector or overlap.
    ASSERT_GT(bytes.size(), 23u);
    // Fixed bytes pin down the layout itself. A round trip alone would still pass if writing and
    // reading changed together, and older records would then no longer load.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
              (std::vector<uint8_t>{1, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 16, bytes.end()), std::vector<uint8_t>(16, 0));

    TFIS g;
    TDatosEnMemoria s;
    LlenarCon(s, bytes);
    ASSERT_TRUE(g.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    EXPECT_EQ(Registro(g), bytes);
    EXPECT_EQ(Evaluar(g, 45, 60), valor);
    // After a load the properties must point at the system's own list, not at one used while
    // reading.
    EXPECT_EQ(g.PropiedadesFis().Salidas, &g.VariablesDeSalida());
    EXPECT_EQ(g.PropiedadesFis().Salidas->get(0)->nombreVariableLinguistica(), "VENTILADOR");
}

TEST(UFIS, RegistroConReglaRotaSeLeeEntero)
{
    TFIS vacio;
    ConstruirVentilador(vacio);
    // Emptying the base leaves a record whose rule count can be cut off and written by hand, which
    // allows a rule that the system itself would not accept.
    while (vacio.BaseDeReglas().Count() > 0)
        (void)vacio.BaseDeReglas().QuitarRegla(0);
    std::vector<uint8_t> bytes = Registro(vacio);
    bytes.resize(bytes.size() - 4 - 16);  // without the rule count and the reserved bytes
    TDatosEnMemoria s;
    LlenarCon(s, bytes);
    s.SetPosition(s.Size());
    s.EscribirEntero(2);
    s.EscribirCadena(kReglasVentilador[0]);
    s.EscribirExtended(1);
    s.EscribirCadena("TEMP ES FRIA ENTONCES VENTILADOR ES TURBO");
    s.EscribirExtended(0.5);
    s.Escribir_Blancos(16);
    // Taken before the extra integer goes in, so that it holds the record alone and can be
    // compared with what is written back.
    const std::vector<uint8_t> registro = BytesDe(s);
    s.EscribirEntero(0x12345678);  // what follows the record in the element's stream
    s.SetPosition(0);

    TPuertoFis puerto;
    TFIS f;
    // Two separate answers: Cargar returns false because a rule is broken, while
    // RegistroLeidoEntero tells that the record was read to its end. The second matters to whoever
    // reads on from the same stream, which now stands exactly at the integer that follows.
    EXPECT_FALSE(f.Cargar(s));
    EXPECT_TRUE(f.RegistroLeidoEntero());
    EXPECT_EQ(s.BytesRestantes(), 4);
    EXPECT_EQ(s.LeerEntero(), 0x12345678);
    ASSERT_EQ(puerto.Mensajes.size(), 1u);
    EXPECT_EQ(puerto.Mensajes[0], TextoMensaje(1069) + ": TURBO, para VENTILADOR");
    // The broken rule stays in its place, marked as not valid, so that saving again loses nothing
    // of what was read.
    ASSERT_EQ(f.BaseDeReglas().Count(), 2);
    EXPECT_TRUE(f.BaseDeReglas().getElemento(0)->EsValida());
    EXPECT_FALSE(f.BaseDeReglas().getElemento(1)->EsValida());
    EXPECT_EQ(Registro(f), registro);
    TListaUnidad salida;
    // One invalid rule stops the whole evaluation, with the same code as the message given on
    // loading; the valid rule is not computed alone.
    EXPECT_EQ(CodigoDe([&] { (void)f.Evaluar({"TEMP", "HUMEDAD"}, {45, 60}, salida); }), 1069);

    // Once the set exists, the rule is fixed by writing it again.
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[8,9,10]", "TURBO", "VENTILADOR",
                             false);
    EXPECT_TRUE(f.ModificarRegla("TEMP ES FRIA ENTONCES VENTILADOR ES TURBO",
                                 "TEMP ES FRIA ENTONCES VENTILADOR ES TURBO", 0.5));
    EXPECT_TRUE(f.Evaluar({"TEMP", "HUMEDAD"}, {45, 60}, salida));
}

TEST(UFIS, RegistroDanadoNoCambiaNada)
{
    TFIS f;
    ConstruirVentilador(f);
    const std::vector<uint8_t> bytes = Registro(f);
    TFIS g;
    g.AgregarVariableLinguistica("PREVIA", 0, 1, true);
    const std::vector<uint8_t> previo = Registro(g);
    // Cuts go from an empty stream upwards in steps of 11 bytes, so they fall in different parts
    // of the record. In each case the load must leave PREVIA as it was: it either replaces the
    // whole system or nothing.
    for (size_t corte = 0; corte < bytes.size(); corte += 11) {
        SCOPED_TRACE(corte);
        TDatosEnMemoria s;
        LlenarCon(s, std::vector<uint8_t>(bytes.begin(), bytes.begin() + corte));
        EXPECT_FALSE(g.Cargar(s));
        // Unlike a record with a broken rule, a cut one has no known end, so the caller cannot
        // read on from the stream.
        EXPECT_FALSE(g.RegistroLeidoEntero());
        EXPECT_EQ(Registro(g), previo);
    }
    std::vector<uint8_t> malo = bytes;
    malo[3] = 7;  // a complement that does not exist
    TDatosEnMemoria s;
    LlenarCon(s, malo);
    EXPECT_FALSE(g.Cargar(s));
    EXPECT_EQ(Registro(g), previo);
}

TEST(UFIS, PropiedadesPropiasYAjenas)
{
    TFIS f;
    ConstruirVentilador(f);
    // p is a copy of the properties, but its lists are still those of f. Setting them back must
    // not empty the lists before copying from them, or f would lose its variables and rules.
    TPropiedadesFIS p = f.PropiedadesFis();
    p.Operadores.TNorma = TipoT_Norma::TN_Producto;
    f.SetPropiedadesFis(p);  // its own lists: nothing is emptied
    EXPECT_EQ(f.VariablesDeEntrada().Count(), 2);
    EXPECT_EQ(f.BaseDeReglas().Count(), 4);
    EXPECT_EQ(f.TNorma(), TipoT_Norma::TN_Producto);

    TFIS g;
    g.SetPropiedadesFis(f.PropiedadesFis());
    EXPECT_EQ(f.VariablesDeEntrada().Count(), 2);
    EXPECT_EQ(g.VariablesDeEntrada().Count(), 2);
    // Different addresses: g gets variables of its own, so editing or destroying one system does
    // not reach the other.
    EXPECT_NE(g.VariablesDeEntrada().get(0), f.VariablesDeEntrada().get(0));
    EXPECT_EQ(g.BaseDeReglas().Count(), 4);
    EXPECT_EQ(Registro(g), Registro(f));
    EXPECT_EQ(Evaluar(g, 45, 60), Evaluar(f, 45, 60));
}

TEST(UFIS, UnGradoRedondeadoNoPierdeHechos)
{
    // The rising side of [0.1, 0.3, 0.7] computes -1.1E-16 at 0.1; with the bounded sum the
    // fact would fall below the infimum, and the rule naming it would not compute.
    TFIS f;
    f.SetTConorma(TipoT_CoNorma::TCN_Min);
    f.AgregarVariableLinguistica("X", 0, 1, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0.1,0.3,0.7]", "A", "X", true);
    f.AgregarVariableLinguistica("Y", 0, 1, false);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,0.5,1]", "B", "Y", false);
    f.AgregarRegla("X ES A ENTONCES Y ES B");
    TListaUnidad salida;
    ASSERT_TRUE(f.Evaluar({"X"}, {0.1}, salida));
    ASSERT_EQ(f.Hechos().Count(), 1);
    // The tiny negative value is raised to exactly 0, so the fact exists with degree 0 and the
    // rule that names it can compute.
    EXPECT_EQ(f.Hechos().getElemento(0).gradoPertencia(), 0.0);
    EXPECT_EQ(salida.Get(0).valor(), 0.5);
}

TEST(UFIS, DeborrosificadorQueFallaNoAbreVentanas)
{
    // Centres near the largest number: their weighted sum overflows. Z computes well, so the
    // failure of Y cannot hide behind an empty result.
    TFIS f;
    f.AgregarVariableLinguistica("X", 0, 1, true);
    // The flat top of the trapezoid covers the whole range of X, so every rule fires with degree 1
    // and the sums below depend on the outputs alone.
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-1,0,1,2]", "TODO", "X", true);
    f.AgregarVariableLinguistica("Y", 0, 1.7e308, false);
    // GRANDE and ENORME both peak at 1.5E308, so the weighted sum of the mean of centres would be
    // 3E308, above the largest double, about 1.8E308.
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[1E308,1.5E308,1.6E308]",
                             "GRANDE", "Y", false);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[1.1E308,1.5E308,1.6E308]",
                             "ENORME", "Y", false);
    f.AgregarVariableLinguistica("Z", 0, 10, false);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,2,4]", "POCO", "Z", false);
    f.AgregarRegla("X ES TODO ENTONCES Y ES GRANDE");
    f.AgregarRegla("X ES TODO ENTONCES Y ES ENORME");
    f.AgregarRegla("X ES TODO ENTONCES Z ES POCO");
    TPuertoFis puerto;
    TListaUnidad salida;
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    // With the centre of mass the call answers false; with the mean of centres, set next, it
    // throws.
    EXPECT_FALSE(f.Evaluar({"X"}, {0.5}, salida));
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
    // The output left out fails the whole evaluation, with the report as its text.
    const std::string fallo = MensajeDe([&] { (void)f.Evaluar({"X"}, {0.5}, salida); });
    // rfind with position 0 can only match at the very start, so this checks the prefix of the
    // text.
    EXPECT_EQ(fallo.rfind("ErrorTErrorFismsj: ", 0), 0u) << fallo;

    // On a run thread nothing is shown nor queued for the main thread: the caller reports.
    TInvocadorConCola principal(std::this_thread::get_id());
    InstalarInvocadorPrincipal(&principal);
    std::string enHilo;
    std::thread hilo([&] { enHilo = MensajeDe([&] { (void)f.Evaluar({"X"}, {0.5}, salida); }); });
    hilo.join();
    // The queue is emptied before the messages are checked, so that a window asked for from the
    // thread would show up in puerto.
    principal.AtenderPendientes();
    // The installed pointer refers to a local object, so it is taken out before that object is
    // destroyed at the end of the test.
    InstalarInvocadorPrincipal(nullptr);
    EXPECT_EQ(enHilo, fallo);
    EXPECT_TRUE(puerto.Mensajes.empty());
}

TEST(UFIS, EvaluaIgualDesdeVariosHilos)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    std::vector<std::pair<double, double>> entradas;
    for (int i = 0; i < 12; ++i)
        entradas.push_back({5.0 + 7.5 * i, 95.0 - 6.5 * i});
    // The expected values are computed on one thread first. That also prepares the system, so the
    // threads start from one that is already prepared.
    std::vector<double> esperado;
    for (const auto& [t, h] : entradas)
        esperado.push_back(Evaluar(f, t, h));

    constexpr int kHilos = 4;
    // Each thread writes only to its own row, sized beforehand, so the results need no lock.
    std::vector<std::vector<double>> obtenido(kHilos, std::vector<double>(entradas.size()));
    std::vector<std::thread> hilos;
    // k is copied into the lambda because the loop goes on changing it while the thread runs; the
    // rest is shared by reference and outlives the threads, which are joined below.
    for (int k = 0; k < kHilos; ++k)
        hilos.emplace_back([&, k] {
            for (int vuelta = 0; vuelta < 3; ++vuelta)
                for (size_t j = 0; j < entradas.size(); ++j) {
                    // Threads start at different inputs, 0, 5, 10 and 3 (15 % 12), so that at any
                    // moment they tend to evaluate different points of the same system. A value
                    // leaking from one to another would then show.
                    const size_t i = (j + static_cast<size_t>(k) * 5) % entradas.size();
                    // The result list belongs to a single call. If the call fails the cell keeps
                    // its initial 0, which the comparison after the joins catches.
                    TListaUnidad salida;
                    if (f.Evaluar({"TEMP", "HUMEDAD"}, {entradas[i].first, entradas[i].second},
                                  salida) &&
                        salida.Count() == 1)
                        obtenido[static_cast<size_t>(k)][i] = salida.Get(0).valor();
                }
        });
    for (std::thread& h : hilos)
        h.join();
    for (int k = 0; k < kHilos; ++k)
        EXPECT_EQ(obtenido[static_cast<size_t>(k)], esperado) << "hilo " << k;
}

} // namespace

TEST(UFIS, UnDifusorDePuntosParesCalculaIgualCargadoYCopiado)
{
    TFIS f;
    ConstruirVentilador(f);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Media_D_Centros);
    f.VariablesDeEntrada().get(0)->setDifusor(TTipoFuncionMembresia::Triangular, "[-10,0,10]", 8);
    // An even number of points is raised to the next odd one: 8 asked for, 9 used. The loaded
    // system and the copy must arrive at the same number, or their degrees would differ from those
    // of f.
    EXPECT_EQ(f.VariablesDeEntrada().get(0)->difusor()->numeroPuntosEvaluacion(), 9);
    TFIS cargado;
    TDatosEnMemoria s;
    LlenarCon(s, Registro(f));
    ASSERT_TRUE(cargado.Cargar(s));
    TFIS copia;
    copia.SetPropiedadesFis(f.PropiedadesFis());
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            // Nine by nine points from 0 to 100. Multiples of 12.5 are exact in binary, so all
            // three systems receive the very same inputs.
            const double t = 12.5 * i, h = 12.5 * j;
            SCOPED_TRACE(std::to_string(t) + " " + std::to_string(h));
            const double valor = Evaluar(f, t, h);
            EXPECT_EQ(Evaluar(cargado, t, h), valor);
            EXPECT_EQ(Evaluar(copia, t, h), valor);
        }
}

TEST(UFIS, LasReglasCargadasSonLasMismasCadaVez)
{
    // Sets below the floor give no fact: a check on chance inputs would refuse rules by luck.
    TFIS f;
    ConstruirVentilador(f);
    // With a floor of 0.3 many inputs leave some term without a fact, and the rules that name it
    // cannot compute there. Whether a rule is valid must not depend on such an evaluation.
    f.VariablesDeEntrada().get(0)->SetINFIMO(0.3);
    f.VariablesDeEntrada().get(1)->SetINFIMO(0.3);
    const std::vector<uint8_t> bytes = Registro(f);
    TPuertoFis puerto;
    // Many loads of the same bytes, since a check that depends on chance could pass a few times.
    for (int vez = 0; vez < 200; ++vez) {
        SCOPED_TRACE(vez);
        TFIS g;
        TDatosEnMemoria s;
        LlenarCon(s, bytes);
        ASSERT_TRUE(g.Cargar(s));
        ASSERT_EQ(g.BaseDeReglas().Count(), 4);
        for (int r = 0; r < 4; ++r)
            ASSERT_TRUE(g.BaseDeReglas().getElemento(r)->EsValida());
    }
    EXPECT_TRUE(puerto.Mensajes.empty());
}

TEST(UFIS, UnConjuntoQueYaNoSeAdmiteSeCargaYSeAvisaAlUsarlo)
{
    // Records as an earlier program wrote them: a Pi set with b = 0, a fuzzifier of 20001 points.
    TFIS f;
    ConstruirVentilador(f);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Tipo_Pi, "[4,50]", "TEMPLADA", "TEMP", true);
    f.VariablesDeEntrada().get(1)->setDifusor(TTipoFuncionMembresia::Triangular, "[-7,0,7]", 9);
    const std::vector<uint8_t> bueno = Registro(f);
    // Offset of a text inside the saved bytes. Each text looked for is given to one set or
    // fuzzifier only, so the first match is the right one.
    const auto buscar = [&bueno](const std::string& Texto) {
        const auto p = std::search(bueno.begin(), bueno.end(), Texto.begin(), Texto.end());
        EXPECT_NE(p, bueno.end()) << Texto;
        return static_cast<size_t>(p - bueno.begin());
    };
    std::vector<uint8_t> pi = bueno;
    // Skips the bracket and turns "[4,50]" into "[0,50]". The length stays the same, so everything
    // after it keeps its position.
    pi[buscar("[4,50]") + 1] = '0';
    std::vector<uint8_t> puntos = bueno;
    // The number of points is a four-byte integer, and two more bytes stand between it and the
    // text of the parameters. The check below makes sure that the 9 given above is really there
    // before it is overwritten, low byte first.
    const size_t cuenta = buscar("[-7,0,7]") - 2 - 4;
    ASSERT_EQ(puntos[cuenta], 9);
    puntos[cuenta] = 0x21; // 20001 = 0x4E21
    puntos[cuenta + 1] = 0x4E;

    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bytes;
        int Codigo;
        std::string Aviso;
    };
    const Caso casos[] = {
        {"pi", pi, 1064, "TEMPLADA, para TEMP"},
        {"difusor", puntos, 1078, "difusor, para HUMEDAD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TPuertoFis puerto;
        TFIS g;
        TDatosEnMemoria s;
        LlenarCon(s, c.Bytes);
        // Loading accepts the record without a message, and saving gives the same bytes back. The
        // unsupported value is reported only by Evaluar, with the name of the set or fuzzifier and
        // its variable.
        ASSERT_TRUE(g.Cargar(s));
        EXPECT_TRUE(g.RegistroLeidoEntero());
        EXPECT_EQ(s.BytesRestantes(), 0);
        EXPECT_TRUE(puerto.Mensajes.empty());
        EXPECT_EQ(Registro(g), c.Bytes) << "written again as it was read";
        TListaUnidad salida;
        EXPECT_EQ(MensajeDe([&] { (void)g.Evaluar({"TEMP", "HUMEDAD"}, {45, 60}, salida); }),
                  TextoMensaje(c.Codigo) + ": " + c.Aviso);
    }
}

// The rules' trees and the centre of mass from kept degrees against the formulas computed as
// text and the centre of mass point by point, over the operators, the set shapes and negations
// in antecedents and consequents.
TEST(UFIS, LaInferenciaRapidaDaLoMismoQueLaDeTexto)
{
    struct Sistema {
        const char* Nombre;
        TipoT_Norma TNorma;
        TipoT_CoNorma TCoNorma;
        TipoImplicacion Implicacion;
        TipoAgregacion Agregacion;
        std::vector<const char*> Reglas;
    };
    const std::vector<const char*> ventilador(std::begin(kReglasVentilador), std::end(kReglasVentilador));
    // Each row changes the operators over the same rules, except the last, which brings rules of
    // its own: negation before and after ES, AND mixed with OR, and a rule with two conclusions.
    const Sistema sistemas[] = {
        {"minimo y maximo", TipoT_Norma::TN_Minimo, TipoT_CoNorma::TCN_Maximo,
         TipoImplicacion::IMP_MIN, TipoAgregacion::Maximo, ventilador},
        {"productos", TipoT_Norma::TN_Producto, TipoT_CoNorma::TCN_Suma,
         TipoImplicacion::IMP_Producto, TipoAgregacion::Suma, ventilador},
        {"acotados", TipoT_Norma::TN_Max, TipoT_CoNorma::TCN_Min,
         TipoImplicacion::IMP_ReglaAritmetica, TipoAgregacion::Min, ventilador},
        {"max-min y suma", TipoT_Norma::TN_Minimo, TipoT_CoNorma::TCN_Suma,
         TipoImplicacion::IMP_ReglaMaxMin, TipoAgregacion::SumaAritmetica, ventilador},
        {"booleana", TipoT_Norma::TN_Producto, TipoT_CoNorma::TCN_Maximo,
         TipoImplicacion::IMP_ReglaBooleana, TipoAgregacion::Maximo, ventilador},
        {"conguen", TipoT_Norma::TN_Minimo, TipoT_CoNorma::TCN_Maximo,
         TipoImplicacion::IMP_ReglaCoguen, TipoAgregacion::Maximo, ventilador},
        {"negaciones",
         TipoT_Norma::TN_Producto,
         TipoT_CoNorma::TCN_Suma,
         TipoImplicacion::IMP_MIN,
         TipoAgregacion::Maximo,
         {"TEMP NO ES FRIA O HUMEDAD NO ES SECA ENTONCES VENTILADOR ES NO LENTO",
          "TEMP ES TEMPLADA Y HUMEDAD ES HUMEDA O TEMP ES CALIENTE ENTONCES VENTILADOR ES RAPIDO",
          "TEMP ES FRIA Y HUMEDAD ES HUMEDA ENTONCES VENTILADOR NO ES MEDIO",
          "TEMP ES TEMPLADA ENTONCES VENTILADOR ES MEDIO, VENTILADOR ES NO RAPIDO"}},
    };
    const TTipoDeBorrosificador metodos[] = {TTipoDeBorrosificador::Deborrosificador_Singleton,
                                             TTipoDeBorrosificador::Centro_Masa,
                                             TTipoDeBorrosificador::Media_D_Centros};
    for (const Sistema& s : sistemas) {
        SCOPED_TRACE(s.Nombre);
        TFIS rapido, texto;
        // Both systems are built by the same code, so the only difference between them is the
        // switch to text set after this loop.
        for (TFIS* f : {&rapido, &texto}) {
            f->AgregarVariableLinguistica("TEMP", 0, 100, true);
            // The foot at -1 lies outside the range, so the set has full degree from 0 to 20 and
            // falls to 0 at 60.
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-1,0,20,60]", "FRIA",
                                      "TEMP", true);
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Tipo_Pi, "[40,50]", "TEMPLADA",
                                      "TEMP", true);
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[30,70,100]",
                                      "CALIENTE", "TEMP", true);
            f->AgregarVariableLinguistica("HUMEDAD", 0, 100, true);
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,30,70]", "SECA",
                                      "HUMEDAD", true);
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[30,70,100,101]",
                                      "HUMEDA", "HUMEDAD", true);
            f->AgregarVariableLinguistica("VENTILADOR", 0, 10, false);
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-1,0,2,5]", "LENTO",
                                      "VENTILADOR", false);
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Tipo_Pi, "[6,5]", "MEDIO",
                                      "VENTILADOR", false);
            f->AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[5,8,10]", "RAPIDO",
                                      "VENTILADOR", false);
            f->SetTNorma(s.TNorma);
            f->SetTConorma(s.TCoNorma);
            f->SetImplicacion(s.Implicacion);
            f->SetAgregacion(s.Agregacion);
            for (const char* r : s.Reglas)
                f->AgregarRegla(r);
        }
        texto.BaseDeReglas().SetComoTexto(true);
        for (const TTipoDeBorrosificador metodo : metodos) {
            SCOPED_TRACE(NombreTipoDeBorrosificador(metodo));
            rapido.SetTipoDeDeborrosificador(metodo);
            texto.SetTipoDeDeborrosificador(metodo);
            for (double t = 0; t <= 100; t += 12.5)
                for (double h = 0; h <= 100; h += 20) {
                    TListaUnidad r, x;
                    const bool bien = rapido.Evaluar({"TEMP", "HUMEDAD"}, {t, h}, r);
                    // Both ways must also agree on when there is no result. Such points are then
                    // skipped, as there is no value to compare.
                    ASSERT_EQ(texto.Evaluar({"TEMP", "HUMEDAD"}, {t, h}, x), bien);
                    if (!bien)
                        continue;
                    ASSERT_EQ(r.Count(), 1);
                    ASSERT_EQ(x.Count(), 1);
                    // Within 1e-9 of the output's range of 10.
                    EXPECT_NEAR(r.Get(0).valor(), x.Get(0).valor(), 1e-8) << t << " " << h;
                    // With the modifiers the inference left, both ways of the centre of mass.
                    TVariableLinguistica& v = *rapido.VariablesDeSalida().get(0);
                    TOperadoresFIS& o = rapido.Operadores();
                    // Exact equality here, not closeness: the version working from kept degrees
                    // has to give the same number as the one that computes each of the points
                    // anew.
                    EXPECT_EQ(TGeometria::calcularCentroMasaEnMalla(
                                  v, o.Implicacion(), o.Complemento(), o.Agregacion(), 400),
                              TGeometria::calcularCentroMasa(v, o.Implicacion(), o.Complemento(),
                                                             o.Agregacion(), 400))
                        << t << " " << h;
                }
        }
    }
}

// The degrees kept for the centre of mass follow a changed output set.
TEST(UFIS, ElCentroDeMasaSigueAlConjuntoCambiado)
{
    TFIS f, nuevo;
    ConstruirVentilador(f);
    ConstruirVentilador(nuevo);
    f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    nuevo.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    // This evaluation makes f keep the degrees of the old RAPIDO, whereas nuevo is first evaluated
    // after the change. If f did not renew what it kept, the two would differ.
    const double antes = Evaluar(f, 45, 60);
    for (TFIS* s : {&f, &nuevo})
        ASSERT_TRUE(s->ModificarConjunto("VENTILADOR", false, "RAPIDO", "Triangular", "[6,9,10]",
                                         "RAPIDO"));
    const double despues = Evaluar(f, 45, 60);
    // Makes sure the change of set really moves the result; otherwise the comparison that follows
    // would prove nothing.
    EXPECT_NE(despues, antes);
    EXPECT_EQ(despues, Evaluar(nuevo, 45, 60));
    // A narrower universe cuts the kept points too.
    for (TFIS* s : {&f, &nuevo})
        ASSERT_TRUE(s->ModificarVariableLinguistica("VENTILADOR", false, "VENTILADOR", "[0,9]"));
    // The new upper end falls on RAPIDO's peak at 9, so its falling side from 9 to 10 no longer
    // counts.
    EXPECT_EQ(Evaluar(f, 45, 60), Evaluar(nuevo, 45, 60));
}
