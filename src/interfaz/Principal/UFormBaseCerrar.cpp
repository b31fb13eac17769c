#include "Principal/UFormBaseCerrar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cmath>

TFormBaseCerrar::TFormBaseCerrar(QWidget* Padre) : QDialog(Padre)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void TFormBaseCerrar::keyPressEvent(QKeyEvent* Evento)
{
    if (Evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(Evento);
}

namespace {

/// A plain panel or a group: its children are placed by hand and move with the dialog. Other
/// widgets (spin edits, memos, lists) place their own parts.
bool EsContenedor(const QWidget& W)
{
    return W.metaObject() == &QWidget::staticMetaObject ||
           W.metaObject() == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(&W);
}

/// The size W's caption needs, or an empty size when W shows no caption of its own.
QSize TamanoDelTexto(const QWidget& W)
{
    if (const auto* etiqueta = qobject_cast<const QLabel*>(&W)) {
        if (etiqueta->text().isEmpty() || !etiqueta->pixmap().isNull())
            return {};
        if (etiqueta->wordWrap()) // its lines break at its width; only its height may lack
            return {etiqueta->width(), etiqueta->heightForWidth(etiqueta->width())};
        return etiqueta->sizeHint();
    }
    if (qobject_cast<const QAbstractButton*>(&W) || qobject_cast<const QComboBox*>(&W))
        return W.sizeHint();
    if (qobject_cast<const QGroupBox*>(&W))
        return W.minimumSizeHint();
    return {};
}

/// The factors by which the children of Padre placed by hand must grow for their captions.
void FactoresNecesarios(const QWidget& Padre, double& Ancho, double& Alto)
{
    for (QObject* objeto : Padre.children()) {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || w->isWindow() || !w->isVisibleTo(&Padre))
            continue;
        const QSize texto = TamanoDelTexto(*w);
        // One pixel more than the caption needs: rounding the scaled edges may take one away.
        if (texto.isValid() && texto.width() > w->width() && w->width() > 0)
            Ancho = std::max(Ancho, (texto.width() + 1.0) / w->width());
        if (texto.isValid() && texto.height() > w->height() && w->height() > 0)
            Alto = std::max(Alto, (texto.height() + 1.0) / w->height());
        if (EsContenedor(*w))
            FactoresNecesarios(*w, Ancho, Alto);
    }
}

int Escalar(int Valor, double Factor)
{
    return static_cast<int>(std::lrint(Valor * Factor));
}

/// Moves and sizes the children of Padre placed by hand by the factors, once Padre has its new
/// size (it was Anterior); edges are scaled, not sizes, so that controls that touched still
/// touch, and one that lay inside Padre stays inside.
void Escalar(QWidget& Padre, const QSize& Anterior, double Ancho, double Alto)
{
    if (Padre.layout())
        return;
    for (QObject* objeto : Padre.children()) {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || w->isWindow())
            continue;
        const QRect r = w->geometry();
        const int izquierda = Escalar(r.left(), Ancho);
        const int arriba = Escalar(r.top(), Alto);
        QRect nuevo(izquierda, arriba, Escalar(r.left() + r.width(), Ancho) - izquierda,
                    Escalar(r.top() + r.height(), Alto) - arriba);
        if (QRect(QPoint(0, 0), Anterior).contains(r))
            nuevo = nuevo.intersected(Padre.rect());
        w->setGeometry(nuevo);
        if (EsContenedor(*w))
            Escalar(*w, r.size(), Ancho, Alto);
    }
}

} // namespace

void TFormBaseCerrar::AjustarAlTexto()
{
    double ancho = 1.0;
    double alto = 1.0;
    FactoresNecesarios(*this, ancho, alto);
    if (ancho <= 1.0 && alto <= 1.0)
        return;
    const QSize anterior = size();
    const QSize tamano(Escalar(width(), ancho), Escalar(height(), alto));
    if (minimumSize() == maximumSize())
        setFixedSize(tamano);
    else
        resize(tamano);
    Escalar(*this, anterior, ancho, alto);
}
