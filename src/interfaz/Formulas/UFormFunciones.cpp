/*
 * Edits a private copy of the function registry, FLista, through a list and a group of fields.
 * Selecting a row loads its function into the fields; Guardar puts them back in that row, or
 * appends a new entry when no row is selected. Row i of LBFunciones shows entry i of FLista, so
 * the list is filled again after each change. Nothing reaches the installed registry until done()
 * hands the copy over. Texts in FLista are Windows-1252 and those in the widgets are Unicode, so
 * names and descriptions are converted both ways.
 */
#include "Formulas/UFormFunciones.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UWin1252.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <cerrno>
#include <cstring>

namespace {

// The path is built from the UTF-8 bytes of the text, without passing through Windows-1252.
std::filesystem::path RutaDe(const QString& Texto)
{
    return std::filesystem::path(Texto.toStdString());
}

/// The path as the settings file will hold it (Windows-1252).
std::string RutaEnIni(const QString& Texto)
{
    return Utf8AWin1252(Texto.toStdString());
}

// The selector used unless FijarSelectorArchivo sets another. A cancelled dialog gives an empty
// text, which ElegirArchivo takes as "leave everything as it is".
QString ElegirConDialogo(QWidget* Padre)
{
    QFileDialog dialogo(Padre);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(QStringLiteral("Librerias compartidas (*.so)"));
    dialogo.setDefaultSuffix(QStringLiteral("so"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

// Sized to its text here, since the form places its controls by coordinates and has no layout to
// do it. The parent owns the label.
QLabel* Etiqueta(const char* Texto, QWidget* Padre, int X, int Y)
{
    auto* etiqueta = new QLabel(QString::fromUtf8(Texto), Padre);
    etiqueta->move(X, Y);
    etiqueta->adjustSize();
    return etiqueta;
}

QPushButton* Boton(const char* Texto, const char* Nombre, QWidget* Padre, QRect Rect)
{
    auto* boton = new QPushButton(QString::fromUtf8(Texto), Padre);
    boton->setObjectName(QString::fromLatin1(Nombre));
    boton->setGeometry(Rect);
    // In a dialog a push button is auto-default at first, and Enter in a field would press one.
    boton->setAutoDefault(false);
    return boton;
}

}  // namespace

TFormFunciones::TFormFunciones(QWidget* Padre) : TFormBaseCerrar(Padre), FSelectorArchivo(&ElegirConDialogo)
{
    setObjectName(QStringLiteral("FormFunciones"));
    setWindowTitle(QStringLiteral("Agregar Funciones"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setFixedSize(425, 383);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    LBFunciones = new QListWidget(this);
    LBFunciones->setObjectName(QStringLiteral("LBFunciones"));
    LBFunciones->setGeometry(8, 8, 409, 129);

    auto* grupo = new QGroupBox(QStringLiteral("Funciones"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    grupo->setGeometry(8, 144, 409, 193);

    Etiqueta("Archivo Fuente", grupo, 12, 20);
    EArchivo = new QLineEdit(grupo);
    EArchivo->setObjectName(QStringLiteral("EArchivo"));
    EArchivo->setGeometry(12, 36, 353, 21);
    EArchivo->setReadOnly(true);  // filled only through "..."
    BArchivo = Boton("...", "BArchivo", grupo, QRect(369, 36, 28, 21));

    Etiqueta("Nombre de la Función", grupo, 12, 64);
    CBFuncion = new QComboBox(grupo);
    CBFuncion->setObjectName(QStringLiteral("CBFuncion"));
    CBFuncion->setGeometry(12, 80, 385, 21);
    // The name is typed or set with setEditText, which needs the editable line.
    CBFuncion->setEditable(true);

    Etiqueta("Descripción de la función", grupo, 12, 108);
    EDescripcion = new QLineEdit(grupo);
    EDescripcion->setObjectName(QStringLiteral("EDescripcion"));
    EDescripcion->setGeometry(12, 124, 385, 21);

    Etiqueta("No de Parámetros. (cero para indefinidos)", grupo, 12, 156);
    SEParametros = new QSpinBox(grupo);
    SEParametros->setObjectName(QStringLiteral("SEParametros"));
    SEParametros->setGeometry(317, 152, 80, 21);
    // 0 is a real choice here: the label gives it as "undefined number".
    SEParametros->setRange(0, 100);

    // One button for adding and changing. Its caption is set by AlSeleccionar and Nuevo, but
    // Guardar goes by the selected row and not by the caption.
    Button2 = Boton("Guardar", "Button2", this, QRect(8, 348, 80, 25));
    BBEliminarFuncion = Boton("Eliminar", "BBEliminarFuncion", this, QRect(96, 348, 80, 25));
    Button3 = Boton("Nuevo", "Button3", this, QRect(184, 348, 80, 25));
    Button4 = Boton("Cerrar", "Button4", this, QRect(337, 348, 80, 25));

    connect(BArchivo, &QPushButton::clicked, this, &TFormFunciones::ElegirArchivo);
    // The signal also comes when a selection is cleared, as in Nuevo; AlSeleccionar then returns
    // at once and leaves the fields alone.
    connect(LBFunciones, &QListWidget::itemSelectionChanged, this, &TFormFunciones::AlSeleccionar);
    connect(Button2, &QPushButton::clicked, this, &TFormFunciones::Guardar);
    connect(BBEliminarFuncion, &QPushButton::clicked, this, &TFormFunciones::Eliminar);
    connect(Button3, &QPushButton::clicked, this, &TFormFunciones::Nuevo);
    // Closing goes through done(), where the edited list is handed over.
    connect(Button4, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    // A copy without libraries: the installed registry keeps its own for the runs using it.
    FLista = *RegistroFunciones();
    FLista.LiberarLibrerias();
    LlenarLista();
    EDescripcion->setText(QStringLiteral("( )"));
    BBEliminarFuncion->setEnabled(false);
}

// Rebuilds the rows in the order of FLista, since the other methods use the row number as the
// index. A function f in /home/lib/x.so is shown as "f En x.so", without its folder.
void TFormFunciones::LlenarLista()
{
    LBFunciones->clear();
    for (int i = 0; i < FLista.Count(); ++i) {
        const TEFuncion& f = FLista.Get(i);
        LBFunciones->addItem(DeWin1252(f.FNombreFuncion) + QStringLiteral(" En ") +
                             QString::fromStdString(f.NombreArchivo.filename().string()));
    }
}

void TFormFunciones::ElegirArchivo()
{
    // The path is shown even if the checks below fail; Guardar makes its own check before it takes
    // an entry.
    const QString archivo = FSelectorArchivo(this);
    if (archivo.isEmpty())
        return;
    EArchivo->setText(archivo);
    std::string razon;
    // A path the settings file cannot hold would come back as another file.
    const bool representable = Win1252AUtf8(RutaEnIni(archivo)) == archivo.toStdString();
    // Cargar is not tried in this case and gives no reason, so the system's text for an illegal
    // byte sequence stands in for it.
    if (!representable)
        razon = std::strerror(EILSEQ);
    if (representable && TBibliotecaUsuario::Cargar(RutaDe(archivo), &razon)) {
        MostrarMensaje(Utf8AWin1252("DLL cargada.  Agregue los datos de la función (Nombre, "
                                    "Descripción y núm. de parámetros) y presione el botón "
                                    "\"Guardar\""),
                       false);
        return;  // the library was released again
    }
    MostrarError(1036, " [" + Utf8AWin1252(razon) + "]\r\n" + RutaEnIni(archivo));
}

void TFormFunciones::AlSeleccionar()
{
    const int fila = LBFunciones->currentRow();
    // Qt keeps the current row apart from the selection, and a row can be current without being
    // selected. Both are tested, and the index is kept within FLista.
    if (LBFunciones->selectedItems().isEmpty() || fila < 0 || fila >= FLista.Count())
        return;
    const TEFuncion& f = FLista.Get(fila);
    EArchivo->setText(QString::fromStdString(f.NombreArchivo.string()));
    CBFuncion->setEditText(DeWin1252(f.FNombreFuncion));
    SEParametros->setValue(f.NumParametros);
    EDescripcion->setText(DeWin1252(f.Descripcion));
    Button2->setText(QStringLiteral("Modificar"));
    BBEliminarFuncion->setEnabled(true);
}

void TFormFunciones::Guardar()
{
    const std::filesystem::path archivo = RutaDe(EArchivo->text());
    const std::string nombre = AWin1252(CBFuncion->currentText());
    // An entry is taken when ExportaFuncion confirms the name in that library. Otherwise the
    // fields and the selection stay as they are for another try.
    if (!ExportaFuncion(archivo, nombre)) {
        MostrarError(1039, "");
        return;
    }
    TEFuncion f(nombre, SEParametros->value(), AWin1252(EDescripcion->text()));
    f.NombreArchivo = archivo;
    // Read before LlenarLista, which empties the widget and with it the selection. With row 2
    // selected entry 2 is replaced; with none the function goes to the end.
    const int fila = LBFunciones->currentRow();
    if (!LBFunciones->selectedItems().isEmpty() && fila >= 0 && fila < FLista.Count())
        FLista.Put(fila, std::move(f));
    else
        FLista.Add(std::move(f));
    LlenarLista();
    Nuevo();
}

void TFormFunciones::Eliminar()
{
    const int fila = LBFunciones->currentRow();
    if (LBFunciones->selectedItems().isEmpty() || fila < 0 || fila >= FLista.Count())
        return;
    // The entries after this one move up by one, so the rows must be filled again before the next
    // click.
    FLista.Delete(fila);
    LlenarLista();
    LBFunciones->setCurrentRow(-1);
    BBEliminarFuncion->setEnabled(false);
}

// Empties the fields and drops the selection, so that the next Guardar appends. Guardar also ends
// here.
void TFormFunciones::Nuevo()
{
    EArchivo->clear();
    CBFuncion->setEditText(QString());
    SEParametros->setValue(0);
    EDescripcion->setText(QStringLiteral("( )"));
    LBFunciones->setCurrentRow(-1);
    LBFunciones->clearSelection();
    BBEliminarFuncion->setEnabled(false);
    Button2->setText(QStringLiteral("Agregar"));
}

void TFormFunciones::done(int Resultado)
{
    // The hand-over is tried first, on each close that comes through here, whatever the result
    // code. A failure is reported when there is a settings path to name, and the dialog closes in
    // either case.
    if (!ReemplazarRegistroFunciones(FLista) && !RutaConfiguracion().empty())
        MostrarError(1029, Utf8AWin1252(RutaConfiguracion().string()));
    QDialog::done(Resultado);
}
