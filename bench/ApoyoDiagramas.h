// What the benchmarks of the windows share: a project with an empty diagram, the rows of small
// growth groups they draw, and the start of a benchmark program that shows Qt windows.
#pragma once

#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Principal/UArranque.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace apoyo_diagramas {

inline std::unique_ptr<TDatosProyectoTarvesino> ProyectoVacio()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    p->SetListaElementos(std::make_unique<TListaElementosDinamico>());
    p->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    p->SetListaLinea(std::make_unique<TListaLineaDinamico>());
    p->SetListaSector(std::make_unique<TLista>(true));
    CrearListasDiagrama(*p);
    p->ListaEscenarios()->Add(std::make_unique<TEscenario>(kNombreEscenarioPorDefecto));
    return p;
}

inline TPunto Centro(TElemento* E)
{
    const TRectangulo& r = dynamic_cast<IPropiedadesGraficas&>(*E).GetVariablesGraficas().Rct;
    return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
}

/// Grupos groups of a parameter, a level and the level's inflow from a cloud, the parameter and
/// the level linked to the flow (three elements and two links a group, 480 by 150 pixels each),
/// PorFila groups to a row.
inline std::unique_ptr<TDatosProyectoTarvesino> ModeloEnFilas(int Grupos, int PorFila)
{
    auto p = ProyectoVacio();
    for (int i = 0; i < Grupos; ++i) {
        const int32_t x = 60 + (i % PorFila) * 480, y = 40 + (i / PorFila) * 150;
        const std::string n = std::to_string(i);
        auto par = CrearElementoDiagrama(TTipoElemento::Parametro, x, y + 70, "Tasa" + n);
        par->SetDefinicion("0.01");
        TElemento* tasa = par.get();
        p->ListaElementos()->Add(par.release());
        auto niv = CrearElementoDiagrama(TTipoElemento::Nivel, x + 250, y, "Nivel" + n);
        niv->SetDefinicion("100");
        TElemento* nivel = niv.get();
        p->ListaElementos()->Add(niv.release());
        auto* f = new TFlujo(x, y + 15, nullptr, "Entra" + n);
        f->SetDefinicion("Tasa" + n + "*Nivel" + n);
        f->SetDestino(nivel, Centro(nivel));
        f->ArregloVisual();
        p->ListaElementos()->Add(f);
        dynamic_cast<TNivelDinamico*>(nivel)->InsDestFlow(f);
        auto* l = new TLinea(tasa, Centro(tasa));
        l->SetDestino(f, Centro(f));
        p->ListaLinea()->Add(l);
        auto* l2 = new TLinea(nivel, Centro(nivel));
        l2->SetDestino(f, Centro(f));
        p->ListaLinea()->Add(l2);
    }
    return p;
}

/// Runs the benchmarks asked for on the command line inside a started program (offscreen unless
/// a platform is chosen). Callar drops Qt's notes, which would bury the figures.
inline int CorrerConVentanas(int argc, char** argv, bool Callar = false)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    if (Callar)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    PrepararAplicacion();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TerminarAplicacion();
    return 0;
}

} // namespace apoyo_diagramas
