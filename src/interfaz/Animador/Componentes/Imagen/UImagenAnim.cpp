/*
 * Draws a stored bitmap as a Qt widget and ties it to the animator logic it inherits. The bytes
 * kept by the base are the source: MostrarImagen decodes them into FImagen, takes out the
 * see-through colour and applies the automatic size, and paintEvent only draws that result.
 * Loading a file, changing the look and editing the movement all end in Cambiar, which is not
 * reached when the user cancels or the load fails.
 */
#include "Animador/Componentes/Imagen/UImagenAnim.h"

#include "Animador/Componentes/Imagen/UFormPropImagen.h"
#include "Animador/Componentes/Imagen/UFormPropiedades.h"
#include "Animador/UDatosUsuarioMovimiento.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Principal/UVentanasProyecto.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>

std::filesystem::path DialogoAbrirImagen(QWidget* Padre)
{
    QFileDialog dialogo(Padre, QStringLiteral("Abrir imagen"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setNameFilters({QStringLiteral("Imágenes (*.bmp *.png *.jpg *.jpeg)"),
                            QStringLiteral("Bitmaps (*.bmp)"),
                            QStringLiteral("Todos los archivos (*)")});
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return std::filesystem::path(dialogo.selectedFiles().constFirst().toStdString());
}

TImagenAnim::TImagenAnim(QWidget* Padre) : QWidget(Padre), TImagenAnimBase(this)
{
    setObjectName(QStringLiteral("Imagen"));
}

std::string TImagenAnim::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TImagenAnim::PonerNombreComponente(const std::string& Nombre)
{
    return PonerNombreEnPanel(*this, Nombre);
}

TDimensionesControl TImagenAnim::Lugar() const
{
    return LugarEnPanel(*this);
}

// The widget takes its new place before the picture is rebuilt, because with AutoSize
// MostrarImagen resizes to the bitmap and must have the last word on the size.
void TImagenAnim::SetLugar(const TDimensionesControl& Value)
{
    TImagenAnimBase::SetLugar(Value);
    AplicarLugarEnPanel(*this, Value);
    MostrarImagen();
}

TPunto TImagenAnim::TamanoPadre() const
{
    return parentWidget() ? TPunto{parentWidget()->width(), parentWidget()->height()} : TPunto{};
}

// Undoes a setVisible(false) that MostrarLugar may have left behind.
void TImagenAnim::SetEstado(TEstadoComponente Value)
{
    TImagenAnimBase::SetEstado(Value);
    if (Value == ecDiseno)
        show();
}

// Starts from a null image, so an empty or undecodable bitmap leaves nothing of the previous
// picture and paintEvent falls back to the white area.
void TImagenAnim::MostrarImagen()
{
    FImagen = QImage();
    if (!Bmp().empty())
        FImagen.loadFromData(Bmp().data(), static_cast<int>(Bmp().size()), "BMP");
    if (Transparent() && !FImagen.isNull()) {
        // The colour of the bottom-left pixel lets the panel through, as pictures always have.
        FImagen = FImagen.convertToFormat(QImage::Format_ARGB32);
        // Read once before the loop, which clears this corner pixel too. The match is exact: with
        // a corner of 255,0,255 a pixel of 254,0,255 stays opaque.
        const QRgb fondo = FImagen.pixel(0, FImagen.height() - 1);
        for (int y = 0; y < FImagen.height(); ++y)
            for (int x = 0; x < FImagen.width(); ++x)
                if (FImagen.pixel(x, y) == fondo)
                    FImagen.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    if (AutoSize() && !FImagen.isNull())
        resize(FImagen.size());
    update();
}

void TImagenAnim::MostrarLugar(const TPunto& TopLeft, bool Visible)
{
    move(TopLeft.X, TopLeft.Y);
    setVisible(Visible);
}

void TImagenAnim::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FImagen.isNull()) {
        // No picture yet: a white area with a thin border, as a new picture shows.
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        // A one pixel pen draws the right and bottom edges just outside the rectangle's size, so a
        // 100 by 50 widget needs 99 by 49 to keep them visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    if (Stretch()) {
        p.drawImage(rect(), FImagen);
        return;
    }
    QPoint esquina(0, 0);
    // Stretch has already returned, so it wins over Center. A picture 40 wide in a widget of 100
    // starts at 30; one 140 wide starts at -20 and is cut equally on both sides.
    if (Center())
        esquina = QPoint((width() - FImagen.width()) / 2, (height() - FImagen.height()) / 2);
    p.drawImage(esquina, FImagen);
}

bool TImagenAnim::CargarImagen(const std::filesystem::path& Archivo)
{
    QImage img;
    if (!img.load(QString::fromStdString(Archivo.string()))) {
        MostrarError(1046, "");
        return false;
    }
    // Whatever the file's format, the picture is encoded again as BMP in memory, the only format
    // MostrarImagen decodes. A refusal by PonerBmp is reported like an unreadable file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "BMP") ||
        !PonerBmp(std::vector<uint8_t>(bytes.begin(), bytes.end()))) {
        MostrarError(1046, "");
        return false;
    }
    ImplICustomAnim().Cambiar();
    return true;
}

void TImagenAnim::EjecutarItemMenu(uint8_t Item)
{
    if (Item != 0) {
        TImagenAnimBase::EjecutarItemMenu(Item);
        return;
    }
    const std::filesystem::path archivo =
        FServicio ? FServicio->AbrirImagen() : DialogoAbrirImagen(window());
    if (!archivo.empty())
        CargarImagen(archivo);
}

void TImagenAnim::MostrarPropiedadesControl()
{
    TFormPropImagen dialogo(this);
    dialogo.CBAutoAjustar->setChecked(AutoSize());
    dialogo.CBCentrar->setChecked(Center());
    dialogo.CBEstirar->setChecked(Stretch());
    dialogo.CBTransparente->setChecked(Transparent());
    dialogo.EditNombre->setText(DeWin1252(Nombre()));
    AceptarConNombreValido(dialogo, *dialogo.BtnAceptar, *dialogo.EditNombre, *this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    SetAspecto(dialogo.CBAutoAjustar->isChecked(), dialogo.CBCentrar->isChecked(),
               dialogo.CBEstirar->isChecked(), dialogo.CBTransparente->isChecked());
    SetNombre(AWin1252(dialogo.EditNombre->text()));
    ImplICustomAnim().Cambiar();
}

void TImagenAnim::MostrarPropiedadesAnimacion()
{
    // A local copy that the dialog edits through a borrowed pointer, so it is declared first and
    // outlives the dialog. Only acceptance carries it back to the movement; cancelling drops it.
    TDatosUsuarioMovimiento datos;
    Movimiento().CargarDatosMovimiento(datos);
    TFormPropiedades dialogo(window());
    dialogo.setWindowTitle(QStringLiteral("Propiedades ") + objectName());
    dialogo.SetDatos(&datos);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    Movimiento().DescargarDatosMovimiento(datos);
    ImplICustomAnim().Cambiar();
    update();
}
