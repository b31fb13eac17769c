/*
 * Tests how submodel elements, each holding a whole model inside, and clone elements are written,
 * read back and refused. The helpers build a small inner model, turn it into bytes and load it
 * into a submodel; the tests compare saved records byte by byte with ones assembled by hand.
 * Scripted password answers and captured messages live in the fixture, so a test can check both
 * what was asked and what was said. A second fixture adds a temporary folder for loading from
 * disk, and a disabled test writes the stored project files that another test reads.
 */
#include "Comunes/UElementosDinamicos.h"

#include "ApoyoModelo.h"
#include "ApoyoProyecto.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UWin1252.h"
#include "Principal/UCompresor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

/// A model of a level fed by a parameter, with its title and, given a password, protected
/// against viewing.
std::unique_ptr<TDatosProyectoTarvesino> ModeloInterno(const std::string& Titulo,
                                                       const std::string& Contrasena = "")
{
    // The level is added before the parameter, so they sit at indexes 0 and 1. Tests that list the
    // names or follow the incoming line by index depend on this order.
    auto p = ProyectoVacio();
    auto* nivel = new TNivelDinamico("Interno");
    auto* ritmo = new TParametroDinamico("Ritmo");
    p->ListaElementos()->Add(nivel);
    p->ListaElementos()->Add(ritmo);
    p->ListaLinea()->Add(new TLineaDinamico(ritmo, nivel));
    // The administration data is edited in a copy, so nothing reaches the model until
    // SetAdministracion puts it back.
    TAdministracion a = p->Administracion();
    a.Titulo = Titulo;
    if (!Contrasena.empty())
        a.Proteccion = {true, true, false, CodificarContrasena(Contrasena)};
    p->SetAdministracion(a);
    return p;
}

/// No restriction and no password stored.
bool SinProteccion(const TDatosProyecto& P)
{
    const TProteccion& p = P.Administracion().Proteccion;
    return !p.Escritura && !p.Ver && !p.CrearAnimadores && p.PassWord[0] == 0;
}

std::vector<uint8_t> GuardadoElemento(TElemento& E)
{
    // A failed save is recorded without stopping, since a fatal assertion cannot be used in a
    // function that returns a value. The caller still gets whatever bytes were written.
    TDatosEnMemoria s;
    EXPECT_TRUE(E.Guardar(s));
    return BytesDe(s);
}

/// A submodel loaded with the model stream Modelo.
std::unique_ptr<TSubmodeloDinamico> SubmodeloCon(const std::string& Nombre,
                                                 const std::vector<uint8_t>& Modelo)
{
    // The submodel is returned even when the load fails, with the failure already recorded;
    // callers check Cargado() where it matters.
    auto s = std::make_unique<TSubmodeloDinamico>(Nombre);
    TDatosEnMemoria espacio;
    LlenarCon(espacio, Modelo);
    TErrorCarga error;
    EXPECT_TRUE(s->CargarModeloInternoDeEspacio(espacio, error));
    return s;
}

class UElementosDinamicosSubmodelo : public testing::Test {
protected:
    // FContrasenas hands out Respuestas in order and counts the requests in Pedidas; with no
    // answer left, a request counts as cancelled. FMensajes keeps the text of the messages shown.
    // Both start fresh in each test, because the fixture is built anew for every one.
    TContrasenasPrueba FContrasenas;
    TMensajesPrueba FMensajes;
};

} // namespace

