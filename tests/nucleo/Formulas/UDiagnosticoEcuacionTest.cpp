/*
 * Checks the diagnosis of an element's equation: the reason in words plus the place and length of
 * the faulty stretch. The fixture builds a small model with linked and unlinked elements, and the
 * tests diagnose definition texts handed in apart from the model. The last test passes a diagnosis
 * on to the function that joins equation, reason and position into one text.
 */
#include "Formulas/UDiagnosticoEcuacion.h"

#include "../Editor/ApoyoOrdenes.h"
#include "Comunes/UWin1252.h"

#include <gtest/gtest.h>

namespace {

// C reads A and B through links; Lejos is in the model but not linked to C.
class UDiagnosticoEcuacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        A = P.Elemento(TTipoElemento::Parametro, "A", 100, 100, "1");
        B = P.Elemento(TTipoElemento::Parametro, "B", 100, 200, "2");
        C = P.Elemento(TTipoElemento::Auxiliar, "C", 300, 150, "A+B");
        P.Elemento(TTipoElemento::Parametro, "Lejos", 500, 100, "3");
        P.Enlace(A, C);
        P.Enlace(B, C);
    }
    TDiagnosticoEcuacion De(TElemento* E, const std::string& Definicion)
    {
        // The model's element list lets the diagnosis tell a name that exists but is not linked
        // from one that is unknown.
        return DiagnosticarEcuacion(*E, Definicion, P.Datos->ListaElementos());
    }

    TProyectoOrdenes P;
    TElemento *A = nullptr, *B = nullptr, *C = nullptr;
};

struct CasoDiagnostico {
    const char* Definicion;
    const char* Motivo;  // UTF-8; empty: no fault
    int32_t Posicion, Largo;
};

// Positions count from zero, and -1 with length 0 means no single place: in "A*Lejos+B" the name
// starts at 2 and is 5 long. Faulty rows such as "PI()*A+B" still name A and B, so that an unused
// input is not a second fault.
const CasoDiagnostico kCasos[] = {
    {"A+B", "", -1, 0},
    {"A*PI+B*T-DT", "", -1, 0},
    {"MAX(A,B,1)+RETARDO(A,B)", "", -1, 0},
    {"", "la ecuación está vacía", -1, 0},
    {"A*(B+1", "falta cerrar este paréntesis", 2, 1},
    {"(A*B))", "sobra este paréntesis de cierre", 5, 1},
    {"A*Lejos+B", "\"Lejos\" no es una entrada de este elemento: falta la relación desde Lejos",
     2, 5},
    {"A*Nada+B", "\"Nada\" es un nombre desconocido", 2, 4},
    {"A", "la entrada \"B\" no se usa en la ecuación", -1, 0},
    {"SIN(A,B)", "SIN lleva 1 argumento y aquí tiene 2", 0, 3},
    {"MAX()+A+B", "MAX lleva al menos 1 argumento y aquí tiene 0", 0, 3},
    {"IF(A>B,A)", "IF lleva 3 argumentos y aquí tiene 2", 0, 2},
    {"RETARDO(A)+B", "RETARDO lleva de 2 a 4 argumentos y aquí tiene 1", 0, 7},
    {"MAX(A,,B)", "falta un argumento de MAX", 0, 3},
    {"FOO(A,B)", "\"FOO\" no es una función conocida", 0, 3},
    {"PI()*A+B", "PI no lleva argumentos ni paréntesis", 0, 2},
    {"2x*A+B", "\"2x\" no es un número", 0, 2},
    {"1.5E3*A+B", "", -1, 0},
};

TEST_F(UDiagnosticoEcuacion, CadaFaltaDiceSuMotivoYSuLugar)
{
    for (const CasoDiagnostico& c : kCasos) {
        SCOPED_TRACE(c.Definicion);
        const TDiagnosticoEcuacion d = De(C, c.Definicion);
        EXPECT_EQ(d.Motivo, Utf8AWin1252(c.Motivo));
        EXPECT_EQ(d.Posicion, c.Posicion);
        EXPECT_EQ(d.Largo, c.Largo);
    }
}

TEST_F(UDiagnosticoEcuacion, UnaTablaPideUnaSolaEntradaYSinModeloNoHayRelacionQueFalte)
{
    TElemento* t = P.Elemento(TTipoElemento::Multiplicador, "Tabla", 300, 300, "");
    P.Enlace(A, t);
    P.Enlace(B, t);
    EXPECT_EQ(De(t, "A+B").Motivo, "una tabla necesita exactamente una entrada");
    // Without the element list the same text that gave "falta la relación" falls back to the
    // unknown name.
    EXPECT_EQ(DiagnosticarEcuacion(*C, "A*Lejos+B").Motivo, "\"Lejos\" es un nombre desconocido");
}

TEST_F(UDiagnosticoEcuacion, ElTextoDelErrorLlevaMotivoYPosicionDesdeUno)
{
    EXPECT_EQ(TextoErrorEcuacion("A*(B+1", De(C, "A*(B+1")),
              Utf8AWin1252("A*(B+1\r\nfalta cerrar este paréntesis (posición 3)"));
    // A diagnosis with position -1 gets no "(posición n)" at the end.
    EXPECT_EQ(TextoErrorEcuacion("A", De(C, "A")),
              Utf8AWin1252("A\r\nla entrada \"B\" no se usa en la ecuación"));
    EXPECT_EQ(TextoErrorEcuacion("A+B", De(C, "A+B")), "A+B");
}

}  // namespace
