// The Theis drawdown of one well, against the exponential integral of Boost.Math.

#include "solutions/TheisDrawdown.h"

#include <cmath>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "special/TheisWellFunction.h"
#include "support/SignificantFigures.h"

namespace kelmo::solutions {
namespace {

using special::TheisWellFunction;

double E1(double u) { return boost::math::expint(1, u); }

TEST(TheisDrawdown, WorkedDrawdownAndEdgeArguments) {
  // u = 10^2 * 1e-4 / (4 * 100 * 1) = 2.5e-5, W = 10.0, s = 1000 W / (400 pi) = 7.97 m.
  const double s = TheisDrawdown(10.0, 0.0001, 100.0, 1.0, 1000.0);
  EXPECT_NEAR(s, 1000.0 * E1(2.5e-5) / (4.0 * M_PI * 100.0), 1e-6);
  EXPECT_TRUE(testing::RoundsTo(s, 7.97));
  // r = 0 or S = 0: the well function at the clamp, about 80.
  const double atWell = 1000.0 * TheisWellFunction(1e-35) / (4.0 * M_PI * 100.0);
  EXPECT_DOUBLE_EQ(TheisDrawdown(0.0, 0.0001, 100.0, 1.0, 1000.0), atWell);
  EXPECT_DOUBLE_EQ(TheisDrawdown(10.0, 0.0, 100.0, 1.0, 1000.0), atWell);
  // A negative T makes u negative: W at the clamp, and the drawdown changes sign.
  EXPECT_DOUBLE_EQ(TheisDrawdown(10.0, 0.0001, -100.0, 1.0, 1000.0), -atWell);
}

}  // namespace
}  // namespace kelmo::solutions
