// Poor starts: where every observed u = r^2 S/(4 T t) lies far above 1 the model
// drawdown is nearly (past u = 80 exactly) zero, and in the leaky model with small S and
// small B the curve is flat in time and ignores S; the gradient vanishes there and the
// solver stops where it began. Image-well models also have shallow side minima (a
// boundary pushed out of reach, a strip too narrow with T too large). Real data never fit
// exactly, so a misfit alone says nothing; a run is followed by others only on evidence
// that it stopped short: it ended on a bound, its values or its sum of squares are not
// finite, or it stopped (the gradient vanished) at a misfit far above the scatter of the
// data themselves (NoiseLevel). The first run begins at the start or at the straight line
// of the record (its wells pooled in t/r^2), whichever matches the data better, so that
// a match by eye a few times off does not lead it into a side minimum that the late
// record's line avoids. The restarts start from straight-line (Cooper-Jacob)
// estimates of T and S, the extra parameters at their start and spread over multiples of
// the distance (lengths) or of T (TransB); the lowest sum of squares is kept. They end
// early when one travels to the point already found, which confirms it, or leaves no
// doubt. Every run counts its evaluations against one budget: a count, never a clock,
// so a loaded machine gives the same fit bit for bit.

#include "fit/FitRestarts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <ceres/iteration_callback.h>
#include <ceres/problem.h>
#include <ceres/solver.h>

#include "fit/BoundedLevenbergMarquardt.h"
#include "fit/Fit.h"
#include "fit/StartEstimate.h"
#include "solutions/Drawdown.h"
#include "solutions/Superposition.h"

namespace kelmo::fit {

namespace {

namespace slot = model::slot;

// A run whose RMSE is below this fraction of the observed RMS drawdown fits exactly.
constexpr double ExactFitFraction = 1e-3;
// A run that stopped with its RMSE more than this many times the data's own scatter
// stopped on a flat part of the surface or in a side minimum, not at the fit.
constexpr double LargeMisfitFactor = 1.5;

struct Run {
  std::vector<double> X;
  double Ssr;
  bool Moved;       // the solver left its starting point
  bool Unfinished;  // ended on its iteration limit (Ceres: NO_CONVERGENCE)
  int Evaluations;
};

// Two runs ended at the same point of the parameter space (in x, so relative).
bool SamePoint(const Run& a, const Run& b) {
  for (std::size_t k = 0; k < a.X.size(); ++k)
    if (std::fabs(a.X[k] - b.X[k]) > 1e-4) return false;
  return true;
}

// The scatter of the data about any smooth curve, as a sum of squares over every point.
// In each well, every run of five points strictly increasing in time gives the fourth
// divided difference of the drawdowns in ln t, d = sum c_j s_j with
// c_j = 1/prod_(k != j)(l_j - l_k): zero for any quartic in ln t, so the smooth curve
// leaves little in it, and of variance sum c_j^2 sigma_j^2 for independent errors. The
// mean of d^2/sum(c_j^2/w_j) estimates the variance of a residual of unit weight, so it
// stands beside the weighted sum of squares. 0 where no well has five points. Under a
// schedule a run that spans a change of rate is passed over: the curve bends there as
// no quartic does.
double NoiseSquares(const FitProblem& problem) {
  constexpr std::size_t Span = 5;
  const std::vector<FitPoint>& points = problem.Points;
  std::vector<double> logTime(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) logTime[i] = std::log(points[i].Time);
  double sum = 0.0;
  int count = 0;
  for (std::size_t i = 0; i + Span <= points.size(); ++i) {
    bool usable = true;
    for (std::size_t j = i + 1; j < i + Span && usable; ++j)
      usable = points[j].Distance == points[i].Distance && points[j - 1].Time < points[j].Time;
    for (const model::PumpingStep& step : problem.Schedule)
      if (points[i].Time < step.Start && step.Start < points[i + Span - 1].Time) usable = false;
    if (!usable) continue;
    double d = 0.0, spread = 0.0;
    for (std::size_t j = i; j < i + Span; ++j) {
      double product = 1.0;  // one division per c_j
      for (std::size_t k = i; k < i + Span; ++k)
        if (k != j) product *= logTime[j] - logTime[k];
      const double c = 1.0 / product;
      d += c * points[j].Drawdown;
      spread += c * c / (points[j].SqrtWeight * points[j].SqrtWeight);
    }
    const double v = d * d / spread;
    if (!std::isfinite(v)) continue;
    sum += v;
    ++count;
  }
  return count > 0 ? sum / count * static_cast<double>(points.size()) : 0.0;
}

// Ends a run that has stalled: over the last StallIterations iterations its cost fell by
// less than StallFraction of itself while it stands above the misfit that puts a run in
// doubt. Such a run creeps along the floor of a side minimum (steps refused, the trust
// region shrinking and growing again) and would only be doubted at its end; the
// restarts begin at once. largeSsr is asked for only when a run gets that far.
class StallCheck {
 public:
  explicit StallCheck(std::function<double()> largeSsr) : LargeSsr_(std::move(largeSsr)) {}
  // cost: half the sum of squares after an iteration; false: end the run.
  bool Continue(double cost) {
    constexpr std::size_t StallIterations = 8;
    constexpr double StallFraction = 1e-3;
    Costs_.push_back(cost);
    if (Costs_.size() <= StallIterations) return true;
    const double before = Costs_[Costs_.size() - 1 - StallIterations];
    if (!(cost > (1.0 - StallFraction) * before)) return true;
    return !(2.0 * cost > LargeSsr_());
  }

