// The automatic fit. Each free parameter p is carried as x = ln p, so it stays positive
// and a step in x is a relative change of p, the way a hydraulic parameter varies; x is
// bounded by the logarithms of FitBounds. Ceres' Levenberg-Marquardt (dense QR, forward
// differences) minimises the sum of squared residuals observed - model over every
// usable point of every well, each residual at its own well's distance.
//
// Poor starts: where every observed u = r^2 S/(4 T t) lies far above 1 the model
// drawdown is nearly (past u = 80 exactly) zero, and in the leaky model with small S and
// small B the curve is flat in time and ignores S; the gradient vanishes there and the
// solver stops where it began. Image-well models also have shallow side minima (a
// boundary pushed out of reach, a strip too narrow with T too large). A run that does
// not fit essentially exactly, or ends on a bound, is therefore followed by runs from
// straight-line (Cooper-Jacob) estimates of T and S, the extra parameters at their
// start and spread over multiples of the distance (lengths) or of T (TransB); the lowest
// sum of squares is kept. The restarts end early when one travels to the point already
// found, which confirms it, or fits exactly; all runs share a budget of a few seconds.
//
// Standard errors: covariance of x = s^2 (J^T J)^-1 with s^2 = SSR/(n - p), J the
// Jacobian of the residuals in x at the minimum (central differences); to first order
// se(p) = p se(x). The correlations are those of x, which to first order equal those
// of p.
//
// Theis and the single-image solutions (discharge and recharge boundary, semibounded)
// have their Jacobian in closed form (DrawdownGradient.cpp), which takes the place of
// the differences in the solver and in the standard errors, and lets the solver work on
// the normal equations in place of the QR. The closed form is the slope of the exact
// well function; the handbook approximation's own slope differs from it by at most
// 4.3e-4 of it (measured; the worst just above u = 1), which moves a noisy fit's
// minimum by about that fraction of a standard error.

#include "fit/Fit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include <ceres/ceres.h>
#include <glog/logging.h>

#include "fit/DrawdownGradient.h"
#include "fit/GoodnessOfFit.h"
#include "fit/StartEstimate.h"
#include "solutions/Drawdown.h"

namespace kelmo::fit {

namespace {

using model::ParamSet;
namespace slot = model::slot;

// Whole-fit budget: a few seconds even for the slowest strip series.
constexpr double TimeBudgetSeconds = 3.0;
constexpr int MaxIterationsPerRun = 200;
// A run whose RMSE is below this fraction of the observed RMS drawdown fits exactly.
constexpr double ExactFitFraction = 1e-3;
constexpr double CorrelationWarning = 0.95;

struct FitPoint {
  double Distance, Time, Drawdown;
};

// The free slots, their start values and the points, shared by every run.
struct FitProblem {
  model::SolutionType Solution;
  ParamSet Base;           // start values; the free slots are overwritten per evaluation
  std::vector<int> Slots;  // free slots, in slot order
  std::vector<FitPoint> Points;
};

ParamSet ParamsAt(const FitProblem& problem, const double* x) {
  ParamSet params = problem.Base;
  for (std::size_t k = 0; k < problem.Slots.size(); ++k)
    params[problem.Slots[k]] = std::exp(x[k]);
  return params;
}

// Residuals observed - model; false where the model has no drawdown, so that Ceres
// rejects the step that led there.
struct ResidualFunctor {
  const FitProblem* Problem;
  bool operator()(double const* const* x, double* residuals) const {
    const ParamSet params = ParamsAt(*Problem, x[0]);
    for (std::size_t i = 0; i < Problem->Points.size(); ++i) {
      const FitPoint& p = Problem->Points[i];
      const double model =
          solutions::ComputeDrawdown(Problem->Solution, params, p.Distance, p.Time);
      const double residual = p.Drawdown - model;
      if (!std::isfinite(residual)) return false;
      residuals[i] = residual;
    }
    return true;
  }
};

// Residuals by the dispatcher, their Jacobian in x in closed form. The solver asks for
// the Jacobian at a point whose residuals it has just evaluated (the step it accepted),
// so the last residuals are kept and given again for the same x.
class ClosedFormCost final : public ceres::CostFunction {
 public:
  explicit ClosedFormCost(const FitProblem& problem) : Problem_(problem) {
    set_num_residuals(static_cast<int>(problem.Points.size()));
    mutable_parameter_block_sizes()->push_back(static_cast<int>(problem.Slots.size()));
  }
  bool Evaluate(double const* const* x, double* residuals, double** jacobians) const override {
    const std::size_t n = Problem_.Points.size(), p = Problem_.Slots.size();
    if (!std::equal(x[0], x[0] + p, LastX_.begin(), LastX_.end())) {
      LastX_.assign(x[0], x[0] + p);
      LastResiduals_.resize(n);
      LastOk_ = ResidualFunctor{&Problem_}(x, LastResiduals_.data());
    }
    if (!LastOk_) return false;
    std::copy(LastResiduals_.begin(), LastResiduals_.end(), residuals);
    if (jacobians == nullptr || jacobians[0] == nullptr) return true;
    const ParamSet params = ParamsAt(Problem_, x[0]);
    for (std::size_t i = 0; i < Problem_.Points.size(); ++i) {
      const FitPoint& point = Problem_.Points[i];
      double* row = jacobians[0] + i * p;
      if (!DrawdownGradient(Problem_.Solution, params, point.Distance, point.Time,
                            point.Drawdown - residuals[i], Problem_.Slots, {row, p}))
        return false;
      for (std::size_t k = 0; k < p; ++k) row[k] = -row[k];  // residual = observed - model
    }
    return true;
  }

