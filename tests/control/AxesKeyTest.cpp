// Key A: the time axis from the observed times. The counts are checked against the
// closed form of the sampling, t_n = t_1 * ratio^(n - 1): the most samples within the
// upper decade U from t_1 are 1 + floor(ln(U / t_1) / ln ratio).

#include "control/AxesKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "control/CurveSampling.h"
#include "control/PlotRanges.h"
#include "platform/FrameBuffer.h"
#include "platform/NullConsole.h"

namespace kelmo::control {
namespace {

const double Ratio = std::sqrt(std::sqrt(2.0));

int SamplesWithin(double decades) {
  return 1 + static_cast<int>(std::floor(decades * std::log(10.0) / std::log(Ratio)));
}

TEST(AxesKey, StartAtTheLowerDecadeAndSamplesUpToTheUpperOne) {
  struct Case {
    const char* Name;
    double First, Last;
    double Start, Upper;
    int Count;
    bool Capped;
  };
  const Case Cases[] = {
      {"a third of a day from 1e-4 days", 1e-4, 0.33, 1e-4, 1, SamplesWithin(4), false},
      {"first time inside its decade", 3.7e-3, 2.5, 1e-3, 10, SamplesWithin(4), false},
      // The last sample within 1 day falls short of an observation at 1 day itself.
      {"last time on a decade", 1e-4, 1, 1e-4, 10, SamplesWithin(5), false},
      {"one decade", 0.2, 0.8, 0.1, 1, SamplesWithin(1), false},
      {"one time on a decade", 1, 1, 1, 10, SamplesWithin(1), false},
      {"large times", 20, 8000, 10, 1e4, SamplesWithin(3), false},
      // The last sample within 1e4 days is 8611 days: the next decade takes 9000.
      {"beyond the last sample within the decade", 20, 9000, 10, 1e5, SamplesWithin(4), false},
      // 99 steps of 2^(1/4) are 7.45 decades.
      {"nine decades: the cap", 1e-6, 500, 1e-6, 1e3, 100, true},
      {"seven decades fit", 1e-5, 50, 1e-5, 100, SamplesWithin(7), false},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<DataAxes> axes = AxesForTimes(c.First, c.Last, Ratio);
    ASSERT_TRUE(axes.has_value());
    EXPECT_EQ(axes->StartTime, c.Start);
    EXPECT_EQ(axes->UpperDecade, c.Upper);
    EXPECT_EQ(axes->PointsCount, c.Count);
    EXPECT_EQ(axes->Capped, c.Capped);
    const double end = LastSampleTime(axes->StartTime, Ratio, axes->PointsCount);
    EXPECT_LE(end, axes->UpperDecade);
    if (!c.Capped) {
      EXPECT_GE(end, c.Last) << "the curve spans the observations";
      EXPECT_GT(end * Ratio, axes->UpperDecade) << "one more sample would pass the decade";
    }
  }
}

TEST(AxesKey, TimesWithoutAPlaceOnALogAxisGiveNone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double Cases[][2] = {{0, 1}, {-1, 1}, {nan, 1}, {1e-3, nan}, {1e-3, inf}, {2, 1}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::to_string(c[0]) + " to " + std::to_string(c[1]));
    EXPECT_FALSE(AxesForTimes(c[0], c[1], Ratio).has_value());
  }
}

ModelState WithPoints(std::vector<model::Observation> points) {
  ModelState state;
  state.ShowObserved = true;
  state.Wells.push_back({"P1", 30, std::move(points)});
  state.ParamSet[model::slot::PiezDist] = 30;
  state.ParamSet[model::slot::LastObserved] = state.Wells[0].Points.back().Time;
  return state;
}

// 0.33 days of data from 1e-4 days, against the default sampling that runs far beyond.
ModelState ThirdOfADay() {
  std::vector<model::Observation> points;
  for (double t = 1e-4; t <= 0.33; t *= 2) points.push_back({t, 0.1 + 0.2 * std::log10(t / 1e-5)});
  points.push_back({0.33, 1.2});
  ModelState state = WithPoints(points);
  state.PointsCount = 90;  // the last sample at 3458 days
  return state;
}

TEST(AxesKey, RescalesTheGraphToTheDecadesOfTheData) {
  platform::NullConsole console;
  ModelState state = ThirdOfADay();
  platform::FrameBuffer before;
  RedrawGraph(state, console, before);
  EXPECT_EQ(state.PlotRange.XMax, 1e4);

  ASSERT_TRUE(SetAxesFromData(state));
  platform::FrameBuffer after;
  RedrawGraph(state, console, after);
  EXPECT_EQ(state.StartTime, 1e-4);
  EXPECT_EQ(state.PointsCount, SamplesWithin(4));
  EXPECT_EQ(state.PlotRange.XMin, 1e-4);
  EXPECT_EQ(state.PlotRange.XMax, 1);
  ASSERT_EQ(state.KeyMessages.size(), 1u);
  EXPECT_EQ(state.KeyMessages[0].Text, "Axes from the data: 1e-04 to 1 days, 54 points");

  // The same frame as a state that was given that sampling by hand, and another than before.
  ModelState byHand = ThirdOfADay();
  byHand.StartTime = 1e-4;
  byHand.PointsCount = 54;
  platform::FrameBuffer expected;
  RedrawGraph(byHand, console, expected);
  EXPECT_TRUE(after.Pixels() == expected.Pixels());
  EXPECT_FALSE(after.Pixels() == before.Pixels());
}

TEST(AxesKey, ThePointsOfEveryWellCount) {
  ModelState state = WithPoints({{0.02, 0.1}, {0.5, 0.3}});
  state.Wells.push_back({"P2", 90, {{3e-3, 0.01}, {40, 0.4}}});
  ASSERT_TRUE(SetAxesFromData(state));
  EXPECT_EQ(state.StartTime, 1e-3);
  EXPECT_EQ(state.PointsCount, SamplesWithin(5));
}

TEST(AxesKey, TheCapIsSaidInTheBand) {
  ModelState state = WithPoints({{1e-6, 0.1}, {500, 3}});
  ASSERT_TRUE(SetAxesFromData(state));
  EXPECT_EQ(state.PointsCount, MaxPointsCount);
  ASSERT_EQ(state.KeyMessages.size(), 2u);
  EXPECT_EQ(state.KeyMessages[0].Text, "Axes from the data: 1e-06 to 1000 days, 100 points");
  // 1e-6 days * 2^(99/4) = 28.2 days.
  EXPECT_EQ(state.KeyMessages[1].Text, "The curve ends at 28.2 days: 100 points at most");
}

TEST(AxesKey, WithoutObservedTimesNothingChangesAndTheBandSaysWhy) {
  struct Case {
    const char* Name;
    ModelState State;
    const char* Message;
  };
  ModelState none;
  ModelState hidden = WithPoints({{0.01, 0.1}, {1, 0.5}});
  hidden.ShowObserved = false;
  ModelState distance = WithPoints({{0.01, 0.1}, {1, 0.5}});
  distance.DistanceMode = true;
  ModelState unusable = WithPoints({{0, 0.1}, {std::nan(""), 0.5}});
  const char* NoPoints = "Key A sets the time axis from the data: no observed points are shown";
  Case Cases[] = {
      {"no data", none, NoPoints},
      {"data not shown", hidden, NoPoints},
      {"no time above zero", unusable, NoPoints},
      {"against distance", distance,
       "Key A sets the time axis from the data: press 2 for drawdown against time"},
  };
  for (Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    const double start = c.State.StartTime;
    const int count = c.State.PointsCount;
    EXPECT_FALSE(SetAxesFromData(c.State));
    EXPECT_EQ(c.State.StartTime, start);
    EXPECT_EQ(c.State.PointsCount, count);
    ASSERT_EQ(c.State.KeyMessages.size(), 1u);
    EXPECT_EQ(c.State.KeyMessages[0].Text, c.Message);
  }
}

}  // namespace
}  // namespace kelmo::control
