#pragma once
// Fixtures of the model tests: a stand-in of the project data, a clone and a submodel, and a
// builder of expected record bytes.

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementosDinamicos.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The two lists a model stream's references point into, as the project data holds them.
class TProyectoPrueba : public TObjeto, public IListasProyecto {
public:
    TListaElementosDinamico* ListaElementos() const override { return FElementos.get(); }
    TListaLineaDinamico* ListaLinea() const override { return FLineas.get(); }

    /// Adds a connection through the list's rule; the list takes it.
    TLineaDinamico* Conectar(TElemento* Origen, TElemento* Destino)
    {
        auto linea = std::make_unique<TLineaDinamico>(Origen, Destino);
        if (FLineas->Add(linea.get()) < 0)
            return nullptr;
        return linea.release();
    }

    std::unique_ptr<TListaElementosDinamico> FElementos =
        std::make_unique<TListaElementosDinamico>();
    std::unique_ptr<TListaLineaDinamico> FLineas = std::make_unique<TListaLineaDinamico>();
};

/// The element and connection lists as a model stream carries them.
struct TModeloGuardado {
    TDatosEnMemoria IndiceE, DatosE, IndiceL, DatosL;

    std::vector<uint8_t> Todo() const
    {
        std::vector<uint8_t> r;
        for (const TDatosEnMemoria* s : {&IndiceE, &DatosE, &IndiceL, &DatosL})
            r.insert(r.end(), s->Datos().begin(), s->Datos().end());
        return r;
    }
};

inline bool GuardarModelo(TProyectoPrueba& P, TModeloGuardado& M)
{
    for (TDatosEnMemoria* s : {&M.IndiceE, &M.DatosE, &M.IndiceL, &M.DatosL})
        s->SetObjetoEspecialAdicional(&P);
    return P.FElementos->Guardar(M.DatosE, M.IndiceE) && P.FLineas->Guardar(M.DatosL, M.IndiceL);
}

/// Loads both lists with the project attached and runs the fix-up pass over them, as the
/// project data does after reading a model stream. False when a reference names nothing.
inline bool CargarModelo(TProyectoPrueba& P, TModeloGuardado& M)
{
    for (TDatosEnMemoria* s : {&M.IndiceE, &M.DatosE, &M.IndiceL, &M.DatosL})
        s->SetObjetoEspecialAdicional(&P);
    int32_t n = 0;
    if (!P.FElementos->Cargar(M.DatosE, M.IndiceE, n) || !P.FLineas->Cargar(M.DatosL, M.IndiceL, n))
        return false;
    for (int i = 0; i < P.FElementos->Count(); ++i)
        if (!P.FElementos->Get(i)->ArreglarPunteros(P))
            return false;
    for (int i = 0; i < P.FLineas->Count(); ++i)
        if (!P.FLineas->Get(i)->ArreglarPunteros(P))
            return false;
    for (int i = 0; i < P.FElementos->Count(); ++i)
        P.FElementos->Get(i)->ListaLlegan()->Compactar();
    return true;
}

/// A clone stand-in: the kind and the Original that the clone class gives.
class TClonPrueba : public TElemento {
public:
    explicit TClonPrueba(TElemento* AOriginal)
        : TElemento(TTipoElemento::Clon, AOriginal ? AOriginal->Identificador() : ""),
          FOriginal(AOriginal)
    {
    }
    TElemento* Original() const override { return FOriginal; }

private:
    TElemento* FOriginal;
};

/// A submodel stand-in: an element with an inner element list.
class TSubmodeloPrueba : public TElemento {
public:
    explicit TSubmodeloPrueba(const std::string& Nombre)
        : TElemento(TTipoElemento::Submodelo, Nombre)
    {
    }
    TListaElementosDinamico* ListaElementos() const override { return FInterna.get(); }

    std::unique_ptr<TListaElementosDinamico> FInterna = std::make_unique<TListaElementosDinamico>();
};

/// Expected bytes of a record, little-endian.
class TBytes {
public:
    TBytes& B(uint8_t v)
    {
        FBytes.push_back(v);
        return *this;
    }
    TBytes& E(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            FBytes.push_back(static_cast<uint8_t>(u >> (8 * k)));
        return *this;
    }
    TBytes& Texto(const std::string& t)
    {
        B(static_cast<uint8_t>(t.size())).B(static_cast<uint8_t>(t.size() >> 8));
        FBytes.insert(FBytes.end(), t.begin(), t.end());
        return *this;
    }
    TBytes& Ceros(int n)
    {
        FBytes.insert(FBytes.end(), static_cast<size_t>(n), 0);
        return *this;
    }
    TBytes& Mas(const std::vector<uint8_t>& v)
    {
        FBytes.insert(FBytes.end(), v.begin(), v.end());
        return *this;
    }
    /// The common record of version 3 with no connections.
    TBytes& Comun(TTipoElemento Tipo, const std::string& Nombre, const std::string& Definicion = "",
                  int32_t Dimension = 1)
    {
        return B(static_cast<uint8_t>(Tipo))
            .B(3)
            .Texto(Nombre)
            .Texto(Definicion)
            .Texto("")
            .E(0)
            .E(0)
            .E(Dimension)
            .Texto("")
            .Ceros(16);
    }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }
    operator std::vector<uint8_t>() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
};
