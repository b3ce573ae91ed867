#include "display/Transforms.h"

#include <cmath>
#include <numbers>

namespace kelmo::display {

namespace {

constexpr double NoPlace = std::numeric_limits<double>::quiet_NaN();

// Nearest integer, halves away from zero, when it fits in 16 bits; otherwise (and for a
// NaN or an infinity, as an empty range or a log of zero gives) a place outside the box.
int ToCoordinate(double t) {
  if (!std::isfinite(t)) return OutsideCoordinate;
  const double rounded = std::round(t);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return OutsideCoordinate;
  return static_cast<int>(rounded);
}

// A real place, when it has one within the 16-bit range; NaN otherwise.
double ToPlace(double t) { return std::isfinite(t) && t >= -32768.0 && t <= 32767.0 ? t : NoPlace; }

// length times the fraction of the way from min to max, in the log of the values. The
// product comes before the division: the logarithms are inexact, and the other order
// turns a true half pixel (0.1 on a 0.01 to 100 axis) into one just below it.
double LogScaled(double length, double v, double min, double max) {
  if (!(v > 0 && min > 0 && max > 0)) return NoPlace;
  const double lower = Log10(min);
  return length * (Log10(v) - lower) / (Log10(max) - lower);
}

}  // namespace

double Log10(double v) { return std::log(v) / std::numbers::ln10; }

AxisPlace PlaceLinearX(double v, double min, double max) {
  if (!(max != min)) return {};
  const double t = 50.0 + 550.0 * (v - min) / (max - min);
  if (std::isnan(t)) return {};
  // The only limited transform: an abscissa far beyond the range lands at 32767.
  return {t < 32767.0 ? t : 32767.0};
}

AxisPlace PlaceLogX(double v, double min, double max) {
  return {50.0 + LogScaled(550.0, v, min, max)};
}

AxisPlace PlaceRootX(double v, double min, double max) {
  const double width = std::sqrt(max) - min;
  if (!(width != 0)) return {};
  return {50.0 + 550.0 * (std::sqrt(v) - min) / width};
}

AxisPlace PlaceLinearY(double v, double min, double max) {
  if (!(max != min)) return {};
  return {14.0 + 286.0 * (v - min) / (max - min)};
}

AxisPlace PlaceLogY(double v, double min, double max) {
  return {14.0 + LogScaled(286.0, v, min, max), true};
}

int Rounded(AxisPlace place) {
  const int along = ToCoordinate(place.Along);
  if (along == OutsideCoordinate || !place.Turned) return along;
  const int turned = LogYTurn - along;
  return turned <= 32767 ? turned : OutsideCoordinate;
}

double Unrounded(AxisPlace place) {
  const double along = ToPlace(place.Along);
  return place.Turned ? ToPlace(LogYTurn - along) : along;
}

PlotPlace PlaceOnPlot(model::GraphType graphType, double x, double y, const PlotRange& r) {
  switch (graphType) {
    case model::Linear: return {PlaceLinearX(x, r.XMin, r.XMax), PlaceLinearY(y, r.YMin, r.YMax)};
    case model::Semilog: return {PlaceLogX(x, r.XMin, r.XMax), PlaceLinearY(y, r.YMin, r.YMax)};
    case model::LogLog: return {PlaceLogX(x, r.XMin, r.XMax), PlaceLogY(y, r.YMin, r.YMax)};
    case model::Root: return {PlaceRootX(x, r.XMin, r.XMax), PlaceLinearY(y, r.YMin, r.YMax)};
  }
  return {};
}

Pixel Rounded(const PlotPlace& place) { return {Rounded(place.X), Rounded(place.Y)}; }

bool InsideBox(const Pixel& p) {
  return p.X >= BoxLeft && p.X <= BoxRight && p.Y >= BoxTop && p.Y <= BoxBottom;
}

int LinearX(double v, double min, double max) { return Rounded(PlaceLinearX(v, min, max)); }
int LogX(double v, double min, double max) { return Rounded(PlaceLogX(v, min, max)); }
int RootX(double v, double min, double max) { return Rounded(PlaceRootX(v, min, max)); }
int LinearY(double v, double min, double max) { return Rounded(PlaceLinearY(v, min, max)); }
int LogY(double v, double min, double max) { return Rounded(PlaceLogY(v, min, max)); }

double LinearXUnrounded(double v, double min, double max) {
  return Unrounded(PlaceLinearX(v, min, max));
}
double LogXUnrounded(double v, double min, double max) { return Unrounded(PlaceLogX(v, min, max)); }
double RootXUnrounded(double v, double min, double max) {
  return Unrounded(PlaceRootX(v, min, max));
}
double LinearYUnrounded(double v, double min, double max) {
  return Unrounded(PlaceLinearY(v, min, max));
}
double LogYUnrounded(double v, double min, double max) { return Unrounded(PlaceLogY(v, min, max)); }

}  // namespace kelmo::display
