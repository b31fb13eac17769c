#pragma once

#include "Comunes/UElementoAlmacenar.h"
#include "Fis/UFuncionMembresia.h"
#include "Fis/UPertenencia.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TOperadorFIS;

/// Area and centroid of a set and of its complement over the universe.
struct FiguraGeometrica {
    double Farea = 0.0;
    double Fcentroide = 0.0;
    double FareaNegada = 0.0;
    double FcentroideNegado = 0.0;
};

/// A named membership function over its variable's universe, with what inference writes into
/// it: a modifier per rule that fired into it and a negation flag per rule that names it.
class TConjunto : public TElementoAlmacen {
public:
    TConjunto();
    ~TConjunto() override;

    /// Adopts a built function; raises TErrorFis 1076 for an empty name.
    bool crearConjunto(std::unique_ptr<TFuncionMembresia> funcion, const std::string& nombre);
    /// Builds the kind's function for the values. Raises TErrorFis 1076 for an empty name and
    /// what building the function raises (the set is then not defined).
    bool crearConjunto(TTipoFuncionMembresia funcion, const ArrayOfExtended& parametros,
                       const std::string& nombre);
    /// The values from a bracketed text; TErrorFis 1074 when it does not read.
    bool crearConjunto(TTipoFuncionMembresia funcion, const std::string& parametros,
                       const std::string& nombre);
    /// The kind by its exact name; TErrorFis 1077 when there is none.
    bool crearConjunto(const std::string& funcion, const std::string& parametros,
                       const std::string& nombre);

    /// A fact when the degree at valor is above 0.
    std::optional<TPertenencia> CalcularGradoPertenencia(
        double valor, const std::string& NombreVariableLinguistica) const;
    /// The degree at valor (0 without a function).
    double Grado(double valor) const;
    /// Grado at lo + k ((hi - lo) / n) for k = 0..n, kept while the function, its domain and
    /// the points stay; the same system evaluates its outputs there at every inference.
    const std::vector<double>& GradosEnMalla(double lo, double hi, int n) const;

    void agregarModificador(double modificador, double peso, int idRegla);
    void ReiniciarModificadores();
    void agregarEsNegado(bool esNegado) { FListaEsNegado.push_back(esNegado); }
    void eliminarEsNegado(int indice);
    void ReIniciarListaEsNegado() { FListaEsNegado.clear(); }

    /// Narrows the function's domain to the universe and, when not prepared, computes the
    /// figure with numeroPuntos intervals. A failure leaves the set unprepared and passes on.
    void AsignarCaracteristicaGeoNormales(int numeroPuntos, TOperadorFIS& complemento);
    /// Narrows the function's domain to the universe.
    void corregirDominio();

    ArrayOfExtended getParametros() const;
    /// The points a user may drag: the parameters, or c - b/2, c, c + b/2 for a Pi curve.
    ArrayOfExtended getPuntosEspecialesEnX() const;
    bool esPuntoEspecial(double X, int& Indice) const;
    /// Moves the whole set; failures pass on.
    void trasladarConjunto(double PuntoAnterior, double nuevoPunto);
    /// Moves one special point, keeping the points in increasing order; a move that would
    /// break the order changes nothing, and a failure is swallowed.
    void trasladarConjunto(int indiceParametro, double nuevoValor);

    /// Rebuilds the set from its record; false for a damaged record (the set then unchanged).
    /// A record whose function cannot be built (values a newer check refuses) is kept as it is
    /// stored, not defined: the system that uses it reports it, and saving writes it again.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S) override;
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;

    const std::string& nombreConjunto() const { return FnombreConjunto; }
    void SetNombreConjunto(const std::string& Nombre) { FnombreConjunto = Nombre; }
    /// nullptr until the set is created.
    TFuncionMembresia* FuncionMembresia() const { return FFuncionMembresia.get(); }
    /// The kind the record holds: the function's, or the stored kind of a set kept without
    /// one, so that such a set is written back as it was read.
    TTipoFuncionMembresia TipoGuardado() const;
    double puntoReferencia() const { return FpuntoReferencia; }
    void SetPuntoReferencia(double Valor) { FpuntoReferencia = Valor; }
    bool esDefinido() const { return FesDefinido; }
    void SetEsDefinido(bool Valor) { FesDefinido = Valor; }
    const std::string& Parametros() const { return FParametros; }

    /// The universe: the set's own interval, or its variable's.
    TDominio& dominio() { return *Fdominio; }
    const TDominio& dominio() const { return *Fdominio; }
    /// Makes the set follow Dominio (not owned); nullptr goes back to its own interval.
    void CompartirDominio(TDominio* Dominio);
    /// Gives the set its own copy of the universe it follows.
    void DesligarDominio();

