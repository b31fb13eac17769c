#pragma once

// The controls of a designed animator: the factory that makes them by kind (placed, named and
// set up on the animator's panel by the layer that draws them) and the stored list that writes
// them, kind by kind, into the controls block of the animator's record and rebuilds them
// through the factory. A control of a kind this program does not make yet is kept as the bytes
// of its record and written back unchanged.

#include "Animador/UCustomAnim.h"
#include "Comunes/UElementoAlmacenar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDatosEnMemoria;

/// The word a new control's name starts with ("Etiqueta"); empty for tcNone.
const char* PalabraTipo(TTipoControl Tipo);
/// Kind word + (Hijos + 1) in decimal; when Existe says another component bears it, that name
/// + "_1" (then "_2" and on, so that a name is always found).
std::string NombreNuevoControl(TTipoControl Tipo, int Hijos,
                               const std::function<bool(const std::string&)>& Existe);

class TManejadorComponentes {
public:
    virtual ~TManejadorComponentes() = default;
    /// A new control of the kind on the container, owned by it; nullptr for tcNone, codes above
    /// 8 and the kinds this program does not make.
    virtual TObjeto* CrearControl(TTipoControl Tipo, int32_t PosX, int32_t PosY, int32_t Ancho,
                                  int32_t Alto) = 0;
    /// Frees a control CrearControl made (one whose record could not be read).
    virtual void LiberarControl(TObjeto* Control) = 0;
    /// The kind code of a control by its class (a derived class takes its base's); tcNone for
    /// a class no kind names. Raises TErrorProgramacion for nullptr.
    virtual TTipoControl TipoDelControl(const TObjeto* Control) const;
};

/// Makes the pictures, graphs, tables, view books and labels that draw nothing, and owns them (headless runs,
/// tests, readers of stored bytes); the other kinds are left to be kept as bytes.
class TManejadorComponentesMemoria : public TManejadorComponentes {
public:
    TObjeto* CrearControl(TTipoControl Tipo, int32_t PosX, int32_t PosY, int32_t Ancho,
                          int32_t Alto) override;
    void LiberarControl(TObjeto* Control) override;

private:
    std::vector<std::unique_ptr<TObjeto>> FHechos;
};

/// A control of a kind not made here: its record kept as read. It takes part in runs as a
/// control that does nothing.
class TControlGuardado : public TObjeto,
                         public ICustomAnim,
                         public IAnimPorLotes,
                         public IElementoAlmacenable {
public:
    TControlGuardado(TTipoControl Tipo, std::vector<uint8_t> Registro);

    TTipoControl Tipo() const { return FTipo; }
    const std::vector<uint8_t>& Registro() const { return FRegistro; }

    TEstadoComponente Estado() const override { return FEstado; }
    void SetEstado(TEstadoComponente Value) override { FEstado = Value; }
    std::string Nombre() const override { return {}; }
    void SetNombre(const std::string&) override {}
    const TEventoMensaje& OnMensaje() const override { return FOnMensaje; }
    void SetOnMensaje(TEventoMensaje Value) override { FOnMensaje = std::move(Value); }
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FLista; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override { FLista = Value; }
    void MostrarPropiedadesControl() override {}
    void MostrarPropiedadesAnimacion() override {}
    bool Iniciar() override { return true; }
    void Animar() override {}
    void Detener() override {}
    void RestaurarEstadoInicial() override {}
    void VariablesLeidas(std::vector<int>&) const override {}
    void AnimarPunto(const TPuntoGuardado&) override {}

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Kept records are made from their bytes, never read.
    [[nodiscard]] bool Cargar(TDatosEnMemoria&) override { return false; }

private:
    TTipoControl FTipo;
    std::vector<uint8_t> FRegistro;
    TEstadoComponente FEstado = ecDiseno;
    TEventoMensaje FOnMensaje;
    TCustomListaElementosEvaluacion* FLista = nullptr;
};

/// The controls block: index length, data length, the index (count, then offset, kind code and
/// length per control) and the controls' records. The list borrows the controls it writes; the
/// controls it reads belong to the factory's container, the kept records to the list until
/// taken.
class TListaControles {
public:
    /// The factory is borrowed; it is needed to read, and to write controls that are not kept
    /// records.
    explicit TListaControles(TManejadorComponentes* Manejador) : FManejador(Manejador) {}

    void Add(TObjeto* Control) { FControles.push_back(Control); }
    int Count() const { return static_cast<int>(FControles.size()); }
    TObjeto* Get(int Indice) const { return FControles.at(Indice); }
    /// The kind code stored for a control.
    int32_t TipoElemento(const TObjeto* Control) const;

    /// Writes the block; false when a control's record fails.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) const;
    /// Reads the block at S's position and appends each control rebuilt, in stored order.
    /// Entries of kind 0 or above 8 are skipped. A control whose record cannot be read whole is
    /// kept as its bytes, in its place (see Danados). False, with nothing read past the block,
    /// when the block itself cannot be read; the controls made before stay.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S);
    /// How many records the last Cargar kept as bytes because they could not be read.
    int Danados() const { return FDanados; }
    /// The kept records read, handed over in list order.
    std::vector<std::unique_ptr<TControlGuardado>> ExtraerGuardados();

private:
    TManejadorComponentes* FManejador;
    std::vector<TObjeto*> FControles;
    std::vector<std::unique_ptr<TControlGuardado>> FGuardados;
    int FDanados = 0;
};
