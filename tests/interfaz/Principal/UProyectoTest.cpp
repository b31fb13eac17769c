/*
 * Exercises project files and their windows end to end: opening, saving, closing, command routing
 * and, at the end, the manager that holds several projects. Each test gets a fresh temporary
 * folder and a set of fakes for the window factory, the window area, the dialogs and the message
 * boxes. A test writes a container, scripts the answers or failures in the fakes, runs the real
 * TProyecto or TManejadorProyectos, and then checks the fakes' records and the bytes on disk.
 * Answers and failure switches must be set before the call that uses them.
 */
#include "ApoyoArchivosDanados.h"
#include "ApoyoVentanasProyecto.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UVersiones.h"
#include "Principal/UCompresor.h"
#include "Principal/UManejadorProyectos.h"
#include "Principal/UProyecto.h"

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>

namespace {

/// A project file holding the given entries (the running version unless told otherwise).
void EscribirProyecto(const std::filesystem::path& Archivo,
                      const std::vector<std::pair<std::string, std::string>>& Entradas,
                      bool ConVersion = true)
{
    // The container has to be closed before a test opens or damages the file, hence the explicit
    // Cerrar at the end.
    TCompresor c(Archivo);
    if (ConVersion) {
        TDatosEnMemoria v;
        Version().GuardarDatosAStream(v);
        c.AgregarEspacio(v, kEntradaVersion);
    }
    for (const auto& [nombre, contenido] : Entradas) {
        TDatosEnMemoria s;
        // The size is passed explicitly, so the contents are written by length and not as a C
        // string.
        s.EscribirPuntero(contenido.data(), static_cast<int64_t>(contenido.size()));
        c.AgregarEspacio(s, nombre);
    }
    c.Cerrar();
}

// Owns the folder and the fakes. A TProyecto made inside a test body is destroyed before these
// members, so the pointers it gets from Contexto stay valid for its whole life.
class UProyecto : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
    // folder.
    void SetUp() override { ASSERT_TRUE(FCarpeta.isValid()); }
    std::filesystem::path Ruta(const char* Nombre) const
    {
        // An empty name gives the folder itself, which is how Archivos uses it.
        return std::filesystem::path(FCarpeta.path().toStdString()) / Nombre;
    }
    // Hands out pointers to the fixture's own fakes, so two projects made in one test share the
    // same factory, area and scripted answers.
    TContextoProyecto Contexto() { return {&Fabrica, &Area, &Dialogos}; }
    /// The files of the test folder.
    std::vector<std::string> Archivos() const
    {
        std::vector<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(Ruta("")))
            nombres.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order; sorting lets tests compare against a literal
        // list.
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir FCarpeta;
    // Its Forrester, Influencias and Resultados refer to the windows made last, so a test with
    // several projects must keep the earlier pointers itself.
    TFabricaFalsa Fabrica;
    TAreaFalsa Area;
    TDialogosFalsos Dialogos;
    // Not part of Contexto, yet the message boxes that a project shows are read back from here.
    TCajasFalsas Cajas;
};

// Lists five entries; the sixth is the version record that EscribirProyecto adds unless told not
// to. Each content is a different letter, so an entry delivered to the wrong window shows up at
// once.
const std::vector<std::pair<std::string, std::string>> kSeisEntradas = {
    {kEntradaModelo, "M"}, {kEntradaPropiedades, "P"}, {kEntradaResultados, "R"},
    {kEntradaInfluencias, "I"}, {kEntradaPropiedadesI, "J"}};

TEST_F(UProyecto, AbrirEntregaCadaEntradaASuParte)
{
    // The version record is the running one, which is why no question is expected further down.
    EscribirProyecto(Ruta("a.trm"), kSeisEntradas);
    TProyecto p(Contexto());
    ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
    EXPECT_EQ(Fabrica.Forrester->Modelo, "M");
    EXPECT_EQ(Fabrica.Forrester->Propiedades, "P");
    EXPECT_EQ(Fabrica.Resultados->Presentacion, "R");
    EXPECT_EQ(Fabrica.Influencias->Diagrama, "I");
    EXPECT_EQ(Fabrica.Influencias->Propiedades, "J");
    EXPECT_EQ(Dialogos.Preguntas.size(), 0u);
    // The stock-and-flow window is made last, so it is the active child.
    EXPECT_EQ(Area.Activa, Fabrica.Forrester->Ventana());
    EXPECT_EQ(p.NombreArchivo(), Ruta("a.trm"));
}

