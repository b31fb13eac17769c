// The second example, through the real main window: a small supply chain (a factory's stock,
// goods in transit through a material delay, a shop's stock) drawn with the mouse, given a
// second scenario with the scenario dialog, saved, opened again and run in both scenarios.
#include "ApoyoPrimeraHora.h"

#include "../../nucleo/Editor/ApoyoOrdenes.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UFormEditarEscenarios.h"
#include "Editor/UModeloTexto.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The model, as the modeller types it. The output flow of the delay takes no equation.
const std::map<std::string, std::string> kEcuaciones = {
    {"Fabrica", "200"},
    {"Tienda", "60"},
    {"TasaProduccion", "20"},
    {"Demanda", "15"},
    {"StockDeseado", "60"},
    {"TiempoAjuste", "4"},
    {"Pedidos", "MAX(0, Demanda+(StockDeseado-Tienda)/TiempoAjuste)"},
    {"Produccion", "TasaProduccion"},
    {"Envios", "MIN(Pedidos, Fabrica)"},
    {"Transito", "RETARDOMAT(3, 3, 15)"},
    {"Ventas", "MIN(Demanda, Tienda)"},
};

// The other scenario: demand and production both higher.
const std::map<std::string, std::string> kDemandaAlta = {
    {"Demanda", "25"},
    {"TasaProduccion", "30"},
};
const char* const kNombreDemandaAlta = "Demanda Alta";

// Where each element sits.
const TLugar kLugares[] = {
    {"Fabrica", TTipoElemento::Nivel, {200, 160}},
    {"Transito", TTipoElemento::RetardoMaterial, {440, 160}},
    {"Tienda", TTipoElemento::Nivel, {700, 160}},
    {"TasaProduccion", TTipoElemento::Parametro, {60, 290}},
    {"Pedidos", TTipoElemento::Auxiliar, {560, 300}},
    {"StockDeseado", TTipoElemento::Parametro, {720, 400}},
    {"TiempoAjuste", TTipoElemento::Parametro, {420, 410}},
    {"Demanda", TTipoElemento::Parametro, {880, 300}},
};

// Who feeds whom through a link.
const std::pair<const char*, const char*> kEnlaces[] = {
    {"TasaProduccion", "Produccion"}, {"Fabrica", "Envios"},     {"Pedidos", "Envios"},
    {"Demanda", "Pedidos"},           {"StockDeseado", "Pedidos"}, {"TiempoAjuste", "Pedidos"},
    {"Tienda", "Pedidos"},            {"Demanda", "Ventas"},     {"Tienda", "Ventas"},
};

const std::vector<std::string> kSeries = {"Fabrica", "Tienda", "Envios", "Entregas", "Ventas"};
constexpr double kFin = 40;

std::map<std::string, std::vector<double>> Correr(TDatosProyecto& Datos,
                                                  const std::string& Escenario = {})
{
    return ::Correr(Datos, kSeries, kFin, Escenario);
}

/// The same model built directly, with no window, the parameters of Cambios replaced.
std::unique_ptr<TProyectoOrdenes> ModeloDirecto(const std::map<std::string, std::string>& Cambios)
{
    auto ecuacion = [&](const std::string& Nombre) {
        const auto c = Cambios.find(Nombre);
        return c != Cambios.end() ? c->second : kEcuaciones.at(Nombre);
    };
    auto p = std::make_unique<TProyectoOrdenes>();
    std::map<std::string, TElemento*> e;
    for (const TLugar& l : kLugares)
        e[l.Nombre] = p->Elemento(l.Tipo, l.Nombre, l.Punto.x(), l.Punto.y(), ecuacion(l.Nombre));
    e["Produccion"] = p->Flujo("Produccion", nullptr, e["Fabrica"], 40, 200, 175,
                               ecuacion("Produccion"));
    e["Envios"] = p->Flujo("Envios", e["Fabrica"], e["Transito"], 200, 440, 175, ecuacion("Envios"));
    e["Ventas"] = p->Flujo("Ventas", e["Tienda"], nullptr, 700, 900, 175, ecuacion("Ventas"));
    auto* transito = dynamic_cast<TRetardoMaterial*>(e["Transito"]);
    auto* tienda = dynamic_cast<TNivelDinamico*>(e["Tienda"]);
    auto* entregas = new TFlujoSalidaRM(440, 175, transito, "Entregas");
    transito->SetFlujoSalida(entregas);
    transito->InsOrigFlow(entregas);
    entregas->SetOrigen(transito, {440, 175});
    entregas->SetDestino(tienda, {700, 175});
    entregas->ArregloVisual();
    tienda->InsDestFlow(entregas);
    p->Datos->ListaElementos()->Add(entregas);
    for (const auto& [o, d] : kEnlaces)
        p->Enlace(e.at(o), e.at(d));
    return p;
}

