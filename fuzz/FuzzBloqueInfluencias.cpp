// Hostile bytes read as the influence window's block: the reader never runs past the end, and a
// block read whole writes back to 157 bytes that read the same again.
#include "Comunes/UDatosMemoria.h"
#include "Influencias/UVistasInfluencia.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The input is checked for range, then written and read back, and the two written copies must
// match. Window bounds depend on the state: they may be present only with state 0, and Completo
// demands them only then. Bloque relies on Completo having passed, but still tests the bounds
// itself, since a complete reading may lack them.
static bool Completo(const TLecturaBloqueInfluencias& L)
{
    bool todos = L.CabeceraValida && L.EstadoVentana && L.ScrollVertical && L.ScrollHorizontal &&
                 L.Vista && L.Zoom && (L.Limites || *L.EstadoVentana != 0);
    for (const auto& m : L.Marcadores)
        todos = todos && m.has_value();
    return todos;
}

static TBloqueVentanaInfluencias Bloque(const TLecturaBloqueInfluencias& L)
{
    TBloqueVentanaInfluencias b;
    b.EstadoVentana = *L.EstadoVentana;
    // With states 1 and 2 there are no bounds to copy, so these four fields keep the block's
    // initial values.
    if (L.Limites) {
        b.Top = (*L.Limites)[0];
        b.Left = (*L.Limites)[1];
        b.Height = (*L.Limites)[2];
        b.Width = (*L.Limites)[3];
    }
    b.ScrollVertical = *L.ScrollVertical;
    b.ScrollHorizontal = *L.ScrollHorizontal;
    b.Vista = *L.Vista;
    b.Zoom = *L.Zoom;
    for (size_t k = 0; k < b.Marcadores.size(); ++k)
        b.Marcadores[k] = *L.Marcadores[k];
    return b;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Datos, static_cast<int64_t>(Tamano));
    s.SetPosition(0);
    const TLecturaBloqueInfluencias l = LeerBloqueInfluencias(s);
    // The finite test rejects NaN and infinities. An empty optional compares unequal to 0, so
    // bounds without a state abort just as bounds with state 1 do.
    if (s.Position() > s.Size() || (l.EstadoVentana && *l.EstadoVentana > 2) ||
        (l.Zoom && !(std::isfinite(*l.Zoom) && *l.Zoom >= 0.1f && *l.Zoom <= 10.0f)) ||
        (l.Limites && l.EstadoVentana != 0))
        std::abort();
    if (!Completo(l))
        return 0;
    TDatosEnMemoria primera;
    EscribirBloqueInfluencias(primera, Bloque(l));
    // The size is the same with or without bounds, so the writer may not shorten the block for
    // states 1 and 2.
    if (primera.Size() != kTamanoBloqueInfluencias)
        std::abort();
    primera.SetPosition(0);
    const TLecturaBloqueInfluencias otra = LeerBloqueInfluencias(primera);
    if (!Completo(otra))
        std::abort();
    TDatosEnMemoria segunda;
    EscribirBloqueInfluencias(segunda, Bloque(otra));
    if (primera.Datos() != segunda.Datos())
        std::abort();
    return 0;
}
