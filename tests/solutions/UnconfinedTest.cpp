// The unconfined aquifer with delayed yield against independent references: Neuman's
// (1974) integral in time, evaluated by quadrature over y with its eigenvalues found by
// bracketing (Boost.Math, not through our transform or its inversion); the transform with
// Moench's (1997) drainage against the closed form in depth of the Hankel-transformed
// problem, inverted by quadrature; Hantush's (1961)
// partial-penetration series with the leaky well function by quadrature; Theis in the
// limits of no yield, of an infinite vertical conductivity and of instantaneous drainage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/math/tools/roots.hpp>

#include "leaky/LeakyReference.h"
#include "solutions/UnconfinedDrawdown.h"

namespace kelmo::solutions {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Inf = std::numeric_limits<double>::infinity();

double TheisW(double u) { return boost::math::expint(1, u); }

// Screens as fractions of b below the water table, for the references.
struct Fractions {
  double wellTop, wellBottom, piezometerTop, piezometerBottom;
};

// Neuman (1974, Water Resour. Res. 10(2), 303-312, eq. 8 with 10 and 11 for an averaging
// piezometer), the drawdown for fixed Hankel variable y summed over the decaying modes:
//   sD = 2 Int_0^inf y J0(y sqrt(beta)) Sum_m Aw Ap (1 - exp(-ts beta (y^2 + g_m^2)))
//                        / ((y^2 + g_m^2) (N(g_m) + cos^2(g_m)/sigma)) dy,
// with g_0 = i gamma_0, sigma gamma_0 tanh gamma_0 = y^2 - gamma_0^2 (0 < gamma_0 < y),
// and sigma g tan g = -(y^2 + g^2) for g_n in ((2n-1) pi/2, n pi); Aw and Ap the
// averages of cos(g x) over the screens (x the height above the base), N = 1/2 +
// sin(2g)/(4g). The cosh mode is taken scaled by cosh(gamma_0) against overflow.
class NeumanIntegral {
 public:
  NeumanIntegral(double sigma, double beta, Fractions f, int modes)
      : sigma_(sigma), beta_(beta), modes_(modes) {
    wm_ = 1 - (f.wellTop + f.wellBottom) / 2;
    wh_ = (f.wellBottom - f.wellTop) / 2;
    pm_ = 1 - (f.piezometerTop + f.piezometerBottom) / 2;
    ph_ = (f.piezometerBottom - f.piezometerTop) / 2;
  }

  double operator()(double ts) const {
    using boost::math::quadrature::gauss_kronrod;
    const double rb = std::sqrt(beta_);
    const auto f = [&](double y) {
      return y == 0 ? 0.0 : 2 * y * boost::math::cyl_bessel_j(0, y * rb) * Modes(y, ts);
    };
    // Up to the first zero of J0: pieces in geometric steps (the mode-0 term goes as
    // (1 - exp(-c y^2))/y, Theis's logarithm in y), refined where the time factors turn.
    const double z1 = boost::math::cyl_bessel_j_zero(0.0, 1) / rb;
    std::vector<double> cuts = {0};
    for (double y = z1 * 1e-7; y < z1; y *= 4) cuts.push_back(y);
    cuts.push_back(z1);
    double sum = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
      sum += gauss_kronrod<double, 31>::integrate(f, cuts[i], cuts[i + 1], 6, 1e-11);
    // Then half periods between the zeros, whose partial sums alternate: their repeated
    // means (Euler's transformation) give the limit.
    constexpr int Halves = 40, Averaged = 16;
    std::vector<double> partial;
    double lo = z1;
    for (int k = 2; k <= Halves + 1; ++k) {
      const double hi = boost::math::cyl_bessel_j_zero(0.0, k) / rb;
      sum += gauss_kronrod<double, 31>::integrate(f, lo, hi, 4, 1e-11);
      if (k > Halves + 1 - Averaged) partial.push_back(sum);
      lo = hi;
    }
    for (std::size_t n = partial.size(); n > 1; --n)
      for (std::size_t i = 0; i + 1 < n; ++i) partial[i] = (partial[i] + partial[i + 1]) / 2;
    return partial[0];
  }

