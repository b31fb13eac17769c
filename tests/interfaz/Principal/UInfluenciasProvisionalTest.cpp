// The influence window before its editor exists: it reads the diagram into the project's data
// and writes its entry back byte for byte.
#include "ApoyoVentanasProyecto.h"
#include "Comunes/UDatosMemoria.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"
#include "Influencias/UEditorInfluencias.h"
#include "Principal/UVentanasProvisionales.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives the serialized bytes of a small diagram, two elements joined by one line, which the tests
// load, cut short and compare. The counts expected further down (2 elements, 1 relation) come from
// here.
std::vector<uint8_t> UnDiagrama()
{
    auto d = CrearDatosProyectoInfluencia();
    auto* a = new TElementoInfluencia(40, 40, "A");
    auto* b = new TElementoInfluencia(140, 40, "B");
    d->ListaElementosI()->Add(a);
    d->ListaElementosI()->Add(b);
    auto* l = new TLineaInfluencia(a, {50, 50}, "");
    l->SetDestino(b, {150, 50});
    d->ListaLineaInfluencia()->Add(l);
    l->CalcDraw();
    TDatosEnMemoria s;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(d->GuardarAEspacioSoloInfluencias(s));
    return s.Datos();
}

/// Reads Bytes into a new window over Datos and answers what it writes back.
std::vector<uint8_t> LeerYEscribir(TDatosProyectoInfluencia& Datos,
                                   const std::vector<uint8_t>& Bytes, QString* Resumen = nullptr)
{
    TFormInfluenciasProvisional ventana(&Datos);
    TDatosEnMemoria entrada;
    entrada.EscribirPuntero(Bytes.data(), int64_t(Bytes.size()));
    // Writing leaves the position at the end, so it is set back to the start before the window
    // reads.
    entrada.SetPosition(0);
    EXPECT_TRUE(ventana.CargarDesdeEspacio(entrada));
    // The summary is optional; callers that only compare bytes leave the pointer null.
    if (Resumen)
        *Resumen = ventana.Ventana()->findChild<QLabel*>("Resumen")->text();
    TDatosEnMemoria salida;
    EXPECT_TRUE(ventana.GuardarEnEspacio(salida));
    return salida.Datos();
}

}  // namespace

TEST(UInfluenciasProvisional, LeeElDiagramaYDevuelveLaEntradaComoVino)
{
    TCajasFalsas cajas;
    auto datos = CrearDatosProyectoInfluencia();
    const std::vector<uint8_t> bytes = UnDiagrama();
    QString resumen;
    // Nothing is edited between reading and writing, so input and output must be identical.
    EXPECT_EQ(LeerYEscribir(*datos, bytes, &resumen), bytes);
    EXPECT_EQ(datos->ListaElementosI()->Count(), 2);
    EXPECT_EQ(datos->ListaLineaInfluencia()->Count(), 1);
    EXPECT_EQ(resumen, "2 elementos, 1 relaciones, 0 sectores.");
    EXPECT_TRUE(cajas.Textos.empty());
}

TEST(UInfluenciasProvisional, UnDiagramaIlegibleSeAvisaYSeConserva)
{
    TCajasFalsas cajas;
    auto datos = CrearDatosProyectoInfluencia();
    std::vector<uint8_t> bytes = UnDiagrama();
    // Dropping the last three bytes leaves an entry that begins well and ends too soon, so reading
    // fails after part of the diagram has gone by.
    bytes.resize(bytes.size() - 3);
    // The cut bytes must come back as they were, so saving the project does not lose an entry that
    // could not be read.
    EXPECT_EQ(LeerYEscribir(*datos, bytes), bytes);
    EXPECT_EQ(cajas.Cuantos(1053), 1);
    // Elements read before the failure must not stay in the project's data.
    EXPECT_EQ(datos->ListaElementosI()->Count(), 0);
    // A new project has no entry and writes none.
    EXPECT_TRUE(LeerYEscribir(*datos, {}).empty());
    // The count covers the whole test, so a value still at 1 means the empty entry raised no
    // second notice.
    EXPECT_EQ(cajas.Cuantos(1053), 1);
}

