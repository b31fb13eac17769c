/*
 * Builds the dialog that sets up a sensitivity run over one parameter and checks the result before
 * closing. Cargar lets FLogica prepare the lists and the starting values and copies them into the
 * controls; Entrada does the reverse and gathers the controls into one TEntradaParametros. On
 * accept that entry goes to FLogica together with a vector position, and a refusal shows a message
 * and leaves the dialog open. The two criterion buttons enable their own inputs through their
 * toggled signals. EditarTrayectoriasParametros wraps this around a view and writes to it only
 * after acceptance.
 */
#include "Sensibilidad/Parametros/UFormTrayectoriasParametros.h"

#include "Comunes/UDialogosQt.h"

#include "Animador/Componentes/Resultados/UFormTrayectorias.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UTextoQt.h"
#include "Sensibilidad/Escenarios/UFormTrayectoriasEscenarios.h"
#include "Sensibilidad/UVistasSensibilidad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kContextoAyuda = 1106;

// Auto-default is off so that Enter keeps pressing the button marked as default, whichever button
// has the focus.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setAutoDefault(false);
    return b;
}

// Serves the classes that are built from a parent alone. Radio buttons and check boxes take their
// text first, so they are created by hand.
template <class T> T* Control(QWidget* Padre, const char* Nombre)
{
    auto* c = new T(Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    return c;
}

// Texto is in Windows-1252 bytes, not UTF-8. The companion is the control that the label's &
// letter focuses; it has to exist already, which is why the controls below are created before
// their labels.
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const char* Texto, QWidget* Companero)
{
    auto* l = new QLabel(DeWin1252(Texto), Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    if (Companero)
        l->setBuddy(Companero);
    return l;
}

// Starts disabled to match the two unticked radio buttons: toggled fires only on a change, so no
// signal would set this first state.
QSpinBox* Giro(QWidget* Padre, const char* Nombre)
{
    auto* s = Control<QSpinBox>(Padre, Nombre);
    // More runs than the window can show at once could never start.
    s->setRange(1, TTrayectoriasParametros::kCorridasMaximas - 1);
    s->setValue(1);
    s->setEnabled(false);
    return s;
}

} // namespace

