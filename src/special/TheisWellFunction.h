#pragma once
// The Theis well function W(u), the base of every image-well solution and of the small-u
// branch of the leaky well function.

namespace kelmo::special {

// 4*pi at full double precision: the denominator factor of every drawdown formula.
inline constexpr double FourPi = 12.566370614359172954;

// W(u) by Abramowitz and Stegun 5.1.53 (u < 1) and 5.1.54 (1 <= u <= 80), clamped at
// u <= 0 and exactly 0 above 80.
double TheisWellFunction(double u);

}  // namespace kelmo::special
