/*
 * Tests what happens when the program reports an error or event: the text goes to the message
 * port, an entry goes to the log file, and repeated 1055 errors fill a ring that can ask the
 * program to end. Port, clock, log path, line limit and ring outlive a test, so the UMensaje
 * fixture sets its own in SetUp and puts them back in TearDown. Calls from another thread are
 * queued and take effect once the main thread serves the queue. The last suites test line
 * splitting and the log's header on their own.
 */
#include "Comunes/UMensaje.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UWin1252.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using TInstante = std::chrono::system_clock::time_point;

// Takes the place of the window: it keeps what would be shown and on which thread. PedirTerminar
// is only counted, so the test goes on after the program would have been told to end.
class TPuertoGrabador : public IPuertoMensajes {
public:
    struct TLlamada {
        std::string Texto;
        bool EsError;
        std::thread::id Hilo;
    };
    int MostrarMensaje(const std::string& Texto, bool EsError) override
    {
        if (Fallar)
            throw std::runtime_error("sin ventana");
        Llamadas.push_back({Texto, EsError, std::this_thread::get_id()});
        return Respuesta;
    }
    void PedirTerminar() override { ++Terminar; }

    std::vector<TLlamada> Llamadas;
    int Terminar = 0;
    int Respuesta = 1;
    bool Fallar = false;
};

