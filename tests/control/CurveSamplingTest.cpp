#include "control/CurveSampling.h"
#include "control/PlotRanges.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <cmath>
#include <numbers>

#include "control/Fakes.h"
#include "display/Layout.h"

namespace kelmo::control {
namespace {

using test::FakeConsole;

// Theis drawdown from Boost's exponential integral: s = Q / (4 pi T) E1(r^2 S / (4 T t)).
double ReferenceTheis(double r, double S, double T, double t, double Q) {
  return Q / (4 * std::numbers::pi * T) * boost::math::expint(1, r * r * S / (4 * T * t));
}

double ReferenceAt(const ModelState& s, double r, double t) {
  return ReferenceTheis(r, s.ParamSet[2], s.ParamSet[1], t, s.ParamSet[3]);
}

// The bound of the W(u) approximations, 2.5e-7 absolute below u = 1 and 5.2e-5
// relative above, carried into a drawdown s of the state's model.
double Tolerance(const ModelState& state, double s) {
  const double scale = state.ParamSet[3] / (4 * std::numbers::pi * state.ParamSet[1]);
  return 2.5e-7 * scale + 5.2e-5 * s;
}

TEST(PowersOfTen, RoundingTables) {
  struct Case {
    double X, Floor, Ceil, Nice;
  };
  const Case Cases[] = {
      {37, 10, 100, 40},
      {100, 100, 100, 100},
      {101, 100, 1000, 200},
      {1000, 1000, 1000, 1000},
      {1001, 1000, 10000, 2000},
      {0.012, 0.01, 0.1, 0.02},
      {0.999, 1, 1, 1},
      {0.3, 0.1, 1, 0.3},
      {1e-4, 1e-4, 1e-4, 1e-4},
      {1e-5, 1e-5, 1e-5, 1e-5},
      {1e25, 1e25, 1e25, 1e25},
      {1e26, 1e26, 1e26, 1e26},
      {1e30, 1e30, 1e30, 1e30},
      {3e5, 1e5, 1e6, 3e5},
      // Powers whose nearest double lies below the true power: m times it falls short
      // of the round value m·10^k, which must still map to itself.
      {5e-6, 1e-6, 1e-5, 5e-6},
      {3e23, 1e23, 1e24, 3e23},
      {6e23, 1e23, 1e24, 6e23},
      {2.5e-3, 1e-3, 1e-2, 3e-3},
      {1e-12, 1e-10, 1e-10, 1e-10},
      {0, 1e-10, 1e-10, 1e-10},
      {-5, 1e-10, 1e-10, 1e-10},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.X);
    // Exact equality: a round value must come back as the double nearest to it.
    EXPECT_EQ(PowerFloor(c.X), c.Floor);
    EXPECT_EQ(PowerCeil(c.X), c.Ceil);
    EXPECT_EQ(NiceCeil(c.X), c.Nice);
  }
}

TEST(PowersOfTen, NonFiniteInputsEndAtTheTable) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(PowerFloor(inf), 1e40);
  EXPECT_EQ(PowerCeil(inf), 1e40);
  EXPECT_EQ(NiceCeil(inf), 1e40);
  EXPECT_EQ(PowerFloor(nan), 1e-10);
  EXPECT_EQ(PowerCeil(nan), 1e-10);
  EXPECT_EQ(NiceCeil(nan), 1e-10);
  EXPECT_EQ(PowerCeil(1e300), 1e40);
}

class Ranges : public ::testing::Test {
 protected:
  ModelState State;
  FakeConsole Console;
  platform::FrameBuffer Frame;
  void Redraw() { RedrawGraph(State, Console, Frame); }
};

TEST_F(Ranges, DefaultsOnSemilog) {
  Redraw();
  const double lastTime = 0.000694444 * std::pow(2.0, 18.5);  // 74 steps of 2^(1/4)
  EXPECT_EQ(State.XStart, 0.000694444);
  EXPECT_NEAR(State.XEnd, lastTime, 1e-9 * lastTime);
  EXPECT_NEAR(State.XEnd, 257.45, 0.01);
  EXPECT_EQ(State.PlotRange.XMax, 1000);

  // The left end: one step past the first sample whose drawdown exceeds 0.01 m.
  double t = State.StartTime, s = 0;
  do {
    s = ReferenceAt(State, 20, t);
    t *= State.StepRatio;
  } while (!(s > 0.01));
  EXPECT_EQ(State.PlotRange.XMin, PowerFloor(t));
  EXPECT_EQ(State.PlotRange.XMin, 0.01);

  const double top = ReferenceAt(State, 20, State.XEnd);
  EXPECT_NEAR(State.YTop, top, Tolerance(State, top));
  EXPECT_EQ(State.PlotRange.YMin, 0);
  EXPECT_EQ(State.PlotRange.YMax, 2);  // the drawdown at XEnd is about 1.98 m
}

