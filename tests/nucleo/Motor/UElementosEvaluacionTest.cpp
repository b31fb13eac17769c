/*
 * Checks how a general evaluation element takes its data from a model element, puts its feeders'
 * values into the definition and computes each component. TModeloEvaluacion creates both sides,
 * Preparar readies them, and Paso evaluates in list order and returns a failing element's name or
 * an empty text, so feeders are listed before their readers. Other tests cover the pieces
 * underneath: the feeder list with its change counter, initial values across resizes, index
 * checks, and the one-pass substitution, which is compared with replacing one feeder at a time.
 */
#include "Motor/UElementosEvaluacion.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "nucleo/Motor/ApoyoEvaluacion.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The element X with the definition of the row, fed by A (when it has values) and B.
struct CasoSustitucion {
    const char* Nombre;
    const char* Definicion;
    int32_t Dimension;               // X's
    std::vector<double> A;           // A's components; none: A is not in the model
    bool ConB;                       // B = 4 is connected too
    bool PorResolver;                // substituted through Resolver (no feeder required)
    std::vector<std::string> Textos; // the component texts; none: the substitution fails
};

// Values go in with up to 15 significant digits and in parentheses, so a negative one can stand
// next to an operator. Indexes in the text start at 1: A(2) of {3.5, 7, -2} is 7, while A(0) and
// A(4) fail, though Resolver leaves A(4) as text. A bare name takes the component being computed,
// or the last one of a shorter vector. A list shorter than the dimension fails, and each list
// entry gets its own parentheses, hence ((3.5)) for [A, 1].
const std::vector<CasoSustitucion> kCasos = {
    {"valor en parentesis", "A*2", 1, {3.5}, false, false, {"(3.5)*2"}},
    {"minusculas", "a+b", 1, {3.5}, true, false, {"(3.5)+(4)"}},
    {"negativo", "A*2", 1, {-2}, false, false, {"(-2)*2"}},
    {"diez millonesima", "A", 1, {1e-7}, false, false, {"(1E-7)"}},
    {"18 cifras", "A", 1, {123456789012345678.0}, false, false, {"(1.23456789012346E17)"}},
    {"blancos fuera", " A  *  2 ", 1, {3.5}, false, false, {"(3.5)*2"}},
    {"A(2)", "A(2)*10", 1, {3.5, 7, -2}, false, false, {"(7)*10"}},
    {"A[2]", "A[2]*10", 1, {3.5, 7, -2}, false, false, {"(7)*10"}},
    {"A(3)", "A(3)", 1, {3.5, 7, -2}, false, false, {"(-2)"}},
    {"A sin indice", "A", 1, {3.5, 7, -2}, false, false, {"(3.5)"}},
    {"A(4)", "A(4)", 1, {3.5, 7, -2}, false, false, {}},
    {"A(0)", "A(0)", 1, {3.5, 7, -2}, false, false, {}},
    {"A(X)", "A(X)", 1, {3.5, 7, -2}, false, false, {}},
    {"A(4) por Resolver", "A(4)", 1, {3.5, 7, -2}, false, true, {"A(4)"}},
    {"escalar en dimension 3", "A", 3, {3.5}, false, false, {"(3.5)", "(3.5)", "(3.5)"}},
    {"vector corto presta el ultimo", "A", 3, {1, 2}, false, false, {"(1)", "(2)", "(2)"}},
    {"vector por componente",
     "A*[1,2,3]",
     3,
     {1, 2, 3},
     false,
     false,
     {"(1)*(1)", "(2)*(2)", "(3)*(3)"}},
    {"indice en un vector",
     "A(1)+[1,2,3]",
     3,
     {5, 6, 7},
     false,
     false,
     {"(5)+(1)", "(5)+(2)", "(5)+(3)"}},
    {"lista de tres", "[1, 2, 3]", 3, {}, false, false, {"(1)", "(2)", "(3)"}},
    {"lista corta", "[1, 2]", 3, {}, false, false, {}},
    {"lista vacia", "[]", 1, {}, false, false, {}},
    {"sin lista en dimension 3", "5", 3, {}, false, false, {"5", "5", "5"}},
    {"dos nombres seguidos", "A B", 1, {}, false, true, {}},
    {"dos numeros seguidos", "2 3", 1, {}, false, false, {}},
    {"producto", "A*B", 1, {3.5}, true, false, {"(3.5)*(4)"}},
    {"nombre dentro de otro", "AB+A", 1, {3.5}, false, false, {"AB+(3.5)"}},
    {"falta un alimentador", "2*A", 1, {3.5}, true, false, {}},
    {"falta uno por Resolver", "2*A", 1, {3.5}, true, true, {"2*(3.5)"}},
    {"alimentador en una componente", "[A, 1]", 2, {3.5}, false, false, {"((3.5))", "(1)"}},
    {"SUMARETARDO de algo que no es retardo",
     "SUMARETARDO(A)",
     1,
     {3.5},
     false,
     false,
     {"SUMARETARDO((3.5))"}},
};

