#pragma once
// Automatic fit of the free parameters of a solution to observed drawdowns of one or
// several observation wells: least squares over every residual of every well, each at
// its own distance, solved by Levenberg-Marquardt in log space (Ceres Solver). The cost
// functions are in FitCosts, the search with its restarts in FitRestarts, the standard
// errors in StandardErrors; the band's text of a result is the control layer's.

#include "fit/FitData.h"
#include "fit/FitResult.h"

namespace kelmo::fit {

// The range a fitted parameter may take (its own unit); the fit works in log space
// between the logarithms of these bounds.
struct ParamBounds {
  double Lower;
  double Upper;
};
// Trans and TransB 1e-6 to 1e7 m2/day, Storage 1e-9 to 1, LeakCoef, BoundDist and
// Width 1e-3 to 1e7 m. Slots that are never fitted get {0, 0}.
ParamBounds FitBounds(int slotIndex);

// The slots a fit may change for solution: Trans and Storage, and BoundDist,
// TransB, LeakCoef or Width as the solution uses them. Never DischRate, PiezDist, Time.
bool FittableParam(model::SolutionType solution, int slotIndex);
// The fittable slots that are not held.
model::SlotFlags FreeSlots(model::SolutionType solution, const model::SlotFlags& held);

// The fit. It never makes the misfit worse than at the start: when nothing better is
// found the start values come back (Ok, with a warning). Its search ends on a fixed
// budget of evaluations (StoppedAtBudget says when it did), so the same request gives
// the same result on any machine.
FitResult FitParameters(const FitRequest& request);

}  // namespace kelmo::fit
