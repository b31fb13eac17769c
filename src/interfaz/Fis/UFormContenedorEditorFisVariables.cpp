// The variable page of the fuzzy-system editor: variables, their sets and fuzzifier, the plots.
#include "Fis/UFormContenedorEditorFis.h"

#include "Animador/Componentes/Grafica/UChart.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UWin1252.h"
#include "Comunes/UTextoQt.h"
#include "Fis/UEditorFis.h"
#include "Fis/UFIS.h"
#include "Fis/UFormCrearFuncionMembrecia.h"
#include "Fis/UGraficasFis.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Makes a named push button owned by Padre. Auto-default is off because Return in the parameter
// field has its own handler, and a default button in a dialog would react to the same key.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setAutoDefault(false);
    return b;
}

// A line edit owned by Padre, with its object name read as Latin-1.
QLineEdit* Edit(QWidget* Padre, const char* Nombre)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QString::fromLatin1(Nombre));
    return e;
}

double Redondear(double X, double Paso)
{
    return std::nearbyint(X / Paso) * Paso;
}

/// The text in capitals with the caret kept at the end.
void AMayusculas(QLineEdit* E, bool Recortar)
{
    const QString t = DeWin1252(MayusculasFis(Recortar ? RecortarFis(AWin1252(E->text()))
                                                       : AWin1252(E->text())));
    // Writing only on a difference leaves the caret alone while the text is already in its final
    // form, so editing in the middle of a name keeps its place.
    if (t != E->text()) {
        const QSignalBlocker bloqueo(E);
        E->setText(t);
        E->setCursorPosition(static_cast<int>(t.size()));
    }
}

} // namespace

