/*
 * Exercises the lists that hold a model's elements and the connections between them: joining ends,
 * stored records, names, lookup, ordering and the rewriting of formulas after a rename.
 * Connections are stored as positions in the project's element list, so the elements must be in
 * place before a connection is saved or has its ends restored. Names match without regard to the
 * case of a-z, and adding an element whose name is taken gives it a new one, except for clones and
 * while loading. The larger name tests run tables of small changes, each on a new list, and then
 * check what the list answers.
 */
#include "Comunes/UElementosDinamicos.h"

#include "ApoyoModelo.h"
#include "ApoyoPruebas.h"
#include "Comunes/UDatosMemoria.h"
#include "Traductor/UError.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// With false the names of submodels and clones are included; true would leave them out.
std::vector<std::string> Nombres(const TListaElementosDinamico& Lista)
{
    return Lista.ObtenerListaElementos(false);
}

// Records what renaming asks of the scenarios and rewrites a content per element.
class TEscenariosPrueba : public IContenidosEscenarios {
public:
    void
    ReescribirContenidos(const TElemento* Elemento,
                         const std::function<std::string(const std::string&)>& Reescribir) override
    {
        // Looked up with find and not with [], so asking about an element without content does not
        // create an empty one.
        auto it = FContenidos.find(Elemento);
        if (it != FContenidos.end())
            it->second = Reescribir(it->second);
    }
    std::map<const TElemento*, std::string> FContenidos;
};

// An index stream for a list of records that lie back to back in a data stream.
void Indexar(TDatosEnMemoria& Indice, const std::vector<std::pair<int32_t, int32_t>>& TiposYLargos)
{
    // Cleared so that one stream can serve for several indexes. Positions are the running sum of
    // the lengths: lengths 10 and 12 give positions 0 and 10, so the pairs must come in the order
    // of the records.
    Indice.Clear();
    Indice.EscribirEntero(static_cast<int32_t>(TiposYLargos.size()));
    int32_t pos = 0;
    for (const auto& [tipo, largo] : TiposYLargos) {
        Indice.EscribirEntero(pos);
        Indice.EscribirEntero(tipo);
        Indice.EscribirEntero(largo);
        pos += largo;
    }
}

} // namespace

TEST(UElementosDinamicosListas, LaListaDeConexionesUneLosExtremos)
{
    TProyectoPrueba p;
    auto* a = new TParametroDinamico("A");
    auto* b = new TAuxiliarDinamico("B");
    p.FElementos->Add(a);
    p.FElementos->Add(b);

    // These two can be locals because Add refuses a connection that lacks either end, and so does
    // not keep them.
    TLineaDinamico sinDestino(a, nullptr), sinOrigen(nullptr, b);
    EXPECT_EQ(p.FLineas->Add(&sinDestino), -1);
    EXPECT_EQ(p.FLineas->Add(&sinOrigen), -1);
    EXPECT_EQ(p.FLineas->Count(), 0);
    EXPECT_EQ(a->ListaSalen()->Count(), 0);

    auto* l = new TLineaDinamico(a, b);
    a->InsOrigLine(l); // already there: not joined twice
    // Add joins the connection to both ends. The origin has it already and stays at one; the
    // destination gains it here.
    EXPECT_EQ(p.FLineas->Add(l), 0);
    EXPECT_EQ(a->ListaSalen()->Count(), 1);
    ASSERT_EQ(b->ListaLlegan()->Count(), 1);
    EXPECT_EQ(b->ListaLlegan()->Get(0), l);
    EXPECT_EQ(p.FLineas->Add(l), 0); // held already
    EXPECT_EQ(p.FLineas->Count(), 1);

    auto* solo = new TLineaDinamico(b, a);
    // SoloAgregar appends without joining, so neither element learns of the connection.
    EXPECT_EQ(p.FLineas->SoloAgregar(solo), 1);
    EXPECT_EQ(b->ListaSalen()->Count(), 0);
    EXPECT_EQ(a->ListaLlegan()->Count(), 0);
}