 private:
  // The average over mid -+ half of cos(g x), or cosh(g x)/cosh(g) for the scaled mode.
  static double CosAverage(double g, double mid, double half) {
    if (half == 0) return std::cos(g * mid);
    return (std::sin(g * (mid + half)) - std::sin(g * (mid - half))) / (2 * g * half);
  }
  static double CoshAverageScaled(double g, double mid, double half) {
    const double e = std::exp(-2 * g);
    const auto c = [&](double x) {
      return std::exp(g * (x - 1)) * (1 + std::exp(-2 * g * x)) / (1 + e);
    };
    const auto s = [&](double x) {
      return std::exp(g * (x - 1)) * (1 - std::exp(-2 * g * x)) / (1 + e);
    };
    if (half == 0) return c(mid);
    if (g * half < 1e-3) return c(mid) * (1 + (g * half) * (g * half) / 6);
    return (s(mid + half) - s(mid - half)) / (2 * g * half);
  }

  double Modes(double y, double ts) const {
    using boost::math::tools::toms748_solve;
    boost::math::tools::eps_tolerance<double> tol(52);
    const double y2 = y * y, tb = ts * beta_;
    double sum = 0;
    {
      const auto h = [&](double g) { return sigma_ * g * std::tanh(g) - y2 + g * g; };
      std::uintmax_t it = 200;
      const auto [a, b] = toms748_solve(h, 0.0, y, -y2, sigma_ * y * std::tanh(y), tol, it);
      const double g = (a + b) / 2;
      const double e = std::exp(-2 * g);
      const double sech2 = 4 * e / ((1 + e) * (1 + e));
      const double norm = sech2 / 2 + (g < 1e-8 ? 0.5 : std::tanh(g) / (2 * g)) + 1 / sigma_;
      const double lambda = y2 - g * g;
      sum += CoshAverageScaled(g, wm_, wh_) * CoshAverageScaled(g, pm_, ph_) *
             -std::expm1(-tb * lambda) / (lambda * norm);
    }
    for (int n = 1; n <= modes_; ++n) {
      const auto h = [&](double g) {
        return sigma_ * g * std::sin(g) + (y2 + g * g) * std::cos(g);
      };
      const double lo = (n - 0.5) * Pi, hi = n * Pi;
      std::uintmax_t it = 200;
      const auto [a, b] = toms748_solve(h, lo, hi, h(lo), h(hi), tol, it);
      const double g = (a + b) / 2;
      const double c = std::cos(g);
      const double norm = 0.5 + std::sin(2 * g) / (4 * g) + c * c / sigma_;
      const double lambda = y2 + g * g;
      sum += CosAverage(g, wm_, wh_) * CosAverage(g, pm_, ph_) * -std::expm1(-tb * lambda) /
             (lambda * norm);
    }
    return sum;
  }

  double sigma_, beta_;
  int modes_;
  double wm_, wh_, pm_, ph_;
};

UnconfinedGroups GroupsOf(double sigma, double beta, Fractions f, double alphaD = Inf) {
  UnconfinedGroups g;
  g.sigma = sigma;
  g.beta = beta;
  g.alphaD = alphaD;
  g.wellTop = f.wellTop;
  g.wellBottom = f.wellBottom;
  g.piezometerTop = f.piezometerTop;
  g.piezometerBottom = f.piezometerBottom;
  return g;
}

constexpr Fractions Full{0, 1, 0, 1};

TEST(Unconfined, FullyPenetratingIsNeumansIntegral) {
  // Neuman's (1972) type curves: sigma 1e-3 and 1e-2, beta from 0.01 to 4, ts from the
  // elastic (type A) part through the flat stretch to the yield (type B) part.
  struct Case {
    double sigma, beta;
  };
  for (const Case c : {Case{1e-3, 0.01}, Case{1e-2, 0.4}, Case{1e-1, 4.0}}) {
    const NeumanIntegral reference(c.sigma, c.beta, Full, 200);
    for (const double ts : {0.3, 30.0, 1e4}) {
      SCOPED_TRACE(::testing::Message()
                   << "sigma " << c.sigma << " beta " << c.beta << " ts " << ts);
      const double expected = reference(ts);
      EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(c.sigma, c.beta, Full), ts), expected,
                  1e-6 * expected);
    }
  }
}

TEST(Unconfined, NeumansIntegralHoldsAcrossOneLinesSpan) {
  // ts from 4 to 2^3.5, the span one inversion line serves, with the next double above 4
  // (the first time of that line) and 4 itself (the last of the one below), on the flat
  // stretch of the delayed yield where the curve turns most.
  const double sigma = 1e-2, beta = 0.4;
  const NeumanIntegral reference(sigma, beta, Full, 200);
  for (const double ts : {4.0, std::nextafter(4.0, Inf), 6.0, 8.5, std::exp2(3.5)}) {
    SCOPED_TRACE(ts);
    const double expected = reference(ts);
    EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(sigma, beta, Full), ts), expected, 1e-6 * expected);
  }
}

