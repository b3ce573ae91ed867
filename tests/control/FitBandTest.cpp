// The band's lines of a fit whose misfit is near the end of the double range: the SSR
// beyond the range is said in words, a standard error that is missing leaves its "+-"
// out, and the warning that says why is one line of its own. No line holds "inf" or
// "nan".

#include "control/FitBand.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelmo::control {
namespace {

namespace slot = model::slot;

TEST(FitBandLines, SumsBeyondTheDoubleRangeAndMissingErrorsAreSaidInWords) {
  const double inf = std::numeric_limits<double>::infinity();
  fit::FitResult result;
  result.Ok = true;
  result.Solution = model::Semibounded;
  result.Params = {0, 60, 0.05, 200, 20, 50, 10, 100, 100, 10};
  result.Free[slot::BoundDist] = result.Free[slot::TransB] = true;
  result.StdError[slot::TransB] = 1.5e161;
  result.Points = 8;
  result.Rmse = 1.3e154;
  result.Ssr = result.StartSsr = inf;
  result.Warnings = {fit::text::NoErrorsBeyondRange(model::Semibounded, {slot::BoundDist})};
  const std::vector<std::string> lines = FitBandLines(result);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "BoundDist = 100 m   TransB = 10 +- 1.5e+161 m2/day",
                       "RMSE 1.3e+154 m, n = 8, SSR beyond 1.8e308 m2 (start beyond 1.8e308 m2)",
                       "No standard error of BoundDist: beyond the double range"}));
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 78u);
    for (const char* word : {"inf", "nan"}) EXPECT_EQ(line.find(word), std::string::npos) << line;
  }

  // Finite sums keep their digits.
  result.Ssr = 1.352e3;
  result.StartSsr = 2.5;
  EXPECT_EQ(FitBandLines(result)[1], "RMSE 1.3e+154 m, n = 8, SSR 1352 m2 (start 2.5 m2)");
}

}  // namespace
}  // namespace kelmo::control