TFormTrayectoriasParamametros::TFormTrayectoriasParamametros(QWidget* Padre)
    : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormTrayectoriasParametros"));
    setWindowTitle(QStringLiteral("Definir Trayectorias"));
    auto* capas = new QVBoxLayout(this);
    GBSensibilidad = new QGroupBox(DeWin1252("An\xE1lisis por Par\xE1metros"), this);
    GBSensibilidad->setObjectName(QStringLiteral("GBSensibilidad"));
    capas->addWidget(GBSensibilidad, 1);
    auto* rejilla = new QGridLayout(GBSensibilidad);

    CBParametros = Control<QComboBox>(GBSensibilidad, "CBParametros");
    LParametros = Etiqueta(GBSensibilidad, "LParametros", "Escoger &Par\xE1metro", CBParametros);
    Variacion = Control<QLineEdit>(GBSensibilidad, "Variacion");
    LVariacion = Etiqueta(GBSensibilidad, "LVariacion", "Varia&ci\xF3n", Variacion);
    CBParamVarSelec = Control<QComboBox>(GBSensibilidad, "CBParamVarSelec");
    LVariable = Etiqueta(GBSensibilidad, "LVariable", "&Variable Seleccionada", CBParamVarSelec);
    rejilla->addWidget(LParametros, 0, 0);
    rejilla->addWidget(CBParametros, 0, 1, 1, 3);
    rejilla->addWidget(LVariacion, 1, 0);
    rejilla->addWidget(Variacion, 1, 1, 1, 3);
    rejilla->addWidget(LVariable, 2, 0);
    rejilla->addWidget(CBParamVarSelec, 2, 1, 1, 3);

    // This label heads the group of both criteria and has no single control to focus, hence the
    // null companion.
    LCriterio = Etiqueta(GBSensibilidad, "LCriterio", "Criterio de Simulaci\xF3n", nullptr);
    rejilla->addWidget(LCriterio, 3, 0, 1, 4);
    RBIteraciones = new QRadioButton(QStringLiteral("&Iteraciones"), GBSensibilidad);
    RBIteraciones->setObjectName(QStringLiteral("RBIteraciones"));
    SEIteraciones = Giro(GBSensibilidad, "SEIteraciones");
    RBValorDeseado = new QRadioButton(QStringLiteral("Valor &Deseado"), GBSensibilidad);
    RBValorDeseado->setObjectName(QStringLiteral("RBValorDeseado"));
    EValorDeseado = Control<QLineEdit>(GBSensibilidad, "EValorDeseado");
    EValorDeseado->setEnabled(false);
    SEMaximoInt = Giro(GBSensibilidad, "SEMaximoInt");
    LMaximoInt = Etiqueta(GBSensibilidad, "LMaximoInt", "M\xE1ximo Iteraciones", SEMaximoInt);
    LMaximoInt->setEnabled(false);
    // Each criterion's inputs wait, disabled, for their criterion to be chosen.
    const QString iteraciones = QStringLiteral("Número de corridas tras la primera; se usa con el "
                                               "criterio \"Iteraciones\".");
    RBIteraciones->setToolTip(iteraciones);
    SEIteraciones->setToolTip(iteraciones);
    const QString deseado = QStringLiteral(
        "Con el criterio \"Valor Deseado\", cada corrida termina al alcanzar este valor, "
        "hasta el máximo de corridas indicado.");
    for (QWidget* w : std::initializer_list<QWidget*>{RBValorDeseado, EValorDeseado, LMaximoInt,
                                                      SEMaximoInt})
        w->setToolTip(deseado);
    rejilla->addWidget(RBIteraciones, 4, 0);
    rejilla->addWidget(SEIteraciones, 4, 1);
    rejilla->addWidget(RBValorDeseado, 5, 0);
    rejilla->addWidget(EValorDeseado, 5, 1);
    rejilla->addWidget(LMaximoInt, 5, 2);
    rejilla->addWidget(SEMaximoInt, 5, 3);

    CBEjeX = Control<QComboBox>(GBSensibilidad, "CBEjeX");
    Label7 = Etiqueta(GBSensibilidad, "Label7", "Eje &X", CBEjeX);
    CB3D = new QCheckBox(QStringLiteral("Graficar en 3 dimensiones"), GBSensibilidad);
    CB3D->setObjectName(QStringLiteral("CB3D"));
    CBEjeZ = Control<QComboBox>(GBSensibilidad, "CBEjeZ");
    Label8 = Etiqueta(GBSensibilidad, "Label8", "Eje Z", CBEjeZ);
    // Called once all three widgets exist, since it uses each pointer directly.
    DeshabilitarTerceraDimension(CB3D, Label8, CBEjeZ);
    rejilla->addWidget(Label7, 6, 0);
    rejilla->addWidget(CBEjeX, 6, 1);
    rejilla->addWidget(CB3D, 6, 2, 1, 2);
    rejilla->addWidget(Label8, 7, 0);
    rejilla->addWidget(CBEjeZ, 7, 1);
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(3, 1);

    auto* fila = new QHBoxLayout();
    BBGrafica = Boton(this, "BBGrafica", QStringLiteral("&Grafica"));
    fila->addWidget(BBGrafica);
    fila->addStretch(1);
    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"));
    BBAyuda = Boton(this, "BBAyuda", QStringLiteral("Ay&uda"));
    fila->addWidget(BBAceptar);
    fila->addWidget(BBCancelar);
    fila->addWidget(BBAyuda);
    capas->addLayout(fila);

    // Runs on ticking and on unticking. Choosing one criterion makes Qt untick the other, whose
    // own handler then disables its inputs, so neither handler has to know about the other.
    connect(RBIteraciones, &QRadioButton::toggled, this, [this](bool Marcado) {
        SEIteraciones->setEnabled(Marcado);
    });
    connect(RBValorDeseado, &QRadioButton::toggled, this, [this](bool Marcado) {
        EValorDeseado->setEnabled(Marcado);
        SEMaximoInt->setEnabled(Marcado);
        LMaximoInt->setEnabled(Marcado);
    });
    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);
    connect(BBGrafica, &QPushButton::clicked, this, [this] {
        if (FEditarGrafica)
            FEditarGrafica();
    });
    // Default prompt for vectors. BBAceptarClick calls it untested, so whatever replaces it must
    // be a callable function.
    FPreguntar = [this](int32_t Dimension) { return PreguntarPosicionSensibilidad(this, Dimension); };
    // Laid out now at its natural size, so that it opens whole at any font.
    resize(sizeHint());
    layout()->activate();
    GBSensibilidad->layout()->activate();
}

void TFormTrayectoriasParamametros::Cargar(const TCustomListaElementosEvaluacion* Lista,
                                           const std::string& AEjeX, const std::string& AEjeZ,
                                           bool AV3D, const TListaPropiedadesSerie* Series,
                                           const TDatosDeParametros& Actuales)
{
    // FLogica goes first because the rows and the starting values below are all read from it.
    FLogica.Cargar(Lista, AEjeX, AEjeZ, AV3D, Series, Actuales);
    const TEntradaParametros& e = FLogica.Inicial();
    CB3D->setChecked(e.V3D);
    // Fills a combo in the order of Items, so that its row can later be used as an index into the
    // same list. The choice is made last because adding the first row selects it, and an empty
    // list is forced to -1 whatever Elegido says.
    auto llenar = [Lista](QComboBox* C, const std::vector<TItemTrayectoria>& Items, int Elegido) {
        C->clear();
        for (const TItemTrayectoria& it : Items)
            C->addItem(IconoElemento(Lista, it.Elemento), DeWin1252(it.Texto));
        C->setCurrentIndex(Items.empty() ? -1 : Elegido);
    };
    llenar(CBParametros, FLogica.Parametros(), e.Parametro);
    llenar(CBParamVarSelec, FLogica.Variables(), e.Variable);
    llenar(CBEjeX, FLogica.ItemsEjes(), e.EjeX);
    llenar(CBEjeZ, FLogica.ItemsEjes(), e.EjeZ);
    Variacion->setText(DeWin1252(e.Variacion));
    // Unticking both needs exclusivity off for a moment.
    RBIteraciones->setAutoExclusive(false);
    RBValorDeseado->setAutoExclusive(false);
    // These calls also emit toggled when the state changes, and that enables or disables the
    // inputs. On a new dialog with ValorDeseado, the first call changes nothing and the second
    // enables the value, the maximum and its label. Any criterion other than these two leaves both
    // unticked.
    RBIteraciones->setChecked(e.Criterio == TCriterioParametros::Iteraciones);
    RBValorDeseado->setChecked(e.Criterio == TCriterioParametros::ValorDeseado);
    // Exclusivity must come back before the user can click, or both criteria could stay ticked
    // together.
    RBIteraciones->setAutoExclusive(true);
    RBValorDeseado->setAutoExclusive(true);
    // The spin box clamps to its range, which starts at 1: a stored 0 is shown as 1, and Entrada
    // then returns 1. The same holds for the maximum below.
    SEIteraciones->setValue(e.Iteraciones);
    EValorDeseado->setText(DeWin1252(e.ValorDeseado));
    SEMaximoInt->setValue(e.MaximoIteraciones);
}

