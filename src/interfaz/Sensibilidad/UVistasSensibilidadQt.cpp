#include "Sensibilidad/UVistasSensibilidadQt.h"

#include "Comunes/UTextoQt.h"
#include "Sensibilidad/Escenarios/UFormTrayectoriasEscenarios.h"
#include "Sensibilidad/Parametros/UFormTrayectoriasParametros.h"

#include <QHideEvent>
#include <QHeaderView>
#include <QStackedLayout>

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
    // The row titles in full; each run column as wide as its title, within reason.
    const QFontMetrics fm(font());
    const int titulos = fm.horizontalAdvance(QStringLiteral("Desviaci\u00F3n Estandar")) + 16;
    if (Celdas().Columnas() > 0)
        setColumnWidth(0, titulos);
    const QFontMetrics fh(horizontalHeader()->font());
    const int numero = horizontalHeader()->defaultSectionSize();
    const int tope = std::max(numero, fh.horizontalAdvance(QString(32, QLatin1Char('x'))) + 16);
    for (int c = 1; c < Celdas().Columnas(); ++c)
        setColumnWidth(c, std::clamp(fh.horizontalAdvance(DeWin1252(Celdas().Texto(c, 0))) + 16,
                                     numero, tope));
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
