#pragma once

#include "Comunes/UElementosDinamicos.h"

#include <cstdint>
#include <string>
#include <vector>

class TListaFI;
class TListaFunciones;

/// The element dialog's rules, with no widget: what each kind shows, the related elements and
/// the function list.

/// The kinds whose definition is not typed: a submodel, a fuzzy system and a material delay's
/// outflow.
bool DefinicionNoEditable(TTipoElemento Tipo);

/// Which controls the element dialog shows and enables for an element.
struct TVistaElemento {
    int32_t CodigoAceptar = 1091;  // message text of the accept button: 1091 or 1093
    bool CancelarVisible = true;
    bool EstablecerVisible = true;
    bool DefinicionHabilitada = true;
    bool VectorVisible = true;
    bool VectorHabilitado = true;
    bool UnidadesHabilitadas = true;  // also the description, the tree and the function list
    bool SubModeloVisible = false;
    bool FisVisible = false;
    bool TablaHabilitada = false;
    bool TablaVisible = true;
    bool ModoTablaVisible = false;
    TModoDefinicion Modo = TModoDefinicion::md_Funcion;  // for an exogenous variable
};
TVistaElemento VistaDeElemento(const TElemento& Elemento);

/// A node of the related-elements tree. Elemento is borrowed; nullptr for the inner elements
/// of the edited submodel.
struct TNodoRelacionado {
    std::string Nombre;
    TElemento* Elemento = nullptr;
    std::vector<TNodoRelacionado> Hijos;
};
/// For a submodel, its inner elements; for any other kind, the origin of every incoming
/// connection, a clone standing for its original, with the inner elements of a loaded submodel
/// and the outputs of an element with several outputs as children.
std::vector<TNodoRelacionado> ElementosRelacionados(const TElemento& Elemento);
/// Whether a click on the node inserts its name into the edited element's definition.
bool InsertaRelacionado(const TElemento& Editado, const TNodoRelacionado& Nodo);

/// An entry of the function list: the name shown and its running index (built-ins first).
struct TEntradaFuncion {
    std::string Nombre;
    int32_t Indice = 0;
};
/// Every built-in (its name cut to 16 characters), then every user function, sorted by name
/// ignoring the case of a-z; entries of the same name keep that order.
std::vector<TEntradaFuncion> FuncionesOrdenadas(const TListaFI& Internas,
                                                const TListaFunciones& Usuario);
/// What choosing the entry of index Indice inserts: the name and the argument hint; empty for
/// an index that names nothing.
std::string TextoFuncion(int32_t Indice, const TListaFI& Internas, const TListaFunciones& Usuario);

/// The definition without leading and trailing blanks and control characters.
std::string RecortarDefinicion(const std::string& Texto);

/// The question asked before switching element with edits not applied.
std::string PreguntaSalvarCambios(const TElemento& Elemento);

/// The note shown when text typed into a dialog held characters that model text cannot hold,
/// in the current language.
std::string AvisoCaracteresReemplazados();

/// Why a fuzzy element that did not check is not valid, in the current language: what its
/// system lacks given the elements linked into it, or, lacking nothing, that the linked
/// elements must be valid. "" for any other kind.
std::string MotivoFisInvalido(const TElemento& Elemento);
