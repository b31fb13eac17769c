// The connection list, the element list with its factory, names, sort and renaming.
#include "Comunes/UElementosDinamicos.h"

#include "Comunes/UConversionRapida.h"
#include "Comunes/UCreadorDinamico.h"
#include "Comunes/UErrorProgramacion.h"
#include "Traductor/UError.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>
#include <utility>

// ---------------------------------------------------------------------------------------------
// TListaLineaDinamico

TLineaDinamico* TListaLineaDinamico::Get(int Index) const
{
    auto* linea = dynamic_cast<TLineaDinamico*>(TColeccion::Get(Index));
    Asegurar(linea != nullptr, "Error Programacion: la lista de conexiones guarda otro objeto");
    return linea;
}

int TListaLineaDinamico::Add(TLineaDinamico* Linea)
{
    if (!Linea || !Linea->Origen() || !Linea->Destino())
        return -1;
    if (Contiene(Linea))
        return IndexOf(Linea);
    TListaConecciones* salen = Linea->Origen()->ListaSalen();
    if (salen && !salen->Contiene(Linea))
        Linea->Origen()->InsOrigLine(Linea);
    TListaConecciones* llegan = Linea->Destino()->ListaLlegan();
    if (llegan && !llegan->Contiene(Linea))
        Linea->Destino()->InsDestLine(Linea);
    return TColeccion::Add(Linea);
}

int TListaLineaDinamico::SoloAgregar(TLineaDinamico* Linea)
{
    Asegurar(Linea != nullptr, "Error Programacion: conexion nula");
    if (Contiene(Linea))
        return IndexOf(Linea);
    return TColeccion::Add(Linea);
}

