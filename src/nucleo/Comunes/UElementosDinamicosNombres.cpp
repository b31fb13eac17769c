// Element names: comparison, identifier rule, the reserved names of the equation language, and
// the token rule of renaming.
#include "Comunes/UElementosDinamicosNombres.h"

#include "Comunes/UElementosDinamicos.h"

#include "Formulas/UFunciones.h"
#include "Formulas/UProcesos.h"

#include "Comunes/UUtilidades.h"
#include "Comunes/UWin1252.h"

#include <algorithm>
#include <string_view>

bool MismoNombre(const std::string& A, const std::string& B)
{
    return IgualesSinMayusculas(A, B);
}

/// Letters of the code page by their Unicode class (Lu, Ll, Lt, Lm, Lo).
static bool EsLetra(unsigned char Byte)
{
    const char32_t c = Win1252ACodigo(Byte);
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
        return true;
    if (c >= 0xC0 && c <= 0xFF)
        return c != 0xD7 && c != 0xF7; // × and ÷ are symbols
    switch (c) {
    case 0xAA:  // ª
    case 0xB5:  // µ
    case 0xBA:  // º
    case 0x152: // Œ
    case 0x153: // œ
    case 0x160: // Š
    case 0x161: // š
    case 0x178: // Ÿ
    case 0x17D: // Ž
    case 0x17E: // ž
    case 0x192: // ƒ
    case 0x2C6: // ˆ, a modifier letter
        return true;
    default:
        return false;
    }
}

static bool EsDigito(unsigned char Byte)
{
    return Byte >= '0' && Byte <= '9'; // the code page's only decimal digits
}

bool EsIdentificadorValido(const std::string& Texto)
{
    if (Texto.empty())
        return false;
    const auto primero = static_cast<unsigned char>(Texto[0]);
    if (!EsLetra(primero) && primero != '_')
        return false;
    return std::all_of(Texto.begin() + 1, Texto.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return EsLetra(b) || EsDigito(b) || b == '_';
    });
}

// A name the equation language already gives a meaning: a built-in function or operator, a
// user library function or a reserved variable.
static bool EsNombreDeLasFunciones(const std::string& Nombre)
{
    return ListaFI().EsUnaFuncion(Nombre) || RegistroFunciones()->EsUnaFuncion(Nombre) ||
           ListaVA().EsUnaVariable(Nombre);
}

static TConsultaNombreReservado& ConsultaNombreReservado()
{
    static TConsultaNombreReservado consulta;
    return consulta;
}

bool EsNombreReservado(const std::string& Nombre)
{
    const TConsultaNombreReservado& consulta = ConsultaNombreReservado();
    return consulta ? consulta(Nombre) : EsNombreDeLasFunciones(Nombre);
}

void InstalarConsultaNombreReservado(TConsultaNombreReservado Consulta)
{
    ConsultaNombreReservado() = std::move(Consulta);
}

bool EsNombreValido(const TListaElementosDinamico& Lista, const std::string& Texto)
{
    return EsIdentificadorValido(Texto) && !Lista.ElementoConNombre(Texto) &&
           !EsNombreReservado(Texto);
}

bool NombreLibrePara(const TElemento& Elemento, const TListaElementosDinamico& Lista,
                     const std::string& Texto)
{
    if (MismoNombre(Elemento.Identificador(), Texto))
        return EsIdentificadorValido(Texto) && !EsNombreReservado(Texto);
    return EsNombreValido(Lista, Texto);
}

std::string ReemplazarNombreEnTexto(const std::string& Texto, const std::string& Viejo,
                                    const std::string& Nuevo)
{
    std::string r;
    r.reserve(Texto.size());
    for (const std::string& token : SepararTokens(Texto))
        r += MismoNombre(token, Viejo) ? Nuevo : token;
    return r;
}
