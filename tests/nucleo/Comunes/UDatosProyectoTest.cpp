/*
 * Builds small models in memory, saves them to bytes, loads those bytes into a second project and
 * compares the two, for sound streams and for damaged ones. The helpers fill a project in a fixed
 * order, because the tests find elements by position, and two more take a packed stream apart and
 * put it together so that one number can be changed. The fixture's prompt gives queued password
 * answers and its messages are counted, so a test shows both what loaded and what the user was
 * asked. A load that fails must leave the receiving project byte for byte as it was.
 */
#include "Comunes/UDatosProyecto.h"

#include "ApoyoModelo.h"
#include "ApoyoProyecto.h"
#include "ApoyoPruebas.h"
#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UPuertoContrasena.h"
#include "Comunes/UPuertoMensajes.h"
#include "Comunes/UWin1252.h"
#include "Fis/UFIS.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "Traductor/UError.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

using TPares = std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>;

// The raw pointer is taken before the move, since the unique_ptr is null afterwards. It stays
// usable only while the scenario keeps the item.
TItemEsc* NuevoItem(TEscenario& E, TElemento* Elemento, const std::string& Contenido)
{
    auto item = std::make_unique<TItemEsc>(Elemento);
    item->SetContenido(Contenido);
    TItemEsc* r = item.get();
    E.Add(std::move(item));
    return r;
}

/// Two levels, a flow from a cloud into the first, a flow between them, a parameter, three
/// connections, two scenarios, and the administration record with the password "abc".
void LlenarModelo(TDatosProyectoTarvesino& P, bool Escritura, bool Ver, bool CrearAnimadores)
{
    // The order of the Add calls fixes the positions that the tests and the other helpers rely on:
    // Poblacion 0, Muertos 1, Tasa 2, Nacimientos 3, Muertes 4. An element inserted in between
    // would shift the later ones and break every Get(n) and every patched index.
    TListaElementosDinamico& e = *P.ListaElementos();
    auto* poblacion = new TNivelDinamico("Poblacion");
    poblacion->SetDefinicion("1000");
    e.Add(poblacion);
    auto* muertos = new TNivelDinamico("Muertos");
    e.Add(muertos);
    auto* tasa = new TParametroDinamico("Tasa");
    tasa->SetDefinicion("0.02");
    e.Add(tasa);
    // A flow without an origin starts in a cloud, so only its destination is set here. After a
    // load the test expects Origen() to be null again.
    auto* nacimientos = new TFlujoDinamico(nullptr, "Nacimientos");
    nacimientos->Canal()->CambiarDestino(poblacion);
    nacimientos->SetDefinicion("Tasa * Poblacion");
    e.Add(nacimientos);
    auto* muertes = new TFlujoDinamico(nullptr, "Muertes");
    muertes->Canal()->CambiarOrigen(poblacion);
    muertes->Canal()->CambiarDestino(muertos);
    // Model texts are held in Windows-1252, where the ñ is the single byte F1. The source is
    // UTF-8, so accented literals are converted before they are stored.
    muertes->SetUnidades(Utf8AWin1252("personas/año"));
    e.Add(muertes);
    // Only the first pair spells out its type; the braces of the other two take it from there. The
    // connections get positions 0, 1 and 2 in this order.
    for (auto [origen, destino] : {std::pair<TElemento*, TElemento*>{tasa, nacimientos},
                                   {poblacion, nacimientos},
                                   {poblacion, muertes}})
        P.ListaLinea()->Add(new TLineaDinamico(origen, destino));

    auto defecto = std::make_unique<TEscenario>(kNombreEscenarioPorDefecto);
    NuevoItem(*defecto, tasa, "0.02");
    auto alto = std::make_unique<TEscenario>("Alto");
    NuevoItem(*alto, tasa, "0.05");
    NuevoItem(*alto, poblacion, "2000");
    P.ListaEscenarios()->Add(std::move(defecto));
    P.ListaEscenarios()->Add(std::move(alto));

    TAdministracion a;
    a.Titulo = Utf8AWin1252("Población");
    a.Descripcion = "Un modelo de prueba";
    a.Autor = "Ana";
    // The protection holds the encoded password, not its text. With Ver set, loading the saved
    // model asks for "abc"; with the other flags alone it opens without asking.
    a.Proteccion = {Escritura, Ver, CrearAnimadores, CodificarContrasena("abc")};
    P.SetAdministracion(a);
}

/// Adds what carries more than an equation: a clone of Tasa feeding Muertes, and a submodel
/// whose inner model (a level fed by a parameter, titled "Interior") has a password of its own.
void AgregarClonYSubmodelo(TDatosProyectoTarvesino& P, const std::string& Contrasena = "xyz")
{
    // Call this after LlenarModelo: position 2 must be Tasa and position 4 Muertes. The clone
    // becomes element 5 and the submodel element 6. A failed ASSERT in here leaves only this
    // helper, and the calling test goes on.
    TListaElementosDinamico& e = *P.ListaElementos();
    auto* clon = new TClonDinamico(e.Get(2));
    e.Add(clon);
    P.ListaLinea()->Add(new TLineaDinamico(clon, e.Get(4)));

    auto interno = ProyectoVacio();
    auto* nivel = new TNivelDinamico("Interno");
    auto* ritmo = new TParametroDinamico("Ritmo");
    interno->ListaElementos()->Add(nivel);
    interno->ListaElementos()->Add(ritmo);
    interno->ListaLinea()->Add(new TLineaDinamico(ritmo, nivel));
    TAdministracion a = interno->Administracion();
    a.Titulo = "Interior";
    a.Proteccion = {false, true, false, CodificarContrasena(Contrasena)};
    interno->SetAdministracion(a);
    TDatosEnMemoria modelo;
    // The inner model goes through a real save and load instead of being built in place. Its Ver
    // flag makes that load ask for the password, so the caller must queue Contrasena as an answer
    // before calling.
    ASSERT_TRUE(interno->GuardarAEspacio(modelo));
    // Saving leaves the position after the last byte written; the load has to start from the
    // first.
    modelo.SetPosition(0);
    auto sub = std::make_unique<TSubmodeloDinamico>("Submodelo_1");
    TErrorCarga error;
    ASSERT_TRUE(sub->CargarModeloInternoDeEspacio(modelo, error));
    // Loading lifted the inner protection; put it back, for the outer load to ask for it.
    sub->DatosProyecto()->SetAdministracion(a);
    e.Add(std::move(sub));
}

