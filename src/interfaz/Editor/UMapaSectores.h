#pragma once
// The sector map: the third view of the stock-and-flow window. Every sector of the diagram as a
// box with its name and description, and an arrow between two boxes when a link or a flow
// crosses from one sector into the other. The user moves and resizes the boxes; the project's
// sectors are never touched until the map is left, when the moved boxes become the sectors'
// description areas.

#include "Comunes/UMensaje.h"

#include "Comunes/UUtilidades.h"

#include <QRect>
#include <QScrollArea>

#include <memory>
#include <vector>

class QMouseEvent;
class TDatosProyectoTarvesino;
class TLineaSect;
class TManejadorElementos;
class TObjeto;
class TListaElementosDinamico;
class TListaLineaDinamico;
class TListaSector;
class TLista;
class TPintor;

class TMapaSectores : public QScrollArea {
public:
    explicit TMapaSectores(QWidget* Padre = nullptr);
    ~TMapaSectores() override;

    /// The project's lists, borrowed; set by the owning window with its project data.
    void SetListaSector(TLista* Lista);
    void SetListaLinea(TListaLineaDinamico* Lista) { FListaLinea = Lista; }
    void SetListaElementos(TListaElementosDinamico* Lista) { FListaElementos = Lista; }
    /// A read-only project: the mouse changes nothing.
    void SetSoloLectura(bool Valor) { FSoloLectura = Valor; }
    bool SoloLectura() const { return FSoloLectura; }

    /// Copies the sectors and derives the arrows; called when the map is shown.
    void Activarse();
    /// Writes the moved boxes back and drops the copies; called when the map is left.
    void Desactivarse();
    bool Activo() const { return FActivo; }

    float ZoomValor() const;
    /// Within 0.5 .. 2.0; redraws.
    void SetZoomValor(float Valor);

    /// No unsaved change in the map; a change of value sends message 5 (1 saved, 2 modified).
    bool Guardado() const { return FGuardado; }
    void SetGuardado(bool Valor);
    TEventoMensaje OnMensaje;

    /// Derives the arrows again, sizes the drawing area and repaints.
    void Dibujar();

    /// The copies and arrows shown (empty while inactive), for the owner's printing and tests.
    TListaSector& Copias() const;
    const std::vector<std::unique_ptr<TLineaSect>>& Flechas() const { return FFlechas; }
    /// The drawing surface (paint box).
    QWidget* Lienzo() const;
    /// The private controller over the copies.
    TManejadorElementos& ManejadorElementos() const { return *FManejadorElementos; }
    /// The band or the dragged outline, canvas pixels; null when none is shown.
    QRect CuadroDeSeleccion() const { return FCuadroDeSeleccion; }

protected:
    void wheelEvent(QWheelEvent* Evento) override;

private:
    class TLienzoMapa;
    friend class TLienzoMapa;

    /// The private controller's messages: 5 sets the saved flag, 11 is dropped, all but 11 go on.
    void RecibirMensaje(TMensaje& Mensaje);
    /// Paints the copies with their descriptions, then the arrows, then the band.
    void Pintar(QPainter& Pintor, const QRect& Zona);
    // The mouse on the paint box: select, move and resize boxes, the rubber band.
    void RatonAbajo(QMouseEvent& Evento);
    void RatonMovido(QMouseEvent& Evento);
    void RatonArriba(QMouseEvent& Evento);
    /// A canvas point in model coordinates.
    TPunto Modelo(QPoint Punto) const;
    /// The model point the dragged outline may follow the pointer to without leaving the
    /// drawing area.
    TPunto Confinar(TPunto Punto) const;

    enum class TEstadoRaton : uint8_t { erNinguno, erMoviendoObjeto, erCreandoCuadroSeleccion,
                                        erCambiandoTamanoSector };
    void CalcularLineasSectores();
    /// A controller with no history over the copies.
    void NuevoManejador();

    std::unique_ptr<TDatosProyectoTarvesino> FDatos;  // the copies' project, never stored
    std::unique_ptr<TPintor> FPintor;
    std::unique_ptr<TManejadorElementos> FManejadorElementos;  // declared after the data it uses
    std::vector<std::unique_ptr<TLineaSect>> FFlechas;
    TLienzoMapa* FLienzo = nullptr;
    TListaSector* FListaSector = nullptr;
    TListaLineaDinamico* FListaLinea = nullptr;
    TListaElementosDinamico* FListaElementos = nullptr;
    QRect FCuadroDeSeleccion;  // the band or the dragged outline, canvas pixels
    QRect FCuadroInicial;      // the outline when the drag started
    TEstadoRaton FEstado = TEstadoRaton::erNinguno;
    TObjeto* FEncimaDe = nullptr;
    TPunto FPosClick, FAnteriorPosClick;  // model coordinates
    bool FSoloLectura = false;
    bool FGuardado = true;
    bool FActivo = false;
};
