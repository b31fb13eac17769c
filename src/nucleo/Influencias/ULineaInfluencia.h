#pragma once
// The signed causal arrows of an influence diagram.

#include "Editor/ULinea.h"
#include "Influencias/UElementosInfluencia.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

/// Where a line's sign stands beside its arrow head.
enum class TTipoPosicionSigno : uint8_t {
    tpAbajo,
    tpAbajoDerecha,
    tpAbajoIzquierda,
    tpArriba,
    tpArribaDerecha,
    tpArribaIzquierda,
    tpDerecha,
    tpIzquierda
};

inline const char* const kLineaMaterial = "Material";
inline const char* const kLineaInformacion = "Informacion";
inline const char* const kLineaRetardo = "Retardo";

/// A link of the influence diagram with a kind ("Material", "Informacion" or none), a sign
/// drawn beside its arrow head and an optional delay mark across its curve.
class TLineaInfluencia : public TLinea {
public:
    /// From O (may be nullptr) pressed at P, of kind Tip: no sign, the sign placing itself, no
    /// delay.
    TLineaInfluencia(TElemento* O, TPunto P, const std::string& Tip);

    TTipoInfluencia TipoInfluencia() const { return FTipoInfluencia; }
    void SetTipoInfluencia(TTipoInfluencia Valor) { FTipoInfluencia = Valor; }
    /// "Retardo" when the line carries a delay mark, empty otherwise.
    const std::string& LineaRetardo() const { return FLineaRetardo; }
    TTipoPosicionSigno PosicionSigno() const { return FPosicionSigno; }
    /// A chosen place is kept from then on, in the file too.
    void SetPosicionSigno(TTipoPosicionSigno Valor)
    {
        FPosicionSigno = Valor;
        FSignoAutomatico = false;
    }
    /// True while nobody chose the sign's place: it then stands beside the line behind the
    /// arrow head, clear of the destination's body and name. Lines read from a file that does
    /// not mark them so keep the place stored in it.
    bool SignoAutomatico() const { return FSignoAutomatico; }
    /// The centre of a self-placed sign in model pixels; nothing without a destination or an
    /// arrow head to follow.
    std::optional<TPunto> CentroSignoAutomatico() const;
    const std::string& Lineatipo() const { return FLineatipo; }
    void CambiarTipoLinea(const std::string& Tipo) { FLineatipo = Tipo; }
    void Cambiarretardo(const std::string& Reta) { FLineaRetardo = Reta; }

    /// "Material" black, "Informacion" blue, any other kind with the canvas's pen as it is;
    /// a free end is a straight segment without sign or delay mark.
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;

    /// The 22-field record, written only in an influence stream (nothing, and true, otherwise).
    /// Reading keeps the two element positions for the fix-up and the stored border points.
    /// False, the line unchanged, for a cut record.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

protected:
    /// The delay mark, after the sample at 0.40.
    void TrasMuestra(TLienzo& Canvas, int Muestra) override;
    bool CurvaSinDestino() const override { return false; }

private:
    void DibujarSigno(TLienzo& Canvas, float Zoom);

    std::string FLineaRetardo;
    TTipoInfluencia FTipoInfluencia = TTipoInfluencia::tiNinguna;
    std::string FLineatipo;
    TTipoPosicionSigno FPosicionSigno = TTipoPosicionSigno::tpAbajoIzquierda;
    bool FSignoAutomatico = true;
};

/// The lines of an influence diagram; it owns them.
class TListaLineaInfluencia : public TListaLinea {
public:
    /// The link list's add (refused with -1 without both ends); a line to a clone also joins
    /// the incoming connections of the element the clone stands for, once.
    int Add(TLineaDinamico* Linea) override;
    /// Takes Linea out of every connection list of its ends (and of a clone's original), every
    /// copy; the line stays in this list.
    static void Desenlazar(TLineaDinamico& Linea);

    /// Whatever the type code, a line read from S. Raises TErrorFis "Error leyendo archivo"
    /// for a damaged record.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;

    TLineaInfluencia* Linea(int Index) const;
    /// The first line whose hit rectangles hold the point; nullptr when none.
    TLineaInfluencia* InLinea(int32_t X, int32_t Y) const;
    void Select() { SeleccionarTodo(); }
    void UnSelect() { DeSeleccionarTodo(); }
    void PonerTodosLosElementosConSeleccion(bool CualSeleccion);
    /// The selected line when exactly one is selected; nullptr otherwise.
    TLineaInfluencia* TheSelected() const;
    /// The first selected line, or nullptr.
    TLineaInfluencia* AnSelected() const;
};