// Runs the whole table in whatever locale is active, so that one test can use it as it stands and
// another under a decimal comma.
void ComprobarSustituciones()
{
    for (const CasoSustitucion& c : kCasos) {
        SCOPED_TRACE(c.Nombre);
        TModeloEvaluacion m;
        TElemento* x = m.Elemento("X", c.Definicion, c.Dimension);
        if (!c.A.empty()) {
            TElemento* a = m.Elemento<TParametroDinamico>("A", "0", int32_t(c.A.size()));
            m.Conectar(a, x);
            // The feeder's value is set directly below. No step runs in this function, so A's own
            // equation, "0", does not overwrite it.
            TElementoEvaluacion* ea = m.Evaluacion(a);
            for (size_t k = 0; k < c.A.size(); ++k)
                ea->SetValor(int32_t(k), c.A[k]);
        }
        if (c.ConB) {
            TElemento* b = m.Elemento<TParametroDinamico>("B", "0");
            m.Conectar(b, x);
            m.Evaluacion(b)->SetValor(0, 4);
        }
        TElementoEvaluacion* ex = m.Evaluacion(x);
        m.Preparar();
        // TransformarDefiniciones demands that each directly connected feeder appear in the text,
        // so 2*A with B connected fails there, while Resolver accepts it and gives 2*(3.5).
        const bool exito =
            c.PorResolver ? ex->Resolver(c.Definicion) : ex->TransformarDefiniciones();
        EXPECT_EQ(exito, !c.Textos.empty());
        if (!exito)
            continue;
        std::vector<std::string> textos;
        for (int32_t k = 0; k < ex->Dimension(); ++k)
            textos.push_back(ex->DefinicionDeIndice(k));
        EXPECT_EQ(textos, c.Textos);
        // The numbers go into the per-component texts. The definition itself must keep its names,
        // or a later step would have nothing left to replace.
        EXPECT_EQ(ex->Definicion(), MayusculasAZ(c.Definicion)); // Resolver gives it back
    }
}

// A locale that writes numbers with a decimal comma, for the scope.
class TLocaleComa {
public:
    // Tries several names because the installed locales differ between machines, and stops at the
    // first one accepted. setlocale acts on the whole process, so the destructor has to put "C"
    // back or later tests would run with the comma.
    TLocaleComa()
    {
        for (const char* nombre : {"es_ES.UTF-8", "de_DE.UTF-8", "es_ES", "de_DE"})
            if (std::setlocale(LC_ALL, nombre) != nullptr) {
                FActivo = true;
                return;
            }
    }
    ~TLocaleComa() { std::setlocale(LC_ALL, "C"); }
    // False when no such locale could be set; the test is then skipped, since passing would prove
    // nothing about the comma.
    bool Activo() const { return FActivo; }

private:
    bool FActivo = false;
};

} // namespace

TEST(UElementosEvaluacion, CadaDefinicionSeSustituyeOFalla)
{
    ComprobarSustituciones();
}

TEST(UElementosEvaluacion, LaComaDecimalDelSistemaNoCambiaNada)
{
    TLocaleComa locale;
    if (!locale.Activo())
        GTEST_SKIP() << "no hay un locale con coma decimal";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ComprobarSustituciones();
    // And the texts are computed as they were written.
    TModeloEvaluacion m;
    TElemento* a = m.Elemento<TParametroDinamico>("A", "1.25");
    TElemento* x = m.Elemento("X", "A*2");
    m.Conectar(a, x);
    m.Evaluacion(a);
    TElementoEvaluacion* ex = m.Evaluacion(x);
    m.Preparar();
    EXPECT_EQ(m.Paso(), "");
    EXPECT_EQ(ex->Valor(0), 2.5);
}

