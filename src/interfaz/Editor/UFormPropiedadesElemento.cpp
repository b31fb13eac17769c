/*
 * Edits the elements of a model one at a time, with the memos as a working copy.
 * SetElementoEnEdicion fills the controls from an element, and BBEstablecerClick is the way back:
 * it hands texts, dimension and mode to FOnActualizarElemento, which reports whether the
 * definition was right. The enabled state of BBEstablecer doubles as the mark for pending changes:
 * edits switch it on, and storing or changing element switches it off. Model text is Windows-1252
 * with CR LF line ends while the memos hold Unicode with plain line feeds, so text crosses through
 * DeMemo and AMemo. The table, submodel and fuzzy editors all end in the definition memo or in
 * BBEstablecerClick.
 */
#include "Editor/UFormPropiedadesElemento.h"

#include "Comunes/UAyudaContextual.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UWin1252.h"
#include "Editor/UDialogosEditor.h"
#include "Editor/UFormEditarTabla.h"
#include "Editor/UPintor.h"
#include "Editor/UReglasPropiedadesElemento.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Formulas/UDiagnosticoEcuacion.h"
#include "Formulas/UFunciones.h"
#include "Principal/UFrameUtilidades.h"
#include "Principal/UIconosElementos.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

constexpr int32_t kContextoAyuda = 1098;
constexpr uint16_t kErrorEcuacion = 1011;
// Counted in stored bytes, not in characters. It applies to the units and the description; the
// definition has no such limit here.
constexpr qsizetype kLargoMemo = 1024;
// The related-elements tree keeps a bare TElemento pointer under this role, so its items must not
// be used after their elements are gone.
constexpr int kRolElemento = Qt::UserRole;

QString ElegirSubmodelo(QWidget* Padre)
{
    QFileDialog dialogo(Padre, QStringLiteral("Abrir submodelo ..."));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilters(
        {QStringLiteral("Modelos Tarvesino (*.trm)"), QStringLiteral("(Todos los archivos) (*)")});
    // Cancelling and choosing nothing both give an empty string, which BBSubModeloClick takes as
    // no change.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

/// Memo text as model text: line ends are CR LF there.
std::string DeMemo(const QPlainTextEdit* Memo)
{
    QString t = Memo->toPlainText();
    // Each line end grows by one byte: two letters on two lines are 3 characters in the memo and 4
    // bytes in the model.
    t.replace(u'\n', QStringLiteral("\r\n"));
    return AWin1252(t);
}

void AMemo(QPlainTextEdit* Memo, const std::string& Texto)
{
    QString t = DeWin1252(Texto);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Setting the text emits textChanged, so merely loading an element also enables BBEstablecer.
    Memo->setPlainText(t);
}

/// Bytes the character at I takes once stored: a line end is CR LF, a surrogate pair one "?"
/// (counted on its first half).
qsizetype BytesGuardados(const QString& T, qsizetype I)
{
    // A letter, a line end and a surrogate pair add up to 1 + 2 + 1 + 0 = 4. Half a pair standing
    // alone counts 1, like an ordinary character.
    if (T[I] == u'\n')
        return 2;
    if (T[I].isLowSurrogate() && I > 0 && T[I - 1].isHighSurrogate())
        return 0;
    return 1;
}

/// Takes out of a memo what passes the stored limit, first what was just typed or pasted
/// before the cursor, then from the end.
void LimitarMemo(QPlainTextEdit* Memo)
{
    const QString t = Memo->toPlainText();
    // Starting at minus the limit leaves the number of bytes over it: a text of 1030 bytes ends at
    // 6, one of 1000 at -24.
    qsizetype exceso = -kLargoMemo;
    for (qsizetype i = 0; i < t.size(); ++i)
        exceso += BytesGuardados(t, i);
    if (exceso <= 0)
        return;
    QTextCursor c = Memo->textCursor();
    qsizetype inicio = c.position();
    const qsizetype fin = inicio;
    // Walks back from the cursor, where typed or pasted text has just ended. Removing a line end
    // frees two bytes, so the result may fall one short of the limit.
    while (exceso > 0 && inicio > 0)
        exceso -= BytesGuardados(t, --inicio);
    if (inicio > 0 && t[inicio].isLowSurrogate() && t[inicio - 1].isHighSurrogate())
        --inicio;
    QString r = t.left(inicio) + t.mid(fin);
    // Has work to do only when there was too little text before the cursor: with 6 bytes over and
    // the cursor after 2 letters, those 2 go first and 4 more from the end.
    qsizetype corte = r.size();
    while (exceso > 0 && corte > 0)
        exceso -= BytesGuardados(r, --corte);
    if (corte > 0 && r[corte].isLowSurrogate() && r[corte - 1].isHighSurrogate())
        --corte;
    r.truncate(corte);
    Memo->setPlainText(r);
    // setPlainText resets the cursor, so it is put back where the cut began and typing can go on
    // there.
    c = Memo->textCursor();
    c.setPosition(static_cast<int>(std::min(inicio, r.size())));
    Memo->setTextCursor(c);
}

QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    // Buttons in a dialog are auto-default, so Enter would press whichever has the focus. With
    // that off, Enter goes to BBAceptar, the one made default in the constructor.
    b->setAutoDefault(false);
    return b;
}

