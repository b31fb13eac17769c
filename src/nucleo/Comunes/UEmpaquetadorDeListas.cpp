/*
 * Packs lists into one stream and gets them back. AgregarLista has a list write itself into a
 * fresh pair of streams, GuardarArchivo lays the pairs out behind the fixed fields, the header
 * block and a directory, CargarArchivo rebuilds pairs from such a stream through LeerPaquete, and
 * RecuperarLista hands one pair to a list. ListaIndices and ListaSs run in parallel: entry i of
 * one belongs to entry i of the other, so both must grow together. Damaged input is raised as an
 * exception inside and becomes false in CargarArchivo, while TErrorProgramacion passes through.
 */
#include "Comunes/UEmpaquetadorDeListas.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UErrorProgramacion.h"
#include "Traductor/UError.h"

#include <array>
#include <cstring>
#include <limits>

// The three fixed fields are short strings written whole, length byte included.
static constexpr std::array<uint8_t, TEmpaquetadorDeListas::kBytesTipo> kTipo = {5,   'T', 'R',
                                                                                 'V', '3', '5'};
// The first byte must equal the number of characters after it: 1 + 21 gives the 22 of
// kBytesCreditos.
static constexpr std::array<uint8_t, TEmpaquetadorDeListas::kBytesCreditos> kCreditos = {
    21,  'N', 'u', 'b', 'e', 's', 'F', 'l', 'u', 'j', 'o',
    's', 'Y', 'N', 'i', 'v', 'e', 'l', 'e', 's', 'S', 'D'};
static constexpr std::array<uint8_t, TEmpaquetadorDeListas::kBytesVersion> kVersion = {
    5, '1', '.', '0', '0', 'a'};

static constexpr int64_t kBytesEntradaDirectorio = 8;  // offset and size

static const char* const kTipoNoValido = "Tipo de Archivo no valido";
static const char* const kErrorIndices = "Error Leyendo indices en Archivo";

// Demands an exact match of all N bytes, so a stream that ends early and one with other contents
// raise the same error.
template <size_t N>
static void LeerCampoFijo(TDatosEnMemoria& S, const std::array<uint8_t, N>& Esperado)
{
    std::array<uint8_t, N> leido{};
    if (!S.LeerPuntero(leido.data(), N) || leido != Esperado)
        throw TErrorFis(kTipoNoValido);
}

// Writes the lowest byte first, whatever the machine's own order: 300 goes out as 44, 1 and six
// zeros.
static void EscribirEntero64(TDatosEnMemoria& S, int64_t Valor)
{
    const auto u = static_cast<uint64_t>(Valor);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(u >> (8 * i));
    S.EscribirPuntero(b, 8);
}

static int64_t LeerEntero64(TDatosEnMemoria& S)
{
    uint8_t b[8];
    if (!S.LeerPuntero(b, 8))
        throw TErrorFis(kErrorLeyendoArchivo);
    uint64_t u = 0;
    // Starting at the highest byte undoes EscribirEntero64: 44, 1 and six zeros give 1 * 256 + 44
    // = 300.
    for (int i = 7; i >= 0; --i)
        u = u << 8 | b[i];
    return static_cast<int64_t>(u);
}

std::unique_ptr<TDatosEnMemoria> TEmpaquetadorDeListas::NuevoEspacio() const
{
    auto s = std::make_unique<TDatosEnMemoria>();
    s->SetObjetoEspecialAdicional(FDatosProyecto);
    return s;
}

int TEmpaquetadorDeListas::NumeroFuentes() const
{
    // A mismatch counts as no pairs at all, so the index checks in Indices, Datos and
    // RecuperarLista refuse every index instead of reaching past the shorter vector.
    return ListaIndices.size() == ListaSs.size() ? static_cast<int>(ListaIndices.size()) : 0;
}

TDatosEnMemoria& TEmpaquetadorDeListas::Indices(int Cual_Indice) const
{
    Asegurar(Cual_Indice >= 0 && Cual_Indice < NumeroFuentes(),
             "Error Programacion: par de streams fuera de rango");
    return *ListaIndices[static_cast<size_t>(Cual_Indice)];
}

