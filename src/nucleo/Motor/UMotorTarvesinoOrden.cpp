// The evaluation order of a model.
//
// Hard needs are the incoming connections: an element is evaluated after the elements its
// equation reads. Levels never wait for their flows: a level integrates the flow values of the
// previous step, so every level is evaluated before the flows attached to it (and a material
// delay after the levels its output flows fill, which read its output rate of the previous step).
// Those are soft needs: they keep material conserved and give way, one element at a time, only
// where a level's initial value depends on one of its own flows.

#include "Motor/UMotorTarvesino.h"

#include "Comunes/UElementosDinamicos.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Deeper nests of submodels or chains of clones are damaged models.
constexpr int kProfundidadMaxima = 100;

bool EsFlujo(const TElemento& E)
{
    return E.Tipo() == TTipoElemento::Flujo || E.Tipo() == TTipoElemento::FlujoOutRM;
}

// The element a connection's origin stands for: a clone stands for what it clones.
const TElemento* Resuelto(const TElemento* Origen)
{
    for (int i = 0; i < kProfundidadMaxima && Origen && Origen->Tipo() == TTipoElemento::Clon; ++i)
        Origen = Origen->Original();
    return Origen;
}

void Recorrer(const TListaElementosDinamico& Lista, std::vector<TElemento*>& Pendientes,
              int Profundidad)
{
    if (Profundidad > kProfundidadMaxima)
        return;
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        if (e == nullptr || e->Tipo() == TTipoElemento::Clon)
            continue;
        if (e->Tipo() == TTipoElemento::Submodelo) {
            if (const TListaElementosDinamico* interna = e->ListaElementos())
                Recorrer(*interna, Pendientes, Profundidad + 1);
            continue;
        }
        Pendientes.push_back(e);
    }
}

std::vector<const TElemento*> ElementosDe(const TColeccion& Flujos)
{
    std::vector<const TElemento*> r;
    for (int i = 0; i < Flujos.Count(); ++i)
        if (const auto* f = dynamic_cast<const TElemento*>(Flujos.Get(i)))
            r.push_back(f);
    return r;
}

class TOrdenador {
public:
    explicit TOrdenador(const TListaElementosDinamico& Elementos)
    {
        Recorrer(Elementos, FPendientes, 0);
        FEnRecorrido.insert(FPendientes.begin(), FPendientes.end());
        CalcularNecesidadesBlandas();
    }

    bool Ordenar(std::vector<TElemento*>& Orden)
    {
        bool exito = ValoresAnteriores();
        if (exito) {
            Fuentes();
            exito = Pasadas();
        }
        Orden = std::move(FOrden);
        return exito;
    }

private:
    void Agregar(TElemento* E)
    {
        FOrden.push_back(E);
        FOrdenados.insert(E);
    }
    void QuitarOrdenados()
    {
        std::erase_if(FPendientes, [this](TElemento* e) { return FOrdenados.count(e) > 0; });
    }

    // Every level before its flows; a material delay after the levels its output flows fill.
    void CalcularNecesidadesBlandas()
    {
        std::unordered_map<const TElemento*, std::vector<const TElemento*>> destinos;
        std::vector<const TNivelDinamico*> niveles;
        for (const TElemento* e : FPendientes)
            if (const auto* nivel = dynamic_cast<const TNivelDinamico*>(e)) {
                niveles.push_back(nivel);
                for (const TElemento* f : ElementosDe(nivel->FlujosLlegan())) {
                    FBlandas[f].push_back(nivel);
                    destinos[f].push_back(nivel);
                }
                for (const TElemento* f : ElementosDe(nivel->FlujosSalen()))
                    FBlandas[f].push_back(nivel);
            }
        for (const TNivelDinamico* nivel : niveles) {
            if (nivel->Tipo() != TTipoElemento::RetardoMaterial)
                continue;
            for (const TElemento* f : ElementosDe(nivel->FlujosSalen()))
                if (f->Tipo() == TTipoElemento::FlujoOutRM)
                    for (const TElemento* destino : destinos[f])
                        if (destino != nivel)
                            FBlandas[nivel].push_back(destino);
        }
    }

