#pragma once

#include <string>
#include <vector>

/// A fact of an inference: the degree to which a variable's value belongs to one of its sets.
class TPertenencia {
public:
    TPertenencia() = default;
    TPertenencia(std::string Variable, std::string Conjunto, double Grado);

    const std::string& nombreVaribleLinguistica() const { return FnombreVaribleLinguistica; }
    const std::string& nombreConjunto() const { return FnombreConjunto; }
    double gradoPertencia() const { return FgradoPertencia; }
    void SetNombreVaribleLinguistica(std::string Valor) { FnombreVaribleLinguistica = std::move(Valor); }
    void SetNombreConjunto(std::string Valor) { FnombreConjunto = std::move(Valor); }
    void SetGradoPertencia(double Valor) { FgradoPertencia = Valor; }

    /// Same variable, same set and same degree.
    bool esIgualA(const TPertenencia& Otra) const;

private:
    std::string FnombreVaribleLinguistica;
    std::string FnombreConjunto;
    double FgradoPertencia = 0.0;
};

/// Facts, in the order they were produced.
class TListaPertenencia {
public:
    int Count() const { return static_cast<int>(FHechos.size()); }
    /// Appends; answers its position.
    int Add(TPertenencia Pertenencia);
    /// Appends every fact of Lista in order (nothing for nullptr); answers the new count, 0 for
    /// nullptr.
    int Add(const TListaPertenencia* Lista);
    /// Raises TErrorProgramacion when indice is out of range.
    TPertenencia& getElemento(int indice);
    const TPertenencia& getElemento(int indice) const;
    void putElemento(int indice, TPertenencia Pertenencia);
    void Delete(int indice);
    void Clear() { FHechos.clear(); }

    std::vector<TPertenencia>::const_iterator begin() const { return FHechos.begin(); }
    std::vector<TPertenencia>::const_iterator end() const { return FHechos.end(); }

private:
    std::vector<TPertenencia> FHechos;
};

/// A crisp value with the name of its variable.
class TUnidad {
public:
    TUnidad() = default;
    /// Raises TErrorFis 1085 for an empty name.
    TUnidad(const std::string& Nombre, double Valor);

    const std::string& nombreVariableLinguistica() const { return FnombreVariableLinguistica; }
    double valor() const { return Fvalor; }
    /// Raises TErrorFis 1085 for an empty name.
    void SetNombreVariableLinguistica(const std::string& Nombre);
    void SetValor(double Valor) { Fvalor = Valor; }

private:
    std::string FnombreVariableLinguistica;
    double Fvalor = 0.0;
};

/// Crisp values, in order.
class TListaUnidad {
public:
    int Count() const { return static_cast<int>(FUnidades.size()); }
    /// Raises TErrorProgramacion when Indice is out of range.
    const TUnidad& Get(int Indice) const;
    TUnidad& Get(int Indice);
    void Add(TUnidad Unidad) { FUnidades.push_back(std::move(Unidad)); }
    /// The position of the value of that variable (names compared in capitals), or -1.
    int getIndice(const std::string& nombreVariable) const;
    /// Replaces the value of the same name, or appends; answers its position.
    int insertar(const TUnidad& unidad);
    void Clear() { FUnidades.clear(); }

private:
    std::vector<TUnidad> FUnidades;
};
