// The banner and the system-information blocks that begin every new event log.
#include "Comunes/UMensaje.h"

#include "Comunes/UVersiones.h"
#include "Comunes/UWin1252.h"

#include <charconv>
#include <fstream>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// 71 is the banner's width, counted in Windows-1252, where an accented letter takes one byte; in
// UTF-8 the accented lines are longer.
const std::string kIgual71(71, '=');
const std::string kIgual23(23, '=');
const char* const kDesconocido = "Desconocido";

// The level is looked up together with the architecture because the same number names different
// processors: 4 is "80486" under 0, "R4000" under 1 and "PPC 604" under 3. A pair not in the table
// gives the number itself, such as "25-Desconocido".
std::string NombreNivel(uint32_t Arquitectura, uint32_t Nivel)
{
    struct TNombre {
        uint32_t Arquitectura;
        uint32_t Nivel;
        const char* Nombre;
    };
    static const TNombre kNombres[] = {
        {0, 3, "80386"},    {0, 4, "80486"},     {0, 5, "Pentium"},   {0, 6, "Pentium Pro"},
        {0, 15, "Pentium IV"}, {1, 4, "R4000"},  {2, 21064, "21064"}, {2, 21066, "21066"},
        {2, 21164, "21164"}, {3, 1, "PPC 601"},  {3, 3, "PPC 603"},   {3, 4, "PPC 604"},
        {3, 5, "Pentium"},  {3, 6, "PPC 603+"},  {3, 9, "PPC 604+"},  {3, 20, "PPC 620"},
    };
    for (const TNombre& n : kNombres)
        if (n.Arquitectura == Arquitectura && n.Nivel == Nivel)
            return n.Nombre;
    return std::to_string(Nivel) + "-" + kDesconocido;
}

void BloqueProcesador(const TInformacionSistema& Info, std::vector<std::string>& Lineas)
{
    static const char* const kArquitecturas[] = {"INTEL", "MIPS", "ALPHA", "Intel PPC"};
    Lineas.push_back("Numero de procesadores: " + std::to_string(Info.NumeroProcesadores));
    // Only architectures 0 to 3 have a name and a level table. A higher one, such as 12, prints
    // "12-Desconocido" and its level as a bare number, since NombreNivel has no entries for it.
    if (Info.Arquitectura < std::size(kArquitecturas)) {
        Lineas.push_back(std::string("Arquitectura del procesador: ") +
                         kArquitecturas[Info.Arquitectura]);
        Lineas.push_back("Nivel de procesador: " +
                         NombreNivel(Info.Arquitectura, Info.NivelProcesador));
    } else {
        Lineas.push_back("Arquitectura del procesador: " + std::to_string(Info.Arquitectura) +
                         "-" + kDesconocido);
        Lineas.push_back("Nivel de procesador: " + std::to_string(Info.NivelProcesador));
    }
}

void BloqueSistemaOperativo(const TInformacionSistema& Info, std::vector<std::string>& Lineas)
{
    static const char* const kPlataformas[] = {"Windows 3.1x corriendo Win32s", "Windows 95/98/ME",
                                               "Windows NT/2000/XP"};
    // The bound check must come before the indexing: a platform above 2 has no entry and prints
    // "Desconocido".
    Lineas.push_back(std::string("Plataforma: ") + (Info.Plataforma < std::size(kPlataformas)
                                                         ? kPlataformas[Info.Plataforma]
                                                         : kDesconocido));
    Lineas.push_back("Sistema operativo versión: " + std::to_string(Info.VersionMayor) + "." +
                     std::to_string(Info.VersionMenor));
    // Only the low 16 bits are printed, so a build of 70000 shows as 4464.
    Lineas.push_back("Build number: " + std::to_string(Info.Build & 0xFFFF));
    Lineas.push_back(Info.ServicePack);
}

void BloqueMemoria(const TInformacionSistema& Info, std::vector<std::string>& Lineas)
{
    // Each row is a number and the text glued to it, so every suffix except the percent sign
    // starts with its own blank. The first row is a constant; the others come from Info. The order
    // here is the order in the log.
    const std::pair<uint64_t, const char*> kLineas[] = {
        {32, " Tamaño del registro 'MemoryStatus'"},
        {Info.CargaMemoria, "% memoria en uso"},
        {Info.FisicaTotal, " Total de memoria física en bytes"},
        {Info.FisicaDisponible, " Memoria física disponible en bytes"},
        {Info.PaginacionTotal, " Total Bytes de archivo de paginación"},
        {Info.PaginacionDisponible, " Bytes disponibles en archivo de paginación"},
        {Info.VirtualTotal, " Bytes memoria virtual"},
        {Info.VirtualDisponible, " Bytes disponibles de memoria virtual"},
    };
    for (const auto& [valor, sufijo] : kLineas)
        Lineas.push_back(std::to_string(valor) + sufijo);
}

