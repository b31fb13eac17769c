/*
 * Shows a project's model in a read-only table and keeps the loaded streams as raw bytes, so that
 * saving can give back what was read. Loading copies the rest of a stream before anything parses
 * it, and saving writes that copy, rebuilds only its header block, or lets the project data write
 * itself when there is no copy. The result-window manager without windows uses the same two byte
 * helpers for its single entry. The factory picks the concrete classes, and its choice of result
 * manager depends on whether an area was set beforehand.
 */
#include "Principal/UVentanasProvisionales.h"

#include "Animador/UManejadorResultadosProyecto.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UMensaje.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UFormInfluencias.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

// Works on a const stream, so the position stays where it was and a parser can still read the same
// block. With 10 bytes and position 4 it returns the six bytes 4 to 9.
std::vector<uint8_t> BytesRestantes(const TDatosEnMemoria& Espacio)
{
    const auto& datos = Espacio.Datos();
    const int64_t desde = Espacio.Position();
    // A position at or past the end gives an empty vector, and the test also keeps the iterator
    // sum below within the buffer.
    if (desde < 0 || desde >= Espacio.Size())
        return {};
    return std::vector<uint8_t>(datos.begin() + desde, datos.end());
}

void EscribirBytes(TDatosEnMemoria& Espacio, const std::vector<uint8_t>& Bytes)
{
    if (!Bytes.empty())
        Espacio.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

void LiberarVentana(QWidget* Ventana)
{
    if (!Ventana)
        return;
    // A QMdiSubWindow owns the widget placed in it, so deleting the frame deletes both, while
    // deleting only the widget would leave an empty frame. A widget without a parent makes the
    // cast yield null and is deleted directly.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Ventana->parentWidget()))
        delete sub;
    else
        delete Ventana;
}

namespace {

/// A child widget whose closing by the user is handed to its owner.
class TVentanaHija : public QWidget {
public:
    // When set, it replaces the default close handling entirely, so the handler must accept or
    // ignore the event itself.
    std::function<void(QCloseEvent*)> AlCerrar;

protected:
    void closeEvent(QCloseEvent* Evento) override
    {
        if (AlCerrar)
            AlCerrar(Evento);
        else
            QWidget::closeEvent(Evento);
    }
};

/// The captions of the element kinds, in kind order.
const char* const kNombresTipos[] = {
    "Parámetro", "Nivel", "Flujo", "Retardo", "Tabla", "Variable Auxiliar", "Variable Exógena",
    "Valor Anterior", "Submodelo", "Clon", "Sector", "Relación", "Cursor", "Nube", "Elemento",
    "Clon", "Sector", "Ciclo", "Relación de Información", "Relación de Material", "Fis",
    "Salida Fis", "Retardo de Material", "Flujo de salida"};

}  // namespace

// The stock-and-flow window ---------------------------------------------------------------------

TFormForresterProvisional::TFormForresterProvisional(TDatosProyectoTarvesino& Datos)
    : FDatos(Datos)
{
    auto* ventana = new TVentanaHija;
    ventana->setObjectName(QStringLiteral("Forrester"));
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    ventana->AlCerrar = [this](QCloseEvent* Evento) {
        // The project decides; it may free this window, which must not happen inside its own
        // close handling.
        Evento->ignore();
        // The window is the timer's context object: if it is destroyed before the queued call
        // runs, the call is dropped and the captured this is never used. FVentana is read when the
        // user closes, long after the constructor has set it.
        QTimer::singleShot(0, FVentana.data(), [this] {
            if (FOnCerrar)
                FOnCerrar();
        });
    };
    auto* caja = new QVBoxLayout(ventana);
    FTitulo = new QLabel(ventana);
    FTitulo->setWordWrap(true);
    // Titles come from project data, so characters such as < must show literally and not be taken
    // as markup.
    FTitulo->setTextFormat(Qt::PlainText);
    caja->addWidget(FTitulo);
    FTabla = new QTableWidget(0, 3, ventana);
    FTabla->setObjectName(QStringLiteral("Elementos"));
    FTabla->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre"), QStringLiteral("Tipo"), QStringLiteral("Definición")});
    FTabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTabla->verticalHeader()->hide();
    FTabla->horizontalHeader()->setStretchLastSection(true);
    caja->addWidget(FTabla);
    // The QPointer turns null if the widget is deleted from outside, for instance along with its
    // parent, so the destructor cannot free it twice. It must be set before Mostrar, which returns
    // at once without a window.
    FVentana = ventana;
    Mostrar();
}

TFormForresterProvisional::~TFormForresterProvisional()
{
    LiberarVentana(FVentana.data());
}

QWidget* TFormForresterProvisional::Ventana()
{
    return FVentana.data();
}

void TFormForresterProvisional::Enviar(int32_t Id, int32_t P1, int32_t P2)
{
    if (FOnMensaje) {
        TMensaje m = CrearMensaje(Id, P1, P2, nullptr);
        FOnMensaje(m);
    }
}

void TFormForresterProvisional::MarcarGuardado()
{
    FGuardado = true;
    FCabeceraCambiada = false;
    Enviar(5, 1, 0);
}

void TFormForresterProvisional::Mostrar()
{
    // The label and the table are children of the window and die with it, so this one test guards
    // their raw pointers too.
    if (!FVentana)
        return;
    const QString titulo = DeWin1252(FDatos.Administracion().Titulo);
    FVentana->setWindowTitle(QStringLiteral("Diagrama Flujo-Nivel - ") + titulo);
    FTitulo->setText(
        titulo + QStringLiteral("\nVista de solo lectura: el editor de diagramas aún no "
                                "está disponible; el modelo se guarda tal como se leyó."));
    TListaElementosDinamico* lista = FDatos.ListaElementos();
    const int n = lista ? lista->Count() : 0;
    FTabla->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const TElemento* e = lista->Get(i);
        if (!e)
            continue;
        // The table has 24 captions: kind 1 shows "Nivel", while kind 24 or higher shows an empty
        // cell. A negative kind would become a huge size_t and end up there as well.
        const auto tipo = static_cast<size_t>(e->Tipo());
        FTabla->setItem(i, 0, new QTableWidgetItem(DeWin1252(e->Identificador())));
        FTabla->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(
                                  tipo < std::size(kNombresTipos) ? kNombresTipos[tipo] : "")));
        FTabla->setItem(i, 2, new QTableWidgetItem(DeWin1252(e->Definicion())));
    }
    FTabla->resizeColumnsToContents();
}

