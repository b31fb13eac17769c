#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Traductor/UError.h"

#include <cstdint>
#include <memory>
#include <string>

class TDatosEnMemoria;
class TDatosProyecto;
class TObjeto;

/// The model-only factory: elements of each kind as the model knows them, without graphics or
/// places, for models read or made without their diagram (the model lists' reading, which a
/// submodel's inner model goes through). The diagram editor's factory derives from it.
class TCreadorElementosDinamicos {
public:
    virtual ~TCreadorElementosDinamicos() = default;

    /// Not owned.
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    virtual void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }

    /// The element list's next free name of the kind (the prefix and 1 without a list).
    virtual std::string NuevoNombreElemento(TTipoElemento Tipo);
    /// A new model element of kind Tipo with the next free name of its kind (a clone takes its
    /// original's), added to the element list. X and Y are not used: a model has no places.
    /// Origen is the element a flow starts from or a clone copies. A link (Informacion) from
    /// Origen alone has no destination, which the link list refuses: nullptr, as for any other
    /// kind or a missing list.
    virtual TObjeto* Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen);
    /// There is nothing of the factory's own to read.
    virtual void Cargar(TDatosEnMemoria&) {}

    /// The empty model element of a stored kind number, named Nombre, as a reader fills it
    /// (a material delay and its output flow read as a delay and a flow); nullptr for a kind
    /// the model lists do not store.
    static std::unique_ptr<TElemento> ElementoDeTipo(int32_t Tipo, const std::string& Nombre);
    /// What a list reader raises for a stored kind it has no element for: TErrorFis 1015
    /// naming the kind, so that the read fails rather than leave the element out.
    static TErrorFis ErrorTipoNoLeido(int32_t Tipo);

private:
    TDatosProyecto* FDatosProyecto = nullptr;
};
