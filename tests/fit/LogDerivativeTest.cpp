// The log-derivative ds/d ln t: the model's closed forms against difference quotients of the
// exact solutions (Boost.Math's E1, Gauss-Kronrod quadrature of the leaky integral, the strip
// series summed to convergence or its Jacobi theta transform) and of our own drawdowns; the
// smoothed data derivative against data of known derivative (cubics in ln t, exact Theis
// drawdowns) and the diagnostic shapes of radial flow, barrier, recharge, leakage and strip.

#include "fit/LogDerivative.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "leaky/LeakyReference.h"
#include "solutions/Drawdown.h"

namespace kelmo::fit {
namespace {

using model::ParamSet;
using model::SolutionType;
namespace slot = model::slot;

constexpr double Pi = 3.14159265358979323846;

// The worked example's aquifer: T = 100 m2/day, S = 1e-4, Q = 1000 m3/day.
constexpr double T = 100, S = 1e-4, Q = 1000;
constexpr double RadialFlow = Q / (4 * Pi * T);  // the Theis derivative at late time, m

ParamSet Aquifer(double LeakCoef = 100, double BoundDist = 50, double Width = 100,
                 double TransB = 300) {
  ParamSet p{};
  p[slot::Trans] = T;
  p[slot::Storage] = S;
  p[slot::DischRate] = Q;
  p[slot::PiezDist] = 10;
  p[slot::Time] = 1;
  p[slot::LeakCoef] = LeakCoef;
  p[slot::BoundDist] = BoundDist;
  p[slot::Width] = Width;
  p[slot::TransB] = TransB;
  return p;
}

// Central difference in ln t with one Richardson step, (4 D(h/2) - D(h))/3, D(h) =
// [f(t e^h) - f(t e^-h)]/(2h): truncation error O(h^4), about 1e-12 of the derivative at
// h = 1e-3, and rounding about 1e-13 of s/(ds/d ln t) for a function good to 1e-16.
template <class Drawdown>
double DifferenceQuotient(const Drawdown& s, double t, double h = 1e-3) {
  const double x = std::log(t);
  auto D = [&](double step) {
    return (s(std::exp(x + step)) - s(std::exp(x - step))) / (2 * step);
  };
  return (4 * D(h / 2) - D(h)) / 3;
}

// --- Exact solutions, independent of our well functions ------------------------------------

double TheisArg(double r, double t) { return r * r * S / (4 * T * t); }

double ExactTheis(double r, double t, double q = Q) {
  return q * boost::math::expint(1, TheisArg(r, t)) / (4 * Pi * T);
}

// The image of a straight boundary lies 2*sqrt(r^2 + a^2) from the point.
double ImageDistance(double r, double a) { return 2 * std::sqrt(r * r + a * a); }

// Drawdown of the exact solution, as the sum of its well's and images' Theis terms.
double ExactDrawdown(SolutionType solution, const ParamSet& p, double r, double t) {
  const double a = p[slot::BoundDist], T2 = p[slot::TransB], W = p[slot::Width];
  switch (solution) {
    case model::Theis: return ExactTheis(r, t);
    case model::DischargeBoundary: return ExactTheis(r, t) + ExactTheis(ImageDistance(r, a), t);
    case model::RechargeBoundary: return ExactTheis(r, t) - ExactTheis(ImageDistance(r, a), t);
    case model::Semibounded:
      return ExactTheis(r, t) + ExactTheis(ImageDistance(r, a), t, Q * (T - T2) / (T + T2));
    case model::LeakyArtesian:
      return Q * leaky::reference::ExactLeakyWellFunction(TheisArg(r, t), r / p[slot::LeakCoef]) /
             (4 * Pi * T);
    case model::StripAquifer:
    case model::SemiboundedStrip: {
      // Rows of images n*W across the strip on both sides, each of discharge Q c^n, summed
      // until a term no longer changes the sum.
      const double c = solution == model::StripAquifer ? 1.0 : (T - T2) / (T + T2);
      double s = ExactTheis(r, t), q = Q;
      for (int n = 1; n < 10000000; ++n) {
        q *= c;
        const double term = 2 * ExactTheis(std::hypot(n * W, r), t, q);
        s += term;
        if (std::fabs(term) < 1e-18 * std::fabs(s)) break;
      }
      return s;
    }
  }
  return std::numeric_limits<double>::quiet_NaN();
}

std::string Describe(SolutionType solution, double r, double t) {
  return "solution " + std::to_string(solution) + " r " + std::to_string(r) + " t " +
         std::to_string(t);
}

// --- The model derivative -------------------------------------------------------------------

TEST(ModelLogDerivative, MatchesTheExactSolutionsDerivative) {
  // Early times (u of the well up to 50), the transition and late times, for every solution;
  // the strips from single-image to thousands-of-images times.
  struct Case {
    SolutionType solution;
    double r, t;
    ParamSet p;
  };
  const Case Cases[] = {
      {model::Theis, 10, 5e-7, Aquifer()},    // u = 50
      {model::Theis, 10, 2.5e-5, Aquifer()},  // u = 1
      {model::Theis, 10, 1e-3, Aquifer()},
      {model::Theis, 10, 100, Aquifer()},  // u = 2.5e-7
      {model::Theis, 500, 0.3, Aquifer()},
      {model::DischargeBoundary, 10, 1e-3, Aquifer()},
      {model::DischargeBoundary, 10, 0.05, Aquifer()},
      {model::DischargeBoundary, 10, 10, Aquifer()},
      {model::DischargeBoundary, 300, 0.5, Aquifer(100, 20)},
      {model::RechargeBoundary, 10, 1e-3, Aquifer()},
      {model::RechargeBoundary, 10, 0.05, Aquifer()},
      {model::RechargeBoundary, 10, 10, Aquifer()},
      {model::RechargeBoundary, 40, 0.01, Aquifer(100, 0)},  // the image at 2r
      {model::Semibounded, 10, 0.05, Aquifer(100, 50, 100, 300)},
      {model::Semibounded, 10, 0.05, Aquifer(100, 50, 100, 0)},
      {model::Semibounded, 10, 3, Aquifer(100, 50, 100, 20)},
      {model::LeakyArtesian, 10, 1e-4, Aquifer(1000)},
      {model::LeakyArtesian, 10, 0.01, Aquifer(1000)},
      {model::LeakyArtesian, 10, 1, Aquifer(1000)},
      {model::LeakyArtesian, 10, 1e-3, Aquifer(100)},
      {model::LeakyArtesian, 10, 1e-4, Aquifer(20)},  // u = beta^2, where our methods meet
      {model::LeakyArtesian, 10, 1e-3, Aquifer(20)},
      {model::LeakyArtesian, 200, 0.05, Aquifer(500)},
      {model::StripAquifer, 10, 1e-3, Aquifer()},
      {model::StripAquifer, 10, 0.1, Aquifer()},
      {model::StripAquifer, 10, 1, Aquifer()},
      {model::StripAquifer, 30, 20, Aquifer(100, 50, 40)},
      {model::SemiboundedStrip, 10, 0.1, Aquifer(100, 50, 100, 300)},
      {model::SemiboundedStrip, 10, 1, Aquifer(100, 50, 100, 300)},
      {model::SemiboundedStrip, 10, 1, Aquifer(100, 50, 100, 10)},
      {model::SemiboundedStrip, 10, 5, Aquifer(100, 50, 100, 1e4)},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(Describe(c.solution, c.r, c.t));
    const auto exact = [&](double t) { return ExactDrawdown(c.solution, c.p, c.r, t); };
    // e^-u changes by a factor e^(u h) over a step: the step shrinks with u to keep the
    // truncation error (u h)^4 small.
    const double reference =
        DifferenceQuotient(exact, c.t, 1e-3 / std::max(1.0, TheisArg(c.r, c.t)));
    // The leaky reference is a quadrature good to about 1e-12 of s, so its difference
    // quotient carries about 1e-9 of s; the E1-based ones are good to 1e-12 of the derivative.
    const double tolerance = c.solution == model::LeakyArtesian
                                 ? 1e-7 * std::fabs(reference) + 1e-8 * exact(c.t)
                                 : 1e-8 * std::fabs(reference);
    EXPECT_NEAR(ModelLogDerivative(c.solution, c.p, c.r, c.t), reference, tolerance);
  }
}

// Bound on how far the slope of our W(u) strays from the exact slope e^-u, relative to it.
// Measured over each form of the approximation: the polynomial (A&S 5.1.53, |error| < 2e-7)
// below u = 0.5 keeps its slope within 5e-7; from 0.5 to 1 its oscillating error turns into
// slope errors up to 3.6e-6 (at u = 0.99); the rational form (A&S 5.1.54, 5e-5 relative)
// has slope errors up to 4e-4 (just above u = 1).
double SlopeBound(double u) {
  if (u <= 0.5) return 1e-6;
  if (u < 1) return 5e-6;
  return 1e-3;
}

TEST(ModelLogDerivative, MatchesTheSlopeOfOurOwnDrawdown) {
  // Each case keeps every term's u away from 1, where our W(u) changes form, by more than the
  // difference quotient's reach (a factor e^(+-0.001)).
  struct Case {
    SolutionType solution;
    double r, t;
    ParamSet p;
  };
  const Case Cases[] = {
      {model::Theis, 10, 1e-3, Aquifer()},    // u = 0.025
      {model::Theis, 10, 100, Aquifer()},     // u = 2.5e-7
      {model::Theis, 10, 4e-5, Aquifer()},    // u = 0.625
      {model::Theis, 10, 5e-6, Aquifer()},    // u = 5, rational form
      {model::Theis, 10, 2.5e-7, Aquifer()},  // u = 100: both are exactly 0 beyond 80 in W
      {model::DischargeBoundary, 10, 0.05, Aquifer()},  // image u = 0.052
      {model::DischargeBoundary, 10, 10, Aquifer()},
      {model::DischargeBoundary, 10, 1e-3, Aquifer()},  // image u = 2.6, rational form
      {model::RechargeBoundary, 10, 0.05, Aquifer()},
      {model::RechargeBoundary, 10, 10, Aquifer()},
      {model::RechargeBoundary, 10, 3e-3, Aquifer()},  // image u = 0.87
      {model::Semibounded, 10, 0.05, Aquifer(100, 50, 100, 300)},
      {model::Semibounded, 10, 2, Aquifer(100, 50, 100, 20)},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(Describe(c.solution, c.r, c.t));
    const auto ours = [&](double t) { return solutions::ComputeDrawdown(c.solution, c.p, c.r, t); };
    // Each term's own bound, weighted by the size of its derivative, so that the recharge
    // boundary's cancelling terms are judged by the terms and not by their small difference.
    const double ri = ImageDistance(c.r, c.p[slot::BoundDist]);
    double tolerance = SlopeBound(TheisArg(c.r, c.t)) * std::exp(-TheisArg(c.r, c.t));
    if (c.solution != model::Theis)
      tolerance += SlopeBound(TheisArg(ri, c.t)) * std::exp(-TheisArg(ri, c.t));
    tolerance *= RadialFlow;
    EXPECT_NEAR(ModelLogDerivative(c.solution, c.p, c.r, c.t), DifferenceQuotient(ours, c.t),
                tolerance + 1e-15);
  }
}

TEST(ModelLogDerivative, MatchesTheSlopeOfOurLeakyDrawdown) {
  // Our leaky well function is good to 0.5 % in value; its slope, away from the borders
  // u = 1 and u = beta^2 where it changes method (and may step by up to 0.5 %), stays within
  // 2e-5 of the exact slope at these points (measured 1.8e-5 at the worst of them).
  struct Case {
    double r, t, B;
  };
  const Case Cases[] = {
      {10, 1e-4, 1000}, {10, 1e-3, 1000}, {10, 0.01, 1000}, {10, 0.1, 1000}, {10, 1, 1000},
      {10, 1e-4, 100},  {10, 1e-3, 100},  {10, 0.01, 100},  {10, 1e-3, 20},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE("r " + std::to_string(c.r) + " t " + std::to_string(c.t) + " B " +
                 std::to_string(c.B));
    const ParamSet p = Aquifer(c.B);
    const auto ours = [&](double t) {
      return solutions::ComputeDrawdown(model::LeakyArtesian, p, c.r, t);
    };
    const double expected = DifferenceQuotient(ours, c.t);
    EXPECT_NEAR(ModelLogDerivative(model::LeakyArtesian, p, c.r, c.t), expected,
                5e-5 * std::fabs(expected));
  }
}

TEST(ModelLogDerivative, StripRisesWithSlopeOneHalfAtLateTime) {
  // Summed over every image, e^-u0 + 2 sum e^-u_n is a Jacobi theta function; its transform
  //   sum over all n of e^(-a (n^2 W^2 + r^2)) = e^(-a r^2) sqrt(pi/(a W^2))
  //                                              * (1 + 2 sum over k of e^(-pi^2 k^2/(a W^2)))
  // with a = S/(4 T t) converges in a few terms at late time, when the series needs thousands
  // of images. Its first term is linear flow: ds/d ln t = (Q/(2W)) sqrt(t/(pi S T)).
  struct Case {
    double r, t, Width;
  };
  const Case Cases[] = {{10, 1, 100}, {10, 10, 100}, {10, 100, 100}, {0, 20, 30}, {50, 5, 10}};
  for (const auto& c : Cases) {
    SCOPED_TRACE("r " + std::to_string(c.r) + " t " + std::to_string(c.t) + " Width " +
                 std::to_string(c.Width));
    const double a = S / (4 * T * c.t), aW2 = a * c.Width * c.Width;
    double theta = 1;
    for (int k = 1; k <= 10; ++k) theta += 2 * std::exp(-Pi * Pi * k * k / aW2);
    const double expected = RadialFlow * std::exp(-a * c.r * c.r) * std::sqrt(Pi / aW2) * theta;
    const double d = ModelLogDerivative(model::StripAquifer, Aquifer(100, 50, c.Width), c.r, c.t);
    EXPECT_NEAR(d, expected, 1e-8 * expected);
  }
  // On log/log axes the late derivative climbs half a cycle per cycle of time.
  const ParamSet p = Aquifer();
  const double slope = std::log10(ModelLogDerivative(model::StripAquifer, p, 10, 100) /
                                  ModelLogDerivative(model::StripAquifer, p, 10, 10));
  EXPECT_NEAR(slope, 0.5, 1e-3);
}

TEST(ModelLogDerivative, NoDerivativeWhereThereIsNoDrawdownOrNoTime) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  auto with = [](int slotIndex, double value) {
    ParamSet p = Aquifer();
    p[slotIndex] = value;
    return p;
  };
  struct Case {
    SolutionType solution;
    ParamSet p;
    double r, t;
  };
  const Case Cases[] = {
      {model::Theis, with(slot::Trans, 0), 10, 1},
      {model::Theis, Aquifer(), 10, 0},
      {model::Theis, Aquifer(), 10, -1},
      {model::Theis, Aquifer(), 10, Inf},
      {model::Theis, Aquifer(), 10, std::nan("")},
      {model::DischargeBoundary, with(slot::Trans, 0), 10, 1},
      {model::RechargeBoundary, Aquifer(), 10, 0},
      {model::Semibounded, with(slot::TransB, -T), 10, 1},  // image coefficient undefined
      {model::LeakyArtesian, with(slot::LeakCoef, 0), 10, 1},
      {model::LeakyArtesian, Aquifer(), 0, 1},  // the well itself
      {model::StripAquifer, with(slot::Trans, 0), 10, 1},
      {model::SemiboundedStrip, with(slot::TransB, -T), 10, 1},
      {model::StripAquifer, with(slot::Storage, 0), 10, 1},  // no end to the image row
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(Describe(c.solution, c.r, c.t));
    EXPECT_TRUE(std::isnan(ModelLogDerivative(c.solution, c.p, c.r, c.t)));
  }
}

TEST(ModelLogDerivative, ExtremeParametersGiveANumberOrNaN) {
  // Far outside hydraulic use, for every solution: a finite derivative or NaN, never an
  // infinity, and no undefined behaviour on the way (the sanitizer build checks that).
  struct Case {
    double T, S, Q, r, t, extra;
  };
  const Case Cases[] = {
      {1e-300, 1e-4, 1e300, 10, 1, 100},   {1e300, 1e-4, 1e-300, 10, 1, 100},
      {100, 1e300, 1000, 10, 1e-300, 100}, {100, 1e-4, 1000, 1e300, 1, 1e-300},
      {-100, 1e-4, 1000, 10, 1, 100},      {100, -1e-4, 1000, 10, 1, 100},
      {100, 1e-4, 1000, 10, 1e300, 1e300}, {100, 1e-4, 1000, 10, 1e-300, 1e-300},
  };
  for (int solution = 0; solution < model::SolutionCount; ++solution) {
    for (const auto& c : Cases) {
      ParamSet p = Aquifer(c.extra, c.extra, c.extra, c.extra);
      p[slot::Trans] = c.T;
      p[slot::Storage] = c.S;
      p[slot::DischRate] = c.Q;
      const double d = ModelLogDerivative(static_cast<SolutionType>(solution), p, c.r, c.t);
      SCOPED_TRACE(Describe(static_cast<SolutionType>(solution), c.r, c.t));
      EXPECT_FALSE(std::isinf(d));
    }
  }
}

TEST(ModelLogDerivative, AtTheWellTheTheisDerivativeIsRadialFlow) {
  // u = 0: ds/d ln t = Q/(4 pi T) e^0, although our W(u) is held constant below u = 1e-35.
  EXPECT_DOUBLE_EQ(ModelLogDerivative(model::Theis, Aquifer(), 0, 1), RadialFlow);
}

// --- The data derivative --------------------------------------------------------------------

// Observations of s = (ln t)^3. The three-point form is exact for a quadratic, and for this
// cubic at X = ln t_i with neighbours h1 before and h2 after it gives 3 X^2 + h1 h2: the
// value shows which neighbours were taken.
std::vector<Observation> CubicInLogTime(const std::vector<double>& logTimes) {
  std::vector<Observation> points;
  for (double x : logTimes) points.push_back({std::exp(x), x * x * x});
  return points;
}

double CubicDerivative(double x, double h1, double h2) { return 3 * x * x + h1 * h2; }

TEST(DataLogDerivative, TakesTheNearestNeighboursAtLeastTheSpacingAway) {
  // ln t of the points; the derivative of the point at ln t = 0 (index 3) is checked.
  // One log10 cycle is ln 10 = 2.3026 in ln t.
  const std::vector<double> X = {-1.5, -0.8, -0.3, 0, 0.2, 0.9, 1.4, 2.5};
  struct Case {
    const char* what;
    double L, h1, h2;
    bool formed = true;
  };
  const Case Cases[] = {
      {"adjacent points", 0, 0.3, 0.2},
      {"0.2 cycles = 0.46 in ln t", 0.2, 0.8, 0.9},
      {"0.5 cycles = 1.15", 0.5, 1.5, 1.4},
      {"0.65 cycles = 1.50: the first point just qualifies", 0.65, 1.5, 2.5},
      {"0.7 cycles = 1.61: too little data before", 0.7, 0, 0, false},
      {"a whole cycle: the last point qualifies, nothing before", 1, 0, 0, false},
      {"above 1 is taken as 1", 3, 0, 0, false},
      {"below 0 is taken as 0", -0.5, 0.3, 0.2},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.what);
    const auto d = DataLogDerivative(CubicInLogTime(X), c.L);
    ASSERT_EQ(d.size(), X.size());
    ASSERT_EQ(d[3].has_value(), c.formed);
    if (c.formed) {
      EXPECT_NEAR(*d[3], CubicDerivative(0, c.h1, c.h2), 1e-12);
    }
  }
}

