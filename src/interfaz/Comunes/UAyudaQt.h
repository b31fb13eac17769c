#pragma once

#include "Comunes/UFormAyuda.h"
#include "Comunes/UPuertoAyuda.h"

#include <QPointer>
#include <QString>

/// Help in the program's own help window: one window, brought to the front at the page the
/// manual has for the context. A context without a page opens the start page and is logged.
/// The window belongs to the modal dialog on top while there is one (so it stays above it and
/// takes the mouse and keys while the dialog is open), otherwise to the active main window.
class TPuertoAyudaQt : public IPuertoAyuda {
public:
    /// Coleccion is the manual's help collection; empty means "ayuda/Tarvesino.qhc" in the
    /// program's folder, where the build puts it.
    explicit TPuertoAyudaQt(QString Coleccion = {});
    ~TPuertoAyudaQt() override;
    TPuertoAyudaQt(const TPuertoAyudaQt&) = delete;
    TPuertoAyudaQt& operator=(const TPuertoAyudaQt&) = delete;

    void MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto) override;

    /// The help window once help was asked for; null before and after it is gone.
    TFormAyuda* Ventana() const { return FVentana; }

private:
    /// Makes Duena (null: none) the window's owner, keeping its place and whether it shows.
    void Colocar(QWidget* Duena);
    /// The owner the window takes now: the modal dialog on top, else the one below Saliente
    /// (the owner going away), else the main window.
    QWidget* DuenaActual(const QWidget* Saliente = nullptr) const;
    /// The owner Saliente hides or goes: the window passes on, still open.
    void AlSalirDuena(QWidget* Saliente);

    QString FColeccion;
    QPointer<TFormAyuda> FVentana;
    QObject* FGuardia = nullptr;  // watches the owner; a child of the window
};
