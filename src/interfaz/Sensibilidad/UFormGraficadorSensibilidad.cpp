#include "Sensibilidad/UFormGraficadorSensibilidad.h"

#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Comunes/UAyudaContextual.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/UVistasSensibilidadQt.h"

#include <QHeaderView>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The book is made before the window so that the animator can own it; the panel adopts it.
template <class TAnimadorDe> std::unique_ptr<TAnimadorSensibilidad> NuevoAnimador(TClaseSensibilidad Clase)
{
    auto libro = std::make_unique<TGraficador>();
    HacerLibroSensibilidadQt(*libro, Clase);
    return std::make_unique<TAnimadorDe>(std::move(libro));
}

} // namespace

TFormGraficadorSensibilidad::TFormGraficadorSensibilidad(
    std::unique_ptr<TAnimadorSensibilidad> Animador, int32_t Tipo, QWidget* Padre,
    bool PrimeraVista)
    : TFormAnimador(std::move(Animador), Tipo, Padre)
{
    // Read once the window is whole: the animator is reached through it.
    FGraficador = static_cast<TGraficador*>(&AnimadorSensibilidad().Graficador());
    FijarContextoAyuda(this, kContextoAyuda);
    auto* capas = new QVBoxLayout(Panel());
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addWidget(FGraficador);
    if (PrimeraVista)
        AnimadorSensibilidad().CrearVistaGraficador();
    resize(600, 420);
    ActualizarTitulo();
}

TAnimadorSensibilidad& TFormGraficadorSensibilidad::AnimadorSensibilidad() const
{
    return static_cast<TAnimadorSensibilidad&>(TVentanaAnimador::Animador());
}

QSize TFormGraficadorSensibilidad::TamanoAlAbrir() const
{
    // Styled and measured for the font in use first: the grid sizes its columns then.
    ensurePolished();
    const QFontMetrics fm(font());
    const QStyle* estilo = style();
    // The title bar holds an icon and three buttons beside the caption.
    int ancho = fm.horizontalAdvance(windowTitle()) +
                4 * estilo->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    ancho = std::max(ancho, FGraficador->Barra().sizeHint().width());
    // The page's frame around the grid, and the grid's own.
    const int marcos = 2 * estilo->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 8;
    if (FGraficador->NumVistas() > 0)
        if (const auto* v = dynamic_cast<const TVistaSensibilidadQt*>(FGraficador->Vista(0))) {
            const TTablaDatos& t = v->TablaDatosQt();
            const int cabecera =
                t.verticalHeader()->isHidden() ? 0 : t.verticalHeader()->sizeHint().width();
            ancho = std::max(ancho, t.horizontalHeader()->length() + cabecera + 2 * t.frameWidth() +
                                        marcos);
        }
    ancho = std::max(ancho, 600);
    const int alto = FGraficador->Barra().sizeHint().height() +
                     FGraficador->Libro().tabBar()->sizeHint().height() + marcos +
                     std::max(ancho / 2, 20 * fm.height());
    return {ancho, alto};
}

TFormGraficadorEscenarios::TFormGraficadorEscenarios(QWidget* Padre, bool PrimeraVista)
    : TFormGraficadorSensibilidad(NuevoAnimador<TAnimadorEscenarios>(TClaseSensibilidad::Escenarios),
                                  tvGraficadorEscenarios, Padre, PrimeraVista)
{
    setObjectName(QStringLiteral("FormGraficadorEscenarios"));
}

TFormGraficadorParametros::TFormGraficadorParametros(QWidget* Padre, bool PrimeraVista)
    : TFormGraficadorSensibilidad(NuevoAnimador<TAnimadorParametros>(TClaseSensibilidad::Parametros),
                                  tvGraficadorParametros, Padre, PrimeraVista)
{
    setObjectName(QStringLiteral("FormGraficadorParametros"));
}
