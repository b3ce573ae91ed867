// Weights in joint fits, on synthetic records of known truth: a piezometer of 5 mm errors
// and the pumped well itself with 100 times the noise. Weighted by each well's inverse
// residual variance (or by the inverse variances given) the fit finds the truth within
// its standard errors, and those match the spread over repeated draws; unweighted, the
// noisy well pulls it away. Given weights act as repeated points, a common weight
// changes nothing, and a weight that is not a positive finite number is refused.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fit/Fit.h"
#include "fit/SyntheticData.h"

namespace kelmo::fit {
namespace {

namespace slot = model::slot;
using model::ParamSet;
using test::SyntheticWell;
using test::WithNoise;

constexpr ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};
constexpr double QuietSigma = 0.005, NoisySigma = 0.5;  // m
constexpr double PumpedWellRadius = 0.15;               // m

std::vector<WellObservations> TwoWells(std::uint64_t seed) {
  return {WithNoise(SyntheticWell(model::Theis, Truth, 20.0, 30), QuietSigma, seed),
          WithNoise(SyntheticWell(model::Theis, Truth, PumpedWellRadius, 30), NoisySigma,
                    seed + 100000)};
}

ParamSet Start() {
  ParamSet start = Truth;
  start[slot::Trans] *= 1.5;
  start[slot::Storage] /= 1.5;
  return start;
}

struct Spread {
  double MeanError[2];  // mean fitted value - truth, for Trans and Storage
  double Sd[2];         // standard deviation of the fitted values over the draws
  double MeanSe[2];     // mean standard error
  double RmsError[2];   // root mean square of fitted - truth
};

// Over Draws noise draws of the two wells, fitted as the case says.
Spread SpreadOverDraws(Weighting weighting, bool givenInverseVariance) {
  constexpr int Draws = 200;
  const int Slots[] = {slot::Trans, slot::Storage};
  double sum[2] = {}, squares[2] = {}, se[2] = {};
  for (int draw = 0; draw < Draws; ++draw) {
    std::vector<WellObservations> wells = TwoWells(5000 + draw);
    if (givenInverseVariance) {
      wells[0].Weight = 1.0 / (QuietSigma * QuietSigma);
      wells[1].Weight = 1.0 / (NoisySigma * NoisySigma);
    }
    const FitResult result = FitParameters({model::Theis, Start(), {}, wells, {}, weighting});
    EXPECT_TRUE(result.Ok) << result.Message;
    for (int k = 0; k < 2; ++k) {
      const double error = result.Params[Slots[k]] - Truth[Slots[k]];
      sum[k] += error;
      squares[k] += error * error;
      EXPECT_TRUE(result.StdError[Slots[k]].has_value());
      se[k] += result.StdError[Slots[k]].value_or(0.0);
    }
  }
  Spread spread{};
  for (int k = 0; k < 2; ++k) {
    spread.MeanError[k] = sum[k] / Draws;
    spread.Sd[k] =
        std::sqrt((squares[k] - Draws * spread.MeanError[k] * spread.MeanError[k]) / (Draws - 1));
    spread.MeanSe[k] = se[k] / Draws;
    spread.RmsError[k] = std::sqrt(squares[k] / Draws);
  }
  return spread;
}

TEST(WeightedFit, WeightsByVarianceFindTheTruthWithStandardErrorsThatMatchTheSpread) {
  const FitResult one =
      FitParameters({model::Theis, Start(), {}, TwoWells(11), {}, Weighting::Variance});
  ASSERT_TRUE(one.Ok) << one.Message;
  for (int s : {slot::Trans, slot::Storage}) {
    SCOPED_TRACE(std::string(model::ParamLabel[s]));
    ASSERT_TRUE(one.StdError[s].has_value());
    EXPECT_LT(std::fabs(one.Params[s] - Truth[s]), 3.0 * *one.StdError[s]);
  }
  // The misfit stays unweighted: the pooled RMSE of the two wells' noise.
  EXPECT_NEAR(one.Rmse, NoisySigma / std::sqrt(2.0), 0.3 * NoisySigma);
  ASSERT_FALSE(one.Warnings.empty());
  EXPECT_EQ(one.Warnings[0].rfind("Weighted: each well by 1/its residual variance", 0), 0u)
      << one.Warnings[0];

  struct Case {
    const char* Name;
    Weighting Weights;
    bool GivenInverseVariance;
  };
  const Case Cases[] = {{"weights by variance", Weighting::Variance, false},
                        {"the inverse variances given", Weighting::Given, true}};
  const Spread unweighted = SpreadOverDraws(Weighting::Given, false);
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const Spread weighted = SpreadOverDraws(c.Weights, c.GivenInverseVariance);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "Trans" : "Storage");
      EXPECT_NEAR(weighted.MeanSe[k], weighted.Sd[k], 0.2 * weighted.Sd[k]);
      EXPECT_LT(std::fabs(weighted.MeanError[k]), 3.0 * weighted.Sd[k] / std::sqrt(200.0));
      // Unweighted, the pumped well's noise carries the fit: its values stray several
      // times as far.
      EXPECT_GT(unweighted.RmsError[k], 3.0 * weighted.RmsError[k]);
    }
  }
}

