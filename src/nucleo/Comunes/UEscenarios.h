#pragma once

#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UElementosDinamicos.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TDatosEnMemoria;

/// The scenario every new project starts with.
inline const char* const kNombreEscenarioPorDefecto = "Por Defecto";

/// One alternative definition: the content that replaces an element's definition while its
/// scenario is active.
class TItemEsc : public TElementoAlmacen {
public:
    explicit TItemEsc(TElemento* AElem = nullptr) : FElemento(AElem) {}

    /// Not owned; nullptr for an item whose element was not in the stored element list.
    TElemento* Elemento() const { return FElemento; }
    void SetElemento(TElemento* Valor);
    const std::string& Contenido() const { return FContenido; }
    void SetContenido(const std::string& Valor) { FContenido = Valor; }

    /// The element's position in the attached project data's element list (-1 when absent)
    /// and the content as text. Reading keeps the position for ArreglarPunteros; false for a
    /// short record, the item then unchanged.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

    /// Turns the position read into the element of Listas: -1 gives no element, any other
    /// position must name one (false otherwise, nothing changed).
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas);
    bool PunterosPendientes() const { return FPendiente; }
    int32_t IndiceElemento() const { return FIndiceElemento; }
    /// For the readers of older records, which read the position themselves.
    void PonerIndice(int32_t Indice);

private:
    TElemento* FElemento;
    std::string FContenido;
    bool FPendiente = false;
    int32_t FIndiceElemento = -1;
};

/// A named set of alternative definitions; it owns its items.
class TEscenario : public TColeccion, public IElementoAlmacenable {
public:
    static constexpr int kBytesNombre = 21; // up to 20 characters and a zero byte
    using TNombreEsc = std::array<char, kBytesNombre>;

    /// The name is cut to 20 characters (and at a zero byte).
    explicit TEscenario(const std::string& AName = "");

    /// The name up to its zero byte.
    std::string Nombre() const;
    /// The stored field as held, bytes after the terminator included.
    const TNombreEsc& NombreEsc() const { return FNombreEsc; }
    void SetNombre(const std::string& Valor);
    bool EsValido() const { return FEsValido; }
    void SetEsValido(bool Valor) { FEsValido = Valor; }

    TItemEsc* Get(int Index) const;
    /// The scenario takes the item.
    int Add(std::unique_ptr<TItemEsc> Item);
    /// The first item whose element is AElem; nullptr when none.
    TItemEsc* GetItemEsc(const TElemento* AElem) const;

    /// The item count, the 21 name bytes as held, then each item's record.
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// Reads the record whole before changing anything; false for a damaged record (a count
    /// that the bytes cannot hold, a short item), the scenario then unchanged.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    using TColeccion::Cargar;

    /// ArreglarPunteros of every item; false at the first that names no element.
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas);

private:
    using TColeccion::Add;

    TNombreEsc FNombreEsc{};
    bool FEsValido = true;
};

/// A project's scenarios, in order; it owns them. Renaming an element rewrites their contents
/// through IContenidosEscenarios. A list made Prestados refers to scenarios another list owns
/// (the chosen scenarios of a scenario run): it never frees them and loads nothing.
class TListaEscenarios : public TLista, public IContenidosEscenarios {
public:
    struct TPrestados {};
    static constexpr TPrestados Prestados{};

    TListaEscenarios() : TLista(true) {}
    explicit TListaEscenarios(TPrestados) : TLista(false) {}
    /// Frees the scenarios from the last to the first (a borrowing list frees none).
    ~TListaEscenarios() override;

    /// A borrowing list refers to Escenario, which its owner keeps alive while listed here.
    /// Raises TErrorProgramacion in an owning list or for nullptr.
    int AgregarPrestado(TEscenario* Escenario);

    TEscenario* Get(int Index) const;
    /// The old scenario at Index is freed unless it is Value.
    void Put(int Index, TEscenario* Value) { TColeccion::Put(Index, Value); }
    /// The list takes the scenario; raises TErrorProgramacion in a borrowing list.
    int Add(std::unique_ptr<TEscenario> Escenario);
    /// Takes the scenario at Index out of the list and hands it to the caller; -1 gives
    /// nullptr and changes nothing. A borrowing list takes the reference out and hands nothing.
    [[nodiscard]] virtual std::unique_ptr<TEscenario> Delete(int Index);
    /// The first scenario whose name is AName, compared byte for byte; nullptr when none.
    TEscenario* IsIn(const std::string& AName) const;

    /// Whatever the type code, a scenario read from S (positions to be fixed up); raises
    /// TErrorFis "Error leyendo archivo" for a damaged record.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;

    void
    ReescribirContenidos(const TElemento* Elemento,
                         const std::function<std::string(const std::string&)>& Reescribir) override;

    /// ArreglarPunteros of every scenario; false at the first item that names no element.
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas);

private:
    using TColeccion::Add;
};
