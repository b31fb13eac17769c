#include "Motor/UEvaluacionCompilada.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Formulas/UProcesos.h"
#include "Formulas/UReescritura.h"
#include "Motor/UElementosEvaluacion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <unordered_map>

// A text is left to the textual path when the compiled path could decide it otherwise:
// - it holds "%" or "$", which this path writes itself (its slots and its IF branches);
// - it holds IF not followed by "(" (the textual path refuses such a text without computing);
// - its parentheses nest near the compiler's limit.
// Length is no reason: a text that, with its values written in, could exceed what the textual
// path compiles measures at each evaluation the text that path would have, and fails where that
// one fails.

namespace {

using namespace Reescritura;

constexpr int32_t kPrimeraRanura = 5; // %0 to %4 are T, DT, VINICIAL, VFINAL, NITERACION

constexpr size_t kLongitudValorEscrito = 25; // "(-1.23456789012345E-300)" and some
// A slot or IF mark, "(%2147483647)" at most, stands for at least 3 bytes of the textual path,
// "(0)": a text with marks this long stands for more than that path compiles, so compiling it
// (or not) changes nothing.
constexpr size_t kLongitudMaximaCompilada = 5 * kLongitudMaximaExpandida;

// The length of "(" + ExtendedACadena(Valor) + ")", the text of a value or a call's result
// in the textual path, found without building it: a measured text is measured at every step.
size_t LongitudEscrita(double Valor)
{
    if (!std::isfinite(Valor))
        return std::char_traits<char>::length(kMarcaErrorEcuacion) + 2;
    if (Valor == 0)
        return 3;
    char texto[40]; // "-d.ddddddddddddde-ddd"
    const char* fin =
        std::to_chars(std::begin(texto), std::end(texto), Valor, std::chars_format::scientific, 14)
            .ptr;
    const char* e = std::find(static_cast<const char*>(texto), fin, 'e');
    int exponente = 0;
    std::from_chars(e + 1 + (e[1] == '+'), fin, exponente);
    const bool negativo = texto[0] == '-';
    // The significant digits without trailing zeros; at least one.
    const char* p = e;
    while (p - 1 > texto + negativo && (p[-1] == '0' || p[-1] == '.'))
        --p;
    const auto cifras = static_cast<int>(p - (texto + negativo) - (p - texto > negativo + 1));
    int n = 0;
    if (exponente >= -5 && exponente <= 14) {
        if (exponente < 0)
            n = 2 + (-exponente - 1) + cifras; // "0.000ddd"
        else
            n = std::max(cifras, exponente + 1) + (cifras > exponente + 1); // "ddd.ddd", "ddd00"
    } else {
        char letras[8];
        n = 1 + (cifras > 1 ? cifras : 0) + 1 + // "d.dddE"
            static_cast<int>(std::to_chars(std::begin(letras), std::end(letras), exponente).ptr -
                             letras);
    }
    return static_cast<size_t>(n + negativo + 2);
}

enum TTipoAccion : uint8_t { acFalla, acLlamada, acSi };

std::string Entero(int32_t N)
{
    char texto[16];
    const auto fin = std::to_chars(std::begin(texto), std::end(texto), N).ptr;
    return std::string(texto, fin);
}

// The deepest nesting of parentheses in Texto.
int64_t Profundidad(const std::string& Texto)
{
    int64_t nivel = 0, mayor = 0;
    for (const char c : Texto) {
        if (c == '(')
            mayor = std::max(mayor, ++nivel);
        else if (c == ')')
            --nivel;
    }
    return mayor;
}

// The numbers written after Marca ("%" for slots, "$" for IF branches) in Texto.
std::vector<int32_t> Marcados(const std::string& Texto, char Marca)
{
    std::vector<int32_t> r;
    for (size_t i = 0; i + 1 < Texto.size(); ++i) {
        if (Texto[i] != Marca || !EsDigito(Texto[i + 1]))
            continue;
        int32_t n = 0;
        const auto fin = std::from_chars(Texto.data() + i + 1, Texto.data() + Texto.size(), n).ptr;
        r.push_back(n);
        i = static_cast<size_t>(fin - Texto.data()) - 1;
    }
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

} // namespace

// A text as the textual path evaluates it with ValorDeArgumento or EvaluarExpresion: first the
// rewriting of its calls (Acciones, in the textual order), then its program.
struct TEvaluacionCompilada::TAccion {
    TTipoAccion Tipo = acFalla;
    uint8_t Clase = 0;            // TEvaluador::TClaseLlamada
    int32_t Usuario = -1;         // the user function's index in the registry
    int32_t Ranura = -1;          // the call's value (AND, OR, user); the node of an IF
    std::vector<TBloque> Bloques; // the arguments; IF: condition, then and else
    std::vector<double> Valores;  // the arguments' values
};

struct TEvaluacionCompilada::TBloque {
    std::string Texto; // after rewriting; what the program is compiled from
    std::vector<TAccion> Acciones;
    bool Fallido = false; // the rewriting fails at its last action: no program
    std::unique_ptr<TFormulaCompilerE> Programa; // nullptr: the text does not compile
    std::vector<int32_t> Ranuras;                // slots the text reads
    std::vector<int32_t> Si;                     // IF nodes whose chosen branch the text holds
    // The text's bytes, aliases expanded, but for its marks (each mark occurs once).
    mutable size_t Fijo = 0;
    mutable size_t Cota = kSinCota; // the longest the textual path's text can be
    bool Medir = false;             // that could exceed what the textual path compiles
    static constexpr size_t kSinCota = SIZE_MAX;
};

// The compiled form of one substituted text; components of equal text share it.
struct TEvaluacionCompilada::TForma {
    TBloque Raiz;
    int32_t Ranuras = kPrimeraRanura; // the size of a component's slot array
    std::vector<const TAccion*> NodosSi;
    bool Medir = false; // some block measures its text
    // Shared with other engines' elements: its program runs alone, over the element's own
    // stack, and nothing in it is written at run time.
    bool Compartida = false;
};

TEvaluacionCompilada::TEvaluacionCompilada(const std::string& Definicion, int32_t Dimension,
                                           const TListaAlimentadores& Obligatorios,
                                           const TListaAlimentadores& Opcionales,
                                           bool ExigirObligatorios, const TEvaluador& Evaluador)
    // Binding a program only records it in the library, whose functions stay as they are.
    : FLibreria(const_cast<TFormulaLib&>(Evaluador.FCLibreria)), FDimension(Dimension),
      FExigirObligatorios(ExigirObligatorios),
      FEvaluadorCompilacion(Evaluador), FVersionRegistro(0),
      FRegistro(Evaluador.RegistroVigente(FVersionRegistro)) // sets the version beside it
{
    // In a long model the feeders lie far apart: the few of an ordinary equation are asked for
    // first, and read once the text is split.
    const auto cuantos = static_cast<size_t>(Obligatorios.Count() + Opcionales.Count());
    constexpr size_t kPocosAlimentadores = 16;
    if (cuantos <= kPocosAlimentadores)
        for (const TListaAlimentadores* lista : {&Obligatorios, &Opcionales})
            for (const TElementoEvaluacion* a : *lista)
                a->TraerForma();
    FAlimentadores.reserve(cuantos);
    std::vector<TReferenciaAlimentador> referencias;
    referencias.reserve(cuantos);
    const bool compilable = Definicion.find_first_of("%$") == std::string::npos;
    const Arrayofstring textos =
        compilable ? ExpandirVectorEntreParentesis(Definicion) : Arrayofstring();
    const auto dimension = static_cast<size_t>(std::max(Dimension, 0));
    const bool partible = textos.size() == dimension || textos.size() == 1;
    Arrayofstring primeros; // the first component's tokens
    if (compilable && partible && dimension > 0)
        primeros = SepararTokens(textos[0]);

    // Each feeder is read here once, for all the substitution needs of it. Of many feeders the
    // names are copied side by side: a long equation's lookups then go back to no element,
    // which in a large model lies far from the last one read.
    FCambiosVistos = CambiosDeForma(); // before the feeders are read
    constexpr size_t kNombresAparte = 8;
    const bool aparte = cuantos > kNombresAparte;
    std::string nombres;
    for (const TListaAlimentadores* lista : {&Obligatorios, &Opcionales})
        for (int i = 0; i < lista->Count(); ++i) {
            const TElementoEvaluacion* a = lista->Get(i);
            const TTipoElementoEvaluador tipo = a->Tipo();
            const int32_t suya = a->Dimension();
            FAlimentadores.push_back({a, suya, tipo});
            FFormasContadas = FFormasContadas && suya > 0;
            referencias.push_back(
                {a->Nombre(), suya, tipo == teRetardo || tipo == teRetardoMaterial});
            if (aparte)
                nombres += a->Nombre();
        }
    if (aparte) { // pointed into the copy once every name is in (it moves while it grows)
        const char* nombre = nombres.data();
        for (TReferenciaAlimentador& r : referencias) {
            r.Nombre = {nombre, r.Nombre.size()};
            nombre += r.Nombre.size();
        }
    }
    if (!compilable) {
        FCompilable = false;
        return;
    }

    // The substitution, as TransformarDefiniciones does it.
    if (!partible) {
        FSustitucionFallida = true;
        return;
    }
    const auto obligatorios = static_cast<size_t>(Obligatorios.Count());
    std::vector<bool> encontrado(obligatorios, false);
    std::vector<std::string> componentes(dimension);
    std::vector<int32_t> ranuras(dimension, kPrimeraRanura);
    std::vector<uint8_t> reemplazados;
    FLecturas.reserve(FAlimentadores.size()); // a scalar reads each feeder once, mostly
    for (size_t i = 0; i < dimension; ++i) {
        Arrayofstring tokens = i == 0 ? std::move(primeros)
                                      : SepararTokens(textos.size() == 1 ? textos[0] : textos[i]);
        const auto componente = static_cast<int32_t>(i);
        Sustituir(referencias, tokens, componente, componente, ranuras[i], reemplazados);
        for (size_t a = 0; a < obligatorios; ++a)
            if (reemplazados[a])
                encontrado[a] = true;
        if (!UnirTokens(tokens, componentes[i])) {
            FSustitucionFallida = true;
            break;
        }
    }
    if (!FSustitucionFallida && ExigirObligatorios &&
        std::find(encontrado.begin(), encontrado.end(), false) != encontrado.end())
        FSustitucionFallida = true;
    if (FSustitucionFallida)
        return; // the reads before the failure are still made at every evaluation

    for (size_t i = 0; i < dimension; ++i) {
        if (Profundidad(componentes[i]) >= kAnidamientoMaximo - 2) {
            FCompilable = false;
            return;
        }
    }
    // Components of equal text share their form; a scalar, the most of a model, has one.
    std::unordered_map<std::string, TForma*> formas;
    if (dimension == 1) {
        FComponentes = {&FEscalar, 1};
    } else {
        FVarios = std::make_unique<TComponente[]>(dimension);
        FComponentes = {FVarios.get(), dimension};
    }
    for (size_t i = 0; i < dimension && FCompilable; ++i) {
        TForma* escalar = nullptr;
        TForma*& forma = dimension == 1 ? escalar : formas[componentes[i]];
        if (forma == nullptr)
            forma = FormaDe(componentes[i], ranuras[i]);
        TComponente& c = FComponentes[i];
        c.Forma = forma;
        c.Eleccion.assign(forma->NodosSi.size(), 2);
        if (forma->Medir)
            c.Largo.assign(static_cast<size_t>(forma->Ranuras), 0);
    }
    Reservar();
}

void TEvaluacionCompilada::Reservar()
{
    size_t ranuras = 0;
    for (const TComponente& c : FComponentes)
        if (c.Forma != nullptr)
            ranuras += static_cast<size_t>(c.Forma->Ranuras);
    const size_t dobles = ranuras + FProfundidadPila;
    FMemoria = std::make_unique<double[]>(dobles + (ranuras + sizeof(double) - 1) / sizeof(double));
    double* x = FMemoria.get();
    auto* valida = reinterpret_cast<uint8_t*>(x + dobles);
    std::fill(valida, valida + ranuras, uint8_t{1});
    for (TComponente& c : FComponentes)
        if (c.Forma != nullptr) {
            const auto n = static_cast<size_t>(c.Forma->Ranuras);
            c.X = x;
            c.Valida = valida;
            x += n;
            valida += n;
        }
    FPila = x;
}

TEvaluacionCompilada::~TEvaluacionCompilada() = default;

int TEvaluacionCompilada::Programas() const
{
    return static_cast<int>(FFormas.size());
}

const TFormulaCompilerE*
TEvaluacionCompilada::ProgramaDirecto(int32_t Componente,
                                      std::vector<TLecturaRanura>& Ranuras) const
{
    Ranuras.clear();
    if (!FCompilable || FSustitucionFallida || Componente < 0 ||
        static_cast<size_t>(Componente) >= FComponentes.size())
        return nullptr;
    const TComponente& c = FComponentes[static_cast<size_t>(Componente)];
    const TBloque& raiz = c.Forma->Raiz;
    if (raiz.Fallido || !raiz.Programa || !raiz.Acciones.empty() || !raiz.Si.empty() || raiz.Medir)
        return nullptr;
    Ranuras.resize(static_cast<size_t>(c.Forma->Ranuras - kPrimeraRanura));
    for (const TLectura& l : FLecturas)
        if (l.Destino == Componente)
            Ranuras[static_cast<size_t>(l.Ranura - kPrimeraRanura)] = {l.Alimentador, l.Componente,
                                                                       l.Suma};
    for (const TLecturaRanura& r : Ranuras)
        if (r.Alimentador == nullptr)
            return nullptr;
    return raiz.Programa.get();
}

bool TEvaluacionCompilada::Vigente(int32_t Dimension, bool ExigirObligatorios) const
{
    if (Dimension != FDimension || ExigirObligatorios != FExigirObligatorios ||
        VersionRegistroFunciones() != FVersionRegistro)
        return false;
    // In a long model the feeders lie far apart: they are read only when one may have changed.
    const uint64_t cambios = CambiosDeForma(); // before the feeders are read
    if (FFormasContadas && cambios == FCambiosVistos)
        return true;
    for (const TAlimentadorVisto& a : FAlimentadores)
        if (a.Alimentador->Dimension() != a.Dimension || a.Alimentador->Tipo() != a.Tipo)
            return false;
    FCambiosVistos = cambios;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Compilation

// ReemplazarValores with a slot written where the value would be, and the read recorded.
void TEvaluacionCompilada::Sustituir(std::span<const TReferenciaAlimentador> Alimentadores,
                                     std::vector<std::string>& Tokens, int32_t Componente,
                                     int32_t Destino, int32_t& Siguiente,
                                     std::vector<uint8_t>& Reemplazados)
{
    ReemplazarReferenciasDe(
        Alimentadores, Tokens, Componente,
        [&](size_t A, std::string& Token, int32_t Leido, bool SumaRetardo) {
            const int32_t ranura = Siguiente++;
            FLecturas.push_back(
                {FAlimentadores[A].Alimentador, Leido, SumaRetardo, Destino, ranura});
            Token = "(%" + Entero(ranura) + ")";
            return true;
        },
        Reemplazados);
}

TEvaluacionCompilada::TForma* TEvaluacionCompilada::FormaDe(const std::string& Texto,
                                                            int32_t Ranuras)
{
    // The form depends on the text, its slots and the user functions installed; the library
    // and the internal functions are the same for every evaluator.
    TFormasCompiladas* compartidas = FEvaluadorCompilacion.FormasCompartidas();
    std::string clave;
    if (compartidas != nullptr) {
        clave = Texto;
        clave += '\n';
        clave += Entero(Ranuras);
        clave += '\n';
        clave += std::to_string(FVersionRegistro);
        if (std::shared_ptr<const TForma> tomada = compartidas->Tomar(clave)) {
            Apilar(*tomada->Raiz.Programa);
            // Nothing in a shared form is written: Acciones finds none to compute.
            FFormas.push_back(std::const_pointer_cast<TForma>(tomada));
            return FFormas.back().get();
        }
    }
    auto forma = std::make_shared<TForma>();
    forma->Ranuras = Ranuras;
    TBloque& raiz = forma->Raiz;
    raiz.Texto = Texto;
    raiz.Fallido = !Expandir(raiz.Texto, raiz, 0, *forma);
    CompilarBloque(raiz, *forma);
    EnlazarSi(raiz, *forma);
    AcotarBloque(raiz, *forma);
    // A form whose compiling left the equation compilable, and whose program runs alone.
    if (compartidas != nullptr && FCompilable && !raiz.Fallido && raiz.Programa &&
        raiz.Acciones.empty() && raiz.Si.empty() && !forma->Medir &&
        raiz.Programa->NameList().empty()) {
        raiz.Programa->SetOnVariable(nullptr);
        raiz.Programa->SetOnFunction(nullptr);
        forma->Compartida = true;
        Apilar(*raiz.Programa);
        compartidas->Ofrecer(clave, forma);
    }
    FFormas.push_back(std::move(forma));
    return FFormas.back().get();
}

void TEvaluacionCompilada::Apilar(const TFormulaCompilerE& Programa)
{
    FProfundidadPila = std::max(FProfundidadPila, Programa.ProfundidadPila());
}

std::shared_ptr<const TFormasCompiladas::TForma> TFormasCompiladas::Tomar(const std::string& Clave)
{
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        const auto f = FFormas.find(Clave);
        if (f != FFormas.end())
            if (std::shared_ptr<const TForma> forma = f->second.lock()) {
                ++FCompartidas;
                return forma;
            }
    }
    if (!FComunes)
        return nullptr;
    std::shared_ptr<const TForma> forma = FComunes->Tomar(Clave);
    if (forma) {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FFormas[Clave] = forma;
        ++FCompartidas;
    }
    return forma;
}

void TFormasCompiladas::Ofrecer(const std::string& Clave,
                                const std::shared_ptr<const TForma>& Forma)
{
    {
        std::lock_guard<std::mutex> cerrojo(FCerrojo);
        FFormas[Clave] = Forma; // in place of one no element holds any more
    }
    if (FComunes)
        FComunes->Ofrecer(Clave, Forma);
}

int TFormasCompiladas::Compartidas() const
{
    std::lock_guard<std::mutex> cerrojo(FCerrojo);
    return FCompartidas;
}

// ExpandirFunciones: the internal functions in the evaluator's order, then the user functions
// in the registry's. False when the rewriting fails for certain (its last action fails).
bool TEvaluacionCompilada::Expandir(std::string& Texto, TBloque& Bloque, int Nivel, TForma& Forma)
{
    if (Nivel > kAnidamientoMaximoLlamadas) {
        Bloque.Acciones.push_back({});
        return false;
    }
    for (const TEvaluador::TFuncionInterna& f : FEvaluadorCompilacion.ListaFuncionesInternas)
        if (!ExpandirLlamadas(Texto, f.Funcion, static_cast<uint8_t>(f.Clase), -1, Bloque,
                              Nivel + 1, Forma))
            return false;
    for (int i = 0; i < FRegistro->Count(); ++i)
        if (!ExpandirLlamadas(Texto, FRegistro->Get(i),
                              static_cast<uint8_t>(TEvaluador::TClaseLlamada::Usuario), i, Bloque,
                              Nivel + 1, Forma))
            return false;
    return true;
}

bool TEvaluacionCompilada::ExpandirLlamadas(std::string& Texto, const TEFuncion& Funcion,
                                            uint8_t Clase, int32_t Usuario, TBloque& Bloque,
                                            int Nivel, TForma& Forma)
{
    const TLlamadas hecho = ReescribirLlamadas(
        Texto, Funcion.NombreFuncionMayusculas(),
        [&](std::vector<std::string>& Argumentos, std::string& Reemplazo) {
            return this->Reemplazo(Clase, Usuario, Argumentos, Reemplazo, Bloque, Nivel, Forma);
        });
    if (hecho == TLlamadas::SinCierre)
        Bloque.Acciones.push_back({}); // as the evaluator's failure marker would
    return hecho == TLlamadas::Reescritas;
}

// ReemplazoDeLlamada: the action that computes the call, and the text that stands for it.
bool TEvaluacionCompilada::Reemplazo(uint8_t Clase, int32_t Usuario,
                                     std::vector<std::string>& Argumentos, std::string& Texto,
                                     TBloque& Bloque, int Nivel, TForma& Forma)
{
    using TClase = TEvaluador::TClaseLlamada;
    const auto clase = static_cast<TClase>(Clase);
    const size_t n = Argumentos.size();
    const bool vacio =
        std::any_of(Argumentos.begin(), Argumentos.end(), [](auto& a) { return a.empty(); });
    if (vacio || (clase == TClase::If && n != 3) ||
        (clase == TClase::Retardo && (n < 2 || n > 4)) ||
        (clase == TClase::RetardoMat && n != 3 && n != 2) || clase == TClase::SumaRetardo) {
        Bloque.Acciones.push_back({});
        return false;
    }
    TAccion a;
    a.Clase = Clase;
    a.Usuario = Usuario;
    a.Bloques.resize(n);
    if (clase == TClase::If) {
        a.Tipo = acSi;
        a.Ranura = static_cast<int32_t>(Forma.NodosSi.size());
        Forma.NodosSi.push_back(nullptr); // linked once the tree stops moving
        // Both branches are rewritten now; only the chosen one runs its rewriting.
        for (size_t k = 0; k < 3; ++k) {
            TBloque& b = a.Bloques[k];
            b.Fallido = !Expandir(Argumentos[k], b, Nivel, Forma);
            b.Texto = std::move(Argumentos[k]);
            if (k == 0 && b.Fallido)
                break;
        }
        const bool condicionFallida = a.Bloques[0].Fallido;
        Bloque.Acciones.push_back(std::move(a));
        if (condicionFallida)
            return false;
        Texto = "($" + Entero(Bloque.Acciones.back().Ranura) + ")";
        return true;
    }
    a.Tipo = acLlamada;
    a.Valores.assign(n, 0.0);
    for (size_t k = 0; k < n; ++k) {
        TBloque& b = a.Bloques[k];
        b.Fallido = !Expandir(Argumentos[k], b, Nivel, Forma);
        b.Texto = std::move(Argumentos[k]);
        if (b.Fallido) {
            Bloque.Acciones.push_back(std::move(a));
            return false;
        }
    }
    if (clase == TClase::Retardo || clase == TClase::RetardoMat) {
        Texto = "(2)"; // within an equation a delay call stands for 2
    } else {
        a.Ranura = Forma.Ranuras++;
        Texto = "(%" + Entero(a.Ranura) + ")";
    }
    Bloque.Acciones.push_back(std::move(a));
    return true;
}

void TEvaluacionCompilada::CompilarBloque(TBloque& Bloque, TForma& Forma)
{
    for (TAccion& a : Bloque.Acciones)
        for (TBloque& b : a.Bloques)
            CompilarBloque(b, Forma);
    if (Bloque.Fallido)
        return;
    if (TieneIF(Bloque.Texto))
        FCompilable = false;
    Bloque.Ranuras = Marcados(Bloque.Texto, '%');
    Bloque.Si = Marcados(Bloque.Texto, '$');
    auto programa = std::make_unique<TFormulaCompilerE>();
    programa->SetLongitudMaxima(kLongitudMaximaCompilada);
    programa->SetLib(&FLibreria);
    programa->SetUnknownNames(true);
    programa->SetOnVariable([this](const std::string& Nombre) { return Variable(Nombre); });
    programa->SetOnFunction([this](const std::string& Nombre, std::span<const double> X) {
        return Funcion(Nombre, X);
    });
    const bool compilado = programa->NewFunction(Bloque.Texto) == 0;
    // Compiled once and then only run: neither the library nor the compiler's buffers are
    // needed any more, and a large model holds thousands of programs.
    programa->SetLib(nullptr);
    programa->SoltarTrabajo();
    if (compilado)
        Bloque.Programa = std::move(programa);
}

void TEvaluacionCompilada::EnlazarSi(TBloque& Bloque, TForma& Forma)
{
    for (TAccion& a : Bloque.Acciones) {
        if (a.Tipo == acSi)
            Forma.NodosSi[static_cast<size_t>(a.Ranura)] = &a;
        for (TBloque& b : a.Bloques)
            EnlazarSi(b, Forma);
    }
}

// Which blocks must measure their text at run time: those whose text, with the longest values
// and branches written in, could exceed what the textual path compiles.
void TEvaluacionCompilada::AcotarBloque(TBloque& Bloque, TForma& Forma)
{
    for (TAccion& a : Bloque.Acciones)
        for (TBloque& b : a.Bloques)
            AcotarBloque(b, Forma);
    Bloque.Medir = Cota(Bloque, Forma) > kLongitudMaximaExpandida;
    Forma.Medir = Forma.Medir || Bloque.Medir;
}

size_t TEvaluacionCompilada::Cota(const TBloque& Bloque, const TForma& Forma) const
{
    if (Bloque.Cota != TBloque::kSinCota)
        return Bloque.Cota;
    Bloque.Cota = 0;
    if (!Bloque.Programa) // it never reaches the textual path's compiler
        return 0;
    // It compiled, so its expansion fits the same limit.
    size_t fijo = FLibreria.Aliases().GetCount() > 0
                      ? FLibreria.ExpandAliases(Bloque.Texto, kLongitudMaximaCompilada).size()
                      : Bloque.Texto.size();
    for (const std::vector<int32_t>* marcas : {&Bloque.Ranuras, &Bloque.Si})
        for (const int32_t m : *marcas)
            fijo -= Entero(m).size() + 3; // "(%n)", "($n)"
    size_t cota = fijo + Bloque.Ranuras.size() * kLongitudValorEscrito;
    for (const int32_t k : Bloque.Si) {
        const TAccion& si = *Forma.NodosSi[static_cast<size_t>(k)];
        cota += 2 + std::max(Cota(si.Bloques[1], Forma), Cota(si.Bloques[2], Forma));
    }
    Bloque.Fijo = fijo;
    Bloque.Cota = cota;
    return cota;
}

// ---------------------------------------------------------------------------------------------
// Run time

// The value as the textual path sees it: written with 15 significant digits and read back by
// the compiler. False when the text would make the equation fail (not a finite number, or
// beyond the doubles once rounded).
bool TEvaluacionCompilada::ComoTexto(double Valor, double& Leido)
{
    Leido = 0;
    if (!std::isfinite(Valor) || Parse(ExtendedACadena(Valor), FItems, nullptr, nullptr) != 0)
        return false;
    bool negativo = false;
    for (const TInternalExprItem& it : FItems) {
        if (it.Elem == '-')
            negativo = !negativo;
        else if (it.Elem == 'c')
            Leido = it.Cnst;
    }
    if (negativo)
        Leido = -Leido;
    return true;
}

void TEvaluacionCompilada::Escribir(TComponente& C, int32_t Ranura, double Valor, bool Redondear)
{
    const auto r = static_cast<size_t>(Ranura);
    if (!C.Largo.empty())
        C.Largo[r] = LongitudEscrita(Valor);
    const bool valida = Redondear ? ComoTexto(Valor, C.X[r]) : std::isfinite(Valor);
    if (!Redondear)
        C.X[r] = Valor;
    C.Valida[r] = valida;
    if (!valida)
        C.HayInvalidas = true;
}

TEvaluacionCompilada::TResultadoLectura TEvaluacionCompilada::LeerAlimentadores(bool Reproduccion)
{
    for (TComponente& c : FComponentes)
        c.HayInvalidas = false;
    try {
        for (const TLectura& l : FLecturas) {
            const double v = l.Suma ? l.Alimentador->SumaRetardo(l.Componente)
                                    : l.Alimentador->GetValor(l.Componente);
            if (!FSustitucionFallida)
                Escribir(FComponentes[static_cast<size_t>(l.Destino)], l.Ranura, v, Reproduccion);
        }
    } catch (const std::exception&) {
        return rlTextual;
    }
    return FSustitucionFallida ? rlSustitucionFallida : rlLeidos;
}

bool TEvaluacionCompilada::Calcular(TEvaluador& Evaluador, int32_t Componente, bool Reproduccion,
                                    double& Resultado)
{
    TComponente& c = FComponentes[static_cast<size_t>(Componente)];
    c.X[0] = Evaluador.VT;
    c.X[1] = Evaluador.VDT;
    c.X[2] = Evaluador.VINICIAL;
    c.X[3] = Evaluador.VFINAL;
    c.X[4] = static_cast<double>(Evaluador.VNI);
    FEvaluador = &Evaluador;
    FActual = &c;
    FReproduccion = Reproduccion;
    Resultado = 0;
    bool reescrito = false;
    try {
        reescrito = Acciones(c.Forma->Raiz);
    } catch (const std::bad_alloc&) {
        reescrito = false;
    }
    if (!reescrito) { // the textual path computes its error marker
        Evaluador.ErrorEvaluacion = false;
        Evaluador.FallaEvaluacion();
        return false;
    }
    return Evaluar(c.Forma->Raiz, Resultado);
}

// The rewriting of a text at run time: what ExpandirFunciones computes along the way.
bool TEvaluacionCompilada::Acciones(TBloque& Bloque)
{
    using TClase = TEvaluador::TClaseLlamada;
    for (TAccion& a : Bloque.Acciones) {
        if (a.Tipo == acFalla)
            return false;
        if (a.Tipo == acSi) {
            double condicion = 0;
            if (!CalcularBloque(a.Bloques[0], condicion))
                return false;
            // A value other than exactly 1 chooses the third argument.
            const uint8_t rama = condicion == 1 ? 1 : 2;
            FActual->Eleccion[static_cast<size_t>(a.Ranura)] = rama;
            if (!Acciones(a.Bloques[rama]))
                return false;
            continue;
        }
        for (size_t k = 0; k < a.Bloques.size(); ++k)
            if (!CalcularBloque(a.Bloques[k], a.Valores[k]))
                return false;
        double valor = 0;
        switch (static_cast<TClase>(a.Clase)) {
        case TClase::And:
            valor = std::all_of(a.Valores.begin(), a.Valores.end(), [](double v) { return v > 0; });
            break;
        case TClase::Or:
            valor = std::any_of(a.Valores.begin(), a.Valores.end(), [](double v) { return v > 0; });
            break;
        case TClase::Usuario:
            if (!FRegistro->Get(a.Usuario).Llamar(a.Valores, valor))
                return false;
            break;
        default:
            continue; // the delays stand for 2, written into the text
        }
        Escribir(*FActual, a.Ranura, valor, FReproduccion);
    }
    return true;
}

// ValorDeArgumento: the rewriting, then the value.
bool TEvaluacionCompilada::CalcularBloque(TBloque& Bloque, double& Resultado)
{
    return Acciones(Bloque) && Evaluar(Bloque, Resultado);
}

// The text holds what the chosen branches hold: each must be computable too.
bool TEvaluacionCompilada::Valido(const TBloque& Bloque) const
{
    if (!Bloque.Programa)
        return false;
    if (FActual->HayInvalidas)
        for (const int32_t r : Bloque.Ranuras)
            if (!FActual->Valida[static_cast<size_t>(r)])
                return false;
    for (const int32_t k : Bloque.Si) {
        const TAccion& si = *FActual->Forma->NodosSi[static_cast<size_t>(k)];
        if (!Valido(si.Bloques[FActual->Eleccion[static_cast<size_t>(k)]]))
            return false;
    }
    return true;
}

// The length of the text the textual path has for Bloque now, aliases expanded.
size_t TEvaluacionCompilada::Longitud(const TBloque& Bloque) const
{
    size_t n = Bloque.Fijo;
    for (const int32_t r : Bloque.Ranuras)
        n += FActual->Largo[static_cast<size_t>(r)];
    for (const int32_t k : Bloque.Si) {
        const TAccion& si = *FActual->Forma->NodosSi[static_cast<size_t>(k)];
        n += 2 + Longitud(si.Bloques[FActual->Eleccion[static_cast<size_t>(k)]]);
    }
    return n;
}

// EvaluarExpresion.
bool TEvaluacionCompilada::Evaluar(const TBloque& Bloque, double& Resultado)
{
    TEvaluador& e = *FEvaluador;
    Resultado = 0;
    e.ErrorEvaluacion = false;
    if (!Valido(Bloque) || (Bloque.Medir && Longitud(Bloque) > kLongitudMaximaExpandida)) {
        e.FallaEvaluacion();
        return false;
    }
    double valor = 0;
    try {
        valor = Correr(Bloque);
    } catch (const TErrorProgramacion&) {
        throw;
    } catch (const std::exception&) {
        e.FallaEvaluacion();
        return false;
    }
    if (e.ErrorEvaluacion)
        return false;
    Resultado = valor;
    return true;
}

double TEvaluacionCompilada::Correr(const TBloque& Bloque)
{
    if (FActual->Forma->Compartida)
        return Bloque.Programa->EjecutarSobre(Argumentos(), FPila);
    return Bloque.Programa->F(Argumentos());
}

std::span<const double> TEvaluacionCompilada::Argumentos() const
{
    return {FActual->X, static_cast<size_t>(FActual->Forma->Ranuras)};
}

// A chosen IF branch is computed where the text holds it; any other name is the evaluator's.
double TEvaluacionCompilada::Variable(const std::string& Nombre)
{
    if (Nombre.size() > 1 && Nombre[0] == '$') {
        size_t k = 0;
        std::from_chars(Nombre.data() + 1, Nombre.data() + Nombre.size(), k);
        const TAccion& si = *FActual->Forma->NodosSi[k];
        return si.Bloques[FActual->Eleccion[k]].Programa->F(Argumentos());
    }
    return FEvaluador->ValorDeVariable(Nombre);
}

double TEvaluacionCompilada::Funcion(const std::string& Nombre, std::span<const double> X)
{
    return FEvaluador->ValorDeFuncion(Nombre, X);
}

// ---------------------------------------------------------------------------------------------
// The element's side

bool TElementoEvaluacion::EvaluarseCompilado(bool& Exito)
{
    if (FEvaluador->OnSumaRetardo())
        return false;
    const auto dimension = static_cast<int32_t>(Valores.size());
    if (!FCompilada || !FCompilada->Vigente(dimension, TenerEnCuentaElementosObligatorios))
        FCompilada = std::make_unique<TEvaluacionCompilada>(
            FDefinicion, dimension, ListaAsociados, ListaOpcionales,
            TenerEnCuentaElementosObligatorios, *FEvaluador);
    if (!FCompilada->Compilable())
        return false;
    const bool reproduccion = FEvaluador->ModoEvaluacion() == meReproduccion;
    switch (FCompilada->LeerAlimentadores(reproduccion)) {
    case TEvaluacionCompilada::rlTextual:
        return false;
    case TEvaluacionCompilada::rlSustitucionFallida:
        YaFueEvaluado = true;
        Exito = false;
        return true;
    case TEvaluacionCompilada::rlLeidos:
        break;
    }
    Exito = CalcularComponentes([this, reproduccion](int32_t i, double& Valor) {
        return FCompilada->Calcular(*FEvaluador, i, reproduccion, Valor);
    });
    return true;
}