/// A diagram's element list also creates fuzzy-system elements, which the model's list skips.
class TListaConFis : public TListaElementosDinamico {
public:
    // Only the fuzzy-system type is handled here; every other type goes to the base list. A record
    // that cannot be read ends in an exception, so no half-read element is handed back.
    std::unique_ptr<TObjeto> CargarElemento(int32_t Tipo, TDatosEnMemoria& S) override
    {
        if (Tipo != static_cast<int32_t>(TTipoElemento::FIS))
            return TListaElementosDinamico::CargarElemento(Tipo, S);
        // The name is provisional: reading the record replaces it, and the round-trip test finds
        // the element as Riesgo.
        auto fis = std::make_unique<TFisDinamico>("Huerfano");
        if (!fis->Cargar(S))
            throw TErrorFis(kErrorLeyendoArchivo);
        return fis;
    }
};

/// Adds the fuzzy system Riesgo, fed by Tasa, with the input TASA and the outputs ALTO and
/// BAJO, and an item for it in the scenario "Alto".
void AgregarFis(TDatosProyectoTarvesino& P)
{
    // This needs LlenarModelo first, for Tasa at position 2 and for the scenario "Alto"; without
    // that scenario IsIn has nothing to give. Variables come before their sets and both before the
    // rules, since each step refers by name to what was added earlier.
    auto* fis = new TFisDinamico("Riesgo");
    TFIS& f = *fis->ComponenteFIS();
    f.AgregarVariableLinguistica("TASA", 0, 1, true);
    f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[0,0.5,1]", "MEDIA", "TASA", true);
    for (const char* salida : {"ALTO", "BAJO"}) {
        f.AgregarVariableLinguistica(salida, 0, 10, false);
        f.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[0,2,4,6]", "POCO", salida,
                                 false);
    }
    f.AgregarRegla("TASA ES MEDIA ENTONCES ALTO ES POCO");
    f.AgregarRegla("TASA NO ES MEDIA ENTONCES BAJO ES POCO");
    fis->SetDefinicion("(Tasa)");
    fis->actualizar();
    P.ListaElementos()->Add(fis);
    P.ListaLinea()->Add(new TLineaDinamico(P.ListaElementos()->Get(2), fis));
    auto item = std::make_unique<TItemEsc>(fis);
    item->SetContenido("(Tasa)");
    P.ListaEscenarios()->IsIn("Alto")->Add(std::move(item));
}

/// The header block and the stream pairs of a packed stream.
std::pair<std::vector<uint8_t>, TPares> Desempaquetar(const std::vector<uint8_t>& Bytes)
{
    TEmpaquetadorDeListas e;
    TDatosEnMemoria s, cabecera;
    LlenarCon(s, Bytes);
    // The header goes to this space while the file is read, so it has to be set before
    // CargarArchivo.
    e.SetEspacioCabecera(&cabecera);
    EXPECT_TRUE(e.CargarArchivo(s));
    TPares pares;
    for (int i = 0; i < e.NumeroFuentes(); ++i)
        pares.emplace_back(BytesDe(e.Indices(i)), BytesDe(e.Datos(i)));
    return {BytesDe(cabecera), pares};
}

/// A packed stream written by hand: the three fixed fields, the header, the directory and the
/// streams.
std::vector<uint8_t> Empaquetar(const std::vector<uint8_t>& Cabecera, const TPares& Pares)
{
    // Each field is a length byte followed by its characters: 5 for "TRV35", 21 for the second, 5
    // for "1.00a". The last literal is split in two because the 1 after \x05 would otherwise be
    // read as another hexadecimal digit of the escape.
    TBytes b;
    for (const char* campo : {"\x05TRV35", "\x15NubesFlujosYNivelesSD",
                              "\x05"
                              "1.00a"})
        b.Mas(std::vector<uint8_t>(campo, campo + std::char_traits<char>::length(campo)));
    b.E(static_cast<int32_t>(Cabecera.size())).E(0).Mas(Cabecera);
    const auto n = static_cast<int32_t>(Pares.size());
    b.E(n).E(n);
    // Each pair has two directory entries, one for the indices and one for the data, and an entry
    // is a position and a length of 4 bytes each: 16 bytes a pair. With four pairs the first
    // stream starts 64 bytes after this point.
    int32_t posicion = static_cast<int32_t>(b.Bytes().size()) + 16 * n;
    // The entries of all the index streams come first, then those of all the data streams. The
    // loop that writes the contents below must keep the same order, or the positions would point
    // at the wrong streams.
    for (bool datos : {false, true})
        for (const auto& par : Pares) {
            const auto largo = static_cast<int32_t>((datos ? par.second : par.first).size());
            b.E(posicion).E(largo);
            posicion += largo;
        }
    for (bool datos : {false, true})
        for (const auto& par : Pares)
            b.Mas(datos ? par.second : par.first);
    return b;
}

void Poner(std::vector<uint8_t>& Bytes, size_t Posicion, int32_t Valor)
{
    // Writes the value low byte first, the order of the stream's integers. Going through uint32_t
    // makes the bytes of a negative number plain: -1 becomes FF FF FF FF. A position too near the
    // end throws from at() instead of writing outside the vector.
    const auto u = static_cast<uint32_t>(Valor);
    for (size_t k = 0; k < 4; ++k)
        Bytes.at(Posicion + k) = static_cast<uint8_t>(u >> (8 * k));
}

/// A password prompt and messages that tests answer and count.
class UDatosProyecto : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so the queue and the counts start afresh
    // there. Within a test they carry on from one load to the next, and are reset by hand where a
    // count must start at zero.
    TContrasenasPrueba FContrasenas;
    TMensajesPrueba FMensajes;
};

} // namespace