 private:
  const FitProblem& Problem_;
  mutable std::vector<double> LastX_, LastResiduals_;
  mutable bool LastOk_ = false;
};

template <ceres::NumericDiffMethodType Method>
using NumericCost = ceres::DynamicNumericDiffCostFunction<ResidualFunctor, Method>;

// The closed form where there is one; otherwise forward differences drive the solver
// (one evaluation per parameter) and the standard errors take central differences,
// accurate to the square of the step.
template <ceres::NumericDiffMethodType Method>
std::unique_ptr<ceres::CostFunction> MakeCostFunction(const FitProblem& problem) {
  if (HasClosedFormGradient(problem.Solution)) return std::make_unique<ClosedFormCost>(problem);
  auto cost = std::make_unique<NumericCost<Method>>(new ResidualFunctor{&problem});
  cost->AddParameterBlock(static_cast<int>(problem.Slots.size()));
  cost->SetNumResiduals(static_cast<int>(problem.Points.size()));
  return cost;
}

// Sum of squares at x, or infinity where the model is undefined.
double SumOfSquares(const FitProblem& problem, const std::vector<double>& x) {
  std::vector<double> residuals(problem.Points.size());
  const double* blocks[] = {x.data()};
  if (!ResidualFunctor{&problem}(blocks, residuals.data()))
    return std::numeric_limits<double>::infinity();
  double ssr = 0.0;
  for (double r : residuals) ssr += r * r;
  return std::isfinite(ssr) ? ssr : std::numeric_limits<double>::infinity();
}

// Ceres reports through glog; its messages have no place on the user's terminal.
void SilenceSolverLogging() {
  static std::once_flag once;
  std::call_once(once, [] { FLAGS_minloglevel = google::GLOG_FATAL; });
}

struct Run {
  std::vector<double> X;
  double Ssr;
  bool Moved;  // the solver left its starting point
};

// Two runs ended at the same point of the parameter space (in x, so relative).
bool SamePoint(const Run& a, const Run& b) {
  for (std::size_t k = 0; k < a.X.size(); ++k)
    if (std::fabs(a.X[k] - b.X[k]) > 1e-4) return false;
  return true;
}

Run SolveFrom(const FitProblem& problem, std::vector<double> x, double secondsLeft) {
  for (std::size_t k = 0; k < x.size(); ++k) {
    const ParamBounds b = FitBounds(problem.Slots[k]);
    x[k] = std::clamp(x[k], std::log(b.Lower), std::log(b.Upper));
  }
  ceres::Problem solverProblem;
  solverProblem.AddResidualBlock(MakeCostFunction<ceres::FORWARD>(problem).release(), nullptr, x.data());
  for (std::size_t k = 0; k < x.size(); ++k) {
    const ParamBounds b = FitBounds(problem.Slots[k]);
    solverProblem.SetParameterLowerBound(x.data(), static_cast<int>(k), std::log(b.Lower));
    solverProblem.SetParameterUpperBound(x.data(), static_cast<int>(k), std::log(b.Upper));
  }
  ceres::Solver::Options options;
  options.minimizer_type = ceres::TRUST_REGION;
  options.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
  // With the exact Jacobian of the closed form the normal equations (p x p, p at most
  // 4, scaled by Ceres to unit column norms) lose nothing that matters and cost less
  // than the QR of the n x p Jacobian; differenced Jacobians keep the QR.
  options.linear_solver_type = HasClosedFormGradient(problem.Solution)
                                   ? ceres::DENSE_NORMAL_CHOLESKY
                                   : ceres::DENSE_QR;
  options.max_num_iterations = MaxIterationsPerRun;
  options.max_solver_time_in_seconds = std::max(secondsLeft, 0.01);
  // Noise-free data fit to the last digits; the relative tests are what ends a run.
  options.function_tolerance = 1e-12;
  options.parameter_tolerance = 1e-12;
  options.gradient_tolerance = 1e-16;
  options.num_threads = 1;
  // Steps are clamped to the bounds; the extra projected line search Ceres adds for
  // bounded problems costs Jacobians and gained nothing here that the restarts miss.
  options.max_num_line_search_step_size_iterations = 0;
  options.logging_type = ceres::SILENT;
  options.minimizer_progress_to_stdout = false;
  ceres::Solver::Summary summary;
  const std::vector<double> from = x;
  ceres::Solve(options, &solverProblem, &summary);
  return Run{x, SumOfSquares(problem, x), x != from};
}

// Candidate starts for a fit that ended poorly: T and S from the straight line of each
// well's late and whole record, the other free parameters at their start values and at
// a few multiples of the well distance (lengths) or of T (TransB).
std::vector<std::vector<double>> RestartPoints(const FitProblem& problem,
                                               const std::vector<WellObservations>& wells,
                                               const std::vector<double>& start) {
  const double q = problem.Base[slot::DischRate];
  std::vector<StraightLineEstimate> lines;
  for (const WellObservations& well : wells) {
    if (!std::isfinite(well.Distance)) continue;
    if (auto late = EstimateFromLateTime(well, q)) lines.push_back(*late);
    if (auto whole = EstimateStraightLine(well.Points, well.Distance, q))
      lines.push_back(*whole);
    if (lines.size() >= 4) break;
  }
  double distance = 0.0;
  for (const FitPoint& p : problem.Points) distance = std::max(distance, std::fabs(p.Distance));
  if (!(distance > 0.0)) distance = 1.0;

  // Multiples for the extra parameters; 0 keeps the start value.
  constexpr double LengthMultiples[] = {0.0, 1.0, 10.0, 100.0};
  constexpr double TransBMultiples[] = {0.0, 0.1, 10.0, 1.0};
  std::vector<std::vector<double>> points;
  for (const StraightLineEstimate& line : lines) {
    for (int m = 0; m < 4; ++m) {
      std::vector<double> x = start;
      bool hasExtra = false;
      for (std::size_t k = 0; k < problem.Slots.size(); ++k) {
        const int s = problem.Slots[k];
        if (s == slot::Trans) {
          x[k] = std::log(line.Trans);
        } else if (s == slot::Storage) {
          x[k] = std::log(line.Storage);
        } else if (s == slot::TransB) {
          hasExtra = true;
          if (TransBMultiples[m] > 0.0) x[k] = std::log(line.Trans * TransBMultiples[m]);
        } else {
          hasExtra = true;
          if (LengthMultiples[m] > 0.0) x[k] = std::log(distance * LengthMultiples[m]);
        }
      }
      points.push_back(x);
      if (!hasExtra) break;
    }
  }
  return points;
}

bool Positive(double v) { return v > 0.0 && v < std::numeric_limits<double>::infinity(); }

std::string Format(const char* format, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// (J^T J)^-1 of the residuals in x, J by central differences, or why it is missing.
struct Curvature {
  std::vector<double> Inverse;  // p x p, row-major; empty when missing
  std::string Missing;
  double Correlation(int j, int k) const {
    const int p = static_cast<int>(std::sqrt(static_cast<double>(Inverse.size())));
    return Inverse[j * p + k] / std::sqrt(Inverse[j * p + j] * Inverse[k * p + k]);
  }
};

Curvature CurvatureAt(const FitProblem& problem, const std::vector<double>& x) {
  const int n = static_cast<int>(problem.Points.size());
  const int p = static_cast<int>(problem.Slots.size());
  Curvature result;
  auto cost = MakeCostFunction<ceres::CENTRAL>(problem);
  std::vector<double> residuals(n), jacobian(static_cast<std::size_t>(n) * p);
  const double* blocks[] = {x.data()};
  double* jacobians[] = {jacobian.data()};
  if (!cost->Evaluate(blocks, residuals.data(), jacobians)) {
    result.Missing = "No standard errors: model undefined near the fit";
    return result;
  }
  // J^T J, scaled to unit diagonal so that its conditioning is judged fairly.
  std::vector<double> a(static_cast<std::size_t>(p) * p, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < p; ++j)
      for (int k = 0; k < p; ++k) a[j * p + k] += jacobian[i * p + j] * jacobian[i * p + k];
  std::vector<double> scale(p);
  for (int j = 0; j < p; ++j) {
    if (!(a[j * p + j] > 0.0) || !std::isfinite(a[j * p + j])) {
      result.Missing = Format("No standard errors: %s has no effect on the fit",
                              model::ParamLabel[problem.Slots[j]].data());
      return result;
    }
    scale[j] = 1.0 / std::sqrt(a[j * p + j]);
  }
  for (int j = 0; j < p; ++j)
    for (int k = 0; k < p; ++k) a[j * p + k] *= scale[j] * scale[k];

  // Gauss-Jordan elimination; the scaled matrix is symmetric positive definite unless
  // the parameters cannot be told apart (a pivot near zero).
  std::vector<double> inv(static_cast<std::size_t>(p) * p, 0.0);
  for (int j = 0; j < p; ++j) inv[j * p + j] = 1.0;
  for (int c = 0; c < p; ++c) {
    const double pivot = a[c * p + c];
    if (!(pivot > 1e-13)) {
      result.Missing = "No standard errors: parameters cannot be told apart";
      return result;
    }
    for (int k = 0; k < p; ++k) {
      a[c * p + k] /= pivot;
      inv[c * p + k] /= pivot;
    }
    for (int r = 0; r < p; ++r) {
      if (r == c) continue;
      const double f = a[r * p + c];
      for (int k = 0; k < p; ++k) {
        a[r * p + k] -= f * a[c * p + k];
        inv[r * p + k] -= f * inv[c * p + k];
      }
    }
  }
  for (int j = 0; j < p; ++j)
    for (int k = 0; k < p; ++k) inv[j * p + k] *= scale[j] * scale[k];
  result.Inverse = std::move(inv);
  return result;
}

bool AtBound(const FitProblem& problem, const std::vector<double>& x, std::size_t k) {
  const ParamBounds b = FitBounds(problem.Slots[k]);
  return x[k] <= std::log(b.Lower) + 1e-9 || x[k] >= std::log(b.Upper) - 1e-9;
}

// Whether a run may have stopped short of the minimum: its misfit is not essentially
// zero, or a parameter ended on its bound.
bool Doubtful(const FitProblem& problem, const Run& run, double exactSsr) {
  if (!(run.Ssr <= exactSsr)) return true;
  for (std::size_t k = 0; k < run.X.size(); ++k)
    if (AtBound(problem, run.X, k)) return true;
  return false;
}

// Standard errors and correlation warnings at x: covariance s^2 (J^T J)^-1 in x,
// s^2 = SSR/(n - p), and se(p) = p se(x).
void AddStandardErrors(const FitProblem& problem, const std::vector<double>& x,
                       FitResult& result) {
  const int n = static_cast<int>(problem.Points.size());
  const int p = static_cast<int>(problem.Slots.size());
  if (n <= p) {
    result.Warnings.push_back("No standard errors: no more points than free parameters");
    return;
  }
  const Curvature curvature = CurvatureAt(problem, x);
  if (curvature.Inverse.empty()) {
    result.Warnings.push_back(curvature.Missing);
    return;
  }
  const double s2 = result.Ssr / (n - p);
  for (int j = 0; j < p; ++j) {
    const double varX = s2 * curvature.Inverse[j * p + j];
    const int s = problem.Slots[j];
    result.StdError[s] = result.Params[s] * std::sqrt(std::max(varX, 0.0));
  }
  for (int j = 0; j < p; ++j)
    for (int k = j + 1; k < p; ++k) {
      const double corr = curvature.Correlation(j, k);
      if (std::fabs(corr) > CorrelationWarning)
        result.Warnings.push_back(Format("%s and %s are correlated (r = %.3f)",
                                         model::ParamLabel[problem.Slots[j]].data(),
                                         model::ParamLabel[problem.Slots[k]].data(), corr));
    }
}

const char* Unit(int slotIndex) {
  constexpr const char* Units[] = {"days", "m2/day", "", "m3/day", "m",
                                   "days", "m",      "m", "m",     "m2/day"};
  return Units[slotIndex];
}

}  // namespace

ParamBounds FitBounds(int slotIndex) {
  switch (slotIndex) {
    case slot::Trans:
    case slot::TransB: return {1e-6, 1e7};
    case slot::Storage: return {1e-9, 1.0};
    case slot::LeakCoef:
    case slot::BoundDist:
    case slot::Width: return {1e-3, 1e7};
    default: return {0.0, 0.0};
  }
}

bool FittableParam(model::SolutionType solution, int slotIndex) {
  if (slotIndex < 0 || slotIndex > 9) return false;
  if (slotIndex == slot::LastObserved || slotIndex == slot::DischRate ||
      slotIndex == slot::PiezDist || slotIndex == slot::Time)
    return false;
  return model::RelevantParam(solution, slotIndex);
}

model::SlotFlags FreeSlots(model::SolutionType solution, const model::SlotFlags& held) {
  model::SlotFlags free{};
  for (int s = 0; s < 10; ++s) free[s] = FittableParam(solution, s) && !held[s];
  return free;
}

FitResult FitParameters(const FitRequest& request) {
  SilenceSolverLogging();
  const auto begin = std::chrono::steady_clock::now();

  FitResult result;
  result.Solution = request.Solution;
  result.Params = request.Start;
  result.Free = FreeSlots(request.Solution, request.Held);

  FitProblem problem{request.Solution, request.Start, {}, {}};
  for (int s = 0; s < 10; ++s)
    if (result.Free[s]) problem.Slots.push_back(s);
  bool anyPositive = false, anyNonzero = false;
  for (const WellObservations& well : request.Wells) {
    if (!std::isfinite(well.Distance)) continue;
    for (const Observation& point : well.Points) {
      if (!UsablePoint(point)) continue;
      problem.Points.push_back({well.Distance, point.Time, point.Drawdown});
      anyPositive = anyPositive || point.Drawdown > 0.0;
      anyNonzero = anyNonzero || point.Drawdown != 0.0;
    }
  }

  const GoodnessOfFit start =
      ComputeGoodnessOfFit(request.Solution, request.Start, request.Wells);
  const auto fillMisfit = [&result](const GoodnessOfFit& g) {
    result.Points = g.Points;
    result.Ssr = g.Ssr;
    result.Rmse = g.Rmse;
    result.Wells.clear();
    for (const WellGoodness& w : g.Wells)
      result.Wells.push_back({w.Distance, w.Points, w.Ssr, w.Rmse});
  };
  fillMisfit(start);
  result.StartSsr = start.Ssr;

  const int n = static_cast<int>(problem.Points.size());
  const int p = static_cast<int>(problem.Slots.size());
  if (p == 0) {
    result.Message = "Fit has no free parameter: all are held";
    return result;
  }
  if (n == 0) {
    result.Message = "Fit needs observed points";
    return result;
  }
  if (n < p) {
    result.Message =
        Format("Fit needs at least %d observed points for %d free parameters", p, p);
    return result;
  }
  if (!anyNonzero) {
    result.Message = "Fit needs drawdowns: every observed drawdown is zero";
    return result;
  }
  if (!anyPositive) {
    result.Message = "Fit needs drawdowns: every observed drawdown is negative";
    return result;
  }
  for (int s : problem.Slots)
    if (!Positive(request.Start[s])) {
      result.Message = Format("Fit needs a positive start value of %s",
                              model::ParamLabel[s].data());
      return result;
    }
  if (start.Undefined > 0) {
    result.Message =
        Format("No model drawdown at %d points for the start values", start.Undefined);
    return result;
  }

  const auto secondsLeft = [begin] {
    const std::chrono::duration<double> used = std::chrono::steady_clock::now() - begin;
    return TimeBudgetSeconds - used.count();
  };

  std::vector<double> startX(p);
  for (int k = 0; k < p; ++k) startX[k] = std::log(request.Start[problem.Slots[k]]);
  Run best = SolveFrom(problem, startX, secondsLeft());

  double observedSquares = 0.0;
  for (const FitPoint& point : problem.Points) observedSquares += point.Drawdown * point.Drawdown;
  const double exactSsr = ExactFitFraction * ExactFitFraction * observedSquares;
  if (Doubtful(problem, best, exactSsr)) {
    for (const std::vector<double>& x : RestartPoints(problem, request.Wells, startX)) {
      if (secondsLeft() <= 0.0) break;
      Run run = SolveFrom(problem, x, secondsLeft());
      // A second start that travels to the same point confirms the minimum; one that
      // never moved sat on a flat part of the surface and confirms nothing.
      const bool confirms = run.Moved && SamePoint(run, best);
      if (run.Ssr < best.Ssr) best = std::move(run);
      if (confirms || !Doubtful(problem, best, exactSsr)) break;
    }
  }

  result.Ok = true;
  std::vector<double> x = best.X;
  if (!(best.Ssr < start.Ssr)) {
    x = startX;
    result.Warnings.push_back("No better fit found: start values kept");
  } else {
    result.Params = ParamsAt(problem, x.data());
  }
  fillMisfit(ComputeGoodnessOfFit(request.Solution, result.Params, request.Wells));
  AddStandardErrors(problem, x, result);
  for (int k = 0; k < p; ++k) {
    const int s = problem.Slots[k];
    const ParamBounds b = FitBounds(s);
    const double value = result.Params[s];
    if (value <= b.Lower * (1.0 + 1e-9))
      result.Warnings.push_back(Format("%s ran to its lower bound %g %s",
                                       model::ParamLabel[s].data(), b.Lower, Unit(s)));
    else if (value >= b.Upper * (1.0 - 1e-9))
      result.Warnings.push_back(Format("%s ran to its upper bound %g %s",
                                       model::ParamLabel[s].data(), b.Upper, Unit(s)));
  }
  return result;
}

std::vector<std::string> FitBandLines(const FitResult& result) {
  constexpr std::size_t MaxLines = 5, MaxWidth = 78;
  std::vector<std::string> lines;
  if (!result.Ok) {
    lines.push_back(result.Message.substr(0, MaxWidth));
    return lines;
  }
  std::vector<std::string> items;
  for (int s = 0; s < 10; ++s) {
    if (!result.Free[s]) continue;
    const char* unit = Unit(s);
    std::string item = Format("%s = %.4g", model::ParamLabel[s].data(), result.Params[s]);
    if (result.StdError[s]) item += Format(" +- %.2g", *result.StdError[s]);
    if (*unit) item += Format(" %s", unit);
    items.push_back(item);
  }
  // Two values to a line where they fit side by side.
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string line = items[i];
    if (i + 1 < items.size() && line.size() + 3 + items[i + 1].size() <= MaxWidth) {
      line += "   " + items[i + 1];
      ++i;
    }
    lines.push_back(line);
  }
  lines.push_back(Format("RMSE %.4g m, n = %d, SSR %.4g m2 (start %.4g m2)", result.Rmse,
                         result.Points, result.Ssr, result.StartSsr));
  if (result.Wells.size() > 1) {
    std::string line = "Wells:";
    for (const WellFit& w : result.Wells) {
      const std::string item =
          Format(" r=%g RMSE %.3g n=%d;", w.Distance, w.Rmse, w.Points);
      if (line.size() + item.size() > MaxWidth) break;
      line += item;
    }
    if (line.back() == ';') line.pop_back();
    lines.push_back(line);
  }
  for (const std::string& warning : result.Warnings) lines.push_back(warning);
  if (lines.size() > MaxLines) lines.resize(MaxLines);
  for (std::string& line : lines)
    if (line.size() > MaxWidth) line.resize(MaxWidth);
  return lines;
}

}  // namespace kelmo::fit
