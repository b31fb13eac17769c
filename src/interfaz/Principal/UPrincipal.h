#pragma once

#include "Comunes/UMensaje.h"
#include "Principal/UVentanasProyecto.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TManejadorMenu;
class TManejadorProyectos;
class Tpenstylecombo;
class Tpenwidthcombo;

/// The main window's modal dialogs besides the project's: colour, export file and zoom.
class IServicioDialogosPrincipal : public IServicioDialogos {
public:
    /// A colour (0x00BBGGRR) or nothing when cancelled.
    virtual std::optional<uint32_t> ElegirColor(uint32_t Inicial) = 0;
    /// An export file with the chosen filter's number from 1; empty when cancelled.
    virtual std::filesystem::path ArchivoExportar(const QString& Titulo, const QStringList& Filtros,
                                                  int& IndiceFiltro) = 0;
    /// The zoom dialog ("Cambiar Zoom", 25 to 400 %); nothing when cancelled.
    virtual std::optional<int> PedirZoom(int Porcentaje) = 0;
};

/// The dialogs of the program: message boxes and file dialogs of Qt.
class TServicioDialogosQt : public IServicioDialogosPrincipal {
public:
    explicit TServicioDialogosQt(QWidget* Padre) : FPadre(Padre) {}
    TRespuesta Preguntar(const std::string& Texto, bool ConCancelar) override;
    std::filesystem::path GuardarProyectoComo(const QString& Sugerido) override;
    std::filesystem::path AbrirProyecto() override;
    std::filesystem::path AbrirImagen() override;
    std::optional<uint32_t> ElegirColor(uint32_t Inicial) override;
    std::filesystem::path ArchivoExportar(const QString& Titulo, const QStringList& Filtros,
                                          int& IndiceFiltro) override;
    std::optional<int> PedirZoom(int Porcentaje) override;

private:
    QWidget* FPadre;
};

/// The application: anything a handler throws into the event loop becomes message 1055.
class TAplicacion : public QApplication {
public:
    TAplicacion(int& argc, char** argv);
    bool notify(QObject* Receptor, QEvent* Evento) override;
};

/// Reports an exception that reached the event loop: message 1055 with its text.
void ManejarExcepcion(const std::string& Mensaje);

/// Shows the start-up picture for Milisegundos (0: not at all), serving events meanwhile.
void MostrarPresentacion(int Milisegundos);

/// The interface language as the settings file holds it: "Español" selects Spanish, whether
/// the file was written in Windows-1252 or in UTF-8; anything else selects English.
bool IdiomaEsEspanol(const std::string& Valor);

/// The main window: menus, tool bars, the child-window area holding the projects' windows, the
/// status bar, and the dispatch of the messages the projects send back.
class TFormPrincipal : public QMainWindow, public IAreaVentanas {
public:
    /// Fabrica makes the projects' windows; Dialogos (nullptr: Qt's own) answers the modal
    /// questions; ArchivoMenus is the recent-files settings file (empty: the user's).
    TFormPrincipal(TFabricaVentanasProyecto& Fabrica, IServicioDialogosPrincipal* Dialogos = nullptr,
                   const QString& ArchivoMenus = {});
    ~TFormPrincipal() override;

    TManejadorProyectos& Tarvesino() const { return *FTarvesino; }
    /// The action of a menu item or tool button by its name; nullptr when there is none.
    QAction* Accion(const QString& Nombre) const;
    QMenu* Menu(const QString& Nombre) const;
    QToolBar* BarraHerramientas(const QString& Nombre) const;
    QLabel* PanelEstado(int Indice) const;
    QComboBox* ComboEscenarioBM() const { return FCBEscenarioBM; }
    QComboBox* ComboEscenario() const { return FCBEscenario; }
    QMdiArea* AreaHijas() const { return FArea; }
    bool ControlActivado() const { return FControlActivado; }
    int TipoVentana() const { return FTipoVentana; }
    const std::string& Idioma() const { return FIdioma; }

    /// Opens the command-line projects in order (once).
    void AbrirParametros(const QStringList& Archivos);
    /// Opens a project file and records it among the recent files when it gave a project.
    void AbrirArchivo(const std::filesystem::path& Archivo);
    /// The dispatcher of the projects' messages; from another thread, a copy is queued to the
    /// window's thread.
    void RecibirMensaje(TMensaje& Mensaje);

