/*
 * Pins down how TCondiciones keeps its values, saves and loads them as a block of bytes, tells its
 * listener about changes, and is judged by the free functions that look for errors or ask for
 * confirmation. The tests on loading, assigning and copying fill a source with Llenar and compare
 * the result through EsperarIguales. CondicionesContadas adds a listener that counts, so a test
 * can tell a value that changed from a change that was announced. The rules on steps and points
 * run over tables, with fresh conditions for each case.
 */
#include "Motor/UCondiciones.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

TEscenario* const kEscenario = reinterpret_cast<TEscenario*>(0x1000);  // never dereferenced

// Conditions far from the defaults, each value different.
void Llenar(TCondiciones& C)
{
    // These numbers all have an exact binary form, so they can be compared for equality after
    // going through the block's wider floating format and back.
    C.SetTiempoInicial(-2.5);
    C.SetPaso(0.125);
    C.SetTiempoFinal(1e6);
    C.SetPuntoQuiebra(3.75);
    C.SetTiempoInicialGrabacion(10.0);
    C.SetPasoGrabacion(0.5);
    C.SetMetodo(mi_RK3);
    C.SetEscenario(kEscenario);
}

// Leaves the scenario out because a loaded block does not bring it; the tests that care about it
// compare it separately.
void EsperarIguales(const TCondiciones& A, const TCondiciones& B)
{
    EXPECT_EQ(A.TiempoInicial(), B.TiempoInicial());
    EXPECT_EQ(A.Paso(), B.Paso());
    EXPECT_EQ(A.TiempoFinal(), B.TiempoFinal());
    EXPECT_EQ(A.PuntoQuiebra(), B.PuntoQuiebra());
    EXPECT_EQ(A.TiempoInicialGrabacion(), B.TiempoInicialGrabacion());
    EXPECT_EQ(A.PasoGrabacion(), B.PasoGrabacion());
    EXPECT_EQ(A.Metodo(), B.Metodo());
}

/// Conditions that count their change notices.
struct CondicionesContadas {
    // The listener captures this, so it is tied to the object it was set in. It also checks that
    // the sender is this object's own C, not some other conditions.
    CondicionesContadas()
    {
        C.SetOnCambiar([this](TCondiciones& Sender) {
            EXPECT_EQ(&Sender, &C);
            ++Avisos;
        });
    }
    TCondiciones C;
    int Avisos = 0;
};

}  // namespace

// Fixes the byte layout itself, which a save followed by a load could not do: a change made to
// both sides at once would still pass there.
TEST(UCondiciones, LasNuevasEscribenElBloquePorDefecto)
{
    const TCondiciones c;
    EXPECT_EQ(c.Escenario(), nullptr);
    TDatosEnMemoria s;
    ASSERT_TRUE(c.Guardar(s));
    const std::vector<uint8_t> cero(10, 0);
    // A ten-byte extended number, low byte first: the exponent 0x3FFF is 16383, the bias, so the
    // power is 0, and the leading 0x80 is a mantissa of 1.
    const std::vector<uint8_t> uno = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    // The exponent 0x4005 is six above the bias and 0xC8 is 200/128 = 1.5625, so the value is
    // 1.5625 * 64 = 100.
    const std::vector<uint8_t> cien = {0, 0, 0, 0, 0, 0, 0, 0xC8, 0x05, 0x40};
    std::vector<uint8_t> esperado;
    for (const auto* v : {&cero, &uno, &cien, &cero, &cero, &uno})
        esperado.insert(esperado.end(), v->begin(), v->end());
    esperado.insert(esperado.end(), {0, 0, 0, 0});  // mi_Euler
    EXPECT_EQ(BytesDe(s), esperado);
    // Six numbers of ten bytes and a four-byte method: 64 bytes.
    EXPECT_EQ(s.Size(), TCondiciones::kBytesBloque);
}

TEST(UCondiciones, IdaYVueltaDelBloqueSinElEscenario)
{
    for (TMetodoIntegracion metodo : {mi_Euler, mi_RK2, mi_RK3, mi_RK4}) {
        SCOPED_TRACE(static_cast<int>(metodo));
        TCondiciones origen;
        Llenar(origen);
        origen.SetMetodo(metodo);
        TDatosEnMemoria s;
        ASSERT_TRUE(origen.Guardar(s));
        // The method follows the six numbers, at offset 6 * 10 = 60, and its low byte comes first.
        EXPECT_EQ(BytesDe(s)[60], metodo);

        CondicionesContadas destino;
        // Saving leaves the position at the end of the block, so it has to go back before loading.
        s.SetPosition(0);
        ASSERT_TRUE(destino.C.Cargar(s));
        EXPECT_EQ(s.Position(), TCondiciones::kBytesBloque);
        EsperarIguales(destino.C, origen);
        EXPECT_EQ(destino.C.Escenario(), nullptr);
        // A whole load is announced once, not once for each value that it sets.
        EXPECT_EQ(destino.Avisos, 1);
    }
}

