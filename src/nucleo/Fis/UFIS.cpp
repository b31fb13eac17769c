/*
 * Runs a fuzzy inference system and keeps its parts in step while it is loaded, edited and
 * evaluated. Input values pass through the fuzzifier into a list of facts, the rule base works on
 * those facts, and the defuzzifier turns the output variables into results. Rules point into
 * output sets, so a rule has to go before the set it points to is freed. Rules are analysed
 * against trial facts, which the editing methods put in place first. FEsFisPreparado tells whether
 * the operators and both stages match the current choices, and Preparar renews them when it is
 * false. The mutex is recursive because locked methods call one another.
 */
#include "Fis/UFIS.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UMensaje.h"
#include "Comunes/UUtilidades.h"
#include "Fis/UExpresionRegular.h"
#include "Fis/UTextoFis.h"
#include "Formulas/UEvaluador.h"
#include "Traductor/UError.h"

#include <vector>

namespace {

constexpr int kPuntosFiguras = 500;
// Guardar closes the record with this many blanks and CargarRegistro requires them, so a change
// here makes records already stored unreadable.
constexpr int32_t kReservadosFis = 16;
// A stored rule is its text and its weight.
constexpr int64_t kMinimoRegistroRegla = 2 + 10;

// A rule detached from the sets it points to. Loading and SetPropiedadesFis hold rules this way
// while the lists are replaced, then have them analysed again from the text.
struct TReglaGuardada {
    std::string Texto;
    double Peso = 0.0;
};

// A set or fuzzifier loaded as stored that cannot be used is reported when the system is.
void ComprobarUtilizables(const TListaVariableLinguistica& Lista, bool Entradas)
{
    for (int i = 0; i < Lista.Count(); ++i) {
        const TVariableLinguistica& v = *Lista.get(i);
        // A fuzzifier that is not defined gives 1064, and one that is defined but not usable gives
        // 1078. An input without a fuzzifier passes, and the fuzzifiers of outputs are not looked
        // at.
        if (Entradas && v.difusor() && !v.difusor()->Utilizable())
            throw TErrorFis(v.difusor()->esDefinido() ? 1078 : 1064,
                            "difusor, para " + v.nombreVariableLinguistica());
        const TListaConjuntoBorroso& conjuntos = v.ListaConjuntoBorroso();
        for (int c = 0; c < conjuntos.Count(); ++c)
            if (!conjuntos.Get(c)->esDefinido())
                throw TErrorFis(1064, conjuntos.Get(c)->nombreConjunto() + ", para " +
                                          v.nombreVariableLinguistica());
    }
}

/// Moves every variable of Origen to the end of Destino.
void Trasladar(TListaVariableLinguistica& Origen, TListaVariableLinguistica& Destino)
{
    // Taking from the front and adding at the end keeps the order. Extraer gives up ownership
    // through a base type, hence the release and the cast.
    while (Origen.Count() > 0)
        (void)Destino.Add(std::unique_ptr<TVariableLinguistica>(
            static_cast<TVariableLinguistica*>(Origen.Extraer(0).release())));
}

/// A deep copy of the variables of Origen, through their stored form.
void Copiar(TListaVariableLinguistica& Origen, TListaVariableLinguistica& Destino)
{
    TDatosEnMemoria s;
    if (!Origen.Guardar(s))
        throw TErrorFis(kErrorLeyendoArchivo);
    s.SetPosition(0);
    TListaVariableLinguistica copia;
    if (!copia.Cargar(s))
        throw TErrorFis(kErrorLeyendoArchivo);
    // Destino is touched only once the whole copy has been read, so a failure above leaves it as
    // it was.
    Destino.Clear();
    Trasladar(copia, Destino);
}

/// A term of the variable and the set, plain or negated, between blanks or commas.
std::string PatronTermino(const std::string& Variable, const std::string& Conjunto,
                          TipoIdioma Idioma)
{
    const TPalabrasClave& K = PalabrasClave(Idioma);
    const std::string no = EscaparPatron(K.No), es = EscaparPatron(K.Es);
    // Between variable and set the pattern takes the two keywords in either order, or Es alone.
    // The lookarounds demand a separator on each side without consuming it, so a name that is only
    // part of a longer word does not match.
    return "(?<=[\\s,])" + EscaparPatron(Variable) + "\\s+(?:" + no + "\\s+" + es + "|" + es +
           "(?:\\s+" + no + ")?)\\s+" + EscaparPatron(Conjunto) + "(?=[\\s,])";
}

// Checks a stored byte before it becomes an enumeration value. With Cuenta 3, the bytes 0 to 2
// pass, while 3 is refused and Resultado stays as it was.
template <typename T>
bool OrdinalValido(uint8_t Valor, int Cuenta, T& Resultado)
{
    if (Valor >= Cuenta)
        return false;
    Resultado = static_cast<T>(Valor);
    return true;
}

} // namespace

