// A modeller's first hour, through the real main window: a predator-prey model drawn with the
// mouse, defined in the element dialog, edited, saved, closed and opened again, and run.
#include "ApoyoPrimeraHora.h"

#include "../../nucleo/Editor/ApoyoOrdenes.h"
#include "../../nucleo/Sensibilidad/ApoyoMotores.h"
#include "Comunes/UArchivoIni.h"
#include "Comunes/UWin1252.h"
#include "Editor/UCreadorGrafico.h"
#include "Comunes/UPortapapelesQt.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Editor/UEditor.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormForrester.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UModeloTexto.h"
#include "Motor/UMotorTarvesino.h"
#include "Principal/UManejadorProyectos.h"
#include "Principal/UPrincipal.h"
#include "Principal/UProyecto.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// The model, as the modeller types it.
const std::map<std::string, std::string> kEcuaciones = {
    {"Presas", "80"},
    {"Depredadores", "20"},
    {"TasaNatalidad", "0.6"},
    {"Capacidad", "400"},
    {"TasaCaza", "0.02"},
    {"TasaMuerte", "0.4"},
    {"Encuentros", "Presas*Depredadores"},
    {"Nacimientos", "TasaNatalidad*Presas*(1-Presas/Capacidad)"},
    {"Caza", "TasaCaza*Encuentros"},
    {"Muertes", "TasaMuerte*Depredadores"},
};

// Where each element sits, in model units.
struct TLugar {
    const char* Nombre;
    TTipoElemento Tipo;
    QPoint Punto;
};
const TLugar kLugares[] = {
    {"Presas", TTipoElemento::Nivel, {220, 160}},
    {"Depredadores", TTipoElemento::Nivel, {520, 160}},
    {"TasaNatalidad", TTipoElemento::Parametro, {60, 300}},
    {"Capacidad", TTipoElemento::Parametro, {160, 320}},
    {"TasaCaza", TTipoElemento::Parametro, {380, 330}},
    {"TasaMuerte", TTipoElemento::Parametro, {680, 300}},
    {"Encuentros", TTipoElemento::Auxiliar, {380, 260}},
};

// Who feeds whom through a link.
const std::pair<const char*, const char*> kEnlaces[] = {
    {"TasaNatalidad", "Nacimientos"}, {"Capacidad", "Nacimientos"}, {"Presas", "Nacimientos"},
    {"Presas", "Encuentros"},         {"Depredadores", "Encuentros"}, {"Encuentros", "Caza"},
    {"TasaCaza", "Caza"},             {"TasaMuerte", "Muertes"},     {"Depredadores", "Muertes"},
};

const std::vector<std::string> kSeries = {"Presas", "Depredadores", "Encuentros", "Caza"};

std::map<std::string, std::vector<double>> Correr(TDatosProyecto& Datos)
{
    return ::Correr(Datos, kSeries, 50);
}

/// The same model built directly, with no window.
std::unique_ptr<TProyectoOrdenes> ModeloDirecto()
{
    auto p = std::make_unique<TProyectoOrdenes>();
    std::map<std::string, TElemento*> e;
    for (const TLugar& l : kLugares)
        e[l.Nombre] = p->Elemento(l.Tipo, l.Nombre, l.Punto.x(), l.Punto.y(),
                                  kEcuaciones.at(l.Nombre));
    e["Nacimientos"] = p->Flujo("Nacimientos", nullptr, e["Presas"], 60, 220, 175,
                                kEcuaciones.at("Nacimientos"));
    e["Caza"] = p->Flujo("Caza", e["Presas"], e["Depredadores"], 220, 520, 175,
                         kEcuaciones.at("Caza"));
    e["Muertes"] = p->Flujo("Muertes", e["Depredadores"], nullptr, 520, 760, 175,
                            kEcuaciones.at("Muertes"));
    for (const auto& [o, d] : kEnlaces)
        p->Enlace(e.at(o), e.at(d));
    return p;
}

using UPrimeraHora = TPrimeraHoraBase;

