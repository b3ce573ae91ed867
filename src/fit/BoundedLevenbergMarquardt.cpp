// The trust-region rules, step by step (as the general solver applies them with its
// defaults; the names are those of the options there):
//   start: residuals f and Jacobian J at x; the columns of J are scaled once, by
//     c_k = 1/(1 + |J_k|), and the search works in the scaled step d (x step = c d);
//   step: (J'^T J' + D^2) d = -J'^T f, J' = J diag(c), D^2 the diagonal of J'^T J'
//     clamped to [1e-6, 1e32] over the radius (1e4 at first); a step whose model gain
//     m = -(J'd)^T (f + J'd/2) is not positive, or whose system cannot be solved, is
//     refused as below without an evaluation (five in a row end the search);
//   trial: x + c d clamped to the box, its cost evaluated; a step of norm at most
//     ParameterTolerance (|x| + ParameterTolerance), or a change of cost of at most
//     FunctionTolerance of the cost, ends the search at x (the trial is not taken);
//   a gain of more than 1e-3 of m is taken: x moves, J is evaluated there, the radius is
//     divided by max(1/3, 1 - (2 rho - 1)^3) (at most 1e16), rho the gain over m; a
//     projected gradient max |x - clamp(x - J^T f)| of at most GradientTolerance ends
//     the search; otherwise the radius is halved, then quartered, and so on;
//   every iteration is told to keepGoing; MaxIterations of them end it unfinished.
// Rules of its own. A step whose model gain m is at most RefusedGainTolerance of the
// cost ends the search at x, whether it was refused or is yet to be tried: near the
// minimum the Jacobian's slope and the residuals' own can differ in the last digits (an
// exact slope beside an approximate well function, or differences), and the general
// solver then refuses one ever shorter step after another at the same x until the tests
// of change end it; a step that promises no more than that fraction would only confirm
// x, at one evaluation. And a step along the one last refused at the same x, at a
// length where the parabola of the cost along that one (through the cost and slope at x
// and the cost of its trial) does not fall, is refused without an evaluation: from a far
// start the first step is often the Gauss-Newton one, which a large radius hardly
// shortens, and the general solver evaluates it again and again while the radius comes
// down. The radii and the course of the search are otherwise the general solver's.

#include "fit/BoundedLevenbergMarquardt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <Eigen/Cholesky>
#include <Eigen/Core>

