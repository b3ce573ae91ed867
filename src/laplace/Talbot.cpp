#include "laplace/Talbot.h"

#include <cmath>
#include <limits>

namespace kelmo::laplace {

double InverseLaplace(const Transform& transform, double t, int points) {
  using Complex = std::complex<double>;
  if (!(t > 0) || !std::isfinite(t) || points < 2) return std::numeric_limits<double>::quiet_NaN();
  const double m = points;
  const double r = 2.0 * m / (5.0 * t);
  // theta = 0: p = r, weight 1/2.
  double sum = 0.5 * std::exp(r * t) * transform(Complex(r, 0.0)).real();
  for (int k = 1; k < points; ++k) {
    const double theta = k * M_PI / m;
    const double cot = 1.0 / std::tan(theta);
    const Complex p(r * theta * cot, r * theta);
    const double sigma = theta + (theta * cot - 1.0) * cot;  // dp/dtheta = i r (1 + i sigma)
    sum += (std::exp(t * p) * transform(p) * Complex(1.0, sigma)).real();
  }
  return r / m * sum;
}

}  // namespace kelmo::laplace
