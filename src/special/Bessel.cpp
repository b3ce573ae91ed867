// Modified Bessel functions I0(x) and K0(x).
//
// Method (Abramowitz and Stegun):
//   I0, 0 <= x <= 3.75: 9.8.1, polynomial in t^2, t = x/3.75, |error| < 1.6e-7 relative.
//   I0, x > 3.75:       9.8.2, sqrt(x) e^-x I0 as a polynomial in 1/t, |error| < 1.9e-7.
//   K0, 0 < x <= 2:     9.8.5, -ln(x/2) I0(x) + polynomial in (x/2)^2, |error| < 1e-8.
//   K0, x > 2:          9.8.6, sqrt(x) e^x K0 as a polynomial in 2/x, |error| < 1.9e-7.
// Accuracy: within 5e-7 relative of the exact functions over 0 < x <= 80.
// Outside the domain: K0(0) is +inf (the logarithm); a negative x gives NaN in K0. I0 of a
// large x splits e^x in two so that it stays finite as long as I0 itself fits in a double.
// The boundaries x = 3.75 and x = 2 belong to the small-argument forms. The leaky well
// function's values rest on these exact polynomials, evaluated in the order written.

#include "special/Bessel.h"

#include <cmath>

namespace kelmo::special {

namespace {
constexpr const auto& a = BesselCoefficients;
}  // namespace

double BesselI0(double x) {
  const double t = x / 3.75;
  const double t2 = t * t;
  const double t4 = t2 * t2;
  if (x <= 3.75) {
    return 1.0 + a[9] * t2 + a[10] * t4 + a[11] * t2 * t4 + a[12] * t4 * t4 + a[13] * t4 * t4 * t2 +
           a[14] * t4 * t4 * t4;
  }
  const double t3 = t2 * t;
  const double p = a[0] + a[1] / t + a[2] / t2 + a[3] / t3 + a[4] / t4 + a[5] / (t4 * t) +
                   a[6] / (t4 * t2) + a[7] / (t4 * t3) + a[8] / (t4 * t4);
  // e^x overflows above about 709.78 while I0 itself fits up to about 713.9.
  if (x < 709.0) return 1.0 / std::sqrt(x) * std::exp(x) * p;
  const double half = std::exp(0.5 * x);
  return 1.0 / std::sqrt(x) * half * p * half;
}

double BesselK0(double x) {
  if (x <= 2.0) {
    const double h = x / 2.0;
    const double h2 = h * h;
    const double h4 = h2 * h2;
    return -std::log(h) * BesselI0(x) + a[15] + a[16] * h2 + a[17] * h4 + a[18] * h2 * h4 +
           a[19] * h4 * h4 + a[20] * h2 * h4 * h4 + a[21] * h4 * h4 * h4;
  }
  const double z = 2.0 / x;
  const double z2 = z * z;
  const double z3 = z * z2;
  const double z4 = z2 * z2;
  const double p =
      a[22] + a[23] * z + a[24] * z2 + a[25] * z3 + a[26] * z4 + a[27] * z4 * z + a[28] * z4 * z2;
  return 1.0 / std::sqrt(x) * std::exp(-x) * p;
}

}  // namespace kelmo::special
