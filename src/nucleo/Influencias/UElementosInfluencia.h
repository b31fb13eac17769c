#pragma once
// The nodes of an influence diagram: influence elements, loop markers, clones and sectors, and
// the lists that hold them.

#include "Comunes/UElementosDinamicos.h"
#include "Editor/UElementosGraficos.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TDatosEnMemoria;

/// A sign: of a loop marker, of a line.
enum class TTipoInfluencia : uint8_t { tiPositiva, tiNegativa, tiNinguna };
/// The turning sense of a loop marker.
enum class TTipoSentido : uint8_t { tsDerecha, tsIzquierda };

/// The model side of the two named influence nodes.
class TElementoInfluenciaDinamico : public TElemento {
public:
    using TElemento::TElemento;
};

/// A named variable of the diagram, drawn as a small filled circle (20 x 20 at Tamano 100).
class TElementoInfluencia : public TElementoGrafico<TElementoInfluenciaDinamico> {
public:
    TElementoInfluencia(int32_t X, int32_t Y, const std::string& Nombre);

    /// The element's circle, its two shadow arcs when it is a vector, the selection marks and
    /// the name.
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// The ellipse one pixel inside the rectangle.
    std::optional<TRegion> ObtenerRegion() const override;

    /// The common record, then the graphic block when the stream is an influence stream.
    /// Reading outside one reads the common record and answers false.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
};

/// A feedback loop's symbol: an open circle with an arrow head showing its sense, and its sign
/// inside (25 x 25 at Tamano 100).
class TCicloInfluencia : public TElementoGrafico<TElementoInfluenciaDinamico> {
public:
    TCicloInfluencia(int32_t X, int32_t Y, const std::string& Nombre);

    TTipoInfluencia TipoCiclo() const { return FTipoCiclo; }
    void SetTipoCiclo(TTipoInfluencia Valor) { FTipoCiclo = Valor; }
    TTipoSentido Sentido() const { return FSentido; }
    void SetSentido(TTipoSentido Valor) { FSentido = Valor; }

    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    std::optional<TRegion> ObtenerRegion() const override;

    /// The common record, the sign and the sense (a byte each), then the graphic block in an
    /// influence stream. A byte out of range reads as no sign / the right-hand sense.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    TTipoInfluencia FTipoCiclo = TTipoInfluencia::tiNinguna;
    TTipoSentido FSentido = TTipoSentido::tsDerecha;
};

/// A dotted copy of an influence element placed elsewhere in the diagram. It follows the
/// element's name.
class TClonInfluencia : public TClon {
public:
    TClonInfluencia(int32_t X, int32_t Y, TElemento* Original);

    /// The dotted circle, its name and its selection marks; nothing without an original.
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;

    /// Kind, version, name, definition, description, connections, dimension, 16 zero bytes,
    /// the original's position, 16 zero bytes, the graphic block: no units. Written only in an
    /// influence stream (false and nothing written otherwise). A version byte other than 2 or
    /// 3 starts a fixed 16-byte name.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    /// The original must name a node of the list that is not a clone; none at all is refused
    /// too.
    [[nodiscard]] bool ArreglarPunteros(const IListasProyecto& Listas) override;
};

/// A sector of the influence diagram: the stock-and-flow sector as it is.
class TSectorInfluencia : public TSector {
public:
    using TSector::TSector;
};

/// The nodes of an influence diagram, in painting order; it owns them.
class TListaElementosInfluencia : public TListaElementos {
public:
    /// Type codes 9 (clone), 14 (element) and 17 (loop marker) give that node read from S;
    /// any other code nothing. Raises TErrorFis "Error leyendo archivo" for a damaged record.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;
    /// The diagram's placing; a clone takes its element's name first.
    void RenombrarSiRepetido(TElemento* Elemento) override;

    /// The node at Index as a loop marker; nullptr when it is another kind.
    TCicloInfluencia* GetC(int Index) const;

    /// The topmost node under the point: in its rectangle and, when it has one, its region.
    TElemento* ElementoClicI(int32_t X, int32_t Y) const { return ElementoClic(X, Y); }
    /// The first node whose name label holds the point.
    TElemento* SobreNombreElementoI(TPunto Donde) const { return SobreNombreElemento(Donde); }
    /// The selected node when exactly one is selected; nullptr otherwise.
    TElemento* UnicoElementoSeleccionadoI() const { return UnicoElementoSeleccionado(); }
    /// The same, only when that node is a loop marker.
    TCicloInfluencia* UnicoCicloSeleccionadoI() const;
};

/// The sectors of an influence diagram; it owns them.
class TListaSectorInfluencia : public TListaSector {
public:
    /// Whatever the type code, a sector read from S.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;
};
