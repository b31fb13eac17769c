#include "Editor/UOrden.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicos.h"
#include "Comunes/UEscenarios.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/ULinea.h"

int TListaOrdenes::Add(std::unique_ptr<TOrden> Orden)
{
    FOrdenes.push_back(std::move(Orden));
    return Count() - 1;
}

std::unique_ptr<TOrden> TListaOrdenes::Extraer(int Index)
{
    auto orden = std::move(FOrdenes.at(static_cast<size_t>(Index)));
    FOrdenes.erase(FOrdenes.begin() + Index);
    return orden;
}

void TOrdenGrupo::Agregar(std::unique_ptr<TOrden> Orden)
{
    if (Orden && ComoDeshacer(Orden.get()))
        FOrdenes.push_back(std::move(Orden));
}

void TOrdenGrupo::EjecutarOrden()
{
    for (auto& orden : FOrdenes)
        orden->EjecutarOrden();
    SetEjecutada(true);
}

void TOrdenGrupo::DeshacerOrden()
{
    for (auto i = FOrdenes.rbegin(); i != FOrdenes.rend(); ++i)
        ComoDeshacer(i->get())->DeshacerOrden();
}

TObjetosSacados::TObjetosSacados() = default;
TObjetosSacados::~TObjetosSacados() { Clear(); }
TObjetosSacados::TObjetosSacados(TObjetosSacados&&) noexcept = default;
TObjetosSacados& TObjetosSacados::operator=(TObjetosSacados&&) noexcept = default;

void TObjetosSacados::Clear()
{
    ItemsEscenario.clear();
    // Links before the elements they name, the last taken out first.
    while (!Objetos.empty())
        Objetos.pop_back();
}

namespace {

void QuitarDeLista(TListaConecciones* Lista, TLineaDinamico* Linea)
{
    if (Lista)
        while (Lista->Remove(Linea) >= 0) {
        }
}

void Deseleccionar(TObjeto* Objeto)
{
    if (auto* g = dynamic_cast<IPropiedadesGraficas*>(Objeto))
        g->GetVariablesGraficas().IsSelected = false;
}

void SoltarOrigen(TFlujoDinamico& Flujo)
{
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetOrigen(nullptr, f->Canal().POrig);
    else
        Flujo.SetOrigen(nullptr);
}

void SoltarDestino(TFlujoDinamico& Flujo)
{
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetDestino(nullptr, f->Canal().PDest);
    else
        Flujo.SetDestino(nullptr);
}

void UnirOrigen(TFlujoDinamico& Flujo, TElemento* Nivel)
{
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetOrigen(Nivel, f->Canal().POrig);
    else
        Flujo.SetOrigen(Nivel);
}

void UnirDestino(TFlujoDinamico& Flujo, TElemento* Nivel)
{
    if (auto* f = dynamic_cast<TFlujo*>(&Flujo))
        f->SetDestino(Nivel, f->Canal().PDest);
    else
        Flujo.SetDestino(Nivel);
}

void SacarItemsEscenario(TElemento* Elemento, TDatosProyecto& Datos, TObjetosSacados& Sacados)
{
    TListaEscenarios* escenarios = Datos.ListaEscenarios();
    if (!escenarios || !Elemento->EstaEnEscenario())
        return;
    for (int i = 0; i < escenarios->Count(); ++i) {
        TEscenario* esc = escenarios->Get(i);
        for (int j = esc->Count() - 1; j >= 0; --j) {
            if (esc->Get(j) && esc->Get(j)->Elemento() == Elemento) {
                auto objeto = esc->Extraer(j);
                std::unique_ptr<TItemEsc> item(static_cast<TItemEsc*>(objeto.release()));
                Sacados.ItemsEscenario.push_back({esc->Nombre(), j, std::move(item)});
            }
        }
    }
}

} // namespace

std::unique_ptr<TLineaDinamico> SacarLinea(TLineaDinamico* Linea, TDatosProyecto& Datos)
{
    TListaLineaDinamico* lineas = Datos.ListaLinea();
    const int indice = lineas && Linea ? lineas->IndexOf(Linea) : -1;
    if (indice < 0)
        return nullptr;
    if (auto* l = dynamic_cast<TLinea*>(Linea))
        l->SetSelected(false);
    if (Linea->Origen())
        QuitarDeLista(Linea->Origen()->ListaSalen(), Linea);
    if (Linea->Destino())
        QuitarDeLista(Linea->Destino()->ListaLlegan(), Linea);
    auto objeto = lineas->Extraer(indice);
    return std::unique_ptr<TLineaDinamico>(static_cast<TLineaDinamico*>(objeto.release()));
}

