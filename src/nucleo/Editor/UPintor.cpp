#include "Editor/UPintor.h"

#include "Comunes/UConversionRapida.h"
#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Editor/UCotasDiagrama.h"
#include "Editor/UElementosGraficos.h"
#include "Editor/UIndiceCajas.h"
#include "Editor/ULinea.h"
#include "Editor/UPropiedadesGraficas.h"
#include "Editor/USeleccionDiagrama.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

TConsultaOrientacionImpresora gConsulta;
bool gPreguntado = false;
TTamanoPagina gPagina;

void PreguntarOrientacion()
{
    if (gPreguntado)
        return;
    gPreguntado = true;
    if (!gConsulta)
        return;
    try {
        const TOrientacionImpresora o = gConsulta();
        if (o == TOrientacionImpresora::SinImpresora)
            return;
        const float largo = std::max(gPagina.Ancho, gPagina.Alto);
        const float corto = std::min(gPagina.Ancho, gPagina.Alto);
        gPagina = o == TOrientacionImpresora::Vertical ? TTamanoPagina{corto, largo}
                                                       : TTamanoPagina{largo, corto};
    } catch (const std::exception&) {
        MostrarError(1023, "");
    }
}

/// Every pixel of A lies in B.
bool Contenido(const TRectangulo& A, const TRectangulo& B)
{
    return RectanguloVacio(A) ||
           (A.Left >= B.Left && A.Top >= B.Top && A.Right <= B.Right && A.Bottom <= B.Bottom);
}

}  // namespace

void InstalarConsultaOrientacionImpresora(TConsultaOrientacionImpresora Consulta)
{
    gConsulta = std::move(Consulta);
    gPreguntado = false;
    gPagina = {};
}

TTamanoPagina TamanoPaginaCompartido()
{
    PreguntarOrientacion();
    return gPagina;
}

/// Placing a label measures its text and measuring a link samples its curve: for the many
/// objects out of view, at every repaint, both are remembered with everything they come from,
/// and done again only when that changed.
struct TPintor::TMemorias {
    struct TNombre {
        const TVariablesGraficas* Variables = nullptr;
        TTipoElemento Tipo = TTipoElemento::Nivel;
        TRectangulo Rct;
        TLocacion Locacion = TLocacion::ln_Ninguna;
        TOrientacion Orientacion = TOrientacion::on_Horizontal;
        THuecosNombre Huecos;
        std::string Nombre;
        /// FGeneracionFuente when placed.
        uint32_t Fuente = 0;
        TRectangulo RctName;
        /// The element's box at zoom ZoomCaja, and joined with where it takes clicks.
        TRectangulo Caja, CajaConClic;
        float ZoomCaja = 0;
        /// The stamps of the element's graphic state and of a flow's pipe when boxed.
        uint64_t Sello = 0, SelloCanal = 0;
    };
    struct TLineaMedida {
        const TElemento* Origen = nullptr;
        const TElemento* Destino = nullptr;
        TRectangulo RctOrigen, RctDestino, Rect;
        TPunto POrg, PDest, BOrg, BDest, TOrg, TDest;
        TTresPnt PFlDest{};
        bool YaBOrg = false, YaBDest = false, TanOrgCalc = false, TanDestCalc = false;
        bool Seleccionada = false, Visible = false;
        int32_t DOrg = 0, DDest = 0, NRect = 0;
        bool operator==(const TLineaMedida&) const = default;
    };
    /// Measuring traces the curve in model pixels whatever the zoom: the zoom only scales what
    /// was measured.
    struct TLineaRecordada {
        const TLinea* Linea = nullptr;
        /// The stamps of the link and of its ends when measured.
        uint64_t Sello = 0, SelloOrigen = 0, SelloDestino = 0;
        TLineaMedida Medida;
        bool Dibujable = false;
        TRectangulo Modelo, ClicModelo; // model pixels
        float Zoom = 0;                 // of Caja and Clic, device pixels
        TRectangulo Caja, Clic;
    };
    /// Entries by place in the list, made only for the places measured: a window opened on a
    /// large diagram measures the few objects near its view and builds (and frees) no more.
    template <class T>
    struct TPorLugar {
        /// 1 + the entry's index in Items; 0, none.
        std::vector<uint32_t> Casillas;
        std::vector<T> Items;
        T* Buscar(size_t Lugar)
        {
            return Lugar < Casillas.size() && Casillas[Lugar] ? &Items[Casillas[Lugar] - 1]
                                                              : nullptr;
        }
        const T* Buscar(size_t Lugar) const
        {
            return const_cast<TPorLugar*>(this)->Buscar(Lugar);
        }
        /// The entry at Lugar of a list of Cuenta items, made empty when missing; the places
        /// beyond Cuenta are dropped. References to entries last until the next call.
        T& Dar(size_t Lugar, size_t Cuenta)
        {
            if (Casillas.size() != Cuenta) {
                Casillas.resize(Cuenta);
                // Entries whose places were dropped are not kept beyond a bound.
                if (Items.size() > 2 * Cuenta + 64) {
                    std::vector<T> quedan;
                    for (uint32_t& c : Casillas)
                        if (c) {
                            quedan.push_back(std::move(Items[c - 1]));
                            c = uint32_t(quedan.size());
                        }
                    Items = std::move(quedan);
                }
            }
            uint32_t& c = Casillas[Lugar];
            if (!c) {
                Items.emplace_back();
                c = uint32_t(Items.size());
            }
            return Items[c - 1];
        }
    };
    // An entry whose object is another is measured anew.
    TPorLugar<TNombre> Nombres;
    TPorLugar<TLineaRecordada> Lineas;
    /// The measuring font and its number, which grows whenever it is found changed: a label
    /// compares a number, not a font.
    TFuente FuenteMedida;
    uint32_t GeneracionFuente = 1;

