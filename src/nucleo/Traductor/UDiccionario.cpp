/*
 * Converts a language's table to Windows-1252 entry by entry, keeping positions, and looks texts
 * up in the result by code.
 */
#include "Traductor/UDiccionario.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UWin1252.h"

bool TDiccionario::codigoValido(int codigo)
{
    return codigo >= kPrimerCodigoMensaje && codigo <= kUltimoCodigoMensaje;
}

TDiccionario::TTabla TDiccionario::ConvertirTabla(const TTablaUtf8& Tabla)
{
    TTabla r;
    for (size_t i = 0; i < Tabla.size(); ++i)
        r[i] = Utf8AWin1252(Tabla[i]);
    return r;
}

const std::string& TDiccionario::Entrada(const TTabla& Tabla, int codigo)
{
    // Must precede the subtraction: 1000 would give -1, a huge index once cast to size_t.
    Asegurar(codigoValido(codigo), TextoCodigoErrado());
    return Tabla[static_cast<size_t>(codigo - kPrimerCodigoMensaje)];
}

std::string TextoCodigoErrado()
{
    return Utf8AWin1252("Código de mensaje errado. Error de programación");
}
