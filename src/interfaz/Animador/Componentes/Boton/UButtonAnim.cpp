/*
 * Builds the two property dialogs of an animator's push button and ties the button widget to its
 * base class, which holds the name, caption, font and action. Each dialog edits a copy: the look
 * dialog its own fields and font, the animation dialog a data record loaded from the button. Only
 * an accepted dialog is written back, followed by a notice of the change. Text crosses between Qt
 * strings and Windows-1252 on its way in and out.
 */
#include "Animador/Componentes/Boton/UButtonAnim.h"

#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"
#include "Animador/UFormAnimador.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UTextoQt.h"
#include "Formulas/UProcesos.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The position of each caption is the TAccionBoton value it stands for: the loop that makes the
// radio buttons uses it as index and AccionElegida casts the index back. Reordering the captions
// alone would make a click do something else. Their number must match the size of RBAcciones.
constexpr std::array<const char*, 5> kAcciones = {"Iniciar Simulación", "Pausar Simulación",
                                                  "Detener Simulación", "Paso de Simulación",
                                                  "Cambiar Valor"};

} // namespace

// ---------------------------------------------------------------------------------------------
// The look dialog

TFormPropBoton::TFormPropBoton(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropBoton"));
    setWindowTitle(QStringLiteral("Propiedades del Botón"));
    EditNombre = new QLineEdit(this);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    EditTexto = new QLineEdit(this);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));
    BtnFuente = new QPushButton(QStringLiteral("&Fuente..."), this);
    BtnFuente->setObjectName(QStringLiteral("BtnFuente"));
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre : "), this), 0, 0);
    rejilla->addWidget(EditNombre, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Texto : "), this), 1, 0);
    rejilla->addWidget(EditTexto, 1, 1);
    rejilla->addWidget(BtnFuente, 2, 1, Qt::AlignLeft);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(rejilla);
    capas->addStretch(1);
    capas->addLayout(botones);

    // Cancelling the platform's dialog gives nullopt rather than the font it returns, so the
    // caller can tell a refusal from a choice.
    SelectorFuente = [this](const QFont& Actual) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, Actual, this);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    // The selector is looked up at each click, so one set after construction is used too; an empty
    // one is skipped, since calling it would throw. The choice stays in FFuente until the dialog's
    // owner reads it.
    connect(BtnFuente, &QPushButton::clicked, this, [this] {
        if (SelectorFuente)
            if (const std::optional<QFont> f = SelectorFuente(FFuente))
                FFuente = *f;
    });
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------------------------------------
// The animation dialog

