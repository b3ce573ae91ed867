#include "solutions/UnconfinedDrawdown.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "laplace/ComplexBesselK0.h"

namespace kelmo::solutions {

namespace {

using Complex = std::complex<double>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = 3.14159265358979323846;
constexpr double FourPi = 4 * Pi;

// The sum over the eigenfunctions stops when a bound of the terms to come (screens over
// the whole thickness) or of the next term (twice running, other screens) falls below
// this fraction of the sum, or at MostModes.
constexpr double ModeTolerance = 1e-10;
constexpr int MostModes = 1000;

// Above this |Im eps| the screen averages and the norm are taken scaled by e^-|Im eps|
// (their products would leave the double range near |Im eps| = 700).
constexpr double ScaleAbove = 40;

Complex Sinc(Complex z) {
  if (std::abs(z) < 1e-4) return 1.0 - z * z / 6.0;
  return std::sin(z) / z;
}

// One Newton step on eps sin eps - W cos eps (an entire function, for moderate Im eps) or
// on eps tan eps - W (far from the real axis, where sin and cos overflow).
Complex NewtonStep(Complex eps, Complex W) {
  if (std::abs(eps.imag()) < 20) {
    const Complex s = std::sin(eps), c = std::cos(eps);
    return (eps * s - W * c) / ((1.0 + W) * s + eps * c);
  }
  const Complex t = std::tan(eps);
  return (eps * t - W) / (t + eps * (1.0 + t * t));
}

Complex Polish(Complex eps, Complex W) {
  for (int i = 0; i < 60; ++i) {
    const Complex step = NewtonStep(eps, W);
    if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) break;
    eps -= step;
    if (std::norm(step) <= 1e-30 * (1 + std::norm(eps))) break;
  }
  return eps;
}

Complex FirstRoot(Complex W) {
  if (W == 0.0) return 0.0;
  // eps tan eps = eps^2 + eps^4/3 + ..., so eps^2 = W - W^2/3 near W = 0.
  if (std::abs(W) < 1) return Polish(std::sqrt(W * (1.0 - W / 3.0)), W);
  // Large W to the right: eps = pi/2 - eps/W, so eps = (pi/2) W / (W + 1).
  if (W.real() >= 0) return Polish(Pi / 2 * W / (W + 1.0), W);
  // To the left the root leaves for the imaginary axis (eps ~ -i W): follow it along the
  // ray from |W| = 1/2, where the series start holds, in steps of 1.25.
  const double size = std::abs(W);
  const Complex direction = W / size;
  double along = 0.5;
  Complex w = direction * along;
  Complex eps = Polish(std::sqrt(w * (1.0 - w / 3.0)), w);
  while (along < size) {
    along = std::min(size, along * 1.25);
    w = direction * along;
    eps = Polish(eps, w);
  }
  return eps;
}

// The root of strip n >= 1: eps = n pi + atan(W / eps), whose principal arctangent keeps
// the iterate in the strip; the map contracts by |W / (eps^2 + W^2)|, fast for large n;
// Newton finishes.
Complex ArctangentRoot(int n, Complex W) {
  const double centre = n * Pi;
  // Where W / eps lies near the imaginary axis beyond +-i, the arctangent's cut, the first
  // iterate may fall on the wrong side of it and the map then settles nowhere: start again
  // from either edge of the strip.
  const Complex starts[] = {centre + std::atan(W / centre), centre + 1.5, centre - 1.5};
  Complex eps = starts[0];
  for (const Complex start : starts) {
    eps = start;
    bool settled = false;
    for (int i = 0; i < 100 && !settled; ++i) {
      const Complex next = centre + std::atan(W / eps);
      settled = std::norm(next - eps) <= 1e-8 * (1 + std::norm(eps));
      eps = next;
    }
    if (!settled) continue;
    const Complex polished = Polish(eps, W);
    if (std::abs(polished.real() - centre) <= Pi / 2 && std::isfinite(polished.imag()))
      return polished;
    return eps;
  }
  return Polish(starts[0], W);
}

// f(eps) = eps sin eps - W cos eps and f', taken over cos eps where Im eps is large.
void RootFunction(Complex eps, Complex W, Complex& f, Complex& df) {
  if (std::abs(eps.imag()) < 20) {
    const Complex s = std::sin(eps), c = std::cos(eps);
    f = eps * s - W * c;
    df = (1.0 + W) * s + eps * c;
    return;
  }
  const Complex t = std::tan(eps);
  f = eps * t - W;
  df = t + eps * (1.0 + t * t);
}

// Newton's method from guess on f / prod (eps^2 - eps_k^2) over the arctangent's roots
// eps_k near the iterate, so that it converges to a root other than those.
Complex DeflatedRoot(Complex guess, Complex W) {
  Complex eps = guess;
  for (int it = 0; it < 100; ++it) {
    Complex f, df;
    RootFunction(eps, W, f, df);
    const int strip = static_cast<int>(std::lround(std::min(std::abs(eps.real()) / Pi, 1e6)));
    Complex deflation = 0.0;
    const auto deflate = [&](int k) {
      const Complex root = ArctangentRoot(k, W);
      deflation += 2.0 * eps / (eps * eps - root * root);
    };
    for (int k = 1; k <= 4; ++k) deflate(k);
    for (int k = std::max(5, strip - 4); k <= strip + 4; ++k) deflate(k);
    const Complex step = f / (df - f * deflation);
    if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) break;
    eps -= step;
    if (std::abs(step) <= 1e-15 * (1 + std::abs(eps))) break;
  }
  return Polish(eps, W);
}

