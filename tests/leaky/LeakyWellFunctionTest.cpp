// The leaky well function W(u, beta) and the leaky drawdown: the handbook's values for each
// method, the method boundaries and cut-offs, and a grid against a high-accuracy quadrature
// of the defining integral (LeakyReference.h).

#include "leaky/LeakyWellFunction.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "leaky/DoubleSeries.h"
#include "leaky/LaguerreTail.h"
#include "leaky/LeakyReference.h"
#include "special/Bessel.h"
#include "special/TheisWellFunction.h"
#include "support/SignificantFigures.h"

namespace kelmo::leaky {
namespace {

using special::BesselK0;

using reference::ExactLeakyWellFunction;

TEST(LeakyReference, MatchesItsTwoLimits) {
  // The oracle itself: beta -> 0 gives E1(u), u -> 0 gives 2 K0(beta).
  EXPECT_NEAR(ExactLeakyWellFunction(0.3, 1e-9), 0.905676651676, 1e-11);
  EXPECT_NEAR(ExactLeakyWellFunction(1e-12, 3), 0.0694790087726, 1e-12);
}

TEST(LeakyWellFunction, HandbookValuesByMethod) {
  // Worked three-figure values of W(u, r/B), grouped by method; each also against the quadrature.
  struct Case {
    double u, beta;
    LeakyMethod method;
    double w;
  };
  const Case Cases[] = {
      {1, 0.1, LeakyMethod::Quadrature, 0.219},
      {2, 0.5, LeakyMethod::Quadrature, 0.0477},
      {5, 3, LeakyMethod::Quadrature, 7.78e-4},
      {0.1, 1, LeakyMethod::ComplementQuadrature, 0.819},
      {0.01, 0.5, LeakyMethod::ComplementQuadrature, 1.85},
      {0.5, 0.5, LeakyMethod::Series, 0.521},
      {0.05, 0.2, LeakyMethod::Series, 2.31},
      {1e-4, 0.01, LeakyMethod::Series, 8.40},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(std::to_string(c.u) + ", " + std::to_string(c.beta));
    EXPECT_EQ(ChooseLeakyMethod(c.u, c.beta), c.method);
    const double w = LeakyWellFunction(c.u, c.beta);
    EXPECT_TRUE(testing::RoundsTo(w, c.w));
    EXPECT_NEAR(w, ExactLeakyWellFunction(c.u, c.beta), 0.005 * w);
  }
}

// W as the three methods write it, from their parts called afresh: the values the function
// gives must be these bits whichever beta it was last asked at (it keeps what depends on beta
// alone between calls).
double ByTheMethods(double u, double beta) {
  switch (ChooseLeakyMethod(u, beta)) {
    case LeakyMethod::Quadrature: return LeakyTailIntegral(u, beta);
    case LeakyMethod::ComplementQuadrature:
      return 2.0 * BesselK0(beta) - LeakyTailIntegral(u, beta);
    case LeakyMethod::Series: break;
  }
  const double c = beta * beta * 0.25, q = beta * beta * 0.25 / u;
  const double i0 = special::BesselI0(beta);
  const double steady = 2.0 * BesselK0(beta) - i0 * special::TheisWellFunction(q);
  double bracket = ((std::log(u) + 0.5772) + special::TheisWellFunction(u)) - u;
  bracket = bracket + u * ((i0 - 1.0) / c);
  bracket = bracket - u * u * LeakyDoubleSeries(u, beta);
  return steady + std::exp(-q) * bracket;
}

TEST(LeakyWellFunction, TheSameBitsWhateverBetaWasAskedBefore) {
  const double Us[] = {1e-4, 0.005, 0.3, 0.99, 2.5, 30};
  const double Betas[] = {1e-3, 0.1, std::nextafter(0.1, 1.0), 0.7, 3};
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  // A new beta on every call, then the same beta for a run of calls.
  for (const double u : Us)
    for (const double beta : Betas) {
      SCOPED_TRACE(::testing::Message() << "u " << u << ", r/B " << beta);
      EXPECT_EQ(bits(LeakyWellFunction(u, beta)), bits(ByTheMethods(u, beta)));
    }
  for (const double beta : Betas)
    for (const double u : Us) {
      SCOPED_TRACE(::testing::Message() << "u " << u << ", r/B " << beta);
      EXPECT_EQ(bits(LeakyWellFunction(u, beta)), bits(ByTheMethods(u, beta)));
    }
}

TEST(LeakyWellFunction, MethodBoundariesAndCutOffs) {
  EXPECT_EQ(ChooseLeakyMethod(1.0, 0.5), LeakyMethod::Quadrature);
  EXPECT_EQ(ChooseLeakyMethod(0.25, 0.5), LeakyMethod::Series);  // u = beta^2
  EXPECT_EQ(ChooseLeakyMethod(std::nextafter(0.25, 0.0), 0.5), LeakyMethod::ComplementQuadrature);
  // q = beta^2/(4u) > 35: exactly the steady state.
  EXPECT_EQ(LeakyWellFunction(0.001, 3), 2 * BesselK0(3));
  EXPECT_TRUE(testing::RoundsTo(LeakyWellFunction(0.001, 3), 0.0695));
  EXPECT_EQ(LeakyWellFunction(0.5, std::nextafter(80.0, 81.0)), 0.0);
  EXPECT_GT(LeakyWellFunction(0.001, 80.0), 0.0);
  EXPECT_EQ(LeakyWellFunction(std::nextafter(80.0, 81.0), 0.5), 0.0);
  // The values on both sides of u = 1 and of u = beta^2 agree within the 0.5 % bound.
  const double Betas[] = {0.1, 0.3, 0.6, 0.9, 0.999, 1.0, 2.0, 10.0};
  for (double beta : Betas) {
    SCOPED_TRACE(beta);
    const double above = LeakyWellFunction(1.0, beta);
    EXPECT_NEAR(LeakyWellFunction(std::nextafter(1.0, 0.0), beta), above, 0.005 * above);
    if (beta < 1.0) {
      const double series = LeakyWellFunction(beta * beta, beta);
      EXPECT_NEAR(LeakyWellFunction(std::nextafter(beta * beta, 0.0), beta), series,
                  0.005 * series);
    }
  }
}

TEST(LeakyWellFunction, WithinHalfPercentOfTheIntegral) {
  // u <= 20 and beta <= 80 wherever the exact value exceeds 1e-25, densest along u = 1 and
  // u = beta^2 where the small-u methods are least accurate.
  const double Betas[] = {1e-8, 1e-6, 1e-4, 1e-3, 0.003, 0.01, 0.03, 0.1, 0.2, 0.3, 0.5,
                          0.7,  0.9,  0.99, 1.0,  1.01,  1.2,  1.5,  2,   3,   5,   7,
                          10,   15,   20,   30,   40,    50,   56,   60,  70,  80};
  double worst = 0, worstU = 0, worstBeta = 0;
  for (double beta : Betas) {
    std::vector<double> us = {0.999, 1.0, 1.001, 20.0};
    for (double u = 1e-8; u < 20.0; u *= 1.5) us.push_back(u);
    for (double f : {0.99, 0.999, 1.0, 1.001, 1.01})
      if (beta * beta * f <= 20.0) us.push_back(beta * beta * f);
    for (double u : us) {
      const double exact = ExactLeakyWellFunction(u, beta);
      if (!(exact > 1e-25)) continue;
      const double error = std::fabs(LeakyWellFunction(u, beta) / exact - 1.0);
      if (error > worst) worst = error, worstU = u, worstBeta = beta;
    }
  }
  EXPECT_LT(worst, 0.005) << "at u = " << worstU << ", beta = " << worstBeta;
}

TEST(LeakyDrawdown, WorkedDrawdownAndTimeCutOff) {
  // r = 10, S = 1e-4, T = 100, t = 1, Q = 1000, B = 100: u = 2.5e-5, beta = 0.1, W = 4.85.
  EXPECT_EQ(ChooseLeakyMethod(2.5e-5, 0.1), LeakyMethod::ComplementQuadrature);
  EXPECT_TRUE(testing::RoundsTo(LeakyWellFunction(2.5e-5, 0.1), 4.85));
  EXPECT_TRUE(testing::RoundsTo(LeakyDrawdown(10, 0.0001, 100, 1, 1000, 100), 3.86));
  // u = r^2 S/(4 T t) = 20 is still computed; any larger u gives exactly 0.
  const double at20 = LeakyDrawdown(10, 0.8, 1, 1, 1000, 100);
  EXPECT_GT(at20, 0.0);
  EXPECT_LT(at20, 1e-8);
  EXPECT_EQ(LeakyDrawdown(10, std::nextafter(0.8, 1.0), 1, 1, 1000, 100), 0.0);
}

}  // namespace
}  // namespace kelmo::leaky