TFormPropAnimacionBoton::TFormPropAnimacionBoton(QWidget* Padre) : TFormPropAnimacion(Padre)
{
    setObjectName(QStringLiteral("FormPropAnimacionBoton"));
    setWindowTitle(QStringLiteral("Propiedades del Botón (animación)"));
    RGAccion = new QGroupBox(QStringLiteral("Acción al hacer click"), this);
    RGAccion->setObjectName(QStringLiteral("RGAccion"));
    auto* acciones = new QVBoxLayout(RGAccion);
    for (size_t i = 0; i < kAcciones.size(); ++i) {
        RBAcciones[i] = new QRadioButton(QString::fromUtf8(kAcciones[i]), RGAccion);
        RBAcciones[i]->setObjectName(QStringLiteral("RBAccion%1").arg(i));
        acciones->addWidget(RBAcciones[i]);
        // One change of choice emits toggled twice, from the button that goes off and from the one
        // that goes on. AccionClick only derives the layout from the current state, so running
        // twice does no harm.
        connect(RBAcciones[i], &QRadioButton::toggled, this, [this] { AccionClick(); });
    }
    FVariables = new QWidget(this);
    CBVariable = new QComboBox(FVariables);
    CBVariable->setObjectName(QStringLiteral("CBVariable"));
    CBVariable->setMinimumContentsLength(15);
    SEPosVector = CrearPosicionVector(FVariables, QStringLiteral("SEPosVector"));
    EditValor = new QLineEdit(FVariables);
    EditValor->setObjectName(QStringLiteral("EditValor"));
    auto* rejilla = new QGridLayout(FVariables);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Variable"), FVariables), 0, 0);
    rejilla->addWidget(CBVariable, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Pos Vector"), FVariables), 0, 2);
    rejilla->addWidget(SEPosVector, 0, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Valor"), FVariables), 1, 0);
    rejilla->addWidget(EditValor, 1, 1);
    LNota = new QLabel(FVariables);
    LNota->setObjectName(QStringLiteral("LNota"));
    LNota->setWordWrap(true);
    LNota->hide();
    rejilla->addWidget(LNota, 2, 0, 1, 4);
    Cuerpo()->addWidget(RGAccion);
    Cuerpo()->addWidget(FVariables);
    FVariables->hide();
    // Checked only now because it emits toggled, and AccionClick then uses FVariables, which did
    // not exist when the buttons were connected.
    RBAcciones[abIniciar]->setChecked(true);

    connect(CBVariable, &QComboBox::currentIndexChanged, this, [this] { CBVariableChange(); });
}

// Turns the index of the checked button into the action, and falls back to abIniciar when none is
// checked.
TAccionBoton TFormPropAnimacionBoton::AccionElegida() const
{
    for (size_t i = 0; i < RBAcciones.size(); ++i)
        if (RBAcciones[i]->isChecked())
            return static_cast<TAccionBoton>(i);
    return abIniciar;
}

void TFormPropAnimacionBoton::AccionClick()
{
    // The variable's controls show only for a change of value; the dialog fits what shows.
    FVariables->setVisible(AccionElegida() == abCambiarValor);
    adjustSize();
}

void TFormPropAnimacionBoton::CBVariableChange()
{
    AjustarPosicionVector(*SEPosVector, *CBVariable, FDatos);
    MostrarNotaRecalculada(*LNota, *CBVariable, FDatos);
    adjustSize();
}

void TFormPropAnimacionBoton::MostrarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    {
        // Filling the combo box would emit currentIndexChanged with the list half built. The
        // handler is called by hand once the list is complete.
        const QSignalBlocker bloqueo(CBVariable);
        MostrarVariables(*CBVariable, *FDatos);
    }
    CBVariableChange();
    // The control counts one higher than the stored position: 0 shows as 1. It is filled after
    // CBVariableChange, which adjusts the control to the chosen variable.
    SEPosVector->SetValue(FDatos->PosicionVector() + 1);
    EditValor->setText(DeWin1252(ExtendedACadena(FDatos->Valor())));
    // A stored action beyond the last button is held to it: 7 becomes min(7, 4) = 4. If that
    // button was already checked no signal comes, hence the direct call to AccionClick below.
    RBAcciones[std::min<size_t>(FDatos->Accion(), RBAcciones.size() - 1)]->setChecked(true);
    AccionClick();
}

// Writes into FDatos as it goes, so a refusal can leave the record partly changed. The button
// itself is not affected, because MostrarPropiedadesAnimacion copies the record back only after
// acceptance.
bool TFormPropAnimacionBoton::TomarDatos()
{
    Asegurar(FDatos != nullptr, "Antes debe asignar FDatos");
    FDatos->SetAccion(AccionElegida());
    // The other actions use no variable, so whatever its fields hold is neither checked nor taken.
    if (FDatos->Accion() != abCambiarValor)
        return true;
    if (!TomarVariable(*FDatos, *CBVariable, *SEPosVector))
        return false;
    if (!FDatos->ColocarValor(AWin1252(EditValor->text())))
        return Rehusar(1024, QStringLiteral("Valor"), EditValor);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The button

TButtonAnim::TButtonAnim(QWidget* Padre) : QPushButton(Padre), TButtonAnimBase(this)
{
    setObjectName(QStringLiteral("Boton"));
    setGeometry(100, 100, 150, 150);
    // Applied here because a virtual call made while the base classes are being constructed cannot
    // reach this class's override.
    AplicarFuente();
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

std::string TButtonAnim::NombreComponente() const
{
    return AWin1252(objectName());
}

bool TButtonAnim::PonerNombreComponente(const std::string& Nombre)
{
    return PonerNombreEnPanel(*this, Nombre);
}

TDimensionesControl TButtonAnim::Lugar() const
{
    return LugarEnPanel(*this);
}

// The base class keeps the place and the widget is then moved to it; both steps are needed for the
// stored and the visible place to agree.
void TButtonAnim::SetLugar(const TDimensionesControl& Value)
{
    TButtonAnimBase::SetLugar(Value);
    AplicarLugarEnPanel(*this, Value);
}

// Gives null when the button has no parent or its parent is not an animator panel, so callers must
// check it.
IAnimador* TButtonAnim::Animador() const
{
    auto* panel = qobject_cast<TPanelAnimador*>(parentWidget());
    return panel ? &panel->Animador() : nullptr;
}

void TButtonAnim::MostrarCaption()
{
    // "&" marks the access key, as the caption was typed.
    setText(DeWin1252(Caption()));
}

void TButtonAnim::AplicarFuente()
{
    setFont(FuenteQt(Fuente()));
}

// Copies name, caption and font into a modal dialog and back after acceptance; cancelling leaves
// the button as it was.
void TButtonAnim::MostrarPropiedadesControl()
{
    TFormPropBoton dialogo(this);
    dialogo.EditNombre->setText(DeWin1252(Nombre()));
    dialogo.EditTexto->setText(DeWin1252(Caption()));
    dialogo.SetFuente(font());
    // Set up before exec, which does not return until the dialog closes.
    AceptarConNombreValido(dialogo, *dialogo.BtnAceptar, *dialogo.EditNombre, *this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    SetNombre(AWin1252(dialogo.EditNombre->text()));
    SetCaption(AWin1252(dialogo.EditTexto->text()));
    // The current font goes along with the chosen one, as the stored kind of font is not a QFont
    // and has to be made from both.
    SetFuente(FuenteEtiqueta(dialogo.Fuente(), Fuente()));
    ImplICustomAnim().Cambiar();
}

// The dialog works on datos, filled from the button and copied back only on acceptance. The dialog
// merely borrows it, so datos is declared first and outlives it.
void TButtonAnim::MostrarPropiedadesAnimacion()
{
    TDatosInterfazPropAnimacionBoton datos;
    CargarPropiedadesAnimacion(datos);
    TFormPropAnimacionBoton dialogo(window());
    dialogo.SetDatos(&datos);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    DescargarPropiedadesAnimacion(datos);
    ImplICustomAnim().Cambiar();
}
