#pragma once

#include "Principal/UFormBaseCerrar.h"

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TElemento;

/// "Descripción Sector": a sector's name and its description to edit. It changes nothing;
/// after OK the opener applies Descripcion() to the sector.
class TFormDescripcionSector : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormDescripcionSector(QWidget* Padre = nullptr);

    /// Shows the sector's name and description (nullptr shows nothing). Not kept.
    void SetSector(const TElemento* Sector);
    /// The memo's text, Windows-1252 with CR LF line ends as descriptions are stored.
    std::string Descripcion() const;

    QLabel* lbNombreSector;
    QPlainTextEdit* mmDescripcion;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
