#include "Animador/UDisenador.h"

#include "Comunes/Tracker.h"
#include "Comunes/UMAS.h"
#include "Comunes/UTextoQt.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

struct THerramienta {
    const char* Nombre;
    const char* Texto;
};

constexpr std::array<THerramienta, 9> kHerramientas = {{
    {"TBSeleccion", "Selección"},
    {"TBImagen", "Imagen"},
    {"TBGrafica", "Gráfica"},
    {"TBTabla", "Tabla"},
    {"TBBoton", "Botón"},
    {"TBGraficador", "Graficador"},
    {"TBTrack", "Track"},
    {"TBEtiqueta", "Etiqueta"},
    {"TBDial", "Dial"},
}};

} // namespace

// ---------------------------------------------------------------------------------------------
// The tool bar

// A floating tool bar offers only its close button: minimized, a window manager takes the main
// window down with it; maximized, it is a bar the width of the screen.
TFrameBarHerram::TFrameBarHerram(QWidget* Padre)
    : QWidget(Padre, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrameBarHerram"));
    setWindowTitle(QStringLiteral("Controles"));
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(2, 2, 2, 2);
    // Exactly the size of its tools, in a row or a column: a window that could be resized
    // would get the window manager's resize handle, a strip under the buttons.
    capas->setSizeConstraint(QLayout::SetFixedSize);
    FBarra = new QToolBar(QStringLiteral("Controles"), this);
    FBarra->setObjectName(QStringLiteral("TBHerramientas"));
    FBarra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    capas->addWidget(FBarra);
    auto* grupo = new QActionGroup(this);
    grupo->setExclusive(true);
    for (size_t i = 0; i < kHerramientas.size(); ++i) {
        QAction* a = FBarra->addAction(QString::fromUtf8(kHerramientas[i].Texto));
        a->setObjectName(QString::fromLatin1(kHerramientas[i].Nombre));
        a->setToolTip(a->text());
        a->setCheckable(true);
        grupo->addAction(a);
        FBotones[i] = a;
        connect(a, &QAction::triggered, this, [this, i] {
            if (OnClickBoton)
                OnClickBoton(static_cast<uint8_t>(i));
        });
    }
    FBotones[BtSelecc]->setChecked(true);
    hide();
    // Floating where the designer has always opened it; the platform sizes it.
    move(400, 150);
}

void TFrameBarHerram::showEvent(QShowEvent* Evento)
{
    QWidget::showEvent(Evento);
    Acomodar();
    // The window manager adds its frame once the window is mapped: look again then.
    QTimer::singleShot(0, this, [this] { Acomodar(); });
}

void TFrameBarHerram::Acomodar()
{
    const QScreen* pantalla = screen();
    if (!pantalla)
        return;
    const QRect disponible = pantalla->availableGeometry();
    // The frame's own width and height, guessed until the window manager has drawn it.
    const QSize marco = frameGeometry().size() - size();
    const QSize borde(std::max(marco.width(), 16), std::max(marco.height(), 40));
    // A row of tools wider than the screen (a large font) becomes a column.
    FBarra->setOrientation(Qt::Horizontal);
    layout()->activate();
    if (sizeHint().width() + borde.width() > disponible.width()) {
        FBarra->setOrientation(Qt::Vertical);
        layout()->activate();
    }
    QRect g(pos(), size() + borde);
    if (g.right() > disponible.right())
        g.moveRight(disponible.right());
    if (g.bottom() > disponible.bottom())
        g.moveBottom(disponible.bottom());
    if (g.left() < disponible.left())
        g.moveLeft(disponible.left());
    if (g.top() < disponible.top())
        g.moveTop(disponible.top());
    if (g.topLeft() != pos())
        move(g.topLeft());
}

uint8_t TFrameBarHerram::BotonSelecc() const
{
    for (size_t i = 0; i < FBotones.size(); ++i)
        if (FBotones[i]->isChecked())
            return static_cast<uint8_t>(i);
    return kNingunBoton;
}

void TFrameBarHerram::SetBotonSelecc(uint8_t Value)
{
    if (Value >= FBotones.size())
        return;
    FBotones[Value]->setChecked(true);
    if (OnClickBoton)
        OnClickBoton(Value);
}

// ---------------------------------------------------------------------------------------------
// The designer

