/*
 * Checks the manager of a project's result windows: how it names, creates, activates, renames and
 * deletes them, sends orders to the one in front, and stores them in the project. Creators
 * registered for each kind build the windows, a host keeps track of the active one, and a dialog
 * object answers in place of the user. Records that can't be built or read are held as bytes, so
 * saving gives back what was loaded. To check storage, a test saves one manager and loads the
 * bytes into a second one. The fixture's managers share one host, one dialog object and one list
 * of messages.
 */
#include "Animador/UManejadorResultados.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UEmpaquetadorDeListas.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UCondicionesAnimador.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "Motor/UMotorTarvesino.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Traductor/UControlIdiomasTRV.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The main window's area as a list: the last window activated is the active child.
class TAnfitrionPrueba : public IAnfitrionResultados {
public:
    void Agregar(IVentanaResultado& V) override { Hijas.push_back(&V); }
    void Quitar(IVentanaResultado& V) override
    {
        // The host does not own the windows. It must forget the pointer here, also as the active
        // one, or it would go on pointing to a deleted window.
        std::erase(Hijas, &V);
        if (Activa == &V)
            Activa = nullptr;
    }
    void Activar(IVentanaResultado& V) override { Activa = &V; }
    bool EsActiva(const IVentanaResultado& V) const override { return Activa == &V; }
    std::vector<IVentanaResultado*> Hijas;
    const IVentanaResultado* Activa = nullptr;
};

class TDialogosPrueba : public IDialogosResultados {
public:
    bool EditarCondicionesSimulacion(TCondiciones&) override { return false; }
    bool EditarCondicionesAnimador(TCondicionesAnimador& C) override
    {
        ++Condiciones;
        // The new speed is written even when the answer will be No. This way a test can see that a
        // cancelled dialog leaves the window's conditions alone.
        C.CondicionesAnimacion().SetVelocidad(NuevaVelocidad);
        return Aceptar;
    }
    bool EditarDatosAnimador(std::string& Nombre, std::string& Descripcion) override
    {
        // Both texts are changed before the answer is known, so the caller must look at the result
        // before it uses them.
        Nombre = NuevoNombre;
        Descripcion = "otra";
        return Aceptar;
    }
    void ModificarVariables(IVentanaResultado&) override {}
    void MostrarListaAnimadores(const TVecItem& Filas) override { Lista = Filas; }
    void ActualizarListaAnimadores(const TVecItem& Filas) override { Lista = Filas; }
    void CerrarListaAnimadores() override {}
    bool Aceptar = true;
    int Condiciones = 0;
    uint8_t NuevaVelocidad = 3;
    std::string NuevoNombre;
    TVecItem Lista;
};

/// A project whose protection forbids new result windows.
class TProyectoRestringido : public TProyectoMotores {
public:
    struct TDatos : TDatosProyectoTarvesino {
        // The flag marks a ban: true means that windows may not be created.
        void Restringir() { FInternoProteccion.CrearAnimadores = true; }
    };
};

/// One stored record under a kind code, as the window list writes it.
class TRegistroCrudo : public TElementoAlmacen {
public:
    TRegistroCrudo(int32_t Tipo, std::vector<uint8_t> Bytes) : Tipo(Tipo), Bytes(std::move(Bytes)) {}
    // Records of this class are only written, so there is nothing to load.
    bool Cargar(TDatosEnMemoria&) override { return false; }
    bool Guardar(TDatosEnMemoria& S) override
    {
        S.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        return true;
    }
    int32_t Tipo;
    std::vector<uint8_t> Bytes;
};

class TListaCruda : public TLista {
public:
    // The list gives the packer the kind code of each element. Taking it from the record lets a
    // test store a code with no class behind it, such as 7. The cast holds because Entrada puts
    // nothing but TRegistroCrudo in this list.
    int32_t TipoElemento(TObjeto* E) override { return static_cast<TRegistroCrudo*>(E)->Tipo; }
};

/// The entry holding the records in order.
std::vector<uint8_t> Entrada(std::vector<TRegistroCrudo>& Registros)
{
    TEmpaquetadorDeListas p;
    TDatosEnMemoria cabecera;
    // The packer gets a header stream before the list is added; nothing is put in it here.
    p.SetEspacioCabecera(&cabecera);
    TListaCruda lista;
    // The list takes the address of each record. The vector comes by reference and does not grow
    // here, so these addresses stay good until the entry is written.
    for (TRegistroCrudo& r : Registros)
        lista.Add(&r);
    EXPECT_TRUE(p.AgregarLista(lista));
    TDatosEnMemoria s;
    EXPECT_TRUE(p.GuardarArchivo(s));
    return BytesDe(s);
}

