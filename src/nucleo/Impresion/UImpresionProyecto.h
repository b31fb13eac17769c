#pragma once

#include "Editor/ULienzo.h"
#include "Impresion/UUtilidadesImpresion.h"

#include <cstdint>
#include <functional>
#include <string>

class TDocumentoWord;
class TImpresora;

// What each kind of project window offers the project print. A canvas section draws from the
// top of the page it is given (the job asks for a new page before every section but the first)
// and gets further pages through the handler installed with SetOnNuevaPagina; it advances the
// shared page counter for every numbered page. A report section writes at the document's
// insertion point.

/// The stock-and-flow window: element listing, project description and author, diagram and
/// sector map.
class IImpresionForrester {
public:
    virtual ~IImpresionForrester() = default;
    /// The project's title (Windows-1252).
    virtual std::string TituloProyecto() const = 0;
    /// An empty handler removes the installed one.
    virtual void SetOnNuevaPagina(TNuevaHojaEvent Evento) = 0;

    virtual void ImprimirDescripcionElementosForrester(
        TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
        const std::string& TituloEspecial, const TFuente& Fuente, bool IncluirNroPaginas,
        int32_t& NumeroPaginaActual, int32_t ValorRetorno, bool ImprimirDefinicionElementos,
        bool ImprimirDescripcionElementos, bool ImprimirDescripcionProyecto,
        bool ImprimirAutor) = 0;
    virtual void ImprimirSoloDescripcionYAutor(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                               const TTamanoHoja& TamanoHoja,
                                               const std::string& TituloEspecial,
                                               const TFuente& Fuente, bool IncluirNroPaginas,
                                               int32_t& NumeroPaginaActual, int32_t ValorRetorno,
                                               bool ImprimirDescripcionProyecto,
                                               bool ImprimirAutor) = 0;
    virtual void ImprimirDiagramaForresterEnCanvas(TLienzo& Cual_Canvas, const TMargenes& Margenes,
                                                   const TTamanoHoja& TamanoHoja,
                                                   TModoImpresion ModoImpresion,
                                                   const std::string& TituloEspecial,
                                                   const TFuente& Fuente, bool IncluirNroPaginas,
                                                   int32_t& NumeroPaginaActual) = 0;
    virtual void ImprimirMapaSectoresForresterEnCanvas(
        TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
        TModoImpresion ModoImpresion, const std::string& TituloEspecial, const TFuente& Fuente,
        bool IncluirNroPaginas, int32_t& NumeroPaginaActual) = 0;

    virtual void HacerReporteDescripcionElementosForrester(TDocumentoWord& Documento,
                                                           const std::string& TituloEspecial,
                                                           bool ImprimirDefinicionElementos,
                                                           bool ImprimirDescripcionElementos,
                                                           bool ImprimirDescripcionProyecto,
                                                           bool ImprimirAutor) = 0;
    virtual void HacerReporteSoloDescripcionYAutor(TDocumentoWord& Documento,
                                                   const std::string& TituloEspecial,
                                                   bool ImprimirDescripcionProyecto,
                                                   bool ImprimirAutor) = 0;
    virtual void HacerReporteDiagramaForresterEnCanvas(TDocumentoWord& Documento,
                                                       TModoImpresion ModoImpresion,
                                                       const std::string& TituloEspecial) = 0;
    virtual void HacerReporteMapaSectoresForresterEnCanvas(TDocumentoWord& Documento,
                                                           TModoImpresion ModoImpresion,
                                                           const std::string& TituloEspecial) = 0;
};

/// The result-window manager: the graphs and tables of its graph windows.
class IImpresionResultados {
public:
    virtual ~IImpresionResultados() = default;
    virtual void SetOnNuevaPagina(TNuevaHojaEvent Evento) = 0;
    virtual void ImprimirGraficadores(TLienzo& Cual_Canvas, bool ImprimirGrafica,
                                      bool ImprimirTablas, const TMargenes& Margenes,
                                      const TTamanoHoja& TamanoHoja, const TFuente& Fuente,
                                      bool IncluirNroPaginas, int32_t& NumeroPaginaActual) = 0;
    virtual void HacerReporteGraficadores(TDocumentoWord& Documento, bool ImprimirGrafica,
                                          bool ImprimirTablas) = 0;
};

