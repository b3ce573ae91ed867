#pragma once
// The least-squares problem of a fit as Ceres sees it (internal to the fit): each free
// parameter p carried as x = ln p (or x = p where its solution fits it as itself), the
// residuals observed - model over every usable point
// of every well, each at its own well's distance.

#include <functional>
#include <memory>
#include <vector>

#include <ceres/cost_function.h>
#include <ceres/types.h>

#include "fit/FitData.h"
#include "model/Parameters.h"
#include "model/Solution.h"
#include "model/WellFunctions.h"

namespace kelmo::fit {

struct FitPoint {
  double Distance, Time, Drawdown;
  double SqrtWeight = 1.0;                             // the residual is sqrt(w) (observed - model)
  model::WellGeometry Geometry = model::WholeScreens;  // its well's (WellObservations)
};

// The free slots, their start values and the points, shared by every run.
struct FitProblem {
  model::SolutionType Solution;
  model::ParamSet Base;    // start values; the free slots are overwritten per evaluation
  std::vector<int> Slots;  // free slots, in slot order
  std::vector<FitPoint> Points;
  std::vector<bool> LogSpace;  // per free slot: x = ln p; otherwise x = p
  // Told after every evaluation of the residuals, with their count so far; may be null.
  const std::function<void(int evaluations)>* Progress = nullptr;
  mutable int Evaluations = 0;
  model::WellFunctions Functions = model::WellFunctions::Specified;
  long MostImages = MaxImagesPerEvaluation;  // per evaluation, as FitRequest::MostImages
  model::Schedule Schedule;                  // as FitRequest::Schedule; empty: one rate
};

// The model drawdown of problem at params for point (the fit's own, FitDrawdown, under
// the problem's schedule), NaN where undefined; images counts the strips' image wells.
double ModelDrawdown(const FitProblem& problem, const model::ParamSet& params,
                     const FitPoint& point, const std::function<void(int)>& images = {});

// The model drawdown at every point of problem at params, as the misfit and the residual
// statistics report it (ComputeDrawdown under the problem's schedule, at each point's
// screens), in the order of problem.Points; NaN where undefined.
std::vector<double> ReportedDrawdowns(const FitProblem& problem, const model::ParamSet& params);

// The parameter value of free slot k at x[k], and x[k] for a value.
double FromX(const FitProblem& problem, std::size_t k, double x);
double ToX(const FitProblem& problem, std::size_t k, double value);
// The bounds of x[k]: FitBounds of its slot, in the form the slot is carried in.
model::FitRange XBounds(const FitProblem& problem, std::size_t k);

// Base with the free slots at their values for x.
model::ParamSet ParamsAt(const FitProblem& problem, const double* x);

// Whether the Jacobian is the closed form of the solution table's gradient: the solution
// has one and every free slot is carried in log space, as the gradient is written.
bool ClosedFormJacobian(const FitProblem& problem);

// The closed-form Jacobian where ClosedFormJacobian; otherwise differences of the
// given kind (one block of Slots.size() values, Points.size() residuals). The cost keeps
// a reference to problem.
std::unique_ptr<ceres::CostFunction> MakeCostFunction(const FitProblem& problem,
                                                      ceres::NumericDiffMethodType method);

// The model drawdown at every point of problem at x, the values ReportedDrawdowns gives
// there, where cost (one of MakeCostFunction's for problem) evaluated Theis or a one-image
// solution at x in one pass and keeps those residuals still; empty otherwise.
std::vector<double> KeptDrawdowns(const ceres::CostFunction& cost, const std::vector<double>& x);

// Sum of squared (weighted) residuals at x, or infinity where the model is undefined.
double SumOfSquares(const FitProblem& problem, const std::vector<double>& x);
// The same by cost, one of MakeCostFunction's for the problem, which keeps the residuals
// for a Jacobian there.
double SumOfSquares(const ceres::CostFunction& cost, const std::vector<double>& x);

}  // namespace kelmo::fit
