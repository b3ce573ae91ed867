#pragma once
// What the screen's band says of a fit's result.

#include <string>
#include <vector>

#include "fit/FitResult.h"

namespace kelmo::control {

// Shown when a fit's search ended on its evaluation budget.
inline constexpr const char* FitBudgetLine = "Fit stopped at its evaluation budget";

// Up to 5 lines of at most 78 characters: the fitted values with their standard errors,
// the misfit, the per-well misfit for several wells, the budget line when the search
// ended on it, the warnings, then, as room is left, the 95 % intervals of the fitted
// values when every one has one and they fit on a line ("95 %: Trans 59.9 to 60.2;
// Storage 0.00098 to 0.00101") and the leaky aquitard's resistance ("c = B^2/T = 900 +-
// 250 days"). A failed fit gives its message alone.
std::vector<std::string> FitBandLines(const fit::FitResult& result);

}  // namespace kelmo::control
