// Hostile bytes read as the strings of the older files and the window blocks, and as the
// points of a spline.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/USpline.h"
#include "Comunes/UUtilidades.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Datos, static_cast<int64_t>(Tamano));
    s.SetPosition(0);
    while (s.BytesRestantes() > 0) {
        const int64_t antes = s.Position();
        if (s.LeerBoolean()) {
            std::string texto;
            LeerCadenaDeStream(s, texto);
        } else if (!LeerPCharDeStream(s)) {
            break;
        }
        if (s.Position() <= antes)
            break;
    }

    // Pairs of doubles as (x, y); the last 8 bytes as the point to evaluate.
    const size_t puntos = Tamano / 16;
    TListaExtended X(puntos), Y(puntos);
    for (size_t i = 0; i < puntos; ++i) {
        std::memcpy(&X[i], Datos + 16 * i, 8);
        std::memcpy(&Y[i], Datos + 16 * i + 8, 8);
    }
    TCoefSpline coef;
    const auto n = static_cast<int32_t>(puntos);
    (void)CalcularCoeficientesSpline(X, Y, n, coef);
    double x = 0;
    if (Tamano >= 8)
        std::memcpy(&x, Datos + Tamano - 8, 8);
    for (int32_t modo = 0; modo < 3; ++modo)
        (void)EvaluarSpline(X, coef, n, x, modo);
    return 0;
}
