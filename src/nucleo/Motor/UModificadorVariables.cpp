/*
 * Edits the stored values of paused engines through a table of rows. Taking engines records each
 * one's state, parks them and copies their components into rows; ValidarCelda then changes only
 * those rows. Aceptar parks the engines again and writes the marked rows, while Cancelar resumes
 * the engines found running. A row finds its engine and element by index, so FMotores keeps its
 * order as long as the rows live.
 */
#include "Motor/UModificadorVariables.h"

#include "Comunes/UUtilidades.h"
#include "Formulas/UProcesos.h"

#include <algorithm>

bool EsModificable(TTipoElementoEvaluador Tipo)
{
    return Tipo == teParametro || Tipo == teNivel || Tipo == teRetardo || Tipo == teInicial ||
           Tipo == teRetardoMaterial;
}

std::string NombreDeFila(const Variable& V)
{
    if (V.Dimension < 2)
        return V.Nombre;
    return V.Nombre + "[" + std::to_string(V.Posicion + 1) + "]";
}

std::string TextoDeValor(double Valor)
{
    return ExtendedACadena(Valor);
}

bool TModificadorVariables::SetMotor(TMotor* Motor)
{
    FMotores.clear();
    FListaVariables.clear();
    if (Motor == nullptr)
        return true;
    // The state is read before Detener: afterwards a running engine would read as paused and
    // Cancelar would not resume it.
    FMotores.push_back({Motor, Motor->EstadoSimulacion()});
    if (!Detener())
        return false;
    ListarVariablesMotor(*Motor, 0);
    return true;
}

bool TModificadorVariables::SetListaMotores(const std::vector<TMotor*>& Motores, int MotoresActivos)
{
    FMotores.clear();
    FListaVariables.clear();
    // A null entry keeps its place, so that IndiceMotor is the position in Motores as well as in
    // FMotores.
    for (TMotor* m : Motores)
        FMotores.push_back({m, m ? m->EstadoSimulacion() : esParado});
    if (!Detener())
        return false;
    // With 3 engines, 5 gives 3 and -1 gives 0. Engines beyond the active ones are paused all the
    // same, only not listed.
    const int activos = std::clamp(MotoresActivos, 0, static_cast<int>(FMotores.size()));
    for (int i = 0; i < activos; ++i)
        if (FMotores[static_cast<size_t>(i)].Motor)
            ListarVariablesMotor(*FMotores[static_cast<size_t>(i)].Motor, i);
    return true;
}

bool TModificadorVariables::Detener()
{
    // All are asked first, so that they come to rest together. Pausar, not a read and then a
    // toggle: a run that pauses or ends by itself in between keeps its state.
    for (const TMotorTomado& t : FMotores)
        if (t.Motor)
            t.Motor->Pausar();
    // One failure does not end the loop: the remaining engines are still waited for.
    bool estacionados = true;
    for (const TMotorTomado& t : FMotores)
        if (t.Motor && !t.Motor->EsperarEstacionado())
            estacionados = false;
    return estacionados;
}

void TModificadorVariables::ListarVariablesMotor(TMotor& Motor, int32_t IndiceMotor)
{
    const int cuenta = Motor.ContadorVariables();
    for (int i = 0; i < cuenta; ++i) {
        const TCustomElementoEvaluacion* e = Motor.Elementos(i);
        if (e == nullptr || !EsModificable(e->Tipo()))
            continue;
        // An element of dimension 3 at index 5 gives three rows with NoElemento 5 and Posicion 0,
        // 1 and 2; dimension 0 gives none.
        const int32_t dimension = e->Dimension();
        for (int32_t k = 0; k < dimension; ++k)
            FListaVariables.push_back(
                {e->Nombre(), dimension, i, k, e->GetValor(k), false, IndiceMotor});
    }
}

int TModificadorVariables::ValidarCelda(int Fila, const std::string& Texto)
{
    if (Fila < 0 || Fila >= NumeroDeVariablesDisponibles())
        return 0;
    Variable& v = FListaVariables[static_cast<size_t>(Fila)];
    // Compared as text because the text is rounded: 1/3 shows fewer digits than it holds, and
    // leaving the cell untouched must not replace it with the rounded number.
    if (Texto == TextoDeValor(v.Valor))
        return 0;
    double valor = 0.0;
    if (!EsNumeroReal(Texto, valor))
        return 1024;
    v.Valor = valor;
    v.Modificado = true;
    return 0;
}

bool TModificadorVariables::Aceptar()
{
    if (!Detener())
        return false;
    for (const Variable& v : FListaVariables) {
        if (!v.Modificado || v.IndiceMotor < 0 ||
            static_cast<size_t>(v.IndiceMotor) >= FMotores.size())
            continue;
        const TMotorTomado& t = FMotores[static_cast<size_t>(v.IndiceMotor)];
        if (t.Motor == nullptr || v.NoElemento >= t.Motor->ContadorVariables())
            continue;
        TCustomElementoEvaluacion* e = t.Motor->Elementos(v.NoElemento);
        // The engine may have been given another model meanwhile.
        if (e == nullptr || e->Nombre() != v.Nombre || v.Posicion >= e->Dimension())
            continue;
        // The state recorded on taking decides, as an engine found running is paused by now.
        if (t.EstadoAnterior == esParado)
            e->SetValorInicial(v.Posicion, v.Valor);
        else
            e->SetValor(v.Posicion, v.Valor);
    }
    return true;
}

void TModificadorVariables::Cancelar()
{
    for (const TMotorTomado& t : FMotores)
        if (t.Motor && t.EstadoAnterior == esReproduccion)
            t.Motor->Reanudar(); // a run that ended meanwhile is not started again
}
