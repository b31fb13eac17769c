/*
 * Runs the project print job and its Word report against a fake printer and a fake set of project
 * windows, then compares what happened with the expected sequence. Both fakes append to one shared
 * list of strings, so job calls, view changes and sections appear in a single order that is
 * compared whole. The fake windows implement three interfaces in one object, and a test passes
 * null in place of a window the project lacks. The list is held by reference, so each test
 * declares it before the fakes. Printing goes through the printer's canvas, while the report
 * writes into a Word document whose XML is read back.
 */
#include "Impresion/UImpresionProyecto.h"

#include "Comunes/UVersiones.h"
#include "Editor/ULienzoGrabador.h"
#include "Impresion/UDocumentoWord.h"
#include "Impresion/UImpresora.h"
#include "nucleo/Impresion/ApoyoDocx.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using TRegistro = std::vector<std::string>;

// Only the job calls go to the list. The canvas and the title are plain public members, which the
// tests check directly once the job is over.
class TImpresoraGrabadora : public TImpresora {
public:
    explicit TImpresoraGrabadora(TRegistro& R) : FR(R) {}
    TLienzo& Canvas() override { return Lienzo; }
    int32_t PageHeight() const override { return 3300; }
    // The diagram section checks that this width reaches it as TamanoX.
    int32_t PageWidth() const override { return 2550; }
    std::string Title() const override { return Titulo; }
    void SetTitle(const std::string& T) override { Titulo = T; }
    void BeginDoc() override { FR.push_back("BeginDoc"); }
    void EndDoc() override { FR.push_back("EndDoc"); }
    void NewPage() override { FR.push_back("NewPage"); }
    void Abort() override { FR.push_back("Abort"); }

    TLienzoGrabador Lienzo;
    std::string Titulo;

private:
    TRegistro& FR;
};

// Every section notes its name, the page number it starts at, and counts one page; a section
// named in Falla fails, one named in DosPaginas asks for a second page through its handler.
struct TVentanas : IImpresionForrester, IImpresionResultados, IImpresionInfluencias {
    explicit TVentanas(TRegistro& R) : FR(R) {}

    // The name must match Falla or DosPaginas whole, flags or mode sign included, as in
    // "diagrama+". With numbering on, a section that asks for a second page adds two: the sector
    // map starts at 5, goes to 6, breaks the page, goes to 7, and the graphs start at 7.
    void Seccion(const std::string& Nombre, TLienzo& L, bool Nro, int32_t& Pagina)
    {
        // Logged before anything can fail or count, so a failing section still leaves its name and
        // starting page in the list.
        FR.push_back(Nombre + "@" + std::to_string(Pagina));
        if (Nombre == Falla)
            throw std::runtime_error("falla " + Nombre);
        // The job is expected to have set the body font on the canvas before it calls any section.
        EXPECT_EQ(L.Font.Nombre, "Verdana");
        if (Nro)
            ++Pagina;
        if (Nombre == DosPaginas) {
            TLienzo* lienzo = &L;
            // The handler takes the canvas pointer and y by reference. The -1 is a start value
            // that it must overwrite, so the y logged below comes from the handler.
            int32_t y = -1;
            // On failure this returns from Seccion alone, which is why the function has to be
            // void, and the caller goes on.
            ASSERT_TRUE(Manejador);
            Manejador(lienzo, y);
            FR.push_back("sigue en y " + std::to_string(y));
            if (Nro)
                ++Pagina;
        }
    }
    // The name goes both to the list, for the order of calls, and in brackets into the document,
    // where the report test finds it among the page breaks.
    void Reporte(TDocumentoWord& D, const std::string& Nombre)
    {
        FR.push_back(Nombre);
        D.EscribirTexto("[" + Nombre + "]");
    }

    std::string TituloProyecto() const override { return "Modelo"; }
    // One override answers for all three interfaces, so a job given the same object three times
    // calls it three times. The count also rises when a handler is removed, since removal comes
    // through here with an empty one.
    void SetOnNuevaPagina(TNuevaHojaEvent E) override
    {
        Manejador = std::move(E);
        ++Instalaciones;
    }
    void MostrarVista(int Vista) override { FR.push_back("vista " + std::to_string(Vista)); }

