// The projects shipped in ejemplos/, opened as a new user opens them: each comes with a graph
// window that runs to the end as stored, and the values it draws are the engine's own.
#include "ApoyoPrimeraHora.h"

#include "Animador/Componentes/Resultados/UGrafica.h"
#include "Animador/UAnimadorDisenable.h"
#include "Animador/UFormAnimadorDisenable.h"
#include "ApoyoPruebas.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Comunes/UPuertoContrasena.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormInfluencias.h"
#include "Influencias/UVistasInfluenciaQt.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

namespace {

struct TEjemplo {
    const char* Archivo;
    double Fin;
    int Ventanas; // results windows, the graph window among them; none for a causal diagram
};
const TEjemplo kEjemplos[] = {
    {"depredador_presa.trm", 50, 1},
    {"cadena_suministro.trm", 40, 1},
    {"control_difuso.trm", 10, 2},
    {"poblacion_causal.trm", 0, 0},
};

std::vector<double> Puntos(TVistaGraficadorBase& Vista, int Serie)
{
    std::vector<double> v;
    for (size_t k = 0; k < Vista.Grafica().NumPuntosChart(Serie); ++k)
        v.push_back(Vista.Grafica().PuntoChart(Serie, k).Y);
    return v;
}

class UEjemplos : public TPrimeraHoraBase {
protected:
    /// Runs Forma from the main window's button until the engine stops.
    void Ejecutar(TFormGraficador& Forma)
    {
        Ventana->Activar(dynamic_cast<QWidget*>(&Forma));
        Ventana->Accion("Ejecutar1")->trigger();
        TMotor* motor = Forma.Animador().Motor();
        ASSERT_NE(motor, nullptr);
        EsperarEstado(*motor, esParado);
        InvocadorPrincipal().AtenderPendientes();
    }
    /// The causal example has only its influence diagram; the walk in the README generates
    /// from it a level, the flows that fill and drain it, and two parameters.
    void CausalGeneraNivelYFlujos()
    {
        auto* influencias = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
        ASSERT_NE(influencias, nullptr);
        auto& datos = dynamic_cast<TDatosProyectoInfluencia&>(Datos());
        EXPECT_EQ(datos.ListaElementosI()->Count(), 7);
        EXPECT_EQ(datos.Administracion().Titulo, "Poblacion");
        ASSERT_EQ(Datos().ListaElementos()->Count(), 0);
        Ventana->Activar(influencias->Ventana());
        Ventana->Accion("GenerarForrester2")->trigger();
        TVLEGenerarF& lista = *influencias->ListaGenerar();
        const std::pair<const char*, const char*> filas[] = {{"Nacimientos", "Flujo"},
                                                             {"Poblacion", "Nivel"},
                                                             {"Muertes", "Flujo"},
                                                             {"TasaNatalidad", "Parametro"},
                                                             {"VidaMedia", "Parametro"}};
        ASSERT_EQ(lista.rowCount(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(lista.item(i, 0)->text(), filas[i].first);
            lista.Elegir(i, filas[i].second);
        }
        QTest::mouseClick(influencias->BotonAceptar(), Qt::LeftButton);
        EXPECT_EQ(Mensajes.Textos.join("|"),
                  "Se han generado 5 Elementos del Diagrama de Forrester");
        Mensajes.Textos.clear();
        auto* nacimientos = dynamic_cast<TFlujo*>(E("Nacimientos"));
        auto* muertes = dynamic_cast<TFlujo*>(E("Muertes"));
        ASSERT_TRUE(nacimientos && muertes);
        EXPECT_EQ(nacimientos->Canal().Destino(), E("Poblacion"));
        EXPECT_EQ(muertes->Canal().Origen(), E("Poblacion"));
    }
};

TEST_F(UEjemplos, CadaEjemploCorreSuGraficadorHastaElFinal)
{
    for (const TEjemplo& ejemplo : kEjemplos) {
        SCOPED_TRACE(ejemplo.Archivo);
        AbrirEjemplo(ejemplo.Archivo);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Resultados()->Manejador().NumVentanas(), ejemplo.Ventanas);
        if (ejemplo.Ventanas == 0) {
            CausalGeneraNivelYFlujos();
            Ventana->Accion("Cerrar1")->trigger();
            ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
            continue;
        }
        TFormGraficador* forma = nullptr;
        for (int i = 0; i < ejemplo.Ventanas && !forma; ++i)
            forma = dynamic_cast<TFormGraficador*>(Resultados()->Manejador().Ventana(i));
        ASSERT_NE(forma, nullptr);
        // A designed window comes back with its controls.
        for (int i = 0; i < ejemplo.Ventanas; ++i) {
            auto* d = dynamic_cast<TFormAnimadorDisenable*>(Resultados()->Manejador().Ventana(i));
            if (d) {
                EXPECT_GT(d->AnimadorDisenable().NumControles(), 0);
                // ... and a frame that shows every one of them whole.
                const QRect panel = d->Panel()->rect();
                for (QWidget* control : d->Panel()->findChildren<QWidget*>(
                         QString(), Qt::FindDirectChildrenOnly))
                    if (control->isVisible()) {
                        EXPECT_TRUE(panel.contains(control->geometry()))
                            << control->metaObject()->className() << " at "
                            << control->geometry().x() << "," << control->geometry().y() << " "
                            << control->width() << "x" << control->height() << " in "
                            << panel.width() << "x" << panel.height();
                    }
            }
        }
        // Conditions fit for the model, not the defaults (Euler, step 1, 0 to 100).
        const TCondiciones& c = forma->Condiciones()->CondicionesSimulacion();
        EXPECT_EQ(c.Metodo(), mi_RK4);
        EXPECT_EQ(c.Paso(), 0.05);
        EXPECT_EQ(c.TiempoInicial(), 0);
        EXPECT_EQ(c.TiempoFinal(), ejemplo.Fin);
        EXPECT_EQ(c.PuntoQuiebra(), 0);
        TVistaGraficadorBase& vista = *forma->Graficador().Vista(0);
        const TListaPropiedadesSerie& series = vista.PropiedadesSeries();
        ASSERT_GE(series.Count(), 2);

        Ejecutar(*forma);
        EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();

        // The same model and conditions run straight through the engine.
        TMotorTarvesino motor;
        motor.CondicionesIniciales().Asignar(c);
        motor.SetDatosProyecto(&Datos());
        ASSERT_TRUE(motor.PuedeIniciar());
        TGrabadorCorrida g;
        g.Conectar(motor);
        motor.Iniciar();
        EsperarEstado(motor, esParado);
        for (int i = 0; i < series.Count(); ++i) {
            const std::string nombre = series.Get(i)->NombreVariable();
            SCOPED_TRACE(nombre);
            const std::vector<double> dibujados = Puntos(vista, i);
            ASSERT_EQ(dibujados.size(), size_t(ejemplo.Fin) + 1);
            EXPECT_TRUE(std::isfinite(dibujados.back()));
            EXPECT_EQ(dibujados, g.Serie(QString::fromStdString(nombre).toUpper().toStdString()));
        }
        Ventana->Accion("Cerrar1")->trigger();
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    }
}

TEST_F(UEjemplos, ElDiagramaDeCadaEjemploSeVeEnteroAlAbrirlo)
{
    // The files hold the bounds of a smaller screen: the window grows to its diagram.
    for (const TEjemplo& ejemplo : kEjemplos) {
        if (ejemplo.Ventanas == 0)
            continue;  // an empty stock-and-flow diagram
        SCOPED_TRACE(ejemplo.Archivo);
        AbrirEjemplo(ejemplo.Archivo);
        if (HasFatalFailure())
            return;
        QApplication::processEvents();
        const TRectangulo extension = Editor().Extension();
        const float z = Editor().ZoomValor();
        const QSize vista = Editor().viewport()->size();
        EXPECT_GE(vista.width(), Escalar(extension.Right, z));
        EXPECT_GE(vista.height(), Escalar(extension.Bottom, z));
        // ... within the main window's area.
        const QRect area = Ventana->AreaHijas()->viewport()->rect();
        auto* marco = qobject_cast<QMdiSubWindow*>(Forrester().Ventana()->parentWidget());
        ASSERT_NE(marco, nullptr);
        EXPECT_TRUE(area.contains(marco->geometry()));
        Ventana->Accion("Cerrar1")->trigger();
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    }
}

TEST_F(UEjemplos, EnUnAreaMenorQueSusLimitesElDiagramaQuedaDentroDeElla)
{
    // A large font leaves fewer of the window's pixels on the same screen: the stored bounds
    // and the diagram are larger than the area, and the window stays within it (the diagram
    // scrolls inside it).
    Ventana->resize(560, 380);
    QApplication::processEvents();
    AbrirEjemplo("control_difuso.trm");
    ASSERT_FALSE(HasFatalFailure());
    QApplication::processEvents();
    const QRect area = Ventana->AreaHijas()->viewport()->rect();
    auto* influencias = dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
    ASSERT_NE(influencias, nullptr);
    for (QWidget* diagrama : {Forrester().Ventana(), influencias->Ventana()}) {
        auto* marco = qobject_cast<QMdiSubWindow*>(diagrama->parentWidget());
        ASSERT_NE(marco, nullptr);
        EXPECT_TRUE(area.contains(marco->geometry()))
            << diagrama->windowTitle().toStdString() << ": " << marco->geometry().x() << ","
            << marco->geometry().y() << " " << marco->geometry().width() << "x"
            << marco->geometry().height() << " in " << area.width() << "x" << area.height();
    }
}

TEST_F(UEjemplos, LasVentanasNuevasYElEjeDelTiempoSiguenLasCondicionesDelModelo)
{
    AbrirEjemplo("depredador_presa.trm");
    if (HasFatalFailure())
        return;
    TManejadorResultados& m = Resultados()->Manejador();
    auto* enviada = dynamic_cast<TFormGraficador*>(m.Ventana(0));
    ASSERT_NE(enviada, nullptr);
    // The time axis of a window's first view, in a plain or a sensitivity window.
    auto ejeX = [](IVentanaResultado* V) {
        auto* libro = dynamic_cast<ILibroDeVistas*>(V);
        auto* partes = libro ? dynamic_cast<IPartesVistaQt*>(libro->Graficador().Vista(0))
                             : nullptr;
        if (!partes)
            return std::vector<double>{};
        const TEscalaChart e = partes->GraficaQt().EscalaActual(TTipoEje::Inferior);
        return std::vector<double>{e.Minimo, e.Maximo};
    };
    // Before a run the time axis spans the window's run, not 0 to 100.
    EXPECT_EQ(ejeX(enviada), (std::vector<double>{0, 50}));

    // Every window made from the menu runs as the model's window does (RK4, 0.05, 0 to 50).
    const char* const acciones[] = {"NuevoAnimador1", "NuevaVentana1", "VariaciondeEscenarios1",
                                    "VariaciondeParmetros1"};
    for (const char* accion : acciones) {
        SCOPED_TRACE(accion);
        Ventana->Activar(dynamic_cast<QWidget*>(enviada));
        const int antes = m.NumVentanas();
        Ventana->Accion(accion)->trigger();
        ASSERT_EQ(m.NumVentanas(), antes + 1);
        const TCondiciones& c = m.Ventana(antes)->Condiciones()->CondicionesSimulacion();
        EXPECT_EQ(c.Metodo(), mi_RK4);
        EXPECT_EQ(c.Paso(), 0.05);
        EXPECT_EQ(c.TiempoInicial(), 0);
        EXPECT_EQ(c.TiempoFinal(), 50);
        if (m.Ventana(antes)->TipoVentana() != tvAnimadorDisenable) {
            EXPECT_EQ(ejeX(m.Ventana(antes)), (std::vector<double>{0, 50}));
        }
    }
    // The axis follows the conditions dialog at once.
    auto* nueva = dynamic_cast<TFormGraficador*>(m.Ventana(2));
    ASSERT_NE(nueva, nullptr);
    Ventana->Activar(dynamic_cast<QWidget*>(nueva));
    ASSERT_TRUE(PonerCondiciones(20));
    EXPECT_EQ(ejeX(nueva), (std::vector<double>{0, 20}));
    EXPECT_EQ(ejeX(enviada), (std::vector<double>{0, 50}));
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
}

TEST_F(UEjemplos, UnGraficadorConEulerYPasoUnoDiceDondeSeDesborda)
{
    // Euler with step 1 makes the predator-prey model run away: the run stops, says where in
    // a coded message, and keeps what it drew.
    AbrirEjemplo("depredador_presa.trm");
    if (HasFatalFailure())
        return;
    Ventana->Accion("NuevaVentana1")->trigger();
    ASSERT_EQ(Resultados()->Manejador().NumVentanas(), 2);
    auto* forma = dynamic_cast<TFormGraficador*>(Resultados()->Manejador().Ventana(1));
    ASSERT_NE(forma, nullptr);
    ResponderModal<TFCondiciones>([](TFCondiciones& d) {
        d.findChild<QComboBox*>(QStringLiteral("CBMetodo"))->setCurrentIndex(int(mi_Euler));
        d.findChild<TTRVSpinEdit*>(QStringLiteral("SEPaso"))->SetValue(1);
        d.findChild<TTRVSpinEdit*>(QStringLiteral("SETiempoFinal"))->SetValue(100);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BBAceptar")),
                          Qt::LeftButton);
    });
    Ventana->Accion("CondicionesdeSimulacin1")->trigger();
    const TCondiciones& c = forma->Condiciones()->CondicionesSimulacion();
    ASSERT_EQ(c.Metodo(), mi_Euler);
    ASSERT_EQ(c.Paso(), 1);
    TVistaGraficadorBase& vista = *forma->Graficador().Vista(0);
    auto serie = std::make_unique<TPropiedadesSerie>();
    serie->SetNombreVariable("Presas");
    vista.PropiedadesSeries().Add(std::move(serie));

