/*
 * Checks a fuzzy system for what keeps it from running in a model and puts the findings into
 * words. FaltasFis reads the system's variables and rules under its lock and fills a TFaltasFis,
 * which holds copies of the names and so stays valid after the system changes. TextoFaltasFis
 * turns that result into one message, and PreguntaConservarFis gives the question to put after it.
 * The language is looked up for each phrase, so a text follows the language in force when it is
 * built.
 */
#include "Fis/UFaltasFis.h"

#include "Comunes/UWin1252.h"
#include "Fis/UFIS.h"
#include "Fis/UReglas.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <algorithm>

namespace {

bool Ingles()
{
    return ControlIdiomas().idiomaActual() == TIdiomas::IIngles;
}

/// Texto (UTF-8 in the source) as model text.
std::string Texto(const char* Espanol, const char* English)
{
    return Utf8AWin1252(Ingles() ? English : Espanol);
}

std::vector<std::string> SinConjuntos(const TListaVariableLinguistica& Lista)
{
    std::vector<std::string> r;
    // A variable counts as lacking sets only when its list is empty; the shape or domain of the
    // sets it has is not looked at.
    for (int i = 0; i < Lista.Count(); ++i)
        if (Lista.get(i)->ListaConjuntoBorroso().Count() == 0)
            r.push_back(Lista.get(i)->nombreVariableLinguistica());
    return r;
}

} // namespace

bool TFaltasFis::Ninguna() const
{
    // The flags are needed beside the lists: a system with no inputs has nothing to put in the
    // input lists, so those stay empty.
    return !SinEntradas && !SinSalidas && !SinReglas && EntradasSueltas.empty() &&
           EntradasSinConjuntos.empty() && SalidasSinConjuntos.empty();
}

TFaltasFis FaltasFis(TFIS& Fis, const std::vector<std::string>& Relacionados)
{
    // Held until the return, so that counts and names come from one state of the system. The mutex
    // is recursive: a caller that already holds it on this thread does not block.
    const auto cerrojo = Fis.Cerrojo();
    std::vector<std::string> relacionados;
    for (const std::string& r : Relacionados)
        relacionados.push_back(MayusculasFis(RecortarFis(r)));
    TFaltasFis f;
    const TListaVariableLinguistica& entradas = Fis.VariablesDeEntrada();
    const TListaVariableLinguistica& salidas = Fis.VariablesDeSalida();
    f.SinEntradas = entradas.Count() == 0;
    f.SinSalidas = salidas.Count() == 0;
    f.SinReglas = Fis.BaseDeReglas().Count() == 0;
    for (int i = 0; i < entradas.Count(); ++i) {
        const std::string& nombre = entradas.get(i)->nombreVariableLinguistica();
        // Compared in upper case, but reported below with the input's own spelling.
        if (std::find(relacionados.begin(), relacionados.end(), MayusculasFis(nombre)) ==
            relacionados.end())
            f.EntradasSueltas.push_back(nombre);
    }
    f.EntradasSinConjuntos = SinConjuntos(entradas);
    f.SalidasSinConjuntos = SinConjuntos(salidas);
    return f;
}

std::string TextoFaltasFis(const TFaltasFis& Faltas)
{
    if (Faltas.Ninguna())
        return {};
    std::string r = Texto("Al sistema difuso le falta, para correr en el modelo:",
                          "The fuzzy system lacks, to run in the model:");
    const auto linea = [&r](const std::string& Falta) { r += "\n- " + Falta; };
    if (Faltas.SinEntradas)
        linea(Texto("una variable de entrada", "an input variable"));
    // The variable name is already model text, so only the phrases around it go through the
    // conversion in Texto.
    for (const std::string& n : Faltas.EntradasSueltas)
        linea(Texto("un elemento enlazado que se llame como la entrada ",
                    "a linked element named as the input ") +
              n +
              Texto(" (enlace ese elemento o haga entrada un elemento relacionado)",
                    " (link that element, or make a related element an input)"));
    for (const std::string& n : Faltas.EntradasSinConjuntos)
        linea(Texto("conjuntos en la entrada ", "sets in the input ") + n);
    if (Faltas.SinSalidas)
        linea(Texto("una variable de salida", "an output variable"));
    for (const std::string& n : Faltas.SalidasSinConjuntos)
        linea(Texto("conjuntos en la salida ", "sets in the output ") + n);
    if (Faltas.SinReglas)
        linea(Texto("al menos una regla", "at least one rule"));
    return r;
}

std::string PreguntaConservarFis()
{
    return Texto("¿Desea conservar el sistema sin terminar?",
                 "Do you want to keep the unfinished system?");
}
