#pragma once
// Single straight boundary at distance BoundDist from the pumped well, solved by one image
// well: a barrier (discharge) boundary adds the image's drawdown, a recharge boundary
// subtracts it. NaN ("no drawdown") when T or t is exactly zero.

namespace kelmo::solutions {

double DischargeBoundaryDrawdown(double r, double S, double T, double t, double Q,
                                 double BoundDist);
double RechargeBoundaryDrawdown(double r, double S, double T, double t, double Q, double BoundDist);

// Distance of the image well from the point where the drawdown is wanted, 2*sqrt(r^2+a^2).
double BoundaryImageDistance(double r, double BoundDist);

}  // namespace kelmo::solutions
