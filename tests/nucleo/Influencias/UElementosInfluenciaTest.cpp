/*
 * Checks single influence nodes: the bytes each kind stores and reads, how a node is placed and
 * named when it joins the list, and which node a click or the selection yields. The storage tests
 * use records built by hand, read or written with a diagram's lists attached to the stream, since
 * the graphic block and a clone's link to its element depend on them. The remaining tests work
 * directly on the list of nodes.
 */
#include "ApoyoInfluencias.h"

#include <gtest/gtest.h>

using namespace apoyo_influencias;

namespace {

/// Reads Objeto's record from Bytes in an influence stream of Datos.
bool LeerRegistro(TDatosProyectoInfluencia& Datos, IElementoAlmacenable& Objeto,
                  const std::vector<uint8_t>& Bytes, int64_t* Sobrante = nullptr)
{
    // Attaching these lists is what marks the stream as an influence one; without them Cargar
    // finds no diagram. The stream refers to them by pointer, so they have to live until Cargar
    // returns.
    TListasInfluencia listas(Datos.ListaElementosI(), Datos.ListaLineaInfluencia(),
                             Datos.ListaSectorI());
    TDatosEnMemoria s;
    s.EscribirPuntero(Bytes.data(), int64_t(Bytes.size()));
    s.SetPosition(0);
    s.SetObjetoEspecialAdicional(&listas);
    const bool leido = Objeto.Cargar(s);
    // Bytes left over after a good read would mean that reader and record disagree on the layout,
    // so the callers that ask expect 0.
    if (Sobrante)
        *Sobrante = s.BytesRestantes();
    return leido;
}

}  // namespace

// The stored forms, field by field.
TEST(UElementosInfluencia, RegistrosDeLosNodos)
{
    TDiagrama d;
    // Each record opens with its type code and a version byte and ends with the graphic block.
    // Strings carry a two-byte length. In the marker's record the two counts stand side by side,
    // and the bytes 0 and 1 before its block are tiPositiva and tsIzquierda. The clone stores its
    // element's name and, between two runs of 16 zeros, the element's position, 0.
    struct Caso {
        const char* Nombre;
        IElementoAlmacenable* Objeto;
        std::vector<uint8_t> Bytes;
    };
    // A: incoming line 0 (through its clone), outgoing line 0.
    const std::vector<Caso> casos = {
        {"elemento", d.A,
         TBytes{}
             .U8(14).U8(3).Cadena("A").Cadena("").Cadena("")
             .I32(1).I32(0).I32(1).I32(0).I32(1).Cadena("").Ceros(16)
             .Bloque(40, 40, 20, 20).B},
        {"ciclo", d.L,
         TBytes{}
             .U8(17).U8(3).Cadena("Ciclo_1").Cadena("").Cadena("")
             .I32(0).I32(0).I32(1).Cadena("").Ceros(16).U8(0).U8(1)
             .Bloque(200, 40, 25, 25).B},
        {"clon", d.C,
         TBytes{}
             .U8(9).U8(3).Cadena("A").Cadena("").Cadena("")
             .I32(1).I32(0).I32(0).I32(1).Ceros(16).I32(0).Ceros(16)
             .Bloque(120, 160, 20, 20).B},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(RegistroEnInfluencias(*d.Datos, *c.Objeto), c.Bytes);
    }
}

TEST(UElementosInfluencia, FueraDeUnFlujoDeInfluenciasNoHayBloqueGrafico)
{
    TDiagrama d;
    TDatosEnMemoria s;
    EXPECT_TRUE(d.A->Guardar(s));
    // The common record alone: type and version, "A" with its length, two empty strings, two
    // counts with one position each, a 32-bit value, an empty string and 16 bytes, 47 in all. The
    // 45-byte graphic block is what is left out.
    EXPECT_EQ(s.Size(), 2 + 3 + 2 + 2 + 16 + 4 + 2 + 16);
    // A clone is written only in an influence stream.
    TDatosEnMemoria c;
    // The clone refuses before writing anything, so no partial record is left in the stream.
    EXPECT_FALSE(d.C->Guardar(c));
    EXPECT_EQ(c.Size(), 0);
    // The element reads its common record and says it found no diagram.
    s.SetPosition(0);
    TElementoInfluencia e(0, 0, "Huerfano");
    // A false result does not mean an untouched object: the name has already been replaced by the
    // stored one.
    EXPECT_FALSE(e.Cargar(s));
    EXPECT_EQ(e.Identificador(), "A");
}

