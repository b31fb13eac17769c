#pragma once

// "Definir Trayectorias": the model variables a result table or graph follows, which positions
// of a vector, and for a graph the X and depth variables and 3-D; and "Vector de Variables",
// which asks for the position of a vector.

#include "Animador/Componentes/Resultados/UTrayectorias.h"
#include "Principal/UFormBaseCerrar.h"

#include <functional>

#include <QIcon>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TGrafica;
struct TPropiedadesGrafica;

/// The icon of an element kind, as the diagram draws it; none for time (-1).
QIcon IconoElemento(const TCustomListaElementosEvaluacion* Lista, int Elemento);

class TFormVectorVariables : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormVectorVariables(QWidget* Padre = nullptr);
    /// The position chosen: -1 for "Todas".
    int32_t Posicion() const;

    QRadioButton* RBTodas;
    QRadioButton* RBPosicion;
    QSpinBox* SEDimension;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
};

class TFormTrayectoriasBase : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormTrayectoriasBase(QWidget* Padre = nullptr);

    /// Fills the dialog; a missing ListaElementos is a programming error.
    void Cargar(const TListaPropiedadesSerie* PropiedadesVariables,
                TCustomListaElementosEvaluacion* ListaElementos, const std::string& AEjeX,
                const std::string& AEjeZ, bool AV3D);

    /// The working copy; the caller takes it only after OK.
    TListaPropiedadesSerie& PropiedadesSeries() const { return FLogica.PropiedadesSeries(); }
    const std::string& EjeX() const { return FLogica.EjeX(); }
    const std::string& EjeZ() const { return FLogica.EjeZ(); }
    bool V3D() const { return FLogica.V3D(); }
    TTrayectorias& Logica() { return FLogica; }

    virtual void AgregarVariable(int i);
    virtual void EliminarVariable(int i);
    /// Shows the lists of the logic again, keeping nothing selected.
    void ActualizarListas();

    QGroupBox* GroupBox1;
    QLabel* STVarModelo;
    QListWidget* LBVarModelo;
    QPushButton* BBAgregar;
    QPushButton* BBAgregartodo;
    QPushButton* BBEliminar;
    QPushButton* BBEliminartodo;
    QLabel* STVarSeleccionadas;
    QListWidget* LBVarSeleccionadas;
    QLabel* Label1;
    QComboBox* CBEjeX;
    QLabel* Label2;
    QComboBox* CBEjeZ;
    QCheckBox* CB3D;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBAyuda;

protected:
    void BBAceptarClick();
    void AlAgregar();
    void AlAgregarTodo();
    void AlEliminar();
    void AlEliminarTodo();
    virtual void SeleccionCambiada() {}
    /// The row of buttons under the lists, for a derived dialog to extend.
    QWidget* FilaBotones() const { return FFilaBotones; }

private:
    std::vector<int> Seleccionados(QListWidget* Lista) const;
    void SeleccionarPrimero();
    QWidget* FFilaBotones;
    TTrayectorias FLogica;
};

class TFormTrayectoriasGrafica : public TFormTrayectoriasBase {
    Q_OBJECT

public:
    /// Grafica: the graph whose appearance "&Gráfica" edits (nullptr: the button does nothing).
    explicit TFormTrayectoriasGrafica(QWidget* Padre = nullptr, TGrafica* Grafica = nullptr);

    void AgregarVariable(int i) override;

    /// The series dialog on a working record, and the appearance dialog on a copy of the
    /// graph's record with a receiver for every change; each answers whether it closed with OK.
    using TEditarSerie = std::function<bool(QWidget* Padre, TPropiedadesSerie&)>;
    using TEditarGrafica = std::function<bool(QWidget* Padre, TPropiedadesGrafica&,
                                              std::function<void(const TPropiedadesGrafica&)>)>;
    void SetEditarSerie(TEditarSerie F) { FEditarSerie = std::move(F); }
    void SetEditarGrafica(TEditarGrafica F) { FEditarGrafica = std::move(F); }

    TGrafica* Grafica() const { return FGrafica; }

    QPushButton* BBGrafica;
    QPushButton* BBVariable;

protected:
    void SeleccionCambiada() override;

private:
    void BBGraficaClick();
    void BBVariableClick();
    TGrafica* FGrafica;
    TEditarSerie FEditarSerie;
    TEditarGrafica FEditarGrafica;
};
