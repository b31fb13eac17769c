/*
 * Edits a private copy of the series records and, once accepted, writes it to a graph or a table.
 * Cargar has to come first, because it supplies the element list the other steps read. Adding and
 * removing change only the records; ActualizarListas then drops duplicates and rebuilds the two
 * lists shown, whose indexes the callers pass back. Aceptar fixes the axes and the 3-D flag, which
 * the Aplicar methods hand over together with the records.
 */
#include "Animador/Componentes/Resultados/UTrayectorias.h"

#include "Animador/Componentes/Resultados/UGraficaBase.h"
#include "Animador/Componentes/Resultados/UTablaBase.h"
#include "Animador/UCustomAnim.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"

#include <algorithm>

TTrayectorias::TTrayectorias() : FPropiedadesSeries(std::make_unique<TListaPropiedadesSerie>()) {}

TCustomElementoEvaluacion* TTrayectorias::ElementoDe(const TPropiedadesSerie& P) const
{
    const int i = IndiceElementoPorNombre(P.NombreVariable(), *FListaElementos);
    return i < 0 ? nullptr : FListaElementos->Get(i);
}

void TTrayectorias::Cargar(const TListaPropiedadesSerie* PropiedadesVariables,
                           TCustomListaElementosEvaluacion* ListaElementos,
                           const std::string& AEjeX, const std::string& AEjeZ, bool AV3D)
{
    Asegurar(ListaElementos != nullptr, "Primero debe asignar una ListaElementos");
    FItemsEjes.assign(1, TItemTrayectoria{"T", -1});
    FV3DInicial = AV3D;
    FListaElementos = ListaElementos;
    FPropiedadesSeries->EliminarTodosLosElementosDeLaLista();
    FPropiedadesSeries->AgregarCopiaDeLista(PropiedadesVariables);
    // Runs backwards so that a deletion does not shift the records still to be checked.
    for (int i = FPropiedadesSeries->Count() - 1; i >= 0; --i)
        if (!ElementoDe(*FPropiedadesSeries->Get(i)))
            FPropiedadesSeries->Delete(i);
    for (int i = 0; i < FListaElementos->Count(); ++i) {
        const TCustomElementoEvaluacion* e = FListaElementos->Get(i);
        if (e->Tipo() != teFis)
            FItemsEjes.push_back(TItemTrayectoria{e->Nombre(), i});
    }
    ActualizarListas();
    // The match is exact, case included. A name not found gives 0, the time item placed first
    // above.
    auto buscar = [this](const std::string& Texto) {
        for (size_t k = 0; k < FItemsEjes.size(); ++k)
            if (FItemsEjes[k].Texto == Texto)
                return static_cast<int>(k);
        return 0;
    };
    FIndiceEjeZ = buscar(AEjeZ);
    FIndiceEjeX = buscar(AEjeX);
}

