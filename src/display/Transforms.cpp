#include "display/Transforms.h"

#include <cmath>
#include <numbers>

namespace kelmo::display {

namespace {

// Nearest integer, halves away from zero, when it fits in 16 bits; otherwise (and for a
// NaN or an infinity, as an empty range or a log of zero gives) a place outside the box.
int ToCoordinate(double t) {
  if (!std::isfinite(t)) return OutsideCoordinate;
  const double rounded = std::round(t);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return OutsideCoordinate;
  return static_cast<int>(rounded);
}

// length times the fraction of the way from min to max, in the log of the values. The
// product comes before the division: the logarithms are inexact, and the other order
// turns a true half pixel (0.1 on a 0.01 to 100 axis) into one just below it.
double LogScaled(double length, double v, double min, double max) {
  if (!(v > 0 && min > 0 && max > 0)) return std::nan("");
  const double lower = Log10(min);
  return length * (Log10(v) - lower) / (Log10(max) - lower);
}

// A real place, when it has one within the 16-bit range; NaN otherwise.
double ToPlace(double t) {
  return std::isfinite(t) && t >= -32768.0 && t <= 32767.0 ? t : std::nan("");
}

}  // namespace

double Log10(double v) { return std::log(v) / std::numbers::ln10; }

int LinearX(double v, double min, double max) {
  if (!(max != min)) return OutsideCoordinate;
  const double t = 50.0 + 550.0 * (v - min) / (max - min);
  if (std::isnan(t)) return OutsideCoordinate;
  // The only limited transform: an abscissa far beyond the range lands at 32767.
  if (t < 32767.0) return ToCoordinate(t);
  return 32767;
}

int LogX(double v, double min, double max) {
  return ToCoordinate(50.0 + LogScaled(550.0, v, min, max));
}

int RootX(double v, double min, double max) {
  // min is already on the root scale; every caller passes 0.
  const double width = std::sqrt(max) - min;
  if (!(width != 0)) return OutsideCoordinate;
  return ToCoordinate(50.0 + 550.0 * (std::sqrt(v) - min) / width);
}

int LinearY(double v, double min, double max) {
  if (!(max != min)) return OutsideCoordinate;
  return ToCoordinate(14.0 + 286.0 * (v - min) / (max - min));
}

int LogY(double v, double min, double max) {
  // Rounded before it is turned upside down, so that the bottom edge is 300 exactly.
  const int fromTop = ToCoordinate(14.0 + LogScaled(286.0, v, min, max));
  if (fromTop == OutsideCoordinate) return OutsideCoordinate;
  const int y = 314 - fromTop;
  return y <= 32767 ? y : OutsideCoordinate;
}

double LinearXUnrounded(double v, double min, double max) {
  if (!(max != min)) return std::nan("");
  const double t = 50.0 + 550.0 * (v - min) / (max - min);
  if (std::isnan(t)) return t;
  return t < 32767.0 ? ToPlace(t) : 32767.0;
}

double LogXUnrounded(double v, double min, double max) {
  return ToPlace(50.0 + LogScaled(550.0, v, min, max));
}

double RootXUnrounded(double v, double min, double max) {
  const double width = std::sqrt(max) - min;
  if (!(width != 0)) return std::nan("");
  return ToPlace(50.0 + 550.0 * (std::sqrt(v) - min) / width);
}

double LinearYUnrounded(double v, double min, double max) {
  if (!(max != min)) return std::nan("");
  return ToPlace(14.0 + 286.0 * (v - min) / (max - min));
}

double LogYUnrounded(double v, double min, double max) {
  return ToPlace(314.0 - ToPlace(14.0 + LogScaled(286.0, v, min, max)));
}

}  // namespace kelmo::display
