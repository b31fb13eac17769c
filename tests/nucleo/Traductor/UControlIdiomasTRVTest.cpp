/*
 * Pins the Spanish and English texts behind message codes 1001 to 1095, and the errors built from
 * them. TextoMensaje answers in the language of one process-wide controller, so the tests share
 * that state: they start out expecting Spanish and switch only through a scoped guard. A code
 * outside the range raises TErrorProgramacion, whether it is asked for directly or given to a
 * TErrorFis constructor. Accented texts are compared as Windows-1252 bytes.
 */
#include "Traductor/UControlIdiomasTRV.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UWin1252.h"
#include "Traductor/UError.h"

#include <gtest/gtest.h>

namespace {

/// Switches the process-wide controller for one scope and gives Spanish back.
class TIdiomaDePrueba {
public:
    explicit TIdiomaDePrueba(TIdiomas Idioma) { ControlIdiomas().SetIdiomaActual(Idioma); }
    // Sets Spanish, not the language found on entry, so a guard nested inside an English one would
    // leave Spanish for the rest of the outer scope. Being in the destructor, it also runs when a
    // failed ASSERT returns early.
    ~TIdiomaDePrueba() { ControlIdiomas().SetIdiomaActual(TIdiomas::IEspanol); }
};

}  // namespace

TEST(UControlIdiomasTRV, ElIdiomaElegidoDaLosTextos)
{
    // Holds only if the tests run earlier in this process have put Spanish back.
    EXPECT_EQ(ControlIdiomas().idiomaActual(), TIdiomas::IEspanol);
    EXPECT_EQ(TextoMensaje(1001), "El proyecto no ha sido guardado, desea guardar");
    EXPECT_EQ(TextoMensaje(1095), "Im&primir");
    {
        // The inner braces end the guard's life before the Spanish text is asked for again below.
        TIdiomaDePrueba ingles(TIdiomas::IIngles);
        EXPECT_EQ(ControlIdiomas().idiomaActual(), TIdiomas::IIngles);
        EXPECT_EQ(TextoMensaje(1001), "The project has not been saved, you want to save ");
        EXPECT_EQ(TextoMensaje(1095), "&Print");
    }
    EXPECT_EQ(TextoMensaje(1001), "El proyecto no ha sido guardado, desea guardar");

    // Asked through its own texto, because TextoMensaje follows the shared controller and not this
    // one.
    TControlIdiomasTRV propio;  // a new controller speaks Spanish
    EXPECT_EQ(propio.idiomaActual(), TIdiomas::IEspanol);
    EXPECT_EQ(propio.texto(1094), "&Ayuda");
}

TEST(UControlIdiomasTRV, CodigoFueraDeRangoEsErrorDeProgramacion)
{
    // The literal is split because a hex escape takes in all the hex digits after it, and the d of
    // "digo" is one. The message is expected in Spanish even while English is active.
    const std::string esperado = "C\xF3" "digo de mensaje errado. Error de programaci\xF3n";
    for (const TIdiomas idioma : {TIdiomas::IEspanol, TIdiomas::IIngles}) {
        TIdiomaDePrueba cambio(idioma);
        // 1000 and 1096 are the nearest codes outside the range; the others try zero, a negative
        // and a large number.
        for (const int codigo : {1000, 1096, 0, -1, 65535}) {
            SCOPED_TRACE(codigo);
            try {
                (void)TextoMensaje(codigo);
                // Reached only when nothing was thrown. It records the failure without leaving the
                // loop, so the remaining codes are still tried.
                ADD_FAILURE() << "no se quejó";
            } catch (const TErrorProgramacion& e) {
                EXPECT_EQ(e.what(), esperado);
            }
        }
    }
    // Both ends belong to the range.
    EXPECT_TRUE(TDiccionario::codigoValido(1001));
    EXPECT_TRUE(TDiccionario::codigoValido(1095));
    EXPECT_FALSE(TDiccionario::codigoValido(1000));
    EXPECT_FALSE(TDiccionario::codigoValido(1096));
}