/// A fresh folder for the log, a recording port and a clock the test moves.
class UMensaje : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int cuenta = 0;
        // The process id keeps test programs running side by side apart, and the counter does so
        // for tests within one process. The folder is removed first in case an earlier process
        // with the same id left one.
        FCarpeta = std::filesystem::temp_directory_path() /
                   ("tarvesino_mensajes_" + std::to_string(::getpid()) + "_" +
                    std::to_string(cuenta++));
        std::filesystem::remove_all(FCarpeta);
        std::filesystem::create_directories(FCarpeta);
        FijarRutaLog(Log());
        InstalarPuertoMensajes(&FPuerto);
        // The clock captures this and the port is passed by address, so both must be uninstalled
        // before the fixture is destroyed.
        InstalarRelojMensajes([this] { return FAhora; });
        ReiniciarAnilloErrores();
    }
    // Besides dropping the pointers into the fixture, it clears the log path before deleting the
    // folder and restores the line limit, which some tests lower.
    void TearDown() override
    {
        InstalarPuertoMensajes(nullptr);
        InstalarRelojMensajes(nullptr);
        FijarRutaLog({});
        FijarLimiteLineasLog(kLimiteLineasLog);
        ReiniciarAnilloErrores();
        std::filesystem::remove_all(FCarpeta);
    }

    std::filesystem::path Log() const { return FCarpeta / "tarvesino.log"; }
    std::string BytesLog() const
    {
        std::ifstream f(Log(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<std::string> LineasLog() const
    {
        // value() throws if the log has more lines than the default limit, which fails the test
        // instead of comparing a partial log.
        return LineasDeTexto(BytesLog(), kLimiteLineasLog).value();
    }
    void EscribirLog(const std::string& Bytes) const
    {
        // The temporary stream replaces the file's content and closes at the end of the statement,
        // so the bytes are on disk before the next call reads them.
        std::ofstream(Log(), std::ios::binary) << Bytes;
    }
    /// Runs MostrarError(1055) with the clock at each offset from the start.
    void Errores1055(const std::vector<std::chrono::milliseconds>& Momentos)
    {
        // Offsets count from FInicio, not from the previous error, so they can also move the clock
        // back. FAhora stays at the last one.
        for (const auto m : Momentos) {
            FAhora = FInicio + m;
            MostrarError(1055, "");
        }
    }

    std::filesystem::path FCarpeta;
    TPuertoGrabador FPuerto;
    const TInstante FInicio = TInstante(std::chrono::sys_days{std::chrono::year{2024} /
                                                              3 / 5}) + 10h;
    TInstante FAhora = FInicio;
};

int CuentaDe(const std::vector<std::string>& Lineas, const std::string& Linea)
{
    return static_cast<int>(std::count(Lineas.begin(), Lineas.end(), Linea));
}

const std::string kBanner = std::string(71, '=');

}  // namespace

TEST_F(UMensaje, PrimerErrorEnCarpetaNueva)
{
    MostrarError(1011, "Nivel_1");

    ASSERT_EQ(FPuerto.Llamadas.size(), 1u);
    // \xF3 is the Windows-1252 byte for an accented o: texts reach the port in that encoding, not
    // in UTF-8.
    EXPECT_EQ(FPuerto.Llamadas[0].Texto, "Error en la ecuaci\xF3n\r\nNivel_1");
    EXPECT_TRUE(FPuerto.Llamadas[0].EsError);

    const std::string bytes = BytesLog();
    EXPECT_EQ(std::regex_search(bytes, std::regex("[^\r]\n")), false) << "every line ends CR LF";
    const std::vector<std::string> l = LineasLog();
    // Banner, title, the processor (3), system (4), memory (8) and version (2) blocks, five
    // separators; the entry's CR line reads back as two empty lines.
    ASSERT_EQ(l.size(), 8u + 3 + 1 + 4 + 1 + 8 + 1 + 2 + 1 + 4);
    const std::vector<std::string> cabecera = {
        kBanner,
        "||       REGISTRO DE EVENTOS OCURRIDOS AL EJECUTAR LA APLICACION     ||",
        "|| Este archivo contiene informaci\xF3n con la cual los desarrolladores ||",
        "|| pueden detectar las causas del problema.                          ||",
        "|| en Acerca de..., encontrar\xE1 informaci\xF3n sobre d\xF3nde puede enviarlo||",
        kBanner,
        "Informacion del sistema",
        std::string(23, '='),
    };
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 8), cabecera);

    // The machine's values vary; the shape of each line does not.
    const char* const patrones[] = {
        R"(Numero de procesadores: \d+)",
        R"(Arquitectura del procesador: .+)",
        R"(Nivel de procesador: .+)",
        "={23}",
        R"(Plataforma: .+)",
        "Sistema operativo versi\xF3n: \\d+\\.\\d+",
        R"(Build number: \d+)",
        ".*",
        "={23}",
        "32 Tama\xF1o del registro 'MemoryStatus'",
        R"(\d+% memoria en uso)",
        "\\d+ Total de memoria f\xEDsica en bytes",
        "\\d+ Memoria f\xEDsica disponible en bytes",
        "\\d+ Total Bytes de archivo de paginaci\xF3n",
        "\\d+ Bytes disponibles en archivo de paginaci\xF3n",
        R"(\d+ Bytes memoria virtual)",
        R"(\d+ Bytes disponibles de memoria virtual)",
        "={23}",
        "Tarvesino Beta 4",
        "2021/01/15",
        "={23}",
        "",
        "",
        R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)",
        "  1\\) \\{\\[1011\\]Error en la ecuaci\xF3n\\}Nivel_1",
    };
    for (size_t i = 0; i < std::size(patrones); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::regex_match(l[8 + i], std::regex(patrones[i]))) << l[8 + i];
    }
    // On disk the entry is a line holding a CR, the date and time, and the indented line.
    const std::string cola = "=======================\r\n\r\r\n" + l[l.size() - 2] +
                             "\r\n  1) {[1011]Error en la ecuaci\xF3n}Nivel_1\r\n";
    // The date is copied from the log itself, so the text does not depend on how the local time is
    // formatted; its shape was checked above.
    EXPECT_EQ(bytes.substr(bytes.size() - cola.size()), cola);
}

