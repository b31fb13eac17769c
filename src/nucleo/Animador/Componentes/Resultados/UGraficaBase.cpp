#include "Animador/Componentes/Resultados/UGraficaBase.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <cstring>

namespace {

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
// Names of controls without a widget

bool TNombreControl::NombreValido(const std::string& Nombre)
{
    for (size_t i = 0; i < Nombre.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Nombre[i]);
        const bool letra = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digito = c >= '0' && c <= '9';
        if (!letra && !(digito && i > 0))
            return false;
    }
    return true;
}

bool TNombreControl::PonerNombreComponente(const std::string& Nombre)
{
    if (!NombreValido(Nombre))
        return false;
    FNombre = Nombre;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The graph

TGraficaBase::TGraficaBase(IControlNombrado* Nombrador)
    : FPropiedadesSeries(std::make_unique<TListaPropiedadesSerie>())
{
    FImplICustomAnim.SetControl(Nombrador ? Nombrador : &FNombrePropio);
    FPropiedades = TPropiedadesGrafica::Nueva();
}

TGraficaBase::~TGraficaBase() = default;

void TGraficaBase::SetPropiedades(const TPropiedadesGrafica& Value)
{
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
    BorrarSeries();
    FPropiedadesSeries = std::move(Value);
}

std::string TGraficaBase::NomItemMenu(uint8_t Item) const
{
    switch (Item) {
    case 0:
        return "Prop. Control";
    case 1:
        return "Prop. Animaci\xF3n";
    default:
        return {};
    }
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
    const auto& propio = Trayectorias ? FDialogos.Trayectorias : FDialogos.Apariencia;
    if (propio)
        return propio;
    return Trayectorias ? DialogosComunes().Trayectorias : DialogosComunes().Apariencia;
}

void TGraficaBase::MostrarPropiedadesControl()
{
    if (FListaVariables)
        DepurarSeries();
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
    FPropiedades.EjeX.Titulo = FEjeX == "T" ? std::string(kTituloEjeX) : FEjeX;
    FPropiedades.EjeZ.Titulo = FEjeZ == "T" ? std::string(kTituloEjeX) : FEjeZ;
}

void TGraficaBase::DepurarSeries()
{
    Asegurar(FListaVariables != nullptr, "Primero debe asignar una ListaElementos");
    for (int i = FPropiedadesSeries->Count() - 1; i >= 0; --i)
        if (IndiceElementoPorNombre(FPropiedadesSeries->Get(i)->NombreVariable(),
                                    *FListaVariables) < 0)
            FPropiedadesSeries->Delete(i);
}

void TGraficaBase::BorrarSeries()
{
    QuitarSeriesChart();
    for (int i = 0; i < FPropiedadesSeries->Count(); ++i)
        FPropiedadesSeries->Get(i)->SetSerieAsociada(nullptr);
}

void TGraficaBase::CrearSerie(int i)
{
    if (i < 0 || i >= FPropiedadesSeries->Count())
        return;
    TPropiedadesSerie& p = *FPropiedadesSeries->Get(i);
    p.SetSerieAsociada(AgregarSerieChart(FV3D, p.NombreVariable()));
    p.AplicarDatosASerie();
}

bool TGraficaBase::Iniciar()
{
    DepurarSeries();
    if (FV3D) {
        FPropiedades.PermitirRotar = true;
        SetPropiedades(FPropiedades);
    }
    FContadorIteraciones = 0;
    BorrarSeries();
    for (int i = 0; i < FPropiedadesSeries->Count(); ++i) {
        TPropiedadesSerie& p = *FPropiedadesSeries->Get(i);
        p.SetIndice(IndiceElementoPorNombre(p.NombreVariable(), *FListaVariables));
    }
    for (int i = 0; i < FPropiedadesSeries->Count(); ++i)
        CrearSerie(i);
    FIndEjeX = FEjeX == "T" ? -1 : IndiceElementoPorNombre(FEjeX, *FListaVariables);
    FIndEjeZ = FEjeZ == "T" ? -1 : IndiceElementoPorNombre(FEjeZ, *FListaVariables);
    return FPropiedadesSeries->Count() > 0;
}

bool TGraficaBase::LeerValor(int Indice, int32_t Posicion, double& Valor) const
{
    if (Indice < 0 || Indice >= FListaVariables->Count())
        return false;
    const TCustomElementoEvaluacion* e = FListaVariables->Get(Indice);
    if (Posicion < 0 || Posicion >= e->Dimension())
        return false;
    Valor = e->Valor(Posicion);
    return true;
}

void TGraficaBase::Animar()
{
    if (FListaVariables == nullptr)
        return;
    ++FContadorIteraciones;
    const TCustomListaElementosEvaluacion& lista = *FListaVariables;
    const double t = lista.VariablesSimulacion.Tiempo;
    const int series = std::min(FPropiedadesSeries->Count(), NumSeriesChart());
    for (int i = 0; i < series; ++i) {
        const TPropiedadesSerie& p = *FPropiedadesSeries->Get(i);
        if (p.Indice() < 0 || p.Indice() >= lista.Count())
            continue;
        const int32_t pos = p.Casilla() - 1;
        TPuntoGrafica punto;
        if (FIndEjeX < 0 || FIndEjeX >= lista.Count())
            punto.X = t;
        else if (!LeerValor(FIndEjeX, pos, punto.X))
            punto.X = 0;
        if (FV3D) {
            if (FIndEjeZ < 0 || FIndEjeZ >= lista.Count())
                punto.Z = t;
            else if (!LeerValor(FIndEjeZ, pos, punto.Z))
                punto.Z = 0;
        }
        if (!LeerValor(p.Indice(), pos, punto.Y) && !LeerValor(p.Indice(), 0, punto.Y))
            continue; // an element without values has nothing to plot
        AgregarPuntoChart(i, punto);
    }
}

// ---------------------------------------------------------------------------------------------
// The chart kept in memory

void TGraficaBase::QuitarSeriesChart()
{
    FSeriesMemoria.clear();
}

ISerieAsociada* TGraficaBase::AgregarSerieChart(bool Es3D, const std::string&)
{
    auto s = std::make_unique<TSerieMemoria>();
    s->Es3D = Es3D;
    FSeriesMemoria.push_back(std::move(s));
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

bool TGraficaBase::SerieChartEs3D(int Serie) const
{
    return FSeriesMemoria.at(Serie)->Es3D;
}

size_t TGraficaBase::NumPuntosChart(int Serie) const
{
    const TSerieMemoria& s = *FSeriesMemoria.at(Serie);
    return s.Valores.size() / (s.Es3D ? 3 : 2);
}

TPuntoGrafica TGraficaBase::PuntoChart(int Serie, size_t Punto) const
{
    const TSerieMemoria& s = *FSeriesMemoria.at(Serie);
    const size_t ancho = s.Es3D ? 3 : 2;
    const double* v = s.Valores.data() + Punto * ancho;
    return TPuntoGrafica{v[0], v[1], s.Es3D ? v[2] : 0.0};
}

void TGraficaBase::ReservarPuntosChart(int Serie, size_t Puntos)
{
    TSerieMemoria& s = *FSeriesMemoria.at(Serie);
    s.Valores.reserve(s.Valores.size() + Puntos * (s.Es3D ? 3 : 2));
}

// ---------------------------------------------------------------------------------------------
// The stored record

bool TGraficaBase::Guardar(TDatosEnMemoria& S)
{
    try {
        const bool nombre = FImplICustomAnim.Guardar(S);
        GuardarDimensionesControl(S, Lugar());
        const auto bytes = FPropiedades.Bytes();
        S.EscribirPuntero(bytes.data(), bytes.size());
        if (!GuardarSeriesYEjes(S, *FPropiedadesSeries, {FEstado, FEjeX, FEjeZ, FV3D}))
            return false;
        const int m = NumSeriesChart();
        S.EscribirEntero(m);
        for (int i = 0; i < m; ++i) {
            const size_t p = NumPuntosChart(i);
            const bool conZ = FV3D && SerieChartEs3D(i);
            S.EscribirEntero(static_cast<int32_t>(p));
            for (size_t k = 0; k < p; ++k) {
                const TPuntoGrafica q = PuntoChart(i, k);
                S.EscribirPuntero(&q.X, 8);
                S.EscribirPuntero(&q.Y, 8);
                if (conZ)
                    S.EscribirPuntero(&q.Z, 8);
            }
        }
        S.Escribir_Blancos(64);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TGraficaBase::Cargar(TDatosEnMemoria& S)
{
    bool resultado = false;
    try {
        if (!Leer(S, resultado))
            return false;
    } catch (...) {
        return false;
    }
    return resultado;
}

bool TGraficaBase::Leer(TDatosEnMemoria& S, bool& Resultado)
{
    Resultado = FImplICustomAnim.Cargar(S);
    TDimensionesControl lugar;
    if (!CargarDimensionesControl(S, lugar))
        return false;
    SetLugar(lugar);
    std::array<uint8_t, TPropiedadesGrafica::kBytes> bytes;
    if (!S.LeerPuntero(bytes.data(), bytes.size()))
        return false;
    SetPropiedades(TPropiedadesGrafica::DesdeBytes(bytes));

    TSeriesYEjes ejes;
    if (!CargarSeriesYEjes(S, *FPropiedadesSeries, true, ejes))
        return false;
    FEstado = ejes.Estado;
    FEjeX = std::move(ejes.EjeX);
    FEjeZ = std::move(ejes.EjeZ);
    FV3D = ejes.V3D;

    int32_t m = 0;
    if (!S.LeerPuntero(&m, 4) || m < 0 || static_cast<int64_t>(m) * 4 > S.BytesRestantes())
        return false;
    BorrarSeries();
    for (int32_t i = 0; i < m; ++i) {
        // Blocks beyond the records have no series: their points are read past.
        const bool conSerie = i < FPropiedadesSeries->Count();
        if (conSerie)
            CrearSerie(i);
        const bool conZ = FV3D && conSerie && SerieChartEs3D(i);
        const int64_t ancho = conZ ? 24 : 16;
        int32_t p = 0;
        if (!S.LeerPuntero(&p, 4) || p < 0 || p > kMaximoPuntos || p * ancho > S.BytesRestantes())
            return false;
        if (conSerie)
            ReservarPuntosChart(i, static_cast<size_t>(p));
        for (int32_t k = 0; k < p; ++k) {
            TPuntoGrafica q;
            S.LeerPuntero(&q.X, 8);
            S.LeerPuntero(&q.Y, 8);
            if (conZ)
                S.LeerPuntero(&q.Z, 8);
            if (conSerie)
                AgregarPuntoChart(i, q);
        }
    }
    S.Leer_Blancos(64);
    return true;
}

// ---------------------------------------------------------------------------------------------
// What the graph and the table store alike

bool GuardarSeriesYEjes(TDatosEnMemoria& S, const TListaPropiedadesSerie& Series,
                        const TSeriesYEjes& Ejes)
{
    S.EscribirEntero(Series.Count());
    for (int i = 0; i < Series.Count(); ++i)
        if (!Series.Get(i)->Guardar(S))
            return false;
    const uint8_t estado = Ejes.Estado;
    S.EscribirPuntero(&estado, 1);
    S.EscribirCadena(Ejes.EjeX);
    S.EscribirCadena(Ejes.EjeZ);
    S.EscribirBoolean(Ejes.V3D);
    return true;
}

bool CargarSeriesYEjes(TDatosEnMemoria& S, TListaPropiedadesSerie& Series, bool Agregar,
                       TSeriesYEjes& Ejes)
{
    int32_t n = 0;
    if (!S.LeerPuntero(&n, 4) || n < 0 || n > TGraficaBase::kMaximoSeries ||
        static_cast<int64_t>(n) * TPropiedadesSerie::kBytesFijos > S.BytesRestantes())
        return false;
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_unique<TPropiedadesSerie>();
        if (!p->Cargar(S))
            return false;
        if (Agregar)
            Series.Add(std::move(p));
    }
    uint8_t estado = 0;
    uint8_t v3d = 0;
    if (!S.LeerPuntero(&estado, 1) || !S.LeerCadenaCompleta(Ejes.EjeX) ||
        !S.LeerCadenaCompleta(Ejes.EjeZ) || !S.LeerPuntero(&v3d, 1))
        return false;
    Ejes.Estado = estado == ecEjecucion ? ecEjecucion : ecDiseno;
    Ejes.V3D = v3d != 0;
    return true;
}
