// Information delays, material delays and their output flows.

#include "Motor/UElementosEvaluacion.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Prefix of the delay's messages; the caller appends the definition, argument or component
// equation that failed.
const char* const kNoSeResuelve = "No se puede resolver la ecuacion ";

// The stages of all components of one delay together: the order comes from an equation, and
// each stage is memory and work at every step.
constexpr int64_t kEtapasMaximasRetardo = 10000000;

// Valor to the nearest whole number (halves to even); anything of 0 or less gives 1. False for
// a value beyond the integers.
bool EnteroPositivo(double Valor, int32_t& Entero)
{
    // NaN has to be stopped here: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (!std::isfinite(Valor))
        return false;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. 0.4 rounds to 0 and -3 stays
    // negative, so both end as 1, which keeps later divisions by the order or the time away from
    // zero.
    const double r = std::nearbyint(Valor);
    if (r <= 0) {
        Entero = 1;
        return true;
    }
    // Entero is left untouched on this path, so a caller must look at the result before using it.
    // 3e9, for one, is refused here.
    if (r > std::numeric_limits<int32_t>::max())
        return false;
    Entero = static_cast<int32_t>(r);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionRetardo: reading

double TElementoEvaluacionRetardo::GetValor(int32_t Indice) const
{
    ComprobarIndice(Indice);
    // While equations are being checked there may be no stages yet, so a trial value stands in for
    // the output.
    if (FVerificandoEcuaciones)
        return ValorAleatorioPrueba();
    // A component whose stages are not made yet reads 1.
    if (static_cast<size_t>(Indice) >= Niveles.size() ||
        Niveles[static_cast<size_t>(Indice)].empty())
        return 1.0;
    // Stage 0 is the end of the cascade and so the output of the delay. Stages 1 to n-1 feed it in
    // turn, and slot n holds the input.
    return Niveles[static_cast<size_t>(Indice)][0];
}

double TElementoEvaluacionRetardo::SumaNiveles(int32_t Posicion) const
{
    if (Posicion < 0 || static_cast<size_t>(Posicion) >= Niveles.size())
        return 0.0;
    const std::vector<double>& etapas = Niveles[static_cast<size_t>(Posicion)];
    double suma = 0.0;
    // The last slot is the input, not content, so it stays out of the sum: {2, 3, 9} gives 5.
    // Writing l + 1 < size() instead of l < size() - 1 also keeps an empty vector from wrapping
    // round.
    for (size_t l = 0; l + 1 < etapas.size(); ++l)
        suma += etapas[l];
    return suma;
}

int32_t TElementoEvaluacionRetardo::GetTiempoDeAjuste(int32_t Indice) const
{
    // An index without a computed time gives 0, a value no computed component can have, since
    // EnteroPositivo yields at least 1.
    return Indice >= 0 && Indice < ComponentesCalculados()
               ? FTiempoDeAjuste[static_cast<size_t>(Indice)]
               : 0;
}

int32_t TElementoEvaluacionRetardo::GetOrden(int32_t Indice) const
{
    return Indice >= 0 && Indice < ComponentesCalculados() ? FOrden[static_cast<size_t>(Indice)]
                                                           : 0;
}

int32_t TElementoEvaluacionRetardo::ComponentesCalculados() const
{
    // The two vectors are filled one after the other, so only the components present in both count
    // as computed.
    return static_cast<int32_t>(std::min(FTiempoDeAjuste.size(), FOrden.size()));
}

double TElementoEvaluacionRetardo::Nivel(int32_t Indice, int32_t Etapa) const
{
    if (Indice < 0 || static_cast<size_t>(Indice) >= Niveles.size())
        return 0.0;
    const std::vector<double>& etapas = Niveles[static_cast<size_t>(Indice)];
    // Etapa equal to the order is accepted too and gives the input slot; anything beyond gives 0.
    return Etapa >= 0 && static_cast<size_t>(Etapa) < etapas.size()
               ? etapas[static_cast<size_t>(Etapa)]
               : 0.0;
}

bool TElementoEvaluacionRetardo::NivelesFinitos() const
{
    // The input slots are tested as well, so a non-finite input is reported even before it has
    // moved any stage.
    for (const std::vector<double>& etapas : Niveles)
        for (const double v : etapas)
            if (!std::isfinite(v))
                return false;
    return true;
}

size_t TElementoEvaluacionRetardo::ComponentesConEtapas() const
{
    // Bounds the loops that need both the stages and the time and order of a component;
    // TiempoDeEtapa indexes without a check and relies on it.
    return std::min(Niveles.size(), static_cast<size_t>(ComponentesCalculados()));
}

double TElementoEvaluacionRetardo::TiempoDeEtapa(size_t i) const
{
    // The adjustment time is shared equally among the stages: a time of 6 with order 3 gives 2 per
    // stage. The cast avoids integer division, which would turn 5 / 2 into 2.
    return static_cast<double>(FTiempoDeAjuste[i]) / FOrden[i];
}

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionRetardo: the stages as a stock of a Runge-Kutta step

void TElementoEvaluacionRetardo::LeerEstado(std::vector<double>& Estado) const
{
    Estado.clear();
    for (size_t i = 0; i < ComponentesConEtapas(); ++i)
        if (!Niveles[i].empty())
            Estado.insert(Estado.end(), Niveles[i].begin(), Niveles[i].end() - 1);
}

void TElementoEvaluacionRetardo::PonerEstado(const std::vector<double>& Estado)
{
    // k runs on across components. A state that is too short leaves the remaining stages as they
    // were, and surplus values are ignored.
    size_t k = 0;
    for (size_t i = 0; i < ComponentesConEtapas(); ++i)
        for (size_t l = 0; l + 1 < Niveles[i].size() && k < Estado.size(); ++l)
            Niveles[i][l] = Estado[k++];
}

bool TElementoEvaluacionRetardo::LeerTasas(std::vector<double>& Tasas)
{
    Tasas.clear();
    // The input is read again for each call, because the rate of the last stage depends on it and
    // the input may have changed with the trial state.
    if (!CargarEntrada())
        return false;
    for (size_t i = 0; i < ComponentesConEtapas(); ++i) {
        const std::vector<double>& s = Niveles[i];
        const double tau = TiempoDeEtapa(i);
        // Each stage moves towards the one above it, the last towards the input.
        for (size_t l = 0; l + 1 < s.size(); ++l)
            Tasas.push_back((s[l + 1] - s[l]) / tau);
    }
    for (const double v : Tasas)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool TElementoEvaluacionRetardo::CerrarPaso(const std::vector<double>& Estado)
{
    // Marks the element as started, so that the next Evaluarse moves the stages instead of
    // preparing them again and losing this state.
    YaFueEvaluado = true;
    PonerEstado(Estado);
    // The input is loaded after the state is in place, so the slot holds the input that belongs to
    // the end of the step.
    return CargarEntrada() && NivelesFinitos();
}

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionRetardo: evaluation

bool TElementoEvaluacionRetardo::Evaluarse()
{
    bool exito = false;
    if (!YaFueEvaluado) {
        exito = PrepararRetardo();
        // CargarEntrada stands first so that it runs even when the preparation failed; the failure
        // is still returned.
        exito = CargarEntrada() && exito;
    } else {
        // The stages move with the input stored by the previous call, and only then is the new
        // input loaded for the next one. Swapping the two lines would make the delay react one
        // step earlier.
        calcularNiveles();
        exito = CargarEntrada() && NivelesFinitos();
    }
    YaFueEvaluado = true;
    return exito;
}

bool TElementoEvaluacionRetardo::PrepararRetardo()
{
    // A failed preparation leaves no stage and no time or order to check the step against.
    FTiempoDeAjuste.clear();
    FOrden.clear();
    Niveles.clear();
    // The order matters: the tokens fill the parameter texts that the later steps read,
    // numParametros guards Parametros[0], and the time and order must be known before CrearNiveles
    // sizes the stages. The first failure stops the chain.
    const bool exito = TransformarDefiniciones() && sacarTokensYParametros() && numParametros > 1 &&
                       BuscarValorARetardar() && CalcularTiempoDeAjuste() && CalcularOrden() &&
                       CalcularValorInicial();
    if (!exito) {
        FTiempoDeAjuste.clear();
        FOrden.clear();
        return false;
    }
    CrearNiveles();
    return true;
}

bool TElementoEvaluacionRetardo::SepararParametros(const char* Funcion, size_t PrimerParametro)
{
    // Everything from an earlier reading is dropped first, so a definition that fails or is
    // shorter cannot leave old arguments behind.
    Parametros.clear();
    numParametros = 0;
    txtParametroTA.clear();
    txtParametroOrden.clear();
    txtParametroValorInicial.clear();
    Tokens = SepararTokens(FDefinicion);
    // An empty definition is not reported here; it leaves numParametros at 0, and PrepararRetardo
    // then fails on its numParametros > 1 test.
    if (Tokens.empty())
        return true;
    if (MayusculasAZ(Tokens.front()) != Funcion || Tokens.back() != ")") {
        NotificarErrorMatematico(kNoSeResuelve + FDefinicion);
        return false;
    }
    // The range leaves out the function name and the token after it at the front, and the closing
    // parenthesis at the end.
    Parametros = SepararArgumentos(Tokens, 2, static_cast<int32_t>(Tokens.size()) - 2);
    numParametros = static_cast<int32_t>(Parametros.size());
    // An argument that was not written becomes an empty text instead of an access beyond the
    // vector.
    const auto parametro = [&](size_t k) {
        return k < Parametros.size() ? Parametros[k] : std::string();
    };
    // PrimerParametro is the position of the adjustment time. RETARDO has the delayed value in
    // front of it and passes 1; RETARDOMAT starts with the time and passes 0. Order and initial
    // value follow in both.
    txtParametroTA = parametro(PrimerParametro);
    txtParametroOrden = parametro(PrimerParametro + 1);
    txtParametroValorInicial = parametro(PrimerParametro + 2);
    return true;
}

bool TElementoEvaluacionRetardo::sacarTokensYParametros()
{
    return SepararParametros("RETARDO", 1);
}

bool TElementoEvaluacionRetardo::BuscarValorARetardar()
{
    Asegurar(numParametros >= 2, "Verifique que la lista de parámetros no esté vacia. Llame "
                                 "previamente a sacarTokensYParametros");
    ValorARetardar = BuscarAlimentador(Parametros[0]);
    // Parametros[0] names the element to delay; if it is not among the feeders, the whole
    // preparation fails.
    return ValorARetardar != nullptr;
}

bool TElementoEvaluacionRetardo::CalcularEnteros(const std::string& Texto,
                                                 std::vector<int32_t>& Enteros, bool Seguir)
{
    // Each component starts at 1, so one that fails keeps a usable divisor.
    Enteros.assign(Valores.size(), 1);
    if (FEvaluador == nullptr || !Resolver(Texto)) {
        NotificarErrorMatematico(kNoSeResuelve + Texto);
        return false;
    }
    bool exito = true;
    for (size_t i = 0; i < Valores.size(); ++i) {
        double valor = 0.0;
        int32_t entero = 1;
        if (!FEvaluador->ResolverEcuacion(Definiciones[i], valor) ||
            !EnteroPositivo(valor, entero)) {
            NotificarErrorMatematico(kNoSeResuelve + Definiciones[i]);
            exito = false;
            // With Seguir every failing component gets its own message before the method returns
            // false; without it the first failure ends the work. The adjustment time uses the
            // first way and the order the second.
            if (!Seguir)
                return false;
            continue;
        }
        Enteros[i] = entero;
    }
    return exito;
}

bool TElementoEvaluacionRetardo::CalcularTiempoDeAjuste()
{
    return CalcularEnteros(txtParametroTA, FTiempoDeAjuste, true);
}

bool TElementoEvaluacionRetardo::CalcularOrden()
{
    // Without an order argument each component is a first-order delay, with a single stage.
    FOrden.assign(Valores.size(), 1);
    if (!TieneOrden())
        return true;
    if (!CalcularEnteros(txtParametroOrden, FOrden, false))
        return false;
    // Summed in 64 bits, because a single order may be as large as the biggest int32_t and the + 1
    // would already overflow. The + 1 counts the input slot of each component.
    int64_t etapas = 0;
    for (const int32_t n : FOrden)
        etapas += int64_t{n} + 1;
    // Checked before CrearNiveles allocates anything. Two components of order 5000000 add up to
    // 10000002 and are refused, while one of order 9999999 comes to exactly the limit and passes.
    if (etapas > kEtapasMaximasRetardo) {
        NotificarErrorMatematico(kNoSeResuelve + txtParametroOrden);
        return false;
    }
    return true;
}

bool TElementoEvaluacionRetardo::CalcularValorInicial()
{
    // Without an initial value argument the stages start at 0.
    ValInicial.assign(Valores.size(), 0.0);
    if (!TieneValorInicial())
        return true;
    if (FEvaluador == nullptr || !Resolver(txtParametroValorInicial)) {
        NotificarErrorMatematico(kNoSeResuelve + txtParametroValorInicial);
        return false;
    }
    for (size_t i = 0; i < Valores.size(); ++i)
        if (!FEvaluador->ResolverEcuacion(Definiciones[i], ValInicial[i])) {
            NotificarErrorMatematico(kNoSeResuelve + Definiciones[i]);
            return false;
        }
    return true;
}

void TElementoEvaluacionRetardo::CrearNiveles()
{
    Niveles.assign(FOrden.size(), {});
    for (size_t i = 0; i < Niveles.size(); ++i) {
        const auto n = static_cast<size_t>(FOrden[i]);
        // One entry per stage plus the input slot: order 2 with initial value 7 gives {7, 7, 0}.
        Niveles[i].assign(n + 1, i < ValInicial.size() ? ValInicial[i] : 0.0);
        Niveles[i][n] = 0.0; // the input slot
        // Done last, so that a value fixed from outside wins over the one the equation gave.
        if (TieneValorInicialFijado(static_cast<int32_t>(i)))
            FijarEtapas(i, FValorInicial[i]);
    }
}

void TElementoEvaluacionRetardo::FijarEtapas(size_t i, double Valor)
{
    if (i >= Niveles.size() || Niveles[i].empty())
        return;
    // The end() - 1 spares the input slot, which belongs to CargarEntrada.
    std::fill(Niveles[i].begin(), Niveles[i].end() - 1, Valor);
}

void TElementoEvaluacionRetardo::SetValor(int32_t Indice, double Value)
{
    TElementoEvaluacion::SetValor(Indice, Value);
    // Setting the output alone would not last, as the next step would pull it back towards the old
    // stages; so every stage takes the value. A negative index becomes a huge size_t, which the
    // range test in FijarEtapas rejects.
    FijarEtapas(static_cast<size_t>(Indice), Value);
}

bool TElementoEvaluacionRetardo::CargarEntrada()
{
    // Without an input element the dimension is 0, so every slot gets 0. Components beyond the
    // dimension of the input get 0 as well; its last value is not repeated.
    const int32_t dimensionEntrada = ValorARetardar ? ValorARetardar->Dimension() : 0;
    for (size_t i = 0; i < Niveles.size(); ++i) {
        if (Niveles[i].empty())
            continue;
        Niveles[i].back() = static_cast<int32_t>(i) < dimensionEntrada
                                ? ValorARetardar->GetValor(static_cast<int32_t>(i))
                                : 0.0;
    }
    return true;
}

void TElementoEvaluacionRetardo::calcularNiveles()
{
    if (FEvaluador == nullptr)
        return;
    const double dt = FEvaluador->VDT;
    const size_t componentes =
        std::min(Niveles.size(), static_cast<size_t>(ComponentesCalculados()));
    for (size_t i = 0; i < componentes; ++i) {
        std::vector<double>& s = Niveles[i];
        const int32_t n = FOrden[i];
        // Stages that do not match the order are left alone, since the loop below reads up to
        // s[n].
        if (s.size() != static_cast<size_t>(n) + 1)
            continue;
        const double tau = static_cast<double>(FTiempoDeAjuste[i]) / n;
        // Each stage moves towards the next one up, not yet moved in this step.
        for (size_t l = 0; l < static_cast<size_t>(n); ++l)
            s[l] = s[l] + (s[l + 1] - s[l]) * dt / tau;
    }
}

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionRetardoMaterial

TElementoEvaluacionRetardoMaterial::TElementoEvaluacionRetardoMaterial()
    : FEntrada(std::make_unique<TElementoEvaluacionEntradaRM>())
{
    // A plain pointer to the element FEntrada owns, so that the inherited CargarEntrada reads the
    // inflows as it would any other input.
    ValorARetardar = FEntrada.get();
    // In a ring of delays one moves first; the next must still take what the first gave out
    // over the previous step, or material is lost.
    FEntrada->SetLectorFlujo([](const TElementoEvaluacion& Flujo, int32_t Componente, int32_t) {
        // Only the outflow of a material delay can tell its value at the start of the step; other
        // flows are read as they stand.
        if (const auto* salida = dynamic_cast<const TElementoEvaluacionFlujoSalidaRM*>(&Flujo))
            return salida->ValorAlEmpezarPaso(Componente);
        return Flujo.GetValor(Componente);
    });
}

TElementoEvaluacionRetardoMaterial::~TElementoEvaluacionRetardoMaterial() = default;

double TElementoEvaluacionRetardoMaterial::GetValor(int32_t Indice) const
{
    Asegurar(Indice >= 0, "Error de programación: el índice debe ser mayor o igual que cero (0)");
    ComprobarIndice(Indice);
    Asegurar(static_cast<size_t>(Indice) < Salida.size(),
             "Error de programación: el índice debe ser menor que la longitud del vector");
    // Gives the outflow rate, not the content of stage 0 as the information delay does. Salida
    // therefore has to be renewed whenever the stages change.
    return Salida[static_cast<size_t>(Indice)];
}

double TElementoEvaluacionRetardoMaterial::SalidaAlEmpezarPaso(int32_t Indice) const
{
    // A mark equal to VNI means that this delay has already moved in the current step, so the
    // saved rate is the one to give. If the rate went from 5 to 6 in step 7, readers in step 7 get
    // 5; in step 8, before the next move, they get 6.
    if (FEvaluador != nullptr && FPasoMovido == FEvaluador->VNI && Indice >= 0 &&
        static_cast<size_t>(Indice) < FSalidaAnterior.size())
        return FSalidaAnterior[static_cast<size_t>(Indice)];
    return GetValor(Indice);
}

void TElementoEvaluacionRetardoMaterial::SetDimension(int32_t Value)
{
    TElementoEvaluacionRetardo::SetDimension(Value);
    // The inner input element needs the same number of components, or CargarEntrada would fill the
    // missing ones with 0.
    FEntrada->SetDimension(Value);
    if (Value > 0)
        Salida.resize(static_cast<size_t>(Value), 0.0);
}

void TElementoEvaluacionRetardoMaterial::SetEvaluador(TEvaluador* Value)
{
    TElementoEvaluacionRetardo::SetEvaluador(Value);
    // The inner input element integrates with the same evaluator as the delay, so both work with
    // the same step.
    FEntrada->SetEvaluador(Value);
}

void TElementoEvaluacionRetardoMaterial::Reiniciar()
{
    TElementoEvaluacionRetardo::Reiniciar();
    FEntrada->Reiniciar();
}

bool TElementoEvaluacionRetardoMaterial::Asignar(TElemento* Elemento)
{
    if (!TElementoEvaluacion::Asignar(Elemento))
        return false;
    // Its inflows and outflows are the delay's own.
    return FEntrada->Asignar(Elemento);
}

bool TElementoEvaluacionRetardoMaterial::Preparar(const TListaElementosEvaluacion& ListaElementos)
{
    (void)TElementoEvaluacionRetardo::Preparar(ListaElementos);
    // Only the preparation of the inflows decides the result; that of the delay's own element is
    // discarded.
    return FEntrada->Preparar(ListaElementos);
}

bool TElementoEvaluacionRetardoMaterial::sacarTokensYParametros()
{
    return SepararParametros("RETARDOMAT", 0);
}

bool TElementoEvaluacionRetardoMaterial::BuscarValorARetardar()
{
    (void)FEntrada->Evaluarse();
    ValorARetardar = FEntrada.get();
    return true;
}

bool TElementoEvaluacionRetardoMaterial::PrepararRetardo()
{
    // Clears the mark of the last run, whose step could otherwise match one of the new run and
    // bring back an old rate.
    FPasoMovido = -1;
    if (!TElementoEvaluacionRetardo::PrepararRetardo())
        return false;
    const size_t componentes =
        std::min({Niveles.size(), Salida.size(), static_cast<size_t>(ComponentesCalculados())});
    for (size_t i = 0; i < componentes; ++i) {
        const double tau = static_cast<double>(FTiempoDeAjuste[i]) / FOrden[i];
        // A rate set from outside is kept as it was given, not as content over tau.
        const bool fijado = TieneValorInicialFijado(static_cast<int32_t>(i));
        // A content of 20 with time 6 and order 3 has a tau of 2 and leaves at a rate of 10.
        Salida[i] = fijado ? FValorInicial[i] : Niveles[i][0] / tau;
    }
    return SalidaFinita();
}

void TElementoEvaluacionRetardoMaterial::FijarEtapas(size_t i, double Valor)
{
    if (i >= Niveles.size() || Niveles[i].empty() || i >= Salida.size() ||
        static_cast<int32_t>(i) >= ComponentesCalculados())
        return;
    const double tau = static_cast<double>(FTiempoDeAjuste[i]) / FOrden[i];
    // The given value is a rate while the stages hold content, so it is multiplied by tau: a rate
    // of 10 with tau 2 puts 20 in each stage, which flows out at 10 again.
    TElementoEvaluacionRetardo::FijarEtapas(i, Valor * tau);
    Salida[i] = Valor;
    FPasoMovido = -1; // a rate set from outside is what every reader takes from now on
}

bool TElementoEvaluacionRetardoMaterial::SalidaFinita() const
{
    for (const double v : Salida)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool TElementoEvaluacionRetardoMaterial::Evaluarse()
{
    bool exito = false;
    if (!YaFueEvaluado) {
        exito = PrepararRetardo(); // the input slot stays 0
    } else {
        // Unlike the information delay, the inflows are loaded before the stages move. If that
        // fails, stages, outflow and step mark all stay as they were.
        exito = CargarEntrada();
        if (exito) {
            // Must come before calcularNiveles, which overwrites Salida. The copy and the mark
            // together let SalidaAlEmpezarPaso serve delays that are evaluated later in the same
            // step.
            FSalidaAnterior = Salida;
            FPasoMovido = FEvaluador ? FEvaluador->VNI : -1;
            calcularNiveles();
            exito = NivelesFinitos() && SalidaFinita();
        }
    }
    YaFueEvaluado = true;
    return exito;
}

void TElementoEvaluacionRetardoMaterial::PonerEstado(const std::vector<double>& Estado)
{
    TElementoEvaluacionRetardo::PonerEstado(Estado);
    // GetValor reads Salida, so the rate is derived again from the new stage 0; otherwise the
    // flows would keep seeing the previous state.
    for (size_t i = 0; i < std::min(ComponentesConEtapas(), Salida.size()); ++i)
        if (!Niveles[i].empty())
            Salida[i] = Niveles[i][0] / TiempoDeEtapa(i);
}

bool TElementoEvaluacionRetardoMaterial::LeerTasas(std::vector<double>& Tasas)
{
    Tasas.clear();
    if (!CargarEntrada())
        return false;
    for (size_t i = 0; i < ComponentesConEtapas(); ++i) {
        const std::vector<double>& s = Niveles[i];
        // Fewer than two entries means no stage at all, and size() - 2 would wrap round.
        // LeerEstado adds nothing for such a component either, so the positions still agree.
        if (s.size() < 2)
            continue;
        const double tau = TiempoDeEtapa(i);
        const size_t ultima = s.size() - 2;
        // What leaves a stage enters the one below; the last takes the inflows.
        for (size_t g = 0; g < ultima; ++g)
            Tasas.push_back((s[g + 1] - s[g]) / tau);
        // The input is already a rate and is not divided by tau; only the content of the stage is.
        // Stages {4, 6} with inflow 5 and tau 2 give the rates 1 and 2.
        Tasas.push_back(s[ultima + 1] - s[ultima] / tau);
    }
    for (const double v : Tasas)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool TElementoEvaluacionRetardoMaterial::CerrarPaso(const std::vector<double>& Estado)
{
    YaFueEvaluado = true;
    PonerEstado(Estado);
    return CargarEntrada() && NivelesFinitos() && SalidaFinita();
}

bool TElementoEvaluacionRetardoMaterial::CargarEntrada()
{
    // The cascade moves with the inflows of this very step.
    if (!FEntrada->Integrar())
        return false;
    return TElementoEvaluacionRetardo::CargarEntrada();
}

void TElementoEvaluacionRetardoMaterial::calcularNiveles()
{
    if (FEvaluador == nullptr)
        return;
    const double dt = FEvaluador->VDT;
    const size_t componentes =
        std::min({Niveles.size(), Salida.size(), static_cast<size_t>(ComponentesCalculados())});
    for (size_t i = 0; i < componentes; ++i) {
        std::vector<double>& s = Niveles[i];
        const int32_t n = FOrden[i];
        if (s.size() != static_cast<size_t>(n) + 1)
            continue;
        const double tau = static_cast<double>(FTiempoDeAjuste[i]) / n;
        // Does not wrap round, because EnteroPositivo never gives an order below 1.
        const auto ultima = static_cast<size_t>(n) - 1;
        // What leaves a stage is what enters the one below: the old content over tau.
        for (size_t g = 0; g < ultima; ++g)
            s[g] = s[g] + (s[g + 1] - s[g]) * dt / tau;
        // Stages {4, 6} with inflow 5, tau 2 and dt 0.5 become {4.5, 7}. The total grows by 1.5,
        // which is the 2.5 that came in less the 1 that left at the old rate of 2, so no material
        // is gained or lost.
        s[ultima] = s[ultima] + (s[ultima + 1] - s[ultima] / tau) * dt;
        // Taken after the stages have moved, so it is the rate for the next step; here 4.5 / 2 =
        // 2.25.
        Salida[i] = s[0] / tau;
    }
}

// ---------------------------------------------------------------------------------------------
// TElementoEvaluacionFlujoSalidaRM

TElementoEvaluacionFlujoSalidaRM::TElementoEvaluacionFlujoSalidaRM(const std::string& unRetardo)
{
    Asegurar(!unRetardo.empty(), "Error de desarrollo: Se debe asignar un retardo");
    // Only the name is kept at this point; Preparar turns it into a pointer once the list of
    // elements exists.
    retardoStr = unRetardo;
}

double TElementoEvaluacionFlujoSalidaRM::GetValor(int32_t Indice) const
{
    Asegurar(Indice >= 0, "Error de programación: el índice debe ser mayor o igual que cero (0)");
    ComprobarIndice(Indice);
    // The value is read straight from the delay on every call and not stored here, so it changes
    // as soon as the delay moves. Without a delay it is 0.
    return retardo ? retardo->GetValor(Indice) : 0.0;
}

double TElementoEvaluacionFlujoSalidaRM::ValorAlEmpezarPaso(int32_t Indice) const
{
    ComprobarIndice(Indice);
    // Used by the inflow reader of another material delay, so that the order in which a ring is
    // evaluated does not change what passes along it.
    return retardo ? retardo->SalidaAlEmpezarPaso(Indice) : 0.0;
}

bool TElementoEvaluacionFlujoSalidaRM::Evaluarse()
{
    // Nothing to compute: GetValor asks the delay itself.
    YaFueEvaluado = true;
    return true;
}

bool TElementoEvaluacionFlujoSalidaRM::Preparar(const TListaElementosEvaluacion& ListaElementos)
{
    const bool exito = TElementoEvaluacion::Preparar(ListaElementos);
    // Reset first, so that a new preparation cannot keep a pointer into an earlier list.
    retardo = nullptr;
    const int indice = ListaElementos.IndiceDe(retardoStr);
    if (indice >= 0)
        retardo = dynamic_cast<TElementoEvaluacionRetardoMaterial*>(ListaElementos.Get(indice));
    return exito;
}