TFIS::TFIS() : FEvaluador(std::make_unique<TEvaluador>())
{
    // The rule base is given the addresses of the facts, the outputs and the evaluator, all of
    // them members of this object.
    FBaseDeReglas = std::make_unique<TBaseDeReglas>(&FHechos, &FVariablesDeSalida,
                                                    FEvaluador.get(), FIdiomaReglas,
                                                    TOperadoresElegidos{});
    ActualizarOperadoresElegidos();
    Preparar();
    FPropiedadesFis.Entradas = &FVariablesDeEntrada;
    FPropiedadesFis.Salidas = &FVariablesDeSalida;
    FPropiedadesFis.BaseDeReglas = FBaseDeReglas.get();
    FPropiedadesFis.ValoresSalidas = &FValoresSalidas;
    FPropiedadesFis.DeBorrosificador = FTipoDeDeborrosificador;
    // Preparar has just run, but the flag is lowered again, so the first real use wires everything
    // once more.
    FEsFisPreparado = false;
}

TFIS::~TFIS() = default;

// Copies the choices from their own fields into the record. It has to run after one of them
// changes and before setOperadores, which is handed the record's copy and not the fields.
void TFIS::ActualizarOperadoresElegidos()
{
    FPropiedadesFis.Operadores = {FTNorma, FTConorma, FImplicacion, FComplemento, FAgregacion};
    FPropiedadesFis.DeBorrosificador = FTipoDeDeborrosificador;
}

void TFIS::Preparar()
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    if (!FEsFisPreparado) {
        // The operators come first, because both stages are then given references to the objects
        // made here. The defuzzification method is created last, after its list and operators have
        // been handed over.
        FOperadores.Preparar(FTNorma, FTConorma, FImplicacion, FComplemento, FAgregacion,
                             FEvaluador.get());
        (void)FBorrosificador.preparar(&FVariablesDeEntrada, &FOperadores.TNorma(),
                                       &FOperadores.TConorma());
        (void)FDeborrosificador.preprar(&FVariablesDeSalida, &FOperadores.Agregacion(),
                                        &FOperadores.Implicacion(), &FOperadores.Complemento());
        FDeborrosificador.crear(FTipoDeDeborrosificador);
        FPropiedadesFis.Salidas = &FVariablesDeSalida;
        FEsFisPreparado = true;
    }
    // An output set changed since (new, rebuilt, its universe moved) computes its figure now.
    for (int i = 0; i < FVariablesDeSalida.Count(); ++i)
        FVariablesDeSalida.get(i)->prepar(kPuntosFiguras, FOperadores.Complemento());
}

// Only lowers the flag; the work is left to the next Preparar.
void TFIS::Despreparar()
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    FEsFisPreparado = false;
}

// Pairs Variables and Valores by index. It answers false, with salida untouched, when either is
// empty or no output results, and raises TErrorFis when the system or the inputs cannot be
// evaluated.
bool TFIS::Evaluar(const Arrayofstring& Variables, const ArrayOfExtended& Valores,
                   TListaUnidad& salida)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    Preparar();
    if (Valores.empty() || Variables.empty())
        return false;
    if (Valores.size() != Variables.size())
        throw TErrorFis(1072);
    // Loading accepts sets and fuzzifiers that cannot be used, so they are checked here before any
    // fact is computed.
    ComprobarUtilizables(FVariablesDeEntrada, true);
    ComprobarUtilizables(FVariablesDeSalida, false);
    TListaUnidad entradas;
    for (size_t i = 0; i < Variables.size(); ++i)
        entradas.Add(TUnidad(Variables[i], Valores[i]));
    // Trial facts or those of an earlier run may still be here, and would otherwise mix with the
    // new ones.
    FHechos.Clear();
    const TListaPertenencia hechos = FBorrosificador.calcularPertenencias(entradas);
    // Without a single membership there is nothing for the rules to work on; this is reported as
    // an error and not as an empty result.
    if (hechos.Count() == 0)
        throw TErrorFis(1087);
    FHechos.Add(&hechos);
    FBaseDeReglas->evaluarReglas(FHechos);
    std::string fallo;
    std::optional<TListaUnidad> r = FDeborrosificador.desBorrosificar(&fallo);
    // An output left out would read as 0 downstream: the evaluation fails instead, and the
    // caller reports it (the editor shows it, a run stops with its own message).
    if (!fallo.empty())
        throw TErrorFis(fallo);
    if (!r || r->Count() == 0)
        return false;
    salida = std::move(*r);
    return true;
}

