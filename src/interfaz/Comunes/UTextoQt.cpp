/*
 * Converts between the model's one-byte text and Qt's Unicode text, and tells the user when a
 * character had to be replaced.
 */
#include "Comunes/UTextoQt.h"

#include "Comunes/UWin1252.h"
#include "Comunes/UMensaje.h"
#include "Editor/UReglasPropiedadesElemento.h"

QString DeWin1252(const std::string& Texto)
{
    QString r;
    r.reserve(static_cast<qsizetype>(Texto.size()));
    for (const char c : Texto)
        r.append(QChar(static_cast<char16_t>(Win1252ACodigo(static_cast<unsigned char>(c)))));
    return r;
}

std::string AWin1252(const QString& Texto)
{
    std::string r;
    r.reserve(static_cast<size_t>(Texto.size()));
    // Taken by code point: a character that QString stores as two surrogates becomes one '?', not
    // two.
    for (const char32_t c : Texto.toUcs4())
        r.push_back(static_cast<char>(CodigoAWin1252(c)));
    return r;
}

bool FueraDeWin1252(const QString& Texto)
{
    // '?' is also the converter's answer for a character it lacks, so a real '?' has to be ruled
    // out first.
    for (const char32_t c : Texto.toUcs4())
        if (c != U'?' && CodigoAWin1252(c) == '?')
            return true;
    return false;
}

bool ReemplazarFueraDeWin1252(QString& Texto)
{
    if (!FueraDeWin1252(Texto))
        return false;
    // The round trip shows the user exactly what will be stored.
    Texto = DeWin1252(AWin1252(Texto));
    MostrarMensaje(AvisoCaracteresReemplazados(), false);
    return true;
}

std::string AWin1252ConAviso(const QString& Texto)
{
    QString t = Texto;
    (void)ReemplazarFueraDeWin1252(t);
    return AWin1252(t);
}
