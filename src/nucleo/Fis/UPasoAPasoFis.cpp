/*
 * Runs one evaluation of a fuzzy system on chosen crisp values and turns each stage into texts and
 * curves. The values start at the middle of each universe, can be overwritten in order from a
 * typed list, and then go to EjecutarPaso. That function evaluates first and only afterwards reads
 * facts, aggregated sets and rules, because those stages are held by the system itself and not by
 * the list of outputs.
 */
#include "Fis/UPasoAPasoFis.h"

#include "Fis/UFIS.h"
#include "Fis/UFuncionMembresia.h"
#include "Fis/UTextoFis.h"

TListaUnidad ValoresMediosEntradas(TFIS& Fis)
{
    const auto cerrojo = Fis.Cerrojo();
    TListaUnidad r;
    const TListaVariableLinguistica& entradas = Fis.VariablesDeEntrada();
    for (int i = 0; i < entradas.Count(); ++i) {
        const TVariableLinguistica& v = *entradas.get(i);
        // TUnidad raises TErrorFis 1085 for an empty name, so one nameless input would otherwise
        // stop the whole list. Skipping it means that a position in the result need not be the
        // index of the input.
        if (v.nombreVariableLinguistica().empty())
            continue;  // a crisp value needs a name
        const TDominio& u = v.dominio();
        r.Add(TUnidad(v.nombreVariableLinguistica(), (u.LimiteInferior() + u.LimiteSuperior()) / 2));
    }
    return r;
}

std::string TextoValores(const TListaUnidad& Valores)
{
    std::string r = "[";
    for (int i = 0; i < Valores.Count(); ++i)
        r += (i > 0 ? "," : "") + NumeroATexto(Valores.Get(i).valor());
    return r + "]";
}

std::string TextoEntrada(const TUnidad& Valor, bool DadoPorElUsuario)
{
    return Valor.nombreVariableLinguistica() + (DadoPorElUsuario ? " :" : ": ") +
           NumeroATexto(Valor.valor());
}

bool AsignarValoresEscritos(const std::string& Texto, TListaUnidad& Valores)
{
    std::string normalizado;
    ArrayOfExtended numeros;
    LeerListaDeValores(Texto, normalizado, numeros);
    // Checked before anything is written, so "10" for two values leaves both as they were. The
    // test for no numbers matters when Valores is empty too, where the size comparison alone would
    // let the text pass.
    if (numeros.empty() || numeros.size() < static_cast<size_t>(Valores.Count()))
        return false;
    for (int i = 0; i < Valores.Count(); ++i)
        Valores.Get(i).SetValor(numeros[static_cast<size_t>(i)]);
    return true;
}

TPasoFis EjecutarPaso(TFIS& Fis, const TListaUnidad& Valores)
{
    // A run of the model may evaluate the same system: the facts, degrees and modifiers read
    // below are this evaluation's only while the lock is held.
    const auto cerrojo = Fis.Cerrojo();
    Arrayofstring nombres;
    ArrayOfExtended numeros;
    for (int i = 0; i < Valores.Count(); ++i) {
        nombres.push_back(Valores.Get(i).nombreVariableLinguistica());
        numeros.push_back(Valores.Get(i).valor());
    }
    TPasoFis paso;
    TListaUnidad salidas;
    if (!Fis.Evaluar(nombres, numeros, salidas))
        return paso;
    paso.Evaluado = true;

    const TListaPertenencia hechos = Fis.Borrosificador().calcularPertenencias(Valores);
    // Marks the facts already handed out. Two values whose names are equal in capitals would
    // otherwise both list the same facts; the first one takes them all.
    std::vector<bool> puesto(static_cast<size_t>(hechos.Count()), false);
    for (int i = 0; i < Valores.Count(); ++i) {
        TPertenenciasEntradaFis entrada{Valores.Get(i).nombreVariableLinguistica(), {}};
        const std::string buscado = MayusculasFis(entrada.Entrada);
        for (int k = 0; k < hechos.Count(); ++k) {
            const TPertenencia& h = hechos.getElemento(k);
            if (puesto[static_cast<size_t>(k)] ||
                MayusculasFis(h.nombreVaribleLinguistica()) != buscado)
                continue;
            puesto[static_cast<size_t>(k)] = true;
            entrada.Conjuntos.push_back(h.nombreConjunto() + " = " +
                                        NumeroATexto(h.gradoPertencia()));
        }
        paso.Pertenencias.push_back(std::move(entrada));
    }

    for (int i = 0; i < salidas.Count(); ++i) {
        const TUnidad& s = salidas.Get(i);
        paso.TextosSalidas.push_back(s.nombreVariableLinguistica() + " = " +
                                     NumeroATexto(s.valor()));
    }
    const TListaVariableLinguistica& variables = Fis.VariablesDeSalida();
    for (int i = 0; i < variables.Count(); ++i)
        paso.Agregaciones.push_back(CurvaAgregacion(*variables.get(i), Fis.Operadores()));
    // Moved only here because the texts above still read salidas.
    paso.Salidas = std::move(salidas);

    const TBaseDeReglas& base = Fis.BaseDeReglas();
    for (int i = 0; i < base.Count(); ++i) {
        const TRegla& r = *base.getElemento(i);
        // Written as a negated comparison so that a degree that is not a number is skipped along
        // with 0.
        if (!(r.Antecedente() > 0))
            continue;
        // A degree of 0.5 with weight 0.8 ends the text in "= 0.5 V.A.P.R es 0.4".
        paso.ReglasActivas.push_back({r.DefinicionRegla() + " = " + NumeroATexto(r.Antecedente()) +
                                          " V.A.P.R es " +
                                          NumeroATexto(r.Antecedente() * r.peso()),
                                      r.peso(), CurvaConsecuente(r)});
    }
    return paso;
}
