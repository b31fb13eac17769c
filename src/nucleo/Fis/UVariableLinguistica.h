#pragma once

#include "Fis/UConjuntoBorroso.h"

#include <memory>
#include <string>

/// A named universe with its fuzzy sets and, for an input, the fuzzifier that spreads a crisp
/// value before it meets the sets.
class TVariableLinguistica : public TElementoAlmacen {
public:
    TVariableLinguistica();
    ~TVariableLinguistica() override;

    /// Sets the name and the universe from a bracketed text of two numbers. Raises TErrorFis
    /// 1075 for an empty name and 1074 for a universe text that is not two numbers.
    bool crear(const std::string& nombre, const std::string& dominio);
    /// The smaller bound becomes the lower one; every set must compute its figure again.
    void setDominio(double limiteInferior, double limiteSuperior);
    /// The facts of the sets at elemento whose degree is above the infimum; none outside the
    /// universe.
    TListaPertenencia calcularPertenencia(double elemento) const;
    TConjunto* getConjunto(const std::string& nombre) const;
    /// Makes the set follow this universe, narrows its function to it and adds it by name (the
    /// list takes it; a set of a present name is freed unless it is that very set). Answers its
    /// position, or -1 on failure.
    int agregarConjunto(TConjunto* conjunto);
    /// A new fuzzifier named "difusor" of that kind, parameters and points; failures pass on
    /// and keep the previous fuzzifier.
    void setDifusor(TTipoFuncionMembresia fm, const std::string& parametros, int32_t nPuntosEv);
    /// Computes the figure of every unprepared set; the first failure stops silently.
    void prepar(int numeroPuntosEva, TOperadorFIS& complemento);
    /// Named, with a fuzzifier and at least one set; also stored in esDefinida.
    bool esCompleta();

    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

    const std::string& nombreVariableLinguistica() const { return FnombreVariableLinguistica; }
    void SetNombreVariableLinguistica(const std::string& Nombre)
    {
        FnombreVariableLinguistica = Nombre;
    }
    double ALTURA_MAXIMA() const { return FALTURA_MAXIMA; }
    void SetALTURA_MAXIMA(double Valor) { FALTURA_MAXIMA = Valor; }
    double INFIMO() const { return FINFIMO; }
    void SetINFIMO(double Valor) { FINFIMO = Valor; }
    bool esDefinida() const { return FesDefinida; }
    /// nullptr for a variable read without one.
    TDifusor* difusor() const { return Fdifusor.get(); }
    /// Takes the fuzzifier; nullptr is ignored.
    void SetDifusor(std::unique_ptr<TDifusor> Difusor);
    TDominio& dominio() { return Fdominio; }
    const TDominio& dominio() const { return Fdominio; }
    TListaConjuntoBorroso& ListaConjuntoBorroso() { return FListaConjuntoBorroso; }
    const TListaConjuntoBorroso& ListaConjuntoBorroso() const { return FListaConjuntoBorroso; }

private:
    std::string FnombreVariableLinguistica;
    TDominio Fdominio;  // before the sets, which follow it and die first
    TListaConjuntoBorroso FListaConjuntoBorroso{true};
    std::unique_ptr<TDifusor> Fdifusor;
    double FALTURA_MAXIMA = 1.0;
    double FINFIMO = 0.0;
    bool FesDefinida = false;
};

/// A system's input or output variables; names are unique ignoring case.
class TListaVariableLinguistica : public TColeccion {
public:
    TListaVariableLinguistica() : TColeccion(true) {}

    TVariableLinguistica* get(int Indice) const;
    /// The first variable of that name, ignoring case; nullptr when none.
    TVariableLinguistica* get(const std::string& nombre) const;
    /// The position of that exact name, or -1.
    int getIndice(const std::string& nombre) const;
    /// Appends a variable whose name is not present ignoring case and answers its position;
    /// otherwise frees it and answers -1.
    int Add(std::unique_ptr<TVariableLinguistica> variableLinguistica);
    /// Puts the variable in place of the one of the same exact name (which is freed), or adds
    /// it. False for nullptr.
    bool insertarVariable(std::unique_ptr<TVariableLinguistica> variableLinguistica);
    /// Replaces (and frees) the variable at Indice.
    void put(int Indice, std::unique_ptr<TVariableLinguistica> VaribleLinguistica);
    /// A set created from the parameter text that follows the variable's universe. Raises
    /// TErrorFis 1070 (and the name) when the variable is not present, and what creating the
    /// set raises.
    void AddCunjunto(const std::string& variableLinguistica, const std::string& NombreConjunto,
                     const std::string& Parametros, TTipoFuncionMembresia funcion);
    /// Takes the variable of that exact name out and hands it over; nullptr when absent.
    [[nodiscard]] std::unique_ptr<TVariableLinguistica> eliminar(const std::string& nombre);
    void reIniciarEsNegado();

    /// Appends the stored variables (a count and the records) through Add. False for a damaged
    /// stream; raises what building a set or a fuzzifier raises.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S);
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    using TColeccion::Cargar;

private:
    using TColeccion::Add;
};
