/*
 * Keeps the state behind a scenario list with a name field and carries out creating, renaming and
 * deleting. ElegirEnLista and SetTexto prepare the selected index and the text, then CrearOCambiar
 * or Eliminar acts on them and clears both through Nuevo, whether it succeeded or not. Those
 * changes reach the list at once, while Aceptar just makes the selected scenario the current one.
 */
#include "Editor/UReglasEscenarios.h"

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"

#include <memory>

namespace {
constexpr uint16_t kEscenarioYaExiste = 1034;
constexpr uint16_t kAlMenosUnEscenario = 1032;
} // namespace

TReglasEscenarios::TReglasEscenarios(TListaEscenarios& Escenarios,
                                     const TListaElementosDinamico* Elementos,
                                     TEscenario* Seleccionado)
    : FEscenarios(Escenarios), FElementos(Elementos), FSeleccionado(Seleccionado)
{
}

std::vector<std::string> TReglasEscenarios::Nombres() const
{
    std::vector<std::string> r;
    for (int i = 0; i < FEscenarios.Count(); ++i)
        r.push_back(FEscenarios.Get(i)->Nombre());
    return r;
}

void TReglasEscenarios::Nuevo()
{
    FSeleccion = -1;
    FTexto.clear();
}

void TReglasEscenarios::ElegirEnLista(int Indice)
{
    // An index out of range drops the selection but leaves the typed text, unlike Nuevo.
    if (Indice < 0 || Indice >= FEscenarios.Count()) {
        FSeleccion = -1;
        return;
    }
    FSeleccion = Indice;
    FTexto = FEscenarios.Get(Indice)->Nombre();
}

void TReglasEscenarios::SetTexto(const std::string& Texto) { FTexto = Texto; }

const char* TReglasEscenarios::TituloCambiar() const
{
    return FSeleccion < 0 ? "Crear Nuevo" : "Cambiar Nombre";
}

bool TReglasEscenarios::CambiarHabilitado() const { return !NombreLimpio(FTexto).empty(); }

std::string TReglasEscenarios::NombreLimpio(const std::string& Texto)
{
    size_t a = 0;
    size_t b = Texto.size();
    // The cast matters where char is signed: accented bytes would be negative, compare below the
    // space and be trimmed.
    while (a < b && static_cast<unsigned char>(Texto[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(Texto[b - 1]) <= ' ')
        --b;
    std::string r = Texto.substr(a, b - a);
    if (r.size() > kLargoMaximo) {
        r.resize(kLargoMaximo);
        // Cutting at kLargoMaximo bytes can leave a space at the end, so the tail is trimmed
        // again.
        while (!r.empty() && static_cast<unsigned char>(r.back()) <= ' ')
            r.pop_back();
    }
    return r;
}

bool TReglasEscenarios::NombreTomado(const std::string& Nombre) const
{
    // The selected scenario is compared as well, so typing its own name again counts as taken.
    for (int i = 0; i < FEscenarios.Count(); ++i)
        if (IgualesSinMayusculas(FEscenarios.Get(i)->Nombre(), Nombre))
            return true;
    return false;
}

bool TReglasEscenarios::CrearOCambiar()
{
    const std::string nombre = NombreLimpio(FTexto);
    bool hecho = false;
    if (nombre.empty()) {
        // the button is disabled for a blank name; nothing to do
    } else if (NombreTomado(nombre)) {
        MostrarError(kEscenarioYaExiste, "");
    } else if (FSeleccion < 0) {
        auto escenario = std::make_unique<TEscenario>(nombre);
        if (FElementos != nullptr)
            for (int i = 0; i < FElementos->Count(); ++i) {
                TElemento* e = FElementos->Get(i);
                // A new scenario starts with the present definition of each element that takes
                // part in scenarios; the others get no item.
                if (!e->EstaEnEscenario())
                    continue;
                auto item = std::make_unique<TItemEsc>(e);
                item->SetContenido(e->Definicion());
                escenario->Add(std::move(item));
            }
        FEscenarios.Add(std::move(escenario));
        hecho = true;
    } else {
        // FSeleccion is a valid index here: ElegirEnLista checks the range, and each change to the
        // list ends by resetting it to -1.
        FEscenarios.Get(FSeleccion)->SetNombre(nombre);
        hecho = true;
    }
    // Once set, FCambio stays set, so a later refusal does not hide an earlier change.
    FCambio = FCambio || hecho;
    Nuevo();
    return hecho;
}

bool TReglasEscenarios::Eliminar()
{
    bool hecho = false;
    // Refusing to delete the last scenario also guarantees that Get(0) below still finds one.
    if (FEscenarios.Count() < 2) {
        MostrarError(kAlMenosUnEscenario, "");
    } else if (FSeleccion >= 0 && FSeleccion < FEscenarios.Count()) {
        // Holding the removed scenario until the function ends lets its address be compared while
        // it still exists. FSeleccionado must move away before then, or it would point to a
        // destroyed object.
        std::unique_ptr<TEscenario> quitado = FEscenarios.Delete(FSeleccion);
        if (quitado.get() == FSeleccionado)
            FSeleccionado = FEscenarios.Get(0);
        hecho = true;
    }
    FCambio = FCambio || hecho;
    Nuevo();
    return hecho;
}

void TReglasEscenarios::Aceptar()
{
    // With nothing selected the current scenario stays, which is also the case right after
    // creating one, since Nuevo has cleared the selection.
    if (FSeleccion >= 0 && FSeleccion < FEscenarios.Count())
        FSeleccionado = FEscenarios.Get(FSeleccion);
}