TEST(UElementosEvaluacion, SumaRetardoSeVuelveUnSoloValor)
{
    TModeloEvaluacion m;
    m.FEvaluador.SetModoEvaluacion(meTextual); // the texts are the textual path's
    TElemento* a = m.Elemento<TParametroDinamico>("A", "20");
    TElemento* d = m.Elemento<TRetardoDinamico>("D", "RETARDO(A, 4, 2, 10)");
    TElemento* x = m.Elemento("X", "SUMARETARDO(D)+1");
    // Lower case, blanks and an index inside the sum must lead to the same 20 as the plain form in
    // X.
    TElemento* y = m.Elemento("Y", "sumaretardo ( d ( 1 ) ) * D");
    m.Conectar(a, d);
    m.Conectar(d, x);
    m.Conectar(d, y);
    m.Evaluacion(a);
    m.Evaluacion<TElementoEvaluacionRetardo>(d);
    TElementoEvaluacion* ex = m.Evaluacion(x);
    TElementoEvaluacion* ey = m.Evaluacion(y);
    m.Preparar();
    ASSERT_EQ(m.Paso(), "");
    // The whole call becomes one value. If D were replaced inside it first, the text would be
    // SUMARETARDO((10))+1, which no longer names the delay.
    EXPECT_EQ(ex->DefinicionDeIndice(0), "(20)+1"); // two stages of 10
    EXPECT_EQ(ex->Valor(0), 21);
    EXPECT_EQ(ey->DefinicionDeIndice(0), "(20)*(10)");
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(ex->DefinicionDeIndice(0), "(25)+1"); // 10 and 15
}

TEST(UElementosEvaluacion, EvaluarseCalculaCadaComponente)
{
    TModeloEvaluacion m;
    m.FEvaluador.SetModoEvaluacion(meTextual); // the texts are the textual path's
    TElemento* a = m.Elemento<TParametroDinamico>("A", "[1/3, 3.5, 2]", 3);
    TElemento* x = m.Elemento("X", "A*3", 3);
    TElemento* y = m.Elemento("Y", "A B");
    TElemento* b = m.Elemento<TParametroDinamico>("B", "4");
    m.Conectar(a, x);
    m.Conectar(a, y);
    m.Conectar(b, y);
    TElementoEvaluacion* ea = m.Evaluacion(a);
    m.Evaluacion(b);
    TElementoEvaluacion* ex = m.Evaluacion(x);
    TElementoEvaluacion* ey = m.Evaluacion(y);
    m.Preparar();
    EXPECT_EQ(m.Paso(), "Y"); // two values side by side are no equation
    // A failed equation still counts as evaluated.
    EXPECT_TRUE(ey->FueEvaluado());
    EXPECT_EQ(ea->Valor(1), 3.5);
    EXPECT_EQ(ex->Valor(1), 10.5);
    EXPECT_EQ(ex->Valor(2), 6);
    // A value goes through the text with 15 significant digits, not as the exact double.
    EXPECT_EQ(ex->DefinicionDeIndice(0), "(0.333333333333333)*3");
    // The expected number is computed from the same text, so the comparison can be exact. With the
    // exact double, 1.0 / 3 * 3 rounds to 1.0; a result other than 1 therefore shows that the
    // value went through its 15 digits.
    double esperado = 0;
    ASSERT_TRUE(m.FEvaluador.ResolverEcuacion("(0.333333333333333)*3", esperado));
    EXPECT_EQ(ex->Valor(0), esperado);
    EXPECT_NE(ex->Valor(0), 1.0);
    EXPECT_NEAR(ex->Valor(0), 0.999999999999999, 2e-16);
}

TEST(UElementosEvaluacion, UnaComponenteQueFallaDetieneLasSiguientes)
{
    TModeloEvaluacion m;
    TElementoEvaluacion* x = m.Evaluacion(m.Elemento("X", "[1, 1/0, 3]", 3));
    // The 99 is a marker. It survives because the computation stops at component 1, which fails
    // and is left at 0, and does not reach component 2.
    x->SetValor(2, 99);
    m.Preparar();
    EXPECT_FALSE(x->Evaluarse());
    EXPECT_EQ(x->Valor(0), 1);
    EXPECT_EQ(x->Valor(1), 0);
    EXPECT_EQ(x->Valor(2), 99);
}

TEST(UElementosEvaluacion, SinDefinicionOSinEvaluadorNoSeEvalua)
{
    TModeloEvaluacion m;
    TElementoEvaluacion* x = m.Evaluacion(m.Elemento("X", ""));
    TElementoEvaluacion* y = m.Evaluacion(m.Elemento("Y", "1"));
    y->SetEvaluador(nullptr);
    m.Preparar();
    EXPECT_FALSE(x->Evaluarse());
    EXPECT_FALSE(y->Evaluarse());
    // Lacking a definition or an evaluator, Evaluarse gives up without trying an equation, so the
    // mark stays false, unlike that of an element whose equation fails.
    EXPECT_FALSE(x->FueEvaluado());
    EXPECT_FALSE(y->FueEvaluado());
}

