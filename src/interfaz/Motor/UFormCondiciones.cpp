/*
 * Shows a set of simulation conditions in a dialog and takes the edited values back once they pass
 * the checks. SetCondiciones assigns the caller's values to an object held by the dialog, and
 * MostrarCondiciones puts them in the controls. On accepting, TomarCondiciones settles the texts
 * being typed, builds a separate proposal from the controls and checks it, and only then writes to
 * the held object. A refusal at any step leaves that object unchanged and the dialog open. The
 * caller's own conditions are never written here, so it has to read the result from Condiciones.
 */
#include "Motor/UFormCondiciones.h"

#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UReglasSpinEdit.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <iterator>

namespace {

// The dialog has no topic of its own: its help opens the help file's contents.
constexpr int kContextoAyuda = 1000;

QGroupBox* Grupo(QWidget* Padre, const char* Nombre, const QString& Titulo, const QRect& Lugar)
{
    auto* grupo = new QGroupBox(Titulo, Padre);
    grupo->setObjectName(QString::fromLatin1(Nombre));
    grupo->setGeometry(Lugar);
    return grupo;
}

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto, const QRect& Lugar)
{
    auto* etiqueta = new QLabel(Texto, Padre);
    etiqueta->setObjectName(QString::fromLatin1(Nombre));
    etiqueta->setGeometry(Lugar);
    return etiqueta;
}

/// A spin edit at Lugar; a step has 0 as its minimum, the times none.
TTRVSpinEdit* Spin(QWidget* Padre, const char* Nombre, const QRect& Lugar, double Incremento,
                   bool MinimoCero)
{
    auto* spin = new TTRVSpinEdit(Padre);
    spin->setObjectName(QString::fromLatin1(Nombre));
    spin->setGeometry(Lugar);
    spin->SetIncrement(Incremento);
    // Without this branch no minimum is enabled here, so times may go below zero.
    if (MinimoCero) {
        spin->SetMinValue(0);
        spin->SetMinEnabled(true);
    }
    return spin;
}

QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto, const QRect& Lugar)
{
    auto* boton = new QPushButton(Texto, Padre);
    boton->setObjectName(QString::fromLatin1(Nombre));
    boton->setGeometry(Lugar);
    return boton;
}

} // namespace

