/*
 * Builds version 2.0 project files byte by byte and checks how they are read into a diagram
 * project. Plain structs describe a file, Bytes turns them into its layout and Leer feeds that to
 * the reader, so a test damages a file by changing a field of the struct. References inside a file
 * are positions in its lists, which must end up as pointers between the objects. A refusal must
 * leave the project's saved bytes unchanged. One test goes through real files and counts the
 * messages shown as well.
 */
#include "Comunes/UArchivoTrv20a.h"

#include "ApoyoProyecto.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyectoTarvesino.h"
#include "Comunes/UEscenarios.h"
#include "Comunes/UExtended.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Traductor/UError.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The fixtures are single-file projects of version 2.0 written field by field in the test,
// after the layout of that format: a header (tag, version 2.0.0), three texts (16-bit length
// and the characters), skipped fields, then the element block, the connection block and the
// scenario block, each with its count. Every integer is little-endian.

struct ElementoViejo {
    // The kind decides what follows the common fields: 0 is a level, 1 a flow, 3 a delay, 4 an
    // exogenous, 5 a parameter, 6 a table function and 9 the cloud record that a flow's pipe uses.
    uint8_t Tipo = 0;
    std::string Nombre, Definicion;
    int16_t X = 100, Y = 100;
    std::vector<int16_t> Llegan, Salen;  // connection positions
    // Read as a percentage: 1.5 gives a size of 150. The low value 0.1 gives 100, not 10.
    double Factor = 1.0;
    uint8_t Color = 0;
    // A level's flows.
    std::vector<int16_t> FlujosLlegan, FlujosSalen;
    // A flow's pipe: its record's kind, origin, destination and parent positions.
    uint8_t TipoCanal = 9;
    // Positions in the element list, with -1 for none: an origin of -1 makes the pipe start in a
    // cloud.
    int16_t CanalOrigen = -1, CanalDestino = -1, CanalPadre = -1;
};

ElementoViejo E(uint8_t Tipo, const std::string& Nombre, const std::string& Definicion,
                int16_t X, int16_t Y, std::vector<int16_t> Llegan = {},
                std::vector<int16_t> Salen = {}, double Factor = 1.0, uint8_t Color = 0)
{
    ElementoViejo e;
    e.Tipo = Tipo;
    e.Nombre = Nombre;
    e.Definicion = Definicion;
    e.X = X;
    e.Y = Y;
    e.Llegan = std::move(Llegan);
    e.Salen = std::move(Salen);
    e.Factor = Factor;
    e.Color = Color;
    return e;
}

struct LineaVieja {
    int16_t Origen, Destino;
};

struct EscenarioViejo {
    std::string Nombre;
    // Each item pairs an element's position with its text in this scenario.
    std::vector<std::pair<int16_t, std::string>> Items;
};

struct ArchivoViejo {
    uint16_t Version[3] = {2, 0, 0};
    std::string Titulo = "Ventas", Descripcion = "Un modelo de 2.0", Autor = "Ana";
    std::vector<ElementoViejo> Elementos;
    std::vector<LineaVieja> Lineas;
    std::vector<EscenarioViejo> Escenarios;
    // Left empty, the real number of entries is written. A value replaces just the count, so a
    // file can announce more than it holds.
    std::optional<int16_t> CuentaElementos, CuentaLineas, CuentaEscenarios;
};

class TEscritor {
public:
    void Entero16(int32_t V)
    {
        // Keeps the low 16 bits, lowest byte first, so -1 becomes FF FF; converting to unsigned
        // before the shift keeps it well defined for negative numbers.
        FBytes.push_back(uint8_t(V));
        FBytes.push_back(uint8_t(uint32_t(V) >> 8));
    }
    void Entero32(int32_t V)
    {
        for (int i = 0; i < 4; ++i)
            FBytes.push_back(uint8_t(uint32_t(V) >> (8 * i)));
    }
    void Byte(uint8_t B) { FBytes.push_back(B); }
    void Ceros(size_t N) { FBytes.insert(FBytes.end(), N, 0); }
    void Texto(const std::string& T)
    {
        Entero16(int32_t(T.size()));
        FBytes.insert(FBytes.end(), T.begin(), T.end());
    }
    void TextoFijo(const std::string& T, size_t N)
    {
        // Pads with zeros or cuts to exactly N bytes, with no length in front: TRV in 4 bytes is
        // the three letters and a zero.
        std::string t = T;
        t.resize(N, '\0');
        FBytes.insert(FBytes.end(), t.begin(), t.end());
    }
    void Indices(const std::vector<int16_t>& I)
    {
        // A count, four skipped bytes, then the positions; an empty list still takes 6 bytes.
        Entero16(int32_t(I.size()));
        Ceros(4);
        for (int16_t i : I)
            Entero16(i);
    }
    void Extended(double V)
    {
        const TBytesExtended b = CodificarExtended(V);
        FBytes.insert(FBytes.end(), b.begin(), b.end());
    }
    std::vector<uint8_t> FBytes;
};

