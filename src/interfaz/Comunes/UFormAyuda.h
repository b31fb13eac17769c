#pragma once

#include <QColor>
#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>

class QHelpEngine;
class QLineEdit;
class QTabWidget;

/// A page view that reads the manual's pages, pictures and style sheet out of the help
/// collection.
class TNavegadorAyuda : public QTextBrowser {
    Q_OBJECT

public:
    /// Motor is borrowed; without one only the page given by setHtml shows.
    TNavegadorAyuda(QHelpEngine* Motor, QWidget* Padre);
    QVariant loadResource(int Tipo, const QUrl& Nombre) override;
    /// The colour links are drawn in: one that reads on the view's background.
    QColor ColorEnlaces() const;

protected:
    void changeEvent(QEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;

private:
    void AjustarEnlaces();

    QHelpEngine* FMotor;
};

/// The manual's window: contents, index and search beside the page, back, forward and the
/// start page in its tool bar. It only reads the collection.
class TFormAyuda : public QMainWindow {
    Q_OBJECT

public:
    /// Coleccion is the help collection file; when it is missing or unreadable the window shows
    /// "Ayuda no disponible" and where it looked.
    explicit TFormAyuda(const QString& Coleccion, QWidget* Padre = nullptr);

    /// Shows Pagina ("pagina.html" or "pagina.html#ancla") of the manual.
    void MostrarPagina(const QString& Pagina);
    /// Whether the collection was read.
    bool Disponible() const { return FDisponible; }
    /// The page shown, as qthelp://.../pagina.html#ancla.
    QUrl PaginaActual() const;
    /// The search tab's index is built the first time the tab is shown.
    bool IndiceBusquedaPedido() const { return FIndiceBusquedaPedido; }

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    QUrl UrlDe(const QString& Pagina) const;
    void CrearPaneles();
    void CrearBarra();
    void MostrarNoDisponible(const QString& Coleccion);
    void AlCambiarPestana(int Indice);
    /// Widens the contents pane to its longest title, up to half the window.
    void AjustarPanel();

    QHelpEngine* FMotor = nullptr;
    TNavegadorAyuda* FNavegador = nullptr;
    QTabWidget* FPestanas = nullptr;
    QLineEdit* FFiltroIndice = nullptr;
    bool FDisponible = false;
    bool FIndiceBusquedaPedido = false;
    bool FPaginaPedida = false;
    bool FMedido = false;
};
