/*
 * Works out the mean, deviation, variance, maximum and minimum of each run's column in a results
 * table, and keeps a grid that shows and stores them. Cell texts are read back as numbers by
 * AnalizarColumnas, which fills a TEstadisticas; Mostrar then lays it out with one column per run.
 * In that grid row 0 holds the headings and column 0 the names of the figures. Mostrar, Clear and
 * Cargar replace cells and then call CeldasReorganizadas.
 */
#include "Sensibilidad/UTablaDatos.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UUtilidades.h"

#include <cmath>

namespace {

constexpr int kPrimeraColumnaDatos = 2; // the iteration number and the X axis come first

/// The cell as the table shows it, read back as a number: the figures are those of the texts a
/// modeller sees.
bool ValorCelda(const TCeldasTabla& Celdas, int Columna, int Fila, double& Valor)
{
    return EsNumeroReal(Celdas.Texto(Columna, Fila), Valor);
}

/// The five figures of Valores (at least one value), worked in extended precision.
void Figuras(const std::vector<double>& Valores, TEstadisticas& E, int j)
{
    const long double n = static_cast<long double>(Valores.size());
    long double suma = 0;
    // Seeded with the first value and not with 0, so that a column of negative values keeps its
    // true maximum.
    long double maximo = Valores.front(), minimo = Valores.front();
    for (const long double v : Valores) {
        suma += v;
        if (v > maximo)
            maximo = v;
        if (v < minimo)
            minimo = v;
    }
    const long double media = suma / n;
    long double cuadrados = 0;
    for (const long double v : Valores)
        cuadrados += (v - media) * (v - media);
    E.Media[j] = media;
    // Divides by n, not n - 1, so a single value gives 0 and not a division by zero. For 2, 4 and
    // 6 the mean is 4, the variance 8/3 and the deviation about 1.63.
    E.Varianza[j] = cuadrados / n;
    E.Desviacion[j] = std::sqrt(E.Varianza[j]);
    E.Maximo[j] = maximo;
    E.Minimo[j] = minimo;
}

// Gives the five lists one length, which Figuras relies on when it writes at j. A table with fewer
// than two columns yields a negative count, taken here as 0.
TEstadisticas Ceros(int Columnas)
{
    TEstadisticas e;
    const size_t n = static_cast<size_t>(std::max(Columnas, 0));
    e.Media.assign(n, 0.0L);
    e.Desviacion.assign(n, 0.0L);
    e.Varianza.assign(n, 0.0L);
    e.Maximo.assign(n, 0.0L);
    e.Minimo.assign(n, 0.0L);
    return e;
}

} // namespace

namespace {

/// The figures of every run column; a cell that does not read as a number fails the whole
/// analysis. With HastaVacia a column ends at its first empty cell (a run that ended early).
bool AnalizarColumnas(const TCeldasTabla& Celdas, bool HastaVacia, TEstadisticas& Resultado)
{
    const int columnas = Celdas.Columnas() - kPrimeraColumnaDatos;
    // Filled apart from Resultado, so that a cell failing half-way leaves the caller's earlier
    // figures as they were.
    TEstadisticas e = Ceros(columnas);
    std::vector<double> valores;
    for (int j = 0; j < columnas; ++j) {
        valores.clear();
        const int columna = j + kPrimeraColumnaDatos;
        // Row 0 is the heading. For 3, 5, an empty cell and 7, HastaVacia takes 3 and 5 and never
        // looks at the 7; without it the empty cell goes to ValorCelda like the others.
        for (int f = 1; f < Celdas.Filas() && !(HastaVacia && Celdas.Vacia(columna, f)); ++f) {
            double v = 0;
            if (!ValorCelda(Celdas, columna, f, v))
                return false;
            valores.push_back(v);
        }
        // Figuras needs at least one value. A column without any keeps its zeros and its place, so
        // index j still means run j.
        if (!valores.empty())
            Figuras(valores, e, j);
    }
    Resultado = std::move(e);
    return true;
}

} // namespace

bool AnalizarColumnasCompletas(const TCeldasTabla& Celdas, TEstadisticas& Resultado)
{
    return AnalizarColumnas(Celdas, false, Resultado);
}

bool AnalizarColumnasHastaVacia(const TCeldasTabla& Celdas, TEstadisticas& Resultado)
{
    return AnalizarColumnas(Celdas, true, Resultado);
}

// ---------------------------------------------------------------------------------------------
// The grid

TTablaDatosBase::TTablaDatosBase(IControlNombrado* Nombrador)
    : TControlAnimBase(Nombrador, {})
{
    FCeldas.Redimensionar(kFilas, 5);
    PonerTitulosFilas();
}

