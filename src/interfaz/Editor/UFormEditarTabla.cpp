/*
 * Edits a table function as a grid of points with a live preview. The y cells are the data; x
 * cells are recomputed from the two spin edits and the row index, so row operations move y text
 * alone. Edits made by menu, drag or spin edit go through ActualizarTabla, which validates,
 * applies and redraws, while typing is handled by the event filter on key release. The validators
 * return true when something is wrong, and FilaAnt remembers the row to check when the user leaves
 * it. Definicion() changes only on a complete read or on accept.
 */
#include "Editor/UFormEditarTabla.h"

#include "Animador/Componentes/Grafica/UChart.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UUtilidades.h"
#include "Editor/UTablaCtl.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kContextoAyuda = 1048;
constexpr uint16_t kMensajeNumeroInvalido = 1024;

// True for an empty string too, since nothing other than a space is found. A tab or any other
// character makes the text not blank.
bool EnBlanco(const std::string& Texto)
{
    return Texto.find_first_not_of(' ') == std::string::npos;
}

// Auto-default is off so that Enter, which the grid uses to validate and add rows, does not press
// a button of the dialog.
QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* boton = new QPushButton(Texto, Padre);
    boton->setObjectName(QString::fromLatin1(Nombre));
    boton->setAutoDefault(false);
    return boton;
}

}  // namespace

