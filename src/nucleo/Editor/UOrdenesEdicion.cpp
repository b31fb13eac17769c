#include "Editor/UOrdenesEdicion.h"

#include "Comunes/UEscenarios.h"
#include "Editor/UCreadorGrafico.h"

TOrdenCreacion::TOrdenCreacion(TCreadorElementos* Creador, TTipoElemento Tipo, TPunto Posicion)
    : FCreadorElementos(Creador), FTipo(Tipo), FPosicion(Posicion)
{
}
TOrdenCreacion::~TOrdenCreacion() = default;
void TOrdenCreacion::EjecutarOrden() {}
void TOrdenCreacion::DeshacerOrden() {}

TOrdenCambiarNombre::TOrdenCambiarNombre(TElemento* Elemento, const std::string& NuevoNombre)
    : FElemento(Elemento), FAnteriorNombre(Elemento ? Elemento->Identificador() : std::string()),
      FNuevoNombre(NuevoNombre)
{
}
void TOrdenCambiarNombre::EjecutarOrden() {}
void TOrdenCambiarNombre::DeshacerOrden() {}
void TOrdenCambiarNombre::Renombrar(const std::string&) {}

TOrdenCambiarFormato::TOrdenCambiarFormato(const TListaElementosOrden&,
                                           const TFormatoElementos& Formato)
    : FNuevasPropiedades(Formato)
{
}
void TOrdenCambiarFormato::EjecutarOrden() {}
void TOrdenCambiarFormato::DeshacerOrden() {}

TOrdenEliminar::TOrdenEliminar() = default;
TOrdenEliminar::~TOrdenEliminar() = default;
void TOrdenEliminar::EjecutarOrden() {}
void TOrdenEliminar::DeshacerOrden() {}

TOrdenMover::TOrdenMover(const TListaElementosOrden& Elementos, int32_t CuantoX, int32_t CuantoY)
    : FElementos(Elementos), FCuantoX(CuantoX), FCuantoY(CuantoY)
{
}
void TOrdenMover::EjecutarOrden() {}
void TOrdenMover::DeshacerOrden() {}

TOrdenCambiarPropiedades::TOrdenCambiarPropiedades(TElemento* Elemento,
                                                   const TPropiedadesElementos& Propiedades,
                                                   TEscenario* EscenarioActual,
                                                   TListaElementosDinamico* ListaElementos,
                                                   TListaEscenarios* Escenarios)
    : FElemento(Elemento), FListaElementos(ListaElementos), FListaEscenarios(Escenarios),
      FEscenario(EscenarioActual ? EscenarioActual->Nombre() : std::string()),
      FPropiedadesNuevas(Propiedades)
{
}
void TOrdenCambiarPropiedades::EjecutarOrden() {}
void TOrdenCambiarPropiedades::DeshacerOrden() {}
bool TOrdenCambiarPropiedades::VerificarNombresSubmodelo(TSubmodeloDinamico&) const { return true; }
void TOrdenCambiarPropiedades::CargarSubmodelo(TSubmodeloDinamico&) {}
void TOrdenCambiarPropiedades::EscribirEnEscenario() {}

TOrdenCambiarPropiedadesElementoConVariasSalidas::TOrdenCambiarPropiedadesElementoConVariasSalidas(
    TElementoDinamicoConVariasSalidas* Elemento, const TPropiedadesElementos& Propiedades,
    TEscenario* EscenarioActual, TListaElementosDinamico* ListaElementos,
    TListaEscenarios* Escenarios)
    : TOrdenCambiarPropiedades(Elemento, Propiedades, EscenarioActual, ListaElementos, Escenarios),
      FElementoConVariasSalidas(Elemento)
{
}
void TOrdenCambiarPropiedadesElementoConVariasSalidas::EjecutarOrden() {}
void TOrdenCambiarPropiedadesElementoConVariasSalidas::DeshacerOrden() {}
