/*
 * Checks that a help topic request reaches the installed port together with whichever help file is
 * current at that moment. A recording port stores the requests, and calls made before it is
 * installed or after it is removed must leave no trace in it.
 */
#include "Comunes/UPuertoAyuda.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class TAyudaGrabadora : public IPuertoAyuda {
public:
    void MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto) override
    {
        Pedidos.emplace_back(Archivo, Contexto);
    }
    std::vector<std::pair<std::filesystem::path, int32_t>> Pedidos;
};

}  // namespace

TEST(UPuertoAyuda, ElTemaVaAlArchivoDeAyudaActual)
{
    MostrarAyuda(1000);  // no port: nothing happens
    TAyudaGrabadora ayuda;
    InstalarPuertoAyuda(&ayuda);
    EXPECT_EQ(ArchivoAyuda(), "AyudaTarvesino.chm");
    MostrarAyuda(1103);
    FijarArchivoAyuda("FisTarvesino.hlp");
    MostrarAyuda(2019);
    // The file name outlives this test, so the one found at the start is put back.
    FijarArchivoAyuda("AyudaTarvesino.chm");
    InstalarPuertoAyuda(nullptr);
    MostrarAyuda(1);
    const std::vector<std::pair<std::filesystem::path, int32_t>> esperado = {
        {"AyudaTarvesino.chm", 1103}, {"FisTarvesino.hlp", 2019}};
    EXPECT_EQ(ayuda.Pedidos, esperado);
}