TEST(UElementosDinamicosListas, RegistroDeConexionYSuArreglo)
{
    TProyectoPrueba p;
    auto* a = new TParametroDinamico("A");
    auto* b = new TAuxiliarDinamico("B");
    p.FElementos->Add(a);
    p.FElementos->Add(b);
    TDatosEnMemoria s;
    // The stream carries the project, through which a connection turns its ends into positions in
    // the element list.
    s.SetObjetoEspecialAdicional(&p);
    TLineaDinamico l(b, a);
    ASSERT_TRUE(l.Guardar(s));
    // b stands at 1 and a at 0, so a connection from b to a is stored as 1, 0 and 16 zero bytes.
    EXPECT_EQ(BytesDe(s), TBytes().E(1).E(0).Ceros(16).Bytes());
    TLineaDinamico suelta(nullptr, a);
    s.Clear();
    ASSERT_TRUE(suelta.Guardar(s));
    // A missing end is stored as -1.
    EXPECT_EQ(BytesDe(s), TBytes().E(-1).E(0).Ceros(16).Bytes());

    struct Caso {
        int32_t Origen, Destino;
        bool Arregla;
    };
    // With two elements, positions 0 and 1 are valid. -1 names no element and 2 is past the end.
    // In the last case the origin alone could be found, yet both ends must stay null: the repair
    // is all or nothing.
    for (const Caso& c : {Caso{1, 0, true}, Caso{-1, 0, false}, Caso{0, 2, false}}) {
        TDatosEnMemoria r;
        LlenarCon(r, TBytes().E(c.Origen).E(c.Destino).Ceros(16));
        TLineaDinamico leida;
        ASSERT_TRUE(leida.Cargar(r));
        // Reading yields just the positions; the pointers wait until ArreglarPunteros is given the
        // project with its elements.
        EXPECT_TRUE(leida.PunterosPendientes());
        EXPECT_EQ(leida.ArreglarPunteros(p), c.Arregla) << c.Origen << " " << c.Destino;
        EXPECT_EQ(leida.Origen(), c.Arregla ? b : nullptr);
        EXPECT_EQ(leida.Destino(), c.Arregla ? a : nullptr);
    }
    TDatosEnMemoria corta;
    // A whole record has 4 + 4 + 16 = 24 bytes. This one has 23, so the read fails and leaves no
    // ends pending.
    LlenarCon(corta, TBytes().E(1).E(0).Ceros(15));
    TLineaDinamico leida;
    EXPECT_FALSE(leida.Cargar(corta));
    EXPECT_FALSE(leida.PunterosPendientes());
}

TEST(UElementosDinamicosListas, AgregarRenombraLoRepetidoSalvoClonesYAlCargar)
{
    TListaElementosDinamico lista;
    auto* n1 = new TNivelDinamico("Nivel_1");
    lista.Add(n1);
    // Clashes with Nivel_1 despite the capitals. Number 1 is taken by that same element, so the
    // new name is Nivel_2.
    auto* otro = new TNivelDinamico("NIVEL_1");
    lista.Add(otro);
    EXPECT_EQ(otro->Identificador(), "Nivel_2");
    auto* p = new TParametroDinamico("nivel_2"); // any kind, its own prefix
    lista.Add(p);
    EXPECT_EQ(p->Identificador(), "Parametro_1");
    // A clone bears the name of its element, so the repetition is intended and must not be
    // resolved.
    auto* clon = new TClonDinamico(n1);
    lista.Add(clon);
    EXPECT_EQ(clon->Identificador(), "Nivel_1");
    EXPECT_EQ(lista.Add(n1), 0); // held already: neither renamed nor added again
    EXPECT_EQ(n1->Identificador(), "Nivel_1");
    EXPECT_EQ(lista.Count(), 4);

    // No name changes while a stream is read.
    TDatosEnMemoria datos, indice;
    ASSERT_TRUE(lista.Guardar(datos, indice));
    TListaElementosDinamico leida;
    // The stream brings another Nivel_1, which Add would have renamed; after the load both stand
    // side by side.
    leida.Add(std::make_unique<TNivelDinamico>("Nivel_1"));
    int32_t n = 0;
    EXPECT_FALSE(leida.Cargando());
    ASSERT_TRUE(leida.Cargar(datos, indice, n));
    EXPECT_FALSE(leida.Cargando());
    EXPECT_EQ(Nombres(leida),
              (std::vector<std::string>{"Nivel_1", "Nivel_1", "Nivel_2", "Parametro_1", "Nivel_1"}));
}