// Writes the part shared by all kinds and then a tail that depends on the kind; 3, 4, 5 and 6 have
// none. The order is the format: a field moved or left out shifts everything the reader finds
// after it.
void EscribirElemento(TEscritor& W, const ElementoViejo& E)
{
    W.Ceros(2);
    W.Entero16(E.X);
    W.Entero16(E.Y);
    W.Ceros(4 + 2 + 1);
    W.Byte(E.Tipo);
    W.Texto(E.Nombre);
    W.Texto(E.Definicion);
    W.Texto("");  // description
    W.Ceros(1);
    W.Indices(E.Llegan);
    W.Indices(E.Salen);
    W.Byte(0);  // name below
    W.Byte(0);  // written across
    W.Ceros(1);
    W.Extended(E.Factor);
    W.Byte(E.Color);
    if (E.Tipo == 0) {
        W.Indices(E.FlujosLlegan);
        W.Indices(E.FlujosSalen);
    } else if (E.Tipo == 1) {
        // A flow carries its pipe as a whole nested element. The parameter E hides the function of
        // that name, hence the ::. The recursion is short: with a TipoCanal of 9 it stops at once,
        // and with 1 it stops one level later, as the new record's own TipoCanal is the default 9.
        ElementoViejo canal = ::E(E.TipoCanal, "", "", E.X, E.Y);
        canal.CanalOrigen = E.CanalOrigen;
        canal.CanalDestino = E.CanalDestino;
        canal.CanalPadre = E.CanalPadre;
        EscribirElemento(W, canal);
        W.Byte(0);  // not mirrored
        W.Byte(1);  // valve across the pipe
    } else if (E.Tipo == 9) {
        W.Entero16(E.CanalOrigen);
        W.Entero16(E.CanalDestino);
        for (int r = 0; r < 6; ++r)
            for (int16_t v : {10, 20, 30, 40})
                W.Entero16(v);
        // X sits in the low half and Y in the high one: 0xFFFB | 0x003C0000 is 0x003CFFFB. Without
        // the uint16_t step, the sign of -5 would fill the upper half and spoil Y.
        for (int p = 0; p < 4; ++p)
            W.Entero32(int32_t(uint32_t(uint16_t(-5)) | (uint32_t(60) << 16)));  // (-5, 60)
        W.Byte(1);  // horizontal
        W.Byte(0);
        W.Byte(1);  // going right
        W.Ceros(4);
        W.Entero16(E.CanalPadre);
    }
}

