#pragma once
// The Theis well function W(u), the base of every image-well solution and of the small-u
// branch of the leaky well function.

#include <cmath>

namespace kelmo::special {

// 4*pi at full double precision: the denominator factor of every drawdown formula.
inline constexpr double FourPi = 12.566370614359172954;

// W(u) by Abramowitz and Stegun 5.1.53 (u < 1) and 5.1.54 (1 <= u <= 80), clamped at
// u <= 0 and exactly 0 above 80.
double TheisWellFunction(double u);

namespace detail {
// A&S 5.1.53 coefficients, in order of increasing power of u.
inline constexpr double A0 = -0.57721566, A1 = 0.99999193, A2 = -0.24991055, A3 = 0.05519968,
                        A4 = -0.00976004, A5 = 0.00107857;
// A&S 5.1.54 coefficients of the numerator and the denominator.
inline constexpr double N1 = 2.334733, N0 = 0.250621, D1 = 3.330657, D0 = 1.681534;

// The body of TheisWellFunction (TheisWellFunction.cpp), in the header so that a loop over
// many arguments can inline it and overlap their work; the same expressions, so the same
// values to the last bit.
inline double InlineTheisWellFunction(double u) {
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
}  // namespace detail

}  // namespace kelmo::special