TEST_F(UElementosDinamicosSubmodelo, RegistroConElModeloDentroYSuDefinicion)
{
    TSubmodeloDinamico nuevo("S");
    EXPECT_FALSE(nuevo.Cargado());
    // A submodel with no model still has a list, empty and not null, so callers can walk it
    // without checking Cargado() first.
    ASSERT_NE(nuevo.ListaElementos(), nullptr);
    EXPECT_EQ(nuevo.ListaElementos()->Count(), 0);
    nuevo.SetDefinicion("x");
    EXPECT_EQ(nuevo.Definicion(), ""); // not loaded: whatever was assigned

    // Loaded from a stream the model's protection is lifted, so nothing asks for it again.
    FContrasenas.Respuestas = {"clave"};
    const std::vector<uint8_t> modelo = Guardado(*ModeloInterno("Poblaci\xF3n", "clave"));
    auto sub = SubmodeloCon("S", modelo);
    EXPECT_EQ(FContrasenas.Pedidas, 1);
    EXPECT_TRUE(sub->Cargado());
    // Once loaded, the definition is the inner model's title and an assignment no longer changes
    // it, as the next two lines show.
    EXPECT_EQ(sub->Definicion(), "Poblaci\xF3n");
    sub->SetDefinicion("otra");
    EXPECT_EQ(sub->Definicion(), "Poblaci\xF3n");
    EXPECT_TRUE(SinProteccion(*sub->DatosProyecto()));
    EXPECT_EQ(sub->ListaElementos()->ObtenerListaElementos(false),
              (std::vector<std::string>{"Interno", "Ritmo"}));

    // The record embeds the inner model stream whole.
    const std::vector<uint8_t> interno = Guardado(*sub->DatosProyecto());
    const std::vector<uint8_t> registro = GuardadoElemento(*sub);
    // Layout of the record: the common part with type, name and definition, a 32-bit size, that
    // many bytes of model, then 16 zero bytes. The expected bytes come from the loaded model and
    // not from the stream it was read from, because that stream still carries the protection.
    EXPECT_EQ(registro, TBytes()
                            .Comun(TTipoElemento::Submodelo, "S", "Poblaci\xF3n")
                            .E(static_cast<int32_t>(interno.size()))
                            .Mas(interno)
                            .Ceros(16)
                            .Bytes());

    // The starting name differs from the one in the record, so the check on Identificador() proves
    // that it was read.
    TSubmodeloDinamico leido("Huerfano");
    TDatosEnMemoria s;
    LlenarCon(s, registro);
    ASSERT_TRUE(leido.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    EXPECT_EQ(leido.Identificador(), "S");
    EXPECT_TRUE(leido.Cargado());
    EXPECT_EQ(leido.Definicion(), "Poblaci\xF3n");
    EXPECT_EQ(leido.ModeloNoCargado(), nullptr);
    // The line inside the inner model is joined again after reading: what arrives at the level,
    // index 0, comes from the parameter, index 1.
    EXPECT_EQ(leido.ListaElementos()->Get(0)->ListaLlegan()->Get(0)->Origen(),
              leido.ListaElementos()->Get(1));
    // Saving what was read gives the same record, and the password count stays at 1 because the
    // protection was lifted before the record was written.
    EXPECT_EQ(GuardadoElemento(leido), registro);
    EXPECT_EQ(FContrasenas.Pedidas, 1);

    // An inner model without elements loads, but the submodel is not loaded.
    TSubmodeloDinamico vacio("Huerfano");
    const std::vector<uint8_t> sinElementos = Guardado(*ProyectoVacio());
    LlenarCon(s, TBytes()
                     .Comun(TTipoElemento::Submodelo, "V", "Sin Titulo")
                     .E(static_cast<int32_t>(sinElementos.size()))
                     .Mas(sinElementos)
                     .Ceros(16));
    ASSERT_TRUE(vacio.Cargar(s));
    EXPECT_FALSE(vacio.Cargado());
    EXPECT_EQ(vacio.Definicion(), "");
    // Null here tells an inner model that was read but is empty from one that could not be read,
    // whose bytes are kept.
    EXPECT_EQ(vacio.ModeloNoCargado(), nullptr);

    // Unloading leaves an empty model in place, not a null one: the list and DatosProyecto() can
    // still be used afterwards.
    sub->DescargarSubmodelo();
    EXPECT_FALSE(sub->Cargado());
    EXPECT_EQ(sub->Definicion(), "");
    EXPECT_EQ(sub->ListaElementos()->Count(), 0);
    EXPECT_EQ(sub->DatosProyecto()->Administracion().Titulo, "");
    EXPECT_TRUE(FMensajes.Textos.empty());
}

// Each case wraps a bad or locked inner model in a well-formed record. The record must load, the
// submodel must stay unloaded, and saving it must return the same bytes, so opening and saving a
// project loses nothing of a model that could not be read.
TEST_F(UElementosDinamicosSubmodelo, UnModeloInternoQueNoCargaGuardaSusBytes)
{
    const std::vector<uint8_t> sano = Guardado(*ModeloInterno("Interior"));
    const std::vector<uint8_t> protegido = Guardado(*ModeloInterno("Interior", "clave"));
    auto conRaro = ModeloInterno("Interior");
    // A bare TElemento of this type can be saved but not read back, which gives a stream that is
    // intact in form yet fails on one element.
    conRaro->ListaElementos()->Add(new TElemento(TTipoElemento::SalidaFis, "RARO"));
    const std::vector<uint8_t> tipoRaro = Guardado(*conRaro);
    constexpr const char* kFormato = "Formato de archivo no valido";
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Modelo;
        // One entry for each password request. The empty list on a protected model stands for a
        // cancelled prompt; three wrong answers use up the attempts.
        std::vector<std::optional<std::string>> Respuestas;
        const char* Causa; // of the one message 1042; none when the password was not given
    };
    const Caso casos[] = {
        {"vacío", {}, {}, kFormato},
        {"basura", {'n', 'o', ' ', 'e', 's'}, {}, kFormato},
        {"cortado por un byte", std::vector<uint8_t>(sano.begin(), sano.end() - 1), {}, kFormato},
        {"un tipo que no se lee", tipoRaro, {}, "tipo de elemento 21 (SalidaFis)"},
        {"contraseña cancelada", protegido, {}, nullptr},
        {"contraseña incorrecta tres veces", protegido, {"a", "b", "c"}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        FMensajes.Textos.clear();
        const std::vector<uint8_t> registro = TBytes()
                                                  .Comun(TTipoElemento::Submodelo, "S")
                                                  .E(static_cast<int32_t>(c.Modelo.size()))
                                                  .Mas(c.Modelo)
                                                  .Ceros(16);
        FContrasenas.Respuestas = c.Respuestas;
        TSubmodeloDinamico leido("Huerfano");
        TDatosEnMemoria s;
        LlenarCon(s, registro);
        // The load succeeds although the inner model does not: the size and the closing zeros are
        // right, so the stream can go on to the next element.
        ASSERT_TRUE(leido.Cargar(s));
        EXPECT_EQ(leido.Identificador(), "S");
        EXPECT_FALSE(leido.Cargado());
        EXPECT_EQ(leido.ListaElementos()->Count(), 0);
        // Said once, naming the submodel and why; a password refused was said by its prompt.
        EXPECT_EQ(FMensajes.Cuantos(1042), c.Causa ? 1 : 0);
        // The count above does not stop the test when it fails, so the list is checked before
        // back(), which is undefined on an empty vector.
        if (c.Causa && !FMensajes.Textos.empty()) {
            const std::string& texto = FMensajes.Textos.back();
            EXPECT_NE(texto.find("Submodelo S\r\n"), std::string::npos) << texto;
            EXPECT_NE(texto.find(c.Causa), std::string::npos) << texto;
        }
        // Fatal, because the pointer is dereferenced next. In the case with no bytes it must still
        // point to an empty vector: zero bytes kept is not the same as nothing kept.
        ASSERT_NE(leido.ModeloNoCargado(), nullptr);
        EXPECT_EQ(*leido.ModeloNoCargado(), c.Modelo);
        EXPECT_EQ(GuardadoElemento(leido), registro);

        // A model loaded later takes the place of the kept bytes.
        TDatosEnMemoria espacio;
        LlenarCon(espacio, sano);
        TErrorCarga error;
        ASSERT_TRUE(leido.CargarModeloInternoDeEspacio(espacio, error));
        EXPECT_EQ(leido.ModeloNoCargado(), nullptr);
        EXPECT_NE(GuardadoElemento(leido), registro);
    }
}

// Here the record itself is malformed, unlike an inner model that does not load. The load must
// fail as a whole, with the stream back at its start and the submodel as it was.
TEST_F(UElementosDinamicosSubmodelo, UnTamanoQueNoEstaFallaSinTocarNada)
{
    const std::vector<uint8_t> modelo = Guardado(*ModeloInterno("I"));
    const auto n = static_cast<int32_t>(modelo.size());
    const std::vector<uint8_t> comun = TBytes().Comun(TTipoElemento::Submodelo, "S");
    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Registro;
    };
    // With size n + 1 the record needs n + 17 bytes after the size, but only n + 16 follow; the
    // last case falls short by one in the same way, with 15 zeros. The size 0x7FFFFFFF would
    // overflow a 32-bit sum as soon as the 16 zeros were added, so it also tests how the bounds
    // are checked.
    const Caso casos[] = {
        {"sin tamaño", comun},
        {"tamaño negativo", TBytes().Mas(comun).E(-1).Ceros(16)},
        {"tamaño pasado el final", TBytes().Mas(comun).E(n + 1).Mas(modelo).Ceros(16)},
        {"tamaño enorme", TBytes().Mas(comun).E(0x7FFFFFFF).Mas(modelo).Ceros(16)},
        {"faltan los ceros", TBytes().Mas(comun).E(n).Mas(modelo).Ceros(15)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TSubmodeloDinamico leido("Huerfano");
        TDatosEnMemoria s;
        LlenarCon(s, c.Registro);
        EXPECT_FALSE(leido.Cargar(s));
        EXPECT_EQ(s.Position(), 0);
        // The name "S" could be read from each of these records, yet it must not be taken when a
        // later part fails.
        EXPECT_EQ(leido.Identificador(), "Huerfano");
        EXPECT_EQ(leido.ModeloNoCargado(), nullptr);
    }
}

TEST_F(UElementosDinamicosSubmodelo, ElAnidamientoTieneUnLimite)
{
    // Twenty models, each the only element of a submodel inside the one before.
    constexpr int kNiveles = 20;
    // The first depth that is not read. It must not exceed kNiveles, or modeloHondo would stay
    // null and be dereferenced below.
    constexpr int kHonda = TSubmodeloDinamico::kProfundidadMaxima + 1;
    auto p = ModeloInterno("Nivel 0");
    TDatosProyectoTarvesino* actual = p.get();
    TDatosProyectoTarvesino* modeloHondo = nullptr;
    for (int i = 1; i <= kNiveles; ++i) {
        auto sub = std::make_unique<TSubmodeloDinamico>("S" + std::to_string(i));
        // The parameter goes in first, so inside each submodel the next one sits at index 1. The
        // outermost model already has two elements, so there it sits at index 2; the walk below
        // therefore takes the last element.
        sub->ListaElementos()->Add(new TParametroDinamico("P" + std::to_string(i)));
        // Taken before the submodel is moved into the list, which then owns it. The raw pointer
        // stays good while p lives.
        TDatosProyectoTarvesino* interno = sub->DatosProyecto();
        if (i == kHonda)
            modeloHondo = interno;
        actual->ListaElementos()->Add(std::move(sub));
        actual = interno;
    }
    // These bytes include all the deeper submodels nested in this model, so they are exactly what
    // the reader should keep when it stops here.
    const std::vector<uint8_t> bytesHondos = Guardado(*modeloHondo);

    auto q = ProyectoVacio();
    TErrorCarga error;
    ASSERT_TRUE(Cargar(*q, Guardado(*p), error));
    const TDatosProyectoTarvesino* nivel = q.get();
    // Runs over the depths from 1 to kProfundidadMaxima, which must all load, and ends with nivel
    // on the model that holds the first unread submodel.
    for (int i = 1; i < kHonda; ++i) {
        SCOPED_TRACE(i);
        auto* sub = dynamic_cast<TSubmodeloDinamico*>(
            nivel->ListaElementos()->Get(nivel->ListaElementos()->Count() - 1));
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->Cargado());
        EXPECT_EQ(sub->ModeloNoCargado(), nullptr);
        nivel = sub->DatosProyecto();
    }
    // The next one is read no deeper: its model stays bytes, written back as they came.
    auto* honda = dynamic_cast<TSubmodeloDinamico*>(nivel->ListaElementos()->Get(1));
    ASSERT_NE(honda, nullptr);
    EXPECT_EQ(honda->Identificador(), "S" + std::to_string(kHonda));
    EXPECT_FALSE(honda->Cargado());
    EXPECT_EQ(honda->ListaElementos()->Count(), 0);
    ASSERT_NE(honda->ModeloNoCargado(), nullptr);
    EXPECT_EQ(*honda->ModeloNoCargado(), bytesHondos);
    // One message only: the submodels below this one are still plain bytes, so nothing tries them
    // and nothing reports them.
    ASSERT_EQ(FMensajes.Cuantos(1042), 1);
    ASSERT_EQ(FMensajes.Textos.size(), 1u);
    EXPECT_NE(FMensajes.Textos[0].find("Submodelo S" + std::to_string(kHonda) + "\r\n"),
              std::string::npos)
        << FMensajes.Textos[0];

    // A second round trip with the unread bytes inside must give the same stream, so repeated
    // saves do not alter the deep part.
    const std::vector<uint8_t> segundo = Guardado(*q);
    auto r = ProyectoVacio();
    ASSERT_TRUE(Cargar(*r, segundo, error));
    EXPECT_EQ(Guardado(*r), segundo);
}