// A long list answers "is the name taken" from what it holds now, whatever changed it since the
// last Add: a rename, an entry taken out, put or inserted, a submodel's inner model.
TEST(UElementosDinamicosListas, AgregarVeLosNombresComoEstanAhora)
{
    struct TCaso {
        const char* Cambio;
        std::function<void(TListaElementosDinamico&, std::vector<TElemento*>&)> Hacer;
        bool Renombrado; // the element added next, named "x", gets another name
    };
    // The flag is true where an element still bears X after the change, a submodel's inner element
    // included. Where X was renamed, taken out or cleared it is false, so a list that went on
    // remembering old names would fail.
    const std::vector<TCaso> casos = {
        {"nada", [](auto&, auto&) {}, false},
        {"otro se llama X", [](auto&, auto& E) { E[7]->SetIdentificador("X"); }, true},
        {"X se llama de otro modo",
         [](auto& L, auto& E) {
             // X goes through Add first, so the list has met the name before the rename takes it
             // away.
             L.Add(new TAuxiliarDinamico("X"));
             E.push_back(L.Get(L.Count() - 1));
             E.back()->SetIdentificador("Y");
         },
         false},
        {"X sale de la lista",
         [](auto& L, auto&) {
             L.Add(new TAuxiliarDinamico("X"));
             L.Delete(L.Count() - 1);
         },
         false},
        {"X entra por Put", [](auto& L, auto&) { L.Put(3, new TAuxiliarDinamico("X")); }, true},
        {"X entra por Insert",
         [](auto& L, auto&) { L.Insert(0, new TAuxiliarDinamico("X")); },
         true},
        {"un submodelo recibe X",
         [](auto& L, auto&) {
             // The submodel joins while empty and X enters through the inner list, so the outer
             // list gets no Add of its own for that name.
             auto* s = new TSubmodeloDinamico("S");
             L.Add(s);
             s->ListaElementos()->Add(new TAuxiliarDinamico("X"));
         },
         true},
        {"X vacía la lista",
         [](auto& L, auto&) {
             L.Add(new TAuxiliarDinamico("X"));
             L.Clear();
         },
         false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Cambio);
        TListaElementosDinamico lista;
        std::vector<TElemento*> elementos;
        for (int i = 0; i < 40; ++i) {
            elementos.push_back(new TAuxiliarDinamico("E" + std::to_string(i)));
            lista.Add(elementos.back());
        }
        caso.Hacer(lista, elementos);
        // In lower case, so a clash with X also depends on ignoring the case of a-z.
        auto* nuevo = new TAuxiliarDinamico("x");
        // Taken after the change, since several cases alter the size. An appended element gets
        // this value as its place.
        const int cuenta = lista.Count();
        EXPECT_EQ(lista.Add(nuevo), cuenta);
        EXPECT_EQ(nuevo->Identificador() != "x", caso.Renombrado) << nuevo->Identificador();
        // Holds in every case: either the new element kept x, or an earlier one that bears X
        // forced it to change.
        EXPECT_EQ(lista.ElementoConNombre("X") != nullptr, true);
        EXPECT_EQ(lista.Add(nuevo), cuenta); // held already
        EXPECT_EQ(lista.Count(), cuenta + 1);
    }
}

// Adding an element the list holds answers its place and adds nothing, also when an earlier
// element bears its name (in any case of a-z): the list finds what it holds through the names.
TEST(UElementosDinamicosListas, AgregarLoQueYaTieneNoLoRepite)
{
    struct TCaso {
        const char* Cual;
        std::function<TElemento*(TListaElementosDinamico&)> Tomar; // the element added again
    };
    const std::vector<TCaso> casos = {
        {"el primero de su nombre", [](auto& L) { return L.Get(5); }},
        {"un clon",
         [](auto& L) {
             // The clone lands at place 40 with the name E5, which the element at place 5 bears
             // too. A search that stopped at the first match by name would answer 5.
             auto* c = new TClonDinamico(L.Get(5));
             L.Add(c);
             return c;
         }},
        {"el segundo de un nombre",
         [](auto& L) {
             // Insert does not rename, so e5 stays as given at place 0 and pushes E5 from 5 to 6,
             // behind another element of its name.
             L.Insert(0, new TAuxiliarDinamico("e5"));
             return L.Get(6);
         }},
        {"uno renombrado como otro",
         [](auto& L) {
             // Renaming directly does not go through the list, so places 5 and 7 now both bear E5.
             L.Get(7)->SetIdentificador("E5");
             return L.Get(7);
         }},
        {"uno dentro de un submodelo",
         [](auto& L) {
             // The inner E9 sits in the submodel at place 40, while the element added again is the
             // outer one at place 9.
             auto* s = new TSubmodeloDinamico("S");
             L.Add(s);
             s->ListaElementos()->Add(new TAuxiliarDinamico("E9"));
             return L.Get(9);
         }},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Cual);
        TListaElementosDinamico lista;
        for (int i = 0; i < 40; ++i)
            lista.Add(new TAuxiliarDinamico("E" + std::to_string(i)));
        TElemento* e = caso.Tomar(lista);
        // The expected place comes from IndexOf, which goes by the element itself, and serves to
        // check the answer Add finds through names.
        const int donde = lista.IndexOf(e);
        const int cuenta = lista.Count();
        const std::string nombre = e->Identificador();
        ASSERT_GE(donde, 0);
        EXPECT_EQ(lista.Add(e), donde);
        lista.Add(new TAuxiliarDinamico("Z")); // the index kept across an append
        EXPECT_EQ(lista.Add(e), donde);
        // The one element more is Z; neither repeated Add of e counts.
        EXPECT_EQ(lista.Count(), cuenta + 1);
        EXPECT_EQ(e->Identificador(), nombre);
    }
}

