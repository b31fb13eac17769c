// Reads an element graphic block, a link block, an older link record, a flow with its pipe,
// icons (clones, fuzzy systems and material delays among them), sectors and older element
// records from hostile bytes.
// The input is one selector byte, then the bytes the chosen reader reads. What loads must
// survive save, load, save with the same bytes; a link read is then attached to two icons
// (their own graphic blocks read from the input too) and computed and painted.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULienzoGrabador.h"
#include "Editor/ULinea.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Traductor/UError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace {

// The first input byte picks a reader, the second refines that choice for some readers, and the
// rest is the stream to read. Refused input simply returns, while a broken round trip traps. Round
// trips compare the first saved copy with the second, not with the input. Older records skip the
// round trip and are only used or painted. TIcono is a minimal element that UsarLinea puts at both
// ends of a link; its graphic state lives in FGraficas.
class TIcono : public TParametroDinamico, public IPropiedadesGraficas {
public:
    explicit TIcono(bool ConRegion) : TParametroDinamico("I"), FConRegion(ConRegion) {}
    TVariablesGraficas& GetVariablesGraficas() override { return FGraficas.GetVariablesGraficas(); }
    const TVariablesGraficas& VariablesGraficas() const override
    {
        return FGraficas.GetVariablesGraficas();
    }
    uint64_t SelloGrafico() const override { return FGraficas.Sello(); }
    TPropiedadesGraficas& Graficas() override { return FGraficas; }
    const TPropiedadesGraficas& Graficas() const override { return FGraficas; }
    void SetRctNameMedido(const TRectangulo& R) override { FGraficas.SetRctNameMedido(R); }
    void SetVariablesGraficas(const TVariablesGraficas& V) override { FGraficas.SetVariablesGraficas(V); }
    std::optional<TRegion> ObtenerRegion() const override
    {
        // UsarLinea builds its origin without a region and its destination with one, so a single
        // link meets both answers.
        if (!FConRegion)
            return std::nullopt;
        const TRectangulo& r = FGraficas.GetVariablesGraficas().Rct;
        // Right and Bottom are added to Left and Top, so they act as width and height. The ellipse
        // is inset by one on each side: Left 10 and Right 30 give 11 to 39.
        return TRegion::Elipse({r.Left + 1, r.Top + 1, r.Left + r.Right - 1, r.Top + r.Bottom - 1});
    }
    void EstablecerColorFondo(TColor) override {}
    void Pintar(TLienzo&, float, bool, bool) override {}
    bool FuePintado() const override { return true; }

private:
    TPropiedadesGraficas FGraficas{0, 0, TTipoElemento::Parametro};
    bool FConRegion;
};

std::vector<uint8_t> GuardarBloque(const TVariablesGraficas& V)
{
    TDatosEnMemoria s;
    GuardarPropiedadesGraficas(V, s);
    return s.Datos();
}

void ProbarBloque(TDatosEnMemoria& S, uint8_t Tipo)
{
    TVariablesGraficas v;
    // The type is set before loading, and the remainder keeps the cast within the number of
    // element types. The second copy below takes its type from v for the same reason.
    v.SetTipo(TTipoElemento(Tipo % kNumeroTiposElemento));
    if (!CargarPropiedadesGraficas(v, S))
        return;
    const std::vector<uint8_t> primero = GuardarBloque(v);
    TDatosEnMemoria s2;
    s2.EscribirPuntero(primero.data(), int64_t(primero.size()));
    s2.SetPosition(0);
    TVariablesGraficas w;
    w.SetTipo(v.Tipo());
    if (!CargarPropiedadesGraficas(w, s2) || GuardarBloque(w) != primero)
        __builtin_trap();
}

void UsarLinea(TLinea& Linea, TDatosEnMemoria& S, bool Antigua)
{
    TIcono origen(false), destino(true);
    // Both blocks come from the same stream, straight after the link's own bytes and origin first.
    // If either is refused, the link is never attached or painted.
    if (!CargarPropiedadesGraficas(&origen, S) || !CargarPropiedadesGraficas(&destino, S))
        return;
    Linea.SetOrigen(&origen);
    // The qualified name calls the base class version directly, bypassing whatever TLinea declares
    // under that name.
    Linea.TLineaDinamico::SetDestino(&destino);
    TLienzoGrabador lienzo;
    Linea.Pintar(lienzo, 1.5f, true, false);
    // The count is checked after the first paint, which has computed the link between the two
    // icons.
    if (Linea.NRect() > kRectangulosLinea)
        __builtin_trap();
    Linea.SetSelected(true);
    Linea.Pintar(lienzo, 0.5f, false, true);
    (void)Linea.PtInLine(10, 10);
    (void)Linea.EnCuadroDeSeleccion({10, 10});
    if (!Antigua) {
        Linea.CalcDraw();
        Linea.CalcDrawSelect();
    }
    // The link belongs to the caller and outlives both icons, so it must let go of them before
    // they are destroyed here.
    Linea.SetOrigen(nullptr);
    Linea.TLineaDinamico::SetDestino(nullptr);
}

