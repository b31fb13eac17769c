/*
 * Edits a fuzzy system in a dialog of five pages: operators and variables, linguistic variables,
 * rules, step-by-step run and graphs. The controls are filled from FIS and the user's changes go
 * straight into it, so most handlers do nothing while FIS is null. ActualizarEditor refills the
 * pages after a change that affects several of them. The variable being edited is kept as a name
 * and a kind (input or output), which MostrarVariable sets before refreshing. On OK the system is
 * checked, and the user may go back to it if something is lacking.
 */
#include "Fis/UFormContenedorEditorFis.h"

#include "Comunes/UAyudaContextual.h"
#include "Comunes/UDialogosQt.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Fis/UReglas.h"
#include "Comunes/UTextoQt.h"
#include "Fis/UBorrosificacion.h"
#include "Fis/UEditorFis.h"
#include "Fis/UFaltasFis.h"
#include "Fis/UFIS.h"
#include "Fis/UFormCrearFuncionMembrecia.h"
#include "Fis/UGraficasFis.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    // Buttons in a QDialog are auto-default, so Enter could press whichever had the focus. With
    // that off, Enter goes to the button made default explicitly.
    b->setAutoDefault(false);
    return b;
}

QComboBox* Combo(QWidget* Padre, const char* Nombre)
{
    auto* c = new QComboBox(Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QTreeWidget* Arbol(QWidget* Padre, const char* Nombre)
{
    auto* a = new QTreeWidget(Padre);
    a->setObjectName(QString::fromLatin1(Nombre));
    a->setHeaderHidden(true);
    // No editing in place: a double click is left to the window's own handlers.
    a->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return a;
}

// Replaces the combo's entries and selects one by index. Callers pass a kind's number as
// Seleccion, so Textos must be in the order of the kinds.
void Llenar(QComboBox* Combo, const std::vector<std::string>& Textos, int Seleccion)
{
    Combo->clear();
    for (const std::string& t : Textos)
        Combo->addItem(DeWin1252(t));
    Combo->setCurrentIndex(Seleccion);
    Combo->setMinimumWidth(Combo->sizeHint().width());  // every name whole
}

// Copies the text of the first column, level by level, under Destino, which owns the new nodes.
// The top-level nodes are made by the caller, as they hang from the tree itself.
void CopiarNodo(const QTreeWidgetItem* Origen, QTreeWidgetItem* Destino)
{
    for (int i = 0; i < Origen->childCount(); ++i) {
        auto* hijo = new QTreeWidgetItem(Destino, QStringList(Origen->child(i)->text(0)));
        CopiarNodo(Origen->child(i), hijo);
    }
}

} // namespace

// The confirmation ------------------------------------------------------------------------------

TFormEliminarVariableLinguistica::TFormEliminarVariableLinguistica(QWidget* Padre)
    : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormEliminarVariableLinguistica"));
    setWindowTitle(QStringLiteral("Elimininar variable linguistica"));
    auto* texto = new QLabel(QString::fromUtf8("¿Desea eliminar la variable linguistica?"), this);
    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(texto);
    capa->addLayout(botones);
    // The dialog deletes nothing; it only answers, and whoever opened it acts on the result.
    connect(BBAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The window -------------------------------------------------------------------------------------

TFormContenedorEditorFis::TFormContenedorEditorFis(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormContenedorEditorFis"));
    setWindowTitle(QStringLiteral("ESTABLECER FIS"));
    // The order in which the pages are added gives their index, which must agree with pgVariables
    // and pgReglas and with the order of kContextosAyuda.
    General = new QTabWidget(this);
    General->setObjectName(QStringLiteral("General"));
    // Each page scrolls where the window is smaller than it (a small screen, a large font).
    General->addTab(PaginaDesplazable(CrearPaginaGeneral()), QStringLiteral("General"));
    General->addTab(PaginaDesplazable(CrearPaginaVariables()),
                    QString::fromUtf8("Editor de Variables Lingüisticas"));
    General->addTab(PaginaDesplazable(CrearPaginaReglas()), QStringLiteral("Editor de Reglas"));
    General->addTab(PaginaDesplazable(CrearPaginaPasoAPaso()),
                    QStringLiteral("Ejecucion Paso a Paso"));
    General->addTab(PaginaDesplazable(CrearPaginaGraficas()), QStringLiteral("Ver Graficas"));

    BBAyuda = Boton(this, "BBAyuda", QStringLiteral("Ay&uda"));
    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"));
    BBAceptar->setDefault(true);
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(BBAyuda);
    botones->addStretch(1);
    botones->addWidget(BBAceptar);
    botones->addWidget(BBCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(General, 1);
    capa->addLayout(botones);

    // Takes the larger of the two in each direction: a hint of 800 by 700 opens at 960 by 700.
    resize(sizeHint().expandedTo(QSize(960, 600)));

    // OK goes through AceptarClick, which may keep the window open; Cancel closes it directly.
    connect(BBAceptar, &QPushButton::clicked, this, [this] { AceptarClick(); });
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A function is handed over and not a number, so the help asked for is that of the page open
    // at that moment.
    FijarContextoAyuda(this, [this] { return ContextoAyudaPagina(); }, BBAyuda);
    // Sets added on the variable page reach the builder's lists when the rules are shown.
    connect(General, &QTabWidget::currentChanged, this, [this](int Pagina) {
        // A graph in progress is stopped at any change of page, before the lists of the new page
        // are refilled and its drawing is done.
        PararGrafica();
        if (FIS && Pagina == pgReglas) {
            LlenarGenerador();
            LlenarListaReglas();
        }
        DibujarAlMostrar();
    });
}

TFormContenedorEditorFis::~TFormContenedorEditorFis() = default;

QWidget* TFormContenedorEditorFis::CrearPaginaGeneral()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PaginaGeneral"));
    auto* operadores = new QGroupBox(QStringLiteral("Operadores"), pagina);
    operadores->setObjectName(QStringLiteral("GBOperadores"));
    operadorInterseccion = Combo(operadores, "operadorInterseccion");
    operadorUnion = Combo(operadores, "operadorUnion");
    operadorImplicacion = Combo(operadores, "operadorImplicacion");
    operadorComplemento = Combo(operadores, "operadorComplemento");
    operadorAgregacion = Combo(operadores, "operadorAgregacion");
    listaDeborrosificador = Combo(operadores, "listaDeborrosificador");
    auto* formulario = new QFormLayout(operadores);
    formulario->addRow(QString::fromUtf8("Interseción"), operadorInterseccion);
    formulario->addRow(QString::fromUtf8("Unión"), operadorUnion);
    formulario->addRow(QString::fromUtf8("Implicación"), operadorImplicacion);
    formulario->addRow(QStringLiteral("Complemento"), operadorComplemento);
    formulario->addRow(QString::fromUtf8("Agregación"), operadorAgregacion);
    formulario->addRow(QStringLiteral("Deborrosificador"), listaDeborrosificador);
    // The six combos share one handler, which tells them apart by the captured pointer. The
    // activated signal comes only from the user's choice, not from filling the combo.
    for (QComboBox* c : {operadorInterseccion, operadorUnion, operadorImplicacion,
                         operadorComplemento, operadorAgregacion, listaDeborrosificador})
        connect(c, &QComboBox::activated, this, [this, c](int) { CambioOperador(c); });

    EntradasFis = Arbol(pagina, "EntradasFis");
    SalidasFis = Arbol(pagina, "SalidasFis");
    FTVElemRel = Arbol(pagina, "FTVElemRel");
    BNuevaEntrada = Boton(pagina, "BNuevaEntrada", QStringLiteral("Nueva Entrada"));
    BNuevaSalida = Boton(pagina, "BNuevaSalida", QStringLiteral("Nueva Salida"));
    auto* capa = new QGridLayout(pagina);
    // The operators take two rows beside the headings and the trees; the row of the trees gets all
    // the extra height.
    capa->addWidget(operadores, 0, 0, 2, 1, Qt::AlignTop);
    capa->addWidget(new QLabel(QStringLiteral("Entradas"), pagina), 0, 1);
    capa->addWidget(new QLabel(QStringLiteral("Salidas"), pagina), 0, 2);
    capa->addWidget(new QLabel(QStringLiteral("Elementos relacionados"), pagina), 0, 3);
    capa->addWidget(EntradasFis, 1, 1);
    capa->addWidget(SalidasFis, 1, 2);
    capa->addWidget(FTVElemRel, 1, 3);
    capa->addWidget(BNuevaEntrada, 2, 1);
    capa->addWidget(BNuevaSalida, 2, 2);
    capa->setRowStretch(1, 1);
    for (int columna = 1; columna <= 3; ++columna)
        capa->setColumnStretch(columna, 1);

    connect(BNuevaEntrada, &QPushButton::clicked, this, [this] { NuevaVariable(true); });
    connect(BNuevaSalida, &QPushButton::clicked, this, [this] { NuevaVariable(false); });
    connect(EntradasFis, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i) { ArbolDobleClic(i, true); });
    connect(SalidasFis, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i) { ArbolDobleClic(i, false); });
    connect(FTVElemRel, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i) { RelacionadoDobleClic(i); });
    return pagina;
}