TEST_F(UProyecto, AbrirFallaSinArchivoSinModeloOSinRespuestaALaVersion)
{
    {
        // A missing file simply fails; it must not be taken for an old-format file and passed to
        // the old reader.
        TProyecto p(Contexto());
        EXPECT_FALSE(p.Abrir(Ruta("no-existe.trm")));
        EXPECT_TRUE(Fabrica.Registro.AbiertosViejos.empty());
    }
    // Another build's version record, or none: 1005, and No ends the open.
    for (bool conVersion : {false, true}) {
        std::vector<std::pair<std::string, std::string>> entradas = kSeisEntradas;
        if (conVersion)
            entradas.push_back({kEntradaVersion, std::string(28, 'x')});
        // The helper's own version record is left out, so the file holds either none or the 28
        // bytes of x added above.
        EscribirProyecto(Ruta("otra.trm"), entradas, false);
        Dialogos.Preguntas.clear();
        Dialogos.Respuestas = {TRespuesta::No};
        TProyecto no(Contexto());
        EXPECT_FALSE(no.Abrir(Ruta("otra.trm")));
        EXPECT_EQ(Dialogos.Cuantas(1005), 1);
        // Preguntas is not cleared between the two opens, so the count of 1005 goes from 1 after
        // No to 2 after Si.
        Dialogos.Respuestas = {TRespuesta::Si};
        TProyecto si(Contexto());
        EXPECT_TRUE(si.Abrir(Ruta("otra.trm")));
        EXPECT_EQ(Dialogos.Cuantas(1005), 2);
    }
    // With the model failing to load there is no project to show, so the whole open fails, unlike
    // a failure in the influence diagram.
    Fabrica.Registro.FallarCargaModelo = true;
    TProyecto p(Contexto());
    EXPECT_FALSE(p.Abrir(Ruta("otra.trm")));
}

TEST_F(UProyecto, InfluenciasQueNoCarganCierranSoloEsaVentana)
{
    EscribirProyecto(Ruta("a.trm"), kSeisEntradas);
    // The entry itself is readable; it is the window that refuses it. The project must open
    // without that window and still hold on to its entries.
    Fabrica.Registro.FallarCargaInfluencias = true;
    TProyecto p(Contexto());
    ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
    EXPECT_EQ(p.Influencias(), nullptr);
    EXPECT_NE(p.Forrester(), nullptr);
    // Saving it leaves the influence entries of the file as they were.
    Fabrica.Forrester->Modelo = "M2";
    ASSERT_TRUE(p.Guardar());
    EXPECT_EQ(Entrada(Ruta("a.trm"), kEntradaModelo), "M2");
    EXPECT_EQ(Entrada(Ruta("a.trm"), kEntradaInfluencias), "I");
    EXPECT_EQ(Entrada(Ruta("a.trm"), kEntradaPropiedadesI), "J");
}

