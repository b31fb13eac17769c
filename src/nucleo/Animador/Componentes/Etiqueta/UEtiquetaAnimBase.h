#pragma once

// The label of a designed animator without its widget: its look, its own text, the variable it
// shows (its value or its name) at every recorded point, the data object of its animation
// dialog, and its stored record. The widget derived from it shows the caption and the look.

#include "Animador/UControlAnimBase.h"
#include "Animador/UDatosVariableAnimada.h"
#include "Editor/ULienzo.h"

#include <cstdint>
#include <string>

class TCustomListaElementosEvaluacion;
class TDatosEnMemoria;

/// The label's font as stored.
struct TFuenteEtiqueta {
    int32_t Height = -11;          // negative: character height in pixels
    uint8_t Pitch = 0;             // default 0, variable 1, fixed 2
    uint8_t Style = 0;             // bold 1, italic 2, underline 4, strike-out 8
    uint8_t Charset = 1;           // the default character set
    std::string Name = "MS Sans Serif";
    bool operator==(const TFuenteEtiqueta&) const = default;
};

/// What the look dialog edits, besides the name and the text.
struct TAspectoEtiqueta {
    bool AutoSize = true;
    bool Transparent = false;
    bool WordWrap = false;
    TColor Color = clBtnFace; // the raw stored value, system colours included
    TFuenteEtiqueta Fuente;
    bool operator==(const TAspectoEtiqueta&) const = default;
};

/// The largest font a label draws, in points.
inline constexpr double kPuntosMaximosEtiqueta = 500;

/// A field the look dialog refuses: the message code and the words naming the field.
struct TRechazoEtiqueta {
    uint16_t Codigo = 0; // 0: every field passes
    std::string Campo;
};
/// A designed control's new name refused: empty, not a control's name, or borne by another
/// control (NombreLibre false) gives 1016 naming it.
TRechazoEtiqueta RechazoNombreControl(const std::string& Nombre, bool NombreLibre);
/// The first field refused: a name empty, not a control's name or borne by another control
/// (NombreLibre false) gives 1016; a text longer than a record keeps, or a font size outside
/// 1-kPuntosMaximosEtiqueta points (PuntosFuente 0: the default size), gives 1054.
TRechazoEtiqueta RechazoPropiedadesEtiqueta(const std::string& Nombre, bool NombreLibre,
                                            const std::string& Texto, double PuntosFuente);

/// The copy the animation dialog edits; its setters answer whether they took the value.
class TDatosInterfazPropAnimacionEtiqueta : public TDatosVariableAnimada {
public:
    bool VerNombre() const { return FVerNombre; }
    bool VerValor() const { return FVerValor; }

    bool ColocarVerNombre(bool Value);
    bool ColocarVerValor(bool Value);

private:
    bool FVerNombre = false;
    bool FVerValor = false;
};

class TEtiquetaAnimBase : public TControlAnimBase, public IAnimPorLotes {
public:
    /// The name is kept by Nombrador (not owned; the label's own plain one when nullptr).
    explicit TEtiquetaAnimBase(IControlNombrado* Nombrador = nullptr);
    ~TEtiquetaAnimBase() override;

    // ICustomAnim
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FListaVariables; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override
    {
        FListaVariables = Value;
    }
    /// Finds the bound variable (ignoring case); a label never refuses a run.
    bool Iniciar() override;
    /// The variable's value or name as the caption.
    void Animar() override;
    /// The caption keeps what it showed last.
    void Detener() override { FAnimando = false; }

    // IAnimPorLotes: the bound variable.
    void VariablesLeidas(std::vector<int>& Indices) const override
    {
        Indices.push_back(FVariable);
    }
    void AnimarPunto(const TPuntoGuardado& Punto) override
    {
        ConPuntoGuardado(FPunto, Punto, [this] { Animar(); });
    }

    // IMenuContextual: the label words its first entry otherwise.
    std::string NomItemMenu(uint8_t Item) const override
    {
        return NomItemMenuPropiedades(Item, "Prop. control");
    }

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The record; nothing changes unless it is there whole. The name's result is the load's.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

    const std::string& Texto() const { return FTexto; }
    /// The label's own text, shown as the caption too.
    void SetTexto(const std::string& Value);
    const std::string& Caption() const { return FCaption; }
    const std::string& NomVariable() const { return FNomVariable; }
    void SetNomVariable(const std::string& Value) { FNomVariable = Value; }
    int32_t PosVector() const { return FPosVector; }
    void SetPosVector(int32_t Value) { FPosVector = Value; }
    bool VerNombre() const { return FVerNombre; }
    void SetVerNombre(bool Value) { FVerNombre = Value; }
    bool VerValor() const { return FVerValor; }
    void SetVerValor(bool Value) { FVerValor = Value; }
    bool Animando() const { return FAnimando; }
    int Variable() const { return FVariable; }
    const TAspectoEtiqueta& Aspecto() const { return FAspecto; }
    void SetAspecto(const TAspectoEtiqueta& Value);

    /// The animation dialog's copy filled from the label; unbound when the list no longer holds
    /// the label's variable.
    void CargarPropiedadesAnimacion(TDatosInterfazPropAnimacionEtiqueta& Datos) const;
    /// Takes the binding from the copy when it names a variable.
    void DescargarPropiedadesAnimacion(const TDatosInterfazPropAnimacionEtiqueta& Datos);

protected:
    /// The widget shows the caption and the look.
    virtual void MostrarCaption() {}
    virtual void AplicarAspecto() {}

private:
    int32_t FPosVector = 0;
    std::string FNomVariable;
    std::string FTexto;
    std::string FCaption;
    int FVariable = -1;
    bool FAnimando = false;
    TCustomListaElementosEvaluacion* FListaVariables = nullptr;
    bool FVerNombre = false;
    bool FVerValor = false;
    TAspectoEtiqueta FAspecto;
    /// The kept point shown now; nullptr while the run's values are read.
    const TPuntoGuardado* FPunto = nullptr;
};
