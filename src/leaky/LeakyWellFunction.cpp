// Leaky well function W(u, beta) of Hantush and Jacob (1955) and the leaky drawdown.
//
// W(u, beta) = integral from u to infinity of exp(-y - beta^2/(4y))/y dy.
// Method, by region:
//   u >= 1:             15-point Gauss-Laguerre rule on the integral itself.
//   u < 1, u < beta^2:  2 K0(beta) minus the integral from 0 to u, which the substitution
//                       y -> beta^2/(4y) turns into a Gauss-Laguerre tail from
//                       q = beta^2/(4u); for q > 35 that tail is 0 and W = 2 K0(beta).
//   u < 1, u >= beta^2: the small-u expansion (Hantush 1956)
//                       W = 2 K0 - I0 W(q) + e^-q [ln u + 0.5772 + W(u) - u
//                           + u (I0 - 1)/c - u^2 S(u, beta)],  c = beta^2/4,
//                       with the Theis W, Euler's constant taken as 0.5772 and S the short
//                       double series.
// Accuracy: within 0.5 % of the exact integral for u <= 20, beta <= 80 wherever W > 1e-25;
// the largest differences lie along u = beta^2, most near u = beta^2 = 1. Smaller values
// may come out as exactly 0.
// (I0 - 1)/c: for beta below 1e-5 the difference I0 - 1 is below 2.5e-11 and loses its
// digits to rounding (at beta = 1e-7 the u (I0 - 1)/c term is already some per cent off, at
// 1e-8 the result is wrong by a factor of three), so there the quotient is taken from the
// same I0 polynomial with c divided out term by term. Above 1e-5 the two agree to 4e-6 of
// that term and the expression is evaluated as written.
// Outside the domain: u > 80 or beta > 80 gives exactly 0. u = 0 with beta > 0 gives the
// steady state 2 K0(beta); beta = 0 with u < 1 (c = 0) gives NaN.
// The drawdown guards T = 0, t = 0, B = 0 (before any division) and r = 0 with NaN.
// K0(beta), I0(beta) and (I0 - 1)/c are kept for the last beta seen on the thread (a fit asks
// at one beta for all its points); the values are those formed afresh, bit for bit.

#include "leaky/LeakyWellFunction.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "leaky/DoubleSeries.h"
#include "leaky/LaguerreTail.h"
#include "special/Bessel.h"
#include "special/TheisWellFunction.h"

namespace kelmo::leaky {

using special::BesselCoefficients;
using special::BesselI0;
using special::BesselK0;
using special::TheisWellFunction;

namespace {
// (I0(beta) - 1)/(beta^2/4) from the A&S 9.8.1 polynomial: with t = beta/3.75,
// t^2/c = 4/3.75^2, so the quotient is 4/3.75^2 (a9 + a10 t^2 + ... + a14 t^10).
double I0MinusOneOverC(double beta, double i0, double c) {
  if (beta >= 1e-5) return (i0 - 1.0) / c;
  const auto& a = BesselCoefficients;
  const double t2 = (beta / 3.75) * (beta / 3.75);
  const double p = a[9] + t2 * (a[10] + t2 * (a[11] + t2 * (a[12] + t2 * (a[13] + t2 * a[14]))));
  return 4.0 / (3.75 * 3.75) * p;
}

// TheisWellFunction(u) for 0 < u < 1 (A&S 5.1.53 with its coefficients and its order of
// evaluation), from ln u as the bracket has it: the same double, one logarithm fewer.
double SmallTheis(double u, double logU) {
  constexpr double A0 = -0.57721566, A1 = 0.99999193, A2 = -0.24991055, A3 = 0.05519968,
                   A4 = -0.00976004, A5 = 0.00107857;
  const double u2 = u * u;
  const double u3 = u2 * u;
  const double u4 = u2 * u2;
  const double u5 = u2 * u3;
  return -logU + A0 + A1 * u + A2 * u2 + A3 * u3 + A4 * u4 + A5 * u5;
}

// What depends on beta alone, K0(beta), I0(beta) and (I0 - 1)/c, for the last beta seen on
// this thread: a fit or a curve asks at one beta for every point and change of rate. Keyed on
// beta's exact bits and formed by the same calls as without it, so W stays a function of
// (u, beta) alone, to the last bit.
struct BetaTerms {
  std::uint64_t Key = 0;
  bool Formed = false;
  double K0 = 0.0, I0 = 0.0, I0Quotient = 0.0;
};

const BetaTerms& TermsOf(double beta) {
  thread_local BetaTerms last;
  const std::uint64_t key = std::bit_cast<std::uint64_t>(beta);
  if (!last.Formed || last.Key != key) {
    const double i0 = BesselI0(beta);
    last = {key, true, BesselK0(beta), i0, I0MinusOneOverC(beta, i0, beta * beta * 0.25)};
  }
  return last;
}
}  // namespace

LeakyMethod ChooseLeakyMethod(double u, double beta) {
  if (u >= 1.0) return LeakyMethod::Quadrature;
  if (u < beta * beta) return LeakyMethod::ComplementQuadrature;
  return LeakyMethod::Series;
}

double LeakyWellFunction(double u, double beta) {
  if (u > 80.0 || beta > 80.0) return 0.0;
  const double beta2 = beta * beta;
  switch (ChooseLeakyMethod(u, beta)) {
    case LeakyMethod::Quadrature: return LeakyTailIntegral(u, beta);
    case LeakyMethod::ComplementQuadrature:
      return 2.0 * TermsOf(beta).K0 - LeakyTailIntegral(u, beta);
    case LeakyMethod::Series: break;
  }
  const BetaTerms& terms = TermsOf(beta);
  const double q = beta2 * 0.25 / u;
  const double steady = 2.0 * terms.K0 - terms.I0 * TheisWellFunction(q);
  const double logU = std::log(u);
  // u = 0 and NaN (beta = 0 alone leads here) as TheisWellFunction takes them.
  const double theis = u > 0.0 ? SmallTheis(u, logU) : TheisWellFunction(u);
  double bracket = ((logU + 0.5772) + theis) - u;
  bracket = bracket + u * terms.I0Quotient;
  bracket = bracket - u * u * LeakyDoubleSeries(u, beta);
  return steady + std::exp(-q) * bracket;
}

double LeakyDrawdown(double r, double S, double T, double t, double Q, double B) {
  constexpr double NoDrawdown = std::numeric_limits<double>::quiet_NaN();
  if (T == 0.0 || t == 0.0 || B == 0.0 || r == 0.0) return NoDrawdown;
  const double u = (r * r * S) / (T * 4.0 * t);
  const double beta = (1.0 / B) * r;
  if (u > 20.0) return 0.0;
  return Q * LeakyWellFunction(u, beta) / (T * special::FourPi);
}

}  // namespace kelmo::leaky
