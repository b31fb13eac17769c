// The graphs page of the fuzzy-system editor: the control surface of one output over two inputs,
// or a cut through it, with the progress, stop, zoom and mouse mode of the surface.
#include "Fis/UFormContenedorEditorFis.h"

#include "Animador/Componentes/Grafica/UChart.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UUtilidades.h"
#include "Fis/UFIS.h"
#include "Fis/UGraficasFis.h"
#include "Fis/UPanelGrafica3d.h"
#include "Fis/USuperficieFis.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Auto-default is turned off because in a dialog Qt would otherwise let Enter, typed in one of the
// line edits, press one of these buttons and start or stop a drawing.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setAutoDefault(false);
    return b;
}

// The adjust policy makes the size hint follow the widest item, and LlenarNombres relies on that
// hint when it fixes the minimum width.
QComboBox* Combo(QWidget* Padre, const char* Nombre)
{
    auto* c = new QComboBox(Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* l = new QLabel(Texto, Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    return l;
}

// Refills a combo in list order, so the item index equals the variable's index in L. It reads the
// live list of the system: LlenarEjes holds the lock around the call.
void LlenarNombres(QComboBox* C, const TListaVariableLinguistica& L, int Seleccion)
{
    C->clear();
    for (int i = 0; i < L.Count(); ++i)
        C->addItem(DeWin1252(L.get(i)->nombreVariableLinguistica()));
    // A position past the end selects nothing. With one input, the Y axis asks for position 1 of a
    // count of 1, gets -1, and its currentText is then empty, a case DibujarSuperficie handles.
    C->setCurrentIndex(Seleccion < C->count() ? Seleccion : -1);
    C->setMinimumWidth(C->sizeHint().width());  // every name whole
}

// Works on a copy of the label's palette and replaces one role, so its other colours stay as they
// were.
void Colorear(QLabel* L, const QColor& Color)
{
    QPalette p = L->palette();
    p.setColor(QPalette::WindowText, Color);
    L->setPalette(p);
}

} // namespace

// Builds the page without a parent, so the caller has to place it in a widget that will own it.
// The signals are connected at the end, after the starting values are set: the first setValue and
// setChecked calls therefore run no handler while other widgets are still missing.
QWidget* TFormContenedorEditorFis::CrearPaginaGraficas()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PaginaGraficas"));
    FlatGauge1 = new QProgressBar(pagina);
    FlatGauge1->setObjectName(QStringLiteral("FlatGauge1"));
    // A starting range; ProgresoSuperficie replaces it when a drawing reports another total.
    FlatGauge1->setRange(0, TSuperficieFis::kCeldas);
    FlatGauge1->setValue(0);
    FlatGauge1->setFormat(QStringLiteral("%v / %m"));
    auto* panel = new QWidget(pagina);
    panel->setObjectName(QStringLiteral("panelGraficaContorno"));
    Plot3D1 = new TPanelGrafica3d(panel);
    Plot3D1->setObjectName(QStringLiteral("Plot3D1"));
    Plot3D1->setMinimumSize(320, 240);
    auto* capaPanel = new QVBoxLayout(panel);
    capaPanel->setContentsMargins(0, 0, 0, 0);
    capaPanel->addWidget(Plot3D1);

    auto* seleccionar = new QGroupBox(QStringLiteral("Selecionar"), pagina);
    seleccionar->setObjectName(QStringLiteral("GBSelecionar"));
    HojaGraficaLabelEJEX = Etiqueta(seleccionar, "HojaGraficaLabelEJEX", QStringLiteral("EJE X"));
    HojaGraficaLabelEJEY = Etiqueta(seleccionar, "HojaGraficaLabelEJEY", QStringLiteral("EJE Y"));
    HojaGraficaEjeX = Combo(seleccionar, "HojaGraficaEjeX");
    HojaGraficaEjeY = Combo(seleccionar, "HojaGraficaEjeY");
    HojaGraficaEjeSalida = Combo(seleccionar, "HojaGraficaEjeSalida");
    CBVerContorno = new QCheckBox(QStringLiteral("Ver contorno"), seleccionar);
    CBVerContorno->setObjectName(QStringLiteral("CBVerContorno"));
    HojaGraficaLabelValor = Etiqueta(seleccionar, "HojaGraficaLabelValor", QStringLiteral("Zoom"));
    HojaGraficaScrollBarCambiarTamagno = new QScrollBar(Qt::Horizontal, seleccionar);
    HojaGraficaScrollBarCambiarTamagno->setObjectName(
        QStringLiteral("HojaGraficaScrollBarCambiarTamagno"));
    HojaGraficaScrollBarCambiarTamagno->setRange(0, 200);
    HojaGraficaScrollBarCambiarTamagno->setValue(100);
    HojaGraficaEditValor = new QLineEdit(seleccionar);
    HojaGraficaEditValor->setObjectName(QStringLiteral("HojaGraficaEditValor"));
    // Shares its grid cell with the zoom bar. The page opens in surface mode, so this box and the
    // cut group start hidden until VerContornoClick swaps them in.
    HojaGraficaEditValor->setVisible(false);
    GBCorte = new QGroupBox(QStringLiteral("Corte sobre el eje:"), seleccionar);
    GBCorte->setObjectName(QStringLiteral("GBCorte"));
    GBCorte->setVisible(false);
    RBCorteX = new QRadioButton(QStringLiteral("X"), GBCorte);
    RBCorteX->setObjectName(QStringLiteral("RBCorteX"));
    RBCorteY = new QRadioButton(QStringLiteral("Y"), GBCorte);
    RBCorteY->setObjectName(QStringLiteral("RBCorteY"));
    RBCorteY->setChecked(true);
    auto* capaCorte = new QHBoxLayout(GBCorte);
    capaCorte->addWidget(RBCorteX);
    capaCorte->addWidget(RBCorteY);
    capaCorte->addStretch(1);
    auto* panelContorno = new QWidget(seleccionar);
    panelContorno->setObjectName(QStringLiteral("PanelContorno"));
    FgraficaContorno = new TGraficasFis(panelContorno);
    FgraficaContorno->setObjectName(QStringLiteral("FgraficaContorno"));
    FgraficaContorno->setMinimumSize(220, 160);
    {
        // The whole aspect is read, changed in one field and written back, which keeps the other
        // settings of the chart.
        TAspectoChart a = FgraficaContorno->Aspecto();
        a.VerLeyenda = false;
        FgraficaContorno->SetAspecto(a);
    }
    auto* capaContorno = new QVBoxLayout(panelContorno);
    capaContorno->setContentsMargins(0, 0, 0, 0);
    capaContorno->addWidget(FgraficaContorno);
    // The cut's chart takes no room until DibujarCorte shows it for the first time. Leaving cut
    // mode does not hide it again.
    FgraficaContorno->setVisible(false);
    auto* capaSeleccionar = new QGridLayout(seleccionar);
    capaSeleccionar->addWidget(HojaGraficaLabelEJEX, 0, 0);
    capaSeleccionar->addWidget(HojaGraficaEjeX, 0, 1);
    capaSeleccionar->addWidget(HojaGraficaLabelEJEY, 1, 0);
    capaSeleccionar->addWidget(HojaGraficaEjeY, 1, 1);
    capaSeleccionar->addWidget(new QLabel(QStringLiteral("Salida"), seleccionar), 2, 0);
    capaSeleccionar->addWidget(HojaGraficaEjeSalida, 2, 1);
    capaSeleccionar->addWidget(CBVerContorno, 3, 0, 1, 2);
    capaSeleccionar->addWidget(HojaGraficaLabelValor, 4, 0);
    auto* valor = new QHBoxLayout;
    valor->addWidget(HojaGraficaScrollBarCambiarTamagno, 1);
    valor->addWidget(HojaGraficaEditValor, 1);
    capaSeleccionar->addLayout(valor, 4, 1);
    capaSeleccionar->addWidget(GBCorte, 5, 0, 1, 2);
    capaSeleccionar->addWidget(panelContorno, 6, 0, 1, 2);
    capaSeleccionar->setRowStretch(6, 1);
    capaSeleccionar->setColumnStretch(1, 1);

    HojaGraficaButton3D = Boton(pagina, "HojaGraficaButton3D", QStringLiteral("Grafica 3D"));
    HojaGraficaEditValoresVariables = new QLineEdit(pagina);
    HojaGraficaEditValoresVariables->setObjectName(QStringLiteral("HojaGraficaEditValoresVariables"));
    BParar = Boton(pagina, "BParar", QStringLiteral("Parar"));
    // "Parar" is enabled while a surface is being drawn; DibujarSuperficie turns it on and
    // PararGrafica turns it off.
    BParar->setEnabled(false);
    RBMover = new QRadioButton(QStringLiteral("Mover"), pagina);
    RBMover->setObjectName(QStringLiteral("RBMover"));
    RBRotar = new QRadioButton(QStringLiteral("Rotar"), pagina);
    RBRotar->setObjectName(QStringLiteral("RBRotar"));
    RBRotar->setChecked(true);
    // Radio buttons that share a parent take turns with every radio button below it too (the
    // cut's X and Y): each pair gets a group of its own.
    for (const auto& [a, b] : {std::pair{RBMover, RBRotar}, std::pair{RBCorteX, RBCorteY}}) {
        auto* grupo = new QButtonGroup(pagina);
        grupo->addButton(a);
        grupo->addButton(b);
    }
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(HojaGraficaButton3D);
    abajo->addWidget(new QLabel(QStringLiteral("Otras entradas"), pagina));
    abajo->addWidget(HojaGraficaEditValoresVariables, 1);
    abajo->addWidget(BParar);
    abajo->addWidget(RBMover);
    abajo->addWidget(RBRotar);

    auto* capa = new QGridLayout(pagina);
    capa->addWidget(FlatGauge1, 0, 0, 1, 2);
    capa->addWidget(panel, 1, 0);
    capa->addWidget(seleccionar, 1, 1);
    capa->addLayout(abajo, 2, 0, 1, 2);
    capa->setColumnStretch(0, 3);
    capa->setColumnStretch(1, 1);
    capa->setRowStretch(1, 1);

    // Both callbacks capture this form, and through them a surface that has been started reports
    // back and gets the buttons restored.
    Plot3D1->SetOnCambioGrafica3D([this](TMensaje& M) { ProgresoSuperficie(M); });
    Plot3D1->SetOnTerminado([this](const TSuperficieFis& S) { SuperficieTerminada(S); });
    connect(CBVerContorno, &QCheckBox::toggled, this, [this] { VerContornoClick(); });
    // A click clears the quiet flag first, since an earlier drawing started by showing the page
    // may have left it set and would hide the errors of this one.
    connect(HojaGraficaButton3D, &QPushButton::clicked, this, [this] {
        FDibujoCallado = false;
        Grafica3DClick();
    });
    connect(BParar, &QPushButton::clicked, this, [this] { PararGrafica(); });
    // The bar counts in percent: 100 gives a factor of 1.0, 150 gives 1.5 and 0 gives 0.
    connect(HojaGraficaScrollBarCambiarTamagno, &QScrollBar::valueChanged, this,
            [this](int Valor) { Plot3D1->SetAumento(Valor / 100.0); });
    connect(RBRotar, &QRadioButton::toggled, this,
            [this](bool Rotar) { Plot3D1->SetSoloRotar(Rotar); });
    return pagina;
}

