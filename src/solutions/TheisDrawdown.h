#pragma once
// The Theis drawdown of one well in an infinite confined aquifer, the term every
// image-well solution is built from.

namespace kelmo::solutions {

// Drawdown (m) at distance r after time t of a well of discharge Q, in an aquifer of
// storage coefficient S and transmissivity T: Q*W(u)/(4*pi*T), u = r*r*S/(4*T*t).
// No argument is tested here; the solutions test T and t before calling.
double TheisDrawdown(double r, double S, double T, double t, double Q);

}  // namespace kelmo::solutions
