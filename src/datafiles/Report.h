#pragma once
// The report KelmoOut.CTN: the solution behind a saved time curve and its parameter
// values, 6 to 8 CR LF lines.

#include <cstdint>
#include <string>

#include "model/Parameters.h"
#include "model/Solution.h"

namespace kelmo::datafiles {

// The report text for solution with the values of params slots 1 to 9. T, Q, R
// and the extra parameters get 2 decimals, S 8, the duration of discharge 3.
std::string ReportText(model::SolutionType solution, const model::ParamSet& params);

}  // namespace kelmo::datafiles
