// The step-by-step page of the fuzzy-system editor: one run on chosen inputs, every stage shown.
#include "Fis/UFormContenedorEditorFis.h"

#include "Animador/Componentes/Grafica/UChart.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Fis/UFIS.h"
#include "Fis/UFormValoresVariablesLinguisticas.h"
#include "Fis/UGraficasFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UError.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Makes a push button owned by Padre; Nombre becomes its object name and is read as Latin-1.
// Auto-default is switched off because Qt turns it on for buttons inside a dialog, where Return in
// a line edit would then click one of them.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setAutoDefault(false);
    return b;
}

// An empty list owned by Padre. Jugar and LlenarListaHechos fill it later.
QListWidget* Lista(QWidget* Padre, const char* Nombre)
{
    auto* l = new QListWidget(Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    return l;
}

// A plot of at least 220 by 150 pixels without a legend. The look is read into a local, changed
// and set back, because SetAspecto is what applies it.
TGraficasFis* Grafica(QWidget* Padre, const char* Nombre)
{
    auto* g = new TGraficasFis(Padre);
    g->setObjectName(QString::fromLatin1(Nombre));
    g->setMinimumSize(220, 150);
    TAspectoChart a = g->Aspecto();
    a.VerLeyenda = false;
    g->SetAspecto(a);
    return g;
}

// Wraps Contenido in a titled box and makes the box its owner, so a widget created without a
// parent, such as TvWlistaPertenencia, gets one here. Contenido takes the spare height; Pie, when
// given, keeps its own height at the lower right.
QGroupBox* Grupo(QWidget* Padre, const char* Nombre, const QString& Titulo, QWidget* Contenido,
                 QWidget* Pie = nullptr)
{
    auto* g = new QGroupBox(Titulo, Padre);
    g->setObjectName(QString::fromLatin1(Nombre));
    auto* capa = new QVBoxLayout(g);
    Contenido->setParent(g);
    capa->addWidget(Contenido, 1);
    if (Pie) {
        Pie->setParent(g);
        capa->addWidget(Pie, 0, Qt::AlignRight);
    }
    return g;
}

/// The selected position, the last entry when it lies beyond the list, -1 for an empty list.
int Posicion(const QListWidget* L, int Indice)
{
    if (L->count() == 0)
        return -1;
    // A list of 3 gives 1 for 1, but 2 for 7 and also 2 for -1, so a list without a current row
    // counts as its last entry selected.
    return Indice < 0 || Indice >= L->count() ? L->count() - 1 : Indice;
}

// Moves the selection without signals. The page loads its details from itemClicked, which
// setCurrentRow does not emit, so a caller that wants the details shown must call the matching
// Mostrar method itself.
void Seleccionar(QListWidget* L, int Fila)
{
    const QSignalBlocker bloqueo(L);
    L->setCurrentRow(Fila);
}

// Recolours series 0, so it has to run after the curve is drawn. An empty plot is left as it is.
void PintarPrimeraSerieDeRojo(TGraficasFis* G)
{
    if (G->NumeroSeries() == 0)
        return;
    TAspectoSerie a = G->Serie(0)->Aspecto();
    a.Color = QColor(0xFF, 0, 0);
    G->Serie(0)->SetAspecto(a);
    G->update();
}

} // namespace

