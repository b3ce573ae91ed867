// The log-derivative on the graph: where its markers stand for Theis data of known truth,
// that the curve loop takes them off and puts them back as it does the curve's, the
// drawdown axis that spans them, key D in distance mode, the L prompt, the band line,
// the derivative table and the figure series.

#include "control/DerivativeView.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "control/BandContent.h"
#include "control/CurveSampling.h"
#include "control/Fakes.h"
#include "control/MainLoop.h"
#include "control/ObservedData.h"
#include "control/PlotRanges.h"
#include "control/Prompts.h"
#include "display/GraphFrame.h"
#include "display/Layout.h"
#include "display/Transforms.h"

namespace kelmo::control {
namespace {

using test::FakePlatform;
using Pixels = std::vector<std::uint8_t>;
namespace colour = display::colour;
namespace slot = model::slot;

constexpr double Pi = std::numbers::pi;

// Theis drawdown Q/(4 pi T) E1(r^2 S / (4 T t)), with Boost's E1 as the reference.
double TheisReference(double q, double trans, double storage, double r, double t) {
  return q / (4 * Pi * trans) * boost::math::expint(1, r * r * storage / (4 * trans * t));
}

// Its log-derivative in closed form: ds/d ln t = Q/(4 pi T) exp(-u).
double TheisDerivativeReference(double q, double trans, double storage, double r, double t) {
  return q / (4 * Pi * trans) * std::exp(-r * r * storage / (4 * trans * t));
}

// The data: Theis drawdowns at r = 20 m for Q = 200 m3/d, S = 0.05 and a transmissivity
// of their own, at n times evenly spaced in log t from 0.1 to 250 days (First to
// First * Span).
struct TheisData {
  double Trans = 30;
  int Count = 40;
  double Q = 200, Storage = 0.05, R = 20;
  double First = 0.1, Span = 2500;
  double Time(int i) const { return First * std::pow(Span, (i - 1) / double(Count - 1)); }
  // Whether point i has a derivative with the usual spacing: neighbours at least 0.2
  // log10 cycles away on both sides.
  bool HasDerivative(int i) const {
    const double step = std::log10(Span) / (Count - 1), spacing = 0.2 * (1 - 1e-9);
    return (i - 1) * step >= spacing && (Count - i) * step >= spacing;
  }
};

void PutObservations(ModelState& state, std::vector<model::Observation> points) {
  state.ShowObserved = true;
  ShowObservations(state, std::move(points));
}

void PutObservations(ModelState& state, const TheisData& data) {
  std::vector<model::Observation> points;
  for (int i = 1; i <= data.Count; ++i)
    points.push_back(
        {data.Time(i), TheisReference(data.Q, data.Trans, data.Storage, data.R, data.Time(i))});
  PutObservations(state, std::move(points));
}

// Frames the graph and plots one pass, as the first pass of the curve loop does.
void DrawPass(ModelState& state, platform::FrameBuffer& frame, display::CurvePlotter& plotter) {
  test::FakeConsole console;
  RedrawGraph(state, console, frame);
  SampleCurve(state, console, plotter);
}

// Pixels of colour c where markers can reach: the plot box and two pixels around it.
template <typename Screen>
int CountInBox(const Screen& pixels, std::uint8_t c) {
  int n = 0;
  for (int y = display::BoxTop - 2; y <= display::BoxBottom + 2; ++y)
    for (int x = display::BoxLeft - 2; x <= display::BoxRight + 2; ++x)
      n += pixels[static_cast<std::size_t>(y * 640 + x)] == c;
  return n;
}
int CountInBox(const platform::FrameBuffer& frame, std::uint8_t c) {
  return CountInBox(frame.Pixels(), c);
}

// Whether the value v lands within 0.05 pixel of a rounding boundary on LinearY: a point
// so placed could go either way by a last digit, so it is not checked.
bool NearHalfPixel(double v, const display::PlotRange& r) {
  const double y = 14 + 286 * (v - r.YMin) / (r.YMax - r.YMin);
  return std::abs(y - std::floor(y) - 0.5) < 0.05;
}

// Default model (Theis, T = 60, semilog, time) against data of T = 30: the data's late
// derivative Q/(4 pi 30) = 0.53 m and the model's Q/(4 pi 60) = 0.27 m stand well apart,
// and late in time both lie far above the curve (1.5 to 1.9 m).
TEST(DerivativeMarkers, StandWhereTheTransformsPutTheTheisDerivative) {
  ModelState state;
  state.ShowDerivative = true;
  const TheisData data;
  PutObservations(state, data);
  platform::FrameBuffer frame;
  display::CurvePlotter plotter(frame);
  DrawPass(state, frame, plotter);
  const display::PlotRange& r = state.PlotRange;
  // The axes as the defaults give them, the drawdown axis raised to the largest observed
  // drawdown (3.6 m at 250 days); the derivatives are below it.
  ASSERT_EQ(r.XMin, 0.01);
  ASSERT_EQ(r.XMax, 1000);
  ASSERT_EQ(r.YMax, 4);

  int observedChecked = 0;
  for (int i = 1; i <= data.Count; ++i) {
    const double t = data.Time(i);
    const double d = TheisDerivativeReference(data.Q, data.Trans, data.Storage, data.R, t);
    // Late data only (u below 0.01), and not the last points, which have no derivative.
    if (t < 20 || !data.HasDerivative(i) || NearHalfPixel(d, r)) continue;
    SCOPED_TRACE("observed t = " + std::to_string(t));
    const int x = display::LogX(t, r.XMin, r.XMax), y = display::LinearY(d, r.YMin, r.YMax);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const bool edge = std::abs(dx) == 2 || std::abs(dy) == 2;
        EXPECT_EQ(frame.GetPixel(x + dx, y + dy) == colour::LightMagenta, edge) << dx << "," << dy;
      }
    ++observedChecked;
  }
  EXPECT_GE(observedChecked, 6);