// A weight of 2 is the well's points given twice, so the same minimum; a weight common
// to every well scales the sum of squares and J^T W J alike, and with
// s^2 = sum w r^2/(n - p) leaves the values and their standard errors as they were.
TEST(WeightedFit, GivenWeightsActAsRepeatedPointsAndACommonWeightChangesNothing) {
  const std::vector<WellObservations> wells = TwoWells(21);
  const FitResult plain = FitParameters({model::Theis, Start(), {}, wells});
  ASSERT_TRUE(plain.Ok);
  EXPECT_TRUE(plain.Warnings.empty() || plain.Warnings[0].rfind("Weighted", 0) != 0);

  std::vector<WellObservations> doubledWeight = wells, repeated = wells;
  doubledWeight[1].Weight = 2.0;
  repeated[1].Points.insert(repeated[1].Points.end(), wells[1].Points.begin(),
                            wells[1].Points.end());
  const FitResult byWeight = FitParameters({model::Theis, Start(), {}, doubledWeight});
  const FitResult byRepeat = FitParameters({model::Theis, Start(), {}, repeated});
  ASSERT_TRUE(byWeight.Ok && byRepeat.Ok);
  EXPECT_EQ(byWeight.Warnings.at(0), "Weighted: each well by its given weight");

  std::vector<WellObservations> common = wells;
  for (WellObservations& w : common) w.Weight = 0.1;
  const FitResult scaled = FitParameters({model::Theis, Start(), {}, common});
  ASSERT_TRUE(scaled.Ok);
  for (int s : {slot::Trans, slot::Storage}) {
    SCOPED_TRACE(std::string(model::ParamLabel[s]));
    ASSERT_TRUE(plain.StdError[s] && byRepeat.StdError[s] && scaled.StdError[s]);
    EXPECT_NEAR(byWeight.Params[s], byRepeat.Params[s], 1e-3 * *byRepeat.StdError[s]);
    EXPECT_NEAR(scaled.Params[s], plain.Params[s], 1e-3 * *plain.StdError[s]);
    EXPECT_NEAR(*scaled.StdError[s], *plain.StdError[s], 1e-3 * *plain.StdError[s]);
  }
  // The misfit lines stay unweighted: the same points give the same RMSE.
  EXPECT_NEAR(scaled.Rmse, plain.Rmse, 1e-9 * plain.Rmse);
}

TEST(WeightedFit, AWeightThatIsNotAPositiveFiniteNumberIsRefused) {
  for (double weight : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(weight);
    std::vector<WellObservations> wells = TwoWells(31);
    wells[1].Weight = weight;
    const FitResult result = FitParameters({model::Theis, Start(), {}, wells});
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message, "Fit needs weights that are positive finite numbers");
    EXPECT_EQ(result.Params, Start());
  }
}

}  // namespace
}  // namespace kelmo::fit
