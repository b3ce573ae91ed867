// The fit's one door to the closed-form derivatives of the solution table.

#include "fit/DrawdownGradient.h"

#include "solutions/SolutionTable.h"

namespace kelmo::fit {

bool HasClosedFormGradient(model::SolutionType solution) {
  const solutions::SolutionEntry* entry = solutions::FindSolution(solution);
  // The null test comes first, so a solution without a table entry gives false.
  return entry != nullptr && entry->Gradient != nullptr;
}

bool DrawdownGradient(model::SolutionType solution, const model::ParamSet& params, double r,
                      double t, double drawdown, std::span<const int> slots,
                      std::span<double> gradient) {
  // Passing the first test proves entry and Gradient non-null, which the unchecked call below
  // relies on; gradient may be longer than slots, but two places for three slots give false.
  if (!HasClosedFormGradient(solution) || gradient.size() < slots.size()) return false;
  return solutions::FindSolution(solution)->Gradient(params, r, t, drawdown, slots, gradient);
}

}  // namespace kelmo::fit
