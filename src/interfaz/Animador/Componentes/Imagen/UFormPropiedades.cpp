/*
 * Edits how a control moves along two axes, which part of the panel is visible and which point of
 * the control is its origin. SetDatos must come first: it keeps the pointer and fills the fields.
 * An axis's origin and scale are handed to the data as their fields are left, whereas the frame
 * waits in its four edits until Aceptar runs TomarDatos. The small picture is drawn from those
 * edits; a bar dragged in it comes back as text in an edit, passes through SalirMarco's limits and
 * returns to the picture through ActualizarVista.
 */
#include "Animador/Componentes/Imagen/UFormPropiedades.h"

#include "Animador/UDatosUsuarioMovimiento.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UAyudaContextual.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kAgarre = 4; // how near a bar the mouse takes it, in picture pixels

// The clamp keeps the value inside int, since converting an out-of-range double is undefined. In
// the default rounding mode halves go to the even neighbour: 100.5 gives 100 and 101.5 gives 102.
int Redondo(double V)
{
    return static_cast<int>(std::nearbyint(std::clamp(V, -1e9, 1e9)));
}

std::string TextoReal(double V)
{
    return FormatoGeneral(V, 15, -5, 14);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The picture of the panel

TVistaMarco::TVistaMarco(QWidget* Padre) : QWidget(Padre)
{
    setObjectName(QStringLiteral("VistaMarco"));
    setFixedSize(200, 140);
    setMouseTracking(true);
}

// Each side is kept at 1 or more because AVistaX and AVistaY divide by it.
void TVistaMarco::SetTamanoPanel(QSize Tamano)
{
    FPanel = QSize(std::max(1, Tamano.width()), std::max(1, Tamano.height()));
    update();
}

void TVistaMarco::SetControl(QRect Control)
{
    FControl = Control;
    update();
}

// The order stored here is the one LugarBarra relies on when it indexes FMarco with a TBarra, so
// the enum's values and this list must change together.
void TVistaMarco::SetMarco(int Izquierda, int Arriba, int Derecha, int Abajo)
{
    FMarco = {Izquierda, Arriba, Derecha, Abajo};
    update();
}

// Scales from picture to panel. With a panel 800 wide and the picture's 200 pixels, x = 50 gives
// 50 * 800 / 200 = 200; one pixel is then worth 4 panel units, so a drag moves in steps of 4 and
// finer values have to be typed.
int TVistaMarco::APanelX(int X) const
{
    return Redondo(X * static_cast<double>(FPanel.width()) / width());
}

int TVistaMarco::APanelY(int Y) const
{
    return Redondo(Y * static_cast<double>(FPanel.height()) / height());
}

// The inverse of APanelX up to rounding: in a panel 800 wide, 402 lands on 100.5 and is drawn at
// 100, which APanelX turns back into 400.
int TVistaMarco::AVistaX(int X) const
{
    return Redondo(X * static_cast<double>(width()) / FPanel.width());
}

int TVistaMarco::AVistaY(int Y) const
{
    return Redondo(Y * static_cast<double>(height()) / FPanel.height());
}

// Gives an x for the two side bars and a y for the top and bottom ones, in picture pixels; -1
// stands for no bar.
int TVistaMarco::LugarBarra(TBarra Barra) const
{
    switch (Barra) {
    case bIzquierda:
    case bDerecha:
        return AVistaX(FMarco[Barra]);
    case bArriba:
    case bAbajo:
        return AVistaY(FMarco[Barra]);
    case bNinguna:
        break;
    }
    return -1;
}

// A bar can be taken up to kAgarre pixels to either side of its line and the same distance past
// its ends, so near a corner two bars compete.
TVistaMarco::TBarra TVistaMarco::BarraEn(QPoint P) const
{
    const int arr = LugarBarra(bArriba), aba = LugarBarra(bAbajo);
    const int izq = LugarBarra(bIzquierda), der = LugarBarra(bDerecha);
    const bool entreArribaYAbajo = P.y() >= arr - kAgarre && P.y() <= aba + kAgarre;
    const bool entreLados = P.x() >= izq - kAgarre && P.x() <= der + kAgarre;
    // The nearest bar wins, so that a frame a few pixels wide can still be widened.
    TBarra mejor = bNinguna;
    // One more than kAgarre, so that the strict comparison below still accepts a bar exactly
    // kAgarre pixels away. With sides at 50 and 54 and the mouse at 53, the left bar scores 3,
    // then the right one scores 1 and wins. On a tie the bar tried first stays: left, right, top,
    // bottom.
    int distancia = kAgarre + 1;
    auto probar = [&](TBarra B, int D, bool Dentro) {
        if (Dentro && D < distancia) {
            mejor = B;
            distancia = D;
        }
    };
    probar(bIzquierda, std::abs(P.x() - izq), entreArribaYAbajo);
    probar(bDerecha, std::abs(P.x() - der), entreArribaYAbajo);
    probar(bArriba, std::abs(P.y() - arr), entreLados);
    probar(bAbajo, std::abs(P.y() - aba), entreLados);
    return mejor;
}

// Painted from back to front: background, shade, control, border and bars. The control comes after
// the shade so that it keeps its full colour even outside the frame, and the bars come last so
// that nothing hides them.
void TVistaMarco::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& paleta = palette();
    p.fillRect(rect(), paleta.color(QPalette::Base));
    const int izq = LugarBarra(bIzquierda), der = LugarBarra(bDerecha);
    const int arr = LugarBarra(bArriba), aba = LugarBarra(bAbajo);
    // Outside the frame the panel is shaded: the picture is hidden there.
    QColor sombra = paleta.color(QPalette::Text);
    sombra.setAlpha(40);
    // While being edited the frame may have its maximum below its minimum; the size then becomes
    // 0, the region is empty and the whole picture is shaded.
    const QRegion dentro(izq, arr, std::max(0, der - izq), std::max(0, aba - arr));
    const QRegion fuera = QRegion(rect()).subtracted(dentro);
    for (const QRect& r : fuera)
        p.fillRect(r, sombra);
    // At least 3 pixels each way, so that a small control on a large panel remains visible after
    // scaling.
    const QRect control(AVistaX(FControl.left()), AVistaY(FControl.top()),
                        std::max(3, AVistaX(FControl.width())),
                        std::max(3, AVistaY(FControl.height())));
    p.fillRect(control, paleta.color(QPalette::Button));
    p.setPen(paleta.color(QPalette::ButtonText));
    // drawRect's outline reaches one pixel beyond the rectangle's width and height, hence the -1
    // to keep it on the filled area.
    p.drawRect(control.adjusted(0, 0, -1, -1));
    p.setPen(paleta.color(QPalette::Text));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The bars, joined at the corners.
    p.setPen(QPen(paleta.color(QPalette::Highlight), 3, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(izq, arr, izq, aba);
    p.drawLine(der, arr, der, aba);
    p.drawLine(izq, arr, der, arr);
    p.drawLine(izq, aba, der, aba);
}

// A press of another button, even in the middle of a drag, sets bNinguna and so ends the drag.
void TVistaMarco::mousePressEvent(QMouseEvent* Evento)
{
    FArrastrando = Evento->button() == Qt::LeftButton ? BarraEn(Evento->position().toPoint())
                                                      : bNinguna;
}

// Needs a bar in FArrastrando, which both callers check. It does not move the bar itself: it
// reports the wanted panel coordinate, and the bar moves when the listener calls SetMarco, so it
// can stop at a limit while the mouse goes on. The clamp includes width() and height() so that the
// panel's far edge can be reached: 200 of 200 pixels gives the full panel width.
void TVistaMarco::Arrastrar(QPoint P)
{
    const int valor = FArrastrando == bIzquierda || FArrastrando == bDerecha
                          ? APanelX(std::clamp(P.x(), 0, width()))
                          : APanelY(std::clamp(P.y(), 0, height()));
    if (OnBarraMovida)
        OnBarraMovida(FArrastrando, valor);
}

void TVistaMarco::mouseMoveEvent(QMouseEvent* Evento)
{
    const QPoint p = Evento->position().toPoint();
    // With no drag under way the move just picks the cursor; this works without a pressed button
    // because the constructor turned mouse tracking on. During a drag the cursor keeps its shape,
    // even if the mouse strays from the bar.
    if (FArrastrando == bNinguna) {
        const TBarra b = BarraEn(p);
        setCursor(b == bIzquierda || b == bDerecha ? Qt::SizeHorCursor
                  : b == bNinguna                  ? Qt::ArrowCursor
                                                   : Qt::SizeVerCursor);
        return;
    }
    Arrastrar(p);
}

void TVistaMarco::mouseReleaseEvent(QMouseEvent* Evento)
{
    // The release position counts as a last move, and it must be handled before FArrastrando is
    // cleared because Arrastrar reads the bar from there.
    if (FArrastrando != bNinguna)
        Arrastrar(Evento->position().toPoint());
    FArrastrando = bNinguna;
}

// ---------------------------------------------------------------------------------------------
// The picture of a control with a radio button at each corner and at its centre

namespace {

// Botones must be filled before the widget is resized or painted, since both handlers use
// Botones[0] unchecked; sizeHint alone copes with an empty array.
class TDibujoOrigen : public QWidget {
public:
    explicit TDibujoOrigen(QWidget* Padre) : QWidget(Padre) {}

    std::array<QRadioButton*, 5> Botones{};

    QSize sizeHint() const override
    {
        const QSize b = Botones[0] ? Botones[0]->sizeHint() : QSize(16, 16);
        return QSize(b.width() * 5, b.height() * 4);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize b = Botones[0]->sizeHint();
        const int x2 = width() - b.width(), y2 = height() - b.height();
        // Same order as the buttons in RBOrigen: top left, top right, bottom left, bottom right,
        // centre. In an 80 x 64 widget with 16 x 16 buttons, x2 = 64 and y2 = 48, which puts the
        // centre button at (32, 24).
        const QPoint lugares[] = {{0, 0}, {x2, 0}, {0, y2}, {x2, y2}, {x2 / 2, y2 / 2}};
        for (int i = 0; i < 5; ++i)
            Botones[i]->setGeometry(QRect(lugares[i], b));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QSize b = Botones[0]->sizeHint();
        // Inset by half a button, so that the rectangle's corners fall on the middles of the
        // corner buttons: with the same 80 x 64 example it runs from (8, 8) to (72, 56).
        const QRect control(b.width() / 2, b.height() / 2, width() - b.width(),
                            height() - b.height());
        p.fillRect(control, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawRect(control);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The dialog

QWidget* TFormPropiedades::CrearEje(const QString& Titulo, const char* Sufijo, TEjeControles& Eje)
{
    auto nombre = [Sufijo](const char* Base) { return QString::fromLatin1(Base) + Sufijo; };
    auto* grupo = new QGroupBox(Titulo, this);
    Eje.CBActivar = new QCheckBox(QStringLiteral("&Activar"), grupo);
    Eje.CBActivar->setObjectName(nombre("CBActivar"));
    Eje.CBTrayectoria = new QComboBox(grupo);
    Eje.CBTrayectoria->setObjectName(nombre("CBTrayectoria"));
    Eje.CBTrayectoria->setMinimumContentsLength(12);
    Eje.SEPosicionVec = new TTRVSpinEdit(grupo);
    Eje.SEPosicionVec->setObjectName(nombre("SEPosicionVec"));
    Eje.SEPosicionVec->SetMinEnabled(true);
    Eje.SEPosicionVec->SetMaxEnabled(true);
    // The range is the single value 1 until TrayectoriaCambiada widens it to the chosen variable's
    // dimension.
    Eje.SEPosicionVec->SetMinValue(1);
    Eje.SEPosicionVec->SetMaxValue(1);
    Eje.SEPosicionVec->SetIncrement(1);
    Eje.SEPosicionVec->SetValue(1);
    Eje.LPosicion = new QLabel(QStringLiteral("Posición"), grupo);
    Eje.EditOrigen = new QLineEdit(QStringLiteral("0"), grupo);
    Eje.EditOrigen->setObjectName(nombre("EditOrigen"));
    Eje.EditEscala = new QLineEdit(QStringLiteral("1"), grupo);
    Eje.EditEscala->setObjectName(nombre("EditEscala"));
    auto* r = new QGridLayout(grupo);
    r->addWidget(Eje.CBActivar, 0, 0, 1, 2);
    r->addWidget(new QLabel(QStringLiteral("Trayectoria :"), grupo), 1, 0);
    r->addWidget(Eje.CBTrayectoria, 1, 1);
    r->addWidget(Eje.LPosicion, 2, 0);
    r->addWidget(Eje.SEPosicionVec, 2, 1);
    r->addWidget(new QLabel(QStringLiteral("Origen :"), grupo), 3, 0);
    r->addWidget(Eje.EditOrigen, 3, 1);
    r->addWidget(new QLabel(QStringLiteral("Escala(pixel):"), grupo), 4, 0);
    r->addWidget(Eje.EditEscala, 4, 1);
    r->setRowStretch(5, 1);
    Eje.LPosicion->hide();
    Eje.SEPosicionVec->hide();
    connect(Eje.CBActivar, &QCheckBox::toggled, this, [this, &Eje] { ActivarEje(Eje); });
    // Without data there is no variable list to ask, so a change of index before SetDatos is
    // ignored.
    connect(Eje.CBTrayectoria, &QComboBox::currentIndexChanged, this, [this, &Eje] {
        if (FDatos)
            TrayectoriaCambiada(Eje);
    });
    connect(Eje.EditOrigen, &QLineEdit::editingFinished, this, [this, &Eje] { SalirOrigen(Eje); });
    connect(Eje.EditEscala, &QLineEdit::editingFinished, this, [this, &Eje] { SalirEscala(Eje); });
    // The box starts unchecked and toggled has not fired, so this call is what disables the axis's
    // fields at first.
    ActivarEje(Eje);
    return grupo;
}

TFormPropiedades::TFormPropiedades(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPropiedades"));
    setWindowTitle(QStringLiteral("Propiedades"));
    QWidget* ejeX = CrearEje(QStringLiteral("Movimiento en Eje X"), "X", EjeX);
    QWidget* ejeY = CrearEje(QStringLiteral("Movimiento en EjeY"), "Y", EjeY);

    auto* marco = new QGroupBox(QStringLiteral("Marco visible"), this);
    auto edit = [marco](const char* Nombre) {
        auto* e = new QLineEdit(QStringLiteral("0"), marco);
        e->setObjectName(QString::fromLatin1(Nombre));
        e->setMaxLength(11);
        return e;
    };
    EditXIni = edit("EditXIni");
    EditYIni = edit("EditYIni");
    EditXFin = edit("EditXFin");
    EditYFin = edit("EditYFin");
    Vista = new TVistaMarco(marco);
    auto* rm = new QGridLayout(marco);
    rm->addWidget(new QLabel(QStringLiteral("Minimo X :"), marco), 0, 0);
    rm->addWidget(EditXIni, 0, 1);
    rm->addWidget(new QLabel(QStringLiteral("Minimo Y :"), marco), 1, 0);
    rm->addWidget(EditYIni, 1, 1);
    rm->addWidget(new QLabel(QStringLiteral("Maximo X :"), marco), 2, 0);
    rm->addWidget(EditXFin, 2, 1);
    rm->addWidget(new QLabel(QStringLiteral("Maximo Y :"), marco), 3, 0);
    rm->addWidget(EditYFin, 3, 1);
    rm->setRowStretch(4, 1);
    rm->addWidget(Vista, 0, 2, 5, 1);
    for (QLineEdit* e : {EditXIni, EditYIni, EditXFin, EditYFin})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { SalirMarco(e); });
    // A dragged value takes the same path as a typed one: it is written into the bar's edit and
    // SalirMarco limits it, then redraws the picture. setText does not raise editingFinished,
    // hence the explicit call.
    Vista->OnBarraMovida = [this](TVistaMarco::TBarra B, int Valor) {
        QLineEdit* e = B == TVistaMarco::bIzquierda ? EditXIni
                       : B == TVistaMarco::bArriba  ? EditYIni
                       : B == TVistaMarco::bDerecha ? EditXFin
                                                    : EditYFin;
        e->setText(QString::number(Valor));
        SalirMarco(e);
    };

    auto* origen = new QGroupBox(QStringLiteral("Origen Control"), this);
    auto* dibujo = new TDibujoOrigen(origen);
    // The order must match TUbicacionOrigen, because SetDatos uses that value as an index into
    // RBOrigen and TomarDatos casts the index back.
    const char* nombres[] = {"RBSupIzq", "RBSupDer", "RBInfIzq", "RBInfDer", "RBCentro"};
    const char* ayudas[] = {"Esquina superior izquierda", "Esquina superior derecha",
                            "Esquina inferior izquierda", "Esquina inferior derecha", "Centro"};
    for (int i = 0; i < 5; ++i) {
        // All five share dibujo as parent, which makes them exclusive: checking one unchecks the
        // others.
        RBOrigen[i] = new QRadioButton(dibujo);
        RBOrigen[i]->setObjectName(QString::fromLatin1(nombres[i]));
        RBOrigen[i]->setToolTip(QString::fromUtf8(ayudas[i]));
        connect(RBOrigen[i], &QRadioButton::clicked, this, [this] { ActualizarVista(); });
    }
    dibujo->Botones = RBOrigen;
    RBOrigen[uoSupIzq]->setChecked(true);
    auto* ro = new QVBoxLayout(origen);
    ro->addWidget(dibujo, 0, Qt::AlignCenter);
    ro->addStretch(1);

    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BAyuda = new QPushButton(QStringLiteral("A&yuda"), this);
    BAyuda->setObjectName(QStringLiteral("BAyuda"));
    // When TomarDatos refuses a value the dialog stays open with its fields as typed, after
    // showing error 1054.
    connect(BAceptar, &QPushButton::clicked, this, [this] {
        if (TomarDatos())
            accept();
        else
            MostrarError(1054, "");
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FijarContextoAyuda(this, kContextoAyuda, BAyuda);

    auto* ejes = new QHBoxLayout;
    ejes->addWidget(ejeX);
    ejes->addWidget(ejeY);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(marco, 1);
    abajo->addWidget(origen);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BAceptar);
    botones->addWidget(BCancelar);
    botones->addWidget(BAyuda);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(ejes);
    capas->addLayout(abajo);
    capas->addLayout(botones);
}

// Text set from code does not raise editingFinished, so frame values written into the edits before
// showing reach the picture here.
void TFormPropiedades::showEvent(QShowEvent* Evento)
{
    TFormBaseCerrar::showEvent(Evento);
    ActualizarVista();
}

// Tells the axes apart by address, so Eje must be the member EjeX or EjeY itself, not a copy.
// FDatos must already be set.
TDatosEje& TFormPropiedades::DatosDe(const TEjeControles& Eje) const
{
    return &Eje == &EjeX ? FDatos->DatosEjeX : FDatos->DatosEjeY;
}

void TFormPropiedades::ActivarEje(TEjeControles& Eje)
{
    const bool activo = Eje.CBActivar->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Eje.CBTrayectoria, Eje.SEPosicionVec,
                                                      Eje.EditOrigen, Eje.EditEscala})
        w->setEnabled(activo);
}

// Runs when the user picks a variable and at the end of LlenarEje. The box counts positions from 1
// and the data from 0, so a stored 2 shows as 3.
void TFormPropiedades::TrayectoriaCambiada(TEjeControles& Eje)
{
    const int32_t dimension =
        FDatos->ListaVariables()->DimensionDe(AWin1252(Eje.CBTrayectoria->currentText()));
    // The maximum is set before the value, so that the value meets the new variable's range and
    // not the previous one's. A dimension below 1 still leaves the valid range 1 to 1.
    Eje.SEPosicionVec->SetMaxValue(std::max(1, dimension));
    Eje.SEPosicionVec->SetValue(DatosDe(Eje).PosicionVector() + 1.0);
    // Only a vector has positions to choose from.
    Eje.SEPosicionVec->setVisible(dimension >= 2);
    Eje.LPosicion->setVisible(dimension >= 2);
}

// Runs on Enter or when the field loses focus, and hands the text to the data at once, without
// waiting for Aceptar. If the data refuses it, the field shows the stored origin again and takes
// the focus back.
void TFormPropiedades::SalirOrigen(TEjeControles& Eje)
{
    if (!FDatos)
        return;
    TDatosEje& d = DatosDe(Eje);
    if (d.ColocarPosOrigen(AWin1252(Eje.EditOrigen->text().trimmed())))
        return;
    Eje.EditOrigen->setText(QString::number(d.PosOrigen()));
    Eje.EditOrigen->setFocus();
}

// Works like SalirOrigen; the stored scale is a real number, so TextoReal writes it back.
void TFormPropiedades::SalirEscala(TEjeControles& Eje)
{
    if (!FDatos)
        return;
    TDatosEje& d = DatosDe(Eje);
    if (d.ColocarEscala(AWin1252(Eje.EditEscala->text().trimmed())))
        return;
    Eje.EditEscala->setText(DeWin1252(TextoReal(d.Escala())));
    Eje.EditEscala->setFocus();
}

void TFormPropiedades::LlenarEje(TEjeControles& Eje)
{
    const TDatosEje& d = DatosDe(Eje);
    std::vector<std::string> nombres;
    FDatos->ListaVariables()->GenerarTStringsConNombres(nombres);
    {
        // Clearing and refilling the list changes the current index, which would run
        // TrayectoriaCambiada on a half-filled list. The block ends with this scope, and the call
        // at the end of the method does that work once.
        const QSignalBlocker quieto(Eje.CBTrayectoria);
        Eje.CBTrayectoria->clear();
        for (const std::string& n : nombres)
            Eje.CBTrayectoria->addItem(DeWin1252(n));
        // findText gives -1 for a variable that is not in the list, which leaves the box with
        // nothing selected.
        Eje.CBTrayectoria->setCurrentIndex(Eje.CBTrayectoria->findText(DeWin1252(d.NomVariable())));
    }
    Eje.EditOrigen->setText(QString::number(d.PosOrigen()));
    Eje.EditEscala->setText(DeWin1252(TextoReal(d.Escala())));
    Eje.CBActivar->setChecked(d.PermitirMoverse);
    // setChecked raises toggled just when the state changes, so the fields' enabled state is set
    // here in either case.
    ActivarEje(Eje);
    TrayectoriaCambiada(Eje);
}

// Keeps the pointer without copying or owning the object, which must outlive the dialog's use of
// it. FDatos is assigned before LlenarEje because DatosDe reads it.
void TFormPropiedades::SetDatos(TDatosUsuarioMovimiento* Datos)
{
    Asegurar(Datos != nullptr, "Antes de cargar datos de mov deben ser asignados");
    Asegurar(Datos->ListaVariables() != nullptr, "antes debe asignar ListaVariables");
    FDatos = Datos;
    // A stored origin beyond uoCentro is taken as uoCentro, which keeps the index inside the five
    // buttons.
    RBOrigen[std::min<int>(Datos->UbicacionOrigen, uoCentro)]->setChecked(true);
    LlenarEje(EjeX);
    LlenarEje(EjeY);
    const TMarco& m = Datos->MarcoVisible;
    // The stored frame is shown as it is; SalirMarco's limits apply to an edit when it is left or
    // its bar is dragged.
    EditXIni->setText(QString::number(m.Izquierda()));
    EditYIni->setText(QString::number(m.Arriba()));
    EditXFin->setText(QString::number(m.Derecha()));
    EditYFin->setText(QString::number(m.Abajo()));
    Vista->SetTamanoPanel(QSize(Datos->DatosFormAnimador.Ancho, Datos->DatosFormAnimador.Alto));
    const TDatosControl& c = Datos->DatosControl;
    Vista->SetControl(QRect(c.X, c.Y, c.Ancho, c.Alto));
    ActualizarVista();
}

// Returns true if the value could stay as typed. Text that is not a whole number is left in place,
// with the focus on it; a number out of range is replaced by the nearest limit and also returns
// false. With the control at X = 120, a minimum X of 150 becomes 120. The frame in FDatos is not
// touched here.
bool TFormPropiedades::SalirMarco(QLineEdit* Edit)
{
    if (!FDatos)
        return true;
    QString texto = Edit->text().trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    int32_t v = 0;
    if (!EsNumeroEntero(AWin1252(texto), v)) {
        Edit->setFocus();
        return false;
    }
    auto valorDe = [](const QLineEdit* E) {
        int32_t n = 0;
        return EsNumeroEntero(AWin1252(E->text().trimmed()), n) ? n : 0;
    };
    // A minimum lies between 0 and the control's corner (the picture must start inside); a
    // maximum between its minimum and the panel's edge.
    const TDatosControl& c = FDatos->DatosControl;
    const TDatosFormAnim& panel = FDatos->DatosFormAnimador;
    int32_t bajo = 0, alto = 0;
    if (Edit == EditXIni)
        alto = std::max(0, c.X);
    else if (Edit == EditYIni)
        alto = std::max(0, c.Y);
    else if (Edit == EditXFin) {
        // With a minimum X of 50 and a panel 800 wide, 900 becomes 800 and 20 becomes 50. Taking
        // the larger of minimum and panel edge keeps bajo <= alto, which std::clamp requires.
        bajo = valorDe(EditXIni);
        alto = std::max(bajo, panel.Ancho);
    } else {
        bajo = valorDe(EditYIni);
        alto = std::max(bajo, panel.Alto);
    }
    const int32_t acotado = std::clamp(v, bajo, alto);
    Edit->setText(QString::number(acotado));
    ActualizarVista();
    if (acotado == v)
        return true;
    Edit->setFocus();
    return false;
}

// An empty or unreadable edit counts as 0, so the picture can be drawn whatever the fields
// contain.
void TFormPropiedades::ActualizarVista()
{
    auto valor = [](const QLineEdit* E) {
        int32_t n = 0;
        return EsNumeroEntero(AWin1252(E->text().trimmed()), n) ? n : 0;
    };
    Vista->SetMarco(valor(EditXIni), valor(EditYIni), valor(EditXFin), valor(EditYFin));
}

// Writes straight into FDatos step by step: origin, X axis, Y axis, frame. It stops at the first
// refusal and returns false, and what was stored before that point stays stored.
bool TFormPropiedades::TomarDatos()
{
    Asegurar(FDatos != nullptr, "Antes de cargar datos de mov deben ser asignados");
    for (int i = 0; i < 5; ++i)
        if (RBOrigen[i]->isChecked())
            FDatos->UbicacionOrigen = static_cast<TUbicacionOrigen>(i);
    auto eje = [](TEjeControles& E, TDatosEje& D) {
        D.PermitirMoverse = E.CBActivar->isChecked();
        // For an axis that is switched off, the flag alone is written; its variable, position,
        // origin and scale keep their stored values and the fields are not checked.
        if (!D.PermitirMoverse)
            return true;
        if (!D.ColocarNomVariable(AWin1252(E.CBTrayectoria->currentText()))) {
            E.CBTrayectoria->setFocus();
            return false;
        }
        // Back from the box's count from 1 to the data's from 0: a 3 is stored as 2. The chain
        // stops at the first value refused.
        return D.ColocarPosicionVector(Redondo(E.SEPosicionVec->Value() - 1)) &&
               D.ColocarPosOrigen(AWin1252(E.EditOrigen->text().trimmed())) &&
               D.ColocarEscala(AWin1252(E.EditEscala->text().trimmed()));
    };
    if (!eje(EjeX, FDatos->DatosEjeX) || !eje(EjeY, FDatos->DatosEjeY))
        return false;
    int32_t v[4] = {};
    QLineEdit* edits[] = {EditXIni, EditYIni, EditXFin, EditYFin};
    for (int i = 0; i < 4; ++i) {
        const std::string t = AWin1252(edits[i]->text().trimmed());
        // An empty edit passes and leaves its v at 0, the same reading SalirMarco gives it. The
        // values are not limited again here; the result of ColocarRectangulo decides.
        if (!t.empty() && !EsNumeroEntero(t, v[i])) {
            edits[i]->setFocus();
            return false;
        }
    }
    return FDatos->MarcoVisible.ColocarRectangulo(v[0], v[1], v[2], v[3]);
}
