#pragma once
// Well functions to the accuracy a double holds (1e-12 relative, or 1e-14 absolute where
// the value is tiny), for analyses that go into a report. The program's own W(u) and
// W(u, beta) are the handbook approximations the screens and tables are made with; these
// are the same functions without their approximation errors, and without the step the
// leaky function's method switch makes.

namespace kelmo::special {

// W(u) = E1(u), the exponential integral (Theis 1935; Abramowitz and Stegun 5.1.1), for
// u > 0; infinite at 0, NaN below.
double ExactTheisWellFunction(double u);

// W(u, beta) = integral from u to infinity of exp(-y - beta^2/(4y))/y dy (Hantush and
// Jacob 1955, eq. 26), for u > 0 and beta >= 0 (beta = 0 is E1(u)); NaN outside. One
// method everywhere: Gauss-Legendre panels in t, y = (beta/2) e^t, from the integrand's peak
// or from u beyond it (with K0(beta) below it), so the value is smooth in u and beta.
double ExactLeakyWellFunction(double u, double beta);

// dW(u, beta)/dbeta, for the same arguments, on the same nodes (zero at beta = 0); dW/du is
// -exp(-u - beta^2/(4u))/u in closed form. Both functions form W and dW/dbeta in one pass and
// keep the last pairs per thread by their exact arguments, so that asking for one after the
// other at the same (u, beta), as a fit's residuals and Jacobian do, costs one pass; the
// values are those of a fresh pass whatever was asked before.
double ExactLeakyWellFunctionByBeta(double u, double beta);

}  // namespace kelmo::special
