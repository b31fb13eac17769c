#include "Editor/UPropiedadesGraficas.h"

#include "Comunes/UConversionRapida.h"
#include "Comunes/UDatosMemoria.h"
#include "Comunes/UDatosProyecto.h"

#include <algorithm>
#include <atomic>

// Indexed by TTipoElemento.
const std::array<TTamanoBase, kNumeroTiposElemento> TamanosElementos = {{
    {39, 15}, // Parametro
    {40, 30}, // Nivel
    {31, 31}, // Flujo
    {40, 25}, // Retardo
    {40, 30}, // Multiplicador
    {31, 31}, // Auxiliar
    {35, 35}, // Exogena
    {26, 26}, // Valor_Anterior
    {40, 30}, // Submodelo
    {0, 0},   // Clon
    {0, 0},   // Sector
    {0, 0},   // Informacion
    {0, 0},   // Flecha
    {31, 31}, // Nube
    {20, 20}, // ElementoI
    {20, 20}, // ClonI
    {0, 0},   // SectorI
    {25, 25}, // CicloI
    {0, 0},   // InformacionI
    {0, 0},   // MaterialI
    {40, 30}, // FIS
    {0, 0},   // SalidaFis
    {40, 30}, // RetardoMaterial
    {31, 31}, // FlujoOutRM
}};

// ---------------------------------------------------------------------------------------------
// TVariablesGraficas

static TTamanoBase TamanoDe(TTipoElemento Tipo)
{
    const auto i = size_t(Tipo);
    return i < TamanosElementos.size() ? TamanosElementos[i] : TTamanoBase{0, 0};
}

void TVariablesGraficas::SetTamano(uint8_t Valor)
{
    if (FTipo == TTipoElemento::Sector) {
        if (int64_t(Rct.Right) - Rct.Left < 50)
            Rct.Right = Rct.Left + 50;
        if (int64_t(Rct.Bottom) - Rct.Top < 50)
            Rct.Bottom = Rct.Top + 50;
        return;
    }
    const TTamanoBase base = TamanoDe(FTipo == TTipoElemento::Clon ? FTipo_de_Clon : FTipo);
    // In extended precision, as the stored sizes were computed: a half must fall as it fell.
    const long double factor = (long double)Valor / 100;
    Rct.Right = Rnd(double(factor * base.Ancho));
    Rct.Bottom = Rnd(double(factor * base.Alto));
    FTamano = Valor;
}

void TVariablesGraficas::SetTipo(TTipoElemento Valor)
{
    FTipo = Valor;
    FTipo_de_Clon = Valor;
}

void TVariablesGraficas::SetTipo_de_Clon(TTipoElemento Valor)
{
    if (FTipo != TTipoElemento::Clon)
        return;
    FTipo_de_Clon = Valor;
    SetTamano(FTamano);
}

// ---------------------------------------------------------------------------------------------
// TPropiedadesGraficas

TPropiedadesGraficas::TPropiedadesGraficas(int32_t X, int32_t Y, TTipoElemento ATipo) : Tipo(ATipo)
{
    TVariablesGraficas& v = FVariables;
    v.SetTipo(ATipo);
    v.Rct.Left = std::clamp(X, kEsquinaMinima, kLimiteCoordenada);
    v.Rct.Top = std::clamp(Y, kEsquinaMinima, kLimiteCoordenada);
    v.SetTamano(100);
    v.RctName = {};
    v.IsSelected = false;
    v.LocatName = TLocacion::ln_Abajo;
    v.OrientName = TOrientacion::on_Horizontal;
    v.PorDefecto = true;
    v.IndexCol = 0;
}

// ---------------------------------------------------------------------------------------------
// TEsquinasLista

namespace {

uint64_t ClaveEsquina(const TRectangulo& Rct)
{
    return (uint64_t(uint32_t(Rct.Left)) << 32) | uint32_t(Rct.Top);
}

size_t Mezclar(uint64_t X)
{
    X ^= X >> 33;
    X *= 0xff51afd7ed558ccdULL;
    X ^= X >> 33;
    return size_t(X);
}

} // namespace

