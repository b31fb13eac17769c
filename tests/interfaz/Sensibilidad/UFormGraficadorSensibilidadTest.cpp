#include "Sensibilidad/UFormGraficadorSensibilidad.h"

#include "Animador/Componentes/Resultados/UGraficador.h"
#include "Animador/UManejadorResultadosQt.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Motor/UCondicionesAnimador.h"
#include "Sensibilidad/Escenarios/UFormTrayectoriasEscenarios.h"
#include "Sensibilidad/Parametros/UFormTrayectoriasParametros.h"
#include "Sensibilidad/UAnimadorSensibilidad.h"
#include "Sensibilidad/UVistasSensibilidadQt.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Sensibilidad/ApoyoMotores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

/// A level N fed by P, and the scenarios UNO, DOS and TRES giving P the values 1, 2, 3.
void Modelo(TProyectoMotores& P)
{
    auto* p = P.Elemento<TParametroDinamico>("P", "5");
    auto* n = P.Elemento<TNivelDinamico>("N", "P");
    auto* f = P.Flujo("F", "P*N/10", nullptr, n);
    P.Conectar(p, n);
    P.Conectar(p, f);
    P.Conectar(n, f);
    P.Escenario("UNO", {{p, "1"}});
    P.Escenario("DOS", {{p, "2"}});
    P.Escenario("TRES", {{p, "3"}});
    TAdministracion a = P.Datos.Administracion();
    a.Titulo = "Modelo";
    P.Datos.SetAdministracion(a);
}

void EsperarFin(TFormGraficadorSensibilidad& F)
{
    using namespace std::chrono_literals;
    while (!InvocadorPrincipal().EsperarAtendiendo([&F] { return F.EstadoSimulacion() == 3; },
                                                   50ms)) {
    }
    InvocadorPrincipal().AtenderPendientes();
}

} // namespace

TEST(FormGraficadorEscenarios, LosEscenariosElegidosCorrenJuntosYLaVentanaVuelveDelArchivo)
{
    TMensajesGrabados mensajes;
    TProyectoMotores proyecto;
    Modelo(proyecto);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    std::vector<uint8_t> archivo;
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        auto* forma = dynamic_cast<TFormGraficadorEscenarios*>(
            m.CrearFormGraficadorEscenarios(TManejadorResultados::kNombreEscenarios, "Prueba"));
        ASSERT_NE(forma, nullptr);
        EXPECT_EQ(forma->windowTitle(),
                  QString::fromUtf8("Modelo - Sensibilidad_Escenarios [Análisis de Sensibilidad]"));
        EXPECT_EQ(m.LlenarVecItem().size(), 1u);
        TGraficador& libro = forma->Graficador();
        ASSERT_EQ(libro.NumVistas(), 1);
        EXPECT_TRUE(libro.AccionVerDatos()->isVisible());

        TCondicionesAnimador par;
        par.Asignar(*forma->Condiciones());
        par.CondicionesSimulacion().SetTiempoFinal(10);
        par.CondicionesSimulacion().SetPaso(0.25);
        par.CondicionesSimulacion().SetPasoGrabacion(1);
        par.CondicionesAnimacion().SetVelocidad(9); // a wait after every point
        forma->SetCondiciones(par);
        forma->SetDatos(&proyecto.Datos);

        // Nothing chosen yet: a start says why and runs nothing.
        forma->Iniciar();
        ASSERT_EQ(mensajes.Textos.size(), 1);
        EXPECT_EQ(forma->EstadoSimulacion(), 3);

        TGuion guion({[](QDialog& D) {
            Hijo<QComboBox>(D, "CBVarSeleccionada")->setCurrentText("N");
            Hijo<QPushButton>(D, "BitBtn3")->click(); // ">>": every scenario
            EXPECT_EQ(Hijo<QListWidget>(D, "LBEscModelo")->count(), 0);
            EXPECT_EQ(Hijo<QListWidget>(D, "LbEscSeleccionados")->count(), 4);
            Hijo<QPushButton>(D, "BBAceptar")->click();
        }});
        libro.AlTrayectorias();
        ASSERT_EQ(guion.Hechos(), 1u);

        // The runs wait after their first point until the bar was seen hidden: a start whose
        // runs all end before it returns shows the bar again at once.
        std::mutex cerrojo;
        std::condition_variable soltadas;
        bool soltar = false;
        forma->Animador().SetDormir([&](std::chrono::milliseconds) {
            std::unique_lock<std::mutex> l(cerrojo);
            soltadas.wait(l, [&] { return soltar; });
        });
        forma->Iniciar();
        EXPECT_FALSE(libro.Barra().isVisible());
        {
            std::lock_guard<std::mutex> l(cerrojo);
            soltar = true;
        }
        soltadas.notify_all();
        EsperarFin(*forma);
        EXPECT_TRUE(libro.Barra().isVisible());
        auto& vista = dynamic_cast<TVistaSensibilidadQt&>(*libro.Vista(0));
        const TCeldasTabla& celdas = vista.Tabla().Celdas();
        ASSERT_EQ(celdas.Columnas(), 6);
        EXPECT_EQ(celdas.Filas(), 12);
        // ">>" takes the model's list from its last item to its first.
        EXPECT_EQ(celdas.Texto(2, 0), "TRES");
        EXPECT_EQ(celdas.Texto(4, 0), "UNO");
        EXPECT_EQ(celdas.Texto(5, 0), "Por Defecto");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(vista.Grafica().NumPuntosChart(i), 11u) << i;
        // Run 0 is TRES: its last N is the largest.
        double tres = 0, uno = 0;
        ASSERT_TRUE(celdas.Numero(2, 11, tres) && celdas.Numero(4, 11, uno));
        EXPECT_GT(tres, uno);

        libro.AccionVerDatos()->trigger();
        EXPECT_TRUE(vista.TablaDatosQt().isVisible());
        EXPECT_EQ(vista.TablaDatos().Celdas().Columnas(), 5);
        EXPECT_EQ(vista.TablaDatosQt().model()->headerData(1, Qt::Horizontal).toString(), "TRES");

        TDatosEnMemoria s;
        ASSERT_TRUE(m.GuardarEnEspacio(s));
        archivo = s.Datos();
    }
    {
        TManejadorResultadosQt qt(area);
        TManejadorResultados& m = qt.Manejador();
        m.SetDatos(&proyecto.Datos);
        TDatosEnMemoria s;
        s.EscribirPuntero(archivo.data(), static_cast<int64_t>(archivo.size()));
        s.SetPosition(0);
        ASSERT_TRUE(m.CargarDesdeEspacio(s));
        ASSERT_EQ(m.NumVentanas(), 1);
        auto* forma = dynamic_cast<TFormGraficadorEscenarios*>(m.Ventana(0));
        ASSERT_NE(forma, nullptr);
        ASSERT_EQ(forma->Graficador().NumVistas(), 1);
        auto& vista = dynamic_cast<TVistaSensibilidadQt&>(*forma->Graficador().Vista(0));
        EXPECT_EQ(vista.ModoVista(), MDatos);
        EXPECT_TRUE(vista.TablaDatosQt().isVisibleTo(forma));
        EXPECT_EQ(vista.Grafica().NumPuntosChart(2), 11u);
        TDatosEnMemoria otra;
        ASSERT_TRUE(m.GuardarEnEspacio(otra));
        EXPECT_EQ(otra.Datos(), archivo);
    }
    InvocadorPrincipal().AtenderPendientes();
}