// Builds the variable page and wires it. One variable is edited at a time, identified by
// FNombreEnEdicion and FEntradaEnEdicion. Choosing it in the combo loads its sets and plots, and
// the buttons then change the system and reload. The members created here must exist before the
// fill methods run, and the caller gives the page a parent.
QWidget* TFormContenedorEditorFis::CrearPaginaVariables()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PaginaVariables"));

    auto* variable = new QGroupBox(QString::fromUtf8("Variable Lingüistica"), pagina);
    variable->setObjectName(QStringLiteral("GBVariable"));
    RBEntrada = new QRadioButton(QStringLiteral("Entrada"), variable);
    RBEntrada->setObjectName(QStringLiteral("RBEntrada"));
    RBEntrada->setChecked(true);
    RBSalida = new QRadioButton(QStringLiteral("Salida"), variable);
    RBSalida->setObjectName(QStringLiteral("RBSalida"));
    TipoVarLingu = new QLabel(QStringLiteral("--"), variable);
    TipoVarLingu->setObjectName(QStringLiteral("TipoVarLingu"));
    ListanombreVariableLinguistica = new QComboBox(variable);
    ListanombreVariableLinguistica->setObjectName(QStringLiteral("ListanombreVariableLinguistica"));
    nombreVariableLinguistica = Edit(variable, "nombreVariableLinguistica");
    dominioVariableLinguistica = Edit(variable, "dominioVariableLinguistica");
    BEstablecerDifusor = Boton(variable, "BEstablecerDifusor", QStringLiteral("Establecer Difusor"));
    graficaDifusor = new TGraficasFis(variable);
    graficaDifusor->setObjectName(QStringLiteral("graficaDifusor"));
    graficaDifusor->setMinimumHeight(90);
    {
        // The small fuzzifier plot has no legend and no left axis, which leaves its limited height
        // to the curve.
        TAspectoChart a = graficaDifusor->Aspecto();
        a.VerLeyenda = false;
        graficaDifusor->SetAspecto(a);
        TEjeChart e = graficaDifusor->Eje(TTipoEje::Izquierdo);
        e.Visible = false;
        graficaDifusor->SetEje(TTipoEje::Izquierdo, e);
    }
    auto* capaVariable = new QGridLayout(variable);
    auto* radios = new QHBoxLayout;
    radios->addWidget(RBEntrada);
    radios->addWidget(RBSalida);
    radios->addStretch(1);
    radios->addWidget(TipoVarLingu);
    capaVariable->addLayout(radios, 0, 0, 1, 2);
    capaVariable->addWidget(ListanombreVariableLinguistica, 1, 0, 1, 2);
    capaVariable->addWidget(new QLabel(QStringLiteral("Nombre "), variable), 2, 0);
    capaVariable->addWidget(nombreVariableLinguistica, 2, 1);
    capaVariable->addWidget(new QLabel(QStringLiteral("Universo de Discurso"), variable), 3, 0);
    capaVariable->addWidget(dominioVariableLinguistica, 3, 1);
    capaVariable->addWidget(BEstablecerDifusor, 4, 0, 1, 2);
    capaVariable->addWidget(graficaDifusor, 5, 0, 1, 2);
    capaVariable->setRowStretch(5, 1);

    auto* conjuntos = new QGroupBox(QStringLiteral("Conjuntos"), pagina);
    conjuntos->setObjectName(QStringLiteral("GBConjuntos"));
    EditNombreConjunto = Edit(conjuntos, "EditNombreConjunto");
    EditparametrosConjunto = Edit(conjuntos, "EditparametrosConjunto");
    listaFuncionMembrecia = new QComboBox(conjuntos);
    listaFuncionMembrecia->setObjectName(QStringLiteral("listaFuncionMembrecia"));
    listaDeConjuntos = new QComboBox(conjuntos);
    listaDeConjuntos->setObjectName(QStringLiteral("listaDeConjuntos"));
    ColoresConjunto = new QComboBox(conjuntos);
    ColoresConjunto->setObjectName(QStringLiteral("ColoresConjunto"));
    // The item's position is the ColorSerie index that ColorConjunto uses, and its text is the
    // colour name that CargarConjunto searches for. Keep both in step with ColorSerie.
    for (int i = 0; i < 8; ++i) {
        QPixmap muestra(16, 12);
        muestra.fill(TGraficasFis::ColorSerie(i));
        ColoresConjunto->addItem(QIcon(muestra), TGraficasFis::ColorSerie(i).name());
    }
    BAgregarConjunto = Boton(conjuntos, "BAgregarConjunto", QStringLiteral("&Agregar"));
    // Stays off until CambioConjuntoEditado finds that the typed set can be added.
    BAgregarConjunto->setEnabled(false);
    ButtonElimininarConjunto =
        Boton(conjuntos, "ButtonElimininarConjunto", QStringLiteral("&Eliminar"));
    BFuncion = Boton(conjuntos, "BFuncion", QStringLiteral("....."));
    auto* capaConjuntos = new QGridLayout(conjuntos);
    capaConjuntos->addWidget(new QLabel(QStringLiteral("Lista de conjuntos"), conjuntos), 0, 0);
    capaConjuntos->addWidget(listaDeConjuntos, 0, 1, 1, 2);
    capaConjuntos->addWidget(new QLabel(QStringLiteral("Nombre"), conjuntos), 1, 0);
    capaConjuntos->addWidget(EditNombreConjunto, 1, 1, 1, 2);
    capaConjuntos->addWidget(new QLabel(QString::fromUtf8("Función de Membresia"), conjuntos), 2, 0);
    capaConjuntos->addWidget(listaFuncionMembrecia, 2, 1, 1, 2);
    capaConjuntos->addWidget(new QLabel(QStringLiteral("Parametros"), conjuntos), 3, 0);
    capaConjuntos->addWidget(EditparametrosConjunto, 3, 1);
    capaConjuntos->addWidget(BFuncion, 3, 2);
    capaConjuntos->addWidget(new QLabel(QStringLiteral("Color"), conjuntos), 4, 0);
    capaConjuntos->addWidget(ColoresConjunto, 4, 1, 1, 2);
    auto* botonesConjunto = new QHBoxLayout;
    botonesConjunto->addStretch(1);
    botonesConjunto->addWidget(BAgregarConjunto);
    botonesConjunto->addWidget(ButtonElimininarConjunto);
    capaConjuntos->addLayout(botonesConjunto, 5, 0, 1, 3);
    capaConjuntos->setColumnStretch(1, 1);

    auto* grafica = new QGroupBox(QStringLiteral("Grafica Variable Linguistica"), pagina);
    grafica->setObjectName(QStringLiteral("GBGraficaVariable"));
    graficaVariableLin = new TGraficasFis(grafica);
    graficaVariableLin->setObjectName(QStringLiteral("graficaVariableLin"));
    graficaVariableLin->setMinimumSize(420, 300);
    auto* capaGrafica = new QVBoxLayout(grafica);
    capaGrafica->addWidget(graficaVariableLin);

    BNuevaVariableEntrada =
        Boton(pagina, "BNuevaVariableEntrada", QStringLiteral("Nueva variable de entrada"));
    BNuevaVariableSalida =
        Boton(pagina, "BNuevaVariableSalida", QStringLiteral("Nueva variable de Salida"));
    BEliminarVariable = Boton(pagina, "BEliminarVariable", QStringLiteral("Eliminar Variable"));
    BEliminarVariable->setEnabled(false);
    BModificarVariable = Boton(pagina, "BModificarVariable", QStringLiteral("Modificar Variable"));
    BModificarVariable->setEnabled(false);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b :
         {BNuevaVariableEntrada, BNuevaVariableSalida, BEliminarVariable, BModificarVariable})
        botones->addWidget(b);
    botones->addStretch(1);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(variable, 1);
    izquierda->addWidget(conjuntos);
    auto* capa = new QGridLayout(pagina);
    capa->addLayout(izquierda, 0, 0);
    capa->addWidget(grafica, 0, 1);
    capa->addLayout(botones, 1, 0, 1, 2);
    capa->setColumnStretch(1, 1);

    // The radios use clicked and the combos activated, signals that come from the user and not
    // from setChecked or setCurrentIndex. Code that selects something has to call the loader
    // itself.
    connect(RBEntrada, &QRadioButton::clicked, this, [this] { LlenarComboVariables(); });
    connect(RBSalida, &QRadioButton::clicked, this, [this] { LlenarComboVariables(); });
    connect(ListanombreVariableLinguistica, &QComboBox::activated, this,
            [this](int i) { CargarEntradaCombo(i); });
    // textEdited is not emitted by setText, so loading a variable does not look like an edit. The
    // name is capitalised first, so the check that follows sees the final text.
    connect(nombreVariableLinguistica, &QLineEdit::textEdited, this, [this] {
        AMayusculas(nombreVariableLinguistica, false);
        CambioVariableEditada();
    });
    connect(dominioVariableLinguistica, &QLineEdit::textEdited, this,
            [this] { CambioVariableEditada(); });
    connect(BModificarVariable, &QPushButton::clicked, this, [this] { ModificarVariable(); });
    connect(BEliminarVariable, &QPushButton::clicked, this, [this] { EliminarVariable(); });
    connect(BNuevaVariableEntrada, &QPushButton::clicked, this, [this] { NuevaVariable(true); });
    connect(BNuevaVariableSalida, &QPushButton::clicked, this, [this] { NuevaVariable(false); });
    connect(listaDeConjuntos, &QComboBox::activated, this, [this](int i) { CargarConjunto(i); });
    // Passes true, so the set name also goes through RecortarFis while typing. The variable name
    // gets that step only in ModificarVariable.
    connect(EditNombreConjunto, &QLineEdit::textEdited, this, [this] {
        AMayusculas(EditNombreConjunto, true);
        CambioConjuntoEditado(false);
    });
    connect(EditparametrosConjunto, &QLineEdit::textEdited, this,
            [this] { CambioConjuntoEditado(false); });
    // Return does the same as the delete/modify button, including which of the two it currently
    // means, and nothing while that button is disabled.
    connect(EditparametrosConjunto, &QLineEdit::returnPressed, this, [this] {
        if (ButtonElimininarConjunto->isEnabled())
            BotonDobleClick();
    });
    connect(listaFuncionMembrecia, &QComboBox::activated, this,
            [this](int) { CambioConjuntoEditado(true); });
    connect(BAgregarConjunto, &QPushButton::clicked, this, [this] { AgregarConjuntoClick(); });
    connect(ButtonElimininarConjunto, &QPushButton::clicked, this, [this] { BotonDobleClick(); });
    connect(BFuncion, &QPushButton::clicked, this, [this] { FuncionClick(); });
    connect(BEstablecerDifusor, &QPushButton::clicked, this, [this] { DifusorClick(); });
    connect(ColoresConjunto, &QComboBox::activated, this, [this](int i) { ColorConjunto(i); });
    // The three callbacks form one drag: PulsarSerie picks the set and opens it, MoverRaton shifts
    // it, SoltarRaton closes it.
    graficaVariableLin->SetOnPulsarSerie([this](int S, double X) { PulsarSerie(S, X); });
    graficaVariableLin->SetOnMoverRaton(
        [this](double X, Qt::MouseButtons B) { MoverRaton(X, B); });
    graficaVariableLin->SetOnSoltarRaton([this] { SoltarRaton(); });
    return pagina;
}

