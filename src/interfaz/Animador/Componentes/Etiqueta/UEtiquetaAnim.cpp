/*
 * Draws a designed label from its stored record and keeps its size right for its text. Text, look
 * and place each arrive through their own method, and all three end in AjustarAlTexto, which may
 * enlarge the label while remembering the size it was given. Lugar reports that remembered size,
 * so growth caused by a long value does not enter the design. Two converters translate between the
 * stored font and QFont, and the property dialogs write back only when accepted.
 */
#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"

#include "Animador/Componentes/Etiqueta/UFormPropAnimacionEtiqueta.h"
#include "Animador/Componentes/Etiqueta/UFormPropEtiqueta.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/UTextoQt.h"
#include "Editor/ULienzoQt.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {

// Font heights are pixels at the 96 dots per inch the stored records were made at.
constexpr double kPuntosPorPixel = 72.0 / 96.0;

// Bits that add up in the stored style: 5 is bold and underlined.
enum : uint8_t { kNegrita = 1, kCursiva = 2, kSubrayada = 4, kTachada = 8 };

} // namespace

// Builds the Qt font from the stored one. The sign of the height is ignored: -16 and 16 both give
// 16 * 0.75 = 12 points. A height of 0 leaves Qt's default size, and small heights are raised to 1
// point because Qt accepts only sizes above zero.
QFont FuenteQt(const TFuenteEtiqueta& Fuente)
{
    QFont f(DeWin1252(Fuente.Name));
    const int alto = std::abs(Fuente.Height);
    if (alto > 0)
        f.setPointSizeF(std::clamp(alto * kPuntosPorPixel, 1.0, kPuntosMaximosEtiqueta));
    f.setBold(Fuente.Style & kNegrita);
    f.setItalic(Fuente.Style & kCursiva);
    f.setUnderline(Fuente.Style & kSubrayada);
    f.setStrikeOut(Fuente.Style & kTachada);
    if (Fuente.Pitch == 2)
        f.setStyleHint(QFont::Monospace);
    return f;
}

// Starts from the earlier record so that whatever a QFont does not supply is kept. 12 points
// become 12 / 0.75 = 16, stored as -16.
TFuenteEtiqueta FuenteEtiqueta(const QFont& Fuente, const TFuenteEtiqueta& Anterior)
{
    TFuenteEtiqueta r = Anterior;
    r.Name = AWin1252(Fuente.family());
    // A font set in pixels reports a point size of -1, so its pixel size is converted instead.
    const double puntos = Fuente.pointSizeF() > 0 ? Fuente.pointSizeF() : Fuente.pixelSize() * kPuntosPorPixel;
    r.Height = -static_cast<int32_t>(std::lrint(puntos / kPuntosPorPixel));
    r.Style = (Fuente.bold() ? kNegrita : 0) | (Fuente.italic() ? kCursiva : 0) |
              (Fuente.underline() ? kSubrayada : 0) | (Fuente.strikeOut() ? kTachada : 0);
    r.Pitch = Fuente.fixedPitch() ? 2 : 0;
    return r;
}

TEtiquetaAnim::TEtiquetaAnim(QWidget* Padre) : QLabel(Padre), TEtiquetaAnimBase(this)
{
    setObjectName(QStringLiteral("Etiqueta"));
    AplicarAspecto();
}

std::string TEtiquetaAnim::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TEtiquetaAnim::PonerNombreComponente(const std::string& Nombre)
{
    return PonerNombreEnPanel(*this, Nombre);
}

// Gives back the designed size only while the label still has exactly the size it grew to; once it
// has been resized by other means, its real size counts.
TDimensionesControl TEtiquetaAnim::Lugar() const
{
    TDimensionesControl l = LugarEnPanel(*this);
    if (FTamanoCrecido.isValid() && size() == FTamanoCrecido) {
        l.Width = FTamanoDado.width();
        l.Height = FTamanoDado.height();
    }
    return l;
}

void TEtiquetaAnim::SetLugar(const TDimensionesControl& Value)
{
    TEtiquetaAnimBase::SetLugar(Value);
    // The growth mark is cleared before the new place is applied; otherwise a new size equal to
    // the old grown one would be taken for growth and replaced by the earlier given size.
    FTamanoCrecido = {};
    AplicarLugarEnPanel(*this, Value);
    AjustarAlTexto();
}

