/*
 * Builds diagram elements from a type number or a stored record, files their corners so that
 * newcomers can be shifted apart, and answers clicks and selection queries over the list. Current
 * records go through a factory and the element's own Cargar; older ones are read field by field by
 * LeerTrv20, whose reader throws when bytes run short. The corner table counts as current only
 * while its flag is set: a change clears it, a single addition carries it over, and EsquinasAlDia
 * rebuilds it. A flow owns a pipe with its own selection mark.
 */
#include "Editor/UElementosGraficos.h"

#include "Comunes/UConversionRapida.h"
#include "Comunes/UCreadorDinamico.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UExtended.h"
#include "Editor/ULinea.h"
#include "Editor/UListasDiagrama.h"
#include "Traductor/UError.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace {

const char* const kArchivoNoValido = "Archivo no valido";

std::unique_ptr<TElemento> CrearElementoGrafico(int32_t Tipo)
{
    if (Tipo < 0 || Tipo >= kNumeroTiposElemento)
        return nullptr;
    return CrearElementoDiagrama(TTipoElemento(Tipo), 0, 0, "Huerfano");
}

TVariablesGraficas& Graficas(TElemento& E)
{
    return dynamic_cast<IPropiedadesGraficas&>(E).GetVariablesGraficas();
}

bool EnXYWH(const TRectangulo& R, TPunto P)
{
    // Right and Bottom are taken as width and height and turned into corners for the test: {10,
    // 20, 30, 40} covers x from 10 to 40 and y from 20 to 60.
    return PuntoEnRectangulo({R.Left, R.Top, R.Left + R.Right, R.Top + R.Bottom}, P.X, P.Y);
}

/// Reads of the older records: each refuses, raising, when its bytes are not all there.
class TLectorTrv20 {
public:
    explicit TLectorTrv20(TDatosEnMemoria& S) : FS(S) {}
    int16_t Entero16()
    {
        uint8_t b[2];
        Exigir(FS.LeerPuntero(b, 2));
        return int16_t(uint16_t(b[0] | (b[1] << 8)));
    }
    int32_t Entero32()
    {
        Exigir(FS.BytesRestantes() >= 4);
        return FS.LeerEntero();
    }
    uint8_t Byte()
    {
        uint8_t b = 0;
        Exigir(FS.LeerPuntero(&b, 1));
        return b;
    }
    void Saltar(int32_t Bytes)
    {
        Exigir(FS.BytesRestantes() >= Bytes);
        FS.Leer_Blancos(Bytes);
    }
    std::string Cadena()
    {
        std::string texto;
        Exigir(FS.LeerCadenaCompleta(texto));
        return texto;
    }
    /// A count, two skipped values and that many indices.
    std::vector<int32_t> Indices()
    {
        const int16_t cuenta = Entero16();
        Exigir(cuenta >= 0);
        Saltar(4);
        // Two bytes an index, checked before the vector is allocated: a count of 300 needs 600
        // bytes still in the stream.
        Exigir(FS.BytesRestantes() >= 2 * int64_t(cuenta));
        std::vector<int32_t> indices(static_cast<size_t>(cuenta));
        for (int32_t& i : indices)
            i = Entero16();
        return indices;
    }
    TRectangulo Rect()
    {
        // Declarators and braced lists are evaluated left to right, so the four reads follow the
        // order of the record. As ordinary function arguments they could run in another order.
        const int32_t l = Entero16(), t = Entero16(), r = Entero16();
        return {l, t, r, Entero16()};
    }
    /// The size factor: Tamano = factor x 100 to the nearest, 100 outside 20..250.
    uint8_t Tamano()
    {
        TBytesExtended bytes;
        Exigir(FS.LeerPuntero(bytes.data(), 10));
        long double factor;
        if constexpr (LDBL_MANT_DIG == 64 && sizeof(long double) >= 10) {
            // The stored factor was multiplied in extended precision: a half must fall as it fell.
            factor = 0;
            std::memcpy(&factor, bytes.data(), 10);
        } else {
            factor = DecodificarExtended(bytes);
        }
        const long double t = factor * 100;
        if (!std::isfinite(t))
            return 100;
        // Under the default rounding mode a half goes to the even neighbour: 1.125 gives 112.5 and
        // then 112. A factor of 2.6 gives 260, beyond the range, and so becomes 100.
        const long double r = std::nearbyintl(t);
        return r >= 20 && r <= 250 ? uint8_t(r) : 100;
    }

private:
    static void Exigir(bool Condicion)
    {
        if (!Condicion)
            throw TErrorFis(kArchivoNoValido);
    }
    // Held by reference, so readers made over one stream share its position. LeerTrv20 depends on
    // this when it looks ahead and when it reads a nested record.
    TDatosEnMemoria& FS;
};

}  // namespace

