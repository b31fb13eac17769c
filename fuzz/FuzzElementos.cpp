// Loads a model's element and connection lists from hostile bytes, runs the fix-up pass, and
// checks that what loads survives save, load, save with the same bytes. The input is three
// 32-bit split points, then the element index, element data, connection index and connection
// data streams back to back.
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementosDinamicos.h"
#include "Traductor/UError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class TProyectoFuzz : public TObjeto, public IListasProyecto {
public:
    TListaElementosDinamico* ListaElementos() const override { return FElementos.get(); }
    TListaLineaDinamico* ListaLinea() const override { return FLineas.get(); }
    std::unique_ptr<TListaElementosDinamico> FElementos =
        std::make_unique<TListaElementosDinamico>();
    std::unique_ptr<TListaLineaDinamico> FLineas = std::make_unique<TListaLineaDinamico>();
};

struct TFlujos {
    TDatosEnMemoria IndiceE, DatosE, IndiceL, DatosL;

    void Adjuntar(TObjeto* Proyecto)
    {
        for (TDatosEnMemoria* s : {&IndiceE, &DatosE, &IndiceL, &DatosL})
            s->SetObjetoEspecialAdicional(Proyecto);
    }
    std::vector<uint8_t> Todo() const
    {
        std::vector<uint8_t> r;
        for (const TDatosEnMemoria* s : {&IndiceE, &DatosE, &IndiceL, &DatosL})
            r.insert(r.end(), s->Datos().begin(), s->Datos().end());
        return r;
    }
};

/// Loads and fixes up as the project data does; false when the model does not load.
bool Cargar(TProyectoFuzz& P, TFlujos& F)
{
    F.Adjuntar(&P);
    int32_t n = 0;
    try {
        if (!P.FElementos->Cargar(F.DatosE, F.IndiceE, n) ||
            !P.FLineas->Cargar(F.DatosL, F.IndiceL, n))
            return false;
    } catch (const TErrorFis&) {
        return false;
    }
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

bool Guardar(TProyectoFuzz& P, TFlujos& F)
{
    F.Adjuntar(&P);
    return P.FElementos->Guardar(F.DatosE, F.IndiceE) && P.FLineas->Guardar(F.DatosL, F.IndiceL);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano)
{
    if (Tamano < 12)
        return 0;
    uint32_t cortes[3];
    std::memcpy(cortes, Datos, 12);
    const uint8_t* p = Datos + 12;
    size_t resto = Tamano - 12;
    TFlujos entrada;
    TDatosEnMemoria* flujos[] = {&entrada.IndiceE, &entrada.DatosE, &entrada.IndiceL};
    for (int i = 0; i < 3; ++i) {
        const size_t largo = cortes[i] % (resto + 1);
        flujos[i]->EscribirPuntero(p, static_cast<int64_t>(largo));
        p += largo;
        resto -= largo;
    }
    entrada.DatosL.EscribirPuntero(p, static_cast<int64_t>(resto));

    // Without project data attached, the element list alone.
    {
        TDatosEnMemoria indice, datos;
        indice.EscribirPuntero(entrada.IndiceE.Datos().data(), entrada.IndiceE.Size());
        datos.EscribirPuntero(entrada.DatosE.Datos().data(), entrada.DatosE.Size());
        TListaElementosDinamico lista;
        int32_t n = 0;
        try {
            if (lista.Cargar(datos, indice, n)) {
                TDatosEnMemoria d2, i2;
                (void)lista.Guardar(d2, i2);
            }
        } catch (const TErrorFis&) {
        }
    }

    TProyectoFuzz primero;
    if (!Cargar(primero, entrada))
        return 0;
    TFlujos guardado;
    if (!Guardar(primero, guardado))
        __builtin_trap();
    TProyectoFuzz segundo;
    if (!Cargar(segundo, guardado))
        __builtin_trap();
    TFlujos otra;
    if (!Guardar(segundo, otra) || otra.Todo() != guardado.Todo())
        __builtin_trap();
    return 0;
}
