#pragma once

#include "Comunes/UDatosProyecto.h"
#include "Comunes/UElementosDinamicos.h"

#include <array>
#include <cstdint>
#include <string>

class TListaElementosDinamico;

// The rules behind the administration, protection and statistics dialogs; the dialogs only move
// text and check marks in and out.

/// What the protection dialog holds in its password field until it is typed in: ten "*", which
/// no confirmation of at most 8 characters matches, so the password must be typed again.
inline constexpr const char* kContrasenaMostrada = "**********";

/// The protection dialog's check: 0 when the password and its confirmation are the same text
/// (both empty means no password), 1035 when they differ, 1054 (with the extra text
/// TextoContrasenaNoAdmitida) for a password that would protect nothing.
int ErrorEnContrasenas(const std::string& Contrasena, const std::string& Confirmacion);

/// The protection the protection dialog hands back: the three restrictions, and a password field
/// of ten zero bytes overwritten from the start by the plain text (its first ten characters);
/// the project data encodes it when it stores the record.
TProteccion ProteccionConfirmada(const std::string& Contrasena, bool Ver, bool Escritura,
                                 bool CrearAnimadores);

/// The number of elements of each kind, indexed by the kind's ordinal; all zero without a list.
using TCuentaPorTipo = std::array<int32_t, kNumeroTiposElemento>;
TCuentaPorTipo ContarPorTipo(const TListaElementosDinamico* Lista);

/// A stored multi-line text as an editor shows it: CR LF and a lone CR end a line as LF does.
std::string FinesDeLineaLF(const std::string& Texto);
/// An editor's text as it is stored: every line end (LF, CR LF or a lone CR) becomes CR LF, as
/// files have always held it.
std::string FinesDeLineaCRLF(const std::string& Texto);
