/*
 * Checks the logic behind an element's properties window: which controls each kind of element
 * shows, the tree of elements related to it, the sorted function list, and the trimming of a
 * definition. Helpers flatten views and trees into short strings, so an expected result fits on
 * one line. Elements are created in memory and joined by Conectar, which must run before
 * ElementosRelacionados is asked for the tree. Functions are looked up in two stages:
 * FuncionesOrdenadas gives each entry an index, and TextoFuncion turns that index into the text to
 * insert.
 */
#include "Editor/UReglasPropiedadesElemento.h"

#include "../Comunes/ApoyoProyecto.h"
#include "Comunes/UWin1252.h"
#include "Editor/UElementosGraficos.h"
#include "Formulas/UFunciones.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// The view in one line: accept caption, then each flag in declaration order.
std::string Resumen(const TVistaElemento& V)
{
    // For example "1091 11111100010": the first six flags are on, the next three are off,
    // TablaVisible is on and ModoTablaVisible is off. The expected strings depend on the order of
    // the list below, so a new flag changes all of them.
    std::string r = std::to_string(V.CodigoAceptar) + " ";
    for (const bool b : {V.CancelarVisible, V.EstablecerVisible, V.DefinicionHabilitada,
                         V.VectorVisible, V.VectorHabilitado, V.UnidadesHabilitadas,
                         V.SubModeloVisible, V.FisVisible, V.TablaHabilitada, V.TablaVisible,
                         V.ModoTablaVisible})
        r += b ? '1' : '0';
    // Modo is reported only when its choice is shown. Any mode other than md_Tabla reads as "
    // funcion".
    if (V.ModoTablaVisible)
        r += V.Modo == TModoDefinicion::md_Tabla ? " tabla" : " funcion";
    return r;
}

std::unique_ptr<TElemento> Exogena(TModoDefinicion Modo)
{
    auto e = std::make_unique<TExogenaDinamico>("Ex");
    e->SetModoDefinicion(Modo);
    return e;
}

/// A connection from Origen to Destino, recorded in both elements.
std::unique_ptr<TLineaDinamico> Conectar(TElemento& Origen, TElemento& Destino)
{
    // The line is recorded at both ends, as outgoing in Origen and as incoming in Destino. Both
    // get a plain pointer, so the caller must hold on to the returned line while the elements are
    // in use.
    auto l = std::make_unique<TLineaDinamico>(&Origen, &Destino);
    Origen.InsOrigLine(l.get());
    Destino.InsDestLine(l.get());
    return l;
}

/// A submodel loaded with a model of the elements named.
std::unique_ptr<TSubmodeloDinamico> Submodelo(const std::vector<std::string>& Nombres)
{
    // The names travel through a saved project: the inner model is written to memory and the
    // submodel loads it from there, so it does not depend on interno, which ends with this
    // function.
    auto interno = ProyectoVacio();
    for (const std::string& n : Nombres)
        interno->ListaElementos()->Add(new TAuxiliarDinamico(n));
    TDatosEnMemoria espacio;
    LlenarCon(espacio, Guardado(*interno));
    auto s = std::make_unique<TSubmodeloDinamico>("Sub");
    TErrorCarga error;
    // ASSERT_TRUE cannot be used in a function that returns a value. A failed load is therefore
    // reported, but the submodel is still returned.
    EXPECT_TRUE(s->CargarModeloInternoDeEspacio(espacio, error));
    return s;
}

/// The tree as "name(child,child)" lists, "*" after a node that carries no element.
std::string Arbol(const std::vector<TNodoRelacionado>& Nodos)
{
    std::string r;
    for (const TNodoRelacionado& n : Nodos) {
        // A comma goes in only once something has been written. Each recursive call starts with
        // its own empty string, so a child list never begins with one.
        if (!r.empty())
            r += ",";
        r += n.Nombre + (n.Elemento ? "" : "*");
        if (!n.Hijos.empty())
            r += "(" + Arbol(n.Hijos) + ")";
    }
    return r;
}

}  // namespace

