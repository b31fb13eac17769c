#pragma once

#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"
#include "Comunes/UUtilidades.h"
#include "Editor/ULienzo.h"

#include <cstdint>
#include <functional>
#include <memory>

class IPropiedadesGraficas;
class TElemento;
class TLinea;
class TDatosProyecto;
struct TCercanos;

// ---------------------------------------------------------------------------------------------
// The printer's page, shared by every painter

enum class TOrientacionImpresora : uint8_t { SinImpresora, Vertical, Apaisada };
/// Asks the printing system for the default printer's orientation; raising means the printer
/// could not be asked. Without one installed, there is no printer.
using TConsultaOrientacionImpresora = std::function<TOrientacionImpresora()>;
/// Installs the question (nullptr: no printer) and lets the next painter ask it again.
void InstalarConsultaOrientacionImpresora(TConsultaOrientacionImpresora Consulta);

struct TTamanoPagina {
    float Ancho = 700;
    float Alto = 1000;
};
/// The page in model pixels: 700 x 1000 upright, 1000 x 700 on its side. The printer is asked
/// once per program, by the first painter; a printer that cannot be asked shows message 1023
/// that one time and leaves the page as it was.
TTamanoPagina TamanoPaginaCompartido();

// ---------------------------------------------------------------------------------------------
// The painter

/// Paints a project's diagram on a canvas: clearing (with the page grid on screen), the whole
/// diagram, one object, the page count and the rubber band.
class TPintor : public TObjeto {
public:
    TPintor();
    ~TPintor() override;
    TPintor(const TPintor&) = delete;
    TPintor& operator=(const TPintor&) = delete;

    TLienzo* Lienzo() const { return FLienzo; }
    void SetLienzo(TLienzo* Valor) { FLienzo = Valor; }
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TDatosProyecto* Valor) { FDatosProyecto = Valor; }
    bool ParaCliente() const { return FParaCliente; }
    void SetParaCliente(bool Valor) { FParaCliente = Valor; }
    bool VerificarEnAreaCliente() const { return FVerificarEnAreaCliente; }
    void SetVerificarEnAreaCliente(bool Valor) { FVerificarEnAreaCliente = Valor; }
    /// On, what a client-area paint measured (labels placed, links measured, every object's
    /// box) is kept for the following ones until Invalidar: a paint then touches only the objects
    /// near the clip. Off (the default), every such paint measures the whole diagram.
    bool ConservarMedidas() const { return FConservarMedidas; }
    void SetConservarMedidas(bool Valor);
    /// The next client-area paint measures the whole diagram again. Not needed after a change
    /// of the objects or lists, which the kept measures find by their stamps (VersionDibujo).
    void Invalidar();
    /// Something in the diagram may have changed: the next client-area paint looks at the
    /// stamps whatever SinCambiosEnLasListas says before it.
    void AnunciarCambio();
    /// Nothing in the lists changed since the last paint: stamps taken since by an object in
    /// no list (a link or flow being drawn) ask for no measuring. Ignored after AnunciarCambio
    /// until a paint measured.
    void SinCambiosEnLasListas();
    /// The next measure (with ConservarMedidas) may leave out what lies far from the clip of
    /// the paint that asks for it, as when a diagram is opened: the rest waits for a paint
    /// beyond that clip, Cercanos or CompletarMedidas. Only that measure is partial.
    void DiferirMedidas() { FDiferir = true; }
    /// With ConservarMedidas, whether some object has not been measured as the diagram stands
    /// (nothing measured since Invalidar, or a partial measure).
    bool MedidasPendientes() const;
    /// Measures what MedidasPendientes says is pending; outside a paint, labels are measured on
    /// the shared measuring canvas.
    void CompletarMedidas();
    TColor ColorFondo() const { return FColorFondo; }
    void SetColorFondo(TColor Valor) { FColorFondo = Valor; }
    TEventoMensaje OnMensaje;

    float Zoom() const { return FZoom; }
    /// Within 0.5 .. 2.0; NaN gives 0.5.
    void SetZoom(float Valor);

    float AnchoPagina() const { return FAnchoPagina; }
    float AltoPagina() const { return FAltoPagina; }
    int32_t AnchoModelo() const { return FAnchoModelo; }
    int32_t AltoModelo() const { return FAltoModelo; }
    int32_t PaginasHorizontales() const { return nHor; }
    int32_t PaginasVerticales() const { return nVer; }
    TRectangulo RecuadroAnterior() const { return FRecuadroAnterior; }

    /// Fills R with the window colour; on screen also the page grid, shadow and border.
    void BorrarLienzo(const TRectangulo& R);
    /// Pages across and down for a diagram reaching R.Right, R.Bottom (model pixels).
    void CalcularHojas(const TRectangulo& R);
    /// Elements, links, then sectors; then message 7 with the elements and links painted.
    void DibujarDiagrama();
    /// The elements and links that may be under the model point (X, Y): those whose painted
    /// box or hit areas, as kept (see ConservarMedidas), reach it. False, and Cerca untouched,
    /// when nothing current is kept: then every object may be.
    bool Cercanos(int32_t X, int32_t Y, TCercanos& Cerca);
    void DibujarObjeto(TObjeto* Objeto);
    void BorrarObjeto(TObjeto* Objeto);
    /// The selection band: the previous one is removed (drawn again by inversion) and R,
    /// normalized, drawn; an empty R leaves none.
    void CrearRecuadro(const TRectangulo& R);

