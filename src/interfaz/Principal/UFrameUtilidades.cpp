/*
 * Hands out numbered icons and runs the project file dialogs through one shared object. A drawing
 * request goes from dibujarIconoEn to one of two lists, whose Draw checks the index before
 * painting. The save and open calls each build a dialog on the stack, set it up, start it in the
 * folder last accepted and pass it to Ejecutar, which updates that folder.
 */
#include "Principal/UFrameUtilidades.h"

#include "Principal/UIconosElementos.h"

#include <QFileDialog>
#include <QPainter>

TListaImagenes::TListaImagenes(std::vector<QIcon> Iconos, int Tamano)
    : FIconos(std::move(Iconos)), FTamano(Tamano)
{
}

QIcon TListaImagenes::Icono(int Indice) const
{
    return Indice >= 0 && Indice < Count() ? FIconos[static_cast<size_t>(Indice)] : QIcon();
}

void TListaImagenes::Draw(QPainter& P, int X, int Y, int Indice) const
{
    if (Indice < 0 || Indice >= Count())
        return;
    FIconos[static_cast<size_t>(Indice)].paint(&P, QRect(X, Y, FTamano, FTamano));
}

TFrameUtilidades::TFrameUtilidades()
    : FILModelo(IconosModelo()), FILModeloInvalido(IconosModeloInvalido()),
      FILInfluencias(IconosInfluencias())
{
}

void TFrameUtilidades::dibujarIconoEn(QPainter& unCanvas, int X, int Y, int16_t tipoElemento,
                                      bool estaDefinido) const
{
    // The list and the index must both follow estaDefinido, because the lists number the kinds
    // differently: Parametro is 4 in IconosModelo and 0 in IconosModeloInvalido.
    const TListaImagenes& lista = estaDefinido ? FILModelo : FILModeloInvalido;
    lista.Draw(unCanvas, X, Y, IndiceIcono(tipoElemento, estaDefinido));
}

QStringList TFrameUtilidades::FiltroProyectos()
{
    return {QStringLiteral("Modelo Tarvesino (*.trm)"),
            QStringLiteral("Proyectos Tarvesino 2.0 (*.pry)"),
            QStringLiteral("Todos los archivos (*)")};
}

void TFrameUtilidades::PrepararSDArchivo(QFileDialog& Dialogo)
{
    Dialogo.setObjectName(QStringLiteral("SDArchivo"));
    Dialogo.setWindowTitle(QStringLiteral("Guardar proyecto como"));
    Dialogo.setAcceptMode(QFileDialog::AcceptSave);
    Dialogo.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without an extension, so "plan" is returned as "plan.trm".
    Dialogo.setDefaultSuffix(QStringLiteral("trm"));
    Dialogo.setNameFilters(FiltroProyectos());
    Dialogo.setOption(QFileDialog::DontConfirmOverwrite, false);
    Dialogo.setOption(QFileDialog::DontResolveSymlinks, true);
    Dialogo.setSizeGripEnabled(true);
}

void TFrameUtilidades::PrepararODArchivo(QFileDialog& Dialogo)
{
    Dialogo.setObjectName(QStringLiteral("ODArchivo"));
    Dialogo.setWindowTitle(QStringLiteral("Abrir Proyecto"));
    Dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    Dialogo.setFileMode(QFileDialog::ExistingFile);
    Dialogo.setDefaultSuffix(QStringLiteral("trm"));
    Dialogo.setNameFilters(FiltroProyectos());
    Dialogo.setSizeGripEnabled(true);
}

QString TFrameUtilidades::Ejecutar(QFileDialog& Dialogo)
{
    // A cancelled dialog returns here, before FCarpeta is touched, so browsing without accepting
    // does not change the next starting folder.
    if (Dialogo.exec() != QDialog::Accepted || Dialogo.selectedFiles().isEmpty())
        return {};
    FCarpeta = Dialogo.directory().absolutePath();
    return Dialogo.selectedFiles().constFirst();
}

QString TFrameUtilidades::GuardarProyectoComo(QWidget* Padre, const QString& NombreSugerido)
{
    QFileDialog dialogo(Padre);
    PrepararSDArchivo(dialogo);
    // Before the first accepted dialog FCarpeta is empty, and the dialog keeps its own starting
    // folder.
    if (!FCarpeta.isEmpty())
        dialogo.setDirectory(FCarpeta);
    dialogo.selectFile(NombreSugerido);
    return Ejecutar(dialogo);
}

QString TFrameUtilidades::AbrirProyecto(QWidget* Padre)
{
    QFileDialog dialogo(Padre);
    PrepararODArchivo(dialogo);
    if (!FCarpeta.isEmpty())
        dialogo.setDirectory(FCarpeta);
    return Ejecutar(dialogo);
}

TFrameUtilidades& FrameUtilidades()
{
    // A local static, so every caller shares the same lists and the same remembered folder.
    static TFrameUtilidades frame;
    return frame;
}
