/*
 * Tests the functions behind the fuzzy editor: default parameters, new variables and sets, which
 * buttons are enabled and the warnings about odd sets. The central check applies an edit to an
 * engine that has already evaluated, evaluates again and compares with an engine that read the
 * saved bytes. Any state the edit left stale in memory shows up as a difference, because the
 * second engine starts from the saved data alone. Three helpers support this by collecting
 * outputs, outputs after a reload and rule texts.
 */
#include "Fis/UEditorFis.h"

#include "ApoyoFis.h"
#include "Comunes/UDatosMemoria.h"
#include "Fis/UFIS.h"
#include "Fis/UVariableLinguistica.h"

#include <gtest/gtest.h>

namespace {

// Evaluates at four fixed points and collects the outputs in order. A failed evaluation adds
// nothing, so a broken system gives a shorter or empty vector; callers must check for that before
// comparing.
std::vector<double> Salidas(TFIS& F)
{
    std::vector<double> r;
    for (const auto& [t, h] : {std::pair{10.0, 80.0}, {45.0, 60.0}, {70.0, 30.0}, {95.0, 5.0}}) {
        TListaUnidad salida;
        if (F.Evaluar({"TEMP", "HUMEDAD"}, {t, h}, salida))
            for (int i = 0; i < salida.Count(); ++i)
                r.push_back(salida.Get(i).valor());
    }
    return r;
}

// Rewinds the stream after writing, since reading starts at the current position, and evaluates in
// a fresh engine that shares nothing with F but those bytes.
std::vector<double> SalidasReleido(TFIS& F)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(F.Guardar(s));
    s.SetPosition(0);
    TFIS otro;
    (void)otro.Cargar(s);
    return Salidas(otro);
}

// Takes the definition texts from the rule base, so the tests see what the engine holds now, not
// what was typed.
std::vector<std::string> Reglas(TFIS& F)
{
    std::vector<std::string> r;
    for (int i = 0; i < F.BaseDeReglas().Count(); ++i)
        r.push_back(F.BaseDeReglas().getElemento(i)->DefinicionRegla());
    return r;
}

TEST(UEditorFis, ParametrosPorDefectoDeCadaTipo)
{
    const TDominio cien(0, 100), simetrico(-100, 100);
    // The rows also show that the type name is matched without regard to case (tipo_z), that a
    // null universe falls back to [0,10], and that an unknown type gives an empty text instead of
    // an error. The thirds in the trapezoid show numbers written with 15 significant digits.
    const struct {
        const char* Tipo;
        const TDominio* Universo;
        const char* Parametros;
    } casos[] = {
        {"Triangular", &cien, "[0,50,100]"},
        {"Trapezoidal", &cien, "[0,33.3333333333333,66.6666666666667,100]"},
        {"Singleton", &cien, "[50]"},
        {"Tipo_S", &cien, "[0,50]"},
        {"tipo_z", &cien, "[0,50]"},
        {"Tipo_Pi", &cien, "[25,50]"},
        {"Singleton", &simetrico, "[100]"},
        {"Triangular", &simetrico, "[-100,0,100]"},
        {"Triangular", nullptr, "[0,5,10]"},
        {"Campana", &cien, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Tipo);
        EXPECT_EQ(ParametrosPorDefecto(c.Tipo, c.Universo), c.Parametros);
    }
    EXPECT_EQ(TiposFuncionDialogo(true),
              (std::vector<std::string>{"Triangular", "Trapezoidal", "Singleton", "Tipo_Pi"}));
    // The argument chooses between a list of four types, without the two S-shaped ones, and the
    // full six.
    EXPECT_EQ(TiposFuncionDialogo(false).size(), 6u);
    EXPECT_EQ(TextoUniverso(TDominio(-2.5, 1e20)), "[-2.5,1E20]");
}

