#pragma once

#include "Comunes/UElementosDinamicos.h"
#include "Editor/UCotasDiagrama.h"
#include "Editor/ULienzo.h"
#include "Editor/UPropiedadesGraficas.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

/// A model element of the stock-and-flow diagram with its graphic state: the model class of its
/// kind plus FGraficas and the colour erasing paints with.
template <class TModelo>
class TElementoGrafico : public TModelo, public IPropiedadesGraficas {
public:
    template <class... A>
    TElementoGrafico(int32_t X, int32_t Y, TTipoElemento Tipo, A&&... Argumentos)
        : TModelo(std::forward<A>(Argumentos)...), FGraficas(X, Y, Tipo)
    {
    }

    TPropiedadesGraficas& Graficas() override { return FGraficas; }
    const TPropiedadesGraficas& Graficas() const override { return FGraficas; }
    TColor ColorFondo = clWindow;

    TVariablesGraficas& GetVariablesGraficas() override { return FGraficas.GetVariablesGraficas(); }
    const TVariablesGraficas& VariablesGraficas() const override
    {
        return FGraficas.GetVariablesGraficas();
    }
    void SetVariablesGraficas(const TVariablesGraficas& Valor) override
    {
        FGraficas.SetVariablesGraficas(Valor);
    }
    uint64_t SelloGrafico() const override { return FGraficas.Sello(); }
    void SetRctNameMedido(const TRectangulo& Valor) override { FGraficas.SetRctNameMedido(Valor); }
    void EstablecerColorFondo(TColor Color) override { ColorFondo = Color; }
    bool FuePintado() const override { return FGraficas.FuePintado(); }
    std::optional<TRegion> ObtenerRegion() const override { return std::nullopt; }

    /// The model record, then the graphic block when the stream carries project data (always
    /// for the kinds that say so). A damaged model record is a failure: its graphic block is
    /// then not looked for.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override
    {
        if (!TModelo::Cargar(S))
            return false;
        if (!BloqueGraficoSiempre() && !LlevaDatosProyecto(S))
            return true;
        return CargarPropiedadesGraficas(FGraficas.GetVariablesGraficas(), S);
    }
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override
    {
        const bool resultado = TModelo::Guardar(S);
        if (resultado && (BloqueGraficoSiempre() || LlevaDatosProyecto(S)))
            GuardarPropiedadesGraficas(std::as_const(FGraficas).GetVariablesGraficas(), S);
        return resultado;
    }

protected:
    virtual bool BloqueGraficoSiempre() const { return false; }

