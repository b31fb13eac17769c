#include "Sensibilidad/UVistasSensibilidadQt.h"

#include "Comunes/UTextoQt.h"
#include "Sensibilidad/Escenarios/UFormTrayectoriasEscenarios.h"
#include "Sensibilidad/Parametros/UFormTrayectoriasParametros.h"

#include <QHideEvent>
#include <QHeaderView>
#include <QStackedLayout>
#include <QStyleOptionViewItem>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// The statistics grid

namespace {
constexpr int kAnchoNumeroDatos = 115;
}

TTablaDatos::TTablaDatos(QWidget* Padre) : QTableView(Padre), TTablaDatosBase(this)
{
    setObjectName(QStringLiteral("TablaDatos"));
    FModelo = new TModeloTabla(Celdas(), this);
    setModel(FModelo);
    PrepararTablaNumeros(*this, kAnchoNumeroDatos);
    CeldasReorganizadas();
}

std::string TTablaDatos::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TTablaDatos::PonerNombreComponente(const std::string& Nombre)
{
    if (!TNombreControl::NombreValido(Nombre))
        return false;
    setObjectName(DeWin1252(Nombre));
    return true;
}

TDimensionesControl TTablaDatos::Lugar() const
{
    // Hidden behind the graph or the table, the grid keeps the place it last had.
    if (!isVisible())
        return TTablaDatosBase::Lugar();
    return TDimensionesControl{5, x(), y(), width(), height()};
}

void TTablaDatos::hideEvent(QHideEvent* Evento)
{
    SetLugar(TDimensionesControl{5, x(), y(), width(), height()});
    QTableView::hideEvent(Evento);
}

void TTablaDatos::changeEvent(QEvent* Evento)
{
    QTableView::changeEvent(Evento);
    // A font given later (a style sheet) sizes the rows and columns again.
    if (Evento->type() == QEvent::FontChange)
        AjustarMedidas();
}

void TTablaDatos::CeldasReorganizadas()
{
    FModelo->Reiniciar();
    AjustarMedidas();
}

void TTablaDatos::AjustarMedidas()
{
    MedirTablaNumeros(*this, kAnchoNumeroDatos);
    // Each column as wide as what it shows, its title and its figures, so that a large font
    // still leaves the grid's columns in sight before a run; wider figures make the grid
    // scroll, never cut or hide a column. An empty column keeps room for a short number.
    // Measured as the cells are drawn, every row, whether it is in sight or not.
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    const int linea = showGrid() ? 1 : 0;
    const QModelIndex vacio;
    const int vacia = itemDelegate()->sizeHint(opcion, vacio).width() +
                      opcion.fontMetrics.horizontalAdvance(QStringLiteral("-0.000000")) + linea;
    horizontalHeader()->setDefaultSectionSize(vacia);
    for (int c = 0; c < FModelo->columnCount(); ++c) {
        int ancho = std::max(vacia, horizontalHeader()->sectionSizeHint(c));
        for (int r = 0; r < FModelo->rowCount(); ++r)
            ancho = std::max(ancho,
                             itemDelegate()->sizeHint(opcion, FModelo->index(r, c)).width() + linea);
        setColumnWidth(c, ancho);
    }
}

// ---------------------------------------------------------------------------------------------
// The view

TPartesSensibilidad::TPartesSensibilidad(QWidget* Vista, TClaseSensibilidad Clase)
    : PGrafica(new TGraficaSensibilidadQt(Vista)), PTabla(new TTablaSensibilidadQt(Clase, Vista)),
      PDatos(new TTablaDatos(Vista))
{
}

TVistaSensibilidadQt::TVistaSensibilidadQt(TClaseSensibilidad Clase, QWidget* Padre)
    : QWidget(Padre), TPartesSensibilidad(this, Clase),
      TVistaSensibilidad(Clase, *PGrafica, *PGrafica, *PTabla, *PTabla, *PDatos)
{
    FPila = new QStackedLayout(this);
    FPila->setContentsMargins(0, 0, 0, 0);
    FPila->addWidget(PTabla);
    FPila->addWidget(PGrafica);
    FPila->addWidget(PDatos);
    SetEjeX("T");
    SetEjeZ("T");
    MostrarModo(ModoVista());
    SetDialogoTrayectorias([this](TVistaSensibilidad& V) {
        return V.Clase() == TClaseSensibilidad::Escenarios ? EditarTrayectoriasEscenarios(V, this)
                                                           : EditarTrayectoriasParametros(V, this);
    });
}

void TVistaSensibilidadQt::MostrarModo(TModoVista Modo)
{
    if (Modo == MTabla)
        FPila->setCurrentWidget(PTabla);
    else if (Modo == MGrafica)
        FPila->setCurrentWidget(PGrafica);
    else
        FPila->setCurrentWidget(PDatos);
}

void HacerLibroSensibilidadQt(TGraficador& Libro, TClaseSensibilidad Clase)
{
    HacerLibroSensibilidad(Libro, Clase);
    Libro.SetFabricaVistasQt(
        [Clase](QWidget* Pagina) -> TVistaGraficadorBase* {
            return new TVistaSensibilidadQt(Clase, Pagina);
        },
        true);
}
