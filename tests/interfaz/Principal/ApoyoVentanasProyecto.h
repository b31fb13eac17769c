/*
 * Stands in for a project's diagram windows, results manager, child-window area, dialogs and
 * message boxes, so that tests run without a user or real diagrams. TFabricaFalsa hands each
 * window it makes a reference to its one TRegistroFalsos, where calls, write counts and told
 * failures meet. Loading a part keeps its bytes as a string and saving writes that string back, so
 * a saved file can be compared with what was loaded. A test sets flags and fills answer queues
 * before the action, then reads the recorded calls and texts. The factory must outlive its
 * windows, since they refer to its registry.
 */
#pragma once
// Fakes of a project's windows, of the child-window area and of the dialogs, for the project,
// project-manager and main-window tests: they record what was asked and answer as told.

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UPuertoMensajes.h"
#include "Principal/UPrincipal.h"
#include "Principal/UVentanasProyecto.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <QWidget>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// What every fake of one test shares: the calls made, and which write fails.
struct TRegistroFalsos {
    std::vector<std::string> Llamadas;
    // Counts the writes of all windows together and is not reset here: a test that saves twice
    // goes on counting, or sets it back to 0 itself.
    int Escrituras = 0;
    int FallarEscritura = 0;  // the N-th write of any part fails (from 1); 0: none
    bool FallarCargaModelo = false;
    bool FallarCargaInfluencias = false;
    bool AbrirViejoResponde = false;
    std::vector<std::filesystem::path> AbiertosViejos;

    bool Escribir(TDatosEnMemoria& Espacio, const std::string& Contenido)
    {
        // The count goes up before the comparison, so the first write is 1 and a FallarEscritura
        // of 0 never matches. With 3, two writes succeed, the third returns false leaving Espacio
        // untouched, and the fourth succeeds again.
        if (++Escrituras == FallarEscritura)
            return false;
        Espacio.EscribirPuntero(Contenido.data(), static_cast<int64_t>(Contenido.size()));
        return true;
    }
    // Needs the whole text, window prefix included: "Forrester.Copiar" is found, "Copiar" alone is
    // not.
    bool Hecho(const std::string& Llamada) const
    {
        for (const std::string& l : Llamadas)
            if (l == Llamada)
                return true;
        return false;
    }
};

// Reads from the current position to the end, not from the start: a caller that has just written
// to Espacio must set its position back first, or gets an empty string.
inline std::string Resto(TDatosEnMemoria& Espacio)
{
    std::string s(static_cast<size_t>(Espacio.BytesRestantes()), '\0');
    if (!s.empty())
        (void)Espacio.LeerPuntero(s.data(), static_cast<int64_t>(s.size()));
    return s;
}

/// Both diagram fakes: a widget, a saved flag and the commands they were sent.
template <class Base>
class TDiagramaFalso : public Base {
public:
    // Nombre prefixes each recorded command, which tells the two diagrams apart in the shared
    // list: "Forrester.Buscar" against "Influencias.Buscar".
    TDiagramaFalso(TRegistroFalsos& R, std::string Nombre) : Registro(R), FNombre(std::move(Nombre))
    {
        Widget = std::make_unique<QWidget>();
    }
    QWidget* Ventana() override { return Widget.get(); }
    void SetOnMensaje(TEventoMensaje Evento) override { OnMensaje = std::move(Evento); }
    bool Guardado() const override { return EstaGuardado; }
    void MarcarGuardado() override { EstaGuardado = true; }
    void Copiar() override { Registro.Llamadas.push_back(FNombre + ".Copiar"); }
    bool ExisteAlgunElementoSeleccionado() const override { return HaySeleccion; }
    void SetElementoSeleccionado(uint8_t Tipo) override
    {
        // to_string takes the uint8_t as an int, so tool 3 is recorded as "Herramienta3" and not
        // as a control character.
        Registro.Llamadas.push_back(FNombre + ".Herramienta" + std::to_string(Tipo));
    }
    void SetColorSector(uint32_t) override { Registro.Llamadas.push_back(FNombre + ".Color"); }
    void SetFormaSectorSector(TDrawingTool) override
    {
        Registro.Llamadas.push_back(FNombre + ".Forma");
    }
    void BuscarElemento() override { Registro.Llamadas.push_back(FNombre + ".Buscar"); }
    void DescripcionSector() override { Registro.Llamadas.push_back(FNombre + ".Descripcion"); }
    void ZoomMas() override { Registro.Llamadas.push_back(FNombre + ".ZoomMas"); }
    int AnchoPlumaSector() const override { return Ancho; }
    void SetAnchoPlumaSector(int Valor) override { Ancho = Valor; }
    TEstiloPluma TipoPlumaSector() const override { return Estilo; }
    void SetTipoPlumaSector(TEstiloPluma Valor) override { Estilo = Valor; }
    int Ancho = 1;
    TEstiloPluma Estilo = TEstiloPluma::psDash;

