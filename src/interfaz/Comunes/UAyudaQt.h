#pragma once

#include "Comunes/UFormAyuda.h"
#include "Comunes/UPuertoAyuda.h"

#include <QPointer>
#include <QString>

/// Help in the program's own help window: one window, brought to the front at the page the
/// manual has for the context. A context without a page opens the start page and is logged.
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
    QString FColeccion;
    QPointer<TFormAyuda> FVentana;
};
