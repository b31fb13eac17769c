#pragma once
// What the walks through the real main window share: the window with the real window factory,
// fake dialogs and the real clipboard; mouse gestures on the real diagram editor; the element
// dialog answered from the event loop; and a run of a model under the engine.

#include "ApoyoPruebas.h"
#include "ApoyoVentanasProyecto.h"

#include "../../nucleo/Sensibilidad/ApoyoMotores.h"
#include "Animador/Componentes/Resultados/UFormGraficador.h"
#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/UDisenador.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "Animador/UManejadorResultadosProyecto.h"
#include "Comunes/TRVSpinEdit.h"
#include "Comunes/UArchivoIni.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UFormAdministracion.h"
#include "Comunes/UMAS.h"
#include "Comunes/UPortapapelesQt.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Editor/UEditor.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UFormEditarEscenarios.h"
#include "Editor/UFormForrester.h"
#include "Editor/UFormPropiedadesElemento.h"
#include "Editor/UManejadorElementos.h"
#include "Fis/UFIS.h"
#include "Fis/UFormContenedorEditorFis.h"
#include "Fis/UFrameGeneradorDeReglas.h"
#include "Fis/UListaVariableConjuntos.h"
#include "Motor/UFormCondiciones.h"
#include "Motor/UMotorTarvesino.h"
#include "Principal/UManejadorProyectos.h"
#include "Principal/UPrincipal.h"
#include "Principal/UProyecto.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

inline TElemento* Buscar(TDatosProyecto& Datos, const std::string& Nombre)
{
    TListaElementosDinamico& l = *Datos.ListaElementos();
    for (int i = 0; i < l.Count(); ++i)
        if (l.Get(i)->Identificador() == Nombre)
            return l.Get(i);
    return nullptr;
}

inline QPoint Centro(TElemento* E)
{
    const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
    return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
}

/// Runs Datos with fourth-order Runge-Kutta, step 0.05, from 0 to Fin, in the scenario named
/// Escenario (the first when empty), recording Series at every unit; empty when the engine
/// cannot start.
inline std::map<std::string, std::vector<double>> Correr(TDatosProyecto& Datos,
                                                         const std::vector<std::string>& Series,
                                                         double Fin,
                                                         const std::string& Escenario = {})
{
    TMotorTarvesino motor;
    PonerCondiciones(motor, 0, Fin, 0.05, 1);
    motor.CondicionesIniciales().SetMetodo(mi_RK4);
    if (!Escenario.empty()) {
        TEscenario* e = Datos.ListaEscenarios()->IsIn(Escenario);
        EXPECT_NE(e, nullptr) << Escenario;
        motor.CondicionesIniciales().SetEscenario(e);
    }
    motor.SetDatosProyecto(&Datos);
    std::map<std::string, std::vector<double>> series;
    if (!motor.PuedeIniciar())
        return series;
    TGrabadorCorrida g;
    g.Conectar(motor);
    motor.Iniciar();
    EsperarEstado(motor, esParado);
    const auto puntos = g.Puntos();
    for (const std::string& n : Series) {
        std::vector<double>& s = series[n];
        // The engine knows its elements by their upper-case names.
        const std::string clave = QString::fromStdString(n).toUpper().toStdString();
        for (const TGrabadorCorrida::TPunto& p : puntos)
            if (auto i = p.find(clave); i != p.end() && !i->second.empty())
                s.push_back(i->second[0]);
    }
    return series;
}

/// Answers the next modal dialog of class D with Respuesta once it shows. The timer lives as
/// long as the test's event loop needs it.
template <class D>
void ResponderModal(std::function<void(D&)> Respuesta)
{
    auto* reloj = new QTimer(qApp);
    reloj->setInterval(10);
    QObject::connect(reloj, &QTimer::timeout, [reloj, Respuesta] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        reloj->stop();
        reloj->deleteLater();
        Respuesta(*d);
    });
    reloj->start();
}

/// A rubber band on a designed window in design with one of its tools: the control it draws.
inline void Banda(TFormAnimadorDisenable& F, uint8_t Herramienta, QPoint Desde, QPoint Hasta)
{
    F.Disenador().BarraHerram()->Boton(Herramienta)->trigger();
    TMAS& capa = *F.Disenador().MAS();
    QTest::mousePress(&capa, Qt::LeftButton, {}, Desde);
    QTest::mouseMove(&capa, (Desde + Hasta) / 2);
    QTest::mouseMove(&capa, Hasta);
    QTest::mouseRelease(&capa, Qt::LeftButton, {}, Hasta);
}