TEST_F(UProyecto, UnaEntradaLateralDanadaNoImpideAbrirElModelo)
{
    // Long contents, so that a flipped byte lands in the entry's compressed data.
    const std::string largo(4000, 'x');
    const std::vector<std::pair<std::string, std::string>> entradas = {
        {kEntradaModelo, "M"},           {kEntradaPropiedades, "P" + largo},
        {kEntradaResultados, "R" + largo}, {kEntradaInfluencias, "I" + largo},
        {kEntradaPropiedadesI, "J" + largo}};
    // Pairs the entry to damage with the code of the one message box expected for it.
    struct Caso {
        const char* Entrada;
        int Codigo;
    };
    const Caso casos[] = {{kEntradaVersion, 1042},     {kEntradaPropiedades, 1042},
                          {kEntradaResultados, 1053},  {kEntradaInfluencias, 1042},
                          {kEntradaPropiedadesI, 1042}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Entrada);
        // The file is written anew on each pass, so only one entry is damaged at a time.
        EscribirProyecto(Ruta("a.trm"), entradas);
        if (std::string(c.Entrada) == kEntradaVersion) {
            // The version record is short: make it long enough to be damaged in the middle.
            TCompresor comp(Ruta("a.trm"));
            TDatosEnMemoria v;
            v.EscribirPuntero(largo.data(), static_cast<int64_t>(largo.size()));
            comp.AgregarEspacio(v, kEntradaVersion);
            // Closing first puts the long record on disk, where DanarEntrada can then change it.
            comp.Cerrar();
        }
        DanarEntrada(Ruta("a.trm"), c.Entrada);
        Cajas.Textos.clear();
        // Lets the open go on if the version question comes up, as it may when the version record
        // cannot be read.
        Dialogos.Respuestas = {TRespuesta::Si};
        Fabrica.Registro.AbiertosViejos.clear();
        TProyecto p(Contexto());
        ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
        EXPECT_EQ(Fabrica.Forrester->Modelo, "M");
        // A damaged container is still a container, so the old reader must stay out of it.
        EXPECT_TRUE(Fabrica.Registro.AbiertosViejos.empty());
        ASSERT_EQ(Cajas.Textos.size(), 1u);
        EXPECT_EQ(Cajas.Cuantos(c.Codigo), 1);
        // The box has to name the lost entry, so that the user knows which part is missing.
        EXPECT_NE(Cajas.Textos[0].find(c.Entrada), std::string::npos) << Cajas.Textos[0];
        EXPECT_EQ(Cajas.Cuantos(1037), 0);
        // The entries that were read reached their windows.
        if (std::string(c.Entrada) != kEntradaResultados) {
            // Skipped when the results entry is the damaged one, since its text cannot have been
            // read.
            EXPECT_EQ(Fabrica.Resultados->Presentacion, "R" + largo);
        }
        // A diagram that cannot be taken out is kept as it is stored, its window with it; a
        // lost window block leaves the diagram in a default window.
        EXPECT_NE(p.Influencias(), nullptr);
        if (std::string(c.Entrada) == kEntradaPropiedadesI) {
            EXPECT_EQ(Fabrica.Influencias->Diagrama, "I" + largo);
            EXPECT_EQ(Fabrica.Influencias->Propiedades, "");
        }
        // Whichever part was lost, the project is not its file; the version record is the
        // running program's at every save anyway.
        EXPECT_EQ(p.Guardado(), std::string(c.Entrada) == kEntradaVersion);
        // Every other entry goes back into the file as it is stored.
        if (std::string(c.Entrada) != kEntradaVersion) {
            // Reads the entry in its stored form, without unpacking it, because unpacking is what
            // the damage prevents.
            const std::optional<TAlmacenada> danada = Almacenada(Ruta("a.trm"), c.Entrada);
            // Without this check, two empty optionals would compare equal below and hide a lost
            // entry.
            ASSERT_TRUE(danada.has_value());
            ASSERT_TRUE(p.Guardar());
            EXPECT_EQ(Almacenada(Ruta("a.trm"), c.Entrada), danada);
        }
    }
}

TEST_F(UProyecto, UnModeloIlegibleDiceLaCausaYNoVaAlLectorAntiguo)
{
    // The contents are long for the same reason as in the previous test: the damage has to hit the
    // compressed data.
    EscribirProyecto(Ruta("a.trm"), {{kEntradaModelo, std::string(4000, 'm')}});
    DanarEntrada(Ruta("a.trm"), kEntradaModelo);
    // A zip archive cut short lists no entry at all.
    EscribirProyecto(Ruta("b.trm"), kSeisEntradas);
    const std::string b = LeerArchivo(Ruta("b.trm"));
    // The closing record of a zip without a comment takes 22 bytes, so dropping the last 30
    // removes it whole, and with it the way to the list of entries.
    EscribirArchivo(Ruta("b.trm"), b.substr(0, b.size() - 30));
    // Each file is paired with text its message must contain: the entry name for a damaged model,
    // the file name for a cut archive. The literal is split after \xf1 because the letters a and d
    // are hex digits and would otherwise be read as part of the escape.
    const std::pair<const char*, std::string> casos[] = {
        {"a.trm", std::string(kEntradaModelo) + ": "},
        {"b.trm", "b.trm: el archivo de proyecto est\xe1 da\xf1" "ado o incompleto"}};
    for (const auto& [archivo, causa] : casos) {
        SCOPED_TRACE(archivo);
        Cajas.Textos.clear();
        TProyecto p(Contexto());
        EXPECT_FALSE(p.Abrir(Ruta(archivo)));
        // Neither kind of damage may look like an old-format file, or the user would get a
        // misleading error from the old reader.
        EXPECT_TRUE(Fabrica.Registro.AbiertosViejos.empty());
        ASSERT_EQ(Cajas.Textos.size(), 1u);
        EXPECT_EQ(Cajas.Cuantos(1042), 1);
        EXPECT_NE(Cajas.Textos[0].find(causa), std::string::npos) << Cajas.Textos[0];
    }
}