QPlainTextEdit* Memo(QWidget* Padre, const char* Nombre)
{
    auto* m = new QPlainTextEdit(Padre);
    m->setObjectName(QString::fromLatin1(Nombre));
    // Tab leaves the memo for the next control and puts no tab character into the text.
    m->setTabChangesFocus(true);
    return m;
}

QLabel* Etiqueta(QWidget* Padre, const QString& Texto, QWidget* Control)
{
    auto* e = new QLabel(Texto, Padre);
    // The buddy takes the focus when the letter marked with an ampersand in the label is pressed
    // with Alt.
    e->setBuddy(Control);
    return e;
}

}  // namespace

TFormPropiedadesElemento::TFormPropiedadesElemento(QWidget* Padre)
    : TFormBaseCerrar(Padre), FSelectorArchivo(&ElegirSubmodelo)
{
    setObjectName(QStringLiteral("FPropiedadesElemento"));
    setWindowTitle(QStringLiteral("Propiedades de los elementos"));

    CBElemento = new QComboBox(this);
    CBElemento->setObjectName(QStringLiteral("CBElemento"));
    // There is nothing to choose from until SetListaElementos has supplied a list.
    CBElemento->setEnabled(false);
    CBElemento->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    MDefinicion = Memo(this, "MDefinicion");
    MDefinicion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MUnidades = Memo(this, "MUnidades");
    MDescripcion = Memo(this, "MDescripcion");
    SpinVector = new QSpinBox(this);
    SpinVector->setObjectName(QStringLiteral("SpinVector"));
    SpinVector->setRange(1, 2147483646);
    SpinVector->setValue(1);
    LabelVector = Etiqueta(this, QStringLiteral("Vector"), SpinVector);
    LabelVector->setObjectName(QStringLiteral("LabelVector"));
    LFaltaFis = new QLabel(this);
    LFaltaFis->setObjectName(QStringLiteral("LFaltaFis"));
    LFaltaFis->setWordWrap(true);
    // The reason is shown literally; automatic detection could take characters such as angle
    // brackets for markup.
    LFaltaFis->setTextFormat(Qt::PlainText);
    LFaltaFis->setVisible(false);

    TVElemRel = new QTreeWidget(this);
    TVElemRel->setObjectName(QStringLiteral("TVElemRel"));
    TVElemRel->setHeaderHidden(true);
    TVElemRel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TVElemRel->setMouseTracking(true);  // hot tracking
    LBFunciones = new QListWidget(this);
    LBFunciones->setObjectName(QStringLiteral("LBFunciones"));
    LBFunciones->installEventFilter(this);

    GBModoTabla = new QGroupBox(QString::fromUtf8("Tipo de definición"), this);
    GBModoTabla->setObjectName(QStringLiteral("GBModoTabla"));
    RBFuncion = new QRadioButton(QStringLiteral("Analitica"), GBModoTabla);
    RBFuncion->setObjectName(QStringLiteral("RBFuncion"));
    RBTabla = new QRadioButton(QStringLiteral("Tabular"), GBModoTabla);
    RBTabla->setObjectName(QStringLiteral("RBTabla"));
    auto* modos = new QHBoxLayout(GBModoTabla);
    modos->addWidget(RBFuncion);
    modos->addWidget(RBTabla);
    modos->addStretch(1);

    BBAyuda = Boton(this, "BBAyuda", QStringLiteral("Ay&uda"));
    BBTabla = Boton(this, "BBTabla", QStringLiteral("&Tabla"));
    BBSubModelo = Boton(this, "BBSubModelo", QStringLiteral("Submodelo"));
    BBFis = Boton(this, "BBFis", QStringLiteral("&FIS"));
    BBEstablecer = Boton(this, "BBEstablecer", QStringLiteral("&Establecer"));
    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"));

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Etiqueta(this, QStringLiteral("&Elemento"), CBElemento));
    izquierda->addWidget(CBElemento);
    izquierda->addWidget(Etiqueta(this, QString::fromUtf8("&Definición"), MDefinicion));
    izquierda->addWidget(MDefinicion, 3);
    izquierda->addWidget(LFaltaFis);
    izquierda->addWidget(Etiqueta(this, QStringLiteral("&Unidades"), MUnidades));
    izquierda->addWidget(MUnidades, 1);
    izquierda->addWidget(Etiqueta(this, QString::fromUtf8("Descri&pción"), MDescripcion));
    izquierda->addWidget(MDescripcion, 1);
    auto* vector = new QHBoxLayout;
    vector->addWidget(LabelVector);
    vector->addWidget(SpinVector);
    vector->addStretch(1);
    izquierda->addLayout(vector);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Etiqueta(this, QStringLiteral("Ele&mentos relacionados"), TVElemRel));
    derecha->addWidget(TVElemRel, 1);
    derecha->addWidget(Etiqueta(this, QStringLiteral("&Funciones"), LBFunciones));
    derecha->addWidget(LBFunciones, 1);
    derecha->addWidget(GBModoTabla);

    auto* botones = new QHBoxLayout;
    botones->addWidget(BBAyuda);
    botones->addWidget(BBTabla);
    botones->addWidget(BBSubModelo);
    botones->addWidget(BBFis);
    botones->addStretch(1);
    botones->addWidget(BBEstablecer);
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);

    auto* rejilla = new QGridLayout(this);
    rejilla->addLayout(izquierda, 0, 0);
    rejilla->addLayout(derecha, 0, 1);
    rejilla->addLayout(botones, 1, 0, 1, 2);
    rejilla->setColumnStretch(0, 3);
    rejilla->setColumnStretch(1, 2);

    // Lists wide enough for a whole name, memos for a line of an equation.
    const int letra = fontMetrics().averageCharWidth();
    // Sizes are multiples of the font's own measures, so the dialog keeps its proportions with a
    // larger font.
    MDefinicion->setMinimumSize(letra * 44, fontMetrics().lineSpacing() * 6);
    TVElemRel->setMinimumWidth(letra * 26);
    CBElemento->setMinimumWidth(letra * 24);
    for (QPlainTextEdit* m : {MUnidades, MDescripcion})
        m->setMinimumHeight(fontMetrics().lineSpacing() * 2 + 2 * m->frameWidth() + 8);

    auto cambio = [this] { BBEstablecer->setEnabled(true); };
    connect(MDefinicion, &QPlainTextEdit::textChanged, this, cambio);
    for (QPlainTextEdit* m : {MUnidades, MDescripcion})
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
            // The text set by LimitarMemo emits textChanged again; the flag ends that inner call
            // at once, and the outer one then marks the change.
            if (FLimitando)
                return;
            FLimitando = true;  // the cut below changes the text again
            LimitarMemo(m);
            FLimitando = false;
            BBEstablecer->setEnabled(true);
        });
    connect(SpinVector, &QSpinBox::valueChanged, this, cambio);
    // The signal is clicked and not toggled, so the setChecked in SetElementoEnEdicion does not
    // count as a change made by the user.
    connect(RBFuncion, &QRadioButton::clicked, this, [this] { ColocarBotonTabla(); });
    connect(RBTabla, &QRadioButton::clicked, this, [this] { ColocarBotonTabla(); });
    // The signal activated comes from the user's choice alone. Filling the list and setting its
    // row in SetListaElementos does not load another element.
    connect(CBElemento, &QComboBox::activated, this, [this](int i) { CBElementoChange(i); });
    connect(TVElemRel, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* Item) { TVElemRelClick(Item); });
    connect(LBFunciones, &QListWidget::itemDoubleClicked, this, [this] { InsertarFuncion(); });
    connect(BBEstablecer, &QPushButton::clicked, this, [this] { BBEstablecerClick(); });
    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    connect(BBCancelar, &QPushButton::clicked, this, &TFormPropiedadesElemento::reject);
    connect(BBTabla, &QPushButton::clicked, this, [this] { BBTablaClick(); });
    connect(BBSubModelo, &QPushButton::clicked, this, [this] { BBSubModeloClick(); });
    connect(BBFis, &QPushButton::clicked, this, [this] { BBFisClick(); });
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);

    BBEstablecer->setEnabled(true);
    adjustSize();
    ActivarGrupos(this);
}

