// What one Up or Down costs the user: the curve taken off the frame, its 100 points
// computed again and drawn into the frame buffer, for every solution with the default
// parameters (Trans selected, so the curve really moves).

#include <benchmark/benchmark.h>

#include <cmath>

#include "control/CurveSampling.h"
#include "control/DerivativeView.h"
#include "control/PlotRanges.h"
#include "control/ModelState.h"
#include "display/Markers.h"
#include "platform/NullConsole.h"
#include "platform/FrameBuffer.h"

namespace {

using namespace kelmo;

void BM_UpOrDown(benchmark::State& bench) {
  control::ModelState state;
  state.SolutionType = static_cast<model::SolutionType>(bench.range(0));
  state.PointsCount = 100;
  platform::NullConsole console;
  platform::FrameBuffer frame;
  display::CurvePlotter plotter(frame);
  control::RedrawGraph(state, console, frame);
  control::SampleCurve(state, console, plotter);
  bool up = true;
  for (auto _ : bench) {
    // Up then Down in turn, so the curve stays on the same axes.
    if (up) state.ParamSet[1] *= state.AdjustFactor;
    else state.ParamSet[1] /= state.AdjustFactor;
    up = !up;
    plotter.EraseCurve(state.PointsCount);
    control::SampleCurve(state, console, plotter);
  }
  benchmark::DoNotOptimize(frame.Pixels().data());
}
BENCHMARK(BM_UpOrDown)->DenseRange(0, 6)->ArgName("solution")->Unit(benchmark::kMicrosecond);

// The same with the log-derivative on and 100 observed points (Theis-like, 0.1 to 250
// days): the data's derivative formed and drawn again, the model's at every sample
// erased, computed and drawn with the curve.
void BM_UpOrDownWithDerivative(benchmark::State& bench) {
  control::ModelState state;
  state.SolutionType = static_cast<model::SolutionType>(bench.range(0));
  state.PointsCount = 100;
  state.ShowDerivative = true;
  state.ShowObserved = true;
  state.ObservedCount = 100;
  for (int i = 1; i <= 100; ++i) {
    const double t = 0.1 * std::pow(2500.0, (i - 1) / 99.0);
    state.ObservedSet[i] = {t, 0.27 * std::log(2.25 * 60 * t / (400 * 0.05))};
  }
  state.ParamSet[0] = state.ObservedSet[100].Abscissa;
  platform::NullConsole console;
  platform::FrameBuffer frame;
  display::CurvePlotter plotter(frame);
  control::RedrawGraph(state, console, frame);
  control::SampleCurve(state, console, plotter);
  bool up = true;
  for (auto _ : bench) {
    if (up) state.ParamSet[1] *= state.AdjustFactor;
    else state.ParamSet[1] /= state.AdjustFactor;
    up = !up;
    plotter.EraseCurve(state.PointsCount);
    control::EraseDerivative(state, plotter);
    control::SampleCurve(state, console, plotter);
  }
  benchmark::DoNotOptimize(frame.Pixels().data());
}
BENCHMARK(BM_UpOrDownWithDerivative)->DenseRange(0, 6)->ArgName("solution")->Unit(benchmark::kMicrosecond);

}  // namespace
