#pragma once

// The picture control of a designed animator: a bitmap that moves over the panel as two
// variables change, with its context menu to load the picture, set its look and its movement.

#include "Animador/Componentes/Imagen/UImagenAnimBase.h"

#include <QImage>
#include <QWidget>
#include <filesystem>

class IServicioDialogos;

/// Qt's open dialog for a picture file it reads; an empty path when cancelled.
std::filesystem::path DialogoAbrirImagen(QWidget* Padre);

class TImagenAnim : public QWidget, public IControlNombrado, public TImagenAnimBase {
    Q_OBJECT

public:
    explicit TImagenAnim(QWidget* Padre = nullptr);

    // IControlNombrado: the widget's object name, unique among its siblings.
    std::string NombreComponente() const override;
    bool PonerNombreComponente(const std::string& Nombre) override;

    TDimensionesControl Lugar() const override;
    void SetLugar(const TDimensionesControl& Value) override;
    TPunto TamanoPadre() const override;
    /// In design state the picture shows wherever its run left it.
    void SetEstado(TEstadoComponente Value) override;

    /// "Propiedades de la Imagen".
    void MostrarPropiedadesControl() override;
    /// The movement dialog, "Propiedades " and the name.
    void MostrarPropiedadesAnimacion() override;
    void EjecutarItemMenu(uint8_t Item) override;

    /// Loads a picture file Qt reads (PNG, JPEG, BMP) and keeps it as a bitmap; an unreadable
    /// one shows message 1046 and changes nothing.
    bool CargarImagen(const std::filesystem::path& Archivo);
    /// The dialogs that choose the file "Imagen..." loads (borrowed; nullptr: Qt's own).
    void SetServicioDialogos(IServicioDialogos* Value) { FServicio = Value; }
    /// The picture as shown: the bitmap, with its see-through colour taken out when Transparent.
    const QImage& Imagen() const { return FImagen; }

protected:
    void MostrarImagen() override;
    void MostrarLugar(const TPunto& TopLeft, bool Visible) override;
    void paintEvent(QPaintEvent* Evento) override;

private:
    QImage FImagen;
    IServicioDialogos* FServicio = nullptr;
};
