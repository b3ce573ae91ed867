// The partially penetrating slug-tested well: its fully penetrating limits against Cooper,
// Bredehoeft and Papadopulos's integral (Boost quadrature with Boost's J and Y) and the
// skin row; the partial screen's transform against a plain sum of its Fourier modes with
// Boost's real Bessel functions; the series' convergence, symmetry and limits; bad inputs.

#include "solutions/KgsSlugHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/special_functions/bessel.hpp>

#include "solutions/CooperReference.h"
#include "laplace/Talbot.h"
#include "solutions/SlugBessel.h"
#include "solutions/SlugHead.h"

namespace kelmo::solutions {
namespace {

using Complex = std::complex<double>;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using reference::CooperIntegral;

// rw = rc = 1 m and T = 1 m2/day: alpha is S and beta is t in days.
KgsSlugWell UnitWell(double alpha) {
  KgsSlugWell w;
  w.ScreenRadius = w.CasingRadius = 1.0;
  w.T = 1.0;
  w.S = alpha;
  return w;
}

TEST(KgsSlugHead, FullyPenetratingWithoutSkinIsCooper) {
  double worst = 0;
  for (const double alpha : {1e-7, 1e-5, 1e-3, 1e-1})
    for (double logBeta = -3; logBeta <= 3 + 1e-9; logBeta += 0.5) {
      const double beta = std::pow(10.0, logBeta);
      SCOPED_TRACE(::testing::Message() << "alpha " << alpha << ", beta " << beta);
      const double reference = CooperIntegral(alpha, beta);
      KgsSlugWell unset = UnitWell(alpha);
      KgsSlugWell whole = UnitWell(alpha);
      whole.Thickness = 30;
      whole.Screen = {0, 30};
      whole.Anisotropy = 0.1;
      for (const KgsSlugWell& w : {unset, whole}) {
        const double e = std::abs(KgsSlugHead(w, beta) - reference);
        EXPECT_LT(e, 1e-6);
        worst = std::max(worst, e);
      }
    }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// Times spread finely and out of step with any grid of the inversion's contours: the full
// well against Cooper et al. throughout, every time of a curve as good as its best.
TEST(KgsSlugHead, DenseTimesAreCooper) {
  double worst = 0;
  for (const double alpha : {1e-6, 1e-2})
    for (int j = -60; j <= 60; ++j) {
      const double beta = std::pow(10.0, j / 23.0);
      const double e = std::abs(KgsSlugHead(UnitWell(alpha), beta) - CooperIntegral(alpha, beta));
      EXPECT_LT(e, 1e-10) << "alpha " << alpha << ", beta " << beta;
      worst = std::max(worst, e);
    }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// A skin reaching far beyond where the slug is felt: Cooper et al. with the skin's
// transmissivity and storativity, alpha sigma and beta kappa (SlugHeadTest.cpp's reference
// for the skin row); and any skin as the skin row gives it.
TEST(KgsSlugHead, FullyPenetratingWithSkinIsTheSkinRow) {
  const double alpha = 1e-4;
  for (const SlugSkin skin : {SlugSkin{10.0, 2.0, 2000.0}, SlugSkin{0.1, 0.5, 2000.0}})
    for (const double beta : {1e-3, 1e-2, 0.1, 1.0}) {
      if (skin.ConductivityRatio * beta > 1.0) continue;
      SCOPED_TRACE(::testing::Message() << "kappa " << skin.ConductivityRatio << ", beta " << beta);
      KgsSlugWell w = UnitWell(alpha);
      w.Skin = skin;
      EXPECT_NEAR(KgsSlugHead(w, beta),
                  CooperIntegral(alpha * skin.StorageRatio, beta * skin.ConductivityRatio), 1e-6);
    }
  for (const SlugSkin skin : {SlugSkin{0.2, 1.0, 3.0}, SlugSkin{5.0, 1.0, 1.5}})
    for (const double beta : {1e-3, 0.1, 1.0, 10.0, 100.0}) {
      SCOPED_TRACE(::testing::Message() << "kappa " << skin.ConductivityRatio << ", beta " << beta);
      KgsSlugWell w = UnitWell(1e-5);
      w.Skin = skin;
      w.Thickness = 12;
      w.Screen = {0, 12};
      EXPECT_NEAR(KgsSlugHead(w, beta), SkinSlugHead(1e-5, beta, skin), 1e-10);
    }
}

// The transform of the partial screen at real s, summed plainly: each Fourier mode's two-zone
// radial solution from Boost's I and K of real argument, modes out to sqrt(A) n = 200 (past
// 60 skin decay lengths the skin only scales the formation's form), the rest from the first
// two terms of Phi_n ~ 1/(kappa sqrt(A) n) - 1/(2 kappa A n^2) with the screen factor's
// mean of 1 (for screens off the top and base).
struct Aquifer {
  double Alpha, Kappa, Sigma, Xi;
  double B, Top, Bottom, Anisotropy;  // rw = 1
};

double ReferenceMode(const Aquifer& q, double w, double alphaS) {
  using boost::math::cyl_bessel_i;
  using boost::math::cyl_bessel_k;
  const double z2w = std::sqrt(w + alphaS), z1w = std::sqrt(w + alphaS * q.Sigma / q.Kappa);
  if (q.Xi == 1.0 || (q.Kappa == 1.0 && q.Sigma == 1.0))
    return cyl_bessel_k(0, z2w) / (z2w * cyl_bessel_k(1, z2w));
  if (z1w * (q.Xi - 1) > 60) return cyl_bessel_k(0, z1w) / (q.Kappa * z1w * cyl_bessel_k(1, z1w));
  const double z1s = q.Xi * z1w, z2s = q.Xi * z2w;
  const double r = cyl_bessel_k(1, z2s) / cyl_bessel_k(0, z2s);
  const double m = q.Kappa * z1w / z2w;
  const double g = (m * cyl_bessel_k(1, z1s) - r * cyl_bessel_k(0, z1s)) /
                   (m * cyl_bessel_i(1, z1s) + r * cyl_bessel_i(0, z1s));
  const double n = g * cyl_bessel_i(0, z1w) + cyl_bessel_k(0, z1w);
  const double d = g * cyl_bessel_i(1, z1w) - cyl_bessel_k(1, z1w);
  return -n / (q.Kappa * z1w * d);
}

double ReferenceTransform(const Aquifer& q, double s) {
  const double a = q.Anisotropy * std::pow(M_PI / q.B, 2);
  const double rootA = std::sqrt(a);
  const double alphaS = q.Alpha * s;
  const double le = q.Bottom - q.Top;
  double phi = ReferenceMode(q, 0.0, alphaS);
  const int last = static_cast<int>(200 / rootA);
  double sum = 0;
  for (int n = last; n >= 1; --n) {
    // The screen's Fourier coefficient int cos(n pi z / b) dz over the screen, over Le.
    const double k = n * M_PI / q.B;
    const double f = (std::sin(k * q.Bottom) - std::sin(k * q.Top)) / (k * le);
    sum += f * f * ReferenceMode(q, a * n * n, alphaS);
  }
  const double nn = last;
  const double cubes = 1 / (2 * nn * nn) - 1 / (2 * nn * nn * nn);
  const double fourths = 1 / (3 * nn * nn * nn);
  const double tailScale = std::pow(q.B / (M_PI * le), 2);
  sum += tailScale * (cubes / rootA - fourths / (2 * a)) / q.Kappa;
  phi += 2 * sum;
  return phi / (s * phi + 2);
}

KgsSlugWell WellOf(const Aquifer& q) {
  KgsSlugWell w = UnitWell(q.Alpha);
  w.Skin = {q.Kappa, q.Sigma, q.Xi};
  w.Thickness = q.B;
  w.Screen = {q.Top, q.Bottom};
  w.Anisotropy = q.Anisotropy;
  return w;
}

constexpr Aquifer Partial[] = {
    {1e-4, 1.0, 1.0, 1.0, 40, 13, 17, 1.0},  {1e-5, 1.0, 1.0, 1.0, 100, 31, 52, 0.1},
    {1e-3, 0.2, 1.0, 3.0, 40, 7, 11.5, 0.5}, {1e-4, 5.0, 1.0, 2.0, 60, 22, 30, 1.0},
    {1e-4, 0.3, 2.0, 1.5, 30, 3, 12, 0.2},
};

TEST(KgsSlugHead, PartialScreenTransformIsThePlainModeSum) {
  double worst = 0;
  for (const Aquifer& q : Partial)
    for (const double s : {1e-3, 0.1, 3.0, 100.0, 1e4}) {
      SCOPED_TRACE(::testing::Message() << "b " << q.B << ", screen " << q.Top << " " << q.Bottom
                                        << ", kappa " << q.Kappa << ", s " << s);
      const double reference = ReferenceTransform(q, s);
      const double e = std::abs(KgsSlugTransform(WellOf(q), s) - reference) / reference;
      EXPECT_LT(e, 1e-8);
      worst = std::max(worst, e);
    }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// Off the real axis, where the contour runs, the same plain sum with the complex Bessel
// functions of SlugBessel.h (their own tests check them against Boost quadrature): this checks
// the interpolation of the modes in ln n and the tail where arg s is large.
Complex ComplexMode(const Aquifer& q, double w, Complex alphaS) {
  const Complex z2w = std::sqrt(w + alphaS), z1w = std::sqrt(w + alphaS * (q.Sigma / q.Kappa));
  if (q.Xi == 1.0 || (q.Kappa == 1.0 && q.Sigma == 1.0)) {
    const ScaledBessel01 k = ScaledBesselK(z2w);
    return k.Order0 / (z2w * k.Order1);
  }
  const Complex z1s = q.Xi * z1w, z2s = q.Xi * z2w;
  const ScaledBessel01 iw = ScaledBesselI(z1w), kw = ScaledBesselK(z1w);
  const ScaledBessel01 is = ScaledBesselI(z1s), ks = ScaledBesselK(z1s), k2 = ScaledBesselK(z2s);
  const Complex r = k2.Order1 / k2.Order0, m = q.Kappa * z1w / z2w;
  const Complex g = std::exp(-2.0 * (z1s - z1w)) * (m * ks.Order1 - r * ks.Order0) /
                    (m * is.Order1 + r * is.Order0);
  return -(g * iw.Order0 + kw.Order0) / (q.Kappa * z1w * (g * iw.Order1 - kw.Order1));
}

Complex ComplexReferenceTransform(const Aquifer& q, Complex s) {
  const double a = q.Anisotropy * std::pow(M_PI / q.B, 2);
  const double rootA = std::sqrt(a);
  const Complex alphaS = q.Alpha * s;
  const double le = q.Bottom - q.Top;
  const int last = static_cast<int>(200 / rootA);
  Complex sum = 0;
  for (int n = last; n >= 1; --n) {
    const double k = n * M_PI / q.B;
    const double f = (std::sin(k * q.Bottom) - std::sin(k * q.Top)) / (k * le);
    sum += f * f * ComplexMode(q, a * n * n, alphaS);
  }
  const double nn = last;
  const double cubes = 1 / (2 * nn * nn) - 1 / (2 * nn * nn * nn);
  const double fourths = 1 / (3 * nn * nn * nn);
  sum += std::pow(q.B / (M_PI * le), 2) * (cubes / rootA - fourths / (2 * a)) / q.Kappa;
  const Complex phi = ComplexMode(q, 0.0, alphaS) + 2.0 * sum;
  return phi / (s * phi + 2.0);
}

TEST(KgsSlugHead, TransformOffTheRealAxisIsThePlainModeSum) {
  double worst = 0;
  for (const Aquifer& q : Partial)
    for (const double modulus : {1e-2, 1.0, 300.0})
      for (const double angle : {0.3, 1.2, M_PI / 2, 2.0, 2.6}) {
        const Complex s = std::polar(modulus, angle);
        SCOPED_TRACE(::testing::Message() << "b " << q.B << ", kappa " << q.Kappa << ", s " << s);
        const Complex reference = ComplexReferenceTransform(q, s);
        const double e = std::abs(KgsSlugTransform(WellOf(q), s) - reference) / std::abs(reference);
        // Where arg s nears pi the branch point nears the axis of ln n and the interpolation
        // loses digits; the contour weighs those nodes by e^(Re p t) < 1e-6.
        EXPECT_LT(e, angle < 2.5 ? 1e-8 : 1e-5);
        if (angle < 2.5) worst = std::max(worst, e);
      }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// The groups of modes summed from their series in the mapped variable, or interpolated in
// A n^2, against the same modes summed one by one (a mode scale a hair above 1 takes that
// path with the same modes): across |s| from late to early times and arg s to 2.6, where
// each group goes from one form to the next.
TEST(KgsSlugHead, GroupSeriesAreTheirModes) {
  double worst = 0;
  for (const Aquifer& q : Partial) {
    const KgsSlugWell w = WellOf(q);
    for (int e = -6; e <= 12; ++e)
      for (const double angle : {0.0, 0.8, M_PI / 2, 2.2, 2.6}) {
        const Complex p = std::polar(std::pow(10.0, e / 2.0), angle);
        SCOPED_TRACE(::testing::Message() << "b " << q.B << ", kappa " << q.Kappa << ", p " << p);
        const Complex grouped = KgsSlugTransform(w, p);
        const Complex plain = KgsSlugTransform(w, p, 1.0 + 1e-12);
        const double d = std::abs(grouped - plain) / std::abs(plain);
        EXPECT_LT(d, 1e-11);
        worst = std::max(worst, d);
      }
  }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// Twice the exact modes change nothing, on the contour as in time.
TEST(KgsSlugHead, TheSeriesHasConverged) {
  double worst = 0;
  for (const Aquifer& q : Partial) {
    const KgsSlugWell w = WellOf(q);
    for (const double beta : {1e-3, 0.1, 10.0, 1e3}) {
      SCOPED_TRACE(::testing::Message()
                   << "b " << q.B << ", kappa " << q.Kappa << ", beta " << beta);
      const auto twice = [&](Complex p) { return KgsSlugTransform(w, p, 2.0); };
      const double e = std::abs(laplace::InverseLaplace(twice, beta) - KgsSlugHead(w, beta));
      EXPECT_LT(e, 1e-8);
      worst = std::max(worst, e);
      for (const Complex p : {Complex(1 / beta, 5 / beta), Complex(-3 / beta, 20 / beta)}) {
        const Complex one = KgsSlugTransform(w, p), two = KgsSlugTransform(w, p, 2.0);
        EXPECT_LT(std::abs(one - two) / std::abs(two), 1e-8) << "p " << p;
      }
    }
  }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// Before the slug is felt far up and down, the flux through a screen of length Le sees an
// aquifer as thick as the screen: Cooper et al. with T Le/b and S Le/b (alpha and beta times
// Le/b), but for the screen's ends, which add flow over a height of order sqrt(Kz/Kr) times
// the radial reach. So the shortfall is of one sign, falls as sqrt(Kz/Kr) (ten times per
// hundredfold anisotropy), and extrapolated to Kz/Kr = 0 it is Cooper et al.'s head. This
// checks the normalization of the modes against the paper's integral, independently of the
// sum.
TEST(KgsSlugHead, EarlyTimesSeeAnAquiferAsThickAsTheScreen) {
  const double alpha = 1e-3, b = 100, le = 10;
  for (const double beta : {1e-3, 1e-2, 0.1}) {
    SCOPED_TRACE(beta);
    const double thin = CooperIntegral(alpha * le / b, beta * le / b);
    const auto head = [&](double anisotropy) {
      KgsSlugWell w = UnitWell(alpha);
      w.Thickness = b;
      w.Screen = {45, 55};
      w.Anisotropy = anisotropy;
      return KgsSlugHead(w, beta);
    };
    const double steep = head(1e-2), shallow = head(1e-4);
    EXPECT_LT(steep, shallow);
    EXPECT_LT(shallow, thin);
    EXPECT_NEAR((thin - steep) / (thin - shallow), 10.0, 0.5);
    const double extrapolated = shallow + (shallow - steep) / 9;
    EXPECT_LT(std::abs(extrapolated - thin), 0.05 * (thin - shallow));
  }
}

// Partial screens at fine times: the head against the same transform inverted on the
// contour laid at each time itself, and its log-derivative likewise.
TEST(KgsSlugHead, DenseTimesAgreeWithTheContourAtEachTime) {
  double worst = 0;
  for (const Aquifer& q : Partial) {
    const KgsSlugWell w = WellOf(q);
    const auto transform = [&](Complex p) { return KgsSlugTransform(w, p); };
    const auto slope = [&](Complex p) { return p * KgsSlugTransform(w, p) - 1.0; };
    for (int j = -40; j <= 50; j += 3) {
      const double beta = std::pow(10.0, j / 17.0);
      SCOPED_TRACE(::testing::Message() << "b " << q.B << ", beta " << beta);
      const double e = std::abs(KgsSlugHead(w, beta) - laplace::InverseLaplace(transform, beta));
      const double d =
          std::abs(KgsSlugLogDerivative(w, beta) - beta * laplace::InverseLaplace(slope, beta));
      EXPECT_LT(e, 1e-10);
      EXPECT_LT(d, 1e-9);
      worst = std::max(worst, e);
    }
  }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// What a thread keeps between calls changes no result: the same heads come out, bit for
// bit, whatever was asked before them and in whatever order.
TEST(KgsSlugHead, ResultsDoNotDependOnTheOrderOfCalls) {
  std::vector<std::pair<KgsSlugWell, double>> calls;
  for (const Aquifer& q : Partial)
    for (const double beta : {1e-3, 0.02, 0.021, 0.5, 30.0}) calls.push_back({WellOf(q), beta});
  calls.push_back({UnitWell(1e-4), 0.3});
  const auto run = [&](bool reversed, bool interleaved) {
    std::vector<double> heads(calls.size());
    std::thread worker([&] {
      for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::size_t c = reversed ? calls.size() - 1 - i : i;
        if (interleaved) {
          // Another well at nearby times, and the same well at another S.
          KgsSlugHead(WellOf(Partial[(c + 1) % 5]), calls[c].second * 1.1);
          KgsSlugWell other = calls[c].first;
          other.S *= 3.7;
          KgsSlugLogDerivative(other, calls[c].second);
        }
        heads[c] = KgsSlugHead(calls[c].first, calls[c].second) +
                   1e3 * KgsSlugLogDerivative(calls[c].first, calls[c].second);
      }
    });
    worker.join();
    return heads;
  };
  const std::vector<double> forward = run(false, false);
  const std::vector<double> backward = run(true, false);
  const std::vector<double> mixed = run(true, true);
  for (std::size_t c = 0; c < calls.size(); ++c) {
    EXPECT_EQ(forward[c], backward[c]) << c;
    EXPECT_EQ(forward[c], mixed[c]) << c;
  }
}

// The aquifer seen upside down: a screen at the mirror depth gives the same head.
TEST(KgsSlugHead, MirrorScreensAgree) {
  for (const Aquifer& q : Partial) {
    Aquifer mirror = q;
    mirror.Top = q.B - q.Bottom;
    mirror.Bottom = q.B - q.Top;
    for (const double beta : {0.01, 1.0, 100.0})
      EXPECT_NEAR(KgsSlugHead(WellOf(q), beta), KgsSlugHead(WellOf(mirror), beta), 1e-10);
  }
}

// As the screen lengthens to the whole thickness the head tends to the full well's; a
// shorter screen holds the head up longer, and a screen at the top or base is where the
// sum's sums meet c = 0.
TEST(KgsSlugHead, ScreenLengthLimits) {
  const double alpha = 1e-4;
  KgsSlugWell w = UnitWell(alpha);
  w.Thickness = 20;
  w.Anisotropy = 0.5;
  for (const double beta : {0.01, 1.0, 30.0}) {
    SCOPED_TRACE(beta);
    const double full = CooperIntegral(alpha, beta);
    double previous = 0;
    for (const double gap : {1e-6, 1e-3, 0.1, 2.0, 10.0}) {
      w.Screen = {0.0, 20.0 - gap};
      const double head = KgsSlugHead(w, beta);
      EXPECT_GT(head, full);
      EXPECT_GT(head, previous);
      previous = head;
      if (gap == 1e-6) {
        EXPECT_NEAR(head, full, 1e-5);
      }
    }
    w.Screen = {5.0, 20.0};
    const double base = KgsSlugHead(w, beta);
    w.Screen = {0.0, 15.0};
    EXPECT_NEAR(base, KgsSlugHead(w, beta), 1e-10);
  }
}

TEST(KgsSlugHead, BadInputsAreNaN) {
  KgsSlugWell good = UnitWell(1e-4);
  good.Thickness = 20;
  good.Screen = {2, 4};
  good.Anisotropy = 0.1;
  EXPECT_TRUE(std::isfinite(KgsSlugHead(good, 1.0)));
  EXPECT_EQ(KgsSlugHead(good, 0.0), 1.0);
  EXPECT_TRUE(std::isnan(KgsSlugHead(good, -1.0)));
  EXPECT_TRUE(std::isnan(KgsSlugHead(good, NaN)));
  const auto bad = [&](auto change) {
    KgsSlugWell w = good;
    change(w);
    return std::isnan(KgsSlugHead(w, 1.0)) && std::isnan(KgsSlugLogDerivative(w, 1.0)) &&
           std::isnan(KgsSlugTransform(w, Complex(1, 1)).real());
  };
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Screen = {4, 2}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Screen = {3, 3}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Screen = {-1, 4}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Screen = {2, 21}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Screen = {NaN, 4}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Screen = {2, NaN}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Screen = {2, INFINITY}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Thickness = -20; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Thickness = INFINITY; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Anisotropy = 0; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Anisotropy = -1; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Anisotropy = INFINITY; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.T = 0; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.S = NaN; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.ScreenRadius = -1; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.CasingRadius = 0; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Skin = {0, 1, 2}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Skin = {1, 1, 0.5}; }));
  EXPECT_TRUE(bad([](KgsSlugWell& w) { w.Skin = {NaN, 1, 2}; }));
  EXPECT_TRUE(std::isnan(KgsSlugTransform(good, Complex(1, 1), 0.0).real()));
  // Extreme but valid: a hair-thin well in a thick aquifer, a thin skin: the modes are
  // capped, the answer finite and in range.
  KgsSlugWell extreme = good;
  extreme.ScreenRadius = 1e-3;
  extreme.Thickness = 1e4;
  extreme.Screen = {10, 10.5};
  extreme.Skin = {0.01, 1, 1.001};
  const double h = KgsSlugHead(extreme, 1.0);
  EXPECT_TRUE(h >= 0 && h <= 1) << h;
}

// Times so late or early that T t / (rw^2 S) nears the ends of the doubles. Late, Phi ~
// -ln(s)/4 as s -> 0 (K0(z)/(z K1(z)) ~ -ln z) and the head tends to the inverse of Phi/2,
// 1/(4 beta), whatever alpha; early it is 1.
TEST(KgsSlugHead, ExtremeTimes) {
  for (const double alpha : {1e-7, 1e-3})
    for (const double beta : {1e280, 1e300, 1e305}) {
      SCOPED_TRACE(::testing::Message() << "alpha " << alpha << ", beta " << beta);
      const KgsSlugWell w = UnitWell(alpha);
      EXPECT_NEAR(KgsSlugHead(w, beta) * 4 * beta, 1.0, 1e-6);
      EXPECT_LT(std::abs(KgsSlugLogDerivative(w, beta)), 1e-9);
      EXPECT_NEAR(KgsSlugHead(w, 1 / beta), 1.0, 1e-9);
    }
}

// The modes' faster Bessel forms: e^z K_n(z) = int_0^inf exp(-z (cosh t - 1)) cosh(n t) dt
// (DLMF 10.32.9) by adaptive Gauss-Kronrod in long double, cut where the integrand is below
// e^-44, and Boost's scaled values on the real axis; the pair's I is ScaledBesselI's, and
// the pair keeps the Wronskian I0 K1 + I1 K0 = 1/z.
Complex QuadratureScaledK(int order, Complex z) {
  using boost::math::quadrature::gauss_kronrod;
  const long double a = z.real(), b = z.imag();
  const long double top = std::acosh(1.0L + 44.0L / a);
  const auto part = [&](bool imaginary) {
    const auto f = [&](long double t) {
      const long double c = std::cosh(t) - 1.0L;
      const long double w = std::exp(-a * c) * std::cosh(order * t);
      return imaginary ? -w * std::sin(b * c) : w * std::cos(b * c);
    };
    return gauss_kronrod<long double, 61>::integrate(f, 0.0L, top, 15, 1e-16L);
  };
  return Complex(static_cast<double>(part(false)), static_cast<double>(part(true)));
}

// The skin's well face and edge from one pass of the series: K against quadrature, I by the
// Wronskian I0 K1 + I1 K0 = 1/z.
TEST(KgsSlugBessel, SeriesPairAgreesWithQuadrature) {
  struct Case {
    double Modulus, Angle, Ratio;
  };
  for (const Case c : {Case{0.05, 0.3, 3.0}, Case{1.2, 1.5, 3.0}, Case{0.9, 0.0, 5.0},
                       Case{4.9, 1.0, 1.0}, Case{0.002, 1.4, 2000.0}}) {
    const Complex z = std::polar(c.Modulus, c.Angle);
    SCOPED_TRACE(::testing::Message() << "z " << z << " ratio " << c.Ratio);
    const SmallBesselPair pair =
        SmallBesselIKPair(z, std::log(0.5 * z), c.Ratio, std::log(c.Ratio));
    for (const auto& [x, f] : {std::pair{z, pair.AtZ}, std::pair{c.Ratio * z, pair.AtRatio}}) {
      const Complex scale = std::exp(-x);
      EXPECT_LT(std::abs(f.K0 - scale * QuadratureScaledK(0, x)) / std::abs(f.K0), 1e-12);
      EXPECT_LT(std::abs(f.K1 - scale * QuadratureScaledK(1, x)) / std::abs(f.K1), 1e-12);
      EXPECT_LT(std::abs(x * (f.I0 * f.K1 + f.I1 * f.K0) - 1.0), 1e-12);
    }
  }
}

TEST(KgsSlugBessel, FastFormsAgreeWithQuadratureAndBoost) {
  double worst = 0;
  const auto relative = [](Complex value, Complex reference) {
    return std::abs(value - reference) / std::abs(reference);
  };
  for (const double modulus : {0.7, 3.0, 6.0, 11.9, 12.5, 13.5, 19.9, 20.1, 25.0})
    for (const double angle : {0.0, 0.6, 1.2}) {
      const Complex z = std::polar(modulus, angle);
      SCOPED_TRACE(::testing::Message() << "z " << z);
      const ScaledBessel01 fast = FastScaledBesselK(z);
      const ScaledBesselIK01 pair = ScaledBesselIK(z);
      for (int order = 0; order <= 1; ++order) {
        Complex reference = QuadratureScaledK(order, z);
        if (angle == 0.0) reference = boost::math::cyl_bessel_k(order, modulus) * std::exp(modulus);
        const Complex k = order == 0 ? fast.Order0 : fast.Order1;
        const Complex pk = order == 0 ? pair.K.Order0 : pair.K.Order1;
        EXPECT_LT(relative(k, reference), 1e-10) << "order " << order;
        // No step where the fast form changes method: a mode sum would jump there.
        if (modulus > SmallArgument) EXPECT_LT(relative(k, reference), 1e-12) << "order " << order;
        EXPECT_LT(relative(pk, reference), 1e-10) << "order " << order;
        worst = std::max({worst, relative(k, reference), relative(pk, reference)});
      }
      const ScaledBessel01 i = ScaledBesselI(z);
      EXPECT_EQ(pair.I.Order0, i.Order0);
      EXPECT_EQ(pair.I.Order1, i.Order1);
      const Complex wronskian = pair.I.Order0 * pair.K.Order1 + pair.I.Order1 * pair.K.Order0;
      EXPECT_LT(relative(wronskian, 1.0 / z), 1e-10);
    }
  for (const Complex bad : {Complex(0, 0), Complex(-1, 0.5), Complex(NaN, 1)}) {
    EXPECT_TRUE(std::isnan(FastScaledBesselK(bad).Order0.real()));
    EXPECT_TRUE(std::isnan(ScaledBesselIK(bad).K.Order1.real()));
    EXPECT_TRUE(std::isnan(ScaledBesselIK(bad).I.Order0.real()));
  }
  RecordProperty("worst_error", (::testing::Message() << worst).GetString());
}

// d(H/H0)/d ln t against a centred difference of H/H0 in ln t.
TEST(KgsSlugHead, LogDerivativeIsTheSlopeInLogTime) {
  for (const Aquifer& q : Partial) {
    const KgsSlugWell w = WellOf(q);
    for (const double beta : {0.01, 1.0, 100.0}) {
      const double h = 1e-3;
      const double slope =
          (KgsSlugHead(w, beta * std::exp(h)) - KgsSlugHead(w, beta * std::exp(-h))) / (2 * h);
      EXPECT_NEAR(KgsSlugLogDerivative(w, beta), slope, 1e-6) << beta;
    }
  }
}

}  // namespace
}  // namespace kelmo::solutions
