#pragma once

// Elements that compute several named outputs at once (a fuzzy inference system), and the
// output elements that each read one of them. The element with several outputs keeps a value
// of its own of 0; equations name its outputs, NAME_OUTPUT, never the element itself.

#include "Motor/UElementosEvaluacion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TElemento;
class TFIS;

/// An element fed by named inputs that yields named outputs. Its definition is always the
/// list of its inputs, "(A,B)": what it is given is ignored, so a scenario cannot replace it.
class TElementoEvaluacionConVariasSalidas : public TElementoEvaluacion {
public:
    /// Ignores Value: the definition becomes "(" + the input names joined by "," + ")", empty
    /// without inputs.
    void SetDefinicion(const std::string& Value) override;
    /// The inputs' values written into the input list and read back as numbers, per component
    /// (ValoresEntradas). False when an input is not connected or not a number, or when a
    /// connected element is not an input.
    bool TransformarDefiniciones() override;
    bool AdmiteRutaCompilada() const override { return false; }

    /// The output named Nombre (this element's name, "_", the output's name; a-z in any case,
    /// blanks around ignored) of component elemVector, or of the last component beyond; 0 when
    /// there is no such output or nothing was computed.
    double getSalida(const std::string& Nombre, int32_t elemVector) const;

    const std::vector<std::string>& NombreEntradas() const { return FNombreEntradas; }
    /// The input values of a component as the last substitution read them; empty when absent.
    std::vector<double> ValoresEntradas(int32_t Componente) const;
    /// The outputs of a component (name and value) as the last evaluation left them; empty when
    /// absent.
    std::vector<TDefinicion> Salidas(int32_t Componente) const;

protected:
    std::vector<std::string> FNombreEntradas;
    std::vector<std::vector<double>> FValoresEntradas; // per component
    std::vector<std::vector<TDefinicion>> FSalidas;    // per component: output name and value
};

/// A fuzzy-system element: each component's inputs go through the model element's fuzzy
/// system, which gives the component's outputs.
///
/// The system is borrowed from the model element. Several engines may evaluate the same system
/// at once (it takes turns itself); the element writes only into its own fields.
class TElementoEvaluacionFis : public TElementoEvaluacionConVariasSalidas {
public:
    /// False when the substitution fails, when there is no system, or when the system fails,
    /// raises an error or yields no output for a component (that component's outputs and the
    /// later ones' are then dropped). The element's own value is 0 in every component.
    bool Evaluarse() override;
    /// Elemento must be a fuzzy-system element (TErrorProgramacion otherwise): the inputs are
    /// its system's input variables in their order.
    bool Asignar(TElemento* Elemento) override;

    TFIS* Sistema() const { return FFIS; }

protected:
    TFIS* FFIS = nullptr;
};

/// An output of an element with several outputs: its equation is the source element's name,
/// and its value the source's output of its own name.
class TElementoEvaluacionSalidaParaElementoConVariasSalidas : public TElementoEvaluacion {
public:
    /// Component i's text becomes the source's output of this element's name for component i
    /// (the source's last component beyond). False when the source is not among the prepared
    /// feeders or has no outputs of its own kind.
    bool TransformarDefiniciones() override;
    bool AdmiteRutaCompilada() const override { return false; }
    /// The only feeder is the source, named by the model element's definition.
    bool Asignar(TElemento* Elemento) override;
};

/// An output of a fuzzy-system element.
class TElementoEvaluacionSalidaFis : public TElementoEvaluacionSalidaParaElementoConVariasSalidas {
public:
    /// Elemento must be a fuzzy-system output (TErrorProgramacion otherwise).
    bool Asignar(TElemento* Elemento) override;
};

/// The evaluation element of a fuzzy-system element (TElementoEvaluacionFis) or of one of its
/// outputs (TElementoEvaluacionSalidaFis), not yet bound; nullptr for any other kind.
[[nodiscard]] std::unique_ptr<TElementoEvaluacion>
CrearElementoEvaluacionVariasSalidas(const TElemento& Elemento);
