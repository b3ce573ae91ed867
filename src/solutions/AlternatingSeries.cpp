// Boole's summation formula for alternating series. With the shift operator E = e^D
// (D = d/dx), sum over m >= 0 of (-1)^m g(a + m) = (1 + E)^-1 g(a) = 1/(1 + e^D) g(a), and
// 1/(1 + e^x) = 1/2 - x/4 + x^3/48 - x^5/480 + 17 x^7/80640 - 31 x^9/1451520
//             + 691 x^11/319334400 - ...
// (from tanh(x/2), whose coefficients are 2^2n (2^2n - 1) B_2n / (2n)!). The expansion is
// asymptotic: its terms shrink as long as g changes little over one step, by about
// (1/(pi L))^k for a g that varies over a length L, so it is used only where its last
// two terms are negligible.
// The jets are truncated Taylor series; their exp, log and reciprocal follow the usual
// recurrences (Griewank and Walther, Evaluating Derivatives, ch. 13).

#include "solutions/AlternatingSeries.h"

#include <cmath>

namespace kelmo::solutions {

namespace {

constexpr int N = Jet::Size;

// 1/(1 + e^x) coefficient of x^k times k!, so that it multiplies g^(k)/k!.
constexpr std::array<double, N> BooleWeights = {0.5,      -0.25, 0.0,       1.0 / 8, 0.0,
                                                -1.0 / 4, 0.0,   17.0 / 16, 0.0,     -31.0 / 4};

}  // namespace

Jet Jet::Constant(double value) {
  Jet j;
  j.C[0] = value;
  return j;
}

Jet Jet::Quadratic(double c0, double c1, double c2) {
  Jet j;
  j.C[0] = c0;
  j.C[1] = c1;
  j.C[2] = c2;
  return j;
}

Jet operator+(const Jet& a, const Jet& b) {
  Jet s;
  for (int k = 0; k < N; ++k) s.C[k] = a.C[k] + b.C[k];
  return s;
}

Jet operator+(double k, const Jet& a) {
  Jet s = a;
  s.C[0] += k;
  return s;
}

Jet operator*(double k, const Jet& a) {
  Jet s;
  for (int i = 0; i < N; ++i) s.C[i] = k * a.C[i];
  return s;
}

Jet operator*(const Jet& a, const Jet& b) {
  Jet p;
  for (int k = 0; k < N; ++k) {
    double sum = 0.0;
    for (int j = 0; j <= k; ++j) sum += a.C[j] * b.C[k - j];
    p.C[k] = sum;
  }
  return p;
}

Jet Exp(const Jet& a) {
  Jet e;
  e.C[0] = std::exp(a.C[0]);
  for (int k = 1; k < N; ++k) {
    double sum = 0.0;
    for (int j = 1; j <= k; ++j) sum += j * a.C[j] * e.C[k - j];
    e.C[k] = sum / k;
  }
  return e;
}

Jet Log(const Jet& a) {
  Jet l;
  l.C[0] = std::log(a.C[0]);
  for (int k = 1; k < N; ++k) {
    double sum = 0.0;
    for (int j = 1; j < k; ++j) sum += j * l.C[j] * a.C[k - j];
    l.C[k] = (a.C[k] - sum / k) / a.C[0];
  }
  return l;
}

Jet Reciprocal(const Jet& a) {
  Jet q;
  q.C[0] = 1.0 / a.C[0];
  for (int k = 1; k < N; ++k) {
    double sum = 0.0;
    for (int j = 1; j <= k; ++j) sum += a.C[j] * q.C[k - j];
    q.C[k] = -sum / a.C[0];
  }
  return q;
}

std::optional<double> AlternatingSum(const Jet& g) {
  double sum = 0.0;
  for (int k = 0; k < N; ++k) sum += BooleWeights[k] * g.C[k];
  const double last = std::fabs(BooleWeights[N - 1] * g.C[N - 1]) +
                      std::fabs(BooleWeights[N - 3] * g.C[N - 3]);  // g^(9) and g^(7)
  const double scale = std::fmax(std::fabs(sum), std::fabs(g.C[0]));
  if (!std::isfinite(sum) || !std::isfinite(last) || !(last <= 1e-15 * scale)) return std::nullopt;
  return sum;
}

}  // namespace kelmo::solutions
