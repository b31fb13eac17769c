/*
 * Tests sending an error report by mail, first EnviarCorreo alone and then the TTEnvio window
 * around it, using loopback connections. TServidorSmtp plays the receiving end: it listens on a
 * free port, answers from its own thread and keeps the lines it gets for the test to search. The
 * window sends in the background and reports back through the event loop, so tests that wait for
 * it must keep that loop running with Esperar or qWait. The failure cases use a port with no
 * listener and a listener that never answers.
 */
#include "Comunes/UFormReporteError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

/// A one-mail SMTP server on the loopback address: answers every command with success and
/// keeps what it was told.
class TServidorSmtp {
public:
    // Port 0 makes the system pick a free port, which getsockname then reads back into Puerto.
    // Listening begins before the thread starts, so a client may connect as soon as the
    // constructor returns.
    TServidorSmtp()
    {
        FSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in d{};
        d.sin_family = AF_INET;
        d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        d.sin_port = 0;
        bind(FSocket, reinterpret_cast<sockaddr*>(&d), sizeof d);
        socklen_t largo = sizeof d;
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&d), &largo);
        Puerto = ntohs(d.sin_port);
        listen(FSocket, 1);
        FHilo = std::thread([this] { Atender(); });
    }
    // The order matters: on Linux, shutdown wakes a thread still blocked in accept, which then
    // returns; join alone would wait for a client that may never come.
    ~TServidorSmtp()
    {
        shutdown(FSocket, SHUT_RDWR);
        close(FSocket);
        FHilo.join();
    }
    int Puerto = 0;
    std::string Recibido;  // every line the client sent

private:
    void Atender()
    {
        const int c = accept(FSocket, nullptr, nullptr);
        if (c < 0)
            return;
        auto decir = [c](const std::string& s) { (void)!write(c, s.data(), s.size()); };
        decir("220 prueba\r\n");
        std::string pendiente;
        bool datos = false;
        char bloque[4096];
        for (;;) {
            const ssize_t n = read(c, bloque, sizeof bloque);
            if (n <= 0)
                break;
            // TCP keeps no line boundaries: a read may end in mid-line or bring several lines, so
            // bytes gather in pendiente and only text up to a \r\n is taken out.
            pendiente.append(bloque, static_cast<size_t>(n));
            size_t fin;
            while ((fin = pendiente.find("\r\n")) != std::string::npos) {
                const std::string linea = pendiente.substr(0, fin);
                pendiente.erase(0, fin + 2);
                Recibido += linea + "\n";
                // After DATA the lines are mail content and get no reply until a lone "." ends the
                // mail; answering earlier would put the client out of step.
                if (datos) {
                    if (linea == ".") {
                        datos = false;
                        decir("250 recibido\r\n");
                    }
                } else if (linea.rfind("EHLO", 0) == 0) {
                    // The hyphen in "250-" announces another line and the space in "250 " marks
                    // the last one, which the client waits for.
                    decir("250-prueba\r\n250 OK\r\n");
                } else if (linea == "DATA") {
                    datos = true;
                    decir("354 adelante\r\n");
                } else if (linea == "QUIT") {
                    decir("221 adios\r\n");
                    // Returning right after this close keeps the one after the loop from running a
                    // second time on the same descriptor.
                    close(c);
                    return;
                } else {
                    decir("250 OK\r\n");
                }
            }
        }
        close(c);
    }
    int FSocket = -1;
    std::thread FHilo;
};

