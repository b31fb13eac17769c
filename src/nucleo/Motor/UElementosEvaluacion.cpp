#include "Motor/UElementosEvaluacion.h"

#include "Formulas/UReescritura.h"

#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Formulas/UEvaluador.h"
#include "Motor/UEvaluacionCompilada.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

namespace {

using namespace Reescritura;

const char* const kIndiceFueraDeRango = "Indice fuera de rango";

bool EsToken(const std::string& Token, const char* Texto)
{
    return Token == Texto;
}

// Kinds whose initial value, set from outside, replaces the equation at a run's first step.
bool TomaValorInicial(TTipoElementoEvaluador Tipo)
{
    return Tipo == teParametro || Tipo == teNivel || Tipo == teAuxiliar || Tipo == teInicial;
}

} // namespace

TElementoEvaluacion::TElementoEvaluacion() = default;

TElementoEvaluacion::~TElementoEvaluacion() = default;

void TElementoEvaluacion::ComprobarIndice(int32_t Indice) const
{
    Asegurar(Indice >= 0 && Indice < GetDimension(), kIndiceFueraDeRango);
}

void TElementoEvaluacion::SetDefinicion(const std::string& Value)
{
    FDefinicion = MayusculasAZ(Value);
    FPreparado = false;
    YaFueEvaluado = false;
    FCompilada.reset();
    CambiarGeneracionEvaluacion();
}

void TElementoEvaluacion::Reiniciar()
{
    YaFueEvaluado = false;
    CambiarGeneracionEvaluacion(); // a plan takes only elements past their first evaluation
}

void TElementoEvaluacion::SetEvaluador(TEvaluador* Value)
{
    FEvaluador = Value;
    CambiarGeneracionEvaluacion();
}

const double* TElementoEvaluacion::DireccionComponente(int32_t Indice) const
{
    if (FVerificandoEcuaciones || Indice < 0 || static_cast<size_t>(Indice) >= Valores.size())
        return nullptr;
    return &Valores[static_cast<size_t>(Indice)].Valor;
}

// Only the kinds whose GetValor is this one's: a derived kind that reads elsewhere says so.
const double* TElementoEvaluacion::DireccionValor(int32_t Indice) const
{
    if (typeid(*this) != typeid(TElementoEvaluacion) &&
        typeid(*this) != typeid(TElementoEvaluacionParametro))
        return nullptr;
    return DireccionComponente(Indice);
}

TElementoEvaluacion::TFormaEnPlan TElementoEvaluacion::FormaEnPlan() const
{
    return typeid(*this) == typeid(TElementoEvaluacion) ? fpFormula : fpPropia;
}

double TElementoEvaluacion::GetValor(int32_t Indice) const
{
    ComprobarIndice(Indice);
    if (FVerificandoEcuaciones)
        return ValorAleatorioPrueba();
    return Valores[static_cast<size_t>(Indice)].Valor;
}

int32_t TElementoEvaluacion::GetDimension() const
{
    return static_cast<int32_t>(Valores.size());
}

double TElementoEvaluacion::GetValorInicial(int32_t Indice) const
{
    ComprobarIndice(Indice);
    return FValorInicial[static_cast<size_t>(Indice)];
}

void TElementoEvaluacion::SetValorInicial(int32_t Indice, double Value)
{
    ComprobarIndice(Indice);
    FValorInicial[static_cast<size_t>(Indice)] = Value;
    if (static_cast<size_t>(Indice) < Tiene_valor_inicial.size())
        Tiene_valor_inicial[static_cast<size_t>(Indice)] = true;
    CambiarGeneracionEvaluacion(); // the first evaluation takes it
}

void TElementoEvaluacion::SetDimension(int32_t Value)
{
    Asegurar(Value <= kDimensionMaximaEvaluacion,
             "Error Programacion: dimension de elemento de evaluacion excesiva");
    TCustomElementoEvaluacion::SetDimension(Value);
    if (Value <= 0)
        return;
    const size_t antes = Valores.size();
    Valores.resize(static_cast<size_t>(Value));
    for (size_t i = antes; i < Valores.size(); ++i)
        Valores[i].Valor = ValorAleatorioPrueba();
    FValorInicial.resize(static_cast<size_t>(Value), 0.0);
}

void TElementoEvaluacion::SetValor(int32_t Indice, double Value)
{
    ComprobarIndice(Indice);
    Valores[static_cast<size_t>(Indice)].Valor = Value;
}

void TElementoEvaluacion::SetNombre(const std::string& Value)
{
    FNombre = MayusculasAZ(Value);
}

std::string TElementoEvaluacion::DefinicionDeIndice(int32_t Indice) const
{
    ComprobarIndice(Indice);
    return Valores[static_cast<size_t>(Indice)].Definicion;
}