// Builds the page, stores its widgets in members and wires them. The page comes back without a
// parent, so the caller has to place it. ReiniciarEntradas, Jugar and the Mostrar methods use
// these members and need this to have run first.
QWidget* TFormContenedorEditorFis::CrearPaginaPasoAPaso()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PaginaPasoAPaso"));

    TvWlistaPertenencia = new QTreeWidget;
    TvWlistaPertenencia->setObjectName(QStringLiteral("TvWlistaPertenencia"));
    TvWlistaPertenencia->setHeaderHidden(true);
    auto* grados = Grupo(pagina, "GBGradosPertenencia", QStringLiteral("Grados de Pertenencia"),
                         TvWlistaPertenencia);

    auto* entradas = new QGroupBox(QStringLiteral("Entradas del Sistema"), pagina);
    entradas->setObjectName(QStringLiteral("GBEntradasSistema"));
    ListaDeHechos = Lista(entradas, "ListaDeHechos");
    // With this policy Qt builds the context menu from the widget's own actions, so addAction
    // below is enough to offer "Valor". ListaDeSalidas does the same for "Ver grafica".
    ListaDeHechos->setContextMenuPolicy(Qt::ActionsContextMenu);
    AValor = new QAction(QStringLiteral("Valor"), ListaDeHechos);
    AValor->setObjectName(QStringLiteral("AValor"));
    ListaDeHechos->addAction(AValor);
    PPEditValoresEntrada = new QLineEdit(entradas);
    PPEditValoresEntrada->setObjectName(QStringLiteral("PPEditValoresEntrada"));
    BValoresEntrada = Boton(entradas, "BValoresEntrada", QStringLiteral("..."));
    BJugar = Boton(entradas, "BJugar", QStringLiteral("Jugar"));
    auto* filaValores = new QHBoxLayout;
    filaValores->addWidget(PPEditValoresEntrada, 1);
    filaValores->addWidget(BValoresEntrada);
    filaValores->addWidget(BJugar);
    auto* capaEntradas = new QVBoxLayout(entradas);
    capaEntradas->addWidget(ListaDeHechos, 1);
    capaEntradas->addLayout(filaValores);

    ListaDeSalidas = Lista(pagina, "ListaDeSalidas");
    ListaDeSalidas->setContextMenuPolicy(Qt::ActionsContextMenu);
    AVerGrafica = new QAction(QStringLiteral("Ver grafica"), ListaDeSalidas);
    AVerGrafica->setObjectName(QStringLiteral("AVerGrafica"));
    ListaDeSalidas->addAction(AVerGrafica);
    auto* salidas = Grupo(pagina, "GBSalidasSistema", QStringLiteral("Salidas del sistemas"),
                          ListaDeSalidas);

    grVariableLin = Grafica(pagina, "grVariableLin");

    auto* reglas = new QGroupBox(QStringLiteral("Reglas Activas"), pagina);
    reglas->setObjectName(QStringLiteral("GBReglasActivas"));
    listaReglasActivas = Lista(reglas, "listaReglasActivas");
    PasoPaso_EditPesoRegla = new QLineEdit(reglas);
    PasoPaso_EditPesoRegla->setObjectName(QStringLiteral("PasoPaso_EditPesoRegla"));
    // Shows the weight of the selected active rule, written by MostrarReglaActiva; it is not an
    // input.
    PasoPaso_EditPesoRegla->setReadOnly(true);
    PasoPaso_EditPesoRegla->setMaximumWidth(fontMetrics().averageCharWidth() * 18);
    auto* filaPeso = new QHBoxLayout;
    filaPeso->addStretch(1);
    filaPeso->addWidget(new QLabel(QStringLiteral("Peso de la regla "), reglas));
    filaPeso->addWidget(PasoPaso_EditPesoRegla);
    auto* capaReglas = new QVBoxLayout(reglas);
    capaReglas->addWidget(listaReglasActivas, 1);
    capaReglas->addLayout(filaPeso);

    FgraficaReglas = Grafica(pagina, "FgraficaReglas");
    BLimpiarGraficaRegla = Boton(pagina, "BLimpiarGraficaRegla", QStringLiteral("&Limpiar Grafica"));
    auto* graficaRegla = Grupo(pagina, "GBGraficaRegla", QStringLiteral("Grafica de la regla"),
                               FgraficaReglas, BLimpiarGraficaRegla);
    FgraficaAgregacionRegla = Grafica(pagina, "FgraficaAgregacionRegla");
    BLimpiarGraficaAgregacion =
        Boton(pagina, "BLimpiarGraficaAgregacion", QStringLiteral("Limpiar Grafica"));
    auto* agregacion = Grupo(pagina, "GBAgregacion", QString::fromUtf8("Agregación"),
                             FgraficaAgregacionRegla, BLimpiarGraficaAgregacion);

    // Three columns: inputs, membership degrees and variable plot on top, active rules across the
    // full width, then outputs, rule plot and aggregation. The row stretches 3, 2 and 3 share the
    // height by eighths, so the rules get about a quarter.
    auto* capa = new QGridLayout(pagina);
    capa->addWidget(entradas, 0, 0);
    capa->addWidget(grados, 0, 1);
    capa->addWidget(grVariableLin, 0, 2);
    capa->addWidget(reglas, 1, 0, 1, 3);
    capa->addWidget(salidas, 2, 0);
    capa->addWidget(graficaRegla, 2, 1);
    capa->addWidget(agregacion, 2, 2);
    for (int columna = 0; columna < 3; ++columna)
        capa->setColumnStretch(columna, 1);
    capa->setRowStretch(0, 3);
    capa->setRowStretch(1, 2);
    capa->setRowStretch(2, 3);

    // The lambda drops the bool that clicked carries. Connected directly, that checked state would
    // arrive as Decir and decide whether errors are reported.
    connect(BJugar, &QPushButton::clicked, this, [this] { Jugar(); });
    connect(ListaDeHechos, &QListWidget::itemClicked, this,
            [this] { MostrarEntrada(ListaDeHechos->currentRow()); });
    connect(ListaDeSalidas, &QListWidget::itemClicked, this,
            [this] { MostrarSalida(ListaDeSalidas->currentRow()); });
    connect(listaReglasActivas, &QListWidget::itemClicked, this,
            [this] { MostrarReglaActiva(listaReglasActivas->currentRow()); });
    // Adds the output's value line to whatever the aggregation plot holds, without clearing it or
    // drawing the curve again.
    connect(AVerGrafica, &QAction::triggered, this,
            [this] { MarcarSalida(Posicion(ListaDeSalidas, ListaDeSalidas->currentRow())); });
    connect(AValor, &QAction::triggered, this, [this] { ValoresDialogo(); });
    connect(BValoresEntrada, &QPushButton::clicked, this, [this] { ValoresDialogo(); });
    connect(PPEditValoresEntrada, &QLineEdit::editingFinished, this, [this] { ValoresEditados(); });
    connect(BLimpiarGraficaRegla, &QPushButton::clicked, this,
            [this] { FgraficaReglas->BorrarGrafica(); });
    connect(BLimpiarGraficaAgregacion, &QPushButton::clicked, this,
            [this] { FgraficaAgregacionRegla->BorrarGrafica(); });
    return pagina;
}

