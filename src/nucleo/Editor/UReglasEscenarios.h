#pragma once

#include <string>
#include <vector>

class TEscenario;
class TListaElementosDinamico;
class TListaEscenarios;

/// The rules of the scenario dialog, without widgets: creating, renaming and deleting a
/// project's scenarios in place, and the state of the dialog's buttons. The list is edited at
/// once; the opener reads Seleccionado and Cambio afterwards.
class TReglasEscenarios {
public:
    /// Elementos may be nullptr (a new scenario then gets no items). Seleccionado is the
    /// scenario in use.
    TReglasEscenarios(TListaEscenarios& Escenarios, const TListaElementosDinamico* Elementos,
                      TEscenario* Seleccionado);

    /// The scenarios' names in list order.
    std::vector<std::string> Nombres() const;

    /// "Nuevo": no scenario selected, the edit emptied.
    void Nuevo();
    /// A click on the list: Indice (-1 for none) becomes the selected scenario and its name
    /// goes into the edit.
    void ElegirEnLista(int Indice);
    /// The edit's text (Windows-1252) changed.
    void SetTexto(const std::string& Texto);

    /// Creates (nothing selected) or renames (a scenario selected) with the trimmed text, then
    /// acts as "Nuevo". A name already in the list, ignoring case (the selected scenario's own
    /// included), is refused with message 1034. False when nothing changed.
    bool CrearOCambiar();
    /// Deletes the selected scenario, then acts as "Nuevo". With fewer than two scenarios,
    /// message 1032. Deleting the chosen scenario makes the first one the chosen. False when
    /// nothing changed.
    bool Eliminar();
    /// "&Seleccionar": the selected scenario becomes the chosen one.
    void Aceptar();

    int Seleccion() const { return FSeleccion; }
    const std::string& Texto() const { return FTexto; }
    /// "Crear Nuevo" with no scenario selected, "Cambiar Nombre" with one.
    const char* TituloCambiar() const;
    bool CambiarHabilitado() const;
    bool EliminarHabilitado() const { return FSeleccion >= 0; }
    bool AceptarHabilitado() const { return FSeleccion >= 0; }

    bool Cambio() const { return FCambio; }
    TEscenario* Seleccionado() const { return FSeleccionado; }

    /// A scenario name keeps at most this many characters.
    static constexpr int kLargoMaximo = 20;
    /// Without the blanks and control characters at both ends, cut to kLargoMaximo.
    static std::string NombreLimpio(const std::string& Texto);

private:
    bool NombreTomado(const std::string& Nombre) const;

    TListaEscenarios& FEscenarios;
    const TListaElementosDinamico* FElementos;
    TEscenario* FSeleccionado;
    int FSeleccion = -1;
    std::string FTexto;
    bool FCambio = false;
};