// Needs FIS to be set. The lock is held for the whole refill, so both variable lists and the held
// values come from the same state of the system.
void TFormContenedorEditorFis::LlenarEjes()
{
    const auto cerrojo = FIS->Cerrojo();
    LlenarNombres(HojaGraficaEjeX, FIS->VariablesDeEntrada(), 0);
    LlenarNombres(HojaGraficaEjeY, FIS->VariablesDeEntrada(), 1);
    LlenarNombres(HojaGraficaEjeSalida, FIS->VariablesDeSalida(), 0);
    // Has to follow the refill of the axis combos, because the text is worked out from the inputs
    // they now show and from what the box held before.
    HojaGraficaEditValoresVariables->setText(DeWin1252(
        getValoresQuietas(*FIS, AWin1252(HojaGraficaEjeX->currentText()),
                          AWin1252(HojaGraficaEjeY->currentText()),
                          AWin1252(HojaGraficaEditValoresVariables->text()))));
}

// Switches the controls between surface and cut mode. It draws nothing itself: the new mode takes
// effect at the next Grafica3DClick.
void TFormContenedorEditorFis::VerContornoClick()
{
    const bool corte = CBVerContorno->isChecked();
    HojaGraficaButton3D->setText(corte ? QStringLiteral("Grafica 2D") : QStringLiteral("Grafica 3D"));
    HojaGraficaLabelValor->setText(corte ? QStringLiteral("Valor: ") : QStringLiteral("Zoom"));
    HojaGraficaEditValor->setVisible(corte);
    HojaGraficaScrollBarCambiarTamagno->setVisible(!corte);
    GBCorte->setVisible(corte);
    if (corte)
        RBCorteY->setChecked(true);
    else
        HojaGraficaLabelEJEY->setText(QStringLiteral("EJE Y"));
}

