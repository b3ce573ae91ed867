// The automatic fit on synthetic data of known truth: noise-free data give the truth
// back, noisy data give it within the standard errors and standard errors that match
// the spread over repeated draws, poor starts on the flat parts of the least-squares
// surface still reach the minimum, held values stay, degenerate data leave the start
// untouched, and several wells are fitted together.

#include "fit/Fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fit/GoodnessOfFit.h"
#include "fit/SyntheticData.h"
#include "solutions/Drawdown.h"

namespace kelmo::fit {
namespace {

namespace slot = model::slot;
using model::ParamSet;
using test::SyntheticWell;
using test::WithNoise;

// Slots: LastObserved, Trans, Storage, DischRate, PiezDist, Time, LeakCoef, BoundDist,
// Width, TransB.
constexpr ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};

struct SolutionCase {
  model::SolutionType Solution;
  const char* Name;
};
constexpr SolutionCase Solutions[] = {
    {model::Theis, "Theis"},
    {model::DischargeBoundary, "discharge boundary"},
    {model::RechargeBoundary, "recharge boundary"},
    {model::Semibounded, "semibounded"},
    {model::LeakyArtesian, "leaky"},
    {model::StripAquifer, "strip"},
    {model::SemiboundedStrip, "semibounded strip"},
};

// The truth with every free parameter multiplied or divided by factor, alternately.
ParamSet Away(model::SolutionType solution, const ParamSet& truth, double factor) {
  ParamSet start = truth;
  bool up = true;
  for (int s = 0; s < 10; ++s) {
    if (!FittableParam(solution, s)) continue;
    start[s] = up ? truth[s] * factor : truth[s] / factor;
    up = !up;
  }
  return start;
}

FitRequest Request(model::SolutionType solution, const ParamSet& start,
                   std::vector<WellObservations> wells) {
  return FitRequest{solution, start, {}, std::move(wells)};
}

void ExpectNear(const FitResult& result, const ParamSet& truth, double relative) {
  ASSERT_TRUE(result.Ok) << result.Message;
  for (int s = 0; s < 10; ++s) {
    SCOPED_TRACE(std::string(model::ParamLabel[s]));
    if (result.Free[s]) EXPECT_NEAR(result.Params[s], truth[s], relative * truth[s]);
    else EXPECT_EQ(result.Params[s], truth[s]);
  }
}

TEST(Fit, FreeSlotsAreTheSolutionsAquiferParametersLessTheHeld) {
  struct Case {
    model::SolutionType Solution;
    std::vector<int> Free;
  };
  const Case Cases[] = {
      {model::Theis, {slot::Trans, slot::Storage}},
      {model::DischargeBoundary, {slot::Trans, slot::Storage, slot::BoundDist}},
      {model::RechargeBoundary, {slot::Trans, slot::Storage, slot::BoundDist}},
      {model::Semibounded, {slot::Trans, slot::Storage, slot::BoundDist, slot::TransB}},
      {model::LeakyArtesian, {slot::Trans, slot::Storage, slot::LeakCoef}},
      {model::StripAquifer, {slot::Trans, slot::Storage, slot::Width}},
      {model::SemiboundedStrip, {slot::Trans, slot::Storage, slot::Width, slot::TransB}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(static_cast<int>(c.Solution));
    model::SlotFlags expected{};
    for (int s : c.Free) expected[s] = true;
    EXPECT_EQ(FreeSlots(c.Solution, {}), expected);
    model::SlotFlags held{};
    held[slot::Storage] = true;
    held[slot::DischRate] = true;
    expected[slot::Storage] = false;
    EXPECT_EQ(FreeSlots(c.Solution, held), expected);
  }
}

TEST(Fit, NoiseFreeDataGiveBackTheParameters) {
  for (const auto& c : Solutions) {
    SCOPED_TRACE(c.Name);
    const FitResult result = FitParameters(Request(c.Solution, Away(c.Solution, Truth, 2.0),
                                                   {SyntheticWell(c.Solution, Truth, 20.0, 35)}));
    ExpectNear(result, Truth, 1e-6);
    EXPECT_EQ(result.Points, 35);
    EXPECT_LT(result.Rmse, 1e-8);
    EXPECT_LT(result.Ssr, result.StartSsr);
  }
}

TEST(Fit, NoisyDataGiveTheTruthWithinThreeStandardErrors) {
  const double Sigma = 0.01;
  for (const auto& c : Solutions) {
    SCOPED_TRACE(c.Name);
    const WellObservations well =
        WithNoise(SyntheticWell(c.Solution, Truth, 20.0, 35), Sigma, 12345);
    const FitResult result =
        FitParameters(Request(c.Solution, Away(c.Solution, Truth, 1.5), {well}));
    ASSERT_TRUE(result.Ok) << result.Message;
    for (int s = 0; s < 10; ++s) {
      if (!result.Free[s]) continue;
      SCOPED_TRACE(std::string(model::ParamLabel[s]));
      ASSERT_TRUE(result.StdError[s].has_value());
      EXPECT_GT(*result.StdError[s], 0.0);
      EXPECT_LT(std::fabs(result.Params[s] - Truth[s]), 3.0 * *result.StdError[s]);
    }
    // The residuals are the noise, so the RMSE is near sigma.
    EXPECT_NEAR(result.Rmse, Sigma, 0.3 * Sigma);
  }
}

// Over many noise draws the fitted values scatter as their standard errors say.
TEST(Fit, StandardErrorsMatchTheSpreadOverRepeatedDraws) {
  constexpr int Draws = 200;
  const double Sigma = 0.01;
  const WellObservations clean = SyntheticWell(model::Theis, Truth, 20.0, 35);
  for (int s : {slot::Trans, slot::Storage}) {
    SCOPED_TRACE(std::string(model::ParamLabel[s]));
    double sum = 0.0, sumSquares = 0.0, sumSe = 0.0;
    for (int draw = 0; draw < Draws; ++draw) {
      const FitResult result =
          FitParameters(Request(model::Theis, Truth, {WithNoise(clean, Sigma, 1000 + draw)}));
      ASSERT_TRUE(result.Ok);
      ASSERT_TRUE(result.StdError[s].has_value());
      sum += result.Params[s];
      sumSquares += result.Params[s] * result.Params[s];
      sumSe += *result.StdError[s];
    }
    const double mean = sum / Draws;
    const double spread = std::sqrt((sumSquares - Draws * mean * mean) / (Draws - 1));
    const double meanSe = sumSe / Draws;
    EXPECT_NEAR(meanSe, spread, 0.2 * spread);
    EXPECT_NEAR(mean, Truth[s], 3.0 * spread / std::sqrt(Draws));
  }
}

// Starts where the gradient vanishes: every u far above 1 (the model is exactly zero
// past u = 80), and the leaky curve flat in time with small S and small B.
TEST(Fit, StartsOnFlatPartsOfTheSurfaceStillReachTheMinimum) {
  struct Case {
    const char* Name;
    model::SolutionType Solution;
    double Trans, Storage, LeakCoef;
  };
  const Case Cases[] = {
      {"Theis, u far above 1", model::Theis, 0.01, 0.5, Truth[slot::LeakCoef]},
      {"boundary, u far above 1", model::DischargeBoundary, 0.05, 0.9, Truth[slot::LeakCoef]},
      {"leaky, small S and small B", model::LeakyArtesian, Truth[slot::Trans], 1e-8, 0.5},
      {"leaky, u far above 1", model::LeakyArtesian, 0.01, 0.5, 1e4},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    ParamSet start = Truth;
    start[slot::Trans] = c.Trans;
    start[slot::Storage] = c.Storage;
    start[slot::LeakCoef] = c.LeakCoef;
    const FitResult result =
        FitParameters(Request(c.Solution, start, {SyntheticWell(c.Solution, Truth, 20.0, 35)}));
    ExpectNear(result, Truth, 1e-6);
  }
}

// A leaky record of early times only (u = r^2 S/(4 T t) from 15 down to 0.24, ahead of
// most of the leakage), from a start where T and B are three orders of magnitude off:
// the restarts must go on until one reaches the minimum, not stop on a run that sat
// still where another had stalled.
TEST(Fit, AnEarlyTimeLeakyRecordFromAFarStartReachesTheMinimum) {
  ParamSet truth = Truth;
  truth[slot::Storage] = 1e-5;
  const WellObservations early =
      SyntheticWell(model::LeakyArtesian, truth, 90.0, 27, 2.3e-5, 1.4e-3);
  for (double trans : {1800.0, 1.0 / 1800.0})
    for (double leak : {880.0, 1.0 / 880.0}) {
      SCOPED_TRACE(testing::Message() << "T x " << trans << ", B x " << leak);
      ParamSet start = truth;
      start[slot::Trans] *= trans;
      start[slot::LeakCoef] *= leak;
      const FitResult result = FitParameters(Request(model::LeakyArtesian, start, {early}));
      ExpectNear(result, truth, 1e-6);
      EXPECT_FALSE(result.StoppedAtBudget);
    }
}

// Every point given twice: the same minimum, twice the sum of squares and twice J^T J,
// so with s^2 = SSR/(n - p) the standard errors shrink by sqrt((n - p)/(2n - p)).
TEST(Fit, StandardErrorsCountTheDegreesOfFreedom) {
  constexpr int N = 35;
  for (const auto& c : {Solutions[0], Solutions[3], Solutions[4]}) {
    SCOPED_TRACE(c.Name);
    const WellObservations once = WithNoise(SyntheticWell(c.Solution, Truth, 20.0, N), 0.01, 21);
    WellObservations twice = once;
    twice.Points.insert(twice.Points.end(), once.Points.begin(), once.Points.end());
    const ParamSet start = Away(c.Solution, Truth, 1.2);
    const FitResult single = FitParameters(Request(c.Solution, start, {once}));
    const FitResult doubled = FitParameters(Request(c.Solution, start, {twice}));
    ASSERT_TRUE(single.Ok && doubled.Ok);
    int p = 0;
    for (int s = 0; s < 10; ++s) p += single.Free[s];
    const double ratio = std::sqrt(static_cast<double>(N - p) / (2 * N - p));
    EXPECT_NEAR(doubled.Ssr, 2.0 * single.Ssr, 1e-9 * single.Ssr);
    for (int s = 0; s < 10; ++s) {
      if (!single.Free[s]) continue;
      SCOPED_TRACE(std::string(model::ParamLabel[s]));
      ASSERT_TRUE(single.StdError[s] && doubled.StdError[s]);
      // The runs stop within their tolerances of the one minimum, far inside its errors;
      // s^2 = SSR/n would give sqrt(1/2), 1.5 per cent above the ratio for n = 35.
      EXPECT_NEAR(doubled.Params[s], single.Params[s], 1e-3 * *single.StdError[s]);
      EXPECT_NEAR(*doubled.StdError[s] / *single.StdError[s], ratio, 1e-3 * ratio);
    }
  }
}

// Three observations at one time and distance give three equal Jacobian rows: T and S
// move the curve there the same way and have no standard errors.
TEST(Fit, ParametersFoundOnlyTogetherHaveNoStandardErrors) {
  const double s = solutions::ComputeDrawdown(model::Theis, Truth, 20.0, 0.1);
  const WellObservations oneTime{20.0, {{0.1, s}, {0.1, s}, {0.1, s}}};
  const FitResult result =
      FitParameters(Request(model::Theis, Away(model::Theis, Truth, 1.5), {oneTime}));
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_FALSE(result.StdError[slot::Trans] || result.StdError[slot::Storage]);
  EXPECT_NE(std::find(result.Warnings.begin(), result.Warnings.end(),
                      "No standard errors: parameters cannot be told apart"),
            result.Warnings.end());
}

TEST(Fit, HeldParametersKeepTheirValuesExactly) {
  const WellObservations well = SyntheticWell(model::LeakyArtesian, Truth, 20.0, 35);
  // Held at the truth the others are found; held elsewhere the value is still kept.
  for (double heldFactor : {1.0, 1.7}) {
    SCOPED_TRACE(heldFactor);
    ParamSet start = Away(model::LeakyArtesian, Truth, 2.0);
    start[slot::Storage] = Truth[slot::Storage] * heldFactor;
    FitRequest request = Request(model::LeakyArtesian, start, {well});
    request.Held[slot::Storage] = true;
    const FitResult result = FitParameters(request);
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_FALSE(result.Free[slot::Storage]);
    EXPECT_FALSE(result.StdError[slot::Storage].has_value());
    EXPECT_EQ(result.Params[slot::Storage], start[slot::Storage]);
    if (heldFactor == 1.0) {
      EXPECT_NEAR(result.Params[slot::Trans], Truth[slot::Trans], 1e-6 * Truth[slot::Trans]);
      EXPECT_NEAR(result.Params[slot::LeakCoef], Truth[slot::LeakCoef],
                  1e-6 * Truth[slot::LeakCoef]);
    } else {
      EXPECT_GT(result.Ssr, 0.0);
      EXPECT_LT(result.Ssr, result.StartSsr);
    }
  }
}

TEST(Fit, DegenerateRequestsGiveAMessageAndLeaveTheStart) {
  const ParamSet start = Away(model::Semibounded, Truth, 2.0);
  const WellObservations good = SyntheticWell(model::Semibounded, Truth, 20.0, 35);
  WellObservations zeros = good, negatives = good, three = good, unusable = good;
  for (Observation& p : zeros.Points) p.Drawdown = 0.0;
  for (Observation& p : negatives.Points) p.Drawdown = -p.Drawdown;
  three.Points.resize(3);
  for (Observation& p : unusable.Points) p.Time = -p.Time;
  model::SlotFlags allHeld{};
  allHeld.fill(true);
  ParamSet zeroStart = start;
  zeroStart[slot::TransB] = 0.0;

  struct Case {
    const char* Name;
    ParamSet Start;
    model::SlotFlags Held;
    std::vector<WellObservations> Wells;
    std::string Message;
  };
  const Case Cases[] = {
      {"no wells", start, {}, {}, "Fit needs observed points"},
      {"a well without points", start, {}, {{20.0, {}}}, "Fit needs observed points"},
      {"no usable times", start, {}, {unusable}, "Fit needs observed points"},
      {"fewer points than free parameters",
       start,
       {},
       {three},
       "Fit needs at least 4 observed points for 4 free parameters"},
      {"all drawdowns zero",
       start,
       {},
       {zeros},
       "Fit needs drawdowns: every observed drawdown is zero"},
      {"negative drawdowns only",
       start,
       {},
       {negatives},
       "Fit needs drawdowns: every observed drawdown is negative"},
      {"every parameter held", start, allHeld, {good}, "Fit has no free parameter: all are held"},
      {"a free start value of zero",
       zeroStart,
       {},
       {good},
       "Fit needs a positive start value of TransB"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const FitResult result = FitParameters({model::Semibounded, c.Start, c.Held, c.Wells});
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message, c.Message);
    EXPECT_LT(result.Message.size(), 78u);
    for (int s = 0; s < 10; ++s) EXPECT_EQ(result.Params[s], c.Start[s]) << s;
  }
}

// Data one solution cannot follow: the fit may not find much, but it never ends worse
// than it began and every value stays finite.
TEST(Fit, NeverEndsWorseThanTheStart) {
  const WellObservations strip = SyntheticWell(model::StripAquifer, Truth, 20.0, 35);
  for (const auto& c : Solutions) {
    SCOPED_TRACE(c.Name);
    for (double factor : {1.0, 3.0}) {
      const FitResult result =
          FitParameters(Request(c.Solution, Away(c.Solution, Truth, factor), {strip}));
      ASSERT_TRUE(result.Ok) << result.Message;
      EXPECT_LE(result.Ssr, result.StartSsr);
      EXPECT_TRUE(std::isfinite(result.Ssr));
      for (double v : result.Params) EXPECT_TRUE(std::isfinite(v));
      for (const auto& se : result.StdError) EXPECT_TRUE(!se || std::isfinite(*se));
    }
  }
}

// Values far outside hydraulic use: the fit ends with a message or a finite result no
// worse than its start, never with a crash or a non-finite value.
TEST(Fit, ExtremeValuesEndInAMessageOrAFiniteResult) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  const WellObservations well = SyntheticWell(model::Semibounded, Truth, 20.0, 35);
  struct Case {
    const char* Name;
    int Slot;
    double Value;
    bool Held;
  };
  const Case Cases[] = {
      {"a start far above the bounds", slot::Trans, 1e30, false},
      {"a start far below the bounds", slot::Storage, 1e-30, false},
      {"an infinite start", slot::BoundDist, std::numeric_limits<double>::infinity(), false},
      {"a NaN start", slot::TransB, NaN, false},
      {"a held NaN", slot::TransB, NaN, true},
      {"a held negative value", slot::Trans, -60.0, true},
      {"a discharge that overflows the drawdown", slot::DischRate, 1e308, false},
      {"no discharge", slot::DischRate, 0.0, false},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    ParamSet start = Truth;
    start[c.Slot] = c.Value;
    FitRequest request = Request(model::Semibounded, start, {well});
    request.Held[c.Slot] = c.Held;
    const FitResult result = FitParameters(request);
    if (!result.Ok) {
      EXPECT_FALSE(result.Message.empty());
      EXPECT_LT(result.Message.size(), 78u);
      for (int s = 0; s < 10; ++s)
        EXPECT_TRUE(std::isnan(start[s]) || result.Params[s] == start[s]);
      continue;
    }
    EXPECT_TRUE(std::isfinite(result.Ssr));
    EXPECT_LE(result.Ssr, result.StartSsr);
    for (int s = 0; s < 10; ++s)
      EXPECT_TRUE(!result.Free[s] || std::isfinite(result.Params[s])) << s;
  }
}

TEST(Fit, AStartAtTheMinimumComesBackUnchanged) {
  const FitResult result =
      FitParameters(Request(model::Theis, Truth, {SyntheticWell(model::Theis, Truth, 20, 35)}));
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(result.Params, Truth);
  EXPECT_EQ(result.Ssr, 0.0);
}

TEST(Fit, ThreeWellsFromOneParameterSetGiveItBack) {
  for (const auto& c : Solutions) {
    SCOPED_TRACE(c.Name);
    const FitResult result =
        FitParameters(Request(c.Solution, Away(c.Solution, Truth, 2.0),
                              {SyntheticWell(c.Solution, Truth, 15.0, 12),
                               SyntheticWell(c.Solution, Truth, 40.0, 12, 1e-2, 20.0),
                               SyntheticWell(c.Solution, Truth, 90.0, 11, 3e-2, 30.0)}));
    ExpectNear(result, Truth, 1e-6);
    ASSERT_EQ(result.Wells.size(), 3u);
    EXPECT_EQ(result.Wells[0].Distance, 15.0);
    EXPECT_EQ(result.Wells[1].Points, 12);
    EXPECT_EQ(result.Wells[2].Points, 11);
    EXPECT_EQ(result.Points, 35);
  }
}

// A joint fit only adds the residuals of every well: one well joined by a well without
// points fits as the one well, and its points split into two wells at the same distance
// fit as it to far within the standard errors (the sums run in another order).
TEST(Fit, OneWellThroughTheSeveralWellsPathFitsAsOneWell) {
  const WellObservations well =
      WithNoise(SyntheticWell(model::DischargeBoundary, Truth, 20.0, 35), 0.01, 77);
  WellObservations early{20.0, {}}, late{20.0, {}};
  for (std::size_t i = 0; i < well.Points.size(); ++i)
    (i % 2 ? late : early).Points.push_back(well.Points[i]);
  const ParamSet start = Away(model::DischargeBoundary, Truth, 2.0);
  const FitResult single = FitParameters(Request(model::DischargeBoundary, start, {well}));
  ASSERT_TRUE(single.Ok);
  struct Case {
    const char* Name;
    std::vector<WellObservations> Wells;
    double Tolerance;
  };
  const Case Cases[] = {{"with an empty well", {well, {35.0, {}}}, 0.0},
                        {"split in two", {early, late}, 1e-6}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Name);
    const FitResult joint = FitParameters(Request(model::DischargeBoundary, start, c.Wells));
    ASSERT_TRUE(joint.Ok);
    for (int s = 0; s < 10; ++s) {
      EXPECT_NEAR(joint.Params[s], single.Params[s], c.Tolerance * single.Params[s]) << s;
      ASSERT_EQ(joint.StdError[s].has_value(), single.StdError[s].has_value()) << s;
      if (single.StdError[s]) {
        EXPECT_NEAR(*joint.StdError[s], *single.StdError[s],
                    1e-4 * *single.StdError[s] + c.Tolerance * single.Params[s]);
      }
    }
    EXPECT_NEAR(joint.Ssr, single.Ssr, 1e-9 * single.Ssr);
    EXPECT_EQ(joint.Points, single.Points);
  }
}

