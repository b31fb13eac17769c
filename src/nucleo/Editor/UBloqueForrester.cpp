/*
 * Writes and reads one settings block strictly in sequence, so the reads in LeerBloqueForrester
 * must keep the order of the writes in EscribirBloqueForrester. The fields between the header and
 * the colour marker carry no tags, and one inserted among them shifts all that follow. The two
 * bookmark functions turn element pointers into list positions for storing, and positions back
 * into pointers.
 */
#include "Editor/UBloqueForrester.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementosDinamicos.h"

#include <cstring>

void EscribirBloqueForrester(TDatosEnMemoria& S, const TBloqueVentanaForrester& Bloque)
{
    S.EscribirCadena(kCabeceraBloqueForrester);
    S.EscribirPuntero(&Bloque.EstadoVentana, 1);
    for (int32_t v : {Bloque.Top, Bloque.Left, Bloque.Height, Bloque.Width, Bloque.ScrollVertical,
                      Bloque.ScrollHorizontal})
        S.EscribirEntero(v);
    S.EscribirPuntero(&Bloque.Vista, 1);
    uint32_t bits = 0;
    static_assert(sizeof(float) == 4);
    // The zoom is stored as its bit pattern, without conversion: 1.0 becomes 0x3F800000, and the
    // reader copies the same bits back into a float.
    std::memcpy(&bits, &Bloque.Zoom, 4);
    S.EscribirEntero(static_cast<int32_t>(bits));
    for (int32_t m : Bloque.Marcadores)
        S.EscribirEntero(m);
    S.EscribirEntero(kMarcaColoresForrester);
    std::string texto;
    for (const std::string& linea : Bloque.ColoresPersonalizados)
        texto += linea + "\r\n";
    if (!texto.empty())
        S.EscribirPuntero(texto.data(), static_cast<int64_t>(texto.size()));
    // These zeros also end the colour text, because the reader takes all the remaining bytes and
    // cuts them at the first zero. With no colours it therefore gets an empty list, not an absent
    // one.
    S.Escribir_Blancos(kReservadoBloqueForrester);
}

std::vector<std::string> LineasDeTexto(const std::string& Texto)
{
    const std::string texto = Texto.substr(0, Texto.find('\0'));
    std::vector<std::string> lineas;
    size_t i = 0;
    while (i < texto.size()) {
        const size_t fin = texto.find_first_of("\r\n", i);
        if (fin == std::string::npos) {
            lineas.push_back(texto.substr(i));
            break;
        }
        lineas.push_back(texto.substr(i, fin - i));
        i = fin + 1;
        // CR LF counts as one break: in "a\r\nb" fin is 1 and i goes to 2, then 3. In "a\n\nb" the
        // empty middle line is kept.
        if (texto[fin] == '\r' && i < texto.size() && texto[i] == '\n')
            ++i;
    }
    return lineas;
}

static std::optional<uint8_t> LeerByte(TDatosEnMemoria& S)
{
    uint8_t b = 0;
    if (!S.LeerPuntero(&b, 1))
        return std::nullopt;
    return b;
}

static std::optional<int32_t> LeerEnteroPresente(TDatosEnMemoria& S)
{
    if (S.BytesRestantes() < 4)
        return std::nullopt;
    return S.LeerEntero();
}

TLecturaBloqueForrester LeerBloqueForrester(TDatosEnMemoria& S)
{
    TLecturaBloqueForrester l;
    // The header reads what is there when its length runs past the end.
    l.CabeceraValida = S.LeerCadena() == kCabeceraBloqueForrester;
    if (l.CabeceraValida) {
        if (const auto estado = LeerByte(S))
            l.EstadoVentana = *estado <= 2 ? *estado : 0;
        if (S.BytesRestantes() >= 16) {
            std::array<int32_t, 4> limites{};
            for (int32_t& v : limites)
                v = S.LeerEntero();
            l.Limites = limites;
        } else {
            // Skipping to the end keeps the bytes of a partial rectangle from being taken for
            // scroll positions; the fields after it then read as absent.
            S.SetPosition(S.Size());
        }
        l.ScrollVertical = LeerEnteroPresente(S);
        l.ScrollHorizontal = LeerEnteroPresente(S);
        l.Vista = LeerByte(S);
        if (const auto bits = LeerEnteroPresente(S)) {
            float zoom = 0;
            std::memcpy(&zoom, &*bits, 4);
            l.Zoom = zoom;
        }
    }
    for (auto& m : l.Marcadores)
        m = LeerEnteroPresente(S);
    // An absent value compares unequal to the marker, so a block that ends here leaves the colours
    // absent.
    if (LeerEnteroPresente(S) == kMarcaColoresForrester) {
        std::string texto(static_cast<size_t>(S.BytesRestantes()), '\0');
        if (!texto.empty())
            S.LeerPuntero(texto.data(), static_cast<int64_t>(texto.size()));
        l.ColoresPersonalizados = LineasDeTexto(texto);
    }
    return l;
}

int32_t IndiceMarcador(const TListaElementosDinamico* Lista, const TElemento* Elemento)
{
    if (!Lista || !Elemento)
        return -1;
    return Lista->IndexOf(Elemento);
}

TElemento* ElementoDeMarcador(const TListaElementosDinamico* Lista, int32_t Indice)
{
    if (!Lista || Indice < 0 || Indice >= Lista->Count())
        return nullptr;
    return Lista->Get(Indice);
}