std::unique_ptr<TObjeto> TListaElementos::CargarElemento(int32_t Tipo, TDatosEnMemoria& S)
{
    std::unique_ptr<TElemento> elemento = CrearElementoGrafico(Tipo);
    if (!elemento)
        throw TCreadorElementosDinamicos::ErrorTipoNoLeido(Tipo);
    if (!elemento->Cargar(S))
        throw TErrorFis(kErrorLeyendoArchivo);
    return elemento;
}

void TListaElementos::Apartar(TVariablesGraficas& V) const
{
    // A sector keeps its corners in Rct: both move, so it never shrinks.
    const int32_t paso = 5 * FEsquinas->Pasos(V.Rct);
    // Each step is worth 5 units, so 3 steps move the element by 15 and 0 leaves it in place. For
    // types other than the sector, Right and Bottom are a size, and moving the origin carries the
    // whole box.
    V.Rct.Left += paso;
    V.Rct.Top += paso;
    if (V.Tipo() == TTipoElemento::Sector) {
        V.Rct.Right += paso;
        V.Rct.Bottom += paso;
    }
}

// Settles the name through the base class, then the place. It can therefore move an element whose
// name was already unique, since the corner check does not depend on the outcome of the first
// step.
void TListaElementos::RenombrarSiRepetido(TElemento* Elemento)
{
    TListaElementosDinamico::RenombrarSiRepetido(Elemento);
    auto* item = ConvertirRapido<IPropiedadesGraficas>(Elemento);
    if (!item)
        return;
    TVariablesGraficas& v = item->GetVariablesGraficas();
    // Needed before the table is used below: it creates FEsquinas on first use, and both this
    // method and Apartar dereference it unchecked.
    EsquinasAlDia();
    // One held already stays where it is (what a stream yields never is).
    if (FEsquinas->Archivado(item->Graficas()))
        return;
    Apartar(v);
}

int TListaElementos::Add(TObjeto* Item)
{
    // Placing the element reads its corner's place in a table as large as the diagram, after
    // the name checks read another: asked for now, the two waits overlap.
    if (FEsquinas && FEsquinasVigentes)
        if (const auto* item = ConvertirRapido<IPropiedadesGraficas>(Item))
            FEsquinas->Anticipar(item->VariablesGraficas().Rct);
    return TListaElementosDinamico::Add(Item);
}

// Leaves the table existing and level with the list by the shortest route: a valid one is just
// asked to catch up, a stale one is emptied and filled again from the whole list.
void TListaElementos::EsquinasAlDia()
{
    if (!FEsquinas)
        FEsquinas = std::make_shared<TEsquinasLista>();
    if (FEsquinasVigentes) {
        FEsquinas->AlDia();
        return;
    }
    FEsquinas->Vaciar();
    for (int i = 0; i < Count(); ++i)
        if (auto* item = ConvertirRapido<IPropiedadesGraficas>(TColeccion::Get(i)))
            FEsquinas->Archivar(item->Graficas(), FEsquinas);
    // Set last, so that an exception while filing leaves the table marked stale and the next call
    // starts over.
    FEsquinasVigentes = true;
}

void TListaElementos::Cambiada()
{
    TListaElementosDinamico::Cambiada();
    FEsquinasVigentes = false;
}

// Saves a rebuild after an addition: with a valid table, filing the new item alone brings it level
// with the list. A stale table is left stale for EsquinasAlDia to rebuild.
void TListaElementos::Agregado(const TObjeto* Item)
{
    const bool vigentes = FEsquinasVigentes;
    TListaElementosDinamico::Agregado(Item);  // drops the corners as any change does
    if (!vigentes)
        return;
    if (auto* item = ConvertirRapido<IPropiedadesGraficas>(const_cast<TObjeto*>(Item)))
        FEsquinas->Archivar(item->Graficas(), FEsquinas);
    FEsquinasVigentes = true;
}