void TFIS::PonerHechosDePrueba()
{
    // Every set of every input at one degree: a rule is checked on its text alone, the same way
    // at every load, and not on which sets a chance input happens to reach.
    constexpr double kGradoPrueba = 0.5;
    TListaPertenencia hechos;
    // Two inputs with three sets each give six facts at 0.5. An input without a name is passed
    // over, as no rule could name it.
    for (int i = 0; i < FVariablesDeEntrada.Count(); ++i) {
        const TVariableLinguistica& v = *FVariablesDeEntrada.get(i);
        if (v.nombreVariableLinguistica().empty())
            continue;
        const TListaConjuntoBorroso& conjuntos = v.ListaConjuntoBorroso();
        for (int c = 0; c < conjuntos.Count(); ++c)
            hechos.Add(TPertenencia(v.nombreVariableLinguistica(),
                                    conjuntos.Get(c)->nombreConjunto(), kGradoPrueba));
    }
    // The facts of the last evaluation are lost here. Evaluar computes its own, so only code that
    // reads FHechos between runs notices.
    FHechos.Clear();
    FHechos.Add(&hechos);
    FBaseDeReglas->setHecho(FHechos.Count() > 0 ? &FHechos : nullptr);
}

// Stored form ------------------------------------------------------------------------------------

bool TFIS::Guardar(TDatosEnMemoria& S)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    // The order is part of the stored form: CargarRegistro reads b[0] to b[6] in this same
    // sequence, with the language sixth and the defuzzifier last.
    const uint8_t bytes[7] = {
        static_cast<uint8_t>(FTNorma),      static_cast<uint8_t>(FTConorma),
        static_cast<uint8_t>(FImplicacion), static_cast<uint8_t>(FComplemento),
        static_cast<uint8_t>(FAgregacion),  static_cast<uint8_t>(FIdiomaReglas),
        static_cast<uint8_t>(FTipoDeDeborrosificador)};
    S.EscribirPuntero(bytes, 7);
    if (!FVariablesDeEntrada.Guardar(S))
        return false;
    (void)FVariablesDeSalida.Guardar(S);
    (void)FBaseDeReglas->Guardar(S);
    S.Escribir_Blancos(kReservadosFis);
    return true;
}

// Loads and shows a message for each rule refused. False can also mean that only some rules
// failed, with the new system already in place; FRegistroLeidoEntero tells that case from an
// unreadable record.
bool TFIS::Cargar(TDatosEnMemoria& S)
{
    return CargarRegistro(S, true);
}

// Copies through the stored form into a new system, so the two share no variables, sets or rules.
std::unique_ptr<TFIS> TFIS::Copia()
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    TDatosEnMemoria s;
    if (!Guardar(s))
        throw TErrorFis(kErrorLeyendoArchivo);
    s.SetPosition(0);
    auto copia = std::make_unique<TFIS>();
    // A refused rule alone does not spoil the copy: the load answers false then, but the record
    // was read whole. No messages are shown.
    if (!copia->CargarRegistro(s, false) && !copia->RegistroLeidoEntero())
        throw TErrorFis(kErrorLeyendoArchivo);
    return copia;
}