void TTrayectorias::ActualizarListas()
{
    Asegurar(FListaElementos != nullptr, "Primero debe asignar una lista de elementos");
    TListaPropiedadesSerie& l = *FPropiedadesSeries;
    // Of two records with the same variable and position the earlier survives, with its own
    // colours and title, so adding a position already plotted changes nothing.
    for (int i = 0; i < l.Count(); ++i)
        for (int j = l.Count() - 1; j > i; --j)
            if (IgualesSinMayusculas(l.Get(j)->NombreVariable(), l.Get(i)->NombreVariable()) &&
                l.Get(j)->Casilla() == l.Get(i)->Casilla())
                l.Delete(j);

    FVarSeleccionadas.clear();
    for (int i = 0; i < l.Count(); ++i) {
        const TPropiedadesSerie& p = *l.Get(i);
        const int k = IndiceElementoPorNombre(p.NombreVariable(), *FListaElementos);
        // A record without an element still gets an item, so that item i stays record i and a list
        // index can be used to remove it.
        if (k < 0) {
            FVarSeleccionadas.push_back(TItemTrayectoria{p.NombreVariable(), -1});
            continue;
        }
        const TCustomElementoEvaluacion* e = FListaElementos->Get(k);
        std::string texto = e->Nombre();
        if (e->Dimension() != 1)
            texto += "[" + std::to_string(p.Casilla()) + "]";
        FVarSeleccionadas.push_back(TItemTrayectoria{texto, k});
    }

    FVarModelo.clear();
    for (int k = 0; k < FListaElementos->Count(); ++k) {
        const TCustomElementoEvaluacion* e = FListaElementos->Get(k);
        if (e->Tipo() == teFis)
            continue;
        const int32_t d = e->Dimension();
        std::vector<bool> posiciones(d > 1 ? static_cast<size_t>(d) : 0, false);
        bool elegido = false;
        for (int i = 0; i < l.Count() && !elegido; ++i) {
            const TPropiedadesSerie& p = *l.Get(i);
            // Only the record's name is raised to capitals, so the match relies on element names
            // being in capitals already.
            if (MayusculasAZ(p.NombreVariable()) != e->Nombre())
                continue;
            // One record uses up a scalar, and one with Casilla -1 a whole vector. Otherwise every
            // position must be taken: a vector of 3 with records for 1 and 3 stays on offer until
            // 2 is added.
            if (d == 1 || p.Casilla() == -1)
                elegido = true;
            else if (p.Casilla() >= 1 && p.Casilla() <= d)
                posiciones[p.Casilla() - 1] = true;
        }
        // Without the d > 1 test, all_of over no positions would answer true and count an element
        // of dimension 0 as chosen.
        if (!elegido && d > 1)
            elegido = std::all_of(posiciones.begin(), posiciones.end(), [](bool b) { return b; });
        if (!elegido)
            FVarModelo.push_back(TItemTrayectoria{e->Nombre(), k});
    }
    std::stable_sort(
        FVarModelo.begin(), FVarModelo.end(),
        [](const TItemTrayectoria& A, const TItemTrayectoria& B) { return A.Texto < B.Texto; });
}

// The model list is not rebuilt here, so a caller can add several items by index and must call
// ActualizarListas afterwards. For a vector of 3 the answer -1 adds three records, for positions
// 1, 2 and 3.
void TTrayectorias::AgregarVariable(int i)
{
    if (i < 0 || i >= static_cast<int>(FVarModelo.size()))
        return;
    const int32_t d = FListaElementos->Get(FVarModelo[i].Elemento)->Dimension();
    int32_t posicion = 1;
    if (d != 1) {
        if (!FPreguntarPosicion || !FPreguntarPosicion(d, posicion))
            return;
    }
    if (d == 1 || posicion != -1)
        AgregarSerie(i, posicion);
    else
        for (int32_t k = 1; k <= d; ++k)
            AgregarSerie(i, k);
}

void TTrayectorias::AgregarSerie(int i, int32_t Posicion)
{
    if (i < 0 || i >= static_cast<int>(FVarModelo.size()))
        return;
    const TItemTrayectoria& item = FVarModelo[i];
    const bool escalar = FListaElementos->Get(item.Elemento)->Dimension() == 1;
    const std::string sufijo = escalar ? std::string() : "[" + std::to_string(Posicion) + "]";
    // Chosen before the new record joins the list, so that its own colour does not count as a use.
    const int k = FPropiedadesSeries->ConsigaIndiceNuevoColor();
    auto* p = new TPropiedadesSerie();
    FPropiedadesSeries->Add(p);
    p->SetNombreVariable(item.Texto);
    p->SetTitulo(item.Texto + sufijo);
    p->SetColor(TListaPropiedadesSerie::ColorPaleta(k));
    p->SetVerMarcas(false);
    // The palette wraps round: k = 17 asks for entry 19, which is entry 1.
    p->SetColorMarcas(TListaPropiedadesSerie::ColorPaleta(k + 2));
    p->SetMarcaTrasparente(false);
    p->SetVerPuntos(false);
    p->SetPintar3D(false);
    p->SetOcultarBordeSerie(false);
    p->SetEstilo(0);
    p->SetCasilla(Posicion);
}

void TTrayectorias::QuitarSerie(int i)
{
    if (i >= 0 && i < FPropiedadesSeries->Count())
        FPropiedadesSeries->Delete(i);
}

// Taking the last item first sets the order of the new records: items 0 and 2 are appended as 2,
// then 0.
void TTrayectorias::AgregarSeleccion(const std::vector<int>& Items)
{
    std::vector<int> orden(Items);
    std::sort(orden.begin(), orden.end());
    for (auto it = orden.rbegin(); it != orden.rend(); ++it)
        AgregarVariable(*it);
    ActualizarListas();
}

void TTrayectorias::AgregarTodo()
{
    for (int i = static_cast<int>(FVarModelo.size()) - 1; i >= 0; --i)
        AgregarVariable(i);
    ActualizarListas();
}

