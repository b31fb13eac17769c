/*
 * Exercises a linguistic variable and the list that holds such variables: parsing of the universe,
 * memberships above a cutoff, lookup by name, sets that follow the variable's universe, and the
 * stored form. Most tests start from the TEMP variable on 0 to 100 and compare values, error codes
 * or messages. The storage tests fill a memory stream, rewind it, load a fresh object and save
 * that again, so a byte comparison covers reader and writer together.
 */
#include "Fis/UVariableLinguistica.h"

#include "ApoyoFis.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TVariableLinguistica> Temperatura()
{
    // The universe is given high end first, so the tests also rely on crear ordering the limits to
    // 0 and 100.
    auto v = std::make_unique<TVariableLinguistica>();
    (void)v->crear("TEMP", "[100,0]");
    v->setDifusor(TTipoFuncionMembresia::Singleton, "[0]", 1);
    return v;
}

TEST(UVariableLinguistica, NombreYUniverso)
{
    auto v = Temperatura();
    EXPECT_EQ(v->dominio().LimiteInferior(), 0);
    EXPECT_EQ(v->dominio().LimiteSuperior(), 100);
    // A universe without brackets, with a limit that is no number or with a single limit gives
    // 1074; an empty name gives 1075.
    EXPECT_EQ(CodigoDe([&] { (void)v->crear("TEMP", "100,0"); }), 1074);
    EXPECT_EQ(CodigoDe([&] { (void)v->crear("TEMP", "[1,x]"); }), 1074);
    EXPECT_EQ(CodigoDe([&] { (void)v->crear("", "[0,1]"); }), 1075);
    EXPECT_EQ(CodigoDe([&] { (void)v->crear("OTRA", "[5]"); }), 1074);
    EXPECT_EQ(v->nombreVariableLinguistica(), "TEMP"); // a refused universe renames nothing
    EXPECT_EQ(v->dominio().LimiteSuperior(), 100);
    EXPECT_FALSE(v->esCompleta());
}

TEST(UVariableLinguistica, PertenenciasSobreElInfimo)
{
    TListaVariableLinguistica lista;
    ASSERT_EQ(lista.Add(Temperatura()), 0);
    // The lookup ignores case: this set and the next land in the same variable.
    lista.AddCunjunto("temp", "BAJA", "[0,20,40]", TTipoFuncionMembresia::Triangular);
    lista.AddCunjunto("TEMP", "MEDIA", "[20,40,60]", TTipoFuncionMembresia::Triangular);
    TVariableLinguistica& v = *lista.get(0);
    EXPECT_TRUE(v.esCompleta());
    // 36 is on the falling side of BAJA, (40-36)/20 = 0.2, and on the rising side of MEDIA,
    // (36-20)/20 = 0.8.
    EXPECT_EQ(v.calcularPertenencia(36).Count(), 2);
    EXPECT_EQ(v.calcularPertenencia(-1).Count(), 0);
    v.SetINFIMO(0.2);
    const TListaPertenencia h = v.calcularPertenencia(36);  // 0.2 and 0.8
    // A membership must exceed the cutoff: BAJA's 0.2 equals it and is dropped.
    ASSERT_EQ(h.Count(), 1);
    EXPECT_EQ(h.getElemento(0).nombreConjunto(), "MEDIA");
    EXPECT_EQ(MensajeDe([&] {
                  lista.AddCunjunto("PRESION", "A", "[0,1,2]", TTipoFuncionMembresia::Triangular);
              }),
              TextoMensaje(1070) + ": PRESION");
}

TEST(UVariableLinguistica, ListaPorNombre)
{
    TListaVariableLinguistica lista;
    EXPECT_EQ(lista.Add(Temperatura()), 0);
    auto otra = std::make_unique<TVariableLinguistica>();
    (void)otra->crear("temp", "[0,1]");
    EXPECT_EQ(lista.Add(std::move(otra)), -1);
    EXPECT_EQ(lista.get("temp"), lista.get(0));
    // Unlike get, getIndice compares the name with its case.
    EXPECT_EQ(lista.getIndice("temp"), -1);
    EXPECT_EQ(lista.getIndice("TEMP"), 0);
    EXPECT_FALSE(lista.insertarVariable(nullptr));
    // A name already present is accepted here and the count stays at one, whereas Add answers -1.
    EXPECT_TRUE(lista.insertarVariable(Temperatura()));
    EXPECT_EQ(lista.Count(), 1);
    EXPECT_TRUE(lista.eliminar("TEMP"));
    EXPECT_EQ(lista.Count(), 0);
}

