// The automatic fit. A free parameter p is carried as x = ln p, so it stays positive
// and a step in x is a relative change of p, the way a hydraulic parameter varies (or,
// where the solution table says so, as x = p, for a value that may be zero or negative);
// x is bounded by FitBounds in the same form. Ceres' Levenberg-Marquardt minimises the sum
// of squared residuals observed - model over every usable point of every well (FitCosts),
// from the start and, on evidence that it stopped short, from straight-line estimates
// (FitRestarts);
// the standard errors come from the Jacobian at the minimum (StandardErrors).

#include "fit/Fit.h"

#include <cmath>
#include <optional>
#include <limits>
#include <mutex>
#include <string>

#include <glog/logging.h>

#include "fit/FitCosts.h"
#include "fit/FitRestarts.h"
#include "fit/GoodnessOfFit.h"
#include "fit/StandardErrors.h"
#include "solutions/SolutionTable.h"

namespace kelmo::fit {

namespace {

// Ceres reports through glog; its messages have no place on the user's terminal.
void SilenceSolverLogging() {
  static std::once_flag once;
  std::call_once(once, [] { FLAGS_minloglevel = google::GLOG_FATAL; });
}

bool Positive(double v) { return v > 0.0 && v < std::numeric_limits<double>::infinity(); }

}  // namespace

ParamBounds FitBounds(model::SolutionType solution, int slotIndex) {
  return solutions::FitRangeOf(solution, slotIndex);
}

bool FittableParam(model::SolutionType solution, int slotIndex) {
  return solutions::FittableSlot(solution, slotIndex);
}

bool FittedInLogSpace(model::SolutionType solution, int slotIndex) {
  const model::ParamInfo* param = solutions::SolutionParam(solution, slotIndex);
  return param == nullptr || param->LogFit;
}

model::SlotFlags FreeSlots(model::SolutionType solution, const model::SlotFlags& held) {
  model::SlotFlags free{};
  for (std::size_t s = 0; s < model::SlotCount; ++s)
    free[s] = FittableParam(solution, static_cast<int>(s)) && !held[s];
  return free;
}

FitResult FitParameters(const FitRequest& request) { return FitParameters(request, {}); }

FitResult FitParameters(const FitRequest& request, const FitProgress& progress) {
  SilenceSolverLogging();

  FitResult result;
  result.Solution = request.Solution;
  result.Params = request.Start;
  result.Free = FreeSlots(request.Solution, request.Held);

  FitProblem problem{request.Solution, request.Start, {}, {}, {}};
  problem.Progress = progress ? &progress : nullptr;
  problem.Functions = request.Functions;
  problem.MostImages = request.MostImages;
  problem.Schedule = request.Schedule;
  for (std::size_t s = 0; s < model::SlotCount; ++s) {
    if (!result.Free[s]) continue;
    problem.Slots.push_back(static_cast<int>(s));
    problem.LogSpace.push_back(FittedInLogSpace(request.Solution, static_cast<int>(s)));
  }
  bool anyPositive = false, anyNonzero = false, weighted = request.Weights != Weighting::Given;
  std::vector<int> wellOfPoint;
  for (std::size_t w = 0; w < request.Wells.size(); ++w) {
    const WellObservations& well = request.Wells[w];
    if (!std::isfinite(well.Distance)) continue;
    if (!Positive(well.Weight)) {
      result.Message = "Fit needs weights that are positive finite numbers";
      return result;
    }
    weighted = weighted || well.Weight != 1.0;
    for (const Observation& point : well.Points) {
      if (!UsablePoint(point)) continue;
      problem.Points.push_back(
          {well.Distance, point.Time, point.Drawdown, std::sqrt(well.Weight), well.Geometry});
      wellOfPoint.push_back(static_cast<int>(w));
      anyPositive = anyPositive || point.Drawdown > 0.0;
      anyNonzero = anyNonzero || point.Drawdown != 0.0;
    }
  }

  const GoodnessOfFit start = ComputeGoodnessOfFit(request.Solution, request.Start, request.Wells,
                                                   request.Functions, request.Schedule);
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
    result.Message = text::NoFreeParameter();
    return result;
  }
  if (n == 0) {
    result.Message = text::NeedsPoints();
    return result;
  }
  if (n < p) {
    result.Message = text::NeedsMorePoints(p);
    return result;
  }
  if (!anyNonzero) {
    result.Message = text::NeedsNonzeroDrawdowns();
    return result;
  }
  if (!anyPositive) {
    result.Message = text::NeedsPositiveDrawdowns();
    return result;
  }
  for (int k = 0; k < p; ++k) {
    const int s = problem.Slots[k];
    const double v = request.Start[s];
    if (problem.LogSpace[k] ? !Positive(v) : !std::isfinite(v)) {
      result.Message = text::NeedsPositiveStart(request.Solution, s);
      return result;
    }
  }
  if (start.Undefined > 0) {
    result.Message = text::UndefinedAtStart(start.Undefined);
    return result;
  }