/// A fuzzy system of two inputs and one output as a modeller builds it in "ESTABLECER FIS":
/// each new variable with the editor's three default sets over 0..100, the centre of mass, and
/// nine rules: the higher the first input's set and the lower the second's, the higher the
/// output's.
struct TSistemaDosEntradas {
    /// The names as typed; the system keeps them in upper case.
    std::string Entrada1, Entrada2, Salida;

    static int Consecuente(int I, int J) { return std::clamp(I - J + 1, 0, 2); }
    static std::string Mayusculas(const std::string& Nombre)
    {
        return QString::fromStdString(Nombre).toUpper().toStdString();
    }
    std::string Regla(int I, int J) const
    {
        return Mayusculas(Entrada1) + " ES CONJUNTO_" + std::to_string(I + 1) + " Y " +
               Mayusculas(Entrada2) + " ES CONJUNTO_" + std::to_string(J + 1) + " ENTONCES " +
               Mayusculas(Salida) + " ES CONJUNTO_" + std::to_string(Consecuente(I, J) + 1);
    }
    /// The same system built without windows.
    void ConstruirDirecto(TFIS& F) const
    {
        const auto variable = [&](const std::string& Nombre, bool Entrada) {
            F.AgregarVariableLinguistica(Nombre, 0, 100, Entrada);
            F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[-25,0,25,50]",
                                     "CONJUNTO_1", Nombre, Entrada);
            F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Triangular, "[25,50,75]",
                                     "CONJUNTO_2", Nombre, Entrada);
            F.AgregarConjuntoBorroso(TTipoFuncionMembresia::Trapezoidal, "[50,75,100,125]",
                                     "CONJUNTO_3", Nombre, Entrada);
        };
        variable(Mayusculas(Entrada1), true);
        variable(Mayusculas(Entrada2), true);
        variable(Mayusculas(Salida), false);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                F.AgregarRegla(Regla(i, j));
        F.SetTipoDeDeborrosificador(TTipoDeBorrosificador::Centro_Masa);
    }
    /// The directly built system's output for two input values.
    double Salida1(double Valor1, double Valor2) const
    {
        TFIS f;
        ConstruirDirecto(f);
        TListaUnidad s;
        EXPECT_TRUE(f.Evaluar({Mayusculas(Entrada1), Mayusculas(Entrada2)}, {Valor1, Valor2}, s));
        return s.Count() > 0 ? s.Get(0).valor() : std::nan("");
    }
    /// The variables, the defuzzifier and the rules, with the editor's buttons and lists; the
    /// editor stays open on the rule page.
    void ConstruirEnElEditor(TFormContenedorEditorFis& W) const
    {
        const auto renombrar = [&W](const std::string& Nombre) {
            W.nombreVariableLinguistica->selectAll();
            QTest::keyClicks(W.nombreVariableLinguistica, QString::fromStdString(Nombre));
            QTest::mouseClick(W.BModificarVariable, Qt::LeftButton);
        };
        for (auto [boton, nombre] : {std::pair{W.BNuevaEntrada, Entrada1},
                                     std::pair{W.BNuevaEntrada, Entrada2},
                                     std::pair{W.BNuevaSalida, Salida}}) {
            W.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
            QTest::mouseClick(boton, Qt::LeftButton);
            renombrar(nombre);
        }
        ConstruirReglasEnElEditor(W);
    }
    /// The defuzzifier and the nine rules, with the editor's lists, on variables already there;
    /// the editor stays open on the rule page.
    void ConstruirReglasEnElEditor(TFormContenedorEditorFis& W) const
    {
        W.General->setCurrentIndex(TFormContenedorEditorFis::pgGeneral);
        const int centro = W.listaDeborrosificador->findText(QStringLiteral("Centro_Masa"));
        W.listaDeborrosificador->setCurrentIndex(centro);
        emit W.listaDeborrosificador->activated(centro);

        W.General->setCurrentIndex(TFormContenedorEditorFis::pgReglas);
        TGenReglas& g = *W.GeneradorDeReglas;
        const auto elegir = [](TListaVariableConjuntos& L, int I) {
            QListWidgetItem* item = L.FLista->item(I);
            ASSERT_NE(item, nullptr);
            QTest::mouseClick(L.FLista->viewport(), Qt::LeftButton, {},
                              L.FLista->visualItemRect(item).center());
        };
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                elegir(*g.Entradas->Lista(0), i);
                elegir(*g.Entradas->Lista(1), j);
                elegir(*g.Salidas->Lista(0), Consecuente(i, j));
                QTest::mouseClick(W.BAgregarRegla, Qt::LeftButton);
            }
    }
};

