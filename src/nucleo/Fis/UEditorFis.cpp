/*
 * Logic behind the dialogs that edit variables and fuzzy sets: default values, new variables and
 * sets, which buttons apply, and a warning about sets that are of no use. The functions that
 * change the system take its Cerrojo while they touch it; the rest only read what they are given
 * and answer with a value. Names are trimmed and put in upper case before a variable or set is
 * added. Limits and parameters travel as bracketed text, the same form the sets themselves read.
 */
#include "Fis/UEditorFis.h"

#include "Comunes/UUtilidades.h"
#include "Comunes/UWin1252.h"
#include "Fis/UConjuntoBorroso.h"
#include "Fis/UFIS.h"
#include "Fis/UTextoFis.h"
#include "Fis/UVariableLinguistica.h"
#include "Traductor/UError.h"

namespace {

std::string Lista(std::initializer_list<double> Valores)
{
    std::string r = "[";
    // A length above 1 means a value already follows the bracket, so the first one gets no comma.
    for (const double v : Valores)
        r += (r.size() > 1 ? "," : "") + NumeroATexto(v);
    return r + "]";
}

/// The universe text as two numbers; false otherwise.
bool LeerUniverso(const std::string& Texto, double& Inferior, double& Superior)
{
    // Exactly one comma is accepted, and the order of the limits is not checked, so [10,0] reads
    // as 10 and 0. On false, Inferior may already have been written.
    const std::string t = RecortarFis(Texto);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    const std::string dentro = t.substr(1, t.size() - 2);
    const size_t coma = dentro.find(',');
    if (coma == std::string::npos || dentro.find(',', coma + 1) != std::string::npos)
        return false;
    return EsNumeroReal(dentro.substr(0, coma), Inferior) &&
           EsNumeroReal(dentro.substr(coma + 1), Superior);
}

} // namespace

std::vector<std::string> TiposFuncionDialogo(bool EsDifusor)
{
    if (EsDifusor)
        return {"Triangular", "Trapezoidal", "Singleton", "Tipo_Pi"};
    return {"Triangular", "Trapezoidal", "Singleton", "Tipo_S", "Tipo_Z", "Tipo_Pi"};
}

// Without a universe, shapes other than a singleton start at 0 or centre on 30 and are scaled from
// 10: a triangle gets 0, 5, 10. With 0..100 it gets 0, 50, 100. Tipo_Pi lists its width before its
// centre, 25 and 50 for that universe. An unknown kind gives an empty text.
std::string ParametrosPorDefecto(const std::string& Tipo, const TDominio* Universo)
{
    const double lo = Universo ? Universo->LimiteInferior() : 0;
    const double hi = Universo ? Universo->LimiteSuperior() : 60;
    const double a = Universo ? hi - lo : 10;
    const std::string t = MayusculasFis(Tipo);
    if (t == "TRIANGULAR")
        return Lista({lo, lo + a / 2, lo + a});
    if (t == "TRAPEZOIDAL")
        return Lista({lo, lo + a / 3, lo + 2 * a / 3, lo + a});
    if (t == "SINGLETON")
        return Lista({(hi - lo) / 2});
    if (t == "TIPO_S" || t == "TIPO_Z")
        return Lista({lo, lo + a / 2});
    if (t == "TIPO_PI")
        return Lista({a / 4, (lo + hi) / 2});
    return {};
}

std::string TextoUniverso(const TDominio& Universo)
{
    return Lista({Universo.LimiteInferior(), Universo.LimiteSuperior()});
}

