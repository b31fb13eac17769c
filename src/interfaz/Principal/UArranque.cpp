#include "Principal/UArranque.h"

#include "Comunes/UPortapapelesQt.h"

#include <clocale>

void PrepararAplicacion()
{
    // Qt sets the user's locale; model numbers are always written with ".".
    std::setlocale(LC_NUMERIC, "C");
    static TPortapapelesQt portapapeles;
    InstalarPuertoPortapapeles(&portapapeles);
}
