/*
 * Turns the evaluation list and the project's scenarios into the choices of a dialog, and the
 * user's answer into series records. Cargar fills the variable and axis items and splits the
 * scenarios into two lists of names; Agregar, Eliminar and their whole-list forms then move names
 * between those lists. Aceptar looks the chosen names up in the project again, so the scenario
 * list given to Cargar is borrowed and must still be alive at that point. Indexes passed in refer
 * to the item lists that the last Cargar built.
 */
#include "Sensibilidad/Escenarios/UTrayectoriasEscenarios.h"

#include "Comunes/UEscenarios.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <algorithm>

std::vector<TItemTrayectoria> VariablesObservables(const TCustomListaElementosEvaluacion& Lista)
{
    // Each item keeps its position in Lista, so leaving elements out does not shift the others:
    // with the second of three skipped, the items carry 0 and 2.
    std::vector<TItemTrayectoria> items;
    for (int i = 0; i < Lista.Count(); ++i)
        if (Lista.Get(i)->Tipo() != teFis)
            items.push_back(TItemTrayectoria{Lista.Get(i)->Nombre(), i});
    return items;
}

std::vector<TItemTrayectoria> ItemsEjesSensibilidad(const TCustomListaElementosEvaluacion& Lista)
{
    // Time takes the first place, so item k stands for element k - 1 and index 0 is valid even for
    // an empty list.
    std::vector<TItemTrayectoria> items{TItemTrayectoria{"T", -1}};
    for (int i = 0; i < Lista.Count(); ++i)
        items.push_back(TItemTrayectoria{Lista.Get(i)->Nombre(), i});
    return items;
}

int IndiceVariableDeSeries(const std::vector<TItemTrayectoria>& Variables,
                           const TListaPropiedadesSerie* Series)
{
    if (!Series)
        return -1;
    std::vector<std::string> nombres;
    for (const TItemTrayectoria& v : Variables)
        nombres.push_back(v.Texto);
    // The order of the series decides, not that of the variables; a series whose name matches
    // nothing is passed over.
    for (int i = 0; i < Series->Count(); ++i)
        if (const int k = IndiceVariableDeSerie(nombres, Series->Get(i)->NombreVariable()); k >= 0)
            return k;
    return -1;
}

int IndiceItem(const std::vector<TItemTrayectoria>& Items, const std::string& Texto)
{
    for (size_t k = 0; k < Items.size(); ++k)
        if (Items[k].Texto == Texto)
            return static_cast<int>(k);
    return 0;
}

void TTrayectoriasEscenarios::Cargar(const TListaPropiedadesSerie* Series,
                                     const TCustomListaElementosEvaluacion* Lista,
                                     const std::string& AEjeX, const std::string& AEjeZ,
                                     bool AV3D, const TListaEscenarios* Escenarios,
                                     const std::vector<TEscenario*>& Elegidos)
{
    FLista = Lista;
    FProyecto = Escenarios;
    FV3DInicial = AV3D;
    FVariables.clear();
    // Without a list the axes still offer "T", which keeps the fallback index 0 usable.
    FItemsEjes.assign(1, TItemTrayectoria{"T", -1});
    if (Lista) {
        FVariables = VariablesObservables(*Lista);
        FItemsEjes = ItemsEjesSensibilidad(*Lista);
    }
    FIndiceEjeZ = IndiceItem(FItemsEjes, AEjeZ);
    FIndiceEjeX = IndiceItem(FItemsEjes, AEjeX);

    // The variable of the first series the model still holds.
    FIndiceVariable = std::max(IndiceVariableDeSeries(FVariables, Series), 0);

    FEscModelo.clear();
    FEscSeleccionados.clear();
    if (Escenarios)
        for (int i = 0; i < Escenarios->Count(); ++i) {
            TEscenario* e = Escenarios->Get(i);
            // Membership is tested by pointer; from here on the two lists know a scenario only by
            // its name.
            const bool elegido = std::find(Elegidos.begin(), Elegidos.end(), e) != Elegidos.end();
            (elegido ? FEscSeleccionados : FEscModelo).push_back(e->Nombre());
        }
}

namespace {

void Mover(std::vector<std::string>& Desde, std::vector<std::string>& Hacia, int i)
{
    if (i < 0 || i >= static_cast<int>(Desde.size()))
        return;
    const std::string texto = Desde[static_cast<size_t>(i)];
    if (std::find(Hacia.begin(), Hacia.end(), texto) == Hacia.end())
        Hacia.push_back(texto);
    // The name leaves Desde even when Hacia already held it.
    Desde.erase(Desde.begin() + i);
}

} // namespace

void TTrayectoriasEscenarios::Agregar(int i)
{
    Mover(FEscModelo, FEscSeleccionados, i);
}

void TTrayectoriasEscenarios::Eliminar(int i)
{
    Mover(FEscSeleccionados, FEscModelo, i);
}

void TTrayectoriasEscenarios::AgregarTodo()
{
    // Going backwards keeps the remaining indexes valid while items are erased. It also reverses
    // the order: A, B, C arrive as C, B, A.
    for (int i = static_cast<int>(FEscModelo.size()) - 1; i >= 0; --i)
        Mover(FEscModelo, FEscSeleccionados, i);
}

void TTrayectoriasEscenarios::EliminarTodo()
{
    for (int i = static_cast<int>(FEscSeleccionados.size()) - 1; i >= 0; --i)
        Mover(FEscSeleccionados, FEscModelo, i);
}

void TTrayectoriasEscenarios::Aceptar(int Variable, int32_t Posicion, int EjeX, int EjeZ, bool V3D)
{
    // Earlier results are replaced before the checks below, so a rejected variable or a missing
    // project leaves an empty record list, not a null one.
    FSeries = std::make_unique<TListaPropiedadesSerie>();
    FEscenarios.clear();
    auto item = [this](int k) {
        return k >= 0 && k < static_cast<int>(FItemsEjes.size()) ? FItemsEjes[k].Texto
                                                                  : std::string("T");
    };
    FEjeX = item(EjeX);
    FEjeZ = item(EjeZ);
    FV3D = V3D;
    if (Variable < 0 || Variable >= static_cast<int>(FVariables.size()) || !FProyecto)
        return;
    const std::string& variable = FVariables[static_cast<size_t>(Variable)].Texto;
    // The outer loop follows the chosen names, which sets the order of the records; a name the
    // project no longer has yields none.
    for (const std::string& nombre : FEscSeleccionados)
        for (int k = 0; k < FProyecto->Count(); ++k) {
            TEscenario* e = FProyecto->Get(k);
            if (e->Nombre() != nombre)
                continue;
            // Records made so far, used as palette position: the first takes colours 0 and 2, the
            // second 1 and 3.
            const int i = FSeries->Count();
            auto p = std::make_unique<TPropiedadesSerieEscenarios>();
            p->SetTitulo(e->Nombre());
            p->SetNombreVariable(variable);
            p->SetColor(TListaPropiedadesSerie::ColorPaleta(i));
            p->SetVerMarcas(false);
            p->SetColorMarcas(TListaPropiedadesSerie::ColorPaleta(i + 2));
            p->SetEstilo(0);
            p->SetCasilla(std::max(Posicion, 1));
            p->SetIndice(0);
            p->SetIteraciones(0);
            p->SetEscenario(e);
            FSeries->Add(std::move(p));
            FEscenarios.push_back(e);
        }
}