void TEsquinasLista::Vaciar()
{
    ++FGeneracion;
    FTocados.clear();
    std::fill(FCasillas.begin(), FCasillas.end(), TCasilla{});
    FUsadas = 0;
    FVivas = 0;
}

void TEsquinasLista::Archivar(TPropiedadesGraficas& Item, const std::shared_ptr<TEsquinasLista>& Yo)
{
    if (Archivado(Item))
        return;
    TPropiedadesGraficas::TArchivo& a = Item.FArchivo;
    if (a.Lista != Yo)
        a.Lista = Yo;
    a.Generacion = FGeneracion;
    a.Esquina = ClaveEsquina(Item.FVariables.Rct);
    Sumar(a.Esquina, 1);
}

bool TEsquinasLista::Archivado(const TPropiedadesGraficas& Item) const
{
    return Item.FArchivo.Lista.get() == this && Item.FArchivo.Generacion == FGeneracion;
}

void TEsquinasLista::AlDia()
{
    for (TPropiedadesGraficas* item : FTocados) {
        if (!item || !Archivado(*item))
            continue;
        const uint64_t ahora = ClaveEsquina(item->FVariables.Rct);
        if (ahora == item->FArchivo.Esquina)
            continue;
        Sumar(item->FArchivo.Esquina, -1);
        Sumar(ahora, 1);
        item->FArchivo.Esquina = ahora;
    }
    FTocados.clear();
}

int32_t TEsquinasLista::Pasos(const TRectangulo& Rct)
{
    if (FCasillas.empty())
        return 0;
    // A remembered Salto from a taken corner jumps over corners that are still taken (none
    // lost an item since) and were under the limit: the same end as stepping one by one.
    FCamino.clear();
    int32_t pasos = 0;
    int64_t x = Rct.Left, y = Rct.Top;
    while (x < kLimiteCoordenada && y < kLimiteCoordenada) {
        const size_t i = Buscar(ClaveEsquina({int32_t(x), int32_t(y), 0, 0}));
        const TCasilla& c = FCasillas[i];
        if (!c.Usada || c.Items <= 0)
            break;
        FCamino.emplace_back(i, pasos);
        const int32_t salto = c.Vigencia == FVigencia ? c.Salto : 1;
        pasos += salto;
        x += 5 * int64_t(salto);
        y += 5 * int64_t(salto);
    }
    for (const auto& [i, desde] : FCamino) {
        FCasillas[i].Salto = pasos - desde;
        FCasillas[i].Vigencia = FVigencia;
    }
    return pasos;
}

void TEsquinasLista::Anticipar(const TRectangulo& Rct) const
{
#if defined(__GNUC__)
    if (!FCasillas.empty())
        __builtin_prefetch(&FCasillas[Mezclar(ClaveEsquina(Rct)) & (FCasillas.size() - 1)]);
#else
    (void)Rct;
#endif
}

void TEsquinasLista::Tocado(TPropiedadesGraficas& Item)
{
    // An item taken out is not followed: the list files everything again before it looks.
    if (!Archivado(Item))
        return;
    size_t& donde = Item.FArchivo.Tocado;
    if (donde < FTocados.size() && FTocados[donde] == &Item)
        return;
    donde = FTocados.size();
    FTocados.push_back(&Item);
}

void TEsquinasLista::Olvidar(const TPropiedadesGraficas& Item)
{
    const size_t donde = Item.FArchivo.Tocado;
    if (donde < FTocados.size() && FTocados[donde] == &Item)
        FTocados[donde] = nullptr;
}

size_t TEsquinasLista::Buscar(uint64_t Esquina) const
{
    const size_t mascara = FCasillas.size() - 1;
    size_t i = Mezclar(Esquina) & mascara;
    while (FCasillas[i].Usada && FCasillas[i].Esquina != Esquina)
        i = (i + 1) & mascara;
    return i;
}