void TElementoEvaluacion::SetDefinicionIndice(int32_t Indice, const std::string& Value)
{
    ComprobarIndice(Indice);
    Valores[static_cast<size_t>(Indice)].Definicion = Value;
}

void TElementoEvaluacion::NotificarErrorMatematico(const std::string& Mensaje)
{
    if (FOnErrorMatematico)
        FOnErrorMatematico(*this, Mensaje);
}

double TElementoEvaluacion::SumaRetardo(int32_t /*Posicion*/) const
{
    throw TErrorProgramacion("Parametro de 'SUMARETARDO' no es valido");
}

// ---------------------------------------------------------------------------------------------
// Binding and preparation

bool TElementoEvaluacion::Asignar(TElemento* Elemento)
{
    if (Elemento == nullptr || Elemento->Dimension() > kDimensionMaximaEvaluacion)
        return false;
    SetNombre(Elemento->Identificador());
    SetDefinicion(Elemento->Definicion());
    SetDimension(Elemento->Dimension());
    Alimentadores.clear();
    if (const TListaConecciones* llegan = Elemento->ListaLlegan())
        for (int i = 0; i < llegan->Count(); ++i)
            if (const TLineaDinamico* linea = llegan->Get(i); linea && linea->Origen())
                AgregarAlimentador(*linea->Origen(), taObligatorio);
    FTipo = TipoElementoEvaluador(Elemento->Tipo());
    return true;
}

void TElementoEvaluacion::AgregarAlimentador(const TElemento& Elemento, TTipoAlimentador Tipo)
{
    const std::string nombre = MayusculasAZ(Elemento.Identificador());
    for (const TAlimentador& a : Alimentadores)
        if (a.Nombre == nombre)
            return;
    // An equation names what is inside a submodel, and the outputs of a fuzzy system, rather
    // than the element itself.
    if (Elemento.Tipo() == TTipoElemento::Submodelo) {
        if (const TListaElementosDinamico* interna = Elemento.ListaElementos())
            for (int i = 0; i < interna->Count(); ++i)
                AgregarAlimentador(*interna->Get(i), taOpcional);
        return;
    }
    const TElemento* fis = nullptr;
    if (Elemento.Tipo() == TTipoElemento::FIS)
        fis = &Elemento;
    else if (Elemento.Tipo() == TTipoElemento::Clon && Elemento.Original() &&
             Elemento.Original()->Tipo() == TTipoElemento::FIS)
        fis = Elemento.Original();
    if (fis != nullptr) {
        if (const TListaElementosDinamico* salidas = fis->ElementosDeSalida())
            for (int i = 0; i < salidas->Count(); ++i)
                AgregarAlimentador(*salidas->Get(i), taOpcional);
        return;
    }
    Alimentadores.push_back({nombre, Tipo});
}

bool TElementoEvaluacion::Preparar(const TListaElementosEvaluacion& ListaElementos)
{
    AntDefinicion = FDefinicion;
    FCompilada.reset();
    ListaAsociados.Clear();
    ListaOpcionales.Clear();
    for (const TAlimentador& a : Alimentadores)
        if (TElementoEvaluacion* e = ListaElementos.Buscar(a.Nombre))
            (a.Tipo == taOpcional ? ListaOpcionales : ListaAsociados).Add(e);
    FPreparado = true;
    CambiarGeneracionEvaluacion();
    return true;
}

