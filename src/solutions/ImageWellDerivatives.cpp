// Parameters (Theis and the single-image solutions). Each well term is c Q W(u) / (4 pi T),
// u = rho^2 S / (4 T t), and dW/du = -e^-u / u (W the exponential integral E1). With
// A = Q / (4 pi T):
//   d/d ln T = -c A W + c A e^-u        d/d ln S = -c A e^-u
//   d/d ln a = -c A e^-u 2 a^2 / (r^2 + a^2)   for the image at rho = 2 sqrt(r^2 + a^2)
// c is 1 for the pumped well; for the image 1 (discharge boundary), -1 (recharge) or
// (1 - k)/(1 + k) with k = T2/T (semibounded), whose dc/d ln T = 2k/(1 + k)^2 and
// dc/d ln T2 = -2k/(1 + k)^2. The c A W terms add up to the drawdown itself, so only
// the semibounded image's A W is evaluated apart.
//
// Time. Every solution but the leaky one is a sum of Theis terms q_k W(u_k)/(4 pi T) with
// u_k = d_k^2 S/(4 T t), and d W(u)/d ln t = -u dW/du = e^-u (W = E1), so the derivative is
// the same sum with W(u_k) replaced by e^-u_k. For the leaky aquifer the same differentiation
// under the Hantush-Jacob integral gives Q/(4 pi T) exp(-u - beta^2/(4u)). These are the
// derivatives of the exact solutions; our well functions approximate those to 2e-7 (W(u),
// u < 1), 5e-5 relative (W(u), u >= 1) and 0.5 % (leaky); their slopes differ from the exact
// ones by up to about 4e-6, 4e-4 and, within each leaky method, 2e-5 (measured); across the
// borders where the leaky function changes method its value steps and its slope is not
// meaningful.
//
// The strips are summed here image by image rather than differenced: the drawdown's image
// series stops once a term falls below 1/10000 of its sum, so the drawdown steps by about
// 2e-4 of itself wherever the image count changes, and a difference quotient across such a
// step is wrong by up to the size of the derivative itself.

#include "solutions/ImageWellDerivatives.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "solutions/AlternatingSeries.h"
#include "solutions/BoundaryDrawdown.h"
#include "solutions/Drawdown.h"
#include "solutions/SemiboundedDrawdown.h"
#include "special/ExactWellFunctions.h"
#include "special/TheisWellFunction.h"