    const ArrayOfExtended& Modificadores() const { return FModificadores; }
    const ArrayOfInteger& listaIdReglas() const { return FlistaIdReglas; }
    const ArrayOfBoolean& ListaEsNegado() const { return FListaEsNegado; }
    const FiguraGeometrica& CaracteristicaGeoNormales() const { return FCaracteristicaGeoNormales; }
    bool preparado() const { return Fpreparado; }
    /// Asks for the figure to be computed again.
    void Despreparar() { Fpreparado = false; }

protected:
    /// Builds the set from stored values; one that cannot be built is kept as stored, not
    /// defined.
    void CrearGuardado(TTipoFuncionMembresia Tipo, const std::string& Parametros,
                       const std::string& Nombre);

private:
    void Reconstruir(const ArrayOfExtended& Puntos);

    std::string FnombreConjunto;
    std::unique_ptr<TFuncionMembresia> FFuncionMembresia;
    std::string FParametros;
    std::unique_ptr<TDominio> FdominioPropio;
    TDominio* Fdominio;
    double FpuntoReferencia = 0.0;
    bool FesDefinido = false;
    ArrayOfExtended FModificadores;
    ArrayOfInteger FlistaIdReglas;
    ArrayOfBoolean FListaEsNegado;
    FiguraGeometrica FCaracteristicaGeoNormales;
    bool Fpreparado = false;
    /// The kind of a set kept as stored without a function.
    TTipoFuncionMembresia FTipoGuardado = TTipoFuncionMembresia::Triangular;
    /// Told apart from every other function a set was given, for GradosEnMalla.
    uint64_t FGeneracion = 0;
    struct TMalla {
        double Inferior, Superior, DominioInferior, DominioSuperior;
        int Puntos;
        const TFuncionMembresia* Funcion;
        uint64_t Generacion;
        bool operator==(const TMalla&) const = default;
    };
    mutable std::optional<TMalla> FMalla;
    mutable std::vector<double> FGradosMalla;
};

/// A variable's sets, unique by exact name.
class TListaConjuntoBorroso : public TColeccion {
public:
    explicit TListaConjuntoBorroso(bool PoseeElementos);

    TConjunto* Get(int Indice) const;
    void Put(int Indice, TConjunto* conjunto) { TColeccion::Put(Indice, conjunto); }
    /// Appends a set whose name is not in the list and answers its position; otherwise answers
    /// the position of the present one and, in an owning list, frees the given set.
    int Add(TObjeto* Item) override;
    int Add(std::unique_ptr<TConjunto> conjunto) { return Add(conjunto.release()); }
    /// A new set created from the parameter text that follows dominio; failures pass on.
    int Add(const std::string& nombre, const std::string& Parametros,
            TTipoFuncionMembresia funcion, TDominio* dominio);
    TConjunto* getConjunto(const std::string& nombreConjunto) const;
    /// Takes the set of that name out of an owning list and hands it over, with its own copy
    /// of the universe; nullptr when absent.
    [[nodiscard]] std::unique_ptr<TConjunto> eliminarConjunto(const std::string& nombre);
    /// The facts of every set whose degree at elemento is above 0, in list order.
    TListaPertenencia calcularPertenencia(double elemento,
                                          const std::string& nombreVariableLinguistica) const;

    /// Appends the stored sets (a count and the records) through Add. False for a damaged
    /// stream; raises what building a set raises.
    [[nodiscard]] bool Cargar(TDatosEnMemoria& S);
    [[nodiscard]] bool Guardar(TDatosEnMemoria& S) override;
    using TColeccion::Cargar;
};

/// The fuzzifier set of an input variable: how a crisp input is spread over N points.
class TDifusor : public TConjunto {
public:
    /// The most points a fuzzifier may have: every inference visits them all.
    static constexpr int32_t kMaximoPuntos = 10001;

    /// Builds it like the given set; a count text that is not an integer, or out of range,
    /// raises TErrorFis 1078.
    bool crearDifusor(const TConjunto& conjunto, const std::string& numeroPuntosEvaluacion);
    /// A failure of the count raises TErrorFis 1078; failures of the set pass on.
    bool crearDifusor(const std::string& funcion, const std::string& parametros,
                      const std::string& nombre, const std::string& numeroPuntosEvaluacion);
    /// Every failure gives false.
    bool crearDifusor(TTipoFuncionMembresia funcion, const std::string& parametros,
                      const std::string& nombre, int32_t numeroPuntosEvaluacion);

    /// An even count becomes odd, and the step between points is the width over that count;
    /// 1 when the domain has no width. Raises TErrorFis 1078 for a count below 1 or above
    /// kMaximoPuntos.
    void SetNumeroPuntosEvaluacion(int32_t N);
    /// From a stored record, never raising: a set or a count that cannot be used is kept as
    /// stored and reported when the fuzzifier is used (Utilizable false).
    void CargarDifusor(TTipoFuncionMembresia funcion, const std::string& parametros,
                       int32_t numeroPuntosEvaluacion);
    int32_t numeroPuntosEvaluacion() const { return FnumeroPuntosEvaluacion; }
    double deltaX() const { return FdeltaX; }
    /// Its set is defined and its count within range.
    bool Utilizable() const { return esDefinido() && FNumeroValido; }

private:
    int32_t FnumeroPuntosEvaluacion = 1;
    double FdeltaX = 0.0;
    bool FNumeroValido = true;
};
