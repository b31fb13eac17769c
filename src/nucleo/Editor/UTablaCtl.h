#pragma once

// The text of a table function and its preview, apart from any widget: the table editor reads
// and writes the text through these routines and plots the points they compute.
//
//   NAME "(" extrapolation "," xmin "," step "," y1 { "," yi } ")"
//
// NAME is INTLINEAL, INTPASO or INTSPLINE (any case of a to z), the extrapolation 0 cyclic,
// 1 zero outside, 2 the end values outside; point i (from 0) lies at xmin + i * step.

#include "Comunes/USpline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What could be read of a table text, in reading order: a text stops at its first fault and
/// keeps what came before it.
struct TTextoTabla {
    /// The name, when it is one of the three.
    std::optional<TMetodoInterpolacion> Interpolacion;
    std::optional<int32_t> Extrapolacion;
    std::optional<double> XMin;
    std::optional<double> Paso;
    /// The y values exactly as written ("1e-5" stays "1e-5").
    std::vector<std::string> Y;
    /// The whole text was read; only then is it the editor's definition.
    bool Completo = false;
};

/// Reads Texto. A text without "(" gives nothing; an extrapolation other than 0, 1 or 2, a
/// number that is no number, a missing ")" or anything after it stops the reading there.
TTextoTabla LeerTextoTabla(const std::string& Texto);

/// The text of a table: the y cells as they stand, the first always, then the following ones up
/// to the first blank cell; xmin and step in the formula language's number format.
std::string EscribirTextoTabla(TMetodoInterpolacion Interpolacion, int32_t Extrapolacion,
                               double XMin, double Paso, const std::vector<std::string>& CeldasY);

/// The x of point Indice (from 0), as the grid shows it.
std::string TextoXTabla(double XMin, double Paso, int32_t Indice);

/// The y values of the grid's cells for the preview: the last cell counts only when it is not
/// blank. Nothing when another cell is no number.
std::optional<std::vector<double>> ValoresCeldasY(const std::vector<std::string>& CeldasY);

/// One point of the preview line. Oculto: the segment that ends at this point is drawn in the
/// background colour (the risers of a step table).
struct TPuntoVistaTabla {
    double X = 0;
    double Y = 0;
    bool Oculto = false;
    friend bool operator==(const TPuntoVistaTabla&, const TPuntoVistaTabla&) = default;
};

/// The preview line of the table (ascending x): the points themselves (linear), the steps
/// (step: the last point's value is not shown) or the spline sampled every step / 10 and ending
/// exactly on the last point. A spline whose points do not rise (a step of 0) shows the points.
std::vector<TPuntoVistaTabla> PuntosVistaTabla(TMetodoInterpolacion Interpolacion, double XMin,
                                               double Paso, const std::vector<double>& Y);

/// The row (from 0) a right-button drag at (X, Y) edits among Cuenta points: the point whose x
/// is nearest X; with a step of 0, when every point shares its x, the one whose y is nearest Y.
/// -1 with no point.
int32_t FilaArrastreTabla(double X, double Y, double XMin, double Paso,
                          const std::vector<double>& ValoresY);
