#pragma once

#include "Comunes/UColeccion.h"

#include <cstdint>
#include <functional>
#include <memory>

class TDatosEnMemoria;

/// An object that writes and reads its own record on a stream.
class IElementoAlmacenable {
public:
    virtual ~IElementoAlmacenable() = default;
    /// Reads the record at S's position; false when it cannot (the object is then unchanged).
    [[nodiscard]] virtual bool Cargar(TDatosEnMemoria& S) = 0;
    /// Appends the record to S.
    [[nodiscard]] virtual bool Guardar(TDatosEnMemoria& S) = 0;
};

/// Base of the stored objects; its owner (a list, a project, a command) frees it.
class TElementoAlmacen : public TObjeto, public IElementoAlmacenable {};

using TFuncionValidacion = std::function<bool(TObjeto*)>;

/// The stored list: an index stream (count, then offset, type code and length per item) and a
/// data stream with the items' records; at most 100,000 items.
class TLista : public TColeccion {
public:
    static constexpr int32_t kMaximoElementos = 100000;

    explicit TLista(bool PoseeElementos = false);

    bool Cargado() const { return FCargado; }
    /// Cleared by the fix-up pass once the positions read are objects again.
    void SetCargado(bool Valor) { FCargado = Valor; }

    /// The type code stored for an item; 0 here.
    virtual int32_t TipoElemento(TObjeto* Elemento);
    /// Creates and loads one item of type Tipo from S; nothing here. A list that loads items
    /// must own them.
    virtual std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S);

    /// Reads the index and appends every item it yields; raises TErrorFis "Error leyendo
    /// archivo" for a damaged index, leaving the list as it was.
    [[nodiscard]] virtual bool Cargar(TDatosEnMemoria& S, TDatosEnMemoria& Indice,
                                      int32_t& NoItems);
    /// Writes the storable items that SePuedeGuardar accepts (all when it is empty); false as
    /// soon as an item fails, the streams then being incomplete, and false without writing
    /// when there are more than 100,000 of them.
    [[nodiscard]] virtual bool Guardar(TDatosEnMemoria& S, TDatosEnMemoria& Indice,
                                       const TFuncionValidacion& SePuedeGuardar = {});

    using TColeccion::Cargar;
    using TColeccion::Guardar;

private:
    bool FCargado = false;
};

inline const char* const kErrorLeyendoArchivo = "Error leyendo archivo";
