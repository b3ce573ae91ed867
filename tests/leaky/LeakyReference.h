#pragma once
// Independent reference for the leaky well function: adaptive Gauss-Kronrod quadrature
// (Boost.Math, 61 points, long double) of W(u, beta) = integral from u to infinity of
// exp(-y - beta^2/(4y))/y dy, in the variable s = ln(y/u):
//   W = integral from 0 to infinity of exp(-u e^s - q e^-s) ds,  q = beta^2/(4u).
// The integrand peaks at e^s = beta/(2u) (value e^-beta) with width about 1/sqrt(beta), so the
// range is split there; beyond u e^s = beta + 200 the integrand is below e^-200 of its peak.
// Relative accuracy about 1e-12, far inside the 0.5 % being checked.

#include <algorithm>
#include <cmath>

#include <boost/math/quadrature/gauss_kronrod.hpp>

namespace kelmo::leaky::reference {

inline double ExactLeakyWellFunction(double u, double beta) {
  using boost::math::quadrature::gauss_kronrod;
  const long double U = u, Q = static_cast<long double>(beta) * beta / (4.0L * u);
  auto integrand = [&](long double s) { return std::exp(-U * std::exp(s) - Q * std::exp(-s)); };
  const long double peak = std::max(0.0L, std::log(static_cast<long double>(beta) / (2.0L * U)));
  const long double end = std::max(peak + 1.0L, std::log((beta + 200.0L) / U));
  long double w = 0.0L;
  // Pieces around the peak keep the adaptive rule from stepping over a narrow maximum.
  const long double width = 1.0L / std::sqrt(std::max(static_cast<long double>(beta), 1.0L));
  const long double points[] = {0.0L, std::max(0.0L, peak - 8 * width), peak,
                                std::min(end, peak + 8 * width), end};
  for (int i = 0; i + 1 < 5; ++i) {
    if (points[i + 1] > points[i])
      w += gauss_kronrod<long double, 61>::integrate(integrand, points[i], points[i + 1], 20,
                                                     1e-14L);
  }
  return static_cast<double>(w);
}

}  // namespace kelmo::leaky::reference
