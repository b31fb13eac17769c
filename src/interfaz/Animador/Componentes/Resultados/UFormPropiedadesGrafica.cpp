/*
 * Builds the property dialogs of a chart's axis, of the whole chart and of one series, with the
 * colour button they share. The axis dialog gathers its controls into a new TEje on request, the
 * chart dialog writes each edit into its own RPropiedades, and the series dialog writes straight
 * into the caller's object. In each of them FCargando is on while the controls are filled, so that
 * loading is not taken for an edit. The chart dialog opens the axis dialog on one of its three
 * axes and copies the result back only when accepted.
 */
#include "Animador/Componentes/Resultados/UFormPropiedadesGrafica.h"

#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UTextoQt.h"
#include "Principal/UCombos.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kContextoAyudaGrafica = 1061;

// A stored colour with no valid Qt equivalent is shown as the window's background, so the swatch
// and the colour dialog have something to start from.
QColor ColorMostrado(TColor Color, const QWidget& W)
{
    const QColor c = TGrafica::ColorQt(Color);
    return c.isValid() ? c : W.palette().color(QPalette::Window);
}

// Red goes in the lowest byte, then green, then blue; alpha is dropped. Red 255, green 128 and
// blue 0 give 0x0080FF.
TColor ColorGuardado(const QColor& C)
{
    return static_cast<TColor>(C.red()) | static_cast<TColor>(C.green()) << 8 |
           static_cast<TColor>(C.blue()) << 16;
}

// Returns the same pointer with its own type, so a control can be created, named and assigned in
// one expression.
template <class T> T* Nombrado(T* W, const char* Nombre)
{
    W->setObjectName(QString::fromLatin1(Nombre));
    return W;
}