// Loading is all or nothing: a refused block leaves the values at their defaults, the stream back
// at its start and the listener uncalled. With one byte missing, the six numbers are still
// complete and only the method is cut, yet none of them may be kept.
TEST(UCondiciones, UnBloqueDanadoNoCambiaNada)
{
    TCondiciones buenas;
    Llenar(buenas);
    TDatosEnMemoria bloque;
    ASSERT_TRUE(buenas.Guardar(bloque));

    struct Caso {
        const char* Nombre;
        std::function<void(std::vector<uint8_t>&)> Danar;
    };
    const Caso casos[] = {
        {"vacio", [](auto& b) { b.clear(); }},
        {"un byte de menos", [](auto& b) { b.pop_back(); }},
        {"metodo 4", [](auto& b) { b[60] = 4; }},
        {"metodo -1", [](auto& b) { b[60] = b[61] = b[62] = b[63] = 0xFF; }},
        {"metodo 256", [](auto& b) {
             // Bytes 0, 1, 0, 0 make 256. Its low byte alone would pass for mi_Euler, so the
             // method has to be checked at its full width.
             b[60] = 0;
             b[61] = 1;
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        std::vector<uint8_t> bytes = BytesDe(bloque);
        caso.Danar(bytes);
        TDatosEnMemoria s;
        LlenarCon(s, bytes);
        CondicionesContadas c;
        EXPECT_FALSE(c.C.Cargar(s));
        EXPECT_EQ(s.Position(), 0);
        EsperarIguales(c.C, TCondiciones());
        EXPECT_EQ(c.Avisos, 0);
    }
}

// Writing a value equal to the current one still gives a notice: the end time is already 100 in
// the repeated case. Code that listens cannot take a notice as proof of a difference.
TEST(UCondiciones, SoloInicioPasoYFinAvisanAlCambiar)
{
    struct Caso {
        const char* Nombre;
        std::function<void(TCondiciones&)> Cambiar;
        int Avisos;
    };
    const Caso casos[] = {
        {"TiempoInicial", [](auto& c) { c.SetTiempoInicial(5); }, 1},
        {"Paso", [](auto& c) { c.SetPaso(0.5); }, 1},
        {"TiempoFinal", [](auto& c) { c.SetTiempoFinal(50); }, 1},
        {"TiempoFinal igual", [](auto& c) { c.SetTiempoFinal(100); }, 1},
        {"PuntoQuiebra", [](auto& c) { c.SetPuntoQuiebra(3); }, 0},
        {"TiempoInicialGrabacion", [](auto& c) { c.SetTiempoInicialGrabacion(3); }, 0},
        {"PasoGrabacion", [](auto& c) { c.SetPasoGrabacion(3); }, 0},
        {"Metodo", [](auto& c) { c.SetMetodo(mi_RK4); }, 0},
        {"Escenario", [](auto& c) { c.SetEscenario(kEscenario); }, 0},
        {"Asignar", [](auto& c) { c.Asignar(TCondiciones()); }, 4},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        CondicionesContadas c;
        caso.Cambiar(c.C);
        EXPECT_EQ(c.Avisos, caso.Avisos);
    }
}

TEST(UCondiciones, AsignarCopiaTodoEnSuOrden)
{
    TCondiciones fuente;
    Llenar(fuente);
    TCondiciones destino;
    // The listener sees start and recording start before the end, the step last of the three.
    std::vector<std::vector<double>> vistos;
    // Each notice records the state at that moment, so the order of the writes inside Asignar
    // shows. At the second one the end is already 1e6 while both steps are still 1; at the third
    // both steps have changed together.
    destino.SetOnCambiar([&](TCondiciones& c) {
        vistos.push_back({c.TiempoInicial(), c.TiempoInicialGrabacion(), c.TiempoFinal(),
                          c.PasoGrabacion(), c.Paso(), c.PuntoQuiebra()});
    });
    destino.Asignar(fuente);
    const std::vector<std::vector<double>> esperado = {
        {-2.5, 0, 100, 1, 1, 0},
        {-2.5, 10, 1e6, 1, 1, 0},
        {-2.5, 10, 1e6, 0.5, 0.125, 0},
        {-2.5, 10, 1e6, 0.5, 0.125, 3.75},
    };
    EXPECT_EQ(vistos, esperado);
    EsperarIguales(destino, fuente);
    EXPECT_EQ(destino.Escenario(), kEscenario);

    destino.Asignar(destino);  // onto itself: nothing moves
    EsperarIguales(destino, fuente);
}

TEST(UCondiciones, UnaCopiaLlevaLosValoresPeroNoAlQueEscucha)
{
    CondicionesContadas original;
    Llenar(original.C);
    // Llenar has already raised notices, so the count is taken here and only later ones would
    // show.
    const int avisos = original.Avisos;
    TCondiciones copia(original.C);
    EsperarIguales(copia, original.C);
    EXPECT_EQ(copia.Escenario(), kEscenario);
    // If the copy had taken the listener along, this write would raise the original's count.
    copia.SetPaso(7);
    EXPECT_EQ(original.Avisos, avisos);
}

// ErrorEnPasos looks only at the steps, while ErrorEnCondiciones also wants the recording to start
// between start and end, both included, and the recording step to be no smaller than the step. A
// recording step of 0.5 with a step of 1 therefore passes the first and gives 1030 in the second.
TEST(UCondiciones, ReglasAntesDeSimularYDelDialogo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* Nombre;
        double Inicio, Fin, Paso, InicioGrabacion, PasoGrabacion;
        int Pasos;    // ErrorEnPasos
        int Dialogo;  // ErrorEnCondiciones
    };
    // NaN makes every ordered comparison false, so a test for a step at or below zero would let it
    // through; these cases require it to be refused. The last case breaks both rules and fixes
    // which code the dialog check reports first.
    const Caso casos[] = {
        {"por defecto", 0, 100, 1, 0, 1, 0, 0},
        {"grabacion desde el inicio", 5, 10, 1, 5, 1, 0, 0},
        {"grabacion desde el fin", 5, 10, 1, 10, 1, 0, 0},
        {"grabacion antes del inicio", 5, 10, 1, 4.9, 1, 0, 1031},
        {"grabacion tras el fin", 5, 10, 1, 10.1, 1, 0, 1031},
        {"paso de grabacion menor", 0, 10, 1, 0, 0.5, 0, 1030},
        {"paso de grabacion igual", 0, 10, 0.25, 0, 0.25, 0, 0},
        {"paso 0", 0, 10, 0, 0, 1, 1030, 1030},
        {"ambos pasos 0", 0, 10, 0, 0, 0, 1030, 1030},
        {"paso negativo", 0, 10, -1, 0, 1, 1030, 1030},
        {"paso de grabacion negativo", 0, 10, -2, 0, -1, 1030, 1030},
        {"paso NaN", 0, 10, nan, 0, 1, 1030, 1030},
        {"paso de grabacion NaN", 0, 10, 1, 0, nan, 1030, 1030},
        {"1031 antes que 1030", 0, 10, 0, -1, 0, 1030, 1031},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nombre);
        TCondiciones c;
        c.SetTiempoInicial(caso.Inicio);
        c.SetTiempoFinal(caso.Fin);
        c.SetPaso(caso.Paso);
        c.SetTiempoInicialGrabacion(caso.InicioGrabacion);
        c.SetPasoGrabacion(caso.PasoGrabacion);
        EXPECT_EQ(ErrorEnPasos(c), caso.Pasos);
        EXPECT_EQ(ErrorEnCondiciones(c), caso.Dialogo);
    }
}

// The limit is inclusive: 100 / 0.001 is exactly 100,000 and already asks. The case from -50 to 50
// keeps the default recording start of 0, so it shows that the whole span counts: from 0 there
// would be only 50,000 points.
TEST(UCondiciones, MuchosPuntosPidenConfirmacion)
{
    struct Caso {
        double Inicio, Fin, PasoGrabacion;
        bool Confirmar;
    };
    const Caso casos[] = {
        {0, 100, 0.0005, true},   // 200,000 points
        {0, 100, 0.002, false},   // 50,000
        {0, 100, 0.001, true},    // exactly 100,000
        {-50, 50, 0.001, true},
        {0, 100, 1, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.PasoGrabacion);
        TCondiciones c;
        c.SetTiempoInicial(caso.Inicio);
        c.SetTiempoFinal(caso.Fin);
        // The step follows the recording step because a recording step below it would be an error,
        // and the assertion further down needs valid conditions.
        c.SetPaso(caso.PasoGrabacion);
        c.SetPasoGrabacion(caso.PasoGrabacion);
        ASSERT_EQ(ErrorEnCondiciones(c), 0);
        EXPECT_EQ(RequiereConfirmacion(c), caso.Confirmar);
    }
}
