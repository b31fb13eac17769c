/*
 * Works out from the element and line lists what the influence window shows beside the drawing,
 * and packs the window's settings into a byte block and back. The matrix, generation and
 * description functions walk the list in order and return plain values, leaving the elements
 * unchanged. For generation, FilasGenerarForrester offers the kinds, PedidosGenerar turns the
 * chosen values into requests and finds each flow's levels from the material lines, and
 * GenerarForrester hands those requests to the caller's function. A clone counts as its original
 * in the matrix and at the flow ends, and is left out of the descriptions.
 */
#include "Influencias/UVistasInfluencia.h"

#include "Comunes/UArchivoSeguro.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// The window's settings block

namespace {

// The fields between header and padding take 1 + 24 + 1 + 4 + 40 = 70 bytes; with these 65 that is
// 135, which leaves 22 of the block's 157 for the header string.
constexpr int32_t kReservadoBloque = 65;

std::optional<uint8_t> LeerByte(TDatosEnMemoria& S)
{
    uint8_t b = 0;
    if (!S.LeerPuntero(&b, 1))
        return std::nullopt;
    return b;
}

// Checks the length first, so that a field cut off by the end comes back absent and cannot be
// taken for a stored number.
std::optional<int32_t> LeerEnteroPresente(TDatosEnMemoria& S)
{
    if (S.BytesRestantes() < 4)
        return std::nullopt;
    return S.LeerEntero();
}

} // namespace

// The fields carry no tags: their order and widths here must match LeerBloqueInfluencias step by
// step, or every later field is read from the wrong bytes.
void EscribirBloqueInfluencias(TDatosEnMemoria& S, const TBloqueVentanaInfluencias& Bloque)
{
    EscribirCadenaEnStream(S, kCabeceraBloqueInfluencias);
    S.EscribirPuntero(&Bloque.EstadoVentana, 1);
    for (int32_t v : {Bloque.Top, Bloque.Left, Bloque.Height, Bloque.Width, Bloque.ScrollVertical,
                      Bloque.ScrollHorizontal})
        S.EscribirEntero(v);
    S.EscribirPuntero(&Bloque.Vista, 1);
    uint32_t bits = 0;
    static_assert(sizeof(float) == 4);
    // The zoom travels as its raw bits in an integer: 1.0 is stored as 0x3F800000, not as 1. The
    // reader copies the bits back the same way.
    std::memcpy(&bits, &Bloque.Zoom, 4);
    S.EscribirEntero(static_cast<int32_t>(bits));
    for (int32_t m : Bloque.Marcadores)
        S.EscribirEntero(m);
    S.Escribir_Blancos(kReservadoBloque);
}

// The 65 padding bytes are not consumed: after a whole block S stands just behind the bookmarks,
// so a caller that reads on has to skip them itself.
TLecturaBloqueInfluencias LeerBloqueInfluencias(TDatosEnMemoria& S)
{
    TLecturaBloqueInfluencias l;
    std::string cabecera;
    LeerCadenaDeStream(S, cabecera);
    l.CabeceraValida = cabecera == kCabeceraBloqueInfluencias;
    if (l.CabeceraValida) {
        // A stored 7 becomes 0, and the bounds that follow are then accepted as those of a normal
        // window.
        if (const auto estado = LeerByte(S))
            l.EstadoVentana = *estado <= 2 ? *estado : 0;
        if (S.BytesRestantes() >= 16) {
            // The four values are read whatever the state, since the scrolls lie right behind
            // them; only the keeping depends on it.
            std::array<int32_t, 4> limites{};
            for (int32_t& v : limites)
                v = S.LeerEntero();
            // A minimized or maximized window's bounds are not the ones to restore.
            if (l.EstadoVentana == 0)
                l.Limites = limites;
        } else {
            // With fewer than 16 bytes left, the jump to the end makes all later fields absent;
            // otherwise the remains of the bounds would be read as scroll positions.
            S.SetPosition(S.Size());
        }
        l.ScrollVertical = LeerEnteroPresente(S);
        l.ScrollHorizontal = LeerEnteroPresente(S);
        l.Vista = LeerByte(S);
        if (const auto bits = LeerEnteroPresente(S)) {
            float zoom = 0;
            std::memcpy(&zoom, &*bits, 4);
            // A zoom outside the range is left absent rather than clamped, so 0.05 or 20 gives no
            // zoom at all.
            if (std::isfinite(zoom) && zoom >= 0.1f && zoom <= 10.0f)
                l.Zoom = zoom;
        }
    }
    // Outside the header test on purpose of the format: with another header the bookmarks are
    // taken from the bytes straight after that string.
    for (auto& m : l.Marcadores)
        m = LeerEnteroPresente(S);
    return l;
}

