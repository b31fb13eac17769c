#include "Motor/URevisionModelo.h"

#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

// A long model's revision worked out in parts, however the parts are run (in order, backwards,
// side by side on threads), is the revision worked out at once, and moves with it.
TEST(URevisionModelo, EnPartesEsLaMismaRevision)
{
    TProyectoMotores p;
    auto* tasa = p.Elemento<TParametroDinamico>("TASA", "0.1");
    std::vector<TAuxiliarDinamico*> auxiliares;
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        auto* nivel = p.Elemento<TNivelDinamico>("N" + n, "1");
        auto* a = p.Elemento("A" + n, "N" + n + "*TASA");
        p.Conectar(nivel, a);
        p.Conectar(tasa, a);
        p.Conectar(a, p.Flujo("F" + n, "A" + n, nivel, nullptr));
        auxiliares.push_back(a);
    }
    (void)p.Escenario("DOS", {{tasa, "0.2"}});

    std::atomic<size_t> partesVistas{0};
    const TRepartoRevision enOrden = [&](size_t Partes, const std::function<void(size_t)>& Parte) {
        partesVistas += Partes;
        for (size_t i = 0; i < Partes; ++i)
            Parte(i);
    };
    const TRepartoRevision alReves = [](size_t Partes, const std::function<void(size_t)>& Parte) {
        for (size_t i = Partes; i-- > 0;)
            Parte(i);
    };
    const TRepartoRevision enHilos = [](size_t Partes, const std::function<void(size_t)>& Parte) {
        std::vector<std::thread> hilos;
        for (size_t i = 0; i < Partes; ++i)
            hilos.emplace_back(Parte, i);
        for (std::thread& h : hilos)
            h.join();
    };
    const std::function<void()> cambios[] = {
        [] {},
        [&] { auxiliares[250]->SetDefinicion("N250*TASA*2"); },
        [&] { p.Conectar(auxiliares[10], auxiliares[290]); },
        [&] { auxiliares[280]->SetIdentificador("B280"); },
    };
    std::vector<uint64_t> revisiones;
    for (size_t c = 0; c < std::size(cambios); ++c) {
        SCOPED_TRACE(c);
        cambios[c]();
        const uint64_t entera = RevisionModelo(p.Datos);
        for (const TRepartoRevision* reparto : {&enOrden, &alReves, &enHilos})
            EXPECT_EQ(RevisionModelo(p.Datos, *reparto), entera);
        EXPECT_EQ(std::count(revisiones.begin(), revisiones.end(), entera), 0) << "no se movio";
        revisiones.push_back(entera);
    }
    // The elements (901) and the lines (1,500 and more) went in parts.
    EXPECT_GE(partesVistas.load(), std::size(cambios) * 2 * 2);
}

// What a preparation reads through references moves the revision even when no count changes:
// where a connection, a flow or a scenario item points, a flow's channel, an exogenous
// element's mode. Each change is undone after: the revision is then the first one again.
TEST(URevisionModelo, SeMueveConLoQueApuntanLasReferencias)
{
    TProyectoMotores p;
    auto* a = p.Elemento("A", "1");
    auto* b = p.Elemento("B", "2");
    auto* z = p.Elemento("Z", "A");
    auto* w = p.Elemento("W", "B");
    auto* n1 = p.Elemento<TNivelDinamico>("N1", "1");
    auto* n2 = p.Elemento<TNivelDinamico>("N2", "1");
    auto* f = p.Flujo("F", "A", n1, nullptr);
    auto* e = p.Elemento<TExogenaDinamico>("E", "0");
    p.Conectar(a, z);
    p.Conectar(b, w);
    TEscenario* dos = p.Escenario("DOS", {{a, "5"}});
    auto* az = static_cast<TLineaDinamico*>(p.Datos.ListaLinea()->Get(0));
    auto* bw = static_cast<TLineaDinamico*>(p.Datos.ListaLinea()->Get(1));

    struct Caso {
        const char* Cambio;
        std::function<void()> Hacer, Deshacer;
    };
    const Caso casos[] = {
        {"dos conexiones cruzadas",
         [&] {
             az->SetDestino(w);
             bw->SetDestino(z);
         },
         [&] {
             az->SetDestino(z);
             bw->SetDestino(w);
         }},
        {"el origen de una conexion", [&] { az->SetOrigen(b); }, [&] { az->SetOrigen(a); }},
        {"el nivel que vacia un flujo",
         [&] {
             n1->DelOrigFlow(f);
             f->SetOrigen(n2);
             n2->InsOrigFlow(f);
         },
         [&] {
             n2->DelOrigFlow(f);
             f->SetOrigen(n1);
             n1->InsOrigFlow(f);
         }},
        {"el elemento de un item de escenario", [&] { dos->Get(0)->SetElemento(b); },
         [&] { dos->Get(0)->SetElemento(a); }},
        {"el modo de una exogena", [&] { e->SetModoDefinicion(TModoDefinicion::md_Funcion); },
         [&] { e->SetModoDefinicion(TModoDefinicion::md_Tabla); }},
    };
    const uint64_t antes = RevisionModelo(p.Datos);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Cambio);
        c.Hacer();
        EXPECT_NE(RevisionModelo(p.Datos), antes);
        c.Deshacer();
        EXPECT_EQ(RevisionModelo(p.Datos), antes);
    }
}