    /// The common start of an icon's painting: pen IndexCol, width 1, solid; solid brush of the
    /// window colour, or the failure colour when the element failed its last check.
    void PrepararPintura(TLienzo& Canvas) const
    {
        Canvas.Pen = {VariablesGraficas().IndexCol, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
        Canvas.Brush = {ColorRelleno(*this), TEstiloPincel::bsSolid};
    }
    /// The common end: the marks when selected, then the label.
    void TerminarPintura(TLienzo& Canvas, float Zoom, bool Borrando)
    {
        if (VariablesGraficas().IsSelected && !Canvas.SinSeleccion)
            DibujarMarcasSeleccion(*this, Canvas, Borrando, ColorFondo, Zoom);
        DibujarNombre(*this, Canvas, Borrando, ColorFondo, Zoom);
    }

private:
    TPropiedadesGraficas FGraficas;
};

/// The device rectangle one pixel inside the icon: L = Rnd((X + 1) Zoom), T = Rnd((Y + 1) Zoom),
/// R = Rnd((X + W - 1) Zoom), B = Rnd((Y + H - 1) Zoom).
TRectangulo CajaInterior(const TVariablesGraficas& V, float Zoom);
/// The two arcs that stack a vector element behind a round body whose box is R (device).
void DibujarArcosVector(TLienzo& Canvas, const TRectangulo& R);

/// The bodies of the icons in the rectangle of V, with the canvas's pen and brush; Vector
/// stacks the outlines. Icons and their clones share them.
void DibujarCuerpoParametro(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom, bool Vector);
void DibujarCuerpoNivel(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom, bool Vector);
void DibujarCuerpoRetardo(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom, bool Vector);
void DibujarCuerpoMultiplicador(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom,
                                bool Vector);
void DibujarCuerpoExogena(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom, bool Vector);
void DibujarCuerpoValorAnterior(TLienzo& Canvas, const TVariablesGraficas& V, float Zoom,
                                bool Vector);

class TParametro : public TElementoGrafico<TParametroDinamico> {
public:
    TParametro(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// The circle in the middle third.
    std::optional<TRegion> ObtenerRegion() const override;
};

class TFlujo;

class TNivel : public TElementoGrafico<TNivelDinamico> {
public:
    TNivel(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;

    /// After the level moved by (dx, dy): its outflows' origins, then its inflows' destinations
    /// follow it.
    void CalcularRectEnFlujos(int32_t dx, int32_t dy);
    /// An inflow's end on this level moves by (dx, dy); a cloud at its other end travels along,
    /// an element there keeps the end on it.
    void MoverDestinoFlujoEntrada(TFlujo& Flujo, int32_t dx, int32_t dy);
    void MoverOrigenFlujoSalida(TFlujo& Flujo, int32_t dx, int32_t dy);
    /// Places the valve of every inflow and outflow.
    void CentrarFlujos();
    /// The union (corners) of the clouds at the free ends of the level's flows; empty when none.
    void SeleccionDeFlujosConNil(TRectangulo& R) const;

protected:
    /// A level drawn as another kind (its graphic state sized by that kind's row).
    TNivel(int32_t X, int32_t Y, const std::string& Nombre, TTipoElemento TipoGrafico);
};

class TRetardo : public TElementoGrafico<TRetardoDinamico> {
public:
    TRetardo(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
};

class TValorAnterior : public TElementoGrafico<TValorAnteriorDinamico> {
public:
    TValorAnterior(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// The diamond, by the winding rule.
    std::optional<TRegion> ObtenerRegion() const override;
};

class TMultiplicador : public TElementoGrafico<TMultiplicadorDinamico> {
public:
    TMultiplicador(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
};

class TAuxiliar : public TElementoGrafico<TAuxiliarDinamico> {
public:
    TAuxiliar(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    std::optional<TRegion> ObtenerRegion() const override;
};

class TExogena : public TElementoGrafico<TExogenaDinamico> {
public:
    TExogena(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    std::optional<TRegion> ObtenerRegion() const override;

protected:
    /// Its graphic block travels whatever object the stream carries.
    bool BloqueGraficoSiempre() const override { return true; }
};

/// A submodel: a small diagram in a frame. Its inner model's lists are the diagram's, so an
/// inner model loaded comes with its icons, links and sectors.
class TSubModelo : public TElementoGrafico<TSubmodeloDinamico> {
public:
    TSubModelo(int32_t X, int32_t Y, const std::string& Nombre);
    /// The model's lists, then the diagram's element, link and sector lists.
    void CrearListasPropias() override;
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;

protected:
    bool BloqueGraficoSiempre() const override { return true; }
};

// ---------------------------------------------------------------------------------------------
// Flows and their pipes

/// A flow's pipe: a horizontal or vertical run from O (POrig) to D (PDest) that bends at most
/// once, with a cloud at each end that has no element. Its rectangles are X, Y, W, H.
class TNube : public TElementoGrafico<TNubeDinamico>, public ICanalGrafico {
public:
    /// Half the thickness of the pipe's bars and of its hot spots.
    static constexpr int32_t AnchoCanal = 3;

    /// A pipe of Parent (a flow) from Origen (may be nullptr), its graphic state at (X, Y); both
    /// clouds there and both click points at the cloud's centre.
    TNube(int32_t X, int32_t Y, TElemento* Parent, TElemento* Origen);
    /// Copies would read each other's geometry through the views below.
    TNube(const TNube&) = delete;
    TNube& operator=(const TNube&) = delete;

    /// Where the pipe runs, its clouds and its hot spots, model pixels.
    struct TGeometria {
        TRectangulo RSEsquina, FRDest, FROrig;
        bool Horizontal = false, Arriba = false, Derecha = false;
        TPunto POrig, PDest, PosClickOrig, PosClickDest;
        TRectangulo RSOrig, RSDest, RLineOrig, RLineDest;
    };
    // Read-only views of the geometry: it changes only through the pipe's own operations, each
    // of which stamps the pipe's graphic state (see VersionDibujo).
    const TRectangulo& RSEsquina = FGeometria.RSEsquina;
    const TRectangulo& FRDest = FGeometria.FRDest;
    const TRectangulo& FROrig = FGeometria.FROrig;
    const bool& Horizontal = FGeometria.Horizontal;
    const bool& Arriba = FGeometria.Arriba;
    const bool& Derecha = FGeometria.Derecha;
    const TPunto& POrig = FGeometria.POrig;
    const TPunto& PDest = FGeometria.PDest;
    const TPunto& PosClickOrig = FGeometria.PosClickOrig;
    const TPunto& PosClickDest = FGeometria.PosClickDest;
    const TRectangulo& RSOrig = FGeometria.RSOrig;
    const TRectangulo& RSDest = FGeometria.RSDest;
    const TRectangulo& RLineOrig = FGeometria.RLineOrig;
    const TRectangulo& RLineDest = FGeometria.RLineDest;
    /// The whole geometry for writing, stamped (an undone or copied pipe takes it back whole).
    TGeometria& EditarGeometria();