void TFormContenedorEditorFis::showEvent(QShowEvent* Evento)
{
    TFormBaseCerrar::showEvent(Evento);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. Fitting to the screen and refilling are left for when the program itself shows the
    // dialog, so a restore does not reset the pages.
    if (!Evento->spontaneous())
        AcomodarEnPantalla(*this);
    if (FIS && !Evento->spontaneous()) {
        ActualizarEditor();
        DibujarAlMostrar();
    }
}

void TFormContenedorEditorFis::keyPressEvent(QKeyEvent* Evento)
{
    // Enter in a page's edit acts on that edit (values, parameters); it does not close the
    // window with OK.
    const bool entrar = Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter;
    // A line edit lets Enter go on to the dialog after handling it, and the dialog would then
    // press its default button. Edits outside the pages are not affected.
    if (entrar && qobject_cast<QLineEdit*>(focusWidget()) && General->isAncestorOf(focusWidget()))
        return;
    TFormBaseCerrar::keyPressEvent(Evento);
}

void TFormContenedorEditorFis::done(int Resultado)
{
    // Accepting, rejecting and closing the dialog all end in done, so this one place stops the
    // graph for each of them.
    PararGrafica();
    TFormBaseCerrar::done(Resultado);
}

// The nodes are copied, so the caller's tree is not needed afterwards. A null tree just empties
// the list.
void TFormContenedorEditorFis::SetTVElemRel(const QTreeWidget* Arbol)
{
    FTVElemRel->clear();
    if (!Arbol)
        return;
    for (int i = 0; i < Arbol->topLevelItemCount(); ++i) {
        auto* nodo = new QTreeWidgetItem(FTVElemRel, QStringList(Arbol->topLevelItem(i)->text(0)));
        CopiarNodo(Arbol->topLevelItem(i), nodo);
    }
    FTVElemRel->expandAll();
}

