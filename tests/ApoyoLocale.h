#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>

/// For its scope, a system locale that writes numbers with a decimal comma, as the C locale and
/// as the global C++ locale; Activo() is false when the machine has none.
class TLocaleComaDecimal {
public:
    TLocaleComaDecimal()
    {
        for (const char* nombre : {"es_ES.UTF-8", "de_DE.UTF-8", "es_ES", "de_DE"}) {
            try {
                std::locale::global(std::locale(nombre)); // sets the C locale too
            } catch (const std::runtime_error&) {
                continue;
            }
            FActivo = true;
            return;
        }
    }
    ~TLocaleComaDecimal()
    {
        if (FActivo)
            std::locale::global(std::locale::classic());
    }
    TLocaleComaDecimal(const TLocaleComaDecimal&) = delete;
    TLocaleComaDecimal& operator=(const TLocaleComaDecimal&) = delete;
    bool Activo() const { return FActivo; }

private:
    bool FActivo = false;
};
