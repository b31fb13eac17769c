/*
 * Checks copy and paste of an influence diagram: Copiar writes the selected nodes, the lines
 * between them and the selected sectors to a fake clipboard, Pegar reads that back into the
 * strategy's private lists, and a fixture helper moves nodes and lines from there into the
 * diagram. Results are compared as lists of text or as stored bytes. The strategy works on the
 * diagram it was given, so SetDatosProyecto comes before Copiar, and a second paste needs its own
 * Pegar because moving empties the private node and line lists.
 */
#include "../Comunes/ApoyoProyecto.h"
#include "ApoyoInfluencias.h"
#include "Influencias/UPintorInfluencias.h"

#include <gtest/gtest.h>

#include <optional>

using namespace apoyo_influencias;

namespace {

// Adds to the selection and clears nothing, so marks set by an earlier call stay.
void Seleccionar(std::initializer_list<TObjeto*> Objetos)
{
    for (TObjeto* o : Objetos)
        ObtenerVariablesGraficas(o)->IsSelected = true;
}

// The diagram in its stored form: equal bytes before and after a call show that no stored name,
// place or link has changed.
std::vector<uint8_t> Flujo(TDatosProyectoInfluencia& Datos)
{
    TDatosEnMemoria s;
    EXPECT_TRUE(Datos.GuardarAEspacioSoloInfluencias(s));
    return s.Datos();
}

/// "name (x, y)" of every node, and "origin -> destination" of every line.
std::vector<std::string> Contenido(const TDatosProyectoInfluencia& D)
{
    std::vector<std::string> t;
    for (int i = 0; i < D.ListaElementosI()->Count(); ++i) {
        TElemento* e = D.ListaElementosI()->Get(i);
        const TRectangulo& r = ObtenerVariablesGraficas(e)->Rct;
        // A clone answers Identificador with its element's name, so A and its clone both read "A"
        // and are told apart by their corners.
        t.push_back(e->Identificador() + " (" + std::to_string(r.Left) + ", " +
                    std::to_string(r.Top) + ")");
    }
    for (int i = 0; i < D.ListaLineaInfluencia()->Count(); ++i) {
        TLineaDinamico* l = D.ListaLineaInfluencia()->Get(i);
        t.push_back(l->Origen()->Identificador() + " -> " + l->Destino()->Identificador());
    }
    for (int i = 0; i < D.ListaSectorI()->Count(); ++i)
        t.push_back("sector " + D.ListaSectorI()->Get(i)->Identificador());
    return t;
}

class CopiarPegarI : public ::testing::Test {
protected:
    // The strategy gets a plain pointer. Diagrama is declared before Estrategia and is therefore
    // destroyed after it.
    void SetUp() override { Estrategia.SetDatosProyecto(Diagrama.Datos.get()); }

    /// Copies the selection and reads it back: the private lists' content.
    std::vector<std::string> CopiarYLeer()
    {
        Estrategia.Copiar();
        EXPECT_TRUE(Estrategia.Pegar());
        return Contenido(Estrategia.MdatosInfluencia());
    }
    /// What the paste command does with what was read: the nodes go through the diagram's
    /// add, the lines and sectors are taken as they are.
    void PegarEnElDiagrama()
    {
        TDatosProyectoInfluencia& p = Estrategia.MdatosInfluencia();
        TDatosProyectoInfluencia& d = *Diagrama.Datos;
        // Taking from the back and inserting at the front keeps the list order, so A goes in
        // before its clone. That matters because Add may rename A, and the clone takes the name
        // its element has at that moment. release() gives up ownership, which passes to the
        // diagram's list.
        std::vector<TObjeto*> nodos;
        while (p.ListaElementosI()->Count() > 0)
            nodos.insert(nodos.begin(), p.ListaElementosI()->Extraer(p.ListaElementosI()->Count() - 1).release());
        for (TObjeto* n : nodos)
            d.ListaElementosI()->Add(n);
        // Taken from the front and inserted at the end, the lines keep their order too. They point
        // at the same node objects just moved, so they follow a rename without being linked again.
        while (p.ListaLineaInfluencia()->Count() > 0)
            d.ListaLineaInfluencia()->Insert(
                d.ListaLineaInfluencia()->Count(),
                p.ListaLineaInfluencia()->Extraer(0).release());
    }

    // Installs itself as the clipboard port when built; declared first, it is in place before the
    // strategy exists and outlives it.
    TPortapapelesPrueba Portapapeles;
    TMensajesPrueba Mensajes;
    TDiagrama Diagrama;
    TCopiarPegarInfluencias Estrategia;
};

}  // namespace

