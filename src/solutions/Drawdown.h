#pragma once
// The one road from program control to the numerics: the drawdown of any of the seven
// solutions for a given parameter set. Pure; keeps no state.

#include <functional>

#include "solutions/Parameters.h"

namespace kelmo::solutions {

// Called by the strip series every 500 image wells with the image count so far.
using ImageProgress = std::function<void(int images)>;

// Drawdown in metres, or NaN ("no drawdown") where the solution is not defined for
// these values (a zero transmissivity or time, for instance). Arguments in the order
// distance, storage coefficient, transmissivity, time, discharge, then the extras.
double ComputeDrawdown(SolutionType solution, double r, double S, double T, double t,
                       double Q, double LeakCoef, double BoundDist, double Width,
                       double TransB, const ImageProgress& progress = {});

}  // namespace kelmo::solutions
