// Whole runs of closed models whose initial values read flows: what the stocks hold together
// never changes, with every method, on both evaluation paths, whatever the order in which the
// model lists its elements.
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

/// Elements built apart and handed to the project in the order asked for.
class TProyectoBarajado : public TProyectoMotores {
public:
    template <class T = TAuxiliarDinamico>
    T* Nuevo(const std::string& Nombre, const std::string& Definicion)
    {
        auto e = std::make_unique<T>(Nombre);
        e->SetDefinicion(Definicion);
        T* p = e.get();
        FApartados.push_back(std::move(e));
        return p;
    }
    /// A flow from Origen into Destino (levels or nullptr).
    template <class T = TFlujoDinamico>
    T* NuevoFlujo(const std::string& Nombre, const std::string& Definicion,
                  TNivelDinamico* Origen, TNivelDinamico* Destino)
    {
        auto f = std::make_unique<T>(Origen, Nombre);
        f->SetDefinicion(Definicion);
        T* p = f.get();
        FApartados.push_back(std::move(f));
        if (Origen)
            Origen->InsOrigFlow(p);
        if (Destino) {
            p->SetDestino(Destino);
            Destino->InsDestFlow(p);
        }
        return p;
    }
    /// The built elements into the project, the k-th listed being the Orden[k]-th built.
    void Listar(const std::vector<size_t>& Orden)
    {
        for (const size_t i : Orden)
            Datos.ListaElementos()->Add(FApartados[i].release());
    }
    size_t Construidos() const { return FApartados.size(); }

private:
    std::vector<std::unique_ptr<TElemento>> FApartados;
};

struct TModeloCerrado {
    const char* Nombre;
    std::function<void(TProyectoBarajado&)> Construir;
    /// The stocks whose sum stays put (a material delay's content through an auxiliary).
    std::vector<std::string> Stocks;
    double Total;
};

// Two levels joined by a flow that drains the first; the second starts at equilibrium with the
// flow, which it reads.
void DosNiveles(TProyectoBarajado& p)
{
    auto* a = p.Nuevo<TNivelDinamico>("A", "100");
    auto* b = p.Nuevo<TNivelDinamico>("B", "F*2");
    auto* f = p.NuevoFlujo("F", "A*0.1", a, b);
    p.Conectar(a, f);
    p.Conectar(f, b);
}

// A level drained into a material delay whose output fills a level initialised from the
// delay's inflow.
void RetardoMaterialQueLlena(TProyectoBarajado& p)
{
    auto* fuente = p.Nuevo<TNivelDinamico>("FUENTE", "200");
    auto* rm = p.Nuevo<TRetardoMaterialPrueba>("RM", "RETARDOMAT(4, 2, 10)");
    auto* entra = p.NuevoFlujo("ENTRA", "FUENTE*0.05", fuente, rm);
    auto* destino = p.Nuevo<TNivelDinamico>("DESTINO", "ENTRA*3");
    auto* sale = p.NuevoFlujo<TFlujoSalidaRMPrueba>("SALE", "0", rm, destino);
    (void)sale;
    auto* contenido = p.Nuevo("CONTENIDO", "SUMARETARDO(RM)");
    p.Conectar(fuente, entra);
    p.Conectar(entra, destino);
    p.Conectar(rm, contenido);
}

// Material delays in a ring, each one's output filling the next; with Entrada a level drains
// into the first. Whichever moves first in a step, the next takes the first's output of the
// previous step.
void Anillo(TProyectoBarajado& p, const std::vector<const char*>& Definiciones, bool Entrada)
{
    std::vector<TRetardoMaterialPrueba*> retardos;
    for (size_t i = 0; i < Definiciones.size(); ++i) {
        const std::string nombre(1, static_cast<char>('A' + i));
        retardos.push_back(p.Nuevo<TRetardoMaterialPrueba>(nombre, Definiciones[i]));
        auto* contenido = p.Nuevo("C" + nombre, "SUMARETARDO(" + nombre + ")");
        p.Conectar(retardos.back(), contenido);
    }
    for (size_t i = 0; i < retardos.size(); ++i)
        (void)p.NuevoFlujo<TFlujoSalidaRMPrueba>("S" + std::string(1, static_cast<char>('A' + i)),
                                                 "0", retardos[i],
                                                 retardos[(i + 1) % retardos.size()]);
    if (Entrada) {
        auto* fuente = p.Nuevo<TNivelDinamico>("FUENTE", "64");
        auto* entra = p.NuevoFlujo("ENTRA", "FUENTE*0.0625", fuente, retardos.front());
        p.Conectar(fuente, entra);
    }
}

