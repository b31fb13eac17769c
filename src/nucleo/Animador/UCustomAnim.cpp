/*
 * Implements the naming, storage and lookup helpers that animated controls share. TCustomAnim
 * keeps no name itself: it asks the control for it and passes new ones on, so saving and loading
 * go through the control too.
 */
#include "Animador/UCustomAnim.h"

#include "Comunes/UDatosMemoria.h"
#include "Comunes/UErrorProgramacion.h"
#include "Comunes/UUtilidades.h"
#include "Motor/UElementosEvaluacionBase.h"

std::string NomItemMenuPropiedades(uint8_t Item, const char* Control)
{
    switch (Item) {
    case 0:
        return Control;
    case 1:
        // The escape is the single Latin-1 byte for the accented o; it ends at the n, which is not
        // a hex digit.
        return "Prop. Animaci\xF3n";
    default:
        return {};
    }
}

void EjecutarItemMenuPropiedades(ICustomAnim& Control, uint8_t Item)
{
    if (Item == 0)
        Control.MostrarPropiedadesControl();
    else if (Item == 1)
        Control.MostrarPropiedadesAnimacion();
}

std::string TCustomAnim::Nombre() const
{
    return FControl ? FControl->NombreComponente() : std::string();
}

void TCustomAnim::SetNombre(const std::string& Value)
{
    Asegurar(FControl != nullptr, "Primero debe asignar un control");
    if (!FControl->PonerNombreComponente(Value))
        MostrarError(1016, "");
}

bool TCustomAnim::Guardar(TDatosEnMemoria& S) const
{
    Asegurar(FControl != nullptr, "Promero asigne unControl a la interface");
    S.EscribirCadena(FControl->NombreComponente());
    return true;
}

bool TCustomAnim::Cargar(TDatosEnMemoria& S)
{
    std::string nombre;
    if (!S.LeerCadenaCompleta(nombre))
        return false;
    // A refused name shows its message and the load still succeeds, because the string was whole
    // and S has moved past it.
    SetNombre(nombre);
    return true;
}

void TCustomAnim::Cambiar()
{
    if (!FOnMensaje)
        return;
    TMensaje m = CrearMensaje(5, 2, 0, this);
    FOnMensaje(m);
}

void GuardarDimensionesControl(TDatosEnMemoria& S, const TDimensionesControl& D)
{
    S.EscribirPuntero(&D.Align, 1);
    S.EscribirEntero(D.Left);
    S.EscribirEntero(D.Top);
    S.EscribirEntero(D.Width);
    S.EscribirEntero(D.Height);
}

bool CargarDimensionesControl(TDatosEnMemoria& S, TDimensionesControl& D)
{
    // The 17 bytes are one for Align and four 4-byte integers. Checking them together first means
    // D is never half filled.
    if (S.BytesRestantes() < TDimensionesControl::kBytes)
        return false;
    S.LeerPuntero(&D.Align, 1);
    D.Left = S.LeerEntero();
    D.Top = S.LeerEntero();
    D.Width = S.LeerEntero();
    D.Height = S.LeerEntero();
    return true;
}

int IndiceElementoPorNombre(const std::string& Nombre, const TCustomListaElementosEvaluacion& Lista)
{
    // Only the sought name is converted: "x1" finds an element held as "X1".
    const std::string buscado = MayusculasAZ(Nombre);
    for (int i = 0; i < Lista.Count(); ++i)
        if (Lista.Get(i)->Nombre() == buscado)
            return i;
    return -1;
}

bool LeerValorCorrida(const TCustomListaElementosEvaluacion* Lista, const TPuntoGuardado* Punto,
                      int Indice, int32_t Posicion, double& Valor)
{
    // While a kept point is shown its answer is final, even when false; falling back to Lista
    // would mix in values from another moment of the run.
    if (Punto)
        return Punto->Valor(Indice, Posicion, Valor);
    if (Lista == nullptr || Indice < 0 || Indice >= Lista->Count())
        return false;
    const TCustomElementoEvaluacion* e = Lista->Get(Indice);
    // Components count from 0, so an element of dimension 3 accepts 0 to 2. On false, Valor keeps
    // what the caller had in it.
    if (Posicion < 0 || Posicion >= e->Dimension())
        return false;
    Valor = e->Valor(Posicion);
    return true;
}
