#include "Animador/Componentes/Resultados/UCeldasTabla.h"

#include "Comunes/UReglasSpinEdit.h"
#include "Comunes/UUtilidades.h"

#include <bit>
#include <cmath>

namespace {

// Quiet NaNs with payloads no arithmetic produces: an empty cell and a cell whose text is aside.
constexpr uint64_t kBitsVacia = 0x7FF8'0000'DEAD'0001ULL;
constexpr uint64_t kBitsTexto = 0x7FF8'0000'DEAD'0002ULL;
const double kVacia = std::bit_cast<double>(kBitsVacia);
const double kTexto = std::bit_cast<double>(kBitsTexto);

bool Es(double V, uint64_t Bits)
{
    return std::bit_cast<uint64_t>(V) == Bits;
}

} // namespace

void TCeldasTabla::Redimensionar(int Filas, int Columnas)
{
    Filas = std::max(Filas, 0);
    Columnas = std::max(Columnas, 0);
    if (Filas == FFilas && Columnas == FColumnas)
        return;
    const size_t celdas = static_cast<size_t>(Filas) * static_cast<size_t>(Columnas);
    if (Columnas == FColumnas) {
        // Rows come and go at the end: the cells kept stay where they are. The room is taken
        // now but each row is written only when it first gets a cell: a run's table planned at
        // its full length costs nothing before its rows come.
        if (FValores.size() > celdas)
            FValores.resize(celdas);
        // Grown by half at least, so that a table growing a batch at a time is not copied
        // over and over.
        if (celdas > FValores.capacity())
            FValores.reserve(std::max(celdas, FValores.capacity() + FValores.capacity() / 2));
        if (Filas < FFilas)
            std::erase_if(FTextos, [&](const auto& par) { return par.first >= celdas; });
        FFilas = Filas;
        return;
    }
    const int filas = std::min(FilasEscritas(), Filas), columnas = std::min(Columnas, FColumnas);
    std::vector<double> valores;
    valores.reserve(celdas);
    valores.resize(static_cast<size_t>(filas) * static_cast<size_t>(Columnas), kVacia);
    std::unordered_map<size_t, std::string> textos;
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas; ++c) {
            const size_t nuevo = static_cast<size_t>(f) * static_cast<size_t>(Columnas) +
                                 static_cast<size_t>(c);
            valores[nuevo] = FValores[Lugar(c, f)];
            if (auto it = FTextos.find(Lugar(c, f)); it != FTextos.end())
                textos.emplace(nuevo, std::move(it->second));
        }
    FValores = std::move(valores);
    FTextos = std::move(textos);
    FFilas = Filas;
    FColumnas = Columnas;
}

void TCeldasTabla::Vaciar()
{
    FValores.clear();
    FTextos.clear();
}

int TCeldasTabla::FilasEscritas() const
{
    return FColumnas == 0 ? 0 : static_cast<int>(FValores.size() / static_cast<size_t>(FColumnas));
}

double TCeldasTabla::Celda(size_t Lugar) const
{
    return Lugar < FValores.size() ? FValores[Lugar] : kVacia;
}

double& TCeldasTabla::CeldaEscrita(int Columna, int Fila)
{
    const size_t i = Lugar(Columna, Fila);
    if (i >= FValores.size())
        FValores.resize((static_cast<size_t>(Fila) + 1) * static_cast<size_t>(FColumnas), kVacia);
    return FValores[i];
}

void TCeldasTabla::PonerNumero(int Columna, int Fila, double Valor)
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return;
    double& celda = CeldaEscrita(Columna, Fila);
    if (Es(celda, kBitsTexto))
        FTextos.erase(Lugar(Columna, Fila));
    // Any NaN from a run is one NaN: the marks stay ours.
    celda = std::isnan(Valor) ? std::nan("") : Valor;
}

void TCeldasTabla::PonerNumeros(int Fila, const int* Columnas, const double* Valores,
                                size_t Cuenta)
{
    if (Fila < 0 || Fila >= FFilas)
        return;
    double* fila = nullptr;
    for (size_t k = 0; k < Cuenta; ++k) {
        const int c = Columnas[k];
        if (c < 0 || c >= FColumnas)
            continue;
        if (fila == nullptr)
            fila = &CeldaEscrita(0, Fila);
        double& celda = fila[c];
        if (!FTextos.empty() && Es(celda, kBitsTexto))
            FTextos.erase(Lugar(c, Fila));
        celda = std::isnan(Valores[k]) ? std::nan("") : Valores[k];
    }
}

void TCeldasTabla::PonerTexto(int Columna, int Fila, const std::string& Texto)
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return;
    const size_t i = Lugar(Columna, Fila);
    if (Texto.empty()) {
        if (i < FValores.size())
            FValores[i] = kVacia;
        FTextos.erase(i);
        return;
    }
    // A number in the form we would write it is kept as the number.
    double v = 0;
    if (EsNumeroReal(Texto, v) && NumeroSpinEditATexto(v) == Texto) {
        PonerNumero(Columna, Fila, v);
        return;
    }
    CeldaEscrita(Columna, Fila) = kTexto;
    FTextos[i] = Texto;
}

bool TCeldasTabla::Vacia(int Columna, int Fila) const
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return true;
    return Es(Celda(Lugar(Columna, Fila)), kBitsVacia);
}

bool TCeldasTabla::Numero(int Columna, int Fila, double& Valor) const
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return false;
    const double v = Celda(Lugar(Columna, Fila));
    if (Es(v, kBitsVacia) || Es(v, kBitsTexto))
        return false;
    Valor = v;
    return true;
}

std::string TCeldasTabla::Texto(int Columna, int Fila) const
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return {};
    const size_t i = Lugar(Columna, Fila);
    const double v = Celda(i);
    if (Es(v, kBitsVacia))
        return {};
    if (Es(v, kBitsTexto)) {
        auto it = FTextos.find(i);
        return it == FTextos.end() ? std::string() : it->second;
    }
    return NumeroSpinEditATexto(v);
}

size_t TCeldasTabla::BytesUsados() const
{
    size_t b = FValores.capacity() * sizeof(double);
    for (const auto& [i, t] : FTextos)
        b += sizeof i + sizeof t + t.capacity() + 16;
    return b;
}
