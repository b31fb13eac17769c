/*
 * Computes the editor's answers to input and layout questions from the arguments given, without
 * drawing or carrying anything out. Key presses become a TAccionTeclado that the caller must
 * perform, and mouse and label positions are converted between view pixels and model units using
 * the zoom. The bookmark table is the one piece of state kept between calls, and it holds pointers
 * to elements it does not own. It therefore depends on Depurar being called whenever the element
 * list changes.
 */
#include "Editor/UReglasEditor.h"

#include "Comunes/UColeccion.h"
#include "Editor/ULienzo.h"
#include "Editor/ULinea.h"
#include "Editor/UPropiedadesGraficas.h"

#include <algorithm>
#include <cmath>

TPunto PantallaAModelo(int32_t X, int32_t Y, float Zoom)
{
    // Zoom must not be zero. At 1.5, canvas pixel 150 becomes model unit 100.
    return {Rnd(double(X) / Zoom), Rnd(double(Y) / Zoom)};
}

float PasoZoom(float Actual, int Pasos)
{
    // Rounding to whole tenths before adding the step stops float error from building up: 1.1f
    // times 10 is slightly off 11, rounds to 11, and one step gives 12, that is 1.2. At 0.5 a step
    // down gives 4, clamped back to 5.
    const int32_t decimas = std::clamp(Rnd(double(Actual) * 10) + Pasos, 5, 20);
    return float(decimas) / 10.0f;
}

int CursorDeHerramienta(TTipoElemento Herramienta)
{
    using T = TTipoElemento;
    switch (Herramienta) {
    case T::Parametro: return 1;
    case T::Nivel: return 2;
    case T::Flujo: return 3;
    case T::Retardo: return 4;
    case T::Multiplicador: return 5;
    case T::Auxiliar: return 6;
    case T::Exogena: return 7;
    case T::Submodelo: return 8;
    case T::Clon: return 9;
    case T::Sector: return 10;
    case T::Informacion: return 11;
    case T::Valor_Anterior: return 15;
    case T::FIS: return 16;
    case T::RetardoMaterial: return 17;
    case T::ElementoI:
    case T::CicloI: return 6;
    case T::ClonI: return 9;
    case T::SectorI: return 10;
    case T::InformacionI:
    case T::MaterialI: return 11;
    default: return 0;
    }
}

bool HerramientaDeArrastre(TTipoElemento Herramienta)
{
    return Herramienta == TTipoElemento::Flujo || Herramienta == TTipoElemento::Sector ||
           Herramienta == TTipoElemento::Informacion;
}

bool CreaSobreObjeto(TTipoElemento Herramienta, bool ObjetoEsSector)
{
    return ObjetoEsSector || Herramienta == TTipoElemento::Informacion ||
           Herramienta == TTipoElemento::Flujo || Herramienta == TTipoElemento::Clon;
}