// sin x and cos x of a real x, for the roots, the screens' averages and e^-q: one place, so
// that the compiler pairs them into one call of the library's sincos.
inline void RealSinCos(double x, double& s, double& c) {
  s = std::sin(x);
  c = std::cos(x);
}

// sin z and cos z from one sine and cosine of Re z and one exponential of Im z (the
// library's complex sin and cos each take their own). Inline, as RealSinCos and the
// screens' averages are: called out of line they left the mode loop a fifth slower.
struct SinCos {
  Complex sin, cos;
};
inline SinCos ComplexSinCos(Complex z) {
  const double x = z.real(), y = z.imag();
  double sx, cx;
  RealSinCos(x, sx, cx);
  double ch, sh;
  if (std::fabs(y) < 1e-3) {
    // The difference of exponentials would lose sinh's digits here.
    const double y2 = y * y;
    sh = y * (1 + y2 / 6 * (1 + y2 / 20));
    ch = 1 + y2 / 2 * (1 + y2 / 12);
  } else {
    const double e = std::exp(y), ie = 1 / e;
    ch = (e + ie) / 2;
    sh = (e - ie) / 2;
  }
  return {{sx * ch, cx * sh}, {cx * ch, -sx * sh}};
}

// a / b with one real division (the library's guards against overflow cost more than the
// arithmetic of a root step, whose values stay far inside the double range).
Complex Divide(Complex a, Complex b) {
  const double n = 1 / std::norm(b);
  return {(a.real() * b.real() + a.imag() * b.imag()) * n,
          (a.imag() * b.real() - a.real() * b.imag()) * n};
}

// a / b, by Divide where |b|^2 stays inside the double range, else the library's.
Complex SafeDivide(Complex a, Complex b) {
  const double n = std::norm(b);
  if (n > 1e-290 && n < 1e290) return Divide(a, b);
  return a / b;
}

// On the inversion's line W lies right of the imaginary axis, where W / eps does too, so
// that the root of strip n is eps = n pi + delta with 0 <= Re delta <= pi/2 (atan of a
// right half-plane value): Newton's method on (n pi + delta) sin delta - W cos delta (the
// root function over (-1)^n, which keeps delta's digits) from a start: LineStart's, which
// holds for |W| small and large against n pi, or the root of the transform before on the
// line. False where the iterate leaves the strip or does not settle within the steps
// allowed (another start or the general roots then serve).
// ends holds sin delta and cos delta at the root (from the last step's, by the angle
// difference with cos h = 1 - h^2/2, sin h = h, whose errors h^4/24 and h^3/6 for a last
// step |h| <= 1e-8 |eps| lie far below the rounding).

// The start: as FirstRoot's for n = 0, else from the forms for |W| small and large.
Complex LineStart(int n, Complex W) {
  const double centre = n * Pi;
  if (n == 0)
    return std::norm(W) < 1 ? std::sqrt(W * (1.0 - W / 3.0)) : Divide(Pi / 2 * W, W + 1.0);
  // tan delta = W / (n pi + delta), delta ~ W / (n pi + W / (n pi)).
  if (std::norm(W) < centre * centre) return Divide(W, centre + W / centre);
  // delta = pi/2 - eta, eps cot eta = W, eta ~ (n pi + pi/2) / W.
  return Pi / 2 - Divide(Complex(centre + Pi / 2), W + 1.0);
}

// delta holds the start, at most steps are taken; slope, unless null, receives d delta /
// dW at the root, cos delta / f' by the implicit function theorem, for the next start.
bool LineRoot(int n, Complex W, Complex& delta, SinCos& ends, int most, Complex* slope) {
  const double centre = n * Pi;
  if (W == 0.0) {
    delta = 0.0;
    ends = {0.0, 1.0};
    return true;
  }
  for (int i = 0; i < most; ++i) {
    if (!(std::fabs(delta.imag()) < 20)) return false;
    const SinCos sc = ComplexSinCos(delta);
    const Complex eps = centre + delta;
    const Complex f = eps * sc.sin - W * sc.cos;
    const Complex df = (1.0 + W) * sc.sin + eps * sc.cos;
    const Complex step = Divide(f, df);
    if (!std::isfinite(step.real()) || !std::isfinite(step.imag())) return false;
    delta -= step;
    // Quadratic convergence: a step of 1e-8 leaves an error near 1e-16.
    if (std::norm(step) <= 1e-16 * std::norm(centre + delta)) {
      const Complex c = 1.0 - step * step / 2.0;
      ends = {sc.sin * c - sc.cos * step, sc.cos * c + sc.sin * step};
      if (slope != nullptr) *slope = Divide(sc.cos, df);
      return delta.real() >= -1e-9 && delta.real() <= Pi / 2 + 1e-9;
    }
  }
  return false;
}

// The principal square root for Re w >= 0 (no hypot: |w|^2 stays far inside the double
// range for the arguments of the transform's K0).
Complex RightSqrt(Complex w) {
  const double r = std::sqrt(std::norm(w));
  const double a = std::sqrt((r + w.real()) / 2);
  return {a, a > 0 ? w.imag() / (2 * a) : 0.0};
}

// e^z K0(z) for 4 <= |z| < 200 and |arg z| <= 1.2, the range of the transform's higher modes,
// where the library's continued fraction is slow. From K0(z) = Int_0^inf e^(-z cosh t) dt
// (Abramowitz and Stegun 9.6.24), s = cosh t - 1 and z s = u^2 (a rotation of the path,
// allowed for Re z > 0):
//   e^z K0(z) = Int_-inf^inf e^(-u^2) (u^2 + 2z)^(-1/2) du,
// by Gauss-Hermite quadrature: the integrand's branch points +-i sqrt(2z) lie at least
// sqrt(8) cos(0.6) from the real axis, and 12, 8 or 6 positive nodes (|z| from 4, 6, 9)
// give 3e-13 relative or better against the library's accurate K0 (tests); from |z| = 16
// to 200 the 6 nodes give 1e-14, and cost less than the library's asymptotic series.
struct HermiteRule {
  int count = 0;
  double squares[12] = {}, weights[12] = {};  // u_i^2 and 2 w_i of the positive nodes
};