// Always measures from the given size, never from the grown one, so the label can shrink back.
// Given 80 by 20 and a text needing 120 by 20, it grows to 120 and remembers 80; a later text
// needing 60 brings it back to 80. If the user has meanwhile made it 100 wide, 100 becomes the
// given width.
void TEtiquetaAnim::AjustarAlTexto()
{
    if (Aspecto().AutoSize) {
        FTamanoCrecido = {};
        adjustSize();
        return;
    }
    // Moved or resized by hand since it grew: what it has now is what it was given.
    const bool crecida = FTamanoCrecido.isValid() && size() == FTamanoCrecido;
    const QSize dado = crecida ? FTamanoDado : size();
    // Wrapped text keeps the given width and can only ask for more height; unwrapped text may
    // widen the label too.
    const QSize texto = wordWrap() ? QSize(dado.width(), heightForWidth(dado.width())) : sizeHint();
    const QSize necesario = dado.expandedTo(texto);
    if (necesario == dado) {
        FTamanoCrecido = {};
    } else {
        FTamanoDado = dado;
        FTamanoCrecido = necesario;
    }
    resize(necesario);
}

void TEtiquetaAnim::MostrarCaption()
{
    setText(DeWin1252(Caption()));
    AjustarAlTexto();
}

// setFont can reach AjustarAlTexto through changeEvent before the wrapping is set, so the closing
// call is the one that measures with the whole look in place.
void TEtiquetaAnim::AplicarAspecto()
{
    const TAspectoEtiqueta& a = Aspecto();
    setFont(FuenteQt(a.Fuente));
    setWordWrap(a.WordWrap);
    setAutoFillBackground(!a.Transparent);
    QPalette p = palette();
    // System colours follow the theme, so a label on the window colour reads on a dark one too.
    p.setColor(QPalette::Window, ColorQt(a.Color, EsquemaPantalla()));
    setPalette(p);
    AjustarAlTexto();
}

void TEtiquetaAnim::changeEvent(QEvent* Evento)
{
    QLabel::changeEvent(Evento);
    // The look is applied again to resolve its colours for the new scheme. Its own setPalette
    // sends PaletteChange, a different event, so this does not call itself.
    if (Evento->type() == QEvent::ApplicationPaletteChange)
        AplicarAspecto();
    // A style sheet's font reaches the label after its record set its size.
    else if (Evento->type() == QEvent::FontChange || Evento->type() == QEvent::StyleChange)
        AjustarAlTexto();
}

void TEtiquetaAnim::MostrarPropiedadesControl()
{
    TFormPropEtiqueta dialogo(this);
    dialogo.CBAutoAjustar->setChecked(Aspecto().AutoSize);
    dialogo.CBTransparente->setChecked(Aspecto().Transparent);
    dialogo.CBMultilinea->setChecked(Aspecto().WordWrap);
    dialogo.SetColor(Aspecto().Color);
    dialogo.EditNombre->setText(DeWin1252(Nombre()));
    dialogo.EditTexto->setText(DeWin1252(Texto()));
    dialogo.SetFuente(FuenteQt(Aspecto().Fuente));
    // A label without a parent has no siblings to clash with, so any name counts as free.
    dialogo.NombreLibre = [this](const QString& Nombre) {
        return !parentWidget() || !NombreTomadoEnPanel(*parentWidget(), Nombre, this);
    };
    if (dialogo.exec() != QDialog::Accepted)
        return;
    TAspectoEtiqueta a = Aspecto();
    a.AutoSize = dialogo.CBAutoAjustar->isChecked();
    a.Transparent = dialogo.CBTransparente->isChecked();
    a.WordWrap = dialogo.CBMultilinea->isChecked();
    a.Color = dialogo.Color();
    SetAspecto(a);
    SetNombre(AWin1252(dialogo.EditNombre->text()));
    SetTexto(AWin1252(dialogo.EditTexto->text()));
    // The stored font is passed along so that details the chosen QFont lacks survive the edit.
    a.Fuente = FuenteEtiqueta(dialogo.Fuente(), a.Fuente);
    SetAspecto(a);
    ImplICustomAnim().Cambiar();
}

void TEtiquetaAnim::MostrarPropiedadesAnimacion()
{
    TDatosInterfazPropAnimacionEtiqueta datos;
    CargarPropiedadesAnimacion(datos);
    TFormPropAnimacionEtiqueta dialogo(window());
    dialogo.SetDatos(&datos);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    DescargarPropiedadesAnimacion(datos);
    ImplICustomAnim().Cambiar();
}
