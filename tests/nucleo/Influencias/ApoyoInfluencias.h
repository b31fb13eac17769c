#pragma once
// Influence diagrams for tests: a project data object with a few nodes and lines, and raw
// records to build streams no writer of ours would make.

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UPuertoPortapapeles.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace apoyo_influencias {

/// The clipboard as a fake: keeps what was written, answers what it holds, refuses when told.
class TPortapapelesPrueba : public IPuertoPortapapeles {
public:
    TPortapapelesPrueba() { InstalarPuertoPortapapeles(this); }
    ~TPortapapelesPrueba() override { InstalarPuertoPortapapeles(nullptr); }
    bool Escribir(const std::string& AFormato, const std::vector<uint8_t>& ADatos,
                  const std::string& ATexto) override
    {
        if (Rechazar)
            return false;
        Formato = AFormato;
        Datos = ADatos;
        Texto = ATexto;
        return true;
    }
    std::optional<std::vector<uint8_t>> Leer(const std::string& AFormato) override
    {
        if (AFormato != Formato)
            return std::nullopt;
        return Datos;
    }
    bool HayDatos(const std::string& AFormato) override { return AFormato == Formato; }

    std::string Formato, Texto;
    std::vector<uint8_t> Datos;
    bool Rechazar = false;
};

/// Bytes written field by field, little-endian, as the stored forms are described.
struct TBytes {
    std::vector<uint8_t> B;
    TBytes& U8(uint8_t V)
    {
        B.push_back(V);
        return *this;
    }
    TBytes& I32(int32_t V)
    {
        for (int i = 0; i < 4; ++i)
            B.push_back(uint8_t(uint32_t(V) >> (8 * i)));
        return *this;
    }
    TBytes& Cadena(const std::string& T)
    {
        B.push_back(uint8_t(T.size()));
        B.push_back(uint8_t(T.size() >> 8));
        B.insert(B.end(), T.begin(), T.end());
        return *this;
    }
    TBytes& Ceros(int N)
    {
        B.insert(B.end(), size_t(N), 0);
        return *this;
    }
    /// The element graphic block of an icon at (X, Y), W x H, Tamano 100, name below,
    /// horizontal, PorDefecto, black, not selected.
    TBytes& Bloque(int32_t X, int32_t Y, int32_t W, int32_t H)
    {
        I32(X).I32(Y).I32(W).I32(H).I32(0);
        U8(0).U8(uint8_t(TLocacion::ln_Abajo)).U8(uint8_t(TOrientacion::on_Horizontal)).U8(1).U8(100);
        return I32(0).Ceros(16);
    }
};

/// A stored item that writes the bytes it was given under a type code.
class TRegistroCrudo : public TElementoAlmacen {
public:
    TRegistroCrudo(int32_t ATipo, std::vector<uint8_t> ABytes) : Tipo(ATipo), Bytes(std::move(ABytes)) {}
    bool Cargar(TDatosEnMemoria&) override { return false; }
    bool Guardar(TDatosEnMemoria& S) override
    {
        S.EscribirPuntero(Bytes.data(), int64_t(Bytes.size()));
        return true;
    }
    int32_t Tipo;
    std::vector<uint8_t> Bytes;
};

/// A list of raw records, each stored under its own type code.
class TListaCruda : public TLista {
public:
    TListaCruda() : TLista(true) {}
    int32_t TipoElemento(TObjeto* Elemento) override
    {
        return static_cast<TRegistroCrudo*>(Elemento)->Tipo;
    }
    void Agregar(int32_t Tipo, std::vector<uint8_t> Bytes)
    {
        Add(new TRegistroCrudo(Tipo, std::move(Bytes)));
    }
};

/// The record Objeto writes in an influence stream of Datos.
inline std::vector<uint8_t> RegistroEnInfluencias(TDatosProyectoInfluencia& Datos,
                                                  IElementoAlmacenable& Objeto)
{
    TListasInfluencia listas(Datos.ListaElementosI(), Datos.ListaLineaInfluencia(),
                             Datos.ListaSectorI());
    TDatosEnMemoria s;
    s.SetObjetoEspecialAdicional(&listas);
    (void)Objeto.Guardar(s);
    return s.Datos();
}

/// The diagram of most tests: element A, loop marker L, a clone of A, a line A -> clone and a
/// sector.
struct TDiagrama {
    std::unique_ptr<TDatosProyectoInfluencia> Datos = CrearDatosProyectoInfluencia();
    TElementoInfluencia* A = nullptr;
    TCicloInfluencia* L = nullptr;
    TClonInfluencia* C = nullptr;
    TLineaInfluencia* Linea = nullptr;
    TSectorInfluencia* Sector = nullptr;

    TDiagrama()
    {
        A = new TElementoInfluencia(40, 40, "A");
        Datos->ListaElementosI()->Add(A);
        L = new TCicloInfluencia(200, 40, "Ciclo_1");
        L->SetTipoCiclo(TTipoInfluencia::tiPositiva);
        L->SetSentido(TTipoSentido::tsIzquierda);
        Datos->ListaElementosI()->Add(L);
        C = new TClonInfluencia(120, 160, A);
        Datos->ListaElementosI()->Add(C);
        Linea = Unir(A, C);
        Linea->SetTipoInfluencia(TTipoInfluencia::tiNegativa);
        Linea->Cambiarretardo(kLineaRetardo);
        Sector = new TSectorInfluencia(300, 300, "Sector_1", TPropiedadesSector{});
        Datos->ListaSectorI()->Add(Sector);
    }

    /// A line from O to D, pressed and released at their centres.
    TLineaInfluencia* Unir(TElemento* O, TElemento* D, const std::string& Tipo = "")
    {
        const TRectangulo& ro = ObtenerVariablesGraficas(O)->Rct;
        const TRectangulo& rd = ObtenerVariablesGraficas(D)->Rct;
        auto* l = new TLineaInfluencia(O, {ro.Left + ro.Right / 2, ro.Top + ro.Bottom / 2}, Tipo);
        l->SetDestino(D, {rd.Left + rd.Right / 2, rd.Top + rd.Bottom / 2});
        Datos->ListaLineaInfluencia()->Add(l);
        l->CalcDraw();
        return l;
    }
};

}  // namespace apoyo_influencias
