#include "Influencias/UFormPosicionSignoLinea.h"

#include "Comunes/UDialogosQt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct TPosicion {
    const char* Texto;
    const char* Boton;
    int Fila, Columna;
};

// In the order of the sign positions; each button sits where the sign would.
constexpr TPosicion kPosiciones[8] = {
    {"Abajo", "RBAbajo", 2, 1},
    {"Abajo - Derecha", "RBAbajoDerecha", 2, 2},
    {"Abajo - Izquierda", "RBAbajoIzquierda", 2, 0},
    {"Arriba", "RBArriba", 0, 1},
    {"Arriba - Derecha", "RBArribaDerecha", 0, 2},
    {"Arriba - Izquierda", "RBArribaIzquierda", 0, 0},
    {"Derecha", "RBDerecha", 1, 2},
    {"Izquierda", "RBIzquierda", 1, 0},
};

} // namespace

TFormPosicionSignoLinea::TFormPosicionSignoLinea(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormPosicionSignoLinea"));
    setWindowTitle(QStringLiteral("Posicion del signo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* grupo = new QGroupBox(QStringLiteral("Posicion del signo:"), this);
    grupo->setObjectName(QStringLiteral("GBPosicionSigno"));
    CBPosicionSigno = new QComboBox(grupo);
    CBPosicionSigno->setObjectName(QStringLiteral("CBPosicionSigno"));
    auto* cuadro = new QGridLayout;
    cuadro->setHorizontalSpacing(12);
    for (int i = 0; i < 8; ++i) {
        const TPosicion& p = kPosiciones[i];
        CBPosicionSigno->addItem(QString::fromLatin1(p.Texto));
        auto* b = new QRadioButton(grupo);
        b->setObjectName(QString::fromLatin1(p.Boton));
        b->setToolTip(QString::fromLatin1(p.Texto));
        Botones[size_t(i)] = b;
        cuadro->addWidget(b, p.Fila, p.Columna, Qt::AlignCenter);
        connect(b, &QRadioButton::toggled, this, [this, i](bool Marcado) {
            if (Marcado)
                CBPosicionSigno->setCurrentIndex(i);
        });
    }
    connect(CBPosicionSigno, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < 8)
            Botones[size_t(i)]->setChecked(true);
    });
    CBPosicionSigno->setCurrentIndex(2);
    Botones[2]->setChecked(true);

    auto* capaGrupo = new QHBoxLayout(grupo);
    capaGrupo->addWidget(CBPosicionSigno, 1);
    capaGrupo->addSpacing(16);
    capaGrupo->addLayout(cuadro);

    QHBoxLayout* botones = FilaAceptarCancelar(*this, BBAceptar, BBCancelar);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(grupo);
    principal->addLayout(botones);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

int TFormPosicionSignoLinea::Posicion() const
{
    return CBPosicionSigno->currentIndex();
}

void TFormPosicionSignoLinea::SetPosicion(int Valor)
{
    if (Valor >= 0 && Valor < 8)
        CBPosicionSigno->setCurrentIndex(Valor);
}