std::unique_ptr<TElemento> TListaElementos::CargarElementoTrv20(TDatosEnMemoria& S)
{
    return LeerTrv20(S, 0);
}

// Reads one older record in stored order, so no read can be moved without misplacing the ones
// after it. Short data throws; an unknown type code returns null with the stream left just after
// the name, in the middle of the record.
std::unique_ptr<TElemento> TListaElementos::LeerTrv20(TDatosEnMemoria& S, int Profundidad)
{
    TLectorTrv20 l(S);
    l.Saltar(2);
    const int32_t x = l.Entero16(), y = l.Entero16();
    l.Saltar(4 + 2 + 1);
    const uint8_t tipo = l.Byte();
    const std::string nombre = l.Cadena();
    std::unique_ptr<TElemento> elemento;
    switch (tipo) {
    case 0:
        elemento = std::make_unique<TNivel>(x, y, nombre);
        break;
    case 1:
        elemento = std::make_unique<TFlujo>(x, y, nullptr, nombre);
        break;
    case 2:
        elemento = std::make_unique<TAuxiliar>(x, y, nombre);
        break;
    case 3:
        elemento = std::make_unique<TRetardo>(x, y, nombre);
        break;
    case 4:
        elemento = std::make_unique<TExogena>(x, y, nombre);
        break;
    case 5:
        elemento = std::make_unique<TParametro>(x, y, nombre);
        break;
    case 6:
        elemento = std::make_unique<TMultiplicador>(x, y, nombre);
        break;
    case 9:
        elemento = std::make_unique<TNube>(x, y, nullptr, nullptr);
        break;
    default:
        return nullptr;
    }
    elemento->SetDefinicion(l.Cadena());
    elemento->SetDescripcion(l.Cadena());
    l.Saltar(1);
    for (int32_t i : l.Indices())
        elemento->ListaLlegan()->AgregarIndice(i);
    for (int32_t i : l.Indices())
        elemento->ListaSalen()->AgregarIndice(i);
    TVariablesGraficas& v = Graficas(*elemento);
    const uint8_t lugar = l.Byte(), direccion = l.Byte();
    v.LocatName = lugar <= uint8_t(TLocacion::ln_Ninguna) ? TLocacion(lugar) : TLocacion::ln_Ninguna;
    v.OrientName = direccion <= uint8_t(TOrientacion::on_Ninguna) ? TOrientacion(direccion)
                                                                   : TOrientacion::on_Ninguna;
    l.Saltar(1);
    v.SetTamano(l.Tamano());
    v.IndexCol = l.Byte();

    if (auto* nivel = dynamic_cast<TNivel*>(elemento.get())) {
        for (int32_t i : l.Indices())
            nivel->AgregarIndiceFlujoLlega(i);
        for (int32_t i : l.Indices())
            nivel->AgregarIndiceFlujoSale(i);
    } else if (auto* flujo = dynamic_cast<TFlujo*>(elemento.get())) {
        // The pipe's record is an older record of its own: it must be a pipe's, and a pipe
        // nests nothing, so one level is all there is.
        if (Profundidad > 0)
            throw TErrorFis(kArchivoNoValido);
        const int64_t inicio = S.Position();
        TLectorTrv20 mirada(S);
        // These 13 bytes match the header read at the top of this method: 2, then two 16-bit
        // coordinates, then 7. The type code is the next byte.
        mirada.Saltar(2 + 8 + 2 + 1);
        const uint8_t anidado = mirada.Byte();
        // Put back before the check, because LeerTrv20 has to read the nested record from its
        // first byte.
        S.SetPosition(inicio);
        if (anidado != 9)
            throw TErrorFis(kArchivoNoValido);
        std::unique_ptr<TElemento> canal = LeerTrv20(S, Profundidad + 1);
        // For a moment two pointers own the same pipe. When the cast fails, nube is empty and
        // canal frees the element; when it succeeds, canal must be released or the pipe would be
        // deleted twice.
        std::unique_ptr<TNubeDinamico> nube(dynamic_cast<TNube*>(canal.get()));
        if (!nube)
            throw TErrorFis(kArchivoNoValido);
        (void)canal.release();
        flujo->SetCanal(std::move(nube));
        flujo->SetEspejo(l.Byte() != 0);
        flujo->SetFlujoHor(l.Byte() != 0);
    } else if (auto* nube = dynamic_cast<TNube*>(elemento.get())) {
        const int32_t origen = l.Entero16(), destino = l.Entero16();
        TNube::TGeometria& g = nube->EditarGeometria();
        for (TRectangulo* r : {&g.FROrig, &g.FRDest, &g.RSOrig, &g.RSDest, &g.RLineOrig, &g.RLineDest})
            *r = l.Rect();
        for (TPunto* p : {&g.POrig, &g.PDest, &g.PosClickOrig, &g.PosClickDest})
            *p = EnteroAPunto(l.Entero32());
        g.Horizontal = l.Byte() != 0;
        g.Arriba = l.Byte() != 0;
        g.Derecha = l.Byte() != 0;
        l.Saltar(4);
        nube->PonerIndices(origen, destino, l.Entero16());
    }
    return elemento;
}