  std::vector<double> startX(p);
  for (int k = 0; k < p; ++k) startX[k] = ToX(problem, k, request.Start[problem.Slots[k]]);
  int passes = 1;
  bool settled = true;
  // Unweighted, the start's misfit is the search's sum of squares at startX, whose values
  // are the start's to the last bit or two (exp(ln v)): its choice of where to begin takes
  // it rather than forming it again.
  std::optional<double> startMisfit;
  if (!weighted && std::isfinite(start.Ssr)) startMisfit = start.Ssr;
  const SearchResult search =
      request.Weights == Weighting::Variance
          ? SearchWithVarianceWeights(problem, wellOfPoint, request.Wells, startX, passes, settled)
          : SearchMinimum(problem, request.Wells, startX, startMisfit);

  result.Ok = true;
  std::vector<double> x = search.X;
  // A weighted search is judged by its own (weighted) sum of squares.
  const double startSsr = weighted ? SumOfSquares(problem, startX) : start.Ssr;
  if (!(search.Ssr < startSsr)) {
    x = startX;
    result.Warnings.push_back(text::StartKept());
  } else {
    result.Params = ParamsAt(problem, x.data());
  }
  result.StoppedAtBudget = search.StoppedAtBudget;
  // The model at the fit, once for its misfit and its residual statistics (which take it
  // at x: the same values unless the start, as given, was kept).
  // The search's cost keeps them where it formed them in one pass at the point it left,
  // if that is where the parameters are (a start kept as given may differ from it in the
  // last bit).
  const bool kept = search.Models.size() == problem.Points.size() && x == search.X &&
                    ParamsAt(problem, x.data()) == result.Params;
  const std::vector<double> models =
      kept ? search.Models : ReportedDrawdowns(problem, result.Params);
  fillMisfit(GoodnessOfFitOfModel(request.Wells, models));
  const bool modelsAtX = ParamsAt(problem, x.data()) == result.Params;
  if (request.Weights == Weighting::Variance)
    result.Warnings.push_back(settled ? "Weighted: each well by 1/its residual variance, " +
                                            std::to_string(passes) + " passes"
                                      : "Weighted by variance: weights still moving after " +
                                            std::to_string(passes) + " passes");
  else if (weighted) result.Warnings.push_back("Weighted: each well by its given weight");
  AddStandardErrors(problem, x, result, modelsAtX ? &models : nullptr);
  for (int k = 0; k < p; ++k) {
    const int s = problem.Slots[k];
    const ParamBounds b = FitBounds(request.Solution, s);
    const double value = result.Params[s];
    // Within 1e-9 of the bound: relative for a parameter in log space, of the range for
    // one fitted as itself.
    const double lowerSlack = problem.LogSpace[k] ? b.Lower * 1e-9 : (b.Upper - b.Lower) * 1e-9;
    const double upperSlack = problem.LogSpace[k] ? b.Upper * 1e-9 : lowerSlack;
    if (value <= b.Lower + lowerSlack)
      result.Warnings.push_back(text::RanToBound(request.Solution, s, b.Lower, false));
    else if (value >= b.Upper - upperSlack)
      result.Warnings.push_back(text::RanToBound(request.Solution, s, b.Upper, true));
  }
  return result;
}

}  // namespace kelmo::fit
