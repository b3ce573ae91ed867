// What one Up or Down costs the user: the curve taken off the frame, its 100 points
// computed again and drawn into the frame buffer, for every solution with the default
// parameters (Trans selected, so the curve really moves).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/CurveSampling.h"
#include "control/MainLoop.h"
#include "control/DerivativeView.h"
#include "control/ObservedData.h"
#include "control/PlotRanges.h"
#include "control/Wells.h"
#include "control/WellsView.h"
#include "control/ModelState.h"
#include "display/Markers.h"
#include "platform/Files.h"
#include "platform/HeadlessScreen.h"
#include "platform/Keyboard.h"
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

// The extreme semibounded strip a tester measured: T = 1, S = 1e-9, Q = 1e6, Width =
// 0.001 m, T2 = 1e7 (image coefficient -(1 - 2e-7): image rows of alternating sign that
// would need tens of millions of images), 100 samples from 1e-4 days, and eight wells at
// 10 to 80 m of 200 points each (t = 1e-4 to 1e4 days). One iteration is one key as the
// curve loop carries it out: the band composed and drawn, the key read and handled, then
// the curve, the other wells' curves and the derivative erased and drawn again where the
// key asks for it.
class OneKey final : public platform::Keyboard {
 public:
  std::optional<std::uint8_t> ReadKey() override {
    if (Bytes.empty()) return std::nullopt;
    const std::uint8_t b = Bytes.front();
    Bytes.erase(Bytes.begin());
    return b;
  }
  bool KeyPressed() override { return false; }
  void DiscardWaiting() override {}
  std::vector<std::uint8_t> Bytes;
};

control::ModelState ExtremeStrip() {
  control::ModelState state;
  state.SolutionType = model::SemiboundedStrip;
  state.ParamSet = {0, 1, 1e-9, 1e6, 20, 50, 10, 100, 0.001, 1e7};
  state.StartTime = 1e-4;
  state.PointsCount = 100;
  state.ShowObserved = true;
  std::vector<control::ObservationWell> wells;
  for (int k = 1; k <= 8; ++k) {
    std::string name = "P";
    name += std::to_string(k);
    name += ".csv";
    control::ObservationWell well{name, 10.0 * k, {}};
    for (int i = 0; i < 200; ++i) {
      const double t = 1e-4 * std::pow(1e8, i / 199.0);
      well.Points.push_back({t, 0.1 * std::log10(t / 1e-4 + 1) * (1 + 0.1 * (k - 1))});
    }
    wells.push_back(std::move(well));
  }
  control::SetWells(state, std::move(wells));
  return state;
}

struct ExtremeSession {
  control::ModelState State = ExtremeStrip();
  platform::NullConsole Console;
  platform::FrameBuffer Frame;
  OneKey Keys;
  platform::HeadlessScreen Screen{Keys};
  control::Platform Io{Frame, Console, Keys, Screen, platform::RealFileSystem()};
  display::CurvePlotter Plotter{Frame};
  control::WellsPlotter Wells{Frame};
  control::GraphSession Session{State, Io, Plotter};

  ExtremeSession() {
    control::RedrawGraph(State, Console, Frame);
    Replot();
  }
  void Replot() {
    Wells.Plot(State, Console);
    control::SampleCurve(State, Console, Plotter);
  }
  // One key, and the curve loop's answer to it.
  void Press(const std::vector<std::uint8_t>& key) {
    Keys.Bytes = key;
    const control::KeyEffect effect = control::HandleKey(Session);
    if (effect == control::KeyEffect::ReplotCurve) {
      Plotter.EraseCurve(State.PointsCount);
      control::EraseDerivative(State, Plotter);
      Wells.Erase();
    }
    if (effect == control::KeyEffect::ReplotCurve || effect == control::KeyEffect::RedrawFrame)
      Replot();
  }
};

// Keys pressed in turn, one an iteration: Up and Down keep the axes; D, W and Left
// come round again.
void BM_ExtremeStripKey(benchmark::State& bench, std::vector<std::vector<std::uint8_t>> keys) {
  ExtremeSession session;
  session.Press({'1'});  // the band and its misfit as after a first key
  std::size_t next = 0;
  for (auto _ : bench) {
    session.Press(keys[next]);
    next = (next + 1) % keys.size();
  }
  benchmark::DoNotOptimize(session.Frame.Pixels().data());
}
BENCHMARK_CAPTURE(BM_ExtremeStripKey, UpDown, {{0, 72}, {0, 80}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExtremeStripKey, Left, {{0, 75}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExtremeStripKey, D, {{'D'}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExtremeStripKey, W, {{'W'}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExtremeStripKey, Redraw, {{'1'}})->Unit(benchmark::kMillisecond);

// Key 8 from the tester's values, and the redraw after it; a fresh model each time.
void BM_ExtremeStripFit(benchmark::State& bench) {
  for (auto _ : bench) {
    bench.PauseTiming();
    auto session = std::make_unique<ExtremeSession>();
    session->Press({'1'});
    bench.ResumeTiming();
    session->Press({'8'});
    benchmark::DoNotOptimize(session->State.ParamSet.data());
  }
}
BENCHMARK(BM_ExtremeStripFit)->Unit(benchmark::kMillisecond)->Iterations(2);