TEST(UReglasPropiedadesElemento, CadaTipoMuestraSusControles)
{
    // Crear is a factory because each element is needed just for one check: the temporary it
    // returns lives until the end of the statement that reads its view.
    struct Caso {
        const char* Nombre;
        std::function<std::unique_ptr<TElemento>()> Crear;
        const char* Vista;
    };
    // The kinds differ in few digits. The multiplier adds the ninth, TablaHabilitada, to the plain
    // 11111100010; an exogenous element adds the last, ModoTablaVisible, and has the ninth only in
    // table mode. The submodel shows neither Cancelar nor Establecer, and its vector is enabled
    // though not visible.
    const Caso casos[] = {
        {"parámetro", [] { return std::make_unique<TParametroDinamico>("P"); }, "1091 11111100010"},
        {"nivel", [] { return std::make_unique<TNivelDinamico>("N"); }, "1091 11111100010"},
        {"flujo", [] { return std::make_unique<TFlujoDinamico>(nullptr, "F"); }, "1091 11111100010"},
        {"auxiliar", [] { return std::make_unique<TAuxiliarDinamico>("A"); }, "1091 11111100010"},
        {"multiplicador", [] { return std::make_unique<TMultiplicadorDinamico>("M"); },
         "1091 11111100110"},
        {"exógena tabular", [] { return Exogena(TModoDefinicion::md_Tabla); },
         "1091 11111100111 tabla"},
        {"exógena analítica", [] { return Exogena(TModoDefinicion::md_Funcion); },
         "1091 11111100011 funcion"},
        {"submodelo", [] { return std::make_unique<TSubmodeloDinamico>("S"); }, "1093 00001110000"},
        {"sistema difuso", [] { return std::make_unique<TFisDinamico>("Z"); }, "1093 00011101000"},
        {"salida de retardo material",
         [] { return std::make_unique<TFlujoSalidaRM>(0, 0, nullptr, "R"); }, "1093 00010000010"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(Resumen(VistaDeElemento(*c.Crear())), c.Vista);
    }
}

TEST(UReglasPropiedadesElemento, ElArbolResuelveClonesYAbreSubmodelosYSalidas)
{
    TNivelDinamico nivel("Nivel");
    TParametroDinamico parametro("Tasa");
    TAuxiliarDinamico auxiliar("Aux");
    TClonDinamico clon(&auxiliar);
    auto submodelo = Submodelo({"X", "Y"});
    TFisDinamico fis("Fz");
    ASSERT_TRUE(fis.AgregarSalida(std::make_unique<TSalidaFisDinamico>("Fz_a", "Fz")));
    ASSERT_TRUE(fis.AgregarSalida(std::make_unique<TSalidaFisDinamico>("Fz_b", "Fz")));
    std::vector<std::unique_ptr<TLineaDinamico>> lineas;
    // The list type is spelled out because the pointers are of different classes. The tree keeps
    // the order of connection, which the indexes below depend on: 0 Tasa, 1 Aux, 2 Sub, 3 Fz.
    for (TElemento* origen : std::initializer_list<TElemento*>{&parametro, &clon, submodelo.get(), &fis})
        lineas.push_back(Conectar(*origen, nivel));
    const std::vector<TNodoRelacionado> arbol = ElementosRelacionados(nivel);
    EXPECT_EQ(Arbol(arbol), "Tasa,Aux,Sub(X,Y),Fz(Fz_a,Fz_b)");
    ASSERT_EQ(arbol.size(), 4u);
    EXPECT_EQ(arbol[1].Elemento, &auxiliar);  // the clone's original, not the clone

    // Clicking inserts a name, but not that of a submodel or a fuzzy system.
    EXPECT_TRUE(InsertaRelacionado(nivel, arbol[1]));
    EXPECT_FALSE(InsertaRelacionado(nivel, arbol[2]));
    // The refusal covers the container alone: X inside Sub, and Fz_b inside Fz below, are names a
    // formula can take.
    EXPECT_TRUE(InsertaRelacionado(nivel, arbol[2].Hijos[0]));
    EXPECT_FALSE(InsertaRelacionado(nivel, arbol[3]));
    EXPECT_TRUE(InsertaRelacionado(nivel, arbol[3].Hijos[1]));

    // A submodel lists its own elements, which carry nothing and insert nothing there.
    const std::vector<TNodoRelacionado> propio = ElementosRelacionados(*submodelo);
    EXPECT_EQ(Arbol(propio), "X*,Y*");
    EXPECT_FALSE(InsertaRelacionado(*submodelo, propio[0]));
    // The answer depends on the element being edited as well as on the node: the same X is refused
    // in the submodel's own window and accepted for the level.
    EXPECT_TRUE(InsertaRelacionado(nivel, propio[0]));
    // Not loaded: no children.
    TSubmodeloDinamico vacio("Vacio");
    TAuxiliarDinamico destino("D");
    lineas.push_back(Conectar(vacio, destino));
    // No asterisk and no parentheses: the unloaded submodel still carries its element and merely
    // has nothing beneath it.
    EXPECT_EQ(Arbol(ElementosRelacionados(destino)), "Vacio");
}

TEST(UReglasPropiedadesElemento, FuncionesOrdenadasConSusIndicesYSugerencias)
{
    const TListaFI& internas = ListaFI();
    TListaFunciones usuario;
    // Added against alphabetical order and in mixed case, so that an entry's index and its place
    // in the sorted list cannot coincide by chance.
    usuario.Add(TEFuncion("ZETA", 2, "(a,b)"));
    usuario.Add(TEFuncion("abs2", 1, "(x)"));
    const std::vector<TEntradaFuncion> lista = FuncionesOrdenadas(internas, usuario);
    ASSERT_EQ(static_cast<int>(lista.size()), internas.Count() + 2);
    // The sort key raises a to z only, by subtracting 32: "abs2" becomes "ABS2" and comes before
    // "ZETA". By plain character codes it would come after, as lower case letters have higher
    // ones.
    auto clave = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
        return s;
    };
    EXPECT_TRUE(std::is_sorted(lista.begin(), lista.end(), [&](const auto& a, const auto& b) {
        return clave(a.Nombre) < clave(b.Nombre);
    }));
    // Gives the stored index, not the position in the sorted list. A missing name gives -1, for
    // which TextoFuncion returns an empty text, so the comparisons below would fail.
    auto indiceDe = [&](const std::string& Nombre) {
        const auto it = std::find_if(lista.begin(), lista.end(),
                                     [&](const auto& e) { return e.Nombre == Nombre; });
        return it == lista.end() ? -1 : it->Indice;
    };
    const int n = internas.Count();
    // Indexes run through the internal functions first, then the user's in the order they were
    // added: ZETA gets n and abs2 n + 1.
    EXPECT_EQ(indiceDe("ZETA"), n);
    EXPECT_EQ(indiceDe("abs2"), n + 1);
    // The literal here is UTF-8, with two bytes for the accented letter, whereas the function
    // texts use Windows-1252, with one. Without the conversion they would not match.
    EXPECT_EQ(TextoFuncion(indiceDe("INTLINEAL"), internas, usuario),
              Utf8AWin1252("INTLINEAL(extrapolación,x1,dx,y1,y2,...,yn)"));
    EXPECT_EQ(TextoFuncion(indiceDe("PI"), internas, usuario), "PI");
    EXPECT_EQ(TextoFuncion(n, internas, usuario), "ZETA(a,b)");
    EXPECT_EQ(TextoFuncion(n + 1, internas, usuario), "abs2(x)");
    // The nearest values outside the valid range 0 to n + 1.
    for (const int fuera : {-1, n + 2})
        EXPECT_EQ(TextoFuncion(fuera, internas, usuario), "") << fuera;
}

TEST(UReglasPropiedadesElemento, RecortarYPreguntar)
{
    // Blanks, tabs and line ends go from both ends, and text made of nothing else becomes empty. A
    // line break between two words stays.
    const std::pair<const char*, const char*> casos[] = {
        {"  A + B \r\n", "A + B"}, {"\t\r\n ", ""}, {"", ""}, {"X", "X"}, {"A\r\nB", "A\r\nB"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(RecortarDefinicion(texto), esperado) << texto;
    const TNivelDinamico nivel("Nivel_1");
    EXPECT_EQ(PreguntaSalvarCambios(nivel), "Desea salvar los cambios en Nivel_1");
}
