#pragma once
// The editing controller of an influence diagram: hit tests and selection over its three
// lists, every change as a command of its own, the clipboard, the influence stream, and the
// saved state reported through OnMensaje. It draws nothing.

#include "Comunes/UMensaje.h"
#include "Comunes/UObjeto.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UOrden.h"
#include "Editor/UOrdenesArrastre.h"
#include "Editor/UOrdenesEdicion.h"
#include "Editor/UOrdenesSector.h"
#include "Editor/USeleccionDiagrama.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TCopiarPegarInfluencias;
class TCreadorElementosI;
class TDatosEnMemoria;
class TDatosProyectoInfluencia;
class TLineaInfluencia;
class TListaElementosInfluencia;
class TOrdenArrastrarLineaInfluencia;
class TOrdenArrastrarSectorI;
class TSectorInfluencia;

class TManejadorElementosInfluencias : public TObjeto, public ISectoresDiagrama {
public:
    /// At most this many commands are kept.
    static constexpr int kMaximoOrdenes = 10;

    TManejadorElementosInfluencias();
    ~TManejadorElementosInfluencias() override;
    TManejadorElementosInfluencias(const TManejadorElementosInfluencias&) = delete;
    TManejadorElementosInfluencias& operator=(const TManejadorElementosInfluencias&) = delete;

    /// Not owned; handed to the factory and the clipboard. A gesture in progress ends here.
    TDatosProyectoInfluencia* DatosProyecto() const { return FDatosProyecto; }
    void SetDatosProyecto(TDatosProyectoInfluencia* Valor);
    /// Message 5: 2 when a change is recorded, 1 after a save or a load; nothing while unset.
    void SetOnMensaje(TEventoMensaje Valor) { FMensaje = std::move(Valor); }

    /// The commands recorded, oldest first; the diagram offers no undo, they are kept only as
    /// the history of what was done.
    const TListaOrdenes& ListaOrdenes() const { return FListaOrdenes; }

    // Hit tests and selection (diagram units) ------------------------------------------------

    /// A node, else a line, else a sector under the point; nullptr.
    TObjeto* ClicEncimaDeI(int32_t X, int32_t Y) const;
    bool SeleccionEnPuntoI(TElemento*& Elemento, TPunto Punto);
    /// True when the diagram must be painted again.
    bool EjecuteSeleccion(TObjeto* Elemento, TShiftState TeclasPresionadas);
    void SeleccioneEnCuadro(const TRectangulo& Cuadro);
    /// Every node; lines and sectors keep their state.
    void SeleccionarTodoI();
    void DeSeleccionarTodoI();
    int NumeroSeleccionados() const;
    bool BordeDeSectorSeleccionado(int32_t X, int32_t Y, TSector*& Sector) const override;
    /// The first selected line one of whose handles holds the point.
    bool BordeDeLineaSeleccionadoInfluencia(int32_t X, int32_t Y, TLinea*& Linea,
                                            TCuadroLinea& Cuadro) const;
    /// The first selected line, when one is (its handles not under the point).
    TLineaInfluencia* LineaSeleccionada() const;
    /// The whole diagram grown by 5 on every side; (-5, -5, 5, 5) when empty.
    TRectangulo CalcularDimesionMaxima() const;

    // Editing -------------------------------------------------------------------------------