class UCadenaSuministro : public TPrimeraHoraBase {
protected:
    /// Both scenarios run to the values of the model built directly with their parameters;
    /// both are offered for runs in the simulation toolbar.
    void CorrerAmbosEscenarios()
    {
        auto* simulacion = Ventana->findChild<QComboBox*>("CBEscenario");
        ASSERT_NE(simulacion, nullptr);
        EXPECT_GE(simulacion->findText(QString::fromLatin1(kNombreDemandaAlta)), 0);
        const auto base = Correr(Datos(), kNombreEscenarioPorDefecto);
        const auto alta = Correr(Datos(), kNombreDemandaAlta);
        const auto esperadoBase = Correr(*ModeloDirecto({})->Datos);
        const auto esperadoAlta = Correr(*ModeloDirecto(kDemandaAlta)->Datos);
        ASSERT_FALSE(esperadoBase.empty());
        for (const std::string& n : kSeries) {
            SCOPED_TRACE(n);
            ASSERT_EQ(base.count(n), 1u);
            ASSERT_EQ(base.at(n).size(), size_t(kFin) + 1);
            EXPECT_EQ(base.at(n), esperadoBase.at(n));
            ASSERT_EQ(alta.count(n), 1u);
            EXPECT_EQ(alta.at(n), esperadoAlta.at(n));
        }
        // What goes into transit comes out three units later, smoothed: the shop is first
        // supplied from the goods already on their way, and settles near its target.
        EXPECT_EQ(base.at("Entregas").front(), 15);
        EXPECT_NEAR(base.at("Tienda").back(), 60, 1);
        EXPECT_NEAR(base.at("Ventas").back(), 15, 1e-9);
        // With the higher demand the shop sells more and the factory's stock grows slower.
        EXPECT_NEAR(alta.at("Ventas").back(), 25, 0.5);
        EXPECT_LT(alta.at("Fabrica").back(), base.at("Fabrica").back());
    }
};