// Starts over with the values ValoresMediosEntradas gives for the current system and marks them as
// not supplied by the user. FIS must be set, since it is dereferenced here. The first input is
// drawn at once, if there is one.
void TFormContenedorEditorFis::ReiniciarEntradas()
{
    FlistaHechos = ValoresMediosEntradas(*FIS);
    FHechosDados = false;
    LlenarListaHechos();
    grVariableLin->BorrarGrafica();
    if (ListaDeHechos->count() > 0)
        MostrarEntrada(0);
}

// Rebuilds the list and the edit field from FlistaHechos, which holds the actual values; both
// widgets are just views of it. Call it after each change to FlistaHechos or FHechosDados.
void TFormContenedorEditorFis::LlenarListaHechos()
{
    // Taken before clear, which drops the current row; it is restored below if the new list still
    // reaches that far.
    const int fila = ListaDeHechos->currentRow();
    ListaDeHechos->clear();
    for (int i = 0; i < FlistaHechos.Count(); ++i)
        ListaDeHechos->addItem(DeWin1252(TextoEntrada(FlistaHechos.Get(i), FHechosDados)));
    if (fila >= 0 && fila < ListaDeHechos->count())
        Seleccionar(ListaDeHechos, fila);
    // Keeps the last accepted text, which ValoresEditados puts back when it rejects what was
    // typed.
    PPValoresEntrada = TextoValores(FlistaHechos);
    PPEditValoresEntrada->setText(DeWin1252(PPValoresEntrada));
}

