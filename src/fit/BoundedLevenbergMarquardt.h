#pragma once
// A Levenberg-Marquardt search for the small dense problems of the fit (internal to the
// fit): a few parameters in a box, a few dozen residuals, the Jacobian exact. It follows
// the trust-region rules of the general solver the fit uses otherwise (Jacobi scaling of
// the columns, the step regularised by the scaled diagonal over the radius, steps
// clamped to the box, the same tests of function, parameter and gradient change), on
// fixed-size arrays, so that one iteration costs the evaluations and little besides.

#include <functional>
#include <vector>

#include <ceres/cost_function.h>

namespace kelmo::fit {

// The most parameters the search takes.
inline constexpr int MaxBoundedParameters = 6;

struct BoundedSearchOptions {
  int MaxIterations = 200;
  double FunctionTolerance = 1e-12;  // relative change of the cost that ends the search
  double ParameterTolerance = 1e-12;
  double GradientTolerance = 1e-16;  // of the projected gradient, max norm
  // A step (refused, or about to be tried) whose predicted decrease is at most this
  // fraction of the cost ends the search where it stands.
  double RefusedGainTolerance = 1e-9;
};

struct BoundedSearchSummary {
  int ResidualEvaluations = 0;
  int JacobianEvaluations = 0;
  bool Unfinished = false;  // ended on MaxIterations
  bool Failed = false;      // no residuals at the start
  double Cost = 0.0;        // half the sum of squares at the x left, as summed there
};

// Minimises half the sum of squared residuals of cost (one parameter block of x.size()
// values, at most MaxBoundedParameters) over lower <= x <= upper from x, which is left at
// the minimum found. keepGoing is told the cost after every iteration; false ends the
// search there.
BoundedSearchSummary MinimizeInBox(const ceres::CostFunction& cost, std::vector<double>& x,
                                   const std::vector<double>& lower,
                                   const std::vector<double>& upper,
                                   const BoundedSearchOptions& options,
                                   const std::function<bool(double cost)>& keepGoing);

}  // namespace kelmo::fit
