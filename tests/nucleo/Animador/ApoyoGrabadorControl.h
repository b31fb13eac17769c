#pragma once
// A control that records what an animator's controls see: every element's component 0 at
// each recorded point. Placed on an animator beside the real controls.

#include "Animador/UCustomAnim.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <map>
#include <string>
#include <vector>

/// Every element's component 0 at each recorded point, as a control sees it.
class TGrabadorControl : public ICustomAnim {
public:
    TEstadoComponente Estado() const override { return ecEjecucion; }
    void SetEstado(TEstadoComponente) override {}
    std::string Nombre() const override { return "Grabador"; }
    void SetNombre(const std::string&) override {}
    const TEventoMensaje& OnMensaje() const override { return FMensaje; }
    void SetOnMensaje(TEventoMensaje) override {}
    TCustomListaElementosEvaluacion* GetListaVariables() const override { return FLista; }
    void SetListaVariables(TCustomListaElementosEvaluacion* Value) override { FLista = Value; }
    void MostrarPropiedadesControl() override {}
    void MostrarPropiedadesAnimacion() override {}
    bool Iniciar() override { return true; }
    void Animar() override
    {
        std::map<std::string, double> punto;
        punto["T"] = FLista->VariablesSimulacion.Tiempo;
        for (int i = 0; i < FLista->Count(); ++i)
            punto[FLista->Get(i)->Nombre()] = FLista->Get(i)->Valor(0);
        Puntos.push_back(punto);
    }
    void Detener() override {}
    void RestaurarEstadoInicial() override {}

    TCustomListaElementosEvaluacion* FLista = nullptr;
    TEventoMensaje FMensaje;
    std::vector<std::map<std::string, double>> Puntos;
};
