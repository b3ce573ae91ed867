// Semibounded aquifer: one image well beyond a boundary of transmissivity contrast.
// Image distance 2*sqrt(r^2 + a^2) as for the single-boundary solutions; image discharge
// q = Q*(1 - T2/T)/(T2/T + 1), so T2 = 0 is the barrier boundary, T2 = T the plain Theis
// solution and T2 >> T tends to the recharge boundary. Both terms use the pumped side's T.
// Outside the domain: T = 0, t = 0 (every term divides by both) and T2 = -T (the image
// coefficient's denominator is zero) give NaN, "no drawdown".

#include "solutions/SemiboundedDrawdown.h"

#include <limits>

#include "solutions/BoundaryDrawdown.h"
#include "solutions/TheisDrawdown.h"

namespace kelmo::solutions {

double ImageDischarge(double q, double T, double TransB) {
  const double ratio = TransB / T;
  return q * (1.0 - ratio) / (ratio + 1.0);
}

bool HasImageCoefficient(double T, double TransB) { return TransB / T + 1.0 != 0.0; }

double SemiboundedDrawdown(double r, double S, double T, double t, double Q, double BoundDist,
                           double TransB) {
  constexpr double NoDrawdown = std::numeric_limits<double>::quiet_NaN();
  if (T == 0.0 || t == 0.0) return NoDrawdown;
  if (!HasImageCoefficient(T, TransB)) return NoDrawdown;
  const double wellDrawdown = TheisDrawdown(r, S, T, t, Q);
  const double imageDischarge = ImageDischarge(Q, T, TransB);
  const double imageDrawdown =
      TheisDrawdown(BoundaryImageDistance(r, BoundDist), S, T, t, imageDischarge);
  return wellDrawdown + imageDrawdown;
}

}  // namespace kelmo::solutions
