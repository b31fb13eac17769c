#pragma once

// What every control that sits on an animator offers the animator, the designer and the control
// factory: naming, design or run state, the variable binding, the property dialogs and the run
// cycle; the context menu of the designer; and the place block that opens or follows each
// control's stored record.

#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TCustomListaElementosEvaluacion;
class TDatosEnMemoria;

/// Stored as one byte.
enum TEstadoComponente : uint8_t { ecDiseno = 0, ecEjecucion = 1 };

/// Stored as a 4-byte kind code in control lists; the designer's tools follow this order.
enum TTipoControl : uint8_t {
    tcNone = 0,
    tcImagen = 1,
    tcGrafica = 2,
    tcTabla = 3,
    tcBoton = 4,
    tcGraficador = 5,
    tcTrack = 6,
    tcEtiqueta = 7,
    tcDial = 8,
};

/// The run cycle and the naming of an animated control. The control's owner frees it. Every
/// operation runs on the main thread: the animator brings Animar there while its engine waits
/// (or, for a control that shows kept points, IAnimPorLotes, brings the points there).
class ICustomAnim {
public:
    virtual ~ICustomAnim() = default;
    virtual TEstadoComponente Estado() const = 0;
    virtual void SetEstado(TEstadoComponente Value) = 0;
    virtual std::string Nombre() const = 0;
    /// A name the owner refuses shows message 1016 and keeps the old one.
    virtual void SetNombre(const std::string& Value) = 0;
    virtual const TEventoMensaje& OnMensaje() const = 0;
    virtual void SetOnMensaje(TEventoMensaje Value) = 0;
    virtual TCustomListaElementosEvaluacion* GetListaVariables() const = 0;
    /// Not owned.
    virtual void SetListaVariables(TCustomListaElementosEvaluacion* Value) = 0;
    /// The look dialog, modal.
    virtual void MostrarPropiedadesControl() = 0;
    /// The variable binding dialog, modal.
    virtual void MostrarPropiedadesAnimacion() = 0;
    /// Binds to the variables at the start of a run; false refuses the run.
    virtual bool Iniciar() = 0;
    /// Shows the current values of the variable list.
    virtual void Animar() = 0;
    /// The run has stopped.
    virtual void Detener() = 0;
    /// Back to the look before the run.
    virtual void RestaurarEstadoInicial() = 0;
};

/// A recorded point kept for the controls that show it after the run has gone on: its time and,
/// as the run had them when it recorded the point, the values of the variables they read.
struct TPuntoGuardado {
    double Tiempo = 0;
    /// The elements of the evaluation list.
    int Cuenta = 0;
    /// Per element, where its components start in Valores; -1 for an element not kept.
    const std::vector<int32_t>* Inicio = nullptr;
    const std::vector<int32_t>* Dimension = nullptr;
    const double* Valores = nullptr;

    /// Component Posicion of element Indice; false when it was not kept or has no such
    /// component.
    bool Valor(int Indice, int32_t Posicion, double& V) const
    {
        if (Indice < 0 || Indice >= Cuenta || Posicion < 0)
            return false;
        const int32_t inicio = (*Inicio)[static_cast<size_t>(Indice)];
        if (inicio < 0 || Posicion >= (*Dimension)[static_cast<size_t>(Indice)])
            return false;
        V = Valores[inicio + Posicion];
        return true;
    }
};

/// Recorded points kept in order, as the main thread takes them: Cuenta() points, point k at
/// Tiempos[k] with its values from Valores + k * ValoresPorPunto, laid out as Inicio and
/// Dimension say (see TPuntoGuardado).
struct TLoteGuardado {
    const double* Tiempos = nullptr;
    size_t Puntos = 0;
    const double* Valores = nullptr;
    size_t ValoresPorPunto = 0;
    int Elementos = 0;
    const std::vector<int32_t>* Inicio = nullptr;
    const std::vector<int32_t>* Dimension = nullptr;

    size_t Cuenta() const { return Puntos; }
    TPuntoGuardado Punto(size_t K) const
    {
        TPuntoGuardado p;
        p.Tiempo = Tiempos[K];
        p.Cuenta = Elementos;
        p.Inicio = Inicio;
        p.Dimension = Dimension;
        p.Valores = Valores + K * ValoresPorPunto;
        return p;
    }
};

/// Component Posicion of element Indice as a control reads it during a run: from Punto while one
/// is shown, otherwise from Lista as the waiting run holds it; false when it cannot be read there.
bool LeerValorCorrida(const TCustomListaElementosEvaluacion* Lista, const TPuntoGuardado* Punto,
                      int Indice, int32_t Posicion, double& Valor);