std::vector<uint8_t> Bytes(const ArchivoViejo& A)
{
    TEscritor w;
    w.TextoFijo("TRV", 4);
    for (uint16_t v : A.Version)
        w.Entero16(v);
    w.Texto(A.Titulo);
    w.Texto(A.Descripcion);
    w.Texto(A.Autor);
    w.Ceros(1);
    w.Texto("skip");
    w.Ceros(8 + 20);

    w.Ceros(2);
    // The count alone can be false; the elements written after it are the real ones.
    w.Entero16(A.CuentaElementos.value_or(int16_t(A.Elementos.size())));
    w.Ceros(4);
    for (const ElementoViejo& e : A.Elementos)
        EscribirElemento(w, e);

    w.Ceros(6);
    w.Entero16(A.CuentaLineas.value_or(int16_t(A.Lineas.size())));
    // Each connection takes 52 bytes, so an announced 30000 asks for 1.56 million that the file
    // lacks.
    for (const LineaVieja& l : A.Lineas) {
        w.Ceros(2);
        w.Entero16(l.Origen);
        w.Entero16(l.Destino);
        w.Ceros(20);
        w.Byte(1);  // visible
        w.Entero16(0);
        w.Ceros(3);
        w.Ceros(16);
        w.Entero16(0);
        w.Entero16(0);
    }

    w.Ceros(2);
    w.Entero16(A.CuentaEscenarios.value_or(int16_t(A.Escenarios.size())));
    w.Ceros(4);
    for (const EscenarioViejo& e : A.Escenarios) {
        // A scenario's head takes 29 bytes and each item 255, as the texts have a fixed size.
        w.Ceros(2);
        w.TextoFijo(e.Nombre, 21);
        w.Entero16(int32_t(e.Items.size()));
        w.Ceros(4);
        for (const auto& [indice, contenido] : e.Items) {
            w.Ceros(2);
            w.Entero16(indice);
            w.TextoFijo(contenido, 251);
        }
    }
    return w.FBytes;
}

// Positions: 0 Ventas (parameter), 1 Stock (level), 2 Entrada (flow from a cloud into Stock),
// 3 Tabla (table function), 4 Demora (delay fed by Ventas), 5 Exo (exogenous), 6 Sola (delay
// without input). Connections: 0 Ventas -> Entrada, 1 Ventas -> Demora, 2 Ventas -> Tabla.
ArchivoViejo Modelo()
{
    ArchivoViejo a;
    // The two lists hold connection positions, arriving and leaving, and must agree with Lineas:
    // Demora receives connection 1, and connection 1 runs from element 0 to element 4.
    a.Elementos = {
        E(5, "Ventas", "10", 40, 50, {}, {0, 1, 2}, 1.5, 3),
        E(0, "Stock", "100", 200, 60),
        E(1, "Entrada", "Ventas", 120, 70, {0}),
        E(6, "Tabla", "INTLINEAL( Ventas , 0 , 1 , 5 , 7 )", 60, 200, {2}),
        E(3, "Demora", "RETARDO(Entrada2, 3)", 160, 200, {1}),
        E(4, "Exo", "intpaso(TIME,0,1,2)", 260, 200),
        E(3, "Sola", "RETARDO(Entrada2, 3)", 360, 200, {}, {}, 0.1),
    };
    // The level and the flow name each other: position 2 is the flow, which is also its own pipe's
    // parent, and 1 is the level the pipe ends in.
    a.Elementos[1].FlujosLlegan = {2};
    a.Elementos[2].CanalDestino = 1;
    a.Elementos[2].CanalPadre = 2;
    a.Lineas = {{0, 2}, {0, 4}, {0, 3}};
    // The items cover the cases for rewriting: a plain number, calls that open the text, and in
    // Bajo a call after 2 *, which stays as it is.
    a.Escenarios = {{"Alto", {{0, "20"}, {3, "INTSPLINE(Ventas,0,1,5)"}, {4, "RETARDO(x,2)"}}},
                    {"Bajo", {{6, "2 * RETARDO(y, 1)"}}}};
    return a;
}

std::unique_ptr<TDatosProyectoTarvesino> ProyectoDiagrama()
{
    auto p = std::make_unique<TDatosProyectoTarvesino>();
    // The reader needs these diagram lists: with those of ProyectoVacio, a file that has elements
    // is refused.
    CrearListasDiagrama(*p);
    p->SetListaEscenarios(std::make_unique<TListaEscenarios>());
    return p;
}

/// A diagram project that already holds a model of its own: one auxiliary in a scenario.
std::unique_ptr<TDatosProyectoTarvesino> ProyectoConModelo()
{
    // Fills elements, scenarios and title, so that a reader which altered them before refusing a
    // file would be noticed.
    auto p = ProyectoDiagrama();
    auto* x = new TAuxiliar(30, 30, "Previo");
    x->SetDefinicion("1");
    p->ListaElementos()->Add(x);
    auto e = std::make_unique<TEscenario>("Previo");
    auto item = std::make_unique<TItemEsc>(x);
    item->SetContenido("2");
    e->Add(std::move(item));
    p->ListaEscenarios()->Add(std::move(e));
    TAdministracion a;
    a.Titulo = "Previo";
    p->SetAdministracion(a);
    return p;
}

