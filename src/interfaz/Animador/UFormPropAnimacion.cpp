/*
 * Provides the common frame of the animation property dialogs and the helpers for choosing a
 * variable and its vector position. exec shows the data before the dialog runs, and Aceptar closes
 * it only when TomarDatos succeeds. The helpers fill the variable list, fit the position range to
 * the chosen variable, explain when a choice cannot change the model, and finally move both
 * choices into the TDatosVariableAnimada. A refusal shows a message, puts the focus on the field
 * and answers false.
 */
#include "Animador/UFormPropAnimacion.h"

#include "Animador/UDatosVariableAnimada.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "Motor/UModificadorVariables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

TFormPropAnimacion::TFormPropAnimacion(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setWindowTitle(QStringLiteral("Propiedades (Animación) de"));
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* capas = new QVBoxLayout(this);
    // FCuerpo is left empty here; the stretch after it keeps its content at the top and the
    // buttons at the bottom.
    FCuerpo = new QVBoxLayout;
    capas->addLayout(FCuerpo);
    capas->addStretch(1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    capas->addLayout(botones);
    setSizeGripEnabled(false);
    // Not tied straight to accept: a false from TomarDatos leaves the dialog open for correction.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        if (TomarDatos())
            accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormPropAnimacion::Rehusar(uint16_t Codigo, const QString& Campo, QWidget* Control)
{
    return RehusarCampo(Codigo, Campo, Control);
}

bool RehusarCampo(uint16_t Codigo, const QString& Campo, QWidget* Control)
{
    MostrarError(Codigo, AWin1252(Campo));
    if (Control)
        Control->setFocus();
    // Always false, so a check can refuse and leave in one statement, as TomarVariable does.
    return false;
}

int TFormPropAnimacion::exec()
{
    // The data are shown anew on each exec; opening the dialog with show() would skip this step.
    MostrarDatos();
    return TFormBaseCerrar::exec();
}

// ---------------------------------------------------------------------------------------------
// The variable and its vector position

TTRVSpinEdit* CrearPosicionVector(QWidget* Padre, const QString& Nombre)
{
    auto* posicion = new TTRVSpinEdit(Padre);
    posicion->setObjectName(Nombre);
    // Starts with the single position 1 and disabled; AjustarPosicionVector widens it once a
    // variable is chosen.
    posicion->SetMinValue(1);
    posicion->SetMaxValue(1);
    posicion->SetIncrement(1);
    posicion->SetValue(1);
    posicion->setEnabled(false);
    return posicion;
}

void MostrarVariables(QComboBox& Variables, const TDatosVariableAnimada& Datos)
{
    Asegurar(Datos.ListaVariables() != nullptr, "antes debe asignar ListaVariables");
    std::vector<std::string> nombres;
    Datos.ListaVariables()->GenerarTStringsConNombres(nombres);
    Variables.clear();
    for (const std::string& n : nombres)
        Variables.addItem(DeWin1252(n));
    // findText answers -1 for a name not in the list, which leaves the box with no selection
    // rather than on the first variable.
    Variables.setCurrentIndex(Variables.findText(DeWin1252(Datos.NombreVariable())));
}

void AjustarPosicionVector(TTRVSpinEdit& Posicion, const QComboBox& Variables,
                           const TDatosVariableAnimada* Datos)
{
    // Missing data, a missing list or no selection all count as dimension 0, handled below like a
    // variable without positions.
    const int32_t dimension =
        Datos && Datos->ListaVariables() && Variables.currentIndex() >= 0
            ? Datos->ListaVariables()->DimensionDe(AWin1252(Variables.currentText()))
            : 0;
    // The maximum never falls below 1. Dimension 5 gives positions 1 to 5, enabled; dimension 0 or
    // 1 gives only 1, disabled.
    Posicion.SetMaxValue(std::max(1, dimension));
    // The position goes back to 1 on each call, so a stored position has to be set after this, not
    // before.
    Posicion.SetValue(1);
    Posicion.setEnabled(dimension >= 2);
}

void MostrarNotaRecalculada(QLabel& Nota, const QComboBox& Variables,
                            const TDatosVariableAnimada* Datos)
{
    const TCustomListaElementosEvaluacion* lista = Datos ? Datos->ListaVariables() : nullptr;
    // An index of -1 stands for no list or no selection; the test below then skips Get and the
    // note is emptied and hidden.
    const int i = lista && Variables.currentIndex() >= 0
                      ? lista->IndiceDe(AWin1252(Variables.currentText()))
                      : -1;
    const bool recalculada = i >= 0 && !EsModificable(lista->Get(i)->Tipo());
    Nota.setText(recalculada ? QStringLiteral("%1 se recalcula en cada paso: el control muestra su "
                                              "valor, pero lo que se elija en él no lo cambia. "
                                              "Para cambiar el modelo, elija un parámetro o un "
                                              "nivel.")
                                   .arg(Variables.currentText())
                             : QString());
    Nota.setVisible(recalculada);
}

bool TomarVariable(TDatosVariableAnimada& Datos, QComboBox& Variables,
                   TTRVSpinEdit& Posicion)
{
    if (!Datos.ColocarNombreVariable(AWin1252(Variables.currentText())))
        return RehusarCampo(1054, QStringLiteral("Variable"), &Variables);
    // Positions are shown from 1 and stored from 0, so a 3 in the field is stored as 2. The
    // field's value is rounded to the nearest whole number before the conversion, which would
    // otherwise cut off the fraction.
    if (!Datos.ColocarPosicionVector(static_cast<int32_t>(std::nearbyint(Posicion.Value() - 1))))
        return RehusarCampo(1054, QStringLiteral("Pos Vector"), &Posicion);
    return true;
}
