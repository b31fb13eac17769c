/*
 * Shows and edits a format held by FReglas, with the controls as a mere view of it. A click passes
 * the choice to the rules, and Mostrar then sets the controls again from what the rules answer, so
 * a choice that affects others is reflected at once. A new selection of elements takes the same
 * path through SetElementosSeleccionados. The colour comes from a replaceable function, which by
 * default opens the Qt colour dialog.
 */
#include "Editor/UFormFormatoElemento.h"

#include "Editor/UDialogosEditor.h"
#include "Editor/ULienzoQt.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int32_t kAyudaFormato = 1042;

} // namespace

TFormFormatoElemento::TFormFormatoElemento(QWidget* Padre) : TFormBaseCerrar(Padre)
{
    setObjectName(QStringLiteral("FormFormatoElemento"));
    setWindowTitle(QStringLiteral("Formato Elementos"));

    auto* gbUbicacion = new QGroupBox(QStringLiteral("Ubicación del nombre"), this);
    gbUbicacion->setObjectName(QStringLiteral("GBUbicacion"));
    RBArriba = BotonOpcion(gbUbicacion, "RBArriba", QStringLiteral("Arri&ba"));
    RBAbajo = BotonOpcion(gbUbicacion, "RBAbajo", QStringLiteral("Aba&jo"));
    RBIzquierda = BotonOpcion(gbUbicacion, "RBIzquierda", QStringLiteral("I&zquier"));
    RBDerecha = BotonOpcion(gbUbicacion, "RBDerecha", QStringLiteral("&Derecha"));
    RBCentro = BotonOpcion(gbUbicacion, "RBCentro", QStringLiteral("Centro"));
    auto* lu = new QGridLayout(gbUbicacion);
    lu->addWidget(RBArriba, 0, 0);
    lu->addWidget(RBAbajo, 1, 0);
    lu->addWidget(RBIzquierda, 0, 1);
    lu->addWidget(RBDerecha, 1, 1);
    lu->addWidget(RBCentro, 2, 0);

    auto* gbOrientacion = new QGroupBox(QStringLiteral("Orientación del nombre"), this);
    gbOrientacion->setObjectName(QStringLiteral("GBOrientacion"));
    RBHorizontal = BotonOpcion(gbOrientacion, "RBHorizontal", QStringLiteral("&Horizontal"));
    RBVertical = BotonOpcion(gbOrientacion, "RBVertical", QStringLiteral("&Vertical"));
    auto* lo = new QVBoxLayout(gbOrientacion);
    lo->addWidget(RBHorizontal);
    lo->addWidget(RBVertical);
    lo->addStretch(1);

    auto* gbTamano = new QGroupBox(QStringLiteral("Tamaño"), this);
    gbTamano->setObjectName(QStringLiteral("GBTamano"));
    RB75 = BotonOpcion(gbTamano, "RB75", QStringLiteral("   75"));
    RB100 = BotonOpcion(gbTamano, "RB100", QStringLiteral(" 100"));
    RB150 = BotonOpcion(gbTamano, "RB150", QStringLiteral(" 150"));
    RB200 = BotonOpcion(gbTamano, "RB200", QStringLiteral(" 200"));
    auto* lt = new QHBoxLayout(gbTamano);
    for (QRadioButton* b : {RB75, RB100, RB150, RB200})
        lt->addWidget(b);

    auto* gbColor = new QGroupBox(QStringLiteral("Color del elemento"), this);
    gbColor->setObjectName(QStringLiteral("GBColor"));
    SUnColor = new QFrame(gbColor);
    SUnColor->setObjectName(QStringLiteral("SUnColor"));
    SUnColor->setFrameShape(QFrame::Box);
    SUnColor->setMinimumSize(40, 20);
    SUnColor->setAutoFillBackground(true);
    SBUnColor = new QPushButton(QStringLiteral("..."), gbColor);
    SBUnColor->setObjectName(QStringLiteral("SBUnColor"));
    SBUnColor->setAutoDefault(false);
    auto* lc = new QHBoxLayout(gbColor);
    lc->addWidget(SUnColor, 1);
    lc->addWidget(SBUnColor);

    // Fills in the three button pointers, which have no value before this call.
    QHBoxLayout* botones =
        FilaAyudaAceptarCancelar(this, kAyudaFormato, FlatButton1, BBAceptar, BBCancelar);

    // The groups keep their buttons exclusive; a click goes through the rules.
    auto grupo = [this](std::initializer_list<QRadioButton*> Botones) {
        // Mostrar reaches each group through its buttons to lift exclusivity for a moment, so
        // every radio button must belong to one.
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : Botones)
            g->addButton(b);
    };
    grupo({RBArriba, RBAbajo, RBIzquierda, RBDerecha, RBCentro});
    grupo({RBHorizontal, RBVertical});
    grupo({RB75, RB100, RB150, RB200});
    const std::pair<QRadioButton*, TLocacion> lugares[] = {
        {RBArriba, TLocacion::ln_Arriba},       {RBAbajo, TLocacion::ln_Abajo},
        {RBIzquierda, TLocacion::ln_Izquierda}, {RBDerecha, TLocacion::ln_Derecha},
        {RBCentro, TLocacion::ln_Centro}};
    for (auto [b, l] : lugares)
        connect(b, &QRadioButton::clicked, this, [this, l = l] {
            FReglas.ElegirUbicacion(l);
            Mostrar();
        });
    // Mostrar must follow each choice, since the orientation may change which places are enabled
    // and which one is marked.
    connect(RBHorizontal, &QRadioButton::clicked, this, [this] {
        FReglas.ElegirOrientacion(TOrientacion::on_Horizontal);
        Mostrar();
    });
    connect(RBVertical, &QRadioButton::clicked, this, [this] {
        FReglas.ElegirOrientacion(TOrientacion::on_Vertical);
        Mostrar();
    });
    const std::pair<QRadioButton*, uint8_t> tamanos[] = {
        {RB75, 75}, {RB100, 100}, {RB150, 150}, {RB200, 200}};
    for (auto [b, t] : tamanos)
        connect(b, &QRadioButton::clicked, this, [this, t = t] {
            FReglas.ElegirTamano(t);
            Mostrar();
        });
    connect(SBUnColor, &QPushButton::clicked, this, [this] { SBUnColorClick(); });

    // TColor keeps red in the low byte, then green, then blue. 0xFF8000 therefore opens the dialog
    // with red 0, green 128 and blue 255, and the return packs the chosen colour the same way. An
    // invalid QColor means the dialog was cancelled.
    FSelectorColor = [this](TColor Inicial) -> std::optional<TColor> {
        const QColor color = QColorDialog::getColor(
            QColor(Inicial & 0xFF, (Inicial >> 8) & 0xFF, (Inicial >> 16) & 0xFF), this);
        if (!color.isValid())
            return std::nullopt;
        return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
               (static_cast<TColor>(color.blue()) << 16);
    };

    auto* principal = new QGridLayout(this);
    principal->addWidget(gbUbicacion, 0, 0);
    principal->addWidget(gbOrientacion, 0, 1);
    principal->addWidget(gbTamano, 1, 0);
    principal->addWidget(gbColor, 1, 1);
    principal->addLayout(botones, 2, 0, 1, 2);
    // Gives the controls a state that matches the rules even before any element is set.
    Mostrar();
    adjustSize();
    ActivarGrupos(this);
}