namespace kelmo::solutions {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// q * e^exponent / (4 pi T), formed through logarithms so that neither a large q/T nor a
// small e^exponent leaves the double range on its own.
double ImageTerm(double q, double T, double exponent) {
  if (q == 0.0) return 0.0;
  const double magnitude =
      std::exp(std::log(std::fabs(q)) - std::log(special::FourPi * std::fabs(T)) + exponent);
  return (q < 0.0) != (T < 0.0) ? -magnitude : magnitude;
}

// u = r^2 S/(4 T t), formed as the drawdown code forms it.
double TheisArgument(double r, double S, double T, double t) { return (r * r * S) / (4.0 * T * t); }

// Longest image series the strip derivative sums before it gives up (NaN). The drawdown's own
// series stops at 32767 images with a coarser rule; this one needs about 1.7 times as many
// images for the same time, so it is allowed a margin beyond that.
constexpr int MaxDerivativeImages = 100000;

// Strip derivative relative to Q/(4 pi T): e^-u0 + 2 sum over n of c^n e^-u_n, image n at
// sqrt((n Width)^2 + r^2). Terms shrink in magnitude for |c| <= 1; the series stops once a
// term's share is below 1e-13 of the total (the remaining tail then stays below about 1e-9
// of it, the tail of a Gaussian series being at most n/(2 u_n) terms' worth).
// With -1 <= c < 0 the images from DirectDerivativeImages + 1 on may be summed by Boole's
// formula for alternating series (solutions/AlternatingSeries.h), the term being the smooth
// |c|^n e^-u_n with u_n = beta ((n Width)^2 + r^2): a row with c near -1 (T2 >> T) would
// otherwise need far more images than the bound.
constexpr int DirectDerivativeImages = 64;

std::optional<double> AlternatingBracketTail(double r, double S, double T, double t, double Width,
                                             double c) {
  const double beta = S / (4.0 * T * t), w2 = Width * Width;
  if (!(c < 0.0 && c >= -1.0) || !(beta >= 0.0) || !std::isfinite(beta * w2)) return std::nullopt;
  if (c == -1.0 && beta * w2 == 0.0) return std::nullopt;  // equal terms for ever: no limit
  const double a = DirectDerivativeImages + 1, lnRho = std::log(-c);
  const Jet exponent = Jet::Quadratic(a * lnRho - beta * (a * a * w2 + r * r),
                                      lnRho - beta * 2.0 * a * w2, -beta * w2);
  const std::optional<double> tail = AlternatingSum(Exp(exponent));
  if (!tail) return std::nullopt;
  return (a == 2.0 * std::floor(a / 2.0) ? 1.0 : -1.0) * *tail;
}

double StripBracket(double r, double S, double T, double t, double Width, double c) {
  double total = std::exp(-TheisArgument(r, S, T, t));
  double weight = 1.0;
  for (int n = 1; n <= MaxDerivativeImages; ++n) {
    if (n == DirectDerivativeImages + 1) {
      if (const auto tail = AlternatingBracketTail(r, S, T, t, Width, c))
        return total + 2.0 * *tail;
    }
    weight *= c;
    const double across = n * Width;
    const double distance = std::sqrt(across * across + r * r);
    const double term = 2.0 * weight * std::exp(-TheisArgument(distance, S, T, t));
    if (!std::isfinite(term)) return NaN;
    total += term;
    if (std::fabs(term) <= 1e-13 * std::fabs(total)) return total;
  }
  return NaN;
}

}  // namespace

// The solutions whose every term is one of a pumped well and at most one image.
bool SingleImageSolution(model::SolutionType solution) {
  return solution == model::Theis || solution == model::DischargeBoundary ||
         solution == model::RechargeBoundary || solution == model::Semibounded;
}

namespace slot = model::slot;

namespace {

// The image's discharge as a share c of the well's (Theis has no image: 0) and dc/d ln T,
// which the semibounded aquifer's c = (T - T2)/(T + T2) has.
struct ImageCoefficient {
  double Value = 0.0, ByLnT = 0.0;
};
ImageCoefficient ImageCoefficientOf(model::SolutionType solution, const model::ParamSet& params) {
  const double T = params[slot::Trans];
  switch (solution) {
    case model::DischargeBoundary: return {1.0, 0.0};
    case model::RechargeBoundary: return {-1.0, 0.0};
    case model::Semibounded: {
      const double k = params[slot::TransB] / T;
      return {ImageDischarge(1.0, T, params[slot::TransB]), 2.0 * k / ((1.0 + k) * (1.0 + k))};
    }
    default: return {};
  }
}

// The gradient from the arguments u of the two terms and the image's W(u).
bool GradientFromTerms(model::SolutionType solution, const model::ParamSet& params, double r,
                       double wellU, double imageU, double imageW, double drawdown,
                       std::span<const int> slots, std::span<double> gradient) {
  const double T = params[slot::Trans], Q = params[slot::DischRate];
  const double a = params[slot::BoundDist];
  const double A = Q / (special::FourPi * T);
  const double wellExp = std::exp(-wellU);

  const auto [coefficient, coefficientByLnT] = ImageCoefficientOf(solution, params);
  double imageExp = 0.0, imageByLnA = 0.0, imageTerm = 0.0;  // imageTerm: A W of the image
  if (solution != model::Theis) {
    imageExp = std::exp(-imageU);
    imageByLnA = 2.0 * a * a / (r * r + a * a);
    if (solution == model::Semibounded) imageTerm = A * imageW;
  }
  const double expSum = A * (wellExp + coefficient * imageExp);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    double d = 0.0;
    switch (slots[k]) {
      case slot::Trans: d = -drawdown + expSum + coefficientByLnT * imageTerm; break;
      case slot::Storage: d = -expSum; break;
      case slot::BoundDist:
        if (solution == model::Theis) return false;
        d = -coefficient * A * imageExp * imageByLnA;
        break;
      case slot::TransB:
        if (solution != model::Semibounded) return false;
        d = -coefficientByLnT * imageTerm;
        break;
      default: return false;
    }
    if (!std::isfinite(d)) return false;
    gradient[k] = d;
  }
  return true;
}

}  // namespace

