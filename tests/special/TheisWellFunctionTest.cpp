// Theis well function W(u), against printed values and Boost.Math's exponential integral
// E1(u) = -Ei(-u).

#include "special/TheisWellFunction.h"

#include <cmath>
#include <limits>
#include <vector>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "support/SignificantFigures.h"

namespace kelmo::special {
namespace {

double E1(double u) { return boost::math::expint(1, u); }

TEST(TheisWellFunction, WorkedValuesToThreeFigures) {
  // Printed values of W(u) to three significant figures (tables of the exponential integral).
  struct Case {
    double u, w;
  };
  const Case Cases[] = {{1e-10, 22.4}, {0.0001, 8.63}, {0.01, 4.04},    {0.5, 0.560},
                        {1.0, 0.219},  {2.0, 0.0489},  {10.0, 4.16e-6}, {80.0, 2.23e-37}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.u);
    EXPECT_TRUE(testing::RoundsTo(TheisWellFunction(c.u), c.w));
  }
}

TEST(TheisWellFunction, ClampAtZeroAndCutOffAboveEighty) {
  const double atWell = TheisWellFunction(1e-35);
  EXPECT_NEAR(atWell, 80.0, 0.05);
  EXPECT_EQ(TheisWellFunction(0.0), atWell);
  EXPECT_EQ(TheisWellFunction(-1.0), atWell);
  EXPECT_EQ(TheisWellFunction(-1e300), atWell);
  EXPECT_GT(TheisWellFunction(80.0), 0.0);
  EXPECT_EQ(TheisWellFunction(std::nextafter(80.0, 81.0)), 0.0);
  EXPECT_EQ(TheisWellFunction(1e300), 0.0);
  EXPECT_EQ(TheisWellFunction(std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_TRUE(std::isnan(TheisWellFunction(std::numeric_limits<double>::quiet_NaN())));
}

// Bounds of A&S 5.1.53 (absolute, u < 1) and 5.1.54 (relative, 1 <= u <= 80) as measured
// with the published coefficients: 2.3e-7 and 5.1e-5.
TEST(TheisWellFunction, WithinHandbookBoundsOfExponentialIntegral) {
  double worstAbsolute = 0.0, worstRelative = 0.0;
  for (double u = 1e-30; u < 1.0; u *= 1.02) {
    worstAbsolute = std::max(worstAbsolute, std::fabs(TheisWellFunction(u) - E1(u)));
  }
  for (double u = 1.0; u <= 80.0; u *= 1.003) {
    worstRelative = std::max(worstRelative, std::fabs(TheisWellFunction(u) / E1(u) - 1.0));
  }
  worstRelative = std::max(worstRelative, std::fabs(TheisWellFunction(80.0) / E1(80.0) - 1.0));
  EXPECT_LT(worstAbsolute, 2.5e-7);
  EXPECT_LT(worstRelative, 5.2e-5);
}

// The inlined body that the batched drawdowns use gives TheisWellFunction's values to the
// last bit: both branches, their border, the clamps, the cut-off and a log-even sweep.
TEST(TheisWellFunction, InlinedBodyGivesTheSameBits) {
  std::vector<double> arguments = {std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::infinity(),
                                   -1.0,
                                   0.0,
                                   1e-300,
                                   1e-35,
                                   0.5,
                                   std::nextafter(1.0, 0.0),
                                   1.0,
                                   std::nextafter(1.0, 2.0),
                                   79.9,
                                   80.0,
                                   std::nextafter(80.0, 81.0),
                                   std::numeric_limits<double>::infinity()};
  for (int i = 0; i <= 4000; ++i) arguments.push_back(1e-12 * std::pow(1e14, i / 4000.0));
  for (double u : arguments) {
    SCOPED_TRACE(u);
    const double inlined = detail::InlineTheisWellFunction(u);
    const double called = TheisWellFunction(u);
    if (std::isnan(called)) EXPECT_TRUE(std::isnan(inlined));
    else EXPECT_EQ(inlined, called);
  }
}

}  // namespace
}  // namespace kelmo::special
