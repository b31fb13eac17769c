#pragma once

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UObjeto.h"

#include <initializer_list>
#include <memory>
#include <string>

class TColeccion;
class TDatosProyecto;
class TElemento;

/// How a diagram reaches the clipboard. DatosCargados holds, after a successful Pegar, the new
/// objects to paste in its element, link and sector lists; whoever pastes them takes them out.
class TCopiarPegar : public TObjeto {
public:
    ~TCopiarPegar() override;

    /// The project being edited (not owned).
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    virtual void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }
    /// The data read by the last successful Pegar.
    TDatosProyecto* DatosCargados() const { return FDatosCargados.get(); }

    /// Puts the selection on the clipboard.
    virtual void Copiar() = 0;
    virtual void Cortar() = 0;
    /// Reads the clipboard into DatosCargados; false (DatosCargados empty) when there is nothing
    /// fit to paste.
    [[nodiscard]] virtual bool Pegar() = 0;

protected:
    explicit TCopiarPegar(std::unique_ptr<TDatosProyecto> ADatosCargados);

    TDatosProyecto* FDatosProyecto = nullptr;
    std::unique_ptr<TDatosProyecto> FDatosCargados;
};

/// The stock-and-flow diagram's clipboard: the selected elements with what they need (a level's
/// flows, a flow's levels, a clone's original), the links among them and the selected sectors,
/// as a model stream under "CF_TRV35" with the text "<< Datos >>" beside it.
class TCopiarPegarTarvesino : public TCopiarPegar {
public:
    TCopiarPegarTarvesino();
    ~TCopiarPegarTarvesino() override;

    /// Message 1040 "No se pueden copiar los datos" when the clipboard refuses the data.
    void Copiar() override;
    /// The same as Copiar: taking the selection out is the delete command's work.
    void Cortar() override;
    /// Nothing on the clipboard: false. Data that does not read as a sound selection (damaged
    /// counts, references outside it, connections its ends do not hold): false, nothing kept,
    /// message 1043.
    [[nodiscard]] bool Pegar() override;

    /// The transfer stream.
    TDatosEnMemoria& S() { return FS; }

protected:
    /// A descendant with its own temporary project (its own lists and format).
    explicit TCopiarPegarTarvesino(std::unique_ptr<TDatosProyecto> ADatosCargados);

    /// Fills the temporary lists with references to the edited project's selected objects.
    virtual void RecogerSeleccion();
    /// Empties the temporary lists; with Liberar their items are freed (pasted objects nobody
    /// took), otherwise they are only dropped (references to the edited project's objects).
    virtual void VaciarListasTemporales(bool Liberar);
    /// The clipboard under this diagram's format.
    virtual bool EscribirPortapapeles(TDatosEnMemoria& Datos);
    virtual bool LeerPortapapeles(TDatosEnMemoria& Datos);
    /// Whether the objects read hold together: every reference stays inside them and both
    /// sides of every connection and flow agree.
    virtual bool SeleccionCoherente() const;

    /// Whether a diagram object is selected.
    static bool Seleccionado(TObjeto* Objeto);
    /// Empties temporary lists in the order given (borrowers first): with Liberar their items
    /// are freed, otherwise only dropped.
    static void VaciarListas(std::initializer_list<TColeccion*> Listas, bool Liberar);

private:
    TDatosEnMemoria FS;
};