void TTrayectorias::EliminarSeleccion(const std::vector<int>& Items)
{
    std::vector<int> orden(Items);
    std::sort(orden.begin(), orden.end());
    // A repeated index would delete a second record: once record 2 is gone, the former record 3 is
    // the new 2.
    orden.erase(std::unique(orden.begin(), orden.end()), orden.end());
    for (auto it = orden.rbegin(); it != orden.rend(); ++it)
        EliminarVariable(*it);
    ActualizarListas();
}

void TTrayectorias::EliminarTodo()
{
    for (int i = FPropiedadesSeries->Count() - 1; i >= 0; --i)
        EliminarVariable(i);
    ActualizarListas();
}

void TTrayectorias::Aceptar(bool A3D, const std::string& AEjeX, const std::string& AEjeZ)
{
    // This tests the list shown, not the records, so ActualizarListas must have run since the last
    // change.
    if (FVarSeleccionadas.empty())
        return;
    FV3D = A3D;
    FEjeX = AEjeX;
    FEjeZ = AEjeZ;
}

/// Whether the series plot other variables, positions or axes than the graph's: its points
/// then belong to other trajectories.
static bool OtrasTrayectorias(const TGraficaBase& Grafica, const TListaPropiedadesSerie& Series,
                              bool V3D, const std::string& EjeX, const std::string& EjeZ)
{
    const TListaPropiedadesSerie& actuales = Grafica.PropiedadesSeries();
    // Colours and titles are not compared, so a change of look alone keeps the points. The depth
    // axis counts only in 3-D.
    if (actuales.Count() != Series.Count() || Grafica.Vista3D() != V3D ||
        Grafica.EjeX() != EjeX || (V3D && Grafica.EjeZ() != EjeZ))
        return true;
    // Records are compared place by place, so the same series in another order count as different.
    for (int i = 0; i < Series.Count(); ++i) {
        const TPropiedadesSerie& a = *actuales.Get(i);
        const TPropiedadesSerie& b = *Series.Get(i);
        if (!IgualesSinMayusculas(a.NombreVariable(), b.NombreVariable()) ||
            a.Casilla() != b.Casilla())
            return true;
    }
    return false;
}

void TTrayectorias::AplicarAGrafica(TGraficaBase& Grafica) const
{
    // The points drawn belong to the trajectories they were run with: a graph that now plots
    // others starts empty, so nothing is shown or stored under the wrong series.
    if (OtrasTrayectorias(Grafica, *FPropiedadesSeries, FV3D, FEjeX, FEjeZ))
        Grafica.BorrarSeries();
    TListaPropiedadesSerie& l = Grafica.PropiedadesSeries();
    l.EliminarTodosLosElementosDeLaLista();
    l.AgregarCopiaDeLista(FPropiedadesSeries.get());
    if (FEjeX != Grafica.EjeX() || FEjeZ != Grafica.EjeZ()) {
        Grafica.SetEjeX(FEjeX);
        Grafica.SetEjeZ(FEjeZ);
        Grafica.ActualizarTitulosEjes();
    }
    Grafica.SetEjeX(FEjeX);
    Grafica.SetEjeZ(FEjeZ);
    if (FV3D && !Grafica.Vista3D() && !Grafica.Propiedades().Vista3D) {
        // The depth is drawn only in the chart's 3-D box: a flat chart that is given a depth
        // variable turns it on. The look chosen otherwise stays.
        TPropiedadesGrafica p = Grafica.Propiedades();
        p.Vista3D = true;
        Grafica.SetPropiedades(p);
    }
    // Set last because the test above needs the old flag: only a graph not yet in 3-D gets its
    // chart box turned on.
    Grafica.SetVista3D(FV3D);
}

void TTrayectorias::AplicarATabla(TTablaBase& Tabla) const
{
    // When a view has lent its graph's records, this is the graph's own list and both change
    // together. No cells are written here; headings and columns follow at the next Iniciar.
    TListaPropiedadesSerie& l = Tabla.PropiedadesSeries();
    l.EliminarTodosLosElementosDeLaLista();
    l.AgregarCopiaDeLista(FPropiedadesSeries.get());
    Tabla.SetEjeX(FEjeX);
    Tabla.SetEjeZ(FEjeZ);
    Tabla.SetVista3D(FV3D);
}