// Works in two stages: everything is read into local variables and checked, then the system's
// content is replaced and the rules are analysed one by one. Avisar decides whether refused rules
// are shown to the user.
bool TFIS::CargarRegistro(TDatosEnMemoria& S, bool Avisar)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    // Stays false on every early return and becomes true only at the end, once all the rules have
    // been tried.
    FRegistroLeidoEntero = false;
    uint8_t b[7];
    if (!S.LeerPuntero(b, 7))
        return false;
    TipoT_Norma tnorma{};
    TipoT_CoNorma tconorma{};
    TipoImplicacion implicacion{};
    TipoComplemento complemento{};
    TipoAgregacion agregacion{};
    TipoIdioma idioma{};
    TTipoDeBorrosificador deborrosificador{};
    if (!OrdinalValido(b[0], kNumTNormas, tnorma) ||
        !OrdinalValido(b[1], kNumTCoNormas, tconorma) ||
        !OrdinalValido(b[2], kNumImplicaciones, implicacion) ||
        !OrdinalValido(b[3], kNumComplementos, complemento) ||
        !OrdinalValido(b[4], kNumAgregaciones, agregacion) ||
        !OrdinalValido(b[5], kNumIdiomas, idioma) ||
        !OrdinalValido(b[6], kNumTiposDeBorrosificador, deborrosificador))
        return false;

    // The whole record is read before anything changes, so that the stream always ends after
    // it and a damaged record leaves the system as it was.
    TListaVariableLinguistica entradas, salidas;
    std::vector<TReglaGuardada> reglas;
    try {
        if (!entradas.Cargar(S) || !salidas.Cargar(S) || S.BytesRestantes() < 4)
            return false;
        const int32_t cuenta = S.LeerEntero();
        // Bounds the count by what the stream can hold before any memory is reserved. With 100
        // bytes left and at least 12 per rule, a count above 8 is refused.
        if (cuenta < 0 || cuenta > S.BytesRestantes() / kMinimoRegistroRegla)
            return false;
        reglas.resize(static_cast<size_t>(cuenta));
        for (TReglaGuardada& r : reglas)
            if (!LeerCadenaCompleta(S, r.Texto) || !LeerExtendedCompleto(S, r.Peso))
                return false;
        if (S.BytesRestantes() < kReservadosFis)
            return false;
        S.Leer_Blancos(kReservadosFis);
    } catch (const std::exception&) {
        // Only local variables have been filled so far, so the system still has its old content.
        return false;
    }

    FBaseDeReglas->Vaciar();  // its rules point into the outputs about to go
    FVariablesDeEntrada.Clear();
    FVariablesDeSalida.Clear();
    Trasladar(entradas, FVariablesDeEntrada);
    Trasladar(salidas, FVariablesDeSalida);
    FTNorma = tnorma;
    FTConorma = tconorma;
    FImplicacion = implicacion;
    FComplemento = complemento;
    FIdiomaReglas = idioma;
    FAgregacion = agregacion;
    FTipoDeDeborrosificador = deborrosificador;
    ActualizarOperadoresElegidos();
    FBaseDeReglas->setIdioma(FIdiomaReglas);
    FBaseDeReglas->setOperadores(FPropiedadesFis.Operadores);
    // Makes the Preparar below build the operators from the choices just loaded and not keep those
    // of the former system.
    FEsFisPreparado = false;
    bool todas = true;
    try {
        Preparar();
        PonerHechosDePrueba();
        // Rules come last, since their text is analysed against the variables, language and
        // operators now in place. A refused rule does not stop the ones after it.
        for (const TReglaGuardada& r : reglas)
            if (const std::optional<TErrorFis> error =
                    FBaseDeReglas->AgregarReglaGuardada(r.Texto, r.Peso)) {
                todas = false;
                if (Avisar)
                    MostrarMensaje(error->what(), true);
            }
    } catch (const std::exception&) {
        // The old content is already gone here. FRegistroLeidoEntero is still false, which makes
        // Copia raise an error.
        return false;
    }
    FRegistroLeidoEntero = true;
    return todas;
}

// Record and choices -----------------------------------------------------------------------------

