// Log-derivative ds/d ln t of observed and of model drawdowns.
//
// Data: the smoothed three-point derivative of well-test analysis (Bourdet, Ayoub and Pirard,
// SPE Formation Evaluation, 1989): each point's neighbours lie at least L log10 cycles away,
// which damps the noise that adjacent points would amplify; the weighted central form is
// second-order in ln t for unequal spacings.
//
// Model: every solution but the leaky one is a sum of Theis terms q_k W(u_k)/(4 pi T) with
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

#include "fit/LogDerivative.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "solutions/BoundaryDrawdown.h"
#include "solutions/Drawdown.h"
#include "special/TheisWellFunction.h"

namespace kelmo::fit {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct SortedPoint {
  double LogTime;
  double Drawdown;
  std::size_t Index;  // position in the caller's vector
};

// Points that can take part, in order of time; a time that occurs more than once has no
// single drawdown and is left out with all its points.
std::vector<SortedPoint> UsablePoints(const std::vector<Observation>& points) {
  std::vector<std::size_t> order;
  order.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Observation& p = points[i];
    if (std::isfinite(p.Time) && p.Time > 0.0 && std::isfinite(p.Drawdown)) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return points[a].Time < points[b].Time;
  });
  std::vector<SortedPoint> usable;
  usable.reserve(order.size());
  for (std::size_t k = 0; k < order.size();) {
    std::size_t end = k + 1;
    while (end < order.size() && points[order[end]].Time == points[order[k]].Time) ++end;
    if (end == k + 1) {
      const Observation& p = points[order[k]];
      usable.push_back({std::log(p.Time), p.Drawdown, order[k]});
    }
    k = end;
  }
  return usable;
}

// q * e^exponent / (4 pi T), formed through logarithms so that neither a large q/T nor a
// small e^exponent leaves the double range on its own.
double ImageTerm(double q, double T, double exponent) {
  if (q == 0.0) return 0.0;
  const double magnitude =
      std::exp(std::log(std::fabs(q)) - std::log(special::FourPi * std::fabs(T)) + exponent);
  return (q < 0.0) != (T < 0.0) ? -magnitude : magnitude;
}

// u = r^2 S/(4 T t), formed as the drawdown code forms it.
double TheisArgument(double r, double S, double T, double t) {
  return (r * r * S) / (4.0 * T * t);
}

// Longest image series the strip derivative sums before it gives up (NaN). The drawdown's own
// series stops at 32767 images with a coarser rule; this one needs about 1.7 times as many
// images for the same time, so it is allowed a margin beyond that.
constexpr int MaxDerivativeImages = 100000;

// Strip derivative relative to Q/(4 pi T): e^-u0 + 2 sum over n of c^n e^-u_n, image n at
// sqrt((n Width)^2 + r^2). Terms shrink in magnitude for |c| <= 1; the series stops once a
// term's share is below 1e-13 of the total (the remaining tail then stays below about 1e-9
// of it, the tail of a Gaussian series being at most n/(2 u_n) terms' worth).
double StripBracket(double r, double S, double T, double t, double Width, double c) {
  double total = std::exp(-TheisArgument(r, S, T, t));
  double weight = 1.0;
  for (int n = 1; n <= MaxDerivativeImages; ++n) {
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

std::vector<std::optional<double>> DataLogDerivative(const std::vector<Observation>& points,
                                                     double spacing) {
  std::vector<std::optional<double>> derivative(points.size());
  if (std::isnan(spacing)) return derivative;
  // Distances in ln t; the small allowance keeps a log-even grid whose step divides the
  // spacing from losing its exact neighbour to rounding.
  const double threshold = std::clamp(spacing, 0.0, 1.0) * std::log(10.0) * (1.0 - 1e-9);
  auto farEnough = [threshold](double distance) {
    return distance > 0.0 && distance >= threshold;
  };

  const std::vector<SortedPoint> usable = UsablePoints(points);
  const std::size_t n = usable.size();
  // Both neighbours move only forward as k does, so one pass finds them all.
  std::ptrdiff_t left = -1;  // last index before k far enough from it, -1 for none yet
  std::size_t right = 1;     // first index after k far enough from it, n for none
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const double x = usable[k].LogTime;
    while (left + 1 < static_cast<std::ptrdiff_t>(k) && farEnough(x - usable[left + 1].LogTime))
      ++left;
    right = std::max(right, k + 1);
    while (right < n && !farEnough(usable[right].LogTime - x)) ++right;
    // Less than the spacing on a side: the end point of that side.
    const std::size_t l = left >= 0 ? static_cast<std::size_t>(left) : 0;
    const std::size_t r = right < n ? right : n - 1;
    const double dx1 = x - usable[l].LogTime, dx2 = usable[r].LogTime - x;
    if (!(dx1 > 0.0 && dx2 > 0.0)) continue;
    const double slope1 = (usable[k].Drawdown - usable[l].Drawdown) / dx1;
    const double slope2 = (usable[r].Drawdown - usable[k].Drawdown) / dx2;
    const double d = (slope1 * dx2 + slope2 * dx1) / (dx1 + dx2);
    if (std::isfinite(d)) derivative[usable[k].Index] = d;
  }
  return derivative;
}

double ModelLogDerivative(model::SolutionType solution, const model::ParamSet& params, double r,
                          double t) {
  namespace slot = model::slot;
  if (!(std::isfinite(t) && t > 0.0)) return NaN;
  if (std::isnan(solutions::ComputeDrawdown(solution, params, r, t))) return NaN;
  const double S = params[slot::Storage], T = params[slot::Trans], Q = params[slot::DischRate];
  const double u = TheisArgument(r, S, T, t);
  double d = NaN;
  switch (solution) {
    case model::Theis: d = ImageTerm(Q, T, -u); break;
    case model::DischargeBoundary:
    case model::RechargeBoundary:
    case model::Semibounded: {
      const double ri = solutions::BoundaryImageDistance(r, params[slot::BoundDist]);
      double imageQ = solution == model::DischargeBoundary ? Q : -Q;
      if (solution == model::Semibounded) {
        const double ratio = params[slot::TransB] / T;
        imageQ = Q * (1.0 - ratio) / (ratio + 1.0);
      }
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
      double c = 1.0;
      if (solution == model::SemiboundedStrip) {
        const double ratio = params[slot::TransB] / T;
        c = (1.0 - ratio) / (ratio + 1.0);
      }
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

}  // namespace kelmo::fit