TEST(UDatosProyectoCodificar, CodificarContrasena)
{
    struct Caso {
        const char* Texto;
        TPassWord Bytes;
    };
    // Byte 0 is the sum of the characters modulo 256; each later byte is the previous character
    // plus that sum. For "abc" the sum is 97 + 98 + 99 = 294, so 38, then 97 + 38 = 135 and 98 +
    // 38 = 136. The last character counts only in the sum, which is why "A" gives just 65.
    const Caso casos[] = {
        {"abc", {38, 135, 136, 0, 0, 0, 0, 0, 0, 0}},
        {"", {}},
        {"A", {65, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"\x80\x80", {0, 128, 0, 0, 0, 0, 0, 0, 0, 0}}, // a sum of 256: stored as no password
        // Beyond 10 characters only the first 10 count: sum 10 * '1' = 490 = 234 mod 256.
        {"111111111122", {234, 27, 27, 27, 27, 27, 27, 27, 27, 27}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(CodificarContrasena(c.Texto), c.Bytes);
    }
    // The text ends at the first zero byte and ignores what follows it. A full array has no zero,
    // so the length must stop at ten.
    EXPECT_EQ(TextoDeContrasena({'a', 'b', 0, 'x', 0, 0, 0, 0, 0, 0}), "ab");
    EXPECT_EQ(TextoDeContrasena({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}), "0123456789");
}

TEST_F(UDatosProyecto, ValoresInicialesYCabecera)
{
    auto p = ProyectoVacio();
    EXPECT_EQ(p->Administracion().Titulo, "Sin Titulo");
    EXPECT_EQ(p->Administracion().Descripcion, "<< Sin Descripci\xF3n >>");
    EXPECT_EQ(p->Administracion().Autor, "Desconocido");
    EXPECT_EQ(p->Administracion().Proteccion, TProteccion());
    EXPECT_FALSE(p->SoloLectura());
    EXPECT_TRUE(p->PermitirCrearAnimadores());

    TAdministracion a;
    a.Titulo = "T";
    a.Descripcion = "";
    a.Autor = "Yo";
    a.Proteccion = {true, false, true, CodificarContrasena("abc")};
    p->SetAdministracion(a);
    TDatosEnMemoria s;
    p->EscribirCabecera(s);
    // The expected bytes fix the layout: three texts, the flags Escritura, Ver and
    // CrearAnimadores, ten password bytes and a block of 100 zeros. Other tests patch the header
    // by this order.
    EXPECT_EQ(BytesDe(s), TBytes()
                              .Texto("T")
                              .Texto("")
                              .Texto("Yo")
                              .B(1)
                              .B(0)
                              .B(1)
                              .B(38)
                              .B(135)
                              .B(136)
                              .Ceros(7)
                              .Ceros(100)
                              .Bytes());
    // What dialogs are shown never holds the stored bytes.
    const TAdministracion visto = p->DatosAdministracion();
    // The stars are only a mask. Their bytes equal neither the stored password nor the encoding of
    // eight stars, so a dialog that returns them untouched can be told from a new password.
    EXPECT_EQ(TextoDeContrasena(visto.Proteccion.PassWord), "********");
    EXPECT_NE(visto.Proteccion.PassWord, CodificarContrasena("********"));
    EXPECT_NE(visto.Proteccion.PassWord, p->Administracion().Proteccion.PassWord);
    EXPECT_EQ(visto.Titulo, "T");
    EXPECT_TRUE(visto.Proteccion.Escritura);
}

TEST_F(UDatosProyecto, GuardarCargarGuardarDaLosMismosBytes)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, false, true, false);
    // The answer is for the load inside AgregarClonYSubmodelo, before any load that this test
    // measures.
    FContrasenas.Respuestas = {"xyz"};
    AgregarClonYSubmodelo(*p, "xyz");
    AgregarFis(*p);
    const std::vector<uint8_t> primero = Guardado(*p);

    // The outer password, then the inner one while the submodel's record is read.
    auto q = ProyectoVacio();
    // The list has to be replaced before loading: the project creates its elements through it, and
    // the stream holds the fuzzy system Riesgo.
    q->SetListaElementos(std::make_unique<TListaConFis>());
    FContrasenas.Respuestas = {"abc", "xyz"};
    // Building the submodel already used the prompt, so the count is cleared here.
    FContrasenas.Pedidas = 0;
    // The value starts as an error so that the check below shows that a good load writes Ninguno
    // itself.
    TErrorCarga error = TErrorCarga::NoSeAbre;
    ASSERT_TRUE(Cargar(*q, primero, error));
    EXPECT_EQ(error, TErrorCarga::Ninguno);
    EXPECT_EQ(FContrasenas.Pedidas, 2);
    // Equal bytes cover positions, references and texts at once, but could also hide something
    // lost on both sides. The checks that follow look at the loaded objects themselves.
    EXPECT_EQ(Guardado(*q), primero);

    // The model is whole again: flows, clouds, levels, connections, scenarios, the clone and
    // the submodel.
    const TListaElementosDinamico& e = *q->ListaElementos();
    ASSERT_EQ(e.ObtenerListaElementos(false),
              (std::vector<std::string>{"Poblacion", "Muertos", "Tasa", "Nacimientos", "Muertes",
                                        "Tasa", "Submodelo_1", "Riesgo"}));
    auto* poblacion = dynamic_cast<TNivelDinamico*>(e.Get(0));
    auto* nacimientos = dynamic_cast<TFlujoDinamico*>(e.Get(3));
    auto* muertes = dynamic_cast<TFlujoDinamico*>(e.Get(4));
    ASSERT_TRUE(poblacion && nacimientos && muertes);
    EXPECT_EQ(nacimientos->Canal()->Origen(), nullptr);
    EXPECT_EQ(nacimientos->Canal()->Destino(), poblacion);
    EXPECT_EQ(muertes->Canal()->Origen(), poblacion);
    EXPECT_EQ(muertes->Canal()->Destino(), e.Get(1));
    EXPECT_EQ(muertes->Unidades(), "personas/a\xF1o");
    ASSERT_EQ(poblacion->FlujosLlegan().Count(), 1);
    EXPECT_EQ(poblacion->FlujosLlegan().Get(0), nacimientos);
    ASSERT_EQ(poblacion->FlujosSalen().Count(), 1);
    EXPECT_EQ(poblacion->FlujosSalen().Get(0), muertes);
    // Three connections come from LlenarModelo, one from the clone to Muertes and one from Tasa to
    // Riesgo.
    ASSERT_EQ(q->ListaLinea()->Count(), 5);
    EXPECT_EQ(q->ListaLinea()->Get(0)->Origen(), e.Get(2));
    EXPECT_EQ(q->ListaLinea()->Get(0)->Destino(), nacimientos);
    ASSERT_EQ(nacimientos->ListaLlegan()->Count(), 2);
    EXPECT_EQ(nacimientos->ListaLlegan()->Get(1), q->ListaLinea()->Get(1));
    EXPECT_EQ(poblacion->ListaSalen()->Count(), 2);
    // Cargado is up only while a list is being read; a load must lower it on each of the three
    // lists.
    EXPECT_FALSE(e.Cargado());
    EXPECT_FALSE(q->ListaLinea()->Cargado());
    EXPECT_FALSE(q->ListaEscenarios()->Cargado());
    ASSERT_EQ(q->ListaEscenarios()->Count(), 2);
    const TEscenario* alto = q->ListaEscenarios()->IsIn("Alto");
    ASSERT_NE(alto, nullptr);
    EXPECT_EQ(alto->GetItemEsc(poblacion)->Contenido(), "2000");
    EXPECT_EQ(alto->GetItemEsc(e.Get(2))->Contenido(), "0.05");
    // The stored protection survives the load, although passing the prompt lifts the restrictions
    // of the open project. Otherwise saving again would drop the password.
    EXPECT_EQ(q->Administracion(), p->Administracion());
    EXPECT_EQ(q->Administracion().Titulo, "Poblaci\xF3n");
    // The clone and the submodel are elements but are missing here, so the list has six names
    // against eight elements.
    EXPECT_EQ(q->ObtenerTrayectorias(),
              (std::vector<std::string>{"Poblacion", "Muertos", "Tasa", "Nacimientos", "Muertes",
                                        "Riesgo"}));

    auto* clon = dynamic_cast<TClonDinamico*>(e.Get(5));
    ASSERT_NE(clon, nullptr);
    // The clone must point at the loaded Tasa of this project, at position 2, and not just carry
    // its name.
    EXPECT_EQ(clon->Original(), e.Get(2));
    ASSERT_EQ(clon->ListaSalen()->Count(), 1);
    EXPECT_EQ(clon->ListaSalen()->Get(0)->Destino(), muertes);
    auto* sub = dynamic_cast<TSubmodeloDinamico*>(e.Get(6));
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->Cargado());
    EXPECT_EQ(sub->Definicion(), "Interior");
    // Ritmo lives inside the submodel. The outer list finds it whatever the case of the letters
    // and answers with the submodel that holds it.
    EXPECT_EQ(e.ElementoConNombre("ritmo"), sub);
    EXPECT_EQ(sub->DatosProyecto()->Administracion().Proteccion.PassWord,
              CodificarContrasena("xyz"));
    auto* riesgo = dynamic_cast<TFisDinamico*>(e.Get(7));
    ASSERT_NE(riesgo, nullptr);
    EXPECT_EQ(riesgo->ElementosDeSalida()->ObtenerListaElementos(false),
              (std::vector<std::string>{"Riesgo_ALTO", "Riesgo_BAJO"}));
    EXPECT_EQ(riesgo->ComponenteFIS()->BaseDeReglas().Count(), 2);
    ASSERT_EQ(riesgo->ListaLlegan()->Count(), 1);
    EXPECT_EQ(riesgo->ListaLlegan()->Get(0)->Origen(), e.Get(2));
    EXPECT_EQ(alto->GetItemEsc(riesgo)->Contenido(), "(Tasa)");

    // Saved without the four lists present is our own mistake.
    TDatosProyectoTarvesino sinListas;
    TDatosEnMemoria s;
    EXPECT_THROW((void)sinListas.GuardarAEspacio(s), TErrorProgramacion);
}