TFCondiciones::TFCondiciones(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FCondiciones"));
    setWindowTitle(QStringLiteral("Condiciones de Simulación"));
    // The places below are laid out for this size: the right-hand boxes (208 + 232) and the last
    // button (360 + 80) both end at 440, leaving a margin of 8.
    setFixedSize(448, 220);

    GBTiempo =
        Grupo(this, "GBTiempo", QStringLiteral("Tiempo de Simulación"), QRect(8, 8, 193, 76));
    SETiempoInicial = Spin(GBTiempo, "SETiempoInicial", QRect(96, 18, 81, 20), 1, false);
    // Etiqueta returns the label so that its buddy can be set at once: the letter after & then
    // moves the focus to the spin edit.
    Etiqueta(GBTiempo, "STTiempoInicial", QStringLiteral("Tiempo I&nicial "), QRect(8, 20, 88, 16))
        ->setBuddy(SETiempoInicial);
    SETiempoFinal = Spin(GBTiempo, "SETiempoFinal", QRect(96, 44, 81, 20), 1, false);
    Etiqueta(GBTiempo, "STTiempoFinal", QStringLiteral("Tiempo &Final"), QRect(8, 46, 86, 16))
        ->setBuddy(SETiempoFinal);

    GBIntegracion =
        Grupo(this, "GBIntegracion", QStringLiteral("Integración"), QRect(8, 92, 193, 84));
    SEPaso = Spin(GBIntegracion, "SEPaso", QRect(56, 24, 121, 20), 0.1, true);
    Etiqueta(GBIntegracion, "STPaso", QStringLiteral("&Paso"), QRect(8, 26, 46, 16))
        ->setBuddy(SEPaso);
    CBMetodo = new QComboBox(GBIntegracion);
    CBMetodo->setObjectName(QStringLiteral("CBMetodo"));
    CBMetodo->setGeometry(56, 52, 121, 22);
    // Positions are the ordinals of TMetodoIntegracion.
    CBMetodo->addItems({QStringLiteral("Euler"), QStringLiteral("Runge Kutta 2"),
                        QStringLiteral("Runge Kutta 3"), QStringLiteral("Runge Kutta 4")});
    // Adding items to an empty combo box selects the first, which would show Euler as if chosen.
    // Propuesta relies on -1 to tell that no method was picked.
    CBMetodo->setCurrentIndex(-1);
    Etiqueta(GBIntegracion, "STMetodo", QStringLiteral("&Método"), QRect(8, 55, 46, 16))
        ->setBuddy(CBMetodo);

    GBPuntoQuiebra =
        Grupo(this, "GBPuntoQuiebra", QStringLiteral("Puntos de quiebra del simulador"),
              QRect(208, 8, 232, 76));
    SinPQ = new QRadioButton(QStringLiteral("Sin Punto de parada"), GBPuntoQuiebra);
    SinPQ->setObjectName(QStringLiteral("SinPQ"));
    SinPQ->setGeometry(8, 20, 216, 20);
    SinPQ->setChecked(true);
    ConPQ = new QRadioButton(QStringLiteral("Punto de parada en:"), GBPuntoQuiebra);
    ConPQ->setObjectName(QStringLiteral("ConPQ"));
    ConPQ->setGeometry(8, 48, 150, 20);
    PQen = Spin(GBPuntoQuiebra, "PQen", QRect(160, 48, 60, 20), 0.1, false);
    // An update of the time selects "Punto de parada en:", so the user need not click the radio
    // button as well.
    PQen->SetOnUpdate([this](TTRVSpinEdit&) { SeleccionarPuntoQuiebra(); });

    GBGrabacion = Grupo(this, "GBGrabacion", QStringLiteral("Grabacion"), QRect(208, 92, 232, 84));
    ESTiempoGrabacion = Spin(GBGrabacion, "ESTiempoGrabacion", QRect(96, 24, 81, 20), 1, false);
    Etiqueta(GBGrabacion, "STTiempoGrabacion", QStringLiteral("Tiempo I&nicial "),
             QRect(8, 26, 88, 16))
        ->setBuddy(ESTiempoGrabacion);
    ESPasoGrabacion = Spin(GBGrabacion, "ESPasoGrabacion", QRect(96, 55, 81, 20), 0.1, true);
    Etiqueta(GBGrabacion, "STPasoGrabacion", QStringLiteral("&Paso"), QRect(8, 57, 86, 16))
        ->setBuddy(ESPasoGrabacion);

    BBAceptar = Boton(this, "BBAceptar", QStringLiteral("&Aceptar"), QRect(184, 186, 80, 26));
    BBAceptar->setDefault(true);
    connect(BBAceptar, &QPushButton::clicked, this, [this] { BBAceptarClick(); });
    BBCancelar = Boton(this, "BBCancelar", QStringLiteral("&Cancelar"), QRect(272, 186, 80, 26));
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);
    BBAyuda = Boton(this, "BBAyuda", QStringLiteral("Ay&uda"), QRect(360, 186, 80, 26));
    FijarContextoAyuda(this, kContextoAyuda, BBAyuda);

    // Each neighbouring pair is chained in turn, so the array's order is the tab order. It starts
    // at the step, not at the first box of the window.
    QWidget* orden[] = {SEPaso,     CBMetodo, SETiempoInicial,   SETiempoFinal,   SinPQ,
                        ConPQ,      PQen,     ESTiempoGrabacion, ESPasoGrabacion, BBAceptar,
                        BBCancelar, BBAyuda};
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    SEPaso->setFocus();
    AjustarAlTexto();
}

TFCondiciones::~TFCondiciones()
{
    Liberar();
}

// FPropias owns the object and FCondiciones only points to it. A second call destroys the earlier
// object, so pointers to that one must not be kept.
TCondiciones* TFCondiciones::CrearCondiciones()
{
    FPropias = std::make_unique<TCondiciones>();
    return FPropias.get();
}

void TFCondiciones::LiberarCondiciones()
{
    FPropias.reset();
}

// Clears the pointer before the object goes, so FCondiciones is not left dangling; a second call
// finds null and returns.
void TFCondiciones::Liberar()
{
    if (FCondiciones == nullptr)
        return;
    FCondiciones = nullptr;
    LiberarCondiciones();
}

// Creates the object on first use, so callers always get a valid reference. After Liberar, the
// next call starts again with a new object.
TCondiciones& TFCondiciones::Condiciones()
{
    if (FCondiciones == nullptr)
        FCondiciones = CrearCondiciones();
    return *FCondiciones;
}

// Shares the creation on first use, so even a const call may allocate the object.
const TCondiciones& TFCondiciones::Condiciones() const
{
    return const_cast<TFCondiciones*>(this)->Condiciones();
}

void TFCondiciones::SetCondiciones(const TCondiciones& Valor)
{
    Condiciones().Asignar(Valor);
    MostrarCondiciones();
}

