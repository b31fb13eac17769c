#include "Sensibilidad/Parametros/UFormTrayectoriasParametros.h"

bool EditarTrayectoriasParametros(TVistaSensibilidad&, QWidget*)
{
    return false;
}