// Variables --------------------------------------------------------------------------------------

void TFormContenedorEditorFis::LlenarComboVariables()
{
    if (!FIS)
        return;
    const bool entradas = RBEntrada->isChecked();
    TListaVariableLinguistica& lista =
        entradas ? FIS->VariablesDeEntrada() : FIS->VariablesDeSalida();
    ListanombreVariableLinguistica->clear();
    // Falls back to the first variable, or -1 for an empty list. The loop replaces it when the
    // variable being edited is in this list, so a refill keeps the user's choice.
    int seleccion = lista.Count() > 0 ? 0 : -1;
    for (int i = 0; i < lista.Count(); ++i) {
        const std::string& nombre = lista.get(i)->nombreVariableLinguistica();
        ListanombreVariableLinguistica->addItem(DeWin1252(nombre));
        // The kind is compared as well, since an input and an output can have the same name.
        if (entradas == FEntradaEnEdicion && nombre == FNombreEnEdicion)
            seleccion = i;
    }
    // The fuzzifier belongs to inputs, so its plot is hidden while outputs are listed.
    graficaDifusor->setVisible(entradas);
    ListanombreVariableLinguistica->setCurrentIndex(seleccion);
    // Called explicitly, as setCurrentIndex does not emit activated.
    CargarEntradaCombo(seleccion);
}

