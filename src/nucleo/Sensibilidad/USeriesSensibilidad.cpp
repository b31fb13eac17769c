/*
 * Packs one curve's settings into a fixed 92-byte record and back, finds the variable a record
 * means, unfolds whole-vector records into one curve per position, and reads what a run recorded
 * at one point. Bytes and TomarBytes share the same byte offsets, and Guardar and Cargar only move
 * that array through the stream. The name is cut on writing, which is why IndiceVariableDeSerie,
 * used by ExpandirSeries, has a second search by prefix. LeerPuntoCorrida takes its indexes
 * already resolved from a TLecturaCorridas and writes only to the point it returns.
 */
#include "Sensibilidad/USeriesSensibilidad.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <cstring>

namespace {

using TBytes = std::array<uint8_t, TPropiedadesSerieEscenarios::kBytes>;

// T fixes the width, so callers name it outright: Poner<uint8_t> takes one byte whatever the
// argument's type. The caller keeps Pos + sizeof V within the 92 bytes; the last field, at 84,
// ends before 88.
template <class T> void Poner(TBytes& B, int Pos, T V)
{
    std::memcpy(B.data() + Pos, &V, sizeof V);
}

// Copies instead of casting the pointer, as the bytes need not be aligned for T.
template <class T> T Tomar(const TBytes& B, int Pos)
{
    T v;
    std::memcpy(&v, B.data() + Pos, sizeof v);
    return v;
}

// Writes no terminator and relies on the zeros already in the array. A 20-character name fills
// bytes 0 to 19 and the next field starts at 24; a 30-character title ends at byte 57, before the
// colour at 60.
void PonerTexto(TBytes& B, int Pos, int Max, const std::string& Texto)
{
    std::memcpy(B.data() + Pos, Texto.data(), std::min<size_t>(Texto.size(), Max));
}

// Up to the first zero byte, never past the field (a damaged record may lack the zero).
std::string TomarTexto(const TBytes& B, int Pos, int Max)
{
    const auto* inicio = reinterpret_cast<const char*>(B.data() + Pos);
    size_t n = 0;
    while (n < static_cast<size_t>(Max) && inicio[n] != 0)
        ++n;
    return std::string(inicio, n);
}

} // namespace

TPropiedadesSerieEscenarios::TPropiedadesSerieEscenarios()
{
    SetTitulo("");
    SetNombreVariable("");
    SetIndice(0);
    // A position of 1 or more marks a record of one position, which ExpandirSeries does not
    // multiply.
    SetCasilla(1);
    SetColor(0);
    SetColorMarcas(0);
}

std::unique_ptr<TPropiedadesSerieEscenarios> TPropiedadesSerieEscenarios::Copia() const
{
    auto c = std::make_unique<TPropiedadesSerieEscenarios>();
    c->Asignar(*this);
    // Cleared after Asignar, so that the copy holds neither the original's chart series nor its
    // change handler, whatever Asignar brings over.
    c->SetSerieAsociada(nullptr);
    c->SetOnCambiar({});
    // These three fields belong to this class and not to its base, so they are copied by hand; a
    // new field needs its own line here. The scenario pointer is shared, not duplicated.
    c->FSombraPuntos = FSombraPuntos;
    c->FIteraciones = FIteraciones;
    c->FEscenario = FEscenario;
    return c;
}

std::array<uint8_t, TPropiedadesSerieEscenarios::kBytes> TPropiedadesSerieEscenarios::Bytes() const
{
    // Starts zeroed, so the gaps (65 to 67, 77 to 79) and the tail from 88 go out as zeros and
    // equal settings give equal bytes.
    TBytes b{};
    PonerTexto(b, 0, kMaxNombre, NombreVariable());
    Poner<int32_t>(b, 24, Indice());
    PonerTexto(b, 28, kMaxTitulo, Titulo());
    Poner<uint32_t>(b, 60, Color());
    Poner<uint8_t>(b, 64, VerMarcas());
    Poner<uint32_t>(b, 68, ColorMarcas());
    Poner<uint8_t>(b, 72, MarcaTrasparente());
    Poner<uint8_t>(b, 73, VerPuntos());
    Poner<uint8_t>(b, 74, Pintar3D());
    Poner<uint8_t>(b, 75, FSombraPuntos);
    Poner<uint8_t>(b, 76, Estilo());
    Poner<int32_t>(b, 80, Casilla());
    Poner<int32_t>(b, 84, FIteraciones);
    // The scenario is a memory reference that means nothing once stored.
    return b;
}

