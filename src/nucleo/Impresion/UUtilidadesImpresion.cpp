/*
 * Lays out printed text on a borrowed canvas: single lines, centred lines, wrapped memos and the
 * header that opens a page. ImprimirMemo cuts its text with PiezasMemo, fills lines by measured
 * width and calls VerificarNuevaPagina after each one. A break goes to the installed handler,
 * which may swap the canvas and set the y to resume at. NuevaPaginaConEncabezado can be the body
 * of such a handler, redrawing the header that ImprimirEncabezado stored in TDatosUltimaImpresion.
 * The canvas and the page limits must be set before a memo is written.
 */
#include "Impresion/UUtilidadesImpresion.h"

#include "Comunes/UErrorProgramacion.h"

#include <algorithm>

TLienzo& TUtilidadImpresion::Lienzo() const
{
    Asegurar(FCual_Canvas != nullptr, "Error Programacion: impresión sin lienzo");
    return *FCual_Canvas;
}

void TUtilidadImpresion::ImprimirTextoNormal(int32_t X, int32_t Y, const std::string& Cadena)
{
    Lienzo().TextOut(X, Y, Cadena);
}

void TUtilidadImpresion::ImprimirTextoCentrado(int32_t Y, const std::string& Cadena)
{
    TLienzo& lienzo = Lienzo();
    const int32_t ancho = lienzo.TextWidth(Cadena);
    // With limits 200 and 2200, a text 600 wide starts at 200 + 1400 / 2 = 900; one 2400 wide
    // would start at 0 and is held at 200.
    const int32_t x = std::max(FMinValorHorizontalHoja,
                               FMinValorHorizontalHoja +
                                   (FMaxValorHorizontalHoja - FMinValorHorizontalHoja - ancho) / 2);
    lienzo.TextOut(x, Y, Cadena);
}

bool TUtilidadImpresion::VerificarNuevaPagina(int32_t& NuevaY)
{
    // A y exactly on the limit still fits, and NuevaY is left untouched when there is no break.
    if (YActual <= FMaxValorVerticalHoja)
        return false;
    // The canvas pointer goes by reference, so a handler that replaces it redirects all later
    // writing of this object.
    if (FOnNuevaPagina)
        FOnNuevaPagina(FCual_Canvas, NuevaY);
    else
        NuevaY = 1;
    return true;
}

// Runs of blanks shrink to a flag on the piece that follows, and blanks at the end of the text are
// dropped. "a + b(c)" gives a, +, b, (, c and ), with the flag set on + and b only.
std::vector<TPiezaMemo> PiezasMemo(std::string_view Texto)
{
    static constexpr std::string_view kDelimitadores = "\n\r%&()*+,-./:;<=>[]^";
    std::vector<TPiezaMemo> piezas;
    TPiezaMemo palabra;
    bool blancos = false;
    const auto cerrar = [&] {
        if (!palabra.Texto.empty())
            piezas.push_back(std::move(palabra));
        palabra = {};
    };
    for (const char c : Texto) {
        if (c == ' ' || c == '\t') {
            cerrar();
            blancos = true;
        } else if (kDelimitadores.find(c) != std::string_view::npos) {
            cerrar();
            TPiezaMemo delimitador;
            delimitador.BlancosAntes = blancos;
            if (c == '\r')
                delimitador.Retorno = true;
            else if (c != '\n')
                delimitador.Texto = std::string(1, c);
            piezas.push_back(std::move(delimitador));
            blancos = false;
        } else {
            if (palabra.Texto.empty())
                palabra.BlancosAntes = blancos;
            blancos = false;
            palabra.Texto += c;
        }
    }
    cerrar();
    return piezas;
}

static std::string SinBlancos(const std::string& Texto)
{
    const size_t inicio = Texto.find_first_not_of(' ');
    if (inicio == std::string::npos)
        return {};
    return Texto.substr(inicio, Texto.find_last_not_of(' ') - inicio + 1);
}

