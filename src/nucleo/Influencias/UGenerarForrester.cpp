#include "Influencias/UGenerarForrester.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UMensaje.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UPropiedadesGraficas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace {

// Rectangles below are corners, right and bottom exclusive.

constexpr int32_t kMargen = kEsquinaMinima;
constexpr int32_t kHueco = 10;            // kept between what is made and what stands near
constexpr int32_t kLargoMinimoFlujo = 80; // a level's edge to a free end: room for the valve
constexpr int32_t kLargoFlujo = 100;      // a free end not asked for by the flow's place
constexpr int32_t kPaso = 40;             // how far a taken place moves on
constexpr int kIntentos = 250;            // places tried before one is taken anyway
constexpr int32_t kNube = 31;             // a cloud's side, as TNube draws it
constexpr int32_t kValvula = 31;          // a valve's side
// A name's label is measured only when painted: a generous guess keeps room for it.
constexpr int32_t kAnchoLetra = 8;
constexpr int32_t kAltoNombre = 16;

TElemento* Buscar(const TListaElementosDinamico* Lista, const std::string& Nombre)
{
    for (int i = 0; Lista && !Nombre.empty() && i < Lista->Count(); ++i)
        if (TElemento* e = Lista->Get(i); e && MismoNombre(e->Identificador(), Nombre))
            return e;
    return nullptr;
}

TPunto Centro(const TRectangulo& R)
{
    return {R.Left + (R.Right - R.Left) / 2, R.Top + (R.Bottom - R.Top) / 2};
}

TRectangulo Crecido(const TRectangulo& R, int32_t D)
{
    return {R.Left - D, R.Top - D, R.Right + D, R.Bottom + D};
}

/// An icon with room for its name below it, centred, as wide as the guess of its text.
TRectangulo ConNombre(const TRectangulo& Icono, const std::string& Nombre)
{
    const int32_t ancho = int32_t(Nombre.size()) * kAnchoLetra;
    const int32_t lado = std::max(0, (ancho - (Icono.Right - Icono.Left)) / 2);
    return {Icono.Left - lado, Icono.Top, Icono.Right + lado, Icono.Bottom + 2 + kAltoNombre};
}

/// A segment of a pipe as the band its bar covers.
TRectangulo Tramo(TPunto A, TPunto B)
{
    return {std::min(A.X, B.X) - 2, std::min(A.Y, B.Y) - 2, std::max(A.X, B.X) + 3,
            std::max(A.Y, B.Y) + 3};
}

/// An element of this generation and where it goes: Clic is the point its creation is asked
/// at, Icono what it covers there.
struct TColocado {
    const TPedidoGenerar* Pedido = nullptr;
    TPunto Clic;
    TRectangulo Icono;
    bool Alineado = false; // moved to the height of a level a flow joins it to
};

/// How a flow is drawn: pressed at Desde, dragged through Paso, released at Hasta.
struct TTrazo {
    TPunto Desde, Paso, Hasta;
};

/// A level a flow joins: one made by this generation or one of the model.
struct TNivelUnido {
    TColocado* Colocado = nullptr;
    TElemento* Existente = nullptr;
    TRectangulo Icono() const
    {
        return Colocado ? Colocado->Icono : Esquinas(ObtenerVariablesGraficas(Existente)->Rct);
    }
    explicit operator bool() const { return Colocado || Existente; }
};

/// The places of a generation, worked out before anything is made: each element at its
/// node's place unless that is taken or off the canvas, each flow's pipe straight from its
/// level, nothing on what the diagram already holds.
class TPlano {
public:
    explicit TPlano(const TListaElementosDinamico* Modelo) : FModelo(Modelo)
    {
        for (int i = 0; Modelo && i < Modelo->Count(); ++i)
            TomarExistente(Modelo->Get(i));
    }

    TPunto Clic(const TPedidoGenerar& P) const
    {
        for (const TColocado& c : FColocados)
            if (c.Pedido == &P)
                return c.Clic;
        return {P.X, P.Y};
    }