TEST_F(UMensaje, LasEntradasSeSumanAlLogExistente)
{
    MostrarError(1011, "Nivel_1");
    const std::vector<std::string> antes = LineasLog();
    // Moves the clock so that the new entries' date differs from the first one's; they share one
    // date because it does not move again.
    FAhora += 3s;
    MostrarError(1016, "x y");
    // Writes the entry's first three lines, blank, blank and date, but no text line.
    RegistrarEvento("");
    RegistrarEvento("libre");

    std::vector<std::string> esperado = antes;
    const std::vector<std::string> nuevas = {
        "", "", LineasLog()[antes.size() + 2], "  1) {[1016]Nombre inv\xE1lido}x y",  // ring still
        "", "", LineasLog()[antes.size() + 2],                                         // no text
        "", "", LineasLog()[antes.size() + 2], "  libre"};
    esperado.insert(esperado.end(), nuevas.begin(), nuevas.end());
    EXPECT_EQ(LineasLog(), esperado);
    // The header draws this line twice, above and below its title, so two mean that the header was
    // not written again.
    EXPECT_EQ(CuentaDe(LineasLog(), kBanner), 2) << "one banner";
    EXPECT_NE(LineasLog()[antes.size() + 2], antes[antes.size() - 2]) << "the clock moved";
}