TEST(UEditorFis, VariablesNuevas)
{
    TFIS f;
    EXPECT_EQ(AgregarVariableNueva(f, true), "NUEVA_ENTRADA_1");
    EXPECT_EQ(AgregarVariableNueva(f, true), "NUEVA_ENTRADA_2");
    EXPECT_EQ(AgregarVariableNueva(f, true), "NUEVA_ENTRADA_3");
    EXPECT_EQ(AgregarVariableNueva(f, false), "NUEVA_SALIDA_1");
    // The number in a default name is the count of variables on that side plus one. With two
    // inputs left, the next name is again number 3; it is taken, so the call returns an empty text
    // and adds nothing.
    f.BorrarVariableLinguistica("NUEVA_ENTRADA_2");
    EXPECT_EQ(AgregarVariableNueva(f, true), "");  // NUEVA_ENTRADA_3 is there
    EXPECT_EQ(f.VariablesDeEntrada().Count(), 2);

    const TVariableLinguistica& v = *f.VariablesDeEntrada().get(0);
    EXPECT_EQ(TextoUniverso(v.dominio()), "[0,100]");
    ASSERT_EQ(v.ListaConjuntoBorroso().Count(), 3);
    // The outer sets reach 25 past each edge, which makes their degree exactly 1 at 0 and at 100.
    EXPECT_EQ(v.ListaConjuntoBorroso().Get(0)->Parametros(), "[-25,0,25,50]");
    EXPECT_EQ(v.ListaConjuntoBorroso().Get(2)->Parametros(), "[50,75,100,125]");
    // An input gets a fuzzifier with one point, which means the value is taken as it is; an output
    // has none.
    ASSERT_NE(v.difusor(), nullptr);
    EXPECT_EQ(v.difusor()->numeroPuntosEvaluacion(), 1);
    EXPECT_EQ(f.VariablesDeSalida().get(0)->difusor(), nullptr);
    // What was added evaluates at once.
    f.AgregarRegla("NUEVA_ENTRADA_1 ES CONJUNTO_2 ENTONCES NUEVA_SALIDA_1 ES CONJUNTO_3");
    TListaUnidad salida;
    EXPECT_TRUE(f.Evaluar({"NUEVA_ENTRADA_1"}, {50}, salida));
}

TEST(UEditorFis, UnaVariableConElNombreDado)
{
    // An element linked into the fuzzy element becomes an input ready to edit and to run.
    TFIS f;
    // The name is trimmed and put in capitals first, so "presion" below counts as a repeat and
    // returns an empty text.
    EXPECT_EQ(AgregarVariableNueva(f, true, " Presion "), "PRESION");
    EXPECT_EQ(AgregarVariableNueva(f, true, "presion"), "");
    EXPECT_EQ(AgregarVariableNueva(f, false, "Alarma"), "ALARMA");
    // PRESION counts towards the number, so the first default name given here ends in 2.
    EXPECT_EQ(AgregarVariableNueva(f, true), "NUEVA_ENTRADA_2");
    const TVariableLinguistica& v = *f.VariablesDeEntrada().get("PRESION");
    EXPECT_EQ(TextoUniverso(v.dominio()), "[0,100]");
    EXPECT_EQ(v.ListaConjuntoBorroso().Count(), 3);
    ASSERT_NE(v.difusor(), nullptr);
    f.AgregarRegla("PRESION ES CONJUNTO_3 ENTONCES ALARMA ES CONJUNTO_3");
    TListaUnidad salida;
    // 90 lies on the flat top of CONJUNTO_3, [50,75,100,125], so the rule fires fully and pulls
    // ALARMA above the middle. ASSERT is needed because the next line reads the first output.
    ASSERT_TRUE(f.Evaluar({"PRESION", "NUEVA_ENTRADA_2"}, {90, 0}, salida));
    EXPECT_GT(salida.Get(0).valor(), 50);
}

