/*
 * Builds model elements by kind and, through Crear, enters them in the lists of the project data
 * set on the factory. Crear asks NuevoNombreElemento for a name, builds the object and adds it, so
 * SetDatosProyecto must come first. ElementoDeTipo is the static half: it only builds, with the
 * name it is given, for readers that fill and store the element themselves, and Crear reuses it
 * for the kinds that need nothing but a name.
 */
#include "Comunes/UCreadorDinamico.h"

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UDatosProyectoTarvesino.h"

std::string TCreadorElementosDinamicos::NuevoNombreElemento(TTipoElemento Tipo)
{
    TListaElementosDinamico* lista = FDatosProyecto ? FDatosProyecto->ListaElementos() : nullptr;
    return lista ? lista->NuevoNombre(Tipo) : std::string(PrefijoNombreElemento(Tipo)) + "1";
}

TObjeto* TCreadorElementosDinamicos::Crear(TTipoElemento Tipo, int32_t, int32_t, TElemento* Origen)
{
    if (!FDatosProyecto)
        return nullptr;
    // Links go to a list of their own, so this branch neither needs the element list nor asks for
    // a name.
    if (Tipo == TTipoElemento::Informacion) {
        TListaLineaDinamico* lineas = FDatosProyecto->ListaLinea();
        if (!lineas)
            return nullptr;
        // The list takes only a connection with both ends: one made from its origin alone
        // is refused and freed.
        auto linea = std::make_unique<TLineaDinamico>(Origen);
        // Add gets the bare pointer while linea still owns the object: after a refusal the return
        // frees it. The release below must stay behind this test, or the link would be lost when
        // refused.
        if (lineas->Add(linea.get()) < 0)
            return nullptr;
        return linea.release();
    }
    TListaElementosDinamico* lista = FDatosProyecto->ListaElementos();
    if (!lista)
        return nullptr;
    std::unique_ptr<TElemento> e;
    switch (Tipo) {
    case TTipoElemento::Parametro:
    case TTipoElemento::Nivel:
    case TTipoElemento::Retardo:
    case TTipoElemento::Multiplicador:
    case TTipoElemento::Auxiliar:
    case TTipoElemento::Exogena:
    case TTipoElemento::Valor_Anterior:
    case TTipoElemento::FIS:
        e = ElementoDeTipo(int32_t(Tipo), NuevoNombreElemento(Tipo));
        break;
    // A flow needs Origen, which ElementoDeTipo has no parameter for, so it is built here.
    case TTipoElemento::Flujo:
    case TTipoElemento::FlujoOutRM:
        e = std::make_unique<TFlujoDinamico>(Origen, NuevoNombreElemento(Tipo));
        break;
    case TTipoElemento::RetardoMaterial:
        e = std::make_unique<TRetardoDinamico>(NuevoNombreElemento(Tipo));
        break;
    case TTipoElemento::Submodelo: {
        auto sub = std::make_unique<TSubmodeloDinamico>(NuevoNombreElemento(Tipo));
        // The submodel gets fresh inner project data before it is listed. ElementoDeTipo leaves
        // this out.
        sub->SetDatosProyecto(std::make_unique<TDatosProyectoTarvesino>());
        e = std::move(sub);
        break;
    }
    case TTipoElemento::Clon:
        e = std::make_unique<TClonDinamico>(Origen);
        break;
    // Returns before anything is added, so an unsupported kind leaves the list as it was.
    default:
        return nullptr;
    }
    TElemento* creado = e.release();
    lista->Add(creado);
    return creado;
}

// Tipo stays a plain number, so a value read from a stream can be passed unchecked: one that
// matches no case falls to the default. A link does too, as it is not an element of this list.
std::unique_ptr<TElemento> TCreadorElementosDinamicos::ElementoDeTipo(int32_t Tipo,
                                                                     const std::string& Nombre)
{
    switch (Tipo) {
    case int32_t(TTipoElemento::Parametro):
        return std::make_unique<TParametroDinamico>(Nombre);
    case int32_t(TTipoElemento::Nivel):
        return std::make_unique<TNivelDinamico>(Nombre);
    case int32_t(TTipoElemento::Flujo):
    case int32_t(TTipoElemento::FlujoOutRM):
        return std::make_unique<TFlujoDinamico>(nullptr, Nombre);
    case int32_t(TTipoElemento::Retardo):
    case int32_t(TTipoElemento::RetardoMaterial):
        return std::make_unique<TRetardoDinamico>(Nombre);
    case int32_t(TTipoElemento::Multiplicador):
        return std::make_unique<TMultiplicadorDinamico>(Nombre);
    case int32_t(TTipoElemento::Auxiliar):
        return std::make_unique<TAuxiliarDinamico>(Nombre);
    case int32_t(TTipoElemento::Exogena):
        return std::make_unique<TExogenaDinamico>(Nombre);
    case int32_t(TTipoElemento::Valor_Anterior):
        return std::make_unique<TValorAnteriorDinamico>(Nombre);
    case int32_t(TTipoElemento::Submodelo):
        return std::make_unique<TSubmodeloDinamico>(Nombre);
    // Nombre is ignored for a clone, which starts here without an original.
    case int32_t(TTipoElemento::Clon):
        return std::make_unique<TClonDinamico>(nullptr);
    case int32_t(TTipoElemento::FIS):
        return std::make_unique<TFisDinamico>(Nombre);
    default:
        return nullptr;
    }
}

TErrorFis TCreadorElementosDinamicos::ErrorTipoNoLeido(int32_t Tipo)
{
    std::string nombre = "tipo de elemento " + std::to_string(Tipo);
    // The range is tested before the cast, so the prefix is asked only for numbers below
    // kNumeroTiposElemento; others are reported by number alone. One closing underscore is
    // dropped: a prefix Nivel_ would be shown as (Nivel).
    if (Tipo >= 0 && Tipo < kNumeroTiposElemento) {
        std::string prefijo = PrefijoNombreElemento(TTipoElemento(Tipo));
        if (!prefijo.empty() && prefijo.back() == '_')
            prefijo.pop_back();
        nombre += " (" + prefijo + ")";
    }
    return TErrorFis(1015, nombre);
}