TEST_F(Ranges, ExtendToObservedRaisesThePointsCount) {
  State.ParamSet[0] = 2000;
  Redraw();
  EXPECT_EQ(State.PointsCount, 87);
  EXPECT_GE(State.XEnd, 2000);
  EXPECT_NEAR(State.XEnd, 0.000694444 * std::pow(2.0, 86 / 4.0), 1e-6);
  EXPECT_EQ(State.PlotRange.XMax, 10000);

  State.ParamSet[0] = 19700;  // beyond the last time of 100 samples (about 19600 days)
  Redraw();
  EXPECT_EQ(State.PointsCount, 100);
  EXPECT_LT(State.XEnd, 19700);

  // A count set lower is raised again in time mode; against distance it holds.
  State.ParamSet[0] = 2000;
  State.PointsCount = 30;
  Redraw();
  EXPECT_EQ(State.PointsCount, 87);
  State.DistanceMode = true;
  State.PointsCount = 30;
  Redraw();
  EXPECT_EQ(State.PointsCount, 30);
}

TEST_F(Ranges, NoPointsEndOneStepBeforeTheStart) {
  State.PointsCount = 0;
  Redraw();
  EXPECT_DOUBLE_EQ(State.XEnd, State.StartTime / State.StepRatio);
  State.PointsCount = -20;
  Redraw();  // must end, whatever the ranges
  EXPECT_LT(State.XEnd, State.StartTime);
}

TEST_F(Ranges, DistanceEndDoublesPastTheNegligibleDrawdown) {
  State.DistanceMode = true;
  Redraw();
  double r = State.StartDistance;
  for (int k = 1;; ++k) {
    const double s = ReferenceAt(State, r, 50);
    r *= 2;
    if (s < 0.005 || k == State.PointsCount) break;
  }
  EXPECT_EQ(State.XEnd, r);
  EXPECT_EQ(State.XStart, 1);
  EXPECT_GE(State.XEnd, 2 * State.XStart);
}