TVariableLinguistica* TFormContenedorEditorFis::VariableLinguisticaEnEdicion() const
{
    // The variable is looked up by name at each call and no pointer is kept, so once it has been
    // deleted the answer is null and not a dangling pointer. Callers must be ready for that.
    if (!FIS || FNombreEnEdicion.empty())
        return nullptr;
    return (FEntradaEnEdicion ? FIS->VariablesDeEntrada() : FIS->VariablesDeSalida())
        .get(FNombreEnEdicion);
}

void TFormContenedorEditorFis::MostrarError(const std::exception& Error) const
{
    ::MostrarMensaje(Error.what(), true);
}

// The full refresh ------------------------------------------------------------------------------

void TFormContenedorEditorFis::ActualizarEditor()
{
    // Everything is read again from FIS, so this can follow any change in it.
    if (!FIS)
        return;
    LlenarOperadores();
    LlenarArboles();
    LlenarComboVariables();
    LlenarGenerador();
    LlenarListaReglas();
    ReiniciarEntradas();
    LlenarEjes();
    const bool hay = ListanombreVariableLinguistica->count() > 0;
    // With no variable in the list the three buttons are disabled. The two for sets are only ever
    // narrowed here: one that the filling above left disabled stays so even when there are
    // variables.
    BEliminarVariable->setEnabled(hay);
    ButtonElimininarConjunto->setEnabled(hay && ButtonElimininarConjunto->isEnabled());
    BAgregarConjunto->setEnabled(hay && BAgregarConjunto->isEnabled());
    Jugar(false);
}

void TFormContenedorEditorFis::LlenarOperadores()
{
    // While this is set CambioOperador returns at once, so filling the combos cannot write back
    // into FIS.
    FLlenando = true;
    Llenar(operadorInterseccion, TOperadorFIS::NombresTNorma(), static_cast<int>(FIS->TNorma()));
    Llenar(operadorUnion, TOperadorFIS::NombresTCoNorma(), static_cast<int>(FIS->TConorma()));
    Llenar(operadorImplicacion, TOperadorFIS::NombresImplicacion(),
           static_cast<int>(FIS->Implicacion()));
    Llenar(operadorComplemento, TOperadorFIS::NombresComplemento(),
           static_cast<int>(FIS->Complemento()));
    Llenar(operadorAgregacion, TOperadorFIS::NombresAgregacion(),
           static_cast<int>(FIS->Agregacion()));
    // The list of names is built by counting through the kinds from 0, so the entry's index is the
    // kind's number, as CambioOperador expects.
    std::vector<std::string> metodos;
    for (int i = 0; i < kNumTiposDeBorrosificador; ++i)
        metodos.push_back(NombreTipoDeBorrosificador(static_cast<TTipoDeBorrosificador>(i)));
    Llenar(listaDeborrosificador, metodos, static_cast<int>(FIS->TipoDeDeborrosificador()));
    FLlenando = false;
}

