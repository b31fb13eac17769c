/*
 * Joins a dial widget to the animator panel that holds it: two child labels show the bound
 * variable's name and value, and two modal dialogs edit the dial. Each dialog is filled from the
 * dial's present state, and its contents go back only after it is accepted, ending with a call to
 * Cambiar. MostrarEtiqueta fills and places both labels; it runs at construction, on a font or
 * style change and after an accepted animation dialog.
 */
#include "Animador/Componentes/Dial/UDialAnim.h"

#include "Animador/Componentes/Dial/UFormPropDial.h"
#include "Animador/Componentes/track/UDatosPropAnimacionTrack.h"
#include "Animador/Componentes/track/UFormPropAnimacionTrack.h"
#include "Animador/UAnimador.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UUtilidades.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

TDialAnim::TDialAnim(QWidget* Padre) : TWidgetDial<TDialAnimBase>(Padre)
{
    UsarNombrador(*this);
    // The value above the face; clicks on it belong to the dial's corner, not to the labels.
    FEtiquetaV = new QLabel(QStringLiteral("="), this);
    FEtiquetaV->setObjectName(QStringLiteral("EtiquetaV"));
    FEtiqueta = new QLabel(this);
    FEtiqueta->setObjectName(QStringLiteral("Etiqueta"));
    for (QLabel* l : {FEtiquetaV, FEtiqueta})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both labels must exist by now, since MostrarEtiqueta writes to them; as children of the dial
    // they are deleted with it.
    MostrarEtiqueta();
}

std::string TDialAnim::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TDialAnim::PonerNombreComponente(const std::string& Nombre)
{
    return PonerNombreEnPanel(*this, Nombre);
}

TDimensionesControl TDialAnim::Lugar() const
{
    return LugarEnPanel(*this);
}

void TDialAnim::SetLugar(const TDimensionesControl& Value)
{
    // The base takes the place first, then the widget itself is placed from the same value.
    TDialAnimBase::SetLugar(Value);
    AplicarLugarEnPanel(*this, Value);
}

IAnimador* TDialAnim::Animador() const
{
    // The cast gives null both without a parent and with a parent of another type, so a dial
    // outside an animator panel has no animator.
    auto* panel = qobject_cast<TPanelAnimador*>(parentWidget());
    return panel ? &panel->Animador() : nullptr;
}

void TDialAnim::MostrarEtiqueta()
{
    // The bound variable's name and "=" in the corner, 10 high, and the value 15 high beside
    // it, or as large as a larger font needs, so that neither is cut.
    FEtiquetaV->setText(NomVariable().empty() ? QStringLiteral("=")
                                              : DeWin1252(NomVariable()) + QStringLiteral(" ="));
    // expandedTo takes the larger of each dimension: a hint of 8 by 13 becomes 10 by 13.
    const QSize igual = FEtiquetaV->sizeHint().expandedTo({10, 10});
    FEtiquetaV->setGeometry(0, 0, igual.width(), igual.height());
    FEtiqueta->setText(DeWin1252(TextoEtiqueta()));
    const QSize valor = FEtiqueta->sizeHint().expandedTo({0, 15});
    const int hueco = NomVariable().empty() ? 0 : FEtiqueta->fontMetrics().horizontalAdvance(' ');
    // The value starts where the first label ends. With a name 40 wide and a space 4 wide it
    // starts at 44; with no variable there is no gap, and it starts at 10 or further right.
    FEtiqueta->setGeometry(std::max(10, igual.width() + hueco), 0, valor.width(), valor.height());
}

void TDialAnim::changeEvent(QEvent* Evento)
{
    TWidgetDial<TDialAnimBase>::changeEvent(Evento);
    // Label sizes come from font metrics, so the layout made for the old font has to be computed
    // again.
    if (Evento->type() == QEvent::FontChange || Evento->type() == QEvent::StyleChange)
        MostrarEtiqueta();
}

void TDialAnim::MostrarPropiedadesControl()
{
    TFormPropDial dialogo(this);
    dialogo.EditNombre->setText(DeWin1252(Nombre()));
    dialogo.SetColorDial(DialColor());
    dialogo.SetColorPuntero(MarkerColor());
    dialogo.CBEstilo->setCurrentIndex(int(Style()) - 1);
    // Border styles count from 1 and combo rows from 0, so style 1 selects row 0; the 1 is added
    // back after the dialog is accepted.
    dialogo.CBEstiloBorde->setCurrentIndex(int(BorderStyle()) - 1);
    dialogo.EditRadioRelativo->setText(DeWin1252(std::to_string(RelativeRadius())));
    AceptarConNombreValido(dialogo, *dialogo.BtnAceptar, *dialogo.EditNombre, *this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    SetNombre(AWin1252(dialogo.EditNombre->text()));
    SetDialColor(dialogo.ColorDial());
    SetMarkerColor(dialogo.ColorPuntero());
    SetStyle(TStyle(dialogo.CBEstilo->currentIndex() + 1));
    SetBorderStyle(TBorderStyle(dialogo.CBEstiloBorde->currentIndex() + 1));
    // Text that is not a whole number (the edit's exit check normally prevents it) keeps the
    // radius.
    int32_t radio = 0;
    if (EsNumeroEntero(AWin1252(dialogo.EditRadioRelativo->text()), radio))
        SetRelativeRadius(radio);
    ImplICustomAnim().Cambiar();
}

void TDialAnim::MostrarPropiedadesAnimacion()
{
    TDatosInterfazPropAnimacionTrack datos;
    CargarPropiedadesAnimacion(datos);
    TFormPropAnimacionTrack dialogo(window());
    dialogo.setWindowTitle(QStringLiteral("Propiedades (Animación) del Dial"));
    // The dialog keeps a pointer to datos, which is declared first and therefore outlives it.
    dialogo.SetDatos(&datos);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    DescargarPropiedadesAnimacion(datos);
    MostrarEtiqueta();
    ImplICustomAnim().Cambiar();
}
