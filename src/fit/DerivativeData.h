#pragma once
// One observed drawdown, as the log-derivative reads it.

#include "model/Observation.h"

namespace kelmo::fit {

using model::Observation;

}  // namespace kelmo::fit