    // Every object's box (device pixels) as the last measuring pass left it, by list place:
    // what it paints together with where it takes clicks.
    TIndiceCajas CajasElementos;
    TIndiceCajas CajasLineas;
    /// What each element and each plain link paints, by list place.
    std::vector<TRectangulo> CajasPintura;
    std::vector<TRectangulo> CajasPinturaLineas;
    /// Links of the kinds that decide for themselves whether they meet the clip.
    std::vector<int32_t> LineasSiempre;
    /// What the boxes were measured for.
    bool AlDia = false;
    /// Only the objects that may reach ZonaMedida were measured.
    bool Parcial = false;
    TRectangulo ZonaMedida;
    /// For the bound of a label not placed yet: the widest character of the measuring font and
    /// the text's height, for GeneracionCota.
    int32_t AnchoCaracter = 0, AltoTexto = 0;
    uint32_t GeneracionCota = 0;
    const TLista* ListaElementos = nullptr;
    const TLista* ListaLineas = nullptr;
    int CuentaElementos = 0, CuentaLineas = 0;
    uint64_t VersionElementos = 0, VersionLineas = 0;
    /// VersionDibujo and VersionNombres when measured: while both stay, nothing changed.
    uint64_t Version = 0, NombresVistos = 0;
    /// VersionDibujo when the last measure began. Every stamp is newer than all before it: an
    /// object of this diagram whose stamps are all at most Desde was not changed since.
    uint64_t Desde = 0;
    /// VersionDibujo when the stamps were last walked and some object was found changed: the
    /// walk is not repeated before another stamp.
    uint64_t Revisada = 0;
    /// The next measure trusts no stamp (Invalidar).
    bool SinSellos = true;
    /// A measure moved a label or a link's hit area: the diagram's extent changed with it.
    bool Remedidas = false;
    /// AnunciarCambio was called and no measure followed yet.
    bool Anunciado = false;
    float Zoom = 0;
    TColor ColorFondo = 0;
    // Kept between paints so that a paint allocates nothing.
    std::vector<TRectangulo> Cajas;
    std::vector<int32_t> Encontrados;
};

namespace {

bool MismosHuecos(const THuecosNombre& A, const THuecosNombre& B)
{
    return A.Arriba == B.Arriba && A.Abajo == B.Abajo && A.Izquierda == B.Izquierda &&
           A.Derecha == B.Derecha;
}

/// The same measures: the colour, which each label sets, measures nothing.
bool MismaFuente(const TFuente& A, const TFuente& B)
{
    return A.Tamano == B.Tamano && A.Negrita == B.Negrita && A.Cursiva == B.Cursiva &&
           A.Subrayada == B.Subrayada && A.Nombre == B.Nombre;
}

TRectangulo RctDe(const TElemento* E)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(E);
    return v ? v->Rct : TRectangulo{};
}

uint64_t SelloDe(const TElemento* E)
{
    const auto* g = E ? ConvertirRapido<IPropiedadesGraficas>(const_cast<TElemento*>(E)) : nullptr;
    return g ? g->SelloGrafico() : 0;
}

/// A flow's pipe's stamp; 0 for any other element.
uint64_t SelloCanalDe(const IPropiedadesGraficas& G)
{
    const TTipoElemento tipo = G.VariablesGraficas().Tipo();
    if (tipo != TTipoElemento::Flujo && tipo != TTipoElemento::FlujoOutRM)
        return 0;
    const auto* flujo = ConvertirRapido<TFlujo>(const_cast<IPropiedadesGraficas*>(&G));
    return flujo ? flujo->Canal().SelloGrafico() : 0;
}

}  // namespace

TPintor::~TPintor() = default;

TPintor::TPintor() : FMemorias(std::make_unique<TMemorias>())
{
    const TTamanoPagina p = TamanoPaginaCompartido();
    FAnchoPagina = p.Ancho;
    FAltoPagina = p.Alto;
    FAnchoModelo = Rnd(double(p.Ancho) * nHor + p.Ancho / 4.0);
    FAltoModelo = Rnd(Rnd(p.Alto / 4.0) + double(nVer) * p.Alto);
}

void TPintor::SetZoom(float Valor)
{
    FZoom = !(Valor >= 0.5f) ? 0.5f : std::min(Valor, 2.0f);
}

void TPintor::CalcularHojas(const TRectangulo& R)
{
    const TTamanoPagina p = TamanoPaginaCompartido();
    const float ancho = p.Ancho * FZoom, alto = p.Alto * FZoom;
    const int32_t h = int32_t(std::trunc(double(R.Right) * FZoom / ancho)) + 1;
    const int32_t v = int32_t(std::trunc(double(R.Bottom) * FZoom / alto)) + 1;
    if (h == nHor && v == nVer && ancho == FAnchoPagina && alto == FAltoPagina)
        return;
    nHor = h;
    nVer = v;
    FAnchoPagina = ancho;
    FAltoPagina = alto;
    const double m = std::min(alto, ancho);
    FAnchoModelo = Rnd(nHor * double(ancho) + m / 4);
    FAltoModelo = Rnd(nVer * double(alto) + m / 4);
}