void TEsquinasLista::Sumar(uint64_t Esquina, int32_t Cuanto)
{
    if ((FUsadas + 1) * 2 > FCasillas.size())
        Crecer();
    TCasilla& c = FCasillas[Buscar(Esquina)];
    if (!c.Usada) {
        c = {Esquina, 0, 0, 0, true};
        ++FUsadas;
    }
    const bool antes = c.Items > 0;
    c.Items += Cuanto;
    if (antes && c.Items <= 0)
        --FVivas;
    else if (!antes && c.Items > 0)
        ++FVivas;
    if (Cuanto < 0 && ++FVigencia == 0) {
        // Wrapped round: an old stamp could match again.
        for (TCasilla& o : FCasillas)
            o.Vigencia = 0;
        FVigencia = 1;
    }
}

void TEsquinasLista::Crecer()
{
    std::vector<TCasilla> antes;
    antes.swap(FCasillas);
    size_t largo = 16;
    while (largo < (FVivas + 1) * 4)
        largo *= 2;
    FCasillas.assign(largo, TCasilla{});
    FUsadas = 0;
    for (const TCasilla& c : antes)
        if (c.Usada && c.Items > 0) {
            FCasillas[Buscar(c.Esquina)] = c;
            ++FUsadas;
        }
}

// ---------------------------------------------------------------------------------------------
// The graphic block

namespace {

// Several windows' painters and the loading threads read it: relaxed order is enough, a stamp
// needs only to differ from every earlier one.
std::atomic<uint64_t> gVersionDibujo{1};

} // namespace

uint64_t VersionDibujo()
{
    return gVersionDibujo.load(std::memory_order_relaxed);
}

uint64_t NuevoSelloDibujo()
{
    return gVersionDibujo.fetch_add(1, std::memory_order_relaxed) + 1;
}

TVariablesGraficas* ObtenerVariablesGraficas(TObjeto* Obj)
{
    auto* propiedades = ConvertirRapido<IPropiedadesGraficas>(Obj);
    return propiedades ? &propiedades->GetVariablesGraficas() : nullptr;
}

const TVariablesGraficas* LeerVariablesGraficas(const TObjeto* Obj)
{
    const auto* propiedades = ConvertirRapido<IPropiedadesGraficas>(const_cast<TObjeto*>(Obj));
    return propiedades ? &propiedades->VariablesGraficas() : nullptr;
}

bool LlevaDatosProyecto(const TDatosEnMemoria& S)
{
    // The project data, or the view of its influence lists that an influence stream carries.
    return ListasProyecto(S) != nullptr;
}

void GuardarPropiedadesGraficas(const TVariablesGraficas& V, TDatosEnMemoria& S)
{
    S.EscribirEntero(V.Rct.Left);
    S.EscribirEntero(V.Rct.Top);
    S.EscribirEntero(V.Rct.Right);
    S.EscribirEntero(V.Rct.Bottom);
    S.EscribirEntero(int32_t(V.Rgn));
    const uint8_t bytes[] = {uint8_t(V.IsSelected), uint8_t(V.LocatName), uint8_t(V.OrientName),
                             uint8_t(V.PorDefecto), V.Tamano()};
    S.EscribirPuntero(bytes, sizeof bytes);
    S.EscribirEntero(int32_t(V.IndexCol));
    S.Escribir_Blancos(16);
}

static int32_t Acotar(int32_t Valor)
{
    return std::clamp(Valor, -kLimiteCoordenada, kLimiteCoordenada);
}

bool CargarPropiedadesGraficas(TVariablesGraficas& V, TDatosEnMemoria& S)
{
    if (S.BytesRestantes() < 45)
        return false;
    TRectangulo rct;
    rct.Left = Acotar(S.LeerEntero());
    rct.Top = Acotar(S.LeerEntero());
    rct.Right = Acotar(S.LeerEntero());
    rct.Bottom = Acotar(S.LeerEntero());
    const uint32_t rgn = uint32_t(S.LeerEntero());
    uint8_t bytes[5] = {};
    (void)S.LeerPuntero(bytes, sizeof bytes);
    const uint32_t color = uint32_t(S.LeerEntero());
    S.Leer_Blancos(16);

    V.Rct = rct;
    V.Rgn = rgn;
    V.IsSelected = bytes[0] != 0;
    V.LocatName =
        bytes[1] <= uint8_t(TLocacion::ln_Ninguna) ? TLocacion(bytes[1]) : TLocacion::ln_Ninguna;
    V.OrientName = bytes[2] <= uint8_t(TOrientacion::on_Ninguna) ? TOrientacion(bytes[2])
                                                                 : TOrientacion::on_Ninguna;
    V.PorDefecto = bytes[3] != 0;
    V.SetTamano(bytes[4]);
    V.IndexCol = color;
    return true;
}

