#pragma once
// Modified Bessel functions of order zero, I0 and K0, by the polynomial approximations of
// Abramowitz and Stegun (9.8.1, 9.8.2, 9.8.5, 9.8.6).

#include <array>

namespace kelmo::special {

// The four approximations' coefficients, in one table:
//   0-8   I0, x > 3.75: multiply t^0 ... t^-8, t = x/3.75        (A&S 9.8.2)
//   9-14  I0, x <= 3.75: multiply t^2 ... t^12 (leading 1 apart) (A&S 9.8.1)
//   15-21 K0, x <= 2: multiply h^0, h^2 ... h^12, h = x/2         (A&S 9.8.5)
//   22-28 K0, x > 2: multiply z^0 ... z^6, z = 2/x                (A&S 9.8.6)
inline constexpr std::array<double, 29> BesselCoefficients = {
    0.39894228, 0.01328592,  0.00225319, -0.00157565, 0.00916281, -0.02057706,
    0.02635537, -0.01647633, 0.00392377, 3.5156229,   3.0899424,  1.2067492,
    0.2659732,  0.0360768,   0.0045813,  -0.57721566, 0.4227842,  0.23069756,
    0.0348859,  0.00262698,  0.0001075,  0.0000074,   1.25331414, -0.07832358,
    0.02189568, -0.01062446, 0.00587872, -0.0025154,  0.00053208};

// I0(x) for x >= 0.
double BesselI0(double x);
// K0(x) for x > 0 (infinite at 0).
double BesselK0(double x);

}  // namespace kelmo::special
