/*
 * Turns the points of a run into chart points, one per series, and stores a graph's look and
 * points around the shared series records. Iniciar drops series without a variable, binds the rest
 * and creates their chart series; Animar or AnimarLote then builds points with PuntoDeSerie and
 * adds them to the chart. Chart series and records are matched by position, so they have to be
 * created in list order after BorrarSeries. The chart methods here keep the points in
 * FSeriesMemoria as flat runs of doubles. The look is packed at fixed offsets that writer and
 * reader must share.
 */
#include "Animador/Componentes/Resultados/UGraficaBase.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UWin1252.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <algorithm>
#include <cstring>

namespace {

// The type named at each call sets how many bytes are written, so a bool passed as uint8_t takes
// one. memcpy allows offsets that are not aligned for T; Pos is not checked.
template <class T> void Poner(std::array<uint8_t, TPropiedadesGrafica::kBytes>& B, int Pos, T V)
{
    std::memcpy(B.data() + Pos, &V, sizeof V);
}

template <class T> T Tomar(const std::array<uint8_t, TPropiedadesGrafica::kBytes>& B, int Pos)
{
    T v;
    std::memcpy(&v, B.data() + Pos, sizeof v);
    return v;
}

void PonerTexto(std::array<uint8_t, TPropiedadesGrafica::kBytes>& B, int Pos, int Max,
                const std::string& Texto)
{
    // Longer text is cut at Max bytes. No closing zero is written: it comes from the buffer, which
    // Bytes() starts as zeros.
    const size_t n = std::min<size_t>(Texto.size(), static_cast<size_t>(Max));
    std::memcpy(B.data() + Pos, Texto.data(), n);
}

// Up to the first zero byte, never past the field's last byte (which a damaged record may not
// hold as zero).
std::string TomarTexto(const std::array<uint8_t, TPropiedadesGrafica::kBytes>& B, int Pos, int Max)
{
    const auto* inicio = reinterpret_cast<const char*>(B.data() + Pos);
    size_t n = 0;
    while (n < static_cast<size_t>(Max) && inicio[n] != 0)
        ++n;
    return std::string(inicio, n);
}

// Offsets are relative to Pos and must match TomarEje. An axis uses 64 bytes, while the axes start
// 104 apart (72, 176, 280), so 40 bytes after each stay zero.
void PonerEje(std::array<uint8_t, TPropiedadesGrafica::kBytes>& B, int Pos, const TEje& E)
{
    PonerTexto(B, Pos, TEje::kMaxTitulo, E.Titulo);
    Poner<uint8_t>(B, Pos + 31, E.VerCuadricula);
    Poner<uint32_t>(B, Pos + 32, E.ColorCuadricula);
    Poner<uint32_t>(B, Pos + 36, E.Color);
    Poner<int32_t>(B, Pos + 40, E.Grosor);
    Poner<uint8_t>(B, Pos + 44, E.AutoEscala);
    Poner<double>(B, Pos + 48, E.Maximo);
    Poner<double>(B, Pos + 56, E.Minimo);
}

TEje TomarEje(const std::array<uint8_t, TPropiedadesGrafica::kBytes>& B, int Pos)
{
    TEje e;
    e.Titulo = TomarTexto(B, Pos, TEje::kMaxTitulo);
    // Any nonzero byte counts as true; the colours, width and limits are taken as stored, without
    // a range check.
    e.VerCuadricula = Tomar<uint8_t>(B, Pos + 31) != 0;
    e.ColorCuadricula = Tomar<uint32_t>(B, Pos + 32);
    e.Color = Tomar<uint32_t>(B, Pos + 36);
    e.Grosor = Tomar<int32_t>(B, Pos + 40);
    e.AutoEscala = Tomar<uint8_t>(B, Pos + 44) != 0;
    e.Maximo = Tomar<double>(B, Pos + 48);
    e.Minimo = Tomar<double>(B, Pos + 56);
    return e;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The appearance record

TPropiedadesGrafica TPropiedadesGrafica::Nueva()
{
    TPropiedadesGrafica p;
    p.TituloGrafica = TGraficaBase::kTituloGrafica;
    p.EjeX.Titulo = TGraficaBase::kTituloEjeX;
    p.EjeY.Titulo = TGraficaBase::kTituloEjeY;
    p.EjeZ.Titulo = TGraficaBase::kTituloEjeZ;
    return p;
}

std::array<uint8_t, TPropiedadesGrafica::kBytes> TPropiedadesGrafica::Bytes() const
{
    // Zeroed first so that the gaps between fields, such as bytes 57 to 59 and 69 to 71, do not
    // carry stray memory into the record.
    std::array<uint8_t, kBytes> b{};
    PonerTexto(b, 0, kMaxTitulo, TituloGrafica);
    Poner<uint8_t>(b, 51, Vista3D);
    Poner<int32_t>(b, 52, Porc3D);
    Poner<uint8_t>(b, 56, TipoFondo);
    Poner<uint32_t>(b, 60, FondoColor);
    Poner<uint32_t>(b, 64, FondoDegradado);
    Poner<uint8_t>(b, 68, TipoDegradado);
    PonerEje(b, 72, EjeX);
    PonerEje(b, 176, EjeY);
    PonerEje(b, 280, EjeZ);
    Poner<uint32_t>(b, 384, ParedIzq);
    Poner<uint32_t>(b, 388, ParedAba);
    Poner<uint32_t>(b, 392, ParedFon);
    Poner<uint8_t>(b, 396, PermitirRotar);
    return b;
}

// Reads the offsets Bytes() writes; a field moved in one must move in the other, and graphs
// already stored would then read wrongly. Gap bytes are ignored and go back as zeros.
TPropiedadesGrafica TPropiedadesGrafica::DesdeBytes(const std::array<uint8_t, kBytes>& B)
{
    TPropiedadesGrafica p;
    p.TituloGrafica = TomarTexto(B, 0, kMaxTitulo);
    p.Vista3D = Tomar<uint8_t>(B, 51) != 0;
    p.Porc3D = Tomar<int32_t>(B, 52);
    p.TipoFondo = Tomar<uint8_t>(B, 56);
    p.FondoColor = Tomar<uint32_t>(B, 60);
    p.FondoDegradado = Tomar<uint32_t>(B, 64);
    p.TipoDegradado = Tomar<uint8_t>(B, 68);
    p.EjeX = TomarEje(B, 72);
    p.EjeY = TomarEje(B, 176);
    p.EjeZ = TomarEje(B, 280);
    p.ParedIzq = Tomar<uint32_t>(B, 384);
    p.ParedAba = Tomar<uint32_t>(B, 388);
    p.ParedFon = Tomar<uint32_t>(B, 392);
    p.PermitirRotar = Tomar<uint8_t>(B, 396) != 0;
    return p;
}

// ---------------------------------------------------------------------------------------------
// The graph

TGraficaBase::TGraficaBase(IControlNombrado* Nombrador)
    : TControlResultado(Nombrador), FPropiedades(TPropiedadesGrafica::Nueva())
{
}

TGraficaBase::~TGraficaBase() = default;

void TGraficaBase::SetPropiedades(const TPropiedadesGrafica& Value)
{
    // Kept before the chart is touched, so the record holds the new look even when applying it
    // throws.
    FPropiedades = Value;
    try {
        AplicarPropiedadesChart();
    } catch (...) {
        // A chart that refuses part of the look keeps the record as given.
    }
}

void TGraficaBase::SetPropiedadesSeries(std::unique_ptr<TListaPropiedadesSerie> Value)
{
    Asegurar(Value != nullptr, "Se requiere una lista de series");
    // Done while the old list is still alive: the records drawn lose their pointers to chart
    // series before PonerListaPropia frees the list they may belong to.
    BorrarSeries();
    PonerListaPropia(std::move(Value));
}

void TGraficaBase::EjecutarItemMenu(uint8_t Item)
{
    // The entries name the opposite dialogs, as modellers have always found them.
    if (Item == 0)
        MostrarPropiedadesAnimacion();
    else if (Item == 1)
        MostrarPropiedadesControl();
}

namespace {

TGraficaBase::TDialogos& DialogosComunes()
{
    // Made on first use, so dialogs can be set from another unit's static initialisation. One set
    // serves all graphs that have no dialog of their own.
    static TGraficaBase::TDialogos d;
    return d;
}

} // namespace

void TGraficaBase::SetDialogosComunes(TDialogos Value)
{
    DialogosComunes() = std::move(Value);
}

const std::function<bool(TGraficaBase&)>& TGraficaBase::Dialogo(bool Trayectorias) const
{
    // The graph's own dialog wins over the common one. The result may be an empty function, so
    // callers test it before the call.
    const auto& propio = Trayectorias ? FDialogos.Trayectorias : FDialogos.Apariencia;
    if (propio)
        return propio;
    return Trayectorias ? DialogosComunes().Trayectorias : DialogosComunes().Apariencia;
}

void TGraficaBase::MostrarPropiedadesControl()
{
    // DepurarSeries requires a variable list, so without one the records go to the dialog as they
    // are.
    if (GetListaVariables())
        DepurarSeries();
    // The dialog's true result is what marks the project as changed; a missing dialog does
    // nothing.
    if (const auto& d = Dialogo(true); d && d(*this))
        NotificarCambio();
}

void TGraficaBase::MostrarPropiedadesAnimacion()
{
    if (const auto& d = Dialogo(false); d && d(*this))
        NotificarCambio();
}

void TGraficaBase::ActualizarTitulosEjes()
{
    // "T" gives either axis the default X title, while a variable gives its own name. Only the
    // record changes here; the chart is not told.
    FPropiedades.EjeX.Titulo = EjeX() == "T" ? std::string(kTituloEjeX) : EjeX();
    FPropiedades.EjeZ.Titulo = EjeZ() == "T" ? std::string(kTituloEjeX) : EjeZ();
}

void TGraficaBase::SetSpanTiempo(double Inicio, double Fin)
{
    // Repeating the same span costs no redraw, since the bounds are compared exactly.
    if (FSpanTiempo && FSpanTiempo->first == Inicio && FSpanTiempo->second == Fin)
        return;
    FSpanTiempo.emplace(Inicio, Fin);
    MostrarSpanTiempo();
}

bool TGraficaBase::SpanTiempoEnEjeX(double& Inicio, double& Fin) const
{
    // A new graph's empty X variable plots against time too.
    if (!FSpanTiempo || !(EjeX().empty() || EjeX() == "T"))
        return false;
    // The bounds are written only on success; on false the caller's values stay as they were.
    Inicio = FSpanTiempo->first;
    Fin = FSpanTiempo->second;
    return true;
}

void TGraficaBase::CambiarEjeX(const std::string& Value)
{
    double inicio = 0, fin = 0;
    // The span is shown again only when the X axis starts or stops being the time: "T" to "V1"
    // does it, empty to "T" or "V1" to "V2" does not.
    const bool antes = SpanTiempoEnEjeX(inicio, fin);
    SetEjeX(Value);
    if (SpanTiempoEnEjeX(inicio, fin) != antes)
        MostrarSpanTiempo();
}

// Answers without changing the list, unlike DepurarSeries, and gives false when there is no
// variable list.
bool TGraficaBase::TieneSeries() const
{
    const TCustomListaElementosEvaluacion* lista = GetListaVariables();
    if (lista == nullptr)
        return false;
    const TListaPropiedadesSerie& series = PropiedadesSeries();
    for (int i = 0; i < series.Count(); ++i)
        if (IndiceElementoPorNombre(series.Get(i)->NombreVariable(), *lista) >= 0)
            return true;
    return false;
}

void TGraficaBase::DepurarSeries()
{
    Asegurar(GetListaVariables() != nullptr, "Primero debe asignar una ListaElementos");
    TListaPropiedadesSerie& series = PropiedadesSeries();
    // Goes backwards because a deletion moves later records down. With A, B, C and both B and C
    // missing, a forward loop would delete B at 1, find C moved to 1 and step past it.
    for (int i = series.Count() - 1; i >= 0; --i)
        if (IndiceElementoPorNombre(series.Get(i)->NombreVariable(), *GetListaVariables()) < 0)
            series.Delete(i);
}

void TGraficaBase::BorrarSeries()
{
    // This frees the chart series the records point to, so the loop below must clear those
    // pointers before anyone follows them. The records themselves stay.
    QuitarSeriesChart();
    TListaPropiedadesSerie& dibujadas = SeriesDibujadas();
    for (int i = 0; i < dibujadas.Count(); ++i)
        dibujadas.Get(i)->SetSerieAsociada(nullptr);
}

void TGraficaBase::CrearSerie(int i)
{
    TListaPropiedadesSerie& dibujadas = SeriesDibujadas();
    if (i < 0 || i >= dibujadas.Count())
        return;
    TPropiedadesSerie& p = *dibujadas.Get(i);
    // The new chart series goes at the end, so it matches record i only if the calls run 0, 1, 2
    // from an empty chart. The link is set before the record's data is applied to it.
    p.SetSerieAsociada(AgregarSerieChart(Vista3D(), p.NombreVariable()));
    p.AplicarDatosASerie();
}

bool TGraficaBase::Iniciar()
{
    // First, so that the binding and the creation below see only records whose variable exists. It
    // needs the variable list, so that must be set before a run.
    DepurarSeries();
    if (Vista3D()) {
        FPropiedades.PermitirRotar = true;
        // Passing the graph its own record leaves the values as they are; the call is made to
        // apply the forced rotation to the chart.
        SetPropiedades(FPropiedades);
    }
    Contador() = 0;
    // Lets a new run give the full-series warning once more.
    FAvisadoLleno = false;
    BorrarSeries();
    EnlazarSeriesYEjes();
    for (int i = 0; i < PropiedadesSeries().Count(); ++i)
        CrearSerie(i);
    // False means no series has a variable; by then the old chart has already been emptied.
    return PropiedadesSeries().Count() > 0;
}

bool TGraficaBase::PuntoDeSerie(int Serie, int Cuenta, double Tiempo, TPuntoGrafica& Punto) const
{
    const TPropiedadesSerie& p = *PropiedadesSeries().Get(Serie);
    if (p.Indice() < 0 || p.Indice() >= Cuenta)
        return false;
    // Casilla counts from 1 and positions from 0. With Casilla 3 the value is read at position 2,
    // and Y falls back to position 0 if nothing can be read there.
    const int32_t pos = p.Casilla() - 1;
    Punto = TPuntoGrafica{};
    // An index of -1, or one past the elements of this point, plots against time. A variable that
    // cannot be read at pos gives 0, so the point is still drawn.
    if (IndEjeX() < 0 || IndEjeX() >= Cuenta)
        Punto.X = Tiempo;
    else if (!LeerValor(IndEjeX(), pos, Punto.X))
        Punto.X = 0;
    if (Vista3D()) {
        if (IndEjeZ() < 0 || IndEjeZ() >= Cuenta)
            Punto.Z = Tiempo;
        else if (!LeerValor(IndEjeZ(), pos, Punto.Z))
            Punto.Z = 0;
    }
    // An element without values has nothing to plot.
    return LeerValor(p.Indice(), pos, Punto.Y) || LeerValor(p.Indice(), 0, Punto.Y);
}

void TGraficaBase::Animar()
{
    if (GetListaVariables() == nullptr)
        return;
    // Counts recorded points, even those that add nothing to the chart.
    ++Contador();
    const int cuenta = CuentaVariables();
    const double t = TiempoVariables();
    // The chart may hold fewer series than there are records, and asking the chart in memory for
    // one it lacks throws.
    const int series = std::min(PropiedadesSeries().Count(), NumSeriesChart());
    for (int i = 0; i < series; ++i) {
        TPuntoGrafica punto;
        if (!PuntoDeSerie(i, cuenta, t, punto))
            continue;
        // No more than a stored graph can be read back; the run itself goes on.
        if (NumPuntosChart(i) >= static_cast<size_t>(kMaximoPuntos)) {
            AvisarLleno();
            continue;
        }
        AgregarPuntoChart(i, punto);
    }
}

void TGraficaBase::AnimarLote(const TLoteGuardado& Lote)
{
    if (GetListaVariables() == nullptr || Lote.Cuenta() == 0)
        return;
    // Each series' points of the batch go to the chart at once: one lock and one repaint
    // request per series instead of one per point.
    const int series = std::min(PropiedadesSeries().Count(), NumSeriesChart());
    // The buffers are members emptied at the end of a batch, so their room is used again by the
    // next one.
    FLote.resize(static_cast<size_t>(series));
    std::vector<size_t> tenidos(static_cast<size_t>(series));
    // Sizes are taken once because the chart does not grow until the batch is added. The limit is
    // then checked against these plus the points waiting: a series two short of kMaximoPuntos
    // takes two more and skips the rest.
    for (int i = 0; i < series; ++i)
        tenidos[static_cast<size_t>(i)] = NumPuntosChart(i);
    for (size_t k = 0; k < Lote.Cuenta(); ++k) {
        // A local copy that must live through the call below, as the reading methods reach it by
        // pointer.
        const TPuntoGuardado guardado = Lote.Punto(k);
        // The kept point is shown once for all the series, and PuntoDeSerie gives the same points
        // here as in Animar.
        MostrandoPunto(guardado, [&] {
            ++Contador();
            for (int i = 0; i < series; ++i) {
                std::vector<TPuntoGrafica>& nuevos = FLote[static_cast<size_t>(i)];
                TPuntoGrafica punto;
                if (!PuntoDeSerie(i, guardado.Cuenta, guardado.Tiempo, punto))
                    continue;
                if (tenidos[static_cast<size_t>(i)] + nuevos.size() >=
                    static_cast<size_t>(kMaximoPuntos)) {
                    AvisarLleno();
                    continue;
                }
                nuevos.push_back(punto);
            }
        });
    }
    for (int i = 0; i < series; ++i) {
        std::vector<TPuntoGrafica>& nuevos = FLote[static_cast<size_t>(i)];
        if (!nuevos.empty())
            AgregarPuntosChart(i, nuevos.data(), nuevos.size());
        nuevos.clear();
    }
}

void TGraficaBase::AvisarLleno()
{
    // Without a handler the flag stays clear, so one set later in the run still gets the warning.
    if (FAvisadoLleno || !OnMensaje())
        return;
    // Set before the handler runs, so a handler that leads back here does not get a second
    // message.
    FAvisadoLleno = true;
    TMensaje m = CrearMensaje(8, 0, 3, this);
    m.Texto = TextoSerieLlena();
    OnMensaje()(m);
}

std::string TGraficaBase::TextoSerieLlena()
{
    return Utf8AWin1252("La gráfica llegó a " + std::to_string(kMaximoPuntos) +
                        " puntos por serie: los siguientes no se dibujan ni se guardan");
}

// ---------------------------------------------------------------------------------------------
// The chart kept in memory

void TGraficaBase::QuitarSeriesChart()
{
    // Records still point to these series; call it through BorrarSeries, which clears the
    // pointers.
    FSeriesMemoria.clear();
}

ISerieAsociada* TGraficaBase::AgregarSerieChart(bool Es3D, const std::string&)
{
    auto s = std::make_unique<TSerieMemoria>();
    // The layout of a series is fixed when it is made, so a later change of the 3-D flag does not
    // mix two and three values per point.
    s->Es3D = Es3D;
    FSeriesMemoria.push_back(std::move(s));
    // The chart keeps ownership. Each series is allocated on its own, so the pointer stays good
    // when the vector grows.
    return FSeriesMemoria.back().get();
}

void TGraficaBase::AgregarPuntoChart(int Serie, const TPuntoGrafica& Punto)
{
    TSerieMemoria& s = *FSeriesMemoria.at(Serie);
    s.Valores.push_back(Punto.X);
    s.Valores.push_back(Punto.Y);
    if (s.Es3D)
        s.Valores.push_back(Punto.Z);
}

void TGraficaBase::AgregarPuntosChart(int Serie, const TPuntoGrafica* Puntos, size_t Cuenta)
{
    for (size_t k = 0; k < Cuenta; ++k)
        AgregarPuntoChart(Serie, Puntos[k]);
}

bool TGraficaBase::SerieChartEs3D(int Serie) const
{
    return FSeriesMemoria.at(Serie)->Es3D;
}

size_t TGraficaBase::NumPuntosChart(int Serie) const
{
    const TSerieMemoria& s = *FSeriesMemoria.at(Serie);
    // Twelve values are four points in 3-D and six in 2-D.
    return s.Valores.size() / (s.Es3D ? 3 : 2);
}

TPuntoGrafica TGraficaBase::PuntoChart(int Serie, size_t Punto) const
{
    const TSerieMemoria& s = *FSeriesMemoria.at(Serie);
    const size_t ancho = s.Es3D ? 3 : 2;
    // Punto must be below NumPuntosChart, as it is not checked. Point 2 of a 3-D series starts at
    // value 6.
    const double* v = s.Valores.data() + Punto * ancho;
    return TPuntoGrafica{v[0], v[1], s.Es3D ? v[2] : 0.0};
}

void TGraficaBase::ReservarPuntosChart(int Serie, size_t Puntos)
{
    TSerieMemoria& s = *FSeriesMemoria.at(Serie);
    // reserve takes a total, so the values already held are added to the room for the new points.
    s.Valores.reserve(s.Valores.size() + Puntos * (s.Es3D ? 3 : 2));
}

// ---------------------------------------------------------------------------------------------
// The stored record: the appearance before the records, the points after them

bool TGraficaBase::GuardarAntesDeSeries(TDatosEnMemoria& S)
{
    const auto bytes = FPropiedades.Bytes();
    S.EscribirPuntero(bytes.data(), bytes.size());
    return true;
}

bool TGraficaBase::LeerAntesDeSeries(TDatosEnMemoria& S)
{
    std::array<uint8_t, TPropiedadesGrafica::kBytes> bytes;
    if (!S.LeerPuntero(bytes.data(), bytes.size()))
        return false;
    // Applied at once, before the series are read, so a record that fails later leaves the new
    // look in place.
    SetPropiedades(TPropiedadesGrafica::DesdeBytes(bytes));
    return true;
}

bool TGraficaBase::GuardarDespuesDeSeries(TDatosEnMemoria& S)
{
    const int m = NumSeriesChart();
    S.EscribirEntero(m);
    for (int i = 0; i < m; ++i) {
        // Cut to the limit because the load refuses a block with more points.
        const size_t p = std::min(NumPuntosChart(i), static_cast<size_t>(kMaximoPuntos));
        // What the reader will take: a depth for every block of a record while the graph is in
        // 3-D, whatever the points were drawn as (their depth is then 0); no points past the
        // records where those are refused.
        const bool conSerie = i < SeriesDibujadas().Count();
        const bool conZ = Vista3D() && conSerie;
        if (!conSerie && !PuntosSinSerieAdmitidos()) {
            // The empty block is still written, since the reader expects as many counts as the
            // number stored above.
            S.EscribirEntero(0);
            continue;
        }
        // A block is this count and then 16 bytes a point, or 24 with depth: ten points take 164
        // or 244 bytes.
        S.EscribirEntero(static_cast<int32_t>(p));
        for (size_t k = 0; k < p; ++k) {
            const TPuntoGrafica q = PuntoChart(i, k);
            S.EscribirPuntero(&q.X, 8);
            S.EscribirPuntero(&q.Y, 8);
            if (conZ)
                S.EscribirPuntero(&q.Z, 8);
        }
    }
    return true;
}

bool TGraficaBase::LeerDespuesDeSeries(TDatosEnMemoria& S)
{
    int32_t m = 0;
    // A block needs at least the 4 bytes of its count, so 40 bytes left allow no more than ten
    // blocks.
    if (!S.LeerPuntero(&m, 4) || m < 0 || static_cast<int64_t>(m) * 4 > S.BytesRestantes())
        return false;
    // The chart must be empty here, so that series i made below belongs to record i.
    BorrarSeries();
    for (int32_t i = 0; i < m; ++i) {
        // Blocks beyond the records have no series: their points are read past.
        const bool conSerie = i < SeriesDibujadas().Count();
        if (conSerie)
            CrearSerie(i);
        // The order of the tests matters: a block beyond the records has no chart series to ask,
        // and the lookup would throw.
        const bool conZ = Vista3D() && conSerie && SerieChartEs3D(i);
        const int64_t ancho = conZ ? 24 : 16;
        int32_t p = 0;
        // Checks the whole block at once, in 64 bits. This is why the reads below need no test of
        // their own, and why room can be reserved for p points.
        if (!S.LeerPuntero(&p, 4) || p < 0 || p > kMaximoPuntos || p * ancho > S.BytesRestantes())
            return false;
        if (!conSerie && p > 0 && !PuntosSinSerieAdmitidos())
            return false;
        if (conSerie)
            ReservarPuntosChart(i, static_cast<size_t>(p));
        for (int32_t k = 0; k < p; ++k) {
            TPuntoGrafica q;
            S.LeerPuntero(&q.X, 8);
            S.LeerPuntero(&q.Y, 8);
            if (conZ)
                S.LeerPuntero(&q.Z, 8);
            // Points of a block without a series are dropped, but reading them brings the stream
            // to the next block.
            if (conSerie)
                AgregarPuntoChart(i, q);
        }
    }
    return true;
}
