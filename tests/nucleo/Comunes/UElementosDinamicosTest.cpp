/*
 * Checks the elements of a dynamic model and their list: the defaults of each kind, the byte
 * layout of a saved record, and the rules for names. A connection is saved as its position in the
 * project's connection list, which the stream reaches through the object set on it. Loading
 * therefore goes in two steps: Cargar leaves positions in the element's lists, and
 * ArreglarPunteros turns them into connections of the project. The name tests install lookups that
 * outlast the installing call, so each test takes its own away again.
 */
#include "Comunes/UElementosDinamicos.h"
#include "Formulas/UFunciones.h"

#include "ApoyoModelo.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UWin1252.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

namespace {

struct CasoTipo {
    TTipoElemento Tipo;
    const char* Prefijo;
    bool EnEscenario;
};
// Rows stand in the order of the enumeration, because a row's index is compared with the kind's
// number. That number is also the first byte of a saved record: Auxiliar is row 5 and is written
// as 5. Prefixes need not be unique, as Sector and SectorI share one.
const CasoTipo kTipos[] = {
    {TTipoElemento::Parametro, "Parametro_", true},
    {TTipoElemento::Nivel, "Nivel_", true},
    {TTipoElemento::Flujo, "Flujo_", false},
    {TTipoElemento::Retardo, "RetardoInf_", true},
    {TTipoElemento::Multiplicador, "Tabla_", true},
    {TTipoElemento::Auxiliar, "Auxiliar_", false},
    {TTipoElemento::Exogena, "Exogena_", true},
    {TTipoElemento::Valor_Anterior, "Anterior_", true},
    {TTipoElemento::Submodelo, "Submodelo_", false},
    {TTipoElemento::Clon, "Clon", false},
    {TTipoElemento::Sector, "Sector_", false},
    {TTipoElemento::Informacion, "Informacion", false},
    {TTipoElemento::Flecha, "Flecha", false},
    {TTipoElemento::Nube, "Nube", false},
    {TTipoElemento::ElementoI, "Elemento_", false},
    {TTipoElemento::ClonI, "Clon_", false},
    {TTipoElemento::SectorI, "Sector_", false},
    {TTipoElemento::CicloI, "Ciclo_", false},
    {TTipoElemento::InformacionI, "InformacionI", false},
    {TTipoElemento::MaterialI, "MaterialI", false},
    {TTipoElemento::FIS, "FIS_", true},
    {TTipoElemento::SalidaFis, "SalidaFis_", false},
    {TTipoElemento::RetardoMaterial, "RetardoMat_", true},
    {TTipoElemento::FlujoOutRM, "SalidaRM_", false},
};

// A name registry stand-in for one test.
class TRegistroNombres {
public:
    // Replaces the installed test of reserved names. MismoNombre ignores case, so a listed
    // MiFuncion also matches MIFUNCION.
    explicit TRegistroNombres(std::vector<std::string> Nombres)
    {
        // The list is captured by copy, since the installed function is called after this
        // constructor's parameter is gone.
        InstalarConsultaNombreReservado([Nombres](const std::string& n) {
            for (const std::string& r : Nombres)
                if (MismoNombre(r, n))
                    return true;
            return false;
        });
    }
    // An empty function brings the built-in substitute back, not whatever was installed before, so
    // two of these objects must not overlap.
    ~TRegistroNombres() { InstalarConsultaNombreReservado({}); }
};

// A level with known values: two incoming connections (one of them outside the project's
// connection list), one outgoing, dimension 3, units.
struct UElementosDinamicosRegistro : ::testing::Test {
    TProyectoPrueba proyecto;
    // The project's element list holds fuente and e as well, and the fixture never deletes them.
    TElemento* fuente = nullptr;
    TElemento* e = nullptr;
    TLineaDinamico suelta; // in no list

    void SetUp() override
    {
        fuente = new TParametroDinamico("F");
        e = new TAuxiliarDinamico("Ab");
        proyecto.FElementos->Add(fuente);
        proyecto.FElementos->Add(e);
        proyecto.Conectar(fuente, e); // line 0
        e->InsDestLine(&suelta);
        proyecto.Conectar(e, fuente); // line 1
        e->SetDefinicion("F*2");
        e->SetDescripcion("d");
        e->SetDimension(3);
        e->SetUnidades("kg");
    }
};

} // namespace