// The n-point rule (n even) by Newton's method on the orthonormal Hermite recurrence, from
// the usual asymptotic starts (Press et al., Numerical Recipes, 2nd ed., gauher).
HermiteRule MakeHermiteRule(int n) {
  HermiteRule rule;
  rule.count = n / 2;
  double x[12] = {};
  double z = 0;
  for (int i = 0; i < n / 2; ++i) {
    if (i == 0) z = std::sqrt(2.0 * n + 1) - 1.85575 * std::pow(2.0 * n + 1, -0.16667);
    else if (i == 1) z -= 1.14 * std::pow(n, 0.426) / z;
    else if (i == 2) z = 1.86 * z - 0.86 * x[0];
    else if (i == 3) z = 1.91 * z - 0.91 * x[1];
    else z = 2.0 * z - x[i - 2];
    double derivative = 1;
    for (int it = 0; it < 100; ++it) {
      double p1 = 0.7511255444649425, p2 = 0;  // pi^(-1/4), the normalized H_0
      for (int j = 0; j < n; ++j) {
        const double p3 = p2;
        p2 = p1;
        p1 = z * std::sqrt(2.0 / (j + 1)) * p2 - std::sqrt(j / (j + 1.0)) * p3;
      }
      derivative = std::sqrt(2.0 * n) * p2;
      const double step = p1 / derivative;
      z -= step;
      if (std::fabs(step) <= 1e-15 * z) break;
    }
    x[i] = z;
    rule.squares[i] = z * z;
    rule.weights[i] = 4 / (derivative * derivative);
  }
  return rule;
}

// share2 bounds the squared share of the term in the sum so far: from |z| = 9 the modes far
// below it take 4, 3 or 2 positive nodes (errors below 1.2e-9, 4.6e-8 and 3.2e-6 there,
// against the 12-node rule), so that each adds less than 5e-13 of the sum.
Complex HermiteScaledK0(Complex z, double size, double share2) {
  static const HermiteRule Rules[] = {MakeHermiteRule(24), MakeHermiteRule(16), MakeHermiteRule(12),
                                      MakeHermiteRule(8),  MakeHermiteRule(6),  MakeHermiteRule(4)};
  const int chosen = size < 6             ? 0
                     : size < 9           ? 1
                     : !(share2 <= 1e-8)  ? 2
                     : !(share2 <= 1e-10) ? 3
                     : !(share2 <= 1e-14) ? 4
                                          : 5;
  const HermiteRule& rule = Rules[chosen];
  const Complex twice = 2.0 * z;
  double re = 0, im = 0;
  for (int i = 0; i < rule.count; ++i) {
    // 1 / sqrt(w) = conj(sqrt(w)) / |w|.
    // With s = 1 / (a r): Re = a^2 s, Im = -Im w s / 2, one division.
    const Complex w(rule.squares[i] + twice.real(), twice.imag());
    const double r = std::sqrt(std::norm(w));
    const double a = std::sqrt((r + w.real()) / 2);
    const double scale = rule.weights[i] / (a * r);
    re += scale * (a * a);
    im -= scale * w.imag() / 2;
  }
  return {re, im};
}

// e^-q for Re q >= 0 from one real exponential and RealSinCos, without the complex
// exponential's checks of infinities and signs.
Complex ExpMinus(Complex q) {
  double s, c;
  RealSinCos(q.imag(), s, c);
  const double e = std::exp(-q.real());
  return {e * c, -e * s};
}

// K0(q) for the transform's modes: by HermiteScaledK0 in its range, by the library's
// elsewhere; e^-q underflows before K0 would.
// weightShare2: |weight|^2 / |sum so far|^2 for the term weight K0(q) (infinity: none).
Complex ModeK0(Complex q, double weightShare2) {
  const double size = std::sqrt(std::norm(q));
  if (size >= 4 && size < 200 && q.real() >= std::cos(1.2) * size) {
    const double e = std::exp(-q.real());
    // |e^q K0(q)| <= sqrt(pi / (2 |q|)) for Re q >= 0 (in the integral above |u^2 + 2q| >=
    // 2 |q|): a bound of the term's share before K0 is taken.
    const double share2 = weightShare2 * (Pi / 2) / size * (e * e);
    double s, c;
    RealSinCos(q.imag(), s, c);
    return HermiteScaledK0(q, size, share2) * Complex(e * c, -e * s);
  }
  const laplace::NaturalBesselK0 bessel = laplace::NaturalComplexBesselK0(q);
  return bessel.Scaled ? bessel.K0 * ExpMinus(q) : bessel.K0;
}

// The average of cos(eps x) over heights mid - half .. mid + half above the base: cos(eps
// mid) sin(eps half)/(eps half), by sin A - sin B = 2 cos((A+B)/2) sin((A-B)/2).
Complex ScreenAverage(Complex eps, double mid, double half) {
  return std::cos(eps * mid) * Sinc(eps * half);
}

// The same times e^(-s hi), hi = mid + half <= 1, s = |Im eps| large.
Complex ScaledScreenAverage(Complex eps, double mid, double half, double s) {
  const Complex i(0, 1);
  const double hi = mid + half, lo = mid - half;
  if (std::abs(eps * half) < 0.5) {
    const Complex c =
        (std::exp(i * eps * mid - s * mid) + std::exp(-i * eps * mid - s * mid)) / 2.0;
    return c * Sinc(eps * half) * std::exp(-s * half);
  }
  const auto scaledSin = [&](double x) {
    return (std::exp(i * eps * x - s * hi) - std::exp(-i * eps * x - s * hi)) / (2.0 * i);
  };
  return (scaledSin(hi) - scaledSin(lo)) / (2.0 * eps * half);
}

