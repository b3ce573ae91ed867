#pragma once
// What the band below the key legend shows on this pass, composed from the model state:
// the messages of the last key, then the start-up messages until the first key.

#include <vector>

#include "control/FitKeys.h"
#include "control/ModelState.h"
#include "display/Band.h"

namespace kelmo::control {

// The start-up messages take the rows the other lines leave (a long line takes the rows
// the band breaks it into); when they do not all fit, the last row they get says how many
// are left out ("and N more").
std::vector<display::BandLine> ComposeBand(const ModelState& state);
// The same with the misfit line from cache.
std::vector<display::BandLine> ComposeBand(const ModelState& state, MisfitCache& cache);
// What the band shows: ComposeBand, or the hint row of the added keys when that is empty.
std::vector<display::BandLine> BandOnScreen(const ModelState& state, MisfitCache& cache);

}  // namespace kelmo::control