/// Where an element of a walk's model sits, in model units.
struct TLugar {
    const char* Nombre;
    TTipoElemento Tipo;
    QPoint Punto;
};

class TPrimeraHoraBase : public ::testing::Test {
protected:
    /// Closes the project and opens it again from the first recent file; nothing is said.
    void CerrarYReabrir()
    {
        Ventana->Accion("Cerrar1")->trigger();
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
        Mensajes.Textos.clear();
        Ventana->Accion("F1")->trigger();
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
        EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
        // What was selected when saving is not selected on opening.
        EXPECT_EQ(Editor().ManejadorElementos()->NumeroSeleccionados(), 0);
    }

    void SetUp() override
    {
        ASSERT_TRUE(FCarpeta.isValid());
        Ventana = std::make_unique<TFormPrincipal>(Fabrica, &Dialogos,
                                                   QDir(FCarpeta.path()).filePath("menus.ini"));
        // The program's own services, as its start-up installs them.
        InstalarPuertoPortapapeles(&FPortapapeles);
        InstalarDialogoAdministracion(&MostrarDialogoAdministracion);
        Fabrica.SetAreaResultados(Ventana->AreaHijas());
        Ventana->resize(1200, 850);
        Ventana->show();
    }
    void TearDown() override
    {
        Ventana.reset();
        InstalarPuertoPortapapeles(nullptr);
        InstalarDialogoAdministracion(nullptr);
        FijarRutaConfiguracion({});
    }
    std::filesystem::path Ruta(const char* Nombre) const
    {
        return std::filesystem::path(FCarpeta.path().toStdString()) / Nombre;
    }
    TProyecto& Proyecto() { return *Ventana->Tarvesino().ProyectoActivo(); }
    TDatosProyecto& Datos() { return Proyecto().DatosProyecto(); }
    TFormForrester& Forrester()
    {
        auto* f = dynamic_cast<TFormForrester*>(Proyecto().Forrester());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    TEditor& Editor() { return *Forrester().Editor(); }
    QWidget* Lienzo() { return Editor().Lienzo(); }
    TElemento* E(const std::string& Nombre) { return Buscar(Datos(), Nombre); }
    TManejadorResultadosProyecto* Resultados()
    {
        return dynamic_cast<TManejadorResultadosProyecto*>(Proyecto().ManejadorResultados());
    }

    /// The active results window's conditions set in their dialog: fourth-order Runge-Kutta,
    /// step 0.05, 0 to Fin, a point at every unit, and a stop at Parada unless it is 0.
    bool PonerCondiciones(double Fin, double Parada = 0)
    {
        bool condiciones = false;
        ResponderModal<TFCondiciones>([&](TFCondiciones& d) {
            auto spin = [&d](const char* Nombre, double Valor) {
                auto* s = d.findChild<TTRVSpinEdit*>(QString::fromLatin1(Nombre));
                ASSERT_NE(s, nullptr) << Nombre;
                s->SetValue(Valor);
            };
            spin("SETiempoInicial", 0);
            spin("SETiempoFinal", Fin);
            spin("SEPaso", 0.05);
            spin("ESTiempoGrabacion", 0);
            spin("ESPasoGrabacion", 1);
            d.findChild<QComboBox*>(QStringLiteral("CBMetodo"))->setCurrentIndex(int(mi_RK4));
            if (Parada != 0) {
                d.findChild<QRadioButton*>(QStringLiteral("ConPQ"))->setChecked(true);
                spin("PQen", Parada);
            }
            condiciones = true;
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")),
                              Qt::LeftButton);
        });
        Ventana->Accion("CondicionesdeSimulacin1")->trigger();
        EXPECT_TRUE(condiciones);
        return condiciones;
    }

