// Elements with several outputs: the base that owns the outputs, the fuzzy-system element and
// its outputs.
#include "Comunes/UElementosDinamicos.h"

#include "Comunes/UDatosMemoria.h"
#include "Fis/UFIS.h"

#include <exception>

// ---------------------------------------------------------------------------------------------
// Elements with several outputs

TElementoDinamicoConVariasSalidas::TElementoDinamicoConVariasSalidas(TTipoElemento ATipo,
                                                                     const std::string& Nombre)
    : TElemento(ATipo, Nombre), FElementosDeSalida(std::make_unique<TListaElementosDinamico>())
{
}

TElementoDinamicoConVariasSalidas::~TElementoDinamicoConVariasSalidas() = default;

void TElementoDinamicoConVariasSalidas::SetPropiedadesAnteriores(
    std::shared_ptr<TDatosEnMemoria> Valor)
{
    FPropiedadesAnteriores = std::move(Valor);
}

// Takes ownership of the output. A null one, or one whose identifier exactly equals that of an
// output already held, is refused with false and destroyed on return.
bool TElementoDinamicoConVariasSalidas::AgregarSalida(std::unique_ptr<TElemento> Salida)
{
    if (!Salida)
        return false;
    for (int i = 0; i < FElementosDeSalida->Count(); ++i)
        if (FElementosDeSalida->Get(i)->Identificador() == Salida->Identificador())
            return false;
    // The connection runs from this element to the output. FConeccionesSalidas owns it, while the
    // output is only handed a raw pointer to it.
    auto linea = std::make_unique<TLineaDinamico>(this, Salida.get());
    Salida->InsDestLine(linea.get());
    FConeccionesSalidas.push_back(std::move(linea));
    // Appended as it is: outputs whose names differ only in letter case keep them.
    FElementosDeSalida->Insert(FElementosDeSalida->Count(), Salida.release());
    return true;
}

// Empties the output list without destroying anything: the outputs move to FSalidasRetiradas, so
// pointers to them held elsewhere stay valid.
void TElementoDinamicoConVariasSalidas::RetirarSalidas()
{
    // Going from the last to the first keeps the remaining indexes right as entries leave.
    for (int i = FElementosDeSalida->Count() - 1; i >= 0; --i) {
        TElemento* salida = FElementosDeSalida->Get(i);
        (void)FElementosDeSalida->Extraer(i).release();
        FSalidasRetiradas.emplace_back(salida);
    }
}

// ---------------------------------------------------------------------------------------------
// Fuzzy-system element

TFisDinamico::TFisDinamico(const std::string& Nombre)
    : TElementoDinamicoConVariasSalidas(TTipoElemento::FIS, Nombre),
      FComponenteFIS(std::make_unique<TFIS>())
{
}

TFisDinamico::~TFisDinamico() = default;

// Builds the outputs anew from the output variables of the system. An element "Fis1" whose system
// has an output variable "Y" gets the output "Fis1_Y", with the dimension of the element and its
// name as definition. Without a component it ends with no outputs.
void TFisDinamico::actualizar()
{
    RetirarSalidas();
    const TListaVariableLinguistica* variables =
        FComponenteFIS ? FComponenteFIS->PropiedadesFis().Salidas : nullptr;
    for (int i = 0; variables && i < variables->Count(); ++i) {
        auto salida = std::make_unique<TSalidaFisDinamico>(
            Identificador() + "_" + variables->get(i)->nombreVariableLinguistica(),
            Identificador());
        salida->SetDimension(Dimension());
        salida->SetDefinicion(Identificador());
        AgregarSalida(std::move(salida));
    }
}

void TFisDinamico::SetDimension(int32_t Valor)
{
    TElemento::SetDimension(Valor);
    // The outputs take the dimension the base now reports, not Valor itself.
    if (const TListaElementosDinamico* salidas = ElementosDeSalida())
        for (int i = 0; i < salidas->Count(); ++i)
            if (TElemento* salida = salidas->Get(i))
                salida->SetDimension(Dimension());
}

// Replaces the system with the one read from S, or puts the previous one back and returns false
// with S where it was. FComponenteFIS must not be null; both callers test it first.
bool TFisDinamico::LeerSistema(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    TDatosEnMemoria antes;
    try {
        // The current system is saved before S is touched, since a failed load may leave it half
        // replaced.
        if (!FComponenteFIS->Guardar(antes))
            return false;
        // The system also answers false when it took the record whole but some rule no longer
        // parses, which it keeps to be written back.
        if (FComponenteFIS->Cargar(S) || FComponenteFIS->RegistroLeidoEntero())
            return true;
    } catch (const std::exception&) {
    }
    try {
        antes.SetPosition(0);
        (void)FComponenteFIS->Cargar(antes);
    } catch (const std::exception&) {
    }
    S.SetPosition(inicio);
    return false;
}

bool TFisDinamico::Guardar(TDatosEnMemoria& S)
{
    // The system first, so that a failure leaves S as it was.
    TDatosEnMemoria sistema;
    try {
        if (!FComponenteFIS || !FComponenteFIS->Guardar(sistema))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Cargar reads in this same order: the element record, then the system.
    EscribirRegistroElemento(S);
    S.EscribirPuntero(sistema.Datos().data(), sistema.Size());
    return true;
}

bool TFisDinamico::Cargar(TDatosEnMemoria& S)
{
    const int64_t inicio = S.Position();
    TRegistroElemento comun;
    // The common record waits in a local until the system has loaded, so a failure in either
    // leaves the element's own fields unchanged.
    if (!LeerRegistroElemento(S, comun) || !FComponenteFIS || !LeerSistema(S)) {
        S.SetPosition(inicio);
        return false;
    }
    AplicarRegistroElemento(std::move(comun));
    // Runs after the record is applied because the outputs take their names and dimension from it.
    actualizar();
    return true;
}

// Holds the system alone, without the element record, which is the form LeerSistema expects.
// Returns null if it can't be written.
std::unique_ptr<TDatosEnMemoria> TFisDinamico::ObtenerPropiedadesActuales()
{
    auto s = std::make_unique<TDatosEnMemoria>();
    try {
        if (FComponenteFIS && FComponenteFIS->Guardar(*s))
            return s;
    } catch (const std::exception&) {
    }
    return nullptr;
}

bool TFisDinamico::CrearPropiedadesAnteriores()
{
    std::unique_ptr<TDatosEnMemoria> s = ObtenerPropiedadesActuales();
    // On failure the earlier snapshot stays in place.
    if (!s)
        return false;
    SetPropiedadesAnteriores(std::move(s));
    return true;
}

bool TFisDinamico::CargarPropiedadesAnteriores()
{
    const std::shared_ptr<TDatosEnMemoria>& instantanea = PropiedadesAnteriores();
    if (!instantanea || !FComponenteFIS)
        return false;
    // Rewinding lets the same snapshot be restored more than once.
    instantanea->SetPosition(0);
    if (!LeerSistema(*instantanea))
        return false;
    // The outputs follow the system restored, as they followed the one replaced.
    actualizar();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Output of a fuzzy-system element

TSalidaFisDinamico::TSalidaFisDinamico(const std::string& Nombre, const std::string& FisFuente)
    : TElemento(TTipoElemento::SalidaFis, Nombre), FFisDinamicoFuente(FisFuente)
{
}
