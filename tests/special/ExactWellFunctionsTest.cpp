#include "special/ExactWellFunctions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <boost/math/quadrature/exp_sinh.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

namespace kelmo::special {
namespace {

using Fifty = boost::multiprecision::cpp_bin_float_50;

// W(u, beta) in long double: exp-sinh quadrature of the integral in its own variable y on
// [u, infinity), a method and a precision of its own.
double ReferenceLeaky(double u, double beta) {
  using Long = long double;
  const Long U = u, q = Long(beta) * beta / 4;
  const auto f = [&](Long y) { return std::exp(-y - q / y) / y; };
  boost::math::quadrature::exp_sinh<Long> rule;
  return static_cast<double>(
      rule.integrate(f, U, std::numeric_limits<Long>::infinity(), Long(1e-17)));
}

// Within 1e-12 of reference, or 1e-14 where the value is tiny.
void ExpectExact(double value, double reference) {
  EXPECT_NEAR(value, reference, std::max(1e-12 * std::abs(reference), 1e-14));
}

TEST(ExactWellFunctions, TheisIsTheExponentialIntegral) {
  for (const double u : {1e-10, 1e-8, 1e-4, 0.01, 0.5, 1.0, 2.5, 10.0, 50.0, 300.0}) {
    SCOPED_TRACE(u);
    ExpectExact(ExactTheisWellFunction(u), static_cast<double>(boost::math::expint(1, Fifty(u))));
  }
  EXPECT_EQ(ExactTheisWellFunction(0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ExactTheisWellFunction(800), 0.0);
  EXPECT_TRUE(std::isnan(ExactTheisWellFunction(-1)));
  EXPECT_TRUE(std::isnan(ExactTheisWellFunction(std::nan(""))));
}

TEST(ExactWellFunctions, LeakyAgreesWithAnIndependentQuadratureOverTheRange) {
  for (const double u : {1e-8, 1e-6, 1e-4, 1e-2, 0.1, 0.7433, 1.0, 3.0, 10.0, 50.0})
    for (const double beta : {1e-4, 1e-3, 0.01, 0.1, 0.5, 1.0, 2.0, 5.0, 10.0}) {
      SCOPED_TRACE(::testing::Message() << "u " << u << ", r/B " << beta);
      ExpectExact(ExactLeakyWellFunction(u, beta), ReferenceLeaky(u, beta));
    }
}

// dW/dbeta against exp-sinh quadrature of the derivative under the integral sign,
// -(beta/2) integral from u of exp(-y - beta^2/(4y)) / y^2 dy, in long double.
TEST(ExactWellFunctions, LeakyDerivativeInBetaAgreesWithAnIndependentQuadrature) {
  using Long = long double;
  for (const double u : {1e-8, 1e-4, 1e-2, 0.7433, 3.0, 50.0})
    for (const double beta : {1e-4, 0.01, 0.5, 1.0, 2.0, 10.0}) {
      SCOPED_TRACE(::testing::Message() << "u " << u << ", r/B " << beta);
      const Long q = Long(beta) * beta / 4;
      const auto f = [&](Long y) { return std::exp(-y - q / y) / (y * y); };
      boost::math::quadrature::exp_sinh<Long> rule;
      const double reference = static_cast<double>(
          -Long(beta) / 2 *
          rule.integrate(f, Long(u), std::numeric_limits<Long>::infinity(), Long(1e-17)));
      EXPECT_NEAR(ExactLeakyWellFunctionByBeta(u, beta), reference,
                  std::max(1e-11 * std::abs(reference), 1e-14));
    }
  EXPECT_EQ(ExactLeakyWellFunctionByBeta(1.0, 0.0), 0.0);
  EXPECT_TRUE(std::isnan(ExactLeakyWellFunctionByBeta(-1.0, 1.0)));
}

// W and dW/dbeta in 50 digits (exp-sinh quadrature of both integrals in y on [u, infinity)),
// at points of both branches (from the peak y = beta/2 or from u beyond it), at the peak
// itself, and where the sum takes several panels (small beta).
TEST(ExactWellFunctions, LeakyAndItsDerivativeAgreeWithFiftyDigitQuadrature) {
  struct Case {
    double u, beta;
  };
  constexpr Case Cases[] = {{1e-8, 1e-4}, {1e-6, 0.01},  {1e-4, 0.5}, {0.01, 0.2},
                            {0.05, 0.1},  {0.0501, 0.1}, {0.3, 1e-4}, {0.3, 1e-7},
                            {0.7433, 2},  {2, 0.5},      {5, 10},     {50, 3}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(::testing::Message() << "u " << c.u << ", r/B " << c.beta);
    const Fifty q = Fifty(c.beta) * c.beta / 4;
    const auto f = [&](Fifty y) { return exp(-y - q / y) / y; };
    const auto g = [&](Fifty y) { return exp(-y - q / y) / (y * y); };
    boost::math::quadrature::exp_sinh<Fifty> rule;
    const Fifty infinity = std::numeric_limits<Fifty>::infinity();
    const double w = static_cast<double>(rule.integrate(f, Fifty(c.u), infinity, Fifty(1e-25)));
    const double d = static_cast<double>(-Fifty(c.beta) / 2 *
                                         rule.integrate(g, Fifty(c.u), infinity, Fifty(1e-25)));
    ExpectExact(ExactLeakyWellFunction(c.u, c.beta), w);
    ExpectExact(ExactLeakyWellFunctionByBeta(c.u, c.beta), d);
  }
}

// Each value is that of its arguments alone: the same bits whichever of the two functions
// is asked first, again at once, and after a few hundred other arguments in between.
TEST(ExactWellFunctions, LeakyValuesDoNotDependOnWhatWasAskedBefore) {
  struct Args {
    double u, beta;
  };
  std::vector<Args> args;
  for (const double u : {1e-6, 0.004, 0.05, 0.7, 3.0})
    for (const double beta : {1e-3, 0.1, 0.1 + 1e-15, 2.0}) args.push_back({u, beta});
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  std::vector<std::uint64_t> w, d;
  for (const Args& a : args) {
    d.push_back(bits(ExactLeakyWellFunctionByBeta(a.u, a.beta)));
    w.push_back(bits(ExactLeakyWellFunction(a.u, a.beta)));
  }
  for (int i = 0; i < 400; ++i) ExactLeakyWellFunction(1e-3 * (1 + i), 0.1 * (1 + i % 7));
  for (std::size_t k = args.size(); k-- > 0;) {
    SCOPED_TRACE(::testing::Message() << "u " << args[k].u << ", r/B " << args[k].beta);
    EXPECT_EQ(bits(ExactLeakyWellFunction(args[k].u, args[k].beta)), w[k]);
    EXPECT_EQ(bits(ExactLeakyWellFunctionByBeta(args[k].u, args[k].beta)), d[k]);
    EXPECT_EQ(bits(ExactLeakyWellFunction(args[k].u, args[k].beta)), w[k]);
  }
}

// Its limits and Hantush's identity W(u, b) + W(b^2/(4u), b) = 2 K0(b).
TEST(ExactWellFunctions, LeakyLimitsAndIdentity) {
  for (const double u : {1e-6, 0.01, 1.0, 20.0})
    EXPECT_DOUBLE_EQ(ExactLeakyWellFunction(u, 0), ExactTheisWellFunction(u));
  for (const double beta : {0.01, 0.3, 1.0, 4.0}) {
    SCOPED_TRACE(beta);
    const double k0 = static_cast<double>(boost::math::cyl_bessel_k(0, Fifty(beta)));
    ExpectExact(ExactLeakyWellFunction(1e-14 * beta * beta, beta), 2 * k0);
    for (const double u : {1e-3 * beta, 0.1 * beta, beta / 2})
      ExpectExact(
          ExactLeakyWellFunction(u, beta) + ExactLeakyWellFunction(beta * beta / (4 * u), beta),
          2 * k0);
  }
  EXPECT_TRUE(std::isnan(ExactLeakyWellFunction(0, 1)));
  EXPECT_TRUE(std::isnan(ExactLeakyWellFunction(1, -1)));
  EXPECT_EQ(ExactLeakyWellFunction(800, 1), 0.0);
}

// No step anywhere: across the point where the handbook method switches (u = beta^2) the
// exact function moves by its slope alone.
TEST(ExactWellFunctions, LeakyHasNoStepAtTheMethodSwitch) {
  const double beta = 1.0;
  const double below = ExactLeakyWellFunction(beta * beta * (1 - 1e-9), beta);
  const double above = ExactLeakyWellFunction(beta * beta * (1 + 1e-9), beta);
  // dW/du = -exp(-u - beta^2/(4u))/u.
  const double slope = -std::exp(-1.0 - 0.25);
  EXPECT_NEAR(above - below, slope * 2e-9, 1e-13);
}

}  // namespace
}  // namespace kelmo::special