TEST_F(UDatosProyecto, ContrasenaAlCargar)
{
    // Carga is the expected result, Pedidas the number of prompts and Incorrectas the number of
    // 1007 messages. The last two columns are compared only when the load succeeds; the failing
    // rows leave the loop earlier.
    struct Caso {
        const char* Nombre;
        bool Escritura, Ver, CrearAnimadores;
        bool Liberando;
        std::vector<std::optional<std::string>> Respuestas;
        bool Carga;
        int Pedidas, Incorrectas;
        bool SoloLectura, PermitirCrearAnimadores;
    };
    // Only Ver makes the load ask, with three tries at most. The right password then lifts
    // Escritura and CrearAnimadores too: "correcta a la segunda" sets all three flags and ends
    // neither read-only nor without animators. Cancelling ends it at once, so the "abc" queued
    // after it is not used.
    const Caso casos[] = {
        {"tres incorrectas",
         false,
         true,
         false,
         false,
         {"x", "ABC", "abcd"},
         false,
         3,
         3,
         false,
         true},
        {"correcta a la segunda", true, true, true, false, {"x", "abc"}, true, 2, 1, false, true},
        {"cancelada", false, true, false, false, {std::nullopt, "abc"}, false, 1, 0, false, true},
        {"solo escritura: sin preguntar", true, false, false, false, {}, true, 0, 0, true, true},
        {"sin crear ventanas", false, false, true, false, {}, true, 0, 0, false, false},
        {"liberando", true, true, true, true, {"abc"}, true, 1, 0, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        auto p = ProyectoVacio();
        LlenarModelo(*p, c.Escritura, c.Ver, c.CrearAnimadores);
        const std::vector<uint8_t> bytes = Guardado(*p);

        // The project that loads already holds a model and its record.
        auto q = ProyectoVacio();
        // An element that the loaded model does not have shows whether a refused load kept the old
        // contents or began to replace them.
        q->ListaElementos()->Add(new TAuxiliarDinamico("Anterior"));
        const std::vector<uint8_t> antes = Guardado(*q);
        const TAdministracion administracionAntes = q->Administracion();
        FContrasenas.Respuestas = c.Respuestas;
        FContrasenas.Pedidas = 0;
        FMensajes.Textos.clear();

        TErrorCarga error = TErrorCarga::Ninguno;
        EXPECT_EQ(Cargar(*q, bytes, error, c.Liberando), c.Carga);
        EXPECT_EQ(FContrasenas.Pedidas, c.Pedidas);
        EXPECT_EQ(FMensajes.Cuantos(1007), c.Incorrectas);
        // Counting all messages as well as the 1007 ones shows that nothing else was shown to the
        // user.
        EXPECT_EQ(FMensajes.Textos.size(), static_cast<size_t>(c.Incorrectas));
        if (!c.Carga) {
            EXPECT_EQ(error, TErrorCarga::SinContrasena);
            EXPECT_EQ(Guardado(*q), antes);
            EXPECT_EQ(q->ListaElementos()->Get(0)->Identificador(), "Anterior");
            EXPECT_EQ(q->Administracion(), administracionAntes);
            EXPECT_FALSE(q->SoloLectura());
            continue;
        }
        EXPECT_EQ(error, TErrorCarga::Ninguno);
        EXPECT_EQ(q->ListaElementos()->Count(), 5);
        EXPECT_EQ(q->SoloLectura(), c.SoloLectura);
        EXPECT_EQ(q->PermitirCrearAnimadores(), c.PermitirCrearAnimadores);
        const TProteccion& guardada = q->Administracion().Proteccion;
        // With Liberando the protection is removed from the record itself, so the next save has
        // none. Without it the record keeps flags and password, and only the open project is
        // unlocked.
        if (c.Liberando) {
            EXPECT_FALSE(guardada.Escritura || guardada.Ver || guardada.CrearAnimadores);
            EXPECT_EQ(guardada.PassWord[0], 0);
        } else {
            EXPECT_EQ(guardada, p->Administracion().Proteccion);
        }
    }
}

TEST_F(UDatosProyecto, UnaContrasenaQueSumaMultiploDe256NoProtege)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, true, true, true);
    TAdministracion a = p->Administracion();
    // Two characters of 128 add up to 256, which leaves 0 in the first byte, and a first byte of 0
    // means no password. Ver is set and yet there is nothing to ask for.
    a.Proteccion.PassWord = CodificarContrasena("\x80\x80");
    p->SetAdministracion(a);
    auto q = ProyectoVacio();
    TErrorCarga error;
    ASSERT_TRUE(Cargar(*q, Guardado(*p), error));
    EXPECT_EQ(FContrasenas.Pedidas, 0);
    EXPECT_FALSE(q->SoloLectura()); // Ver, once passed, lifts the other two
}