struct Geometry {
  double wellMid, wellHalf, piezometerMid, piezometerHalf;
};

// A_w A_p / N for the eigenvalue eps.
Complex ModeWeight(Complex eps, const Geometry& g) {
  const double s = std::abs(eps.imag());
  if (s < ScaleAbove) {
    const Complex norm = 0.5 + 0.5 * Sinc(2.0 * eps);
    return ScreenAverage(eps, g.wellMid, g.wellHalf) *
           ScreenAverage(eps, g.piezometerMid, g.piezometerHalf) / norm;
  }
  const Complex i(0, 1);
  const Complex norm = std::exp(-2 * s) / 2.0 +
                       (std::exp(2.0 * i * eps - 2 * s) - std::exp(-2.0 * i * eps - 2 * s)) /
                           (2.0 * i) / (4.0 * eps);
  const double excess = g.wellMid + g.wellHalf + g.piezometerMid + g.piezometerHalf - 2;  // <= 0
  return ScaledScreenAverage(eps, g.wellMid, g.wellHalf, s) *
         ScaledScreenAverage(eps, g.piezometerMid, g.piezometerHalf, s) / norm *
         std::exp(s * excess);
}

// The inverse transform along a line Re p = gamma > 0, by the quotient-difference
// acceleration of the Fourier series of de Hoog, Knight and Stokes (1982, SIAM J. Sci.
// Stat. Comput. 3(3), 357-366, eqs. 19 to 23) with half period tau. The Talbot contour
// would take p, and so W, to the left of the imaginary axis, where the roots of eps tan
// eps = W change places between the strips; on this line W stays to the right, where
// each strip holds one. One line serves every time below 2 tau: its transforms and the
// continued fraction's coefficients do not depend on t, only the fraction's argument
// e^(i pi t / tau) and the factor e^(gamma t) / tau do. With 2 Terms + 1 = 41 transforms
// and e^(-2 gamma tau) = 1e-13, the inverse stays within 5e-9 of one with more terms for
// tau / 2^2.5 <= t <= tau / 2, the range a rung of the ladder below serves (the error
// grows as e^(gamma t) amplifies the transforms' rounding above it, and the series
// converges too slowly for the terms below it). 16 terms would leave 1e-8, but the steps
// of that error from one rung to the next show in the drawdown's differences in t.
constexpr int DeHoogTerms = 20;
constexpr int LinePoints = 2 * DeHoogTerms + 1;
constexpr double DeHoogTolerance = 1e-13;

struct DeHoogLine {
  double tau = 0, gamma = 0;
  bool zero = false;    // a transform vanished: the inverse is 0
  bool failed = false;  // a transform was not finite, or the table broke down
  Complex d[LinePoints];
};

// The continued fraction's coefficients d from the transforms a[k] at gamma + i k pi / tau.
DeHoogLine MakeLine(const Complex (&transforms)[LinePoints], double tau, double gamma) {
  constexpr int M = DeHoogTerms;
  DeHoogLine line;
  line.tau = tau;
  line.gamma = gamma;
  Complex a[LinePoints];
  for (int k = 0; k < LinePoints; ++k) {
    a[k] = transforms[k];
    if (!std::isfinite(a[k].real()) || !std::isfinite(a[k].imag())) {
      line.failed = true;
      return line;
    }
  }
  a[0] /= 2.0;
  // The quotient-difference table, column by column: q[i] holds q_r^(i), e[i] e_r^(i).
  Complex q[LinePoints], e[LinePoints];
  for (int i = 0; i < 2 * M; ++i) {
    if (a[i] == 0.0) {
      line.zero = true;
      return line;
    }
    q[i] = SafeDivide(a[i + 1], a[i]);
    e[i] = 0.0;
  }
  line.d[0] = a[0];
  line.d[1] = -q[0];
  for (int r = 1; r <= M; ++r) {
    const int rows = 2 * M - 2 * r + 1;
    for (int i = 0; i < rows; ++i) e[i] = q[i + 1] - q[i] + e[i + 1];
    line.d[2 * r] = -e[0];
    if (r == M) break;
    for (int i = 0; i < rows - 1; ++i) {
      if (e[i] == 0.0) {
        line.failed = true;
        return line;
      }
      q[i] = SafeDivide(q[i + 1] * e[i + 1], e[i]);
    }
    line.d[2 * r + 1] = -q[0];
  }
  return line;
}

double InverseOnLine(const DeHoogLine& line, double t) {
  if (line.failed) return NaN;
  if (line.zero) return 0;
  const Complex z = std::exp(Complex(0, Pi * t / line.tau));
  Complex A0 = 0.0, B0 = 1.0, A1 = line.d[0], B1 = 1.0;
  for (int n = 1; n < LinePoints; ++n) {
    const Complex A2 = A1 + line.d[n] * z * A0, B2 = B1 + line.d[n] * z * B0;
    A0 = A1;
    B0 = B1;
    A1 = A2;
    B1 = B2;
    // Rescaled, the recurrence's values grow without bound.
    const double size2 = std::norm(B1);
    if (size2 > 1e200 || (size2 < 1e-200 && size2 > 0)) {
      const double scale = std::sqrt(size2);
      A0 /= scale;
      B0 /= scale;
      A1 /= scale;
      B1 /= scale;
    }
  }
  const double f = std::exp(line.gamma * t) / line.tau * SafeDivide(A1, B1).real();
  return std::isfinite(f) ? f : NaN;
}

