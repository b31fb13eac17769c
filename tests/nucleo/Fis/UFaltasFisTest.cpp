/*
 * Checks the list of reasons why a fuzzy system cannot run, and the text built from it. Each table
 * row builds a fresh system, passes it to FaltasFis with the names of the linked inputs, and
 * compares every field of the result. The same result then goes through TextoFaltasFis, whose
 * lines after the heading are counted and searched for the names at fault. A last test renders one
 * result in two languages, which works because the result holds facts and the wording is chosen
 * when the text is made.
 */
#include "Fis/UFaltasFis.h"

#include "ApoyoFis.h"
#include "Comunes/UWin1252.h"
#include "Fis/UEditorFis.h"
#include "Fis/UFIS.h"
#include "Fis/UReglas.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using TNombres = std::vector<std::string>;

/// The lines of a fault text after its heading.
TNombres Lineas(const std::string& Texto)
{
    // Starts at the first line break, so the heading is dropped; a text without one, the empty
    // text included, gives no lines. A trailing line break would add an empty entry and upset the
    // counts below.
    TNombres r;
    size_t i = Texto.find('\n');
    while (i != std::string::npos) {
        const size_t fin = Texto.find('\n', i + 1);
        r.push_back(Texto.substr(i + 1, fin == std::string::npos ? fin : fin - i - 1));
        i = fin;
    }
    return r;
}

TEST(UFaltasFis, CadaFaltaPorLaQueElElementoNoCorre)
{
    struct Caso {
        const char* Nombre;
        std::function<void(TFIS&)> Construir;
        // Names handed to FaltasFis as already linked. The rows show that letter case and
        // surrounding blanks do not matter, but that the whole name must match: "HUMEDAD_2" leaves
        // HUMEDAD loose.
        TNombres Relacionados;
        TNombres Sueltas, EntradasVacias, SalidasVacias;
        bool SinEntradas, SinSalidas, SinReglas;
        // Expected lines after the heading: one per name listed plus one per flag set. In "solo
        // entradas nuevas" that is one loose input, no outputs and no rules, so 3.
        size_t Lineas;
    };
    const auto ventilador = [](TFIS& F) { ConstruirVentilador(F); };
    const Caso casos[] = {
        {"vacio", [](TFIS&) {}, {}, {}, {}, {}, true, true, true, 3},
        {"completo, nombres en otra letra y con blancos", ventilador, {"Temp", " humedad "},
         {}, {}, {}, false, false, false, 0},
        {"una entrada sin elemento", ventilador, {"TEMP", "HUMEDAD_2"}, {"HUMEDAD"}, {}, {},
         false, false, false, 1},
        {"sin enlaces", ventilador, {}, {"TEMP", "HUMEDAD"}, {}, {}, false, false, false, 2},
        {"una entrada y una salida sin conjuntos",
         [](TFIS& F) {
             ConstruirVentilador(F);
             F.AgregarVariableLinguistica("PRESION", 0, 10, true);
             F.AgregarVariableLinguistica("ALARMA", 0, 1, false);
         },
         {"TEMP", "HUMEDAD", "PRESION"}, {}, {"PRESION"}, {"ALARMA"}, false, false, false, 2},
        {"sin reglas",
         [](TFIS& F) {
             ConstruirVentilador(F);
             F.BaseDeReglas().Clear();
         },
         {"TEMP", "HUMEDAD"}, {}, {}, {}, false, false, true, 1},
        {"solo entradas nuevas",
         [](TFIS& F) {
             (void)AgregarVariableNueva(F, true);
             (void)AgregarVariableNueva(F, true, "caudal");
         },
         {"CAUDAL"}, {"NUEVA_ENTRADA_1"}, {}, {}, false, true, true, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TFIS f;
        c.Construir(f);
        const TFaltasFis faltas = FaltasFis(f, c.Relacionados);
        EXPECT_EQ(faltas.EntradasSueltas, c.Sueltas);
        EXPECT_EQ(faltas.EntradasSinConjuntos, c.EntradasVacias);
        EXPECT_EQ(faltas.SalidasSinConjuntos, c.SalidasVacias);
        EXPECT_EQ(faltas.SinEntradas, c.SinEntradas);
        EXPECT_EQ(faltas.SinSalidas, c.SinSalidas);
        EXPECT_EQ(faltas.SinReglas, c.SinReglas);
        EXPECT_EQ(faltas.Ninguna(), c.Lineas == 0);
        const std::string texto = TextoFaltasFis(faltas);
        EXPECT_EQ(texto.empty(), c.Lineas == 0);
        const TNombres lineas = Lineas(texto);
        EXPECT_EQ(lineas.size(), c.Lineas) << texto;
        // Each line names what it is about.
        for (const TNombres* nombres : {&c.Sueltas, &c.EntradasVacias, &c.SalidasVacias})
            for (const std::string& n : *nombres) {
                // The leading blank keeps a name from matching in the middle of a longer word. The
                // count must be exactly 1, so a name repeated in two lines fails as well.
                const auto nombra = [&n](const std::string& L) {
                    return L.find(" " + n) != std::string::npos;
                };
                EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(), nombra), 1) << n;
            }
    }
}

TEST(UFaltasFis, ElTextoEnElIdiomaActual)
{
    TFIS f;
    const TFaltasFis faltas = FaltasFis(f, {});
    const std::string espanol = TextoFaltasFis(faltas);
    EXPECT_NE(espanol.find(Utf8AWin1252("al menos una regla")), std::string::npos) << espanol;
    // The current language is shared by the whole process, so it is put back to Spanish once both
    // English texts are taken; otherwise later tests would read English.
    ControlIdiomas().SetIdiomaActual(TIdiomas::IIngles);
    const std::string ingles = TextoFaltasFis(faltas);
    const std::string pregunta = PreguntaConservarFis();
    ControlIdiomas().SetIdiomaActual(TIdiomas::IEspanol);
    EXPECT_NE(ingles.find("at least one rule"), std::string::npos) << ingles;
    EXPECT_EQ(pregunta, "Do you want to keep the unfinished system?");
}

} // namespace