TEST_F(UDatosProyecto, ElEventoPideLaContrasenaEnLugarDelDialogo)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, false, true, false);
    auto q = ProyectoVacio();
    int llamadas = 0;
    // The handler gives a wrong text first and the right one next, so the retry goes through the
    // event too. The fixture's prompt stays unused, while the 1007 message is still shown for the
    // wrong try.
    q->SetOnSolicitarContrasena([&](TDatosProyecto& Sender, std::string& Texto, bool& Cancelado) {
        EXPECT_EQ(&Sender, q.get());
        ++llamadas;
        Texto = llamadas == 1 ? "mal" : "abc";
        Cancelado = false;
    });
    TErrorCarga error;
    EXPECT_TRUE(Cargar(*q, Guardado(*p), error));
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(FContrasenas.Pedidas, 0);
    EXPECT_EQ(FMensajes.Cuantos(1007), 1);

    // A cancelled event ends the load after one call, so the total goes from 2 to 3.
    q->SetOnSolicitarContrasena([&](TDatosProyecto&, std::string&, bool& Cancelado) {
        ++llamadas;
        Cancelado = true;
    });
    EXPECT_FALSE(Cargar(*q, Guardado(*p), error));
    EXPECT_EQ(error, TErrorCarga::SinContrasena);
    EXPECT_EQ(llamadas, 3);
}

