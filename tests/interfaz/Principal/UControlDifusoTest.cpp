// A fuzzy controller, through the real main window: two inputs and a fuzzy element drawn and
// linked, its system built in the fuzzy editor (two inputs, one output, nine rules), run,
// saved, opened again and run again; every run gives the values of the same system built
// without windows. It goes on to make the shipped example: a dashboard (two labels, a track, a
// button and a dial) and a graph window.
#include "ApoyoPrimeraHora.h"

#include "Animador/Componentes/Boton/UButtonAnim.h"
#include "Animador/Componentes/Dial/UDialAnim.h"
#include "Animador/Componentes/Etiqueta/UEtiquetaAnim.h"
#include "Animador/Componentes/track/UDCTrackBar.h"
#include "Animador/Componentes/track/UTrackAnim.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Comunes/UMAS.h"
#include "Comunes/UUtilidades.h"
#include "Fis/UFIS.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Motor/UCondicionesAnimador.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

const TLugar kLugares[] = {
    {"Temp", TTipoElemento::Auxiliar, {120, 120}},
    {"Humedad", TTipoElemento::Auxiliar, {120, 320}},
    {"Control", TTipoElemento::FIS, {420, 220}},
};
const std::map<std::string, std::string> kEcuaciones = {
    {"Temp", "10 + 8*T"},
    {"Humedad", "90 - 7*T"},
};
const TSistemaDosEntradas kSistema{"Temp", "Humedad", "VALVULA"};
const std::vector<std::string> kSeries = {"Temp", "Humedad", "Control_VALVULA"};
constexpr double kFin = 10;

class UControlDifuso : public TPrimeraHoraBase {
protected:
    /// The whole system, as a modeller builds it in the editor, and accepted.
    static void ConstruirEnElEditor(TFormContenedorEditorFis& W)
    {
        kSistema.ConstruirEnElEditor(W);
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgPasoAPaso);
        QTest::mouseClick(W.BBAceptar, Qt::LeftButton);
    }
    /// Each recorded output equals the directly built system's output for the recorded inputs.
    static void IgualAlSistemaDirecto(const std::map<std::string, std::vector<double>>& Corrida)
    {
        TFIS directo;
        kSistema.ConstruirDirecto(directo);
        const std::vector<double>& temp = Corrida.at("Temp");
        const std::vector<double>& humedad = Corrida.at("Humedad");
        const std::vector<double>& valvula = Corrida.at("Control_VALVULA");
        ASSERT_EQ(temp.size(), size_t(kFin) + 1);
        ASSERT_EQ(valvula.size(), temp.size());
        for (size_t k = 0; k < temp.size(); ++k) {
            TListaUnidad s;
            ASSERT_TRUE(directo.Evaluar({"TEMP", "HUMEDAD"}, {temp[k], humedad[k]}, s));
            EXPECT_NEAR(valvula[k], s.Get(0).valor(), 1e-9) << "T = " << k;
        }
    }
};

