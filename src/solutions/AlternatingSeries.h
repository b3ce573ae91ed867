#pragma once
// Sums of alternating series sum over m >= 0 of (-1)^m g(a + m), for a g that is smooth
// and slowly varying from a on, by Boole's summation formula, from the Taylor
// coefficients of g at a. The strip solutions use it for image rows whose discharges
// alternate in sign and shrink too slowly for a term-by-term sum.

#include <array>
#include <optional>

namespace kelmo::solutions {

// Taylor coefficients g(a), g'(a), g''(a)/2!, ..., g^(k)(a)/k! of a function at a point,
// with the arithmetic that carries them through a formula.
struct Jet {
  static constexpr int Size = 10;
  std::array<double, Size> C{};

  static Jet Constant(double value);
  // The polynomial c0 + c1 h + c2 h^2 in the offset h from the point.
  static Jet Quadratic(double c0, double c1, double c2);
};

Jet operator+(const Jet& a, const Jet& b);
Jet operator*(const Jet& a, const Jet& b);
Jet operator*(double k, const Jet& a);
Jet operator+(double k, const Jet& a);
Jet Exp(const Jet& a);
Jet Log(const Jet& a);  // a.C[0] > 0
Jet Reciprocal(const Jet& a);

// sum over m >= 0 of (-1)^m g(a + m) ~ g/2 - g'/4 + g'''/48 - g^(5)/480 + ... (Boole),
// the expansion of 1/(1 + e^D) applied to g at a; g being the jet at a. Nullopt when
// the last terms of the expansion are not below 1e-15 of the larger of the sum and g(a)
// (g varies too fast, or not at all finitely, for the formula).
std::optional<double> AlternatingSum(const Jet& g);

}  // namespace kelmo::solutions