TEST(UElementosEvaluacion, ElValorInicialDeFueraSoloCuentaAlEmpezarYEnCiertasClases)
{
    TModeloEvaluacion m;
    m.FEvaluador.VT = 7;
    TElementoEvaluacion* aux = m.Evaluacion(m.Elemento("X", "T"));
    TElementoEvaluacion* flujo = m.Evaluacion(m.Flujo("F", "T", nullptr, nullptr));
    // Both equations give T, which is 7, so the value read afterwards tells whether the 42 or the
    // equation was used.
    aux->SetValorInicial(0, 42);
    flujo->SetValorInicial(0, 42);
    m.Preparar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(aux->Valor(0), 42);
    EXPECT_EQ(flujo->Valor(0), 7); // a flow is always computed
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(aux->Valor(0), 7);
    // The initial value served one step and the next one computed T. A new run brings the 42 back,
    // until QuitarValorInicial removes it.
    m.Reiniciar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(aux->Valor(0), 42);
    aux->QuitarValorInicial();
    m.Reiniciar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(aux->Valor(0), 7);
}

TEST(UElementosEvaluacion, EnVerificacionCadaLecturaEsUnValorDePrueba)
{
    // Fixes the random sequence, so that the final check for more than one distinct value among 20
    // readings does not depend on chance.
    SembrarGeneradorAleatorio(7);
    TModeloEvaluacion m;
    TElementoEvaluacion* x = m.Evaluacion(m.Elemento("X", "1", 2));
    m.Preparar();
    ASSERT_EQ(m.Paso(), "");
    EXPECT_EQ(x->Valor(1), 1);
    x->SetVerificandoEcuaciones(true);
    std::set<double> vistos;
    for (int i = 0; i < 20; ++i) {
        const double v = x->Valor(1);
        EXPECT_GE(v, 5);
        EXPECT_LE(v, 1004);
        EXPECT_EQ(v, std::floor(v));
        vistos.insert(v);
    }
    EXPECT_GT(vistos.size(), 1u);
}

TEST(UElementosEvaluacion, LosIndicesFueraDeRangoSonErroresDeProgramacion)
{
    TModeloEvaluacion m;
    TElementoEvaluacion* x = m.Evaluacion(m.Elemento("X", "1", 3));
    // The two indexes just outside the valid range, which is 0 to 2 for three components.
    for (const int32_t i : {-1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_THROW((void)x->Valor(i), TErrorProgramacion);
        EXPECT_THROW(x->SetValor(i, 1), TErrorProgramacion);
        EXPECT_THROW((void)x->ValorInicial(i), TErrorProgramacion);
        EXPECT_THROW(x->SetValorInicial(i, 1), TErrorProgramacion);
        EXPECT_THROW((void)x->DefinicionDeIndice(i), TErrorProgramacion);
    }
    // The loop above has already shown that this call throws; here only the text is compared.
    try {
        (void)x->Valor(3);
    } catch (const TErrorProgramacion& e) {
        EXPECT_STREQ(e.what(), "Indice fuera de rango");
    }
    // X is no delay and has no stages to add up, and it must say so with an exception, not with a
    // 0 that would pass for an empty delay.
    try {
        (void)x->SumaRetardo(0);
        ADD_FAILURE();
    } catch (const TErrorProgramacion& e) {
        EXPECT_STREQ(e.what(), "Parametro de 'SUMARETARDO' no es valido");
    }
}

// An element's feeder list keeps one entry inside and the rest in a block: through every way
// between the two it must hand back what was added, and every change (an empty one too) must
// move its version and the generation it counts in, which run plans watch; room does not.
TEST(UElementosEvaluacion, LaListaDeAlimentadoresCuentaCadaCambio)
{
    struct TCaso {
        const char* Descripcion;
        const char* Pasos; // a-f: Add of that element; '-': Clear; a digit: ReservarEntradas
    };
    // In "a-b" the list takes one, is emptied and takes another: 3 changes and 1 entry. "3abcd"
    // makes room for three and adds four, so the last Add outgrows the room; it counts 4 changes,
    // as the reservation is not one.
    const TCaso casos[] = {
        {"una dentro, vaciada y otra", "a-b"},
        {"vaciar una vacia", "--a--"},
        {"crece desde dentro", "abcde"},
        {"reservar y agregar hasta pasarse", "3abcd"},
        {"reservar con una dentro", "a4bc"},
        {"reservar menos no quita", "abc1"},
        {"vaciada guarda el sitio", "abc-d0ef-"},
        {"reservar nada", "0a0"},
    };
    // These elements are local and shared by the rows, so a list may only refer to them and must
    // not delete them when it is cleared or destroyed.
    TElementoEvaluacion elementos[6];
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Descripcion);
        // Declared before lista, which is given its address, so that it is destroyed after the
        // list.
        std::atomic<uint64_t> generacion{0};
        TListaAlimentadores lista;
        lista.SetGeneracion(&generacion);
        std::vector<TElementoEvaluacion*> esperada;
        uint64_t cambios = 0;
        for (const char* p = caso.Pasos; *p != '\0'; ++p) {
            SCOPED_TRACE(p);
            if (*p == '-') {
                lista.Clear();
                esperada.clear();
                ++cambios;
            } else if (*p >= '0' && *p <= '9') {
                lista.ReservarEntradas(static_cast<size_t>(*p - '0'));
            } else {
                TElementoEvaluacion* e = &elementos[*p - 'a'];
                EXPECT_EQ(lista.Add(e), static_cast<int>(esperada.size()));
                esperada.push_back(e);
                ++cambios;
            }
            // Checked after each step and not just at the end, so that an entry lost while moving
            // from the inside place to the block shows up at the step that lost it.
            EXPECT_EQ(lista.Version(), cambios);
            EXPECT_EQ(generacion.load(), cambios);
            ASSERT_EQ(lista.Count(), static_cast<int>(esperada.size()));
            for (int i = 0; i < lista.Count(); ++i)
                EXPECT_EQ(lista.Get(i), esperada[static_cast<size_t>(i)]);
            EXPECT_EQ(std::vector<TElementoEvaluacion*>(lista.begin(), lista.end()), esperada);
            EXPECT_THROW((void)lista.Get(lista.Count()), TErrorProgramacion);
            EXPECT_THROW((void)lista.Get(-1), TErrorProgramacion);
        }
        // A refused null must leave the count and the version alone; otherwise a plan watching the
        // version would see a change that did not happen.
        EXPECT_THROW((void)lista.Add(nullptr), TErrorProgramacion);
        EXPECT_EQ(lista.Count(), static_cast<int>(esperada.size()));
        EXPECT_EQ(lista.Version(), cambios);
    }
}

