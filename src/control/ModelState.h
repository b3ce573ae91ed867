#pragma once
// The program-wide model state: every setting, the observed data and the last computed
// curve. Program control owns the one value of it and hands it by reference to what
// needs it; a test builds a fresh one per case.

#include <cmath>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/CurvePoint.h"
#include "model/Observation.h"
#include "display/Band.h"
#include "display/Layout.h"
#include "fit/Fit.h"
#include "model/Keys.h"
#include "model/Parameters.h"
#include "model/Scale.h"
#include "model/Solution.h"

namespace kelmo::control {

// One observation well: its name, its distance from the pumped well and its observed
// drawdowns (at most TableSize of them).
struct ObservationWell {
  std::string Name;
  double Distance = 0;  // m
  std::vector<model::Observation> Points;
};

using model::KeyCode;
using model::KeySet;
namespace key = model::key;

// Defaults that the parameter file starts from, whether or not it can be read.
namespace defaults {
inline constexpr model::ParamSet Params = model::DefaultParams;
constexpr model::SolutionType SolutionType = model::Theis;
constexpr model::GraphType GraphType = model::Semilog;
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
  model::ParamSet ParamSet = defaults::Params;
  model::SolutionType SolutionType = defaults::SolutionType;
  model::GraphType GraphType = defaults::GraphType;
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
  model::ObservedSet ObservedSet{};  // slots 1 to ObservedCount
  model::CurveTable CurveTable{};    // slots 1 to PointsCount: the last curve
  double XStart = 0, XEnd = 0, YTop = 0;
  display::PlotRange PlotRange;
  bool GraphicsOpen = false;
  // The key of the previous pass of the curve loop; none before the first key.
  std::optional<KeyCode> LastKey;
  // The band below the key legend: the text phase's messages, shown again on the first
  // graph screen until the first key, and what the last key has to say, until the next.
  std::vector<std::string> StartupMessages;
  std::vector<display::BandLine> KeyMessages;
  // Automatic fitting: the slots the user holds (key 9), the last fit's result, and the
  // parameters from before it (what undo gives back).
  model::SlotFlags Held{};
  std::optional<fit::FitResult> LastFit;
  std::optional<model::ParamSet> BeforeFit;
  // The log-derivative ds/d ln t of the data and the model (key D), and the spacing L
  // in log cycles of the data derivative.
  bool ShowDerivative = false;
  double DerivativeSpacing = 0.2;
  // Several observation wells in one analysis. With two or more, Wells holds them all
  // and the selected one is also in ObservedSet (and its distance in PiezDist), so the
  // single-well paths read it as they read one well; empty for one well or none.
  std::vector<ObservationWell> Wells;
  int SelectedWell = 0;
};

}  // namespace kelmo::control
