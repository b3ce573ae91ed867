// Strip and semibounded-strip aquifers by the method of images (Ferris et al.).
// Image n on one side lies n*Width across the strip, d_n = sqrt((n*Width)^2 + r^2) from the
// point; the other side mirrors it, so one side is summed and doubled. Barrier strip: every
// image pumps Q. Semibounded strip: image n pumps Q*c^n, c = (1 - T2/T)/(T2/T + 1), carried
// from image to image by one multiplication.
//
// Stopping rule, tested after each term is added: |sum|/10000 > |term| or 0.0001 > |term|.
// W(u) is exactly 0 above u = 80, so with positive S, T and t the series ends at the latest
// at the first image with d_n^2*S/(4*T*t) > 80. Two further bounds keep every input finite
// in time: a term or a sum that is not finite ends the series with the finite sum reached
// so far (a NaN term would never satisfy the rule, an infinite sum would never leave it),
// and the series ends after 32767 images, the range of a 16-bit signed image counter,
// again keeping its sum. Only parameters far outside hydraulic use reach either bound
// (S = 0 already ends near 10000 images); stopping with the partial sum keeps the curve
// continuous rather than losing the point.
// T = 0 or t = 0, and T2 = -T for the semibounded strip, give NaN ("no drawdown").
//
// Rows that cannot stop in time. With T2 >> T the coefficient c is close to -1: the terms
// alternate and shrink by a factor |c| per image, so the rule (one term below 1/10000 of
// the sum) needs far more than 32767 images, tens of millions at T2 = 1e7 T. Whether a
// row is one of them is known from its first and its last admissible term alone: with
// |term| not growing along the row (|c| <= 1, W decreasing), every partial sum of an
// alternating row lies within |term_1| of zero, so a row whose term 32767 still exceeds
// both 0.0001 m and |term_1|/10000 (with a margin of 1e-3 for rounding) meets neither
// test anywhere within the bound. Such a row is summed whole, to convergence, by Boole's
// formula for alternating sums (AlternatingImageSum): some 70 terms and a few truncated
// Taylor series in place of 32767 terms, and the value the row tends to rather than its
// partial sum at an arbitrary image. A row that reaches the bound all the same (the
// margins above are conservative) has the remainder after image 32767 added the same way.
// Rows with 0 < c <= 1 need no such help: their terms do not grow and their sum grows by
// at least the current term per image, so the relative test ends them within about
// 10000 images.
//
// Boole's formula needs a smooth term; W(u) is two different approximations below and
// above u = 1 (with a small step between them), a constant for u <= 0 and 0 above 80, and
// u_n grows with n, so the row is cut into the stretches of images that share one
// branch, found with u computed exactly as the term computes it. The formula is applied
// at the start of each stretch and past its end; where it does not hold at the start
// (the logarithm of 5.1.53 bends fast near the first images when r is small against
// Width), the first 8, 64, then 256 images are added one by one and it is tried again.

#include "solutions/StripDrawdown.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "solutions/AlternatingSeries.h"
#include "solutions/SemiboundedDrawdown.h"
#include "solutions/TheisDrawdown.h"
#include "special/TheisWellFunction.h"

namespace kelmo::solutions {

namespace {

// The coefficients of special/TheisWellFunction.cpp (A&S 5.1.53 and 5.1.54), for the
// Taylor series of each branch; tests/solutions/StripTest.cpp holds the branches to the
// well function itself.
constexpr double A0 = -0.57721566, A1 = 0.99999193, A2 = -0.24991055, A3 = 0.05519968,
                 A4 = -0.00976004, A5 = 0.00107857;
constexpr double N1 = 2.334733, N0 = 0.250621, D1 = 3.330657, D0 = 1.681534;

// How many images of a stretch are added one by one before Boole's formula is tried
// (again); where it still fails after the last, the sum cannot be formed.
constexpr double DirectImages[] = {0, 8, 64, 256};

// Largest image index of a stretch; a branch that lasts beyond it lasts for ever.
constexpr double LastIndex = 9007199254740992.0;  // 2^53

// The branch of W(u) that u falls in, as TheisWellFunction chooses it.
enum class Branch { Clamped, Small, Large, Zero };

Branch BranchOf(double u) {
  if (!(u > 0.0)) return Branch::Clamped;
  if (u > 80.0) return Branch::Zero;
  return u < 1.0 ? Branch::Small : Branch::Large;
}

// One side's image row of a strip: image n at distance sqrt((n Width)^2 + r^2), discharge
// Q c^n.
struct ImageRow {
  double r, S, T, t, Q, Width, c;