TEST(DataLogDerivative, NoPointWithinTheSpacingOfAnEndHasADerivative) {
  // Five points spanning 0.4 cycles with a spacing of one cycle: no point has neighbours
  // a cycle away on both sides. With 0.1 cycles the points 0.1 cycles from both ends do.
  const std::vector<double> X = {0, 0.2, 0.5, 0.7, 0.92};
  for (const auto& d : DataLogDerivative(CubicInLogTime(X), 1)) EXPECT_FALSE(d.has_value());
  const auto d = DataLogDerivative(CubicInLogTime(X), 0.1);
  const double step = 0.1 * std::log(10.0);
  for (std::size_t i = 0; i < X.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].has_value(), X[i] - X.front() >= step && X.back() - X[i] >= step);
  }
}

// A record whose last 22 readings crowd into its last 0.02 cycles, with 1 cm of noise: no
// derivative is taken against a neighbour closer than the spacing, so none stands out of
// the trend (the model's derivative) by a factor of 3.
TEST(DataLogDerivative, DenseLateTimesGiveNoSpike) {
  std::mt19937_64 random(132);
  std::normal_distribution<double> noise(0.0, 0.01);
  const ParamSet p = Aquifer();
  std::vector<Observation> points;
  for (int i = 0; i < 110; ++i) {
    const double t = 1e-3 * std::pow(10.0, 3.0 * i / 109);
    points.push_back({t, solutions::ComputeDrawdown(model::Theis, p, 10, t) + noise(random)});
  }
  for (int i = 1; i <= 22; ++i) {
    const double t = 1.0 * std::pow(10.0, 0.02 * i / 22);
    points.push_back({t, solutions::ComputeDrawdown(model::Theis, p, 10, t) + noise(random)});
  }
  const auto d = DataLogDerivative(points, 0.2);
  int formed = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!d[i]) continue;
    const double trend = ModelLogDerivative(model::Theis, p, 10, points[i].Time);
    EXPECT_LT(std::abs(*d[i]), 3 * trend) << "t = " << points[i].Time;
    ++formed;
  }
  EXPECT_GT(formed, 80);
}

