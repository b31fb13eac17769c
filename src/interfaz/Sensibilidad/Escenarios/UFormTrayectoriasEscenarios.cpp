/*
 * Builds the dialog that picks a variable, an X axis and a set of scenarios, plus the small prompt
 * for one position of a vector. The widgets only show state: Cargar fills FLogica first and then
 * copies its lists into the combos and list boxes, and the arrow buttons change FLogica and redraw
 * from it. Combo and list rows follow the order of FLogica's lists, so a row number is all that
 * travels back. EditarTrayectoriasEscenarios runs the whole cycle on a view: load, exec, and write
 * to the view only after acceptance.
 */
#include "Sensibilidad/Escenarios/UFormTrayectoriasEscenarios.h"

#include "Comunes/UDialogosQt.h"

#include "Animador/Componentes/Resultados/UFormTrayectorias.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UTextoQt.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "Sensibilidad/UVistasSensibilidad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kContextoAyuda = 1105;

// Auto-default is switched off because a push button in a QDialog has it on, and Enter would then
// press whichever button has the focus. With it off, Enter stays with the one button marked by
// setDefault.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setAutoDefault(false);
    return b;
}

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* l = new QLabel(Texto, Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TFormVectorSensibilidad::TFormVectorSensibilidad(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormVectorSensibilidad"));
    setWindowTitle(QStringLiteral("Vector de Variables"));
    auto* capas = new QVBoxLayout(this);
    Label1 = Etiqueta(this, "Label1",
                      QStringLiteral("Esta variable es un Vector, seleccione la posicion que desea "
                                     "graficar:"));
    Label1->setWordWrap(true);
    capas->addWidget(Label1);
    SEDimension = new QSpinBox(this);
    SEDimension->setObjectName(QStringLiteral("SEDimension"));
    // One position until the caller widens the range, so the value starts at 1 and is valid for
    // every later range 1..Dimension.
    SEDimension->setRange(1, 1);
    SEDimension->setValue(1);
    capas->addWidget(SEDimension);
    auto* fila = new QHBoxLayout();
    fila->addStretch(1);
    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("Cancelar"));
    fila->addWidget(BBAceptar);
    fila->addWidget(BBCancelar);
    capas->addLayout(fila);
    connect(BBAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    adjustSize();
}

// Runs the prompt modally and reads the spin box after it closes, while the form is still alive on
// the stack. With Dimension 5 the user can pick 1 to 5.
int32_t PreguntarPosicionSensibilidad(QWidget* Padre, int32_t Dimension)
{
    // Zero and negative dimensions also end here, so the range set below has at least two
    // positions.
    if (Dimension <= 1)
        return 1;
    TFormVectorSensibilidad f(Padre);
    f.SEDimension->setRange(1, Dimension);
    // The result of exec is ignored: Cancelar does not put back 1, it returns the number left in
    // the box, and the caller cannot tell the two buttons apart.
    f.exec();
    return f.SEDimension->value();
}

// The three widgets must exist before this call, since each pointer is used at once. Disabling
// stops only the user: code can still set and read the values, which is how Cargar and the accept
// step carry the 3-D flag and the Z axis through unchanged.
void DeshabilitarTerceraDimension(QCheckBox* CB3D, QLabel* Rotulo, QComboBox* CBEjeZ)
{
    const QString porQue = QStringLiteral(
        "Un análisis de sensibilidad dibuja cada corrida como una curva en dos dimensiones: "
        "la variable seleccionada sobre el eje X. No hay eje Z.");
    // The list type is spelled out because the three pointers have different classes and no common
    // type could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{CB3D, Rotulo, CBEjeZ}) {
        w->setEnabled(false);
        w->setToolTip(porQue);
    }
}

// ---------------------------------------------------------------------------------------------

