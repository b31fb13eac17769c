// A modeller's first hour, through the real main window: a predator-prey model drawn with the
// mouse, defined in the element dialog, edited, saved, closed and opened again, and run.
#include "ApoyoPrimeraHora.h"

#include "../../nucleo/Editor/ApoyoOrdenes.h"
#include "../../nucleo/Sensibilidad/ApoyoMotores.h"
#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/UManejadorResultadosProyecto.h"
#include "ApoyoPruebas.h"
#include "Comunes/UArchivoIni.h"
#include "Comunes/UFormAdministracion.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UWin1252.h"
#include "Editor/UCreadorGrafico.h"
#include "Comunes/UPortapapelesQt.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Editor/UEditor.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormEditarTabla.h"
#include "Editor/UFormForrester.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UModeloTexto.h"
#include "Impresion/UFormImpresionProyecto.h"
#include "Comunes/TRVSpinEdit.h"
#include "Motor/UFormCondiciones.h"
#include "Motor/UFormModificarVariables.h"
#include "Motor/UMotorTarvesino.h"
#include "Principal/UManejadorProyectos.h"
#include "Principal/UPrincipal.h"
#include "Principal/UProyecto.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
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
    {"Muertes", "TasaMuerte*Depredadores*EfectoAlimento"},
    // Scarce prey make predators die faster; typed in part, finished in the table editor.
    {"EfectoAlimento", "INTLINEAL(2,0,50,1.5,1.2,1,0.8)"},
};
const char* const kTablaEscrita = "INTLINEAL(2,0,50,1.5,1.2,1)";

// Where each element sits.
const TLugar kLugares[] = {
    {"Presas", TTipoElemento::Nivel, {220, 160}},
    {"Depredadores", TTipoElemento::Nivel, {520, 160}},
    {"TasaNatalidad", TTipoElemento::Parametro, {60, 300}},
    {"Capacidad", TTipoElemento::Parametro, {160, 320}},
    {"TasaCaza", TTipoElemento::Parametro, {470, 330}},
    {"TasaMuerte", TTipoElemento::Parametro, {680, 300}},
    {"Encuentros", TTipoElemento::Auxiliar, {380, 260}},
    {"EfectoAlimento", TTipoElemento::Multiplicador, {380, 70}},
};

