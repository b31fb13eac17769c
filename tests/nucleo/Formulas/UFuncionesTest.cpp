/*
 * Checks the registry of user functions held in shared libraries, and the tables of built-in
 * functions and reserved variables. A list is read from numbered entries in the settings file,
 * each naming a library, a function, its argument count and a hint; loading finds the entry
 * points, and saving writes the list back. The registry is one list for the whole process, handed
 * out as a shared pointer, so a library stays loaded while some holder still has the list. The
 * fixture gives each test its own settings folder and afterwards puts the process-wide state back.
 */
#include "Formulas/UFunciones.h"

#include "Comunes/UArchivoIni.h"
#include "Comunes/UWin1252.h"

#include <atomic>
#include <cfenv>
#include <cmath>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

const std::filesystem::path kBiblioteca = TARVESINO_BIBLIOTECA_FUNCIONES;

using TRegistrada = std::tuple<std::string, int32_t, std::string>;  // name, arguments, hint

// Flattens a list into plain tuples, so that one comparison checks contents, order and count.
std::vector<TRegistrada> Registradas(const TListaFunciones& Lista)
{
    std::vector<TRegistrada> r;
    for (int i = 0; i < Lista.Count(); ++i)
        r.emplace_back(Lista.Get(i).FNombreFuncion, Lista.Get(i).NumParametros,
                       Lista.Get(i).Descripcion);
    return r;
}

// The match is on the exact spelling, and a missing name throws so that the test stops instead of
// calling nothing. The reference points into Lista and is valid only while that list stays
// unchanged.
const TEFuncion& Funcion(const TListaFunciones& Lista, const std::string& Nombre)
{
    for (int i = 0; i < Lista.Count(); ++i)
        if (Lista.Get(i).FNombreFuncion == Nombre)
            return Lista.Get(i);
    throw std::runtime_error("no registrada: " + Nombre);
}

