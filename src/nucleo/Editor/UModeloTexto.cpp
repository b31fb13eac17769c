/*
 * Builds the whole listing in memory before any file is opened, so a failure while composing the
 * text leaves an existing file as it was.
 */
#include "Editor/UModeloTexto.h"

#include "Comunes/UElementosDinamicos.h"

#include <fstream>
#include <system_error>

std::string ModeloComoTexto(const TListaElementosDinamico& Lista)
{
    static const std::string kFin = "\r\n";
    std::string r;
    for (int i = 0; i < Lista.Count(); ++i) {
        const TElemento* e = Lista.Get(i);
        if (e->Tipo() == TTipoElemento::Clon)
            continue;
        r += "Nombre";
        // A plain element gives "Nombre = ", one of dimension 3 gives "Nombre(3) = ".
        if (e->Dimension() > 1)
            r += "(" + std::to_string(e->Dimension()) + ")";
        r += " = " + e->Identificador() + " :" + PrefijoNombreElemento(e->Tipo()) + kFin;
        r += "   Definici\xF3n = " + e->Definicion() + kFin;
        r += "   Descripci\xF3n = " + e->Descripcion() + kFin;
        r += kFin;
    }
    return r;
}

void ExportarModeloTexto(const TListaElementosDinamico& Lista, const std::filesystem::path& Ruta)
{
    const std::string texto = ModeloComoTexto(Lista);
    std::ofstream f(Ruta, std::ios::binary | std::ios::trunc);
    if (f)
        f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    // Closing flushes what the stream still buffers, and a failed flush sets the stream's error
    // state. The test for the exception therefore comes after it, and also catches a failed open
    // or write.
    if (f)
        f.close();
    if (!f)
        throw std::filesystem::filesystem_error(
            "No se pudo escribir el archivo", Ruta,
            std::make_error_code(std::errc::io_error));
}