bool ImageWellGradient(model::SolutionType solution, const model::ParamSet& params, double r,
                       double t, double drawdown, std::span<const int> slots,
                       std::span<double> gradient, model::WellFunctions functions) {
  if (!SingleImageSolution(solution) || gradient.size() < slots.size()) return false;
  const double T = params[slot::Trans], S = params[slot::Storage];
  const double wellU = (r * r * S) / (4.0 * T * t);
  double imageU = 0.0, imageW = 0.0;
  if (solution != model::Theis) {
    const double rho = BoundaryImageDistance(r, params[slot::BoundDist]);
    imageU = (rho * rho * S) / (4.0 * T * t);
    if (solution == model::Semibounded)
      imageW = functions == model::WellFunctions::Exact ? special::ExactTheisWellFunction(imageU)
                                                        : special::TheisWellFunction(imageU);
  }
  return GradientFromTerms(solution, params, r, wellU, imageU, imageW, drawdown, slots, gradient);
}

bool SingleImageDrawdown(model::SolutionType solution, const model::ParamSet& params, double r,
                         double t, SingleImagePoint& point, model::WellFunctions functions) {
  const auto W = functions == model::WellFunctions::Exact ? special::ExactTheisWellFunction
                                                          : special::TheisWellFunction;
  if (!SingleImageSolution(solution)) return false;
  const double T = params[slot::Trans], S = params[slot::Storage], Q = params[slot::DischRate];
  point = SingleImagePoint{};
  // The guards and the order of the terms are those of the rows (Q W(u)/(4 pi T) for
  // each term, as TheisDrawdown and ExactTheisDrawdown), so that the drawdown is theirs to
  // the last bit.
  if (T == 0.0 || t == 0.0 ||
      (solution == model::Semibounded && !HasImageCoefficient(T, params[slot::TransB]))) {
    point.Drawdown = NaN;
    return true;
  }
  point.WellU = (r * r * S) / (4.0 * T * t);
  const double well = Q * W(point.WellU) / (special::FourPi * T);
  double s = well;
  if (solution != model::Theis) {
    const double rho = BoundaryImageDistance(r, params[slot::BoundDist]);
    point.ImageU = (rho * rho * S) / (4.0 * T * t);
    point.ImageW = W(point.ImageU);
    const double q =
        solution == model::Semibounded ? ImageDischarge(Q, T, params[slot::TransB]) : Q;
    const double image = q * point.ImageW / (special::FourPi * T);
    s = solution == model::RechargeBoundary ? well - image : well + image;
  }
  point.Drawdown = std::isfinite(s) ? s : NaN;
  return true;
}

bool SingleImageGradient(model::SolutionType solution, const model::ParamSet& params, double r,
                         const SingleImagePoint& point, double drawdown, std::span<const int> slots,
                         std::span<double> gradient) {
  if (!SingleImageSolution(solution) || gradient.size() < slots.size()) return false;
  return GradientFromTerms(solution, params, r, point.WellU, point.ImageU, point.ImageW, drawdown,
                           slots, gradient);
}

