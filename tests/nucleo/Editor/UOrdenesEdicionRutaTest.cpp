// The element dialog hands a submodel's project file to its command as model text.
#include "ApoyoOrdenes.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UWin1252.h"
#include "Editor/UOrdenesEdicion.h"
#include "Principal/UCompresor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

// Saves a one-level project under a folder and a file name that both have accents, gives the path
// to the properties order as a definition and expects the inner level inside the submodel.
TEST(UOrdenesEdicionRuta, UnSubmodeloSeCargaDeUnaRutaConAcentos)
{
    TContrasenasPrueba contrasenas;
    TMensajesPrueba mensajes;
    TProyectoOrdenes f;
    auto* sub =
        static_cast<TSubmodeloDinamico*>(f.Elemento(TTipoElemento::Submodelo, "Sub", 600, 100));
    // mkdtemp writes the final name over the X's, so it needs a buffer it can change.
    std::string carpeta = (std::filesystem::temp_directory_path() / "año-XXXXXX").string();
    ASSERT_NE(::mkdtemp(carpeta.data()), nullptr);
    const std::string archivo = carpeta + "/Población.trm";  // UTF-8, as the file system names it
    {
        // Saved and closed within this block, so the file is complete before the order reads it.
        TProyectoOrdenes interno;
        interno.Elemento(TTipoElemento::Nivel, "Interno", 100, 100, "1");
        TCompresor c(archivo);
        TDatosEnMemoria s;
        LlenarCon(s, Guardado(*interno.Datos));
        c.AgregarEspacio(s, "ArchivoModelo");
        c.Cerrar();
    }
    TPropiedadesElementos p;
    // Definitions hold Windows-1252 text while the file name on disk is UTF-8. The order has to
    // convert the path back to find the file.
    p.Definicion = Utf8AWin1252(archivo);
    TOrdenCambiarPropiedades orden(sub, p, nullptr, f.Datos->ListaElementos(),
                                   f.Datos->ListaEscenarios());
    orden.EjecutarOrden();
    EXPECT_TRUE(sub->Cargado());
    ASSERT_NE(sub->ListaElementos(), nullptr);
    EXPECT_NE(sub->ListaElementos()->ElementoConNombre("Interno"), nullptr);
    // With an error code a failed clean-up does not throw and so does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
}
