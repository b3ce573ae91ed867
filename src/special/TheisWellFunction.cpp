// Theis well function W(u) = E1(u), the exponential integral of the Theis equation.
//
// Method: two approximations of Abramowitz and Stegun.
//   0 < u < 1:   eq. 5.1.53, W = -ln u + a0 + a1 u + ... + a5 u^5, |error| < 2e-7.
//   1 <= u <= 80: eq. 5.1.54, W = (u^2 + a1 u + a2) / (u^2 + b1 u + b2) / (u e^u),
//                 relative error < 5e-5.
// Accuracy measured against Boost.Math's double-precision E1: 2.3e-7 absolute below u = 1 and
// 5.1e-5 relative from 1 to 80.
// Outside the domain: u <= 0 is taken as 1e-35 (W about 80.0, the drawdown at the well
// itself stays finite); u > 80 gives exactly 0 (W(80) is about 2e-37, nothing
// downstream can see less). A NaN argument (an overflowed u such as inf/inf) has no
// well-function value and gives NaN, which the solutions pass on as "no drawdown".
// The curves, the strip series' stopping rule and the exported tables rest on these
// exact values, so the order of evaluation below is kept as written.

#include "special/TheisWellFunction.h"

#include <cmath>

namespace kelmo::special {

namespace {
// A&S 5.1.53 coefficients, in order of increasing power of u.
constexpr double A0 = -0.57721566, A1 = 0.99999193, A2 = -0.24991055, A3 = 0.05519968,
                 A4 = -0.00976004, A5 = 0.00107857;
// A&S 5.1.54 coefficients of the numerator and the denominator.
constexpr double N1 = 2.334733, N0 = 0.250621, D1 = 3.330657, D0 = 1.681534;
}  // namespace

double TheisWellFunction(double u) {
  if (std::isnan(u)) return u;
  if (!(u > 0.0)) u = 1e-35;
  if (u > 80.0) return 0.0;
  const double u2 = u * u;
  const double u3 = u2 * u;
  const double u4 = u2 * u2;
  const double u5 = u2 * u3;
  if (u < 1.0) return -std::log(u) + A0 + A1 * u + A2 * u2 + A3 * u3 + A4 * u4 + A5 * u5;
  return 1.0 / (u * std::exp(u)) * (u2 + N1 * u + N0) / (u2 + D1 * u + D0);
}

}  // namespace kelmo::special
