/*
 * Checks the pictures, icon choice and project file dialogs of the utilities frame, and the
 * application's icon. Pictures are painted off screen over the palette's window colour, under a
 * light and a dark palette, and judged by counting the pixels that contrast with it. Icon choice
 * is checked by drawing the same picture straight from its list and comparing images. The file
 * dialogs are run for real, with a queued timer that fills in or cancels the modal one.
 */
#include "Principal/UFrameUtilidades.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

/// The application palette with a light or a dark window for as long as it lives.
class TPaletaDe {
public:
    // The palette is shared by the whole application, so the previous one is kept and put back by
    // the destructor, even when a failed ASSERT leaves the test early.
    explicit TPaletaDe(bool Oscura) : FAnterior(QApplication::palette())
    {
        QPalette p = FAnterior;
        p.setColor(QPalette::Window, Oscura ? QColor(0x2B, 0x2B, 0x2B) : QColor(0xEF, 0xEF, 0xEF));
        QApplication::setPalette(p);
    }
    ~TPaletaDe() { QApplication::setPalette(FAnterior); }

private:
    QPalette FAnterior;
};

/// Picture Indice of a list drawn at Tamano on the palette's window colour.
QImage Dibujo(const TListaImagenes& Lista, int Indice, int Tamano)
{
    // An opaque format filled with the window colour first: where the picture is transparent the
    // background stays, and PixelesVisibles counts it as not visible.
    QImage imagen(Tamano, Tamano, QImage::Format_RGB32);
    imagen.fill(QApplication::palette().color(QPalette::Window));
    QPainter p(&imagen);
    Lista.Icono(Indice).paint(&p, QRect(0, 0, Tamano, Tamano));
    return imagen;
}

/// Pixels that stand clearly apart from the window behind them.
int PixelesVisibles(const QImage& Imagen)
{
    const QColor fondo = QApplication::palette().color(QPalette::Window);
    int n = 0;
    for (int y = 0; y < Imagen.height(); ++y)
        for (int x = 0; x < Imagen.width(); ++x) {
            const QColor c = Imagen.pixelColor(x, y);
            // Distance is the sum of the three channel differences, from 0 to 765. Over the light
            // window (239 in each channel) a grey of 179 differs by 60 three times, which is 180
            // and just counts; over the dark one (43) a grey of 103 does.
            const int d = std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                          std::abs(c.blue() - fondo.blue());
            n += d >= 180 ? 1 : 0;
        }
    return n;
}

// One list to check: the accessor that yields it, how many pictures it must hold, and the indexes
// that must draw nothing.
struct CasoLista {
    const char* Nombre;
    const TListaImagenes& (TFrameUtilidades::*Lista)() const;
    int Cuenta;
    std::set<int> Vacias;
};

const CasoLista kListas[] = {
    {"ILModelo", &TFrameUtilidades::ILModelo, 34, {23, 24, 25, 30}},
    {"ILModeloInvalido", &TFrameUtilidades::ILModeloInvalido, 11, {}},
    {"ILInfluencias", &TFrameUtilidades::ILInfluencias, 26, {17, 18, 19, 20, 21, 22}},
};

}  // namespace

TEST(UFrameUtilidades, CadaImagenSeLeeEnTemaClaroYOscuro)
{
    for (const bool oscura : {false, true}) {
        const TPaletaDe paleta(oscura);
        // Built after the palette and anew for each theme, so that the pictures are obtained under
        // the colours they are checked against.
        const TFrameUtilidades frame;
        for (const CasoLista& l : kListas) {
            const TListaImagenes& lista = (frame.*l.Lista)();
            ASSERT_EQ(lista.Count(), l.Cuenta) << l.Nombre;
            for (const int tamano : {16, 32}) {
                // Starts afresh for each list and size, so a picture is compared only with earlier
                // ones of its own list, drawn at the same size and in the same theme.
                std::vector<QImage> vistas;
                for (int i = 0; i < lista.Count(); ++i) {
                    SCOPED_TRACE(std::string(l.Nombre) + " " + std::to_string(i) + " a " +
                                 std::to_string(tamano) + (oscura ? " oscuro" : " claro"));
                    const QImage imagen = Dibujo(lista, i, tamano);
                    // At least a sixteenth of the area must contrast: 16 pixels at size 16, 64 at
                    // size 32.
                    const int visibles = PixelesVisibles(imagen);
                    // Blank pictures are left out of vistas; two of them would be equal and fail
                    // the check for look-alikes.
                    if (l.Vacias.count(i)) {
                        EXPECT_EQ(visibles, 0);
                        continue;
                    }
                    // A picture must stand out of the window over a good share of its area.
                    EXPECT_GE(visibles, tamano * tamano / 16);
                    for (const QImage& otra : vistas)
                        EXPECT_NE(imagen, otra) << "two pictures of a list look alike";
                    vistas.push_back(imagen);
                }
            }
        }
    }
}