/// Serves the event loop until Hecho answers true or Ms milliseconds have passed.
bool Esperar(const std::function<bool()>& Hecho, int Ms = 10000)
{
    QElapsedTimer reloj;
    reloj.start();
    // Hecho is tested before the clock, so a condition already met succeeds with no wait. Results
    // posted to the window arrive only while processEvents runs.
    while (!Hecho()) {
        if (reloj.elapsed() > Ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

TConfiguracionCorreo Local(int Puerto)
{
    TConfiguracionCorreo c;
    c.Servidor = "127.0.0.1";
    c.Puerto = Puerto;
    c.Seguro = false;
    c.Remitente = "tarvesino@ejemplo.org";
    c.Destinatario = "errores@ejemplo.org";
    return c;
}

TEST(UFormReporteError, ElCorreoLlegaAlServidorConSusAdjuntos)
{
    QTemporaryDir carpeta;
    const std::string adjunto = carpeta.filePath("seguimiento.txt").toStdString();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is attached.
    std::ofstream(adjunto) << "linea del log";
    TServidorSmtp servidor;
    TCorreo correo{"Archivo de error equipo 01-02-2026_10-00-00", "Envio de error", {adjunto}};
    std::string error;
    ASSERT_TRUE(EnviarCorreo(Local(servidor.Puerto), correo, error, 20)) << error;
    const std::string& r = servidor.Recibido;
    EXPECT_NE(r.find("MAIL FROM:<tarvesino@ejemplo.org>"), std::string::npos) << r;
    EXPECT_NE(r.find("RCPT TO:<errores@ejemplo.org>"), std::string::npos);
    // Underscores take the place of the subject's spaces, as in a Q-encoded mail header.
    EXPECT_NE(r.find("Archivo_de_error_equipo"), std::string::npos);
    EXPECT_NE(r.find("Envio de error"), std::string::npos);
    EXPECT_NE(r.find("seguimiento.txt"), std::string::npos);
}

TEST(UFormReporteError, UnFalloDelEnvioQuedaEnLaMemoria)
{
    // A port nobody listens on: bind one and close it again.
    int libre;
    {
        TServidorSmtp s;
        libre = s.Puerto;
        // Connect once so that its thread ends.
        std::string e;
        (void)EnviarCorreo(Local(s.Puerto), TCorreo{"a", "b", {}}, e, 20);
    }
    QTemporaryDir carpeta;
    TTEnvio envio(Local(libre));
    // An empty path means that no file was chosen, and the sending still starts; the missing file
    // further down stops it instead.
    envio.FijarSelectorArchivo([](QWidget*, const QString&) { return QString(); });
    envio.Button1->click();
    ASSERT_TRUE(Esperar([&] { return !envio.Enviando(); }));
    ASSERT_TRUE(Esperar([&] { return envio.Button1->isEnabled(); }));
    const QString memo = envio.Envio->toPlainText();
    EXPECT_TRUE(memo.contains("Inicio de envio ...")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("Fallo al enviar archivo, con el siguiente error: ")) << memo.toStdString();

    // A chosen file that is not there stops before sending.
    TTEnvio otro(Local(libre));
    otro.FijarSelectorArchivo([&](QWidget*, const QString&) { return carpeta.filePath("falta"); });
    otro.Button1->click();
    EXPECT_TRUE(otro.Envio->toPlainText().contains("No such file"));
    EXPECT_FALSE(otro.Envio->toPlainText().contains("Inicio de envio"));
}

TEST(UFormReporteError, UnServidorQueNoRespondeNoDetieneLaVentanaYSeCancela)
{
    // A server that takes the connection and never says a word.
    const int escucha = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in d{};
    d.sin_family = AF_INET;
    d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(escucha, reinterpret_cast<sockaddr*>(&d), sizeof d), 0);
    socklen_t largo = sizeof d;
    getsockname(escucha, reinterpret_cast<sockaddr*>(&d), &largo);
    // Nothing calls accept: the system completes the connection through the listen queue, so the
    // client connects and then waits for a greeting.
    ASSERT_EQ(listen(escucha, 4), 0);

    {
        TTEnvio envio(Local(ntohs(d.sin_port)));
        envio.FijarSelectorArchivo([](QWidget*, const QString&) { return QString(); });
        QElapsedTimer reloj;
        reloj.start();
        envio.Button1->click();
        EXPECT_LT(reloj.elapsed(), 2000);  // the click returns while the mail waits
        EXPECT_TRUE(envio.Enviando());
        EXPECT_FALSE(envio.Button1->isEnabled());
        // The window is never shown, so isVisible() would be false in any case; isVisibleTo asks
        // whether the bar would appear if the window did.
        EXPECT_TRUE(envio.Progreso->isVisibleTo(&envio));
        ASSERT_TRUE(envio.Cancelar->isEnabled());
        QTest::qWait(300);
        EXPECT_TRUE(envio.Enviando());
        envio.Cancelar->click();
        ASSERT_TRUE(Esperar([&] { return envio.Envio->toPlainText().contains("Envio cancelado"); }));
        EXPECT_FALSE(envio.Enviando());
        EXPECT_TRUE(envio.Button1->isEnabled());
        EXPECT_FALSE(envio.Progreso->isVisibleTo(&envio));

        // Closing the window while a mail waits cancels it too.
        envio.Button1->click();
        // The block ends with a mail still waiting: the destructor has to give it up and return,
        // or the test hangs here.
        ASSERT_TRUE(envio.Enviando());
    }
    close(escucha);
}

TEST(UFormReporteError, SinServidorElBotonLoDice)
{
    TTEnvio envio(TConfiguracionCorreo{});
    EXPECT_FALSE(envio.Button1->isEnabled());
    EXPECT_TRUE(envio.Button1->text().contains("[Correo]"));
}

TEST(UFormReporteError, LaVentanaDeEnvioSeCierraYCadaBotonQueNoActuaDiceLaCausa)
{
    struct Caso {
        const char* Nombre;
        TConfiguracionCorreo Configuracion;
    };
    // No mail is sent in this test, so port 25 only serves to make the configuration count as
    // having a server.
    const Caso casos[] = {
        {"sin servidor", TConfiguracionCorreo{}},
        {"con servidor", Local(25)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TTEnvio envio(c.Configuracion);
        envio.show();
        // The isVisible() checks below hold only once the window has been shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&envio));
        int activos = 0;
        for (QPushButton* b : envio.findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            SCOPED_TRACE(b->objectName().toStdString() + " " + b->text().toStdString());
            if (b->isEnabled())
                ++activos;
            else
                EXPECT_FALSE(b->toolTip().isEmpty());  // a disabled button says why
        }
        EXPECT_GE(activos, 1);
        auto* cerrar = envio.findChild<QPushButton*>(QStringLiteral("Cerrar"));
        ASSERT_NE(cerrar, nullptr);
        ASSERT_TRUE(cerrar->isVisible() && cerrar->isEnabled());
        cerrar->click();
        EXPECT_FALSE(envio.isVisible());
        EXPECT_EQ(envio.result(), QDialog::Rejected);
    }
}

}  // namespace