TFormPropiedadesElemento::~TFormPropiedadesElemento() = default;

void TFormPropiedadesElemento::SetListaElementos(TListaElementosDinamico* Lista)
{
    if (!Lista)
        return;
    FLista = Lista;
    CBElemento->setEnabled(true);
    CBElemento->clear();
    const TFrameUtilidades& frame = FrameUtilidades();
    for (int i = 0; i < Lista->Count(); ++i) {
        TElemento* e = Lista->Get(i);
        // Clones and sectors are left out, so a row is not a list position. Each item therefore
        // carries its position: a level, a clone and a flow give rows 0 and 1 with data 0 and 2.
        if (!e || e->Tipo() == TTipoElemento::Clon || e->Tipo() == TTipoElemento::Sector)
            continue;
        const TListaImagenes& iconos = e->ElemOk() ? frame.ILModelo() : frame.ILModeloInvalido();
        CBElemento->addItem(iconos.Icono(IndiceIcono(static_cast<int16_t>(e->Tipo()), e->ElemOk())),
                            DeWin1252(e->Identificador()), i);
        // Selects the element already being edited. SetElementoEnEdicion does not move the combo,
        // so the element has to be set before the list for its row to be chosen here.
        if (e == FElemento)
            CBElemento->setCurrentIndex(CBElemento->count() - 1);
    }
}

