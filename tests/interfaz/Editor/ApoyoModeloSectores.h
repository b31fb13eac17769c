#pragma once
// A small stock-and-flow model in three sectors, for the window and sector-map tests and for
// the fixture "sectores.trm": P (in S0) feeds A (in S1); the level L in S1 drains through the
// flow F into a cloud in S2; a clone of A sits in S2 and feeds Q in S0.

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UOrdenesArrastre.h"

#include <memory>
#include <string>

inline TElemento* AgregarElemento(TDatosProyecto& D, std::unique_ptr<TElemento> E,
                                  const std::string& Definicion)
{
    TElemento* e = E.get();
    e->SetDefinicion(Definicion);
    D.ListaElementos()->Add(E.release());
    return e;
}

/// A link from Origen to Destino: made directly, or drawn from centre to centre through
/// Controlador as a user draws it (so that it gets its curve).
inline void Enlazar(TDatosProyecto& D, TElemento* Origen, TElemento* Destino,
                    TManejadorElementos* Controlador = nullptr)
{
    if (!Controlador) {
        auto* l = new TLinea(Origen, {0, 0});
        l->SetDestino(Destino);
        D.ListaLinea()->Add(l);
        return;
    }
    auto centro = [](TElemento* E) {
        const TRectangulo r = ObtenerVariablesGraficas(E)->Rct;
        return TPunto{r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    };
    const TPunto o = centro(Origen), d = centro(Destino);
    Controlador->ArrastrarLinea(o.X, o.Y, TEstadoArrastre::eaCreacion, true);
    Controlador->ArrastrarLinea((o.X + d.X) / 2, (o.Y + d.Y) / 2, TEstadoArrastre::eaArrastre, true);
    Controlador->ArrastrarLinea(d.X, d.Y, TEstadoArrastre::eaDestruccion, true);
}

/// Fills D (with the diagram's lists already) with the model above; with a controller over D,
/// the links are drawn through it.
inline void LlenarModeloSectores(TDatosProyectoTarvesino& D,
                                 TManejadorElementos* Controlador = nullptr)
{
    const TPropiedadesSector estilo = {TEstiloPluma::psSolid, TDrawingTool::dtRoundRect, 0x00804000,
                                       1, false};
    const struct {
        int32_t L, T, R, B;
        const char* Nombre;
        const char* Descripcion;
    } sectores[] = {{20, 20, 270, 270, "Insumos", "Lo que entra"},
                    {320, 20, 570, 270, "Produccion", "El nivel y su salida"},
                    {320, 320, 570, 570, "Salidas", "Lo que sale"}};
    for (const auto& s : sectores) {
        auto sector = std::make_unique<TSector>(s.L, s.T, s.Nombre, estilo);
        sector->SetMovePtSector({s.R, s.B});
        sector->SetDescripcion(s.Descripcion);
        sector->RestablecerAreaDescripcion();
        D.ListaSector()->TColeccion::Add(sector.release());
    }
    TElemento* p = AgregarElemento(D, CrearElementoDiagrama(TTipoElemento::Parametro, 70, 70, "P"), "5");
    TElemento* q = AgregarElemento(D, CrearElementoDiagrama(TTipoElemento::Auxiliar, 70, 170, "Q"), "A");
    TElemento* a = AgregarElemento(D, CrearElementoDiagrama(TTipoElemento::Auxiliar, 370, 70, "A"), "P*2");
    TElemento* l = AgregarElemento(D, CrearElementoDiagrama(TTipoElemento::Nivel, 470, 140, "L"), "100");
    auto* f = static_cast<TFlujo*>(
        AgregarElemento(D, std::make_unique<TFlujo>(490, 170, l, "F"), "L*0.1"));
    static_cast<TNivel*>(l)->InsOrigFlow(f);
    f->SetDestino(nullptr, {490, 450});
    f->ArregloVisual();
    TElemento* c = AgregarElemento(D, std::make_unique<TClon>(360, 380, a), "");
    Enlazar(D, p, a, Controlador);
    Enlazar(D, c, q, Controlador);
    Enlazar(D, l, f, Controlador);
}
