/*
 * Checks how the controls of a results window are stored and rebuilt, and how the animator that
 * designs them ties them to its model. A control list reads a block of records and asks a factory
 * for each control; a record of a known kind that can't be built or read stays in its place as
 * bytes and is written back unchanged. The second half uses a fixture with a project, a factory
 * and an animator, and checks that a connected control shares the animator's variables, state and
 * message receiver. It also saves an animator and loads the record into another one.
 */
#include "Animador/UManejadorComponentes.h"

#include "Animador/Componentes/Imagen/UImagenAnimBase.h"
#include "Animador/Componentes/Resultados/UGraficaBase.h"
#include "Animador/Componentes/Resultados/UTablaBase.h"
#include "Animador/UAnimadorDisenable.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UHiloEvento.h"
#include "Motor/UMotorTarvesino.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using TFabricaPrueba = TManejadorComponentesMemoria;

/// A factory that does not make tracks and buttons: their records are kept as bytes, as those of
/// any kind a program does not make.
class TFabricaSinTrackNiBoton : public TManejadorComponentesMemoria {
public:
    TObjeto* CrearControl(TTipoControl Tipo, int32_t PosX, int32_t PosY, int32_t Ancho,
                          int32_t Alto) override
    {
        // A null result tells the list that this kind is not made here, and the list then keeps
        // the record as a TControlGuardado.
        if (Tipo == tcTrack || Tipo == tcBoton)
            return nullptr;
        return TManejadorComponentesMemoria::CrearControl(Tipo, PosX, PosY, Ancho, Alto);
    }
};

/// A block written entry by entry: kind code and record bytes.
std::vector<uint8_t> Bloque(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& Entradas)
{
    TDatosEnMemoria indice, datos, s;
    indice.EscribirEntero(static_cast<int32_t>(Entradas.size()));
    for (const auto& [tipo, bytes] : Entradas) {
        // The position before the record is written is its offset in the data part. After a first
        // record of 20 bytes, the second entry gets offset 20. Each index entry is offset, kind
        // and length, 12 bytes in all.
        indice.EscribirEntero(static_cast<int32_t>(datos.Position()));
        indice.EscribirEntero(tipo);
        indice.EscribirEntero(static_cast<int32_t>(bytes.size()));
        datos.EscribirPuntero(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    // Both sizes go in front of the two parts, so the index starts at byte 8 of the block. With
    // one entry the index takes 4 + 12 = 16 bytes.
    s.EscribirEntero(static_cast<int32_t>(indice.Size()));
    s.EscribirEntero(static_cast<int32_t>(datos.Size()));
    s.EscribirPuntero(indice.Datos().data(), indice.Size());
    s.EscribirPuntero(datos.Datos().data(), datos.Size());
    return BytesDe(s);
}

std::vector<uint8_t> RegistroDe(IElementoAlmacenable& Control)
{
    TDatosEnMemoria s;
    // EXPECT is needed here, because a failed ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(Control.Guardar(s));
    return BytesDe(s);
}

} // namespace

TEST(UManejadorComponentes, UnControlNuevoSeNombraPorSuTipoYLosHijosDelContenedor)
{
    struct Caso {
        TTipoControl Tipo;
        int Hijos;
        std::set<std::string> Tomados;
        std::string Nombre;
    };
    // The name is the word of the kind plus the number of children plus one, so 3 children give
    // Etiqueta4. If that is taken, _1, _2 and so on are tried in turn. The taken "Etiqueta2" does
    // not disturb "Boton2", since whole names are compared.
    const Caso casos[] = {
        {tcEtiqueta, 3, {}, "Etiqueta4"},
        {tcEtiqueta, 3, {"Etiqueta4"}, "Etiqueta4_1"},
        {tcEtiqueta, 3, {"Etiqueta4", "Etiqueta4_1"}, "Etiqueta4_2"},
        {tcBoton, 1, {"Etiqueta2"}, "Boton2"},
        {tcGraficador, 0, {}, "Graficador1"},
        {tcImagen, 9, {}, "Imagen10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(NombreNuevoControl(c.Tipo, c.Hijos,
                                     [&c](const std::string& n) { return c.Tomados.count(n) > 0; }),
                  c.Nombre);
    }
    // Kinds without a word give an empty text and not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(PalabraTipo(tcNone), "");
    EXPECT_STREQ(PalabraTipo(static_cast<TTipoControl>(9)), "");
}

