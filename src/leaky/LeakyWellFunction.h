#pragma once
// Drawdown of a leaky artesian aquifer (Hantush and Jacob) and its well function W(u, beta).

namespace kelmo::leaky {

// How W(u, beta) is evaluated, chosen afresh from u and beta on every call.
enum class LeakyMethod {
  Quadrature = 1,            // u >= 1: Gauss-Laguerre on the integral itself
  ComplementQuadrature = 2,  // u < 1, u < beta^2: 2 K0(beta) minus the integral from 0 to u
  Series = 3,                // u < 1, u >= beta^2: small-u expansion
};

LeakyMethod ChooseLeakyMethod(double u, double beta);

// W(u, beta) = integral from u to infinity of exp(-y - beta^2/(4y))/y dy, for u > 0 and
// beta > 0; exactly 0 when u or beta exceeds 80.
double LeakyWellFunction(double u, double beta);

// Drawdown (m) = Q W(u, r/B)/(4 pi T), u = r^2 S/(4 T t); exactly 0 for u > 20. NaN ("no
// drawdown") when T, t or B is exactly zero, or r is zero (the well itself, where the
// solution is not defined).
double LeakyDrawdown(double r, double S, double T, double t, double Q, double B);

}  // namespace kelmo::leaky