    void ImprimirDescripcionElementosForrester(TLienzo& L, const TMargenes&, const TTamanoHoja&,
                                               const std::string& Especial, const TFuente&,
                                               bool Nro, int32_t& P, int32_t Retorno, bool Def,
                                               bool Desc, bool DescP, bool Autor) override
    {
        // The element list is expected without the special title, even though the options carry
        // one; the diagram and the matrix do receive it.
        EXPECT_EQ(Especial, "");
        EXPECT_EQ(Retorno, 50);
        Seccion("elementos" + Banderas({Def, Desc, DescP, Autor}), L, Nro, P);
    }
    void ImprimirSoloDescripcionYAutor(TLienzo& L, const TMargenes&, const TTamanoHoja&,
                                       const std::string&, const TFuente&, bool Nro, int32_t& P,
                                       int32_t, bool DescP, bool Autor) override
    {
        Seccion("descripcion" + Banderas({DescP, Autor}), L, Nro, P);
    }
    void ImprimirDiagramaForresterEnCanvas(TLienzo& L, const TMargenes& M, const TTamanoHoja& H,
                                           TModoImpresion Modo, const std::string& Especial,
                                           const TFuente&, bool Nro, int32_t& P) override
    {
        EXPECT_EQ(M.Superior, 200);
        EXPECT_EQ(H.TamanoX, 2550);
        EXPECT_EQ(Especial, "Especial");
        Seccion(std::string("diagrama") + (Modo == TModoImpresion::miDividirPaginas ? "+" : "-"), L,
                Nro, P);
    }
    void ImprimirMapaSectoresForresterEnCanvas(TLienzo& L, const TMargenes&, const TTamanoHoja&,
                                               TModoImpresion, const std::string&, const TFuente&,
                                               bool Nro, int32_t& P) override
    {
        Seccion("mapa", L, Nro, P);
    }
    void ImprimirGraficadores(TLienzo& L, bool G, bool T, const TMargenes&, const TTamanoHoja&,
                              const TFuente&, bool Nro, int32_t& P) override
    {
        Seccion("graficas" + Banderas({G, T}), L, Nro, P);
    }
    void ImprimirDiagramaDeInfluenciasEnCanvas(TLienzo& L, const TMargenes&, const TTamanoHoja&,
                                               TModoImpresion, const std::string&, const TFuente&,
                                               bool Nro, int32_t& P) override
    {
        Seccion("influencias", L, Nro, P);
    }
    void ImprimirTabla(TLienzo& L, const std::string& Titulo, const TMargenes&, const TTamanoHoja&,
                       const TFuente&, bool Nro, int32_t& P) override
    {
        // The matrix has no separate special title parameter: the special title arrives as its
        // main title.
        EXPECT_EQ(Titulo, "Especial");
        Seccion("matriz", L, Nro, P);
    }

    void HacerReporteDescripcionElementosForrester(TDocumentoWord& D, const std::string&, bool Def,
                                                   bool Desc, bool DescP, bool Autor) override
    {
        Reporte(D, "elementos" + Banderas({Def, Desc, DescP, Autor}));
    }
    void HacerReporteSoloDescripcionYAutor(TDocumentoWord& D, const std::string&, bool DescP,
                                           bool Autor) override
    {
        Reporte(D, "descripcion" + Banderas({DescP, Autor}));
    }
    void HacerReporteDiagramaForresterEnCanvas(TDocumentoWord& D, TModoImpresion,
                                               const std::string&) override
    {
        Reporte(D, "diagrama");
    }
    void HacerReporteMapaSectoresForresterEnCanvas(TDocumentoWord& D, TModoImpresion,
                                                   const std::string&) override
    {
        Reporte(D, "mapa");
    }
    void HacerReporteGraficadores(TDocumentoWord& D, bool G, bool T) override
    {
        Reporte(D, "graficas" + Banderas({G, T}));
    }
    void HacerReporteDiagramaDeInfluenciasEnCanvas(TDocumentoWord& D, TModoImpresion,
                                                   const std::string&) override
    {
        Reporte(D, "influencias");
    }
    void HacerReporteTabla(TDocumentoWord& D, const std::string&) override { Reporte(D, "matriz"); }

