#pragma once

// The editing controller of one stock-and-flow diagram: every change the user makes goes through
// it as a command that it runs and keeps for undo and redo; it answers hit tests and selection
// requests, checks the equations after each change and reports to its owner through OnMensaje.
// It draws nothing: the objects it creates or drags are handed back for the editor to paint.

#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"
#include "Comunes/UUtilidades.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzo.h"
#include "Editor/UOrden.h"
#include "Editor/UOrdenesArrastre.h"
#include "Editor/UOrdenesEdicion.h"
#include "Editor/UOrdenesSector.h"
#include "Editor/USeleccionDiagrama.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TCopiarPegar;
class TCreadorElementos;
class TDatosEnMemoria;
class TDatosProyecto;
class TEscenario;
class TLinea;
class TManejadorEvaluacion;
enum class TErrorCarga : uint8_t;


class TManejadorElementos : public TObjeto, public ISectoresDiagrama {
public:
    /// At most this many commands can be undone.
    static constexpr int kMaximoDeshacer = 10;

    /// Empty lists, the default sector look, its own factory and check-mode evaluation manager.
    /// The project data is attached afterwards.
    TManejadorElementos();
    ~TManejadorElementos() override;
    TManejadorElementos(const TManejadorElementos&) = delete;
    TManejadorElementos& operator=(const TManejadorElementos&) = delete;

