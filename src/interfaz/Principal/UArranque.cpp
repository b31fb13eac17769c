/*
 * Connects the toolkit-independent parts of the program to their Qt implementations and fixes
 * where the log and settings files live. PrepararAplicacion needs an existing QApplication, since
 * it asks it for the program's path and icon. What it installs by address is kept in static
 * storage, so the pointers outlast the call. The measuring canvas is the exception: a Qt post
 * routine frees it when the application object is destroyed.
 */
#include "Principal/UArranque.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UAyudaQt.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UFormAdministracion.h"
#include "Comunes/UFormContrasena.h"
#include "Comunes/UInvocadorPrincipalQt.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UPortapapelesQt.h"
#include "Comunes/UPuertoMensajesQt.h"
#include "Editor/ULienzoQt.h"
#include "Editor/UPintor.h"
#include "Formulas/UFunciones.h"
#include "Motor/UMotor.h"
#include "Principal/UAcercade.h"
#include "Principal/UFrameUtilidades.h"

#include <QApplication>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <clocale>

/// The canvas labels are measured on; it lives while the application does (its fonts need it).
static std::unique_ptr<TLienzoImagenQt> gImagenAuxiliar;

static void LiberarImagenAuxiliar()
{
    // Uninstalled first, so that nobody is left holding a pointer to the freed canvas.
    InstalarImagenAuxiliar(nullptr);
    gImagenAuxiliar.reset();
}

/// A file "beside the program": its folder when writable, otherwise the user's configuration
/// folder.
static std::filesystem::path JuntoAlPrograma(const QString& Nombre)
{
    QString carpeta = QCoreApplication::applicationDirPath();
    if (!QFileInfo(carpeta).isWritable()) {
        carpeta = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // The configuration folder may not exist yet on a first run.
        QDir().mkpath(carpeta);
    }
    return std::filesystem::path(QDir(carpeta).filePath(Nombre).toStdString());
}

void PrepararAplicacion()
{
    // Qt sets the user's locale; model numbers are always written with ".".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setWindowIcon(IconoAplicacion());
    static TPortapapelesQt portapapeles;
    InstalarPuertoPortapapeles(&portapapeles);
    static TPuertoMensajesQt mensajes;
    InstalarPuertoMensajes(&mensajes);
    static TPuertoContrasenaQt contrasena;
    InstalarPuertoContrasena(&contrasena);
    static TPuertoAyudaQt ayuda;
    InstalarPuertoAyuda(&ayuda);
    InstalarDialogoAdministracion(&MostrarDialogoAdministracion);
    InstalarDialogoAcercaDe([] {
        // The parent is null when no window of the program is active; the box is then a top-level
        // window of its own.
        TFAcercade acerca(QApplication::activeWindow());
        acerca.exec();
    });
    static TInvocadorPrincipalQt invocador;
    InstalarInvocadorPrincipal(&invocador);
    gImagenAuxiliar = std::make_unique<TLienzoImagenQt>(1, 1, EsquemaPantalla());
    InstalarImagenAuxiliar(gImagenAuxiliar.get());
    // Waiting for static destruction would free the canvas after the QApplication is gone.
    qAddPostRoutine(LiberarImagenAuxiliar);
    InstalarConsultaOrientacionImpresora([] {
        if (QPrinterInfo::availablePrinters().isEmpty())
            return TOrientacionImpresora::SinImpresora;
        // Made anew at each query, so the answer follows the default printer of that moment.
        const QPrinter impresora;
        return impresora.pageLayout().orientation() == QPageLayout::Landscape
                   ? TOrientacionImpresora::Apaisada
                   : TOrientacionImpresora::Vertical;
    });
    // The log takes the executable's name, so a renamed copy writes a log of its own, while the
    // settings file name is fixed.
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    FijarRutaLog(JuntoAlPrograma(programa + QStringLiteral(".log")));
    InstalarAvisoCadenaCortada(&AvisarCadenaCortada);
    FijarRutaConfiguracion(JuntoAlPrograma(QStringLiteral("Tarvesino.ini")));
    // Comes after FijarRutaConfiguracion because the functions to load are named in the settings
    // file.
    CargarRegistroFunciones();
}

void TerminarAplicacion()
{
    (void)DescargarRegistroFunciones();  // nobody is left to tell
}
