#include "Animador/Componentes/Imagen/UFormPropiedades.h"

#include "Animador/UDatosUsuarioMovimiento.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UPuertoAyuda.h"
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
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kAgarre = 4; // how near a bar the mouse takes it, in picture pixels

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

void TVistaMarco::SetMarco(QRect Value)
{
    FMarco = Value;
    update();
}

int TVistaMarco::APanelX(int X) const
{
    return Redondo(X * static_cast<double>(FPanel.width()) / width());
}

int TVistaMarco::APanelY(int Y) const
{
    return Redondo(Y * static_cast<double>(FPanel.height()) / height());
}

int TVistaMarco::AVistaX(int X) const
{
    return Redondo(X * static_cast<double>(width()) / FPanel.width());
}

int TVistaMarco::AVistaY(int Y) const
{
    return Redondo(Y * static_cast<double>(height()) / FPanel.height());
}

TVistaMarco::TBarra TVistaMarco::BarraEn(QPoint P) const
{
    const int izq = AVistaX(FMarco.left()), der = AVistaX(FMarco.left() + FMarco.width());
    const int arr = AVistaY(FMarco.top()), aba = AVistaY(FMarco.top() + FMarco.height());
    if (std::abs(P.x() - izq) <= kAgarre)
        return bIzquierda;
    if (std::abs(P.x() - der) <= kAgarre)
        return bDerecha;
    if (std::abs(P.y() - arr) <= kAgarre)
        return bArriba;
    if (std::abs(P.y() - aba) <= kAgarre)
        return bAbajo;
    return bNinguna;
}

void TVistaMarco::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Text));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect control(AVistaX(FControl.left()), AVistaY(FControl.top()),
                        std::max(2, AVistaX(FControl.width())), std::max(2, AVistaY(FControl.height())));
    p.fillRect(control, palette().color(QPalette::Button));
    p.drawRect(control);
    const int izq = AVistaX(FMarco.left()), der = AVistaX(FMarco.left() + FMarco.width());
    const int arr = AVistaY(FMarco.top()), aba = AVistaY(FMarco.top() + FMarco.height());
    p.setPen(QPen(palette().color(QPalette::Highlight), 3));
    p.drawLine(izq, arr, izq, aba);
    p.drawLine(der, arr, der, aba);
    p.drawLine(izq, arr, der, arr);
    p.drawLine(izq, aba, der, aba);
}

void TVistaMarco::mousePressEvent(QMouseEvent* Evento)
{
    FArrastrando = Evento->button() == Qt::LeftButton ? BarraEn(Evento->position().toPoint())
                                                      : bNinguna;
}

void TVistaMarco::mouseMoveEvent(QMouseEvent* Evento)
{
    const QPoint p = Evento->position().toPoint();
    if (FArrastrando == bNinguna) {
        const TBarra b = BarraEn(p);
        setCursor(b == bIzquierda || b == bDerecha ? Qt::SizeHorCursor
                  : b == bNinguna                  ? Qt::ArrowCursor
                                                   : Qt::SizeVerCursor);
        return;
    }
    const int valor = FArrastrando == bIzquierda || FArrastrando == bDerecha ? APanelX(p.x())
                                                                              : APanelY(p.y());
    if (OnBarraMovida)
        OnBarraMovida(FArrastrando, valor);
}