void TPintor::BorrarLienzo(const TRectangulo& R)
{
    if (!FLienzo)
        return;
    TLienzo& l = *FLienzo;
    l.Pen = {l.Pen.Color, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
    l.Brush = {clWindow, TEstiloPincel::bsSolid};
    l.FillRect(R);
    if (!FParaCliente)
        return;
    auto linea = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        l.MoveTo(X1, Y1);
        l.LineTo(X2, Y2);
    };
    l.Brush.Estilo = TEstiloPincel::bsClear;
    // Where a printed page ends: faint and dashed, unlike the blue or red links and the sector
    // edges, so that it reads as a guide and not as part of the model.
    l.Pen = {clGuia, 1, TEstiloPluma::psDash, TModoPluma::pmCopy};
    const int32_t w = Rnd(FAnchoPagina);
    const double h = FAltoPagina;
    const int32_t alto = Rnd(nVer * h), ancho = Rnd(nHor * double(FAnchoPagina));
    for (int32_t c = 1; c < nHor; ++c)
        linea(c * w, 0, c * w, alto);
    for (int32_t d = 1; d < nVer; ++d)
        linea(0, Rnd(d * h), ancho, Rnd(d * h));
    l.Pen = {clBlack, 1, TEstiloPluma::psSolid, TModoPluma::pmCopy};
    linea(w * nHor - 3, 0, w * nHor - 3, alto - 3);
    linea(0, alto - 3, ancho - 3, alto - 3);
    l.Pen.Color = clGray;
    linea(w * nHor, 0, w * nHor, alto);
    linea(0, alto, ancho, alto);
}

void TPintor::DibujarDiagrama()
{
    if (!FLienzo || !FDatosProyecto)
        return;
    TLienzo& l = *FLienzo;
    // Only the screen shows what is selected; a page or an exported picture never does.
    struct TSeleccion {
        TLienzo& L;
        bool Antes;
        ~TSeleccion() { L.SinSeleccion = Antes; }
    } seleccion{l, l.SinSeleccion};
    l.SinSeleccion = !FParaCliente;
    int32_t elementos = 0, lineas = 0;
    if (FVerificarEnAreaCliente) {
        DibujarEnRecorte(l, elementos, lineas);
    } else {
        if (const TLista* lista = FDatosProyecto->ListaElementos())
            for (int i = 0; i < lista->Count(); ++i)
                if (auto* g = ConvertirRapido<IPropiedadesGraficas>(lista->Get(i))) {
                    g->Pintar(l, FZoom, true, false);
                    ++elementos;
                }
        if (const TLista* lista = FDatosProyecto->ListaLinea())
            for (int i = 0; i < lista->Count(); ++i)
                if (auto* p = ConvertirRapido<IObjetoPintable>(lista->Get(i))) {
                    p->Pintar(l, FZoom, false, false);
                    if (p->FuePintado())
                        ++lineas;
                }
    }
    if (const TLista* lista = FDatosProyecto->ListaSector())
        for (int i = 0; i < lista->Count(); ++i)
            if (auto* p = dynamic_cast<IObjetoPintable*>(lista->Get(i)))
                p->Pintar(l, FZoom, true, false);
    if (OnMensaje) {
        TMensaje mensaje = CrearMensaje(7, elementos, lineas, this);
        OnMensaje(mensaje);
    }
}

