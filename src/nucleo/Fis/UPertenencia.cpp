/*
 * Holds the two lists that carry the data of an inference: facts with their degree, and crisp
 * values with the name of their variable. Access by index checks the range before touching the
 * vector, and replacing or deleting a fact relies on that same check through getElemento. Crisp
 * values are also found by name, and insertar uses that search to update an existing entry,
 * whereas Add appends without looking for duplicates.
 */
#include "Fis/UPertenencia.h"

#include "Comunes/UErrorProgramacion.h"
#include "Fis/UTextoFis.h"
#include "Traductor/UError.h"

TPertenencia::TPertenencia(std::string Variable, std::string Conjunto, double Grado)
    : FnombreVaribleLinguistica(std::move(Variable)), FnombreConjunto(std::move(Conjunto)),
      FgradoPertencia(Grado)
{
}

// Names are compared with their case and degrees exactly, without tolerance, so 0.1 + 0.2 does not
// match 0.3.
bool TPertenencia::esIgualA(const TPertenencia& Otra) const
{
    return FnombreVaribleLinguistica == Otra.FnombreVaribleLinguistica &&
           FnombreConjunto == Otra.FnombreConjunto && FgradoPertencia == Otra.FgradoPertencia;
}

int TListaPertenencia::Add(TPertenencia Pertenencia)
{
    FHechos.push_back(std::move(Pertenencia));
    return Count() - 1;
}

int TListaPertenencia::Add(const TListaPertenencia* Lista)
{
    if (!Lista)
        return 0;
    if (Lista == this) {
        // Inserting a vector's own range into itself is undefined, since growth invalidates the
        // iterators being read. With the copy, facts A, B become A, B, A, B and the answer is 4.
        const std::vector<TPertenencia> copia = FHechos;
        FHechos.insert(FHechos.end(), copia.begin(), copia.end());
    } else {
        FHechos.insert(FHechos.end(), Lista->FHechos.begin(), Lista->FHechos.end());
    }
    return Count();
}

TPertenencia& TListaPertenencia::getElemento(int indice)
{
    Asegurar(indice >= 0 && indice < Count(), "TListaPertenencia: índice fuera de rango");
    return FHechos[static_cast<size_t>(indice)];
}

const TPertenencia& TListaPertenencia::getElemento(int indice) const
{
    Asegurar(indice >= 0 && indice < Count(), "TListaPertenencia: índice fuera de rango");
    return FHechos[static_cast<size_t>(indice)];
}

void TListaPertenencia::putElemento(int indice, TPertenencia Pertenencia)
{
    getElemento(indice) = std::move(Pertenencia);
}

void TListaPertenencia::Delete(int indice)
{
    (void)getElemento(indice);
    // Erasing outside the range would be undefined, so the check has to come first. Later facts
    // move down one position.
    FHechos.erase(FHechos.begin() + indice);
}

TUnidad::TUnidad(const std::string& Nombre, double Valor) : Fvalor(Valor)
{
    SetNombreVariableLinguistica(Nombre);
}

void TUnidad::SetNombreVariableLinguistica(const std::string& Nombre)
{
    // Tested before the assignment, so a refused rename keeps the old name.
    if (Nombre.empty())
        throw TErrorFis(1085);
    FnombreVariableLinguistica = Nombre;
}

const TUnidad& TListaUnidad::Get(int Indice) const
{
    Asegurar(Indice >= 0 && Indice < Count(), "TListaUnidad: índice fuera de rango");
    return FUnidades[static_cast<size_t>(Indice)];
}

TUnidad& TListaUnidad::Get(int Indice)
{
    Asegurar(Indice >= 0 && Indice < Count(), "TListaUnidad: índice fuera de rango");
    return FUnidades[static_cast<size_t>(Indice)];
}

int TListaUnidad::getIndice(const std::string& nombreVariable) const
{
    const std::string buscado = MayusculasFis(nombreVariable);
    for (int i = 0; i < Count(); ++i)
        if (MayusculasFis(FUnidades[static_cast<size_t>(i)].nombreVariableLinguistica()) == buscado)
            return i;
    return -1;
}

int TListaUnidad::insertar(const TUnidad& unidad)
{
    const int i = getIndice(unidad.nombreVariableLinguistica());
    // Only the number changes and the stored spelling stays: inserting "TEMP" with 5 over "Temp"
    // with 3 leaves "Temp" with 5.
    if (i >= 0) {
        FUnidades[static_cast<size_t>(i)].SetValor(unidad.valor());
        return i;
    }
    FUnidades.push_back(unidad);
    return Count() - 1;
}