TAccionTeclado AccionDeTecla(uint16_t Tecla, bool Ctrl, bool Shift, bool PermitirTecla,
                             bool NombreAbierto)
{
    namespace K = Teclas;
    // Deleting, the arrows, E and F need both conditions. Tab looks at PermitirTecla alone, while
    // Intro, Escape, Ctrl+F1 and the bookmark keys ignore it.
    const bool libre = PermitirTecla && !NombreAbierto;
    TAccionTeclado a;
    switch (Tecla) {
    case K::Retroceso:
    case K::Suprimir:
        if (libre)
            a.Accion = TAccionTecla::EliminarSeleccion;
        return a;
    case K::Tab:
        if (PermitirTecla) {
            a.Accion = TAccionTecla::SeleccionarSiguiente;
            a.Adelante = !Shift;
        }
        return a;
    case K::Intro:
        a.Accion = NombreAbierto ? TAccionTecla::TerminarNombre : TAccionTecla::EditarElemento;
        return a;
    case K::Escape:
        a.Accion = TAccionTecla::Escapar;
        return a;
    case K::Izquierda:
    case K::Arriba:
    case K::Derecha:
    case K::Abajo: {
        if (!libre)
            return a;
        const int32_t dx = Tecla == K::Izquierda ? -1 : Tecla == K::Derecha ? 1 : 0;
        const int32_t dy = Tecla == K::Arriba ? -1 : Tecla == K::Abajo ? 1 : 0;
        a.Accion = Ctrl ? TAccionTecla::MoverSeleccion : TAccionTecla::Desplazar;
        // With Ctrl the values are a distance, without it just a direction: Left gives Dx = -20
        // with Ctrl and -1 without.
        a.Dx = Ctrl ? 20 * dx : dx;
        a.Dy = Ctrl ? 20 * dy : dy;
        return a;
    }
    case K::E:
        if (libre) {
            a.Accion = Ctrl ? TAccionTecla::SeleccionarTodo : TAccionTecla::EditarElemento;
            a.CancelarNombre = true;
        }
        return a;
    case K::F:
        // Plain F returns Ninguna with CancelarNombre set, so the caller has to look at that flag
        // even when there is no action.
        if (libre) {
            a.CancelarNombre = true;
            if (Ctrl)
                a.Accion = TAccionTecla::EditarFormato;
        }
        return a;
    case K::F1:
        if (Ctrl)
            a.Accion = TAccionTecla::Ayuda;
        return a;
    default:
        break;
    }
    // Ctrl+Shift+3 arrives as code 51 and places bookmark 3; without Shift the same key looks it
    // up.
    if (Tecla >= K::Cero && Tecla <= K::Nueve && Ctrl) {
        a.Accion = Shift ? TAccionTecla::ColocarMarca : TAccionTecla::BuscarMarca;
        a.Marca = Tecla - K::Cero;
    }
    return a;
}

int DigitoDeTecla(uint32_t CodigoXkb, uint32_t Simbolo)
{
    // Code 12 gives 12 - 9 = 3, while 19 needs its own case because "0" comes after "9" on the
    // row.
    if (CodigoXkb >= 10 && CodigoXkb <= 19)
        return CodigoXkb == 19 ? 0 : int(CodigoXkb) - 9;
    if (CodigoXkb != 0)
        return -1;  // a known key elsewhere on the keyboard
    if (Simbolo >= '0' && Simbolo <= '9')
        return int(Simbolo - '0');
    // A symbol's position is its digit, so '#' at index 3 gives 3. The loop stops at 10 to leave
    // out the terminating null, which would otherwise match a Simbolo of 0.
    static const char kDesplazados[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d)
        if (Simbolo == uint32_t(uint8_t(kDesplazados[d])))
            return d;
    return -1;
}

void TMarcasEditor::Colocar(int Marca, TElemento* Elemento)
{
    if (Marca >= 0 && Marca < kNumero)
        FMarcas[size_t(Marca)] = Elemento;
}

TElemento* TMarcasEditor::Elemento(int Marca) const
{
    return Marca >= 0 && Marca < kNumero ? FMarcas[size_t(Marca)] : nullptr;
}

void TMarcasEditor::Depurar(const TListaElementosDinamico* Lista)
{
    // The reference lets the loop clear the slot itself. A null Lista empties every slot.
    for (TElemento*& m : FMarcas)
        if (m && (!Lista || Lista->IndexOf(m) < 0))
            m = nullptr;
}