    Ejecutar(*forma);
    ASSERT_EQ(Mensajes.Textos.size(), 1u) << Mensajes.Textos.join(" | ").toStdString();
    EXPECT_TRUE(Mensajes.Errores.front());
    EXPECT_TRUE(Mensajes.Textos.front().startsWith(
        QString::fromUtf8("Error matemático durante la simulación al evaluar ")))
        << Mensajes.Textos.front().toStdString();
    EXPECT_TRUE(Mensajes.Textos.front().endsWith(QStringLiteral("\n[ENCUENTROS]")))
        << Mensajes.Textos.front().toStdString();
    const std::vector<double> presas = Puntos(vista, 0);
    EXPECT_GT(presas.size(), 5u);
    EXPECT_LT(presas.size(), 101u);
    EXPECT_EQ(presas.front(), 80);
    // The shipped window and the project are untouched.
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    EXPECT_EQ(Resultados()->Manejador().NumVentanas(), 2);
}

}  // namespace

namespace {

/// Answers the unlock prompt as told, in order; cancels when it runs out.
class TContrasenas : public IPuertoContrasena {
public:
    TContrasenas() { InstalarPuertoContrasena(this); }
    ~TContrasenas() override { InstalarPuertoContrasena(nullptr); }
    std::optional<std::string> PedirContrasena() override
    {
        ++Pedidas;
        if (Respuestas.empty())
            return std::nullopt;
        std::optional<std::string> r = Respuestas.front();
        Respuestas.erase(Respuestas.begin());
        return r;
    }
    std::vector<std::optional<std::string>> Respuestas;
    int Pedidas = 0;
};

} // namespace

