// What a fit reports beyond its values, on synthetic records of known truth: the 95 %
// intervals hold the truth about 95 times in 100, the residuals of white noise show no
// runs, and the leaky aquitard's resistance and its error follow the spread of the fits.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fit/Fit.h"
#include "solutions/Drawdown.h"

namespace kelmo::fit {
namespace {

namespace slot = model::slot;

model::ParamSet Truth(model::SolutionType solution) {
  model::ParamSet p = model::DefaultParams;
  p[slot::Trans] = 120;
  p[slot::Storage] = 5e-4;
  p[slot::DischRate] = 800;
  p[slot::PiezDist] = 40;
  if (solution == model::LeakyArtesian) p[slot::LeakCoef] = 200;
  return p;
}

FitRequest Record(model::SolutionType solution, double noise, std::mt19937_64& random) {
  const model::ParamSet truth = Truth(solution);
  std::normal_distribution<double> normal(0.0, noise);
  WellObservations well{truth[slot::PiezDist], {}};
  for (int i = 0; i < 40; ++i) {
    const double t = 7e-4 * std::pow(10.0, 3.6 * i / 39);
    well.Points.push_back(
        {t, solutions::ComputeDrawdown(solution, truth, well.Distance, t) + normal(random)});
  }
  FitRequest request{solution, truth, {}, {well}};
  request.Start[slot::Trans] *= 1.5;
  request.Start[slot::Storage] /= 2;
  for (int s = 0; s < static_cast<int>(model::SlotCount); ++s)
    request.Held[s] = !(s == slot::Trans || s == slot::Storage ||
                        (solution == model::LeakyArtesian && s == slot::LeakCoef));
  return request;
}

TEST(FitReport, IntervalsHoldTheTruthAndWhiteNoiseHasNoRuns) {
  std::mt19937_64 random(20270102);
  const model::ParamSet truth = Truth(model::Theis);
  int fits = 0, holdT = 0, holdS = 0;
  double durbinWatson = 0;
  for (int draw = 0; draw < 200; ++draw) {
    const FitResult fit = FitParameters(Record(model::Theis, 0.01, random));
    ASSERT_TRUE(fit.Ok && fit.Report) << fit.Message;
    const auto& t = fit.Report->Interval95[slot::Trans];
    const auto& s = fit.Report->Interval95[slot::Storage];
    ASSERT_TRUE(t && s);
    holdT += t->Low < truth[slot::Trans] && truth[slot::Trans] < t->High;
    holdS += s->Low < truth[slot::Storage] && truth[slot::Storage] < s->High;
    durbinWatson += fit.Report->Residuals.DurbinWatson;
    EXPECT_LT(std::abs(fit.Report->Residuals.Mean), 0.01);
    ASSERT_EQ(fit.Report->Correlations.size(), 1u);
    ++fits;
  }
  // 200 draws: a binomial of p = 0.95 lies within 0.90 and 0.99 all but once in a thousand.
  EXPECT_GE(holdT, 0.90 * fits);
  EXPECT_LE(holdT, 0.99 * fits);
  EXPECT_GE(holdS, 0.90 * fits);
  EXPECT_LE(holdS, 0.99 * fits);
  EXPECT_NEAR(durbinWatson / fits, 2.0, 0.15);
}

// A model that cannot follow the data leaves runs of residuals: Theis fitted to a leaky
// record.
TEST(FitReport, AWrongModelShowsRuns) {
  std::mt19937_64 random(7);
  FitRequest request = Record(model::LeakyArtesian, 0.002, random);
  request.Solution = model::Theis;
  const FitResult fit = FitParameters(request);
  ASSERT_TRUE(fit.Ok && fit.Report);
  EXPECT_LT(fit.Report->Residuals.DurbinWatson, 0.5);
}

TEST(FitReport, LeakyResistanceFollowsTheSpreadOfTheFits) {
  std::mt19937_64 random(11);
  const model::ParamSet truth = Truth(model::LeakyArtesian);
  const double c = truth[slot::LeakCoef] * truth[slot::LeakCoef] / truth[slot::Trans];
  double sum = 0, squares = 0, errors = 0;
  const int draws = 100;
  for (int draw = 0; draw < draws; ++draw) {
    const FitResult fit = FitParameters(Record(model::LeakyArtesian, 0.005, random));
    ASSERT_TRUE(fit.Ok && fit.Report) << fit.Message;
    ASSERT_TRUE(fit.Report->Resistance);
    const double value = fit.Report->Resistance->Value;
    EXPECT_DOUBLE_EQ(
        value, fit.Params[slot::LeakCoef] * fit.Params[slot::LeakCoef] / fit.Params[slot::Trans]);
    sum += value;
    squares += value * value;
    errors += fit.Report->Resistance->StdError;
  }
  const double mean = sum / draws, spread = std::sqrt(squares / draws - mean * mean);
  EXPECT_NEAR(mean, c, 3 * spread / std::sqrt(draws) + 0.01 * c);
  EXPECT_NEAR(errors / draws, spread, 0.25 * spread);
  // Not for another solution.
  const FitResult theis = FitParameters(Record(model::Theis, 0.005, random));
  ASSERT_TRUE(theis.Report);
  EXPECT_FALSE(theis.Report->Resistance);
}

}  // namespace
}  // namespace kelmo::fit