TEST(Fit, WarnsOfCorrelatedParametersAndOfABound) {
  // Late times only, over less than a log cycle: the straight line barely bends, so its
  // slope (T) and its position (S) are found only together.
  const FitResult correlated = FitParameters(
      Request(model::Theis, Away(model::Theis, Truth, 1.5),
              {WithNoise(SyntheticWell(model::Theis, Truth, 20.0, 20, 1.0, 5.0), 0.01, 5)}));
  ASSERT_TRUE(correlated.Ok);
  ASSERT_FALSE(correlated.Warnings.empty());
  EXPECT_NE(correlated.Warnings[0].find("Trans and Storage are correlated"), std::string::npos)
      << correlated.Warnings[0];

  // A storage coefficient far below the lower bound of 1e-9 pulls the fit onto it.
  ParamSet tiny = Truth;
  tiny[slot::Storage] = 1e-14;
  const FitResult bounded =
      FitParameters(Request(model::Theis, Truth, {SyntheticWell(model::Theis, tiny, 20.0, 35)}));
  ASSERT_TRUE(bounded.Ok);
  EXPECT_NEAR(bounded.Params[slot::Storage], 1e-9, 1e-15);
  bool named = false;
  for (const std::string& w : bounded.Warnings)
    named = named || w.find("Storage ran to its lower bound") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace kelmo::fit
