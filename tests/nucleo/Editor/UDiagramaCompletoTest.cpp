// A diagram with an element of every kind the editor makes, saved and loaded whole.
#include "../Comunes/ApoyoProyecto.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UListasDiagrama.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TDatosProyectoTarvesino> ProyectoDiagrama()
{
    auto p = ProyectoVacio();
    CrearListasDiagrama(*p);
    return p;
}

}  // namespace

// Saves the diagram, loads it into a second project and saves that one again. Equal bytes show
// that nothing was lost or reordered, and the walk over the loaded elements then checks that the
// references between them were rebuilt.
TEST(UDiagramaCompleto, CadaTipoGuardadoYCargadoDaLosMismosBytes)
{
    TContrasenasPrueba contrasenas;
    TMensajesPrueba mensajes;
    auto p = ProyectoDiagrama();
    TCreadorElementos creador;
    creador.SetDatosProyecto(p.get());
    // The lambda returns a value, so it can only use EXPECT: GoogleTest's ASSERT macros need a
    // function returning void. A failed creation is reported with its kind and returns null.
    auto crear = [&](TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen = nullptr) {
        auto* e = dynamic_cast<TElemento*>(creador.Crear(Tipo, X, Y, Origen));
        EXPECT_NE(e, nullptr) << int(Tipo);
        return e;
    };
    TElemento* parametro = crear(TTipoElemento::Parametro, 100, 100);
    TElemento* nivel = crear(TTipoElemento::Nivel, 300, 100);
    auto* flujo = dynamic_cast<TFlujo*>(crear(TTipoElemento::Flujo, 320, 110, nivel));
    ASSERT_NE(flujo, nullptr);
    // Creating the flow from the level does not spare this call, which enters it among the level's
    // outgoing flows. The reference cast would throw instead of giving null if the element were
    // not a level.
    dynamic_cast<TNivel&>(*nivel).InsOrigFlow(flujo);
    // Released on the band of its origin's cloud, so that no end snaps after the flags are set.
    flujo->SetDestino(nullptr, {500, 125});
    flujo->ArregloVisual();
    crear(TTipoElemento::Retardo, 100, 200);
    crear(TTipoElemento::Multiplicador, 200, 200);
    TElemento* auxiliar = crear(TTipoElemento::Auxiliar, 300, 200);
    crear(TTipoElemento::Exogena, 400, 200);
    crear(TTipoElemento::Valor_Anterior, 500, 200);
    crear(TTipoElemento::Submodelo, 100, 300);
    TElemento* fis = crear(TTipoElemento::FIS, 200, 300);
    auto* retardo = dynamic_cast<TRetardoMaterial*>(crear(TTipoElemento::RetardoMaterial, 300, 300));
    ASSERT_NE(retardo, nullptr);
    // Seven originals, and so the seven clones counted at the end. The casts give the list a
    // single element type. Each new clone raises the count, so the next one is placed 60 lower.
    for (TElemento* original : {parametro, nivel, static_cast<TElemento*>(flujo), auxiliar, fis,
                                static_cast<TElemento*>(retardo),
                                static_cast<TElemento*>(retardo->FlujoSalida())})
        crear(TTipoElemento::Clon, 600, 100 + 60 * p->ListaElementos()->Count(), original);
    crear(TTipoElemento::Sector, 50, 50);
    const std::vector<uint8_t> primero = Guardado(*p);

    auto q = ProyectoDiagrama();
    // Starts with an error value, so that finding Ninguno afterwards proves the load set it.
    TErrorCarga error = TErrorCarga::NoSeAbre;
    ASSERT_TRUE(Cargar(*q, primero, error));
    EXPECT_EQ(error, TErrorCarga::Ninguno);
    const std::vector<uint8_t> segundo = Guardado(*q);
    // With both ends given, mismatch stops at the shorter sequence, so the bytes are equal only if
    // both iterators reached their end. Otherwise the first one gives the offset of the first
    // difference.
    const auto [a, b] = std::mismatch(primero.begin(), primero.end(), segundo.begin(), segundo.end());
    EXPECT_TRUE(a == primero.end() && b == segundo.end())
        << "first difference at byte " << (a - primero.begin()) << " of " << primero.size()
        << " and " << segundo.size();

    // The loaded pieces are the diagram's classes, tied together again.
    const TListaElementosDinamico& e = *q->ListaElementos();
    ASSERT_EQ(e.Count(), p->ListaElementos()->Count());
    int clones = 0;
    for (int i = 0; i < e.Count(); ++i) {
        auto* elemento = dynamic_cast<TElemento*>(e.Get(i));
        ASSERT_NE(dynamic_cast<IPropiedadesGraficas*>(elemento), nullptr) << i;
        if (auto* c = dynamic_cast<TClon*>(elemento)) {
            ++clones;
            ASSERT_NE(c->Original(), nullptr);
            // The clone's graphic data keeps the kind of its original, which has to agree with the
            // element it was tied to again on loading.
            EXPECT_EQ(c->GetVariablesGraficas().Tipo_de_Clon(), c->Original()->Tipo());
            EXPECT_GT(c->GetVariablesGraficas().Rct.Right, 0);
        }
        if (auto* r = dynamic_cast<TRetardoMaterial*>(elemento)) {
            ASSERT_NE(r->FlujoSalida(), nullptr);
            EXPECT_EQ(r->FlujoSalida()->Tipo(), TTipoElemento::FlujoOutRM);
            // The output flow must be an element of the loaded project's list as well, not an
            // object that only the delay can reach.
            EXPECT_GE(e.IndexOf(r->FlujoSalida()), 0);
        }
    }
    EXPECT_EQ(clones, 7);
    EXPECT_EQ(q->ListaSector()->Count(), 1);
}