// The lines' ladder: half periods tau_k = 2^(1.5 k) in ts, a time taken on the lowest
// rung with ts <= tau / 2, so that ts / tau lies in (2^-2.5, 2^-1].
constexpr double RungOctaves = 1.5;

struct Rung {
  int index = 0;
  double tau = 0;
};

// NaN tau where ts is too large for a rung above it.
Rung RungOf(double ts) {
  // ts > 0 and finite: log2 lies in -1075 .. 1024, a safe int.
  const int index = static_cast<int>(std::ceil((std::log2(ts) + 1) / RungOctaves));
  const double tau = std::exp2(RungOctaves * index);
  return {index, std::isfinite(tau) ? tau : NaN};
}

// The lines of the drawdown and of its derivative for one (groups, rung), kept for the
// calls to come. Every caller asks for one time at a time, and a curve or a fit asks
// for many times of the same aquifer and piezometer in a row: a rung's 41 transforms
// then serve all the times it takes instead of 41 new ones each. The memo holds only
// values that are a function of its key (the groups and the rung, all the transform
// depends on), so that the result is the same whatever it holds: the functions stay
// pure. Each thread has its own.
struct LineMemoEntry {
  bool used = false;
  UnconfinedGroups groups;
  int rung = 0;
  DeHoogLine drawdown, derivative;
};
constexpr int MemoEntries = 16;
struct LineMemo {
  LineMemoEntry entries[MemoEntries];
  int next = 0;
};
thread_local LineMemo Memo;

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameGroups(const UnconfinedGroups& a, const UnconfinedGroups& b) {
  return SameBits(a.sigma, b.sigma) && SameBits(a.beta, b.beta) && SameBits(a.alphaD, b.alphaD) &&
         SameBits(a.wellTop, b.wellTop) && SameBits(a.wellBottom, b.wellBottom) &&
         SameBits(a.piezometerTop, b.piezometerTop) &&
         SameBits(a.piezometerBottom, b.piezometerBottom);
}

// The roots eps_n = n pi + delta_n of one transform on a line and their slopes d delta /
// dW, the start of the next transform's: the nodes of a line lie close in p, and W with
// them (for Moench's drainage W tends to a constant along the line), so that one Newton
// step from there settles where the asymptotic starts take two or three.
constexpr int HintModes = 64;
struct RootHints {
  int count = 0;  // modes 0 to count - 1 held
  Complex W = 0.0;
  Complex delta[HintModes], slope[HintModes];
};

Complex TransformOnLine(const UnconfinedGroups& g, Complex p, RootHints* hints);

const LineMemoEntry& LinesOf(const UnconfinedGroups& g, const Rung& rung) {
  for (const LineMemoEntry& entry : Memo.entries)
    if (entry.used && entry.rung == rung.index && SameGroups(entry.groups, g)) return entry;
  LineMemoEntry& entry = Memo.entries[Memo.next];
  Memo.next = (Memo.next + 1) % MemoEntries;
  const double tau = rung.tau;
  const double gamma = -std::log(DeHoogTolerance) / (2 * tau);
  Complex transforms[LinePoints], derivatives[LinePoints];
  RootHints hints;
  for (int k = 0; k < LinePoints; ++k) {
    const Complex p(gamma, k * Pi / tau);
    transforms[k] = TransformOnLine(g, p, &hints);
    derivatives[k] = p * transforms[k];
  }
  entry.used = true;
  entry.groups = g;
  entry.rung = rung.index;
  entry.drawdown = MakeLine(transforms, tau, gamma);
  entry.derivative = MakeLine(derivatives, tau, gamma);
  return entry;
}

// L^-1{F}(ts) (derivative false) or L^-1{p F}(ts) (true) for F the transform of g.
double InverseAt(const UnconfinedGroups& g, double ts, bool derivative) {
  const Rung rung = RungOf(ts);
  if (!std::isfinite(rung.tau)) return NaN;
  const LineMemoEntry& lines = LinesOf(g, rung);
  return InverseOnLine(derivative ? lines.derivative : lines.drawdown, ts);
}

// The average of cos(eps x) over mid - half .. mid + half (cos(eps mid) at a point) for
// |Im eps| below ScaleAbove, from one real sine and cosine and one exponential each for
// eps mid and eps half (ComplexSinCos) instead of the library's complex sin and cos.
inline Complex LineScreenAverage(Complex eps, double mid, double half) {
  const Complex c = ComplexSinCos(eps * mid).cos;
  if (half == 0) return c;
  const Complex z = eps * half;
  if (std::norm(z) < 1e-8) return c * (1.0 - z * z / 6.0);
  return c * Divide(ComplexSinCos(z).sin, z);
}

// The same from the ends: (sin(eps hi) - sin(eps lo)) / (eps (hi - lo)), with sin eps
// and cos eps at the root given (top, the heights hi = 1 - top and lo = 1 - bottom as
// fractions of b): an end at the water table (x = 1) or at the base (x = 0) then takes
// no sine, a point there no cosine. Where eps (hi - lo) is small the difference would
// lose digits: the product form serves.
inline Complex LineScreenAverage(Complex eps, double top, double bottom, const SinCos& atTop,
                                 double mid, double half) {
  const auto sine = [&](double x) {
    if (x == 1) return atTop.sin;
    if (x == 0) return Complex(0.0);
    return ComplexSinCos(eps * x).sin;
  };
  if (top == bottom) {
    const double x = 1 - top;
    if (x == 1) return atTop.cos;
    if (x == 0) return Complex(1.0);
    return ComplexSinCos(eps * x).cos;
  }
  const Complex z = eps * (bottom - top);
  if (std::norm(z) < 0.25) return LineScreenAverage(eps, mid, half);
  return Divide(sine(1 - top) - sine(1 - bottom), z);
}