void TFIS::SetPropiedadesFis(const TPropiedadesFIS& Propiedades)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    // What is copied is read first: the record may refer to this system's own lists.
    std::vector<TReglaGuardada> reglas;
    // The record may point to this system's own rule base, which is emptied below, so its rules
    // are kept as text and weight.
    if (Propiedades.BaseDeReglas)
        for (int i = 0; i < Propiedades.BaseDeReglas->Count(); ++i) {
            const TRegla& r = *Propiedades.BaseDeReglas->getElemento(i);
            reglas.push_back({r.DefinicionRegla(), r.peso()});
        }
    TListaUnidad valores;
    if (Propiedades.ValoresSalidas)
        valores = *Propiedades.ValoresSalidas;
    TListaVariableLinguistica entradas, salidas;
    // A list that is this system's own stays where it is: clearing it and then filling it from
    // itself would lose the variables.
    const bool otrasEntradas = Propiedades.Entradas && Propiedades.Entradas != &FVariablesDeEntrada;
    const bool otrasSalidas = Propiedades.Salidas && Propiedades.Salidas != &FVariablesDeSalida;
    // Copiar can raise an error, so both copies are made before the rule base or the lists are
    // touched.
    if (otrasEntradas)
        Copiar(*Propiedades.Entradas, entradas);
    if (otrasSalidas)
        Copiar(*Propiedades.Salidas, salidas);

    if (Propiedades.Salidas != FPropiedadesFis.Salidas)
        FEsFisPreparado = false;
    FBaseDeReglas->Vaciar();
    if (otrasEntradas) {
        FVariablesDeEntrada.Clear();
        Trasladar(entradas, FVariablesDeEntrada);
    }
    if (otrasSalidas) {
        FVariablesDeSalida.Clear();
        Trasladar(salidas, FVariablesDeSalida);
    }
    // The record's choices replace these fields, but the rule language is not among them: the
    // rules are read again in the current one.
    FTNorma = Propiedades.Operadores.TNorma;
    FTConorma = Propiedades.Operadores.TCoNorma;
    FImplicacion = Propiedades.Operadores.Implicacion;
    FComplemento = Propiedades.Operadores.Complemento;
    FAgregacion = Propiedades.Operadores.Agregacion;
    FTipoDeDeborrosificador = Propiedades.DeBorrosificador;
    ActualizarOperadoresElegidos();
    FBaseDeReglas->setOperadores(FPropiedadesFis.Operadores);
    FEsFisPreparado = false;
    Preparar();
    PonerHechosDePrueba();
    // Unlike a load with Avisar, a refused rule is passed over without a message.
    for (const TReglaGuardada& r : reglas)
        (void)FBaseDeReglas->AgregarReglaGuardada(r.Texto, r.Peso);
    FValoresSalidas = valores;
}

// Passes the new operators to the rule base before the rules are analysed again, so that they are
// analysed under the new choice. With no rules it stops there and leaves the facts alone.
void TFIS::ReanalizarConOperadores()
{
    ActualizarOperadoresElegidos();
    FBaseDeReglas->setOperadores(FPropiedadesFis.Operadores);
    if (FBaseDeReglas->Count() == 0)
        return;
    try {
        PonerHechosDePrueba();
        FBaseDeReglas->ReanalizarReglas();
    } catch (const TErrorFis&) {
        // A rule that fails keeps its text and reports its error when evaluated.
    }
}

// The choice lives in three places that must agree: this field, the operator object in
// FOperadores, and the record passed to the rule base. The setters for the conorm and the
// implication follow the same steps.
void TFIS::SetTNorma(TipoT_Norma Valor)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    FTNorma = Valor;
    FOperadores.setTNorma(Valor);
    ReanalizarConOperadores();
}

void TFIS::SetTConorma(TipoT_CoNorma Valor)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    FTConorma = Valor;
    FOperadores.setTConorma(Valor);
    ReanalizarConOperadores();
}

void TFIS::SetImplicacion(TipoImplicacion Valor)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    FImplicacion = Valor;
    FOperadores.setImplicacion(Valor);
    ReanalizarConOperadores();
}

// Preparar computes the figures of the output sets with the complement. A real change therefore
// unprepares each of those sets as well as the system, while setting the same value again keeps
// the figures.
void TFIS::SetComplemento(TipoComplemento Valor)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    if (Valor != FComplemento) {
        FEsFisPreparado = false;
        for (int i = 0; i < FVariablesDeSalida.Count(); ++i) {
            TListaConjuntoBorroso& c = FVariablesDeSalida.get(i)->ListaConjuntoBorroso();
            for (int j = 0; j < c.Count(); ++j)
                c.Get(j)->Despreparar();
        }
    }
    FComplemento = Valor;
    FOperadores.setComplemento(Valor);
    ReanalizarConOperadores();
}

// Aggregation is handed to the defuzzifier, so the rule base only receives the new choice and the
// rules are not analysed again.
void TFIS::SetAgregacion(TipoAgregacion Valor)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    FAgregacion = Valor;
    FOperadores.setAgregacion(Valor);
    ActualizarOperadoresElegidos();
    FBaseDeReglas->setOperadores(FPropiedadesFis.Operadores);
}

// The new method is created at once, and the flag is lowered only if the choice differs. The rule
// base is not told, as this is not one of its operators.
void TFIS::SetTipoDeDeborrosificador(TTipoDeBorrosificador Valor)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    if (Valor != FTipoDeDeborrosificador)
        FEsFisPreparado = false;
    FTipoDeDeborrosificador = Valor;
    FDeborrosificador.crear(Valor);
    ActualizarOperadoresElegidos();
}

