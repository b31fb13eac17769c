/*
 * Reads a control's stored opening in two passes, so that a damaged record leaves the control as
 * it was. LeerCabecera checks the place and name and notes where the name starts; AplicarCabecera
 * comes later and goes back to that spot.
 */
#include "Animador/UControlAnimBase.h"

#include "Comunes/UDatosMemoria.h"

TControlAnimBase::TControlAnimBase(IControlNombrado* Nombrador, const TDimensionesControl& Lugar)
    : FLugar(Lugar)
{
    FImplICustomAnim.SetControl(Nombrador ? Nombrador : &FNombrePropio);
}

TControlAnimBase::~TControlAnimBase() = default;

bool TControlAnimBase::GuardarCabecera(TDatosEnMemoria& S) const
{
    GuardarDimensionesControl(S, Lugar());
    return FImplICustomAnim.Guardar(S);
}

bool TControlAnimBase::LeerCabecera(TDatosEnMemoria& S, TCabeceraLeida& Cabecera) const
{
    if (!CargarDimensionesControl(S, Cabecera.Lugar))
        return false;
    Cabecera.InicioNombre = S.Position();
    // Read only to prove the string is whole and to move S past it; the text is dropped.
    std::string nombre;
    return S.LeerCadenaCompleta(nombre);
}

bool TControlAnimBase::AplicarCabecera(TDatosEnMemoria& S, const TCabeceraLeida& Cabecera)
{
    SetLugar(Cabecera.Lugar);
    const int64_t fin = S.Position();
    S.SetPosition(Cabecera.InicioNombre);
    const bool leido = FImplICustomAnim.Cargar(S);
    S.SetPosition(fin);
    return leido;
}
