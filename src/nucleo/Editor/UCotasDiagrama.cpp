/*
 * Tells whether bounds gathered earlier still hold, by comparing the state stored with them
 * against one taken now. Both come from EstadoListas, so a change it does not record goes
 * unnoticed.
 */
#include "Editor/UCotasDiagrama.h"

#include "Comunes/UElementoAlmacenar.h"
#include "Comunes/UElementosDinamicos.h"
#include "Editor/UPropiedadesGraficas.h"

TEstadoListas EstadoListas(const TLista* Elementos, const TLista* Lineas)
{
    // The values follow the member order of TEstadoListas; a null list gives zero count and
    // version.
    return {Elementos,
            Lineas,
            Elementos ? Elementos->Count() : 0,
            Lineas ? Lineas->Count() : 0,
            Elementos ? Elementos->Version() : 0,
            Lineas ? Lineas->Version() : 0,
            VersionDibujo(),
            VersionNombres()};
}

const TCotasDiagrama::TCotas* TCotasDiagrama::CotasVigentes(const TLista* Elementos,
                                                            const TLista* Lineas,
                                                            int32_t AnchoCaracter,
                                                            int32_t AltoTexto) const
{
    const bool vigentes = Cotas.Validas && Cotas.AnchoCaracter == AnchoCaracter &&
                          Cotas.AltoTexto == AltoTexto &&
                          Cotas.Estado == EstadoListas(Elementos, Lineas);
    // The pointer refers to this object's own table, so gathering again changes what it shows.
    return vigentes ? &Cotas : nullptr;
}