  int modelChecked = 0;
  double t = state.StartTime;
  for (int i = 1; i <= state.PointsCount; ++i, t *= state.StepRatio) {
    const double d = TheisDerivativeReference(200, 60, 0.05, 20, t);
    if (t < 20 || NearHalfPixel(d, r)) continue;
    SCOPED_TRACE("model t = " + std::to_string(t));
    const int x = display::LogX(t, r.XMin, r.XMax), y = display::LinearY(d, r.YMin, r.YMax);
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) EXPECT_EQ(frame.GetPixel(x + dx, y + dy), colour::Yellow);
    ++modelChecked;
  }
  EXPECT_GE(modelChecked, 10);
}

// The screen as the curve loop reads each command key (the scan code of an arrow is
// read with it, not as a key of its own).
struct LoopRun {
  FakePlatform P;
  std::vector<Pixels> Screens;
  bool ScanCodeNext = false;

  RunEnd Run(ModelState& state, const std::vector<std::uint8_t>& keys) {
    P.Screen.KeyScript.Bytes.assign(keys.begin(), keys.end());
    P.Screen.KeyScript.OnRead = [this] {
      if (!ScanCodeNext) Screens.emplace_back(P.Frame.Pixels().begin(), P.Frame.Pixels().end());
      const auto& bytes = P.Screen.KeyScript.Bytes;
      ScanCodeNext = !ScanCodeNext && !bytes.empty() && bytes.front() == 0;
    };
    return RunGraphScreen(state, P.View);
  }
};

bool SameRows(const Pixels& a, const Pixels& b, int firstRow, int endRow) {
  return std::equal(a.begin() + firstRow * 640, a.begin() + endRow * 640,
                    b.begin() + firstRow * 640);
}

struct SceneCase {
  const char* Name;
  model::SolutionType Solution;
  model::GraphType Scale;
};
const SceneCase Scenes[] = {
    {"Theis semilog", model::Theis, model::Semilog},
    {"Theis log/log", model::Theis, model::LogLog},
    {"Theis linear", model::Theis, model::Linear},
    {"Theis root", model::Theis, model::Root},
    {"discharge boundary log/log", model::DischargeBoundary, model::LogLog},
    {"recharge boundary semilog", model::RechargeBoundary, model::Semilog},
    {"leaky log/log", model::LeakyArtesian, model::LogLog},
    {"strip semilog", model::StripAquifer, model::Semilog},
};

ModelState SceneState(const SceneCase& c) {
  ModelState state;
  state.SolutionType = c.Solution;
  state.GraphType = c.Scale;
  PutObservations(state, TheisData{});
  return state;
}

constexpr std::uint8_t Esc = 27, Up[] = {0, 72};

TEST(DerivativeKey, PressedTwiceGivesBackTheScreen) {
  for (const SceneCase& c : Scenes) {
    SCOPED_TRACE(c.Name);
    ModelState state = SceneState(c);
    LoopRun run;
    EXPECT_EQ(run.Run(state, {'D', 'd', Esc}), RunEnd::Finished);
    ASSERT_EQ(run.Screens.size(), 3u);
    EXPECT_GT(CountInBox(run.Screens[1], colour::Yellow), 0);
    EXPECT_GT(CountInBox(run.Screens[1], colour::LightMagenta), 0);
    EXPECT_EQ(CountInBox(run.Screens[0], colour::Yellow), 0);
    EXPECT_EQ(CountInBox(run.Screens[0], colour::LightMagenta), 0);
    EXPECT_TRUE(run.Screens[2] == run.Screens[0]);
    EXPECT_FALSE(state.ShowDerivative);
  }
}