const TModeloCerrado kModelos[] = {
    {"dos niveles", DosNiveles, {"A", "B"}, 120},
    {"retardo material", RetardoMaterialQueLlena, {"FUENTE", "CONTENIDO", "DESTINO"}, 250},
    {"anillo de dos",
     [](auto& p) { Anillo(p, {"RETARDOMAT(2, 1, 4)", "RETARDOMAT(2, 1, 0)"}, false); },
     {"CA", "CB"},
     4},
    {"anillo de tres",
     [](auto& p) {
         Anillo(p, {"RETARDOMAT(4, 2, 3)", "RETARDOMAT(2, 1, 0)", "RETARDOMAT(2, 2, 1)"}, false);
     },
     {"CA", "CB", "CC"},
     8},
    {"anillo de dos con entrada",
     [](auto& p) { Anillo(p, {"RETARDOMAT(2, 1, 4)", "RETARDOMAT(4, 2, 2)"}, true); },
     {"CA", "CB", "FUENTE"},
     72},
    {"anillo de tres con entrada",
     [](auto& p) {
         Anillo(p, {"RETARDOMAT(4, 2, 3)", "RETARDOMAT(2, 1, 0)", "RETARDOMAT(2, 2, 1)"}, true);
     },
     {"CA", "CB", "CC", "FUENTE"},
     72},
};

const TMetodoIntegracion kMetodos[] = {mi_Euler, mi_RK2, mi_RK3, mi_RK4};

using TPuntos = std::vector<TGrabadorCorrida::TPunto>;

TPuntos Correr(const TModeloCerrado& Modelo, const std::vector<size_t>& Orden,
               TMetodoIntegracion Metodo, TModoEvaluacion Modo)
{
    TPuertoMotores puerto;
    TProyectoBarajado proyecto;
    Modelo.Construir(proyecto);
    proyecto.Listar(Orden);
    TGrabadorCorrida grabador;
    {
        TMotorTarvesino motor;
        motor.ManejadorEvaluacion().AEvaluador().SetModoEvaluacion(Modo);
        TCondiciones& c = motor.CondicionesIniciales();
        c.SetTiempoInicial(0);
        c.SetTiempoFinal(10);
        c.SetPaso(0.25);
        c.SetPasoGrabacion(0.5);
        c.SetMetodo(Metodo);
        motor.SetDatosProyecto(&proyecto.Datos);
        EXPECT_TRUE(motor.PuedeIniciar());
        grabador.Conectar(motor);
        motor.Iniciar();
        EsperarEstado(motor, esParado);
    }
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(puerto.Textos(), std::vector<std::string>{});
    return grabador.Puntos();
}

} // namespace

TEST(UMotorTarvesinoConservacion, LosStocksIntegranElPasoAnteriorSeaCualSeaElOrden)
{
    for (const TModeloCerrado& modelo : kModelos) {
        TProyectoBarajado muestra;
        modelo.Construir(muestra);
        std::vector<size_t> listado(muestra.Construidos());
        std::iota(listado.begin(), listado.end(), size_t{0});
        std::vector<std::vector<size_t>> ordenes = {listado};
        std::reverse(listado.begin(), listado.end());
        ordenes.push_back(listado);
        std::mt19937 azar(18);
        for (int k = 0; k < 4; ++k) {
            std::shuffle(listado.begin(), listado.end(), azar);
            ordenes.push_back(listado);
        }
        for (const TModoEvaluacion modo : {meTextual, meCompilado})
            for (const TMetodoIntegracion metodo : kMetodos) {
                SCOPED_TRACE(std::string(modelo.Nombre) + (modo == meTextual ? " textual " : " compilado ") +
                             "metodo " + std::to_string(static_cast<int>(metodo)));
                TPuntos primero;
                for (const std::vector<size_t>& orden : ordenes) {
                    const TPuntos puntos = Correr(modelo, orden, metodo, modo);
                    ASSERT_EQ(puntos.size(), 21u);
                    for (const TGrabadorCorrida::TPunto& p : puntos) {
                        double total = 0;
                        for (const std::string& s : modelo.Stocks)
                            total += p.at(s).at(0);
                        ASSERT_NEAR(total, modelo.Total, 1e-9) << "T = " << p.at("T").at(0);
                    }
                    if (primero.empty())
                        primero = puntos;
                    else
                        ASSERT_EQ(puntos, primero);
                }
            }
    }
}

TEST(UMotorTarvesinoConservacion, UnNivelQueLeeSuFlujoQueLoLeeNoSeOrdena)
{
    // The level's initial value reads its flow, which reads the level: no first point exists.
    TProyectoMotores p;
    auto* n = p.Elemento<TNivelDinamico>("N", "F*2");
    auto* f = p.Flujo("F", "N*0.1", n, nullptr);
    p.Conectar(n, f);
    p.Conectar(f, n);
    std::vector<TElemento*> orden;
    std::vector<TElemento*> inicial;
    EXPECT_FALSE(CalcularOrdenEvaluacion(*p.Datos.ListaElementos(), orden, &inicial));
}
