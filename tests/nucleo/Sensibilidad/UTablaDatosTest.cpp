/*
 * Builds small tables of runs in memory, has one of two analysers reduce each run to mean,
 * deviation, variance, maximum and minimum, and checks those figures and the texts a grid shows
 * for them. The figures travel in a TEstadisticas, which Mostrar lays out as a column of row
 * titles plus one column per run. The analysers differ over an empty cell: one refuses the table,
 * the other ends that column there. The last tests send the grid through a memory stream, first
 * intact and then damaged.
 */
#include "Sensibilidad/UTablaDatos.h"

#include "Comunes/UDatosMemoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A table of runs: the iteration and X columns, then one column per run with its values from
/// row 1 down (a missing value leaves the cell empty).
TCeldasTabla Tabla(const std::vector<std::vector<double>>& Columnas, int Filas)
{
    TCeldasTabla t;
    // Filas counts the title row too, so a run may hold at most Filas - 1 values. Rows come first
    // here, while the cell calls below take the column first.
    t.Redimensionar(Filas, static_cast<int>(Columnas.size()) + 2);
    t.PonerTexto(0, 0, "Iterac.");
    t.PonerTexto(1, 0, "X:T");
    for (size_t j = 0; j < Columnas.size(); ++j) {
        const int c = static_cast<int>(j) + 2;
        t.PonerTexto(c, 0, "Run " + std::to_string(j));
        for (size_t k = 0; k < Columnas[j].size(); ++k)
            t.PonerNumero(c, static_cast<int>(k) + 1, Columnas[j][k]);
    }
    for (int f = 1; f < Filas; ++f) {
        t.PonerNumero(0, f, f);
        t.PonerNumero(1, f, f - 1);
    }
    return t;
}

// Texts of column C from row 0 down; for a run in the grid that order is title, mean, deviation,
// variance, maximum, minimum.
std::vector<std::string> Columna(const TTablaDatosBase& G, int C)
{
    std::vector<std::string> textos;
    for (int f = 0; f < G.Celdas().Filas(); ++f)
        textos.push_back(G.Celdas().Texto(C, f));
    return textos;
}

} // namespace

TEST(UTablaDatos, LaGrillaMuestraLasCifrasDeUnaColumnaConQuinceDigitos)
{
    TEstadisticas e;
    // The variance divides by n, not by n - 1: for 1, 2, 3 the squares 1 + 0 + 1 give 2/3, whose
    // root is 0.8165. The 4 rows are the title and three values.
    ASSERT_TRUE(AnalizarColumnasCompletas(Tabla({{1, 2, 3}, {3, 2, 1}}, 4), e));
    TTablaDatosBase grilla;
    grilla.Mostrar(e, {"Run 0", "Run 1"});
    ASSERT_EQ(grilla.Celdas().Columnas(), 3);
    const std::vector<std::string> esperada = {"Run 0", "2", "0.816496580927726",
                                               "0.666666666666667", "3", "1"};
    EXPECT_EQ(Columna(grilla, 1), esperada);
    EXPECT_EQ(Columna(grilla, 2)[2], "0.816496580927726");
    // The titles are held as Windows-1252 bytes, hence the escapes; the corner cell above them
    // stays empty.
    EXPECT_EQ(Columna(grilla, 0), (std::vector<std::string>{"", "Media Aritm\xE9tica",
                                                            "Desviaci\xF3n Estandar", "Varianza",
                                                            "M\xE1ximo", "M\xEDnimo"}));
}

TEST(UTablaDatos, LasCifrasSalenDeLosTextosQueLaTablaMuestra)
{
    // 0.1 + 0.2 is shown (and so analysed) as 0.3.
    TEstadisticas e;
    // In doubles the sum is 0.30000000000000004. Its text at 15 digits reads back as exactly the
    // double 0.3, so the comparisons below need no tolerance.
    ASSERT_TRUE(AnalizarColumnasCompletas(Tabla({{0.1 + 0.2, 0.1 + 0.2}}, 3), e));
    EXPECT_EQ(e.Maximo[0], 0.3);
    EXPECT_EQ(e.Minimo[0], 0.3);
    EXPECT_EQ(e.Varianza[0], 0.0);
}

