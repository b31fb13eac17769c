#pragma once

#include <array>
#include <cstdint>
#include <string>

/// The languages of the user interface.
enum class TIdiomas : uint8_t { IEspanol = 0, IIngles = 1 };

inline constexpr int kPrimerCodigoMensaje = 1001;
inline constexpr int kUltimoCodigoMensaje = 1095;
inline constexpr int kCantidadMensajes = kUltimoCodigoMensaje - kPrimerCodigoMensaje + 1;

/// The texts of the message codes in one language.
class TDiccionario {
public:
    using TTablaUtf8 = std::array<const char*, kCantidadMensajes>;
    using TTabla = std::array<std::string, kCantidadMensajes>;

    virtual ~TDiccionario() = default;
    /// The text of codigo in Windows-1252; a code outside 1001..1095 raises TErrorProgramacion.
    virtual std::string textoCodigo(int codigo) const = 0;
    /// True exactly for 1001..1095.
    static bool codigoValido(int codigo);

protected:
    static TTabla ConvertirTabla(const TTablaUtf8& Tabla);
    /// The entry of codigo, after checking it.
    static const std::string& Entrada(const TTabla& Tabla, int codigo);
};

/// The assertion text of a code outside 1001..1095 (Windows-1252).
std::string TextoCodigoErrado();
