/*
 * Checks the base of the evaluation elements and the lists that hold them: lookup by name, changes
 * to the order, initial-value flags, and the two ways of speeding up lookups. TElementoPrueba
 * supplies the storage that the base leaves to its descendants, and the ListaConNombres fixture
 * fills a list with four of them, one name repeated. The lists only borrow their elements, which
 * the fixture or the test itself owns. The index tests treat the plain walk through the list as
 * the reference: an index or a shared set of names may change how an answer is found, but not the
 * answer.
 */
#include "Motor/UElementosEvaluacionBase.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// An element with stored values, standing for the concrete kinds.
class TElementoPrueba : public TCustomElementoEvaluacion {
public:
    // The name and dimension go through the setters, so the base's flags and both value vectors
    // already have their size when the constructor ends.
    TElementoPrueba(const std::string& Nombre, int32_t Dimension)
    {
        SetNombre(Nombre);
        SetDimension(Dimension);
    }
    void SetDefinicion(const std::string& Value) override { FDefinicion = Value; }
    double GetValor(int32_t Indice) const override { return FValores.at(Indice); }
    int32_t GetDimension() const override { return static_cast<int32_t>(FValores.size()); }
    double GetValorInicial(int32_t Indice) const override { return FIniciales.at(Indice); }
    // The at() call throws on a bad index before the flag is touched, so a failed write leaves
    // both the value and its flag as they were.
    void SetValorInicial(int32_t Indice, double Value) override
    {
        FIniciales.at(Indice) = Value;
        Tiene_valor_inicial[static_cast<size_t>(Indice)] = true; // checked by at() above
    }
    void SetDimension(int32_t Value) override
    {
        // The base goes first because it settles the number of flags, and the two vectors then
        // copy that size. A dimension of -4 ends as 0 flags and 0 values this way, without a
        // negative number ever reaching resize.
        TCustomElementoEvaluacion::SetDimension(Value);
        FValores.resize(Tiene_valor_inicial.size());
        FIniciales.resize(Tiene_valor_inicial.size());
    }
    void SetValor(int32_t Indice, double Value) override { FValores.at(Indice) = Value; }
    void SetNombre(const std::string& Value) override { FNombre = Value; }

    // Copies the protected flags into a plain vector that a test can compare in one go.
    std::vector<bool> Banderas() const
    {
        return std::vector<bool>(Tiene_valor_inicial.begin(), Tiene_valor_inicial.end());
    }

private:
    std::vector<double> FValores;
    std::vector<double> FIniciales;
};

using TListaPrueba = TListaEvaluacionDe<TElementoPrueba>;

// NIVEL twice (the first wins), a name with a capital letter beyond a-z.
class ListaConNombres : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two NIVEL entries differ in dimension, 3 and 5, so an answer tells which of them was
        // found. The name with \xD1 is split in two literals because the A after it is a
        // hexadecimal digit and would be read as part of the escape.
        for (auto [nombre, dimension] : {std::pair<const char*, int32_t>{"NIVEL", 3},
                                         {"FLUJO_1", 1},
                                         {"\xD1"
                                          "ANDU",
                                          2},
                                         {"NIVEL", 5}}) {
            FElementos.push_back(std::make_unique<TElementoPrueba>(nombre, dimension));
            FLista.Add(FElementos.back().get());
        }
    }
    // Declared before the list, so it is destroyed after it and the borrowed pointers stay valid
    // as long as the list exists. The elements live on the heap, so growth of this vector does not
    // move them.
    std::vector<std::unique_ptr<TElementoPrueba>> FElementos;
    TListaPrueba FLista;
};

} // namespace

