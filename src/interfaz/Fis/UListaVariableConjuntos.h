#pragma once

// The lists of the rule builder: one list of a variable's sets with its "Negado" mark and a
// switch that takes the variable in or out of the rule, and a row of such lists that keeps a
// least number of them switched in.

#include "Fis/UGeneradorDeReglas.h"

#include <QFrame>
#include <QScrollArea>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QToolButton;

class TListaVariableConjuntos : public QFrame {
    Q_OBJECT

public:
    explicit TListaVariableConjuntos(QWidget* Padre = nullptr);

    /// Stored in capitals, shown as caption and hint.
    void SetTitulo(const std::string& Titulo);
    std::string Titulo() const { return FTituloTexto; }
    /// The selected entry; writing selects the first equal entry, nothing when none is.
    std::string Seleccionado() const;
    void SetSeleccionado(const std::string& Valor);
    bool EsNegado() const;
    void SetEsNegado(bool Valor);
    void SetCheckVisible(bool Valor);
    bool EsHabilitado() const { return FEsHabilitado; }
    void SetEsHabilitado(bool Valor);

    /// Removes the entry equal to the item in capitals, then appends the item.
    void AgregarItem(const std::string& nuevoItem);
    void EliminarItem(const std::string& ItemEliminar);
    /// Selects entry Item when it is there.
    void seleccionar(int Item);
    int Cuenta() const;
    std::vector<std::string> Items() const;

    void SetOnCambioEnElemento(std::function<void(TListaVariableConjuntos&)> F)
    {
        FCambioEnElemento = std::move(F);
    }

    QLabel* FTitulo;
    QListWidget* FLista;
    QCheckBox* CheckNegado;
    QToolButton* Habilitar;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;

private:
    void Avisar();
    /// Wide enough for the variable's name in the font the list has now.
    void AjustarAncho();

    std::string FTituloTexto;
    bool FEsHabilitado = true;
    std::function<void(TListaVariableConjuntos&)> FCambioEnElemento;
};

class TFrameVariasListaVariableConjuntos : public QScrollArea {
    Q_OBJECT

public:
    explicit TFrameVariasListaVariableConjuntos(QWidget* Padre = nullptr);

    /// Replaces the list of that title by a new one with the set names.
    void AgregarElemento(const std::string& nombreVariable,
                         const std::vector<std::string>& NombresConjuntos);
    void AgregarItem(const std::string& nombreVariable, const std::string& NombreConjunto);
    void EliminarElemento(const std::string& nombreVariable);
    void EliminarItem(const std::string& nombreVariable, int ItemIndice);
    /// Selects a set in a variable's list: a variable text with " NO" marks it negated. The
    /// list is enabled even when it lacks the set.
    void Seleccionar(const std::string& variable, const std::string& conjunto);
    void limpiar();
    void InhabilitarTodos();

    int MinimoElementosActivos() const { return FMinimoElementosActivos; }
    void SetMinimoElementosActivos(int Valor) { FMinimoElementosActivos = Valor; }
    /// The lists as the rule builder reads them.
    std::vector<TListaReglaFis> Listas() const;
    /// Shows terms read from a rule on the lists.
    void MostrarClausulas(const std::vector<TClausulaReglaFis>& Clausulas);
    int Cuenta() const { return static_cast<int>(FListas.size()); }
    TListaVariableConjuntos* Lista(int Indice) const { return FListas.at(static_cast<size_t>(Indice)); }

    void SetOnCambioEnVariables(std::function<void()> F) { FOnCambioEnVariables = std::move(F); }

private:
    void CambioEnLista(TListaVariableConjuntos& Lista);
    void Disponer();

    QWidget* FContenido;
    QHBoxLayout* FCapa;
    std::vector<TListaVariableConjuntos*> FListas;  // children of FContenido
    int FMinimoElementosActivos = 1;
    std::function<void()> FOnCambioEnVariables;
};

/// The input and output rows of the rule builder.
using TCompFrameListasVariables = TFrameVariasListaVariableConjuntos;
