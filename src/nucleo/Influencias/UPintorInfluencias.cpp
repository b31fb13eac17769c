/*
 * Paints the influence diagram on a canvas and moves parts of it through the system clipboard.
 * Painting goes through nodes, lines and sectors and then reports how much was drawn. The
 * clipboard has a private project as its workspace: copying lends it the selected objects just
 * long enough to write them to a stream, and pasting loads new objects into it for the caller to
 * take. The same lists therefore hold borrowed objects in one case and owned ones in the other,
 * and each path must empty them accordingly.
 */
#include "Influencias/UPintorInfluencias.h"

#include "Comunes/UMensaje.h"
#include "Influencias/UDatosProyectoInfluencia.h"
#include "Influencias/UElementosInfluencia.h"
#include "Influencias/ULineaInfluencia.h"

#include <exception>
#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Painting

void TPintorInfluencias::DibujarDiagramaI()
{
    auto* datos = dynamic_cast<TDatosProyectoInfluencia*>(DatosProyecto());
    if (!Lienzo() || !datos)
        return;
    TLienzo& l = *Lienzo();
    int32_t elementos = 0, lineas = 0;
    if (const TListaElementosInfluencia* lista = datos->ListaElementosI()) {
        const TRectangulo recorte = l.ClipRect();
        for (int i = 0; i < lista->Count(); ++i) {
            TElemento* e = lista->Get(i);
            auto* g = dynamic_cast<IPropiedadesGraficas*>(e);
            // With VerificarEnAreaCliente set, nodes outside the clip rectangle are neither
            // painted nor counted. Lines get the same flag and decide for themselves, so they are
            // asked through FuePintado after painting.
            if (!g || (VerificarEnAreaCliente() && !ElementoEnRectangulo(e, recorte, Zoom())))
                continue;
            g->Pintar(l, Zoom(), true, false);
            ++elementos;
        }
    }
    if (const TListaLineaInfluencia* lista = datos->ListaLineaInfluencia())
        for (int i = 0; i < lista->Count(); ++i)
            if (TLineaInfluencia* linea = lista->Linea(i)) {
                linea->Pintar(l, Zoom(), VerificarEnAreaCliente(), false);
                if (linea->FuePintado())
                    ++lineas;
            }
    if (const TListaSectorInfluencia* lista = datos->ListaSectorI())
        for (int i = 0; i < lista->Count(); ++i)
            if (TSector* s = lista->Sector(i))
                s->Pintar(l, Zoom(), true, false);
    if (OnMensaje) {
        // Message 7 carries what was painted, not what exists: with 12 nodes of which 4 meet the
        // clip rectangle, and 3 lines painted, it sends 4 and 3. Sectors are not counted.
        TMensaje mensaje = CrearMensaje(7, elementos, lineas, this);
        OnMensaje(mensaje);
    }
}

// ---------------------------------------------------------------------------------------------
// The clipboard

namespace {

std::unique_ptr<TDatosProyecto> ProyectoPrivado()
{
    return CrearDatosProyectoInfluencia(true);
}

}  // namespace

TCopiarPegarInfluencias::TCopiarPegarInfluencias() : TCopiarPegarTarvesino(ProyectoPrivado()) {}

TCopiarPegarInfluencias::~TCopiarPegarInfluencias()
{
    // Between operations the lists hold only pasted objects nobody took.
    VaciarListasTemporales(true);
}

TDatosProyectoInfluencia& TCopiarPegarInfluencias::MdatosInfluencia() const
{
    // The unchecked cast relies on the constructor having passed an influence project to the base
    // class.
    return static_cast<TDatosProyectoInfluencia&>(*FDatosCargados);
}

// Liberar must match who owns the contents: false after collecting a selection, whose objects
// still belong to the diagram, true for objects loaded by a paste. True in the first case would
// destroy part of the open diagram.
void TCopiarPegarInfluencias::VaciarListasTemporales(bool Liberar)
{
    TDatosProyectoInfluencia& d = MdatosInfluencia();
    // Lines borrow the nodes: they go first.
    VaciarListas({d.ListaLineaInfluencia(), d.ListaSectorI(), d.ListaElementosI()}, Liberar);
}