TFormEditarTabla::TFormEditarTabla(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormEditarTabla"));
    setWindowTitle(QStringLiteral("Editar Tabla"));

    SGTabla = new QTableWidget(1, 2, this);
    SGTabla->setObjectName(QStringLiteral("SGTabla"));
    SGTabla->verticalHeader()->setVisible(false);
    SGTabla->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    SGTabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGTabla->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    SGTabla->setSelectionMode(QAbstractItemView::SingleSelection);
    SGTabla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SGTabla->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGTabla->setContextMenuPolicy(Qt::NoContextMenu);
    // Both objects are filtered because the grid itself gets keys and focus while its viewport
    // gets the mouse presses.
    SGTabla->installEventFilter(this);
    SGTabla->viewport()->installEventFilter(this);
    // Goes through PonerCelda so that the first row has its items from the start, with the x cell
    // read-only.
    PonerCelda(0, 0, "");
    PonerCelda(0, 1, "");

    CGrafica = new TChart(this);
    CGrafica->setObjectName(QStringLiteral("CGrafica"));
    // The preview keeps its proportions at a larger font, whose labels take more of it.
    const double escala = std::max(1.0, fontMetrics().height() / 16.0);
    CGrafica->setMinimumSize(static_cast<int>(356 * escala), static_cast<int>(218 * escala));
    CGrafica->SetPermitirZoom(false);
    TAspectoChart aspecto = CGrafica->Aspecto();
    aspecto.VerTitulo = false;
    aspecto.VerPie = false;
    aspecto.VerLeyenda = false;
    CGrafica->SetAspecto(aspecto);
    SerieTabla = CGrafica->AgregarSerie();
    TAspectoSerie serie = SerieTabla->Aspecto();
    serie.Color = Qt::red;
    serie.Grosor = 2;
    SerieTabla->SetAspecto(serie);

    auto* grupo = new QGroupBox(QStringLiteral("Eje  X"), this);
    SEMinX = new TTRVSpinEdit(grupo);
    SEMinX->setObjectName(QStringLiteral("SEMinX"));
    SEMinX->SetIncrement(1);
    SEMinX->SetValue(0);
    SEPaso = new TTRVSpinEdit(grupo);
    SEPaso->setObjectName(QStringLiteral("SEPaso"));
    SEPaso->SetIncrement(0.1);
    SEPaso->SetMinValue(0);
    SEPaso->SetMinEnabled(true);
    SEPaso->SetValue(0.1);
    auto* ejeX = new QGridLayout(grupo);
    ejeX->addWidget(new QLabel(QStringLiteral("Mínimo"), grupo), 0, 0);
    ejeX->addWidget(new QLabel(QStringLiteral("Paso"), grupo), 0, 1);
    ejeX->addWidget(SEMinX, 1, 0);
    ejeX->addWidget(SEPaso, 1, 1);
    const auto alActualizar = [this](TTRVSpinEdit&) {
        if (!ValidarEjeX())
            ActualizarTabla();
    };
    SEMinX->SetOnUpdate(alActualizar);
    SEPaso->SetOnUpdate(alActualizar);

    CBInterpolacion = new QComboBox(this);
    CBInterpolacion->setObjectName(QStringLiteral("CBInterpolacion"));
    // The order of the entries matters: Interpolacion() casts the index to the method, and
    // SetDefinicion selects by index.
    CBInterpolacion->addItem(QStringLiteral("Lineal"), 0);
    CBInterpolacion->addItem(QStringLiteral("Paso"), 1);
    CBInterpolacion->addItem(QStringLiteral("Spline"), 2);
    // Connected after the entries are added, because the first addItem already changes the current
    // index and would draw at once.
    connect(CBInterpolacion, &QComboBox::currentIndexChanged, this, [this] { DibujarTabla(); });
    CBExtrapolacion = new QComboBox(this);
    CBExtrapolacion->setObjectName(QStringLiteral("CBExtrapolacion"));
    CBExtrapolacion->addItem(QStringLiteral("Cíclica"), 0);
    CBExtrapolacion->addItem(QStringLiteral("Nula"), 1);
    CBExtrapolacion->addItem(QStringLiteral("Extremos"), 2);

    // Both actions work on the current row, so eventFilter makes the clicked row current before it
    // opens this menu.
    PMInsDelFilas = new QMenu(this);
    PMInsDelFilas->addAction(QStringLiteral("Insertar Fila"), this,
                             [this] { InsertarFila(SGTabla->currentRow()); });
    PMInsDelFilas->addAction(QStringLiteral("Eliminar Fila"), this,
                             [this] { EliminarFila(SGTabla->currentRow()); });

    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"));
    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"));
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    BBAyuda = Boton(this, "BBAyuda", QStringLiteral("Ay&uda"));
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);

    // Laid out rather than placed, so that captions and the grid's headers read in full at any
    // font; the dialog takes the size its contents ask for.
    auto* opciones = new QVBoxLayout;
    opciones->addStretch();
    opciones->addWidget(CBInterpolacion);
    opciones->addWidget(CBExtrapolacion);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(grupo, 1);
    abajo->addLayout(opciones, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {BBAceptar, BBCancelar, BBAyuda})
        botones->addWidget(b);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(CGrafica, 1);
    derecha->addLayout(abajo);
    derecha->addLayout(botones);
    auto* principal = new QHBoxLayout(this);
    principal->addWidget(SGTabla);
    principal->addLayout(derecha, 1);
    // The dialog follows the layout's size hint, so a caption that widens the grid later also
    // widens the dialog, and the user cannot resize it.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    // A drag starts only with the right button on a series. EditarSerie carries that decision to
    // the move and release handlers, and is cleared first so that no earlier drag lingers.
    CGrafica->SetOnRatonPulsado([this](TChart& Chart, QMouseEvent& Evento) {
        EditarSerie = false;
        if (Evento.button() != Qt::RightButton || Chart.SerieEn(Evento.position()) < 0)
            return false;
        EditarSerie = true;
        return true;
    });
    CGrafica->SetOnRatonMovido([this](TChart& Chart, QMouseEvent& Evento) {
        // Also ends the drag when the right button is no longer held, as when its release never
        // reached the chart.
        if (!EditarSerie || !(Evento.buttons() & Qt::RightButton)) {
            EditarSerie = false;
            return false;
        }
        double x = 0;
        double y = 0;
        if (Chart.PixelADato(Evento.position(), x, y))
            ArrastrarA(x, y);
        return true;
    });
    CGrafica->SetOnRatonSoltado([this](TChart&, QMouseEvent&) {
        // Saved before the reset, so the result still tells whether this release ended a drag.
        const bool tomado = EditarSerie;
        EditarSerie = false;
        return tomado;
    });

    // The default captions are sent through the setters, which need both the chart and the grid to
    // exist, to reach the axis titles and the headers.
    SetTextoEjeX(FTextoEjeX);
    SetTextoEjeY(FTextoEjeY);
}

