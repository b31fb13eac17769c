#pragma once

#include "Comunes/UDatosProyecto.h"
#include "Principal/UFormBaseCerrar.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// "Administración de proyecto": edits a project's title, description and author, and opens the
/// statistics of its model and the protection dialog. It changes nothing itself: Datos holds
/// what the user confirmed, the password field as the protection dialog left it (plain text).
class TFormAdministracion : public TFormBaseCerrar {
    Q_OBJECT

public:
    /// The longest title and author that can be typed (a longer stored one is shown whole).
    static constexpr int kLargoTitulo = 100;
    static constexpr int kLargoAutor = 80;

    explicit TFormAdministracion(QWidget* Padre = nullptr);

    const TAdministracion& Datos() const { return FDatos; }
    /// Keeps the record and shows its title, description and author.
    void SetDatos(const TAdministracion& Valor);
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    /// The project whose lists the statistics count (not owned; none shows zeros).
    void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }

private:
    void BBAceptarClick();
    void BBEstadisticasClick();
    void BBPasswordClick();
    /// Keeps the description within what the model stream stores, cutting what was just typed
    /// or pasted past the limit, in the editor where the user sees it.
    void LimitarDescripcion();
    /// The description as typed, line ends as LF.
    QString TextoDescripcion() const;

    TAdministracion FDatos;
    TDatosProyecto* FDatosProyecto = nullptr;
    bool FSinLimitar = false; // while the description is loaded or being cut
    int FInicioCambio = 0;    // what the last change of the description added
    int FFinCambio = 0;

    QLabel* STTitulo;
    QLineEdit* ETitulo;
    QLabel* STDescripcion;
    QPlainTextEdit* MDescripcion;
    QLabel* STAutor;
    QLineEdit* EAutor;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBEstadisticas;
    QPushButton* BBPassword;
    QPushButton* BBAyuda;
};

/// The program's administration dialog, installed at start-up with InstalarDialogoAdministracion:
/// shows Datos over the active window; true, with Datos as confirmed, when the user accepts.
bool MostrarDialogoAdministracion(TDatosProyecto& Proyecto, TAdministracion& Datos);