TEST(UElementosEvaluacion, LosValoresInicialesSobrevivenALosCambiosDeDimension)
{
    // Across the room an element keeps inside for them (one initial value, eight flags) and
    // back: what was set stays, a new component starts at 0 and not set from outside.
    const std::vector<std::vector<int32_t>> kDimensiones = {
        {1, 3}, {3, 1, 3}, {1, 0, 1}, {1, -2, 2}, {8, 9}, {9, 2, 9, 20}, {2, 100, 1, 100},
    };
    for (const std::vector<int32_t>& dimensiones : kDimensiones) {
        SCOPED_TRACE(testing::PrintToString(dimensiones));
        TElementoEvaluacion e;
        std::vector<double> iniciales; // as vectors of the standard library would hold them
        std::vector<bool> fijados;
        double siguiente = 1;
        // In {3, 1, 3} the first pass sets components 0 and 2 to 1 and 2. With one component both
        // ends are the same, so it gets 3 and then 4. Back at three the values must read 4, 0, 0:
        // the old 2 is gone.
        for (const int32_t d : dimensiones) {
            SCOPED_TRACE(d);
            e.SetDimension(d);
            // The two reference vectors are resized under different conditions because a dimension
            // of 0 or less drops the flags but leaves Dimension() and the values as they were. In
            // {1, 0, 1} the value is still there after the 0, no longer marked as set.
            fijados.resize(static_cast<size_t>(std::max(d, 0)), false);
            if (d > 0)
                iniciales.resize(static_cast<size_t>(d), 0.0);
            ASSERT_EQ(static_cast<size_t>(e.Dimension()), iniciales.size());
            // Goes one past the last component on purpose: TieneValorInicialFijado must answer
            // false there. ValorInicial is not asked, since it throws for an index out of range.
            for (int32_t i = 0; i <= e.Dimension(); ++i) {
                const auto k = static_cast<size_t>(i);
                if (i < e.Dimension()) {
                    EXPECT_EQ(e.ValorInicial(i), iniciales[k]) << i;
                }
                EXPECT_EQ(e.TieneValorInicialFijado(i), k < fijados.size() && fijados[k]) << i;
            }
            for (const int32_t i : {0, e.Dimension() - 1}) {
                const auto k = static_cast<size_t>(i);
                e.SetValorInicial(i, siguiente);
                iniciales[k] = siguiente++;
                // After a dimension of 0 or less there is a value to set but no flag for it, so
                // the value is stored and the component does not count as set.
                if (k < fijados.size())
                    fijados[k] = true;
            }
        }
        // Takes away the marks only; the values must still read as before.
        e.QuitarValorInicial();
        for (int32_t i = 0; i < e.Dimension(); ++i) {
            EXPECT_FALSE(e.TieneValorInicialFijado(i)) << i;
            EXPECT_EQ(e.ValorInicial(i), iniciales[static_cast<size_t>(i)]) << i;
        }
    }
}