TEST(UManejadorComponentes, ElBloqueVuelveByteAByteConLosTiposQueNoSeConstruyen)
{
    TGraficaBase grafica;
    grafica.SetNombre("Grafica2");
    grafica.SetEjeX("NIVEL");
    TTablaBase tabla;
    tabla.SetNombre("Tabla3");
    // The factory refuses tracks, so these bytes are not interpreted and only have to come back
    // the same. The button further on has a record of zero bytes, which must keep its entry too.
    const std::vector<uint8_t> track = {17, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 9};
    const std::vector<uint8_t> bloque =
        Bloque({{tcGrafica, RegistroDe(grafica)}, {tcTrack, track}, {tcTabla, RegistroDe(tabla)},
                {tcBoton, {}}});

    // The factory is declared before the list, which holds a pointer to it, so it is destroyed
    // after the list.
    TFabricaSinTrackNiBoton fabrica;
    TListaControles lista(&fabrica);
    TDatosEnMemoria s;
    LlenarCon(s, bloque);
    ASSERT_TRUE(lista.Cargar(s));
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(lista.Count(), 4);
    EXPECT_EQ(dynamic_cast<TGraficaBase*>(lista.Get(0))->Nombre(), "Grafica2");
    EXPECT_EQ(dynamic_cast<TGraficaBase*>(lista.Get(0))->EjeX(), "NIVEL");
    EXPECT_EQ(dynamic_cast<TTablaBase*>(lista.Get(2))->Nombre(), "Tabla3");
    auto guardados = lista.ExtraerGuardados();
    // The track and the empty button are the two kept records, in the order of the block. The list
    // must still write its four entries after they have been extracted.
    ASSERT_EQ(guardados.size(), 2u);
    EXPECT_EQ(guardados[0]->Tipo(), tcTrack);
    EXPECT_EQ(guardados[0]->Registro(), track);

    TDatosEnMemoria escrito;
    ASSERT_TRUE(lista.Guardar(escrito));
    EXPECT_EQ(BytesDe(escrito), bloque);
}

TEST(UManejadorComponentes, LosCodigosFueraDeUnoAOchoSeSaltan)
{
    TTablaBase tabla;
    tabla.SetNombre("Tabla1");
    TFabricaPrueba fabrica;
    TListaControles lista(&fabrica);
    TDatosEnMemoria s;
    // Codes 0, 9 and -1 are no control kinds, so their entries are dropped and the load still
    // succeeds. This differs from a known kind that the factory does not make, whose bytes are
    // kept.
    LlenarCon(s, Bloque({{0, {1, 2}}, {tcTabla, RegistroDe(tabla)}, {9, {3}}, {-1, {}}}));
    ASSERT_TRUE(lista.Cargar(s));
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(dynamic_cast<TTablaBase*>(lista.Get(0))->Nombre(), "Tabla1");
}