// Runs the system once on FlistaHechos and spreads the result, FPaso, over the tree, the lists and
// the plots. FPaso stays in memory, and the Mostrar methods later read it by list row. Decir
// chooses whether a failure is reported or passes silently.
void TFormContenedorEditorFis::Jugar(bool Decir)
{
    if (!FIS)
        return;
    ListaDeSalidas->setToolTip(QString());
    // A run that fails leaves nothing of an earlier run beside the new inputs.
    FPaso = TPasoFis();
    TvWlistaPertenencia->clear();
    ListaDeSalidas->clear();
    listaReglasActivas->clear();
    PasoPaso_EditPesoRegla->clear();
    FgraficaReglas->BorrarGrafica();
    FgraficaAgregacionRegla->BorrarGrafica();
    try {
        // If this throws, FPaso keeps the empty value set above, so the loops below add nothing
        // and the output and rule lists stay empty.
        FPaso = EjecutarPaso(*FIS, FlistaHechos);
    } catch (const std::exception& e) {
        if (Decir)
            MostrarError(e);
    }
    for (const TPertenenciasEntradaFis& p : FPaso.Pertenencias) {
        // Passing the tree or the parent node to the constructor both inserts the item and hands
        // over its ownership.
        auto* nodo = new QTreeWidgetItem(TvWlistaPertenencia, QStringList(DeWin1252(p.Entrada)));
        for (const std::string& c : p.Conjuntos)
            new QTreeWidgetItem(nodo, QStringList(DeWin1252(c)));
    }
    TvWlistaPertenencia->expandAll();
    for (const std::string& s : FPaso.TextosSalidas)
        ListaDeSalidas->addItem(DeWin1252(s));
    // Rows are added in the order of FPaso.ReglasActivas, so a row number is also the index that
    // MostrarReglaActiva uses. The outputs rely on the same match.
    for (const TReglaActivaFis& r : FPaso.ReglasActivas)
        listaReglasActivas->addItem(DeWin1252(r.Texto));
    // The first entry of each filled list is selected and then shown by an explicit call, since
    // Seleccionar triggers nothing. Inputs are drawn even after a failed run.
    if (ListaDeHechos->count() > 0) {
        Seleccionar(ListaDeHechos, 0);
        MostrarEntrada(0);
    }
    if (ListaDeSalidas->count() > 0) {
        Seleccionar(ListaDeSalidas, 0);
        MostrarSalida(0);
    }
    if (listaReglasActivas->count() > 0) {
        Seleccionar(listaReglasActivas, 0);
        MostrarReglaActiva(0);
    }
}

// Draws the variable behind one input and, if it has a fuzzifier, places that at the input's
// value. An index out of range is ignored; a name the system does not know becomes error 1070.
void TFormContenedorEditorFis::MostrarEntrada(int Indice)
{
    if (!FIS || Indice < 0 || Indice >= FlistaHechos.Count())
        return;
    const TUnidad& hecho = FlistaHechos.Get(Indice);
    try {
        // Held until drawing ends, because v points into the system's own list.
        const auto cerrojo = FIS->Cerrojo();
        const TVariableLinguistica* v = FIS->VariablesDeEntrada().get(hecho.nombreVariableLinguistica());
        if (!v)
            throw TErrorFis(1070, hecho.nombreVariableLinguistica());
        grVariableLin->agregarVariableLinguistica(*v);
        if (v->difusor())
            grVariableLin->agregarDifusor(*v->difusor(), hecho.valor());
    } catch (const std::exception& e) {
        MostrarError(e);
    }
}

