/*
 * Drives a real results-window manager through a project's save and reopen cycle, while the other
 * windows, the project area and the dialogs stay fakes. The factory hands the manager to the
 * project and keeps a plain pointer to it, so the test can look behind the interface. Two projects
 * live one after the other in their own blocks and share the factory, the QMdiArea and the file;
 * the bytes read back from that file link both halves.
 */
#include "Animador/UManejadorResultadosProyecto.h"

#include "Animador/UFormAnimador.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UInvocadorPrincipal.h"
#include "Principal/UCompresor.h"
#include "Principal/UProyecto.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "interfaz/Principal/ApoyoVentanasProyecto.h"

#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// The fakes of the other windows, with the real result-window manager on an area.
class TFabricaConResultados : public TFabricaFalsa {
public:
    explicit TFabricaConResultados(QMdiArea& Area) : FArea(Area) {}
    std::unique_ptr<IManejadorResultados> CrearManejadorResultados() override
    {
        auto m = std::make_unique<TManejadorResultadosProyecto>(FArea);
        // Taken before the move out of m. The caller owns the manager, so Real is good just as
        // long as that project lives, and the next project's manager replaces it.
        Real = m.get();
        return m;
    }
    TManejadorResultadosProyecto* Real = nullptr;

private:
    QMdiArea& FArea;
};

std::vector<uint8_t> EntradaResultados(const std::filesystem::path& Archivo)
{
    TCompresor c(Archivo);
    TDatosEnMemoria s;
    // Reads the entry straight from the archive, past the project, so the test compares what is
    // really on disk.
    c.SacarEspacio(s, kEntradaResultados);
    return s.Datos();
}

} // namespace

TEST(UManejadorResultadosProyecto, ElProyectoGuardaYLeeSusVentanasDeResultados)
{
    TMensajesGrabados mensajes;
    QTemporaryDir carpeta;
    const std::filesystem::path archivo =
        std::filesystem::path(carpeta.path().toStdString()) / "r.trm";
    QMdiArea area;
    TFabricaConResultados fabrica(area);
    TAreaFalsa areaProyecto;
    TDialogosFalsos dialogos;
    std::vector<uint8_t> guardada;
    {
        TProyecto p({&fabrica, &areaProyecto, &dialogos});
        p.CrearForrester();
        IManejadorResultados* r = p.ManejadorResultados();
        // Shows that the project uses the manager this factory built, which makes the later looks
        // through fabrica.Real meaningful.
        ASSERT_EQ(r, fabrica.Real);
        r->CrearVentana(TTipoVentanaResultados::Animador, "", "", false);
        r->CrearVentana(TTipoVentanaResultados::Animador, "", "segundo", false);
        r->CrearVentana(TTipoVentanaResultados::Graficador, "Graficador", "", false);
        ASSERT_EQ(fabrica.Real->Manejador().NumVentanas(), 3);
        auto* ventana = dynamic_cast<TFormAnimador*>(fabrica.Real->Manejador().Ventana(1));
        ASSERT_NE(ventana, nullptr);
        EXPECT_TRUE(r->PoseeVentana(ventana));
        EXPECT_FALSE(r->PoseeVentana(&area));
        EXPECT_FALSE(r->Guardado());
        EXPECT_EQ(r->Escenario(), kNombreEscenarioPorDefecto);

        TDatosEnMemoria s;
        ASSERT_TRUE(r->GuardarEnEspacio(s));
        EXPECT_FALSE(r->Guardado()) << "saved only once the whole file is written";
        // The project has no file yet, so the fake dialogs supply the name for Guardar.
        dialogos.NombresGuardar = {archivo};
        ASSERT_TRUE(p.Guardar());
        EXPECT_TRUE(r->Guardado());
        guardada = EntradaResultados(archivo);
        EXPECT_EQ(guardada, s.Datos());
    }
    // The area outlives the project, so its subwindows must have gone with the project's manager.
    EXPECT_TRUE(area.subWindowList().isEmpty());
    {
        TProyecto p({&fabrica, &areaProyecto, &dialogos});
        ASSERT_TRUE(p.Abrir(archivo));
        const TVecItem filas = fabrica.Real->Manejador().LlenarVecItem();
        ASSERT_EQ(filas.size(), 3u);
        // The first window was created with an empty name, and the generated one comes back from
        // the file.
        EXPECT_EQ(filas[0].Nombre, "Nuevo_1");
        EXPECT_EQ(filas[1].Descripcion, "segundo");
        EXPECT_EQ(filas[2].Nombre, "Graficador");
        EXPECT_EQ(area.subWindowList().size(), 3);
        TDatosEnMemoria s;
        ASSERT_TRUE(p.ManejadorResultados()->GuardarEnEspacio(s));
        // Load then save gives the same bytes, so nothing of the three windows is lost or
        // reordered on the way.
        EXPECT_EQ(s.Datos(), guardada);
    }
    InvocadorPrincipal().AtenderPendientes();
}