// Fills each line greedily. For "a\r\nb" the first line stops at the carriage return with "a";
// that piece, now spent and empty, opens the second line, the line feed adds nothing, and "b"
// follows.
int32_t TUtilidadImpresion::ImprimirMemo(int32_t X, int32_t Y, const std::string& Texto)
{
    std::vector<TPiezaMemo> piezas = PiezasMemo(Texto);
    YActual = Y;
    const int32_t espacio = FMaxValorHorizontalHoja - X;
    size_t primera = 0;
    while (primera < piezas.size()) {
        // The longest run of pieces that fits; a carriage return ends it and is spent there,
        // leaving an empty piece that starts the next line.
        std::string linea;
        size_t siguiente = primera;
        for (; siguiente < piezas.size(); ++siguiente) {
            TPiezaMemo& p = piezas[siguiente];
            if (p.Retorno) {
                p.Retorno = false;
                break;
            }
            std::string candidato = linea;
            if (siguiente > primera && p.BlancosAntes)
                candidato += ' ';
            candidato += p.Texto;
            if (Lienzo().TextWidth(candidato) > espacio)
                break;
            linea = std::move(candidato);
        }
        // A carriage return met first on a line also comes here and gives a blank line. Taking at
        // least one piece each time is what makes the outer loop end.
        if (siguiente == primera) {  // a piece wider than the line stands alone
            linea = piezas[primera].Texto;
            ++siguiente;
        }
        primera = siguiente;

        // A line opened by an empty piece can begin with the blank of the piece after it.
        linea = SinBlancos(linea);
        if (!linea.empty())
            Lienzo().TextOut(X, YActual, linea);
        YActual += FTamanoDelRetorno;
        int32_t nuevaY = YActual;
        // The check also follows the last line, so the answer may be a y on a fresh page. With a
        // limit of 3000 and a step of 50, a line at 2960 moves YActual to 3010 and breaks.
        if (VerificarNuevaPagina(nuevaY))
            YActual = nuevaY;
    }
    return YActual;
}

int32_t ImprimirEncabezado(TDatosUltimaImpresion* Datos, TUtilidadImpresion& Utilidad,
                           const TMargenes& Margenes, const std::string& Titulo,
                           const std::string& TituloEspecial, const TFuente& Fuente,
                           bool IncluirNroPaginas, int32_t* NumeroPaginaActual,
                           int32_t TamanoTituloEspecial)
{
    // The counter is kept as a pointer, so a repeated header prints the number reached by then.
    if (Datos) {
        Datos->Ultima__ManejadorImpresion = &Utilidad;
        Datos->Ultima__Margenes = Margenes;
        Datos->Ultima__Titulo = Titulo;
        Datos->Ultima__TituloEspecial = TituloEspecial;
        Datos->Ultima__Fuente = Fuente;
        Datos->Ultima__IncluirNroPaginas = IncluirNroPaginas;
        Datos->Ultima__NumeroPaginaActual = NumeroPaginaActual;
        Datos->Ultima__TamanoTituloEspecial = TamanoTituloEspecial;
    }
    Asegurar(Utilidad.Cual_Canvas() != nullptr, "Error Programacion: impresión sin lienzo");
    TFuente& fuente = Utilidad.Cual_Canvas()->Font;
    fuente.Nombre = Fuente.Nombre;
    fuente.Tamano = Fuente.Tamano;
    fuente.Negrita = Fuente.Negrita;
    fuente.Cursiva = Fuente.Cursiva;
    fuente.Subrayada = Fuente.Subrayada;
    if (IncluirNroPaginas && NumeroPaginaActual) {
        Utilidad.ImprimirTextoNormal(Margenes.Izquierdo, 100, std::to_string(*NumeroPaginaActual));
        // Counted after printing: a counter of 3 prints 3 and leaves 4 for the next header.
        ++*NumeroPaginaActual;
    }
    fuente.Tamano = 14;
    Utilidad.ImprimirTextoCentrado(Margenes.Superior, Titulo);
    fuente.Tamano = TamanoTituloEspecial;
    Utilidad.ImprimirTextoCentrado(Margenes.Superior + 100, TituloEspecial);
    // Body text is measured and drawn with the canvas font, so the heading's size must not stay in
    // it.
    fuente.Tamano = Fuente.Tamano;
    return Margenes.Superior + 300;
}

// The utility and the page counter are reached through stored pointers and must still exist when
// this runs.
int32_t RepetirEncabezado(TDatosUltimaImpresion& Datos)
{
    Asegurar(Datos.Ultima__ManejadorImpresion != nullptr,
             "Error Programacion: no hay encabezado que repetir");
    const TDatosUltimaImpresion copia = Datos;  // drawn from a copy: it is also stored again
    return ImprimirEncabezado(&Datos, *copia.Ultima__ManejadorImpresion, copia.Ultima__Margenes,
                              copia.Ultima__Titulo, copia.Ultima__TituloEspecial,
                              copia.Ultima__Fuente, copia.Ultima__IncluirNroPaginas,
                              copia.Ultima__NumeroPaginaActual, copia.Ultima__TamanoTituloEspecial);
}

void NuevaPaginaConEncabezado(TDatosUltimaImpresion& Datos, const TNuevaHojaEvent& Exterior,
                              TLienzo*& Cual_Canvas, int32_t& NuevaPosicionArranque)
{
    if (Exterior)
        Exterior(Cual_Canvas, NuevaPosicionArranque);
    // The utility must hold the new page's canvas before the header is drawn, or the header would
    // go to the old one.
    if (Datos.Ultima__ManejadorImpresion)
        Datos.Ultima__ManejadorImpresion->SetCual_Canvas(Cual_Canvas);
    // Replaces any y the outer handler answered; with no header remembered this raises.
    NuevaPosicionArranque = RepetirEncabezado(Datos);
}
