// Standard errors of fits to drawdowns near the end of the double range: eight
// observations of 1.3e154 m have an SSR beyond the range (1.35e309 m2) but a finite RMSE,
// and their standard errors come from the RMSE; drawdowns of 1e307 m give errors beyond
// the range, which are left out with one line that names them. No error is infinite or
// NaN.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fit/Fit.h"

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

}  // namespace
}  // namespace kelmo::fit
