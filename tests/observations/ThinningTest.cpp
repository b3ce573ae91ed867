#include "observations/Thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelmo::observations {
namespace {

std::vector<Observation> LogSpaced(std::size_t n, double first, double last) {
  std::vector<Observation> points;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = first * std::pow(last / first, static_cast<double>(i) / (n - 1));
    points.push_back({t, 0.01 * static_cast<double>(i)});
  }
  return points;
}

// On log-even data of (m - 1) k + 1 points the thinned set is every k-th point, exactly.
TEST(Thinning, LogEvenDataKeepsEveryKthPoint) {
  struct Case {
    std::size_t Every;
    std::size_t Keep;
  };
  const Case Cases[] = {{10, 200}, {2, 200}, {3, 50}, {7, 2}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Every);
    const auto points = LogSpaced((c.Keep - 1) * c.Every + 1, 1e-4, 10.0);
    const auto thinned = Thin(points, c.Keep);
    ASSERT_EQ(thinned.size(), c.Keep);
    for (std::size_t k = 0; k < c.Keep; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(thinned[k].Drawdown, points[k * c.Every].Drawdown);
    }
  }
}

// A logger reading every second: each kept point is the nearest to its target in log
// time (by a search of all points), or, where the targets are denser than the readings,
// the reading after the one kept before.
TEST(Thinning, EvenlySpacedRecordPicksTheNearestInLogTime) {
  std::vector<Observation> points;
  for (int i = 1; i <= 100000; ++i) points.push_back({i / 86400.0, static_cast<double>(i)});
  const auto thinned = Thin(points, 200);
  ASSERT_EQ(thinned.size(), 200u);
  EXPECT_EQ(thinned.front().Drawdown, 1);
  EXPECT_EQ(thinned.back().Drawdown, 100000);
  const double first = std::log(points.front().Time), last = std::log(points.back().Time);
  const double step = (last - first) / 199;
  std::size_t previous = 0;
  for (std::size_t k = 1; k < 199; ++k) {
    SCOPED_TRACE(k);
    const double target = first + step * static_cast<double>(k);
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
      if (std::abs(std::log(points[i].Time) - target) <
          std::abs(std::log(points[nearest].Time) - target))
        nearest = i;
    const std::size_t expected = std::max(nearest, previous + 1);
    EXPECT_EQ(thinned[k].Drawdown, points[expected].Drawdown);
    previous = expected;
  }
}

TEST(Thinning, ShortSetsUnchangedAndUnplaceableTimesLeftOut) {
  const auto few = LogSpaced(200, 1e-3, 1.0);
  const auto same = Thin(few, 200);
  ASSERT_EQ(same.size(), few.size());
  for (std::size_t i = 0; i < few.size(); ++i) EXPECT_EQ(same[i].Time, few[i].Time);

  auto withZero = LogSpaced(300, 1e-3, 1.0);
  withZero.insert(withZero.begin(), {{-1, 0}, {0, 0}});
  withZero.push_back({std::numeric_limits<double>::quiet_NaN(), 0});
  const auto thinned = Thin(withZero, 100);
  ASSERT_EQ(thinned.size(), 100u);
  EXPECT_EQ(thinned.front().Time, withZero[2].Time);
  EXPECT_EQ(thinned.back().Time, withZero[301].Time);
  for (const auto& point : thinned) EXPECT_GT(point.Time, 0);

  EXPECT_TRUE(Thin(withZero, 0).empty());
  ASSERT_EQ(Thin(withZero, 1).size(), 1u);
  std::vector<Observation> sameTime(500, Observation{0.5, 1});
  EXPECT_EQ(Thin(sameTime, 200).size(), 200u);
}

TEST(Thinning, MessageText) {
  EXPECT_EQ(ThinningMessage(12000, 200), "read 12000 observations, showing 200");
  EXPECT_EQ(ThinningMessage(350, 200, "P2"), "P2: read 350 observations, showing 200");
  EXPECT_LT(ThinningMessage(350, 200, std::string(200, 'w')).size(), 78u);
}

}  // namespace
}  // namespace kelmo::observations
