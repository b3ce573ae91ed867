#pragma once
// The Theis well function W(u) and the Theis drawdown of one well, the base of every
// image-well solution and of the small-u branch of the leaky well function.

namespace kelmo::solutions {

// 4*pi at full double precision: the denominator factor of every drawdown formula.
inline constexpr double FourPi = 12.566370614359172954;

// W(u) by the two handbook approximations, clamped at u <= 0 and exactly 0 above 80.
double TheisWellFunction(double u);

// Drawdown (m) at distance r after time t of a well of discharge Q, in an aquifer of
// storage coefficient S and transmissivity T: Q*W(u)/(4*pi*T), u = r*r*S/(4*T*t).
// No argument is tested here; the solutions test T and t before calling.
double TheisDrawdown(double r, double S, double T, double t, double Q);

}  // namespace kelmo::solutions
