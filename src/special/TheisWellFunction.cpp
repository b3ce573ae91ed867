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
// exact values, so the order of evaluation (in TheisWellFunction.h) is kept as written.

#include "special/TheisWellFunction.h"

#include <cmath>

namespace kelmo::special {

// The expressions are those of detail::InlineTheisWellFunction (TheisWellFunction.h):
//   W = -ln u + A0 + A1 u + A2 u^2 + A3 u^3 + A4 u^4 + A5 u^5            (u < 1)
//   W = 1/(u e^u) (u^2 + N1 u + N0) / (u^2 + D1 u + D0)                   (u >= 1)
double TheisWellFunction(double u) { return detail::InlineTheisWellFunction(u); }

}  // namespace kelmo::special
