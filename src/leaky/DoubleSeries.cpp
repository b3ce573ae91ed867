// Double series S(u, beta) of the small-u expansion of the Hantush-Jacob well function:
// the terms of the exact expansion exp(-q) * sum (-1)^j j! c^(k-j-1) u^(j+1)/(k!)^2 with
// 1 <= j <= k-2, written as T(n, m) = (-1)^(n+m) (n-m+1)!/((n+2)!)^2 c^m u^(n-m).
// Method: fifteen terms at most, (1,1), (2,1), (2,2), ... (5,5), ending at the first one
// whose magnitude is below 1e-8. Used only for u < 1 and beta^2 <= u, so c < 0.25 and the
// terms fall fast; the leaky well function's accuracy bound includes the truncation.
// The factorials stay within 1! .. 7!, the range of a 16-bit signed integer; the squared
// factorial is formed in real arithmetic so that it never wraps.

#include "leaky/DoubleSeries.h"

#include <array>
#include <cmath>

namespace kelmo::leaky {

namespace {
// The terms' constant factors (-1)^(n+m) (n-m+1)!/((n+2)!)^2, in the order (1,1), (2,1),
// (2,2), ... (5,5), each formed as the sum's term forms it (the factorials in 16 bits, the
// square of the outer one in real arithmetic), so that a term is the same double.
struct SeriesTable {
  std::array<double, 15> Factor{};
};
constexpr SeriesTable MakeSeriesTable() {
  SeriesTable table;
  std::size_t k = 0;
  for (int n = 1; n <= 5; ++n)
    for (int m = 1; m <= n; ++m) {
      const double outer = static_cast<double>(Factorial(n + 2).Value);
      table.Factor[k++] = IntPower(-1.0, n + m) * (Factorial(n - m + 1).Value / (outer * outer));
    }
  return table;
}
constexpr SeriesTable Series = MakeSeriesTable();
}  // namespace

double LeakyDoubleSeries(double u, double beta) {
  const double c = beta * beta * 0.25;
  // c^m and u^k as IntPower forms them: 1 multiplied by x, k times.
  std::array<double, 6> cPower{}, uPower{};
  cPower[0] = 1.0;
  uPower[0] = 1.0;
  for (std::size_t k = 1; k < 6; ++k) {
    cPower[k] = cPower[k - 1] * c;
    uPower[k] = uPower[k - 1] * u;
  }
  double sum = 0.0;
  std::size_t k = 0;
  for (int n = 1; n <= 5; ++n) {
    for (int m = 1; m <= n; ++m) {
      const double term = Series.Factor[k++] * cPower[m] * uPower[n - m];
      sum = sum + term;
      if (std::fabs(term) < 1e-8) return sum;
    }
  }
  return sum;
}

}  // namespace kelmo::leaky
