/*
 * Builds a small fixed project and turns a project's structure into lines of text, so that two
 * states can be compared as vectors of strings. The constructor of TDiagramaPrueba works through
 * its own helpers, which put each item in the project's lists and join its ends. Estado reads
 * those same lists back, so their order is part of the result.
 */
#pragma once
// A small diagram for the command tests, and a readable picture of a project's state: every
// element with its flows' ends and its levels' flow lists, every link, every sector.

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"

#include <memory>
#include <string>
#include <vector>

namespace apoyo_sector {

// Gives "-" for a null pointer and for an object that is not a TElemento, since dynamic_cast
// yields null for both. A flow end in a cloud has no element and prints this way.
inline std::string NombreDe(const TObjeto* O)
{
    const auto* e = dynamic_cast<const TElemento*>(O);
    return e ? e->Identificador() : std::string("-");
}

inline std::string Punto(TPunto P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }

inline std::string Nombres(const TColeccion& Lista)
{
    std::string s;
    for (int i = 0; i < Lista.Count(); ++i)
        s += (i ? " " : "") + NombreDe(Lista.Get(i));
    return s;
}

/// One line per element (in list order), link and sector.
inline std::vector<std::string> Estado(const TDatosProyecto& D)
{
    std::vector<std::string> r;
    for (int i = 0; i < D.ListaElementos()->Count(); ++i) {
        TElemento* e = D.ListaElementos()->Get(i);
        std::string s = e->Identificador() + " kind " + std::to_string(int(e->Tipo()));
        // A flow's ends and a level's flow lists are separate records of the same connection, so
        // both are printed. F names N1 and N2 as its ends, while N1 lists F under out and N2 lists
        // it under in; a change to one side alone shows up.
        if (auto* f = dynamic_cast<TFlujo*>(e))
            s += " pipe " + NombreDe(f->Canal().Origen()) + "@" + Punto(f->Canal().POrig) + " > " +
                 NombreDe(f->Canal().Destino()) + "@" + Punto(f->Canal().PDest);
        if (auto* n = dynamic_cast<TNivelDinamico*>(e))
            s += " in [" + Nombres(n->FlujosLlegan()) + "] out [" + Nombres(n->FlujosSalen()) + "]";
        if (auto* c = e->Original())
            s += " of " + c->Identificador();
        // These counts come from the element's own link lists, not from ListaLinea, so a link
        // dropped from the project but still registered at an end remains visible.
        s += " links in " + std::to_string(e->ListaLlegan()->Count()) + " out " +
             std::to_string(e->ListaSalen()->Count());
        r.push_back(s);
    }
    for (int i = 0; i < D.ListaLinea()->Count(); ++i) {
        TLineaDinamico* l = D.ListaLinea()->Get(i);
        r.push_back("link " + NombreDe(l->Origen()) + " -> " + NombreDe(l->Destino()));
    }
    for (int i = 0; i < D.ListaSector()->Count(); ++i) {
        auto* s = dynamic_cast<TSector*>(D.ListaSector()->Get(i));
        r.push_back("sector " + s->Identificador() + " " + Punto(s->OrigenSector()) + " " +
                    Punto(s->MovePtSector()) + " '" + s->Descripcion() + "'");
    }
    return r;
}

/// Levels N1 -> flow F -> N2, a free level N3, a parameter P feeding F, a material delay RM
/// with its output flow RMS, a flow G from a cloud into RM, and one sector.
class TDiagramaPrueba {
public:
    TDiagramaPrueba()
    {
        // The lists have to exist before the first Agregar, because Poner adds straight to them.
        CrearListasDiagrama(D);
        D.SetListaEscenarios(std::make_unique<TListaEscenarios>());
        N1 = Agregar<TNivel>(100, 100, "N1");
        N2 = Agregar<TNivel>(400, 100, "N2");
        N3 = Agregar<TNivel>(400, 300, "N3");
        P = Agregar<TParametro>(250, 300, "P");
        F = Flujo(140, 115, N1, "F", N2, {400, 115});
        RM = Agregar<TRetardoMaterial>(100, 450, "RM");
        // Flujo creates a plain TFlujo, so this special output flow repeats its steps by hand:
        // register at the origin, set the end, arrange. The null destination leaves the end in a
        // cloud at (320, 465).
        RMS = static_cast<TFlujo*>(Poner(std::make_unique<TFlujoSalidaRM>(140, 465, RM, "RMS")));
        RM->InsOrigFlow(RMS);
        RMS->SetDestino(nullptr, {320, 465});
        RMS->ArregloVisual();
        G = Flujo(20, 465, nullptr, "G", RM, {100, 465});
        Enlazar(P, F);
        Enlazar(N1, P);
        TPropiedadesSector props;
        props.FormaSector = TDrawingTool::dtRectangle;
        auto s = std::make_unique<TSector>(10, 10, "Sector_1", props);
        s->SetMovePtSector({210, 160});
        S = s.get();
        D.ListaSector()->Add(s.release());
    }

    template <class T>
    T* Agregar(int32_t X, int32_t Y, const std::string& Nombre)
    {
        return static_cast<T*>(Poner(std::make_unique<T>(X, Y, Nombre)));
    }
    // The unique_ptr is released as the element enters the list; the returned pointer is for
    // access and must not be deleted by the caller.
    TElemento* Poner(std::unique_ptr<TElemento> E)
    {
        TElemento* e = E.get();
        D.ListaElementos()->Add(E.release());
        return e;
    }
    // Either level may be null for a cloud, and Fin gives the pipe's end point in both cases. The
    // level lists are filled here, and ArregloVisual comes last, when both ends are set.
    TFlujo* Flujo(int32_t X, int32_t Y, TNivel* Origen, const std::string& Nombre, TNivel* Destino,
                  TPunto Fin)
    {
        auto* f = static_cast<TFlujo*>(Poner(std::make_unique<TFlujo>(X, Y, Origen, Nombre)));
        if (Origen)
            Origen->InsOrigFlow(f);
        f->SetDestino(Destino, Fin);
        if (Destino)
            Destino->InsDestFlow(f);
        f->ArregloVisual();
        return f;
    }
    TLinea* Enlazar(TElemento* O, TElemento* De)
    {
        auto* l = new TLinea(O, {0, 0});
        l->SetDestino(De);
        D.ListaLinea()->Add(l);
        return l;
    }
    /// The middle of an element's icon.
    static TPunto Centro(TElemento* E)
    {
        // Right and Bottom are used as width and height, not as coordinates: Left 100 with Right
        // 40 gives a centre X of 120. An element without graphic properties makes the reference
        // cast throw std::bad_cast.
        const TRectangulo& r = dynamic_cast<IPropiedadesGraficas&>(*E).GetVariablesGraficas().Rct;
        return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    }

    TDatosProyectoTarvesino D;
    TNivel *N1 = nullptr, *N2 = nullptr, *N3 = nullptr;
    TElemento* P = nullptr;
    TFlujo *F = nullptr, *RMS = nullptr, *G = nullptr;
    TRetardoMaterial* RM = nullptr;
    TSector* S = nullptr;
};

} // namespace apoyo_sector