    // Turns the flags into a suffix with a leading space and one digit for each flag, in argument
    // order. Graphs off and tables on give " 01", so the entry reads "graficas 01".
    static std::string Banderas(std::initializer_list<bool> B)
    {
        std::string s = " ";
        for (const bool b : B)
            s += b ? '1' : '0';
        return s;
    }

    TNuevaHojaEvent Manejador;
    int Instalaciones = 0;
    std::string Falla, DosPaginas;

private:
    TRegistro& FR;
};

// Sets just the options listed here and leaves the rest at their defaults. The tests count on
// those defaults to have the other sections and the page numbers switched on.
TOpcionesImpresionProyecto Todo()
{
    TOpcionesImpresionProyecto o;
    o.TituloEspecial = "Especial";
    o.Graficas = o.Tablas = o.Descripcion = o.Autor = true;
    o.ModoDiagrama = TModoImpresion::miDividirPaginas;
    return o;
}

}  // namespace

TEST(UImpresionProyecto, SeccionesEnOrdenCadaUnaEnSuPaginaConNumerosCorridos)
{
    TRegistro r;
    TVentanas v(r);
    TImpresoraGrabadora impresora(r);
    {
        // The inner block ends the life of the job before the check that its page handler is gone
        // from the windows.
        TImpresionProyecto p(&v, &v, &v);
        EXPECT_EQ(v.Instalaciones, 3);
        v.DosPaginas = "mapa";
        // The mark is expected between sections, before the next NewPage, and not after the last
        // section.
        p.AlTerminarSeccion = [&] { r.push_back("~"); };
        EXPECT_TRUE(p.Imprimir(impresora, Todo()));
        // Six sections of one page each plus the second page of the map make seven, so the next
        // number would be 8.
        EXPECT_EQ(p.NumeroPaginaActual, 8);
    }
    EXPECT_FALSE(v.Manejador);  // removed with the print
    EXPECT_EQ(impresora.Titulo, "Tarvesino " + Version().VersionNumeroMMR() + " Modelo");
    // View 20 is shown before the influence diagram and view 30 straight after it, before the
    // end-of-section mark. NewPage comes only between sections or from a section's own request.
    EXPECT_EQ(r, (TRegistro{"BeginDoc",
                            "vista 20",
                            "influencias@1",
                            "vista 30",
                            "~",
                            "NewPage",
                            "matriz@2",
                            "~",
                            "NewPage",
                            "elementos 1111@3",
                            "~",
                            "NewPage",
                            "diagrama+@4",
                            "~",
                            "NewPage",
                            "mapa@5",
                            "NewPage",
                            "sigue en y 200",
                            "~",
                            "NewPage",
                            "graficas 11@7",
                            "EndDoc"}));
    EXPECT_EQ(impresora.Lienzo.Font.Tamano, 10);
}