TDatosProyectoTarvesino::TLecturaTrv20 Leer(TDatosProyectoTarvesino& P,
                                            const std::vector<uint8_t>& B)
{
    TDatosEnMemoria s;
    LlenarCon(s, B);
    return P.CargarTrv20(s);
}

TElemento* Elemento(TDatosProyecto& P, const std::string& Nombre)
{
    return P.ListaElementos()->ElementoConNombre(Nombre);
}

using TLectura = TDatosProyectoTarvesino::TLecturaTrv20;

}  // namespace

// Follows one complete file through the reader: old contents replaced, positions turned into
// pointers both ways, calls rewritten, and no message shown.
TEST(UArchivoTrv20a, LeeElModeloConSusReferenciasYLlamadasReescritas)
{
    TMensajesPrueba mensajes;
    auto p = ProyectoConModelo();
    ASSERT_EQ(Leer(*p, Bytes(Modelo())), TLectura::Leida);
    EXPECT_TRUE(mensajes.Textos.empty());

    TListaElementosDinamico& lista = *p->ListaElementos();
    ASSERT_EQ(lista.Count(), 7);  // the model held before is gone
    EXPECT_EQ(p->Administracion().Titulo, "Ventas");
    EXPECT_EQ(p->Administracion().Descripcion, "Un modelo de 2.0");
    EXPECT_EQ(p->Administracion().Autor, "Ana");
    EXPECT_EQ(p->ListaEscenarios()->Count(), 2);

    // Kinds, places, size and colour.
    auto* ventas = dynamic_cast<TParametro*>(lista.Get(0));
    ASSERT_NE(ventas, nullptr);
    EXPECT_EQ(ventas->Identificador(), "Ventas");
    EXPECT_EQ(ventas->VariablesGraficas().Rct.Left, 40);
    EXPECT_EQ(ventas->VariablesGraficas().Rct.Top, 50);
    EXPECT_EQ(ventas->VariablesGraficas().Tamano(), 150);
    EXPECT_EQ(ventas->VariablesGraficas().IndexCol, 3u);
    EXPECT_EQ(dynamic_cast<TRetardo*>(Elemento(*p, "Sola"))->VariablesGraficas().Tamano(), 100);
    EXPECT_NE(dynamic_cast<TMultiplicador*>(Elemento(*p, "Tabla")), nullptr);
    EXPECT_NE(dynamic_cast<TExogena*>(Elemento(*p, "Exo")), nullptr);

    // The flow's pipe runs from a cloud into the level, which knows it as an inflow.
    auto* stock = dynamic_cast<TNivel*>(Elemento(*p, "Stock"));
    auto* entrada = dynamic_cast<TFlujo*>(Elemento(*p, "Entrada"));
    ASSERT_TRUE(stock && entrada);
    // The stored origin of -1 becomes a null pointer.
    EXPECT_EQ(entrada->Canal().Origen(), nullptr);
    EXPECT_EQ(entrada->Canal().Destino(), stock);
    EXPECT_EQ(entrada->Canal().Parent(), entrada);
    EXPECT_EQ(entrada->Canal().POrig, (TPunto{-5, 60}));
    ASSERT_EQ(stock->FlujosLlegan().Count(), 1);
    EXPECT_EQ(stock->FlujosLlegan().Get(0), entrada);

    // Connections join their elements.
    TListaLineaDinamico& lineas = *p->ListaLinea();
    ASSERT_EQ(lineas.Count(), 3);
    EXPECT_NE(dynamic_cast<TLinea*>(lineas.Get(0)), nullptr);
    EXPECT_EQ(lineas.Get(1)->Origen(), ventas);
    EXPECT_EQ(lineas.Get(1)->Destino(), Elemento(*p, "Demora"));
    EXPECT_EQ(ventas->ListaSalen()->Count(), 3);
    EXPECT_EQ(Elemento(*p, "Demora")->ListaLlegan()->Get(0), lineas.Get(1));

    // Table and delay calls gain their new first argument, in definitions and scenarios.
    EXPECT_EQ(Elemento(*p, "Tabla")->Definicion(), "INTLINEAL(1,Ventas,0,1,5,7)");
    // Table calls get a 1, and the function name keeps its spelling, here in lower case.
    EXPECT_EQ(Elemento(*p, "Exo")->Definicion(), "intpaso(1,TIME,0,1,2)");
    EXPECT_EQ(Elemento(*p, "Demora")->Definicion(), "RETARDO(Ventas,Entrada2,3)");
    EXPECT_EQ(Elemento(*p, "Sola")->Definicion(), "RETARDO(???,Entrada2,3)");
    EXPECT_EQ(Elemento(*p, "Entrada")->Definicion(), "Ventas");
    const TEscenario& alto = *p->ListaEscenarios()->IsIn("Alto");
    ASSERT_EQ(alto.Count(), 3);
    EXPECT_EQ(alto.GetItemEsc(ventas)->Contenido(), "20");
    EXPECT_EQ(alto.GetItemEsc(Elemento(*p, "Tabla"))->Contenido(), "INTSPLINE(1,Ventas,0,1,5)");
    EXPECT_EQ(alto.GetItemEsc(Elemento(*p, "Demora"))->Contenido(), "RETARDO(Ventas,x,2)");
    const TEscenario& bajo = *p->ListaEscenarios()->IsIn("Bajo");
    // The call does not open the text, so it is left alone, blanks included.
    EXPECT_EQ(bajo.GetItemEsc(Elemento(*p, "Sola"))->Contenido(), "2 * RETARDO(y, 1)");

    // What was read is a model like any other: saved and loaded, the same bytes.
    const std::vector<uint8_t> guardado = Guardado(*p);
    auto q = ProyectoDiagrama();
    TErrorCarga error = TErrorCarga::NoSeAbre;
    ASSERT_TRUE(Cargar(*q, guardado, error));
    EXPECT_EQ(Guardado(*q), guardado);
}