namespace kelmo::fit {

namespace {

using Vector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, MaxBoundedParameters, 1>;
using Square = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, MaxBoundedParameters,
                             MaxBoundedParameters>;

constexpr double InitialRadius = 1e4, MaxRadius = 1e16, MinRadius = 1e-32;
constexpr double MinRelativeDecrease = 1e-3;
constexpr double MinDiagonal = 1e-6, MaxDiagonal = 1e32;
constexpr int MaxInvalidSteps = 5;

// g_j = sum_i J_ij f_i and a_jk = sum_i J_ij J_ik (k <= j, at j * MaxBoundedParameters + k)
// of the n x P row-major Jacobian, each summed over i in order as a loop of its own would
// sum it, but all in one pass over the rows, so that the sums advance side by side rather
// than each waiting on its last addition.
template <int P>
void JacobianProducts(int n, const double* jacobian, const double* f, double* g, double* a) {
  for (int i = 0; i < n; ++i) {
    const double* row = jacobian + i * P;
    for (int j = 0; j < P; ++j) {
      g[j] += row[j] * f[i];
      for (int k = 0; k <= j; ++k) a[j * MaxBoundedParameters + k] += row[j] * row[k];
    }
  }
}
void JacobianProducts(int p, int n, const double* jacobian, const double* f, double* g, double* a) {
  switch (p) {
    case 1: return JacobianProducts<1>(n, jacobian, f, g, a);
    case 2: return JacobianProducts<2>(n, jacobian, f, g, a);
    case 3: return JacobianProducts<3>(n, jacobian, f, g, a);
    case 4: return JacobianProducts<4>(n, jacobian, f, g, a);
    case 5: return JacobianProducts<5>(n, jacobian, f, g, a);
    default: return JacobianProducts<MaxBoundedParameters>(n, jacobian, f, g, a);
  }
}

}  // namespace

namespace {

BoundedSearchSummary Minimize(const ceres::CostFunction& cost, std::vector<double>& x,
                              const std::vector<double>& lower, const std::vector<double>& upper,
                              const BoundedSearchOptions& options,
                              const std::function<bool(double cost)>& keepGoing, double& xCost) {
  BoundedSearchSummary summary;
  const int p = static_cast<int>(x.size());
  const int n = cost.num_residuals();
  std::vector<double> f(n), trialF(n), jacobian(static_cast<std::size_t>(n) * p);
  std::vector<double> trial(p);

  const auto evaluate = [&](const std::vector<double>& at, std::vector<double>& residuals,
                            bool withJacobian) {
    const double* blocks[] = {at.data()};
    double* jacobians[] = {jacobian.data()};
    if (!cost.Evaluate(blocks, residuals.data(), withJacobian ? jacobians : nullptr))
      return std::numeric_limits<double>::max();
    double sum = 0.0;
    for (double r : residuals) sum += r * r;
    return std::isfinite(sum) ? 0.5 * sum : std::numeric_limits<double>::max();
  };

  xCost = evaluate(x, f, true);
  ++summary.ResidualEvaluations;
  ++summary.JacobianEvaluations;
  if (xCost == std::numeric_limits<double>::max()) {
    summary.Failed = true;
    return summary;
  }
  Vector scale(p);
  for (int k = 0; k < p; ++k) {
    double squares = 0.0;
    for (int i = 0; i < n; ++i) squares += jacobian[i * p + k] * jacobian[i * p + k];
    scale[k] = 1.0 / (1.0 + std::sqrt(squares));
  }
  // J'^T J', J'^T f and the projected gradient at x, from the Jacobian just evaluated.
  Square normal(p, p);
  Vector rhs(p);
  const auto prepare = [&] {
    std::array<double, MaxBoundedParameters> g{};
    std::array<double, MaxBoundedParameters * MaxBoundedParameters> a{};
    JacobianProducts(p, n, jacobian.data(), f.data(), g.data(), a.data());
    double gradientNorm = 0.0;
    for (int j = 0; j < p; ++j) {
      rhs[j] = scale[j] * g[j];
      const double projected = std::clamp(x[j] - g[j], lower[j], upper[j]);
      gradientNorm = std::max(gradientNorm, std::fabs(x[j] - projected));
      for (int k = 0; k <= j; ++k)
        normal(j, k) = normal(k, j) = scale[j] * a[j * MaxBoundedParameters + k] * scale[k];
    }
    return gradientNorm;
  };
  if (!(prepare() > options.GradientTolerance)) return summary;
  if (keepGoing && !keepGoing(xCost)) return summary;

  double radius = InitialRadius, decreaseFactor = 2.0;
  Vector refused(p);  // the last step refused at x, where hasRefused
  bool hasRefused = false;
  int invalid = 0;
  // The step of the radius r and its model gain m; false where the system cannot be
  // solved or the step gains nothing.
  const auto solve = [&](double r, Vector& d, double& gain) {
    Square system = normal;
    for (int k = 0; k < p; ++k)
      system(k, k) += std::clamp(normal(k, k), MinDiagonal, MaxDiagonal) / r;
    const Eigen::LLT<Square> cholesky(system);
    if (cholesky.info() != Eigen::Success) return false;
    d = cholesky.solve(-rhs);
    // m = -(J'd)^T (f + J'd/2) = -(d^T J'^T f + d^T J'^T J' d / 2)
    gain = -(d.dot(rhs) + 0.5 * d.dot(normal * d));
    return d.allFinite() && gain > 0.0;
  };
  // The length of a step in the norm of the regularisation, D d.
  const auto length = [&](const Vector& d) {
    double sum = 0.0;
    for (int k = 0; k < p; ++k)
      sum += std::clamp(normal(k, k), MinDiagonal, MaxDiagonal) * d[k] * d[k];
    return std::sqrt(sum);
  };
  // Whether the step d lies along the refused one and the parabola says the cost does
  // not fall there.
  double refusedSlope = 0.0, refusedRise = 0.0;  // of the cost along the refused step
  const auto passOver = [&](const Vector& d) {
    double along = 0.0, squares = 0.0;
    for (int k = 0; k < p; ++k) {
      const double weight = std::clamp(normal(k, k), MinDiagonal, MaxDiagonal);
      along += weight * d[k] * refused[k];
      squares += weight * refused[k] * refused[k];
    }
    if (!(squares > 0.0)) return false;
    const double alpha = along / squares;
    if (!(alpha > 0.0) || length(d - alpha * refused) > 0.25 * length(d)) return false;
    return alpha * refusedSlope + alpha * alpha * (refusedRise - refusedSlope) >= 0.0;
  };
  const auto refuse = [&] {
    radius /= decreaseFactor;
    decreaseFactor *= 2.0;
  };
  for (int iteration = 1;; ++iteration) {
    if (iteration > options.MaxIterations) {
      summary.Unfinished = true;
      return summary;
    }
    if (radius < MinRadius) return summary;
    Vector d(p);
    double gain = 0.0;
    bool valid = solve(radius, d, gain);
    if (!valid) {
      if (++invalid > MaxInvalidSteps) return summary;
      refuse();
      if (keepGoing && !keepGoing(xCost)) return summary;
      continue;
    }
    invalid = 0;
    // A step whose model gain is at most this fraction of the cost could only confirm x, as
    // a refused one of that gain does.
    if (gain <= options.RefusedGainTolerance * xCost) return summary;
    // While the radius is large the step hardly changes with it. A step along the one
    // just refused at this x (within a quarter of its own length of alpha times it),
    // where the parabola of the cost along that one (through the cost and slope at x and
    // the cost of its trial) does not fall, is refused in turn without an evaluation, the
    // radius shrinking on as if it had been.
    if (hasRefused && refusedSlope < 0.0 && passOver(d)) {
      refuse();
      if (keepGoing && !keepGoing(xCost)) return summary;
      continue;
    }
    double stepNorm = 0.0, xNorm = 0.0;
    for (int k = 0; k < p; ++k) {
      const double step = scale[k] * d[k];
      stepNorm += step * step;
      xNorm += x[k] * x[k];
      trial[k] = std::clamp(x[k] + step, lower[k], upper[k]);
    }
    stepNorm = std::sqrt(stepNorm);
    xNorm = std::sqrt(xNorm);
    const double trialCost = evaluate(trial, trialF, false);
    ++summary.ResidualEvaluations;
    if (stepNorm <= options.ParameterTolerance * (xNorm + options.ParameterTolerance)) {
      return summary;
    }
    if (std::fabs(xCost - trialCost) <= options.FunctionTolerance * xCost) return summary;
    const double rho = (xCost - trialCost) / gain;
    if (rho > MinRelativeDecrease) {
      x = trial;
      xCost = trialCost;
      // The Jacobian at the new point; the cost function gives the residuals it has.
      ++summary.JacobianEvaluations;
      if (evaluate(x, f, true) == std::numeric_limits<double>::max()) return summary;
      radius =
          std::min(MaxRadius, radius / std::max(1.0 / 3.0, 1.0 - std::pow(2.0 * rho - 1.0, 3.0)));
      decreaseFactor = 2.0;
      hasRefused = false;
      if (!(prepare() > options.GradientTolerance)) return summary;
    } else {
      // The model sees no more to gain than this fraction of the cost, yet the step it
      // asked for was refused: x is the minimum to within that fraction, and the smaller
      // steps that would follow only confirm it (each one evaluation).
      if (gain <= options.RefusedGainTolerance * xCost) return summary;
      refused = d;
      refusedSlope = d.dot(rhs);
      refusedRise = trialCost - xCost;
      hasRefused = true;
      refuse();
    }
    if (keepGoing && !keepGoing(xCost)) return summary;
  }
}

}  // namespace

BoundedSearchSummary MinimizeInBox(const ceres::CostFunction& cost, std::vector<double>& x,
                                   const std::vector<double>& lower,
                                   const std::vector<double>& upper,
                                   const BoundedSearchOptions& options,
                                   const std::function<bool(double cost)>& keepGoing) {
  double xCost = 0.0;
  BoundedSearchSummary summary = Minimize(cost, x, lower, upper, options, keepGoing, xCost);
  summary.Cost = xCost;
  return summary;
}

}  // namespace kelmo::fit