// The rules must have the elements before Mostrar reads the values from them.
void TFormFormatoElemento::SetElementosSeleccionados(const std::vector<TElemento*>& Elementos)
{
    FReglas.SetElementos(Elementos);
    Mostrar();
}

void TFormFormatoElemento::SBUnColorClick()
{
    // A cancelled dialog or an empty selector function gives no colour, and then neither the rules
    // nor the controls change.
    if (std::optional<TColor> c = FSelectorColor ? FSelectorColor(FReglas.Color()) : std::nullopt) {
        FReglas.ElegirColor(*c);
        Mostrar();
    }
}

// Reads everything from FReglas and writes nothing to it, so it can be called after any change and
// as often as needed.
void TFormFormatoElemento::Mostrar()
{
    auto marcar = [](QRadioButton* B, bool Marcado) {
        // Unchecking one button of an exclusive group needs the group out of the way.
        QButtonGroup* g = B->group();
        const bool exclusivo = g && g->exclusive();
        // An exclusive group refuses to uncheck its checked button, which would make a state with
        // none marked impossible to show. Exclusivity returns as soon as the button is unchecked.
        if (!Marcado && exclusivo)
            g->setExclusive(false);
        B->setChecked(Marcado);
        if (!Marcado && exclusivo)
            g->setExclusive(true);
    };
    const TLocacion u = FReglas.Ubicacion();
    // Every button is set, not just the chosen one. Going from Arriba to Derecha, the first call
    // unchecks RBArriba and a later one checks RBDerecha.
    marcar(RBArriba, u == TLocacion::ln_Arriba);
    marcar(RBAbajo, u == TLocacion::ln_Abajo);
    marcar(RBIzquierda, u == TLocacion::ln_Izquierda);
    marcar(RBDerecha, u == TLocacion::ln_Derecha);
    marcar(RBCentro, u == TLocacion::ln_Centro);
    const TOrientacion o = FReglas.Orientacion();
    marcar(RBHorizontal, o == TOrientacion::on_Horizontal);
    marcar(RBVertical, o == TOrientacion::on_Vertical);
    // An empty optional equals none of the four numbers, so without a common size all the buttons
    // stay unchecked.
    const std::optional<uint8_t> t = FReglas.TamanoMarcado();
    marcar(RB75, t == 75);
    marcar(RB100, t == 100);
    marcar(RB150, t == 150);
    marcar(RB200, t == 200);
    // These three places are enabled or disabled together, while left and right are not touched
    // and stay available.
    const bool horizontales = FReglas.ArribaAbajoCentroHabilitados();
    RBArriba->setEnabled(horizontales);
    RBAbajo->setEnabled(horizontales);
    RBCentro->setEnabled(horizontales);
    RBVertical->setEnabled(FReglas.VerticalHabilitado());
    QPalette p = SUnColor->palette();
    // The frame paints its Window colour because its background is filled automatically. The
    // sample goes through the colour scheme, whereas the selector starts from the colour held by
    // the rules.
    p.setColor(QPalette::Window, ColorQt(FReglas.Color(), EsquemaImpresion()));
    SUnColor->setPalette(p);
}
