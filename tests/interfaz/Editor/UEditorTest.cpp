/*
 * Drives a diagram editor with simulated mouse and wheel events and direct calls, then checks
 * selection, context menu, zoom, scrolling, exported files and tool cursors. Tests that need a
 * diagram build it with Crear and act on the widget from Lienzo(). Results are read back from
 * Editor, from files on disk or from the messages gathered in FMensajesPuerto.Textos. GoogleTest
 * builds a new fixture for each test, but inside a test state carries over, so the order of steps
 * matters: zoom, scroll position and message count build on earlier calls.
 */
#include "interfaz/Editor/ApoyoEditor.h"

TEST_F(UEditor, LaBandaSeleccionaLoQueEncierraYNoTocaElDibujo)
{
    TElemento* a = Crear(TTipoElemento::Parametro, 100, 100);
    TElemento* b = Crear(TTipoElemento::Auxiliar, 200, 120);
    TElemento* c = Crear(TTipoElemento::Parametro, 400, 300);
    // Taken before the press, as a deep copy with its own pixels, so it stays a fixed reference
    // while the band is dragged.
    const QImage antes = Editor.ImagenDiagrama().copy();
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, {60, 60});
    QTest::mouseMove(Lienzo(), {150, 120});
    // The band runs from the press point to the latest move, not the first one: 60,60 to 300,220.
    // That takes in the elements placed at 100,100 and 200,120 and leaves out the one at 400,300.
    QTest::mouseMove(Lienzo(), {300, 220});
    EXPECT_EQ(Editor.Estado(), TEstadoRaton::erCreandoCuadroSeleccion);
    EXPECT_EQ(Editor.CuadroDeSeleccion(), (TRectangulo{60, 60, 300, 220}));
    EXPECT_EQ(Editor.ImagenDiagrama(), antes);  // the band is drawn over the picture
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, {300, 220});
    EXPECT_TRUE(Seleccionado(a));
    EXPECT_TRUE(Seleccionado(b));
    EXPECT_FALSE(Seleccionado(c));
    // Releasing the button also empties the band's rectangle; a stale one would still be reported
    // after the drag ended.
    EXPECT_EQ(Editor.CuadroDeSeleccion(), TRectangulo{});
    EXPECT_TRUE(Recibido(9, 0));

    // A click on empty space deselects; a press without movement selects nothing.
    Clic({500, 50});
    EXPECT_FALSE(Seleccionado(a));
    EXPECT_FALSE(Seleccionado(b));
}

