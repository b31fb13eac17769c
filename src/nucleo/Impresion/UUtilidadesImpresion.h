#pragma once

#include "Editor/ULienzo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Printed pages are laid out in device units at this resolution, on every printer.
inline constexpr int32_t kPuntosPorPulgadaImpresion = 300;

/// Page margins in device units.
struct TMargenes {
    int32_t Superior = 0;
    int32_t Inferior = 0;
    int32_t Derecho = 0;
    int32_t Izquierdo = 0;
};

/// The page size in device units.
struct TTamanoHoja {
    int32_t TamanoX = 0;  // width
    int32_t TamanoY = 0;  // height
};

/// A diagram shrunk to fit one page, or tiled over several.
enum class TModoImpresion : uint8_t { miAjustarPagina, miDividirPaginas };

/// Starts a new page: answers the canvas to go on drawing on (it may replace Cual_Canvas) and
/// the y at which the new page's text starts.
using TNuevaHojaEvent = std::function<void(TLienzo*& Cual_Canvas, int32_t& NuevaPosicionArranque)>;

/// Writes lines and word-wrapped texts on a canvas between the page's limits and asks for a
/// new page when a line passes the bottom limit.
class TUtilidadImpresion {
public:
    int32_t YActual = 0;  // the y of the next line

    int32_t MaxValorVerticalHoja() const { return FMaxValorVerticalHoja; }
    void SetMaxValorVerticalHoja(int32_t V) { FMaxValorVerticalHoja = V; }
    int32_t MaxValorHorizontalHoja() const { return FMaxValorHorizontalHoja; }
    void SetMaxValorHorizontalHoja(int32_t V) { FMaxValorHorizontalHoja = V; }
    int32_t MinValorHorizontalHoja() const { return FMinValorHorizontalHoja; }
    void SetMinValorHorizontalHoja(int32_t V) { FMinValorHorizontalHoja = V; }
    int32_t TamanoDelRetorno() const { return FTamanoDelRetorno; }
    void SetTamanoDelRetorno(int32_t V) { FTamanoDelRetorno = V; }
    const TNuevaHojaEvent& OnNuevaPagina() const { return FOnNuevaPagina; }
    void SetOnNuevaPagina(TNuevaHojaEvent Evento) { FOnNuevaPagina = std::move(Evento); }
    /// The canvas written on (borrowed). Writing with none raises TErrorProgramacion.
    TLienzo* Cual_Canvas() const { return FCual_Canvas; }
    void SetCual_Canvas(TLienzo* Lienzo) { FCual_Canvas = Lienzo; }

    void ImprimirTextoNormal(int32_t X, int32_t Y, const std::string& Cadena);
    /// Centred between the horizontal limits; a text wider than the space starts at the left
    /// limit.
    void ImprimirTextoCentrado(int32_t Y, const std::string& Cadena);
    /// Writes Texto word-wrapped from (X, Y) up to the right limit, one line every
    /// TamanoDelRetorno, breaking pages; answers the y below the last line written (Y for a text
    /// with nothing to write). Lines break between words and before or after the delimiters of
    /// formulas, never inside a word; a line break in the text ends the line.
    int32_t ImprimirMemo(int32_t X, int32_t Y, const std::string& Texto);
    /// When YActual is below the bottom limit, raises OnNuevaPagina with the canvas and NuevaY
    /// (without a handler NuevaY becomes 1) and answers true; otherwise answers false.
    bool VerificarNuevaPagina(int32_t& NuevaY);

private:
    TLienzo& Lienzo() const;

    int32_t FMaxValorVerticalHoja = 0;
    int32_t FMaxValorHorizontalHoja = 0;
    int32_t FTamanoDelRetorno = 50;
    TNuevaHojaEvent FOnNuevaPagina;
    TLienzo* FCual_Canvas = nullptr;
    int32_t FMinValorHorizontalHoja = 0;
};

/// One piece of a text to wrap: a run of characters that are neither blanks nor delimiters, or
/// one delimiter. A line feed is an empty piece; a carriage return ends the line it is met in.
struct TPiezaMemo {
    std::string Texto;
    bool BlancosAntes = false;
    bool Retorno = false;
};
std::vector<TPiezaMemo> PiezasMemo(std::string_view Texto);

/// What a printing class remembers of the last page header it drew, to draw it again after a
/// page break.
struct TDatosUltimaImpresion {
    TUtilidadImpresion* Ultima__ManejadorImpresion = nullptr;  // borrowed
    TMargenes Ultima__Margenes;
    std::string Ultima__Titulo;
    std::string Ultima__TituloEspecial;
    TFuente Ultima__Fuente;
    bool Ultima__IncluirNroPaginas = false;
    int32_t* Ultima__NumeroPaginaActual = nullptr;  // the caller's page counter, borrowed
    int32_t Ultima__TamanoTituloEspecial = 14;
};

/// The header every printed page starts with, drawn through Utilidad's canvas: the page number
/// (then counted) at (left margin, 100) when wanted, the title in 14 points centred at the top
/// margin, the special title in TamanoTituloEspecial points 100 lower, the chosen font again.
/// Remembered in Datos when there is one. Answers the y where the page's body starts: the top
/// margin + 300.
int32_t ImprimirEncabezado(TDatosUltimaImpresion* Datos, TUtilidadImpresion& Utilidad,
                           const TMargenes& Margenes, const std::string& Titulo,
                           const std::string& TituloEspecial, const TFuente& Fuente,
                           bool IncluirNroPaginas, int32_t* NumeroPaginaActual,
                           int32_t TamanoTituloEspecial = 14);
/// The header of Datos drawn again; answers the y where the body starts.
int32_t RepetirEncabezado(TDatosUltimaImpresion& Datos);
/// The page-break handler of a printing class: the outer handler (the print job's, which
/// starts the page and may replace the canvas) first, then the remembered header; the new
/// page's body starts below it.
void NuevaPaginaConEncabezado(TDatosUltimaImpresion& Datos, const TNuevaHojaEvent& Exterior,
                              TLienzo*& Cual_Canvas, int32_t& NuevaPosicionArranque);