TEST(UEditorFis, BotonesDeVariableYDeConjunto)
{
    TFIS f;
    ConstruirVentilador(f);
    const TVariableLinguistica& temp = *f.VariablesDeEntrada().get("TEMP");
    // The button needs both a real difference from the stored variable and a universe text that
    // can be read. TEMPERATURA with "0,100" stays disabled: the name is new but the brackets are
    // missing.
    const struct {
        const char* Nombre;
        const char* Universo;
        bool Habilitado;
    } variables[] = {
        {"TEMP", "[0,100]", false}, {"TEMPERATURA", "[0,100]", true}, {"TEMP", "[0,120]", true},
        {"TEMP", "[0,,100]", false}, {"TEMPERATURA", "0,100", false}, {"TEMP", "[a,100]", false},
    };
    for (const auto& c : variables) {
        SCOPED_TRACE(std::string(c.Nombre) + c.Universo);
        EXPECT_EQ(ModificarVariableHabilitado(temp, c.Nombre, c.Universo), c.Habilitado);
    }

    const std::vector<std::string> combo = {"FRIA", "CALIENTE"};
    // Seleccion is the position of the typed name in combo, so CALIENTE gives 1; TIBIA is not
    // there and keeps the 0 passed in. Agregar needs an unused name, while Modificar needs some
    // difference in name, parameters or type. The first row repeats the stored set exactly, so
    // both are off.
    const struct {
        const char* Nombre;
        const char* Parametros;
        const char* Tipo;
        int Seleccion;
        bool Agregar, Doble, Modificar;
    } conjuntos[] = {
        {"CALIENTE", "[30,70,100]", "Triangular", 1, false, true, false},
        {"CALIENTE", "[30,70,90]", "Triangular", 1, false, true, true},
        {"CALIENTE", "[30,70,100]", "Singleton", 1, false, true, true},
        {"TIBIA", "[30,70,100]", "Triangular", 0, true, true, true},
    };
    for (const auto& c : conjuntos) {
        SCOPED_TRACE(c.Nombre);
        const TBotonesConjunto b =
            BotonesConjunto(&temp, combo, 0, false, c.Nombre, c.Parametros, c.Tipo);
        EXPECT_EQ(b.Seleccion, c.Seleccion);
        EXPECT_EQ(b.Agregar, c.Agregar);
        EXPECT_EQ(b.Doble, c.Doble);
        EXPECT_EQ(b.Modificar, c.Modificar);
    }
    // A variable without sets: "&Agregar" keeps its state.
    TVariableLinguistica vacia;
    EXPECT_FALSE(BotonesConjunto(&vacia, {}, -1, false, "X", "[1]", "Singleton").Agregar);
    EXPECT_TRUE(BotonesConjunto(&vacia, {}, -1, true, "X", "[1]", "Singleton").Agregar);
    // An empty name turns the button off even when it was on before.
    EXPECT_FALSE(BotonesConjunto(&vacia, {}, -1, true, "", "[1]", "Singleton").Agregar);
}

