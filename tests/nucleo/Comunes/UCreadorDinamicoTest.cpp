#include "Comunes/UCreadorDinamico.h"

#include "ApoyoProyecto.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct TVisto {
    TTipoElemento Tipo;
    std::string Nombre;
    bool operator==(const TVisto&) const = default;
};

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
    auto crear = [&f](TTipoElemento Tipo, TElemento* Origen = nullptr) {
        return dynamic_cast<TElemento*>(f.Crear(Tipo, 100, 100, Origen));
    };
    TElemento* p = crear(TTipoElemento::Parametro);
    TElemento* n = crear(TTipoElemento::Nivel);
    auto* flujo = dynamic_cast<TFlujoDinamico*>(crear(TTipoElemento::Flujo, n));
    TElemento* a = crear(TTipoElemento::Auxiliar);
    for (TTipoElemento t : {TTipoElemento::Retardo, TTipoElemento::Multiplicador,
                            TTipoElemento::Exogena, TTipoElemento::Valor_Anterior})
        ASSERT_NE(crear(t), nullptr) << int(t);
    auto* sub = dynamic_cast<TSubmodeloDinamico*>(crear(TTipoElemento::Submodelo));
    TElemento* clon = crear(TTipoElemento::Clon, p);
    TElemento* rm = crear(TTipoElemento::RetardoMaterial);
    TElemento* salida = crear(TTipoElemento::FlujoOutRM, rm);
    ASSERT_TRUE(p && n && flujo && a && sub && clon && rm && salida);
    EXPECT_EQ(flujo->Canal()->Origen(), n);
    EXPECT_EQ(clon->Original(), p);
    ASSERT_NE(sub->DatosProyecto(), nullptr);
    EXPECT_NE(sub->ListaElementos(), nullptr);
    // Model classes only: nothing of the diagram.
    EXPECT_EQ(typeid(*p), typeid(TParametroDinamico));
    EXPECT_EQ(typeid(*rm), typeid(TRetardoDinamico));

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
    };
    EXPECT_EQ(Vistos(*datos->ListaElementos()), esperado);

    // Links, sectors and the influence kinds are made elsewhere; nothing joins the lists.
    for (TTipoElemento t : {TTipoElemento::Informacion, TTipoElemento::Sector,
                            TTipoElemento::ElementoI, TTipoElemento::Nube})
        EXPECT_EQ(f.Crear(t, 0, 0, p), nullptr) << int(t);
    EXPECT_EQ(datos->ListaElementos()->Count(), int(esperado.size()));
    EXPECT_EQ(datos->ListaLinea()->Count(), 0);
    TCreadorElementosDinamicos sinDatos;
    EXPECT_EQ(sinDatos.Crear(TTipoElemento::Parametro, 0, 0, nullptr), nullptr);
}

TEST(UCreadorDinamico, UnModeloGuardadoDeCadaTipoSeLeePorLaFabrica)
{
    auto datos = ProyectoVacio();
    TCreadorElementosDinamicos f;
    f.SetDatosProyecto(datos.get());
    std::vector<TElemento*> e;
    for (TTipoElemento t : {TTipoElemento::Parametro, TTipoElemento::Nivel, TTipoElemento::Retardo,
                            TTipoElemento::Multiplicador, TTipoElemento::Auxiliar,
                            TTipoElemento::Exogena, TTipoElemento::Valor_Anterior,
                            TTipoElemento::Submodelo, TTipoElemento::RetardoMaterial})
        e.push_back(dynamic_cast<TElemento*>(f.Crear(t, 0, 0, nullptr)));
    e.push_back(dynamic_cast<TElemento*>(f.Crear(TTipoElemento::Flujo, 0, 0, e[1])));
    e.push_back(dynamic_cast<TElemento*>(f.Crear(TTipoElemento::Clon, 0, 0, e[0])));
    e.push_back(dynamic_cast<TElemento*>(f.Crear(TTipoElemento::FlujoOutRM, 0, 0, e[8])));
    datos->ListaLinea()->Add(new TLineaDinamico(e[0], e[4]));
    TDatosEnMemoria s;
    ASSERT_TRUE(datos->GuardarAEspacio(s));

    s.SetPosition(0);
    auto leido = ProyectoVacio();
    TErrorCarga error;
    ASSERT_TRUE(leido->CargarDesdeEspacio(s, error, false));
    EXPECT_EQ(Vistos(*leido->ListaElementos()), Vistos(*datos->ListaElementos()));
    const TListaElementosDinamico& l = *leido->ListaElementos();
    auto* flujo = dynamic_cast<TFlujoDinamico*>(l.Get(9));
    ASSERT_NE(flujo, nullptr);
    EXPECT_EQ(flujo->Canal()->Origen(), l.Get(1));
    EXPECT_EQ(l.Get(10)->Original(), l.Get(0));
    ASSERT_EQ(leido->ListaLinea()->Count(), 1);
    EXPECT_EQ(leido->ListaLinea()->Get(0)->Origen(), l.Get(0));
    EXPECT_EQ(leido->ListaLinea()->Get(0)->Destino(), l.Get(4));
}

}  // namespace