// Each case starts from the valid Modelo and spoils one field, so the refusal can come from that
// alone.
TEST(UArchivoTrv20a, ArchivoDanadoSeRechazaSinPerderNada)
{
    struct Caso {
        const char* Nombre;
        std::function<void(ArchivoViejo&)> Danar;
        TLectura Esperada;
    };
    // A count of 9000 is within the limit of 10000, so it has to fail for lack of bytes. Target 7
    // is the first position past the seven elements, 0 to 6. A pipe must be a record of kind 9,
    // and that kind is refused as an element of the list itself.
    const Caso casos[] = {
        {"version 3", [](ArchivoViejo& a) { a.Version[0] = 3; }, TLectura::VersionIncorrecta},
        {"version 2.1", [](ArchivoViejo& a) { a.Version[1] = 1; }, TLectura::VersionIncorrecta},
        {"cuenta de elementos negativa", [](ArchivoViejo& a) { a.CuentaElementos = -1; },
         TLectura::Danada},
        {"mas de 10000 elementos", [](ArchivoViejo& a) { a.CuentaElementos = 10001; },
         TLectura::Danada},
        {"mas elementos que bytes", [](ArchivoViejo& a) { a.CuentaElementos = 9000; },
         TLectura::Danada},
        {"mas lineas que bytes", [](ArchivoViejo& a) { a.CuentaLineas = 30000; },
         TLectura::Danada},
        {"cuenta de escenarios negativa", [](ArchivoViejo& a) { a.CuentaEscenarios = -3; },
         TLectura::Danada},
        {"tipo 7", [](ArchivoViejo& a) { a.Elementos[5].Tipo = 7; }, TLectura::Danada},
        {"nube fuera de su flujo", [](ArchivoViejo& a) { a.Elementos[5].Tipo = 9; },
         TLectura::Danada},
        {"canal que no es nube", [](ArchivoViejo& a) { a.Elementos[2].TipoCanal = 0; },
         TLectura::Danada},
        {"canal que es un flujo", [](ArchivoViejo& a) { a.Elementos[2].TipoCanal = 1; },
         TLectura::Danada},
        {"linea hacia un elemento que no existe", [](ArchivoViejo& a) { a.Lineas[1].Destino = 7; },
         TLectura::Danada},
        {"item de un elemento que no existe",
         [](ArchivoViejo& a) { a.Escenarios[0].Items[0].first = 40; }, TLectura::Danada},
        {"canal hacia un elemento que no existe",
         [](ArchivoViejo& a) { a.Elementos[2].CanalDestino = 12; }, TLectura::Danada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TMensajesPrueba mensajes;
        ArchivoViejo a = Modelo();
        c.Danar(a);
        auto p = ProyectoConModelo();
        const std::vector<uint8_t> antes = Guardado(*p);
        EXPECT_EQ(Leer(*p, Bytes(a)), c.Esperada);
        EXPECT_EQ(Guardado(*p), antes);
        EXPECT_EQ(p->Administracion().Titulo, "Previo");
        EXPECT_TRUE(mensajes.Textos.empty());
    }

    // Cut anywhere, the file is refused and the model kept.
    const std::vector<uint8_t> entero = Bytes(Modelo());
    auto p = ProyectoConModelo();
    const std::vector<uint8_t> antes = Guardado(*p);
    // Tries each length from 0 to one byte short of the whole. The same project serves all the
    // cuts, so a refusal that altered it would fail the comparison; ASSERT stops at the first bad
    // length.
    for (size_t corte = 0; corte < entero.size(); ++corte) {
        const std::vector<uint8_t> cortado(entero.begin(), entero.begin() + int64_t(corte));
        const TLectura r = Leer(*p, cortado);
        ASSERT_NE(r, TLectura::Leida) << corte;
        ASSERT_EQ(Guardado(*p), antes) << corte;
    }
}

TEST(UArchivoTrv20a, LasListasDelModeloNoLeenRegistrosViejos)
{
    // Only a diagram's lists hold the older records' elements.
    auto p = ProyectoVacio();
    EXPECT_EQ(Leer(*p, Bytes(Modelo())), TLectura::Danada);
    // With no elements to create, the same lists are good enough, and the empty file loads.
    ArchivoViejo vacio;
    EXPECT_EQ(Leer(*p, Bytes(vacio)), TLectura::Leida);
    EXPECT_EQ(p->ListaElementos()->Count(), 0);
}

TEST(UArchivoTrv20a, NoSeGuarda)
{
    auto p = ProyectoDiagrama();
    TArchivoTrv20 archivo(*p->ListaElementos(), *p->ListaLinea(), *p->ListaEscenarios());
    TDatosEnMemoria s;
    // Saving is refused with an exception, and not a byte reaches the stream.
    EXPECT_THROW((void)archivo.GuardarArchivo(s), TErrorFis);
    EXPECT_EQ(s.Size(), 0);
}

TEST(UArchivoTrv20a, ReescriturasDeTablasYRetardos)
{
    struct Caso {
        TTipoElemento Tipo;
        TModoDefinicion Modo;
        bool ConEntrada;
        const char* Definicion;
        const char* Esperada;
    };
    const auto tabla = TModoDefinicion::md_Tabla;
    const auto funcion = TModoDefinicion::md_Funcion;
    const Caso casos[] = {
        {TTipoElemento::Multiplicador, tabla, false, "INTLINEAL( x , 0 , 1 , 5 , 7 )",
         "INTLINEAL(1,x,0,1,5,7)"},
        {TTipoElemento::Multiplicador, tabla, false, "IntSpline(x,0,1)", "IntSpline(1,x,0,1)"},
        {TTipoElemento::Multiplicador, tabla, false, "2 * INTLINEAL(x, 0, 1, 5)",
         "2 * INTLINEAL(x, 0, 1, 5)"},
        {TTipoElemento::Multiplicador, tabla, false, "INTPASO(x)", "INTPASO(1,x)"},
        {TTipoElemento::Multiplicador, tabla, false, "INTPASO()", "INTPASO()"},
        {TTipoElemento::Multiplicador, tabla, false, "INTLINEAL x, 0", "INTLINEAL x, 0"},
        {TTipoElemento::Exogena, tabla, false, "INTPASO(TIME,0,1)", "INTPASO(1,TIME,0,1)"},
        {TTipoElemento::Exogena, funcion, false, "INTPASO(TIME,0,1)", "INTPASO(TIME,0,1)"},
        {TTipoElemento::Auxiliar, tabla, false, "INTPASO(TIME,0,1)", "INTPASO(TIME,0,1)"},
        {TTipoElemento::Retardo, tabla, true, "RETARDO(Entrada2, 3)", "RETARDO(Ventas,Entrada2,3)"},
        {TTipoElemento::Retardo, tabla, false, "RETARDO(Entrada2, 3)", "RETARDO(???,Entrada2,3)"},
        {TTipoElemento::Retardo, tabla, true, "retardo ( a , 1 )", "retardo(Ventas,a,1)"},
        {TTipoElemento::Retardo, tabla, true, "RETARDO()", "RETARDO()"},
        {TTipoElemento::Multiplicador, tabla, true, "RETARDO(a, 1)", "RETARDO(a, 1)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Definicion);
        // Destruction runs backwards, so scenarios and connections go before the elements they
        // point to.
        TListaElementosDinamico lista;
        TListaLineaDinamico lineas;
        TListaEscenarios escenarios;
        auto* ventas = new TParametroDinamico("Ventas");
        lista.Add(ventas);
        TElemento* e = nullptr;
        // Modo is applied to the exogenous element alone; kinds not listed here become an
        // auxiliary, whose text must stay as it is.
        switch (c.Tipo) {
        case TTipoElemento::Multiplicador:
            e = new TMultiplicadorDinamico("E");
            break;
        case TTipoElemento::Exogena: {
            auto* x = new TExogenaDinamico("E");
            x->SetModoDefinicion(c.Modo);
            e = x;
            break;
        }
        case TTipoElemento::Retardo:
            e = new TRetardoDinamico("E");
            break;
        default:
            e = new TAuxiliarDinamico("E");
            break;
        }
        e->SetDefinicion(c.Definicion);
        lista.Add(e);
        if (c.ConEntrada)
            lineas.Add(new TLineaDinamico(ventas, e));
        // The same text goes into a scenario item, as both places have to be rewritten alike.
        auto escenario = std::make_unique<TEscenario>("Alto");
        auto item = std::make_unique<TItemEsc>(e);
        item->SetContenido(c.Definicion);
        escenario->Add(std::move(item));
        escenarios.Add(std::move(escenario));

        // Both passes run over every case, so each must also ignore what belongs to the other:
        // RETARDO(a, 1) in a table function comes out unchanged.
        ArreglarTablas(lista, escenarios);
        ArreglarRetardos(lista, escenarios);
        EXPECT_EQ(e->Definicion(), c.Esperada);
        EXPECT_EQ(escenarios.Get(0)->GetItemEsc(e)->Contenido(), c.Esperada);
    }
}

/// A folder of its own for the files of one test.
class UArchivoTrv20aArchivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string plantilla = (fs::temp_directory_path() / "uarchivotrv20-XXXXXX").string();
        // Fills in the X characters in place, so the path is known after the call.
        ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
        FCarpeta = plantilla;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(FCarpeta, ec);
    }
    fs::path Escribir(const std::string& Nombre, const std::vector<uint8_t>& B)
    {
        const fs::path archivo = FCarpeta / Nombre;
        std::ofstream(archivo, std::ios::binary)
            .write(reinterpret_cast<const char*>(B.data()), std::streamsize(B.size()));
        return archivo;
    }
    fs::path FCarpeta;
};