/// True while the library at Ruta is loaded in the process.
bool Cargada(const std::filesystem::path& Ruta)
{
    // RTLD_NOLOAD gives a handle only for a library already in the process. That handle counts as
    // one more reference, so it is closed again or the probe itself would keep the library loaded.
    void* h = ::dlopen(Ruta.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    return h != nullptr;
}

/// A settings folder of its own, with the language section the registry must leave alone.
class UFunciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int cuenta = 0;
        // Process number and counter together keep apart both tests of one run and runs going on
        // at the same time.
        FCarpeta =
            std::filesystem::temp_directory_path() /
            ("tarvesino_funciones_" + std::to_string(::getpid()) + "_" + std::to_string(cuenta++));
        std::filesystem::remove_all(FCarpeta);
        std::filesystem::create_directories(FCarpeta);
        // The registry functions that take no path use this one, so it has to be set before a test
        // calls them.
        FijarRutaConfiguracion(Ini());
    }
    void TearDown() override
    {
        InstalarRegistroFunciones(nullptr);
        FijarRutaConfiguracion({});
        std::filesystem::remove_all(FCarpeta);
    }

    std::filesystem::path Ini() const { return FCarpeta / "Tarvesino.ini"; }
    /// The settings file with Funciones as its section "Funciones"; "$B" stands for the path
    /// of the test library.
    void EscribirIni(std::string Funciones) const
    {
        // The replaced text must not itself contain "$B", or the search would find it again
        // without end.
        for (size_t p; (p = Funciones.find("$B")) != std::string::npos;)
            Funciones.replace(p, 2, kBiblioteca.string());
        // Binary mode keeps the line ends and the Windows-1252 bytes as given. Opening the file
        // this way also empties it, so each call starts the settings afresh.
        std::ofstream(Ini(), std::ios::binary) << kConfiguracion + "[Funciones]\r\n" + Funciones;
    }
    std::string BytesIni() const
    {
        std::ifstream f(Ini(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    /// A copy of the test library that no other test loads.
    std::filesystem::path CopiaBiblioteca(const std::string& Nombre) const
    {
        // A copied file counts as a different library for the loader, so whether it is loaded
        // depends on this test alone.
        const std::filesystem::path copia = FCarpeta / Nombre;
        std::filesystem::copy_file(kBiblioteca, copia);
        return copia;
    }

    // The byte F1 is "ñ" in Windows-1252; it shows whether saving the functions leaves other
    // sections as they were, byte for byte.
    const std::string kConfiguracion = "[Configuracion]\r\nIdioma=Espa\xF1ol\r\n";
    std::filesystem::path FCarpeta;
};

TEST_F(UFunciones, CargarDelArchivoDeConfiguracion)
{
    struct Caso {
        const char* Nombre;
        std::string Funciones;
        std::vector<TRegistrada> Esperadas;
    };
    // Reading stops at the first number with no entry, so entry 3 is lost when 2 is missing. An
    // entry whose library or function cannot be used is skipped and reading goes on. An argument
    // count that is absent, not a whole number or beyond 32 bits becomes 0, while "+7" gives 7 and
    // -1 is kept. Keys match in any case and with blanks around the equals sign.
    const Caso casos[] = {
        {"entradas 1 y 3 sin la 2",
         "Archivo1=$B\r\nFuncion1=Sumar\r\nNumParametros1=2\r\nDescripcion1=(a,b)\r\n"
         "Archivo3=$B\r\nFuncion3=Dividir\r\nNumParametros3=2\r\nDescripcion3=(x,y)\r\n",
         {{"Sumar", 2, "(a,b)"}}},
        {"número de parámetros que no es un número entero",
         "Archivo1=$B\r\nFuncion1=Sumar\r\nNumParametros1=x\r\nDescripcion1=( )\r\n"
         "Archivo2=$B\r\nFuncion2=Sumar\r\n"
         "Archivo3=$B\r\nFuncion3=Sumar\r\nNumParametros3=+7\r\n"
         "Archivo4=$B\r\nFuncion4=Sumar\r\nNumParametros4=99999999999\r\n"
         "Archivo5=$B\r\nFuncion5=Sumar\r\nNumParametros5=2.5\r\n"
         "archivo6 = $B\r\nFUNCION6=Sumar\r\nnumparametros6 = -1\r\n",
         {{"Sumar", 0, "( )"},
          {"Sumar", 0, ""},
          {"Sumar", 7, ""},
          {"Sumar", 0, ""},
          {"Sumar", 0, ""},
          {"Sumar", -1, ""}}},
        {"bibliotecas que no sirven",
         "Archivo1=$B\r\nFuncion1=NoExiste\r\n"
         "Archivo2=$B\r\nFuncion2=exit\r\n"  // only the C library exports it
         "Archivo3=/no/existe/libnada.so\r\nFuncion3=Sumar\r\n"
         "Archivo4=\r\nFuncion4=Sumar\r\n"
         "Archivo5=$B\r\nFuncion5=Dividir\r\nNumParametros5=2\r\nDescripcion5=(x,y)\r\n",
         {{"Dividir", 2, "(x,y)"}}},
        {"sin entrada 1", "Archivo2=$B\r\nFuncion2=Sumar\r\n", {}},
        {"sin función", "Archivo1=$B\r\nNumParametros1=2\r\n", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EscribirIni(c.Funciones);
        TListaFunciones lista;
        // Loading replaces the contents, so this earlier entry must be gone even when nothing is
        // loaded.
        lista.Add(TEFuncion("Vieja", 1, ""));
        lista.CargarListaDeFunciones(Ini());
        EXPECT_EQ(Registradas(lista), c.Esperadas);
        for (int i = 0; i < lista.Count(); ++i) {
            EXPECT_NE(lista.Get(i).Funcion, nullptr);
            EXPECT_NE(lista.Get(i).Handle, nullptr);
            EXPECT_EQ(lista.Get(i).NombreArchivo, kBiblioteca);
        }
    }
}

TEST_F(UFunciones, AlTerminarSeGuardaLoCargadoNumeradoDesdeUno)
{
    // The first entry names a function the library lacks, so only the second is loaded, and it is
    // saved again under number 1.
    EscribirIni("Archivo1=$B\r\nFuncion1=NoExiste\r\nNumParametros1=1\r\nDescripcion1=(x)\r\n"
                "Archivo2=$B\r\nFuncion2=Sumar\r\nNumParametros2=2\r\n"
                "Descripcion2=(base,exponente)\r\n");
    CargarRegistroFunciones();
    ASSERT_EQ(RegistroFunciones()->Count(), 1);
    // Unloading saves the list first and then leaves the registry empty, not null.
    EXPECT_TRUE(DescargarRegistroFunciones());
    EXPECT_EQ(RegistroFunciones()->Count(), 0);
    // The section before is untouched, and the entry that failed to load is dropped from the file.
    EXPECT_EQ(BytesIni(), kConfiguracion + "[Funciones]\r\nArchivo1=" + kBiblioteca.string() +
                              "\r\nFuncion1=Sumar\r\nNumParametros1=2\r\n"
                              "Descripcion1=(base,exponente)\r\n");

    CargarRegistroFunciones();  // and it comes back the same
    EXPECT_EQ(Registradas(*RegistroFunciones()),
              (std::vector<TRegistrada>{{"Sumar", 2, "(base,exponente)"}}));
}

TEST_F(UFunciones, LaRutaVaEnWindows1252)
{
    const std::filesystem::path copia = CopiaBiblioteca("Funci\xC3\xB3n.so");  // UTF-8 name
    TListaFunciones lista;
    // This entry has a path but no loaded library; saving needs only the text fields.
    TEFuncion f("Sumar", 0, "( )");
    f.NombreArchivo = copia;
    lista.Add(f);
    ASSERT_TRUE(lista.DescargarListaFunciones(Ini()));
    // The two UTF-8 bytes of "ó" in the file name become the single byte F3 in the settings file.
    EXPECT_NE(BytesIni().find("Funci\xF3n.so"), std::string::npos);

    lista.CargarListaDeFunciones(Ini());
    ASSERT_EQ(lista.Count(), 1);
    // Reading converts the path back, so it names the same file and the library can be opened.
    EXPECT_EQ(lista.Get(0).NombreArchivo, copia);
    EXPECT_NE(lista.Get(0).Funcion, nullptr);
}

TEST_F(UFunciones, UnArchivoQueNoSeLeeNoSeSobrescribe)
{
    // One byte above the size limit is enough for the reader to refuse the file.
    const std::string grande(TArchivoIni::kTamanoMaximo + 1, ';');
    std::ofstream(Ini(), std::ios::binary) << grande;
    TListaFunciones lista;
    lista.CargarListaDeFunciones(Ini());
    EXPECT_EQ(lista.Count(), 0);
    lista.Add(TEFuncion("Sumar", 0, "( )"));
    // Saving rewrites the file around the section, so a file that could not be read must be left
    // alone, or its other contents would be lost.
    EXPECT_FALSE(lista.DescargarListaFunciones(Ini()));
    EXPECT_EQ(BytesIni(), grande);
}

TEST_F(UFunciones, LlamarDejaIntactoElEntornoDeComaFlotante)
{
    EscribirIni("Archivo1=$B\r\nFuncion1=Sumar\r\nArchivo2=$B\r\nFuncion2=SumarHaciaArriba\r\n"
                "Archivo3=$B\r\nFuncion3=Dividir\r\nArchivo4=$B\r\nFuncion4=Lanzar\r\n");
    CargarRegistroFunciones();
    const TRegistroFunciones registro = RegistroFunciones();
    ASSERT_EQ(registro->Count(), 4);

    // The next double above 1, which is what 1 + 1e-20 becomes when rounded upward.
    const double unoMas = std::nextafter(1.0, 2.0);
    struct Caso {
        const char* Funcion;
        std::vector<double> Argumentos;
        std::optional<double> Resultado;  // nothing: the call fails
    };
    // The order matters: the plain sum right after the upward one shows that the rounding mode did
    // not carry over. A division by zero, an overflow, as in 1e308 / 1e-308, and an exception
    // thrown by the library all make the call fail; a tiny quotient does not.
    const Caso casos[] = {
        {"Sumar", {}, 0.0},
        {"Sumar", {1, 2, 3.5}, 6.5},
        {"SumarHaciaArriba", {1, 1e-20}, unoMas},  // rounded upward inside the library
        {"Sumar", {1, 1e-20}, 1.0},                // and to nearest again out here
        {"Dividir", {6, 3}, 2.0},
        {"Dividir", {1, 0}, std::nullopt},
        {"Dividir", {0, 0}, std::nullopt},
        {"Dividir", {1e308, 1e-308}, std::nullopt},
        {"Dividir", {1e-308, 1e10}, 1e-308 / 1e10},  // underflow is no error
        {"Lanzar", {1}, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Funcion + ::testing::PrintToString(c.Argumentos));
        std::feclearexcept(FE_ALL_EXCEPT);
        // With just this flag raised beforehand, the check can see both a flag that leaks out of
        // the library and an earlier flag that gets lost.
        std::feraiseexcept(FE_INEXACT);
        double r = -7;
        const bool bien = Funcion(*registro, c.Funcion).Llamar(c.Argumentos, r);
        // Flags and rounding mode are read right after the call, before other arithmetic can
        // change them.
        const int banderas = std::fetestexcept(FE_ALL_EXCEPT);
        const int redondeo = std::fegetround();
        // Volatile keeps the addition from being folded by the compiler, so it really uses the
        // rounding mode in force now.
        volatile double uno = 1;
        const double despues = uno + 1e-20;
        EXPECT_EQ(bien, c.Resultado.has_value());
        EXPECT_EQ(r, c.Resultado.value_or(-7));  // untouched on failure
        EXPECT_EQ(banderas, FE_INEXACT);
        EXPECT_EQ(redondeo, FE_TONEAREST);
        EXPECT_EQ(despues, 1.0);
    }
    double r = -7;  // an internal function has no entry point
    EXPECT_FALSE(TEFuncion("AND", 0, "").Llamar(std::vector<double>{1}, r));
    EXPECT_EQ(r, -7);
}

TEST_F(UFunciones, NombresDeFuncionesDeUsuario)
{
    EscribirIni("Archivo1=$B\r\nFuncion1=Sumar\r\n");
    TListaFunciones lista;
    lista.CargarListaDeFunciones(Ini());
    // User functions are found in any mix of case, but only by their whole name.
    for (const char* n : {"Sumar", "SUMAR", "sumar"})
        EXPECT_TRUE(lista.EsUnaFuncion(n)) << n;
    for (const std::string& n : {std::string("Suma"), std::string(""), kBiblioteca.string()})
        EXPECT_FALSE(lista.EsUnaFuncion(n)) << n;
    EXPECT_EQ(lista.Get(0).NombreFuncionMayusculas(), "SUMAR");

    EXPECT_TRUE(ExportaFuncion(kBiblioteca, "Sumar"));
    EXPECT_FALSE(ExportaFuncion(kBiblioteca, "NoExiste"));
    // A symbol lookup also searches the libraries this one depends on, where "exit" exists; only
    // the library's own functions count.
    EXPECT_FALSE(ExportaFuncion(kBiblioteca, "exit"));
    EXPECT_FALSE(ExportaFuncion(kBiblioteca, ""));
    EXPECT_FALSE(ExportaFuncion("/no/existe/libnada.so", "Sumar"));
    EXPECT_FALSE(ExportaFuncion("", "Sumar"));
}

TEST_F(UFunciones, LaBibliotecaViveMientrasAlguienTengaElRegistroViejo)
{
    const std::filesystem::path copia = CopiaBiblioteca("libpropia.so");
    std::ofstream(Ini(), std::ios::binary)
        << "[Funciones]\r\nArchivo1=" + copia.string() + "\r\nFuncion1=Sumar\r\n";
    CargarRegistroFunciones();
    // This shared pointer is what keeps the library loaded once the registry has been replaced.
    TRegistroFunciones viejo = RegistroFunciones();
    ASSERT_EQ(viejo->Count(), 1);

    InstalarRegistroFunciones(nullptr);
    // Installing nullptr leaves an empty list to ask, so callers need not test for null.
    EXPECT_EQ(RegistroFunciones()->Count(), 0);
    EXPECT_TRUE(Cargada(copia));
    double r = 0;
    // The entry point still works because its library has not been unloaded.
    EXPECT_TRUE(viejo->Get(0).Llamar(std::vector<double>{1, 2}, r));
    EXPECT_EQ(r, 3);

    TListaFunciones copiaDeLista = *viejo;  // a copy holds the library too
    viejo.reset();
    EXPECT_TRUE(Cargada(copiaDeLista.Get(0).NombreArchivo));
    // The copy was the last holder, so releasing its libraries unloads the file.
    copiaDeLista.LiberarLibrerias();
    EXPECT_FALSE(Cargada(copia));
}

// One thread calls functions without pause while the other replaces the registry 200 times,
// switching between a loaded list and none.
TEST_F(UFunciones, ReemplazarElRegistroMientrasOtroHiloLlama)
{
    const std::filesystem::path copia = CopiaBiblioteca("libhilos.so");
    std::ofstream(Ini(), std::ios::binary)
        << "[Funciones]\r\nArchivo1=" + copia.string() + "\r\nFuncion1=Sumar\r\n";
    CargarRegistroFunciones();
    std::atomic<bool> fin{false};
    std::atomic<int> llamadas{0};
    std::atomic<int> errores{0};
    std::thread hilo([&] {
        const std::vector<double> argumentos{1, 2};
        while (!fin) {
            // The pointer is taken once per round and held during the calls; reading the registry
            // anew for count and entry could mix two different lists.
            const TRegistroFunciones registro = RegistroFunciones();  // as an evaluator does
            for (int i = 0; i < registro->Count(); ++i) {
                double r = 0;
                if (!registro->Get(i).Llamar(argumentos, r) || r != 3)
                    ++errores;
                ++llamadas;
            }
        }
    });
    // Even rounds load and odd ones clear, so the loop ends with nothing registered.
    for (int i = 0; i < 200; ++i) {
        if (i % 2)
            InstalarRegistroFunciones(nullptr);
        else
            CargarRegistroFunciones();
        std::this_thread::yield();
    }
    // The functions are loaded once more and the test waits for a call, so that it cannot pass
    // without the thread having made one.
    CargarRegistroFunciones();
    while (llamadas == 0)
        std::this_thread::yield();
    fin = true;
    hilo.join();
    EXPECT_EQ(errores, 0);
    // Only after the join has the thread let go of its list, so clearing the registry now must
    // unload the library.
    InstalarRegistroFunciones(nullptr);
    EXPECT_FALSE(Cargada(copia));
}

TEST_F(UFunciones, ReemplazarDesdeElDialogo)
{
    TListaFunciones lista;
    // The dialog's entry carries a name and a path only; replacing the registry has to load the
    // library and find the entry point.
    TEFuncion f("Dividir", 2, "(x,y)");
    f.NombreArchivo = kBiblioteca;
    lista.Add(f);
    EXPECT_TRUE(ReemplazarRegistroFunciones(lista));
    EXPECT_EQ(Registradas(*RegistroFunciones()),
              (std::vector<TRegistrada>{{"Dividir", 2, "(x,y)"}}));
    EXPECT_NE(RegistroFunciones()->Get(0).Funcion, nullptr);
    EXPECT_NE(BytesIni().find("Funcion1=Dividir"), std::string::npos);

    // A settings file that cannot be written still leaves the functions in use for this run.
    FijarRutaConfiguracion(FCarpeta / "no" / "existe.ini");
    f = TEFuncion("Sumar", 0, "( )");
    f.NombreArchivo = kBiblioteca;
    lista.Add(f);
    // False reports only the failed saving: both entries are registered, each with its entry
    // point.
    EXPECT_FALSE(ReemplazarRegistroFunciones(lista));
    EXPECT_EQ(RegistroFunciones()->Count(), 2);
    EXPECT_NE(RegistroFunciones()->Get(1).Funcion, nullptr);
}

// Built-in functions and reserved variables ------------------------------------------------------

TEST(UFuncionesInternas, LaTablaDeFuncionesInternas)
{
    // Names that share one hint are grouped; the groups and the names in them follow the order of
    // the real table.
    struct Grupo {
        std::vector<const char*> Nombres;
        const char* Pista;  // UTF-8
    };
    const Grupo tabla[] = {
        {{"+", "-", "*", "/"}, ""},
        {{"SIN"}, "(ángulo)"},
        {{"EXP"}, "(x)"},
        {{"POWER"}, "(base,exponente)"},
        {{"CHS"}, "(x)"},
        {{"PI"}, ""},
        {{"MIN", "MAX"}, "(x1,x2,...,xn)"},
        {{"INTLINEAL"}, "(extrapolación,x1,dx,y1,y2,...,yn)"},
        {{"IF"}, "(condición,valor1,valor2)"},
        {{">", ">=", "<", "<=", "=", "<>"}, ""},
        {{"AND", "OR"}, "(x1,x2,...,xn)"},
        {{"NOT"}, "(x)"},
        {{"XOR"}, "(x,y)"},
        {{"EXPRND"}, "(media)"},
        {{"NORMAL"}, "(media,desviación)"},
        {{"RANDOM"}, "(min,max)"},
        {{"DEGTORAD", "RADTODEG"}, "(ángulo)"},
        {{"PRED", "SUC", "ROUND", "PCT", "ABS", "BOOL", "FRAC", "INT", "INVPCT", "SIGN"}, "(x)"},
        {{"COSWAVE", "SINWAVE"}, "(amplitud,período,t)"},
        {{"RAMPA"}, "(pendiente,primero,t)"},
        {{"STEP"}, "(altura,tiempo paso,t)"},
        {{"PULSE"}, "(volumen,primero,intervalo,t,dt)"},
        {{"PULSEIF"}, "(condición,volumen,dt)"},
        {{"FALSE", "TRUE"}, ""},
        {{"FACT", "LG", "LN"}, "(x)"},
        {{"MOD"}, "(x,y)"},
        {{"SQRT"}, "(x)"},
        {{"INTPASO"}, "(extrapolación,x1,dx,y1,y2,...,yn)"},
        {{"DEGTOGRAD", "GRADTODEG", "GRADTORAD", "RADTOGRAD"}, "(ángulo)"},
        {{"ACOS", "ASIN", "ATAN"}, "(x)"},
        {{"COS", "COSH", "SINH", "TAN", "TANH"}, "(ángulo)"},
        {{"RETARDO"}, "(fuente de datos, tiempo de ajuste, orden, valor inicial)"},
        {{"INTSPLINE"}, "(extrapolación,x1,dx,y1,y2,...,yn)"},
        {{"COTAN"}, "(ángulo)"},
        {{"SQR", "CUBE"}, "(x)"},
        {{"LN2"}, ""},
        {{"BINOM"}, "(x,y)"},
        {{"ASINH", "ACOSH", "ATANH"}, "(x)"},
        {{"SUM", "PROD"}, "(x1,x2,...,xn)"},
        {{"NUMEROACIERTOS"}, "(poblacion, probabilidad)"},
        {{"SUMARETARDO"}, "(retardo)"},
        {{"RETARDOMAT"}, "(tiempo de ajuste, orden, valor inicial)"},
    };
    std::vector<std::pair<std::string, std::string>> esperadas;
    for (const Grupo& g : tabla)
        for (const char* n : g.Nombres)
            esperadas.emplace_back(n, Utf8AWin1252(g.Pista));
    // Guards the expected table itself, so that a name dropped from both sides by mistake does not
    // pass.
    ASSERT_EQ(esperadas.size(), 79u);

    const TListaFI& fi = ListaFI();
    std::vector<std::pair<std::string, std::string>> reales;
    int simbolos = 0;
    for (int i = 0; i < fi.Count(); ++i) {
        const TFI& f = fi.Item(i);
        EXPECT_EQ(f.Id, 0);
        EXPECT_LE(f.Name.size(), 15u);
        // The cast is needed because isalpha is undefined for negative values, which a plain char
        // can hold. Ten names are operators such as "+" and "<>".
        simbolos += std::isalpha(static_cast<unsigned char>(f.Name[0])) ? 0 : 1;
        reales.emplace_back(f.Name, f.Parametros);
    }
    // Compares names, hints and order in one go; the hints are held in Windows-1252, hence the
    // conversion above.
    EXPECT_EQ(reales, esperadas);
    EXPECT_EQ(simbolos, 10);

    for (const char* n : {"pulse", "PULSE", "Pulse", "<>", "numeroaciertos", "ln2"})
        EXPECT_TRUE(fi.EsUnaFuncion(n)) << n;
    // Part of a name or a longer one does not match, and neither does a user function such as
    // "Sumar", which belongs to the other registry.
    for (const char* n : {"PULSES", "PULS", "", "T", "!=", "Sumar"})
        EXPECT_FALSE(fi.EsUnaFuncion(n)) << n;
    ASSERT_NE(fi.IsIn("intlineal"), nullptr);
    EXPECT_EQ(fi.IsIn("intlineal")->Parametros, "(extrapolaci\xF3n,x1,dx,y1,y2,...,yn)");
}

TEST(UFuncionesInternas, LasVariablesReservadas)
{
    const TListaVA& va = ListaVA();
    std::vector<std::pair<std::string, double>> reales;
    for (int i = 0; i < va.Count(); ++i)
        reales.emplace_back(va.Item(i).Name, va.Item(i).Valor);
    // These are the table's own starting values, in order; T is 0 here although a new evaluator
    // starts at 1.
    EXPECT_EQ(reales,
              (std::vector<std::pair<std::string, double>>{
                  {"T", 0}, {"DT", 1}, {"VINICIAL", 0}, {"VFINAL", 100}, {"NITERACION", 0}}));
    for (const char* n : {"vfinal", "t", "Dt", "NITERACION", "vInicial"})
        EXPECT_TRUE(va.EsUnaVariable(n)) << n;
    for (const char* n : {"VFINAL1", "TT", "", "TIEMPO", "PI"})
        EXPECT_FALSE(va.EsUnaVariable(n)) << n;

    TListaVA propia;
    // Asignar changes a variable that exists, in any case, and returns its entry; it adds no new
    // names, so "X" gives null.
    ASSERT_NE(propia.Asignar("dt", 0.25), nullptr);
    EXPECT_EQ(propia.Asignar("dt", 0.5)->Valor, 0.5);
    EXPECT_EQ(propia.Asignar("X", 1), nullptr);
    double x = -1;
    EXPECT_TRUE(propia.GetValue("DT", x));
    EXPECT_EQ(x, 0.5);
    EXPECT_FALSE(propia.GetValue("X", x));
    // A failed lookup does write to the output: the -1 and the later 0.5 are gone and 0 is left.
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(va.GetValue("VFINAL", x));
    EXPECT_EQ(x, 100);  // the process's table is not another's
}

}  // namespace
