// Widget tests share one QApplication on the offscreen platform.
#include "Comunes/UArchivoIni.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UPuertoMensajes.h"
#include "Formulas/UFunciones.h"
#include "Principal/UArranque.h"
#include "Principal/UPrincipal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the program keeps in the user's data folder (the manual's search index) goes to a
    // folder of this run, so that runs side by side do not share it.
    QTemporaryDir datos;
    if (datos.isValid())
        qputenv("XDG_DATA_HOME", datos.path().toLocal8Bit());
    // The program's own application, so that tests see what reaches its event loop.
    TAplicacion aplicacion(argc, argv);
    PrepararAplicacion();
    // No test may hang on a modal message box, password prompt or administration dialog, or
    // write a log or settings beside the test program; a test that looks at them installs its
    // own port, dialog, log and settings file.
    InstalarPuertoMensajes(nullptr);
    InstalarPuertoContrasena(nullptr);
    InstalarDialogoAdministracion(nullptr);
    FijarRutaLog({});
    FijarRutaConfiguracion({});
    InstalarRegistroFunciones(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
