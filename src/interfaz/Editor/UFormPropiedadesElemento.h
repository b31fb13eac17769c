#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Principal/UFormBaseCerrar.h"

#include <QString>
#include <functional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
struct TDiagnosticoEcuacion;
class TFormPropiedadesElemento;
class TPintor;

/// The owner's apply-and-check handler: applies the properties to Elemento as an undoable
/// change and sets EsCorrectaEcuacion to whether the equation checks.
using TEventoNotificacionCambioPropiedades = std::function<void(
    TFormPropiedadesElemento& Sender, TElemento& Elemento, const std::string& Definicion,
    const std::string& Descripcion, int32_t Dimension, TModoDefinicion TablaFuncion,
    bool& EsCorrectaEcuacion, const std::string& Unidades)>;

/// "Propiedades de los elementos": an element's definition, units, description and vector
/// size, with the elements that feed it and the functions to insert. It changes nothing
/// itself: "&Establecer" hands the properties to OnActualizarElemento. The opener sets the
/// element, then the list, the handler and the painter, and runs it with exec().
class TFormPropiedadesElemento : public TFormBaseCerrar {
    Q_OBJECT

public:
    /// Answers the chosen project file, or an empty text when the user cancels.
    using TSelectorArchivo = std::function<QString(QWidget* Padre)>;

    explicit TFormPropiedadesElemento(QWidget* Padre = nullptr);
    ~TFormPropiedadesElemento() override;

    TElemento* ElementoEnEdicion() const { return FElemento; }
    /// Fills every control from Elemento (borrowed; nullptr is ignored).
    void SetElementoEnEdicion(TElemento* Elemento);
    TListaElementosDinamico* ListaElementos() const { return FLista; }
    /// Fills and enables the element combo with the list's elements but clones and sectors
    /// (borrowed; nullptr is ignored).
    void SetListaElementos(TListaElementosDinamico* Lista);
    void SetOnActualizarElemento(TEventoNotificacionCambioPropiedades Evento)
    {
        FOnActualizarElemento = std::move(Evento);
    }
    /// Repaints the element after each apply (borrowed, optional).
    void SetPintor(TPintor* Pintor) { FPintor = Pintor; }
    /// Replaces the submodel's file dialog (tests answer without a window).
    void FijarSelectorArchivo(TSelectorArchivo Selector) { FSelectorArchivo = std::move(Selector); }

    /// Applies and checks, as "&Establecer" does.
    void BBEstablecerClick();
    /// Inserts the function of the list's current row at the definition's cursor.
    void InsertarFuncion();
    /// "&FIS": the fuzzy-system editor on the element's system; on OK the element's outputs
    /// follow its output variables and the change is applied as "&Establecer" does; otherwise
    /// the system is restored from the snapshot taken before.
    void BBFisClick();

    QComboBox* CBElemento;
    QPlainTextEdit* MDefinicion;
    QPlainTextEdit* MUnidades;
    QPlainTextEdit* MDescripcion;
    QLabel* LabelVector;
    /// Why a fuzzy element is not valid; hidden for a valid one and for other kinds.
    QLabel* LFaltaFis;
    QSpinBox* SpinVector;
    QTreeWidget* TVElemRel;
    QListWidget* LBFunciones;
    QGroupBox* GBModoTabla;
    QRadioButton* RBFuncion;
    QRadioButton* RBTabla;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBEstablecer;
    QPushButton* BBTabla;
    QPushButton* BBSubModelo;
    QPushButton* BBFis;
    QPushButton* BBAyuda;

protected:
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    /// Selects the place of a fault in the definition, when it has one.
    void MarcarFalta(const TDiagnosticoEcuacion& Motivo);
    void LlenarArbolRelacionados();
    void LlenarListaFunciones();
    void TVElemRelClick(QTreeWidgetItem* Item);
    void BBAceptarClick();
    void CBElementoChange(int Indice);
    void BBTablaClick();
    void BBSubModeloClick();
    void ColocarBotonTabla();
    /// Replaces characters model text cannot hold by "?" in the memos; true (the note shown)
    /// when there were any.
    bool ReemplazarCaracteresAjenos();
    void InsertarEnDefinicion(const QString& Texto);
    void MostrarFaltaFis(bool Valido);

    TElemento* FElemento = nullptr;
    TListaElementosDinamico* FLista = nullptr;
    TPintor* FPintor = nullptr;
    TEventoNotificacionCambioPropiedades FOnActualizarElemento;
    TSelectorArchivo FSelectorArchivo;
    bool FLimitando = false;
};
