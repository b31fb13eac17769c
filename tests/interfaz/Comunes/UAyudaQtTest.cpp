#include "Comunes/UAyudaQt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

/// Stands in for the desktop: records the files it is asked to open.
class TEscritorio : public QObject {
    Q_OBJECT

public:
    TEscritorio() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Abrir"); }
    ~TEscritorio() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> Abiertos;

public slots:
    void Abrir(const QUrl& Direccion) { Abiertos.push_back(Direccion); }
};

void Crear(const QString& Ruta)
{
    QFile f(Ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(UAyudaQt, AbreElArchivoSoloCuandoEsta)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ayuda = QDir(carpeta.path()).filePath(QStringLiteral("Ayuda Tarvesino.chm"));
    Crear(ayuda);
    // A relative name is looked for beside the program.
    const QString junto =
        QStringLiteral("AyudaPrueba_%1.chm").arg(QCoreApplication::applicationPid());
    const QString rutaJunto = QDir(QCoreApplication::applicationDirPath()).filePath(junto);
    Crear(rutaJunto);

    TEscritorio escritorio;
    TPuertoAyudaQt puerto;
    puerto.MostrarAyuda(ayuda.toStdString(), 1103);
    puerto.MostrarAyuda(QDir(carpeta.path()).filePath(QStringLiteral("falta.chm")).toStdString(),
                        1103);
    puerto.MostrarAyuda(carpeta.path().toStdString(), 1000);  // a folder is no help file
    puerto.MostrarAyuda(junto.toStdString(), 1000);
    puerto.MostrarAyuda("", 1000);
    QFile::remove(rutaJunto);

    EXPECT_EQ(escritorio.Abiertos,
              (QList<QUrl>{QUrl::fromLocalFile(ayuda), QUrl::fromLocalFile(rutaJunto)}));
}

#include "UAyudaQtTest.moc"
