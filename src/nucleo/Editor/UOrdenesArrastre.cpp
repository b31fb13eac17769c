#include "Editor/UOrdenesArrastre.h"

#include "Editor/UCreadorGrafico.h"
#include "Editor/ULinea.h"

void TOrdenArrastre::EjecutarOrden()
{
    if (Ejecutada()) {
        Arrastrar(TEstadoArrastre::eaCreacion, XInicial, YInicial);
        Arrastrar(TEstadoArrastre::eaArrastre, XFinal, YFinal);
        Arrastrar(TEstadoArrastre::eaDestruccion, XFinal, YFinal);
        return;
    }
    if (FEstadoArrastre == TEstadoArrastre::eaCreacion) {
        XInicial = FX;
        YInicial = FY;
    }
    Arrastrar(FEstadoArrastre, FX, FY);
    if (FEstadoArrastre == TEstadoArrastre::eaDestruccion) {
        XFinal = FX;
        YFinal = FY;
    }
}

void TOrdenArrastre::DeshacerOrden()
{
    if (!Ejecutada())
        return;
    try {
        Sacar();
    } catch (...) {
    }
}

TOrdenArrastrarLinea::TOrdenArrastrarLinea() = default;
TOrdenArrastrarLinea::~TOrdenArrastrarLinea() = default;
void TOrdenArrastrarLinea::Arrastrar(TEstadoArrastre, int32_t, int32_t) {}
void TOrdenArrastrarLinea::Sacar() {}

TOrdenArrastrarFlujo::TOrdenArrastrarFlujo() = default;
TOrdenArrastrarFlujo::~TOrdenArrastrarFlujo() = default;
void TOrdenArrastrarFlujo::Arrastrar(TEstadoArrastre, int32_t, int32_t) {}
void TOrdenArrastrarFlujo::Sacar() {}

TOrdenArrastrarSector::TOrdenArrastrarSector() = default;
TOrdenArrastrarSector::~TOrdenArrastrarSector() = default;
void TOrdenArrastrarSector::Arrastrar(TEstadoArrastre, int32_t, int32_t) {}
void TOrdenArrastrarSector::Sacar() {}
