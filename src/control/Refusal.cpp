#include "control/Refusal.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "solutions/SolutionTable.h"

namespace kelmo::control {

namespace {
// Yellow, which the graph screen above the band does not use.
constexpr std::uint8_t RefusalColour = 14;
}  // namespace

StepResult StepValue(double& value, double factor, bool up) {
  const double next = up ? value * factor : value / factor;
  if (std::isinf(next)) return StepResult::TooLarge;
  // Below DBL_MIN the significand loses bits, and the opposite step would not give the
  // value back; at zero it is lost for good.
  if (std::fabs(next) < DBL_MIN) return StepResult::TooSmall;
  value = next;
  return StepResult::Done;
}

bool StepSelectedParam(ModelState& state, bool up) {
  const int slot = state.SelectedParam;
  const StepResult result = StepValue(state.ParamSet[slot], state.AdjustFactor, up);
  if (result == StepResult::Done) return true;
  const std::string label(solutions::SlotParamFor(state.SolutionType, slot).Label);
  state.KeyMessages.push_back(
      {(result == StepResult::TooLarge ? "Too large: " : "Too small: ") + label, RefusalColour});
  return false;
}

}  // namespace kelmo::control