TEST_F(Ranges, SearchesEndWhenTheirLimitIsNeverReached) {
  // Against distance with no count, a drawdown that never falls below 0.005 m.
  State.DistanceMode = true;
  State.PointsCount = 0;
  State.ParamSet[3] = 1e12;
  EXPECT_TRUE(std::isfinite(DistanceEnd(State, Console)));
  State.ParamSet[1] = 0;  // no drawdown at all (NaN)
  EXPECT_TRUE(std::isfinite(DistanceEnd(State, Console)));
  State.StartDistance = 0;
  EXPECT_EQ(DistanceEnd(State, Console), 0);

  // In time: no drawdown above 0.01 m, a start that never grows, a start that grows
  // away from the end, and an end beyond the double range. Each search ends, and the
  // ranges follow from where it ended:
  // - Q = 0: the left end is the first sample time past XEnd (about 306 days, floor 100);
  //   the top is the 0.001 m floor.
  // - start 0: every time is 0, XEnd is 0 and no drawdown exists; both log ends are the
  //   first power of the table (1e-10).
  // - start -1, one sample: XEnd = -1; a negative time gives a negative u, so W(1e-35)
  //   and s = 200 × 80.01 / (4π × 60) ≈ 21.2 m, which ends the search at once; the log
  //   ends are the first power of the table, NiceCeil(21.2) = 30, PowerCeil(21.2) = 100.
  // - start 1e306: XEnd overflows, the search stops where t does, at the last power of
  //   the table (1e40).
  struct Case {
    const char* Name;
    double Q, StartTime;
    std::int16_t Count;
    display::PlotRange Semilog, LogLog, Linear;
  };
  const Case Cases[] = {
      {"Q = 0",
       0,
       0.000694444,
       75,
       {100, 1000, 0, 0.001},
       {100, 1000, 0.01, 0.001},
       {0, 300, 0, 0.001}},
      {"start 0",
       200,
       0,
       75,
       {1e-10, 1e-10, 0, 0.001},
       {1e-10, 1e-10, 0.01, 0.001},
       {0, 1e-10, 0, 0.001}},
      {"negative start",
       200,
       -1,
       1,
       {1e-10, 1e-10, 0, 30},
       {1e-10, 1e-10, 0.01, 100},
       {0, 1e-10, 0, 30}},
      {"end not finite",
       0,
       1e306,
       75,
       {1e40, 1e40, 0, 0.001},
       {1e40, 1e40, 0.01, 0.001},
       {0, 1e40, 0, 0.001}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ModelState s;
    s.ParamSet[3] = c.Q;
    s.StartTime = c.StartTime;
    s.PointsCount = c.Count;
    const std::pair<model::GraphType, display::PlotRange> Scales[] = {
        {model::Semilog, c.Semilog}, {model::LogLog, c.LogLog}, {model::Linear, c.Linear}};
    for (const auto& [graph, expected] : Scales) {
      SCOPED_TRACE(int(graph));
      s.GraphType = graph;
      RedrawGraph(s, Console, Frame);
      EXPECT_EQ(s.PlotRange.XMin, expected.XMin);
      EXPECT_EQ(s.PlotRange.XMax, expected.XMax);
      EXPECT_EQ(s.PlotRange.YMin, expected.YMin);
      EXPECT_EQ(s.PlotRange.YMax, expected.YMax);
    }
  }

  // With Q = 0 the left end is the first sample time beyond XEnd (about 306 days).
  ModelState dry;
  dry.ParamSet[3] = 0;
  RedrawGraph(dry, Console, Frame);
  EXPECT_EQ(dry.PlotRange.XMin, 100);
  EXPECT_EQ(dry.PlotRange.XMax, 1000);
}

TEST_F(Ranges, SmallDrawdownsAtTheTop) {
  struct Case {
    double Q;
    model::GraphType Graph;
    double YMin, YMax;
  };
  const Case Cases[] = {
      {1e-6, model::Linear, 0, 0.001},    {1e-6, model::Semilog, 0, 0.001},
      {1e-6, model::LogLog, 0.01, 0.001},  // YMax below YMin
      {0.5, model::LogLog, 0.01, 0.01},    // 0.001 < YTop <= 0.01: YMax equals YMin
      {200, model::LogLog, 0.01, 10},     {200, model::Root, 0, 2},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(testing::Message() << "Q " << c.Q << " scale " << int(c.Graph));
    ModelState s;
    s.ParamSet[3] = c.Q;
    s.GraphType = c.Graph;
    RedrawGraph(s, Console, Frame);
    EXPECT_EQ(s.PlotRange.YMin, c.YMin);
    EXPECT_DOUBLE_EQ(s.PlotRange.YMax, c.YMax);
  }
  // "No drawdown" at the top counts as the floor.
  State.ParamSet[1] = 0;
  Redraw();
  EXPECT_EQ(State.YTop, 0.001);
}

TEST_F(Ranges, SamplesByRepeatedMultiplication) {
  State.ShowObserved = true;
  State.Wells = {{"obs", 0, {}}};
  for (int i = 1; i <= 8; ++i) State.Wells[0].Points.push_back({0.1 * i, 0.2 * i});
  Redraw();
  display::CurvePlotter plotter(Frame);
  SampleCurve(State, Console, plotter);
  double t = State.StartTime;
  for (int i = 1; i <= State.PointsCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(State.CurveTable[i].Abscissa, t);
    const double s = ReferenceAt(State, 20, t);
    EXPECT_NEAR(State.CurveTable[i].Drawdown, s, Tolerance(State, s));
    t *= State.StepRatio;
  }
  EXPECT_TRUE(std::find(Frame.Pixels().begin(), Frame.Pixels().end(), display::colour::LightBlue) !=
              Frame.Pixels().end());

  // Against distance: ratio 1.3 from StartDistance at Time, and no observed points.
  ModelState d;
  d.DistanceMode = true;
  d.ShowObserved = true;
  d.Wells = State.Wells;
  platform::FrameBuffer frame;
  RedrawGraph(d, Console, frame);
  display::CurvePlotter distancePlotter(frame);
  SampleCurve(d, Console, distancePlotter);
  double r = 1;
  for (int i = 1; i <= d.PointsCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.CurveTable[i].Abscissa, r);
    const double s = ReferenceAt(d, r, 50);
    EXPECT_NEAR(d.CurveTable[i].Drawdown, s, Tolerance(d, s));
    r *= 1.3;
  }
  EXPECT_TRUE(std::find(frame.Pixels().begin(), frame.Pixels().end(), display::colour::LightBlue) ==
              frame.Pixels().end());
}

}  // namespace
}  // namespace kelmo::control
