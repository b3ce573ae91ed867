// Standard errors: the covariance of x (ln p, or p itself) is s^2 (J^T J)^-1 with s^2 = SSR/(n -
// p), J the Jacobian of the residuals in x at the minimum (closed form, or central differences
// accurate to the square of the step), from ceres::Covariance by dense SVD; to first order se(p) =
// p se(x) for x = ln p. The correlations are those of x, which to first order equal those of p.
//
// Ceres judges whether the parameters can be told apart by the reciprocal condition
// number of J^T J. So that a parameter of small but real effect (a far boundary) is not
// mistaken for one that cannot be told from the others, the tangent space of x is scaled
// to unit Jacobian columns (x = x0 + D d, D = 1/|J_k|): the matrix judged is J^T J with
// unit diagonal, whose largest eigenvalue lies between 1 and p, and Ceres gives back the
// covariance of x itself.

#include "fit/StandardErrors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <ceres/covariance.h>
#include <ceres/manifold.h>
#include <ceres/problem.h>

#include "fit/FitStatistics.h"
#include "solutions/Drawdown.h"

namespace kelmo::fit {

namespace {

constexpr double CorrelationWarning = 0.95;
// Smallest eigenvalue of the unit-diagonal J^T J over its largest below which two or
// more parameters move the curve the same way and cannot be told apart.
constexpr double MinReciprocalCondition = 1e-13;

// x + D delta, D diagonal.
class ScaledEuclidean final : public ceres::Manifold {
 public:
  explicit ScaledEuclidean(std::vector<double> scale) : Scale_(std::move(scale)) {}
  int AmbientSize() const override { return static_cast<int>(Scale_.size()); }
  int TangentSize() const override { return static_cast<int>(Scale_.size()); }
  bool Plus(const double* x, const double* delta, double* xPlusDelta) const override {
    for (std::size_t k = 0; k < Scale_.size(); ++k) xPlusDelta[k] = x[k] + Scale_[k] * delta[k];
    return true;
  }
  bool PlusJacobian(const double*, double* jacobian) const override {
    return Diagonal(Scale_, jacobian);
  }
  bool Minus(const double* y, const double* x, double* yMinusX) const override {
    for (std::size_t k = 0; k < Scale_.size(); ++k) yMinusX[k] = (y[k] - x[k]) / Scale_[k];
    return true;
  }
  bool MinusJacobian(const double*, double* jacobian) const override {
    std::vector<double> inverse(Scale_.size());
    for (std::size_t k = 0; k < Scale_.size(); ++k) inverse[k] = 1.0 / Scale_[k];
    return Diagonal(inverse, jacobian);
  }