// The name an added element whose name is taken gets: its kind's prefix and the smallest number
// from 1 that no element (in any case of a-z, inside a submodel too) bears and that is not
// reserved, whatever was added, taken out or renamed between additions.
TEST(UElementosDinamicosListas, ElNombreRepetidoTomaElPrimerNumeroLibre)
{
    using TLista = TListaElementosDinamico;
    // Returns the element for cases that go on using it; the list has it by then, perhaps under
    // another name. TLista is here the alias above, not the base list.
    const auto aux = [](TLista& L, const std::string& Nombre) {
        auto* e = new TAuxiliarDinamico(Nombre);
        L.Add(e);
        return e;
    };
    // The first copy keeps X if the name is free, and the rest are numbered: 4 copies on an empty
    // list give X, Auxiliar_1, Auxiliar_2 and Auxiliar_3.
    const auto copias = [&](TLista& L, int Cuantas) {
        for (int i = 0; i < Cuantas; ++i)
            aux(L, "X");
    };
    // "X" then Auxiliar_1 .. Auxiliar_<Hasta>.
    const auto serie = [](int Hasta) {
        // The result has Hasta + 1 names, with Auxiliar_i at place i, which the cases with gaps
        // rely on.
        std::vector<std::string> r{"X"};
        for (int i = 1; i <= Hasta; ++i)
            r.push_back("Auxiliar_" + std::to_string(i));
        return r;
    };
    // The names reserved while a case runs; a case may change them.
    std::vector<std::string> reservados;
    struct TCaso {
        const char* Que;
        std::function<void(TLista&)> Hacer;
        std::vector<std::string> Nombres;
        std::vector<std::string> Reservados = {};
    };
    const std::vector<TCaso> casos = {
        {"copias de un nombre", [&](TLista& L) { copias(L, 4); }, serie(3)},
        {"numeros tomados en otras mayusculas, con huecos",
         [&](TLista& L) {
             // Numbers 1 and 3 are taken in other capitals. The first copy is X, and the others
             // get 2, 4 and 5.
             aux(L, "auxiliar_1");
             aux(L, "AUXILIAR_3");
             copias(L, 4);
         },
         {"auxiliar_1", "AUXILIAR_3", "X", "Auxiliar_2", "Auxiliar_4", "Auxiliar_5"}},
        {"un nombre numerado que choca",
         [&](TLista& L) {
             // auxiliar_1 clashes and becomes Auxiliar_2, so the AUXILIAR_2 that follows clashes
             // in turn and becomes Auxiliar_3.
             aux(L, "Auxiliar_1");
             aux(L, "auxiliar_1");
             aux(L, "AUXILIAR_2");
         },
         {"Auxiliar_1", "Auxiliar_2", "Auxiliar_3"}},
        {"cada tipo con su prefijo",
         [&](TLista& L) {
             // Clashes cross kinds but numbers are counted per prefix. The auxiliary a meets A and
             // becomes Auxiliar_1, the level becomes Nivel_1, and the second parameter a becomes
             // Parametro_2 as 1 is taken. The last auxiliary then meets that name and becomes
             // Auxiliar_2.
             L.Add(new TParametroDinamico("Parametro_1"));
             L.Add(new TParametroDinamico("A"));
             aux(L, "a");
             L.Add(new TNivelDinamico("A"));
             L.Add(new TParametroDinamico("a"));
             aux(L, "Parametro_2");
         },
         {"Parametro_1", "A", "Auxiliar_1", "Nivel_1", "Parametro_2", "Auxiliar_2"}},
        {"el hueco que deja un elemento sacado",
         [&](TLista& L) {
             copias(L, 4);
             // Takes out Auxiliar_1. The next copy fills the gap with 1, and the one after goes on
             // to 4, since 2 and 3 are still there.
             L.Delete(1);
             copias(L, 2);
         },
         {"X", "Auxiliar_2", "Auxiliar_3", "Auxiliar_1", "Auxiliar_4"}},
        {"el hueco que deja un renombrado",
         [&](TLista& L) {
             copias(L, 4);
             // Place 2 holds Auxiliar_2; its new name frees the number, which the next copy takes
             // before going on to 4.
             L.Get(2)->SetIdentificador("Otro");
             copias(L, 2);
         },
         {"X", "Auxiliar_1", "Otro", "Auxiliar_3", "Auxiliar_2", "Auxiliar_4"}},
        {"un renombrado toma el numero siguiente",
         [&](TLista& L) {
             copias(L, 3);
             // X takes number 3 by a rename, outside Add. With 1, 2 and 3 borne, the clashing
             // Auxiliar_1 must become Auxiliar_4.
             L.Get(0)->SetIdentificador("Auxiliar_3");
             aux(L, "Auxiliar_1");
         },
         {"Auxiliar_3", "Auxiliar_1", "Auxiliar_2", "Auxiliar_4"}},
        {"un numero que entra por Insert",
         [&](TLista& L) {
             copias(L, 3);
             // The three copies reached Auxiliar_2, so 3 would be next; the inserted element has
             // it, and the following copy gets 4.
             L.Insert(0, new TAuxiliarDinamico("Auxiliar_3"));
             copias(L, 1);
         },
         {"Auxiliar_3", "X", "Auxiliar_1", "Auxiliar_2", "Auxiliar_4"}},
        {"los nombres de un submodelo",
         [&](TLista& L) {
             auto* s = new TSubmodeloDinamico("S");
             L.Add(s);
             // Numbers 1 and 2 are borne inside the submodel, so the outer copies go from X to 3
             // and 4. The inner names are absent from the expected list, which shows the outer
             // level alone.
             aux(*s->ListaElementos(), "Auxiliar_1");
             aux(*s->ListaElementos(), "auxiliar_2");
             copias(L, 3);
         },
         {"S", "X", "Auxiliar_3", "Auxiliar_4"}},
        {"un clon lleva el nombre de su elemento",
         [&](TLista& L) {
             TElemento* x = aux(L, "X");
             L.Add(new TClonDinamico(x));
             copias(L, 1);
         },
         {"X", "X", "Auxiliar_1"}},
        {"los clones del que entra cambian con el",
         [&](TLista& L) {
             // The clone enters before its element and already bears X. The element then finds X
             // taken and becomes Auxiliar_1, and the clone follows it, which frees X for the first
             // copy. The unique_ptr keeps the element alive until the list receives it.
             auto x = std::make_unique<TAuxiliarDinamico>("X");
             L.Add(new TClonDinamico(x.get()));
             L.Add(x.release());
             aux(L, "Auxiliar_1");
             copias(L, 2);
         },
         {"Auxiliar_1", "Auxiliar_1", "Auxiliar_2", "X", "Auxiliar_3"}},
        {"un nombre reservado se salta",
         [&](TLista& L) { copias(L, 4); },
         {"X", "Auxiliar_1", "Auxiliar_3", "Auxiliar_4"},
         {"auxiliar_2"}},
        {"un nombre que deja de estar reservado",
         [&](TLista& L) {
             copias(L, 3);
             // The installed query refers to this vector, so emptying it frees the name at once:
             // the next copies get the skipped 2 and then 4.
             reservados.clear();
             copias(L, 2);
         },
         {"X", "Auxiliar_1", "Auxiliar_3", "Auxiliar_2", "Auxiliar_4"},
         {"auxiliar_2"}},
        {"cientos de copias", [&](TLista& L) { copias(L, 400); }, serie(399)},
        {"cientos de copias con huecos",
         [&](TLista& L) {
             copias(L, 300);
             // From the highest place down, so that no removal shifts a place still to be removed.
             // The four copies then fill 3, 100 and 250 and go on to 300.
             for (int i : {250, 100, 3})
                 L.Delete(i); // Auxiliar_250, Auxiliar_100, Auxiliar_3
             copias(L, 4);
         },
         [&] {
             // The same removals in the same descending order on the expected names, so both sides
             // agree on what each place holds.
             std::vector<std::string> r = serie(299);
             for (int i : {250, 100, 3})
                 r.erase(r.begin() + i);
             for (const char* n : {"Auxiliar_3", "Auxiliar_100", "Auxiliar_250", "Auxiliar_300"})
                 r.push_back(n);
             return r;
         }()},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Que);
        // Copied because a case may empty it while it runs, and the table itself is constant.
        reservados = caso.Reservados;
        // Installs the query for one round and removes it in the destructor, so reserved names do
        // not reach the next case or another test, even when a check or a case leaves early. It
        // holds the vector by reference, so the vector must outlive it.
        struct TConsulta {
            explicit TConsulta(const std::vector<std::string>& Nombres)
            {
                InstalarConsultaNombreReservado([&Nombres](const std::string& n) {
                    // Compared as names and not as plain text, so reserving auxiliar_2 also rules
                    // out Auxiliar_2.
                    for (const std::string& r : Nombres)
                        if (MismoNombre(r, n))
                            return true;
                    return false;
                });
            }
            ~TConsulta() { InstalarConsultaNombreReservado({}); }
        } consulta(reservados);
        TLista lista;
        caso.Hacer(lista);
        EXPECT_EQ(Nombres(lista), caso.Nombres);
    }
}

