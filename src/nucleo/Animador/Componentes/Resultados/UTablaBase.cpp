/*
 * Turns the points of a run into grid rows and stores and reloads that grid. Iniciar sizes the
 * grid and writes the headings in row 0, Animar or AnimarLote fill the rows from 1 on, and Detener
 * cuts off those left over. The shared counter numbers the points, so its value is also the row of
 * the last one. Single points and batches pick their columns and sources by the same rules, and a
 * change to one path needs the same change in the other.
 */
#include "Animador/Componentes/Resultados/UTablaBase.h"

#include "Comunes/UDatosMemoria.h"
#include "Motor/UElementosEvaluacionBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

TTablaBase::TTablaBase(IControlNombrado* Nombrador) : TControlResultado(Nombrador) {}

TTablaBase::~TTablaBase() = default;

void TTablaBase::EjecutarItemMenu(uint8_t Item)
{
    if (Item == 0)
        MostrarPropiedadesControl();
}

void TTablaBase::MostrarPropiedadesControl()
{
    if (FDialogoTrayectorias && FDialogoTrayectorias(*this))
        NotificarCambio();
}

void TTablaBase::Redimensionar(int Filas, int Columnas)
{
    FCeldas.Redimensionar(Filas, Columnas);
    CeldasReorganizadas();
}

void TTablaBase::Clear()
{
    FCeldas.Vaciar();
    CeldasReorganizadas();
}

// Counts the header, the point at Inicio, one point per whole step and one more for a partial last
// step. From 0 to 10 every 2, q is 5 and the answer 7; every 3, q is 3.33 and the answer 3 + 3 =
// 6, for 0, 3, 6, 9 and 10 under the header.
int TTablaBase::FilasParaGrabacion(double Inicio, double Fin, double Paso)
{
    if (!(Paso > 0))
        return -1;
    const double q = (Fin - Inicio) / Paso;
    // The range is checked before the cast to int. An end before the start still gets 2 rows; a
    // NaN or too large quotient gives -1.
    if (!std::isfinite(q) || q < 0 || q > TTablaBase::kMaximoFilas)
        return q < 0 ? 2 : -1;
    const double entero = std::trunc(q);
    return static_cast<int>(entero) + (q == entero ? 2 : 3);
}

bool TTablaBase::Iniciar()
{
    FCeldas.Vaciar();
    Contador() = 0;
    TListaPropiedadesSerie& series = PropiedadesSeries();
    if (GetListaVariables())
        EnlazarSeriesYEjes();
    const int columnas = series.Count() + 2 + (Vista3D() ? 1 : 0);
    int filas = FCeldas.Filas();
    if (GetListaVariables()) {
        const TVariablesSimulacion& v = GetListaVariables()->VariablesSimulacion;
        const int planeadas =
            FilasParaGrabacion(v.PosicionInicialGrabacion, v.PosicionFinal, v.PasoGrabacion);
        if (planeadas > 0)
            filas = std::min(planeadas, kMaximoFilas + 1);
    }
    // Without a usable plan the row count the emptied grid reports is kept, but at least the
    // header row must exist for the titles below.
    FCeldas.Redimensionar(std::max(filas, 1), columnas);
    int c = 0;
    FCeldas.PonerTexto(c++, 0, "Iterac.");
    FCeldas.PonerTexto(c++, 0, "X:" + EjeX());
    if (Vista3D())
        FCeldas.PonerTexto(c++, 0, "Z:" + EjeZ());
    for (int i = 0; i < series.Count(); ++i)
        FCeldas.PonerTexto(c++, 0, series.Get(i)->Titulo());
    CeldasReorganizadas();
    return true;
}

void TTablaBase::Animar()
{
    bool crece = false;
    const int r = EscribirFila(crece);
    if (r < 0)
        return;
    if (crece)
        CeldasReorganizadas();
    else
        FilasEscritas(r, r);
}

