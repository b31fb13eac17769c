#pragma once
// What the stock-and-flow and the influence windows do alike through their diagram editor and
// their sector map: the window itself, the saved state, the clipboard, the finder, the zoom (the
// map follows the diagram), the tool, the sector look and whether something is selected. Each
// window makes its editor and map and keeps the commands it serves otherwise.

#include "Comunes/UElementosDinamicos.h"
#include "Editor/ULienzo.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QMdiSubWindow;
class TMapaSectores;

// Defined, for the two windows, in UVentanaDiagrama.cpp: the files that include a window's header
// need not know its editor and map.

template <class TInterfaz, class TEditorVentana, class TMapa = TMapaSectores>
class TVentanaDiagrama : public TInterfaz {
public:
    QWidget* Ventana() override;
    /// The diagram and the sector map both saved.
    bool Guardado() const override;

    void Copiar() override;
    void Cortar() override;
    void Pegar() override;
    void BuscarElemento() override;
    void DescripcionSector() override;
    void ZoomMas() override;
    void ZoomMenos() override;
    float Zoom() const override;
    uint8_t ElementoSeleccionado() const override;
    bool MantenerTipoElemento() const override;
    void SetMantenerTipoElemento(bool Valor) override;
    TEstiloPluma TipoPlumaSector() const override;
    void SetTipoPlumaSector(TEstiloPluma Valor) override;
    int AnchoPlumaSector() const override;
    void SetAnchoPlumaSector(int Valor) override;
    TDrawingTool FormaSectorSector() const override;
    void SetFormaSectorSector(TDrawingTool Valor) override;
    uint32_t ColorSector() const override;
    void SetColorSector(uint32_t Valor) override;
    bool ExisteAlgunElementoSeleccionado() const override;

protected:
    /// What becoming the active child window does.
    virtual void Activar() = 0;
    /// Follows the child window FVentana is in now, to call Activar when that becomes the
    /// active one; called at every change of FVentana's parent. Answers the child window newly
    /// followed: nullptr when there is none or it is the one followed already.
    QMdiSubWindow* Enganchar();
    /// The focus is in the diagram: its keys reached its key table already.
    bool FocoEnDiagrama() const;

    QPointer<QWidget> FVentana;
    TEditorVentana* FEditor = nullptr; // the window's children
    TMapa* FMapa = nullptr;

private:
    /// Activar, once the area too has Sub in front.
    void ActivarCuandoEsteDelante(QMdiSubWindow* Sub);

    QPointer<QMdiSubWindow> FEnganchada;
};
