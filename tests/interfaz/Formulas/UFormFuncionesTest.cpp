/*
 * Drives the dialog that registers functions from shared libraries, from loading the settings file
 * to writing it back. The test writes a temporary settings file, loads the registry from it and
 * keeps a handle to that registry as a running calculation would. It then tries a library, adds,
 * changes and removes entries through the real buttons, with a recorder in place of the message
 * box and a callback in place of the file dialog. Closing must save the file and install a new
 * registry while the old handle still works. Settings path, message port and registry are global,
 * so they are set up first and reset at the end.
 */
#include "Formulas/UFormFunciones.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UTextoQt.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The path comes from a macro that the build must define; it points to the library whose functions
// Sumar and Dividir are used here.
const std::filesystem::path kBiblioteca = TARVESINO_BIBLIOTECA_FUNCIONES;

class TPuertoGrabador : public IPuertoMensajes {
public:
    struct TLlamada {
        std::string Texto;
        bool EsError;
    };
    // Keeps each message for later checks and answers 1 without waiting for anybody, so the
    // dialog's calls return at once.
    int MostrarMensaje(const std::string& Texto, bool EsError) override
    {
        Llamadas.push_back({Texto, EsError});
        return 1;
    }
    void PedirTerminar() override {}

    std::vector<TLlamada> Llamadas;
};

QStringList Filas(const QListWidget* Lista)
{
    QStringList r;
    for (int i = 0; i < Lista->count(); ++i)
        r << Lista->item(i)->text();
    return r;
}

// Gives 3 when the registry holds exactly one function and the call works, and -1 otherwise. The
// count is checked first, so Get(0) is not reached on an empty list.
double LlamarSumar(const TListaFunciones& Lista)
{
    double r = 0;
    return Lista.Count() == 1 && Lista.Get(0).Llamar(std::vector<double>{1, 2}, r) ? r : -1;
}

}  // namespace