// Makes the chosen combo entry the variable being edited and reloads the page for it. Index -1, or
// a name the system no longer has, leaves none in edition, and the page is then shown empty.
void TFormContenedorEditorFis::CargarEntradaCombo(int Indice)
{
    // Cleared first so that a failed lookup cannot leave the previous variable in edition.
    FNombreEnEdicion.clear();
    if (FIS && Indice >= 0) {
        // The combo lists the kind the radio buttons show; an input and an output may share a
        // name.
        const std::string nombre = AWin1252(ListanombreVariableLinguistica->itemText(Indice));
        FEntradaEnEdicion = RBEntrada->isChecked();
        if ((FEntradaEnEdicion ? FIS->VariablesDeEntrada() : FIS->VariablesDeSalida()).get(nombre))
            FNombreEnEdicion = nombre;
    }
    const TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    TipoVarLingu->setText(!v ? QStringLiteral("--")
                             : FEntradaEnEdicion ? QStringLiteral("Entrada")
                                                 : QStringLiteral("Salida"));
    BEstablecerDifusor->setEnabled(v && FEntradaEnEdicion);
    // An output or no variable has no fuzzifier to show, so an earlier input's curve is removed.
    if (!v || !FEntradaEnEdicion) {
        graficaDifusor->reiniciarPuntos();
        graficaDifusor->BorrarGrafica();
    }
    CargarPaginaVariable();
}

// Reloads the fields, the set list and the plot from the variable being edited. Unsaved text in
// the fields is lost, so read what is needed from them before calling this.
void TFormContenedorEditorFis::CargarPaginaVariable()
{
    // While this is true CambioConjuntoEditado returns at once, so half-filled fields are not
    // judged as an edit. Each way out has to reset it.
    FLlenando = true;
    for (QLineEdit* e : {nombreVariableLinguistica, dominioVariableLinguistica, EditNombreConjunto,
                         EditparametrosConjunto})
        e->clear();
    BEliminarVariable->setEnabled(false);
    BModificarVariable->setEnabled(false);
    listaDeConjuntos->clear();
    listaFuncionMembrecia->clear();
    const TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    if (!v) {
        graficaVariableLin->reiniciarPuntos();
        graficaVariableLin->BorrarGrafica();
        ButtonElimininarConjunto->setEnabled(false);
        FLlenando = false;
        return;
    }
    for (const std::string& t : TiposFuncionDialogo(false))
        listaFuncionMembrecia->addItem(DeWin1252(t));
    const TListaConjuntoBorroso& conjuntos = v->ListaConjuntoBorroso();
    for (int i = 0; i < conjuntos.Count(); ++i)
        listaDeConjuntos->addItem(DeWin1252(conjuntos.Get(i)->nombreConjunto()));
    // Has to come before CargarConjunto below, which looks up the set's series on this plot to
    // find its colour.
    graficaVariableLin->agregarVariableLinguistica(*v);
    nombreVariableLinguistica->setText(DeWin1252(v->nombreVariableLinguistica()));
    dominioVariableLinguistica->setText(DeWin1252(TextoUniverso(v->dominio())));
    DibujarDifusor();
    // Lowered before CargarConjunto, which raises and lowers the same flag itself.
    FLlenando = false;
    listaDeConjuntos->setCurrentIndex(conjuntos.Count() > 0 ? 0 : -1);
    CargarConjunto(listaDeConjuntos->currentIndex());
    // The modify button stays off, because freshly loaded fields hold no change;
    // CambioVariableEditada turns it on.
    BEliminarVariable->setEnabled(true);
}