TDisenadorForm::TDisenadorForm(QWidget* Panel, QWidget* PadreBarras, QObject* Dueno)
    : QObject(Dueno), FPanel(Panel), FMAS(new TMAS(Panel)), FBarra(new TFrameBarHerram(PadreBarras))
{
    setObjectName(QStringLiteral("Disenador"));
    FMAS->OnCuadro = [this](const TRectangulo& r) { CuadroTerminado(r); };
    FMAS->OnSueltaBotonDer = [this](QWidget* c) { MenuContextual(c); };
    FMAS->OnCambio = [this] { Cambio(); };
    FMAS->SetActivado(false);
    FMAS->SetSeleccionando(true);
    FBarra->OnClickBoton = [this](uint8_t) { AplicarHerramienta(); };
}

TDisenadorForm::~TDisenadorForm()
{
    delete FBarra.data();
    delete FMenu.data();
}

void TDisenadorForm::Cambio()
{
    TMensaje m = CrearMensaje(5, 2, 0, this);
    if (OnMensaje)
        OnMensaje(m);
}

void TDisenadorForm::AplicarHerramienta()
{
    if (FBarra)
        FMAS->SetSeleccionando(FBarra->BotonSelecc() == BtSelecc);
}

void TDisenadorForm::SetActivado(bool Value)
{
    if (FActivandose)
        return;
    FActivandose = true;
    if (Value && FPanel) {
        FMAS->SetActivado(true);
        FActivado = true;
        if (FBarra) {
            // Shown only over a panel in sight: the window that places the panel shows it then.
            // A bar shown before, and moved over its window as that is placed, is withdrawn and
            // shown again at once, and a window manager can leave it unmapped for good.
            if (FPanel->isVisible()) {
                FBarra->show();
                FBarra->raise();
            }
            FBarra->SetBotonSelecc(BtSelecc);
        }
    } else {
        FActivado = false;
        if (FBarra)
            FBarra->hide();
        FMAS->SetActivado(false);
    }
    FActivandose = false;
    AplicarHerramienta();
}

void TDisenadorForm::MostrarBarra()
{
    if (!FActivandose && FActivado && FBarra) {
        FBarra->show();
        FBarra->raise();
    }
}

void TDisenadorForm::OcultarBarra()
{
    if (!FActivandose && FBarra)
        FBarra->hide();
}

void TDisenadorForm::SePresionoTecla(int Key, Qt::KeyboardModifiers Shift)
{
    if (!FActivado || !FMAS->Seleccionando())
        return;
    const int antes = FMAS->Movedor()->Base().NumTrackers();
    FMAS->SePresionoTecla(Key, Shift);
    // Deleting controls changes the project, so that closing asks to save it.
    if (FMAS->Movedor()->Base().NumTrackers() != antes)
        Cambio();
}

void TDisenadorForm::CuadroTerminado(const TRectangulo& Cuadro)
{
    if (FPanel)
        FPanel->update();
    const TRectangulo r = NormalizarRect(Cuadro);
    if (r.Right - r.Left < kMinimoCuadro || r.Bottom - r.Top < kMinimoCuadro)
        return; // the pressed tool stays
    const uint8_t boton = FBarra ? FBarra->BotonSelecc() : TFrameBarHerram::kNingunBoton;
    if (boton < BtImagen || boton > BtDial)
        return;
    QWidget* nuevo = OnCrearControl ? OnCrearControl(static_cast<TTipoControl>(boton), r, FPanel)
                                    : nullptr;
    Cambio();
    if (FBarra)
        FBarra->SetBotonSelecc(BtSelecc);
    // The new control comes selected, ready to be moved.
    if (nuevo)
        FMAS->Movedor()->SeleccionarSolo(nuevo);
}

void TDisenadorForm::MenuContextual(QWidget* Control)
{
    delete FMenu.data();
    FMenu = new QMenu(FPanel);
    FMenu->setObjectName(QStringLiteral("MenuControl"));
    auto* menu = dynamic_cast<IMenuContextual*>(Control);
    if (menu == nullptr)
        return;
    FControlClick = Control;
    for (uint8_t i = 0; i < menu->NumItemMenu(); ++i) {
        QAction* a = FMenu->addAction(DeWin1252(menu->NomItemMenu(i)));
        connect(a, &QAction::triggered, this, [this, i] {
            if (auto* m = dynamic_cast<IMenuContextual*>(FControlClick.data()))
                m->EjecutarItemMenu(i);
            FMAS->update();
        });
    }
    FMenu->popup(QCursor::pos());
}