// The cases fit one rule: once five 1055 errors are in, the program is told to end if the first
// and third are less than 15 s apart, in either direction. With {0, 1, 14.999, 100, 200} the gap
// is 14.999 s and it ends; with a third at 15 s it does not; a clock set back 10 s still counts as
// close, 20 s does not.
TEST_F(UMensaje, RafagaDeErroresInesperados)
{
    struct Caso {
        const char* Nombre;
        std::vector<std::chrono::milliseconds> Momentos;
        bool Termina;
    };
    const Caso casos[] = {
        {"cinco en segundos", {0s, 1s, 2s, 3s, 4s}, true},
        {"cuatro no bastan", {0s, 1s, 2s, 3s}, false},
        {"tercero a los 20 s", {0s, 1s, 20s, 21s, 22s}, false},
        {"tercero a los 14,999 s", {0s, 1s, 14999ms, 100s, 200s}, true},
        {"tercero a los 15 s justos", {0s, 1s, 15s, 16s, 17s}, false},
        {"reloj atrasado 10 s", {0s, 1s, -10s, 30s, 60s}, true},
        {"reloj atrasado 20 s", {0s, 1s, -20s, 30s, 60s}, false},
        {"solo el segundo y el cuarto cerca", {0s, 0s, 60s, 60s, 60s}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        ReiniciarAnilloErrores();
        FPuerto.Llamadas.clear();
        FPuerto.Terminar = 0;
        Errores1055(c.Momentos);
        EXPECT_EQ(FPuerto.Terminar, c.Termina ? 1 : 0);
        // One message for each error: the closing message takes the place of the fifth error's
        // text and is not added to it.
        ASSERT_EQ(FPuerto.Llamadas.size(), c.Momentos.size());
        for (size_t i = 0; i + 1 < FPuerto.Llamadas.size(); ++i) {
            EXPECT_EQ(FPuerto.Llamadas[i].Texto, "Error Desconocido!\r\n");
            EXPECT_TRUE(FPuerto.Llamadas[i].EsError);
        }
        if (c.Termina) {  // the last one shows 1056 in the information look instead
            EXPECT_EQ(FPuerto.Llamadas.back().Texto, "Demasiados Errores consulte al programador");
            EXPECT_FALSE(FPuerto.Llamadas.back().EsError);
        }
    }
}

// A full ring that does not end the program is emptied: 0 and 20 s are too far apart. The next
// five start at 30 s, their third comes at 32 s, and the error at 34 s completes them.
TEST_F(UMensaje, UnGrupoQueNoTerminaEmpiezaElAnilloDeNuevo)
{
    Errores1055({0s, 1s, 20s, 21s, 22s});  // judged and let go
    EXPECT_EQ(FPuerto.Terminar, 0);
    Errores1055({30s, 31s, 32s, 33s});  // a new group: four are not enough
    EXPECT_EQ(FPuerto.Terminar, 0);
    Errores1055({34s});
    EXPECT_EQ(FPuerto.Terminar, 1);

    // Each line carries the ring's position plus one: 1 to 5, then 1 to 5 again.
    const std::vector<std::string> l = LineasLog();
    std::vector<std::string> numeros;
    for (const std::string& linea : l)
        if (linea.find("{[1055]") != std::string::npos)
            numeros.push_back(linea.substr(0, linea.find(')')));
    // The tenth error is logged as 1055 with number 5 even though the port showed the closing
    // message.
    EXPECT_EQ(numeros, (std::vector<std::string>{"  1", "  2", "  3", "  4", "  5", "  1", "  2",
                                                 "  3", "  4", "  5"}));
}

TEST_F(UMensaje, OtrosCodigosNoMuevenElAnillo)
{
    Errores1055({0s, 1s});
    for (int i = 0; i < 10; ++i)
        MostrarError(1011, "Nivel_" + std::to_string(i));
    EXPECT_EQ(FPuerto.Terminar, 0);
    // Two 1055 errors are in the ring, so its position is 2 and other codes print 3 without
    // advancing it.
    EXPECT_EQ(LineasLog().back(), "  3) {[1011]Error en la ecuaci\xF3n}Nivel_9");
    Errores1055({2s, 3s});
    EXPECT_EQ(FPuerto.Terminar, 0);
    Errores1055({4s});
    EXPECT_EQ(FPuerto.Terminar, 1);
}

// A trace line shows the ring's position, not plus one as errors do, then a running count of trace
// lines. The 1055 error moves the position from 0 to 1 but leaves the count alone, so the third
// trace is 1.2.
TEST_F(UMensaje, LaTrazaCuentaSusLineas)
{
    RegistrarTraza("inicio");
    RegistrarTraza("paso");
    Errores1055({0s});
    RegistrarTraza("fin");
    std::vector<std::string> trazas;
    // The first dot at index 3 picks out trace lines: two spaces, one digit, then the dot.
    for (const std::string& linea : LineasLog())
        if (linea.find(".") == 3)
            trazas.push_back(linea);
    EXPECT_EQ(trazas, (std::vector<std::string>{"  0.0) inicio", "  0.1) paso", "  1.2) fin"}));
}

// The length is judged before the new entry is added: 40 old lines are kept and the log grows past
// the limit, while 41 make it start again with a header. A last line with no line end counts too.
TEST_F(UMensaje, UnLogDemasiadoLargoEmpiezaDeNuevo)
{
    constexpr size_t kLimite = 40;
    FijarLimiteLineasLog(kLimite);
    struct Caso {
        const char* Nombre;
        std::string Log;
        bool EmpiezaDeNuevo;
    };
    std::string justo;
    for (size_t i = 0; i < kLimite; ++i)
        justo += "vieja\r\n";
    const Caso casos[] = {
        {"en el límite", justo, false},
        {"una línea de más", justo + "vieja\r\n", true},
        {"una línea de más sin fin de línea", justo + "vieja", true},
        {"finales mezclados", "a\rb\nc\r\nd", false},
        {"vacío", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EscribirLog(c.Log);
        RegistrarEvento("nuevo");
        const std::vector<std::string> l = LineasDeTexto(BytesLog(), 1000).value();
        const std::vector<std::string> viejas = LineasDeTexto(c.Log, 1000).value();
        if (c.EmpiezaDeNuevo) {
            EXPECT_EQ(l.front(), kBanner);
            EXPECT_EQ(CuentaDe(l, "vieja"), 0);
        } else {
            EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + viejas.size()), viejas);
        }
        EXPECT_EQ(l.back(), "  nuevo");
    }
}