// A mode's weight A_w A_p / N and its norm N.
struct ModeFactors {
  Complex weight, norm;
};

// The weights of the roots eps_n = n pi of W = 0 (no water-table yield: Hantush's terms)
// depend on the screens alone, not on p or beta: each thread keeps those of the last
// screens, so that every transform of a curve or a fit takes them from here. A function
// of the screens and n only, as the lines' memo is.
struct FixedWeights {
  bool used = false;
  Geometry geometry{};
  int count = 0;
  double weights[MostModes] = {};
};
thread_local FixedWeights Fixed;

double RealSinc(double x) { return std::fabs(x) < 1e-4 ? 1 - x * x / 6 : std::sin(x) / x; }

double FixedWeight(int n, const Geometry& g) {
  const auto same = [](const Geometry& a, const Geometry& b) {
    return SameBits(a.wellMid, b.wellMid) && SameBits(a.wellHalf, b.wellHalf) &&
           SameBits(a.piezometerMid, b.piezometerMid) &&
           SameBits(a.piezometerHalf, b.piezometerHalf);
  };
  if (!Fixed.used || !same(Fixed.geometry, g)) {
    Fixed.used = true;
    Fixed.geometry = g;
    Fixed.count = 0;
  }
  while (Fixed.count <= n) {
    const int k = Fixed.count;
    const double eps = k * Pi;
    // N = 1/2 + sin(2 eps) / (4 eps): 1 for eps = 0, 1/2 at the other multiples of pi.
    const double norm = k == 0 ? 1 : 0.5;
    Fixed.weights[k] = std::cos(eps * g.wellMid) * RealSinc(eps * g.wellHalf) *
                       std::cos(eps * g.piezometerMid) * RealSinc(eps * g.piezometerHalf) / norm;
    ++Fixed.count;
  }
  return Fixed.weights[n];
}

// The factors of a root of eps tan eps = W found on the inversion's line (|Im eps| below
// ScaleAbove). There sin(2 eps) = 2 tan eps / (1 + tan^2 eps) = 2 W eps / (eps^2 + W^2),
// so that N = (eps^2 + W^2 + W) / (2 (eps^2 + W^2)), with no sine or cosine.
// sc: sin eps and cos eps.
ModeFactors LineModeFactors(int n, Complex eps, Complex W, const UnconfinedGroups& groups,
                            const Geometry& g, const SinCos& sc) {
  if (W == 0.0) {
    const double norm = n == 0 ? 1 : 0.5;
    return {FixedWeight(n, g), norm};
  }
  const Complex eps2 = eps * eps;
  const Complex sum = eps2 + W * W;
  const Complex norm = Divide(sum + W, 2.0 * sum);
  const Complex averages =
      LineScreenAverage(eps, groups.wellTop, groups.wellBottom, sc, g.wellMid, g.wellHalf) *
      LineScreenAverage(eps, groups.piezometerTop, groups.piezometerBottom, sc, g.piezometerMid,
                        g.piezometerHalf);
  return {Divide(averages, norm), norm};
}

bool ScreenFractionsValid(double top, double bottom) {
  return top >= 0 && bottom <= 1 && top <= bottom;
}

bool GroupsValid(const UnconfinedGroups& g) {
  return g.sigma > 0 && g.beta > 0 && std::isfinite(g.beta) && g.alphaD >= 0 &&
         ScreenFractionsValid(g.wellTop, g.wellBottom) && g.wellTop < g.wellBottom &&
         ScreenFractionsValid(g.piezometerTop, g.piezometerBottom);
}

}  // namespace

Complex WaterTableEigenvalue(int n, Complex W) {
  if (n <= 0) {
    Complex eps = FirstRoot(W);
    if (eps.real() < 0) eps = -eps;
    // The roots n >= 1 are those the arctangent gives, one in each strip. For W left of
    // the imaginary axis the root continued from 0 may have become one of them; the root
    // left over is then another one of some strip (far off the axis for a large W, near
    // eps = -iW, where tan eps -> i). Newton's method on f deflated by the arctangent's
    // roots nearby finds it without falling back onto them.
    const int strip = static_cast<int>(std::lround(std::min(eps.real() / Pi, 1e6)));
    const bool finite = std::isfinite(eps.real()) && std::isfinite(eps.imag());
    const auto taken = [&](int k) {
      return k >= 1 && std::abs(eps - ArctangentRoot(k, W)) <= 1e-6 * (1 + std::abs(eps));
    };
    if (!finite || taken(strip) || taken(1)) {
      const Complex i(0, 1);
      eps = DeflatedRoot(W.imag() >= 0 ? -i * W : i * W, W);
      if (eps.real() < 0) eps = -eps;
    }
    return eps;
  }
  return ArctangentRoot(n, W);
}

UnconfinedGroups MakeUnconfinedGroups(const UnconfinedAquifer& a, double r) {
  UnconfinedGroups g;
  const bool valid = a.T > 0 && a.S > 0 && a.Sy >= 0 && a.Kd > 0 && a.b > 0 && r > 0 &&
                     std::isfinite(a.T) && std::isfinite(a.S) && std::isfinite(a.Sy) &&
                     std::isfinite(a.Kd) && std::isfinite(a.b) && std::isfinite(r) && a.alpha >= 0;
  if (!valid) return {NaN, NaN, NaN, NaN, NaN, NaN, NaN};
  g.sigma = a.Sy > 0 ? a.S / a.Sy : std::numeric_limits<double>::infinity();
  g.beta = (r / a.b) * (r / a.b) * a.Kd;
  g.alphaD = std::isinf(a.alpha) ? a.alpha : a.alpha * a.S * r * r / a.T;
  g.wellTop = a.well.top / a.b;
  g.wellBottom = a.well.bottom / a.b;
  g.piezometerTop = a.piezometer.top / a.b;
  g.piezometerBottom = a.piezometer.bottom / a.b;
  if (!GroupsValid(g)) return {NaN, NaN, NaN, NaN, NaN, NaN, NaN};
  return g;
}