TEST_F(UDatosProyecto, UnStreamDanadoFallaSinTocarLoQueHabia)
{
    auto p = ProyectoVacio();
    // The model in the stream and the one in the receiving project have different flags, so a
    // protection copied over before the failure would show. Neither sets Ver, which is why no case
    // may ask for a password.
    LlenarModelo(*p, true, false, false);
    const std::vector<uint8_t> sano = Guardado(*p);
    const auto [cabecera, pares] = Desempaquetar(sano);
    ASSERT_EQ(pares.size(), 4u);
    // The hand-written packer must give the real writer's bytes exactly. Otherwise a case below
    // could fail for a mistake of the packer and not for the damage it makes.
    ASSERT_EQ(Empaquetar(cabecera, pares), sano);

    struct Caso {
        const char* Nombre;
        std::function<std::vector<uint8_t>()> Bytes;
    };
    const Caso casos[] = {
        {"vacío", [] { return std::vector<uint8_t>(); }},
        {"cortado por un byte", [&] { return std::vector<uint8_t>(sano.begin(), sano.end() - 1); }},
        {"otro tipo",
         [&] {
             std::vector<uint8_t> b = sano;
             // Byte 0 is the length of the first field, so byte 5 is its last character and the
             // type becomes "TRV36".
             b[5] = '6';
             return b;
         }},
        {"tres pares",
         [&] { return Empaquetar(cabecera, TPares(pares.begin(), pares.begin() + 3)); }},
        {"cabecera corta",
         [&] {
             return Empaquetar(std::vector<uint8_t>(cabecera.begin(), cabecera.end() - 1), pares);
         }},
        {"cuenta de elementos negativa",
         [&] {
             TPares q = pares;
             // An index stream starts with its count of records. Each case works on its own copy
             // of the pairs, so its damage does not reach the next one.
             Poner(q[0].first, 0, -1);
             return Empaquetar(cabecera, q);
         }},
        {"cuenta de escenarios enorme",
         [&] {
             TPares q = pares;
             // The largest positive int32 passes a test for negative counts, so it has to be
             // refused by another check than the case above.
             Poner(q[2].first, 0, 0x7FFFFFFF);
             return Empaquetar(cabecera, q);
         }},
        {"registro de elemento cortado",
         [&] {
             TPares q = pares;
             q[0].second.pop_back();
             return Empaquetar(cabecera, q);
         }},
        {"destino de conexión pasado el final",
         [&] {
             TPares q = pares;
             // A connection record starts with the position of its origin, followed at byte 4 by
             // that of its destination. With five elements the valid positions are 0 to 4, so 5 is
             // the first one outside.
             Poner(q[1].second, 4, 5);
             return Empaquetar(cabecera, q);
         }},
        {"origen de conexión negativo",
         [&] {
             TPares q = pares;
             Poner(q[1].second, 0, -7);
             return Empaquetar(cabecera, q);
         }},
        {"elemento de escenario pasado el final",
         [&] {
             TPares q = pares;
             // The position of the first item's element comes after a 4-byte field and the
             // fixed-width name. Again 5 is one past the last element.
             Poner(q[2].second, 4 + TEscenario::kBytesNombre, 5);
             return Empaquetar(cabecera, q);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        auto q = ProyectoVacio();
        LlenarModelo(*q, false, false, true);
        // The pointer is compared after the failure: the very same object must still be there, not
        // an equal one built again.
        TElemento* primero = q->ListaElementos()->Get(0);
        const std::vector<uint8_t> antes = Guardado(*q);
        const TAdministracion administracion = q->Administracion();
        // The restrictions in force are kept apart from the stored record, so a failed load has to
        // leave both alone.
        const TProteccion interno = q->InternoProteccion();

        TErrorCarga error = TErrorCarga::Ninguno;
        EXPECT_FALSE(Cargar(*q, c.Bytes(), error));
        EXPECT_EQ(error, TErrorCarga::NoEsModelo);
        EXPECT_EQ(q->ListaElementos()->Get(0), primero);
        EXPECT_EQ(Guardado(*q), antes);
        EXPECT_EQ(q->Administracion(), administracion);
        EXPECT_EQ(q->InternoProteccion(), interno);
        // The flag must come down on the failing path as well, or the list would go on as if it
        // were still being read.
        EXPECT_FALSE(q->ListaElementos()->Cargado());
    }
    EXPECT_EQ(FContrasenas.Pedidas, 0);
    EXPECT_TRUE(FMensajes.Textos.empty());
}

TEST_F(UDatosProyecto, LoQueSeLeeComoSuTipoNoPierdeElModelo)
{
    // A flag byte other than 0 or 1, a level whose inflows name a parameter, an exogenous mode
    // byte other than 0 or 1: each reads as its type reads it, and the model opens.
    auto p = ProyectoVacio();
    LlenarModelo(*p, true, false, false);
    TListaElementosDinamico& e = *p->ListaElementos();
    auto* poblacion = dynamic_cast<TNivelDinamico*>(e.Get(0));
    ASSERT_NE(poblacion, nullptr);
    poblacion->InsDestFlow(e.Get(2)); // Tasa, a parameter
    auto* exogena = new TExogenaDinamico("Clima");
    exogena->SetModoDefinicion(static_cast<TModoDefinicion>(2));
    e.Add(exogena);
    std::vector<uint8_t> bytes = Guardado(*p);
    auto [cabecera, pares] = Desempaquetar(bytes);
    // Each text has a 2-byte length before it, and the flags follow the third. With this model
    // that is 2 + 9 + 2 + 19 + 2 + 3 = 37. The sizes are of the Windows-1252 texts, where the ó of
    // the title is one byte.
    const size_t banderas = 2 + p->Administracion().Titulo.size() + 2 +
                            p->Administracion().Descripcion.size() + 2 +
                            p->Administracion().Autor.size();
    ASSERT_EQ(cabecera.at(banderas), 1); // Escritura
    cabecera.at(banderas) = 2;
    bytes = Empaquetar(cabecera, pares);

    auto q = ProyectoVacio();
    TErrorCarga error = TErrorCarga::NoSeAbre;
    ASSERT_TRUE(Cargar(*q, bytes, error));
    EXPECT_EQ(error, TErrorCarga::Ninguno);
    EXPECT_TRUE(q->Administracion().Proteccion.Escritura);
    EXPECT_TRUE(q->SoloLectura());
    const TListaElementosDinamico& l = *q->ListaElementos();
    ASSERT_EQ(l.Count(), 6);
    const auto* nivel = dynamic_cast<const TNivelDinamico*>(l.Get(0));
    ASSERT_NE(nivel, nullptr);
    // The parameter is dropped; the flow that fills the level stays.
    ASSERT_EQ(nivel->FlujosLlegan().Count(), 1);
    EXPECT_EQ(nivel->FlujosLlegan().Get(0), l.Get(3));
    const auto* clima = dynamic_cast<const TExogenaDinamico*>(l.Get(5));
    ASSERT_NE(clima, nullptr);
    // The byte 2 is read as md_Tabla; it neither stays 2 nor makes the load fail.
    EXPECT_EQ(clima->ModoDefinicion(), TModoDefinicion::md_Tabla);
    EXPECT_TRUE(FMensajes.Textos.empty());
}

TEST_F(UDatosProyecto, ElOriginalDeUnClonDebeSerUnElementoDelModelo)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, false, false, false);
    p->ListaElementos()->Add(new TClonDinamico(p->ListaElementos()->Get(2)));
    const auto [cabecera, pares] = Desempaquetar(Guardado(*p));
    // The clone is the last record: its original's position, then 16 zero bytes.
    const size_t posicion = pares[0].second.size() - 16 - 4;

    struct Caso {
        int32_t Indice;
        bool Carga;
    };
    // The model has six elements, the clone last at 5. The value -1 means no original and loads
    // with a null one; 6 is past the end, 5 is the clone itself and -3 is negative without being
    // the mark for none. These three are refused.
    for (const Caso& c : {Caso{-1, true}, Caso{6, false}, Caso{5, false}, Caso{-3, false}}) {
        SCOPED_TRACE(c.Indice);
        TPares q = pares;
        Poner(q[0].second, posicion, c.Indice);
        auto r = ProyectoVacio();
        r->ListaElementos()->Add(new TAuxiliarDinamico("Anterior"));
        const std::vector<uint8_t> antes = Guardado(*r);
        TErrorCarga error = TErrorCarga::Ninguno;
        EXPECT_EQ(Cargar(*r, Empaquetar(cabecera, q), error), c.Carga);
        if (!c.Carga) {
            EXPECT_EQ(error, TErrorCarga::NoEsModelo);
            EXPECT_EQ(Guardado(*r), antes);
            continue;
        }
        ASSERT_EQ(r->ListaElementos()->Count(), 6);
        EXPECT_EQ(r->ListaElementos()->Get(5)->Original(), nullptr);
    }
}

TEST_F(UDatosProyecto, ElArregloQuitaConexionesQueNoEstanYRepetidas)
{
    // A with the outgoing positions -1 and 0; B with the incoming position 0 twice.
    const std::vector<uint8_t> a =
        TBytes().B(0).B(3).Texto("A").Texto("").Texto("").E(0).E(2).E(-1).E(0).E(1).Texto("").Ceros(
            16);
    // The incoming list comes first: a count of 2 and twice the position 0, then a count of 0 for
    // the outgoing one. In the record of A the counts are 0 and 2. Both elements thus claim more
    // connections than the single one that exists.
    const std::vector<uint8_t> b =
        TBytes().B(5).B(3).Texto("B").Texto("A").Texto("").E(2).E(0).E(0).E(0).E(1).Texto("").Ceros(
            16);
    const auto largoA = static_cast<int32_t>(a.size());
    const auto largoB = static_cast<int32_t>(b.size());
    // After the count, each index entry holds the record's position, the number that its first
    // byte repeats and its length. The record of B starts at largoA. The connection goes from 0 to
    // 1 and takes 4 + 4 + 16 = 24 bytes.
    const TPares pares = {
        {TBytes().E(2).E(0).E(0).E(largoA).E(largoA).E(5).E(largoB), TBytes().Mas(a).Mas(b)},
        {TBytes().E(1).E(0).E(0).E(24), TBytes().E(0).E(1).Ceros(16)},
        {TBytes().E(0), {}},
        {TBytes().E(0), {}},
    };
    // The zeros leave every flag off and the password empty, so the load asks for nothing.
    const std::vector<uint8_t> cabecera =
        TBytes().Texto("").Texto("").Texto("").Ceros(TProteccion::kBytes).Ceros(100);

    auto q = ProyectoVacio();
    TErrorCarga error;
    ASSERT_TRUE(Cargar(*q, Empaquetar(cabecera, pares), error));
    const TElemento* ea = q->ListaElementos()->Get(0);
    const TElemento* eb = q->ListaElementos()->Get(1);
    const TLineaDinamico* l = q->ListaLinea()->Get(0);
    // The -1 is dropped from A and the repeated 0 from B, so each side keeps one entry, and both
    // are the same connection object.
    ASSERT_EQ(ea->ListaSalen()->Count(), 1);
    EXPECT_EQ(ea->ListaSalen()->Get(0), l);
    ASSERT_EQ(eb->ListaLlegan()->Count(), 1);
    EXPECT_EQ(eb->ListaLlegan()->Get(0), l);
    EXPECT_EQ(l->Origen(), ea);
    EXPECT_EQ(l->Destino(), eb);
    // An empty title in the stream stays empty and does not fall back to "Sin Titulo".
    EXPECT_EQ(q->Administracion().Titulo, "");
}