namespace {

/// A holding B's corners too: a straight pipe's ends span no area yet are painted.
TRectangulo Unir(const TRectangulo& A, const TRectangulo& B)
{
    const TRectangulo b = NormalizarRectangulo(B);
    return {std::min(A.Left, b.Left), std::min(A.Top, b.Top), std::max(A.Right, b.Right),
            std::max(A.Bottom, b.Bottom)};
}

/// A label's measures bounded before it is placed: the widest character of the measuring
/// font and the text's height, model pixels.
struct TCotaTexto {
    int32_t AnchoCaracter = 0;
    int32_t Alto = 0;
};

/// In model pixels, what the element paints: its icon, its label (as last placed, or with
/// Cota, wherever a label of its name's length may be placed), a flow's pipe and clouds, a
/// material delay's outflow; with a margin for the valve's stem, the pipe's arrow head and
/// the selection marks.
TRectangulo CajaModelo(IPropiedadesGraficas& G, const TCotaTexto* Cota = nullptr)
{
    const TVariablesGraficas& v = G.VariablesGraficas();
    TRectangulo caja = Esquinas(v.Rct);
    if (v.LocatName != TLocacion::ln_Ninguna && Cota) {
        // Any side, either orientation, a gap of at most 10 (a flow's valve), a character more
        // for kerning.
        const auto* e = ConvertirRapido<TElemento>(&G);
        const int32_t largo = e ? int32_t(e->Identificador().size()) : 0;
        const int32_t r = (largo + 1) * Cota->AnchoCaracter + Cota->Alto + 10;
        caja = {caja.Left - r, caja.Top - r, caja.Right + r, caja.Bottom + r};
    } else if (v.LocatName != TLocacion::ln_Ninguna) {
        caja = Unir(caja, v.RctName);
    }
    switch (v.Tipo()) {
    case TTipoElemento::Flujo:
    case TTipoElemento::FlujoOutRM:
        if (auto* flujo = ConvertirRapido<TFlujo>(&G)) {
            const TNube& canal = flujo->Canal();
            caja = Unir(caja, {canal.POrig.X, canal.POrig.Y, canal.PDest.X, canal.PDest.Y});
            caja = Unir(caja, Esquinas(canal.PuntoCalienteOrigen()));
            caja = Unir(caja, Esquinas(canal.PuntoCalienteDestino()));
            if (!canal.Origen())
                caja = Unir(caja, Esquinas(canal.FROrig));
            if (!canal.Destino())
                caja = Unir(caja, Esquinas(canal.FRDest));
        }
        break;
    case TTipoElemento::RetardoMaterial:
        if (auto* retardo = ConvertirRapido<TRetardoMaterial>(&G))
            if (TFlujo* salida = retardo->FlujoSalida())
                caja = Unir(caja, CajaModelo(*salida, Cota));
        break;
    default:
        break;
    }
    constexpr int32_t kMargen = 12;
    return {caja.Left - kMargen, caja.Top - kMargen, caja.Right + kMargen, caja.Bottom + kMargen};
}

/// In device pixels, with a margin, where a click finds the element beyond what it paints: a
/// flow's pipe segments (empty for any other element).
/// CajaClic in model pixels, before the zoom and its margin.
TRectangulo CajaClicModelo(IPropiedadesGraficas& G)
{
    const TTipoElemento tipo = G.VariablesGraficas().Tipo();
    if (tipo != TTipoElemento::Flujo && tipo != TTipoElemento::FlujoOutRM)
        return {};
    auto* flujo = ConvertirRapido<TFlujo>(&G);
    if (!flujo)
        return {};
    const TNube& canal = flujo->Canal();
    return UnirRectangulos(Esquinas(canal.RLineOrig), Esquinas(canal.RLineDest));
}

/// CajaClic from what CajaClicModelo gave.
TRectangulo ClicAZoom(const TRectangulo& Modelo, float Zoom)
{
    if (RectanguloVacio(Modelo))
        return {};
    const TRectangulo d = Escalar(Modelo, Zoom);
    return {d.Left - 2, d.Top - 2, d.Right + 2, d.Bottom + 2};
}

TRectangulo CajaClic(IPropiedadesGraficas& G, float Zoom)
{
    return ClicAZoom(CajaClicModelo(G), Zoom);
}

/// What a partial measure asks of an element before measuring it: its box with its label
/// anywhere, device pixels at Zoom, joined with where it takes clicks.
TRectangulo CotaElemento(const TRectangulo& Caja, const TRectangulo& Clic, float Zoom)
{
    const TRectangulo d = Escalar(Caja, Zoom);
    return UnirRectangulos({d.Left - 2, d.Top - 2, d.Right + 2, d.Bottom + 2}, ClicAZoom(Clic, Zoom));
}

/// Walks the whole diagram for what a partial measure and a window being shown ask of every
/// object (see TCotasDiagrama).
void ReunirCotas(TCotasDiagrama::TCotas& C, const TLista* Elementos, const TLista* Lineas,
                 const TCotaTexto& Cota)
{
    bool seleccionado = false;
    C.Elementos.assign(size_t(Elementos ? Elementos->Count() : 0), {});
    for (int i = 0; i < int(C.Elementos.size()); ++i) {
        // Read as deselecting the whole list reads it.
        TObjeto* item = Elementos->TColeccion::Get(i);
        if (const TVariablesGraficas* v = LeerVariablesGraficas(item); v && v->IsSelected)
            seleccionado = true;
        if (auto* flujo = ConvertirRapido<TFlujo>(item);
            flujo && flujo->Canal().VariablesGraficas().IsSelected)
            seleccionado = true;
        auto* g = ConvertirRapido<IPropiedadesGraficas>(Elementos->Get(i));
        if (!g)
            continue;
        TCotasDiagrama::TCotaElemento& c = C.Elementos[size_t(i)];
        c.Grafica = true;
        c.Siempre = g->VariablesGraficas().LocatName == TLocacion::ln_Centro;
        if (c.Siempre)
            continue;
        c.Caja = CajaModelo(*g, &Cota);
        c.Clic = CajaClicModelo(*g);
    }
    C.Lineas.assign(size_t(Lineas ? Lineas->Count() : 0), {});
    for (int i = 0; i < int(C.Lineas.size()); ++i) {
        TObjeto* o = Lineas->Get(i);
        if (auto* l = ConvertirRapido<TLinea>(Lineas->TColeccion::Get(i)); l && l->Selected())
            seleccionado = true;
        if (!ConvertirRapido<IObjetoPintable>(o))
            continue;
        TCotasDiagrama::TCotaLinea& c = C.Lineas[size_t(i)];
        if (typeid(*o) == typeid(TLinea)) {
            c.Tipo = TCotasDiagrama::TTipoLinea::Medida;
            c.Caja = static_cast<TLinea*>(o)->CotaModelo();
        } else {
            c.Tipo = TCotasDiagrama::TTipoLinea::Propia;
        }
    }
    C.NadaSeleccionado = !seleccionado;
    C.AnchoCaracter = Cota.AnchoCaracter;
    C.AltoTexto = Cota.Alto;
    C.Estado = EstadoListas(Elementos, Lineas);
    C.Validas = true;
}

}  // namespace

void TPintor::SetConservarMedidas(bool Valor)
{
    FConservarMedidas = Valor;
    FMemorias->AlDia = false;
    FMemorias->SinSellos = true;
}

void TPintor::Invalidar()
{
    FMemorias->AlDia = false;
    FMemorias->SinSellos = true;
}

void TPintor::AnunciarCambio()
{
    FMemorias->Anunciado = true;
}

void TPintor::SinCambiosEnLasListas()
{
    TMemorias& m = *FMemorias;
    if (m.Anunciado || !m.AlDia)
        return;
    m.Version = VersionDibujo();
    m.NombresVistos = VersionNombres();
}

bool TPintor::MedidasPendientes() const
{
    return FConservarMedidas && FDatosProyecto && (!MedidasAlDia() || FMemorias->Parcial);
}

void TPintor::CompletarMedidas()
{
    if (!MedidasPendientes())
        return;
    FDiferir = false;
    Medir();
}

bool TPintor::MedidasAlDia() const
{
    const TMemorias& m = *FMemorias;
    const TLista* elementos = FDatosProyecto->ListaElementos();
    const TLista* lineas = FDatosProyecto->ListaLinea();
    return FConservarMedidas && m.AlDia && m.NombresVistos == VersionNombres() &&
           m.ListaElementos == elementos && m.ListaLineas == lineas &&
           m.CuentaElementos == (elementos ? elementos->Count() : 0) &&
           m.CuentaLineas == (lineas ? lineas->Count() : 0) &&
           m.VersionElementos == (elementos ? elementos->Version() : 0) &&
           m.VersionLineas == (lineas ? lineas->Version() : 0) && m.Zoom == FZoom &&
           m.ColorFondo == FColorFondo && MismaFuente(m.FuenteMedida, ImagenAuxiliar().Font) &&
           (m.Version == VersionDibujo() || SinSellosNuevos());
}

