/*
 * Gives each test a 640 by 480 editor shown on an empty project of its own, and the means to act
 * on it as a user does. Elements come from the factory through Crear, which adds nothing to the
 * undo list, or from mouse events sent to the canvas, which pass through the editor's tools. Tests
 * then read the project's lists, the undo count and the recorded messages.
 */
#pragma once
// The fixture of the diagram editor's tests: an editor shown over an empty project.

#include "Editor/UEditor.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UCreadorGrafico.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Editor/UManejadorElementos.h"
#include "Editor/UPintor.h"
#include "Impresion/UPaginaBmp.h"
#include "interfaz/Comunes/ApoyoDialogos.h"
#include "nucleo/Comunes/ApoyoProyecto.h"

#include <QAction>
#include <QBitmap>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <fstream>

/// An editor shown over an empty project, with the messages it sends.
class UEditor : public testing::Test {
protected:
    void SetUp() override
    {
        CrearListasDiagrama(*FProyecto);
        FCreador.SetDatosProyecto(FProyecto.get());
        Editor.OnMensaje = [this](TMensaje& M) { Mensajes.push_back(M); };
        Editor.SetDatosProyecto(FProyecto.get());
        Editor.resize(640, 480);
        Editor.show();
        // Done last, so that a test sees the messages of its own steps and not those sent while
        // the editor opened.
        Mensajes.clear();
    }

    QWidget* Lienzo() { return Editor.Lienzo(); }
    TListaElementos& Elementos() { return *dynamic_cast<TListaElementos*>(FProyecto->ListaElementos()); }
    TListaLineaDinamico& Lineas() { return *FProyecto->ListaLinea(); }
    TManejadorElementos& Manejador() { return *Editor.ManejadorElementos(); }

    /// An element placed by the factory, as a project file would bring it.
    TElemento* Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen = nullptr)
    {
        auto* e = dynamic_cast<TElemento*>(FCreador.Crear(Tipo, X, Y, Origen));
        // EXPECT, because ASSERT needs a function that returns void; after a failure the caller
        // gets the null.
        EXPECT_NE(e, nullptr) << int(Tipo);
        Editor.Redibujar();
        return e;
    }
    static QPoint Centro(TElemento* E)
    {
        // Right and Bottom of Rct serve as width and height: Left 100 with Right 40 gives 120.
        const TRectangulo& r = ObtenerVariablesGraficas(E)->Rct;
        return {r.Left + r.Right / 2, r.Top + r.Bottom / 2};
    }
    static TRectangulo Rct(TElemento* E) { return LeerVariablesGraficas(E)->Rct; }
    static bool Seleccionado(TObjeto* E) { return ObtenerVariablesGraficas(E)->IsSelected; }

    void Clic(QPoint P, Qt::KeyboardModifiers M = {})
    {
        QTest::mousePress(Lienzo(), Qt::LeftButton, M, P);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, M, P);
    }
    /// Press at Desde, a few moves, release at Hasta.
    void Arrastrar(QPoint Desde, QPoint Hasta, Qt::KeyboardModifiers M = {})
    {
        // A drag from x 100 to 140 passes 110, 120, 130 and 140, so the last move is already at
        // Hasta. M goes with the press and the release, not with the moves.
        QTest::mousePress(Lienzo(), Qt::LeftButton, M, Desde);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(Lienzo(), Desde + (Hasta - Desde) * i / 4);
        QTest::mouseRelease(Lienzo(), Qt::LeftButton, M, Hasta);
    }
    int Deshacer() const { return Editor.ManejadorElementos()->ListaOrdenesDeshacer().Count(); }
    bool Recibido(int32_t Id, int32_t P1) const
    {
        for (const TMensaje& m : Mensajes)
            if (m.IDMensaje == Id && m.Parametro1 == P1)
                return true;
        return false;
    }

    // Declared before Editor and so destroyed after it, since the editor works on this project
    // through a plain pointer.
    std::unique_ptr<TDatosProyectoTarvesino> FProyecto = ProyectoVacio();
    TCreadorElementos FCreador;
    TMensajesGrabados FMensajesPuerto;
    TEditor Editor;
    std::vector<TMensaje> Mensajes;
};