TEST_F(UDatosProyecto, VerAdministracion)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, true, false, false);
    auto q = ProyectoVacio();
    TErrorCarga error;
    ASSERT_TRUE(Cargar(*q, Guardado(*p), error));
    ASSERT_TRUE(q->SoloLectura());
    const TPassWord abc = CodificarContrasena("abc");

    // Three wrong answers: nothing changes.
    int eventos = 0;
    TAdministracion respuesta;
    bool cancelar = false;
    // The handler holds references to respuesta and cancelar, so the steps below change its answer
    // without installing it again.
    q->SetOnSolicitarDatosAdministracion(
        [&](TDatosProyecto&, TAdministracion& Datos, bool& Cancelado) {
            ++eventos;
            EXPECT_EQ(Datos, TAdministracion()); // the event is handed an empty record
            Datos = respuesta;
            Cancelado = cancelar;
        });
    // The password is asked before the data. After three wrong answers the event is not reached,
    // and the restrictions stay.
    FContrasenas.Respuestas = {"1", "2", "3"};
    EXPECT_FALSE(q->VerAdministracion());
    EXPECT_EQ(FMensajes.Cuantos(1007), 3);
    EXPECT_EQ(eventos, 0);
    EXPECT_TRUE(q->SoloLectura());

    // Cancelled data: the open project is unrestricted all the same.
    FContrasenas.Respuestas = {"abc"};
    cancelar = true;
    EXPECT_FALSE(q->VerAdministracion());
    EXPECT_EQ(eventos, 1);
    EXPECT_FALSE(q->SoloLectura());
    EXPECT_EQ(q->Administracion().Proteccion.PassWord, abc);

    // Confirmed: the plain password is stored encoded; the hidden one keeps the stored one.
    struct Caso {
        const char* Nombre;
        TPassWord Campo;
        TPassWord Guardada;
    };
    const Caso casos[] = {
        {"oculta", q->DatosAdministracion().Proteccion.PassWord, abc},
        // Typed, the display's eight stars are a password like any other.
        {"estrellas", {'*', '*', '*', '*', '*', '*', '*', '*', 0, 0},
         CodificarContrasena("********")},
        {"nueva", {'x', 'y', 0, 0, 0, 0, 0, 0, 0, 0}, CodificarContrasena("xy")},
        {"ninguna", {}, {}},
    };
    cancelar = false;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TAdministracion a = p->Administracion();
        // The previous row may have changed or removed the password. Putting "abc" back gives each
        // row the same start and a prompt that the queued answer passes.
        a.Proteccion.PassWord = abc;
        q->SetAdministracion(a);
        FContrasenas.Respuestas = {"abc"};
        respuesta = TAdministracion();
        respuesta.Titulo = c.Nombre;
        respuesta.Proteccion.Ver = true;
        respuesta.Proteccion.PassWord = c.Campo;
        EXPECT_TRUE(q->VerAdministracion());
        EXPECT_EQ(q->Administracion().Titulo, c.Nombre);
        EXPECT_TRUE(q->Administracion().Proteccion.Ver);
        EXPECT_EQ(q->Administracion().Proteccion.PassWord, c.Guardada);
    }

    // A password that would be stored as none is refused, and nothing of the data is stored.
    const TAdministracion antes = q->Administracion();
    respuesta.Titulo = "rechazada";
    // Four times 64 is 256, so the encoded sum would be 0. Typed by a user this would silently
    // protect nothing, and message 1054 is shown instead. No answer is queued, since the row
    // "ninguna" left the project without a password.
    respuesta.Proteccion.PassWord = {'@', '@', '@', '@', 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(q->VerAdministracion());
    EXPECT_EQ(FMensajes.Cuantos(1054), 1);
    EXPECT_EQ(q->Administracion(), antes);

    // Without the event, the installed dialog is shown what DatosAdministracion gives.
    q->SetOnSolicitarDatosAdministracion(nullptr);
    EXPECT_FALSE(q->VerAdministracion()); // no dialog, no password asked: nothing stored
    // Unlike the event, the dialog gets the current data with the password masked. Changing only
    // Autor therefore keeps the title "ninguna" from the last accepted row.
    InstalarDialogoAdministracion([&](TDatosProyecto& Proyecto, TAdministracion& Datos) {
        EXPECT_EQ(&Proyecto, q.get());
        EXPECT_EQ(Datos, Proyecto.DatosAdministracion());
        Datos.Autor = "Luis";
        return true;
    });
    EXPECT_TRUE(q->VerAdministracion());
    // The dialog is installed for the whole program and its lambda refers to this test's q. Left
    // in place, it would be called in later tests with a reference to a destroyed object.
    InstalarDialogoAdministracion(nullptr);
    EXPECT_EQ(q->Administracion().Autor, "Luis");
    EXPECT_EQ(q->Administracion().Titulo, "ninguna");
}

TEST_F(UDatosProyecto, DescargarInformacionVaciaTodo)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, true, true, true);
    p->DescargarInformacion();
    EXPECT_EQ(p->ListaElementos()->Count(), 0);
    EXPECT_EQ(p->ListaLinea()->Count(), 0);
    EXPECT_EQ(p->ListaEscenarios()->Count(), 0);
    // The record goes back to a default-constructed one, so title, flags and password leave
    // together with the lists.
    EXPECT_EQ(p->Administracion(), TAdministracion());
}

/// A folder of its own for the files of one test.
class UDatosProyectoArchivos : public UDatosProyecto {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place with a name that is not yet in use, so it needs a
        // writable buffer. The string holds the final path afterwards.
        std::string plantilla = (fs::temp_directory_path() / "udatosproyecto-XXXXXX").string();
        ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
        FCarpeta = plantilla;
    }
    void TearDown() override
    {
        // A test that stops halfway would leave the simulated write failure on for the tests after
        // it. This runs even after a failed ASSERT, so the switch is turned off here as well.
        FallarEscrituraEnPaso(0);
        std::error_code ec;
        // With the error code, a folder that cannot be removed does not throw from the teardown.
        fs::remove_all(FCarpeta, ec);
    }
    fs::path FCarpeta;
};