bool TPintor::SinSellosNuevos() const
{
    // Only what is kept learns that it still holds: no answer of the painter changes.
    TMemorias& m = *FMemorias;
    const uint64_t version = VersionDibujo();
    if (m.Revisada == version)
        return false;
    auto nuevo = [&m](uint64_t Sello) { return Sello > m.Desde; };
    bool cambio = false;
    // A material delay's outflow, painted with it, is an element of the list too.
    if (const TLista* lista = FDatosProyecto->ListaElementos())
        for (int i = 0; i < lista->Count() && !cambio; ++i)
            if (const auto* g = ConvertirRapido<IPropiedadesGraficas>(lista->Get(i)))
                cambio = nuevo(g->SelloGrafico()) || nuevo(SelloCanalDe(*g));
    if (const TLista* lista = FDatosProyecto->ListaLinea())
        for (int i = 0; i < lista->Count() && !cambio; ++i) {
            // Other kinds check for themselves at every paint: nothing of theirs is kept.
            const TObjeto* o = lista->Get(i);
            if (!o || typeid(*o) != typeid(TLinea))
                continue;
            const auto* l = static_cast<const TLinea*>(o);
            cambio =
                nuevo(l->Sello()) || nuevo(SelloDe(l->Origen())) || nuevo(SelloDe(l->Destino()));
        }
    if (cambio) {
        m.Revisada = version;
        return false;
    }
    // Stamps taken elsewhere (another diagram, an object in no list): what is kept stands.
    m.Version = version;
    return true;
}

bool TPintor::CajaVigente(TElemento& E, IPropiedadesGraficas& G, int Indice, bool NombresIguales) const
{
    const TMemorias& m = *FMemorias;
    const TMemorias::TNombre* guardado = m.Nombres.Buscar(size_t(Indice));
    if (!FConservarMedidas || m.SinSellos || !guardado)
        return false;
    const TMemorias::TNombre& n = *guardado;
    const TVariablesGraficas& v = G.VariablesGraficas();
    // A centred label is measured on the painting canvas, a material delay's outflow aside:
    // both are measured every time.
    return n.Variables == &v && n.ZoomCaja == FZoom && n.Sello == G.SelloGrafico() &&
           n.SelloCanal == SelloCanalDe(G) && n.Fuente == m.GeneracionFuente &&
           v.LocatName != TLocacion::ln_Centro && v.Tipo() != TTipoElemento::RetardoMaterial &&
           (NombresIguales || n.Nombre == E.Identificador());
}

