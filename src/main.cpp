#include "Comunes/UTraduccionesQt.h"
#include "Principal/UArranque.h"
#include "Principal/UPrincipal.h"
#include "Editor/UFormForrester.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "UPaginasGrandes.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

int main(int argc, char** argv)
{
    // Large models prepare in half the time when the heap's pages are huge (far fewer page
    // faults); glibc reads that only at process start, so this may start the program again.
    ReejecutarConPaginasGrandes(argv);
    TAplicacion aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvesino"));
    PrepararAplicacion();
    // The start-up picture stays 5 seconds unless TARVESINO_PRESENTACION_MS says otherwise.
    bool numero = false;
    const int espera = qEnvironmentVariableIntValue("TARVESINO_PRESENTACION_MS", &numero);
    MostrarPresentacion(numero ? espera : 5000);
    TFabricaVentanas fabrica;
    int resultado = 0;
    {
        TFormPrincipal ventana(fabrica);
        // The window has read the chosen language; Qt's own dialogs follow it from here on.
        CargarTraduccionesQt(ControlIdiomas().idiomaActual() == TIdiomas::IEspanol);
        fabrica.SetAreaResultados(ventana.AreaHijas());
        // Maximized; without a window manager the screen's size stands in for it.
        if (const QScreen* pantalla = QGuiApplication::primaryScreen())
            ventana.setGeometry(pantalla->availableGeometry());
        ventana.showMaximized();
        QStringList argumentos = QApplication::arguments();
        argumentos.removeFirst();
        ventana.AbrirParametros(argumentos);
        resultado = QApplication::exec();
    }
    TerminarAplicacion();
    return resultado;
}