TEST(UControlIdiomasTRV, TextosDeLasDosTablas)
{
    struct Caso {
        int Codigo;
        const char* Espanol;  // UTF-8 here; the dictionaries answer Windows-1252
        const char* Ingles;
    };
    // Texts are compared whole, with their double spaces, tabs, carriage returns and spelling, so
    // tidying a dictionary entry listed here means changing its case too.
    const Caso casos[] = {
        {1002, "Desea salvar los cambios en ", "You want to save changes in "},
        {1003, "Esta seguro que desea este paso de grabacion?",
         "The Number of Iterations overcomes 100000 (Hundred thousand)\rIs he sure that he wishes "
         "this recording step?"},
        {1005,
         "Esta tratando de abrir un archivo de una versión diferente\rEsto podría ocasionar "
         "problemas en el software\rRealmente desea hacerlo ?",
         "It is trying to open a file of a different version\rThis might cause problems in the "
         "software\rReally does he want to do it?"},
        {1007, "Contraseña incorrecta", "Incorrect password"},
        {1013, "Antes de graficar datos debe definir trayectorias",
         ", Before charting information, it must define trajectories"},
        {1017,
         "El paso de simulación no es adecuado.\r\nNo se cumple DT <= \t\t(Tiempo de ajuste / "
         "Orden)\r\npara el retardo ",
         "The simulation step is not suitable. \r\nis not satisfied: DT <=(Time of adjustment / "
         "Order)\r\nfor the delay"},
        {1024, "Número inválido", "Invalid number"},
        {1025, "", ""},
        {1026, "No se puede crear un clon de este elemento",
         "it is not possible to create a clone of this element"},
        {1049, "No se logro Rehacer esta Orden", "One do not manage to Redo this Order"},
        {1050, "", ""},
        {1051, "El elemento no permite relaciones", "The element does not allow relations"},
        {1053,
         "No se pueden cargar uno o mas presentadores de resultados. posiblemenete sean de una "
         "versión incompatible ",
         "One or any more presenters of results cannot be loaded. posiblemenete be of an "
         "incompatible version"},
        {1055, "Error Desconocido!", "Unknown Error!"},
        {1056, "Demasiados Errores consulte al programador",
         "Too many Errors consult the programmer"},
        {1058,
         "Esta usted cargando un archivo de una versión anterior de Tarvesino, Tarvesino 3.5 solo "
         "cargará el diagrama de flujos y niveles del archivo. Para más información con "
         "respecto a las limitaciones dirijase a la ayuda de Tarvesino",
         "This you loading a file of a previous version of Tarvesino, Tarvesino 3.5 will only "
         "loadthe diagram of flows and levels of the file. For more information with regard to "
         "the limitationsgo to the help of Tarvesino"},
        {1070, "No existe la variable lingüistica", "the variable linguistics does not exist"},
        {1074, "Verífique los parámetros recuerde el formato es [P1,..,Pn]",
         "Verífique the parameters remembers the format it is [P1. , Pn]"},
        {1084, "El valor no es Númerico, o revise  el separador decímal",
         "The value is not Númerico, or check the divider decímal"},
        {1090, "las variables en X y en Y,No pueden ser las mismas ",
         "the variables in X and in Y, cannot be the same"},
        {1091, "&Aceptar", "&Ok"},
        {1092, "&Cancelar", "&Cancel"},
        {1093, "&Cerrar", "Clos&e"},
        {1094, "&Ayuda", "&Help"},
        {1095, "Im&primir", "&Print"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Codigo);
        // The Spanish lookup has to come before the guard is built. The guard ends with each pass
        // of the loop, so the next case starts in Spanish again.
        EXPECT_EQ(TextoMensaje(c.Codigo), Utf8AWin1252(c.Espanol));
        TIdiomaDePrueba ingles(TIdiomas::IIngles);
        // The English texts need the conversion as well: those of 1074 and 1084 contain accented
        // letters.
        EXPECT_EQ(TextoMensaje(c.Codigo), Utf8AWin1252(c.Ingles));
    }
    EXPECT_EQ(TextoMensaje(1011), "Error en la ecuaci\xF3n");  // held as Windows-1252 bytes
}

TEST(UControlIdiomasTRV, SoloDosCodigosSinTexto)
{
    for (const TIdiomas idioma : {TIdiomas::IEspanol, TIdiomas::IIngles}) {
        TIdiomaDePrueba cambio(idioma);
        for (int codigo = 1001; codigo <= 1095; ++codigo) {
            SCOPED_TRACE(codigo);
            // Comparing the two booleans checks both directions: 1025 and 1050 must be empty, and
            // the other 93 codes must have a text.
            EXPECT_EQ(TextoMensaje(codigo).empty(), codigo == 1025 || codigo == 1050);
        }
    }
}

TEST(UError, LosTresConstructores)
{
    // The message is the text of the code followed by the suffix, and the code stays available to
    // the caller.
    const TErrorFis conSufijo(1069, "Alto");
    EXPECT_STREQ(conSufijo.what(), "No existe el conjunto borroso: Alto");
    EXPECT_EQ(conSufijo.NumeroError(), 1069);

    const TErrorFis soloCodigo(1011);
    EXPECT_STREQ(soloCodigo.what(), "Error en la ecuaci\xF3n");
    EXPECT_EQ(soloCodigo.NumeroError(), 1011);

    // With free text there is no code to look up: the message is kept as given and the number is
    // -1, which cannot be confused with a code because those start at 1001.
    const TErrorFis texto("poner error:tnorma");
    EXPECT_STREQ(texto.what(), "poner error:tnorma");
    EXPECT_EQ(texto.NumeroError(), -1);

    {
        TIdiomaDePrueba ingles(TIdiomas::IIngles);
        // An empty suffix still leaves the colon and the space at the end of the message.
        EXPECT_STREQ(TErrorFis(1069, "").what(), "the blurry set does not exist: ");
    }
    // A bad code makes the constructor itself throw, with or without a suffix, so the caller gets
    // the programming error and no TErrorFis is ever built.
    EXPECT_THROW(TErrorFis(1096), TErrorProgramacion);
    EXPECT_THROW(TErrorFis(1000, "x"), TErrorProgramacion);
}
