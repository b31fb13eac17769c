/*
 * Checks and packs passwords, counts elements by kind and converts line ends, all without keeping
 * state between calls.
 */
#include "Comunes/UReglasAdministracion.h"

#include <algorithm>

int ErrorEnContrasenas(const std::string& Contrasena, const std::string& Confirmacion)
{
    if (Contrasena != Confirmacion)
        return 1035;
    return ContrasenaAdmitida(Contrasena) ? 0 : 1054;
}

TProteccion ProteccionConfirmada(const std::string& Contrasena, bool Ver, bool Escritura,
                                 bool CrearAnimadores)
{
    TProteccion r;
    r.Ver = Ver;
    r.Escritura = Escritura;
    r.CrearAnimadores = CrearAnimadores;
    // Limits the copy to the field's size: a longer password is cut, a shorter one leaves the
    // remaining bytes as they were.
    const size_t n = std::min(Contrasena.size(), r.PassWord.size());
    std::copy_n(Contrasena.begin(), n, r.PassWord.begin());
    return r;
}

TCuentaPorTipo ContarPorTipo(const TListaElementosDinamico* Lista)
{
    TCuentaPorTipo r{};
    if (!Lista)
        return r;
    // The kind is used as an index unchecked, so each ordinal must be below kNumeroTiposElemento.
    for (int i = 0; i < Lista->Count(); ++i)
        ++r[static_cast<size_t>(Lista->Get(i)->Tipo())];
    return r;
}

std::string FinesDeLineaLF(const std::string& Texto)
{
    std::string r;
    r.reserve(Texto.size());
    for (size_t i = 0; i < Texto.size(); ++i) {
        if (Texto[i] != '\r') {
            r.push_back(Texto[i]);
            continue;
        }
        r.push_back('\n');
        // Skips the LF of a CR LF, so "a\r\n\rb" becomes "a\n\nb".
        if (i + 1 < Texto.size() && Texto[i + 1] == '\n')
            ++i;
    }
    return r;
}

std::string FinesDeLineaCRLF(const std::string& Texto)
{
    // Reducing to LF first keeps an existing CR LF from becoming CR CR LF.
    const std::string lf = FinesDeLineaLF(Texto);
    std::string r;
    r.reserve(lf.size() + static_cast<size_t>(std::count(lf.begin(), lf.end(), '\n')));
    for (const char c : lf) {
        if (c == '\n')
            r.push_back('\r');
        r.push_back(c);
    }
    return r;
}
