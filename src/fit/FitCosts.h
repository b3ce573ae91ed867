#pragma once
// The least-squares problem of a fit as Ceres sees it (internal to the fit): each free
// parameter p carried as x = ln p, the residuals observed - model over every usable point
// of every well, each at its own well's distance.

#include <memory>
#include <vector>

#include <ceres/cost_function.h>
#include <ceres/types.h>

#include "model/Parameters.h"
#include "model/Solution.h"

namespace kelmo::fit {

struct FitPoint {
  double Distance, Time, Drawdown;
};

// The free slots, their start values and the points, shared by every run.
struct FitProblem {
  model::SolutionType Solution;
  model::ParamSet Base;    // start values; the free slots are overwritten per evaluation
  std::vector<int> Slots;  // free slots, in slot order
  std::vector<FitPoint> Points;
};

// Base with the free slots at exp(x).
model::ParamSet ParamsAt(const FitProblem& problem, const double* x);

// The closed-form Jacobian where DrawdownGradient has one; otherwise differences of the
// given kind (one block of Slots.size() values, Points.size() residuals). The cost keeps
// a reference to problem.
std::unique_ptr<ceres::CostFunction> MakeCostFunction(const FitProblem& problem,
                                                      ceres::NumericDiffMethodType method);

// Sum of squared residuals at x, or infinity where the model is undefined.
double SumOfSquares(const FitProblem& problem, const std::vector<double>& x);

}  // namespace kelmo::fit