// Editing ----------------------------------------------------------------------------------------

void TFIS::AgregarVariableLinguistica(const std::string& Nombre, double ValorMinDominio,
                                      double ValorMaxDominio, bool esEntrada)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    auto v = std::make_unique<TVariableLinguistica>();
    // Outputs get this fuzzifier too, though ComprobarUtilizables looks only at those of inputs.
    v->setDifusor(TTipoFuncionMembresia::Singleton, "[0]", 1);
    v->SetNombreVariableLinguistica(Nombre);
    v->setDominio(ValorMinDominio, ValorMaxDominio);
    if (esEntrada) {
        (void)FVariablesDeEntrada.Add(std::move(v));
    } else {
        (void)FVariablesDeSalida.Add(std::move(v));
        FEsFisPreparado = false;
    }
}

void TFIS::AgregarConjuntoBorroso(TTipoFuncionMembresia funcion, const std::string& Parametros,
                                  const std::string& NombreConjunto,
                                  const std::string& NombreVariableLinguistica, bool esEntrada)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    (esEntrada ? FVariablesDeEntrada : FVariablesDeSalida)
        .AddCunjunto(NombreVariableLinguistica, NombreConjunto, Parametros, funcion);
    if (!esEntrada)
        FEsFisPreparado = false;
}

// Puts the trial facts in place first, so the last run has no bearing on whether the rule is
// accepted. Errors from the rule base reach the caller, whereas ModificarRegla turns them into
// false.
void TFIS::AgregarRegla(const std::string& regla)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    Preparar();
    PonerHechosDePrueba();
    FBaseDeReglas->AgregarRegla(regla);
}

// Drops the rules that name what is being deleted. Nombra judges each term when the text follows
// the grammar, and PatronSinGramatica judges the whole text when it does not. Variable and
// Conjunto must still be alive: callers hold the extracted object until this returns.
void TFIS::QuitarReglasDe(const std::function<bool(const std::string&, const TTerminoRegla&)>& Nombra,
                          const std::string& PatronSinGramatica,
                          const TVariableLinguistica* Variable, const TConjunto* Conjunto)
{
    const TExpresionRegular nombra(PatronSinGramatica);
    // Goes backwards so that a removal shifts only rules already seen: taking out rule 2 of 5
    // moves 3 and 4, which were visited before it.
    for (int i = FBaseDeReglas->Count() - 1; i >= 0; --i) {
        const TRegla& r = *FBaseDeReglas->getElemento(i);
        const std::string& texto = r.DefinicionRegla();
        bool quitar = false;
        if (const auto terminos = TerminosDeRegla(texto, r.idioma())) {
            for (const TTerminoRegla& t : *terminos)
                quitar = quitar || Nombra(texto, t);
        } else {
            // The added blanks give the lookarounds a separator when the name opens or closes the
            // text.
            quitar = nombra.Coincide(" " + texto + " ");
        }
        // A rule pointing into what goes must go too, whatever its text looks like.
        for (const TRegla::TConsecuente& c : r.Consecuentes())
            if (c.Conjunto == Conjunto ||
                (Variable && Variable->ListaConjuntoBorroso().IndexOf(c.Conjunto) >= 0))
                quitar = true;
        if (quitar)
            (void)FBaseDeReglas->QuitarRegla(i);
    }
}

void TFIS::BorrarVariableLinguistica(const std::string& nombre)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    // Takes the name out of both lists. These pointers keep the variables alive until the rules
    // that point into their sets are gone.
    std::unique_ptr<TVariableLinguistica> entrada = FVariablesDeEntrada.eliminar(nombre);
    std::unique_ptr<TVariableLinguistica> salida = FVariablesDeSalida.eliminar(nombre);
    if (salida)
        FEsFisPreparado = false;
    const std::string variable = MayusculasFis(RecortarFis(nombre));
    QuitarReglasDe(
        [&](const std::string& Texto, const TTerminoRegla& T) {
            // A consequent term counts only if an output was removed, and any other term only if
            // an input was.
            return (T.EnConsecuente ? salida != nullptr : entrada != nullptr) &&
                   MayusculasFis(Texto.substr(T.Variable, T.LargoVariable)) == variable;
        },
        "(?<=[\\s,])" + EscaparPatron(nombre) + "(?=[\\s,])", salida.get(), nullptr);
}