void TCopiarPegarInfluencias::RecogerSeleccion()
{
    VaciarListasTemporales(false);
    auto* origen = dynamic_cast<TDatosProyectoInfluencia*>(FDatosProyecto);
    if (!origen || !origen->ListaElementosI())
        return;
    TDatosProyectoInfluencia& d = MdatosInfluencia();
    const TListaElementosInfluencia& todos = *origen->ListaElementosI();
    std::unordered_set<const TObjeto*> seleccion, tomados;
    // The whole selection is gathered before any node is taken, because a clone may come before
    // its element in the list and still has to find it selected.
    for (int i = 0; i < todos.Count(); ++i)
        if (Seleccionado(todos.Get(i)))
            seleccion.insert(todos.Get(i));
    // Appended as they are: the private list neither renames nor moves the diagram's nodes,
    // nor does the private line list touch their connections.
    TListaElementosInfluencia& nodos = *d.ListaElementosI();
    for (int i = 0; i < todos.Count(); ++i) {
        TElemento* e = todos.Get(i);
        if (!seleccion.count(e))
            continue;
        // A clone copied without its element is dropped.
        if (e->Tipo() == TTipoElemento::Clon && !seleccion.count(e->Original()))
            continue;
        nodos.Insert(nodos.Count(), e);
        tomados.insert(e);
    }
    std::unordered_set<const TObjeto*> lineasTomadas;
    TListaLineaInfluencia& lineas = *d.ListaLineaInfluencia();
    for (int i = 0; i < nodos.Count(); ++i) {
        TElemento* e = nodos.Get(i);
        for (TListaConecciones* lista : {e->ListaLlegan(), e->ListaSalen()}) {
            if (!lista)
                continue;
            for (int j = 0; j < lista->Count(); ++j) {
                TLineaDinamico* l = lista->Get(j);
                // A line is copied when both its ends are, whether or not it is selected itself. A
                // line A -> B turns up in the outgoing list of A and the incoming list of B; the
                // set lets it in once.
                if (l && tomados.count(l->Origen()) && tomados.count(l->Destino()) &&
                    lineasTomadas.insert(l).second)
                    lineas.SoloAgregar(l);
            }
        }
    }
    if (const TListaSectorInfluencia* sectores = origen->ListaSectorI())
        for (int i = 0; i < sectores->Count(); ++i)
            if (sectores->Sector(i) && Seleccionado(sectores->Get(i)))
                d.ListaSectorI()->Insert(d.ListaSectorI()->Count(), sectores->Get(i));
}

bool TCopiarPegarInfluencias::EscribirPortapapeles(TDatosEnMemoria& Datos)
{
    return Datos.EscribirEnPortaPapelesInfluencias();
}

bool TCopiarPegarInfluencias::LeerPortapapeles(TDatosEnMemoria& Datos)
{
    return Datos.LeerDesdePortaPapelesInfluencias();
}

// Collects, writes to the stream and returns the borrowed objects before touching the system
// clipboard. If the stream could not be written, the clipboard is not written either, and 1040 is
// shown.
void TCopiarPegarInfluencias::Copiar()
{
    TDatosEnMemoria& s = S();
    s.Clear();
    bool escrito = false;
    try {
        RecogerSeleccion();
        escrito = MdatosInfluencia().GuardarAEspacioSoloInfluencias(s);
    } catch (...) {
        // The lists must be emptied without freeing on this path too; otherwise the destructor
        // would later free objects the diagram owns.
        VaciarListasTemporales(false);
        throw;
    }
    VaciarListasTemporales(false);
    if (!escrito || !EscribirPortapapeles(s))
        MostrarError(1040, "No se pueden copiar los datos");
}

// On true the loaded objects wait in the private lists, and the caller is expected to extract
// them. Whatever it leaves is freed by the next Pegar or by the destructor. When the clipboard
// cannot be read as influence data the answer is false without a message.
bool TCopiarPegarInfluencias::Pegar()
{
    VaciarListasTemporales(true);
    TDatosEnMemoria& s = S();
    s.Clear();
    if (!LeerPortapapeles(s))
        return false;
    s.SetPosition(0);
    bool cargado = false;
    try {
        cargado = MdatosInfluencia().CargarDesdeEspacioSoloInfluencias(s);
    } catch (const std::exception&) {
        // An exception while loading counts as unreadable data: whatever was already loaded is
        // freed below and 1043 is shown.
        cargado = false;
    }
    if (cargado)
        return true;
    VaciarListasTemporales(true);
    MostrarError(1043, "");
    return false;
}
