/*
 * Lets the user pick the variables that a table or graph follows, with one further dialog asking
 * for a position inside a vector. Cargar copies the input into FLogica and fills the widgets from
 * it, so it must run before the dialog is shown. The add and remove buttons pass row numbers to
 * FLogica, then rebuild both lists from it, which keeps widget rows and logic entries in step. OK
 * stores the axis choices in FLogica before closing, and the caller reads the result there. The
 * graph variant shows the axis controls that the base keeps hidden and adds two buttons that hand
 * records to editor callbacks.
 */
#include "Animador/Componentes/Resultados/UFormTrayectorias.h"

#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UTextoQt.h"
#include "Principal/UFrameUtilidades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kContextoAyuda = 1101;

// The parent owns the button, so callers keep the pointer without deleting it.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    return b;
}

} // namespace

// Draws into a 16 by 16 pixmap. With three elements, indices 0 to 2 give a drawing; -1, 3 or a
// null list give an empty icon, which list and combo entries accept.
QIcon IconoElemento(const TCustomListaElementosEvaluacion* Lista, int Elemento)
{
    if (!Lista || Elemento < 0 || Elemento >= Lista->Count())
        return QIcon();
    QPixmap p(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before the icon is drawn over it.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    FrameUtilidades().dibujarIconoEn(pintor, 0, 0,
                                     static_cast<int16_t>(Lista->Get(Elemento)->Tipo()), true);
    return QIcon(p);
}

// ---------------------------------------------------------------------------------------------

TFormVectorVariables::TFormVectorVariables(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormVectorVariables"));
    setWindowTitle(QStringLiteral("Vector de Variables"));
    auto* capas = new QVBoxLayout(this);
    auto* texto = new QLabel(
        DeWin1252("Esta variable es un Vector, seleccione la posici\xF3n que desea graficar"),
        this);
    texto->setObjectName(QStringLiteral("Label1"));
    texto->setWordWrap(true);
    capas->addWidget(texto);
    RBTodas = new QRadioButton(QStringLiteral("Todas"), this);
    RBTodas->setObjectName(QStringLiteral("RBTodas"));
    // Both radio buttons share this dialog as parent, which makes them exclusive, although they
    // sit in different layouts.
    RBTodas->setChecked(true);
    capas->addWidget(RBTodas);
    auto* fila = new QHBoxLayout();
    RBPosicion = new QRadioButton(DeWin1252("La posici\xF3n"), this);
    RBPosicion->setObjectName(QStringLiteral("RBPosicion"));
    SEDimension = new QSpinBox(this);
    SEDimension->setObjectName(QStringLiteral("SEDimension"));
    // Positions count from 1. The upper limit is only a starting value: the code that asks the
    // question lowers or raises it to the size of the vector.
    SEDimension->setRange(1, 5000);
    SEDimension->setValue(1);
    // The connection below reacts only to later changes, so the first state, with "Todas" checked,
    // is set by hand.
    SEDimension->setEnabled(false);
    fila->addWidget(RBPosicion);
    fila->addWidget(SEDimension);
    fila->addStretch(1);
    capas->addLayout(fila);
    connect(RBPosicion, &QRadioButton::toggled, SEDimension, &QSpinBox::setEnabled);
    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("Cancelar"));
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);
    capas->addLayout(botones);
    connect(BBAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    adjustSize();
}

// With "Todas" checked the number in the spin box is ignored; with the other button checked and 3
// in the box, the answer is 3.
int32_t TFormVectorVariables::Posicion() const
{
    return RBTodas->isChecked() ? -1 : SEDimension->value();
}

// ---------------------------------------------------------------------------------------------

