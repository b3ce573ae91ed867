#include "special/ExactWellFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/policies/policy.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/expint.hpp>

namespace kelmo::special {

namespace {

// Errors are values, never exceptions: a pole or an overflow comes back as infinity.
using Quiet = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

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

double ExactLeakyWellFunction(double u, double beta) {
  if (!(u > 0) || !(beta >= 0) || !std::isfinite(beta)) return NaN;
  if (beta == 0) return ExactTheisWellFunction(u);
  if (u > LargestU || beta > 2 * LargestU) return 0.0;
  // With y = (beta/2) e^t the integral is W = integral from a to infinity of
  // exp(-beta cosh t) dt, a = ln(2u/beta), and the same from 0 is K0(beta) (A&S 9.6.24).
  // So for u <= beta/2, W = K0(beta) + the integral from 0 to -a, both positive; above,
  // the integral from a itself, whose integrand falls from its value at a.
  const double a = std::log(2.0 * u / beta);
  const double from = std::max(a, 0.0);
  const double to = std::abs(a);
  // beta cosh(from), exactly as u + beta^2/(4u) when from is a.
  const double start = a > 0 ? u + beta * beta / (4.0 * u) : beta;
  const auto integrand = [&](double t) { return std::exp(-(beta * std::cosh(t) - start)); };
  // Panels of at most 2 in t, in which the exponent grows by at most 8 over its value at
  // the start: a 20-point Gauss rule integrates e^-x over such a panel to 1e-20. The
  // integral ends where the integrand is e^-40 of its value at the start.
  double sum = 0.0;
  double t = from;
  const double end = a > 0 ? std::numeric_limits<double>::infinity() : to;
  double rise = 0.0;  // the exponent's growth at t
  while (t < end) {
    const double target = std::min(rise + 8.0, 40.0);
    const double byRise = std::acosh((start + target) / beta);
    const double next = std::min({t + 2.0, byRise, end});
    if (!(next > t)) break;
    sum += boost::math::quadrature::gauss<double, 20>::integrate(integrand, t, next);
    if (next == byRise && target == 40.0) break;
    rise = beta * std::cosh(next) - start;
    t = next;
  }
  sum *= std::exp(-start);
  if (a > 0) return sum;
  return boost::math::cyl_bessel_k(0, beta, Quiet()) + sum;
}

}  // namespace kelmo::special