TDatosEnMemoria& TEmpaquetadorDeListas::Datos(int Cual_Indice) const
{
    Asegurar(Cual_Indice >= 0 && Cual_Indice < NumeroFuentes(),
             "Error Programacion: par de streams fuera de rango");
    return *ListaSs[static_cast<size_t>(Cual_Indice)];
}

bool TEmpaquetadorDeListas::AgregarLista(TLista& AListaElementos)
{
    // Both streams stay local until the list has written itself, so a failure destroys them and
    // neither vector gains an entry.
    auto indice = NuevoEspacio();
    auto datos = NuevoEspacio();
    try {
        if (!AListaElementos.Guardar(*datos, *indice))
            return false;
    } catch (const TErrorProgramacion&) {
        // TErrorProgramacion is itself a std::exception: without this earlier handler the next one
        // would turn it into a plain false.
        throw;
    } catch (const std::exception&) {
        return false;
    }
    ListaIndices.push_back(std::move(indice));
    ListaSs.push_back(std::move(datos));
    return true;
}

bool TEmpaquetadorDeListas::GuardarArchivo(TDatosEnMemoria& Hasta)
{
    constexpr int64_t kMaximo = std::numeric_limits<int32_t>::max();
    const int32_t n = NumeroFuentes();
    const int64_t tamanoCabecera = FEspacioCabecera ? FEspacioCabecera->Size() : 0;

    // Built apart and appended whole, so that a refusal leaves Hasta as it was.
    TDatosEnMemoria paquete;
    paquete.EscribirPuntero(kTipo.data(), kTipo.size());
    paquete.EscribirPuntero(kCreditos.data(), kCreditos.size());
    paquete.EscribirPuntero(kVersion.data(), kVersion.size());
    EscribirEntero64(paquete, tamanoCabecera);
    if (FEspacioCabecera)
        paquete.EscribirPuntero(FEspacioCabecera->Datos().data(), tamanoCabecera);
    paquete.EscribirEntero(n);
    // The count goes out twice, once for the index streams and once for the data streams;
    // LeerPaquete refuses the stream if the two differ.
    paquete.EscribirEntero(n);

    // All index streams come first, then all data streams. LeerPaquete depends on this order when
    // it joins entry i with entry n + i.
    std::vector<const TDatosEnMemoria*> espacios;
    for (const auto& s : ListaIndices)
        espacios.push_back(s.get());
    for (const auto& s : ListaSs)
        espacios.push_back(s.get());

    // The first stream starts right after the directory. With Hasta at 0, no header and one pair,
    // the fields take 34 + 8 + 8 = 50 bytes and the directory 2 * 8 = 16, so the index stream is
    // at 66; if it holds 10 bytes, the data stream is at 76.
    int64_t posicion = Hasta.Position() + paquete.Size() +
                       kBytesEntradaDirectorio * static_cast<int64_t>(espacios.size());
    for (const TDatosEnMemoria* s : espacios) {
        // The start is tested for an empty stream too, as it is stored all the same. Being 64-bit,
        // posicion can pass the limit without wrapping.
        if (posicion > kMaximo || s->Size() > kMaximo)
            return false;  // the stored offsets and sizes are 32-bit
        paquete.EscribirEntero(static_cast<int32_t>(posicion));
        paquete.EscribirEntero(static_cast<int32_t>(s->Size()));
        posicion += s->Size();
    }
    // The contents must follow in the same order as the directory entries, since the offsets were
    // added up in that order.
    for (const TDatosEnMemoria* s : espacios)
        paquete.EscribirPuntero(s->Datos().data(), s->Size());

    Hasta.EscribirPuntero(paquete.Datos().data(), paquete.Size());
    return true;
}

bool TEmpaquetadorDeListas::CargarArchivo(TDatosEnMemoria& Desde)
{
    const int64_t inicio = Desde.Position();
    try {
        LeerPaquete(Desde);
        return true;
    } catch (const TErrorProgramacion&) {
        throw;
    } catch (const std::exception&) {
        // Going back to the start lets the caller try another reader on the same bytes.
        Desde.SetPosition(inicio);
        return false;
    }
}