// After Up with the derivative on, the plot is what a fresh frame on the same axes shows
// with the new value: nothing of the old curve or the old derivative is left.
TEST(DerivativeKey, UpReplotsTheDerivativeAsTheCurve) {
  for (const SceneCase& c : Scenes) {
    SCOPED_TRACE(c.Name);
    ModelState state = SceneState(c);
    LoopRun run;
    EXPECT_EQ(run.Run(state, {'D', Up[0], Up[1], Up[0], Up[1], Esc}), RunEnd::Finished);
    ASSERT_EQ(run.Screens.size(), 4u);

    ModelState fresh = SceneState(c);
    fresh.ShowDerivative = true;
    platform::FrameBuffer frame;
    display::CurvePlotter plotter(frame);
    test::FakeConsole console;
    RedrawGraph(fresh, console, frame);
    fresh.ParamSet[1] *= fresh.AdjustFactor;
    fresh.ParamSet[1] *= fresh.AdjustFactor;
    SampleCurve(fresh, console, plotter);
    const Pixels expected(frame.Pixels().begin(), frame.Pixels().end());
    // Rows above the menu bar: the plot, its labels and titles.
    EXPECT_TRUE(SameRows(run.Screens[3], expected, 0, 332));
  }
}

TEST(DerivativeKey, InDistanceModeChangesNothingAboveTheBand) {
  ModelState state;
  state.DistanceMode = true;
  LoopRun run;
  EXPECT_EQ(run.Run(state, {'d', Up[0], Up[1], Esc}), RunEnd::Finished);
  ASSERT_EQ(run.Screens.size(), 3u);
  EXPECT_FALSE(state.ShowDerivative);
  EXPECT_TRUE(SameRows(run.Screens[1], run.Screens[0], 0, display::BandTop));
  EXPECT_FALSE(SameRows(run.Screens[1], run.Screens[0], display::BandTop, 480));  // the note
  // The curve was not plotted over itself: Up takes all of it off.
  ModelState fresh;
  fresh.DistanceMode = true;
  platform::FrameBuffer frame;
  display::CurvePlotter plotter(frame);
  test::FakeConsole console;
  RedrawGraph(fresh, console, frame);
  fresh.ParamSet[1] *= fresh.AdjustFactor;
  SampleCurve(fresh, console, plotter);
  const Pixels expected(frame.Pixels().begin(), frame.Pixels().end());
  EXPECT_TRUE(SameRows(run.Screens[2], expected, 0, 332));
}

// Early data (0.001 to 0.1 days, u above 0.8) at twenty times the model's discharge,
// their derivative taken between adjacent points (L = 0): their largest drawdown, 1.48 m,
// stays below the model's top (1.9 m), but their derivative reaches 4000/(4 pi 60)
// exp(-0.94) = 2.08 m at the second last point, and the drawdown axis reaches over it.
TEST(DerivativeRange, DrawdownAxisSpansTheDataDerivative) {
  struct Case {
    const char* Name;
    model::GraphType Scale;
    bool Derivative;
    double YMax;
  };
  const Case Cases[] = {
      {"semilog, off", model::Semilog, false, 2},
      {"semilog, on", model::Semilog, true, 3},
      {"linear, on", model::Linear, true, 3},
      {"root, on", model::Root, true, 3},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.GraphType = c.Scale;
    state.ShowDerivative = c.Derivative;
    state.DerivativeSpacing = 0;
    TheisData data;
    data.Trans = 60;
    data.Q = 4000;
    data.First = 0.001;
    data.Span = 100;
    PutObservations(state, data);
    platform::FrameBuffer frame;
    test::FakeConsole console;
    RedrawGraph(state, console, frame);
    EXPECT_EQ(state.PlotRange.YMax, c.YMax);
  }
}