std::unique_ptr<TObjeto> TListaLineaDinamico::CargarElemento(int32_t, TDatosEnMemoria& S)
{
    auto linea = std::make_unique<TLineaDinamico>();
    if (!linea->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return linea;
}

std::unique_ptr<TLineaDinamico> TListaLineaDinamico::CargarElementoTrv20(TDatosEnMemoria&)
{
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TIndiceNombres

bool TIndiceNombres::Agregar(TElemento& Elemento)
{
    const std::string& nombre = Elemento.Identificador();
    const uint64_t clave = ClaveSinMayusculas(nombre);
    // Four times the room, not twice: a model built one element at a time files its names
    // again a third as often, each time from a table that has left the cache.
    if (2 * (FTabla.Usadas() + 1) > FTabla.Largo())
        FTabla.Reservar(2 * (FTabla.Usadas() + 1));
    TCasilla& c = FTabla.Lugar(clave, [&](const TCasilla& s) {
        return s.Clave == clave && IgualesSinMayusculas(s.Elemento->Identificador(), nombre);
    });
    if (!c.Libre())
        return false;
    c = {clave, &Elemento};
    FTabla.Ocupada();
    return true;
}

TElemento* TIndiceNombres::Buscar(std::string_view Nombre) const
{
    const uint64_t clave = ClaveSinMayusculas(Nombre);
    const TCasilla* c = FTabla.Buscar(clave, [&](const TCasilla& s) {
        return s.Clave == clave && IgualesSinMayusculas(s.Elemento->Identificador(), Nombre);
    });
    return c != nullptr ? c->Elemento : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TListaElementosDinamico

TElemento* TListaElementosDinamico::Get(int Index) const
{
    // Asked of every element by every hit test and walk of the diagram: by class, not by name.
    auto* elemento = ConvertirRapido<TElemento>(TColeccion::Get(Index));
    Asegurar(elemento != nullptr, "Error Programacion: la lista de elementos guarda otro objeto");
    return elemento;
}

static std::atomic<uint64_t> gVersionNombres{0};

uint64_t VersionNombres()
{
    return gVersionNombres.load(std::memory_order_acquire);
}

void NombresCambiados()
{
    gVersionNombres.fetch_add(1, std::memory_order_acq_rel);
}

void TListaElementosDinamico::IndexarAgregado(TElemento& Item)
{
    if (Item.Tipo() == TTipoElemento::Submodelo || Item.ListaElementos() != nullptr)
        FConSubmodelo = true;
    if (Item.Tipo() == TTipoElemento::Clon)
        FConClones = true;
    if (!FNombres.Agregar(Item))
        FDuplicados.Insertar(&Item);
}

bool TListaElementosDinamico::Indexado(const TElemento& Elemento) const
{
    return FNombres.Buscar(Elemento.Identificador()) == &Elemento ||
           FDuplicados.Contiene(&Elemento);
}

bool TListaElementosDinamico::IndiceNombresVigente()
{
    if (!FIndiceValido || FVersionNombres != VersionNombres()) {
        FVersionNombres = VersionNombres();
        FNombres.Vaciar();
        FDuplicados.Vaciar();
        FConSubmodelo = false;
        FConClones = false;
        FPrimerLibre.fill(1);
        FNombres.Reservar(static_cast<size_t>(Count()));
        for (int i = 0; i < Count(); ++i)
            IndexarAgregado(*Get(i));
        FIndiceValido = true;
    }
    return !FConSubmodelo;
}

void TListaElementosDinamico::Reservar(size_t Cuantos)
{
    TLista::Reservar(Cuantos);
    // Building the index again keeps the room.
    FNombres.Reservar(Cuantos);
}

int TListaElementosDinamico::Add(TObjeto* Item)
{
    auto* elemento = dynamic_cast<TElemento*>(Item);
    Asegurar(elemento != nullptr, "Error Programacion: solo se agregan elementos");
    // Adding an item twice would free it twice; what a stream yields is new, and loading
    // builds no index.
    if (!FCargando) {
        (void)IndiceNombresVigente();
        if (Indexado(*elemento))
            return IndexOf(elemento);
    }
    RenombrarSiRepetido(elemento);
    // A rename on the way leaves the index to be built again.
    const bool seguir = !FCargando && FIndiceValido && FVersionNombres == VersionNombres();
    const int indice = TColeccion::Add(elemento);
    if (seguir) {
        IndexarAgregado(*elemento);
        FIndiceValido = true;
    }
    return indice;
}

void TListaElementosDinamico::RenombrarSiRepetido(TElemento* Elemento)
{
    if (FCargando || Elemento->Tipo() == TTipoElemento::Clon)
        return;
    if (!ElementoConNombre(Elemento->Identificador()))
        return;
    const uint64_t antes = VersionNombres();
    const bool indiceAlDia =
        FIndiceValido && FVersionNombres == antes && !Indexado(*Elemento);
    RenombrarElemento(*this, nullptr, *Elemento, NuevoNombre(Elemento->Tipo()));
    // Only the element coming in changed its name (no clone of it here did, nothing else
    // anywhere meanwhile): what the index holds is still right, and pasting thousands of
    // copies of one element does not build it again at each.
    if (indiceAlDia && VersionNombres() == antes + 1)
        FVersionNombres = antes + 1;
}

int32_t TListaElementosDinamico::TipoElemento(TObjeto* Elemento)
{
    const auto* e = dynamic_cast<const TElemento*>(Elemento);
    return e ? static_cast<int32_t>(e->Tipo()) : 0;
}

std::unique_ptr<TObjeto> TListaElementosDinamico::CargarElemento(int32_t Tipo, TDatosEnMemoria& S)
{
    // The record names the element. A kind with no element here fails the read: leaving it
    // out would lose it, and whatever points at it, at the next save.
    std::unique_ptr<TElemento> elemento =
        TCreadorElementosDinamicos::ElementoDeTipo(Tipo, "Huerfano");
    if (!elemento)
        throw TCreadorElementosDinamicos::ErrorTipoNoLeido(Tipo);
    if (!elemento->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return elemento;
}

bool TListaElementosDinamico::Cargar(TDatosEnMemoria& S, TDatosEnMemoria& Indice, int32_t& NoItems)
{
    struct TBandera {
        bool& Valor;
        explicit TBandera(bool& V) : Valor(V) { Valor = true; }
        ~TBandera() { Valor = false; }
    } cargando(FCargando);
    return TLista::Cargar(S, Indice, NoItems);
}

std::unique_ptr<TElemento> TListaElementosDinamico::CargarElementoTrv20(TDatosEnMemoria&)
{
    return nullptr;
}

TElemento* TListaElementosDinamico::ElementoConNombre(const std::string& CualNombre,
                                                      const TElemento* SubModeloExcepcion) const
{
    if (SubModeloExcepcion == nullptr && FIndiceValido && !FConSubmodelo &&
        FVersionNombres == VersionNombres()) {
        return FNombres.Buscar(CualNombre);
    }
    for (int i = 0; i < Count(); ++i) {
        TElemento* e = Get(i);
        if (e != SubModeloExcepcion)
            if (const TListaElementosDinamico* interna = e->ListaElementos())
                if (interna->ElementoConNombre(CualNombre, SubModeloExcepcion))
                    return e;
        if (MismoNombre(e->Identificador(), CualNombre))
            return e;
    }
    return nullptr;
}

int32_t TListaElementosDinamico::DimensionDeElemento(const std::string& Elemento) const
{
    const TElemento* e = ElementoConNombre(Elemento);
    return e ? e->Dimension() : 0;
}

/// Every name ElementoConNombre would find, in capitals a-z.
static void JuntarNombres(const TListaElementosDinamico& Lista,
                          std::unordered_set<std::string>& Nombres)
{
    for (int i = 0; i < Lista.Count(); ++i) {
        const TElemento* e = Lista.Get(i);
        if (const TListaElementosDinamico* interna = e->ListaElementos())
            JuntarNombres(*interna, Nombres);
        Nombres.insert(MayusculasAZ(e->Identificador()));
    }
}

std::string TListaElementosDinamico::NuevoNombre(TTipoElemento Tipo) const
{
    const std::string prefijo = PrefijoNombreElemento(Tipo);
    if (FIndiceValido && !FConSubmodelo && FVersionNombres == VersionNombres()) {
        // The same test as EsNombreValido through the index, from the first number not known
        // to be taken.
        int64_t& primero = FPrimerLibre[static_cast<size_t>(Tipo)];
        primero = std::max<int64_t>(primero, 1);
        for (int64_t n = primero;; ++n) {
            std::string nombre = prefijo + std::to_string(n);
            const bool tomado = FNombres.Buscar(nombre) != nullptr;
            if (tomado && n == primero)
                ++primero;
            if (!tomado && EsIdentificadorValido(nombre) && !EsNombreReservado(nombre))
                return nombre;
        }
    }
    // The same test as EsNombreValido, with the names gathered once: a large model would
    // otherwise walk the whole list for every number tried.
    std::unordered_set<std::string> tomados;
    JuntarNombres(*this, tomados);
    for (int64_t n = 1;; ++n) {
        std::string nombre = prefijo + std::to_string(n);
        if (EsIdentificadorValido(nombre) && !tomados.count(MayusculasAZ(nombre)) &&
            !EsNombreReservado(nombre))
            return nombre;
    }
}

std::vector<std::string> TListaElementosDinamico::ObtenerListaElementos(bool SoloTrayectorias) const
{
    std::vector<std::string> nombres;
    nombres.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        const TElemento* e = Get(i);
        if (SoloTrayectorias &&
            (e->Tipo() == TTipoElemento::Submodelo || e->Tipo() == TTipoElemento::Clon))
            continue;
        nombres.push_back(e->Identificador());
    }
    return nombres;
}

void TListaElementosDinamico::Ordenar()
{
    if (!FPermitirOrdenar || Count() < 2)
        return;
    std::vector<TElemento*> orden;
    orden.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        orden.push_back(Get(i));
    // This exchange order decides where an element and its clones, which share a name, end up.
    const size_t n = orden.size();
    bool cambio = false;
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (orden[j]->Identificador() < orden[i]->Identificador()) {
                std::swap(orden[i], orden[j]);
                cambio = true;
            }
    if (!cambio)
        return;
    // The entries are taken out and put back in the new order; the list owns them throughout.
    for (int i = Count() - 1; i >= 0; --i)
        (void)Extraer(i).release();
    for (TElemento* e : orden)
        Insert(Count(), e);
}

void TListaElementosDinamico::FreeFlows(TNivelDinamico& Nivel)
{
    TColeccion& llegan = Nivel.FlujosLlegan();
    for (int i = llegan.Count() - 1; i >= 0; --i) {
        auto* flujo = dynamic_cast<TFlujoDinamico*>(llegan.Get(i));
        TNubeDinamico* canal = flujo ? flujo->Canal() : nullptr;
        if (!canal || !canal->Origen())
            continue;
        if (auto* origen = dynamic_cast<TNivelDinamico*>(canal->Origen()))
            origen->DelOrigFlow(flujo);
        flujo->TFlujoDinamico::SetOrigen(nullptr);
    }
    TColeccion& salen = Nivel.FlujosSalen();
    for (int i = salen.Count() - 1; i >= 0; --i) {
        auto* flujo = dynamic_cast<TFlujoDinamico*>(salen.Get(i));
        TNubeDinamico* canal = flujo ? flujo->Canal() : nullptr;
        if (!canal || !canal->Destino())
            continue;
        if (auto* destino = dynamic_cast<TNivelDinamico*>(canal->Destino()))
            destino->DelDestFlow(flujo);
        flujo->SetDestino(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Renaming

/// Step 2 of renaming for the connections of Fuente: the scenario contents of what Elemento
/// feeds, then the definition of what Fuente feeds.
static void ReescribirAlimentados(const TElemento& Elemento, const TElemento& Fuente,
                                  IContenidosEscenarios* Escenarios, const std::string& Viejo,
                                  const std::string& Nuevo)
{
    const auto regla = [&](const std::string& t) {
        return ReemplazarNombreEnTexto(t, Viejo, Nuevo);
    };
    const TListaConecciones* salen = Fuente.ListaSalen();
    const TListaConecciones* propias = Elemento.ListaSalen();
    for (int c = 0; salen && c < salen->Count(); ++c) {
        if (Escenarios && propias)
            for (int d = 0; d < propias->Count(); ++d)
                if (const TLineaDinamico* ld = propias->Get(d); ld && ld->Destino())
                    Escenarios->ReescribirContenidos(ld->Destino(), regla);
        const TLineaDinamico* lc = salen->Get(c);
        if (TElemento* destino = lc ? lc->Destino() : nullptr)
            destino->SetDefinicion(regla(destino->Definicion()));
    }
}

void RenombrarElemento(const TListaElementosDinamico& Lista, IContenidosEscenarios* Escenarios,
                       TElemento& Elemento, const std::string& NuevoNombre)
{
    const std::string viejo = Elemento.Identificador();
    const bool conClones = !Lista.SinClones();
    Elemento.SetIdentificador(NuevoNombre);
    ReescribirAlimentados(Elemento, Elemento, Escenarios, viejo, NuevoNombre);
    for (int i = 0; conClones && i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        if (e->Tipo() != TTipoElemento::Clon || e->Original() != &Elemento)
            continue;
        e->SetIdentificador(NuevoNombre);
        ReescribirAlimentados(Elemento, *e, Escenarios, viejo, NuevoNombre);
    }
}