TEST(DataLogDerivative, SpacingEqualToAWholeNumberOfGridSteps) {
  // 8 points per cycle and a spacing of 0.25 cycles: the neighbours are exactly two steps
  // away, however the times round.
  std::vector<Observation> points;
  for (int k = -6; k <= 6; ++k) {
    const double t = std::pow(10.0, k / 8.0), x = std::log(t);
    points.push_back({t, x * x * x});
  }
  const auto d = DataLogDerivative(points, 0.25);
  const double step = std::log(10.0) / 8;
  for (std::size_t i = 2; i + 2 < points.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(d[i].has_value());
    EXPECT_NEAR(*d[i], CubicDerivative(std::log(points[i].Time), 2 * step, 2 * step), 1e-12);
  }
}

TEST(DataLogDerivative, PointsThatCannotTakePart) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Observation> points;
    std::vector<bool> formed;
    // The derivative of the point at t = 1 (s = (ln t)^3), by its neighbours, when formed.
    int atOne;
    double h1, h2;
  };
  const double e = std::exp(1.0), e2 = std::exp(0.5);
  const Case Cases[] = {
      {"no points", {}, {}, -1, 0, 0},
      {"one point", {{1, 0}}, {false}, -1, 0, 0},
      {"two points", {{1, 0}, {e, 1}}, {false, false}, -1, 0, 0},
      {"three points: the middle one alone",
       {{1 / e, -1}, {1, 0}, {e, 1}},
       {false, true, false},
       1,
       1,
       1},
      {"a time given twice has no derivative and is no neighbour",
       {{1 / e, -1}, {1, 0}, {e2, 0.125}, {e2, 0.2}, {e, 1}},
       {false, true, false, false, false},
       1,
       1,
       1},
      {"times of zero and below, and a drawdown that is not a number",
       {{0, 5}, {1 / e, -1}, {-1, 3}, {1, 0}, {e2, NaN}, {e, 1}},
       {false, false, false, true, false, false},
       3,
       1,
       1},
      {"not sorted: taken in order of time, returned in the order given",
       {{e, 1}, {1, 0}, {e2, 0.125}, {1 / e, -1}},
       {false, true, true, false},
       1,
       1,
       0.5},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.what);
    const auto d = DataLogDerivative(c.points, 0);
    ASSERT_EQ(d.size(), c.points.size());
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].has_value(), c.formed[i]) << i;
    if (c.atOne >= 0 && d[c.atOne]) {
      EXPECT_NEAR(*d[c.atOne], CubicDerivative(0, c.h1, c.h2), 1e-12);
    }
  }
  // A spacing that is not a number forms nothing.
  const auto none = DataLogDerivative(CubicInLogTime({-1, 0, 1}), NaN);
  EXPECT_FALSE(none[1].has_value());
}

