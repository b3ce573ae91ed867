// BesselI0 and BesselK0 against Boost.Math's cyl_bessel_i / cyl_bessel_k and printed values.

#include "special/Bessel.h"

#include <cmath>

#include <boost/math/special_functions/bessel.hpp>
#include <gtest/gtest.h>

#include "support/SignificantFigures.h"

namespace kelmo::special {
namespace {

TEST(BesselCoefficients, LeadingTermsAreTheAsymptoticConstants) {
  // Large x: sqrt(x) e^-x I0 -> 1/sqrt(2 pi) and sqrt(x) e^x K0 -> sqrt(pi/2); small x, K0's
  // constant term is minus Euler's constant. All to the table's eight decimals.
  EXPECT_NEAR(BesselCoefficients[0], 1.0 / std::sqrt(2.0 * M_PI), 5e-9);
  EXPECT_NEAR(BesselCoefficients[22], std::sqrt(M_PI / 2.0), 5e-9);
  EXPECT_NEAR(BesselCoefficients[15], -0.5772156649, 5e-9);
}

TEST(Bessel, PrintedValuesToThreeFigures) {
  struct Case {
    double x, i0, k0;
  };
  const Case Cases[] = {{0.5, 1.06, 0.924},
                        {1, 1.27, 0.421},
                        {2, 2.28, 0.114},
                        {3, 4.88, 0.0347},
                        {5, 27.2, 3.69e-3}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(testing::RoundsTo(BesselI0(c.x), c.i0));
    EXPECT_TRUE(testing::RoundsTo(BesselK0(c.x), c.k0));
  }
  EXPECT_EQ(BesselI0(0.0), 1.0);
}

TEST(Bessel, WithinFiveInTenMillionOfTheExactFunctions) {
  // Grid over 0 < x <= 80 with the method boundaries 2 and 3.75 and both ends included.
  std::vector<double> xs = {1e-12, 2.0, std::nextafter(2.0, 3.0), 3.75, std::nextafter(3.75, 4.0),
                            80.0};
  for (double x = 1e-8; x < 80.0; x *= 1.01) xs.push_back(x);
  double worstI0 = 0, worstK0 = 0;
  for (double x : xs) {
    worstI0 = std::max(worstI0, std::fabs(BesselI0(x) / boost::math::cyl_bessel_i(0, x) - 1));
    worstK0 = std::max(worstK0, std::fabs(BesselK0(x) / boost::math::cyl_bessel_k(0, x) - 1));
  }
  EXPECT_LT(worstI0, 5e-7);
  EXPECT_LT(worstK0, 5e-7);
}

TEST(Bessel, FormsMeetAtTheirBoundariesAndStayMonotonic) {
  EXPECT_LT(std::fabs(BesselK0(2.0) - BesselK0(std::nextafter(2.0, 3.0))), 1e-8);
  EXPECT_LT(std::fabs(BesselI0(std::nextafter(3.75, 4.0)) / BesselI0(3.75) - 1), 1e-7);
  // From 1e-4 on, where I0 - 1 (2.5e-9) is resolved in a double.
  double lastI0 = BesselI0(0.0), lastK0 = BesselK0(1e-5);
  for (double x = 1e-4; x <= 80.0; x *= 1.003) {
    ASSERT_GT(BesselI0(x), lastI0) << x;
    ASSERT_LT(BesselK0(x), lastK0) << x;
    lastI0 = BesselI0(x);
    lastK0 = BesselK0(x);
  }
}

}  // namespace
}  // namespace kelmo::special
