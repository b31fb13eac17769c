// Hostile bytes read as the stock-and-flow window's block: the reader never runs past the end,
// and whatever it read whole writes back to bytes that read the same again.
#include "Comunes/UDatosMemoria.h"
#include "Editor/UBloqueForrester.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A reading passes through Completo, which checks that the fields are present, and then Bloque,
// which copies them into a block that can be written. The entry point does this twice, input to
// primera and primera to segunda, and compares the two written copies instead of the input. Bloque
// dereferences its optionals untested, so Completo must have returned true for the same reading
// first.
static TBloqueVentanaForrester Bloque(const TLecturaBloqueForrester& L)
{
    TBloqueVentanaForrester b;
    b.EstadoVentana = *L.EstadoVentana;
    b.Top = (*L.Limites)[0];
    b.Left = (*L.Limites)[1];
    b.Height = (*L.Limites)[2];
    b.Width = (*L.Limites)[3];
    b.ScrollVertical = *L.ScrollVertical;
    b.ScrollHorizontal = *L.ScrollHorizontal;
    b.Vista = *L.Vista;
    b.Zoom = *L.Zoom;
    for (size_t k = 0; k < b.Marcadores.size(); ++k)
        b.Marcadores[k] = *L.Marcadores[k];
    b.ColoresPersonalizados = *L.ColoresPersonalizados;
    return b;
}

static bool Completo(const TLecturaBloqueForrester& L)
{
    // Bloque dereferences these fields, so one added there needs its test here too. Presence
    // counts, not value: a zoom of 0 that was read still passes.
    bool todos = L.CabeceraValida && L.EstadoVentana && L.Limites && L.ScrollVertical &&
                 L.ScrollHorizontal && L.Vista && L.Zoom && L.ColoresPersonalizados;
    for (const auto& m : L.Marcadores)
        todos = todos && m.has_value();
    return todos;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Datos, static_cast<int64_t>(Tamano));
    s.SetPosition(0);
    const TLecturaBloqueForrester l = LeerBloqueForrester(s);
    // This runs before the completeness test, so a state of 3 aborts even when the rest of the
    // block was cut short.
    if (s.Position() > s.Size() || (l.EstadoVentana && *l.EstadoVentana > 2))
        std::abort();
    if (!Completo(l))
        return 0;
    TDatosEnMemoria primera;
    EscribirBloqueForrester(primera, Bloque(l));
    primera.SetPosition(0);
    const TLecturaBloqueForrester otra = LeerBloqueForrester(primera);
    // Bytes left over would mean that reader and writer disagree on the block's length.
    if (!Completo(otra) || primera.Position() != primera.Size())
        std::abort();
    TDatosEnMemoria segunda;
    EscribirBloqueForrester(segunda, Bloque(otra));
    if (primera.Datos() != segunda.Datos())
        std::abort();
    return 0;
}