int32_t ContextoAyudaSeleccion(const TListaElementosDinamico* Elementos,
                               const TListaLineaDinamico* Lineas, const TLista* Sectores)
{
    // The array is indexed by kind up to and including Nube, so Informacion and Sector, counted
    // below without a range test, must not come after it in the enum.
    constexpr int kContados = int(TTipoElemento::Nube) + 1;
    std::array<int, kContados> cuenta{};
    auto seleccionado = [](TObjeto* o) {
        const TVariablesGraficas* v = LeerVariablesGraficas(o);
        return v && v->IsSelected;
    };
    if (Elementos)
        for (int i = 0; i < Elementos->Count(); ++i) {
            TElemento* e = Elementos->Get(i);
            if (int(e->Tipo()) < int(TTipoElemento::Nube) && seleccionado(e))
                ++cuenta[size_t(e->Tipo())];
        }
    if (Lineas)
        for (int i = 0; i < Lineas->Count(); ++i)
            if (auto* l = dynamic_cast<TLinea*>(Lineas->Get(i)); l && l->Selected())
                ++cuenta[size_t(TTipoElemento::Informacion)];
    if (Sectores)
        for (int i = 0; i < Sectores->Count(); ++i)
            if (seleccionado(Sectores->Get(i)))
                ++cuenta[size_t(TTipoElemento::Sector)];
    TTipoElemento dominante = TTipoElemento::Flecha;
    int maximo = 0;
    // The strict comparison keeps the earlier kind on a tie: two selected items of each of two
    // kinds leave the lower enum value. With nothing selected, dominante stays Flecha, which has
    // no case below and falls to 1044.
    for (int k = 0; k < kContados; ++k)
        if (cuenta[size_t(k)] > maximo) {
            maximo = cuenta[size_t(k)];
            dominante = TTipoElemento(k);
        }
    using T = TTipoElemento;
    switch (dominante) {
    case T::Parametro: return 1046;
    case T::Nivel:
    case T::Flujo: return 1045;
    case T::Retardo: return 1099;
    case T::Multiplicador: return 1048;
    case T::Auxiliar: return 1047;
    case T::Exogena: return 1049;
    case T::Valor_Anterior: return 1052;
    case T::Submodelo: return 1053;
    case T::Clon: return 1051;
    case T::Sector: return 1055;
    case T::Informacion: return 1054;
    default: return 1044;
    }
}

int IndiceSiguiente(int Cuenta, int PrimeroSeleccionado, bool Adelante)
{
    if (Cuenta <= 0)
        return -1;
    if (PrimeroSeleccionado < 0 || PrimeroSeleccionado >= Cuenta)
        return Adelante ? 0 : Cuenta - 1;
    // Adding Cuenta before subtracting keeps the remainder from going negative: going back from 0
    // in a list of 4 gives (0 + 4 - 1) % 4 = 3.
    return Adelante ? (PrimeroSeleccionado + 1) % Cuenta
                    : (PrimeroSeleccionado + Cuenta - 1) % Cuenta;
}

TPunto PosicionCentrada(const TRectangulo& Rct, int32_t AnchoCliente, int32_t AltoCliente,
                        float Zoom)
{
    // The result is not clamped and can be negative: a scaled left of 300 in a view 800 wide gives
    // 300 - 400 + 10 = -90.
    return {Escalar(Rct.Left, Zoom) - Rnd(AnchoCliente / 2.0) + 10,
            Escalar(Rct.Top, Zoom) - Rnd(AltoCliente / 2.0) + 100};
}

TRectangulo CajaEdicionNombre(const TRectangulo& RctName, TLocacion Locacion, float Zoom,
                              int32_t ScrollX, int32_t ScrollY)
{
    int32_t alto = RctName.Bottom - RctName.Top;
    if (Locacion == TLocacion::ln_Abajo || Locacion == TLocacion::ln_Izquierda ||
        Locacion == TLocacion::ln_Derecha)
        alto += 10;
    // The extra room grows with the zoom while the label's own width enters unscaled: a label 60
    // wide at zoom 2 gives 60 + 45 = 105.
    const int32_t ancho = RctName.Right - RctName.Left + Rnd(double(Zoom) * 1.5 * 15);
    return {Escalar(RctName.Left, Zoom) - ScrollX, Escalar(RctName.Top, Zoom) - ScrollY, ancho,
            alto};
}

int LargoMaximoNombre(bool EsSector)
{
    return EsSector ? 80 : 16;
}

TPunto LimitarDesplazamiento(const TRectangulo& Caja, int32_t Dx, int32_t Dy, int32_t Ancho,
                             int32_t Alto)
{
    if (Caja.Left == Caja.Right)
        return {0, 0};
    const TRectangulo c = NormalizarRect(Caja);
    // A box already past an edge may still move back towards the canvas, never further out.
    const int32_t minX = std::min(0, -c.Left), maxX = std::max(0, Ancho - c.Right);
    const int32_t minY = std::min(0, -c.Top), maxY = std::max(0, Alto - c.Bottom);
    // Each range contains 0, so std::clamp gets its bounds in order even for a box larger than the
    // canvas. A box from 10 to 50 on a canvas 100 wide may move from -10 to 50.
    return {std::clamp(Dx, minX, maxX), std::clamp(Dy, minY, maxY)};
}