/// A folder of its own for the files of one test.
class UElementosDinamicosSubmodeloArchivos : public UElementosDinamicosSubmodelo {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so it needs a string it can change.
        // If it fails, the fatal assertion keeps the test body from running.
        std::string plantilla = (fs::temp_directory_path() / "usubmodelo-XXXXXX").string();
        ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
        FCarpeta = plantilla;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(FCarpeta, ec);
    }
    /// A project file holding Modelo as its entry "ArchivoModelo".
    fs::path ArchivoProyecto(const std::string& Nombre, const std::vector<uint8_t>& Modelo)
    {
        const fs::path archivo = FCarpeta / Nombre;
        TCompresor c(archivo);
        TDatosEnMemoria s;
        LlenarCon(s, Modelo);
        // The same bytes go in under another name first, so the model entry is not the first one
        // in the container.
        c.AgregarEspacio(s, "PropiedadesModelo");
        c.AgregarEspacio(s, "ArchivoModelo");
        // Closed before the path is returned, so the caller opens a finished file.
        c.Cerrar();
        return archivo;
    }
    fs::path FCarpeta;
};

TEST_F(UElementosDinamicosSubmodeloArchivos, CargarDeUnArchivoDeProyectoODeModelo)
{
    TSubmodeloDinamico sub("S");
    TErrorCarga error = TErrorCarga::Ninguno;

    // A project file: its model entry, the model's protection lifted.
    FContrasenas.Respuestas = {"clave"};
    const fs::path proyecto =
        ArchivoProyecto("proyecto.trm", Guardado(*ModeloInterno("Del proyecto", "clave")));
    ASSERT_TRUE(sub.CargarModeloDeProyecto(proyecto, error));
    EXPECT_EQ(error, TErrorCarga::Ninguno);
    EXPECT_TRUE(sub.Cargado());
    EXPECT_EQ(sub.Definicion(), "Del proyecto");
    EXPECT_TRUE(SinProteccion(*sub.DatosProyecto()));

    // A model file of its own, directly or after the container refused it.
    const fs::path modelo = FCarpeta / "modelo.mdl";
    ASSERT_TRUE(ModeloInterno("Del archivo")->Guardar(modelo));
    // A bare model given to the project loader: the container is refused, the file is then read as
    // a model, and no message is left from the first attempt.
    ASSERT_TRUE(sub.CargarModeloDeProyecto(modelo, error));
    EXPECT_EQ(sub.Definicion(), "Del archivo");
    ASSERT_TRUE(sub.CargarModeloInterno(modelo, error));
    EXPECT_EQ(sub.Definicion(), "Del archivo");
    EXPECT_TRUE(FMensajes.Textos.empty());
    // Snapshot of the good state, compared at the end after three failed loads.
    const std::vector<uint8_t> cargado = GuardadoElemento(sub);

    // What fails leaves the submodel with the model it held.
    EXPECT_FALSE(sub.CargarModeloDeProyecto(FCarpeta / "no_esta.trm", error));
    // A file that cannot be opened is reported by its code alone; a file that opens but holds no
    // model also gives a message with its path.
    EXPECT_EQ(error, TErrorCarga::NoSeAbre);
    EXPECT_TRUE(FMensajes.Textos.empty());

    const fs::path texto = FCarpeta / "otro.txt";
    std::ofstream(texto) << "no es un modelo";
    EXPECT_FALSE(sub.CargarModeloDeProyecto(texto, error));
    EXPECT_EQ(error, TErrorCarga::NoEsModelo);
    ASSERT_EQ(FMensajes.Cuantos(1042), 1);
    EXPECT_NE(FMensajes.Textos.back().find(texto.string()), std::string::npos);

    // Without its password the file is not tried again as a model of its own.
    FMensajes.Textos.clear();
    const fs::path cerrado =
        ArchivoProyecto("cerrado.trm", Guardado(*ModeloInterno("Cerrado", "clave")));
    // The single scripted answer was used by the first file, so this request gets none. The code
    // must be SinContrasena and not NoEsModelo, which a second attempt as a bare model would give.
    EXPECT_FALSE(sub.CargarModeloDeProyecto(cerrado, error));
    EXPECT_EQ(error, TErrorCarga::SinContrasena);
    EXPECT_TRUE(FMensajes.Textos.empty());

    EXPECT_TRUE(sub.Cargado());
    EXPECT_EQ(GuardadoElemento(sub), cargado);
}