    void Colocar(const TPedidoGenerar& P)
    {
        TColocado c{&P, {P.X, P.Y}, {}, false};
        const TPunto d = DesplazamientoCreacion(P.Tipo);
        const TTamanoBase t = TamanosElementos[size_t(P.Tipo)];
        const auto icono = [&] {
            return TRectangulo{c.Clic.X - d.X, c.Clic.Y - d.Y, c.Clic.X - d.X + t.Ancho,
                               c.Clic.Y - d.Y + t.Alto};
        };
        // On the canvas, its name too.
        const TRectangulo n = ConNombre(icono(), P.Nombre);
        c.Clic.X += std::max(0, kMargen - n.Left);
        c.Clic.Y += std::max(0, kMargen - n.Top);
        for (int k = 0; k < kIntentos && !Libre(ConNombre(icono(), P.Nombre)); ++k)
            c.Clic.Y += kPaso;
        c.Icono = icono();
        FColocados.push_back(c);
    }

    /// A flow between two levels runs straight when they stand at one height: the one made
    /// now goes to the height of the other, far enough beside it for the valve.
    void Alinear(const TPedidoGenerar& P)
    {
        TNivelUnido o = Nivel(P.Origen, false), d = Nivel(P.Destino, true);
        if (!o || !d)
            return;
        TColocado* mover = d.Colocado && !d.Colocado->Alineado   ? d.Colocado
                           : o.Colocado && !o.Colocado->Alineado ? o.Colocado
                                                                 : nullptr;
        if (!mover)
            return;
        mover->Alineado = true;
        const TPunto fijo = Centro((mover == d.Colocado ? o : d).Icono());
        const TPunto c = Centro(mover->Icono);
        // Beside the other, on the side it stood; a destination right of its origin when it
        // stood above or below.
        int32_t lado = c.X != fijo.X ? (c.X < fijo.X ? -1 : 1) : (mover == d.Colocado ? 1 : -1);
        const int32_t ancho = mover->Icono.Right - mover->Icono.Left;
        const int32_t cerca = ancho + kLargoMinimoFlujo;
        int32_t x = std::abs(c.X - fijo.X) < cerca ? fijo.X + lado * cerca : c.X;
        if (x - ancho / 2 < kMargen + kHueco) {
            lado = 1;
            x = std::max(x, fijo.X + cerca);
        }
        Mover(*mover, x - c.X, fijo.Y - c.Y);
        for (int k = 0;
             k < kIntentos && !Libre(ConNombre(mover->Icono, mover->Pedido->Nombre), mover); ++k)
            Mover(*mover, lado * kPaso, 0);
    }

    /// Works out the drag that draws the flow and takes its footprint.
    void Trazar(const TPedidoGenerar& P) { FTrazos.emplace_back(&P, TrazoNuevo(P)); }

    TTrazo Trazo(const TPedidoGenerar& P) const
    {
        for (const auto& [pedido, trazo] : FTrazos)
            if (pedido == &P)
                return trazo;
        return {{P.X, P.Y}, {P.X + 2, P.Y + 2}, {P.X + 2, P.Y}};
    }

private:
    TTrazo TrazoNuevo(const TPedidoGenerar& P)
    {
        const TNivelUnido o = Nivel(P.Origen, false), d = Nivel(P.Destino, true);
        if (o && d) {
            const TPunto a = Centro(o.Icono()), b = Centro(d.Icono());
            if (a.X == b.X || a.Y == b.Y) {
                const std::array<TRectangulo, 2> h = Huella(a, b, P.Nombre);
                FHuellas.insert(FHuellas.end(), h.begin(), h.end());
            } else { // two levels of the model at different heights: the pipe bends
                FHuellas.push_back(Tramo(a, {b.X, a.Y}));
                FHuellas.push_back(Tramo({b.X, a.Y}, b));
            }
            return {a, b, b};
        }
        if (o || d)
            return TrazarConNivel(P, o ? o : d, !o);
        // The short pipe a click makes, its clouds on the canvas.
        TPunto p{std::max(P.X, kMargen + kPaso), std::max(P.Y, kMargen + kPaso)};
        const auto huella = [&] {
            return TRectangulo{p.X - kPaso, p.Y - kPaso, p.X + kPaso, p.Y + kPaso + kAltoNombre};
        };
        for (int k = 0; k < kIntentos && !Libre(huella()); ++k)
            p.Y += kPaso;
        FHuellas.push_back(huella());
        return {p, {p.X + 2, p.Y + 2}, {p.X + 2, p.Y}};
    }

