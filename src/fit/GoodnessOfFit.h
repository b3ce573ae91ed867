#pragma once
// How well a parameter set matches observed drawdowns: residual = observed - model at
// each usable point, the model being the dispatcher's drawdown at the well's distance.

#include <string>
#include <vector>

#include "fit/FitData.h"

namespace kelmo::fit {

struct WellGoodness {
  double Distance;  // m
  int Points;       // residuals counted
  double Ssr;       // m2
  double Rmse;      // m; 0 when Points is 0
};

struct GoodnessOfFit {
  int Points = 0;     // residuals counted, all wells
  double Ssr = 0.0;   // m2
  double Rmse = 0.0;  // m, sqrt(Ssr / Points); 0 when Points is 0
  // Usable points where the model gives no drawdown (NaN): left out of Points and Ssr.
  int Undefined = 0;
  std::vector<WellGoodness> Wells;  // in the order of the input
  std::string Message;              // empty, or why some or all points are not counted
};

GoodnessOfFit ComputeGoodnessOfFit(model::SolutionType solution, const model::ParamSet& params,
                                   const std::vector<WellObservations>& wells);

}  // namespace kelmo::fit
