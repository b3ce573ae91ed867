#pragma once
// Automatic fit of the free parameters of a solution to observed drawdowns of one or
// several observation wells: least squares over every residual of every well, each at
// its own distance, solved by Levenberg-Marquardt in log space (Ceres Solver).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fit/FitData.h"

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

struct WellFit {
  double Distance;  // m
  int Points;
  double Ssr;   // m2
  double Rmse;  // m
};

struct FitResult {
  bool Ok = false;      // false: Message says why and Params are the start values
  std::string Message;  // under 78 characters; empty when Ok
  model::SolutionType Solution = model::Theis;
  model::ParamSet Params{};  // every slot; fitted slots carry the fitted values
  model::SlotFlags Free{};
  // For free slots: the standard error of the value in its own unit, from the
  // Jacobian at the minimum. nullopt for slots not fitted, and when the data do not
  // determine it (as many points as free parameters, or parameters that cannot be
  // told apart).
  std::array<std::optional<double>, model::SlotCount> StdError{};
  int Points = 0;
  double Ssr = 0.0;       // m2, at Params
  double Rmse = 0.0;      // m
  double StartSsr = 0.0;  // m2, at the start values, over the same points
  std::vector<WellFit> Wells;
  std::vector<std::string> Warnings;  // each under 78 characters
};

// The fit. It never makes the misfit worse than at the start: when nothing better is
// found the start values come back (Ok, with a warning). It ends in bounded time.
FitResult FitParameters(const FitRequest& request);

// Up to 5 lines of at most 78 characters for the screen's band: the fitted values with
// their standard errors, the misfit, the per-well misfit for several wells, warnings.
// A failed fit gives its message alone.
std::vector<std::string> FitBandLines(const FitResult& result);

}  // namespace kelmo::fit