    void TomarExistente(TElemento* E)
    {
        const TVariablesGraficas* v = E ? ObtenerVariablesGraficas(E) : nullptr;
        if (!v)
            return;
        const TRectangulo icono = Esquinas(v->Rct);
        FExistentes.push_back({E, RectanguloVacio(v->RctName)
                                      ? ConNombre(icono, E->Identificador())
                                      : UnirRectangulos(icono, v->RctName)});
        auto* f = dynamic_cast<TFlujo*>(E);
        if (!f)
            return;
        const TNube& canal = f->Canal();
        if (!canal.Origen())
            FExistentes.push_back({E, Esquinas(canal.FROrig)});
        if (!canal.Destino())
            FExistentes.push_back({E, Esquinas(canal.FRDest)});
        const TPunto esquina = canal.Horizontal ? TPunto{canal.PDest.X, canal.POrig.Y}
                                                : TPunto{canal.POrig.X, canal.PDest.Y};
        FExistentes.push_back({E, Tramo(canal.POrig, esquina)});
        FExistentes.push_back({E, Tramo(esquina, canal.PDest)});
    }

    /// Whether R lies on the canvas, clear of everything placed but the element made now or
    /// of the model that it belongs to.
    bool Libre(const TRectangulo& R, const TColocado* Colocado = nullptr,
               const TElemento* Existente = nullptr) const
    {
        if (R.Left < kMargen || R.Top < kMargen)
            return false;
        const TRectangulo r = Crecido(R, kHueco);
        const auto toca = [&](const TRectangulo& O) { return IntersectanRectangulos(r, O); };
        for (const auto& [e, o] : FExistentes)
            if (e != Existente && toca(o))
                return false;
        // Pipes' footprints are generous already: they may lie side by side.
        for (const TRectangulo& h : FHuellas)
            if (IntersectanRectangulos(R, h))
                return false;
        for (const TColocado& c : FColocados)
            if (&c != Colocado && toca(ConNombre(c.Icono, c.Pedido->Nombre)))
                return false;
        return true;
    }

    void Mover(TColocado& C, int32_t Dx, int32_t Dy)
    {
        C.Clic.X += Dx;
        C.Clic.Y += Dy;
        C.Icono = {C.Icono.Left + Dx, C.Icono.Top + Dy, C.Icono.Right + Dx, C.Icono.Bottom + Dy};
    }

    /// The level named, made now or in the model; a flow never starts in a material delay,
    /// it may end in one.
    TNivelUnido Nivel(const std::string& Nombre, bool Destino)
    {
        if (Nombre.empty())
            return {};
        for (TColocado& c : FColocados)
            if (MismoNombre(c.Pedido->Nombre, Nombre))
                return c.Pedido->Tipo == TTipoElemento::Nivel ? TNivelUnido{&c, nullptr}
                                                              : TNivelUnido{};
        TElemento* e = Buscar(FModelo, Nombre);
        const bool nivel = e && (e->Tipo() == TTipoElemento::Nivel ||
                                 (Destino && e->Tipo() == TTipoElemento::RetardoMaterial));
        return nivel && ObtenerVariablesGraficas(e) ? TNivelUnido{nullptr, e} : TNivelUnido{};
    }