    /// Deselects everything, then the node of kind Tipo at (X, Y); nullptr when none was made.
    TObjeto* CrearElementoI(TTipoElemento Tipo, int32_t X, int32_t Y);
    /// One step of a line drag (the press starts it, the release records it). The answer is
    /// the dragged line: at the release the line added, nullptr when none was.
    TLineaInfluencia* ArrastrarLineaInfluencia(int32_t X, int32_t Y, TEstadoArrastre Estado,
                                               bool SiEncimaCree);
    /// Whether the last line drag ended in a line from a node to itself.
    bool EsAutoInfluencia() const { return FEsAutoinfluencia; }
    /// One step of a sector drag; the dragged sector is selected.
    TSectorInfluencia* ArrastrarSector(int32_t X, int32_t Y, TEstadoArrastre Estado);
    /// What the last drag step answered, for the editor to erase before the next step.
    TObjeto* UltimoObjetoArrastrado() const { return FUltimoObjetoArrastrado; }
    /// One step of resizing a sector by its grip.
    void CambiarTamanoSector(TSector* CualSector, int32_t X, int32_t Y, TCuando Cuando) override;
    /// Reshapes a line by one of its handles at once.
    void CambiarFormaLinea(TLinea* Linea, TCuadroLinea Donde, int32_t X, int32_t Y);
    /// Moves the selected nodes and sectors; nothing recorded when nothing is selected.
    void MoverSeleccionI(int32_t CuantoX, int32_t CuantoY);
    /// Deletes the selection; nothing recorded when nothing is selected.
    void EliminarSeleccionInfluencia();
    /// True at once for the same name. A node's name must be a free, valid identifier (case
    /// ignored, no built-in or library name): otherwise message 1016 and false. Any text suits
    /// a sector. The definitions that read the node and its clones follow the new name.
    bool CambiarNombreI(TElemento* Elemento, const std::string& NuevoNombre);
    /// Applies a format to the nodes; their lines are fitted to the new outlines.
    void CambiarFormatoElementos(const std::vector<TElemento*>& Elementos,
                                 const TFormatoElementos& Formato);
    void CambiarDescripcionSector(TSector* Sector, const std::string& Descripcion);
    void Copiar();
    /// The same as Copiar: the editor deletes the selection afterwards.
    void Cortar();
    void Pegar();

    // Sector style: the value all selected sectors share, else the stored one (the shape reads
    // dtNinguno when selected sectors differ). Writing stores it and applies it to the
    // selected sectors. New sectors keep their own look whatever is stored.

    TColor ColorSector() const override;
    void SetColorSector(TColor Valor) override;
    TDrawingTool FormaSectorSector() const override;
    void SetFormaSectorSector(TDrawingTool Valor) override;
    TEstiloPluma TipoPlumaSector() const override;
    void SetTipoPlumaSector(TEstiloPluma Valor) override;
    int32_t AnchoPlumaSector() const override;
    void SetAnchoPlumaSector(int32_t Valor) override;
    /// The look new sectors get: solid black pen of width 1, rounded rectangle.
    const TPropiedadesSector& PropiedadesSector() const { return FPropiedadesNuevos; }

    // Persistence ---------------------------------------------------------------------------

    /// The influence stream; success sends message 5 with 1.
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio);
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio);
    bool Guardar(const std::filesystem::path& Archivo);

    TCreadorElementosI& CreadorElementos() { return *FCreadorElementos; }
    TCopiarPegarInfluencias& CopiarPegar() { return *FCopiarPegar; }

private:
    TListasDiagrama Listas() const;
    void EnviarMensaje(int32_t ID, int32_t Parametro1);
    /// Records a command that changed the diagram: message 5 with 2, then the history (the
    /// oldest leaves past kMaximoOrdenes).
    void AgregarOrden(std::unique_ptr<TOrden> Orden);
    void TerminarGestos();

    TListaOrdenes FListaOrdenes;
    TDatosProyectoInfluencia* FDatosProyecto = nullptr;
    std::unique_ptr<TCreadorElementosI> FCreadorElementos;
    std::unique_ptr<TCopiarPegarInfluencias> FCopiarPegar;
    TPropiedadesSector FPropiedadesSector;
    TPropiedadesSector FPropiedadesNuevos;
    TEventoMensaje FMensaje;
    bool FEsAutoinfluencia = false;
    TObjeto* FUltimoObjetoArrastrado = nullptr;
    std::unique_ptr<TOrdenArrastrarLineaInfluencia> FOrdenArrastrarLinea;
    std::unique_ptr<TOrdenArrastrarSectorI> FOrdenArrastrarSector;
    std::unique_ptr<TOrdenMoverSector> FOrdenMoverSector;
};
