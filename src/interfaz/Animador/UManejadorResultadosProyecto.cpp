/*
 * Carries the project's commands to the result-window manager inside FQt, most of them as a single
 * forwarded call. What it adds is recognising which widgets belong to the project, remembering the
 * last result window activated, choosing a scenario by name, and printing or reporting the view
 * books. A widget is matched by casting each managed window to QWidget and comparing addresses, so
 * no separate table of windows has to be kept up to date.
 */
#include "Animador/UManejadorResultadosProyecto.h"

#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/UFormProyectosAnim.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"

#include <QWidget>

TManejadorResultadosProyecto::TManejadorResultadosProyecto(QMdiArea& Area) : FQt(Area)
{
    // The project tells when the whole file was written.
    FQt.Manejador().SetGuardadoAlEscribir(false);
}

void TManejadorResultadosProyecto::SetOnMensaje(TEventoMensaje Evento)
{
    Manejador().SetOnMensaje(std::move(Evento));
}

void TManejadorResultadosProyecto::SetDatos(TDatosProyectoTarvesino* Datos)
{
    Manejador().SetDatos(Datos);
}

bool TManejadorResultadosProyecto::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    // A stream without lists is refused but holds nothing: only what was kept unread counts.
    (void)Manejador().CargarDesdeEspacio(Espacio);
    return !Manejador().ConservaIlegibles();
}

bool TManejadorResultadosProyecto::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    return Manejador().GuardarEnEspacio(Espacio);
}

// FQt is mutable, so const methods reach the manager through it; the Manejador() of this class is
// not const.
bool TManejadorResultadosProyecto::Guardado() const
{
    return FQt.Manejador().Guardado();
}

void TManejadorResultadosProyecto::MarcarGuardado()
{
    Manejador().MarcarGuardado();
}

// The list of animators counts as owned although it is not a result window, unlike in VentanaDe.
bool TManejadorResultadosProyecto::PoseeVentana(const QWidget* Ventana) const
{
    // Without this test, null could match a list dialog that does not exist or a window whose cast
    // failed.
    if (Ventana == nullptr)
        return false;
    if (Ventana == FQt.Dialogos().FormListaAnimadores())
        return true;
    const TManejadorResultados& m = FQt.Manejador();
    for (int i = 0; i < m.NumVentanas(); ++i)
        if (dynamic_cast<const QWidget*>(m.Ventana(i)) == Ventana)
            return true;
    return false;
}

IVentanaResultado* TManejadorResultadosProyecto::VentanaDe(const QWidget* Ventana) const
{
    const TManejadorResultados& m = FQt.Manejador();
    // A null Ventana ends the loop at once, so callers may pass a widget that has since been
    // deleted.
    for (int i = 0; Ventana && i < m.NumVentanas(); ++i)
        if (dynamic_cast<const QWidget*>(m.Ventana(i)) == Ventana)
            return m.Ventana(i);
    return nullptr;
}

// Widgets that are not result windows are ignored: after a graph and then the animator list are
// activated, the graph is still the last one.
void TManejadorResultadosProyecto::VentanaActivada(QWidget* Ventana)
{
    if (VentanaDe(Ventana))
        FUltimaActiva = Ventana;
}

QWidget* TManejadorResultadosProyecto::UltimaVentanaActiva() const
{
    // A window deleted or hidden since is no longer a window to run.
    IVentanaResultado* v = VentanaDe(FUltimaActiva.data());
    // A hidden window gives nullptr but stays remembered, so it is returned again once visible. A
    // deleted one has already turned the guarded pointer null.
    return v && v->Visible() ? FUltimaActiva.data() : nullptr;
}

uint8_t TManejadorResultadosProyecto::EstadoSimulacion() const
{
    return FQt.Manejador().EstadoSimulacion();
}

void TManejadorResultadosProyecto::CrearVentana(TTipoVentanaResultados Tipo,
                                                const std::string& Nombre,
                                                const std::string& Descripcion,
                                                bool PasarSobreTodaRestriccion)
{
    // There is no default case, so a value outside the four kinds creates nothing.
    switch (Tipo) {
    case TTipoVentanaResultados::Animador:
        Manejador().CrearFormAnimadorParaDisenar(Nombre, Descripcion, PasarSobreTodaRestriccion);
        break;
    case TTipoVentanaResultados::Graficador:
        Manejador().CrearFormGraficador(Nombre, Descripcion, PasarSobreTodaRestriccion);
        break;
    case TTipoVentanaResultados::SensibilidadEscenarios:
        Manejador().CrearFormGraficadorEscenarios(Nombre, Descripcion, PasarSobreTodaRestriccion);
        break;
    case TTipoVentanaResultados::SensibilidadParametros:
        Manejador().CrearFormGraficadorParametros(Nombre, Descripcion, PasarSobreTodaRestriccion);
        break;
    }
}

// An empty string means that no scenario is chosen.
std::string TManejadorResultadosProyecto::Escenario() const
{
    const TEscenario* e = FQt.Manejador().Escenario();
    return e ? e->Nombre() : std::string();
}

// Without data, without a scenario list or with a name not found there, the current scenario stays
// as it was.
void TManejadorResultadosProyecto::SetEscenario(const std::string& Nombre)
{
    const TDatosProyecto* datos = Manejador().Datos();
    if (!datos || !datos->ListaEscenarios())
        return;
    if (TEscenario* e = datos->ListaEscenarios()->IsIn(Nombre))
        Manejador().SetEscenario(e);
}

// Goes through the windows in the manager's order and prints those that hold a view book. The page
// number belongs to the caller and is passed on to every book, so numbering can run on from one
// window to the next.
void TManejadorResultadosProyecto::ImprimirGraficadores(
    TLienzo& Cual_Canvas, bool ImprimirGrafica, bool ImprimirTablas, const TMargenes& Margenes,
    const TTamanoHoja& TamanoHoja, const TFuente& Fuente, bool IncluirNroPaginas,
    int32_t& NumeroPaginaActual)
{
    // The section starts on the page the job handed in.
    bool primera = true;
    for (int i = 0; i < Manejador().NumVentanas(); ++i) {
        auto* f = dynamic_cast<TFormAnimador*>(Manejador().Ventana(i));
        // Casting a null f gives null, so testing libro alone covers both a window of another type
        // and one without views. Both pointers are needed: libro for the views, f for the
        // description.
        auto* libro = dynamic_cast<ILibroDeVistas*>(f);
        if (libro)
            FImpresion.ImprimirLibro(Cual_Canvas, libro->Graficador().VistasImprimibles(),
                                     ImprimirGrafica, ImprimirTablas, f->Descripcion(), Margenes,
                                     TamanoHoja, Fuente, IncluirNroPaginas, NumeroPaginaActual,
                                     primera);
    }
}

// Picks the same windows and views as ImprimirGraficadores, in the same order, but carries no page
// number or first-page state from one book to the next.
void TManejadorResultadosProyecto::HacerReporteGraficadores(TDocumentoWord& Documento,
                                                            bool ImprimirGrafica,
                                                            bool ImprimirTablas)
{
    for (int i = 0; i < Manejador().NumVentanas(); ++i) {
        auto* f = dynamic_cast<TFormAnimador*>(Manejador().Ventana(i));
        auto* libro = dynamic_cast<ILibroDeVistas*>(f);
        if (libro)
            FImpresion.HacerReporteLibro(Documento, libro->Graficador().VistasImprimibles(),
                                         ImprimirGrafica, ImprimirTablas, f->Descripcion());
    }
}