namespace {

// A fuzzy-system element with its output elements.
class TFisPrueba : public TElemento {
public:
    explicit TFisPrueba(const std::string& Nombre) : TElemento(TTipoElemento::FIS, Nombre) {}
    // The list still belongs to FSalidas, so the pointer is good only while this element lives.
    TListaElementosDinamico* ElementosDeSalida() const override { return FSalidas.get(); }

    std::unique_ptr<TListaElementosDinamico> FSalidas = std::make_unique<TListaElementosDinamico>();
};

} // namespace

TEST(UElementosEvaluacion, AsignarTomaNombreClaseDimensionYAlimentadores)
{
    TModeloEvaluacion m;
    TElemento* x = m.Elemento("mi_x", "p*2", 2);
    TElemento* p = m.Elemento<TParametroDinamico>("p", "1");
    auto* sub = m.Nuevo<TSubmodeloPrueba>("S");
    sub->FInterna->Add(new TParametroDinamico("Q"));
    sub->FInterna->Add(new TAuxiliarDinamico("R"));
    auto* fis = m.Nuevo<TFisPrueba>("F");
    fis->FSalidas->Add(new TAuxiliarDinamico("F_ALTO"));
    fis->FSalidas->Add(new TAuxiliarDinamico("F_BAJO"));
    auto* fis2 = m.Nuevo<TFisPrueba>("G");
    fis2->FSalidas->Add(new TAuxiliarDinamico("G_MEDIO"));
    auto* clon = m.Nuevo<TClonPrueba>(fis2);
    // The parameter p is connected twice and must be listed once. The submodel, the fuzzy system
    // and the clone do not feed X under their own names but through what they hold: Q and R,
    // F_ALTO and F_BAJO, and for the clone the G_MEDIO of the element it stands for.
    for (TElemento* origen : {p, static_cast<TElemento*>(sub), static_cast<TElemento*>(fis), p,
                              static_cast<TElemento*>(clon)})
        m.Conectar(origen, x);

    TElementoEvaluacion ex;
    ASSERT_TRUE(ex.Asignar(x));
    EXPECT_EQ(ex.Nombre(), "MI_X");
    EXPECT_EQ(ex.Definicion(), "P*2");
    EXPECT_EQ(ex.Tipo(), teAuxiliar);
    EXPECT_EQ(ex.Dimension(), 2);
    std::vector<std::string> nombres;
    std::vector<TTipoAlimentador> tipos;
    for (const TAlimentador& a : ex.ListaAlimentadores()) {
        nombres.push_back(a.Nombre);
        tipos.push_back(a.Tipo());
    }
    EXPECT_EQ(nombres, (std::vector<std::string>{"P", "Q", "R", "F_ALTO", "F_BAJO", "G_MEDIO"}));
    EXPECT_EQ(tipos, (std::vector<TTipoAlimentador>{taObligatorio, taOpcional, taOpcional,
                                                    taOpcional, taOpcional, taOpcional}));

    EXPECT_FALSE(ex.Asignar(nullptr));
    // One component over the limit. The refusal must come before anything is overwritten, as the
    // name and dimension taken from x are checked again below.
    TElemento* enorme = m.Elemento("ENORME", "1", kDimensionMaximaEvaluacion + 1);
    EXPECT_FALSE(ex.Asignar(enorme));
    EXPECT_EQ(ex.Nombre(), "MI_X");
    EXPECT_EQ(ex.Dimension(), 2);
    TElementoEvaluacion ef;
    ASSERT_TRUE(ef.Asignar(m.Flujo("FL", "1", nullptr, nullptr)));
    EXPECT_EQ(ef.Tipo(), teFlujo);
}