TFormTrayectoriasEscenenarios::TFormTrayectoriasEscenenarios(QWidget* Padre)
    : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormTrayectoriasEscenarios"));
    setWindowTitle(QStringLiteral("Definir Trayectorias"));
    auto* capas = new QVBoxLayout(this);
    // The escape is the Windows-1252 byte of an accented letter, decoded by DeWin1252. A hex
    // escape swallows every hex digit after it, so a text where a letter from a to f follows would
    // have to be split into two literals.
    GBEscenarios = new QGroupBox(DeWin1252("An\xE1lisis por Escenarios"), this);
    GBEscenarios->setObjectName(QStringLiteral("GBEscenarios"));
    capas->addWidget(GBEscenarios, 1);
    auto* rejilla = new QGridLayout(GBEscenarios);

    STVarSeleccionada = Etiqueta(GBEscenarios, "STVarSeleccionada",
                                 QStringLiteral("&Variable Seleccionada"));
    CBVarSeleccionada = new QComboBox(GBEscenarios);
    CBVarSeleccionada->setObjectName(QStringLiteral("CBVarSeleccionada"));
    // The buddy makes the & letter of the label move the focus to the combo; without it the
    // shortcut would do nothing.
    STVarSeleccionada->setBuddy(CBVarSeleccionada);
    auto* variable = new QHBoxLayout();
    variable->addWidget(STVarSeleccionada);
    variable->addWidget(CBVarSeleccionada, 1);
    rejilla->addLayout(variable, 0, 0, 1, 3);

    STEscModelo = Etiqueta(GBEscenarios, "STEscModelo", QStringLiteral("&Escenarios "));
    LBEscModelo = new QListWidget(GBEscenarios);
    LBEscModelo->setObjectName(QStringLiteral("LBEscModelo"));
    STEscModelo->setBuddy(LBEscModelo);
    STEscSeleccinados = Etiqueta(GBEscenarios, "STEscSeleccinados",
                                 QStringLiteral("Escenarios &Seleccionados Eje (Y)"));
    LbEscSeleccionados = new QListWidget(GBEscenarios);
    LbEscSeleccionados->setObjectName(QStringLiteral("LbEscSeleccionados"));
    STEscSeleccinados->setBuddy(LbEscSeleccionados);
    // Minimum sizes come from the font, about 22 characters by 6 lines, so the lists grow with
    // larger fonts.
    const int ancho = fontMetrics().averageCharWidth() * 22;
    LBEscModelo->setMinimumSize(ancho, fontMetrics().height() * 6);
    LbEscSeleccionados->setMinimumSize(ancho, fontMetrics().height() * 6);

    auto* centro = new QVBoxLayout();
    centro->addStretch(1);
    BitBtn1 = Boton(GBEscenarios, "BitBtn1", QStringLiteral(">"));
    BitBtn3 = Boton(GBEscenarios, "BitBtn3", QStringLiteral(">>"));
    BitBtn2 = Boton(GBEscenarios, "BitBtn2", QStringLiteral("<"));
    BitBtn4 = Boton(GBEscenarios, "BitBtn4", QStringLiteral("<<"));
    // This order is the one on screen, and it does not follow the numbers in the names: 1 adds
    // one, 3 adds all, 2 removes one, 4 removes all.
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4})
        centro->addWidget(b);
    centro->addStretch(1);
    rejilla->addWidget(STEscModelo, 1, 0);
    rejilla->addWidget(STEscSeleccinados, 1, 2);
    rejilla->addWidget(LBEscModelo, 2, 0);
    rejilla->addLayout(centro, 2, 1);
    rejilla->addWidget(LbEscSeleccionados, 2, 2);

    auto* ejes = new QGridLayout();
    Label7 = Etiqueta(GBEscenarios, "Label7", QStringLiteral("Eje &X"));
    CBEjeX = new QComboBox(GBEscenarios);
    CBEjeX->setObjectName(QStringLiteral("CBEjeX"));
    Label7->setBuddy(CBEjeX);
    CB3D = new QCheckBox(QStringLiteral("Graficar en 3 dimensiones"), GBEscenarios);
    CB3D->setObjectName(QStringLiteral("CB3D"));
    Label8 = Etiqueta(GBEscenarios, "Label8", QStringLiteral("Eje Z"));
    CBEjeZ = new QComboBox(GBEscenarios);
    CBEjeZ->setObjectName(QStringLiteral("CBEjeZ"));
    DeshabilitarTerceraDimension(CB3D, Label8, CBEjeZ);
    ejes->addWidget(Label7, 0, 0);
    ejes->addWidget(CBEjeX, 0, 1);
    ejes->addWidget(CB3D, 0, 2);
    ejes->addWidget(Label8, 1, 0);
    ejes->addWidget(CBEjeZ, 1, 1);
    ejes->setColumnStretch(1, 1);
    rejilla->addLayout(ejes, 3, 0, 1, 3);

    auto* fila = new QHBoxLayout();
    BBGrafica = Boton(this, "BBGrafica", QStringLiteral("&Grafica"));
    BBVariable = Boton(this, "BBVariable", QStringLiteral("&Variable"));
    BBVariable->setEnabled(false);
    BBVariable->setToolTip(QStringLiteral(
        "La variable se elige en \"Variable Seleccionada\"; si es un vector, la posición que "
        "se grafica se pide al aceptar."));
    fila->addWidget(BBGrafica);
    fila->addWidget(BBVariable);
    fila->addStretch(1);
    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"));
    BBAyuda = Boton(this, "BBAyuda", QStringLiteral("Ay&uda"));
    fila->addWidget(BBAceptar);
    fila->addWidget(BBCancelar);
    fila->addWidget(BBAyuda);
    capas->addLayout(fila);

    // Shared by the single-step buttons and the double clicks: it calls the given FLogica method
    // with the row of the given list, then redraws both lists. A list can have a current item that
    // is not selected, so the row counts only when it is highlighted; otherwise -1 is passed to
    // mean no row.
    auto mover = [this](void (TTrayectoriasEscenarios::*Paso)(int), QListWidget* Lista) {
        (FLogica.*Paso)(Lista->currentItem() && Lista->currentItem()->isSelected()
                            ? Lista->currentRow()
                            : -1);
        ActualizarListas();
    };
    connect(BitBtn1, &QPushButton::clicked, this,
            [this, mover] { mover(&TTrayectoriasEscenarios::Agregar, LBEscModelo); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this, mover] { mover(&TTrayectoriasEscenarios::Eliminar, LbEscSeleccionados); });
    // The handler ignores the item that the signal carries, because the redraw deletes all the
    // items of both lists. By the time of a double click, the item is already current and
    // selected, so the row lookup works as for the button.
    connect(LBEscModelo, &QListWidget::itemDoubleClicked, this,
            [this, mover] { mover(&TTrayectoriasEscenarios::Agregar, LBEscModelo); });
    connect(LbEscSeleccionados, &QListWidget::itemDoubleClicked, this,
            [this, mover] { mover(&TTrayectoriasEscenarios::Eliminar, LbEscSeleccionados); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        FLogica.AgregarTodo();
        ActualizarListas();
    });
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        FLogica.EliminarTodo();
        ActualizarListas();
    });
    // Goes through BBAceptarClick, not straight to accept, because the choices must reach FLogica
    // before the dialog closes.
    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);
    connect(BBGrafica, &QPushButton::clicked, this, [this] {
        if (FEditarGrafica)
            FEditarGrafica();
    });
    // Default way of asking, replaceable through SetPreguntarPosicion. BBAceptarClick calls it
    // without testing it, so a replacement must not be an empty function, which would throw.
    FPreguntar = [this](int32_t Dimension) { return PreguntarPosicionSensibilidad(this, Dimension); };
    // Laid out now at its natural size, so that it opens whole at any font.
    resize(sizeHint());
    layout()->activate();
    GBEscenarios->layout()->activate();
}

