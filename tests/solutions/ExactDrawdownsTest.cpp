// The drawdowns with exact well functions, against references computed apart: E1 and the
// leaky integral in 50 digits or long double, the strip series as a plain long sum in long
// double; the default road through the dispatcher left as it was.

#include "solutions/ExactDrawdowns.h"

#include <cmath>
#include <limits>

#include <boost/math/quadrature/exp_sinh.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include "model/Parameters.h"
#include "solutions/Drawdown.h"
#include "solutions/ImageWellDerivatives.h"

namespace kelmo::solutions {
namespace {

using namespace model;
namespace slot = model::slot;
using Fifty = boost::multiprecision::cpp_bin_float_50;
using Long = long double;

constexpr double FourPi = 12.566370614359172954;

double E1(double u) { return static_cast<double>(boost::math::expint(1, Fifty(u))); }

// Hantush and Jacob's integral in long double, exp-sinh quadrature in y.
double LeakyReference(double u, double beta) {
  const Long U = u, q = Long(beta) * beta / 4;
  const auto f = [&](Long y) { return std::exp(-y - q / y) / y; };
  boost::math::quadrature::exp_sinh<Long> rule;
  return static_cast<double>(
      rule.integrate(f, U, std::numeric_limits<Long>::infinity(), Long(1e-17)));
}

// sum over n >= 1 of c^n E1(a n^2 + b), term by term in long double to a term below 1e-22
// of the sum: no tail formula.
Long PlainSeries(double a, double b, double c) {
  Long sum = 0, weight = 1;
  for (long n = 1;; ++n) {
    weight *= c;
    const Long term = weight * boost::math::expint(1, Long(a) * n * n + b);
    sum += term;
    if (std::fabs(term) < 1e-22L * std::fabs(sum)) return sum;
  }
}

void ExpectRelative(double value, double reference, double tolerance) {
  EXPECT_NEAR(value, reference, tolerance * std::fabs(reference) + 1e-300);
}

ParamSet Params(double T, double S, double Q) {
  ParamSet p = DefaultParams;
  p[slot::Trans] = T;
  p[slot::Storage] = S;
  p[slot::DischRate] = Q;
  return p;
}

TEST(ExactDrawdowns, SingleImageSolutionsAreSumsOfExponentialIntegrals) {
  const double T = 250, S = 2e-4, Q = 1500, a = 120, k = 0.3;
  const double c = (1 - k) / (1 + k);
  for (const double r : {0.5, 20.0, 300.0})
    for (const double t : {1e-4, 0.01, 1.0, 100.0}) {
      SCOPED_TRACE(::testing::Message() << "r " << r << ", t " << t);
      const double ui = 4 * (r * r + a * a) * S / (4 * T * t), u = r * r * S / (4 * T * t);
      const double well = Q * E1(u) / (FourPi * T), image = Q * E1(ui) / (FourPi * T);
      ParamSet p = Params(T, S, Q);
      p[slot::BoundDist] = a;
      p[slot::TransB] = k * T;
      const auto exact = [&](SolutionType s) {
        return ComputeDrawdown(s, p, r, t, {}, WellFunctions::Exact);
      };
      ExpectRelative(exact(Theis), well, 1e-13);
      ExpectRelative(exact(DischargeBoundary), well + image, 1e-13);
      EXPECT_NEAR(exact(RechargeBoundary), well - image, 1e-13 * well);
      ExpectRelative(exact(Semibounded), well + c * image, 1e-13);
    }
}

TEST(ExactDrawdowns, LeakyIsTheIntegralWithoutACutAtLargeU) {
  const double T = 100, S = 1e-3, Q = 1256.637, B = 20;
  ParamSet p = Params(T, S, Q);
  p[slot::LeakCoef] = B;
  for (const double r : {0.2, 20.0, 60.0})
    for (const double t : {1e-4, 1e-3, 0.01, 1.0, 30.0}) {
      const double u = r * r * S / (4 * T * t), beta = r / B;
      SCOPED_TRACE(::testing::Message() << "u " << u << ", r/B " << beta);
      ExpectRelative(ComputeDrawdown(LeakyArtesian, p, r, t, {}, WellFunctions::Exact),
                     Q * LeakyReference(u, beta) / (FourPi * T), 1e-12);
    }
  // u = 22.5: the handbook drawdown is cut to 0 above u = 20, the exact one is not.
  const double r = 30, t = 1e-4;
  EXPECT_EQ(ComputeDrawdown(LeakyArtesian, p, r, t), 0.0);
  EXPECT_GT(ComputeDrawdown(LeakyArtesian, p, r, t, {}, WellFunctions::Exact), 0.0);
}

// Direct sums, series that need the Euler-Maclaurin tail (thousands to hundreds of
// thousands of images), alternating ones (in pairs, with their tail too), against the plain
// long sum.
TEST(ExactDrawdowns, StripSeriesAgreesWithAPlainLongSum) {
  struct Case {
    double a, b, c;
  };
  const Case cases[] = {
      {1.0, 0.01, 1.0},    {0.05, 0.0, 1.0},       {1e-3, 1e-6, 1.0},  {1e-5, 1e-7, 1.0},
      {1e-7, 2e-9, 1.0},   {1e-9, 0.0, 1.0},       {1e-5, 0.3, 1.0},   {1e-6, 1e-8, 0.999},
      {1e-6, 1e-8, 0.5},   {1e-4, 1e-6, 0.9999},   {1e-4, 1e-4, -0.9}, {1e-6, 0.0, -0.999},
      {1e-3, 2.0, 0.9999}, {1e-5, 1e-7, -0.99999}, {1e-7, 0.0, -1.0},  {1e-3, 2.0, -0.9999},
      {1e-5, 0.3, -0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "a " << k.a << ", b " << k.b << ", c " << k.c);
    const double reference = static_cast<double>(PlainSeries(k.a, k.b, k.c));
    ExpectRelative(ExactStripImageSeries(k.a, k.b, k.c), reference, 1e-13);
  }
}

TEST(ExactDrawdowns, StripDrawdownsAreTheWellPlusTwiceTheSeries) {
  const double T = 80, S = 3e-4, Q = 900, r = 5, W = 40;
  ParamSet p = Params(T, S, Q);
  p[slot::Width] = W;
  p[slot::TransB] = 20;
  const double c = (1 - 20.0 / T) / (1 + 20.0 / T);
  for (const double t : {1e-3, 0.1, 10.0, 1000.0}) {
    SCOPED_TRACE(t);
    const double scale = S / (4 * T * t);
    const double well = E1(r * r * scale);
    const double strip =
        Q * (well + 2 * static_cast<double>(PlainSeries(W * W * scale, r * r * scale, 1))) /
        (FourPi * T);
    const double semi =
        Q * (well + 2 * static_cast<double>(PlainSeries(W * W * scale, r * r * scale, c))) /
        (FourPi * T);
    ExpectRelative(ComputeDrawdown(StripAquifer, p, r, t, {}, WellFunctions::Exact), strip, 1e-13);
    ExpectRelative(ComputeDrawdown(SemiboundedStrip, p, r, t, {}, WellFunctions::Exact), semi,
                   1e-13);
    // The handbook values lie near: within their approximation and their series cut, which
    // at late times leaves out a tail of a few per cent.
    EXPECT_NEAR(ComputeDrawdown(StripAquifer, p, r, t), strip, 3e-2 * strip);
  }
}

TEST(ExactDrawdowns, NoDrawdownWhereTheHandbookSolutionsHaveNone) {
  for (int s = 0; s < SolutionCount; ++s) {
    SCOPED_TRACE(s);
    const auto solution = static_cast<SolutionType>(s);
    ParamSet p = DefaultParams;
    EXPECT_TRUE(std::isnan(ComputeDrawdown(solution, p, 10, 0.0, {}, WellFunctions::Exact)));
    p[slot::Trans] = 0;
    EXPECT_TRUE(std::isnan(ComputeDrawdown(solution, p, 10, 1.0, {}, WellFunctions::Exact)));
  }
  ParamSet p = DefaultParams;
  p[slot::TransB] = -p[slot::Trans];
  EXPECT_TRUE(std::isnan(ComputeDrawdown(Semibounded, p, 10, 1.0, {}, WellFunctions::Exact)));
  EXPECT_TRUE(std::isnan(ComputeDrawdown(SemiboundedStrip, p, 10, 1.0, {}, WellFunctions::Exact)));
  p = DefaultParams;
  EXPECT_TRUE(std::isnan(ComputeDrawdown(LeakyArtesian, p, 0.0, 1.0, {}, WellFunctions::Exact)));
}

// With E1 the closed-form gradient is exact: it matches central differences of the exact
// drawdown in ln p to the differences' own error.
TEST(ExactDrawdowns, ClosedFormGradientMatchesDifferencesOfTheExactDrawdown) {
  ParamSet p = Params(150, 4e-4, 2000);
  p[slot::BoundDist] = 80;
  p[slot::TransB] = 600;
  const int slots[] = {slot::Trans, slot::Storage, slot::BoundDist, slot::TransB};
  for (const double t : {1e-3, 0.05, 2.0}) {
    SCOPED_TRACE(t);
    const double r = 15;
    const double s = ComputeDrawdown(Semibounded, p, r, t, {}, WellFunctions::Exact);
    double gradient[4];
    ASSERT_TRUE(ImageWellGradient(Semibounded, p, r, t, s, slots, gradient, WellFunctions::Exact));
    for (int k = 0; k < 4; ++k) {
      const double h = 1e-5;
      ParamSet up = p, down = p;
      up[slots[k]] *= std::exp(h);
      down[slots[k]] *= std::exp(-h);
      const double difference =
          (ComputeDrawdown(Semibounded, up, r, t, {}, WellFunctions::Exact) -
           ComputeDrawdown(Semibounded, down, r, t, {}, WellFunctions::Exact)) /
          (2 * h);
      EXPECT_NEAR(gradient[k], difference, 1e-8 * s + 1e-12);
    }
  }
}

// Without the choice, the dispatcher gives the handbook values bit for bit.
TEST(ExactDrawdowns, DefaultIsTheHandbookRoad) {
  ParamSet p = DefaultParams;
  p[slot::BoundDist] = 50;
  p[slot::Width] = 30;
  for (int s = 0; s < SolutionCount; ++s)
    for (const double t : {1e-3, 0.3, 20.0}) {
      const auto solution = static_cast<SolutionType>(s);
      EXPECT_EQ(ComputeDrawdown(solution, p, 7, t),
                ComputeDrawdown(solution, p, 7, t, {}, WellFunctions::Specified));
    }
}

}  // namespace
}  // namespace kelmo::solutions
