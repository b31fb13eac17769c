// Damaged copies of the causal example opened and saved through the real main window: whatever
// part of the file is lost or kept as its bytes is said, the project is not taken for its file,
// nothing can be drawn over a diagram that could not be read, and the next save writes back
// what was kept. Files that are no project are refused in one message naming the file.
#include "ApoyoArchivosDanados.h"
#include "ApoyoPrimeraHora.h"

#include "Comunes/UWin1252.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UEditorInfluencias.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/UFormInfluencias.h"
#include "Principal/ULecturaProyecto.h"

#include <QPushButton>

#include <map>
#include <optional>

namespace {

const char* const kEjemplo = "poblacion_causal.trm";

class UArchivosDanados : public TPrimeraHoraBase {
protected:
    /// A copy of the causal example in the test folder under Nombre.
    std::filesystem::path Copia(const char* Nombre)
    {
        const std::filesystem::path copia = Ruta(Nombre);
        std::filesystem::copy_file(RutaDatos(std::string("../../ejemplos/") + kEjemplo), copia,
                                   std::filesystem::copy_options::overwrite_existing);
        return copia;
    }
    /// Replaces the entry Nombre of Archivo by Bytes, the rest as it was.
    static void Reemplazar(const std::filesystem::path& Archivo, const char* Nombre,
                           const std::string& Bytes)
    {
        TCompresor c(Archivo);
        TDatosEnMemoria s;
        s.EscribirPuntero(Bytes.data(), static_cast<int64_t>(Bytes.size()));
        c.AgregarEspacio(s, Nombre);
        c.Cerrar();
    }
    TFormInfluencias* Influencias()
    {
        return dynamic_cast<TFormInfluencias*>(Proyecto().Influencias());
    }
    int Nodos() { return dynamic_cast<TDatosProyectoInfluencia&>(Datos()).ListaElementosI()->Count(); }
    QString Dichos() const { return Mensajes.Textos.join(" | "); }
};

// Each kind of damage the modeller may meet in the causal example: what opens, what is said,
// and what the next save writes. Whichever part was lost or kept, the project opens unsaved;
// an intact file opens saved.
TEST_F(UArchivosDanados, LoQueNoSeLeeSeDiceYElGuardadoSiguienteNoLoPierde)
{
    const std::filesystem::path original = Copia("original.trm");
    const std::string diagrama = Entrada(original, kEntradaInfluencias);
    ASSERT_GT(diagrama.size(), 1000u);

    struct Caso {
        const char* Nombre;
        std::function<void(const std::filesystem::path&)> Danar;
        int NodosAbiertos;                 // in the influence window; -1: no window
        std::vector<QString> Dicho;        // all in one message; none said when empty
        const char* EntradaConservada;     // written back as it came by the save
        std::string BytesConservados;
    };
    const std::string renombrada = "ArchivoInfluenci\xd4s";
    const Caso casos[] = {
        {"intacto.trm", [](const auto&) {}, 7, {}, kEntradaInfluencias, diagrama},
        // One byte of the window block costs the block alone.
        {"bloque.trm", [](const auto& A) { DanarEntrada(A, kEntradaPropiedadesI); }, 7,
         {QString::fromLatin1(kEntradaPropiedadesI)}, kEntradaInfluencias, diagrama},
        {"bloque_forrester.trm", [](const auto& A) { DanarEntrada(A, kEntradaPropiedades); }, 7,
         {QString::fromLatin1(kEntradaPropiedades)}, kEntradaInfluencias, diagrama},
        // A diagram that cannot be read is kept as its bytes.
        {"diagrama.trm",
         [&](const auto& A) {
             Reemplazar(A, kEntradaInfluencias, diagrama.substr(0, diagrama.size() / 2));
         },
         0, {QString::fromLatin1(kEntradaInfluencias), QStringLiteral("diagrama causal")},
         kEntradaInfluencias, diagrama.substr(0, diagrama.size() / 2)},
        // A damaged name in the directory: both names are said, the entry kept.
        {"nombre.trm", [&](const auto& A) { RenombrarEntrada(A, kEntradaInfluencias, renombrada); },
         0, {QString::fromLatin1(kEntradaInfluencias), DeWin1252(renombrada)},
         renombrada.c_str(), diagrama},
        {"nombre_resultados.trm",
         [](const auto& A) {
             RenombrarEntrada(A, kEntradaResultados, "PresentaclonResultados");
         },
         7, {QStringLiteral("PresentacionResultados"), QStringLiteral("PresentaclonResultados")},
         "PresentaclonResultados", Entrada(original, kEntradaResultados)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        const std::filesystem::path archivo = Copia(c.Nombre);
        c.Danar(archivo);
        if (HasFatalFailure())
            return;
        Mensajes.Textos.clear();
        Ventana->AbrirArchivo(archivo);
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
        if (c.Dicho.empty()) {
            EXPECT_TRUE(Mensajes.Textos.empty()) << Dichos().toStdString();
        } else {
            ASSERT_EQ(Mensajes.Textos.size(), 1) << Dichos().toStdString();
            for (const QString& d : c.Dicho)
                EXPECT_TRUE(Mensajes.Textos[0].contains(d)) << Dichos().toStdString();
        }
        ASSERT_NE(Influencias(), nullptr);
        EXPECT_EQ(Nodos(), c.NodosAbiertos);
        EXPECT_EQ(Proyecto().Guardado(), c.Dicho.empty());
        EXPECT_EQ(Ventana->Accion("Guardarproyecto1")->isEnabled(), !c.Dicho.empty());

        Ventana->Accion("Guardarproyecto1")->trigger();
        EXPECT_TRUE(Proyecto().Guardado());
        EXPECT_EQ(Entrada(archivo, c.EntradaConservada), c.BytesConservados);
        Ventana->Accion("Cerrar1")->trigger();
        ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// While the causal diagram could not be read, nothing changes it: the paste of the menu, the
// generation of stock-and-flow elements, the tools and the keys; its bytes go back as they came.
TEST_F(UArchivosDanados, UnDiagramaCausalIlegibleNoSeModifica)
{
    // Nodes of the intact example on the clipboard, copied as the modeller copies them.
    Ventana->AbrirArchivo(Copia("original.trm"));
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    ASSERT_NE(Influencias(), nullptr);
    const std::string diagrama = Entrada(Ruta("original.trm"), kEntradaInfluencias);
    Ventana->Activar(Influencias()->Ventana());
    Ventana->Accion("SeleccionarTodo1")->trigger();
    Ventana->Accion("mnuCopiar")->trigger();
    ASSERT_TRUE(PuertoPortapapeles().HayDatos(kFormatoTRV35I));
    Ventana->Accion("Cerrar1")->trigger();
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const std::filesystem::path archivo = Copia("ilegible.trm");
    const std::string ilegible = diagrama.substr(0, diagrama.size() / 2);
    Reemplazar(archivo, kEntradaInfluencias, ilegible);
    Mensajes.Textos.clear();
    Ventana->AbrirArchivo(archivo);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    ASSERT_EQ(Mensajes.Textos.size(), 1);
    EXPECT_TRUE(Mensajes.Textos[0].contains(QStringLiteral("diagrama causal")));
    EXPECT_FALSE(Mensajes.Textos[0].contains(QStringLiteral("presentadores")));
    TFormInfluencias& f = *Influencias();
    EXPECT_FALSE(f.Editor()->isEnabled());
    Ventana->Activar(f.Ventana());
    const int elementos = Datos().ListaElementos()->Count();

    EXPECT_FALSE(Ventana->Accion("mnuPegar")->isEnabled());
    // The drawing tools say why they make nothing; the cursor still selects.
    for (const char* herramienta : {"TBnElementoI", "TBnClonI", "TBnSectorI", "TBnCicloI",
                                    "TBnInformacionI", "TBnMaterialI"}) {
        SCOPED_TRACE(herramienta);
        EXPECT_FALSE(Ventana->Accion(herramienta)->isEnabled());
        EXPECT_TRUE(Ventana->Accion(herramienta)->toolTip().contains(
            QStringLiteral("no se puede modificar")));
    }
    EXPECT_TRUE(Ventana->Accion("TBnFlechaI")->isEnabled());
    Proyecto().Pegar();  // as the command reaches the window, enabled or not
    EXPECT_EQ(Nodos(), 0);
    Ventana->Accion("TBnElementoI")->trigger();
    QTest::mouseClick(f.Editor()->Lienzo(), Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(Nodos(), 0);
    QTest::keyClick(f.Editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Nodos(), 0);
    Ventana->Accion("GenerarForrester2")->trigger();
    EXPECT_FALSE(f.BotonAceptar()->isEnabled());
    f.GenerarForresterClick();
    EXPECT_EQ(Datos().ListaElementos()->Count(), elementos);
    EXPECT_EQ(Mensajes.Textos.size(), 1) << Dichos().toStdString();

    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_EQ(Entrada(archivo, kEntradaInfluencias), ilegible);
    EXPECT_TRUE(Proyecto().Guardado());
}

// An entry whose stored bytes are damaged (its stream does not inflate, or its checksum fails)
// cannot even be taken out of the file. It is kept as it is stored: its one message names it
// and says so, the project opens unsaved, every save writes it back byte for byte beside the
// other entries as they were, and the file opens again with the same message. A causal diagram
// so kept shows that it could not be read and cannot be changed.
TEST_F(UArchivosDanados, UnaEntradaQueNoSeDescomprimeSeConservaAlGuardar)
{
    const char* const ajena = "NotasDeOtraVersion"; // as a later version may add
    const QString conserva = QStringLiteral("se conserva en el archivo tal como está");
    struct Caso {
        const char* Entrada;
        std::vector<QString> Dicho; // in its one message
        int Nodos;                  // in the influence window; 0: the diagram is kept unread
    };
    const Caso casos[] = {
        {kEntradaInfluencias,
         {QStringLiteral("diagrama causal"), QStringLiteral("no se puede modificar")},
         0},
        {kEntradaPropiedadesI, {}, 7},
        {kEntradaPropiedades, {}, 7},
        {kEntradaResultados, {DeWin1252(TextoMensaje(1053))}, 7},
        {ajena, {}, 7},
    };
    // Each case on its own: a failed one leaves no project open for the next.
    const auto probar = [&](const Caso& c) {
        const std::filesystem::path archivo = Copia((std::string(c.Entrada) + ".trm").c_str());
        Reemplazar(archivo, ajena, std::string(300, 'n') + " notas de otra version");
        DanarEntrada(archivo, c.Entrada);
        const std::optional<TAlmacenada> danada = Almacenada(archivo, c.Entrada);
        ASSERT_TRUE(danada.has_value());
        std::map<std::string, std::string> otras; // the version record is the program's own
        for (const std::string& n : NombresDeEntradas(archivo))
            if (n != c.Entrada && n != kEntradaVersion)
                otras[n] = Entrada(archivo, n.c_str());
        ASSERT_EQ(otras.size(), 5u);

        QString primero;
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez == 0 ? "abierto" : "abierto otra vez tras guardar");
            Mensajes.Textos.clear();
            Ventana->AbrirArchivo(archivo);
            ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
            ASSERT_EQ(Mensajes.Textos.size(), 1) << Dichos().toStdString();
            const QString dicho = Mensajes.Textos[0];
            EXPECT_TRUE(dicho.contains(QString::fromLatin1(c.Entrada))) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(conserva)) << dicho.toStdString();
            for (const QString& d : c.Dicho)
                EXPECT_TRUE(dicho.contains(d)) << dicho.toStdString();
            if (vez == 0)
                primero = dicho;
            EXPECT_EQ(dicho, primero);
            EXPECT_NE(Influencias(), nullptr);
            if (Influencias()) {
                EXPECT_EQ(Nodos(), c.Nodos);
                EXPECT_EQ(Influencias()->DiagramaConservado(), c.Nodos == 0);
                EXPECT_EQ(Influencias()->Editor()->isEnabled(), c.Nodos != 0);
            }
            EXPECT_FALSE(Proyecto().Guardado());

            Ventana->Accion("Guardarproyecto1")->trigger();
            EXPECT_TRUE(Proyecto().Guardado());
            EXPECT_EQ(Almacenada(archivo, c.Entrada), danada);
            for (const auto& [nombre, bytes] : otras)
                EXPECT_EQ(Entrada(archivo, nombre.c_str()), bytes) << nombre;
            Ventana->Accion("Cerrar1")->trigger();
            ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Entrada);
        probar(c);
        if (Ventana->Tarvesino().CuantosProyectos() > 0) {
            Ventana->Accion("Cerrar1")->trigger();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Result windows made after the results entry could not be read are what the user has now: the
// save writes them in its place, and the file then opens whole.
TEST_F(UArchivosDanados, VentanasDeResultadosNuevasReemplazanLaEntradaConservada)
{
    const std::filesystem::path archivo = Copia("resultados.trm");
    DanarEntrada(archivo, kEntradaResultados);
    const std::optional<TAlmacenada> danada = Almacenada(archivo, kEntradaResultados);
    ASSERT_TRUE(danada.has_value());
    Ventana->AbrirArchivo(archivo);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    ASSERT_EQ(Mensajes.Textos.size(), 1) << Dichos().toStdString();
    Ventana->Accion("NuevaVentana1")->trigger();
    ASSERT_EQ(Resultados()->Manejador().NumVentanas(), 1);
    Ventana->Accion("Guardarproyecto1")->trigger();
    EXPECT_NE(Almacenada(archivo, kEntradaResultados), danada);
    Ventana->Accion("Cerrar1")->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Mensajes.Textos.clear();
    Ventana->AbrirArchivo(archivo);
    ASSERT_EQ(Ventana->Tarvesino().CuantosProyectos(), 1);
    EXPECT_TRUE(Mensajes.Textos.empty()) << Dichos().toStdString();
    EXPECT_EQ(Resultados()->Manejador().NumVentanas(), 1);
    EXPECT_TRUE(Proyecto().Guardado());
}

// Files that are no project, or a damaged one, are refused in one box that names the file and
// says what is wrong with it; no question comes first.
TEST_F(UArchivosDanados, UnArchivoRechazadoSeDiceUnaVezConSuNombreYSuCausa)
{
    const std::string ejemplo = LeerArchivo(Copia("original.trm"));
    struct Caso {
        const char* Nombre;
        std::string Bytes;             // the whole file; empty: the example, damaged below
        std::vector<QString> Dicho;
        const char* NoDicho;
    };
    const Caso casos[] = {
        {"vacio.trm", "", {QStringLiteral("vacio.trm"), QStringLiteral("vacío")}, nullptr},
        {"cortado.trm", ejemplo.substr(0, ejemplo.size() / 2),
         {QStringLiteral("cortado.trm"), QStringLiteral("dañado o incompleto")},
         "No es un archivo de proyecto"},
        {"texto.trm", "Esto no es un proyecto",
         {QStringLiteral("texto.trm"), QStringLiteral("Formato de archivo no valido")}, nullptr},
        {"cifrado.trm", ejemplo,
         {QString::fromLatin1(kEntradaModelo), QStringLiteral("Entrada dañada")},
         "Contraseña"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EscribirArchivo(Ruta(c.Nombre), c.Bytes);
        if (std::string(c.Nombre) == "cifrado.trm")
            DanarEntrada(Ruta(c.Nombre), kEntradaModelo, 11);  // the header's check byte
        Mensajes.Textos.clear();
        Dialogos.Preguntas.clear();
        Ventana->AbrirArchivo(Ruta(c.Nombre));
        EXPECT_EQ(Ventana->Tarvesino().CuantosProyectos(), 0);
        EXPECT_TRUE(Dialogos.Preguntas.empty());
        ASSERT_EQ(Mensajes.Textos.size(), 1) << Dichos().toStdString();
        EXPECT_TRUE(Mensajes.Textos[0].startsWith(DeWin1252(TextoMensaje(1042))))
            << Dichos().toStdString();
        for (const QString& d : c.Dicho)
            EXPECT_TRUE(Mensajes.Textos[0].contains(d)) << Dichos().toStdString();
        if (c.NoDicho) {
            EXPECT_FALSE(Mensajes.Textos[0].contains(QString::fromUtf8(c.NoDicho)));
        }
    }
}

} // namespace