// The draw button doubles as the busy flag: DibujarSuperficie disables it and PararGrafica enables
// it, so showing the page again does not start a second surface over one under way.
void TFormContenedorEditorFis::DibujarAlMostrar()
{
    if (!FIS || !isVisible() || General->currentIndex() != pgGraficas ||
        !HojaGraficaButton3D->isEnabled())
        return;
    {
        // The inner block releases the lock before Grafica3DClick runs; it covers the two counts
        // and not the drawing.
        const auto cerrojo = FIS->Cerrojo();
        if (FIS->VariablesDeEntrada().Count() == 0 || FIS->VariablesDeSalida().Count() == 0)
            return;
    }
    // The flag outlives this call, so an error that arrives later through SuperficieTerminada is
    // kept quiet too. It stays set until the draw button is clicked.
    FDibujoCallado = true;
    Grafica3DClick();
}

// Common entry of the button and of DibujarAlMostrar; both set FDibujoCallado before calling. The
// names are turned back into Windows-1252, the encoding the system keeps them in, so that they
// match its variables.
void TFormContenedorEditorFis::Grafica3DClick()
{
    if (!FIS)
        return;
    FlatGauge1->setValue(0);
    const std::string x = AWin1252(HojaGraficaEjeX->currentText());
    const std::string y = AWin1252(HojaGraficaEjeY->currentText());
    const std::string s = AWin1252(HojaGraficaEjeSalida->currentText());
    const std::string quietas = AWin1252(HojaGraficaEditValoresVariables->text());
    if (CBVerContorno->isChecked())
        DibujarCorte(x, y, s, quietas);
    else
        DibujarSuperficie(x, y, s, quietas);
}