// Abrir falls back on the 2.0 reader when the file is not a current model, and the message tells
// the outcomes apart: 1058 for success, 1042 for damage or another version, the latter with the
// text of 1037 added.
TEST_F(UArchivoTrv20aArchivos, AbrirRecurreAlArchivoViejoConSusMensajes)
{
    TMensajesPrueba mensajes;
    TErrorCarga error = TErrorCarga::NoSeAbre;

    // A 2.0 file opens, with the notice that only its diagram is read.
    auto p = ProyectoConModelo();
    ASSERT_TRUE(p->Abrir(Escribir("viejo.pry", Bytes(Modelo())), error, false));
    EXPECT_EQ(error, TErrorCarga::Ninguno);
    EXPECT_EQ(mensajes.Cuantos(1058), 1);
    EXPECT_EQ(mensajes.Textos.size(), 1u);
    EXPECT_EQ(p->ListaElementos()->Count(), 7);

    // A damaged one: 1042 with the format's text, the model kept.
    ArchivoViejo danado = Modelo();
    // Kind 5 is a parameter, not a cloud, so the pipe is refused although the version is right.
    danado.Elementos[2].TipoCanal = 5;
    // One collector serves all the steps, so it is emptied before the next count.
    mensajes.Textos.clear();
    auto q = ProyectoConModelo();
    const std::vector<uint8_t> antes = Guardado(*q);
    EXPECT_FALSE(q->Abrir(Escribir("danado.pry", Bytes(danado)), error, false));
    EXPECT_EQ(error, TErrorCarga::NoEsModelo);
    EXPECT_EQ(mensajes.Cuantos(1042), 1);
    EXPECT_EQ(mensajes.Cuantos(1037), 0);
    EXPECT_NE(mensajes.Textos.back().find("Formato de archivo no valido"), std::string::npos);
    EXPECT_EQ(Guardado(*q), antes);

    // Neither a model nor a 2.0 file of this version: one box, 1042 naming the file and
    // telling the version.
    ArchivoViejo v3 = Modelo();
    v3.Version[0] = 3;
    mensajes.Textos.clear();
    EXPECT_FALSE(q->Abrir(Escribir("v3.pry", Bytes(v3)), error, false));
    ASSERT_EQ(mensajes.Textos.size(), 1u);
    // rfind with position 0 matches at the start or not at all, so this checks how the message
    // begins.
    EXPECT_EQ(mensajes.Textos.back().rfind(TextoMensaje(1042), 0), 0u);
    EXPECT_NE(mensajes.Textos.back().find("v3.pry: "), std::string::npos);
    EXPECT_NE(mensajes.Textos.back().find(TextoMensaje(1037)), std::string::npos);
    EXPECT_EQ(Guardado(*q), antes);

    // Without messages (a submodel's file), nothing is shown either way.
    mensajes.Textos.clear();
    std::string causa;
    auto r = ProyectoDiagrama();
    // Uses the files written above; the cause comes back in causa instead of in a message.
    EXPECT_TRUE(r->AbrirSinMensajes(FCarpeta / "viejo.pry", error, false, causa));
    EXPECT_FALSE(r->AbrirSinMensajes(FCarpeta / "v3.pry", error, false, causa));
    EXPECT_EQ(causa, "Formato de archivo no valido");
    EXPECT_TRUE(mensajes.Textos.empty());

    // The reader on its own: 1006, 1037, 1058.
    EXPECT_FALSE(r->AbrirTrv20(FCarpeta / "no_esta.pry"));
    EXPECT_EQ(mensajes.Cuantos(1006), 1);
    EXPECT_FALSE(r->AbrirTrv20(FCarpeta / "v3.pry"));
    EXPECT_EQ(mensajes.Cuantos(1037), 1);
    // Damage makes the reader return false without a message of its own, so the total below stays
    // at three.
    EXPECT_FALSE(r->AbrirTrv20(FCarpeta / "danado.pry"));
    EXPECT_TRUE(r->AbrirTrv20(FCarpeta / "viejo.pry"));
    EXPECT_EQ(mensajes.Cuantos(1058), 1);
    EXPECT_EQ(mensajes.Textos.size(), 3u);
}

// Writes the fuzz target's seeds (run from the repository's folder).
TEST(UArchivoTrv20a, DISABLED_GenerarSemillas)
{
    // A relative path, so the seeds land under the folder the test is run from; GoogleTest skips
    // DISABLED_ tests unless told to run them.
    const fs::path carpeta = "fuzz/semillas/FuzzArchivoTrv20";
    fs::create_directories(carpeta);
    auto escribir = [&](const std::string& Nombre, const ArchivoViejo& A) {
        const std::vector<uint8_t> b = Bytes(A);
        std::ofstream(carpeta / Nombre, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    escribir("modelo", Modelo());
    escribir("vacio", ArchivoViejo());
    // Once the connections are gone, the lists of positions that point to them must go too, or the
    // file would name connections that do not exist.
    ArchivoViejo solo = Modelo();
    solo.Lineas.clear();
    solo.Escenarios.clear();
    for (ElementoViejo& e : solo.Elementos) {
        e.Llegan.clear();
        e.Salen.clear();
    }
    escribir("sin_lineas", solo);
}
