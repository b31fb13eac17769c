#include "Comunes/UAyudaQt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

void TPuertoAyudaQt::MostrarAyuda(const std::filesystem::path& Archivo, int32_t)
{
    const QString nombre = QString::fromStdString(Archivo.string());  // paths are UTF-8
    if (nombre.isEmpty())
        return;
    const QFileInfo archivo(QDir(QCoreApplication::applicationDirPath()), nombre);
    if (!archivo.isFile())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(archivo.absoluteFilePath()));
}