TEST_F(UEditor, ElMenuContextualMuestraLoQueValeParaElElemento)
{
    TElemento* nivel = Crear(TTipoElemento::Nivel, 100, 100);
    TElemento* flujo = Crear(TTipoElemento::Flujo, 300, 300);
    TElemento* clon = Crear(TTipoElemento::Clon, 450, 100, nivel);
    // Lists the visible actions in menu order, with "-" for a separator, and then hides the menu.
    // Hiding matters: the next case checks isVisible, and a menu left open would make the
    // empty-space case fail.
    auto visibles = [this] {
        QStringList r;
        for (QAction* a : Editor.MenuEmergente()->actions())
            if (a->isVisible())
                r << (a->isSeparator() ? QStringLiteral("-") : a->text());
        Editor.MenuEmergente()->hide();
        return r;
    };
    const QStringList todos{"Editar Nombre...", "Editar Propiedades...", "Editar Formato...", "-",
                            "Eliminar Elemento"};
    struct Caso {
        const char* Nombre;
        QPoint Punto;
        bool Menu;
        QStringList Items;
    };
    // A clone offers neither name nor properties, and a flow adds one entry of its own. The last
    // point lies away from the three elements, so no menu may open there.
    const Caso casos[] = {
        {"nivel", Centro(nivel), true, todos},
        {"flujo", Centro(flujo), true,
         {"Editar Nombre...", "Editar Propiedades...", "Editar Formato...", "Editar Flujo...",
          "-", "Eliminar Elemento"}},
        {"clon", Centro(clon), true, {"Editar Formato...", "-", "Eliminar Elemento"}},
        {"nada", {600, 450}, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        // The menu has to open without blocking, because the checks run after mousePress returns
        // and before the button is released.
        QTest::mousePress(Lienzo(), Qt::RightButton, {}, c.Punto);
        EXPECT_EQ(Editor.MenuEmergente()->isVisible(), c.Menu);
        if (c.Menu) {
            EXPECT_EQ(visibles(), c.Items);
        }
        QTest::mouseRelease(Lienzo(), Qt::RightButton, {}, c.Punto);
    }
    // The press selected the element under it alone.
    QTest::mousePress(Lienzo(), Qt::RightButton, {}, Centro(flujo));
    // Closed by hand here, since visibles(), which hides the menu inside the loop, is not called.
    Editor.MenuEmergente()->hide();
    QTest::mouseRelease(Lienzo(), Qt::RightButton, {}, Centro(flujo));
    EXPECT_TRUE(Seleccionado(flujo));
    EXPECT_FALSE(Seleccionado(nivel));
}

TEST_F(UEditor, ElZoomVaDeDecimaEnDecimaEntreMedioYDosYLaRuedaDe15En15)
{
    const int ancho = Lienzo()->width();
    // More steps than the range needs, to reach the limit and push against it. From 0.5, fifteen
    // steps of a tenth reach 2.0, and the other five of the twenty must change nothing. The
    // comparisons are exact, so the limit itself must be stored, not a rounded neighbour.
    for (int i = 0; i < 6; ++i)
        Editor.ZoomMenos();
    EXPECT_EQ(Editor.ZoomValor(), 0.5f);
    EXPECT_LT(Lienzo()->width(), ancho);
    for (int i = 0; i < 20; ++i)
        Editor.ZoomMas();
    EXPECT_EQ(Editor.ZoomValor(), 2.0f);
    EXPECT_GT(Lienzo()->width(), ancho);
    Editor.SetZoomValor(7.0f);
    EXPECT_EQ(Editor.ZoomValor(), 2.0f);

    // Starting at 100 leaves room to scroll both ways. One wheel notch is an angle delta of 120:
    // the negative one moves to 115, the positive one back to 100.
    Editor.SetPosicionVertical(100);
    QWheelEvent abajo({10, 10}, {10, 10}, {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(Editor.viewport(), &abajo);
    EXPECT_EQ(Editor.PosicionVertical(), 115);
    QWheelEvent arriba({10, 10}, {10, 10}, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                       false);
    QApplication::sendEvent(Editor.viewport(), &arriba);
    EXPECT_EQ(Editor.PosicionVertical(), 100);
}

TEST_F(UEditor, LosDibujosPintadosPorBandasSonElDibujoEntero)
{
    // The bitmap and the PNG are painted a band of rows at a time; the other formats (PPM
    // here) take a picture of the whole diagram at once. Elements across the bands' edges and
    // a link between them, at zoom 1 and 2: the PNG is that picture (a smoothed curve may come
    // out a shade apart on a few pixels), the bitmap that picture in its 16 colours.
    TElemento* nivel = Crear(TTipoElemento::Nivel, 100, 240);
    TElemento* parametro = Crear(TTipoElemento::Parametro, 300, 500);
    Crear(TTipoElemento::Auxiliar, 520, 1010);
    auto* linea = new TLinea(parametro, {315, 515});
    linea->SetDestino(nivel, {120, 255});
    // The link goes straight into the project's list instead of being drawn with the mouse, so the
    // editor is told to repaint before exporting.
    FProyecto->ListaLinea()->Add(linea);
    Editor.Redibujar();
    const std::filesystem::path carpeta =
        std::filesystem::temp_directory_path() / ("bandas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    // One common pixel format lets the three files be compared pixel by pixel. An unreadable file
    // gives a null image, which the null and size assertions below catch.
    const auto leer = [&](const char* Nombre) {
        return QImage(QString::fromStdString((carpeta / Nombre).string()))
            .convertToFormat(QImage::Format_RGB32);
    };
    for (const float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        Editor.SetZoomValor(zoom);
        for (const char* nombre : {"d.bmp", "d.png", "d.ppm"})
            Editor.ExportarModeloGrafico(carpeta / nombre, 1);
        const QImage bmp = leer("d.bmp"), png = leer("d.png"), entero = leer("d.ppm");
        ASSERT_FALSE(entero.isNull());
        ASSERT_EQ(bmp.size(), entero.size());
        ASSERT_EQ(png.size(), entero.size());
        // Guards the test itself: a short picture could match without any element crossing a
        // band's edge.
        EXPECT_GT(entero.height(), 4 * 256);
        int distintos = 0, tinta = 0, sombras = 0, lejos = 0;
        for (int y = 0; y < entero.height(); ++y)
            for (int x = 0; x < entero.width(); ++x) {
                const QRgb p = entero.pixel(x, y), q = png.pixel(x, y);
                // The expected bitmap colour is worked out from the whole picture: nearest palette
                // index, then that entry's RGB. The bitmap pixel's alpha byte is masked off before
                // comparing.
                const uint32_t color = kPaleta16Colores[ColorMasCercano16(p)];
                distintos += (bmp.pixel(x, y) & 0xFFFFFF) != color;
                tinta += color != 0xFFFFFF;
                sombras += p != q;
                // Channel values 100 and 102 count only as a shade; 100 and 103 also count as far
                // apart, which is never accepted.
                lejos += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                         std::abs(qBlue(p) - qBlue(q)) > 2;
            }
        EXPECT_EQ(distintos, 0);
        EXPECT_EQ(lejos, 0);
        EXPECT_LT(sombras, 20);
        // Without enough non-white pixels, blank pictures would agree with each other and prove
        // nothing.
        EXPECT_GT(tinta, 100);
    }
    std::filesystem::remove_all(carpeta);
}

TEST_F(UEditor, ElDibujoExportadoEsUnBmpDe16ColoresOUnPng)
{
    Crear(TTipoElemento::Nivel, 100, 100);
    const std::filesystem::path carpeta =
        std::filesystem::temp_directory_path() / ("editor_" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    // Binary mode keeps CR LF pairs intact. A missing file yields an empty vector, so sizes are
    // asserted before indexing.
    auto leer = [](const std::filesystem::path& P) {
        std::ifstream f(P, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    };
    // Reads a little-endian number by starting at its highest byte: 76 00 00 00 in hex gives 118.
    auto entero = [](const std::vector<uint8_t>& B, size_t En, int Bytes) {
        uint32_t v = 0;
        for (int i = Bytes - 1; i >= 0; --i)
            v = (v << 8) | B[En + size_t(i)];
        return v;
    };
    Editor.ExportarModeloGrafico(carpeta / "diagrama.bmp", 1);
    const std::vector<uint8_t> bmp = leer(carpeta / "diagrama.bmp");
    ASSERT_GT(bmp.size(), 118u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(entero(bmp, 2, 4), bmp.size());
    EXPECT_EQ(entero(bmp, 10, 4), 14u + 40 + 64);  // pixels after the 16-colour palette
    EXPECT_EQ(int32_t(entero(bmp, 18, 4)), Lienzo()->width());
    // A positive height means the rows are stored bottom-up.
    EXPECT_EQ(int32_t(entero(bmp, 22, 4)), Lienzo()->height());
    EXPECT_EQ(entero(bmp, 28, 2), 4u);
    EXPECT_EQ(entero(bmp, 30, 4), 0u);  // no compression
    // The palette starts after the 14 and 40 byte headers. Each entry is blue, green, red and
    // zero, which reads as 0x00RRGGBB.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(entero(bmp, 54 + 4 * i, 4), kPaleta16Colores[i]) << i;
    // The top-left pixel, the last row of the file, is white (entry 15) however the screen looks.
    const size_t fila = ((size_t(Lienzo()->width()) * 4 + 31) / 32) * 4;
    EXPECT_EQ(bmp[bmp.size() - fila] >> 4, 15);
    EXPECT_EQ(Editor.Pintor().ParaCliente(), true);

    // The upper-case extension must select the PNG writer too.
    Editor.ExportarModeloGrafico(carpeta / "diagrama.PNG", 1);
    const std::vector<uint8_t> png = leer(carpeta / "diagrama.PNG");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 4),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));

    // A format without a writer writes nothing under its name: no other format's bytes.
    Editor.ExportarModeloGrafico(carpeta / "diagrama.wmf", 1);
    EXPECT_FALSE(std::filesystem::exists(carpeta / "diagrama.wmf"));
    // Messages accumulate, so this count also shows that the two successful exports reported
    // nothing.
    ASSERT_EQ(FMensajesPuerto.Textos.size(), 1);
    EXPECT_TRUE(FMensajesPuerto.Textos[0].startsWith(QStringLiteral("Formato de la imagen")));
    // A folder that does not exist: message 1029 naming the file, and the editor draws on its
    // own canvas again.
    Editor.ExportarModeloGrafico(carpeta / "no" / "x.bmp", 1);
    ASSERT_EQ(FMensajesPuerto.Textos.size(), 2);
    EXPECT_TRUE(FMensajesPuerto.Textos[1].startsWith(QStringLiteral("No fue posible guardar")));
    EXPECT_TRUE(FMensajesPuerto.Textos[1].contains(QStringLiteral("x.bmp")));
    EXPECT_EQ(Editor.Pintor().ParaCliente(), true);
    Editor.ExportarModeloTexto(carpeta / "no" / "modelo.txt", 1);
    ASSERT_EQ(FMensajesPuerto.Textos.size(), 3);
    EXPECT_TRUE(FMensajesPuerto.Textos[2].contains(QStringLiteral("modelo.txt")));

    // The model as text: the same bytes as ModeloComoTexto, Windows-1252 with CR LF.
    Editor.ExportarModeloTexto(carpeta / "modelo.txt", 1);
    const std::vector<uint8_t> texto = leer(carpeta / "modelo.txt");
    const std::string esperado = Editor.ModeloComoTexto();
    EXPECT_EQ(std::string(texto.begin(), texto.end()), esperado);
    // Pins real content, as two empty texts would also be equal. The escape \xF3 ends before the
    // "n" because that is not a hex digit.
    EXPECT_NE(esperado.find("Nombre = Nivel_1 :Nivel_\r\n   Definici\xF3n = "), std::string::npos);
    std::filesystem::remove_all(carpeta);
}

TEST_F(UEditor, LosCursoresDeLasHerramientasSeLeenEnTemaClaroYOscuro)
{
    for (int n = 1; n <= 17; ++n) {
        SCOPED_TRACE(n);
        const QCursor c = CursorEditor(n);
        const QImage imagen = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(imagen.isNull());
        EXPECT_TRUE(QRect(QPoint(0, 0), imagen.size()).contains(c.hotSpot()));
        bool oscuro = false, claro = false;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x) {
                const QColor p = imagen.pixelColor(x, y);
                // Nearly opaque pixels alone count, and lightness from 60 to 200 counts as neither
                // dark nor light.
                if (p.alpha() > 200 && p.lightness() < 60)
                    oscuro = true;
                if (p.alpha() > 200 && p.lightness() > 200)
                    claro = true;
            }
        EXPECT_TRUE(oscuro && claro);  // a dark stroke on a light halo
    }
    Editor.SetElementoSeleccionado(TTipoElemento::Nivel);
    EXPECT_EQ(Lienzo()->cursor().shape(), Qt::BitmapCursor);
    // Going back to the arrow after a tool shows that the bitmap cursor is replaced.
    Editor.SetElementoSeleccionado(TTipoElemento::Flecha);
    EXPECT_EQ(Lienzo()->cursor().shape(), Qt::ArrowCursor);
}