// Past a few connections the names already taken are indexed rather than walked: the same
// feeders, each name once (case aside), the first kept, in the order of the connections.
TEST(UElementosEvaluacion, CadaNombreAlimentaUnaVezConPocasOMuchasConexiones)
{
    // Two sizes, meant for the two ways of finding a name already taken; the expected feeders
    // follow the same rule in both.
    for (const int cuantos : {5, 40}) {
        SCOPED_TRACE(cuantos);
        TModeloEvaluacion m;
        TElemento* x = m.Elemento("X", "1");
        std::vector<TElemento*> origenes;
        std::vector<std::string> esperados;
        for (int i = 0; i < cuantos; ++i) {
            origenes.push_back(m.Elemento<TParametroDinamico>("P" + std::to_string(i), "1"));
            esperados.push_back("P" + std::to_string(i));
        }
        for (TElemento* o : origenes)
            m.Conectar(o, x);
        // The second round goes backwards, so a list that kept the later connection of each name
        // would come out in reverse order.
        for (auto o = origenes.rbegin(); o != origenes.rend(); ++o)
            m.Conectar(*o, x); // again
        TElemento* otro = m.Elemento("OTRO", "1");
        otro->SetIdentificador("p1"); // P1 in other case
        m.Conectar(otro, x);
        auto* sub = m.Nuevo<TSubmodeloPrueba>("S");
        // P2 is already taken by a direct connection, so the submodel adds only NUEVO, which is
        // optional because it comes from inside.
        sub->FInterna->Add(new TParametroDinamico("P2"));
        sub->FInterna->Add(new TAuxiliarDinamico("NUEVO"));
        m.Conectar(sub, x);
        esperados.push_back("NUEVO");

        TElementoEvaluacion ex;
        ASSERT_TRUE(ex.Asignar(x));
        std::vector<std::string> nombres;
        for (const TAlimentador& a : ex.ListaAlimentadores())
            nombres.push_back(a.Nombre);
        EXPECT_EQ(nombres, esperados);
        EXPECT_EQ(ex.ListaAlimentadores().back().Tipo(), taOpcional);
    }
}

TEST(UElementosEvaluacion, LosAlimentadoresOpcionalesSeSustituyenSinSerObligatorios)
{
    TModeloEvaluacion m;
    auto* sub = m.Nuevo<TSubmodeloPrueba>("S");
    TElemento* q = new TParametroDinamico("Q");
    sub->FInterna->Add(q);
    TElemento* x = m.Elemento("X", "Q*2");
    TElemento* y = m.Elemento("Y", "5");
    m.Conectar(sub, x);
    m.Conectar(sub, y);
    // Q lives inside the submodel. Its evaluation element is the first one created and so entry 0
    // of FLista, the one BuscarAlimentador has to find below.
    m.Evaluacion(q)->SetValor(0, 3);
    TElementoEvaluacion* ex = m.Evaluacion(x);
    TElementoEvaluacion* ey = m.Evaluacion(y);
    m.Preparar();
    ASSERT_TRUE(ex->TransformarDefiniciones());
    EXPECT_EQ(ex->DefinicionDeIndice(0), "(3)*2");
    // Y does not name Q and still succeeds. A parameter connected directly and left out of the
    // text would make this call fail.
    ASSERT_TRUE(ey->TransformarDefiniciones());
    EXPECT_EQ(ey->DefinicionDeIndice(0), "5");
    EXPECT_EQ(ex->BuscarAlimentador("q"), m.FLista.Get(0));
    EXPECT_EQ(ex->BuscarAlimentador("S"), nullptr);
}