    TRegistroFalsos& Registro;
    // Owned here. TAreaFalsa keeps plain pointers to what it is shown, so they dangle once this
    // window is destroyed.
    std::unique_ptr<QWidget> Widget;
    TEventoMensaje OnMensaje;
    // Starts as saved; a test sets it to false to stand for unsaved changes, and MarcarGuardado
    // turns it back.
    bool EstaGuardado = true;
    bool HaySeleccion = false;

protected:
    std::string FNombre;
};

class TForresterFalso : public TDiagramaFalso<IVentanaForrester> {
public:
    explicit TForresterFalso(TRegistroFalsos& R) : TDiagramaFalso(R, "Forrester") {}
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override
    {
        // The content is taken even when the load is told to fail, so a test can still see which
        // bytes arrived.
        Modelo = Resto(Espacio);
        return !Registro.FallarCargaModelo;
    }
    bool CargarPropiedadesForrester(TDatosEnMemoria& Espacio) override
    {
        Propiedades = Resto(Espacio);
        return true;
    }
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override
    {
        return Registro.Escribir(Espacio, Modelo);
    }
    bool GuardarPropiedadesForrester(TDatosEnMemoria& Espacio) override
    {
        return Registro.Escribir(Espacio, Propiedades);
    }
    bool Abrir(const std::filesystem::path& Archivo) override
    {
        // Records the path without reading the file; Modelo stays as it was whatever the answer.
        Registro.AbiertosViejos.push_back(Archivo);
        return Registro.AbrirViejoResponde;
    }
    void SetOnCerrar(std::function<void()> Evento) override { OnCerrar = std::move(Evento); }
    bool VerAdministracion() override { return false; }

    // Each part starts with a different text, here and in the other fakes, so a part saved in
    // another's place shows up in the comparison.
    std::string Modelo = "modelo";
    std::string Propiedades = "propiedades";
    // Kept for a test to call as if the window were closing; calling it before SetOnCerrar has
    // stored a function throws std::bad_function_call.
    std::function<void()> OnCerrar;
};

class TInfluenciasFalso : public TDiagramaFalso<IVentanaInfluencias> {
public:
    explicit TInfluenciasFalso(TRegistroFalsos& R) : TDiagramaFalso(R, "Influencias") {}
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override
    {
        Diagrama = Resto(Espacio);
        return !Registro.FallarCargaInfluencias;
    }
    bool CargarPropiedadesInfluencia(TDatosEnMemoria& Espacio) override
    {
        Propiedades = Resto(Espacio);
        return true;
    }
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override
    {
        return Registro.Escribir(Espacio, Diagrama);
    }
    bool GuardarPropiedadesInfluencia(TDatosEnMemoria& Espacio) override
    {
        return Registro.Escribir(Espacio, Propiedades);
    }
    std::string Diagrama = "influencias";
    std::string Propiedades = "propiedadesI";
};

class TResultadosFalso : public IManejadorResultados {
public:
    explicit TResultadosFalso(TRegistroFalsos& R) : Registro(R) {}
    void SetOnMensaje(TEventoMensaje) override {}
    void SetDatos(TDatosProyectoTarvesino*) override {}
    bool CargarDesdeEspacio(TDatosEnMemoria& Espacio) override
    {
        Presentacion = Resto(Espacio);
        return true;
    }
    bool GuardarEnEspacio(TDatosEnMemoria& Espacio) override
    {
        return Registro.Escribir(Espacio, Presentacion);
    }
    bool Guardado() const override { return EstaGuardado; }
    void MarcarGuardado() override { EstaGuardado = true; }
    // The first test keeps a null V from counting as owned when Ventana has been reset and is null
    // too.
    bool PoseeVentana(const QWidget* V) const override { return V && V == Ventana.get(); }
    void Iniciar() override { Registro.Llamadas.push_back("Resultados.Iniciar"); }
    uint8_t EstadoSimulacion() const override { return Estado; }

    TRegistroFalsos& Registro;
    std::string Presentacion = "presentacion";
    std::unique_ptr<QWidget> Ventana = std::make_unique<QWidget>();
    bool EstaGuardado = true;
    // Returned as is by EstadoSimulacion; Iniciar only records its call and does not change it, so
    // a test sets the state it needs.
    uint8_t Estado = 0;
};

