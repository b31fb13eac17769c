#pragma once

// "ESTABLECER FIS": the editor of the fuzzy system a fuzzy element carries. It changes the
// system in place; the element dialog that opens it keeps a snapshot and restores it on
// Cancel. Pages: the general page (operators, input and output trees, related elements), the
// variable page (variables, sets, fuzzifier, plots), the rule page (rule list and builder), the
// step-by-step page (one run on chosen inputs, every stage shown) and the graphs page (the
// control surface of one output over two inputs, or a cut through it).

#include "Fis/UPasoAPasoFis.h"
#include "Principal/UFormBaseCerrar.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QScrollBar;
class TPanelGrafica3d;
struct TMensaje;
struct TSuperficieFis;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TConjunto;
class TFIS;
class TFormCrearFuncionMembrecia;
class TGeneradorDeReglas;
class TGraficasFis;
class TVariableLinguistica;

/// "Elimininar variable linguistica": asks before a variable goes.
class TFormEliminarVariableLinguistica : public TFormBaseCerrar {
    Q_OBJECT

public:
    explicit TFormEliminarVariableLinguistica(QWidget* Padre = nullptr);
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
};

class TFormContenedorEditorFis : public TFormBaseCerrar {
    Q_OBJECT

public:
    /// The help topics of the pages, in page order.
    static constexpr int32_t kContextosAyuda[] = {2004, 2008, 2013, 2016, 2019};
    enum TPagina { pgGeneral, pgVariables, pgReglas, pgPasoAPaso, pgGraficas };

    explicit TFormContenedorEditorFis(QWidget* Padre = nullptr);
    ~TFormContenedorEditorFis() override;

    TFIS* ComponenteFis() const { return FIS; }
    /// The system edited in place (borrowed).
    void SetComponenteFis(TFIS* Fis) { FIS = Fis; }
    /// Copies the nodes of the element dialog's tree of related elements.
    void SetTVElemRel(const QTreeWidget* Arbol);

    /// Fills every page from the system.
    void ActualizarEditor();
    /// The variable shown on the variable page; nullptr when none.
    TVariableLinguistica* VariableLinguisticaEnEdicion() const;

    // The frame
    QTabWidget* General;
    QPushButton* BBAceptar;
    QPushButton* BBCancelar;
    QPushButton* BBAyuda;

    // The general page
    QComboBox* operadorInterseccion;
    QComboBox* operadorUnion;
    QComboBox* operadorImplicacion;
    QComboBox* operadorComplemento;
    QComboBox* operadorAgregacion;
    QComboBox* listaDeborrosificador;
    QTreeWidget* EntradasFis;
    QTreeWidget* SalidasFis;
    QTreeWidget* FTVElemRel;
    QPushButton* BNuevaEntrada;
    QPushButton* BNuevaSalida;

    // The variable page
    QRadioButton* RBEntrada;
    QRadioButton* RBSalida;
    QLabel* TipoVarLingu;
    QComboBox* ListanombreVariableLinguistica;
    QLineEdit* nombreVariableLinguistica;
    QLineEdit* dominioVariableLinguistica;
    QPushButton* BEstablecerDifusor;
    TGraficasFis* graficaDifusor;
    QLineEdit* EditNombreConjunto;
    QLineEdit* EditparametrosConjunto;
    QComboBox* listaFuncionMembrecia;
    QComboBox* listaDeConjuntos;
    QComboBox* ColoresConjunto;
    QPushButton* BAgregarConjunto;
    QPushButton* ButtonElimininarConjunto;
    QPushButton* BFuncion;
    TGraficasFis* graficaVariableLin;
    QPushButton* BNuevaVariableEntrada;
    QPushButton* BNuevaVariableSalida;
    QPushButton* BEliminarVariable;
    QPushButton* BModificarVariable;

    // The rule page
    QLineEdit* EditRegla;
    QLineEdit* EditPesoRegla;
    QPushButton* BAgregarRegla;
    QPushButton* BEliminarRegla;
    QPushButton* BModificarRegla;
    QRadioButton* RBY;
    QRadioButton* RBO;
    QListWidget* ListDeReglas;
    TGeneradorDeReglas* GeneradorDeReglas;

    // The step-by-step page
    QTreeWidget* TvWlistaPertenencia;
    QListWidget* ListaDeHechos;
    QLineEdit* PPEditValoresEntrada;
    QPushButton* BValoresEntrada;
    QListWidget* ListaDeSalidas;
    TGraficasFis* grVariableLin;
    QListWidget* listaReglasActivas;
    QLineEdit* PasoPaso_EditPesoRegla;
    TGraficasFis* FgraficaReglas;
    TGraficasFis* FgraficaAgregacionRegla;
    QPushButton* BLimpiarGraficaRegla;
    QPushButton* BLimpiarGraficaAgregacion;
    QPushButton* BJugar;
    QAction* AValor;
    QAction* AVerGrafica;

    // The graphs page
    QProgressBar* FlatGauge1;
    TPanelGrafica3d* Plot3D1;
    QLabel* HojaGraficaLabelEJEX;
    QLabel* HojaGraficaLabelEJEY;
    QComboBox* HojaGraficaEjeX;
    QComboBox* HojaGraficaEjeY;
    QComboBox* HojaGraficaEjeSalida;
    QCheckBox* CBVerContorno;
    TGraficasFis* FgraficaContorno;
    QLabel* HojaGraficaLabelValor;
    QScrollBar* HojaGraficaScrollBarCambiarTamagno;
    QGroupBox* GBCorte;
    QRadioButton* RBCorteX;
    QRadioButton* RBCorteY;
    QLineEdit* HojaGraficaEditValor;
    QPushButton* HojaGraficaButton3D;
    QLineEdit* HojaGraficaEditValoresVariables;
    QPushButton* BParar;
    QRadioButton* RBMover;
    QRadioButton* RBRotar;