    /// What a straight pipe from A to its free end B covers: the band of the pipe and of the
    /// cloud behind B, and the valve hanging on the pipe's middle with its name below.
    static std::array<TRectangulo, 2> Huella(TPunto A, TPunto B, const std::string& Nombre)
    {
        const int32_t nombre = std::max(kValvula / 2 + 1, int32_t(Nombre.size()) * kAnchoLetra / 2);
        constexpr int32_t kAltoValvula = 1 + kValvula + 2 + kAltoNombre;
        if (A.Y == B.Y) {
            const int32_t medio = (A.X + B.X) / 2;
            return {{{std::min(A.X, B.X - kNube), A.Y - kNube / 2, std::max(A.X + 1, B.X + kNube),
                      A.Y + kNube / 2 + 1},
                     {medio - nombre, A.Y + 1, medio + nombre + 1, A.Y + kAltoValvula}}};
        }
        const int32_t medio = (A.Y + B.Y) / 2, valvula = A.X + 1 + kValvula / 2;
        return {{{A.X - kNube / 2, std::min(A.Y, B.Y - kNube), A.X + kNube / 2 + 1,
                  std::max(A.Y + 1, B.Y + kNube)},
                 {std::min(A.X + 1, valvula - nombre), medio - kValvula / 2 - 1,
                  valvula + nombre + 1, medio - kValvula / 2 + kAltoValvula}}};
    }

    /// A flow with one level N: a straight pipe from the level's side facing the flow's
    /// place, long enough for the valve to fall there; the other side, then above or below,
    /// when that one is taken.
    TTrazo TrazarConNivel(const TPedidoGenerar& P, const TNivelUnido& Unido, bool Entra)
    {
        const TRectangulo n = Unido.Icono();
        const TPunto c = Centro(n);
        const int32_t ladoX = P.X < c.X || (P.X == c.X && Entra) ? -1 : 1;
        const int32_t ladoY = P.Y < c.Y ? -1 : 1;
        struct TLado {
            bool Horizontal;
            int32_t Sentido;
            int32_t Largo;
        };
        const int32_t pedido = ladoX < 0 ? 2 * (n.Left - P.X) : 2 * (P.X - (n.Right - 1));
        const TLado lados[] = {{true, ladoX, std::max(pedido, kLargoMinimoFlujo)},
                               {true, -ladoX, kLargoFlujo},
                               {false, ladoY, kLargoFlujo},
                               {false, -ladoY, kLargoFlujo}};
        std::optional<TPunto> primero;
        for (const TLado& l : lados) {
            const TPunto borde = l.Horizontal ? TPunto{l.Sentido < 0 ? n.Left : n.Right - 1, c.Y}
                                              : TPunto{c.X, l.Sentido < 0 ? n.Top : n.Bottom - 1};
            int32_t largo = l.Largo;
            // A free end towards the canvas's edge stops where its cloud still fits.
            if (l.Sentido < 0)
                largo = std::min(largo, (l.Horizontal ? borde.X : borde.Y) - kMargen - kNube);
            if (largo < kLargoMinimoFlujo)
                continue;
            const TPunto fin = l.Horizontal ? TPunto{borde.X + l.Sentido * largo, c.Y}
                                            : TPunto{c.X, borde.Y + l.Sentido * largo};
            if (!primero)
                primero = fin;
            // Clear of everything but its own level; a gap from it, so that the pipes on
            // its other sides do not meet this one.
            std::array<TRectangulo, 2> h = Huella(borde, fin, P.Nombre);
            TRectangulo& banda = h[0];
            (l.Horizontal ? (l.Sentido < 0 ? banda.Right : banda.Left)
                          : (l.Sentido < 0 ? banda.Bottom : banda.Top)) =
                (l.Horizontal ? borde.X : borde.Y) + l.Sentido * kHueco;
            if (Libre(h[0], Unido.Colocado, Unido.Existente) &&
                Libre(h[1], Unido.Colocado, Unido.Existente)) {
                FHuellas.insert(FHuellas.end(), h.begin(), h.end());
                return Entra ? TTrazo{fin, c, c} : TTrazo{c, fin, fin};
            }
        }
        // No side has room: the first one that fits the canvas; straight all the same.
        const TPunto fin = primero.value_or(TPunto{n.Right - 1 + kLargoFlujo, c.Y});
        return Entra ? TTrazo{fin, c, c} : TTrazo{c, fin, fin};
    }