// Clears the fuzzifier plot and draws it again if the edited variable is an input that has one. It
// is safe to call at any time, also with no variable chosen.
void TFormContenedorEditorFis::DibujarDifusor()
{
    graficaDifusor->reiniciarPuntos();
    graficaDifusor->BorrarGrafica();
    const TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    if (v && FEntradaEnEdicion && v->difusor()) {
        // The axis is fixed to the variable's whole domain, so the fuzzifier appears in its true
        // position and width there.
        graficaDifusor->FijarEjeX(v->dominio().LimiteInferior(), v->dominio().LimiteSuperior());
        graficaDifusor->agregarDifusor(*v->difusor(), v->difusor()->puntoReferencia());
    }
}

// Copies one stored set into the edit fields. An index below zero or a missing variable just
// disables the delete/modify button.
void TFormContenedorEditorFis::CargarConjunto(int Indice)
{
    const TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    if (!v || Indice < 0) {
        ButtonElimininarConjunto->setEnabled(false);
        return;
    }
    const TConjunto* c = v->getConjunto(AWin1252(listaDeConjuntos->itemText(Indice)));
    if (!c)
        return;
    FLlenando = true;
    EditNombreConjunto->setText(DeWin1252(c->nombreConjunto()));
    // Without a function object, the kind comes from the type stored in the set. On this
    // non-editable combo, a text that is not in the list leaves the selection unchanged.
    listaFuncionMembrecia->setCurrentText(DeWin1252(
        c->FuncionMembresia() ? c->FuncionMembresia()->getNombre()
                              : std::string(NombreTipoFuncionMembresia(c->TipoGuardado()))));
    EditparametrosConjunto->setText(DeWin1252(c->Parametros()));
    const int serie = graficaVariableLin->SerieDe(c->nombreConjunto());
    if (serie >= 0) {
        const QColor color = graficaVariableLin->Serie(serie)->Aspecto().Color;
        const int i = ColoresConjunto->findText(color.name());
        // A series colour that is not among the eight samples leaves the colour combo as it was.
        if (i >= 0)
            ColoresConjunto->setCurrentIndex(i);
    }
    // The fields now equal the stored set, so the button goes back to deleting. BotonDobleClick
    // reads this caption to choose its action.
    ButtonElimininarConjunto->setText(QStringLiteral("&Eliminar"));
    ButtonElimininarConjunto->setEnabled(true);
    FLlenando = false;
}

// Enables the modify button according to ModificarVariableHabilitado, which compares the typed
// name and domain with the variable. With no variable it is off.
void TFormContenedorEditorFis::CambioVariableEditada()
{
    const TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    BModificarVariable->setEnabled(
        v && ModificarVariableHabilitado(*v, AWin1252(nombreVariableLinguistica->text()),
                                         AWin1252(dominioVariableLinguistica->text())));
}

// Applies the typed name and domain. The system change and the key FNombreEnEdicion must move
// together, because later lookups use that name and would miss a renamed variable.
void TFormContenedorEditorFis::ModificarVariable()
{
    if (!VariableLinguisticaEnEdicion())
        return;
    // The same capitals and trimming decide the new key, so it is computed once and used for both
    // the change and the lookups.
    const std::string nuevo = MayusculasFis(RecortarFis(AWin1252(nombreVariableLinguistica->text())));
    try {
        if (FIS->ModificarVariableLinguistica(FNombreEnEdicion, FEntradaEnEdicion, nuevo,
                                              AWin1252(dominioVariableLinguistica->text())))
            FNombreEnEdicion = nuevo;
    } catch (const std::exception& e) {
        MostrarError(e);
        // A rename that reached the rules before one of them failed still took place.
        if ((FEntradaEnEdicion ? FIS->VariablesDeEntrada() : FIS->VariablesDeSalida()).get(nuevo))
            FNombreEnEdicion = nuevo;
    }
    // Reloads after success and failure alike, so the page shows what the system actually holds.
    ActualizarEditor();
}

// Asks first, then deletes the variable being edited. Cancelling still reloads the editor, which
// discards unsaved field text.
void TFormContenedorEditorFis::EliminarVariable()
{
    TFormEliminarVariableLinguistica confirmar(this);
    // The variable is looked up after exec, which runs its own event loop while the question is
    // open.
    if (confirmar.exec() == QDialog::Accepted && VariableLinguisticaEnEdicion()) {
        FIS->BorrarVariableLinguistica(FNombreEnEdicion, FEntradaEnEdicion);
        // The key must not name a variable that is gone.
        FNombreEnEdicion.clear();
    }
    ActualizarEditor();
}

// Sets -------------------------------------------------------------------------------------------

