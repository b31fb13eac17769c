/*
 * Holds the look of each plotted series, stores and reads it back, and hands out palette colours
 * for new series. A change is pushed to the associated series and then told to a listener; copying
 * and loading fill the fields without doing either. The list rebuilds its elements from stored
 * bytes through the record's own Cargar, and picks a new colour by counting those its elements
 * already have.
 */
#include "Animador/Componentes/Resultados/UPropiedadesSerie.h"

#include "Comunes/UDatosMemoria.h"

#include <array>

namespace {

constexpr std::array<TColor, TListaPropiedadesSerie::kEntradasPaleta> kPaleta = {
    0x0000FF, 0xFF0000, 0x800080, 0x008000, 0xFF00FF, 0xFFFF00, 0x008080, 0x00FF00, 0xC0C0C0,
    0x808080, 0x000080, 0x800000, 0x808000, 0x808080, 0xC0C0C0, 0x00FFFF, 0xFFFFFF, 0x000000,
};

} // namespace

void TPropiedadesSerie::Asignar(const TPropiedadesSerie& Objeto)
{
    // The listener and the associated series are copied along with the values, so a later notice
    // from the copy reaches the same ones as the source.
    FOnCambiar = Objeto.FOnCambiar;
    FOcultarBordeSerie = Objeto.FOcultarBordeSerie;
    FPintar3D = Objeto.FPintar3D;
    FVerMarcas = Objeto.FVerMarcas;
    FVerPuntos = Objeto.FVerPuntos;
    FMarcaTrasparente = Objeto.FMarcaTrasparente;
    FEstilo = Objeto.FEstilo;
    FIndice = Objeto.FIndice;
    FCasilla = Objeto.FCasilla;
    FTitulo = Objeto.FTitulo;
    FNombreVariable = Objeto.FNombreVariable;
    FColorMarcas = Objeto.FColorMarcas;
    FColor = Objeto.FColor;
    FSerieAsociada = Objeto.FSerieAsociada;
}

void TPropiedadesSerie::AplicarDatosASerie() const
{
    if (FSerieAsociada)
        FSerieAsociada->AplicarPropiedades(*this);
}

void TPropiedadesSerie::NotificarCambio()
{
    // The series is updated first, so the listener finds it already showing the new values.
    AplicarDatosASerie();
    if (FOnCambiar)
        FOnCambiar(*this);
}

bool TPropiedadesSerie::Guardar(TDatosEnMemoria& S)
{
    // The order and sizes here are what Cargar reads back: six bytes, two integers, two strings,
    // two colours and 32 blanks. The listener and the series link are not stored.
    const uint8_t banderas[6] = {FOcultarBordeSerie, FPintar3D, FVerMarcas, FVerPuntos,
                                 FMarcaTrasparente, FEstilo};
    S.EscribirPuntero(banderas, sizeof banderas);
    S.EscribirEntero(FIndice);
    S.EscribirEntero(FCasilla);
    S.EscribirCadena(FTitulo);
    S.EscribirCadena(FNombreVariable);
    S.EscribirEntero(static_cast<int32_t>(FColorMarcas));
    S.EscribirEntero(static_cast<int32_t>(FColor));
    S.Escribir_Blancos(32);
    return true;
}

bool TPropiedadesSerie::Cargar(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    uint8_t banderas[6];
    int32_t enteros[2];
    std::string titulo, nombre;
    int32_t colores[2];
    // Everything is read into locals first. A short or broken record puts the position back and
    // leaves this object as it was.
    if (!S.LeerPuntero(banderas, sizeof banderas) || !S.LeerPuntero(enteros, sizeof enteros) ||
        !S.LeerCadenaCompleta(titulo) || !S.LeerCadenaCompleta(nombre) ||
        !S.LeerPuntero(colores, sizeof colores) || S.BytesRestantes() < 32) {
        S.SetPosition(inicio);
        return false;
    }
    S.Leer_Blancos(32);
    // Any nonzero byte counts as true.
    FOcultarBordeSerie = banderas[0] != 0;
    FPintar3D = banderas[1] != 0;
    FVerMarcas = banderas[2] != 0;
    FVerPuntos = banderas[3] != 0;
    FMarcaTrasparente = banderas[4] != 0;
    FEstilo = banderas[5];
    FIndice = enteros[0];
    FCasilla = enteros[1];
    FTitulo = std::move(titulo);
    FNombreVariable = std::move(nombre);
    FColorMarcas = static_cast<TColor>(colores[0]);
    FColor = static_cast<TColor>(colores[1]);
    return true;
}

std::unique_ptr<TObjeto> TListaPropiedadesSerie::CargarElemento(int32_t, TDatosEnMemoria& S)
{
    auto p = std::make_unique<TPropiedadesSerie>();
    if (!p->Cargar(S))
        return nullptr;
    return p;
}

void TListaPropiedadesSerie::AgregarCopiaDeLista(const TListaPropiedadesSerie* Lista)
{
    // Appending a list to itself would never end, because Count grows with each element added.
    if (Lista == nullptr || Lista == this)
        return;
    for (int i = 0; i < Lista->Count(); ++i) {
        auto p = std::make_unique<TPropiedadesSerie>();
        p->Asignar(*Lista->Get(i));
        Add(std::move(p));
    }
}

void TListaPropiedadesSerie::EliminarTodosLosElementosDeLaLista()
{
    while (Count() > 0)
        Delete(0);
}

int TListaPropiedadesSerie::ConsigaIndiceNuevoColor() const
{
    std::array<int, kEntradasPaleta> cuentas{};
    for (int i = 0; i < Count(); ++i) {
        // Colours outside the palette give -1 and are not counted.
        const int k = IndiceEnPaleta(Get(i)->Color());
        if (k != -1)
            ++cuentas[k];
    }
    // The smallest count is held by some entry, so this ends by the list's size.
    for (int m = 0;; ++m)
        for (int j = 0; j < kEntradasPaleta; ++j)
            if (cuentas[j] == m)
                return j;
}

TColor TListaPropiedadesSerie::ColorPaleta(int Indice)
{
    // Indices past the end wrap round, so kEntradasPaleta + 1 gives entry 1. The remainder keeps
    // the sign of a negative index, and -1 answers white instead of reading before the array.
    const int r = Indice % kEntradasPaleta;
    return r < 0 ? kColorBlanco : kPaleta[r];
}

int TListaPropiedadesSerie::IndiceEnPaleta(TColor Color)
{
    for (int j = 0; j < kEntradasPaleta; ++j)
        if (kPaleta[j] == Color)
            return j;
    return -1;
}
