#include "Motor/UCondicionesAnimador.h"

#include <gtest/gtest.h>

#include <memory>

TEST(UCondicionesAnimacion, PorDefectoYVelocidadAcotada)
{
    TCondicionesAnimacion a;
    EXPECT_EQ(a.Velocidad(), 10);
    EXPECT_TRUE(a.VolverEstadoInicial());

    struct Caso {
        int32_t Escrita;
        uint8_t Guardada;
    };
    const Caso casos[] = {{0, 0},     {5, 5},    {10, 10}, {11, 10},  {255, 10},
                          {256, 0},   {266, 10}, {259, 3}, {-1, 10},  {-251, 5}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Escrita);
        a.SetVelocidad(caso.Escrita);
        EXPECT_EQ(a.Velocidad(), caso.Guardada);
    }
}

TEST(UCondicionesAnimacion, AsignarCopiaAmbos)
{
    TCondicionesAnimacion fuente;
    fuente.SetVelocidad(3);
    fuente.SetVolverEstadoInicial(false);
    TCondicionesAnimacion destino;
    destino.Asignar(fuente);
    EXPECT_EQ(destino.Velocidad(), 3);
    EXPECT_FALSE(destino.VolverEstadoInicial());
}

TEST(UCondicionesAnimador, AsignarCopiaLasDosPartes)
{
    TCondicionesAnimador fuente;
    fuente.CondicionesSimulacion().SetPaso(0.25);
    fuente.CondicionesSimulacion().SetMetodo(mi_RK2);
    fuente.CondicionesAnimacion().SetVelocidad(4);
    TCondicionesAnimador destino;
    destino.Asignar(fuente);
    EXPECT_EQ(destino.CondicionesSimulacion().Paso(), 0.25);
    EXPECT_EQ(destino.CondicionesSimulacion().Metodo(), mi_RK2);
    EXPECT_EQ(destino.CondicionesAnimacion().Velocidad(), 4);
    EXPECT_NE(&destino.CondicionesSimulacion(), &fuente.CondicionesSimulacion());
}

// An animator lends its engine's conditions to its pair: the dialog's pair is copied into the
// engine's object, and the pair never frees it.
TEST(UCondicionesAnimador, TrabajaSobreCondicionesPrestadasSinLiberarlas)
{
    auto delMotor = std::make_unique<TCondiciones>();
    int avisos = 0;
    delMotor->SetOnCambiar([&](TCondiciones&) { ++avisos; });
    TCondicionesAnimacion animacionPrestada;
    {
        TCondicionesAnimador par;
        TCondiciones& propias = par.CondicionesSimulacion();
        par.SetCondicionesSimulacion(delMotor.get());
        par.SetCondicionesAnimacion(&animacionPrestada);
        EXPECT_EQ(&par.CondicionesSimulacion(), delMotor.get());

        TCondicionesAnimador delDialogo;
        delDialogo.CondicionesSimulacion().SetTiempoFinal(30);
        delDialogo.CondicionesAnimacion().SetVelocidad(2);
        par.Asignar(delDialogo);
        EXPECT_EQ(delMotor->TiempoFinal(), 30);
        EXPECT_EQ(avisos, 4);
        EXPECT_EQ(animacionPrestada.Velocidad(), 2);
        EXPECT_EQ(propias.TiempoFinal(), 100);

        par.SetCondicionesSimulacion(nullptr);  // back to its own
        EXPECT_EQ(&par.CondicionesSimulacion(), &propias);
    }
    // Still alive and usable once the pair is gone (AddressSanitizer watches).
    delMotor->SetPaso(2);
    EXPECT_EQ(delMotor->Paso(), 2);
    EXPECT_EQ(animacionPrestada.Velocidad(), 2);
}

// The animator hands its pair the animation conditions to keep: the pair frees them when it
// goes, or when others take their place (a leak or a double free shows under the sanitizers).
TEST(UCondicionesAnimador, LiberaLoQueSeLeEntrega)
{
    TCondiciones delMotor;
    auto par = std::make_unique<TCondicionesAnimador>();
    par->SetCondicionesSimulacion(&delMotor);
    auto animacion = std::make_unique<TCondicionesAnimacion>();
    TCondicionesAnimacion* entregada = animacion.get();
    par->AdoptarCondicionesAnimacion(std::move(animacion));
    EXPECT_EQ(&par->CondicionesAnimacion(), entregada);
    entregada->SetVelocidad(2);

    // Replaced by another it keeps: the first is freed.
    par->AdoptarCondicionesAnimacion(std::make_unique<TCondicionesAnimacion>());
    EXPECT_EQ(par->CondicionesAnimacion().Velocidad(), 10);
    // Replaced by a lent one: the kept one is freed, the lent one is not.
    TCondicionesAnimacion prestada;
    prestada.SetVelocidad(7);
    par->SetCondicionesAnimacion(&prestada);
    EXPECT_EQ(par->CondicionesAnimacion().Velocidad(), 7);
    par->AdoptarCondicionesSimulacion(std::make_unique<TCondiciones>());
    EXPECT_NE(&par->CondicionesSimulacion(), &delMotor);
    par->AdoptarCondicionesAnimacion(std::make_unique<TCondicionesAnimacion>());
    par.reset(); // frees what it keeps, not the engine's conditions nor the lent ones
    delMotor.SetPaso(0.5);
    EXPECT_EQ(prestada.Velocidad(), 7);
}
