/*
 * Exercises the factory that builds model elements without a diagram, and the saving and loading
 * of the projects that hold them. A test gives an empty project to the factory with
 * SetDatosProyecto, then calls Crear, which adds the new element to the project's list; creation
 * order is therefore list order, and the fixed indices used after loading depend on it. The
 * project is then written to memory, rewound and read into a second project, and the two lists are
 * compared by type and name. Pointers between elements, connections and fuzzy systems are checked
 * apart, because that comparison does not see them.
 */
#include "Comunes/UCreadorDinamico.h"

#include "ApoyoProyecto.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "nucleo/Fis/ApoyoFis.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// What is compared of an element when the two sides are different objects. The defaulted equality
// compares type and name, and the vector comparisons in the tests rely on it.
struct TVisto {
    TTipoElemento Tipo;
    std::string Nombre;
    bool operator==(const TVisto&) const = default;
};

// Keeps list order, so comparing two results checks order and count as well as content. Only type
// and name are taken: a clone pointing at the wrong original would still compare equal.
std::vector<TVisto> Vistos(const TListaElementosDinamico& L)
{
    std::vector<TVisto> r;
    for (int i = 0; i < L.Count(); ++i)
        r.push_back({L.Get(i)->Tipo(), L.Get(i)->Identificador()});
    return r;
}

TEST(UCreadorDinamico, CreaCadaTipoDelModeloConSuNombreYSinDiagrama)
{
    auto datos = ProyectoVacio();
    TCreadorElementosDinamicos f;
    f.SetDatosProyecto(datos.get());
    // A null from Crear stays null through the cast, so a refused kind shows up in the assertions
    // below instead of being dereferenced here.
    auto crear = [&f](TTipoElemento Tipo, TElemento* Origen = nullptr) {
        return dynamic_cast<TElemento*>(f.Crear(Tipo, 100, 100, Origen));
    };
    TElemento* p = crear(TTipoElemento::Parametro);
    TElemento* n = crear(TTipoElemento::Nivel);
    // A flow is created with the level it leaves as its origin; the channel's origin is checked
    // against n further down.
    auto* flujo = dynamic_cast<TFlujoDinamico*>(crear(TTipoElemento::Flujo, n));
    TElemento* a = crear(TTipoElemento::Auxiliar);
    for (TTipoElemento t : {TTipoElemento::Retardo, TTipoElemento::Multiplicador,
                            TTipoElemento::Exogena, TTipoElemento::Valor_Anterior})
        ASSERT_NE(crear(t), nullptr) << int(t);
    auto* sub = dynamic_cast<TSubmodeloDinamico*>(crear(TTipoElemento::Submodelo));
    TElemento* clon = crear(TTipoElemento::Clon, p);
    TElemento* rm = crear(TTipoElemento::RetardoMaterial);
    TElemento* salida = crear(TTipoElemento::FlujoOutRM, rm);
    auto* fis = dynamic_cast<TFisDinamico*>(crear(TTipoElemento::FIS));
    // Must come before the expectations that follow, which dereference these pointers.
    ASSERT_TRUE(p && n && flujo && a && sub && clon && rm && salida && fis);
    EXPECT_NE(fis->ComponenteFIS(), nullptr);
    EXPECT_EQ(flujo->Canal()->Origen(), n);
    EXPECT_EQ(clon->Original(), p);
    ASSERT_NE(sub->DatosProyecto(), nullptr);
    EXPECT_NE(sub->ListaElementos(), nullptr);
    // Model classes only: nothing of the diagram.
    EXPECT_EQ(typeid(*p), typeid(TParametroDinamico));
    // typeid compares the exact dynamic class, so a class derived from TRetardoDinamico would fail
    // here although a dynamic_cast would accept it.
    EXPECT_EQ(typeid(*rm), typeid(TRetardoDinamico));

    // Every expected name ends in 1, even where two entries share a listed type: numbering does
    // not run on from Retardo to RetardoMaterial. The clone has no name of its own and shows that
    // of its original, the parameter.
    const auto primero = [](TTipoElemento T) { return std::string(PrefijoNombreElemento(T)) + "1"; };
    using T = TTipoElemento;
    // A material delay and its output flow are a delay and a flow to the model, named as theirs.
    const std::vector<TVisto> esperado = {
        {T::Parametro, primero(T::Parametro)},
        {T::Nivel, primero(T::Nivel)},
        {T::Flujo, primero(T::Flujo)},
        {T::Auxiliar, primero(T::Auxiliar)},
        {T::Retardo, primero(T::Retardo)},
        {T::Multiplicador, primero(T::Multiplicador)},
        {T::Exogena, primero(T::Exogena)},
        {T::Valor_Anterior, primero(T::Valor_Anterior)},
        {T::Submodelo, primero(T::Submodelo)},
        {T::Clon, primero(T::Parametro)},
        {T::Retardo, primero(T::RetardoMaterial)},
        {T::Flujo, primero(T::FlujoOutRM)},
        {T::FIS, primero(T::FIS)},
    };
    EXPECT_EQ(Vistos(*datos->ListaElementos()), esperado);

    // Links, sectors and the influence kinds are made elsewhere; nothing joins the lists.
    for (TTipoElemento t : {TTipoElemento::Informacion, TTipoElemento::Sector,
                            TTipoElemento::ElementoI, TTipoElemento::Nube})
        EXPECT_EQ(f.Crear(t, 0, 0, p), nullptr) << int(t);
    // The refused kinds must leave no trace: the count is still the 13 entries of esperado.
    EXPECT_EQ(datos->ListaElementos()->Count(), int(esperado.size()));
    EXPECT_EQ(datos->ListaLinea()->Count(), 0);
    // Without SetDatosProyecto there is no list to join, and Crear answers null.
    TCreadorElementosDinamicos sinDatos;
    EXPECT_EQ(sinDatos.Crear(TTipoElemento::Parametro, 0, 0, nullptr), nullptr);
}

