#pragma once
// Automatic fit of the free parameters of a solution to observed drawdowns of one or
// several observation wells: least squares over every residual of every well, each at
// its own distance, solved by Levenberg-Marquardt (Ceres Solver), each parameter in log
// space or as itself as the solution table says. The cost
// functions are in FitCosts, the search with its restarts in FitRestarts, the standard
// errors in StandardErrors; the band's text of a result is the control layer's.

#include <functional>

#include "fit/FitData.h"
#include "fit/FitResult.h"

namespace kelmo::fit {

// The range a fitted parameter may take (its own unit), as the solution table gives it;
// a parameter fitted in log space is searched between the logarithms of these bounds.
using ParamBounds = model::FitRange;
// {0, 0} for a slot the solution never fits.
ParamBounds FitBounds(model::SolutionType solution, int slotIndex);

// The slots a fit may change for solution, as its table entry says: for the seven,
// Trans and Storage, and BoundDist, TransB, LeakCoef or Width as the solution uses them;
// never DischRate, PiezDist, Time.
bool FittableParam(model::SolutionType solution, int slotIndex);
// Whether the fit carries the parameter of slot as its logarithm (so it stays positive
// and a step is a relative change) rather than as itself.
bool FittedInLogSpace(model::SolutionType solution, int slotIndex);
// The fittable slots that are not held.
model::SlotFlags FreeSlots(model::SolutionType solution, const model::SlotFlags& held);

// The fit. It never makes the misfit worse than at the start: when nothing better is
// found the start values come back (Ok, with a warning). Its search ends on a fixed
// budget of evaluations (StoppedAtBudget says when it did), so the same request gives
// the same result on any machine.
FitResult FitParameters(const FitRequest& request);

// Called after every evaluation of the residuals over all points (the model at one
// parameter set) with the count so far, so that a caller can show that a long fit is
// running. It must not touch the request.
using FitProgress = std::function<void(int evaluations)>;
FitResult FitParameters(const FitRequest& request, const FitProgress& progress);

}  // namespace kelmo::fit
