#pragma once
// The report KelmoOut.CTN: the solution behind a saved time curve and its parameter
// values, 6 to 8 CR LF lines.

#include <cstdint>
#include <string>

#include "model/Parameters.h"
#include "model/Solution.h"

namespace kelmo::datafiles {

// The report text for solution with the values of the parameters it reports, as the
// solution table describes them (their report symbols, lines and decimals): for the
// seven image-well solutions T, Q, R and the extra parameters with 2 decimals, S 8, the
// duration of discharge 3. A solution outside the table reports as Theis.
std::string ReportText(model::SolutionType solution, const model::ParamSet& params);

}  // namespace kelmo::datafiles
