// Boole's formula for alternating sums against closed forms: the geometric series, and
// sum over m of (-1)^m/(a + m) = (psi((a + 1)/2) - psi(a/2))/2 (Boost.Math's digamma, in
// long double: the difference of two values near ln a);
// and its refusal where the terms vary too fast for it.

#include "solutions/AlternatingSeries.h"

#include <cmath>

#include <boost/math/special_functions/digamma.hpp>
#include <gtest/gtest.h>

namespace kelmo::solutions {
namespace {

TEST(AlternatingSum, GeometricRowsSumToOneOverOnePlusRho) {
  // g(a + h) = rho^(a + h): the alternating sum from a is rho^a / (1 + rho).
  for (const double rho : {1.0, 1.0 - 1e-7, 0.9999, 0.999, 0.99}) {
    SCOPED_TRACE(rho);
    const double a = 5000, ln = std::log(rho);
    const std::optional<double> sum = AlternatingSum(Exp(Jet::Quadratic(a * ln, ln, 0.0)));
    ASSERT_TRUE(sum.has_value());
    EXPECT_NEAR(*sum, std::pow(rho, a) / (1.0 + rho), 1e-14 * std::pow(rho, a));
  }
}

TEST(AlternatingSum, HarmonicRowMatchesTheDigammaFunction) {
  for (const double a : {200.0, 1000.0, 5000.0}) {
    SCOPED_TRACE(a);
    const std::optional<double> sum = AlternatingSum(Reciprocal(Jet::Quadratic(a, 1.0, 0.0)));
    ASSERT_TRUE(sum.has_value());
    const long double half = a / 2.0L;
    const double exact = static_cast<double>(
        (boost::math::digamma(half + 0.5L) - boost::math::digamma(half)) / 2.0L);
    EXPECT_NEAR(*sum, exact, 1e-14 * exact);
  }
}

TEST(AlternatingSum, TermsThatChangeFastAreRefused) {
  // 1/(a + h) at a = 2 bends within one step; rho = 0.5 halves every term.
  EXPECT_FALSE(AlternatingSum(Reciprocal(Jet::Quadratic(2.0, 1.0, 0.0))).has_value());
  EXPECT_FALSE(AlternatingSum(Exp(Jet::Quadratic(0.0, std::log(0.5), 0.0))).has_value());
  // e^-u with u = 1e-6 n^2 at n = 4000 (u = 16) changes slowly enough; with u = 1e-4 n^2
  // at n = 400, by 8 % a step, it does not.
  EXPECT_TRUE(AlternatingSum(Exp(Jet::Quadratic(-16.0, -0.008, -1e-6))).has_value());
  EXPECT_FALSE(AlternatingSum(Exp(Jet::Quadratic(-16.0, -0.08, -1e-4))).has_value());
}

}  // namespace
}  // namespace kelmo::solutions
