/*
 * Sends mail over SMTP with libcurl and provides the dialogs that store or mail an error report.
 * TReporte opens either TTexto, which writes a report to a folder, or TTEnvio, which gathers the
 * attachments and runs EnviarCorreo on its own thread. That thread reaches the window only through
 * queued calls, MostrarProgreso while it sends and Terminado at the end. The atomic FCancelado
 * goes the other way: the window sets it and the progress callback reads it to stop the transfer.
 */
#include "Comunes/UFormReporteError.h"

#include "Comunes/UMensaje.h"
#include "Comunes/UTextoQt.h"
#include "Comunes/UWin1252.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <unistd.h>

// Mailing --------------------------------------------------------------------------------------

namespace {

// Deleters for unique_ptr, one for each kind of libcurl object, so that the early returns of
// EnviarCorreo free whatever exists by then.
struct TLiberarCurl {
    void operator()(CURL* C) const { curl_easy_cleanup(C); }
};
struct TLiberarMime {
    void operator()(curl_mime* M) const { curl_mime_free(M); }
};
struct TLiberarLista {
    void operator()(curl_slist* L) const { curl_slist_free_all(L); }
};

/// An address as a header or an envelope takes it.
std::string EntreAngulos(const std::string& Direccion)
{
    return "<" + Direccion + ">";
}

// libcurl passes the download counts first and then the upload counts; only the latter matter for
// a mail. The result is turned round: a nonzero value makes libcurl abort, so a false from the
// callback becomes 1.
int AlProgresar(void* Progreso, curl_off_t, curl_off_t, curl_off_t Total, curl_off_t Enviados)
{
    const auto& p = *static_cast<const TProgresoCorreo*>(Progreso);
    return p(static_cast<int64_t>(Enviados), static_cast<int64_t>(Total)) ? 0 : 1;
}

}  // namespace