// ---------------------------------------------------------------------------------------------
// The relations matrix

bool TieneFilaEnMatriz(const TElemento& Elemento)
{
    // The last test also drops a node of any other type that has an original, so that Representado
    // and this rule agree on who owns a row.
    return Elemento.Tipo() != TTipoElemento::CicloI && Elemento.Tipo() != TTipoElemento::Clon &&
           Elemento.Tipo() != TTipoElemento::ClonI && !Elemento.Original();
}

std::string TMatrizInfluencias::Celda(int Columna, int Fila) const
{
    const int n = static_cast<int>(Nombres.size());
    // Row 0 and column 0 hold the names, so indices run to n inclusive. With three names, Celda(2,
    // 1) is Signos[0][1], the first element's effect on the second, and Celda(4, 1) is empty.
    if (Columna < 0 || Fila < 0 || Columna > n || Fila > n || (Columna == 0 && Fila == 0))
        return {};
    if (Fila == 0)
        return Nombres[size_t(Columna - 1)];
    if (Columna == 0)
        return Nombres[size_t(Fila - 1)];
    return Signos[size_t(Fila - 1)][size_t(Columna - 1)];
}

const char* TextoSigno(TTipoInfluencia Signo)
{
    switch (Signo) {
    case TTipoInfluencia::tiPositiva:
        return "+";
    case TTipoInfluencia::tiNegativa:
        return "-";
    default:
        return "";
    }
}

/// What a matrix cell shows for a line drawn without a sign.
static constexpr const char* kMarcaSinSigno = "sin signo";

/// The element a node stands for in the matrix: a clone's original, the node itself else.
static const TElemento* Representado(const TElemento* Nodo)
{
    // One step only: the original is returned as it is, without looking for an original of its
    // own.
    return Nodo && Nodo->Original() ? Nodo->Original() : Nodo;
}