void TVistaMarco::mouseReleaseEvent(QMouseEvent*)
{
    FArrastrando = bNinguna;
}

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
    Eje.SEPosicionVec->SetMinValue(1);
    Eje.SEPosicionVec->SetMaxValue(1);
    Eje.SEPosicionVec->SetIncrement(1);
    Eje.SEPosicionVec->SetValue(1);
    Eje.EditOrigen = new QLineEdit(QStringLiteral("0"), grupo);
    Eje.EditOrigen->setObjectName(nombre("EditOrigen"));
    Eje.EditEscala = new QLineEdit(QStringLiteral("1"), grupo);
    Eje.EditEscala->setObjectName(nombre("EditEscala"));
    auto* r = new QGridLayout(grupo);
    r->addWidget(Eje.CBActivar, 0, 0, 1, 2);
    r->addWidget(new QLabel(QStringLiteral("Trayectoria :"), grupo), 1, 0);
    r->addWidget(Eje.CBTrayectoria, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("Posición"), grupo), 2, 0);
    r->addWidget(Eje.SEPosicionVec, 2, 1);
    r->addWidget(new QLabel(QStringLiteral("Origen :"), grupo), 3, 0);
    r->addWidget(Eje.EditOrigen, 3, 1);
    r->addWidget(new QLabel(QStringLiteral("Escala(pixel):"), grupo), 4, 0);
    r->addWidget(Eje.EditEscala, 4, 1);
    connect(Eje.CBActivar, &QCheckBox::toggled, this, [this, &Eje] { ActivarEje(Eje); });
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
    rm->addWidget(Vista, 0, 2, 5, 1);
    for (QLineEdit* e : {EditXIni, EditYIni, EditXFin, EditYFin})
        connect(e, &QLineEdit::editingFinished, this, [this] { MarcoEditado(); });
    Vista->OnBarraMovida = [this](TVistaMarco::TBarra B, int Valor) {
        QLineEdit* e = B == TVistaMarco::bIzquierda ? EditXIni
                       : B == TVistaMarco::bArriba  ? EditYIni
                       : B == TVistaMarco::bDerecha ? EditXFin
                                                    : EditYFin;
        e->setText(QString::number(Valor));
        MarcoEditado();
    };

    auto* origen = new QGroupBox(QStringLiteral("Origen Control"), this);
    const char* nombres[] = {"RBSupIzq", "RBSupDer", "RBInfIzq", "RBInfDer", "RBCentro"};
    auto* ro = new QGridLayout(origen);
    const QPoint lugares[] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}, {1, 1}};
    for (int i = 0; i < 5; ++i) {
        RBOrigen[i] = new QRadioButton(origen);
        RBOrigen[i]->setObjectName(QString::fromLatin1(nombres[i]));
        ro->addWidget(RBOrigen[i], lugares[i].x(), lugares[i].y());
    }
    RBOrigen[uoSupIzq]->setChecked(true);

    BAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BAyuda = new QPushButton(QStringLiteral("A&yuda"), this);
    BAyuda->setObjectName(QStringLiteral("BAyuda"));
    connect(BAceptar, &QPushButton::clicked, this, [this] {
        if (TomarDatos())
            accept();
        else
            MostrarError(1054, "");
    });
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BAyuda, &QPushButton::clicked, this, [] { MostrarAyuda(kContextoAyuda); });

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

void TFormPropiedades::ActivarEje(TEjeControles& Eje)
{
    const bool activo = Eje.CBActivar->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Eje.CBTrayectoria, Eje.EditOrigen,
                                                      Eje.EditEscala})
        w->setEnabled(activo);
    Eje.SEPosicionVec->setEnabled(activo && Eje.SEPosicionVec->MaxValue() >= 2);
}

void TFormPropiedades::TrayectoriaCambiada(TEjeControles& Eje, const TDatosEje& Datos)
{
    const int32_t dimension =
        FDatos->ListaVariables()->DimensionDe(AWin1252(Eje.CBTrayectoria->currentText()));
    Eje.SEPosicionVec->SetMaxValue(std::max(1, dimension));
    Eje.SEPosicionVec->SetValue(Datos.PosicionVector() + 1);
    ActivarEje(Eje);
}

void TFormPropiedades::LlenarEje(TEjeControles& Eje, const TDatosEje& Datos)
{
    std::vector<std::string> nombres;
    FDatos->ListaVariables()->GenerarTStringsConNombres(nombres);
    Eje.CBTrayectoria->clear();
    for (const std::string& n : nombres)
        Eje.CBTrayectoria->addItem(DeWin1252(n));
    Eje.CBTrayectoria->setCurrentIndex(Eje.CBTrayectoria->findText(DeWin1252(Datos.NomVariable())));
    Eje.EditOrigen->setText(QString::number(Datos.PosOrigen()));
    Eje.EditEscala->setText(DeWin1252(TextoReal(Datos.Escala())));
    Eje.CBActivar->setChecked(Datos.PermitirMoverse);
    TrayectoriaCambiada(Eje, Datos);
    connect(Eje.CBTrayectoria, &QComboBox::currentIndexChanged, this,
            [this, &Eje, &Datos] { TrayectoriaCambiada(Eje, Datos); });
}