bool GuardarPropiedadesGraficas(TObjeto* Elemento, TDatosEnMemoria& S)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(Elemento);
    if (!v)
        return false;
    GuardarPropiedadesGraficas(*v, S);
    return true;
}

bool CargarPropiedadesGraficas(TObjeto* Elemento, TDatosEnMemoria& S)
{
    TVariablesGraficas* v = ObtenerVariablesGraficas(Elemento);
    return v && CargarPropiedadesGraficas(*v, S);
}

// ---------------------------------------------------------------------------------------------
// Text

void MedirTexto(const std::string& Texto, int32_t& Ancho, int32_t& Alto, float Zoom)
{
    TLienzo& imagen = ImagenAuxiliar();
    Ancho = Rnd(double(imagen.TextWidth(Texto)) * Zoom);
    Alto = Rnd(double(imagen.TextHeight(Texto)) * Zoom);
}

void RotarImagen(TImagen& Imagen, int32_t Angulo)
{
    if (Angulo != 90 && Angulo != 270)
        return;
    const int32_t w = Imagen.Ancho, h = Imagen.Alto;
    TImagen girada(h, w);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            if (Angulo == 270)
                girada.PonerPixel(h - 1 - j, i, Imagen.Pixel(i, j));
            else
                girada.PonerPixel(j, w - 1 - i, Imagen.Pixel(i, j));
        }
    Imagen = std::move(girada);
}

void DibujarTextoRotado(TLienzo& Canvas, int32_t X, int32_t Y, const std::string& Texto, float Zoom,
                        bool Borrando, int32_t Angulo)
{
    TLienzo& auxiliar = ImagenAuxiliar();
    auxiliar.Font = Canvas.Font;
    auxiliar.Brush.Color = Canvas.Brush.Color;
    const int32_t tw = auxiliar.TextWidth(Texto);
    const int32_t th = auxiliar.TextHeight(Texto);
    const bool girado = Angulo == 90 || Angulo == 270;

    const TModoCopia modo = Canvas.CopyMode;
    Canvas.CopyMode = TModoCopia::cmSrcAnd;
    if (Borrando) {
        const int32_t ancho = girado ? th : tw, alto = girado ? tw : th;
        Canvas.Rectangle({X, Y, X + Rnd(double(ancho) * Zoom), Y + Rnd(double(alto) * Zoom)});
    } else {
        Canvas.EstamparTexto(X, Y, Zoom, Texto, tw, th, Angulo);
    }
    Canvas.CopyMode = modo;
}

// ---------------------------------------------------------------------------------------------
// The name label

TRectangulo RectanguloNombre(const TRectangulo& Rct, TLocacion Locacion, int32_t Ancho,
                             int32_t Alto, const THuecosNombre& Huecos, int32_t AnchoEnLienzo)
{
    const int32_t x = Rct.Left, y = Rct.Top, w = Rct.Right, h = Rct.Bottom;
    const int32_t tw = Ancho, th = Alto;
    switch (Locacion) {
    case TLocacion::ln_Arriba: {
        const int32_t a = (tw - w) / 2, g = Huecos.Arriba;
        return {x - a, y - th - g, x + w + a, y - g};
    }
    case TLocacion::ln_Abajo: {
        const int32_t a = (tw - w) / 2, g = Huecos.Abajo;
        return {x - a, y + h + g, x + w + a, y + h + g + th};
    }
    case TLocacion::ln_Izquierda: {
        const int32_t d = (h - th) / 2, g = Huecos.Izquierda;
        return {x - tw - g, y + d, x - g, y + h - d};
    }
    case TLocacion::ln_Derecha: {
        const int32_t d = (h - th) / 2, g = Huecos.Derecha;
        return {x + w + g, y + d, x + w + tw + g, y + h - d};
    }
    case TLocacion::ln_Centro: {
        const int32_t d = (h - th) / 2;
        const int32_t m = Rnd((double(AnchoEnLienzo) + w) / 2);
        return {x + w - m, y + d, x + w + tw - m, y + h - d};
    }
    case TLocacion::ln_Ninguna:
        break;
    }
    return {x, y, x, y};
}

