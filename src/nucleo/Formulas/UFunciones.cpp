/*
 * Loads the user functions named in the settings file from shared libraries, calls them under
 * floating-point checks, and publishes them as one process-wide list; it also holds the tables of
 * built-in names and reserved variables. On loading, the entries are read, each library is opened
 * and its function looked up, and the surviving entries form a list that is installed as a whole.
 * Installing swaps a shared pointer and moves a version number under one lock, so a reader that
 * still holds the previous list keeps its libraries open. Writing goes the other way: the entries
 * replace their section of the settings, and loading again from there decides what gets installed.
 */
#include "Formulas/UFunciones.h"

#include "Comunes/UUtilidades.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UWin1252.h"

#include <atomic>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <link.h>
#include <mutex>

namespace {

constexpr std::string_view kSeccion = "Funciones";

/// A whole decimal number, or 0: the settings file may hold anything there.
int32_t EnteroODefecto(std::string_view Texto)
{
    // from_chars takes a minus sign but no plus, so "+3" would otherwise be read as 0.
    if (!Texto.empty() && Texto.front() == '+')
        Texto.remove_prefix(1);
    int32_t valor = 0;
    const auto [fin, error] = std::from_chars(Texto.data(), Texto.data() + Texto.size(), valor);
    // The whole text must be consumed: "12x" stops at the x and gives 0, as does a number too
    // large for 32 bits.
    if (Texto.empty() || error != std::errc() || fin != Texto.data() + Texto.size())
        return 0;
    return valor;
}

// Numbers a key of the section: "Archivo" with 2 gives "Archivo2". Reading and writing both build
// their keys here, which keeps them in step.
std::string Clave(std::string_view Nombre, int n)
{
    return std::string(Nombre) + std::to_string(n);
}

// Guards the pointer below and the moves of the version, not the list's contents: an installed
// list is const and is read without the lock.
std::mutex gCerrojoRegistro;
TRegistroFunciones gRegistro = std::make_shared<const TListaFunciones>();

}  // namespace

// TBibliotecaUsuario ------------------------------------------------------------------------------

TBibliotecaUsuario::TBibliotecaUsuario(void* Handle) : FHandle(Handle) {}

// Gives back the one reference that Cargar took. The loader counts references, so a library opened
// twice stays mapped until both owners are gone.
TBibliotecaUsuario::~TBibliotecaUsuario()
{
    ::dlclose(FHandle);
}

std::shared_ptr<TBibliotecaUsuario> TBibliotecaUsuario::Cargar(const std::filesystem::path& Ruta,
                                                               std::string* Error)
{
    const std::string& nativa = Ruta.native();
    // An empty name would give the program itself, a cut one another library.
    if (nativa.empty() || nativa.find('\0') != std::string::npos) {
        if (Error)
            *Error = std::strerror(ENOENT);
        return nullptr;
    }
    // RTLD_NOW resolves the library's functions here, so a missing one fails the load instead of a
    // later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    void* handle = ::dlopen(nativa.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (Error) {
            // dlerror clears its message when read and may answer null, so it is called once and
            // the answer kept.
            const char* razon = ::dlerror();
            *Error = razon ? razon : "";
        }
        return nullptr;
    }
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<TBibliotecaUsuario>(new TBibliotecaUsuario(handle));
}

TFuncionUsuario TBibliotecaUsuario::Buscar(const std::string& Nombre) const
{
    // A name with a zero inside would be cut by c_str and could find a different function.
    if (Nombre.empty() || Nombre.find('\0') != std::string::npos)
        return nullptr;
    void* simbolo = ::dlsym(FHandle, Nombre.c_str());
    if (!simbolo)
        return nullptr;
    // dlsym also finds what the library's dependencies export; calling exit or abort with a
    // user function's arguments must not be possible.
    link_map* propia = nullptr;
    link_map* duena = nullptr;
    Dl_info info{};
    // The loader keeps one link_map per loaded object, so comparing the two pointers tells whether
    // the symbol lives in this library. If either query fails the owner is unknown, and the symbol
    // is refused.
    if (::dlinfo(FHandle, RTLD_DI_LINKMAP, &propia) != 0 ||
        ::dladdr1(simbolo, &info, reinterpret_cast<void**>(&duena), RTLD_DL_LINKMAP) == 0 ||
        propia == nullptr || duena != propia)
        return nullptr;
    // The loader knows names, not signatures: the library must export the function with exactly
    // the form of TFuncionUsuario.
    return reinterpret_cast<TFuncionUsuario>(simbolo);
}