TEST_F(UProyecto, SinEntradaDeResultadosNoSeAvisaNada)
{
    // An absent entry is not a damaged one: no box appears and the results window keeps the text
    // it started with.
    EscribirProyecto(Ruta("a.trm"), {{kEntradaModelo, "M"}, {kEntradaPropiedades, "P"}});
    TProyecto p(Contexto());
    ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
    EXPECT_TRUE(Cajas.Textos.empty());
    EXPECT_EQ(Fabrica.Resultados->Presentacion, "presentacion");  // never asked to read
}

TEST_F(UProyecto, LoQueNingunaVentanaTomoVuelveConSuNombreEnGuardarComo)
{
    std::vector<std::pair<std::string, std::string>> entradas = kSeisEntradas;
    // An entry with a name that no window claims; it has to survive the round trip as well.
    entradas.push_back({"DeOtraVersion", "ajena"});
    EscribirProyecto(Ruta("a.trm"), entradas);
    // Leaves the two influence entries without a window, so GuardarComo can get them only from the
    // file that was opened.
    Fabrica.Registro.FallarCargaInfluencias = true;
    TProyecto p(Contexto());
    ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
    ASSERT_EQ(p.Influencias(), nullptr);
    ASSERT_TRUE(p.GuardarComo(Ruta("b.trm")));
    // The target is a new file, so everything found in it was carried over from a.trm.
    EXPECT_EQ(Entrada(Ruta("b.trm"), kEntradaInfluencias), "I");
    EXPECT_EQ(Entrada(Ruta("b.trm"), kEntradaPropiedadesI), "J");
    EXPECT_EQ(Entrada(Ruta("b.trm"), kEntradaResultados), "R");
    EXPECT_EQ(Entrada(Ruta("b.trm"), "DeOtraVersion"), "ajena");
}

TEST_F(UProyecto, GuardarComoSobreUnZipDanadoEscribeUnArchivoQueSeLeeEntero)
{
    // The file saved over holds a damaged entry of its own: nothing of it may be carried over.
    EscribirProyecto(Ruta("destino.trm"), {{kEntradaModelo, "viejo"}, {"Otra", std::string(4000, 'o')}});
    // Damaged on purpose: if the save copied entries from the file it replaces, the bad one would
    // come along or raise a message.
    DanarEntrada(Ruta("destino.trm"), "Otra");
    EscribirProyecto(Ruta("a.trm"), kSeisEntradas);
    TProyecto p(Contexto());
    ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
    ASSERT_TRUE(p.GuardarComo(Ruta("destino.trm")));
    EXPECT_TRUE(Cajas.Textos.empty());
    TCompresor c(Ruta("destino.trm"));
    // Five entries from the windows plus the version record; the target's old Otra would make
    // seven.
    EXPECT_EQ(c.CuantosArchivosCompresos(), 6);
    for (int i = 0; i < c.CuantosArchivosCompresos(); ++i) {
        TDatosEnMemoria s;
        // Takes out each entry in full, since being listed does not prove that its data can be
        // read.
        EXPECT_NO_THROW(c.SacarEspacio(s, c.GetListaArchivos(i).Nombre)) << i;
    }
    EXPECT_FALSE(c.TieneEntrada("Otra"));
    EXPECT_EQ(Entrada(Ruta("destino.trm"), kEntradaModelo), "M");
    // Also shows that no working file is left in the folder after the save.
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"a.trm", "destino.trm"}));
}

TEST_F(UProyecto, UnArchivoQueNoEsContenedorVaAlLectorAntiguoConSuNombre)
{
    // Plain text with no zip structure, which is what sends the open to the old reader.
    EscribirArchivo(Ruta("viejo.pry"), "TRV20 no es un zip");
    for (bool responde : {false, true}) {
        Fabrica.Registro.AbrirViejoResponde = responde;
        Fabrica.Registro.AbiertosViejos.clear();
        TProyecto p(Contexto());
        // The old reader's answer becomes the result of Abrir, for failure as well as for success.
        EXPECT_EQ(p.Abrir(Ruta("viejo.pry")), responde);
        ASSERT_EQ(Fabrica.Registro.AbiertosViejos.size(), 1u);
        EXPECT_EQ(Fabrica.Registro.AbiertosViejos[0], Ruta("viejo.pry"));
        // The name is kept on both passes, even when the old reader fails.
        EXPECT_EQ(p.NombreArchivo(), Ruta("viejo.pry"));
    }
}