TEST_F(UCadenaSuministro, DibujarConRetardoMaterialYEscenarioGuardarReabrirYCorrer)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Activar(Forrester().Ventana());
    Forrester().Ventana()->showMaximized();
    ResponderModal<TFormAdministracion>([](TFormAdministracion& d) {
        d.findChild<QLineEdit*>(QStringLiteral("ETitulo"))->setText(QStringLiteral("Cadena de suministro"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")), Qt::LeftButton);
    });
    Ventana->Accion("Administracin1")->trigger();
    EXPECT_EQ(Datos().Administracion().Titulo, "Cadena de suministro");

    // The stocks, the delay (which comes with its output flow), parameters and the auxiliary.
    for (const TLugar& l : kLugares)
        ASSERT_NE(Dibujar(l.Tipo, l.Punto, l.Nombre,
                          l.Tipo == TTipoElemento::RetardoMaterial ? 2 : 1),
                  nullptr);
    auto* transito = dynamic_cast<TRetardoMaterial*>(E("Transito"));
    ASSERT_NE(transito, nullptr);
    TFlujo* entregas = transito->FlujoSalida();
    ASSERT_NE(entregas, nullptr);
    ASSERT_TRUE(Editor().ManejadorElementos()->CambiarNombre(entregas, "Entregas"));
    EXPECT_EQ(entregas->Canal().Destino(), nullptr);

    // The flows: production from a cloud, shipments from the factory into transit, sales
    // from the shop to a cloud; the delay's output end dragged from its cloud onto the shop.
    ASSERT_NE(DibujarFlujo({40, Centro(E("Fabrica")).y()}, Centro(E("Fabrica")), "Produccion"), nullptr);
    ASSERT_NE(DibujarFlujo(Centro(E("Fabrica")), Centro(E("Transito")), "Envios"), nullptr);
    ASSERT_NE(DibujarFlujo(Centro(E("Tienda")), {900, Centro(E("Tienda")).y()}, "Ventas"), nullptr);
    TNube& canal = entregas->Canal();
    Clic({canal.PDest.X - 20, canal.PDest.Y});
    const QPoint extremo(canal.RSDest.Left + canal.RSDest.Right / 2,
                         canal.RSDest.Top + canal.RSDest.Bottom / 2);
    QTest::mousePress(Lienzo(), Qt::LeftButton, {}, extremo);
    ASSERT_EQ(Editor().Estado(), TEstadoRaton::erCambiandoTamanoFlujo);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(Lienzo(), extremo + (Centro(E("Tienda")) - extremo) * i / 4);
    QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, Centro(E("Tienda")));
    EXPECT_EQ(canal.Origen(), E("Transito"));
    EXPECT_EQ(canal.Destino(), E("Tienda"));
    auto* envios = dynamic_cast<TFlujo*>(E("Envios"));
    ASSERT_NE(envios, nullptr);
    EXPECT_EQ(envios->Canal().Origen(), E("Fabrica"));
    EXPECT_EQ(envios->Canal().Destino(), E("Transito"));
    for (const auto& [o, d] : kEnlaces)
        ASSERT_TRUE(Enlazar(o, d)) << o << " -> " << d;
    EXPECT_EQ(Datos().ListaElementos()->Count(), 12);

    // Every equation through the element dialog; the output flow is valid once its delay is.
    for (const auto& [nombre, definicion] : kEcuaciones)
        EXPECT_TRUE(Definir(E(nombre), definicion)) << nombre;
    EXPECT_TRUE(E("Entregas")->ElemOk());

    // A second scenario from the scenario dialog; the dialog leaves it in use, so the new
    // values typed now belong to it alone.
    CrearEscenario(QString::fromLatin1(kNombreDemandaAlta));
    ASSERT_EQ(Datos().ListaEscenarios()->Count(), 2);
    ASSERT_EQ(Editor().EscenarioActual(), kNombreDemandaAlta);
    ASSERT_NE(ComboEscenario(), nullptr);
    EXPECT_EQ(ComboEscenario()->count(), 2);
    for (const auto& [nombre, definicion] : kDemandaAlta)
        EXPECT_TRUE(Definir(E(nombre), definicion)) << nombre;
    ElegirEscenario(QString::fromLatin1(kNombreEscenarioPorDefecto));
    EXPECT_EQ(E("Demanda")->Definicion(), "15");
    ElegirEscenario(QString::fromLatin1(kNombreDemandaAlta));
    EXPECT_EQ(E("Demanda")->Definicion(), "25");
    EXPECT_EQ(E("Pedidos")->Definicion(), kEcuaciones.at("Pedidos"));
    ElegirEscenario(QString::fromLatin1(kNombreEscenarioPorDefecto));
    for (int i = 0; i < Datos().ListaEscenarios()->Count(); ++i)
        EXPECT_TRUE(Datos().ListaEscenarios()->Get(i)->EsValido()) << i;

    CorrerAmbosEscenarios();

    // Save, close, open again from the recent files: the same model, both scenarios, the same
    // runs.
    const std::string texto = ModeloComoTexto(*Datos().ListaElementos());
    Dialogos.NombresGuardar = {Ruta("cadena_suministro.trm")};
    Ventana->Accion("Guardarproyecto1")->trigger();
    ASSERT_TRUE(std::filesystem::exists(Ruta("cadena_suministro.trm")));
    std::map<std::string, QPoint> lugares;
    for (const auto& [nombre, definicion] : kEcuaciones)
        lugares[nombre] = Centro(E(nombre));
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(ModeloComoTexto(*Datos().ListaElementos()), texto);
    for (const auto& [nombre, punto] : lugares) {
        ASSERT_NE(E(nombre), nullptr) << nombre;
        EXPECT_EQ(Centro(E(nombre)), punto) << nombre;
        EXPECT_TRUE(E(nombre)->ElemOk()) << nombre;
    }
    auto* abierto = dynamic_cast<TRetardoMaterial*>(E("Transito"));
    ASSERT_NE(abierto, nullptr);
    ASSERT_EQ(abierto->FlujoSalida(), E("Entregas"));
    EXPECT_EQ(abierto->FlujoSalida()->Canal().Destino(), E("Tienda"));
    EXPECT_EQ(Datos().ListaLinea()->Count(), int(std::size(kEnlaces)));
    ASSERT_EQ(Datos().ListaEscenarios()->Count(), 2);
    ASSERT_NE(ComboEscenario(), nullptr);
    EXPECT_EQ(ComboEscenario()->count(), 2);
    CorrerAmbosEscenarios();

    // The example ships with a graph window ready to run over the same span.
    ASSERT_NE(NuevoGraficador({"Fabrica", "Tienda", "Ventas"}, kFin), nullptr);
    Mensajes.Textos.clear();
    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    GuardarEjemplo("cadena_suministro.trm");
}

