#include "solutions/SlugBessel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "laplace/ComplexArithmetic.h"
#include "laplace/ComplexBessel.h"

namespace kelmo::solutions {
namespace {

using Complex = std::complex<double>;

constexpr double SeriesLimitI = 13.0;
constexpr double ExpansionLimitK = 20.0;
// Where laplace::ScaledComplexBesselK turns from its continued fraction (1e-13) to its
// large-argument expansion (1e-10).
constexpr double FastExpansionStart = 12.0;

ScaledBessel01 NotDefined() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {Complex(nan, nan), Complex(nan, nan)};
}

// Sums of a_k(nu)/z^k and of (-1)^k a_k(nu)/z^k, a_k(nu) = prod_{j=1..k} (4 nu^2 - (2j-1)^2)
// / (k! 8^k) (DLMF 10.17.1), for nu = 0 and 1, each stopped at its smallest term (the
// expansion diverges beyond it) or once the terms fall below rounding; the terms are
// compared in squared moduli.
struct ExpansionSums {
  Complex Plus0, Minus0, Plus1, Minus1;
};

ExpansionSums Expansion(Complex z) {
  ExpansionSums s{1.0, 1.0, 1.0, 1.0};
  const Complex w = laplace::arithmetic::Reciprocal(z);
  Complex term0 = 1.0, term1 = 1.0;
  double last0 = 1.0, last1 = 1.0;
  bool done0 = false, done1 = false;
  for (int k = 1; k < 200 && !(done0 && done1); ++k) {
    const double odd = 2.0 * k - 1.0;
    const double sign = (k % 2 == 0) ? 1.0 : -1.0;
    if (!done0) {
      const Complex next = term0 * ((0.0 - odd * odd) / (8.0 * k)) * w;
      const double size = std::norm(next);
      if (size >= last0) {
        done0 = true;
      } else {
        term0 = next;
        last0 = size;
        s.Plus0 += term0;
        s.Minus0 += sign * term0;
        done0 = size < 1e-34;
      }
    }
    if (!done1) {
      const Complex next = term1 * ((4.0 - odd * odd) / (8.0 * k)) * w;
      const double size = std::norm(next);
      if (size >= last1) {
        done1 = true;
      } else {
        term1 = next;
        last1 = size;
        s.Plus1 += term1;
        s.Minus1 += sign * term1;
        done1 = size < 1e-34;
      }
    }
  }
  return s;
}

}  // namespace

namespace {

// Re z >= 0, z != 0 and |z| finite; |z| is formed only for parts near the top of the range.
bool InDomain(Complex z) {
  if (!(z.real() >= 0) || z == 0.0 || !std::isfinite(z.real()) || !std::isfinite(z.imag()))
    return false;
  return std::max(z.real(), std::fabs(z.imag())) < 1e300 || std::isfinite(std::abs(z));
}

// I0 = sum (z^2/4)^k / (k!)^2, I1 = (z/2) sum (z^2/4)^k / (k! (k+1)!) (A&S 9.6.10), scaled.
ScaledBessel01 SeriesI(Complex z) {
  const Complex quarter = 0.25 * z * z;
  Complex term0 = 1.0, term1 = 0.5 * z;
  Complex i0 = term0, i1 = term1;
  for (int k = 1; k < 100; ++k) {
    term0 *= quarter / (double(k) * k);
    term1 *= quarter / (double(k) * (k + 1));
    i0 += term0;
    i1 += term1;
    if (std::norm(term0) < 1e-34 * std::norm(i0) && std::norm(term1) < 1e-34 * std::norm(i1)) break;
  }
  const Complex scale = std::exp(-z);
  return {i0 * scale, i1 * scale};
}

// DLMF 10.40.5: I_nu(z) ~ e^z/sqrt(2 pi z) sum (-1)^k a_k/z^k
//                         +/- i e^(+/- i nu pi) e^-z/sqrt(2 pi z) sum a_k/z^k,
// the upper sign for 0 <= ph z, the lower one for ph z < 0 (each is valid there).
ScaledBessel01 ExpansionI(Complex z, const ExpansionSums& s) {
  const Complex root = laplace::arithmetic::Reciprocal(std::sqrt(2.0 * M_PI * z));
  const Complex e2 = std::exp(-2.0 * z);
  const Complex turn = (z.imag() >= 0) ? Complex(0.0, 1.0) : Complex(0.0, -1.0);
  // e^(+/- i nu pi) is 1 for nu = 0 and -1 for nu = 1.
  return {(s.Minus0 + turn * e2 * s.Plus0) * root, (s.Minus1 - turn * e2 * s.Plus1) * root};
}

// DLMF 10.40.2: K_nu(z) ~ sqrt(pi/(2z)) e^-z sum a_k(nu)/z^k, |ph z| < 3 pi/2.
ScaledBessel01 ExpansionK(Complex z, const ExpansionSums& s) {
  const Complex factor = std::sqrt(M_PI / 2.0 * laplace::arithmetic::Reciprocal(z));
  return {factor * s.Plus0, factor * s.Plus1};
}

}  // namespace