TEST(Unconfined, PartialScreensAreNeumansIntegral) {
  // The well screening the lower half, piezometers screened high and low, and one short.
  struct Case {
    double sigma, beta;
    Fractions f;
  };
  const Case cases[] = {{1e-2, 0.1, {0.5, 1.0, 0.1, 0.2}}, {1e-3, 1.0, {0.0, 0.3, 0.5, 0.52}}};
  for (const Case& c : cases) {
    const NeumanIntegral reference(c.sigma, c.beta, c.f, 400);
    for (const double ts : {0.3, 10.0, 1e4}) {
      SCOPED_TRACE(::testing::Message() << "sigma " << c.sigma << " beta " << c.beta << " ts " << ts
                                        << " piezometer " << c.f.piezometerTop);
      const double expected = reference(ts);
      EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(c.sigma, c.beta, c.f), ts), expected,
                  1e-6 * expected);
    }
  }
}

TEST(Unconfined, PointPiezometersBesideAShallowWellAreNeumansIntegral) {
  // A well open from the water table down (an end at x = 1), one open down to the base
  // (x = 0), and points between, at the water table and on the base.
  const Fractions screens[] = {
      {0.0, 0.4, 2.0 / 3, 2.0 / 3}, {0.0, 0.4, 0.0, 0.0}, {0.6, 1.0, 1.0, 1.0}};
  for (const Fractions& f : screens) {
    const NeumanIntegral reference(6.25e-3, 0.556, f, 400);
    for (const double ts : {1.0, 100.0}) {
      SCOPED_TRACE(::testing::Message() << "well " << f.wellTop << "-" << f.wellBottom
                                        << " piezometer " << f.piezometerTop << " ts " << ts);
      const double expected = reference(ts);
      EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(6.25e-3, 0.556, f), ts), expected,
                  1e-6 * expected);
    }
  }
}

// Hantush (1961, J. Hydraul. Div. ASCE 87(HY2), 83-98): the confined aquifer of storage S
// and a partially penetrating well,
//   sD = W(u) + Sum_n 2 Aw(n pi) Ap(n pi) W(u, n pi sqrt(beta)),  u = 1/(4 ts),
// W(u, x) the leaky well function (here by quadrature, leaky/LeakyReference.h), Aw and Ap
// the screens' averages of cos(n pi x), the point's cos(n pi x) itself.
double HantushSeries(double beta, Fractions f, double ts) {
  const double u = 1 / (4 * ts);
  const auto average = [](double n, double top, double bottom) {
    const double x1 = 1 - bottom, x2 = 1 - top;
    if (x2 == x1) return std::cos(n * Pi * x1);
    return (std::sin(n * Pi * x2) - std::sin(n * Pi * x1)) / (n * Pi * (x2 - x1));
  };
  double sum = TheisW(u);
  for (int n = 1; n * Pi * std::sqrt(beta) < 60; ++n)
    sum += 2 * average(n, f.wellTop, f.wellBottom) *
           average(n, f.piezometerTop, f.piezometerBottom) *
           leaky::reference::ExactLeakyWellFunction(u, n * Pi * std::sqrt(beta));
  return sum;
}

// Ahead of the pressure front (u = 1/(4 ts) above 1000) Theis's e^-u is zero in double, and
// so are the drawdown and its derivative whatever the screens.
TEST(Unconfined, AheadOfThePressureFrontTheDrawdownIsZero) {
  const Fractions f{0.0, 0.4, 0.7, 0.7};
  for (const double beta : {1e-4, 0.3, 1e4})
    for (const double sigma : {Inf, 0.01}) {
      SCOPED_TRACE(::testing::Message() << "beta " << beta << " sigma " << sigma);
      EXPECT_EQ(TheisW(1000.0), 0.0);
      EXPECT_EQ(UnconfinedWellFunction(GroupsOf(sigma, beta, f), 1.0 / 4001), 0.0);
      EXPECT_EQ(UnconfinedWellFunction(GroupsOf(sigma, beta, f), 1e-300), 0.0);
    }
  UnconfinedAquifer a;
  a.T = 100;
  a.S = 1e-3;
  a.Sy = 0;
  a.Kd = 0.3;
  a.b = 20;
  a.well = {0, 8};
  a.piezometer = {14, 14};
  const double r = 1e6, t = r * r * a.S / (a.T * 4 * 2000);  // u = 2000
  EXPECT_EQ(UnconfinedDrawdown(a, r, t, 500), 0.0);
  EXPECT_EQ(UnconfinedLogTimeDerivative(a, r, t, 500), 0.0);
  // Behind it the inverted drawdown is within 1e-12 of Q/(4 pi T) of the series (which gives
  // 7e-224 at u = 500): no step at the front that a curve or a fit could see.
  for (const double u : {999.0, 500.0, 50.0}) {
    const double ts = 1 / (4 * u);
    EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(Inf, 0.3, f), ts), HantushSeries(0.3, f, ts), 1e-12)
        << u;
  }
}

