/*
 * Picks elements out of a project's list for a finder by walking it once in list order, and checks
 * that a found element is still listed. The vector returned holds plain pointers that stay the
 * list's, so they should be checked again with ElementoQueSigue after the list may have changed.
 */
#include "Editor/UReglasBuscar.h"

#include "Comunes/UElementosDinamicos.h"

#include <optional>

namespace {

std::optional<TTipoElemento> TipoDelFiltro(int IndiceTipo)
{
    // Entry n here must match caption n + 1 of kTiposBuscables: filter 5, "Tablas", reads
    // kTipos[4], Multiplicador. Reorder both together.
    static constexpr std::array<TTipoElemento, 9> kTipos = {
        TTipoElemento::Parametro, TTipoElemento::Nivel,     TTipoElemento::Flujo,
        TTipoElemento::Retardo,   TTipoElemento::Multiplicador, TTipoElemento::Auxiliar,
        TTipoElemento::Exogena,   TTipoElemento::Submodelo, TTipoElemento::Clon};
    if (IndiceTipo < 1 || IndiceTipo > static_cast<int>(kTipos.size()))
        return std::nullopt;
    return kTipos[static_cast<size_t>(IndiceTipo - 1)];
}

} // namespace

std::vector<TElemento*> ElementosBuscados(const TListaElementosDinamico& Lista, int IndiceTipo,
                                          bool SoloMalDefinidos)
{
    const std::optional<TTipoElemento> tipo = TipoDelFiltro(IndiceTipo);
    std::vector<TElemento*> r;
    for (int i = 0; i < Lista.Count(); ++i) {
        TElemento* e = Lista.Get(i);
        if (SoloMalDefinidos && e->ElemOk())
            continue;
        if (tipo && e->Tipo() != *tipo)
            continue;
        r.push_back(e);
    }
    return r;
}

std::string DescripcionBuscada(const TElemento& Elemento)
{
    return "Definicion:" + Elemento.Definicion() + "\r\nDescripcion:" + Elemento.Descripcion();
}

TElemento* ElementoQueSigue(const TListaElementosDinamico& Lista, const TElemento* Elemento)
{
    if (Elemento == nullptr)
        return nullptr;
    // Returning the list's own pointer turns the const argument into an editable element.
    const int i = Lista.IndexOf(Elemento);
    return i < 0 ? nullptr : Lista.Get(i);
}