THuecosNombre HuecosNombre(const TElemento& Elemento)
{
    THuecosNombre huecos;
    const TVariablesGraficas* v = LeerVariablesGraficas(&Elemento);
    if (!v || v->Tipo() != TTipoElemento::Flujo)
        return huecos;
    // Asked of every flow at every repaint.
    const auto* flujo = ConvertirRapido<IFlujoGrafico>(const_cast<TElemento*>(&Elemento));
    if (!flujo)
        return huecos;
    int32_t& lado = flujo->FlujoHor() ? (flujo->Espejo() ? huecos.Abajo : huecos.Arriba)
                                      : (flujo->Espejo() ? huecos.Derecha : huecos.Izquierda);
    lado = 10;
    return huecos;
}

void UbicarNombre(TElemento& Elemento, TLienzo& Canvas, bool, TColor, float)
{
    auto* g = ConvertirRapido<IPropiedadesGraficas>(&Elemento);
    if (!g)
        return;
    const TVariablesGraficas* v = &g->VariablesGraficas();
    const std::string& nombre = Elemento.Identificador();
    int32_t tw = 0, th = 0;
    MedirTexto(nombre, tw, th, 1);
    if (v->OrientName == TOrientacion::on_Vertical &&
        (v->LocatName == TLocacion::ln_Izquierda || v->LocatName == TLocacion::ln_Derecha))
        std::swap(tw, th);
    const int32_t enLienzo = v->LocatName == TLocacion::ln_Centro ? Canvas.TextWidth(nombre) : 0;
    g->SetRctNameMedido(
        RectanguloNombre(v->Rct, v->LocatName, tw, th, HuecosNombre(Elemento), enLienzo));
}

void DibujarNombre(TElemento& Elemento, TLienzo& Canvas, bool Borrando, TColor ColorFondo,
                   float Zoom)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(&Elemento);
    if (!v)
        return;
    const TPincel pincel = Canvas.Brush;
    Canvas.Brush.Estilo = TEstiloPincel::bsClear;
    if (Borrando) {
        Canvas.Brush = {ColorFondo, TEstiloPincel::bsSolid};
        Canvas.Pen.Color = ColorFondo;
        Canvas.Font.Color = ColorFondo;
    } else {
        Canvas.Pen.Color = clBlack;
        Canvas.Font.Color = v->IndexCol;
        // The selection marks leave a black brush behind; a selected element's label keeps
        // the background it has unselected.
        if (v->IsSelected)
            Canvas.Brush.Color = ColorRelleno(Elemento);
    }
    UbicarNombre(Elemento, Canvas, Borrando, ColorFondo, Zoom);
    // A place the format dialog never offers: no label.
    if (v->LocatName != TLocacion::ln_Ninguna) {
        int32_t angulo = 0;
        if (v->OrientName == TOrientacion::on_Vertical) {
            if (v->LocatName == TLocacion::ln_Izquierda)
                angulo = 90;
            else if (v->LocatName == TLocacion::ln_Derecha)
                angulo = 270;
        }
        DibujarTextoRotado(Canvas, Escalar(v->RctName.Left, Zoom), Escalar(v->RctName.Top, Zoom),
                           Elemento.Identificador(), Zoom, Borrando, angulo);
    }
    Canvas.Brush = pincel;
}

// ---------------------------------------------------------------------------------------------
// Selection marks and visibility