TEST(UCreadorDinamico, UnModeloGuardadoDeCadaTipoSeLeePorLaFabrica)
{
    auto datos = ProyectoVacio();
    TCreadorElementosDinamicos f;
    f.SetDatosProyecto(datos.get());
    // Positions here match those in the project's list: the loop fills 0 to 8, with the level at
    // 1, the auxiliary at 4 and the material delay at 8; the flow, the clone and the output flow
    // follow at 9, 10 and 11.
    std::vector<TElemento*> e;
    for (TTipoElemento t : {TTipoElemento::Parametro, TTipoElemento::Nivel, TTipoElemento::Retardo,
                            TTipoElemento::Multiplicador, TTipoElemento::Auxiliar,
                            TTipoElemento::Exogena, TTipoElemento::Valor_Anterior,
                            TTipoElemento::Submodelo, TTipoElemento::RetardoMaterial})
        e.push_back(dynamic_cast<TElemento*>(f.Crear(t, 0, 0, nullptr)));
    e.push_back(dynamic_cast<TElemento*>(f.Crear(TTipoElemento::Flujo, 0, 0, e[1])));
    e.push_back(dynamic_cast<TElemento*>(f.Crear(TTipoElemento::Clon, 0, 0, e[0])));
    e.push_back(dynamic_cast<TElemento*>(f.Crear(TTipoElemento::FlujoOutRM, 0, 0, e[8])));
    // Line from the parameter to the auxiliary, the only one in the project; it is looked for
    // again after loading.
    datos->ListaLinea()->Add(new TLineaDinamico(e[0], e[4]));
    TDatosEnMemoria s;
    ASSERT_TRUE(datos->GuardarAEspacio(s));

    // Saving leaves the position after the last byte written, so the load needs it back at the
    // start.
    s.SetPosition(0);
    auto leido = ProyectoVacio();
    TErrorCarga error;
    ASSERT_TRUE(leido->CargarDesdeEspacio(s, error, false));
    EXPECT_EQ(Vistos(*leido->ListaElementos()), Vistos(*datos->ListaElementos()));
    const TListaElementosDinamico& l = *leido->ListaElementos();
    // The references must point into the loaded list itself: flow 9 to level 1, and clone 10 to
    // parameter 0.
    auto* flujo = dynamic_cast<TFlujoDinamico*>(l.Get(9));
    ASSERT_NE(flujo, nullptr);
    EXPECT_EQ(flujo->Canal()->Origen(), l.Get(1));
    EXPECT_EQ(l.Get(10)->Original(), l.Get(0));
    ASSERT_EQ(leido->ListaLinea()->Count(), 1);
    EXPECT_EQ(leido->ListaLinea()->Get(0)->Origen(), l.Get(0));
    EXPECT_EQ(leido->ListaLinea()->Get(0)->Destino(), l.Get(4));
}