TEST(Unconfined, NoYieldIsHantushsPartialPenetration) {
  // Sy = 0 (sigma infinite) and a yield so small that the water table hardly moves.
  const Fractions screens[] = {
      {0.0, 0.4, 0.0, 0.2}, {0.0, 0.4, 0.7, 0.7}, {0.3, 0.6, 0.45, 0.45}, {0.5, 1.0, 0.0, 1.0}};
  for (const Fractions& f : screens)
    for (const double beta : {0.01, 0.3, 3.0})
      for (const double ts : {0.1, 1.0, 10.0, 1e3, 1e6}) {
        SCOPED_TRACE(::testing::Message()
                     << "well " << f.wellTop << "-" << f.wellBottom << " piezometer "
                     << f.piezometerTop << "-" << f.piezometerBottom << " beta " << beta << " ts "
                     << ts);
        const double expected = HantushSeries(beta, f, ts);
        // Where the screens' terms all but cancel Theis's the error is that of W(u).
        const double tolerance = std::max(1e-6 * expected, 1e-9 * TheisW(1 / (4 * ts)));
        EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(Inf, beta, f), ts), expected, tolerance);
        // A yield 1e-12 of S, felt only once ts is near sigma / beta, far past these times.
        if (ts <= 1e3) {
          EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(1e12, beta, f), ts), expected, tolerance);
        }
      }
}

TEST(Unconfined, EveryTimeOfALineIsHantushsPartialPenetration) {
  // Times an eighth of an octave apart from ts = 1/2 to 64, so that every part of the
  // span one inversion line serves is met, its edges (2^-1, 2^0.5, 2^2, 2^3.5, 2^5) and
  // the next doubles above them included.
  const Fractions screens[] = {{0.0, 0.4, 0.7, 0.7}, {0.3, 0.6, 0.0, 1.0}};
  for (const Fractions& f : screens)
    for (const double beta : {0.05, 1.0})
      for (int eighth = -8; eighth <= 48; ++eighth) {
        const double edge = std::exp2(eighth / 8.0);
        for (const double ts : {edge, std::nextafter(edge, Inf)}) {
          SCOPED_TRACE(::testing::Message() << "well " << f.wellTop << "-" << f.wellBottom
                                            << " beta " << beta << " ts " << ts);
          const double expected = HantushSeries(beta, f, ts);
          EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(Inf, beta, f), ts), expected,
                      1e-6 * expected);
          if ((eighth + 8) % 12 != 0) break;
        }
      }
}

TEST(Unconfined, FullPenetrationWithoutYieldIsTheis) {
  for (const double ts : {0.05, 1.0, 100.0, 1e6}) {
    SCOPED_TRACE(ts);
    const double expected = TheisW(1 / (4 * ts));
    EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(Inf, 0.5, Full), ts), expected, 1e-7 * expected);
    // No drainage (alpha = 0) leaves the water table a no-flow top as well.
    EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(1e-2, 0.5, Full, 0.0), ts), expected,
                1e-7 * expected);
  }
}

TEST(Unconfined, InfiniteVerticalConductivityIsTheisOnTotalStorage) {
  // beta -> infinity: the water table follows the head at once, the aquifer stores S + Sy,
  // sD = W(u (1 + 1/sigma)); the departure goes as 1/beta.
  const double sigma = 1e-2;
  for (const double ts : {100.0, 1e3, 1e5, 1e7}) {
    SCOPED_TRACE(ts);
    const double expected = TheisW((1 + 1 / sigma) / (4 * ts));
    EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(sigma, 1e9, Full), ts), expected, 1e-6 * expected);
  }
}