/// A window record: place, an optional version byte, name, description, date, then Resto.
std::vector<uint8_t> Registro(bool Version, const std::string& Nombre,
                              const std::vector<uint8_t>& Resto)
{
    TDatosEnMemoria s;
    for (int32_t v : {10, 20, 300, 200})
        s.EscribirEntero(v);
    // The byte depends on the kind: the records built below have it for kind 1 and not for kinds 0
    // and 3.
    if (Version)
        s.EscribirBoolean(true); // any byte
    s.EscribirCadena(Nombre);
    s.EscribirCadena("desc " + Nombre);
    const double fecha = 45000.5;
    // The date is the eight raw bytes of a double that counts days from 30 December 1899. 45000.5
    // is noon on 15 March 2023, which the list of windows shows as 15/03/2023.
    s.EscribirPuntero(&fecha, 8);
    s.EscribirPuntero(Resto.data(), static_cast<int64_t>(Resto.size()));
    return BytesDe(s);
}

class UManejadorResultados : public ::testing::Test {
protected:
    void SetUp() override { FManejador = Nuevo(); }
    void TearDown() override
    {
        // The manager goes first and takes its windows with it. The pending calls and the error
        // ring belong to the whole process and are emptied for the next test.
        FManejador.reset();
        InvocadorPrincipal().AtenderPendientes();
        ReiniciarAnilloErrores();
    }
    // Builds a manager over the shared host and dialogs; without an argument it uses the fixture's
    // project. A second manager adds its windows to the same host and its messages to the same
    // list, so a test that counts messages clears the list first.
    std::unique_ptr<TManejadorResultados> Nuevo(TDatosProyecto* Datos = nullptr)
    {
        auto m = std::make_unique<TManejadorResultados>(FAnfitrion, &FDialogos);
        // The third argument examines a stored record before a window is built from it. A designed
        // window whose record carries controls does not pass and is held as bytes.
        m->RegistrarCreador(
            tvAnimadorDisenable,
            [] {
                return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimadorDisenable>(),
                                                          tvAnimadorDisenable);
            },
            &TAnimadorDisenable::RegistroSinControles);
        // A sensitivity window stands in for the kinds built elsewhere.
        m->RegistrarCreador(tvGraficadorEscenarios, [] {
            return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimador>(),
                                                      tvGraficadorEscenarios);
        });
        m->SetOnMensaje([this](TMensaje& x) { FMensajes.push_back(x); });
        m->SetDatos(Datos ? Datos : &FProyecto.Datos);
        return m;
    }
    std::vector<std::string> Nombres() const
    {
        std::vector<std::string> n;
        // The names come from the rows shown to the user, so a window of an unknown kind, which
        // has no row, is missing here.
        for (const TItem& i : FManejador->LlenarVecItem())
            n.push_back(i.Nombre);
        return n;
    }
    std::vector<uint8_t> Guardar(TManejadorResultados& M)
    {
        TDatosEnMemoria s;
        EXPECT_TRUE(M.GuardarEnEspacio(s));
        return BytesDe(s);
    }
    bool Cargar(TManejadorResultados& M, const std::vector<uint8_t>& Bytes)
    {
        TDatosEnMemoria s;
        LlenarCon(s, Bytes);
        return M.CargarDesdeEspacio(s);
    }

    // The manager is declared last and so is destroyed first, while the host, the dialogs and the
    // project it refers to are still there.
    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
    TAnfitrionPrueba FAnfitrion;
    TDialogosPrueba FDialogos;
    std::vector<TMensaje> FMensajes;
    std::unique_ptr<TManejadorResultados> FManejador;
};

/// Answers every question as told and keeps them; installed for one scope.
class TPuertoPreguntas : public IPuertoMensajes {
public:
    explicit TPuertoPreguntas(bool Respuesta) : FRespuesta(Respuesta)
    {
        InstalarPuertoMensajes(this);
    }
    // The destructor leaves no port installed; it does not bring back the one from before. A test
    // that goes on after the scope has to install FPuerto again itself.
    ~TPuertoPreguntas() override { InstalarPuertoMensajes(nullptr); }
    int MostrarMensaje(const std::string&, bool) override { return 1; }
    bool Preguntar(const std::string& Texto) override
    {
        Preguntas.push_back(Texto);
        return FRespuesta;
    }
    void PedirTerminar() override {}
    std::vector<std::string> Preguntas;

private:
    bool FRespuesta;
};

int Cuantos(const std::vector<std::string>& Textos, int Codigo)
{
    const std::string t = TextoMensaje(Codigo);
    return static_cast<int>(std::count_if(Textos.begin(), Textos.end(), [&](const std::string& x) {
        // Just the start of each text is compared, so a message with details added after its fixed
        // text still counts.
        return x.compare(0, t.size(), t) == 0;
    }));
}

} // namespace