    /// A graph window made from the menu for the active project: its conditions set in their
    /// dialog (fourth-order Runge-Kutta, step 0.05, 0 to Fin, a point at every unit, and a stop
    /// at Parada unless it is 0) and Series drawn in its first view. Null when any of it fails.
    TFormGraficador* NuevoGraficador(const std::vector<std::string>& Series, double Fin,
                                     double Parada = 0)
    {
        TManejadorResultadosProyecto* resultados = Resultados();
        EXPECT_NE(resultados, nullptr);
        if (!resultados)
            return nullptr;
        const int antes = resultados->Manejador().NumVentanas();
        Ventana->Accion("NuevaVentana1")->trigger();
        EXPECT_EQ(resultados->Manejador().NumVentanas(), antes + 1);
        if (resultados->Manejador().NumVentanas() != antes + 1)
            return nullptr;
        auto* forma = dynamic_cast<TFormGraficador*>(resultados->Manejador().Ventana(antes));
        EXPECT_NE(forma, nullptr);
        if (!forma)
            return nullptr;
        Ventana->Activar(dynamic_cast<QWidget*>(forma));
        const bool condiciones = PonerCondiciones(Fin, Parada);
        const TCondiciones& c = forma->Condiciones()->CondicionesSimulacion();
        EXPECT_EQ(c.Metodo(), mi_RK4);
        EXPECT_EQ(c.Paso(), 0.05);
        EXPECT_EQ(c.TiempoFinal(), Fin);
        EXPECT_EQ(c.PuntoQuiebra(), Parada);
        TVistaGraficadorBase& vista = *forma->Graficador().Vista(0);
        for (size_t i = 0; i < Series.size(); ++i) {
            auto serie = std::make_unique<TPropiedadesSerie>();
            serie->SetNombreVariable(Series[i]);
            serie->SetTitulo(Series[i]);
            serie->SetCasilla(1);
            serie->SetColor(TListaPropiedadesSerie::ColorPaleta(int(i) + 1));
            vista.PropiedadesSeries().Add(std::move(serie));
        }
        return condiciones ? forma : nullptr;
    }

    QComboBox* ComboEscenario() { return Ventana->findChild<QComboBox*>("CBEscenarioBM"); }