TEST(Unconfined, ElasticThenYieldStagesAreTheisOnSThenOnSPlusSy) {
  // A small beta parts the stages: Theis on S while the water table is not yet felt (the
  // departure grows as sqrt(ts beta), the depth the drainage has reached), Theis
  // on S + Sy once the drained water table has spread the drawdown over the thickness.
  for (const double ts : {0.1, 0.3, 1.0}) {
    SCOPED_TRACE(ts);
    const double expected = TheisW(1 / (4 * ts));
    const double beta = 1e-4;
    EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(1.0, beta, Full), ts), expected,
                2 * std::sqrt(ts * beta) * expected);
  }
  const double sigma = 1e-2;
  for (const double ts : {1e9, 1e10}) {
    SCOPED_TRACE(ts);
    const double expected = TheisW((1 + 1 / sigma) / (4 * ts));
    EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(sigma, 1e-4, Full), ts), expected, 1e-6 * expected);
  }
}

TEST(Unconfined, FastDrainageIsNeuman) {
  const Fractions f{0.2, 0.6, 0.5, 0.5};
  for (const double beta : {0.05, 1.0})
    for (const double ts : {0.5, 20.0, 1e3, 1e5}) {
      SCOPED_TRACE(::testing::Message() << "beta " << beta << " ts " << ts);
      const double neuman = UnconfinedWellFunction(GroupsOf(1e-2, beta, f), ts);
      EXPECT_NEAR(UnconfinedWellFunction(GroupsOf(1e-2, beta, f, 1e12), ts), neuman, 1e-6 * neuman);
    }
}

// The transform of a fully penetrating well at real p from the closed-form solution in z
// of the Hankel-transformed problem, u'' - m^2 u = -1, u'(0) = 0, u'(1) = -W u(1), whose
// average over the thickness is 1/m^2 [1 - W tanh m / (m (m tanh m + W))]:
//   sD(p) = 2/(p beta) Int_0^inf k J0(k) u(m) dk,  m^2 = (k^2 + p)/beta,
// the Theis part 2 K0(sqrt p)/p taken out in closed form and the rest, which falls as
// k^-5/2, by quadrature between the zeros of J0 with the partial sums' repeated means.
// Moench's water table: W = p/(sigma beta) alphaD/(p + alphaD).
double HankelTransform(double sigma, double beta, double alphaD, double p) {
  using boost::math::quadrature::gauss_kronrod;
  const double W = p / (sigma * beta) * (std::isinf(alphaD) ? 1.0 : alphaD / (p + alphaD));
  const auto f = [&](double k) {
    const double m = std::sqrt((k * k + p) / beta);
    const double t = std::tanh(m);
    return k * boost::math::cyl_bessel_j(0, k) * W * t / (m * m * m * (m * t + W));
  };
  double sum = 0, lo = 0;
  std::vector<double> partial;
  constexpr int Halves = 60, Averaged = 16;
  for (int k = 1; k <= Halves; ++k) {
    const double hi = boost::math::cyl_bessel_j_zero(0.0, k);
    sum += gauss_kronrod<double, 61>::integrate(f, lo, hi, 8, 1e-13);
    if (k > Halves - Averaged) partial.push_back(sum);
    lo = hi;
  }
  for (std::size_t n = partial.size(); n > 1; --n)
    for (std::size_t i = 0; i + 1 < n; ++i) partial[i] = (partial[i] + partial[i + 1]) / 2;
  return 2 / p * boost::math::cyl_bessel_k(0, std::sqrt(p)) - 2 / (p * beta) * partial[0];
}

TEST(Unconfined, TransformIsTheClosedFormInDepthHankelInverted) {
  struct Case {
    double sigma, beta, alphaD;
  };
  const Case cases[] = {{1e-2, 0.1, Inf}, {1e-3, 1.0, Inf}, {1e-2, 0.1, 1e-2}, {1e-1, 2.0, 0.5}};
  for (const Case& c : cases)
    for (const double p : {1e-4, 1e-2, 1.0, 30.0}) {
      SCOPED_TRACE(::testing::Message() << "sigma " << c.sigma << " beta " << c.beta << " alphaD "
                                        << c.alphaD << " p " << p);
      const double expected = HankelTransform(c.sigma, c.beta, c.alphaD, p);
      const std::complex<double> sD =
          UnconfinedTransform(GroupsOf(c.sigma, c.beta, Full, c.alphaD), p);
      EXPECT_NEAR(sD.real(), expected, 1e-8 * expected);
    }
}

