#pragma once
// An aquifer of transmissivity T cut by a straight boundary at BoundDist, beyond which the
// transmissivity is TransB: the pumped well plus one image whose discharge is scaled by
// c = (T - TransB)/(T + TransB).

namespace kelmo::solutions {

// Drawdown (m), or NaN when T or t is exactly zero or TransB = -T (c undefined).
double SemiboundedDrawdown(double r, double S, double T, double t, double Q, double BoundDist,
                           double TransB);

}  // namespace kelmo::solutions