/// Each change an editor makes, on the fan system with a negated rule and the centre of mass:
/// the outputs before saving equal those of the same system saved and read again, to the bit.
TEST(UEditorFis, CadaCambioDaLoMismoQueGuardadoYReleido)
{
    // Each case runs on its own engine, so the edits do not build on one another.
    const struct {
        const char* Nombre;
        std::function<void(TFIS&)> Cambiar;
    } casos[] = {
        {"borrar un conjunto de una regla negada",
         [](TFIS& f) { (void)f.BorrarConjunto("VENTILADOR", "LENTO"); }},
        {"borrar una variable", [](TFIS& f) { f.BorrarVariableLinguistica("HUMEDAD"); }},
        {"una regla que no entra",
         [](TFIS& f) {
             // The first consequent is valid and negated, and the second names a set that does not
             // exist. The rule fails after a good part, and nothing of that part may remain on
             // MEDIO.
             EXPECT_NE(CodigoDe([&] {
                           f.AgregarRegla("TEMP ES FRIA ENTONCES VENTILADOR NO ES MEDIO,"
                                          "VENTILADOR ES NADA");
                       }),
                       0);
         }},
        {"renombrar un conjunto en sus tres formas",
         [](TFIS& f) {
             // Adds a mention after ES NO to the plain one in the base rules; the rename must
             // reach the name in each of them.
             f.AgregarRegla("HUMEDAD ES SECA ENTONCES VENTILADOR ES NO RAPIDO");
             ASSERT_TRUE(f.ModificarConjunto("VENTILADOR", false, "RAPIDO", "Triangular",
                                             "[5,8,10]", "VELOZ"));
             for (const std::string& r : Reglas(f))
                 EXPECT_EQ(r.find("RAPIDO"), std::string::npos) << r;
         }},
        {"otra t-norma", [](TFIS& f) { f.SetTNorma(TipoT_Norma::TN_Producto); }},
        {"otra implicacion", [](TFIS& f) { f.SetImplicacion(TipoImplicacion::IMP_Producto); }},
        {"agregar sobre un conjunto de salida",
         [](TFIS& f) {
             // The lower-case name matches the LENTO already there, so this works on an existing
             // set that rules refer to.
             EXPECT_TRUE(AgregarConjunto(f, "VENTILADOR", false, "Triangular", "[1,3,6]", "lento"));
         }},
        {"agregar un conjunto de salida",
         [](TFIS& f) {
             EXPECT_TRUE(AgregarConjunto(f, "VENTILADOR", false, "Trapezoidal", "[6,8,9,10]",
                                         "TOPE"));
             f.AgregarRegla("TEMP ES CALIENTE ENTONCES VENTILADOR ES TOPE");
         }},
        {"arrastrar un conjunto de salida",
         [](TFIS& f) {
             TConjunto* c = f.VariablesDeSalida().get("VENTILADOR")->getConjunto("MEDIO");
             // The drag changes the set directly instead of going through an engine method, so the
             // engine's lock is held around it; it is released when the lambda returns.
             const auto cerrojo = f.Cerrojo();
             c->trasladarConjunto(5.0, 6.5);
         }},
        {"otro universo de salida",
         [](TFIS& f) {
             ASSERT_TRUE(f.ModificarVariableLinguistica("VENTILADOR", false, "VENTILADOR",
                                                        "[0,12]"));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // Declared before the engine, so it is destroyed after it and receives the messages in
        // between.
        TPuertoFis puerto;
        TFIS f;
        ConstruirVentilador(f);
        f.AgregarRegla("TEMP ES CALIENTE ENTONCES VENTILADOR NO ES LENTO");
        f.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
        (void)Salidas(f);  // prepared before the change, as in the editor
        c.Cambiar(f);
        // No explicit preparation comes after the change: the edit itself, or the next evaluation,
        // has to bring the engine up to date.
        const std::vector<double> antes = Salidas(f);
        // Two empty vectors would compare equal and hide a system that no longer evaluates. This
        // also covers the case that deletes HUMEDAD, a name Salidas goes on passing as input.
        EXPECT_FALSE(antes.empty());
        // Exact comparison of doubles is intended: both engines must do the same arithmetic on the
        // same data.
        EXPECT_EQ(antes, SalidasReleido(f));
    }
}

TEST(UEditorFis, AgregarNoRenombraNiCambiaElUniverso)
{
    TFIS f;
    ConstruirVentilador(f);
    // A wrong parameter count, an unknown type and a blank name each raise their own code, whereas
    // an unknown variable just returns false. The count of 2 afterwards shows that none of the
    // four calls left a set behind.
    EXPECT_EQ(CodigoDe([&] { (void)AgregarConjunto(f, "TEMP", true, "Triangular", "[1,2]", "X"); }),
              1062);
    EXPECT_EQ(CodigoDe([&] { (void)AgregarConjunto(f, "TEMP", true, "Campana", "[1,2]", "X"); }),
              1077);
    EXPECT_EQ(CodigoDe([&] { (void)AgregarConjunto(f, "TEMP", true, "Triangular", "[1,2,3]", " "); }),
              1076);
    EXPECT_FALSE(AgregarConjunto(f, "PRESION", true, "Triangular", "[1,2,3]", "X"));
    EXPECT_EQ(f.VariablesDeEntrada().get("TEMP")->ListaConjuntoBorroso().Count(), 2);
    ASSERT_TRUE(AgregarConjunto(f, "TEMP", true, "Triangular", "[40,60,80]", "tibia"));
    const TVariableLinguistica& temp = *f.VariablesDeEntrada().get("TEMP");
    // The new set must not alter its variable: name and universe are as built, and the set is
    // stored in capitals.
    EXPECT_EQ(temp.nombreVariableLinguistica(), "TEMP");
    EXPECT_EQ(TextoUniverso(temp.dominio()), "[0,100]");
    ASSERT_NE(temp.getConjunto("TIBIA"), nullptr);
    EXPECT_EQ(Reglas(f).size(), 4u);
}

TEST(UEditorFis, UnaReglaLargaSinEntoncesSeRechazaPronto)
{
    TFIS f;
    ConstruirVentilador(f);
    std::string larga;
    // Builds more than 13,000 valid conditions without the ENTONCES that ends them. No time is
    // measured, so a parser that retries at each condition would show up as a very slow test.
    while (larga.size() < 200000)
        larga += "TEMP ES FRIA Y ";
    larga += "HUMEDAD ES SECA";
    EXPECT_EQ(CodigoDe([&] { f.AgregarRegla(larga); }), 1070);
    EXPECT_EQ(Reglas(f).size(), 4u);
}

// Sets the engine takes though no user means them are named before they are made; sets that
// reach past the universe in part, as a new variable's do, are not.
TEST(UEditorFis, AvisoDeUnConjuntoSinSentidoEnSuUniverso)
{
    struct Caso {
        const char* Tipo;
        const char* Parametros;
        const char* Aviso;  // a piece of the warning; "" for none
    };
    // Touching the universe at a foot does not count as being inside: [-50,-25,0] has degree 0 at
    // 0 and is warned about, while the singleton [100] sits on the edge and is accepted. One
    // vertical side is fine, as in [0,0,30], but no width at all is not. For Tipo_Pi the first
    // number is a width, so -10 puts the points in falling order.
    const Caso casos[] = {
        {"Triangular", "[25,50,75]", ""},
        {"Trapezoidal", "[-25,0,25,50]", ""},
        {"Trapezoidal", "[50,75,100,125]", ""},
        {"Triangular", "[0,0,30]", ""},
        {"Singleton", "[50]", ""},
        {"Singleton", "[100]", ""},
        {"Tipo_S", "[20,80]", ""},
        {"Tipo_Pi", "[10,50]", ""},
        {"Triangular", "[200,250,300]", "fuera del universo [0,100]"},
        {"Triangular", "[-50,-25,0]", "fuera del universo"},
        {"Trapezoidal", "[100,120,130,140]", "fuera del universo"},
        {"Singleton", "[150]", "fuera del universo"},
        {"Singleton", "[-0.5]", "fuera del universo"},
        {"Triangular", "[50,50,50]", "no tiene ancho"},
        {"Trapezoidal", "[10,10,10,10]", "no tiene ancho"},
        {"Triangular", "[60,50,40]", "no van de menor a mayor"},
        {"Trapezoidal", "[0,30,20,40]", "no van de menor a mayor"},
        {"Tipo_S", "[80,20]", "no van de menor a mayor"},
        {"Tipo_Pi", "[-10,50]", "no van de menor a mayor"},
        // What the engine refuses it refuses with its own message.
        {"Tipo_Pi", "[0,50]", ""},
        {"Triangular", "[1,2]", ""},
        {"Cuadrado", "[1,2]", ""},
        {"Triangular", "1,2,3", ""},
    };
    const TDominio universo(0, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.Tipo) + " " + c.Parametros);
        const std::string aviso = AvisoConjunto(c.Tipo, c.Parametros, "alto", universo);
        // An empty expectation demands no warning at all, not merely a different one.
        if (*c.Aviso == 0) {
            EXPECT_EQ(aviso, "");
            continue;
        }
        EXPECT_NE(aviso.find(c.Aviso), std::string::npos) << aviso;
        // The warning must quote the set as the user will see it, with the name in capitals and
        // the parameters as typed: "ALTO [150]".
        EXPECT_NE(aviso.find(std::string("ALTO ") + c.Parametros), std::string::npos) << aviso;
    }
}

} // namespace
