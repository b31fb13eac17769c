/*
 * Exercises simulation results from the bottom up: series records and their palette, the graph,
 * the table, the views that pair a graph with a table, and the book and window that hold the
 * views. A typical test links a TModeloPrueba, adds series with Serie, calls Iniciar, then
 * alternates Paso and Animar so that each call records one point, and finally compares points,
 * cells or stored bytes. Much of it pins the binary format: a saved object must load, use up its
 * record and save the same bytes again, while damaged or oversized records are refused.
 */
#include "Animador/Componentes/Resultados/UGraficadorBase.h"
#include "Animador/Componentes/Resultados/UTrayectorias.h"

#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Motor/UCondicionesAnimador.h"
#include "Motor/UElementosEvaluacionBase.h"
#include "nucleo/Motor/ApoyoElementoValores.h"

#include <bit>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

/// An element with a vector of values that the test sets.
using TElementoPrueba = TElementoValores;

/// The evaluation list of a small model: A scalar, V and W vectors of 4.
struct TModeloPrueba {
    TModeloPrueba()
    {
        // The list keeps the addresses of this object's own members, so a TModeloPrueba must not
        // be copied or moved.
        for (auto* e : {&A, &V, &W})
            Lista.Add(e);
        // Recording from 0 to 10 in steps of 1 plans eleven points, which a table turns into
        // twelve rows with its header.
        Lista.VariablesSimulacion.PasoGrabacion = 1;
        Lista.VariablesSimulacion.PosicionFinal = 10;
    }
    /// Time t: A = 10 t, V[k] = 100 (k + 1) + t, W[k] = -(k + 1) - t.
    void Paso(double t)
    {
        // For t = 2 this gives A = 20, V = 102, 202, 302, 402 and W = -3, -4, -5, -6, so a value
        // seen in a test reveals its variable, position and time.
        Lista.VariablesSimulacion.Tiempo = t;
        A.FValores[0] = 10 * t;
        for (int k = 0; k < 4; ++k) {
            V.FValores[k] = 100 * (k + 1) + t;
            W.FValores[k] = -(k + 1) - t;
        }
    }
    TElementoPrueba A{"A", {0}};
    TElementoPrueba V{"V", {0, 0, 0, 0}};
    TElementoPrueba W{"W", {0, 0, 0, 0}};
    // Declared after the elements, so it is destroyed before them.
    TListaEvaluacionDe<TElementoPrueba> Lista;
};

// Casilla counts from 1: Serie("W", 3) reads W[2]. The title is set to the variable's name, which
// then heads the column in a table.
std::unique_ptr<TPropiedadesSerie> Serie(const std::string& Variable, int32_t Casilla = 1)
{
    auto p = std::make_unique<TPropiedadesSerie>();
    p->SetNombreVariable(Variable);
    p->SetTitulo(Variable);
    p->SetCasilla(Casilla);
    return p;
}

// Stands in for a chart series and remembers the last title pushed to it.
class TSerieEspia : public ISerieAsociada {
public:
    void AplicarPropiedades(const TPropiedadesSerie& P) override
    {
        Titulo = P.Titulo();
        ++Veces;
    }
    std::string Titulo;
    int Veces = 0;
};

TDatosEnMemoria Guardado(IElementoAlmacenable& E)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(E.Guardar(s));
    // Rewound so that the caller can load from it at once.
    s.SetPosition(0);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Series records and palette

TEST(PropiedadesSerie, UnRegistroNuevoOcupaSetentaYCincoBytesConocidos)
{
    TPropiedadesSerie p;
    TDatosEnMemoria s = Guardado(p);
    // Each text is stored as a two-byte length, low byte first, followed by its characters: 10 for
    // "Sin Titulo" and 7 for "Ninguna".
    std::vector<uint8_t> esperado = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     10, 0};
    for (char c : std::string("Sin Titulo"))
        esperado.push_back(static_cast<uint8_t>(c));
    esperado.insert(esperado.end(), {7, 0});
    for (char c : std::string("Ninguna"))
        esperado.push_back(static_cast<uint8_t>(c));
    esperado.insert(esperado.end(), {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0});
    // The 43 bytes so far are followed by 32 zeros.
    esperado.resize(75, 0);
    EXPECT_EQ(BytesDe(s), esperado);
}

TEST(PropiedadesSerie, SeReleeIgualYUnRegistroCortadoNoCambiaNada)
{
    TPropiedadesSerie p;
    p.SetNombreVariable("V");
    p.SetTitulo("Ventas");
    p.SetCasilla(3);
    p.SetColor(0x800080);
    p.SetEstilo(6);
    p.SetVerPuntos(true);
    TDatosEnMemoria s = Guardado(p);
    TPropiedadesSerie leida;
    ASSERT_TRUE(leida.Cargar(s));
    // Comparing saved bytes covers each stored field without naming it.
    EXPECT_EQ(BytesDe(Guardado(leida)), BytesDe(Guardado(p)));

    std::vector<uint8_t> cortado = BytesDe(Guardado(p));
    cortado.resize(cortado.size() - 1);
    TDatosEnMemoria c;
    c.EscribirPuntero(cortado.data(), static_cast<int64_t>(cortado.size()));
    c.SetPosition(0);
    TPropiedadesSerie otra;
    EXPECT_FALSE(otra.Cargar(c));
    EXPECT_EQ(otra.Titulo(), "Sin Titulo");
    // A failed load also puts the stream back where it started, besides leaving the record's
    // default title in place.
    EXPECT_EQ(c.Position(), 0);
}

TEST(PropiedadesSerie, LaPaletaYSuBusquedaInversa)
{
    struct Caso {
        int Indice;
        // Indices wrap every 18, so 18 gives entry 0 and 20 gives entry 2. Negative ones do not
        // count from the end: -1 gives 0xFFFFFF, although entry 17 is 0x000000.
        TColor Color;
    } casos[] = {{0, 0x0000FF}, {18, 0x0000FF}, {20, 0x800080}, {17, 0x000000},
                 {-1, 0xFFFFFF}, {-18, 0x0000FF}, {13, 0x808080}, {14, 0xC0C0C0}};
    for (const Caso& c : casos)
        EXPECT_EQ(TListaPropiedadesSerie::ColorPaleta(c.Indice), c.Color) << c.Indice;
    // The lookup is not the exact reverse of ColorPaleta: 0xC0C0C0 is entry 14 there but is found
    // at 8, and 0x808080 is entry 13 but is found at 9. A colour it does not know gives -1.
    EXPECT_EQ(TListaPropiedadesSerie::IndiceEnPaleta(0xC0C0C0), 8);
    EXPECT_EQ(TListaPropiedadesSerie::IndiceEnPaleta(0x808080), 9);
    EXPECT_EQ(TListaPropiedadesSerie::IndiceEnPaleta(kColorVentana), -1);
}

