/*
 * Keeps a BMP picture as its raw file bytes, moves it as the animation dictates and stores both in
 * a record. Bytes enter through PonerBmp or Cargar, and both pass them through EsArchivoBmp before
 * they reach FBmp and MostrarImagen. FMovimiento calls back into Dibujar, which turns an origin
 * into a corner and a visibility. Guardar and Cargar must agree on one order: header, movement,
 * five flags, picture bytes.
 */
#include "Animador/Componentes/Imagen/UImagenAnimBase.h"

#include "Comunes/UDatosMemoria.h"

#include <cstring>

namespace {

constexpr int64_t kCabeceraArchivo = 14;
constexpr int64_t kCabeceraMinima = 12; // the oldest information header

// Copied with memcpy because fields of the file need not be aligned, such as the 4-byte size at
// offset 2. The value is read in the machine's byte order, which matches the file on a
// little-endian one.
uint16_t Leer16(const uint8_t* P)
{
    uint16_t v = 0;
    std::memcpy(&v, P, 2);
    return v;
}

uint32_t Leer32(const uint8_t* P)
{
    uint32_t v = 0;
    std::memcpy(&v, P, 4);
    return v;
}

} // namespace

// Checks the headers against the real length before a field is relied on: the stored size must
// equal the whole vector, and the pixels must start after the headers and within the data. Sums
// are made in 64 bits so that large 32-bit fields cannot wrap.
bool EsArchivoBmp(const std::vector<uint8_t>& Bytes)
{
    const int64_t tamano = static_cast<int64_t>(Bytes.size());
    if (tamano < kCabeceraArchivo + kCabeceraMinima || Bytes[0] != 'B' || Bytes[1] != 'M' ||
        Leer32(&Bytes[2]) != Bytes.size())
        return false;
    const int64_t desplazamiento = Leer32(&Bytes[10]);
    const int64_t informacion = Leer32(&Bytes[14]);
    if (informacion < kCabeceraMinima || kCabeceraArchivo + informacion > tamano ||
        desplazamiento < kCabeceraArchivo + informacion || desplazamiento > tamano)
        return false;
    const uint8_t* cabecera = &Bytes[kCabeceraArchivo];
    int64_t ancho = 0, alto = 0;
    uint32_t bits = 0, compresion = 0;
    // The 12-byte header holds its sizes in 16 bits and has no compression field.
    if (informacion == kCabeceraMinima) {
        ancho = Leer16(cabecera + 4);
        alto = Leer16(cabecera + 6);
        bits = Leer16(cabecera + 10);
    } else {
        // The bit count ends at byte 16 of the header and the compression at byte 20, so each is
        // read from a header long enough to hold it.
        if (informacion < 16)
            return false;
        ancho = static_cast<int32_t>(Leer32(cabecera + 4));
        alto = static_cast<int32_t>(Leer32(cabecera + 8));
        bits = Leer16(cabecera + 14);
        compresion = informacion >= 20 ? Leer32(cabecera + 16) : 0;
    }
    // A negative height is valid and means rows stored from the top down.
    if (ancho <= 0 || alto == 0)
        return false;
    // Plain and bit-field pixels fill whole rows of 4-byte words; run-length ones vary.
    const bool sinComprimir = compresion == 0 || compresion == 3 || compresion == 6;
    if (!sinComprimir)
        return compresion == 1 || compresion == 2;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // Three pixels of 24 bits are 72 bits, rounded up to three words, so 12 bytes a row.
    const int64_t fila = (ancho * bits + 31) / 32 * 4;
    const int64_t filas = alto < 0 ? -alto : alto;
    // Dividing avoids the overflow that filas * fila could reach with huge sizes; fila is at least
    // 4 here, as ancho and bits are positive.
    return filas <= (tamano - desplazamiento) / fila;
}

TImagenAnimBase::TImagenAnimBase(IControlNombrado* Nombrador)
    : TControlAnimBase(Nombrador, {}), FMovimiento(*this)
{
    // The callback captures this, so it is valid only while this object stays where it is.
    FMovimiento.SetOnDibujar([this](const TPunto& p) { Dibujar(p); });
}

TImagenAnimBase::~TImagenAnimBase() = default;

TRectangulo TImagenAnimBase::LimitesControl() const
{
    const TDimensionesControl l = Lugar();
    return TRectangulo{l.Left, l.Top, l.Left + l.Width, l.Top + l.Height};
}

bool TImagenAnimBase::Iniciar()
{
    FMovimiento.Iniciar();
    return true;
}

std::string TImagenAnimBase::NomItemMenu(uint8_t Item) const
{
    switch (Item) {
    case 0:
        return "Imagen...";
    case 1:
        return "Propiedades";
    case 2:
        return "Prop. Movimiento";
    default:
        return {};
    }
}