void TTablaBase::AnimarLote(const TLoteGuardado& Lote)
{
    if (GetListaVariables() == nullptr || Lote.Cuenta() == 0)
        return;
    // What each column reads lies at the same place in every kept point: found once, as
    // EscribirFila finds it for one point (a place, -1 for the time, -2 for nothing written).
    const int cuenta = Lote.Elementos;
    const int primera = 2 + (Vista3D() ? 1 : 0);
    const TListaPropiedadesSerie& series = PropiedadesSeries();
    std::vector<int32_t> fuentes(static_cast<size_t>(series.Count()), -2);
    int32_t x = -1, z = -1;
    for (int i = 0; i < series.Count(); ++i) {
        const TPropiedadesSerie& p = *series.Get(i);
        int32_t& f = fuentes[static_cast<size_t>(i)];
        // A record bound to no variable shows the time and takes no part in the axis search below.
        if (p.Indice() < 0 || p.Indice() >= cuenta) {
            f = -1;
            continue;
        }
        const int32_t pos = p.Casilla() - 1;
        // An axis is read at the position of the series, and the last series that finds a place
        // decides: with Casilla 1 and then 3, X comes from position 2. If none does, x stays -1
        // and the column shows the time.
        if (IndEjeX() >= 0 && IndEjeX() < cuenta && Lote.Lugar(IndEjeX(), pos) >= 0)
            x = Lote.Lugar(IndEjeX(), pos);
        if (IndEjeZ() >= 0 && IndEjeZ() < cuenta && Lote.Lugar(IndEjeZ(), pos) >= 0)
            z = Lote.Lugar(IndEjeZ(), pos);
        f = Lote.Lugar(p.Indice(), pos);
        if (f < 0)
            f = Lote.Lugar(p.Indice(), 0);
        if (f < 0)
            f = -2;
    }
    // Each row's columns and where their values lie, the row's number last.
    std::vector<int> columnas;
    std::vector<int32_t> lugares;
    for (size_t i = 0; i < fuentes.size(); ++i)
        if (fuentes[i] != -2) {
            columnas.push_back(static_cast<int>(i) + primera);
            lugares.push_back(fuentes[i]);
        }
    if (Vista3D()) {
        columnas.push_back(2);
        lugares.push_back(z);
    }
    columnas.push_back(1);
    lugares.push_back(x);
    // Column 0 goes last and has no entry in lugares, which leaves fila.back() free for the row
    // number.
    columnas.push_back(0);
    std::vector<double> fila(columnas.size());
    // The rows, the grid grown once for them (up to as many points as a graph keeps).
    const int desde = Contador() + 1;
    // The counter takes the whole batch even when the grid has no room for it, as EscribirFila
    // does with one point. With 10 points counted and a batch of 5, rows 11 to 15 are filled.
    Contador() += static_cast<int>(Lote.Cuenta());
    const int hasta = std::min(Contador(), kMaximoFilas);
    if (hasta < desde)
        return;
    const bool crece = hasta >= FCeldas.Filas();
    if (crece)
        FCeldas.Redimensionar(hasta + 1, FCeldas.Columnas());
    for (int r = desde; r <= hasta; ++r) {
        const size_t k = static_cast<size_t>(r - desde);
        for (size_t j = 0; j < lugares.size(); ++j)
            fila[j] = lugares[j] >= 0 ? Lote.Valor(k, lugares[j]) : Lote.Tiempos[k];
        fila.back() = r;
        FCeldas.PonerNumeros(r, columnas.data(), fila.data(), columnas.size());
    }
    // The widget hears once for the batch.
    if (crece)
        CeldasReorganizadas();
    else
        FilasEscritas(desde, hasta);
}

