#pragma once
// The (abscissa, drawdown) pairs of the computed curve and of the observed data,
// independent of the file they came from.

#include <array>

namespace kelmo::model {

struct CurvePoint {
  double Abscissa = 0;  // days, or metres on a distance curve
  double Drawdown = 0;  // metres
};
using ObservedPoint = CurvePoint;

constexpr int TableSize = 200;
// Slots 1 to 200 are used; slot 0 is unused so the indices read as the program counts.
using CurveTable = std::array<CurvePoint, TableSize + 1>;
using ObservedSet = std::array<ObservedPoint, TableSize + 1>;

}  // namespace kelmo::model