void TFormPropiedadesElemento::SetElementoEnEdicion(TElemento* Elemento)
{
    if (!Elemento)
        return;
    // Which controls are shown and enabled for a kind of element is decided in VistaDeElemento;
    // this method only carries it out.
    const TVistaElemento v = VistaDeElemento(*Elemento);
    BBAceptar->setText(DeWin1252(TextoMensaje(v.CodigoAceptar)));
    BBCancelar->setVisible(v.CancelarVisible);
    BBEstablecer->setVisible(v.EstablecerVisible);
    MDefinicion->setEnabled(v.DefinicionHabilitada);
    SpinVector->setVisible(v.VectorVisible);
    LabelVector->setVisible(v.VectorVisible);
    SpinVector->setEnabled(v.VectorHabilitado);
    for (QWidget* w : std::initializer_list<QWidget*>{MUnidades, MDescripcion, TVElemRel, LBFunciones})
        w->setEnabled(v.UnidadesHabilitadas);

    // Set before the tree and the fuzzy notice are filled, since both read FElemento.
    FElemento = Elemento;
    AMemo(MDefinicion, Elemento->Definicion());
    // Loading passes through the length limit too: a stored description or unit text over 1024
    // bytes is shown cut at its end.
    AMemo(MDescripcion, Elemento->Descripcion());
    AMemo(MUnidades, Elemento->Unidades());
    // The spin box starts at 1, so a smaller stored dimension shows as 1.
    SpinVector->setValue(Elemento->Dimension());

    BBSubModelo->setVisible(v.SubModeloVisible);
    BBFis->setVisible(v.FisVisible);
    BBTabla->setEnabled(v.TablaHabilitada);
    BBTabla->setVisible(v.TablaVisible);
    GBModoTabla->setVisible(v.ModoTablaVisible);
    if (v.ModoTablaVisible)
        (v.Modo == TModoDefinicion::md_Tabla ? RBTabla : RBFuncion)->setChecked(true);
    LlenarArbolRelacionados();
    if (Elemento->Tipo() == TTipoElemento::Submodelo)
        AMemo(MDefinicion, Elemento->Definicion());
    MostrarFaltaFis(Elemento->ElemOk());
}