// Reads every input, including the disabled ones, so the values of the criterion not chosen are
// passed along too. Combos give their row, or -1 when nothing is selected, and no check is made
// here.
TEntradaParametros TFormTrayectoriasParamametros::Entrada() const
{
    TEntradaParametros e;
    e.Parametro = CBParametros->currentIndex();
    e.Variacion = AWin1252(Variacion->text());
    e.Variable = CBParamVarSelec->currentIndex();
    // Exclusivity lets at most one button be ticked, so the order of the tests does not matter in
    // normal use. Ninguno is a real outcome, when the user has picked no criterion, and it is
    // passed on like the others.
    e.Criterio = RBValorDeseado->isChecked()  ? TCriterioParametros::ValorDeseado
                 : RBIteraciones->isChecked() ? TCriterioParametros::Iteraciones
                                              : TCriterioParametros::Ninguno;
    e.Iteraciones = SEIteraciones->value();
    e.ValorDeseado = AWin1252(EValorDeseado->text());
    e.MaximoIteraciones = SEMaximoInt->value();
    e.EjeX = CBEjeX->currentIndex();
    e.EjeZ = CBEjeZ->currentIndex();
    e.V3D = CB3D->isChecked();
    return e;
}

// Reads the controls once, asks for a position if needed and lets FLogica judge the whole entry.
// The dialog closes only when no refusal comes back.
void TFormTrayectoriasParamametros::BBAceptarClick()
{
    const TEntradaParametros e = Entrada();
    const int32_t dimension = FLogica.DimensionVariable(e.Variable);
    // Only a vector prompts: dimension 3 asks for a position, while 1 or less takes position 1
    // directly. The question comes before the entry is checked, so it is asked again on the next
    // attempt after a refusal.
    const int32_t posicion = dimension > 1 ? FPreguntar(dimension) : 1;
    // A value that tests true is a refusal carrying a code and a text; an empty one means that the
    // entry was taken.
    if (const auto rechazo = FLogica.Aceptar(e, posicion)) {
        // A nonzero code is shown as a numbered error, and 0 as a plain message. The cast keeps
        // just the low 16 bits, so codes must fit in 0 to 65535.
        if (rechazo->Codigo != 0)
            MostrarError(static_cast<uint16_t>(rechazo->Codigo), rechazo->Texto);
        else
            MostrarMensaje(rechazo->Texto, false);
        return; // stays open, nothing taken
    }
    accept();
}

bool EditarTrayectoriasParametros(TVistaSensibilidad& Vista, QWidget* Padre)
{
    TFormTrayectoriasParamametros f(Padre);
    f.Cargar(Vista.ListaElementos(), Vista.EjeX(), Vista.EjeZ(), Vista.Vista3D(),
             &Vista.PropiedadesSeries(), Vista.DatosDeParametros());
    // The button acts on the view itself while the dialog is open, apart from the values handed
    // over on accept.
    f.SetEditarGrafica([&Vista] { Vista.EditarPropGrafica(); });
    // Any other way of closing returns before the view's series, axes and parameter settings are
    // written.
    if (f.exec() != QDialog::Accepted)
        return false;
    // The order in which these arguments are evaluated is not fixed, so the axis and 3-D getters
    // must not depend on TomarSeries having run.
    Vista.TomarTrayectorias(f.Logica().TomarSeries(), f.Logica().EjeX(), f.Logica().EjeZ(),
                            f.Logica().V3D());
    Vista.SetDatosDeParametros(f.Logica().DatosDeParametros());
    return true;
}

void TFormTrayectoriasParamametros::showEvent(QShowEvent* Evento)
{
    TFormBaseCerrar::showEvent(Evento);
    // Placed after the base class has handled the event, so that nothing done there moves the
    // window off centre.
    CentrarEnPantalla(*this);
}
