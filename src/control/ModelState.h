#pragma once
// The program-wide model state: every setting, the observed data and the last computed
// curve. Program control owns the one value of it and hands it by reference to what
// needs it; a test builds a fresh one per case.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "datafiles/CurvePoint.h"
#include "display/Layout.h"
#include "display/MenuBar.h"
#include "solutions/Parameters.h"

namespace kelmo::control {

using display::KeyCode;
using display::KeySet;

// The key codes the graph understands: a character, or 128 plus the scan code.
namespace key {
constexpr KeyCode Enter = 13, Esc = 27, Redraw = 49, TimeOrDistance = 50, Solution = 51,
                  Scale = 52, PointsCount = 53, Adjustment = 54, WriteData = 55, Up = 200,
                  Left = 203, Right = 205, Down = 208;
}  // namespace key

// Defaults that the parameter file starts from, whether or not it can be read.
namespace defaults {
// Slot 0 (the last observed time) starts at 0; slots 1 to 9 are Trans (m2/day),
// Storage, DischRate (m3/day), PiezDist (m), Time (days), LeakCoef (m), BoundDist (m),
// Width (m) and TransB (m2/day).
inline constexpr solutions::ParamSet Params = {0, 60, 0.05, 200, 20, 50, 10, 100, 100, 10};
constexpr std::uint8_t SolutionType = solutions::Theis;
constexpr std::uint8_t GraphType = display::Semilog;
constexpr bool DistanceMode = false;
constexpr double StartTime = 0.000694444;  // days: about one minute
constexpr double StartDistance = 1;        // metres
constexpr std::int16_t PointsCount = 75;
}  // namespace defaults

// The most curve samples; the parameter file's count is capped here.
constexpr int MaxPointsCount = display::MaxCurvePoints;

struct ModelState {
  // Slot 0: time of the last observed point (0 without observed data); slots 1 to 9
  // the aquifer and well parameters.
  solutions::ParamSet ParamSet = defaults::Params;
  std::uint8_t SolutionType = defaults::SolutionType;  // 0 Theis to 6 SemiboundedStrip
  std::uint8_t GraphType = defaults::GraphType;        // 0 Linear to 3 Root
  bool DistanceMode = defaults::DistanceMode;          // true: drawdown against distance
  double StartTime = defaults::StartTime;
  double StartDistance = defaults::StartDistance;
  std::int16_t PointsCount = defaults::PointsCount;  // never above MaxPointsCount
  double StepRatio = std::sqrt(std::sqrt(2.0));     // ratio of successive sample times
  double AdjustFactor = std::sqrt(2.0);             // Up multiplies, Down divides by it
  std::uint8_t SelectedParam = 1;                   // 1 to 9
  std::string DisplayFileName;                      // up to 255 characters
  bool ShowObserved = false;
  std::int16_t ObservedCount = 0;
  datafiles::ObservedSet ObservedSet{};  // slots 1 to ObservedCount
  datafiles::CurveTable CurveTable{};    // slots 1 to PointsCount: the last curve
  double XStart = 0, XEnd = 0, YTop = 0;
  display::PlotRange PlotRange;
  bool GraphicsOpen = false;
  // The key of the previous pass of the curve loop; none before the first key.
  std::optional<KeyCode> LastKey;
};

}  // namespace kelmo::control