// Draws one output's aggregation. With no current row the last output is taken, and an empty list
// does nothing.
void TFormContenedorEditorFis::MostrarSalida(int Indice)
{
    const int i = Posicion(ListaDeSalidas, Indice);
    if (i < 0)
        return;
    DibujarAgregacion(i);
    // Must follow DibujarAgregacion, which clears the plot and draws the curve anew.
    PintarPrimeraSerieDeRojo(FgraficaAgregacionRegla);
    ListaDeSalidas->setToolTip(ListaDeSalidas->item(i)->text());
}

// Clears first, so an index without an aggregation leaves an empty plot and not the previous
// output's curve.
void TFormContenedorEditorFis::DibujarAgregacion(int Indice)
{
    FgraficaAgregacionRegla->BorrarGrafica();
    if (Indice < 0 || Indice >= static_cast<int>(FPaso.Agregaciones.size()))
        return;
    FgraficaAgregacionRegla->dibujarCurva(FPaso.Agregaciones[static_cast<size_t>(Indice)], 2);
    MarcarSalida(Indice);
}

// Marks the output's final value with one pair: an output of 3.5 is passed as {3.5}, {1}.
void TFormContenedorEditorFis::MarcarSalida(int Indice)
{
    if (Indice >= 0 && Indice < FPaso.Salidas.Count())
        FgraficaAgregacionRegla->pintarLinea({FPaso.Salidas.Get(Indice).valor()}, {1});
}

// Draws the consequent of one active rule and shows its weight. The second bound check covers a
// list longer than FPaso.ReglasActivas.
void TFormContenedorEditorFis::MostrarReglaActiva(int Indice)
{
    const int i = Posicion(listaReglasActivas, Indice);
    if (i < 0 || i >= static_cast<int>(FPaso.ReglasActivas.size()))
        return;
    const TReglaActivaFis& r = FPaso.ReglasActivas[static_cast<size_t>(i)];
    FgraficaReglas->BorrarGrafica();
    FgraficaReglas->dibujarCurva(r.Consecuente, 3);
    PintarPrimeraSerieDeRojo(FgraficaReglas);
    PasoPaso_EditPesoRegla->setText(DeWin1252(NumeroATexto(r.Peso)));
}

// Takes the typed values as a whole or not at all.
void TFormContenedorEditorFis::ValoresEditados()
{
    // Parsing works on a copy, so a text that fails halfway cannot leave FlistaHechos partly
    // changed.
    TListaUnidad valores = FlistaHechos;
    if (!AsignarValoresEscritos(AWin1252(PPEditValoresEntrada->text()), valores)) {
        PPEditValoresEntrada->setText(DeWin1252(PPValoresEntrada));
        return;
    }
    FlistaHechos = valores;
    FHechosDados = true;
    LlenarListaHechos();
}

// Lets the user set the inputs in a dialog. Accepted values are merged into FlistaHechos one by
// one; cancelling leaves it alone. Neither way starts a run, so the results stay until Jugar is
// called.
void TFormContenedorEditorFis::ValoresDialogo()
{
    if (!FIS)
        return;
    // Draws the selected input before the modal dialog opens, so its variable is on the plot while
    // values are chosen.
    MostrarEntrada(Posicion(ListaDeHechos, ListaDeHechos->currentRow()));
    TTFormValoresVariablesLinguisticas dialogo(this);
    dialogo.SetValores(FlistaHechos);
    if (dialogo.exec() == QDialog::Accepted) {
        const TListaUnidad& dados = dialogo.Valores();
        for (int i = 0; i < dados.Count(); ++i)
            (void)FlistaHechos.insertar(dados.Get(i));
        FHechosDados = true;
        LlenarListaHechos();
    }
    if (ListaDeHechos->count() > 0) {
        Seleccionar(ListaDeHechos, 0);
        MostrarEntrada(0);
    }
}