TEST(UTablaDatos, UnaColumnaConstanteTieneDesviacionYVarianzaCero)
{
    // Values whose sum in doubles drifts from n times the value (37.3 eleven times gives a
    // deviation of 7.1E-15 there).
    struct Caso {
        double Valor;
        int Filas;
    };
    const Caso casos[] = {{37.3, 11}, {60.7, 41}, {123.456, 241}, {0.1, 801}, {1.1, 2000}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.Valor << " x " << c.Filas);
        const TCeldasTabla t =
            Tabla({std::vector<double>(static_cast<size_t>(c.Filas), c.Valor)}, c.Filas + 1);
        // The cell as the table shows it; mean, maximum and minimum must give this same text.
        const std::string valor = t.Texto(2, 1);
        // With no empty cell in the column both analysers must agree. Listing their addresses
        // together requires them to keep the same signature.
        for (const auto analizar : {&AnalizarColumnasCompletas, &AnalizarColumnasHastaVacia}) {
            TEstadisticas e;
            ASSERT_TRUE(analizar(t, e));
            TTablaDatosBase grilla;
            grilla.Mostrar(e, {"A"});
            EXPECT_EQ(Columna(grilla, 1),
                      (std::vector<std::string>{"A", valor, "0", "0", valor, valor}));
        }
    }
}

TEST(UTablaDatos, UnaCeldaVaciaDetieneElAnalisisDeEscenariosYNadaCambia)
{
    TEstadisticas e;
    // Leaves known figures in e, mean 6 and variance 1, so a failed call that overwrote them would
    // differ from the copy.
    ASSERT_TRUE(AnalizarColumnasCompletas(Tabla({{5, 7}}, 3), e));
    const TEstadisticas antes = e;
    // The second run is one row behind.
    EXPECT_FALSE(AnalizarColumnasCompletas(Tabla({{1, 2}, {1}}, 3), e));
    EXPECT_EQ(e, antes);
    // A text that is no number stops it too.
    TCeldasTabla t = Tabla({{1, 2}}, 3);
    // Replaces the run's second value. Even the analyser that accepts an empty cell as the end of
    // a column must refuse this one.
    t.PonerTexto(2, 2, "abc");
    EXPECT_FALSE(AnalizarColumnasCompletas(t, e));
    EXPECT_FALSE(AnalizarColumnasHastaVacia(t, e));
    EXPECT_EQ(e, antes);
}

TEST(UTablaDatos, UnaColumnaDeParametrosSeLeeHastaSuPrimeraCeldaVacia)
{
    TEstadisticas e;
    // None of the runs fills the five data rows. The first ends after 4 and 6, so its mean is 5
    // and its variance (1 + 1) / 2 = 1; the third averages four values to 2.5. The run without
    // values still counts as a column.
    ASSERT_TRUE(AnalizarColumnasHastaVacia(Tabla({{4, 6}, {}, {1, 2, 3, 4}}, 6), e));
    ASSERT_EQ(e.Columnas(), 3);
    EXPECT_EQ(e.Media[0], 5);
    EXPECT_EQ(e.Varianza[0], 1);
    EXPECT_EQ(e.Desviacion[0], 1);
    EXPECT_EQ(e.Maximo[0], 6);
    EXPECT_EQ(e.Minimo[0], 4);
    // A run that wrote nothing keeps zeros.
    EXPECT_EQ(e.Media[1], 0);
    EXPECT_EQ(e.Varianza[1], 0);
    EXPECT_EQ(e.Media[2], 2.5);
}

TEST(UTablaDatos, UnaTablaSinColumnasDeDatosDejaSoloLaColumnaDeTitulos)
{
    TEstadisticas e;
    // Having no runs is a success, not a failure, and the grid keeps its six titled rows.
    ASSERT_TRUE(AnalizarColumnasCompletas(Tabla({}, 12), e));
    TTablaDatosBase grilla;
    grilla.Mostrar(e, {});
    EXPECT_EQ(grilla.Celdas().Columnas(), 1);
    EXPECT_EQ(grilla.Celdas().Filas(), 6);
}