TEST_F(UProyecto, GuardarEscribeLasSeisEntradasYUnzipLasLista)
{
    // This project was never opened from a file, so the first Guardar has no name and must ask for
    // one.
    TProyecto p(Contexto());
    p.CrearForrester();
    p.CrearDInfluencias();
    Dialogos.NombresGuardar = {Ruta("nuevo.trm")};
    ASSERT_TRUE(p.Guardar());
    EXPECT_EQ(Dialogos.DialogosGuardar, 1);
    EXPECT_EQ(Entrada(Ruta("nuevo.trm"), kEntradaModelo), "modelo");
    EXPECT_EQ(Entrada(Ruta("nuevo.trm"), kEntradaInfluencias), "influencias");

    QProcess unzip;
    // An independent program reads the archive, so the test does not rest on TCompresor agreeing
    // with itself. The -l option lists the entries without extracting them.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-P"), QString::fromLatin1(kContrasenaArchivo), QStringLiteral("-l"),
                 QString::fromStdString(Ruta("nuevo.trm").string())});
    // Fails as well when unzip cannot be started, so the test needs that program on the path.
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QString lista = QString::fromLocal8Bit(unzip.readAllStandardOutput());
    for (const char* e : {kEntradaVersion, kEntradaModelo, kEntradaPropiedades, kEntradaResultados,
                          kEntradaInfluencias, kEntradaPropiedadesI})
        EXPECT_TRUE(lista.contains(QString::fromLatin1(e))) << e;
    // A second save asks no name and leaves only the project file in the folder.
    ASSERT_TRUE(p.Guardar());
    EXPECT_EQ(Dialogos.DialogosGuardar, 1);
    EXPECT_EQ(Archivos(), std::vector<std::string>{"nuevo.trm"});
}

TEST_F(UProyecto, UnaEscrituraFallidaMuestra1029YDejaElArchivoIntacto)
{
    EscribirProyecto(Ruta("a.trm"), kSeisEntradas);
    // The whole file is kept as bytes, so that even a rewrite with equal contents but a different
    // layout would be noticed.
    const std::string antes = LeerArchivo(Ruta("a.trm"));
    // The five parts write in turn; each one failing in turn must leave the file alone.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        TProyecto p(Contexto());
        ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
        Fabrica.Forrester->Modelo = "cambiado";
        Fabrica.Forrester->EstaGuardado = false;
        // The count starts again after the open, so that n refers to the writes of this save only.
        Fabrica.Registro.Escrituras = 0;
        Fabrica.Registro.FallarEscritura = n;
        Cajas.Textos.clear();
        EXPECT_FALSE(p.Guardar());
        EXPECT_EQ(Cajas.Cuantos(1029), 1);
        // The project must still count as changed, or closing it would lose the edit without a
        // question.
        EXPECT_FALSE(p.Guardado());
        EXPECT_EQ(LeerArchivo(Ruta("a.trm")), antes);
        // Switched off again so that the next pass starts with no failure set.
        Fabrica.Registro.FallarEscritura = 0;
    }
    // Five failed saves must leave no half-written file behind.
    EXPECT_EQ(Archivos(), std::vector<std::string>{"a.trm"});
}

TEST_F(UProyecto, UnModeloVacioNoSeGuarda)
{
    EscribirProyecto(Ruta("a.trm"), kSeisEntradas);
    const std::string antes = LeerArchivo(Ruta("a.trm"));
    TProyecto p(Contexto());
    ASSERT_TRUE(p.Abrir(Ruta("a.trm")));
    // An empty model is treated like a failed write: same message, same untouched file.
    Fabrica.Forrester->Modelo.clear();
    Fabrica.Forrester->EstaGuardado = false;
    EXPECT_FALSE(p.Guardar());
    EXPECT_EQ(Cajas.Cuantos(1029), 1);
    EXPECT_EQ(LeerArchivo(Ruta("a.trm")), antes);
}

TEST_F(UProyecto, GuardarSobreAlgoQueNoEsContenedorLoReemplazaAlTerminar)
{
    EscribirArchivo(Ruta("texto.trm"), "no soy un proyecto");
    TProyecto p(Contexto());
    p.CrearForrester();
    ASSERT_TRUE(p.GuardarComo(Ruta("texto.trm")));
    EXPECT_EQ(Entrada(Ruta("texto.trm"), kEntradaModelo), "modelo");
    // The text file was replaced under its own name, with nothing else left beside it.
    EXPECT_EQ(Archivos(), std::vector<std::string>{"texto.trm"});
    // A failure on the way keeps the old bytes.
    EscribirArchivo(Ruta("texto.trm"), "no soy un proyecto");
    Fabrica.Registro.Escrituras = 0;
    // Failing at the second write means that one part had already been produced when the save
    // stopped.
    Fabrica.Registro.FallarEscritura = 2;
    EXPECT_FALSE(p.GuardarComo(Ruta("texto.trm")));
    EXPECT_EQ(LeerArchivo(Ruta("texto.trm")), "no soy un proyecto");
    EXPECT_EQ(Archivos(), std::vector<std::string>{"texto.trm"});
}