TEST(UElementosDinamicosListas, LaFabricaCreaCadaTipoDelModelo)
{
    TProyectoPrueba p;
    // Runs past both ends of the known codes and through the gaps between them, such as 10 to 19
    // and 21, which must be refused.
    for (int32_t tipo = -1; tipo <= 25; ++tipo) {
        SCOPED_TRACE(tipo);
        // A record of the common part and enough zero bytes for any kind's own part.
        TDatosEnMemoria s;
        // The common part says Parametro for every code, yet the element must come out as the kind
        // of the code asked for: the code decides, not the record.
        LlenarCon(s, TBytes().Comun(TTipoElemento::Parametro, "Leido").Ceros(200));
        s.SetObjetoEspecialAdicional(&p);
        // Two kinds have two codes each: 2 and 23 both give a flow, 3 and 22 both give a delay.
        const std::map<int32_t, TTipoElemento> modelo = {
            {0, TTipoElemento::Parametro},     {1, TTipoElemento::Nivel},
            {2, TTipoElemento::Flujo},         {3, TTipoElemento::Retardo},
            {4, TTipoElemento::Multiplicador}, {5, TTipoElemento::Auxiliar},
            {6, TTipoElemento::Exogena},       {7, TTipoElemento::Valor_Anterior},
            {8, TTipoElemento::Submodelo},     {9, TTipoElemento::Clon},
            {20, TTipoElemento::FIS},          {22, TTipoElemento::Retardo},
            {23, TTipoElemento::Flujo}};
        const auto it = modelo.find(tipo);
        if (it == modelo.end()) {
            // A kind the model has no element for fails the read: skipping it would lose it.
            EXPECT_THROW((void)p.FElementos->CargarElemento(tipo, s), TErrorFis);
            continue;
        }
        if (tipo == 20)
            continue;  // a fuzzy element's record is its own; read back whole elsewhere
        std::unique_ptr<TObjeto> o = p.FElementos->CargarElemento(tipo, s);
        auto* e = dynamic_cast<TElemento*>(o.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Tipo(), it->second);
        EXPECT_EQ(e->Identificador(), "Leido");
        if (auto* f = dynamic_cast<TFlujoDinamico*>(e)) {
            EXPECT_EQ(f->Canal()->Origen(), nullptr);
        }
    }
}

