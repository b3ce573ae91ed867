// The Gauss-Laguerre tail integral: the rule's own identities, the exponential integral it
// gives at beta = 0 (Boost.Math's E1), the worked values, the cut-off and the early stop.

#include "leaky/LaguerreTail.h"

#include <cmath>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "leaky/LeakyReference.h"
#include "support/SignificantFigures.h"

namespace kelmo::leaky {
namespace {

TEST(LaguerreRule, IntegratesLowPowersExactly) {
  // With w_i = (w_i e^x_i) e^-x_i the rule is exact for polynomials of degree 29:
  // integral of e^-x x^k = k!, here for k = 0, 1, 2 and 5, to the tables' 12 figures.
  const int Powers[] = {0, 1, 2, 5};
  for (int k : Powers) {
    SCOPED_TRACE(k);
    double sum = 0;
    for (int i = 0; i < 15; ++i)
      sum += LaguerreScaledWeights[i] * std::exp(-LaguerreNodes[i]) * std::pow(LaguerreNodes[i], k);
    EXPECT_NEAR(sum, std::tgamma(k + 1.0), 1e-10 * std::tgamma(k + 1.0));
  }
}

TEST(LeakyTailIntegral, WithoutLeakageItIsTheExponentialIntegral) {
  // The 15-point rule's error on E1 is largest at the lowest limit, 1: 8.4e-7 absolute,
  // 3.8e-6 relative.
  EXPECT_NEAR(LeakyTailIntegral(1.0, 0.0), boost::math::expint(1, 1.0), 1e-6);
  const double Limits[] = {1.0, 1.5, 2.0, 5.0, 20.0, 80.0};
  for (double a : Limits) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(LeakyTailIntegral(a, 0.0) / boost::math::expint(1, a), 1.0, 4e-6);
  }
  EXPECT_TRUE(testing::RoundsTo(LeakyTailIntegral(1.0, 0.0), 0.219));
  EXPECT_TRUE(testing::RoundsTo(LeakyTailIntegral(2.0, 0.0), 0.0489));
  EXPECT_TRUE(testing::RoundsTo(LeakyTailIntegral(20.0, 0.0), 9.84e-11));
}

TEST(LeakyTailIntegral, WorkedValuesCutOffAndEarlyStop) {
  struct Case {
    double u, beta, value;
  };
  const Case Cases[] = {
      {1, 0.1, 0.219},      {2, 0.5, 0.0477},  // the integral from u
      {0.1, 1, 0.0230},                        // a = 2.5: the integral from 0 to 0.1
      {0.1, 3.7, 3.53e-17},                    // a = 34.2, just below the cut-off
      {1, 56, 1.60e-25},                       // still above the first node's underflow
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.beta);
    EXPECT_TRUE(testing::RoundsTo(LeakyTailIntegral(c.u, c.beta), c.value));
  }
  EXPECT_EQ(LeakyTailIntegral(0.1, 3.8), 0.0);    // a = 36.1 > 35
  EXPECT_EQ(LeakyTailIntegral(0.001, 3.0), 0.0);  // a = 2250
  // u = 1, beta = 60: the first term underflows and ends the sum, though the integral is not 0.
  EXPECT_EQ(LeakyTailIntegral(1.0, 60.0), 0.0);
  EXPECT_NEAR(reference::ExactLeakyWellFunction(1.0, 60.0), 2.8e-27, 0.05e-27);
}

}  // namespace
}  // namespace kelmo::leaky
