// Each well term of these solutions is c Q W(u) / (4 pi T), u = rho^2 S / (4 T t), and
// dW/du = -e^-u / u (W the exponential integral E1). With A = Q / (4 pi T):
//   d/d ln T = -c A W + c A e^-u        d/d ln S = -c A e^-u
//   d/d ln a = -c A e^-u 2 a^2 / (r^2 + a^2)   for the image at rho = 2 sqrt(r^2 + a^2)
// c is 1 for the pumped well; for the image 1 (discharge boundary), -1 (recharge) or
// (1 - k)/(1 + k) with k = T2/T (semibounded), whose dc/d ln T = 2k/(1 + k)^2 and
// dc/d ln T2 = -2k/(1 + k)^2. The c A W terms add up to the drawdown itself, so only
// the semibounded image's A W is evaluated apart.

#include "fit/DrawdownGradient.h"

#include <cmath>

#include "solutions/BoundaryDrawdown.h"
#include "special/TheisWellFunction.h"

namespace kelmo::fit {

namespace slot = model::slot;

bool HasClosedFormGradient(model::SolutionType solution) {
  return solution == model::Theis || solution == model::DischargeBoundary ||
         solution == model::RechargeBoundary || solution == model::Semibounded;
}

bool DrawdownGradient(model::SolutionType solution, const model::ParamSet& params, double r,
                      double t, double drawdown, std::span<const int> slots,
                      std::span<double> gradient) {
  if (!HasClosedFormGradient(solution) || gradient.size() < slots.size()) return false;
  const double T = params[slot::Trans], S = params[slot::Storage], Q = params[slot::DischRate];
  const double a = params[slot::BoundDist];
  const double A = Q / (special::FourPi * T);
  const double wellExp = std::exp(-(r * r * S) / (4.0 * T * t));

  double coefficient = 0.0;  // c of the image; Theis has none
  double coefficientByLnT = 0.0;
  switch (solution) {
    case model::DischargeBoundary: coefficient = 1.0; break;
    case model::RechargeBoundary: coefficient = -1.0; break;
    case model::Semibounded: {
      const double k = params[slot::TransB] / T;
      coefficient = (1.0 - k) / (1.0 + k);
      coefficientByLnT = 2.0 * k / ((1.0 + k) * (1.0 + k));
      break;
    }
    default: break;
  }
  double imageExp = 0.0, imageByLnA = 0.0, imageTerm = 0.0;  // imageTerm: A W of the image
  if (solution != model::Theis) {
    const double rho = solutions::BoundaryImageDistance(r, a);
    const double u = (rho * rho * S) / (4.0 * T * t);
    imageExp = std::exp(-u);
    imageByLnA = 2.0 * a * a / (r * r + a * a);
    if (solution == model::Semibounded) imageTerm = A * special::TheisWellFunction(u);
  }
  const double expSum = A * (wellExp + coefficient * imageExp);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    double d = 0.0;
    switch (slots[k]) {
      case slot::Trans: d = -drawdown + expSum + coefficientByLnT * imageTerm; break;
      case slot::Storage: d = -expSum; break;
      case slot::BoundDist:
        if (solution == model::Theis) return false;
        d = -coefficient * A * imageExp * imageByLnA;
        break;
      case slot::TransB:
        if (solution != model::Semibounded) return false;
        d = -coefficientByLnT * imageTerm;
        break;
      default: return false;
    }
    if (!std::isfinite(d)) return false;
    gradient[k] = d;
  }
  return true;
}

}  // namespace kelmo::fit
