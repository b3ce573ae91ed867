// What one Up or Down costs the user: the curve taken off the frame, its 100 points
// computed again and drawn into the frame buffer, for every solution with the default
// parameters (Trans selected, so the curve really moves).

#include <benchmark/benchmark.h>

#include "control/CurveSampling.h"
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

}  // namespace
