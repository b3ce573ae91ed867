// The fit, its misfit, its standard errors and the model derivative with the exact well
// functions, and the standard errors of a fit with the handbook functions where an
// observed time falls on the leaky function's method switch. References: the exact
// functions' Jacobian formed here by central differences of their drawdown and inverted
// by hand, not through the fit's own machinery.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fit/Fit.h"
#include "fit/GoodnessOfFit.h"
#include "fit/LogDerivative.h"
#include "fit/SyntheticData.h"
#include "solutions/Drawdown.h"

namespace kelmo::fit {
namespace {

namespace slot = model::slot;
using model::WellFunctions;

using Slots = std::vector<int>;
const Slots AllThree = {slot::Trans, slot::Storage, slot::LeakCoef};

// Standard errors of the free slots at params for the residual variance s2: p times the
// root of the diagonal of s2 (J^T J)^-1, J = d s / d ln p of the exact drawdown by central
// differences of step 1e-5 in ln p, the inverse by Gauss-Jordan elimination.
std::vector<double> ReferenceErrors(const model::ParamSet& params, const WellObservations& well,
                                    const Slots& free, double s2) {
  const std::size_t p = free.size();
  std::vector<std::vector<double>> a(p, std::vector<double>(2 * p, 0.0));
  for (const Observation& point : well.Points) {
    std::vector<double> row(p);
    for (std::size_t k = 0; k < p; ++k) {
      const double h = 1e-5;
      model::ParamSet up = params, down = params;
      up[free[k]] *= std::exp(h);
      down[free[k]] *= std::exp(-h);
      const auto s = [&](const model::ParamSet& q) {
        return solutions::ComputeDrawdown(model::LeakyArtesian, q, well.Distance, point.Time, {},
                                          WellFunctions::Exact);
      };
      row[k] = (s(up) - s(down)) / (2 * h);
    }
    for (std::size_t j = 0; j < p; ++j)
      for (std::size_t k = 0; k < p; ++k) a[j][k] += row[j] * row[k];
  }
  for (std::size_t j = 0; j < p; ++j) a[j][p + j] = 1.0;
  for (std::size_t c = 0; c < p; ++c) {  // J^T J is positive definite: no pivoting
    const double pivot = a[c][c];
    for (double& v : a[c]) v /= pivot;
    for (std::size_t j = 0; j < p; ++j) {
      if (j == c) continue;
      const double f = a[j][c];
      for (std::size_t k = 0; k < 2 * p; ++k) a[j][k] -= f * a[c][k];
    }
  }
  std::vector<double> errors(p);
  for (std::size_t k = 0; k < p; ++k) errors[k] = params[free[k]] * std::sqrt(s2 * a[k][p + k]);
  return errors;
}

model::ParamSet FieldStart() {
  model::ParamSet p = model::DefaultParams;
  p[slot::Trans] = 100;
  p[slot::Storage] = 0.001;
  p[slot::DischRate] = 1256.637;  // 4 pi T: the drawdown is W(u, r/B) itself
  p[slot::PiezDist] = 20;
  p[slot::LeakCoef] = 20;
  return p;
}

model::SlotFlags HeldBut(const Slots& free) {
  model::SlotFlags held{};
  held.fill(true);
  for (const int s : free) held[s] = false;
  return held;
}

// The time at which u = (r/B)^2 at distance r for params: where the handbook leaky
// function switches method.
double SwitchTime(const model::ParamSet& p, double r) {
  const double beta = r / p[slot::LeakCoef];
  return r * r * p[slot::Storage] / (4 * p[slot::Trans] * beta * beta);
}

// A leaky record of 100 points from 1e-4 days, one of whose times lies within 1e-6 of the
// method switch at the fitted parameters: the point is moved to the switch of the last
// fit and the fit repeated until it stays there. Where the point's differences straddle the
// switch, the handbook function's step of 2.2e-3 m there, over a step of 1e-5 in ln p,
// makes that one point's slope hundreds of times its true size; the errors of Trans and
// LeakCoef from it were 4 % and 10 % too small here.
TEST(ExactFunctionsFit, HandbookStandardErrorsDoNotSeeTheLeakyMethodSwitch) {
  model::ParamSet truth = FieldStart();
  truth[slot::LeakCoef] = 280;
  const double r = truth[slot::PiezDist];
  const WellObservations well = test::WithNoise(
      test::SyntheticWell(model::LeakyArtesian, truth, r, 100, 1e-4, 10.0), 0.002, 7);
  // The point nearest the switch is the one moved.
  std::size_t moved = 0;
  const double first = SwitchTime(truth, r);
  for (std::size_t i = 0; i < well.Points.size(); ++i)
    if (std::fabs(std::log(well.Points[i].Time / first)) <
        std::fabs(std::log(well.Points[moved].Time / first)))
      moved = i;

  for (const Slots& free : {AllThree}) {
    SCOPED_TRACE(free.size());
    const int p = static_cast<int>(free.size());
    FitRequest request{model::LeakyArtesian, FieldStart(), HeldBut(free), {well}};
    request.Start[slot::LeakCoef] = 20;
    FitResult result;
    double offset = 1.0;
    for (int round = 0; round < 8 && offset > 1e-8; ++round) {
      result = FitParameters(request);
      ASSERT_TRUE(result.Ok) << result.Message;
      const double at = SwitchTime(result.Params, r);
      offset = std::fabs(request.Wells[0].Points[moved].Time / at - 1);
      request.Wells[0].Points[moved].Time = at;
    }
    result = FitParameters(request);
    ASSERT_TRUE(result.Ok);
    const double u = r * r * result.Params[slot::Storage] /
                     (4 * result.Params[slot::Trans] * request.Wells[0].Points[moved].Time);
    const double beta = r / result.Params[slot::LeakCoef];
    ASSERT_NEAR(u / (beta * beta), 1.0, 1e-6);

    const std::vector<double> reference =
        ReferenceErrors(result.Params, request.Wells[0], free, result.Ssr / (100 - p));
    for (int k = 0; k < p; ++k) {
      SCOPED_TRACE(free[k]);
      ASSERT_TRUE(result.StdError[free[k]].has_value());
      EXPECT_NEAR(*result.StdError[free[k]], reference[k], 0.03 * reference[k]);
    }
    // From other starts that reach the same minimum, the same errors.
    for (const double startB : {150.0, 500.0}) {
      SCOPED_TRACE(startB);
      FitRequest other = request;
      other.Start[slot::LeakCoef] = startB;
      const FitResult again = FitParameters(other);
      ASSERT_TRUE(again.Ok);
      if (std::fabs(again.Params[slot::LeakCoef] / result.Params[slot::LeakCoef] - 1) > 1e-6)
        continue;
      for (int k = 0; k < p; ++k)
        EXPECT_NEAR(*again.StdError[free[k]], reference[k], 0.03 * reference[k]);
    }
  }
}

// Exact synthetic data, exact model: the fit finds the truth from the field's start, the
// misfit of the truth is zero, and the errors are those of the exact Jacobian.
TEST(ExactFunctionsFit, ExactFitOfExactDataRecoversTheTruthWithExactErrors) {
  model::ParamSet truth = FieldStart();
  truth[slot::LeakCoef] = 150;
  truth[slot::Trans] = 120;
  const double r = truth[slot::PiezDist];
  WellObservations well{r, {}};
  for (int i = 0; i < 60; ++i) {
    const double t = 1e-4 * std::pow(10.0, i / 10.0);
    well.Points.push_back({t, solutions::ComputeDrawdown(model::LeakyArtesian, truth, r, t, {},
                                                         WellFunctions::Exact)});
  }
  const WellObservations noisy = test::WithNoise(well, 0.001, 11);

  EXPECT_LT(ComputeGoodnessOfFit(model::LeakyArtesian, truth, {well}, WellFunctions::Exact).Ssr,
            1e-26);
  EXPECT_GT(ComputeGoodnessOfFit(model::LeakyArtesian, truth, {well}).Ssr, 1e-10);

  FitRequest request{
      model::LeakyArtesian, FieldStart(), HeldBut(AllThree), {noisy}, WellFunctions::Exact};
  const FitResult result = FitParameters(request);
  ASSERT_TRUE(result.Ok) << result.Message;
  const std::vector<double> reference =
      ReferenceErrors(result.Params, noisy, AllThree, result.Ssr / (60 - 3));
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(AllThree[k]);
    EXPECT_NEAR(result.Params[AllThree[k]], truth[AllThree[k]], 4 * reference[k]);
    ASSERT_TRUE(result.StdError[AllThree[k]].has_value());
    EXPECT_NEAR(*result.StdError[AllThree[k]], reference[k], 1e-3 * reference[k]);
  }
}

// ds/d ln t with exact functions: central differences of the exact drawdown, for every
// solution, at times where the handbook drawdown is cut short or switches method.
TEST(ExactFunctionsFit, ModelDerivativeIsTheSlopeOfTheExactDrawdown) {
  model::ParamSet p = FieldStart();
  p[slot::BoundDist] = 60;
  p[slot::Width] = 25;
  p[slot::TransB] = 30;
  for (int s = 0; s < model::SolutionCount; ++s)
    for (const double t : {2e-5, 1e-3, 0.0784, 0.5, 40.0}) {
      SCOPED_TRACE(::testing::Message() << "solution " << s << ", t " << t);
      const auto solution = static_cast<model::SolutionType>(s);
      const auto at = [&](double time) {
        return solutions::ComputeDrawdown(solution, p, 20, time, {}, WellFunctions::Exact);
      };
      // Central differences of steps h and h/2, extrapolated (Richardson): error of order
      // h^4, and a rounding error of order 1e-15 s / h.
      const auto central = [&](double h) {
        return (at(t * std::exp(h)) - at(t * std::exp(-h))) / (2 * h);
      };
      const double h = 4e-3;
      const double difference = (4 * central(h / 2) - central(h)) / 3;
      EXPECT_NEAR(ModelLogDerivative(solution, p, 20, t, WellFunctions::Exact), difference,
                  1e-5 * std::fabs(difference) + 1e-12 * std::fabs(at(t)));
    }
}

}  // namespace
}  // namespace kelmo::fit