TEST_F(UProyecto, CerrarPreguntaYNoPierdeNada)
{
    // DaNombre says whether the save dialog will get a file name, Cierra whether the project
    // should then be closed.
    struct Caso {
        std::deque<TRespuesta> Respuestas;
        bool DaNombre;
        bool Cierra;
    };
    const Caso casos[] = {
        {{TRespuesta::No}, false, true},
        {{TRespuesta::Cancelar}, false, false},
        {{TRespuesta::Si}, false, false},  // the save dialog cancelled
        {{TRespuesta::Si}, true, true},
    };
    for (const Caso& c : casos) {
        TProyecto p(Contexto());
        p.CrearForrester();
        p.CrearDInfluencias();
        Fabrica.Forrester->EstaGuardado = false;
        Dialogos.Preguntas.clear();
        Dialogos.Respuestas = c.Respuestas;
        if (c.DaNombre)
            Dialogos.NombresGuardar = {Ruta("c.trm")};
        // Cerrar returns false both for Cancelar and for Si with no file name; in either case the
        // windows must remain.
        EXPECT_EQ(p.Cerrar(true), c.Cierra);
        EXPECT_EQ(Dialogos.Cuantas(1001), 1);
        // A project with no file yet is named in the question by this placeholder.
        EXPECT_NE(Dialogos.Preguntas[0].find("Sin Titulo"), std::string::npos);
        // Both windows go or both stay: with Cancelar, Cierra is false and neither pointer may be
        // null.
        EXPECT_EQ(p.Forrester() == nullptr, c.Cierra);
        EXPECT_EQ(p.Influencias() == nullptr, c.Cierra);
    }
    // Saved projects close without a question, and so does one told not to ask.
    TProyecto guardado(Contexto());
    guardado.CrearForrester();
    Dialogos.Preguntas.clear();
    EXPECT_TRUE(guardado.Cerrar(true));
    TProyecto sinPreguntar(Contexto());
    sinPreguntar.CrearForrester();
    // The project has unsaved changes, so the missing question can only come from passing false.
    Fabrica.Forrester->EstaGuardado = false;
    EXPECT_TRUE(sinPreguntar.Cerrar(false));
    EXPECT_TRUE(Dialogos.Preguntas.empty());
}

TEST_F(UProyecto, GuardadoReuneTodasLasPartes)
{
    TProyecto p(Contexto());
    EXPECT_TRUE(p.Guardado());  // no stock-and-flow window
    p.CrearForrester();
    p.CrearDInfluencias();
    EXPECT_TRUE(p.Guardado());
    // Exactly one part is unsaved on each pass. With parte at 1, only Influencias is, and that
    // alone must make the project unsaved.
    for (int parte = 0; parte < 3; ++parte) {
        Fabrica.Forrester->EstaGuardado = parte != 0;
        Fabrica.Influencias->EstaGuardado = parte != 1;
        Fabrica.Resultados->EstaGuardado = parte != 2;
        EXPECT_FALSE(p.Guardado()) << parte;
    }
    // The loop ends with Resultados still unsaved, so the final true can only come from the save.
    Dialogos.NombresGuardar = {Ruta("g.trm")};
    ASSERT_TRUE(p.Guardar());
    EXPECT_TRUE(p.Guardado());
}

