#include "special/ExactWellFunctions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

#include <boost/math/policies/policy.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/expint.hpp>

namespace kelmo::special {

namespace {

// Errors are values, never exceptions: a pole or an overflow comes back as infinity.
// Doubles are not promoted to long double inside: the double forms are accurate to a few
// ulp, within the 1e-12 these functions promise, at about half the cost.
using Quiet = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_double<false>>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Beyond this W(u, beta) <= E1(u) < e^-u / u is below the smallest normal double.
constexpr double LargestU = 708.0;

}  // namespace

double ExactTheisWellFunction(double u) {
  if (!(u >= 0)) return NaN;
  if (u == 0) return std::numeric_limits<double>::infinity();
  if (u > LargestU) return 0.0;
  // E1(u) = -Ei(-u) (A&S 5.1.7).
  return boost::math::expint(1, u, Quiet());
}

namespace {

// The integrals of exp(-(y + c/y - start)) and of the same times e^(side tau) over tau from 0
// to end, with y = y0 e^tau and start = y0 + c/y0, y0 >= sqrt(c) (with y = (beta/2) e^t this
// is exp(-(beta cosh t - beta cosh t0)), t = t0 + tau). The exponent rises from 0 at tau = 0,
// so the integrand is largest there; the sum ends where the exponent has risen by 36 (e^-36
// = 2.3e-16 of the integrand at 0, less of the integral), in 30-point Gauss-Legendre panels
// at most 6 long in tau (within the integrand's strip of analyticity, |Im tau| < pi/2, by a
// margin). Measured against exp-sinh quadrature in long double over u from 1e-12 to 700 and
// beta from 1e-7 to 1400: within 6e-16 of W and 4e-15 of dW/dbeta, relative. Per pair of
// nodes one exponential gives both e^tau (the panel's middle times and over e^(h x)), per
// node one more the integrand.
struct CoshSums {
  double Plain = 0.0, Weighted = 0.0;
};

constexpr double TotalRise = 36.0, PanelLength = 6.0;

CoshSums CoshIntegral(double y0, double c, double end, int side) {
  using Rule = boost::math::quadrature::gauss<double, 30>;
  const auto& x = Rule::abscissa();
  const auto& w = Rule::weights();
  // Where the exponent reaches TotalRise: the root above sqrt(c) of y^2 - s y + c = 0.
  const double s = y0 + c / y0 + TotalRise;
  const double last = std::min(
      end,
      std::log((s + std::sqrt((s - 2.0 * std::sqrt(c)) * (s + 2.0 * std::sqrt(c)))) / (2.0 * y0)));
  CoshSums sums;
  for (double tau = 0.0; tau < last;) {
    const double next = std::min(tau + PanelLength, last);
    const double h = 0.5 * (next - tau);
    const double middle = std::exp(tau + h);
    double plain = 0.0, weighted = 0.0;
    const auto node = [&](double e, double weight) {
      const double y = y0 * e;
      const double f = std::exp(-((y - y0) + (c / y - c / y0)));
      if (!(f > 0.0)) return;  // beyond the doubles, where e may be infinite
      plain += weight * f;
      weighted += weight * f * (side > 0 ? e : 1.0 / e);
    };
    for (std::size_t j = 0; j < x.size(); ++j) {
      const double spread = std::exp(h * x[j]);
      node(middle * spread, w[j]);
      node(middle / spread, w[j]);
    }
    sums.Plain += h * plain;
    sums.Weighted += h * weighted;
    tau = next;
  }
  return sums;
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

struct LeakyPair {
  double Value, ByBeta;
};

// W(u, beta) and dW/dbeta, beta > 0, u <= LargestU, beta <= 2 LargestU, from one pass over the
// same nodes. With y = (beta/2) e^t, W = integral from a to infinity of exp(-beta cosh t) dt,
// a = ln(2u/beta), and the same from 0 is K0(beta) (A&S 9.6.24); under the integral sign
// dW/dbeta = -(beta/2) integral from u of exp(-y - beta^2/(4y)) / y^2 dy, which is
// -(integral from a to infinity of e^-t exp(-beta cosh t) dt).
LeakyPair ComputeLeakyPair(double u, double beta) {
  const double c = beta * beta / 4.0;
  if (2.0 * u > beta) {
    // From a > 0 (y from u), where the integrand falls from its value at a; e^-t = e^-a
    // e^-(t - a), e^-a = beta / (2u); beta cosh(a) is u + c/u.
    const double scale = std::exp(-(u + c / u));
    const CoshSums sums = CoshIntegral(u, c, Infinity, -1);
    return {sums.Plain * scale, -(beta / (2.0 * u)) * sums.Weighted * scale};
  }
  // a <= 0: K0(beta) plus the integral from 0 to -a (y from beta/2); for the derivative the
  // part from a to 0 is turned over as the integral from 0 to -a of e^t exp(-beta cosh t),
  // and the part from 0, by e^-t = cosh t - sinh t, is K1(beta) - e^-beta / beta (A&S
  // 9.6.24), which loses about 1e-16 / beta^2 of itself: below beta = 0.01 the quadrature.
  const double a = std::log(2.0 * u / beta);
  const double scale = std::exp(-beta);
  const CoshSums sums = CoshIntegral(0.5 * beta, c, -a, +1);
  const double fromZero = beta >= 0.01 ? boost::math::cyl_bessel_k(1, beta, Quiet()) - scale / beta
                                       : CoshIntegral(0.5 * beta, c, Infinity, -1).Weighted * scale;
  return {boost::math::cyl_bessel_k(0, beta, Quiet()) + sums.Plain * scale,
          -(fromZero + sums.Weighted * scale)};
}

// The fit asks for W at every point and then, for the Jacobian, for dW/dbeta at the same
// points: the last pairs computed are kept per thread, by their exact arguments, so that the
// second call finds the first's pass. A pure function still: an entry holds what
// ComputeLeakyPair gives for its arguments.
struct LeakyMemoEntry {
  double U = -1.0, Beta = -1.0;
  LeakyPair Pair{};
};
// A record's points times its changes of rate; a power of two, indexed by a hash's top bits.
constexpr std::size_t LeakyMemoSize = 512;
static_assert(std::has_single_bit(LeakyMemoSize));

LeakyPair LeakyPairOf(double u, double beta) {
  thread_local std::array<LeakyMemoEntry, LeakyMemoSize> memo{};
  const std::uint64_t key =
      std::bit_cast<std::uint64_t>(u) * 0x9E3779B97F4A7C15ull ^ std::bit_cast<std::uint64_t>(beta);
  LeakyMemoEntry& entry =
      memo[(key * 0xBF58476D1CE4E5B9ull) >> (64 - std::countr_zero(LeakyMemoSize))];
  if (entry.U != u || entry.Beta != beta) entry = {u, beta, ComputeLeakyPair(u, beta)};
  return entry.Pair;
}

}  // namespace

double ExactLeakyWellFunction(double u, double beta) {
  if (!(u > 0) || !(beta >= 0) || !std::isfinite(beta)) return NaN;
  if (beta == 0) return ExactTheisWellFunction(u);
  if (u > LargestU || beta > 2 * LargestU) return 0.0;
  return LeakyPairOf(u, beta).Value;
}

double ExactLeakyWellFunctionByBeta(double u, double beta) {
  if (!(u > 0) || !(beta >= 0) || !std::isfinite(beta)) return NaN;
  if (beta == 0 || u > LargestU || beta > 2 * LargestU) return 0.0;
  return LeakyPairOf(u, beta).ByBeta;
}

}  // namespace kelmo::special
