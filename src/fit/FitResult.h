#pragma once
// What a fit gives back: the values, their standard errors, the misfit, and what the
// user is told about it, and whether a result still describes the model on screen.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fit/FitStatistics.h"
#include "model/Parameters.h"
#include "model/Solution.h"

namespace kelmo::fit {

struct WellFit {
  double Distance;  // m
  int Points;
  double Ssr;   // m2
  double Rmse;  // m
};

// What a report of the fit adds to its values and standard errors (fit/FitStatistics.h).
struct FitReport {
  // Per free slot with a standard error: the 95 % interval of its value (Student t, n - p
  // degrees of freedom, on ln p where the value is fitted in log space).
  std::array<std::optional<Interval>, model::SlotCount> Interval95{};
  struct Correlation {
    int SlotA, SlotB;  // SlotA < SlotB, both free
    double Value;
  };
  // Every pair of free slots, in slot order, where the covariance exists.
  std::vector<Correlation> Correlations;
  // Of the residuals (observed - model) at the fitted values, in time order per well.
  ResidualStatistics Residuals;
  double Aicc = 0.0;  // NaN where undefined
  // The leaky solution's aquitard resistance c = B^2/T (days), where both are fitted and
  // their covariance exists, or B or T is held (its variance then 0).
  std::optional<ValueWithError> Resistance;
};

struct FitResult {
  bool Ok = false;      // false: Message says why and Params are the start values
  std::string Message;  // under 78 characters; empty when Ok
  model::SolutionType Solution = model::Theis;
  model::ParamSet Params{};  // every slot; fitted slots carry the fitted values
  model::SlotFlags Free{};
  // For free slots: the standard error of the value in its own unit, from the
  // Jacobian at the minimum, always finite. nullopt for slots not fitted, when the data
  // do not determine it (as many points as free parameters, or parameters that cannot
  // be told apart), and when it is beyond the double range (a warning says which).
  std::array<std::optional<double>, model::SlotCount> StdError{};
  int Points = 0;
  // The sums of squares are +infinity when they are beyond the double range (residuals
  // near 1e154); the RMSE, from a scaled sum, is always finite.
  double Ssr = 0.0;       // m2, at Params
  double Rmse = 0.0;      // m
  double StartSsr = 0.0;  // m2, at the start values, over the same points
  std::vector<WellFit> Wells;
  std::vector<std::string> Warnings;  // each under 78 characters
  // The search ended on its evaluation budget, not on a minimum it could confirm.
  bool StoppedAtBudget = false;
  std::optional<FitReport> Report;  // made by a fit that succeeded
};

// Whether the last fit still describes the model: a fit that succeeded, for this
// solution, with slots 1 to 9 as it left them.
bool FitIsCurrent(const std::optional<FitResult>& lastFit, model::SolutionType solution,
                  const model::ParamSet& params);

// The label and the unit of the parameter in slot of solution as the fit's texts write
// them, from the solution table (the unit "" for a dimensionless value such as Storage).
std::string_view FitLabel(model::SolutionType solution, int slotIndex);
std::string_view FitUnit(model::SolutionType solution, int slotIndex);

// The texts of a fit's Message and Warnings, each under 78 characters.
namespace text {
std::string NoFreeParameter();
std::string NeedsPoints();
std::string NeedsMorePoints(int freeParameters);
std::string NeedsNonzeroDrawdowns();
std::string NeedsPositiveDrawdowns();
std::string NeedsPositiveStart(model::SolutionType solution, int slotIndex);
std::string UndefinedAtStart(int points);
std::string StartKept();
std::string NoErrorsWithoutDegreesOfFreedom();
std::string NoErrorsModelUndefined();
std::string NoErrorsNoEffect(model::SolutionType solution, int slotIndex);
std::string NoErrorsNotApart();
// The free slots whose standard errors are beyond the double range, in one line.
std::string NoErrorsBeyondRange(model::SolutionType solution, const std::vector<int>& slots);
std::string Correlated(model::SolutionType solution, int slotA, int slotB, double correlation);
std::string RanToBound(model::SolutionType solution, int slotIndex, double bound, bool upper);
}  // namespace text

}  // namespace kelmo::fit