// ---------------------------------------------------------------------------------------------
// Hit tests and selection

namespace {

/// Calls Probar with each place, from the last: of the list, or of Cerca.
template <typename TProbar>
auto DesdeElUltimo(int Cuenta, const std::vector<int32_t>* Cerca, TProbar Probar)
    -> decltype(Probar(0))
{
    if (!Cerca) {
        for (int i = Cuenta - 1; i >= 0; --i)
            if (auto r = Probar(i))
                return r;
        return nullptr;
    }
    // Taken from the back, so Cerca has to be in ascending order for the later element to win, as
    // in the full walk. Places at or past Cuenta are passed over: with 5 elements, {2, 7} probes
    // just 2.
    for (auto i = Cerca->rbegin(); i != Cerca->rend(); ++i)
        if (*i < Cuenta)
            if (auto r = Probar(*i))
                return r;
    return nullptr;
}

} // namespace

TElemento* TListaElementos::ElementoClic(int32_t X, int32_t Y,
                                         const std::vector<int32_t>* Cerca) const
{
    return DesdeElUltimo(Count(), Cerca, [&](int i) -> TElemento* {
        TElemento* e = Get(i);
        // Asked at every step of a drawn flow or link, of every element.
        auto* g = ConvertirRapido<IPropiedadesGraficas>(e);
        if (!g || !EnXYWH(g->VariablesGraficas().Rct, {X, Y}))
            return nullptr;
        // Built after the box test, so elements away from the click cost no region. An element
        // without a region is hit anywhere in its box.
        const std::optional<TRegion> region = g->ObtenerRegion();
        return !region || region->contains(X, Y) ? e : nullptr;
    });
}

TNube* TListaElementos::NubeClic(TPunto Punto, const std::vector<int32_t>* Cerca) const
{
    return DesdeElUltimo(Count(), Cerca, [&](int i) -> TNube* {
        auto* flujo = ConvertirRapido<TFlujo>(Get(i));
        if (!flujo)
            return nullptr;
        TNube& c = flujo->Canal();
        // The two line boxes count for every flow, but the box at an end counts only when no
        // element is attached there. With a destination and no origin, a point in FROrig hits and
        // one in FRDest alone does not.
        const bool dentro = EnXYWH(c.RLineOrig, Punto) || EnXYWH(c.RLineDest, Punto) ||
                            (!c.Origen() && EnXYWH(c.FROrig, Punto)) ||
                            (!c.Destino() && EnXYWH(c.FRDest, Punto));
        return dentro ? &c : nullptr;
    });
}

// Goes forward, so where names overlap the earlier element wins, the reverse of ElementoClic.
// RctName holds real corners, hence the plain PuntoEnRectangulo in place of EnXYWH.
TElemento* TListaElementos::SobreNombreElemento(TPunto Donde) const
{
    for (int i = 0; i < Count(); ++i)
        if (const TVariablesGraficas* v = LeerVariablesGraficas(Get(i)))
            if (PuntoEnRectangulo(v->RctName, Donde.X, Donde.Y))
                return Get(i);
    return nullptr;
}

void TListaElementos::SeleccionarTodo()
{
    for (int i = 0; i < Count(); ++i) {
        if (TVariablesGraficas* v = ObtenerVariablesGraficas(Get(i)))
            v->IsSelected = true;
        if (auto* flujo = dynamic_cast<TFlujo*>(Get(i)))
            flujo->Canal().GetVariablesGraficas().IsSelected = true;
    }
}