void TPintor::Medir(const TRectangulo* Zona)
{
    TMemorias& m = *FMemorias;
    const uint64_t desde = VersionDibujo();
    if (!MismaFuente(m.FuenteMedida, ImagenAuxiliar().Font)) {
        m.FuenteMedida = ImagenAuxiliar().Font;
        ++m.GeneracionFuente;
    }
    TCotaTexto cota;
    if (Zona) {
        if (m.GeneracionCota != m.GeneracionFuente) {
            // Names are Windows-1252: one byte, one character.
            TLienzo& aux = ImagenAuxiliar();
            m.AnchoCaracter = 0;
            for (int c = 32; c < 256; ++c)
                m.AnchoCaracter = std::max(m.AnchoCaracter, aux.TextWidth(std::string(1, char(c))));
            m.AltoTexto = aux.TextHeight("Xg");
            m.GeneracionCota = m.GeneracionFuente;
        }
        cota = {m.AnchoCaracter, m.AltoTexto};
    }
    // Whether what the element or link may paint, device pixels, can reach the zone.
    auto lejos = [&](const TRectangulo& Cota) {
        return Zona && !IntersectanRectangulos(Cota, *Zona);
    };
    const TLista* elementos = FDatosProyecto->ListaElementos();
    const TLista* lineas = FDatosProyecto->ListaLinea();
    // A partial measure reads every object's bound from the diagram's table (gathered by the
    // first window to ask, again after any change): what lies far away is not touched.
    const auto* lista = dynamic_cast<const TListaElementos*>(elementos);
    TCotasDiagrama* tabla = lista ? &lista->Cotas() : nullptr;
    // Placing labels and tracing links changes nothing the table holds: a table current now
    // stays current past the stamp that tells the extent's readers what this measure moved.
    const bool tablaAlDia =
        tabla && tabla->Cotas.Validas && tabla->Cotas.Estado == EstadoListas(elementos, lineas);
    const TCotasDiagrama::TCotas* cotas = nullptr;
    if (Zona && tabla) {
        cotas = tabla->CotasVigentes(elementos, lineas, cota.AnchoCaracter, cota.Alto);
        if (!cotas) {
            ReunirCotas(tabla->Cotas, elementos, lineas, cota);
            cotas = &tabla->Cotas;
        }
    }
    // The zone in model pixels with more than any rounding of the zoom and the pixel margins
    // around it: a bound beyond it is far without scaling it.
    TRectangulo zonaModelo;
    if (Zona) {
        constexpr int32_t kHolgura = 10;
        zonaModelo = {int32_t(std::floor(Zona->Left / FZoom)) - kHolgura,
                      int32_t(std::floor(Zona->Top / FZoom)) - kHolgura,
                      int32_t(std::ceil(Zona->Right / FZoom)) + kHolgura,
                      int32_t(std::ceil(Zona->Bottom / FZoom)) + kHolgura};
    }
    // Whether the model boxes (either corners first) all lie beyond zonaModelo on one side.
    auto fuera = [&zonaModelo](std::initializer_list<TRectangulo> Cajas) {
        int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
        for (const TRectangulo& c : Cajas) {
            l = std::min({l, c.Left, c.Right});
            r = std::max({r, c.Left, c.Right});
            t = std::min({t, c.Top, c.Bottom});
            b = std::max({b, c.Top, c.Bottom});
        }
        return r < zonaModelo.Left || l > zonaModelo.Right || b < zonaModelo.Top ||
               t > zonaModelo.Bottom;
    };
    // With no name changed since the last measure, a label's name needs no comparing.
    const bool nombresIguales = m.AlDia && m.NombresVistos == VersionNombres();
    m.Remedidas = false;
    auto& cajas = m.Cajas;
    cajas.assign(size_t(elementos ? elementos->Count() : 0), TRectangulo{});
    m.CajasPintura.assign(cajas.size(), TRectangulo{});
    for (int i = 0; i < int(cajas.size()); ++i) {
        if (cotas) {
            // Nothing kept of it (so nothing that could pass for current) and far: as below,
            // without touching it.
            const TCotasDiagrama::TCotaElemento& c = cotas->Elementos[size_t(i)];
            if (!c.Grafica)
                continue;
            const TMemorias::TNombre* n = m.Nombres.Buscar(size_t(i));
            if (!c.Siempre && (!n || !n->Variables) &&
                ((RectanguloVacio(c.Clic) ? fuera({c.Caja}) : fuera({c.Caja, c.Clic})) ||
                 lejos(CotaElemento(c.Caja, c.Clic, FZoom))))
                continue;
        }
        TObjeto* o = elementos->Get(i);
        auto* g = ConvertirRapido<IPropiedadesGraficas>(o);
        if (!g)
            continue;
        auto* e = ConvertirRapido<TElemento>(o);
        // Unchanged since measured (the same stamps): its label and box stand as they were.
        if (e && CajaVigente(*e, *g, i, nombresIguales)) {
            const TMemorias::TNombre& n = *m.Nombres.Buscar(size_t(i));
            m.CajasPintura[size_t(i)] = n.Caja;
            cajas[size_t(i)] = n.CajaConClic;
            continue;
        }
        // A centred label is also measured on the painting canvas, whose font may be another.
        if (Zona && g->VariablesGraficas().LocatName != TLocacion::ln_Centro) {
            if (lejos(CotaElemento(CajaModelo(*g, &cota), CajaClicModelo(*g), FZoom))) {
                // Left unmeasured: nothing remembered of it may pass for current.
                if (TMemorias::TNombre* n = m.Nombres.Buscar(size_t(i)))
                    *n = {};
                continue;
            }
        }
        // Labels are found by the rectangles painting computes: also those of elements left
        // out get theirs, which then tell how far the element reaches.
        const TRectangulo rotulo = g->VariablesGraficas().RctName;
        if (e)
            UbicarNombres(*e, *g, i);
        m.Remedidas = m.Remedidas || !(rotulo == g->VariablesGraficas().RctName);
        m.CajasPintura[size_t(i)] = CajaElemento(*g);
        cajas[size_t(i)] = UnirRectangulos(m.CajasPintura[size_t(i)], CajaClic(*g, FZoom));
        if (TMemorias::TNombre* guardado = e ? m.Nombres.Buscar(size_t(i)) : nullptr;
            guardado && guardado->Variables == &g->VariablesGraficas()) {
            TMemorias::TNombre& n = *guardado;
            n.Caja = m.CajasPintura[size_t(i)];
            n.CajaConClic = cajas[size_t(i)];
            n.ZoomCaja = FZoom;
            n.Sello = g->SelloGrafico();
            n.SelloCanal = SelloCanalDe(*g);
        }
    }
    m.CajasElementos.Construir(cajas);
    cajas.assign(size_t(lineas ? lineas->Count() : 0), TRectangulo{});
    m.CajasPinturaLineas.assign(cajas.size(), TRectangulo{});
    m.LineasSiempre.clear();
    for (int i = 0; i < int(cajas.size()); ++i) {
        if (cotas) {
            const TCotasDiagrama::TCotaLinea& c = cotas->Lineas[size_t(i)];
            if (c.Tipo == TCotasDiagrama::TTipoLinea::Ninguna)
                continue;
            if (c.Tipo == TCotasDiagrama::TTipoLinea::Propia) {
                m.LineasSiempre.push_back(i);
                continue;
            }
            const TMemorias::TLineaRecordada* r = m.Lineas.Buscar(size_t(i));
            if ((!r || !r->Linea) &&
                (!c.Caja || fuera({*c.Caja}) || lejos(TLinea::CotaAZoom(c.Caja, FZoom))))
                continue;
        }
        TObjeto* o = lineas->Get(i);
        if (!ConvertirRapido<IObjetoPintable>(o))
            continue;
        // A plain link is measured (which leaves what painting would); other kinds check for
        // themselves.
        if (typeid(*o) == typeid(TLinea)) {
            if (Zona && lejos(static_cast<TLinea*>(o)->CotaPintada(FZoom))) {
                // Left unmeasured: nothing remembered of it may pass for current.
                if (TMemorias::TLineaRecordada* r = m.Lineas.Buscar(size_t(i)))
                    *r = {};
                continue;
            }
            TRectangulo clic;
            m.CajasPinturaLineas[size_t(i)] = CajaLinea(*static_cast<TLinea*>(o), i, clic);
            cajas[size_t(i)] = UnirRectangulos(m.CajasPinturaLineas[size_t(i)], clic);
        } else {
            m.LineasSiempre.push_back(i);
        }
    }
    m.CajasLineas.Construir(cajas);
    m.ListaElementos = elementos;
    m.ListaLineas = lineas;
    m.CuentaElementos = elementos ? elementos->Count() : 0;
    m.CuentaLineas = lineas ? lineas->Count() : 0;
    m.VersionElementos = elementos ? elementos->Version() : 0;
    m.VersionLineas = lineas ? lineas->Version() : 0;
    // A label placed elsewhere (a name or the font changed) or a link's hit area moved is news
    // to whoever reads them (the diagram's extent).
    // Measuring stamps no object; should one be stamped meanwhile, the next paint looks.
    const bool sellado = VersionDibujo() != desde;
    const bool tablaVigente = !sellado && (tablaAlDia || cotas);
    if (m.Remedidas)
        NuevoSelloDibujo();
    if (tablaVigente)
        tabla->Cotas.Estado.Dibujo = VersionDibujo();
    m.Desde = desde;
    m.Revisada = 0;
    m.Version = sellado ? 0 : VersionDibujo();
    m.NombresVistos = VersionNombres();
    m.Zoom = FZoom;
    m.ColorFondo = FColorFondo;
    m.AlDia = FConservarMedidas;
    m.SinSellos = false;
    m.Parcial = Zona != nullptr;
    m.ZonaMedida = Zona ? *Zona : TRectangulo{};
}