    bool TieneEntradas(const TElemento& E) const
    {
        if (const TListaConecciones* llegan = E.ListaLlegan())
            for (int i = 0; i < llegan->Count(); ++i)
                if (const TLineaDinamico* l = llegan->Get(i); l && l->Origen())
                    return true;
        return false;
    }

    bool Listo(const TElemento* Origen) const
    {
        const TElemento* r = Resuelto(Origen);
        // A submodel is read through its elements, and what lies outside the model cannot be
        // waited for.
        if (r == nullptr || r->Tipo() == TTipoElemento::Submodelo || !FEnRecorrido.count(r))
            return true;
        return FOrdenados.count(r) > 0;
    }

    bool NecesidadesDuras(const TElemento& E) const
    {
        if (const TListaConecciones* llegan = E.ListaLlegan())
            for (int i = 0; i < llegan->Count(); ++i)
                if (const TLineaDinamico* l = llegan->Get(i);
                    l && l->Origen() && !Listo(l->Origen()))
                    return false;
        return true;
    }

    bool NecesidadesBlandas(const TElemento& E) const
    {
        const auto b = FBlandas.find(&E);
        if (b == FBlandas.end())
            return true;
        return std::all_of(b->second.begin(), b->second.end(),
                           [this](const TElemento* n) { return Listo(n); });
    }

    // A previous value comes before the previous value it reads, so that it reads the value
    // of the step before. A ring of them, or one that reads itself, cannot be ordered.
    bool ValoresAnteriores()
    {
        std::vector<TElemento*> previos;
        for (TElemento* e : FPendientes)
            if (e->Tipo() == TTipoElemento::Valor_Anterior)
                previos.push_back(e);
        while (!previos.empty()) {
            bool alguno = false;
            for (TElemento* e : previos) {
                const TElemento* primero = nullptr;
                if (const TListaConecciones* llegan = e->ListaLlegan())
                    for (int i = 0; i < llegan->Count() && primero == nullptr; ++i)
                        if (const TLineaDinamico* l = llegan->Get(i); l && l->Origen())
                            primero = Resuelto(l->Origen());
                if (primero == nullptr || primero->Tipo() != TTipoElemento::Valor_Anterior ||
                    FOrdenados.count(primero) > 0) {
                    Agregar(e);
                    alguno = true;
                }
            }
            if (!alguno)
                return false;
            std::erase_if(previos, [this](TElemento* e) { return FOrdenados.count(e) > 0; });
        }
        std::reverse(FOrden.begin(), FOrden.end());
        QuitarOrdenados();
        return true;
    }

    void Fuentes()
    {
        for (TElemento* e : FPendientes)
            if (!EsFlujo(*e) && !TieneEntradas(*e) && NecesidadesBlandas(*e))
                Agregar(e);
        QuitarOrdenados();
    }

    bool Pasadas()
    {
        while (!FPendientes.empty()) {
            bool alguno = false;
            for (TElemento* e : FPendientes)
                if (NecesidadesDuras(*e) && NecesidadesBlandas(*e)) {
                    Agregar(e);
                    alguno = true;
                }
            if (!alguno) {
                // Only soft needs hold the rest: the first that its connections allow goes.
                const auto e = std::find_if(FPendientes.begin(), FPendientes.end(),
                                            [this](TElemento* p) { return NecesidadesDuras(*p); });
                if (e == FPendientes.end())
                    return false;
                Agregar(*e);
            }
            QuitarOrdenados();
        }
        return true;
    }

    std::vector<TElemento*> FPendientes;
    std::unordered_set<const TElemento*> FEnRecorrido;
    std::unordered_set<const TElemento*> FOrdenados;
    std::unordered_map<const TElemento*, std::vector<const TElemento*>> FBlandas;
    std::vector<TElemento*> FOrden;
};

} // namespace

bool CalcularOrdenEvaluacion(const TListaElementosDinamico& Elementos,
                             std::vector<TElemento*>& Orden)
{
    return TOrdenador(Elementos).Ordenar(Orden);
}