TEST_F(UManejadorResultados, LosNombresNuevosTomanElPrimerNumeroLibre)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(FManejador->CrearFormAnimadorParaDisenar("", ""), nullptr);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Nuevo_1", "Nuevo_2", "Nuevo_3"}));
    // The name is found whatever its case. Removing this window frees number 2, and the next new
    // one takes it instead of going on to 4.
    FManejador->EliminarFormAnimador("NUEVO_2");
    EXPECT_EQ(FManejador->CrearFormAnimadorParaDisenar("", "")->Nombre(), "Nuevo_2");
    // "nuevo_1" counts as taken because Nuevo_1 differs from it only in case. The request is not
    // refused: the window gets the next free default name, and as 1, 2 and 3 are in use, that is
    // Nuevo_4.
    EXPECT_EQ(FManejador->CrearFormAnimadorParaDisenar("nuevo_1", "")->Nombre(), "Nuevo_4");
    EXPECT_EQ(FManejador->CrearFormAnimadorParaDisenar("Mio", "")->Nombre(), "Mio");
    // Scenario windows follow another rule: the first keeps the plain name, and the later ones add
    // _1 and _2.
    for (const char* esperado :
         {"Sensibilidad_Escenarios", "Sensibilidad_Escenarios_1", "Sensibilidad_Escenarios_2"})
        EXPECT_EQ(FManejador
                      ->CrearFormGraficadorEscenarios(TManejadorResultados::kNombreEscenarios,
                                                      TManejadorResultados::kDescripcionGraficador)
                      ->Nombre(),
                  esperado);
    // This asks for a free name without making a window, so the count below does not include it.
    EXPECT_EQ(FManejador->NombreDisponibleParametros("Sensibilidad_Parametros"),
              "Sensibilidad_Parametros");
    // No creator for plain results windows yet: nothing is made.
    EXPECT_EQ(FManejador->CrearFormGraficador("Graficador", ""), nullptr);
    // Three Nuevo windows, then Nuevo_4, Mio and three scenario windows make 8. The refused one
    // adds nothing.
    EXPECT_EQ(FManejador->NumVentanas(), 8);
}

TEST_F(UManejadorResultados, CrearAvisaYActivaLaVentanaConSuTitulo)
{
    FMensajes.clear();
    IVentanaResultado* v = FManejador->CrearFormAnimadorParaDisenar("", "d");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(FManejador->FormAnimadorActivo(), v);
    EXPECT_EQ(static_cast<TVentanaAnimador*>(v)->Titulo(),
              "Sin Titulo - Nuevo_1 [Presentacion de Resultados]");
    // Other messages may come before, so the check looks at the last two: first the change of the
    // project, then the activation. The order matters to a receiver that reads the active window
    // when message 2 arrives.
    ASSERT_GE(FMensajes.size(), 2u);
    EXPECT_EQ(FMensajes[FMensajes.size() - 2].IDMensaje, 5);
    EXPECT_EQ(FMensajes.back().IDMensaje, 2);
    EXPECT_EQ(FMensajes.back().ObjetoGenerador, v);
    // A new window makes the project differ from what is stored, so it no longer counts as saved.
    EXPECT_FALSE(FManejador->Guardado());

    // Activation: message 2 for a result window, then the description for status panel 2.
    FMensajes.clear();
    // The window is told directly that it was activated, because this host only notes which one is
    // active.
    static_cast<TVentanaAnimador*>(v)->AlActivarse();
    ASSERT_EQ(FMensajes.size(), 2u);
    EXPECT_EQ(FMensajes[0].IDMensaje, 2);
    EXPECT_EQ(FMensajes[0].Parametro1, 1);
    EXPECT_EQ(FMensajes[1].IDMensaje, 8);
    EXPECT_EQ(FMensajes[1].Parametro2, 2);
    EXPECT_EQ(FMensajes[1].Texto, "d");
}

