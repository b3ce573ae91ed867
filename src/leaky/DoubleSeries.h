#pragma once
// The short double series S(u, beta) that closes the small-u expansion of the leaky well
// function, with its two helpers.

#include <cstdint>
#include <string_view>

namespace kelmo::leaky {

// Sum over n = 1..5, m = 1..n of (-1)^(n+m) (n-m+1)!/((n+2)!)^2 c^m u^(n-m), c = beta^2/4,
// ending at the first term below 1e-8 in magnitude. For 0 < u < 1, beta > 0.
double LeakyDoubleSeries(double u, double beta);

// k! in 16-bit signed arithmetic, for 1 <= k <= 7. Outside that range Guard holds the
// console text of the guard that caught it (empty otherwise): k > 7 gives 32767 (saturated)
// with an empty line and "Integer overflow in Factorial function"; k < 0 gives 1 (the
// empty product) with "Negative value in Factorial function".
struct FactorialResult {
  std::int16_t Value;
  std::string_view Guard;
};
constexpr FactorialResult Factorial(int k) {
  if (k > 7) return {32767, "\nInteger overflow in Factorial function\n"};
  if (k < 0) return {1, "Negative value in Factorial function\n"};
  std::int16_t product = 1;
  for (int i = k; i >= 2; --i) product = static_cast<std::int16_t>(product * i);
  return {product, {}};
}

// x to the whole power k by k multiplications of 1 by x; k <= 0 gives 1.
constexpr double IntPower(double x, int k) {
  double result = 1.0;
  for (int i = 1; i <= k; ++i) result = result * x;
  return result;
}

}  // namespace kelmo::leaky