TEST(UManejadorComponentes, UnBloqueDanadoSeRechazaSinLeerMasAllaDeEl)
{
    TTablaBase tabla;
    tabla.SetNombre("Tabla1");
    const std::vector<uint8_t> buena = RegistroDe(tabla);
    const std::vector<uint8_t> cola = {0xAA, 0xBB};

    struct Caso {
        const char* Nombre;
        std::vector<uint8_t> Bloque;
        int Leidos;         // controls made before the failure
        int64_t Despues;    // where the stream stands after, counted from the block's start
    };
    std::vector<uint8_t> indiceLargo = Bloque({{tcTabla, buena}});
    // The first four bytes hold the size of the index. Changing the low one turns 16 into 127, and
    // the block is refused with the stream still at its start.
    indiceLargo[0] = 0x7F; // an index longer than the stream
    std::vector<uint8_t> fueraDeDatos = Bloque({{tcTabla, buena}});
    // Eight bytes of sizes and four of count come before the first entry, so byte 12 is the low
    // byte of its offset, which goes from 0 to 80.
    fueraDeDatos[8 + 4] = 0x50; // the first record's offset past the data
    std::vector<uint8_t> cuentaEnorme = Bloque({});
    // Byte 11 is the top byte of the count, so zero entries become 0x7F000000, over two thousand
    // million, in an index that has room for none.
    cuentaEnorme[8 + 3] = 0x7F;
    const Caso casos[] = {
        {"indice largo", indiceLargo, 0, 0},
        {"registro fuera de los datos", fueraDeDatos, 0, static_cast<int64_t>(fueraDeDatos.size())},
        {"cuenta enorme", cuentaEnorme, 0, static_cast<int64_t>(cuentaEnorme.size())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TFabricaPrueba fabrica;
        TListaControles lista(&fabrica);
        std::vector<uint8_t> bytes = c.Bloque;
        // Two foreign bytes follow the block. A reader that went past its end would leave the
        // stream in them, and the position check would show it.
        bytes.insert(bytes.end(), cola.begin(), cola.end());
        TDatosEnMemoria s;
        LlenarCon(s, bytes);
        EXPECT_FALSE(lista.Cargar(s));
        EXPECT_EQ(lista.Count(), c.Leidos);
        const int64_t despues = c.Despues < 0 ? static_cast<int64_t>(c.Bloque.size()) : c.Despues;
        EXPECT_EQ(s.Position(), despues);
    }
}

TEST(UManejadorComponentes, UnRegistroIlegibleQuedaComoBytesEnSuLugarYLosDemasSeLeen)
{
    TTablaBase tabla;
    tabla.SetNombre("Tabla1");
    const std::vector<uint8_t> buena = RegistroDe(tabla);
    std::vector<uint8_t> corta = buena;
    corta.resize(12); // the name and part of the place
    std::vector<uint8_t> larga = buena;
    larga.push_back(7); // a record that leaves bytes unread
    // One record ends too early and the other has a byte too many. Both count as damaged, because
    // a record must be used up exactly. The damage stays inside the one entry, since the index
    // tells where the next record starts.
    for (const std::vector<uint8_t>* danado : {&corta, &larga}) {
        SCOPED_TRACE(danado->size());
        const std::vector<uint8_t> bloque =
            Bloque({{tcTabla, buena}, {tcTabla, *danado}, {tcTabla, buena}});
        TFabricaPrueba fabrica;
        TListaControles lista(&fabrica);
        TDatosEnMemoria s;
        LlenarCon(s, bloque);
        // The load returns true in spite of the damaged record; Danados is what tells the caller
        // about it.
        ASSERT_TRUE(lista.Cargar(s));
        EXPECT_EQ(s.Position(), s.Size());
        EXPECT_EQ(lista.Danados(), 1);
        ASSERT_EQ(lista.Count(), 3);
        EXPECT_NE(dynamic_cast<TTablaBase*>(lista.Get(0)), nullptr);
        auto* guardado = dynamic_cast<TControlGuardado*>(lista.Get(1));
        ASSERT_NE(guardado, nullptr);
        EXPECT_EQ(guardado->Tipo(), tcTabla);
        EXPECT_EQ(guardado->Registro(), *danado);
        EXPECT_EQ(dynamic_cast<TTablaBase*>(lista.Get(2))->Nombre(), "Tabla1");
        TDatosEnMemoria escrito;
        ASSERT_TRUE(lista.Guardar(escrito));
        EXPECT_EQ(BytesDe(escrito), bloque);
        // A damaged record is handed over by the same call as one of a kind that is not made.
        auto guardados = lista.ExtraerGuardados();
        EXPECT_EQ(guardados.size(), 1u);
    }
}

namespace {

class UAnimadorDisenable : public ::testing::Test {
protected:
    void SetUp() override
    {
        FProyecto.Elemento("A", "T*2");
        FAnimador = std::make_unique<TAnimadorDisenable>();
        // The factory and the two handlers are in place before SetDatos hands over the project.
        FAnimador->SetManejadorComponentes(&FFabrica);
        FAnimador->SetOnActivarDisenador([this](bool v) { FDisenador.push_back(v); });
        FAnimador->SetOnMensaje([this](TMensaje& m) { FMensajes.push_back(m); });
        TCondiciones& c = FAnimador->Condiciones().CondicionesSimulacion();
        c.SetTiempoFinal(1000);
        FAnimador->SetDatos(&FProyecto.Datos);
    }
    void TearDown() override
    {
        // The animator ends first, then the pending calls are attended. The queue and the error
        // ring are shared by the whole process, so what stayed in them would reach the next test.
        FAnimador.reset();
        InvocadorPrincipal().AtenderPendientes();
        ReiniciarAnilloErrores();
    }
    TTablaBase* Tabla(const std::string& Nombre)
    {
        auto* t = dynamic_cast<TTablaBase*>(FFabrica.CrearControl(tcTabla, 0, 0, 10, 10));
        t->SetNombre(Nombre);
        FAnimador->ConectarControl(*t);
        return t;
    }

    // Members are destroyed from the last to the first, so the animator goes before the vectors
    // its handlers write to, the factory and the project.
    TPuertoMotores FPuerto;
    TProyectoMotores FProyecto;
    TFabricaPrueba FFabrica;
    std::vector<bool> FDisenador;
    std::vector<TMensaje> FMensajes;
    std::unique_ptr<TAnimadorDisenable> FAnimador;
};

} // namespace

TEST_F(UAnimadorDisenable, UnControlConectadoTomaListaEstadoYReceptor)
{
    // The state changes before the control exists, so the control has to take the current state
    // when it is connected and not just follow later changes.
    FAnimador->SetEstado(ecEjecucion);
    TTablaBase* t = Tabla("Tabla2");
    EXPECT_EQ(t->GetListaVariables(), FAnimador->Motor()->ListaElementos());
    EXPECT_EQ(t->Estado(), ecEjecucion);
    EXPECT_EQ(FAnimador->NumControles(), 1);
    // Connecting may send messages of its own; clearing them leaves the one from NotificarCambio
    // to be counted.
    FMensajes.clear();
    t->NotificarCambio();
    ASSERT_EQ(FMensajes.size(), 1u);
    EXPECT_EQ(FMensajes[0].IDMensaje, 5);
    FAnimador->SetEstado(ecDiseno);
    EXPECT_EQ(t->Estado(), ecDiseno);
    // The designer is switched off on entering execution and on again on returning to design, one
    // call for each change.
    EXPECT_EQ(FDisenador, (std::vector<bool>{false, true}));
    FAnimador->DesconectarControl(*t);
    EXPECT_EQ(FAnimador->NumControles(), 0);
}

TEST_F(UAnimadorDisenable, PasarAEstadoDeDisenoDetieneLaCorrida)
{
    Tabla("Tabla2");
    FAnimador->IniciarAnimacion();
    EXPECT_EQ(FAnimador->Estado(), ecEjecucion);
    EXPECT_EQ(FDisenador, (std::vector<bool>{false}));
    FAnimador->SetEstado(ecDiseno);
    // State 3 is the stopped one. The thread pointer is already null here, so the run has ended
    // when SetEstado returns and has not just been asked to end.
    EXPECT_EQ(FAnimador->EstadoSimulacion(), 3);
    EXPECT_EQ(FAnimador->Motor()->FHilo(), nullptr);
    EXPECT_EQ(FDisenador, (std::vector<bool>{false, true}));
}

TEST_F(UAnimadorDisenable, ElRegistroVuelveIgualConSusControles)
{
    Tabla("Tabla2");
    TDatosEnMemoria registro;
    ASSERT_TRUE(FAnimador->Guardar(registro));
    // Saving leaves the position at the end of the stream, so it has to go back before the other
    // animator reads.
    registro.SetPosition(0);
    TAnimadorDisenable otro;
    // The factory must be set before Cargar, which needs it to build the controls. The data comes
    // after the load, and the controls must be there once both are done.
    otro.SetManejadorComponentes(&FFabrica);
    ASSERT_TRUE(otro.Cargar(registro));
    EXPECT_EQ(registro.Position(), registro.Size());
    otro.SetDatos(&FProyecto.Datos);
    ASSERT_EQ(otro.NumControles(), 1);
    std::string nombre;
    otro.ParaCadaControl([&nombre](ICustomAnim& c) { nombre = c.Nombre(); });
    EXPECT_EQ(nombre, "Tabla2");
    TDatosEnMemoria otraVez;
    ASSERT_TRUE(otro.Guardar(otraVez));
    EXPECT_EQ(BytesDe(otraVez), BytesDe(registro));
}

TEST_F(UAnimadorDisenable, UnaImagenIlegibleSeConservaYLosDemasControlesSeLeen)
{
    Tabla("Tabla2");
    auto* imagen = dynamic_cast<TImagenAnimBase*>(FFabrica.CrearControl(tcImagen, 0, 0, 10, 10));
    // A bitmap of 2 by 1 pixels at 24 bits: a row takes 6 bytes, padded to 8, and with 14 + 40
    // bytes of headers the file has 62. The resize adds the missing bytes as zeros.
    std::vector<uint8_t> bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                40,  0,   0,  0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    bmp.resize(62, 0);
    ASSERT_TRUE(imagen->PonerBmp(bmp));
    imagen->SetNombre("Imagen3");
    FAnimador->ConectarControl(*imagen);
    Tabla("Tabla4");
    TDatosEnMemoria registro;
    ASSERT_TRUE(FAnimador->Guardar(registro));
    // The picture's height made twice what its pixels hold.
    std::vector<uint8_t> danado = BytesDe(registro);
    const auto bm = std::search(danado.begin(), danado.end(), bmp.begin(), bmp.begin() + 14);
    ASSERT_NE(bm, danado.end());
    // Byte 22 of a bitmap is the low byte of its height. With height 2 the pixels would need 16
    // bytes and there are 8, so the picture can't be read although the record around it is whole.
    bm[22] = 2;
    TDatosEnMemoria s;
    LlenarCon(s, danado);
    TAnimadorDisenable otro;
    otro.SetManejadorComponentes(&FFabrica);
    ASSERT_TRUE(otro.Cargar(s));
    EXPECT_EQ(s.Position(), s.Size());
    otro.SetDatos(&FProyecto.Datos);
    std::vector<std::string> nombres;
    otro.ParaCadaControl([&nombres](ICustomAnim& c) { nombres.push_back(c.Nombre()); });
    // The unreadable image keeps its place between the tables but answers with an empty name, as
    // its record is held as bytes.
    EXPECT_EQ(nombres, (std::vector<std::string>{"Tabla2", "", "Tabla4"}));
    const std::vector<std::string> textos = FPuerto.Textos();
    ASSERT_EQ(textos.size(), 1u);
    // The check is on the start of the text, so details may follow the text of message 1053.
    EXPECT_EQ(textos[0].rfind(TextoMensaje(1053), 0), 0u);
    TDatosEnMemoria otraVez;
    ASSERT_TRUE(otro.Guardar(otraVez));
    EXPECT_EQ(BytesDe(otraVez), danado);
}