void BloqueVersion(std::vector<std::string>& Lineas)
{
    const TVersion& v = Version();
    Lineas.push_back(v.Nombre() + " " + v.TipoVersion() + " " + v.VersionNumeroM());
    Lineas.push_back(v.Fecha());
}

// Reading the machine ----------------------------------------------------------------------------

/// A small file of /proc (they report no size), at most 1 MiB of it.
std::string LeerProc(const char* Ruta)
{
    // A file that cannot be opened leaves the stream failed, so the loop never runs and the result
    // is empty; ValorDeClave then answers 0.
    std::ifstream f(Ruta, std::ios::binary);
    std::string r;
    char bloque[8192];
    // The last, short block makes read fail although it delivered bytes, so gcount decides whether
    // there is still something to append. Full blocks of 8192 bytes reach 1 MiB exactly after 128
    // rounds, so the limit is not overshot.
    while (r.size() < (1u << 20) && (f.read(bloque, sizeof bloque) || f.gcount() > 0))
        r.append(bloque, static_cast<size_t>(f.gcount()));
    return r;
}

/// The number after "Clave" and its colon on the first line that begins with Clave; 0 when
/// there is none.
uint64_t ValorDeClave(std::string_view Texto, std::string_view Clave)
{
    size_t inicio = 0;
    while (inicio < Texto.size()) {
        size_t fin = Texto.find('\n', inicio);
        // A last line without a line feed ends at the end of the text.
        if (fin == std::string_view::npos)
            fin = Texto.size();
        const std::string_view linea = Texto.substr(inicio, fin - inicio);
        // Moved on before the checks below, because their continue would otherwise test the same
        // line for ever.
        inicio = fin + 1;
        if (linea.substr(0, Clave.size()) != Clave)
            continue;
        // Only blanks may stand between the key and its colon: "cpu family", a tab and ":" matches
        // "cpu family", while "model name :" does not match "model".
        const size_t dosPuntos = linea.find(':', Clave.size());
        if (dosPuntos == std::string_view::npos ||
            linea.find_first_not_of(" \t", Clave.size()) != dosPuntos)
            continue;  // a longer key that begins like this one
        // from_chars does not skip blanks, so they are passed here; it stops at the first
        // character that is no digit, which drops the unit in "2048 kB".
        const size_t cifra = linea.find_first_not_of(" \t", dosPuntos + 1);
        uint64_t valor = 0;
        // On a text without digits or a number too large for 64 bits, from_chars leaves valor
        // untouched, so the answer is 0.
        if (cifra != std::string_view::npos)
            std::from_chars(linea.data() + cifra, linea.data() + linea.size(), valor);
        return valor;
    }
    return 0;
}

// Turns the machine name of uname into the numbers BloqueProcesador prints. Results 0 to 3 index
// its name table, so both must change together; 5, 6 and 12 lie beyond it and are logged as
// numbers.
uint32_t ArquitecturaDe(std::string_view Maquina)
{
    const auto empieza = [&](std::string_view p) { return Maquina.substr(0, p.size()) == p; };
    // A 64-bit x86 program reports the x86 family, as a 32-bit one always did.
    const bool x86 = Maquina.size() == 4 && Maquina[0] == 'i' && Maquina.substr(2) == "86";
    if (x86 || Maquina == "x86_64")
        return 0;
    // Prefixes are compared so that variants such as "mips64" or "ppc64le" fall into their family.
    if (empieza("mips"))
        return 1;
    if (empieza("alpha"))
        return 2;
    if (empieza("ppc") || empieza("powerpc"))
        return 3;
    // Must stay ahead of the "arm" prefix below, which would also match "arm64" and answer 5.
    if (Maquina == "aarch64" || Maquina == "arm64")
        return 12;
    if (empieza("arm"))
        return 5;
    if (Maquina == "ia64")
        return 6;
    return kArquitecturaDesconocida;
}

/// Up to three numbers of a release text such as "6.1.0-13-amd64".
void NumerosDeVersion(std::string_view Texto, uint32_t (&Numeros)[3])
{
    const char* p = Texto.data();
    const char* fin = Texto.data() + Texto.size();
    // Stops at the first part that is not followed by a dot, leaving later entries as the caller
    // set them: "6.1.0-13-amd64" gives 6, 1, 0, and "6.1-rc3" gives 6 and 1 with the third
    // unchanged.
    for (uint32_t& n : Numeros) {
        const auto [resto, error] = std::from_chars(p, fin, n);
        // The end is tested before the dot because resto may not be read when it equals fin.
        if (error != std::errc() || resto == fin || *resto != '.')
            return;
        p = resto + 1;
    }
}

}  // namespace