TEST(UInfluenciasProvisional, ElEditorDibujaYLoDibujadoSeGuarda)
{
    TCajasFalsas cajas;
    auto datos = CrearDatosProyectoInfluencia();
    const std::vector<uint8_t> bytes = UnDiagrama();
    TFormInfluenciasProvisional ventana(datos.get());
    std::vector<TMensaje> mensajes;
    // Copies each message as it arrives, so the list can be searched after the click.
    ventana.SetOnMensaje([&](TMensaje& M) { mensajes.push_back(M); });
    TDatosEnMemoria entrada;
    entrada.EscribirPuntero(bytes.data(), int64_t(bytes.size()));
    entrada.SetPosition(0);
    ASSERT_TRUE(ventana.CargarDesdeEspacio(entrada));
    TEditorInfluencias* editor = ventana.Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(ventana.Guardado());
    // The main window's tool buttons reach the editor through the window.
    ventana.SetElementoSeleccionado(uint8_t(TTipoElemento::ElementoI));
    EXPECT_EQ(editor->ElementoSeleccionado(), TTipoElemento::ElementoI);
    // The window needs a size that holds the click at (300, 200), a point well away from the
    // elements placed at (40, 40) and (140, 40).
    ventana.Ventana()->resize(500, 400);
    ventana.Ventana()->show();
    QTest::mouseClick(editor->Lienzo(), Qt::LeftButton, {}, {300, 200});
    ASSERT_EQ(datos->ListaElementosI()->Count(), 3);
    EXPECT_FALSE(ventana.Guardado());
    EXPECT_EQ(ventana.Ventana()->findChild<QLabel*>("Resumen")->text(),
              "3 elementos, 1 relaciones, 0 sectores.");
    // Looks for at least one matching message, whatever others were sent and in whatever order.
    EXPECT_TRUE(std::any_of(mensajes.begin(), mensajes.end(),
                            [](const TMensaje& M) { return M.IDMensaje == 5 && M.Parametro1 == 2; }));
    // What is written now is the diagram as drawn.
    TDatosEnMemoria salida;
    ASSERT_TRUE(ventana.GuardarEnEspacio(salida));
    // Read back into separate project data, so the counts come from the written bytes and not from
    // the objects still in memory.
    auto leidos = CrearDatosProyectoInfluencia();
    salida.SetPosition(0);
    ASSERT_TRUE(leidos->CargarDesdeEspacioSoloInfluencias(salida));
    EXPECT_EQ(leidos->ListaElementosI()->Count(), 3);
    EXPECT_EQ(leidos->ListaLineaInfluencia()->Count(), 1);
    // Guardado() turned false with the click; this call makes the diagram as it now stands the
    // saved one.
    ventana.MarcarGuardado();
    EXPECT_TRUE(ventana.Guardado());
    EXPECT_TRUE(cajas.Textos.empty());
}

TEST(UInfluenciasProvisional, UnDiagramaIlegibleNoSeDejaDibujar)
{
    TCajasFalsas cajas;
    auto datos = CrearDatosProyectoInfluencia();
    std::vector<uint8_t> bytes = UnDiagrama();
    bytes.resize(bytes.size() - 3);
    TFormInfluenciasProvisional ventana(datos.get());
    TDatosEnMemoria entrada;
    entrada.EscribirPuntero(bytes.data(), int64_t(bytes.size()));
    entrada.SetPosition(0);
    // An unreadable entry still answers true: the failure shows in the notice and in the disabled
    // editor, not in the result.
    ASSERT_TRUE(ventana.CargarDesdeEspacio(entrada));
    // With the editor disabled nothing can be drawn over a diagram that was never read, so there
    // are no edits to set against the preserved bytes.
    EXPECT_FALSE(ventana.Editor()->isEnabled());
    EXPECT_EQ(cajas.Cuantos(1053), 1);
}