TEST_F(UMensaje, LasEntradasSeAnadenSinReescribirElLog)
{
    // Bytes of another program stay as they are, line ends and all; the last line is ended.
    const std::string ajeno = "a\rb\nc";
    EscribirLog(ajeno);
    struct stat antes {};
    ASSERT_EQ(::stat(Log().c_str(), &antes), 0);
    RegistrarEvento("uno");
    const std::string fecha = LineasLog()[5];
    EXPECT_EQ(BytesLog(), ajeno + "\r\n\r\r\n" + fecha + "\r\n  uno\r\n");
    struct stat despues {};
    ASSERT_EQ(::stat(Log().c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino) << "the same file, appended to";

    // The line count that decides a restart follows the entries written and what others add.
    const size_t cabecera = CabeceraLog(LeerInformacionSistema()).size();
    struct Paso {
        const char* Nombre;
        const char* Ajeno;  // appended by another program first
        size_t Lineas;      // after the entry
    };
    const Paso pasos[] = {
        {"nuevo", "", cabecera + 4},
        {"a su lado", "", cabecera + 8},
        {"en el límite", "", cabecera + 12},
        {"lo ajeno lo pasa", "x\r\n", cabecera + 4},
        {"de nuevo", "", cabecera + 8},
        {"lo ajeno sin fin de línea", "y", cabecera + 13},
        {"pasado el límite", "", cabecera + 4},
    };
    // The foreign log has no header; removing it makes the first step write one, which the counts
    // below include.
    std::filesystem::remove(Log());
    FijarLimiteLineasLog(cabecera + 12);
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.Nombre);
        if (*p.Ajeno)
            std::ofstream(Log(), std::ios::binary | std::ios::app) << p.Ajeno;
        RegistrarEvento(p.Nombre);
        const std::vector<std::string> l = LineasLog();
        EXPECT_EQ(l.size(), p.Lineas);
        EXPECT_EQ(l.front(), kBanner);
        EXPECT_EQ(l.back(), std::string("  ") + p.Nombre);
    }
}

TEST_F(UMensaje, UnLogQueNoSePuedeEscribirNoCallaElMensaje)
{
    std::filesystem::create_directory(Log());  // the log's name is taken by a folder
    MostrarError(1011, "Nivel_1");
    ASSERT_EQ(FPuerto.Llamadas.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(Log()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FCarpeta), {}), 1)
        << "no temporary file left behind";

    FijarRutaLog(FCarpeta / "no_existe" / "tarvesino.log");
    MostrarError(1016, "");
    EXPECT_EQ(FPuerto.Llamadas.size(), 2u);

    FijarRutaLog({});  // no log at all
    RegistrarEvento("nada");
    // Still one entry: the folder no_existe was not created for the log either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FCarpeta), {}), 1);
}

TEST_F(UMensaje, MostrarMensajeDaLaRespuestaDelPuerto)
{
    FPuerto.Respuesta = 7;
    EXPECT_EQ(MostrarMensaje("hola", false), 7);
    ASSERT_EQ(FPuerto.Llamadas.size(), 1u);
    EXPECT_EQ(FPuerto.Llamadas[0].Texto, "hola");
    EXPECT_FALSE(FPuerto.Llamadas[0].EsError);
    // A port that throws gives the answer 0, and the exception does not reach the caller.
    FPuerto.Fallar = true;
    EXPECT_EQ(MostrarMensaje("hola", true), 0);
}

// On the run thread the calls are queued and return at once; otherwise the join, with the main
// thread not serving, would never end. MostrarMensaje has no answer to give yet and returns 0.
TEST_F(UMensaje, DesdeUnHiloDeCalculoLoMuestraElPrincipal)
{
    std::thread calculo([] {
        MostrarError(1022, "Nivel_1");
        for (int i = 0; i < 5; ++i)
            MostrarError(1055, "");
        EXPECT_EQ(MostrarMensaje("aviso", false), 0);
    });
    calculo.join();
    // Nothing was shown, logged or counted on the run thread.
    EXPECT_TRUE(FPuerto.Llamadas.empty());
    EXPECT_FALSE(std::filesystem::exists(Log()));

    InvocadorPrincipal().AtenderPendientes();
    ASSERT_EQ(FPuerto.Llamadas.size(), 7u);
    for (const auto& llamada : FPuerto.Llamadas)
        EXPECT_EQ(llamada.Hilo, std::this_thread::get_id());
    EXPECT_EQ(FPuerto.Llamadas[0].Texto,
              "Error matem\xE1tico durante la simulaci\xF3n al evaluar \r\nNivel_1");
    EXPECT_EQ(FPuerto.Llamadas[5].Texto, "Demasiados Errores consulte al programador");
    EXPECT_EQ(FPuerto.Llamadas[6].Texto, "aviso");
    EXPECT_EQ(FPuerto.Terminar, 1);
    EXPECT_EQ(LineasLog().back(), "  5) {[1055]Error Desconocido!}");
}