// The two lookups follow different rules. IndiceDe folds a-z, so "nivel" gives 0, while
// DimensionDe wants the exact name and gives 0 for "nivel", the same result as for a name that is
// not there. A dimension of 0 therefore does not prove that IndiceDe would fail.
TEST_F(ListaConNombres, IndiceDeIgnoraMayusculasAZYDimensionDeComparaExacto)
{
    struct Caso {
        const char* Nombre;
        int Indice;
        int32_t Dimension;
    };
    const Caso casos[] = {
        {"NIVEL", 0, 3},
        {"nivel", 0, 0},
        {"Nivel", 0, 0},
        {"flujo_1", 1, 0},
        {"FLUJO_1", 1, 1},
        {"\xD1"
         "ANDU",
         2, 2},
        {"\xD1"
         "andu",
         2, 0},
        {"\xF1"
         "ANDU",
         -1, 0}, // ñ is not Ñ: only a-z change case
        {"NIVEL ", -1, 0},
        {"", -1, 0},
        {"X", -1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(FLista.IndiceDe(c.Nombre), c.Indice);
        EXPECT_EQ(FLista.DimensionDe(c.Nombre), c.Dimension);
    }
    TListaPrueba vacia;
    EXPECT_EQ(vacia.IndiceDe("NIVEL"), -1);
    EXPECT_EQ(vacia.DimensionDe("NIVEL"), 0);
}

TEST_F(ListaConNombres, IndicesFueraDeLaListaSonErroresDeProgramacion)
{
    TElementoPrueba otro("OTRO", 1);
    // Runs the action and compares the exact text of the error. Coming back without an exception
    // is a failure too, and an exception of another type is not caught here, so the test fails on
    // it.
    const auto esperaFallo = [](auto Accion, const char* Texto) {
        try {
            Accion();
            ADD_FAILURE() << "no error";
        } catch (const TErrorProgramacion& e) {
            EXPECT_STREQ(e.what(), Texto);
        }
    };
    const char* const kTexto = "El Index suministrado sobrepasa los limites de la lista";
    esperaFallo([&] { (void)FLista.Get(-1); }, kTexto);
    esperaFallo([&] { (void)FLista.Get(FLista.Count()); }, kTexto);
    // The qualified call goes straight to the base list's Get, which has to check the range by
    // itself.
    esperaFallo([&] { (void)FLista.TCustomListaElementosEvaluacion::Get(4); }, kTexto);
    esperaFallo([&] { FLista.Put(-1, &otro); }, kTexto);
    esperaFallo([&] { FLista.Put(4, &otro); }, kTexto);
    esperaFallo([&] { FLista.Delete(4); }, kTexto);
    esperaFallo([&] { FLista.Insert(5, &otro); }, kTexto);
    esperaFallo([&] { FLista.Add(nullptr); }, "Error Programacion: elemento de evaluacion nulo");
    esperaFallo([&] { FLista.Put(0, nullptr); }, "Error Programacion: elemento de evaluacion nulo");
    // A refused call must leave the list intact: still four entries, with the first one not
    // replaced by the null.
    EXPECT_EQ(FLista.Count(), 4);
    EXPECT_EQ(FLista.Get(0), FElementos[0].get());
}

TEST_F(ListaConNombres, PonerInsertarYQuitarMantienenElOrden)
{
    TElementoPrueba otro("OTRO", 1);
    // The order from here on: Put gives NIVEL, OTRO, ÑANDU, NIVEL; Insert puts FLUJO_1 in front,
    // so OTRO moves to 2, where Remove finds it. The second Remove returns -1 instead of failing,
    // and Delete(0) takes FLUJO_1 out again.
    FLista.Put(1, &otro);
    EXPECT_EQ(FLista.Get(1), &otro);
    EXPECT_EQ(FLista.IndiceDe("otro"), 1);
    FLista.Insert(0, FElementos[1].get());
    EXPECT_EQ(FLista.IndexOf(FElementos[1].get()), 0);
    EXPECT_EQ(FLista.Remove(&otro), 2);
    EXPECT_EQ(FLista.Remove(&otro), -1);
    FLista.Delete(0);
    std::vector<std::string> nombres;
    FLista.GenerarTStringsConNombres(nombres);
    EXPECT_EQ(nombres, (std::vector<std::string>{"NIVEL",
                                                 "\xD1"
                                                 "ANDU",
                                                 "NIVEL"}));
    // Clearing drops the pointers only; the elements still belong to FElementos.
    FLista.Clear();
    EXPECT_EQ(FLista.Count(), 0);
}

TEST_F(ListaConNombres, NombresEnOrdenReemplazanLasLineas)
{
    // Starts with five lines, one more than the list has names, so a leftover at the end would
    // show.
    std::vector<std::string> nombres = {"viejo", "otro", "mas", "y mas", "sobran"};
    FLista.GenerarTStringsConNombres(nombres);
    EXPECT_EQ(nombres, (std::vector<std::string>{"NIVEL", "FLUJO_1",
                                                 "\xD1"
                                                 "ANDU",
                                                 "NIVEL"}));
    // An empty list also replaces the lines, leaving none.
    TListaPrueba().GenerarTStringsConNombres(nombres);
    EXPECT_TRUE(nombres.empty());
}

TEST_F(ListaConNombres, LasVistasLeenPorLaListaBase)
{
    FElementos[0]->SetValor(2, 7.5);
    FLista.VariablesSimulacion.Tiempo = 4;
    // Reads through a constant reference to the base list, as code that does not know the element
    // type would. Valor and Dimension come from the base element and must reach the values stored
    // in TElementoPrueba.
    const TCustomListaElementosEvaluacion& vista = FLista;
    const int i = vista.IndiceDe("nivel");
    EXPECT_EQ(vista.Get(i)->Valor(2), 7.5);
    EXPECT_EQ(vista.Get(i)->Dimension(), 3);
    EXPECT_EQ(vista.VariablesSimulacion.Tiempo, 4);
}

// The list is declared without an initializer, so the zeros have to come from the type itself; a
// plain number left unset would hold an arbitrary value.
TEST(UElementosEvaluacionBase, ListaNuevaSinVariablesDeSimulacion)
{
    const TListaElementosEvaluacion lista;
    const TVariablesSimulacion& v = lista.VariablesSimulacion;
    EXPECT_EQ(lista.Count(), 0);
    for (double campo : {v.Tiempo, v.Paso, v.PasoGrabacion, v.PosicionInicial, v.PosicionFinal,
                         v.PosicionInicialGrabacion})
        EXPECT_EQ(campo, 0.0);
    EXPECT_EQ(v.Iteraciones, 0);
}

TEST(UElementosEvaluacionBase, BanderasDeValorInicialSiguenLaDimension)
{
    TElementoPrueba e("A", 2);
    EXPECT_EQ(e.Banderas(), (std::vector<bool>{false, false}));
    e.SetValorInicial(1, 9);
    EXPECT_EQ(e.ValorInicial(1), 9);
    // Growing keeps the flags already set and adds cleared ones: false, true becomes false, true,
    // false.
    e.SetDimension(3);
    EXPECT_EQ(e.Banderas(), (std::vector<bool>{false, true, false}));
    e.QuitarValorInicial();
    EXPECT_EQ(e.Banderas(), (std::vector<bool>{false, false, false}));
    e.SetDimension(0);
    EXPECT_TRUE(e.Banderas().empty());
    // A negative dimension counts as 0 and raises no error.
    e.SetDimension(-4);
    EXPECT_TRUE(e.Banderas().empty());
    EXPECT_FALSE(e.VerificandoEcuaciones());
    e.SetVerificandoEcuaciones(true);
    EXPECT_TRUE(e.VerificandoEcuaciones());
}

// Valor_Anterior answers to teInicial, a pair that the names alone would not suggest, so these
// matches are fixed here one by one.
TEST(UElementosEvaluacionBase, TipoDelElementoDelModeloPorOrdinal)
{
    const std::pair<TTipoElemento, TTipoElementoEvaluador> casos[] = {
        {TTipoElemento::Parametro, teParametro},
        {TTipoElemento::Nivel, teNivel},
        {TTipoElemento::Valor_Anterior, teInicial},
        {TTipoElemento::FIS, teFis},
        {TTipoElemento::SalidaFis, teSalidaFis},
        {TTipoElemento::RetardoMaterial, teRetardoMaterial},
        {TTipoElemento::FlujoOutRM, teFlujoOutRM},
    };
    for (auto [modelo, evaluacion] : casos)
        EXPECT_EQ(TipoElementoEvaluador(modelo), evaluacion);
}

// Indexing is an optimization that must not be visible in the answers. Each change starts from a
// freshly indexed list; the answers right after it are kept, the list is indexed again, and the
// new answers must be identical.
TEST_F(ListaConNombres, ElIndiceDaLasMismasRespuestasYSeDescartaConCadaCambioSalvoAgregar)
{
    // Each lookup answered walking the list and through the index.
    const auto respuestas = [this] {
        std::vector<int> r;
        for (const char* nombre : {"NIVEL", "nivel", "FLUJO_1", "flujo_1",
                                   "\xD1"
                                   "ANDU",
                                   "OTRO", "X", ""}) {
            r.push_back(FLista.IndiceDe(nombre));
            // Buscar returns an element, so it is turned into a position, with -1 for none, to fit
            // in the same vector as the other answers.
            const TElementoPrueba* e = FLista.Buscar(nombre);
            r.push_back(e == nullptr ? -1 : FLista.IndexOf(e));
            r.push_back(FLista.DimensionDe(nombre));
        }
        return r;
    };
    TElementoPrueba otro("OTRO", 7);
    // After Put(0) the first NIVEL is gone, so the name must now give index 3 and dimension 5; an
    // index left from before would still give 0 and 3.
    const std::function<void()> cambios[] = {
        [] {},
        [&] { FLista.Add(&otro); },
        [&] { FLista.Insert(0, &otro); },
        [&] { FLista.Put(0, &otro); }, // the first NIVEL goes: the second answers
        [&] { FLista.Delete(0); },
        [&] { (void)FLista.Remove(FElementos[1].get()); },
        [&] { FLista.Clear(); },
    };
    for (size_t c = 0; c < std::size(cambios); ++c) {
        SCOPED_TRACE(c);
        // Undoes the change of the previous round. Clear also discards the index, so Indexar has
        // to come after the elements are back.
        FLista.Clear(); // the four elements again
        for (auto& e : FElementos)
            FLista.Add(e.get());
        FLista.Indexar();
        cambios[c]();
        EXPECT_EQ(FLista.Indexada(), c <= 1); // an append keeps it: its name is walked to
        // Must be taken before the next Indexar. From the third change on, no index exists at this
        // point and the answers come from walking the list.
        const std::vector<int> andando = respuestas();
        FLista.Indexar();
        EXPECT_EQ(respuestas(), andando);
    }
    EXPECT_EQ(FLista.Buscar("nivel"), nullptr) << "names are looked up as held, in capitals";
}

// Engines that build one model side by side look names up in one set of names foreseen for
// their lists. Whatever was foreseen (the list's names, a part of them, more, others, none), a
// list reading them answers every lookup as a list indexing its own names, as it is built entry
// by entry and after any change; it keeps reading them only while its entries are those.
TEST_F(ListaConNombres, LosNombresComunesDanLasMismasRespuestasQueElIndicePropio)
{
    // Takes the list as a parameter so that the same questions can be put to both lists; EXTRA is
    // foreseen in one case but held by neither list.
    const auto respuestas = [](const TListaPrueba& Lista) {
        std::vector<int> r;
        for (const char* nombre : {"NIVEL", "FLUJO_1",
                                   "\xD1"
                                   "ANDU",
                                   "OTRO", "EXTRA", ""}) {
            r.push_back(Lista.IndiceDe(nombre));
            r.push_back(Lista.DimensionDe(nombre));
        }
        return r;
    };
    const std::string nandu = "\xD1"
                              "ANDU";
    struct Caso {
        const char* Que;
        std::vector<std::string> Previstos;
        bool Lee; // still reads them once built
    };
    // Foreseeing more names than needed does no harm, since the four entries still match the first
    // four. With two names the list outgrows them, and in "otros" the second entry is FLUJO_1
    // where OTRO was foreseen, so the list stops reading them.
    const Caso casos[] = {
        {"los de la lista", {"NIVEL", "FLUJO_1", nandu, "NIVEL"}, true},
        {"mas", {"NIVEL", "FLUJO_1", nandu, "NIVEL", "EXTRA"}, true},
        {"menos", {"NIVEL", "FLUJO_1"}, false},
        {"otros", {"NIVEL", "OTRO", nandu, "NIVEL"}, false},
        {"ninguno", {}, false},
    };
    TElementoPrueba otro("OTRO", 7);
    const std::function<void(TListaPrueba&)> cambios[] = {
        [](TListaPrueba&) {},
        [&](TListaPrueba& L) { L.Add(&otro); },
        [&](TListaPrueba& L) { L.Insert(0, &otro); },
        [&](TListaPrueba& L) { L.Delete(0); },
        [](TListaPrueba& L) { L.Clear(); },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Que);
        // One constant set serves the lists of all the rounds of a case, so no list can alter what
        // the next one reads. Its count includes the repeated NIVEL: 4 for the list's own names.
        const auto comunes = std::make_shared<const TListaPrueba::TNombresComunes>(c.Previstos);
        EXPECT_EQ(comunes->Count(), static_cast<int>(c.Previstos.size()));
        for (size_t k = 0; k < std::size(cambios); ++k) {
            SCOPED_TRACE(k);
            TListaPrueba propia, leyendo;
            leyendo.SetNombresComunes(comunes);
            // Both are indexed while still empty, so each entry that follows is an append to a
            // list that already has its index.
            propia.Indexar();
            leyendo.Indexar();
            // Built as the manager builds: each entry appended, then indexed.
            for (auto& e : FElementos) {
                propia.Add(e.get());
                leyendo.Add(e.get());
                // Asked before IndexarAgregados on purpose: the entry just added is not yet
                // indexed, but it must already be found.
                EXPECT_EQ(respuestas(leyendo), respuestas(propia)) << "sin indexar lo agregado";
                propia.IndexarAgregados();
                leyendo.IndexarAgregados();
                EXPECT_EQ(respuestas(leyendo), respuestas(propia));
            }
            // Checked before the change, because a change may also end the reading of the common
            // names.
            EXPECT_EQ(leyendo.LeeNombresComunes(), c.Lee);
            // Both lists get the same change, so the one with its own index remains a valid
            // reference. After Delete(0), for example, NIVEL must give index 2 and dimension 5 in
            // both.
            cambios[k](propia);
            cambios[k](leyendo);
            EXPECT_EQ(respuestas(leyendo), respuestas(propia)) << "cambiada";
            // Indexing again must also work for a list whose entries no longer match the foreseen
            // names, as after the insertion of OTRO at the front.
            propia.Indexar();
            leyendo.Indexar();
            EXPECT_EQ(respuestas(leyendo), respuestas(propia)) << "indexada otra vez";
        }
    }
}
