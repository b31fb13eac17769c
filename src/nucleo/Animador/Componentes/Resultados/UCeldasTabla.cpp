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
    if (Columnas == FColumnas) {
        // Rows come and go at the end: the cells kept stay where they are.
        FValores.resize(static_cast<size_t>(Filas) * static_cast<size_t>(Columnas), kVacia);
        if (Filas < FFilas)
            std::erase_if(FTextos, [&](const auto& par) { return par.first >= FValores.size(); });
        FFilas = Filas;
        return;
    }
    std::vector<double> valores(static_cast<size_t>(Filas) * static_cast<size_t>(Columnas), kVacia);
    std::unordered_map<size_t, std::string> textos;
    const int filas = std::min(Filas, FFilas), columnas = std::min(Columnas, FColumnas);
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
    std::fill(FValores.begin(), FValores.end(), kVacia);
    FTextos.clear();
}

void TCeldasTabla::PonerNumero(int Columna, int Fila, double Valor)
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return;
    const size_t i = Lugar(Columna, Fila);
    if (Es(FValores[i], kBitsTexto))
        FTextos.erase(i);
    // Any NaN from a run is one NaN: the marks stay ours.
    FValores[i] = std::isnan(Valor) ? std::nan("") : Valor;
}

void TCeldasTabla::PonerTexto(int Columna, int Fila, const std::string& Texto)
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return;
    const size_t i = Lugar(Columna, Fila);
    if (Texto.empty()) {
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
    FValores[i] = kTexto;
    FTextos[i] = Texto;
}

bool TCeldasTabla::Vacia(int Columna, int Fila) const
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return true;
    return Es(FValores[Lugar(Columna, Fila)], kBitsVacia);
}

bool TCeldasTabla::Numero(int Columna, int Fila, double& Valor) const
{
    if (Columna < 0 || Columna >= FColumnas || Fila < 0 || Fila >= FFilas)
        return false;
    const double v = FValores[Lugar(Columna, Fila)];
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
    const double v = FValores[i];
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