// The stored files each break at a different point: the container, its encryption, the entry's
// bytes and the model inside. All give the same error code, so only the text of the message tells
// them apart.
TEST_F(UElementosDinamicosSubmodeloArchivos, UnProyectoDanadoDaUnMensajeConSuCausa)
{
    TSubmodeloDinamico sub("S");
    TErrorCarga error = TErrorCarga::Ninguno;
    struct Caso {
        const char* Archivo;  // in tests/datos/proyectos
        const char* Causa;    // UTF-8
    };
    const Caso casos[] = {
        {"no_es_proyecto.trm", "No es un archivo de proyecto"},
        {"otra_contrasena.trm", "Entrada dañada: su cifrado no se abre"},
        {"entrada_danada.trm", "Entrada dañada"},
        {"modelo_danado.trm", "Formato de archivo no valido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Archivo);
        FMensajes.Textos.clear();
        const fs::path archivo = RutaDatos(std::string("proyectos/") + c.Archivo);
        // Checked first, so that a missing data file is not mistaken for a failed load.
        ASSERT_TRUE(fs::is_regular_file(archivo));
        EXPECT_FALSE(sub.CargarModeloDeProyecto(archivo, error));
        EXPECT_EQ(error, TErrorCarga::NoEsModelo);
        ASSERT_EQ(FMensajes.Textos.size(), 1u);
        EXPECT_EQ(FMensajes.Cuantos(1042), 1);
        const std::string& texto = FMensajes.Textos[0];
        EXPECT_NE(texto.find(archivo.string()), std::string::npos) << texto;
        // The messages are in Windows-1252 and the causes here in UTF-8; without the conversion
        // the "ñ" would not match.
        EXPECT_NE(texto.find(Utf8AWin1252(c.Causa)), std::string::npos) << texto;
        EXPECT_FALSE(sub.Cargado());
    }
    // The sound fixture beside them loads.
    EXPECT_TRUE(sub.CargarModeloDeProyecto(RutaDatos("proyectos/proyecto.trm"), error));
    EXPECT_EQ(sub.Definicion(), "Proyecto de prueba");
}

// Writes the project files of tests/datos/proyectos: run with --gtest_also_run_disabled_tests
// and TARVESINO_DATOS_PRUEBA=<tests/datos>.
TEST_F(UElementosDinamicosSubmodeloArchivos, DISABLED_GenerarDatos)
{
    const fs::path carpeta = RutaDatos("proyectos");
    fs::create_directories(carpeta);
    const std::vector<uint8_t> modelo = Guardado(*ModeloInterno("Proyecto de prueba"));
    const auto proyecto = [&](const fs::path& Archivo, const std::string& Contrasena,
                              const std::vector<uint8_t>& Modelo) {
        // Any earlier file is removed, so each run starts from a new container.
        fs::remove(Archivo);
        TCompresor c(Archivo);
        c.SetContrasena(Contrasena);
        TDatosEnMemoria s;
        LlenarCon(s, std::vector<uint8_t>(28, 1));
        c.AgregarEspacio(s, "VersionTarvesino");
        LlenarCon(s, Modelo);
        c.AgregarEspacio(s, "ArchivoModelo");
        c.Cerrar();
    };
    // This one must be written first: the damaged file further down is made from its bytes.
    proyecto(carpeta / "proyecto.trm", kContrasenaArchivo, modelo);
    proyecto(carpeta / "otra_contrasena.trm", "otra", modelo);
    // The container and its password are right and only the model is rubbish, so the failure comes
    // from reading the model.
    proyecto(carpeta / "modelo_danado.trm", kContrasenaArchivo, {'n', 'o', ' ', 'e', 's'});
    std::ofstream(carpeta / "no_es_proyecto.trm") << "no soy un proyecto";
    // The model entry's bytes with one of them changed: the entry no longer checks.
    std::ifstream f(carpeta / "proyecto.trm", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(f), {}};
    const std::string nombre = "ArchivoModelo";
    // Looks for the first place where the entry's name appears. The byte changed is 40 past the
    // end of that name, 13 + 40 = 53 from its start, and the XOR flips one bit, so the file keeps
    // its length.
    const auto en = std::search(bytes.begin(), bytes.end(), nombre.begin(), nombre.end());
    ASSERT_NE(en, bytes.end());
    *(en + long(nombre.size()) + 40) ^= 0x20;
    std::ofstream(carpeta / "entrada_danada.trm", std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(UElementosDinamicosClon, TomaElNombreYSigueAlOriginal)
{
    // Declared before the clone, which keeps a pointer to it, so it is destroyed after it.
    TParametroDinamico ventas("Ventas");
    ventas.SetElemOk(true);
    TClonDinamico clon(&ventas);
    EXPECT_EQ(clon.Tipo(), TTipoElemento::Clon);
    EXPECT_EQ(clon.Identificador(), "Ventas");
    EXPECT_TRUE(clon.ElemOk());
    EXPECT_EQ(clon.Original(), &ventas);
    TClonDinamico sinOriginal(nullptr);
    EXPECT_EQ(sinOriginal.Identificador(), "");
    EXPECT_EQ(sinOriginal.Original(), nullptr);

    TProyectoPrueba p;
    // Placed first so that the original has index 1, which cannot be confused with a default of 0.
    p.FElementos->Add(std::make_unique<TAuxiliarDinamico>("A"));
    auto* original = new TParametroDinamico("Ventas");
    p.FElementos->Add(original);
    auto* copia = new TClonDinamico(original);
    p.FElementos->Add(copia);
    TDatosEnMemoria s;
    // The record stores the original as an index and not as a pointer, so the stream must carry
    // the project whose list gives that index.
    s.SetObjetoEspecialAdicional(&p);
    ASSERT_TRUE(copia->Guardar(s));
    EXPECT_EQ(BytesDe(s), TBytes().Comun(TTipoElemento::Clon, "Ventas").E(1).Ceros(16).Bytes());

    struct Caso {
        int32_t Indice;
        bool Arregla;
        TElemento* Original;
    };
    // The project has three elements, so valid indexes run from 0 to 2. Index -1 means no original
    // and is accepted; 3 is past the end, -2 is not a valid mark, and 2 is refused because a clone
    // cannot be the original of another.
    const Caso casos[] = {{1, true, original},
                          {-1, true, nullptr},
                          {3, false, nullptr},
                          {-2, false, nullptr},
                          {2, false, nullptr}}; // 2 is a clone
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Indice);
        TDatosEnMemoria r;
        LlenarCon(r, TBytes().Comun(TTipoElemento::Clon, "Ventas").E(c.Indice).Ceros(16));
        TClonDinamico leido(nullptr);
        // Loading accepts any index, since the elements may not all be there yet; ArreglarPunteros
        // turns it into a pointer later and is the step that can refuse it.
        ASSERT_TRUE(leido.Cargar(r));
        EXPECT_EQ(leido.Identificador(), "Ventas");
        EXPECT_EQ(leido.ArreglarPunteros(p), c.Arregla);
        EXPECT_EQ(leido.Original(), c.Original);
    }

    TDatosEnMemoria corto;
    // One zero short of the 16 that close the record: the load fails, goes back to the start and
    // leaves the name empty.
    LlenarCon(corto, TBytes().Comun(TTipoElemento::Clon, "Ventas").E(1).Ceros(15));
    TClonDinamico leido(nullptr);
    EXPECT_FALSE(leido.Cargar(corto));
    EXPECT_EQ(corto.Position(), 0);
    EXPECT_EQ(leido.Identificador(), "");
    EXPECT_TRUE(leido.ArreglarPunteros(p)); // nothing was read: nothing to fix
}
