#pragma once

// One plotted series of a result graph or table: the variable it follows, how its curve looks and
// the chart series that draws it now; the list the graph and the table of a view share; the
// 18-colour palette and the rule that colours a new series.

#include "Comunes/UElementoAlmacenar.h"

#include <cstdint>
#include <functional>
#include <string>

class TDatosEnMemoria;
class TPropiedadesSerie;

/// A platform colour, $00BBGGRR.
using TColor = uint32_t;
inline constexpr TColor kColorBlanco = 0x00FFFFFF;
inline constexpr TColor kColorVentana = 0xFF000005;

/// The chart series a record is linked to; whoever draws the graph provides it.
class ISerieAsociada {
public:
    virtual ~ISerieAsociada() = default;
    /// Title, colours, marks, markers and line of the record, at once.
    virtual void AplicarPropiedades(const TPropiedadesSerie& Propiedades) = 0;
};

class TPropiedadesSerie : public TElementoAlmacen {
public:
    /// Flags, Indice, Casilla, two texts, two colours, 32 reserved bytes.
    static constexpr int kBytesFijos = 6 + 4 + 4 + 2 + 2 + 4 + 4 + 32;

    TPropiedadesSerie() = default;

    /// Copies every field, the change receiver and the linked series included; no notice.
    void Asignar(const TPropiedadesSerie& Objeto);
    /// Pushes the record into the linked series; nothing without one.
    void AplicarDatosASerie() const;
    /// AplicarDatosASerie, then OnCambiar.
    void NotificarCambio();

    const std::string& NombreVariable() const { return FNombreVariable; }
    void SetNombreVariable(const std::string& V) { FNombreVariable = V; NotificarCambio(); }
    int32_t Indice() const { return FIndice; }
    void SetIndice(int32_t V) { FIndice = V; NotificarCambio(); }
    const std::string& Titulo() const { return FTitulo; }
    void SetTitulo(const std::string& V) { FTitulo = V; NotificarCambio(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor V) { FColor = V; NotificarCambio(); }
    bool VerMarcas() const { return FVerMarcas; }
    void SetVerMarcas(bool V) { FVerMarcas = V; NotificarCambio(); }
    TColor ColorMarcas() const { return FColorMarcas; }
    void SetColorMarcas(TColor V) { FColorMarcas = V; NotificarCambio(); }
    bool MarcaTrasparente() const { return FMarcaTrasparente; }
    void SetMarcaTrasparente(bool V) { FMarcaTrasparente = V; NotificarCambio(); }
    bool VerPuntos() const { return FVerPuntos; }
    void SetVerPuntos(bool V) { FVerPuntos = V; NotificarCambio(); }
    bool Pintar3D() const { return FPintar3D; }
    void SetPintar3D(bool V) { FPintar3D = V; NotificarCambio(); }
    bool OcultarBordeSerie() const { return FOcultarBordeSerie; }
    void SetOcultarBordeSerie(bool V) { FOcultarBordeSerie = V; NotificarCambio(); }
    /// The marker style, 0 to 8 (rectangle to small dot).
    uint8_t Estilo() const { return FEstilo; }
    void SetEstilo(uint8_t V) { FEstilo = V; NotificarCambio(); }
    /// The vector position from 1; the value read is the element's position Casilla - 1.
    int32_t Casilla() const { return FCasilla; }
    void SetCasilla(int32_t V) { FCasilla = V; NotificarCambio(); }

    ISerieAsociada* SerieAsociada() const { return FSerieAsociada; }
    /// Not owned.
    void SetSerieAsociada(ISerieAsociada* V) { FSerieAsociada = V; }
    void SetOnCambiar(std::function<void(TPropiedadesSerie&)> V) { FOnCambiar = std::move(V); }

    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// False, with the record unchanged, when the bytes are not all there.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;

private:
    std::function<void(TPropiedadesSerie&)> FOnCambiar;
    bool FOcultarBordeSerie = false;
    bool FPintar3D = false;
    bool FVerMarcas = false;
    bool FVerPuntos = false;
    bool FMarcaTrasparente = false;
    uint8_t FEstilo = 0;
    int32_t FIndice = -1;
    int32_t FCasilla = -1;
    std::string FTitulo = "Sin Titulo";
    std::string FNombreVariable = "Ninguna";
    TColor FColorMarcas = kColorBlanco;
    TColor FColor = 0xFFFFFF;
    ISerieAsociada* FSerieAsociada = nullptr;
};

/// The series records; owns them.
class TListaPropiedadesSerie : public TLista {
public:
    static constexpr int kEntradasPaleta = 18;

    TListaPropiedadesSerie() : TLista(true) {}

    TPropiedadesSerie* Get(int Index) const
    {
        return static_cast<TPropiedadesSerie*>(TLista::Get(Index));
    }
    void Put(int Index, TPropiedadesSerie* Value) { TLista::Put(Index, Value); }
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;

    /// Appends a copy (Asignar) of each record of Lista; nothing for nullptr.
    void AgregarCopiaDeLista(const TListaPropiedadesSerie* Lista);
    void EliminarTodosLosElementosDeLaLista();
    /// The palette entry for the next new series: the first of the least used.
    int ConsigaIndiceNuevoColor() const;

    /// Entry i modulo 18; white for a negative index.
    static TColor ColorPaleta(int Indice);
    /// The first entry holding Color; -1 when none.
    static int IndiceEnPaleta(TColor Color);
};