TEST(Unconfined, GradualDrainageLiesBetweenConfinedAndNeuman) {
  // Moench's alpha delays the drainage: below Neuman's curve, above the confined Theis
  // curve, and nearer Neuman's as alpha grows.
  const double sigma = 1e-2, beta = 0.1;
  for (const double ts : {100.0, 1e3, 1e4}) {
    SCOPED_TRACE(ts);
    const double neuman = UnconfinedWellFunction(GroupsOf(sigma, beta, Full), ts);
    const double theis = TheisW(1 / (4 * ts));
    double previous = theis;
    for (const double alphaD : {1e-4, 1e-3, 1e-2, 1e-1}) {
      const double moench = UnconfinedWellFunction(GroupsOf(sigma, beta, Full, alphaD), ts);
      EXPECT_LT(moench, previous);
      EXPECT_GT(moench, neuman);
      previous = moench;
    }
  }
}

TEST(Unconfined, LogTimeDerivativeIsTheDrawdownsSlopeInLnT) {
  // Against a five-point difference of the drawdown in ln t (step 1e-2: error 1e-9).
  UnconfinedAquifer a;
  a.T = 100;
  a.S = 1e-3;
  a.Sy = 0.1;
  a.Kd = 0.1;
  a.b = 20;
  a.well = {0, 20};
  a.piezometer = {0, 20};
  for (const double alpha : {Inf, 5.0}) {
    a.alpha = alpha;
    for (const double t : {1e-4, 1e-2, 1.0, 100.0}) {
      SCOPED_TRACE(::testing::Message() << "alpha " << alpha << " t " << t);
      const double h = 1e-2;
      const auto s = [&](double k) { return UnconfinedDrawdown(a, 10, t * std::exp(k * h), 500); };
      const double expected = (s(-2) - 8 * s(-1) + 8 * s(1) - s(2)) / (12 * h);
      EXPECT_NEAR(UnconfinedLogTimeDerivative(a, 10, t, 500), expected, 1e-6 * std::fabs(expected));
    }
  }
}

TEST(Unconfined, TransformWithoutYieldIsTheTheisTransform) {
  // L{Q/(4 pi T) W(r^2 S / 4 T t)} = Q/(4 pi T) 2 K0(r sqrt(S p / T)) / p, for real p and
  // p to the right of the imaginary axis.
  UnconfinedAquifer a;
  a.T = 100;
  a.S = 1e-3;
  a.Sy = 0;
  a.Kd = 0.1;
  a.b = 20;
  a.well = {0, 20};
  a.piezometer = {0, 20};
  const double r = 10, Q = 500;
  for (const double p : {1e-2, 1.0, 1e2, 1e4}) {
    SCOPED_TRACE(p);
    const double expected =
        Q / (4 * Pi * a.T) * 2 * boost::math::cyl_bessel_k(0, r * std::sqrt(a.S * p / a.T)) / p;
    const std::complex<double> s = UnconfinedDrawdownTransform(a, r, Q, p);
    EXPECT_NEAR(s.real(), expected, 1e-12 * expected);
    EXPECT_EQ(s.imag(), 0.0);
  }
}

TEST(Unconfined, DimensionalFormScalesTheWellFunction) {
  UnconfinedAquifer a;
  a.T = 100;
  a.S = 1e-3;
  a.Sy = 0.1;
  a.Kd = 0.2;
  a.b = 20;
  a.well = {0, 20};
  a.piezometer = {0, 20};
  const double r = 10, t = 0.1, Q = 500;
  const double ts = a.T * t / (a.S * r * r);
  const double beta = (r / a.b) * (r / a.b) * a.Kd;
  const double expected =
      Q / (4 * Pi * a.T) * UnconfinedWellFunction(GroupsOf(a.S / a.Sy, beta, Full), ts);
  EXPECT_DOUBLE_EQ(UnconfinedDrawdown(a, r, t, Q), expected);
}