ScaledBessel01 ScaledBesselI(Complex z) {
  if (!InDomain(z)) {
    if (z == 0.0) return {Complex(1.0, 0.0), Complex(0.0, 0.0)};
    return NotDefined();
  }
  if (std::norm(z) <= SeriesLimitI * SeriesLimitI) return SeriesI(z);
  return ExpansionI(z, Expansion(z));
}

ScaledBesselIK01 ScaledBesselIK(Complex z) {
  if (!InDomain(z)) return {NotDefined(), NotDefined()};
  if (std::norm(z) > SeriesLimitI * SeriesLimitI) {
    const ExpansionSums s = Expansion(z);
    return {ExpansionI(z, s), ExpansionK(z, s)};
  }
  const laplace::BesselK01 k = laplace::ScaledComplexBesselK(z);
  return {SeriesI(z), {k.K0, k.K1}};
}

namespace {

// The real factors of the series' terms, formed once: 1/k^2, 1/(k+1), H_k and
// H_k + H_(k+1) - 2 gamma = psi(k+1) + psi(k+2).
constexpr double EulerGamma = 0.57721566490153286061;
constexpr int SeriesTerms = 48;
struct SeriesFactors {
  double InverseSquare[SeriesTerms], InverseNext[SeriesTerms];
  double Harmonic[SeriesTerms], PsiSum[SeriesTerms];
};
constexpr SeriesFactors MakeFactors() {
  SeriesFactors f{};
  double harmonic = 0;
  for (int k = 0; k < SeriesTerms; ++k) {
    if (k > 0) harmonic += 1.0 / k;
    f.InverseSquare[k] = k > 0 ? 1.0 / (double(k) * k) : 0.0;
    f.InverseNext[k] = 1.0 / (k + 1);
    f.Harmonic[k] = harmonic;
    f.PsiSum[k] = 2 * harmonic + 1.0 / (k + 1) - 2 * EulerGamma;
  }
  return f;
}
constexpr SeriesFactors Factors = MakeFactors();

}  // namespace

BesselIK01 SmallBesselIK(Complex z, Complex logHalf) {
  // t_k = (z^2/4)^k / (k!)^2: I0 = sum t_k, K0 = -(ln(z/2) + gamma) I0 + sum H_k t_k,
  // I1 = (z/2) sum t_k/(k+1), K1 = 1/z + ln(z/2) I1 - (z/4) sum (psi(k+1) + psi(k+2))
  // t_k/(k+1), with psi(k+1) = H_k - gamma and H_k the harmonic numbers. At |z| = 5 the
  // terms fall below 1e-17 of I0 by k = 20, well inside the table.
  const Complex quarter = 0.25 * z * z;
  Complex term = 1.0;
  Complex i0 = 1.0, k0 = 0.0, i1 = 1.0, k1 = Factors.PsiSum[0];
  for (int k = 1; k < SeriesTerms; ++k) {
    term *= quarter * Factors.InverseSquare[k];
    const Complex shared = term * Factors.InverseNext[k];
    i0 += term;
    k0 += Factors.Harmonic[k] * term;
    i1 += shared;
    k1 += Factors.PsiSum[k] * shared;
    if (std::norm(term) < 1e-34 * std::norm(i0)) break;
  }
  const Complex half = 0.5 * z;
  BesselIK01 r;
  r.I0 = i0;
  r.K0 = k0 - (logHalf + EulerGamma) * i0;
  r.I1 = half * i1;
  r.K1 = laplace::arithmetic::Reciprocal(z) + logHalf * r.I1 - 0.5 * half * k1;
  return r;
}