    /// The crisp inputs of the step-by-step run, in input order.
    const TListaUnidad& ListaHechos() const { return FlistaHechos; }
    /// The last run of the step-by-step page.
    const TPasoFis& UltimoPaso() const { return FPaso; }
    /// "Jugar": runs the system on the step-by-step inputs and shows every stage. Decir: a
    /// failure is shown; the refresh's own run says nothing of a system still being built.
    void Jugar(bool Decir = true);

protected:
    void showEvent(QShowEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    /// A surface being drawn is stopped however the window closes.
    void done(int Resultado) override;

private:
    QWidget* CrearPaginaGeneral();
    QWidget* CrearPaginaVariables();
    void LlenarOperadores();
    void CambioOperador(QComboBox* Combo);
    void LlenarArboles();
    void ArbolDobleClic(QTreeWidgetItem* Item, bool Entradas);
    void RelacionadoDobleClic(QTreeWidgetItem* Item);
    /// The input named as a related element, added with the defaults of a new input when it
    /// is not there yet, shown on the variable page.
    void HacerEntrada(const QString& Nombre);
    void NuevaVariable(bool Entrada);
    /// The help topic of the page shown.
    int32_t ContextoAyudaPagina() const;
    /// Makes that variable the one in edit and shows it on the variable page after a refresh.
    void MostrarVariable(const std::string& Nombre, bool Entrada);
    /// The names the related elements offer as inputs.
    std::vector<std::string> NombresRelacionados() const;
    /// "&Aceptar": what the system lacks to run in the model is said, and the user may keep it.
    void AceptarClick();

    // The variable page (UFormContenedorEditorFisVariables.cpp)
    void LlenarComboVariables();
    void CargarEntradaCombo(int Indice);
    void CargarPaginaVariable();
    void CargarConjunto(int Indice);
    void CambioVariableEditada();
    void ModificarVariable();
    void EliminarVariable();
    void CambioConjuntoEditado(bool CambioTipo);
    void AgregarConjuntoClick();
    /// Whether the set may be made as typed: a set with no sense over the variable's universe
    /// is named, and made only when the user accepts it.
    bool AceptarConjunto(const std::string& Tipo, const std::string& Parametros,
                         const std::string& Nombre) const;
    void BotonDobleClick();
    void FuncionClick();
    void DifusorClick();
    void DibujarDifusor();
    void ColorConjunto(int Indice);
    void PulsarSerie(int Serie, double X);
    void MoverRaton(double X, Qt::MouseButtons Botones);
    void SoltarRaton();
    void MostrarError(const std::exception& Error) const;

    // The rule page (UFormContenedorEditorFisReglas.cpp)
    QWidget* CrearPaginaReglas();
    void LlenarGenerador();
    void LlenarListaReglas();
    void CargarRegla(int Indice);
    void CambioGenerador();
    void AgregarReglaClick();
    void ModificarReglaClick();
    void EliminarReglaClick();

    // The step-by-step page (UFormContenedorEditorFisPasoAPaso.cpp)
    QWidget* CrearPaginaPasoAPaso();
    void ReiniciarEntradas();
    void LlenarListaHechos();
    void MostrarEntrada(int Indice);
    void MostrarSalida(int Indice);
    void DibujarAgregacion(int Indice);
    void MarcarSalida(int Indice);
    void MostrarReglaActiva(int Indice);
    void ValoresEditados();
    void ValoresDialogo();

    // The graphs page (UFormContenedorEditorFisGraficas.cpp)
    QWidget* CrearPaginaGraficas();
    void LlenarEjes();
    void VerContornoClick();
    void Grafica3DClick();
    /// The graphs page draws what its combos choose as soon as it shows, saying nothing when
    /// the system cannot be drawn yet.
    void DibujarAlMostrar();
    void DibujarCorte(const std::string& X, const std::string& Y, const std::string& S,
                      const std::string& Quietas);
    void DibujarSuperficie(const std::string& X, const std::string& Y, const std::string& S,
                           const std::string& Quietas);
    void ProgresoSuperficie(const TMensaje& M);
    void SuperficieTerminada(const TSuperficieFis& S);
    /// "Parar": the mode button back, "Parar" off, the surface told to stop.
    void PararGrafica();

    TFIS* FIS = nullptr;
    std::string FNombreEnEdicion;  // the variable in edit, found by name and kind
    bool FEntradaEnEdicion = true;
    std::string FConjuntoEnEdicion;  // the set being dragged
    bool editarConjunto = false;
    bool FEsPuntoEspecial = false;
    int puntoOriginal = -1;
    double puntoAnterior = 0;
    bool FLlenando = false;
    std::unique_ptr<TFormCrearFuncionMembrecia> FformCrearFuncion;
    TListaUnidad FlistaHechos;
    bool FHechosDados = false;
    bool FDibujoCallado = false;  // the drawing under way was started by showing the page  // the inputs were typed or given in the dialog
    std::string PPValoresEntrada;
    TPasoFis FPaso;
};