/// A control that can show a recorded point after the run has gone on, so that a run need not
/// wait for it at each point: it names the variables its Animar reads (asked after Iniciar) and
/// animates from a kept point exactly as from the run's values. Such a control never reads the
/// engine's values while the run goes on; what it writes goes through the animator, which writes
/// once the run is parked or at its next step.
class IAnimPorLotes {
public:
    virtual ~IAnimPorLotes() = default;
    /// Appends the list indices of the variables Animar reads.
    virtual void VariablesLeidas(std::vector<int>& Indices) const = 0;
    virtual void AnimarPunto(const TPuntoGuardado& Punto) = 0;
    /// The points in order, as AnimarPunto on each would show them; a control that can take
    /// many at once (one lock, one repaint) does so here.
    virtual void AnimarLote(const TLoteGuardado& Lote)
    {
        for (size_t k = 0; k < Lote.Cuenta(); ++k)
            AnimarPunto(Lote.Punto(k));
    }
};

/// Runs Funcion with Punto pointing at Guardado, cleared after (also when Funcion raises): a
/// control's reads go to the kept point meanwhile.
template <class F>
void ConPuntoGuardado(const TPuntoGuardado*& Punto, const TPuntoGuardado& Guardado, F&& Funcion)
{
    struct TSoltar {
        const TPuntoGuardado*& P;
        ~TSoltar() { P = nullptr; }
    } soltar{Punto};
    Punto = &Guardado;
    Funcion();
}

/// A control that draws against the run's time: its animator tells it the span of the runs it
/// will draw whenever the conditions change, so that it can show that span before a run.
class IControlConTiempo {
public:
    virtual ~IControlConTiempo() = default;
    virtual void SetSpanTiempo(double Inicio, double Fin) = 0;
};

/// The designer's context menu of a control; entries counted from 0.
class IMenuContextual {
public:
    virtual ~IMenuContextual() = default;
    virtual uint8_t NumItemMenu() const = 0;
    virtual std::string NomItemMenu(uint8_t Item) const = 0;
    virtual void EjecutarItemMenu(uint8_t Item) = 0;
};

/// The entries of the context menu that opens a control's two dialogs: 0 "Prop. Control" (or
/// Control, where a control words it otherwise), 1 "Prop. Animación"; empty past them.
std::string NomItemMenuPropiedades(uint8_t Item, const char* Control = "Prop. Control");
/// Entry 0 opens Control's look dialog, entry 1 its binding dialog; any other does nothing.
void EjecutarItemMenuPropiedades(ICustomAnim& Control, uint8_t Item);

/// The control as its helper sees it: a component name among its siblings.
class IControlNombrado {
public:
    virtual ~IControlNombrado() = default;
    virtual std::string NombreComponente() const = 0;
    /// Sets the name (and the hint) when the name is a valid identifier that no sibling bears;
    /// false, with nothing changed, otherwise.
    virtual bool PonerNombreComponente(const std::string& Nombre) = 0;
};

/// The small helper each animated control owns: its state, its message receiver and the name
/// through the control.
class TCustomAnim : public TObjeto {
public:
    TCustomAnim() = default;
    TCustomAnim(const TCustomAnim&) = delete;
    TCustomAnim& operator=(const TCustomAnim&) = delete;

    /// Not owned; the control that owns this helper.
    void SetControl(IControlNombrado* Value) { FControl = Value; }
    IControlNombrado* Control() const { return FControl; }

    TEstadoComponente Estado() const { return FEstado; }
    void SetEstado(TEstadoComponente Value) { FEstado = Value; }
    const TEventoMensaje& OnMensaje() const { return FOnMensaje; }
    void SetOnMensaje(TEventoMensaje Value) { FOnMensaje = std::move(Value); }

    /// The control's name; empty without a control.
    std::string Nombre() const;
    /// Raises TErrorProgramacion without a control; a refused name shows message 1016.
    void SetNombre(const std::string& Value);

    /// The control's name as a string. Raises TErrorProgramacion without a control.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) const;
    /// Reads a string and applies it as the name; false when it is not whole.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S);

    /// Message 5 (2, 0) from this helper to the receiver: the project has changed.
    void Cambiar();

private:
    TEventoMensaje FOnMensaje;
    TEstadoComponente FEstado = ecDiseno;
    IControlNombrado* FControl = nullptr;
};

/// The place block of a control's record: alignment ordinal and bounds in the panel.
struct TDimensionesControl {
    static constexpr int kBytes = 17;
    uint8_t Align = 0; // alNone 0, alTop 1, alBottom 2, alLeft 3, alRight 4, alClient 5, alCustom 6
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TDimensionesControl&) const = default;
};

void GuardarDimensionesControl(TDatosEnMemoria& S, const TDimensionesControl& D);
/// False, with nothing read, when the 17 bytes are not all there.
[[nodiscard]] bool CargarDimensionesControl(TDatosEnMemoria& S, TDimensionesControl& D);

/// The index of the first element whose name equals Nombre in capitals (a-z only), -1 when
/// none. Names are held in capitals, so one held with small letters is never found.
int IndiceElementoPorNombre(const std::string& Nombre, const TCustomListaElementosEvaluacion& Lista);