TEST(FormGraficadorEscenarios, DialogoDeTrayectorias)
{
    TProyectoMotores proyecto;
    Modelo(proyecto);
    TMotorTarvesino motor;
    motor.SetDatosProyecto(&proyecto.Datos);
    TFormTrayectoriasEscenenarios f;
    f.Cargar(nullptr, motor.ListaElementos(), "T", "T", false, proyecto.Datos.ListaEscenarios(),
             {});
    // The default scenario and the three of the model, none chosen.
    ASSERT_EQ(f.LBEscModelo->count(), 4);
    EXPECT_FALSE(f.CB3D->isEnabled());
    EXPECT_FALSE(f.CBEjeZ->isEnabled());
    EXPECT_FALSE(f.BBVariable->isEnabled());
    // "<" with nothing highlighted changes nothing; ">" moves the highlighted one.
    f.BitBtn2->click();
    EXPECT_EQ(f.LbEscSeleccionados->count(), 0);
    f.LBEscModelo->setCurrentRow(2);
    f.BitBtn1->click();
    ASSERT_EQ(f.LbEscSeleccionados->count(), 1);
    EXPECT_EQ(f.LbEscSeleccionados->item(0)->text(), "DOS");
    EXPECT_EQ(f.LBEscModelo->count(), 3);
    f.CBVarSeleccionada->setCurrentText("N");
    f.BBAceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(f.Logica().Series()->Count(), 1);
    EXPECT_EQ(f.Logica().Series()->Get(0)->Titulo(), "DOS");
    EXPECT_EQ(f.Logica().Series()->Get(0)->NombreVariable(), "N");
    EXPECT_EQ(f.Logica().Series()->Get(0)->Casilla(), 1);
    ASSERT_EQ(f.Logica().Escenarios().size(), 1u);
    EXPECT_EQ(f.Logica().Escenarios()[0]->Nombre(), "DOS");
}

TEST(FormGraficadorEscenarios, NadaSeCortaConLetraGrande)
{
    EsperarCortados<TFormTrayectoriasEscenenarios>();
    EsperarCortados<TFormVectorSensibilidad>();
    EsperarCortados<TFormTrayectoriasParamametros>();
}