TEST_F(UCadenaSuministro, CadaListaDeEscenariosDiceParaQueEs)
{
    const std::filesystem::path archivo = Ruta("ejemplo.trm");
    std::filesystem::copy_file(RutaDatos("../../ejemplos/cadena_suministro.trm"), archivo);
    Ventana->AbrirArchivo(archivo);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    TManejadorProyectos& manejador = Ventana->Tarvesino();
    auto* corrida = Ventana->findChild<QComboBox*>("CBEscenario");
    ASSERT_NE(corrida, nullptr);
    ASSERT_NE(ComboEscenario(), nullptr);
    // Each list has its words beside it, in its own tool bar.
    struct Caso {
        QComboBox* Combo;
        const char* Rotulo;
    };
    for (const Caso& c : {Caso{ComboEscenario(), "Escenario mostrado:"},
                          Caso{corrida, "Escenario de la corrida:"}}) {
        auto* rotulo = Ventana->findChild<QLabel*>(c.Combo->objectName() + "Rotulo");
        ASSERT_NE(rotulo, nullptr) << c.Rotulo;
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.Rotulo));
        EXPECT_EQ(rotulo->buddy(), c.Combo);
        EXPECT_EQ(rotulo->parentWidget(), c.Combo->parentWidget());
        EXPECT_FALSE(c.Combo->toolTip().isEmpty());
        EXPECT_NE(c.Combo->accessibleName(), ComboEscenario() == c.Combo
                                                 ? corrida->accessibleName()
                                                 : ComboEscenario()->accessibleName());
    }
    // The run's list is the active results window's scenario; the first time it shows, it
    // takes the scenario the diagram shows then.
    const QString porDefecto = QString::fromLatin1(kNombreEscenarioPorDefecto);
    const QString alta = QString::fromLatin1(kNombreDemandaAlta);
    const auto escenarioCorrida = [&] {
        return QString::fromStdString(manejador.EscenarioActualAnimador()).toUpper();
    };
    QWidget* diagrama = Forrester().Ventana();
    Ventana->Accion("NuevaVentana1")->trigger();
    QWidget* resultados = Ventana->VentanaActiva();
    ASSERT_NE(resultados, diagrama);
    ASSERT_EQ(Ventana->TipoVentana(), 1);
    EXPECT_TRUE(Ventana->BarraHerramientas("TBrSimulacion")->isVisible());
    EXPECT_EQ(escenarioCorrida(), porDefecto.toUpper());
    EXPECT_EQ(corrida->currentText(), porDefecto);

    // Showing the other scenario's equations leaves the run's scenario alone...
    Ventana->Activar(diagrama);
    ElegirEscenario(alta);
    Ventana->Activar(resultados);
    EXPECT_EQ(escenarioCorrida(), porDefecto.toUpper());
    EXPECT_EQ(corrida->currentText(), porDefecto);
    // ... and choosing the run's scenario leaves the diagram alone.
    Ventana->Activar(diagrama);
    ElegirEscenario(porDefecto);
    Ventana->Activar(resultados);
    corrida->setCurrentIndex(corrida->findText(alta));
    EXPECT_EQ(escenarioCorrida(), alta.toUpper());
    Ventana->Activar(diagrama);
    EXPECT_EQ(Editor().EscenarioActual(), kNombreEscenarioPorDefecto);
    EXPECT_EQ(ComboEscenario()->currentText(), porDefecto);
    Ventana->Activar(resultados);
    EXPECT_EQ(escenarioCorrida(), alta.toUpper());
    EXPECT_EQ(corrida->currentText(), alta);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