private:
    /// A box, device pixels, holding whatever the element paints (icon, label, a flow's pipe
    /// and clouds, a material delay's outflow, the selection marks), its labels placed.
    TRectangulo CajaElemento(IPropiedadesGraficas& G) const;
    /// The label rectangles that painting the element computes; Indice, its place in the list,
    /// finds what was remembered of it. True when the label stayed as remembered.
    bool UbicarNombres(TElemento& E, IPropiedadesGraficas& G, int Indice);
    /// Whether the box kept at Indice is E's as it stands: nothing it is measured from took a
    /// new stamp since. NombresIguales: no name changed anywhere since the last measure.
    bool CajaVigente(TElemento& E, IPropiedadesGraficas& G, int Indice, bool NombresIguales) const;

    /// A plain link's box, measured again only when what it is drawn from changed; Indice, its
    /// place in the list. Clic := the box of its hit rectangles, device pixels.
    TRectangulo CajaLinea(TLinea& Linea, int Indice, TRectangulo& Clic);
    /// Whether the boxes kept are those of the diagram as it stands (see ConservarMedidas).
    bool MedidasAlDia() const;
    /// VersionDibujo moved since the last measure: whether no object of the diagram took one of
    /// the new stamps. The stamps are then taken as seen.
    bool SinSellosNuevos() const;
    /// Places every label, measures every link and files every object's box. With Zona, only
    /// the objects that may reach it (device pixels): the others are left unmeasured, unfiled.
    void Medir(const TRectangulo* Zona = nullptr);
    /// The elements and links whose box meets the canvas's clip, in list order.
    void DibujarEnRecorte(TLienzo& L, int32_t& Elementos, int32_t& Lineas);

    /// What placed the labels and measured the links of the last paints.
    struct TMemorias;
    std::unique_ptr<TMemorias> FMemorias;
    TRectangulo FRecuadroAnterior;
    TLienzo* FLienzo = nullptr;
    float FAnchoPagina = 700;
    float FAltoPagina = 1000;
    int32_t FAltoModelo = 0;
    int32_t nHor = 1;
    int32_t nVer = 1;
    int32_t FAnchoModelo = 0;
    bool FParaCliente = false;
    float FZoom = 1;
    TDatosProyecto* FDatosProyecto = nullptr;
    bool FVerificarEnAreaCliente = false;
    bool FConservarMedidas = false;
    bool FDiferir = false;
    TColor FColorFondo = clWindow;
};