/// Makes the fakes and keeps a pointer to the last of each kind.
class TFabricaFalsa : public TFabricaVentanasProyecto {
public:
    std::unique_ptr<IVentanaForrester> CrearForrester(TDatosProyectoTarvesino&) override
    {
        auto f = std::make_unique<TForresterFalso>(Registro);
        // Taken before the unique_ptr is given away: the caller owns the window, and this pointer
        // is valid only while that owner keeps it.
        Forrester = f.get();
        return f;
    }
    std::unique_ptr<IVentanaInfluencias> CrearInfluencias(TDatosProyectoTarvesino&) override
    {
        auto i = std::make_unique<TInfluenciasFalso>(Registro);
        Influencias = i.get();
        return i;
    }
    std::unique_ptr<IManejadorResultados> CrearManejadorResultados() override
    {
        auto r = std::make_unique<TResultadosFalso>(Registro);
        Resultados = r.get();
        return r;
    }
    TRegistroFalsos Registro;
    TForresterFalso* Forrester = nullptr;
    TInfluenciasFalso* Influencias = nullptr;
    TResultadosFalso* Resultados = nullptr;
};

/// The child-window area: the windows shown, the last one active.
class TAreaFalsa : public IAreaVentanas {
public:
    QWidget* VentanaActiva() const override { return Activa; }
    void Mostrar(QWidget* Ventana) override
    {
        Mostradas.push_back(Ventana);
        Activa = Ventana;
    }
    void Activar(QWidget* Ventana) override { Activa = Ventana; }
    QWidget* Activa = nullptr;
    std::vector<QWidget*> Mostradas;
};

/// The dialogs, answering from queues; a question without a queued answer is No, a file
/// dialog without one is cancelled.
class TDialogosFalsos : public IServicioDialogosPrincipal {
public:
    TRespuesta Preguntar(const std::string& Texto, bool) override
    {
        // Recorded before the queue is looked at, so questions answered by the default No are
        // counted too.
        Preguntas.push_back(Texto);
        if (Respuestas.empty())
            return TRespuesta::No;
        TRespuesta r = Respuestas.front();
        Respuestas.pop_front();
        return r;
    }
    std::filesystem::path GuardarProyectoComo(const QString&) override
    {
        // Counts cancelled dialogs as well, which tells "asked and cancelled" from "never asked".
        ++DialogosGuardar;
        return Siguiente(NombresGuardar);
    }
    std::filesystem::path AbrirProyecto() override { return Siguiente(NombresAbrir); }
    std::filesystem::path AbrirImagen() override { return Siguiente(NombresImagen); }
    std::optional<uint32_t> ElegirColor(uint32_t) override { return std::nullopt; }
    std::filesystem::path ArchivoExportar(const QString&, const QStringList& Filtros,
                                          int& Indice) override
    {
        FiltrosExportar = Filtros;
        // Without a queued index, Indice keeps the value the caller passed in. The index is used
        // up even if the name queue is empty and the dialog counts as cancelled.
        if (!IndicesExportar.empty()) {
            Indice = IndicesExportar.front();
            IndicesExportar.pop_front();
        }
        return Siguiente(NombresExportar);
    }
    std::optional<int> PedirZoom(int) override { return std::nullopt; }

    /// How many questions began with the text of Codigo.
    int Cuantas(int Codigo) const
    {
        const std::string t = TextoMensaje(Codigo);
        int n = 0;
        for (const std::string& p : Preguntas)
            n += p.compare(0, t.size(), t) == 0;
        return n;
    }

    std::deque<TRespuesta> Respuestas;
    std::deque<std::filesystem::path> NombresGuardar;
    std::deque<std::filesystem::path> NombresAbrir;
    std::deque<std::filesystem::path> NombresImagen;
    std::deque<std::filesystem::path> NombresExportar;
    std::deque<int> IndicesExportar;  // the filter chosen, from 1
    QStringList FiltrosExportar;      // what the last export dialog offered
    std::vector<std::string> Preguntas;
    int DialogosGuardar = 0;

private:
    static std::filesystem::path Siguiente(std::deque<std::filesystem::path>& Cola)
    {
        // The empty path is the cancelled answer; front and pop_front on an empty deque would be
        // undefined.
        if (Cola.empty())
            return {};
        std::filesystem::path p = Cola.front();
        Cola.pop_front();
        return p;
    }
};

/// The message boxes, recorded.
class TCajasFalsas : public IPuertoMensajes {
public:
    // Messages come here from construction until destruction. The destructor installs null, not
    // the port that was there before, so two of these should not overlap: the first destroyed
    // would disconnect the other.
    TCajasFalsas() { InstalarPuertoMensajes(this); }
    ~TCajasFalsas() override { InstalarPuertoMensajes(nullptr); }
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        Textos.push_back(Texto);
        // Every box gets the same answer, 1, whatever its text.
        return 1;
    }
    void PedirTerminar() override { ++Terminar; }
    int Cuantos(int Codigo) const
    {
        const std::string t = TextoMensaje(Codigo);
        int n = 0;
        for (const std::string& x : Textos)
            n += x.compare(0, t.size(), t) == 0;
        return n;
    }
    std::vector<std::string> Textos;
    int Terminar = 0;
};