TMatrizInfluencias CalcularMatrizInfluencias(const TListaElementosInfluencia* Lista)
{
    TMatrizInfluencias m;
    if (!Lista)
        return m;
    std::vector<const TElemento*> nombrados;
    for (int i = 0; i < Lista->Count(); ++i)
        if (const TElemento* e = Lista->Get(i); e && TieneFilaEnMatriz(*e)) {
            nombrados.push_back(e);
            m.Nombres.push_back(e->Identificador());
        }
    const size_t n = nombrados.size();
    // Sized before any line is read, so each index posicion returns is valid for both rows and
    // columns.
    m.Signos.assign(n, std::vector<std::string>(n));
    // Rows and columns are found by name, as a clone carries its element's name.
    const auto posicion = [&](const TElemento* Nodo) -> int {
        const TElemento* e = Representado(Nodo);
        if (!e || !TieneFilaEnMatriz(*e))
            return -1;
        // The first row with the name wins; -1 stands for a missing node, a loop marker or a name
        // outside the matrix.
        for (size_t k = 0; k < n; ++k)
            if (m.Nombres[k] == e->Identificador())
                return static_cast<int>(k);
        return -1;
    };
    // The second pass includes the clones, whose outgoing lines go to their element's row. Where
    // signed lines compete for a cell, the node later in the list has the last word.
    for (int i = 0; i < Lista->Count(); ++i) {
        const TElemento* e = Lista->Get(i);
        const int origen = e ? posicion(e) : -1;
        if (origen < 0 || !e->ListaSalen())
            continue;
        const TListaConecciones& salen = *e->ListaSalen();
        for (int j = 0; j < salen.Count(); ++j) {
            const auto* linea = dynamic_cast<const TLineaInfluencia*>(salen.Get(j));
            const int destino = linea ? posicion(linea->Destino()) : -1;
            if (destino < 0)
                continue;
            // A line without sign still shows; a signed one between the same elements says
            // more and stands over it.
            std::string& celda = m.Signos[size_t(origen)][size_t(destino)];
            // Lines "+", unsigned, "-" in that order leave "-": a sign always overwrites, while
            // the unsigned mark only fills an empty cell.
            if (const char* signo = TextoSigno(linea->TipoInfluencia()); *signo)
                celda = signo;
            else if (celda.empty())
                celda = kMarcaSinSigno;
        }
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// Generating stock-and-flow elements

namespace {

struct TNombreTipo {
    const char* Nombre;
    TTipoElemento Tipo;
};

// These names must stay identical to the Opciones texts in FilasGenerarForrester: TipoDeGeneracion
// compares them exactly, and an option missing here would be skipped without a request.
constexpr TNombreTipo kTiposGenerables[] = {
    {"Parametro", TTipoElemento::Parametro},         {"Nivel", TTipoElemento::Nivel},
    {"Flujo", TTipoElemento::Flujo},                 {"Retardo", TTipoElemento::Retardo},
    {"Multiplicador", TTipoElemento::Multiplicador}, {"Auxiliar", TTipoElemento::Auxiliar},
    {"Exogena", TTipoElemento::Exogena},             {"Inicial", TTipoElemento::Valor_Anterior},
    {"Submodelo", TTipoElemento::Submodelo}};

bool LineaMaterial(const TLineaDinamico* Linea)
{
    // The cast gives null for a null line as well as for another class of line, so both answer
    // false.
    const auto* l = dynamic_cast<const TLineaInfluencia*>(Linea);
    return l && l->Lineatipo() == kLineaMaterial;
}

bool HayLineaMaterial(const TListaConecciones* Lista)
{
    for (int i = 0; Lista && i < Lista->Count(); ++i)
        if (LineaMaterial(Lista->Get(i)))
            return true;
    return false;
}

} // namespace

bool TocaLineaMaterial(const TElemento& Elemento)
{
    return HayLineaMaterial(Elemento.ListaLlegan()) || HayLineaMaterial(Elemento.ListaSalen());
}

std::vector<TFilaGenerar> FilasGenerarForrester(const TDatosProyectoInfluencia& Datos)
{
    std::vector<TFilaGenerar> filas;
    const TListaElementosInfluencia* lista = Datos.ListaElementosI();
    if (!lista)
        return filas;
    const TListaElementosDinamico* modelo = Datos.ListaElementos();
    for (int i = 0; i < lista->Count(); ++i) {
        TElemento* e = lista->Get(i);
        if (!e || !TieneFilaEnMatriz(*e))
            continue;
        TFilaGenerar fila;
        fila.Nombre = e->Identificador();
        // An element without graphic data keeps the row's default place, (0, 0).
        if (const TVariablesGraficas* g = LeerVariablesGraficas(e)) {
            fila.X = g->Rct.Left;
            fila.Y = g->Rct.Top;
        }
        const TElemento* existente = nullptr;
        for (int k = 0; modelo && k < modelo->Count(); ++k)
            if (const TElemento* f = modelo->Get(k);
                f && MismoNombre(f->Identificador(), fila.Nombre))
                existente = f;
        // A name already in the model gets no options. A new one on a material line can only
        // become a level or a flow; the remaining kinds go to elements without such lines.
        if (existente)
            fila.Valor = PrefijoNombreElemento(existente->Tipo());
        else if (TocaLineaMaterial(*e))
            fila.Opciones = {"Nivel", "Flujo"};
        else
            fila.Opciones = {"Parametro", "Retardo", "Multiplicador", "Auxiliar",
                             "Exogena",   "Inicial", "Submodelo"};
        filas.push_back(std::move(fila));
    }
    return filas;
}

std::optional<TTipoElemento> TipoDeGeneracion(const std::string& Valor)
{
    // The "=" of a row without a choice matches no entry, which is how PedidosGenerar comes to
    // skip it.
    for (const TNombreTipo& t : kTiposGenerables)
        if (Valor == t.Nombre)
            return t.Tipo;
    return std::nullopt;
}

std::string MensajeGenerados(int Cuantos)
{
    return "Se han generado " + std::to_string(Cuantos) + " Elementos del Diagrama de Forrester";
}

namespace {

/// The levels a flow's material lines join it to. Lines leaving the flow come first: a
/// causal diagram often also draws the level into its own outflow as a plain dependence.
struct TExtremosFlujo {
    std::string Origen, Destino;
};

// Flujo and the names compared with it are element names, with clones resolved first. An end left
// empty means that no level was found for it.
TExtremosFlujo ExtremosFlujo(const TDatosProyectoInfluencia& Datos, const std::string& Flujo,
                             const std::function<bool(const std::string&)>& EsNivel)
{
    TExtremosFlujo x;
    const TListaLineaInfluencia* lineas = Datos.ListaLineaInfluencia();
    if (!lineas)
        return x;
    const auto nombre = [](const TElemento* Nodo) {
        const TElemento* e = Representado(Nodo);
        return e && TieneFilaEnMatriz(*e) ? e->Identificador() : std::string();
    };
    std::vector<std::string> drenados; // levels of lines into the flow
    for (int i = 0; i < lineas->Count(); ++i) {
        const TLineaInfluencia* l = lineas->Linea(i);
        if (!l || l->Lineatipo() != kLineaMaterial)
            continue;
        const std::string o = nombre(l->Origen()), d = nombre(l->Destino());
        if (o == Flujo && d != Flujo && EsNivel(d)) {
            // The first level found for each end stays. With F to B positive and F to A negative,
            // the flow drains A and fills B.
            std::string& extremo =
                l->TipoInfluencia() == TTipoInfluencia::tiNegativa ? x.Origen : x.Destino;
            if (extremo.empty())
                extremo = d;
        } else if (d == Flujo && o != Flujo && EsNivel(o)) {
            drenados.push_back(o);
        }
    }
    // Runs after all lines are seen, as Destino must be final. With A to F and F to B, Origen
    // becomes A; with only B to F and F to B, B is already the destination and Origen stays empty.
    for (const std::string& n : drenados)
        if (x.Origen.empty() && n != x.Destino)
            x.Origen = n;
    // Happens when one level has both a positive and a negative line from the flow: it stays as
    // origin only, so a flow never joins a level to itself.
    if (x.Origen == x.Destino)
        x.Destino.clear();
    return x;
}

} // namespace

std::vector<TPedidoGenerar> PedidosGenerar(const TDatosProyectoInfluencia* Datos,
                                           const std::vector<TFilaGenerar>& Filas)
{
    std::vector<TPedidoGenerar> pedidos, flujos;
    const TListaElementosDinamico* modelo = Datos ? Datos->ListaElementos() : nullptr;
    // A level to be made now, or one the stock-and-flow model already has.
    const auto esNivel = [&](const std::string& Nombre) {
        // A row of that name with another kind, or none, does not settle the matter; the search
        // goes on in the model, where the first element of that name decides.
        for (const TFilaGenerar& f : Filas)
            if (f.Nombre == Nombre && TipoDeGeneracion(f.Valor) == TTipoElemento::Nivel)
                return true;
        for (int k = 0; modelo && k < modelo->Count(); ++k)
            if (const TElemento* e = modelo->Get(k); e && MismoNombre(e->Identificador(), Nombre))
                return e->Tipo() == TTipoElemento::Nivel ||
                       e->Tipo() == TTipoElemento::RetardoMaterial;
        return false;
    };
    for (const TFilaGenerar& f : Filas) {
        const auto tipo = TipoDeGeneracion(f.Valor);
        if (!tipo)
            continue;
        TPedidoGenerar p{f.Nombre, *tipo, f.X, f.Y, {}, {}};
        if (*tipo != TTipoElemento::Flujo) {
            pedidos.push_back(std::move(p));
            continue;
        }
        // Without Datos the flow is still requested, with both ends empty.
        if (Datos) {
            TExtremosFlujo x = ExtremosFlujo(*Datos, f.Nombre, esNivel);
            p.Origen = std::move(x.Origen);
            p.Destino = std::move(x.Destino);
        }
        flujos.push_back(std::move(p));
    }
    pedidos.insert(pedidos.end(), flujos.begin(), flujos.end());
    return pedidos;
}

int GenerarForrester(const TDatosProyectoInfluencia* Datos, const std::vector<TFilaGenerar>& Filas,
                     const TGenerarElementos& Generar)
{
    const std::vector<TPedidoGenerar> pedidos = PedidosGenerar(Datos, Filas);
    // Generar is not called when nothing is asked for or the function is empty; the message then
    // reports 0.
    const int contador = !pedidos.empty() && Generar ? Generar(pedidos) : 0;
    MostrarMensaje(MensajeGenerados(contador), false);
    return contador;
}

// ---------------------------------------------------------------------------------------------
// Descriptions

std::string DescripcionEnUnaLinea(const std::string& Descripcion)
{
    std::string texto;
    texto.reserve(Descripcion.size());
    for (size_t i = 0; i < Descripcion.size(); ++i) {
        const char c = Descripcion[i];
        // CR LF counts as one break: "a\r\nb" gives four blanks between the letters, while two LFs
        // in a row give eight.
        if (c == '\r' || c == '\n') {
            texto += "    ";
            if (c == '\r' && i + 1 < Descripcion.size() && Descripcion[i + 1] == '\n')
                ++i;
        } else {
            texto += c;
        }
    }
    return texto;
}

// Unlike TieneFilaEnMatriz this lets loop markers through, so they appear among the descriptions
// though they have no matrix row.
static bool EsClon(const TElemento& E)
{
    return E.Tipo() == TTipoElemento::Clon || E.Tipo() == TTipoElemento::ClonI || E.Original();
}

std::vector<TFilaDescripcion> FilasDescripcion(const TListaElementosInfluencia* Lista)
{
    std::vector<TFilaDescripcion> filas;
    for (int i = 0; Lista && i < Lista->Count(); ++i) {
        const TElemento* e = Lista->Get(i);
        if (!e || EsClon(*e))
            continue;
        // The tag is the position in the full list, skipped nodes included: with a clone at 0 and
        // an element at 1, the first name row carries 1. The other two rows carry fixed tags far
        // above ordinary positions.
        filas.push_back({e->Identificador(), i});
        filas.push_back({" = " + DescripcionEnUnaLinea(e->Descripcion()), kEtiquetaDescripcion});
        filas.push_back({" ", kEtiquetaSeparador});
    }
    return filas;
}

std::string CadenaDescripciones(const TListaElementosInfluencia* Lista)
{
    std::string texto;
    for (int i = 0; Lista && i < Lista->Count(); ++i) {
        const TElemento* e = Lista->Get(i);
        if (!e || EsClon(*e))
            continue;
        texto += "Nombre = " + e->Identificador() + " :" + PrefijoNombreElemento(e->Tipo()) +
                 "\r\n";
        // \xF3 is the accented o in Windows-1252. The description goes in with its own line
        // breaks, not flattened as in the rows.
        texto += "   Descripci\xF3n = " + e->Descripcion() + "\r\n\r\n";
    }
    return texto;
}

void ExportarDescripciones(const TListaElementosInfluencia* Lista,
                           const std::filesystem::path& Archivo)
{
    // A null or empty list gives an empty text, which is still passed on to be written.
    EscribirArchivoSeguro(Archivo, CadenaDescripciones(Lista));
}