    const TListaElementosDinamico* FModelo;
    std::vector<std::pair<const TElemento*, TRectangulo>> FExistentes;
    std::vector<TRectangulo> FHuellas;
    std::vector<TColocado> FColocados;
    std::vector<std::pair<const TPedidoGenerar*, TTrazo>> FTrazos;
};

TElemento* GenerarFlujo(TManejadorElementos& M, const TTrazo& T)
{
    M.ArrastrarFlujo(T.Desde.X, T.Desde.Y, TEstadoArrastre::eaCreacion);
    M.ArrastrarFlujo(T.Paso.X, T.Paso.Y, TEstadoArrastre::eaArrastre);
    return M.ArrastrarFlujo(T.Hasta.X, T.Hasta.Y, TEstadoArrastre::eaDestruccion);
}

} // namespace

int GenerarEnForrester(TManejadorElementos& Manejador, const std::vector<TPedidoGenerar>& Pedidos)
{
    if (!Manejador.DatosProyecto())
        return 0;
    const TListaElementosDinamico* modelo = Manejador.DatosProyecto()->ListaElementos();
    // Each name is checked before anything is made: a name refused afterwards would leave the
    // element under its default name.
    std::vector<const TPedidoGenerar*> aceptados;
    for (const TPedidoGenerar& p : Pedidos) {
        const bool repetido = std::any_of(aceptados.begin(), aceptados.end(), [&](auto* a) {
            return MismoNombre(a->Nombre, p.Nombre);
        });
        if (Buscar(modelo, p.Nombre) || (repetido && !p.Nombre.empty()))
            MostrarMensaje("El Elemento " + p.Nombre + " ya existe", false);
        else if (!modelo || !EsNombreValido(*modelo, p.Nombre))
            MostrarError(1016, "\"" + p.Nombre + "\"");
        else
            aceptados.push_back(&p);
    }
    // Levels and the flows between them first, then what hangs around them.
    TPlano plano(modelo);
    const auto es = [](const TPedidoGenerar* P, TTipoElemento Tipo) { return P->Tipo == Tipo; };
    for (const TPedidoGenerar* p : aceptados)
        if (es(p, TTipoElemento::Nivel))
            plano.Colocar(*p);
    for (const TPedidoGenerar* p : aceptados)
        if (es(p, TTipoElemento::Flujo))
            plano.Alinear(*p);
    for (const TPedidoGenerar* p : aceptados)
        if (es(p, TTipoElemento::Flujo))
            plano.Trazar(*p);
    for (const TPedidoGenerar* p : aceptados)
        if (!es(p, TTipoElemento::Nivel) && !es(p, TTipoElemento::Flujo))
            plano.Colocar(*p);

    int contador = 0;
    Manejador.IniciarGrupo();
    for (const TPedidoGenerar* p : aceptados) {
        TElemento* nuevo = nullptr;
        if (p->Tipo == TTipoElemento::Flujo) {
            nuevo = GenerarFlujo(Manejador, plano.Trazo(*p));
        } else {
            const TPunto clic = plano.Clic(*p);
            nuevo = dynamic_cast<TElemento*>(Manejador.CrearElemento(p->Tipo, clic.X, clic.Y));
        }
        if (nuevo && Manejador.CambiarNombre(nuevo, p->Nombre))
            ++contador;
    }
    Manejador.TerminarGrupo();
    return contador;
}
