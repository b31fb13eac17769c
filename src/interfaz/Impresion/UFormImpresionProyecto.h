#pragma once

#include "Impresion/UImpresionProyecto.h"
#include "Principal/UFormBaseCerrar.h"

#include <QFont>
#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TImpresora;

/// The modal questions of the print dialog, replaceable so that tests never block.
struct TServiciosImpresion {
    /// A font among the scalable ones, sizes 8 to 12; nothing when cancelled.
    std::function<std::optional<QFont>(QWidget* Padre, const QFont& Actual)> ElegirFuente;
    /// The platform's print dialog on Impresora; false when cancelled.
    std::function<bool(QWidget* Padre, QPrinter& Impresora)> OpcionesImpresora;
    /// A file to write, with Filtros as a file dialog takes them; empty when cancelled.
    std::function<QString(QWidget* Padre, const QString& Titulo, const QStringList& Filtros,
                          const QString& Extension)>
        GuardarComo;
    /// Whether the machine has any printer.
    std::function<bool()> HayImpresoras;
};
/// The real dialogs.
TServiciosImpresion ServiciosImpresionQt();

/// The project print dialog: which sections of the project to print on the system printer,
/// on page files or on a PDF file (the printer when the machine has none), or to write into a
/// report document. Prints through TImpresionProyecto; a print that ends closes the dialog, a
/// failed one and a report leave it open.
class TFormImpresionProyecto : public TFormBaseCerrar {
    Q_OBJECT
public:
    /// Any window may be missing. The windows are borrowed and must outlive the dialog.
    TFormImpresionProyecto(IImpresionForrester* Forrester, IImpresionResultados* Resultados,
                           IImpresionInfluencias* Influencias, QWidget* Padre = nullptr,
                           TServiciosImpresion Servicios = ServiciosImpresionQt());
    ~TFormImpresionProyecto() override;

    /// The choices as the controls show them.
    TOpcionesImpresionProyecto Opciones() const;
    const QFont& Fuente() const { return FFuente; }
    QPrinter& Impresora() { return FImpresora; }
    TImpresionProyecto& Impresion() { return *FImpresion; }

    void BotonImprimirClick();
    void BotonReporteClick();

private:
    void ActualizarControles();
    std::unique_ptr<TImpresora> CrearImpresora(QString& Nombre);

    TServiciosImpresion FServicios;
    std::unique_ptr<TImpresionProyecto> FImpresion;
    QPrinter FImpresora;
    QFont FFuente;

    QLineEdit* FETitulo;
    QCheckBox* FCBDiagrama;
    QGroupBox* FSCaja;
    QRadioButton* FRBAjustar;
    QRadioButton* FRBVarias;
    QCheckBox* FCBMapaSectores;
    QCheckBox* FCBElementos;
    QCheckBox* FCBEcuaciones;
    QCheckBox* FCBDescripcion;
    QCheckBox* FCBGraficas;
    QCheckBox* FCBTablas;
    QCheckBox* FCBPaginas;
    QCheckBox* FCBDescripcionProyecto;
    QCheckBox* FCBAutor;
    QCheckBox* FCBImprimirArchivo;
    QLineEdit* FENombreArchivo;
    QCheckBox* FCBInfluencias;
    QGroupBox* FSCajaI;
    QRadioButton* FRBAjustarI;
    QRadioButton* FRBDividirI;
    QCheckBox* FCBMatriz;
};