TEST(DataLogDerivative, OverflowGivesNoDerivative) {
  // Drawdowns a whole double range apart over times one rounding step apart.
  const double t = 1.0;
  const std::vector<Observation> points = {
      {t, -1.7e308}, {std::nextafter(t, 2.0), 1.7e308}, {2, 0}};
  const auto d = DataLogDerivative(points, 0);
  for (const auto& value : d) EXPECT_FALSE(value.has_value());
}

// Exact Theis (or image-well) drawdowns on a log-even grid, 8 points per cycle.
std::vector<Observation> ExactData(SolutionType solution, const ParamSet& p, double r,
                                   double firstTime, double lastTime) {
  std::vector<Observation> points;
  const int steps = static_cast<int>(std::lround(8 * std::log10(lastTime / firstTime)));
  for (int k = 0; k <= steps; ++k) {
    const double t = firstTime * std::pow(10.0, k / 8.0);
    points.push_back({t, ExactDrawdown(solution, p, r, t)});
  }
  return points;
}

TEST(DataLogDerivative, FollowsTheTheisDerivativeOfNoiseFreeData) {
  // r = 10 m: u = 2.5e-5/t, from 2.5 at the first point to 2.5e-6 at the last. Where u is
  // above about 0.5 the derivative e^-u curves faster than a spacing of 0.2 cycles can
  // follow (the three-point form's error grows as u^2 h^2/6), so the check starts there.
  const ParamSet p = Aquifer();
  const auto points = ExactData(model::Theis, p, 10, 1e-5, 10);
  const auto d = DataLogDerivative(points, 0.2);
  int checked = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double u = TheisArg(10, points[i].Time);
    if (u > 0.5 || !d[i]) continue;
    SCOPED_TRACE("t " + std::to_string(points[i].Time));
    const double exact = RadialFlow * std::exp(-u);
    EXPECT_NEAR(*d[i], exact, 0.02 * exact);
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

TEST(DataLogDerivative, ShowsTheDiagnosticShapes) {
  // The last derivative that can be formed (the third last point) of 8-per-cycle data over
  // 1e-4 to 10 days, r = 10 m; the image of the boundary 50 m away is 102 m from the point,
  // u_image = 2.6e-4 at 10 days.
  struct Case {
    const char* what;
    SolutionType solution;
    ParamSet p;
    double low, high;
  };
  const Case Cases[] = {
      {"radial flow: flat at Q/(4 pi T)", model::Theis, Aquifer(), 0.98, 1.02},
      {"barrier: doubled", model::DischargeBoundary, Aquifer(), 1.96, 2.04},
      {"recharge: falls away", model::RechargeBoundary, Aquifer(), -0.1, 0.1},
      {"leakage, B = 100 m: falls away", model::LeakyArtesian, Aquifer(100), -0.1, 0.1},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.what);
    const auto points = ExactData(c.solution, c.p, 10, 1e-4, 10);
    const auto d = DataLogDerivative(points, 0.2);
    // 0.2 cycles are two steps of the grid: the third last point's right neighbour is the
    // last.
    ASSERT_TRUE(d[d.size() - 3].has_value());
    EXPECT_FALSE(d[d.size() - 2].has_value());
    EXPECT_GE(*d[d.size() - 3], c.low * RadialFlow);
    EXPECT_LE(*d[d.size() - 3], c.high * RadialFlow);
  }
  // A strip 100 m wide: from 10 to 100 days the derivative climbs half a cycle.
  const auto points = ExactData(model::StripAquifer, Aquifer(), 10, 1, 1000);
  const auto d = DataLogDerivative(points, 0.2);
  ASSERT_TRUE(d[8] && d[16]);
  EXPECT_NEAR(std::log10(*d[16] / *d[8]), 0.5, 0.02);
}

}  // namespace
}  // namespace kelmo::fit
