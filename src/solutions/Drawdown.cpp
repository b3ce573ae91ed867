// The drawdown dispatcher: the solution table's row of the solution, which hands its
// solution only the parameters it uses.
// Every "no drawdown" case of the solutions arrives here as NaN; an overflowed result
// (a drawdown beyond the double range, from parameters such as Q = 1e300 with T = 1e-300)
// is turned into NaN as well, so callers see a finite drawdown or NaN and nothing else.

#include "solutions/Drawdown.h"

#include <cmath>
#include <limits>

#include "solutions/SolutionTable.h"

namespace kelmo::solutions {

double ComputeDrawdown(model::SolutionType solution, const model::ParamSet& params, double r,
                       double t, const ImageProgress& progress, model::WellFunctions functions) {
  const SolutionEntry* entry = FindSolution(solution);
  if (entry == nullptr) return std::numeric_limits<double>::quiet_NaN();
  const DrawdownFn drawdown =
      functions == model::WellFunctions::Exact && entry->ExactDrawdown != nullptr
          ? entry->ExactDrawdown
          : entry->Drawdown;
  const double s = drawdown(params, r, t, progress);
  return std::isfinite(s) ? s : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kelmo::solutions