TEST(UTablaDatos, IniciarVaciaLasCifrasYConservaLosTitulosDeFila)
{
    TEstadisticas e;
    ASSERT_TRUE(AnalizarColumnasCompletas(Tabla({{1, 2}}, 3), e));
    TTablaDatosBase grilla;
    grilla.Mostrar(e, {"Run 0"});
    ASSERT_TRUE(grilla.Iniciar());
    // Six empty texts, so the run's own title in row 0 goes as well as its five figures.
    EXPECT_EQ(Columna(grilla, 1), std::vector<std::string>(6));
    EXPECT_EQ(grilla.Celdas().Texto(0, 3), "Varianza");
}

TEST(UTablaDatos, ElBloqueGuardadoVuelveByteAByte)
{
    TEstadisticas e;
    ASSERT_TRUE(AnalizarColumnasCompletas(Tabla({{1, 2, 3}, {0.5, 0.25, 8}}, 4), e));
    TTablaDatosBase grilla;
    grilla.SetNombre("TablaDatos1");
    grilla.SetLugar(TDimensionesControl{5, 1, 2, 300, 200});
    grilla.Mostrar(e, {"A", "\xD1" "u"});
    TDatosEnMemoria s;
    ASSERT_TRUE(grilla.Guardar(s));
    // Name (2 + 11), place 17, rows and columns 8, the cells, 64 reserved bytes.
    int64_t celdas = 0;
    // A cell takes 2 bytes plus its characters, so even the empty corner adds 2.
    for (int c = 0; c < 3; ++c)
        for (int f = 0; f < 6; ++f)
            celdas += 2 + static_cast<int64_t>(grilla.Celdas().Texto(c, f).size());
    EXPECT_EQ(s.Size(), 13 + 17 + 8 + celdas + 64);

    s.SetPosition(0);
    TTablaDatosBase leida;
    ASSERT_TRUE(leida.Cargar(s));
    // Stopping exactly at the end means the reserved bytes were consumed too, as anything stored
    // after the block would need.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(leida.Nombre(), "TablaDatos1");
    EXPECT_EQ(leida.Lugar(), grilla.Lugar());
    TDatosEnMemoria otra;
    ASSERT_TRUE(leida.Guardar(otra));
    EXPECT_EQ(otra.Datos(), s.Datos());
}

TEST(UTablaDatos, UnBloqueDanadoSeRechazaSinTocarLaGrilla)
{
    TEstadisticas e;
    ASSERT_TRUE(AnalizarColumnasCompletas(Tabla({{1, 2}}, 3), e));
    TTablaDatosBase fuente;
    fuente.Mostrar(e, {"A"});
    TDatosEnMemoria bueno;
    ASSERT_TRUE(fuente.Guardar(bueno));
    const int64_t cuentas = 2 + 17; // after the empty name and the place

    struct Caso {
        const char* Nombre;
        int32_t Filas, Columnas;
        int64_t Corte; // bytes kept; -1 keeps all
    };
    // The cut inside the cells leaves 20 bytes for them, but twelve cells need 24 for their 2-byte
    // prefixes alone. The last case keeps 54 of the 64 reserved bytes.
    const Caso casos[] = {
        {"500,001 filas", 500001, 1, -1},
        {"100,001 columnas", 1, 100001, -1},
        {"filas negativas", -1, 2, -1},
        {"celdas cortadas", 6, 2, cuentas + 8 + 20},
        {"sin bytes reservados", 6, 2, bueno.Size() - 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        std::vector<uint8_t> b = bueno.Datos();
        // The row count comes first and the column count 4 bytes later; b is a fresh copy, so
        // damage does not add up between cases.
        std::memcpy(b.data() + cuentas, &c.Filas, 4);
        std::memcpy(b.data() + cuentas + 4, &c.Columnas, 4);
        if (c.Corte >= 0)
            b.resize(static_cast<size_t>(c.Corte));
        TDatosEnMemoria s;
        s.EscribirPuntero(b.data(), static_cast<int64_t>(b.size()));
        s.SetPosition(0);
        TTablaDatosBase grilla;
        grilla.Mostrar(e, {"Vieja"});
        EXPECT_FALSE(grilla.Cargar(s));
        EXPECT_EQ(grilla.Celdas().Texto(1, 0), "Vieja");
        EXPECT_EQ(grilla.Celdas().Columnas(), 2);
    }
}