// Texto holds Windows-1252 bytes, which is why accented letters are written as escapes. The label
// becomes the buddy of its control.
QLabel* Etiqueta(QWidget* Padre, const char* Texto, QWidget* Companero)
{
    auto* l = new QLabel(DeWin1252(Texto), Padre);
    l->setBuddy(Companero);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TBotonColor::TBotonColor(QWidget* Padre, const char* Nombre, const QString& Texto)
    : QPushButton(Texto, Padre)
{
    setObjectName(QString::fromLatin1(Nombre));
    // In a dialog a push button is otherwise auto-default, and Enter with the focus on it would
    // open the colour choice instead of pressing the dialog's default button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Elegir(); });
    SetColor(0);
}

// Stores the colour and redraws the icon without calling FAlCambiar, so the dialogs can load
// colours with it and raise no change. The swatch follows the font: a height of 16 gives 32 by 16
// pixels.
void TBotonColor::SetColor(TColor Color)
{
    FColor = Color;
    const int lado = fontMetrics().height();
    QPixmap p(lado * 2, lado);
    p.fill(ColorMostrado(Color, *this));
    QPainter pintor(&p);
    pintor.setPen(palette().color(QPalette::WindowText));
    pintor.drawRect(p.rect().adjusted(0, 0, -1, -1));
    // The painter must let go of the pixmap before the icon takes a copy of it.
    pintor.end();
    setIcon(QIcon(p));
    setIconSize(p.size());
}

// An empty optional means cancelled, from the replacement chooser as well as from Qt's dialog,
// which signals it with an invalid colour. The stored colour then stays, even one that could only
// be shown as the background.
void TBotonColor::Elegir()
{
    std::optional<TColor> c;
    if (FElegir) {
        c = FElegir(this, FColor);
    } else {
        const QColor q = QColorDialog::getColor(ColorMostrado(FColor, *this), this);
        if (q.isValid())
            c = ColorGuardado(q);
    }
    if (!c)
        return;
    // Set before the notice goes out: the axis dialog's listeners ignore the argument, and whoever
    // they notify reads the colour back from the button through Eje.
    SetColor(*c);
    if (FAlCambiar)
        FAlCambiar(*c);
}

// ---------------------------------------------------------------------------------------------

TFormPropiedadesEjes::TFormPropiedadesEjes(QWidget* Padre) : QDialog(Padre)
{
    // The signals are connected only after all the controls exist, and the first SetEje comes
    // last, so the enabled state of the limits matches the check box before the dialog is shown.
    setObjectName(QStringLiteral("FormPropiedadesEjes"));
    setWindowTitle(QStringLiteral("Propiedades del Eje"));
    auto* capas = new QVBoxLayout(this);
    auto* arriba = new QGridLayout();
    edTitulo = Nombrado(new QLineEdit(this), "edTitulo");
    edTitulo->setMaxLength(TEje::kMaxTitulo);
    arriba->addWidget(Etiqueta(this, "T\xEDtulo del Eje", edTitulo), 0, 0);
    arriba->addWidget(edTitulo, 0, 1);
    // The literal is cut after the escape because c is a hexadecimal digit and would be read as
    // part of it. The same holds for the words cut before an f in the chart dialog.
    chVerCuadricula = Nombrado(new QCheckBox(DeWin1252("Ver Cuadr\xED"
                                                       "cula"),
                                             this),
                               "chVerCuadricula");
    arriba->addWidget(chVerCuadricula, 1, 0, 1, 2);
    btColorCuadricula = new TBotonColor(this, "btColorCuadricula");
    arriba->addWidget(Etiqueta(this,
                               "Color de la Cuadr\xED"
                               "cula",
                               btColorCuadricula),
                      2, 0);
    arriba->addWidget(btColorCuadricula, 2, 1, Qt::AlignLeft);
    capas->addLayout(arriba);

    auto* medio = new QHBoxLayout();
    auto* linea = Nombrado(new QGroupBox(QStringLiteral("Linea"), this), "GBLinea");
    auto* gl = new QGridLayout(linea);
    btColorLinea = new TBotonColor(linea, "btColorLinea");
    gl->addWidget(Etiqueta(linea, "Color", btColorLinea), 0, 0);
    gl->addWidget(btColorLinea, 0, 1, Qt::AlignLeft);
    PWcSector = Nombrado(new Tpenwidthcombo(linea), "PWcSector");
    // Room for the thickest sample line and the arrow.
    PWcSector->setMinimumWidth(fontMetrics().averageCharWidth() * 12);
    gl->addWidget(Etiqueta(linea, "Grosor", PWcSector), 1, 0);
    gl->addWidget(PWcSector, 1, 1);
    medio->addWidget(linea);

    auto* escala = Nombrado(new QGroupBox(QStringLiteral("Escala"), this), "GBEscala");
    auto* ge = new QGridLayout(escala);
    chAutoEscala = Nombrado(new QCheckBox(QStringLiteral("AutoEscala"), escala), "chAutoEscala");
    ge->addWidget(chAutoEscala, 0, 0, 1, 2);
    SEMinimo = Nombrado(new TTRVSpinEdit(escala), "SEMinimo");
    SEMaximo = Nombrado(new TTRVSpinEdit(escala), "SEMaximo");
    for (TTRVSpinEdit* s : {SEMinimo, SEMaximo}) {
        s->SetIncrement(1.0);
        // With both limits off the boxes accept negative and very large numbers; the one check on
        // them is the comparison in Aceptar.
        s->SetMinEnabled(false);
        s->SetMaxEnabled(false);
        s->SetOnUpdate([this](TTRVSpinEdit&) { NotificarCambio(); });
    }
    LMinimo = Nombrado(Etiqueta(escala, "M\xEDnimo", SEMinimo), "LMinimo");
    LMaximo = Nombrado(Etiqueta(escala, "M\xE1ximo", SEMaximo), "LMaximo");
    ge->addWidget(LMinimo, 1, 0);
    ge->addWidget(SEMinimo, 1, 1);
    ge->addWidget(LMaximo, 2, 0);
    ge->addWidget(SEMaximo, 2, 1);
    medio->addWidget(escala, 1);
    capas->addLayout(medio);

    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    FlatButton2 = Nombrado(new QPushButton(QStringLiteral("&Aceptar"), this), "FlatButton2");
    FlatButton2->setDefault(true);
    BBCerrar = Nombrado(new QPushButton(QStringLiteral("&Cancelar"), this), "BBCerrar");
    botones->addWidget(FlatButton2);
    botones->addWidget(BBCerrar);
    capas->addLayout(botones);

    connect(edTitulo, &QLineEdit::textChanged, this, [this] { NotificarCambio(); });
    connect(chVerCuadricula, &QCheckBox::toggled, this, [this] { NotificarCambio(); });
    connect(chAutoEscala, &QCheckBox::toggled, this, [this] { AutoEscalaClick(); });
    connect(PWcSector, &QComboBox::currentIndexChanged, this, [this] { NotificarCambio(); });
    btColorCuadricula->SetAlCambiar([this](TColor) { NotificarCambio(); });
    btColorLinea->SetAlCambiar([this](TColor) { NotificarCambio(); });
    connect(FlatButton2, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(BBCerrar, &QPushButton::clicked, this, &QDialog::reject);
    SetEje(TEje{});
    adjustSize();
}

void TFormPropiedadesEjes::SetElegirColor(const TElegirColor& F)
{
    btColorCuadricula->SetElegirColor(F);
    btColorLinea->SetElegirColor(F);
}

// Listeners receive the dialog itself and can call Eje for the state at that moment, before
// anything is accepted. Without a listener, or while loading, nothing happens.
void TFormPropiedadesEjes::NotificarCambio()
{
    if (FCambio && !FCargando)
        FCambio(*this);
}

// The limits and their labels are only disabled under the automatic scale. Their numbers stay in
// the boxes, and Eje still returns them.
void TFormPropiedadesEjes::AutoEscalaClick()
{
    const bool manual = !chAutoEscala->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{SEMinimo, SEMaximo, LMinimo, LMaximo})
        w->setEnabled(manual);
    NotificarCambio();
}

// Built from the controls alone: nothing is remembered from the last SetEje, so a value the
// controls could not show does not come back. The title is cut again after conversion, as the
// edit's own limit counts characters and not bytes.
TEje TFormPropiedadesEjes::Eje() const
{
    TEje e;
    e.Titulo = AWin1252(edTitulo->text()).substr(0, TEje::kMaxTitulo);
    e.VerCuadricula = chVerCuadricula->isChecked();
    e.AutoEscala = chAutoEscala->isChecked();
    e.Color = btColorLinea->Color();
    e.ColorCuadricula = btColorCuadricula->Color();
    e.Grosor = PWcSector->Selection();
    e.Maximo = SEMaximo->Value();
    e.Minimo = SEMinimo->Value();
    return e;
}

void TFormPropiedadesEjes::SetEje(const TEje& Value)
{
    FCargando = true;
    edTitulo->setText(DeWin1252(Value.Titulo));
    chVerCuadricula->setChecked(Value.VerCuadricula);
    chAutoEscala->setChecked(Value.AutoEscala);
    // Called directly because toggled is emitted only when the check state really changes; loading
    // the same state again would otherwise not set the limits' enabled state. Its notice is held
    // back by FCargando.
    AutoEscalaClick();
    btColorCuadricula->SetColor(Value.ColorCuadricula);
    btColorLinea->SetColor(Value.Color);
    // Widths from 1 to 10 are selected as they are and all others become 0: 10 stays 10, 11 gives
    // 0.
    PWcSector->SetSelection(
        static_cast<int8_t>(Value.Grosor >= 1 && Value.Grosor <= 10 ? Value.Grosor : 0));
    SEMaximo->SetValue(Value.Maximo);
    SEMinimo->SetValue(Value.Minimo);
    FCargando = false;
}

// Only a maximum below the minimum is refused, leaving the dialog open: 5 and 5 pass, a minimum of
// 10 with a maximum of 5 does not.
void TFormPropiedadesEjes::Aceptar()
{
    // Refused with the automatic scale too: the numbers are stored and come back when the
    // modeller switches it off.
    if (SEMaximo->Value() < SEMinimo->Value()) {
        MostrarMensaje(kErrorEscalas, true);
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------------------------

TFormPropiedadesGrafica::TFormPropiedadesGrafica(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    // RPropiedades is the real state of this dialog and the controls are a view of it. Each
    // connection below writes one field, so fields that are not touched keep the value they were
    // loaded with.
    setObjectName(QStringLiteral("FormPropiedadesGrafica"));
    setWindowTitle(DeWin1252("Propiedades de la Gr\xE1"
                             "fica"));
    auto* capas = new QGridLayout(this);

    auto* grafica = Nombrado(new QGroupBox(DeWin1252("Gr\xE1"
                                                     "fica"),
                                           this),
                             "GBGrafica");
    auto* gg = new QGridLayout(grafica);
    EdTitulo = Nombrado(new QLineEdit(grafica), "EdTitulo");
    EdTitulo->setMaxLength(40);
    gg->addWidget(Etiqueta(grafica,
                           "T\xEDtulo de la gr\xE1"
                           "fica",
                           EdTitulo),
                  0, 0, 1, 2);
    gg->addWidget(EdTitulo, 1, 0, 1, 2);
    RadioButton2 =
        Nombrado(new QRadioButton(QStringLiteral("Permitir hacer zoom"), grafica), "RadioButton2");
    RadioButton1 =
        Nombrado(new QRadioButton(QStringLiteral("Permitir Rotar"), grafica), "RadioButton1");
    gg->addWidget(RadioButton2, 2, 0);
    gg->addWidget(RadioButton1, 2, 1);
    CBVista = Nombrado(new QCheckBox(QStringLiteral("Vista 3D"), grafica), "CBVista");
    gg->addWidget(CBVista, 3, 0);
    SEPorcen = Nombrado(new QSpinBox(grafica), "SEPorcen");
    // Values outside this range are clamped in the box only; the loaded number stays in
    // RPropiedades until the user changes the box.
    SEPorcen->setRange(1, 100);
    auto* porc = new QHBoxLayout();
    porc->addWidget(Etiqueta(grafica, "% de la vista 3D", SEPorcen));
    porc->addWidget(SEPorcen);
    gg->addLayout(porc, 3, 1);
    capas->addWidget(grafica, 0, 0, 1, 2);

    auto* fondo = Nombrado(new QGroupBox(QStringLiteral("Fondo"), this), "GBFondo");
    auto* gf = new QGridLayout(fondo);
    RBUnColor = Nombrado(new QRadioButton(QStringLiteral("Un Color"), fondo), "RBUnColor");
    RBDegradado = Nombrado(new QRadioButton(QStringLiteral("Degradado"), fondo), "RBDegradado");
    SBUnColor = new TBotonColor(fondo, "SBUnColor");
    SBSegColor = new TBotonColor(fondo, "SBSegColor");
    gf->addWidget(RBUnColor, 0, 0);
    gf->addWidget(SBUnColor, 0, 1, Qt::AlignLeft);
    gf->addWidget(RBDegradado, 1, 0);
    gf->addWidget(SBSegColor, 1, 1, Qt::AlignLeft);
    CBTipo = Nombrado(new QComboBox(fondo), "CBTipo");
    // In the order of the stored directions; 5 and 6 name the corner the chart draws from.
    for (const char* t : {"De arriba a abajo", "De abajo a arriba", "De izquierda a derecha",
                          "De derecha a izquierda", "Desde el centro", "De Arriba a la izquierda",
                          "De Abajo a la izquierda"})
        CBTipo->addItem(DeWin1252(t));
    gf->addWidget(Etiqueta(fondo, "Tipo", CBTipo), 2, 0);
    gf->addWidget(CBTipo, 2, 1);
    capas->addWidget(fondo, 1, 0);

    auto* paredes = Nombrado(new QGroupBox(QStringLiteral("Paredes"), this), "GBParedes");
    auto* gp = new QGridLayout(paredes);
    SBIzq = new TBotonColor(paredes, "SBIzq");
    SBFon = new TBotonColor(paredes, "SBFon");
    SBAb = new TBotonColor(paredes, "SBAb");
    int fila = 0;
    for (auto [b, t] : {std::pair{SBIzq, "Izquierda"}, {SBFon, "Fondo"}, {SBAb, "Abajo"}}) {
        gp->addWidget(Etiqueta(paredes, t, b), fila, 0);
        gp->addWidget(b, fila++, 1, Qt::AlignLeft);
    }
    capas->addWidget(paredes, 1, 1);

    auto* ejes = new QHBoxLayout();
    int k = 0;
    for (const char* t : {"Ejes X", "Ejes Y", "Ejes Z"}) {
        auto* g = new QGroupBox(QString::fromLatin1(t), this);
        g->setObjectName(QStringLiteral("GBEje%1").arg(k));
        auto* l = new QHBoxLayout(g);
        auto* b = new QPushButton(QStringLiteral("Propiedades"), g);
        // The numbering starts at 2, giving FlatButton2 to FlatButton4 for X, Y and Z, because
        // FlatButton1 is the help button below.
        b->setObjectName(QStringLiteral("FlatButton%1").arg(k + 2));
        b->setAutoDefault(false);
        l->addWidget(b);
        ejes->addWidget(g);
        (k == 0 ? FlatButton2 : k == 1 ? FlatButton3 : FlatButton4) = b;
        ++k;
    }
    capas->addLayout(ejes, 2, 0, 1, 2);

    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    BBCerrar = Nombrado(new QPushButton(QStringLiteral("&Cerrar"), this), "BBCerrar");
    BBCerrar->setDefault(true);
    FlatButton1 = Nombrado(new QPushButton(QStringLiteral("&Ayuda"), this), "FlatButton1");
    FlatButton1->setAutoDefault(false);
    botones->addWidget(BBCerrar);
    botones->addWidget(FlatButton1);
    capas->addLayout(botones, 3, 0, 1, 2);

    // Wraps a field assignment into a slot that accepts and ignores whatever arguments the signal
    // brings. The field is written before the notice, so a listener reading the properties finds
    // the new value.
    auto campo = [this](auto Accion) {
        return [this, Accion](auto&&...) {
            if (FCargando)
                return;
            Accion();
            NotificarCambio();
        };
    };
    connect(EdTitulo, &QLineEdit::textChanged, this,
            campo([this] { RPropiedades.TituloGrafica = AWin1252(EdTitulo->text()); }));
    connect(CBVista, &QCheckBox::toggled, this,
            campo([this] { RPropiedades.Vista3D = CBVista->isChecked(); }));
    connect(SEPorcen, &QSpinBox::valueChanged, this,
            campo([this] { RPropiedades.Porc3D = SEPorcen->value(); }));
    // activated comes only from a choice made by the user, unlike the change signals above, so
    // setCurrentIndex while loading does not raise it. The list index is the stored direction
    // itself.
    connect(CBTipo, &QComboBox::activated, this, campo([this] {
                if (CBTipo->currentIndex() >= 0 && CBTipo->currentIndex() <= 6)
                    RPropiedades.TipoDegradado = static_cast<uint8_t>(CBTipo->currentIndex());
            }));
    // The second colour's button is updated before the loading check, so it follows the choice
    // during loading as well, while the field and the notice are left alone.
    auto tipoFondo = [this] {
        SBSegColor->setEnabled(!RBUnColor->isChecked());
        if (FCargando)
            return;
        RPropiedades.TipoFondo = RBDegradado->isChecked() ? 1 : 0;
        NotificarCambio();
    };
    // One click toggles both radio buttons. Acting only on the one that becomes checked gives a
    // single notice, and by then Qt has already unchecked the other.
    connect(RBUnColor, &QRadioButton::toggled, this, [tipoFondo](bool Marcado) {
        if (Marcado)
            tipoFondo();
    });
    connect(RBDegradado, &QRadioButton::toggled, this, [tipoFondo](bool Marcado) {
        if (Marcado)
            tipoFondo();
    });
    // RadioButton2 needs no connection: the two are exclusive siblings, so checking it unchecks
    // this one and the toggle writes false.
    connect(RadioButton1, &QRadioButton::toggled, this,
            [this] { RPropiedades.PermitirRotar = RadioButton1->isChecked(); });
    // Ties a button to a field through a member pointer. No loading check is needed, because
    // SetColor does not call this callback; only a colour chosen by the user does.
    auto color = [this](TBotonColor* B, TColor TPropiedadesGrafica::*Campo) {
        B->SetAlCambiar([this, Campo](TColor C) {
            RPropiedades.*Campo = C;
            NotificarCambio();
        });
    };
    color(SBUnColor, &TPropiedadesGrafica::FondoColor);
    color(SBSegColor, &TPropiedadesGrafica::FondoDegradado);
    color(SBIzq, &TPropiedadesGrafica::ParedIzq);
    color(SBFon, &TPropiedadesGrafica::ParedFon);
    color(SBAb, &TPropiedadesGrafica::ParedAba);
    // The axis is passed by reference into RPropiedades, so EditarEje changes it in place.
    connect(FlatButton2, &QPushButton::clicked, this, [this] { EditarEje(RPropiedades.EjeX); });
    connect(FlatButton3, &QPushButton::clicked, this, [this] { EditarEje(RPropiedades.EjeY); });
    connect(FlatButton4, &QPushButton::clicked, this, [this] { EditarEje(RPropiedades.EjeZ); });
    connect(BBCerrar, &QPushButton::clicked, this, &QDialog::accept);
    // Asking for help also closes the dialog as accepted. The edits are already in RPropiedades,
    // so closing loses nothing.
    connect(FlatButton1, &QPushButton::clicked, this, [this] {
        MostrarAyuda(kContextoAyudaGrafica);
        accept();
    });
    FijarContextoAyuda(this, kContextoAyudaGrafica);
    // Gives RPropiedades and the controls a common starting state before the caller loads its own;
    // FCargando keeps it silent.
    SetPropiedades(TPropiedadesGrafica::Nueva());
    adjustSize();
}

void TFormPropiedadesGrafica::SetElegirColor(const TElegirColor& F)
{
    for (TBotonColor* b : {SBUnColor, SBSegColor, SBIzq, SBFon, SBAb})
        b->SetElegirColor(F);
}

// Fills every control with FCargando on, then copies Value once more. The signals raised on the
// way may run handlers, and the second copy overrides whatever they wrote.
void TFormPropiedadesGrafica::SetPropiedades(const TPropiedadesGrafica& Value)
{
    FCargando = true;
    RPropiedades = Value;
    EdTitulo->setText(DeWin1252(Value.TituloGrafica));
    CBVista->setChecked(Value.Vista3D);
    // A stored 150 shows as 100, yet RPropiedades keeps 150 because the change signal is ignored
    // while loading.
    SEPorcen->setValue(Value.Porc3D);
    SBUnColor->SetColor(Value.FondoColor);
    SBSegColor->SetColor(Value.FondoDegradado);
    // A direction above 6 leaves the list with no selection rather than showing a wrong one.
    CBTipo->setCurrentIndex(Value.TipoDegradado <= 6 ? Value.TipoDegradado : -1);
    // Qt ignores unchecking the checked button of an exclusive pair, so for a gradient it is the
    // next line, checking the other button, that turns this one off.
    RBUnColor->setChecked(Value.TipoFondo == 0);
    RBDegradado->setChecked(Value.TipoFondo == 1);
    if (Value.TipoFondo > 1) {
        // Neither choice: both off, as stored.
        RBUnColor->setAutoExclusive(false);
        // Possible only because this button has just left the exclusive group. That also leaves
        // RBDegradado alone in it, and a lone button can be unchecked. Exclusivity returns
        // afterwards, so the user's next click works as usual.
        RBUnColor->setChecked(false);
        RBDegradado->setChecked(false);
        RBUnColor->setAutoExclusive(true);
    }
    // Repeated here because tipoFondo runs only when a button becomes checked, which does not
    // happen if both end up off or the choice was already the same. With both off the second
    // colour stays enabled.
    SBSegColor->setEnabled(!RBUnColor->isChecked());
    SBIzq->SetColor(Value.ParedIzq);
    SBFon->SetColor(Value.ParedFon);
    SBAb->SetColor(Value.ParedAba);
    RadioButton1->setChecked(Value.PermitirRotar);
    RadioButton2->setChecked(!Value.PermitirRotar);
    // Loading writes nothing back: a value the controls cannot show stays as it was.
    RPropiedades = Value;
    FCargando = false;
}

void TFormPropiedadesGrafica::NotificarCambio()
{
    if (FCambio && !FCargando)
        FCambio(*this);
}

// Eje refers to one of the axes in RPropiedades. The inner dialog works on its own controls, so
// cancelling leaves the axis untouched, and accepting replaces it whole and gives one notice.
// FEditarEje, when set, takes the dialog's place and returns an empty optional to cancel.
void TFormPropiedadesGrafica::EditarEje(TEje& Eje)
{
    std::optional<TEje> nuevo;
    if (FEditarEje) {
        nuevo = FEditarEje(this, Eje);
    } else {
        TFormPropiedadesEjes f(this);
        f.SetEje(Eje);
        if (f.exec() == QDialog::Accepted)
            nuevo = f.Eje();
    }
    if (nuevo) {
        Eje = *nuevo;
        NotificarCambio();
    }
}

// ---------------------------------------------------------------------------------------------

TFormPropiedadesSerie::TFormPropiedadesSerie(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    // The controls have no state of their own to hand back: every edit goes through Cambiar into
    // the borrowed series object. Until SetPropiedades supplies one, edits change nothing.
    setObjectName(QStringLiteral("FormPropiedadesSerie"));
    setWindowTitle(QStringLiteral("Propiedades de la Serie"));
    auto* capas = new QVBoxLayout(this);
    auto* serie = Nombrado(new QGroupBox(QStringLiteral("Serie"), this), "GBSerie");
    auto* gs = new QGridLayout(serie);
    EdTitulo = Nombrado(new QLineEdit(serie), "EdTitulo");
    EdTitulo->setMaxLength(20);
    gs->addWidget(Etiqueta(serie, "T\xEDtulo", EdTitulo), 0, 0);
    gs->addWidget(EdTitulo, 0, 1);
    SBColor = new TBotonColor(serie, "SBColor");
    gs->addWidget(Etiqueta(serie, "Color", SBColor), 1, 0);
    gs->addWidget(SBColor, 1, 1, Qt::AlignLeft);
    CBBordeSerie = Nombrado(new QCheckBox(QStringLiteral("Ocultar borde de la serie "), serie),
                            "CBBordeSerie");
    gs->addWidget(CBBordeSerie, 2, 0, 1, 2);
    capas->addWidget(serie);

    auto* marcas = Nombrado(new QGroupBox(QStringLiteral("Marcas"), this), "GBMarcas");
    auto* gm = new QGridLayout(marcas);
    CBMarcas = Nombrado(new QCheckBox(QStringLiteral("Ver Marcas"), marcas), "CBMarcas");
    gm->addWidget(CBMarcas, 0, 0, 1, 2);
    SBColorM = new TBotonColor(marcas, "SBColorM");
    gm->addWidget(Etiqueta(marcas, "Color", SBColorM), 1, 0);
    gm->addWidget(SBColorM, 1, 1, Qt::AlignLeft);
    CBTransparente =
        Nombrado(new QCheckBox(QStringLiteral("Transparente"), marcas), "CBTransparente");
    gm->addWidget(CBTransparente, 2, 0, 1, 2);
    capas->addWidget(marcas);

    auto* puntos = Nombrado(new QGroupBox(QStringLiteral("Puntos"), this), "GBPuntos");
    GBPuntos = puntos;
    auto* gp = new QGridLayout(puntos);
    CBVerPuntos = Nombrado(new QCheckBox(QStringLiteral("Ver Puntos"), puntos), "CBVerPuntos");
    CB3D = Nombrado(new QCheckBox(QStringLiteral("Pintar 3D"), puntos), "CB3D");
    gp->addWidget(CBVerPuntos, 0, 0);
    gp->addWidget(CB3D, 0, 1);
    CBEstilo = Nombrado(new QComboBox(puntos), "CBEstilo");
    for (const char* t : {"Rectangulo", "Circulo", "Triangulo", "Triangulo Bajo", "Cruz",
                          "Cruz Diagonal", "Estrella", "Diamante", "Punto Peque\xF1o"})
        CBEstilo->addItem(DeWin1252(t));
    gp->addWidget(Etiqueta(puntos, "Estilo", CBEstilo), 1, 0);
    gp->addWidget(CBEstilo, 1, 1);
    capas->addWidget(puntos);
    // Hidden until SetPropiedades receives a series, which shows it and fits the window again.
    GBPuntos->hide();

    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    BBCerrar = Nombrado(new QPushButton(QStringLiteral("&Cerrar"), this), "BBCerrar");
    BBCerrar->setDefault(true);
    botones->addWidget(BBCerrar);
    capas->addLayout(botones);

    // textEdited reports typing only, so setText while loading does not raise it; the check boxes
    // use toggled, which does fire then, and rely on the check in Cambiar.
    connect(EdTitulo, &QLineEdit::textEdited, this,
            [this] { Cambiar([this] { RPropiedades->SetTitulo(AWin1252(EdTitulo->text())); }); });
    // Each box differs only in the setter it calls. The lambdas capture nothing and so convert to
    // plain function pointers, and the series is looked up at the moment of the click, not when
    // connecting.
    auto caja = [this](QCheckBox* C, void (*Poner)(TPropiedadesSerie&, bool)) {
        connect(C, &QCheckBox::toggled, this,
                [this, Poner](bool V) { Cambiar([this, Poner, V] { Poner(*RPropiedades, V); }); });
    };
    caja(CBBordeSerie, [](TPropiedadesSerie& P, bool V) { P.SetOcultarBordeSerie(V); });
    caja(CBMarcas, [](TPropiedadesSerie& P, bool V) { P.SetVerMarcas(V); });
    caja(CBTransparente, [](TPropiedadesSerie& P, bool V) { P.SetMarcaTrasparente(V); });
    caja(CBVerPuntos, [](TPropiedadesSerie& P, bool V) { P.SetVerPuntos(V); });
    caja(CB3D, [](TPropiedadesSerie& P, bool V) { P.SetPintar3D(V); });
    SBColor->SetAlCambiar([this](TColor C) { Cambiar([this, C] { RPropiedades->SetColor(C); }); });
    SBColorM->SetAlCambiar(
        [this](TColor C) { Cambiar([this, C] { RPropiedades->SetColorMarcas(C); }); });
    connect(CBEstilo, &QComboBox::activated, this, [this](int I) {
        Cambiar([this, I] {
            if (I >= 0 && I <= 8)
                RPropiedades->SetEstilo(static_cast<uint8_t>(I));
        });
    });
    connect(BBCerrar, &QPushButton::clicked, this, &QDialog::accept);
    adjustSize();
}

// The single way for edits to reach the series: it drops them while loading or without a series,
// and otherwise applies them at once and marks the dialog as changed. The mark is set even if the
// new value equals the old one.
template <class F> void TFormPropiedadesSerie::Cambiar(F Accion)
{
    if (FCargando || !RPropiedades)
        return;
    Accion();
    FCambio = true;
}

void TFormPropiedadesSerie::SetElegirColor(const TElegirColor& F)
{
    SBColor->SetElegirColor(F);
    SBColorM->SetElegirColor(F);
}

// Value is borrowed and written to for as long as the dialog is used, so it must outlive that use
// or be replaced. Null detaches the dialog: the controls keep what they showed, but edits go
// nowhere.
void TFormPropiedadesSerie::SetPropiedades(TPropiedadesSerie* Value)
{
    RPropiedades = Value;
    if (!Value)
        return;
    FCargando = true;
    EdTitulo->setText(DeWin1252(Value->Titulo()));
    SBColor->SetColor(Value->Color());
    CBMarcas->setChecked(Value->VerMarcas());
    CBTransparente->setChecked(Value->MarcaTrasparente());
    SBColorM->SetColor(Value->ColorMarcas());
    GBPuntos->show();
    CBVerPuntos->setChecked(Value->VerPuntos());
    CB3D->setChecked(Value->Pintar3D());
    CBBordeSerie->setChecked(Value->OcultarBordeSerie());
    // A style above 8 is shown as the first entry, so 12 appears as Rectangulo. The series keeps
    // its 12 until the user picks a style, as loading writes nothing back.
    CBEstilo->setCurrentIndex(Value->Estilo() >= 1 && Value->Estilo() <= 8 ? Value->Estilo() : 0);
    FCargando = false;
    adjustSize();
}

// The mark starts clean at each showing, so FCambio tells only of edits made since the window last
// appeared.
void TFormPropiedadesSerie::showEvent(QShowEvent* Evento)
{
    TFormBaseCerrar::showEvent(Evento);
    FCambio = false;
}
