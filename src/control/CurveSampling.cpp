#include "control/CurveSampling.h"

#include <algorithm>
#include <cmath>

#include "control/DerivativeView.h"
#include "solutions/Drawdown.h"
#include "solutions/StripDrawdown.h"

namespace kelmo::control {

namespace slot = model::slot;

double Drawdown(const ModelState& state, platform::Console& console, double r, double t) {
  KeyConsole* const gathered = dynamic_cast<KeyConsole*>(&console);
  const solutions::ImageProgress progress = [&console, gathered](int images) {
    if (gathered != nullptr) gathered->NoteImages(images);
    else console.WriteLine(solutions::FormatImageProgress(images));
  };
  return solutions::ComputeDrawdown(state.SolutionType, state.ParamSet, r, t, progress,
                                    state.Functions);
}

void KeyConsole::Flush() {
  if (Longest_ > 0) Out_.WriteLine(solutions::FormatImageProgress(Longest_));
  Longest_ = 0;
}

void FlushImageCounts(platform::Console& console) {
  if (KeyConsole* const gathered = dynamic_cast<KeyConsole*>(&console)) gathered->Flush();
}

double LastSampleTime(double startTime, double stepRatio, int pointsCount) {
  return startTime * std::exp(std::log(stepRatio) * (pointsCount - 1));
}

double LastSampleTime(const ModelState& state) {
  return LastSampleTime(state.StartTime, state.StepRatio, state.PointsCount);
}

void SampleCurve(ModelState& state, platform::Console& console, display::CurvePlotter& plotter) {
  const display::PlotRange& range = state.PlotRange;
  if (state.ShowObserved && !state.DistanceMode) {
    for (const model::Observation& p : SelectedPoints(state))
      plotter.PlotObservedPoint(state.GraphType, p.Time, p.Drawdown, range);
  }
  PlotDerivatives(state, plotter);

  const int n = std::min<int>(state.PointsCount, MaxPointsCount);
  double x = state.DistanceMode ? state.StartDistance : state.StartTime;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) x *= state.DistanceMode ? DistanceStepRatio : state.StepRatio;
    const double s = state.DistanceMode
                         ? Drawdown(state, console, x, state.ParamSet[slot::Time])
                         : Drawdown(state, console, state.ParamSet[slot::PiezDist], x);
    plotter.PlotCurvePoint(state.GraphType, i, x, s, range);
    state.CurveTable[i] = {x, s};
  }
}

}  // namespace kelmo::control