TEST_F(UProyecto, LasOrdenesVanAlDiagramaDeLaVentanaActiva)
{
    TProyecto p(Contexto());
    p.CrearForrester();
    p.CrearDInfluencias();
    // The name is also the second half of the log entry expected from the diagram that receives
    // the order.
    struct Orden {
        const char* Nombre;
        std::function<void()> Dar;
    };
    const Orden ordenes[] = {
        {"Copiar", [&] { p.Copiar(); }},
        {"Buscar", [&] { p.BuscarElemento(); }},
        {"Descripcion", [&] { p.DescripcionSector(); }},
        {"Forma", [&] { p.SetFormaSectorSector(TDrawingTool::dtEllipse); }},
        {"Color", [&] { p.SetColorSector(0x0000FF); }},
        {"ZoomMas", [&] { p.ZoomMas(); }},
    };
    struct Caso {
        QWidget* Activa;
        const char* Destino;  // null: no diagram is in front and none may change
    };
    const Caso casos[] = {
        {Fabrica.Forrester->Ventana(), "Forrester"},
        {Fabrica.Influencias->Ventana(), "Influencias"},
        {Fabrica.Resultados->Ventana.get(), nullptr},
    };
    // Each of the 6 orders is tried with each of the 3 windows in front, 18 combinations in all.
    for (const Orden& o : ordenes)
        for (const Caso& c : casos) {
            SCOPED_TRACE(o.Nombre);
            SCOPED_TRACE(c.Destino ? c.Destino : "resultados");
            Area.Activa = c.Activa;
            Fabrica.Registro.Llamadas.clear();
            o.Dar();
            std::vector<std::string> esperadas;
            if (c.Destino)
                esperadas.push_back(std::string(c.Destino) + "." + o.Nombre);
            // Comparing the whole log also rules out a second call to the other diagram. Copiar
            // with the stock-and-flow window in front must give just Forrester.Copiar; with the
            // results window in front the log stays empty.
            EXPECT_EQ(Fabrica.Registro.Llamadas, esperadas);
        }
    // With no active child at all, orders are dropped in the same way.
    Area.Activa = nullptr;
    Fabrica.Registro.Llamadas.clear();
    p.Copiar();
    EXPECT_TRUE(Fabrica.Registro.Llamadas.empty());
    // The cursor is the tool in force before any has been chosen.
    EXPECT_EQ(p.ElementoSeleccionado(), static_cast<uint8_t>(TTipoElemento::Flecha));

    // The cursor goes to both diagrams, other tools to the diagram of their kind.
    p.SetElementoSeleccionado(static_cast<uint8_t>(TTipoElemento::Flecha));
    EXPECT_TRUE(Fabrica.Registro.Hecho("Influencias.Herramienta12"));
    EXPECT_TRUE(Fabrica.Registro.Hecho("Forrester.Herramienta12"));
    Fabrica.Registro.Llamadas.clear();
    p.SetElementoSeleccionado(static_cast<uint8_t>(TTipoElemento::CicloI));
    p.SetElementoSeleccionado(static_cast<uint8_t>(TTipoElemento::RetardoMaterial));
    EXPECT_EQ(Fabrica.Registro.Llamadas,
              (std::vector<std::string>{"Influencias.Herramienta17", "Forrester.Herramienta22"}));
}

// The project manager ----------------------------------------------------------------------------

class UManejadorProyectos : public UProyecto {
protected:
    // The base SetUp runs first so that the folder is checked before the manager is built on the
    // same fakes.
    void SetUp() override
    {
        UProyecto::SetUp();
        Manejador = std::make_unique<TManejadorProyectos>(Contexto());
        // Each message is kept as its id and first parameter, in order of arrival, so tests can
        // compare whole sequences.
        Manejador->SetOnMensaje([this](TMensaje& m) {
            Mensajes.push_back({m.IDMensaje, m.Parametro1});
        });
    }
    // Members of a derived class are destroyed before those of its base, so the manager goes
    // before the fakes it points to.
    std::unique_ptr<TManejadorProyectos> Manejador;
    std::vector<std::pair<int, int>> Mensajes;
};

TEST_F(UManejadorProyectos, UnArchivoQueNoDaProyectoNoDejaRastro)
{
    Manejador->AbrirProyecto(Ruta("no-existe.trm"));
    EXPECT_EQ(Manejador->CuantosProyectos(), 0);
    // The same two messages come when the last open project is closed, so a failed open leaves
    // listeners in the no-project state.
    EXPECT_EQ(Mensajes, (std::vector<std::pair<int, int>>{{2, 4}, {9, 0}}));
    EXPECT_TRUE(Cajas.Textos.empty());
    EXPECT_TRUE(Manejador->Guardado());
    EXPECT_EQ(Manejador->ElementoSeleccionado(), static_cast<uint8_t>(TTipoElemento::Flecha));
    EXPECT_EQ(Manejador->ListaEscenarios(), nullptr);
}

