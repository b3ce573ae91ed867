// The straight-line estimate of T and S: on drawdowns that lie exactly on a
// Cooper-Jacob line of known T and S it gives them back; on Theis drawdowns of late
// time (u below 0.01) it is within the straight line's own error; lines that fall or
// stay flat give nothing.

#include "fit/StartEstimate.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "fit/SyntheticData.h"

namespace kelmo::fit {
namespace {

// s = 2.30 Q/(4 pi T) log10(2.25 T t/(r^2 S)) at the given times.
WellObservations CooperJacobLine(double T, double S, double r, double Q,
                                 const std::vector<double>& times) {
  WellObservations well{r, {}};
  for (double t : times)
    well.Points.push_back(
        {t, 2.30 * Q / (4.0 * std::numbers::pi * T) * std::log10(2.25 * T * t / (r * r * S))});
  return well;
}

TEST(FitStartEstimate, PointsOnAStraightLineGiveItsTransAndStorage) {
  struct Case {
    double T, S, r, Q;
  };
  const Case Cases[] = {{60, 1e-3, 20, 200}, {1500, 2e-5, 5, 3000}, {0.5, 0.2, 100, 10}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.T);
    const std::vector<double> times = {1.0, 2.0, 5.0, 10.0, 20.0, 50.0};
    const auto estimate =
        EstimateStraightLine(CooperJacobLine(c.T, c.S, c.r, c.Q, times).Points, c.r, c.Q);
    ASSERT_TRUE(estimate.has_value());
    EXPECT_NEAR(estimate->Trans, c.T, 1e-10 * c.T);
    EXPECT_NEAR(estimate->Storage, c.S, 1e-9 * c.S);
  }
}

TEST(FitStartEstimate, LateTheisDrawdownsGiveTransAndStorageNearly) {
  // T = 60, S = 1e-3, r = 20: u = 1.67e-3/t, below 0.01 from t = 0.17 days on. The
  // later half of a record from 0.2 to 20 days has u below 1.7e-3, where the line's
  // error in W (about u) is well under 1 % of W.
  constexpr model::ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};
  const WellObservations well = test::SyntheticWell(model::Theis, Truth, 20.0, 20, 0.2, 20.0);
  const auto estimate = EstimateFromLateTime(well, Truth[model::slot::DischRate]);
  ASSERT_TRUE(estimate.has_value());
  EXPECT_NEAR(estimate->Trans, 60.0, 0.01 * 60.0);
  EXPECT_NEAR(estimate->Storage, 1e-3, 0.05 * 1e-3);
}

TEST(FitStartEstimate, NoLineNoEstimate) {
  struct Case {
    const char* Name;
    std::vector<Observation> Points;
    double Distance;
  };
  const Case Cases[] = {
      {"no points", {}, 20.0},
      {"one point", {{1.0, 1.0}}, 20.0},
      {"one time twice", {{1.0, 1.0}, {1.0, 2.0}}, 20.0},
      {"falling drawdowns", {{1.0, 2.0}, {10.0, 1.0}}, 20.0},
      {"flat drawdowns", {{1.0, 1.0}, {10.0, 1.0}}, 20.0},
      {"no usable times", {{0.0, 1.0}, {-1.0, 2.0}}, 20.0},
      {"at the pumped well", {{1.0, 1.0}, {10.0, 2.0}}, 0.0},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(EstimateStraightLine(c.Points, c.Distance, 200.0).has_value());
    EXPECT_FALSE(EstimateFromLateTime({c.Distance, c.Points}, 200.0).has_value());
  }
}

}  // namespace
}  // namespace kelmo::fit
