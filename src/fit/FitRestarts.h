#pragma once
// The search for the minimum (internal to the fit): one Levenberg-Marquardt run from
// the start or from the straight-line T and S of the record, whichever matches the
// record better, and only on evidence that it stopped short of the minimum (a bound, a value
// that is not finite, a misfit far above the scatter of the data) runs from
// straight-line estimates, all within one budget of evaluations so that the same
// request gives the same fit on any machine.

#include <optional>
#include <vector>

#include "fit/FitCosts.h"
#include "fit/FitData.h"

namespace kelmo::fit {

// Cost evaluations (residuals, or residuals with their Jacobian, over every point) that
// all runs of one fit share, and the iterations one run may take.
inline constexpr int FitEvaluationBudget = 4000;
inline constexpr int MaxIterationsPerRun = 200;

struct SearchResult {
  std::vector<double> X;  // the free parameters as x (FitCosts.h), in problem.Slots order
  double Ssr;             // m2 at X
  bool StoppedAtBudget;   // the kept run, or the restarts, ended on the budget
  int Evaluations;        // used of FitEvaluationBudget
  int Runs;               // solver runs, the first included
  // The model drawdown at every point at X (KeptDrawdowns), where the search's cost kept
  // them; empty otherwise.
  std::vector<double> Models = {};
};

// startX: the start values of the free slots as x. wells: the observations the points
// of problem were taken from, for the straight-line estimates of the restarts.
// startSsr: where given, the sum of squares of problem at startX (the misfit of the start
// as the fit formed it), which the search's choice of its first start then takes rather
// than forming it again.
SearchResult SearchMinimum(const FitProblem& problem, const std::vector<WellObservations>& wells,
                           const std::vector<double>& startX,
                           std::optional<double> startSsr = std::nullopt);

// Variance weighting: searches from startX, each from the last, with the weights of the
// points of each well (wellOfPoint: its index, per point of problem) set between them
// to 1/(its residual variance), at most MaxWeightingPasses times. problem's weights are
// left as the last search used them. passes: the searches made; settled: whether the
// weights stopped moving.
SearchResult SearchWithVarianceWeights(FitProblem& problem, const std::vector<int>& wellOfPoint,
                                       const std::vector<WellObservations>& wells,
                                       const std::vector<double>& startX, int& passes,
                                       bool& settled);

// Whether x[k] lies on a bound of XBounds(problem, k).
bool AtBound(const FitProblem& problem, const std::vector<double>& x, std::size_t k);

}  // namespace kelmo::fit
