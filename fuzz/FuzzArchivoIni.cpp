// Reads hostile bytes as the settings file: they must come back unchanged, and the user
// functions they name must survive writing and reading back, leaving the language alone.
#include "Comunes/UArchivoIni.h"
#include "Formulas/UFunciones.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Exigir(bool Condicion)
{
    if (!Condicion)
        std::abort();
}

/// What writing does to a value read from the file: it stays one line.
std::string UnaLinea(std::string Texto)
{
    for (char& c : Texto)
        if (c == '\r' || c == '\n')
            c = ' ';
    return Texto;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    if (Tamano > TArchivoIni::kTamanoMaximo)
        return 0;
    const std::string_view texto(reinterpret_cast<const char*>(Datos), Tamano);
    TArchivoIni ini(texto);
    Exigir(ini.Texto() == texto);

    const auto idioma = ini.LeerCadena("Configuracion", "Idioma");
    const std::vector<TEFuncion> entradas = TListaFunciones::LeerEntradas(ini);
    TListaFunciones lista;
    for (const TEFuncion& f : entradas)
        lista.Add(f);
    lista.EscribirEntradas(ini);
    const std::string guardado = ini.Texto();

    const TArchivoIni leido(guardado);
    Exigir(leido.LeerCadena("Configuracion", "Idioma") == idioma);
    const std::vector<TEFuncion> otra = TListaFunciones::LeerEntradas(leido);
    Exigir(otra.size() == entradas.size());
    for (size_t i = 0; i < otra.size(); ++i) {
        Exigir(otra[i].FNombreFuncion == UnaLinea(entradas[i].FNombreFuncion));
        Exigir(otra[i].NumParametros == entradas[i].NumParametros);
        Exigir(otra[i].Descripcion == UnaLinea(entradas[i].Descripcion));
        Exigir(otra[i].NombreArchivo.native() == UnaLinea(entradas[i].NombreArchivo.native()));
    }

    // Saved, read and saved again: the same bytes.
    TArchivoIni otraVez(guardado);
    lista.EscribirEntradas(otraVez);
    Exigir(otraVez.Texto() == guardado);
    return 0;
}