void TFormContenedorEditorFis::CambioConjuntoEditado(bool CambioTipo)
{
    if (FLlenando)
        return;
    const TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    const std::string nombre = AWin1252(EditNombreConjunto->text());
    const std::string tipo = AWin1252(listaFuncionMembrecia->currentText());
    // A new kind needs other parameters, so the field is emptied. Going back to the kind the
    // stored set has restores that set's parameters, and nothing typed by hand is kept.
    if (CambioTipo && v) {
        // Another kind starts from empty parameters; the set's own kind gets its own back.
        const TConjunto* c = v->getConjunto(nombre);
        const bool mismo = c && c->FuncionMembresia() && c->FuncionMembresia()->getNombre() == tipo;
        EditparametrosConjunto->setText(mismo ? DeWin1252(c->Parametros()) : QString());
    }
    std::vector<std::string> entradas;
    for (int i = 0; i < listaDeConjuntos->count(); ++i)
        entradas.push_back(AWin1252(listaDeConjuntos->itemText(i)));
    // The decision is made outside the form: it gets the typed values, the list and the present
    // button state, and returns the selection, what is enabled and whether the second button
    // modifies or deletes.
    const TBotonesConjunto b =
        BotonesConjunto(v, entradas, listaDeConjuntos->currentIndex(), BAgregarConjunto->isEnabled(),
                        nombre, AWin1252(EditparametrosConjunto->text()), tipo);
    // Selecting this way does not emit activated, so CargarConjunto does not run and the user's
    // typing is not overwritten.
    listaDeConjuntos->setCurrentIndex(b.Seleccion);
    BAgregarConjunto->setEnabled(b.Agregar);
    ButtonElimininarConjunto->setEnabled(b.Doble);
    ButtonElimininarConjunto->setText(b.Modificar ? QStringLiteral("&Modificar")
                                                  : QStringLiteral("&Eliminar"));
}

// Checks a set before it is stored. No warning means yes without asking; with a warning the user
// decides. Without a variable the answer is no, since there is no domain to check against.
bool TFormContenedorEditorFis::AceptarConjunto(const std::string& Tipo,
                                              const std::string& Parametros,
                                              const std::string& Nombre) const
{
    const TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    if (!v)
        return false;
    // The internal texts are Windows-1252, so the UTF-8 question below is converted before it is
    // joined to the warning.
    const std::string aviso = AvisoConjunto(Tipo, Parametros, Nombre, v->dominio());
    return aviso.empty() ||
           PuertoMensajes().Preguntar(aviso + Utf8AWin1252("\r\n¿Desea dejarlo así?"));
}