TTablaDatosBase::~TTablaDatosBase() = default;

void TTablaDatosBase::PonerTitulosFilas()
{
    // Bounded by the grid's own rows as well, since Cargar can bring in a grid with fewer than
    // kFilas.
    for (int f = 1; f < kFilas && f < FCeldas.Filas(); ++f)
        FCeldas.PonerTexto(0, f, kTitulos[f - 1]);
}

void TTablaDatosBase::Mostrar(const TEstadisticas& Datos, const std::vector<std::string>& Titulos)
{
    // One more column for the names of the figures: 3 runs give columns 0 to 3, and column c shows
    // run c - 1.
    const int columnas = Datos.Columnas() + 1;
    FCeldas.Vaciar();
    FCeldas.Redimensionar(kFilas, columnas);
    PonerTitulosFilas();
    for (int c = 1; c < columnas; ++c) {
        const size_t j = static_cast<size_t>(c - 1);
        // With fewer titles than runs, the remaining headings are not written but their figures
        // still are.
        if (j < Titulos.size())
            FCeldas.PonerTexto(c, 0, Titulos[j]);
        // The order of these five rows must agree with kTitulos, whose entry f - 1 names row f.
        FCeldas.PonerNumero(c, 1, static_cast<double>(Datos.Media[j]));
        FCeldas.PonerNumero(c, 2, static_cast<double>(Datos.Desviacion[j]));
        FCeldas.PonerNumero(c, 3, static_cast<double>(Datos.Varianza[j]));
        FCeldas.PonerNumero(c, 4, static_cast<double>(Datos.Maximo[j]));
        FCeldas.PonerNumero(c, 5, static_cast<double>(Datos.Minimo[j]));
    }
    CeldasReorganizadas();
}

void TTablaDatosBase::Clear()
{
    FCeldas.Vaciar();
    PonerTitulosFilas();
    CeldasReorganizadas();
}

bool TTablaDatosBase::Iniciar()
{
    // Drops the figures of earlier runs, so that a new start does not show them as its own.
    Clear();
    return true;
}

bool TTablaDatosBase::Guardar(TDatosEnMemoria& S)
{
    try {
        // Kept for the end, so that a false here still leaves a record with all its parts.
        const bool nombre = ImplICustomAnim().Guardar(S);
        GuardarDimensionesControl(S, Lugar());
        S.EscribirEntero(FCeldas.Filas());
        S.EscribirEntero(FCeldas.Columnas());
        // Column by column, the order in which Cargar reads the cells back.
        for (int c = 0; c < FCeldas.Columnas(); ++c)
            for (int f = 0; f < FCeldas.Filas(); ++f)
                S.EscribirCadena(FCeldas.Texto(c, f));
        S.Escribir_Blancos(64);
        return nombre;
    } catch (...) {
        return false;
    }
}

bool TTablaDatosBase::Cargar(TDatosEnMemoria& S)
{
    try {
        // The name part is loaded straight away, while the place and the cells wait in locals
        // until the whole record has been read.
        const bool nombre = ImplICustomAnim().Cargar(S);
        TDimensionesControl lugar;
        if (!CargarDimensionesControl(S, lugar))
            return false;
        int32_t filas = 0, columnas = 0;
        if (!S.LeerPuntero(&filas, 4) || filas < 0 || filas > kMaximoFilas)
            return false;
        if (!S.LeerPuntero(&columnas, 4) || columnas < 0 || columnas > kMaximoColumnas)
            return false;
        // Every cell takes at least its 2-byte length.
        if (static_cast<int64_t>(filas) * columnas * 2 > S.BytesRestantes())
            return false;
        // Sized only after the counts were held against the bytes left: 6 rows by 4 columns need
        // at least 48. The product is taken in 64 bits so that it cannot overflow.
        TCeldasTabla celdas;
        celdas.Redimensionar(filas, columnas);
        std::string texto;
        for (int32_t c = 0; c < columnas; ++c)
            for (int32_t f = 0; f < filas; ++f) {
                if (!S.LeerCadenaCompleta(texto))
                    return false;
                celdas.PonerTexto(c, f, texto);
            }
        // The blank tail must be there too before the grid is replaced.
        if (S.BytesRestantes() < 64)
            return false;
        S.Leer_Blancos(64);
        SetLugar(lugar);
        FCeldas = std::move(celdas);
        CeldasReorganizadas();
        return nombre;
    } catch (...) {
        return false;
    }
}
