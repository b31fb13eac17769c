/*
 * Runs a whole project through its sections in a fixed order (influences, matrix, elements or
 * author, diagram, sector map, results), either onto a printer or into a report document. The
 * section objects are borrowed and may be null, in which case their parts are skipped. While
 * printing, sections ask for further pages through a handler installed by the constructor, which
 * works on the printer, font and margins held here. The report needs no such handler, since page
 * breaks go straight into the document.
 */
#include "Impresion/UImpresionProyecto.h"

#include "Comunes/UVersiones.h"
#include "Impresion/UDocumentoWord.h"
#include "Impresion/UImpresora.h"

// The handler captures this, so the object must stay at its address while the sections hold it.
TImpresionProyecto::TImpresionProyecto(IImpresionForrester* Forrester,
                                       IImpresionResultados* Resultados,
                                       IImpresionInfluencias* Influencias)
    : FForrester(Forrester), FResultados(Resultados), FInfluencias(Influencias)
{
    const TNuevaHojaEvent manejador = [this](TLienzo*& Cual_Canvas, int32_t& Y) {
        NuevaPagina(Cual_Canvas, Y);
    };
    if (FInfluencias)
        FInfluencias->SetOnNuevaPagina(manejador);
    if (FForrester)
        FForrester->SetOnNuevaPagina(manejador);
    if (FResultados)
        FResultados->SetOnNuevaPagina(manejador);
}

// Takes the handler back from the sections, which must therefore still be alive here; left in
// place, it would call into a destroyed object.
TImpresionProyecto::~TImpresionProyecto()
{
    if (FInfluencias)
        FInfluencias->SetOnNuevaPagina({});
    if (FForrester)
        FForrester->SetOnNuevaPagina({});
    if (FResultados)
        FResultados->SetOnNuevaPagina({});
}

// The influences are asked first, even when they are not going to be printed; with neither them
// nor the Forrester part the title is empty.
std::string TImpresionProyecto::TituloProyecto() const
{
    if (FInfluencias)
        return FInfluencias->TituloProyecto();
    return FForrester ? FForrester->TituloProyecto() : std::string();
}

// Valid only while Imprimir runs, because FImpresora is null afterwards and is not checked. The
// caller's canvas pointer and height are both replaced, so drawing goes on at the top margin of
// the new page.
void TImpresionProyecto::NuevaPagina(TLienzo*& Cual_Canvas, int32_t& NuevaPosicionArranque)
{
    FImpresora->NewPage();
    TLienzo& lienzo = FImpresora->Canvas();
    lienzo.Font = FFuente;
    Cual_Canvas = &lienzo;
    NuevaPosicionArranque = Margenes.Superior;
}

// Returns true when at least one section was begun. A failure aborts the job and reaches the
// caller as an exception.
bool TImpresionProyecto::Imprimir(TImpresora& Impresora, const TOpcionesImpresionProyecto& O)
{
    FImpresora = &Impresora;
    FFuente = O.Fuente;
    // Handed on by reference, so the count can run on from one section to the next.
    NumeroPaginaActual = 1;
    const TTamanoHoja hoja{Impresora.PageWidth(), Impresora.PageHeight()};
    Impresora.SetTitle(TituloPrograma() + " " + TituloProyecto());
    Impresora.BeginDoc();
    bool yaEmpezo = false;
    // Every section but the first starts on a page of its own.
    const auto empezarSeccion = [&]() -> TLienzo& {
        if (yaEmpezo && AlTerminarSeccion)
            AlTerminarSeccion();
        if (yaEmpezo) {
            TLienzo* lienzo = nullptr;
            int32_t y = 0;
            NuevaPagina(lienzo, y);
        }
        yaEmpezo = true;
        TLienzo& lienzo = Impresora.Canvas();
        lienzo.Font = FFuente;
        return lienzo;
    };
    try {
        if (FInfluencias && O.Influencias) {
            FInfluencias->MostrarVista(IImpresionInfluencias::kVistaDiagrama);
            FInfluencias->ImprimirDiagramaDeInfluenciasEnCanvas(
                empezarSeccion(), Margenes, hoja, O.ModoInfluencias, O.TituloEspecial, O.Fuente,
                O.Paginas, NumeroPaginaActual);
        }
        if (FInfluencias && O.Matriz) {
            FInfluencias->MostrarVista(IImpresionInfluencias::kVistaMatriz);
            FInfluencias->ImprimirTabla(empezarSeccion(), O.TituloEspecial, Margenes, hoja,
                                        O.Fuente, O.Paginas, NumeroPaginaActual);
        }
        if (FForrester) {
            if (O.Elementos)
                FForrester->ImprimirDescripcionElementosForrester(
                    empezarSeccion(), Margenes, hoja, "", O.Fuente, O.Paginas, NumeroPaginaActual,
                    ValorRetorno, O.Ecuaciones, O.Descripcion, O.DescripcionProyecto, O.Autor);
            else if (O.Autor || O.DescripcionProyecto)
                FForrester->ImprimirSoloDescripcionYAutor(
                    empezarSeccion(), Margenes, hoja, "", O.Fuente, O.Paginas, NumeroPaginaActual,
                    ValorRetorno, O.DescripcionProyecto, O.Autor);
            if (O.Diagrama)
                FForrester->ImprimirDiagramaForresterEnCanvas(
                    empezarSeccion(), Margenes, hoja, O.ModoDiagrama, O.TituloEspecial, O.Fuente,
                    O.Paginas, NumeroPaginaActual);
            if (O.MapaSectores)
                FForrester->ImprimirMapaSectoresForresterEnCanvas(
                    empezarSeccion(), Margenes, hoja, O.ModoDiagrama, O.TituloEspecial, O.Fuente,
                    O.Paginas, NumeroPaginaActual);
        }
        if (FResultados && (O.Graficas || O.Tablas))
            FResultados->ImprimirGraficadores(empezarSeccion(), O.Graficas, O.Tablas, Margenes,
                                              hoja, O.Fuente, O.Paginas, NumeroPaginaActual);
        // With no section begun the job is dropped instead of ended. EndDoc lies inside the try,
        // so its failure also leads to Abort.
        if (yaEmpezo)
            Impresora.EndDoc();
        else
            Impresora.Abort();
    } catch (...) {
        FImpresora = nullptr;
        try {
            Impresora.Abort();
        } catch (...) {  // the first failure is the one to tell
        }
        // The inner handler has finished by now, so this rethrows the exception that stopped the
        // printing, not one from Abort.
        throw;
    }
    FImpresora = nullptr;
    return yaEmpezo;
}