void TFormContenedorEditorFis::CambioOperador(QComboBox* C)
{
    // An index of -1 means nothing is selected, and would turn into 255 in the cast below.
    if (FLlenando || !FIS || C->currentIndex() < 0)
        return;
    // The combos list each table in the order of its kinds.
    const auto i = static_cast<uint8_t>(C->currentIndex());
    // A setter may throw; the error is shown to the user and does not leave the event handler.
    try {
        if (C == operadorInterseccion)
            FIS->SetTNorma(static_cast<TipoT_Norma>(i));
        else if (C == operadorUnion)
            FIS->SetTConorma(static_cast<TipoT_CoNorma>(i));
        else if (C == operadorImplicacion)
            FIS->SetImplicacion(static_cast<TipoImplicacion>(i));
        else if (C == operadorComplemento)
            FIS->SetComplemento(static_cast<TipoComplemento>(i));
        else if (C == operadorAgregacion)
            FIS->SetAgregacion(static_cast<TipoAgregacion>(i));
        else
            FIS->SetTipoDeDeborrosificador(static_cast<TTipoDeBorrosificador>(i));
    } catch (const std::exception& e) {
        // The last branch above is reached only by listaDeborrosificador, the sixth combo
        // connected to this handler.
        MostrarError(e);
    }
}

void TFormContenedorEditorFis::LlenarArboles()
{
    // Each variable becomes a top-level node with its sets as children. Depth therefore tells the
    // two apart, which ArbolDobleClic relies on.
    const auto llenar = [](QTreeWidget* A, TListaVariableLinguistica& L) {
        A->clear();
        for (int i = 0; i < L.Count(); ++i) {
            const TVariableLinguistica& v = *L.get(i);
            auto* nodo = new QTreeWidgetItem(A, QStringList(DeWin1252(v.nombreVariableLinguistica())));
            const TListaConjuntoBorroso& c = v.ListaConjuntoBorroso();
            for (int j = 0; j < c.Count(); ++j)
                new QTreeWidgetItem(nodo, QStringList(DeWin1252(c.Get(j)->nombreConjunto())));
        }
    };
    llenar(EntradasFis, FIS->VariablesDeEntrada());
    llenar(SalidasFis, FIS->VariablesDeSalida());
    // Related elements that are not inputs yet are offered as inputs.
    for (int i = 0; i < FTVElemRel->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = FTVElemRel->topLevelItem(i);
        // A node with children is a group and is not offered itself.
        if (r->childCount() > 0)
            continue;
        bool esta = false;
        // The comparison ignores case, so an element written in lower case still matches its input
        // in capitals. The nodes added by this loop are compared as well, so two related elements
        // of the same name are offered once.
        for (int j = 0; j < EntradasFis->topLevelItemCount() && !esta; ++j)
            esta = EntradasFis->topLevelItem(j)->text(0).toUpper() == r->text(0).toUpper();
        if (esta)
            continue;
        // Not an input yet: set apart, and a double click makes it one.
        auto* nodo = new QTreeWidgetItem(EntradasFis, QStringList(r->text(0)));
        QFont letra = nodo->font(0);
        letra.setItalic(true);
        nodo->setFont(0, letra);
        nodo->setToolTip(0, QString::fromUtf8("Elemento relacionado: doble clic para hacerlo "
                                              "una entrada"));
    }
    EntradasFis->expandAll();
    SalidasFis->expandAll();
}

void TFormContenedorEditorFis::ArbolDobleClic(QTreeWidgetItem* Item, bool Entradas)
{
    if (!Item)
        return;
    if (Item->parent())
        Item = Item->parent();  // a set stands for its variable
    // A node of the inputs tree that FIS does not know can only be one of the related elements
    // added in italics by LlenarArboles.
    if (Entradas && FIS && !FIS->VariablesDeEntrada().get(AWin1252(Item->text(0)))) {
        HacerEntrada(Item->text(0));  // a related element offered as an input
        return;
    }
    // The variable combo lists one kind at a time. On a change of kind the name in edit is cleared
    // before the refill, as it belongs to the other list.
    if (RBEntrada->isChecked() != Entradas) {
        (Entradas ? RBEntrada : RBSalida)->setChecked(true);
        FNombreEnEdicion.clear();
        LlenarComboVariables();
    }
    int i = ListanombreVariableLinguistica->findText(Item->text(0));
    // A name that is not found falls back to the last entry: with three variables, index 2.
    if (i < 0)
        i = ListanombreVariableLinguistica->count() - 1;
    ListanombreVariableLinguistica->setCurrentIndex(i);
    CargarEntradaCombo(i);
    General->setCurrentIndex(pgVariables);
}