namespace {

// SingleImageDrawdowns with the well function W.
template <class WellFunction>
void DrawdownsWith(model::SolutionType solution, const model::ParamSet& params,
                   std::span<const double> r, std::span<const double> t,
                   std::span<SingleImagePoint> points, WellFunction W) {
  const std::size_t n = std::min({r.size(), t.size(), points.size()});
  const double T = params[slot::Trans], S = params[slot::Storage], Q = params[slot::DischRate];
  if (T == 0.0 ||
      (solution == model::Semibounded && !HasImageCoefficient(T, params[slot::TransB]))) {
    for (std::size_t i = 0; i < n; ++i) {
      points[i] = SingleImagePoint{};
      points[i].Drawdown = NaN;
    }
    return;
  }
  // The expressions of SingleImageDrawdown, with its factors 4 T and 4 pi T (formed there
  // first, as here) taken once.
  const double fourT = 4.0 * T, fourPiT = special::FourPi * T;
  for (std::size_t i = 0; i < n; ++i) {
    points[i] = SingleImagePoint{};
    points[i].WellU = (r[i] * r[i] * S) / (fourT * t[i]);
  }
  for (std::size_t i = 0; i < n; ++i) points[i].Drawdown = Q * W(points[i].WellU) / fourPiT;
  if (solution != model::Theis) {
    const double a = params[slot::BoundDist];
    double lastR = NaN, rho = NaN;
    for (std::size_t i = 0; i < n; ++i) {
      if (!(r[i] == lastR)) rho = BoundaryImageDistance(lastR = r[i], a);
      points[i].ImageU = (rho * rho * S) / (fourT * t[i]);
    }
    for (std::size_t i = 0; i < n; ++i) points[i].ImageW = W(points[i].ImageU);
    const double q =
        solution == model::Semibounded ? ImageDischarge(Q, T, params[slot::TransB]) : Q;
    for (std::size_t i = 0; i < n; ++i) {
      const double image = q * points[i].ImageW / fourPiT;
      const double well = points[i].Drawdown;
      points[i].Drawdown = solution == model::RechargeBoundary ? well - image : well + image;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (t[i] == 0.0) points[i] = SingleImagePoint{};
    if (t[i] == 0.0 || !std::isfinite(points[i].Drawdown)) points[i].Drawdown = NaN;
  }
}

}  // namespace

bool SingleImageDrawdowns(model::SolutionType solution, const model::ParamSet& params,
                          std::span<const double> r, std::span<const double> t,
                          std::span<SingleImagePoint> points, model::WellFunctions functions) {
  if (!SingleImageSolution(solution)) return false;
  // The specified W inlined into the loops (the same values as TheisWellFunction).
  if (functions == model::WellFunctions::Exact)
    DrawdownsWith(solution, params, r, t, points, special::ExactTheisWellFunction);
  else
    DrawdownsWith(solution, params, r, t, points,
                  [](double u) { return special::detail::InlineTheisWellFunction(u); });
  return true;
}

bool SingleImageGradients(model::SolutionType solution, const model::ParamSet& params,
                          std::span<const double> r, std::span<const SingleImagePoint> points,
                          std::span<const double> drawdowns, std::span<const int> slots,
                          std::span<double> gradients) {
  const std::size_t n = std::min({r.size(), points.size(), drawdowns.size()}), p = slots.size();
  if (!SingleImageSolution(solution) || gradients.size() < n * p) return false;
  if (p == 0) return true;
  for (int s : slots) {
    const bool known = s == slot::Trans || s == slot::Storage ||
                       (s == slot::BoundDist && solution != model::Theis) ||
                       (s == slot::TransB && solution == model::Semibounded);
    if (!known) return false;
  }
  // The terms of GradientFromTerms, those of one parameter set taken once.
  const double T = params[slot::Trans], Q = params[slot::DischRate];
  const double a = params[slot::BoundDist];
  const double A = Q / (special::FourPi * T);
  const auto [coefficient, coefficientByLnT] = ImageCoefficientOf(solution, params);
  // Rows first hold e^-u of the well and of the image (apart where a row has one value),
  // then the derivatives.
  for (std::size_t i = 0; i < n; ++i) gradients[i * p] = std::exp(-points[i].WellU);
  const bool image = solution != model::Theis;
  std::vector<double> apart(image && p < 2 ? n : 0);
  double* imageExp = p < 2 ? apart.data() : gradients.data() + 1;
  const std::size_t stride = p < 2 ? 1 : p;
  if (image)
    for (std::size_t i = 0; i < n; ++i) imageExp[i * stride] = std::exp(-points[i].ImageU);
  double lastR = NaN, imageByLnA = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double wellExp = gradients[i * p];
    double ie = 0.0, imageTerm = 0.0;
    if (image) {
      ie = imageExp[i * stride];
      if (!(r[i] == lastR)) {
        lastR = r[i];
        imageByLnA = 2.0 * a * a / (r[i] * r[i] + a * a);
      }
      if (solution == model::Semibounded) imageTerm = A * points[i].ImageW;
    }
    const double expSum = A * (wellExp + coefficient * ie);
    for (std::size_t k = 0; k < p; ++k) {
      double d = 0.0;
      switch (slots[k]) {
        case slot::Trans: d = -drawdowns[i] + expSum + coefficientByLnT * imageTerm; break;
        case slot::Storage: d = -expSum; break;
        case slot::BoundDist: d = -coefficient * A * ie * imageByLnA; break;
        default: d = -coefficientByLnT * imageTerm; break;  // TransB
      }
      if (!std::isfinite(d)) return false;
      gradients[i * p + k] = d;
    }
  }
  return true;
}