/// The influence window: its diagram (view 20) and its relations matrix (view 30).
class IImpresionInfluencias {
public:
    static constexpr int kVistaDiagrama = 20;
    static constexpr int kVistaMatriz = 30;

    virtual ~IImpresionInfluencias() = default;
    virtual std::string TituloProyecto() const = 0;
    virtual void SetOnNuevaPagina(TNuevaHojaEvent Evento) = 0;
    virtual void MostrarVista(int Vista) = 0;
    virtual void ImprimirDiagramaDeInfluenciasEnCanvas(
        TLienzo& Cual_Canvas, const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
        TModoImpresion ModoImpresion, const std::string& TituloEspecial, const TFuente& Fuente,
        bool IncluirNroPaginas, int32_t& NumeroPaginaActual) = 0;
    virtual void ImprimirTabla(TLienzo& Cual_Canvas, const std::string& Titulo,
                               const TMargenes& Margenes, const TTamanoHoja& TamanoHoja,
                               const TFuente& Fuente, bool IncluirNroPaginas,
                               int32_t& NumeroPaginaActual) = 0;
    virtual void HacerReporteDiagramaDeInfluenciasEnCanvas(TDocumentoWord& Documento,
                                                           TModoImpresion ModoImpresion,
                                                           const std::string& TituloEspecial) = 0;
    virtual void HacerReporteTabla(TDocumentoWord& Documento, const std::string& Titulo) = 0;
};

/// The choices of the project print dialog, with its defaults.
struct TOpcionesImpresionProyecto {
    std::string TituloEspecial;  // printed under each diagram's heading
    bool Diagrama = true;
    TModoImpresion ModoDiagrama = TModoImpresion::miAjustarPagina;  // also the sector map's
    bool MapaSectores = true;
    bool Elementos = true;
    bool Ecuaciones = true;
    bool Descripcion = false;
    bool Graficas = false;
    bool Tablas = false;
    bool Paginas = true;
    bool DescripcionProyecto = true;
    bool Autor = false;
    bool Influencias = true;
    TModoImpresion ModoInfluencias = TModoImpresion::miAjustarPagina;
    bool Matriz = true;
    TFuente Fuente = {"Verdana", 10, false, false, false, clBlack};
};

/// One project's print and report: the sections of its windows (any may be missing) in their
/// order (influence diagram, relations matrix, element listing or description and author,
/// stock-and-flow diagram, sector map, result graphs and tables), each after the previous one
/// on a new page, with page numbers running through the whole job. Installs its page-break
/// handler on the windows it is given and removes it when destroyed.
class TImpresionProyecto {
public:
    TImpresionProyecto(IImpresionForrester* Forrester, IImpresionResultados* Resultados,
                       IImpresionInfluencias* Influencias);
    ~TImpresionProyecto();
    TImpresionProyecto(const TImpresionProyecto&) = delete;
    TImpresionProyecto& operator=(const TImpresionProyecto&) = delete;

    /// The project's title, from the influence window or else the stock-and-flow window.
    std::string TituloProyecto() const;

    /// Prints the chosen sections on Impresora: BeginDoc, the sections, then EndDoc, or Abort
    /// when nothing was chosen that the project has. Answers whether anything was printed.
    /// When a section or the printer fails, the job is aborted and the failure raised again.
    bool Imprimir(TImpresora& Impresora, const TOpcionesImpresionProyecto& Opciones);
    /// Writes the chosen sections into Documento, laid out as a project report (Letter page,
    /// Verdana 10, margins of 85.03 points), with page numbers last when chosen. Saving is the
    /// caller's.
    void HacerReporte(TDocumentoWord& Documento, const TOpcionesImpresionProyecto& Opciones);

    TMargenes Margenes{200, 200, 200, 200};
    int32_t ValorRetorno = 50;  // the line step of listings
    /// The page counter of the current or last job, from 1.
    int32_t NumeroPaginaActual = 1;
    /// Raised after each section of a print or report, so that the screen can keep up (the
    /// wait window's dots move while the main thread serves events).
    std::function<void()> AlTerminarSeccion;

private:
    void NuevaPagina(TLienzo*& Cual_Canvas, int32_t& NuevaPosicionArranque);

    IImpresionForrester* FForrester;
    IImpresionResultados* FResultados;
    IImpresionInfluencias* FInfluencias;
    TImpresora* FImpresora = nullptr;  // during a job
    TFuente FFuente;
};