void TPintor::DibujarEnRecorte(TLienzo& L, int32_t& Elementos, int32_t& Lineas)
{
    TMemorias& m = *FMemorias;
    m.Anunciado = false;  // what is kept is the diagram as it stands
    const TRectangulo recorte = L.ClipRect();
    if (!MedidasAlDia()) {
        Medir(FDiferir && FConservarMedidas ? &recorte : nullptr);
        FDiferir = false;
    } else if (m.Parcial && !Contenido(recorte, m.ZonaMedida)) {
        Medir();
    }
    auto& encontrados = m.Encontrados;
    encontrados.clear();
    m.CajasElementos.Buscar(recorte, encontrados);
    for (const int32_t i : encontrados) {
        // Found by where it takes clicks too: painted only when what it paints meets the clip.
        if (!IntersectanRectangulos(m.CajasPintura[size_t(i)], recorte))
            continue;
        auto* g = ConvertirRapido<IPropiedadesGraficas>(m.ListaElementos->Get(i));
        if (!g)
            continue;
        g->Pintar(L, FZoom, true, false);
        ++Elementos;
    }
    encontrados.clear();
    m.CajasLineas.Buscar(recorte, encontrados);
    // The kinds that check for themselves go in their place among the others.
    const size_t medidas = encontrados.size();
    encontrados.insert(encontrados.end(), m.LineasSiempre.begin(), m.LineasSiempre.end());
    std::inplace_merge(encontrados.begin(), encontrados.begin() + std::ptrdiff_t(medidas),
                       encontrados.end());
    for (const int32_t i : encontrados) {
        TObjeto* o = m.ListaLineas->Get(i);
        auto* p = ConvertirRapido<IObjetoPintable>(o);
        if (!p)
            continue;
        const bool medida = typeid(*o) == typeid(TLinea);
        if (medida && !IntersectanRectangulos(m.CajasPinturaLineas[size_t(i)], recorte))
            continue;
        p->Pintar(L, FZoom, !medida, false);
        if (p->FuePintado())
            ++Lineas;
    }
}

bool TPintor::Cercanos(int32_t X, int32_t Y, TCercanos& Cerca)
{
    if (!FDatosProyecto || !MedidasAlDia())
        return false;
    if (FMemorias->Parcial)
        Medir();
    const TMemorias& m = *FMemorias;
    const int32_t x = Escalar(X, FZoom), y = Escalar(Y, FZoom);
    Cerca.Elementos.clear();
    Cerca.Lineas.clear();
    m.CajasElementos.BuscarPunto(x, y, Cerca.Elementos);
    m.CajasLineas.BuscarPunto(x, y, Cerca.Lineas);
    const size_t medidas = Cerca.Lineas.size();
    Cerca.Lineas.insert(Cerca.Lineas.end(), m.LineasSiempre.begin(), m.LineasSiempre.end());
    std::inplace_merge(Cerca.Lineas.begin(), Cerca.Lineas.begin() + std::ptrdiff_t(medidas),
                       Cerca.Lineas.end());
    return true;
}

TRectangulo TPintor::CajaElemento(IPropiedadesGraficas& G) const
{
    // A pixel more on each side for smoothed edges.
    const TRectangulo d = Escalar(CajaModelo(G), FZoom);
    return {d.Left - 2, d.Top - 2, d.Right + 2, d.Bottom + 2};
}

bool TPintor::UbicarNombres(TElemento& E, IPropiedadesGraficas& G, int Indice)
{
    // Outside a paint (CompletarMedidas), the shared measuring canvas.
    TLienzo& lienzo = FLienzo ? *FLienzo : ImagenAuxiliar();
    bool igual = false;
    const TVariablesGraficas& v = G.VariablesGraficas();
    if (v.LocatName == TLocacion::ln_Centro) {
        // Centred, the label is also measured on the painting canvas.
        UbicarNombre(E, lienzo, false, FColorFondo, FZoom);
    } else {
        const size_t cuenta = size_t(FDatosProyecto->ListaElementos()->Count());
        TMemorias::TNombre& m = FMemorias->Nombres.Dar(size_t(Indice), cuenta);
        // Only a flow's valve widens a gap.
        const THuecosNombre huecos =
            v.Tipo() == TTipoElemento::Flujo ? HuecosNombre(E) : THuecosNombre{};
        const uint32_t fuente = FMemorias->GeneracionFuente;
        if (m.Variables == &v && m.Tipo == v.Tipo() && m.Rct == v.Rct &&
            m.Locacion == v.LocatName && m.Orientacion == v.OrientName &&
            MismosHuecos(m.Huecos, huecos) && m.Nombre == E.Identificador() && m.Fuente == fuente) {
            G.SetRctNameMedido(m.RctName);
            igual = true;
        } else {
            UbicarNombre(E, lienzo, false, FColorFondo, FZoom);
            m = {&v, v.Tipo(), v.Rct, v.LocatName, v.OrientName, huecos, E.Identificador(),
                 fuente, v.RctName, {}, {}, 0, 0, 0};
        }
    }
    if (G.VariablesGraficas().Tipo() == TTipoElemento::RetardoMaterial)
        if (auto* retardo = dynamic_cast<TRetardoMaterial*>(&G); retardo && retardo->FlujoSalida())
            UbicarNombre(*retardo->FlujoSalida(), lienzo, false, FColorFondo, FZoom);
    return igual;
}

