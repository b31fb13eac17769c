#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Editor/UEditorDiagrama.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QMenu;
class TDatosEnMemoria;
class TDatosProyectoInfluencia;
class TElemento;
class TLienzoImagenQt;
class TLinea;
class TListaElementosInfluencia;
class TListaSectorInfluencia;
class TManejadorElementosInfluencias;
class TPintorInfluencias;

/// Shows a dialog modally and answers its result (tests answer without showing it).
using TEjecutarDialogo = std::function<int(QDialog& Dialogo)>;

/// The influence diagram's view and editor: a scroll area over a canvas showing a picture of
/// the diagram. It owns its painter and editing controller, turns mouse gestures and keys into
/// controller operations, offers the context menus of elements, loop markers and lines and an
/// in-place name box, and reports the tool (3), the save state (5) and the sector selection (9)
/// through OnMensaje. A window hosts it as its central widget and forwards its menu commands
/// to the public operations below.
class TEditorInfluencias : public TEditorDiagrama {
    Q_OBJECT

public:
    explicit TEditorInfluencias(QWidget* Padre = nullptr);
    ~TEditorInfluencias() override;

    /// How the editor's dialogs are shown; unset, each one's exec().
    TEjecutarDialogo EjecutarDialogo;

    // The project ---------------------------------------------------------------------------
    /// Not owned. A new project closes the name box and clears the bookmarks.
    TDatosProyectoInfluencia* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TDatosProyectoInfluencia* Valor);
    TManejadorElementosInfluencias& ManejadorElementosI() const { return *FManejador; }
    TPintorInfluencias& Pintor() const { return *FPintorI; }

    // The tool ------------------------------------------------------------------------------
    /// Flecha, ElementoI, CicloI, ClonI, SectorI, InformacionI or MaterialI; a new one takes its
    /// cursor and reports 3 (the sector tool also deselects the sectors and reports 9 with 1).
    void SetElementoSeleccionado(TTipoElemento Valor) override;
    /// While false the properties dialog does not open.
    void SetSePuedeEditarElemento(bool Valor) { FSePuedeEditarElemento = Valor; }

    // Zoom ----------------------------------------------------------------------------------
    /// Also closes the name box, which would stand where the name no longer is.
    void SetZoomValor(float Valor) override;

    // Bookmarks -----------------------------------------------------------------------------
    /// Kept by element: deleting the element clears every bookmark of it.
    void ColocarMarca(TElemento* Elemento, int Marca) override;
    TElemento* MarcaDe(int Marca) const;
    void BuscarMarca(int Marca) override;

    // Loading and saving ---------------------------------------------------------------------
    /// The influence stream; the saved state becomes the result.
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio);
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio);
    bool Guardar(const std::filesystem::path& Archivo);

    // Commands a window forwards -------------------------------------------------------------
    void Copiar();
    void Cortar();
    void Pegar();
    void EliminarSeleccion() override;
    void SeleccionarTodo() override;
    void MoverSeleccion(int CuantoX, int CuantoY) override;
    bool ExisteUnElementoSeleccionado() const;

    // Dialogs --------------------------------------------------------------------------------
    void EditarElementoSeleccionado() override;
    void EditarFormatoElemento();
    void EditarNombreElemento();
    void DescripcionSector();
    void PosicionSignoLinea();
    /// The sign and the delay of the selected line in one dialog.
    void PropiedadesLinea();
    void BuscarElemento();

    // For the window and tests ----------------------------------------------------------------
    /// The picture of the whole diagram the canvas shows.
    const QImage& ImagenDiagrama() const;
    QMenu* MenuElementos() const { return FMenuEmergenteEI; }
    QMenu* MenuCiclos() const { return FMenuEmergenteCI; }
    QMenu* MenuLineas() const { return FMenuEmergenteLinea; }

protected:
    TDatosProyecto* ProyectoDiagrama() const override;
    TListaElementos* ListaDeElementos() const override;
    TListaSector* ListaDeSectores() const override;
    ISectoresDiagrama& SectoresDiagrama() const override;
    TRectangulo ExtensionDiagrama() const override;
    void PintarImagen() override;
    bool MostrarImagen(QPainter& P, const QRect& Zona) override;
    bool OlvidarImagen() override;
    TRectangulo CajaDeLaSeleccion() const override;
    void DeSeleccionarTodo() override;
    void TerminarNombreDeLaCaja() override;
    void EditarFormatoSeleccion() override { EditarFormatoElemento(); }
    /// Straight to OnMensaje.
    void EnviarMensaje(int32_t Id, int32_t P1, int32_t P2, std::string Texto = {}) override;

private:
    void RatonAbajoLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                          QPoint Punto) override;
    void RatonMovidoLienzo(Qt::KeyboardModifiers Teclas, QPoint Punto) override;
    void RatonArribaLienzo(Qt::MouseButton Boton, Qt::KeyboardModifiers Teclas,
                           QPoint Punto) override;
    void DobleClicLienzo() override;
    void MenuContextual(int32_t X, int32_t Y, Qt::KeyboardModifiers Teclas);

    void CrearObjeto(int32_t X, int32_t Y);
    void TerminarCreacion(int32_t X, int32_t Y);

    TElemento* NombreEnPunto(int32_t X, int32_t Y) const;
    /// False when the controller refused the name (the box stays open on it).
    bool TerminarEdicionNombre(const QString& Texto);
    /// Closes the box when its element is no longer in the diagram.
    void RevisarEdicionNombre();

    int Ejecutar(QDialog& Dialogo);
    void RecibirMensaje(TMensaje& Mensaje);
    TListaElementosInfluencia* Elementos() const;
    TListaSectorInfluencia* Sectores() const;
    void CambiarCiclo(int Signo, int Sentido);
    void CambiarLinea(int Signo, bool AlternarRetardo);

    bool FSePuedeEditarElemento = true;
    TDatosProyectoInfluencia* FDatosProyecto = nullptr;

    TPintorInfluencias* FPintorI; // the base's painter, as the influence painter it is
    std::unique_ptr<TManejadorElementosInfluencias> FManejador;
    std::unique_ptr<TLienzoImagenQt> FImagen;
    QMenu* FMenuEmergenteEI = nullptr;
    QMenu* FMenuEmergenteCI = nullptr;
    QMenu* FMenuEmergenteLinea = nullptr;
};