void DibujarMarcasSeleccion(TObjeto& Elemento, TLienzo& Canvas, bool Borrando, TColor ColorFondo,
                            float Zoom)
{
    if (const auto* canal = dynamic_cast<const ICanalGrafico*>(&Elemento)) {
        if (Borrando) {
            Canvas.Brush = {ColorFondo, TEstiloPincel::bsSolid};
            Canvas.Pen.Color = ColorFondo;
            Canvas.Pen.Estilo = TEstiloPluma::psSolid;
        } else {
            Canvas.Brush = {clBlack, TEstiloPincel::bsSolid};
        }
        auto marcar = [&](const TRectangulo& r) {
            Canvas.Rectangle(Escalar(r.Left, Zoom), Escalar(r.Top, Zoom),
                             Escalar(r.Left + r.Right, Zoom), Escalar(r.Top + r.Bottom, Zoom));
        };
        if (canal->MarcaOrigen())
            marcar(canal->PuntoCalienteOrigen());
        marcar(canal->PuntoCalienteDestino());
        return;
    }
    const TVariablesGraficas* v = LeerVariablesGraficas(&Elemento);
    if (!v)
        return;
    Canvas.Pen.Ancho = 1;
    if (Borrando) {
        Canvas.Brush = {ColorFondo, TEstiloPincel::bsSolid};
        Canvas.Pen.Color = ColorFondo;
        Canvas.Pen.Estilo = TEstiloPluma::psSolid;
    } else {
        Canvas.Pen.Color = clBlack;
        Canvas.Pen.Estilo = TEstiloPluma::psSolid;
        Canvas.Brush = {clBlack, TEstiloPincel::bsSolid};
    }
    const int32_t x = v->Rct.Left, y = v->Rct.Top, w = v->Rct.Right, h = v->Rct.Bottom;
    const int32_t m = TamanoMarcaSeleccion / 2;
    for (const TPunto c : {TPunto{x, y}, TPunto{x + w, y}, TPunto{x, y + h}, TPunto{x + w, y + h}})
        Canvas.Rectangle(Escalar(c.X - m, Zoom), Escalar(c.Y - m, Zoom), Escalar(c.X + m, Zoom),
                         Escalar(c.Y + m, Zoom));
}

bool ElementoEnRectangulo(TObjeto* Elemento, const TRectangulo& R, float Zoom)
{
    const TVariablesGraficas* v = LeerVariablesGraficas(Elemento);
    if (!v)
        return false;
    const TRectangulo& c = v->Rct;
    const TRectangulo dispositivo = {Escalar(c.Left, Zoom), Escalar(c.Top, Zoom),
                                     Escalar(c.Left + c.Right, Zoom),
                                     Escalar(c.Top + c.Bottom, Zoom)};
    if (IntersectanRectangulos(dispositivo, R))
        return true;
    if (const auto* flujo = dynamic_cast<const IFlujoGrafico*>(Elemento)) {
        const TRectangulo n = NormalizarRectangulo(R);
        for (const TPunto p : {flujo->ExtremoOrigenCanal(), flujo->ExtremoDestinoCanal()})
            if (PuntoEnRectangulo(n, Escalar(p.X, Zoom), Escalar(p.Y, Zoom)))
                return true;
    }
    return false;
}

TRectangulo Esquinas(const TRectangulo& R)
{
    return {R.Left, R.Top, R.Left + R.Right, R.Top + R.Bottom};
}

TRectangulo NormalizarRectangulo(const TRectangulo& R)
{
    return NormalizarRect(R);
}

bool RectanguloVacio(const TRectangulo& R)
{
    return R.Right <= R.Left || R.Bottom <= R.Top;
}

TRectangulo UnirRectangulos(const TRectangulo& A, const TRectangulo& B)
{
    const TRectangulo a = NormalizarRect(A), b = NormalizarRect(B);
    if (RectanguloVacio(b))
        return a;
    if (RectanguloVacio(a))
        return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

bool IntersectanRectangulos(const TRectangulo& A, const TRectangulo& B)
{
    const TRectangulo a = NormalizarRect(A), b = NormalizarRect(B);
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

bool PuntoEnRectangulo(const TRectangulo& R, int32_t X, int32_t Y)
{
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

TColor ColorRelleno(const TElemento& Elemento)
{
    return Elemento.ElemOk() ? clWindow : ColorElementoFallido;
}