// Who feeds whom through a link.
const std::pair<const char*, const char*> kEnlaces[] = {
    {"TasaNatalidad", "Nacimientos"}, {"Capacidad", "Nacimientos"}, {"Presas", "Nacimientos"},
    {"Presas", "Encuentros"},         {"Depredadores", "Encuentros"}, {"Encuentros", "Caza"},
    {"TasaCaza", "Caza"},             {"TasaMuerte", "Muertes"},     {"Depredadores", "Muertes"},
    {"Presas", "EfectoAlimento"},     {"EfectoAlimento", "Muertes"},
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

    // The project's title, given in the administration dialog, names its window.
    ResponderModal<TFormAdministracion>([](TFormAdministracion& d) {
        d.findChild<QLineEdit*>(QStringLiteral("ETitulo"))->setText(QStringLiteral("Depredador y presa"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")), Qt::LeftButton);
    });
    Ventana->Accion("Administracin1")->trigger();
    EXPECT_EQ(Datos().Administracion().Titulo, "Depredador y presa");
    EXPECT_TRUE(Forrester().Ventana()->windowTitle().startsWith("Depredador y presa"))
        << Forrester().Ventana()->windowTitle().toStdString();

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
    EXPECT_EQ(Datos().ListaElementos()->Count(), 11);
    Capturar("primera_hora_1_dibujado");

    // Every equation through the element dialog; a wrong one is refused and marked, then mended.
    Mensajes.Textos.clear();
    EXPECT_FALSE(Definir(E("Nacimientos"), "TasaNatalidad*Presas*(1-Presas/Capacida"));
    ASSERT_FALSE(Mensajes.Textos.empty());
    EXPECT_TRUE(Mensajes.Textos.back().contains(QStringLiteral("Error en la ecuación")))
        << Mensajes.Textos.back().toStdString();
    EXPECT_FALSE(E("Nacimientos")->ElemOk());
    for (const auto& [nombre, definicion] : kEcuaciones)
        if (nombre != "EfectoAlimento") {
            EXPECT_TRUE(Definir(E(nombre), definicion)) << nombre;
        }
    EXPECT_TRUE(E("Nacimientos")->ElemOk());

    // The table function: three points typed in the element dialog, a fourth added in the
    // table editor its table button opens, over the prey that feed it.
    bool editada = false;
    ResponderModal<TFormPropiedadesElemento>([&](TFormPropiedadesElemento& d) {
        EXPECT_TRUE(d.BBTabla->isEnabled());
        d.MDefinicion->setPlainText(QString::fromLatin1(kTablaEscrita));
        ResponderModal<TFormEditarTabla>([&](TFormEditarTabla& t) {
            EXPECT_EQ(t.TextoEjeX(), "Presas");
            EXPECT_EQ(t.Definicion(), kTablaEscrita);
            // Enter on the last point opens a row after it, where the fourth is typed.
            EXPECT_EQ(t.SGTabla->rowCount(), 3);
            t.SGTabla->setFocus();
            t.SGTabla->setCurrentCell(2, 1);
            QTest::keyClick(t.SGTabla, Qt::Key_Return);
            EXPECT_EQ(t.SGTabla->rowCount(), 4);
            EXPECT_EQ(t.SGTabla->currentRow(), 3);
            if (QTableWidgetItem* celda = t.SGTabla->item(3, 1))
                celda->setText(QStringLiteral("0.8"));
            Capturar("primera_hora_2_tabla", t);
            QTest::mouseClick(t.BBAceptar, Qt::LeftButton);
            editada = !t.isVisible();
        });
        QTest::mouseClick(d.BBTabla, Qt::LeftButton);
        EXPECT_EQ(d.MDefinicion->toPlainText().toStdString(), kEcuaciones.at("EfectoAlimento"));
        QTest::mouseClick(d.BBEstablecer, Qt::LeftButton);
        d.reject();
    });
    Clic(Centro(E("EfectoAlimento")));
    QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, Centro(E("EfectoAlimento")));
    EXPECT_TRUE(editada);
    EXPECT_EQ(E("EfectoAlimento")->Definicion(), kEcuaciones.at("EfectoAlimento"));
    EXPECT_TRUE(E("EfectoAlimento")->ElemOk());
    EXPECT_TRUE(E("Muertes")->ElemOk());
    Capturar("primera_hora_3_ecuaciones");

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
    ASSERT_EQ(Datos().ListaElementos()->Count(), 13);
    EXPECT_NE(Datos().ListaElementos()->Get(11)->Identificador(), "TasaCaza");
    EXPECT_EQ(Datos().ListaElementos()->Get(11)->Definicion(), "0.02");
    EXPECT_EQ(Datos().ListaElementos()->Get(12)->Definicion(), "0.4");
    // The copies land clear of the originals: no icon or name overprints another.
    for (int i : {11, 12})
        for (TElemento* original : {E("TasaCaza"), E("TasaMuerte")}) {
            const TVariablesGraficas* c = ObtenerVariablesGraficas(Datos().ListaElementos()->Get(i));
            const TVariablesGraficas* o = ObtenerVariablesGraficas(original);
            auto caja = [](const TRectangulo& R) {
                return TRectangulo{R.Left, R.Top, R.Left + R.Right, R.Top + R.Bottom};
            };
            for (const TRectangulo& a : {caja(c->Rct), c->RctName})
                for (const TRectangulo& b : {caja(o->Rct), o->RctName})
                    EXPECT_FALSE(IntersectanRectangulos(a, b)) << i;
        }
    Capturar("primera_hora_4_pegado");
    Ventana->Accion("Deshacer1")->trigger();
    EXPECT_EQ(Datos().ListaElementos()->Count(), 11);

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
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(ModeloComoTexto(*Datos().ListaElementos()), texto);
    EXPECT_EQ(Datos().Administracion().Titulo, "Depredador y presa");
    for (const auto& [nombre, punto] : lugares) {
        ASSERT_NE(E(nombre), nullptr) << nombre;
        EXPECT_EQ(Centro(E(nombre)), punto) << nombre;
        EXPECT_TRUE(E(nombre)->ElemOk()) << nombre;
    }
    EXPECT_EQ(Datos().ListaLinea()->Count(), int(std::size(kEnlaces)));
    Capturar("primera_hora_5_reabierto");

    // The project printed to a PDF file (this machine has no printer) and written as a report.
    ASSERT_TRUE(Ventana->Accion("Imprimir1")->isEnabled());
    const std::filesystem::path pdf = Ruta("depredador_presa.pdf");
    const std::filesystem::path docx = Ruta("depredador_presa.docx");
    auto imprimir = [&](const char* Boton, const std::filesystem::path& Archivo) {
        ResponderModal<QFileDialog>([Archivo](QFileDialog& d) {
            d.selectFile(QString::fromStdString(Archivo.string()));
            static_cast<QDialog&>(d).accept();
        });
        ResponderModal<TFormImpresionProyecto>([this, Boton](TFormImpresionProyecto& d) {
            d.findChild<QCheckBox*>(QStringLiteral("CBDiagrama"))->setChecked(true);
            d.findChild<QCheckBox*>(QStringLiteral("CBEcuaciones"))->setChecked(true);
            Capturar("primera_hora_6_impresion", d);
            d.findChild<QPushButton*>(QString::fromLatin1(Boton))->click();
            if (d.isVisible())
                d.reject();
        });
        Ventana->Accion("Imprimir1")->trigger();
    };
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer would be asked for, not a PDF file";
    Mensajes.Textos.clear();
    imprimir("BotonImprimir", pdf);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    {
        std::ifstream f(pdf, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(f), {}};
        EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
        EXPECT_EQ(bytes.find("/Count 0"), std::string::npos);
    }
    if (const char* copia = std::getenv("TARVESINO_PDF_PRUEBA"))  // to look at it by hand
        std::filesystem::copy_file(pdf, copia, std::filesystem::copy_options::overwrite_existing);
    imprimir("BotonReporte", docx);
    ASSERT_TRUE(std::filesystem::exists(docx));
    EXPECT_GT(std::filesystem::file_size(docx), 1000u);
    EXPECT_EQ(Mensajes.Textos.size(), 1) << Mensajes.Textos.join(" | ").toStdString();
    if (!Mensajes.Textos.isEmpty()) {
        EXPECT_EQ(Mensajes.Textos.back(), "Reporte en Documento Word Finalizado Satisfactoriamente");
    }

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

    // The walk-through's example is this very file, with a graph window ready to run: the
    // default conditions (Euler, step 1, 0 to 100) make this model blow up.
    ASSERT_NE(NuevoGraficador({"Presas", "Depredadores"}, 50), nullptr);
    Mensajes.Textos.clear();
    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    GuardarEjemplo("depredador_presa.trm");
}

TEST_F(UPrimeraHora, ElEjemploCorreEnUnGraficadorYVuelveConSusPuntos)
{
    const std::filesystem::path archivo = Ruta("ejemplo.trm");
    std::filesystem::copy_file(RutaDatos("../../ejemplos/depredador_presa.trm"), archivo);
    Dialogos.NombresAbrir = {archivo};
    Ventana->Accion("Abrirproyecto1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

    // The example comes with its own graph window; a second one from the menu, with the two
    // levels and the encounters as its series, run by fourth-order Runge-Kutta, step 0.05, from
    // 0 to 50 with a stop at 10.
    ASSERT_NE(Resultados(), nullptr);
    ASSERT_EQ(Resultados()->Manejador().NumVentanas(), 1);
    TFormGraficador* forma = NuevoGraficador({kSeries[0], kSeries[1], kSeries[2]}, 50, 10);
    ASSERT_NE(forma, nullptr);
    TVistaGraficadorBase& vista = *forma->Graficador().Vista(0);

    // Run from the main window's button; the run pauses at t = 10 as its conditions ask.
    Ventana->Accion("Ejecutar1")->trigger();
    TMotor* motor = forma->Animador().Motor();
    ASSERT_NE(motor, nullptr);
    EsperarEstado(*motor, esPausa);
    auto directo = ModeloDirecto();
    const auto esperado = Correr(*directo->Datos);
    auto puntos = [](TVistaGraficadorBase& Vista, int Serie) {
        std::vector<double> v;
        for (size_t k = 0; k < Vista.Grafica().NumPuntosChart(Serie); ++k)
            v.push_back(Vista.Grafica().PuntoChart(Serie, k).Y);
        return v;
    };
    auto primeros = [&esperado](const std::string& Serie, size_t Cuantos) {
        const std::vector<double>& v = esperado.at(Serie);
        return std::vector<double>(v.begin(), v.begin() + std::min(Cuantos, v.size()));
    };
    InvocadorPrincipal().AtenderPendientes();
    ASSERT_EQ(puntos(vista, 0).size(), 11u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(puntos(vista, i), primeros(kSeries[size_t(i)], 11)) << kSeries[size_t(i)];

    // One step, then the hunting rate is raised in "Modificar Variables" and the run resumes.
    Ventana->Accion("Paso1")->trigger();
    EsperarEstado(*motor, esPausa);
    InvocadorPrincipal().AtenderPendientes();
    const size_t tras_paso = puntos(vista, 0).size();
    EXPECT_GE(tras_paso, 11u);
    bool cambiada = false;
    ResponderModal<TFormModificarVariables>([&](TFormModificarVariables& d) {
        auto* rejilla = d.findChild<QTableWidget*>();
        for (int f = 0; rejilla && f < rejilla->rowCount(); ++f) {
            if (rejilla->item(f, 0)->text().compare("TasaCaza", Qt::CaseInsensitive) != 0)
                continue;
            rejilla->item(f, 1)->setText(QStringLiteral("0.03"));
            cambiada = true;
        }
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")), Qt::LeftButton);
    });
    Ventana->Accion("ModificarVariables1")->trigger();
    EXPECT_TRUE(cambiada);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarEstado(*motor, esParado);
    InvocadorPrincipal().AtenderPendientes();
    Capturar("ejemplo_1_graficador");
    const std::vector<double> presas = puntos(vista, 0);
    ASSERT_EQ(presas.size(), 51u);
    EXPECT_EQ(std::vector<double>(presas.begin(), presas.begin() + 11), primeros("Presas", 11));
    EXPECT_NE(presas.back(), esperado.at("Presas").back()) << "the change reached the run";

    // Saved, closed and opened again: the window comes back with its points.
    Ventana->Accion("Guardarproyecto1")->trigger();
    CerrarYReabrir();
    if (HasFatalFailure())
        return;
    TManejadorResultadosProyecto* resultados = Resultados();
    ASSERT_NE(resultados, nullptr);
    ASSERT_EQ(resultados->Manejador().NumVentanas(), 2);
    forma = dynamic_cast<TFormGraficador*>(resultados->Manejador().Ventana(1));
    ASSERT_NE(forma, nullptr);
    TVistaGraficadorBase& otra = *forma->Graficador().Vista(0);
    EXPECT_EQ(puntos(otra, 0), presas);

    // A second run starts again from the model's own values: it pauses at 10 and ends as the
    // model built directly.
    Ventana->Activar(dynamic_cast<QWidget*>(forma));
    Ventana->Accion("Ejecutar1")->trigger();
    motor = forma->Animador().Motor();
    ASSERT_NE(motor, nullptr);
    EsperarEstado(*motor, esPausa);
    Ventana->Accion("Ejecutar1")->trigger();
    EsperarEstado(*motor, esParado);
    InvocadorPrincipal().AtenderPendientes();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(puntos(otra, i), esperado.at(kSeries[size_t(i)])) << kSeries[size_t(i)];
}

}  // namespace

TEST_F(UPrimeraHora, LosBotonesDeVistaSiguenALaVentanaActiva)
{
    // The example saved in the equations view, and a second copy left in the diagram view.
    const std::filesystem::path ecuaciones = Ruta("ecuaciones.trm"), diagrama = Ruta("diagrama.trm");
    std::filesystem::copy_file(RutaDatos("../../ejemplos/depredador_presa.trm"), ecuaciones);
    std::filesystem::copy_file(RutaDatos("../../ejemplos/depredador_presa.trm"), diagrama);
    // The example opens with its graph window in front; the diagram is brought forward.
    Ventana->AbrirArchivo(ecuaciones);
    Ventana->Activar(Forrester().Ventana());
    Ventana->Accion("Ecuaciones1")->trigger();
    ASSERT_EQ(Forrester().TipoVista(), kVistaEcuaciones);
    // A view change alone leaves the project unchanged, so its save button off.
    ASSERT_TRUE(Ventana->Tarvesino().GuardarProyecto());
    Ventana->Accion("Cerrar1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);

    const auto pulsado = [&] {
        for (const char* n : {"Ecuaciones1", "DiagramadeForrester2", "MapadeSectores1"})
            if (Ventana->Accion(n)->isChecked())
                return std::string(n);
        return std::string();
    };
    Ventana->AbrirArchivo(diagrama);
    IVentanaForrester* enDiagrama = Proyecto().Forrester();
    Ventana->Activar(enDiagrama->Ventana());
    EXPECT_EQ(pulsado(), "DiagramadeForrester2");
    Ventana->AbrirArchivo(ecuaciones);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 2);
    IVentanaForrester* enEcuaciones = Proyecto().Forrester();
    Ventana->Activar(enEcuaciones->Ventana());
    ASSERT_NE(enEcuaciones, enDiagrama);
    EXPECT_EQ(Forrester().TipoVista(), kVistaEcuaciones);
    EXPECT_EQ(pulsado(), "Ecuaciones1") << "opened in the view its file holds";

    Ventana->Activar(enDiagrama->Ventana());
    EXPECT_EQ(pulsado(), "DiagramadeForrester2") << "another window activated";
    Ventana->Activar(enEcuaciones->Ventana());
    EXPECT_EQ(pulsado(), "Ecuaciones1") << "back to the first";
    Forrester().SetTipoVista(kVistaMapaSectores);
    EXPECT_EQ(pulsado(), "MapadeSectores1") << "changed by the window itself";
    // And the buttons still drive the active window.
    Ventana->Accion("DiagramadeForrester2")->trigger();
    EXPECT_EQ(Forrester().TipoVista(), kVistaDiagrama);
    Ventana->Activar(enDiagrama->Ventana());
    Ventana->Accion("MapadeSectores1")->trigger();
    Ventana->Activar(enEcuaciones->Ventana());
    EXPECT_EQ(pulsado(), "DiagramadeForrester2");
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}