void TFormPropiedadesElemento::MostrarFaltaFis(bool Valido)
{
    // The reason is looked up only for an element that is not valid. An empty one, as for a valid
    // element, hides the label so that it takes no room in the layout.
    const std::string motivo = FElemento && !Valido ? MotivoFisInvalido(*FElemento) : std::string();
    LFaltaFis->setText(DeWin1252(motivo));
    LFaltaFis->setVisible(!motivo.empty());
}

// Adds each node and then its children below it by recursion; a null Padre makes the node a
// top-level item of the tree.
static void AgregarNodos(const std::vector<TNodoRelacionado>& Nodos, QTreeWidgetItem* Padre,
                         QTreeWidget* Arbol)
{
    for (const TNodoRelacionado& n : Nodos) {
        auto* item = Padre ? new QTreeWidgetItem(Padre) : new QTreeWidgetItem(Arbol);
        item->setText(0, DeWin1252(n.Nombre));
        item->setData(0, kRolElemento, QVariant::fromValue(static_cast<void*>(n.Elemento)));
        AgregarNodos(n.Hijos, item, Arbol);
    }
}

void TFormPropiedadesElemento::LlenarArbolRelacionados()
{
    TVElemRel->clear();
    if (FElemento)
        AgregarNodos(ElementosRelacionados(*FElemento), nullptr, TVElemRel);
}

void TFormPropiedadesElemento::LlenarListaFunciones()
{
    LBFunciones->clear();
    const TRegistroFunciones usuario = RegistroFunciones();
    for (const TEntradaFuncion& f : FuncionesOrdenadas(ListaFI(), *usuario)) {
        auto* item = new QListWidgetItem(DeWin1252(f.Nombre), LBFunciones);
        // The rows are sorted, so the function's own index goes with each one; InsertarFuncion
        // looks the text up by it and not by row.
        item->setData(Qt::UserRole, f.Indice);
    }
}

void TFormPropiedadesElemento::showEvent(QShowEvent* Evento)
{
    TFormBaseCerrar::showEvent(Evento);
    // Filled at the first showing and kept for later ones. InsertarFuncion has the same test for a
    // dialog that has not been shown yet.
    if (LBFunciones->count() == 0)
        LlenarListaFunciones();
}

bool TFormPropiedadesElemento::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == LBFunciones && Evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(Evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Taking Enter here keeps it from reaching the dialog, whose default button would
            // store and close.
            InsertarFuncion();
            return true;
        }
    }
    return TFormBaseCerrar::eventFilter(Objeto, Evento);
}

void TFormPropiedadesElemento::InsertarEnDefinicion(const QString& Texto)
{
    QTextCursor c = MDefinicion->textCursor();
    // Text selected in the definition is replaced. The cursor is a copy, so it has to be given
    // back to the memo for the caret to end up behind the insertion.
    c.insertText(Texto);
    MDefinicion->setTextCursor(c);
    MDefinicion->setFocus();
}

void TFormPropiedadesElemento::InsertarFuncion()
{
    if (LBFunciones->count() == 0)
        LlenarListaFunciones();
    // A submodel's definition is the path of a file, where a function would have no meaning.
    if (FElemento && FElemento->Tipo() == TTipoElemento::Submodelo)
        return;
    const QListWidgetItem* item = LBFunciones->currentItem();
    if (!item)
        return;
    const TRegistroFunciones usuario = RegistroFunciones();
    const std::string texto = TextoFuncion(item->data(Qt::UserRole).toInt(), ListaFI(), *usuario);
    if (!texto.empty())
        InsertarEnDefinicion(DeWin1252(texto));
}

void TFormPropiedadesElemento::TVElemRelClick(QTreeWidgetItem* Item)
{
    if (!FElemento || !Item)
        return;
    // Rebuilt from the item's name and pointer with no children; InsertaRelacionado decides from
    // it whether the click writes the name into the definition.
    const TNodoRelacionado nodo{
        AWin1252(Item->text(0)), static_cast<TElemento*>(Item->data(0, kRolElemento).value<void*>()),
        {}};
    if (InsertaRelacionado(*FElemento, nodo))
        InsertarEnDefinicion(Item->text(0));
}