TEST(Unconfined, ResultsDoNotDependOnWhatWasAskedBefore) {
  // The transforms kept between calls are a function of the aquifer and the line alone:
  // the same times asked in another order, between the drawdowns and derivatives of many
  // other aquifers (more than are kept), give the same doubles.
  UnconfinedAquifer a;
  a.T = 150;
  a.S = 5e-4;
  a.Sy = 0.08;
  a.Kd = 0.2;
  a.b = 15;
  a.alpha = 5;
  a.well = {3, 12};
  a.piezometer = {6, 6};
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) times.push_back(1e-4 * std::pow(1e5, i / 29.0));
  std::vector<double> first, slopes;
  for (const double t : times) {
    first.push_back(UnconfinedDrawdown(a, 25, t, 400));
    slopes.push_back(UnconfinedLogTimeDerivative(a, 25, t, 400));
  }
  for (std::size_t i = times.size(); i-- > 0;) {
    for (int other = 0; other < 40; ++other) {
      UnconfinedAquifer b = a;
      b.Sy = 0.08 * (1 + other * 1e-3);
      ASSERT_TRUE(std::isfinite(UnconfinedDrawdown(b, 25, times[i] * 1.1, 400)));
      ASSERT_TRUE(std::isfinite(UnconfinedLogTimeDerivative(b, 25, times[i], 400)));
    }
    EXPECT_EQ(UnconfinedLogTimeDerivative(a, 25, times[i], 400), slopes[i]) << times[i];
    EXPECT_EQ(UnconfinedDrawdown(a, 25, times[i], 400), first[i]) << times[i];
  }
}

// K0(z) = Int_0^inf exp(-z cosh t) dt (Abramowitz and Stegun 9.6.24) for Re z > 0, by
// quadrature out to where the integrand is below 1e-25.
std::complex<double> QuadratureK0(std::complex<double> z) {
  using boost::math::quadrature::gauss_kronrod;
  const auto f = [&](double t) { return std::exp(-z * std::cosh(t)); };
  const double end = std::acosh(std::max(1.0, 58 / z.real()));
  std::complex<double> sum = 0;
  constexpr int Pieces = 16;
  for (int i = 0; i < Pieces; ++i)
    sum +=
        gauss_kronrod<double, 31>::integrate(f, end * i / Pieces, end * (i + 1) / Pieces, 8, 1e-14);
  return sum;
}

// The closed form in depth of HankelTransform above at a complex p right of the imaginary
// axis, Theis's part 2 K0(sqrt p) / p by QuadratureK0.
std::complex<double> ComplexHankelTransform(double sigma, double beta, double alphaD,
                                            std::complex<double> p) {
  using boost::math::quadrature::gauss_kronrod;
  using Complex = std::complex<double>;
  const Complex W =
      p / (sigma * beta) * (std::isinf(alphaD) ? Complex(1.0) : alphaD / (p + alphaD));
  const auto f = [&](double k) {
    const Complex m = std::sqrt((k * k + p) / beta);
    const Complex t = std::tanh(m);
    return k * boost::math::cyl_bessel_j(0, k) * W * t / (m * m * m * (m * t + W));
  };
  Complex sum = 0;
  double lo = 0;
  std::vector<Complex> partial;
  constexpr int Halves = 60, Averaged = 16;
  for (int k = 1; k <= Halves; ++k) {
    const double hi = boost::math::cyl_bessel_j_zero(0.0, k);
    sum += gauss_kronrod<double, 61>::integrate(f, lo, hi, 8, 1e-13);
    if (k > Halves - Averaged) partial.push_back(sum);
    lo = hi;
  }
  for (std::size_t n = partial.size(); n > 1; --n)
    for (std::size_t i = 0; i + 1 < n; ++i) partial[i] = (partial[i] + partial[i + 1]) / 2.0;
  return 2.0 / p * QuadratureK0(std::sqrt(p)) - 2.0 / (p * beta) * partial[0];
}

TEST(Unconfined, TransformOnTheInversionLineIsTheClosedFormInDepth) {
  // Points p = gamma + i k pi / tau of the lines the inversion takes: small and large
  // |p|, near the real axis and far up the line, where the roots and K0 are complex.
  struct Case {
    double sigma, beta, alphaD;
  };
  const Case cases[] = {{1e-2, 0.1, Inf}, {6.25e-3, 0.556, Inf}, {1e-1, 2.0, 0.5}};
  const std::complex<double> points[] = {
      {1e-3, 2e-2}, {0.1, 0.5}, {0.05, 3.0}, {1.0, 30.0}, {20.0, 40.0}};
  for (const Case& c : cases)
    for (const std::complex<double> p : points) {
      SCOPED_TRACE(::testing::Message() << "sigma " << c.sigma << " beta " << c.beta << " alphaD "
                                        << c.alphaD << " p " << p);
      const std::complex<double> expected = ComplexHankelTransform(c.sigma, c.beta, c.alphaD, p);
      const std::complex<double> sD =
          UnconfinedTransform(GroupsOf(c.sigma, c.beta, Full, c.alphaD), p);
      EXPECT_LE(std::abs(sD - expected), 1e-8 * std::abs(expected));
    }
}