TEST_F(UManejadorProyectos, ElProyectoActivoSigueALaVentanaActiva)
{
    Manejador->CrearNuevoProyecto();
    // Taken now because the next new project makes the factory point to its own results window.
    TResultadosFalso* resultados1 = Fabrica.Resultados;
    Manejador->CrearNuevoProyecto();
    ASSERT_EQ(Manejador->CuantosProyectos(), 2);
    // After "new" the stock-and-flow window is the active child: a model starts there.
    EXPECT_EQ(Area.Activa, Fabrica.Forrester->Ventana());
    EXPECT_EQ(Manejador->ProyectoActivo(), Manejador->Proyecto(1));
    // Any window of a project makes it the active one, not just its stock-and-flow window.
    Area.Activa = resultados1->Ventana.get();
    EXPECT_EQ(Manejador->ProyectoActivo(), Manejador->Proyecto(0));
    Manejador->Iniciar();
    EXPECT_TRUE(Fabrica.Registro.Hecho("Resultados.Iniciar"));
    // A window that belongs to no project: the manager must answer null and not fall back on the
    // last active project.
    QWidget ajena;
    Area.Activa = &ajena;
    EXPECT_EQ(Manejador->ProyectoActivo(), nullptr);
    EXPECT_TRUE(Manejador->CerrarProyecto());  // nothing active: nothing to close
    EXPECT_EQ(Manejador->CuantosProyectos(), 2);
}

TEST_F(UManejadorProyectos, CerrarTodoSeDetieneEnElPrimerCancelar)
{
    Manejador->CrearNuevoProyecto();
    // Kept for the same reason as above: after the second project the factory's pointer refers to
    // f2.
    TForresterFalso* f1 = Fabrica.Forrester;
    Manejador->CrearNuevoProyecto();
    TForresterFalso* f2 = Fabrica.Forrester;
    f1->EstaGuardado = false;
    f2->EstaGuardado = false;

    Dialogos.Respuestas = {TRespuesta::Cancelar};
    // The single question shows that the second project was not even asked about once the first
    // was cancelled.
    EXPECT_FALSE(Manejador->CerrarTodo());
    EXPECT_EQ(Manejador->CuantosProyectos(), 2);
    EXPECT_EQ(Dialogos.Cuantas(1001), 1);

    Mensajes.clear();
    Dialogos.Respuestas = {TRespuesta::No, TRespuesta::Cancelar};
    EXPECT_FALSE(Manejador->CerrarTodo());
    ASSERT_EQ(Manejador->CuantosProyectos(), 1);
    // No closed the first project and Cancelar stopped at the second, which has moved down to
    // index 0. A project closed before the cancel is not brought back.
    EXPECT_EQ(Manejador->Proyecto(0)->Forrester(), f2);
    EXPECT_TRUE(Mensajes.empty());  // one project is still open

    Dialogos.Respuestas = {TRespuesta::No};
    EXPECT_TRUE(Manejador->CerrarTodo());
    EXPECT_EQ(Manejador->CuantosProyectos(), 0);
    EXPECT_EQ(Mensajes, (std::vector<std::pair<int, int>>{{2, 4}, {9, 0}}));
}

TEST_F(UManejadorProyectos, CerrarLaVentanaFlujoNivelCierraSuProyecto)
{
    Manejador->CrearNuevoProyecto();
    TForresterFalso* f = Fabrica.Forrester;
    f->EstaGuardado = false;
    Dialogos.Respuestas = {TRespuesta::Cancelar};
    // The window only asks to be closed through this callback; after Cancelar the project stays,
    // so the same window can ask again.
    f->OnCerrar();
    EXPECT_EQ(Manejador->CuantosProyectos(), 1);
    Dialogos.Respuestas = {TRespuesta::No};
    f->OnCerrar();
    EXPECT_EQ(Manejador->CuantosProyectos(), 0);
}

TEST_F(UManejadorProyectos, LosMensajesDeLasVentanasLleganConSuTexto)
{
    Manejador->CrearNuevoProyecto();
    std::string recibido;
    Manejador->SetOnMensaje([&](TMensaje& m) { recibido = m.Texto; });
    {
        std::string texto = "t = 12.5";
        TMensaje m = CrearMensaje(8, 0, 1, nullptr, texto);
        // The new text has the same 8 characters in length, so the old ones are overwritten. A
        // message still reading the sender's string would deliver eight # signs.
        texto.assign(texto.size(), '#');  // the sender's text may change or die
        Fabrica.Forrester->OnMensaje(m);
    }
    EXPECT_EQ(recibido, "t = 12.5");
}

}  // namespace