TEST_F(UDatosProyectoArchivos, AbrirYGuardarArchivos)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, true, false, false);
    const fs::path archivo = FCarpeta / "modelo.mdl";
    ASSERT_TRUE(p->Guardar(archivo));
    auto q = ProyectoVacio();
    TErrorCarga error = TErrorCarga::NoSeAbre;
    ASSERT_TRUE(q->Abrir(archivo, error, false));
    EXPECT_EQ(error, TErrorCarga::Ninguno);
    EXPECT_EQ(Guardado(*q), Guardado(*p));
    EXPECT_TRUE(FMensajes.Textos.empty());

    // Missing: 1006 with the system's text.
    EXPECT_FALSE(q->Abrir(FCarpeta / "no_esta.mdl", error, false));
    EXPECT_EQ(error, TErrorCarga::NoSeAbre);
    EXPECT_EQ(FMensajes.Cuantos(1006), 1);

    // Not a model: 1042 with the format's text.
    const fs::path otro = FCarpeta / "otro.txt";
    std::ofstream(otro) << "no es un modelo";
    EXPECT_FALSE(q->Abrir(otro, error, false));
    EXPECT_EQ(error, TErrorCarga::NoEsModelo);
    ASSERT_EQ(FMensajes.Cuantos(1042), 1);
    EXPECT_NE(FMensajes.Textos.back().find("Formato de archivo no valido"), std::string::npos);
    // The five elements are those of the first, successful Abrir: neither the missing file nor the
    // text file emptied the project.
    EXPECT_EQ(q->ListaElementos()->Count(), 5);

    // A refused password shows nothing more.
    auto r = ProyectoVacio();
    LlenarModelo(*r, false, true, false);
    // The same path now holds a model with Ver set. No answer is queued, so the prompt counts as
    // cancelled: the load gives SinContrasena and not even a 1007 appears.
    ASSERT_TRUE(r->Guardar(archivo));
    FMensajes.Textos.clear();
    EXPECT_FALSE(q->Abrir(archivo, error, false));
    EXPECT_EQ(error, TErrorCarga::SinContrasena);
    EXPECT_TRUE(FMensajes.Textos.empty());
}

TEST_F(UDatosProyectoArchivos, UnGuardadoFallidoDejaElArchivoAnterior)
{
    auto p = ProyectoVacio();
    LlenarModelo(*p, false, false, false);
    const fs::path archivo = FCarpeta / "modelo.mdl";
    ASSERT_TRUE(p->Guardar(archivo));
    const std::vector<uint8_t> antes = LeerArchivoEntero(archivo, 1 << 20);
    // The change makes the new bytes differ from the old ones. Without it, a file overwritten by a
    // failed save could not be told from an untouched one.
    p->ListaElementos()->Add(new TAuxiliarDinamico("Nuevo"));
    int paso = 1;
    // Each turn makes a later step of the save fail, from the first on, and compares the file on
    // disk with the old contents. The loop ends when the save succeeds, that is, when no step is
    // left at that number. The limit of 1000 stops a save that would never succeed.
    for (;; ++paso) {
        ASSERT_LT(paso, 1000);
        FallarEscrituraEnPaso(paso, 64);
        try {
            ASSERT_TRUE(p->Guardar(archivo));
            break;
        } catch (const TErrorFis&) {
            SCOPED_TRACE(paso);
            ASSERT_EQ(LeerArchivoEntero(archivo, 1 << 20), antes);
        }
    }
    // Leaving at 4 or more means that at least three different steps failed on the way; otherwise
    // the loop could pass having tested almost nothing.
    EXPECT_GT(paso, 3);
    FallarEscrituraEnPaso(0);
    EXPECT_EQ(LeerArchivoEntero(archivo, 1 << 20), Guardado(*p));
}

// Writes the fuzz seeds of the project data with the real writer: run with
// --gtest_also_run_disabled_tests and TARVESINO_SEMILLAS=<fuzz/semillas>. The fuzz target
// answers every password prompt with "abc".
TEST_F(UDatosProyecto, DISABLED_GenerarSemillas)
{
    const char* raiz = std::getenv("TARVESINO_SEMILLAS");
    ASSERT_NE(raiz, nullptr);
    const fs::path carpeta = fs::path(raiz) / "FuzzDatosProyecto";
    fs::create_directories(carpeta);
    // Binary mode matters: the bytes must reach the file unchanged, as they are a packed stream
    // and not text.
    const auto guardar = [&](const char* Nombre, const std::vector<uint8_t>& Bytes) {
        std::ofstream(carpeta / Nombre, std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    };
    for (const char* contrasena : {"abc", "xyz"}) {
        auto p = ProyectoVacio();
        LlenarModelo(*p, false, true, false);
        // The answer serves the load that builds the submodel here. In the seed, the inner
        // password "abc" is one the fuzz target can give, while "xyz" takes it down the path of a
        // submodel whose password is refused.
        FContrasenas.Respuestas = {contrasena};
        AgregarClonYSubmodelo(*p, contrasena);
        AgregarFis(*p);
        guardar(std::string(contrasena) == "abc" ? "submodelo_clon_y_fis"
                                                 : "submodelo_sin_su_contrasena",
                Guardado(*p));
    }

    // Submodels nested deeper than they are read.
    auto p = ProyectoVacio();
    TDatosProyectoTarvesino* actual = p.get();
    // Going two levels beyond the maximum makes sure that the reader meets its depth limit
    // whichever way it counts the outermost project.
    for (int i = 1; i <= TSubmodeloDinamico::kProfundidadMaxima + 2; ++i) {
        auto sub = std::make_unique<TSubmodeloDinamico>("S" + std::to_string(i));
        sub->ListaElementos()->Add(new TParametroDinamico("P" + std::to_string(i)));
        // The inner project's pointer is taken before the move leaves sub null. The object itself
        // does not move, so the next turn can add its submodel one level deeper through it.
        TDatosProyectoTarvesino* interno = sub->DatosProyecto();
        actual->ListaElementos()->Add(std::move(sub));
        actual = interno;
    }
    // One save of the outermost project writes the whole chain, so it comes last, after the
    // deepest level has been added.
    guardar("submodelos_anidados", Guardado(*p));
}