void TFormTrayectoriasEscenenarios::Cargar(const TListaPropiedadesSerie* Series,
                                           const TCustomListaElementosEvaluacion* Lista,
                                           const std::string& AEjeX, const std::string& AEjeZ,
                                           bool AV3D, const TListaEscenarios* Escenarios,
                                           const std::vector<TEscenario*>& Elegidos)
{
    // Kept without ownership to look up dimensions on accept, so the list must outlive the dialog.
    // When it is null no position is asked.
    FLista = Lista;
    FLogica.Cargar(Series, Lista, AEjeX, AEjeZ, AV3D, Escenarios, Elegidos);
    CB3D->setChecked(AV3D);
    CBVarSeleccionada->clear();
    for (const TItemTrayectoria& it : FLogica.Variables())
        CBVarSeleccionada->addItem(IconoElemento(Lista, it.Elemento), DeWin1252(it.Texto));
    // Chosen after filling, since a combo selects its first row by itself when an item is added to
    // an empty one. An index of -1 leaves it blank.
    CBVarSeleccionada->setCurrentIndex(FLogica.IndiceVariable());
    CBEjeX->clear();
    CBEjeZ->clear();
    // Both axis combos receive the same rows, so one index means the same item in either of them.
    for (const TItemTrayectoria& it : FLogica.ItemsEjes()) {
        const QIcon icono = IconoElemento(Lista, it.Elemento);
        CBEjeX->addItem(icono, DeWin1252(it.Texto));
        CBEjeZ->addItem(icono, DeWin1252(it.Texto));
    }
    CBEjeX->setCurrentIndex(FLogica.IndiceEjeX());
    CBEjeZ->setCurrentIndex(FLogica.IndiceEjeZ());
    ActualizarListas();
}