 private:
  std::function<double()> LargeSsr_;
  std::vector<double> Costs_;
};

// The stall check as the general solver calls it.
class StallCallback final : public ceres::IterationCallback {
 public:
  explicit StallCallback(StallCheck& check) : Check_(check) {}
  ceres::CallbackReturnType operator()(const ceres::IterationSummary& summary) override {
    return Check_.Continue(summary.cost) ? ceres::SOLVER_CONTINUE
                                         : ceres::SOLVER_TERMINATE_SUCCESSFULLY;
  }

 private:
  StallCheck& Check_;
};

// x with each value moved into its bounds.
std::vector<double> Clamped(const FitProblem& problem, std::vector<double> x) {
  for (std::size_t k = 0; k < x.size(); ++k) {
    const model::FitRange b = XBounds(problem, k);
    x[k] = std::clamp(x[k], b.Lower, b.Upper);
  }
  return x;
}

// A few parameters: the small search, without the general solver's set-up and
// bookkeeping around each iteration; with the closed-form Jacobian, or differenced for
// the leaky aquifer. The strips keep the general solver: from their side minima (a
// narrow strip, T too large) its course leads on to the restarts, where the small
// search's stops short of the stall test and is not doubted.
bool SmallSearch(const FitProblem& problem) {
  const bool small = ClosedFormJacobian(problem) || (problem.Solution != model::StripAquifer &&
                                                     problem.Solution != model::SemiboundedStrip);
  return small && problem.Slots.size() <= static_cast<std::size_t>(MaxBoundedParameters);
}

// cost: the small search's (MakeCostFunction(problem, ceres::FORWARD)), shared by the runs
// of one search so that a run starts on residuals already evaluated there.
Run SolveFrom(const FitProblem& problem, std::vector<double> x, int maxIterations,
              const std::function<double()>& largeSsr, const ceres::CostFunction* cost) {
  x = Clamped(problem, std::move(x));
  StallCheck stall(largeSsr);
  if (SmallSearch(problem) && cost != nullptr) {
    std::vector<double> lower(x.size()), upper(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) {
      const model::FitRange b = XBounds(problem, k);
      lower[k] = b.Lower;
      upper[k] = b.Upper;
    }
    BoundedSearchOptions options;
    options.MaxIterations = maxIterations;
    const std::vector<double> from = x;
    const BoundedSearchSummary summary = MinimizeInBox(
        *cost, x, lower, upper, options, [&stall](double c) { return stall.Continue(c); });
    // The search's own sum at x, as SumOfSquares forms it.
    const double ssr = summary.Cost < std::numeric_limits<double>::max()
                           ? 2.0 * summary.Cost
                           : std::numeric_limits<double>::infinity();
    return Run{x, ssr, x != from, summary.Unfinished,
               summary.ResidualEvaluations + summary.JacobianEvaluations};
  }
  ceres::Problem solverProblem;
  solverProblem.AddResidualBlock(MakeCostFunction(problem, ceres::FORWARD).release(), nullptr,
                                 x.data());
  for (std::size_t k = 0; k < x.size(); ++k) {
    const model::FitRange b = XBounds(problem, k);
    solverProblem.SetParameterLowerBound(x.data(), static_cast<int>(k), b.Lower);
    solverProblem.SetParameterUpperBound(x.data(), static_cast<int>(k), b.Upper);
  }
  ceres::Solver::Options options;
  options.minimizer_type = ceres::TRUST_REGION;
  options.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
  // With the exact Jacobian of the closed form the normal equations (p x p, p at most
  // 4, scaled by Ceres to unit column norms) lose nothing that matters and cost less
  // than the QR of the n x p Jacobian; differenced Jacobians keep the QR.
  options.linear_solver_type =
      ClosedFormJacobian(problem) ? ceres::DENSE_NORMAL_CHOLESKY : ceres::DENSE_QR;
  options.max_num_iterations = maxIterations;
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
  StallCallback callback(stall);
  options.callbacks.push_back(&callback);
  ceres::Solver::Summary summary;
  const std::vector<double> from = x;
  ceres::Solve(options, &solverProblem, &summary);
  return Run{x, SumOfSquares(problem, x), x != from,
             summary.termination_type == ceres::NO_CONVERGENCE,
             summary.num_residual_evaluations + summary.num_jacobian_evaluations};
}

// Candidate starts for a fit that ended poorly: T and S from the straight line of each
// well's late and whole record, the other free parameters at their start values and at
// a few multiples of the well distance (lengths) or of T (TransB); with extraChoices 1,
// only the first of these, the other parameters at their start values.
std::vector<std::vector<double>> RestartPoints(const FitProblem& problem,
                                               const std::vector<WellObservations>& wells,
                                               const std::vector<double>& start,
                                               int extraChoices = 4) {
  const double q = problem.Base[slot::DischRate];
  std::vector<StraightLineEstimate> lines;
  for (const WellObservations& well : wells) {
    if (!std::isfinite(well.Distance)) continue;
    if (!problem.Schedule.empty()) {
      // Under a schedule, the pumping and recovery lines of each well.
      if (auto line = EstimateUnderSchedule(well, problem.Schedule, problem.Base))
        lines.push_back(*line);
    } else {
      if (auto late = EstimateFromLateTime(well, q)) lines.push_back(*late);
      if (auto whole = EstimateStraightLine(well.Points, well.Distance, q)) lines.push_back(*whole);
    }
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
    for (int m = 0; m < extraChoices; ++m) {
      std::vector<double> x = start;
      bool hasExtra = false;
      for (std::size_t k = 0; k < problem.Slots.size(); ++k) {
        const int s = problem.Slots[k];
        // A parameter fitted as itself (not a length, a transmissivity or a storage
        // coefficient) keeps its start value.
        if (!problem.LogSpace[k]) continue;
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

// Whether a run may have stopped short of the minimum: a value or its misfit is not
// finite, a parameter ended on its bound, or its misfit is large both against an exact
// fit and against the scatter of the data.
bool Doubtful(const FitProblem& problem, const Run& run, double largeSsr) {
  if (!std::isfinite(run.Ssr)) return true;
  for (double x : run.X)
    if (!std::isfinite(x)) return true;
  for (std::size_t k = 0; k < run.X.size(); ++k)
    if (AtBound(problem, run.X, k)) return true;
  return run.Ssr > largeSsr;
}

// Every point of every well as one record at unit distance, its times t/r^2: the
// straight line of drawdown against log t/r^2 gives the same T and S from any number of
// wells, and from one well split into several those of the one.
WellObservations PooledRecord(const FitProblem& problem) {
  WellObservations pooled{1.0, {}};
  for (const FitPoint& p : problem.Points)
    if (p.Distance != 0.0)
      pooled.Points.push_back({p.Time / (p.Distance * p.Distance), p.Drawdown});
  return pooled;
}

}  // namespace

bool AtBound(const FitProblem& problem, const std::vector<double>& x, std::size_t k) {
  const model::FitRange b = XBounds(problem, k);
  // In log space 1e-9 is relative; for a parameter fitted as itself, of its range.
  const double slack = problem.LogSpace[k] ? 1e-9 : (b.Upper - b.Lower) * 1e-9;
  return x[k] <= b.Lower + slack || x[k] >= b.Upper - slack;
}

SearchResult SearchMinimum(const FitProblem& problem, const std::vector<WellObservations>& wells,
                           const std::vector<double>& startX, std::optional<double> startSsr) {
  int used = 0;
  // A run takes at most two evaluations an iteration (the trial step, and the Jacobian
  // once a step is accepted) and two to begin with; it gets what is left of the budget.
  const auto iterationsLeft = [&used] {
    return std::min(MaxIterationsPerRun, (FitEvaluationBudget - used - 2) / 2);
  };
  double observedSquares = 0.0;
  for (const FitPoint& point : problem.Points) {
    const double weighted = point.SqrtWeight * point.Drawdown;
    observedSquares += weighted * weighted;
  }
  const double exactSsr = ExactFitFraction * ExactFitFraction * observedSquares;
  // The scatter of the data is measured once, and only when a run's misfit is past an
  // exact fit.
  std::optional<double> noiseSsr;
  const auto largeSsrAbove = [&](double ssr) {
    if (ssr <= exactSsr) return exactSsr;
    if (!noiseSsr) noiseSsr = LargeMisfitFactor * LargeMisfitFactor * NoiseSquares(problem);
    return std::max(exactSsr, *noiseSsr);
  };
  // What a stalled run is measured against: its misfit is past an exact fit.
  const std::function<double()> stallSsr = [&] {
    return largeSsrAbove(std::numeric_limits<double>::infinity());
  };

  // The first run begins where the misfit is least: at the start or at the straight-line
  // T and S of a record, the other values as they start. From a match by eye a few times
  // off, the image wells' surfaces often lead the solver into a side minimum (a boundary
  // pushed out of reach, a transmissivity beyond it run to zero) that the straight line
  // of the late record avoids; a start that already matches better is kept.
  const std::unique_ptr<ceres::CostFunction> smallCost =
      SmallSearch(problem) ? MakeCostFunction(problem, ceres::FORWARD) : nullptr;
  const auto ssrAt = [&](const std::vector<double>& x) {
    return smallCost ? SumOfSquares(*smallCost, x) : SumOfSquares(problem, x);
  };
  std::vector<double> first = Clamped(problem, startX);
  // Where the start is chosen its residuals are formed by the run's first step; where the
  // straight line is, they are never needed.
  const bool known = startSsr && first == startX;
  double firstSsr = known ? *startSsr : ssrAt(first);
  if (!known) ++used;
  // Pooled in t/r^2 at one rate from time zero; under a schedule, well by well, whose
  // times the schedule's are.
  const std::vector<WellObservations> lineRecords =
      problem.Schedule.empty() ? std::vector<WellObservations>{PooledRecord(problem)} : wells;
  for (const std::vector<double>& line : RestartPoints(problem, lineRecords, startX, 1)) {
    std::vector<double> x = Clamped(problem, line);
    const double ssr = ssrAt(x);
    ++used;
    if (ssr < firstSsr) {
      first = std::move(x);
      firstSsr = ssr;
    }
  }
  Run best = SolveFrom(problem, first, MaxIterationsPerRun, stallSsr, smallCost.get());
  used += best.Evaluations;
  int runs = 1;
  const double largeSsr = largeSsrAbove(best.Ssr);
  bool budgetCut = false;
  if (Doubtful(problem, best, largeSsr)) {
    // The start itself, where the first run began elsewhere, then the other estimates.
    std::vector<std::vector<double>> restarts;
    const std::vector<double> given = Clamped(problem, startX);
    if (first != given) restarts.push_back(given);
    for (std::vector<double>& x : RestartPoints(problem, wells, startX))
      if (Clamped(problem, x) != first) restarts.push_back(std::move(x));
    for (const std::vector<double>& x : restarts) {
      const int iterations = iterationsLeft();
      if (iterations < 1) {
        budgetCut = true;
        break;
      }
      Run run = SolveFrom(problem, x, iterations, stallSsr, smallCost.get());
      used += run.Evaluations;
      ++runs;
      budgetCut = budgetCut || (run.Unfinished && iterations < MaxIterationsPerRun);
      // A second start that travels to the same point confirms the minimum; one that
      // never moved sat on a flat part of the surface and confirms nothing.
      const bool confirms = run.Moved && SamePoint(run, best);
      if (run.Ssr < best.Ssr) best = std::move(run);
      if (confirms || !Doubtful(problem, best, largeSsr)) break;
    }
  }
  const bool stopped = best.Unfinished || (budgetCut && Doubtful(problem, best, largeSsr));
  std::vector<double> models =
      smallCost ? KeptDrawdowns(*smallCost, best.X) : std::vector<double>{};
  return SearchResult{std::move(best.X), best.Ssr, stopped, used, runs, std::move(models)};
}

SearchResult SearchWithVarianceWeights(FitProblem& problem, const std::vector<int>& wellOfPoint,
                                       const std::vector<WellObservations>& wells,
                                       const std::vector<double>& startX, int& passes,
                                       bool& settled) {
  const std::size_t n = problem.Points.size(), p = problem.Slots.size();
  int wellCount = 0;
  for (int w : wellOfPoint) wellCount = std::max(wellCount, w + 1);
  std::vector<double> x = startX;
  SearchResult search{};
  int used = 0;
  passes = 0;
  settled = false;
  while (passes < MaxWeightingPasses) {
    search = SearchMinimum(problem, wells, x);
    used += search.Evaluations;
    ++passes;
    x = search.X;
    // Each well's unweighted sum of squares and points at the fit.
    std::vector<double> ssr(wellCount, 0.0), count(wellCount, 0.0);
    const model::ParamSet params = ParamsAt(problem, x.data());
    for (std::size_t i = 0; i < n; ++i) {
      const FitPoint& point = problem.Points[i];
      const double r =
          point.Drawdown - solutions::ScheduledDrawdown(problem.Solution, params, point.Distance,
                                                        point.Time, problem.Schedule, {},
                                                        problem.Functions, false, point.Geometry);
      ssr[wellOfPoint[i]] += r * r;
      count[wellOfPoint[i]] += 1.0;
    }
    // The degrees of freedom shared out by points, so that sum w r^2 = n - p at the end.
    const double share = n > p ? static_cast<double>(n - p) / static_cast<double>(n) : 1.0;
    std::vector<double> sqrtWeight(wellCount, 0.0);
    for (int w = 0; w < wellCount; ++w) {
      const double variance = ssr[w] / (count[w] * share);
      // A well fitted exactly (or not at all) keeps its weight: 1/0 is no weight.
      if (variance > 0.0 && std::isfinite(1.0 / variance))
        sqrtWeight[w] = 1.0 / std::sqrt(variance);
    }
    bool moved = false;
    for (std::size_t i = 0; i < n; ++i) {
      const double next = sqrtWeight[wellOfPoint[i]];
      if (!(next > 0.0)) continue;
      const double old = problem.Points[i].SqrtWeight;
      // 1e-3 of a weight is 5e-4 of its root.
      if (std::fabs(next / old - 1.0) > 5e-4) moved = true;
      problem.Points[i].SqrtWeight = next;
    }
    if (!moved) {
      settled = true;
      break;
    }
  }
  // The weights the last search used are those the errors are taken with; after a pass
  // that moved them they are the new ones, and the last search's point is kept at them.
  search.Ssr = SumOfSquares(problem, search.X);
  search.Evaluations = used;
  return search;
}

}  // namespace kelmo::fit