// A blank name is numbered from the list's size, so with two inputs the next is NUEVA_ENTRADA_3.
// If the name is taken the answer is an empty text and nothing is added.
std::string AgregarVariableNueva(TFIS& Fis, bool Entrada, const std::string& Nombre)
{
    TListaVariableLinguistica& lista = Entrada ? Fis.VariablesDeEntrada() : Fis.VariablesDeSalida();
    const std::string dado = MayusculasFis(RecortarFis(Nombre));
    const std::string nombre =
        !dado.empty() ? dado
                      : (Entrada ? "NUEVA_ENTRADA_" : "NUEVA_SALIDA_") +
                            std::to_string(lista.Count() + 1);
    if (lista.get(nombre))
        return {};
    auto v = std::make_unique<TVariableLinguistica>();
    (void)v->crear(nombre, "[0,100]");
    // Neighbouring sets cross halfway: between 25 and 50 the first falls while the second rises.
    // The outer trapezoids have their feet at -25 and 125, outside the universe, so that the
    // degree is still 1 at 0 and at 100.
    const struct {
        TTipoFuncionMembresia Tipo;
        const char* Parametros;
        const char* Nombre;
    } conjuntos[] = {
        {TTipoFuncionMembresia::Trapezoidal, "[-25,0,25,50]", "CONJUNTO_1"},
        {TTipoFuncionMembresia::Triangular, "[25,50,75]", "CONJUNTO_2"},
        {TTipoFuncionMembresia::Trapezoidal, "[50,75,100,125]", "CONJUNTO_3"},
    };
    for (const auto& c : conjuntos) {
        auto conjunto = std::make_unique<TConjunto>();
        // The set points at the variable's own interval, so it follows later changes of the
        // universe. Moving the unique_ptr into the list does not move the variable, and the
        // pointer stays valid.
        conjunto->CompartirDominio(&v->dominio());
        (void)conjunto->crearConjunto(c.Tipo, std::string(c.Parametros), c.Nombre);
        (void)v->agregarConjunto(conjunto.release());
    }
    if (Entrada)
        v->setDifusor(TTipoFuncionMembresia::Singleton, "[0]", 1);
    // The variable is built completely before the lock is taken, which is then held only while the
    // system changes.
    const auto cerrojo = Fis.Cerrojo();
    if (lista.Add(std::move(v)) < 0)
        return {};
    if (!Entrada)
        Fis.Despreparar();
    return nombre;
}

// Limits are compared as numbers, so another spelling of the same values is no change. A universe
// that does not read disables the button even if the name differs. The name is trimmed but not put
// in upper case, so a change of case counts.
bool ModificarVariableHabilitado(const TVariableLinguistica& Variable, const std::string& Nombre,
                                 const std::string& Universo)
{
    double lo = 0, hi = 0;
    if (!LeerUniverso(Universo, lo, hi))
        return false;
    const TDominio& d = Variable.dominio();
    if (lo != d.LimiteInferior() || hi != d.LimiteSuperior())
        return true;
    return RecortarFis(Nombre) != Variable.nombreVariableLinguistica();
}

TBotonesConjunto BotonesConjunto(const TVariableLinguistica* Variable,
                                 const std::vector<std::string>& Conjuntos, int Seleccion,
                                 bool AgregarAntes, const std::string& Nombre,
                                 const std::string& Parametros, const std::string& Tipo)
{
    TBotonesConjunto b;
    b.Seleccion = Seleccion;
    b.Agregar = AgregarAntes;
    // With sets A and B, selection 0 and the name B, the selection moves to 1 and Agregar goes
    // off. A name that matches nothing leaves the selection alone and turns Agregar on; an empty
    // list keeps the caller's value.
    for (size_t i = 0; i < Conjuntos.size(); ++i) {
        b.Agregar = true;
        if (Conjuntos[i] == Nombre) {
            b.Seleccion = static_cast<int>(i);
            b.Agregar = false;
            break;
        }
    }
    const TConjunto* c = nullptr;
    if (Variable && b.Seleccion >= 0 && b.Seleccion < static_cast<int>(Conjuntos.size()))
        c = Variable->getConjunto(Conjuntos[static_cast<size_t>(b.Seleccion)]);
    if (!c) {
        b.Agregar = b.Agregar && !Nombre.empty();
        return b;
    }
    b.Doble = true;
    // A set kept without a function still shows the kind it was stored with.
    const std::string tipo = c->FuncionMembresia() ? c->FuncionMembresia()->getNombre()
                                                   : NombreTipoFuncionMembresia(c->TipoGuardado());
    // Parameters are compared as text, so a different spelling of equal numbers counts as a
    // modification.
    b.Modificar = !(Nombre == c->nombreConjunto() && Parametros == c->Parametros() && Tipo == tipo);
    b.RecargarSeleccion = !b.Modificar;
    return b;
}

