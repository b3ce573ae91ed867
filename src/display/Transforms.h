#pragma once
// Value to pixel transforms of the four plot scales. A value's place on an axis is worked
// out once, unrounded; rounding it to a pixel (halves away from zero) is a separate step,
// so that the screen's markers and the figure place a value by the same reckoning. A value
// with no defined position (a non-positive value on a log axis, an empty range, a NaN, a
// result beyond 16 bits) gives a coordinate outside the plot box.

#include <limits>

#include "display/Layout.h"
#include "model/Scale.h"

namespace kelmo::display {

// Where a value with no pixel position is placed: left of and above the plot box.
constexpr int OutsideCoordinate = -32768;

// The row about which the log drawdown axis is turned upside down.
constexpr int LogYTurn = 314;

// A value's place along one axis before rounding. Along is measured as the scale measures
// it: across from column 0, or down from row 0, except on the log drawdown axis, which
// measures down and is then turned about LogYTurn. That axis is rounded before it is
// turned, so that its bottom edge is 300 exactly whichever way a half pixel falls. NaN:
// no place.
struct AxisPlace {
  double Along = std::numeric_limits<double>::quiet_NaN();
  bool Turned = false;
};

AxisPlace PlaceLinearX(double v, double min, double max);
AxisPlace PlaceLogX(double v, double min, double max);
// min is already on the root scale; every caller passes 0.
AxisPlace PlaceRootX(double v, double min, double max);
AxisPlace PlaceLinearY(double v, double min, double max);
AxisPlace PlaceLogY(double v, double min, double max);

// The pixel of a place: OutsideCoordinate when it has none or lies beyond 16 bits.
int Rounded(AxisPlace place);
// The real coordinate of a place, for drawing at print size: NaN when it has none or lies
// beyond the 16-bit range the pixels keep to.
double Unrounded(AxisPlace place);

// A pair of values on the plot of a scale: the abscissa across, the drawdown down. An
// unknown scale places nothing.
struct PlotPlace {
  AxisPlace X, Y;
};
PlotPlace PlaceOnPlot(model::GraphType graphType, double x, double y, const PlotRange& range);

struct Pixel {
  int X = OutsideCoordinate, Y = OutsideCoordinate;
};
Pixel Rounded(const PlotPlace& place);

bool InsideBox(const Pixel& p);

double Log10(double v);
// One axis placed and rounded.
int LinearX(double v, double min, double max);
int LogX(double v, double min, double max);
int RootX(double v, double min, double max);
int LinearY(double v, double min, double max);
int LogY(double v, double min, double max);

// One axis placed, unrounded.
double LinearXUnrounded(double v, double min, double max);
double LogXUnrounded(double v, double min, double max);
double RootXUnrounded(double v, double min, double max);
double LinearYUnrounded(double v, double min, double max);
double LogYUnrounded(double v, double min, double max);

}  // namespace kelmo::display