TEST(UElementosDinamicosListas, UnTipoSinClaseOUnRegistroDanadoFallanEnteros)
{
    // Parameter, fuzzy-system output (21: owned by its system, never an item of the list),
    // parameter.
    const std::vector<uint8_t> p = TBytes().Comun(TTipoElemento::Parametro, "P");
    const std::vector<uint8_t> salida = TBytes().Comun(TTipoElemento::SalidaFis, "Riesgo_y");
    const std::vector<uint8_t> q = TBytes().Comun(TTipoElemento::Parametro, "Q");
    TDatosEnMemoria datos, indice;
    LlenarCon(datos, TBytes().Mas(p).Mas(salida).Mas(q));
    // The lengths must be those of the records written above, as the positions are added up from
    // them.
    Indexar(indice, {{0, int32_t(p.size())},
                     {21, int32_t(salida.size())},
                     {0, int32_t(q.size())}});
    TListaElementosDinamico lista;
    lista.Add(std::make_unique<TParametroDinamico>("Antes"));
    int32_t n = 0;
    // Caught by hand and not with EXPECT_THROW, because the message must also name the kind that
    // could not be read.
    try {
        (void)lista.Cargar(datos, indice, n);
        ADD_FAILURE() << "a kind with no element was read";
    } catch (const TErrorFis& e) {
        EXPECT_NE(std::string(e.what()).find("SalidaFis"), std::string::npos) << e.what();
    }
    // The loading state must end even though the load left by an exception.
    EXPECT_FALSE(lista.Cargando());
    // P was read well before the failing record, and still does not join the list.
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"Antes"}));

    // The last record cut short: nothing joins the list, which is left as it was.
    Indexar(indice, {{0, int32_t(p.size())}, {0, int32_t(q.size())}});
    TDatosEnMemoria corto;
    // The index promises Q whole while the data ends one byte early. P is intact, so a list that
    // added records as it read them would be left holding it.
    LlenarCon(corto, TBytes().Mas(p).Mas(std::vector<uint8_t>(q.begin(), q.end() - 1)));
    TListaElementosDinamico otra;
    otra.Add(std::make_unique<TParametroDinamico>("Antes"));
    EXPECT_THROW((void)otra.Cargar(corto, indice, n), TErrorFis);
    EXPECT_FALSE(otra.Cargando());
    EXPECT_EQ(Nombres(otra), (std::vector<std::string>{"Antes"}));
}