    /// The model worked on (not owned); setting it hands it to the factory and the clipboard.
    TDatosProyecto* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TDatosProyecto* Valor);
    /// Message 5 (1 saved, 2 modified), 6 (scenarios re-checked), 11 (undo and redo counts);
    /// nothing is sent while unset.
    const TEventoMensaje& OnMensaje() const { return FMensaje; }
    void SetOnMensaje(TEventoMensaje Valor) { FMensaje = std::move(Valor); }

    // Lists ---------------------------------------------------------------------------------

    const TListaOrdenes& ListaOrdenesDeshacer() const { return FListaOrdenesDeshacer; }
    const TListaOrdenes& ListaOrdenesRehacer() const { return FListaOrdenesRehacer; }
    /// Undoes the last command; a failure shows 1048 and empties both lists.
    void DesHacer();
    /// Runs the last undone command again; a failure shows 1049 and empties both lists.
    void ReHacer();
    /// Message 11 with the two list lengths.
    void EnviarMensajeOrdenes();
    /// Between these two calls every command recorded joins one group, filed at the end as a
    /// single step of undo (nothing is filed when none joined). They do not nest.
    void IniciarGrupo();
    void TerminarGrupo();

    // Creating ------------------------------------------------------------------------------

    /// An element of Tipo clicked at (X, Y) (model pixels); nullptr when the factory refuses
    /// the kind or a clone is clicked on empty space. The caller selects and paints it.
    TObjeto* CrearElemento(TTipoElemento Tipo, int32_t X, int32_t Y);
    /// A material delay with its output flow.
    TObjeto* CrearRetardoMaterial(int32_t X, int32_t Y);
    /// One step of a drag that creates a flow, a link or a sector; the press creates the
    /// command, the release records it. The answer is the dragged object; at a link's release,
    /// nullptr when it created no link (over nothing, refused): that link is gone.
    /// Cerca, when given, limits the elements the step looks under (X, Y) among (as for
    /// ClicEncimaDe): a step of a gesture asks the painter's grid, not every element.
    TFlujo* ArrastrarFlujo(int32_t X, int32_t Y, TEstadoArrastre EstadoArrastre,
                           const TCercanos* Cerca = nullptr);
    TLinea* ArrastrarLinea(int32_t X, int32_t Y, TEstadoArrastre EstadoArrastre,
                           bool SiEncimaCree, const TCercanos* Cerca = nullptr);
    TSector* ArrastrarSector(int32_t X, int32_t Y, TEstadoArrastre EstadoArrastre);
    /// What the last drag step answered, for the editor to erase before the next step.
    TObjeto* UltimoObjetoArrastrado() const { return FUltimoObjetoArrastrado; }

    // Moving and reshaping ------------------------------------------------------------------

    /// Moves the selected elements and sectors (links follow their elements); nothing is
    /// recorded when nothing is selected.
    void MoverSeleccion(int32_t CuantoX, int32_t CuantoY);
    /// One step of dragging an end of a flow's pipe; the release records it.
    void MoverNube(TNube* CualNube, TCuadroEnNube Donde, int32_t X, int32_t Y, TCuando Cuando);
    /// One step of dragging a sector's grip; the release records it.
    void CambiarTamanoSector(TSector* CualSector, int32_t X, int32_t Y, TCuando Cuando) override;
    /// Reshapes a link by one of its handles at once; not undoable. Nothing unless CualLinea
    /// is a TLinea.
    void CambiarFormaLinea(TObjeto* CualLinea, TCuadroLinea Donde, int32_t X, int32_t Y);
    /// The link's default curve again: its ends on the line between its elements' centres and
    /// its tangents computed, as a new link has them. Not undoable, as a drag of its handles.
    void RestablecerFormaLinea(TLinea* Linea);
    /// Applies a link's four stored control points again after its elements changed size.
    void ArreglarLineaEnEditor(TLinea* Cual_Linea);
    /// Attaches a level's flows again after its size changed, then centres them.
    void ArreglarNivelEnEditor(TNivel* Cual_Nivel);

    // Changing ------------------------------------------------------------------------------

    /// True at once for the same name; false, with message 1016, for a name the model refuses
    /// (any name suits a sector).
    bool CambiarNombre(TElemento* Elemento, const std::string& NuevoNombre);
    /// The element dialog's "Establecer": records the change and answers whether the element's
    /// equation now checks.
    bool CambiarPropiedadesElemento(TElemento* CualElemento, const std::string& CualDescripccion,
                                    const std::string& CualDefinicion, int32_t Dimension,
                                    TModoDefinicion EsTablaoFuncion, TEscenario* Escenario,
                                    const std::string& CualUnidades);
    void CambiarPropiedadesFujo(TFlujo* Flujo, bool Normal, bool Horizontal);
    void CambiarDescripcionSector(TSector* Sector, const std::string& Descripcion);
    /// Applies a format to the elements in their order; their links and flows are fitted again.
    void CambiarFormatoElementos(const std::vector<TElemento*>& ListaElementos,
                                 const TFormatoElementos& AFormato);
    void EliminarSeleccion();
    /// Copy and cut put the selection on the clipboard and remove nothing; neither can be
    /// undone. The editor completes a cut with EliminarSeleccion.
    void Copiar();
    void Cortar();
    void Pegar();

    // Selection and hit tests ---------------------------------------------------------------

    /// The object under the point: a flow's pipe, then an element, a link, a sector; nullptr.
    /// Cerca, when given, limits the elements and links looked at.
    TObjeto* ClicEncimaDe(int32_t X, int32_t Y, const TCercanos* Cerca = nullptr) const;
    /// Elemento := the element under the point, selected alone unless it was selected; true
    /// when an element with a graphic state is there.
    bool SeleccionEnPunto(TElemento*& Elemento, TPunto Punto);
    /// The arrow tool's click on Elemento (nullptr: empty space); true when the diagram must
    /// be painted again.
    bool EjecuteSeleccion(TObjeto* Elemento, TShiftState TeclasPresionadas);
    /// Adds to the selection every element, link and sector lying wholly inside Cuadro (two
    /// corners, in any order).
    void SeleccioneEnCuadro(TRectangulo Cuadro, TShiftState TeclasPresionadas);
    /// Every element and sector; links keep their state.
    void SeleccionarTodo();
    void DeSeleccionarTodo();
    bool EstaSeleccionadoElemento(TObjeto* Elemento) const;
    /// Selected elements, sectors and links.
    int NumeroSeleccionados() const;
    /// The first selected link one of whose handles holds the point.
    bool BordeDeLineaSeleccionado(int32_t X, int32_t Y, TLinea*& Linea,
                                  TCuadroLinea& CuadroLinea) const;
    /// The first selected sector whose grip holds the point.
    bool BordeDeSectorSeleccionado(int32_t X, int32_t Y, TSector*& Sector) const override;
    /// The whole diagram's extent grown by 5 on every side; (-5, -5, 5, 5) when empty.
    void CalcularDimesionMaxima(TRectangulo& Rectangulo) const;

    // Sector style: the value all selected sectors share, else the stored default (the shape
    // reads dtNinguno when selected sectors differ). Writing stores the default and applies it
    // to the selected sectors; not undoable.

    TEstiloPluma TipoPlumaSector() const override;
    void SetTipoPlumaSector(TEstiloPluma Valor) override;
    int32_t AnchoPlumaSector() const override;
    void SetAnchoPlumaSector(int32_t Valor) override;
    TDrawingTool FormaSectorSector() const override;
    void SetFormaSectorSector(TDrawingTool Valor) override;
    TColor ColorSector() const override;
    void SetColorSector(TColor Valor) override;
    /// The look given to new sectors.
    const TPropiedadesSector& PropiedadesSector() const { return FPropiedadesSector; }

    // Verification and scenarios ------------------------------------------------------------

    /// Whether the element's equation checks (test values in place of its feeders); never
    /// raises. AsignarValores rebinds its evaluation element first.
    bool VerificarElemento(TElemento* Elemento, bool AsignarValores);
    /// Checks every element, setting its ElemOk (a clone takes its original's); then, when
    /// asked, CheckEscenarios.
    void VerificarElementos(bool CheckearEscenarios);
    /// Gives the elements Escenario's definitions (when given) and checks them all.
    void SeleccionarEscenario(TEscenario* Escenario);
    /// Checks every scenario in turn, setting its EsValido, then message 6; the scenario
    /// selected before is selected again.
    void CheckEscenarios();
    TEscenario* EscenarioActual() const { return FEscenarioActual; }

    // Files ---------------------------------------------------------------------------------

    /// Load or save through the project data; success sends message 5 with 1. Saving checks
    /// every element afterwards. Error, when given, tells why a load failed.
    bool Abrir(const std::filesystem::path& Archivo, TErrorCarga* Error = nullptr);
    bool CargarDesdeEspacio(TDatosEnMemoria& Cual_Espacio, TErrorCarga* Error = nullptr);
    bool Guardar(const std::filesystem::path& Archivo);
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio);

    TCreadorElementos& CreadorElementos() { return *FCreadorElementos; }
    TManejadorEvaluacion& ManejadorEvaluacion() { return *FManejadorEvaluacion; }

