#include "Animador/Componentes/Resultados/UFormGraficador.h"

#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Comunes/UAyudaContextual.h"

#include <QVBoxLayout>

namespace {

// The book is made before the window so that the animator can own it; the panel adopts it.
std::unique_ptr<TAnimadorGraficador> NuevoAnimador()
{
    return std::make_unique<TAnimadorGraficador>(std::make_unique<TGraficador>());
}

} // namespace

TFormGraficador::TFormGraficador(QWidget* Padre, bool PrimeraVista)
    : TFormAnimador(NuevoAnimador(), tvGraficador, Padre)
{
    // Read once the window is whole: the animator is reached through it.
    FGraficador = static_cast<TGraficador*>(&AnimadorGraficador().Graficador());
    setObjectName(QStringLiteral("FormGraficador"));
    FijarContextoAyuda(this, kContextoAyuda);
    auto* capas = new QVBoxLayout(Panel());
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addWidget(FGraficador);
    if (PrimeraVista)
        AnimadorGraficador().CrearVistaGraficador();
    resize(560, 400);
}

TAnimadorGraficador& TFormGraficador::AnimadorGraficador() const
{
    return static_cast<TAnimadorGraficador&>(TVentanaAnimador::Animador());
}