TEST_F(UPrimeraHora, DibujarDefinirEditarGuardarReabrirYCorrer)
{
    Ventana->Accion("Nuevoproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    Ventana->Activar(Forrester().Ventana());
    Forrester().Ventana()->showMaximized();

    // Drawing: the levels, the parameters and the auxiliary with their tools.
    for (const TLugar& l : kLugares)
        ASSERT_NE(Dibujar(l.Tipo, l.Punto, l.Nombre), nullptr);
    // The flows: from a cloud into the prey, from prey to predators, from predators to a cloud.
    ASSERT_NE(DibujarFlujo({60, 175}, Centro(E("Presas")), "Nacimientos"), nullptr);
    ASSERT_NE(DibujarFlujo(Centro(E("Presas")), Centro(E("Depredadores")), "Caza"), nullptr);
    ASSERT_NE(DibujarFlujo(Centro(E("Depredadores")), {760, 175}, "Muertes"), nullptr);
    auto* caza = dynamic_cast<TFlujo*>(E("Caza"));
    ASSERT_NE(caza, nullptr);
    EXPECT_EQ(caza->Canal().Origen(), E("Presas"));
    EXPECT_EQ(caza->Canal().Destino(), E("Depredadores"));
    EXPECT_EQ(dynamic_cast<TFlujo*>(E("Nacimientos"))->Canal().Origen(), nullptr);
    EXPECT_EQ(dynamic_cast<TFlujo*>(E("Muertes"))->Canal().Destino(), nullptr);
    // The links, dragged with the information tool.
    for (const auto& [o, d] : kEnlaces) {
        const int antes = Datos().ListaLinea()->Count();
        Editor().SetElementoSeleccionado(TTipoElemento::Informacion);
        Arrastrar(Centro(E(o)), Centro(E(d)));
        ASSERT_EQ(Datos().ListaLinea()->Count(), antes + 1) << o << " -> " << d;
    }
    EXPECT_EQ(Datos().ListaElementos()->Count(), 10);

    // Every equation through the element dialog; a wrong one is refused and marked, then mended.
    Mensajes.Textos.clear();
    EXPECT_FALSE(Definir(E("Nacimientos"), "TasaNatalidad*Presas*(1-Presas/Capacida"));
    ASSERT_FALSE(Mensajes.Textos.empty());
    EXPECT_TRUE(Mensajes.Textos.back().contains(QStringLiteral("Error en la ecuación")))
        << Mensajes.Textos.back().toStdString();
    EXPECT_FALSE(E("Nacimientos")->ElemOk());
    for (const auto& [nombre, definicion] : kEcuaciones)
        EXPECT_TRUE(Definir(E(nombre), definicion)) << nombre;
    EXPECT_TRUE(E("Nacimientos")->ElemOk());

    // A deletion undone and redone, and undone again.
    Clic(Centro(E("TasaMuerte")));
    QTest::keyClick(Lienzo(), Qt::Key_Delete);
    EXPECT_EQ(E("TasaMuerte"), nullptr);
    Ventana->Accion("Deshacer1")->trigger();
    ASSERT_NE(E("TasaMuerte"), nullptr);
    EXPECT_EQ(E("TasaMuerte")->Definicion(), "0.4");
    Ventana->Accion("Rehacer1")->trigger();
    EXPECT_EQ(E("TasaMuerte"), nullptr);
    Ventana->Accion("Deshacer1")->trigger();
    ASSERT_NE(E("TasaMuerte"), nullptr);
    EXPECT_EQ(E("TasaMuerte")->ListaSalen()->Count(), 1);

    // Two parameters copied and pasted come back under new names with their equations; the
    // paste is then undone.
    Clic(Centro(E("TasaCaza")));
    Clic(Centro(E("TasaMuerte")), Qt::ControlModifier);
    Ventana->Accion("mnuCopiar")->trigger();
    Ventana->Accion("mnuPegar")->trigger();
    ASSERT_EQ(Datos().ListaElementos()->Count(), 12);
    EXPECT_NE(Datos().ListaElementos()->Get(10)->Identificador(), "TasaCaza");
    EXPECT_EQ(Datos().ListaElementos()->Get(10)->Definicion(), "0.02");
    EXPECT_EQ(Datos().ListaElementos()->Get(11)->Definicion(), "0.4");
    Ventana->Accion("Deshacer1")->trigger();
    EXPECT_EQ(Datos().ListaElementos()->Count(), 10);

    // Renaming in place: a click on the name opens its box, Enter takes the new name.
    const TRectangulo n = ObtenerVariablesGraficas(E("Capacidad"))->RctName;
    Clic({(n.Left + n.Right) / 2, (n.Top + n.Bottom) / 2});
    QLineEdit* caja = Editor().CajaNombre();
    ASSERT_TRUE(caja->isVisible());
    caja->selectAll();
    QTest::keyClicks(caja, "CapacidadMax");
    QTest::keyClick(caja, Qt::Key_Return);
    ASSERT_NE(E("CapacidadMax"), nullptr);
    EXPECT_EQ(E("Nacimientos")->Definicion(), "TasaNatalidad*Presas*(1-Presas/CapacidadMax)");
    ASSERT_TRUE(Editor().ManejadorElementos()->CambiarNombre(E("CapacidadMax"), "Capacidad"));

    // Save, close, open again from the recent files.
    const std::string texto = ModeloComoTexto(*Datos().ListaElementos());
    Dialogos.NombresGuardar = {Ruta("depredador_presa.trm")};
    Ventana->Accion("Guardarproyecto1")->trigger();
    ASSERT_TRUE(std::filesystem::exists(Ruta("depredador_presa.trm")));
    std::map<std::string, QPoint> lugares;
    for (const auto& [nombre, definicion] : kEcuaciones)
        lugares[nombre] = Centro(E(nombre));
    Ventana->Accion("Cerrar1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    Mensajes.Textos.clear();
    Ventana->Accion("F1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    EXPECT_EQ(ModeloComoTexto(*Datos().ListaElementos()), texto);
    for (const auto& [nombre, punto] : lugares) {
        ASSERT_NE(E(nombre), nullptr) << nombre;
        EXPECT_EQ(Centro(E(nombre)), punto) << nombre;
        EXPECT_TRUE(E(nombre)->ElemOk()) << nombre;
    }
    EXPECT_EQ(Datos().ListaLinea()->Count(), int(std::size(kEnlaces)));

    // The model drawn runs to the values of the same model built directly.
    const auto dibujado = Correr(Datos());
    auto directo = ModeloDirecto();
    const auto esperado = Correr(*directo->Datos);
    ASSERT_FALSE(esperado.empty());
    for (const std::string& n : kSeries) {
        ASSERT_EQ(dibujado.count(n), 1u) << n;
        ASSERT_EQ(dibujado.at(n).size(), 51u) << n;
        EXPECT_EQ(dibujado.at(n), esperado.at(n)) << n;
    }
    // Prey and predators cycle: neither dies out nor runs away.
    EXPECT_GT(dibujado.at("Depredadores").back(), 1.0);
    EXPECT_LT(dibujado.at("Presas").back(), 400.0);

    // The walk-through's example is this very file.
    GuardarEjemplo("depredador_presa.trm");
}

}  // namespace