protected:
    /// Records a command that has just run: undoable ones go to the undo list (the oldest
    /// leaves past kMaximoDeshacer), the others are freed.
    void AgregarOrden(std::unique_ptr<TOrden> Orden);

private:
    void EnviarMensaje(int32_t ID, int32_t Parametro1, int32_t Parametro2);
    void VaciarListas();
    /// The last step of a gesture: a command that changed nothing (a link released over
    /// nothing or refused, nothing selected) is freed unrecorded, the diagram unchanged.
    void Registrar(std::unique_ptr<TOrden> Orden);
    /// Runs one drag step of Orden (created by the press; nothing without one).
    template <class TOrdenDrag>
    void PasoArrastre(std::unique_ptr<TOrdenDrag>& Orden, int32_t X, int32_t Y,
                      TEstadoArrastre Estado, const TCercanos* Cerca = nullptr);

    // The equation check (see the .cpp).
    struct TResultadoComprobacion {
        std::string Definicion;
        bool Correcto;
    };
    /// The manager's elements built again from the model, not yet evaluated; false without a
    /// model.
    bool Reconstruir();
    void Construir(const TListaElementosDinamico& Lista);
    /// Every element's flag for its current definition, a clone's from its original.
    void ComprobarElementos();
    bool Comprobar(TElemento* Elemento);
    void ComprobarEscenarios();
    void AplicarEscenario(TEscenario* Escenario);
    void OlvidarResultados();

    TListaOrdenes FListaOrdenesDeshacer;
    TListaOrdenes FListaOrdenesRehacer;
    std::unique_ptr<TOrdenGrupo> FGrupo; // while a group is open
    TDatosProyecto* FDatosProyecto = nullptr;
    std::unique_ptr<TCreadorElementos> FCreadorElementos;
    TPropiedadesSector FPropiedadesSector;
    TEventoMensaje FMensaje;
    std::unique_ptr<TManejadorEvaluacion> FManejadorEvaluacion;
    std::unique_ptr<TCopiarPegar> FCopiarPegar;
    // The gestures in progress, nullptr between them.
    std::unique_ptr<TOrdenArrastrarLinea> FOrdenArrastrarLinea;
    std::unique_ptr<TOrdenArrastrarFlujo> FOrdenArrastrarFlujo;
    std::unique_ptr<TOrdenArrastrarSector> FOrdenArrastrarSector;
    std::unique_ptr<TOrdenMoverSector> FOrdenMoverSector;
    std::unique_ptr<TOrdenMoverNube> FOrdenMoverNube;
    TEscenario* FEscenarioActual = nullptr;
    TObjeto* FUltimoObjetoArrastrado = nullptr;
    /// Within one check: each element's outcome per definition, and the definition its
    /// evaluation element holds.
    std::unordered_map<const TElemento*, std::vector<TResultadoComprobacion>> FResultados;
    std::unordered_map<const TElemento*, std::string> FDefinicionEvaluada;
};