TEST(DerivativeMarkers, LogLogLeavesOutDerivativesNotAboveZero) {
  struct Case {
    const char* Name;
    model::GraphType Scale;
    double Slope;  // ds/d ln t of the data, m
    bool Drawn;
  };
  const Case Cases[] = {
      {"rising, log/log", model::LogLog, 0.3, true},
      {"flat, log/log", model::LogLog, 0, false},
      {"falling, log/log", model::LogLog, -0.1, false},
      {"falling, semilog", model::Semilog, -0.1, false},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.GraphType = c.Scale;
    state.ShowDerivative = true;
    std::vector<model::Observation> points;
    for (int i = 0; i < 30; ++i) {
      const double t = 0.1 * std::pow(10.0, i / 10.0);
      points.push_back({t, 1.5 + c.Slope * std::log(t)});
    }
    PutObservations(state, points);
    platform::FrameBuffer frame;
    display::CurvePlotter plotter(frame);
    DrawPass(state, frame, plotter);
    EXPECT_EQ(CountInBox(frame, colour::LightMagenta) > 0, c.Drawn);
  }
}

TEST(DerivativeBand, SaysItIsOnWhileItIsShown) {
  struct Case {
    const char* Name;
    bool On, Distance;
    double Spacing;
    std::vector<std::string> Lines;
  };
  const Case Cases[] = {
      {"off", false, false, 0.2, {}},
      {"on", true, false, 0.2, {"Derivative ds/d ln t on, L = 0.20 (key L)"}},
      {"on, L = 0.35", true, false, 0.35, {"Derivative ds/d ln t on, L = 0.35 (key L)"}},
      {"on, distance mode", true, true, 0.2, {}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.ShowDerivative = c.On;
    state.DistanceMode = c.Distance;
    state.DerivativeSpacing = c.Spacing;
    state.KeyRead = true;
    std::vector<std::string> texts;
    for (const auto& line : ComposeBand(state)) texts.push_back(line.Text);
    EXPECT_EQ(texts, c.Lines);
  }
}

TEST(DerivativeSpacingPrompt, StepsOfFiveHundredthsWithinZeroAndOne) {
  struct Case {
    const char* Name;
    double Start;
    std::string Keys;  // u up, d down
    double Result;
  };
  const Case Cases[] = {
      {"Enter keeps 0.2", 0.2, "", 0.2},
      {"three up", 0.2, "uuu", 0.35},
      {"up then down", 0.2, "ud", 0.2},
      {"up stops at 1", 0.9, "uuuuuuu", 1},
      {"down stops at 0", 0.1, "ddddd", 0},
      {"down from 0 and up", 0, "du", 0.05},
      {"off the grid starts from the nearest step", 0.33, "", 0.35},
      {"above the limit", 5, "", 1},
      {"below the limit", -2, "u", 0.05},
      {"NaN starts from the default", std::nan(""), "", 0.2},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::vector<model::KeyCode> keys;
    for (char k : c.Keys) keys.push_back(k == 'u' ? model::key::Up : model::key::Down);
    keys.push_back('x');  // not a prompt key: passed over
    keys.push_back(model::key::Enter);
    std::size_t next = 0;
    const ReadKeyFn read = [&](const model::KeySet&) -> std::optional<model::KeyCode> {
      if (next == keys.size()) return std::nullopt;
      return keys[next++];
    };
    platform::FrameBuffer frame;
    const std::optional<double> result = PromptDerivativeSpacing(frame, c.Start, read);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.Result);  // whole steps: 0.35 is the double nearest 7/20
    EXPECT_EQ(next, keys.size());
  }
}

TEST(DerivativeSpacingPrompt, DrawnInTheAdjustmentPromptsPlace) {
  platform::FrameBuffer frame;
  frame.SetFillStyle(1, colour::Cyan);
  frame.Bar(0, 370, 639, 410);   // something to clear
  frame.SetColor(colour::Cyan);  // the menu bar's colour, which the prompts keep
  const ReadKeyFn read = [](const model::KeySet&) -> std::optional<model::KeyCode> {
    return std::nullopt;
  };
  EXPECT_FALSE(PromptDerivativeSpacing(frame, 0.2, read));

  platform::FrameBuffer expected;
  expected.SetFillStyle(1, colour::Cyan);
  expected.Bar(0, 370, 639, 410);
  expected.SetFillStyle(0, colour::Black);
  expected.Bar(1, 372, 630, 406);
  expected.SetColor(colour::Cyan);
  expected.OutTextXY(
      1, 396,
      "\x18 increase, \x19 decrease, derivative spacing L = 0.20 log cycles [Enter] to exit");
  EXPECT_TRUE(frame.Pixels() == expected.Pixels());
}