int TTablaBase::EscribirFila(bool& Crece)
{
    if (GetListaVariables() == nullptr)
        return -1;
    const int cuenta = CuentaVariables();
    const int r = ++Contador();
    if (r >= FCeldas.Filas()) {
        // More points than the recording settings foretold: the grid grows, up to as many
        // points as a graph keeps.
        if (r > kMaximoFilas)
            return -1;
        FCeldas.Redimensionar(r + 1, FCeldas.Columnas());
        Crece = true;
    }
    const double t = TiempoVariables();
    // Both axes start as the time, which their columns keep when no series is bound to a variable.
    double x = t, z = t;
    const int primera = 2 + (Vista3D() ? 1 : 0);
    const TListaPropiedadesSerie& series = PropiedadesSeries();
    for (int i = 0; i < series.Count(); ++i) {
        const TPropiedadesSerie& p = *series.Get(i);
        const int c = i + primera;
        if (p.Indice() >= 0 && p.Indice() < cuenta) {
            const int32_t pos = p.Casilla() - 1;
            if (IndEjeX() >= 0 && IndEjeX() < cuenta)
                LeerValor(IndEjeX(), pos, x);
            if (IndEjeZ() >= 0 && IndEjeZ() < cuenta)
                LeerValor(IndEjeZ(), pos, z);
            double y = 0;
            if (LeerValor(p.Indice(), pos, y) || LeerValor(p.Indice(), 0, y))
                FCeldas.PonerNumero(c, r, y);
        } else {
            FCeldas.PonerNumero(c, r, t);
        }
    }
    if (Vista3D())
        FCeldas.PonerNumero(2, r, z);
    FCeldas.PonerNumero(1, r, x);
    FCeldas.PonerNumero(0, r, r);
    return r;
}

void TTablaBase::Detener()
{
    // A run that recorded fewer points than planned leaves no empty rows behind.
    const int filas = ContadorIteraciones() + 1;
    // With no point recorded the planned grid stays. With 5 points in a grid of 12 rows, 6 remain,
    // header included.
    if (ContadorIteraciones() > 0 && filas < FCeldas.Filas())
        Redimensionar(filas, FCeldas.Columnas());
}

// Row 0 is stored like the others, so the headings come back with the cells. LeerDespuesDeSeries
// depends on this exact order.
bool TTablaBase::GuardarDespuesDeSeries(TDatosEnMemoria& S)
{
    S.EscribirEntero(FCeldas.Filas());
    S.EscribirEntero(FCeldas.Columnas());
    for (int c = 0; c < FCeldas.Columnas(); ++c)
        for (int f = 0; f < FCeldas.Filas(); ++f)
            S.EscribirCadena(FCeldas.Texto(c, f));
    return true;
}

bool TTablaBase::LeerDespuesDeSeries(TDatosEnMemoria& S)
{
    // A refusal in these checks leaves the old cells in place. The product is taken in 64 bits
    // because 100,000 by 100,000 cells would overflow 32.
    int32_t filas = 0, columnas = 0;
    if (!S.LeerPuntero(&filas, 4) || filas < 0 || filas > kMaximoFilas + 1)
        return false;
    if (!S.LeerPuntero(&columnas, 4) || columnas < 0 || columnas > kMaximoColumnas)
        return false;
    // Every cell takes at least its 2-byte length.
    if (static_cast<int64_t>(filas) * columnas * 2 > S.BytesRestantes())
        return false;
    // Going through an empty grid drops the old cells, so a load cut short does not leave them
    // among the new ones.
    FCeldas.Redimensionar(0, 0);
    FCeldas.Redimensionar(filas, columnas);
    std::string texto;
    for (int32_t c = 0; c < columnas; ++c)
        for (int32_t f = 0; f < filas; ++f) {
            if (!S.LeerCadenaCompleta(texto)) {
                // The grid already has its new size here, so the widget must hear of it although
                // the load fails.
                CeldasReorganizadas();
                return false;
            }
            FCeldas.PonerTexto(c, f, texto);
        }
    CeldasReorganizadas();
    return true;
}
