#pragma once

#include "Comunes/UCreadorDinamico.h"
#include "Comunes/UElementosDinamicos.h"
#include "Editor/UElementosGraficos.h"

#include <cstdint>
#include <string>

class TDatosProyecto;
class TObjeto;

/// How far up and left of the clicked point the factory puts the corner of an icon of Tipo
/// (its icon then sits under the pointer); (0, 0) for a flow and for kinds not made by a click.
TPunto DesplazamientoCreacion(TTipoElemento Tipo);

/// The editor's factory: a new element of a kind, placed so that its icon sits under the
/// clicked point, added to the project's lists.
class TCreadorElementos : public TCreadorElementosDinamicos {
public:
    const TPropiedadesSector& PropiedadesSector() const { return FPropiedadesSector; }
    void SetPropiedadesSector(const TPropiedadesSector& Valor) { FPropiedadesSector = Valor; }
    /// The number of the next sector's name.
    int32_t ContadorSectores = 1;

    /// "Sector_n" (the counter then grows) for a sector, the element list's next free name of
    /// the kind otherwise.
    std::string NuevoNombreElemento(TTipoElemento Tipo) override;
    /// The element of kind Tipo clicked at (X, Y) (model pixels), Origen the element a flow
    /// starts from; added to its list, which may rename it and move it off a taken corner.
    /// nullptr for a kind made elsewhere (links) or whose list is missing.
    TObjeto* Crear(TTipoElemento Tipo, int32_t X, int32_t Y, TElemento* Origen) override;
    /// Takes the object, without freeing it, out of whichever list holds it.
    void SacarDeLista(TObjeto* Elemento);

private:
    /// nullptr without an original or for a kind never copied (submodels, clones, sectors,
    /// links, clouds).
    TObjeto* CrearClon(int32_t X, int32_t Y, TElemento* Origen);
    /// The delay at (X, Y) and its output flow, which ends in a cloud 125 right and 15 down.
    TObjeto* CrearRetardoMaterial(int32_t X, int32_t Y);

    TPropiedadesSector FPropiedadesSector;
};
