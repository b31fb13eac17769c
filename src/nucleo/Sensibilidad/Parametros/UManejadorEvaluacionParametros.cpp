/*
 * Shifts one analysed parameter by the run's displacement and watches one variable for a desired
 * value. The settings are stored first; building or rebinding an element then reads them to decide
 * whether it gets the shift, and each successful evaluation of the watched variable updates the
 * criterion. Three atomic flags carry the outcome and stay set until they are cleared.
 */
#include "Sensibilidad/Parametros/UManejadorEvaluacionParametros.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UUtilidades.h"
#include "Sensibilidad/Parametros/UElementoEvaluacionParametros.h"

void TManejadorEvaluacionParametros::SetDatosDeParametros(const TDatosDeParametros& Value)
{
    FDatos = Value;
    // Evaluar compares with a plain ==, so this only matches elements whose Nombre() is in
    // capitals as well.
    FVigilada = MayusculasAZ(FDatos.VariableAnalizada);
    FVigilar = FDatos.TipoCriterio == kCriterioValorDeseado && !FVigilada.empty();
    ListaElementos().AvisarCambio(); // a plan leaves the watched variable to Evaluar
}

bool TManejadorEvaluacionParametros::EvaluacionVigilada(const TElementoEvaluacion& Elemento) const
{
    return FVigilar && Elemento.Nombre() == FVigilada;
}

double TManejadorEvaluacionParametros::Desplazamiento() const
{
    // Run 0 has no shift and shows the parameter as defined; with a variation of 0.5, ID 3 gives
    // 1.5.
    return static_cast<double>(FID) * FDatos.VariacionPorParametro;
}

void TManejadorEvaluacionParametros::LimpiarCriterio()
{
    FEncontrarMayor.store(false, std::memory_order_relaxed);
    FEncontrarMenor.store(false, std::memory_order_relaxed);
    FEncontrarValorDeseado.store(false, std::memory_order_release);
}

bool TManejadorEvaluacionParametros::EsAnalizado(const TElemento& Elemento) const
{
    return Elemento.Tipo() == TTipoElemento::Parametro && !FDatos.ParametrosAnalizados.empty() &&
           MayusculasAZ(Elemento.Identificador()) == MayusculasAZ(FDatos.ParametrosAnalizados);
}

std::unique_ptr<TElementoEvaluacion>
TManejadorEvaluacionParametros::CrearElementoDeTipo(TElemento& Elemento)
{
    if (EsAnalizado(Elemento))
        return std::make_unique<TElementoEvaluacionParametroAnalizado>(Desplazamiento());
    return TManejadorEvaluacion::CrearElementoDeTipo(Elemento);
}

TElementoEvaluacion*
TManejadorEvaluacionParametros::CrearElementoEvaluarCon(TElemento* Elemento,
                                                        const std::string& DefinicionAlterna)
{
    TElementoEvaluacion* e =
        TManejadorEvaluacion::CrearElementoEvaluarCon(Elemento, DefinicionAlterna);
    // An element held from an earlier build follows the settings of now.
    if (auto* analizado = dynamic_cast<TElementoEvaluacionParametroAnalizado*>(e))
        analizado->SetDesplazamiento(EsAnalizado(*Elemento) ? Desplazamiento() : 0.0);
    return e;
}

bool TManejadorEvaluacionParametros::Evaluar(TElementoEvaluacion* Elemento)
{
    const bool exito = TManejadorEvaluacion::Evaluar(Elemento);
    if (!exito || !FVigilar || Elemento->Nombre() != FVigilada)
        return exito;
    // PosicionVector counts from 1 and components from 0: position 1 reads component 0, and
    // position 0 gives -1, which is not watched.
    const int32_t k = FDatos.PosicionVector - 1;
    if (k < 0 || k >= Elemento->Dimension())
        return exito;
    const double v = Elemento->GetValor(k);
    // Equality passes both tests, so one exact hit meets the criterion. With a desired value of
    // 10, seeing 8 and later 12 meets it too, because the flags add up over evaluations. A NaN
    // sets neither flag.
    if (v <= FDatos.ValorDeseado)
        FEncontrarMenor.store(true, std::memory_order_relaxed);
    if (v >= FDatos.ValorDeseado)
        FEncontrarMayor.store(true, std::memory_order_relaxed);
    if (EncontrarMenor() && EncontrarMayor())
        FEncontrarValorDeseado.store(true, std::memory_order_release);
    return exito;
}