// The one-pass substitution of every feeder against calling the single-feeder one for each
// feeder in turn: the same tokens, answers and writes in the same order, over index forms,
// delay sums, shorter vectors, failing indexes and writes, names taken out by a sum, names
// that begin others and a name two feeders bear. With few feeders (looked up one by one) and
// with many (looked up by name), from the elements and from their names copied apart, as the
// compiled form reads them.
TEST(UElementosEvaluacion, SustituirTodosEnUnaPasadaEsSustituirUnoTrasOtro)
{
    TModeloEvaluacion m;
    // Owns the elements that the two lists below refer to by plain pointer. Holding them through
    // unique_ptr keeps their addresses valid while this vector grows.
    std::vector<std::unique_ptr<TElementoEvaluacion>> propios;
    const auto alimentador = [&](TElemento* Modelo) {
        propios.push_back(std::make_unique<TElementoEvaluacion>());
        (void)propios.back()->Asignar(Modelo);
        return propios.back().get();
    };
    TElemento* a = m.Elemento("A", "1");
    std::vector<const TElementoEvaluacion*> pocos = {
        alimentador(a), alimentador(m.Elemento("B", "[1,2,3]", 3)),
        alimentador(m.Elemento<TRetardoDinamico>("R", "RETARDO(A,2,1)", 2)),
        alimentador(m.Elemento("X", "1"))};
    // Both lists start with A, B, R and X at positions 0 to 3, so the writer below can recognise B
    // by index 1 in either. With the repeated A they end up with 5 and 17 feeders.
    std::vector<const TElementoEvaluacion*> muchos = pocos;
    for (int k = 1; k <= 12; ++k)
        muchos.push_back(alimentador(m.Elemento("F" + std::to_string(k), "1")));
    const TElementoEvaluacion* otraA = alimentador(a); // the first A takes the name
    pocos.push_back(otraA);
    muchos.push_back(otraA);

    // F1F12, XX and AA begin like a feeder but are other names and must stay as they are. B(0) and
    // B[4] fall outside B's three components, and B(A) has a name where the number should be.
    const char* const textos[] = {
        "A+B(2)*R",          "SUMARETARDO(R)+a",   "SUMARETARDO(R X)+X", "B[4]+A",
        "B(0)+A",            "A(1)+B[3]+b+B(2",    "SUMARETARDO(A)",     "R(2)+SUMARETARDO(r)",
        "A+A*A-x",           "F3*F12+F1(1)+F1[2]", "B(A)+A",             "SUMARETARDO(R(1))",
        "sumaretardo(R)*B",  "X(1)+B(X)",          "",                   "C+D",
        "F1+F12*f1-F11(1)",  "F1F12+F2-XX+AA"};
    // One call to the writer, as it was made. Comparing whole lists of these also compares the
    // order of the calls.
    struct TEscrito {
        size_t Alimentador;
        std::string Token;
        int32_t Componente;
        bool Suma;
        bool operator==(const TEscrito&) const = default;
    };
    for (const auto* lista : {&pocos, &muchos})
        for (const char* texto : textos)
            for (const int32_t componente : {0, 2}) {
                SCOPED_TRACE(std::string(texto) + " componente " + std::to_string(componente) +
                             (lista == &muchos ? " muchos" : " pocos"));
                // B's third component cannot be written.
                const auto escribir = [&](std::vector<TEscrito>& Escritos, size_t A,
                                          std::string& Token, int32_t C, bool S) {
                    // Logged before the refusal and before the token changes, so that failed
                    // writes and the text the writer was given are compared too.
                    Escritos.push_back({A, Token, C, S});
                    if (A == 1 && C == 2)
                        return false;
                    // The new token tells where it came from: B(2) becomes (1:1), feeder 1 and
                    // component 1, both counted from 0. Equal tokens then mean equal sources.
                    Token = "(" + std::to_string(A) + ":" + std::to_string(C) + ")";
                    return true;
                };
                Arrayofstring uno = SepararTokens(texto);
                // Copied before the one-by-one run changes uno, so that both ways start from the
                // same tokens.
                Arrayofstring todos = uno;
                std::vector<TEscrito> escritosUno, escritosTodos;
                std::vector<uint8_t> resultadosUno;
                // This run sets the standard: each feeder works on the tokens as the ones before
                // it left them and adds one answer.
                for (size_t a = 0; a < lista->size(); ++a)
                    resultadosUno.push_back(ReemplazarReferencias(
                        *(*lista)[a], uno, componente,
                        [&](std::string& Token, int32_t C, bool S) {
                            return escribir(escritosUno, a, Token, C, S);
                        }));
                std::vector<uint8_t> resultadosTodos;
                ReemplazarReferenciasDe(
                    *lista, todos, componente,
                    [&](size_t A, std::string& Token, int32_t C, bool S) {
                        return escribir(escritosTodos, A, Token, C, S);
                    },
                    resultadosTodos);
                EXPECT_EQ(todos, uno);
                EXPECT_EQ(resultadosTodos, resultadosUno);
                EXPECT_EQ(escritosTodos, escritosUno);

                std::vector<TReferenciaAlimentador> referencias;
                std::string nombres;
                for (const TElementoEvaluacion* e : *lista) {
                    referencias.push_back(ReferenciaDe(*e));
                    nombres += e->Nombre();
                }
                // The names now lie end to end in one string with no separator, and each reference
                // is pointed at its own stretch. This waits until the last append because a
                // growing string may move its characters. A is followed directly by B, so a reader
                // that ignored the length would run into the next name.
                const char* nombre = nombres.data();
                for (TReferenciaAlimentador& r : referencias) {
                    r.Nombre = {nombre, r.Nombre.size()};
                    nombre += r.Nombre.size();
                }
                Arrayofstring aparte = SepararTokens(texto);
                std::vector<TEscrito> escritosAparte;
                std::vector<uint8_t> resultadosAparte;
                ReemplazarReferenciasDe(
                    referencias, aparte, componente,
                    [&](size_t A, std::string& Token, int32_t C, bool S) {
                        return escribir(escritosAparte, A, Token, C, S);
                    },
                    resultadosAparte);
                EXPECT_EQ(aparte, uno);
                EXPECT_EQ(resultadosAparte, resultadosUno);
                EXPECT_EQ(escritosAparte, escritosUno);
            }
}