Complex UnconfinedTransform(const UnconfinedGroups& g, Complex p) {
  return TransformOnLine(g, p, nullptr);
}

namespace {

Complex TransformOnLine(const UnconfinedGroups& g, Complex p, RootHints* hints) {
  if (!GroupsValid(g)) return {NaN, NaN};
  // The water table's coefficient: eps tan eps = W (Moench's condition in the Laplace
  // domain; alphaD infinite is Neuman's, zero or Sy = 0 a no-flow top).
  Complex W = 0.0;
  if (std::isfinite(g.sigma) && g.alphaD > 0) {
    W = p / (g.sigma * g.beta);
    if (std::isfinite(g.alphaD)) W *= g.alphaD / (p + g.alphaD);
  }
  // Heights above the base, as fractions of b.
  const Geometry geometry{1 - (g.wellTop + g.wellBottom) / 2, (g.wellBottom - g.wellTop) / 2,
                          1 - (g.piezometerTop + g.piezometerBottom) / 2,
                          (g.piezometerBottom - g.piezometerTop) / 2};
  const bool full =
      g.wellTop == 0 && g.wellBottom == 1 && g.piezometerTop == 0 && g.piezometerBottom == 1;
  // Right of the imaginary axis W stays right of it (Moench's factor alphaD / (p + alphaD)
  // too), where the roots have the cheaper form of LineRoot.
  const bool right = W.real() >= 0;
  // The roots kept for the next transform: those of modes 0 to found - 1, at W.
  int found = 0, available = 0;
  // Neuman's W grows with p along the line, |W| >> n pi for the most part, where the
  // asymptotic start is as close as the hint: hints for Moench's drainage only.
  if (W == 0.0 || !std::isfinite(g.alphaD)) hints = nullptr;
  if (hints != nullptr) {
    available = hints->count;
    hints->count = 0;
  }
  Complex sum = 0.0;
  int small = 0;
  double lastSize = 0, lastQ = 0;
  double lastBound = -1;  // the last squared bound of a partial screen's term; -1: none
  for (int n = 0; n < MostModes; ++n) {
    Complex delta;
    SinCos ends;  // of delta
    bool fast = false;
    if (right) {
      Complex slope;
      Complex* const slopeOut = hints != nullptr && n < HintModes ? &slope : nullptr;
      // From the root of the transform before on the line, moved along the tangent, where
      // there is one; a hint that does not settle in a few steps is left for the
      // asymptotic start.
      for (int start = slopeOut != nullptr && n < available ? 0 : 1; start < 2 && !fast; ++start) {
        delta = start == 0 ? hints->delta[n] + (W - hints->W) * hints->slope[n] : LineStart(n, W);
        fast = LineRoot(n, W, delta, ends, start == 0 ? 4 : 20, slopeOut);
      }
      if (fast && slopeOut != nullptr && n == found) {
        hints->delta[n] = delta;
        hints->slope[n] = slope;
        ++found;
      }
    }
    const Complex eps = fast ? n * Pi + delta : WaterTableEigenvalue(n, W);
    const Complex q = RightSqrt(g.beta * eps * eps + p);
    Complex weight, norm = NaN;
    if (full && fast) {
      // Over the whole thickness both averages are sin(eps)/eps and the norm 1/2 + sin eps
      // cos eps / (2 eps); with tan eps = W / eps, sin^2 eps = W^2 / (eps^2 + W^2) and
      // sin eps cos eps = W eps / (eps^2 + W^2), so that the weight is
      // 2 W^2 / (eps^2 (eps^2 + W^2 + W)), with no sine or cosine.
      const Complex eps2 = eps * eps;
      weight = eps == 0.0 ? Complex(1.0) : Divide(2.0 * W * W, eps2 * (eps2 + W * W + W));
    } else if (full && std::abs(eps.imag()) < ScaleAbove) {
      const Complex sine = std::sin(eps), cosine = std::cos(eps);
      const Complex average = eps == 0.0 ? Complex(1.0) : sine / eps;
      const Complex norm = eps == 0.0 ? Complex(1.0) : 0.5 + sine * cosine / (2.0 * eps);
      weight = average * average / norm;
    } else if (fast && std::abs(eps.imag()) < ScaleAbove) {
      // sin eps = (-1)^n sin delta, cos eps = (-1)^n cos delta.
      const double sign = n % 2 == 0 ? 1 : -1;
      const ModeFactors factors =
          LineModeFactors(n, eps, W, g, geometry, {sign * ends.sin, sign * ends.cos});
      weight = factors.weight;
      norm = factors.norm;
    } else {
      weight = ModeWeight(eps, geometry);
    }
    const Complex k0 = ModeK0(
        q, n == 0 ? std::numeric_limits<double>::infinity() : std::norm(weight) / std::norm(sum));
    const Complex term = weight * k0;
    if (!std::isfinite(term.real()) || !std::isfinite(term.imag())) return {NaN, NaN};
    sum += term;
    if (n == 0) {
      lastSize = std::norm(term);
      lastQ = q.real();
      continue;
    }
    // A bound of the terms to come: |cos| <= cosh(Im), |sinc(z)| <= 1.2 min(1, 1/|z|)
    // for the screens' averages, over the norm, times a K0 that falls from here on.
    const double s = std::abs(eps.imag());
    if (s > ScaleAbove) {
      lastBound = -1;
      continue;
    }
    // Screens over the whole thickness: the term itself, sin(eps)/eps being W cos(eps) /
    // eps^2 and K0 falling from here on, so that the terms fall as n^-4 e^(-n pi sqrt beta).
    // The weights fall as n^-4 and K0(q_n) by e^-(q_n - q_(n-1)), a step that grows with n
    // (q_n^2 = beta eps_n^2 + p, eps_n ~ n pi): the larger of that factor and of the last
    // two terms' ratio, r, bounds the ratios to come, and the rest by term r / (1 - r).
    if (full) {
      // Squared moduli: hypot's care about overflow is not needed here, and costs.
      const double size = std::norm(term);
      if (size < lastSize) {
        const double ratio = std::max(std::sqrt(size / lastSize), std::exp(lastQ - q.real()));
        const double tail = ratio / (1 - ratio);
        if (ratio < 1 && size * tail * tail <= ModeTolerance * ModeTolerance * std::norm(sum))
          break;
      }
      lastSize = size;
      lastQ = q.real();
      continue;
    }
    // In squared moduli (no hypot), the norm as the weight took it where it could.
    if (!std::isfinite(norm.real())) norm = 0.5 + 0.5 * Sinc(2.0 * eps);
    const double absEps = std::sqrt(std::norm(eps));
    // cosh^2 s = (1 + cosh 2s) / 2 and |sin z|^2 + |cos z|^2 = cosh(2 Im z): from the
    // root's sine and cosine where it has them.
    const double growth2 =
        fast ? (1 + std::norm(ends.sin) + std::norm(ends.cos)) / 2 : std::cosh(s) * std::cosh(s);
    const double envelope = growth2 * std::min(1.2, 1 / (absEps * geometry.wellHalf)) *
                            std::min(1.2, 1 / (absEps * geometry.piezometerHalf));
    const double bound2 = std::norm(k0) * envelope * envelope / std::norm(norm);
    const double tolerance2 = ModeTolerance * ModeTolerance * std::norm(sum);
    small = bound2 <= tolerance2 ? small + 1 : 0;
    if (small >= 2) break;
    // Or the bounds of all the terms to come, as for whole screens: the envelope does not
    // grow and K0 falls by e^-(q_n - q_(n-1)) and faster, so that the larger of that
    // factor and of the last two bounds' ratio bounds the ratios to come.
    // The test holds for the larger ratio only if it holds for the bounds' own: the
    // exponential only then.
    if (lastBound > 0 && bound2 < lastBound) {
      const auto within = [&](double ratio) {
        const double tail = ratio / (1 - ratio);
        return ratio < 1 && bound2 * tail * tail <= tolerance2;
      };
      const double ratio = std::sqrt(bound2 / lastBound);
      if (within(ratio) && within(std::max(ratio, std::exp(lastQ - q.real())))) break;
    }
    lastBound = bound2;
    lastQ = q.real();
  }
  if (hints != nullptr) {
    hints->count = found;
    hints->W = W;
  }
  return 2.0 * sum / p;
}

}  // namespace

