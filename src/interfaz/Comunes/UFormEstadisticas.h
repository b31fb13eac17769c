#pragma once

#include "Principal/UFormBaseCerrar.h"

#include <array>

class QLabel;
class QPushButton;
class TLista;
class TListaElementosDinamico;
class TListaLineaDinamico;

/// "Estadísticas del modelo": how many elements of each kind, sectors and connections a model
/// holds. Each value shows 0 until its list is given.
class TFormEstadisticas : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormEstadisticas(QWidget* Padre = nullptr);

    /// Counts the elements by kind (nothing of a missing list) and shows the total of a present
    /// one; kinds without a row count only in the total.
    void SetListaElementos(const TListaElementosDinamico* Lista);
    /// Shows the number of sectors; nothing changes without a list.
    void SetListaSectores(const TLista* Lista);
    /// Shows the number of connections; nothing changes without a list.
    void SetListaLineas(const TListaLineaDinamico* Lista);

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    /// V1 to V12, by their number.
    std::array<QLabel*, 12> FValores{};
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