// Every kind an element list may hold, saved and read back without the diagram: what a model
// holds comes back, the fuzzy element with its whole system; any other kind fails the read
// with a message naming it and leaves the project as it was.
TEST(UCreadorDinamico, CadaTipoGuardadoVuelveOFallaLaLecturaNombrandolo)
{
    for (int t = 0; t < kNumeroTiposElemento; ++t) {
        const auto tipo = TTipoElemento(t);
        SCOPED_TRACE(PrefijoNombreElemento(tipo));
        auto datos = ProyectoVacio();
        TCreadorElementosDinamicos f;
        f.SetDatosProyecto(datos.get());
        // Takes index 0, so the element under test is at index 1, and serves as origin for the
        // kinds that need one.
        auto* origen = dynamic_cast<TElemento*>(f.Crear(TTipoElemento::Parametro, 0, 0, nullptr));
        auto* e = dynamic_cast<TElemento*>(f.Crear(tipo, 0, 0, origen));
        // The factory's answer sets the expected result of the load: a kind it refuses must also
        // be refused when read.
        const bool delModelo = e != nullptr;
        if (!delModelo) {
            // A bare element of the refused kind is put in by hand, so that the saved data really
            // contains it.
            e = new TElemento(tipo, "RARO");
            datos->ListaElementos()->Add(e);
        }
        // Stays empty for any element that is not fuzzy, and that emptiness later decides whether
        // the system is compared.
        std::vector<uint8_t> sistema;
        if (auto* fis = dynamic_cast<TFisDinamico*>(e)) {
            ConstruirVentilador(*fis->ComponenteFIS());
            fis->actualizar();
            TDatosEnMemoria s;
            ASSERT_TRUE(fis->ComponenteFIS()->Guardar(s));
            sistema = s.Datos();
        }
        TDatosEnMemoria s;
        ASSERT_TRUE(datos->GuardarAEspacio(s));

        s.SetPosition(0);
        auto leido = ProyectoVacio();
        // Something already in the target project. A failed load must leave it alone in the list;
        // a successful one must replace it, since the list then has to equal the saved one.
        auto previo = std::make_unique<TAuxiliarDinamico>("PREVIO");
        leido->ListaElementos()->Add(previo.release());
        TErrorCarga error;
        const bool cargado = leido->CargarDesdeEspacio(s, error, false);
        EXPECT_EQ(cargado, delModelo);
        if (!delModelo) {
            std::string nombre = PrefijoNombreElemento(tipo);
            // The message is searched without the prefix's final underscore, so a prefix "X_" is
            // looked for as "X". back() needs a non-empty prefix.
            if (nombre.back() == '_')
                nombre.pop_back();
            EXPECT_NE(leido->CausaCarga().find(nombre), std::string::npos) << leido->CausaCarga();
            EXPECT_EQ(Vistos(*leido->ListaElementos()),
                      (std::vector<TVisto>{{TTipoElemento::Auxiliar, "PREVIO"}}));
            continue;
        }
        EXPECT_EQ(leido->CausaCarga(), "");
        EXPECT_EQ(Vistos(*leido->ListaElementos()), Vistos(*datos->ListaElementos()));
        if (!sistema.empty()) {
            auto* fis = dynamic_cast<TFisDinamico*>(leido->ListaElementos()->Get(1));
            ASSERT_NE(fis, nullptr);
            TDatosEnMemoria otra;
            ASSERT_TRUE(fis->ComponenteFIS()->Guardar(otra));
            // The loaded system, saved again on its own, must give the same bytes as before the
            // round trip.
            EXPECT_EQ(otra.Datos(), sistema);
            ASSERT_EQ(fis->ElementosDeSalida()->Count(), 1);
            EXPECT_EQ(fis->ElementosDeSalida()->Get(0)->Identificador(), "FIS_1_VENTILADOR");
        }
    }
}

}  // namespace

