/*
 * Checks that the revision number RevisionModelo gives a 300-chain model does not depend on how
 * its work is divided. After each change to the model, three ways of running the parts must return
 * the same number as the undivided call, and that number must differ from the earlier ones.
 */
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
    // One TASA and 300 sets of level, auxiliary and flow: 1 + 300 * 3 elements.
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
        // The test comes before the decrement, so an unsigned index stops properly: 3 parts run as
        // 2, 1, 0.
        for (size_t i = Partes; i-- > 0;)
            Parte(i);
    };
    const TRepartoRevision enHilos = [](size_t Partes, const std::function<void(size_t)>& Parte) {
        std::vector<std::thread> hilos;
        for (size_t i = 0; i < Partes; ++i)
            hilos.emplace_back(Parte, i);
        // Joining here keeps Parte, which the caller owns, alive until the last thread ends.
        for (std::thread& h : hilos)
            h.join();
    };
    // The changes pile up on one model; the empty first one records the starting revision.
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