TEST(UElementosDinamicosListas, BuscarPorNombreEntraEnLosSubmodelos)
{
    TListaElementosDinamico lista;
    lista.Add(std::make_unique<TParametroDinamico>("Uno"));
    auto* sub = new TSubmodeloDinamico("S");
    auto* interno = new TAuxiliarDinamico("x");
    interno->SetDimension(4);
    sub->ListaElementos()->Add(interno);
    lista.Add(sub);
    auto* otro = new TAuxiliarDinamico("X_otro");
    lista.Add(otro);

    EXPECT_EQ(lista.ElementoConNombre("UNO"), lista.Get(0));
    // A name found inside a submodel answers with the submodel that holds it, not with the inner
    // element.
    EXPECT_EQ(lista.ElementoConNombre("X"), sub);
    // The second argument is left out of the search together with what it contains, so the inner x
    // is no longer found.
    EXPECT_EQ(lista.ElementoConNombre("X", sub), nullptr);
    EXPECT_EQ(lista.ElementoConNombre("x_OTRO", sub), otro);
    EXPECT_EQ(lista.ElementoConNombre("Dos"), nullptr);
    EXPECT_EQ(lista.DimensionDeElemento("uno"), 1);
    // 0 stands for no such element; an element that exists has at least 1.
    EXPECT_EQ(lista.DimensionDeElemento("Dos"), 0);
    // Asked of the inner list, the name leads to the element itself and its dimension of 4.
    EXPECT_EQ(sub->ListaElementos()->DimensionDeElemento("X"), 4);

    // The a-z rule only: accented capitals are other letters.
    TListaElementosDinamico acentos;
    acentos.Add(std::make_unique<TParametroDinamico>("\xE1rbol")); // árbol
    EXPECT_EQ(acentos.ElementoConNombre("\xC1RBOL"), nullptr);     // ÁRBOL
    // The first byte is the same and the other letters differ by a-z case alone, so this one
    // matches.
    EXPECT_NE(acentos.ElementoConNombre("\xE1RBOL"), nullptr);
}

TEST(UElementosDinamicosListas, ListaDeNombresYOrden)
{
    TListaElementosDinamico lista;
    auto* x = new TNivelDinamico("X");
    lista.Add(x);
    lista.Add(std::make_unique<TSubmodeloDinamico>("S"));
    lista.Add(std::make_unique<TClonDinamico>(x));
    lista.Add(std::make_unique<TParametroDinamico>("A"));
    EXPECT_EQ(lista.ObtenerListaElementos(true), (std::vector<std::string>{"X", "A"}));
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"X", "S", "X", "A"}));

    lista.SetPermitirOrdenar(false);
    // While ordering is not permitted the call changes nothing and reports nothing.
    lista.Ordenar();
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"X", "S", "X", "A"}));
    lista.SetPermitirOrdenar(true);
    lista.Ordenar();
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"A", "S", "X", "X"}));
    // The exchanges put the clone, which was last of the two, first.
    EXPECT_EQ(lista.Get(3), x);
    EXPECT_EQ(lista.Get(2)->Tipo(), TTipoElemento::Clon);

    TListaElementosDinamico letras;
    for (const char* n : {"b", "A", "a"}) // as a loaded list may hold them: no renaming
        letras.Insert(letras.Count(), new TParametroDinamico(n));
    letras.Ordenar();
    EXPECT_EQ(Nombres(letras), (std::vector<std::string>{"A", "a", "b"}));
}