// Fills an easy handle option by option and then blocks in curl_easy_perform. libcurl copies the
// strings it is given but not the lists or the MIME tree, so these stay in locals until the
// transfer is over. The handle is declared before them and is therefore released last.
bool EnviarCorreo(const TConfiguracionCorreo& Configuracion, const TCorreo& Correo,
                  std::string& Error, long TiempoMaximo, TProgresoCorreo Progreso)
{
    // A static local is initialised once, even if several threads arrive together. A failure is
    // remembered too, so later calls fail at once without trying again.
    static const bool iniciada = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!iniciada) {
        Error = "curl_global_init";
        return false;
    }
    std::unique_ptr<CURL, TLiberarCurl> curl(curl_easy_init());
    if (!curl) {
        Error = "curl_easy_init";
        return false;
    }
    CURL* c = curl.get();
    const std::string url = std::string(Configuracion.Seguro ? "smtps://" : "smtp://") +
                            Configuracion.Servidor + ":" + std::to_string(Configuracion.Puerto);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // With no user set, no credentials are handed over and the mail goes without a login.
    if (!Configuracion.Usuario.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, Configuracion.Usuario.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, Configuracion.Contrasena.c_str());
    }
    const std::string remitente = EntreAngulos(Configuracion.Remitente);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remitente.c_str());
    // curl_slist_append copies the text, so the temporary string may die here. The list itself
    // must outlive the transfer.
    std::unique_ptr<curl_slist, TLiberarLista> destinatarios(
        curl_slist_append(nullptr, EntreAngulos(Configuracion.Destinatario).c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.get());

    // The subject may carry accents: an encoded word keeps it whole.
    const std::string asunto = Win1252AUtf8(Correo.Asunto);
    // Each append takes the old head and returns the head to keep, hence the release and reset
    // pair in the loop. The first one starts from null, which creates the list.
    std::unique_ptr<curl_slist, TLiberarLista> cabeceras;
    for (const std::string& h : {"From: " + remitente, "To: " + EntreAngulos(Configuracion.Destinatario),
                                 "Subject: =?UTF-8?Q?" + [&] {
                                     std::string q;
                                     static const char* hex = "0123456789ABCDEF";
                                     // Unsigned, because accented UTF-8 bytes would be negative in
                                     // a signed char and ch >> 4 would index before the start of
                                     // hex.
                                     for (unsigned char ch : asunto) {
                                         // Printable ASCII passes as it is, a space becomes "_"
                                         // and other bytes become "=" with two hex digits. "Año 1"
                                         // turns into "A=C3=B1o_1". The characters "=", "?" and
                                         // "_" have a meaning of their own in an encoded word, so
                                         // they are escaped as well.
                                         if (ch >= 33 && ch <= 126 && ch != '=' && ch != '?' &&
                                             ch != '_')
                                             q += static_cast<char>(ch);
                                         else if (ch == ' ')
                                             q += '_';
                                         else
                                             q += {'=', hex[ch >> 4], hex[ch & 15]};
                                     }
                                     return q;
                                 }() + "?="})
        cabeceras.reset(curl_slist_append(cabeceras.release(), h.c_str()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras.get());

    std::unique_ptr<curl_mime, TLiberarMime> mime(curl_mime_init(c));
    curl_mimepart* texto = curl_mime_addpart(mime.get());
    const std::string cuerpo = Win1252AUtf8(Correo.Cuerpo);
    curl_mime_data(texto, cuerpo.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    for (const std::filesystem::path& a : Correo.Adjuntos) {
        curl_mimepart* parte = curl_mime_addpart(mime.get());
        // The file's contents are read during the transfer, not here; a file that cannot be
        // accessed at this point ends the sending before any connection is made.
        if (curl_mime_filedata(parte, a.c_str()) != CURLE_OK) {
            Error = "Failed to add attachment with error: " + a.string();
            return false;
        }
        // Base64 carries pictures and other binary data through mail servers that expect short
        // lines of plain text.
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    // The limit is in seconds and covers the whole transfer, connection included.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, TiempoMaximo);
    // Stops libcurl from using signals for its timeouts, which is needed because TTEnvio calls
    // this from a second thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Calling an empty std::function would throw, so the hook is set only when there is one.
    // libcurl has progress switched off by default, so NOPROGRESS must be 0 for the callback to
    // run. The pointer refers to the parameter, which lives until this function returns.
    if (Progreso) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &AlProgresar);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &Progreso);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    // A cancel from the callback also comes back as an error code, so the caller has to know by
    // itself that it cancelled.
    const CURLcode r = curl_easy_perform(c);
    if (r != CURLE_OK) {
        Error = curl_easy_strerror(r);
        return false;
    }
    return true;
}

// Only works out the path; the folder is not created here. Qt builds this location from the
// organization and application names, so they should be set before the call.
std::filesystem::path CarpetaReportes()
{
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::filesystem::path(QDir(datos).filePath(QStringLiteral("Errores")).toStdString());
}

// Storing a report -----------------------------------------------------------------------------

TTexto::TTexto(std::filesystem::path Carpeta, std::string Direccion, QWidget* Padre)
    : QDialog(Padre), FCarpeta(std::move(Carpeta)), FDireccion(std::move(Direccion))
{
    setObjectName(QStringLiteral("Texto"));
    setWindowTitle(QStringLiteral("Guardar Error"));
    auto* forma = new QFormLayout(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    forma->addRow(QStringLiteral("Nombre del usuario"), Edit1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const char* t : kTiposError)
        ComboBox1->addItem(QString::fromUtf8(t));
    // Indices start at 0, so the second kind of error is the one preselected.
    ComboBox1->setCurrentIndex(1);
    forma->addRow(QStringLiteral("Tipo de error"), ComboBox1);
    Button1 = new QPushButton(QStringLiteral("Guardar Error"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    forma->addRow(Button1);
    connect(Button1, &QPushButton::clicked, this, &TTexto::Guardar);
}

// The dialog stays open afterwards, and another click stores again. FGuardado is assigned before
// the check, so a failure also clears the path of an earlier report.
void TTexto::Guardar()
{
    FGuardado = GuardarReporte(FCarpeta, AWin1252(Edit1->text()), AWin1252(ComboBox1->currentText()),
                               std::chrono::system_clock::now());
    if (FGuardado.empty()) {
        MostrarError(1029, FCarpeta.string());
        return;
    }
    // The message is put together in Windows-1252, so the accented note and the path are both
    // converted. The note stands in when the settings give no recipient.
    const std::string direccion =
        FDireccion.empty() ? Utf8AWin1252("(ninguna dirección en la sección [Correo] de Tarvesino.ini)")
                           : FDireccion;
    MostrarMensaje("Error almacenado, enviar los errores a:\r\n\r\n" + direccion + "\r\n\r\n" +
                       AWin1252(QString::fromStdString(FGuardado.string())),
                   false);
}

// Mailing a report -----------------------------------------------------------------------------

TTEnvio::TTEnvio(TConfiguracionCorreo Configuracion, QWidget* Padre)
    : QDialog(Padre), FConfiguracion(std::move(Configuracion))
{
    setObjectName(QStringLiteral("TEnvio"));
    setWindowTitle(QStringLiteral("Envio de Errores"));
    auto* caja = new QVBoxLayout(this);
    Envio = new QPlainTextEdit(this);
    Envio->setObjectName(QStringLiteral("Envio"));
    Envio->setReadOnly(true);
    Envio->setPlainText(QStringLiteral("Envio"));
    caja->addWidget(Envio);
    Progreso = new QProgressBar(this);
    Progreso->setObjectName(QStringLiteral("Progreso"));
    Progreso->setVisible(false);
    caja->addWidget(Progreso);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    caja->addWidget(Button1);
    // Shown only while a mail is on its way: there is nothing to cancel otherwise.
    Cancelar = new QPushButton(QStringLiteral("Cancelar envío"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setEnabled(false);
    Cancelar->setVisible(false);
    caja->addWidget(Cancelar);
    // Only raises the flag. The transfer stops at its next progress call, and Terminado then
    // restores the window.
    connect(Cancelar, &QPushButton::clicked, this, [this] {
        FCancelado = true;
        Cancelar->setEnabled(false);
    });
    Cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    Cerrar->setObjectName(QStringLiteral("Cerrar"));
    caja->addWidget(Cerrar);
    connect(Cerrar, &QPushButton::clicked, this, &TTEnvio::reject);
    if (FConfiguracion.Configurada()) {
        Button1->setText(QStringLiteral("Enviar"));
        Button1->setDefault(true);
    } else {
        // Nothing is built in: without a server in the settings there is nowhere to send to.
        Button1->setText(QStringLiteral("Enviar (no hay servidor de correo en la sección "
                                        "[Correo] de Tarvesino.ini)"));
        Button1->setToolTip(QStringLiteral(
            "Escriba en la sección [Correo] de Tarvesino.ini el servidor, el puerto y las "
            "direcciones del envío; mientras tanto, guarde el reporte con \"Reportar y Guardar "
            "error\" y envíelo usted mismo."));
        Button1->setEnabled(false);
        Cerrar->setDefault(true);
    }
    connect(Button1, &QPushButton::clicked, this, &TTEnvio::Enviar);
    // The default picker, with the note as its title; FijarSelectorArchivo can replace it.
    FSelector = [](QWidget* P, const QString& Nota) {
        return QFileDialog::getOpenFileName(P, Nota);
    };
    resize(520, 320);
}

// The flag goes up before the join, otherwise the wait could last until the mail's own time limit.
// The join is required: the thread uses this object, and destroying a joinable std::thread ends
// the program.
TTEnvio::~TTEnvio()
{
    FCancelado = true;
    if (FHilo.joinable())
        FHilo.join();
}

// Reached from "Cerrar", Escape and the closing of the window. It does not wait for the thread;
// the destructor does.
void TTEnvio::reject()
{
    FCancelado = true;
    QDialog::reject();
}

std::string TTEnvio::ComputerName()
{
    // One byte more than gethostname is told of, and zeroed, so the name is terminated even when
    // it is cut short.
    char nombre[257] = {};
    if (gethostname(nombre, 256) != 0)
        return {};
    return nombre;
}

// Runs on the window's thread: it picks the files, sets the controls and starts the worker. FHilo
// must not be joinable at that point, as assigning to a running std::thread ends the program. The
// disabled Button1 keeps clicks out meanwhile, and a direct caller can ask Enviando().
void TTEnvio::Enviar()
{
    if (!FConfiguracion.Configurada())
        return;
    TCorreo correo;
    correo.Asunto = "Archivo de error " + ComputerName() + " " +
                    FechaHoraParaArchivo(std::chrono::system_clock::now());
    correo.Cuerpo = "Envio de error";
    // Cancelling a picker just leaves that attachment out, so a mail may go with one or none. A
    // path that is not a regular file stops everything, while no control has been changed yet.
    for (const char* nota : {"Adjunte el archivo del seguimiento", "Adjunte la imagen del error"}) {
        const QString archivo = FSelector(this, QString::fromUtf8(nota));
        if (archivo.isEmpty())
            continue;
        if (!QFileInfo(archivo).isFile()) {
            Envio->appendPlainText(QStringLiteral("No such file: ") + archivo);
            return;
        }
        Envio->appendPlainText(archivo);
        correo.Adjuntos.emplace_back(archivo.toStdString());
    }
    Envio->appendPlainText(QStringLiteral("Inicio de envio ..."));
    // The server may take up to a minute: the window keeps answering meanwhile.
    Button1->setEnabled(false);
    Cancelar->setEnabled(true);
    Cancelar->setVisible(true);
    // An empty range shows a busy bar until MostrarProgreso learns the total.
    Progreso->setRange(0, 0);
    Progreso->setVisible(true);
    // Cleared before the thread starts; a flag left from an earlier cancel would abort this mail
    // at its first progress call.
    FCancelado = false;
    // The thread works on its own copies of the configuration and the mail, so it shares no data
    // with the window but FCancelado.
    FHilo = std::thread([this, configuracion = FConfiguracion, correo = std::move(correo)] {
        bool exito = false;
        std::string error;
        // An exception leaving a thread's function would end the program, so it becomes the error
        // text instead.
        try {
            exito = EnviarCorreo(configuracion, correo, error, 60,
                                 [this](int64_t Enviados, int64_t Total) {
                                     // Called from the worker, this is queued to the window's
                                     // thread, the only one allowed to touch widgets.
                                     QMetaObject::invokeMethod(
                                         this, [this, Enviados, Total] {
                                             MostrarProgreso(Enviados, Total);
                                         });
                                     return !FCancelado.load();
                                 });
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Queued on the window: dropped if it is already gone.
        QMetaObject::invokeMethod(this, [this, exito, error] { Terminado(exito, error); });
    });
}

// A total of 0 means it is not known yet, and the bar stays busy. Otherwise the bytes are scaled
// to thousandths, as the bar takes int values: 250 of 2000 gives 125.
void TTEnvio::MostrarProgreso(int64_t Enviados, int64_t Total)
{
    if (Total <= 0)
        return;
    Progreso->setRange(0, 1000);
    Progreso->setValue(static_cast<int>(std::min<int64_t>(1000, Enviados * 1000 / Total)));
}

void TTEnvio::Terminado(bool Exito, const std::string& Error)
{
    // This call is the worker's last act, so the join hardly waits. It makes FHilo free for the
    // next mail before Button1 is enabled again.
    if (FHilo.joinable())
        FHilo.join();
    Progreso->setVisible(false);
    Cancelar->setEnabled(false);
    Cancelar->setVisible(false);
    Button1->setEnabled(true);
    // Success is tested first: a cancel that came too late to stop the mail is still reported as
    // sent.
    if (Exito)
        Envio->appendPlainText(QStringLiteral("Envio exitoso"));
    else if (FCancelado)
        Envio->appendPlainText(QStringLiteral("Envio cancelado"));
    else
        Envio->appendPlainText(QStringLiteral("Fallo al enviar archivo, con el siguiente error: ") +
                               QString::fromStdString(Error));
}

// The choice -----------------------------------------------------------------------------------

TReporte::TReporte(std::filesystem::path Carpeta, TConfiguracionCorreo Configuracion,
                   QWidget* Padre)
    : QDialog(Padre), FCarpeta(std::move(Carpeta)), FConfiguracion(std::move(Configuracion))
{
    setObjectName(QStringLiteral("Reporte"));
    setWindowTitle(QStringLiteral("Reporte"));
    auto* caja = new QVBoxLayout(this);
    caja->addWidget(new QLabel(QStringLiteral("Control de errores"), this));
    Button1 = new QPushButton(QStringLiteral("Reportar y Guardar error"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    caja->addWidget(Button1);
    Button2 = new QPushButton(QStringLiteral("Enviar error al desarrollador"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    caja->addWidget(Button2);
    // Only the recipient is passed on, for the message that tells where to send the stored report.
    connect(Button1, &QPushButton::clicked, this, [this] {
        TTexto texto(FCarpeta, FConfiguracion.Destinatario, this);
        texto.exec();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The dialog is a local, so its destructor runs once exec returns and waits there for a
        // mail being cancelled.
        TTEnvio envio(FConfiguracion, this);
        envio.exec();
    });
}