  // u of image n, formed as the term forms it.
  double U(double n) const {
    const double across = n * Width;
    const double distance = std::sqrt(across * across + r * r);
    return (distance * distance * S) / (4.0 * T * t);
  }
  double Term(double n) const {
    const double across = n * Width;
    const double distance = std::sqrt(across * across + r * r);
    return TheisDrawdown(distance, S, T, t, Q * std::pow(c, n));
  }
  // The first image after `from` whose u lies in another branch, or infinity: where
  // beta ((n Width)^2 + r^2) reaches the branch's upper end, then moved to the exact
  // crossing of u as U forms it (u grows with n, so the crossing is one index).
  double StretchEnd(double from) const {
    const Branch branch = BranchOf(U(from));
    const double beta = S / (4.0 * T * t);
    if (branch == Branch::Clamped || branch == Branch::Zero || !(beta > 0.0) || Width == 0.0)
      return std::numeric_limits<double>::infinity();
    const double upper = branch == Branch::Small ? 1.0 : 80.0;
    const double across = std::sqrt(std::fmax(0.0, upper / beta - r * r)) / std::fabs(Width);
    if (!(across < LastIndex)) return std::numeric_limits<double>::infinity();
    double end = std::fmax(from + 1.0, std::ceil(across));
    while (end - 1.0 > from && BranchOf(U(end - 1.0)) != branch) end -= 1.0;
    while (BranchOf(U(end)) == branch) {
      end += 1.0;
      if (end > LastIndex) return std::numeric_limits<double>::infinity();
    }
    return end;
  }
  // Taylor series at image a of |c|^n Q W(u_n)/(4 pi T), W the branch's formula.
  Jet Magnitude(double a, Branch branch) const {
    const double beta = S / (4.0 * T * t), w2 = Width * Width;
    const Jet u = Jet::Quadratic(beta * (a * a * w2 + r * r), beta * 2.0 * a * w2, beta * w2);
    Jet W;
    switch (branch) {
      case Branch::Clamped: W = Jet::Constant(special::TheisWellFunction(0.0)); break;
      case Branch::Small:
        W = -1.0 * Log(u) + (A0 + u * (A1 + u * (A2 + u * (A3 + u * (A4 + A5 * u)))));
        break;
      case Branch::Large:
        W = Reciprocal(u * Exp(u)) * (N0 + u * (N1 + u)) * Reciprocal(D0 + u * (D1 + u));
        break;
      case Branch::Zero: return Jet{};
    }
    const double lnRho = std::log(-c);
    const Jet weight = Exp(Jet::Quadratic(a * lnRho, lnRho, 0.0));
    return (Q / (special::FourPi * T)) * (weight * W);
  }
};

// (-1)^n for a whole number n.
double Parity(double n) { return std::fmod(n, 2.0) == 0.0 ? 1.0 : -1.0; }

}  // namespace

std::optional<double> AlternatingImageSum(double r, double S, double T, double t, double Q,
                                          double Width, double c, double from) {
  if (!(c < 0.0 && c >= -1.0) || !(from >= 1.0)) return std::nullopt;
  const ImageRow row{r, S, T, t, Q, Width, c};
  double sum = 0.0;
  for (double start = std::floor(from);;) {
    if (std::isnan(row.U(start))) return std::nullopt;
    const Branch branch = BranchOf(row.U(start));
    if (branch == Branch::Zero) break;  // W is 0 from here on: u only grows
    const double end = row.StretchEnd(start);
    // Boole's formula from the first image where it holds: the stretch's start, or a
    // few images in, where the logarithm of the small-u branch bends less.
    double n = start;
    std::optional<double> head;
    for (const double direct : DirectImages) {
      for (; n < end && n < start + direct; ++n) sum += row.Term(n);
      if (n >= end) break;
      head = AlternatingSum(row.Magnitude(n, branch));
      if (head) break;
    }
    if (n < end) {
      // Boole's formula over images n to end - 1: the alternating sum from n on, less
      // the one from end on (the branch's formula continued past its stretch).
      if (!head) return std::nullopt;
      sum += Parity(n) * *head;
      if (std::isfinite(end)) {
        const std::optional<double> past = AlternatingSum(row.Magnitude(end, branch));
        if (!past) return std::nullopt;
        sum -= Parity(end) * *past;
      } else if (c == -1.0) {
        return std::nullopt;  // equal terms of alternating sign for ever: no limit
      }
    }
    if (!std::isfinite(end)) break;
    start = end;
  }
  if (!std::isfinite(sum)) return std::nullopt;
  return sum;
}

ImageSeries StripImageSum(double r, double S, double T, double t, double Q, double Width, double T2,
                          model::SolutionType solution, const ImageProgress& progress) {
  return ImageSumUpTo(r, S, T, t, Q, Width, T2, solution, progress, MaxStripImages);
}

ImageSeries ImageSumUpTo(double r, double S, double T, double t, double Q, double Width, double T2,
                         model::SolutionType solution, const ImageProgress& progress, int most) {
  ImageSeries series;
  double imageDischarge = Q;
  for (int n = 1;; ++n) {
    const double across = n * Width;
    const double distance = std::sqrt(across * across + r * r);
    double term;
    if (solution == model::SemiboundedStrip) {
      imageDischarge = ImageDischarge(imageDischarge, T, T2);
      term = TheisDrawdown(distance, S, T, t, imageDischarge);
    } else {
      term = TheisDrawdown(distance, S, T, t, Q);
    }
    if (!std::isfinite(term)) break;
    const double sum = series.Sum + term;
    if (!std::isfinite(sum)) break;
    series.Sum = sum;
    series.Images = n;
    if (n % 500 == 0 && progress) progress(n);
    if (std::fabs(series.Sum) / 10000.0 > std::fabs(term) || 0.0001 > std::fabs(term)) {
      series.Stopped = true;
      break;
    }
    if (n >= most) break;
  }
  return series;
}

double StripDrawdown(double r, double S, double T, double t, double Q, double Width, double T2,
                     model::SolutionType solution, const ImageProgress& progress) {
  constexpr double NoDrawdown = std::numeric_limits<double>::quiet_NaN();
  if (T == 0.0 || t == 0.0) return NoDrawdown;
  if (solution == model::SemiboundedStrip && !HasImageCoefficient(T, T2)) return NoDrawdown;
  const double wellDrawdown = TheisDrawdown(r, S, T, t, Q);
  const double c = solution == model::SemiboundedStrip ? ImageDischarge(1.0, T, T2) : 1.0;
  if (c < 0.0 && c >= -1.0 && !CanStopWithinBound(r, S, T, t, Q, Width, c)) {
    if (const auto whole = AlternatingImageSum(r, S, T, t, Q, Width, c, 1.0))
      return wellDrawdown + 2.0 * *whole;
  }
  const ImageSeries images = StripImageSum(r, S, T, t, Q, Width, T2, solution, progress);
  double sum = images.Sum;
  if (!images.Stopped && images.Images == MaxStripImages) {
    if (const auto rest = AlternatingImageSum(r, S, T, t, Q, Width, c, MaxStripImages + 1.0))
      sum += *rest;
  }
  return wellDrawdown + 2.0 * sum;
}

double ConvergedStripDrawdown(double r, double S, double T, double t, double Q, double Width,
                              double T2, model::SolutionType solution,
                              const ImageProgress& progress) {
  if (T == 0.0 || t == 0.0) return std::numeric_limits<double>::quiet_NaN();
  const double c = solution == model::SemiboundedStrip ? ImageDischarge(1.0, T, T2) : 1.0;
  if (c < 0.0 && c >= -1.0 && HasImageCoefficient(T, T2)) {
    const ImageSeries head =
        ImageSumUpTo(r, S, T, t, Q, Width, T2, solution, progress, ConvergedAfter);
    // As StripDrawdown would sum it: the row ended within the images summed.
    if (head.Stopped || head.Images < ConvergedAfter)
      return TheisDrawdown(r, S, T, t, Q) + 2.0 * head.Sum;
    if (const auto rest = AlternatingImageSum(r, S, T, t, Q, Width, c, ConvergedAfter + 1.0))
      return TheisDrawdown(r, S, T, t, Q) + 2.0 * (head.Sum + *rest);
  }
  return StripDrawdown(r, S, T, t, Q, Width, T2, solution, progress);
}

bool CanStopWithinBound(double r, double S, double T, double t, double Q, double Width, double c) {
  if (!(c < 0.0 && c >= -1.0)) return true;
  const ImageRow row{r, S, T, t, Q, Width, c};
  const double first = std::fabs(row.Term(1.0)), last = std::fabs(row.Term(MaxStripImages));
  if (!std::isfinite(first) || !std::isfinite(last)) return true;
  constexpr double Margin = 1e-3;
  const double lastLow = last * (1.0 - Margin);
  return !(lastLow >= 0.0001 && 10000.0 * lastLow >= first * (1.0 + Margin));
}

std::string FormatImageProgress(int images) {
  char line[32];
  std::snprintf(line, sizeof line, "%5d image wells", images);
  return line;
}

}  // namespace kelmo::solutions