void TPropiedadesSerieEscenarios::TomarBytes(const std::array<uint8_t, kBytes>& B)
{
    SetNombreVariable(TomarTexto(B, 0, kMaxNombre));
    SetIndice(Tomar<int32_t>(B, 24));
    SetTitulo(TomarTexto(B, 28, kMaxTitulo));
    SetColor(Tomar<uint32_t>(B, 60));
    SetVerMarcas(Tomar<uint8_t>(B, 64) != 0);
    SetColorMarcas(Tomar<uint32_t>(B, 68));
    SetMarcaTrasparente(Tomar<uint8_t>(B, 72) != 0);
    SetVerPuntos(Tomar<uint8_t>(B, 73) != 0);
    SetPintar3D(Tomar<uint8_t>(B, 74) != 0);
    FSombraPuntos = Tomar<uint8_t>(B, 75) != 0;
    SetEstilo(Tomar<uint8_t>(B, 76));
    SetCasilla(Tomar<int32_t>(B, 80));
    FIteraciones = Tomar<int32_t>(B, 84);
    // Any scenario held until now belonged to the settings just replaced.
    FEscenario = nullptr;
}

bool TPropiedadesSerieEscenarios::Guardar(TDatosEnMemoria& S)
{
    const TBytes b = Bytes();
    S.EscribirPuntero(b.data(), b.size());
    return true;
}

bool TPropiedadesSerieEscenarios::Cargar(TDatosEnMemoria& S)
{
    TBytes b;
    if (S.BytesRestantes() < kBytes || !S.LeerPuntero(b.data(), b.size()))
        return false;
    TomarBytes(b);
    return true;
}

int IndiceVariableDeSerie(const std::vector<std::string>& Nombres, const std::string& Variable)
{
    // The first match in list order wins. Buscado must come already in capitals; Largo cuts only
    // the names of the list, and npos keeps them whole.
    const auto buscar = [&Nombres](const std::string& Buscado, size_t Largo) {
        for (size_t k = 0; k < Nombres.size(); ++k)
            if (MayusculasAZ(std::string_view(Nombres[k]).substr(0, Largo)) == Buscado)
                return static_cast<int>(k);
        return -1;
    };
    const int entero = buscar(MayusculasAZ(Variable), std::string::npos);
    // Only a name of 20 characters or more may have been cut. A stored "ABCDEFGHIJKLMNOPQRST" goes
    // on to find "Abcdefghijklmnopqrstuv" by its first 20, while "Caudal" without a whole match
    // gives -1 here.
    if (entero >= 0 || Variable.size() < TPropiedadesSerieEscenarios::kMaxNombre)
        return entero;
    constexpr size_t corte = TPropiedadesSerieEscenarios::kMaxNombre;
    return buscar(MayusculasAZ(std::string_view(Variable).substr(0, corte)), corte);
}

