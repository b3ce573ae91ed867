// Goodness of fit: observations made of the model plus known offsets give back the sum
// of their squares, per well and over all wells; points that cannot be compared are
// passed over or counted apart.

#include "fit/GoodnessOfFit.h"

#include <cmath>
#include <limits>
#include <vector>

#include "solutions/Drawdown.h"

#include <gtest/gtest.h>

#include "fit/SyntheticData.h"

namespace kelmo::fit {
namespace {

namespace slot = model::slot;
using model::ParamSet;

constexpr ParamSet Params = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The well's drawdowns moved by the given offsets, one per point.
WellObservations Offset(WellObservations well, const std::vector<double>& offsets) {
  for (std::size_t i = 0; i < well.Points.size(); ++i) well.Points[i].Drawdown += offsets[i];
  return well;
}

TEST(GoodnessOfFit, DataOfTheDispatcherItselfHaveNoMisfit) {
  for (int s = 0; s < model::SolutionCount; ++s) {
    const auto solution = static_cast<model::SolutionType>(s);
    SCOPED_TRACE(s);
    const GoodnessOfFit g =
        ComputeGoodnessOfFit(solution, Params, {test::SyntheticWell(solution, Params, 20.0, 35)});
    EXPECT_EQ(g.Points, 35);
    EXPECT_EQ(g.Ssr, 0.0);
    EXPECT_EQ(g.Rmse, 0.0);
    EXPECT_EQ(g.Undefined, 0);
    EXPECT_EQ(g.Message, "");
  }
}

TEST(GoodnessOfFit, KnownOffsetsGiveTheirSumOfSquaresPerWellAndInAll) {
  struct Case {
    model::SolutionType Solution;
    std::vector<std::vector<double>> Offsets;  // per well, one per point
  };
  const Case Cases[] = {
      {model::Theis, {{0.01, -0.02, 0.03, 0.0}}},
      {model::LeakyArtesian, {{0.5, 0.5}, {-0.1, 0.2, -0.3}}},
      {model::SemiboundedStrip, {{1e-3, -2e-3, 3e-3}, {}, {0.25}}},
  };
  const double Distances[] = {10.0, 35.0, 80.0};
  for (const auto& c : Cases) {
    SCOPED_TRACE(static_cast<int>(c.Solution));
    std::vector<WellObservations> wells;
    double totalSsr = 0.0;
    int totalPoints = 0;
    for (std::size_t w = 0; w < c.Offsets.size(); ++w) {
      const int count = static_cast<int>(c.Offsets[w].size());
      wells.push_back(Offset(
          test::SyntheticWell(c.Solution, Params, Distances[w], count, 0.01, 5.0), c.Offsets[w]));
    }
    const GoodnessOfFit g = ComputeGoodnessOfFit(c.Solution, Params, wells);
    ASSERT_EQ(g.Wells.size(), c.Offsets.size());
    for (std::size_t w = 0; w < c.Offsets.size(); ++w) {
      double ssr = 0.0;
      for (double d : c.Offsets[w]) ssr += d * d;
      const int n = static_cast<int>(c.Offsets[w].size());
      EXPECT_EQ(g.Wells[w].Distance, Distances[w]);
      EXPECT_EQ(g.Wells[w].Points, n);
      EXPECT_NEAR(g.Wells[w].Ssr, ssr, 1e-12 * (1.0 + ssr));
      EXPECT_NEAR(g.Wells[w].Rmse, n > 0 ? std::sqrt(ssr / n) : 0.0, 1e-9);
      totalSsr += ssr;
      totalPoints += n;
    }
    EXPECT_EQ(g.Points, totalPoints);
    EXPECT_NEAR(g.Ssr, totalSsr, 1e-12 * (1.0 + totalSsr));
    EXPECT_NEAR(g.Rmse, std::sqrt(totalSsr / totalPoints), 1e-9);
  }
}

TEST(GoodnessOfFit, PointsThatCannotBeComparedArePassedOver) {
  // Two good points with offsets 0.3 and 0.4, among points with no usable time or drawdown.
  WellObservations well = test::SyntheticWell(model::Theis, Params, 20.0, 2, 0.1, 1.0);
  well.Points[0].Drawdown += 0.3;
  well.Points[1].Drawdown += 0.4;
  for (const Observation bad :
       {Observation{0.0, 1.0}, Observation{-1.0, 1.0}, Observation{NaN, 1.0}, Observation{Inf, 1.0},
        Observation{1.0, NaN}, Observation{1.0, -Inf}})
    well.Points.push_back(bad);
  const WellObservations farAway{NaN, {{1.0, 1.0}}};
  const GoodnessOfFit g = ComputeGoodnessOfFit(model::Theis, Params, {well, farAway});
  EXPECT_EQ(g.Points, 2);
  EXPECT_NEAR(g.Ssr, 0.25, 1e-12);
  EXPECT_NEAR(g.Rmse, std::sqrt(0.125), 1e-12);
  EXPECT_EQ(g.Undefined, 0);
  ASSERT_EQ(g.Wells.size(), 2u);
  EXPECT_EQ(g.Wells[1].Points, 0);
  EXPECT_EQ(g.Wells[1].Rmse, 0.0);
}

TEST(GoodnessOfFit, WhereTheModelHasNoDrawdownThePointIsCountedApart) {
  struct Case {
    const char* Name;
    ParamSet Params;
    std::vector<WellObservations> Wells;
    int Points, Undefined;
    std::string Message;
  };
  ParamSet noTrans = Params;
  noTrans[slot::Trans] = 0.0;  // the dispatcher gives NaN for T = 0
  const WellObservations three{20.0, {{0.1, 1.0}, {1.0, 2.0}, {10.0, 3.0}}};
  const Case Cases[] = {
      {"T = 0", noTrans, {three}, 0, 3, "No model drawdown at 3 of the points; left out"},
      {"no points", Params, {}, 0, 0, "No observed points to compare with"},
      {"an empty well", Params, {{20.0, {}}}, 0, 0, "No observed points to compare with"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const GoodnessOfFit g = ComputeGoodnessOfFit(model::Theis, c.Params, c.Wells);
    EXPECT_EQ(g.Points, c.Points);
    EXPECT_EQ(g.Undefined, c.Undefined);
    EXPECT_EQ(g.Ssr, 0.0);
    EXPECT_EQ(g.Rmse, 0.0);
    EXPECT_EQ(g.Message, c.Message);
    EXPECT_LT(g.Message.size(), 78u);
  }
}

// The scaled sum of squares against closed forms: n equal values v give n v^2 and RMSE
// |v|; 3a and 4a give 25 a^2 (RMSE 5a / sqrt 2) at any scale a, the largest first or last;
// values far apart in size keep the larger one's square; zeros add nothing.
TEST(ScaledSquares, SumsWithoutFormingTheSquares) {
  struct Case {
    const char* Name;
    std::vector<double> Values;
    double Total, RootMean;  // Total +inf: beyond the double range
  };
  const Case Cases[] = {
      {"eight of 1.3e154", std::vector<double>(8, 1.3e154), Inf, 1.3e154},
      {"3 and 4 at 1e200", {3e200, -4e200}, Inf, 5e200 / std::sqrt(2.0)},
      {"4 and 3 at 1e-200", {4e-200, 3e-200}, 0.0, 5e-200 / std::sqrt(2.0)},
      {"3 and 4", {3.0, 4.0}, 25.0, 5.0 / std::sqrt(2.0)},
      {"far apart", {1e-300, 1e300}, Inf, 1e300 / std::sqrt(2.0)},
      {"zeros", {0.0, 0.0, 2.0}, 4.0, 2.0 / std::sqrt(3.0)},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ScaledSquares sum;
    for (const double v : c.Values) sum.Add(v);
    if (std::isinf(c.Total)) {
      EXPECT_TRUE(std::isinf(sum.Total()));
    } else {
      EXPECT_NEAR(sum.Total(), c.Total, 1e-15 * c.Total);
    }
    const int n = static_cast<int>(c.Values.size());
    EXPECT_NEAR(sum.RootMean(n), c.RootMean, 1e-15 * c.RootMean);
    // Two halves merged give the same.
    ScaledSquares first, second;
    for (int i = 0; i < n; ++i) (i < n / 2 ? first : second).Add(c.Values[i]);
    second.Add(first);
    EXPECT_NEAR(second.RootMean(n), c.RootMean, 1e-15 * c.RootMean);
  }
  EXPECT_EQ(ScaledSquares{}.RootMean(0), 0.0);
}

// Residuals whose squares, or the sum of whose squares, leave the double range: the RMSE
// is still their root mean square, the SSR is +inf (beyond the range), and every point
// counts. Eight residuals of 1.3e154 (squares 1.69e308, the sum 1.35e309) give RMSE
// 1.3e154; residuals of 1e200 and 2e200 in two wells give sqrt(5/2) e200 in all. Ordinary
// residuals keep the plain sum, exactly.
TEST(GoodnessOfFit, MisfitsNearTheEndOfTheDoubleRangeKeepTheirRmse) {
  struct Case {
    const char* Name;
    std::vector<std::vector<double>> Offsets;  // per well
    double Rmse;
    bool SsrBeyond;
    std::vector<double> WellRmse;
  };
  const Case Cases[] = {
      {"eight of 1.3e154", {std::vector<double>(8, 1.3e154)}, 1.3e154, true, {1.3e154}},
      {"squares beyond the range",
       {{1e200, 1e200}, {2e200, 2e200}},
       std::sqrt(2.5) * 1e200,
       true,
       {1e200, 2e200}},
      {"one well beyond, one ordinary",
       {{3e160, -4e160}, {0.5}},
       std::sqrt(25.0 / 3) * 1e160,
       true,
       {5e160 / std::sqrt(2.0), 0.5}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    std::vector<WellObservations> wells;
    int points = 0;
    for (std::size_t w = 0; w < c.Offsets.size(); ++w) {
      const int count = static_cast<int>(c.Offsets[w].size());
      points += count;
      wells.push_back(Offset(test::SyntheticWell(model::Theis, Params, 20.0 + w, count, 0.01, 5.0),
                             c.Offsets[w]));
    }
    const GoodnessOfFit g = ComputeGoodnessOfFit(model::Theis, Params, wells);
    EXPECT_EQ(g.Points, points);
    EXPECT_EQ(g.Undefined, 0);
    EXPECT_EQ(g.Message, "");
    EXPECT_NEAR(g.Rmse, c.Rmse, 1e-14 * c.Rmse);
    EXPECT_EQ(std::isinf(g.Ssr), c.SsrBeyond);
    ASSERT_EQ(g.Wells.size(), c.WellRmse.size());
    for (std::size_t w = 0; w < g.Wells.size(); ++w)
      EXPECT_NEAR(g.Wells[w].Rmse, c.WellRmse[w], 1e-14 * c.WellRmse[w]) << w;
  }

  // The plain sum, in the order of the points, where it is finite.
  const std::vector<double> offsets = {0.1, -0.2, 0.3};
  double plain = 0.0;
  const WellObservations well =
      Offset(test::SyntheticWell(model::Theis, Params, 20.0, 3, 0.01, 5.0), offsets);
  for (const Observation& p : well.Points) {
    const double r = p.Drawdown - solutions::ComputeDrawdown(model::Theis, Params, 20.0, p.Time);
    plain += r * r;
  }
  const GoodnessOfFit g = ComputeGoodnessOfFit(model::Theis, Params, {well});
  EXPECT_EQ(g.Ssr, plain);
  EXPECT_EQ(g.Rmse, std::sqrt(plain / 3));
}

}  // namespace
}  // namespace kelmo::fit
