/*
 * Decides what an element's dialog shows, offers and inserts, from the element's kind and its
 * links. ElementosRelacionados builds the tree that InsertaRelacionado judges node by node and
 * that MotivoFisInvalido flattens into names. FuncionesOrdenadas hands out the indices that
 * TextoFuncion turns back into text, so both need the same two lists with unchanged contents and
 * order.
 */
#include "Editor/UReglasPropiedadesElemento.h"

#include "Comunes/UWin1252.h"
#include "Fis/UFaltasFis.h"
#include "Formulas/UFunciones.h"
#include "Traductor/UControlIdiomasTRV.h"

#include <algorithm>

bool DefinicionNoEditable(TTipoElemento Tipo)
{
    return Tipo == TTipoElemento::Submodelo || Tipo == TTipoElemento::FIS ||
           Tipo == TTipoElemento::FlujoOutRM;
}

TVistaElemento VistaDeElemento(const TElemento& Elemento)
{
    const TTipoElemento tipo = Elemento.Tipo();
    // One answer drives the accept text, the cancel and apply buttons and the definition box, so
    // they agree for each kind.
    const bool fija = DefinicionNoEditable(tipo);
    const bool salidaRetardo = tipo == TTipoElemento::FlujoOutRM;
    TVistaElemento v;
    v.CodigoAceptar = fija ? 1093 : 1091;
    v.CancelarVisible = !fija;
    v.EstablecerVisible = !fija;
    v.DefinicionHabilitada = !fija;
    v.VectorVisible = tipo != TTipoElemento::Submodelo;
    v.VectorHabilitado = !salidaRetardo;
    v.UnidadesHabilitadas = !salidaRetardo;
    v.SubModeloVisible = tipo == TTipoElemento::Submodelo;
    v.FisVisible = tipo == TTipoElemento::FIS;
    const auto* exogena = dynamic_cast<const TExogenaDinamico*>(&Elemento);
    // The kind and the cast must both hold, so exogena is not null wherever ModoTablaVisible is
    // true; the read of the mode below relies on it.
    v.ModoTablaVisible = tipo == TTipoElemento::Exogena && exogena;
    if (v.ModoTablaVisible)
        v.Modo = exogena->ModoDefinicion();
    // An exogenous variable gets its table only in table mode, while a multiplier has it in any
    // case.
    v.TablaHabilitada = tipo == TTipoElemento::Multiplicador ||
                        (v.ModoTablaVisible && v.Modo == TModoDefinicion::md_Tabla);
    // The submodel and FIS buttons take the table button's place.
    v.TablaVisible = v.TablaHabilitada || !(v.SubModeloVisible || v.FisVisible);
    return v;
}

// Submodels nest at most a few levels; the bound only guards against a list that holds itself.
static constexpr int kProfundidadArbol = 64;

static void AgregarRelacionado(TElemento* E, std::vector<TNodoRelacionado>& Destino, int Nivel)
{
    // The first call passes level 0, so nodes are added at levels 0 to 64 and a list that holds
    // itself ends there.
    if (!E || Nivel > kProfundidadArbol)
        return;
    // The swap comes before the name and children are read, so the node carries those of the
    // original.
    if (E->Tipo() == TTipoElemento::Clon && E->Original())
        E = E->Original();
    TNodoRelacionado nodo{E->Identificador(), E, {}};
    // A submodel that is not loaded gets no children, and it does not fall back to its outputs.
    // For other kinds a null list of outputs also means no children.
    const auto* submodelo = dynamic_cast<const TSubmodeloDinamico*>(E);
    TListaElementosDinamico* hijos = nullptr;
    if (submodelo && submodelo->Cargado())
        hijos = submodelo->ListaElementos();
    else if (!submodelo)
        hijos = E->ElementosDeSalida();
    if (hijos)
        for (int i = 0; i < hijos->Count(); ++i)
            AgregarRelacionado(hijos->Get(i), nodo.Hijos, Nivel + 1);
    // The node is moved into Destino after its children are complete; nothing may read nodo
    // afterwards.
    Destino.push_back(std::move(nodo));
}

std::vector<TNodoRelacionado> ElementosRelacionados(const TElemento& Elemento)
{
    std::vector<TNodoRelacionado> r;
    // These nodes carry a name and no element pointer, so users of the tree must test Elemento
    // before following it.
    if (Elemento.Tipo() == TTipoElemento::Submodelo) {
        if (const TListaElementosDinamico* lista = Elemento.ListaElementos())
            for (int i = 0; i < lista->Count(); ++i)
                if (const TElemento* e = lista->Get(i))
                    r.push_back({e->Identificador(), nullptr, {}});
        return r;
    }
    // Nothing is merged here: two links from the same origin give two nodes of the same name.
    if (const TListaConecciones* llegan = Elemento.ListaLlegan())
        for (int i = 0; i < llegan->Count(); ++i)
            if (const TLineaDinamico* linea = llegan->Get(i))
                AgregarRelacionado(linea->Origen(), r, 0);
    return r;
}

