#pragma once

// "Asignar valor": the crisp values of the inputs of a step-by-step run, typed one by one. The
// dialog works on its own copy; the caller takes Valores() on OK.

#include "Fis/UPertenencia.h"
#include "Principal/UFormBaseCerrar.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class TTFormValoresVariablesLinguisticas : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TTFormValoresVariablesLinguisticas(QWidget* Padre = nullptr);

    /// Lists the names, selects the first and shows its value.
    void SetValores(const TListaUnidad& Valores);
    const TListaUnidad& Valores() const { return FListaValores; }

    QListWidget* ListaVariablesLinguisticasEntrada;
    QLineEdit* EditValor;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;

private:
    /// Keeps the edit's text as the value of the entry shown until now (a text that is not a
    /// number is dropped) and shows the entry at Indice.
    void Seleccionar(int Indice);
    void Aceptar();

    TListaUnidad FListaValores;
    int FSeleccionadoAnterior = 0;
};