TEST(UElementosDinamicos, CadaTipoConSuPrefijoYSuEscenario)
{
    // A kind added to the enumeration without a row here stops the test at this point, before the
    // rows are used.
    ASSERT_EQ(std::size(kTipos), static_cast<size_t>(kNumeroTiposElemento));
    for (size_t i = 0; i < std::size(kTipos); ++i) {
        const CasoTipo& c = kTipos[i];
        SCOPED_TRACE(c.Prefijo);
        EXPECT_EQ(static_cast<size_t>(c.Tipo), i);
        EXPECT_STREQ(PrefijoNombreElemento(c.Tipo), c.Prefijo);
        EXPECT_EQ(EstaEnEscenario(c.Tipo), c.EnEscenario);
        EXPECT_EQ(TElemento(c.Tipo, "x").EstaEnEscenario(), c.EnEscenario);
    }
}

TEST(UElementosDinamicos, ElementoNuevoYDimensionAcotada)
{
    TElemento e(TTipoElemento::Auxiliar, "Ventas");
    EXPECT_EQ(e.Identificador(), "Ventas");
    EXPECT_EQ(e.Tipo(), TTipoElemento::Auxiliar);
    EXPECT_EQ(e.Dimension(), 1);
    EXPECT_FALSE(e.ElemOk());
    EXPECT_TRUE(e.Definicion().empty() && e.Descripcion().empty() && e.Unidades().empty());
    ASSERT_TRUE(e.ListaLlegan() && e.ListaSalen());
    EXPECT_EQ(e.ListaLlegan()->Count() + e.ListaSalen()->Count(), 0);

    // SetDimension keeps the value between 1 and INT32_MAX - 1, so 0 and negatives become 1, and
    // at the top only the largest integer is lowered.
    const std::pair<int32_t, int32_t> casos[] = {{0, 1},
                                                 {-5, 1},
                                                 {INT32_MIN, 1},
                                                 {1, 1},
                                                 {7, 7},
                                                 {INT32_MAX - 1, INT32_MAX - 1},
                                                 {INT32_MAX, INT32_MAX - 1}};
    for (const auto& [dado, guardado] : casos) {
        e.SetDimension(dado);
        EXPECT_EQ(e.Dimension(), guardado) << dado;
    }
}

TEST_F(UElementosDinamicosRegistro, RegistroVersion3ByteAByte)
{
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(e->Guardar(s));
    // After kind and version come name, definition and description, the incoming count and
    // positions, the outgoing count and position, the dimension, the units and 16 zero bytes. A
    // text takes two bytes more than its characters and an integer takes four, which makes 2 + 12
    // + 12 + 8 + 4 + 4 + 16 = 58 bytes.
    const std::vector<uint8_t> esperado = TBytes()
                                              .B(5) // Auxiliar
                                              .B(3)
                                              .Texto("Ab")
                                              .Texto("F*2")
                                              .Texto("d")
                                              .E(2)
                                              .E(0)
                                              .E(-1) // not in the connection list
                                              .E(1)
                                              .E(1)
                                              .E(3)
                                              .Texto("kg")
                                              .Ceros(16);
    EXPECT_EQ(BytesDe(s), esperado);

    TDatosEnMemoria sinProyecto; // every connection is then outside any list
    ASSERT_TRUE(e->Guardar(sinProyecto));
    // A connection outside the list still takes its four bytes, so the size does not depend on the
    // project.
    EXPECT_EQ(sinProyecto.Size(), s.Size());
}