 private:
  static bool Diagonal(const std::vector<double>& d, double* matrix) {
    const std::size_t p = d.size();
    std::fill(matrix, matrix + p * p, 0.0);
    for (std::size_t k = 0; k < p; ++k) matrix[k * p + k] = d[k];
    return true;
  }
  std::vector<double> Scale_;
};

// (J^T J)^-1 in x, p x p row-major, or the reason it is missing.
struct Curvature {
  std::vector<double> Inverse;  // empty when missing
  std::string Missing;
};

// The Jacobian is that of the exact well functions whatever the fit's: the handbook
// functions' slopes are off by up to 4e-4 (W(u)) and, where the leaky function switches
// method at u = (r/B)^2, its value steps by about 2e-3 and a difference quotient across the
// step is meaningless; a point that happens to fall there would otherwise set a standard
// error (by a factor of hundreds). The minimum and the residuals stay the fit's own.
// Not for the strips: their specified series stop at a drawdown too small to see and fall
// short of the exact sum by up to a few per cent, so the exact slopes belong to another
// curve than the one fitted, and their standard errors come from the fit's own model.
Curvature CurvatureAt(const FitProblem& fitted, std::vector<double> x) {
  FitProblem problem = fitted;
  if (fitted.Solution != model::StripAquifer && fitted.Solution != model::SemiboundedStrip)
    problem.Functions = model::WellFunctions::Exact;
  const int n = static_cast<int>(problem.Points.size());
  const int p = static_cast<int>(problem.Slots.size());
  std::unique_ptr<ceres::CostFunction> cost = MakeCostFunction(problem, ceres::CENTRAL);
  std::vector<double> residuals(n), jacobian(static_cast<std::size_t>(n) * p);
  const double* blocks[] = {x.data()};
  double* jacobians[] = {jacobian.data()};
  if (!cost->Evaluate(blocks, residuals.data(), jacobians))
    return {{}, text::NoErrorsModelUndefined()};
  std::vector<double> scale(p);
  for (int k = 0; k < p; ++k) {
    double squares = 0.0;
    for (int i = 0; i < n; ++i) squares += jacobian[i * p + k] * jacobian[i * p + k];
    if (!(squares > 0.0) || !std::isfinite(squares))
      return {{}, text::NoErrorsNoEffect(problem.Solution, problem.Slots[k])};
    scale[k] = 1.0 / std::sqrt(squares);
  }

  ceres::Problem::Options problemOptions;
  problemOptions.cost_function_ownership = ceres::DO_NOT_TAKE_OWNERSHIP;
  ceres::Problem solverProblem(problemOptions);
  solverProblem.AddResidualBlock(cost.get(), nullptr, x.data());
  solverProblem.SetManifold(x.data(), new ScaledEuclidean(scale));
  ceres::Covariance::Options options;
  options.algorithm_type = ceres::DENSE_SVD;
  options.min_reciprocal_condition_number = MinReciprocalCondition;
  options.null_space_rank = 0;  // a near-singular J^T J gives no covariance at all
  options.num_threads = 1;
  ceres::Covariance covariance(options);
  const std::vector<std::pair<const double*, const double*>> blockPairs = {{x.data(), x.data()}};
  Curvature result;
  result.Inverse.resize(static_cast<std::size_t>(p) * p);
  if (!covariance.Compute(blockPairs, &solverProblem) ||
      !covariance.GetCovarianceBlock(x.data(), x.data(), result.Inverse.data()))
    return {{}, text::NoErrorsNotApart()};
  for (double v : result.Inverse)
    if (!std::isfinite(v)) return {{}, text::NoErrorsNotApart()};
  return result;
}

}  // namespace

namespace {

// The residuals at x and what they say, and the criterion to rank the fit by.
void AddResidualStatistics(const FitProblem& problem, const std::vector<double>& x,
                           FitResult& result) {
  const model::ParamSet params = ParamsAt(problem, x.data());
  std::vector<Residual> residuals;
  residuals.reserve(problem.Points.size());
  int well = 0;
  for (std::size_t i = 0; i < problem.Points.size(); ++i) {
    const FitPoint& point = problem.Points[i];
    // The points come well after well, each in time order.
    if (i > 0 && (point.Distance != problem.Points[i - 1].Distance ||
                  point.Time < problem.Points[i - 1].Time))
      ++well;
    const double model = solutions::ComputeDrawdown(problem.Solution, params, point.Distance,
                                                    point.Time, {}, problem.Functions);
    if (std::isfinite(model)) residuals.push_back({point.Time, point.Drawdown - model, well});
  }
  result.Report.emplace();
  result.Report->Residuals = ComputeResidualStatistics(residuals);
  result.Report->Aicc = Aicc(static_cast<int>(problem.Points.size()),
                             static_cast<int>(problem.Slots.size()), result.Ssr);
}

// Intervals, correlations and the leaky resistance, from the covariance cov of x.
void AddCovarianceStatistics(const FitProblem& problem, const std::vector<double>& cov, int dof,
                             double s2, FitResult& result) {
  const int p = static_cast<int>(problem.Slots.size());
  FitReport& report = *result.Report;
  for (int j = 0; j < p; ++j) {
    const int slotIndex = problem.Slots[j];
    if (!result.StdError[slotIndex]) continue;
    const double errorOfX = problem.LogSpace[j]
                                ? *result.StdError[slotIndex] / result.Params[slotIndex]
                                : *result.StdError[slotIndex];
    report.Interval95[slotIndex] =
        ConfidenceInterval95(result.Params[slotIndex], errorOfX, problem.LogSpace[j], dof);
  }
  const std::vector<double> r = Correlations(cov, p);
  for (int j = 0; j < p; ++j)
    for (int k = j + 1; k < p; ++k)
      if (std::isfinite(r[j * p + k]))
        report.Correlations.push_back({problem.Slots[j], problem.Slots[k], r[j * p + k]});
  if (problem.Solution != model::LeakyArtesian) return;
  // The index in x of ln B and of ln T; -1 for a held one, whose variance is 0. One fitted
  // as itself leaves c without an error by this rule.
  constexpr int Held = -1, NotLog = -2;
  const auto logIndex = [&](int slotIndex) {
    for (int j = 0; j < p; ++j)
      if (problem.Slots[j] == slotIndex) return problem.LogSpace[j] ? j : NotLog;
    return Held;
  };
  const int b = logIndex(model::slot::LeakCoef), t = logIndex(model::slot::Trans);
  if (b == NotLog || t == NotLog) return;
  const auto covariance = [&](int i, int j) { return i < 0 || j < 0 ? 0.0 : s2 * cov[i * p + j]; };
  const ValueWithError c =
      AquitardResistance(result.Params[model::slot::LeakCoef], result.Params[model::slot::Trans],
                         covariance(b, b), covariance(t, t), covariance(b, t));
  if (std::isfinite(c.Value) && std::isfinite(c.StdError)) report.Resistance = c;
}

}  // namespace

void AddStandardErrors(const FitProblem& problem, const std::vector<double>& x, FitResult& result) {
  const int n = static_cast<int>(problem.Points.size());
  const int p = static_cast<int>(problem.Slots.size());
  AddResidualStatistics(problem, x, result);
  if (n <= p) {
    result.Warnings.push_back(text::NoErrorsWithoutDegreesOfFreedom());
    return;
  }
  const Curvature curvature = CurvatureAt(problem, x);
  if (curvature.Inverse.empty()) {
    result.Warnings.push_back(curvature.Missing);
    return;
  }
  const auto& c = curvature.Inverse;
  // Weighted, s^2 = sum w r^2/(n - p) and the Jacobian's rows carry sqrt(w): the
  // covariance is s^2 (J^T W J)^-1.
  bool weighted = false;
  for (const FitPoint& point : problem.Points) weighted = weighted || point.SqrtWeight != 1.0;
  const double ssr = weighted ? SumOfSquares(problem, x) : result.Ssr;
  const double s2 = ssr / (n - p);
  // Beyond the double range (an SSR that is, or an s^2 c that overflows) the root is taken
  // of each factor apart: s = RMSE sqrt(n / (n - p)), from the scaled misfit.
  const double s =
      weighted ? std::sqrt(s2) : result.Rmse * std::sqrt(static_cast<double>(n) / (n - p));
  std::vector<int> unbounded;
  for (int j = 0; j < p; ++j) {
    const int slotIndex = problem.Slots[j];
    const double variance = s2 * c[j * p + j];
    const double errorOfX = std::isfinite(variance) ? std::sqrt(std::max(variance, 0.0))
                                                    : s * std::sqrt(std::max(c[j * p + j], 0.0));
    const double error = problem.LogSpace[j] ? result.Params[slotIndex] * errorOfX : errorOfX;
    // An error beyond the double range is no number: it is left out, with one line.
    if (std::isfinite(error)) result.StdError[slotIndex] = error;
    else unbounded.push_back(slotIndex);
  }
  if (!unbounded.empty())
    result.Warnings.push_back(text::NoErrorsBeyondRange(problem.Solution, unbounded));
  if (std::isfinite(s2)) AddCovarianceStatistics(problem, c, n - p, s2, result);
  for (int j = 0; j < p; ++j)
    for (int k = j + 1; k < p; ++k) {
      const double corr = c[j * p + k] / std::sqrt(c[j * p + j] * c[k * p + k]);
      if (std::fabs(corr) > CorrelationWarning)
        result.Warnings.push_back(
            text::Correlated(problem.Solution, problem.Slots[j], problem.Slots[k], corr));
    }
}

}  // namespace kelmo::fit