TEST(UFrameUtilidades, DibujarIconoEn)
{
    const TFrameUtilidades frame;
    auto lienzo = [] {
        QImage imagen(40, 40, QImage::Format_ARGB32);
        imagen.fill(Qt::transparent);
        return imagen;
    };
    auto conDibujarIcono = [&](int16_t Tipo, bool Definido) {
        QImage imagen = lienzo();
        QPainter p(&imagen);
        frame.dibujarIconoEn(p, 10, 12, Tipo, Definido);
        return imagen;
    };
    // The reference image: the same canvas and the same point (10, 12), drawn directly from a
    // list. Equality then depends on dibujarIconoEn choosing the right list and index, not on what
    // the picture looks like.
    auto conLista = [&](const TListaImagenes& Lista, int Indice) {
        QImage imagen = lienzo();
        QPainter p(&imagen);
        Lista.Draw(p, 10, 12, Indice);
        return imagen;
    };
    struct Caso {
        const char* Nombre;
        int16_t Tipo;
        bool Definido;
        const TListaImagenes& Lista;
        int Indice;  // -1: nothing drawn
    };
    // The same Tipo takes its picture from a different list according to Definido: 1 gives picture
    // 5 of ILModelo when defined and picture 1 of ILModeloInvalido when not.
    const Caso casos[] = {
        {"Flecha", 12, true, frame.ILModelo(), 16},
        {"Nivel", 1, true, frame.ILModelo(), 5},
        {"Nivel sin definir", 1, false, frame.ILModeloInvalido(), 1},
        {"FIS sin definir", 20, false, frame.ILModeloInvalido(), 9},
        {"RetardoMaterial", 22, true, frame.ILModelo(), 32},
        {"Clon sin definir", 9, false, frame.ILModeloInvalido(), -1},
        {"FlujoOutRM sin definir", 23, false, frame.ILModeloInvalido(), -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const QImage hecho = conDibujarIcono(c.Tipo, c.Definido);
        EXPECT_EQ(hecho, c.Indice < 0 ? lienzo() : conLista(c.Lista, c.Indice));
        if (c.Indice >= 0) {
            // Without this, a blank picture would match a call that drew nothing and the case
            // would pass.
            EXPECT_NE(hecho, lienzo());
        }
    }
    // Indexes run from 0 to 33 in this list of 34, so -1 and 34 are the nearest ones outside it at
    // either end.
    EXPECT_TRUE(frame.ILModelo().Icono(-1).isNull());
    EXPECT_TRUE(frame.ILModelo().Icono(34).isNull());
}

TEST(UFrameUtilidades, DialogosDeProyecto)
{
    QFileDialog guardar;
    TFrameUtilidades::PrepararSDArchivo(guardar);
    EXPECT_EQ(guardar.objectName(), QStringLiteral("SDArchivo"));
    EXPECT_EQ(guardar.windowTitle(), QStringLiteral("Guardar proyecto como"));
    EXPECT_EQ(guardar.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(guardar.defaultSuffix(), QStringLiteral("trm"));
    EXPECT_FALSE(guardar.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(guardar.testOption(QFileDialog::DontResolveSymlinks));
    const QStringList filtro = {QStringLiteral("Modelo Tarvesino (*.trm)"),
                                QStringLiteral("Proyectos Tarvesino 2.0 (*.pry)"),
                                QStringLiteral("Todos los archivos (*)")};
    EXPECT_EQ(guardar.nameFilters(), filtro);

    QFileDialog abrir;
    TFrameUtilidades::PrepararODArchivo(abrir);
    EXPECT_EQ(abrir.objectName(), QStringLiteral("ODArchivo"));
    EXPECT_EQ(abrir.windowTitle(), QStringLiteral("Abrir Proyecto"));
    EXPECT_EQ(abrir.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(abrir.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(abrir.nameFilters(), filtro);
}

TEST(UFrameUtilidades, GuardarYAbrirRecuerdanLaCarpeta)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    TFrameUtilidades frame;
    QString sugerido;
    // GuardarProyectoComo does not return until its dialog closes, so the answer is queued first
    // and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Read before selectFile, which replaces the suggested name in the same field.
        sugerido = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        d->setDirectory(carpeta.path());
        d->selectFile(QStringLiteral("modelo"));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    const QString guardado = frame.GuardarProyectoComo(nullptr, QStringLiteral("previo"));
    EXPECT_EQ(sugerido, QStringLiteral("previo"));
    EXPECT_EQ(guardado, QDir(carpeta.path()).filePath(QStringLiteral("modelo.trm")))
        << "the project extension is added";

    QString abiertaEn;
    // The same frame is asked again: this dialog is only looked at and cancelled, so the folder it
    // opens in must come from the earlier save.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        abiertaEn = d->directory().absolutePath();
        d->reject();
    });
    EXPECT_TRUE(frame.AbrirProyecto(nullptr).isEmpty()) << "cancelled";
    EXPECT_EQ(abiertaEn, QDir(carpeta.path()).absolutePath());
}

// Every window's title bar shows the program's own icon, never the toolkit's default.
TEST(UFrameUtilidades, LaAplicacionLlevaSuIcono)
{
    for (const bool oscura : {false, true}) {
        const TPaletaDe paleta(oscura);
        for (const int tamano : {16, 48}) {
            SCOPED_TRACE(std::to_string(tamano) + (oscura ? " oscuro" : " claro"));
            QImage imagen(tamano, tamano, QImage::Format_RGB32);
            imagen.fill(QApplication::palette().color(QPalette::Window));
            QPainter p(&imagen);
            QApplication::windowIcon().paint(&p, QRect(0, 0, tamano, tamano));
            // The painter is ended before the pixels are read, so that the drawing is complete.
            p.end();
            // A sixteenth of the area again: 16 pixels at size 16, 144 at size 48.
            EXPECT_GE(PixelesVisibles(imagen), tamano * tamano / 16);
        }
    }
}