// Adds the typed set to the edited variable after AceptarConjunto agrees. Refusing keeps the
// fields as typed; an error is reported, and the page is reloaded in either case.
void TFormContenedorEditorFis::AgregarConjuntoClick()
{
    if (!VariableLinguisticaEnEdicion())
        return;
    if (!AceptarConjunto(AWin1252(listaFuncionMembrecia->currentText()),
                         AWin1252(EditparametrosConjunto->text()),
                         AWin1252(EditNombreConjunto->text())))
        return;
    try {
        (void)AgregarConjunto(*FIS, FNombreEnEdicion, FEntradaEnEdicion,
                              AWin1252(listaFuncionMembrecia->currentText()),
                              AWin1252(EditparametrosConjunto->text()),
                              AWin1252(EditNombreConjunto->text()));
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    // Must be read before CargarPaginaVariable, which clears the field. The capitals matter
    // because findText compares case-sensitively by default.
    const std::string nombre = MayusculasFis(RecortarFis(AWin1252(EditNombreConjunto->text())));
    CargarPaginaVariable();
    const int i = listaDeConjuntos->findText(DeWin1252(nombre));
    // The reload selected the first set; this moves to the one just added. If it is not in the
    // list, the first set stays loaded.
    if (i >= 0) {
        listaDeConjuntos->setCurrentIndex(i);
        CargarConjunto(i);
    }
}

// One button with two jobs: it deletes the selected set, or modifies it when the caption says so.
// Deleting needs no check by AceptarConjunto.
void TFormContenedorEditorFis::BotonDobleClick()
{
    if (!VariableLinguisticaEnEdicion() || listaDeConjuntos->currentIndex() < 0)
        return;
    // The name in the list is the stored one and finds the set; the name in the edit field may be
    // a new one, which is passed as the last argument.
    const std::string seleccionado = AWin1252(listaDeConjuntos->currentText());
    // The caption is the state here, so this text must stay identical, ampersand included, to the
    // one CambioConjuntoEditado sets.
    const bool modificar = ButtonElimininarConjunto->text() == QStringLiteral("&Modificar");
    if (modificar && !AceptarConjunto(AWin1252(listaFuncionMembrecia->currentText()),
                                      AWin1252(EditparametrosConjunto->text()),
                                      AWin1252(EditNombreConjunto->text())))
        return;
    try {
        if (modificar)
            (void)FIS->ModificarConjunto(FNombreEnEdicion, FEntradaEnEdicion, seleccionado,
                                         AWin1252(listaFuncionMembrecia->currentText()),
                                         AWin1252(EditparametrosConjunto->text()),
                                         AWin1252(EditNombreConjunto->text()));
        else
            (void)FIS->BorrarConjunto(FNombreEnEdicion, FEntradaEnEdicion, seleccionado);
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    // A set gone or renamed leaves every page: the rules may have changed with it.
    ActualizarEditor();
}

// Opens the function dialog for the typed set. The result for an existing set is stored in the
// system at once; for a new set it merely fills the fields, and the user still has to press the
// add button.
void TFormContenedorEditorFis::FuncionClick()
{
    TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    if (!v)
        return;
    // The member keeps the dialog alive after exec, which resultado below depends on. Opening the
    // next dialog destroys this one.
    FformCrearFuncion = std::make_unique<TFormCrearFuncionMembrecia>(this);
    TFormCrearFuncionMembrecia& d = *FformCrearFuncion;
    d.setDominio(&v->dominio());
    const std::string nombre = AWin1252(EditNombreConjunto->text());
    const std::string tipo = AWin1252(listaFuncionMembrecia->currentText());
    const std::string parametros = AWin1252(EditparametrosConjunto->text());
    const TConjunto* existente = v->getConjunto(nombre);
    if (existente) {
        d.setConjunto(*existente);
        // Empty parameters beside an existing set are what choosing another kind leaves behind, so
        // the dialog starts from that kind and not from the set's own function.
        if (parametros.empty())
            d.setFfuncionMembrecia(tipo);
    } else if (parametros.empty()) {
        d.setFfuncionMembrecia(tipo);
    } else {
        // A new set with parameters already typed opens with both, so the typing is not lost.
        d.setFfuncionMembrecia(tipo, parametros);
    }
    if (d.exec() != QDialog::Accepted || !d.Conjunto())
        return;
    const TConjunto& resultado = *d.Conjunto();
    EditparametrosConjunto->setText(DeWin1252(resultado.Parametros()));
    if (existente) {
        const std::string tipoResultado = resultado.FuncionMembresia()
                                              ? resultado.FuncionMembresia()->getNombre()
                                              : tipo;
        listaFuncionMembrecia->setCurrentText(DeWin1252(tipoResultado));
        if (!AceptarConjunto(tipoResultado, resultado.Parametros(), nombre)) {
            // The user refused the warned set: the reload replaces the values already written into
            // the fields with stored ones.
            CargarPaginaVariable();
            return;
        }
        try {
            (void)FIS->ModificarConjunto(FNombreEnEdicion, FEntradaEnEdicion, nombre, tipoResultado,
                                         resultado.Parametros(), nombre);
        } catch (const std::exception& e) {
            MostrarError(e);
        }
        // Redraws the plot even after an error, so it matches the stored variable.
        graficaVariableLin->agregarVariableLinguistica(*v);
    } else if (resultado.FuncionMembresia()) {
        listaFuncionMembrecia->setCurrentText(
            DeWin1252(resultado.FuncionMembresia()->getNombre()));
    }
    // The fields were filled by code, which emits no textEdited, so the buttons are brought up to
    // date by hand.
    CambioConjuntoEditado(false);
}

// Edits the fuzzifier of the variable being edited; outputs are turned away because fuzzifiers
// belong to inputs.
void TFormContenedorEditorFis::DifusorClick()
{
    TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    if (!v || !FEntradaEnEdicion)
        return;
    FformCrearFuncion = std::make_unique<TFormCrearFuncionMembrecia>(this);
    TFormCrearFuncionMembrecia& d = *FformCrearFuncion;
    d.setDominio(&v->dominio());
    // A variable without a fuzzifier starts the dialog on the Singleton kind.
    if (!v->difusor())
        d.setFfuncionMembrecia("Singleton");
    d.setDifusor(v->difusor());
    if (d.exec() == QDialog::Accepted && d.Difusor()) {
        // The new fuzzifier is completed first and handed over afterwards. If crearDifusor throws,
        // the variable keeps the one it had.
        auto difusor = std::make_unique<TDifusor>();
        try {
            (void)difusor->crearDifusor(*d.Difusor(),
                                        std::to_string(d.Difusor()->numeroPuntosEvaluacion()));
            // The lock covers just the replacement, not the time the dialog is open.
            const auto cerrojo = FIS->Cerrojo();
            v->SetDifusor(std::move(difusor));
        } catch (const std::exception& e) {
            MostrarError(e);
        }
    }
    // Also runs after a cancel or an error, and then simply draws the present fuzzifier again.
    DibujarDifusor();
}

// Gives the selected set's curve the chosen colour: Indice 2 applies ColorSerie(2). This changes
// the plot's series and nothing in the system.
void TFormContenedorEditorFis::ColorConjunto(int Indice)
{
    const int serie = graficaVariableLin->SerieDe(AWin1252(listaDeConjuntos->currentText()));
    TSerieChart* s = graficaVariableLin->Serie(serie);
    if (!s || Indice < 0)
        return;
    TAspectoSerie a = s->Aspecto();
    a.Color = TGraficasFis::ColorSerie(Indice);
    s->SetAspecto(a);
}

// Dragging on the plot ---------------------------------------------------------------------------

void TFormContenedorEditorFis::PulsarSerie(int Serie, double X)
{
    TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    TSerieChart* s = graficaVariableLin->Serie(Serie);
    // A press during a drag is ignored, so the set being moved cannot change before the button is
    // released.
    if (!v || !s || editarConjunto)
        return;
    // The series title is the set's name, which links the curve on the plot to the set in the
    // variable.
    const std::string nombre = AWin1252(s->Aspecto().Titulo);
    TConjunto* c = v->getConjunto(nombre);
    if (!c)
        return;
    graficaVariableLin->pintarPuntos(nombre);
    editarConjunto = true;
    FConjuntoEnEdicion = nombre;
    // Start of the first step, kept to five decimals: 2.3456789 becomes 2.34568. Later positions
    // are rounded to four.
    puntoAnterior = Redondear(X, 0.00001);
    puntoOriginal = -1;
    // Decided once at the press and kept for the whole drag: a special point moves with
    // puntoOriginal as reference, other places with the last mouse position.
    FEsPuntoEspecial = c->esPuntoEspecial(X, puntoOriginal);
    const int i = listaDeConjuntos->findText(DeWin1252(nombre));
    // Loads the pressed set into the fields as well, so the parameters that change during the drag
    // are those of the set on screen.
    listaDeConjuntos->setCurrentIndex(i);
    CargarConjunto(i);
}

// Moves the set under the mouse one step. It acts only between PulsarSerie and SoltarRaton and
// with the left button down.
void TFormContenedorEditorFis::MoverRaton(double X, Qt::MouseButtons Botones)
{
    if (!editarConjunto || !(Botones & Qt::LeftButton))
        return;
    TVariableLinguistica* v = VariableLinguisticaEnEdicion();
    // Looked up by name on each move, so no pointer to a set is kept between mouse events.
    TConjunto* c = v ? v->getConjunto(FConjuntoEnEdicion) : nullptr;
    if (!c)
        return;
    const double nuevo = Redondear(X, 0.0001);
    try {
        const auto cerrojo = FIS->Cerrojo();
        // Pressed at 2 and moved to 2.3, then 2.5, an ordinary place gives the steps 2 to 2.3 and
        // 2.3 to 2.5. A special point keeps puntoOriginal as the first argument in both moves.
        if (FEsPuntoEspecial)
            c->trasladarConjunto(puntoOriginal, nuevo);
        else
            c->trasladarConjunto(puntoAnterior, nuevo);
        c->corregirDominio();
    } catch (const std::exception&) {
        // A move the set refuses leaves it where it was.
    }
    // Read back from the set and not from the mouse, so the field shows what the set really holds,
    // also after a refused move.
    EditparametrosConjunto->setText(DeWin1252(c->Parametros()));
    // Advances after a refused move too, so the next step is measured from the mouse's latest
    // position.
    puntoAnterior = nuevo;
    // Updates this one set on the plot and then its points, without drawing the whole variable
    // again on each mouse move.
    graficaVariableLin->agregarConjuntoBorro(*c);
    graficaVariableLin->pintarPuntos(FConjuntoEnEdicion);
}

// Ends the drag. The set was already changed step by step in MoverRaton, so nothing is stored
// here.
void TFormContenedorEditorFis::SoltarRaton()
{
    if (editarConjunto)
        graficaVariableLin->pintarPuntos(RecortarFis(AWin1252(EditNombreConjunto->text())));
    // Reset on each release, also when no drag was open, so that the next press can start one.
    editarConjunto = false;
    FConjuntoEnEdicion.clear();
}