TFormTrayectoriasBase::TFormTrayectoriasBase(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormTrayectorias"));
    setWindowTitle(QStringLiteral("Definir Trayectorias"));
    auto* capas = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Variables"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    capas->addWidget(GroupBox1, 1);
    auto* rejilla = new QGridLayout(GroupBox1);

    STVarModelo = new QLabel(QStringLiteral("Variables del &Modelo"), GroupBox1);
    STVarModelo->setObjectName(QStringLiteral("STVarModelo"));
    LBVarModelo = new QListWidget(GroupBox1);
    LBVarModelo->setObjectName(QStringLiteral("LBVarModelo"));
    LBVarModelo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    STVarModelo->setBuddy(LBVarModelo);
    STVarSeleccionadas = new QLabel(QStringLiteral("Variables &Seleccionadas Eje (Y)"), GroupBox1);
    STVarSeleccionadas->setObjectName(QStringLiteral("STVarSeleccionadas"));
    LBVarSeleccionadas = new QListWidget(GroupBox1);
    LBVarSeleccionadas->setObjectName(QStringLiteral("LBVarSeleccionadas"));
    LBVarSeleccionadas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    STVarSeleccionadas->setBuddy(LBVarSeleccionadas);
    const int ancho = fontMetrics().averageCharWidth() * 26;
    LBVarModelo->setMinimumSize(ancho, fontMetrics().height() * 12);
    LBVarSeleccionadas->setMinimumSize(ancho, fontMetrics().height() * 12);

    auto* centro = new QVBoxLayout();
    centro->addStretch(1);
    BBAgregar = Boton(GroupBox1, "BBAgregar", QStringLiteral(">"));
    BBAgregartodo = Boton(GroupBox1, "BBAgregartodo", QStringLiteral(">>"));
    BBEliminar = Boton(GroupBox1, "BBEliminar", QStringLiteral("<"));
    BBEliminartodo = Boton(GroupBox1, "BBEliminartodo", QStringLiteral("<<"));
    for (QPushButton* b : {BBAgregar, BBAgregartodo, BBEliminar, BBEliminartodo}) {
        // Buttons in a QDialog are auto-default, so Enter could press one of these when it has the
        // focus. Turning that off leaves Enter to BBAceptar.
        b->setAutoDefault(false);
        centro->addWidget(b);
    }
    centro->addStretch(1);

    rejilla->addWidget(STVarModelo, 0, 0);
    rejilla->addWidget(STVarSeleccionadas, 0, 2);
    rejilla->addWidget(LBVarModelo, 1, 0);
    rejilla->addLayout(centro, 1, 1);
    rejilla->addWidget(LBVarSeleccionadas, 1, 2);

    auto* ejes = new QGridLayout();
    Label1 = new QLabel(QStringLiteral("Eje X"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    CBEjeX = new QComboBox(GroupBox1);
    CBEjeX->setObjectName(QStringLiteral("CBEjeX"));
    Label1->setBuddy(CBEjeX);
    Label2 = new QLabel(QStringLiteral("Eje Z"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    CBEjeZ = new QComboBox(GroupBox1);
    CBEjeZ->setObjectName(QStringLiteral("CBEjeZ"));
    Label2->setBuddy(CBEjeZ);
    CB3D = new QCheckBox(QStringLiteral("Graficar en 3 dimensiones"), GroupBox1);
    CB3D->setObjectName(QStringLiteral("CB3D"));
    ejes->addWidget(Label1, 0, 0);
    ejes->addWidget(CBEjeX, 0, 1);
    ejes->addWidget(CB3D, 0, 2);
    ejes->addWidget(Label2, 1, 0);
    ejes->addWidget(CBEjeZ, 1, 1);
    ejes->setColumnStretch(1, 1);
    rejilla->addLayout(ejes, 2, 0, 1, 3);
    // Hidden here but still filled by Cargar and read on OK, so a dialog without them hands back
    // the axes and 3-D flag it was loaded with.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, CBEjeX, Label2, CBEjeZ, CB3D})
        w->hide();
    connect(CB3D, &QCheckBox::toggled, this, [this](bool Marcado) {
        Label2->setEnabled(Marcado);
        CBEjeZ->setEnabled(Marcado);
    });
    Label2->setEnabled(false);
    CBEjeZ->setEnabled(false);

    // The row is a widget of its own so that a derived dialog can put buttons in it through
    // FilaBotones.
    FFilaBotones = new QWidget(this);
    auto* fila = new QHBoxLayout(FFilaBotones);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addStretch(1);
    BBAceptar = Boton(FFilaBotones, "BBAceptar", QStringLiteral("&Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(FFilaBotones, "BBCancelar", QStringLiteral("&Cancelar"));
    BBAyuda = Boton(FFilaBotones, "BBAyuda", QStringLiteral("Ay&uda"));
    fila->addWidget(BBAceptar);
    fila->addWidget(BBCancelar);
    fila->addWidget(BBAyuda);
    capas->addWidget(FFilaBotones);

    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);
    connect(BBAgregar, &QPushButton::clicked, this, [this] { AlAgregar(); });
    connect(BBAgregartodo, &QPushButton::clicked, this, [this] { AlAgregarTodo(); });
    connect(BBEliminar, &QPushButton::clicked, this, [this] { AlEliminar(); });
    connect(BBEliminartodo, &QPushButton::clicked, this, [this] { AlEliminarTodo(); });
    // A double click acts on the selected rows, just as the button does; the item the signal
    // carries is not used.
    connect(LBVarModelo, &QListWidget::itemDoubleClicked, this, [this] { AlAgregar(); });
    connect(LBVarSeleccionadas, &QListWidget::itemDoubleClicked, this, [this] { AlEliminar(); });
    // The call is virtual: the base ignores it, and the graph dialog uses it to enable its own
    // button.
    connect(LBVarSeleccionadas, &QListWidget::itemSelectionChanged, this,
            [this] { SeleccionCambiada(); });

    // FLogica asks through this callback. False means the user cancelled, and Posicion is then
    // left untouched. Each question builds a new dialog, so it starts at "Todas" again.
    FLogica.SetPreguntarPosicion([this](int32_t Dimension, int32_t& Posicion) {
        TFormVectorVariables f(this);
        // A vector of size 4 allows positions 1 to 4.
        f.SEDimension->setMaximum(Dimension);
        if (f.exec() != QDialog::Accepted)
            return false;
        Posicion = f.Posicion();
        return true;
    });
    adjustSize();
}

void TFormTrayectoriasBase::Cargar(const TListaPropiedadesSerie* PropiedadesVariables,
                                   TCustomListaElementosEvaluacion* ListaElementos,
                                   const std::string& AEjeX, const std::string& AEjeZ, bool AV3D)
{
    // The logic is loaded first because everything below reads from it.
    FLogica.Cargar(PropiedadesVariables, ListaElementos, AEjeX, AEjeZ, AV3D);
    CB3D->setChecked(AV3D);
    // setChecked signals only when the state changes, so the depth controls are set here as well,
    // in case CB3D already had this value.
    Label2->setEnabled(AV3D);
    CBEjeZ->setEnabled(AV3D);
    CBEjeX->clear();
    CBEjeZ->clear();
    // Both combos get the same entries in the same order, so the indices from FLogica fit either
    // one.
    for (const TItemTrayectoria& it : FLogica.ItemsEjes()) {
        const QIcon icono = IconoElemento(ListaElementos, it.Elemento);
        CBEjeX->addItem(icono, DeWin1252(it.Texto));
        CBEjeZ->addItem(icono, DeWin1252(it.Texto));
    }
    CBEjeX->setCurrentIndex(FLogica.IndiceEjeX());
    CBEjeZ->setCurrentIndex(FLogica.IndiceEjeZ());
    ActualizarListas();
}

// Row i of each list is entry i of the matching vector in FLogica. The handlers depend on this, so
// the rows must not be sorted or filtered here.
void TFormTrayectoriasBase::ActualizarListas()
{
    auto llenar = [this](QListWidget* Lista, const std::vector<TItemTrayectoria>& Items) {
        Lista->clear();
        for (const TItemTrayectoria& it : Items)
            Lista->addItem(new QListWidgetItem(IconoElemento(FLogica.ListaElementos(), it.Elemento),
                                               DeWin1252(it.Texto)));
    };
    llenar(LBVarModelo, FLogica.VarModelo());
    llenar(LBVarSeleccionadas, FLogica.VarSeleccionadas());
}

// Changes the logic alone. The widgets keep their old rows until ActualizarListas, so a loop may
// call this repeatedly with row numbers read beforehand.
void TFormTrayectoriasBase::AgregarVariable(int i)
{
    FLogica.AgregarVariable(i);
}

void TFormTrayectoriasBase::EliminarVariable(int i)
{
    FLogica.EliminarVariable(i);
}

// Scans from the top so that the rows come out in ascending order, for example 1 and 4, which the
// callers then walk backwards.
std::vector<int> TFormTrayectoriasBase::Seleccionados(QListWidget* Lista) const
{
    std::vector<int> r;
    for (int i = 0; i < Lista->count(); ++i)
        if (Lista->item(i)->isSelected())
            r.push_back(i);
    return r;
}

// Gives the list a current row after a removal, which also raises the selection signal; an empty
// list is left alone.
void TFormTrayectoriasBase::SeleccionarPrimero()
{
    if (LBVarSeleccionadas->count() > 0)
        LBVarSeleccionadas->setCurrentRow(0);
}

void TFormTrayectoriasBase::AlAgregar()
{
    const std::vector<int> s = Seleccionados(LBVarModelo);
    // The highest row goes first: with rows 1 and 4 selected, handling 4 cannot shift row 1.
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        AgregarVariable(*it);
    // The logic must refresh its lists before the widgets copy them, or the old rows would be
    // shown.
    FLogica.ActualizarListas();
    ActualizarListas();
    // With nothing selected in the model list, the selection stays empty after the refresh.
    if (!s.empty() && LBVarSeleccionadas->count() > 0)
        LBVarSeleccionadas->setCurrentRow(LBVarSeleccionadas->count() - 1);
}

void TFormTrayectoriasBase::AlAgregarTodo()
{
    // Counts on the widget, whose rows do not change during the loop.
    for (int i = LBVarModelo->count() - 1; i >= 0; --i)
        AgregarVariable(i);
    FLogica.ActualizarListas();
    ActualizarListas();
    if (LBVarSeleccionadas->count() > 0)
        LBVarSeleccionadas->setCurrentRow(LBVarSeleccionadas->count() - 1);
}

void TFormTrayectoriasBase::AlEliminar()
{
    const std::vector<int> s = Seleccionados(LBVarSeleccionadas);
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        EliminarVariable(*it);
    FLogica.ActualizarListas();
    ActualizarListas();
    SeleccionarPrimero();
}

void TFormTrayectoriasBase::AlEliminarTodo()
{
    for (int i = LBVarSeleccionadas->count() - 1; i >= 0; --i)
        EliminarVariable(i);
    FLogica.ActualizarListas();
    ActualizarListas();
    SeleccionarPrimero();
}

// The axes go back as text, converted to the encoding they were loaded from. They must be stored
// before accept, because the caller reads them once exec returns; Cancel skips this step.
void TFormTrayectoriasBase::BBAceptarClick()
{
    FLogica.Aceptar(CB3D->isChecked(), AWin1252(CBEjeX->currentText()),
                    AWin1252(CBEjeZ->currentText()));
    accept();
}

// ---------------------------------------------------------------------------------------------

TFormTrayectoriasGrafica::TFormTrayectoriasGrafica(QWidget* Padre, TGrafica* Grafica)
    : TFormTrayectoriasBase(Padre), FGrafica(Grafica)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, CBEjeX, Label2, CBEjeZ, CB3D})
        w->show();
    // The literal is split because "f" is a hexadecimal digit and would otherwise be read as part
    // of the \xE1 escape.
    BBGrafica = Boton(FilaBotones(), "BBGrafica",
                      DeWin1252("&Gr\xE1"
                                "fica"));
    BBVariable = Boton(FilaBotones(), "BBVariable", QStringLiteral("&Variable"));
    BBVariable->setEnabled(false);
    // The cast holds only while the base constructor gives this row a QHBoxLayout; change both
    // together.
    auto* fila = static_cast<QHBoxLayout*>(FilaBotones()->layout());
    // Each insertion at 0 pushes the previous one right, so the row starts with BBGrafica, then
    // BBVariable.
    fila->insertWidget(0, BBVariable);
    fila->insertWidget(0, BBGrafica);
    connect(BBGrafica, &QPushButton::clicked, this, [this] { BBGraficaClick(); });
    connect(BBVariable, &QPushButton::clicked, this, [this] { BBVariableClick(); });
    adjustSize();
}

void TFormTrayectoriasGrafica::AgregarVariable(int i)
{
    TFormTrayectoriasBase::AgregarVariable(i);
    // The widget still has its rows from before the call, so the test tells whether i was a real
    // row.
    if (i >= 0 && i < LBVarModelo->count())
        SeleccionCambiada();
}

void TFormTrayectoriasGrafica::SeleccionCambiada()
{
    BBVariable->setEnabled(!LBVarSeleccionadas->selectedItems().isEmpty());
}

// Edits the record of the current row only, even when several rows are selected. It does nothing
// without a current row, a matching record or a callback.
void TFormTrayectoriasGrafica::BBVariableClick()
{
    const int i = LBVarSeleccionadas->currentRow();
    if (i < 0 || i >= PropiedadesSeries().Count() || !FEditarSerie)
        return;
    FEditarSerie(this, *PropiedadesSeries().Get(i));
}

// Appearance goes straight to the graph rather than into the working copy, so cancelling this
// dialog later does not undo it.
void TFormTrayectoriasGrafica::BBGraficaClick()
{
    if (!FGrafica || !FEditarGrafica)
        return;
    TPropiedadesGrafica copia = FGrafica->Propiedades();
    FEditarGrafica(this, copia,
                   [this](const TPropiedadesGrafica& P) { FGrafica->SetPropiedades(P); });
    // Applied whatever the editor answered, so the graph ends with the record as the editor left
    // it.
    FGrafica->SetPropiedades(copia);
}
