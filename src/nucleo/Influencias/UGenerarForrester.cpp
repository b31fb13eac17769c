#include "Influencias/UGenerarForrester.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UMensaje.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UPropiedadesGraficas.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// A free cloud this close to its level would sit on it.
constexpr int32_t kLargoMinimoFlujo = 80;
constexpr int32_t kMargenNube = 30; // room for the whole cloud

TElemento* Buscar(const TListaElementosDinamico* Lista, const std::string& Nombre)
{
    for (int i = 0; Lista && !Nombre.empty() && i < Lista->Count(); ++i)
        if (TElemento* e = Lista->Get(i); e && MismoNombre(e->Identificador(), Nombre))
            return e;
    return nullptr;
}

/// An icon's rectangle holds its left, top, width and height.
TPunto Centro(const TRectangulo& R)
{
    return {R.Left + R.Right / 2, R.Top + R.Bottom / 2};
}

/// Where the free cloud of a flow with one level goes: across the valve's place from the
/// level, or beside the level when that falls on the level itself or on another element.
TPunto Nube(const TListaElementos* Lista, const TRectangulo& Nivel, TPunto Valvula, bool Despues)
{
    const TPunto c = Centro(Nivel);
    // Never off the top or left edge of the diagram.
    const TPunto p{std::max(2 * Valvula.X - c.X, kMargenNube),
                   std::max(2 * Valvula.Y - c.Y, kMargenNube)};
    const bool cerca = std::abs(p.X - c.X) + std::abs(p.Y - c.Y) < kLargoMinimoFlujo;
    if (!cerca && !(Lista && Lista->ElementoClic(p.X, p.Y)))
        return p;
    return Despues ? TPunto{Nivel.Left + Nivel.Right + kLargoMinimoFlujo, c.Y}
                   : TPunto{Nivel.Left - kLargoMinimoFlujo, c.Y};
}

/// The flow's press and release points.
std::pair<TPunto, TPunto> Trazado(const TListaElementos* Lista, TElemento* Origen,
                                  TElemento* Destino, TPunto Valvula)
{
    const TVariablesGraficas* o = Origen ? ObtenerVariablesGraficas(Origen) : nullptr;
    const TVariablesGraficas* d = Destino ? ObtenerVariablesGraficas(Destino) : nullptr;
    if (o && d)
        return {Centro(o->Rct), Centro(d->Rct)};
    if (o)
        return {Centro(o->Rct), Nube(Lista, o->Rct, Valvula, true)};
    if (d)
        return {Nube(Lista, d->Rct, Valvula, false), Centro(d->Rct)};
    return {Valvula, {Valvula.X + 2, Valvula.Y}};
}

TElemento* GenerarFlujo(TManejadorElementos& M, const TPedidoGenerar& P)
{
    const TListaElementosDinamico* modelo = M.DatosProyecto()->ListaElementos();
    // A flow never starts in a material delay; it may end in one.
    TElemento* origen = Buscar(modelo, P.Origen);
    if (origen && origen->Tipo() != TTipoElemento::Nivel)
        origen = nullptr;
    TElemento* destino = Buscar(modelo, P.Destino);
    if (destino && destino->Tipo() != TTipoElemento::Nivel &&
        destino->Tipo() != TTipoElemento::RetardoMaterial)
        destino = nullptr;
    const auto [desde, hasta] =
        Trazado(dynamic_cast<const TListaElementos*>(modelo), origen, destino, {P.X, P.Y});
    M.ArrastrarFlujo(desde.X, desde.Y, TEstadoArrastre::eaCreacion);
    if (!origen && !destino) // the drag a hand would make for a pipe of its own
        M.ArrastrarFlujo(P.X + 2, P.Y + 2, TEstadoArrastre::eaArrastre);
    else
        M.ArrastrarFlujo(hasta.X, hasta.Y, TEstadoArrastre::eaArrastre);
    return M.ArrastrarFlujo(hasta.X, hasta.Y, TEstadoArrastre::eaDestruccion);
}

} // namespace

int GenerarEnForrester(TManejadorElementos& Manejador, const std::vector<TPedidoGenerar>& Pedidos)
{
    if (!Manejador.DatosProyecto())
        return 0;
    int contador = 0;
    Manejador.IniciarGrupo();
    for (const TPedidoGenerar& p : Pedidos) {
        const TListaElementosDinamico* modelo = Manejador.DatosProyecto()->ListaElementos();
        if (Buscar(modelo, p.Nombre)) {
            MostrarMensaje("El Elemento " + p.Nombre + " ya existe", false);
            continue;
        }
        // Checked before anything is made: a name refused afterwards would leave the element
        // under its default name.
        if (!modelo || !EsNombreValido(*modelo, p.Nombre)) {
            MostrarError(1016, "\"" + p.Nombre + "\"");
            continue;
        }
        TElemento* nuevo =
            p.Tipo == TTipoElemento::Flujo
                ? GenerarFlujo(Manejador, p)
                : dynamic_cast<TElemento*>(Manejador.CrearElemento(p.Tipo, p.X, p.Y));
        if (nuevo && Manejador.CambiarNombre(nuevo, p.Nombre))
            ++contador;
    }
    Manejador.TerminarGrupo();
    return contador;
}