    /// The owning flow; TErrorProgramacion "Error en tipo de padre de la nube" when the owner
    /// is no TFlujo.
    TFlujo& FlujoPadre() const;
    /// A straight pipe has no bend.
    bool Recto() const;

    /// The model's change; an end left without an element gets a cloud of the base size.
    void CambiarDestino(TElemento* Des) override;
    void CambiarOrigen(TElemento* Org) override;
    void ChangePosClickOrig(TPunto P) { EditarGeometria().PosClickOrig = P; }
    void ChangePosClickDest(TPunto P) { EditarGeometria().PosClickDest = P; }
    /// Moves O (D) and its cloud.
    void MoverOrigen(int32_t dx, int32_t dy);
    void MoverDestino(int32_t dx, int32_t dy);
    void MoverClickOrigen(int32_t dx, int32_t dy);
    void MoverClickDestino(int32_t dx, int32_t dy);

    /// Direction flags from the click points (or free ends); the flow's FlujoHor follows.
    void CalcFlagsDir() override;
    void ExtremoCambiado() override { Graficas().Sellar(); }
    /// Puts the ends on the edges of their elements, lines a free end up with the origin
    /// cloud's band, then places the clouds.
    void AjustarExtremos();
    void UbicarNubes();
    /// Moves each end without an element, with its cloud, inward just as far as the cloud
    /// needs to lie wholly on the canvas; the geometry is worked out again, hot spots too.
    void MeterNubesEnLienzo();
    /// The 9 x 9 hot spots and the hit areas of the segments.
    void CalcularPuntosCalientes();
    void HacerCalculosInternos(bool CalcularHotSpots);
    TCuadroEnNube EnCuadroDeSeleccion(TPunto P) const;

    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;

    TRectangulo PuntoCalienteOrigen() const override { return RSOrig; }
    TRectangulo PuntoCalienteDestino() const override { return RSDest; }
    bool MarcaOrigen() const override;

    /// The model record; its graphic block always; its own 131 bytes only with project data.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    TGeometria FGeometria;
};

/// Four half-ellipse lobes in R (X, Y, W, H, model pixels) scaled by Zoom.
void DibujarNube(TLienzo& Canvas, const TRectangulo& R, float Zoom);

/// A flow's valve: a circle with a handle across its pipe.
class TFlujo : public TElementoGrafico<TFlujoDinamico>, public IFlujoGrafico {
public:
    /// Its pipe starts at (X, Y) on Origen (may be nullptr).
    TFlujo(int32_t X, int32_t Y, TElemento* Origen, const std::string& Nombre);

    TNube& Canal() const;
    /// Only a TNube: TErrorProgramacion "Error en tipo de canal" otherwise.
    void SetCanal(std::unique_ptr<TNubeDinamico> Valor) override;
    using TFlujoDinamico::SetDestino;
    using TFlujoDinamico::SetOrigen;
    /// The model's origin (destination) and O (D) := Donde.
    void SetOrigen(TElemento* Elemento, TPunto Donde);
    void SetDestino(TElemento* Elemento, TPunto Donde);

    bool Espejo() const override { return FEspejo; }
    /// The valve's side moves its label: both stamp the flow's graphic state.
    void SetEspejo(bool Valor)
    {
        FEspejo = Valor;
        Graficas().Sellar();
    }
    bool FlujoHor() const override { return FFlujoHor; }
    void SetFlujoHor(bool Valor)
    {
        FFlujoHor = Valor;
        Graficas().Sellar();
    }
    TPunto ExtremoOrigenCanal() const override { return Canal().POrig; }
    TPunto ExtremoDestinoCanal() const override { return Canal().PDest; }

    /// Places the valve beside the middle of its segment.
    void Centrar();
    /// Direction flags, ends, clouds and hot spots, then the valve.
    void ArregloVisual();

    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    std::optional<TRegion> ObtenerRegion() const override;

