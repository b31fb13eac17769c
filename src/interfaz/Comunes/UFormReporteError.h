#pragma once
// The error-report windows: store a report of the event log's last lines, or mail a report
// with two attachments through the mail server of the settings file.

#include "Comunes/UReporteError.h"

#include <QDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

/// One mail: the sender and recipient of the configuration, a subject, a body and files.
struct TCorreo {
    std::string Asunto;
    std::string Cuerpo;
    std::vector<std::filesystem::path> Adjuntos;
};

/// Told the bytes sent so far and the total (0 while unknown), at least once a second while a
/// mail goes out; answering false cancels the sending.
using TProgresoCorreo = std::function<bool(int64_t Enviados, int64_t Total)>;

/// Sends Correo through the server of Configuracion (SMTPS when Seguro, plain SMTP otherwise),
/// at most TiempoMaximo seconds. False with the library's description in Error. Any thread.
bool EnviarCorreo(const TConfiguracionCorreo& Configuracion, const TCorreo& Correo,
                  std::string& Error, long TiempoMaximo = 60, TProgresoCorreo Progreso = {});

/// "Guardar Error": the user's name and the kind of error; stores the report in Carpeta.
class TTexto : public QDialog {
public:
    /// Direccion: where reports are to be sent, as the stored-report message tells it.
    TTexto(std::filesystem::path Carpeta, std::string Direccion, QWidget* Padre = nullptr);

    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    /// The last report written (empty before or when it failed).
    const std::filesystem::path& Guardado() const { return FGuardado; }

private:
    void Guardar();

    std::filesystem::path FCarpeta;
    std::string FDireccion;
    std::filesystem::path FGuardado;
};

/// "Envio de Errores": asks for the trace file and the picture of the error and mails them,
/// writing the progress into its memo. The mail goes out on a thread of its own, with a
/// progress bar and a cancel button shown while it goes; "Cerrar" (or closing the window)
/// cancels it and closes. Without a mail server in the settings "Enviar" is disabled and says
/// why.
class TTEnvio : public QDialog {
public:
    /// Answers the chosen file, or an empty text when cancelled.
    using TSelectorArchivo = std::function<QString(QWidget* Padre, const QString& Nota)>;

    TTEnvio(TConfiguracionCorreo Configuracion, QWidget* Padre = nullptr);
    /// Cancels a mail on its way and waits for its thread.
    ~TTEnvio() override;
    void FijarSelectorArchivo(TSelectorArchivo Selector) { FSelector = std::move(Selector); }

    /// The computer's name; empty when the system does not give it.
    static std::string ComputerName();
    /// Starts sending and returns at once; the memo tells the end.
    void Enviar();
    bool Enviando() const { return FHilo.joinable(); }
    void reject() override;

    QPlainTextEdit* Envio = nullptr;
    QPushButton* Button1 = nullptr;
    QProgressBar* Progreso = nullptr;
    QPushButton* Cancelar = nullptr;
    QPushButton* Cerrar = nullptr;

private:
    void MostrarProgreso(int64_t Enviados, int64_t Total);
    void Terminado(bool Exito, const std::string& Error);

    TConfiguracionCorreo FConfiguracion;
    TSelectorArchivo FSelector;
    std::atomic<bool> FCancelado{false};
    std::thread FHilo;
};

/// "Reporte": offers to store an error report or to mail one.
class TReporte : public QDialog {
public:
    TReporte(std::filesystem::path Carpeta, TConfiguracionCorreo Configuracion,
             QWidget* Padre = nullptr);
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    std::filesystem::path FCarpeta;
    TConfiguracionCorreo FConfiguracion;
};

/// The folder reports are stored in: "Errores" in the user's data folder.
std::filesystem::path CarpetaReportes();