void TFormPropiedades::SetDatos(TDatosUsuarioMovimiento* Datos)
{
    Asegurar(Datos != nullptr, "Antes de cargar datos de mov deben ser asignados");
    Asegurar(Datos->ListaVariables() != nullptr, "antes debe asignar ListaVariables");
    FDatos = Datos;
    RBOrigen[std::min<int>(Datos->UbicacionOrigen, 4)]->setChecked(true);
    LlenarEje(EjeX, Datos->DatosEjeX);
    LlenarEje(EjeY, Datos->DatosEjeY);
    const TMarco& m = Datos->MarcoVisible;
    EditXIni->setText(QString::number(m.Izquierda()));
    EditYIni->setText(QString::number(m.Arriba()));
    EditXFin->setText(QString::number(m.Derecha()));
    EditYFin->setText(QString::number(m.Abajo()));
    Vista->SetTamanoPanel(QSize(Datos->DatosFormAnimador.Ancho, Datos->DatosFormAnimador.Alto));
    const TDatosControl& c = Datos->DatosControl;
    Vista->SetControl(QRect(c.X, c.Y, c.Ancho, c.Alto));
    ActualizarVista();
}

void TFormPropiedades::MarcoEditado()
{
    if (!FDatos)
        return;
    // Each edge is kept where it can be: the minimum no further than the control's corner,
    // the maximum between the minimum and the panel's edge.
    auto valor = [](QLineEdit* E) {
        int32_t v = 0;
        if (!E->text().trimmed().isEmpty() && !EsNumeroEntero(AWin1252(E->text()), v))
            v = 0;
        return v;
    };
    const TDatosControl& c = FDatos->DatosControl;
    const TDatosFormAnim& panel = FDatos->DatosFormAnimador;
    const int32_t xi = std::clamp(valor(EditXIni), 0, std::max(0, c.X));
    const int32_t yi = std::clamp(valor(EditYIni), 0, std::max(0, c.Y));
    const int32_t xf = std::clamp(valor(EditXFin), xi, std::max(xi, panel.Ancho));
    const int32_t yf = std::clamp(valor(EditYFin), yi, std::max(yi, panel.Alto));
    EditXIni->setText(QString::number(xi));
    EditYIni->setText(QString::number(yi));
    EditXFin->setText(QString::number(xf));
    EditYFin->setText(QString::number(yf));
    ActualizarVista();
}

void TFormPropiedades::ActualizarVista()
{
    const int xi = EditXIni->text().toInt(), yi = EditYIni->text().toInt();
    Vista->SetMarco(QRect(xi, yi, EditXFin->text().toInt() - xi, EditYFin->text().toInt() - yi));
}

bool TFormPropiedades::TomarDatos()
{
    Asegurar(FDatos != nullptr, "Antes de cargar datos de mov deben ser asignados");
    for (int i = 0; i < 5; ++i)
        if (RBOrigen[i]->isChecked())
            FDatos->UbicacionOrigen = static_cast<TUbicacionOrigen>(i);
    auto eje = [this](TEjeControles& E, TDatosEje& D) {
        D.PermitirMoverse = E.CBActivar->isChecked();
        if (!D.PermitirMoverse)
            return true;
        if (!D.ColocarNomVariable(AWin1252(E.CBTrayectoria->currentText()))) {
            E.CBTrayectoria->setFocus();
            return false;
        }
        return D.ColocarPosicionVector(Redondo(E.SEPosicionVec->Value() - 1)) &&
               D.ColocarPosOrigen(AWin1252(E.EditOrigen->text())) &&
               D.ColocarEscala(AWin1252(E.EditEscala->text()));
    };
    if (!eje(EjeX, FDatos->DatosEjeX) || !eje(EjeY, FDatos->DatosEjeY))
        return false;
    int32_t v[4] = {};
    QLineEdit* edits[] = {EditXIni, EditYIni, EditXFin, EditYFin};
    for (int i = 0; i < 4; ++i) {
        const std::string t = AWin1252(edits[i]->text());
        if (!t.empty() && !EsNumeroEntero(t, v[i]))
            return false;
    }
    return FDatos->MarcoVisible.ColocarRectangulo(v[0], v[1], v[2], v[3]);
}
