#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>
#include <vector>

class QFileDialog;
class QPainter;
class QWidget;

/// A numbered list of pictures of one size, as tool bars, menus and owner-drawn lists use them.
class TListaImagenes {
public:
    explicit TListaImagenes(std::vector<QIcon> Iconos, int Tamano = 16);

    int Count() const { return static_cast<int>(FIconos.size()); }
    int Tamano() const { return FTamano; }
    /// The picture Indice; a null icon outside the list.
    QIcon Icono(int Indice) const;
    /// Draws picture Indice at (X, Y) in the list's size; an index outside the list (a negative
    /// one among them) draws nothing.
    void Draw(QPainter& P, int X, int Y, int Indice) const;

private:
    std::vector<QIcon> FIconos;
    int FTamano;
};

/// The one shared object of element icons and project file dialogs. The pictures are drawn as
/// vectors when shown, in the colours of the current light or dark palette.
class TFrameUtilidades {
public:
    TFrameUtilidades();

    /// Views, cursor, the stock-and-flow kinds, zoom and edit buttons, scenario marks.
    const TListaImagenes& ILModelo() const { return FILModelo; }
    /// The kinds that have definitions, in the look of a missing or invalid one.
    const TListaImagenes& ILModeloInvalido() const { return FILModeloInvalido; }
    /// The influence tool bar, the influence element and the loop marker with its signs.
    const TListaImagenes& ILInfluencias() const { return FILInfluencias; }

    /// Draws at (X, Y) the icon of the element kind tipoElemento (a TTipoElemento ordinal) from
    /// ILModelo when estaDefinido, from ILModeloInvalido otherwise (see IndiceIcono).
    void dibujarIconoEn(QPainter& unCanvas, int X, int Y, int16_t tipoElemento,
                        bool estaDefinido) const;

    /// The project save dialog: the chosen file, or an empty text when cancelled.
    /// NombreSugerido is put in the file box.
    QString GuardarProyectoComo(QWidget* Padre, const QString& NombreSugerido);
    /// The project open dialog: an existing file, or an empty text when cancelled.
    QString AbrirProyecto(QWidget* Padre);

    /// "Modelo Tarvesino", "Proyectos Tarvesino 2.0", "Todos los archivos".
    static QStringList FiltroProyectos();
    /// Sets a dialog up as the project save dialog SDArchivo or the open dialog ODArchivo.
    static void PrepararSDArchivo(QFileDialog& Dialogo);
    static void PrepararODArchivo(QFileDialog& Dialogo);

private:
    QString Ejecutar(QFileDialog& Dialogo);

    TListaImagenes FILModelo;
    TListaImagenes FILModeloInvalido;
    TListaImagenes FILInfluencias;
    QString FCarpeta;  // where the last dialog was left, so the next opens there
};

/// The program's utility frame, made on first use.
TFrameUtilidades& FrameUtilidades();

// The pictures, in list order (UFrameUtilidadesDibujos.cpp).
std::vector<QIcon> IconosModelo();
std::vector<QIcon> IconosModeloInvalido();
std::vector<QIcon> IconosInfluencias();
/// The program's own icon, shown by every window's title bar.
QIcon IconoAplicacion();
