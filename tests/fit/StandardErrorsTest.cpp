// Standard errors of fits to drawdowns near the end of the double range: eight
// observations of 1.3e154 m have an SSR beyond the range (1.35e309 m2) but a finite RMSE,
// and their standard errors come from the RMSE; drawdowns of 1e307 m give errors beyond
// the range, which are left out with one line that names them. No error is infinite or
// NaN.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include "fit/Fit.h"
#include "fit/FitCosts.h"
#include "fit/SyntheticData.h"

namespace kelmo::fit {
namespace {

namespace slot = model::slot;

constexpr model::ParamSet Start = {0, 60, 0.05, 200, 20, 50, 10, 100, 100, 10};

WellObservations Constant(double drawdown) {
  WellObservations well{20.0, {}};
  for (const double t : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0})
    well.Points.push_back({t, drawdown});
  return well;
}

TEST(StandardErrors, DrawdownsNearTheEndOfTheRangeGiveFiniteErrorsOrSayWhy) {
  struct Case {
    const char* Name;
    model::SolutionType Solution;
    double Drawdown;
    std::vector<int> Free;  // the others held
    bool Errors;            // true: every free slot has a finite error
    std::string Warning;    // else this line among the warnings
  };
  const Case Cases[] = {
      {"boundary, 1.3e154", model::DischargeBoundary, 1.3e154, {slot::BoundDist}, true, ""},
      {"semibounded, 1.3e154",
       model::Semibounded,
       1.3e154,
       {slot::BoundDist, slot::TransB},
       true,
       ""},
      {"boundary, 1e307",
       model::DischargeBoundary,
       1e307,
       {slot::BoundDist},
       false,
       "No standard error of BoundDist: beyond the double range"},
      {"semibounded, 1e307",
       model::Semibounded,
       1e307,
       {slot::BoundDist, slot::TransB},
       false,
       "No standard errors of BoundDist, TransB: beyond the double range"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    model::SlotFlags held{};
    held.fill(true);
    for (const int s : c.Free) held[s] = false;
    const FitResult result = FitParameters({c.Solution, Start, held, {Constant(c.Drawdown)}});
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_EQ(result.Points, 8);
    // The drawdowns of the model are negligible beside the data: RMSE = the drawdown.
    EXPECT_NEAR(result.Rmse, c.Drawdown, 1e-12 * c.Drawdown);
    EXPECT_TRUE(std::isinf(result.Ssr));
    for (const int s : c.Free) {
      SCOPED_TRACE(s);
      EXPECT_EQ(result.StdError[s].has_value(), c.Errors);
      if (result.StdError[s]) {
        EXPECT_TRUE(std::isfinite(*result.StdError[s]));
      }
    }
    for (const std::string& warning : result.Warnings) EXPECT_LT(warning.size(), 78u);
    if (!c.Errors) {
      int found = 0;
      for (const std::string& warning : result.Warnings) found += warning == c.Warning;
      EXPECT_EQ(found, 1) << ::testing::PrintToString(result.Warnings);
    }
  }
}

// The errors of noisy fits against the covariance s^2 (J^T J)^-1 formed from the same
// Jacobian (the closed form of the exact well functions, at the fitted values) in 50 digits
// by Gauss-Jordan elimination: the decomposition loses no more than rounding (measured: 4e-16
// at most), for two and for three parameters.
TEST(StandardErrors, ErrorsAreThoseOfTheInverseOfJTJ) {
  using Big = boost::multiprecision::cpp_bin_float_50;
  constexpr model::ParamSet Truth = {0, 60, 1e-3, 200, 20, 50, 100, 100, 100, 10};
  for (const model::SolutionType solution :
       {model::Theis, model::DischargeBoundary, model::RechargeBoundary, model::Semibounded}) {
    SCOPED_TRACE(static_cast<int>(solution));
    const WellObservations well =
        test::WithNoise(test::SyntheticWell(solution, Truth, 20.0, 35, 1e-3, 10.0), 0.01, 7);
    const FitResult result = FitParameters({solution, Truth, {}, {well}});
    ASSERT_TRUE(result.Ok) << result.Message;
    FitProblem problem{solution, result.Params, {}, {}, {}};
    problem.Functions = model::WellFunctions::Exact;
    for (int s = 0; s < 10; ++s) {
      if (!result.Free[s]) continue;
      problem.Slots.push_back(s);
      problem.LogSpace.push_back(FittedInLogSpace(solution, s));
    }
    for (const model::Observation& point : well.Points)
      problem.Points.push_back({well.Distance, point.Time, point.Drawdown});
    const int n = static_cast<int>(problem.Points.size());
    const int p = static_cast<int>(problem.Slots.size());
    std::vector<double> x(p), residuals(n), jacobian(static_cast<std::size_t>(n) * p);
    for (int k = 0; k < p; ++k) x[k] = ToX(problem, k, result.Params[problem.Slots[k]]);
    const std::unique_ptr<ceres::CostFunction> cost = MakeCostFunction(problem, ceres::CENTRAL);
    const double* blocks[] = {x.data()};
    double* jacobians[] = {jacobian.data()};
    ASSERT_TRUE(cost->Evaluate(blocks, residuals.data(), jacobians));
    // [J^T J | I] reduced to [I | (J^T J)^-1].
    std::vector<std::vector<Big>> a(p, std::vector<Big>(2 * p, Big(0)));
    for (int j = 0; j < p; ++j) {
      a[j][p + j] = 1;
      for (int k = 0; k < p; ++k)
        for (int i = 0; i < n; ++i) a[j][k] += Big(jacobian[i * p + j]) * jacobian[i * p + k];
    }
    for (int c = 0; c < p; ++c) {
      const Big pivot = a[c][c];
      for (Big& v : a[c]) v /= pivot;
      for (int j = 0; j < p; ++j) {
        if (j == c) continue;
        const Big factor = a[j][c];
        for (int k = 0; k < 2 * p; ++k) a[j][k] -= factor * a[c][k];
      }
    }
    const Big s2 = Big(result.Ssr) / (n - p);
    for (int k = 0; k < p; ++k) {
      const int s = problem.Slots[k];
      SCOPED_TRACE(s);
      ASSERT_TRUE(result.StdError[s].has_value());
      const double reference = static_cast<double>(Big(result.Params[s]) * sqrt(s2 * a[k][p + k]));
      EXPECT_NEAR(*result.StdError[s], reference, 1e-9 * reference);
    }
  }
}

}  // namespace
}  // namespace kelmo::fit