void TFormContenedorEditorFis::DibujarCorte(const std::string& X, const std::string& Y,
                                            const std::string& S, const std::string& Quietas)
{
    // A held value that is not a number is the user's to mend, like any other typed number.
    double valor = 0;
    // An empty box is accepted and leaves the held value at 0.
    const std::string texto = RecortarFis(AWin1252(HojaGraficaEditValor->text()));
    if (!texto.empty() && !EsNumeroReal(texto, valor)) {
        if (!FDibujoCallado)
            ::MostrarMensaje(TextoMensaje(1084), true);
        return;
    }
    FgraficaContorno->setVisible(true);
    // The checked button names the axis that is held, and the cut runs along the other. With Y
    // checked, inputs a on X and b on Y and the value 5, the call gets a, then b, with 5. With X
    // checked it gets b, then a.
    const bool alLargoDeX = RBCorteY->isChecked();
    try {
        FgraficaContorno->dibujarContorno(*FIS, alLargoDeX ? X : Y, alLargoDeX ? Y : X, S, Quietas,
                                          valor);
    } catch (const std::exception& e) {
        PararGrafica();
        if (!FDibujoCallado)
            MostrarError(e);
    }
}

// Starts a surface; its end is reported through ProgresoSuperficie or SuperficieTerminada, and
// that is what restores the buttons. With a single input a, Y arrives empty: a quiet drawing
// passes a for both axes, while one asked for by the button passes the empty name on.
void TFormContenedorEditorFis::DibujarSuperficie(const std::string& X, const std::string& Y,
                                                 const std::string& S, const std::string& Quietas)
{
    // The buttons change before dibujar3D is called. Done afterwards, this would overwrite the
    // state PararGrafica restores if a callback came during the call.
    HojaGraficaButton3D->setEnabled(false);
    BParar->setEnabled(true);
    FlatGauge1->setRange(0, TSuperficieFis::kCeldas);
    // Emptied first, so that a drawing that fails to start does not leave the previous surface
    // under the new axis names.
    Plot3D1->Vaciar();
    try {
        // Inside the try because a failure here must also bring the buttons back. The box is
        // rewritten to suit the axes now chosen.
        HojaGraficaEditValoresVariables->setText(DeWin1252(getValoresQuietas(*FIS, X, Y, Quietas)));
        // With one input the surface runs over it on both axes until another is chosen.
        Plot3D1->dibujar3D(*FIS, X, Y.empty() && FDibujoCallado ? X : Y, S, Quietas);
    } catch (const std::exception& e) {
        PararGrafica();
        if (!FDibujoCallado)
            MostrarError(e);
        return;
    }
    // The labels take the colours the plot gives its axes, which ties each combo to its axis. A
    // failed start returns earlier and leaves them unchanged.
    Colorear(HojaGraficaLabelEJEX, Plot3D1->Colores().EjeX);
    Colorear(HojaGraficaLabelEJEY, Plot3D1->Colores().EjeY);
}