void TFIS::BorrarVariableLinguistica(const std::string& nombre, bool Entrada)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    std::unique_ptr<TVariableLinguistica> v =
        (Entrada ? FVariablesDeEntrada : FVariablesDeSalida).eliminar(nombre);
    // With nothing removed, the rules are left alone.
    if (!v)
        return;
    if (!Entrada)
        FEsFisPreparado = false;
    const std::string variable = MayusculasFis(RecortarFis(nombre));
    QuitarReglasDe(
        [&](const std::string& Texto, const TTerminoRegla& T) {
            // For an input, Entrada is true and only terms outside the consequent count; for an
            // output it is the reverse. A variable of the same name on the other side thus keeps
            // the rules that follow the grammar.
            return T.EnConsecuente != Entrada &&
                   MayusculasFis(Texto.substr(T.Variable, T.LargoVariable)) == variable;
        },
        "(?<=[\\s,])" + EscaparPatron(nombre) + "(?=[\\s,])", Entrada ? nullptr : v.get(),
        nullptr);
}

// Picks the side by name: the input wins when both lists have it, and a name not found among the
// inputs is looked up as an output.
bool TFIS::BorrarConjunto(const std::string& varLing, const std::string& Conjunto)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    return BorrarConjunto(varLing, FVariablesDeEntrada.get(varLing) != nullptr, Conjunto);
}

bool TFIS::BorrarConjunto(const std::string& varLing, bool VarEntrada, const std::string& Conjunto)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    TVariableLinguistica* v = (VarEntrada ? FVariablesDeEntrada : FVariablesDeSalida).get(varLing);
    const bool esEntrada = VarEntrada;
    if (!v)
        return false;
    // Held until the method ends, because QuitarReglasDe compares the rules' consequents with this
    // address.
    std::unique_ptr<TConjunto> conjunto = v->ListaConjuntoBorroso().eliminarConjunto(Conjunto);
    const std::string variable = MayusculasFis(v->nombreVariableLinguistica());
    const std::string nombreConjunto = MayusculasFis(RecortarFis(Conjunto));
    QuitarReglasDe(
        [&](const std::string& Texto, const TTerminoRegla& T) {
            // Sets of one name may exist in several variables, so the side, the variable and the
            // set must all agree.
            return T.EnConsecuente != esEntrada &&
                   MayusculasFis(Texto.substr(T.Variable, T.LargoVariable)) == variable &&
                   MayusculasFis(Texto.substr(T.Conjunto, T.LargoConjunto)) == nombreConjunto;
        },
        PatronTermino(v->nombreVariableLinguistica(), Conjunto, FIdiomaReglas), nullptr,
        conjunto.get());
    // True means the variable was found, even if it had no set of that name.
    return true;
}

bool TFIS::ModificarVariableLinguistica(const std::string& varLing, bool VarEntrada,
                                        const std::string& NuevoNombre,
                                        const std::string& Dominio)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    const std::string nuevo = MayusculasFis(RecortarFis(NuevoNombre));
    const std::string viejo = MayusculasFis(RecortarFis(varLing));
    TListaVariableLinguistica& lista = VarEntrada ? FVariablesDeEntrada : FVariablesDeSalida;
    TVariableLinguistica* v = lista.get(viejo);
    if (!v)
        return false;
    // A name the rules cannot read would break every rule that names it.
    if (nuevo != viejo)
        if (std::optional<TErrorFis> error = ErrorEnNombreVariable(nuevo))
            throw *error;
    // Two variables of one name could not be told apart by the inputs or the rules.
    if (const TVariableLinguistica* otra = lista.get(nuevo); otra && otra != v)
        throw TErrorFis(1075);
    (void)v->crear(nuevo, RecortarFis(Dominio));
    // The universe may have moved, so each set is tied to the variable's domain again and rebuilt
    // from its own function, parameters and name. A set without a function is only corrected.
    TListaConjuntoBorroso& conjuntos = v->ListaConjuntoBorroso();
    for (int i = 0; i < conjuntos.Count(); ++i) {
        TConjunto& c = *conjuntos.Get(i);
        c.CompartirDominio(&v->dominio());
        c.corregirDominio();
        if (c.FuncionMembresia())
            (void)c.crearConjunto(c.FuncionMembresia()->getNombre(), c.Parametros(),
                                  c.nombreConjunto());
    }
    // The facts are the inputs': an output of the same name has none.
    for (int i = 0; VarEntrada && i < FHechos.Count(); ++i)
        if (FHechos.getElemento(i).nombreVaribleLinguistica() == viejo)
            FHechos.getElemento(i).SetNombreVaribleLinguistica(nuevo);
    if (!VarEntrada)
        FEsFisPreparado = false;
    // The rules are rewritten after the variable carries its new name, so that the trial facts
    // already use it. A change of universe alone leaves the rule texts as they are.
    if (nuevo != viejo) {
        Preparar();
        PonerHechosDePrueba();
        (void)FBaseDeReglas->CambioEnNombreVariable(viejo, nuevo, VarEntrada);
    }
    return true;
}