std::unique_ptr<TListaPropiedadesSerie>
ExpandirSeries(const TListaPropiedadesSerie& Series, const TCustomListaElementosEvaluacion* Lista)
{
    // An empty list passes this test too and gives nullptr.
    bool todasDeUnaPosicion = true;
    for (int i = 0; i < Series.Count(); ++i)
        todasDeUnaPosicion = todasDeUnaPosicion && Series.Get(i)->Casilla() >= 1;
    if (todasDeUnaPosicion)
        return nullptr;
    auto expandidas = std::make_unique<TListaPropiedadesSerie>();
    for (int i = 0; i < Series.Count(); ++i) {
        const TPropiedadesSerie& p = *Series.Get(i);
        std::unique_ptr<TPropiedadesSerieEscenarios> base;
        if (const auto* e = dynamic_cast<const TPropiedadesSerieEscenarios*>(&p)) {
            base = e->Copia();
        } else {
            // A record of the base type is raised to the run type, with the fields the base lacks
            // left at their defaults.
            base = std::make_unique<TPropiedadesSerieEscenarios>();
            base->Asignar(p);
            base->SetSerieAsociada(nullptr);
            base->SetOnCambiar({});
        }
        if (p.Casilla() >= 1) {
            expandidas->Add(std::move(base));
            continue;
        }
        int32_t dimension = 0;
        if (Lista) {
            std::vector<std::string> nombres;
            for (int k = 0; k < Lista->Count(); ++k)
                nombres.push_back(Lista->Get(k)->Nombre());
            if (const int k = IndiceVariableDeSerie(nombres, p.NombreVariable()); k >= 0)
                dimension = Lista->Get(k)->Dimension();
        }
        // A record with Casilla 0, title "Q" and a variable of dimension 3 adds Q[1], Q[2] and
        // Q[3] at positions 1 to 3, with palette colours 0 to 2. The dimension stays 0 when Lista
        // is null, and then nothing is added.
        for (int32_t c = 1; c <= dimension; ++c) {
            std::unique_ptr<TPropiedadesSerieEscenarios> copia = base->Copia();
            copia->SetTitulo(p.Titulo() + "[" + std::to_string(c) + "]");
            copia->SetColor(TListaPropiedadesSerie::ColorPaleta(c - 1));
            copia->SetCasilla(c);
            expandidas->Add(std::move(copia));
        }
    }
    return expandidas;
}

namespace {

// Posicion counts from 0. Valor is left as it was on false, which LeerPuntoCorrida needs to keep a
// time already stored there.
bool Leer(const TCustomListaElementosEvaluacion& Lista, int32_t Indice, int32_t Posicion,
          double& Valor)
{
    if (Indice < 0 || Indice >= Lista.Count())
        return false;
    const TCustomElementoEvaluacion* e = Lista.Get(Indice);
    if (Posicion < 0 || Posicion >= e->Dimension())
        return false;
    Valor = e->Valor(Posicion);
    return true;
}

} // namespace

TPuntoCorrida LeerPuntoCorrida(const TLecturaCorridas& Lectura,
                               const TCustomListaElementosEvaluacion& Lista, int32_t ID)
{
    TPuntoCorrida p;
    p.ID = ID;
    p.Tiempo = Lista.VariablesSimulacion.Tiempo;
    p.Iteracion = Lista.VariablesSimulacion.Iteraciones;
    // The time is the starting value of the axes, so an axis index of -1 or past the list needs no
    // further step.
    p.X = p.Z = p.XTabla = p.ZTabla = p.Tiempo;
    // Checked after the time and iteration are filled, so a run without a curve still tells when
    // its point was taken.
    if (ID < 0 || static_cast<size_t>(ID) >= Lectura.Series.size())
        return p;
    const TLecturaCorridas::TSerie& s = Lectura.Series[static_cast<size_t>(ID)];
    if (s.Indice < 0 || s.Indice >= Lista.Count())
        return p;
    p.ConSerie = true;
    // The graph reads the axes at its curve's position, or 0 when they cannot be read there.
    const bool ejeX = Lectura.IndEjeX >= 0 && Lectura.IndEjeX < Lista.Count();
    const bool ejeZ = Lectura.IndEjeZ >= 0 && Lectura.IndEjeZ < Lista.Count();
    // With the curve at position 2, the first curve at 0 and an axis variable of dimension 1, the
    // graph's X becomes 0 while XTabla gets the variable's value.
    if (ejeX && !Leer(Lista, Lectura.IndEjeX, s.Posicion, p.X))
        p.X = 0;
    if (ejeZ && !Leer(Lista, Lectura.IndEjeZ, s.Posicion, p.Z))
        p.Z = 0;
    // The table reads them at the first curve's position and keeps the time when it cannot.
    const int32_t primera = Lectura.Series.front().Posicion;
    if (ejeX)
        Leer(Lista, Lectura.IndEjeX, primera, p.XTabla);
    if (ejeZ)
        Leer(Lista, Lectura.IndEjeZ, primera, p.ZTabla);
    // Position 0 is tried only when the curve's own position fails, so HayY ends false only for a
    // variable with no positions.
    p.HayY = Leer(Lista, s.Indice, s.Posicion, p.Y) || Leer(Lista, s.Indice, 0, p.Y);
    return p;
}