TEST_F(CopiarPegarI, LoQueSeCopia)
{
    // Nodes come back in diagram order, not in the order selected: A, B, Ciclo_1 gives A, Ciclo_1,
    // B. The two lines come back with the later one first, B -> A before A -> B.
    struct Caso {
        const char* Nombre;
        std::vector<const char*> Seleccion;
        std::vector<std::string> Leido;
    };
    // The diagram: A, Ciclo_1, a clone of A, B and D; lines A -> clone, A -> B, B -> A,
    // A -> D, and the sector.
    const Caso casos[] = {
        {"nada", {}, {}},
        {"un clon sin su elemento", {"clon"}, {}},
        {"solo las lineas entre lo copiado",
         {"A", "B", "Ciclo_1"},
         {"A (40, 40)", "Ciclo_1 (200, 40)", "B (300, 40)", "B -> A", "A -> B"}},
        {"un clon con su elemento", {"A", "clon"}, {"A (40, 40)", "A (120, 160)", "A -> A"}},
        {"un sector sin nodos", {"sector"}, {"sector Sector_1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        TDiagrama d;
        auto* b = new TElementoInfluencia(300, 40, "B");
        auto* dd = new TElementoInfluencia(300, 200, "D");
        d.Datos->ListaElementosI()->Add(b);
        d.Datos->ListaElementosI()->Add(dd);
        d.Unir(d.A, b);
        d.Unir(b, d.A);
        d.Unir(d.A, dd);
        for (const char* n : c.Seleccion) {
            const std::string nombre = n;
            // "clon" and "sector" are labels of this test, since the clone shares the name "A"
            // with its element and the sector sits in another list.
            TObjeto* o = nombre == "clon"     ? static_cast<TObjeto*>(d.C)
                         : nombre == "sector" ? static_cast<TObjeto*>(d.Sector)
                                              : d.Datos->ListaElementosI()->ElementoConNombre(n);
            Seleccionar({o});
        }
        // Taken after selecting, so a stored selection mark cannot count as a difference.
        const std::vector<uint8_t> antes = Flujo(*d.Datos);
        TCopiarPegarInfluencias estrategia;
        estrategia.SetDatosProyecto(d.Datos.get());
        estrategia.Copiar();
        EXPECT_EQ(Portapapeles.Formato, "CF_TRV35I");
        EXPECT_EQ(Portapapeles.Texto, "<< Datos >>");
        // Copying neither renames, moves nor re-links anything of the diagram.
        EXPECT_EQ(Flujo(*d.Datos), antes);
        // Reading succeeds even where nothing was copied: an empty selection still gives a stream
        // that can be read.
        ASSERT_TRUE(estrategia.Pegar());
        EXPECT_EQ(Contenido(estrategia.MdatosInfluencia()), c.Leido);
    }
    EXPECT_TRUE(Mensajes.Textos.empty());
}

TEST_F(CopiarPegarI, CopiarNoMueveNodosEnLaMismaEsquina)
{
    // Two selected nodes moved onto one corner: the private list must not set them apart.
    auto* b = new TElementoInfluencia(300, 40, "B");
    Diagrama.Datos->ListaElementosI()->Add(b);
    // The corner is written directly after Add, because Add itself would have moved b off a taken
    // corner.
    b->GetVariablesGraficas().Rct.Left = 40;
    b->GetVariablesGraficas().Rct.Top = 40;
    Seleccionar({Diagrama.A, b});
    Estrategia.Copiar();
    EXPECT_EQ(b->VariablesGraficas().Rct.Left, 40);
    EXPECT_EQ(Diagrama.A->VariablesGraficas().Rct.Left, 40);
    EXPECT_EQ(b->ListaLlegan()->Count(), 0);
}

TEST_F(CopiarPegarI, PegarDosVecesRenombraYDesplaza)
{
    Seleccionar({Diagrama.A, Diagrama.C});
    ASSERT_EQ(CopiarYLeer(), (std::vector<std::string>{"A (40, 40)", "A (120, 160)", "A -> A"}));
    PegarEnElDiagrama();
    // The first paste emptied the private lists; the clipboard still holds the copy, so reading
    // again fills them with the names and places as copied.
    ASSERT_TRUE(Estrategia.Pegar());
    PegarEnElDiagrama();
    // Each paste steps off taken corners by 5: A's copy goes from (40, 40) to (45, 45), and the
    // second one, finding both taken, to (50, 50). The clones show their element's new name.
    EXPECT_EQ(Contenido(*Diagrama.Datos),
              (std::vector<std::string>{"A (40, 40)", "Ciclo_1 (200, 40)", "A (120, 160)",
                                        "Elemento_1 (45, 45)", "Elemento_1 (125, 165)",
                                        "Elemento_2 (50, 50)", "Elemento_2 (130, 170)", "A -> A",
                                        "Elemento_1 -> Elemento_1", "Elemento_2 -> Elemento_2",
                                        "sector Sector_1"}));
}

TEST_F(CopiarPegarI, FallosDelPortapapeles)
{
    // Nothing of the influence format.
    EXPECT_FALSE(Estrategia.Pegar());
    // Formato is still empty, so the clipboard has nothing to give; that is a quiet false with no
    // message.
    EXPECT_TRUE(Mensajes.Textos.empty());
    // Something that is no influence stream.
    Portapapeles.Formato = "CF_TRV35I";
    // The format name now matches, so the failure comes from the content: it is reported once and
    // leaves the private lists empty.
    Portapapeles.Datos = {1, 2, 3};
    EXPECT_FALSE(Estrategia.Pegar());
    EXPECT_EQ(Mensajes.Cuantos(1043), 1);
    EXPECT_EQ(Estrategia.MdatosInfluencia().ListaElementosI()->Count(), 0);
    // A clipboard that refuses the data.
    Portapapeles.Rechazar = true;
    // Nothing is selected here, yet Copiar still tries to write, so the refusal is reported.
    Estrategia.Copiar();
    EXPECT_EQ(Mensajes.Cuantos(1040), 1);
}