TElementoEvaluacion* TElementoEvaluacion::BuscarAlimentador(const std::string& Nombre) const
{
    const std::string nombre = MayusculasAZ(Nombre);
    for (const TListaElementosEvaluacion* lista : {&ListaAsociados, &ListaOpcionales})
        for (int i = 0; i < lista->Count(); ++i)
            if (lista->Get(i)->Nombre() == nombre)
                return lista->Get(i);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Substitution

bool ReemplazarReferencias(
    const TElementoEvaluacion& Alimentador, Arrayofstring& Tokens, int32_t Componente,
    const std::function<bool(std::string& Token, int32_t Componente, bool SumaRetardo)>& Escribir)
{
    const std::string& nombre = Alimentador.Nombre();
    const int32_t dimension = Alimentador.Dimension();
    const bool esRetardo =
        Alimentador.Tipo() == teRetardo || Alimentador.Tipo() == teRetardoMaterial;
    bool reemplazado = false;
    size_t c = 0;
    while (c < Tokens.size()) {
        if (MayusculasAZ(Tokens[c]) != nombre) {
            ++c;
            continue;
        }
        const bool sumaRetardo = esRetardo && c >= 2 &&
                                 MayusculasAZ(Tokens[c - 2]) == "SUMARETARDO" &&
                                 EsToken(Tokens[c - 1], "(");
        int32_t componente = Componente;
        const bool conIndice = c + 3 < Tokens.size() &&
                               ((EsToken(Tokens[c + 1], "(") && EsToken(Tokens[c + 3], ")")) ||
                                (EsToken(Tokens[c + 1], "[") && EsToken(Tokens[c + 3], "]")));
        if (conIndice) {
            // Components are counted from 1 in equation texts.
            int32_t k = 0;
            if (!EsNumeroEntero(Tokens[c + 2], k) || k < 1 || k > dimension)
                return false;
            Tokens.erase(Tokens.begin() + static_cast<ptrdiff_t>(c) + 1,
                         Tokens.begin() + static_cast<ptrdiff_t>(c) + 4);
            componente = k - 1;
        } else if (componente >= dimension) {
            componente = dimension - 1; // a shorter vector lends its last value
        }
        if (componente < 0 || !Escribir(Tokens[c], componente, sumaRetardo))
            return false;
        if (sumaRetardo) {
            // SUMARETARDO(NAME) becomes the one token written.
            if (c + 1 < Tokens.size())
                Tokens.erase(Tokens.begin() + static_cast<ptrdiff_t>(c) + 1);
            Tokens.erase(Tokens.begin() + static_cast<ptrdiff_t>(c) - 2,
                         Tokens.begin() + static_cast<ptrdiff_t>(c));
            c -= 2;
        }
        reemplazado = true;
        ++c;
    }
    return reemplazado;
}

bool TElementoEvaluacion::ReemplazarAlimentador(const TElementoEvaluacion& Alimentador,
                                                Arrayofstring& Tokens, int32_t Componente) const
{
    return ReemplazarReferencias(
        Alimentador, Tokens, Componente,
        [&Alimentador](std::string& Token, int32_t Componente, bool SumaRetardo) {
            try {
                const double valor = SumaRetardo ? Alimentador.SumaRetardo(Componente)
                                                 : Alimentador.GetValor(Componente);
                Token = EntreParentesis(ExtendedACadena(valor));
                return true;
            } catch (const std::exception&) {
                return false;
            }
        });
}

bool TElementoEvaluacion::TransformarDefiniciones()
{
    const Arrayofstring textos = ExpandirVectorEntreParentesis(FDefinicion);
    const size_t dimension = Valores.size();
    if (textos.size() != dimension && textos.size() != 1)
        return false;
    std::vector<bool> encontrado(static_cast<size_t>(ListaAsociados.Count()), false);
    std::vector<std::string> componentes(dimension);
    for (size_t i = 0; i < dimension; ++i) {
        Arrayofstring tokens = SepararTokens(textos.size() == 1 ? textos[0] : textos[i]);
        const auto componente = static_cast<int32_t>(i);
        for (int a = 0; a < ListaAsociados.Count(); ++a)
            if (ReemplazarAlimentador(*ListaAsociados.Get(a), tokens, componente))
                encontrado[static_cast<size_t>(a)] = true;
        for (int o = 0; o < ListaOpcionales.Count(); ++o)
            (void)ReemplazarAlimentador(*ListaOpcionales.Get(o), tokens, componente);
        if (!UnirTokens(tokens, componentes[i]))
            return false;
    }
    if (TenerEnCuentaElementosObligatorios &&
        std::find(encontrado.begin(), encontrado.end(), false) != encontrado.end())
        return false;
    for (size_t i = 0; i < dimension; ++i)
        Valores[i].Definicion = std::move(componentes[i]);
    return true;
}

bool TElementoEvaluacion::Resolver(const std::string& Cadena)
{
    // The definition and the rule on feeders come back whatever happens.
    struct TRestaurar {
        TElementoEvaluacion& E;
        std::string Definicion;
        ~TRestaurar()
        {
            E.TenerEnCuentaElementosObligatorios = true;
            E.FDefinicion = std::move(Definicion);
        }
    } restaurar{*this, FDefinicion};
    TenerEnCuentaElementosObligatorios = false;
    FDefinicion = Cadena;
    return TransformarDefiniciones();
}

bool TElementoEvaluacion::Evaluarse()
{
    if (FDefinicion.empty() || FEvaluador == nullptr)
        return false;
    if (FEvaluador->ModoEvaluacion() != meTextual && AdmiteRutaCompilada()) {
        bool exito = false;
        if (EvaluarseCompilado(exito))
            return exito;
    }
    if (!TransformarDefiniciones()) {
        YaFueEvaluado = true;
        return false;
    }
    return CalcularComponentes([this](int32_t i, double& Valor) {
        return FEvaluador->ResolverEcuacion(Valores[static_cast<size_t>(i)].Definicion, Valor);
    });
}

bool TElementoEvaluacion::UsaValorInicial(size_t Componente) const
{
    return !YaFueEvaluado && Componente < Tiene_valor_inicial.size() &&
           Tiene_valor_inicial[Componente] && TomaValorInicial(FTipo);
}
