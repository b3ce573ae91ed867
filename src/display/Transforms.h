#pragma once
// Value to pixel transforms of the four plot scales, rounding halves away from zero.
// A value with no defined position (a non-positive value on a log axis, an empty
// range, a NaN, a result beyond 16 bits) gives a coordinate outside the plot box.

namespace kelmo::display {

// Where a value with no pixel position is placed: left of and above the plot box.
constexpr int OutsideCoordinate = -32768;

double Log10(double v);
int LinearX(double v, double min, double max);
int LogX(double v, double min, double max);
int RootX(double v, double min, double max);
int LinearY(double v, double min, double max);
int LogY(double v, double min, double max);

// The same places before rounding, for drawing at print size: the same formulas in
// reals, LinearX with its 32767 limit, LogY turned upside down about 314 unrounded. NaN
// for a value with no place, and for a place beyond the 16-bit range the rounded forms
// keep to.
double LinearXUnrounded(double v, double min, double max);
double LogXUnrounded(double v, double min, double max);
double RootXUnrounded(double v, double min, double max);
double LinearYUnrounded(double v, double min, double max);
double LogYUnrounded(double v, double min, double max);

}  // namespace kelmo::display
