// Image-well solutions for one straight boundary (Ferris et al., method of images).
// The pumped well and one image, both with the same S, T, t and Q; the image lies at
// 2*sqrt(r^2 + a^2) from the point, a = BoundDist (twice the distance sqrt(r^2 + a^2),
// not sqrt(r^2 + 4a^2): the geometry the type curves were drawn with).
// T = 0 or t = 0 gives NaN before any division; other values go straight through the
// Theis drawdown.

#include "solutions/BoundaryDrawdown.h"

#include <cmath>
#include <limits>

#include "solutions/TheisDrawdown.h"

namespace kelmo::solutions {

double BoundaryImageDistance(double r, double BoundDist) {
  return 2.0 * std::sqrt(r * r + BoundDist * BoundDist);
}

double DischargeBoundaryDrawdown(double r, double S, double T, double t, double Q,
                                 double BoundDist) {
  if (T == 0.0 || t == 0.0) return std::numeric_limits<double>::quiet_NaN();
  const double wellDrawdown = TheisDrawdown(r, S, T, t, Q);
  const double imageDrawdown = TheisDrawdown(BoundaryImageDistance(r, BoundDist), S, T, t, Q);
  return wellDrawdown + imageDrawdown;
}

double RechargeBoundaryDrawdown(double r, double S, double T, double t, double Q,
                                double BoundDist) {
  if (T == 0.0 || t == 0.0) return std::numeric_limits<double>::quiet_NaN();
  const double wellDrawdown = TheisDrawdown(r, S, T, t, Q);
  const double imageDrawdown = TheisDrawdown(BoundaryImageDistance(r, BoundDist), S, T, t, Q);
  return wellDrawdown - imageDrawdown;
}

}  // namespace kelmo::solutions
