// Theis (1935) drawdown s = Q W(u) / (4 pi T), u = r^2 S / (4 T t), evaluated in this order:
// the image-well sums and their stopping rule rest on these exact values.

#include "solutions/TheisDrawdown.h"

#include "special/TheisWellFunction.h"

namespace kelmo::solutions {

double TheisDrawdown(double r, double S, double T, double t, double Q) {
  const double u = (r * r * S) / (4.0 * T * t);
  return Q * special::TheisWellFunction(u) / (special::FourPi * T);
}

}  // namespace kelmo::solutions