void SacarElemento(TElemento* Elemento, TDatosProyecto& Datos, TObjetosSacados& Sacados)
{
    TListaElementosDinamico* elementos = Datos.ListaElementos();
    if (!elementos || !Elemento || elementos->IndexOf(Elemento) < 0)
        return;
    if (!Elemento->Original() && Elemento->Tipo() != TTipoElemento::Clon &&
        Elemento->Tipo() != TTipoElemento::Submodelo)
        for (int i = elementos->Count() - 1; i >= 0; --i)
            if (i < elementos->Count() && elementos->Get(i)->Original() == Elemento)
                SacarElemento(elementos->Get(i), Datos, Sacados);
    if (TElemento* salida = Elemento->FlujoSalidaRetardo())
        SacarElemento(salida, Datos, Sacados);
    if (auto* nivel = dynamic_cast<TNivelDinamico*>(Elemento)) {
        for (int i = nivel->FlujosSalen().Count() - 1; i >= 0; --i)
            if (auto* f = dynamic_cast<TFlujoDinamico*>(nivel->FlujosSalen().Get(i)))
                SoltarOrigen(*f);
        for (int i = nivel->FlujosLlegan().Count() - 1; i >= 0; --i)
            if (auto* f = dynamic_cast<TFlujoDinamico*>(nivel->FlujosLlegan().Get(i)))
                SoltarDestino(*f);
    }
    if (auto* flujo = dynamic_cast<TFlujoDinamico*>(Elemento)) {
        if (TNubeDinamico* canal = flujo->Canal()) {
            if (auto* o = dynamic_cast<TNivelDinamico*>(canal->Origen()))
                o->DelOrigFlow(flujo);
            if (auto* d = dynamic_cast<TNivelDinamico*>(canal->Destino()))
                d->DelDestFlow(flujo);
            Deseleccionar(canal);
        }
    }
    for (TListaConecciones* lista : {Elemento->ListaLlegan(), Elemento->ListaSalen()}) {
        if (!lista)
            continue;
        for (int i = lista->Count() - 1; i >= 0; --i) {
            if (i >= lista->Count())
                continue;
            if (auto linea = SacarLinea(lista->Get(i), Datos))
                Sacados.Objetos.push_back(std::move(linea));
        }
    }
    auto objeto = elementos->Extraer(elementos->IndexOf(Elemento));
    SacarItemsEscenario(Elemento, Datos, Sacados);
    Sacados.Objetos.push_back(std::move(objeto));
}

void Reponer(TObjetosSacados& Sacados, TDatosProyecto& Datos)
{
    std::vector<std::unique_ptr<TObjeto>> objetos = std::move(Sacados.Objetos);
    Sacados.Objetos.clear();
    for (auto& objeto : objetos) {
        auto* linea = dynamic_cast<TLineaDinamico*>(objeto.get());
        if (!linea)
            continue;
        if (auto* l = dynamic_cast<TLinea*>(linea))
            l->SetSelected(true);
        if (Datos.ListaLinea()->Add(linea) >= 0)
            (void)objeto.release();
    }
    for (auto& objeto : objetos) {
        if (!objeto)
            continue;
        if (dynamic_cast<TSector*>(objeto.get())) {
            Datos.ListaSector()->Add(objeto.release());
            continue;
        }
        auto* elemento = dynamic_cast<TElemento*>(objeto.get());
        // Clones go back last: one back already holds its original's name, which would make
        // the list rename the original.
        if (!elemento || elemento->Original())
            continue;
        Datos.ListaElementos()->Add(objeto.release());
        if (auto* flujo = dynamic_cast<TFlujoDinamico*>(elemento))
            if (TNubeDinamico* canal = flujo->Canal()) {
                if (auto* o = dynamic_cast<TNivelDinamico*>(canal->Origen()))
                    o->InsOrigFlow(flujo);
                if (auto* d = dynamic_cast<TNivelDinamico*>(canal->Destino()))
                    d->InsDestFlow(flujo);
            }
        if (auto* nivel = dynamic_cast<TNivelDinamico*>(elemento)) {
            for (int i = 0; i < nivel->FlujosLlegan().Count(); ++i)
                if (auto* f = dynamic_cast<TFlujoDinamico*>(nivel->FlujosLlegan().Get(i)))
                    UnirDestino(*f, nivel);
            for (int i = 0; i < nivel->FlujosSalen().Count(); ++i)
                if (auto* f = dynamic_cast<TFlujoDinamico*>(nivel->FlujosSalen().Get(i)))
                    UnirOrigen(*f, nivel);
        }
    }
    for (auto& objeto : objetos)
        if (auto* clon = dynamic_cast<TElemento*>(objeto.get()); clon && clon->Original())
            Datos.ListaElementos()->Add(objeto.release());
    // A link that could not go back (an end missing) stays with nobody: free it.
    objetos.clear();
    TListaEscenarios* escenarios = Datos.ListaEscenarios();
    for (auto it = Sacados.ItemsEscenario.rbegin(); it != Sacados.ItemsEscenario.rend(); ++it) {
        TEscenario* esc = escenarios ? escenarios->IsIn(it->Escenario) : nullptr;
        if (!esc || !it->Item)
            continue;
        const int donde = std::min(it->Indice, esc->Count());
        esc->Insert(donde, it->Item.release());
    }
    Sacados.ItemsEscenario.clear();
}