TEST_F(UMensaje, ElMensajeSigueElIdioma)
{
    ControlIdiomas().SetIdiomaActual(TIdiomas::IIngles);
    MostrarError(1011, "Nivel_1");
    // The language is shared by the whole program; it is put back before the checks, where at(0)
    // can throw.
    ControlIdiomas().SetIdiomaActual(TIdiomas::IEspanol);
    EXPECT_EQ(FPuerto.Llamadas.at(0).Texto, "Error in the equation\r\nNivel_1");
    EXPECT_EQ(LineasLog().back(), "  1) {[1011]Error in the equation}Nivel_1");
}

TEST_F(UMensaje, AvisoDeCadenaCortada)
{
    InstalarAvisoCadenaCortada(&AvisarCadenaCortada);
    TDatosEnMemoria s;
    // Longer than the 32767 characters that are kept, so the write calls the installed notice,
    // which logs both lengths.
    s.EscribirCadena(std::string(40000, 'a'));
    InstalarAvisoCadenaCortada(nullptr);
    EXPECT_EQ(LineasLog().back(), "  Texto de 40000 caracteres cortado a 32767 al guardarlo");
}

// CR, LF and CR LF each end a line, while LF CR is two ends. A line end at the close of the text
// adds no empty line, and nullopt means that there are more lines than the limit, not that the
// text is empty.
TEST(UMensajeLineas, LineasDeTexto)
{
    using V = std::vector<std::string>;
    struct Caso {
        std::string Texto;
        size_t Limite;
        std::optional<V> Lineas;
    };
    // The case with a zero byte gives its length because a std::string built from the bare literal
    // would stop at that byte.
    const Caso casos[] = {
        {"", 0, V{}},
        {"a", 1, V{"a"}},
        {"a", 0, std::nullopt},
        {"a\r\n", 1, V{"a"}},
        {"\r\r\n", 2, V{"", ""}},
        {"\r\r\n", 1, std::nullopt},
        {"a\rb\nc\r\nd", 4, V{"a", "b", "c", "d"}},
        {"\n\n", 5, V{"", ""}},
        {"\n\r", 5, V{"", ""}},
        {std::string("a\0b\r\n", 5), 5, V{std::string("a\0b", 3)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(LineasDeTexto(c.Texto, c.Limite), c.Lineas);
    }
}

TEST(UMensajeCabecera, BloquesConValoresDados)
{
    TInformacionSistema info;
    info.NumeroProcesadores = 8;
    info.Arquitectura = 0;
    info.NivelProcesador = 6;
    info.Plataforma = 2;
    info.VersionMayor = 5;
    info.VersionMenor = 1;
    // 0x10A28 without its high bits is 0x0A28, which is 2600.
    info.Build = 0x10A28;  // only the low 16 bits show
    info.ServicePack = "Service Pack 3";
    info.CargaMemoria = 37;
    info.FisicaTotal = 8000000000;
    info.FisicaDisponible = 5000000000;
    info.PaginacionTotal = 12000000000;
    info.PaginacionDisponible = 9000000000;
    info.VirtualTotal = 2147352576;
    info.VirtualDisponible = 2100000000;
    const std::vector<std::string> l = CabeceraLog(info);
    const std::vector<std::string> esperado = {
        "Numero de procesadores: 8",
        "Arquitectura del procesador: INTEL",
        "Nivel de procesador: Pentium Pro",
        "=======================",
        "Plataforma: Windows NT/2000/XP",
        "Sistema operativo versi\xF3n: 5.1",
        "Build number: 2600",
        "Service Pack 3",
        "=======================",
        "32 Tama\xF1o del registro 'MemoryStatus'",
        "37% memoria en uso",
        "8000000000 Total de memoria f\xEDsica en bytes",
        "5000000000 Memoria f\xEDsica disponible en bytes",
        "12000000000 Total Bytes de archivo de paginaci\xF3n",
        "9000000000 Bytes disponibles en archivo de paginaci\xF3n",
        "2147352576 Bytes memoria virtual",
        "2100000000 Bytes disponibles de memoria virtual",
        "=======================",
        "Tarvesino Beta 4",
        "2021/01/15",
        "=======================",
    };
    ASSERT_EQ(l.size(), 8 + esperado.size());
    EXPECT_EQ(std::vector<std::string>(l.begin() + 8, l.end()), esperado);
}

// A level's name depends on the architecture: 4 is 80486 under 0, R4000 under 1, PPC 604 under 3
// and unknown under 2.
TEST(UMensajeCabecera, ProcesadoresYPlataformas)
{
    struct Caso {
        uint32_t Arquitectura;
        uint32_t Nivel;
        const char* LineaArquitectura;
        const char* LineaNivel;
    };
    const Caso casos[] = {
        {0, 3, "INTEL", "80386"},
        {0, 4, "INTEL", "80486"},
        {0, 5, "INTEL", "Pentium"},
        {0, 6, "INTEL", "Pentium Pro"},
        {0, 15, "INTEL", "Pentium IV"},
        {0, 25, "INTEL", "25-Desconocido"},
        {1, 4, "MIPS", "R4000"},
        {1, 5, "MIPS", "5-Desconocido"},
        {2, 21064, "ALPHA", "21064"},
        {2, 21066, "ALPHA", "21066"},
        {2, 21164, "ALPHA", "21164"},
        {2, 4, "ALPHA", "4-Desconocido"},
        {3, 1, "Intel PPC", "PPC 601"},
        {3, 3, "Intel PPC", "PPC 603"},
        {3, 4, "Intel PPC", "PPC 604"},
        {3, 5, "Intel PPC", "Pentium"},
        {3, 6, "Intel PPC", "PPC 603+"},
        {3, 9, "Intel PPC", "PPC 604+"},
        {3, 20, "Intel PPC", "PPC 620"},
        {3, 15, "Intel PPC", "15-Desconocido"},
        {12, 8, "12-Desconocido", "8"},  // an unknown architecture shows the bare level
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.Arquitectura) + "/" + std::to_string(c.Nivel));
        TInformacionSistema info;
        info.Arquitectura = c.Arquitectura;
        info.NivelProcesador = c.Nivel;
        const std::vector<std::string> l = CabeceraLog(info);
        // Eight title lines and the processor count come first, which puts the architecture at
        // index 9 and the level at 10.
        EXPECT_EQ(l[9], std::string("Arquitectura del procesador: ") + c.LineaArquitectura);
        EXPECT_EQ(l[10], std::string("Nivel de procesador: ") + c.LineaNivel);
    }
    const std::pair<uint32_t, const char*> plataformas[] = {
        {0, "Windows 3.1x corriendo Win32s"},
        {1, "Windows 95/98/ME"},
        {2, "Windows NT/2000/XP"},
        {3, "Desconocido"},
        {kPlataformaDesconocida, "Desconocido"},
    };
    for (const auto& [plataforma, texto] : plataformas) {
        TInformacionSistema info;
        info.Plataforma = plataforma;
        EXPECT_EQ(CabeceraLog(info)[12], std::string("Plataforma: ") + texto);
    }
}

// Real readings differ between machines, so only bounds and relations are checked; ServicePack
// carries text that names Linux.
TEST(UMensajeCabecera, EstaMaquina)
{
    const TInformacionSistema info = LeerInformacionSistema();
    EXPECT_GE(info.NumeroProcesadores, 1u);
    EXPECT_GT(info.FisicaTotal, 0u);
    EXPECT_LE(info.FisicaDisponible, info.FisicaTotal);
    EXPECT_LE(info.CargaMemoria, 100u);
    EXPECT_GT(info.VersionMayor, 0u);
    EXPECT_NE(info.ServicePack.find("Linux"), std::string::npos);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(info.Arquitectura, 0u);
    EXPECT_GT(info.NivelProcesador, 0u);
#endif
}