// A cell without an item, as in a row just inserted, reads as empty text.
std::string TFormEditarTabla::Celda(int Fila, int Columna) const
{
    const QTableWidgetItem* item = SGTabla->item(Fila, Columna);
    return item ? AWin1252(item->text()) : std::string();
}

// Creates the item on first use, since insertRow adds rows without items. Items of column 0 lose
// the editable flag because their x is computed.
void TFormEditarTabla::PonerCelda(int Fila, int Columna, const std::string& Texto)
{
    QTableWidgetItem* item = SGTabla->item(Fila, Columna);
    if (!item) {
        item = new QTableWidgetItem;
        if (Columna == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        SGTabla->setItem(Fila, Columna, item);
    }
    item->setText(DeWin1252(Texto));
}

// Includes the last row even when it is still blank, so those who use the result must cope with an
// empty final text.
std::vector<std::string> TFormEditarTabla::CeldasY() const
{
    std::vector<std::string> celdas;
    for (int r = 0; r < SGTabla->rowCount(); ++r)
        celdas.push_back(Celda(r, 1));
    return celdas;
}

// An empty selection gives index -1, which is raised to 0 to stay within the methods.
TMetodoInterpolacion TFormEditarTabla::Interpolacion() const
{
    return static_cast<TMetodoInterpolacion>(std::max(CBInterpolacion->currentIndex(), 0));
}

void TFormEditarTabla::SetTextoEjeX(const std::string& Texto)
{
    FTextoEjeX = Texto;
    TEjeChart eje = CGrafica->Eje(TTipoEje::Inferior);
    eje.Titulo = DeWin1252(Texto);
    CGrafica->SetEje(TTipoEje::Inferior, eje);
    PonerCabecera(0, Texto);
}

void TFormEditarTabla::SetTextoEjeY(const std::string& Texto)
{
    FTextoEjeY = Texto;
    TEjeChart eje = CGrafica->Eje(TTipoEje::Izquierdo);
    eje.Titulo = DeWin1252(Texto);
    CGrafica->SetEje(TTipoEje::Izquierdo, eje);
    PonerCabecera(1, Texto);
}

void TFormEditarTabla::PonerCabecera(int Columna, const std::string& Texto)
{
    // Each column as wide as its caption, up to a long name (which then ends in an ellipsis and
    // shows whole as a tip), and never narrower than a number of eight significant digits; the
    // grid as wide as its two columns.
    const QString texto = DeWin1252(Texto);
    const QFontMetrics fm(SGTabla->horizontalHeader()->font());
    const int margen = 2 * SGTabla->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const int numero = fm.horizontalAdvance(QStringLiteral("-0.0000000")) + margen;
    // With a margin of 16 and an x 7 pixels wide, the limit is 28 * 7 + 16 = 212. A caption
    // needing 316 is then cut to 196 pixels of text, and the margin fills the column up to 212.
    const int tope = fm.horizontalAdvance(QString(28, QLatin1Char('x'))) + margen;
    const int necesario = fm.horizontalAdvance(texto) + margen;
    const int ancho = std::clamp(necesario, numero, tope);
    auto* item = new QTableWidgetItem(
        necesario > tope ? fm.elidedText(texto, Qt::ElideRight, tope - margen) : texto);
    item->setToolTip(texto);
    SGTabla->setHorizontalHeaderItem(Columna, item);
    SGTabla->setColumnWidth(Columna, ancho);
    // Adds the scroll bar, which is permanently shown, and the frame on both sides, so the two
    // columns fit without horizontal scrolling.
    SGTabla->setFixedWidth(SGTabla->columnWidth(0) + SGTabla->columnWidth(1) +
                           SGTabla->verticalScrollBar()->sizeHint().width() +
                           2 * SGTabla->frameWidth());
}

// Each value found is applied on its own, so a partial read still changes the controls. The text
// is kept exactly as received, and only when it was complete.
void TFormEditarTabla::SetDefinicion(const std::string& Texto)
{
    const TTextoTabla t = LeerTextoTabla(Texto);
    if (t.Interpolacion)
        CBInterpolacion->setCurrentIndex(*t.Interpolacion);
    if (t.Extrapolacion)
        CBExtrapolacion->setCurrentIndex(*t.Extrapolacion);
    if (t.XMin)
        SEMinX->SetValue(*t.XMin);
    if (t.Paso)
        SEPaso->SetValue(*t.Paso);
    // Each y goes into the last row and a new blank row follows it. From the one-row grid of the
    // constructor, three values leave four rows, the fourth blank.
    for (const std::string& y : t.Y) {
        const int ultima = SGTabla->rowCount() - 1;
        PonerCelda(ultima, 1, y);
        SGTabla->insertRow(ultima + 1);
        PonerCelda(ultima + 1, 0, "");
        PonerCelda(ultima + 1, 1, "");
    }
    if (!t.Completo)
        return;
    // Drops the blank row left by the loop, but keeps the single row of a table without values.
    if (SGTabla->rowCount() > 1)
        SGTabla->removeRow(SGTabla->rowCount() - 1);
    ActualizarTabla();
    RDefinicion = Texto;
}

// Applied values are stored only after the y cells pass, so FMinXAplicado and FPasoAplicado hold
// the last accepted axis, to which the spin edits return on failure.
bool TFormEditarTabla::ActualizarTabla()
{
    if (ValidarTabla()) {
        SEMinX->SetValue(FMinXAplicado);
        SEPaso->SetValue(FPasoAplicado);
        return false;
    }
    FMinXAplicado = SEMinX->Value();
    FPasoAplicado = SEPaso->Value();
    // Every x is rewritten from its row index, which is why inserting and deleting rows need not
    // move column 0.
    for (int r = 0; r < SGTabla->rowCount(); ++r)
        PonerCelda(r, 0, TextoXTabla(FMinXAplicado, FPasoAplicado, r));
    TEjeChart eje = CGrafica->Eje(TTipoEje::Inferior);
    // A fixed minimum makes the axis begin at the first x of the table.
    eje.AutoMinimo = false;
    eje.Minimo = FMinXAplicado;
    eje.Incremento = FPasoAplicado;
    CGrafica->SetEje(TTipoEje::Inferior, eje);
    DibujarTabla();
    return true;
}

// The series is emptied first, so y cells that yield no values leave a blank preview rather than
// an outdated curve.
void TFormEditarTabla::DibujarTabla()
{
    SerieTabla->Vaciar();
    const auto valores = ValoresCeldasY(CeldasY());
    if (!valores)
        return;
    // Hidden risers take the colour the chart paints its plot area with.
    const QColor oculto = CGrafica->palette().color(QPalette::Base);
    const QColor color = SerieTabla->Aspecto().Color;
    for (const TPuntoVistaTabla& p :
         PuntosVistaTabla(Interpolacion(), SEMinX->Value(), SEPaso->Value(), *valores))
        SerieTabla->AgregarConColor(p.X, p.Y, p.Oculto ? oculto : color);
}

// Returns true on error. A bad cell shows the message, becomes current again and stays in FilaAnt,
// so it is the one checked next.
bool TFormEditarTabla::ValidarFila(int Fila)
{
    const std::string y = Celda(Fila, 1);
    // The last row may be blank, as it waits for the next point. It is not parsed, and the result
    // is Error as the previous check left it.
    if (Fila == SGTabla->rowCount() - 1 && EnBlanco(y))
        return Error;
    double v = 0;
    if (EsNumeroReal(y, v)) {
        Error = false;
        // The row to check next is the current one, not Fila, because ValidarTabla runs this over
        // every row. With no current cell, -1 becomes 0.
        FilaAnt = std::max(SGTabla->currentRow(), 0);
        return Error;
    }
    MostrarError(kMensajeNumeroInvalido, "");
    Error = true;
    SGTabla->setCurrentCell(Fila, 1);
    FilaAnt = Fila;
    return Error;
}

bool TFormEditarTabla::ValidarTabla()
{
    if (SGTabla->rowCount() < 1)
        return false;
    // Stops at the first bad row, so the user gets one message and not one for each wrong cell.
    for (int r = 0; r < SGTabla->rowCount(); ++r)
        if (ValidarFila(r)) {
            SGTabla->setFocus();
            return true;
        }
    return false;
}

// Returns true on error, like the row checks, and leaves the focus on the first spin edit whose
// text fails.
bool TFormEditarTabla::ValidarEjeX()
{
    for (TTRVSpinEdit* spin : {SEMinX, SEPaso})
        if (spin->ValidateText()) {
            spin->setFocus();
            return true;
        }
    return false;
}

// The new point takes the place of Fila with y = 0, and the rows from there on move down one.
void TFormEditarTabla::InsertarFila(int Fila)
{
    if (Fila < 0 || Fila >= SGTabla->rowCount())
        return;
    const int n = SGTabla->rowCount();
    SGTabla->insertRow(n);
    PonerCelda(n, 0, "");
    // Goes from the bottom up so that no value is overwritten before it is copied. Inserting at
    // row 1 of 1, 2, 3 gives 1, 2, 2, 3 and then, with the zero, 1, 0, 2, 3.
    for (int r = n; r > Fila; --r)
        PonerCelda(r, 1, Celda(r - 1, 1));
    PonerCelda(Fila, 1, "0");
    ActualizarTabla();
}

// Refuses to delete the only row, so the grid keeps at least one.
void TFormEditarTabla::EliminarFila(int Fila)
{
    const int n = SGTabla->rowCount();
    if (Fila < 0 || Fila >= n || n < 2)
        return;
    // Goes from the top down, each row taking the next one's y. Deleting row 0 of 1, 2, 3 leaves
    // 2, 3, 3, and the last row is then removed.
    for (int r = Fila; r + 1 < n; ++r)
        PonerCelda(r, 1, Celda(r + 1, 1));
    SGTabla->removeRow(n - 1);
    ActualizarTabla();
}

void TFormEditarTabla::ArrastrarA(double X, double Y)
{
    const auto valores = ValoresCeldasY(CeldasY());
    if (!valores)
        return;
    // The row is looked up again at each move of the mouse. A negative one means there is no point
    // to drag, and the table stays as it is.
    const int fila = FilaArrastreTabla(X, Y, SEMinX->Value(), SEPaso->Value(), *valores);
    if (fila < 0)
        return;
    PonerCelda(fila, 1, FormatoGeneral7(Y));
    ActualizarTabla();
}

// Closes the gap of a blank current row by moving the later values up. With 1, blank, 3 and row 1
// current, both keys leave 1, 3, but Backspace goes to row 0 and Delete stays on row 1.
void TFormEditarTabla::BorrarFilaVacia(int Tecla)
{
    const int n = SGTabla->rowCount();
    if (n <= 1)
        return;
    int actual = SGTabla->currentRow();
    for (int r = actual; r + 1 < n; ++r)
        PonerCelda(r, 1, Celda(r + 1, 1));
    if (Tecla == Qt::Key_Backspace && actual > 0)
        --actual;
    FilaAnt = actual;
    PonerCelda(n - 1, 1, "");
    // Delete on the last row skips this removal, because the blank test below takes that row away.
    if (!(Tecla == Qt::Key_Delete && actual == n - 1))
        SGTabla->removeRow(n - 1);
    if (SGTabla->rowCount() > 1 && EnBlanco(Celda(SGTabla->rowCount() - 1, 1)))
        SGTabla->removeRow(SGTabla->rowCount() - 1);
    SGTabla->setCurrentCell(std::min(actual, SGTabla->rowCount() - 1), 1);
}

// Runs on key release, when the grid has already acted on the key: currentRow() is the row arrived
// at and FilaAnt the one left. Moving down from row 1 with a wrong y checks row 1 and returns to
// it.
void TFormEditarTabla::AlPulsarTeclaRejilla(int Tecla)
{
    const bool enter = Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter;
    const int actual = SGTabla->currentRow();
    // After an error, the next Enter released only clears the flag, so it neither repeats the
    // message nor adds a row.
    if (Error && enter) {
        Error = false;
        return;
    }
    if ((Tecla == Qt::Key_Backspace || Tecla == Qt::Key_Delete) && EnBlanco(Celda(actual, 1)))
        BorrarFilaVacia(Tecla);
    if (enter || SGTabla->currentRow() != FilaAnt) {
        if (ValidarFila(FilaAnt))
            return;
    } else {
        FilaAnt = SGTabla->currentRow();
    }
    double v = 0;
    const int fila = SGTabla->currentRow();
    // Enter on a valid last row rewrites its number in the common format and opens a blank row
    // below for the next point.
    if (enter && fila == SGTabla->rowCount() - 1 && EsNumeroReal(Celda(fila, 1), v)) {
        PonerCelda(fila, 1, FormatoGeneral7(v));
        SGTabla->insertRow(fila + 1);
        PonerCelda(fila + 1, 0, TextoXTabla(SEMinX->Value(), SEPaso->Value(), fila + 1));
        PonerCelda(fila + 1, 1, "");
        SGTabla->setCurrentCell(fila + 1, 1);
        FilaAnt = fila + 1;
    }
    if (EsNumeroReal(Celda(SGTabla->currentRow(), 1), v))
        DibujarTabla();
}

bool TFormEditarTabla::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == SGTabla && Evento->type() == QEvent::KeyRelease) {
        AlPulsarTeclaRejilla(static_cast<QKeyEvent*>(Evento)->key());
    } else if (Objeto == SGTabla && Evento->type() == QEvent::FocusIn) {
        // The spin edits must be valid before their values are applied to the x cells.
        if (!ValidarEjeX())
            ActualizarTabla();
    } else if (Objeto == SGTabla->viewport() && Evento->type() == QEvent::MouseButtonPress) {
        auto* raton = static_cast<QMouseEvent*>(Evento);
        // The row being left is checked before the click can move the cell. Left clicks, and
        // clicks after an error, continue to the base class.
        if (ValidarFila(FilaAnt) || raton->button() != Qt::RightButton)
            return TFormBaseCerrar::eventFilter(Objeto, Evento);
        const int fila = SGTabla->rowAt(raton->position().toPoint().y());
        if (fila >= 0) {
            // Set before the menu opens, since its actions read the current row. The menu appears
            // just under that row.
            SGTabla->setCurrentCell(fila, 1);
            FilaAnt = fila;
            PMInsDelFilas->popup(SGTabla->viewport()->mapToGlobal(
                QPoint(raton->position().toPoint().x(),
                       SGTabla->rowViewportPosition(fila) + SGTabla->rowHeight(fila))));
        }
        return true;
    }
    return TFormBaseCerrar::eventFilter(Objeto, Evento);
}

void TFormEditarTabla::BBAceptarClick()
{
    // One failure keeps the dialog open, and the axis is not checked until the cells are right, so
    // at most one of the two checks complains.
    if (ValidarTabla() || ValidarEjeX())
        return;
    ActualizarTabla();
    const auto interpolacion = Interpolacion();
    RDefinicion = EscribirTextoTabla(interpolacion, std::max(CBExtrapolacion->currentIndex(), 0),
                                     SEMinX->Value(), SEPaso->Value(), CeldasY());
    accept();
}