    // IAreaVentanas
    QWidget* VentanaActiva() const override;
    void Mostrar(QWidget* Ventana) override;
    void Activar(QWidget* Ventana) override;

    /// Tiles the child windows one above another (horizontal bands) or side by side.
    void MosaicoHorizontal();
    void MosaicoVertical();

protected:
    void closeEvent(QCloseEvent* Evento) override;
    void changeEvent(QEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    QAction* NuevaAccion(const QString& Nombre, const QString& Texto,
                         const QKeySequence& Atajo = {});
    void CrearAcciones();
    void CrearMenus();
    void CrearBarras();
    void CrearBarraEstado();

    void SeleccionElemento(int Tipo);
    void SeleccionElementoInf(int Tipo);
    void GuardarComo();
    void GuardarProyecto();
    void Exportar(bool Influencias, bool ComoTexto);
    void Ejecutar();
    void CambiarZoom();
    void ElegirIdioma(bool Espanol);
    void EjecutarUltimoArchivo(int Indice);
    void RegistrarReciente();

    void CambiarTipoVentana(int Tipo);
    void MostrarHerramienta(int Tipo);
    void ActualizarBotonesSimulacion();
    /// True when the "Animadores" list is the window in front: the commands of a result
    /// window have none to act on then.
    bool ListaAlFrente() const;
    /// The tips of the result window's commands: their own, or why the list in front stops them.
    void ExplicarOrdenesDeResultados(bool Lista);
    void ActualizarBotonesVista();
    void ActualizarEscenarios();
    void LlenarComboEscenarios(QComboBox* Combo);
    void ActualizarBarraSector(int Mostrar);
    void MostrarTextoEstado(const QString& Texto, int Panel);
    void ActualizarMenuEdicion();
    void ActualizarMenuEdicionInfluencias();
    void RefrescarEdicionActiva();
    void ActualizarMenuVentana();
    void SubVentanaActivada(QMdiSubWindow* Ventana);
    /// What names or acts on the window in front: the title (the program's name, and while a
    /// child is maximized the name of the one in front) and the maximized child's menu and
    /// buttons on the menu bar (shown only while that child is the one in front).
    void SeguirVentanaDelFrente();
    void CambioEstiloPluma();
    void CambioAnchoPluma();

    std::unique_ptr<IServicioDialogosPrincipal> FDialogosPropios;
    IServicioDialogosPrincipal* FDialogos;
    QMdiArea* FArea = nullptr;
    std::unique_ptr<TManejadorProyectos> FTarvesino;
    std::unique_ptr<TManejadorMenu> MMenus;
    std::map<QString, QAction*> FAcciones;
    std::map<QString, QMenu*> FMenus;
    std::map<QString, QToolBar*> FBarras;
    QActionGroup* FGrupoModelo = nullptr;
    QActionGroup* FGrupoInfluencias = nullptr;
    QActionGroup* FGrupoVistas = nullptr;
    QActionGroup* FGrupoVistasI = nullptr;
    QActionGroup* FGrupoFormas = nullptr;
    QComboBox* FCBEscenarioBM = nullptr;
    QComboBox* FCBEscenario = nullptr;
    Tpenstylecombo* PCsSector = nullptr;
    Tpenwidthcombo* PWcSector = nullptr;
    QLabel* FPaneles[4] = {};
    bool PuedeActualizarEscenario = true;
    bool AbrioParametros = false;
    bool FControlActivado = false;
    int FTipoVentana = 0;
    std::string FIdioma;
};

/// The export file with the suffix of what is written there: a name without one, or with one
/// that is not written, takes the chosen filter's (1 PNG, 2 BMP; text is always ".txt"); a
/// name with a written suffix keeps it and IndiceFiltro follows it.
std::filesystem::path ArchivoConSufijo(std::filesystem::path Archivo, bool ComoTexto,
                                       int& IndiceFiltro);

/// The influence relation the influence line tool creates: "Informacion" or "Material".
std::string& RelacionInfluencia();