// Parametro1 is the total and Parametro2 the amount done. With a total of 100, a report of 40
// moves the bar, and one of 100 also restores the buttons without waiting for SuperficieTerminada.
void TFormContenedorEditorFis::ProgresoSuperficie(const TMensaje& M)
{
    // The range goes first, because QProgressBar ignores a value outside its current range.
    if (FlatGauge1->maximum() != M.Parametro1)
        FlatGauge1->setRange(0, M.Parametro1);
    FlatGauge1->setValue(M.Parametro2);
    if (M.Parametro2 >= FlatGauge1->maximum())
        PararGrafica();
}

// An empty Error means the surface ended without a failure to tell. The buttons are restored
// before the message, and for a quiet drawing too.
void TFormContenedorEditorFis::SuperficieTerminada(const TSuperficieFis& S)
{
    PararGrafica();
    if (!S.Error.empty() && !FDibujoCallado)
        ::MostrarMensaje(S.Error, true);
}

// Reached from "Parar", from failed starts and from both callbacks, so it can run twice for one
// surface or with none under way. Anything added here must bear being repeated and being called
// from inside a callback of Plot3D1.
void TFormContenedorEditorFis::PararGrafica()
{
    HojaGraficaButton3D->setEnabled(true);
    BParar->setEnabled(false);
    Plot3D1->Parar();
}
