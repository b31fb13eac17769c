#pragma once

// "Crear FuncionMembrecia": the kind and parameters of one fuzzy set, plotted over its
// variable's universe and dragged by its points; in fuzzifier mode also the number of
// evaluation points. It works on its own copy: the caller reads Conjunto() or Difusor() after
// OK.

#include "Fis/UConjuntoBorroso.h"
#include "Principal/UFormBaseCerrar.h"

#include <memory>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGraficasFis;

class TFormCrearFuncionMembrecia : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormCrearFuncionMembrecia(QWidget* Padre = nullptr);
    ~TFormCrearFuncionMembrecia() override;

    /// The universe of the variable (borrowed; nullptr for none). Set it first.
    void setDominio(const TDominio* Dominio);
    /// The dialog's set becomes a copy of Conjunto over the universe.
    void setConjunto(const TConjunto& Conjunto);
    /// A set of that kind with the kind's default parameters, keeping the name of the set given
    /// before (the kind's name otherwise).
    void setFfuncionMembrecia(const std::string& Tipo);
    /// A set of that kind and parameters named after the kind; an error is shown and the
    /// previous set stays.
    void setFfuncionMembrecia(const std::string& Tipo, const std::string& Parametros);
    /// Fuzzifier mode: a copy of the fuzzifier's shape and its number of points; nullptr shows
    /// the mode with the current set and no points.
    void setDifusor(const TDifusor* Difusor);

    bool EsDifusor() const { return FEsDifusor; }
    /// The result; nullptr while no set could be built.
    const TConjunto* Conjunto() const { return Fconjunto.get(); }
    const TDifusor* Difusor() const { return FDifusor.get(); }
    std::string TextoParametros() const;

    /// "Crear": builds the set from the edits and draws it; false (the error shown, the set
    /// reset to the kind's defaults) when it cannot be built.
    bool Crear();

    TGraficasFis* FgraficaFuncion;
    QComboBox* FListaFuncionesMembresia;
    QLineEdit* parametros;
    QLabel* LabelPuntos;
    QLineEdit* numeroPuntosEvaluacion;
    QPushButton* BBCrear;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    void LlenarTipos();
    /// Puts Nuevo in place of the dialog's set and shows it.
    void Mostrar(std::unique_ptr<TConjunto> Nuevo);
    void Dibujar();
    void Aceptar();
    void Pulsar(int Serie, double X);
    void Mover(double X, Qt::MouseButtons Botones);

    bool FEsDifusor = false;
    TDominio FUniverso;
    bool FConUniverso = false;
    double FAncho = 0;
    std::unique_ptr<TConjunto> Fconjunto;
    std::unique_ptr<TDifusor> FDifusor;
    std::string FnombreFuncion;
    bool FeditarConjunto = false;
    double puntoAnterior = 0;
    bool FEsPuntoEspecial = false;
    int puntoOriginal = -1;
    bool FLlenando = false;
};