// Builds the whole header in log order: the banner, then the processor, system, memory and version
// blocks, each closed by a short rule. Every returned line is Windows-1252.
std::vector<std::string> CabeceraLog(const TInformacionSistema& Info)
{
    std::vector<std::string> lineas = {
        kIgual71,
        "||       REGISTRO DE EVENTOS OCURRIDOS AL EJECUTAR LA APLICACION     ||",
        Utf8AWin1252("|| Este archivo contiene información con la cual los desarrolladores ||"),
        "|| pueden detectar las causas del problema.                          ||",
        Utf8AWin1252("|| en Acerca de..., encontrará información sobre dónde puede enviarlo||"),
        kIgual71,
        "Informacion del sistema",
        kIgual23,
    };
    // The blocks are gathered apart from the banner so that one loop converts them; the banner's
    // accented lines are converted already and must not pass through it again.
    std::vector<std::string> bloques;
    BloqueProcesador(Info, bloques);
    bloques.push_back(kIgual23);
    BloqueSistemaOperativo(Info, bloques);
    bloques.push_back(kIgual23);
    BloqueMemoria(Info, bloques);
    bloques.push_back(kIgual23);
    BloqueVersion(bloques);
    bloques.push_back(kIgual23);
    for (const std::string& l : bloques)
        lineas.push_back(Utf8AWin1252(l));
    return lineas;
}

// Fills the record from sysconf, uname, /proc and getrlimit. A source that fails does not stop the
// rest: its fields stay unknown, zero or at their initial values, so a log header can still be
// written.
TInformacionSistema LeerInformacionSistema()
{
    TInformacionSistema info;
    const long procesadores = ::sysconf(_SC_NPROCESSORS_ONLN);
    info.NumeroProcesadores = procesadores > 0 ? static_cast<uint32_t>(procesadores) : 0;

    // Set before uname is asked, so that its failure leaves the architecture unknown instead of 0,
    // which would mean x86. The platform keeps this value even when uname succeeds.
    info.Arquitectura = kArquitecturaDesconocida;
    info.Plataforma = kPlataformaDesconocida;
    utsname nombres{};
    if (::uname(&nombres) == 0) {
        info.Arquitectura = ArquitecturaDe(nombres.machine);
        uint32_t numeros[3] = {0, 0, 0};
        NumerosDeVersion(nombres.release, numeros);
        info.VersionMayor = numeros[0];
        info.VersionMenor = numeros[1];
        info.Build = numeros[2];
        info.ServicePack = std::string(nombres.sysname) + " " + nombres.release + " " +
                           nombres.version;
    }
    // The family number is read for x86 only, the one architecture here whose level comes from
    // "cpu family"; family 6 becomes "Pentium Pro" in NombreNivel.
    if (info.Arquitectura == 0)
        info.NivelProcesador = static_cast<uint32_t>(ValorDeClave(LeerProc("/proc/cpuinfo"),
                                                                  "cpu family"));

    const std::string memoria = LeerProc("/proc/meminfo");
    // /proc/meminfo counts in units of 1024 bytes, while the log promises bytes: 2048 kB becomes
    // 2097152.
    info.FisicaTotal = ValorDeClave(memoria, "MemTotal") * 1024;
    info.FisicaDisponible = ValorDeClave(memoria, "MemAvailable") * 1024;
    // The test prevents a division by zero and an unsigned wrap. Multiplying before dividing keeps
    // the percentage: 16000 in total with 4000 available gives 12000 * 100 / 16000 = 75.
    if (info.FisicaTotal > 0 && info.FisicaDisponible <= info.FisicaTotal)
        info.CargaMemoria = (info.FisicaTotal - info.FisicaDisponible) * 100 / info.FisicaTotal;
    // The page file of old is the commit limit here.
    info.PaginacionTotal = ValorDeClave(memoria, "CommitLimit") * 1024;
    const uint64_t comprometido = ValorDeClave(memoria, "Committed_AS") * 1024;
    // Linux may commit more than its limit, and the unsigned difference would then wrap to a huge
    // number; 0 is reported instead.
    info.PaginacionDisponible =
        info.PaginacionTotal > comprometido ? info.PaginacionTotal - comprometido : 0;

    // The address space is known only when it is limited; the process's size is in statm pages.
    rlimit limite{};
    if (::getrlimit(RLIMIT_AS, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
        info.VirtualTotal = limite.rlim_cur;
        const std::string statm = LeerProc("/proc/self/statm");
        uint64_t paginas = 0;
        std::from_chars(statm.data(), statm.data() + statm.size(), paginas);
        const long pagina = ::sysconf(_SC_PAGESIZE);
        // The first number of statm is the process's size in pages: 2560 pages of 4096 bytes are
        // 10485760 bytes. A failed sysconf counts as nothing used.
        const uint64_t usado = pagina > 0 ? paginas * static_cast<uint64_t>(pagina) : 0;
        info.VirtualDisponible = info.VirtualTotal > usado ? info.VirtualTotal - usado : 0;
    }
    return info;
}
