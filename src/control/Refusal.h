#pragma once
// Up and Down on the selected parameter, refused where the value would be lost: a step
// that would make it infinite, zero or denormal leaves it as it is, so that the opposite
// key always gives it back.

#include "control/ModelState.h"

namespace kelmo::control {

enum class StepResult { Done, TooLarge, TooSmall };

// value times factor (up) or divided by it (down), when the result is finite and at
// least DBL_MIN in size; otherwise value stays and the result says why. A NaN stays NaN
// and counts as done, as it did before the key.
StepResult StepValue(double& value, double factor, bool up);

// The Up or Down key on ParamSet[SelectedParam] with the adjustment factor. A refused
// step puts "Too large: Trans" or "Too small: Trans" (the parameter's label) in
// KeyMessages and returns false.
bool StepSelectedParam(ModelState& state, bool up);

}  // namespace kelmo::control