    /// "Escenarios ...": creates a scenario named Nombre in the dialog and chooses it.
    void CrearEscenario(const QString& Nombre)
    {
        bool abierto = false;
        ResponderModal<TFormEditarEscenarios>([&](TFormEditarEscenarios& d) {
            abierto = true;
            QTest::mouseClick(d.BnNuevo, Qt::LeftButton);
            QTest::keyClicks(d.EEscenarios, Nombre);
            QTest::mouseClick(d.BnCambiar, Qt::LeftButton);
            const auto hallados = d.LEscenarios->findItems(Nombre, Qt::MatchExactly);
            if (hallados.size() != 1) {
                d.reject();
                return;
            }
            QListWidget* lista = d.LEscenarios;
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              lista->visualItemRect(hallados[0]).center());
            QTest::mouseClick(d.BBAceptar, Qt::LeftButton);
        });
        Ventana->Accion("Escenario1")->trigger();
        EXPECT_TRUE(abierto);
    }
    /// The scenario chosen in the model toolbar's list, as the modeller does.
    void ElegirEscenario(const QString& Nombre)
    {
        QComboBox* combo = ComboEscenario();
        ASSERT_NE(combo, nullptr);
        const int i = combo->findText(Nombre);
        ASSERT_GE(i, 0) << Nombre.toStdString();
        combo->setCurrentIndex(i);
        ASSERT_EQ(Editor().EscenarioActual(), Nombre.toStdString());
    }
    void Clic(QPoint P, Qt::KeyboardModifiers M = {})
    {
        QTest::mousePress(Lienzo(), Qt::LeftButton, M, P);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, M, P);
    }
    void Arrastrar(QPoint Desde, QPoint Hasta)
    {
        QTest::mousePress(Lienzo(), Qt::LeftButton, {}, Desde);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(Lienzo(), Desde + (Hasta - Desde) * i / 4);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, {}, Hasta);
    }
    /// The element a tool click made, renamed as the modeller names it. Nuevos: how many
    /// elements the tool makes (a material delay comes with its output flow).
    TElemento* Dibujar(TTipoElemento Tipo, QPoint Punto, const std::string& Nombre, int Nuevos = 1)
    {
        const int antes = Datos().ListaElementos()->Count();
        Editor().SetElementoSeleccionado(Tipo);
        Clic(Punto);
        EXPECT_EQ(Datos().ListaElementos()->Count(), antes + Nuevos) << Nombre;
        if (Datos().ListaElementos()->Count() <= antes)
            return nullptr;
        TElemento* e = Datos().ListaElementos()->Get(antes);
        EXPECT_TRUE(Editor().ManejadorElementos()->CambiarNombre(e, Nombre)) << Nombre;
        return e;
    }
    /// The flow a drag made with the flow tool, renamed.
    TElemento* DibujarFlujo(QPoint Desde, QPoint Hasta, const std::string& Nombre)
    {
        std::set<TElemento*> antes;
        TListaElementosDinamico& l = *Datos().ListaElementos();
        for (int i = 0; i < l.Count(); ++i)
            antes.insert(l.Get(i));
        Editor().SetElementoSeleccionado(TTipoElemento::Flujo);
        Arrastrar(Desde, Hasta);
        TElemento* nuevo = nullptr;
        for (int i = 0; i < l.Count(); ++i)
            if (dynamic_cast<TFlujo*>(l.Get(i)) && !antes.count(l.Get(i)))
                nuevo = l.Get(i);
        EXPECT_NE(nuevo, nullptr) << Nombre;
        if (nuevo) {
            EXPECT_TRUE(Editor().ManejadorElementos()->CambiarNombre(nuevo, Nombre)) << Nombre;
        }
        return nuevo;
    }
    /// A link dragged with the information tool; false when none was made.
    bool Enlazar(const std::string& Origen, const std::string& Destino)
    {
        const int antes = Datos().ListaLinea()->Count();
        Editor().SetElementoSeleccionado(TTipoElemento::Informacion);
        Arrastrar(Centro(E(Origen)), Centro(E(Destino)));
        return Datos().ListaLinea()->Count() == antes + 1;
    }
    /// Double-clicks Elemento and, in the element dialog, types Definicion and presses
    /// "Establecer", then closes the dialog. Answers whether the dialog took the equation.
    bool Definir(TElemento* Elemento, const std::string& Definicion)
    {
        bool abierto = false;
        ResponderModal<TFormPropiedadesElemento>([&](TFormPropiedadesElemento& d) {
            abierto = d.ElementoEnEdicion() == Elemento;
            d.MDefinicion->setPlainText(QString::fromStdString(Definicion));
            QTest::mouseClick(d.BBEstablecer, Qt::LeftButton);
            d.reject();
        });
        const QPoint c = Centro(Elemento);
        Clic(c);
        QTest::mouseDClick(Lienzo(), Qt::LeftButton, {}, c);
        EXPECT_TRUE(abierto) << Elemento->Identificador();
        return Elemento->ElemOk();
    }
    /// With TARVESINO_CAPTURAS set to a folder, a picture of Cual (the main window when none
    /// is named) is saved there as Etapa.png, to look at each stage of a walk.
    void Capturar(const char* Etapa, QWidget& Cual)
    {
        const char* carpeta = std::getenv("TARVESINO_CAPTURAS");
        if (!carpeta)
            return;
        QApplication::processEvents();
        const QString archivo =
            QDir(QString::fromLocal8Bit(carpeta)).filePath(QString::fromLatin1(Etapa) + ".png");
        EXPECT_TRUE(Cual.grab().save(archivo)) << archivo.toStdString();
    }
    void Capturar(const char* Etapa) { Capturar(Etapa, *Ventana); }
    /// The shipped example opened from a copy; nothing is said.
    void AbrirEjemplo(const char* Archivo)
    {
        const std::filesystem::path copia = Ruta(Archivo);
        std::filesystem::copy_file(RutaDatos(std::string("../../ejemplos/") + Archivo), copia);
        Ventana->AbrirArchivo(copia);
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
        EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
        ASSERT_NE(Resultados(), nullptr);
    }
    /// With TARVESINO_GUARDAR_EJEMPLOS set to a folder, the saved file is copied there: the
    /// README's examples are the files these walks save.
    void GuardarEjemplo(const char* Nombre)
    {
        if (const char* ejemplos = std::getenv("TARVESINO_GUARDAR_EJEMPLOS"))
            std::filesystem::copy_file(Ruta(Nombre), std::filesystem::path(ejemplos) / Nombre,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    QTemporaryDir FCarpeta;
    TPortapapelesQt FPortapapeles;
    TFabricaVentanas Fabrica;
    TDialogosFalsos Dialogos;
    TMensajesGrabados Mensajes;
    std::unique_ptr<TFormPrincipal> Ventana;
};