bool TFormPropiedadesElemento::ReemplazarCaracteresAjenos()
{
    bool hubo = false;
    // All three memos are handled before the one notice is shown. Going to Windows-1252 and back
    // leaves exactly what would be stored, so a second attempt finds nothing to replace and goes
    // through.
    for (QPlainTextEdit* m : {MDefinicion, MUnidades, MDescripcion}) {
        const QString t = m->toPlainText();
        if (!FueraDeWin1252(t))
            continue;
        hubo = true;
        m->setPlainText(DeWin1252(AWin1252(t)));
    }
    if (hubo)
        MostrarMensaje(AvisoCaracteresReemplazados(), false);
    return hubo;
}

void TFormPropiedadesElemento::MarcarFalta(const TDiagnosticoEcuacion& Motivo)
{
    // The definition holds one character per byte of the stored text, so the offsets agree.
    if (Motivo.Posicion < 0 || Motivo.Posicion > MDefinicion->toPlainText().size())
        return;
    QTextCursor cursor = MDefinicion->textCursor();
    // The first call sets the anchor, the second extends the selection. A length of 0 still marks
    // one character, so position 5 selects 5 to 6; at the very end of the text just the caret is
    // placed.
    cursor.setPosition(Motivo.Posicion);
    cursor.setPosition(std::min<int>(Motivo.Posicion + std::max(Motivo.Largo, 1),
                                     int(MDefinicion->toPlainText().size())),
                       QTextCursor::KeepAnchor);
    MDefinicion->setTextCursor(cursor);
    MDefinicion->setFocus();
}

void TFormPropiedadesElemento::BBEstablecerClick()
{
    if (ReemplazarCaracteresAjenos())
        return;  // the user sees the text that would be stored first
    // The trimmed text is put back into the memo, so that what is stored and what is diagnosed
    // below is also what the user sees.
    const std::string definicion = RecortarDefinicion(DeMemo(MDefinicion));
    if (DeMemo(MDefinicion) != definicion)
        AMemo(MDefinicion, definicion);
    // With nothing pending there is nothing to store, which lets BBAceptarClick call this without
    // checking first.
    if (!BBEstablecer->isEnabled() || !FOnActualizarElemento || !FElemento)
        return;
    // isVisibleTo asks whether the group is offered for this element even while the dialog itself
    // is hidden. A radio button left on Tabular by an earlier element does not count when the
    // group is not shown.
    const TModoDefinicion modo = GBModoTabla->isVisibleTo(this) && RBTabla->isChecked()
                                     ? TModoDefinicion::md_Tabla
                                     : TModoDefinicion::md_Funcion;
    // Starts as false, so a handler that does not set it is taken as a refusal.
    bool correcta = false;
    FOnActualizarElemento(*this, *FElemento, definicion, DeMemo(MDescripcion), SpinVector->value(),
                          modo, correcta, DeMemo(MUnidades));
    const bool submodelo = FElemento->Tipo() == TTipoElemento::Submodelo;
    // A refused definition stays pending and can be corrected and sent again. A submodel counts as
    // done whatever the result.
    BBEstablecer->setEnabled(!correcta && !submodelo);
    MostrarFaltaFis(correcta);
    if (!correcta && !definicion.empty() && !submodelo) {
        const TDiagnosticoEcuacion motivo = DiagnosticarEcuacion(*FElemento, definicion, FLista);
        // The faulty part is selected before the error appears, so that it is already marked while
        // the message is read. An empty definition gets no message.
        MarcarFalta(motivo);
        MostrarError(kErrorEcuacion, TextoErrorEcuacion(definicion, motivo));
    }
    if (FPintor)
        FPintor->DibujarObjeto(FElemento);
}

void TFormPropiedadesElemento::BBAceptarClick()
{
    if (FElemento && FElemento->Tipo() != TTipoElemento::Submodelo) {
        // Checked here as well because BBEstablecerClick returns quietly after replacing
        // characters, and accept would then close the dialog before the user had seen the new
        // text.
        if (ReemplazarCaracteresAjenos())
            return;
        BBEstablecerClick();
    }
    // Reached after a refused definition too: its error has been shown by then, and the dialog
    // closes all the same.
    accept();
}

