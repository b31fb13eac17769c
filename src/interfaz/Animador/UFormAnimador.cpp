#include "Animador/UFormAnimador.h"

#include "Comunes/UTextoQt.h"

#include <QVBoxLayout>

TPanelAnimador::TPanelAnimador(TAnimador& Animador, QWidget* Padre)
    : QWidget(Padre), FAnimador(Animador)
{
    setObjectName(QStringLiteral("Animador"));
    setAutoFillBackground(true);
    FAnimador.SetOnRepintar([this] { update(); });
}

TFormAnimador::TFormAnimador(std::unique_ptr<TAnimador> Animador, int32_t Tipo, QWidget* Padre)
    : QWidget(Padre), TVentanaAnimador(std::move(Animador), Tipo)
{
    setObjectName(QStringLiteral("FormAnimador"));
    FPanel = new TPanelAnimador(TVentanaAnimador::Animador(), this);
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addWidget(FPanel);
    resize(400, 300);
    ActualizarTitulo();
}

TFormAnimador::~TFormAnimador()
{
    // The run stops before the panel's controls go.
    TVentanaAnimador::Animador().PararAnimacion();
}

std::unique_ptr<TFormAnimador> TFormAnimador::NuevoAnimadorDisenable()
{
    return std::make_unique<TFormAnimador>(std::make_unique<TAnimadorDisenable>(),
                                           tvAnimadorDisenable);
}

void TFormAnimador::ActualizarTitulo()
{
    setWindowTitle(DeWin1252(Titulo()));
}

TVentanaAnimador::TLugar TFormAnimador::Lugar() const
{
    const QWidget* marco = parentWidget() ? parentWidget() : this;
    const QRect r = marco->isMinimized() ? marco->normalGeometry() : marco->geometry();
    return TLugar{r.top(), r.left(), r.width(), r.height()};
}

void TFormAnimador::SetLugar(const TLugar& Value)
{
    TVentanaAnimador::SetLugar(Value);
    if (Value.Width <= 0 || Value.Height <= 0)
        return;
    QWidget* marco = parentWidget() ? parentWidget() : this;
    marco->setGeometry(Value.Left, Value.Top, Value.Width, Value.Height);
}