void TEmpaquetadorDeListas::LeerPaquete(TDatosEnMemoria& Desde)
{
    LeerCampoFijo(Desde, kTipo);
    LeerCampoFijo(Desde, kCreditos);
    LeerCampoFijo(Desde, kVersion);

    const int64_t tamanoCabecera = LeerEntero64(Desde);
    if (tamanoCabecera < 0 || tamanoCabecera > Desde.BytesRestantes())
        throw TErrorFis(kErrorLeyendoArchivo);
    const int64_t inicioCabecera = Desde.Position();
    // The header block is only skipped here; it is copied at the end, once the rest has proved
    // sound.
    Desde.SetPosition(inicioCabecera + tamanoCabecera);

    if (Desde.BytesRestantes() < 8)
        throw TErrorFis(kErrorLeyendoArchivo);
    const int32_t n = Desde.LeerEntero();
    const int32_t m = Desde.LeerEntero();
    if (n != m)
        throw TErrorFis(kErrorIndices);
    // The whole directory must be there before anything is allocated for it.
    if (n < 0 || n > Desde.BytesRestantes() / (2 * kBytesEntradaDirectorio))
        throw TErrorFis(kErrorIndices);
    // Each pair has two entries of 8 bytes, so n = 3 gives a directory of 48 bytes.
    const int64_t finDirectorio = Desde.Position() + 2 * kBytesEntradaDirectorio * n;

    // Every stream lies after the directory and within what is there, and together they are
    // no larger than what follows the directory: a directory pointing many times at the same
    // bytes cannot make the packer hold more than the stream it reads.
    struct TEntrada {
        int64_t Desplazamiento;
        int64_t Tamano;
    };
    std::vector<TEntrada> entradas;
    entradas.reserve(2 * static_cast<size_t>(n));
    int64_t total = 0;
    for (int64_t i = 0; i < 2 * int64_t{n}; ++i) {
        const int64_t desplazamiento = Desde.LeerEntero();
        const int64_t tamano = Desde.LeerEntero();
        // Offsets count from the start of Desde, not from where the packed stream begins. An empty
        // stream may lie exactly at the end.
        if (tamano < 0 || desplazamiento < finDirectorio || desplazamiento > Desde.Size() - tamano)
            throw TErrorFis(kErrorLeyendoArchivo);
        total += tamano;
        if (total > Desde.Size() - finDirectorio)
            throw TErrorFis(kErrorLeyendoArchivo);
        entradas.push_back({desplazamiento, tamano});
    }

    std::vector<std::unique_ptr<TDatosEnMemoria>> espacios;
    espacios.reserve(entradas.size());
    for (const TEntrada& e : entradas) {
        auto s = NuevoEspacio();
        s->EscribirPuntero(Desde.Datos().data() + e.Desplazamiento, e.Tamano);
        // Rewound because the write moved the position to the end, and a list loads from the
        // current position.
        s->SetPosition(0);
        espacios.push_back(std::move(s));
    }

    // Nothing changes unless all was read.
    ListaIndices.reserve(ListaIndices.size() + static_cast<size_t>(n));
    // With room reserved in both vectors, the push_backs below cannot reallocate and throw
    // halfway, which would leave the vectors with different lengths.
    ListaSs.reserve(ListaSs.size() + static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        ListaIndices.push_back(std::move(espacios[static_cast<size_t>(i)]));
        ListaSs.push_back(std::move(espacios[static_cast<size_t>(n) + static_cast<size_t>(i)]));
    }
    if (FEspacioCabecera)
        FEspacioCabecera->EscribirPuntero(Desde.Datos().data() + inicioCabecera, tamanoCabecera);
    // Desde is left just after the directory, not after the stream contents, which were copied by
    // offset without moving the position.
    Desde.SetPosition(finDirectorio);
}

bool TEmpaquetadorDeListas::RecuperarLista(TLista& AListaElementos, int IndiceDatos,
                                           int32_t& NumeroItemsCargados)
{
    if (IndiceDatos < 0 || IndiceDatos >= NumeroFuentes())
        return false;
    const auto i = static_cast<size_t>(IndiceDatos);
    return AListaElementos.Cargar(*ListaSs[i], *ListaIndices[i], NumeroItemsCargados);
}