TEST(UImpresionProyecto, LoQueSeEligeYLoQueElProyectoTiene)
{
    struct Caso {
        const char* Nombre;
        std::function<void(TOpcionesImpresionProyecto&)> Elegir;
        bool ConInfluencias;
        TRegistro Esperado;
    };
    const Caso casos[] = {
        {"solo influencias y matriz, sin hoja en blanco al final",
         [](auto& o) {
             o.Elementos = o.Diagrama = o.MapaSectores = o.DescripcionProyecto = o.Autor =
                 o.Graficas = o.Tablas = false;
         },
         true,
         {"BeginDoc", "vista 20", "influencias@1", "vista 30", "NewPage", "matriz@2", "EndDoc"}},
        {"sin elementos queda la descripcion, sin numeros de pagina",
         [](auto& o) {
             o.Elementos = o.Diagrama = o.MapaSectores = o.Graficas = o.Tablas = false;
             o.Paginas = false;
         },
         false,
         {"BeginDoc", "descripcion 11@1", "EndDoc"}},
        {"solo tablas",
         [](auto& o) {
             o.Elementos = o.Diagrama = o.MapaSectores = o.Graficas = o.DescripcionProyecto =
                 o.Autor = false;
         },
         false,
         {"BeginDoc", "graficas 01@1", "EndDoc"}},
        {"nada que imprimir",
         [](auto& o) {
             // The job has already begun when it turns out to be empty, so it is expected to end
             // with Abort and return false. No view is changed either, though the influence window
             // exists.
             o.Elementos = o.Diagrama = o.MapaSectores = o.Graficas = o.Tablas =
                 o.DescripcionProyecto = o.Autor = o.Influencias = o.Matriz = false;
         },
         true,
         {"BeginDoc", "Abort"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TRegistro r;
        TVentanas v(r);
        TImpresoraGrabadora impresora(r);
        TImpresionProyecto p(&v, &v, c.ConInfluencias ? &v : nullptr);
        TOpcionesImpresionProyecto o = Todo();
        if (!c.ConInfluencias)
            o.Influencias = o.Matriz = false;  // unchecked boxes of a window that is not there
        c.Elegir(o);
        // The result is derived from the expected list: true when the job closes with EndDoc,
        // false when it closes with Abort.
        const bool esperado = c.Esperado.back() == "EndDoc";
        EXPECT_EQ(p.Imprimir(impresora, o), esperado);
        EXPECT_EQ(r, c.Esperado);
    }
}

TEST(UImpresionProyecto, UnaSeccionQueFallaAbortaElTrabajo)
{
    TRegistro r;
    TVentanas v(r);
    // Has to include the "+" of the divided mode, or no section would match and nothing would
    // fail.
    v.Falla = "diagrama+";
    TImpresoraGrabadora impresora(r);
    TImpresionProyecto p(&v, nullptr, nullptr);
    EXPECT_THROW(p.Imprimir(impresora, Todo()), std::runtime_error);
    // The job is aborted before the exception reaches the caller, and the sector map, which would
    // come next, is never called.
    EXPECT_EQ(r, (TRegistro{"BeginDoc", "elementos 1111@1", "NewPage", "diagrama+@2", "Abort"}));
}

TEST(UImpresionProyecto, ReporteEnOrdenConSaltosYNumerosDePaginaAlFinal)
{
    TRegistro r;
    TVentanas v(r);
    TImpresionProyecto p(&v, &v, &v);
    TDocumentoWord d("x.docx");
    p.AlTerminarSeccion = [&] { r.push_back("~"); };
    p.HacerReporte(d, Todo());
    EXPECT_EQ(r, (TRegistro{"vista 20", "influencias", "~", "vista 30", "matriz", "~",
                            "elementos 1111", "~", "diagrama", "~", "mapa", "~", "graficas 11"}));
    EXPECT_DOUBLE_EQ(d.AnchoHoja(), 612.1);
    EXPECT_DOUBLE_EQ(d.AltoHoja(), 792.1);
    EXPECT_DOUBLE_EQ(d.MargenSuperiorHoja(), 85.03);
    EXPECT_EQ(d.TamanoLetra(), 10);
    // Unpacks the document into a map from part name to content.
    const std::map<std::string, std::string> partes = Partes(d.Contenido());
    // The header part exists when page numbers are chosen; the second report below turns them off
    // and expects none.
    EXPECT_EQ(partes.count("word/header1.xml"), 1u);
    // A page break after each section but the matrix and the graphs.
    std::string orden;
    const std::string& xml = partes.at("word/document.xml");
    // Stops at each "[" or "<" and reduces the XML to a short string: a page break becomes "|" and
    // "[mapa]" becomes "mapa;". The 21 is the length of the page break tag and must change with
    // it.
    for (size_t i = 0; (i = xml.find_first_of("[<", i)) != std::string::npos; ++i) {
        if (xml.compare(i, 21, "<w:br w:type=\"page\"/>") == 0)
            orden += "|";
        else if (xml[i] == '[')
            orden += xml.substr(i + 1, xml.find(']', i) - i - 1) + ";";
    }
    EXPECT_EQ(orden, "influencias;|matriz;elementos 1111;|diagrama;|mapa;|graficas 11;");

    TRegistro r2;
    TVentanas v2(r2);
    TImpresionProyecto soloForrester(&v2, nullptr, nullptr);
    TDocumentoWord d2("x.docx");
    TOpcionesImpresionProyecto o = Todo();
    // Graphs, tables, influence diagram and matrix stay chosen, yet with both of their windows
    // null only the description is written.
    o.Elementos = o.Diagrama = o.MapaSectores = o.Paginas = false;
    soloForrester.HacerReporte(d2, o);
    EXPECT_EQ(r2, TRegistro{"descripcion 11"});
    EXPECT_EQ(Partes(d2.Contenido()).count("word/header1.xml"), 0u);
}