TEST(Unconfined, GradualDrainageAtAPointIsTheTransformInvertedByQuadrature) {
  // Moench's drainage beside a shallow well at a point piezometer (the example's aquifer:
  // sigma 6.25e-3, beta 0.556, alphaD 1.04e-2), the inversion of the lines against the
  // Bromwich integral of the transform taken one p at a time, by quadrature:
  //   sD(ts) = e^(gamma ts) / pi Int_0^inf Re(sD(gamma + i w) e^(i w ts)) dw,
  // over half periods pi / ts of the oscillation until the transform's modulus, which
  // falls as e^-sqrt(w), is below 1e-16 of the result.
  using boost::math::quadrature::gauss_kronrod;
  const UnconfinedGroups g = GroupsOf(6.25e-3, 0.556, {0.0, 0.4, 2.0 / 3, 2.0 / 3}, 1.04e-2);
  for (const double ts : {0.3, 1.0, 3.0, 10.0}) {
    SCOPED_TRACE(ts);
    const double gamma = 1 / ts;
    const auto f = [&](double w) {
      const std::complex<double> p(gamma, w);
      return (UnconfinedTransform(g, p) * std::exp(std::complex<double>(0, w * ts))).real();
    };
    const double half = Pi / ts;
    double sum = 0;
    for (int k = 0; k < 200000; ++k) {
      sum += gauss_kronrod<double, 31>::integrate(f, k * half, (k + 1) * half, 6, 1e-12);
      if (std::abs(UnconfinedTransform(g, {gamma, (k + 1) * half})) < 1e-16 * std::fabs(sum)) break;
    }
    const double expected = std::exp(gamma * ts) / Pi * sum;
    // The lines' own error (5e-9) with room: 5e-12 measured.
    EXPECT_NEAR(UnconfinedWellFunction(g, ts), expected, 1e-8 * expected);
  }
}

TEST(Unconfined, ArgumentsOutOfTheirDomainGiveNaN) {
  UnconfinedAquifer good;
  good.T = 100;
  good.S = 1e-3;
  good.Sy = 0.1;
  good.Kd = 0.2;
  good.b = 20;
  good.well = {0, 20};
  good.piezometer = {5, 5};
  ASSERT_TRUE(std::isfinite(UnconfinedDrawdown(good, 10, 0.1, 500)));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto bad = [&](auto change) {
    UnconfinedAquifer a = good;
    change(a);
    return a;
  };
  const UnconfinedAquifer cases[] = {
      bad([](auto& a) { a.T = 0; }),
      bad([](auto& a) { a.S = -1; }),
      bad([&](auto& a) { a.Sy = nan; }),
      bad([](auto& a) { a.Kd = 0; }),
      bad([](auto& a) { a.b = Inf; }),
      bad([](auto& a) { a.alpha = -1; }),
      bad([](auto& a) {
        a.well = {5, 5};
      }),
      bad([](auto& a) {
        a.well = {10, 5};
      }),
      bad([](auto& a) {
        a.piezometer = {0, 25};
      }),
      bad([&](auto& a) { a.alpha = nan; }),
  };
  for (const UnconfinedAquifer& a : cases)
    EXPECT_TRUE(std::isnan(UnconfinedDrawdown(a, 10, 0.1, 500)));
  for (const double r : {0.0, -1.0, nan, Inf})
    EXPECT_TRUE(std::isnan(UnconfinedDrawdown(good, r, 0.1, 500)));
  for (const double t : {0.0, -1.0, nan, Inf})
    EXPECT_TRUE(std::isnan(UnconfinedDrawdown(good, 10, t, 500)));
  // Extreme but valid values stay finite or NaN, never anything else.
  for (const double sy : {1e-300, 1e300})
    for (const double kd : {1e-300, 1e300}) {
      UnconfinedAquifer a = good;
      a.Sy = sy;
      a.Kd = kd;
      for (const double t : {1e-300, 1e-6, 1e6, 1e300}) {
        const double s = UnconfinedDrawdown(a, 10, t, 500);
        EXPECT_TRUE(std::isnan(s) || (std::isfinite(s) && s >= 0)) << sy << " " << kd << " " << t;
      }
    }
}

}  // namespace
}  // namespace kelmo::solutions