TEST_F(UManejadorResultados, LaEntradaVuelveIgualConLasClasesQueNoSeConstruyenYUnaDesconocida)
{
    TManejadorResultados& m = *FManejador;
    IVentanaResultado* vivo = m.CrearFormAnimadorParaDisenar("Vivo", "un animador");
    ASSERT_NE(vivo, nullptr);
    TDatosEnMemoria registroVivo;
    ASSERT_TRUE(vivo->Guardar(registroVivo));

    const std::vector<uint8_t> controles = {32, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0};
    // Five cases go in one entry: a window that can be built, one with controls, two of kinds
    // without a creator, and a code that belongs to no window.
    std::vector<TRegistroCrudo> registros = {
        {0, BytesDe(registroVivo)},
        {0, Registro(false, "Disenado", controles)}, // a designed animator with controls
        {1, Registro(true, "Graficador", {1, 2, 3})},
        {3, Registro(false, "Sensibilidad_Parametros", {9, 9})},
        {7, {1, 2, 3, 4, 5}},
    };
    const std::vector<uint8_t> entrada = Entrada(registros);

    auto otro = Nuevo();
    FMensajes.clear();
    ASSERT_TRUE(Cargar(*otro, entrada));
    // Holding a record as bytes because nothing builds its kind is not damage, so the user sees no
    // message.
    EXPECT_TRUE(FPuerto.Textos().empty());
    EXPECT_TRUE(otro->Guardado());
    EXPECT_EQ(otro->NumVentanas(), 5);
    const TVecItem filas = otro->LlenarVecItem();
    // Five windows but four rows: the one with code 7 is kept for saving and is not listed, as its
    // bytes give no name to show.
    ASSERT_EQ(filas.size(), 4u);
    // The last field tells a window that was built, true, from one held as bytes, false. The name,
    // date and description of the latter are read from its record.
    EXPECT_EQ(filas[0], (TItem{"Vivo", FechaCortaTexto(vivo->FechaCreacion()), "un animador", true}));
    EXPECT_EQ(filas[1].Nombre, "Disenado");
    EXPECT_EQ(filas[2], (TItem{"Graficador", FechaCortaTexto(45000.5), "desc Graficador", false}));
    EXPECT_EQ(filas[2].FechaCreacion, "15/03/2023");
    EXPECT_EQ(filas[3].Nombre, "Sensibilidad_Parametros");
    EXPECT_NE(dynamic_cast<TVentanaAnimador*>(otro->Ventana(0)), nullptr);
    // This kind does have a creator, but the record carries controls, so the check given to
    // RegistrarCreador keeps it from being built.
    EXPECT_EQ(dynamic_cast<TVentanaAnimador*>(otro->Ventana(1)), nullptr);
    EXPECT_EQ(Guardar(*otro), entrada);

    // A window kept as bytes is renamed inside its record; the rest stays.
    otro->CambioDatosForm("graficador", "Curvas", "nueva");
    TDatosEnMemoria s;
    LlenarCon(s, Guardar(*otro));
    auto tercero = Nuevo();
    ASSERT_TRUE(tercero->CargarDesdeEspacio(s));
    EXPECT_EQ(tercero->Ventana(2)->Nombre(), "Curvas");
    EXPECT_EQ(tercero->Ventana(2)->Descripcion(), "nueva");
    const auto* kept = dynamic_cast<TVentanaGuardada*>(tercero->Ventana(2));
    ASSERT_NE(kept, nullptr);
    // The last three bytes are the ones that followed the date in the original record; renaming
    // must carry them over as they were.
    EXPECT_EQ(std::vector<uint8_t>(kept->Registro().end() - 3, kept->Registro().end()),
              (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(UManejadorResultados, UnaEntradaIlegibleMuestra1053YSeEscribeIgualMientrasNadaCambie)
{
    // A window exists before the load, so the count of zero below shows that a failed read empties
    // the manager and does not keep the former windows.
    FManejador->CrearFormAnimadorParaDisenar("", "");
    const std::vector<uint8_t> basura = {'T', 'R', 'V', 0, 1, 2, 3};
    EXPECT_FALSE(Cargar(*FManejador, basura));
    EXPECT_EQ(Cuantos(FPuerto.Textos(), 1053), 1);
    EXPECT_EQ(FManejador->NumVentanas(), 0);
    // Saving twice shows that writing the unreadable bytes does not use them up.
    EXPECT_EQ(Guardar(*FManejador), basura);
    EXPECT_EQ(Guardar(*FManejador), basura);
    // Once the user makes a window, the entry is the set he sees.
    FManejador->CrearFormAnimadorParaDisenar("", "");
    const std::vector<uint8_t> nueva = Guardar(*FManejador);
    EXPECT_NE(nueva, basura);
    auto otro = Nuevo();
    ASSERT_TRUE(Cargar(*otro, nueva));
    EXPECT_EQ(otro->NumVentanas(), 1);
}

TEST_F(UManejadorResultados, DosRegistrosDaniadosMuestran1053UnaVezYSeConservan)
{
    IVentanaResultado* v = FManejador->CrearFormAnimadorParaDisenar("A", "");
    TDatosEnMemoria r;
    ASSERT_TRUE(v->Guardar(r));
    std::vector<uint8_t> cortado = BytesDe(r);
    // One record now ends too early and the other has a byte left over. The third is whole, to
    // show that the damage of its neighbours does not reach it.
    cortado.resize(cortado.size() - 6); // the speed and the flag are gone
    std::vector<uint8_t> largo = BytesDe(r);
    largo.push_back(0xEE); // bytes this version does not know
    std::vector<TRegistroCrudo> registros = {{0, cortado}, {0, largo}, {0, BytesDe(r)}};
    const std::vector<uint8_t> entrada = Entrada(registros);
    auto otro = Nuevo();
    ASSERT_TRUE(Cargar(*otro, entrada));
    // Two records are damaged but the message appears once for the whole load, which still returns
    // true.
    EXPECT_EQ(Cuantos(FPuerto.Textos(), 1053), 1);
    EXPECT_EQ(otro->NumVentanas(), 3);
    EXPECT_EQ(Guardar(*otro), entrada);

    // A packed stream without lists changes nothing; an empty list loads empty.
    TEmpaquetadorDeListas p;
    TDatosEnMemoria vacio;
    ASSERT_TRUE(p.GuardarArchivo(vacio));
    // This load fails too, but the three windows stay. An entry that can't be unpacked at all, by
    // contrast, leaves the manager empty.
    EXPECT_FALSE(Cargar(*otro, BytesDe(vacio)));
    EXPECT_EQ(otro->NumVentanas(), 3);
}

TEST_F(UManejadorResultados, UnProyectoQueProhibeCrearMuestra1044PeroCargaSusVentanas)
{
    FManejador->CrearFormAnimadorParaDisenar("A", "");
    const std::vector<uint8_t> entrada = Guardar(*FManejador);

    // The data is declared before the manager that points to it, so it lasts longer.
    TProyectoRestringido::TDatos restringido;
    PonerListasVacias(restringido);
    restringido.Restringir();
    auto m = Nuevo(&restringido);
    // The ban is on creating, not on reading: the stored window loads under the same protection
    // that refuses the orders below.
    ASSERT_TRUE(Cargar(*m, entrada));
    EXPECT_EQ(m->NumVentanas(), 1);
    const struct {
        const char* Accion;
        std::function<void()> Orden;
    } casos[] = {
        {"Crear Animador", [&] { EXPECT_EQ(m->CrearFormAnimadorParaDisenar("", ""), nullptr); }},
        {"Crear Graficador", [&] { EXPECT_EQ(m->CrearFormGraficadorEscenarios("", ""), nullptr); }},
        {"ver Lista de Animadores", [&] { m->VerListaDeAnimadores(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Accion);
        // The port keeps the texts of the whole test, so each order is judged by the one text it
        // adds.
        const size_t antes = FPuerto.Textos().size();
        c.Orden();
        const std::vector<std::string> textos = FPuerto.Textos();
        ASSERT_EQ(textos.size(), antes + 1);
        EXPECT_EQ(Cuantos({textos.back()}, 1044), 1);
        EXPECT_NE(textos.back().find(c.Accion), std::string::npos);
    }
    EXPECT_EQ(m->NumVentanas(), 1);
    // The bypass is for loading.
    EXPECT_NE(m->CrearFormAnimadorParaDisenar("", "", true), nullptr);
}

TEST_F(UManejadorResultados, RenombrarAUnNombreAjenoSeRechazaCon1016)
{
    FManejador->CrearFormAnimadorParaDisenar("Uno", "a");
    FManejador->CrearFormAnimadorParaDisenar("Dos", "b");
    // UNO equals the other window's name when case is ignored. The refusal covers the whole
    // change, so the description stays "b" as well.
    FManejador->CambioDatosForm("Dos", "UNO", "c");
    EXPECT_EQ(Cuantos(FPuerto.Textos(), 1016), 1);
    EXPECT_NE(FPuerto.Textos().back().find("Ya existe"), std::string::npos);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Uno", "Dos"}));
    EXPECT_EQ(FManejador->Ventana(1)->Descripcion(), "b");
    // Its own name in other letters, and a free one, are taken.
    FManejador->CambioDatosForm("Dos", "DOS", "c");
    FManejador->CambioDatosForm("Uno", "Tres", "d");
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Tres", "DOS"}));
    // An accepted change sends the fresh rows to the list of windows, so the dialog object now
    // holds two.
    EXPECT_EQ(FDialogos.Lista.size(), 2u);
    // The properties dialog of the active window follows the same rule.
    FDialogos.NuevoNombre = "tres";
    FManejador->PropiedadesAnimadorActual();
    EXPECT_EQ(Cuantos(FPuerto.Textos(), 1016), 2);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Tres", "DOS"}));
}

TEST_F(UManejadorResultados, LasOrdenesVanALaVentanaActivaYSinEllaNoHacenNada)
{
    IVentanaResultado* v = FManejador->CrearFormAnimadorParaDisenar("", "");
    auto& ventana = static_cast<TVentanaAnimador&>(*v);
    FAnfitrion.Activa = nullptr; // the "Animadores" window is active
    FManejador->Iniciar();
    FManejador->Paso();
    FManejador->CondicionesSimulacion();
    // Without an active window the manager answers 0, which differs from the 3 of a window that is
    // stopped.
    EXPECT_EQ(FManejador->EstadoSimulacion(), 0);
    EXPECT_EQ(FManejador->Escenario(), nullptr);
    EXPECT_EQ(FDialogos.Condiciones, 0);
    EXPECT_EQ(ventana.EstadoSimulacion(), 3);

    FManejador->ActivarFormAnimador("NUEVO_1");
    EXPECT_EQ(FManejador->FormAnimadorActivo(), v);
    FManejador->CondicionesSimulacion();
    // The dialog object offers speed 3 unless told otherwise, and its Yes makes the manager apply
    // it.
    EXPECT_EQ(ventana.Animador().Condiciones().CondicionesAnimacion().Velocidad(), 3);
    FDialogos.Aceptar = false;
    // The dialog writes 8 into the conditions it is given and then answers No. The window must
    // still show 3, so the edit can't go straight into its own conditions.
    FDialogos.NuevaVelocidad = 8;
    FManejador->CondicionesSimulacion();
    EXPECT_EQ(ventana.Animador().Condiciones().CondicionesAnimacion().Velocidad(), 3);
    FManejador->Paso();
    // One step leaves the run in state 2, neither running to the end nor stopped; Detener then
    // brings it to 3.
    EXPECT_EQ(FManejador->EstadoSimulacion(), 2);
    FManejador->Detener();
    EXPECT_EQ(FManejador->EstadoSimulacion(), 3);

    FMensajes.clear();
    // An unknown name gives null and sends message 10, with the error code in Parametro1, to the
    // receiver.
    EXPECT_EQ(FManejador->ActivarFormAnimador("Otro"), nullptr);
    ASSERT_EQ(FMensajes.size(), 1u);
    EXPECT_EQ(FMensajes[0].IDMensaje, 10);
    EXPECT_EQ(FMensajes[0].Parametro1, 1016);
    EXPECT_EQ(FMensajes[0].Texto, "No existe ningun formulario con el nombre: Otro");

    // Deleting the active window asks first; No keeps it.
    for (const bool si : {false, true}) {
        TPuertoPreguntas preguntas(si);
        FManejador->EliminarAnimadorActual();
        EXPECT_EQ(preguntas.Preguntas, std::vector<std::string>{TextoMensaje(1004)});
        EXPECT_EQ(FManejador->NumVentanas(), si ? 0 : 1);
    }
    // The port of questions removed itself and left none, so the fixture's port is put back for
    // what follows.
    InstalarPuertoMensajes(&FPuerto);
    // Deleting a window must also take it out of the host, or the host would keep a pointer to it.
    EXPECT_TRUE(FAnfitrion.Hijas.empty());
}

TEST_F(UManejadorResultados, UnaVentanaNuevaCorreConLasCondicionesDeLaQueEstaDelante)
{
    auto condiciones = [](IVentanaResultado* V) -> TCondiciones& {
        return V->Condiciones()->CondicionesSimulacion();
    };
    // Gathers the five conditions a new window copies into one vector, so that they can be
    // compared in one go.
    auto lapso = [&](IVentanaResultado* V) {
        const TCondiciones& c = condiciones(V);
        return std::vector<double>{c.TiempoInicial(), c.TiempoFinal(), c.Paso(),
                                   c.PasoGrabacion(), double(c.Metodo())};
    };
    // The first window of a project has nothing to follow.
    IVentanaResultado* primera = FManejador->CrearFormAnimadorParaDisenar("", "");
    ASSERT_NE(primera, nullptr);
    // These are the defaults: from 0 to 100 with step 1, recorded at each 1, by Euler.
    EXPECT_EQ(lapso(primera), (std::vector<double>{0, 100, 1, 1, double(mi_Euler)}));
    TCondiciones& c = condiciones(primera);
    c.SetTiempoFinal(10);
    c.SetPaso(0.05);
    c.SetPasoGrabacion(0.5);
    c.SetMetodo(mi_RK4);
    TEscenario* alto = FProyecto.Escenario("Alto", {});
    primera->SetEscenario(alto);
    static_cast<TVentanaAnimador*>(primera)->Animador().Condiciones().CondicionesAnimacion()
        .SetVelocidad(3);

    // Every kind follows the window in front; its scenario and its speed stay its own.
    IVentanaResultado* segunda = FManejador->CrearFormGraficadorEscenarios("", "");
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(lapso(segunda), (std::vector<double>{0, 10, 0.05, 0.5, double(mi_RK4)}));
    EXPECT_NE(segunda->Escenario(), alto);
    EXPECT_EQ(segunda->Condiciones()->CondicionesAnimacion().Velocidad(), 10);
    // The second window now ends at 20 and the first at 10, so the end time of the next window
    // tells which one it followed.
    condiciones(segunda).SetTiempoFinal(20);

    // The one in front, not the last one made; with none in front, the last one listed.
    FManejador->ActivarFormAnimador(primera);
    EXPECT_EQ(lapso(FManejador->CrearFormAnimadorParaDisenar("", ""))[1], 10);
    // Index 2 is the window just made. With its end at 30, the three windows differ, and the last
    // one listed can be recognised when none is in front.
    condiciones(FManejador->Ventana(2)).SetTiempoFinal(30);
    FAnfitrion.Activa = nullptr;
    EXPECT_EQ(lapso(FManejador->CrearFormAnimadorParaDisenar("", ""))[1], 30);
    // What a window read from the project stored is its own.
    const std::vector<uint8_t> entrada = Guardar(*FManejador);
    auto leido = Nuevo();
    ASSERT_TRUE(Cargar(*leido, entrada));
    ASSERT_EQ(leido->NumVentanas(), 4);
    // The stored ends are 10, 20, 30 and 30. If loading copied the conditions of the window in
    // front, as creating does, these values would not come back.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lapso(leido->Ventana(i)), lapso(FManejador->Ventana(i))) << i;
}

TEST_F(UManejadorResultados, UnaVentanaQueNoGuardaCondicionesTomaLasDeLaAnterior)
{
    // The fixture has no creator for this kind, so the test registers one in both managers;
    // without it in the second, the records would stay as bytes.
    FManejador->RegistrarCreador(tvGraficadorParametros, [] {
        return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimadorParametros>(),
                                                  tvGraficadorParametros);
    });
    auto fin = [](IVentanaResultado* V) {
        return V->Condiciones()->CondicionesSimulacion().TiempoFinal();
    };
    // A parameter window first (nothing before it), then a designed window, then another
    // parameter window after it, each with its own end.
    IVentanaResultado* primera = FManejador->CrearFormGraficadorParametros("", "");
    IVentanaResultado* disenada = FManejador->CrearFormAnimadorParaDisenar("", "");
    IVentanaResultado* segunda = FManejador->CrearFormGraficadorParametros("", "");
    ASSERT_TRUE(primera && disenada && segunda);
    EXPECT_FALSE(primera->GuardaCondiciones());
    EXPECT_TRUE(disenada->GuardaCondiciones());
    // Three different ends, so the value found after loading shows where it came from.
    for (auto [v, f] : {std::pair{primera, 5.0}, {disenada, 10.0}, {segunda, 20.0}})
        v->Condiciones()->CondicionesSimulacion().SetTiempoFinal(f);
    disenada->Condiciones()->CondicionesSimulacion().SetMetodo(mi_RK4);

    auto leido = Nuevo();
    leido->RegistrarCreador(tvGraficadorParametros, [] {
        return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimadorParametros>(),
                                                  tvGraficadorParametros);
    });
    // The ends 5 and 20 are not stored, because parameter windows do not save their conditions.
    // Only the designed window's 10 with RK4 reaches the second manager.
    ASSERT_TRUE(Cargar(*leido, Guardar(*FManejador)));
    ASSERT_EQ(leido->NumVentanas(), 3);
    EXPECT_EQ(fin(leido->Ventana(1)), 10);
    // Both take the designed window's: the second the one before it, the first the one after.
    for (int i : {0, 2}) {
        EXPECT_EQ(fin(leido->Ventana(i)), 10) << i;
        EXPECT_EQ(leido->Ventana(i)->Condiciones()->CondicionesSimulacion().Metodo(), mi_RK4) << i;
    }
}

namespace {

/// An animator that counts the times it is handed the data, each of which prepares the model.
class TAnimadorContado : public TAnimador {
public:
    // The counter belongs to the test and is held by reference, so it has to outlive the animator
    // and stay at the same address.
    explicit TAnimadorContado(int& Veces) : FVeces(Veces) {}
    void SetDatos(TDatosProyecto* Value) override
    {
        ++FVeces;
        TAnimador::SetDatos(Value);
    }

private:
    int& FVeces;
};

/// A host that activates as the main window's area does: the window hears of it at once.
class TAnfitrionQueActiva : public TAnfitrionPrueba {
public:
    void Activar(IVentanaResultado& V) override
    {
        // The window is recorded as active before it is told, so that a question to the host
        // during AlActivarse already gets the right answer.
        TAnfitrionPrueba::Activar(V);
        // Windows held as bytes are no TVentanaAnimador, so the cast gives null and they are
        // passed over.
        if (auto* a = dynamic_cast<TVentanaAnimador*>(&V))
            a->AlActivarse();
    }
};

double ValorEnMotor(IVentanaResultado& V, const std::string& Nombre)
{
    const TCustomListaElementosEvaluacion& lista =
        *static_cast<TVentanaAnimador&>(V).Animador().Motor()->ListaElementos();
    const int i = lista.IndiceDe(Nombre);
    // A missing variable gives -1, a value that none of the scenarios below uses, so it can't be
    // taken for a real one.
    return i < 0 ? -1 : lista.Get(i)->Valor(0);
}

} // namespace

TEST_F(UManejadorResultados, UnaVentanaCreadaOLeidaPreparaSuModeloUnaVezYConSuEscenario)
{
    TElemento* a = FProyecto.Elemento<TParametroDinamico>("A", "1");
    // The element is worth 1 by its own definition and 5 in this scenario, so its value in the
    // engine shows which scenario the model was prepared with.
    TEscenario* alto = FProyecto.Escenario("Alto", {{a, "5"}});
    std::vector<int> veces;
    // Growing the vector past its capacity would move the counters and break the references. The
    // test makes four windows, well within 8.
    veces.reserve(8); // the animators keep references into it
    TAnfitrionQueActiva anfitrion;
    // The fixture's Nuevo can't serve here, since it uses a host that does not tell the window of
    // its activation.
    auto nuevo = [&] {
        auto m = std::make_unique<TManejadorResultados>(anfitrion, &FDialogos);
        m->RegistrarCreador(tvGraficadorEscenarios, [&veces] {
            veces.push_back(0);
            return std::make_unique<TVentanaAnimador>(
                std::make_unique<TAnimadorContado>(veces.back()), tvGraficadorEscenarios);
        });
        m->SetDatos(&FProyecto.Datos);
        return m;
    };

    auto m = nuevo();
    IVentanaResultado* v = m->CrearFormGraficadorEscenarios("", "");
    ASSERT_NE(v, nullptr);
    // Creating a window hands it the data and also activates it, and activation can prepare the
    // model again. The count of 1 demands that the two together do the work once.
    EXPECT_EQ(veces.at(0), 1);
    EXPECT_EQ(ValorEnMotor(*v, "A"), 1.0);
    v->SetEscenario(alto);
    EXPECT_EQ(ValorEnMotor(*v, "A"), 5.0);
    m->CrearFormGraficadorEscenarios("", "");
    EXPECT_EQ(veces.at(1), 1);
    const std::vector<uint8_t> entrada = Guardar(*m);

    auto leido = nuevo();
    ASSERT_TRUE(Cargar(*leido, entrada));
    ASSERT_EQ(leido->NumVentanas(), 2);
    // Counters 2 and 3 belong to the windows read by the second manager, because both managers add
    // to the same vector.
    EXPECT_EQ(veces.at(2), 1);
    EXPECT_EQ(veces.at(3), 1);
    // Prepared with the scenario its record names, not with the project's first.
    EXPECT_EQ(leido->Ventana(0)->Escenario(), alto);
    EXPECT_EQ(ValorEnMotor(*leido->Ventana(0), "A"), 5.0);
    EXPECT_EQ(ValorEnMotor(*leido->Ventana(1), "A"), 1.0);

    // Coming back to a window later takes in what changed in the model meanwhile.
    a->SetDefinicion("2");
    leido->ActivarFormAnimador(leido->Ventana(1));
    // This activation is not part of creating or loading, so it hands over the data a second time,
    // and the engine sees the new definition, 2.
    EXPECT_EQ(veces.at(3), 2);
    EXPECT_EQ(ValorEnMotor(*leido->Ventana(1), "A"), 2.0);
}

TEST_F(UManejadorResultados, UnaVentanaGuardadaSeHaceConElCreadorParaLeer)
{
    std::string hechas;
    auto nuevo = [&] {
        auto m = std::make_unique<TManejadorResultados>(FAnfitrion, &FDialogos);
        // Adds a letter for each window made, which records both the creator used and the order.
        // The text is held by reference and declared before the managers, so it outlives them.
        auto ventana = [&hechas](char Cual) {
            hechas += Cual;
            return std::make_unique<TVentanaAnimador>(std::make_unique<TAnimador>(),
                                                      tvGraficadorEscenarios);
        };
        // The third argument is left empty, so no check of the record is made. The fourth is the
        // creator used when a stored window is read.
        m->RegistrarCreador(
            tvGraficadorEscenarios, [ventana] { return ventana('N'); }, {},
            [ventana] { return ventana('L'); });
        m->SetDatos(&FProyecto.Datos);
        return m;
    };
    auto m = nuevo();
    m->CrearFormGraficadorEscenarios("", "");
    auto leido = nuevo();
    ASSERT_TRUE(Cargar(*leido, Guardar(*m)));
    EXPECT_EQ(leido->NumVentanas(), 1);
    // One N for the new window and one L for the loaded one. Saving makes no window, and loading
    // does not call the creator for new ones first.
    EXPECT_EQ(hechas, "NL");
}