namespace {
// Ahead of the pressure front: for u = 1 / (4 ts) above 1000 the drawdown is below e^-1000 of
// Q / (4 pi T) times any factor the screens bring, zero in double. Every transform of such a
// time underflows, and its mode sum would run to the cap for nothing (seconds for a curve
// against distance out to 1e300 m).
constexpr double EarliestTs = 1.0 / 4000;
}  // namespace

double UnconfinedWellFunction(const UnconfinedGroups& g, double ts) {
  if (!GroupsValid(g) || !(ts > 0) || !std::isfinite(ts)) return NaN;
  if (ts < EarliestTs) return 0.0;
  return InverseAt(g, ts, false);
}

double UnconfinedDrawdown(const UnconfinedAquifer& a, double r, double t, double Q) {
  const UnconfinedGroups g = MakeUnconfinedGroups(a, r);
  if (!GroupsValid(g) || !(t > 0) || !std::isfinite(t) || !std::isfinite(Q)) return NaN;
  const double ts = a.T * t / (a.S * r * r);
  return Q / (FourPi * a.T) * UnconfinedWellFunction(g, ts);
}

double UnconfinedLogTimeDerivative(const UnconfinedAquifer& a, double r, double t, double Q) {
  const UnconfinedGroups g = MakeUnconfinedGroups(a, r);
  if (!GroupsValid(g) || !(t > 0) || !std::isfinite(t) || !std::isfinite(Q)) return NaN;
  const double ts = a.T * t / (a.S * r * r);
  if (!(ts > 0) || !std::isfinite(ts)) return NaN;
  if (ts < EarliestTs) return 0.0;
  const double dsD = InverseAt(g, ts, true);
  return Q / (FourPi * a.T) * ts * dsD;
}

Complex UnconfinedDrawdownTransform(const UnconfinedAquifer& a, double r, double Q, Complex p) {
  const UnconfinedGroups g = MakeUnconfinedGroups(a, r);
  if (!GroupsValid(g) || !std::isfinite(Q)) return {NaN, NaN};
  // With ts = t T / (S r^2) the transform in t is S r^2 / T times that in ts at
  // p S r^2 / T.
  const double scale = a.S * r * r / a.T;
  if (!(scale > 0) || !std::isfinite(scale)) return {NaN, NaN};
  return Q / (FourPi * a.T) * scale * UnconfinedTransform(g, p * scale);
}

}  // namespace kelmo::solutions