TRectangulo TPintor::CajaLinea(TLinea& Linea, int Indice, TRectangulo& Clic)
{
    auto medida = [&Linea] {
        TMemorias::TLineaMedida m;
        m.Origen = Linea.Origen();
        m.Destino = Linea.Destino();
        m.RctOrigen = RctDe(Linea.Origen());
        m.RctDestino = RctDe(Linea.Destino());
        m.Rect = Linea.Rect();
        m.POrg = Linea.POrg;
        m.PDest = Linea.PDest;
        m.BOrg = Linea.BOrg;
        m.BDest = Linea.BDest;
        m.TOrg = Linea.TOrg;
        m.TDest = Linea.TDest;
        m.PFlDest = Linea.PFlDest;
        m.YaBOrg = Linea.YaBOrg;
        m.YaBDest = Linea.YaBDest;
        m.TanOrgCalc = Linea.TanOrgCalc;
        m.TanDestCalc = Linea.TanDestCalc;
        m.Seleccionada = Linea.Selected();
        m.Visible = Linea.Visible();
        m.DOrg = Linea.DOrg;
        m.DDest = Linea.DDest;
        m.NRect = Linea.NRect();
        return m;
    };
    const size_t cuenta = size_t(FDatosProyecto->ListaLinea()->Count());
    // Measuring leaves the link as it finds it once measured: the state after is what a later
    // measure compares with.
    TMemorias::TLineaRecordada& m = FMemorias->Lineas.Dar(size_t(Indice), cuenta);
    // The same stamps (the link's and its ends'): measured as it stands.
    const bool vigente = !FMemorias->SinSellos && m.Linea == &Linea && m.Sello == Linea.Sello() &&
                         m.Medida.Origen == Linea.Origen() && m.Medida.Destino == Linea.Destino() &&
                         m.SelloOrigen == SelloDe(Linea.Origen()) &&
                         m.SelloDestino == SelloDe(Linea.Destino());
    if (!vigente && (m.Linea != &Linea || !(m.Medida == medida()))) {
        // At zoom 1 the box is the model's with its pixel of margin on each side.
        const TRectangulo antes = Linea.Rect();
        const TRectangulo uno = Linea.CajaPintada(1);
        FMemorias->Remedidas = FMemorias->Remedidas || !(antes == Linea.Rect());
        m.Linea = &Linea;
        m.Medida = medida();
        m.Dibujable = !(uno == TRectangulo{});
        m.Modelo = {uno.Left + 2, uno.Top + 2, uno.Right - 2, uno.Bottom - 2};
        m.ClicModelo = {};
        for (int32_t i = 0; i < Linea.NRect(); ++i)
            m.ClicModelo = UnirRectangulos(m.ClicModelo, Linea.ArrRect()[size_t(i)]);
        m.Zoom = 0;
    }
    m.Sello = Linea.Sello();
    m.SelloOrigen = SelloDe(Linea.Origen());
    m.SelloDestino = SelloDe(Linea.Destino());
    if (m.Zoom != FZoom) {
        const TRectangulo d = Escalar(m.Modelo, FZoom), c = Escalar(m.ClicModelo, FZoom);
        m.Caja = m.Dibujable ? TRectangulo{d.Left - 2, d.Top - 2, d.Right + 2, d.Bottom + 2}
                             : TRectangulo{};
        m.Clic = RectanguloVacio(m.ClicModelo)
                     ? TRectangulo{}
                     : TRectangulo{c.Left - 2, c.Top - 2, c.Right + 2, c.Bottom + 2};
        m.Zoom = FZoom;
    }
    Clic = m.Clic;
    return m.Caja;
}

void TPintor::DibujarObjeto(TObjeto* Objeto)
{
    if (auto* p = dynamic_cast<IObjetoPintable*>(Objeto); p && FLienzo)
        p->Pintar(*FLienzo, FZoom, FVerificarEnAreaCliente, false);
}

void TPintor::BorrarObjeto(TObjeto* Objeto)
{
    if (auto* p = dynamic_cast<IObjetoPintable*>(Objeto); p && FLienzo) {
        p->EstablecerColorFondo(FColorFondo);
        p->Pintar(*FLienzo, FZoom, FVerificarEnAreaCliente, true);
    }
}

void TPintor::CrearRecuadro(const TRectangulo& R)
{
    if (!FLienzo)
        return;
    TLienzo& l = *FLienzo;
    const TPluma pluma = l.Pen;
    const TPincel pincel = l.Brush;
    // A dotted frame drawn by inversion: drawing it again takes it away.
    l.Pen = {clBlack, 1, TEstiloPluma::psDot, TModoPluma::pmNot};
    l.Brush = {clWhite, TEstiloPincel::bsClear};
    if (!RectanguloVacio(FRecuadroAnterior))
        l.Rectangle(FRecuadroAnterior);
    FRecuadroAnterior = NormalizarRect(R);
    if (!RectanguloVacio(FRecuadroAnterior))
        l.Rectangle(FRecuadroAnterior);
    l.Pen = pluma;
    l.Brush = pincel;
}
