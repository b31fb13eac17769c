#include "Principal/UArranque.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvesino"));
    PrepararAplicacion();
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Tarvesino"));
    ventana.resize(1024, 700);
    ventana.show();
    const int resultado = QApplication::exec();
    TerminarAplicacion();
    return resultado;
}