// The numbers are those NomItemMenu gives texts to; change both together.
void TImagenAnimBase::EjecutarItemMenu(uint8_t Item)
{
    if (Item == 1)
        MostrarPropiedadesControl();
    else if (Item == 2)
        MostrarPropiedadesAnimacion();
}

void TImagenAnimBase::SetAspecto(bool AutoSize, bool Center, bool Stretch, bool Transparent)
{
    // Without a picture AutoSize keeps its former value, while the other three are taken
    // regardless.
    if (FConImagen)
        FAutoSize = AutoSize;
    FCenter = Center;
    FStretch = Stretch;
    FTransparent = Transparent;
    MostrarImagen();
}

// Rejected bytes return false and leave the former picture in place.
bool TImagenAnimBase::PonerBmp(std::vector<uint8_t> Bytes)
{
    if (!EsArchivoBmp(Bytes))
        return false;
    FBmp = std::move(Bytes);
    FConImagen = true;
    MostrarImagen();
    return true;
}

void TImagenAnimBase::Dibujar(const TPunto& Origen)
{
    const TPunto esquina = FMovimiento.TopLeftControlDePosicionOrigen(Origen);
    const TRectangulo& vista = FMovimiento.RectVista();
    // The right and bottom edges are outside: in a view from 0 to 100, an origin at 0 shows and
    // one at 100 does not. The origin is tested, not the picture's corner.
    FVisible = Origen.X >= vista.Left && Origen.X < vista.Right && Origen.Y >= vista.Top &&
               Origen.Y < vista.Bottom;
    TDimensionesControl l = Lugar();
    l.Left = esquina.X;
    l.Top = esquina.Y;
    // The new place is noted even when the picture is not visible; its width and height stay as
    // they were.
    AnotarLugar(l);
    MostrarLugar(esquina, FVisible);
}

// Returns what GuardarCabecera answered, yet a false there does not stop the rest of the record
// from being written.
bool TImagenAnimBase::Guardar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = GuardarCabecera(S);
        if (!FMovimiento.Guardar(S))
            return false;
        // Cargar reads these as five single bytes in this same order.
        for (bool b : {FAutoSize, FCenter, FStretch, FTransparent, FConImagen})
            S.EscribirBoolean(b);
        // The picture's bytes go back as they came, whatever the flag says.
        if (!FBmp.empty())
            S.EscribirPuntero(FBmp.data(), static_cast<int64_t>(FBmp.size()));
        return nombre;
    } catch (...) {
        return false;
    }
}

// Reads the record twice: first to prove that movement, flags and picture are whole, then to apply
// header and movement. An exception on the way becomes false.
bool TImagenAnimBase::Cargar(TDatosEnMemoria& S)
{
    try {
        TCabeceraLeida cabecera;
        if (!LeerCabecera(S, cabecera))
            return false;
        // Read into a copy: the picture keeps its movement unless the whole record is there.
        TImagenAnimBase prueba;
        if (!prueba.FMovimiento.Cargar(S) || S.BytesRestantes() < 5)
            return false;
        uint8_t f[5];
        S.LeerPuntero(f, 5);
        std::vector<uint8_t> bmp;
        // No length or mark precedes the picture, so its own BM signature tells whether there is
        // one. Without it bmp stays empty, and the former picture is dropped below.
        if (S.BytesRestantes() >= 2 && S.Datos()[S.Position()] == 'B' &&
            S.Datos()[S.Position() + 1] == 'M') {
            // The size field at offset 2 can be read only once the file header is known to be
            // there.
            if (S.BytesRestantes() < kCabeceraArchivo)
                return false;
            const uint32_t tamano = Leer32(&S.Datos()[S.Position() + 2]);
            if (tamano > static_cast<uint64_t>(S.BytesRestantes()))
                return false;
            bmp.assign(S.Datos().begin() + S.Position(),
                       S.Datos().begin() + S.Position() + tamano);
            if (!EsArchivoBmp(bmp))
                return false;
            S.SetPosition(S.Position() + tamano);
        }
        // Remembers the end of the record, since the second reading moves the position back.
        const int64_t fin = S.Position();
        const bool leido = AplicarCabecera(S, cabecera);
        // The movement was read whole above: it reads the same bytes again.
        S.SetPosition(cabecera.InicioNombre);
        std::string nombre;
        // Reading the name again is what brings the position to the start of the movement.
        if (!S.LeerCadenaCompleta(nombre) || !FMovimiento.Cargar(S))
            return false;
        S.SetPosition(fin);
        // Flags and picture change only here, after the last check that can return false.
        FAutoSize = f[0] != 0;
        FCenter = f[1] != 0;
        FStretch = f[2] != 0;
        FTransparent = f[3] != 0;
        FConImagen = f[4] != 0;
        FBmp = std::move(bmp);
        MostrarImagen();
        return leido;
    } catch (...) {
        return false;
    }
}
