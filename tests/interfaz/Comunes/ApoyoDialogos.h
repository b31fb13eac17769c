#pragma once
// Fakes and a script runner for the tests of modal dialogs.

#include "Comunes/UPuertoAyuda.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UTextoQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// Records the message boxes and the questions asked for, installed for its lifetime; every
/// question gets Respuesta.
class TMensajesGrabados : public IPuertoMensajes {
public:
    TMensajesGrabados() { InstalarPuertoMensajes(this); }
    ~TMensajesGrabados() override { InstalarPuertoMensajes(nullptr); }
    int MostrarMensaje(const std::string& Texto, bool EsError) override
    {
        Textos.push_back(DeWin1252(Texto));
        Errores.push_back(EsError);
        return 1;
    }
    bool Preguntar(const std::string& Texto) override
    {
        Preguntas.push_back(DeWin1252(Texto));
        return Respuesta;
    }
    void PedirTerminar() override {}

    QStringList Textos;
    std::vector<bool> Errores;
    QStringList Preguntas;
    bool Respuesta = false;
};

/// Records the help topics asked for, installed for its lifetime.
class TAyudaGrabada : public IPuertoAyuda {
public:
    TAyudaGrabada() { InstalarPuertoAyuda(this); }
    ~TAyudaGrabada() override { InstalarPuertoAyuda(nullptr); }
    void MostrarAyuda(const std::filesystem::path&, int32_t Contexto) override
    {
        Contextos.push_back(Contexto);
    }
    std::vector<int32_t> Contextos;
};

/// Plays one step on each modal dialog that comes up, in order: a dialog that comes back on
/// top after the one above it closed counts as coming up again. A step that opens another
/// modal dialog must do so later (Despues), so that the script can answer it. After 5 s the
/// dialogs still open are closed with -1, so that a failing test cannot hang.
class TGuion {
public:
    using TPaso = std::function<void(QDialog&)>;

    explicit TGuion(std::vector<TPaso> Pasos) : FPasos(std::move(Pasos))
    {
        FReloj.start();
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Mirar(); });
        FTimer.start(5);
    }
    size_t Hechos() const { return FSiguiente; }

    /// Runs Accion once control is back in the event loop.
    static void Despues(std::function<void()> Accion) { QTimer::singleShot(0, std::move(Accion)); }

private:
    void Mirar()
    {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        if (FReloj.elapsed() > 5000) {
            ADD_FAILURE() << "the dialog " << dialogo->objectName().toStdString()
                          << " was left open";
            dialogo->done(-1);
            return;
        }
        if (dialogo == FUltimo || FSiguiente >= FPasos.size())
            return;
        FUltimo = dialogo;
        FPasos[FSiguiente++](*dialogo);
    }

    std::vector<TPaso> FPasos;
    size_t FSiguiente = 0;
    QPointer<QDialog> FUltimo;
    QElapsedTimer FReloj;
    QTimer FTimer;
};

/// The child of W named Nombre, of type T (a test failure when there is none).
template <class T> T* Hijo(const QWidget& W, const char* Nombre)
{
    T* hijo = W.findChild<T*>(QString::fromLatin1(Nombre));
    EXPECT_NE(hijo, nullptr) << Nombre;
    return hijo;
}

/// The application's font at Puntos points for as long as it lives.
class TLetraDeTamano {
public:
    explicit TLetraDeTamano(int Puntos) : FAnterior(QApplication::font())
    {
        QFont letra = FAnterior;
        letra.setPointSize(Puntos);
        QApplication::setFont(letra);
    }
    ~TLetraDeTamano() { QApplication::setFont(FAnterior); }

private:
    QFont FAnterior;
};

/// The names of what W shows cut: a caption (label, button, check box, radio button, list,
/// group title) larger than its place, or a control that sticks out of the panel or group it
/// was placed in.
inline QStringList TextosCortados(const QWidget& W)
{
    QStringList cortados;
    for (QObject* objeto : W.children()) {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || w->isWindow() || !w->isVisibleTo(&W))
            continue;
        QSize texto;
        const auto* etiqueta = qobject_cast<QLabel*>(w);
        if (etiqueta && etiqueta->wordWrap())
            texto = {etiqueta->width(), etiqueta->heightForWidth(etiqueta->width())};
        else if (etiqueta && !etiqueta->text().isEmpty())
            texto = etiqueta->sizeHint();
        else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w))
            texto = w->sizeHint();
        else if (qobject_cast<QGroupBox*>(w))
            texto = w->minimumSizeHint();
        if (texto.isValid() && (texto.width() > w->width() || texto.height() > w->height()))
            cortados << w->objectName();
        if (!W.layout() && !W.rect().contains(w->geometry()))
            cortados << w->objectName() + QStringLiteral(" (fuera)");
        const bool contenedor = w->metaObject() == &QWidget::staticMetaObject ||
                                w->metaObject() == &QFrame::staticMetaObject ||
                                qobject_cast<QGroupBox*>(w);
        if (contenedor)
            cortados << TextosCortados(*w);
    }
    return cortados;
}

/// A new dialog of type T, at the default font and at 12 and 16 points, shows cut just what
/// Cortados names.
template <class T> void EsperarCortados(const QStringList& Cortados = {})
{
    for (const int puntos : {0, 12, 16}) { // 0: the default font
        SCOPED_TRACE(puntos);
        std::optional<TLetraDeTamano> letra;
        if (puntos)
            letra.emplace(puntos);
        T dialogo;
        EXPECT_EQ(TextosCortados(dialogo), Cortados);
    }
}
