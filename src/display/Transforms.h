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

}  // namespace kelmo::display
