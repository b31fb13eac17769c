#pragma once

// The lookups of a table function: an input value through a table of equally spaced points.
// Free routines over the table data; they keep no state, so any thread may call them on a table
// nobody changes meanwhile.
//
// Every routine raises TErrorFis (with the text of the arithmetic error) when the value cannot
// be had: a span or a step of 0, a NaN, a position beyond the range of the integers, a result
// that is not a finite number. It never answers a number it could not compute.

class TDataTabla;

/// x folded into the table's span [x0, x0 + (n - 1) h): one span after x0 is x0 again. A table
/// of one point has no span and fails.
double InterpolarPeriodico(const TDataTabla& Tabla, double x);

/// Linear interpolation between the two points around x (INTLINEAL). An empty table gives 0.
/// With method 0 x is folded into the table first; otherwise x outside the table gives the
/// table's value outside (Extrapolacion).
double InterpolarLineal(const TDataTabla& Tabla, double x);

/// Each point's value holds until the next point (INTPASO); an x on a point, within the last
/// bits, takes that point's value. Empty table and x outside as for InterpolarLineal.
double InterpolarPaso(const TDataTabla& Tabla, double x);

/// The table's natural cubic spline at x (INTSPLINE), its coefficients computed beforehand
/// (SetCoefSpline). With method 0 x is folded first; otherwise the spline applies the method
/// outside the table. An empty table gives 0; a table with points and no spline computed is a
/// programming error (TErrorProgramacion).
double InterpolarSpline(const TDataTabla& Tabla, double x);