TEST_F(UEjemplos, UnProyectoProtegidoSinSuContrasenaNoSeAbreYNoDiceDeMas)
{
    AbrirEjemplo("depredador_presa.trm");
    if (HasFatalFailure())
        return;
    TAdministracion a = Datos().Administracion();
    a.Proteccion.Ver = true;
    a.Proteccion.PassWord = CodificarContrasena("abc");
    Datos().SetAdministracion(a);
    ASSERT_TRUE(Proyecto().Guardar());
    ASSERT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    Ventana->Accion("Cerrar1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);

    TContrasenas contrasenas;
    // The prompt cancelled: nothing opens and nothing is said, not even a damaged-file notice.
    Ventana->AbrirArchivo(Ruta("depredador_presa.trm"));
    EXPECT_EQ(contrasenas.Pedidas, 1);
    EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Mensajes.Textos.join(" | ").toStdString();
    // A wrong password is told as such, and the right one opens the model as it was.
    contrasenas.Respuestas = {"x", "abc"};
    Ventana->AbrirArchivo(Ruta("depredador_presa.trm"));
    EXPECT_EQ(contrasenas.Pedidas, 3);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    ASSERT_EQ(Mensajes.Textos.size(), 1u) << Mensajes.Textos.join(" | ").toStdString();
    EXPECT_TRUE(Mensajes.Textos.front().startsWith(DeWin1252(TextoMensaje(1007))))
        << Mensajes.Textos.front().toStdString();
    EXPECT_NE(E("Presas"), nullptr);
}