TEST_F(UCadenaSuministro, UnaVentanaDeEscenariosNoTomaElEscenarioDeLaCorrida)
{
    const std::filesystem::path archivo = Ruta("ejemplo.trm");
    std::filesystem::copy_file(RutaDatos("../../ejemplos/cadena_suministro.trm"), archivo);
    Ventana->AbrirArchivo(archivo);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Ventana.get()));
    auto* corrida = Ventana->findChild<QComboBox*>("CBEscenario");
    ASSERT_NE(corrida, nullptr);
    QWidget* graficador = Ventana->VentanaActiva();
    ASSERT_NE(graficador, nullptr);
    ASSERT_EQ(Ventana->TipoVentana(), 1);
    const QString ayudaCorrida = corrida->toolTip();
    EXPECT_TRUE(corrida->isEnabled());

    Ventana->Accion("VariaciondeEscenarios1")->trigger();
    QWidget* escenarios = Ventana->VentanaActiva();
    ASSERT_NE(escenarios, graficador);
    Ventana->Accion("VariaciondeParmetros1")->trigger();
    QWidget* parametros = Ventana->VentanaActiva();
    ASSERT_NE(parametros, escenarios);

    // Which window is in front decides; the list says why when it cannot act.
    struct Caso {
        QWidget* Frente;
        bool Aplica;
    };
    for (const Caso& c : {Caso{escenarios, false}, Caso{parametros, true},
                          Caso{escenarios, false}, Caso{graficador, true}}) {
        SCOPED_TRACE(c.Frente->objectName().toStdString());
        Ventana->Activar(c.Frente);
        ASSERT_EQ(Ventana->VentanaActiva(), c.Frente);
        ASSERT_TRUE(Ventana->BarraHerramientas("TBrSimulacion")->isVisible());
        EXPECT_EQ(corrida->isEnabled(), c.Aplica);
        if (c.Aplica) {
            EXPECT_EQ(corrida->toolTip(), ayudaCorrida);
        } else {
            EXPECT_TRUE(corrida->toolTip().contains("Definir Trayectorias"))
                << corrida->toolTip().toStdString();
            EXPECT_EQ(corrida->statusTip(), corrida->toolTip());
            // Neither the keyboard nor a click reaches it.
            corrida->setFocus();
            EXPECT_FALSE(corrida->hasFocus());
            const QString antes = corrida->currentText();
            QTest::mouseClick(corrida, Qt::LeftButton);
            QTest::keyClick(corrida, Qt::Key_Down);
            EXPECT_EQ(corrida->currentText().toStdString(), antes.toStdString());
        }
    }
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

}  // namespace