// Rebuilds the set inside the same object, so the rules that point to it stay attached. Answers
// false if the variable or the set is not there, and raises an error if the new name or definition
// is refused.
bool TFIS::ModificarConjunto(const std::string& varLing, bool VarEntrada,
                             const std::string& ViejoConjunto,
                             const std::string& TipoFuncionMembresia,
                             const std::string& Parametros, const std::string& NuevoNombreConjunto)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    const std::string nombreVariable = MayusculasFis(RecortarFis(varLing));
    TVariableLinguistica* v =
        (VarEntrada ? FVariablesDeEntrada : FVariablesDeSalida).get(nombreVariable);
    if (!v)
        return false;
    TConjunto* c = v->getConjunto(ViejoConjunto);
    if (!c)
        return false;
    // Two sets of one name could not be told apart by the rules.
    if (const TConjunto* otro = v->getConjunto(NuevoNombreConjunto); otro && otro != c)
        throw TErrorFis(1076);
    // Only a name that differs beyond its case is checked, so a set whose present name the rules
    // cannot read can still have its parameters changed.
    if (MayusculasFis(RecortarFis(NuevoNombreConjunto)) != MayusculasFis(c->nombreConjunto()))
        if (std::optional<TErrorFis> error = ErrorEnNombreVariable(NuevoNombreConjunto))
            throw *error;
    // Building can fail after the set has begun to change, so its stored form is kept to go back
    // to.
    TDatosEnMemoria copia;
    (void)c->Guardar(copia);
    try {
        (void)c->crearConjunto(TipoFuncionMembresia, Parametros, NuevoNombreConjunto);
        (void)v->agregarConjunto(c);
    } catch (...) {
        copia.SetPosition(0);
        // A failure while restoring is swallowed so that the caller receives the error that
        // refused the edit.
        try {
            (void)c->Cargar(copia);
        } catch (...) {
        }
        throw;
    }
    const std::string viejo = RecortarFis(ViejoConjunto);
    const std::string nuevo = RecortarFis(NuevoNombreConjunto);
    for (int i = 0; VarEntrada && i < FHechos.Count(); ++i) {
        TPertenencia& h = FHechos.getElemento(i);
        if (h.nombreVaribleLinguistica() == v->nombreVariableLinguistica() &&
            h.nombreConjunto() == viejo)
            h.SetNombreConjunto(nuevo);
    }
    if (!VarEntrada)
        FEsFisPreparado = false;
    // Names are compared in capitals, so turning "alto" into "Alto" leaves the rule texts alone.
    if (MayusculasFis(viejo) != MayusculasFis(nuevo)) {
        Preparar();
        PonerHechosDePrueba();
        (void)FBaseDeReglas->CambioEnNombreConjunto(v->nombreVariableLinguistica(), viejo, nuevo,
                                                    VarEntrada);
    }
    return true;
}

// Replaces the rule at its own index. An unknown rule, a weight outside 0 to 1 and a text the rule
// base refuses all give false, with no reason passed on.
bool TFIS::ModificarRegla(const std::string& reglaVieja, const std::string& ReglaNueva,
                          double PesoNuevo)
{
    std::lock_guard<std::recursive_mutex> cerrojo(FCerrojo);
    const int k = FBaseDeReglas->getIndice(reglaVieja);
    // Written as a negated range so that a NaN weight is refused too: both comparisons are false
    // for it.
    if (k < 0 || !(PesoNuevo >= 0.0 && PesoNuevo <= 1.0))
        return false;
    try {
        Preparar();
        // Checked on its text alone, as a rule added is, not on the facts a run left.
        PonerHechosDePrueba();
        FBaseDeReglas->ReemplazarRegla(k, ReglaNueva, PesoNuevo);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
