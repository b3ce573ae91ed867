// Tail integral F(a, c) = integral from a to infinity of exp(-y - c/y)/y dy, c = beta^2/4.
//
// Method: y = a + x turns F into the integral of e^-x g(x) over x >= 0, g(x) = e^x f(a + x);
// the 15-point Gauss-Laguerre rule (A&S 25.4.45, nodes and weights of Table 25.9) sums
// (w_i e^x_i) f(a + x_i). Lower limit a = u for u >= 1; for u < 1 the substitution
// y -> beta^2/(4y) maps the integral from 0 to u onto the tail from a = beta^2/(4u).
// Accuracy: as part of the leaky well function, within 0.5 % of the exact integral wherever
// that exceeds 1e-25 (the rule is exact for E1 at beta = 0 to about 1e-6).
// Early stop: the sum ends at the first zero term (the exponential underflows, or the
// complementary limit lies above 35, where the tail is taken as exactly 0); later nodes are
// not visited, so a value below about 1e-25 may come out as exactly 0.
// Outside the domain: u = 0 gives an infinite complementary limit and so 0; the result is
// never negative, since only positive terms are added.

#include "leaky/LaguerreTail.h"

#include <array>
#include <cmath>

namespace kelmo::leaky {

double LeakyTailIntegral(double u, double beta) {
  const double beta2 = beta * beta;
  const bool complement = !(u >= 1.0);
  const double a = complement ? (beta2 * 0.25) * (1.0 / u) : u;
  if (complement && a > TailCutOff) return 0.0;
  // The nodes' reciprocals first, apart from the exponentials, so that the divisions need not
  // wait on them; the terms and their sum as before.
  std::array<double, 15> q;
  for (std::size_t i = 0; i < 15; ++i) q[i] = 1.0 / (a + LaguerreNodes[i]);
  double sum = 0.0;
  for (std::size_t i = 0; i < 15; ++i) {
    const double term = q[i] * std::exp(-((a + beta2 * q[i] * 0.25) + LaguerreNodes[i]));
    if (!(term > 0.0)) break;
    sum = sum + term * LaguerreScaledWeights[i];
  }
  return sum;
}

}  // namespace kelmo::leaky