// Rebuilds both lists from FLogica, one row per text in the same order, which keeps row numbers
// valid as arguments for Agregar and Eliminar. The rebuild drops the selection, so pressing an
// arrow again needs a new choice first.
void TFormTrayectoriasEscenenarios::ActualizarListas()
{
    auto llenar = [](QListWidget* Lista, const std::vector<std::string>& Textos) {
        Lista->clear();
        for (const std::string& t : Textos)
            Lista->addItem(DeWin1252(t));
    };
    llenar(LBEscModelo, FLogica.EscModelo());
    llenar(LbEscSeleccionados, FLogica.EscSeleccionados());
}

// Hands the chosen rows and the position to FLogica and closes. Nothing here can refuse the input,
// so the dialog is accepted even if the position prompt was cancelled.
void TFormTrayectoriasEscenenarios::BBAceptarClick()
{
    const int variable = CBVarSeleccionada->currentIndex();
    int32_t posicion = 1;
    // The position is asked only when it can matter: a list is loaded, at least one scenario is
    // chosen and the variable row is valid. An empty combo gives -1, which the checks catch before
    // it is used as an index; posicion then stays 1.
    if (FLista && !FLogica.EscSeleccionados().empty() && variable >= 0 &&
        variable < static_cast<int>(FLogica.Variables().size())) {
        // The combo row is not the element number. If row 2 holds an item whose Elemento is 7, the
        // dimension asked for is that of element 7.
        const int k = FLogica.Variables()[static_cast<size_t>(variable)].Elemento;
        posicion = FPreguntar(FLista->Get(k)->Dimension());
    }
    FLogica.Aceptar(variable, posicion, CBEjeX->currentIndex(), CBEjeZ->currentIndex(),
                    CB3D->isChecked());
    accept();
}

bool EditarTrayectoriasEscenarios(TVistaSensibilidad& Vista, QWidget* Padre)
{
    TFormTrayectoriasEscenenarios f(Padre);
    const TDatosProyecto* datos = Vista.Datos();
    // Without project data the scenario list is passed as null.
    f.Cargar(&Vista.PropiedadesSeries(), Vista.ListaElementos(), Vista.EjeX(), Vista.EjeZ(),
             Vista.Vista3D(), datos ? datos->ListaEscenarios() : nullptr,
             Vista.EscenariosSeleccionados());
    // The reference to Vista is held only by the local dialog, which dies before this function
    // returns.
    f.SetEditarGrafica([&Vista] { Vista.EditarPropGrafica(); });
    // Leaving here keeps the view's series, axes and scenarios as they were, since they are
    // written only below.
    if (f.exec() != QDialog::Accepted)
        return false;
    // C++ fixes no order for evaluating these arguments, so EjeX, EjeZ and V3D must give the same
    // answers whether or not TomarSeries has already run.
    Vista.TomarTrayectorias(f.Logica().TomarSeries(), f.Logica().EjeX(), f.Logica().EjeZ(),
                            f.Logica().V3D());
    Vista.SetEscenariosSeleccionados(f.Logica().Escenarios());
    return true;
}

void TFormTrayectoriasEscenenarios::showEvent(QShowEvent* Evento)
{
    // The base class handles the event first, and the centring comes last so that it has the final
    // word on the position.
    TFormBaseCerrar::showEvent(Evento);
    CentrarEnPantalla(*this);
}