TEST(UVariableLinguistica, ConjuntoAgregadoSigueAlUniverso)
{
    auto v = Temperatura();
    auto c = std::make_unique<TConjunto>();
    (void)c->crearConjunto("Trapezoidal", "[-25,0,25,50]", "BAJA");
    TConjunto* puntero = c.get();
    EXPECT_EQ(v->agregarConjunto(c.release()), 0);
    // The trapezoid starts at -25, but its function reports the variable's universe, which starts
    // at 0.
    EXPECT_EQ(puntero->FuncionMembresia()->dominio().LimiteInferior(), 0);
    EXPECT_EQ(v->agregarConjunto(puntero), 0);  // already there
    auto mismoNombre = std::make_unique<TConjunto>();
    (void)mismoNombre->crearConjunto("Singleton", "[3]", "BAJA");
    // A second set with a name already taken also answers index 0; the first object must survive,
    // since puntero is read again below.
    EXPECT_EQ(v->agregarConjunto(mismoNombre.release()), 0);
    EXPECT_EQ(v->ListaConjuntoBorroso().Count(), 1);
    v->setDominio(10, 90);
    EXPECT_EQ(puntero->dominio().LimiteInferior(), 10);
}

TEST(UVariableLinguistica, RegistroIdaYVuelta)
{
    TListaVariableLinguistica lista;
    (void)lista.Add(Temperatura());
    lista.AddCunjunto("TEMP", "BAJA", "[0,20,40]", TTipoFuncionMembresia::Triangular);
    lista.get(0)->setDifusor(TTipoFuncionMembresia::Triangular, "[-2,0,2]", 10);
    lista.get(0)->SetINFIMO(0.125);
    TDatosEnMemoria s;
    ASSERT_TRUE(lista.Guardar(s));
    s.SetPosition(0);
    TListaVariableLinguistica leida;
    ASSERT_TRUE(leida.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    TVariableLinguistica& v = *leida.get(0);
    EXPECT_EQ(v.nombreVariableLinguistica(), "TEMP");
    EXPECT_EQ(v.INFIMO(), 0.125);
    ASSERT_TRUE(v.difusor());
    // The 10 points asked for became 11, and that number is stored; the step is the width from -2
    // to 2 divided by it.
    EXPECT_EQ(v.difusor()->numeroPuntosEvaluacion(), 11);  // written as adjusted
    EXPECT_DOUBLE_EQ(v.difusor()->deltaX(), 4.0 / 11);
    EXPECT_EQ(v.dominio().LimiteSuperior(), 100);
    // Compares addresses, not values: a loaded set must share the universe of its own variable, or
    // later changes of the limits would not reach it.
    EXPECT_EQ(&v.getConjunto("BAJA")->dominio(), &v.dominio());
    TDatosEnMemoria otra;
    ASSERT_TRUE(leida.Guardar(otra));
    EXPECT_EQ(BytesDe(otra), BytesDe(s));

    // Every shorter prefix, the empty one included, must be refused; the full length is left out
    // because it loads.
    for (int64_t corte = 0; corte < s.Size(); ++corte) {
        SCOPED_TRACE(corte);
        TDatosEnMemoria cortado;
        cortado.EscribirPuntero(s.Datos().data(), corte);
        cortado.SetPosition(0);
        TListaVariableLinguistica nada;
        EXPECT_FALSE(nada.Cargar(cortado));
    }
}

// A stored fuzzifier that can no longer be built is kept as stored: saving it writes its own
// kind again, never another kind that would then load as something else.
TEST(UVariableLinguistica, DifusorNoConstruibleConservaSuTipo)
{
    const struct {
        TTipoFuncionMembresia Tipo;
        const char* Parametros;
    } casos[] = {
        {TTipoFuncionMembresia::Tipo_S, "2"},
        {TTipoFuncionMembresia::Triangular, "[1]"},
        {TTipoFuncionMembresia::Tipo_Pi, "x"},
        {TTipoFuncionMembresia::Singleton, "[1,2,3]"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Parametros);
        // The record is written field by field in the order Cargar reads, so the input does not
        // depend on Guardar.
        TDatosEnMemoria s;
        s.EscribirCadena("TEMP");
        s.EscribirExtended(1.0);
        s.EscribirExtended(0.0);
        s.EscribirBoolean(true);
        const auto tipo = static_cast<uint8_t>(c.Tipo);
        s.EscribirPuntero(&tipo, 1);
        s.EscribirEntero(1);  // a set without width keeps one point
        s.EscribirCadena(c.Parametros);
        s.EscribirExtended(0.0);
        s.EscribirExtended(10.0);
        s.EscribirEntero(0);  // no sets
        s.SetPosition(0);
        TVariableLinguistica v;
        ASSERT_TRUE(v.Cargar(s));
        ASSERT_TRUE(v.difusor());
        // Loading succeeds and the fuzzifier exists, so a non-null pointer alone does not mean
        // that it can be used.
        EXPECT_FALSE(v.difusor()->Utilizable());
        TDatosEnMemoria primero;
        ASSERT_TRUE(v.Guardar(primero));
        EXPECT_EQ(BytesDe(primero), BytesDe(s));
        primero.SetPosition(0);
        TVariableLinguistica otra;
        ASSERT_TRUE(otra.Cargar(primero));
        TDatosEnMemoria segundo;
        ASSERT_TRUE(otra.Guardar(segundo));
        EXPECT_EQ(BytesDe(segundo), BytesDe(primero));
    }
}

} // namespace