std::string TFormForresterProvisional::EscenarioActual() const
{
    if (!FEscenario.empty())
        return FEscenario;
    const TListaEscenarios* lista = FDatos.ListaEscenarios();
    // A missing or empty list and a null first entry all end in an empty name.
    const TEscenario* primero = lista && lista->Count() > 0 ? lista->Get(0) : nullptr;
    return primero ? primero->Nombre() : std::string();
}

bool TFormForresterProvisional::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    // Must come before the project data reads the stream, because that reading may move the
    // position.
    std::vector<uint8_t> bytes = BytesRestantes(Espacio);
    TErrorCarga error = TErrorCarga::Ninguno;
    if (!FDatos.CargarDesdeEspacio(Espacio, error, false)) {
        if (error != TErrorCarga::SinContrasena)
            MostrarError(1042, "Formato de archivo no valido");
        return false;
    }
    // Replaced only after a successful load, so a failed one leaves the earlier bytes and flags as
    // they were.
    FModelo = std::move(bytes);
    FCabeceraCambiada = false;
    FGuardado = true;
    Mostrar();
    return true;
}

bool TFormForresterProvisional::CargarPropiedadesForrester(TDatosEnMemoria& Espacio)
{
    FPropiedades = BytesRestantes(Espacio);
    return true;
}

bool TFormForresterProvisional::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    // No bytes are held for a new project or after Abrir, so the data object produces the stream.
    if (FModelo.empty())
        return FDatos.GuardarAEspacio(Espacio);
    if (!FCabeceraCambiada) {
        EscribirBytes(Espacio, FModelo);
        return true;
    }
    // The lists go back byte for byte behind the new header block.
    TDatosEnMemoria original, cabeceraVieja, cabeceraNueva;
    EscribirBytes(original, FModelo);
    // Writing filled the stream, so the unpacker has to be sent back to its first byte.
    original.SetPosition(0);
    TEmpaquetadorDeListas empaquetador;
    empaquetador.SetEspacioCabecera(&cabeceraVieja);
    if (!empaquetador.CargarArchivo(original))
        return false;
    FDatos.EscribirCabecera(cabeceraNueva);
    // Swapping the header target between unpacking and packing drops the old block and puts the
    // new one in its place. The packer holds only addresses, so both header streams must outlive
    // its use.
    empaquetador.SetEspacioCabecera(&cabeceraNueva);
    return empaquetador.GuardarArchivo(Espacio);
}

bool TFormForresterProvisional::GuardarPropiedadesForrester(TDatosEnMemoria& Espacio)
{
    EscribirBytes(Espacio, FPropiedades);
    return true;
}

bool TFormForresterProvisional::Abrir(const std::filesystem::path& Archivo)
{
    TErrorCarga error = TErrorCarga::Ninguno;
    if (!FDatos.Abrir(Archivo, error, false))
        return false;
    // Bytes from an earlier load would otherwise be written by the next save in place of the model
    // just opened.
    FModelo.clear();
    FPropiedades.clear();
    FGuardado = true;
    Mostrar();
    return true;
}

bool TFormForresterProvisional::VerAdministracion()
{
    if (!FDatos.VerAdministracion())
        return false;
    // Both flags are set before the message goes out, so a receiver that asks Guardado gets false.
    // A cancelled dialog changes neither.
    FCabeceraCambiada = true;
    FGuardado = false;
    Mostrar();
    Enviar(5, 2, 0);
    return true;
}

// The result-window manager ---------------------------------------------------------------------

bool TManejadorResultadosVacio::CargarDesdeEspacio(TDatosEnMemoria& Espacio)
{
    // Kept without being interpreted, so even an empty entry counts as loaded.
    FPresentacion = BytesRestantes(Espacio);
    return true;
}

bool TManejadorResultadosVacio::GuardarEnEspacio(TDatosEnMemoria& Espacio)
{
    EscribirBytes(Espacio, FPresentacion);
    return true;
}

// The factory ------------------------------------------------------------------------------------

std::unique_ptr<IVentanaForrester> TFabricaVentanasProvisionales::CrearForrester(
    TDatosProyectoTarvesino& Datos)
{
    return std::make_unique<TFormForresterProvisional>(Datos);
}

std::unique_ptr<IVentanaInfluencias> TFabricaVentanasProvisionales::CrearInfluencias(
    TDatosProyectoTarvesino& Datos)
{
    // The pointer form of the cast yields null, not an exception, when the data object is of
    // another class.
    return std::make_unique<TFormInfluencias>(dynamic_cast<TDatosProyectoInfluencia*>(&Datos));
}

std::unique_ptr<IManejadorResultados> TFabricaVentanasProvisionales::CrearManejadorResultados()
{
    // The area is looked at only here, so setting it later does not change managers already made.
    if (FAreaResultados)
        return std::make_unique<TManejadorResultadosProyecto>(*FAreaResultados);
    return std::make_unique<TManejadorResultadosVacio>();
}
