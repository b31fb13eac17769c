/*
 * Shows the compact result cells in a Qt table view without copying them: the model asks for a
 * cell's text when the view needs it. Cells count their rows from the titles at 0, the model from
 * the first row of numbers, so the two differ by one throughout. A change of shape goes through
 * CeldasReorganizadas, which resets the model and then measures the columns; rewritten rows go
 * through FilasEscritas, which only announces new text.
 */
#include "Animador/Componentes/Resultados/UTabla.h"

#include "Animador/Componentes/Resultados/UFormTrayectorias.h"

#include "Animador/UFormAnimador.h"
#include "Comunes/UTextoQt.h"

#include <QHideEvent>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace {
// The least width in pixels of a number column, whatever the font.
constexpr int kAnchoNumero = 110;
}

// Keeps a reference to the cells, so later writes to them are seen without handing them over
// again.
TModeloTabla::TModeloTabla(const TCeldasTabla& Celdas, QObject* Padre)
    : QAbstractTableModel(Padre), FCeldas(Celdas)
{
}

// A valid parent has no children because the table is flat. The count is the one taken at the last
// Reiniciar, not the cells' current one, so the view never meets a change of size it was not told
// of.
int TModeloTabla::rowCount(const QModelIndex& Padre) const
{
    return Padre.isValid() ? 0 : FFilas;
}

int TModeloTabla::columnCount(const QModelIndex& Padre) const
{
    return Padre.isValid() ? 0 : FColumnas;
}

QVariant TModeloTabla::data(const QModelIndex& Indice, int Rol) const
{
    if (!Indice.isValid())
        return {};
    if (Rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (Rol != Qt::DisplayRole)
        return {};
    // Model row 0 is cell row 1, the first below the titles.
    return DeWin1252(FCeldas.Texto(Indice.column(), Indice.row() + 1));
}

QVariant TModeloTabla::headerData(int Seccion, Qt::Orientation Orientacion, int Rol) const
{
    // The tip shows a title that its column cuts short.
    if ((Rol != Qt::DisplayRole && Rol != Qt::ToolTipRole) || Orientacion != Qt::Horizontal)
        return QAbstractTableModel::headerData(Seccion, Orientacion, Rol);
    return DeWin1252(FCeldas.Texto(Seccion, 0));
}

void TModeloTabla::Reiniciar()
{
    // The counts must change between the begin and end calls, so that the view drops its old
    // indexes. Cells with 101 rows give 100 model rows; cells with none give 0 rather than -1.
    beginResetModel();
    FFilas = std::max(FCeldas.Filas() - 1, 0);
    FColumnas = FCeldas.Columnas();
    endResetModel();
}

// Takes cell rows, both ends included: 3 to 5 refresh model rows 2 to 4. A range starting at the
// title row is ignored, as is any range while there are no columns. Rows beyond the known count
// need Reiniciar instead.
void TModeloTabla::FilasCambiadas(int Desde, int Hasta)
{
    if (FColumnas == 0 || Desde < 1)
        return;
    emit dataChanged(index(Desde - 1, 0), index(Hasta - 1, FColumnas - 1), {Qt::DisplayRole});
}

void PrepararTablaNumeros(QTableView& Tabla, int AnchoMinimo)
{
    Tabla.verticalHeader()->hide();
    Tabla.horizontalHeader()->setHighlightSections(false);
    Tabla.horizontalHeader()->setTextElideMode(Qt::ElideRight);
    Tabla.setSelectionMode(QAbstractItemView::ContiguousSelection);
    Tabla.setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabla.setWordWrap(false);
    MedirTablaNumeros(Tabla, AnchoMinimo);
}

void MedirTablaNumeros(QTableView& Tabla, int AnchoMinimo)
{
    const QFontMetrics fm = Tabla.fontMetrics();
    Tabla.horizontalHeader()->setDefaultSectionSize(
        std::max(AnchoMinimo, fm.horizontalAdvance(QStringLiteral("-0.00000000000000000000")) + 12));
    Tabla.verticalHeader()->setDefaultSectionSize(fm.height() + 6);
}

TTabla::TTabla(QWidget* Padre) : QTableView(Padre), TTablaBase(this)
{
    FModelo = new TModeloTabla(Celdas(), this);
    setModel(FModelo);
    PrepararTablaNumeros(*this, kAnchoNumero);
    // Answers true only when the dialog was accepted and its choices were applied to this table;
    // without a variable list it does not open.
    SetDialogoTrayectorias([this](TTablaBase&) {
        if (!GetListaVariables())
            return false;
        TFormTrayectoriasBase f(this);
        f.Cargar(&PropiedadesSeries(), GetListaVariables(), EjeX(), EjeZ(), Vista3D());
        if (f.exec() != QDialog::Accepted)
            return false;
        f.Logica().AplicarATabla(*this);
        return true;
    });
    // AjustarMedidas sets off this signal too when it sets widths, hence the test for the mouse
    // over the header.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // Only the user's resizing is a change of the project.
        if (horizontalHeader()->underMouse())
            NotificarCambio();
    });
    // Gives the model its first counts and the columns their first widths, which needs FModelo to
    // be set.
    CeldasReorganizadas();
}