TEST(DerivativeSpacingKey, RedrawsWithTheNewSpacing) {
  ModelState state;
  state.ShowDerivative = true;
  LoopRun run;
  EXPECT_EQ(run.Run(state, {'L', Up[0], Up[1], 13, 'l', Up[0], Up[1], 13, Esc}), RunEnd::Finished);
  EXPECT_EQ(state.DerivativeSpacing, 0.3);
  // Running out of keys inside the prompt ends the run.
  ModelState other;
  LoopRun cut;
  EXPECT_EQ(cut.Run(other, {'L', Up[0], Up[1]}), RunEnd::KeysExhausted);
}

TEST(DerivativeTable, WrittenByKey7WhileShown) {
  struct Case {
    const char* Name;
    bool On, Distance, Fails;
    bool Written;
    bool Message;
  };
  const Case Cases[] = {
      {"on", true, false, false, true, false},
      {"off", false, false, false, false, false},
      {"on, distance mode", true, true, false, false, false},
      {"on, the file cannot be written", true, false, true, false, true},
  };
  const TheisData data;
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.ShowDerivative = c.On;
    state.DistanceMode = c.Distance;
    PutObservations(state, data);
    test::FakeFileSystem files;
    if (c.Fails) files.Failing = {"KelmoDerivative.csv"};
    WriteDerivativeTable(state, files);
    ASSERT_EQ(files.Files.contains("KelmoDerivative.csv"), c.Written);
    ASSERT_EQ(state.KeyMessages.size(), c.Message ? 1u : 0u);
    if (c.Message) {
      EXPECT_EQ(state.KeyMessages[0].Text, "Unable to write to file KelmoDerivative.csv");
    }
    if (!c.Written) continue;
    std::istringstream text(files.Files["KelmoDerivative.csv"]);
    std::string line;
    std::getline(text, line);
    EXPECT_EQ(line, "time,observed_derivative,model_derivative\r");
    int rows = 0;
    while (std::getline(text, line)) {
      ++rows;
      double t = 0, model = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf,", &t), 1) << line;
      model = std::stod(line.substr(line.rfind(',') + 1));
      EXPECT_DOUBLE_EQ(t, data.Time(rows));
      EXPECT_NEAR(model, TheisDerivativeReference(200, 60, 0.05, 20, t), 1e-12);
    }
    EXPECT_EQ(rows, data.Count);
  }
}

TEST(DerivativeFigure, ObservedMarkersAndADenseModelLine) {
  struct Case {
    const char* Name;
    model::GraphType Scale;
    bool On, Distance;
  };
  const Case Cases[] = {
      {"semilog", model::Semilog, true, false}, {"log/log", model::LogLog, true, false},
      {"linear", model::Linear, true, false},   {"root", model::Root, true, false},
      {"off", model::Semilog, false, false},    {"distance mode", model::Semilog, true, true},
  };
  const TheisData data;
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState state;
    state.GraphType = c.Scale;
    state.ShowDerivative = c.On;
    state.DistanceMode = c.Distance;
    PutObservations(state, data);
    platform::FrameBuffer frame;
    test::FakeConsole console;
    RedrawGraph(state, console, frame);
    display::FigureContent content;
    AddDerivativeToFigure(state, content);
    if (!c.On || c.Distance) {
      EXPECT_TRUE(content.DerivativeMarkers.empty());
      EXPECT_TRUE(content.DerivativeLines.empty());
      continue;
    }
    ASSERT_EQ(content.DerivativeMarkers.size(), 1u);
    EXPECT_EQ(content.DerivativeMarkers[0].Name, "ds/d ln t observed");
    // The points within the spacing of either end have no derivative.
    int first = 0, formed = 0;
    for (int i = data.Count; i >= 1; --i)
      if (data.HasDerivative(i)) first = i, ++formed;
    ASSERT_EQ(content.DerivativeMarkers[0].Points.size(), std::size_t(formed));
    EXPECT_EQ(content.DerivativeMarkers[0].Points[0].Abscissa, data.Time(first));
    ASSERT_EQ(content.DerivativeLines.size(), 1u);
    const display::LineSeries& line = content.DerivativeLines[0];
    EXPECT_EQ(line.Name, "ds/d ln t model");
    ASSERT_GE(line.Points.size(), 200u);
    EXPECT_NEAR(line.Points.back().Abscissa, state.PlotRange.XMax, 1e-9 * state.PlotRange.XMax);
    for (const display::DataPoint& p : line.Points) {
      ASSERT_GT(p.Abscissa, 0);
      ASSERT_GE(p.Abscissa, state.PlotRange.XMin * (1 - 1e-12));
      EXPECT_NEAR(p.Drawdown, TheisDerivativeReference(200, 60, 0.05, 20, p.Abscissa), 1e-12);
    }
  }
}

}  // namespace
}  // namespace kelmo::control