// Answers a bool and not the entry point, because the library may close as soon as biblioteca goes
// out of scope.
bool ExportaFuncion(const std::filesystem::path& Archivo, const std::string& Nombre)
{
    const auto biblioteca = TBibliotecaUsuario::Cargar(Archivo);
    return biblioteca && biblioteca->Buscar(Nombre) != nullptr;
}

// TEFuncion ---------------------------------------------------------------------------------------

TEFuncion::TEFuncion(std::string NombreFuncion, int32_t NumParametros, std::string Descripcion)
    : FNombreFuncion(std::move(NombreFuncion)), NumParametros(NumParametros),
      Descripcion(std::move(Descripcion))
{
}

// Works on bytes and ignores the locale; accented letters and other bytes outside a-z pass through
// unchanged.
std::string TEFuncion::NombreFuncionMayusculas() const
{
    std::string r = FNombreFuncion;
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool TEFuncion::Llamar(std::span<const double> Argumentos, double& Resultado) const
{
    if (!Funcion || Argumentos.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return false;
    std::fenv_t entorno;
    if (std::fegetenv(&entorno) != 0)
        return false;
    // Flags left by earlier arithmetic would be taken for the function's own: an old division by
    // zero would make a good call fail.
    std::feclearexcept(FE_ALL_EXCEPT);
    const double ninguno = 0;  // a valid address even when there are no arguments
    bool bien = false;
    double r = 0;
    try {
        // The second argument is the last index, not the count: three arguments give 2, none gives
        // -1.
        r = Funcion(Argumentos.empty() ? &ninguno : Argumentos.data(),
                    static_cast<int32_t>(Argumentos.size()) - 1);
        // The flags catch what the result hides: 1/(1/0) ends as a finite 0 but has raised a
        // division by zero. Underflow and inexact results are accepted.
        bien = std::isfinite(r) && !std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    } catch (...) {
        bien = false;
    }
    // Must come after the flags are tested, since it overwrites them. It is reached after an
    // exception too, so the caller's rounding mode returns on both paths.
    std::fesetenv(&entorno);
    if (bien)
        Resultado = r;
    return bien;
}

// TListaFunciones ---------------------------------------------------------------------------------

const TEFuncion& TListaFunciones::Get(int Index) const
{
    Asegurar(Index >= 0 && Index < Count(), "Error Programacion: índice de lista fuera de rango");
    return FFunciones[static_cast<size_t>(Index)];
}

// The entry replaced lets go of its library here, which closes if nobody else holds it.
void TListaFunciones::Put(int Index, TEFuncion Funcion)
{
    Asegurar(Index >= 0 && Index < Count(), "Error Programacion: índice de lista fuera de rango");
    FFunciones[static_cast<size_t>(Index)] = std::move(Funcion);
}

int TListaFunciones::Add(TEFuncion Funcion)
{
    FFunciones.push_back(std::move(Funcion));
    return Count() - 1;
}

// Later entries move down by one, and so do their numbers when the list is next written.
void TListaFunciones::Delete(int Index)
{
    Asegurar(Index >= 0 && Index < Count(), "Error Programacion: índice de lista fuera de rango");
    FFunciones.erase(FFunciones.begin() + Index);
}

bool TListaFunciones::EsUnaFuncion(std::string_view Nombre) const
{
    for (const TEFuncion& f : FFunciones)
        if (IgualesSinMayusculas(f.FNombreFuncion, Nombre))
            return true;
    return false;
}

// Numbering must have no gaps: with entries 1, 2 and 4 present, reading stops at 3 and the fourth
// is not seen. A missing NumParametros takes the default "%", which is no number and so becomes 0,
// any count of arguments.
std::vector<TEFuncion> TListaFunciones::LeerEntradas(const TArchivoIni& Ini)
{
    std::vector<TEFuncion> entradas;
    for (int n = 1;; ++n) {
        const auto archivo = Ini.LeerCadena(kSeccion, Clave("Archivo", n));
        const auto funcion = Ini.LeerCadena(kSeccion, Clave("Funcion", n));
        if (!archivo || !funcion)
            break;
        TEFuncion f(*funcion,
                    EnteroODefecto(Ini.LeerCadena(kSeccion, Clave("NumParametros", n), "%")),
                    Ini.LeerCadena(kSeccion, Clave("Descripcion", n), ""));
        // Only the path is converted to UTF-8, as the file system needs it; name and description
        // keep the bytes of the settings. EscribirEntradas converts the path back.
        f.NombreArchivo = std::filesystem::path(Win1252AUtf8(*archivo));
        entradas.push_back(std::move(f));
    }
    return entradas;
}

void TListaFunciones::EscribirEntradas(TArchivoIni& Ini) const
{
    // Clearing the section first removes higher numbers of a longer list: going from three entries
    // to two would otherwise leave "Archivo3" and "Funcion3" to be read back.
    Ini.BorrarSeccion(kSeccion);
    int n = 1;
    for (const TEFuncion& f : FFunciones) {
        Ini.EscribirCadena(kSeccion, Clave("Archivo", n), Utf8AWin1252(f.NombreArchivo.native()));
        Ini.EscribirCadena(kSeccion, Clave("Funcion", n), f.FNombreFuncion);
        Ini.EscribirCadena(kSeccion, Clave("NumParametros", n), std::to_string(f.NumParametros));
        Ini.EscribirCadena(kSeccion, Clave("Descripcion", n), f.Descripcion);
        ++n;
    }
}

void TListaFunciones::CargarListaDeFunciones(const std::filesystem::path& Archivo)
{
    // Done before the file is tried, so a failed read leaves an empty list and not the previous
    // one.
    Clear();
    TArchivoIni ini;
    if (Archivo.empty() || !ini.Cargar(Archivo))
        return;
    CargarListaDeFunciones(ini);
}

void TListaFunciones::CargarListaDeFunciones(const TArchivoIni& Ini)
{
    Clear();
    // The vector returned lives until the loop ends, so its entries can be moved into the list.
    for (TEFuncion& f : LeerEntradas(Ini)) {
        f.Handle = TBibliotecaUsuario::Cargar(f.NombreArchivo);
        if (!f.Handle)
            continue;
        f.Funcion = f.Handle->Buscar(f.FNombreFuncion);
        if (!f.Funcion)
            continue;  // the library goes with f
        FFunciones.push_back(std::move(f));
    }
}

bool TListaFunciones::DescargarListaFunciones(const std::filesystem::path& Archivo)
{
    // Happens before any check, so the libraries are let go even when the answer is false. The
    // entries stay, with names and paths still there to write.
    LiberarLibrerias();
    if (Archivo.empty())
        return false;
    // Read again: another part of the program may have written its own section since.
    TArchivoIni ini;
    if (!ini.Cargar(Archivo))
        return false;
    const std::string antes = ini.Texto();
    EscribirEntradas(ini);
    // Nothing changed, so the file is not written, and success does not depend on being able to
    // write it.
    if (ini.Texto() == antes)
        return true;
    return ini.Guardar(Archivo);
}

void TListaFunciones::LiberarLibrerias()
{
    for (TEFuncion& f : FFunciones) {
        // The pointer would dangle once the library closes; null makes Llamar answer false
        // instead.
        f.Funcion = nullptr;
        f.Handle.reset();
    }
}

// The process-wide registry -----------------------------------------------------------------------

TRegistroFunciones RegistroFunciones()
{
    // The pointer is copied under the lock, and the copy is an owner: a replacement right
    // afterwards cannot destroy the list the caller received.
    std::lock_guard bloqueo(gCerrojoRegistro);
    return gRegistro;
}

TRegistroFunciones RegistroFunciones(uint64_t& Version)
{
    // One lock covers both reads, so the version belongs to the list returned; read apart, an
    // installation could fall between them.
    std::lock_guard bloqueo(gCerrojoRegistro);
    // Installations move it under the lock.
    Version = gVersionRegistroFunciones.load(std::memory_order_relaxed);
    return gRegistro;
}

void InstalarRegistroFunciones(TRegistroFunciones Registro)
{
    if (!Registro)
        Registro = std::make_shared<const TListaFunciones>();
    {
        std::lock_guard bloqueo(gCerrojoRegistro);
        // Swapping instead of assigning keeps the old list alive past the lock. Its destruction
        // may run the libraries' own closing code, which would hold up other threads or block if
        // it asked for the registry.
        gRegistro.swap(Registro);
        gVersionRegistroFunciones.fetch_add(1, std::memory_order_release);
    }
    // Registro now holds the old one; it may close libraries, so outside the lock.
}

void CargarRegistroFunciones()
{
    // The list is filled while still private to this function, so other threads go on with the
    // current registry while libraries open.
    auto lista = std::make_shared<TListaFunciones>();
    lista->CargarListaDeFunciones(RutaConfiguracion());
    InstalarRegistroFunciones(std::move(lista));
}

bool ReemplazarRegistroFunciones(const TListaFunciones& Lista)
{
    // Writing releases the libraries of the list it works on, so a copy is used and Lista keeps
    // its own.
    TListaFunciones copia = Lista;
    if (copia.DescargarListaFunciones(RutaConfiguracion())) {
        CargarRegistroFunciones();
        return true;
    }
    // Without a file, the entries pass through settings held in memory, so the same reading,
    // loading and dropping of entries applies as after a successful write.
    TArchivoIni ini;
    copia.EscribirEntradas(ini);
    auto nueva = std::make_shared<TListaFunciones>();
    nueva->CargarListaDeFunciones(ini);
    InstalarRegistroFunciones(std::move(nueva));
    return false;
}

bool DescargarRegistroFunciones()
{
    // The installed list is const and may be in use elsewhere; only this copy lets go of its
    // libraries when written.
    TListaFunciones copia = *RegistroFunciones();
    const bool escrito = copia.DescargarListaFunciones(RutaConfiguracion());
    // Runs whether or not the write succeeded, so the answer is kept beforehand.
    InstalarRegistroFunciones(nullptr);
    return escrito;
}

// TListaFI and TListaVA ---------------------------------------------------------------------------

TFI::TFI(std::string Nombre, std::string Parametros)
    : Name(std::move(Nombre)), Parametros(std::move(Parametros))
{
}

namespace {

struct TEntradaFI {
    const char* Nombre;
    const char* Parametros;  // UTF-8
};

// clang-format off
constexpr TEntradaFI kFuncionesInternas[] = {
    {"+", ""}, {"-", ""}, {"*", ""}, {"/", ""},
    {"SIN", "(ángulo)"},
    {"EXP", "(x)"},
    {"POWER", "(base,exponente)"},
    {"CHS", "(x)"},
    {"PI", ""},
    {"MIN", "(x1,x2,...,xn)"}, {"MAX", "(x1,x2,...,xn)"},
    {"INTLINEAL", "(extrapolación,x1,dx,y1,y2,...,yn)"},
    {"IF", "(condición,valor1,valor2)"},
    {">", ""}, {">=", ""}, {"<", ""}, {"<=", ""}, {"=", ""}, {"<>", ""},
    {"AND", "(x1,x2,...,xn)"}, {"OR", "(x1,x2,...,xn)"},
    {"NOT", "(x)"},
    {"XOR", "(x,y)"},
    {"EXPRND", "(media)"},
    {"NORMAL", "(media,desviación)"},
    {"RANDOM", "(min,max)"},
    {"DEGTORAD", "(ángulo)"}, {"RADTODEG", "(ángulo)"},
    {"PRED", "(x)"}, {"SUC", "(x)"}, {"ROUND", "(x)"}, {"PCT", "(x)"}, {"ABS", "(x)"},
    {"BOOL", "(x)"}, {"FRAC", "(x)"}, {"INT", "(x)"}, {"INVPCT", "(x)"}, {"SIGN", "(x)"},
    {"COSWAVE", "(amplitud,período,t)"}, {"SINWAVE", "(amplitud,período,t)"},
    {"RAMPA", "(pendiente,primero,t)"},
    {"STEP", "(altura,tiempo paso,t)"},
    {"PULSE", "(volumen,primero,intervalo,t,dt)"},
    {"PULSEIF", "(condición,volumen,dt)"},
    {"FALSE", ""}, {"TRUE", ""},
    {"FACT", "(x)"}, {"LG", "(x)"}, {"LN", "(x)"},
    {"MOD", "(x,y)"},
    {"SQRT", "(x)"},
    {"INTPASO", "(extrapolación,x1,dx,y1,y2,...,yn)"},
    {"DEGTOGRAD", "(ángulo)"}, {"GRADTODEG", "(ángulo)"}, {"GRADTORAD", "(ángulo)"},
    {"RADTOGRAD", "(ángulo)"},
    {"ACOS", "(x)"}, {"ASIN", "(x)"}, {"ATAN", "(x)"},
    {"COS", "(ángulo)"}, {"COSH", "(ángulo)"}, {"SINH", "(ángulo)"}, {"TAN", "(ángulo)"},
    {"TANH", "(ángulo)"},
    {"RETARDO", "(fuente de datos, tiempo de ajuste, orden, valor inicial)"},
    {"INTSPLINE", "(extrapolación,x1,dx,y1,y2,...,yn)"},
    {"COTAN", "(ángulo)"},
    {"SQR", "(x)"}, {"CUBE", "(x)"},
    {"LN2", ""},
    {"BINOM", "(x,y)"},
    {"ASINH", "(x)"}, {"ACOSH", "(x)"}, {"ATANH", "(x)"},
    {"SUM", "(x1,x2,...,xn)"}, {"PROD", "(x1,x2,...,xn)"},
    {"NUMEROACIERTOS", "(poblacion, probabilidad)"},
    {"SUMARETARDO", "(retardo)"},
    {"RETARDOMAT", "(tiempo de ajuste, orden, valor inicial)"},
};
// clang-format on

}  // namespace

TListaFI::TListaFI() : TColeccion(true)
{
    // Entries keep the order of the table. The hints are converted from UTF-8 to Windows-1252
    // here, once; the names are plain ASCII and need no conversion.
    for (const TEntradaFI& e : kFuncionesInternas)
        AgregarFuncion(e.Nombre, Utf8AWin1252(e.Parametros));
}

// The collection stores the base type, so the cast checks that the entry is a TFI. The reference
// is modifiable even from a const list: callers of the shared ListaFI must not write through it.
TFI& TListaFI::Item(int Index) const
{
    auto* fi = dynamic_cast<TFI*>(Get(Index));
    Asegurar(fi != nullptr, "Error Programacion: la lista de funciones tiene otro objeto");
    return *fi;
}

void TListaFI::AgregarFuncion(const std::string& Nombre, const std::string& Parametros)
{
    Add(std::make_unique<TFI>(Nombre, Parametros));
}

TFI* TListaFI::IsIn(std::string_view S) const
{
    for (int i = 0; i < Count(); ++i)
        if (IgualesSinMayusculas(Item(i).Name, S))
            return &Item(i);
    return nullptr;
}

TVA::TVA(std::string Nombre, double Valor) : Name(std::move(Nombre)), Valor(Valor) {}

TListaVA::TListaVA() : TColeccion(true)
{
    Add(std::make_unique<TVA>("T", 0));
    Add(std::make_unique<TVA>("DT", 1));
    Add(std::make_unique<TVA>("VINICIAL", 0));
    Add(std::make_unique<TVA>("VFINAL", 100));
    Add(std::make_unique<TVA>("NITERACION", 0));
}

TVA& TListaVA::Item(int Index) const
{
    auto* va = dynamic_cast<TVA*>(Get(Index));
    Asegurar(va != nullptr, "Error Programacion: la lista de variables tiene otro objeto");
    return *va;
}

TVA* TListaVA::IsIn(std::string_view S) const
{
    for (int i = 0; i < Count(); ++i)
        if (IgualesSinMayusculas(Item(i).Name, S))
            return &Item(i);
    return nullptr;
}

// Never adds a variable: an unknown name changes nothing and answers nullptr. The match ignores
// case, so "dt" sets DT.
TVA* TListaVA::Asignar(std::string_view S, double V)
{
    TVA* va = IsIn(S);
    if (va)
        va->Valor = V;
    return va;
}

// The answer tells a stored 0 from a missing name: in a new list T gives 0 and true, an unknown
// name 0 and false.
bool TListaVA::GetValue(std::string_view S, double& x) const
{
    const TVA* va = IsIn(S);
    x = va ? va->Valor : 0;
    return va != nullptr;
}

// Built at the first call; the language makes other threads calling at that moment wait until the
// table is complete.
const TListaFI& ListaFI()
{
    static const TListaFI lista;
    return lista;
}

const TListaVA& ListaVA()
{
    static const TListaVA lista;
    return lista;
}