std::string TTabla::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TTabla::PonerNombreComponente(const std::string& Nombre)
{
    // On a designed panel the names of all its controls differ, ignoring case.
    if (EsControlDisenado(*this))
        return PonerNombreEnPanel(*this, Nombre);
    if (!TNombreControl::NombreValido(Nombre))
        return false;
    setObjectName(DeWin1252(Nombre));
    return true;
}

TDimensionesControl TTabla::Lugar() const
{
    if (EsControlDisenado(*this))
        return LugarEnPanel(*this);
    // Hidden behind its graph, the table keeps the place it last had.
    if (!isVisible())
        return TTablaBase::Lugar();
    return TDimensionesControl{5, x(), y(), width(), height()};
}

void TTabla::SetLugar(const TDimensionesControl& Value)
{
    TTablaBase::SetLugar(Value);
    if (EsControlDisenado(*this))
        AplicarLugarEnPanel(*this, Value);
}

// Saves the geometry that Lugar answers with while the table is hidden. It is read straight from
// the widget because isVisible is already false here, and Lugar would return the older stored
// place.
void TTabla::hideEvent(QHideEvent* Evento)
{
    // A control placed on a designed panel has its own place, whatever shows it.
    if (!EsControlDisenado(*this))
        SetLugar(TDimensionesControl{5, x(), y(), width(), height()});
    QTableView::hideEvent(Evento);
}

void TTabla::changeEvent(QEvent* Evento)
{
    QTableView::changeEvent(Evento);
    // A font given later (a style sheet) sizes the rows and columns again.
    if (Evento->type() == QEvent::FontChange)
        AjustarMedidas();
}

void TTabla::CeldasReorganizadas()
{
    // The model comes first: widths can only be set on columns that the view already knows.
    FModelo->Reiniciar();
    AjustarMedidas();
}

// Measures the default sizes first, since the default column width is the lower limit for the
// titles. With a number width of 150 and a limit of 240, titles needing 100, 200 and 400 pixels
// get 150, 200 and 240.
void TTabla::AjustarMedidas()
{
    MedirTablaNumeros(*this, kAnchoNumero);
    if (Celdas().Columnas() > 0)
        setColumnWidth(0, std::max(40, fontMetrics().horizontalAdvance(QStringLiteral("Iterac.")) + 12));
    // A column as wide as its title, up to a long one (which then ends in an ellipsis), and
    // never narrower than a number.
    const QFontMetrics fm(horizontalHeader()->font());
    const int margen = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const int numero = horizontalHeader()->defaultSectionSize();
    // Never below the number width, as clamp requires its lower bound not to exceed the upper one.
    const int tope = std::max(numero, fm.horizontalAdvance(QString(32, QLatin1Char('x'))) + margen);
    for (int c = 1; c < Celdas().Columnas(); ++c)
        setColumnWidth(c, std::clamp(fm.horizontalAdvance(DeWin1252(Celdas().Texto(c, 0))) + margen,
                                     numero, tope));
}

// Passes cell rows on unchanged; the model does the shift by one. Widths stay as they are, since
// they depend on the titles and the font and not on the values.
void TTabla::FilasEscritas(int Desde, int Hasta)
{
    FModelo->FilasCambiadas(Desde, Hasta);
}