TEST(UElementosInfluencia, CicloConCuentasCeroYTresLeeTresSalidas)
{
    TDiagrama d;
    // The counts stand together before the positions.
    const std::vector<uint8_t> bytes = TBytes{}
                                           .U8(17).U8(3).Cadena("Lazo").Cadena("").Cadena("")
                                           .I32(0).I32(3).I32(0).I32(1).I32(2)
                                           .I32(1).Cadena("").Ceros(16).U8(1).U8(0)
                                           .Bloque(10, 10, 25, 25).B;
    TCicloInfluencia ciclo(0, 0, "Huerfano");
    int64_t sobrante = -1;
    ASSERT_TRUE(LeerRegistro(*d.Datos, ciclo, bytes, &sobrante));
    EXPECT_EQ(sobrante, 0);
    EXPECT_EQ(ciclo.Identificador(), "Lazo");
    // Positions are kept as read. The diagram has a single line, so 1 and 2 name nothing there,
    // and reading one record does not check them.
    EXPECT_EQ(ciclo.ListaSalen()->Indices(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(ciclo.ListaLlegan()->Indices().empty());
    EXPECT_EQ(ciclo.TipoCiclo(), TTipoInfluencia::tiNegativa);
    EXPECT_EQ(ciclo.Sentido(), TTipoSentido::tsDerecha);
}

TEST(UElementosInfluencia, ClonDeVersionUnoLeeUnNombreDeDieciseisBytes)
{
    TDiagrama d;
    TBytes b;
    b.U8(9);
    // The literal is split in two because a hexadecimal escape takes in as many hex digits as
    // follow, and A to F would be swallowed. One byte plus fifteen letters gives the sixteen.
    const std::string nombre = "\x01" "ABCDEFGHIJKLMNO";  // the version byte starts it
    // Written without a length, unlike the strings that follow it.
    for (char ch : nombre)
        b.U8(uint8_t(ch));
    b.Cadena("def").Cadena("").I32(0).I32(0).I32(1).Ceros(16).I32(0).Ceros(16).Bloque(50, 60, 20, 20);
    TClonInfluencia clon(0, 0, nullptr);
    int64_t sobrante = -1;
    ASSERT_TRUE(LeerRegistro(*d.Datos, clon, b.B, &sobrante));
    EXPECT_EQ(sobrante, 0);
    EXPECT_EQ(clon.Identificador(), nombre);
    EXPECT_EQ(clon.Definicion(), "def");
    EXPECT_EQ(clon.VariablesGraficas().Rct.Left, 50);
}

TEST(UElementosInfluencia, RegistrosCortadosSeRechazan)
{
    TDiagrama d;
    for (IElementoAlmacenable* o : std::initializer_list<IElementoAlmacenable*>{d.A, d.L, d.C}) {
        const std::vector<uint8_t> entero = RegistroEnInfluencias(*d.Datos, *o);
        // For A, 92 bytes long, the cuts fall at 0, 1, 5, 46 and 91: nothing, the type code alone,
        // just after the name, one byte short of the end of the common record, and inside the
        // graphic block.
        for (size_t n : {size_t(0), size_t(1), size_t(5), entero.size() / 2, entero.size() - 1}) {
            SCOPED_TRACE(n);
            std::vector<uint8_t> corto(entero.begin(), entero.begin() + long(n));
            TElementoInfluencia e(0, 0, "x");
            TCicloInfluencia c(0, 0, "x");
            TClonInfluencia k(0, 0, nullptr);
            // The reader must be of the record's own kind, or the type code would be a second
            // reason to refuse. The casts give the three choices one common pointer type.
            IElementoAlmacenable* lector = o == d.A   ? static_cast<IElementoAlmacenable*>(&e)
                                           : o == d.L ? static_cast<IElementoAlmacenable*>(&c)
                                                      : &k;
            EXPECT_FALSE(LeerRegistro(*d.Datos, *lector, corto));
        }
    }
}

// Placing a node on add.
TEST(UElementosInfluencia, AgregarColocaYRenombra)
{
    auto datos = CrearDatosProyectoInfluencia();
    TListaElementosInfluencia& lista = *datos->ListaElementosI();
    auto* a = new TElementoInfluencia(2, 3, "Elemento_1");
    // The constructor already holds a node 5 pixels away from the top and left edges: (2, 3)
    // becomes (5, 5).
    EXPECT_EQ(a->VariablesGraficas().Rct, (TRectangulo{5, 5, 20, 20}));
    lista.Add(a);
    auto* b = new TElementoInfluencia(5, 5, "Elemento_1");
    lista.Add(b);
    auto* c = new TCicloInfluencia(5, 5, "Ciclo_1");
    lista.Add(c);
    // b wants the corner a has and moves 5 both ways; c finds (5, 5) and (10, 10) taken and ends
    // at (15, 15). The corners are what is compared, not the sizes.
    EXPECT_EQ(b->VariablesGraficas().Rct.Left, 10);
    EXPECT_EQ(b->VariablesGraficas().Rct.Top, 10);
    EXPECT_EQ(c->VariablesGraficas().Rct, (TRectangulo{15, 15, 25, 25}));
    EXPECT_EQ(b->Identificador(), "Elemento_2");
    // A clone keeps its element's name, the name its element has when it comes in.
    auto* k = new TClonInfluencia(100, 100, a);
    // Renamed between building the clone and adding it, to show that the name is looked up on Add.
    a->SetIdentificador("Nuevo");
    lista.Add(k);
    EXPECT_EQ(k->Identificador(), "Nuevo");
    EXPECT_EQ(lista.Count(), 4);
}

TEST(UElementosInfluencia, PruebasDeClicYSeleccion)
{
    TDiagrama d;
    TListaElementosInfluencia& lista = *d.Datos->ListaElementosI();
    // A at (40, 40) 20 x 20: its circle, not the rectangle's corner.
    EXPECT_EQ(lista.ElementoClicI(50, 50), d.A);
    EXPECT_EQ(lista.ElementoClicI(41, 41), nullptr);
    EXPECT_EQ(lista.ElementoClicI(60, 50), nullptr);
    // The loop marker's 25 x 25 circle.
    EXPECT_EQ(lista.ElementoClicI(212, 52), d.L);
    // The topmost of two overlapping nodes.
    auto* encima = new TElementoInfluencia(45, 45, "Encima");
    lista.Add(encima);
    // (52, 52) lies in both circles; the node added last wins.
    EXPECT_EQ(lista.ElementoClicI(52, 52), encima);

    EXPECT_EQ(lista.UnicoElementoSeleccionadoI(), nullptr);
    d.A->GetVariablesGraficas().IsSelected = true;
    EXPECT_EQ(lista.UnicoElementoSeleccionadoI(), d.A);
    EXPECT_EQ(lista.UnicoCicloSeleccionadoI(), nullptr);
    d.A->GetVariablesGraficas().IsSelected = false;
    d.L->GetVariablesGraficas().IsSelected = true;
    EXPECT_EQ(lista.UnicoCicloSeleccionadoI(), d.L);
    // With an element selected too, the marker is no longer the single selected node, so the
    // answer is null.
    d.A->GetVariablesGraficas().IsSelected = true;
    EXPECT_EQ(lista.UnicoCicloSeleccionadoI(), nullptr);
}
