#include "Sensibilidad/UFormGraficadorSensibilidad.h"

#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Comunes/UAyudaContextual.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/UVistasSensibilidadQt.h"

#include <QVBoxLayout>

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