    /// The model record (with the pipe's record inside), then with project data the graphic
    /// block, Espejo and FlujoHor.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

protected:
    /// A flow drawn as another kind (its graphic state sized by that kind's row).
    TFlujo(int32_t X, int32_t Y, TElemento* Origen, const std::string& Nombre,
           TTipoElemento TipoGrafico);

private:
    bool FEspejo = false;
    bool FFlujoHor = false;
};

// ---------------------------------------------------------------------------------------------
// Clones, fuzzy systems and material delays

/// A second picture of an element elsewhere in the diagram: sized by the copied element's kind
/// and drawn as that element's icon with a dotted outline. Its graphic block travels always.
class TClon : public TElementoGrafico<TClonDinamico> {
public:
    TClon(int32_t X, int32_t Y, TElemento* Original);
    /// The copied kind follows the new original, and with it the clone's size.
    void SetOriginal(TElemento* Valor) override;
    /// Nothing without an original.
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// The copied icon's round body for a parameter, an auxiliary or an exogenous variable;
    /// none (the rectangle alone) otherwise.
    std::optional<TRegion> ObtenerRegion() const override;

protected:
    bool BloqueGraficoSiempre() const override { return true; }
};

/// A fuzzy inference system drawn as a box with two triangular sets.
class TFisTrv : public TElementoGrafico<TFisDinamico> {
public:
    TFisTrv(int32_t X, int32_t Y, const std::string& Nombre);
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;
    /// The box and its sets inside a clone's rectangle, stacked when this system is a vector;
    /// with the pen and brush the clone set.
    void PintarClon(const TVariablesGraficas& Graficas, TLienzo& Canvas, float Zoom) const;
    std::optional<TRegion> ObtenerRegion() const override;
};

/// A level whose contents leave through an output flow of its own. The flow is not owned.
class TRetardoMaterial : public TNivel {
public:
    TRetardoMaterial(int32_t X, int32_t Y, const std::string& Nombre);

    TFlujo* FlujoSalida() const { return FFlujoSalida; }
    /// The flow takes the delay's dimension and verified state; nullptr is a programming error.
    void SetFlujoSalida(TFlujo* Valor);
    /// Without the handover (the flow is being built).
    void EnlazarFlujoSalida(TFlujo* Valor) { FFlujoSalida = Valor; }
    /// Taking the delay out of a project takes its output flow with it.
    TElemento* FlujoSalidaRetardo() const override { return FFlujoSalida; }
    /// Both pass on to the output flow.
    void SetDimension(int32_t Valor) override;
    void SetElemOk(bool Valor) override;
    /// The level, its output flow (always as when not erasing), then the delay marks.
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;

private:
    TFlujo* FFlujoSalida = nullptr;
};

/// The flow a material delay empties through.
class TFlujoSalidaRM : public TFlujo {
public:
    TFlujoSalidaRM(int32_t X, int32_t Y, TElemento* Origen, const std::string& Nombre);
    using TFlujo::SetOrigen;
    /// A material delay as origin takes this flow as its output flow.
    void SetOrigen(TElemento* Elemento) override;
};

// ---------------------------------------------------------------------------------------------
// The diagram's element list

/// The element list of a stock-and-flow diagram: the model's list whose items are graphic
/// elements. Later items lie on top of earlier ones. Points are model pixels.
class TListaElementos : public TListaElementosDinamico {
public:
    /// The graphic element of kind Tipo ("Huerfano" until its record names it) read from S;
    /// nullptr for a kind the list does not hold. Raises TErrorFis "Error leyendo archivo" for
    /// a damaged record.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;
    /// The model's renaming, then, unless it is held already, the element moves 5 pixels right
    /// and down until no item has its top-left corner.
    void RenombrarSiRepetido(TElemento* Elemento) override;
    /// The model's adding (see TListaElementosDinamico::Add).
    int Add(TObjeto* Item) override;
    using TListaElementosDinamico::Add;
    /// One element of the older format; nullptr (the stream right after the name) for a kind
    /// the older format does not draw. Raises TErrorFis "Archivo no valido" for a record cut
    /// short, a negative count or a flow whose pipe record is not a pipe's.
    std::unique_ptr<TElemento> CargarElementoTrv20(TDatosEnMemoria& S) override;

