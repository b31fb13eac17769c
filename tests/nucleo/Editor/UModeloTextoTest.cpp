/*
 * Checks the text export of a model byte for byte, first as the string ModeloComoTexto returns and
 * then as the file ExportarModeloTexto writes. One fixture model and one expected string serve
 * both tests, so the two routes must agree with each other. Accents are written as single-byte
 * escapes such as \xF3, so a conversion to UTF-8 on either route would make the comparison fail.
 */
#include "Editor/UModeloTexto.h"

#include "Comunes/UElementosDinamicos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

/// A level of dimension 3 with accents in its definition and description, a parameter, a clone
/// of the level and a table.
struct TModeloConAcentos {
    TModeloConAcentos()
    {
        auto* n = new TNivelDinamico("Poblaci\xF3n");
        n->SetDimension(3);
        n->SetDefinicion("1000 * a\xF1o");
        n->SetDescripcion("Habitantes por regi\xF3n");
        lista.Add(n);
        auto* p = new TParametroDinamico("Tasa");
        p->SetDefinicion("0.02");
        lista.Add(p);
        // The clone gets no block in kEsperado: the text goes from Tasa straight on to Efecto.
        auto* c = new TClonDinamico(n);
        lista.Add(c);
        auto* t = new TMultiplicadorDinamico("Efecto");
        t->SetDescripcion("");
        lista.Add(t);
    }
    TListaElementosDinamico lista;
};

// Lines end in CR LF and a blank line closes each block, the last one too. Only the level, of
// dimension 3, shows its dimension in brackets. An empty definition or description keeps its line,
// with the space after the equals sign.
const std::string kEsperado = "Nombre(3) = Poblaci\xF3n :Nivel_\r\n"
                              "   Definici\xF3n = 1000 * a\xF1o\r\n"
                              "   Descripci\xF3n = Habitantes por regi\xF3n\r\n"
                              "\r\n"
                              "Nombre = Tasa :Parametro_\r\n"
                              "   Definici\xF3n = 0.02\r\n"
                              "   Descripci\xF3n = \r\n"
                              "\r\n"
                              "Nombre = Efecto :Tabla_\r\n"
                              "   Definici\xF3n = \r\n"
                              "   Descripci\xF3n = \r\n"
                              "\r\n";

} // namespace

TEST(UModeloTexto, BytesDeUnModeloConAcentos)
{
    TModeloConAcentos m;
    EXPECT_EQ(ModeloComoTexto(m.lista), kEsperado);
    EXPECT_EQ(ModeloComoTexto(TListaElementosDinamico()), "");
}

TEST(UModeloTexto, ExportarEscribeLosMismosBytesOFalla)
{
    TModeloConAcentos m;
    const auto carpeta = std::filesystem::temp_directory_path() /
                         ("tarvesino_modelo_texto_" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    const auto ruta = carpeta / "modelo.txt";
    {
        std::ofstream viejo(ruta, std::ios::binary);
        viejo << std::string(5000, 'x'); // a longer old file is replaced, not overwritten
    }
    ExportarModeloTexto(m.lista, ruta);
    // Binary, so that the CR LF pairs reach the comparison unchanged.
    std::ifstream f(ruta, std::ios::binary);
    const std::string leido{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(leido, kEsperado);
    // The parent folder does not exist: the export has to throw, not return as if it had written.
    EXPECT_THROW(ExportarModeloTexto(m.lista, carpeta / "no-existe" / "modelo.txt"),
                 std::filesystem::filesystem_error);
    std::filesystem::remove_all(carpeta);
}
