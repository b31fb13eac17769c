// Elements with several outputs, fuzzy-system elements and their outputs.

#include "Motor/UElementosEvaluacionVariasSalidas.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Fis/UFIS.h"
#include "Formulas/UProcesos.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace {

const char* const kNoPermiteElemento = "Este elemento de evaluacion no permite este elemento";

// Texto without the blanks at either end, a-z in capitals.
std::string NombreComparable(std::string_view Texto)
{
    // Only the space character is trimmed, not tabs: "  ab " has inicio 2 and fin 3, so two
    // characters are kept and "AB" comes back. An empty or all-blank text gives an empty one.
    const size_t inicio = Texto.find_first_not_of(' ');
    if (inicio == std::string_view::npos)
        return {};
    const size_t fin = Texto.find_last_not_of(' ');
    return MayusculasAZ(Texto.substr(inicio, fin - inicio + 1));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Elements with several outputs

void TElementoEvaluacionConVariasSalidas::SetDefinicion(const std::string& /*Value*/)
{
    std::string lista;
    if (!FNombreEntradas.empty()) {
        lista = "(";
        // Inputs A and B give "(A,B)". The order is that of FNombreEntradas, which Evaluarse
        // relies on to pair each name with its value.
        for (size_t i = 0; i < FNombreEntradas.size(); ++i)
            lista += (i > 0 ? "," : "") + FNombreEntradas[i];
        lista += ")";
    }
    TElementoEvaluacion::SetDefinicion(lista);
}

bool TElementoEvaluacionConVariasSalidas::TransformarDefiniciones()
{
    try {
        if (!TElementoEvaluacion::TransformarDefiniciones())
            return false;
        // Each component's text is now the list of its input values, "((1),(2.5))".
        std::vector<std::vector<double>> valores(Valores.size());
        for (size_t i = 0; i < Valores.size(); ++i) {
            // The parentheses around the list and around each value all go: "((1),(2.5))" becomes
            // "1,2.5", then "[1,2.5]" for ExpandirVector to split. A part that is not a number
            // fails the whole element.
            const std::string lista =
                ReemplazarTexto(ReemplazarTexto(Definiciones[i], "(", ""), ")", "");
            for (const std::string& parte : ExpandirVector("[" + lista + "]")) {
                double valor = 0.0;
                if (!EsNumeroReal(parte, valor))
                    return false;
                valores[i].push_back(valor);
            }
        }
        // Stored only once every component has been read, so a failure on the way leaves the
        // earlier input values whole.
        FValoresEntradas = std::move(valores);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

double TElementoEvaluacionConVariasSalidas::getSalida(const std::string& Nombre,
                                                      int32_t elemVector) const
{
    if (FSalidas.empty() || elemVector < 0)
        return 0.0;
    // With 2 components computed, asking for component 5 reads index 1. Salidas and
    // ValoresEntradas do not do this: beyond the last they return an empty list.
    const auto componente = std::min(static_cast<size_t>(elemVector), FSalidas.size() - 1);
    const std::string buscado = NombreComparable(Nombre);
    // The first match wins if two outputs share a name. An output "Frio" of element "Clima" is
    // found as " clima_frio". A caller cannot tell a missing output from one whose value is 0.
    for (const TDefinicion& salida : FSalidas[componente])
        if (NombreComparable(FNombre + "_" + salida.Definicion) == buscado)
            return salida.Valor;
    return 0.0;
}

std::vector<double> TElementoEvaluacionConVariasSalidas::ValoresEntradas(int32_t Componente) const
{
    if (Componente < 0 || static_cast<size_t>(Componente) >= FValoresEntradas.size())
        return {};
    return FValoresEntradas[static_cast<size_t>(Componente)];
}

std::vector<TDefinicion> TElementoEvaluacionConVariasSalidas::Salidas(int32_t Componente) const
{
    if (Componente < 0 || static_cast<size_t>(Componente) >= FSalidas.size())
        return {};
    return FSalidas[static_cast<size_t>(Componente)];
}

// ---------------------------------------------------------------------------------------------
// Fuzzy-system element

bool TElementoEvaluacionFis::Asignar(TElemento* Elemento)
{
    if (Elemento == nullptr)
        return false;
    const auto* fis = dynamic_cast<const TFisDinamico*>(Elemento);
    // Checked before the base binding, so that an element of the wrong class raises the error
    // while this one is still as it was.
    Asegurar(fis != nullptr, kNoPermiteElemento);
    if (!TElementoEvaluacion::Asignar(Elemento))
        return false;
    PonerTipo(teFis);
    FFIS = fis->ComponenteFIS();
    FNombreEntradas.clear();
    if (FFIS != nullptr)
        if (const TListaVariableLinguistica* entradas = FFIS->PropiedadesFis().Entradas)
            for (int i = 0; i < entradas->Count(); ++i)
                FNombreEntradas.push_back(entradas->get(i)->nombreVariableLinguistica());
    // Inputs and outputs of an earlier binding go, so that getSalida gives 0 until the new system
    // has been evaluated.
    FValoresEntradas.clear();
    FSalidas.clear();
    // The argument is ignored: the definition is built from FNombreEntradas, which must therefore
    // be filled by now.
    SetDefinicion("");
    return true;
}

// Leaves in FSalidas what the output elements later read through getSalida, so it has to run
// before theirs.
bool TElementoEvaluacionFis::Evaluarse()
{
    if (!TransformarDefiniciones())
        return false;
    // Asignar accepts a model element without a system, so the lack of one shows only here.
    if (FFIS == nullptr)
        return false;
    // Set before the system runs: a system that fails still counts as evaluated, while the two
    // returns above do not set it.
    YaFueEvaluado = true;
    // Starts each component with an empty list, dropping the previous evaluation's outputs. If
    // component 1 of 3 then fails, component 0 keeps its new outputs and 1 and 2 stay empty.
    FSalidas.assign(Valores.size(), {});
    for (double& v : Valores)
        v = 0.0; // its outputs are its values
    bool exito = true;
    for (size_t i = 0; exito && i < Valores.size(); ++i) {
        TListaUnidad salida;
        try {
            // Names and values go in parallel, both in the order of the system's input variables.
            // A system that succeeds without giving any output counts as a failure.
            exito =
                FFIS->Evaluar(FNombreEntradas, FValoresEntradas[i], salida) && salida.Count() > 0;
        } catch (const std::exception&) {
            exito = false;
        }
        if (!exito)
            break;
        for (int k = 0; k < salida.Count(); ++k)
            FSalidas[i].push_back(
                {salida.Get(k).nombreVariableLinguistica(), salida.Get(k).valor()});
    }
    return exito;
}

// ---------------------------------------------------------------------------------------------
// Outputs

bool TElementoEvaluacionSalidaParaElementoConVariasSalidas::Asignar(TElemento* Elemento)
{
    if (!TElementoEvaluacion::Asignar(Elemento))
        return false;
    // Replaces the whole list of feeders with one obligatory entry, and comes after the base
    // binding so that nothing there can undo it.
    Alimentadores.assign(1, {MayusculasAZ(Elemento->Definicion()), taObligatorio});
    return true;
}

bool TElementoEvaluacionSalidaParaElementoConVariasSalidas::TransformarDefiniciones()
{
    const TElementoEvaluacionConVariasSalidas* fuente = nullptr;
    // Searched from the last feeder to the first. A feeder of the right name but without several
    // outputs leaves fuente null, and the search goes on.
    for (int a = ListaAsociados.Count() - 1; a >= 0 && fuente == nullptr; --a)
        if (ListaAsociados.Get(a)->Nombre() == FDefinicion)
            fuente =
                dynamic_cast<const TElementoEvaluacionConVariasSalidas*>(ListaAsociados.Get(a));
    if (fuente == nullptr)
        return false;
    // Whatever the two dimensions, component i reads the source's component i, or its last:
    // the source's own value is always 0 and never what an output means.
    std::vector<std::string>& definiciones = DefinicionesPorComponente();
    // The value travels as text, so it is rounded to the digits ExtendedACadena writes. An output
    // the source does not have is written as 0 and does not fail.
    for (size_t i = 0; i < Valores.size(); ++i)
        definiciones[i] = ExtendedACadena(fuente->getSalida(FNombre, static_cast<int32_t>(i)));
    return true;
}

bool TElementoEvaluacionSalidaFis::Asignar(TElemento* Elemento)
{
    if (Elemento == nullptr)
        return false;
    // Checked before the base binding changes anything, as in TElementoEvaluacionFis, but by
    // Tipo() and not by class.
    Asegurar(Elemento->Tipo() == TTipoElemento::SalidaFis, kNoPermiteElemento);
    if (!TElementoEvaluacionSalidaParaElementoConVariasSalidas::Asignar(Elemento))
        return false;
    PonerTipo(teSalidaFis);
    return true;
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TElementoEvaluacion> CrearElementoEvaluacionVariasSalidas(const TElemento& Elemento)
{
    // Only Tipo() decides here, whereas TElementoEvaluacionFis::Asignar tests the class: a model
    // element that says FIS must also be a TFisDinamico, or binding it raises an error.
    switch (Elemento.Tipo()) {
    case TTipoElemento::FIS:
        return std::make_unique<TElementoEvaluacionFis>();
    case TTipoElemento::SalidaFis:
        return std::make_unique<TElementoEvaluacionSalidaFis>();
    default:
        return nullptr;
    }
}