    /// The topmost element under the point: in its rectangle and, when it has one, its region.
    /// Cerca, when given, lists (ascending) the only places that may be under it.
    TElemento* ElementoClic(int32_t X, int32_t Y,
                            const std::vector<int32_t>* Cerca = nullptr) const;
    /// The pipe of the topmost flow whose segments, or whose cloud at a free end, hold the point;
    /// Cerca as for ElementoClic.
    TNube* NubeClic(TPunto Punto, const std::vector<int32_t>* Cerca = nullptr) const;
    /// The first element whose name label holds the point.
    virtual TElemento* SobreNombreElemento(TPunto Donde) const;
    void SeleccionarTodo();
    void DeSeleccionarTodo();
    /// Selected elements; a flow counts also when only its pipe is selected.
    virtual int NumeroElementosSeleccionados() const;
    TElemento* PrimerElementoSeleccionado() const;
    /// The selected element when exactly one is (pipes not looked at), else nullptr.
    TElemento* UnicoElementoSeleccionado() const;
    /// What windows opened on this diagram gathered from every object (see TCotasDiagrama).
    TCotasDiagrama& Cotas() const { return FCotas; }

protected:
    void Cambiada() override;
    void Agregado(const TObjeto* Item) override;

private:
    std::unique_ptr<TElemento> LeerTrv20(TDatosEnMemoria& S, int Profundidad);
    /// Brings FEsquinas up to the items' corners of now.
    void EsquinasAlDia();
    /// Moves V along the diagonal off every corner an item stands on.
    void Apartar(TVariablesGraficas& V) const;

    /// The items' corners, kept across appends so that filling a list of thousands stays
    /// linear; filed again after any other change of the entries.
    std::shared_ptr<TEsquinasLista> FEsquinas;
    bool FEsquinasVigentes = false;
    /// Kept for whoever reads it; each part knows when it holds.
    mutable TCotasDiagrama FCotas;
};

// ---------------------------------------------------------------------------------------------
// Sectors

/// A sector's look as the factory, the commands and the window pass it along.
struct TPropiedadesSector {
    TEstiloPluma EstiloSector = TEstiloPluma::psSolid;
    TDrawingTool FormaSector = TDrawingTool::dtNinguno;
    TColor ColorSector = 0;
    int32_t AnchoSector = 0;
    bool Seleccionado = false;
};

/// A labelled frame around a part of the diagram. Its Rct holds its two corners; it is never
/// smaller than 50 x 50.
class TSector : public TElementoGrafico<TElemento> {
public:
    TSector(int32_t X, int32_t Y, const std::string& Nombre, const TPropiedadesSector& Propiedades);

    TPunto OrigenSector() const;
    TPunto MovePtSector() const;
    /// The top-left corner moves, the bottom-right one stays (the sector changes size).
    void SetOrigenSector(TPunto P);
    /// At least 50 right of and below the top-left corner.
    void SetMovePtSector(TPunto P);
    TColor Color() const { return VariablesGraficas().IndexCol; }
    void SetColor(TColor Valor) { GetVariablesGraficas().IndexCol = Valor; }
    bool Selected() const { return VariablesGraficas().IsSelected; }
    void SetSelected(bool Valor) { GetVariablesGraficas().IsSelected = Valor; }
    TEstiloPluma TipoPluma = TEstiloPluma::psSolid;
    int32_t AnchoPluma = 0;
    TDrawingTool FormaSector = TDrawingTool::dtNinguno;
    /// Not stored.
    bool MostrarDescripcion = false;
    bool SeCambioAreaDescripcion = false;
    TRectangulo RectDescripcion;

    /// Unless the user moved it, the description area follows the sector's rectangle.
    virtual void RestablecerAreaDescripcion();
    TPropiedadesSector PropiedadesSector() const;
    /// Corners (origin first), name label, look, selection, description area, name and text.
    void Asignar(const TSector& Otro);
    /// On the resize grip: the triangle with 11-pixel legs in the bottom-right corner.
    bool EnCuadroDeSeleccion(TPunto Punto) const;

    std::optional<TRegion> ObtenerRegion() const override;
    void Pintar(TLienzo& Canvas, float Zoom, bool VerificarAreaCliente, bool Borrando) override;

    /// The model record, then with project data the graphic block and the sector's own 55
    /// bytes; a description area of four zeros is the sector's rectangle.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

private:
    void DibujarNombreSector(TLienzo& Canvas, float Zoom, bool Borrando);
    void DibujarDescripcion(TLienzo& Canvas, float Zoom, bool Borrando);
};

/// The project's sectors.
class TListaSector : public TListaElementos {
public:
    TSector* Sector(int Index) const;
    /// Whatever the kind code, a sector read from S.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override;
    /// The first sector whose region holds the point; a sector without shape is never found.
    TSector* EnSector(int32_t X, int32_t Y) const;
};