TEST(UFormFunciones, ElDialogoEditaLaCopiaYAlCerrarGuardaYCarga)
{
    // The process id keeps parallel runs apart, and the folder is emptied first in case an earlier
    // run with the same id left files.
    const std::filesystem::path carpeta =
        std::filesystem::temp_directory_path() /
        ("tarvesino_form_funciones_" + std::to_string(::getpid()));
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta);
    const std::filesystem::path ini = carpeta / "Tarvesino.ini";
    const std::string biblioteca = kBiblioteca.string();
    // Kept apart from the functions section because the final check expects it to come back byte
    // for byte.
    const std::string configuracion = "[Configuracion]\r\nIdioma=Ingles\r\n";
    // The stream is a temporary, so the file is closed at the end of this statement, before it is
    // loaded below. Binary mode keeps the line ends as written.
    std::ofstream(ini, std::ios::binary)
        << configuracion + "[Funciones]\r\nArchivo1=" + biblioteca +
               "\r\nFuncion1=Sumar\r\nNumParametros1=2\r\nDescripcion1=(a,b)\r\n";
    // The path has to be set before loading, since the registry is read from the file it names.
    FijarRutaConfiguracion(ini);
    CargarRegistroFunciones();
    const TRegistroFunciones enUso = RegistroFunciones();  // a run going on
    TPuertoGrabador puerto;
    InstalarPuertoMensajes(&puerto);

    QString elegido;
    auto* f = new TFormFunciones;
    // The callback reads elegido by reference, so each new value below decides what the next click
    // on "..." will choose.
    f->FijarSelectorArchivo([&elegido](QWidget*) { return elegido; });
    f->show();
    auto* lista = f->findChild<QListWidget*>(QStringLiteral("LBFunciones"));
    auto* archivo = f->findChild<QLineEdit*>(QStringLiteral("EArchivo"));
    auto* funcion = f->findChild<QComboBox*>(QStringLiteral("CBFuncion"));
    auto* descripcion = f->findChild<QLineEdit*>(QStringLiteral("EDescripcion"));
    auto* parametros = f->findChild<QSpinBox*>(QStringLiteral("SEParametros"));
    auto* guardar = f->findChild<QPushButton*>(QStringLiteral("Button2"));
    auto* eliminar = f->findChild<QPushButton*>(QStringLiteral("BBEliminarFuncion"));
    auto* nuevo = f->findChild<QPushButton*>(QStringLiteral("Button3"));
    auto* cerrar = f->findChild<QPushButton*>(QStringLiteral("Button4"));
    auto* puntos = f->findChild<QPushButton*>(QStringLiteral("BArchivo"));
    // The controls are found by object name; renaming one in the form stops the test here, before
    // a null pointer is used.
    ASSERT_TRUE(lista && archivo && funcion && descripcion && parametros && guardar && eliminar &&
                nuevo && cerrar && puntos);

    EXPECT_EQ(f->windowTitle(), QStringLiteral("Agregar Funciones"));
    EXPECT_EQ(Filas(lista), QStringList{QStringLiteral("Sumar En libfunciones_prueba.so")});
    EXPECT_TRUE(archivo->isReadOnly());
    EXPECT_EQ(descripcion->text(), QStringLiteral("( )"));
    EXPECT_EQ(parametros->maximum(), 100);
    // The caption of this button tells the mode: "Guardar" at the start, "Agregar" for a new
    // entry, "Modificar" with one selected.
    EXPECT_EQ(guardar->text(), QStringLiteral("Guardar"));
    EXPECT_FALSE(eliminar->isEnabled());
    EXPECT_EQ(LlamarSumar(*enUso), 3);  // opening the dialog leaves running calls alone

    // "..." tries the library.
    elegido = QStringLiteral("/no/existe/libnada.so");
    QTest::mouseClick(puntos, Qt::LeftButton);
    ASSERT_EQ(puerto.Llamadas.size(), 1u);
    EXPECT_TRUE(puerto.Llamadas[0].EsError);
    // Searching backwards from position 0 tests the start of the text. What stands between the
    // brackets is not compared, only the known message before it and the path after it.
    EXPECT_EQ(puerto.Llamadas[0].Texto.rfind(TextoMensaje(1036) + "\r\n [", 0), 0u);
    EXPECT_NE(puerto.Llamadas[0].Texto.find("]\r\n/no/existe/libnada.so"), std::string::npos);
    elegido = QString::fromStdString(biblioteca);
    QTest::mouseClick(puntos, Qt::LeftButton);
    ASSERT_EQ(puerto.Llamadas.size(), 2u);
    EXPECT_FALSE(puerto.Llamadas[1].EsError);
    // Messages travel in Windows-1252, so the text is converted before it is compared with the
    // accented UTF-8 literal.
    EXPECT_EQ(DeWin1252(puerto.Llamadas[1].Texto),
              QString::fromUtf8("DLL cargada.  Agregue los datos de la función (Nombre, "
                                "Descripción y núm. de parámetros) y presione el botón "
                                "\"Guardar\""));
    EXPECT_EQ(archivo->text(), elegido);

    // "Guardar" refuses a function the library lacks, then adds.
    funcion->setEditText(QStringLiteral("NoExiste"));
    QTest::mouseClick(guardar, Qt::LeftButton);
    ASSERT_EQ(puerto.Llamadas.size(), 3u);
    // The refusal is the third message, and the list keeps its single entry.
    EXPECT_EQ(puerto.Llamadas[2].Texto, TextoMensaje(1039) + "\r\n");
    EXPECT_EQ(lista->count(), 1);
    funcion->setEditText(QStringLiteral("Dividir"));
    parametros->setValue(2);
    descripcion->setText(QStringLiteral("(x,y)"));
    QTest::mouseClick(guardar, Qt::LeftButton);
    EXPECT_EQ(Filas(lista), (QStringList{QStringLiteral("Sumar En libfunciones_prueba.so"),
                                         QStringLiteral("Dividir En libfunciones_prueba.so")}));
    EXPECT_EQ(guardar->text(), QStringLiteral("Agregar"));
    // After adding, the fields go back to their empty state, ready for another function.
    EXPECT_TRUE(archivo->text().isEmpty());
    EXPECT_TRUE(funcion->currentText().isEmpty());
    EXPECT_EQ(parametros->value(), 0);
    EXPECT_EQ(descripcion->text(), QStringLiteral("( )"));

    // Selecting shows the entry; "Modificar" changes it in place.
    lista->setCurrentRow(0);
    EXPECT_EQ(archivo->text(), QString::fromStdString(biblioteca));
    EXPECT_EQ(funcion->currentText(), QStringLiteral("Sumar"));
    EXPECT_EQ(parametros->value(), 2);
    EXPECT_EQ(descripcion->text(), QStringLiteral("(a,b)"));
    EXPECT_EQ(guardar->text(), QStringLiteral("Modificar"));
    EXPECT_TRUE(eliminar->isEnabled());
    descripcion->setText(QStringLiteral("(base,exponente)"));
    QTest::mouseClick(guardar, Qt::LeftButton);
    EXPECT_EQ(lista->count(), 2);
    // A change ends with nothing selected, which also disables "Eliminar".
    EXPECT_EQ(lista->currentRow(), -1);
    EXPECT_FALSE(eliminar->isEnabled());

    // "Eliminar" removes the selected one; "Nuevo" empties the fields.
    lista->setCurrentRow(1);
    // Removes Dividir, so that the registry installed on closing has one function, as LlamarSumar
    // requires.
    QTest::mouseClick(eliminar, Qt::LeftButton);
    EXPECT_EQ(Filas(lista), QStringList{QStringLiteral("Sumar En libfunciones_prueba.so")});
    EXPECT_FALSE(eliminar->isEnabled());
    lista->setCurrentRow(0);
    QTest::mouseClick(nuevo, Qt::LeftButton);
    EXPECT_EQ(guardar->text(), QStringLiteral("Agregar"));
    EXPECT_TRUE(archivo->text().isEmpty());
    EXPECT_TRUE(lista->selectedItems().isEmpty());

    // "Cerrar" writes the settings file and installs what it names; the run keeps its own.
    QTest::mouseClick(cerrar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    // Still three: adding, changing, removing and closing with valid data show no message.
    EXPECT_EQ(puerto.Llamadas.size(), 3u);
    std::ifstream leido(ini, std::ios::binary);
    // The whole file is compared: the other section is untouched, the new description is there and
    // the deleted Dividir has left no trace.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leido), {}),
              configuracion + "[Funciones]\r\nArchivo1=" + biblioteca +
                  "\r\nFuncion1=Sumar\r\nNumParametros1=2\r\nDescripcion1=(base,exponente)\r\n");
    const TRegistroFunciones nuevoRegistro = RegistroFunciones();
    // A different handle shows that closing installed a new registry and did not alter the one in
    // use.
    EXPECT_NE(nuevoRegistro, enUso);
    EXPECT_EQ(LlamarSumar(*nuevoRegistro), 3);
    EXPECT_EQ(nuevoRegistro->Get(0).Descripcion, "(base,exponente)");
    // The old registry still calls into the library after being replaced, so its code must stay
    // loaded while a handle exists.
    EXPECT_EQ(LlamarSumar(*enUso), 3);

    // The dialog goes first, since its callback refers to a local variable. The port is then
    // uninstalled before puerto goes out of scope, and the folder is deleted once the settings
    // path no longer points into it.
    delete f;
    InstalarPuertoMensajes(nullptr);
    InstalarRegistroFunciones(nullptr);
    FijarRutaConfiguracion({});
    std::filesystem::remove_all(carpeta);
}
