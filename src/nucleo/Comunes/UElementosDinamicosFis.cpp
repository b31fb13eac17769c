// Elements with several outputs: the base that owns the outputs, the fuzzy-system element and
// its outputs.
#include "Comunes/UElementosDinamicos.h"

#include "Comunes/UDatosMemoria.h"

// ---------------------------------------------------------------------------------------------
// Elements with several outputs

TElementoDinamicoConVariasSalidas::TElementoDinamicoConVariasSalidas(TTipoElemento ATipo,
                                                                     const std::string& Nombre)
    : TElemento(ATipo, Nombre), FElementosDeSalida(std::make_unique<TListaElementosDinamico>())
{
}

TElementoDinamicoConVariasSalidas::~TElementoDinamicoConVariasSalidas() = default;

void TElementoDinamicoConVariasSalidas::SetPropiedadesAnteriores(
    std::shared_ptr<TDatosEnMemoria> Valor)
{
    FPropiedadesAnteriores = std::move(Valor);
}

bool TElementoDinamicoConVariasSalidas::AgregarSalida(std::unique_ptr<TElemento> Salida)
{
    if (!Salida)
        return false;
    for (int i = 0; i < FElementosDeSalida->Count(); ++i)
        if (FElementosDeSalida->Get(i)->Identificador() == Salida->Identificador())
            return false;
    auto linea = std::make_unique<TLineaDinamico>(this, Salida.get());
    Salida->InsDestLine(linea.get());
    FConeccionesSalidas.push_back(std::move(linea));
    // Appended as it is: outputs whose names differ only in letter case keep them.
    FElementosDeSalida->Insert(FElementosDeSalida->Count(), Salida.release());
    return true;
}

void TElementoDinamicoConVariasSalidas::RetirarSalidas()
{
    for (int i = FElementosDeSalida->Count() - 1; i >= 0; --i) {
        TElemento* salida = FElementosDeSalida->Get(i);
        (void)FElementosDeSalida->Extraer(i).release();
        FSalidasRetiradas.emplace_back(salida);
    }
}

// ---------------------------------------------------------------------------------------------
// Output of a fuzzy-system element

TSalidaFisDinamico::TSalidaFisDinamico(const std::string& Nombre, const std::string& FisFuente)
    : TElemento(TTipoElemento::SalidaFis, Nombre), FFisDinamicoFuente(FisFuente)
{
}