namespace {

/// The element's incoming connections as "origin>destination" names.
std::vector<std::string> Llegan(const TElemento& E)
{
    // An element may have no list of incoming connections; the loop condition tests the pointer
    // first, and the result is then empty.
    std::vector<std::string> r;
    const TListaConecciones* llegan = E.ListaLlegan();
    for (int i = 0; llegan && i < llegan->Count(); ++i)
        r.push_back(llegan->Get(i)->Origen()->Identificador() + ">" +
                    llegan->Get(i)->Destino()->Identificador());
    return r;
}

// An element fed by a fuzzy element's output is linked from that output, which is in no list.
// Written as the link from the fuzzy element, which feeds it through its outputs, the model
// reads back without its diagram; so does a link from an output the system has since replaced.
TEST(UCreadorDinamico, UnEnlaceDesdeLaSalidaDeUnSistemaDifusoVuelveDesdeElSistema)
{
    for (const bool salidaRetirada : {false, true}) {
        SCOPED_TRACE(salidaRetirada ? "salida retirada" : "salida actual");
        auto datos = ProyectoVacio();
        TCreadorElementosDinamicos f;
        f.SetDatosProyecto(datos.get());
        // Uses the created element at once, so it is only for kinds the factory makes. The calls
        // below fix the list order: TEMP 0, HUMEDAD 1, FIS_1 2, X 3.
        auto crear = [&f](TTipoElemento Tipo, const std::string& Nombre, const char* Definicion) {
            auto* e = dynamic_cast<TElemento*>(f.Crear(Tipo, 0, 0, nullptr));
            e->SetIdentificador(Nombre);
            e->SetDefinicion(Definicion);
            return e;
        };
        // The line is released only once Add has accepted it with an index of 0 or more; on a
        // refusal the assertion leaves the lambda and the unique_ptr frees it.
        auto enlazar = [&datos](TElemento* Origen, TElemento* Destino) {
            auto l = std::make_unique<TLineaDinamico>(Origen, Destino);
            ASSERT_GE(datos->ListaLinea()->Add(l.get()), 0);
            (void)l.release();
        };
        TElemento* temp = crear(TTipoElemento::Auxiliar, "TEMP", "T*9");
        TElemento* humedad = crear(TTipoElemento::Auxiliar, "HUMEDAD", "90-T*8");
        auto* fis = dynamic_cast<TFisDinamico*>(crear(TTipoElemento::FIS, "FIS_1", ""));
        ASSERT_NE(fis, nullptr);
        ConstruirVentilador(*fis->ComponenteFIS());
        fis->actualizar();
        enlazar(temp, fis);
        enlazar(humedad, fis);
        TElemento* salida = fis->ElementosDeSalida()->Get(0);
        // A second update replaces the outputs while salida keeps the earlier one, so X is linked
        // below from an element that the system no longer lists.
        if (salidaRetirada)
            fis->actualizar();
        TElemento* x = crear(TTipoElemento::Auxiliar, "X", "FIS_1_VENTILADOR*2");
        enlazar(salida, x);
        const std::vector<uint8_t> guardado = Guardado(*datos);

        auto leido = ProyectoVacio();
        TErrorCarga error;
        ASSERT_TRUE(Cargar(*leido, guardado, error)) << leido->CausaCarga();
        const TListaElementosDinamico& l = *leido->ListaElementos();
        ASSERT_EQ(Vistos(l), Vistos(*datos->ListaElementos()));
        // The link made from the output comes back with FIS_1 as its origin, in both rounds of the
        // loop.
        EXPECT_EQ(Llegan(*l.Get(3)), std::vector<std::string>{"FIS_1>X"});
        EXPECT_EQ(Llegan(*l.Get(2)), (std::vector<std::string>{"TEMP>FIS_1", "HUMEDAD>FIS_1"}));
        const TListaElementosDinamico& salidas = *l.Get(2)->ElementosDeSalida();
        ASSERT_EQ(salidas.Count(), 1);
        EXPECT_EQ(Llegan(*salidas.Get(0)), std::vector<std::string>{"FIS_1>FIS_1_VENTILADOR"});
        // Saving what was loaded must reproduce the same bytes, so the rewritten link is stable
        // from the first save on.
        EXPECT_EQ(Guardado(*leido), guardado);
    }
}

}  // namespace
