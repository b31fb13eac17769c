#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TDatosEnMemoria;
class TLista;
class TObjeto;

/// The packed-lists stream that holds a model (and the result windows and the influence
/// diagram): the fixed fields "TRV35", the credits and "1.00a", a header block, then pairs of
/// an index stream and a data stream of stored lists, found through a directory of offsets.
class TEmpaquetadorDeListas {
public:
    static constexpr int kBytesTipo = 6;
    static constexpr int kBytesCreditos = 22;
    static constexpr int kBytesVersion = 6;

    TEmpaquetadorDeListas() = default;
    TEmpaquetadorDeListas(const TEmpaquetadorDeListas&) = delete;
    TEmpaquetadorDeListas& operator=(const TEmpaquetadorDeListas&) = delete;

    /// Attached (ObjetoEspecialAdicional) to every stream the packer creates from now on;
    /// never owned.
    TObjeto* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TObjeto* Datos) { FDatosProyecto = Datos; }
    /// The header space, never owned: its whole content is the header block written; a
    /// header block read is written into it at its position. May be absent.
    TDatosEnMemoria* EspacioCabecera() const { return FEspacioCabecera; }
    void SetEspacioCabecera(TDatosEnMemoria* Espacio) { FEspacioCabecera = Espacio; }

    /// The number of stream pairs (0 should the two counts ever differ).
    int NumeroFuentes() const;
    /// The streams of pair Cual_Indice; raises TErrorProgramacion outside 0..NumeroFuentes-1.
    TDatosEnMemoria& Indices(int Cual_Indice) const;
    TDatosEnMemoria& Datos(int Cual_Indice) const;

    /// Has the list write itself into a new pair of streams and keeps the pair; false (and no
    /// pair) when the list fails.
    [[nodiscard]] bool AgregarLista(TLista& AListaElementos);
    /// Appends the packed stream at Hasta's position; its offsets count from Hasta's start.
    /// False when it does not fit the stored 32-bit offsets; Hasta is then unchanged.
    [[nodiscard]] bool GuardarArchivo(TDatosEnMemoria& Hasta);
    /// Reads a packed stream at Desde's position and appends its pairs. False for anything
    /// but a whole, sound packed stream; the packer, the header space and Desde's position
    /// are then unchanged.
    [[nodiscard]] bool CargarArchivo(TDatosEnMemoria& Desde);
    /// Has the list load itself from pair IndiceDatos; false when there is no such pair.
    /// The list's own failure ("Error leyendo archivo") reaches the caller.
    [[nodiscard]] bool RecuperarLista(TLista& AListaElementos, int IndiceDatos,
                                      int32_t& NumeroItemsCargados);

private:
    void LeerPaquete(TDatosEnMemoria& Desde);
    std::unique_ptr<TDatosEnMemoria> NuevoEspacio() const;

    std::vector<std::unique_ptr<TDatosEnMemoria>> ListaIndices;
    std::vector<std::unique_ptr<TDatosEnMemoria>> ListaSs;
    TObjeto* FDatosProyecto = nullptr;
    TDatosEnMemoria* FEspacioCabecera = nullptr;
};