void TFormPropiedadesElemento::CBElementoChange(int Indice)
{
    if (Indice < 0 || !FLista)
        return;
    // The question comes up only with changes pending. Answering no discards them, since the
    // controls are filled again below.
    if (BBEstablecer->isEnabled() && FElemento &&
        PuertoMensajes().Preguntar(PreguntaSalvarCambios(*FElemento)))
        BBEstablecerClick();
    const int enLista = CBElemento->itemData(Indice).toInt();
    // The list belongs to the caller and may have become shorter since the combo was filled, so
    // the stored position is checked against the present count.
    if (enLista >= 0 && enLista < FLista->Count())
        SetElementoEnEdicion(FLista->Get(enLista));
    // Filling the controls has just enabled the button through their change signals; the element
    // has no changes of the user's yet.
    BBEstablecer->setEnabled(false);
}

void TFormPropiedadesElemento::ColocarBotonTabla()
{
    BBTabla->setEnabled(RBTabla->isChecked());
    // Changing the kind of definition is an edit in itself, even with the text untouched.
    BBEstablecer->setEnabled(true);
}

void TFormPropiedadesElemento::BBTablaClick()
{
    if (!FElemento)
        return;
    TFormEditarTabla tabla(this);
    // The table starts from the memo's text, including what has not been stored. An accepted table
    // returns to the memo and thereby becomes a pending change.
    tabla.SetDefinicion(DeMemo(MDefinicion));
    if (FElemento->Tipo() == TTipoElemento::Multiplicador) {
        // A multiplier's X axis is named after the origin of its first incoming connection.
        // Without one the table window keeps the axis text it was created with.
        const TListaConecciones* llegan = FElemento->ListaLlegan();
        const TLineaDinamico* primera = llegan && llegan->Count() > 0 ? llegan->Get(0) : nullptr;
        if (primera && primera->Origen())
            tabla.SetTextoEjeX(primera->Origen()->Identificador());
    } else {
        tabla.SetTextoEjeX("Tiempo");
    }
    tabla.SetTextoEjeY(FElemento->Identificador());
    if (tabla.exec() == QDialog::Accepted)
        AMemo(MDefinicion, tabla.Definicion());
}

void TFormPropiedadesElemento::BBSubModeloClick()
{
    if (!FElemento || FElemento->Tipo() != TTipoElemento::Submodelo || !FSelectorArchivo)
        return;
    const QString archivo = FSelectorArchivo(this);
    if (archivo.isEmpty())
        return;
    // A path Windows-1252 cannot hold is written so that it still finds its file.
    MDefinicion->setPlainText(DeWin1252(RutaATexto(archivo.toStdString())));
    // This needs BBEstablecer enabled, which the change of text above has done through
    // textChanged.
    BBEstablecerClick();
    LlenarArbolRelacionados();
    BBEstablecer->setEnabled(false);
}

void TFormPropiedadesElemento::BBFisClick()
{
    // The cast gives null both for no element and for one of another kind, so one test covers the
    // two.
    auto* fis = dynamic_cast<TFisDinamico*>(FElemento);
    if (!fis || !fis->ComponenteFIS())
        return;
    // While the fuzzy editor is open, help opens its own topics; the program's come back
    // however the editor ends.
    const std::filesystem::path carpeta = QCoreApplication::applicationDirPath().toStdString();
    FijarArchivoAyuda(carpeta / "FisTarvesino.hlp");
    // Its destructor sets the program's help file again on each way out, exceptions included.
    // Being declared before the editor, it is destroyed after it.
    struct TVolverAyuda {
        std::filesystem::path Archivo;
        ~TVolverAyuda() { FijarArchivoAyuda(Archivo); }
    } volver{carpeta / "Tarvesino.hlp"};
    // The snapshot is the editor's only undo: the editor changes the system in place.
    const bool instantanea = fis->CrearPropiedadesAnteriores();
    TFormContenedorEditorFis editor(this);
    editor.SetComponenteFis(fis->ComponenteFIS());
    editor.SetTVElemRel(TVElemRel);
    if (editor.exec() == QDialog::Accepted) {
        fis->actualizar();
        // The memos may be unchanged although the fuzzy system is not, and BBEstablecerClick would
        // return at once with the button disabled.
        BBEstablecer->setEnabled(true);
        BBEstablecerClick();
        BBEstablecer->setEnabled(false);
        LlenarArbolRelacionados();
    } else {
        // The old state is brought back only if the snapshot could be taken; otherwise there is
        // nothing to load.
        if (instantanea)
            (void)fis->CargarPropiedadesAnteriores();
        BBFis->setVisible(true);
    }
}