void TImpresionProyecto::HacerReporte(TDocumentoWord& D, const TOpcionesImpresionProyecto& O)
{
    // The report has its own sheet and margins, independent of Margenes and O.Fuente. The writing
    // area is 612.1 - 2 x 85.03 = 442.04 wide and 792.1 - 2 x 85.03 = 622.04 high.
    D.SetAnchoHoja(612.1);
    D.SetAltoHoja(792.1);
    D.NombreFuente("Verdana");
    D.SetTamanoLetra(10);
    D.SetMargenDerechoHoja(85.03);
    D.SetMargenIzquierdoHoja(85.03);
    D.SetMargenSuperiorHoja(85.03);
    D.SetMargenInferiorHoja(85.03);
    const auto terminada = [this] {
        if (AlTerminarSeccion)
            AlTerminarSeccion();
    };

    if (FInfluencias && O.Influencias) {
        FInfluencias->MostrarVista(IImpresionInfluencias::kVistaDiagrama);
        FInfluencias->HacerReporteDiagramaDeInfluenciasEnCanvas(D, O.ModoInfluencias,
                                                                O.TituloEspecial);
        D.AgregarSaltoPagina();
        terminada();
    }
    if (FInfluencias && O.Matriz) {
        FInfluencias->MostrarVista(IImpresionInfluencias::kVistaMatriz);
        FInfluencias->HacerReporteTabla(D, O.TituloEspecial);
        terminada();
    }
    if (FForrester) {
        if (O.Elementos) {
            FForrester->HacerReporteDescripcionElementosForrester(
                D, "", O.Ecuaciones, O.Descripcion, O.DescripcionProyecto, O.Autor);
            D.AgregarSaltoPagina();
            terminada();
        } else if (O.Autor || O.DescripcionProyecto) {
            FForrester->HacerReporteSoloDescripcionYAutor(D, "", O.DescripcionProyecto, O.Autor);
            D.AgregarSaltoPagina();
            terminada();
        }
        if (O.Diagrama) {
            FForrester->HacerReporteDiagramaForresterEnCanvas(D, O.ModoDiagrama, O.TituloEspecial);
            D.AgregarSaltoPagina();
            terminada();
        }
        if (O.MapaSectores) {
            FForrester->HacerReporteMapaSectoresForresterEnCanvas(D, O.ModoDiagrama,
                                                                  O.TituloEspecial);
            D.AgregarSaltoPagina();
            terminada();
        }
    }
    if (FResultados && (O.Graficas || O.Tablas))
        FResultados->HacerReporteGraficadores(D, O.Graficas, O.Tablas);
    // Comes last, once every chosen section is in the document.
    if (O.Paginas)
        D.PaginarDocumento();
}