SmallBesselPair SmallBesselIKPair(Complex z, Complex logHalf, double ratio, double logRatio) {
  // Past this ratio ratio^(2k) could overflow before the series stop.
  if (!(ratio >= 1.0 && ratio <= 1000.0))
    return {SmallBesselIK(z, logHalf), SmallBesselIK(ratio * z, logHalf + logRatio)};
  // The terms at ratio z are ratio^(2k) times those at z: one running product serves both.
  const double square = ratio * ratio;
  const Complex quarter = 0.25 * z * z;
  Complex term = 1.0;
  double power = 1.0;
  Complex i0 = 1.0, k0 = 0.0, i1 = 1.0, k1 = Factors.PsiSum[0];
  Complex i0r = 1.0, k0r = 0.0, i1r = 1.0, k1r = Factors.PsiSum[0];
  for (int k = 1; k < SeriesTerms; ++k) {
    term *= quarter * Factors.InverseSquare[k];
    power *= square;
    const Complex shared = term * Factors.InverseNext[k];
    const Complex termR = power * term, sharedR = power * shared;
    i0 += term;
    k0 += Factors.Harmonic[k] * term;
    i1 += shared;
    k1 += Factors.PsiSum[k] * shared;
    i0r += termR;
    k0r += Factors.Harmonic[k] * termR;
    i1r += sharedR;
    k1r += Factors.PsiSum[k] * sharedR;
    // The series at ratio z, whose terms are the larger, stops last.
    if (std::norm(termR) < 1e-34 * std::norm(i0r) && std::norm(term) < 1e-34 * std::norm(i0)) break;
  }
  const auto finish = [](Complex x, Complex log, Complex a0, Complex b0, Complex a1, Complex b1) {
    const Complex half = 0.5 * x;
    BesselIK01 r;
    r.I0 = a0;
    r.K0 = b0 - (log + EulerGamma) * a0;
    r.I1 = half * a1;
    r.K1 = laplace::arithmetic::Reciprocal(x) + log * r.I1 - 0.5 * half * b1;
    return r;
  };
  return {finish(z, logHalf, i0, k0, i1, k1),
          finish(ratio * z, logHalf + logRatio, i0r, k0r, i1r, k1r)};
}

ScaledBessel01 ScaledBesselK(Complex z) {
  if (!InDomain(z)) return NotDefined();
  if (std::norm(z) <= ExpansionLimitK * ExpansionLimitK) {
    const laplace::BesselK01 k = laplace::ComplexBesselK(z);
    const Complex scale = std::exp(z);
    return {k.K0 * scale, k.K1 * scale};
  }
  return ExpansionK(z, Expansion(z));
}

ScaledBessel01 FastScaledBesselK(Complex z) {
  if (!InDomain(z)) return NotDefined();
  const double norm = std::norm(z);
  if (norm <= FastExpansionStart * FastExpansionStart) {
    const laplace::BesselK01 k = laplace::ScaledComplexBesselK(z);
    return {k.K0, k.K1};
  }
  if (norm <= ExpansionLimitK * ExpansionLimitK) return ScaledBesselK(z);
  return ExpansionK(z, Expansion(z));
}

}  // namespace kelmo::solutions