TEST_F(UElementosDinamicosRegistro, LeerDejaPosicionesQueElArregloVuelveConexiones)
{
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(e->Guardar(s));
    s.SetPosition(0);

    TAuxiliarDinamico leido("Huerfano");
    ASSERT_TRUE(leido.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    EXPECT_EQ(leido.Identificador(), "Ab");
    EXPECT_EQ(leido.Definicion(), "F*2");
    EXPECT_EQ(leido.Descripcion(), "d");
    EXPECT_EQ(leido.Unidades(), "kg");
    EXPECT_EQ(leido.Dimension(), 3);
    // Until the fix-up the lists hold positions, not connections.
    EXPECT_EQ(leido.ListaLlegan()->Count(), 0);
    // The -1 is kept for now: reading does not judge positions, the fix-up does.
    EXPECT_EQ(leido.ListaLlegan()->Indices(), (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(leido.ListaSalen()->Indices(), (std::vector<int32_t>{1}));

    // Needs a project whose connections stand in the order they had on saving, as each position is
    // looked up in its list.
    ASSERT_TRUE(leido.ArreglarPunteros(proyecto));
    ASSERT_EQ(leido.ListaLlegan()->Count(), 1); // -1 is dropped
    EXPECT_EQ(leido.ListaLlegan()->Get(0), proyecto.FLineas->Get(0));
    EXPECT_EQ(leido.ListaSalen()->Get(0), proyecto.FLineas->Get(1));
    EXPECT_TRUE(leido.ListaLlegan()->Indices().empty());
}

// Reading a record into an element that already has connections, lists handed over, no lists
// or positions still pending: it ends with exactly the record's positions, nothing of before.
TEST_F(UElementosDinamicosRegistro, LeerSobreUnElementoUsadoDejaSoloLasPosicionesDelRegistro)
{
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(e->Guardar(s));
    struct TCaso {
        const char* Que;
        // Runs after the two connections are inserted, and puts the element in the state the case
        // is about.
        std::function<void(TElemento&)> Antes;
    };
    const TCaso casos[] = {
        {"its own connections", [](TElemento&) {}},
        {"lists handed over",
         [&](TElemento& X) {
             // Holds both a connection and a pending position, so that a read clearing just one of
             // the two would show.
             auto salen = std::make_unique<TListaConecciones>();
             salen->Add(&suelta);
             salen->AgregarIndice(7);
             X.SetListaSalen(std::move(salen));
             X.SetListaLlegan(std::make_unique<TListaConecciones>());
             X.ListaLlegan()->Add(&suelta);
         }},
        {"no lists",
         [](TElemento& X) {
             X.SetListaSalen(nullptr);
             X.SetListaLlegan(nullptr);
         }},
        {"positions pending from an earlier read",
         [&](TElemento& X) {
             s.SetPosition(0);
             // An ASSERT inside a lambda leaves only the lambda; the test itself goes on with its
             // next step.
             ASSERT_TRUE(X.Cargar(s));
         }},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Que);
        TAuxiliarDinamico x("X");
        x.InsDestLine(&suelta);
        x.InsOrigLine(&suelta);
        c.Antes(x);
        // The last case has already read the stream to its end through Antes, so the rewind has to
        // come after that call.
        s.SetPosition(0);
        ASSERT_TRUE(x.Cargar(s));
        // An element left without lists gets new ones from Cargar.
        ASSERT_TRUE(x.ListaLlegan() && x.ListaSalen());
        EXPECT_EQ(x.ListaLlegan()->Count() + x.ListaSalen()->Count(), 0);
        EXPECT_EQ(x.ListaLlegan()->Indices(), (std::vector<int32_t>{0, -1}));
        EXPECT_EQ(x.ListaSalen()->Indices(), (std::vector<int32_t>{1}));
        ASSERT_TRUE(x.ArreglarPunteros(proyecto));
        ASSERT_EQ(x.ListaLlegan()->Count(), 1);
        EXPECT_EQ(x.ListaLlegan()->Get(0), proyecto.FLineas->Get(0));
        ASSERT_EQ(x.ListaSalen()->Count(), 1);
        EXPECT_EQ(x.ListaSalen()->Get(0), proyecto.FLineas->Get(1));
    }
}

TEST(UElementosDinamicos, RegistrosDeVersion2YDelFormatoMasAntiguo)
{
    // Version 2: no units.
    std::vector<uint8_t> v2 =
        TBytes().B(0).B(2).Texto("P").Texto("1").Texto("").E(1).E(4).E(0).E(2).Ceros(16);
    // The fields of v2 after the three texts are one incoming position, 4, no outgoing ones and
    // dimension 2; the 16 zero bytes follow the dimension directly.
    TDatosEnMemoria s;
    LlenarCon(s, v2);
    TParametroDinamico p("Huerfano");
    // Units are set beforehand to show that a record without them empties the field and does not
    // leave the old text.
    p.SetUnidades("viejas");
    ASSERT_TRUE(p.Cargar(s));
    EXPECT_EQ(p.Identificador(), "P");
    EXPECT_EQ(p.Unidades(), "");
    EXPECT_EQ(p.Dimension(), 2);
    EXPECT_EQ(p.ListaLlegan()->Indices(), (std::vector<int32_t>{4}));
    EXPECT_EQ(s.BytesRestantes(), 0);

    // The oldest layout: a 16-byte name beginning at the version byte ("A..." is 0x41).
    struct CasoNombre {
        std::string Campo;
        std::string Nombre;
    };
    // The explicit length 16 keeps the characters behind the zero byte; made from the bare
    // literal, the string would end after Abc. Whatever follows the zero in the field is not part
    // of the name.
    const CasoNombre nombres[] = {
        {std::string("Abc\0zzzzzzzzzzzz", 16), "Abc"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"}, // no terminator: all 16
    };
    for (const CasoNombre& c : nombres) {
        TBytes b;
        // The second byte is where the layouts differ: 2 or 3 in the later ones, the letter A
        // here.
        b.B(0);
        for (char ch : c.Campo)
            b.B(static_cast<uint8_t>(ch));
        // The three zeros are the two connection counts and the dimension.
        b.Texto("def").Texto("desc").E(0).E(0).E(0).Ceros(16);
        LlenarCon(s, b);
        TParametroDinamico q("Huerfano");
        q.SetUnidades("viejas");
        ASSERT_TRUE(q.Cargar(s)) << c.Nombre;
        EXPECT_EQ(q.Identificador(), c.Nombre);
        EXPECT_EQ(q.Definicion(), "def");
        EXPECT_EQ(q.Descripcion(), "desc");
        EXPECT_EQ(q.Unidades(), "");
        EXPECT_EQ(q.Dimension(), 1); // 0 through the setter
        EXPECT_EQ(s.BytesRestantes(), 0);
    }
}

TEST_F(UElementosDinamicosRegistro, UnRegistroCortadoOCuentasImposiblesNoCambianNada)
{
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&proyecto);
    ASSERT_TRUE(e->Guardar(s));
    const std::vector<uint8_t> entero = BytesDe(s);

    // Each proper prefix of the record is tried, from 0 to 57 bytes, so a cut inside every field
    // is covered. A failed read must leave the element as it was and put the stream back where it
    // began.
    for (size_t largo = 0; largo < entero.size(); ++largo) {
        TDatosEnMemoria corto;
        LlenarCon(corto, std::vector<uint8_t>(entero.begin(), entero.begin() + largo));
        TAuxiliarDinamico x("Intacto");
        EXPECT_FALSE(x.Cargar(corto)) << largo;
        EXPECT_EQ(x.Identificador(), "Intacto");
        EXPECT_TRUE(x.ListaLlegan()->Indices().empty());
        EXPECT_EQ(corto.Position(), 0);
    }

    // An incoming count of 2^31-1 over a short rest, and a negative one.
    for (const int32_t cuenta : {INT32_MAX, -1}) {
        std::vector<uint8_t> malo = entero;
        // The sum is 14, the offset of the incoming count.
        const size_t posCuenta = 2 + 4 + 5 + 3; // kind, version, "Ab", "F*2", "d"
        // The lowest byte goes first, so INT32_MAX is stored as FF FF FF 7F. The cast to unsigned
        // makes the shifts of -1 bring in zeros instead of copies of the sign.
        for (int k = 0; k < 4; ++k)
            malo[posCuenta + k] = static_cast<uint8_t>(static_cast<uint32_t>(cuenta) >> (8 * k));
        LlenarCon(s, malo);
        TAuxiliarDinamico x("Intacto");
        // Forty bytes follow the count, room for ten positions at most, so the larger count can
        // never be met.
        EXPECT_FALSE(x.Cargar(s)) << cuenta;
        EXPECT_EQ(x.Identificador(), "Intacto");
    }
}

TEST(UElementosDinamicos, CompactarQuitaVaciosYRepetidosGuardandoLaUltimaCopia)
{
    TLineaDinamico a, b, c;
    TElemento e(TTipoElemento::Auxiliar, "E");
    // A repeated connection is inserted as it comes. The last copies stand at index 3 for a, 4 for
    // c and 5 for b, so the result is a, c, b; keeping the first copies would give a, b, c. The
    // cast gives the braced list a single element type, which a bare nullptr would prevent.
    for (TLineaDinamico* l : {&a, &b, static_cast<TLineaDinamico*>(nullptr), &a, &c, &b})
        e.InsDestLine(l);
    e.InsOrigLine(nullptr);
    e.InsOrigLine(&c);
    e.CompactarPunteros();
    const TListaConecciones& llegan = *e.ListaLlegan();
    ASSERT_EQ(llegan.Count(), 3);
    EXPECT_EQ(llegan.Get(0), &a);
    EXPECT_EQ(llegan.Get(1), &c);
    EXPECT_EQ(llegan.Get(2), &b);
    ASSERT_EQ(e.ListaSalen()->Count(), 1);
    EXPECT_EQ(e.ListaSalen()->Get(0), &c);
}

TEST(UElementosDinamicos, IdentificadoresValidos)
{
    // Names are held in Windows-1252, one byte a character, so the UTF-8 literals are converted
    // first. Letters of that page such as ª, µ, Œ and ƒ may begin a name, a digit may only follow,
    // and signs such as ², × and € are refused.
    const std::pair<const char*, bool> casos[] = {
        {"", false},     {"a", true},    {"_", true},    {"_1", true},    {"Nivel_1", true},
        {"1a", false},   {"a b", false}, {"a-b", false}, {"a.b", false},  {"año", true},
        {"Ñandú", true}, {"µ", true},    {"ª1", true},   {"Œuvre", true}, {"ƒx", true},
        {"x²", false},   {"a×b", false}, {"€", false},   {"é9_", true},   {"9é", false},
    };
    for (const auto& [utf8, valido] : casos)
        EXPECT_EQ(EsIdentificadorValido(Utf8AWin1252(utf8)), valido) << utf8;
}

TEST(UElementosDinamicos, NombresReservadosDelSuplenteYDelRegistroInstalado)
{
    // With no function installed a built-in list answers. It compares the whole name without
    // regard to case, so SIN is reserved and SIN1 is not, and it holds operators such as <> too.
    const std::pair<const char*, bool> suplente[] = {
        {"pulse", true},
        {"<>", true},
        {"vfinal", true},
        {"T", true},
        {"dt", true},
        {"Ventas", false},
        {"SIN", true},
        {"SIN1", false},
        {"IF", true},
        {"RetardoMat", true},
        {"numeroaciertos", true},
        {"ZERO", false},
    };
    for (const auto& [nombre, reservado] : suplente)
        EXPECT_EQ(EsNombreReservado(nombre), reservado) << nombre;
    {
        // The enclosing block ends this object's life, and with it the installation, before the
        // checks that follow.
        TRegistroNombres registro({"MiFuncion"});
        EXPECT_TRUE(EsNombreReservado("MIFUNCION"));
        EXPECT_FALSE(EsNombreReservado("pulse")); // the installed test is the only one asked
    }
    EXPECT_FALSE(EsNombreReservado("MiFuncion"));
    EXPECT_TRUE(EsNombreReservado("pulse"));

    // A user function of the registry is reserved too, while it is registered.
    TListaFunciones usuario;
    usuario.Add(TEFuncion("Crecer", 2, "(a,b)"));
    InstalarRegistroFunciones(std::make_shared<const TListaFunciones>(std::move(usuario)));
    EXPECT_TRUE(EsNombreReservado("CRECER"));
    // The registry outlives the test, so it is emptied here; otherwise Crecer would stay reserved
    // in the tests that run later.
    InstalarRegistroFunciones(nullptr);
    EXPECT_FALSE(EsNombreReservado("CRECER"));
}

TEST(UElementosDinamicos, NombresNuevosPorDefecto)
{
    TListaElementosDinamico lista;
    EXPECT_EQ(lista.NuevoNombre(TTipoElemento::Parametro), "Parametro_1");
    EXPECT_EQ(lista.NuevoNombre(TTipoElemento::Retardo), "RetardoInf_1");
    EXPECT_EQ(lista.NuevoNombre(TTipoElemento::Multiplicador), "Tabla_1");
    EXPECT_EQ(lista.NuevoNombre(TTipoElemento::RetardoMaterial), "RetardoMat_1");
    // The prefix of Clon has no underscore, and none is added between it and the number.
    EXPECT_EQ(lista.NuevoNombre(TTipoElemento::Clon), "Clon1");

    lista.Add(std::make_unique<TParametroDinamico>("Parametro_1"));
    // Case is ignored, so this name takes number 3. The first free number is then 2 and, once that
    // is added, 4.
    lista.Add(std::make_unique<TParametroDinamico>("parametro_3"));
    const std::string segundo = lista.NuevoNombre(TTipoElemento::Parametro);
    EXPECT_EQ(segundo, "Parametro_2");
    lista.Add(std::make_unique<TParametroDinamico>(segundo));
    EXPECT_EQ(lista.NuevoNombre(TTipoElemento::Parametro), "Parametro_4");

    // Names inside a submodel are taken too, and so are those the registries hold.
    auto sub = std::make_unique<TSubmodeloDinamico>("S");
    // NIVEL_1 in the submodel and Nivel_2 in the installed registry are both passed over, which
    // leaves 3.
    sub->ListaElementos()->Add(std::make_unique<TNivelDinamico>("NIVEL_1"));
    lista.Add(std::move(sub));
    TRegistroNombres registro({"Nivel_2"});
    EXPECT_EQ(lista.NuevoNombre(TTipoElemento::Nivel), "Nivel_3");
    EXPECT_FALSE(EsNombreValido(lista, "nivel_1"));
    EXPECT_FALSE(EsNombreValido(lista, "Nivel_2"));
    EXPECT_FALSE(EsNombreValido(lista, "2x"));
    EXPECT_TRUE(EsNombreValido(lista, "Nivel_3"));
}

// The rule for a new name against the real registries, with a user function registered.
TEST(UElementosDinamicos, NombreValidoParaUnElementoNuevo)
{
    TListaFunciones usuario;
    usuario.Add(TEFuncion("Crecer", 2, "(a,b)"));
    InstalarRegistroFunciones(std::make_shared<const TListaFunciones>(std::move(usuario)));

    TListaElementosDinamico lista;
    lista.Add(std::make_unique<TParametroDinamico>("Ventas"));
    auto sub = std::make_unique<TSubmodeloDinamico>("Region");
    sub->ListaElementos()->Add(std::make_unique<TNivelDinamico>("Stock"));
    lista.Add(std::move(sub));

    // Names are Windows-1252 bytes, so ó is written as the single byte F3. A refusal has one of
    // three grounds: the form of the name, a reserved word or registered function, or an element
    // already called so in the list or inside a submodel.
    const std::pair<const char*, bool> casos[] = {
        {"Poblaci\xF3n", true}, // Población
        {"Nivel_1", true},
        {"_x", true},
        {"T", false},
        {"dt", false},
        {"PI", false},
        {"Pulse", false},
        {"crecer", false},     // the user function
        {"1Poblacion", false}, // a leading digit
        {"", false},
        {"a b", false},
        {"VENTAS", false}, // an element, in any case
        {"stock", false},  // an element inside the submodel
        {"region", false},
        {"Ventas2", true},
    };
    for (const auto& [nombre, valido] : casos)
        EXPECT_EQ(EsNombreValido(lista, nombre), valido) << nombre;

    // With the registry empty the same name passes, so it was the function alone that made it
    // invalid.
    InstalarRegistroFunciones(nullptr);
    EXPECT_TRUE(EsNombreValido(lista, "crecer"));
}