TEST_F(UControlDifuso, ConstruidoEnElEditorCorreComoElSistemaDirectoTambienReabierto)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Activar(Forrester().Ventana());
    Forrester().Ventana()->showMaximized();
    for (const TLugar& l : kLugares)
        ASSERT_NE(Dibujar(l.Tipo, l.Punto, l.Nombre), nullptr) << l.Nombre;
    ASSERT_TRUE(Enlazar("Temp", "Control"));
    ASSERT_TRUE(Enlazar("Humedad", "Control"));
    for (const auto& [nombre, definicion] : kEcuaciones)
        EXPECT_TRUE(Definir(E(nombre), definicion)) << nombre;

    // The element dialog's "&FIS" opens the editor; its OK makes the output element.
    bool editado = false;
    ResponderModal<TFormContenedorEditorFis>([&](TFormContenedorEditorFis& w) {
        editado = true;
        ConstruirEnElEditor(w);
    });
    ResponderModal<TFormPropiedadesElemento>([](TFormPropiedadesElemento& d) {
        QTest::mouseClick(d.BBFis, Qt::LeftButton);
        d.reject();
    });
    const QPoint c = Centro(E("Control"));
    Clic(c);
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, c);
    ASSERT_TRUE(editado);
    auto* control = dynamic_cast<TFisDinamico*>(E("Control"));
    ASSERT_NE(control, nullptr);
    TFIS& sistema = *control->ComponenteFIS();
    ASSERT_EQ(sistema.BaseDeReglas().Count(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(sistema.BaseDeReglas().getElemento(k)->DefinicionRegla(),
                  kSistema.Regla(k / 3, k % 3));
    ASSERT_NE(control->ElementosDeSalida(), nullptr);
    EXPECT_EQ(control->ElementosDeSalida()->ObtenerListaElementos(false),
              std::vector<std::string>{"Control_VALVULA"});
    EXPECT_TRUE(control->ElemOk());
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    const auto corrida = Correr(Datos(), kSeries, kFin);
    ASSERT_FALSE(corrida.empty());
    IgualAlSistemaDirecto(corrida);
    EXPECT_NE(corrida.at("Control_VALVULA").front(), corrida.at("Control_VALVULA").back());

    Dialogos.NombresGuardar = {Ruta("control_difuso.trm")};
    Ventana->Accion("Guardarproyecto1")->trigger();
    ASSERT_TRUE(std::filesystem::exists(Ruta("control_difuso.trm")));
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    auto* reabierto = dynamic_cast<TFisDinamico*>(E("Control"));
    ASSERT_NE(reabierto, nullptr);
    EXPECT_EQ(reabierto->ComponenteFIS()->BaseDeReglas().Count(), 9);
    const auto otra = Correr(Datos(), kSeries, kFin);
    ASSERT_FALSE(otra.empty());
    EXPECT_EQ(otra, corrida);
    IgualAlSistemaDirecto(otra);

    // The shipped example goes on from here: a parameter sets the base temperature, a designed
    // window shows the temperature and the valve in two labels, and a graph window draws the
    // three series.
    ASSERT_NE(Dibujar(TTipoElemento::Parametro, {320, 60}, "Base"), nullptr);
    ASSERT_TRUE(Enlazar("Base", "Temp"));
    EXPECT_TRUE(Definir(E("Base"), "10"));
    EXPECT_TRUE(Definir(E("Temp"), "Base + 8*T"));
    const int antes = Resultados()->Manejador().NumVentanas();
    Ventana->Accion("NuevoAnimador1")->trigger();
    ASSERT_EQ(Resultados()->Manejador().NumVentanas(), antes + 1);
    auto* tablero =
        dynamic_cast<TFormAnimadorDisenable*>(Resultados()->Manejador().Ventana(antes));
    ASSERT_NE(tablero, nullptr);
    Ventana->Activar(tablero);
    ASSERT_TRUE(PonerCondiciones(kFin));
    tablero->parentWidget()->resize(760, 520);
    Banda(*tablero, BtEtiqueta, {20, 20}, {320, 60});
    Banda(*tablero, BtEtiqueta, {20, 100}, {320, 140});
    const QList<TEtiquetaAnim*> etiquetas = tablero->Panel()->findChildren<TEtiquetaAnim*>();
    ASSERT_EQ(etiquetas.size(), 2);
    ASSERT_EQ(tablero->AnimadorDisenable().NumControles(), 2);
    const char* const muestran[] = {"TEMP", "CONTROL_VALVULA"};
    const char* const textos[] = {"Temperatura", "Valvula"};
    for (int i = 0; i < 2; ++i) {
        etiquetas[i]->SetTexto(textos[i]);
        etiquetas[i]->SetNomVariable(muestran[i]);
        etiquetas[i]->SetVerNombre(true);
        etiquetas[i]->SetVerValor(true);
    }
    // A track that sets the base temperature (0 to 20, which keeps it within the sets), a
    // button that pauses the run and a dial on the temperature.
    // Below the labels and right of them, clear of their text at a large font.
    Banda(*tablero, BtTrack, {20, 180}, {320, 240});
    Banda(*tablero, BtBoton, {20, 270}, {140, 310});
    Banda(*tablero, BtDial, {380, 160}, {580, 340});
    ASSERT_EQ(tablero->AnimadorDisenable().NumControles(), 5);
    auto* track = tablero->Panel()->findChild<TTrackAnim*>();
    auto* boton = tablero->Panel()->findChild<TButtonAnim*>();
    auto* dial = tablero->Panel()->findChild<TDialAnim*>();
    ASSERT_TRUE(track && boton && dial);
    track->SetNomVariable("BASE");
    track->AplicarRango(0, 20);
    track->Track()->Float().SetPasos(40);
    boton->SetAccion(abPausar);
    boton->SetCaption("Pausa");
    dial->SetNomVariable("TEMP");
    dial->AplicarRango(0, 100);
    // Slow enough to watch, and to pause and take the track: a point every 0.1, the slowest
    // speed (eight seconds a run).
    TCondicionesAnimador lento;
    lento.Asignar(*tablero->Condiciones());
    lento.CondicionesSimulacion().SetPasoGrabacion(0.1);
    lento.CondicionesAnimacion().SetVelocidad(0);
    tablero->SetCondiciones(lento);
    ASSERT_NE(NuevoGraficador(kSeries, kFin), nullptr);
    ResponderModal<TFormAdministracion>([](TFormAdministracion& d) {
        d.findChild<QLineEdit*>(QStringLiteral("ETitulo"))->setText(QStringLiteral("Control difuso"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")), Qt::LeftButton);
    });
    Ventana->Accion("Administracin1")->trigger();
    EXPECT_EQ(Datos().Administracion().Titulo, "Control difuso");
    const auto conBase = Correr(Datos(), kSeries, kFin);
    ASSERT_FALSE(conBase.empty());
    EXPECT_EQ(conBase, corrida);
    Mensajes.Textos.clear();
    // The graph window made after it left the dashboard's frame as it was sized: the example
    // is saved with a frame that shows every control.
    EXPECT_EQ(tablero->parentWidget()->size(), QSize(760, 520));
    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    GuardarEjemplo("control_difuso.trm");

    // Run with the same conditions (at full speed), the dashboard's label follows the valve to
    // its last value.
    lento.CondicionesAnimacion().SetVelocidad(10);
    tablero->SetCondiciones(lento);
    Ventana->Activar(tablero);
    Ventana->Accion("Ejecutar1")->trigger();
    ASSERT_NE(tablero->Animador().Motor(), nullptr);
    EsperarEstado(*tablero->Animador().Motor(), esParado);
    InvocadorPrincipal().AtenderPendientes();
    EXPECT_EQ(etiquetas[1]->text().toStdString(),
              "Valvula = " + FormatoGeneral7(conBase.at("Control_VALVULA").back()));
}

} // namespace