void ProbarLinea(TDatosEnMemoria& S)
{
    TLinea linea(nullptr, {});
    if (!linea.Cargar(S))
        return;
    TDatosEnMemoria primero;
    (void)linea.Guardar(primero);
    primero.SetPosition(0);
    TLinea otra(nullptr, {});
    TDatosEnMemoria segundo;
    // The order matters: otra has to load before it can save, and segundo holds nothing to compare
    // until then.
    if (!otra.Cargar(primero) || !otra.Guardar(segundo) || segundo.Datos() != primero.Datos())
        __builtin_trap();
    // The link first read is used, not the copy, and S now stands at the bytes for the icons.
    UsarLinea(linea, S, false);
}

void ProbarLineaAntigua(TDatosEnMemoria& S)
{
    TListaLinea lista;
    std::unique_ptr<TLineaDinamico> leida;
    try {
        // Only TErrorFis counts as a refusal; another exception would escape and end the run.
        leida = lista.CargarElementoTrv20(S);
    } catch (const TErrorFis&) {
        return;
    }
    // The cast also gives null for a null result, so the loader must either throw or return a
    // TLinea.
    auto* linea = dynamic_cast<TLinea*>(leida.get());
    if (!linea)
        __builtin_trap();
    UsarLinea(*linea, S, true);
}

/// A flow (with its pipe) or an icon read from a project stream; what loads survives save,
/// load, save with the same bytes, and paints.
template <class T, class F>
void ProbarElemento(TDatosEnMemoria& S, F Crear)
{
    // Declared before the elements, so it is destroyed after them. The streams that load and save
    // them carry a pointer to it.
    TDatosProyectoTarvesino proyecto;
    S.SetObjetoEspecialAdicional(&proyecto);
    std::unique_ptr<T> creado = Crear();
    T& elemento = *creado;
    if (!elemento.Cargar(S))
        return;
    TDatosEnMemoria primero;
    primero.SetObjetoEspecialAdicional(&proyecto);
    // An element that loaded may still decline to be saved, but once it has been saved, its copy
    // must both load and save.
    if (!elemento.Guardar(primero))
        return;
    primero.SetPosition(0);
    // The same factory makes both elements, so they start alike and a difference in the bytes
    // comes from loading or saving.
    std::unique_ptr<T> otroCreado = Crear();
    T& otro = *otroCreado;
    TDatosEnMemoria segundo;
    segundo.SetObjetoEspecialAdicional(&proyecto);
    if (!otro.Cargar(primero) || !otro.Guardar(segundo) || segundo.Datos() != primero.Datos())
        __builtin_trap();
    TLienzoGrabador lienzo;
    // Selected only after the bytes were compared, so the flag cannot affect the round trip.
    elemento.GetVariablesGraficas().IsSelected = true;
    elemento.Pintar(lienzo, 2, false, false);
    (void)ElementoEnRectangulo(&elemento, {0, 0, 100, 100}, 0.5f);
}

/// An older element record; what loads is painted.
void ProbarElementoAntiguo(TDatosEnMemoria& S)
{
    TListaElementos lista;
    std::unique_ptr<TElemento> e;
    try {
        e = lista.CargarElementoTrv20(S);
    } catch (const TErrorFis&) {
        return;
    }
    // A null or unpaintable element is accepted here and skipped, unlike in ProbarLineaAntigua.
    if (auto* p = dynamic_cast<IObjetoPintable*>(e.get())) {
        TLienzoGrabador lienzo;
        p->Pintar(lienzo, 1, false, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    // Two bytes are used up as selectors; an input of exactly two leaves the reader an empty
    // stream.
    if (Tamano < 2)
        return 0;
    TDatosEnMemoria s;
    s.EscribirPuntero(Datos + 2, int64_t(Tamano - 2));
    s.SetPosition(0);
    // Remainders run from 0 to 6, and 4 is the one without a case, so it reaches the default.
    // Bytes 11 and 8 give 4 and then 2, which reads a TClon.
    switch (Datos[0] % 7) {
    case 0:
        ProbarBloque(s, Datos[1]);
        break;
    case 1:
        ProbarLinea(s);
        break;
    case 2:
        ProbarLineaAntigua(s);
        break;
    case 3:
        ProbarElemento<TFlujo>(s, [] { return std::make_unique<TFlujo>(0, 0, nullptr, "Huerfano"); });
        break;
    case 5:
        ProbarElementoAntiguo(s);
        break;
    case 6:
        ProbarElemento<TSector>(s, [] { return std::make_unique<TSector>(0, 0, "", TPropiedadesSector{}); });
        break;
    default:
        switch (Datos[1] % 6) {
        case 0:
            ProbarElemento<TValorAnterior>(
                s, [] { return std::make_unique<TValorAnterior>(0, 0, "Huerfano"); });
            break;
        case 1:
            ProbarElemento<TExogena>(s, [] { return std::make_unique<TExogena>(0, 0, "Huerfano"); });
            break;
        case 2:
            ProbarElemento<TClon>(s, [] { return std::make_unique<TClon>(0, 0, nullptr); });
            break;
        case 3:
            ProbarElemento<TFisTrv>(s, [] { return std::make_unique<TFisTrv>(0, 0, "Huerfano"); });
            break;
        case 4:
            ProbarElemento<TRetardoMaterial>(
                s, [] { return std::make_unique<TRetardoMaterial>(0, 0, "Huerfano"); });
            break;
        default:
            ProbarElemento<TFlujoSalidaRM>(
                s, [] { return std::make_unique<TFlujoSalidaRM>(0, 0, nullptr, "Huerfano"); });
            break;
        }
        break;
    }
    return 0;
}
