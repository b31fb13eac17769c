#include "Comunes/UAyudaQt.h"

#include "Comunes/UFormAyuda.h"
#include "Comunes/UMapaAyuda.h"
#include "Comunes/UMensaje.h"

#include <QCoreApplication>
#include <QDir>

#include <string>

TPuertoAyudaQt::TPuertoAyudaQt(QString Coleccion) : FColeccion(std::move(Coleccion)) {}

TPuertoAyudaQt::~TPuertoAyudaQt()
{
    if (FVentana && QCoreApplication::instance())
        delete FVentana.data();
}

void TPuertoAyudaQt::MostrarAyuda(const std::filesystem::path& Archivo, int32_t Contexto)
{
    std::string pagina = PaginaAyuda(Archivo, Contexto);
    if (pagina.empty()) {
        RegistrarEvento("Tema de ayuda sin p\xE1gina: " + std::to_string(Contexto));
        pagina = kPaginaInicioAyuda;
    }
    if (!FVentana) {
        const QString coleccion =
            FColeccion.isEmpty()
                ? QDir(QCoreApplication::applicationDirPath()).filePath("ayuda/Tarvesino.qhc")
                : FColeccion;
        FVentana = new TFormAyuda(coleccion);
        // The manual does not keep the program running once its main window is closed.
        FVentana->setAttribute(Qt::WA_QuitOnClose, false);
        TFormAyuda* ventana = FVentana;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, ventana,
                         [ventana] { delete ventana; });
    }
    FVentana->MostrarPagina(QString::fromStdString(pagina));
    FVentana->show();
    FVentana->raise();
    FVentana->activateWindow();
}