double ImageWellLogTimeDerivative(model::SolutionType solution, const model::ParamSet& params,
                                  double r, double t) {
  if (!(std::isfinite(t) && t > 0.0)) return NaN;
  if (std::isnan(ComputeDrawdown(solution, params, r, t))) return NaN;
  const double S = params[slot::Storage], T = params[slot::Trans], Q = params[slot::DischRate];
  const double u = TheisArgument(r, S, T, t);
  double d = NaN;
  switch (solution) {
    case model::Theis: d = ImageTerm(Q, T, -u); break;
    case model::DischargeBoundary:
    case model::RechargeBoundary:
    case model::Semibounded: {
      const double ri = BoundaryImageDistance(r, params[slot::BoundDist]);
      double imageQ = solution == model::DischargeBoundary ? Q : -Q;
      if (solution == model::Semibounded) imageQ = ImageDischarge(Q, T, params[slot::TransB]);
      d = ImageTerm(Q, T, -u) + ImageTerm(imageQ, T, -TheisArgument(ri, S, T, t));
      break;
    }
    case model::LeakyArtesian: {
      const double beta = (1.0 / params[slot::LeakCoef]) * r;
      const double c = beta * beta * 0.25;
      // u = 0 (S = 0) puts the whole aquifer at steady state at once: no change with time.
      d = u == 0.0 ? 0.0 : ImageTerm(Q, T, -u - c / u);
      break;
    }
    case model::StripAquifer:
    case model::SemiboundedStrip: {
      const double c =
          solution == model::SemiboundedStrip ? ImageDischarge(1.0, T, params[slot::TransB]) : 1.0;
      const double bracket = StripBracket(r, S, T, t, params[slot::Width], c);
      if (bracket == 0.0 || std::isnan(bracket)) {
        d = bracket;
      } else {
        const double magnitude = ImageTerm(Q, T, std::log(std::fabs(bracket)));
        d = bracket < 0.0 ? -magnitude : magnitude;
      }
      break;
    }
  }
  return std::isfinite(d) ? d : NaN;
}

}  // namespace kelmo::solutions