void TFormContenedorEditorFis::RelacionadoDobleClic(QTreeWidgetItem* Item)
{
    // Groups are ignored, but an element inside a group is accepted here, although LlenarArboles
    // offers only top-level elements among the inputs.
    if (Item && Item->childCount() == 0)
        HacerEntrada(Item->text(0));
}

void TFormContenedorEditorFis::HacerEntrada(const QString& Nombre)
{
    if (!FIS)
        return;
    // Named as the element, with the sets and fuzzifier of a new input: it can run at once.
    const std::string nombre = MayusculasFis(RecortarFis(AWin1252(Nombre)));
    // An input that already exists is not added again, just shown, so repeating the double click
    // does no harm.
    if (!FIS->VariablesDeEntrada().get(nombre)) {
        // An element named like a word of the rules would make an input no rule can read.
        if (std::optional<TErrorFis> error = ErrorEnNombreVariable(nombre)) {
            // A refused name leaves FIS and the page shown as they were.
            MostrarError(*error);
            return;
        }
        (void)AgregarVariableNueva(*FIS, true, nombre);
    }
    MostrarVariable(nombre, true);
}

std::vector<std::string> TFormContenedorEditorFis::NombresRelacionados() const
{
    // An element's own name, or the names it holds (a submodel's elements, a system's outputs).
    std::vector<std::string> r;
    // A leaf A and a group S holding x and y give A, x and y: the group's own name is left out,
    // and nothing below its direct children is taken.
    for (int i = 0; i < FTVElemRel->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* nodo = FTVElemRel->topLevelItem(i);
        if (nodo->childCount() == 0)
            r.push_back(AWin1252(nodo->text(0)));
        for (int j = 0; j < nodo->childCount(); ++j)
            r.push_back(AWin1252(nodo->child(j)->text(0)));
    }
    return r;
}

void TFormContenedorEditorFis::AceptarClick()
{
    PararGrafica();
    if (FIS) {
        // The faults are judged against the names of the related elements too. An empty text means
        // there are none, and the dialog then closes without asking.
        const std::string faltas = TextoFaltasFis(FaltasFis(*FIS, NombresRelacionados()));
        const std::string pregunta = faltas + "\n\n" + PreguntaConservarFis();
        if (!faltas.empty() && !PuertoMensajes().Preguntar(pregunta))
            return;  // stays open on the system as it is
    }
    accept();
}

void TFormContenedorEditorFis::NuevaVariable(bool Entrada)
{
    if (!FIS)
        return;
    // AgregarVariableNueva answers the name of the variable it added, and that name is what
    // MostrarVariable looks for.
    MostrarVariable(AgregarVariableNueva(*FIS, Entrada), Entrada);
}

void TFormContenedorEditorFis::MostrarVariable(const std::string& Nombre, bool Entrada)
{
    // An empty name keeps the variable that was in edit.
    if (!Nombre.empty()) {
        FNombreEnEdicion = Nombre;
        FEntradaEnEdicion = Entrada;
    }
    // The general page's buttons too show the kind they added.
    (Entrada ? RBEntrada : RBSalida)->setChecked(true);
    // The name, the kind and the radio button are set before this refresh, so it already finds the
    // new variable as the one in edit. The combo's entry can be searched only afterwards, once it
    // has been refilled.
    ActualizarEditor();
    General->setCurrentIndex(pgVariables);
    int i = ListanombreVariableLinguistica->findText(DeWin1252(Nombre));
    // As in ArbolDobleClic, the last entry stands in for a name not found. With an empty combo
    // this gives 0 - 1 = -1, and the test below then loads nothing.
    if (i < 0)
        i = ListanombreVariableLinguistica->count() - 1;
    if (i >= 0) {
        ListanombreVariableLinguistica->setCurrentIndex(i);
        CargarEntradaCombo(i);
    }
}

int32_t TFormContenedorEditorFis::ContextoAyudaPagina() const
{
    const int pagina = General->currentIndex();
    // QTabWidget answers -1 when it has no page. That, or a page beyond the table, gets the help
    // of the first page.
    if (pagina >= 0 && pagina < static_cast<int>(std::size(kContextosAyuda)))
        return kContextosAyuda[pagina];
    return kContextosAyuda[0];
}
