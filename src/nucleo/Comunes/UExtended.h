#pragma once

#include <array>
#include <cstdint>

/// The 10-byte extended real of the stored formats: 64-bit significand with explicit integer
/// bit, then sign and 15-bit exponent biased by 16383, little-endian.
using TBytesExtended = std::array<uint8_t, 10>;

/// Exact: every double has an extended twin.
TBytesExtended CodificarExtended(double Valor);

/// Rounded to nearest, ties to even; beyond double's range gives an infinity, below it a zero
/// of the same sign; a NaN stays a NaN.
double DecodificarExtended(const TBytesExtended& Bytes);
