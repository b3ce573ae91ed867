#pragma once
// Observed data in the state: the points of the well shown, the messages of the readers
// in the text phase, and the axis ranges widened so that every observed point lies
// inside the plot box.

#include <string>
#include <string_view>
#include <vector>

#include "control/ModelState.h"
#include "model/Observation.h"
#include "platform/Console.h"

namespace kelmo::control {

// Message lines of the text phase are indented as the display file's note is.
inline constexpr std::string_view MessageIndent = "   ";

// The points of one well as the rest of the program reads them: ObservedSet slots 1 to
// ObservedCount (at most TableSize of them) and slot LastObserved, the time of the last
// one (0 with none).
void ShowObservations(ModelState& state, const std::vector<model::Observation>& points);

// The readers' messages, indented on the console and kept for the first graph screen.
void WriteObservationMessages(ModelState& state, platform::Console& console,
                              const std::vector<std::string>& messages);

// After the ranges of the current scale are set: in time mode with observed points
// shown, lowers XMin to the first observation's time and raises XMax and YMax to the
// largest observed time and drawdown, each to the round value its axis uses (a power of
// ten on a log axis, a whole multiple of one on a linear one). Ranges that already hold
// every observation, and all ranges without observed points, are left as they are.
void WidenToObserved(ModelState& state);

}  // namespace kelmo::control
