// Double series S(u, beta) of the small-u expansion of the Hantush-Jacob well function:
// the terms of the exact expansion exp(-q) * sum (-1)^j j! c^(k-j-1) u^(j+1)/(k!)^2 with
// 1 <= j <= k-2, written as T(n, m) = (-1)^(n+m) (n-m+1)!/((n+2)!)^2 c^m u^(n-m).
// Method: fifteen terms at most, (1,1), (2,1), (2,2), ... (5,5), ending at the first one
// whose magnitude is below 1e-8. Used only for u < 1 and beta^2 <= u, so c < 0.25 and the
// terms fall fast; the leaky well function's accuracy bound includes the truncation.
// The factorials stay within 1! .. 7!, the range of a 16-bit signed integer; the squared
// factorial is formed in real arithmetic so that it never wraps.

#include "leaky/DoubleSeries.h"

#include <cmath>

namespace kelmo::leaky {

FactorialResult Factorial(int k) {
  if (k > 7) return {32767, "\nInteger overflow in Factorial function\n"};
  if (k < 0) return {1, "Negative value in Factorial function\n"};
  std::int16_t product = 1;
  for (int i = k; i >= 2; --i) product = static_cast<std::int16_t>(product * i);
  return {product, {}};
}

double IntPower(double x, int k) {
  double result = 1.0;
  for (int i = 1; i <= k; ++i) result = result * x;
  return result;
}

double LeakyDoubleSeries(double u, double beta) {
  const double c = beta * beta * 0.25;
  double sum = 0.0;
  for (int n = 1; n <= 5; ++n) {
    for (int m = 1; m <= n; ++m) {
      const double outer = static_cast<double>(Factorial(n + 2).Value);
      const double term = (IntPower(-1.0, n + m) * (Factorial(n - m + 1).Value / (outer * outer))) *
                          IntPower(c, m) * IntPower(u, n - m);
      sum = sum + term;
      if (std::fabs(term) < 1e-8) return sum;
    }
  }
  return sum;
}

}  // namespace kelmo::leaky