bool InsertaRelacionado(const TElemento& Editado, const TNodoRelacionado& Nodo)
{
    // The edited kind is tested first, so the pointerless nodes in a submodel's own tree insert
    // nothing although the next test would accept them.
    if (DefinicionNoEditable(Editado.Tipo()))
        return false;
    if (!Nodo.Elemento)
        return true;
    // The container itself inserts nothing, but its children are separate nodes judged by their
    // own kind.
    const TTipoElemento t = Nodo.Elemento->Tipo();
    return t != TTipoElemento::Submodelo && t != TTipoElemento::FIS;
}

static std::string MayusculasAscii(std::string S)
{
    // Bytes outside a-z stay as they are, so accented letters keep their case and sort by byte
    // value.
    for (char& c : S)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return S;
}

std::vector<TEntradaFuncion> FuncionesOrdenadas(const TListaFI& Internas,
                                                const TListaFunciones& Usuario)
{
    std::vector<TEntradaFuncion> r;
    r.reserve(static_cast<size_t>(Internas.Count() + Usuario.Count()));
    // Indices are given before the sort and travel with the entries. With 40 built-ins the first
    // user function is 40 wherever it lands in the list.
    int32_t indice = 0;
    for (int i = 0; i < Internas.Count(); ++i)
        r.push_back({Internas.Item(i).Name.substr(0, 16), indice++});
    for (int i = 0; i < Usuario.Count(); ++i)
        r.push_back({Usuario.Get(i).FNombreFuncion, indice++});
    // A stable sort keeps a built-in ahead of a user function whose name compares equal.
    std::stable_sort(r.begin(), r.end(), [](const TEntradaFuncion& a, const TEntradaFuncion& b) {
        return MayusculasAscii(a.Nombre) < MayusculasAscii(b.Nombre);
    });
    return r;
}

std::string TextoFuncion(int32_t Indice, const TListaFI& Internas, const TListaFunciones& Usuario)
{
    if (Indice < 0)
        return {};
    if (Indice < Internas.Count()) {
        const TFI& f = Internas.Item(Indice);
        return f.Name + f.Parametros;
    }
    // With 40 built-ins, index 42 gives j = 2, the third user function; an index past both lists
    // gives an empty text.
    const int32_t j = Indice - Internas.Count();
    if (j >= Usuario.Count())
        return {};
    const TEFuncion& f = Usuario.Get(j);
    return f.FNombreFuncion + f.Descripcion;
}

std::string RecortarDefinicion(const std::string& Texto)
{
    // Without the unsigned cast, accented letters would be negative where char is signed and would
    // be trimmed as blanks.
    auto blanco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto inicio = std::find_if_not(Texto.begin(), Texto.end(), blanco);
    const auto fin = std::find_if_not(Texto.rbegin(), Texto.rend(), blanco).base();
    // In a text of blanks alone inicio reaches the end and fin the beginning, so the comparison
    // gives an empty string instead of building an inverted range.
    return inicio < fin ? std::string(inicio, fin) : std::string();
}

std::string PreguntaSalvarCambios(const TElemento& Elemento)
{
    return TextoMensaje(1002) + Elemento.Identificador();
}

std::string MotivoFisInvalido(const TElemento& Elemento)
{
    auto* fis = dynamic_cast<const TFisDinamico*>(&Elemento);
    if (!fis || !fis->ComponenteFIS())
        return {};
    std::vector<std::string> nombres;
    // A node with children stands for them: their names are passed and its own is not. A node
    // without children, such as a submodel that is not loaded, passes its own name.
    for (const TNodoRelacionado& n : ElementosRelacionados(Elemento)) {
        if (n.Hijos.empty())
            nombres.push_back(n.Nombre);
        for (const TNodoRelacionado& h : n.Hijos)
            nombres.push_back(h.Nombre);
    }
    const std::string faltas = TextoFaltasFis(FaltasFis(*fis->ComponenteFIS(), nombres));
    if (!faltas.empty())
        return faltas;
    if (ControlIdiomas().idiomaActual() == TIdiomas::IIngles)
        return "The fuzzy system lacks nothing: check that the elements linked into it are valid.";
    // The accented literal is converted to Windows-1252; the English text is plain ASCII and needs
    // no conversion.
    return Utf8AWin1252("Al sistema difuso no le falta nada: revise que los elementos enlazados "
                        "a él sean válidos.");
}

std::string AvisoCaracteresReemplazados()
{
    if (ControlIdiomas().idiomaActual() == TIdiomas::IIngles)
        return "Some characters cannot be kept in a model and were replaced by \"?\". Check the "
               "text and apply it again.";
    return Utf8AWin1252("Algunos caracteres no se pueden guardar en un modelo y se cambiaron por "
                        "\"?\". Revise el texto y vuelva a aplicarlo.");
}
