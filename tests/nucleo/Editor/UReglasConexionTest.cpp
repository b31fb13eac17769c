#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UPuertoMensajes.h"
#include "Editor/UReglasConexion.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class TPuertoGrabador : public IPuertoMensajes {
public:
    int MostrarMensaje(const std::string& Texto, bool) override
    {
        Textos.push_back(Texto);
        return 1;
    }
    void PedirTerminar() override {}
    std::vector<std::string> Textos;
};

/// A small model whose elements are named by the test: Agregar then Conectar, as a stored model
/// would hold them (connections registered at both ends).
class TModelo {
public:
    template <class T, class... A>
    TElemento* Agregar(const std::string& Nombre, A&&... Args)
    {
        auto e = std::make_unique<T>(std::forward<A>(Args)...);
        e->SetIdentificador(Nombre);
        TElemento* p = e.get();
        Elementos.Add(e.release());
        Por[Nombre] = p;
        return p;
    }
    TElemento* Clon(const std::string& Nombre, const std::string& De)
    {
        auto* c = Agregar<TClonDinamico>(Nombre, Por.at(De));
        c->SetIdentificador(De);
        return c;
    }
    void Conectar(const std::string& O, const std::string& D)
    {
        Lineas.Add(new TLineaDinamico(Por.at(O), Por.at(D)));
    }
    TElemento* operator[](const std::string& N) const { return Por.at(N); }

    TListaElementosDinamico Elementos;
    TListaLineaDinamico Lineas;
    std::map<std::string, TElemento*> Por;
};

/// The model every case starts from: A -> B -> C among auxiliaries, a parameter, a table
/// function M fed by Par, an exogenous X, a submodel S, previous values P -> Q and R, a clone
/// CB of B and a clone CA of A.
void ModeloBase(TModelo& M)
{
    M.Agregar<TAuxiliarDinamico>("A", "A");
    M.Agregar<TAuxiliarDinamico>("B", "B");
    M.Agregar<TAuxiliarDinamico>("C", "C");
    M.Agregar<TAuxiliarDinamico>("D", "D");
    M.Agregar<TParametroDinamico>("Par", "Par");
    M.Agregar<TMultiplicadorDinamico>("M", "M");
    M.Agregar<TExogenaDinamico>("X", "X");
    M.Agregar<TSubmodeloDinamico>("S", "S");
    M.Agregar<TValorAnteriorDinamico>("P", "P");
    M.Agregar<TValorAnteriorDinamico>("Q", "Q");
    M.Agregar<TValorAnteriorDinamico>("R", "R");
    M.Clon("CB", "B");
    M.Clon("CA", "A");
    M.Conectar("A", "B");
    M.Conectar("B", "C");
    M.Conectar("Par", "M");
    M.Conectar("P", "Q");
}

class ReglasConexion : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstalarPuertoMensajes(&FPuerto);
        ModeloBase(FModelo);
    }
    void TearDown() override { InstalarPuertoMensajes(nullptr); }

    TPuertoGrabador FPuerto;
    TModelo FModelo;
};

TEST_F(ReglasConexion, CadaReglaConSuMensajeYTexto)
{
    struct TCaso {
        const char* Origen;
        const char* Destino;
        int Codigo; // 0 accepted, -1 refused without a message
        const char* Extra;
    };
    const TCaso casos[] = {
        {"A", "A", -1, ""},
        {"B", "CB", 1027, ""},
        {"CB", "B", 1027, ""},
        {"A", "M", 1019, ""},
        {"C", "P", 0, ""}, // a previous value with no input yet takes one
        {"A", "Par", 1018, ""},
        {"A", "X", 1018, ""},
        {"A", "S", 1018, ""},
        {"A", "CB", 1018, ""},
        {"A", "B", 1021, "Entre A -> B"},
        {"CA", "B", 1021, "Entre A -> B"}, // a clone's relation is its original's
        {"C", "A", 1014, "Entre C -> A"},
        {"C", "CA", 1018, ""},
        {"Q", "P", 1033, "Q -> P"},
        {"R", "P", 0, ""},
        {"C", "D", 0, ""},
        {"D", "A", 0, ""},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.Origen) + " -> " + c.Destino);
        FPuerto.Textos.clear();
        EXPECT_EQ(ValidarConexion(FModelo.Elementos, FModelo[c.Origen], FModelo[c.Destino]),
                  c.Codigo == 0);
        if (c.Codigo > 0) {
            ASSERT_EQ(FPuerto.Textos.size(), 1U);
            EXPECT_EQ(FPuerto.Textos[0], TextoMensaje(c.Codigo) + "\r\n" + c.Extra);
        } else {
            EXPECT_TRUE(FPuerto.Textos.empty());
        }
    }
}

TEST_F(ReglasConexion, UnValorAnteriorRompeElCicloYUnClonRepresentaAlOriginal)
{
    // A -> B -> C: C -> A closes a loop unless B is a previous value.
    TModelo m;
    m.Agregar<TAuxiliarDinamico>("A", "A");
    m.Agregar<TValorAnteriorDinamico>("B", "B");
    m.Agregar<TAuxiliarDinamico>("C", "C");
    m.Conectar("A", "B");
    m.Conectar("B", "C");
    EXPECT_TRUE(ValidarConexion(m.Elementos, m["C"], m["A"]));
    EXPECT_FALSE(BuscarCiclo(m.Elementos, m["C"], m["A"]));

    // A clone of B that already feeds A: A -> B closes the loop through the clone.
    TModelo n;
    n.Agregar<TAuxiliarDinamico>("A", "A");
    n.Agregar<TAuxiliarDinamico>("B", "B");
    n.Clon("CB", "B");
    n.Conectar("CB", "A");
    EXPECT_TRUE(BuscarCiclo(n.Elementos, n["A"], n["B"]));
    FPuerto.Textos.clear();
    EXPECT_FALSE(ValidarConexion(n.Elementos, n["A"], n["B"]));
    ASSERT_EQ(FPuerto.Textos.size(), 1U);
    EXPECT_EQ(FPuerto.Textos[0], TextoMensaje(1014) + "\r\nEntre A -> B");
}

TEST_F(ReglasConexion, UnBucleGuardadoNoCuelgaLasBusquedas)
{
    // A stored model may already hold loops the editor would refuse: the searches end.
    TModelo m;
    m.Agregar<TAuxiliarDinamico>("A", "A");
    m.Agregar<TAuxiliarDinamico>("B", "B");
    m.Agregar<TAuxiliarDinamico>("C", "C");
    m.Conectar("A", "B");
    m.Conectar("B", "A");
    EXPECT_FALSE(BuscarCiclo(m.Elementos, m["C"], m["A"]));
    // R -> P: the backward walk from R finds nothing; P's own loop is not revisited.
    TModelo v;
    v.Agregar<TValorAnteriorDinamico>("P", "P");
    v.Agregar<TValorAnteriorDinamico>("Q", "Q");
    v.Agregar<TValorAnteriorDinamico>("R", "R");
    v.Agregar<TValorAnteriorDinamico>("T", "T");
    v.Conectar("P", "Q");
    v.Conectar("Q", "P");
    v.Conectar("P", "R");
    EXPECT_TRUE(ValidarConexion(v.Elementos, v["R"], v["T"]));
    EXPECT_THROW(BuscarCiclo(m.Elementos, nullptr, m["A"]), TErrorProgramacion);
}

} // namespace
