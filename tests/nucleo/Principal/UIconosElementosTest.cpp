/*
 * Checks IndiceIcono against a fixed table for type codes 0 to 23, asking for both the valid and
 * the invalid picture of each.
 */
#include "Principal/UIconosElementos.h"

#include <gtest/gtest.h>

TEST(UIconosElementos, IndicePorTipo)
{
    struct Caso {
        int16_t Tipo;
        const char* Nombre;
        int Valido;
        int Invalido;  // negative: the invalid list has no picture
    };
    // Valid indices are Tipo + 4 up to 15, then Tipo + 10; invalid ones are Tipo up to 8, then
    // Tipo - 12, so Clon gives 9 - 12 = -3. FIS breaks both runs: it shares 31 and 9 with
    // SalidaFis.
    const Caso casos[] = {
        {0, "Parametro", 4, 0},        {1, "Nivel", 5, 1},
        {2, "Flujo", 6, 2},            {3, "Retardo", 7, 3},
        {4, "Multiplicador", 8, 4},    {5, "Auxiliar", 9, 5},
        {6, "Exogena", 10, 6},         {7, "Valor_Anterior", 11, 7},
        {8, "Submodelo", 12, 8},       {9, "Clon", 13, -3},
        {10, "Sector", 14, -2},        {11, "Informacion", 15, -1},
        {12, "Flecha", 16, 0},         {13, "Nube", 17, 1},
        {14, "ElementoI", 18, 2},      {15, "ClonI", 19, 3},
        {16, "SectorI", 26, 4},        {17, "CicloI", 27, 5},
        {18, "InformacionI", 28, 6},   {19, "MaterialI", 29, 7},
        {20, "FIS", 31, 9},            {21, "SalidaFis", 31, 9},
        {22, "RetardoMaterial", 32, 10}, {23, "FlujoOutRM", 33, 11},
    };
    for (const Caso& c : casos) {
        // Nombre only labels a failing row; EXPECT_EQ lets the remaining rows run.
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(IndiceIcono(c.Tipo, true), c.Valido);
        EXPECT_EQ(IndiceIcono(c.Tipo, false), c.Invalido);
    }
}