TEST(PropiedadesSerie, ElColorMenosUsado)
{
    auto lista = [](std::vector<TColor> Colores) {
        auto l = std::make_unique<TListaPropiedadesSerie>();
        for (TColor c : Colores) {
            auto p = std::make_unique<TPropiedadesSerie>();
            p->SetColor(c);
            l->Add(std::move(p));
        }
        return l;
    };
    std::vector<TColor> trece;
    for (int i = 0; i <= 12; ++i)
        trece.push_back(TListaPropiedadesSerie::ColorPaleta(i));
    std::vector<TColor> treceYGris = trece;
    treceYGris.push_back(0x808080);
    struct Caso {
        std::vector<TColor> Colores;
        // The lowest index among the least used colours wins, and colours outside the palette
        // count for nothing. Adding 0x808080 to the first thirteen still gives 13, in line with
        // IndiceEnPaleta, which places that colour at 9.
        int Esperado;
    } casos[] = {
        {{}, 0},
        {{0x0000FF, 0xFF0000}, 2},
        {{0xFF0000}, 0},
        {{0x123456, 0x654321}, 0},
        {trece, 13},
        {treceYGris, 13},
        {{0x0000FF, 0x0000FF, 0xFF0000}, 2},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(lista(c.Colores)->ConsigaIndiceNuevoColor(), c.Esperado) << c.Colores.size();
}

TEST(PropiedadesSerie, EscribirAvisaYLlegaALaSerieEnlazadaYLasCopiasLaComparten)
{
    TPropiedadesSerie p;
    int avisos = 0;
    p.SetOnCambiar([&](TPropiedadesSerie&) { ++avisos; });
    p.SetTitulo("Uno");
    EXPECT_EQ(avisos, 1);
    TSerieEspia espia;
    p.SetSerieAsociada(&espia);
    p.SetTitulo("Dos");
    EXPECT_EQ(espia.Titulo, "Dos");
    // Two writes, two notices: linking the series in between raised none.
    EXPECT_EQ(avisos, 2);

    TListaPropiedadesSerie origen, copia;
    auto q = std::make_unique<TPropiedadesSerie>();
    q->SetSerieAsociada(&espia);
    origen.Add(std::move(q));
    // A null source is accepted and adds nothing.
    copia.AgregarCopiaDeLista(nullptr);
    EXPECT_EQ(copia.Count(), 0);
    copia.AgregarCopiaDeLista(&origen);
    ASSERT_EQ(copia.Count(), 1);
    // The copy is a new record that points to the same linked series, so writing its title below
    // reaches the spy just as the source's would.
    EXPECT_EQ(copia.Get(0)->SerieAsociada(), &espia);
    copia.Get(0)->SetTitulo("Tres");
    EXPECT_EQ(espia.Titulo, "Tres");
}

// ---------------------------------------------------------------------------------------------
// The graph

TEST(GraficaResultados, UnaGraficaNuevaGuardaSuAparienciaConLosTitulosDeFabrica)
{
    TGraficaBase g;
    TDatosEnMemoria s = Guardado(g);
    const std::vector<uint8_t> b = BytesDe(s);
    // Empty name, place block, 464, N, state, two empty texts, 3-D flag, M, 64 reserved.
    ASSERT_EQ(b.size(), 2u + 17 + 464 + 4 + 1 + 2 + 2 + 1 + 4 + 64);
    // The appearance block starts after the empty name (a two-byte length) and the 17-byte place
    // block. Within it the axes lie 104 bytes apart, at 72, 176 and 280.
    const uint8_t* r = b.data() + 2 + 17;
    auto texto = [&](int Pos) { return std::string(reinterpret_cast<const char*>(r + Pos)); };
    EXPECT_EQ(texto(0), "Gr\xE1" "fica");
    EXPECT_EQ(texto(72), "Tiempo");
    EXPECT_EQ(texto(176), "T\xED" "tulo del Eje Y");
    EXPECT_EQ(texto(280), "T\xED" "tulo del Eje Z");
    EXPECT_EQ(r[51], 1);
    int32_t porc = 0;
    // Copied out instead of read through a cast pointer, because the field is not aligned: it lies
    // 19 + 52 = 71 bytes into the record.
    std::memcpy(&porc, r + 52, 4);
    EXPECT_EQ(porc, 30);
    double maximo = 0;
    std::memcpy(&maximo, r + 72 + 48, 8);
    EXPECT_EQ(maximo, 100.0);
    EXPECT_EQ(r[72 + 44], 1); // automatic scale
    for (int i = 397; i < 464; ++i)
        EXPECT_EQ(r[i], 0) << i;
    for (size_t i = b.size() - 64; i < b.size(); ++i)
        ASSERT_EQ(b[i], 0);
}

TEST(GraficaResultados, ElRegistroDeAparienciaSeReleeIgualYSusTitulosSeCortan)
{
    TPropiedadesGrafica p = TPropiedadesGrafica::Nueva();
    // Titles live in fixed-width fields, so a graph title keeps 50 characters and an axis title
    // 30; the rest is lost on saving.
    p.TituloGrafica = std::string(60, 'x');
    p.EjeY.Titulo = std::string(40, 'y');
    p.EjeZ.Maximo = 7.5;
    p.ParedFon = 0xFFFFFF;
    const TPropiedadesGrafica q = TPropiedadesGrafica::DesdeBytes(p.Bytes());
    EXPECT_EQ(q.TituloGrafica, std::string(50, 'x'));
    EXPECT_EQ(q.EjeY.Titulo, std::string(30, 'y'));
    EXPECT_EQ(q.EjeZ.Maximo, 7.5);
    // Once the titles have been cut, another trip through bytes changes nothing.
    EXPECT_EQ(q.Bytes(), TPropiedadesGrafica::DesdeBytes(q.Bytes()).Bytes());
}

TEST(GraficaResultados, UnaVariableVectorialSeLeeEnSuPosicionYLaXEnLaMisma)
{
    TModeloPrueba m;
    TGraficaBase g;
    g.SetListaVariables(&m.Lista);
    // A vector on the X axis has no position of its own: it is read at the position of each
    // series, so two series can have different X values at the same instant.
    g.SetEjeX("V");
    g.PropiedadesSeries().Add(Serie("W", 3));
    g.PropiedadesSeries().Add(Serie("A"));
    ASSERT_TRUE(g.Iniciar());
    for (double t : {0.0, 1.0, 2.0}) {
        m.Paso(t);
        g.Animar();
    }
    ASSERT_EQ(g.NumSeriesChart(), 2);
    ASSERT_EQ(g.NumPuntosChart(0), 3u);
    // The arguments are series and point: V[2] is 100 * 3 + 2.
    EXPECT_EQ(g.PuntoChart(0, 2).X, 302.0); // V[2] at t = 2
    EXPECT_EQ(g.PuntoChart(0, 2).Y, -5.0);  // W[2] at t = 2
    // A scalar read at position 0; X read at position 0 too.
    EXPECT_EQ(g.PuntoChart(1, 1).X, 101.0);
    EXPECT_EQ(g.PuntoChart(1, 1).Y, 10.0);
}

TEST(GraficaResultados, TresDConProfundidadTiempoYRegistrosPerdidosOSinEnlace)
{
    TModeloPrueba m;
    TGraficaBase g;
    g.SetListaVariables(&m.Lista);
    g.SetEjeX("A");
    // "T" is not in the model's list; it names the simulation time.
    g.SetEjeZ("T");
    g.SetVista3D(true);
    g.PropiedadesSeries().Add(Serie("V", 2));
    g.PropiedadesSeries().Add(Serie("BORRADA"));
    ASSERT_TRUE(g.Iniciar());
    EXPECT_EQ(g.PropiedadesSeries().Count(), 1); // the missing variable is dropped
    // Switching to 3-D also turned rotation on.
    EXPECT_TRUE(g.Propiedades().PermitirRotar);
    m.Paso(4);
    g.Animar();
    ASSERT_EQ(g.NumPuntosChart(0), 1u);
    const TPuntoGrafica p = g.PuntoChart(0, 0);
    EXPECT_EQ(p.X, 0.0); // A has no position 1: read as 0
    EXPECT_EQ(p.Y, 204.0);
    EXPECT_EQ(p.Z, 4.0);

    // A record at a position the vector does not have reads position 0.
    TGraficaBase h;
    // The model still stands at t = 4, so V[0] reads 104. Unlike an axis, which gives 0 for a
    // position it does not have, a series falls back to position 0.
    h.SetListaVariables(&m.Lista);
    h.SetEjeX("T");
    h.PropiedadesSeries().Add(Serie("V", 9));
    ASSERT_TRUE(h.Iniciar());
    h.Animar();
    EXPECT_EQ(h.PuntoChart(0, 0).Y, 104.0);

    TGraficaBase vacia;
    vacia.SetListaVariables(&m.Lista);
    // Without any series there is nothing to record, and the start is refused.
    EXPECT_FALSE(vacia.Iniciar());
}

TEST(GraficaResultados, GuardaYLeeSusPuntos)
{
    TModeloPrueba m;
    TGraficaBase g;
    g.SetListaVariables(&m.Lista);
    g.SetEjeX("T");
    g.SetEjeZ("W");
    g.SetVista3D(true);
    g.PropiedadesSeries().Add(Serie("V", 4));
    ASSERT_TRUE(g.Iniciar());
    for (double t : {0.0, 0.5, 1.0}) {
        m.Paso(t);
        g.Animar();
    }
    TDatosEnMemoria s = Guardado(g);
    TGraficaBase leida;
    ASSERT_TRUE(leida.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    ASSERT_EQ(leida.NumPuntosChart(0), 3u);
    EXPECT_EQ(leida.PuntoChart(0, 1).Y, 400.5);
    EXPECT_EQ(leida.PuntoChart(0, 2).Z, -5.0); // W[3] at t = 1
    // Covers the rest of the record, beyond the few points checked above.
    EXPECT_EQ(BytesDe(Guardado(leida)), BytesDe(Guardado(g)));
}

namespace {

/// A stored graph with N records and one point block of P points.
std::vector<uint8_t> GraficaGuardada(int32_t N, int32_t P)
{
    // Writes the fields by hand in the order the graph stores them: name, place, appearance,
    // record count, records, state, axis names, 3-D flag, block count, points and reserved bytes.
    // A change to the stored layout has to be repeated here.
    TDatosEnMemoria s;
    s.EscribirCadena("");
    GuardarDimensionesControl(s, {});
    const auto b = TPropiedadesGrafica::Nueva().Bytes();
    s.EscribirPuntero(b.data(), b.size());
    s.EscribirEntero(N);
    TPropiedadesSerie p;
    TDatosEnMemoria registro = Guardado(p);
    for (int32_t i = 0; i < N; ++i)
        s.EscribirPuntero(registro.Datos().data(), registro.Size());
    s.EscribirPuntero("\0", 1);
    s.EscribirCadena("T");
    s.EscribirCadena("T");
    s.EscribirBoolean(false);
    s.EscribirEntero(1);
    s.EscribirEntero(P);
    // Two doubles per point, X and Y, because the 3-D flag written above is false.
    std::vector<double> puntos(static_cast<size_t>(P) * 2, 1.5);
    s.EscribirPuntero(puntos.data(), static_cast<int64_t>(puntos.size() * 8));
    s.Escribir_Blancos(64);
    return BytesDe(s);
}

bool Cargar(IElementoAlmacenable& E, const std::vector<uint8_t>& Bytes)
{
    TDatosEnMemoria s;
    s.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    s.SetPosition(0);
    return E.Cargar(s);
}

} // namespace

TEST(GraficaResultados, LosLimitesDeSeriesYPuntos)
{
    struct Caso {
        int32_t N, P;
        // Both limits are inclusive: 100000 records and 500000 points load, and one more of either
        // is refused.
        bool Carga;
    } casos[] = {{100000, 1, true}, {100001, 1, false}, {1, 500000, true}, {1, 500001, false}};
    for (const Caso& c : casos) {
        TGraficaBase g;
        EXPECT_EQ(Cargar(g, GraficaGuardada(c.N, c.P)), c.Carga) << c.N << " " << c.P;
        if (c.Carga) {
            EXPECT_EQ(g.PropiedadesSeries().Count(), c.N);
            EXPECT_EQ(g.NumPuntosChart(0), static_cast<size_t>(c.P));
        }
    }
}

TEST(GraficaResultados, UnaCuentaQueLosBytesNoSostienenSeRechazaSinReservar)
{
    // Counts within the limits that the remaining bytes cannot hold.
    std::vector<uint8_t> b = GraficaGuardada(0, 0);
    // The record count follows the empty name, the place block and the appearance block.
    const size_t posN = 2 + 17 + 464;
    const int32_t muchas = 100000;
    std::memcpy(b.data() + posN, &muchas, 4);
    TGraficaBase g;
    EXPECT_FALSE(Cargar(g, b));
    // The count is weighed against the bytes left, about 7.5 million needed here, before any
    // record is made.
    EXPECT_EQ(g.PropiedadesSeries().Count(), 0);

    b = GraficaGuardada(1, 0);
    const int32_t puntos = 500000;
    // With no points stored, the point count is the last field before the 64 reserved bytes.
    // 500000 flat points would need 8 million bytes.
    std::memcpy(b.data() + b.size() - 64 - 4, &puntos, 4);
    TGraficaBase h;
    EXPECT_FALSE(Cargar(h, b));
}

// ---------------------------------------------------------------------------------------------
// The table

TEST(TablaResultados, CabeceraPasosYTiempoEnDosD)
{
    TModeloPrueba m;
    TTablaBase t;
    t.SetListaVariables(&m.Lista);
    t.SetEjeX("T");
    t.PropiedadesSeries().Add(Serie("A"));
    // The graph drops a record whose variable is gone, but the table keeps its column.
    t.PropiedadesSeries().Add(Serie("BORRADA"));
    ASSERT_TRUE(t.Iniciar());
    for (double x : {0.0, 1.0, 2.0}) {
        m.Paso(x);
        t.Animar();
    }
    const TCeldasTabla& c = t.Celdas();
    // Iteration number, X, and one column per record.
    ASSERT_EQ(c.Columnas(), 4);
    EXPECT_EQ(c.Texto(0, 0), "Iterac.");
    EXPECT_EQ(c.Texto(1, 0), "X:T");
    EXPECT_EQ(c.Texto(2, 0), "A");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(c.Texto(0, r), std::to_string(r));
        EXPECT_EQ(c.Texto(1, r), std::to_string(r - 1));
        EXPECT_EQ(c.Texto(3, r), std::to_string(r - 1)); // a lost variable shows the time
    }
    EXPECT_EQ(c.Texto(2, 3), "20");
}

TEST(TablaResultados, TresDConXYProfundidadLigadas)
{
    TModeloPrueba m;
    TTablaBase t;
    t.SetListaVariables(&m.Lista);
    t.SetVista3D(true);
    t.SetEjeX("V");
    t.SetEjeZ("W");
    t.PropiedadesSeries().Add(Serie("V", 2));
    ASSERT_TRUE(t.Iniciar());
    m.Paso(0.25);
    t.Animar();
    // In 3-D the depth gets its own column between X and the series. Both axes are read at the
    // series' position, here the second: V[1] = 200.25 and W[1] = -2.25.
    EXPECT_EQ(t.Celdas().Texto(2, 0), "Z:W");
    EXPECT_EQ(t.Celdas().Texto(1, 1), "200.25");
    EXPECT_EQ(t.Celdas().Texto(2, 1), "-2.25");
    EXPECT_EQ(t.Celdas().Texto(3, 1), "200.25");
}

TEST(TablaResultados, FilasSegunLaGrabacionYCrecimientoSinDesbordar)
{
    struct Caso {
        double Inicio, Fin, Paso;
        // One row for the header plus one per recorded point, the end included: 0 to 10 by 3
        // records 0, 3, 6, 9 and 10, so six rows. A step of zero has no answer and gives -1.
        int Filas;
    } casos[] = {{0, 10, 1, 12}, {0, 10, 3, 6}, {0, 10, 0, -1}, {5, 5, 1, 2}};
    for (const Caso& c : casos)
        EXPECT_EQ(TTablaBase::FilasParaGrabacion(c.Inicio, c.Fin, c.Paso), c.Filas) << c.Paso;

    // A run that records more points than planned grows the grid; one that records fewer
    // leaves no empty rows once it stops.
    TModeloPrueba m;
    m.Lista.VariablesSimulacion.PosicionFinal = 2;
    TTablaBase t;
    t.SetListaVariables(&m.Lista);
    t.SetEjeX("T");
    t.PropiedadesSeries().Add(Serie("A"));
    ASSERT_TRUE(t.Iniciar());
    // The header and the points at 0, 1 and 2.
    EXPECT_EQ(t.Celdas().Filas(), 4);
    for (int k = 0; k < 6; ++k) {
        m.Paso(k);
        t.Animar();
    }
    EXPECT_EQ(t.Celdas().Filas(), 7);
    EXPECT_EQ(t.Celdas().Texto(2, 6), "50");
    // A new start returns the grid to its planned size, so nothing of the longer run remains.
    ASSERT_TRUE(t.Iniciar());
    m.Paso(0);
    t.Animar();
    t.Detener();
    EXPECT_EQ(t.Celdas().Filas(), 2);
}

TEST(TablaResultados, ElRegistroColumnaPorColumna)
{
    TModeloPrueba m;
    TTablaBase t;
    t.SetListaVariables(&m.Lista);
    t.SetEjeX("T");
    t.PropiedadesSeries().Add(Serie("A"));
    // Set before Iniciar, which plans the rows from it: the header and two points.
    m.Lista.VariablesSimulacion.PosicionFinal = 1;
    ASSERT_TRUE(t.Iniciar());
    for (double x : {0.0, 1.0 / 3}) {
        m.Paso(x);
        t.Animar();
    }
    TDatosEnMemoria s = Guardado(t);
    // Name, place, N, the record of "A", state, "T", "", 3-D flag.
    s.SetPosition(2 + 17 + 4 + 60 + 1 + 3 + 2 + 1);
    EXPECT_EQ(s.LeerEntero(), 3); // rows
    EXPECT_EQ(s.LeerEntero(), 3); // columns
    std::vector<std::string> celdas;
    for (int i = 0; i < 9; ++i)
        celdas.push_back(s.LeerCadena());
    // Cells are stored down each column in turn, and numbers are written with 15 significant
    // digits.
    EXPECT_EQ(celdas, (std::vector<std::string>{"Iterac.", "1", "2", "X:T", "0",
                                                "0.333333333333333", "A", "0",
                                                "3.33333333333333"}));
    s.SetPosition(0);
    TTablaBase leida;
    ASSERT_TRUE(leida.Cargar(s));
    EXPECT_EQ(leida.PropiedadesSeries().Count(), 1);
    EXPECT_EQ(BytesDe(Guardado(leida)), BytesDe(Guardado(t)));
}

TEST(TablaResultados, LosLimitesSeRechazanSinRedimensionar)
{
    auto tabla = [](int32_t Filas, int32_t Columnas, int Celdas) {
        TDatosEnMemoria s;
        s.EscribirCadena("");
        GuardarDimensionesControl(s, {});
        s.EscribirEntero(0);
        s.EscribirPuntero("\0", 1);
        s.EscribirCadena("T");
        s.EscribirCadena("T");
        s.EscribirBoolean(false);
        s.EscribirEntero(Filas);
        s.EscribirEntero(Columnas);
        for (int i = 0; i < Celdas; ++i)
            s.EscribirCadena("1");
        s.Escribir_Blancos(64);
        return BytesDe(s);
    };
    struct Caso {
        int32_t Filas, Columnas;
        int Celdas;
        bool Carga;
    } casos[] = {
        {2, 2, 4, true},
        {500001, 1, 0, false},
        {1, 100001, 0, false},
        {500000, 100000, 0, false}, // within the limits, far beyond the bytes
    };
    for (const Caso& c : casos) {
        TTablaBase t;
        // An unusual size set beforehand, so that a refused load which had already resized the
        // grid would show.
        t.Redimensionar(7, 3);
        EXPECT_EQ(Cargar(t, tabla(c.Filas, c.Columnas, c.Celdas)), c.Carga) << c.Filas;
        if (!c.Carga && c.Celdas == 0) {
            EXPECT_EQ(t.Celdas().Filas(), 7);
            EXPECT_EQ(t.Celdas().Columnas(), 3);
        }
    }
}

TEST(TablaResultados, LasCeldasGuardanTextosYNumerosSinPerderNada)
{
    TCeldasTabla c;
    c.Redimensionar(2, 3);
    // A text that looks like a number must return exactly as written: "1.50" may not become "1.5",
    // nor "1E20" take another form.
    const std::string textos[] = {"1.5", "abc", "", "1.50", "NAN", "1E20"};
    int i = 0;
    for (int f = 0; f < 2; ++f)
        for (int col = 0; col < 3; ++col)
            c.PonerTexto(col, f, textos[i++]);
    i = 0;
    for (int f = 0; f < 2; ++f)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(c.Texto(col, f), textos[i++]);
    double v = 0;
    EXPECT_TRUE(c.Numero(0, 0, v));
    EXPECT_FALSE(c.Numero(1, 0, v));
    EXPECT_TRUE(c.Vacia(2, 0));
    c.Redimensionar(2, 2);
    // Dropping a column leaves the remaining cells at their own column and row.
    EXPECT_EQ(c.Texto(1, 0), "abc");
    EXPECT_EQ(c.Texto(0, 1), "1.50");
}

TEST(TablaResultados, LasFilasAunNoEscritasQuedanVaciasTrasCadaCambioDeTamano)
{
    // A run's table is sized for all its rows at the start and written row by row: rows past
    // the last one written read empty, and nothing written before a resize comes back after it.
    TCeldasTabla c;
    c.Redimensionar(100000, 3);
    EXPECT_EQ(c.Filas(), 100000);
    EXPECT_TRUE(c.Vacia(2, 99999));
    EXPECT_EQ(c.Texto(0, 50000), "");
    // Writes to rows 0, 4 and 7 leave gaps, which must read as empty and not as zero.
    c.PonerTexto(0, 0, "Iterac.");
    c.PonerNumero(1, 4, 2.5);
    c.PonerTexto(2, 7, "abc");
    double v = 0;
    EXPECT_FALSE(c.Numero(1, 3, v)); // a row between two written ones
    EXPECT_TRUE(c.Vacia(0, 5));
    EXPECT_TRUE(c.Numero(1, 4, v));
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(c.Texto(2, 7), "abc");
    EXPECT_TRUE(c.Vacia(0, 8));

    c.Redimensionar(100000, 4); // a column more: what was written keeps its place
    EXPECT_EQ(c.Texto(0, 0), "Iterac.");
    EXPECT_EQ(c.Texto(1, 4), "2.5");
    EXPECT_EQ(c.Texto(2, 7), "abc");
    EXPECT_TRUE(c.Vacia(3, 7));
    EXPECT_TRUE(c.Vacia(3, 99999));

    c.Redimensionar(5, 4); // rows cut and grown again come back empty
    c.Redimensionar(20, 4);
    EXPECT_EQ(c.Texto(1, 4), "2.5");
    EXPECT_TRUE(c.Vacia(2, 7));
    EXPECT_EQ(c.Texto(2, 7), "");
    // Writing row 19 brings rows 5 to 18 into use, and the text that row 7 held before the cut
    // must not reappear.
    c.PonerNumero(3, 19, 1);
    EXPECT_TRUE(c.Vacia(2, 7));

    c.Vaciar();
    // Emptying clears the cells but keeps the grid's size.
    EXPECT_EQ(c.Filas(), 20);
    EXPECT_TRUE(c.Vacia(1, 4));
    EXPECT_TRUE(c.Vacia(3, 19));
    EXPECT_EQ(c.Texto(0, 0), "");
    c.PonerNumero(3, 19, 7); // written again after emptying
    EXPECT_TRUE(c.Numero(3, 19, v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(c.Vacia(1, 4));

    // Grown a batch at a time past its planned size, as a run of unknown length grows it.
    TCeldasTabla g;
    g.Redimensionar(1, 2);
    for (int f = 1; f <= 3000; ++f) {
        g.Redimensionar(f + 1, 2);
        g.PonerNumero(1, f, f);
    }
    EXPECT_TRUE(g.Numero(1, 3000, v));
    EXPECT_EQ(v, 3000);
    // Row-by-row growth may reserve spare room, but less than twice what 3001 rows of two doubles
    // take, 96032 bytes.
    EXPECT_LT(g.BytesUsados(), 3001u * 2 * sizeof(double) * 2);
}

TEST(TablaResultados, UnaFilaDeNumerosDejaLoQueCeldaACelda)
{
    // Over texts and earlier numbers, on a row not yet written, with NaNs that look like the
    // table's own marks, columns and rows out of range: the same cells as PonerNumero one by one.
    const double vacia = std::bit_cast<double>(0x7FF8'0000'DEAD'0001ULL);
    const double texto = std::bit_cast<double>(0x7FF8'0000'DEAD'0002ULL);
    // Out of order on purpose, with -1 and 7 outside the four columns; their values must be
    // skipped without shifting the others.
    const int columnas[] = {3, 0, -1, 2, 7, 1};
    const double valores[] = {vacia, 1.5, 9, texto, 4, -0.0};
    TCeldasTabla uno, fila;
    for (TCeldasTabla* c : {&uno, &fila}) {
        c->Redimensionar(6, 4);
        c->PonerTexto(3, 1, "abc");
        c->PonerTexto(0, 1, "Iterac.");
        c->PonerNumero(2, 1, 8);
        c->PonerTexto(1, 5, "xyz");
    }
    // Row 1 holds texts and a number, row 3 nothing and row 5 one text, while 6 and -1 lie outside
    // the grid.
    for (const int f : {1, 3, 5, 6, -1}) {
        for (size_t k = 0; k < std::size(columnas); ++k)
            uno.PonerNumero(columnas[k], f, valores[k]);
        fila.PonerNumeros(f, columnas, valores, std::size(columnas));
    }
    fila.PonerNumeros(4, columnas + 2, valores + 2, 1); // no column in range: row 4 stays unwritten
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(f));
            EXPECT_EQ(uno.Texto(c, f), fila.Texto(c, f));
            EXPECT_EQ(uno.Vacia(c, f), fila.Vacia(c, f));
            double a = 0, b = 0;
            ASSERT_EQ(uno.Numero(c, f, a), fila.Numero(c, f, b));
            // Compared as bits, since a NaN never equals itself and -0.0 equals 0.0.
            EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b));
        }
    EXPECT_TRUE(fila.Vacia(0, 3) == false && fila.Vacia(0, 4));
    EXPECT_EQ(uno.BytesUsados(), fila.BytesUsados()); // the texts written over are gone
}

// ---------------------------------------------------------------------------------------------
// Views and the view book

namespace {

// Stands in for the window that shows the book. It overrides the hooks the base class calls to
// add, remove and title pages and to show the bar, and records what each asked for.
class TLibroPrueba : public TGraficadorBase {
public:
    TLibroPrueba() { SetUtilizarBarra(true); }
    std::vector<std::string> Pestanas;
    bool Barra = false, Boton = true;

protected:
    TVistaGraficadorBase* NuevaVista() override
    {
        // The slot is added before the base class runs, because TitularPagina uses at(), which
        // throws for a page that does not exist yet.
        Pestanas.emplace_back();
        return TGraficadorBase::NuevaVista();
    }
    void LiberarVista(TVistaGraficadorBase* V) override
    {
        // Removes the last tab whichever view goes: the titles only number positions, and the book
        // writes them again.
        Pestanas.pop_back();
        TGraficadorBase::LiberarVista(V);
    }
    void TitularPagina(int I, const std::string& T) override { Pestanas.at(I) = T; }
    void MostrarBarra(bool V, bool B) override
    {
        Barra = V;
        Boton = B;
    }
};

} // namespace

TEST(LibroDeVistas, PestanasRenumeradasYLimiteDeDiez)
{
    TLibroPrueba l;
    l.CrearVista();
    EXPECT_EQ(l.Pestanas, (std::vector<std::string>{"Vista 1"}));
    l.CrearVista();
    l.CrearVista();
    EXPECT_EQ(l.Pestanas, (std::vector<std::string>{"Vista 1", "Vista 2", "Vista 3"}));
    EXPECT_EQ(l.IndiceVistaActiva(), 2);
    // Kept to show that deleting the middle view moves this same object to index 1 and merely
    // renames its tab.
    TVistaGraficadorBase* tercera = l.Vista(2);
    l.ActivarVista(1);
    l.BorrarVista();
    EXPECT_EQ(l.Pestanas, (std::vector<std::string>{"Vista 1", "Vista 2"}));
    EXPECT_EQ(l.Vista(1), tercera);

    while (l.NumVistas() < 10)
        ASSERT_NE(l.CrearVista(), nullptr);
    // An eleventh view is refused with a null pointer, and the count and the active view stay as
    // they were.
    EXPECT_EQ(l.CrearVista(), nullptr);
    EXPECT_EQ(l.NumVistas(), 10);
    EXPECT_EQ(l.IndiceVistaActiva(), 9);
}

TEST(LibroDeVistas, MenuSiguienteAnteriorYEliminarConUnaVista)
{
    TLibroPrueba l;
    l.CrearVista();
    int cambios = 0;
    // The comparison adds 1 for each message 5, the one that reports a change.
    l.SetOnMensaje([&](TMensaje& M) { cambios += M.IDMensaje == 5; });
    // Item 1 deletes the active view, but the last one left cannot go, and nothing is reported.
    l.EjecutarItemMenu(1);
    EXPECT_EQ(l.NumVistas(), 1);
    EXPECT_EQ(cambios, 0);
    l.EjecutarItemMenu(0);
    l.EjecutarItemMenu(0);
    EXPECT_EQ(l.NumVistas(), 3);
    EXPECT_EQ(l.NumItemMenu(), 9);
    // Three views with the last one active: moving forward wraps round to the first, while moving
    // back from the first does not wrap to the last.
    l.EjecutarItemMenu(3);
    EXPECT_EQ(l.IndiceVistaActiva(), 0); // past the last: the first
    l.EjecutarItemMenu(2);
    EXPECT_EQ(l.IndiceVistaActiva(), 0); // before the first: stays
    // The entry names the mode it would switch to, so its text flips after the switch.
    EXPECT_EQ(l.NomItemMenu(8), "Cambiar a modo Tabla");
    l.EjecutarItemMenu(8);
    EXPECT_EQ(l.VistaActiva()->ModoVista(), MTabla);
    EXPECT_EQ(l.NomItemMenu(8), "Cambiar a modo Gr\xE1" "fica");
    EXPECT_GT(cambios, 0);
}

TEST(LibroDeVistas, LaBarraSeOcultaEnLaCorridaYElBotonSigueAlModo)
{
    TModeloPrueba m;
    TLibroPrueba l;
    l.SetListaVariables(&m.Lista);
    l.CrearVista();
    l.CrearVista();
    l.SetVerBarra(true);
    EXPECT_TRUE(l.Barra);
    // Puts the active view, the second, into table mode. The button follows the active view, so it
    // returns when the first one, still a graph, is activated.
    l.AlVerTabla();
    EXPECT_FALSE(l.Boton);
    l.ActivarVista(0);
    EXPECT_TRUE(l.Boton);

    l.Vista(0)->PropiedadesSeries().Add(Serie("A"));
    l.Vista(1)->PropiedadesSeries().Add(Serie("V", 2));
    ASSERT_TRUE(l.Iniciar());
    m.Paso(3);
    l.Animar();
    l.Detener();
    // A start refused for a view without series leaves the window as it was.
    l.Vista(1)->PropiedadesSeries().Delete(0);
    EXPECT_FALSE(l.Iniciar());
    EXPECT_TRUE(l.Barra);
    // The first view has a series and could have started, yet its earlier run is intact: the views
    // are all checked before any is cleared.
    EXPECT_EQ(l.Vista(0)->Grafica().NumPuntosChart(0), 1u);
    EXPECT_EQ(l.Vista(0)->Tabla().Celdas().Texto(2, 1), "30");
    l.Vista(1)->PropiedadesSeries().Add(Serie("V", 2));
    ASSERT_TRUE(l.Iniciar());
    m.Paso(1);
    l.Animar();
    l.Detener();
    EXPECT_TRUE(l.Barra);
    EXPECT_EQ(l.Vista(1)->Tabla().Celdas().Texto(2, 1), "201");
}

TEST(LibroDeVistas, SeReleeConLaUltimaVistaActivaYLasDeMasDeDiezSeSaltan)
{
    TLibroPrueba l;
    for (int i = 0; i < 3; ++i)
        l.CrearVista();
    l.Vista(1)->PropiedadesSeries().Add(Serie("V", 2));
    l.Vista(2)->CambiarModo(MTabla);
    l.ActivarVista(1);
    TDatosEnMemoria s = Guardado(l);
    TLibroPrueba leido;
    ASSERT_TRUE(leido.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    EXPECT_EQ(leido.NumVistas(), 3);
    // The active index is not restored: the second view was active when saved, and the last one is
    // after loading. It is a table, so the button is off.
    EXPECT_EQ(leido.IndiceVistaActiva(), 2);
    EXPECT_EQ(leido.Vista(1)->PropiedadesSeries().Count(), 1);
    EXPECT_EQ(leido.Vista(1)->Tabla().PropiedadesSeries().Count(), 1); // shared, not doubled
    EXPECT_EQ(leido.Vista(2)->ModoVista(), MTabla);
    EXPECT_FALSE(leido.Boton);

    // Twelve stored views: ten are shown, two are read past, the rest of the record follows.
    TDatosEnMemoria doce;
    const std::vector<uint8_t> b = BytesDe(Guardado(l));
    TDatosEnMemoria vista;
    ASSERT_TRUE(l.Vista(0)->Guardar(vista));
    // Reuses the first byte of a real record, then writes the rest by hand: an integer, the view
    // count, the views, the name, the place and 16 reserved bytes.
    doce.EscribirPuntero(b.data(), 1);
    doce.EscribirEntero(0);
    doce.EscribirEntero(12);
    for (int i = 0; i < 12; ++i)
        doce.EscribirPuntero(vista.Datos().data(), vista.Size());
    doce.EscribirCadena("Libro");
    GuardarDimensionesControl(doce, {5, 0, 0, 10, 10});
    doce.Escribir_Blancos(16);
    doce.SetPosition(0);
    TLibroPrueba otro;
    ASSERT_TRUE(otro.Cargar(doce));
    // The two views past the limit still have to be parsed to their end, or the name and place
    // that follow would be read from the wrong bytes.
    EXPECT_EQ(otro.NumVistas(), 10);
    EXPECT_EQ(otro.Nombre(), "Libro");
    EXPECT_EQ(otro.Lugar().Width, 10);

    TDatosEnMemoria ciento_uno;
    ciento_uno.EscribirPuntero(b.data(), 1);
    ciento_uno.EscribirEntero(0);
    ciento_uno.EscribirEntero(101);
    ciento_uno.SetPosition(0);
    EXPECT_FALSE(otro.Cargar(ciento_uno));
}

TEST(AnimadorGraficador, EscribeTipoTresAceptaDosYRechazaUno)
{
    TAnimadorGraficador a;
    a.CrearVistaGraficador();
    TDatosEnMemoria s;
    ASSERT_TRUE(a.Guardar(s));
    std::vector<uint8_t> b = BytesDe(s);
    EXPECT_EQ(b.at(0), 3);
    struct Caso {
        uint8_t Tipo;
        bool Carga;
    } casos[] = {{3, true}, {2, true}, {1, false}, {4, false}};
    for (const Caso& c : casos) {
        // Only the leading type byte changes, so types 2 and 3 are shown to share the same layout.
        b[0] = c.Tipo;
        TAnimadorGraficador leido;
        TDatosEnMemoria e;
        e.EscribirPuntero(b.data(), static_cast<int64_t>(b.size()));
        e.SetPosition(0);
        EXPECT_EQ(leido.Cargar(e), c.Carga) << int(c.Tipo);
        if (c.Carga)
            EXPECT_EQ(leido.Graficador().NumVistas(), 1);
        else
            EXPECT_EQ(e.Position(), 1);
    }
}

TEST(AnimadorGraficador, UnaVistaNuevaEsPlanaYUnaGuardadaEnTresDSigueEnTresD)
{
    TAnimadorGraficador nuevo;
    nuevo.CrearVistaGraficador();
    // A view made by the window starts flat with blank titles, unlike
    // TPropiedadesGrafica::Nueva(), which the second half uses as the old look.
    const TPropiedadesGrafica& p = nuevo.Graficador().Vista(0)->Grafica().Propiedades();
    EXPECT_FALSE(p.Vista3D);
    EXPECT_EQ(p.TituloGrafica, "");
    EXPECT_EQ(p.EjeX.Titulo, "Tiempo");
    EXPECT_EQ(p.EjeY.Titulo, "");

    // A window stored with the old look (3-D perspective, placeholder titles) and a 3-D view
    // opens with exactly what it stored.
    TAnimadorGraficador viejo;
    TVistaGraficadorBase& vista = *viejo.CrearVistaGraficador();
    vista.Grafica().SetPropiedades(TPropiedadesGrafica::Nueva());
    vista.SetVista3D(true);
    vista.PropiedadesSeries().Add(Serie("V", 2));
    TDatosEnMemoria s = Guardado(viejo);
    TAnimadorGraficador leido;
    ASSERT_TRUE(leido.Cargar(s));
    ASSERT_EQ(leido.Graficador().NumVistas(), 1);
    TVistaGraficadorBase& releida = *leido.Graficador().Vista(0);
    EXPECT_EQ(releida.Grafica().Propiedades(), TPropiedadesGrafica::Nueva());
    EXPECT_TRUE(releida.Grafica().Propiedades().Vista3D);
    EXPECT_EQ(releida.Grafica().Propiedades().EjeY.Titulo, TGraficaBase::kTituloEjeY);
    EXPECT_TRUE(releida.Vista3D());
    // Loading must not apply the new defaults to an old window, or saving it again would alter the
    // user's file.
    EXPECT_EQ(BytesDe(Guardado(leido)), BytesDe(Guardado(viejo)));
}

TEST(AnimadorGraficador, LasVistasMuestranElLapsoDeLasCondicionesAntesDeCorrer)
{
    // Returns the start and end of the time span the graph holds for its X axis, or an empty
    // vector when it has none.
    auto lapso = [](TVistaGraficadorBase& V) {
        double inicio = 0, fin = 0;
        return V.Grafica().SpanTiempoEnEjeX(inicio, fin) ? std::vector<double>{inicio, fin}
                                                          : std::vector<double>{};
    };
    TAnimadorGraficador a;
    TVistaGraficadorBase& primera = *a.CrearVistaGraficador();
    EXPECT_EQ(lapso(primera), (std::vector<double>{0, 100}));
    // Each way the conditions change reaches the views: a single value, a whole copy (the
    // plain window's dialog), the pair (every other window's dialog).
    TCondiciones& c = a.Condiciones().CondicionesSimulacion();
    c.SetTiempoFinal(10);
    EXPECT_EQ(lapso(primera), (std::vector<double>{0, 10}));
    TCondiciones otras;
    otras.SetTiempoInicial(2);
    otras.SetTiempoFinal(30);
    c.Asignar(otras);
    EXPECT_EQ(lapso(primera), (std::vector<double>{2, 30}));
    TCondicionesAnimador par;
    // The pair replaces the conditions as a whole, so the start goes back from 2 to its default of
    // 0.
    par.CondicionesSimulacion().SetTiempoFinal(40);
    a.SetCondiciones(par);
    EXPECT_EQ(lapso(primera), (std::vector<double>{0, 40}));
    // A view added later knows it too; a view plotted against another variable does not.
    a.Graficador().AlNuevaVista();
    ASSERT_EQ(a.Graficador().NumVistas(), 2);
    EXPECT_EQ(lapso(*a.Graficador().Vista(1)), (std::vector<double>{0, 40}));
    // With another variable on X the time span no longer applies, but it is kept and returns when
    // the axis is set back to "T".
    primera.SetEjeX("A");
    EXPECT_EQ(lapso(primera), std::vector<double>{});
    primera.SetEjeX("T");
    EXPECT_EQ(lapso(primera), (std::vector<double>{0, 40}));
    // A stored window shows the span of the conditions it stored.
    TAnimadorGraficador leido;
    TDatosEnMemoria s = Guardado(a);
    ASSERT_TRUE(leido.Cargar(s));
    ASSERT_EQ(leido.Graficador().NumVistas(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(lapso(*leido.Graficador().Vista(i)), (std::vector<double>{0, 40})) << i;
}

namespace {

std::vector<uint8_t> LeerArchivo(const std::filesystem::path& Ruta)
{
    std::ifstream f(Ruta, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the caller has to check for.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

/// A view after a short 3-D run: two records (one vector position, one scalar), a chosen look,
/// the graph's points and the table's cells.
void LlenarVistaConocida(TVistaGraficadorBase& V, TModeloPrueba& M)
{
    // The bytes kept on disk depend on each setting made here and on the values Paso produces;
    // changing one of them breaks the comparison in the next test.
    V.SetListaElementos(&M.Lista);
    V.SetEjeX("A");
    V.SetEjeZ("T");
    V.SetVista3D(true);
    V.SetEstado(ecEjecucion);
    TPropiedadesGrafica p = TPropiedadesGrafica::Nueva();
    p.TituloGrafica = "Curvas";
    p.EjeY.Maximo = 7.25;
    p.EjeY.AutoEscala = false;
    V.Grafica().SetPropiedades(p);
    V.Grafica().SetNombre("Grafica1");
    V.Tabla().SetNombre("Tabla1");
    V.PropiedadesSeries().Add(Serie("V", 3));
    V.PropiedadesSeries().Add(Serie("W"));
    V.PropiedadesSeries().Get(1)->SetColor(TListaPropiedadesSerie::ColorPaleta(4));
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(V.Iniciar());
    for (double t : {0.0, 0.5, 1.25}) {
        M.Paso(t);
        V.Animar();
    }
    V.Detener();
}

} // namespace

TEST(VistaResultados, LosBytesGuardadosSonLosDeSiempre)
{
    // The stored record of a view (graph then table) as projects already hold it: a change in
    // how graph or table write or read must leave every byte as it is.
    TModeloPrueba m;
    TVistaGraficadorMemoria vista;
    LlenarVistaConocida(vista, m);
    TDatosEnMemoria s;
    ASSERT_TRUE(vista.Guardar(s));
    const std::vector<uint8_t> fijos = LeerArchivo(RutaDatos("resultados/vista_3d.bin"));
    // Separates a missing data file from a real difference in the bytes.
    ASSERT_FALSE(fijos.empty());
    EXPECT_EQ(BytesDe(s), fijos);

    TDatosEnMemoria e;
    LlenarCon(e, fijos);
    TVistaGraficadorMemoria leida;
    ASSERT_TRUE(leida.Cargar(e));
    EXPECT_EQ(e.BytesRestantes(), 0);
    EXPECT_EQ(leida.Grafica().Nombre(), "Grafica1");
    EXPECT_EQ(leida.Tabla().Celdas().Texto(2, 3), "1.25"); // the depth column holds the time
    EXPECT_EQ(leida.Grafica().NumPuntosChart(0), 3u);
    TDatosEnMemoria otra;
    ASSERT_TRUE(leida.Guardar(otra));
    // Loading the stored file and saving it again must also reproduce it, so old projects do not
    // change when reopened.
    EXPECT_EQ(BytesDe(otra), fijos);
}

TEST(GraficaResultados, ElMenuAbreLosDialogosCruzadosYUnCambioSeAvisa)
{
    TModeloPrueba m;
    TGraficaBase g;
    g.SetListaVariables(&m.Lista);
    g.PropiedadesSeries().Add(Serie("BORRADA"));
    std::string abiertos;
    int cambios = 0;
    // Counts message 5 only when its first parameter is 2.
    g.SetOnMensaje([&](TMensaje& M) { cambios += M.IDMensaje == 5 && M.Parametro1 == 2; });
    g.SetDialogos({[&](TGraficaBase& G) {
                       abiertos += "T";
                       EXPECT_EQ(G.PropiedadesSeries().Count(), 0); // lost records go first
                       return true;
                   },
                   [&](TGraficaBase&) {
                       abiertos += "A";
                       return false;
                   }});
    EXPECT_EQ(g.NomItemMenu(0), "Prop. Control");
    g.EjecutarItemMenu(0);
    g.EjecutarItemMenu(1);
    // The pair is crossed with the menu: item 0 opens the second dialog and item 1 the first. Only
    // the one that returned true is reported as a change.
    EXPECT_EQ(abiertos, "AT");
    EXPECT_EQ(cambios, 1);

    // Without dialogs of its own a graph uses the common ones.
    TGraficaBase::SetDialogosComunes({[&](TGraficaBase&) {
                                          abiertos += "t";
                                          return false;
                                      },
                                      {}});
    TGraficaBase otra;
    otra.MostrarPropiedadesControl();
    otra.MostrarPropiedadesAnimacion();
    // The common dialogs are shared by all graphs and the one set here captures this test's locals
    // by reference, so it has to be removed before they go out of scope.
    TGraficaBase::SetDialogosComunes({});
    // One call used the common first dialog; the other found its slot empty and did nothing.
    EXPECT_EQ(abiertos, "ATt");
}

// ---------------------------------------------------------------------------------------------
// Long runs and changed trajectories: what is saved reads back

TEST(GraficaResultados, UnaCorridaMasLargaQueElLimiteSeGuardaYSeRelee)
{
    TModeloPrueba m;
    // Recording settings that plan more rows than a table keeps.
    m.Lista.VariablesSimulacion.PosicionFinal = TGraficaBase::kMaximoPuntos;
    TGraficaBase g;
    TTablaBase t;
    std::vector<std::string> avisos;
    // Keeps the texts of message 8, the note that a series is full, and ignores other messages.
    g.SetOnMensaje([&](TMensaje& x) {
        if (x.IDMensaje == 8)
            avisos.push_back(x.Texto);
    });
    // The casts give the braced list a single type, so graph and table can be prepared by the same
    // loop.
    for (TControlResultado* c : {static_cast<TControlResultado*>(&g), static_cast<TControlResultado*>(&t)}) {
        c->SetListaVariables(&m.Lista);
        c->SetEjeX("T");
        c->PropiedadesSeries().Add(Serie("A"));
        ASSERT_TRUE(c->Iniciar());
    }
    // Two points too many, so the note would come twice if it were sent for each one lost.
    const int puntos = TGraficaBase::kMaximoPuntos + 2;
    for (int k = 0; k < puntos; ++k) {
        m.Paso(k);
        g.Animar();
        t.Animar();
    }
    t.Detener();
    // Both stop at the same point, and the note comes once.
    ASSERT_EQ(g.NumPuntosChart(0), size_t(TGraficaBase::kMaximoPuntos));
    // The header comes on top of the points.
    ASSERT_EQ(t.Celdas().Filas(), TGraficaBase::kMaximoPuntos + 1);
    const int ultima = TGraficaBase::kMaximoPuntos;
    EXPECT_EQ(t.Celdas().Texto(0, ultima), std::to_string(ultima));
    EXPECT_EQ(g.PuntoChart(0, size_t(ultima - 1)).X, double(ultima - 1));
    EXPECT_EQ(avisos, std::vector<std::string>{TGraficaBase::TextoSerieLlena()});

    // Stopping at the limit is what makes the run loadable: a stored count above it is refused by
    // the reader.
    TDatosEnMemoria sg = Guardado(g);
    TGraficaBase gl;
    ASSERT_TRUE(gl.Cargar(sg));
    EXPECT_EQ(gl.NumPuntosChart(0), size_t(TGraficaBase::kMaximoPuntos));
    TDatosEnMemoria st = Guardado(t);
    TTablaBase tl;
    ASSERT_TRUE(tl.Cargar(st));
    EXPECT_EQ(tl.Celdas().Filas(), TGraficaBase::kMaximoPuntos + 1);
}

TEST(GraficaResultados, CambiarLasTrayectoriasTrasCorrerGuardaLoQueSeRelee)
{
    struct Caso {
        const char* Nombre;
        std::vector<std::pair<const char*, int32_t>> Series;
        bool V3D;
        std::function<void(TTrayectorias&)> Cambiar;
        bool V3DNueva;
        const char* EjeX;
        // Points survive when the series, the X axis and the 3-D flag are unchanged. Otherwise
        // they are dropped, because a 2-D point holds two numbers and a 3-D one three, and old
        // blocks under a new flag would be read at the wrong width.
        size_t PuntosQuedan; // per series after the change
    };
    const Caso casos[] = {
        {"3-D tras una corrida en 2-D", {{"A", 1}}, false, [](TTrayectorias&) {}, true, "T", 0},
        {"quitar una serie de una 3-D", {{"V", 1}, {"W", 2}}, true,
         [](TTrayectorias& T) { T.EliminarVariable(0); }, true, "T", 0},
        {"quitar la primera en 2-D", {{"V", 1}, {"W", 2}}, false,
         [](TTrayectorias& T) { T.EliminarVariable(0); }, false, "T", 0},
        {"otro eje X", {{"A", 1}}, false, [](TTrayectorias&) {}, false, "A", 0},
        {"2-D tras una corrida en 3-D", {{"V", 3}}, true, [](TTrayectorias&) {}, false, "T", 0},
        {"sin cambios", {{"V", 1}, {"W", 2}}, true, [](TTrayectorias&) {}, true, "T", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TModeloPrueba m;
        TGraficaBase g;
        g.SetListaVariables(&m.Lista);
        g.SetEjeX("T");
        g.SetEjeZ("W");
        g.SetVista3D(c.V3D);
        for (const auto& [variable, casilla] : c.Series)
            g.PropiedadesSeries().Add(Serie(variable, casilla));
        ASSERT_TRUE(g.Iniciar());
        for (double t : {0.0, 1.0, 2.0}) {
            m.Paso(t);
            g.Animar();
        }
        TTrayectorias tr;
        // The same path as editing in a dialog: copy the graph's series and axes, change the copy,
        // accept the new view settings, then apply the result to the graph.
        tr.Cargar(&g.PropiedadesSeries(), &m.Lista, g.EjeX(), g.EjeZ(), g.Vista3D());
        c.Cambiar(tr);
        tr.Aceptar(c.V3DNueva, c.EjeX, "W");
        tr.AplicarAGrafica(g);

        TDatosEnMemoria s = Guardado(g);
        TGraficaBase leida;
        ASSERT_TRUE(leida.Cargar(s));
        // Bytes left over here would mean that points were written at a different width from the
        // one read.
        EXPECT_EQ(s.BytesRestantes(), 0);
        ASSERT_EQ(leida.PropiedadesSeries().Count(), g.PropiedadesSeries().Count());
        for (int i = 0; i < leida.NumSeriesChart(); ++i)
            EXPECT_EQ(leida.NumPuntosChart(i), c.PuntosQuedan) << i;
        if (c.PuntosQuedan > 0) {
            EXPECT_EQ(leida.PuntoChart(1, 2).Y, -4.0); // W[1] at t = 2
        }
        EXPECT_EQ(BytesDe(Guardado(leida)), BytesDe(Guardado(g)));
    }
}

TEST(GraficaResultados, BloquesDeSeriesQuitadasSinTrayectoriasSeLeenDeSuAncho)
{
    // Records dropped behind the chart's back (a variable gone from the model) leave point
    // blocks without a record: they are written as the reader skips them.
    TModeloPrueba m;
    TGraficaBase g;
    g.SetListaVariables(&m.Lista);
    g.SetEjeX("T");
    g.SetEjeZ("T");
    g.SetVista3D(true);
    g.PropiedadesSeries().Add(Serie("V", 1));
    g.PropiedadesSeries().Add(Serie("W", 1));
    ASSERT_TRUE(g.Iniciar());
    m.Paso(1);
    g.Animar();
    // The chart still holds two blocks of points but only one record remains, so the second block
    // is saved without an owner.
    g.PropiedadesSeries().Delete(1);
    TDatosEnMemoria s = Guardado(g);
    TGraficaBase leida;
    ASSERT_TRUE(leida.Cargar(s));
    EXPECT_EQ(s.BytesRestantes(), 0);
    // The block that kept its record is still read correctly: V[0] at t = 1.
    EXPECT_EQ(leida.PuntoChart(0, 0).Y, 101.0);
}