TEST(UElementosDinamicosListas, FreeFlowsSueltaLosFlujosDeLosOtrosNiveles)
{
    TNivelDinamico a("A"), b("B"), c("C");
    TFlujoDinamico entra(nullptr, "E"), sale(nullptr, "S"), libre(nullptr, "L");
    entra.Canal()->CambiarOrigen(&a);
    entra.Canal()->CambiarDestino(&b);
    sale.Canal()->CambiarOrigen(&b);
    sale.Canal()->CambiarDestino(&c);
    libre.Canal()->CambiarDestino(&b); // from a cloud

    // The list is empty and holds none of the three levels: FreeFlows works from the flows of the
    // level it is given.
    TListaElementosDinamico lista;
    lista.FreeFlows(b);
    // The flow from A to B lets go of A, its far end, and A's own list of outgoing flows forgets
    // it.
    EXPECT_EQ(entra.Canal()->Origen(), nullptr);
    EXPECT_EQ(a.FlujosSalen().Count(), 0);
    EXPECT_EQ(sale.Canal()->Destino(), nullptr);
    EXPECT_EQ(c.FlujosLlegan().Count(), 0);
    // B keeps its own ends and lists.
    EXPECT_EQ(entra.Canal()->Destino(), &b);
    // The two are entra and libre; libre comes from a cloud and had no other level to let go of.
    EXPECT_EQ(b.FlujosLlegan().Count(), 2);
    EXPECT_EQ(b.FlujosSalen().Count(), 1);
}

TEST(UElementosDinamicosListas, ReglaDeTokensAlRenombrar)
{
    struct Caso {
        const char* Texto;
        const char* Resultado;
    };
    // Letters, digits and _ belong to a name, so a_1, AA and A1 stay, while a point ends one and
    // A.5 becomes Total.5. Matches ignore case and take the new name exactly as given. Spaces are
    // dropped and line breaks kept.
    const Caso casos[] = {
        {"A * 2 + a_1", "Total*2+a_1"},
        {"a+A", "Total+Total"},
        {"X + 1", "X+1"},
        {"AA+A1+A.5", "AA+A1+Total.5"},
        {"MAX( a , b )", "MAX(Total,b)"},
        {"a\r\n%a&[a]^a;a:a<a>a=a", "Total\r\n%Total&[Total]^Total;Total:Total<Total>Total=Total"},
        {"", ""},
        {"   ", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ReemplazarNombreEnTexto(c.Texto, "A", "Total"), c.Resultado) << c.Texto;
}

TEST(UElementosDinamicosListas, RenombrarReescribeLoQueElElementoYSusClonesAlimentan)
{
    TProyectoPrueba p;
    auto* a = new TParametroDinamico("A");
    auto* b = new TAuxiliarDinamico("B");
    auto* c = new TAuxiliarDinamico("C");
    auto* d = new TAuxiliarDinamico("D");
    auto* sinConexion = new TAuxiliarDinamico("E");
    for (TElemento* e : std::initializer_list<TElemento*>{a, b, c, d, sinConexion})
        p.FElementos->Add(e);
    // d is fed by this clone and not by a itself, so its formula changes only if the rename also
    // follows the clones' connections.
    auto* clon = new TClonDinamico(a);
    p.FElementos->Add(clon);
    b->SetDefinicion("A * 2 + a_1");
    c->SetDefinicion("X + 1");
    d->SetDefinicion("a/2");
    sinConexion->SetDefinicion("A + 1");
    p.Conectar(a, b);
    p.Conectar(a, c);
    p.Conectar(clon, d);

    TEscenariosPrueba escenarios;
    // c is fed by a but has no content here, so the rename also meets an element the scenarios
    // know nothing about.
    escenarios.FContenidos = {{b, "a - 1"}, {d, "a"}, {sinConexion, "a"}};
    RenombrarElemento(*p.FElementos, &escenarios, *a, "Total");

    EXPECT_EQ(a->Identificador(), "Total");
    EXPECT_EQ(clon->Identificador(), "Total");
    EXPECT_EQ(b->Definicion(), "Total*2+a_1");
    EXPECT_EQ(c->Definicion(), "X+1"); // rewritten: the spaces go
    EXPECT_EQ(d->Definicion(), "Total/2");
    // Its formula mentions A, but nothing connects the two. The spaces still there show that the
    // text was not touched: connections decide what is rewritten.
    EXPECT_EQ(sinConexion->Definicion(), "A + 1");
    EXPECT_EQ(escenarios.FContenidos[b], "Total-1");
    // Scenario items follow only what the element itself feeds.
    EXPECT_EQ(escenarios.FContenidos[d], "a");
    EXPECT_EQ(escenarios.FContenidos[sinConexion], "a");
}
