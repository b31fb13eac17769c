#pragma once

// The cells of a result table kept compactly: a number per cell (8 bytes), turned into text only
// when shown or stored; the rare cell holding other text (the header row, a stored text that is
// not a number in its shortest form) is kept aside.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TCeldasTabla {
public:
    int Filas() const { return FFilas; }
    int Columnas() const { return FColumnas; }
    /// Keeps what fits in the new size; new cells are empty (and take no memory until written).
    void Redimensionar(int Filas, int Columnas);
    /// Empties every cell of the current size.
    void Vaciar();

    void PonerNumero(int Columna, int Fila, double Valor);
    /// PonerNumero(Columnas[k], Fila, Valores[k]) for every k below Cuenta, the row found once.
    void PonerNumeros(int Fila, const int* Columnas, const double* Valores, size_t Cuenta);
    void PonerTexto(int Columna, int Fila, const std::string& Texto);
    bool Vacia(int Columna, int Fila) const;
    /// True with the value when the cell holds a number.
    bool Numero(int Columna, int Fila, double& Valor) const;
    /// The cell as shown and stored: numbers with up to 15 significant digits and ".".
    std::string Texto(int Columna, int Fila) const;
    /// Bytes held per cell, the texts aside included (for measuring).
    size_t BytesUsados() const;

private:
    size_t Lugar(int Columna, int Fila) const
    {
        return static_cast<size_t>(Fila) * static_cast<size_t>(FColumnas) +
               static_cast<size_t>(Columna);
    }
    /// Rows up to the last one written; the rows after it are empty.
    int FilasEscritas() const;
    double Celda(size_t Lugar) const;
    /// The cell, its row and the ones before it made first.
    double& CeldaEscrita(int Columna, int Fila);

    int FFilas = 0;
    int FColumnas = 0;
    // Row by row up to the last row written (room reserved for all); a marked NaN is an empty
    // or text cell.
    std::vector<double> FValores;
    std::unordered_map<size_t, std::string> FTextos;
};
