// What one Up or Down costs the user: the curve taken off the frame, its 100 points
// computed again and drawn into the frame buffer, for every solution with the default
// parameters (Trans selected, so the curve really moves).

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "control/CurveSampling.h"
#include "control/DerivativeView.h"
#include "control/ObservedData.h"
#include "control/PlotRanges.h"
#include "control/Wells.h"
#include "control/WellsView.h"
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
  std::vector<model::Observation> points;
  for (int i = 1; i <= 100; ++i) {
    const double t = 0.1 * std::pow(2500.0, (i - 1) / 99.0);
    points.push_back({t, 0.27 * std::log(2.25 * 60 * t / (400 * 0.05))});
  }
  control::ShowObservations(state, std::move(points));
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
BENCHMARK(BM_UpOrDownWithDerivative)
    ->DenseRange(0, 6)
    ->ArgName("solution")
    ->Unit(benchmark::kMicrosecond);

// The same with four observation wells (r = 20, 45, 90 and 150 m, 100 observed points
// each): the other wells' points drawn again, their three curves erased, computed at
// their own distances and drawn with the selected well's.
void BM_UpOrDownFourWells(benchmark::State& bench) {
  control::ModelState state;
  state.SolutionType = static_cast<model::SolutionType>(bench.range(0));
  state.PointsCount = 100;
  state.ShowObserved = true;
  std::vector<control::ObservationWell> listed;
  for (const double r : {20.0, 45.0, 90.0, 150.0}) {
    control::ObservationWell well{std::to_string(static_cast<int>(r)) + " m", r, {}};
    for (int i = 1; i <= 100; ++i) {
      const double t = 0.1 * std::pow(2500.0, (i - 1) / 99.0);
      well.Points.push_back({t, 0.27 * std::log(2.25 * 60 * t / (r * r * 0.05))});
    }
    listed.push_back(well);
  }
  control::SetWells(state, std::move(listed));
  platform::NullConsole console;
  platform::FrameBuffer frame;
  display::CurvePlotter plotter(frame);
  control::WellsPlotter wells(frame);
  control::RedrawGraph(state, console, frame);
  wells.Plot(state, console);
  control::SampleCurve(state, console, plotter);
  bool up = true;
  for (auto _ : bench) {
    if (up) state.ParamSet[1] *= state.AdjustFactor;
    else state.ParamSet[1] /= state.AdjustFactor;
    up = !up;
    plotter.EraseCurve(state.PointsCount);
    control::EraseDerivative(state, plotter);
    wells.Erase();
    wells.Plot(state, console);
    control::SampleCurve(state, console, plotter);
  }
  benchmark::DoNotOptimize(frame.Pixels().data());
}
BENCHMARK(BM_UpOrDownFourWells)
    ->DenseRange(0, 6)
    ->ArgName("solution")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