bool AgregarConjunto(TFIS& Fis, const std::string& Variable, bool Entrada,
                     const std::string& Tipo, const std::string& Parametros,
                     const std::string& Nombre)
{
    // Taken before the lookup, so that v stays valid until the change is done.
    const auto cerrojo = Fis.Cerrojo();
    TListaVariableLinguistica& lista = Entrada ? Fis.VariablesDeEntrada() : Fis.VariablesDeSalida();
    TVariableLinguistica* v = lista.get(Variable);
    if (!v)
        return false;
    const std::string nombre = MayusculasFis(RecortarFis(Nombre));
    if (nombre.empty())
        throw TErrorFis(1076);
    // The rules hold the set itself: one of that name is rebuilt, not replaced.
    if (v->getConjunto(nombre))
        return Fis.ModificarConjunto(v->nombreVariableLinguistica(), Entrada, nombre, Tipo,
                                     Parametros, nombre);
    if (std::optional<TErrorFis> error = ErrorEnNombreVariable(nombre))
        throw *error;
    TTipoFuncionMembresia tipo{};
    if (!TipoFuncionMembresiaDeNombre(Tipo, tipo))
        throw TErrorFis(1077);
    Fis.AgregarConjuntoBorroso(tipo, Parametros, nombre, v->nombreVariableLinguistica(), Entrada);
    return true;
}

// Tries the values on a temporary set, so the system is not touched. Input that cannot build a set
// gives no warning, and neither does a usable one; the checks run in order and the first problem
// found is the one reported.
std::string AvisoConjunto(const std::string& Tipo, const std::string& Parametros,
                          const std::string& Nombre, const TDominio& Universo)
{
    TConjunto c;
    TTipoFuncionMembresia tipo{};
    try {
        if (!TipoFuncionMembresiaDeNombre(Tipo, tipo) ||
            !c.crearConjunto(tipo, Parametros, Nombre.empty() ? std::string("X") : Nombre))
            return {};
    } catch (const TErrorFis&) {
        return {};
    }
    const std::string nombre = MayusculasFis(RecortarFis(Nombre));
    const ArrayOfExtended p = c.getParametros();
    if (p.empty())
        return {};
    const bool pi = tipo == TTipoFuncionMembresia::Tipo_Pi;
    if (tipo != TTipoFuncionMembresia::Singleton) {
        // Pi's first parameter is its half width; the others list points from left to right.
        bool invertido = pi && p[0] < 0;
        // One descending pair is enough: [0,10,5] is reported because 10 is above 5. Equal
        // neighbours pass, as in a triangle with a vertical side.
        for (size_t i = 1; !pi && i < p.size(); ++i)
            invertido = invertido || p[i - 1] > p[i];
        if (invertido)
            return Utf8AWin1252("Los parámetros del conjunto ") + nombre + " " + Parametros +
                   Utf8AWin1252(" no van de menor a mayor.");
        // The order is already verified here, so equal ends mean that all the points coincide, as
        // in [5,5,5].
        if (pi ? p[0] == 0 : p.front() == p.back())
            return Utf8AWin1252("El conjunto ") + nombre + " " + Parametros +
                   Utf8AWin1252(" no tiene ancho: empieza y acaba en el mismo punto.");
    }
    // The universe is sampled at 1001 points, every 0.1 for 0..100. A triangle at 50.01, 50.02,
    // 50.03 would fall between two samples, and is found by the later pass over its own points.
    const double lo = Universo.LimiteInferior(), hi = Universo.LimiteSuperior();
    constexpr int kPuntos = 1000;
    // A singleton's degree is 1 wherever it is asked: only its point tells.
    bool dentro = tipo == TTipoFuncionMembresia::Singleton && p[0] >= lo && p[0] <= hi;
    // Stops at the first sample with a degree above 0, so the full sweep is only paid for sets
    // that seem to lie outside.
    for (int k = 0; k <= kPuntos && !dentro && tipo != TTipoFuncionMembresia::Singleton; ++k)
        dentro = c.Grado(lo + (hi - lo) * k / kPuntos) > 0;
    // A point of the set's own (a singleton's, a peak) may fall between the samples.
    for (const double x : c.getPuntosEspecialesEnX())
        dentro = dentro || (tipo != TTipoFuncionMembresia::Singleton && x >= lo && x <= hi &&
                            c.Grado(x) > 0);
    if (!dentro)
        return Utf8AWin1252("El conjunto ") + nombre + " " + Parametros +
               Utf8AWin1252(" queda todo fuera del universo ") + TextoUniverso(Universo) +
               Utf8AWin1252(": ningún valor de la variable pertenece a él.");
    return {};
}
