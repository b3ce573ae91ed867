// The automatic fit. Each free parameter p is carried as x = ln p, so it stays positive
// and a step in x is a relative change of p, the way a hydraulic parameter varies; x is
// bounded by the logarithms of FitBounds. Ceres' Levenberg-Marquardt minimises the sum of
// squared residuals observed - model over every usable point of every well (FitCosts),
// from the start and, when that ends poorly, from straight-line estimates (FitRestarts);
// the standard errors come from the Jacobian at the minimum (StandardErrors).

#include "fit/Fit.h"

#include <cmath>
#include <limits>
#include <mutex>

#include <glog/logging.h>

#include "fit/FitCosts.h"
#include "fit/FitRestarts.h"
#include "fit/GoodnessOfFit.h"
#include "fit/StandardErrors.h"

namespace kelmo::fit {

namespace {

namespace slot = model::slot;

// Ceres reports through glog; its messages have no place on the user's terminal.
void SilenceSolverLogging() {
  static std::once_flag once;
  std::call_once(once, [] { FLAGS_minloglevel = google::GLOG_FATAL; });
}

bool Positive(double v) { return v > 0.0 && v < std::numeric_limits<double>::infinity(); }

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
  for (int s : problem.Slots)
    if (!Positive(request.Start[s])) {
      result.Message = text::NeedsPositiveStart(s);
      return result;
    }
  if (start.Undefined > 0) {
    result.Message = text::UndefinedAtStart(start.Undefined);
    return result;
  }

  std::vector<double> startX(p);
  for (int k = 0; k < p; ++k) startX[k] = std::log(request.Start[problem.Slots[k]]);
  const SearchResult search = SearchMinimum(problem, request.Wells, startX);

  result.Ok = true;
  std::vector<double> x = search.X;
  if (!(search.Ssr < start.Ssr)) {
    x = startX;
    result.Warnings.push_back(text::StartKept());
  } else {
    result.Params = ParamsAt(problem, x.data());
  }
  result.StoppedAtBudget = search.StoppedAtBudget;
  fillMisfit(ComputeGoodnessOfFit(request.Solution, result.Params, request.Wells));
  AddStandardErrors(problem, x, result);
  for (int k = 0; k < p; ++k) {
    const int s = problem.Slots[k];
    const ParamBounds b = FitBounds(s);
    const double value = result.Params[s];
    if (value <= b.Lower * (1.0 + 1e-9))
      result.Warnings.push_back(text::RanToBound(s, b.Lower, false));
    else if (value >= b.Upper * (1.0 - 1e-9))
      result.Warnings.push_back(text::RanToBound(s, b.Upper, true));
  }
  return result;
}

}  // namespace kelmo::fit