void TFCondiciones::MostrarCondiciones()
{
    ESPasoGrabacion->SetValue(Condiciones().PasoGrabacion());
    ESTiempoGrabacion->SetValue(Condiciones().TiempoInicialGrabacion());
    SEPaso->SetValue(Condiciones().Paso());
    // A break point of 0.0 stands for none: 2.5 selects ConPQ, 0.0 selects SinPQ.
    if (Condiciones().PuntoQuiebra() != 0.0)
        ConPQ->setChecked(true);
    else
        SinPQ->setChecked(true);
    const int metodo = static_cast<int>(Condiciones().Metodo());
    // A method beyond the four listed leaves the combo box as it was.
    if (metodo < CBMetodo->count())
        CBMetodo->setCurrentIndex(metodo);
    PQen->SetValue(Condiciones().PuntoQuiebra());
    SETiempoInicial->SetValue(Condiciones().TiempoInicial());
    SETiempoFinal->SetValue(Condiciones().TiempoFinal());
}

void TFCondiciones::SeleccionarPuntoQuiebra()
{
    ConPQ->setChecked(true);
}

// Starts from a copy of the held conditions, so whatever is not set below keeps its present value.
// The held object itself is not changed.
TCondiciones TFCondiciones::Propuesta() const
{
    TCondiciones propuesta(Condiciones());
    propuesta.SetTiempoInicial(SETiempoInicial->Value());
    propuesta.SetTiempoFinal(SETiempoFinal->Value());
    propuesta.SetPaso(SEPaso->Value());
    // With SinPQ checked the time left in PQen is ignored and 0.0 goes in, the value
    // MostrarCondiciones reads as no break point.
    propuesta.SetPuntoQuiebra(SinPQ->isChecked() ? 0.0 : PQen->Value());
    propuesta.SetTiempoInicialGrabacion(ESTiempoGrabacion->Value());
    propuesta.SetPasoGrabacion(ESPasoGrabacion->Value());
    // With no method chosen (conditions never set) the copy keeps its own.
    const int metodo = CBMetodo->currentIndex();
    // An index of -1 lies below mi_Euler and is skipped.
    if (metodo >= mi_Euler && metodo <= mi_RK4)
        propuesta.SetMetodo(static_cast<TMetodoIntegracion>(metodo));
    return propuesta;
}

bool TFCondiciones::TextosAceptados()
{
    // The spin edit being typed in takes its value now, and so does a box left holding a text it
    // refused: such a text keeps the dialog open with the user in that box, rather than closing
    // it with a value the box does not show.
    QWidget* foco = focusWidget();
    QList<TTRVSpinEdit*> spins = findChildren<TTRVSpinEdit*>();
    // The box with the focus is checked first, so if several texts are refused the user stays
    // where they were typing.
    std::stable_partition(spins.begin(), spins.end(),
                          [foco](const TTRVSpinEdit* S) { return foco && S->isAncestorOf(foco); });
    for (TTRVSpinEdit* spin : spins) {
        const bool escribiendo = foco && spin->isAncestorOf(foco);
        // A box without the focus whose text already matches its value needs no check; the focused
        // one is validated in any case.
        if (!escribiendo &&
            spin->GetText() == QString::fromLatin1(NumeroSpinEditATexto(spin->Value())))
            continue;
        // A true result means the text was refused: the focus goes to that box and the remaining
        // ones are not looked at.
        if (spin->ValidateText()) {
            spin->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// Returns true only when the conditions were stored. The texts must be settled first, because
// Propuesta reads the values of the spin edits and not their texts.
bool TFCondiciones::TomarCondiciones()
{
    if (!TextosAceptados())
        return false;
    BBAceptar->setFocus(); // and shows it as leaving the box does
    const TCondiciones propuesta = Propuesta();
    // Zero means no error; another code is shown as a message and the dialog stays open.
    if (const int codigo = ErrorEnCondiciones(propuesta)) {
        MostrarError(static_cast<uint16_t>(codigo), "");
        return false;
    }
    // The question is put only for a proposal without errors, and answering no returns to the
    // dialog with nothing stored.
    if (RequiereConfirmacion(propuesta) && !PuertoMensajes().Preguntar(TextoMensaje(1003)))
        return false;
    // The order in which a listener of the copy sees the values arrive.
    Condiciones().SetPasoGrabacion(propuesta.PasoGrabacion());
    Condiciones().SetTiempoInicialGrabacion(propuesta.TiempoInicialGrabacion());
    Condiciones().SetPaso(propuesta.Paso());
    Condiciones().SetPuntoQuiebra(propuesta.PuntoQuiebra());
    Condiciones().SetMetodo(propuesta.Metodo());
    // Shows the stored break point, so with SinPQ checked a time left in the box gives way to 0.
    PQen->SetValue(Condiciones().PuntoQuiebra());
    Condiciones().SetTiempoInicial(propuesta.TiempoInicial());
    Condiciones().SetTiempoFinal(propuesta.TiempoFinal());
    return true;
}

// Closes with the accepted result only after the values are stored; otherwise the dialog stays
// open for correction.
void TFCondiciones::BBAceptarClick()
{
    if (TomarCondiciones())
        accept();
}