void TListaElementos::DeSeleccionarTodo()
{
    // Every element, when a window is shown: no item is asked what it is by name. Only what
    // was selected is written (stamped): a click leaves the rest measured as it was.
    for (int i = 0; i < Count(); ++i) {
        TObjeto* o = TColeccion::Get(i);
        if (const TVariablesGraficas* v = LeerVariablesGraficas(o); v && v->IsSelected)
            ObtenerVariablesGraficas(o)->IsSelected = false;
        if (auto* flujo = ConvertirRapido<TFlujo>(o);
            flujo && flujo->Canal().VariablesGraficas().IsSelected)
            flujo->Canal().GetVariablesGraficas().IsSelected = false;
    }
}

// A flow counts once even when both it and its pipe are selected, because the pipe is looked at
// only if the flow itself is not. After SeleccionarTodo a flow therefore adds 1, not 2.
int TListaElementos::NumeroElementosSeleccionados() const
{
    int cuenta = 0;
    for (int i = 0; i < Count(); ++i) {
        const TVariablesGraficas* v = LeerVariablesGraficas(Get(i));
        if (v && v->IsSelected)
            ++cuenta;
        else if (auto* flujo = dynamic_cast<TFlujo*>(Get(i));
                 flujo && flujo->Canal().VariablesGraficas().IsSelected)
            ++cuenta;
    }
    return cuenta;
}

// Looks at the elements' own marks and not at pipes: with just a pipe selected, the count above is
// 1 and this returns null.
TElemento* TListaElementos::PrimerElementoSeleccionado() const
{
    for (int i = 0; i < Count(); ++i)
        if (const TVariablesGraficas* v = LeerVariablesGraficas(Get(i)); v && v->IsSelected)
            return Get(i);
    return nullptr;
}

TElemento* TListaElementos::UnicoElementoSeleccionado() const
{
    TElemento* unico = nullptr;
    int cuenta = 0;
    for (int i = 0; i < Count(); ++i)
        if (const TVariablesGraficas* v = LeerVariablesGraficas(Get(i)); v && v->IsSelected) {
            unico = Get(i);
            ++cuenta;
        }
    return cuenta == 1 ? unico : nullptr;
}

void CrearListasDiagrama(TDatosProyecto& Datos)
{
    Datos.SetListaElementos(std::make_unique<TListaElementos>());
    Datos.SetListaLinea(std::make_unique<TListaLinea>());
    Datos.SetListaSector(std::make_unique<TListaSector>());
}

std::unique_ptr<TElemento> CrearElementoDiagrama(TTipoElemento Tipo, int32_t X, int32_t Y,
                                                 const std::string& Nombre)
{
    // Types without a case return null, so callers have to check, as CargarElemento does with what
    // CrearElementoGrafico passes on. A flow starts with a null pipe, which LeerTrv20 likewise
    // supplies afterwards.
    switch (Tipo) {
    case TTipoElemento::Parametro:
        return std::make_unique<TParametro>(X, Y, Nombre);
    case TTipoElemento::Nivel:
        return std::make_unique<TNivel>(X, Y, Nombre);
    case TTipoElemento::Flujo:
        return std::make_unique<TFlujo>(X, Y, nullptr, Nombre);
    case TTipoElemento::Retardo:
        return std::make_unique<TRetardo>(X, Y, Nombre);
    case TTipoElemento::Multiplicador:
        return std::make_unique<TMultiplicador>(X, Y, Nombre);
    case TTipoElemento::Auxiliar:
        return std::make_unique<TAuxiliar>(X, Y, Nombre);
    case TTipoElemento::Exogena:
        return std::make_unique<TExogena>(X, Y, Nombre);
    case TTipoElemento::Valor_Anterior:
        return std::make_unique<TValorAnterior>(X, Y, Nombre);
    case TTipoElemento::Submodelo:
        return std::make_unique<TSubModelo>(X, Y, Nombre);
    case TTipoElemento::Clon:
        // Its original (and name) come from its record, or from whoever makes it.
        return std::make_unique<TClon>(X, Y, nullptr);
    case TTipoElemento::FIS:
        return std::make_unique<TFisTrv>(X, Y, Nombre);
    case TTipoElemento::RetardoMaterial:
        return std::make_unique<TRetardoMaterial>(X, Y, Nombre);
    case TTipoElemento::FlujoOutRM:
        return std::make_unique<TFlujoSalidaRM>(X, Y, nullptr, Nombre);
    default:
        return nullptr;
    }
}
